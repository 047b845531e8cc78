// The multi-pane floating frame: a layout tree of docking panes fills the
// client area.  Panes join by drops (beside a pane, into a pane's tabs, a
// whole other group), leave by docking elsewhere or floating alone, and the
// frame goes once its tree is empty.
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include "framework/Archive.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPMessages.h"

#include <vector>

// Keeps a floating window, its tree of panes, the base class's hosted-bar pointer and the
// floating-bar map in step while panes come and go. Joining methods put panes into
// m_barContainerManager, enter them in the map, then refresh captions and layout; leaving methods
// undo this and finish with ZUDPMSG_CHECKEMPTYMINIFRAME. That message's handler may destroy the
// window, so code after a sent check works from copied handles and tests them with IsLiveWindowOf.
// The methods that dock panes at the cursor, from another frame or to a target return FALSE when
// they docked something and TRUE when they did not.
IMPLEMENT_SERIAL(CZUDPMultiMiniFrameWnd, CZUDPMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

namespace {

// The panes of a list with their windows, so that a pane gone on the way
// (a tabbed pane that emptied) is passed over.
std::vector<std::pair<CZUDPDockingControlBar*, HWND>> PanesWithHandles(const CObList& list)
{
    // The list is walked once and copied in order, so callers may change the tree while looping
    // over the result. Entries without a window are dropped here; one that dies later is found by
    // testing the stored handle with IsLiveWindowOf before the pointer is used.
    std::vector<std::pair<CZUDPDockingControlBar*, HWND>> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, list.GetNext(pos));
        if (pPane != nullptr && pPane->GetSafeHwnd() != nullptr)
            out.emplace_back(pPane, pPane->m_hWnd);
    }
    return out;
}

} // namespace

BEGIN_MESSAGE_MAP(CZUDPMultiMiniFrameWnd, CZUDPMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(ZUDPMSG_CHECKEMPTYMINIFRAME, &CZUDPMultiMiniFrameWnd::OnCheckEmptyTree)
END_MESSAGE_MAP()

CZUDPMultiMiniFrameWnd::CZUDPMultiMiniFrameWnd() { m_bHostsToolbar = FALSE; }

int CZUDPMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base goes first and a -1 ends creation there, so the tree manager is bound to this frame
    // only after the base part of creation succeeded.
    if (CZUDPMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_barContainerManager.Create(this, nullptr, nullptr);
    return 0;
}

void CZUDPMultiMiniFrameWnd::Serialize(CArchive& ar)
{
    // The same two calls serve storing and loading, so the base data must stay ahead of the tree
    // in the archive in both directions.
    CZUDPMiniFrameWnd::Serialize(ar);
    m_barContainerManager.Serialize(ar);
}

// ---------------------------------------------------------------------------
// The panes of the tree

int CZUDPMultiMiniFrameWnd::HasHostedBar() const { return (int)m_barContainerManager.GetPanes().GetCount(); }

int CZUDPMultiMiniFrameWnd::GetVisibleBarCount() const { return m_barContainerManager.GetVisiblePaneCount(); }

// Gives the first visible pane without checking that it is the sole one. Code that needs exactly
// one, such as GetCaptionText, tests GetVisibleBarCount itself.
CWnd* CZUDPMultiMiniFrameWnd::GetSingleVisibleBar() const { return m_barContainerManager.GetFirstVisiblePane(); }

void CZUDPMultiMiniFrameWnd::CollectVisiblePanes(CObList& list) const
{
    for (POSITION pos = m_barContainerManager.GetPanes().GetHeadPosition(); pos != nullptr;) {
        auto* pPane = static_cast<CZUDPDockingControlBar*>(m_barContainerManager.GetPanes().GetNext(pos));
        // The test reads the pane's own WS_VISIBLE style, not IsWindowVisible, which would also
        // ask its parents. Panes meant to show are therefore still collected while the frame
        // itself is hidden.
        if (pPane->GetSafeHwnd() != nullptr && (pPane->GetStyle() & WS_VISIBLE))
            list.AddTail(pPane);
    }
}

void CZUDPMultiMiniFrameWnd::AddHostedBar(CWnd* pBar)
{
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar);
    // A pane enters through here just as the first one of an empty tree, where no neighbour is
    // needed to place it. With panes already in the tree the call does no more than look at the
    // roll-up timer again.
    if (pPane != nullptr && m_barContainerManager.IsEmpty()) {
        m_barContainerManager.AddPane(pPane);
        CZUDPMiniFrameWnd::AddHostedBar(pBar);
    }
    StartRollUpIfWanted();
}

void CZUDPMultiMiniFrameWnd::RemoveHostedBar(CWnd* pBar, BOOL bDestroyIfEmpty, BOOL bKeepFrame)
{
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar);
    // A window the tree does not list is passed to the base if it is the hosted bar and is
    // otherwise ignored, so removing the same pane twice does no harm to the tree.
    if (pPane == nullptr || !m_barContainerManager.IsPaneListed(pPane)) {
        if (pBar != nullptr && pBar == m_pHostedBar)
            CZUDPMiniFrameWnd::RemoveHostedBar(pBar, bDestroyIfEmpty, bKeepFrame);
        return;
    }
    // The map entry goes while the pane is still in the tree. The steps after this choose a new
    // hosted bar and decide whether the frame is to go.
    UpdateFloatingBarMap(pPane, FALSE);
    m_barContainerManager.RemovePane(pPane);
    const BOOL bEmpty = m_barContainerManager.IsEmpty();
    if (bEmpty) {
        // The base keeps a frame that a mouse drag left until the drag
        // ends; otherwise this frame checks itself below.
        if (pBar == m_pHostedBar)
            CZUDPMiniFrameWnd::RemoveHostedBar(pBar, bKeepFrame, bKeepFrame);
        m_pHostedBar = nullptr;
    } else {
        // With panes left, the hosted bar must be one of them. The base is told of the old bar
        // only if that was the hosted one, and the test below then falls back to the first listed
        // pane if the pointer still names none in the tree.
        CZUDPMiniFrameWnd::ReplaceHostedBar(m_pHostedBar == pBar ? pBar : nullptr, m_barContainerManager.GetFirstPane());
        if (m_pHostedBar == nullptr || !m_barContainerManager.IsPaneListed(
                                           DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pHostedBar)))
            m_pHostedBar = m_barContainerManager.GetFirstPane();
    }
    // The steps from here on post messages, lay out and paint, which need a window; the
    // bookkeeping above is complete without one.
    if (m_hWnd == nullptr)
        return;
    if (bEmpty && bDestroyIfEmpty) {
        // The check is posted, not sent, because it may destroy this frame while the caller is
        // still working with it. With bKeepFrame set no check is queued here.
        if (!bKeepFrame)
            PostMessage(ZUDPMSG_CHECKEMPTYMINIFRAME);
        StopRollUpIfUnwanted();
        return;
    }
    // OnBarSetChanged hides the caption of a lone visible pane, since the frame's caption stands
    // in for it. A pane that leaves while others remain hidden in the tree may be in that state
    // and needs its own caption back.
    if (pPane->m_hWnd != nullptr)
        pPane->SetCaptionVisible(TRUE);
    RepositionHostedBar();
    OnBarSetChanged();
    SendMessage(WM_NCPAINT);
    StopRollUpIfUnwanted();
}

void CZUDPMultiMiniFrameWnd::ReplaceHostedBar(CWnd* pOldBar, CWnd* pNewBar)
{
    // The tree swaps the pane in its place before the base changes its pointer, and the roll-up
    // timer is looked at last because the new pane may carry the auto-roll-up style the old one
    // lacked.
    m_barContainerManager.ReplacePane(DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pOldBar),
                                      DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pNewBar));
    CZUDPMiniFrameWnd::ReplaceHostedBar(pOldBar, pNewBar);
    StartRollUpIfWanted();
}

BOOL CZUDPMultiMiniFrameWnd::InsertBarBeside(CWnd* pBar, CWnd* pTarget, BOOL bAfter)
{
    (void)pBar;
    (void)pTarget;
    (void)bAfter;
    return TRUE;
}

void CZUDPMultiMiniFrameWnd::OnBarSetChanged()
{
    if (m_hWnd == nullptr)
        return;
    // Pane captions follow the visible count just while the frame shows: one visible pane loses
    // its caption to the frame's, two or more get theirs back. The window text below is brought up
    // to date even for a hidden frame.
    if (IsWindowVisible()) {
        if (GetVisibleBarCount() == 1) {
            if (CZUDPDockingControlBar* pOnly = m_barContainerManager.GetFirstVisiblePane())
                pOnly->SetCaptionVisible(FALSE);
        } else {
            m_barContainerManager.ShowPaneCaptions(TRUE);
        }
    }
    CString strText;
    GetCaptionText(strText);
    SetWindowText(strText);
    SendMessage(WM_NCPAINT);
}

void CZUDPMultiMiniFrameWnd::GetCaptionText(CString& strText) const
{
    strText.Empty();
    // The frame bears a pane's title just when exactly one pane is visible. With none or several
    // the text stays empty, as no single title would fit.
    if (GetVisibleBarCount() != 1)
        return;
    if (CZUDPDockingControlBar* pOnly = m_barContainerManager.GetFirstVisiblePane())
        pOnly->GetWindowText(strText);
}

void CZUDPMultiMiniFrameWnd::RepositionHostedBar()
{
    // An emptied tree may still name panes that moved on with a copy of
    // it: it lays nothing out.
    if (m_hWnd == nullptr || m_barContainerManager.IsEmpty())
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // The 20 is a starting size, which Windows enlarges as more windows are deferred. Deferring
    // moves the panes together in one screen update; if the call fails, the null handle is still
    // passed to ResizeTree and the closing call is skipped.
    HDWP hdwp = ::BeginDeferWindowPos(20);
    m_barContainerManager.ResizeTree(rectClient, hdwp);
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    // The rest lets the frame grow when the panes keep minimum sizes, because the tree may then
    // come out larger than the client area it was given.
    if (!g_keepPaneMinSize)
        return;
    CRect rectTree;
    m_barContainerManager.GetTreeRect(rectTree);
    // The frame grows by the overshoot and is not shrunk here. With a client area of 300 by 200
    // and a tree of 340 by 180, dx is 40 and dy is -20, so the window gets 40 wider and keeps its
    // height.
    const int dx = rectTree.Width() - rectClient.Width();
    const int dy = rectTree.Height() - rectClient.Height();
    if (dx > 0 || dy > 0) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        SetWindowPos(nullptr, 0, 0, rectWindow.Width() + (dx > 0 ? dx : 0), rectWindow.Height() + (dy > 0 ? dy : 0),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CZUDPMultiMiniFrameWnd::ShowHostedBarIn(CZUDPDockingControlBar* pPane, BOOL bShow)
{
    if (m_hWnd == nullptr || pPane == nullptr || pPane->GetSafeHwnd() == nullptr ||
        !m_barContainerManager.IsPaneListed(pPane))
        return;
    // The pane's window style changes first, then the tree is told, so that the visible count
    // tested below already reflects this call.
    pPane->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    m_barContainerManager.ShowPane(pPane, bShow);
    if (bShow) {
        ShowWindow(SW_SHOWNOACTIVATE);
        StartRollUpIfWanted();
    } else if (GetVisibleBarCount() == 0) {
        // Hiding the last visible pane hides the frame too, but the panes stay in the tree.
        // Showing one of them later brings the frame back through the branch above.
        ShowWindow(SW_HIDE);
        StopRollUpIfUnwanted();
    }
    OnBarSetChanged();
    RepositionHostedBar();
    // Nothing moves or resizes here. SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, so the
    // non-client area is worked out afresh for the new set of panes.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Every caller (the caption's close button, WM_CLOSE, a floating bar's
// own close) asked the owner frame already: asking it again would put the
// program's question to the user twice.
void CZUDPMultiMiniFrameWnd::HideWithBar()
{
    if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
    m_barContainerManager.HideAll();
}

void CZUDPMultiMiniFrameWnd::StartRollUpIfWanted()
{
    // One visible pane with the auto-roll-up style is enough to start the timer. This method does
    // not stop it; StopRollUpIfUnwanted does that, so code that adds or shows panes calls this one
    // and code that removes or hides them calls the other.
    CObList visible;
    CollectVisiblePanes(visible);
    for (POSITION pos = visible.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CZUDPDockingControlBar*>(visible.GetNext(pos))->GetControlBarStyle() & ZUDP_CBRS_AUTO_ROLLUP) {
            StartRollUpTimer();
            return;
        }
}

void CZUDPMultiMiniFrameWnd::StopRollUpIfUnwanted()
{
    // The timer is left running as long as a visible pane still wants it. Hidden panes do not
    // count, so hiding the last one with the style ends the rolling up.
    CObList visible;
    CollectVisiblePanes(visible);
    for (POSITION pos = visible.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CZUDPDockingControlBar*>(visible.GetNext(pos))->GetControlBarStyle() & ZUDP_CBRS_AUTO_ROLLUP)
            return;
    StopRollUpTimer();
}

void CZUDPMultiMiniFrameWnd::SaveRecentFloatRect()
{
    if (m_hWnd == nullptr)
        return;
    GetWindowRect(&m_rectRecentFloatingRect);
    // The visible panes get the frame's screen rectangle in their own records as well, so a pane
    // that leaves the frame still carries the place it last floated at. Hidden panes keep what
    // they had.
    CObList visible;
    CollectVisiblePanes(visible);
    for (POSITION pos = visible.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPDockingControlBar*>(visible.GetNext(pos))->GetRecentDockInfo().m_rectRecentFloatingRect =
            m_rectRecentFloatingRect;
}

void CZUDPMultiMiniFrameWnd::MoveToRecentFloatRect()
{
    // An empty rectangle means that no place was saved yet; the frame then stays where it is
    // instead of collapsing to zero size.
    if (m_hWnd == nullptr || m_rectRecentFloatingRect.IsRectEmpty())
        return;
    const CRect& r = m_rectRecentFloatingRect;
    SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CZUDPMultiMiniFrameWnd::BarAtPoint(CPoint pt, int nSensitivity, BOOL bVisibleOnly)
{
    if (m_hWnd == nullptr || (bVisibleOnly && !IsWindowVisible()))
        return nullptr;
    // The search reports whether the point lies on a tab area or a caption, but this method needs
    // neither, so both answers are dropped.
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    return m_barContainerManager.FindPaneAtPoint(pt, nSensitivity, TRUE, bOnTabArea, bOnCaption);
}

void CZUDPMultiMiniFrameWnd::CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL& bTabs,
                                                 CZUDPDockingControlBar*& pTarget)
{
    // The results are cleared before the test below, so a rolled-up frame or one without a window
    // answers with an empty rectangle, no tabs and no target rather than with whatever the caller
    // passed in.
    rect.SetRectEmpty();
    bTabs = FALSE;
    pTarget = nullptr;
    if (m_hWnd == nullptr || IsRolledUp())
        return;
    g_globalUtils.CalcPreviewRectInContainer(&m_barContainerManager, pDragged, pt.x, pt.y, rect, bTabs, pTarget);
}

BOOL CZUDPMultiMiniFrameWnd::SaveHostedBarState(LPCTSTR lpszProfileName, int nIndex)
{
    for (POSITION pos = m_barContainerManager.GetPanes().GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPDockingControlBar*>(m_barContainerManager.GetPanes().GetNext(pos))
            ->SaveBarState(lpszProfileName, nIndex, (UINT)-1);
    return TRUE;
}

BOOL CZUDPMultiMiniFrameWnd::LoadHostedBarState(LPCTSTR lpszProfileName, int nIndex)
{
    for (POSITION pos = m_barContainerManager.GetPanes().GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPDockingControlBar*>(m_barContainerManager.GetPanes().GetNext(pos))
            ->LoadBarState(lpszProfileName, nIndex, (UINT)-1);
    return TRUE;
}

void CZUDPMultiMiniFrameWnd::ReattachSavedBar(CZUDPDockManager* pDockManager)
{
    // A frame that loaded no panes has nothing to attach. The check is posted, so the frame is not
    // destroyed underneath the code that is still restoring it.
    if (m_barContainerManager.IsEmpty()) {
        PostMessage(ZUDPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    // The loaded tree names its panes; each comes into this frame at its
    // place in the tree.  A tabbed pane the load made takes its tabs back.
    const auto panes = PanesWithHandles(m_barContainerManager.GetPanes());
    // Tabbed panes left without tabs are gathered and removed after the loop, once the other panes
    // have been brought in.
    std::vector<std::pair<CZUDPBaseTabbedBar*, HWND>> emptyTabbed;
    for (const auto& [pPane, hWnd] : panes) {
        if (!IsLiveWindowOf(hWnd, pPane))
            continue;
        auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
        // A tabbed pane with loaded ids was made by the load itself, so it has no former place to
        // leave. It just gets its tabs, and the placement steps below are skipped for it.
        if (const CList<int, int>* pIds = pTabbed != nullptr ? m_barContainerManager.GetLoadedTabIds(pTabbed) : nullptr) {
            FillLoadedTabs(pTabbed, *pIds, pDockManager);
            if (IsLiveWindowOf(hWnd, pTabbed) && pTabbed->GetTabCount() == 0)
                emptyTabbed.emplace_back(pTabbed, hWnd);
            continue;
        }
        // A pane may still sit elsewhere when the layout is loaded. A tab or an auto-hidden pane
        // is taken out by the dock manager, one floating in another frame is removed from that
        // frame, and one in no mini frame is undocked; a pane already in this frame needs none of
        // these.
        CZUDPMiniFrameWnd* pOld = pPane->GetParentMiniFrame(TRUE);
        if (pPane->GetParentTabbedBar() != nullptr || pPane->IsAutoHideMode())
            CZUDPDockManager::TakePaneOutOfPlace(pPane, this, TRUE);
        else if (pOld != nullptr && pOld != this)
            pOld->RemoveHostedBar(pPane, TRUE, FALSE);
        else if (pOld == nullptr)
            pPane->UndockBar(TRUE);
        // The handle is tested again because the steps above ran code in other windows. The parent
        // is changed just if it is not this frame already.
        if (::IsWindow(hWnd) && ::GetParent(hWnd) != m_hWnd)
            pPane->SetParent(this);
        UpdateFloatingBarMap(pPane, TRUE);
    }
    // Tabbed panes none of whose tabs could be found go.
    for (const auto& [pTabbed, hWnd] : emptyTabbed) {
        if (!IsLiveWindowOf(hWnd, pTabbed))
            continue;
        // With bDestroyIfEmpty off, this method's removal path queues no emptiness check for the
        // frame. The test after the loop does that once, when the last of these panes is gone.
        RemoveHostedBar(pTabbed, FALSE, TRUE);
        pTabbed->DestroyWindow();
    }
    if (m_barContainerManager.IsEmpty()) {
        // Here the check is sent and may destroy the frame at once, which is why nothing follows
        // it but the return.
        SendMessage(ZUDPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    // The base's pointer is set from the tree before roll-up, layout and captions are refreshed.
    m_pHostedBar = m_barContainerManager.GetFirstPane();
    StartRollUpIfWanted();
    SetCaptionButtons(m_dwCaptionButtons);
    RepositionHostedBar();
    OnBarSetChanged();
}

void CZUDPMultiMiniFrameWnd::FillLoadedTabs(CZUDPBaseTabbedBar* pTabbed, const CList<int, int>& lstIds,
                                            CZUDPDockManager* pDockManager)
{
    if (pDockManager == nullptr)
        return;
    // The ids are copied: taking a pane out of its place may change trees.
    std::vector<int> ids;
    for (POSITION pos = lstIds.GetHeadPosition(); pos != nullptr;)
        ids.push_back(lstIds.GetNext(pos));
    // The tabbed pane is followed by its handle, since taking a pane out of its place below can
    // bring the tabbed pane itself to an end.
    const HWND hTabbed = pTabbed->GetSafeHwnd();
    // The tab strip is laid out once, after the last tab came in.
    CZUDPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    if (pTabWnd != nullptr)
        pTabWnd->BeginTabBatch();
    for (int nID : ids) {
        // A tab saved without an id names no pane: -1 is every pane's
        // without one.
        if (nID == -1 || nID == 0)
            continue;
        auto* pTab = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pDockManager->LocateBarById(UINT(nID), TRUE));
        // Passed over are ids with no live pane, the tabbed pane itself, panes that are already
        // its tabs, and other tabbed panes, so that no tabbed pane ends up nested in another by
        // this path.
        if (pTab == nullptr || pTab->GetSafeHwnd() == nullptr || pTab == pTabbed ||
            pTab->GetParentTabbedBar() == pTabbed || pTab->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)))
            continue;
        // A pane of this frame's own tree leaves it without emptying it.
        CZUDPMiniFrameWnd* pOldFrame = pTab->GetParentMiniFrame(TRUE);
        // If a tab reports no mini frame for itself, the tabbed pane that holds it is asked
        // instead. Otherwise the frame it came from would not be told to check whether it is now
        // empty.
        if (pOldFrame == nullptr && pTab->GetParentTabbedBar() != nullptr)
            pOldFrame = pTab->GetParentTabbedBar()->GetParentMiniFrame(TRUE);
        // The handle stays null for this very frame, so no emptiness check is posted to it while
        // its tree is being filled.
        const HWND hOldFrame = pOldFrame != nullptr && pOldFrame != this ? pOldFrame->GetSafeHwnd() : nullptr;
        CZUDPDockManager::TakePaneOutOfPlace(pTab, this, pOldFrame != this);
        // If the tabbed pane went away, its tab strip is not touched again; hence the return
        // without EndTabBatch.
        if (!::IsWindow(hTabbed))
            return;
        pTabbed->AddPaneAsTab(pTab, TRUE, FALSE, TRUE);
        // The frame that gave up the tab may have nothing left, so it is asked to check itself.
        // Posting lets this loop finish first.
        if (IsLiveWindow(hOldFrame))
            ::PostMessage(hOldFrame, ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
    }
    if (pTabWnd != nullptr)
        pTabWnd->EndTabBatch();
    // Restored tab settings are applied after the batch has closed and the tabs are in. A tabbed
    // pane that got none is left as it is, and ReattachSavedBar removes it.
    if (pTabbed->GetTabCount() > 0) {
        pTabbed->ApplyRestoredTabs(FALSE);
        pTabbed->RefreshPlacement();
    }
}

// ---------------------------------------------------------------------------
// Records and places

void CZUDPMultiMiniFrameWnd::StoreBarRecentPlace(CZUDPDockingControlBar* pPane)
{
    StoreBarRecentPlaceFor(pPane, nullptr);
}

void CZUDPMultiMiniFrameWnd::StoreBarRecentPlaceFor(CZUDPDockingControlBar* pPane, CZUDPDockingControlBar* pTabParent)
{
    if (pPane == nullptr)
        return;
    BOOL bFirst = FALSE;
    // A tab has no node of its own in the tree, so its place is looked up through the tabbed pane
    // that holds it. A pane that is not a tab is looked up directly.
    CZUDPDockingControlBar* pHolder = pTabParent != nullptr ? pTabParent : pPane;
    CZUDPBarContainer* pNode = m_barContainerManager.FindNodeOf(pHolder, bFirst);
    pPane->GetRecentDockInfo().StoreRecentPlace(pNode, pTabParent);
}

BOOL CZUDPMultiMiniFrameWnd::CanAttachTo(CZUDPBaseControlBar* pTarget)
{
    if (pTarget == nullptr)
        return FALSE;
    const CObList& panes = m_barContainerManager.GetPanes();
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        auto* pPane = static_cast<CZUDPDockingControlBar*>(panes.GetNext(pos));
        // Both sides must agree: the target has to accept the pane and the pane the target. One
        // such pane in the tree is enough for the frame to count as attachable.
        if (pPane->GetSafeHwnd() != nullptr && pTarget->CanAcceptBar(pPane) && pPane->CanAcceptBar(pTarget))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPMultiMiniFrameWnd::IsHostedBarResizable() { return m_barContainerManager.AllPanesResizable(); }

CWnd* CZUDPMultiMiniFrameWnd::GetHostedBar() const
{
    // The base's pointer is tried first, then the first visible pane, then the first listed one. A
    // frame whose panes are hidden thus still answers with a pane, and the result is null if the
    // tree gives none either.
    if (CWnd* pBar = CZUDPMiniFrameWnd::GetHostedBar())
        return pBar;
    if (CWnd* pBar = GetSingleVisibleBar())
        return pBar;
    return m_barContainerManager.GetFirstPane();
}

void CZUDPMultiMiniFrameWnd::ForgetInvalidHostedBar() { m_barContainerManager.RemoveInvalidPanes(); }

void CZUDPMultiMiniFrameWnd::RefreshBarFrames()
{
    const CObList& panes = m_barContainerManager.GetPanes();
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        auto* pPane = static_cast<CZUDPDockingControlBar*>(panes.GetNext(pos));
        // The flags leave size, position and order alone, so the call does no more than have the
        // pane's non-client area calculated again.
        if (pPane->GetSafeHwnd() != nullptr)
            pPane->SetWindowPosDeferred(nullptr, 0, 0, 0, 0,
                                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
                                        nullptr);
    }
}

void CZUDPMultiMiniFrameWnd::ConvertHostedPaneToDocument()
{
    CObList visible;
    CollectVisiblePanes(visible);
    // The panes are copied before the first conversion, because converting one can change the tree
    // and take others with it; each handle is tested again right before use.
    const auto panes = PanesWithHandles(visible);
    for (const auto& [pPane, hPane] : panes)
        if (IsLiveWindowOf(hPane, pPane))
            pPane->ConvertToTabbedDocument(FALSE);
    if (IsLiveWindow(m_hWnd))
        PostMessage(ZUDPMSG_CHECKEMPTYMINIFRAME);
}

BOOL CZUDPMultiMiniFrameWnd::HoldsRecentPlaceOf(const CZUDPDockingControlBar* pPane) const
{
    if (pPane == nullptr || m_hWnd == nullptr || m_barContainerManager.GetRoot() == nullptr)
        return FALSE;
    const CZUDPRecentDockInfo& info = const_cast<CZUDPDockingControlBar*>(pPane)->GetRecentDockInfo();
    // The record must name this frame's window before its nodes are looked for, which rules out
    // records that belong to other frames.
    if (info.m_hRecentMiniFrame != m_hWnd)
        return FALSE;
    // A pane may remember a split node, a tab node or both. One that is still found in this tree
    // is enough, while a node that has left the tree does not count.
    for (CZUDPBarContainer* pNode : {info.GetRecentContainer(FALSE), info.GetRecentTabContainer(FALSE)})
        if (pNode != nullptr && m_barContainerManager.GetRoot()->FindNode(pNode, 3) != nullptr)
            return TRUE;
    return FALSE;
}

BOOL CZUDPMultiMiniFrameWnd::RegisterFloatingPane(CZUDPDockingControlBar* pPane)
{
    UpdateFloatingBarMap(pPane, TRUE);
    return TRUE;
}

void CZUDPMultiMiniFrameWnd::ReturnPaneToDockedPlace(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr)
        return;
    // The pane leaves the floating map first, then takes the same route as a double-click drag,
    // with no rectangles given.
    UpdateFloatingBarMap(pPane, FALSE);
    pPane->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK);
}

BOOL CZUDPMultiMiniFrameWnd::RestorePaneAtRecentPlace(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return FALSE;
    CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
    CZUDPBarContainer* pNode = info.GetRecentContainer(FALSE);
    CZUDPBarContainer* pTabNode = info.GetRecentTabContainer(FALSE);
    CZUDPBarContainer* pRoot = m_barContainerManager.GetRoot();
    if (pRoot == nullptr)
        return FALSE;
    // A remembered node counts just while it still hangs in this tree, since the tree may have
    // been rebuilt since the record was made. Either kind of node that is not found is treated as
    // absent.
    if (pNode != nullptr && pRoot->FindNode(pNode, 3) == nullptr)
        pNode = nullptr;
    if (pTabNode != nullptr && pRoot->FindNode(pTabNode, 3) == nullptr)
        pTabNode = nullptr;
    // Nothing has been changed up to this point, so on FALSE the caller still has the pane where
    // it was and can try another place.
    if (pNode == nullptr && pTabNode == nullptr)
        return FALSE;
    pPane->SetParent(this);
    UpdateFloatingBarMap(pPane, TRUE);
    // A remembered split place is preferred to a tab place. The tab node is used just when the
    // split node is missing.
    if (pNode != nullptr) {
        CZUDPDockingControlBar* pPlaced = m_barContainerManager.AddPaneAtRecentPlace(pPane, pNode);
        // HasHostedBar gives the number of listed panes, not a flag. A count of 1 means the pane
        // just placed is alone in the tree, so it becomes the hosted bar.
        if (pPlaced != nullptr && (m_pHostedBar == nullptr || HasHostedBar() == 1))
            m_pHostedBar = pPlaced;
        // With no pane visible the frame is hidden or about to be shown anew. It is moved to its
        // saved rectangle before ShowHostedBarIn makes it appear, so it does not jump on the
        // screen.
        if (GetVisibleBarCount() == 0)
            MoveToRecentFloatRect();
        ShowHostedBarIn(pPlaced != nullptr ? pPlaced : pPane, TRUE);
    } else {
        // A node has two sides, and the record says which one the pane shared tabs on; the pane
        // now at that side is the one to join.
        CZUDPDockingControlBar* pHolder =
            info.IsRecentLeftBar(FALSE) ? pTabNode->GetFirstPane() : pTabNode->GetSecondPane();
        if (pHolder != nullptr && pHolder != pPane && pHolder->GetSafeHwnd() != nullptr) {
            // If the holder is already tabbed, the pane becomes one more tab of it. A plain holder
            // is joined through DockIntoTabs. With no usable holder the branch below gives the
            // pane the place itself.
            if (auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pHolder))
                pTabbed->AddPaneAsTab(pPane, TRUE, TRUE, TRUE);
            else
                pPane->DockIntoTabs(pHolder, ZUDP_DM_DBLCLICK, TRUE);
            pHolder->ShowBar(TRUE, FALSE, TRUE);
            RepositionHostedBar();
        } else {
            CZUDPDockingControlBar* pPlaced = m_barContainerManager.AddPaneAtRecentPlace(pPane, pTabNode);
            ShowHostedBarIn(pPlaced != nullptr ? pPlaced : pPane, TRUE);
        }
    }
    StartRollUpIfWanted();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Docking into the tree

BOOL CZUDPMultiMiniFrameWnd::DockPaneAtCursor(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return TRUE;
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    CZUDPDockingControlBar* pTarget =
        m_barContainerManager.FindPaneAtPoint(pt, g_dockSensitivity, TRUE, bOnTabArea, bOnCaption);
    DWORD dwAlignment = 0;
    // A drop on no pane, on the dragged pane itself or away from the target's edges is turned down
    // here, before the pane has been undocked, so it stays as it was.
    if (pTarget == nullptr || pTarget == pPane ||
        !g_globalUtils.HitTestDockEdges(pt.x, pt.y, pTarget, g_dockSensitivity, GetDockManager(), FALSE, dwAlignment,
                                        CBRS_ALIGN_ANY))
        return TRUE;
    pPane->UndockBar(FALSE);
    pPane->SetParent(this);
    if (!m_barContainerManager.InsertPane(pPane, pTarget, dwAlignment))
        return TRUE;
    UpdateFloatingBarMap(pPane, TRUE);
    OnBarSetChanged();
    RepositionHostedBar();
    SendMessage(WM_NCPAINT);
    StartRollUpIfWanted();
    if (pPane->CanTakeFocus())
        pPane->SetFocus();
    RepositionHostedBar();
    return FALSE;
}

BOOL CZUDPMultiMiniFrameWnd::AddPanesAsTabs(CZUDPBarContainerManager& other, CZUDPDockingControlBar* pTarget,
                                            int nDockMethod)
{
    const auto panes = PanesWithHandles(other.GetPanes());
    // The target moves along with the loop. If P, Q and R are dropped on a plain pane A, P docks
    // with A and the tabbed pane that results becomes pInto, so Q and R are added to it as further
    // tabs.
    CZUDPDockingControlBar* pInto = pTarget;
    BOOL bAny = FALSE;
    for (const auto& [pPane, hWnd] : panes) {
        if (!IsLiveWindowOf(hWnd, pPane) || pInto == nullptr || pInto->GetSafeHwnd() == nullptr)
            continue;
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pInto);
        // The target may itself be a tab; the new panes then belong beside it in the tabbed pane
        // that holds it.
        if (pTabbed == nullptr && pInto->IsTabbed())
            pTabbed = pInto->GetParentTabbedBar();
        // Visibility is read before UndockBar, which may change it, so that a hidden pane comes
        // back as a hidden tab. The result of this method is TRUE when a pane moved, the reverse
        // of the docking methods around it.
        const BOOL bVisible = (pPane->GetStyle() & WS_VISIBLE) != 0;
        pPane->UndockBar(FALSE);
        if (pTabbed != nullptr) {
            pTabbed->AddPaneAsTab(pPane, bVisible, TRUE, TRUE);
            bAny = TRUE;
            pInto = pTabbed;
            continue;
        }
        CZUDPDockingControlBar* pTabbedPane = nullptr;
        if (pPane->DockIntoTabs(pInto, nDockMethod, TRUE, &pTabbedPane) != nullptr)
            bAny = TRUE;
        if (pTabbedPane != nullptr)
            pInto = pTabbedPane;
    }
    return bAny;
}

BOOL CZUDPMultiMiniFrameWnd::DockOtherFrame(CZUDPMultiMiniFrameWnd* pOther, int nDockMethod)
{
    if (pOther == nullptr || pOther == this || m_hWnd == nullptr || pOther->GetSafeHwnd() == nullptr)
        return TRUE;
    // The other frame's first visible pane speaks for the whole group: if it may dock at no side,
    // the group is not taken.
    auto* pSingle = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pOther->GetSingleVisibleBar());
    if (pSingle == nullptr || (pSingle->GetDockableSides() & CBRS_ALIGN_ANY) == 0)
        return TRUE;
    // The pane at the cursor: a tab strip, a pane's caption or this
    // frame's own caption (standing for the one pane it shows) takes the
    // other frame's panes as tabs; near a pane's edge they go beside it.
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    CZUDPDockingControlBar* pTarget = nullptr;
    DWORD dwAlignment = 0;
    g_globalUtils.FindDockTargetInContainer(&m_barContainerManager, pt.x, pt.y, pTarget, dwAlignment, bOnTabArea,
                                            bOnCaption);
    // A point in the middle of a pane, on neither tabs nor caption and near no edge, gives no
    // place, so the drop is refused.
    if (pTarget == nullptr || (!bOnTabArea && !bOnCaption && dwAlignment == 0))
        return TRUE;
    // A floating pane takes only panes that dock at the sides it docks at
    // (a rest in the immediate mode comes here without a preview that
    // asked).
    if ((pSingle->GetDockableSides() & CBRS_ALIGN_ANY) != (pTarget->GetDockableSides() & CBRS_ALIGN_ANY))
        return TRUE;

    // The pane that may carry on the drag further down is chosen before anything moves. For a
    // tabbed pane its first visible tab is taken, and the handle kept with it shows later whether
    // it is still there.
    CZUDPDockingControlBar* pFirst = pOther->m_barContainerManager.GetFirstVisiblePane();
    if (auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pFirst)) {
        int nIndex = -1;
        if (auto* pTab = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTabbed->GetFirstVisibleTabPane(nIndex)))
            pFirst = pTab;
    }
    const HWND hFirst = pFirst != nullptr ? pFirst->m_hWnd : nullptr;
    BOOL bMoved = FALSE;
    if (bOnTabArea || bOnCaption) {
        bMoved = m_barContainerManager.AddManagerAsTabs(pTarget, &pOther->m_barContainerManager);
    } else {
        // The panes move with their split; the other frame keeps its hidden
        // panes and its tree.
        const auto moving = PanesWithHandles(pOther->m_barContainerManager.GetPanes());
        // The list of panes was copied just before, because this call moves panes out of the other
        // tree and that tree could not name them afterwards.
        bMoved = m_barContainerManager.InsertManager(pTarget, dwAlignment, &pOther->m_barContainerManager, TRUE);
        if (bMoved)
            for (const auto& [pPane, hWnd] : moving)
                if (IsLiveWindowOf(hWnd, pPane) && m_barContainerManager.IsPaneListed(pPane))
                    UpdateFloatingBarMap(pPane, TRUE);
    }
    if (!bMoved)
        return TRUE;

    const HWND hOther = pOther->m_hWnd;
    // The other frame's pointer may still name a pane that moved here. It is set to what is left
    // in its tree before that frame is sent the check.
    pOther->m_pHostedBar = pOther->m_barContainerManager.GetFirstPane();
    ::SendMessageA(hOther, ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
    // The check just sent may have destroyed the other frame. If it lives on with hidden panes or
    // remembered places, it goes back to its saved rectangle and renews its captions.
    if (IsLiveWindowOf(hOther, pOther)) {
        pOther->MoveToRecentFloatRect();
        pOther->OnBarSetChanged();
    }
    RepositionHostedBar();
    OnBarSetChanged();
    if (nDockMethod == ZUDP_DM_MOUSE && pFirst != nullptr && IsLiveWindowOf(hFirst, pFirst))
        pFirst->EnterDragMode(TRUE);
    StartRollUpIfWanted();
    return FALSE;
}

BOOL CZUDPMultiMiniFrameWnd::DockToTarget(int nKind, CZUDPDockingControlBar* pTarget, int nDockMethod)
{
    // Kind 0 docks nowhere, 2 puts the panes into the target's tabs, and other values dock beside
    // the target or, with no target, at an edge of the main frame. Tabs need a target that can be
    // resized.
    if (nKind == 0 || (nKind == 2 && (pTarget == nullptr || !pTarget->IsResizable())))
        return TRUE;
    CZUDPDockManager* pDockManager = GetDockManager();
    if (pDockManager == nullptr || m_hWnd == nullptr)
        return TRUE;
    CObList visible;
    CollectVisiblePanes(visible);
    if (visible.IsEmpty())
        return TRUE;
    const auto kept = PanesWithHandles(visible);
    // front() has an entry here: the visible list was just found not empty, and
    // CollectVisiblePanes takes panes with a window, which PanesWithHandles keeps.
    CZUDPDockingControlBar* pFirstVisible = kept.front().first;
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);

    if (pTarget != nullptr) {
        CZUDPDockingControlBar* pFirst = m_barContainerManager.GetFirstPane();
        if (pFirst == nullptr || !pTarget->CanAcceptBar(pFirst) || !pFirst->CanAcceptBar(pTarget))
            return TRUE;
        // The places are recorded while the panes are still in this tree, so that each record can
        // point at the node the pane is about to leave.
        for (const auto& entry : kept)
            entry.first->StoreRecentDockInfo();
        if (nKind == 2) {
            // Every pane goes into the target's tabs; the frame, emptied,
            // checks itself.
            const BOOL bAny = AddPanesAsTabs(m_barContainerManager, pTarget, nDockMethod);
            const HWND hWnd = m_hWnd;
            ShowWindow(SW_HIDE);
            MoveToRecentFloatRect();
            OnCancelMode();
            ::SendMessageA(hWnd, ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
            // The frame may be gone after the sent check, so just the local result is read. It is
            // turned round to match this method's meaning, FALSE for docked.
            return !bAny;
        }
        DWORD dwAlignment = 0;
        if (!g_globalUtils.HitTestDockEdges(pt.x, pt.y, pTarget, g_dockSensitivity, pDockManager, FALSE, dwAlignment,
                                            CBRS_ALIGN_ANY) ||
            !pTarget->AttachToContainer(&m_barContainerManager, dwAlignment))
            return TRUE;
    } else {
        DWORD dwAlignment = 0;
        BOOL bOuter = FALSE;
        // The edge must be one the first visible pane may dock at. If it allows left and right and
        // the point is at the top, the two masks share no bit and the drop is refused.
        if (!pDockManager->HitTestDockEdge(pt, dwAlignment, bOuter) ||
            (pFirstVisible->GetDockableSides() & dwAlignment) == 0)
            return TRUE;
        CFrameWnd* pSite = pDockManager->GetFrame();
        if (pSite == nullptr || pSite->GetSafeHwnd() == nullptr)
            return TRUE;
        for (const auto& entry : kept)
            entry.first->StoreRecentDockInfo();
        // The whole tree docks under a new default slider, keeping its
        // splits and shares: laid out first at the size the side allows.
        CZUDPSlider* pSlider = CZUDPDockingControlBar::CreateDefaultSlider(dwAlignment, pSite);
        if (pSlider == nullptr)
            return TRUE;
        pSlider->SetDockedSide(dwAlignment);
        // The tree's rectangle comes in screen coordinates. It is cut to what the side allows and
        // turned into client coordinates before the tree is laid out, so the slider adopts splits
        // that already fit.
        CRect rectTree;
        m_barContainerManager.GetTreeRect(rectTree);
        pDockManager->LimitBarSize(rectTree, dwAlignment);
        ScreenToClient(&rectTree);
        HDWP hdwp = nullptr;
        m_barContainerManager.ResizeTree(rectTree, hdwp);
        // At the outer edge the group goes before the bars that can
        // detach; at the inner edge after them, as a pane docked alone.
        BOOL bAdopted = FALSE;
        // The order differs by edge: at the outer one the slider is registered before it takes the
        // tree, at the inner one after, and there just if the adoption worked.
        if (bOuter) {
            pDockManager->RegisterBar(pSlider, FALSE, FALSE, TRUE);
            bAdopted = pSlider->AdoptTree(&m_barContainerManager, TRUE);
        } else {
            bAdopted = pSlider->AdoptTree(&m_barContainerManager, FALSE);
            if (bAdopted)
                pDockManager->RegisterBar(pSlider, TRUE);
        }
        // At the outer edge the slider is registered by now, so it is taken off the manager's list
        // before its window is destroyed; the manager would otherwise go on listing a window that
        // is gone.
        if (!bAdopted) {
            pDockManager->UnregisterBar(pSlider);
            pSlider->DestroyWindow();
            return TRUE;
        }
        // Panes that really left the tree drop out of the floating map. A pane this frame still
        // lists keeps its entry.
        for (const auto& [pPane, hPane] : kept)
            if (IsLiveWindowOf(hPane, pPane) && !m_barContainerManager.IsPaneListed(pPane))
                UpdateFloatingBarMap(pPane, FALSE);
        m_pHostedBar = m_barContainerManager.GetFirstPane();
    }

    const HWND hWnd = m_hWnd;
    ::SendMessageA(hWnd, ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
    // The frame may be gone from here on. Its members are used just inside this test, and what
    // follows works with the target pointer and the copied list of panes.
    if (IsLiveWindowOf(hWnd, this)) {
        MoveToRecentFloatRect();
        StartRollUpIfWanted();
    }
    if (pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr)
        pTarget->RecalcParentLayout();
    else if (IsLiveWindowOf(kept.front().second, pFirstVisible))
        pFirstVisible->RecalcParentLayout();
    // The copied list is needed because the panes are no longer reached through this frame's tree.
    for (const auto& [pPane, hPane] : kept)
        if (IsLiveWindowOf(hPane, pPane))
            pPane->NotifyDocked();
    return FALSE;
}

CZUDPBaseControlBar* CZUDPMultiMiniFrameWnd::DockPaneByDrag(BOOL& bDocked)
{
    bDocked = FALSE;
    if (!CanDockAtCursor())
        return nullptr;
    CZUDPDockManager* pDockManager = GetDockManager();
    CZUDPDockingControlBar* pFirst = m_barContainerManager.GetFirstVisiblePane();
    if (pDockManager == nullptr || pFirst == nullptr)
        return nullptr;
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    const int nSensitivity = (GetDockingMode() & 0x80) ? -1 : g_dockSensitivity;
    CZUDPBaseControlBar* pTargetBar = nullptr;
    const int nClass =
        pDockManager->ClassifyDragPoint(pt, nSensitivity, pFirst->GetDockableSides(), pTargetBar, pFirst, pFirst);
    // No drop place under the cursor ends the attempt with bDocked still FALSE. The outcome is
    // reported through bDocked; the returned pointer is null on every path.
    if (nClass == ZUDP_DROP_NONE)
        return nullptr;
    DockPanesByDrag(nClass, DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTargetBar), bDocked);
    return nullptr;
}

CZUDPBaseControlBar* CZUDPMultiMiniFrameWnd::DockPaneIntoPreviewedTabs(CZUDPDockingControlBar* pTarget,
                                                                       BOOL& bDocked)
{
    bDocked = FALSE;
    // Holding Ctrl keeps the frame floating even though a preview was showing, and a frame with no
    // visible pane has nothing to put into tabs.
    if (IsKeyDown(VK_CONTROL) || m_barContainerManager.GetFirstVisiblePane() == nullptr)
        return nullptr;
    DockPanesByDrag(ZUDP_DROP_TABS, pTarget, bDocked);
    return nullptr;
}

void CZUDPMultiMiniFrameWnd::DockPanesByDrag(int nClass, CZUDPDockingControlBar* pTarget, BOOL& bDocked)
{
    bDocked = FALSE;
    CObList visible;
    CollectVisiblePanes(visible);
    const auto kept = PanesWithHandles(visible);
    // Docking reparents and hides windows, which can move the keyboard focus. The window that had
    // it gets it back below if it still exists.
    const HWND hFocus = ::GetFocus();
    // The target's frame decides who does the work. A pane in another multi-pane frame has that
    // frame take the whole group, one in no such frame is docked to by DockToTarget, and one in
    // this very frame leaves bDocked FALSE.
    auto* pOther = pTarget != nullptr ? DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pTarget->GetParentMiniFrame(TRUE))
                                      : nullptr;
    if (pOther != nullptr && pOther != this)
        bDocked = !pOther->DockOtherFrame(this, ZUDP_DOCK_BY_DRAG_END);
    else if (pOther == nullptr)
        bDocked = !DockToTarget(nClass == ZUDP_DROP_TABS ? 2 : 1, pTarget, ZUDP_DOCK_BY_DRAG_END);
    if (IsLiveWindow(hFocus))
        ::SetFocus(hFocus);
    if (bDocked)
        for (const auto& [pPane, hPane] : kept)
            if (IsLiveWindowOf(hPane, pPane))
                pPane->NotifyDocked();
}

void CZUDPMultiMiniFrameWnd::DockToRecentPlace()
{
    CObList visible;
    CollectVisiblePanes(visible);
    if (visible.IsEmpty())
        return;
    const auto panes = PanesWithHandles(visible);
    CZUDPDockManager* pDockManager = GetDockManager();
    const HWND hWnd = m_hWnd;
    // The places of the visible panes are recorded before the first one moves, because each
    // departure changes the tree the later records would be read from.
    for (const auto& entry : panes)
        entry.first->StoreRecentDockInfo();
    for (const auto& [pPane, hPane] : panes) {
        if (!IsLiveWindowOf(hPane, pPane))
            continue;
        UpdateFloatingBarMap(pPane, FALSE);
        pPane->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK);
    }
    // The dock manager was fetched before the loop, since this frame may have ended when its last
    // pane left.
    g_globalUtils.ForceFrameRelayout(pDockManager, FALSE);
    if (IsLiveWindowOf(hWnd, this))
        ::SendMessageA(hWnd, ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
}

// ---------------------------------------------------------------------------
// Messages

void CZUDPMultiMiniFrameWnd::OnSizing(UINT, LPRECT)
{
    // No snapping to fixed layouts: the tree takes any size.
    Default();
}

void CZUDPMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CSize sizeMin(0, 0);
    // The smallest size the tree can take becomes the base for the frame's minimum tracking size,
    // so the user cannot drag the frame smaller than its panes allow.
    m_barContainerManager.GetMinTreeSize(sizeMin);
    CalcMinTrackSize(sizeMin, lpMMI);
    Default();
}

void CZUDPMultiMiniFrameWnd::OnLButtonDblClk(UINT, CPoint point)
{
    ClientToScreen(&point);
    // The button lookup takes screen coordinates, hence the conversion above. A double-click on a
    // caption button goes to the default handling and must not dock the panes.
    if (CaptionButtonFromPoint(point) != nullptr) {
        Default();
        return;
    }
    const HWND hWnd = m_hWnd;
    DockToRecentPlace();
    // Docking the panes back may have destroyed this frame, in which case there is no window left
    // to pass the message on to.
    if (IsLiveWindowOf(hWnd, this))
        Default();
}

void CZUDPMultiMiniFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    Default();
    CZUDPDockingControlBar* pFocus = nullptr;
    // The pane that last had the focus gets it back if it is still in this tree. If it is gone,
    // the first visible pane takes its place. When none was remembered, that pane is used just if
    // it says it can take the focus.
    if (m_hLastFocusedPane != nullptr) {
        auto* pLast = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(m_hLastFocusedPane));
        if (pLast != nullptr && ::IsWindow(m_hLastFocusedPane) && m_barContainerManager.IsPaneListed(pLast))
            pFocus = pLast;
        else
            pFocus = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetSingleVisibleBar());
    } else {
        pFocus = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetSingleVisibleBar());
        if (pFocus != nullptr && !pFocus->CanTakeFocus())
            pFocus = nullptr;
    }
    if (pFocus != nullptr && pFocus->GetSafeHwnd() != nullptr)
        pFocus->SetFocus();
    // The parent is raised in the window order without being activated, so the focus just given
    // stays where it is.
    if (CWnd* pParent = GetParent())
        pParent->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CZUDPMultiMiniFrameWnd::OnCheckEmptyTree(WPARAM, LPARAM)
{
    // While a drag still holds on to the emptied frame it must not be destroyed, so the check does
    // nothing until the flag is cleared.
    if (m_bKeptForDrag)
        return 0;
    // Empty nodes are released before counting, or leftovers of departed panes would keep the
    // frame alive. The root is fetched again afterwards, as the release may have changed it.
    if (CZUDPBarContainer* pRoot = m_barContainerManager.GetRoot())
        pRoot->ReleaseEmptyNodes();
    const int nNodes = m_barContainerManager.CountNodes();
    CZUDPBarContainer* pRoot = m_barContainerManager.GetRoot();
    // A tree that lists no pane and whose nodes no pane's record holds is
    // done with, whatever nodes a group that moved out left behind.
    const BOOL bUnreferenced = m_barContainerManager.IsEmpty() && m_barContainerManager.SumRefCounts() == 0;
    // The frame goes if no node is left, or if no pane is listed and no record refers to a node.
    // With three bare nodes and a reference sum of 0 it is destroyed; with one empty root that a
    // pane's record still holds it stays, so that RestorePaneAtRecentPlace can find the place
    // again.
    if (nNodes == 0 || bUnreferenced ||
        (nNodes == 1 && pRoot != nullptr && pRoot->IsEmpty() && pRoot->GetRefCount() == 0)) {
        OnCancelMode();
        DestroyWindow();
        return 0;
    }
    // A frame that stays for its hidden panes or remembered places is hidden, as it would
    // otherwise show as an empty window.
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        OnCancelMode();
    }
    return 0;
}
