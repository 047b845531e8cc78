// The base tab window's tab operations: inserting, removing (with each
// rule for the next active tab), hiding and showing, reordering, the
// queries and their answers for indexes outside the tabs, and the
// destruction of tabs whose panes remove themselves.
#include "tests/ui/docking/TabWndTestSupport.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

using tabtest::CPaneWnd;
using tabtest::TabWindowFixture;

namespace {

class BaseTabWndTest : public TabWindowFixture {
protected:
    // The pane shown by the active tab: its index among the panes, -1
    // when no tab is active.
    int ActivePane() const
    {
        // Panes are compared by address and numbered in the order they were made, not by tab
        // position, so the answer still names the same pane after tabs were moved or removed. A
        // null active window matches no pane and gives -1.
        CWnd* pWnd = m_tabs->GetActiveTabWindow();
        for (size_t i = 0; i < m_panes.size(); ++i)
            if (m_panes[i].get() == pWnd)
                return int(i);
        return -1;
    }
    int VisiblePanes() const
    {
        // Counts the WS_VISIBLE style bit, which belongs to each pane alone, so the result does
        // not depend on whether the windows above it are shown.
        int n = 0;
        for (const auto& pane : m_panes)
            n += (pane->GetStyle() & WS_VISIBLE) != 0;
        return n;
    }
};

TEST_F(BaseTabWndTest, InsertingActivatesTheFirstTabAndKeepsTheActiveTabActive)
{
    // In the third case the active tab goes from 2 to 3 and the previous index is the 2 it came
    // from. In the fourth the new tab takes index 1, and the previous index 2 is where the
    // formerly active tab now stands.
    struct Case {
        const char* what;
        int active;      // activated before the insertion (-1: no tabs yet)
        int insertAt;    // -1: append
        int newActive;   // expected active index
        int activePane;  // the pane it shows (3 = the inserted one)
        int previous;    // expected previous active index
    } cases[] = {
        {"the first tab becomes active", -1, -1, 0, 0, -1},
        {"appending after the active tab keeps it", 1, -1, 1, 1, 1},
        {"a tab before the active one moves it one place on", 2, 0, 3, 2, 2},
        {"a tab at the active index becomes the active tab", 1, 1, 1, 3, 2},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh tab window, so tab and pane indexes count from 0 again.
        Create(CZUDPTabWnd::TabStyle3D);
        if (c.active >= 0) {
            AddTabs({"one", "two", "three"});
            ASSERT_TRUE(m_tabs->ActivateTab(c.active));
        }
        // Made by hand and not through AddTabs, because the test has to choose where the tab goes.
        auto pane = std::make_unique<CPaneWnd>();
        ASSERT_TRUE(pane->CreatePane(m_tabs.get(), 200));
        const int index = m_tabs->InsertTabAt(pane.get(), "new", c.insertAt);
        // The pane joins the others after its insertion whatever its tab's position, so it is pane
        // 3 after three tabs and pane 0 when it is the only one.
        m_panes.push_back(std::move(pane));
        EXPECT_EQ(c.insertAt < 0 ? m_tabs->GetTabCount() - 1 : c.insertAt, index) << c.what;
        EXPECT_EQ(c.newActive, m_tabs->GetActiveTabIndex()) << c.what;
        const int paneShown = c.active < 0 ? 0 : c.activePane;
        EXPECT_EQ(paneShown, ActivePane()) << c.what;
        EXPECT_EQ(1, VisiblePanes()) << c.what << ": only the active tab's window shows";
        EXPECT_TRUE(m_panes[size_t(paneShown)]->GetStyle() & WS_VISIBLE) << c.what;
        EXPECT_EQ(c.previous, m_tabs->m_iPrevActive) << c.what;
    }
}

TEST_F(BaseTabWndTest, RemovingATabChoosesTheNextActiveTabByItsRule)
{
    // Default takes the first visible tab after the removed one, or the one before it at the end.
    // LastVisible takes the last visible tab, and ReturnToPrevious the tab the previous index
    // names.
    enum Rule { Default, LastVisible, ReturnToPrevious };
    struct Case {
        const char* what;
        int tabs;
        int active;
        int removed;
        Rule rule;
        int hidden;        // a tab hidden first (-1: none)
        // Counted before the removal. With tab 1 removed and 3 as the previous index, pane 3
        // becomes active but stands at index 2.
        int previous;      // the previous active index set first (-1: none)
        // The pane keeps its number while the index below is counted after the removal. Of five
        // tabs with 2 active and removed, pane 3 follows at index 2; with tab 3 hidden it is pane
        // 4 at index 3.
        int activePane;    // expected pane of the active tab (-1: none)
        int activeIndex;
    } cases[] = {
        {"the only tab: none is active", 1, 0, 0, Default, -1, -1, -1, -1},
        {"a later tab: the active tab stays", 5, 1, 3, Default, -1, -1, 1, 1},
        {"an earlier tab: the active tab stays, one place on", 5, 3, 1, Default, -1, -1, 3, 2},
        {"an earlier tab under the last-visible rule: the active tab stays", 5, 3, 1, LastVisible, -1, -1, 3, 2},
        {"an earlier tab under the previous rule: the active tab stays", 5, 3, 1, ReturnToPrevious, -1, 0, 3, 2},
        {"the active tab: the tab that follows it", 5, 2, 2, Default, -1, -1, 3, 2},
        {"the active tab, the next hidden: the first visible after it", 5, 2, 2, Default, 3, -1, 4, 3},
        {"the last tab, active: the one before it", 5, 4, 4, Default, -1, -1, 3, 3},
        {"the active tab under the last-visible rule", 5, 1, 1, LastVisible, -1, -1, 4, 3},
        {"the last-visible rule skips a hidden last tab", 5, 1, 1, LastVisible, 4, -1, 3, 2},
        {"the active tab under the previous rule, previous after it", 5, 1, 1, ReturnToPrevious, -1, 3, 3, 2},
        {"the active tab under the previous rule, previous before it", 5, 3, 3, ReturnToPrevious, -1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Create(CZUDPTabWnd::TabStyle3D);
        for (int i = 0; i < c.tabs; ++i)
            AddTabs({"tab"});
        // The rule is held in two separate flags; with both off the default applies.
        m_tabs->m_bActivateLastVisibleOnRemove = c.rule == LastVisible;
        m_tabs->m_bReturnToPrevOnRemove = c.rule == ReturnToPrevious;
        if (c.hidden >= 0)
            m_tabs->ShowTabAt(c.hidden, FALSE);
        ASSERT_TRUE(m_tabs->ActivateTab(c.active)) << c.what;
        // Written after the activation, so nothing the activation does can replace the value the
        // case asks for.
        m_tabs->m_iPrevActive = c.previous;
        // Drops the messages caused by the setup, so only those of the removal are looked at.
        m_host->Clear();

        ASSERT_TRUE(m_tabs->RemoveTabAt(c.removed)) << c.what;
        EXPECT_EQ(c.activeIndex, m_tabs->GetActiveTabIndex()) << c.what;
        EXPECT_EQ(c.activePane, ActivePane()) << c.what;
        // The new state is announced, last of all with the active index.
        const auto changes = m_host->Of(ZUDM_ONCHANGE_ACTIVE_TAB);
        // More than one announcement is allowed; only the last has to carry the final state.
        ASSERT_FALSE(changes.empty()) << c.what;
        // When no tab is left the announced index is -1, converted to WPARAM just as the expected
        // value is.
        EXPECT_EQ(WPARAM(c.activeIndex), changes.back().wParam) << c.what;
        EXPECT_EQ(LPARAM(m_tabs.get()), changes.back().lParam) << c.what;
        // -1 means no tab is active, and it must not be used as an index into the panes.
        if (c.activePane >= 0) {
            EXPECT_TRUE(m_panes[size_t(c.activePane)]->GetStyle() & WS_VISIBLE) << c.what;
        }
    }
}

TEST_F(BaseTabWndTest, RemovingWithoutRelayoutLeavesTheActiveTabToTheCaller)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b", "c"});
    m_tabs->ActivateTab(1);
    m_host->Clear();
    // With FALSE no successor is chosen although two tabs are left: the active index becomes -1
    // and the parent hears nothing until the caller activates a tab.
    EXPECT_TRUE(m_tabs->RemoveTabAt(1, FALSE));
    EXPECT_EQ(-1, m_tabs->GetActiveTabIndex());
    EXPECT_EQ(0, m_host->Count(ZUDM_ONCHANGE_ACTIVE_TAB));
    // The removed tab's window belonged to the tab window: it is gone.
    EXPECT_FALSE(::IsWindow(m_panes[1]->GetSafeHwnd()));
}

TEST_F(BaseTabWndTest, HidingAndShowingTabsMovesTheActiveTab)
{
    struct Case {
        const char* what;
        // These are hidden one after another once the active tab is set, so hiding may itself move
        // the active tab before the change under test.
        std::vector<int> hideFirst;  // hidden before the change
        // -1 means the test activates none. In that case all four tabs are then hidden, which
        // leaves no tab active before tab 2 is shown.
        int active;
        int tab;
        BOOL show;
        int activeIndex;  // expected afterwards
    } cases[] = {
        {"hiding the active tab: the next visible to its right", {}, 1, 1, FALSE, 2},
        {"hiding the active tab, none visible right: the nearest left", {3}, 2, 2, FALSE, 1},
        {"hiding the only visible tab: none active", {0, 1, 2}, 3, 3, FALSE, -1},
        {"hiding another tab: the active tab stays", {}, 1, 3, FALSE, 1},
        {"showing a tab while none is visible activates it", {0, 1, 2, 3}, -1, 2, TRUE, 2},
        {"showing a tab beside a visible one leaves the active tab", {2}, 1, 2, TRUE, 1},
    };
    for (const Case& c : cases) {
        Create(CZUDPTabWnd::TabStyle3D);
        AddTabs({"a", "b", "c", "d"});
        // Activation comes first so that the hiding works on a known active tab. In the second
        // case tab 3 is hidden while 2 is active; hiding 2 then finds nothing visible to its right
        // and falls back to 1.
        if (c.active >= 0)
            m_tabs->ActivateTab(c.active);
        for (int i : c.hideFirst)
            m_tabs->ShowTabAt(i, FALSE);
        EXPECT_TRUE(m_tabs->ShowTabAt(c.tab, c.show)) << c.what;
        EXPECT_EQ(c.activeIndex, m_tabs->GetActiveTabIndex()) << c.what;
        const BOOL bVisible = (m_panes[size_t(c.tab)]->GetStyle() & WS_VISIBLE) != 0;
        // A hidden tab's window must be hidden, and a tab that became active must show its own. In
        // the last case tab 2 is shown but 1 stays active, so nothing is asked of its window here.
        if (!c.show) {
            EXPECT_FALSE(bVisible) << c.what << ": a hidden tab's window hides";
        } else if (c.activeIndex == c.tab) {
            EXPECT_TRUE(bVisible) << c.what;
        }
    }
}

TEST_F(BaseTabWndTest, QueriesAnswerTheirEmptyValueOutsideTheTabs)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b"});
    CString label = "x";
    CRect rect(1, 2, 3, 4);
    // One index below the range, the first one past two tabs, and one far outside.
    for (int bad : {-1, 2, 100}) {
        EXPECT_EQ(nullptr, m_tabs->GetTabWindow(bad)) << bad;
        EXPECT_EQ(nullptr, m_tabs->GetTabWindowUnwrapped(bad)) << bad;
        EXPECT_FALSE(m_tabs->GetTabRectAt(bad, rect)) << bad;
        EXPECT_FALSE(m_tabs->GetTabLabelText(bad, label)) << bad;
        EXPECT_EQ(-1, m_tabs->GetTabImageIndex(bad)) << bad;
        EXPECT_EQ(nullptr, m_tabs->GetTabIconHandle(bad)) << bad;
        // No colour made with RGB can equal this value, as RGB leaves the top byte zero, so it can
        // stand for the lack of a colour.
        EXPECT_EQ((COLORREF)-1, m_tabs->GetTabTextColor(bad)) << bad;
        EXPECT_EQ((COLORREF)-1, m_tabs->GetTabBackColor(bad)) << bad;
        EXPECT_EQ(0, m_tabs->GetTabFullWidth(bad)) << bad;
        EXPECT_FALSE(m_tabs->IsTabDetachable(bad)) << bad;
        EXPECT_FALSE(m_tabs->IsTabIconOnly(bad)) << bad;
        EXPECT_FALSE(m_tabs->IsTabVisible(bad)) << bad;
        EXPECT_EQ(-1, m_tabs->GetTabId(bad)) << bad;
        EXPECT_FALSE(m_tabs->TabHasImage(bad)) << bad;
        // The setters and actions from here on must refuse the index and report it by returning
        // FALSE.
        EXPECT_FALSE(m_tabs->SetTabBackColor(bad, RGB(1, 2, 3))) << bad;
        EXPECT_FALSE(m_tabs->SetTabTextColor(bad, RGB(1, 2, 3))) << bad;
        EXPECT_FALSE(m_tabs->SetTabDetachable(bad)) << bad;
        EXPECT_FALSE(m_tabs->SetTabImageIndex(bad, 0)) << bad;
        EXPECT_FALSE(m_tabs->SetTabIconOnly(bad)) << bad;
        EXPECT_FALSE(m_tabs->SetTabIconHandle(bad, ::LoadIcon(nullptr, IDI_APPLICATION))) << bad;
        EXPECT_FALSE(m_tabs->SetTabLabelText(bad, "y")) << bad;
        EXPECT_FALSE(m_tabs->ShowTabAt(bad, FALSE)) << bad;
        EXPECT_FALSE(m_tabs->RemoveTabAt(bad)) << bad;
        EXPECT_FALSE(m_tabs->ActivateTab(bad)) << bad;
    }
    // After all the refused removals and activations both tabs are still there and the first is
    // still active.
    EXPECT_EQ(2, m_tabs->GetTabCount());
    EXPECT_EQ(0, m_tabs->GetActiveTabIndex());
    EXPECT_EQ(-1, m_tabs->FindTabById(99));
    // The host is a real window but not a tab's window, so the search has to compare windows and
    // not just check that the handle is valid.
    EXPECT_EQ(-1, m_tabs->FindTabByWindow(m_host->GetSafeHwnd()));
    // Starts as a value that is not null and is never followed, so the null found afterwards shows
    // that the search wrote it.
    CZUDPTabInfo* pTab = reinterpret_cast<CZUDPTabInfo*>(1);
    // A failed search by control id returns 0 and not -1, so a caller has to look at the pointer
    // to learn whether a tab was found.
    EXPECT_EQ(0, m_tabs->FindTabInfoByCtrlId(999, pTab));
    EXPECT_EQ(nullptr, pTab);
    // An empty label is no label.
    EXPECT_FALSE(m_tabs->SetTabLabelText(0, ""));
    // The refused empty label must leave the old one in place.
    EXPECT_TRUE(m_tabs->GetTabLabelText(0, label));
    EXPECT_STREQ("a", label);
}

TEST_F(BaseTabWndTest, LookupsFindTabsByWindowIdAndControlId)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b", "c"});
    EXPECT_EQ(1, m_tabs->FindTabByWindow(Pane(1).GetSafeHwnd()));
    // The id read from a tab has to lead back to the same tab's index.
    EXPECT_EQ(2, m_tabs->FindTabById(m_tabs->GetTabId(2)));
    CZUDPTabInfo* pTab = nullptr;
    // The third pane has control id 102; the search gives its index and fills in the tab's record
    // as well.
    EXPECT_EQ(2, m_tabs->FindTabInfoByCtrlId(102, pTab));
    ASSERT_NE(nullptr, pTab);
    EXPECT_EQ(&Pane(2), pTab->m_pWnd);
    // Tab ids are given in order from 1 and start again after every tab
    // went.
    EXPECT_EQ(1, m_tabs->GetTabId(0));
    EXPECT_EQ(3, m_tabs->GetTabId(2));
    // Removing every tab also starts the numbering over, so ids identify a tab only until the tabs
    // are emptied.
    m_tabs->RemoveEveryTab();
    AddTabs({"again"});
    EXPECT_EQ(1, m_tabs->GetTabId(0));
}

TEST_F(BaseTabWndTest, FindVisibleTabFromWrapsToTheFirstVisibleTab)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b", "c", "d"});
    // Leaves tabs 1 and 2 visible between two hidden ends.
    m_tabs->ShowTabAt(0, FALSE);
    m_tabs->ShowTabAt(3, FALSE);
    struct Case {
        // A visible start is its own answer, so 2 gives 2. From 0 the search goes on to 1, from 3
        // it finds nothing more and wraps to 1, and starts outside the tabs, 9 and -5, also give
        // 1.
        int start, index;
    } cases[] = {{0, 1}, {2, 2}, {3, 1}, {9, 1}, {-5, 1}};
    for (const Case& c : cases) {
        // No search can answer -7, so any other value shows that the index was written.
        int index = -7;
        CWnd* pWnd = m_tabs->FindVisibleTabFrom(c.start, index);
        EXPECT_EQ(c.index, index) << c.start;
        EXPECT_EQ(m_tabs->GetTabWindow(c.index), pWnd) << c.start;
    }
    int index = -7;
    EXPECT_EQ(&Pane(2), m_tabs->GetLastVisibleTab(index));
    EXPECT_EQ(2, index);
    // With the last two visible tabs hidden, both searches must give null and set the index to -1,
    // not leave the old one.
    m_tabs->ShowTabAt(1, FALSE);
    m_tabs->ShowTabAt(2, FALSE);
    EXPECT_EQ(nullptr, m_tabs->FindVisibleTabFrom(2, index));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(nullptr, m_tabs->GetLastVisibleTab(index));
    EXPECT_EQ(-1, index);
}

TEST_F(BaseTabWndTest, IconOnlyTabsReadAsEmptyLabels)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"label"});
    EXPECT_TRUE(m_tabs->SetTabIconOnly(0, TRUE, TRUE));
    CString label = "x";
    // The call still succeeds; an icon-only tab has an empty label to show, which differs from the
    // failure for a bad index.
    EXPECT_TRUE(m_tabs->GetTabLabelText(0, label));
    EXPECT_STREQ("", label);
    EXPECT_TRUE(m_tabs->IsTabIconOnly(0));
    // The text was kept while only the icon showed, so it comes back without being set again.
    m_tabs->SetTabIconOnly(0, FALSE);
    m_tabs->GetTabLabelText(0, label);
    EXPECT_STREQ("label", label);
}

TEST_F(BaseTabWndTest, BorderSizeIsZeroWhileTheTabsHaveNoHeight)
{
    CZUDPTabWnd tabs;  // never created: no tab height yet
    // The size is stored now, even though the getter answers 0 until the tabs have a height.
    tabs.SetTabBorderSize(5, FALSE);
    EXPECT_EQ(0, tabs.GetTabHeight());
    EXPECT_EQ(0, tabs.GetTabBorderSize());
    // The height can be worked out without a window, and from then on the stored 5 is reported.
    tabs.RecalcTabHeight();
    EXPECT_GT(tabs.GetTabHeight(), 0);
    EXPECT_EQ(5, tabs.GetTabBorderSize());
    tabs.SetTabBorderSize(-1, FALSE);
    // A size of -1 is not reported back as it is: the tabs then answer 2.
    EXPECT_EQ(2, tabs.GetTabBorderSize());
}

TEST_F(BaseTabWndTest, AWindowWithoutAControlIdCannotBecomeATab)
{
    Create(CZUDPTabWnd::TabStyle3D);
    CPaneWnd pane;
    // As a control id this value means that the window has none, and the tabs need an id to find
    // their panes by.
    ASSERT_TRUE(pane.CreatePane(m_tabs.get(), UINT(-1)));
    EXPECT_EQ(-1, m_tabs->AppendTab(&pane, "none"));
    EXPECT_EQ(0, m_tabs->GetTabCount());
    // Only docking panes may float out: a plain window's tab is not
    // detachable whatever the caller asks.
    AddTabs({"plain"});
    EXPECT_FALSE(m_tabs->IsTabDetachable(0));
    // Detaching by program is refused as well, so the rule does not depend on how the request was
    // made.
    EXPECT_FALSE(m_tabs->DetachTabPane(CZUDPBaseTabWnd::DetachByProgram, 0, FALSE));
}

TEST_F(BaseTabWndTest, ReorderingChecksItsIndexesAndKeepsTheActiveTab)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b", "c", "d"});
    m_tabs->ActivateTab(1);

    // Swaps need two indexes inside the tabs.
    for (auto pair : {std::pair<int, int>{-1, 0}, {0, -1}, {0, 4}, {9, 1}})
        EXPECT_FALSE(m_tabs->SwapTabs(pair.first, pair.second)) << pair.first << "," << pair.second;
    // A refused swap leaves the tabs where they were.
    EXPECT_EQ(&Pane(0), m_tabs->GetTabWindow(0));

    // A reorder takes only a permutation of the tab indexes.
    for (std::vector<int> bad : {std::vector<int>{0, 1, 2}, {0, 1, 1, 2}, {0, 1, 2, 4}, {-1, 1, 2, 3}}) {
        // The lists fail in turn for being too short, for naming 1 twice, for reaching past the
        // last index 3, and for going below 0.
        CArray<int, int> order;
        for (int i : bad)
            order.Add(i);
        EXPECT_FALSE(m_tabs->ReorderTabs(order));
    }
    EXPECT_EQ(&Pane(3), m_tabs->GetTabWindow(3));
    CArray<int, int> order;
    // Reversing four tabs sends index i to 3 - i, so pane 3 comes first and the active pane 1 goes
    // from index 1 to 2.
    for (int i : {3, 2, 1, 0})
        order.Add(i);
    EXPECT_TRUE(m_tabs->ReorderTabs(order));
    EXPECT_EQ(&Pane(3), m_tabs->GetTabWindow(0));
    EXPECT_EQ(2, m_tabs->GetActiveTabIndex());
    EXPECT_EQ(&Pane(1), m_tabs->GetActiveTabWindow());

    // A move keeps the active tab active and announces its new index.
    m_host->Clear();
    // The target -1 means the end. The panes stand as 3, 2, 1, 0, and moving index 2 last gives 3,
    // 2, 0, 1, so the active pane 1 ends at index 3.
    EXPECT_TRUE(m_tabs->MoveTab(2, -1));
    EXPECT_EQ(3, m_tabs->GetActiveTabIndex());
    EXPECT_EQ(&Pane(1), m_tabs->GetActiveTabWindow());
    ASSERT_EQ(1, m_host->Count(ZUDM_ONCHANGE_ACTIVE_TAB));
    EXPECT_EQ(WPARAM(3), m_host->Of(ZUDM_ONCHANGE_ACTIVE_TAB)[0].wParam);
    // A source or target past the last tab is refused.
    EXPECT_FALSE(m_tabs->MoveTab(7, 0));
    EXPECT_FALSE(m_tabs->MoveTab(0, 9));

    // Without an active tab nothing moves.
    CZUDPTabWnd empty;
    EXPECT_FALSE(empty.MoveTab(0, 0));
}

// A pane that takes its own tab out of the tab window when it is
// destroyed, as the docking panes do.
class CSelfRemovingPane : public CPaneWnd {
public:
    // While this is null the pane behaves as a plain one; the test sets it once the pane's window
    // exists.
    CZUDPBaseTabWnd* pTabs = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The tab is removed before the base class sees the message, while the handle is still
        // valid and can be used to find the tab.
        if (message == WM_DESTROY && pTabs != nullptr) {
            const int iTab = pTabs->FindTabByWindow(m_hWnd);
            // The tab window may have dropped the tab already; then there is nothing to remove.
            if (iTab >= 0)
                pTabs->RemoveTabAt(iTab);
        }
        return CPaneWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(BaseTabWndTest, DestroyingTheTabWindowSurvivesPanesThatRemoveTheirTabs)
{
    Create(CZUDPTabWnd::TabStyle3D);
    CSelfRemovingPane panes[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(panes[i].CreatePane(m_tabs.get(), UINT(300 + i)));
        panes[i].pTabs = m_tabs.get();
        m_tabs->AppendTab(&panes[i], "self");
    }
    // Each pane's WM_DESTROY calls back into RemoveTabAt, so the list of tabs can shrink while the
    // tab window is still being destroyed. Code that walks the tabs there must not rely on a count
    // or index taken earlier.
    m_tabs->DestroyWindow();
    for (auto& pane : panes)
        EXPECT_FALSE(::IsWindow(pane.GetSafeHwnd()));
    // The tab window object outlives its window, so its state can still be asked for: no tabs and
    // no active index.
    EXPECT_EQ(0, m_tabs->GetTabCount());
    EXPECT_EQ(-1, m_tabs->GetActiveTabIndex());
}

TEST_F(BaseTabWndTest, TabsWithoutWindowsAreActivatedAndAnnounced)
{
    Create(CZUDPTabWnd::TabStyle3D);
    // A tab may have no window at all, so activation must not rely on having one to show or hide.
    m_tabs->AppendTab(nullptr, "one");
    m_tabs->AppendTab(nullptr, "two");
    // Drops whatever adding the tabs announced, so the count below belongs to the activation
    // alone.
    m_host->Clear();
    EXPECT_TRUE(m_tabs->ActivateTab(1));
    EXPECT_EQ(1, m_tabs->GetActiveTabIndex());
    ASSERT_EQ(1, m_host->Count(ZUDM_ONCHANGE_ACTIVE_TAB));
    EXPECT_EQ(WPARAM(1), m_host->Of(ZUDM_ONCHANGE_ACTIVE_TAB)[0].wParam);
}

TEST_F(BaseTabWndTest, AVetoKeepsTheActiveTab)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b"});
    // The veto is set only after the tabs were added, so the first tab could become active.
    m_host->vetoChanging = TRUE;
    m_host->Clear();
    EXPECT_FALSE(m_tabs->ActivateTab(1));
    EXPECT_EQ(0, m_tabs->GetActiveTabIndex());
    EXPECT_TRUE(Pane(0).GetStyle() & WS_VISIBLE);
    // The parent is asked once, with the index of the tab that wants to become active. After its
    // refusal no change is announced.
    ASSERT_EQ(1, m_host->Count(ZUDM_ON_CHANGING_ACTIVE_TAB));
    EXPECT_EQ(WPARAM(1), m_host->Of(ZUDM_ON_CHANGING_ACTIVE_TAB)[0].wParam);
    EXPECT_EQ(0, m_host->Count(ZUDM_ONCHANGE_ACTIVE_TAB));
}

// Another tab's move shifts the active tab's index: the index follows the
// tab without a new activation, so a parent that vetoes every change
// cannot leave the index on another tab (which would hide the wrong
// window).  The same tab stays active and its new index is announced once.
TEST_F(BaseTabWndTest, AnotherTabsMoveShiftsTheActiveIndexPastAVeto)
{
    struct Case {
        const char* what;
        // Moving pane 0 to the end gives 1, 2, 3, 0, so active pane 2 goes from index 2 to 1.
        // Moving pane 3 to the front gives 3, 0, 1, 2, so it goes to 3.
        int from, to;   // the move (-1: to the end)
        int newIndex;   // the active tab's index afterwards
    } cases[] = {
        {"a tab before the active one moves behind it", 0, -1, 1},
        {"a tab after the active one moves before it", 3, 0, 3},
    };
    for (const Case& c : cases) {
        Create(CZUDPTabWnd::TabStyle3D);
        AddTabs({"a", "b", "c", "d"});
        // Activated before the veto is switched on, which would otherwise refuse it.
        ASSERT_TRUE(m_tabs->ActivateTab(2));
        m_host->vetoChanging = TRUE;
        m_host->Clear();
        ASSERT_TRUE(m_tabs->MoveTab(c.from, c.to)) << c.what;
        EXPECT_EQ(c.newIndex, m_tabs->GetActiveTabIndex()) << c.what;
        EXPECT_EQ(&Pane(2), m_tabs->GetActiveTabWindow()) << c.what;
        EXPECT_EQ(1, VisiblePanes()) << c.what;
        EXPECT_TRUE(Pane(2).GetStyle() & WS_VISIBLE) << c.what;
        EXPECT_EQ(0, m_host->Count(ZUDM_ON_CHANGING_ACTIVE_TAB)) << c.what << ": no activation to veto";
        ASSERT_EQ(1, m_host->Count(ZUDM_ONCHANGE_ACTIVE_TAB)) << c.what;
        EXPECT_EQ(WPARAM(c.newIndex), m_host->Of(ZUDM_ONCHANGE_ACTIVE_TAB)[0].wParam) << c.what;
    }
}

TEST_F(BaseTabWndTest, LabelsChangeTheTabAndItsWindowText)
{
    Create(CZUDPTabWnd::TabStyle3D);
    AddTabs({"a", "b"});
    EXPECT_TRUE(m_tabs->SetTabLabelText(1, "Renamed"));
    CString text;
    // The new label is also written to the pane's own window text, not just kept in the tab.
    Pane(1).GetWindowText(text);
    EXPECT_STREQ("Renamed", text);
    m_tabs->GetTabLabelText(1, text);
    EXPECT_STREQ("Renamed", text);
}

TEST_F(BaseTabWndTest, ATabbedPanesCaptionFollowsItsActiveTab)
{
    CZUDPTabbedControlBar bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
    {
        // The inner block makes the tab window and the panes go before the bar that holds them.
        CZUDPTabWnd tabs;
        ASSERT_TRUE(tabs.CreateWithStyle(CZUDPTabWnd::TabStyle3D, CRect(0, 0, 300, 100), &bar, 1));
        char className[64] = "";
        ::GetClassNameA(tabs.GetSafeHwnd(), className, sizeof(className));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // class name begins with the given text, whatever follows it.
        EXPECT_EQ(0, std::string(className).rfind("ZUDPTabWnd", 0)) << className;
        CPaneWnd panes[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(panes[i].CreatePane(&tabs, UINT(100 + i)));
            tabs.AppendTab(&panes[i], i == 0 ? "First" : "Second");
        }
        CString text;
        // Activating a tab copies its label to the bar's window text, and renaming the active tab
        // does the same below.
        tabs.ActivateTab(1);
        bar.GetWindowText(text);
        EXPECT_STREQ("Second", text);
        tabs.SetTabLabelText(1, "Renamed");
        bar.GetWindowText(text);
        EXPECT_STREQ("Renamed", text);
        tabs.SetTabLabelText(0, "Not active");
        bar.GetWindowText(text);
        EXPECT_STREQ("Renamed", text) << "only the active tab's label";
        // With following switched off the bar keeps its last text, although the tab now activated
        // is labelled "Not active".
        bar.SetCaptionFollowsTab(FALSE);
        tabs.ActivateTab(0);
        bar.GetWindowText(text);
        EXPECT_STREQ("Renamed", text);
        // Destroying the tab window takes the panes' windows with it while the pane objects still
        // exist; the bar's window follows after the block.
        tabs.DestroyWindow();
    }
    bar.DestroyWindow();
}

} // namespace
