// The floating frame of a task pane: its 3-pixel border, the navigation
// buttons in its caption (shown, hidden and enabled as the pane's pages,
// history and toolbar ask), Back and Forward by a click, the pages menu
// dropped from the caption (hover tracking paused while it is open,
// resumed after; a dismissed menu keeps the page, a chosen item changes
// it) and the buttons' tooltips.
#include "framework/win/FrameworkSeams.h"
#include "tests/ui/ribbon/TasksPaneTestFixture.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const UINT kFrameBack = ZUDP_TASKSPANE_HIT_BACK;
const UINT kFrameForward = ZUDP_TASKSPANE_HIT_FORWARD;
const UINT kFramePages = ZUDP_TASKSPANE_HIT_PAGES;

struct TaskPaneFrameFixture : public trovtest::TasksPaneFixture {
    CZUDPTaskPaneMiniFrameWnd* frame = nullptr;
    // What the pages menu does when it is dropped: answers a command.
    std::function<UINT_PTR()> onMenu = [] { return UINT_PTR(0); };
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menuSeam{
        g_frameworkSeams.trackPopupMenu,
        [this](HMENU, UINT, int, int, HWND, const RECT*) { return BOOL(onMenu()); }};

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

TEST_F(TaskPaneFrameFixture, ChosenPageFromTheCaptionMenuBecomesActive)
{
    Float(3);
    onMenu = [] {
        g_lastChosenMenuItem = 2;
        return UINT_PTR(ZUDP_TASKSPANE_PAGE);
    };
    Click(kFramePages);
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

} // namespace
