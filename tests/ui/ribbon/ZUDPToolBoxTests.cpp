// The toolbox: the height a page needs in grid and row mode, where its
// buttons go when the toolbox scrolls part of it away, hot tracking,
// choosing a tool (WM_COMMAND to the owner, the other pages lose their
// selection), the context menu hook, tooltips only over a grid, and the
// toolbox as a pane (its docking mode, its pages' group heights, removing
// a page).
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/ribbon.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/TasksPaneTestFixture.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPToolBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A toolbox that records the context menus it is asked for.
class CRecordingToolBox : public CZUDPToolBoxEx {
public:
    struct Menu {
        CZUDPToolBoxPage* page;
        int tool;
    };
    std::vector<Menu> m_menus;
    BOOL m_bHandle = TRUE;
    BOOL OnShowToolContextMenu(int, int, CZUDPToolBoxPage* pPage, int nTool) override
    {
        m_menus.push_back({pPage, nTool});
        return m_bHandle;
    }
};

struct ToolBoxFixture : public trovtest::TasksPaneFixture {
    CRecordingToolBox* toolBox = nullptr;

    void SetUp() override
    {
        trovtest::TasksPaneFixture::SetUp();
        toolBox = static_cast<CRecordingToolBox*>(Make(new CRecordingToolBox, CSize(240, 500), WS_CAPTION));
    }
    // A page of n buttons named "Tool 0" ... with the high-colour task
    // images (16 x 16).
    int AddPage(LPCTSTR lpszTitle, int nButtons, int nMode)
    {
        CStringList labels;
        for (int i = 0; i < nButtons; ++i) {
            CString s;
            s.Format("Tool %d", i);
            labels.AddTail(s);
        }
        return toolBox->AddToolsPage(lpszTitle, IDB_ZUDP_TASKS_PANE_HICOLOR, 16, labels, nMode);
    }
    CZUDPToolBoxPage* Page(int n) const { return toolBox->GetPage(n); }
    static LPARAM At(const CRect& rect) { return MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y); }
    static void Click(CZUDPToolBoxPage* pPage, int nButton)
    {
        pPage->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(pPage->GetButton(nButton)->m_rect));
        pPage->SendMessage(WM_LBUTTONUP, 0, At(pPage->GetButton(nButton)->m_rect));
    }
};

// A page alone in a plain window of a given client width.
struct LonePage {
    CWnd host;
    CZUDPToolBoxPage* page = nullptr;
    LonePage(int nWidth, int nHeight, int nMode, int nButtons)
    {
        host.CreateEx(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 600), nullptr, 0);
        page = new CZUDPToolBoxPage;
        page->Create("page", &host, CRect(0, 0, nWidth, nHeight), 1, nMode);
        page->SetImages(IDB_ZUDP_TASKS_PANE_HICOLOR, 16);
        for (int i = 0; i < nButtons; ++i)
            page->AddButton("Tool", i % 4);
    }
    ~LonePage() { host.DestroyWindow(); } // the page deletes itself with its window
};

TEST(ToolBoxPageTest, NeededHeightInGridAndRowMode)
{
    const int nGridCell = 16 + 12;
    const int nRow = std::max(16, g_uiEnvironment.m_textHeight) + 4;
    struct Row {
        const char* what;
        int mode;
        int width;
        int buttons;
        int height;
    } rows[] = {
        {"grid, 0 wide: one row for any buttons", ZUDP_TOOLBOX_MODE_GRID, 0, 5, nGridCell + 8},
        {"grid, narrower than a cell", ZUDP_TOOLBOX_MODE_GRID, nGridCell - 1, 3, nGridCell + 8},
        {"grid, no buttons", ZUDP_TOOLBOX_MODE_GRID, 0, 0, 8},
        {"grid, three columns, seven buttons", ZUDP_TOOLBOX_MODE_GRID, 3 * nGridCell + 5, 7, 3 * nGridCell + 8},
        {"grid, three columns, six buttons", ZUDP_TOOLBOX_MODE_GRID, 3 * nGridCell, 6, 2 * nGridCell + 8},
        {"rows, any width", ZUDP_TOOLBOX_MODE_ROWS, 150, 5, 5 * nRow + 8},
        {"rows, 0 wide", ZUDP_TOOLBOX_MODE_ROWS, 0, 2, 2 * nRow + 8},
    };
    for (const Row& row : rows) {
        LonePage lone(row.width, 300, row.mode, row.buttons);
        EXPECT_EQ(row.height, lone.page->GetNeededHeight()) << row.what;
    }
}

TEST(ToolBoxPageTest, GridPlacesButtonsInCellsAndWrapsAtTheRightEdge)
{
    const int nCell = 16 + 12;
    LonePage lone(2 * nCell + 3, 300, ZUDP_TOOLBOX_MODE_GRID, 3);
    EXPECT_EQ(CRect(0, 4, nCell, 4 + nCell), lone.page->GetButton(0)->m_rect);
    EXPECT_EQ(CRect(nCell, 4, 2 * nCell, 4 + nCell), lone.page->GetButton(1)->m_rect);
    EXPECT_EQ(CRect(0, 4 + nCell, nCell, 4 + 2 * nCell), lone.page->GetButton(2)->m_rect);
}

TEST(ToolBoxPageTest, ButtonsBelowTheBottomAreHiddenAndTheirRowsCounted)
{
    const int nCell = 16 + 12;
    // One column, room for two cells: the third and fourth button hide.
    LonePage lone(nCell, 2 * nCell + 4, ZUDP_TOOLBOX_MODE_GRID, 4);
    EXPECT_FALSE(lone.page->GetButton(1)->m_rect.IsRectEmpty());
    EXPECT_TRUE(lone.page->GetButton(2)->m_rect.IsRectEmpty());
    EXPECT_TRUE(lone.page->GetButton(3)->m_rect.IsRectEmpty());
    EXPECT_EQ(2, lone.page->GetHiddenRows());
}

// A row cut by the bottom edge hides its buttons and counts as hidden, so
// that a host bar offers to scroll it into view; a full last row adds no
// empty row after it.
TEST(ToolBoxPageTest, ARowCutByTheBottomCountsAsHidden)
{
    const int nCell = 16 + 12;
    struct Row {
        const char* what;
        int height;
        int hiddenRows;
        bool lastShown;
    } rows[] = {
        {"the third row starts at the bottom", 2 * nCell + 4, 1, false},
        {"the third row starts 2 pixels above the bottom and is cut", 2 * nCell + 6, 1, false},
        {"the third row fits", 3 * nCell + 4, 0, true},
    };
    for (const Row& row : rows) {
        // Two columns, five buttons: rows of 2, 2 and 1.
        LonePage lone(2 * nCell, row.height, ZUDP_TOOLBOX_MODE_GRID, 5);
        EXPECT_EQ(row.hiddenRows, lone.page->GetHiddenRows()) << row.what;
        EXPECT_FALSE(lone.page->GetButton(3)->m_rect.IsRectEmpty()) << row.what;
        EXPECT_EQ(row.lastShown, !lone.page->GetButton(4)->m_rect.IsRectEmpty()) << row.what;
    }
    // Four buttons fill two rows exactly: nothing is hidden below them.
    LonePage full(2 * nCell, 2 * nCell + 6, ZUDP_TOOLBOX_MODE_GRID, 4);
    EXPECT_EQ(0, full.page->GetHiddenRows());
}

// The toolbox tells a page how much of it lies above its tasks area: a row
// partly above stays (its visible part shows), a row wholly above hides.
TEST(ToolBoxPageTest, ScrollOffsetKeepsAPartlyHiddenRow)
{
    const int nCell = 16 + 12;
    LonePage lone(nCell, 400, ZUDP_TOOLBOX_MODE_GRID, 3);
    lone.page->SetScrollOffset(nCell + 10);
    // Row 0 spans 4 - 38 .. -10: wholly above; row 1 ends 18 below the top.
    EXPECT_TRUE(lone.page->GetButton(0)->m_rect.IsRectEmpty());
    EXPECT_EQ(CRect(0, 4 - 10, nCell, 4 - 10 + nCell), lone.page->GetButton(1)->m_rect);
    lone.page->SetScrollOffset(0);
    EXPECT_EQ(CRect(0, 4, nCell, 4 + nCell), lone.page->GetButton(0)->m_rect);
}

TEST(ToolBoxPageTest, TooltipTextOnlyInGridMode)
{
    for (int nMode : {ZUDP_TOOLBOX_MODE_GRID, ZUDP_TOOLBOX_MODE_ROWS}) {
        LonePage lone(200, 300, nMode, 2);
        lone.page->GetButton(1)->m_strText = "Second";
        ASSERT_NE(nullptr, lone.page->GetToolTip());
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = lone.page->GetToolTip()->GetSafeHwnd();
        info.hdr.idFrom = lone.page->GetButton(1)->m_uiToolId;
        info.hdr.code = TTN_NEEDTEXTA;
        lone.page->SendMessage(WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info);
        if (nMode == ZUDP_TOOLBOX_MODE_GRID) {
            ASSERT_NE(nullptr, info.lpszText);
            EXPECT_STREQ("Second", info.lpszText);
        } else {
            EXPECT_EQ(nullptr, info.lpszText);
        }
    }
}

TEST(ToolBoxPageTest, HotButtonFollowsTheMouseWithTheCapture)
{
    LonePage lone(200, 300, ZUDP_TOOLBOX_MODE_ROWS, 3);
    CZUDPToolBoxPage* page = lone.page;
    page->SendMessage(WM_MOUSEMOVE, 0, ToolBoxFixture::At(page->GetButton(1)->m_rect));
    EXPECT_EQ(1, page->GetHot());
    EXPECT_TRUE(page->GetButton(1)->m_bIsHighlighted);
    EXPECT_EQ(page->GetSafeHwnd(), ::GetCapture());
    page->SendMessage(WM_MOUSEMOVE, 0, ToolBoxFixture::At(page->GetButton(2)->m_rect));
    EXPECT_FALSE(page->GetButton(1)->m_bIsHighlighted);
    EXPECT_TRUE(page->GetButton(2)->m_bIsHighlighted);
    page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 290));
    EXPECT_EQ(-1, page->GetHot());
    EXPECT_FALSE(page->GetButton(2)->m_bIsHighlighted);
    EXPECT_NE(page->GetSafeHwnd(), ::GetCapture());
}

TEST_F(ToolBoxFixture, ChoosingAToolPostsTheToolboxIdAndClearsTheOtherPages)
{
    ASSERT_EQ(0, AddPage("Grid", 4, ZUDP_TOOLBOX_MODE_GRID));
    ASSERT_EQ(1, AddPage("Rows", 3, ZUDP_TOOLBOX_MODE_ROWS));
    ASSERT_EQ(2, toolBox->GetPageCount());
    Click(Page(1), 2);
    EXPECT_EQ(2, Page(1)->GetSelected());
    Pump();
    site.commands.clear();
    Click(Page(0), 3);
    Pump();
    EXPECT_EQ(3, Page(0)->GetSelected());
    EXPECT_TRUE(Page(0)->GetButton(3)->m_bIsChecked);
    EXPECT_EQ(-1, Page(1)->GetSelected());
    EXPECT_FALSE(Page(1)->GetButton(2)->m_bIsChecked);
    ASSERT_EQ(1u, site.commands.size());
    EXPECT_EQ(UINT(toolBox->GetDlgCtrlID()), LOWORD(site.commands[0].wParam));
    EXPECT_EQ(0, HIWORD(site.commands[0].wParam));
    EXPECT_EQ((LPARAM)toolBox->GetSafeHwnd(), site.commands[0].lParam);
    int nPage = -1;
    EXPECT_EQ(3, toolBox->GetLastClickedTool(nPage));
    EXPECT_EQ(0, nPage);
}

TEST_F(ToolBoxFixture, AClickBesideTheButtonsSelectsNothingAndSendsNothing)
{
    ASSERT_EQ(0, AddPage("Rows", 2, ZUDP_TOOLBOX_MODE_ROWS));
    CRect rectClient;
    Page(0)->GetClientRect(&rectClient);
    Page(0)->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, rectClient.bottom - 2));
    Pump();
    EXPECT_EQ(-1, Page(0)->GetSelected());
    EXPECT_TRUE(site.commands.empty());
    int nPage = 0;
    EXPECT_EQ(-1, toolBox->GetLastClickedTool(nPage));
    EXPECT_EQ(-1, nPage);
}

TEST_F(ToolBoxFixture, ContextMenuSelectsTheToolAndAsksTheToolbox)
{
    ASSERT_EQ(0, AddPage("Rows", 3, ZUDP_TOOLBOX_MODE_ROWS));
    CZUDPToolBoxPage* page = Page(0);
    CPoint pt = page->GetButton(1)->m_rect.CenterPoint();
    page->ClientToScreen(&pt);
    page->SendMessage(WM_CONTEXTMENU, (WPARAM)page->GetSafeHwnd(), MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(1u, toolBox->m_menus.size());
    EXPECT_EQ(page, toolBox->m_menus[0].page);
    EXPECT_EQ(1, toolBox->m_menus[0].tool);
    EXPECT_EQ(1, page->GetSelected());
    // Over the toolbox itself: no page, no tool.
    CRect rectBox;
    toolBox->GetWindowRect(&rectBox);
    toolBox->SendMessage(WM_CONTEXTMENU, (WPARAM)toolBox->GetSafeHwnd(),
                         MAKELPARAM(rectBox.right - 3, rectBox.bottom - 3));
    ASSERT_EQ(2u, toolBox->m_menus.size());
    EXPECT_EQ(nullptr, toolBox->m_menus[1].page);
    EXPECT_EQ(-1, toolBox->m_menus[1].tool);
}

TEST_F(ToolBoxFixture, EachPageGroupIsAsHighAsItsPageNeeds)
{
    ASSERT_EQ(0, AddPage("Grid", 9, ZUDP_TOOLBOX_MODE_GRID));
    ASSERT_EQ(1, AddPage("Rows", 2, ZUDP_TOOLBOX_MODE_ROWS));
    for (int i = 0; i < 2; ++i) {
        CZUDPTasksPaneTask* pTask = toolBox->GetTask(i, 0);
        ASSERT_NE(nullptr, pTask);
        EXPECT_EQ(Page(i)->GetNeededHeight(), pTask->m_nWindowHeight) << i;
        CRect rectPage;
        Page(i)->GetClientRect(&rectPage);
        EXPECT_GT(rectPage.Width(), 0) << i;
    }
    // A narrower toolbox wraps the grid into more rows: the group grows.
    const int nBefore = toolBox->GetTask(0, 0)->m_nWindowHeight;
    toolBox->SetWindowPos(nullptr, 0, 0, 80, 500, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_GT(toolBox->GetTask(0, 0)->m_nWindowHeight, nBefore);
    EXPECT_EQ(Page(0)->GetNeededHeight(), toolBox->GetTask(0, 0)->m_nWindowHeight);
}

// Scrolled with its scroll bar, the toolbox tells the page how much of it
// lies above the tasks area: the row cut by the top stays visible.
TEST_F(ToolBoxFixture, ScrollingTellsThePageItsHiddenPart)
{
    toolBox->SetWindowPos(nullptr, 0, 0, 240, 160, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    ASSERT_EQ(0, AddPage("Grid", 40, ZUDP_TOOLBOX_MODE_GRID));
    ASSERT_FALSE(toolBox->HasScrollButtons());
    ASSERT_GT(toolBox->GetScrollMaximum(), 0);
    EXPECT_EQ(0, Page(0)->GetScrollOffset());
    // Down until a row of the page is cut by the top of the tasks area.
    const int nCell = 16 + 12;
    auto cut = [&] {
        const int nOffset = Page(0)->GetScrollOffset();
        return nOffset > 4 && (nOffset - 4) % nCell != 0;
    };
    for (int i = 0; i < 20 && !cut(); ++i)
        toolBox->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ASSERT_TRUE(cut());
    const int nOffset = Page(0)->GetScrollOffset();
    CRect rectClient;
    Page(0)->GetClientRect(&rectClient);
    const int nColumns = rectClient.Width() / nCell;
    ASSERT_GT(nColumns, 0);
    // Each row lies where the offset puts it; the row cut by the top shows
    // (a host bar's page would hide it), rows wholly above do not.
    int nCutRows = 0;
    for (int nRow = 0; nRow * nColumns < Page(0)->GetButtonCount(); ++nRow) {
        const int nTop = 4 - nOffset + nRow * nCell;
        const CRect rect = Page(0)->GetButton(nRow * nColumns)->m_rect;
        if (nTop + nCell <= 0) {
            EXPECT_TRUE(rect.IsRectEmpty()) << nRow;
        } else if (nTop < 0) {
            ++nCutRows;
            EXPECT_EQ(CRect(0, nTop, nCell, nTop + nCell), rect) << nRow;
        }
    }
    EXPECT_EQ(1, nCutRows);
    // Back at the top the page is whole again.
    toolBox->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(0, Page(0)->GetScrollOffset());
    EXPECT_EQ(CRect(0, 4, nCell, 4 + nCell), Page(0)->GetButton(0)->m_rect);
}

TEST_F(ToolBoxFixture, DockingModeIsThePanesNotTheTaskPanesFixedOne)
{
    CZUDPTasksPane pane;
    ScopedValue<DWORD> dockMode(g_globalDockMode);
    for (DWORD dwMode : {DWORD(ZUDP_DOCK_OUTLINE), DWORD(ZUDP_DOCK_IMMEDIATE)}) {
        toolBox->SetDockingMode(dwMode);
        pane.SetDockingMode(dwMode == ZUDP_DOCK_OUTLINE ? ZUDP_DOCK_OUTLINE : 0);
        EXPECT_EQ(dwMode, toolBox->GetDockingMode());
        EXPECT_EQ(DWORD(ZUDP_DOCK_IMMEDIATE), pane.GetDockingMode());
    }
    toolBox->SetDockingMode(0);
    g_globalDockMode = ZUDP_DOCK_OUTLINE;
    EXPECT_EQ(DWORD(ZUDP_DOCK_OUTLINE), toolBox->GetDockingMode());
}

TEST_F(ToolBoxFixture, RemovingAPageForgetsItsChosenTool)
{
    ASSERT_EQ(0, AddPage("First", 2, ZUDP_TOOLBOX_MODE_ROWS));
    ASSERT_EQ(1, AddPage("Second", 2, ZUDP_TOOLBOX_MODE_ROWS));
    Click(Page(1), 1);
    const HWND hSecond = Page(1)->GetSafeHwnd();
    ASSERT_TRUE(toolBox->RemoveToolsPage(1));
    EXPECT_FALSE(::IsWindow(hSecond));
    EXPECT_EQ(1, toolBox->GetPageCount());
    int nPage = 0;
    EXPECT_EQ(-1, toolBox->GetLastClickedTool(nPage));
    // The page left keeps working.
    Click(Page(0), 0);
    EXPECT_EQ(0, toolBox->GetLastClickedTool(nPage));
    EXPECT_EQ(0, nPage);
    EXPECT_FALSE(toolBox->RemoveToolsPage(5));
}

} // namespace
