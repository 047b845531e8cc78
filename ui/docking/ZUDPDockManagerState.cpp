// The dock manager's saved layout: which panes sit in which default
// sliders (with the sliders' layout trees), the floating frames, the
// auto-hidden panes with their strips' flags and the panes a layout left
// hidden, as one archive in the registry value "DockingCBAndSliders" under
// "<path>ZUDPDockManager-<id>".  Each bar keeps its own state (visibility,
// recent places) under keys of its own.
//
// A stored value is outside input.  The writer counts exactly the entries
// it writes, so that the reader never takes one entry's bytes for another.
// The reader checks every count against the bytes left, creates objects
// only of the expected classes, and reads the whole archive into a
// description before anything is moved: a damaged value destroys the
// sliders and frames it made so far and leaves the frame as it was.
#include "ui/docking/ZUDPDockManager.h"

#include "framework/Archive.h"
#include "framework/ScopedValue.h"
#include "framework/win/PaintHold.h"
#include "framework/Exceptions.h"
#include "framework/File.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/PanePlace.h"
#include "ui/docking/LayoutLoadBounds.h"
#include "ui/docking/SavedLayoutRect.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

const char kDockLayoutSection[] = "ZUDPDockManagers";
const char kDockLayoutValue[] = "DockingCBAndSliders";
// Layouts written before this stored-state version have no hidden panes.
const int kHiddenPanesVersion = 0x90200;
// More entries of one kind than this is not a layout of ours.
const int kMaxLayoutEntries = 4096;
// The least each kind of entry takes in an archive.
const ULONGLONG kMinTabbedEntryBytes = 4 + 4 + 8;  // id, tab count, active and location
const ULONGLONG kMinBarEntryBytes = 8;              // kind and id
const ULONGLONG kMinFrameBytes = 2 + 36;            // an object tag and the frame's nine values
const ULONGLONG kMinAutoHideRecordBytes = 4 * 4 + 16 + 3 * 4;

// Every bar below the windows given, by handle, with the values its own
// state load reads into it: a layout that fails to load puts them back.
using LoadedValuesOfBars = std::vector<std::pair<HWND, CZUDPBaseControlBar::LoadedValues>>;
LoadedValuesOfBars LoadedValuesBelow(const std::vector<HWND>& roots)
{
    LoadedValuesOfBars values;
    for (HWND hRoot : roots)
        ::EnumChildWindows(
            hRoot,
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, CWnd::FromHandlePermanent(hWnd))) {
                    auto& out = *reinterpret_cast<LoadedValuesOfBars*>(lParam);
                    out.emplace_back(hWnd, CZUDPBaseControlBar::LoadedValues());
                    pBar->TakeLoadedValues(out.back().second);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&values));
    return values;
}

// A count read from an archive, checked against its bound and the bytes
// that are left.
int ReadLayoutCount(CArchive& ar, int nMax, ULONGLONG nMinBytes)
{
    int32_t nCount = 0;
    ar >> nCount;
    if (nCount < 0 || nCount > nMax)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(ULONGLONG(nCount), nMinBytes);
    return nCount;
}

BOOL LayoutReadsHiddenPanes()
{
    const CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    return pWorkspace != nullptr && pWorkspace->GetStoredStateVersion() >= kHiddenPanesVersion;
}

// The docking pane a slider of the auto-hide list carries, or null.
CZUDPDockingControlBar* LayoutCarriedPane(CObject* pObject)
{
    CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pObject);
    return pSlider != nullptr ? DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pSlider->GetCarriedPane()) : nullptr;
}

// The control id of a tabbed pane's first tab pane, or -1.
int FirstTabPaneId(CZUDPBaseTabbedBar* pTabbed)
{
    for (int i = 0; i < pTabbed->GetTabCount(); ++i) {
        CWnd* pTab = pTabbed->GetTabPane(i, TRUE);
        if (HasHandle(pTab) && pTab->GetDlgCtrlID() != -1)
            return pTab->GetDlgCtrlID();
    }
    return -1;
}

// The pane of a slider's tree with a control id, or the tabbed pane that
// holds a tab with it; null when none.
CZUDPDockingControlBar* FindPaneInSlider(CZUDPSlider* pSlider, UINT nID)
{
    CZUDPBarContainerManager* pManager = pSlider != nullptr ? pSlider->GetManager() : nullptr;
    if (pManager == nullptr)
        return nullptr;
    // A tabbed pane the load made is known by the tab ids it recorded.
    if (CZUDPDockingControlBar* pLoaded = pManager->FindPaneByTabId(nID))
        return pLoaded;
    for (POSITION pos = pManager->GetPanes().GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pManager->GetPanes().GetNext(pos));
        if (!HasHandle(pPane))
            continue;
        if (UINT(pPane->GetDlgCtrlID()) == nID)
            return pPane;
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
        if (pTabbed != nullptr && pTabbed->FindTabPaneById(nID) != nullptr)
            return pPane;
    }
    return nullptr;
}

// The frame side a loaded default slider's group is docked at.  The
// slider's record keeps its rectangle and its orientation, not the side;
// but the frame's layout lays a group out on the side of its slider that
// faces the frame's edge (a group at the left has the slider along its
// right edge, one at the bottom along its top edge), so the saved docked
// places of the panes bound to the slider lie before the slider (left,
// above) or after it (right, below).  That is found whichever pane is
// bound first and whatever sides the panes recorded as recent (a pane
// docked beside another, or as a tab, keeps the recent side of wherever
// it was docked before, or the default one).  A pane whose part the group
// keeps while it is away (pinned to a strip, a tabbed document, floating)
// saved the place it left, where the slider lay then: the group may have
// moved since (a group outside it at that side went), so its place says
// nothing of the slider's saved rectangle.  It recorded the group's side
// as it left, though, and a group keeps its side: that side, read back
// with the pane's saved state, counts for it where it fits the slider.
// When no pane has a saved place, or the places disagree (a damaged
// state), the half of the frame the slider lies in decides.  The side
// always fits the orientation: a group laid out across its slider would
// have no width or no height.
DWORD LoadedGroupSide(CZUDPSlider* pSlider, const std::vector<CZUDPDockingControlBar*>& bound,
                      const std::vector<CZUDPDockingControlBar*>& away)
{
    const BOOL bHorz = pSlider->IsHorizontal();
    CWnd* pSite = HasHandle(pSlider) ? pSlider->GetParent() : nullptr;
    CRect rectSlider, rectSite;
    if (pSite != nullptr) {
        pSlider->GetWindowRect(&rectSlider);
        pSite->ScreenToClient(&rectSlider);
        pSite->GetClientRect(&rectSite);
    }
    auto along = [bHorz](const CRect& rect) { return bHorz ? rect.CenterPoint().y : rect.CenterPoint().x; };
    const int nSlider = along(rectSlider);
    const DWORD dwSideBefore = bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
    const DWORD dwSideAfter = bHorz ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
    int nBefore = 0, nAfter = 0;
    auto countPlace = [&](CZUDPDockingControlBar* pPane) {
        const CRect rect = pPane->GetRecentDockedRect();  // the site's client coordinates
        if (!IsDockedPlace(rect))
            return;
        nBefore += along(rect) < nSlider;
        nAfter += along(rect) > nSlider;
    };
    if (pSite != nullptr) {
        for (CZUDPDockingControlBar* pPane : bound)
            countPlace(pPane);
        for (CZUDPDockingControlBar* pPane : away) {
            const DWORD dwRecorded = pPane->GetRecentDockInfo().m_dwRecentAlignment & CBRS_ALIGN_ANY;
            if (pPane->IsRestoredFromRegistry() && (dwRecorded == dwSideBefore || dwRecorded == dwSideAfter)) {
                nBefore += dwRecorded == dwSideBefore;
                nAfter += dwRecorded == dwSideAfter;
            } else {
                countPlace(pPane);
            }
        }
    }
    BOOL bBefore = nBefore > 0;
    if (bBefore == (nAfter > 0))
        bBefore = nSlider <= along(rectSite);
    return bBefore ? dwSideBefore : dwSideAfter;
}

// The id a floating frame is written under: its pane's (a group's first
// pane's), or the first tab's of a tabbed pane without one; -1 when none.
// Frames go into the layout in this order, so that saving the same layout
// twice writes the same bytes whatever order the frames were made in.
int FloatingFrameOrderId(CZUDPMiniFrameWnd* pFrame)
{
    CWnd* pBar = pFrame->GetHostedBar();
    if (CZUDPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pFrame))
        pBar = pMulti->GetContainerManager().GetFirstPane();
    if (!HasHandle(pBar))
        return -1;
    if (pBar->GetDlgCtrlID() != -1 && pBar->GetDlgCtrlID() != 0)
        return pBar->GetDlgCtrlID();
    CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pBar);
    return pTabbed != nullptr ? FirstTabPaneId(pTabbed) : -1;
}

// A single-pane floating frame whose bar has no id of its own (and is no
// tabbed pane with tabs) cannot be found again by a later load.
BOOL IsSavableFrame(CZUDPMiniFrameWnd* pFrame)
{
    if (!HasHandle(pFrame) || pFrame->HasHostedBar() <= 0)
        return FALSE;
    if (pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd)))
        return TRUE;
    CWnd* pBar = pFrame->GetHostedBar();
    if (!HasHandle(pBar))
        return FALSE;
    if (pBar->GetDlgCtrlID() != -1 && pBar->GetDlgCtrlID() != 0)
        return TRUE;
    CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pBar);
    return pTabbed != nullptr && pTabbed->GetTabCount() > 0;
}

// The tabbed panes whose tabs the layout's list of tabbed panes keeps: each
// with an id of its own, docked, pinned or floating (its group's or its
// floating frame's record names it by that id alone), and one without an
// id floating alone in a frame (listed by the id -1, in the order its frame
// is written, and found again by the ids of its tabs).  Any other tabbed
// pane keeps its tabs in its group's or frame's record.  The load puts the
// tabs back in their order, with their active tab, on the pane found,
// wherever the load put it.
std::vector<CZUDPBaseTabbedBar*> TabbedPanesListedWithTheirTabs(const CObList& bars, const CObList& autoHideBars,
                                                                const std::vector<CZUDPMiniFrameWnd*>& frames)
{
    std::vector<CZUDPBaseTabbedBar*> tabbed;
    auto add = [&tabbed](CObject* pObject, BOOL bAloneInFrame) {
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pObject);
        if (!HasHandle(pTabbed) || pTabbed->GetTabWnd() == nullptr ||
            std::find(tabbed.begin(), tabbed.end(), pTabbed) != tabbed.end())
            return;
        if (pTabbed->GetDlgCtrlID() != -1 || (bAloneInFrame && pTabbed->GetTabCount() > 0))
            tabbed.push_back(pTabbed);
    };
    for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;)
        add(bars.GetNext(pos), FALSE);
    for (POSITION pos = autoHideBars.GetHeadPosition(); pos != nullptr;)
        add(LayoutCarriedPane(autoHideBars.GetNext(pos)), FALSE);
    for (CZUDPMiniFrameWnd* pFrame : frames) {
        if (auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pFrame)) {
            const CObList& panes = pMulti->GetContainerManager().GetPanes();
            for (POSITION p = panes.GetHeadPosition(); p != nullptr;)
                add(panes.GetNext(p), FALSE);
        } else {
            add(pFrame->GetHostedBar(), TRUE);
        }
    }
    return tabbed;
}

// The ids of a tabbed pane's tab panes that have one, at most nMax.
std::vector<int> TabPaneIds(CZUDPBaseTabbedBar* pTabbed, size_t nMax)
{
    std::vector<int> ids;
    for (int i = 0; i < pTabbed->GetTabCount() && ids.size() < nMax; ++i) {
        CWnd* pTab = pTabbed->GetTabPane(i, TRUE);
        if (HasHandle(pTab) && pTab->GetDlgCtrlID() != -1 && pTab->GetDlgCtrlID() != 0)
            ids.push_back(pTab->GetDlgCtrlID());
    }
    return ids;
}

// A tabbed pane without an id of its own that holds a pane of one of the
// ids a record saved for its tabs, and that no earlier record took; null
// when none.  The id -1 names every pane without one, so such a pane is
// found again by its tabs.
CZUDPBaseTabbedBar* IdlessTabbedPaneHolding(const CZUDPDockManager& manager, const std::vector<int>& tabIds,
                                            const std::vector<HWND>& taken)
{
    for (int nTabID : tabIds) {
        if (nTabID == -1 || nTabID == 0)
            continue;
        auto* pTab = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, manager.LocateBarById(UINT(nTabID), TRUE));
        CZUDPBaseTabbedBar* pTabbed = HasHandle(pTab) ? pTab->GetParentTabbedBar() : nullptr;
        if (HasHandle(pTabbed) && pTabbed->GetDlgCtrlID() == -1 &&
            std::find(taken.begin(), taken.end(), pTabbed->GetSafeHwnd()) == taken.end())
            return pTabbed;
    }
    return nullptr;
}

// What a loaded archive describes, held until it was read whole.
struct DockLayoutDescription {
    struct TabData {
        CZUDPBaseTabbedBar* pBar = nullptr;
        CList<CZUDPRestoredTabInfo*, CZUDPRestoredTabInfo*> tabs;
        int nActive = 0;
        int nLocation = 0;
        ~TabData()
        {
            while (!tabs.IsEmpty())
                delete tabs.RemoveHead();
        }
    };
    std::vector<std::unique_ptr<TabData>> tabbed;
    // Bars in the order read (the loaded list takes them in reverse).
    std::vector<CZUDPBaseControlBar*> bars;
    std::vector<std::pair<CZUDPDockingControlBar*, CZUDPSlider*>> bindings;
    std::vector<CZUDPSlider*> sliders;
    std::vector<CZUDPMiniFrameWnd*> frames;
    // The tabbed panes without an id of their own the list of tabbed panes
    // found by their tabs, in its order (null where none was found): the
    // frames that float one alone name it by the id -1, in the same order.
    std::vector<HWND> idlessTabbed;
    std::vector<ZUDP_AUTOHIDEBAR_SAVE_INFO> autoHide;
    std::vector<UINT> hiddenIds;

    // The panes bound to a slider, in the order they were bound.
    std::vector<CZUDPDockingControlBar*> PanesBoundTo(const CZUDPSlider* pSlider) const
    {
        std::vector<CZUDPDockingControlBar*> panes;
        for (const auto& binding : bindings)
            if (binding.second == pSlider)
                panes.push_back(binding.first);
        return panes;
    }
    BOOL IsBound(const CZUDPDockingControlBar* pPane) const
    {
        for (const auto& binding : bindings)
            if (binding.first == pPane)
                return TRUE;
        return FALSE;
    }
    // The windows made while reading go again.
    void Discard()
    {
        for (CZUDPMiniFrameWnd* pFrame : frames)
            if (HasHandle(pFrame))
                pFrame->DestroyWindow();
        frames.clear();
        for (CZUDPSlider* pSlider : sliders)
            if (pSlider->GetManager() != nullptr)
                pSlider->GetManager()->DiscardLoadedTree();
        for (CZUDPSlider* pSlider : sliders)
            if (HasHandle(pSlider))
                pSlider->DestroyWindow();  // deletes itself
            else
                delete pSlider;
        sliders.clear();
    }
};

} // namespace

// ---------------------------------------------------------------------------
// One auto-hidden pane

void ZUDP_AUTOHIDEBAR_SAVE_INFO::CopyFrom(const ZUDP_AUTOHIDEBAR_SAVE_INFO& src)
{
    m_nBarID = src.m_nBarID;
    m_dwBarAlignment = src.m_dwBarAlignment;
    m_bIsVisible = src.m_bIsVisible;
    m_lstSiblingBars.RemoveAll();
    m_lstSiblingBars.AddTail(const_cast<CList<UINT, UINT>*>(&src.m_lstSiblingBars));
    m_rectBar = src.m_rectBar;
    m_bFirstInGroup = src.m_bFirstInGroup;
    m_bLastInGroup = src.m_bLastInGroup;
    m_bActiveInGroup = src.m_bActiveInGroup;
}

void ZUDP_AUTOHIDEBAR_SAVE_INFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_nBarID) << int32_t(m_dwBarAlignment) << int32_t(m_bIsVisible);
        // The pane-id list: empty, but for a tabbed pane without an id of
        // its own (saved as -1), the ids of its tabs, by which the load
        // finds it again.
        ar << int32_t(m_lstSiblingBars.GetCount());
        for (POSITION pos = m_lstSiblingBars.GetHeadPosition(); pos != nullptr;)
            ar << int32_t(m_lstSiblingBars.GetNext(pos));
        ar.Write(&m_rectBar, sizeof(RECT));
        ar << int32_t(m_bFirstInGroup) << int32_t(m_bLastInGroup) << int32_t(m_bActiveInGroup);
        return;
    }
    int32_t nID = 0, nSide = 0, nVisible = 0;
    ar >> nID >> nSide >> nVisible;
    const int nSiblings = ReadLayoutCount(ar, kMaxSiblingBars, 4);
    CList<UINT, UINT> siblings;
    for (int i = 0; i < nSiblings; ++i) {
        int32_t nSibling = 0;
        ar >> nSibling;
        if (nSibling != -1)
            siblings.AddTail(UINT(nSibling));
    }
    RECT rect = {};
    ar.EnsureRead(&rect, sizeof(rect));
    int32_t nFirst = 0, nLast = 0, nActive = 0;
    ar >> nFirst >> nLast >> nActive;
    // A side that is not exactly one side is not ours.
    const DWORD dwSide = DWORD(nSide);
    if (dwSide != CBRS_ALIGN_LEFT && dwSide != CBRS_ALIGN_TOP && dwSide != CBRS_ALIGN_RIGHT &&
        dwSide != CBRS_ALIGN_BOTTOM)
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_nBarID = UINT(nID);
    m_dwBarAlignment = dwSide;
    m_bIsVisible = nVisible != 0;
    m_lstSiblingBars.RemoveAll();
    m_lstSiblingBars.AddTail(&siblings);
    m_rectBar = rect;
    m_rectBar.NormalizeRect();
    m_bFirstInGroup = nFirst != 0;
    m_bLastInGroup = nLast != 0;
    m_bActiveInGroup = nActive != 0;
}

// ---------------------------------------------------------------------------
// The archive

CString CZUDPDockManager::LayoutKeyPath(LPCTSTR lpszProfileName, UINT uiID)
{
    const CString strPath = BuildRegistrySectionPath(kDockLayoutSection, lpszProfileName);
    if (strPath.IsEmpty())
        return CString();
    CString strKey;
    strKey.Format("%sZUDPDockManager-%d", (LPCTSTR)strPath, int(uiID));
    return strKey;
}

void CZUDPDockManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreLayout(ar);
    else
        ReadLayout(ar);
}

void CZUDPDockManager::SettleLayoutForWriting()
{
    // Tabbed panes that lost their tabs are no part of a layout.
    std::vector<CZUDPBaseTabbedBar*> empty;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, m_lstBars.GetNext(pos));
        if (HasHandle(pTabbed) && pTabbed->GetTabCount() == 0 && pTabbed->CanFloat())
            empty.push_back(pTabbed);
    }
    for (CZUDPBaseTabbedBar* pTabbed : empty)
        pTabbed->UndockBar(TRUE);
    // A node no pane's record holds any more goes as its tree is written
    // (a pane alone in its node takes the node's part): a pane closed in
    // it saves the shares of the tree that is written, not of the one
    // before.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;)
        if (CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, m_lstBars.GetNext(pos)))
            if (HasHandle(pSlider) && pSlider->IsDefault() && pSlider->GetManager() != nullptr)
                pSlider->GetManager()->ReleaseEmptyNodesForWriting();
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;)
        if (auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, m_lstMiniFrames.GetNext(pos)); HasHandle(pFrame))
            pFrame->GetContainerManager().ReleaseEmptyNodesForWriting();
}

void CZUDPDockManager::StoreLayout(CArchive& ar)
{
    SettleLayoutForWriting();

    // Every entry is collected first and counted as written.
    std::vector<CZUDPMiniFrameWnd*> frames;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (IsSavableFrame(pFrame))
            frames.push_back(pFrame);
    }
    {
        // Frames without an id keep their list order, after the others.
        std::vector<std::pair<unsigned, CZUDPMiniFrameWnd*>> keyed;
        for (CZUDPMiniFrameWnd* pFrame : frames)
            keyed.emplace_back(unsigned(FloatingFrameOrderId(pFrame)), pFrame);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            frames[i] = keyed[i].second;
    }
    // A tabbed pane without an id floating alone is listed in its frame's
    // order: the load hands each such frame the pane its entry found.
    const std::vector<CZUDPBaseTabbedBar*> tabbed = TabbedPanesListedWithTheirTabs(m_lstBars, m_lstAutoHideBars, frames);
    struct BarEntry {
        CZUDPSlider* pSlider;
        int nID;
        int nTabID;
    };
    std::vector<BarEntry> entries;
    for (POSITION pos = m_lstBars.GetTailPosition(); pos != nullptr;) {
        CObject* pObject = m_lstBars.GetPrev(pos);
        if (CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pObject)) {
            // A group whose only panes are away (pinned to a strip, or
            // shown as tabbed documents) keeps its place among the groups:
            // they come back to it (the next start puts a document's pane
            // back there before it makes it a document again, and a pane
            // docked again goes back there, beside the same neighbours).
            // A group that holds a pane of its own that cannot float stays
            // out of the layout, whatever its away panes recorded.
            if (pSlider->AnyPaneCanFloat() ||
                (pSlider->IsDefault() && !pSlider->IsAutoHideMode() && pSlider->GetManager() != nullptr &&
                 pSlider->GetManager()->IsEmpty() && pSlider->GetManager()->KeepsPartForAwayPane()))
                entries.push_back({pSlider, 0, 0});
            continue;
        }
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pObject);
        if (!HasHandle(pPane) || !pPane->CanFloat())
            continue;
        const int nID = pPane->GetDlgCtrlID();
        if (nID != -1) {
            entries.push_back({nullptr, nID, 0});
            continue;
        }
        // A pane without an id is found again by its first tab; a pane
        // that has neither is not written.
        CZUDPBaseTabbedBar* pTabbedPane = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
        const int nTabID = pTabbedPane != nullptr ? FirstTabPaneId(pTabbedPane) : -1;
        if (nTabID != -1)
            entries.push_back({nullptr, -1, nTabID});
    }
    std::vector<ZUDP_AUTOHIDEBAR_SAVE_INFO> records;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = LayoutCarriedPane(m_lstAutoHideBars.GetNext(pos));
        if (!HasHandle(pPane))
            continue;
        ZUDP_AUTOHIDEBAR_SAVE_INFO info;
        info.m_nBarID = UINT(pPane->GetDlgCtrlID());
        info.m_dwBarAlignment = pPane->GetDockedSide();
        info.m_bIsVisible = g_autoHiddenFollowStrip ? pPane->IsBarVisible() : TRUE;
        if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
            pTabbed != nullptr && pTabbed->GetDlgCtrlID() == -1)
            for (int nTabID : TabPaneIds(pTabbed, size_t(ZUDP_AUTOHIDEBAR_SAVE_INFO::kMaxSiblingBars)))
                info.m_lstSiblingBars.AddTail(UINT(nTabID));
        pPane->GetWindowRect(&info.m_rectBar);
        if (info.m_rectBar.IsRectEmpty())
            info.m_rectBar = pPane->GetSlideOutRect();
        if (CZUDPAutoHideToolBar* pStrip = pPane->GetAutoHideStrip()) {
            info.m_bFirstInGroup = pStrip->IsGroupStart();
            info.m_bLastInGroup = pStrip->IsGroupEnd();
            info.m_bActiveInGroup = pStrip->GetShowActivateFlag();
        }
        records.push_back(info);
    }

    ar << int32_t(tabbed.size());
    for (CZUDPBaseTabbedBar* pTabbed : tabbed) {
        ar << int32_t(pTabbed->GetDlgCtrlID());
        pTabbed->SerializeTabWindow(ar);
    }
    ar << int32_t(entries.size());
    for (const BarEntry& entry : entries) {
        if (entry.pSlider != nullptr) {
            ar << int32_t(0);
            entry.pSlider->Serialize(ar);
        } else {
            ar << int32_t(1) << int32_t(entry.nID);
            if (entry.nID == -1)
                ar << int32_t(entry.nTabID);
        }
    }
    ar << int32_t(frames.size());
    for (CZUDPMiniFrameWnd* pFrame : frames)
        ar.WriteObject(pFrame);
    ar << int32_t(records.size());
    for (ZUDP_AUTOHIDEBAR_SAVE_INFO& info : records)
        info.Serialize(ar);
    ar << int32_t(m_lstRestoredHiddenBars.GetCount());
    for (POSITION pos = m_lstRestoredHiddenBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane =
            DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(m_lstRestoredHiddenBars.GetNext(pos)));
        ar << int32_t(HasHandle(pPane) ? pPane->GetDlgCtrlID() : -1);
    }
}

void CZUDPDockManager::ReadLayout(CArchive& ar)
{
    DockLayoutDescription layout;
    try {
        const int nTabbed = ReadLayoutCount(ar, kMaxLayoutEntries, kMinTabbedEntryBytes);
        for (int i = 0; i < nTabbed; ++i) {
            int32_t nID = 0;
            ar >> nID;
            auto data = std::make_unique<DockLayoutDescription::TabData>();
            CZUDPBaseTabWnd::ReadSavedTabs(ar, data->tabs, data->nActive, data->nLocation);
            // A tabbed pane that is gone leaves its tab data read and unused.
            // One without an id of its own is the one that holds its tabs:
            // the id -1 names any pane without one.
            if (nID != -1) {
                data->pBar = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, LocateBarById(UINT(nID), TRUE));
            } else {
                std::vector<int> tabIds;
                for (POSITION pos = data->tabs.GetHeadPosition(); pos != nullptr;)
                    tabIds.push_back(data->tabs.GetNext(pos)->m_nControlID);
                data->pBar = IdlessTabbedPaneHolding(*this, tabIds, layout.idlessTabbed);
                layout.idlessTabbed.push_back(data->pBar != nullptr ? data->pBar->GetSafeHwnd() : nullptr);
            }
            if (data->pBar != nullptr && data->pBar->GetTabWnd() != nullptr)
                layout.tabbed.push_back(std::move(data));
        }

        const int nBars = ReadLayoutCount(ar, kMaxLayoutEntries, kMinBarEntryBytes);
        CZUDPSlider* pCurrent = nullptr;
        CList<UINT, UINT> pending;
        auto bind = [&layout](CZUDPDockingControlBar* pPane, CZUDPSlider* pSlider) {
            if (layout.IsBound(pPane))
                return;
            // A pane goes into its group's tree where the tree names it;
            // one the tree does not name would lie beside the tree's parts.
            if (pSlider->GetManager() == nullptr || !pSlider->GetManager()->TreeNamesPane(pPane))
                AfxThrowArchiveException(CArchiveException::badIndex);
            layout.bindings.emplace_back(pPane, pSlider);
            layout.bars.push_back(pPane);
        };
        for (int i = 0; i < nBars; ++i) {
            int32_t nKind = 0;
            ar >> nKind;
            if (nKind == 0) {
                CRuntimeClass* pClass = g_sliderClass != nullptr ? g_sliderClass : RUNTIME_CLASS(CZUDPSlider);
                CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pClass->CreateObject());
                if (pSlider == nullptr)
                    AfxThrowArchiveException(CArchiveException::badClass);
                pSlider->Init(TRUE, m_pFrame);
                try {
                    pSlider->Serialize(ar);
                } catch (...) {
                    if (HasHandle(pSlider))
                        pSlider->DestroyWindow();
                    else
                        delete pSlider;
                    throw;
                }
                layout.sliders.push_back(pSlider);
                layout.bars.push_back(pSlider);
                pCurrent = pSlider;
                for (POSITION pos = pending.GetHeadPosition(); pos != nullptr;) {
                    POSITION posThis = pos;
                    CZUDPDockingControlBar* pPane = FindPaneInSlider(pSlider, pending.GetNext(pos));
                    if (pPane != nullptr) {
                        bind(pPane, pSlider);
                        pending.RemoveAt(posThis);
                    }
                }
                continue;
            }
            if (nKind != 1)
                AfxThrowArchiveException(CArchiveException::badSchema);
            int32_t nID = 0;
            ar >> nID;
            CZUDPDockingControlBar* pPane = nullptr;
            if (nID == -1) {
                ar >> nID;
                pPane = FindPaneInSlider(pCurrent, UINT(nID));
            } else if (pCurrent != nullptr) {
                pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, LocateBarById(UINT(nID), TRUE));
            }
            // A pane not found (or met before any slider) waits for a slider
            // that knows it; one no slider knows is dropped.
            if (pPane != nullptr && pCurrent != nullptr)
                bind(pPane, pCurrent);
            else if (pending.GetCount() < kMaxLayoutEntries)
                pending.AddTail(UINT(nID));
        }

        const int nFrames = ReadLayoutCount(ar, kMaxLayoutEntries, kMinFrameBytes);
        for (int i = 0; i < nFrames; ++i) {
            CObject* pObject = nullptr;
            {
                ScopedValue<CWnd*> loadParent(g_miniFrameLoadParent, m_pFrame);
                pObject = ar.ReadOwnedObject(RUNTIME_CLASS(CZUDPMiniFrameWnd));
            }
            CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pObject);
            if (pFrame == nullptr) {
                delete pObject;
                AfxThrowArchiveException(CArchiveException::badClass);
            }
            layout.frames.push_back(pFrame);
        }
        size_t nIdless = 0;
        for (CZUDPMiniFrameWnd* pFrame : layout.frames)
            if (pFrame->GetSavedBarId() == -1 && !pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd)) &&
                nIdless < layout.idlessTabbed.size())
                pFrame->SetSavedBarWindow(layout.idlessTabbed[nIdless++]);

        const int nRecords = ReadLayoutCount(ar, kMaxLayoutEntries, kMinAutoHideRecordBytes);
        for (int i = 0; i < nRecords; ++i) {
            ZUDP_AUTOHIDEBAR_SAVE_INFO info;
            info.Serialize(ar);
            layout.autoHide.push_back(info);
        }

        if (LayoutReadsHiddenPanes()) {
            const int nHidden = ReadLayoutCount(ar, kMaxLayoutEntries, 4);
            for (int i = 0; i < nHidden; ++i) {
                int32_t nID = 0;
                ar >> nID;
                layout.hiddenIds.push_back(UINT(nID));
            }
        }
    } catch (...) {
        layout.Discard();
        throw;
    }

    // Read whole: the description becomes the loaded layout.
    m_lstLoadedBars.RemoveAll();
    m_lstLoadedTabbedBars.RemoveAll();
    m_lstLoadedMiniFrames.RemoveAll();
    m_lstLoadedAutoHideInfo.RemoveAll();
    m_mapLoadedSliders.RemoveAll();
    for (auto& data : layout.tabbed) {
        data->pBar->GetTabWnd()->AdoptRestoredTabs(data->tabs, data->nActive, data->nLocation);
        m_lstLoadedTabbedBars.AddTail(data->pBar->GetSafeHwnd());
    }
    // A pane that went with its window as it left its strip (a tabbed
    // pane whose tabs all left it) is no part of the loaded layout: what
    // follows would use the freed pane.
    std::vector<CZUDPDockingControlBar*> gone;
    for (const auto& binding : layout.bindings) {
        if (LeaveAutoHideForLayout(binding.first))
            m_mapLoadedSliders.SetAt(binding.first, binding.second->GetSafeHwnd());
        else
            gone.push_back(binding.first);
    }
    if (!gone.empty()) {
        auto isGone = [&gone](const CObject* pBar) {
            return std::find(gone.begin(), gone.end(), pBar) != gone.end();
        };
        layout.bindings.erase(std::remove_if(layout.bindings.begin(), layout.bindings.end(),
                                             [&](const auto& binding) { return isGone(binding.first); }),
                              layout.bindings.end());
        layout.bars.erase(std::remove_if(layout.bars.begin(), layout.bars.end(), isGone), layout.bars.end());
    }
    // The sliders' archives have no side: each slider takes the side its
    // group lies at (its panes', and those of the parts it keeps for panes
    // that were away), and its panes take the slider's.
    for (CZUDPSlider* pSlider : layout.sliders) {
        if (pSlider->GetDockedSide() != 0)
            continue;
        std::vector<CZUDPDockingControlBar*> away;
        if (pSlider->GetManager() != nullptr)
            for (int nID : pSlider->GetManager()->KeptPartIds())
                if (auto* pKept = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, LocateBarById(UINT(nID), TRUE)))
                    away.push_back(pKept);
        pSlider->SetDockedSide(LoadedGroupSide(pSlider, layout.PanesBoundTo(pSlider), away));
    }
    for (const auto& binding : layout.bindings)
        binding.first->SetDockedSide(binding.second->GetDockedSide());
    for (auto it = layout.bars.rbegin(); it != layout.bars.rend(); ++it)
        m_lstLoadedBars.AddTail(*it);
    for (CZUDPMiniFrameWnd* pFrame : layout.frames)
        m_lstLoadedMiniFrames.AddTail(pFrame);
    for (const ZUDP_AUTOHIDEBAR_SAVE_INFO& info : layout.autoHide)
        m_lstLoadedAutoHideInfo.AddTail(info);
    for (UINT nID : layout.hiddenIds) {
        if (nID == UINT(-1))
            continue;
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, LocateBarById(nID, TRUE));
        if (!HasHandle(pPane) || m_lstRestoredHiddenBars.Find(pPane->GetSafeHwnd()) != nullptr ||
            layout.IsBound(pPane))
            continue;
        TakeOutOfPlace(pPane, m_pFrame, FALSE);
        pPane->ShowWindow(SW_HIDE);
        AddHiddenBar(pPane);
    }
}

// ---------------------------------------------------------------------------
// The registry

std::vector<CZUDPDockingControlBar*> CZUDPDockManager::GetTabbedDocumentPanes() const
{
    std::vector<CZUDPDockingControlBar*> panes;
    if (HasHandle(m_pFrame))
        ::EnumChildWindows(
            m_pFrame->GetSafeHwnd(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hWnd));
                if (pPane != nullptr && pPane->IsTabbedDocument())
                    reinterpret_cast<std::vector<CZUDPDockingControlBar*>*>(lParam)->push_back(pPane);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&panes));
    return panes;
}

BOOL CZUDPDockManager::SaveState(LPCTSTR lpszProfileName, UINT uiID)
{
    ScopedValue<BOOL> saving(g_savingDockLayout, TRUE);
    const CString strKey = LayoutKeyPath(lpszProfileName, uiID);
    SettleLayoutForWriting();

    // Each bar keeps its own state; toolbars are saved with the frame.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (HasHandle(pBar) && !pBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)))
            pBar->SaveBarState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, m_lstAutoHideBars.GetNext(pos));
        CZUDPDockingControlBar* pPane = LayoutCarriedPane(pSlider);
        if (pSlider->IsDefault() && HasHandle(pPane))
            pPane->SaveBarState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (HasHandle(pFrame))
            pFrame->SaveHostedBarState(lpszProfileName, -1);
    }
    // A pane shown as a tabbed document is in none of the lists, and the
    // next start makes it one again: its state keeps the place it docks
    // back at.
    for (CZUDPDockingControlBar* pPane : GetTabbedDocumentPanes())
        pPane->SaveBarState(lpszProfileName, -1, (UINT)-1);

    BYTE* pBytes = nullptr;
    UINT nBytes = 0;
    try {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            Serialize(ar);
            ar.Close();
        }
        nBytes = UINT(file.GetLength());
        pBytes = file.Detach();
    } catch (CException* e) {
        e->Delete();
        std::free(pBytes);
        return FALSE;
    }
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(pBytes, &std::free);
    if (strKey.IsEmpty() || bytes == nullptr || nBytes == 0)
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    return reg.CreateKey(strKey) && reg.Write(kDockLayoutValue, bytes.get(), nBytes);
}

BOOL CZUDPDockManager::LoadState(LPCTSTR lpszProfileName, UINT uiID)
{
    // The bars' states and the layout check every place they read against
    // one asking of the desktop.
    const CLayoutLoadBounds bounds;
    const CString strKey = LayoutKeyPath(lpszProfileName, uiID);
    std::vector<HWND> roots;
    if (HasHandle(m_pFrame))
        roots.push_back(m_pFrame->GetSafeHwnd());
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;)
        if (CWnd* pFrame = DYNAMIC_DOWNCAST(CWnd, m_lstMiniFrames.GetNext(pos)); HasHandle(pFrame))
            roots.push_back(pFrame->GetSafeHwnd());
    const LoadedValuesOfBars valuesBefore = LoadedValuesBelow(roots);

    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (HasHandle(pBar) && !pBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)))
            pBar->LoadBarState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = LayoutCarriedPane(m_lstAutoHideBars.GetNext(pos));
        if (HasHandle(pPane))
            pPane->LoadBarState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (HasHandle(pFrame))
            pFrame->LoadHostedBarState(lpszProfileName, -1);
    }

    if (strKey.IsEmpty())
        return FALSE;
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
        if (!reg.Open(strKey) || !reg.ReadBinary(kDockLayoutValue, &pData, &nBytes))
            return FALSE;
    }
    std::unique_ptr<BYTE[]> data(pData);
    BOOL bRead = FALSE;
    try {
        CMemFile file(data.get(), nBytes);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        bRead = TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // A layout that was not read whole is not applied, and the bars keep
    // what they had before their own states were read: they are not taken
    // for restored ones, and their recent places stay.
    m_bRestoreDisabled = !bRead;
    if (!bRead)
        for (const auto& [hWnd, values] : valuesBefore)
            if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, CWnd::FromHandlePermanent(hWnd)))
                pBar->PutBackLoadedValues(values);
    return bRead;
}

// ---------------------------------------------------------------------------
// Applying a loaded layout

void CZUDPDockManager::TakePaneOutOfPlace(CZUDPDockingControlBar* pPane, CWnd* pNewParent, BOOL bDestroyEmptyFrame)
{
    if (HasHandle(pPane) && HasHandle(pNewParent))
        TakeOutOfPlace(pPane, pNewParent, bDestroyEmptyFrame);
}

namespace {

// What the steps of applying a loaded layout share: the manager, its frame
// and the manager's lists they read and change.
struct LoadedLayout {
    CZUDPDockManager& manager;
    CFrameWnd* pFrame;
    CObList& bars;          // the bar list, in layout order
    CObList& autoHideBars;  // the sliders of auto-hidden panes
    CObList& miniFrames;
    // What the load read.
    CObList& loadedBars;
    CObList& loadedMiniFrames;
    CList<HWND, HWND>& loadedTabbedBars;  // re-found at each use
    CList<ZUDP_AUTOHIDEBAR_SAVE_INFO, const ZUDP_AUTOHIDEBAR_SAVE_INFO&>& loadedAutoHideInfo;
    CMap<CZUDPDockingControlBar*, CZUDPDockingControlBar*, HWND, HWND>& loadedSliders;
    // The panes that went back into the parts their groups kept for them.
    std::vector<CZUDPDockingControlBar*> returnedToKeptParts;
    // The panes the layout floats whose docked place is a part their group
    // kept for them (by window: the load may end a floating frame's pane).
    std::vector<HWND> floatingFromKeptParts;
};

// 1. Auto-hidden panes leave their strips; the layout's records put
// them back.
void LeaveAutoHideStrips(LoadedLayout& layout)
{
    std::vector<CZUDPDockingControlBar*> autoHidden;
    for (POSITION pos = layout.autoHideBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = LayoutCarriedPane(layout.autoHideBars.GetNext(pos));
        if (HasHandle(pPane) && pPane->IsAutoHideMode() && pPane->GetAutoHideStrip() != nullptr &&
            pPane->GetAutoHideStrip()->IsGroupStart())
            autoHidden.push_back(pPane);
    }
    for (CZUDPDockingControlBar* pPane : autoHidden)
        LeaveAutoHideForLayout(pPane);
}

// 2. Loaded panes leave the sliders they sit in for their loaded ones.
void BindLoadedSliders(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, layout.loadedBars.GetNext(pos));
        HWND hSlider = nullptr;
        if (!HasHandle(pPane) || !layout.loadedSliders.Lookup(pPane, hSlider))
            continue;
        CZUDPSlider* pLoaded = DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(hSlider));
        if (pLoaded != nullptr && pPane->GetDefaultSlider() != pLoaded)
            pPane->SetDefaultSlider(pLoaded);
    }
}

// The panes of the tabs the layout's list of tabbed panes saved for a
// tabbed pane (none for a pane it does not list).
std::vector<int> SavedTabPaneIds(LoadedLayout& layout, CZUDPBaseTabbedBar* pTabbed)
{
    std::vector<int> ids;
    if (pTabbed == nullptr || pTabbed->GetTabWnd() == nullptr ||
        layout.loadedTabbedBars.Find(pTabbed->GetSafeHwnd()) == nullptr)
        return ids;
    const CList<CZUDPRestoredTabInfo*, CZUDPRestoredTabInfo*>& saved = pTabbed->GetTabWnd()->GetRestoredTabs();
    for (POSITION p = saved.GetHeadPosition(); p != nullptr;) {
        const int nID = saved.GetNext(p)->m_nControlID;
        if (nID != -1 && nID != 0)
            ids.push_back(nID);
    }
    return ids;
}

// The panes of a tabbed pane's saved tabs that sit elsewhere (where the
// program made them) come back to it as its tabs.
void BringTabsHome(LoadedLayout& layout, CZUDPBaseTabbedBar* pTabbed, const std::vector<int>& ids)
{
    if (ids.empty())
        return;
    // The tab strip is laid out once, after the last tab came in.
    CZUDPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    if (pTabWnd != nullptr)
        pTabWnd->BeginTabBatch();
    for (int nID : ids) {
        // A tab saved without an id names no pane: -1 is every pane's
        // without one.
        if (nID == -1 || nID == 0)
            continue;
        CZUDPDockingControlBar* pTab =
            DYNAMIC_DOWNCAST(CZUDPDockingControlBar, layout.manager.LocateBarById(UINT(nID), TRUE));
        if (!HasHandle(pTab) || pTab == pTabbed || pTab->GetParentTabbedBar() == pTabbed ||
            pTab->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)))
            continue;
        TakeOutOfPlace(pTab, layout.pFrame, TRUE);
        pTabbed->AddPaneAsTab(pTab, TRUE, FALSE, TRUE);
        // The tab records the tabbed pane's place as it joins it, with the
        // share the tabbed pane had when the tab last recorded it in the
        // run that saved it.
        pTab->KeepSavedDockedShare();
    }
    if (pTabWnd != nullptr)
        pTabWnd->EndTabBatch();
    if (pTabbed->GetTabCount() > 0) {
        pTabbed->ApplyRestoredTabs(FALSE);
        pTabbed->RefreshPlacement();
    }
}

// A tabbed pane the load made takes its tabs back; so does one the
// group's record names by its own id, whose tabs the layout's list of
// tabbed panes keeps (tabs dropped on it come back from wherever the
// program made their panes).
void TakeBackLoadedTabs(LoadedLayout& layout, CZUDPDockingControlBar* pPane)
{
    CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
    CZUDPSlider* pSlider = pPane->GetDefaultSlider();
    const CList<int, int>* pIds = pTabbed != nullptr && pSlider != nullptr && pSlider->GetManager() != nullptr
                                      ? pSlider->GetManager()->GetLoadedTabIds(pTabbed)
                                      : nullptr;
    std::vector<int> ids;
    if (pIds != nullptr) {
        for (POSITION p = pIds->GetHeadPosition(); p != nullptr;)
            ids.push_back(pIds->GetNext(p));
    } else {
        ids = SavedTabPaneIds(layout, pTabbed);
    }
    if (pTabbed != nullptr)
        BringTabsHome(layout, pTabbed, ids);
}

// 3. Floating frames take their bars back.
void ReattachLoadedFrames(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, layout.loadedMiniFrames.GetNext(pos));
        if (!HasHandle(pFrame))
            continue;
        pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, 0x37 | SWP_FRAMECHANGED);
        pFrame->ReattachSavedBar(&layout.manager);
    }
    // A tabbed pane floating alone takes back the tabs the layout's list
    // of tabbed panes saved for it.
    std::vector<HWND> tabbed;
    for (POSITION pos = layout.loadedTabbedBars.GetHeadPosition(); pos != nullptr;)
        tabbed.push_back(layout.loadedTabbedBars.GetNext(pos));
    for (HWND hTabbed : tabbed) {
        auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(hTabbed));
        CZUDPMiniFrameWnd* pFrame = HasHandle(pTabbed) ? pTabbed->GetParentMiniFrame(TRUE) : nullptr;
        if (pFrame != nullptr && !pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd)) &&
            pFrame->GetHostedBar() == pTabbed)
            BringTabsHome(layout, pTabbed, SavedTabPaneIds(layout, pTabbed));
    }
}

// 4-5. Other bars that kept a registry state go back to their recent
// places: floating ones float, docked ones dock.
void ReturnBarsToRecentPlaces(LoadedLayout& layout)
{
    std::vector<CZUDPControlBar*> work;
    for (POSITION pos = layout.bars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = layout.bars.GetNext(pos);
        if (CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, pObject)) {
            const CObList& docked = pDockBar->GetControlBars();
            for (POSITION p = docked.GetHeadPosition(); p != nullptr;)
                if (CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, docked.GetNext(p)))
                    work.push_back(pBar);
            continue;
        }
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pObject);
        if (!HasHandle(pBar) || pBar->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)))
            continue;
        if (pBar->CanFloat()) {
            work.push_back(pBar);
        } else if (pBar->IsRestoredFromRegistry()) {
            const CRect rect = pBar->GetRecentDockedRect();
            pBar->SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), 0x34, nullptr);
            pBar->ShowBar(pBar->GetSavedVisibility(), TRUE, FALSE);
        }
    }
    for (POSITION pos = layout.miniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, layout.miniFrames.GetNext(pos));
        CZUDPBaseToolBar* pBar = pFrame != nullptr ? DYNAMIC_DOWNCAST(CZUDPBaseToolBar, pFrame->GetHostedBar()) : nullptr;
        if (HasHandle(pBar))
            work.push_back(pBar);
    }
    // Every bar that docks again at its saved place leaves its row first,
    // so that the bars placed one by one below meet only bars already at
    // their saved places: a bar still where the program made it would
    // push the first ones along their rows (and leave for its own place
    // after them, the others staying where it pushed them).  Emptied
    // rows keep their places while the layout is applied.  A bar that
    // cannot dock at its saved side stays where it is.
    for (CZUDPControlBar* pBar : work) {
        if (!HasHandle(pBar) || !pBar->IsRestoredFromRegistry() || pBar->WasFloatingWhenSaved())
            continue;
        CZUDPDockBar* pDockBar = pBar->GetParentDockBar();
        CZUDPDockBar* pSavedSide =
            layout.manager.FindDockBarForSide(pBar->GetRecentDockInfo().m_dwRecentAlignment, TRUE);
        if (pDockBar != nullptr && pSavedSide != nullptr && pBar->CanDockAt(pSavedSide) &&
            pSavedSide->CanAcceptBar(pBar))
            pDockBar->RemoveControlBar(pBar);
    }
    for (CZUDPControlBar* pBar : work) {
        if (!HasHandle(pBar) || !pBar->IsRestoredFromRegistry())
            continue;
        if (pBar->WasFloatingWhenSaved()) {
            if (!pBar->IsFloating())
                pBar->FloatBar(pBar->GetRecentDockInfo().m_rectRecentFloatingRect, ZUDP_DM_RESTORE, FALSE);
        } else {
            pBar->DockToRecentPosition(&layout.manager);
            pBar->UpdateVirtualRect();
        }
    }
    // Each docked bar goes back to the place along its row the close left
    // it at.  Its dock bar still has the length of the frame's layout
    // before the load, which a neighbouring side may have changed (a row
    // of the top's emptied, or a torn-off bar docked there for a moment as
    // the program started, and the right's dock bar is shorter): the row
    // pushed the bar in from its end to fit.  The frame's layout after the
    // load gives the dock bar its length, and the row lets the bar go back
    // towards its place as far as that allows.  After every bar docked, as
    // a later one's row may have refreshed the places of the bars in it.
    for (CZUDPControlBar* pBar : work) {
        if (HasHandle(pBar) && pBar->IsRestoredFromRegistry() && !pBar->WasFloatingWhenSaved())
            pBar->PreferRecentDockedPlace();
    }
}

// The rect a loaded group had as the close left it (the dock site's client
// coordinates): the saved places of the panes bound to its slider that
// were shown.
CRect SavedGroupRect(LoadedLayout& layout, const CZUDPSlider* pSlider)
{
    CRect rectGroup;
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, layout.loadedBars.GetNext(pos));
        HWND hSlider = nullptr;
        if (!HasHandle(pPane) || !pPane->GetSavedVisibility() || !layout.loadedSliders.Lookup(pPane, hSlider) ||
            hSlider != pSlider->GetSafeHwnd())
            continue;
        const CRect rect = pPane->GetRecentDockedRect();
        if (IsDockedPlace(rect))
            rectGroup.UnionRect(&rectGroup, &rect);
    }
    return rectGroup;
}

// One loaded bar comes to the frame; a pane takes its place in its loaded
// slider.
void PlaceLoadedBar(LoadedLayout& layout, CZUDPBaseControlBar* pBar)
{
    CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar);
    if (pPane != nullptr && pPane->GetParentTabbedBar() != nullptr) {
        TakeOutOfTabbedPane(pPane, layout.pFrame);
        pPane->ShowWindow(SW_SHOW);
    }
    if (CZUDPMiniFrameWnd* pFrame = pBar->GetParentMiniFrame(TRUE))
        pFrame->RemoveHostedBar(pBar, TRUE, FALSE);
    if (pBar->GetParent() != layout.pFrame)
        pBar->SetParent(layout.pFrame);
    if (pPane == nullptr)
        return;
    pPane->ReplaceBarStyle(pPane->GetBarStyle() & ~CBRS_FLOATING);
    const CRect rect = pPane->GetRecentDockedRect();
    if (IsDockedPlace(rect))
        pPane->SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), 0x34, nullptr);
    const BOOL bVisible = pPane->GetSavedVisibility();
    pPane->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    if (CZUDPSlider* pSlider = pPane->GetDefaultSlider()) {
        pPane->SetDockedSide(pSlider->GetDockedSide());
        pSlider->AddPane(pPane);
        // A hidden pane's saved place may lie where the group was before
        // the layout last moved it (a strip came at the frame's edge):
        // its room goes to its neighbours within the group as the close
        // left it.
        if (!bVisible && pSlider->GetManager() != nullptr)
            pSlider->GetManager()->KeepHiddenPanesWithin(SavedGroupRect(layout, pSlider), pSlider->GetDockedSide());
        pSlider->ShowPane(pPane, bVisible);
    }
    TakeBackLoadedTabs(layout, pPane);
}

// 6. The loaded panes take their places in the loaded sliders.
void PlaceLoadedBars(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, layout.loadedBars.GetNext(pos));
        if (HasHandle(pBar))
            PlaceLoadedBar(layout, pBar);
    }
}

// 6a. A tabbed pane the program made (the Outlook bar, whose pages are its
// own windows) that the close left hidden hides, as the panes the layout
// places take their saved visibility (PlaceLoadedBar): such a pane is not
// among them, and the layout showed it again at every start.  It hides
// here, before the splits are taken and the closed panes take their
// shares, so that it takes the shares its close kept for it too (hidden
// after them, it came back with those it was made with).
void HideProgramTabbedPanesLeftHidden(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedTabbedBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseTabbedBar* pTabbed =
            DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(layout.loadedTabbedBars.GetNext(pos)));
        if (HasHandle(pTabbed) && pTabbed->IsRestoredFromRegistry() && !pTabbed->GetSavedVisibility() &&
            !pTabbed->IsAutoHideMode() && pTabbed->GetParentMiniFrame(TRUE) == nullptr &&
            (pTabbed->GetStyle() & WS_VISIBLE) != 0) {
            // At the place the close left it, as PlaceLoadedBar puts a
            // hidden pane: no layout moves a hidden pane, and the next
            // close saves where it lies.
            const CRect rect = pTabbed->GetRecentDockedRect();
            if (IsDockedPlace(rect))
                pTabbed->SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), 0x34, nullptr);
            pTabbed->ShowBar(FALSE, TRUE, FALSE);
        }
    }
}

// Where a pane back in the part its group kept for it lies: at its recent
// docked place, as deep across the frame's side as the group now lies (the
// strip that came with a pinned pane moved the group off the edge), and,
// along its node's split, within what the node's other part holds now:
// that part took the pane's room as the pane left.  A group that shows no
// pane lies where its closed panes lie: they stayed in it as it moved.
CRect KeptPartPlace(CZUDPBarContainerManager& manager, CZUDPDockingControlBar& pane, DWORD dwSide, CWnd* pFrame)
{
    CRect rect = pane.GetRecentDockedRect();
    if (rect.IsRectEmpty())
        return rect;
    auto groupRect = [&](BOOL bShownOnly) {
        CRect rectGroup;
        for (POSITION pos = manager.GetPanes().GetHeadPosition(); pos != nullptr;) {
            CWnd* pOther = DYNAMIC_DOWNCAST(CWnd, manager.GetPanes().GetNext(pos));
            // Shown in the group (the frame itself is not shown yet).
            if (pOther == &pane || !HasHandle(pOther) || (bShownOnly && (pOther->GetStyle() & WS_VISIBLE) == 0))
                continue;
            CRect rectOther;
            pOther->GetWindowRect(&rectOther);
            pFrame->ScreenToClient(&rectOther);
            rectGroup.UnionRect(&rectGroup, &rectOther);
        }
        return rectGroup;
    };
    CRect rectGroup = groupRect(TRUE);
    if (rectGroup.IsRectEmpty())
        rectGroup = groupRect(FALSE);
    if (!rectGroup.IsRectEmpty()) {
        if (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
            rect.left = rectGroup.left;
            rect.right = rectGroup.right;
        } else {
            rect.top = rectGroup.top;
            rect.bottom = rectGroup.bottom;
        }
    }
    BOOL bFirst = FALSE;
    CZUDPBarContainer* pNode = manager.FindNodeOf(&pane, bFirst);
    CRect rectNode;
    if (pNode != nullptr)
        pNode->CalcSiteRect(rectNode);  // the visible content: the pane's own part is empty
    if (pNode != nullptr && rectNode.IsRectEmpty()) {
        // A node that shows nothing lies where its other part's closed
        // panes lie: they took the pane's room as it left, and stayed in
        // the node as the group moved since (a group docked across the
        // frame's side came beside it).
        CZUDPDockingControlBar* pOther = bFirst ? pNode->GetSecondPane() : pNode->GetFirstPane();
        CZUDPBarContainer* pOtherNode = bFirst ? pNode->GetSecondNode() : pNode->GetFirstNode();
        if (HasHandle(pOther)) {
            pOther->GetWindowRect(&rectNode);
            pFrame->ScreenToClient(&rectNode);
        } else if (pOtherNode != nullptr) {
            pOtherNode->CalcSiteRect(rectNode, TRUE);
        }
    }
    if (!rectNode.IsRectEmpty()) {
        LONG& nNear = pNode->IsHorizontal() ? rect.top : rect.left;
        LONG& nFar = pNode->IsHorizontal() ? rect.bottom : rect.right;
        nNear = std::max<LONG>(nNear, pNode->IsHorizontal() ? rectNode.top : rectNode.left);
        nFar = std::min<LONG>(nFar, pNode->IsHorizontal() ? rectNode.bottom : rectNode.right);
        if (nFar <= nNear)
            rect.SetRectEmpty();
    }
    return rect;
}

// The share of its node a pane back in its kept part had as it left, as
// far as the node shows it now: its extent against the node's, which the
// node's other part holds whole (measured as a layout of the node
// measures its first part).
int KeptPartShare(CZUDPBarContainerManager& manager, CZUDPDockingControlBar& pane, const CRect& rect)
{
    BOOL bFirst = FALSE;
    CZUDPBarContainer* pNode = manager.FindNodeOf(&pane, bFirst);
    CRect rectNode;
    if (pNode != nullptr)
        pNode->CalcSiteRect(rectNode);
    const BOOL bHorz = pNode != nullptr && pNode->IsHorizontal();
    const int nWhole = bHorz ? rectNode.Height() : rectNode.Width();
    const int nPane = bHorz ? rect.Height() : rect.Width();
    if (pNode == nullptr || nWhole <= 0 || nPane <= 0)
        return pane.GetLastPercent();
    if (bFirst)
        return int(double(nPane) / nWhole * 100.0);
    return 100 - int(double(nWhole - nPane - pNode->GetSliderWidth()) / nWhole * 100.0);
}

// A subtree whose panes all came back hidden shows no window its share
// could be taken from: it takes what its sibling, a pane back with the
// share it left with, leaves of their node (as it had it in that run).
void ShareOutAwaySubtrees(CZUDPBarContainer* pNode, const std::vector<CZUDPDockingControlBar*>& returned)
{
    if (pNode == nullptr)
        return;
    auto isReturned = [&returned](CZUDPDockingControlBar* pPane) {
        return pPane != nullptr && std::find(returned.begin(), returned.end(), pPane) != returned.end();
    };
    CZUDPBarContainer* pFirstNode = pNode->GetFirstNode();
    CZUDPBarContainer* pSecondNode = pNode->GetSecondNode();
    if (isReturned(pNode->GetFirstPane()) && pSecondNode != nullptr && !pSecondNode->HasVisiblePane())
        pSecondNode->SetPercent(100 - pNode->GetFirstPane()->GetLastPercent());
    if (isReturned(pNode->GetSecondPane()) && pFirstNode != nullptr && !pFirstNode->HasVisiblePane())
        pFirstNode->SetPercent(100 - pNode->GetSecondPane()->GetLastPercent());
    ShareOutAwaySubtrees(pFirstNode, returned);
    ShareOutAwaySubtrees(pSecondNode, returned);
}

// Whether a loaded auto-hide record names the pane of the id.
bool PinnedByLayout(LoadedLayout& layout, UINT nID)
{
    for (POSITION pos = layout.loadedAutoHideInfo.GetHeadPosition(); pos != nullptr;)
        if (layout.loadedAutoHideInfo.GetNext(pos).m_nBarID == nID)
            return true;
    return false;
}

// 6b. A pane that was away from its group as the layout was saved
// (pinned to a strip, or shown as a tabbed document) goes back into the
// part the group kept for it, unless the layout places it elsewhere.  It
// goes back hidden, taking no room: the group shows as the close left it,
// and the pane, pinned again from there (8) or made a document again by
// the MDI state, leaves the part as it left it in that run, its recent
// place naming the part, so that it comes back to its group when it is
// unpinned or docked.
void ReturnAwayPanesToKeptParts(LoadedLayout& layout)
{
    std::vector<CZUDPSlider*> sliders;
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;)
        if (CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, layout.loadedBars.GetNext(pos)))
            if (HasHandle(pSlider) && pSlider->IsDefault() && pSlider->GetManager() != nullptr)
                sliders.push_back(pSlider);
    // The floating tabbed panes the load made that took their docked place
    // from a tab that floated with them.
    std::vector<HWND> placedByTabWithIt;
    for (CZUDPSlider* pSlider : sliders) {
        CZUDPBarContainerManager* pManager = pSlider->GetManager();
        for (int nID : pManager->KeptPartIds()) {
            auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, layout.manager.LocateBarById(UINT(nID), TRUE));
            HWND hPlaced = nullptr;
            // A pane the layout binds to a group or hides, or a document,
            // stays where it is; so does one a part of another group (a
            // damaged state naming it twice) took.
            if (!HasHandle(pPane) || pPane->IsTabbedDocument() || layout.loadedSliders.Lookup(pPane, hPlaced) ||
                layout.manager.GetRestoredHiddenBars().Find(pPane->GetSafeHwnd()) != nullptr)
                continue;
            // One the layout floats stays floating, the part its docked
            // place, as it was as it floated in that run (its floating
            // tabbed pane's too, when the load made that one).  One the
            // layout pins is not floating whatever frame holds it now (a
            // tab still of a floating tabbed pane the load made from its
            // other tabs): it goes back into the part, to be pinned from it.
            if (pPane->GetParentMiniFrame(TRUE) != nullptr && !PinnedByLayout(layout, UINT(nID))) {
                BOOL bFirst = TRUE;
                CZUDPBarContainer* pNode = pManager->FindKeptPart(nID, bFirst);
                const int nSaved = pPane->GetRecentDockedPercent();
                if (pNode != nullptr) {
                    pPane->GetRecentDockInfo().TakeSavedDockedPlace(pSlider, pNode, bFirst,
                                                                   pPane->GetRecentDockedRect(),
                                                                   nSaved >= 0 ? nSaved : pPane->GetLastPercent());
                    layout.floatingFromKeptParts.push_back(pPane->GetSafeHwnd());
                }
                CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar();
                // Its tabs may have left several parts (a tabbed pane
                // dropped onto it brought its tabs): it floated from the
                // part of the tabs saved at its own docked place, which
                // floated with it from there.
                const BOOL bFloatedWithIt =
                    pTabbed != nullptr && pPane->GetRecentDockedRect() == pTabbed->GetRecentDockedRect();
                if (pNode != nullptr && pTabbed != nullptr &&
                    (pTabbed->GetRecentDockInfo().GetRecentContainer(TRUE) == nullptr ||
                     (bFloatedWithIt && std::find(placedByTabWithIt.begin(), placedByTabWithIt.end(),
                                                  pTabbed->GetSafeHwnd()) == placedByTabWithIt.end()))) {
                    if (bFloatedWithIt)
                        placedByTabWithIt.push_back(pTabbed->GetSafeHwnd());
                    pTabbed->GetRecentDockInfo().CopySideFrom(TRUE, pPane->GetRecentDockInfo());
                    // A tab the close left elsewhere (a document, which the
                    // MDI state makes so again) left the tabbed pane's
                    // part from where it lay then, not from where the
                    // tabbed pane floated from: the tabbed pane keeps the
                    // docked rectangle the layout saved for it.
                    const CRect rectSaved = pTabbed->GetRecentDockedRect();
                    if (!pPane->WasFloatingWhenSaved() && IsDockedPlace(rectSaved))
                        pTabbed->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectSaved;
                }
                continue;
            }
            // A tabbed pane (with an id of its own) that is not floating
            // stays where it is.
            if (pPane->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)))
                continue;
            LeaveAutoHideForLayout(pPane);
            TakeOutOfPlace(pPane, layout.pFrame, TRUE);
            if (!HasHandle(pPane) || !pManager->TakeKeptPane(nID, pPane))
                continue;
            pPane->ShowWindow(SW_HIDE);
            if (pPane->GetParent() != layout.pFrame)
                pPane->SetParent(layout.pFrame);
            pPane->SetDefaultSlider(pSlider);
            pPane->ReplaceBarStyle(pPane->GetBarStyle() & ~CBRS_FLOATING);
            pPane->SetCaptionVisible(TRUE);
            pPane->SetDockedSide(pSlider->GetDockedSide());
            const CRect rect = KeptPartPlace(*pManager, *pPane, pSlider->GetDockedSide(), layout.pFrame);
            if (!rect.IsRectEmpty())
                pPane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
            // Its share there is the one it left with; a state saved
            // without it gives the share its place takes in its node now.
            const int nSaved = pPane->GetRecentDockedPercent();
            pPane->SetLastPercent(nSaved >= 0 ? nSaved : KeptPartShare(*pManager, *pPane, rect));
            layout.loadedSliders.SetAt(pPane, pSlider->GetSafeHwnd());
            layout.loadedBars.AddTail(pPane);
            layout.returnedToKeptParts.push_back(pPane);
        }
        ShareOutAwaySubtrees(pManager->GetRoot(), layout.returnedToKeptParts);
    }
}

// The trees take their shares from the panes' saved rectangles, so
// that the splits come back where they were.
void StoreLoadedSplits(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, layout.loadedBars.GetNext(pos));
        if (HasHandle(pSlider) && pSlider->GetManager() != nullptr && pSlider->GetManager()->GetRoot() != nullptr)
            pSlider->GetManager()->GetRoot()->StorePercentages();
    }
}

// The shares kept for a part of a node, given back by the close's walk
// (SharesClosedInGroup) from the part outwards, all but the part's own:
// those of the nodes around it that show no pane, and that of the part
// that shows beside them.
void GiveSharesAroundPart(CZUDPBarContainer* pNode, BOOL bFirst, const std::vector<int>& shares)
{
    size_t i = 1;
    const CZUDPBarContainer* pFrom = nullptr;
    for (; i < shares.size() && pNode->GetParentNode() != nullptr && !pNode->HasVisiblePane();
         ++i, pFrom = pNode, pNode = pNode->GetParentNode())
        pNode->SetPercent(shares[i]);
    if (i + 1 != shares.size() || !pNode->HasVisiblePane())
        return;
    const BOOL bClosedFirst = pFrom != nullptr ? pNode->GetFirstNode() == pFrom : bFirst;
    if (CZUDPDockingControlBar* pOther = bClosedFirst ? pNode->GetSecondPane() : pNode->GetFirstPane())
        pOther->SetLastPercent(shares[i]);
    else if (CZUDPBarContainer* pOtherNode = bClosedFirst ? pNode->GetSecondNode() : pNode->GetFirstNode())
        pOtherNode->SetPercent(shares[i]);
}

// 6c. A pane closed in its group at the close, or back in the part kept
// for it (6b), takes back the shares it kept there: its own and those of
// the nodes around it that show no pane, which no window shows, and that
// of the part that shows beside them, to which the splits just taken gave
// the whole node.  Shown, unpinned or docked again, it takes the room it
// had when it was closed or left, as in the run it did so in.  So does
// the part kept for a pane the layout floats (a tab of a floating tabbed
// pane the load made anew, which the MDI state makes a document again):
// its own share is its docked place's (6b), and the part beside it keeps
// the share it had as the pane left, which the splits just taken made
// the whole node.
void GiveClosedPanesTheirShares(LoadedLayout& layout)
{
    // The groups of the loaded sliders, and those of the tabbed panes the
    // program made that the close left hidden (6a): their groups are the
    // program's, not the load's, and such a pane hidden came back with
    // the shares it was made with.
    std::vector<CZUDPBarContainerManager*> managers;
    const auto addGroupOf = [&managers](CZUDPSlider* pSlider) {
        if (HasHandle(pSlider) && pSlider->IsDefault() && pSlider->GetManager() != nullptr &&
            std::find(managers.begin(), managers.end(), pSlider->GetManager()) == managers.end())
            managers.push_back(pSlider->GetManager());
    };
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;)
        addGroupOf(DYNAMIC_DOWNCAST(CZUDPSlider, layout.loadedBars.GetNext(pos)));
    for (POSITION pos = layout.loadedTabbedBars.GetHeadPosition(); pos != nullptr;) {
        auto* pTabbed =
            DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(layout.loadedTabbedBars.GetNext(pos)));
        if (HasHandle(pTabbed) && pTabbed->IsRestoredFromRegistry() && (pTabbed->GetStyle() & WS_VISIBLE) == 0)
            addGroupOf(pTabbed->GetDefaultSlider());
    }
    for (CZUDPBarContainerManager* pManager : managers) {
        for (POSITION p = pManager->GetPanes().GetHeadPosition(); p != nullptr;) {
            auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pManager->GetPanes().GetNext(p));
            if (!HasHandle(pPane) || (pPane->GetStyle() & WS_VISIBLE) != 0)
                continue;
            std::vector<int> shares = pPane->GetSavedClosedPartShares();
            // A tabbed pane the load made has them from its tabs.
            if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane))
                for (int i = 0; shares.empty() && i < pTabbed->GetTabCount(); ++i)
                    if (auto* pTab = DYNAMIC_DOWNCAST(CZUDPControlBar, pTabbed->GetTabPane(i, FALSE)))
                        shares = pTab->GetSavedClosedPartShares();
            BOOL bFirst = FALSE;
            CZUDPBarContainer* pNode = pManager->FindNodeOf(pPane, bFirst);
            if (shares.empty() || pNode == nullptr)
                continue;
            pPane->SetLastPercent(shares.front());
            GiveSharesAroundPart(pNode, bFirst, shares);
        }
    }
    for (HWND hPane : layout.floatingFromKeptParts) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hPane));
        if (!HasHandle(pPane) || pPane->GetParentMiniFrame(TRUE) == nullptr ||
            pPane->GetSavedClosedPartShares().empty())
            continue;
        const CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
        CZUDPSlider* pSlider = info.GetRecentSlider();
        CZUDPBarContainer* pNode = info.GetRecentContainer(TRUE);
        // The part still kept in a loaded group's tree.
        CZUDPBarContainerManager* pManager = pSlider != nullptr ? pSlider->GetManager() : nullptr;
        if (pNode == nullptr || pManager == nullptr ||
            std::find(managers.begin(), managers.end(), pManager) == managers.end() ||
            pManager->GetRoot() == nullptr || pManager->GetRoot()->FindNode(pNode, 3) == nullptr)
            continue;
        GiveSharesAroundPart(pNode, info.IsRecentLeftBar(TRUE), pPane->GetSavedClosedPartShares());
    }
}

// 7. The loaded bars join the list.
void RegisterLoadedBars(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = layout.loadedBars.GetNext(pos);
        CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pObject);
        if (HasHandle(pBar) && layout.bars.Find(pBar) == nullptr)
            layout.manager.RegisterBar(pBar, TRUE);
    }
}

// Whether a pane is docked in a group that holds a pane that cannot
// float: such a group is no part of a saved layout (the start-up makes it
// again), so a pane the load left in it is where the close left it.
bool DockedInGroupNotSaved(CZUDPDockingControlBar* pPane)
{
    CZUDPSlider* pSlider = pPane->GetDefaultSlider();
    if (pPane->IsAutoHideMode() || pPane->GetParentMiniFrame(TRUE) != nullptr ||
        pPane->GetParentTabbedBar() != nullptr || !HasHandle(pSlider) || !pSlider->IsDefault() ||
        pSlider->IsAutoHideMode() || pSlider->GetManager() == nullptr)
        return false;
    const CObList& panes = pSlider->GetManager()->GetPanes();
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, panes.GetNext(pos));
        if (pOther != nullptr && !pOther->CanFloat())
            return true;
    }
    return false;
}

// The docked tabbed pane a pinned pane came back into as a hidden tab, or
// null: a tabbed pane that stayed in its group for its closed tabs as its
// other tabs were pinned away together keeps those among its saved tabs,
// hidden, so that the pane is pinned from it again and comes back into it.
CZUDPBaseTabbedBar* TabbedPanePinnedFrom(CZUDPDockingControlBar* pPane)
{
    CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar();
    // It keeps a tab of its own once the pane left.
    if (!HasHandle(pTabbed) || pTabbed->IsAutoHideMode() || pTabbed->GetParentMiniFrame(TRUE) != nullptr ||
        pTabbed->GetDefaultSlider() == nullptr || pTabbed->GetTabWnd() == nullptr || pTabbed->GetTabCount() < 2)
        return nullptr;
    const CList<CZUDPRestoredTabInfo*, CZUDPRestoredTabInfo*>& saved = pTabbed->GetTabWnd()->GetRestoredTabs();
    for (POSITION pos = saved.GetHeadPosition(); pos != nullptr;) {
        const CZUDPRestoredTabInfo* pInfo = saved.GetNext(pos);
        if (pInfo != nullptr && pInfo->m_nControlID == pPane->GetDlgCtrlID())
            return pInfo->m_bVisible ? nullptr : pTabbed;
    }
    return nullptr;
}

// 8-9. Auto-hidden panes go back on their strips, the layout still
// held: each pane docking at its side and leaving it for its strip
// would lay the whole frame out twice, and the docked panes would take
// their sizes from a frame without its strips.
void PutPanesOnStrips(LoadedLayout& layout)
{
    // The pane back in its kept part that heads the group of strips being
    // put back: the panes of a tabbed pane pinned away together.
    // By window: a later record may end it.
    HWND hGroupHead = nullptr;
    std::vector<HWND> idlessPinned;
    for (POSITION pos = layout.loadedAutoHideInfo.GetHeadPosition(); pos != nullptr;) {
        ZUDP_AUTOHIDEBAR_SAVE_INFO& info = layout.loadedAutoHideInfo.GetNext(pos);
        info.m_pSavedBar = nullptr;
        info.m_hSavedBar = nullptr;
        if (info.m_bFirstInGroup)
            hGroupHead = nullptr;
        CZUDPDockingControlBar* pPane = nullptr;
        if (info.m_nBarID == UINT(-1) && !info.m_lstSiblingBars.IsEmpty()) {
            // A tabbed pane without an id of its own, by its tabs.
            std::vector<int> tabIds;
            for (POSITION p = info.m_lstSiblingBars.GetHeadPosition(); p != nullptr;)
                tabIds.push_back(int(info.m_lstSiblingBars.GetNext(p)));
            pPane = IdlessTabbedPaneHolding(layout.manager, tabIds, idlessPinned);
            if (pPane != nullptr)
                idlessPinned.push_back(pPane->GetSafeHwnd());
        } else {
            pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, layout.manager.LocateBarById(info.m_nBarID, TRUE));
        }
        if (!HasHandle(pPane))
            continue;
        // A pane back in the part its group kept for it is pinned from
        // its place there, which it comes back to.
        const BOOL bInKeptPart = std::find(layout.returnedToKeptParts.begin(), layout.returnedToKeptParts.end(),
                                           pPane) != layout.returnedToKeptParts.end();
        // So is one back as a hidden tab of the tabbed pane it was pinned
        // away from, and one still in a group the layout does not keep,
        // which it goes back to when it is unpinned.
        CZUDPBaseTabbedBar* pTabHost = bInKeptPart ? nullptr : TabbedPanePinnedFrom(pPane);
        const BOOL bPinnedInPlace = bInKeptPart || pTabHost != nullptr || DockedInGroupNotSaved(pPane);
        // The record keeps the pane's window rectangle on the screen; the
        // pane is a window of the frame.
        CRect rectRecord = info.m_rectBar;
        layout.pFrame->ScreenToClient(&rectRecord);
        auto moveToRecordsRect = [&] {
            pPane->SetWindowPos(nullptr, rectRecord.left, rectRecord.top, rectRecord.Width(), rectRecord.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
        };
        const HWND hPane = pPane->m_hWnd;
        if (!bPinnedInPlace) {
            if (pPane->IsAutoHideMode()) {
                if (!LeaveAutoHideForLayout(pPane))
                    continue;
            } else {
                if (pPane->GetParentTabbedBar() != nullptr)
                    TakeOutOfTabbedPane(pPane, layout.pFrame);
                pPane->DockToFrameSide(info.m_dwBarAlignment, nullptr, FALSE);
            }
            moveToRecordsRect();
        } else if (pTabHost != nullptr) {
            // As the tabbed pane's pin lets its tabs go: the pane's docked
            // place is the tabbed pane's, which it is unpinned into.
            pPane->SyncTabbedParentState();
            TakeOutOfTabbedPane(pPane, layout.pFrame);
        }
        CZUDPAutoHideToolBar* pStrip = pPane->SetAutoHideMode(TRUE, info.m_dwBarAlignment, nullptr, FALSE);
        // A tabbed pane all of whose tabs went to strips of their own went
        // with its window.
        if (!IsLiveWindowOf(hPane, pPane))
            continue;
        // Its recent place keeps the rectangle it was saved with (the
        // place it left), whatever the strips moved since; so the next
        // save writes what this load read.
        const CRect rectSaved = pPane->GetRecentDockedRect();
        auto* pGroupHead = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hGroupHead));
        if ((bInKeptPart || pTabHost != nullptr) && pPane->IsAutoHideMode() && pPane->GetDefaultSlider() != nullptr) {
            if (!rectSaved.IsRectEmpty())
                pPane->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectSaved;
            // A tab let go by its tabbed pane took the tabbed pane's share
            // as the load laid it out (a closed tab shown again made it
            // anew): the share is the one it left with.
            if (pTabHost != nullptr)
                pPane->KeepSavedDockedShare();
            // As a pane pinned from the record's rectangle: at the outer
            // edge with its slider, then slid in behind its strip.
            moveToRecordsRect();
            layout.manager.AlignAutoHideBar(pPane->GetDefaultSlider(), TRUE);
            pPane->StartSlide(FALSE, FALSE);
            if (bInKeptPart && info.m_bFirstInGroup && !info.m_bLastInGroup)
                hGroupHead = pPane->m_hWnd;
        } else if (!bInKeptPart && HasHandle(pGroupHead) && pPane->IsAutoHideMode()) {
            // A later pane of the group comes back as a tab of the head,
            // at the head's place: that place is its tab host's, as it is
            // for a tab pinned away with its tabbed pane in that run (the
            // side's own slider it was pinned from goes).
            // The part is the head's, the share the pane's own: the one
            // its tabbed pane had as they left together (the head's is
            // another where the head was not a tab of it, or closed).
            pPane->GetRecentDockInfo().TakeTabHostPlace(pGroupHead->GetRecentDockInfo());
            if (!rectSaved.IsRectEmpty())
                pPane->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectSaved;
            pPane->KeepSavedDockedShare();
        } else if (!bInKeptPart && pTabHost == nullptr && pPane->IsAutoHideMode() &&
                   pPane->GetRecentTabHostPane() > 0) {
            // A tab of a tabbed pane pinned away on its own, its part
            // kept for another tab pinned or away apart from it (or held
            // by that tab docked again): it comes back as a tab of what
            // holds that part then, as in that run.
            pPane->TakeSavedTabHostPlace();
            if (!rectSaved.IsRectEmpty())
                pPane->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectSaved;
        }
        if (pStrip != nullptr) {
            pStrip->SetGroupMarks(info.m_bFirstInGroup, info.m_bLastInGroup);
            pStrip->SetShowActivateFlag(info.m_bActiveInGroup);
            pStrip->SetSavedVisibility(info.m_bIsVisible);
            info.m_pSavedBar = pPane;
            info.m_hSavedBar = pPane->m_hWnd;
        }
        if (info.m_bLastInGroup)
            hGroupHead = nullptr;
    }
}

// The pane a record put on its strip, while its window lives.
CZUDPDockingControlBar* SavedBarOf(const ZUDP_AUTOHIDEBAR_SAVE_INFO& info)
{
    return IsLiveWindowOf(info.m_hSavedBar, info.m_pSavedBar) ? info.m_pSavedBar : nullptr;
}

// A pane slid in behind its strip lies where the close left it, once the
// frame is laid out with its strips: the place its record keeps on the
// screen, which the next save writes again.
void PutSlidInPanesWhereTheyWere(const LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedAutoHideInfo.GetHeadPosition(); pos != nullptr;) {
        const ZUDP_AUTOHIDEBAR_SAVE_INFO& info = layout.loadedAutoHideInfo.GetNext(pos);
        CZUDPDockingControlBar* pPane = SavedBarOf(info);
        if (!HasHandle(pPane) || !pPane->IsAutoHideMode() || (pPane->GetStyle() & WS_VISIBLE) != 0 ||
            info.m_rectBar.IsRectEmpty())
            continue;
        CRect rect = info.m_rectBar;
        layout.pFrame->ScreenToClient(&rect);
        pPane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// Panes put back on their strips show as they were saved, when
// auto-hidden panes follow their strips.
void ShowPanesOnStrips(const LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedAutoHideInfo.GetHeadPosition(); pos != nullptr;) {
        const ZUDP_AUTOHIDEBAR_SAVE_INFO& info = layout.loadedAutoHideInfo.GetNext(pos);
        if (CZUDPDockingControlBar* pPane = SavedBarOf(info))
            pPane->ShowBar(info.m_bIsVisible, FALSE, FALSE);
    }
}

// 10. Tabbed panes show their saved tabs.
void ShowSavedTabs(LoadedLayout& layout)
{
    for (POSITION pos = layout.loadedTabbedBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseTabbedBar* pTabbed =
            DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(layout.loadedTabbedBars.GetNext(pos)));
        if (HasHandle(pTabbed))
            pTabbed->ApplyRestoredTabs(TRUE);
    }
}

// 11. Sliders left empty and tabbed panes left without tabs go.
void RemoveEmptyHolders(LoadedLayout& layout)
{
    std::vector<CObject*> listed;
    for (POSITION pos = layout.bars.GetTailPosition(); pos != nullptr;)
        listed.push_back(layout.bars.GetPrev(pos));
    for (CObject* pObject : listed) {
        if (layout.bars.Find(pObject) == nullptr)
            continue;
        if (CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pObject)) {
            if (HasHandle(pSlider))
                pSlider->ReleaseIfEmpty();
        } else if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pObject)) {
            if (HasHandle(pTabbed) && pTabbed->GetTabCount() == 0 && pTabbed->CanFloat()) {
                pTabbed->UndockBar(TRUE);
                pTabbed->DestroyWindow();
            }
        }
    }
}

// Tabbed panes the load made that got no tab go as well.
void DestroyUntabbedLoadedPanes(LoadedLayout& layout)
{
    for (POSITION pos = layout.bars.GetHeadPosition(); pos != nullptr;) {
        CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, layout.bars.GetNext(pos));
        if (HasHandle(pSlider) && pSlider->IsDefault() && pSlider->GetManager() != nullptr)
            pSlider->GetManager()->DestroyLoadedTabbedPanes();
    }
}

// 12. Every bar recomputes itself, the loaded lists are done with (the
// auto-hide records stay), and the frame paints once.
void FinishLoadedLayout(LoadedLayout& layout)
{
    layout.manager.RecalcAllBarLayouts();

    layout.loadedBars.RemoveAll();
    layout.loadedMiniFrames.RemoveAll();
    layout.loadedTabbedBars.RemoveAll();
    layout.loadedSliders.RemoveAll();
    if (HasHandle(layout.pFrame))
        layout.pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

} // namespace

void CZUDPDockManager::ApplyLoadedState()
{
    // A refused load leaves the layout as it was.
    if (m_bRestoreDisabled)
        return;
    if (m_lstLoadedBars.IsEmpty() && m_lstLoadedMiniFrames.IsEmpty() && m_lstLoadedTabbedBars.IsEmpty() &&
        m_lstLoadedAutoHideInfo.IsEmpty() && m_lstBars.IsEmpty())
        return;
    // Nothing paints while the panes move; the frame and its windows
    // paint once, afterwards.
    CPaintHoldScope paintHold;
    ScopedValue<BOOL> restoring(g_restoringDockLayout, TRUE);
    const ScopedValue<BOOL> applying(m_bApplyingLoadedLayout, TRUE);
    // Bars move one by one below: the frame is laid out once, after (the
    // suspension ends before the last steps, or on any exit).
    std::optional<ScopedValue<BOOL>> managerSuspended(std::in_place, m_bLayoutSuspended, TRUE);
    std::optional<ScopedValue<BOOL>> layoutSuspended(std::in_place, g_suspendDockLayout, TRUE);

    LoadedLayout layout{*this, m_pFrame, m_lstBars, m_lstAutoHideBars, m_lstMiniFrames, m_lstLoadedBars,
                        m_lstLoadedMiniFrames, m_lstLoadedTabbedBars, m_lstLoadedAutoHideInfo, m_mapLoadedSliders};
    LeaveAutoHideStrips(layout);
    BindLoadedSliders(layout);
    ReattachLoadedFrames(layout);
    ReturnBarsToRecentPlaces(layout);
    PlaceLoadedBars(layout);
    HideProgramTabbedPanesLeftHidden(layout);
    ReturnAwayPanesToKeptParts(layout);
    StoreLoadedSplits(layout);
    GiveClosedPanesTheirShares(layout);
    RegisterLoadedBars(layout);
    PutPanesOnStrips(layout);
    // The frame is laid out once, now that every pane is in its place.
    layoutSuspended.reset();
    managerSuspended.reset();
    LayoutDockedBars(nullptr);
    PutSlidInPanesWhereTheyWere(layout);
    if (g_autoHiddenFollowStrip)
        ShowPanesOnStrips(layout);
    ShowSavedTabs(layout);
    RemoveEmptyHolders(layout);
    DestroyUntabbedLoadedPanes(layout);
    FinishLoadedLayout(layout);
}
