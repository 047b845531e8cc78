// Toolbox pages shown as tabs of an Outlook-style bar: the navigation
// window's scroll buttons move the page by whole rows (a row partly above
// the top is hidden, a row cut by the bottom can be scrolled into view),
// a chosen tool goes to the bar's owner, the context menu goes to the bar,
// and a page that is not a toolbox page hides the scroll buttons.
#include "res/ui/ribbon.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/ribbon/ZUDPToolBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kToolBoxBarId = 0x7210;
constexpr int kToolBoxBarCell = 16 + 12; // grid cell of 16 x 16 images

class CRecordingToolBoxBar : public CZUDPToolBoxBar {
public:
    struct Menu {
        CZUDPToolBoxPage* page;
        int tool;
    };
    std::vector<Menu> m_menus;
    BOOL OnShowToolContextMenu(int, int, CZUDPToolBoxPage* pPage, int nTool) override
    {
        m_menus.push_back({pPage, nTool});
        return TRUE;
    }
};

struct ToolBoxBarFixture : public ::testing::Test {
    CZUDPFrameWnd frame;
    CRecordingToolBoxBar bar;

    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "toolbox bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 600), nullptr, 0));
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar.CreateOutlookBar("Tools", &frame, CRect(0, 0, 200, 400), kToolBoxBarId,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
        Size(400);
    }
    void TearDown() override
    {
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
        Pump();
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    void Size(int cy) { bar.SetWindowPos(nullptr, 0, 0, 200, cy, SWP_NOZORDER | SWP_NOACTIVATE); }
    CZUDPOutlookWnd& Wnd() { return *bar.GetOutlookWnd(); }
    int AddPage(LPCTSTR lpszTitle, int nButtons)
    {
        CStringList labels;
        for (int i = 0; i < nButtons; ++i) {
            CString s;
            s.Format("Tool %d", i);
            labels.AddTail(s);
        }
        return bar.AddToolsPage(lpszTitle, IDB_ZUDP_TASKS_PANE_HICOLOR, 16, labels, ZUDP_TOOLBOX_MODE_GRID);
    }
    void Scroll(BOOL bDown)
    {
        CWnd& button = bDown ? static_cast<CWnd&>(Wnd().GetScrollDownButton()) : Wnd().GetScrollUpButton();
        Wnd().SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)button.GetSafeHwnd());
    }
    BOOL UpEnabled() { return Wnd().GetScrollUpButton().IsWindowEnabled(); }
    BOOL DownEnabled() { return Wnd().GetScrollDownButton().IsWindowEnabled(); }
    static LPARAM At(const CRect& rect) { return MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y); }
    // The user clicks the page button of a tab.
    void ClickTab(int nTab)
    {
        CRect rect;
        ASSERT_TRUE(Wnd().GetTabRectAt(nTab, rect));
        Wnd().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(rect));
        Wnd().SendMessage(WM_LBUTTONUP, 0, At(rect));
        Pump();
        ASSERT_EQ(nTab, Wnd().GetActiveTabIndex());
    }
};

TEST_F(ToolBoxBarFixture, ScrollButtonsMoveThePageByWholeRowsAndRowsAboveTheTopHide)
{
    ASSERT_EQ(0, AddPage("Controls", 150));
    CZUDPToolBoxPage* page = bar.GetToolsPage(0);
    ASSERT_NE(nullptr, page);
    // Heights that leave the last row whole and cut by the bottom.
    for (int cy : {400, 411, 423, 437}) {
        SCOPED_TRACE(cy);
        Size(cy);
        CRect rectClient;
        page->GetClientRect(&rectClient);
        const int nColumns = rectClient.Width() / kToolBoxBarCell;
        ASSERT_GT(nColumns, 0);
        ASSERT_GT(page->GetHiddenRows(), 0);
        EXPECT_EQ(0, page->GetFirstRow());
        EXPECT_TRUE(Wnd().AreScrollButtonsShown());
        EXPECT_FALSE(UpEnabled());
        EXPECT_TRUE(DownEnabled());

        Scroll(TRUE);
        EXPECT_EQ(1, page->GetFirstRow());
        EXPECT_TRUE(UpEnabled());
        // Row 0 ends 4 pixels below the top: it hides, row 1 starts at 4.
        EXPECT_TRUE(page->GetButton(0)->m_rect.IsRectEmpty());
        EXPECT_EQ(CRect(0, 4, kToolBoxBarCell, 4 + kToolBoxBarCell), page->GetButton(nColumns)->m_rect);

        // Down as far as it goes: the last tool shows, whole.
        for (int i = 0; i < 100 && DownEnabled(); ++i)
            Scroll(TRUE);
        EXPECT_FALSE(DownEnabled());
        EXPECT_EQ(0, page->GetHiddenRows());
        const CRect rectLast = page->GetButton(page->GetButtonCount() - 1)->m_rect;
        EXPECT_FALSE(rectLast.IsRectEmpty());
        EXPECT_LE(rectLast.bottom, rectClient.bottom);
        const int nFirst = page->GetFirstRow();
        Scroll(TRUE);
        EXPECT_EQ(nFirst, page->GetFirstRow());

        for (int i = 0; i < 100 && UpEnabled(); ++i)
            Scroll(FALSE);
        EXPECT_EQ(0, page->GetFirstRow());
        EXPECT_EQ(CRect(0, 4, kToolBoxBarCell, 4 + kToolBoxBarCell), page->GetButton(0)->m_rect);
        EXPECT_TRUE(DownEnabled());
    }
}

TEST_F(ToolBoxBarFixture, OtherPagesHideTheScrollButtonsAndAToolboxPageShowsThemAgain)
{
    ASSERT_EQ(0, AddPage("Controls", 150));
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_CHILD, CRect(0, 0, 10, 10), &Wnd(), 0x7411));
    ASSERT_EQ(1, Wnd().AppendTab(&plain, "Plain", -1, FALSE));
    EXPECT_TRUE(Wnd().AreScrollButtonsShown());
    ClickTab(1);
    EXPECT_FALSE(Wnd().AreScrollButtonsShown());
    // The plain page's scroll buttons scroll nothing.
    Scroll(TRUE);
    EXPECT_EQ(0, bar.GetToolsPage(0)->GetFirstRow());
    ClickTab(0);
    EXPECT_TRUE(Wnd().AreScrollButtonsShown());
    EXPECT_FALSE(UpEnabled());
    EXPECT_TRUE(DownEnabled());
    // Switched by the program, which the bar is not told of.
    ASSERT_TRUE(Wnd().ActivateTab(1));
    Pump();
    EXPECT_FALSE(Wnd().AreScrollButtonsShown());
    ASSERT_TRUE(Wnd().ActivateTab(0));
    Pump();
    EXPECT_TRUE(Wnd().AreScrollButtonsShown());
}

TEST_F(ToolBoxBarFixture, ChoosingAToolPostsTheBarsIdAndClearsTheOtherPages)
{
    ASSERT_EQ(0, AddPage("Controls", 6));
    ASSERT_EQ(1, AddPage("Shapes", 6));
    CZUDPToolBoxPage* first = bar.GetToolsPage(0);
    CZUDPToolBoxPage* second = bar.GetToolsPage(1);
    ClickTab(1);
    first->SetSelected(2);
    Pump();

    const CRect rectTool = second->GetButton(3)->m_rect;
    ASSERT_FALSE(rectTool.IsRectEmpty());
    second->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(rectTool));
    second->SendMessage(WM_LBUTTONUP, 0, At(rectTool));
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, frame.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(kToolBoxBarId, LOWORD(msg.wParam));
    EXPECT_EQ((LPARAM)bar.GetSafeHwnd(), msg.lParam);
    EXPECT_EQ(3, second->GetSelected());
    EXPECT_EQ(-1, first->GetSelected());
    int nTab = -1;
    EXPECT_EQ(3, bar.GetLastClickedTool(nTab));
    EXPECT_EQ(1, nTab);

    // The context menu selects the tool under it and goes to the bar.
    const CRect rectOther = second->GetButton(1)->m_rect;
    CPoint pt = rectOther.CenterPoint();
    second->ClientToScreen(&pt);
    second->SendMessage(WM_CONTEXTMENU, (WPARAM)second->GetSafeHwnd(), MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(1u, bar.m_menus.size());
    EXPECT_EQ(second, bar.m_menus[0].page);
    EXPECT_EQ(1, bar.m_menus[0].tool);
    EXPECT_EQ(1, second->GetSelected());
    EXPECT_EQ(-1, bar.GetLastClickedTool(nTab)); // the chosen tool is no longer selected
}

} // namespace
