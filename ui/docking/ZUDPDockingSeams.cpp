/*
 * Binds each docking seam to the real system call or to the UI environment's wrapper for it. The
 * constructor gives every entry its default, so g_dockingSeams works without any setup. The Real
 * functions are local to this source, so other code reaches them through the entries. They hold no
 * state and read g_uiEnvironment on each call, so a change there shows at the next call.
 */
#include "ui/docking/ZUDPDockingSeams.h"

#include "framework/win/DC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

namespace {

void RealDrawDragRect(const RECT* pRectNew, SIZE sizeNew, const RECT* pRectLast, SIZE sizeLast)
{
    // A null window gives a DC for the whole screen. DCX_LOCKWINDOWUPDATE lets the drawing through
    // while LockWindowUpdate holds a window's own drawing back, as it does during a drag.
    HDC hDC = ::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    CDC dc;
    dc.Attach(hDC);
    dc.DrawDragRect(pRectNew, sizeNew, pRectLast, sizeLast);
    // The handle came from GetDCEx and must go back through ReleaseDC. Without the detach, the CDC
    // destructor would delete it.
    dc.Detach();
    ::ReleaseDC(nullptr, hDC);
}

BOOL RealLockWindowUpdate(HWND hWnd) { return ::LockWindowUpdate(hWnd); }

BOOL RealTaskbarTabsSupported()
{
    // The version is tested first, so no taskbar list is asked for on an older Windows.
    return g_uiEnvironment.m_isWindows7OrLater && g_uiEnvironment.GetTaskbarList() != nullptr;
}
BOOL RealTaskbarRegisterTab(HWND hTab, HWND hFrame) { return g_uiEnvironment.TaskbarRegisterTab(hTab, hFrame); }
BOOL RealTaskbarUnregisterTab(HWND hTab) { return g_uiEnvironment.TaskbarUnregisterTab(hTab); }
BOOL RealTaskbarSetTabOrder(HWND hTab, HWND hBefore) { return g_uiEnvironment.TaskbarSetTabOrder(hTab, hBefore); }
BOOL RealTaskbarSetTabActive(HWND hTab, HWND hFrame) { return g_uiEnvironment.TaskbarSetTabActive(hTab, hFrame); }
BOOL RealTaskbarSetThumbnailClip(HWND hWnd, RECT* pClip) { return g_uiEnvironment.TaskbarSetThumbnailClip(hWnd, pClip); }
BOOL RealTaskbarSetTabProperties(HWND hTab, DWORD dwFlags)
{
    return g_uiEnvironment.TaskbarSetTabProperties(hTab, dwFlags);
}
BOOL RealDwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, LPCVOID pvData, DWORD cbData)
{
    return g_uiEnvironment.SetDwmWindowAttribute(hWnd, dwAttribute, pvData, cbData);
}
BOOL RealDwmInvalidateIconicBitmaps(HWND hWnd) { return g_uiEnvironment.InvalidateIconicBitmaps(hWnd); }
BOOL RealDwmSetIconicThumbnail(HWND hWnd, HBITMAP hBitmap, DWORD dwFlags)
{
    return g_uiEnvironment.SetIconicThumbnail(hWnd, hBitmap, dwFlags);
}
BOOL RealDwmSetIconicLivePreviewBitmap(HWND hWnd, HBITMAP hBitmap, POINT* pptClient, DWORD dwFlags)
{
    return g_uiEnvironment.SetIconicLivePreviewBitmap(hWnd, hBitmap, pptClient, dwFlags);
}

BOOL RealRemoteSession() { return g_uiEnvironment.m_isRemoteSession; }

SIZE RealLargestWindowSize() { return {::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)}; }
RECT RealDesktopScreens()
{
    // The origin is negative when a screen lies left of or above the primary one. With two screens
    // 1920 wide and the second on the left, x is -1920 and the right edge is -1920 + 3840 = 1920.
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

} // namespace

DockingSeams::DockingSeams()
    : drawDragRect(RealDrawDragRect), lockWindowUpdate(RealLockWindowUpdate),
      taskbarTabsSupported(RealTaskbarTabsSupported), taskbarRegisterTab(RealTaskbarRegisterTab),
      taskbarUnregisterTab(RealTaskbarUnregisterTab), taskbarSetTabOrder(RealTaskbarSetTabOrder),
      taskbarSetTabActive(RealTaskbarSetTabActive), taskbarSetThumbnailClip(RealTaskbarSetThumbnailClip),
      taskbarSetTabProperties(RealTaskbarSetTabProperties), dwmSetWindowAttribute(RealDwmSetWindowAttribute),
      dwmInvalidateIconicBitmaps(RealDwmInvalidateIconicBitmaps), dwmSetIconicThumbnail(RealDwmSetIconicThumbnail),
      dwmSetIconicLivePreviewBitmap(RealDwmSetIconicLivePreviewBitmap), remoteSession(RealRemoteSession),
      largestWindowSize(RealLargestWindowSize), desktopScreens(RealDesktopScreens)
{
}

DockingSeams g_dockingSeams;
