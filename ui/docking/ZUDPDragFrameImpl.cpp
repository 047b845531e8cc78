/*
 * Previews where a dragged pane, bar or floating frame would land. AttachToWindow must find a dock
 * manager first, as tracking and ending do nothing without one. Each TrackDragFrame asks that
 * manager for the place under the cursor, then shows a tab preview or moves the outline. Outlines
 * are XOR drawn, so each must be erased with the rectangle and width it was drawn with, which the
 * members remember between steps. While the smart-docking guides are shown, their markers replace
 * the outlines. EndDragFrame erases what is left and releases the update lock held since the first
 * visible step.
 */
#include "ui/docking/ZUDPDragFrameImpl.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <cstdlib>

// The outline is as wide as the global UI data says: wider for a floating
// rectangle than for a docking one.
CZUDPDragFrameImpl::CZUDPDragFrameImpl() : m_nLastWidth(g_uiEnvironment.m_dragFrameWidth) {}

CZUDPDragFrameImpl::~CZUDPDragFrameImpl()
{
    // A drag that never ended must not leave the frame's drawing held back.
    ReleaseUpdateLock();
    if (IsLiveWindow(m_hWndLeftBehindFrame))
        ::DestroyWindow(m_hWndLeftBehindFrame);
    // The window is destroyed only if it still lives, but the object is deleted either way:
    // ShowTabPlaceholder made it with new and this class owns it.
    if (m_pPlaceholder != nullptr) {
        if (IsLiveWindow(m_pPlaceholder))
            m_pPlaceholder->DestroyWindow();
        delete m_pPlaceholder;
    }
}

namespace {

// A tabbed pane shows its strip: more than one visible tab, or one when
// it does not hide the strip for a single tab.
BOOL TabStripShows(const CZUDPBaseTabbedBar* pTabbed)
{
    // With no visible tab the answer is FALSE in both cases, and the pane gets the drawn tab
    // preview instead of a placeholder tab.
    const int n = pTabbed->GetVisibleTabCount();
    return pTabbed->IsHiddenForSingleTab() ? n > 1 : n >= 1;
}

} // namespace

// Null means that the outlines must be drawn here. The state is asked for anew at each use, so
// guides that appear or go during a drag are followed at the next step.
CZUDPSmartDockingManager* CZUDPDragFrameImpl::ShownGuides() const
{
    CZUDPSmartDockingManager* pGuides = m_pDockManager != nullptr ? m_pDockManager->GetSmartDockingManager() : nullptr;
    return pGuides != nullptr && pGuides->IsStartedAndShown() ? pGuides : nullptr;
}

// The pane is kept as a handle and looked up again, so one destroyed during the drag gives null
// and not a dangling pointer. The permanent map holds only real objects, never temporary wrappers,
// so the downcast sees the true class.
CZUDPDockingControlBar* CZUDPDragFrameImpl::TabPreviewPane() const
{
    if (m_hWndTabPreviewPane == nullptr || !::IsWindow(m_hWndTabPreviewPane))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(m_hWndTabPreviewPane));
}

// Answers after the drag whether it ended on a tab preview, and over which pane. It uses a copy of
// the handle, as RemoveTabPreview clears the current one; the answer lasts until ResetDragState.
CZUDPDockingControlBar* CZUDPDragFrameImpl::GetEndedTabPreviewPane() const
{
    if (!m_bEndedOnTabPreview || !IsLiveWindow(m_hWndEndedTabPreviewPane))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(m_hWndEndedTabPreviewPane));
}

// Lifts the lock for a moment and takes it back. m_bHoldsUpdateLock stays set throughout, so
// ReleaseUpdateLock still makes the final release. Without a held lock this does nothing.
void CZUDPDragFrameImpl::PauseUpdateLock(BOOL bPause)
{
    if (m_bHoldsUpdateLock && m_pDockManager != nullptr)
        m_pDockManager->LockLayoutUpdates(!bPause);
}

// The dock manager is looked up from the frame the window belongs to: the recorded owner for a
// floating frame, the owner of its floating frame for a bar inside one, and the dock site for a
// docked bar.
void CZUDPDragFrameImpl::AttachToWindow(CWnd* pDraggedWnd)
{
    m_pDraggedWnd = pDraggedWnd;
    m_pDockManager = nullptr;
    CWnd* pSite = nullptr;
    if (CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pDraggedWnd)) {
        pSite = CWnd::FromHandlePermanent(pFrame->GetRecordedOwner());
    } else if (CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pDraggedWnd)) {
        CZUDPMiniFrameWnd* pParentFrame = pBar->GetParentMiniFrame();
        pSite = pParentFrame != nullptr ? CWnd::FromHandlePermanent(pParentFrame->GetRecordedOwner())
                                        : pBar->GetDockSiteFrame();
    }
    m_pDockManager = g_globalUtils.DockManagerOfWindow(pSite);
}

// With bFirst set nothing is on the screen yet, so no old rectangle is passed: XOR drawing it
// would add an outline instead of removing one. An empty rectNew only erases, which is how
// EndDragFrame uses it. nOldWidth must be the width the old outline was drawn with.
void CZUDPDragFrameImpl::DrawFrameRect(const CRect& rectOld, const CRect& rectNew, BOOL bFirst, int nWidth,
                                       int nOldWidth)
{
    if (CZUDPSmartDockingManager* pGuides = ShownGuides()) {
        // The guides' placement preview stands for the outline.
        pGuides->ShowPlaceMarker(rectNew);
        return;
    }
    const RECT* pOld = bFirst || rectOld.IsRectEmpty() ? nullptr : &rectOld;
    const RECT* pNew = rectNew.IsRectEmpty() ? nullptr : &rectNew;
    if (pOld == nullptr && pNew == nullptr)
        return;
    g_commandBarsSeams.drawDragOutline(pNew, nWidth, pOld, nOldWidth);
}

// One step of the drag. A negative nCtrlHeld reads the Ctrl key itself, zero means released and a
// positive value means held. bForce skips the test for a minimum distance.
void CZUDPDragFrameImpl::TrackDragFrame(BOOL bForce, int nCtrlHeld)
{
    if (m_pDraggedWnd == nullptr || m_pDraggedWnd->GetSafeHwnd() == nullptr || m_pDockManager == nullptr)
        return;
    CPoint ptCursor;
    g_frameworkSeams.cursorPos(&ptCursor);
    // The distance is taken from m_ptLast, which a step below the threshold leaves alone, so small
    // moves add up. With a threshold of 4, moves of 3 and then 2 give dx 3, which is ignored, and
    // then 5, which starts the outline.
    const int dx = ptCursor.x - m_ptLast.x;
    const int dy = ptCursor.y - m_ptLast.y;
    // A click does not flash an outline.
    if (std::abs(dx) < g_dragThreshold.cx && std::abs(dy) < g_dragThreshold.cy && m_rectFrame.IsRectEmpty() && !bForce)
        return;
    m_bFrameActive = TRUE;
    // The lock is taken once per drag: taking it again would validate and
    // repaint every bar and floating frame on each step.
    if (!m_bHoldsUpdateLock) {
        m_pDockManager->LockLayoutUpdates(TRUE);
        m_bHoldsUpdateLock = TRUE;
    }

    // This is the rectangle now on the screen, the docking one taking precedence. It is copied
    // before the members change, as it is needed to erase that outline.
    const CRect rectOld = !m_rectDock.IsRectEmpty() ? m_rectDock : m_rectFrame;
    BOOL bFirst = FALSE;
    if (m_rectFrame.IsRectEmpty()) {
        // The first visible move: the outline takes the window's place, at
        // the size the bar has when it floats.
        m_pDraggedWnd->GetWindowRect(&m_rectFrame);
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pDraggedWnd);
        if (pBar != nullptr && pBar->GetParentMiniFrame() == nullptr) {
            const CRect& rectFloat = pBar->GetRecentDockInfo().m_rectRecentFloatingRect;
            m_rectFrame.right = m_rectFrame.left + rectFloat.Width();
            m_rectFrame.bottom = m_rectFrame.top + rectFloat.Height();
            // A bar docked from x 100 to 900 that floats 200 wide gets an outline from 100 to 300.
            // If it was grabbed at x 600, the shift is 600 - 5 - 100 = 495, so the outline starts
            // at 595, with the grab point 5 pixels inside it.
            if (!m_rectFrame.PtInRect(m_ptLast))
                m_rectFrame.OffsetRect(m_ptLast.x - 5 - m_rectFrame.left, 0);
        }
        bFirst = TRUE;
    }
    // Where the window would dock (empty: it would float), and whether it
    // would become a tab of the pane under the cursor.
    CZUDPBaseControlBar* pOldTarget = m_pCurrentTarget;
    CRect rectDock;
    BOOL bTabs = FALSE;
    CZUDPDockingControlBar* pTarget = nullptr;
    const BOOL bCtrl = nCtrlHeld < 0 ? IsKeyDown(VK_CONTROL) : nCtrlHeld != 0;
    m_pDockManager->CalcDockPreviewRect(m_pDraggedWnd, ptCursor, rectDock, bCtrl, bTabs, pTarget);
    m_pCurrentTarget = pTarget;
    // The tab preview goes when the cursor reaches another pane, or the same pane no longer as a
    // tab. The outline was erased when the preview came up, so the next one is drawn as a first
    // one.
    if (pOldTarget != nullptr && IsShowingTabPreview() && (pTarget != pOldTarget || !bTabs)) {
        RemoveTabPreview(nullptr);
        bFirst = TRUE;
    }
    CZUDPControlBar* pDraggedBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pDraggedWnd);
    // Floating frames and windows that are not control bars may become tabs; a control bar only if
    // it is a docking pane. Any other bar keeps the plain outline over a tabbed place.
    const BOOL bCanBePane = m_pDraggedWnd->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)) ||
                            !m_pDraggedWnd->IsKindOf(RUNTIME_CLASS(CZUDPControlBar)) ||
                            (pDraggedBar != nullptr && pDraggedBar->IsDockingPane());
    if (pTarget != nullptr && bCanBePane && bTabs) {
        auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pTarget);
        if (pTabbed != nullptr && TabStripShows(pTabbed)) {
            ShowTabPlaceholder(pTabbed, bFirst);
            return;
        }
        // A preview already up is left alone: drawing the XOR outlines a second time would remove
        // them.
        if (!IsShowingTabPreview()) {
            if (!bFirst)
                EndDragFrame(FALSE);
            DrawTabbedPreview(pTarget, FALSE);
            // No tab is added here, so the 1 only marks a preview as present, where -1 means none.
            m_nTabPreviewIndex = 1;
            m_hWndTabPreviewPane = pTarget->GetSafeHwnd();
        }
        // Neither m_ptLast nor the outline has moved on, so once the cursor leaves the tabs, dx
        // and dy cover the whole way since the last outline step.
        return;
    }

    m_rectFrame.OffsetRect(dx, dy);
    m_ptLast = ptCursor;
    m_rectDock = rectDock;
    const int nWidth = m_rectDock.IsRectEmpty() ? g_uiEnvironment.m_dragFrameWidth : g_uiEnvironment.m_narrowDragFrameWidth;
    if (m_rectDock.IsRectEmpty() && !m_rectFrame.PtInRect(ptCursor)) {
        // The outline stays under the cursor: centred on it, its top just
        // above it.
        m_rectFrame.OffsetRect(ptCursor.x - (m_rectFrame.left + m_rectFrame.Width() / 2),
                               ptCursor.y - 5 - m_rectFrame.top);
    }
    const CRect rectNew = !m_rectDock.IsRectEmpty() ? m_rectDock : m_rectFrame;
    // A floating place gets no marker from the guides, though DrawFrameRect would hand them the
    // rectangle as if it were a docking place.
    if (ShownGuides() != nullptr && m_rectDock.IsRectEmpty())
        return;
    DrawFrameRect(rectOld, rectNew, bFirst, nWidth, m_nLastWidth);
    m_nLastWidth = nWidth;
}

// FALSE takes the outline away in mid-drag, keeping the rectangles and the target for the steps
// that follow; TRUE clears those and the tab preview as well.
void CZUDPDragFrameImpl::EndDragFrame(BOOL bClearAll)
{
    if (m_pDockManager == nullptr)
        return;
    CZUDPSmartDockingManager* pGuides = ShownGuides();
    if (pGuides != nullptr)
        pGuides->HidePlaceMarker();
    const CRect rectShown = !m_rectDock.IsRectEmpty() ? m_rectDock : m_rectFrame;
    if (!IsShowingTabPreview()) {
        // m_bFrameActive is cleared below, so a second call does not XOR an outline that is
        // already gone back onto the screen.
        if (m_bFrameActive && pGuides == nullptr)
            DrawFrameRect(rectShown, CRect(), FALSE, m_nLastWidth, m_nLastWidth);
    } else {
        // Recorded before RemoveTabPreview clears the handle, so that GetEndedTabPreviewPane can
        // still name the pane.
        m_bEndedOnTabPreview = TRUE;
        m_hWndEndedTabPreviewPane = m_hWndTabPreviewPane;
    }
    if (bClearAll) {
        RemoveTabPreview(nullptr);
        m_rectFrame.SetRectEmpty();
        m_rectDock.SetRectEmpty();
        m_pCurrentTarget = nullptr;
    }
    m_bFrameActive = FALSE;
    ReleaseUpdateLock();
}

// Draws or erases a pane-shaped outline with a tab on it. The rectangles are worked out from the
// pane's present place both times, so erasing matches only while the pane, the text height and the
// tab side are as they were when drawing.
void CZUDPDragFrameImpl::DrawTabbedPreview(CZUDPDockingControlBar* pPane, BOOL bErase)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    pPane->GetWindowRect(&rect);
    const int nTabHeight = g_uiEnvironment.m_textHeight;
    CRect rectTab;
    int nSeam = 0;
    if (g_tabbedBarTabsOnTop) {
        rectTab.SetRect(0, rect.top, 0, rect.top + nTabHeight);
        rect.top += nTabHeight;
        nSeam = rectTab.bottom;
    } else {
        rectTab.SetRect(0, rect.bottom - nTabHeight, 0, rect.bottom);
        rect.bottom -= nTabHeight;
        nSeam = rectTab.top;
    }
    rectTab.left = rect.left + 10;
    rectTab.right = rectTab.left + 40;
    // In a pane from x 100 to 400 the tab spans 110 to 150. In one ending at 140 it would stick
    // out, so its right edge becomes 140 - 7 = 133.
    if (rectTab.right >= rect.right)
        rectTab.right = rect.right - 3 - 4;
    // A flat box across the line where tab and body meet. With that line at y 280 and a tab from
    // 110 to 150, it spans 113 to 147 and 277 to 283.
    const CRect rectSeam(rectTab.left + 3, nSeam - 3, rectTab.right - 3, nSeam + 3);
    const int nWidth = g_uiEnvironment.m_narrowDragFrameWidth;
    if (CZUDPSmartDockingManager* pGuides = ShownGuides()) {
        if (bErase)
            pGuides->HidePlaceMarker();
        else
            pGuides->ShowTabbedPlaceMarker(rect, 10, rectTab.Width(), nTabHeight);
        return;
    }
    // XOR outlines: drawing a rectangle again takes it away.
    const CRect* const parts[3] = {&rectTab, &rect, &rectSeam};
    for (const CRect* pRect : parts) {
        if (bErase)
            g_commandBarsSeams.drawDragOutline(nullptr, nWidth, pRect, nWidth);
        else
            g_commandBarsSeams.drawDragOutline(pRect, nWidth, nullptr, nWidth);
    }
    // RemoveTabPreview reads this to tell drawn outlines from a placeholder tab.
    m_bTabOutlineDrawn = !bErase;
}

// Adds a real tab, holding an empty placeholder pane and the dragged window's caption, to the
// target's strip. bNoErase says that no outline is on the screen; otherwise it is erased first.
void CZUDPDragFrameImpl::ShowTabPlaceholder(CZUDPBaseTabbedBar* pTabbed, BOOL bNoErase)
{
    if (IsShowingTabPreview() || pTabbed == nullptr || pTabbed->GetTabWnd() == nullptr || m_pDraggedWnd == nullptr)
        return;
    // This must come before the preview members are set, or EndDragFrame would record the drag as
    // ended on a tab preview and leave the outline undrawn over.
    if (!bNoErase)
        EndDragFrame(FALSE);
    CString strCaption;
    CWnd* pNamed = m_pDraggedWnd;
    // A floating frame with several panes lends the tab the caption of its single visible bar; if
    // it has none, the caption stays empty.
    if (auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, m_pDraggedWnd))
        pNamed = pGroup->GetSingleVisibleBar();
    if (pNamed != nullptr && pNamed->GetSafeHwnd() != nullptr)
        pNamed->GetWindowText(strCaption);
    if (m_pPlaceholder == nullptr)
        m_pPlaceholder = new CZUDPDummyDockingControlBar;
    // The placeholder is made once and used again by later previews. If its window cannot be made,
    // no preview is recorded and the next step tries again.
    if (m_pPlaceholder->GetSafeHwnd() == nullptr &&
        !m_pPlaceholder->CreateBarEx(0, "", GetTopLevelFrameOrInPlace(m_pDraggedWnd), CRect(0, 0, 0, 0), FALSE,
                                     0xFFFFFFFE, WS_CHILD, 0x20, 0x0F))
        return;
    CZUDPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    pTabWnd->AppendTab(m_pPlaceholder, strCaption, -1, TRUE);
    // RemoveTabPreview shows the window again when the guides are up.
    if (ShownGuides() != nullptr)
        m_pDraggedWnd->ShowWindow(SW_HIDE);
    // The index is looked up by window instead of being taken as the last one. If the tab is not
    // found, the handle stays null too, so no pane counts as previewed.
    m_nTabPreviewIndex = pTabWnd->FindTabByWindow(m_pPlaceholder->GetSafeHwnd());
    m_hWndTabPreviewPane = m_nTabPreviewIndex != -1 ? pTabbed->GetSafeHwnd() : nullptr;
}

// Makes the same choice between placeholder tab and drawn outline as TrackDragFrame, but for a
// pane the caller names and without the cursor. It erases no outline, so none may be on the
// screen.
void CZUDPDragFrameImpl::PreviewTabbedDock(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr)
        return;
    auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
    if (pTabbed != nullptr && TabStripShows(pTabbed)) {
        m_pCurrentTarget = pTabbed;
        ShowTabPlaceholder(pTabbed, TRUE);
        return;
    }
    if (!IsShowingTabPreview()) {
        DrawTabbedPreview(pPane, FALSE);
        m_pCurrentTarget = pPane;
        m_hWndTabPreviewPane = pPane->GetSafeHwnd();
        m_nTabPreviewIndex = 1;
    }
}

// Null stands for the pane previewed now. The index and handle are reset even if that pane has
// gone or no preview is up, so repeated calls do no harm.
void CZUDPDragFrameImpl::RemoveTabPreview(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr)
        pPane = TabPreviewPane();
    if (pPane != nullptr && IsShowingTabPreview()) {
        CZUDPSmartDockingManager* pGuides = ShownGuides();
        auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
        if (pTabbed != nullptr && !m_bTabOutlineDrawn && IsLiveWindow(m_pPlaceholder)) {
            m_pPlaceholder->ShowWindow(SW_HIDE);
            // Without guides the update lock is lifted around the removal, so that the strip does
            // not change while its drawing is held back.
            if (pGuides == nullptr)
                PauseUpdateLock(TRUE);
            // Only the placeholder's own tab goes: the strip may have
            // changed meanwhile.
            CZUDPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
            if (pTabWnd != nullptr && pTabWnd->GetTabWindow(m_nTabPreviewIndex) == m_pPlaceholder)
                pTabWnd->RemoveTabAt(m_nTabPreviewIndex, TRUE);
            if (pGuides == nullptr)
                PauseUpdateLock(FALSE);
        } else {
            DrawTabbedPreview(pPane, TRUE);
        }
        // Undoes the hiding done in ShowTabPlaceholder.
        if (pGuides != nullptr && m_pDraggedWnd != nullptr && m_pDraggedWnd->GetSafeHwnd() != nullptr)
            m_pDraggedWnd->ShowWindow(SW_SHOW);
    }
    m_nTabPreviewIndex = -1;
    m_hWndTabPreviewPane = nullptr;
}

// Forgets the last drag without drawing anything or touching the lock, so EndDragFrame must have
// erased the outline before: its rectangle is lost here.
void CZUDPDragFrameImpl::ResetDragState()
{
    m_ptLast = CPoint(-1, -1);
    m_rectFrame.SetRectEmpty();
    m_rectDock.SetRectEmpty();
    m_bEndedOnTabPreview = FALSE;
    m_hWndEndedTabPreviewPane = nullptr;
    m_bFrameActive = FALSE;
    m_nTabPreviewIndex = -1;
    m_hWndTabPreviewPane = nullptr;
}

void CZUDPDragFrameImpl::ReleaseUpdateLock()
{
    if (!m_bHoldsUpdateLock)
        return;
    // Cleared before the call, so a release reached again from within it finds nothing to do and
    // the manager is unlocked once per lock.
    m_bHoldsUpdateLock = FALSE;
    if (m_pDockManager != nullptr)
        m_pDockManager->LockLayoutUpdates(FALSE);
}
