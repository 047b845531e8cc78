#include "ui/docking/PanePlace.h"

#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"

// A pane leaves auto-hide mode the way a loaded layout asks for it.
BOOL LeaveAutoHideForLayout(CZUDPDockingControlBar* pPane)
{
    if (!pPane->IsAutoHideMode())
        return TRUE;
    const HWND hWnd = pPane->m_hWnd;
    pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
    return IsLiveWindowOf(hWnd, pPane);
}

// A tab pane leaves its tabbed pane for the frame.
void TakeOutOfTabbedPane(CZUDPDockingControlBar* pPane, CWnd* pFrame)
{
    CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar();
    if (pTabbed == nullptr)
        return;
    pPane->SetParent(pFrame);
    pTabbed->RemovePane(pPane);
    pPane->SetCaptionVisible(TRUE);
}

// A pane leaves the place it holds now (floating frame, auto-hide strip,
// tabbed pane or layout tree) for the frame.
void TakeOutOfPlace(CZUDPDockingControlBar* pPane, CWnd* pFrame, BOOL bDestroyEmptyFrame)
{
    // A tab of a floating tabbed pane has that pane's frame above it, but
    // it is the tabbed pane that holds it.
    if (pPane->GetParentTabbedBar() != nullptr) {
        TakeOutOfTabbedPane(pPane, pFrame);
    } else if (CZUDPMiniFrameWnd* pMiniFrame = pPane->GetParentMiniFrame(TRUE)) {
        pMiniFrame->RemoveHostedBar(pPane, bDestroyEmptyFrame, FALSE);
        pPane->SetParent(pFrame);
    } else if (pPane->IsAutoHideMode()) {
        LeaveAutoHideForLayout(pPane);
    } else {
        pPane->UndockBar(FALSE);
    }
}

