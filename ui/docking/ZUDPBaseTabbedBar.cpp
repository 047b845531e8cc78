/*
 * Runs a docking pane whose content is a set of other panes shown as tabs, and keeps it in step
 * with its tab window as tabs are added, closed, floated, docked, pinned away or turned into
 * documents. The facts about tabs live in the child tab window behind m_pTabWnd, read by index; a
 * null pointer there counts as having no tabs. A leaving pane is first taken out of the tab window
 * and then placed on its own, and losing the last tab can destroy this pane, so code must recheck
 * it after such calls. The derived class builds the tab window during WM_CREATE and lists its own
 * handle, so that a change of visual manager can restyle the live panes.
 */
#include "ui/docking/ZUDPBaseTabbedBar.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPDockingCBWrapper.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPRecentDockInfo.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CZUDPBaseTabbedBar, CZUDPDockingControlBar)
IMPLEMENT_SERIAL(CZUDPTabbedControlBar, CZUDPBaseTabbedBar, VERSIONABLE_SCHEMA | 2)

CList<HWND, HWND> g_tabbedBarList;
// The class instantiated for the tab window in WM_CREATE. It has to derive from CZUDPTabWnd and
// support dynamic creation, or the pane's creation fails; null falls back to CZUDPTabWnd.
CRuntimeClass* CZUDPTabbedControlBar::m_pTabWndRTC = RUNTIME_CLASS(CZUDPTabWnd);
// Read when a tab window is created and again by ApplyVisualManagerToAll, which carries a changed
// value over to panes that already exist. The two auto colour members below work the same way.
int CZUDPTabbedControlBar::m_nTabStyleCode = 0;
BOOL CZUDPTabbedControlBar::m_bTabsAutoColor = FALSE;
CArray<COLORREF, COLORREF> CZUDPTabbedControlBar::m_arTabsAutoColors;

namespace {

// The id of the tab window inside a tabbed pane.
const UINT kTabbedBarTabWndId = 101;

} // namespace

// ---------------------------------------------------------------------------
// The base

CZUDPBaseTabbedBar::CZUDPBaseTabbedBar(BOOL bAutoDestroy) : m_bAutoDestroy(bAutoDestroy)
{
    SetDockableSides(CBRS_ALIGN_ANY);
}

// PostNcDestroy clears the pointer after its own delete, so a tab window already freed there is
// not freed twice.
CZUDPBaseTabbedBar::~CZUDPBaseTabbedBar()
{
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
}

// The flag follows the base data as an int, so storing and loading have to keep this order and
// width. On loading, a nonzero value becomes TRUE.
void CZUDPBaseTabbedBar::Serialize(CArchive& ar)
{
    CZUDPDockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int(m_bAutoDestroy);
    } else {
        int nAutoDestroy = 0;
        ar >> nAutoDestroy;
        m_bAutoDestroy = nAutoDestroy != 0;
    }
}

// A pane without an icon of its own borrows one by sending WM_GETICON to the active tab's window,
// so the answer can change with the active tab.
HICON CZUDPBaseTabbedBar::GetBarIcon(BOOL bBigIcon)
{
    HICON hIcon = CZUDPDockingControlBar::GetBarIcon(bBigIcon);
    if (hIcon == nullptr && m_pTabWnd != nullptr) {
        CWnd* pActive = m_pTabWnd->GetActiveTabWindow();
        if (IsLiveWindow(pActive))
            hIcon = HICON(pActive->SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL));
    }
    return hIcon;
}

// Gives 0 without a tab window. The loops below that run up to GetTabCount() rely on this to use
// m_pTabWnd with no null test of their own.
int CZUDPBaseTabbedBar::GetTabCount() const { return m_pTabWnd != nullptr ? m_pTabWnd->GetTabCount() : 0; }

int CZUDPBaseTabbedBar::GetVisibleTabCount() const
{
    return m_pTabWnd != nullptr ? m_pTabWnd->CountVisibleTabs() : 0;
}

BOOL CZUDPBaseTabbedBar::IsHiddenForSingleTab() const
{
    return m_pTabWnd != nullptr && m_pTabWnd->IsHiddenForSingleTab();
}

// An index out of range gives null, so the -1 that stands for no active tab may be passed straight
// in. With bUnwrap a tab holding a wrapper yields the window inside it; without, the wrapper
// itself.
CWnd* CZUDPBaseTabbedBar::GetTabPane(int nIndex, BOOL bUnwrap) const
{
    if (m_pTabWnd == nullptr || nIndex < 0 || nIndex >= m_pTabWnd->GetTabCount())
        return nullptr;
    CWnd* pWnd = m_pTabWnd->GetTabWindow(nIndex);
    if (bUnwrap) {
        if (auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingCBWrapper, pWnd))
            return pWrapper->GetWrappedWindow();
    }
    return pWnd;
}

// The index is set to -1 first, so without a tab window the caller gets both null and -1, not a
// stale index.
CWnd* CZUDPBaseTabbedBar::GetFirstVisibleTabPane(int& nIndex) const
{
    nIndex = -1;
    return m_pTabWnd != nullptr ? m_pTabWnd->GetFirstVisibleTab(nIndex) : nullptr;
}

// Goes by tab order, so with duplicate ids the first tab wins. The id compared is that of the
// tab's own window: for a wrapped window, the wrapper's.
CWnd* CZUDPBaseTabbedBar::FindTabPaneById(UINT nID) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        CWnd* pWnd = m_pTabWnd->GetTabWindow(i);
        if (IsLiveWindow(pWnd) && UINT(pWnd->GetDlgCtrlID()) == nID)
            return pWnd;
    }
    return nullptr;
}

// Appends the docking panes to the list without clearing it. The class filter is an exact match,
// so a pane of a derived class is left out. The result counts the tabs, not the panes added: with
// three tabs of which one matches, the list grows by one and the answer is 3.
int CZUDPBaseTabbedBar::CollectTabPanes(CObList& list, CRuntimeClass* pRTC) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabWnd->GetTabWindow(i));
        if (pPane != nullptr && (pRTC == nullptr || pPane->GetRuntimeClass() == pRTC))
            list.AddTail(pPane);
    }
    return GetTabCount();
}

void CZUDPBaseTabbedBar::ApplyRestoredTabs(BOOL bReorder)
{
    if (m_pTabWnd != nullptr)
        m_pTabWnd->ApplyRestoredTabs(bReorder);
}

// Storing writes more than the present tabs: panes that are away but have their docked place here
// go along too. Loading hands the archive straight to the tab window.
void CZUDPBaseTabbedBar::SerializeTabWindow(CArchive& ar)
{
    if (m_pTabWnd == nullptr)
        return;
    if (!ar.IsStoring()) {
        m_pTabWnd->Serialize(ar);
        return;
    }
    const std::vector<CZUDPDockingControlBar*> kept = GetAwayTabsKeptHere();
    m_pTabWnd->StoreTabs(ar, std::vector<CWnd*>(kept.begin(), kept.end()));
}

void CZUDPBaseTabbedBar::StoreTabPaneIds(CArchive& ar)
{
    if (!ar.IsStoring() || GetTabCount() == 0)
        return;
    const std::vector<CZUDPDockingControlBar*> kept = GetAwayTabsKeptHere();
    // The count covers the tabs and the away panes together: three tabs and two away panes write
    // 5, then five ids, tabs first.
    ar << DWORD(GetTabCount() + int(kept.size()));
    for (int i = 0; i < GetTabCount(); ++i) {
        CWnd* pWnd = m_pTabWnd->GetTabWindow(i);
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pWnd);
        // A tab that is no live control bar still writes an id, 0, so the number of ids agrees
        // with the count written above and they stay in tab order.
        ar << DWORD(IsLiveWindow(pBar) ? pBar->GetDlgCtrlID() : 0);
    }
    for (CZUDPDockingControlBar* pPane : kept)
        ar << DWORD(pPane->GetDlgCtrlID());
}

// Finds the panes that are now tabbed documents or auto-hidden but whose recent docked place is a
// tab in this pane. SerializeTabWindow and StoreTabPaneIds both use it, so the two records name
// the same panes in the same order.
std::vector<CZUDPDockingControlBar*> CZUDPBaseTabbedBar::GetAwayTabsKeptHere() const
{
    std::vector<CZUDPDockingControlBar*> kept;
    // A pane docked again or unpinned goes back into the tabbed pane its
    // docked place names; a floating tabbed pane takes none back.
    if (m_hWnd == nullptr || m_pTabWnd == nullptr || GetParentMiniFrame(TRUE) != nullptr)
        return kept;
    CZUDPDockManager* pManager = DockManagerOfFrame(GetDockSiteFrame());
    if (pManager == nullptr)
        return kept;
    std::vector<CZUDPDockingControlBar*> away = pManager->GetTabbedDocumentPanes();
    // Tabs pinned away together while this pane stayed for its closed ones.
    const CObList& autoHidden = pManager->GetAutoHideList();
    for (POSITION pos = autoHidden.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, autoHidden.GetNext(pos));
        auto* pPane = pSlider != nullptr ? DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pSlider->GetCarriedPane()) : nullptr;
        if (IsLiveWindow(pPane) && pPane->IsAutoHideMode())
            away.push_back(pPane);
    }
    for (CZUDPDockingControlBar* pPane : away) {
        const CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
        const CZUDPBarContainer* pNode = info.GetRecentTabContainer(TRUE);
        const int nID = pPane->GetDlgCtrlID();
        // The id is what StoreTabPaneIds writes for an away pane, so one with 0, -1 or 0xFFFF, the
        // values taken here as no id, is left out. So is a pane whose remembered container part is
        // held by another pane.
        if (pNode == nullptr || nID == 0 || nID == -1 || nID == 0xFFFF ||
            pNode->PaneHoldingPart(info.IsRecentLeftBar(TRUE)) != this)
            continue;
        kept.push_back(pPane);
    }
    // Sorting by id makes the saved order independent of the order in which the manager lists the
    // panes.
    std::sort(kept.begin(), kept.end(), [](const CZUDPDockingControlBar* a, const CZUDPDockingControlBar* b) {
        return a->GetDlgCtrlID() < b->GetDlgCtrlID();
    });
    return kept;
}

// Reads what StoreTabPaneIds wrote and appends it to lstIds, leaving ids already in the list. A 0
// from a tab without a live bar is kept, so positions still match the saved tabs.
void CZUDPBaseTabbedBar::LoadTabPaneIds(CArchive& ar, CList<UINT, UINT>& lstIds)
{
    if (ar.IsStoring())
        return;
    DWORD dwCount = 0;
    ar >> dwCount;
    // The count comes from the archive, so it is bounded before the loop runs; a damaged one ends
    // in an archive exception instead of a huge list. A count equal to kMaxSavedTabs is still
    // accepted.
    if (dwCount > kMaxSavedTabs)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < dwCount; ++i) {
        DWORD dwID = 0;
        ar >> dwID;
        lstIds.AddTail(UINT(dwID));
    }
}

// Loads this pane's state and then that of the tabs that are control bars. The results of these
// loads are not passed on: the answer is TRUE even if one of them fails.
BOOL CZUDPBaseTabbedBar::LoadBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The ids of the present tabs are noted in tab order before the base loads anything, with 0
    // for a tab that has no window.
    m_arTabIds.RemoveAll();
    for (int i = 0; i < GetTabCount(); ++i)
        m_arTabIds.Add(UINT(m_pTabWnd->GetTabWindow(i) != nullptr ? m_pTabWnd->GetTabWindow(i)->GetDlgCtrlID() : 0));
    CZUDPDockingControlBar::LoadBarState(lpszProfileName, nIndex, uiID);
    for (int i = 0; i < GetTabCount(); ++i) {
        if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pTabWnd->GetTabWindow(i)))
            pBar->LoadBarState(lpszProfileName, nIndex, uiID);
    }
    return TRUE;
}

BOOL CZUDPBaseTabbedBar::SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // One the library made without an id of its own keeps no state of its
    // own: the layout carries its places and makes it again, and its state
    // would go under the key every pane without an id shares, which a
    // tabbed pane the program makes without one reads as its own at the
    // next start.  Its tabs keep theirs.
    const int nID = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
    // A pane the program made saves its own state whatever its id; one the library made does so
    // only with an id other than the three that mean none.
    const BOOL bOwnState = !m_bMadeByLibrary || (nID != -1 && nID != 0xFFFF && nID != 0);
    if (bOwnState && !CZUDPDockingControlBar::SaveBarState(lpszProfileName, nIndex, uiID))
        return FALSE;
    for (int i = 0; i < GetTabCount(); ++i) {
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pTabWnd->GetTabWindow(i));
        // The first tab that fails ends the run, so tabs before it are already saved while those
        // after it are not.
        if (pBar != nullptr && !pBar->SaveBarState(lpszProfileName, nIndex, uiID))
            return FALSE;
    }
    return TRUE;
}

void CZUDPBaseTabbedBar::StoreRecentDockInfo()
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabWnd->GetTabWindow(i)))
            pPane->SyncTabbedParentState();
    }
    CZUDPDockingControlBar::StoreRecentDockInfo();
}

BOOL CZUDPBaseTabbedBar::FloatBar(CRect rect, int nDockMethod, BOOL bShow)
{
    const BOOL bResult = CZUDPDockingControlBar::FloatBar(rect, nDockMethod, bShow);
    if (!bResult || m_hWnd == nullptr || m_pTabWnd == nullptr)
        return bResult;
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE)) {
        const int nActive = m_pTabWnd->GetActiveTabIndex();
        // The floating frame shows the active tab's icon. With no active tab the null handle sent
        // below removes the icon the frame had.
        const HICON hIcon = nActive >= 0 ? m_pTabWnd->GetTabIconHandle(nActive) : nullptr;
        pFrame->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
    }
    return bResult;
}

void CZUDPBaseTabbedBar::RefreshPlacement()
{
    CZUDPDockingControlBar::RefreshPlacement();
    if (IsLiveWindow(m_pTabWnd))
        m_pTabWnd->RecalcLayout();
}

// With g_keepPaneMinSize set, the active tab alone decides, not the largest of the tabs. The
// minimum can therefore change on a tab switch, which is why WindowProc lays the frame out again
// then.
void CZUDPBaseTabbedBar::GetMinSize(CSize& size) const
{
    if (g_keepPaneMinSize && m_pTabWnd != nullptr) {
        if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabWnd->GetActiveTabWindow())) {
            pPane->GetMinSize(size);
            return;
        }
    }
    CZUDPDockingControlBar::GetMinSize(size);
}

// Handles a double-click on the whole group; other methods go to the base. When the group has no
// place to return to as a whole, its shown, detachable panes are sent to their own recent places.
// FALSE from the break-up means no tab stayed and this pane is destroyed; TRUE can mean that it
// lives on hidden with closed tabs.
BOOL CZUDPBaseTabbedBar::DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod)
{
    if (nDockMethod != ZUDP_DOCK_BY_DBLCLICK || m_pTabWnd == nullptr || m_hWnd == nullptr)
        return CZUDPDockingControlBar::DockToTarget(pTarget, lpRect, nDockMethod);

    // A floating group breaks up only when every pane that may leave
    // remembers a floating place of its own.
    CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE);
    const BOOL bFloating = pFrame != nullptr;
    // Stays TRUE for a docked group, since the loop below runs for a floating one only.
    BOOL bEligible = TRUE;
    for (int i = 0; bFloating && i < m_pTabWnd->GetTabCount(); ++i) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabWnd->GetTabWindow(i));
        if (pPane == nullptr || !m_pTabWnd->IsTabDetachable(i))
            continue;
        const CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
        if (info.GetRecentContainer(FALSE) == nullptr && info.GetRecentTabContainer(FALSE) == nullptr)
            bEligible = FALSE;
    }
    // The argument !bFloating picks the side the group is on now, TRUE for docked. With a
    // container remembered there, the group goes through the base in one piece.
    if (!bEligible || GetRecentDockInfo().GetRecentContainer(!bFloating) != nullptr)
        return CZUDPDockingControlBar::DockToTarget(pTarget, lpRect, nDockMethod);

    ShowBar(FALSE, TRUE, FALSE);
    int nStaying = 0;
    // Runs backwards because releasing tab i shifts the tabs after it. With tabs 0, 1 and 2,
    // removing 2 first leaves 0 and 1 where the loop expects them.
    for (int i = m_pTabWnd->GetTabCount() - 1; i >= 0; --i) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabWnd->GetTabWindow(i));
        if (pPane == nullptr || !m_pTabWnd->IsTabVisible(i) || !m_pTabWnd->IsTabDetachable(i)) {
            ++nStaying;
            continue;
        }
        // The pane has to be out of the tab window before it is moved: the double-click call then
        // treats it as a pane of its own with its own recent place.
        ReleaseTabPane(i, pPane);
        pPane->HandleMouseDrag(pPane, lpRect, ZUDP_DOCK_BY_DBLCLICK);
    }
    if (nStaying == 0) {
        // Every pane went home: the empty group goes (nothing of it is
        // touched afterwards).
        if (IsLiveWindow(pFrame))
            pFrame->RemoveHostedBar(this, TRUE);
        else
            UndockBar(FALSE);
        DestroyWindow();
        return FALSE;
    }
    // Only closed tabs stayed, so the pane remains hidden, as ShowBar left it above, and keeps
    // them for later.
    if (m_pTabWnd->CountVisibleTabs() == 0)
        return TRUE;
    // The active tab may have been among those that left, so the first shown one takes over before
    // the pane appears again.
    if (m_pTabWnd->GetActiveTabIndex() < 0) {
        int nFirst = -1;
        m_pTabWnd->GetFirstVisibleTab(nFirst);
        if (nFirst >= 0)
            m_pTabWnd->ActivateTab(nFirst);
    }
    m_pTabWnd->RecalcLayout();
    ShowBar(TRUE, TRUE, FALSE);
    return CZUDPDockingControlBar::DockToTarget(pTarget, lpRect, nDockMethod);
}

// Takes a single window as a new tab, or empties another tabbed pane into this one. The answer is
// TRUE only when pWnd itself became a tab. After a merge it is FALSE although the tabs moved,
// because pWnd has been destroyed by then and the caller must not use it.
BOOL CZUDPBaseTabbedBar::AddPaneAsTab(CWnd* pWnd, BOOL bVisible, BOOL bActivate, BOOL bDetachable)
{
    if (m_pTabWnd == nullptr || !IsLiveWindow(pWnd))
        return FALSE;
    // Another tabbed pane hands over its tabs with their flags and goes.
    if (auto* pOther = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pWnd)) {
        CZUDPBaseTabWnd* pOtherTabs = pOther->GetTabWnd();
        if (pOtherTabs == nullptr || pOther == this)
            return FALSE;
        struct Moved {
            CZUDPBaseControlBar* pBar;
            BOOL bVisible;
            BOOL bDetachable;
        };
        // The flags are copied before RemoveEveryTab, since they belong to the tabs and can't be
        // asked for by index once those are gone.
        std::vector<Moved> moved;
        for (int i = 0; i < pOtherTabs->GetTabCount(); ++i) {
            auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pOtherTabs->GetTabWindow(i));
            if (pBar != nullptr)
                moved.push_back({pBar, pOtherTabs->IsTabVisible(i), pOtherTabs->IsTabDetachable(i)});
        }
        pOtherTabs->RemoveEveryTab();
        const BOOL bFloating = GetParentMiniFrame() != nullptr;
        for (const Moved& m : moved) {
            auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m.pBar);
            if (pPane != nullptr)
                pPane->SetCaptionVisible(FALSE);
            // The visible flag also serves as the activate flag, so the last shown tab moved ends
            // up active. With A shown, B closed and C shown, A is activated, B is hidden and C is
            // activated last.
            AddPaneAsTab(m.pBar, m.bVisible, m.bVisible, m.bDetachable);
            // Must happen before pOther is destroyed below, as it reads that pane's record. The
            // side copied is the one this pane is on: TRUE when docked, FALSE when floating.
            if (pPane != nullptr)
                pPane->GetRecentDockInfo().CopySideFrom(!bFloating, pOther->GetRecentDockInfo());
        }
        pOther->DestroyWindow();
        return FALSE;
    }

    if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pWnd)) {
        // Read before SetParent changes it, because RefreshDockBarLink needs the parent the bar
        // came from.
        CWnd* pOldParent = pBar->GetParent();
        pBar->LeaveDockBar(m_pTabWnd, TRUE);
        pBar->SetParent(m_pTabWnd);
        pBar->RefreshDockBarLink(pOldParent);
        if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar))
            pPane->SetCaptionVisible(FALSE);
    }
    CString strLabel;
    pWnd->GetWindowText(strLabel);
    const int nTab = m_pTabWnd->AppendTab(pWnd, strLabel, -1, bDetachable);
    if (nTab < 0)
        return FALSE;
    // The tab was measured without the icon: setting it lays the strip out
    // again.
    m_pTabWnd->SetTabIconHandle(nTab, HICON(pWnd->SendMessage(WM_GETICON, ICON_SMALL)));
    m_pTabWnd->SetTabDetachable(nTab, bDetachable);
    if (bVisible) {
        if (bActivate)
            m_pTabWnd->ActivateTab(nTab);
    } else {
        // A closed tab is appended first and then hidden; bActivate has no effect on it.
        m_pTabWnd->ShowTabAt(nTab, FALSE, TRUE, FALSE);
    }
    return TRUE;
}

// TRUE means this pane still exists. FALSE covers both a window that is no tab here and the
// destruction of this pane with its last tab, so a caller that goes on using the pane has to check
// that it is alive, as ConvertToTabbedDocument does.
BOOL CZUDPBaseTabbedBar::RemovePane(CWnd* pPane)
{
    if (m_pTabWnd == nullptr || pPane == nullptr)
        return FALSE;
    const int nTab = m_pTabWnd->FindTabByWindow(pPane->GetSafeHwnd());
    if (nTab < 0)
        return FALSE;
    m_pTabWnd->RemoveTabAt(nTab, TRUE);
    if (m_pTabWnd->GetTabCount() > 0) {
        // Only closed tabs left: the pane shows nothing and gives its room
        // back, as when its last shown tab is closed (and as the next
        // start shows it).
        if (m_pTabWnd->CountVisibleTabs() == 0 && (GetStyle() & WS_VISIBLE) != 0)
            ShowBar(FALSE, FALSE, FALSE);
        return TRUE;
    }
    // A pane that may stay empty hides just its tab window; ShowPaneTab and RestoreTab show it
    // again once a tab is visible.
    if (!DestroyWhenEmpty()) {
        m_pTabWnd->ShowWindow(SW_HIDE);
        return TRUE;
    }
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame())
        pFrame->RemoveHostedBar(this, FALSE, FALSE);
    else
        UndockBar(FALSE);
    DestroyWindow();
    return FALSE;
}

// Shows or closes one tab and lets the pane follow: it hides when no shown tab is left and appears
// with a shown tab unless it had been hidden whole. The result is that of the tab change, not of
// the pane's.
BOOL CZUDPBaseTabbedBar::ShowPaneTab(CWnd* pPane, BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (m_pTabWnd == nullptr || pPane == nullptr)
        return FALSE;
    const int nTab = m_pTabWnd->FindTabByWindow(pPane->GetSafeHwnd());
    if (nTab < 0)
        return FALSE;
    // A pane hidden whole stays hidden: only the tab comes back (the pane
    // shows again with the pane itself).  One that hid with its last shown
    // tab shows with this one.
    const BOOL bKeepHidden = bShow && StaysHiddenWhenTabShown(nTab);
    const BOOL bResult = m_pTabWnd->ShowTabAt(nTab, bShow, !bDelay, bActivate);
    const BOOL bAnyVisible = m_pTabWnd->CountVisibleTabs() > 0;
    // IsWindowVisible is also false while a parent is hidden. In that case the call just sets the
    // tab window's own visible style, and it appears together with the pane.
    if (bAnyVisible && !m_pTabWnd->IsWindowVisible())
        m_pTabWnd->ShowWindow(SW_SHOWNOACTIVATE);
    if (!bAnyVisible)
        ShowBar(FALSE, bDelay, bActivate);
    else if (bShow && !bKeepHidden)
        ShowBar(TRUE, bDelay, bActivate);
    return bResult;
}

// Tells a pane hidden whole from one that went away with its last shown tab. If A is still marked
// shown in a hidden pane and B is being shown, the pane was hidden whole and the answer is TRUE.
// If the other tabs are closed too, it is FALSE and the pane may appear.
BOOL CZUDPBaseTabbedBar::StaysHiddenWhenTabShown(int nTab) const
{
    if (m_pTabWnd == nullptr || (GetStyle() & WS_VISIBLE) != 0 || m_pTabWnd->GetTabCount() < 2)
        return FALSE;
    // A hidden pane in auto-hide mode has slid away to its strip, so showing a tab does not bring
    // it out.
    if (IsAutoHideMode())
        return TRUE;
    for (int i = 0; i < m_pTabWnd->GetTabCount(); ++i) {
        if (i != nTab && m_pTabWnd->IsTabVisible(i))
            return TRUE;
    }
    return FALSE;
}

// TRUE says that the pane was found among the tabs and the detach was requested, not that it left.
BOOL CZUDPBaseTabbedBar::DetachPane(CWnd* pPane, BOOL bHide)
{
    if (m_pTabWnd == nullptr || pPane == nullptr)
        return FALSE;
    const int nTab = m_pTabWnd->FindTabByWindow(pPane->GetSafeHwnd());
    if (nTab < 0)
        return FALSE;
    m_pTabWnd->DetachTabPane(CZUDPBaseTabWnd::DetachByProgram, nTab, bHide);
    return TRUE;
}

BOOL CZUDPBaseTabbedBar::DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat)
{
    // The caller's index may be out of date, so it has to name the very window passed in before
    // anything is removed.
    if (m_pTabWnd == nullptr || !IsLiveWindow(pWnd) || nIndex < 0 || nIndex >= m_pTabWnd->GetTabCount() ||
        m_pTabWnd->GetTabWindow(nIndex) != pWnd)
        return FALSE;
    // A bar that may not float, or whose floating is refused, never leaves
    // its tab (the float would answer TRUE without floating it).
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pWnd);
    if (pBar != nullptr && nMode != CZUDPBaseTabWnd::DetachByDoubleClick) {
        CRect rectFloat = pBar->GetRecentDockInfo().m_rectRecentFloatingRect;
        if (!pBar->CanFloat() || !pBar->AllowFloating(rectFloat, nMode))
            return FALSE;
    }
    CString strText;
    pWnd->GetWindowText(strText);
    // An untitled window takes over its tab's label now, while the tab still exists to be asked.
    if (strText.IsEmpty()) {
        CString strLabel;
        if (m_pTabWnd->GetTabLabelText(nIndex, strLabel))
            pWnd->SetWindowText(strLabel);
    }
    // Saved before the removal, which drops the label, colours and flags; the failure paths below
    // put the tab back from this copy.
    const SavedTab saved = SaveTab(nIndex);
    m_pTabWnd->RemoveTabAt(nIndex, TRUE);
    // The press that began the drag went to the tab window, so it gets a button release here and
    // does not go on tracking the mouse for a tab that is gone.
    if (nMode == CZUDPBaseTabWnd::DetachByDrag)
        m_pTabWnd->SendMessage(WM_LBUTTONUP);
    // The pane left when it is no longer the tab window's child.
    const HWND hWnd = pWnd->m_hWnd;
    // Works on the raw handle, because pWnd may be deleted along with its window during the move.
    // A window that no longer exists counts as having left.
    auto left = [&] { return !::IsWindow(hWnd) || ::GetParent(hWnd) != m_pTabWnd->GetSafeHwnd(); };
    if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pWnd)) {
        pPane->SyncTabbedParentState();
        if (nMode == CZUDPBaseTabWnd::DetachByDoubleClick) {
            // Back to the recent place: from a floating group the pane
            // docks where it was docked; from a docked group it goes back
            // into the floating group it came from, when that still holds
            // its place.
            if (auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, GetParentMiniFrame(TRUE))) {
                pGroup->ReturnPaneToDockedPlace(pPane);
                if (left())
                    return TRUE;
                // The pane could not be docked, so it is registered with its floating group again
                // before its tab is put back.
                pGroup->RegisterFloatingPane(pPane);
                RestoreTab(pWnd, saved);
                return FALSE;
            }
            if (GetDefaultSlider() != nullptr) {
                const HWND hRecentFrame = pPane->GetRecentDockInfo().m_hRecentMiniFrame;
                auto* pRecent = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, CWnd::FromHandlePermanent(hRecentFrame));
                // The remembered frame may be long gone, so its handle must still belong to a live
                // frame of the right class that holds this pane's place. Otherwise the pane floats
                // in the ordinary way below.
                if (pRecent != nullptr && ::IsWindow(hRecentFrame) && pRecent->HoldsRecentPlaceOf(pPane) &&
                    pRecent->RestorePaneAtRecentPlace(pPane))
                    return TRUE;
            }
        }
    }
    if (pBar != nullptr) {
        // The frame's own last rectangle (screen), not the pane's place
        // inside a floating frame.
        const CRect rectFloat = pBar->GetRecentDockInfo().m_rectRecentFloatingRect;
        if (pBar->FloatBar(rectFloat, nMode, !bFloat) && left())
            return TRUE;
    }
    // Nothing took the window: its tab comes back as it was.
    if (::IsWindow(hWnd))
        RestoreTab(pWnd, saved);
    return FALSE;
}

// Must run while the tab still exists. It collects what RestoreTab needs to rebuild the tab at the
// same position.
CZUDPBaseTabbedBar::SavedTab CZUDPBaseTabbedBar::SaveTab(int nIndex) const
{
    SavedTab saved;
    saved.nIndex = nIndex;
    m_pTabWnd->GetTabLabelText(nIndex, saved.strLabel);
    saved.nImage = m_pTabWnd->GetTabImageIndex(nIndex);
    saved.bDetachable = m_pTabWnd->IsTabDetachable(nIndex);
    saved.bVisible = m_pTabWnd->IsTabVisible(nIndex);
    saved.clrBack = m_pTabWnd->GetTabBackColor(nIndex);
    saved.clrText = m_pTabWnd->GetTabTextColor(nIndex);
    // The tab's icon goes with its tab: a copy is kept for the way back.
    if (const HICON hIcon = m_pTabWnd->GetTabIconHandle(nIndex))
        saved.icon.reset(::CopyIcon(hIcon));
    // The active tab is kept as a window handle, not as an index, since removing and inserting
    // tabs shifts the indexes.
    CWnd* pActive = m_pTabWnd->GetActiveTabWindow();
    saved.hActive = pActive != nullptr ? pActive->GetSafeHwnd() : nullptr;
    return saved;
}

// Puts a tab back after a detach that went nowhere. It does nothing for a dead window or one that
// already is a tab, so it can't create a duplicate.
void CZUDPBaseTabbedBar::RestoreTab(CWnd* pWnd, const SavedTab& saved)
{
    if (m_pTabWnd == nullptr || !IsLiveWindow(pWnd) || m_pTabWnd->FindTabByWindow(pWnd->m_hWnd) >= 0)
        return;
    if (::GetParent(pWnd->m_hWnd) != m_pTabWnd->m_hWnd)
        pWnd->SetParent(m_pTabWnd);
    // Inserting at the old index restores the order. With A, B and C, taking out B moves C to 1;
    // putting B back at 1 moves C to 2 again.
    const int nTab = m_pTabWnd->InsertTabAt(pWnd, saved.strLabel, saved.nIndex, saved.nImage, saved.bDetachable);
    if (nTab < 0)
        return;
    if (saved.icon)
        m_pTabWnd->SetTabIconHandle(nTab, saved.icon.get());
    else
        m_pTabWnd->SetTabImageIndex(nTab, saved.nImage);
    m_pTabWnd->SetTabDetachable(nTab, saved.bDetachable);
    m_pTabWnd->SetTabBackColor(nTab, saved.clrBack);
    m_pTabWnd->SetTabTextColor(nTab, saved.clrText);
    // The window that was active may itself have gone meanwhile; the search then gives -1 and the
    // active tab is left alone.
    const int nActive = saved.hActive != nullptr ? m_pTabWnd->FindTabByWindow(saved.hActive) : -1;
    if (nActive >= 0)
        m_pTabWnd->ActivateTab(nActive);
    if (!saved.bVisible)
        m_pTabWnd->ShowTabAt(nTab, FALSE, FALSE, FALSE);
    if (!m_pTabWnd->IsWindowVisible() && m_pTabWnd->CountVisibleTabs() > 0)
        m_pTabWnd->ShowWindow(SW_SHOWNOACTIVATE);
    m_pTabWnd->RecalcLayout();
}

// Takes the pane out and gives back the caption that AddPaneAsTab switched off. Where the pane
// goes next is up to the caller: DockToTarget moves it as by a double-click, SetAutoHideMode gives
// it a new parent.
void CZUDPBaseTabbedBar::ReleaseTabPane(int nIndex, CZUDPDockingControlBar* pPane)
{
    m_pTabWnd->RemoveTabAt(nIndex, FALSE);
    pPane->SetCaptionVisible(TRUE);
    pPane->SyncTabbedParentState();
}

CZUDPAutoHideToolBar* CZUDPBaseTabbedBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment, CZUDPAutoHideToolBar* pStrip,
                                                         BOOL bAnimate)
{
    if (!bMode || m_pTabWnd == nullptr)
        return CZUDPDockingControlBar::SetAutoHideMode(bMode, dwAlignment, pStrip, bAnimate);

    // Hidden first, so the tabs are not seen vanishing one by one. The pane is shown again below
    // only if a shown tab stays.
    ShowBar(FALSE, TRUE, FALSE);
    // The panes that may leave, in tab order; the active tab's remembered.
    CWnd* pActive = m_pTabWnd->GetActiveTabWindow();
    CObList leaving;
    int nStaying = 0;
    for (int i = m_pTabWnd->GetTabCount() - 1; i >= 0; --i) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabWnd->GetTabWindow(i));
        if (pPane == nullptr || !m_pTabWnd->IsTabVisible(i) || !m_pTabWnd->IsTabDetachable(i)) {
            ++nStaying;
            continue;
        }
        CWnd* pOldParent = pPane->GetParent();
        ReleaseTabPane(i, pPane);
        // A released pane takes this pane's position in the window tree: the dock bar that hosts
        // it, or else its plain parent. It needs one before it can enter auto-hide by itself.
        if (CZUDPDockBar* pDockBar = GetParentDockBar()) {
            pPane->LeaveDockBar(pDockBar, TRUE);
            pPane->SetParent(pDockBar);
            pPane->SetParentDockBar(pDockBar);
        } else if (CWnd* pParent = GetParent()) {
            pPane->SetParent(pParent);
        }
        pPane->RefreshDockBarLink(pOldParent);
        // The loop runs from the last tab to the first, so adding at the head restores tab order:
        // visiting 2, 1, 0 leaves the list as 0, 1, 2.
        leaving.AddHead(pPane);
    }

    // Each leaving pane enters auto-hide on a strip of its own; the strips
    // are marked as one group.
    CZUDPAutoHideToolBar* pLastStrip = nullptr;
    BOOL bActiveLeft = FALSE;
    for (POSITION pos = leaving.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the first pane has to be recognised before that call and the
        // last one after it, when pos has become null.
        const BOOL bFirst = pos == leaving.GetHeadPosition();
        auto* pPane = static_cast<CZUDPDockingControlBar*>(leaving.GetNext(pos));
        const BOOL bLast = pos == nullptr;
        const BOOL bIsActive = pPane == pActive;
        // Animation is asked for just for the pane that was active; the others move to their
        // strips without it.
        CZUDPAutoHideToolBar* pPaneStrip =
            pPane->SetAutoHideMode(TRUE, dwAlignment, nullptr, bAnimate && bIsActive);
        if (pPaneStrip == nullptr)
            continue;
        pPaneStrip->SetGroupMarks(bFirst, bLast);
        // The qualified name calls the CZUDPControlBar version directly, past overrides in derived
        // classes.
        pPaneStrip->CZUDPControlBar::SetShowActivateFlag(bIsActive);
        bActiveLeft = bActiveLeft || bIsActive;
        pLastStrip = pPaneStrip;
    }
    // With no pane sent away there is no strip to mark.
    if (pLastStrip != nullptr) {
        // The active tab may have stayed behind, for instance because it is not detachable. The
        // last strip then carries the flag, so the group is not left without one.
        if (!bActiveLeft)
            pLastStrip->CZUDPControlBar::SetShowActivateFlag(TRUE);
        if (auto* pDockBar = DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, pLastStrip->GetParentDockBar()))
            pDockBar->LayoutRows();
    }

    // The caller's strip is the answer unless tabs stay, in which case the base supplies one. The
    // strips made for the separate panes are not returned.
    CZUDPAutoHideToolBar* pResult = pStrip;
    if (nStaying > 0 && m_pTabWnd->CountVisibleTabs() > 0) {
        if (m_pTabWnd->GetActiveTabIndex() < 0) {
            int nFirst = -1;
            m_pTabWnd->GetFirstVisibleTab(nFirst);
            if (nFirst >= 0)
                m_pTabWnd->ActivateTab(nFirst);
        }
        m_pTabWnd->RecalcLayout();
        ShowBar(TRUE, TRUE, FALSE);
        // The tabs that may not leave go into auto-hide together, inside this pane. If those
        // staying are all closed, this branch is skipped and the pane remains hidden.
        pResult = CZUDPDockingControlBar::SetAutoHideMode(TRUE, dwAlignment, pStrip, bAnimate);
    } else if (nStaying == 0 && IsLiveWindow(this)) {
        // Every tab left: the empty pane goes.
        UndockBar(FALSE);
        DestroyWindow();
    }
    // This object may already have been deleted by DestroyWindow above, so from here on just the
    // local pointer is used.
    if (IsLiveWindow(pResult))
        pResult->UpdateVisibility();
    return pResult;
}

LRESULT CZUDPBaseTabbedBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Comes with the new tab's index in wParam. It is answered here without the base; the label is
    // copied to this pane and its floating frame if the caption follows the tab.
    if (message == ZUDM_ONCHANGE_ACTIVE_TAB) {
        const int nTab = int(wParam);
        CString strLabel;
        if (CaptionFollowsTab() && m_pTabWnd != nullptr && m_pTabWnd->GetTabLabelText(nTab, strLabel)) {
            SetWindowText(strLabel);
            if (CWnd* pFrame = GetParentMiniFrame())
                pFrame->SetWindowText(strLabel);
        }
        OnActiveTabChanged(nTab);
        // The new active pane may need more room than the last one: the
        // floating frame or the docked layout makes it.
        if (g_keepPaneMinSize) {
            if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame())
                pFrame->RepositionHostedBar();
            else
                g_globalUtils.ForceFrameRelayout(GetSiteDockManager(), FALSE);
        }
        return 0;
    }
    switch (message) {
    case WM_SIZE: {
        // The base goes first, so the client rectangle read below is the one it leaves behind.
        const LRESULT lResult = CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
        // The tab window fills the client area (and is left when it does).
        if (IsLiveWindow(m_pTabWnd)) {
            CRect rect;
            GetClientRect(&rect);
            if (!IsWindowAt(m_pTabWnd->GetSafeHwnd(), rect))
                m_pTabWnd->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                                        SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        }
        return lResult;
    }
    case WM_SETFOCUS: {
        const LRESULT lResult = CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
        if (IsLiveWindow(m_pTabWnd))
            m_pTabWnd->SetFocus();
        return lResult;
    }
    // Answering TRUE tells Windows that the background is done. The tab window covers the client
    // area, so erasing it here would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    default:
        break;
    }
    return CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
}

// Runs after the window and its children are gone, so here only the tab window's C++ object is
// left to free.
void CZUDPBaseTabbedBar::PostNcDestroy()
{
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
    CZUDPDockingControlBar::PostNcDestroy();
    // Deleting itself has to be the last step: the base has finished by now and no member is
    // touched afterwards. Code that destroys this pane must therefore not use it again.
    if (m_bAutoDestroy)
        delete this;
}

// ---------------------------------------------------------------------------
// The tabbed pane over a tab window

LRESULT CZUDPTabbedControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The base handles the creation before the tab window is made as a child. An answer of -1
        // makes Windows abandon the new window.
        if (CZUDPBaseTabbedBar::WindowProc(message, wParam, lParam) == -1)
            return -1;
        auto* pCreate = reinterpret_cast<LPCREATESTRUCT>(lParam);
        CRuntimeClass* pClass = m_pTabWndRTC != nullptr ? m_pTabWndRTC : RUNTIME_CLASS(CZUDPTabWnd);
        CObject* pObject = pClass->CreateObject();
        auto* pTabWnd = DYNAMIC_DOWNCAST(CZUDPTabWnd, pObject);
        const CRect rect(0, 0, pCreate != nullptr ? pCreate->cx : 0, pCreate != nullptr ? pCreate->cy : 0);
        if (pTabWnd == nullptr ||
            !pTabWnd->CreateWithStyle(m_nTabStyleCode, rect, this, kTabbedBarTabWndId,
                                      g_tabbedBarTabsOnTop ? TabLocationTop : TabLocationBottom, FALSE)) {
            // Deletes pObject, not pTabWnd: with an object of the wrong class the downcast gives
            // null and the object would leak. If nothing could be created, deleting null does no
            // harm.
            delete pObject;
            m_pTabWnd = nullptr;
            return -1;
        }
        m_pTabWnd = pTabWnd;
        pTabWnd->m_bActivateOnRightClick = TRUE;
        if (m_bTabsAutoColor) {
            pTabWnd->EnableAutoColor(TRUE);
            pTabWnd->SetAutoColors(m_arTabsAutoColors);
        }
        // This pane frees the tab window object itself, in PostNcDestroy or the destructor, so the
        // tab window must not do so too.
        pTabWnd->m_bAutoDestroyWindow = FALSE;
        pTabWnd->HideForSingleTab(TRUE);
        pTabWnd->SetTabBorderSize(CZUDPVisualManager::GetActiveManager()->GetTabbedBarTabStyle(), FALSE);
        pTabWnd->m_bWrapPlainWindows = TRUE;
        // Added once nothing can fail any more, so an abandoned creation leaves no handle in the
        // list. WM_DESTROY takes it out again.
        g_tabbedBarList.AddTail(m_hWnd);
        return 0;
    }
    case WM_DESTROY:
        if (POSITION pos = g_tabbedBarList.Find(m_hWnd))
            g_tabbedBarList.RemoveAt(pos);
        break;
    default:
        break;
    }
    return CZUDPBaseTabbedBar::WindowProc(message, wParam, lParam);
}

// At most one rectangle is filled, in screen coordinates, and the other stays empty: with tabs at
// the bottom rectTop is empty. Both are empty without a live tab window.
void CZUDPTabbedControlBar::GetTabStripRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (!IsLiveWindow(m_pTabWnd))
        return;
    CRect rect;
    m_pTabWnd->GetTabStripRect(rect);
    m_pTabWnd->ClientToScreen(&rect);
    (AreTabsAtBottom() ? rectBottom : rectTop) = rect;
}

// Without a tab window the answer is TRUE, the same as for tabs at the bottom.
BOOL CZUDPTabbedControlBar::AreTabsAtBottom() const
{
    return m_pTabWnd == nullptr || m_pTabWnd->GetTabLocation() == TabLocationBottom;
}

// Closes the active tab by hiding it, not by removing it, so ShowPaneTab can bring it back. With
// three shown tabs one is hidden and the pane stays; with one, the pane is hidden as well.
void CZUDPTabbedControlBar::OnPressCloseButton()
{
    if (m_pTabWnd == nullptr)
        return;
    CWnd* pActive = m_pTabWnd->GetActiveTabWindow();
    if (CFrameWnd* pFrame = GetEnclosingFrame(this)) {
        // The frame is asked first and gets the active tab's window in lParam; a nonzero answer
        // cancels the closing.
        if (pFrame->SendMessage(ZUDM_ON_PRESS_CLOSE_BUTTON, 0, LPARAM(pActive)) != 0)
            return;
    }
    // The last visible tab closes the pane with it.
    if (m_pTabWnd->CountVisibleTabs() == 1) {
        if (IsAutoHideMode()) {
            // Back from its strip it may hand its tabs to the pane that
            // holds its place now, and go.
            const HWND hWnd = m_hWnd;
            // The handle is copied beforehand because this object may be deleted during the call,
            // and its own m_hWnd could then no longer be read.
            SetAutoHideMode(FALSE, GetDockedSide(), nullptr, TRUE);
            if (!IsLiveWindowOf(hWnd, this))
                return;
        }
        ShowBar(FALSE, FALSE, FALSE);
        RecalcParentLayout();
    }
    // Also reached after the pane was hidden above. With its last tab marked closed,
    // StaysHiddenWhenTabShown finds no other shown tab, so showing one later brings the pane back
    // too.
    const int nActive = m_pTabWnd->GetActiveTabIndex();
    if (nActive >= 0)
        m_pTabWnd->ShowTabAt(nActive, FALSE, TRUE, FALSE);
}

// A lone tab can't be pulled out of this kind of pane. Closed tabs count as well: one shown and
// one closed tab make two, and the shown one may leave.
BOOL CZUDPTabbedControlBar::DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat)
{
    if (GetTabCount() < 2)
        return FALSE;
    return CZUDPBaseTabbedBar::DetachTabToFloat(pWnd, nIndex, nMode, bFloat);
}

BOOL CZUDPTabbedControlBar::DetachPane(CWnd* pPane, BOOL bHide)
{
    if (GetTabCount() == 0)
        return FALSE;
    return CZUDPBaseTabbedBar::DetachPane(pPane, bHide);
}

// Brings existing panes in line with the current visual manager and the static tab settings. It
// walks the handles registered in WM_CREATE and skips those with no live pane of this class.
void CZUDPTabbedControlBar::ApplyVisualManagerToAll()
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    for (POSITION pos = g_tabbedBarList.GetHeadPosition(); pos != nullptr;) {
        HWND hWnd = g_tabbedBarList.GetNext(pos);
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPTabbedControlBar, CWnd::FromHandlePermanent(hWnd));
        if (!::IsWindow(hWnd) || pBar == nullptr)
            continue;
        auto* pTabWnd = DYNAMIC_DOWNCAST(CZUDPTabWnd, pBar->GetTabWnd());
        if (pTabWnd == nullptr)
            continue;
        pTabWnd->SetTabBorderSize(pManager->GetTabbedBarTabStyle(), FALSE);
        pTabWnd->SetFlatFrame(pManager->UsesTabbedBarTabOption());
        pTabWnd->SetStyleCode(m_nTabStyleCode);
        pTabWnd->RecalcLayout();
        if (m_bTabsAutoColor) {
            pTabWnd->EnableAutoColor(TRUE);
            pTabWnd->SetAutoColors(m_arTabsAutoColors);
        } else {
            // Switching the colours off also replaces the array with an empty one, so a tab window
            // keeps no colours from an earlier setting.
            pTabWnd->EnableAutoColor(FALSE);
            pTabWnd->SetAutoColors(CArray<COLORREF, COLORREF>());
        }
    }
}

// Moves the active tab, or the shown ones, into document windows of the MDI frame. In another kind
// of frame it does nothing. A pane for which no child could be made stays as a tab.
void CZUDPBaseTabbedBar::ConvertToTabbedDocument(BOOL bActiveOnly)
{
    CZUDPMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, GetDockSiteFrame());
    if (pFrame == nullptr || m_pTabWnd == nullptr || m_hWnd == nullptr)
        return;
    const HWND hWnd = m_hWnd;
    // Removing the last tab destroys this pane (and may delete it).
    auto alive = [&] { return IsLiveWindowOf(hWnd, this); };
    // The panes are collected before any of them moves, since RemovePane shifts the indexes and
    // may destroy this pane with its tab window.
    CArray<CZUDPDockingControlBar*, CZUDPDockingControlBar*> panes;
    if (bActiveOnly) {
        if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetTabPane(m_pTabWnd->GetActiveTabIndex())))
            panes.Add(pPane);
    } else {
        for (int i = 0; i < m_pTabWnd->GetTabCount(); ++i)
            if (m_pTabWnd->IsTabVisible(i))
                if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetTabPane(i)))
                    panes.Add(pPane);
    }
    // Done for the whole batch while the panes are still tabs here; once they move, this pane may
    // no longer exist.
    for (int i = 0; i < panes.GetSize(); ++i)
        panes[i]->SyncTabbedParentState();
    // Checked twice because creating the child may already destroy this pane, and RemovePane would
    // then work on a dead object.
    for (int i = 0; i < panes.GetSize() && alive(); ++i)
        if (pFrame->CreateTabbedDocumentChild(panes[i]) != nullptr && alive())
            RemovePane(panes[i]);
    // The life check has to come first, as the counts read members of this object. If just closed
    // tabs are left, the pane has nothing to show and hides.
    if (alive() && GetTabCount() > 0 && GetVisibleTabCount() == 0)
        ShowBar(FALSE, FALSE, FALSE);
}
