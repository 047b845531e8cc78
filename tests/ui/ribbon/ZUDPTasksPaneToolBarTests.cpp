// The task pane's navigation toolbar and the task command updater: the
// history buttons' lists as pages are visited, the pages menu button's
// width, text, menu and tooltip, Close kept off the bar, command states
// taken only while the bar shows, and CZUDPTaskCmdUI on text and window
// tasks.
#include "res/ui/ribbon.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/ribbon/TasksPaneTestFixture.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds live task pane windows and reads the outcome back from button lists, rectangles, menu
// handles and command states. The fixture's Make creates the pane, names the pages and only then
// turns on the toolbar, so the lookups that search the bar work only after it. Most tests call the
// pane directly and look at the buttons straight away, while the mouse test queues steps that run
// inside a message loop, each checking what the click of the step before it did. The second
// fixture adds two groups of tasks for the command updater, and the last test feeds the pane's
// update walk a target that alters the pane during the walk.
struct NavigationToolBarFixture : public trovtest::TasksPaneFixture {
    // A pane with the toolbar on and pages "Page 0" ... "Page n-1".
    void Make(int nPages, BOOL bHistoryMenus, int nWidth = 260)
    {
        // The history choice is made before the window and the toolbar exist, so the bar is first
        // filled with the kind of Back and Forward buttons the test asked for.
        auto* pNew = new CZUDPTasksPane;
        pNew->EnableHistoryMenuButtons(bHistoryMenus);
        trovtest::TasksPaneFixture::Make(pNew, CSize(nWidth, 400), WS_CAPTION);
        // A created pane already has its page 0, so that page is renamed and the loop adds pages
        // from 1 on. Make(4, ...) therefore adds three pages.
        pane->SetPageCaption(0, "Page 0");
        for (int i = 1; i < nPages; ++i) {
            CString s;
            s.Format("Page %d", i);
            pane->AddPage(s);
        }
        pane->EnableNavigationToolbar(TRUE);
    }
    CZUDPTasksPaneToolBar& Bar() { return *pane->GetNavigationToolbar(); }
    CZUDPToolbarButton* Find(CRuntimeClass* pClass, UINT uiCmd) const
    {
        CZUDPTasksPaneToolBar& bar = *pane->GetNavigationToolbar();
        // Returns the first match in bar order. IsKindOf also accepts classes derived from pClass,
        // and a uiCmd of 0 matches whatever command the button has, which is how MenuButton
        // searches by class alone.
        for (int i = 0; i < bar.GetCount(); ++i) {
            CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
            if (pButton->IsKindOf(pClass) && (uiCmd == 0 || pButton->commandId == uiCmd))
                return pButton;
        }
        return nullptr;
    }
    CZUDPTasksPaneHistoryButton* History(UINT uiCmd) const
    {
        // The cast holds because Find returns only buttons of the requested class or null, and
        // null passes through for the caller to assert on.
        return static_cast<CZUDPTasksPaneHistoryButton*>(Find(RUNTIME_CLASS(CZUDPTasksPaneHistoryButton), uiCmd));
    }
    CZUDPToolbarButton* Navigate(UINT uiCmd) const { return Find(RUNTIME_CLASS(CZUDPTasksPaneNavigateButton), uiCmd); }
    CZUDPTasksPaneMenuButton* MenuButton() const
    {
        return static_cast<CZUDPTasksPaneMenuButton*>(Find(RUNTIME_CLASS(CZUDPTasksPaneMenuButton), 0));
    }
    // Copies the names in list order into std::string, so that a failed comparison prints readable
    // text. GetNext returns the current entry and moves pos on, ending the loop at null.
    static std::vector<std::string> Names(const CStringList& list)
    {
        std::vector<std::string> names;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            names.emplace_back((LPCTSTR)list.GetNext(pos));
        return names;
    }
    static std::vector<std::string> MenuItems(CZUDPToolbarMenuButton* pButton)
    {
        std::vector<std::string> items;
        // The caller owns the handle BuildMenuHandle returns, so it is destroyed below once the
        // texts are copied. A null handle gives an empty list instead of a failure.
        HMENU hMenu = pButton->BuildMenuHandle();
        for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i) {
            char sz[64] = {};
            ::GetMenuStringA(hMenu, UINT(i), sz, sizeof(sz), MF_BYPOSITION);
            items.emplace_back(sz);
        }
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return items;
    }
};

using Strings = std::vector<std::string>;

TEST_F(NavigationToolBarFixture, HistoryButtonsListThePagesBehindAndAheadNearestFirst)
{
    Make(4, TRUE);
    auto* pBack = History(ID_ZUDP_TASKS_BACK);
    auto* pForward = History(ID_ZUDP_TASKS_FORWARD);
    ASSERT_NE(nullptr, pBack);
    ASSERT_NE(nullptr, pForward);
    EXPECT_EQ(pane, pBack->m_pParentTaskPane);
    EXPECT_EQ(pane, pForward->m_pParentTaskPane);
    EXPECT_TRUE(Names(pBack->m_lstHistoryNames).empty());

    // The history is now pages 0, 1, 2 with the position on the last. Read backwards from there,
    // Back offers Page 1 and then Page 0, and nothing lies ahead.
    pane->SetActivePage(1);
    pane->SetActivePage(2);
    EXPECT_EQ((Strings{"Page 1", "Page 0"}), Names(pBack->m_lstHistoryNames));
    EXPECT_EQ((Strings{"Page 1", "Page 0"}), MenuItems(pBack));
    EXPECT_TRUE(Names(pForward->m_lstHistoryNames).empty());
    // Every item sends the button's own command.
    HMENU hMenu = pBack->BuildMenuHandle();
    ASSERT_NE(nullptr, hMenu);
    // Looks at the second item, because a first item with the right command would not show that
    // the later ones have it too. As the items share one command, the command alone can't tell
    // which page was chosen.
    EXPECT_EQ(UINT(ID_ZUDP_TASKS_BACK), ::GetMenuItemID(hMenu, 1));
    ::DestroyMenu(hMenu);

    // Going back from page 2 to page 1 moves one entry across: Page 0 stays behind and Page 2 is
    // now ahead. The current page is in neither list.
    pane->OnPressBackButton();
    EXPECT_EQ((Strings{"Page 0"}), Names(pBack->m_lstHistoryNames));
    EXPECT_EQ((Strings{"Page 2"}), Names(pForward->m_lstHistoryNames));
    EXPECT_EQ((Strings{"Page 2"}), MenuItems(pForward));
}

// The history lists used with the mouse through the application's loop:
// pages 1-3 of four visited, Back shows its drop-down arrow (Forward, with
// no page ahead, none); a click on the arrow opens the list of the pages
// behind, and a click on its third item goes three pages back, to page 0.
// Then Forward's list: its second item goes two pages forward; a click on
// Back itself (not its arrow) goes one page back.
TEST_F(NavigationToolBarFixture, AClickOnAHistoryListsItemMovesThatManyPagesBackOrForward)
{
    Make(4, TRUE);
    for (int i = 1; i <= 3; ++i)
        pane->SetActivePage(i);
    auto* pBack = History(ID_ZUDP_TASKS_BACK);
    auto* pForward = History(ID_ZUDP_TASKS_FORWARD);
    ASSERT_NE(nullptr, pBack);
    ASSERT_NE(nullptr, pForward);
    CZUDPTasksPaneToolBar& bar = Bar();
    trovtest::CScriptedApp app;
    // The steps are only queued here and run inside RunScript below. Their lambdas hold references
    // to this function's locals, so the script has to finish before the function returns.
    std::vector<trovtest::CScriptedApp::Step> steps;

    // The mouse comes from the left to the point (a menu takes no notice
    // of the first move it sees), presses and lets go there.
    auto postClick = [this](HWND hWnd, CPoint ptClient) {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        // The fixture's cursor position is kept at the point being clicked, in screen coordinates,
        // while the posted messages take the same point in client coordinates.
        cursor = ptScreen;
        trovtest::PostClickComingFromTheLeft(hWnd, ptClient);
    };
    // A popup object whose window is gone counts as closed, so a pointer left in the button after
    // the list closes is not taken for an open list.
    auto openList = [](CZUDPTasksPaneHistoryButton* pButton) -> CZUDPPopupMenu* {
        return pButton->openPopup != nullptr && ::IsWindow(pButton->openPopup->GetSafeHwnd()) ? pButton->openPopup
                                                                                              : nullptr;
    };
    // A click on the item of the button's open list.
    auto clickItem = [&](CZUDPTasksPaneHistoryButton* pButton, int nItem, const Strings& expected) {
        CZUDPPopupMenu* pList = openList(pButton);
        const std::string name = (LPCTSTR)pButton->text;
        app.Check(pList != nullptr, "a click on the arrow of " + name + " opened no list");
        // The failed check is recorded but does not stop the step, so the lambda has to leave by
        // itself before it uses the null list.
        if (pList == nullptr)
            return;
        CZUDPPopupMenuBar* pItems = pList->GetMenuBar();
        Strings items;
        for (int i = 0; i < pItems->GetCount(); ++i)
            items.emplace_back((LPCTSTR)pItems->GetButtonAt(i)->text);
        app.Check(items == expected, "the list of " + name + " holds other pages");
        // The list is compared before the click, since choosing an item closes it. If the list is
        // too short, no click is posted, and the next step reports the page that was not reached.
        if (nItem < pItems->GetCount())
            postClick(pItems->GetSafeHwnd(), pItems->GetButtonAt(nItem)->Rect().CenterPoint());
    };
    auto expectPage = [&](int nPage, const std::string& what) {
        app.Check(pane->GetActivePage() == nPage,
                  what + " went to page " + std::to_string(pane->GetActivePage()) + ", not " +
                      std::to_string(nPage));
    };

    // Each step ends by posting a click and the next one checks its effect, because posted input
    // is handled only when the loop runs again between steps.
    steps.push_back([&] {
        app.Check(pBack->showMenuArrow && !pBack->arrowRect.IsRectEmpty(),
                  "Back shows no drop-down arrow while its list holds 3 pages");
        app.Check(!pForward->showMenuArrow, "Forward shows a drop-down arrow with no page ahead");
        postClick(bar.GetSafeHwnd(), pBack->arrowRect.CenterPoint());
    });
    // Index 2 is the third item, Page 0. From history position 3 that is three entries back, which
    // gives position 0.
    steps.push_back([&] { clickItem(pBack, 2, Strings{"Page 2", "Page 1", "Page 0"}); });
    steps.push_back([&] {
        app.Check(openList(pBack) == nullptr, "the list stays open after a choice");
        expectPage(0, "the third item of Back's list");
        app.Check(pane->GetHistoryPosition() == 0, "the history position is not at its first entry");
        app.Check(!pBack->showMenuArrow && pForward->showMenuArrow,
                  "at the first page only Forward shows its drop-down arrow");
    });
    // The idle pass brought the bar up to date; the arrow is drawn.
    steps.push_back([&] { postClick(bar.GetSafeHwnd(), pForward->arrowRect.CenterPoint()); });
    // From position 0 the pages ahead are 1, 2 and 3, nearest first. Index 1 is Page 2, two
    // entries forward.
    steps.push_back([&] { clickItem(pForward, 1, Strings{"Page 1", "Page 2", "Page 3"}); });
    steps.push_back([&] {
        expectPage(2, "the second item of Forward's list");
        // Back itself, left of its arrow.
        CRect rect = pBack->Rect();
        // Cutting the rectangle off at the arrow puts its centre on the button's main part. The
        // centre of the whole button could fall nearer the arrow, and a click there opens the
        // list.
        rect.right = pBack->arrowRect.left;
        postClick(bar.GetSafeHwnd(), rect.CenterPoint());
    });
    steps.push_back([&] {
        app.Check(openList(pBack) == nullptr, "a click on Back itself opened its list");
        // The position was 2 after Forward's list, so one page back is page 1.
        expectPage(1, "a click on Back itself");
    });

    const std::vector<std::string> failures = app.RunScript(&site, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST_F(NavigationToolBarFixture, PagesMenuButtonSpansTheBarAndStaysThreeHeightsWide)
{
    // The wide pane has room to stretch the button to the bar's right edge. The narrow one makes
    // the minimum width decide: a button 20 high needs 60, more than the whole 40 of the pane.
    for (int nWidth : {300, 40}) {
        SCOPED_TRACE(nWidth);
        Make(3, FALSE, nWidth);
        ASSERT_TRUE(Bar().IsWindowVisible());
        auto* pMenu = MenuButton();
        ASSERT_NE(nullptr, pMenu);
        CRect rectClient;
        Bar().GetClientRect(&rectClient);
        const CRect rect = pMenu->rect;
        EXPECT_GE(rect.Width(), 3 * rect.Height());
        if (nWidth == 300) {
            EXPECT_EQ(rectClient.right - 1, rect.right);
        } else {
            // The minimum wins over the bar's edge, so the button runs past the client area and is
            // exactly three heights wide.
            EXPECT_GT(rect.right, rectClient.right);
            EXPECT_EQ(rect.left + 3 * rect.Height(), rect.right);
        }
        // Close stays on the bar, never shown on it.
        auto* pClose = Navigate(ID_ZUDP_TASKS_CLOSE);
        ASSERT_NE(nullptr, pClose);
        // The button is still found in the bar's list, so its command stays there, and only the
        // hidden flag keeps it from showing.
        EXPECT_TRUE(pClose->overflowHidden);
        // Each width needs a new pane, so the window is destroyed before its object is deleted,
        // and the pointer is cleared so that it never refers to the deleted pane.
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

// The toolbar takes one row at the top of the pane, whatever its width:
// its buttons side by side, the tasks below it.
TEST_F(NavigationToolBarFixture, ToolbarIsOneRowAtThePanesTop)
{
    for (int nWidth : {230, 120}) {
        SCOPED_TRACE(nWidth);
        Make(2, TRUE, nWidth);
        ASSERT_TRUE(Bar().IsWindowVisible());
        CRect rectBar;
        Bar().GetWindowRect(&rectBar);
        // The bar's rectangle comes in screen coordinates. In the pane's own, a top of 0 means the
        // upper edge of its client area, and the bottom can be compared with the tasks area.
        pane->ScreenToClient(&rectBar);
        EXPECT_EQ(0, rectBar.top);
        const CRect rectFirst = Bar().GetButtonAt(0)->rect;
        // A second row would make the bar at least two buttons high, so a smaller height rules out
        // wrapping.
        EXPECT_LT(rectBar.Height(), 2 * rectFirst.Height());
        for (int i = 0; i < Bar().GetCount(); ++i) {
            const CZUDPToolbarButton* pButton = Bar().GetButtonAt(i);
            // Buttons hidden for lack of room are skipped, as only those shown have to line up in
            // the row.
            if (!pButton->overflowHidden) {
                EXPECT_EQ(rectFirst.top, pButton->rect.top) << i;
            }
        }
        // The tasks begin exactly where the bar ends, with neither a gap nor an overlap.
        EXPECT_EQ(rectBar.bottom, pane->GetTasksArea().top);
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

// A task pane made again on the same object shows its navigation buttons
// once: Back, Forward, Home, the separator, the pages menu button and
// Close, each time.
TEST_F(NavigationToolBarFixture, APaneMadeAgainShowsEachNavigationButtonOnce)
{
    Make(2, FALSE);
    const int nButtons = Bar().GetCount();
    ASSERT_EQ(6, nButtons);
    for (int opening = 2; opening <= 3; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        // Only the window goes; the C++ object stays. The base fixture's Make is called because
        // this fixture's own would create a new object, and buttons left over from the last
        // opening would go unnoticed.
        pane->DestroyWindow();
        trovtest::TasksPaneFixture::Make(pane, CSize(260, 400), WS_CAPTION);
        pane->EnableNavigationToolbar(TRUE);
        ASSERT_NE(nullptr, pane->GetNavigationToolbar());
        EXPECT_EQ(nButtons, Bar().GetCount());
        for (UINT uiCmd : {UINT(ZUDP_TASKSPANE_BACK), UINT(ZUDP_TASKSPANE_FORWARD), UINT(ZUDP_TASKSPANE_HOME)}) {
            // An equal total could still hide a doubled button that took the place of a lost one,
            // so each command is counted by itself.
            int nFound = 0;
            for (int i = 0; i < Bar().GetCount(); ++i)
                nFound += Bar().GetButtonAt(i)->commandId == uiCmd ? 1 : 0;
            EXPECT_EQ(1, nFound) << "command " << uiCmd;
        }
    }
}

TEST_F(NavigationToolBarFixture, PagesMenuButtonShowsTheActivePageAndOpensTheMenuRightAligned)
{
    Make(3, FALSE);
    auto* pMenu = MenuButton();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(pane, pMenu->m_pParentTaskPane);
    EXPECT_STREQ("Page 0", pMenu->text);
    pane->SetActivePage(2);
    EXPECT_STREQ("Page 2", pMenu->text);
    EXPECT_EQ((Strings{"Page 0", "Page 1", "Page 2"}), MenuItems(pMenu));
    HMENU hMenu = pMenu->BuildMenuHandle();
    ASSERT_NE(nullptr, hMenu);
    // The check mark follows the active page: item 2 has it after SetActivePage(2), and item 0,
    // active at first, no longer does.
    EXPECT_TRUE(::GetMenuState(hMenu, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_CHECKED);
    ::DestroyMenu(hMenu);
    CZUDPPopupMenu* pPopup = pMenu->CreatePopupMenuObject();
    ASSERT_NE(nullptr, pPopup);
    EXPECT_TRUE(pPopup->m_bRightAlign);
    // The popup was created but never shown, so the test still owns it and deletes it.
    delete pPopup;
    // Without a pane there is no menu.
    CZUDPTasksPaneMenuButton lone(nullptr);
    EXPECT_EQ(nullptr, lone.BuildMenuHandle());
}

TEST_F(NavigationToolBarFixture, TooltipsComeFromTheButtons)
{
    // With history menus on, Back and Forward are history buttons, while Home is still found as a
    // plain navigate button. The rows thus cover three button classes.
    Make(2, TRUE);
    struct Row {
        CZUDPToolbarButton* button;
        const char* text;
    } rows[] = {
        {MenuButton(), "Other Task Panes"},
        {History(ID_ZUDP_TASKS_BACK), "Back"},
        {History(ID_ZUDP_TASKS_FORWARD), "Forward"},
        {Navigate(ID_ZUDP_TASKS_HOME), "Home"},
    };
    for (const Row& row : rows) {
        ASSERT_NE(nullptr, row.button) << row.text;
        CString strText;
        EXPECT_TRUE(Bar().GetCustomTooltipText(row.button, strText)) << row.text;
        EXPECT_STREQ(row.text, strText);
    }
}

// Back's state follows the history, taken from the pane only while the
// bar shows.
TEST_F(NavigationToolBarFixture, CommandStatesComeFromThePaneWhileTheBarShows)
{
    Make(2, FALSE);
    ASSERT_TRUE(Bar().IsWindowVisible());
    const int iBack = Bar().FindCommandIndex(ID_ZUDP_TASKS_BACK);
    ASSERT_GE(iBack, 0);
    // Reads the style afresh on each call, so the same lambda shows the state before and after an
    // update.
    auto disabled = [&] { return (Bar().GetButtonStyleAt(iBack) & TBBS_DISABLED) != 0; };
    // Sends the message MFC's idle processing would send, so the state is refreshed at once
    // without running a loop.
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(disabled());
    pane->SetActivePage(1);
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(disabled());
    pane->OnPressBackButton();
    Bar().ShowWindow(SW_HIDE);
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // Back on page 0 nothing lies behind, so an update would disable the button. It keeps the
    // enabled state from the last update, which shows that the hidden bar took no new one.
    EXPECT_FALSE(disabled());
}

// ---------------------------------------------------------------------------
// CZUDPTaskCmdUI

struct TaskCmdUIFixture : public NavigationToolBarFixture {
    // A real child window that SetUp places in the second group as a window task. It is a member
    // so that it lives as long as the pane shows it.
    CWnd edit;
    void SetUp() override
    {
        NavigationToolBarFixture::SetUp();
        Make(1, FALSE);
        pane->AddGroup("First");
        // Command 501 is used in both groups, so a test can tell whether an update respects the
        // group or only matches the command.
        pane->AddTask(0, "Open", -1, 501);
        pane->AddTask(0, "Other", -1, 502);
        pane->AddGroup("Second");
        pane->AddTask(1, "Open too", -1, 501);
        ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), pane, 77));
        pane->AddWindow(1, edit.GetSafeHwnd(), 30);
        // AddWindow is given no command, so it is set on the task itself. The window is task 1 of
        // group 1, after "Open too".
        pane->GetTask(1, 1)->m_uiCommandID = 503;
    }
    void TearDown() override
    {
        // The edit is a child of the pane's window and so goes first, before the base class tears
        // down. The check also covers a SetUp that failed before the window was created.
        if (::IsWindow(edit.GetSafeHwnd()))
            edit.DestroyWindow();
        NavigationToolBarFixture::TearDown();
    }
    // Fills the updater by hand: m_nIndex carries the group's index, not a task's position, and
    // m_nID picks the tasks within that group.
    CZUDPTaskCmdUI For(int nGroup, UINT uiCmd)
    {
        CZUDPTaskCmdUI cmdUI;
        cmdUI.m_pTaskPane = pane;
        cmdUI.m_nIndex = UINT(nGroup);
        cmdUI.m_nID = uiCmd;
        return cmdUI;
    }
};

TEST_F(TaskCmdUIFixture, EnableChangesOnlyTheTasksOfItsGroupWithItsCommand)
{
    CZUDPTaskCmdUI cmdUI = For(0, 501);
    cmdUI.Enable(FALSE);
    EXPECT_TRUE(cmdUI.m_bEnableChanged);
    // Three tasks separate the conditions: the first matches group and command, the second only
    // the group, the third only the command. Only the first may change.
    EXPECT_FALSE(pane->GetTask(0, 0)->m_bEnabled);
    EXPECT_TRUE(pane->GetTask(0, 1)->m_bEnabled);
    EXPECT_TRUE(pane->GetTask(1, 0)->m_bEnabled);
    cmdUI.Enable(TRUE);
    EXPECT_TRUE(pane->GetTask(0, 0)->m_bEnabled);
    // An index past the groups changes nothing.
    CZUDPTaskCmdUI outside = For(7, 501);
    // The pane has two groups, so index 7 names neither. The task checked below was enabled just
    // before, so a stray Enable(FALSE) would show on it.
    outside.Enable(FALSE);
    outside.SetText("x");
    EXPECT_TRUE(pane->GetTask(0, 0)->m_bEnabled);
}

TEST_F(TaskCmdUIFixture, DisablingAWindowTasksCommandDisablesItsWindow)
{
    // Command 503 belongs to the window task, whose state lives in two places, the task's flag and
    // the window itself. Both have to follow the update.
    CZUDPTaskCmdUI cmdUI = For(1, 503);
    cmdUI.Enable(FALSE);
    EXPECT_FALSE(pane->GetTask(1, 1)->m_bEnabled);
    EXPECT_FALSE(edit.IsWindowEnabled());
    cmdUI.Enable(TRUE);
    EXPECT_TRUE(edit.IsWindowEnabled());
}

TEST_F(TaskCmdUIFixture, SetTextDropsWhatFollowsATab)
{
    struct Row {
        const char* text;
        const char* name;
    } rows[] = {
        {"Open File\tCtrl+O", "Open File"},
        {"Plain", "Plain"},
        {"\tShortcut only", ""},
        {"", ""},
    };
    // The same task is renamed row after row. "Open File\tCtrl+O" is cut at the tab after nine
    // characters, text without a tab is kept whole, and a leading tab leaves an empty name.
    for (const Row& row : rows) {
        CZUDPTaskCmdUI cmdUI = For(0, 501);
        cmdUI.SetText(row.text);
        EXPECT_STREQ(row.name, pane->GetTask(0, 0)->m_strName) << row.text;
        EXPECT_STREQ("Other", pane->GetTask(0, 1)->m_strName);
        EXPECT_STREQ("Open too", pane->GetTask(1, 0)->m_strName);
    }
}

} // namespace

namespace {

// A command target whose update handler for one command changes the pane
// (once) and records every command it is asked about.
class CChangingUpdateTarget : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        // MFC can also ask a target whether a command has a handler, passing CN_COMMAND and a
        // pHandlerInfo to fill in. Such questions are refused and not recorded, so asked holds
        // updates only.
        if (nCode != int(CN_UPDATE_COMMAND_UI) || pHandlerInfo != nullptr)
            return FALSE;
        asked.push_back(nID);
        if (nID == trigger && change) {
            // The change is moved out and the member cleared before it runs, so a nested update
            // can't run it a second time and the callable stays alive until it returns.
            auto run = std::move(change);
            change = nullptr;
            run();
        }
        // Enable is called after the change, so the updater has to cope with a pane whose task or
        // group may just have been removed. It also marks the command as handled, which spares MFC
        // the question about a handler.
        static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
    UINT trigger = 0;
    std::function<void()> change;
    // Kept in the order of asking, duplicates included, so a skipped task, a repeated one and a
    // wrong order each show up in the comparison.
    std::vector<UINT> asked;
};

} // namespace

// An update handler that removes tasks or groups: the walk goes on over
// what is left, never through a removed node.
TEST_F(NavigationToolBarFixture, AnUpdateHandlerThatRemovesTasksOrGroupsLeavesTheWalkOnWhatIsLeft)
{
    struct Case {
        const char* what;
        UINT trigger;
        std::function<void(CZUDPTasksPane&)> change;
        std::vector<UINT> asked;
    };
    // Commands are 601 + 10 * group + task, so 612 is the second task of group 1. When group 0
    // goes during 611, group 1 moves down to index 0, yet the walk must go on with 612, neither
    // repeating 611 nor skipping to 621. When task 611 itself goes, 612 takes its index and is
    // still asked. When its whole group goes, 612 goes too and 621 comes next.
    const Case cases[] = {
        {"the next task goes", 601, [](CZUDPTasksPane& p) { p.RemoveTask(0, 1); }, {601, 611, 612, 621, 622}},
        {"the next group goes", 602, [](CZUDPTasksPane& p) { p.RemoveGroup(1); }, {601, 602, 621, 622}},
        {"the task's own group goes", 611, [](CZUDPTasksPane& p) { p.RemoveGroup(1); }, {601, 602, 611, 621, 622}},
        {"an earlier group goes", 611, [](CZUDPTasksPane& p) { p.RemoveGroup(0); }, {601, 602, 611, 612, 621, 622}},
        {"the task itself goes", 611, [](CZUDPTasksPane& p) { p.RemoveTask(1, 0); }, {601, 602, 611, 612, 621, 622}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(1, FALSE);
        for (int g = 0; g < 3; ++g) {
            pane->AddGroup("Group");
            pane->AddTask(g, "First", -1, UINT(601 + 10 * g));
            pane->AddTask(g, "Second", -1, UINT(602 + 10 * g));
        }
        CChangingUpdateTarget target;
        target.trigger = c.trigger;
        CZUDPTasksPane* pPane = pane;
        // Captures the case and a local copy of the pane pointer by design of the call below: the
        // change runs inside UpdateCmdUI, while both are still in scope.
        target.change = [&c, pPane] { c.change(*pPane); };
        pane->UpdateCmdUI(&target, TRUE);
        EXPECT_EQ(c.asked, target.asked);
    }
}
