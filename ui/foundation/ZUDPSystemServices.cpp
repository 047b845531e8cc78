// The optional system services of the global UI data: entry points looked
// up at run time and the thin wrappers through which the library calls
// them, each answering a defined value when its entry point is missing;
// drawing a child's background from its parent, text and icons on glass,
// the library's window classes, the enclosing frame, the auto-hide taskbar
// edges, the taskbar list and accessibility notifications.
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "framework/win/WinApp.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Ole.h"
#include "framework/win/DC.h"
#include "framework/Exceptions.h"

#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <vector>

namespace {

// {C43DC798-95D1-4BEA-9030-BB99E2983A1A}
const IID kTaskbarList4 = {0xC43DC798, 0x95D1, 0x4BEA, {0x90, 0x30, 0xBB, 0x99, 0xE2, 0x98, 0x3A, 0x1A}};
// {56FDF344-FD6D-11D0-958A-006097C9A090}
const CLSID kTaskbarListClass = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
// {EA1AFB91-9E28-4B86-90E9-9E9F8A5EEFAF}
const IID kTaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};

} // namespace

// ---------------------------------------------------------------------------
// Entry points

FARPROC CZUDPUIEnvironment::Entry(HMODULE hModule, const char* name) const
{
    // A null module answers null, so the loaders can ask for a whole list of names after a failed
    // load, and each pointer then becomes null by itself.
    return hModule != nullptr ? g_foundationSeams.findEntry(hModule, name) : nullptr;
}

// Gives the reference back and clears the slot, so a second call on the same slot does nothing.
// The function pointers taken from the module are not touched here, so they must not be called
// once its last reference is gone.
void CZUDPUIEnvironment::ReleaseModule(HMODULE& slot)
{
    if (slot != nullptr)
        g_foundationSeams.freeModule(slot);
    slot = nullptr;
}

// A module loaded again takes the place of the previous handle, whose
// reference is given back (every load counts one).
void CZUDPUIEnvironment::ReplaceModule(HMODULE& slot, HMODULE hNew)
{
    // The caller has already loaded the new handle when this runs. If both handles are the same
    // module, its count goes from one to two and back to one, so it stays mapped and pointers into
    // it stay valid. A failed load passes null: the slot becomes null and the old reference is
    // still given back.
    HMODULE previous = slot;
    slot = hNew;
    if (previous != nullptr)
        g_foundationSeams.freeModule(previous);
}

// Loads the theme module and looks up its six entry points. With bKeepDrawThemeIcon the icon
// pointer from an earlier load is kept, as ReloadAfterResume asks; the other five are looked up
// afresh either way.
void CZUDPUIEnvironment::LoadUxTheme(BOOL bKeepDrawThemeIcon)
{
    ReplaceModule(m_uxThemeModule, g_foundationSeams.loadModule("UxTheme.dll"));
    // Entry would answer null for each name anyway, but the icon pointer would survive when
    // bKeepDrawThemeIcon is set. Clearing all six here makes sure that none points into a module
    // that is gone.
    if (m_uxThemeModule == nullptr) {
        m_drawThemeParentBackground = nullptr;
        m_drawThemeTextEx = nullptr;
        m_drawThemeIcon = nullptr;
        m_beginBufferedPaint = nullptr;
        m_bufferedPaintSetAlpha = nullptr;
        m_endBufferedPaint = nullptr;
        return;
    }
    m_drawThemeParentBackground = FoundationEntryAs<DrawThemeParentBackgroundFn>(Entry(m_uxThemeModule, "DrawThemeParentBackground"));
    m_drawThemeTextEx = FoundationEntryAs<DrawThemeTextExFn>(Entry(m_uxThemeModule, "DrawThemeTextEx"));
    if (!bKeepDrawThemeIcon)
        m_drawThemeIcon = FoundationEntryAs<DrawThemeIconFn>(Entry(m_uxThemeModule, "DrawThemeIcon"));
    m_beginBufferedPaint = FoundationEntryAs<BeginBufferedPaintFn>(Entry(m_uxThemeModule, "BeginBufferedPaint"));
    m_bufferedPaintSetAlpha = FoundationEntryAs<BufferedPaintSetAlphaFn>(Entry(m_uxThemeModule, "BufferedPaintSetAlpha"));
    m_endBufferedPaint = FoundationEntryAs<EndBufferedPaintFn>(Entry(m_uxThemeModule, "EndBufferedPaint"));
}

// Answers FALSE only when USER32 itself cannot be loaded. A missing entry point still counts as
// success: its pointer is null and the wrapper for it answers FALSE.
BOOL CZUDPUIEnvironment::LoadLayeredEntries()
{
    ReplaceModule(m_user32Module, g_foundationSeams.loadModule("USER32.DLL"));
    if (m_user32Module == nullptr)
        return FALSE;
    if (m_layeredWindowsAvailable) {
        m_setLayeredWindowAttributes =
            FoundationEntryAs<SetLayeredWindowAttributesFn>(Entry(m_user32Module, "SetLayeredWindowAttributes"));
        m_updateLayeredWindow = FoundationEntryAs<UpdateLayeredWindowFn>(Entry(m_user32Module, "UpdateLayeredWindow"));
    }
    return TRUE;
}

// With bFirstThreeOnly the three frame and composition entries are looked up again, and the four
// for thumbnails, previews and window attributes keep the values of the earlier full load. After a
// failed load Entry answers null, so no test of the module is needed here.
void CZUDPUIEnvironment::LoadDwm(BOOL bFirstThreeOnly)
{
    ReplaceModule(m_dwmModule, g_foundationSeams.loadModule("dwmapi.dll"));
    m_dwmExtendFrameIntoClientArea =
        FoundationEntryAs<DwmExtendFrameIntoClientAreaFn>(Entry(m_dwmModule, "DwmExtendFrameIntoClientArea"));
    m_dwmDefWindowProc = FoundationEntryAs<DwmDefWindowProcFn>(Entry(m_dwmModule, "DwmDefWindowProc"));
    m_dwmIsCompositionEnabled = FoundationEntryAs<DwmIsCompositionEnabledFn>(Entry(m_dwmModule, "DwmIsCompositionEnabled"));
    if (bFirstThreeOnly)
        return;
    m_dwmSetIconicThumbnail = FoundationEntryAs<DwmSetIconicThumbnailFn>(Entry(m_dwmModule, "DwmSetIconicThumbnail"));
    m_dwmSetWindowAttribute = FoundationEntryAs<DwmSetWindowAttributeFn>(Entry(m_dwmModule, "DwmSetWindowAttribute"));
    m_dwmSetIconicLivePreviewBitmap =
        FoundationEntryAs<DwmSetIconicLivePreviewBitmapFn>(Entry(m_dwmModule, "DwmSetIconicLivePreviewBitmap"));
    m_dwmInvalidateIconicBitmaps =
        FoundationEntryAs<DwmInvalidateIconicBitmapsFn>(Entry(m_dwmModule, "DwmInvalidateIconicBitmaps"));
}

void CZUDPUIEnvironment::LoadMsimg32()
{
    ReplaceModule(m_msimg32Module, g_foundationSeams.loadModule("msimg32.dll"));
    m_alphaBlend = FoundationEntryAs<AlphaBlendFn>(Entry(m_msimg32Module, "AlphaBlend"));
    // On 9x the pointer stays null even if the module has the entry, so whoever tests it sees the
    // function as missing there.
    m_transparentBlt = m_is9x ? nullptr : FoundationEntryAs<TransparentBltFn>(Entry(m_msimg32Module, "TransparentBlt"));
}

// The first full load. USER32 is loaded here only for layered windows, and
// EnableAccessibilitySupport needs that handle, so this has to run before it.
void CZUDPUIEnvironment::LoadOptionalEntryPoints()
{
    LoadUxTheme(FALSE);
    if (m_layeredWindowsAvailable)
        LoadLayeredEntries();
    LoadDwm(FALSE);
    LoadMsimg32();
}

// Loads the modules again and refreshes the pointers, mostly just for what was in use before.
// FALSE means that USER32 could not be loaded for layered windows; the steps after that point,
// down to the new visual manager, are then left out.
BOOL CZUDPUIEnvironment::ReloadAfterResume()
{
    LoadUxTheme(TRUE);
    if (m_layeredWindowsAvailable && !LoadLayeredEntries())
        return FALSE;
    // Without layered windows the module is still loaded again, because NotifyWinEvent is looked
    // up in it below. A failure here does not stop the reload: the look-up then gives null and
    // notifications go silent.
    if (!m_layeredWindowsAvailable)
        ReplaceModule(m_user32Module, g_foundationSeams.loadModule("USER32.DLL"));
    if (m_dwmModule != nullptr)
        LoadDwm(TRUE);
    // This must follow the reload of USER32, since the look-up uses the new handle.
    if (m_accessibility)
        m_notifyWinEvent = FoundationEntryAs<NotifyWinEventFn>(Entry(m_user32Module, "NotifyWinEvent"));
    // A null AlphaBlend means that the earlier load found nothing to use, so the module is not
    // tried again.
    if (m_alphaBlend != nullptr)
        LoadMsimg32();
    // A program's own look is made again from its class: the new manager
    // opens its theme handles afresh, and every frame, bar and window
    // takes it and repaints.  The base look is left as it is.  Making a
    // manager sets the docking mode back to its default; after a resume
    // the program's own choice of docking mode stays.
    if (g_visualManagerClass != nullptr) {
        const DWORD dwDockMode = CZUDPDockManager::GetGlobalDockMode();
        const int nSmartVariant = CZUDPDockManager::GetSmartDockingVariant();
        CZUDPVisualManager::SetDefaultManager(g_visualManagerClass);
        CZUDPDockManager::RestoreGlobalDockMode(dwDockMode, nSmartVariant);
    }
    return TRUE;
}

// Does nothing before NT 5. The flag it records tells ReloadAfterResume to look NotifyWinEvent up
// again, so a look-up that fails now gets another try after a resume.
void CZUDPUIEnvironment::EnableAccessibilitySupport(BOOL bEnable)
{
    if (!m_isNTPlatform || m_majorVersion < 5)
        return;
    if (bEnable) {
        // Without USER32 there is nothing to look up: the pointer is cleared and the flag keeps
        // its former value, as support was not switched on.
        if (m_user32Module == nullptr) {
            m_notifyWinEvent = nullptr;
            return;
        }
        m_notifyWinEvent = FoundationEntryAs<NotifyWinEventFn>(Entry(m_user32Module, "NotifyWinEvent"));
    }
    m_accessibility = bEnable;
}

// ---------------------------------------------------------------------------
// Wrappers

BOOL CZUDPUIEnvironment::SetLayeredAttributes(HWND hWnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    // FALSE stands both for a missing entry point and for a call that failed; the caller cannot
    // tell the two apart.
    return m_setLayeredWindowAttributes != nullptr ? m_setLayeredWindowAttributes(hWnd, crKey, bAlpha, dwFlags) : FALSE;
}

BOOL CZUDPUIEnvironment::UpdateLayered(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                       COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags)
{
    return m_updateLayeredWindow != nullptr
               ? m_updateLayeredWindow(hWnd, hdcDst, pptDst, psize, hdcSrc, pptSrc, crKey, pblend, dwFlags)
               : FALSE;
}

void CZUDPUIEnvironment::NotifyAccessibilityEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild)
{
    if (m_notifyWinEvent != nullptr)
        m_notifyWinEvent(event, hWnd, idObject, idChild);
}

BOOL CZUDPUIEnvironment::ExtendFrameIntoClient(HWND hWnd, const MARGINS& margins)
{
    // The result code is narrowed to a BOOL, as in the other DWM wrappers below: S_OK alone counts
    // as success, and another success code such as S_FALSE answers FALSE.
    return m_dwmExtendFrameIntoClientArea != nullptr && m_dwmExtendFrameIntoClientArea(hWnd, &margins) == S_OK;
}

LRESULT CZUDPUIEnvironment::CallDwmDefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The value -1 marks the missing entry point. Otherwise the answer is what DWM wrote to
    // result, which stays 0 when it leaves the message alone.
    if (m_dwmDefWindowProc == nullptr)
        return -1;
    LRESULT result = 0;
    m_dwmDefWindowProc(hWnd, message, wParam, lParam, &result);
    return result;
}

BOOL CZUDPUIEnvironment::IsDwmCompositionEnabled()
{
    // m_compositionOff overrides the system's answer. Nothing is cached, because composition can
    // change while the program runs, and a failed query leaves enabled at FALSE. The glass drawing
    // helpers below depend on this test.
    if (m_compositionOff || m_dwmIsCompositionEnabled == nullptr)
        return FALSE;
    BOOL enabled = FALSE;
    m_dwmIsCompositionEnabled(&enabled);
    return enabled;
}

BOOL CZUDPUIEnvironment::InvalidateIconicBitmaps(HWND hWnd)
{
    return m_dwmInvalidateIconicBitmaps != nullptr && m_dwmInvalidateIconicBitmaps(hWnd) == S_OK;
}

BOOL CZUDPUIEnvironment::SetIconicLivePreviewBitmap(HWND hWnd, HBITMAP hBitmap, POINT* pptClient, DWORD dwFlags)
{
    return m_dwmSetIconicLivePreviewBitmap != nullptr &&
           m_dwmSetIconicLivePreviewBitmap(hWnd, hBitmap, pptClient, dwFlags) == S_OK;
}

BOOL CZUDPUIEnvironment::SetIconicThumbnail(HWND hWnd, HBITMAP hBitmap, DWORD dwFlags)
{
    return m_dwmSetIconicThumbnail != nullptr && m_dwmSetIconicThumbnail(hWnd, hBitmap, dwFlags) == S_OK;
}

BOOL CZUDPUIEnvironment::SetDwmWindowAttribute(HWND hWnd, DWORD dwAttribute, LPCVOID pvData, DWORD cbData)
{
    return m_dwmSetWindowAttribute != nullptr && m_dwmSetWindowAttribute(hWnd, dwAttribute, pvData, cbData) == S_OK;
}

// ---------------------------------------------------------------------------
// Taskbar list

ITaskbarList3* CZUDPUIEnvironment::GetTaskbarList()
{
    // The object is made on first use and then kept in m_taskbarList. The pointer is handed out
    // without an added reference, so callers must not release it. A failure is not remembered: the
    // next call tries again, for instance once OLE has been initialized.
    if (!m_isWindows7OrLater)
        return nullptr;
    if (m_taskbarList != nullptr)
        return m_taskbarList;
    // CoCreateInstance needs COM set up on the calling thread, so without a framework thread or
    // OLE no attempt is made.
    if (AfxGetThread() == nullptr || !AfxOleIsInitialized())
        return nullptr;
    void* pObject = nullptr;
    if (FAILED(::CoCreateInstance(kTaskbarListClass, nullptr, CLSCTX_INPROC_SERVER, kTaskbarList3, &pObject)))
        return nullptr;
    m_taskbarList = static_cast<ITaskbarList3*>(pObject);
    return m_taskbarList;
}

// Like the taskbar wrappers after it, this fetches the list on each call and answers FALSE when
// there is none, so callers need no test of the Windows version.
BOOL CZUDPUIEnvironment::TaskbarRegisterTab(HWND hWndTab, HWND hWndFrame)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && SUCCEEDED(list->RegisterTab(hWndTab, hWndFrame));
}

BOOL CZUDPUIEnvironment::TaskbarUnregisterTab(HWND hWndTab)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && SUCCEEDED(list->UnregisterTab(hWndTab));
}

BOOL CZUDPUIEnvironment::TaskbarSetTabOrder(HWND hWndTab, HWND hWndInsertBefore)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && SUCCEEDED(list->SetTabOrder(hWndTab, hWndInsertBefore));
}

BOOL CZUDPUIEnvironment::TaskbarSetTabActive(HWND hWndTab, HWND hWndFrame)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && SUCCEEDED(list->SetTabActive(hWndTab, hWndFrame, 0));
}

BOOL CZUDPUIEnvironment::TaskbarSetThumbnailClip(HWND hWnd, RECT* pClip)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && SUCCEEDED(list->SetThumbnailClip(hWnd, pClip));
}

BOOL CZUDPUIEnvironment::TaskbarSetTabProperties(HWND hWndTab, DWORD dwFlags)
{
    ITaskbarList3* list = GetTaskbarList();
    if (list == nullptr)
        return FALSE;
    // SetTabProperties belongs to the newer ITaskbarList4, so the kept object is asked for that
    // interface on each call. A system that lacks it answers FALSE here.
    void* pObject = nullptr;
    if (FAILED(list->QueryInterface(kTaskbarList4, &pObject)) || pObject == nullptr)
        return FALSE;
    ITaskbarList4* list4 = static_cast<ITaskbarList4*>(pObject);
    BOOL ok = SUCCEEDED(list4->SetTabProperties(hWndTab, (STPFLAG)dwFlags));
    // The query added a reference of its own; it is given back here, while the one held in
    // m_taskbarList stays.
    list4->Release();
    return ok;
}

// ---------------------------------------------------------------------------
// Drawing helpers

BOOL CZUDPUIEnvironment::DrawParentBackground(CWnd* pWnd, CDC* pDC, LPRECT lpRect)
{
    HWND hWnd = AfxSafeHwnd(pWnd);
    HDC hDC = AfxSafeHdc(pDC);
    if (hWnd == nullptr || hDC == nullptr)
        return FALSE;
    // A window without a parent has no background to borrow.
    HWND hParent = ::GetParent(hWnd);
    if (hParent == nullptr)
        return FALSE;

    // In the fallback the parent may paint its whole background, so the clip region holds the
    // drawing to lpRect. The region is taken in device units, not logical ones. A null lpRect
    // leaves the clipping as it was while drawing.
    CRgn clip;
    if (lpRect != nullptr && clip.CreateRectRgnIndirect(lpRect))
        pDC->SelectClipRgn(&clip);

    BOOL result = FALSE;
    // The theme call comes first. If it is missing or does not answer S_OK, the parent is asked to
    // erase its background straight into the child's DC.
    if (m_drawThemeParentBackground != nullptr && m_drawThemeParentBackground(hWnd, hDC, lpRect) == S_OK) {
        result = TRUE;
    } else {
        POINT origin = {0, 0};
        ::MapWindowPoints(hWnd, hParent, &origin, 1);
        // The parent draws in its own client coordinates, so the window origin is moved by the
        // child's offset. With the child at (10, 20) in its parent, (0, 0) maps to (10, 20), and
        // the parent's point (10, 20) then lands on the child's top left corner. The former origin
        // is put back after the message.
        CPoint previous = pDC->OffsetWindowOrg(origin.x, origin.y);
        result = (BOOL)::SendMessageA(hParent, WM_ERASEBKGND, (WPARAM)hDC, 0);
        pDC->SetWindowOrg(previous.x, previous.y);
    }

    // Clipping is removed altogether, also when lpRect was null. A region that the caller had
    // selected earlier is not restored, so it must be selected again if still needed.
    pDC->SelectClipRgn((HRGN) nullptr);
    return result;
}

// The icon is drawn on both paths; the answer only tells which one was taken. TRUE means the theme
// call, FALSE the plain DrawState, so FALSE is no reason to draw again.
BOOL CZUDPUIEnvironment::DrawIconOnGlass(HTHEME hTheme, CDC* pDC, HICON hIcon, CRect rect)
{
    if (hTheme != nullptr && m_drawThemeIcon != nullptr && IsDwmCompositionEnabled()) {
        // The theme call takes its picture from an image list, so one with a single image is made
        // for this call. It holds a copy of the icon: destroying the list leaves hIcon with the
        // caller. If the list cannot be made, the plain drawing below takes over.
        HIMAGELIST images = ImageList_Create(rect.Width(), rect.Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
        if (images != nullptr) {
            ImageList_AddIcon(images, hIcon);
            m_drawThemeIcon(hTheme, AfxSafeHdc(pDC), 0, 0, &rect, images, 0);
            ImageList_Destroy(images);
            return TRUE;
        }
    }
    pDC->DrawState(rect.TopLeft(), rect.Size(), hIcon, DSS_NORMAL);
    return FALSE;
}

// As with the icon, TRUE means drawn through the theme and FALSE drawn plainly. The glow and
// clrText count only on the theme path; plain text takes the colour already set in the DC.
BOOL CZUDPUIEnvironment::DrawTextOnGlass(HTHEME hTheme, CDC* pDC, int iPartId, int iStateId, CString strText,
                                         CRect rect, DWORD dwFlags, int nGlowSize, COLORREF clrText)
{
    if (hTheme != nullptr && m_drawThemeTextEx != nullptr && IsDwmCompositionEnabled()) {
        // A source length of -1 makes the count include the closing null: "Ab" gives 3. The buffer
        // therefore ends in a null, and the draw call below can pass -1 as well. If the conversion
        // fails, the buffer holds one null and an empty text is drawn.
        int length = ::MultiByteToWideChar(CP_ACP, 0, strText, -1, nullptr, 0);
        std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
        if (length > 0)
            ::MultiByteToWideChar(CP_ACP, 0, strText, -1, wide.data(), length);

        DTTOPTS options = {};
        options.dwSize = sizeof(options);
        // DTT_COMPOSITED makes the text carry proper alpha, which glass needs. The other option
        // fields are read only when their flag is set, so a glow size of 0 or less and a colour of
        // -1 leave those choices to the theme.
        options.dwFlags = DTT_COMPOSITED;
        if (nGlowSize > 0) {
            options.dwFlags |= DTT_GLOWSIZE;
            options.iGlowSize = nGlowSize;
        }
        if (clrText != (COLORREF)-1) {
            options.dwFlags |= DTT_TEXTCOLOR;
            options.crText = clrText;
        }
        m_drawThemeTextEx(hTheme, AfxSafeHdc(pDC), iPartId, iStateId, wide.data(), -1, dwFlags, &rect, &options);
        return TRUE;
    }
    pDC->DrawText(strText, &rect, dwFlags);
    return FALSE;
}

CString CZUDPUIEnvironment::RegisterWindowClass(LPCTSTR lpszClassNamePrefix)
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    const UINT style = CS_DBLCLKS;
    // The system's arrow is shared and lives as long as the process: looked
    // up once (each look-up is a round trip to the window system, and every
    // bar and pane made registers its class here).
    static const HCURSOR s_hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hCursor = s_hArrow;
    // A class brush may be given as a system colour index plus one; the one keeps index 0 apart
    // from a null brush.
    HBRUSH hBackground = (HBRUSH)(COLOR_BTNFACE + 1);

    // Handles are pointer-sized: printed whole.
    CString name;
    // The name is built from what defines the class, so the same prefix gives the same name
    // throughout the process. For example, prefix "Bar", instance 0x400000 and cursor 0x10003 give
    // "Bar:400000:8:10003:10", where 8 is CS_DBLCLKS and 10 is the brush, 15 + 1 in hexadecimal.
    name.Format("%s:%llx:%x:%llx:%x", lpszClassNamePrefix, (unsigned long long)(UINT_PTR)hInstance, style,
                (unsigned long long)(UINT_PTR)hCursor, (unsigned)(UINT_PTR)hBackground);

    // The framework's procedure: windows of the class meet their objects
    // at their first message, without a creation hook.
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = hCursor;
    wc.hbrBackground = hBackground;
    wc.lpszClassName = name;
    // A failed registration leaves by exception, so a name that is returned can be used to create
    // windows.
    if (!AfxRegisterClass(&wc))
        AfxThrowResourceException();
    return name;
}

void CZUDPUIEnvironment::UpdateAutoHideTaskbarEdges()
{
    // The mask is built from zero each time, so an edge whose bar has gone loses its bit. On 9x
    // and NT4 it stays zero and work areas are not pulled in.
    m_autoHideEdges = 0;
    if (m_is9x || m_isNT4)
        return;
    static const struct {
        UINT edge;
        DWORD bit;
    } edges[] = {{ABE_BOTTOM, 8}, {ABE_TOP, 4}, {ABE_LEFT, 1}, {ABE_RIGHT, 2}};
    // The shell is asked about one edge at a time and answers with the bar's window, or 0 if the
    // edge has none. The bits are 1 left, 2 right, 4 top and 8 bottom; PullInAtAutoHideTaskbars
    // reads them as plain numbers, so both must change together.
    for (const auto& e : edges) {
        APPBARDATA data = {};
        data.cbSize = sizeof(data);
        data.uEdge = e.edge;
        if (g_foundationSeams.appBarMessage(ABM_GETAUTOHIDEBAR, &data) != 0)
            m_autoHideEdges |= e.bit;
    }
}

void CZUDPUIEnvironment::PullInAtAutoHideTaskbars(RECT& rectWork)
{
    // The edges are asked for on the first call and kept from then on. A bar that moves later is
    // noticed only when UpdateAutoHideTaskbarEdges is called again.
    if (!m_autoHideEdgesComputed) {
        UpdateAutoHideTaskbarEdges();
        m_autoHideEdgesComputed = TRUE;
    }
    // Each marked edge gives up two pixels. With a hidden bar at the bottom the mask is 8, and a
    // work area of 0, 0, 1920, 1080 ends at 1078. The rectangle is changed in place, so a second
    // call on it would pull it in again.
    if (m_autoHideEdges & 1)
        rectWork.left += 2;
    if (m_autoHideEdges & 2)
        rectWork.right -= 2;
    if (m_autoHideEdges & 4)
        rectWork.top += 2;
    if (m_autoHideEdges & 8)
        rectWork.bottom -= 2;
}

// ---------------------------------------------------------------------------
// Enclosing frame

CFrameWnd* GetEnclosingFrame(CWnd* pWnd)
{
    // The search begins one step outside pWnd, so a frame window passed in is not its own answer.
    // A null or destroyed window gives null.
    if (pWnd == nullptr || AfxSafeHwnd(pWnd) == nullptr)
        return nullptr;
    CWnd* current = pWnd;
    // A chain of windows is finite, but a recorded owner could lead back
    // into it: give up after as many steps as there could be windows.
    for (int steps = 0; steps < 4096; ++steps) {
        CWnd* next = nullptr;
        // A mini frame is left through its recorded owner, and only if that handle already has a
        // permanent object. Other windows go to their parent through FromHandle, which may make a
        // temporary object; that is no CFrameWnd, so the walk just passes through it.
        if (CZUDPMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, current))
            next = CWnd::FromHandlePermanent(miniFrame->GetRecordedOwner());
        else
            next = CWnd::FromHandle(::GetParent(AfxSafeHwnd(current)));
        if (next == nullptr || AfxSafeHwnd(next) == nullptr)
            return nullptr;
        // A floating mini frame is a frame window too, but one that handles
        // no command and routes none: the window inside it answers to the
        // frame it floats for, one more step out.
        if (next->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && !next->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)))
            return static_cast<CFrameWnd*>(next);
        current = next;
    }
    return nullptr;
}
