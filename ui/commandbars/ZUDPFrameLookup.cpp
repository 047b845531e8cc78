/*
 * Climbs the parent chain from a window handle to find the frame that answers for it, and passes a
 * posted command along a chain of owners. The climbs consult only the permanent handle map, so a
 * window without a lasting C++ object is passed over, never wrapped in a temporary one.
 * GiveKeysToFrame builds on the top-level lookup, which a live in-place frame cuts short.
 */
#include "ui/commandbars/ZUDPFrameLookup.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"

CFrameWnd* ParentFrameOf(HWND hWnd)
{
    // The climb starts at the parent, so a frame passed in is never its own answer.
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
    // Each further frame overwrites the last, so the outermost wins. For a popup window GetParent
    // returns the owner, so this climb crosses from a popup into the frame that owns it.
    for (HWND hWnd = AfxSafeHwnd(pWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pAncestor = CWnd::FromHandlePermanent(hWnd);
        if (pAncestor != nullptr && pAncestor->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pTopFrame = static_cast<CFrameWnd*>(pAncestor);
    }
    return pTopFrame;
}

BOOL GiveKeysToFrame(CWnd* pWnd)
{
    CFrameWnd* pFrame = GetTopLevelFrameOrInPlace(pWnd);
    if (!IsLiveWindow(pFrame))
        return FALSE;
    CFrameWnd* pActive = pFrame->GetActiveFrame();
    CView* pView = IsLiveWindow(pActive) ? pActive->GetActiveView() : nullptr;
    if (IsLiveWindow(pView))
        pView->SetFocus();
    else
        pFrame->SetFocus();
    return TRUE;
}

CFrameWnd* FrameHoldingWindow(CWnd* pWnd)
{
    CFrameWnd* pHolder = nullptr;
    for (HWND hWnd = AfxSafeHwnd(pWnd); hWnd != nullptr;) {
        CWnd* pAncestor = CWnd::FromHandlePermanent(hWnd);
        if (pAncestor != nullptr && pAncestor->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pHolder = static_cast<CFrameWnd*>(pAncestor);
        // Without WS_CHILD, GetParent would lead on to an owner, so the climb ends here, after
        // this window itself was tested.
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
        hWnd = ::GetParent(hWnd);
    }
    return pHolder;
}

BOOL CPostedCommandRoute::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    CWnd* pWnd = m_pFirst;
    // A chain of owners is short; the bound keeps a loop of them finite.
    for (int i = 0; pWnd != nullptr && i < 32; ++i) {
        if (pWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        // Any window but a bar ends the route with its own refusal.
        if (!pWnd->IsKindOf(RUNTIME_CLASS(CZUDPBaseControlBar)))
            break;
        pWnd = pWnd->GetOwner();
    }
    return FALSE;
}

BOOL CPostedCommandRoute::HandlersShowWhatItTakes() const
{
    return IsMappedWindow(m_pFirst);
}
