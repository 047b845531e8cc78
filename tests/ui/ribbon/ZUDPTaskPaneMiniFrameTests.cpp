// The floating frame of a task pane: its 3-pixel border, the navigation
// buttons in its caption (shown, hidden and enabled as the pane's pages,
// history and toolbar ask), Back and Forward by a click, the pages menu
// dropped from the caption (hover tracking paused while it is open,
// resumed after; a dismissed menu keeps the page, a chosen item changes
// it) and the buttons' tooltips.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/TrackedMenuChooserWin.h"
#include "tests/ui/ribbon/TasksPaneTestFixture.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/foundation/ZUDPContextMenuManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const UINT kFrameBack = ZUDP_TASKSPANE_HIT_BACK;
const UINT kFrameForward = ZUDP_TASKSPANE_HIT_FORWARD;
const UINT kFramePages = ZUDP_TASKSPANE_HIT_PAGES;

struct TaskPaneFrameFixture : public trovtest::TasksPaneFixture {
    CZUDPTaskPaneMiniFrameWnd* frame = nullptr;
    // What the pages menu does when it is dropped: answers a command; or,
    // with keys given, the system's own menu runs and takes those keys as
    // a user types them into it.
    std::function<UINT_PTR()> onMenu = [] { return UINT_PTR(0); };
    std::vector<UINT> keysInMenu;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menuSeam{
        g_frameworkSeams.trackPopupMenu,
        [this](HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, const RECT* pRect) {
            if (keysInMenu.empty())
                return BOOL(onMenu());
            for (UINT nKey : keysInMenu)
                trovtest::PostKeyPress(hWnd, nKey);
            return g_frameworkSeams.trackPopupMenu.Real(hMenu, uFlags, x, y, hWnd, pRect);
        }};

    // A pane with n pages, floated in its own frame.
    void Float(int nPages, DWORD dwControlBarStyle = 0x0F)
    {
        Make(nullptr, CSize(220, 300), WS_CAPTION, dwControlBarStyle);
        pane->SetPageCaption(0, "Page 0");
        for (int i = 1; i < nPages; ++i) {
            CString s;
            s.Format("Page %d", i);
            pane->AddPage(s);
        }
        ASSERT_TRUE(pane->FloatBar(CRect(200, 200, 420, 500), ZUDP_DM_MENU, TRUE));
        frame = DYNAMIC_DOWNCAST(CZUDPTaskPaneMiniFrameWnd, pane->GetParentMiniFrame(TRUE));
        ASSERT_NE(nullptr, frame);
        Paint();
    }
    void Paint() { frame->SendMessage(WM_NCPAINT); }
    CZUDPCaptionButton* Button(UINT nHit) const { return frame->FindCaptionButton(nHit); }
    CPoint ScreenCentre(UINT nHit) const
    {
        CRect rectWindow;
        frame->GetWindowRect(&rectWindow);
        CRect rect = Button(nHit)->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        return rect.CenterPoint();
    }
    // Hover, press and release on a caption button, as the frame gets them.
    void Click(UINT nHit)
    {
        cursor = ScreenCentre(nHit);
        frame->TrackCaptionButtonHover(cursor);
        frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        frame->SendMessage(WM_LBUTTONUP, 0, 0);
    }
};

TEST_F(TaskPaneFrameFixture, BorderIsThreePixelsOnEverySide)
{
    Float(2);
    CRect margins;
    frame->GetBorderMargins(margins);
    EXPECT_EQ(CRect(3, 3, 3, 3), margins);
    CRect rectWindow, rectClient;
    frame->GetWindowRect(&rectWindow);
    frame->GetClientRect(&rectClient);
    EXPECT_EQ(rectWindow.Width() - 6, rectClient.Width());
    EXPECT_EQ(rectWindow.Height() - 6 - frame->GetCaptionHeight(), rectClient.Height());
}

TEST_F(TaskPaneFrameFixture, CaptionButtonsFollowPagesHistoryAndToolbar)
{
    Float(3);
    // The frame's own buttons for its flags, and the navigation ones.
    EXPECT_NE(nullptr, Button(ZUDP_HIT_CLOSE));
    EXPECT_EQ(0x70u, frame->GetCaptionButtonFlags() & 0x70u);
    ASSERT_NE(nullptr, Button(kFrameBack));
    ASSERT_NE(nullptr, Button(kFrameForward));
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, Button(kFramePages)));
    EXPECT_FALSE(static_cast<CZUDPCaptionMenuButton*>(Button(kFramePages))->m_bOSMenu);
    EXPECT_TRUE(Button(kFrameBack)->m_bLeftAlign);
    EXPECT_TRUE(Button(kFrameForward)->m_bLeftAlign);
    EXPECT_FALSE(Button(kFramePages)->m_bLeftAlign);

    struct Step {
        const char* what;
        std::function<void()> act;
        BOOL hidden, back, forward;
    } steps[] = {
        {"first page", [] {}, FALSE, FALSE, FALSE},
        {"after a visit", [&] { pane->SetActivePage(1); }, FALSE, TRUE, FALSE},
        {"after Back", [&] { pane->OnPressBackButton(); }, FALSE, FALSE, TRUE},
        {"toolbar on", [&] { pane->EnableNavigationToolbar(TRUE); }, TRUE, FALSE, TRUE},
        {"toolbar off", [&] { pane->EnableNavigationToolbar(FALSE); }, FALSE, FALSE, TRUE},
    };
    for (const Step& step : steps) {
        step.act();
        Paint();
        for (UINT nHit : {kFrameBack, kFrameForward, kFramePages})
            EXPECT_EQ(step.hidden, Button(nHit)->m_bHidden) << step.what << " " << nHit;
        EXPECT_EQ(step.back, Button(kFrameBack)->m_bEnabled) << step.what;
        EXPECT_EQ(step.forward, Button(kFrameForward)->m_bEnabled) << step.what;
    }
}

// One page shows only the frame's own buttons; with two the navigation
// shows, also for a pane that may not close (and so has no close button,
// and for which the frame never sets its buttons when the pane comes in).
TEST_F(TaskPaneFrameFixture, NavigationButtonsByPagesWhetherOrNotThePaneMayClose)
{
    struct Row {
        int pages;
        DWORD style;
        BOOL close, navigation;
    } rows[] = {
        {1, 0x0F, TRUE, FALSE},
        {1, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK, FALSE, FALSE},
        {2, 0x0F, TRUE, TRUE},
        {2, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK, FALSE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pages << " pages, style " << row.style);
        Float(row.pages, row.style);
        EXPECT_EQ(row.close, Button(ZUDP_HIT_CLOSE) != nullptr);
        for (UINT nHit : {kFrameBack, kFrameForward, kFramePages}) {
            ASSERT_NE(nullptr, Button(nHit)) << nHit;
            EXPECT_EQ(!row.navigation, Button(nHit)->m_bHidden) << nHit;
            // Hidden buttons take no room in the caption.
            EXPECT_EQ(!row.navigation, Button(nHit)->GetRect().IsRectEmpty()) << nHit;
        }
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

TEST_F(TaskPaneFrameFixture, BackAndForwardButtonsNavigate)
{
    Float(3);
    pane->SetActivePage(2);
    Paint();
    Click(kFrameBack);
    EXPECT_EQ(0, pane->GetActivePage());
    Paint();
    Click(kFrameForward);
    EXPECT_EQ(2, pane->GetActivePage());
}

TEST_F(TaskPaneFrameFixture, DismissedPagesMenuKeepsThePageAndHoverResumes)
{
    Float(3);
    pane->SetActivePage(1);
    Paint();
    BOOL bInMenu = FALSE;
    int nHotDuringMenu = -1;
    onMenu = [&] {
        bInMenu = frame->IsInPagesMenu();
        // Moves over another button while the menu is open change nothing.
        frame->TrackCaptionButtonHover(ScreenCentre(kFrameBack));
        nHotDuringMenu = Button(kFrameBack)->m_bFocused;
        return UINT_PTR(0);
    };
    Click(kFramePages);
    EXPECT_TRUE(bInMenu);
    EXPECT_EQ(FALSE, nHotDuringMenu);
    EXPECT_FALSE(frame->IsInPagesMenu());
    EXPECT_EQ(1, pane->GetActivePage());
    // Hover tracking works again.
    frame->TrackCaptionButtonHover(ScreenCentre(kFrameBack));
    EXPECT_TRUE(Button(kFrameBack)->m_bFocused);
}

// Buttons asked for while the pages menu is open (the frame rolls up, say)
// would delete the button the menu runs from: they come once it closes.
TEST_F(TaskPaneFrameFixture, CaptionButtonsAskedForDuringThePagesMenuComeAfterIt)
{
    Float(3);
    CZUDPCaptionButton* pMenuButton = Button(kFramePages);
    BOOL bSameDuringMenu = FALSE;
    onMenu = [&] {
        frame->SetCaptionButtons(ZUDP_CAPTION_BTN_CLOSE | ZUDP_CAPTION_BTN_PIN);
        bSameDuringMenu = Button(kFramePages) == pMenuButton && Button(ZUDP_HIT_PIN) == nullptr;
        return UINT_PTR(0);
    };
    Click(kFramePages);
    EXPECT_TRUE(bSameDuringMenu);
    EXPECT_NE(nullptr, Button(ZUDP_HIT_PIN));
    EXPECT_NE(nullptr, Button(kFramePages));
    EXPECT_EQ(DWORD(ZUDP_CAPTION_BTN_CLOSE | ZUDP_CAPTION_BTN_PIN | 0x70), frame->GetCaptionButtonFlags());
}

// Without a context-menu manager the pages menu is the system's: every page
// item has the pages' one command, which the system's answer is.  The page
// chosen by the keys typed into it becomes active, and a menu left by
// Escape changes nothing.
TEST_F(TaskPaneFrameFixture, ChosenPageFromTheSystemsCaptionMenuBecomesActive)
{
    struct Row {
        const char* what;
        std::vector<UINT> keys;
        int page;
    } rows[] = {
        {"Down three times and Enter", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 2},
        {"Down twice and Enter", {VK_DOWN, VK_DOWN, VK_RETURN}, 1},
        {"Down and Escape", {VK_DOWN, VK_ESCAPE}, 0},
    };
    Float(3);
    for (const Row& row : rows) {
        pane->SetActivePage(0);
        Paint();
        keysInMenu = row.keys;
        Click(kFramePages);
        EXPECT_EQ(row.page, pane->GetActivePage()) << row.what;
        EXPECT_FALSE(frame->IsInPagesMenu()) << row.what;
    }
}

// With the library's context-menu manager the pages menu is the library's
// popup tracked for the floating frame: its pages read enabled after an
// idle pass (the pane answers for the frame), and the page clicked there
// becomes active.
TEST_F(TaskPaneFrameFixture, WithAContextMenuManagerThePagesMenuIsTheLibrarysPopupOfEnabledPages)
{
    Float(3);
    CZUDPContextMenuManager manager;
    onMenu = [] {
        ADD_FAILURE() << "the system's menu was shown";
        return UINT_PTR(0);
    };
    trovtest::CTrackedMenuChooser chooser;
    chooser.ChooseItemAt(2);
    Click(kFramePages);
    ASSERT_EQ(1, chooser.Shown());
    ASSERT_EQ(3u, chooser.Items().size());
    for (const auto& item : chooser.Items())
        EXPECT_FALSE(item.disabled) << (LPCTSTR)item.text << " reads disabled";
    EXPECT_EQ(2, pane->GetActivePage());
}

TEST_F(TaskPaneFrameFixture, TooltipsOfTheNavigationButtons)
{
    Float(2);
    CToolTipCtrl* pTip = frame->GetCaptionToolTip();
    ASSERT_NE(nullptr, pTip);
    auto textOf = [&](UINT nHit) -> CString {
        const CObList& buttons = frame->GetCaptionButtons();
        int n = 1;
        for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr; ++n) {
            if (static_cast<CZUDPCaptionButton*>(buttons.GetNext(pos))->GetHitCode() != nHit)
                continue;
            NMTTDISPINFOA info = {};
            info.hdr.hwndFrom = pTip->GetSafeHwnd();
            info.hdr.idFrom = UINT_PTR(n);
            info.hdr.code = TTN_NEEDTEXTA;
            frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
            return info.lpszText != nullptr ? CString(info.lpszText) : CString("(none)");
        }
        return CString("(no button)");
    };
    EXPECT_STREQ("Back", textOf(kFrameBack));
    EXPECT_STREQ("Forward", textOf(kFrameForward));
    EXPECT_STREQ("Other Tasks Pane", textOf(kFramePages));
    EXPECT_STREQ("Close", textOf(ZUDP_HIT_CLOSE));
}

// The navigation in the caption used with the mouse through the
// application's loop, as the system delivers it: the mouse over a caption
// button (the frame answers its hit code, and takes the capture), pressed
// and let go there.  Pages 1 and 2 of three visited: Back goes to page 1
// and enables Forward, which goes back to page 2; the pages menu opens
// from its button, and dismissed (Escape) it keeps the page; after the
// menu the mouse over Back lights it again.
TEST_F(TaskPaneFrameFixture, CaptionNavigationByTheMouseThroughTheLoop)
{
    Float(3);
    pane->SetActivePage(1);
    pane->SetActivePage(2);
    trovtest::UserInput input(trovtest::UserInput::Delivery::Posted);
    // The system's own menu, used with the keyboard.
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> systemMenu{
        g_frameworkSeams.trackPopupMenu, [](HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, const RECT* pRect) {
            return g_frameworkSeams.trackPopupMenu.Real(hMenu, uFlags, x, y, hWnd, pRect);
        }};
    trovtest::CScriptedApp app;
    std::vector<trovtest::CScriptedApp::Step> steps;
    auto click = [&](UINT nHit) {
        const CPoint pt = ScreenCentre(nHit);
        input.MoveTo(CPoint(pt.x - 1, pt.y), 0);
        input.MoveTo(pt, 0);
        input.Press(pt);
        input.Release(pt);
    };
    auto expectPage = [&](int nPage, const std::string& what) {
        app.Check(pane->GetActivePage() == nPage, what + " went to page " + std::to_string(pane->GetActivePage()) +
                                                      ", not " + std::to_string(nPage));
    };
    auto menuShown = [] { return trovtest::ShownSystemMenuWindow() != nullptr; };
    steps.push_back([&] {
        app.Check(Button(kFrameBack)->m_bEnabled && !Button(kFrameForward)->m_bEnabled,
                  "at the last page visited only Back is enabled");
        click(kFrameBack);
    });
    steps.push_back([&] {
        expectPage(1, "a click on Back");
        app.Check(Button(kFrameForward)->m_bEnabled, "Forward is not enabled after Back");
        click(kFrameForward);
    });
    steps.push_back([&] {
        expectPage(2, "a click on Forward");
        const CPoint pt = ScreenCentre(kFramePages);
        input.MoveTo(pt, 0);
        input.Press(pt);
        // The menu runs in the release's handling.
        ::PostMessageA(frame->m_hWnd, WM_LBUTTONUP, 0, 0);
        app.NextWhen("the pages menu", menuShown);
    });
    steps.push_back([&] {
        trovtest::PostKeyDown(frame->m_hWnd, VK_ESCAPE);
        trovtest::PostKeyUp(frame->m_hWnd, VK_ESCAPE);
        app.NextWhen("the pages menu's end", [&] { return !menuShown(); });
    });
    steps.push_back([&] {
        expectPage(2, "the dismissed pages menu");
        app.Check(!frame->IsInPagesMenu(), "the frame counts its pages menu open after it closed");
        input.MoveTo(ScreenCentre(kFrameBack), 0);
    });
    steps.push_back([&] { app.Check(Button(kFrameBack)->m_bFocused, "the mouse over Back does not light it"); });
    const std::vector<std::string> failures = app.RunScript(&site, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace
