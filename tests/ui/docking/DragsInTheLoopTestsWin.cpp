// Escape typed during the drags of an application's main window, in the
// program's own loop (CWinApp::Run, with its idle passes and the frame's
// pre-translation): a toolbar dragged along its row or out of it; a pane
// dragged by its caption, with the docking guides or an outline; a tab
// moved along its tabbed pane or torn out of it; an MDI tab dragged
// towards a new tab group; the slider beside a pane; a toolbar combo box
// resized in customization mode.  The key goes where a keyboard sends it,
// to the window with the focus (where the user left it, or where the press
// put it), which is seldom the window holding the mouse; the mouse comes
// as the system delivers it (the hit code asked, the capture holder
// getting every move).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RectText.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

using trovtest::ApplicationFrame;
using trovtest::CScriptedApp;
using trovtest::RectText;
using trovtest::UserInput;

namespace {

CRect ScreenRect(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

// Where a bar is: its floating frame's rectangle, or its dock bar and its
// own rectangle.
std::string BarPlace(CZUDPControlBar& bar)
{
    if (CZUDPMiniFrameWnd* pFloating = bar.GetParentMiniFrame(TRUE))
        return "floating at " + RectText(ScreenRect(*pFloating));
    CZUDPDockBar* pDockBar = bar.GetParentDockBar();
    return "docked in " + std::to_string(pDockBar != nullptr ? pDockBar->GetDockBarID() : 0) + " at " +
           RectText(ScreenRect(bar));
}

std::string TabLabels(const CZUDPBaseTabWnd* pTabs)
{
    if (pTabs == nullptr)
        return "no tabs";
    std::string labels;
    for (int i = 0; i < pTabs->GetTabCount(); ++i) {
        CString label;
        pTabs->GetTabLabelText(i, label);
        labels += std::string(labels.empty() ? "" : " ") + (LPCTSTR)label;
    }
    return labels + ", active " + std::to_string(pTabs->GetActiveTabIndex());
}

// The middle of the active tab.
CPoint ActiveTabCentre(const CZUDPBaseTabWnd* pTabs)
{
    CRect rect;
    if (pTabs == nullptr || !pTabs->GetTabRectAt(pTabs->GetActiveTabIndex(), rect))
        return CPoint();
    pTabs->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// A point on a toolbar's gripper, which lies outside its client area.
CPoint Gripper(const CZUDPToolBar& bar)
{
    const CRect rectBar = ScreenRect(bar);
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    bar.ClientToScreen(&rectClient);
    return CPoint((rectBar.left + rectClient.left) / 2, rectBar.CenterPoint().y);
}

CZUDPToolbarComboBoxButton* ComboOf(CZUDPToolBar& bar)
{
    for (int i = 0; i < bar.GetCount(); ++i)
        if (auto* pCombo = DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, bar.GetButtonAt(i)))
            return pCombo;
    return nullptr;
}

class EscapeDuringADragTest : public trovtest::RegistryTestKey {
public:
    // What Escape does to the drag: it takes the thing back to where the
    // press found it, or the thing stays where the drag had brought it.
    enum class Outcome { kBackWhereItBegan, kStaysWhereItIs };
    // Where the focus is when the press comes: the frame, or the active
    // document (which the user typed in last).
    enum class Focus { kFrame, kDocument };

    struct Drag {
        const char* what;
        Focus focus;
        std::function<void(ApplicationFrame&)> prepare;  // may be empty
        std::function<CPoint(ApplicationFrame&)> press;  // screen point
        CSize step;                                       // each move of the drag
        int nMoves;
        // The state Escape must leave: where the dragged thing is, and
        // what the drag showed on the way.
        std::function<std::string(ApplicationFrame&)> state;
        Outcome outcome;
        bool bMovesWhileDragged;  // the moves change the state before Escape
        // When given, the moves go in equal steps from the press to this
        // point, and on past it by as much.
        std::function<CPoint(ApplicationFrame&)> towards = nullptr;
    };

    // The loop's steps of one drag, over the rows of this table.
    struct Step {
        const char* what;
        std::function<void(EscapeDuringADragTest&, const Drag&)> run;
        bool bOncePerMove = false;
    };

    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }

    void RunDrag(const Drag& drag);

    std::string State(const Drag& drag) { return drag.state(*m_pApp); }

    // The scripted loop is made first: the workspace application of the
    // frame, made after it, is the program's application object.
    CScriptedApp m_script;
    std::unique_ptr<ApplicationFrame> m_pApp;
    std::unique_ptr<UserInput> m_pInput;
    CPoint m_ptCursor;
    CSize m_step;
    std::string m_before;         // before the press
    std::string m_beforeEscape;   // after the moves
    std::string m_afterEscape;
    // The outlines drawn (empty: one taken away); the last one shows.
    std::vector<CRect> m_outlines;
    void NoteOutline(const RECT* pNew) { m_outlines.push_back(pNew != nullptr ? CRect(pNew) : CRect()); }
    ScopedSeam<BOOL(HWND)> m_lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> m_dragRectSeam{
        g_dockingSeams.drawDragRect, [this](const RECT* pNew, SIZE, const RECT*, SIZE) { NoteOutline(pNew); }};
    ScopedSeam<void(const RECT*, int, const RECT*, int)> m_outlineSeam{
        g_commandBarsSeams.drawDragOutline, [this](const RECT* pNew, int, const RECT*, int) { NoteOutline(pNew); }};
};

// An outline the drag shows is gone once it ends.
std::string OutlineText(const std::vector<CRect>& outlines)
{
    return outlines.empty() || outlines.back().IsRectEmpty() ? "no outline" : "outline " + RectText(outlines.back());
}

const EscapeDuringADragTest::Step kSteps[] = {
    {"press where the drag begins, the focus where the user left it",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         CZUDPMDIFrameWnd& frame = t.m_pApp->Frame();
         if (drag.focus == EscapeDuringADragTest::Focus::kFrame) {
             frame.SetFocus();
         } else {
             CMDIChildWnd* pChild = frame.MDIGetActive();
             t.m_script.Check(pChild != nullptr, "an active document");
             if (pChild != nullptr)
                 pChild->SetFocus();
         }
         t.m_before = t.State(drag);
         t.m_ptCursor = drag.press(*t.m_pApp);
         t.m_step = drag.step;
         if (drag.towards) {
             const CSize distance = drag.towards(*t.m_pApp) - t.m_ptCursor;
             t.m_step = CSize(distance.cx / drag.nMoves, distance.cy / drag.nMoves);
         }
         t.m_pInput->Press(t.m_ptCursor);
     }},
    {"a move of the drag, the button held",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag&) {
         t.m_ptCursor += t.m_step;
         t.m_pInput->MoveTo(t.m_ptCursor);
     },
     true},
    {"the drag is on",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         t.m_beforeEscape = t.State(drag);
         t.m_script.Check(::GetCapture() != nullptr, "the drag holds the mouse");
         if (drag.bMovesWhileDragged)
             t.m_script.Check(t.m_beforeEscape != t.m_before, "the moves moved it: " + t.m_before);
     }},
    {"Escape goes down, to the window with the focus",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag&) {
         const HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : t.m_pApp->Frame().m_hWnd;
         trovtest::PostKeyDown(hFocus, VK_ESCAPE);
     }},
    {"and up",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag&) {
         const HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : t.m_pApp->Frame().m_hWnd;
         trovtest::PostKeyUp(hFocus, VK_ESCAPE);
     }},
    {"the drag has ended",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         t.m_afterEscape = t.State(drag);
         t.m_script.Check(::GetCapture() == nullptr, "nothing holds the mouse any more");
         const std::string& expected =
             drag.outcome == EscapeDuringADragTest::Outcome::kBackWhereItBegan ? t.m_before : t.m_beforeEscape;
         t.m_script.Check(t.m_afterEscape == expected, "after Escape: " + t.m_afterEscape + ", not " + expected);
     }},
    {"the mouse goes on moving, the button still held",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag&) {
         t.m_ptCursor += t.m_step;
         t.m_pInput->MoveTo(t.m_ptCursor);
     },
     true},
    {"the moves did nothing",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         const std::string now = t.State(drag);
         t.m_script.Check(now == t.m_afterEscape, "moved after Escape: " + now + ", not " + t.m_afterEscape);
     }},
    {"the button goes up",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag&) { t.m_pInput->Release(t.m_ptCursor); }},
    {"nor did the release",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         const std::string now = t.State(drag);
         t.m_script.Check(now == t.m_afterEscape, "released: " + now + ", not " + t.m_afterEscape);
         t.m_script.Check(::GetCapture() == nullptr, "nothing holds the mouse after the release");
     }},
};

void EscapeDuringADragTest::RunDrag(const Drag& drag)
{
    ScopedValue<BOOL> customizing(g_customizeMode);
    m_pInput.reset();
    m_pApp.reset(new ApplicationFrame(CompanyKey()));
    ASSERT_TRUE(m_pApp->Make(CRect(0, 0, 800, 600)));
    ::SetForegroundWindow(m_pApp->Frame().m_hWnd);
    trovtest::PumpPending();
    if (drag.prepare)
        drag.prepare(*m_pApp);
    trovtest::PumpPending();
    m_outlines.clear();
    m_pInput.reset(new UserInput(UserInput::Delivery::Queued));

    std::vector<CScriptedApp::Step> script;
    for (const Step& step : kSteps) {
        for (int i = 0; i < (step.bOncePerMove ? drag.nMoves : 1); ++i)
            script.push_back([this, &step, &drag] { step.run(*this, drag); });
    }
    const std::vector<std::string> failures = m_script.RunScript(&m_pApp->Frame(), script);
    EXPECT_TRUE(failures.empty()) << drag.what << ":\n" << CScriptedApp::Joined(failures);
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
    m_pInput.reset();
    m_pApp.reset();
}

} // namespace

TEST_F(EscapeDuringADragTest, EndsTheDragWhereverTheFocusIs)
{
    using F = Focus;
    using O = Outcome;
    auto standardAndEdit = [](ApplicationFrame& a) { return BarPlace(a.Standard()) + "; " + BarPlace(a.Edit()); };
    auto machines = [this](ApplicationFrame& a) { return BarPlace(a.Machines()) + "; " + OutlineText(m_outlines); };
    // The tab window of the tabbed pane that holds Properties and Events
    // (none once the drag has taken them apart).
    auto tabbedPane = [](ApplicationFrame& a) -> CZUDPBaseTabWnd* {
        for (CZUDPDockingControlBar* pPane : {&a.Properties(), &a.Events()})
            if (CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar())
                return pTabbed->GetTabWnd();
        return nullptr;
    };
    auto caption = [](CZUDPDockingControlBar& pane) {
        const CRect rect = ScreenRect(pane);
        return CPoint(rect.left + 40, rect.top + pane.GetCaptionHeight() / 2 + 1);
    };
    auto mdiTabs = [](ApplicationFrame& a) -> CZUDPTabWnd* { return a.Children().front()->GetTabGroup(); };
    auto sliderAt = [](ApplicationFrame& a) {
        CZUDPSlider* pSlider = a.Machines().GetDefaultSlider();
        return pSlider != nullptr ? ScreenRect(*pSlider) : CRect();
    };
    auto combo = [](ApplicationFrame& a) -> CZUDPToolbarButton& { return *ComboOf(a.Standard()); };

    const Drag drags[] = {
        {"a docked toolbar dragged along its row by its gripper, pushing the next one, the frame focused",
         F::kFrame, nullptr, [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5,
         standardAndEdit, O::kBackWhereItBegan, true},
        {"the same with a document focused", F::kDocument, nullptr,
         [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"a toolbar dragged out of its row, its floating frame following", F::kFrame, nullptr,
         [](ApplicationFrame& a) { return Gripper(a.Edit()); }, CSize(10, 40), 6, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"a pane dragged out by its caption, the docking guides up", F::kDocument, nullptr,
         [caption](ApplicationFrame& a) { return caption(a.Machines()); }, CSize(30, 20), 6,
         [](ApplicationFrame& a) { return BarPlace(a.Machines()); }, O::kStaysWhereItIs, true},
        {"a pane dragged by its caption with an outline", F::kDocument,
         [](ApplicationFrame& a) { a.Machines().SetDockingMode(ZUDP_DOCK_OUTLINE); },
         [caption](ApplicationFrame& a) { return caption(a.Machines()); }, CSize(30, 20), 4, machines,
         O::kBackWhereItBegan, true},
        {"a tab moved along its tabbed pane onto the tab before it", F::kDocument,
         [tabbedPane](ApplicationFrame& a) { tabbedPane(a)->ActivateTab(1); },
         [tabbedPane](ApplicationFrame& a) { return ActiveTabCentre(tabbedPane(a)); },
         CSize(-15, 0), 4, [tabbedPane](ApplicationFrame& a) { return TabLabels(tabbedPane(a)); },
         O::kStaysWhereItIs, true},
        {"a tab torn out of its tabbed pane, the docking guides up", F::kDocument, nullptr,
         [tabbedPane](ApplicationFrame& a) { return ActiveTabCentre(tabbedPane(a)); },
         CSize(-20, 30), 6,
         [](ApplicationFrame& a) { return BarPlace(a.Properties()) + "; " + BarPlace(a.Events()); },
         O::kStaysWhereItIs, true},
        {"a document's tab dragged towards a new tab group", F::kDocument, nullptr,
         [mdiTabs](ApplicationFrame& a) { return ActiveTabCentre(mdiTabs(a)); }, CSize(),
         5,
         [this, mdiTabs](ApplicationFrame& a) {
             return std::to_string(a.Frame().GetClientArea().GetTabGroups().GetCount()) + " tab groups, " +
                    TabLabels(mdiTabs(a)) + "; " + OutlineText(m_outlines);
         },
         O::kBackWhereItBegan, true,
         // Near the group's right edge, where a new group would begin.
         [mdiTabs](ApplicationFrame& a) {
             const CRect rect = ScreenRect(*mdiTabs(a));
             return CPoint(rect.right - 6, rect.CenterPoint().y);
         }},
        {"the slider beside a pane", F::kDocument, nullptr,
         [sliderAt](ApplicationFrame& a) { return sliderAt(a).CenterPoint(); }, CSize(15, 0), 4,
         [this, sliderAt](ApplicationFrame& a) {
             return BarPlace(a.Machines()) + ", slider at " + RectText(sliderAt(a)) + "; " +
                    OutlineText(m_outlines);
         },
         O::kBackWhereItBegan, true},
        {"a toolbar's combo box resized by its right edge in customization mode", F::kFrame,
         [](ApplicationFrame& a) {
             g_customizeMode = TRUE;
             ASSERT_NE(nullptr, ComboOf(a.Standard()));
         },
         [combo](ApplicationFrame& a) {
             CRect rect = combo(a).rect;
             a.Standard().ClientToScreen(&rect);
             return CPoint(rect.right - 2, rect.CenterPoint().y);
         },
         CSize(12, 0), 4,
         [combo](ApplicationFrame& a) {
             return "width " + std::to_string(combo(a).rect.Width()) +
                    (a.Standard().IsResizingButton() ? ", resizing" : ", not resizing");
         },
         O::kBackWhereItBegan, true},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.what);
        RunDrag(drag);
    }
}
