#include "ui/commandbars/ZUDPFrameLookup.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockingFlags.h"

CFrameWnd* ParentFrameOf(HWND hWnd)
{
    for (HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr; hParent != nullptr;
         hParent = ::GetParent(hParent)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hParent);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

CFrameWnd* GetTopLevelFrameOrInPlace(CWnd* pWnd)
{
    if (IsLiveWindow(g_activeInPlaceFrame))
        return g_activeInPlaceFrame;
    CFrameWnd* pTopFrame = nullptr;
    for (HWND hWnd = AfxSafeHwnd(pWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pAncestor = CWnd::FromHandlePermanent(hWnd);
        if (pAncestor != nullptr && pAncestor->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pTopFrame = static_cast<CFrameWnd*>(pAncestor);
    }
    return pTopFrame;
}

CFrameWnd* FrameHoldingWindow(CWnd* pWnd)
{
    CFrameWnd* pHolder = nullptr;
    for (HWND hWnd = AfxSafeHwnd(pWnd); hWnd != nullptr;) {
        CWnd* pAncestor = CWnd::FromHandlePermanent(hWnd);
        if (pAncestor != nullptr && pAncestor->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pHolder = static_cast<CFrameWnd*>(pAncestor);
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
        hWnd = ::GetParent(hWnd);
    }
    return pHolder;
}
