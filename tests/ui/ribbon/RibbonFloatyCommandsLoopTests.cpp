// A floaty a library frame's program shows, for its view or for the frame,
// through the application's loop with its idle passes while the floaty is
// open: its elements send their commands to the ribbon's frame, whichever
// window it was shown for, so they follow the frame's handlers: the
// frame's command reads enabled and a click on it runs the frame's handler
// once; a command only the view takes, and one nobody takes, read
// disabled after idle passes (a click would run nothing), and a click on
// one runs nothing and leaves the floaty open.
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonFloaty.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT ID_FRAME_RUNS = 0x8E11;   // the frame's command handler runs it
constexpr UINT ID_VIEW_RUNS = 0x8E12;    // only the view's command handler runs it
constexpr UINT ID_NOBODY = 0x8E13;       // nobody's

// The program's view (not the frame's active view: the frame's routing
// does not reach it).
class CFloatyView : public CView {
public:
    std::vector<UINT> m_commands;
    void OnDraw(CDC*) override {}

protected:
    void OnViewRuns() { m_commands.push_back(ID_VIEW_RUNS); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFloatyView, CView)
    ON_COMMAND(ID_VIEW_RUNS, &CFloatyView::OnViewRuns)
END_MESSAGE_MAP()

// A frame with a ribbon whose panel holds the three commands, and a view.
class CFloatyFrame : public CZUDPFrameWnd {
public:
    CZUDPRibbonBar m_wndRibbon;
    CFloatyView m_wndView;
    CZUDPRibbonElementArray m_elements;
    std::vector<UINT> m_commands;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        CZUDPRibbonPanel* pPanel = pHome->AddPanel("Edit");
        for (const auto& button : {std::make_pair(ID_FRAME_RUNS, "Frame's"), std::make_pair(ID_VIEW_RUNS, "View's"),
                                   std::make_pair(ID_NOBODY, "Nobody's")}) {
            auto* pButton = new CZUDPRibbonButton(button.first, button.second);
            pPanel->Add(pButton);
            m_elements.Add(pButton);
        }
        m_wndRibbon.AddCategory(pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        if (!m_wndView.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(10, 200, 400, 400), this, 0x102))
            return -1;
        m_wndRibbon.RecalcLayout();
        return 0;
    }
    void OnFrameRuns() { m_commands.push_back(ID_FRAME_RUNS); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFloatyFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FRAME_RUNS, &CFloatyFrame::OnFrameRuns)
END_MESSAGE_MAP()

std::string Hex(UINT nID)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", nID);
    return text;
}

} // namespace

TEST(RibbonFloatyCommandsLoopTest, AFloatysElementsFollowTheFramesHandlersWhicheverWindowItWasShownFor)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CPoint ptCursor(-1000, -1000);
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [&ptCursor](POINT* p) {
                                            *p = ptCursor;
                                            return TRUE;
                                        }};
    trovtest::CScriptedApp app("Floaty commands");
    CFloatyFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Floaty commands", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 840, 520)));
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);

    struct Row {
        const char* name;
        CWnd* pShownFor;
    };
    const Row rows[] = {{"the floaty shown for the view", &frame.m_wndView},
                        {"the floaty shown for the frame", &frame}};
    // How the elements read after idle passes: command, disabled.
    const std::pair<UINT, bool> states[] = {{ID_FRAME_RUNS, false}, {ID_VIEW_RUNS, true}, {ID_NOBODY, true}};

    HWND hFloaty = nullptr;
    auto floaty = [&hFloaty]() -> CZUDPRibbonFloaty* {
        return ::IsWindow(hFloaty) ? DYNAMIC_DOWNCAST(CZUDPRibbonFloaty, CWnd::FromHandlePermanent(hFloaty)) : nullptr;
    };
    auto element = [&floaty](UINT nID) -> CZUDPBaseRibbonElement* {
        CZUDPRibbonFloaty* pFloaty = floaty();
        CZUDPRibbonPanel* pPanel = pFloaty != nullptr ? pFloaty->GetPanelMenuBar().m_pPanel : nullptr;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
            if (pPanel->GetElement(i)->GetID() == nID)
                return pPanel->GetElement(i);
        }
        return nullptr;
    };
    // The mouse onto the element's middle, pressed and let go.
    auto clickElement = [&floaty, &element, &ptCursor](UINT nID) {
        CZUDPBaseRibbonElement* pElement = element(nID);
        if (pElement == nullptr)
            return;
        CZUDPRibbonPanelMenuBar& bar = floaty()->GetPanelMenuBar();
        const CPoint pt = pElement->GetRect().CenterPoint();
        ptCursor = pt;
        bar.ClientToScreen(&ptCursor);
        const LPARAM lParam = MAKELPARAM(pt.x, pt.y);
        ::PostMessageA(bar.m_hWnd, WM_MOUSEMOVE, 0, lParam);
        ::PostMessageA(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        ::PostMessageA(bar.m_hWnd, WM_LBUTTONUP, 0, lParam);
    };
    auto expectStates = [&app, &floaty, &element, &states](const std::string& where) {
        app.Check(floaty() != nullptr, where + ": the floaty closed");
        for (const auto& state : states) {
            CZUDPBaseRibbonElement* pElement = element(state.first);
            app.Check(pElement != nullptr || floaty() == nullptr, where + ": the floaty does not show " + Hex(state.first));
            if (pElement != nullptr)
                app.Check((pElement->IsDisabled() != FALSE) == state.second,
                          where + ": " + Hex(state.first) + (state.second ? " reads enabled" : " reads disabled"));
        }
    };
    auto ran = [](std::vector<UINT>& list) {
        std::vector<UINT> taken;
        taken.swap(list);
        return taken;
    };

    std::deque<std::string> names;
    std::vector<trovtest::CScriptedApp::NamedStep> table;
    auto step = [&names, &table](const Row& row, const char* what, trovtest::CScriptedApp::Step run) {
        names.push_back(std::string(row.name) + ": " + what);
        table.push_back({names.back().c_str(), std::move(run)});
    };
    for (const Row& row : rows) {
        step(row, "shown", [&, row] {
            // Shown where the mouse is, as a program shows it.
            CPoint pt(300, 120);
            frame.ClientToScreen(&pt);
            ptCursor = pt;
            auto* pFloaty = new CZUDPRibbonFloaty;   // deletes itself with its window
            hFloaty = pFloaty->Show(&frame.m_wndRibbon, frame.m_elements, row.pShownFor, pt) ? pFloaty->m_hWnd
                                                                                               : nullptr;
            app.Check(hFloaty != nullptr, std::string(row.name) + ": the floaty did not show");
            CRect rect;
            if (hFloaty != nullptr && ::GetWindowRect(hFloaty, &rect))
                ptCursor = rect.CenterPoint();
        });
        step(row, "after an idle pass", [&, row] { expectStates(std::string(row.name) + ", after an idle pass"); });
        step(row, "after another idle pass, nobody's clicked", [&, row] {
            expectStates(std::string(row.name) + ", after two idle passes");
            clickElement(ID_NOBODY);
        });
        step(row, "nobody's click answered, the frame's clicked", [&, row] {
            const std::vector<UINT> byFrame = ran(frame.m_commands), byView = ran(frame.m_wndView.m_commands);
            app.Check(byFrame.empty() && byView.empty(),
                      std::string(row.name) + ": a click on nobody's greyed element ran the frame's" +
                          trovtest::ListedCommands(byFrame) + " and the view's" + trovtest::ListedCommands(byView));
            expectStates(std::string(row.name) + ", after a click on nobody's");
            clickElement(ID_FRAME_RUNS);
        });
        step(row, "the frame's click answered", [&, row] {
            const std::vector<UINT> byFrame = ran(frame.m_commands), byView = ran(frame.m_wndView.m_commands);
            app.Check(byFrame == std::vector<UINT>{ID_FRAME_RUNS} && byView.empty(),
                      std::string(row.name) + ": a click on the frame's element ran the frame's" +
                          trovtest::ListedCommands(byFrame) + " and the view's" + trovtest::ListedCommands(byView));
            if (CZUDPRibbonFloaty* pFloaty = floaty())
                pFloaty->SendMessage(WM_CLOSE);
        });
    }
    const std::vector<std::string> failures = app.RunTable(&frame, table);
    if (CZUDPRibbonFloaty* pFloaty = floaty())
        pFloaty->SendMessage(WM_CLOSE);
    frame.DestroyWindow();
    trovtest::PumpPending();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}
