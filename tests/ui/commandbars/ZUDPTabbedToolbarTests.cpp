// The tabbed toolbar: its creation (gripper and sides, the tab window at
// the bottom that owns no toolbar), its tabs (label, image, gripper, owner,
// hidden and active tabs), its size round the widest toolbar in a docked
// row, and what its destruction leaves.
#include "framework/ScopedValue.h"
#include "tests/ui/commandbars/PaneTestSupport.h"
#include "ui/commandbars/ZUDPTabbedToolbar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "framework/win/Ole.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/MessagePumpWin.h"
#include "ui/docking/ZUDPTabWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

using namespace panetest;

namespace {

using CSizedToolBar = CSizedBar<CZUDPToolBar>;

// A library frame with a tabbed toolbar docked at the top and toolbars
// made in the frame, ready to be added as tabs.
class TabbedToolbarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dock.IsCreated()); }

    bool CreateAndDock(DWORD dwControlBarStyle = ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK)
    {
        if (!m_bar.CreateTabbedBar(&m_dock.Frame(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 200, dwControlBarStyle))
            return false;
        m_bar.SetDockableSides(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        m_dock.Frame().DockBarAtSite(&m_bar, AFX_IDW_DOCKBAR_TOP, nullptr);
        return m_bar.GetParentDockBar() == &m_dock.Top();
    }
    // A toolbar of a full width, titled, made in the frame with a gripper.
    CSizedToolBar& NewToolbar(int width, const char* title = "Toolbar")
    {
        m_toolbars.push_back(std::make_unique<CSizedToolBar>());
        CSizedToolBar& toolbar = *m_toolbars.back();
        toolbar.m_sizeFull = CSize(width, 24);
        EXPECT_TRUE(CreatePane(toolbar, &m_dock.Frame(), UINT(300 + m_toolbars.size()), title));
        return toolbar;
    }
    int BarWidth() const { return WindowRect(m_bar).Width(); }

    DockingStateGuard m_guard;
    DockingFrame m_dock;
    // Declared after the frame: destroyed first, as an application's bars
    // outlive no frame.
    std::vector<std::unique_ptr<CSizedToolBar>> m_toolbars;
    CZUDPTabbedToolbar m_bar;
};

TEST_F(TabbedToolbarTest, CreationGivesAGripperOnlyToAFloatingBarAndNeverTheLeftOrRightSide)
{
    struct Case {
        const char* name;
        DWORD dwStyle;
        DWORD dwControlBarStyle;
        bool gripper;
    } cases[] = {
        {"may float", WS_CHILD | CBRS_TOP, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK, true},
        {"may not float", WS_CHILD | CBRS_TOP, ZUDP_CBRS_DOCK, false},
        {"asked for the left side and its borders", WS_CHILD | CBRS_LEFT | CBRS_BORDER_RIGHT | CBRS_ALIGN_RIGHT,
         ZUDP_CBRS_FLOAT, true},
        {"a gripper asked for, no floating", WS_CHILD | CBRS_TOP | CBRS_GRIPPER, ZUDP_CBRS_DOCK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPTabbedToolbar bar;
        ASSERT_TRUE(bar.CreateTabbedBar(&m_dock.Frame(), c.dwStyle, 200, c.dwControlBarStyle));
        const DWORD style = bar.GetBarStyle();
        EXPECT_EQ(c.gripper, (style & CBRS_GRIPPER) != 0);
        EXPECT_EQ(0u, style & (CBRS_BORDER_LEFT | CBRS_BORDER_RIGHT | CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));
        EXPECT_EQ(CRect(0, 0, 0, 0), bar.GetBorders());

        char className[64] = {};
        ::GetClassNameA(bar.GetSafeHwnd(), className, sizeof(className));
        EXPECT_EQ(0, strncmp(className, "ZUDPTabbedToolBar", 17)) << className;

        // The tab window: id 101, strip at the bottom, owning no toolbar,
        // no wrapping, no reordering, the strip kept for a single tab.
        CZUDPTabWnd* pTabs = bar.GetTabWnd();
        ASSERT_NE(nullptr, pTabs);
        EXPECT_EQ(CZUDPTabbedToolbar::kTabWindowId, UINT(pTabs->GetDlgCtrlID()));
        EXPECT_EQ(&bar, pTabs->GetParent());
        EXPECT_EQ(TabLocationBottom, pTabs->GetTabLocation());
        EXPECT_FALSE(pTabs->m_bAutoDestroyWindow);
        EXPECT_FALSE(pTabs->m_bWrapPlainWindows);
        EXPECT_FALSE(pTabs->m_bEnableTabMove);
        EXPECT_NE(nullptr, g_toolbarList.Find(&bar));
        bar.DestroyWindow();
    }
}

TEST_F(TabbedToolbarTest, AddTabBeforeCreationChangesNothing)
{
    CSizedToolBar& toolbar = NewToolbar(120);
    CZUDPTabbedToolbar bar;
    EXPECT_EQ(nullptr, bar.GetTabWnd());
    EXPECT_FALSE(bar.AddTab(&toolbar));
    EXPECT_EQ(&m_dock.Frame(), toolbar.GetParent());
}

TEST_F(TabbedToolbarTest, AToolbarBecomesATabLabelledWithItsTitle)
{
    ASSERT_TRUE(CreateAndDock());
    CSizedToolBar& toolbar = NewToolbar(120, "Standard");
    ASSERT_NE(0u, toolbar.GetBarStyle() & CBRS_GRIPPER);
    ASSERT_TRUE(m_bar.AddTab(&toolbar));

    CZUDPTabWnd& tabs = *m_bar.GetTabWnd();
    ASSERT_EQ(1, tabs.GetTabCount());
    CString label;
    tabs.GetTabLabelText(0, label);
    EXPECT_STREQ("Standard", label);
    EXPECT_EQ(-1, tabs.GetTabImageIndex(0));
    EXPECT_FALSE(tabs.TabHasImage(0));
    EXPECT_EQ(0u, toolbar.GetBarStyle() & CBRS_GRIPPER);
    EXPECT_EQ(&tabs, toolbar.GetParent());
    EXPECT_EQ(&m_dock.Frame(), toolbar.GetOwner());
    EXPECT_TRUE(toolbar.IsTabbed());

    // One toolbar keeps the strip.
    CRect strip;
    tabs.GetTabStripRect(strip);
    EXPECT_FALSE(strip.IsRectEmpty());
    CRect client;
    tabs.GetClientRect(&client);
    EXPECT_EQ(client.bottom, strip.bottom) << "the strip lies at the bottom";
}

TEST_F(TabbedToolbarTest, HiddenAndActivatedTabs)
{
    ASSERT_TRUE(CreateAndDock());
    CZUDPTabWnd& tabs = *m_bar.GetTabWnd();
    struct Step {
        BOOL show;
        BOOL activate;
        bool visible;
        int active;  // afterwards
    } steps[] = {
        {TRUE, TRUE, true, 0},
        {FALSE, FALSE, false, 0},  // hidden, and not active
        {TRUE, FALSE, true, 0},    // shown, the active tab stays
        {TRUE, TRUE, true, 3},     // shown and active
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "tab " << i);
        ASSERT_TRUE(m_bar.AddTab(&NewToolbar(100), steps[i].show, steps[i].activate));
        EXPECT_EQ(steps[i].visible, tabs.IsTabVisible(int(i)) != FALSE);
        EXPECT_EQ(steps[i].active, tabs.GetActiveTabIndex());
        EXPECT_EQ(steps[i].visible, m_toolbars[i]->IsBarVisible() != FALSE);
    }
}

TEST_F(TabbedToolbarTest, TheBarIsSizedRoundItsWidestToolbarAndGrowsInItsRow)
{
    ASSERT_TRUE(CreateAndDock());
    CZUDPTabWnd& tabs = *m_bar.GetTabWnd();
    struct Step {
        int width;  // the toolbar added
        int widest; // the bar follows the widest so far
    } steps[] = {{120, 120}, {200, 200}, {100, 200}};
    int barWidth = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "a toolbar " << step.width << " wide");
        ASSERT_TRUE(m_bar.AddTab(&NewToolbar(step.width)));
        const int b = tabs.GetTabBorderSize();
        const CSize expected(step.widest + 2 * b, 24 + 2 * b + tabs.GetTabHeight() + 2);
        EXPECT_EQ(expected, WindowRect(tabs).Size());
        // Docked: the gripper (7) and the top and bottom border lines the
        // style has round the tab window.
        CRect taken(0, 0, 0, 0);
        m_bar.DeflateRectByBorders(taken, TRUE);
        EXPECT_GE(taken.left, 7);
        const CSize stretch = m_bar.CalcStretchSize(TRUE, FALSE);
        EXPECT_EQ(CSize(expected.cx + taken.left - taken.right, expected.cy + taken.top - taken.bottom), stretch);
        EXPECT_EQ(stretch.cx, BarWidth()) << "the row gives the bar its full width";
        EXPECT_EQ(stretch.cy, WindowRect(m_bar).Height());
        EXPECT_GE(WindowRect(m_dock.Top()).Height(), stretch.cy) << "the dock bar holds the bar";
        // The tab window sits inside the gripper.
        CRect inBar = WindowRect(tabs);
        m_bar.ScreenToClient(&inBar);
        EXPECT_EQ(taken.left, inBar.left);
        if (barWidth != 0 && step.width < step.widest) {
            EXPECT_EQ(barWidth, BarWidth()) << "a narrower toolbar does not shrink the bar";
        }
        barWidth = BarWidth();
    }
}

TEST_F(TabbedToolbarTest, DestroyingTheBarDeletesTheTabWindowAndLeavesTheToolbars)
{
    ASSERT_TRUE(CreateAndDock());
    CSizedToolBar& first = NewToolbar(120, "First");
    CSizedToolBar& second = NewToolbar(140, "Second");
    ASSERT_TRUE(m_bar.AddTab(&first));
    ASSERT_TRUE(m_bar.AddTab(&second));
    const HWND hTabs = m_bar.GetTabWnd()->GetSafeHwnd();

    // Removing a tab keeps its toolbar's window.
    ASSERT_TRUE(m_bar.GetTabWnd()->RemoveTabAt(1));
    EXPECT_TRUE(::IsWindow(second.GetSafeHwnd()));

    m_bar.DestroyWindow();
    EXPECT_EQ(nullptr, m_bar.GetTabWnd());
    EXPECT_FALSE(::IsWindow(hTabs));
    EXPECT_FALSE(m_bar.AddTab(&second)) << "no tab window after destruction";
    // The toolbars are still the caller's objects (destroyed by the
    // fixture); their windows went with the tab window, whose children they
    // were (the removed one too), and the bars left the toolbar list.
    for (CSizedToolBar* toolbar : {&first, &second})
        EXPECT_EQ(nullptr, toolbar->GetSafeHwnd());
    EXPECT_EQ(nullptr, g_toolbarList.Find(&m_bar));
}

// A toolbar button dragged in customization over the strip shows the
// toolbar of the tab under the pointer and answers move, or copy with Ctrl;
// the strip itself takes no drop, and a plain tab window or another drag
// is answered with no effect.
TEST_F(TabbedToolbarTest, AButtonDraggedOverTheStripShowsTheTabUnderIt)
{
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(CreateAndDock());
    ASSERT_TRUE(m_bar.AddTab(&NewToolbar(120, "First")));
    ASSERT_TRUE(m_bar.AddTab(&NewToolbar(120, "Second"), TRUE, FALSE));
    CZUDPTabWnd& tabs = *m_bar.GetTabWnd();
    ASSERT_TRUE(tabs.GetDropTarget().IsRegistered());
    ASSERT_EQ(0, tabs.GetActiveTabIndex());

    COleDataSource buttonData, textData;
    CZUDPToolbarButton button(0, -1, "Open");
    button.commandId = 5;
    ASSERT_TRUE(button.ExportDragData(buttonData));
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(text), "abc", 4);
    ::GlobalUnlock(text);
    textData.CacheGlobalData(CF_TEXT, text);

    // A plain tab window beside the bar, with the same two tabs.
    CZUDPTabWnd plain;
    ASSERT_TRUE(plain.CreateWithStyle(CZUDPTabWnd::TabStyle3D, CRect(0, 0, 300, 80), &m_dock.Frame(), 1,
                                      TabLocationBottom));
    CWnd pages[2];
    for (CWnd& page : pages) {
        ASSERT_TRUE(page.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &plain, 0));
        plain.AppendTab(&page, "Page");
    }
    plain.ActivateTab(0);

    ScopedValue<BOOL> customizing(g_customizeMode);
    struct Case {
        const char* name;
        bool plainWindow;
        bool customize;
        bool buttonDrag;
        DWORD keys;
        DWORD effect;
        int activeAfter;  // over the second tab
    } cases[] = {
        {"a button", false, true, true, MK_LBUTTON, DROPEFFECT_MOVE, 1},
        {"a button with Ctrl", false, true, true, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY, 1},
        // Other drags show the tab they pass over and never drop.
        {"a button outside customization", false, false, true, MK_LBUTTON, DROPEFFECT_NONE, 1},
        {"text", false, true, false, MK_LBUTTON, DROPEFFECT_NONE, 1},
        // Buttons are for the toolbars of a tabbed toolbar only.
        {"a button over a plain tab window", true, true, true, MK_LBUTTON, DROPEFFECT_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPTabWnd& target = c.plainWindow ? plain : tabs;
        target.ActivateTab(0);
        g_customizeMode = c.customize ? TRUE : FALSE;
        IDropTarget* pTarget = target.GetDropTarget().GetDropTarget();
        ASSERT_NE(nullptr, pTarget);
        IDataObject* pData = (c.buttonDrag ? buttonData : textData).GetDataObject();

        CRect rectFirst, rectSecond;
        target.GetTabRectAt(0, rectFirst);
        target.GetTabRectAt(1, rectSecond);
        CPoint ptFirst = rectFirst.CenterPoint(), ptSecond = rectSecond.CenterPoint();
        target.ClientToScreen(&ptFirst);
        target.ClientToScreen(&ptSecond);

        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        pTarget->DragEnter(pData, c.keys, POINTL{ptFirst.x, ptFirst.y}, &effect);
        EXPECT_EQ(c.effect, effect) << "entering over the active tab";
        EXPECT_EQ(0, target.GetActiveTabIndex());
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        pTarget->DragOver(c.keys, POINTL{ptSecond.x, ptSecond.y}, &effect);
        EXPECT_EQ(c.effect, effect);
        EXPECT_EQ(c.activeAfter, target.GetActiveTabIndex());

        // Released over the strip: nothing is dropped there.
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        pTarget->Drop(pData, 0, POINTL{ptSecond.x, ptSecond.y}, &effect);
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    }
    plain.DestroyWindow();
}

// Floating, the bar's frame fits the tab window round the widest toolbar
// and keeps its rectangle while the user drags its edges.
TEST_F(TabbedToolbarTest, AFloatingBarFitsItsFrameAndKeepsItWhileItsEdgesAreDragged)
{
    ASSERT_TRUE(CreateAndDock());
    ASSERT_TRUE(m_bar.AddTab(&NewToolbar(120)));
    ASSERT_TRUE(m_bar.FloatBar(CRect(300, 200, 400, 260), ZUDP_DM_MENU, TRUE));
    CZUDPMiniFrameWnd* pMiniFrame = m_bar.GetParentMiniFrame();
    ASSERT_NE(nullptr, pMiniFrame);
    CZUDPTabWnd& tabs = *m_bar.GetTabWnd();

    // A wider toolbar added while floating widens the frame by as much.
    ASSERT_TRUE(m_bar.AddTab(&NewToolbar(220)));
    const int b = tabs.GetTabBorderSize();
    const CSize expected(220 + 2 * b, 24 + 2 * b + tabs.GetTabHeight() + 2);
    EXPECT_EQ(expected, WindowRect(tabs).Size());
    CRect client;
    pMiniFrame->GetClientRect(&client);
    EXPECT_EQ(expected, client.Size()) << "no gripper or border lines round a floating bar";
    EXPECT_EQ(expected, WindowRect(m_bar).Size());

    const CRect before = WindowRect(*pMiniFrame);
    for (UINT side : {UINT(WMSZ_RIGHT), UINT(WMSZ_BOTTOM), UINT(WMSZ_TOPLEFT)}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        CRect sizing = before;
        sizing.InflateRect(0, 0, 40, 30);
        if (side == WMSZ_TOPLEFT)
            sizing.OffsetRect(-20, -10);
        pMiniFrame->SendMessage(WM_SIZING, side, reinterpret_cast<LPARAM>(static_cast<RECT*>(&sizing)));
        EXPECT_EQ(before, sizing);
    }
}

// Customizing, the user drags a button off a toolbar, rests on a tab of the
// tabbed toolbar and lets go on the toolbar that tab brings up: the press
// reaches the toolbar through the loop, and each step's target is the one
// the system's drag loop finds under the pointer.
TEST_F(TabbedToolbarTest, AButtonDraggedOntoATabGoesToTheToolbarItBringsUp)
{
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(CreateAndDock());
    CSizedToolBar& first = NewToolbar(160, "First");
    CSizedToolBar& second = NewToolbar(160, "Second");
    CSizedToolBar& source = NewToolbar(160, "Source");
    const UINT ids[] = {901, 902, 903};
    CSizedToolBar* bars[] = {&first, &second, &source};
    for (int i = 0; i < 3; ++i) {
        CZUDPToolbarButton* pButton = new CZUDPToolbarButton(ids[i], -1, "Button");
        pButton->locked = FALSE;
        bars[i]->InsertButton(pButton);
    }
    ASSERT_TRUE(m_bar.AddTab(&first));
    ASSERT_TRUE(m_bar.AddTab(&second, TRUE, FALSE));
    m_dock.Frame().DockBarAtSite(&source, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
    m_dock.Frame().RecalcLayout();
    for (CSizedToolBar* pBar : bars)
        pBar->PositionButtons();
    m_dock.Frame().SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CZUDPTabWnd& tabs = *m_bar.GetTabWnd();
    ASSERT_EQ(0, tabs.GetActiveTabIndex());
    ASSERT_TRUE(source.IsWindowVisible());

    CRect rectTab;
    tabs.GetTabRectAt(1, rectTab);
    CPoint overTab = rectTab.CenterPoint();
    tabs.ClientToScreen(&overTab);
    // The shown toolbar's place, where the second one comes up.
    const CRect rectFirst = WindowRect(first);
    const CPoint overToolbar(rectFirst.left + 20, rectFirst.CenterPoint().y);
    const CPoint pressAt = source.GetButtonAt(0)->rect.CenterPoint();

    ScopedValue<BOOL> customizing(g_customizeMode);
    CZUDPToolBar::SetCustomizeMode(TRUE);
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [](int key) -> SHORT { return key == VK_LBUTTON ? SHORT(0x8000) : SHORT(0); });
    ScopedSeam<BOOL(HWND, const RECT*)> wait(g_frameworkSeams.dragStartLoop, [](HWND, const RECT*) { return TRUE; });
    bool dragged = false;
    ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> loop(
        g_frameworkSeams.dragLoop, [&](IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect) {
            dragged = true;
            return trovtest::RunDragSteps(pData, pSource, ok, pEffect,
                                          {{nullptr, overTab, MK_LBUTTON},
                                           {nullptr, overTab, MK_LBUTTON},
                                           {nullptr, overToolbar, MK_LBUTTON},
                                           {nullptr, overToolbar, 0}},
                                          nullptr, &trovtest::DropTargetUnder);
        });
    ASSERT_TRUE(source.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pressAt.x, pressAt.y)));
    ASSERT_TRUE(trovtest::PumpUntil([&] { return dragged; }));
    CZUDPToolBar::SetCustomizeMode(FALSE);

    EXPECT_EQ(1, tabs.GetActiveTabIndex()) << "resting on the second tab brings up its toolbar";
    std::vector<UINT> onSecond;
    for (int i = 0; i < second.GetCount(); ++i)
        onSecond.push_back(second.GetCommandAt(i));
    EXPECT_NE(onSecond.end(), std::find(onSecond.begin(), onSecond.end(), 903u)) << "dropped on the second toolbar";
    for (int i = 0; i < first.GetCount(); ++i)
        EXPECT_NE(903u, first.GetCommandAt(i)) << "the first toolbar is gone from under the pointer";
}

} // namespace
