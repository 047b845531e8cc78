// Docking panes in auto-hide mode: pinning a pane away onto a strip at the
// frame's edge and back, the slides out of and back into the strip on the
// slide timers, and the check that slides a shown pane back in once the
// cursor has left it.
//
// An auto-hidden pane leaves its layout tree and lives under a default
// slider of its own, in auto-hide mode, listed with the dock manager's
// auto-hidden panes.  Its strip's auto-hide dock bar lies at the frame's
// edge; hidden, the pane sits behind the dock bar's inner edge, shown it
// lies against it over the frame's other windows.
#include "ui/docking/ZUDPDockingControlBar.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

BOOL CZUDPDockingControlBar::IsHidingAllBars() const { return g_autoHiddenFollowStrip; }

namespace {

// Top and bottom panes slide vertically.
BOOL SlidesVertically(DWORD dwSide) { return (dwSide & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

} // namespace

// ---------------------------------------------------------------------------
// Entering and leaving auto-hide mode

BOOL CZUDPDockingControlBar::CanAutoHide() const
{
    if (!CZUDPControlBar::CanAutoHide() || GetParentMiniFrame(TRUE) != nullptr)
        return FALSE;
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr)
        return FALSE;
    CZUDPDockManager* pManager = GetSiteDockManager();
    if (pManager == nullptr)
        pManager = DockManagerOfFrame(GetParent());
    return pManager != nullptr && (pManager->GetAutoHideSides() & pSlider->GetDockedSide() & CBRS_ALIGN_ANY) != 0;
}

void CZUDPDockingControlBar::ToggleAutoHide()
{
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (!CanAutoHide() || pSlider == nullptr)
        return;
    SetAutoHideMode(!m_bAutoHideMode, pSlider->GetDockedSide() & CBRS_ALIGN_ANY, nullptr, TRUE);
}

CZUDPAutoHideToolBar* CZUDPDockingControlBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                              CZUDPAutoHideToolBar* pStrip, BOOL bAnimate)
{
    if (!bMode) {
        if (!m_bAutoHideMode)
            return nullptr;
        // The strip's dock bar brings the strip's group back, which ends
        // in LeaveAutoHide for each of its panes.
        CZUDPAutoHideToolBar* pOwnStrip = m_pAutoHideStrip;
        auto* pDockBar =
            pOwnStrip != nullptr ? DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, pOwnStrip->GetParentDockBar()) : nullptr;
        // A tabbed pane that goes back into the tabs of the pane that holds
        // its place now hands its tabs over and goes with its window.
        const HWND hWnd = m_hWnd;
        if (pDockBar != nullptr)
            pDockBar->RestoreGroup(pOwnStrip);
        if (IsLiveWindowOf(hWnd, this) && m_bAutoHideMode)
            LeaveAutoHide(nullptr);
        // The strip went with the pane's button.
        return nullptr;
    }
    if (m_bAutoHideMode || m_hWnd == nullptr)
        return m_pAutoHideStrip;
    CWnd* pSite = GetDockSiteFrame();
    if (pSite == nullptr || pSite->GetSafeHwnd() == nullptr)
        pSite = GetParent();
    CZUDPDockManager* pManager = DockManagerOfFrame(pSite);
    if (pSite == nullptr || pManager == nullptr)
        return nullptr;
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;

    m_bAutoHideMode = TRUE;
    CRect rectOld;
    GetWindowRect(&rectOld);
    pSite->ScreenToClient(&rectOld);

    StoreRecentDockInfo();
    UndockBar(FALSE);

    CZUDPSlider* pSlider = CreateDefaultSlider(dwSide, pSite);
    if (pSlider == nullptr) {
        m_bAutoHideMode = FALSE;
        HandleMouseDrag(nullptr, nullptr, ZUDP_DOCK_BY_DBLCLICK);
        return nullptr;
    }
    // The slider is an auto-hide one before the pane links to it: the
    // pane keeps the recent place it just stored.
    pSlider->SetAutoHideMode(TRUE);
    LinkDefaultSlider(pSlider);
    pSlider->SetCarriedPane(this);
    pSlider->AddPane(this);
    SetDockedSide(dwSide);
    pSlider->SetDockedSide(dwSide);

    CZUDPAutoHideToolBar* pResult = pManager->AddAutoHideBar(this, pStrip);
    if (pResult == nullptr) {
        // No strip took the pane (no auto-hide dock bar at that side): it
        // goes back to its docked place rather than staying hidden nowhere.
        DropAutoHideLinks();
        HandleMouseDrag(nullptr, nullptr, ZUDP_DOCK_BY_DBLCLICK);
        return nullptr;
    }

    if (GetStyle() & WS_VISIBLE) {
        pSlider->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        pSite->RedrawWindow(&rectOld, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    } else {
        ShowWindow(SW_SHOW);
    }
    if (bAnimate) {
        StartSlide(FALSE, TRUE);
        pSite->SetFocus();
    } else {
        StartSlide(FALSE, FALSE);
    }
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_FRAMECHANGED);
    return pResult;
}

void CZUDPDockingControlBar::DropAutoHideLinks()
{
    m_bAutoHideMode = FALSE;
    if (m_hWnd != nullptr) {
        if (m_nCheckTimer != 0)
            KillTimer(m_nCheckTimer);
        if (m_nSlideTimer != 0)
            KillTimer(m_nSlideTimer);
    }
    m_nCheckTimer = m_nSlideTimer = 0;
    m_bSliding = m_bHiding = FALSE;
    m_nSlideStepCount = 0;
    if (CZUDPAutoHideToolBar* pStrip = m_pAutoHideStrip) {
        // The last button takes the strip with it; the strip unlinks us.
        if (!IsLiveWindow(pStrip) || !pStrip->RemoveButton(this))
            SetAutoHideLinks(nullptr, nullptr);
    }
    if (CZUDPSlider* pSlider = GetDefaultSlider()) {
        pSlider->SetCarriedPane(nullptr);
        // The auto-hide slider carries this pane only: it goes with it.
        ClearDefaultSlider();
    } else {
        LinkDefaultSlider(nullptr);
    }
}

BOOL CZUDPDockingControlBar::LeaveAutoHide(CZUDPDockingControlBar* pTabTarget)
{
    if (!m_bAutoHideMode)
        return FALSE;
    const BOOL bActivate = m_pAutoHideStrip != nullptr ? m_pAutoHideStrip->GetShowActivateFlag() : TRUE;
    DropAutoHideLinks();
    if (m_hWnd == nullptr)
        return FALSE;

    BOOL bDocked = FALSE;
    // A tabbed pane that docks into another pane's tabs hands its tabs over
    // and goes with its window: nothing of it is touched afterwards.
    const HWND hWnd = m_hWnd;
    if (pTabTarget != nullptr && pTabTarget != this && IsLiveWindow(pTabTarget)) {
        CZUDPDockingControlBar* pInto = DockIntoTabs(pTabTarget, ZUDP_DOCK_BY_SHOW, bActivate);
        bDocked = pInto != nullptr;
        if (bDocked && !IsLiveWindowOf(hWnd, this)) {
            pInto->RecalcParentLayout();
            return TRUE;
        }
    }
    // Without a tabbed place the pane goes back to its recent docked place.
    if (!bDocked)
        bDocked = HandleMouseDrag(nullptr, nullptr, ZUDP_DOCK_BY_DBLCLICK);
    if (!bDocked || !IsLiveWindowOf(hWnd, this))
        return FALSE;
    ShowBar(TRUE, FALSE, bActivate);
    RecalcParentLayout();
    return TRUE;
}

void CZUDPDockingControlBar::OnPinButton(BOOL bGroup)
{
    CZUDPDockManager* pManager = GetSiteDockManager();
    if (pManager == nullptr)
        return;
    if (!bGroup) {
        CZUDPSlider* pSlider = GetDefaultSlider();
        if (pSlider == nullptr || (pManager->GetAutoHideSides() & pSlider->GetDockedSide() & CBRS_ALIGN_ANY) == 0)
            return;
        SetAutoHideMode(!m_bAutoHideMode, pSlider->GetDockedSide() & CBRS_ALIGN_ANY, nullptr, TRUE);
        return;
    }
    CFrameWnd* pFrame = pManager->GetFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    {
        ScopedRedrawOff redrawOff(pFrame);
        if (m_bAutoHideMode) {
            // Every auto-hidden pane of the side comes back, groups as tabs.
            auto* pDockBar = m_pAutoHideStrip != nullptr
                                 ? DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, m_pAutoHideStrip->GetParentDockBar())
                                 : nullptr;
            if (pDockBar != nullptr)
                pDockBar->RestoreGroup(nullptr);
        } else if (CZUDPSlider* pSlider = GetDefaultSlider()) {
            // Every group member of the layout tree goes; the list is copied
            // first, as each one leaves the tree.
            const DWORD dwSide = pSlider->GetDockedSide() & CBRS_ALIGN_ANY;
            CObList panes;
            if (pSlider->GetManager() != nullptr && (pManager->GetAutoHideSides() & dwSide) != 0)
                panes.AddTail(&pSlider->GetManager()->GetPanes());
            for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
                auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, panes.GetNext(pos));
                if (IsLiveWindow(pPane) && pPane->IsAutoHideGroupMember() && !pPane->IsAutoHideMode())
                    pPane->SetAutoHideMode(TRUE, dwSide, nullptr, FALSE);
            }
        }
    }
    pFrame->RecalcLayout();
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CZUDPDockingControlBar::ShowAutoHidden(BOOL bShow, BOOL bActivate)
{
    if (IsHidingAllBars()) {
        // The panes go away (or come back) all at once: the button and
        // with it the strip follow.
        if (IsLiveWindow(m_pAutoHideStrip)) {
            if (!bShow && (GetStyle() & WS_VISIBLE))
                ShowWindow(SW_HIDE);
            m_pAutoHideStrip->ShowButton(this, bShow, TRUE);
        }
        return;
    }
    if (m_pAutoHideStrip != nullptr)
        m_pAutoHideStrip->ShowButton(this, TRUE, FALSE);
    if (m_pAutoHideButton != nullptr)
        m_pAutoHideButton->ShowAttachedPane(bShow);
    if (bShow && bActivate && m_hWnd != nullptr) {
        SetFocus();
        m_bActive = TRUE;
    }
}

// ---------------------------------------------------------------------------
// Slides

DWORD CZUDPDockingControlBar::SlideSide() const
{
    DWORD dwSide = GetDockedSide() & CBRS_ALIGN_ANY;
    CWnd* pSite = GetParent();
    if (pSite != nullptr && (pSite->GetExStyle() & WS_EX_LAYOUTRTL) != 0 &&
        (dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_RIGHT))
        dwSide = dwSide == CBRS_ALIGN_LEFT ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT;
    return dwSide;
}

BOOL CZUDPDockingControlBar::GetSlideRects(CRect& rectPane, CRect& rectSlider) const
{
    CZUDPSlider* pSlider = GetDefaultSlider();
    CWnd* pSite = GetParent();
    if (m_hWnd == nullptr || pSite == nullptr || !IsLiveWindow(pSlider))
        return FALSE;
    GetWindowRect(&rectPane);
    pSlider->GetWindowRect(&rectSlider);
    pSite->ScreenToClient(&rectPane);
    pSite->ScreenToClient(&rectSlider);
    rectPane.NormalizeRect();
    rectSlider.NormalizeRect();
    return TRUE;
}

CRect CZUDPDockingControlBar::GetStripDockBarRect() const
{
    CRect rect;
    CWnd* pSite = GetParent();
    CZUDPDockBar* pDockBar = IsLiveWindow(m_pAutoHideStrip) ? m_pAutoHideStrip->GetParentDockBar() : nullptr;
    if (pSite == nullptr || !IsLiveWindow(pDockBar))
        return rect;
    pDockBar->GetWindowRect(&rect);
    pSite->ScreenToClient(&rect);
    rect.NormalizeRect();
    return rect;
}

void CZUDPDockingControlBar::StartSlide(BOOL bSlideOut, BOOL bAnimate)
{
    if (!m_bAutoHideMode || m_hWnd == nullptr)
        return;
    if (m_nSlideTimer != 0)
        KillTimer(m_nSlideTimer);
    if (m_nCheckTimer != 0)
        KillTimer(m_nCheckTimer);
    m_nSlideTimer = 0;
    m_nCheckTimer = 0;
    CZUDPSlider* pSlider = GetDefaultSlider();

    CRect rect;
    GetWindowRect(&rect);
    const BOOL bVertical = SlidesVertically(GetDockedSide());
    const BOOL bOneStep = !bAnimate || g_disableAutoHideAnimation || g_dockingSeams.remoteSession();
    if (bOneStep)
        m_nSlideStep = bVertical ? rect.Height() : rect.Width();

    if (!bAnimate) {
        m_rectSlideOut = rect;
        m_bSliding = FALSE;
        m_bHiding = TRUE;
        UpdateSlidePosition(FALSE);
        ShowWindow(SW_HIDE);
        if (IsLiveWindow(pSlider))
            pSlider->ShowWindow(SW_HIDE);
        m_nSlideStepCount = 0;
        return;
    }

    CZUDPDockManager* pManager = GetSiteDockManager();
    if (bSlideOut) {
        // One pane out at a time; this one starts behind its strip.
        if (pManager != nullptr) {
            pManager->RetractAutoHideBars(this, FALSE);
            pManager->AlignAutoHideBar(pSlider, FALSE);
        }
    }
    // Shown (when sliding out) and on top in one go.
    const UINT nTopFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (bSlideOut ? SWP_SHOWWINDOW : 0);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, nTopFlags);
    if (IsLiveWindow(pSlider))
        pSlider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, nTopFlags);
    if (m_nSlideMode == 1 && pManager != nullptr) {
        // The strips stay above the pane that slides out from under them.
        for (DWORD dwSide : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_TOP), DWORD(CBRS_ALIGN_RIGHT),
                             DWORD(CBRS_ALIGN_BOTTOM)}) {
            CZUDPAutoHideDockBar* pDockBar = pManager->FindAutoHideDockBar(dwSide);
            if (IsLiveWindow(pDockBar))
                pDockBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }

    m_rectSlideDockBar = GetStripDockBarRect();
    m_nSlideTimer = SetTimer(bSlideOut ? kShowSlideTimer : kHideSlideTimer, 1, nullptr);
    if (!bOneStep) {
        GetWindowRect(&rect);
        const int nExtent = bVertical ? rect.Height() : rect.Width();
        m_nSlideStep = nExtent / kSlideSteps;
        if (m_nSlideStep < 1)
            m_nSlideStep = 1;
    }
    m_nSlideStepCount = 0;
    m_bHiding = !bSlideOut;
    m_bSliding = TRUE;
}

void CZUDPDockingControlBar::OffsetSlideRect(CRect& rectPane, CRect& rectSlider, BOOL bShow) const
{
    const int d = bShow ? m_nSlideStep : -m_nSlideStep;
    CPoint offset(0, 0);
    switch (SlideSide()) {
    case CBRS_ALIGN_LEFT:
        offset.x = d;
        break;
    case CBRS_ALIGN_TOP:
        offset.y = d;
        break;
    case CBRS_ALIGN_RIGHT:
        offset.x = -d;
        break;
    case CBRS_ALIGN_BOTTOM:
        offset.y = -d;
        break;
    default:
        return;
    }
    rectPane.OffsetRect(offset);
    rectSlider.OffsetRect(offset);
}

void CZUDPDockingControlBar::CalcSlideCorrection(CRect& rectPane, CRect& rectSlider) const
{
    const CRect rectD = m_bSliding ? m_rectSlideDockBar : GetStripDockBarRect();
    if (rectD.IsRectEmpty())
        return;
    CPoint offset(0, 0);
    switch (SlideSide()) {
    case CBRS_ALIGN_LEFT:
        if (rectPane.left > rectD.right)
            offset.x = rectD.right - rectPane.left;
        break;
    case CBRS_ALIGN_TOP:
        if (rectPane.top > rectD.bottom)
            offset.y = rectD.bottom - rectPane.top;
        break;
    case CBRS_ALIGN_RIGHT:
        if (rectPane.right < rectD.left)
            offset.x = rectD.left - rectPane.right;
        break;
    case CBRS_ALIGN_BOTTOM:
        if (rectPane.bottom < rectD.top)
            offset.y = rectD.top - rectPane.bottom;
        break;
    default:
        break;
    }
    rectPane.OffsetRect(offset);
    rectSlider.OffsetRect(offset);
}

void CZUDPDockingControlBar::UpdateSlidePosition(BOOL bShow)
{
    CRect rectPane, rectSlider;
    if (!m_bAutoHideMode || !GetSlideRects(rectPane, rectSlider))
        return;
    ++m_nSlideStepCount;
    OffsetSlideRect(rectPane, rectSlider, bShow);
    if (bShow)
        CalcSlideCorrection(rectPane, rectSlider);
    // A slide only moves the two windows: without a size change neither
    // recomputes its frame.
    SetWindowPosDeferred(nullptr, rectPane.left, rectPane.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
                         nullptr);
    if (CZUDPSlider* pSlider = GetDefaultSlider())
        pSlider->SetWindowPos(nullptr, rectSlider.left, rectSlider.top, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CZUDPDockingControlBar::SlideStep(BOOL bShow)
{
    CWnd* pSite = GetParent();
    if (!m_bAutoHideMode || m_hWnd == nullptr || pSite == nullptr)
        return TRUE;
    CRect P;
    GetWindowRect(&P);
    pSite->ScreenToClient(&P);
    P.NormalizeRect();
    const CRect D = m_bSliding ? m_rectSlideDockBar : GetStripDockBarRect();
    switch (SlideSide()) {
    case CBRS_ALIGN_LEFT:
        return bShow ? P.left >= D.right : D.right >= P.right;
    case CBRS_ALIGN_TOP:
        return bShow ? P.top >= D.bottom : D.bottom >= P.bottom;
    case CBRS_ALIGN_RIGHT:
        return bShow ? D.left >= P.right : P.left >= D.left;
    case CBRS_ALIGN_BOTTOM:
        return bShow ? D.top >= P.bottom : P.top >= D.top;
    default:
        return TRUE;
    }
}

void CZUDPDockingControlBar::OnTimer(UINT_PTR nIDEvent)
{
    if ((nIDEvent == kHideSlideTimer || nIDEvent == kShowSlideTimer) && m_bSliding && m_nSlideTimer == nIDEvent) {
        const BOOL bShow = nIDEvent == kShowSlideTimer;
        m_bHiding = !bShow;
        UpdateSlidePosition(bShow);
        if (SlideStep(bShow)) {
            KillTimer(m_nSlideTimer);
            m_bSliding = FALSE;
            m_nSlideTimer = 0;
            m_nSlideStepCount = 0;
            CZUDPSlider* pSlider = GetDefaultSlider();
            if (bShow) {
                RedrawWindow(nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
                if (IsLiveWindow(pSlider))
                    pSlider->Invalidate();
                m_nCheckTimer = SetTimer(kHideCheckTimer, kHideCheckInterval, nullptr);
            } else {
                ShowWindow(SW_HIDE);
                if (IsLiveWindow(pSlider))
                    pSlider->ShowWindow(SW_HIDE);
            }
        }
    } else if (nIDEvent == kHideCheckTimer && m_nCheckTimer != 0) {
        if (CheckAutoHide()) {
            if (m_nCheckTimer != 0)
                KillTimer(m_nCheckTimer);
            m_nCheckTimer = 0;
        }
    }
    Default();
}

BOOL CZUDPDockingControlBar::CheckAutoHide()
{
    if (!m_bAutoHideMode || m_hWnd == nullptr || m_bHideCheckSuppressed || g_activePopupMenu != nullptr)
        return FALSE;
    CZUDPSlider* pSlider = GetDefaultSlider();
    // A slider of the pane's tree being dragged keeps it out too.
    if (pSlider != nullptr && pSlider->GetManager() != nullptr && pSlider->GetManager()->IsAutoHideChecksSuppressed())
        return FALSE;
    const HWND hFocus = ::GetFocus();
    if (m_bActive || (hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus))))
        return FALSE;
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(m_pToolTip->GetSafeHwnd()))
        return FALSE;

    CPoint pt;
    if (!g_frameworkSeams.cursorPos(&pt))
        return FALSE;
    CRect rectPane;
    GetWindowRect(&rectPane);
    CRect rectKeep = rectPane;
    if (IsLiveWindow(pSlider)) {
        CRect rectSlider;
        pSlider->GetWindowRect(&rectSlider);
        rectKeep.UnionRect(&rectPane, &rectSlider);
    }
    if (rectKeep.PtInRect(pt))
        return FALSE;
    // On the pane's own button of the strip it stays out.
    if (IsLiveWindow(m_pAutoHideStrip) && m_pAutoHideButton != nullptr) {
        CRect rectButton = m_pAutoHideButton->GetRect();
        m_pAutoHideStrip->ClientToScreen(&rectButton);
        if (rectButton.PtInRect(pt))
            return FALSE;
    }
    // Over a window of the pane (a popup it opened, its slider).
    for (HWND hWnd = ::WindowFromPoint(pt); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (hWnd == m_hWnd || (pSlider != nullptr && hWnd == pSlider->m_hWnd))
            return FALSE;
    }
    StartSlide(FALSE, TRUE);
    return TRUE;
}
