// The base tab window's user interaction: activating tabs with the mouse,
// the close button, hot tracking, moving a tab along the strip, detaching,
// renaming in place, tooltips and the OLE drop target.
#include "ui/docking/ZUDPBaseTabWnd.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "res/ui/docking.h"

#include <cstdlib>

namespace {

// The one record the owners fill for ZUDM_ON_GET_TAB_TOOLTIP.
CZUDPTabToolTipInfo& TabToolTipRequest()
{
    // One record serves all tab windows, so the last answer stays in it until the next request.
    // The asker must fill every field anew and empty the text first, or an owner that gives no
    // answer would show the previous tab's tip.
    static CZUDPTabToolTipInfo request;
    return request;
}

// A pane's new floating frame, dragged off a tab strip in outline docking,
// goes on moving with the mouse, its outline shown at the cursor at once
// rather than at the next mouse move.
void BeginDetachedFrameMove(CZUDPMiniFrameWnd* pFrame, CWnd* pCompanion)
{
    pFrame->BeginMove(pCompanion);
    pFrame->RefreshDragFrame();
}

} // namespace

CPoint CZUDPBaseTabWnd::GetCursorScreenPos() { return CursorPos(); }

// --- activation by the user --------------------------------------------------

BOOL CZUDPBaseTabWnd::ActivateTabByUser(int iTab, BOOL bRememberPrevious)
{
    // Taken before ActivateTab moves m_iActiveTab on. The left button passes TRUE; a right click
    // passes FALSE and leaves the remembered tab alone.
    if (bRememberPrevious)
        m_iPrevActive = m_iActiveTab;
    // Cleared first so that its value after ActivateTab tells whether the change was announced on
    // the way. If it is still clear, the announcement is made below, so the owner hears of one
    // change once.
    m_bChangeAnnounced = FALSE;
    m_bUserSelectedTab = TRUE;
    // The tab's window may end its owner, and this window with it (a sheet's
    // page that destroys the sheet as it is shown): nothing is touched then.
    const HWND hWnd = m_hWnd;
    const BOOL bActivated = ActivateTab(iTab);
    // FALSE has two meanings here: the activation was refused, or this window is gone. A caller
    // that wants to touch members after FALSE must test the window itself, as OnLButtonUp does. An
    // object that had no window to begin with skips the test.
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
        return FALSE;
    m_bUserSelectedTab = FALSE;
    if (!bActivated)
        return FALSE;
    if (!m_bChangeAnnounced) {
        // Told of the change, the owner may close this window: FALSE then,
        // as for a window that went during the activation.
        FireActiveTabChanged(m_iActiveTab);
        if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
            return FALSE;
    }
    m_bChangeAnnounced = FALSE;
    return TRUE;
}

// Repaints one tab at once instead of waiting for the next WM_PAINT. Callers pass m_iHighlighted
// and m_iPressed unchecked, so a negative index simply does nothing.
void CZUDPBaseTabWnd::InvalidateTab(int iTab)
{
    CRect rect;
    if (iTab >= 0 && m_hWnd != nullptr && GetTabRectAt(iTab, rect)) {
        InvalidateRect(rect, TRUE);
        UpdateWindow();
    }
}

// --- button press ------------------------------------------------------------

void CZUDPBaseTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // OnWindowPosChanged sets this flag. Cleared here and read at the end, it tells whether the
    // window was moved or resized while the press was being handled.
    m_bMovedSincePress = FALSE;
    CZUDPWnd::OnLButtonDown(nFlags, point);

    // The button is tested before the tabs, so a press on it never selects or moves one. The press
    // only marks the button; the closing happens in OnLButtonUp, if the mouse is still over it.
    if (m_rectCloseButton.PtInRect(point)) {
        m_bClosePressed = TRUE;
        RedrawWindow(m_rectCloseButton, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }

    m_iHighlighted = HitTestTab(point);
    if (m_iHighlighted < 0) {
        m_bMovedSincePress = FALSE;
        return;
    }

    BOOL bShifted = FALSE;
    // There are two ways to activate. With activation on release only the pressed tab is noted,
    // and OnLButtonUp does the rest. Otherwise the tab is activated now, and the same press may
    // begin a move.
    if (IsActivateOnRelease()) {
        m_iPressed = m_iHighlighted;
    } else {
        const int iHit = m_iHighlighted;
        if (iHit != m_iActiveTab) {
            // FALSE may mean that this object no longer exists, so the handler leaves without
            // reading a member.
            if (!ActivateTabByUser(iHit, TRUE))
                return;
        } else {
            CWnd* pWnd = GetActiveTabWindow();
            if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
                pWnd->SetFocus();
        }
        // Hot tracking in OnMouseMove may have left a hot tab and the capture behind. Both are
        // dropped here; StartTabMove takes the capture again for the move.
        m_iHighlighted = -1;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // The activation may have laid the strip out again so that another
        // tab lies under the cursor now: then no move starts.
        bShifted = HitTestTab(point) != iHit;
    }

    if (m_iPressed != m_iActiveTab)
        InvalidateTab(m_iPressed);
    // Even a plain click starts a move. It shows only once the mouse reaches another tab or leaves
    // the tab area, and a release before that reports nothing because the index has not changed.
    if (!bShifted && !IsActivateOnRelease() && !m_bMovedSincePress)
        StartTabMove();
    m_bMovedSincePress = FALSE;
}

// Records where the move began for its later users: the screen position for the drag threshold in
// DetachTabPane, the index for the message sent on release, and the cursor's distance from the
// tab's left edge for OnMouseMove. With the cursor at screen x 340 and the tab's edge at 300, that
// distance is 40.
void CZUDPBaseTabWnd::StartTabMove()
{
    m_bMoving = TRUE;
    SetCapture();
    m_ptMoveStart = GetCursorScreenPos();
    m_iMoveStartIndex = m_iActiveTab;
    CRect rectActive;
    if (GetTabRectAt(m_iActiveTab, rectActive))
        ClientToScreen(&rectActive);
    m_nCursorOffset = m_ptMoveStart.x - rectActive.left;
}

// --- mouse move --------------------------------------------------------------

void CZUDPBaseTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CZUDPWnd::OnMouseMove(nFlags, point);

    const BOOL bCloseHot = m_rectCloseButton.PtInRect(point);
    if (bCloseHot != m_bCloseHighlighted) {
        m_bCloseHighlighted = bCloseHot;
        RedrawWindow(m_rectCloseButton, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

    // The capture taken for hot tracking brings mouse messages here even when another window lies
    // under the cursor. The tab stops being hot then and the capture is given back. A pressed tab
    // or a running move is exempt, as both must follow the mouse outside.
    if (m_iHighlighted >= 0 && m_iPressed < 0 && !m_bMoving) {
        const HWND hWndUnder = ::WindowFromPoint(GetCursorScreenPos());
        if (hWndUnder != nullptr && hWndUnder != m_hWnd) {
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            const int iOldHot = m_iHighlighted;
            m_iHighlighted = -1;
            InvalidateTab(iOldHot);
            return;
        }
    }

    const int iOldHot = m_iHighlighted;
    m_iHighlighted = HitTestTab(point);
    // While a tab is pressed, no other can be hot. With tab 2 pressed and the cursor over tab 3
    // the hot index becomes -1, so a release there activates nothing.
    if (m_iPressed >= 0 && m_iHighlighted != m_iPressed)
        m_iHighlighted = -1;

    // The capture starts when the cursor comes onto a tab from none, and ends when it leaves the
    // tabs with nothing pressed. Without it no message would tell that the mouse has left the
    // window, and the tab would stay hot. A running move keeps the capture.
    if (m_iHighlighted != iOldHot && (m_bHighlightHotTab || IsCloseOnActiveTab())) {
        if (iOldHot < 0) {
            SetCapture();
        } else if (m_iHighlighted < 0 && m_iPressed < 0) {
            m_bCloseHighlighted = FALSE;
            m_bClosePressed = FALSE;
            if (!m_bMoving && ::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        InvalidateTab(m_iHighlighted);
        InvalidateTab(iOldHot);
    }

    if (!m_bMoving)
        return;
    // Inside the tab area the move reorders tabs; outside it the pane is pulled off the strip.
    if (IsPtInTabArea(point)) {
        if (m_iTabsNum > 1 && m_bEnableTabMove) {
            const int iTab = HitTestTab(point);
            if (iTab != -1 && iTab != m_iActiveTab) {
                // The dragged tab is the active one, and it trades places with the tab under the
                // cursor even if they are not neighbours: A B C with A dragged onto C becomes C B
                // A.
                SwapTabs(iTab, m_iActiveTab);
                RecalcLayout();
                // The active tab itself now sits at iTab: a refusal must
                // not leave the index on the tab it was swapped with.  The
                // owner told of the change may close this window.
                const HWND hWnd = m_hWnd;
                if (!ActivateTab(iTab)) {
                    if (!IsLiveWindowOf(hWnd, this))
                        return;
                    m_iActiveTab = iTab;
                }
                // Tabs differ in width, so after the swap the cursor may lie over a different tab,
                // and the next mouse move would swap again. The cursor is therefore put back at
                // its old distance from the tab's edge: with a distance of 40 and the tab now at
                // client x 120, it goes to 160.
                if (HitTestTab(point) != iTab) {
                    CRect rectTab;
                    GetTabRectAt(iTab, rectTab);
                    CPoint ptCursor(rectTab.left + m_nCursorOffset, point.y);
                    ClientToScreen(&ptCursor);
                    g_frameworkSeams.setCursorPos(ptCursor.x, ptCursor.y);
                }
            }
        }
    } else {
        // A refusal, such as a drag still under the threshold, leaves m_bMoving set, so the next
        // mouse move tries again. On success this window may be gone, so nothing may follow this
        // call.
        DetachTabPane(DetachByDrag, -1, FALSE);
    }
}

// --- button release ----------------------------------------------------------

void CZUDPBaseTabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bClosePressed) {
        m_bClosePressed = FALSE;
        m_bCloseHighlighted = FALSE;
        RedrawWindow(m_rectCloseButton, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CWnd* pActiveWnd = GetActiveTabWindow();
        // Closing needs press and release on the button. A release elsewhere only clears the
        // button's state and goes on below. After CloseTabWindow the handler returns without
        // touching this object; no move is left open, because a press on the button starts none.
        if (m_rectCloseButton.PtInRect(point) && pActiveWnd != nullptr) {
            CloseTabWindow(pActiveWnd);
            return;
        }
    }

    // One message per move that changed the tab's place; the start index
    // never outlives its release, so a later click cannot report an old
    // move.
    if (m_bMoving && m_iMoveStartIndex != -1 && m_iMoveStartIndex != m_iActiveTab) {
        // The active index has followed the dragged tab, so it names the final place: a tab taken
        // from 1 and dropped at 3 sends 1 in wParam and 3 in lParam, however many swaps lay
        // between.
        const WPARAM wFrom = WPARAM(m_iMoveStartIndex);
        const LPARAM lTo = LPARAM(m_iActiveTab);
        CWnd* pParent = GetParent();
        if (pParent != nullptr) {
            pParent->SendMessage(ZUDM_ON_MOVE_TAB, wFrom, lTo);
            // Below a tabbed pane or the main client area the enclosing frame is told as well,
            // after the parent.
            if (pParent->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)) ||
                pParent->IsKindOf(RUNTIME_CLASS(CZUDPMainClientAreaWnd))) {
                CFrameWnd* pFrame = GetEnclosingFrame(pParent);
                if (pFrame != nullptr)
                    pFrame->SendMessage(ZUDM_ON_MOVE_TAB, wFrom, lTo);
            }
        }
    }
    m_iMoveStartIndex = -1;

    if (m_bMoving) {
        m_bMoving = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (!IsActivateOnRelease()) {
            m_iPressed = -1;
            m_iHighlighted = -1;
        }
    }

    if (IsActivateOnRelease()) {
        // Copied first, because the activation below can change the members while the repainting
        // afterwards still needs the old values.
        const int iOldActive = m_iActiveTab;
        const int iHot = m_iHighlighted;
        const int iPressed = m_iPressed;
        const HWND hWnd = m_hWnd;
        // The tab is activated only if the release is over the tab that was pressed. On FALSE the
        // window is tested before the press state is cleared, since FALSE also stands for a window
        // that is gone.
        if (iHot == iPressed && iHot >= 0 && iHot != m_iActiveTab && !ActivateTabByUser(iHot, TRUE)) {
            if (!IsLiveWindowOf(hWnd, this))
                return;
            m_iPressed = -1;
            if (!IsStyleCode4())
                m_iHighlighted = -1;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            return;
        }
        m_iPressed = -1;
        if (!IsStyleCode4())
            m_iHighlighted = -1;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (iHot != iOldActive) {
            InvalidateTab(iHot);
            if (iPressed != iHot)
                InvalidateTab(iPressed);
        }
    }

    // This style keeps its hot index above, and both tab areas are repainted whole instead of
    // single tabs.
    if (IsStyleCode4() && m_hWnd != nullptr) {
        CRect rectTop, rectBottom;
        GetTabAreaRects(rectTop, rectBottom);
        if (!rectTop.IsRectEmpty())
            InvalidateRect(rectTop, FALSE);
        if (!rectBottom.IsRectEmpty())
            InvalidateRect(rectBottom, FALSE);
        UpdateWindow();
    }
    CZUDPWnd::OnLButtonUp(nFlags, point);
}

// --- other buttons -----------------------------------------------------------

void CZUDPBaseTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CZUDPWnd::OnLButtonDblClk(nFlags, point);
    // Renaming takes precedence over detaching: when it is enabled, a double click never floats
    // the pane, even if it misses the active tab.
    if (m_bRenameEnabled) {
        if (m_iActiveTab >= 0 && HitTestTab(point) == m_iActiveTab)
            StartTabRename(m_iActiveTab);
    } else if (GetDragWindowAtPoint(point) == nullptr) {
        DetachTabPane(DetachByDoubleClick, -1, FALSE);
    }
}

void CZUDPBaseTabWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CZUDPWnd::OnRButtonDown(nFlags, point);
    if (!m_bActivateOnRightClick)
        return;
    const int iTab = HitTestTab(point);
    if (iTab < 0)
        return;
    if (iTab != m_iActiveTab) {
        ActivateTabByUser(iTab, FALSE);
    } else {
        CWnd* pWnd = GetActiveTabWindow();
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
            pWnd->SetFocus();
    }
}

void CZUDPBaseTabWnd::OnMButtonUp(UINT nFlags, CPoint point)
{
    CWnd* pWnd = GetActiveTabWindow();
    if (m_bMiddleClickCloses && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
        pWnd->SendMessage(WM_CLOSE);
        return;
    }
    CZUDPWnd::OnMButtonUp(nFlags, point);
}

// Ends whatever the mouse or the rename edit had begun without carrying it out: a pressed close
// button closes nothing, a typed name is dropped, and with the start index cleared a later release
// reports no move.
void CZUDPBaseTabWnd::OnCancelMode()
{
    CZUDPWnd::OnCancelMode();
    if (m_bCloseHighlighted || m_bClosePressed) {
        m_bCloseHighlighted = FALSE;
        m_bClosePressed = FALSE;
        RedrawWindow(m_rectCloseButton, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (m_iHighlighted >= 0) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        const int iOldHot = m_iHighlighted;
        m_iHighlighted = -1;
        m_iPressed = -1;
        InvalidateTab(iOldHot);
    }
    if (m_pRenameEdit != nullptr)
        CloseRenameEdit();
    if (m_bMoving && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bMoving = FALSE;
    m_iMoveStartIndex = -1;
}

void CZUDPBaseTabWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // The size this sends lays the tabs out, which may tell the owner that
    // the active tab moved, and the owner may end the window then.
    const HWND hWnd = m_hWnd;
    CZUDPWnd::OnWindowPosChanged(lpwndpos);
    if (!IsLiveWindowOf(hWnd, this))
        return;
    // Read by OnLButtonDown: a change of place or size caused by the activation keeps that press
    // from turning into a move.
    m_bMovedSincePress = TRUE;
}

// --- detaching ---------------------------------------------------------------

BOOL CZUDPBaseTabWnd::DetachTabPane(int nMode, int iTab, BOOL bFloat)
{
    // The tests that can refuse come first, before anything is changed. Then the tabbed pane takes
    // the tab out, and the rest depends on what remains: no tabs, only hidden ones, or a single
    // one. FALSE means that the tab was not detached.
    iTab = ResolveTabIndex(iTab);
    CZUDPTabInfo* pTab = GetTab(iTab);
    // The order matters: the cast to the bar type relies on the null and IsKindOf tests before it.
    if (pTab == nullptr || !pTab->m_bIsDetachable || pTab->m_pWnd == nullptr ||
        !pTab->m_pWnd->IsKindOf(RUNTIME_CLASS(CZUDPControlBar)) ||
        !static_cast<CZUDPControlBar*>(pTab->m_pWnd)->CanFloat())
        return FALSE;
    auto* pBar = static_cast<CZUDPControlBar*>(pTab->m_pWnd);
    CRect rectFloat = pBar->GetRecentDockInfo().m_rectRecentFloatingRect;
    if (!pBar->AllowFloating(rectFloat, nMode))
        return FALSE;
    // Refused only while the mouse is within the threshold on both axes. If the threshold were 4
    // by 4, going from (100,100) to (103,102) would not detach, while (104,100) would.
    if (nMode == DetachByDrag) {
        const CPoint ptCursor = GetCursorScreenPos();
        if (std::abs(ptCursor.x - m_ptMoveStart.x) < g_dragThreshold.cx &&
            std::abs(ptCursor.y - m_ptMoveStart.y) < g_dragThreshold.cy)
            return FALSE;
    }
    const DWORD dwDockingMode = pBar->GetDockingMode();
    const BOOL bOutline = (dwDockingMode & ZUDP_DOCK_OUTLINE) != 0;

    // Only a tabbed pane's tabs float out: it takes the tab out and floats
    // the pane.
    CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, GetParent());
    if (pTabbed == nullptr)
        return FALSE;
    CZUDPMiniFrameWnd* pTabbedFrame = pTabbed->GetParentMiniFrame(TRUE);
    // A tabbed pane that may not float keeps its last visible tab, as taking it would amount to
    // floating the pane itself.
    if (!pTabbed->CanFloat() && CountVisibleTabs() == 1)
        return FALSE;
    // The pane needs its own caption once it is off the strip. Like the showing of an inactive
    // tab's window below, this is undone if the tabbed pane refuses.
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar);
    if (pPane != nullptr)
        pPane->SetCaptionVisible(TRUE);
    // In outline docking the drag continues with the pane's new frame, so floating is requested
    // here even though the caller passed FALSE.
    if (!bFloat && nMode == DetachByDrag && bOutline)
        bFloat = TRUE;
    if (iTab != m_iActiveTab)
        pBar->ShowWindow(SW_SHOW);
    if (!pTabbed->DetachTabToFloat(pBar, iTab, nMode, bFloat)) {
        // Refused: the tab stays as it was.
        if (pPane != nullptr && FindTabByWindow(pPane->m_hWnd) >= 0) {
            pPane->SetCaptionVisible(FALSE);
            if (iTab != m_iActiveTab)
                pBar->ShowWindow(SW_HIDE);
        }
        return FALSE;
    }

    if (GetTabCount() == 0) {
        // The emptied tabbed pane goes; this window goes with it, so
        // nothing of it is touched afterwards.  The pane's new frame is
        // kept by handle: a drag goes on moving it.
        m_bMoving = FALSE;
        // Looked up before the tabbed pane is taken down, while this window and its members can
        // still be used.
        const CZUDPMiniFrameWnd* pNewFrame = pBar->GetParentMiniFrame(TRUE);
        const HWND hNewFrame = pNewFrame != nullptr ? pNewFrame->m_hWnd : nullptr;
        if (bOutline && nMode == DetachByDrag && hNewFrame != nullptr && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // A floating tabbed pane is removed through its frame. A docked one is undocked and
        // destroyed if it is meant to go when empty; otherwise it stays and only the strip is
        // hidden.
        if (pTabbedFrame != nullptr) {
            pTabbedFrame->RemoveHostedBar(pTabbed, TRUE);
        } else if (pTabbed->DestroyWhenEmpty()) {
            pTabbed->UndockBar(FALSE);
            pTabbed->DestroyWindow();
        } else {
            ShowWindow(SW_HIDE);
        }
        // Re-found by its handle: the frame may have gone meanwhile.
        auto* pFrame = nMode == DetachByDrag && IsLiveWindow(hNewFrame)
                           ? DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, CWnd::FromHandlePermanent(hNewFrame))
                           : nullptr;
        if (pFrame != nullptr) {
            pFrame->SetFocus();
            if (bOutline)
                BeginDetachedFrameMove(pFrame, nullptr);
        }
        return TRUE;
    }
    // Tabs remain but all are hidden, so the pane has nothing to show and hides as well.
    if (CountVisibleTabs() == 0)
        pTabbed->ShowBar(FALSE, FALSE, FALSE);
    RecalcLayout();

    CZUDPMiniFrameWnd* pNewFrame = pBar->GetParentMiniFrame(TRUE);
    if (bOutline && nMode == DetachByDrag && pNewFrame != nullptr) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        pNewFrame->SetFocus();
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_IDLEUPDATECMDUI);
    }
    m_bMoving = FALSE;

    CWnd* pDissolved = nullptr;
    // GetTabCount includes hidden tabs, so this holds only when a single tab is left altogether.
    // That pane then takes the place of the tabbed pane, and pDissolved is the emptied one, which
    // still has to be closed.
    if (GetTabCount() == 1 && m_bHideSingleTab)
        pDissolved = DissolveTabbedPane(pTabbed);

    // Tested again, as dissolving the tabbed pane reparents and shows windows, and the new frame
    // may have gone during that. If the drag goes on, the emptied pane is handed to the frame's
    // move as its companion.
    if (nMode == DetachByDrag && IsLiveWindow(pNewFrame)) {
        if (bOutline)
            BeginDetachedFrameMove(pNewFrame, pDissolved);
        else
            pNewFrame->SetFocus();
    } else if (pDissolved != nullptr) {
        // No move takes the emptied pane along: it closes once this
        // message is done with it.
        pDissolved->PostMessage(WM_CLOSE);
    }
    return TRUE;
}

// Puts the last tab's pane where the tabbed pane stood and returns the emptied tabbed pane, hidden
// but not destroyed, because this strip is its child and is still running code. The caller must
// see to its closing. Null means that the tabbed pane stays in use.
CWnd* CZUDPBaseTabWnd::DissolveTabbedPane(CZUDPBaseTabbedBar* pTabbed)
{
    auto* pLast = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetTabWindow(0));
    if (pLast == nullptr || pTabbed == nullptr || pTabbed->m_hWnd == nullptr)
        return nullptr;
    CRect rectTabbed;
    pTabbed->GetWindowRect(&rectTabbed);
    CZUDPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame(TRUE);
    CWnd* pNewParent = pFrame != nullptr ? static_cast<CWnd*>(pFrame) : pTabbed->GetParent();
    if (pNewParent == nullptr)
        return nullptr;
    // The last pane stands where the tabbed pane stood: next to it in the
    // frame's list, in its floating frame or layout tree, at its side.
    if (pFrame == nullptr)
        pTabbed->InsertBarBesideInSite(pLast, pTabbed, TRUE);
    const BOOL bPlaced = pTabbed->ReplacePaneWith(pLast, ZUDP_DOCK_BY_TARGET, FALSE);
    // Takes back the registration made just before the failed replacement, so that the pane is not
    // listed on its own while it is still a tab.
    if (!bPlaced && pFrame == nullptr)
        pTabbed->UnregisterBarFromSite(pLast);
    if (!bPlaced)
        return nullptr;
    pLast->SetDockedSide(pTabbed->GetDockedSide());
    // Noted before the pane changes parents, since the dock bar link is refreshed from the old
    // one.
    CWnd* pOldParent = pLast->GetParent();
    RemoveTabAt(0, TRUE);
    pLast->SetCaptionVisible(TRUE);
    // GetWindowRect gave screen coordinates, but a child is placed in its parent's client
    // coordinates. A pane at screen (500,300) under a parent whose client area begins at (400,200)
    // goes to (100,100), with its size unchanged.
    pNewParent->ScreenToClient(&rectTabbed);
    pLast->SetParent(pNewParent);
    pLast->RefreshDockBarLink(pOldParent);
    // Placed while hidden, so that ShowBar brings it up already at its final place and size.
    pLast->SetWindowPos(nullptr, rectTabbed.left, rectTabbed.top, rectTabbed.Width(), rectTabbed.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    pLast->ShowBar(TRUE, FALSE, FALSE);
    pTabbed->ShowWindow(SW_HIDE);
    pNewParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return pTabbed;
}

// --- renaming ----------------------------------------------------------------

BOOL CZUDPBaseTabWnd::StartTabRename(int iTab)
{
    CZUDPTabInfo* pTab = GetTab(iTab);
    if (!m_bRenameEnabled || pTab == nullptr || pTab->m_rect.IsRectEmpty() || m_hWnd == nullptr)
        return FALSE;
    // Only one edit exists at a time; an earlier one is closed and its text is not taken over.
    if (m_pRenameEdit != nullptr)
        CloseRenameEdit();

    CRect rectEdit = pTab->m_rect;
    AdjustRenameEditRect(rectEdit);
    m_pRenameEdit = new CEdit;
    if (!m_pRenameEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rectEdit, this, 1)) {
        delete m_pRenameEdit;
        m_pRenameEdit = nullptr;
        return FALSE;
    }
    m_pRenameEdit->SetWindowText(pTab->m_strText);
    m_pRenameEdit->SetFont(&g_uiEnvironment.m_fontRegular);
    m_pRenameEdit->SetSel(0, -1);
    m_pRenameEdit->SetFocus();
    m_iRenameTarget = iTab;
    // With the capture here, clicks outside the strip also reach PreTranslateMessage, which ends
    // the renaming on them.
    SetCapture();
    return TRUE;
}

// Removes the edit without applying its text, so it serves both to cancel and to clean up after a
// successful EndTabRename. It may be called with no edit open. The window is destroyed before its
// object is deleted.
void CZUDPBaseTabWnd::CloseRenameEdit()
{
    if (m_pRenameEdit != nullptr) {
        if (m_pRenameEdit->GetSafeHwnd() != nullptr)
            m_pRenameEdit->DestroyWindow();
        delete m_pRenameEdit;
        m_pRenameEdit = nullptr;
    }
    m_iRenameTarget = -1;
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Applies the typed name but leaves the edit open in each case. An empty name, CanRenameTab or a
// nonzero answer from the parent refuses it, and the user can then correct the text.
BOOL CZUDPBaseTabWnd::EndTabRename()
{
    if (m_pRenameEdit == nullptr || m_pRenameEdit->GetSafeHwnd() == nullptr)
        return FALSE;
    CString strText;
    m_pRenameEdit->GetWindowText(strText);
    if (strText.IsEmpty() || !CanRenameTab(m_iRenameTarget, strText))
        return FALSE;
    CWnd* pParent = GetParent();
    if (pParent != nullptr &&
        pParent->SendMessage(ZUDM_ON_RENAME_TAB, WPARAM(m_iRenameTarget), LPARAM((LPCTSTR)strText)) != 0)
        return FALSE;
    return SetTabLabelText(m_iRenameTarget, strText);
}

BOOL CZUDPBaseTabWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_pRenameEdit == nullptr || m_pRenameEdit->GetSafeHwnd() == nullptr)
        return CZUDPWnd::PreTranslateMessage(pMsg);

    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        const WPARAM key = pMsg->wParam;
        // Key messages carry virtual key codes and character messages carry characters, so each is
        // compared with its own kind.
        const BOOL bEnter = (pMsg->message == WM_CHAR || pMsg->message == WM_SYSCHAR) ? key == '\r' : key == VK_RETURN;
        const BOOL bEscape = (pMsg->message == WM_CHAR || pMsg->message == WM_SYSCHAR) ? key == 27 : key == VK_ESCAPE;
        if (bEnter) {
            // Enter acts on the press alone; its other messages are swallowed. Swallowing
            // WM_KEYDOWN also keeps TranslateMessage from making a WM_CHAR of it, so one press
            // tries the name once and a refusal beeps once.
            if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
                if (EndTabRename())
                    CloseRenameEdit();
                else
                    g_foundationSeams.messageBeep(UINT(-1));
            }
            return TRUE;
        }
        // Escape too acts on its press: a release comes after a press that
        // went elsewhere (the edit closes at its own), to the edit's own
        // menu, say, which it closed, and the name typed stays.
        if (bEscape) {
            if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR)
                CloseRenameEdit();
            return TRUE;
        }
        // Other keys are not consumed, so they are translated and dispatched to the edit as usual.
        return FALSE;
    }

    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
        CRect rectEdit;
        m_pRenameEdit->GetWindowRect(&rectEdit);
        if (rectEdit.PtInRect(pMsg->pt)) {
            // Passed on in the edit's own coordinates.
            CPoint ptEdit = pMsg->pt;
            m_pRenameEdit->ScreenToClient(&ptEdit);
            LPARAM lParam = pMsg->lParam;
            // Wheel messages carry screen coordinates and stay as they are. For the others, an
            // edit whose client area begins at screen (200,100) with the mouse at (215,108) gets
            // (15,8).
            if (pMsg->message != WM_MOUSEWHEEL && pMsg->message != WM_MOUSEHWHEEL)
                lParam = MAKELPARAM(ptEdit.x, ptEdit.y);
            m_pRenameEdit->SendMessage(pMsg->message, pMsg->wParam, lParam);
            return TRUE;
        }
        // A click or wheel turn outside the edit cancels the renaming. The message is consumed, so
        // the same click does not also activate a tab.
        if (pMsg->message != WM_MOUSEMOVE)
            CloseRenameEdit();
        return TRUE;
    }
    return FALSE;
}

// --- tooltips ----------------------------------------------------------------

BOOL CZUDPBaseTabWnd::EnableCustomToolTips(BOOL bEnable)
{
    // Both values are negated before the comparison, since a BOOL may hold nonzero values other
    // than TRUE.
    const BOOL bChanged = !m_bCustomToolTips != !bEnable;
    m_bCustomToolTips = bEnable;
    if (!bChanged || m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return TRUE;
    for (int i = 0; i < m_iTabsNum; ++i) {
        CZUDPTabInfo* pTab = m_arTabs[i];
        if (bEnable) {
            // The tool is added again under the same id and rectangle, but with callback text, so
            // the tooltip asks OnNeedToolTipText each time. Switching back stores the tab's label
            // as fixed text.
            TOOLINFOA ti = {};
            CRect rectTool;
            if (m_pToolTip->GetToolInfo(ti, this, UINT_PTR(pTab->m_iTabID)))
                rectTool = ti.rect;
            m_pToolTip->DelTool(this, UINT_PTR(pTab->m_iTabID));
            m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, &rectTool, UINT_PTR(pTab->m_iTabID));
        } else {
            m_pToolTip->UpdateTipText(pTab->m_strText, this, UINT_PTR(pTab->m_iTabID));
        }
    }
    RecalcLayout();
    return TRUE;
}

BOOL CZUDPBaseTabWnd::OnNeedToolTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    static CString s_strTip;  // the text must outlive the notification
    NMTTDISPINFOA* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMH);
    const BOOL bWide = pNMH->code == TTN_NEEDTEXTW;

    // The sending tooltip window tells the two cases apart: the close button's tip has a fixed
    // text, while a tab's tip is asked of the owners.
    if (m_pToolTipClose != nullptr && pNMH->hwndFrom == m_pToolTipClose->GetSafeHwnd()) {
        CZUDPLocalResource localResource;
        s_strTip.LoadString(IDS_ZUDP_TAB_CLOSE);
    } else if (m_pToolTip != nullptr && pNMH->hwndFrom == m_pToolTip->GetSafeHwnd()) {
        CPoint point = GetCursorScreenPos();
        ScreenToClient(&point);
        // The close button has a tooltip of its own, so the one for the tabs stays silent over it.
        if (m_rectCloseButton.PtInRect(point))
            return FALSE;
        CZUDPTabToolTipInfo& request = TabToolTipRequest();
        request.m_pTabWnd = this;
        request.m_nTabIndex = HitTestTab(point);
        request.m_strText.Empty();
        // The answer is read as soon as this call returns, so owners must fill in the text while
        // handling the message. The tab index comes from the hit test and may be negative if no
        // tab lies under the cursor.
        NotifyParentAndFrame(ZUDM_ON_GET_TAB_TOOLTIP, 0, LPARAM(&request));
        if (request.m_strText.IsEmpty())
            return FALSE;
        s_strTip = request.m_strText;
    } else {
        return FALSE;
    }

    if (bWide) {
        static WCHAR s_wideTip[1024];
        ::MultiByteToWideChar(CP_ACP, 0, s_strTip, -1, s_wideTip, 1024);
        // The conversion writes no terminator when the text does not fit into 1024 characters, so
        // the last one is set by hand.
        s_wideTip[1023] = 0;
        reinterpret_cast<NMTTDISPINFOW*>(pNMH)->lpszText = s_wideTip;
    } else {
        pInfo->lpszText = const_cast<LPSTR>((LPCSTR)s_strTip);
    }
    return TRUE;
}

// --- drop target -------------------------------------------------------------

BOOL CZUDPBaseTabWnd::OnTabDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DROPEFFECT CZUDPBaseTabWnd::OnTabDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT CZUDPBaseTabWnd::OnTabDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

BOOL CZUDPTabDropTarget::Register(CZUDPBaseTabWnd* pOwner)
{
    m_pOwner = pOwner;
    return COleDropTarget::Register(pOwner);
}

// True only for a toolbar button dragged in customize mode. Only such a drag is passed to the
// owner's enter, over and drop handlers.
BOOL CZUDPTabDropTarget::IsCustomizationDrag(COleDataObject* pDataObject)
{
    return g_customizeMode && pDataObject != nullptr &&
           pDataObject->IsDataAvailable(CZUDPToolbarButton::ButtonClipboardFormat());
}

DROPEFFECT CZUDPTabDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Refusing here does not end the matter: OLE keeps calling OnDragOver while the drag is over
    // the window, and that is where other drags switch tabs.
    if (m_pOwner == nullptr || !IsCustomizationDrag(pDataObject))
        return DROPEFFECT_NONE;
    return m_pOwner->OnTabDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CZUDPTabDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (m_pOwner == nullptr)
        return DROPEFFECT_NONE;
    if (IsCustomizationDrag(pDataObject))
        return m_pOwner->OnTabDragOver(pDataObject, dwKeyState, point);
    // Any other drag shows the tab it passes over, and never drops.
    const int iTab = m_pOwner->HitTestTab(point);
    // OLE repeats this call while the mouse rests, so the active tab is skipped rather than
    // activated again and again.
    if (iTab >= 0 && iTab != m_pOwner->GetActiveTabIndex())
        m_pOwner->ActivateTab(iTab);
    return DROPEFFECT_NONE;
}

DROPEFFECT CZUDPTabDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, DROPEFFECT,
                                        CPoint point)
{
    if (m_pOwner == nullptr || !IsCustomizationDrag(pDataObject))
        return DROPEFFECT_NONE;
    // DROPEFFECT_NONE ends the drop here; MFC goes on to OnDrop only when OnDropEx returns -1.
    return m_pOwner->OnTabDrop(pDataObject, dropEffect, point) ? dropEffect : DROPEFFECT_NONE;
}

void CZUDPTabDropTarget::OnDragLeave(CWnd*)
{
    // Passed on for other drags too, so the owner may be told of a leave without having been told
    // of an enter.
    if (m_pOwner != nullptr)
        m_pOwner->OnTabDragLeave();
}
