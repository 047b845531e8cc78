// A task pane in a program's frame used through the application's loop:
// the tasks follow the frame's update handlers at its idle passes, a click
// on an enabled task runs its command once, a disabled one runs nothing;
// a click on a group's caption collapses and expands it; the navigation
// toolbar's Back, Forward and Home follow the history at the idle passes
// and move through it by clicks, and a page chosen from its pages menu
// becomes active, as does one chosen from the pages menu of the caption,
// docked or floating, whichever menu shows the list: by the keys, and by
// the system's own mouse (a suite that runs on a desktop of its own); a
// page clicked in any list of pages after the program removed a page while
// it was open is the page that shows.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/RectText.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_OPEN = 0x8C01;     // always enabled
constexpr UINT ID_ARCHIVE = 0x8C02;  // enabled while the frame allows it
constexpr UINT ID_PURGE = 0x8C03;    // no handler of any kind

class CTasksFrame : public CZUDPFrameWnd {
public:
    CZUDPTasksPane m_wndTasks;
    bool m_bArchiveAllowed = false;
    // Back and Forward of the navigation toolbar drop lists of the pages
    // behind and ahead (set before the frame is made).
    bool m_bHistoryMenus = false;
    std::vector<UINT> TakeCommands()
    {
        std::vector<UINT> taken;
        taken.swap(m_commands);
        return taken;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_wndTasks.EnableHistoryMenuButtons(m_bHistoryMenus);
        if (!m_wndTasks.CreateBarEx(0, "Tasks", this, CRect(0, 0, 240, 400), FALSE, 0x7200,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20, 0x0F))
            return -1;
        m_wndTasks.EnableAnimation(FALSE);
        m_wndTasks.SetPageCaption(0, "Page 0");
        m_wndTasks.AddPage("Page 1");
        m_wndTasks.AddPage("Page 2");
        m_wndTasks.EnableNavigationToolbar(TRUE);
        const int nGroup = m_wndTasks.AddGroup("Files");
        m_wndTasks.AddTask(nGroup, "Open", -1, ID_OPEN);
        m_wndTasks.AddTask(nGroup, "Archive", -1, ID_ARCHIVE);
        m_wndTasks.AddTask(nGroup, "Purge", -1, ID_PURGE);
        m_wndTasks.RecalcLayout();
        return 0;
    }
    void OnOpen() { m_commands.push_back(ID_OPEN); }
    void OnArchive() { m_commands.push_back(ID_ARCHIVE); }
    void OnUpdateArchive(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bArchiveAllowed); }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<UINT> m_commands;
};

BEGIN_MESSAGE_MAP(CTasksFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_OPEN, OnOpen)
    ON_COMMAND(ID_ARCHIVE, OnArchive)
    ON_UPDATE_COMMAND_UI(ID_ARCHIVE, OnUpdateArchive)
END_MESSAGE_MAP()

class TasksPaneLoopTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }
    bool Make()
    {
        if (!m_frame.Create(nullptr, "Tasks", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(50, 50, 650, 550)))
            return false;
        m_frame.ShowWindow(SW_SHOW);
        m_frame.UpdateWindow();
        return true;
    }
    // A move to the point (the cursor there), a press and a release.
    void PostClick(HWND hWnd, CPoint ptClient)
    {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        m_cursor = ptScreen;
        trovtest::PostClickComingFromTheLeft(hWnd, ptClient);
    }
    void ClickTask(int nTask)
    {
        CZUDPTasksPaneTask* pTask = m_frame.m_wndTasks.GetTask(0, nTask);
        if (pTask != nullptr)
            PostClick(m_frame.m_wndTasks.GetSafeHwnd(), pTask->m_rect.CenterPoint());
    }
    CZUDPToolbarButton* BarButton(UINT nID)
    {
        CZUDPTasksPaneToolBar& bar = *m_frame.m_wndTasks.GetNavigationToolbar();
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetButtonAt(i)->commandId == nID)
                return bar.GetButtonAt(i);
        return nullptr;
    }
    CZUDPTasksPaneMenuButton* PagesButton()
    {
        CZUDPTasksPaneToolBar& bar = *m_frame.m_wndTasks.GetNavigationToolbar();
        for (int i = 0; i < bar.GetCount(); ++i)
            if (auto* p = DYNAMIC_DOWNCAST(CZUDPTasksPaneMenuButton, bar.GetButtonAt(i)))
                return p;
        return nullptr;
    }
    bool BarDisabled(UINT nID)
    {
        CZUDPToolbarButton* pButton = BarButton(nID);
        return pButton == nullptr || (pButton->style & TBBS_DISABLED) != 0;
    }
    void ClickBar(UINT nID)
    {
        if (CZUDPToolbarButton* pButton = BarButton(nID))
            PostClick(m_frame.m_wndTasks.GetNavigationToolbar()->GetSafeHwnd(), pButton->Rect().CenterPoint());
    }
    void ExpectCommands(const std::vector<UINT>& expected, const std::string& what)
    {
        const std::vector<UINT> ran = m_frame.TakeCommands();
        m_app.Check(ran == expected, what + " (commands run:" + trovtest::ListedCommands(ran) + ")");
    }
    void ExpectPage(int nPage, const std::string& what)
    {
        const int nActive = m_frame.m_wndTasks.GetActivePage();
        m_app.Check(nActive == nPage, what + " went to page " + std::to_string(nActive) + ", not " +
                                          std::to_string(nPage));
    }

    CTasksFrame m_frame;
    trovtest::CScriptedApp m_app;
    trovtest::MenuGlobalsScope m_menuGlobals;
    CPoint m_cursor{-1000, -1000};
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_cursor;
                                              return TRUE;
                                          }};
};

TEST_F(TasksPaneLoopTest, TasksAndTheNavigationToolbarByTheMouse)
{
    ASSERT_TRUE(Make());
    CZUDPTasksPane& pane = m_frame.m_wndTasks;
    std::vector<trovtest::CScriptedApp::Step> steps;
    steps.push_back([&] {
        m_app.Check(pane.GetTask(0, 0)->m_bEnabled, "Open, which its frame handles, is disabled");
        m_app.Check(!pane.GetTask(0, 1)->m_bEnabled, "Archive, which its handler disables, is enabled");
        m_app.Check(!pane.GetTask(0, 2)->m_bEnabled, "Purge, which nothing handles, is enabled");
        ClickTask(0);
    });
    steps.push_back([&] {
        ExpectCommands({ID_OPEN}, "a click on Open");
        ClickTask(1);
        ClickTask(2);
    });
    steps.push_back([&] {
        ExpectCommands({}, "clicks on the disabled tasks");
        m_frame.m_bArchiveAllowed = true;
    });
    steps.push_back([&] {
        m_app.Check(pane.GetTask(0, 1)->m_bEnabled, "Archive, allowed again, stays disabled");
        ClickTask(1);
    });
    steps.push_back([&] {
        ExpectCommands({ID_ARCHIVE}, "a click on Archive allowed again");
        PostClick(pane.GetSafeHwnd(), pane.GetGroup(0)->m_rectCaption.CenterPoint());
    });
    steps.push_back([&] {
        m_app.Check(pane.GetGroup(0)->m_bIsCollapsed, "a click on the group's caption did not collapse it");
        PostClick(pane.GetSafeHwnd(), pane.GetGroup(0)->m_rectCaption.CenterPoint());
    });
    steps.push_back([&] {
        m_app.Check(!pane.GetGroup(0)->m_bIsCollapsed, "a second click on the group's caption did not expand it");
        m_app.Check(BarDisabled(ID_ZUDP_TASKS_BACK) && BarDisabled(ID_ZUDP_TASKS_FORWARD),
                    "Back or Forward is enabled on the first page");
        m_app.Check(!BarDisabled(ID_ZUDP_TASKS_HOME), "Home is disabled");
        CZUDPTasksPaneMenuButton* pPages = PagesButton();
        m_app.Check(pPages != nullptr, "the toolbar has no pages menu button");
        if (pPages != nullptr)
            PostClick(pane.GetNavigationToolbar()->GetSafeHwnd(), pPages->Rect().CenterPoint());
    });
    // The menu stays open across an idle pass, then its third item.
    steps.push_back([] {});
    steps.push_back([&] {
        CZUDPTasksPaneMenuButton* pPages = PagesButton();
        CZUDPPopupMenu* pMenu = pPages != nullptr ? pPages->openPopup : nullptr;
        m_app.Check(pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd()), "the pages menu did not open");
        if (pMenu == nullptr || !::IsWindow(pMenu->GetSafeHwnd()))
            return;
        CZUDPPopupMenuBar* pItems = pMenu->GetMenuBar();
        m_app.Check(pItems->GetCount() == 3, "the pages menu does not list the three pages");
        if (pItems->GetCount() < 3)
            return;
        m_app.Check(!(pItems->GetButtonAt(2)->style & TBBS_DISABLED), "the pages menu's items are disabled");
        PostClick(pItems->GetSafeHwnd(), pItems->GetButtonAt(2)->Rect().CenterPoint());
    });
    steps.push_back([&] {
        ExpectPage(2, "the third item of the pages menu");
        m_app.Check(!BarDisabled(ID_ZUDP_TASKS_BACK), "Back is disabled after a page was visited");
        ClickBar(ID_ZUDP_TASKS_BACK);
    });
    steps.push_back([&] {
        ExpectPage(0, "a click on Back");
        m_app.Check(!BarDisabled(ID_ZUDP_TASKS_FORWARD), "Forward is disabled after Back");
        ClickBar(ID_ZUDP_TASKS_FORWARD);
    });
    steps.push_back([&] {
        ExpectPage(2, "a click on Forward");
        ClickBar(ID_ZUDP_TASKS_HOME);
    });
    steps.push_back([&] {
        ExpectPage(0, "a click on Home");
        ExpectCommands({}, "the navigation");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// Enter and Escape typed in a window task of the pane, through the loop's
// dialog-style key handling: the pane hands each on to the window task as
// IDOK and IDCANCEL, and Escape gives the focus to the frame.
TEST_F(TasksPaneLoopTest, EnterAndEscapeTypedInAWindowTaskReachItAsItsCommands)
{
    struct CCommandEdit : public CEdit {
        std::vector<WPARAM> commands;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND)
                commands.push_back(LOWORD(wParam));
            return CEdit::WindowProc(message, wParam, lParam);
        }
    };
    ASSERT_TRUE(Make());
    CZUDPTasksPane& pane = m_frame.m_wndTasks;
    CCommandEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 10, 10), &pane, 902));
    pane.AddWindow(0, edit.GetSafeHwnd(), 20);
    pane.RecalcLayout();
    std::vector<trovtest::CScriptedApp::Step> steps;
    steps.push_back([&] {
        edit.SetFocus();
        trovtest::PostKeyDown(edit.GetSafeHwnd(), VK_RETURN);
        trovtest::PostKeyUp(edit.GetSafeHwnd(), VK_RETURN);
    });
    steps.push_back([&] {
        m_app.Check(edit.commands == std::vector<WPARAM>{IDOK}, "Enter did not reach the window task as IDOK");
        m_app.Check(::GetFocus() == edit.GetSafeHwnd(), "Enter took the focus from the window task");
        edit.commands.clear();
        trovtest::PostKeyDown(edit.GetSafeHwnd(), VK_ESCAPE);
        trovtest::PostKeyUp(edit.GetSafeHwnd(), VK_ESCAPE);
    });
    steps.push_back([&] {
        m_app.Check(edit.commands == std::vector<WPARAM>{IDCANCEL}, "Escape did not reach the window task as IDCANCEL");
        m_app.Check(::GetFocus() == m_frame.GetSafeHwnd(), "Escape did not give the focus to the frame");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    edit.DestroyWindow();
}

// The Back and Forward buttons of the pane's own caption (its navigation
// toolbar off) used with the mouse as the system delivers it: pages 1 and
// 2 visited, Back goes to page 1 and Forward back to page 2.
TEST_F(TasksPaneLoopTest, TheCaptionsBackAndForwardByTheMouse)
{
    ASSERT_TRUE(Make());
    CZUDPTasksPane& pane = m_frame.m_wndTasks;
    pane.EnableNavigationToolbar(FALSE);
    pane.SetActivePage(1);
    pane.SetActivePage(2);
    pane.SendMessage(WM_NCPAINT);
    trovtest::UserInput input(trovtest::UserInput::Delivery::Posted);
    auto centre = [&](UINT nHit) {
        CZUDPCaptionButton* pButton = pane.FindCaptionButton(nHit);
        if (pButton == nullptr)
            return CPoint(-1, -1);
        CRect rectWindow;
        pane.GetWindowRect(&rectWindow);
        CRect rect = pButton->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        return rect.CenterPoint();
    };
    auto click = [&](UINT nHit) {
        const CPoint pt = centre(nHit);
        m_app.Check(pt.x >= 0 && !pane.FindCaptionButton(nHit)->m_bHidden, "the caption shows no button " + std::to_string(nHit));
        input.MoveTo(CPoint(pt.x - 1, pt.y), 0);
        input.MoveTo(pt, 0);
        input.Press(pt);
        input.Release(pt);
    };
    std::vector<trovtest::CScriptedApp::Step> steps;
    steps.push_back([&] { click(ZUDP_TASKSPANE_HIT_BACK); });
    steps.push_back([&] {
        ExpectPage(1, "a click on the caption's Back");
        click(ZUDP_TASKSPANE_HIT_FORWARD);
    });
    steps.push_back([&] { ExpectPage(2, "a click on the caption's Forward"); });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The pane's timers run in the application's loop: a click on the group's
// caption with the animation on folds the group step by step until it is
// collapsed; in a pane too low for its tasks, the mouse resting on the
// down scroll button scrolls it until the end.
TEST_F(TasksPaneLoopTest, TheCollapseAnimationAndTheScrollButtonsRunOnTheirTimers)
{
    ASSERT_TRUE(Make());
    CZUDPTasksPane& pane = m_frame.m_wndTasks;
    pane.EnableNavigationToolbar(FALSE);
    for (int i = 0; i < 30; ++i)
        pane.AddTask(0, "More", -1, ID_OPEN);
    pane.RecalcLayout();
    pane.EnableAnimation(TRUE);
    int nStepsSeen = 0;
    std::vector<trovtest::CScriptedApp::Step> steps;
    steps.push_back([&] {
        m_app.Check(pane.GetScrollDownRect().IsRectEmpty() == FALSE, "the low pane shows no down scroll button");
        PostClick(pane.GetSafeHwnd(), pane.GetScrollDownRect().CenterPoint());
    });
    steps.push_back([&] {
        m_app.NextWhen("the down scroll button scrolling to the end",
                       [&] { return pane.GetScrollPosition() > 0 && pane.GetScrollDownRect().IsRectEmpty(); });
    });
    steps.push_back([&] {
        // Back to the top, where the caption is.
        pane.SendMessage(WM_VSCROLL, SB_TOP);
        m_cursor = CPoint(-1000, -1000);
        PostClick(pane.GetSafeHwnd(), pane.GetGroup(0)->m_rectCaption.CenterPoint());
    });
    steps.push_back([&] {
        m_app.Check(pane.GetGroup(0)->m_bIsCollapsed, "a click on the group's caption did not collapse it");
        m_app.NextWhen("the collapse animation to its end", [&] {
            if (pane.GetAnimatedGroup() != nullptr)
                ++nStepsSeen;
            return pane.GetAnimatedGroup() == nullptr;
        });
    });
    steps.push_back([&] { m_app.Check(nStepsSeen > 0, "the group collapsed at once, not animated"); });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The library's tracked popup menu shown now, or null.
CZUDPPopupMenu* ShownLibraryMenu()
{
    CZUDPPopupMenu* pMenu = g_activePopupMenu;
    return IsLiveWindow(pMenu) && pMenu->IsWindowVisible() ? pMenu : nullptr;
}

// A program's frame with a three-page task pane on page 1 whose caption
// carries the pages button (no navigation toolbar), in a program with or
// without a context-menu manager: without one the caption's pages menu is
// the system's, whose answer is the pages' one command only; with one it is
// the library's popup.
class CaptionPagesMenuScene {
public:
    explicit CaptionPagesMenuScene(bool bManager, bool bHistoryMenus = false)
    {
        if (bManager)
            m_pManager = std::make_unique<CZUDPContextMenuManager>();
        m_frame.m_bHistoryMenus = bHistoryMenus;
    }
    ~CaptionPagesMenuScene()
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }
    bool Make()
    {
        if (!m_frame.Create(nullptr, "Tasks", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(50, 50, 650, 550)))
            return false;
        m_frame.ShowWindow(SW_SHOW);
        m_frame.UpdateWindow();
        ::SetForegroundWindow(m_frame.m_hWnd);
        Pane().EnableNavigationToolbar(FALSE);
        Pane().SetActivePage(1);
        Pane().SendMessage(WM_NCPAINT);
        return true;
    }
    CWnd* Frame() { return &m_frame; }
    CZUDPTasksPane& Pane() { return m_frame.m_wndTasks; }
    bool WithManager() const { return m_pManager != nullptr; }
    // The middle of the docked pane's caption, on its text.
    CPoint CaptionPoint()
    {
        CRect rectWindow;
        Pane().GetWindowRect(&rectWindow);
        return CPoint(rectWindow.CenterPoint().x, rectWindow.top + 1 + Pane().GetCaptionHeight() / 2);
    }
    // Whether a double click floated the pane in a task pane's own frame;
    // the frame's caption then lays out its buttons.
    bool FloatsInItsFrame()
    {
        if (DYNAMIC_DOWNCAST(CZUDPTaskPaneMiniFrameWnd, Pane().GetParentMiniFrame(TRUE)) == nullptr)
            return false;
        CaptionOwner()->SendMessage(WM_NCPAINT);
        return true;
    }
    // The window whose caption carries the pages button: the floating
    // frame once the pane floats, else the pane.
    CWnd* CaptionOwner()
    {
        CZUDPMiniFrameWnd* pFrame = Pane().GetParentMiniFrame(TRUE);
        return pFrame != nullptr ? static_cast<CWnd*>(pFrame) : &Pane();
    }
    // The middle of the pages button, (-1, -1) when the caption shows none.
    CPoint PagesButtonCentre()
    {
        CWnd* pOwner = CaptionOwner();
        CZUDPCaptionButton* pButton = nullptr;
        if (auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pOwner))
            pButton = pFrame->FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES);
        else
            pButton = Pane().FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES);
        if (pButton == nullptr || pButton->m_bHidden)
            return CPoint(-1, -1);
        CRect rectWindow;
        pOwner->GetWindowRect(&rectWindow);
        CRect rect = pButton->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        return rect.CenterPoint();
    }
    bool MenuShown() { return WithManager() ? ShownLibraryMenu() != nullptr : trovtest::ShownSystemMenuWindow() != nullptr; }
    // The screen middle of the shown pages menu's third item; (-1, -1)
    // when the menu shown does not list the three pages.
    CPoint ThirdItemCentre()
    {
        CRect rect;
        if (CZUDPPopupMenu* pMenu = ShownLibraryMenu()) {
            CZUDPPopupMenuBar* pItems = pMenu->GetMenuBar();
            if (pItems->GetCount() != 3)
                return CPoint(-1, -1);
            rect = pItems->GetButtonAt(2)->Rect();
            pItems->ClientToScreen(&rect);
        } else if (const HWND hMenuWnd = trovtest::ShownSystemMenuWindow()) {
            const HMENU hMenu = HMENU(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0));
            if (::GetMenuItemCount(hMenu) != 3 || !::GetMenuItemRect(nullptr, hMenu, 2, &rect))
                return CPoint(-1, -1);
        } else {
            return CPoint(-1, -1);
        }
        return rect.CenterPoint();
    }

private:
    std::unique_ptr<CZUDPContextMenuManager> m_pManager;
    CTasksFrame m_frame;
};

// The pages menu of a task pane's caption, dropped from the docked pane's
// caption or from the caption of the floating frame the pane went to by a
// double click on its caption, in a program with or without a context-menu
// manager: a page chosen there by the keys (Down, Enter: the first page)
// becomes active, whichever menu shows the list.
TEST_F(TasksPaneLoopTest, APageChosenFromTheCaptionsPagesMenuBecomesActive)
{
    struct Row {
        const char* what;
        bool floated;
        bool manager;
    } rows[] = {
        {"floated, no manager", true, false},
        {"docked, no manager", false, false},
        {"floated, a manager", true, true},
        {"docked, a manager", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CaptionPagesMenuScene scene(row.manager);
        ASSERT_TRUE(scene.Make());
        trovtest::UserInput input(trovtest::UserInput::Delivery::Queued);
        trovtest::CScriptedApp app;
        // Each of the mouse's acts is taken in before the next comes, as
        // the system routes it: once the button lights, it holds the mouse.
        std::vector<trovtest::CScriptedApp::NamedStep> steps;
        if (row.floated) {
            steps.push_back({"a double click on the docked pane's caption", [&] {
                                 const CPoint pt = scene.CaptionPoint();
                                 input.MoveTo(pt, 0);
                                 input.DoubleClick(pt);
                             }});
            steps.push_back({"the pane floats in its own frame", [&] {
                                 app.Check(scene.FloatsInItsFrame(),
                                           "the double click did not float the pane in a task pane's frame");
                             }});
        }
        steps.push_back({"the mouse onto the pages button", [&] {
                             const CPoint pt = scene.PagesButtonCentre();
                             app.Check(pt.x >= 0, "the caption shows no pages button");
                             input.MoveTo(CPoint(pt.x - 1, pt.y), 0);
                             input.MoveTo(pt, 0);
                         }});
        steps.push_back({"the pages button pressed", [&] { input.Press(scene.PagesButtonCentre()); }});
        steps.push_back({"the pages button let go", [&] {
                             input.Release(scene.PagesButtonCentre());
                             app.NextWhen("the pages menu", [&] { return scene.MenuShown(); });
                         }});
        steps.push_back({"the page chosen by Down and Enter", [&] {
                             const HWND hOwner = scene.CaptionOwner()->GetSafeHwnd();
                             trovtest::PostKeyPress(hOwner, VK_DOWN);
                             trovtest::PostKeyPress(hOwner, VK_RETURN);
                             app.NextWhen("the pages menu's end", [&] { return !scene.MenuShown(); });
                         }});
        steps.push_back({"the page shown", [&] {
                             const int nActive = scene.Pane().GetActivePage();
                             app.Check(nActive == 0, "the menu left page " + std::to_string(nActive) +
                                                         " active, not 0");
                         }});
        const std::vector<std::string> failures = app.RunTable(scene.Frame(), steps);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    }
}

// The same pages menu used with the system's own mouse, as by a person's
// hand: the system hit-tests the caption for the double click that floats
// the pane and for the pages button, and routes the moves and the click on
// the third page to whichever menu shows the list (the system's holds the
// mouse in its own loop).  The page clicked becomes active.  However the
// script stops, no button is left held.
TEST(TasksPaneCaptionMenuMouseTest, APageClickedInTheCaptionsPagesMenuBecomesActive)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menuGlobals;
    struct Row {
        const char* what;
        bool floated;
        bool manager;
    } rows[] = {
        {"floated, no manager", true, false},
        {"docked, no manager", false, false},
        {"floated, a manager", true, true},
        {"docked, a manager", false, true},
    };
    const int nButton = PrimaryMouseButton();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CaptionPagesMenuScene scene(row.manager);
        ASSERT_TRUE(scene.Make());
        trovtest::CSystemMouse mouse;
        trovtest::CScriptedApp app;
        CPoint ptButton(-1, -1);
        CPoint ptItem(-1, -1);
        auto pressTaken = [] { return trovtest::InputTakenIn(QS_MOUSEBUTTON); };
        auto movesTaken = [] { return trovtest::InputTakenIn(QS_MOUSE); };
        // Moves sent together come as one: each comes alone, taken in
        // before the next.
        std::vector<trovtest::CScriptedApp::NamedStep> steps;
        if (row.floated) {
            steps.push_back({"the cursor onto the docked pane's caption", [&] {
                                 app.Check(mouse.MoveTo(scene.CaptionPoint()) != FALSE,
                                           "the cursor did not come onto the caption");
                                 app.NextWhen("the move taken in", movesTaken);
                             }});
            steps.push_back({"a double click on the caption", [&] {
                                 mouse.Press(nButton);
                                 mouse.Release(nButton);
                                 mouse.Press(nButton);
                                 mouse.Release(nButton);
                                 app.NextWhen("the pane floating", [&] { return scene.FloatsInItsFrame(); });
                             }});
        }
        steps.push_back({"the cursor near the pages button", [&] {
                             ptButton = scene.PagesButtonCentre();
                             app.Check(ptButton.x >= 0, "the caption shows no pages button");
                             mouse.MoveTo(CPoint(ptButton.x - 1, ptButton.y));
                             app.NextWhen("the move taken in", movesTaken);
                         }});
        steps.push_back({"the cursor onto the pages button", [&] {
                             app.Check(mouse.MoveTo(ptButton) != FALSE, "the cursor did not come onto the button");
                             app.NextWhen("the move taken in", movesTaken);
                         }});
        steps.push_back({"the pages button pressed", [&] {
                             app.Check(mouse.Press(nButton) != FALSE, "the press was not sent");
                             app.NextWhen("the press taken in", pressTaken);
                         }});
        steps.push_back({"the pages button let go", [&] {
                             app.Check(mouse.Release(nButton) != FALSE, "the release was not sent");
                             app.NextWhen("the pages menu", [&] { return scene.MenuShown(); });
                         }});
        steps.push_back({"the cursor near the third page", [&] {
                             ptItem = scene.ThirdItemCentre();
                             app.Check(ptItem.x >= 0, "the pages menu does not list the three pages");
                             mouse.MoveTo(CPoint(ptItem.x - 3, ptItem.y));
                             app.NextWhen("the move taken in", movesTaken);
                         }});
        steps.push_back({"the cursor onto the third page", [&] {
                             app.Check(mouse.MoveTo(ptItem) != FALSE, "the cursor did not come onto the page");
                             app.NextWhen("the move taken in", movesTaken);
                         }});
        steps.push_back({"the button goes down on the third page", [&] {
                             app.Check(mouse.Press(nButton) != FALSE, "the press was not sent");
                             app.NextWhen("the press taken in", pressTaken);
                         }});
        steps.push_back({"the button comes up on the third page", [&] {
                             app.Check(mouse.Release(nButton) != FALSE, "the release was not sent");
                             app.NextWhen("the pages menu's end", [&] { return !scene.MenuShown(); });
                         }});
        steps.push_back({"the page shown", [&] {
                             const int nActive = scene.Pane().GetActivePage();
                             app.Check(nActive == 2, "the menu left page " + std::to_string(nActive) +
                                                         " active, not 2");
                         }});
        const std::vector<std::string> failures = app.RunTable(scene.Frame(), steps);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        mouse.ReleaseHeld();
        trovtest::PumpPending();
    }
}

// The program's own timer: what it does runs once, from the loop that
// dispatches its WM_TIMER (a menu's, while one is open).
std::function<void()> g_programTimerAction;
void CALLBACK RunProgramTimer(HWND hWnd, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(hWnd, idEvent);
    std::function<void()> action;
    action.swap(g_programTimerAction);
    if (action)
        action();
}

// The screen middle of the item with the text in the open list of pages
// (the library's popup or the system's menu); (-1, -1) when none shows it.
CPoint ShownItemCentre(const std::string& text)
{
    CRect rect;
    if (CZUDPPopupMenu* pMenu = ShownLibraryMenu()) {
        CZUDPPopupMenuBar* pItems = pMenu->GetMenuBar();
        for (int i = 0; i < pItems->GetCount(); ++i) {
            if (std::string((LPCTSTR)pItems->GetButtonAt(i)->text) != text)
                continue;
            rect = pItems->GetButtonAt(i)->Rect();
            pItems->ClientToScreen(&rect);
            return rect.CenterPoint();
        }
    } else if (const HWND hMenuWnd = trovtest::ShownSystemMenuWindow()) {
        const HMENU hMenu = HMENU(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0));
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
            char szText[64] = "";
            ::GetMenuStringA(hMenu, UINT(i), szText, int(sizeof szText), MF_BYPOSITION);
            if (text == szText && ::GetMenuItemRect(nullptr, hMenu, UINT(i), &rect))
                return rect.CenterPoint();
        }
    }
    return CPoint(-1, -1);
}

// A page list of a task pane of eight pages ("Page 0" ... "Page 7"),
// dropped with the system's own mouse; while it is open the program's
// timer removes a page; the user clicks a page in it then.  The page
// clicked becomes active, wherever the removal moved it; a page removed
// meanwhile makes no other active.  Each kind twice, for each list that
// names pages: the caption's pages menu (the library's popup, and the
// system's menu in a program without a context-menu manager), the
// navigation toolbar's pages menu and Back's list of the pages behind
// (each page visited in turn first, so that Back lists them all).
TEST(TasksPaneCaptionMenuMouseTest, APageChosenAfterTheProgramRemovedAnotherBecomesActive)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menuGlobals;
    enum class List { kCaptionMenu, kToolbarMenu, kBackList };
    struct ListRow {
        const char* what;
        List list;
        bool manager;
    } lists[] = {
        {"the caption's pages menu, the library's popup", List::kCaptionMenu, true},
        {"the caption's pages menu, the system's menu", List::kCaptionMenu, false},
        {"the navigation toolbar's pages menu", List::kToolbarMenu, true},
        {"Back's list", List::kBackList, true},
    };
    struct ChoiceRow {
        const char* removed;
        const char* chosen;
    };
    // A page listed before the chosen one removed (the chosen one moves a
    // place to the front), and the chosen one itself removed; Back lists
    // the nearest page first.
    const std::vector<ChoiceRow> pagesMenuRows = {
        {"Page 2", "Page 4"}, {"Page 3", "Page 3"}, {"Page 5", "Page 7"}, {"Page 6", "Page 6"}};
    const std::vector<ChoiceRow> backListRows = {
        {"Page 6", "Page 3"}, {"Page 4", "Page 4"}, {"Page 5", "Page 2"}, {"Page 1", "Page 1"}};
    for (const ListRow& list : lists) {
        SCOPED_TRACE(list.what);
        CaptionPagesMenuScene scene(list.manager, list.list == List::kBackList);
        ASSERT_TRUE(scene.Make());
        CZUDPTasksPane& pane = scene.Pane();
        for (int i = 3; i < 8; ++i)
            pane.AddPage(("Page " + std::to_string(i)).c_str());
        if (list.list != List::kCaptionMenu)
            pane.EnableNavigationToolbar(TRUE);
        pane.SendMessage(WM_NCPAINT);
        trovtest::PumpPending();

        trovtest::CScriptedApp app;
        trovtest::CSystemInputScript script(app);
        auto pageName = [&pane](int nPage) {
            CString name;
            return pane.GetPageName(nPage, name) ? std::string((LPCTSTR)name) : std::string("no page");
        };
        auto pageIndex = [&pane](const std::string& name) {
            for (int i = 0; i < pane.GetPageCount(); ++i) {
                CString text;
                if (pane.GetPageName(i, text) && name == (LPCTSTR)text)
                    return i;
            }
            return -1;
        };
        // Where the list drops from.
        std::function<CPoint()> listButton = [&scene] { return scene.PagesButtonCentre(); };
        if (list.list != List::kCaptionMenu) {
            listButton = [&pane, &list] {
                CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
                for (int i = 0; i < bar.GetCount(); ++i) {
                    CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
                    CRect rect;
                    if (list.list == List::kToolbarMenu && pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneMenuButton)))
                        rect = pButton->Rect();
                    else if (auto* pHistory = DYNAMIC_DOWNCAST(CZUDPTasksPaneHistoryButton, pButton))
                        rect = pHistory->commandId == ZUDP_TASKSPANE_BACK ? pHistory->arrowRect : CRect();
                    if (rect.IsRectEmpty() || !bar.IsWindowVisible())
                        continue;
                    bar.ClientToScreen(&rect);
                    return rect.CenterPoint();
                }
                return CPoint(-1, -1);
            };
        }
        // The system's menu runs a loop of its own with no idle pass: there
        // each input is waited for until it is taken in.
        using Wait = trovtest::CSystemInputScript::Wait;
        const Wait wait = list.manager ? Wait::kTakenThenIdle : Wait::kTaken;
        auto clickOn = [&script, wait](const std::string& what, std::function<CPoint()> where) {
            auto pt = std::make_shared<CPoint>(-1, -1);
            script.MoveTo("near " + what, [where, pt] {
                *pt = where();
                return pt->x < 0 ? *pt : CPoint(pt->x - 1, pt->y);
            }, wait);
            script.MoveTo(what, [pt] { return *pt; }, wait);
            script.Press(what, PrimaryMouseButton(), wait);
            script.Release(what, PrimaryMouseButton(), wait);
        };
        // A check inside the system's menu comes next without an idle pass.
        auto expect = [&script, &app, wait](const std::string& what, std::function<void()> check) {
            script.Expect(what, [&app, wait, check] {
                check();
                if (wait == Wait::kTaken)
                    app.NextWhen("nothing", [] { return true; });
            });
        };
        auto activeBefore = std::make_shared<std::string>();
        const std::vector<ChoiceRow>& rows = list.list == List::kBackList ? backListRows : pagesMenuRows;
        for (const ChoiceRow& row : rows) {
            const bool bChosenGoes = std::string(row.removed) == row.chosen;
            script.Prefix(std::string(row.removed) + " removed by the program while the list is open, " + row.chosen +
                          " clicked in it: ");
            if (list.list == List::kBackList)
                script.Row("every page visited in turn", [&pane] {
                    for (int i = 0; i < pane.GetPageCount(); ++i)
                        pane.SetActivePage(i);
                });
            script.Row("the page shown noted", [&pane, pageName, activeBefore] {
                *activeBefore = pageName(pane.GetActivePage());
            });
            clickOn("the list's button", listButton);
            expect("the list open, listing both", [&app, row] {
                app.Check(ShownItemCentre(row.removed).x >= 0, std::string("no list shows ") + row.removed);
                app.Check(ShownItemCentre(row.chosen).x >= 0, std::string("no list shows ") + row.chosen);
            });
            script.Row(std::string("the program's timer removes ") + row.removed, [&app, &scene, &pane, pageIndex, row] {
                g_programTimerAction = [&pane, pageIndex, row] { pane.RemovePage(pageIndex(row.removed)); };
                app.Check(::SetTimer(scene.Frame()->GetSafeHwnd(), 0x7A12, 10, &RunProgramTimer) != 0, "no timer");
                app.NextWhen(std::string(row.removed) + " removed", [pageIndex, row] { return pageIndex(row.removed) < 0; });
            });
            expect("the list still open", [&app, &scene] {
                app.Check(scene.MenuShown() || IsLiveWindow(g_activePopupMenu), "the list closed with the page");
            });
            clickOn(std::string("the list's ") + row.chosen, [row] { return ShownItemCentre(row.chosen); });
            expect("the list closed", [&app, &scene] {
                app.Check(!scene.MenuShown() && !IsLiveWindow(g_activePopupMenu), "the list is still open");
            });
            expect(bChosenGoes ? std::string("the page shown before still shown") : std::string("the page shown: ") + row.chosen,
                          [&app, &pane, pageName, row, bChosenGoes, activeBefore] {
                              const std::string shown = pageName(pane.GetActivePage());
                              const std::string expected = bChosenGoes ? *activeBefore : row.chosen;
                              app.Check(shown == expected, "the list showed " + shown + ", not " + expected);
                          });
        }
        const std::vector<std::string> failures = app.RunTable(scene.Frame(), script.Table());
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        g_programTimerAction = nullptr;
        script.ReleaseHeld();
        trovtest::PumpPending();
    }
}

} // namespace

// --- the pane's saved state across a restart ------------------------------------

#include "res/ui/docking.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/foundation/ZUDPWorkspace.h"

namespace {

// A program whose application object is the workspace, its state below the
// test's own registry key.
class CTasksProgram : public trovtest::CScriptedApp, public CZUDPWorkspace {
public:
    explicit CTasksProgram(const CString& company) { SetRegistryKey(company); }
};

// The program's frame with its task pane docked at the left, as a program
// docks its panes.
class CDockedTasksFrame : public CTasksFrame {
protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CTasksFrame::OnCreate(lpCreateStruct) == -1)
            return -1;
        GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        m_wndTasks.SetDockableSides(CBRS_ALIGN_ANY);
        return m_wndTasks.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDockedTasksFrame, CTasksFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class TasksPaneRestartTest : public trovtest::RegistryTestKey {};

// The program widens its task pane's margins (its own option) and lays the
// pane out; the user closes it.  At the next start the pane made with the
// program's first metrics loads the saved ones and shows its groups where
// they stood when it closed, with no resize to lay them out.  When the
// saved docking layout is refused (damaged), the pane keeps the program's
// first metrics, and its groups stand where those put them, not where the
// metrics it had read meanwhile would.
TEST_F(TasksPaneRestartTest, TheMetricsRestoredAtStartPlaceTheGroups)
{
    trovtest::InitFrameworkForTests();
    CTasksProgram app(CompanyKey());
    int nFirstMargin = -1;
    CRect rectAtStart;
    CRect rectAtClose;
    {
        auto pFrame = std::make_unique<CDockedTasksFrame>();
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        const std::vector<std::string> failures = app.RunTable(
            pFrame.get(), {
                        {"the program widens the margins",
                         [&] {
                             CZUDPTasksPane& pane = pFrame->m_wndTasks;
                             nFirstMargin = pane.m_nVertMargin;
                             rectAtStart = pane.GetGroup(0)->m_rectCaption;
                             pane.m_nVertMargin = 40;
                             pane.m_nHorzMargin = 30;
                             pane.m_nGroupCaptionHeight = 36;
                             pane.RecalcLayout(TRUE);
                             rectAtClose = pane.GetGroup(0)->m_rectCaption;
                         }},
                        {"the program closed", [&] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                    });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        ASSERT_FALSE(::IsWindow(hFrame)) << "the frame closed";
    }
    ASSERT_NE(rectAtStart, rectAtClose) << "the wider margins did not move the first group";
    const struct {
        const char* what;
        bool damagedLayout;
        int margin;
        CRect caption;
    } rows[] = {
        {"the next start", false, 40, rectAtClose},
        {"a start with the docking layout damaged", true, nFirstMargin, rectAtStart},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.damagedLayout) {
            const BYTE damaged[] = {1, 2, 3};
            ASSERT_EQ(1, trovtest::SetValuesOfKeysEndingIn(HKEY_CURRENT_USER, std::string(Path()), "",
                                                           "DockingCBAndSliders", damaged, sizeof damaged));
        }
        auto pFrame = std::make_unique<CDockedTasksFrame>();
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        const std::vector<std::string> failures = app.RunTable(
            pFrame.get(), {
                        {row.what,
                         [&] {
                             CZUDPTasksPane& pane = pFrame->m_wndTasks;
                             app.Check(pane.m_nVertMargin == row.margin,
                                       "the margin is " + std::to_string(pane.m_nVertMargin));
                             const CRect rect = pane.GetGroup(0)->m_rectCaption;
                             app.Check(rect == row.caption, "the first group's caption stands at " +
                                                                trovtest::RectText(rect) + ", not at " +
                                                                trovtest::RectText(row.caption));
                         }},
                        {"the program closed", [&] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                    });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        EXPECT_FALSE(::IsWindow(hFrame)) << "the frame closed";
    }
}

} // namespace
