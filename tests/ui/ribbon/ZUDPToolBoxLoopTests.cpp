// A toolbox docked in a program's frame used with the mouse through the
// application's loop: a click on a tool tells the frame (WM_COMMAND with
// the toolbox's id), which asks which tool it was, and clears the choice on
// the other pages; a right click on a tool selects it and asks the toolbox
// for its context menu.
#include "res/ui/ribbon.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPToolBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_TOOLBOX = 0x7210;

// A toolbox that takes the context menus of its tools (the program would
// show its menu there) and notes each one.
class CMenuTakingToolBox : public CZUDPToolBoxEx {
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

class CToolBoxFrame : public CZUDPFrameWnd {
public:
    CMenuTakingToolBox m_wndToolBox;
    // The tools the frame was told of, as (page, tool).
    std::vector<std::pair<int, int>> m_chosen;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndToolBox.CreateBarEx(0, "Toolbox", this, CRect(0, 0, 240, 400), FALSE, ID_TOOLBOX,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20, 0x0F))
            return -1;
        m_wndToolBox.EnableAnimation(FALSE);
        CStringList labels;
        for (LPCTSTR label : {"Pointer", "Button", "Edit", "List"})
            labels.AddTail(label);
        if (m_wndToolBox.AddToolsPage("Controls", IDB_ZUDP_TASKS_PANE_HICOLOR, 16, labels, ZUDP_TOOLBOX_MODE_GRID) != 0)
            return -1;
        labels.RemoveAll();
        for (LPCTSTR label : {"Line", "Box", "Ellipse"})
            labels.AddTail(label);
        if (m_wndToolBox.AddToolsPage("Shapes", IDB_ZUDP_TASKS_PANE_HICOLOR, 16, labels, ZUDP_TOOLBOX_MODE_ROWS) != 1)
            return -1;
        return 0;
    }
    void OnTool()
    {
        int nPage = -1;
        const int nTool = m_wndToolBox.GetLastClickedTool(nPage);
        m_chosen.emplace_back(nPage, nTool);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolBoxFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TOOLBOX, OnTool)
END_MESSAGE_MAP()

class ToolBoxLoopTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }
    // The screen point in the middle of a tool of a page.
    CPoint ToolCentre(int nPage, int nTool)
    {
        CZUDPToolBoxPage* pPage = m_frame.m_wndToolBox.GetPage(nPage);
        CZUDPToolBoxButton* pButton = pPage != nullptr ? pPage->GetButton(nTool) : nullptr;
        if (pButton == nullptr || pButton->m_rect.IsRectEmpty())
            return CPoint(-1, -1);
        CPoint pt = pButton->m_rect.CenterPoint();
        pPage->ClientToScreen(&pt);
        return pt;
    }
    void ClickTool(int nPage, int nTool)
    {
        const CPoint pt = ToolCentre(nPage, nTool);
        m_app.Check(pt.x >= 0, "page " + std::to_string(nPage) + " shows no tool " + std::to_string(nTool));
        m_input.MoveTo(CPoint(pt.x - 2, pt.y), 0);
        m_input.MoveTo(pt, 0);
        m_input.Press(pt);
        m_input.Release(pt);
    }
    // The right button pressed and let go over a tool (the cursor there);
    // the system makes WM_CONTEXTMENU of the release.
    void RightClickTool(int nPage, int nTool)
    {
        const CPoint pt = ToolCentre(nPage, nTool);
        m_app.Check(pt.x >= 0, "page " + std::to_string(nPage) + " shows no tool " + std::to_string(nTool));
        m_input.MoveTo(pt, 0);
        const HWND hPage = m_frame.m_wndToolBox.GetPage(nPage)->GetSafeHwnd();
        CPoint ptClient = pt;
        ::ScreenToClient(hPage, &ptClient);
        const LPARAM lParam = MAKELPARAM(ptClient.x, ptClient.y);
        ::PostMessageA(hPage, WM_RBUTTONDOWN, MK_RBUTTON, lParam);
        ::PostMessageA(hPage, WM_RBUTTONUP, 0, lParam);
    }
    void ExpectChosen(const std::vector<std::pair<int, int>>& expected, const std::string& what)
    {
        std::string told;
        for (const auto& chosen : m_frame.m_chosen)
            told += " (" + std::to_string(chosen.first) + ", " + std::to_string(chosen.second) + ")";
        m_app.Check(m_frame.m_chosen == expected, what + " (the frame was told of:" + (told.empty() ? " nothing" : told) + ")");
        m_frame.m_chosen.clear();
    }

    CToolBoxFrame m_frame;
    trovtest::CScriptedApp m_app;
    trovtest::MenuGlobalsScope m_menuGlobals;
    trovtest::UserInput m_input{trovtest::UserInput::Delivery::Posted};
};

TEST_F(ToolBoxLoopTest, ToolsChosenAndTheirContextMenusByTheMouse)
{
    ASSERT_TRUE(m_frame.Create(nullptr, "Toolbox", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(50, 50, 650, 550)));
    m_frame.ShowWindow(SW_SHOW);
    m_frame.UpdateWindow();
    CMenuTakingToolBox& box = m_frame.m_wndToolBox;
    std::vector<trovtest::CScriptedApp::Step> steps;
    steps.push_back([&] { ClickTool(1, 2); });
    steps.push_back([&] {
        ExpectChosen({{1, 2}}, "a click on Ellipse");
        m_app.Check(box.GetPage(1)->GetSelected() == 2, "Ellipse is not the chosen shape");
        ClickTool(0, 3);
    });
    steps.push_back([&] {
        ExpectChosen({{0, 3}}, "a click on List");
        m_app.Check(box.GetPage(0)->GetSelected() == 3, "List is not the chosen control");
        m_app.Check(box.GetPage(1)->GetSelected() == -1, "the shapes keep a choice beside List");
        RightClickTool(1, 0);
    });
    steps.push_back([&] {
        m_app.Check(box.m_menus.size() == 1 && box.m_menus[0].page == box.GetPage(1) && box.m_menus[0].tool == 0,
                    "a right click on Line did not ask the toolbox for Line's context menu (asked " +
                        std::to_string(box.m_menus.size()) + " times)");
        m_app.Check(box.GetPage(1)->GetSelected() == 0, "a right click on Line did not select it");
        ExpectChosen({}, "a right click on Line");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace
