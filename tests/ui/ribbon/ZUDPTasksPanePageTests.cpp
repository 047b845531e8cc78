// Task pane pages and history: visits as a table, the history limit, Home,
// the pages menu, the Back and Forward lists, the caption text and the
// navigation caption buttons, and a navigation toolbar that cannot be made.
#include "tests/ui/ribbon/TasksPaneTestFixture.h"

#include "tests/common/PostedInputWin.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPCaptionButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trovtest::TasksPaneFixture;

const int kVisitBack = -1;
const int kVisitForward = -2;
const int kVisitHome = -3;

class TasksPanePageTest : public TasksPaneFixture {
protected:
    void MakeWithPages(int nPages)
    {
        Make(nullptr, CSize(220, 320), WS_CAPTION);
        for (int i = 1; i < nPages; ++i)
            pane->AddPage(("Page " + std::to_string(i)).c_str());
    }
    void Visit(int step)
    {
        if (step == kVisitBack)
            pane->OnPressBackButton();
        else if (step == kVisitForward)
            pane->OnPressForwardButton();
        else if (step == kVisitHome)
            pane->OnPressHomeButton();
        else
            pane->SetActivePage(step);
    }
    std::vector<int> History() const
    {
        std::vector<int> pages;
        for (INT_PTR i = 0; i < pane->GetHistory().GetSize(); ++i)
            pages.push_back(pane->GetHistory()[i]);
        return pages;
    }
    static std::vector<std::string> Names(const CStringArray& arr)
    {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < arr.GetSize(); ++i)
            names.push_back((LPCTSTR)arr[i]);
        return names;
    }
};

TEST_F(TasksPanePageTest, VisitsMakeTheHistory)
{
    struct Case {
        const char* what;
        std::vector<int> steps;
        std::vector<int> history;
        int position;
    } cases[] = {
        {"0 1 2 back back 3", {1, 2, kVisitBack, kVisitBack, 3}, {0, 3}, 1},
        {"back at the start does nothing", {kVisitBack}, {0}, 0},
        {"forward at the end does nothing", {1, kVisitForward}, {0, 1}, 1},
        {"back then forward", {1, 2, kVisitBack, kVisitForward}, {0, 1, 2}, 2},
        {"the active page again changes nothing", {1, 1}, {0, 1}, 1},
        {"home on page 0 does nothing", {kVisitHome}, {0}, 0},
        {"home elsewhere visits page 0", {2, kVisitHome}, {0, 2, 0}, 2},
        {"a page that does not exist is ignored", {1, 40, -7}, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWithPages(4);
        for (int step : c.steps)
            Visit(step);
        EXPECT_EQ(c.history, History());
        EXPECT_EQ(c.position, pane->GetHistoryPosition());
        EXPECT_EQ(c.history[size_t(c.position)], pane->GetActivePage());
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

TEST_F(TasksPanePageTest, ElevenPagesVisitedKeepTheLastTen)
{
    MakeWithPages(12);
    for (int page = 1; page <= 11; ++page)
        pane->SetActivePage(page);
    EXPECT_EQ(std::vector<int>({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), History());
    EXPECT_EQ(9, pane->GetHistoryPosition());
    for (int i = 0; i < 20; ++i)
        pane->OnPressBackButton();
    EXPECT_EQ(2, pane->GetActivePage());
    EXPECT_EQ(0, pane->GetHistoryPosition());
}

TEST_F(TasksPanePageTest, BackAndForwardListsNameTheNearestFirst)
{
    MakeWithPages(3);
    pane->SetActivePage(1);
    pane->SetActivePage(2);
    CStringArray names;
    pane->GetPreviousPages(names);
    EXPECT_EQ(std::vector<std::string>({"Page 1", (LPCTSTR)pane->GetPage(0)->m_strName}), Names(names));
    pane->OnPressBackButton();
    pane->GetNextPages(names);
    EXPECT_EQ(std::vector<std::string>({"Page 2"}), Names(names));
}

// The pages menu lists every page, the active one checked; the chosen
// item becomes active; the active page again or a dismissed menu changes
// nothing.  Without a context-menu manager the menu is the system's, chosen
// in by the keys a user types into it.
TEST_F(TasksPanePageTest, PagesMenuChoosesAPage)
{
    MakeWithPages(3);
    std::vector<UINT> keys;
    int shown = 0;
    UINT checked = 0;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu{
        g_frameworkSeams.trackPopupMenu,
        [&](HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, const RECT* pRect) -> BOOL {
            ++shown;
            EXPECT_EQ(3, ::GetMenuItemCount(hMenu));
            checked = 0;
            for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
                if (::GetMenuState(hMenu, UINT(i), MF_BYPOSITION) & MF_CHECKED)
                    checked |= 1u << i;
            for (UINT nKey : keys)
                trovtest::PostKeyPress(hWnd, nKey);
            return g_frameworkSeams.trackPopupMenu.Real(hMenu, uFlags, x, y, hWnd, pRect);
        }};
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, pane->FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES));
    ASSERT_NE(nullptr, pButton);
    EXPECT_FALSE(pButton->m_bOSMenu);

    const std::vector<UINT> thirdPage = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
    keys = thirdPage;
    pane->ShowPagesMenu(pButton, pane);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(1u, checked);
    EXPECT_EQ(2, pane->GetActivePage());

    const std::vector<int> history = {0, 2};
    keys = thirdPage;  // the active page again
    pane->ShowPagesMenu(pButton, pane);
    EXPECT_EQ(4u, checked);
    EXPECT_EQ(history, History());
    keys = {VK_DOWN, VK_ESCAPE};  // dismissed
    pane->ShowPagesMenu(pButton, pane);
    EXPECT_EQ(history, History());
    EXPECT_EQ(2, pane->GetActivePage());
}

// The pages menu runs a loop of its own: a pane destroyed meanwhile takes
// no choice, and one also deleted (with its caption button) is not touched
// afterwards, whether the menu was opened by the caption click or directly
// (heap checks on).
TEST_F(TasksPanePageTest, APaneGoneWhileItsPagesMenuIsOpenTakesNoChoice)
{
    for (const bool deleted : {false, true}) {
        for (const bool viaCaptionClick : {false, true}) {
            SCOPED_TRACE(std::string(deleted ? "deleted" : "destroyed") + (viaCaptionClick ? ", caption click" : ", direct"));
            if (pane != nullptr) {
                delete pane;
                pane = nullptr;
            }
            MakeWithPages(3);
            int shown = 0;
            ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu{
                g_frameworkSeams.trackPopupMenu,
                [&](HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, const RECT* pRect) -> BOOL {
                    ++shown;
                    // The user chooses the second page in the system's
                    // menu, and the pane goes before the menu's loop ends.
                    for (UINT nKey : {VK_DOWN, VK_DOWN, VK_RETURN})
                        trovtest::PostKeyPress(hWnd, nKey);
                    const BOOL nChosen = g_frameworkSeams.trackPopupMenu.Real(hMenu, uFlags, x, y, hWnd, pRect);
                    pane->DestroyWindow();
                    if (deleted) {
                        delete pane;
                        pane = nullptr;
                    }
                    return nChosen;
                }};
            CZUDPTasksPane* pPane = pane;
            const int nActiveBefore = pPane->GetActivePage();
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, pPane->FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES));
            ASSERT_NE(nullptr, pButton);
            if (viaCaptionClick)
                pPane->OnCaptionButtonClick(ZUDP_TASKSPANE_HIT_PAGES);
            else
                pPane->ShowPagesMenu(pButton, pPane);
            EXPECT_EQ(1, shown);
            if (!deleted) {
                EXPECT_EQ(nActiveBefore, pane->GetActivePage());
            }
        }
    }
}

// With one page the window text is the page's name and no navigation
// caption button shows; with two, the pane's caption and Back, Forward and
// the pages menu (Back enabled once there is somewhere to go back to).
TEST_F(TasksPanePageTest, CaptionTextAndNavigationButtonsFollowThePages)
{
    Make(nullptr, CSize(220, 320), WS_CAPTION);
    pane->SetCaption("Assistant");
    pane->SetPageCaption(0, "Start");
    CString text;
    pane->GetWindowText(text);
    EXPECT_EQ(CString("Start"), text);
    pane->SendMessage(WM_NCPAINT);
    pane->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    for (UINT nHit : {ZUDP_TASKSPANE_HIT_BACK, ZUDP_TASKSPANE_HIT_FORWARD, ZUDP_TASKSPANE_HIT_PAGES}) {
        ASSERT_NE(nullptr, pane->FindCaptionButton(nHit)) << nHit;
        EXPECT_TRUE(pane->FindCaptionButton(nHit)->m_bHidden) << nHit;
    }
    EXPECT_FALSE(pane->IsNavigationToolbarShown());

    pane->AddPage("Second");
    pane->GetWindowText(text);
    EXPECT_EQ(CString("Assistant"), text);
    for (UINT nHit : {ZUDP_TASKSPANE_HIT_BACK, ZUDP_TASKSPANE_HIT_FORWARD, ZUDP_TASKSPANE_HIT_PAGES})
        pane->FindCaptionButton(nHit)->m_bHidden = FALSE;  // the caption layout shows them
    pane->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(pane->FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES)->m_bHidden);
    EXPECT_FALSE(pane->FindCaptionButton(ZUDP_TASKSPANE_HIT_BACK)->m_bEnabled);
    pane->SetActivePage(1);
    pane->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(pane->FindCaptionButton(ZUDP_TASKSPANE_HIT_BACK)->m_bEnabled);
    EXPECT_FALSE(pane->FindCaptionButton(ZUDP_TASKSPANE_HIT_FORWARD)->m_bEnabled);
    // Back through the caption button.
    pane->OnCaptionButtonClick(ZUDP_TASKSPANE_HIT_BACK);
    EXPECT_EQ(0, pane->GetActivePage());
    pane->OnCaptionButtonClick(ZUDP_TASKSPANE_HIT_FORWARD);
    EXPECT_EQ(1, pane->GetActivePage());

    // The application's toolbar hides the caption buttons.
    pane->EnableNavigationToolbar(TRUE);
    pane->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(pane->FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES)->m_bHidden);
    EXPECT_TRUE(pane->IsNavigationToolbarShown());
}

// A pane whose navigation toolbar cannot be made still gets its fonts and
// scroll bar, which the layout and the scroll messages use.
TEST_F(TasksPanePageTest, WithoutANavigationToolbarFontsAndScrollBarAreStillMade)
{
    // The system refuses the pane's child with id 1 that is not its
    // scroll bar: the toolbar.
    static int s_refused = 0;
    s_refused = 0;
    HHOOK hHook = ::SetWindowsHookExA(
        WH_CBT,
        [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (nCode == HCBT_CREATEWND) {
                const CREATESTRUCTA* pcs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
                char szClass[64] = {};
                ::GetClassNameA((HWND)wParam, szClass, sizeof(szClass));
                if ((pcs->style & WS_CHILD) && pcs->hMenu == (HMENU)1 && lstrcmpiA(szClass, "ScrollBar") != 0) {
                    ++s_refused;
                    return 1;
                }
            }
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    Make();
    EXPECT_NE(nullptr, pane->GetBoldFont()->GetSafeHandle());
    ::UnhookWindowsHookEx(hHook);
    EXPECT_EQ(1, s_refused);
    EXPECT_EQ(nullptr, pane->GetNavigationToolbar()->GetSafeHwnd());
    ASSERT_NE(nullptr, pane->GetScrollBarCtrl(SB_VERT));
    // The layout and the scroll messages work with them.
    pane->AddPage("Second");
    const int g = pane->AddGroup("Group");
    for (int i = 0; i < 30; ++i)
        pane->AddTask(g, "Task", -1, 100 + i);
    pane->EnableScrollButtons(FALSE);
    EXPECT_GT(pane->GetRowHeight(), 0);
    ASSERT_GT(pane->GetScrollMaximum(), 0);
    pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(1, pane->GetScrollPosition());
    EXPECT_TRUE(pane->GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
}

} // namespace
