// The floating frame's own moves: the frame follows the cursor
// (immediate mode) and the dock manager docks its bar after a pause over a
// dock bar, or an outline follows the cursor and the frame moves there on
// release (outline mode); Escape, a double click and a cancelled move send
// the bar back to its recent dock place; and the drag of a menu just torn
// off into a floating toolbar.
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/WndEndWatch.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPSmartDockingManager.h"

#include <algorithm>

namespace {

BOOL DocksOnAnySide(const CZUDPBaseControlBar* pBar)
{
    return pBar != nullptr && (pBar->GetDockableSides() & CBRS_ALIGN_ANY) != 0;
}

const DWORD kSmartDockMode = 0x80;

// The side a central arrow (4-7) names.
DWORD SideOfArrow(int nMarker)
{
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    return nMarker >= 4 && nMarker <= 7 ? sides[nMarker - 4] : 0;
}

} // namespace

void CZUDPMiniFrameWnd::BeginMove(CWnd* pWnd)
{
    if (m_hWnd == nullptr || m_bMovingWithMouse)
        return;
    SetCapture();
    if (m_hWndMoveCompanion == nullptr)
        m_hWndMoveCompanion = AfxSafeHwnd(pWnd);
    m_bMovingWithMouse = TRUE;
    SetHostedBarMoving(TRUE);
    // Nothing of the drag before (its end, its target) carries over.
    m_dragFrameImpl.ResetDragState();
    g_frameworkSeams.cursorPos(&m_dragFrameImpl.m_ptLast);
    if (GetDockingMode() & ZUDP_DOCK_IMMEDIATE)
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    g_frameworkSeams.cursorPos(&m_ptMoveStart);
}

void CZUDPMiniFrameWnd::EndMove()
{
    if (!m_bMovingWithMouse)
        return;
    m_bMovingWithMouse = FALSE;
    m_bMoveStarted = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetHostedBarMoving(FALSE);
    StopWaitingToDock();
}

// A wait for a dock ends with the move: a frame at rest docks only when
// the user moves it again, and that move waits the whole delay.
void CZUDPMiniFrameWnd::StopWaitingToDock()
{
    KillMoveTimer();
    if (CZUDPDockManager* pManager = GetDockManager())
        pManager->ForgetPendingDock();
}

void CZUDPMiniFrameWnd::SetHostedBarMoving(BOOL bMoving)
{
    if (bMoving)
        return;
    if (m_hWndMoveCompanion != nullptr) {
        HWND hWnd = m_hWndMoveCompanion;
        m_hWndMoveCompanion = nullptr;
        if (::IsWindow(hWnd) && hWnd != m_hWnd)
            ::DestroyWindow(hWnd);
    }
}

BOOL CZUDPMiniFrameWnd::NotifyOwnerOfMove()
{
    CWnd* pOwner = CWnd::FromHandlePermanent(m_recordedOwner);
    if (pOwner == nullptr)
        return FALSE;
    CZUDPFrameDockSite* pSite = ButtonTooltipSiteOf(pOwner, TRUE);
    if (pSite == nullptr) {
        if (CZUDPOleCntrFrameWnd* pContainer = DYNAMIC_DOWNCAST(CZUDPOleCntrFrameWnd, pOwner))
            pSite = pContainer;
    }
    return pSite != nullptr ? pSite->NotifyMiniFrameMoving(this) : FALSE;
}

BOOL CZUDPMiniFrameWnd::AskOwnerFrame()
{
    CFrameWnd* pFrame = g_activeInPlaceFrame;
    if (pFrame == nullptr)
        pFrame = GetTopLevelFrameOrInPlace(static_cast<CWnd*>(this));
    // Only the frames, not an MDI child, have a say.
    CZUDPFrameDockSite* pSite = ButtonTooltipSiteOf(pFrame, FALSE);
    return pSite != nullptr ? pSite->CanCloseMiniFrame(this) : TRUE;
}

void CZUDPMiniFrameWnd::StartMoveTimer(UINT nDelay)
{
    if (m_hWnd == nullptr)
        return;
    m_nMoveTimer = g_frameworkSeams.setTimer(m_hWnd, ZUDP_MINIFRAME_MOVE_TIMER, nDelay, nullptr);
}

void CZUDPMiniFrameWnd::KillMoveTimer()
{
    if (m_hWnd != nullptr)
        g_frameworkSeams.killTimer(m_hWnd, ZUDP_MINIFRAME_MOVE_TIMER);
    m_nMoveTimer = 0;
}

void CZUDPMiniFrameWnd::RefreshDragFrame() { m_dragFrameImpl.TrackDragFrame(TRUE); }

void CZUDPMiniFrameWnd::SaveRecentFloatRect()
{
    if (m_hWnd == nullptr)
        return;
    GetWindowRect(&m_rectRecentFloatingRect);
    if (CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pHostedBar))
        pBar->GetRecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
}

// ---------------------------------------------------------------------------
// Mouse

void CZUDPMiniFrameWnd::OnLButtonDown(UINT, CPoint)
{
    if (m_nHotHit != 0) {
        if (IsLiveWindow(g_activePopupMenu))
            g_activePopupMenu->SendMessage(WM_CLOSE);
        if (CZUDPCaptionButton* pButton = FindCaptionButton((UINT)m_nHotHit)) {
            m_nPressedHit = m_nHotHit;
            pButton->m_bPushed = TRUE;
            RedrawCaptionButton(pButton);
        }
        return;
    }
    if (IsLiveWindow(g_activePopupMenu))
        g_activePopupMenu->SendMessage(WM_CLOSE);
    m_bMoveStarted = FALSE;
    BeginMove(nullptr);
    SaveRecentFloatRect();
    // Raised, not activated: the press answered the activation already
    // (see OnMouseActivate), and an activation now would come while the
    // move holds the mouse.
    if (m_pHostedBar == nullptr || !m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)))
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    Default();
}

void CZUDPMiniFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bSkipNextMouseMove) {
        m_bSkipNextMouseMove = FALSE;
        return;
    }
    if (!m_bMovingWithMouse) {
        ClientToScreen(&point);
        TrackCaptionButtonHover(point);
        Default();
        return;
    }
    CPoint ptCursor;
    g_frameworkSeams.cursorPos(&ptCursor);
    const DWORD dwMode = GetDockingMode();
    if (!m_bMoveStarted) {
        if (ptCursor == m_ptMoveStart)
            return;
        m_bMoveStarted = TRUE;
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetSingleVisibleBar());
        if ((dwMode & kSmartDockMode) && DocksOnAnySide(pPane))
            if (CZUDPDockManager* pManager = GetDockManager())
                pManager->StartSmartDocking(this);
    }
    g_globalUtils.m_bMovingFloatingFrame = TRUE;
    CZUDPSmartDockingManager* pGuides = ShownGuides();
    if (pGuides != nullptr)
        pGuides->OnMouseMove(ptCursor);
    if (!(dwMode & ZUDP_DOCK_IMMEDIATE)) {
        if (dwMode & ZUDP_DOCK_OUTLINE)
            m_dragFrameImpl.TrackDragFrame(FALSE, (nFlags & MK_CONTROL) != 0 ? 1 : 0);
        g_globalUtils.m_bMovingFloatingFrame = FALSE;
        return;
    }
    const HWND hWnd = m_hWnd;
    if (pGuides != nullptr && TrackSmartGuides(pGuides, ptCursor, (nFlags & MK_CONTROL) != 0)) {
        // A placement preview stands for the drop: the frame stays.
        g_globalUtils.m_bMovingFloatingFrame = FALSE;
        return;
    }
    // The dock manager may dock the bar here instead (the frame then stays
    // where it is until the drag that goes on in the dock bar ends).
    if (NotifyOwnerOfMove() && ::IsWindow(hWnd) && m_bMovingWithMouse) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        rectWindow.OffsetRect(ptCursor - m_dragFrameImpl.m_ptLast);
        const CPoint ptFrom = rectWindow.TopLeft() - (ptCursor - m_dragFrameImpl.m_ptLast);
        SetWindowPos(nullptr, rectWindow.left, rectWindow.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        m_dragFrameImpl.m_ptLast = ptCursor;
        GetWindowRect(&m_dragFrameImpl.m_rectFrame);
        // The dock manager judged the cursor against the frame where the
        // move before had left it: a bar carried onto the left or the
        // bottom edge in one move lay on the far side of the cursor, and
        // with the mouse at rest there it never docked.  Its re-check
        // judges again with the frame where the user now sees it.
        if (m_dragFrameImpl.m_rectFrame.TopLeft() != ptFrom && m_nMoveTimer == 0)
            StartMoveTimer(g_dockDelayOverDockBar);
    }
    if (::IsWindow(hWnd) && pGuides == nullptr)
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    g_globalUtils.m_bMovingFloatingFrame = FALSE;
}

CZUDPSmartDockingManager* CZUDPMiniFrameWnd::ShownGuides() const
{
    if (!(GetDockingMode() & kSmartDockMode))
        return nullptr;
    CZUDPDockManager* pManager = GetDockManager();
    CZUDPSmartDockingManager* pGuides = pManager != nullptr ? pManager->GetSmartDockingManager() : nullptr;
    return pGuides != nullptr && pGuides->IsShown() ? pGuides : nullptr;
}

void CZUDPMiniFrameWnd::HideSmartGuides()
{
    RemoveFrameTabPreview();
    CZUDPDockManager* pManager = GetDockManager();
    if (CZUDPSmartDockingManager* pGuides = pManager != nullptr ? pManager->GetSmartDockingManager() : nullptr)
        if (pGuides->IsShown())
            pGuides->HideGuides();
}

BOOL CZUDPMiniFrameWnd::TrackSmartGuides(CZUDPSmartDockingManager* pGuides, CPoint pt, BOOL bCtrl)
{
    CZUDPDockManager* pManager = GetDockManager();
    auto* pHosted = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, GetSingleVisibleBar());
    if (pManager == nullptr || pHosted == nullptr)
        return FALSE;
    if (bCtrl) {
        // Ctrl keeps the frame floating: no guide may be hit.
        RemoveFrameTabPreview();
        pGuides->ShowMarkers(FALSE);
        pGuides->HidePlaceMarker();
        pGuides->OnMouseMove(pt);  // hidden markers are never hit
        return FALSE;
    }
    // Over another floating frame's caption the frame's pane would become
    // a tab of the pane that frame shows: only that tab preview shows.
    if (CZUDPDockingControlBar* pCaptionPane = FloatingCaptionTabTarget(pManager, pHosted, pt)) {
        pGuides->ShowMarkers(FALSE);
        pGuides->OnMouseMove(pt);  // hidden markers are never hit
        if (m_dragFrameImpl.IsShowingTabPreview() && m_dragFrameImpl.m_hWndTabPreviewPane != pCaptionPane->m_hWnd)
            m_dragFrameImpl.RemoveTabPreview(nullptr);
        m_dragFrameImpl.PreviewTabbedDock(pCaptionPane);
        return TRUE;
    }
    RemoveFrameTabPreview();
    const DWORD dwSides = pHosted->GetDockableSides() & CBRS_ALIGN_ANY;
    auto* pUnder = DYNAMIC_DOWNCAST(CZUDPDockingControlBar,
                                    pManager->FindBarAtPoint(pt, g_dockSensitivity, TRUE, nullptr, TRUE, pHosted));
    const BOOL bShare = g_globalUtils.CanShareFloatingFrame(this);
    const BOOL bSameSides =
        pUnder != nullptr && (pUnder->GetDockableSides() & CBRS_ALIGN_ANY) == dwSides;
    CRect rectUnder;
    if (pUnder != nullptr)
        pUnder->GetWindowRect(&rectUnder);

    // Over a pane's caption or tab strip the pane takes the frame's pane
    // as a tab: only the tabbed preview shows.
    if (pUnder != nullptr && bSameSides && pUnder->IsResizable() && pHosted->IsResizable() &&
        (pUnder->GetParentMiniFrame(TRUE) == nullptr || bShare)) {
        CRect rectCaption = rectUnder;
        rectCaption.bottom = rectUnder.top + pUnder->GetCaptionHeight();
        CRect rectTop, rectBottom;
        pUnder->GetTabStripRects(rectTop, rectBottom);
        if (rectCaption.PtInRect(pt) || rectTop.PtInRect(pt) || rectBottom.PtInRect(pt)) {
            pGuides->ShowMarkers(FALSE);
            ShowTabbedPreview(pGuides, rectUnder);
            return TRUE;
        }
    }
    pGuides->ShowMarkers(TRUE);
    const BOOL bDockedInTree = pUnder != nullptr && (pUnder->GetDockedSide() & dwSides) != 0 &&
                               pUnder->GetDefaultSlider() != nullptr;
    const BOOL bFloatingTarget = pUnder != nullptr && pUnder->GetParentMiniFrame(TRUE) != nullptr && bSameSides;
    if (pUnder != nullptr && (!pUnder->IsInMultiPaneFrame() || bShare) && pUnder->CanAcceptBar(pHosted) &&
        (bDockedInTree || bFloatingTarget)) {
        const BOOL bCentre = pHosted->IsResizable() && pUnder->IsResizable() && bSameSides;
        pGuides->MoveCentralGroup(rectUnder, bCentre, dwSides);
        pGuides->ShowCentralGroup(TRUE, CBRS_ALIGN_ANY);
    } else {
        pUnder = nullptr;
        CRect rectInner = pManager->GetClientAreaRect();
        if (CFrameWnd* pSite = pManager->GetFrame())
            pSite->ClientToScreen(&rectInner);
        if (rectInner.PtInRect(pt)) {
            // The centre makes the pane a tabbed document of an MDI frame
            // with tabs that takes panes as documents.
            pGuides->MoveCentralGroup(rectInner, CanDropAsDocument(pHosted), dwSides);
            pGuides->ShowCentralGroup(TRUE, dwSides);
        } else if (unsigned(pGuides->m_nMarker) > 3) {
            pGuides->ShowCentralGroup(FALSE, dwSides);
        }
    }
    // The group may have moved under the cursor.
    pGuides->OnMouseMove(pt);
    const int nMarker = pGuides->m_nMarker;
    if (nMarker < 0) {
        pGuides->HidePlaceMarker();
        return FALSE;
    }
    if (nMarker == 8) {
        if (pUnder == nullptr) {
            // The pane would become a tabbed document: the lit centre
            // stands for the drop, and the frame stays.
            pGuides->HidePlaceMarker();
            return TRUE;
        }
        ShowTabbedPreview(pGuides, rectUnder);
        return TRUE;
    }
    CRect rectPreview;
    if (pUnder != nullptr && SideOfArrow(nMarker) != 0) {
        // Beside the pane under the cursor, as the tree would split it.
        CRect rectTarget = rectUnder, rectNew, rectSlider;
        GetWindowRect(&rectNew);
        DWORD dwSliderStyle = 0;
        CSize sizeMin(0, 0);
        if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pHosted))
            pBar->GetMinSize(sizeMin);
        CZUDPBarContainerManager::CalcPreviewRect(rectTarget, rectNew, rectSlider, dwSliderStyle,
                                                  SideOfArrow(nMarker), sizeMin.cx, sizeMin.cy);
        rectPreview = rectNew;
    } else {
        pManager->CalcDockPreviewRect(this, pt, rectPreview, FALSE);
    }
    if (rectPreview.IsRectEmpty()) {
        pGuides->HidePlaceMarker();
        return FALSE;
    }
    pGuides->ShowPlaceMarker(rectPreview);
    return TRUE;
}

CZUDPDockingControlBar* CZUDPMiniFrameWnd::FloatingCaptionTabTarget(CZUDPDockManager* pManager,
                                                                    CZUDPBaseControlBar* pHosted, CPoint pt)
{
    CZUDPMiniFrameWnd* pOther = pManager->FindMiniFrameAtPoint(pt, this);
    if (pOther == nullptr || pOther->HitTestNonClient(pt, TRUE) != HTCAPTION)
        return nullptr;
    auto* pTarget = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pOther->GetSingleVisibleBar());
    if (pTarget == nullptr || !pTarget->IsResizable() || !pHosted->IsResizable() ||
        !pTarget->CanAcceptMiniFrame(this) || !g_globalUtils.CanShareFloatingFrame(this))
        return nullptr;
    if ((pTarget->GetDockableSides() & CBRS_ALIGN_ANY) != (pHosted->GetDockableSides() & CBRS_ALIGN_ANY))
        return nullptr;
    return pTarget;
}

void CZUDPMiniFrameWnd::RemoveFrameTabPreview()
{
    if (m_dragFrameImpl.IsShowingTabPreview())
        m_dragFrameImpl.RemoveTabPreview(nullptr);
}

namespace {

// The frame as an MDI frame that shows its children as tabs or tab
// groups, else null.
CZUDPMDIFrameWnd* MDIFrameWithTabs(CWnd* pFrame)
{
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pFrame);
    if (!IsLiveWindow(pMDIFrame))
        return nullptr;
    const CZUDPMainClientAreaWnd& area = pMDIFrame->GetClientArea();
    return area.IsMDITabsMode() || area.IsTabGroupsMode() ? pMDIFrame : nullptr;
}

} // namespace

BOOL CZUDPMiniFrameWnd::CanDropAsDocument(const CZUDPBaseControlBar* pHosted)
{
    CZUDPMDIFrameWnd* pMDIFrame = pHosted != nullptr ? MDIFrameWithTabs(pHosted->GetDockSiteFrame()) : nullptr;
    return pMDIFrame != nullptr && pMDIFrame->AcceptsPanesAsTabbedDocuments() && pHosted->CanBeTabbedDocument();
}

BOOL CZUDPMiniFrameWnd::DropAsDocument(CZUDPDockManager* pManager)
{
    if (pManager == nullptr || IsKeyDown(VK_CONTROL))
        return FALSE;
    CZUDPSmartDockingManager* pGuides = ShownGuides();
    if (pGuides == nullptr || pGuides->m_nMarker != kGuideCentre || MDIFrameWithTabs(pManager->GetFrame()) == nullptr)
        return FALSE;
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetSingleVisibleBar());
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    if (pPane == nullptr || pManager->FindMiniFrameAtPoint(pt, this) != nullptr ||
        pManager->FindBarAtPoint(pt, g_dockSensitivity, TRUE, RUNTIME_CLASS(CZUDPDockingControlBar), TRUE, pPane) !=
            nullptr)
        return FALSE;
    // The frame goes once its pane has left it (the check is posted).
    ConvertHostedPaneToDocument();
    m_dragFrameImpl.ResetDragState();
    pGuides->HideGuides();
    return TRUE;
}

void CZUDPMiniFrameWnd::ShowTabbedPreview(CZUDPSmartDockingManager* pGuides, const CRect& rectTarget)
{
    // A tab as high as the frame's caption and a third of the pane wide,
    // at the pane's left edge.
    const int nTabHeight = std::max(m_nCaptionHeight, 8);
    const int nTabWidth = std::max(rectTarget.Width() / 3, 8);
    pGuides->ShowTabbedPlaceMarker(rectTarget, 0, nTabWidth, nTabHeight);
}

void CZUDPMiniFrameWnd::OnLButtonUp(UINT, CPoint)
{
    if (m_bMovingWithMouse) {
        const BOOL bMoved = m_bMoveStarted;
        EndMove();
        // A drop that docks may take this frame (and its object) with it.
        CZUDPDockManager* pManager = GetDockManager();
        const HWND hWnd = m_hWnd;
        if (DropAsDocument(pManager))
            return;
        BOOL bDocked = FALSE;
        CZUDPBaseControlBar* pResult = DockOnMoveEnd(bDocked);
        if (bDocked) {
            g_globalUtils.ForceFrameRelayout(pManager, FALSE);
            return;
        }
        if (pResult != nullptr || !IsLiveWindowOf(hWnd, this))
            return;
        HideSmartGuides();
        m_dragFrameImpl.m_rectFrame.SetRectEmpty();
        m_dragFrameImpl.m_rectDock.SetRectEmpty();
        Default();
        if (!bMoved)
            ActivateAfterCaptionClick();
        return;
    }
    // A caption button's menu runs a loop of its own, and a close may end
    // the frame: the frame (and this object) may be gone after either.
    const HWND hWnd = m_hWnd;
    if (m_nPressedHit != 0) {
        const int nPressed = m_nPressedHit;
        const BOOL bOverItself = m_nPressedHit == m_nHotHit;
        ResetCaptionButtonStates();
        if (bOverItself) {
            if (nPressed == ZUDP_HIT_PIN) {
                m_nPinState = m_nPinState != 0 ? 0 : 1;
                SendMessage(WM_NCPAINT);
            } else if (nPressed == ZUDP_HIT_CLOSE) {
                if (AskOwnerFrame())
                    HideWithBar();
            } else if (!g_customizeMode) {
                ShowCustomizeMenu(nPressed);
            }
        }
    }
    if (IsLiveWindowOf(hWnd, this))
        Default();
}

// The press on a pane frame's caption left the activation where it was
// (see OnMouseActivate); a click that moved nothing activates the frame
// now that the mouse is free, and the activation gives the pane the
// keyboard focus (OnSetFocus). A toolbar's frame never takes it.
void CZUDPMiniFrameWnd::ActivateAfterCaptionClick()
{
    if (!IsLiveWindow(this) || !IsWindowVisible())
        return;
    if (m_pHostedBar == nullptr || m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)))
        return;
    if (::GetActiveWindow() != m_hWnd)
        ::SetActiveWindow(m_hWnd);
    else if (::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        ::SetFocus(m_hWnd);
}

void CZUDPMiniFrameWnd::OnLButtonDblClk(UINT, CPoint point)
{
    ClientToScreen(&point);
    if (CaptionButtonFromPoint(point) == nullptr)
        DockToRecentPlace();
    if (m_hWnd != nullptr)
        Default();
}

CZUDPBaseControlBar* CZUDPMiniFrameWnd::DockOnMoveEnd(BOOL& bDocked)
{
    bDocked = FALSE;
    CZUDPDockManager* pManager = GetDockManager();
    if (pManager == nullptr)
        return nullptr;
    const DWORD dwMode = GetDockingMode();
    CZUDPSmartDockingManager* pGuides = ShownGuides();
    if ((dwMode & ZUDP_DOCK_IMMEDIATE) && pGuides == nullptr)
        return CompleteDockRequest(bDocked);
    if (!(dwMode & (ZUDP_DOCK_OUTLINE | kSmartDockMode)))
        return nullptr;
    const CRect rect = m_dragFrameImpl.m_rectFrame;
    const BOOL bShown = m_dragFrameImpl.IsShowingFeedback();
    if (bShown)
        m_dragFrameImpl.EndDragFrame(TRUE);
    // The drop makes the tab the preview showed: the cursor may have moved
    // on since the last move was tracked.
    CZUDPDockingControlBar* pPreviewed = bShown ? m_dragFrameImpl.GetEndedTabPreviewPane() : nullptr;
    CZUDPBaseControlBar* pResult =
        pPreviewed != nullptr ? DockPaneIntoPreviewedTabs(pPreviewed, bDocked) : DockPaneByDrag(bDocked);
    // The drop is decided: the guides go (the frame itself may be gone).
    if (pGuides != nullptr)
        pGuides->HideGuides();
    if (!bShown || rect.IsRectEmpty() || bDocked)
        return pResult;
    if (pResult != nullptr && pResult->GetParentMiniFrame(TRUE) != this)
        return pResult;
    // Nothing docked: the frame goes where the outline was.
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOCOPYBITS);
    if (!IsWindowVisible() && GetVisibleBarCount() > 0)
        ShowWindow(SW_SHOWNA);
    return pResult;
}

// An immediate move ends: the dock request the dock manager made (if
// any) is carried out.  Beside the target or at a frame edge through the
// pane's own docking by the cursor; into the target's tabs.
CZUDPBaseControlBar* CZUDPMiniFrameWnd::CompleteDockRequest(BOOL& bDocked)
{
    bDocked = FALSE;
    const int nKind = m_nDockRequestKind;
    m_nDockRequestKind = 0;
    auto* pTarget = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(m_hWndDockTarget));
    if (m_hWndDockTarget != nullptr && !::IsWindow(m_hWndDockTarget))
        pTarget = nullptr;
    m_hWndDockTarget = nullptr;
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pHostedBar);
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr || nKind == 0)
        return nullptr;
    // The frame may go with its pane: nothing of it is used afterwards.
    CZUDPDockManager* pManager = GetDockManager();
    HideSmartGuides();
    if (nKind == 1) {
        bDocked = pPane->HandleMouseDrag(pTarget, nullptr, ZUDP_DM_MOUSE);
        return pPane;
    }
    if (pTarget == nullptr)
        return pPane;
    bDocked = TRUE;
    CZUDPBaseControlBar* pResult = pPane->DockIntoTabs(pTarget, ZUDP_DM_MOUSE, TRUE, nullptr);
    (void)pManager;
    return pResult != nullptr ? pResult : pPane;
}

BOOL CZUDPMiniFrameWnd::DockToTarget(int nKind, CZUDPDockingControlBar* pTarget, int nDockMethod)
{
    (void)nDockMethod;
    if (nKind == 0)
        return TRUE;
    if (nKind == 2 && (pTarget == nullptr || !pTarget->IsResizable() || pTarget->GetParentMiniFrame(TRUE) != nullptr))
        return TRUE;
    const BOOL bWasMoving = m_bMovingWithMouse;
    EndMove();
    m_nDockRequestKind = nKind;
    m_hWndDockTarget = pTarget != nullptr ? pTarget->GetSafeHwnd() : nullptr;
    // The frame may be destroyed (and deleted) once its pane has left it.
    BOOL bDocked = FALSE;
    CZUDPBaseControlBar* pResult = DockOnMoveEnd(bDocked);
    if (IsLiveWindow(pResult)) {
        pResult->RecalcParentLayout(FALSE);
        // The pane (now docked) carries the drag on under the cursor.
        if (bWasMoving && bDocked)
            if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pResult))
                pPane->EnterDragMode(FALSE);
    }
    return FALSE;
}

BOOL CZUDPMiniFrameWnd::CanDockAtCursor()
{
    if (IsKeyDown(VK_CONTROL))
        return FALSE;
    CZUDPDockManager* pManager = GetDockManager();
    if (pManager == nullptr)
        return TRUE;
    // A highlighted guide names the place.
    if (CZUDPSmartDockingManager* pGuides = ShownGuides())
        if (pGuides->m_nMarker >= 0)
            return TRUE;
    POINT pt = {0, 0};
    g_frameworkSeams.cursorPos(&pt);
    CRect rect;
    BOOL bTabs = FALSE;
    CZUDPDockingControlBar* pTarget = nullptr;
    pManager->CalcDockPreviewRect(this, CPoint(pt), rect, FALSE, bTabs, pTarget);
    return !rect.IsRectEmpty() || bTabs;
}

CZUDPBaseControlBar* CZUDPMiniFrameWnd::DockPaneByDrag(BOOL& bDocked)
{
    bDocked = FALSE;
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pHostedBar);
    if (!IsLiveWindow(pPane) || !CanDockAtCursor())
        return nullptr;
    if (!pPane->IsWindowVisible() && (pPane->GetDockingMode() & ZUDP_DOCK_OUTLINE))
        pPane->ShowWindow(SW_SHOWNA);
    return pPane->DockByDrag(bDocked);
}

CZUDPBaseControlBar* CZUDPMiniFrameWnd::DockPaneIntoPreviewedTabs(CZUDPDockingControlBar* pTarget, BOOL& bDocked)
{
    bDocked = FALSE;
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pHostedBar);
    if (!IsLiveWindow(pPane) || IsKeyDown(VK_CONTROL))
        return nullptr;
    if (!pPane->IsWindowVisible() && (pPane->GetDockingMode() & ZUDP_DOCK_OUTLINE))
        pPane->ShowWindow(SW_SHOWNA);
    return pPane->DockIntoTabsByDrag(pTarget, bDocked);
}

CWnd* CZUDPMiniFrameWnd::BarAtPoint(CPoint pt, int nSensitivity, BOOL bVisibleOnly)
{
    if (m_hWnd == nullptr || (bVisibleOnly && !IsWindowVisible()) || HasHostedBar() == 0)
        return nullptr;
    if (bVisibleOnly && !(m_pHostedBar->GetStyle() & WS_VISIBLE))
        return nullptr;
    CRect rect;
    m_pHostedBar->GetWindowRect(&rect);
    rect.InflateRect(nSensitivity, nSensitivity);
    return rect.PtInRect(pt) ? m_pHostedBar.Get() : nullptr;
}

void CZUDPMiniFrameWnd::OnCancelMode()
{
    ResetCaptionButtonStates();
    if (m_bMovingWithMouse)
        HideSmartGuides();
    if (m_bMovingWithMouse) {
        if (!(GetDockingMode() & ZUDP_DOCK_IMMEDIATE))
            m_dragFrameImpl.EndDragFrame(TRUE);
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pHostedBar);
        if (!IsWindowVisible() && pBar != nullptr && HasHostedBar() != 0) {
            // A hidden frame's bar goes back where it came from.  Whether
            // or not that works, the move ends here: the frame never keeps
            // the mouse after a cancel.
            if (pBar->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK))
                pBar->ShowBar(TRUE, FALSE, TRUE);
        }
    }
    EndMove();
    if (m_hWnd != nullptr)
        Default();
}

void CZUDPMiniFrameWnd::OnCaptureChanged(CWnd* pWnd)
{
    if (AfxSafeHwnd(pWnd) != m_hWnd && m_bMovingWithMouse) {
        // Another window took the mouse: the move ends, and with it the
        // outline, the guides and the frame's update lock.
        HideSmartGuides();
        if (m_dragFrameImpl.IsShowingFeedback())
            m_dragFrameImpl.EndDragFrame(TRUE);
        m_bMovingWithMouse = FALSE;
        m_bMoveStarted = FALSE;
        SetHostedBarMoving(FALSE);
        StopWaitingToDock();
    }
    Default();
}

void CZUDPMiniFrameWnd::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar != VK_ESCAPE || !m_bMovingWithMouse) {
        Default();
        return;
    }
    if (!(GetDockingMode() & ZUDP_DOCK_IMMEDIATE)) {
        OnCancelMode();
        return;
    }
    HideSmartGuides();
    EndMove();
    CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pHostedBar);
    if (pBar != nullptr && DocksOnAnySide(pBar)) {
        pBar->GetRecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
        if (!pBar->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK))
            return;
    }
    if (m_hWnd != nullptr)
        Default();
}

void CZUDPMiniFrameWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == ZUDP_MINIFRAME_MOVE_TIMER) {
        if (!m_bMovingWithMouse)
            StopWaitingToDock();  // a late re-check: the move is over
        else if (CZUDPDockManager* pManager = GetDockManager())
            pManager->TrackMiniFrameMove(this);
        return;
    }
    if (nIDEvent == ZUDP_MINIFRAME_ROLLUP_TIMER) {
        UpdateRollUp();
        return;
    }
    Default();
}

void CZUDPMiniFrameWnd::OnMoving(UINT, LPRECT)
{
    Default();
    NotifyOwnerOfMove();
}

void CZUDPMiniFrameWnd::OnClose()
{
    if (AskOwnerFrame())
        HideWithBar();
}

void CZUDPMiniFrameWnd::HideWithBar()
{
    if (m_pHostedBar != nullptr && m_pHostedBar->GetSafeHwnd() != nullptr)
        m_pHostedBar->ShowWindow(SW_HIDE);
    if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
}

void CZUDPMiniFrameWnd::DockToRecentPlace()
{
    CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pHostedBar);
    if (pBar == nullptr || !DocksOnAnySide(pBar))
        return;
    SaveRecentFloatRect();
    CZUDPDockManager* pManager = GetDockManager();
    if (pBar->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK))
        g_globalUtils.ForceFrameRelayout(pManager, FALSE);
}

// ---------------------------------------------------------------------------
// A bar torn off a popup menu

BOOL CZUDPMiniFrameWnd::RunTearOffDragLoop(CZUDPPopupMenu* pPopup)
{
    const HWND hWndPopup = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
    if (IsLiveWindow(hWndPopup)) {
        pPopup->ShowWindow(SW_HIDE);
        // The parent button no longer stands under an open menu.
        if (CZUDPToolbarMenuButton* pButton = pPopup->m_pParentBtn) {
            CWnd* pButtonWnd = pButton->GetParentWnd();
            if (IsLiveWindow(pButtonWnd)) {
                CRect rect = pButton->Rect();
                rect.InflateRect(4, 4);
                pButtonWnd->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
        }
    }
    auto popupAlive = [&] {
        return IsLiveWindowOf(hWndPopup, pPopup);
    };

    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pHostedBar);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) {
        if (popupAlive())
            pPopup->ShowWindow(SW_SHOWNOACTIVATE);
        return FALSE;
    }
    const HWND hWndBar = pBar->m_hWnd;
    // The frame whose tear-off bars the bar joins, found before the loop:
    // the loop's messages may end this floating frame, which deletes
    // itself, and the bar's window with it (the program's frame closed
    // meanwhile), or that frame; nothing of an object that went is read.
    CFrameWnd* pFrame = g_activeInPlaceFrame;
    if (pFrame == nullptr)
        pFrame = GetTopLevelFrameOrInPlace(static_cast<CWnd*>(this));
    const CWndEndWatch frameWatch(pFrame);
    const CWndEndWatch barWatch(pBar);

    BOOL bAccepted = FALSE;
    BOOL bStarted = TRUE;
    MSG msg;
    // The hidden menu's place is painted before the bar follows the mouse.
    // A pending WM_QUIT passes the filter: it goes back for the loop
    // outside, and the tear-off ends as cancelled.
    while (bStarted && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            bStarted = FALSE;
            break;
        }
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() != nullptr) {
        // Another window holds the mouse: the tear-off ends as cancelled,
        // so that neither a hidden menu nor a stray bar is left behind.
        bStarted = FALSE;
    }
    if (bStarted) {
        pBar->SetCapture();
        CRect rectFrame;
        GetWindowRect(&rectFrame);
        const CPoint ptGrip(rectFrame.CenterPoint().x, rectFrame.top + 5);
        g_frameworkSeams.setCursorPos(ptGrip.x, ptGrip.y);
        const CSize sizeOffset = ptGrip - rectFrame.TopLeft();
        while (::GetCapture() == hWndBar) {
            if (!::GetMessageA(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                break;
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
                continue;
            if (msg.message == WM_MOUSEMOVE) {
                POINT pt = {0, 0};
                g_frameworkSeams.cursorPos(&pt);
                SetWindowPos(nullptr, pt.x - sizeOffset.cx, pt.y - sizeOffset.cy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                continue;
            }
            if (msg.message == WM_LBUTTONUP) {
                bAccepted = TRUE;
                break;
            }
            if (msg.message == WM_RBUTTONDOWN)
                break;
            ::DispatchMessageA(&msg);
        }
        if (::GetCapture() == hWndBar)
            ::ReleaseCapture();
    }

    if (frameWatch.ObjectGone())
        pFrame = nullptr;
    if (popupAlive()) {
        if (bAccepted) {
            // Closing the popup deletes it.
            ::SendMessageA(hWndPopup, WM_CLOSE, 0, 0);
            if (IsLiveWindow(pFrame))
                pFrame->SetFocus();
        } else {
            pPopup->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
    if (bAccepted)
        return TRUE;
    // Cancelled: the bar goes, and this frame, emptied, with it.
    if (barWatch.ObjectGone())
        return FALSE;
    if (CZUDPFrameImpl* pImpl = FrameImplOf(pFrame))
        pImpl->RemoveTearOffBar(DYNAMIC_DOWNCAST(CZUDPToolBar, pBar));
    if (::IsWindow(hWndBar))
        pBar->DestroyWindow();
    delete pBar;
    return FALSE;
}
