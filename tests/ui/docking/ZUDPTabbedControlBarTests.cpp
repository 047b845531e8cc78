// Tabbed panes: tabs taken in and handed over, the caption that follows the
// active tab, closing tabs, the last tab that never floats out alone, the
// group entering auto-hide and the tab ids of a saved layout.
#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/File.h"
#include "framework/win/BarStyles.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A frame that may refuse the close of a pane's tab.
class CCloseAskingFrame : public CZUDPFrameWnd {
public:
    // Returned as the answer to the close question: nonzero keeps the tab open, FALSE lets the
    // close go on.
    BOOL refuseClose = FALSE;
    // The lParam of each close question in the order asked; the closing test compares it with the
    // address of the pane whose tab was to close.
    std::vector<LPARAM> asked;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Answered here without going on to the base frame, so the flag alone decides and the
        // question is recorded even when it is refused.
        if (message == ZUDM_ON_PRESS_CLOSE_BUTTON) {
            asked.push_back(lParam);
            return refuseClose;
        }
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A pane whose auto-hide mode puts it on a strip of the frame's dock
// manager, recording the order of the calls.
class CGroupPane : public CZUDPDockingControlBar {
public:
    // Points to the fixture's list, which outlives the panes' windows; while it is null nothing is
    // recorded.
    std::vector<CZUDPDockingControlBar*>* order = nullptr;
    // Stands in for the base mode switch and does not call it. Switching on docks the pane left
    // and has the site's dock manager put it on a strip, with pStrip handed through; the strip
    // that comes back is the result. Switching off just hands pStrip back.
    CZUDPAutoHideToolBar* SetAutoHideMode(BOOL bMode, DWORD dwAlignment, CZUDPAutoHideToolBar* pStrip,
                                          BOOL bAnimate) override
    {
        (void)dwAlignment;
        (void)bAnimate;
        // Recorded before the mode is looked at, so a call that switches the mode off would show
        // up in the order too.
        if (order != nullptr)
            order->push_back(this);
        if (!bMode)
            return pStrip;
        // The side is left whatever dwAlignment says; this agrees with the auto-hide test, which
        // enables and asks for CBRS_ALIGN_LEFT alone.
        SetDockedSide(CBRS_ALIGN_LEFT);
        CZUDPDockManager* pManager = GetSiteDockManager();
        return pManager != nullptr ? pManager->AddAutoHideBar(this, pStrip) : nullptr;
    }
};

// A live frame with one tabbed pane in it and the panes a test makes. The destructor body takes
// the windows down while the members still exist, so no pane's window outlives the frame or the
// order list it points to.
struct TabbedFrame {
    CCloseAskingFrame frame;
    CZUDPTabbedControlBar tabbed;
    std::vector<std::unique_ptr<CGroupPane>> panes;
    std::vector<CZUDPDockingControlBar*> order;

    TabbedFrame()
    {
        frame.CreateEx(0, nullptr, "tabs", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0);
        // Id 900 stays clear of the panes' ids, which start at 911, and of the second tabbed
        // pane's 901. Lookups by control id rely on the ids being distinct.
        tabbed.CreateBar("Tabs", &frame, CRect(0, 0, 200, 300), FALSE, 900, WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    }
    // The order matters: destroying the tabbed pane also destroys the panes that are children of
    // its tab window, so the loop finds just those still outside it. The handle checks also cover
    // tests in which the tabbed pane has already gone. The frame, parent of the rest, goes last.
    ~TabbedFrame()
    {
        if (tabbed.m_hWnd != nullptr)
            tabbed.DestroyWindow();
        for (auto& pane : panes)
            if (pane->m_hWnd != nullptr)
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
    // Makes a visible pane as a child of the frame, not yet a tab. The reference stays good when
    // further panes are added, because the vector moves the unique_ptr and not the pane.
    CGroupPane& NewPane(const char* title)
    {
        panes.push_back(std::make_unique<CGroupPane>());
        CGroupPane& pane = *panes.back();
        // The pane is already in the vector here, so the ids run 911, 912, 913 in the order of
        // creation.
        pane.CreateBar(title, &frame, CRect(0, 0, 200, 150), FALSE, UINT(910 + panes.size()),
                       WS_CHILD | WS_VISIBLE | CBRS_LEFT);
        pane.order = &order;
        return pane;
    }
    CZUDPBaseTabWnd& Tabs() { return *tabbed.GetTabWnd(); }
    CString Caption() const
    {
        CString str;
        tabbed.GetWindowText(str);
        return str;
    }
};

} // namespace

TEST(TabbedPaneTest, TabsTakeThePanesAndTheCaptionFollowsTheActiveTab)
{
    TabbedFrame f;
    ASSERT_NE(nullptr, f.tabbed.GetTabWnd());
    EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), f.tabbed.GetDockableSides());
    EXPECT_NE(nullptr, g_tabbedBarList.Find(f.tabbed.m_hWnd));
    CGroupPane& machines = f.NewPane("Machines");
    CGroupPane& log = f.NewPane("Log");
    EXPECT_TRUE(f.tabbed.AddPaneAsTab(&machines));
    // Visible but not activated: "Machines" stays the active tab, which the caption check below
    // depends on.
    EXPECT_TRUE(f.tabbed.AddPaneAsTab(&log, TRUE, FALSE));
    EXPECT_EQ(2, f.tabbed.GetTabCount());
    EXPECT_EQ(2, f.tabbed.GetVisibleTabCount());
    // Taking a pane in as a tab makes it a child of the inner tab window, not of the tabbed pane
    // itself.
    EXPECT_EQ(f.Tabs().m_hWnd, ::GetParent(machines.m_hWnd));
    EXPECT_EQ(&log, f.tabbed.GetTabPane(1));
    EXPECT_EQ(nullptr, f.tabbed.GetTabPane(2));
    EXPECT_EQ(&log, f.tabbed.FindTabPaneById(log.GetDlgCtrlID()));
    EXPECT_EQ(CString("Machines"), f.Caption());
    f.Tabs().ActivateTab(1);
    EXPECT_EQ(CString("Log"), f.Caption());
    // Switching this off freezes the caption at its last text, so it still reads "Log" after the
    // first tab is activated again.
    f.tabbed.SetCaptionFollowsTab(FALSE);
    f.Tabs().ActivateTab(0);
    EXPECT_EQ(CString("Log"), f.Caption());
    CObList list;
    // CGroupPane declares no runtime class of its own, so its objects report
    // CZUDPDockingControlBar and match exactly.
    EXPECT_EQ(2, f.tabbed.CollectTabPanes(list, RUNTIME_CLASS(CZUDPDockingControlBar)));
    EXPECT_EQ(2, list.GetCount());
    list.RemoveAll();
    // Exactly the class: a base class of the panes collects none.
    EXPECT_EQ(2, f.tabbed.CollectTabPanes(list, RUNTIME_CLASS(CZUDPControlBar)));
    // The call above still answered 2, the number of tabs, although it collected nothing; the
    // number of panes found has to be read from the list.
    EXPECT_EQ(0, list.GetCount());
    f.tabbed.DestroyWindow();
    EXPECT_EQ(nullptr, g_tabbedBarList.Find(f.tabbed.m_hWnd));
}

TEST(TabbedPaneTest, ClosingHidesTheActiveTabAndTheLastVisibleOneClosesThePane)
{
    TabbedFrame f;
    CGroupPane& machines = f.NewPane("Machines");
    CGroupPane& log = f.NewPane("Log");
    f.tabbed.AddPaneAsTab(&machines);
    f.tabbed.AddPaneAsTab(&log, TRUE, FALSE);

    // Refused by the frame: nothing changes.
    f.frame.refuseClose = TRUE;
    f.tabbed.OnPressCloseButton();
    ASSERT_EQ(1u, f.frame.asked.size());
    // The frame is asked about the active tab's pane. That is "Machines", since "Log" was added
    // without being activated.
    EXPECT_EQ(LPARAM(&machines), f.frame.asked[0]);
    EXPECT_EQ(2, f.tabbed.GetVisibleTabCount());

    f.frame.refuseClose = FALSE;
    f.tabbed.OnPressCloseButton();
    EXPECT_EQ(1, f.tabbed.GetVisibleTabCount());
    EXPECT_FALSE(f.Tabs().IsTabVisible(0));
    EXPECT_TRUE(f.tabbed.IsWindowVisible());

    // "Log" is now the one visible tab, so this press hides the tabbed pane along with it.
    f.tabbed.OnPressCloseButton();
    EXPECT_EQ(0, f.tabbed.GetVisibleTabCount());
    EXPECT_FALSE(f.tabbed.IsWindowVisible());
    // Closing hides tabs and does not remove them: both are still there to be shown again.
    EXPECT_EQ(2, f.tabbed.GetTabCount());
}

TEST(TabbedPaneTest, ShowingATabShowsThePaneUnlessOtherTabsWaitInAHiddenOne)
{
    struct Case {
        const char* name;
        int tabs;
        int closedTabs;    // hidden one by one, the first ones
        bool hiddenWhole;  // then the pane itself hidden
        // Whether the tabbed pane is expected to be visible after the first tab has been shown
        // again.
        BOOL paneShown;
    } cases[] = {
        {"single tab", 1, 1, true, TRUE},
        {"two tabs, one closed, the pane hidden whole", 2, 1, true, FALSE},
        // The pane hid with its last shown tab: the tab shown again shows it.
        {"two tabs, both closed one by one", 2, 2, false, TRUE},
    };
    // The tabbed pane's own call, and the pane's (the bars menu's way).
    for (const bool bByPane : {false, true}) {
        // Take two tabs with one closed: "Log" is still a visible tab when the whole pane is
        // hidden, so showing "Machines" marks its tab visible but leaves the pane hidden. With
        // both closed no visible tab is waiting, and showing "Machines" brings the pane back.
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (bByPane ? ", shown by the pane" : "");
            // A new frame for each case, because tab and pane visibility would otherwise carry
            // over from the case before.
            TabbedFrame f;
            std::vector<CGroupPane*> panes;
            for (int i = 0; i < c.tabs; ++i) {
                panes.push_back(&f.NewPane(i == 0 ? "Machines" : "Log"));
                f.tabbed.AddPaneAsTab(panes.back());
            }
            for (int i = 0; i < c.closedTabs; ++i)
                f.tabbed.ShowPaneTab(panes[i], FALSE, FALSE, FALSE);
            if (c.closedTabs == c.tabs) {
                EXPECT_FALSE(f.tabbed.IsWindowVisible()) << name << ": hidden with its last visible tab";
            }
            if (c.hiddenWhole)
                f.tabbed.ShowWindow(SW_HIDE);
            // Both ways in must end in the same state: the pane's own ShowBar has to reach its tab
            // and not just its window.
            if (bByPane)
                panes[0]->ShowBar(TRUE, FALSE, FALSE);
            else
                f.tabbed.ShowPaneTab(panes[0], TRUE, FALSE, FALSE);
            EXPECT_TRUE(f.Tabs().IsTabVisible(0)) << name;
            EXPECT_EQ(c.paneShown, BOOL(f.tabbed.IsWindowVisible())) << name;
        }
    }
}

TEST(TabbedPaneTest, TheLastTabNeverFloatsOutAlone)
{
    TabbedFrame f;
    CGroupPane& machines = f.NewPane("Machines");
    f.tabbed.AddPaneAsTab(&machines);
    // With a single tab the detach is refused, and the pane keeps both its tab and its parent.
    EXPECT_FALSE(f.tabbed.DetachTabToFloat(&machines, 0, CZUDPBaseTabWnd::DetachByDrag, TRUE));
    EXPECT_EQ(1, f.tabbed.GetTabCount());
    EXPECT_EQ(f.Tabs().m_hWnd, ::GetParent(machines.m_hWnd));
    CGroupPane& outsider = f.NewPane("Outsider");
    // A pane that was never added as a tab is refused by both calls.
    EXPECT_FALSE(f.tabbed.DetachPane(&outsider, FALSE));
    EXPECT_FALSE(f.tabbed.RemovePane(&outsider));
}

TEST(TabbedPaneTest, RemovingTheLastTabTakesThePaneAway)
{
    TabbedFrame f;
    CGroupPane& machines = f.NewPane("Machines");
    CGroupPane& log = f.NewPane("Log");
    f.tabbed.AddPaneAsTab(&machines);
    f.tabbed.AddPaneAsTab(&log);
    EXPECT_TRUE(f.tabbed.RemovePane(&machines));
    EXPECT_EQ(1, f.tabbed.GetTabCount());
    // Kept beforehand, because removing the last tab destroys this window and the handle is needed
    // to check that.
    const HWND hTabbed = f.tabbed.m_hWnd;
    // FALSE here comes with the end of the tabbed pane's window, whereas removing "Machines"
    // answered TRUE while a tab remained. A pane that is no tab gives FALSE as well, so the answer
    // alone does not tell the two apart.
    EXPECT_FALSE(f.tabbed.RemovePane(&log));
    EXPECT_FALSE(::IsWindow(hTabbed));
}

TEST(TabbedPaneTest, DroppingATabbedPaneMovesAllItsTabsWithTheirFlags)
{
    TabbedFrame f;
    CGroupPane& machines = f.NewPane("Machines");
    f.tabbed.AddPaneAsTab(&machines);

    auto* pOther = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
    ASSERT_TRUE(pOther->CreateBar("Other", &f.frame, CRect(0, 0, 200, 300), FALSE, 901,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    CGroupPane& log = f.NewPane("Log");
    CGroupPane& output = f.NewPane("Output");
    // The flags are visible, activate and detachable. "Log" goes in visible but fixed, "Output"
    // hidden but detachable, so a flag lost or swapped in the move would show below.
    pOther->AddPaneAsTab(&log, TRUE, TRUE, FALSE);
    pOther->AddPaneAsTab(&output, FALSE, FALSE, TRUE);
    // pOther deletes itself during the move, so the handle is taken now and the pointer must not
    // be used afterwards.
    const HWND hOther = pOther->m_hWnd;

    // FALSE although the tabs are taken over: the dropped pane itself does not become a tab, its
    // tabs do, and its emptied window is destroyed.
    EXPECT_FALSE(f.tabbed.AddPaneAsTab(pOther));
    EXPECT_FALSE(::IsWindow(hOther));
    ASSERT_EQ(3, f.tabbed.GetTabCount());
    // The pane's own tab keeps the first place, and the moved ones follow in the order they had.
    struct Expect {
        CWnd* pane;
        BOOL visible;
        BOOL detachable;
    } expected[] = {{&machines, TRUE, TRUE}, {&log, TRUE, FALSE}, {&output, FALSE, TRUE}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].pane, f.tabbed.GetTabPane(i)) << i;
        EXPECT_EQ(expected[i].visible, f.Tabs().IsTabVisible(i)) << i;
        EXPECT_EQ(expected[i].detachable, f.Tabs().IsTabDetachable(i)) << i;
        EXPECT_EQ(f.Tabs().m_hWnd, ::GetParent(expected[i].pane->m_hWnd)) << i;
    }
}

TEST(TabbedPaneTest, AutoHideSendsTheDetachablePanesAwayAsOneGroup)
{
    struct Case {
        const char* name;
        BOOL detachable[3];
        // One strip for each detachable pane, not counting the group's own. With two, the dock bar
        // holds 2 + 1 = 3 strips and 3 - 2 = 1 tab stays; with none, it holds 1 strip and all 3
        // tabs stay.
        int strips;
    } cases[] = {
        {"two detachable, one fixed", {TRUE, FALSE, TRUE}, 2},
        {"none detachable", {FALSE, FALSE, FALSE}, 0},
    };
    for (const Case& c : cases) {
        TabbedFrame f;
        ASSERT_TRUE(f.frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_LEFT)) << c.name;
        std::vector<CGroupPane*> panes;
        for (int i = 0; i < 3; ++i) {
            static const char* titles[] = {"Machines", "Properties", "Log"};
            panes.push_back(&f.NewPane(titles[i]));
            // Just the first tab is activated, which decides whose strip carries the group's
            // active flag below.
            f.tabbed.AddPaneAsTab(panes.back(), TRUE, i == 0, c.detachable[i]);
        }
        f.tabbed.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);

        CZUDPAutoHideDockBar* pDockBar = f.frame.GetDockManager()->FindAutoHideDockBar(CBRS_ALIGN_LEFT);
        ASSERT_NE(nullptr, pDockBar);
        // The group keeps the fixed tab and enters auto-hide as one pane,
        // on a strip of its own after the leaving panes' strips.
        EXPECT_EQ(c.strips + 1, pDockBar->GetControlBars().GetCount()) << c.name;
        EXPECT_TRUE(f.tabbed.IsAutoHideMode()) << c.name;
        ASSERT_NE(nullptr, f.tabbed.GetAutoHideStrip()) << c.name;
        EXPECT_EQ(f.tabbed.GetAutoHideStrip(), pDockBar->GetControlBars().GetTail()) << c.name;
        // The leaving panes went in tab order, each on a strip of its own.
        std::vector<CZUDPDockingControlBar*> expectedOrder;
        for (int i = 0; i < 3; ++i)
            if (c.detachable[i])
                expectedOrder.push_back(panes[i]);
        // This also shows that the fixed panes were not sent away, since a call to their
        // SetAutoHideMode would have been recorded.
        EXPECT_EQ(expectedOrder, f.order) << c.name;
        EXPECT_EQ(3 - c.strips, f.tabbed.GetTabCount()) << c.name;
        // "Machines" and "Log" left, so the group starts at the first one's strip and ends at the
        // last one's; "Properties", the fixed tab, is now tab 0.
        if (c.strips == 2) {
            auto* pFirst = panes[0]->GetAutoHideStrip();
            auto* pLast = panes[2]->GetAutoHideStrip();
            ASSERT_NE(nullptr, pFirst);
            ASSERT_NE(nullptr, pLast);
            EXPECT_TRUE(pFirst->IsGroupStart());
            EXPECT_FALSE(pFirst->IsGroupEnd());
            EXPECT_FALSE(pLast->IsGroupStart());
            EXPECT_TRUE(pLast->IsGroupEnd());
            // The active tab's strip is the group's active one.
            EXPECT_TRUE(pFirst->GetShowActivateFlag());
            EXPECT_FALSE(pLast->GetShowActivateFlag());
            EXPECT_EQ(panes[1], f.tabbed.GetTabPane(0));
        }
    }
}

TEST(TabbedPaneTest, TabIdsOfASavedLayoutComeBackAndABadCountIsRefused)
{
    TabbedFrame f;
    CGroupPane& machines = f.NewPane("Machines");
    CGroupPane& log = f.NewPane("Log");
    f.tabbed.AddPaneAsTab(&machines);
    f.tabbed.AddPaneAsTab(&log);
    CMemFile file;
    {
        // The inner scope ends the archive, which flushes its buffer into the file before the
        // length is read.
        CArchive ar(&file, CArchive::store);
        f.tabbed.StoreTabPaneIds(ar);
    }
    // A 4-byte count and two 4-byte ids: 4 + 2 * 4 = 12.
    EXPECT_EQ(12u, unsigned(file.GetLength()));
    // Storing left the file position at the end, so loading needs it back at the start.
    file.SeekToBegin();
    CList<UINT, UINT> ids;
    {
        CArchive ar(&file, CArchive::load);
        CZUDPBaseTabbedBar::LoadTabPaneIds(ar, ids);
    }
    ASSERT_EQ(2, ids.GetCount());
    EXPECT_EQ(UINT(machines.GetDlgCtrlID()), ids.GetHead());
    EXPECT_EQ(UINT(log.GetDlgCtrlID()), ids.GetTail());

    // A damaged count is refused before any id is read.
    const DWORD damaged[2] = {0x7FFFFFFF, 5};
    CMemFile bad;
    bad.Write(damaged, sizeof damaged);
    bad.SeekToBegin();
    CList<UINT, UINT> none;
    bool thrown = false;
    try {
        CArchive ar(&bad, CArchive::load);
        CZUDPBaseTabbedBar::LoadTabPaneIds(ar, none);
    } catch (CArchiveException* e) {
        thrown = true;
        // Framework exceptions are thrown by pointer, and whoever catches one has to free it with
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(0, none.GetCount());
}

// A pane with a small icon gets a tab wide enough for the icon and its
// label at once: the strip is laid out again when the icon arrives, not
// only at the next resize (until then the last, short label was cut to
// "..").
TEST(TabbedPaneTest, TabsMadeForPanesWithIconsAreLaidOutWithTheIcon)
{
    TabbedFrame f;
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    std::vector<CGroupPane*> panes;
    for (const char* title : {"Machines", "Properties", "Log"}) {
        panes.push_back(&f.NewPane(title));
        // The icon is set before the pane becomes a tab, so the tab has to pick it up while it is
        // being added.
        panes.back()->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
        f.tabbed.AddPaneAsTab(panes.back(), TRUE, FALSE);
    }
    // Taken before the forced layout below, so these are the places that adding the tabs produced
    // by itself.
    std::vector<CRect> asAdded(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.Tabs().GetTabRectAt(i, asAdded[i])) << i;
    f.Tabs().RecalcLayout();
    for (int i = 0; i < 3; ++i) {
        CRect rect;
        ASSERT_TRUE(f.Tabs().GetTabRectAt(i, rect)) << i;
        // The left edge is compared as well as the width, because a tab that is too narrow also
        // shifts the ones after it.
        EXPECT_EQ(rect.left, asAdded[i].left) << "tab " << i << " was laid out without its icon";
        EXPECT_EQ(rect.Width(), asAdded[i].Width()) << "tab " << i << " was laid out without its icon";
    }
}

// An icon given to an existing tab makes it wider at once: the strip is
// laid out again by the icon's setter (inside a batch, once at its end).
TEST(TabbedPaneTest, AnIconGivenToATabLaysTheStripOutAgain)
{
    TabbedFrame f;
    for (const char* title : {"Machines", "Properties", "Log"})
        f.tabbed.AddPaneAsTab(&f.NewPane(title), TRUE, FALSE);
    // Uses EXPECT and not ASSERT because the lambda returns a value, and a fatal assertion can
    // stand only in a function returning void.
    auto rects = [&f] {
        std::vector<CRect> out(3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(f.Tabs().GetTabRectAt(i, out[i])) << i;
        return out;
    };
    const std::vector<CRect> before = rects();
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);

    // Inside the batch the setter takes the icon but puts the layout off, so the width stays as it
    // was until EndTabBatch lays the strip out.
    f.Tabs().BeginTabBatch();
    ASSERT_TRUE(f.Tabs().SetTabIconHandle(1, hIcon));
    EXPECT_EQ(before[1].Width(), rects()[1].Width()) << "laid out inside the batch";
    f.Tabs().EndTabBatch();
    const std::vector<CRect> withIcon = rects();
    EXPECT_GT(withIcon[1].Width(), before[1].Width()) << "the icon's tab did not grow";

    // A second icon outside a batch: what the setter laid out is what a
    // fresh layout gives.
    ASSERT_TRUE(f.Tabs().SetTabIconHandle(2, hIcon));
    const std::vector<CRect> set = rects();
    EXPECT_GT(set[2].Width(), withIcon[2].Width());
    // The forced layout serves as the reference: if the setter's own layout was complete, it moves
    // nothing and the rectangles are equal.
    f.Tabs().RecalcLayout();
    const std::vector<CRect> fresh = rects();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fresh[i], set[i]) << "tab " << i << " was not laid out with the new icon";
}
