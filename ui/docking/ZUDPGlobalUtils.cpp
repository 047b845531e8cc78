/*
 * Answers the geometric and ownership questions that come up while panes are dragged, floated and
 * docked. For a drag over a layout tree, CalcPreviewRectInContainer asks FindDockTargetInContainer
 * for the pane under the point, which in turn uses HitTestDockEdges to find the nearby edge; that
 * one calls DockManagerOfWindow to see whether docking guides are on screen. The remaining helpers
 * work on windows directly: fetching an icon, keeping a rectangle reachable, forcing a layout or
 * changing parents. Little state is shared: m_bMovingFloatingFrame selects the monitor,
 * m_bDialogDockSite records that a dialog was met, and g_keepPaneMinSize lets a relayout run
 * unforced.
 */
#include "ui/docking/ZUDPGlobalUtils.h"

#include "framework/win/Dialog.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PropertySheet.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <commctrl.h>

#include <algorithm>

BOOL g_keepPaneMinSize = FALSE;

// Tries the sources in order and stops at the first icon found. bNewIcon is cleared at the start,
// so it is valid on each return; a caller must not destroy the icon while it is FALSE, because the
// window or its class still owns it.
HICON CZUDPGlobalUtils::GetSmallWindowIcon(CWnd* pWnd, BOOL& bNewIcon)
{
    bNewIcon = FALSE;
    HWND hWnd = AfxSafeHwnd(pWnd);
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return nullptr;
    HICON hIcon = (HICON)::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0);
    if (hIcon != nullptr)
        return hIcon;
    HICON hBig = (HICON)::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0);
    if (hBig != nullptr) {
        // A one-image list does the scaling: adding the big icon with index -1 appends it at 16 x
        // 16, and in an empty list that has to give index 0. ImageList_GetIcon then makes a
        // separate icon, which outlives the list.
        HIMAGELIST hList = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
        if (hList != nullptr) {
            if (::ImageList_ReplaceIcon(hList, -1, hBig) == 0)
                hIcon = ::ImageList_GetIcon(hList, 0, ILD_NORMAL);
            ::ImageList_Destroy(hList);
        }
        if (hIcon != nullptr) {
            bNewIcon = TRUE;
            return hIcon;
        }
    }
    hIcon = (HICON)::GetClassLongPtrA(hWnd, GCLP_HICONSM);
    return hIcon != nullptr ? hIcon : (HICON)::GetClassLongPtrA(hWnd, GCLP_HICON);
}

// Goes from the most direct answer to the least: the window itself, then a floating frame's stored
// manager, then its owner by recursion, then the enclosing frame.
CZUDPDockManager* CZUDPGlobalUtils::DockManagerOfWindow(CWnd* pWnd)
{
    if (pWnd == nullptr)
        return nullptr;
    if (CZUDPDockManager* pManager = DockManagerOfFrame(pWnd))
        return pManager;
    if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet))) {
        // The flag is only ever set here, not cleared, so it also stays up for later calls on
        // other windows.
        m_bDialogDockSite = TRUE;
        return nullptr;
    }
    if (CZUDPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pWnd)) {
        if (pMiniFrame->m_pDockManager != nullptr)
            return pMiniFrame->m_pDockManager;
        CWnd* pOwner = CWnd::FromHandlePermanent(pMiniFrame->GetRecordedOwner());
        // A frame recorded as its own owner would recurse without end. A null owner is fine, as
        // the call then returns null.
        return pOwner != pWnd ? DockManagerOfWindow(pOwner) : nullptr;
    }
    // A bar or other child: the frame that encloses it.
    return DockManagerOfFrame(GetEnclosingFrame(pWnd));
}

// Shifts the rectangle only when it is almost or wholly outside the work area; one that merely
// overlaps an edge stays put. Null margins count as zero, and the rectangle is unchanged when no
// work area can be obtained.
void CZUDPGlobalUtils::FitRectToWorkArea(CRect& rect, const CRect* pMargins)
{
    const CRect margins = pMargins != nullptr ? *pMargins : CRect();
    // The top-left corner stays the reference point unless a floating frame is moving, when the
    // cursor position replaces it.
    CPoint ptRef = rect.TopLeft();
    if (m_bMovingFloatingFrame)
        g_frameworkSeams.cursorPos(&ptRef);
    RECT rcWork = {};
    if (!g_foundationSeams.monitorWorkArea(ptRef, &rcWork) && !g_foundationSeams.primaryWorkArea(&rcWork))
        return;
    const CRect work(rcWork);
    // With a work area starting at x = 0 and a left margin of 20, a rectangle from -300 to -50
    // moves right by 70 to -230..20, so 20 pixels remain in reach. The other three tests mirror
    // this.
    if (rect.right <= work.left + margins.left)
        rect.OffsetRect(work.left + margins.left - rect.right, 0);
    if (rect.left >= work.right - margins.right)
        rect.OffsetRect(work.right - margins.right - rect.left, 0);
    if (rect.top >= work.bottom - margins.bottom)
        rect.OffsetRect(0, work.bottom - margins.bottom - rect.top);
    if (rect.bottom < work.top + margins.top)
        rect.OffsetRect(0, work.top + margins.top - rect.bottom);
}

// Returns TRUE with the side in dwAlignment, or FALSE with dwAlignment untouched, so callers may
// preset it. The guides are consulted first and the bands around the rectangle only when no guides
// are shown.
BOOL CZUDPGlobalUtils::HitTestDockEdges(int x, int y, CWnd* pBar, int nSensitivity, CZUDPDockManager* pDockManager,
                                         BOOL bOuter, DWORD& dwAlignment, DWORD dwAllowedSides, LPCRECT lpRect)
{
    // The search starts at the bar's parent, not at the bar. The manager serves only to reach the
    // guides; without one the bands still work.
    if (pDockManager == nullptr && pBar != nullptr)
        pDockManager = DockManagerOfWindow(CWnd::FromHandle(::GetParent(pBar->GetSafeHwnd())));

    // The guides, when shown, decide whatever the sides allowed.
    CZUDPSmartDockingManager* pGuides = pDockManager != nullptr ? pDockManager->GetSmartDockingManager() : nullptr;
    if (pGuides != nullptr && pGuides->IsStartedAndShown()) {
        static const DWORD markerSides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
        // Markers 0 to 3 are the outer ones and 4 to 7 the inner ones, both in the order of
        // markerSides. An inner test with marker 6 gives index 2, the top; with marker 1 it gives
        // -3 and fails without trying the bands.
        const int nFirst = bOuter ? 0 : 4;
        const int nIndex = pGuides->m_nMarker - nFirst;
        if (nIndex < 0 || nIndex > 3)
            return FALSE;
        dwAlignment = markerSides[nIndex];
        return TRUE;
    }

    CRect rect;
    // A bar's own window takes precedence; lpRect counts only when there is no bar window.
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
        pBar->GetWindowRect(&rect);
    else if (lpRect != nullptr)
        rect = *lpRect;
    else
        return FALSE;
    int c = 0;
    int t = 0;
    if (CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar)) {
        // A pane's inner bands reach past its caption at the top and past
        // its lower tab strip at the bottom.
        c = pPane->GetCaptionHeight();
        CRect rectTop, rectBottom;
        pPane->GetTabStripRects(rectTop, rectBottom);
        t = std::max(rectBottom.Height(), 0);
    }
    const int s = nSensitivity;
    // Outer bands lie wholly outside the rectangle. For (100,100)-(300,200) and a sensitivity of
    // 10, the top band is (90,90)-(310,100), and y = 100 no longer hits it since PtInRect leaves
    // out the bottom edge.
    const CRect outer[4] = {CRect(rect.left - s, rect.top - s, rect.right + s, rect.top),
                            CRect(rect.left - s, rect.top - s, rect.left, rect.bottom + s),
                            CRect(rect.left - s, rect.bottom, rect.right + s, rect.bottom + s),
                            CRect(rect.right, rect.top - s, rect.right + s, rect.bottom + s)};
    // Inner bands straddle the edge. With the same numbers and a caption of 20, the top band runs
    // from y = 90 to 130, so the whole caption counts as top.
    const CRect inner[4] = {CRect(rect.left - s, rect.top - s, rect.right + s, rect.top + c + s),
                            CRect(rect.left - s, rect.top - s, rect.left + s, rect.bottom + s),
                            CRect(rect.left - s, rect.bottom - t - s, rect.right + s, rect.bottom + s),
                            CRect(rect.right - s, rect.top - s, rect.right + s, rect.bottom + s)};
    static const DWORD sides[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT};
    const CRect* pZones = bOuter ? outer : inner;
    // Bands overlap at the corners and the first allowed one wins: (95,95) gives top, or left when
    // top is not allowed.
    for (int i = 0; i < 4; ++i) {
        if ((dwAllowedSides & sides[i]) != 0 && pZones[i].PtInRect(CPoint(x, y))) {
            dwAlignment = sides[i];
            return TRUE;
        }
    }
    return FALSE;
}

void CZUDPGlobalUtils::RotateMargins(CRect& r, int nAngle)
{
    // The copy is needed because each side is read after others have been overwritten. Margins
    // (1,2,3,4) become (4,1,2,3) at 90 and (2,3,4,1) at -90, so the two undo each other; an angle
    // not listed changes nothing.
    const CRect m = r;
    switch (nAngle) {
    case 90:
        r.SetRect(m.bottom, m.left, m.top, m.right);
        break;
    case 180:
        r.top = m.bottom;
        r.bottom = m.top;
        break;
    case -90:
        r.SetRect(m.top, m.right, m.bottom, m.left);
        break;
    default:
        break;
    }
}

// Does nothing without a manager or a frame window, or when neither bForce nor g_keepPaneMinSize
// asks for it.
void CZUDPGlobalUtils::ForceFrameRelayout(CZUDPDockManager* pDockManager, BOOL bForce, BOOL bEvenIfHidden)
{
    if (pDockManager == nullptr || (!g_keepPaneMinSize && !bForce))
        return;
    CFrameWnd* pFrame = pDockManager->GetFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    const BOOL bVisible = (pFrame->GetStyle() & WS_VISIBLE) != 0;
    if (!bVisible && !bEvenIfHidden)
        return;
    {
        // A hidden frame is laid out with its redraw left alone, and stays
        // hidden.
        ScopedRedrawOff redrawOff(pFrame);
        CRect rect;
        pFrame->GetWindowRect(&rect);
        const UINT nFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        // Setting the present size again would send no size message, so the frame goes one pixel
        // up and back. SWP_NOMOVE makes the zero position irrelevant.
        pFrame->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, nFlags);
        pFrame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), nFlags);
    }
    if (!bVisible)
        return;
    // Placed after the block because redraw has to be on again before the frame can paint.
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// A floating frame is replaced by its hosted bar first; anything that is then not a bar gives
// FALSE.
BOOL CZUDPGlobalUtils::CanShareFloatingFrame(CWnd* pBarOrFrame)
{
    if (CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pBarOrFrame))
        pBarOrFrame = pFrame->GetHostedBar();
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pBarOrFrame);
    if (pBar == nullptr)
        return FALSE;
    // A tabbed bar already inside a multi-pane floating frame qualifies whatever its own style
    // says.
    if (pBar->IsTabbed()) {
        CZUDPMiniFrameWnd* pFrame = pBar->GetParentMiniFrame(TRUE);
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd)))
            return TRUE;
    }
    return (pBar->GetBarStyle() & CBRS_FLOAT_MULTI) != 0;
}

// Entries that are not windows, or have no handle, are skipped, and an unusable new parent leaves
// the whole list as it was.
void CZUDPGlobalUtils::ReparentBars(const CObList& lstBars, CWnd* pNewParent, BOOL bVisibleOnly)
{
    if (pNewParent == nullptr || pNewParent->GetSafeHwnd() == nullptr)
        return;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, lstBars.GetNext(pos));
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            continue;
        if (bVisibleOnly && !(pWnd->GetStyle() & WS_VISIBLE))
            continue;
        if (pWnd->IsKindOf(RUNTIME_CLASS(CZUDPSlider))) {
            pWnd->SetParent(pNewParent);
            continue;
        }
        // Hidden during the move so that the bar does not flash at its old offset inside the new
        // parent.
        pWnd->ShowWindow(SW_HIDE);
        pWnd->SetParent(pNewParent);
        CRect rect;
        pWnd->GetWindowRect(&rect);
        pNewParent->ScreenToClient(&rect);
        // Puts the bar's bottom-right corner at the parent's client origin: a 200 x 100 bar goes
        // to (-200,-100). Its size is kept.
        pWnd->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Bars that were hidden before end up shown too, unless bVisibleOnly has skipped them.
        pWnd->ShowWindow(SW_SHOW);
    }
}

// ---------------------------------------------------------------------------
// Where a dragged window lands in a layout tree

namespace {

DWORD DockableSidesOf(const CZUDPBaseControlBar* pBar)
{
    // Masked to the alignment bits, so two bars can be compared by their sides alone; null allows
    // no side.
    return pBar != nullptr ? pBar->GetDockableSides() & CBRS_ALIGN_ANY : 0;
}

} // namespace

BOOL CZUDPGlobalUtils::IsPaneResizable(CWnd* pBarOrFrame)
{
    // A floating frame answers for what it holds (a group for its whole tree).
    if (auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pBarOrFrame))
        return pFrame->IsHostedBarResizable();
    if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pBarOrFrame))
        return pBar->IsDockingPane();
    return FALSE;
}

// Looks at the group frame's caption first, then at the pane under the point. The result is in
// pTarget, not in the return value, and dwAlignment is written only for a hit near an edge of a
// pane's body.
BOOL CZUDPGlobalUtils::FindDockTargetInContainer(CZUDPBarContainerManager* pManager, int x, int y,
                                                 CZUDPDockingControlBar*& pTarget, DWORD& dwAlignment,
                                                 BOOL& bOnTabArea, BOOL& bOnCaption)
{
    pTarget = nullptr;
    bOnTabArea = bOnCaption = FALSE;
    if (pManager == nullptr)
        return TRUE;
    // The caption of a group frame showing one pane stands for that pane.
    if (pManager->FindPaneByFrameCaption(CPoint(x, y), pTarget)) {
        bOnCaption = TRUE;
        return TRUE;
    }
    pTarget = pManager->FindPaneAtPoint(CPoint(x, y), g_dockSensitivity, TRUE, bOnTabArea, bOnCaption);
    if (pTarget == nullptr || bOnTabArea || bOnCaption)
        return TRUE;
    // Over the pane's body: only near one of its edges.
    if (!HitTestDockEdges(x, y, pTarget, g_dockSensitivity, nullptr, FALSE, dwAlignment, CBRS_ALIGN_ANY))
        pTarget = nullptr;
    return TRUE;
}

// The outputs are emptied first and rect and pTarget are filled only at the very end, so each
// early return means no preview.
void CZUDPGlobalUtils::CalcPreviewRectInContainer(CZUDPBarContainerManager* pManager, CWnd* pDragged, int x, int y,
                                                  CRect& rect, BOOL& bTabs, CZUDPDockingControlBar*& pTarget)
{
    rect.SetRectEmpty();
    bTabs = FALSE;
    pTarget = nullptr;
    if (pManager == nullptr || pDragged == nullptr || pDragged->GetSafeHwnd() == nullptr || IsKeyDown(VK_CONTROL))
        return;
    // A starting value, since FindDockTargetInContainer leaves the alignment alone over a caption
    // or tab strip.
    DWORD dwAlignment = CBRS_ALIGN_LEFT;
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    CZUDPDockingControlBar* pUnder = nullptr;
    FindDockTargetInContainer(pManager, x, y, pUnder, dwAlignment, bOnTabArea, bOnCaption);
    if (pUnder == nullptr)
        return;

    CZUDPMiniFrameWnd* pDraggedFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pDragged);
    // A dragged frame is judged by the one bar it shows; if it yields none, there is no preview.
    CWnd* pDraggedBarWnd = pDraggedFrame != nullptr ? pDraggedFrame->GetSingleVisibleBar() : pDragged;
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pDraggedBarWnd);
    if (pBar == nullptr)
        return;
    const DWORD dwSides = DockableSidesOf(pBar);
    CZUDPMiniFrameWnd* pTargetFrame = pUnder->GetParentMiniFrame(TRUE);
    // A floating target must allow exactly the same sides as the dragged bar. A docked one only
    // has to sit at a side the bar allows: a pane docked left accepts a bar allowing left and
    // right, but not one allowing only top.
    if (pTargetFrame != nullptr ? dwSides != DockableSidesOf(pUnder) : (pUnder->GetDockedSide() & dwSides) == 0)
        return;
    if (bOnTabArea || bOnCaption) {
        // Tabs need two resizable panes with equal dockable sides; otherwise a caption or tab
        // strip gives no preview.
        bTabs = pUnder->IsResizable() && IsPaneResizable(pDragged) && dwSides == DockableSidesOf(pUnder);
        if (!bTabs)
            return;
    }
    auto* pDraggedBase = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pDragged);
    // All of these must hold: a floating target needs a bar that can share a frame, the target
    // must accept a dragged bar, nothing lands on itself or its own frame, and the bar must allow
    // the chosen side.
    const BOOL bPlaces = (pTargetFrame == nullptr || CanShareFloatingFrame(pBar)) &&
                         (pDraggedBase == nullptr || pUnder->CanAcceptBar(pDraggedBase)) && pDragged != pUnder &&
                         pDragged != pTargetFrame && (dwAlignment & dwSides) != 0;
    if (!bPlaces) {
        bTabs = FALSE;
        return;
    }
    CRect rectTarget, rectNew, rectSlider;
    pUnder->GetWindowRect(&rectTarget);
    // rectNew goes in as the dragged window's rectangle and comes back as the part it would take;
    // the bar's minimum size is passed along for that split.
    pDragged->GetWindowRect(&rectNew);
    DWORD dwSliderStyle = 0;
    CSize sizeMin(0, 0);
    pBar->GetMinSize(sizeMin);
    CZUDPBarContainerManager::CalcPreviewRect(rectTarget, rectNew, rectSlider, dwSliderStyle, dwAlignment, sizeMin.cx,
                                              sizeMin.cy);
    rect = rectNew;
    pTarget = pUnder;
}
