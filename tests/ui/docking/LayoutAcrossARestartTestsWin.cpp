// A program's docking layout across a restart.  The program's main frame
// is made from its resources, and its start-up makes its panes and docks
// them; the workspace then loads the layout the last close saved.  The
// user docks panes into groups at a side of the frame with the mouse, in
// the program's own loop (a double click on a pane's caption floats it, a
// drag by its floating frame's caption docks it beside another pane, at
// an edge or on a docking guide's arrow), or the program's start-up
// builds the groups; the user closes the program.  At the next start,
// and the one after, every pane is where it was as the program closed:
// each group at the side it was docked at, whichever pane came into it
// last and however it came.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/common/ui/SmartGuides.h"
#include "tests/common/ui/TrackedMenuChooserWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/ui/docking/RestartProgramWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/foundation/ZUDPContextMenuManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using trovtest::CScriptedApp;
using trovtest::CWorkspaceApp;
using trovtest::RectText;
using trovtest::UserInput;
using trovtest::CMDIWorkspaceApp;
using trovtest::CRestartFrame;
using trovtest::CRestartMDIFrame;
using trovtest::CaptionButtonPoint;
using trovtest::CaptionPoint;
using trovtest::FloatingCaptionPoint;
using trovtest::GripperPoint;
using trovtest::MoveInSteps;
using trovtest::RightClick;
using trovtest::SideName;
using trovtest::StripButtonPoint;
using trovtest::WindowRectOf;

namespace {

// The program's panes.
const UINT kLeftId = 0x7301;
const UINT kLeftBelowId = 0x7302;
const UINT kRightId = 0x7303;
const UINT kBottomId = 0x7304;
const UINT kMovedId = 0x7305;
const UINT kTabAId = 0x7306;
const UINT kTabBId = 0x7307;
const UINT kFloatId = 0x7308;
const UINT kHideId = 0x7309;
// The program's toolbar.
const UINT kViewBarId = 0xE800 + 40;

// Where each pane of the frame is, by its title: floating (on the screen),
// or docked at a side, alone or as a tab (in the frame's client area).
using Places = std::map<std::string, std::string>;

template <class TFrame>
Places PlacesOf(TFrame& frame)
{
    Places places;
    for (const auto& pane : frame.Panes()) {
        if (!::IsWindow(pane->GetSafeHwnd()))
            continue;
        CString title;
        pane->GetWindowText(title);
        CRect rect = WindowRectOf(*pane);
        std::string place;
        if (pane->GetParentMiniFrame(TRUE) != nullptr) {
            place = "floating at " + RectText(rect);
        } else {
            frame.ScreenToClient(&rect);
            CZUDPBaseTabbedBar* pTabbed = pane->GetParentTabbedBar();
            place = pTabbed != nullptr ? "a tab docked at " + SideName(pTabbed->GetDockedSide())
                                       : "docked at " + SideName(pane->GetDockedSide());
            // A closed tab's window is laid out only when its tab shows
            // again: the size it keeps meanwhile is whatever it had last,
            // which no one sees, and which depends on how its tabbed pane
            // came back (a start lays out every tab).
            if (pTabbed == nullptr || pane->IsWindowVisible())
                place += " " + RectText(rect);
        }
        places[title.GetString()] = place + (pane->IsWindowVisible() ? "" : ", hidden");
    }
    return places;
}

std::string PlacesText(const Places& places)
{
    std::string text;
    for (const auto& place : places)
        text += "\n  " + place.first + ": " + place.second;
    return text;
}

// Whether a pane is docked in the group of another, at a side of it.
bool DockedBeside(CZUDPDockingControlBar& pane, CZUDPDockingControlBar& target, DWORD dwSide)
{
    if (pane.GetParentMiniFrame(TRUE) != nullptr || pane.GetDefaultSlider() == nullptr ||
        pane.GetDefaultSlider() != target.GetDefaultSlider())
        return false;
    const CRect a = WindowRectOf(pane), b = WindowRectOf(target);
    switch (dwSide) {
    case CBRS_ALIGN_LEFT:
        return a.right <= b.left;
    case CBRS_ALIGN_TOP:
        return a.bottom <= b.top;
    case CBRS_ALIGN_RIGHT:
        return a.left >= b.right;
    default:
        return a.top >= b.bottom;
    }
}

// The user floats a docked pane by a double click on its caption, drags
// its floating frame by the caption to the target pane's bottom edge (Right's,
// say) and lets go: the pane docks below the target.
template <class TFrame>
std::vector<CScriptedApp::NamedStep> DockBelowByTheMouse(CScriptedApp& app, TFrame& frame, UserInput& input,
                                                         CZUDPDockingControlBar& pane, CZUDPDockingControlBar& target)
{
    CScriptedApp* pApp = &app;
    TFrame* pFrame = &frame;
    UserInput* pInput = &input;
    CZUDPDockingControlBar* pPane = &pane;
    CZUDPDockingControlBar* pTarget = &target;
    // The mouse comes onto each caption in a step of its own before it
    // presses there: a tip shown where it rested before goes as it comes.
    return {
        {"the user moves to the pane's caption", [=] { pInput->MoveTo(CaptionPoint(*pPane), 0); }},
        {"and double-clicks it", [=] { pInput->DoubleClick(CaptionPoint(*pPane)); }},
        {"it floats", [=] { pApp->Check(pPane->GetParentMiniFrame(TRUE) != nullptr, "the pane floats"); }},
        {"the user moves to its floating frame's caption", [=] { pInput->MoveTo(FloatingCaptionPoint(*pPane), 0); }},
        {"and presses it", [=] { pInput->Press(FloatingCaptionPoint(*pPane)); }},
        {"and drags it to the target's bottom edge",
         [=] {
             const CRect rectTarget = WindowRectOf(*pTarget);
             MoveInSteps(*pInput, CPoint(rectTarget.CenterPoint().x, rectTarget.bottom - 4));
         }},
        {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
        {"the pane is docked below the target",
         [=] {
             pApp->Check(DockedBeside(*pPane, *pTarget, CBRS_ALIGN_BOTTOM),
                         "the pane is not below the target:" + PlacesText(PlacesOf(*pFrame)));
         }},
    };
}

// The start-ups the cases share: two panes in a group at the left, and
// Right alone at the right.
bool LeftGroupAndRight(CRestartFrame& frame)
{
    CZUDPDockingControlBar* pLeft = frame.MakePane(kLeftId, "Left", CSize(200, 300));
    CZUDPDockingControlBar* pBelow = frame.MakePane(kLeftBelowId, "Below left", CSize(200, 300));
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    return pLeft != nullptr && pBelow != nullptr && pRight != nullptr &&
           pLeft->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) &&
           pBelow->DockBesidePane(pLeft, CBRS_ALIGN_BOTTOM) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE);
}

// Right at the right, Tab A docked below it, and Tab B docked into Tab A:
// a tabbed pane below Right.
bool TabsBelowRight(CRestartFrame& frame)
{
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    CZUDPDockingControlBar* pTabA = frame.MakePane(kTabAId, "Tab A", CSize(200, 300));
    CZUDPDockingControlBar* pTabB = frame.MakePane(kTabBId, "Tab B", CSize(200, 300));
    return pRight != nullptr && pTabA != nullptr && pTabB != nullptr &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pTabA->DockBesidePane(pRight, CBRS_ALIGN_BOTTOM) &&
           pTabB->DockIntoTabs(pTabA, ZUDP_DOCK_BY_TARGET, FALSE) == pTabB;
}

// Right at the right, and a tabbed pane the program makes itself (with
// the id, and the caption buttons the program's panes have) of Tab A, Tab B
// and Tab C at the left.
bool ProgramsTabbedPaneAndRight(CRestartFrame& frame, UINT nTabbedId)
{
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    CZUDPDockingControlBar* pTabA = frame.MakePane(kTabAId, "Tab A", CSize(200, 300));
    CZUDPDockingControlBar* pTabB = frame.MakePane(kTabBId, "Tab B", CSize(200, 300));
    CZUDPDockingControlBar* pTabC = frame.MakePane(kFloatId, "Tab C", CSize(200, 300));
    auto* pTabbed = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
    if (!pTabbed->CreateBar("Tabs", &frame, CRect(0, 0, 200, 300), TRUE, nTabbedId, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                            0x20, 0x0F)) {
        delete pTabbed;
        return false;
    }
    pTabbed->SetDockableSides(CBRS_ALIGN_ANY);
    return pRight != nullptr && pTabA != nullptr && pTabB != nullptr && pTabC != nullptr &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pTabbed->AddPaneAsTab(pTabA, TRUE, FALSE, TRUE) && pTabbed->AddPaneAsTab(pTabB, TRUE, FALSE, TRUE) &&
           pTabbed->AddPaneAsTab(pTabC, TRUE, FALSE, TRUE) && pTabbed->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE);
}

class LayoutAcrossARestartTest : public trovtest::RegistryTestKey {
protected:
    template <class TFrame>
    using UserStepsOf = std::function<std::vector<CScriptedApp::NamedStep>(CScriptedApp&, TFrame&, UserInput&)>;
    using UserSteps = UserStepsOf<CRestartFrame>;

    void TearDown() override
    {
        CZUDPDockManager::SetGlobalDockMode(m_dwDockMode);
        trovtest::RegistryTestKey::TearDown();
    }

    // One run of the program: its main frame is made from its resources,
    // the user's steps run in its loop, and the user closes it.  The
    // panes' places as it closed.
    Places Run(CWorkspaceApp& app, const CRestartFrame::StartUp& startUp, const UserSteps& user)
    {
        return RunFrame<CRestartFrame>(app, startUp, user);
    }
    // The same with the program's frame of another kind; a program with
    // MDI children puts them back as its frame is made.
    // The frame opens at `origin` on the screen at a first start.
    template <class TFrame>
    Places RunFrame(CWorkspaceApp& app, const typename TFrame::StartUp& startUp, const UserStepsOf<TFrame>& user,
                    CPoint origin = CPoint(0, 0))
    {
        auto* pFrame = new TFrame(startUp, origin);  // deletes itself with its window
        if (!pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN)) {
            const DWORD dwError = ::GetLastError();
            ADD_FAILURE() << "the program's main frame was not made (the system's last error " << dwError << ")";
            return Places();
        }
        if constexpr (std::is_base_of_v<CZUDPMDIFrameWnd, TFrame>)
            pFrame->LoadMDIState(nullptr);
        // Shown as the program shows it: maximized when the last close
        // left it so (the workspace says so through the show command).
        pFrame->ShowWindow(AfxGetApp()->m_nCmdShow == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        UserInput input(UserInput::Delivery::Posted);
        std::vector<CScriptedApp::NamedStep> steps;
        if (user)
            steps = user(app, *pFrame, input);
        Places places;
        steps.push_back({"the places as the user closes the program", [&] { places = PlacesOf(*pFrame); }});
        steps.push_back(
            {"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        const std::vector<std::string> failures = app.RunTable(pFrame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        EXPECT_FALSE(::IsWindow(hFrame)) << "the program's frame closed";
        return places;
    }

    // The program run three times, the user acting in the first run: the
    // second and the third start show every pane where it was as the
    // first run closed.
    void RunAcrossRestarts(const std::string& what, const CRestartFrame::StartUp& startUp, const UserSteps& user)
    {
        SCOPED_TRACE(what);
        trovtest::InitFrameworkForTests();
        // Each case keeps its state below a key of its own.
        CWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
        const Places first = Run(app, startUp, user);
        ASSERT_FALSE(first.empty());
        for (const char* start : {"the next start", "the start after"}) {
            const Places again = Run(app, startUp, nullptr);
            EXPECT_EQ(PlacesText(first), PlacesText(again)) << start;
        }
    }

    // The pane at each side pinned and slid out, the program closed and
    // started twice (below, with the program's panes at each side).
    void PinEachSlideOutAndStartAgain(CPoint origin, bool bMaximized);

    const DWORD m_dwDockMode = CZUDPDockManager::GetGlobalDockMode();
    int m_nCase = 0;
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};
};

// The tests where the user maximizes the frame with the system's own mouse,
// which goes to the desktop of the thread that sends it: they run on a
// desktop of their own.
class MaximizedFrameLayoutTest : public LayoutAcrossARestartTest {};

} // namespace

// Groups the program's start-up docks come back at their sides: a pane
// docked beside Right (below it, or at its left; docked straight beside
// it, or at the right first), a tabbed pane below Right with nothing at
// the left (one the program makes, or one made by docking a pane into
// another), and, as they always did, a pane alone at the right and
// groups at the left, the bottom and the top.
TEST_F(LayoutAcrossARestartTest, GroupsTheProgramDocksComeBackAtTheirSides)
{
    const struct {
        const char* what;
        CRestartFrame::StartUp startUp;
    } cases[] = {
        {"Right alone at the right, a group at the left", LeftGroupAndRight},
        {"a pane docked below Right",
         [](CRestartFrame& frame) {
             CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 300));
             return LeftGroupAndRight(frame) && pMoved != nullptr &&
                    pMoved->DockBesidePane(frame.Pane(kRightId), CBRS_ALIGN_BOTTOM);
         }},
        {"a pane docked at the right, then below Right",
         [](CRestartFrame& frame) {
             CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 300));
             return LeftGroupAndRight(frame) && pMoved != nullptr &&
                    pMoved->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
                    pMoved->DockBesidePane(frame.Pane(kRightId), CBRS_ALIGN_BOTTOM);
         }},
        {"a pane docked at the left of Right",
         [](CRestartFrame& frame) {
             CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(150, 300));
             return LeftGroupAndRight(frame) && pMoved != nullptr &&
                    pMoved->DockBesidePane(frame.Pane(kRightId), CBRS_ALIGN_LEFT);
         }},
        {"a tabbed pane the program makes, below Right, nothing at the left",
         [](CRestartFrame& frame) {
             CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
             CZUDPDockingControlBar* pTabA = frame.MakePane(kTabAId, "Tab A", CSize(200, 300));
             CZUDPDockingControlBar* pTabB = frame.MakePane(kTabBId, "Tab B", CSize(200, 300));
             auto* pTabbed = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
             if (!pTabbed->CreateBar("", &frame, CRect(0, 0, 200, 300), TRUE, (UINT)-1,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT)) {
                 delete pTabbed;
                 return false;
             }
             return pRight != nullptr && pTabA != nullptr && pTabB != nullptr &&
                    pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
                    pTabbed->AddPaneAsTab(pTabA, TRUE, FALSE, TRUE) &&
                    pTabbed->AddPaneAsTab(pTabB, TRUE, FALSE, TRUE) &&
                    pTabbed->DockBesidePane(pRight, CBRS_ALIGN_BOTTOM);
         }},
        {"a tabbed pane made by docking a pane into one below Right, nothing at the left", TabsBelowRight},
        {"a group at the bottom",
         [](CRestartFrame& frame) {
             CZUDPDockingControlBar* pBottom = frame.MakePane(kBottomId, "Bottom", CSize(400, 160));
             CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 160));
             return LeftGroupAndRight(frame) && pBottom != nullptr && pMoved != nullptr &&
                    pBottom->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE) &&
                    pMoved->DockBesidePane(pBottom, CBRS_ALIGN_RIGHT);
         }},
        {"a group at the top",
         [](CRestartFrame& frame) {
             CZUDPDockingControlBar* pTop = frame.MakePane(kBottomId, "Top", CSize(400, 160));
             CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 160));
             return LeftGroupAndRight(frame) && pTop != nullptr && pMoved != nullptr &&
                    pTop->DockToFrameSide(CBRS_ALIGN_TOP, nullptr, FALSE) &&
                    pMoved->DockBesidePane(pTop, CBRS_ALIGN_LEFT);
         }},
    };
    for (const auto& c : cases)
        RunAcrossRestarts(c.what, c.startUp, nullptr);
}

// The user double-clicks the caption of a pane of the left group (it
// floats), drags its floating frame by the caption to Right's bottom
// edge (it docks below Right) and closes the program: at the next starts
// both panes are at the right, not beside the left group.
TEST_F(LayoutAcrossARestartTest, APaneTheUserDocksBelowRightComesBackThere)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    RunAcrossRestarts(
        "outlined drag", LeftGroupAndRight, [](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            // The lower left pane.
            return DockBelowByTheMouse(app, frame, input, *frame.Pane(kLeftBelowId), *frame.Pane(kRightId));
        });
}

// A pane floating as the program starts, dragged by its floating frame's
// caption over the pane at the bottom and let go on one of the guides'
// four arrows there, docks beside it: the group of two at the bottom
// comes back at the bottom at the next starts, both panes as wide as
// they were.
TEST_F(LayoutAcrossARestartTest, APaneDroppedOnAGuidesArrowOverTheBottomPaneComesBackThere)
{
    CZUDPDockManager::SetGlobalDockMode(128);
    const struct {
        const char* what;
        int nArrow;
        DWORD dwSide;
    } arrows[] = {
        {"the left arrow", kGuideCentralLeft, CBRS_ALIGN_LEFT},
        {"the right arrow", kGuideCentralLeft + 1, CBRS_ALIGN_RIGHT},
        {"the top arrow", kGuideCentralLeft + 2, CBRS_ALIGN_TOP},
        {"the bottom arrow", kGuideCentralLeft + 3, CBRS_ALIGN_BOTTOM},
    };
    const CRestartFrame::StartUp startUp = [](CRestartFrame& frame) {
        CZUDPDockingControlBar* pBottom = frame.MakePane(kBottomId, "Bottom", CSize(400, 160));
        CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 160));
        return LeftGroupAndRight(frame) && pBottom != nullptr && pMoved != nullptr &&
               pBottom->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE) &&
               pMoved->FloatBar(CRect(420, 120, 620, 280), ZUDP_DM_MENU, TRUE);
    };
    for (const auto& arrow : arrows) {
        const int nArrow = arrow.nArrow;
        const DWORD dwSide = arrow.dwSide;
        RunAcrossRestarts(arrow.what, startUp, [=](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pMoved = frame.Pane(kMovedId);
            CZUDPDockingControlBar* pBottom = frame.Pane(kBottomId);
            CRestartFrame* pFrame = &frame;
            CScriptedApp* pApp = &app;
            UserInput* pInput = &input;
            auto guides = [pFrame] { return pFrame->GetDockManager()->GetSmartDockingManager(); };
            return std::vector<CScriptedApp::NamedStep>{
                {"the user moves to the floating frame's caption",
                 [=] { pInput->MoveTo(FloatingCaptionPoint(*pMoved), 0); }},
                {"and presses it", [=] { pInput->Press(FloatingCaptionPoint(*pMoved)); }},
                {"and drags it over the bottom pane",
                 [=] { MoveInSteps(*pInput, WindowRectOf(*pBottom).CenterPoint()); }},
                {"onto the arrow",
                 [=] {
                     pApp->Check(guides() != nullptr && guides()->IsCentralGroupVisible(),
                                 "the guides' arrows show over the bottom pane");
                     if (guides() != nullptr)
                         MoveInSteps(*pInput, trovtest::GuideMarkerCentre(*guides(), nArrow), 2);
                 }},
                {"and lets go",
                 [=] {
                     pApp->Check(guides() != nullptr && guides()->m_nMarker == nArrow, "the arrow is lit");
                     pInput->Release(pInput->Cursor());
                 }},
                {"the pane is docked beside the bottom pane",
                 [=] {
                     pApp->Check(DockedBeside(*pMoved, *pBottom, dwSide),
                                 "the pane is not beside the bottom pane:" + PlacesText(PlacesOf(*pFrame)));
                 }},
            };
        });
    }
}

// The user docks a pane below Right (the program's start-up docks it at
// the left), floats it again by a double click on its caption, drags it
// away from the panes and closes the program.  At the next start it floats where it was, and a double
// click on its floating frame's caption docks it at the right, the side
// it was docked at last, not where the start-up had put it.
TEST_F(LayoutAcrossARestartTest, APaneFloatedByTheUserDocksAtItsLastSideByADoubleClickAfterARestart)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    const CRestartFrame::StartUp startUp = [](CRestartFrame& frame) {
        CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 300));
        return LeftGroupAndRight(frame) && pMoved != nullptr &&
               pMoved->DockBesidePane(frame.Pane(kLeftBelowId), CBRS_ALIGN_BOTTOM);
    };
    const Places closed = Run(app, startUp, [](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPDockingControlBar* pMoved = frame.Pane(kMovedId);
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        std::vector<CScriptedApp::NamedStep> steps =
            DockBelowByTheMouse(app, frame, input, *pMoved, *frame.Pane(kRightId));
        steps.insert(steps.end(), {
            {"the user moves to its caption", [=] { pInput->MoveTo(CaptionPoint(*pMoved), 0); }},
            {"and double-clicks it", [=] { pInput->DoubleClick(CaptionPoint(*pMoved)); }},
            {"it floats", [=] { pApp->Check(pMoved->GetParentMiniFrame(TRUE) != nullptr, "the pane floats"); }},
            {"the user moves to its floating frame's caption",
             [=] { pInput->MoveTo(FloatingCaptionPoint(*pMoved), 0); }},
            {"and drags the frame by it", [=] { pInput->Press(FloatingCaptionPoint(*pMoved)); }},
            {"into the middle of the frame, away from the panes",
             [=] { MoveInSteps(*pInput, WindowRectOf(*pFrame).CenterPoint()); }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            {"it still floats",
             [=] { pApp->Check(pMoved->GetParentMiniFrame(TRUE) != nullptr, "the pane still floats"); }},
        });
        return steps;
    });
    ASSERT_NE(std::string::npos, closed.at("Moved").find("floating")) << PlacesText(closed);
    Run(app, startUp, [&closed](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPDockingControlBar* pMoved = frame.Pane(kMovedId);
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        const Places* pClosed = &closed;
        return std::vector<CScriptedApp::NamedStep>{
            {"the pane floats where it was",
             [=] {
                 pApp->Check(PlacesOf(*pFrame).at("Moved") == pClosed->at("Moved"),
                             "the pane is not where it was:" + PlacesText(PlacesOf(*pFrame)));
             }},
            {"the user moves to its floating frame's caption",
             [=] { pInput->MoveTo(FloatingCaptionPoint(*pMoved), 0); }},
            {"and double-clicks it", [=] { pInput->DoubleClick(FloatingCaptionPoint(*pMoved)); }},
            {"it docks at the right",
             [=] {
                 pApp->Check(pMoved->GetParentMiniFrame(TRUE) == nullptr &&
                                 pMoved->GetDockedSide() == CBRS_ALIGN_RIGHT,
                             "the pane is not docked at the right:" + PlacesText(PlacesOf(*pFrame)));
             }},
        };
    });
}

// The program floats Moved as it starts (it was never docked).  The user
// double-clicks its floating frame's caption: it docks at the left as
// large as it floated, not pressed to a sliver; floated again by a double
// click on its caption and docked again the same way, it docks so again;
// and after a restart, where it comes back docked, so it stays.
TEST_F(LayoutAcrossARestartTest, APaneTheProgramFloatsDocksAsLargeAsItFloatedByADoubleClick)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    const CRestartFrame::StartUp startUp = [](CRestartFrame& frame) {
        CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
        CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(220, 160));
        return pRight != nullptr && pMoved != nullptr && pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
               pMoved->FloatBar(CRect(420, 120, 640, 280), ZUDP_DM_MENU, TRUE);
    };
    std::string docked;
    const Places closed = Run(app, startUp, [&docked](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPDockingControlBar* pMoved = frame.Pane(kMovedId);
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        std::string* pDocked = &docked;
        std::vector<CScriptedApp::NamedStep> steps;
        for (const char* time : {"the first time", "the second time"}) {
            const std::string when = time;
            if (when == "the second time") {
                steps.push_back({"the user moves to Moved's caption",
                                 [=] { pInput->MoveTo(CaptionPoint(*pMoved), 0); }});
                steps.push_back({"and double-clicks it", [=] { pInput->DoubleClick(CaptionPoint(*pMoved)); }});
                steps.push_back({"Moved floats", [=] {
                                     pApp->Check(pMoved->GetParentMiniFrame(TRUE) != nullptr, "Moved does not float");
                                 }});
            }
            steps.push_back({"the user moves to Moved's floating frame's caption",
                             [=] { pInput->MoveTo(FloatingCaptionPoint(*pMoved), 0); }});
            steps.push_back({"and double-clicks it", [=] { pInput->DoubleClick(FloatingCaptionPoint(*pMoved)); }});
            steps.push_back({"Moved docks at the left as wide as it floated", [=] {
                                 pFrame->RecalcLayout();
                                 const std::string place = PlacesOf(*pFrame).at("Moved");
                                 const int nWidth = WindowRectOf(*pMoved).Width();
                                 pApp->Check(pMoved->GetParentMiniFrame(TRUE) == nullptr &&
                                                 pMoved->GetDockedSide() == CBRS_ALIGN_LEFT && nWidth == 220,
                                             when + ": Moved is " + place + ", " + std::to_string(nWidth) +
                                                 " pixels wide, not docked at the left 220 pixels wide");
                                 if (when == "the first time")
                                     *pDocked = place;
                                 else
                                     pApp->Check(place == *pDocked, "Moved is " + place + ", not " + *pDocked);
                             }});
        }
        return steps;
    });
    ASSERT_FALSE(docked.empty());
    EXPECT_EQ(docked, closed.at("Moved")) << "as the user closes the program";
    const Places again = Run(app, startUp, nullptr);
    EXPECT_EQ(PlacesText(closed), PlacesText(again)) << "the next start";
}

// The user double-clicks the caption of a tabbed pane below Right: it
// floats with both its tabs, and comes back floating with them at the
// next starts.
TEST_F(LayoutAcrossARestartTest, ATabbedPaneTheUserFloatsComesBackFloatingWithItsTabs)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    const CRestartFrame::StartUp startUp = TabsBelowRight;
    RunAcrossRestarts("a double click", startUp, [](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPDockingControlBar* pTabA = frame.Pane(kTabAId);
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        return std::vector<CScriptedApp::NamedStep>{
            {"the user moves to the tabbed pane's caption",
             [=] {
                 CZUDPBaseTabbedBar* pTabbed = pTabA->GetParentTabbedBar();
                 pApp->Check(pTabbed != nullptr, "Tab A is a tab");
                 if (pTabbed != nullptr)
                     pInput->MoveTo(CaptionPoint(*pTabbed), 0);
             }},
            {"and double-clicks it",
             [=] {
                 CZUDPBaseTabbedBar* pTabbed = pTabA->GetParentTabbedBar();
                 if (pTabbed != nullptr)
                     pInput->DoubleClick(CaptionPoint(*pTabbed));
             }},
            {"it floats with its tabs",
             [=] {
                 pApp->Check(pTabA->GetParentTabbedBar() != nullptr && pTabA->GetParentMiniFrame(TRUE) != nullptr,
                             "Tab A floats as a tab");
             }},
        };
    });
}

namespace {

// The side of the dock bar a toolbar is docked in; 0 when it floats.
DWORD ToolBarSide(CRestartFrame& frame, CZUDPToolBar& bar)
{
    CZUDPDockBar* pDockBar = frame.GetDockManager()->FindDockBarOfBar(&bar);
    return bar.GetParentMiniFrame(TRUE) == nullptr && pDockBar != nullptr ? pDockBar->GetDockedSide() : 0;
}

} // namespace

// The program docks its View toolbar at the bottom as it starts.  The user
// drags it by its gripper into the middle of the frame, where it floats,
// and closes the program.  At the next start View floats where it was,
// and a double click on its floating frame's caption docks it at the
// bottom, where it was docked last, not at the first dock bar.
TEST_F(LayoutAcrossARestartTest, AFloatedToolbarDocksAtItsLastSideByADoubleClickAfterARestart)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    const CRestartFrame::StartUp startUp = [](CRestartFrame& frame) {
        CZUDPToolBar* pView = frame.MakeDockBars() ? frame.MakeToolBar(kViewBarId, "View") : nullptr;
        if (pView != nullptr)
            frame.DockBarAtSite(pView, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
        return pView != nullptr;
    };
    CRect rectFloating;
    Run(app, startUp, [&rectFloating](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPToolBar* pView = frame.ToolBar(kViewBarId);
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        CRect* pFloating = &rectFloating;
        return std::vector<CScriptedApp::NamedStep>{
            {"View is docked at the bottom",
             [=] { pApp->Check(ToolBarSide(*pFrame, *pView) == CBRS_ALIGN_BOTTOM, "View is not at the bottom"); }},
            {"the user moves to View's gripper", [=] { pInput->MoveTo(GripperPoint(*pView), 0); }},
            {"and presses it", [=] { pInput->Press(GripperPoint(*pView)); }},
            {"drags it into the middle of the frame",
             [=] { MoveInSteps(*pInput, WindowRectOf(*pFrame).CenterPoint(), 12); }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            {"View floats",
             [=] {
                 CZUDPMiniFrameWnd* pMiniFrame = pView->GetParentMiniFrame(TRUE);
                 pApp->Check(pMiniFrame != nullptr, "View does not float");
                 if (pMiniFrame != nullptr)
                     *pFloating = WindowRectOf(*pMiniFrame);
             }},
        };
    });
    ASSERT_FALSE(rectFloating.IsRectEmpty());
    Run(app, startUp, [&rectFloating](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPToolBar* pView = frame.ToolBar(kViewBarId);
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        const CRect rectSaved = rectFloating;
        return std::vector<CScriptedApp::NamedStep>{
            {"View floats where it was",
             [=] {
                 CZUDPMiniFrameWnd* pMiniFrame = pView->GetParentMiniFrame(TRUE);
                 pApp->Check(pMiniFrame != nullptr && WindowRectOf(*pMiniFrame) == rectSaved,
                             "View is not floating at " + RectText(rectSaved));
             }},
            {"the user moves to its floating frame's caption",
             [=] { pInput->MoveTo(FloatingCaptionPoint(*pView), 0); }},
            {"and double-clicks it", [=] { pInput->DoubleClick(FloatingCaptionPoint(*pView)); }},
            {"View is docked at the bottom",
             [=] {
                 pApp->Check(ToolBarSide(*pFrame, *pView) == CBRS_ALIGN_BOTTOM,
                             "View is docked at side " + std::to_string(ToolBarSide(*pFrame, *pView)) +
                                 ", not at the bottom");
             }},
        };
    });
}

namespace {

// The program's start-up: a group at the left of the tabbed pane (Tab A,
// Tab B) with Left, Float and Hide below it, one below the other, and
// Right alone at the right; panes pin away at every side.
bool PinnableGroups(CRestartFrame& frame)
{
    if (!frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;
    CZUDPDockingControlBar* pTabA = frame.MakePane(kTabAId, "Tab A", CSize(240, 150));
    CZUDPDockingControlBar* pTabB = frame.MakePane(kTabBId, "Tab B", CSize(240, 150));
    CZUDPDockingControlBar* pLeft = frame.MakePane(kLeftId, "Left", CSize(240, 150));
    CZUDPDockingControlBar* pFloat = frame.MakePane(kFloatId, "Float", CSize(240, 150));
    CZUDPDockingControlBar* pHide = frame.MakePane(kHideId, "Hide", CSize(240, 150));
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    if (pTabA == nullptr || pTabB == nullptr || pLeft == nullptr || pFloat == nullptr || pHide == nullptr ||
        pRight == nullptr || !pTabA->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) ||
        pTabB->DockIntoTabs(pTabA, ZUDP_DOCK_BY_TARGET, FALSE) != pTabB || pTabA->GetParentTabbedBar() == nullptr)
        return false;
    return pLeft->DockBesidePane(pTabA->GetParentTabbedBar(), CBRS_ALIGN_BOTTOM) &&
           pFloat->DockBesidePane(pLeft, CBRS_ALIGN_BOTTOM) && pHide->DockBesidePane(pFloat, CBRS_ALIGN_BOTTOM) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE);
}

// Whether two sets of places are the same, but for a whole percent of
// the frame's client height either way in each edge: a tree splits its
// space by the panes' shares in whole percent, so a pane back in its
// place may lie a few pixels off.
const int kOnePercentOfTheClient = 7;
bool NearlyTheSamePlaces(const Places& a, const Places& b)
{
    if (a.size() != b.size())
        return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first)
            return false;
        // "docked at left (x, y, x, y)": the words, then the four edges.
        const std::string& p = ia->second;
        const std::string& q = ib->second;
        const size_t ap = p.find('('), aq = q.find('(');
        if (ap == std::string::npos || aq == std::string::npos || p.substr(0, ap) != q.substr(0, aq) ||
            p.substr(p.find(')')) != q.substr(q.find(')')))
            return p == q;
        int e[4] = {}, f[4] = {};
        if (std::sscanf(p.c_str() + ap, "(%d, %d, %d, %d)", &e[0], &e[1], &e[2], &e[3]) != 4 ||
            std::sscanf(q.c_str() + aq, "(%d, %d, %d, %d)", &f[0], &f[1], &f[2], &f[3]) != 4)
            return false;
        for (int k = 0; k < 4; ++k)
            if (std::abs(e[k] - f[k]) > kOnePercentOfTheClient)
                return false;
    }
    return true;
}

// The user maximizes the frame by a click of the system's own mouse on its
// caption's maximize box: the system asks the frame where the press lies
// and tracks the press on the box itself until the release, which both
// wait in the queue by then (the system's tracking takes only the mouse's
// messages: no step of the script runs between them).  The box is found
// by the frame's own hit test along its caption.
void AppendMaximizeSteps(std::vector<CScriptedApp::NamedStep>& steps, CScriptedApp& app, CWnd& frame)
{
    CScriptedApp* pApp = &app;
    const HWND hFrame = frame.GetSafeHwnd();
    auto pMouse = std::make_shared<trovtest::CSystemMouse>();
    steps.push_back({"the user moves onto the frame's maximize box", [=] {
                         CRect rect;
                         ::GetWindowRect(hFrame, &rect);
                         const int nBottom = rect.top + 2 * ::GetSystemMetrics(SM_CYSIZEFRAME) +
                                             ::GetSystemMetrics(SM_CYCAPTION);
                         auto onBox = [hFrame](int x, int y) {
                             return ::SendMessageA(hFrame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON;
                         };
                         // Its top right corner, then the middle of the box.
                         CPoint ptBox(-1, -1);
                         for (int y = rect.top; y < nBottom && ptBox.x < 0; ++y)
                             for (int x = rect.right - 1; x >= rect.left && ptBox.x < 0; --x)
                                 if (onBox(x, y))
                                     ptBox = CPoint(x, y);
                         if (ptBox.x >= 0) {
                             int nLeft = ptBox.x, nBoxBottom = ptBox.y;
                             while (onBox(nLeft - 1, ptBox.y))
                                 --nLeft;
                             while (onBox(ptBox.x, nBoxBottom + 1))
                                 ++nBoxBottom;
                             ptBox = CPoint((nLeft + ptBox.x) / 2, (ptBox.y + nBoxBottom) / 2);
                         }
                         pApp->Check(ptBox.x >= 0, "the frame's caption has no maximize box");
                         if (ptBox.x < 0)
                             return;
                         pApp->Check(pMouse->MoveTo(ptBox) != FALSE, "the cursor did not come onto the box");
                         pApp->NextWhen("the move taken in", [] { return trovtest::InputTakenIn(QS_MOUSEMOVE); });
                     }});
    steps.push_back({"and clicks it", [=] {
                         pApp->Check(pMouse->Press(PrimaryMouseButton()) && pMouse->Release(PrimaryMouseButton()),
                                     "the click was not sent");
                         pApp->NextWhen("the click taken in", [] { return trovtest::InputTakenIn(QS_MOUSEBUTTON); });
                     }});
    steps.push_back({"the frame is maximized", [=] {
                         pApp->Check(::IsZoomed(hFrame) != FALSE, "the frame is not maximized");
                     }});
}

// The user moves to the pane's pin, clicks it and lets go: the pane goes
// to its strip and slides in behind it.
void AppendPinSteps(std::vector<CScriptedApp::NamedStep>& steps, CScriptedApp& app, UserInput& input,
                    CZUDPDockingControlBar* pPane)
{
    CScriptedApp* pApp = &app;
    UserInput* pInput = &input;
    steps.push_back({"the user moves to the pane's pin",
                     [=] { pInput->MoveTo(CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN), 0); }});
    steps.push_back({"and clicks it", [=] { pInput->Press(CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN)); }});
    steps.push_back({"and lets go", [=] { pInput->Release(pInput->Cursor()); }});
    steps.push_back({"the pane went to its strip", [=] {
                         pApp->Check(pPane->IsAutoHideMode(), "the pin did not send the pane away");
                         pApp->Check(trovtest::PumpUntil([=] { return !pPane->IsSliding() && !pPane->IsWindowVisible(); }),
                                     "the pane did not slide in behind its strip");
                     }});
}

// The user rests the mouse on the pinned pane's button on its strip until
// the pane slides out.
void AppendSlideOutSteps(std::vector<CScriptedApp::NamedStep>& steps, CScriptedApp& app, UserInput& input,
                         CZUDPDockingControlBar* pPane)
{
    CScriptedApp* pApp = &app;
    UserInput* pInput = &input;
    steps.push_back({"the user rests the mouse on the pane's button on its strip", [=] {
                         pApp->Check(pPane->IsAutoHideMode() && !pPane->IsWindowVisible(), "the pane is not pinned");
                         pInput->MoveTo(StripButtonPoint(*pPane), 0);
                     }});
    steps.push_back({"the pane slides out", [=] {
                         pApp->Check(trovtest::PumpUntil([=] { return !pPane->IsSliding() && pPane->IsWindowVisible(); }),
                                     "resting on its button did not bring the pane out");
                     }});
}

} // namespace

// The user clicks the pin of a pane of the group at the left (it goes to
// the strip) and closes the program.  At the next start the pane is on
// its strip; the user rests the mouse on its button until it slides out,
// moves into it and clicks its pin: the pane goes back into its group,
// where it was before it was pinned, and the group is as it was; so it
// is at the start after.  The pane pinned is one in the middle of the
// group, its last one, or Right, alone at its side.
TEST_F(LayoutAcrossARestartTest, APanePinnedAwayGoesBackIntoItsGroupAfterARestart)
{
    const struct {
        const char* what;
        UINT nPinned;
    } cases[] = {
        {"Float, in the middle of the group", kFloatId},
        {"Hide, the group's last pane", kHideId},
        {"Right, alone at the right", kRightId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::InitFrameworkForTests();
        CWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
        const UINT nPinned = c.nPinned;
        Places before;
        Run(app, PinnableGroups, [nPinned, &before](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pPane = frame.Pane(nPinned);
            CRestartFrame* pFrame = &frame;
            Places* pBefore = &before;
            std::vector<CScriptedApp::NamedStep> steps{
                {"the places before the pin", [=] { *pBefore = PlacesOf(*pFrame); }}};
            AppendPinSteps(steps, app, input, pPane);
            return steps;
        });
        ASSERT_FALSE(before.empty());
        Places unpinned;
        Run(app, PinnableGroups, [nPinned, &unpinned](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pPane = frame.Pane(nPinned);
            CRestartFrame* pFrame = &frame;
            CScriptedApp* pApp = &app;
            UserInput* pInput = &input;
            Places* pUnpinned = &unpinned;
            std::vector<CScriptedApp::NamedStep> steps;
            AppendSlideOutSteps(steps, app, input, pPane);
            steps.insert(steps.end(), {
                {"the user moves into the pane", [=] { pInput->MoveTo(WindowRectOf(*pPane).CenterPoint(), 0); }},
                {"and to its pin", [=] { pInput->MoveTo(CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN), 0); }},
                {"and clicks it", [=] { pInput->Press(CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN)); }},
                {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
                {"the pane is back",
                 [=] {
                     pApp->Check(!pPane->IsAutoHideMode(), "the pin did not bring the pane back");
                     pFrame->RecalcLayout();
                     *pUnpinned = PlacesOf(*pFrame);
                 }},
            });
            return steps;
        });
        EXPECT_TRUE(NearlyTheSamePlaces(before, unpinned))
            << "before the pin:" << PlacesText(before) << "\nunpinned after the restart:" << PlacesText(unpinned);
        const Places again = Run(app, PinnableGroups, nullptr);
        EXPECT_EQ(PlacesText(unpinned), PlacesText(again)) << "the start after";
    }
}

// A group of two at the right: Right above Below right.
bool RightGroupOfTwo(CRestartFrame& frame)
{
    if (!frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    CZUDPDockingControlBar* pBelow = frame.MakePane(kLeftBelowId, "Below right", CSize(200, 300));
    return pRight != nullptr && pBelow != nullptr && pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pBelow->DockBesidePane(pRight, CBRS_ALIGN_BOTTOM);
}

// The user closes a pane of a group and pins another (or the whole group,
// Ctrl held), or pins first and closes after: the strip that comes at the
// frame's edge moves the group off it, with the closed pane in it.  The
// next start and the one after show every pane where the close left it,
// the group as wide as it was and the closed pane within it: its room,
// given back to its neighbour at the start, widened the group by the
// strip's width at each start; and a pane pinned before its strip moved
// the group, pinned again at the start from its place, gave the closed
// pane the strip's width as it left.
TEST_F(LayoutAcrossARestartTest, AGroupWithAClosedPaneThatAStripMovedComesBackAsWideAsItWas)
{
    const struct {
        const char* what;
        bool (*startUp)(CRestartFrame&);
        UINT nClosed;
        UINT nPinned;
        bool bCtrl;
        bool bPinFirst;
    } cases[] = {
        {"Hide closed below Float, Left pinned", PinnableGroups, kHideId, kLeftId, false, false},
        {"Float closed above Hide, Hide pinned", PinnableGroups, kFloatId, kHideId, false, false},
        {"Left closed, the group pinned whole by Hide's pin, Ctrl held", PinnableGroups, kLeftId, kHideId, true, false},
        {"Right pinned, then Below right, alone left in the group, closed", RightGroupOfTwo, kLeftBelowId, kRightId,
         false, true},
    };
    for (const auto& c : cases) {
        const UINT nClosed = c.nClosed, nPinned = c.nPinned;
        const bool bCtrl = c.bCtrl, bPinFirst = c.bPinFirst;
        RunAcrossRestarts(c.what, c.startUp, [=](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pClosed = frame.Pane(nClosed);
            CZUDPDockingControlBar* pPinned = frame.Pane(nPinned);
            CScriptedApp* pApp = &app;
            UserInput* pInput = &input;
            const std::vector<CScriptedApp::NamedStep> close{
                {"the user moves to the pane's close button",
                 [=] { pInput->MoveTo(CaptionButtonPoint(*pClosed, ZUDP_PANE_HIT_CLOSE), 0); }},
                {"and clicks it", [=] { pInput->Press(CaptionButtonPoint(*pClosed, ZUDP_PANE_HIT_CLOSE)); }},
                {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
                {"the pane is closed",
                 [=] { pApp->Check(!pClosed->IsWindowVisible(), "the close button did not close the pane"); }},
            };
            std::vector<CScriptedApp::NamedStep> steps;
            if (!bPinFirst)
                steps = close;
            auto ctrl = std::make_shared<std::unique_ptr<trovtest::HeldKey>>();
            if (bCtrl)
                steps.push_back({"the user holds Ctrl", [=] { *ctrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL); }});
            AppendPinSteps(steps, app, input, pPinned);
            if (bCtrl)
                steps.push_back({"and lets Ctrl go", [=] { ctrl->reset(); }});
            if (bPinFirst)
                steps.insert(steps.end(), close.begin(), close.end());
            return steps;
        });
    }
}

// The user maximizes the frame (and pins Float, in the middle of the left
// group, and Right, alone at the right) and closes the program.  The next
// start and the one after show the frame maximized and every pane where it
// was.  The layout loads as the frame is made: made at the work area, and
// maximized only as the program showed it, the frame laid the loaded
// layout out for a smaller client area elsewhere on the screen, which
// moved the left group's splits by a pixel at every start (each share
// rounded again) and each pinned pane by the frame's border.
TEST_F(MaximizedFrameLayoutTest, TheLayoutOfAFrameLeftMaximizedComesBackAsItWas)
{
    const struct {
        const char* what;
        bool bPin;
    } cases[] = {
        {"the groups as the start-up docks them", false},
        {"Float and Right pinned", true},
    };
    for (const auto& c : cases) {
        const bool bPin = c.bPin;
        RunAcrossRestarts(c.what, PinnableGroups, [bPin](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            std::vector<CScriptedApp::NamedStep> steps;
            AppendMaximizeSteps(steps, app, frame);
            if (bPin)
                for (UINT nID : {kFloatId, kRightId})
                    AppendPinSteps(steps, app, input, frame.Pane(nID));
            return steps;
        });
    }
}

// The user closes Tab A by the close button of the tabbed pane at the
// left (Tab A and Tab B), clicks the tabbed pane's pin (Tab B goes to the
// strip; the tabbed pane stays in its group for its closed tab) and
// closes the program.  At the next start Tab B is on its strip; unpinned,
// it goes back into the tabbed pane that holds Tab A, as it does in the
// same run, not into a group of its own; the start after shows it there.
TEST_F(LayoutAcrossARestartTest, ATabPinnedFromATabbedPaneWithAClosedTabGoesBackIntoItAfterARestart)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
    Run(app, PinnableGroups, [](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        // The tabbed pane is found again at each step from its tab.
        auto tabbed = [pFrame]() -> CZUDPDockingControlBar& { return *pFrame->Pane(kTabBId)->GetParentTabbedBar(); };
        return std::vector<CScriptedApp::NamedStep>{
            {"the user moves to the tabbed pane's close button",
             [=] { pInput->MoveTo(CaptionButtonPoint(tabbed(), ZUDP_PANE_HIT_CLOSE), 0); }},
            {"and clicks it", [=] { pInput->Press(CaptionButtonPoint(tabbed(), ZUDP_PANE_HIT_CLOSE)); }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            {"Tab A is closed",
             [=] {
                 pApp->Check(!pFrame->Pane(kTabAId)->IsWindowVisible() && pFrame->Pane(kTabBId)->IsWindowVisible(),
                             "the close button did not close Tab A alone");
             }},
            {"the user moves to the tabbed pane's pin",
             [=] { pInput->MoveTo(CaptionButtonPoint(tabbed(), ZUDP_PANE_HIT_PIN), 0); }},
            {"and clicks it", [=] { pInput->Press(CaptionButtonPoint(tabbed(), ZUDP_PANE_HIT_PIN)); }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            {"Tab B went to its strip, Tab A stayed in the tabbed pane",
             [=] {
                 CZUDPDockingControlBar* pTabB = pFrame->Pane(kTabBId);
                 pApp->Check(pTabB->IsAutoHideMode() && pFrame->Pane(kTabAId)->GetParentTabbedBar() != nullptr,
                             "the pin did not send Tab B away from the tabbed pane");
                 pApp->Check(trovtest::PumpUntil([=] { return !pTabB->IsSliding() && !pTabB->IsWindowVisible(); }),
                             "Tab B did not slide in behind its strip");
             }},
        };
    });
    const Places unpinned = Run(app, PinnableGroups, [](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        auto tabB = [pFrame]() -> CZUDPDockingControlBar& { return *pFrame->Pane(kTabBId); };
        return std::vector<CScriptedApp::NamedStep>{
            {"Tab B is on its strip",
             [=] { pApp->Check(tabB().IsAutoHideMode() && !tabB().IsWindowVisible(), "Tab B is not pinned"); }},
            {"the user rests the mouse on its button on the strip", [=] { pInput->MoveTo(StripButtonPoint(tabB()), 0); }},
            {"Tab B slides out",
             [=] {
                 pApp->Check(trovtest::PumpUntil([=] { return !tabB().IsSliding() && tabB().IsWindowVisible(); }),
                             "resting on its button did not bring Tab B out");
             }},
            {"the user moves into it", [=] { pInput->MoveTo(WindowRectOf(tabB()).CenterPoint(), 0); }},
            {"and to its pin", [=] { pInput->MoveTo(CaptionButtonPoint(tabB(), ZUDP_PANE_HIT_PIN), 0); }},
            {"and clicks it", [=] { pInput->Press(CaptionButtonPoint(tabB(), ZUDP_PANE_HIT_PIN)); }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            {"Tab B is back in the tabbed pane that holds Tab A",
             [=] {
                 CZUDPBaseTabbedBar* pTabbed = tabB().GetParentTabbedBar();
                 pApp->Check(!tabB().IsAutoHideMode() && pTabbed != nullptr &&
                                 pFrame->Pane(kTabAId)->GetParentTabbedBar() == pTabbed,
                             "unpinned, Tab B is not back as a tab beside Tab A");
             }},
        };
    });
    ASSERT_FALSE(unpinned.empty());
    const Places again = Run(app, PinnableGroups, nullptr);
    EXPECT_EQ(PlacesText(unpinned), PlacesText(again)) << "the start after";
}

namespace {

// The program's start-up: a pane alone at each side of the frame, each
// pinnable (Top is made with the id of Moved).
bool APaneAtEachSide(CRestartFrame& frame)
{
    if (!frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;
    CZUDPDockingControlBar* pLeft = frame.MakePane(kLeftId, "Left", CSize(200, 300));
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    CZUDPDockingControlBar* pTop = frame.MakePane(kMovedId, "Top", CSize(400, 120));
    CZUDPDockingControlBar* pBottom = frame.MakePane(kBottomId, "Bottom", CSize(400, 120));
    return pLeft != nullptr && pRight != nullptr && pTop != nullptr && pBottom != nullptr &&
           pLeft->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pTop->DockToFrameSide(CBRS_ALIGN_TOP, nullptr, FALSE) &&
           pBottom->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE);
}
const UINT kPaneAtEachSide[] = {kLeftId, kRightId, kMovedId, kBottomId};

// The user clicks each pane's pin; each goes to its strip.
std::vector<CScriptedApp::NamedStep> PinEach(CScriptedApp& app, CRestartFrame& frame, UserInput& input)
{
    std::vector<CScriptedApp::NamedStep> steps;
    for (UINT nID : kPaneAtEachSide)
        AppendPinSteps(steps, app, input, frame.Pane(nID));
    return steps;
}

// The user rests the mouse on each pinned pane's button on its strip until
// the pane slides out, and moves away until it slides back in: where each
// showed, in the frame's client area.
std::vector<CScriptedApp::NamedStep> SlideEachOut(CScriptedApp& app, CRestartFrame& frame, UserInput& input,
                                                  Places& shown)
{
    std::vector<CScriptedApp::NamedStep> steps;
    for (UINT nID : kPaneAtEachSide) {
        CZUDPDockingControlBar* pPane = frame.Pane(nID);
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        Places* pShown = &shown;
        AppendSlideOutSteps(steps, app, input, pPane);
        steps.push_back({"where it slid out", [=] {
                             CRect rect = WindowRectOf(*pPane);
                             pFrame->ScreenToClient(&rect);
                             CString title;
                             pPane->GetWindowText(title);
                             (*pShown)[title.GetString()] = "slid out at " + RectText(rect);
                         }});
        steps.push_back({"the mouse goes away, beyond the frame",
                         [=] { pInput->MoveTo(WindowRectOf(*pFrame).BottomRight() + CSize(8, 8), 0); }});
        steps.push_back({"the pane slides back in", [=] {
                             pApp->Check(trovtest::PumpUntil([=] {
                                             return !pPane->IsSliding() && !pPane->IsWindowVisible();
                                         }),
                                         "the pane did not slide back in");
                         }});
    }
    return steps;
}

// The user pins the pane at each side (it goes to its strip), slides each
// out by resting the mouse on its button and closes the program; the user
// maximized the frame first, when asked.  Every close after saves the same
// bytes, whether the user left the panes on their strips or slid them out
// (a pane on a strip is saved with its place on the screen, which the load
// takes into the frame's client area), and each pane slides out where it
// did in the first run.
void LayoutAcrossARestartTest::PinEachSlideOutAndStartAgain(CPoint origin, bool bMaximized)
{
    trovtest::InitFrameworkForTests();
    const CString company = CompanyKey() + "\\" + std::to_string(++m_nCase).c_str();
    CWorkspaceApp app(company);
    auto saved = [&company] {
        std::vector<trovtest::RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string("Software\\") + (LPCTSTR)company, values);
        return values;
    };
    Places inTheRun;
    RunFrame<CRestartFrame>(
        app, APaneAtEachSide,
        [&inTheRun, bMaximized](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            std::vector<CScriptedApp::NamedStep> steps;
            if (bMaximized)
                AppendMaximizeSteps(steps, app, frame);
            for (auto& step : PinEach(app, frame, input))
                steps.push_back(std::move(step));
            for (auto& step : SlideEachOut(app, frame, input, inTheRun))
                steps.push_back(std::move(step));
            return steps;
        },
        origin);
    ASSERT_EQ(4u, inTheRun.size()) << PlacesText(inTheRun);
    std::vector<trovtest::RegistryValue> savedBefore = saved();
    // The next start leaves the panes on their strips (a pane slid out
    // and back in lies where its slide left it); the one after slides
    // each out.
    for (const bool bSlideOut : {false, true}) {
        const char* start = bSlideOut ? "the start after" : "the next start";
        Places again;
        RunFrame<CRestartFrame>(
            app, APaneAtEachSide,
            [&again, bSlideOut](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
                return bSlideOut ? SlideEachOut(app, frame, input, again) : std::vector<CScriptedApp::NamedStep>();
            },
            origin);
        if (bSlideOut) {
            EXPECT_EQ(PlacesText(inTheRun), PlacesText(again)) << start;
        }
        const std::vector<trovtest::RegistryValue> savedNow = saved();
        EXPECT_EQ("", trovtest::SavesDifference(savedBefore, savedNow)) << start << ": its close saved";
        savedBefore = savedNow;
    }
}

} // namespace

// The program's frame opens at the screen's origin, or away from it, or
// the user maximizes it.  A frame left maximized comes back maximized, and
// its layout loads as it is made: made at the work area, with its borders
// on the screen, and maximized only as the program showed it, it had its
// client area elsewhere on the screen, and a pane on its strip, put at its
// place saved on the screen, lay 4 pixels off its slider (every close
// saved other bytes than the one before).
TEST_F(LayoutAcrossARestartTest, PanesPinnedAtEachSideSlideOutWhereTheyDidAndAreSavedAlikeAfterRestarts)
{
    const struct {
        const char* what;
        CPoint origin;
        bool bMaximized;
    } cases[] = {
        {"the frame at the screen's origin", CPoint(0, 0), false},
        {"the frame away from the screen's origin", CPoint(150, 120), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PinEachSlideOutAndStartAgain(c.origin, c.bMaximized);
    }
}

// The same with the frame maximized by the user.
TEST_F(MaximizedFrameLayoutTest, PanesPinnedAtEachSideOfAFrameTheUserMaximizedSlideOutWhereTheyDidAfterRestarts)
{
    PinEachSlideOutAndStartAgain(CPoint(0, 0), true);
}

namespace {

// Where the strips of the pinned panes lie, in the frame's client area.
Places StripsOf(CRestartFrame& frame)
{
    Places strips;
    for (const auto& pane : frame.Panes()) {
        CZUDPAutoHideToolBar* pStrip = ::IsWindow(pane->GetSafeHwnd()) ? pane->GetAutoHideStrip() : nullptr;
        if (pStrip == nullptr)
            continue;
        CRect rect = WindowRectOf(*pStrip);
        frame.ScreenToClient(&rect);
        CString title;
        pane->GetWindowText(title);
        strips[title.GetString()] = "a strip at " + SideName(pane->GetDockedSide()) + " " + RectText(rect);
    }
    return strips;
}

// The auto-hide dock bars at the left and the right run the frame's whole
// height, the top one lies between them: the strips at the left and the
// right begin 4 pixels below the band of the top strips, or below the top
// of their own dock bar while the top holds none.  What breaks the rule,
// empty when nothing does.
std::string StripsOffTheirCorner(CRestartFrame& frame)
{
    CZUDPDockManager& dock = *frame.GetDockManager();
    CZUDPAutoHideDockBar* pTop = dock.FindAutoHideDockBar(CBRS_ALIGN_TOP);
    const CRect rectTop = pTop != nullptr ? WindowRectOf(*pTop) : CRect();
    std::string broken;
    for (DWORD dwSide : {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
        CZUDPAutoHideDockBar* pSide = dock.FindAutoHideDockBar(dwSide);
        if (pSide == nullptr)
            continue;
        const int nBelow = rectTop.IsRectEmpty() ? WindowRectOf(*pSide).top : rectTop.bottom;
        for (const auto& pane : frame.Panes()) {
            CZUDPAutoHideToolBar* pStrip = ::IsWindow(pane->GetSafeHwnd()) ? pane->GetAutoHideStrip() : nullptr;
            if (pStrip == nullptr || pStrip->GetParentDockBar() != pSide)
                continue;
            const int nTop = WindowRectOf(*pStrip).top;
            if (nTop != nBelow + 4)
                broken += "\n  the strip at " + SideName(dwSide) + " begins at " + std::to_string(nTop) +
                          " on the screen, not at " + std::to_string(nBelow + 4) + " (the top strips' band " +
                          RectText(rectTop) + ")";
        }
    }
    return broken;
}

} // namespace

// The user pins the panes at the top, the left and the right: their strips
// come at the frame's edges, those at the left and the right below the
// band of the top strips.  The user then narrows and widens the frame by
// its right border, tears Bottom off by its caption and docks it back by
// a double click, twice each, unpins Top and pins it again; the strips at
// the sides stay below the top strips' band, and go to the top of their
// side while the top holds none.  (The corners were measured on the dock
// bars' windows before the layout pass had moved them: the strips of a
// side that had just come, or that a pass laid out at a size one pixel
// larger and back, lay at the top of their side, beside the top strips,
// until another pass came.)  The next start and the one after show the
// strips where the close left them.
TEST_F(LayoutAcrossARestartTest, StripsAtTheSidesBeginBelowTheTopStripsAndComeBackThere)
{
    CZUDPDockManager::SetGlobalDockMode(128);
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
    Places atClose;
    RunFrame<CRestartFrame>(app, APaneAtEachSide, [&atClose](CScriptedApp& app, CRestartFrame& frame,
                                                             UserInput& input) {
        CRestartFrame* pFrame = &frame;
        CScriptedApp* pApp = &app;
        UserInput* pInput = &input;
        CZUDPDockingControlBar* pTop = frame.Pane(kMovedId);
        CZUDPDockingControlBar* pBottom = frame.Pane(kBottomId);
        Places* pAtClose = &atClose;
        std::vector<CScriptedApp::NamedStep> steps;
        auto check = [=](const char* after) {
            return CScriptedApp::NamedStep{"the strips at the sides begin below the top strips", [=] {
                                               pApp->Check(StripsOffTheirCorner(*pFrame).empty(),
                                                           std::string(after) + ":" + StripsOffTheirCorner(*pFrame));
                                           }};
        };
        for (UINT nID : {kMovedId, kLeftId, kRightId}) {
            AppendPinSteps(steps, app, input, frame.Pane(nID));
            steps.push_back(check("the pin clicked"));
        }
        for (int i = 0; i < 2; ++i) {
            for (const int cx : {-60, 60}) {
                const char* widened = cx > 0 ? "the frame widened" : "the frame narrowed";
                steps.push_back({"the user drags the frame's right border", [=] {
                                     const CRect rect = WindowRectOf(*pFrame);
                                     trovtest::PostBorderDrag(pFrame->GetSafeHwnd(), HTRIGHT,
                                                              CPoint(rect.right - 2, rect.CenterPoint().y),
                                                              CSize(cx / 3, 0), 3);
                                 }});
                steps.push_back(check(widened));
            }
        }
        for (int i = 0; i < 2; ++i) {
            steps.insert(steps.end(), std::initializer_list<CScriptedApp::NamedStep>{
                {"the user moves to Bottom's caption", [=] { pInput->MoveTo(CaptionPoint(*pBottom), 0); }},
                {"and presses it", [=] { pInput->Press(CaptionPoint(*pBottom)); }},
                // Bottom comes loose once the mouse, still on its caption,
                // has moved further than a drag's threshold.
                {"and moves along it", [=] { pInput->MoveTo(pInput->Cursor() + CSize(14, 2)); }},
                {"and tears Bottom off into the middle, onto no guide",
                 [=] {
                     CRect rect;
                     pFrame->GetClientRect(&rect);
                     pFrame->ClientToScreen(&rect);
                     MoveInSteps(*pInput, CPoint(rect.left + rect.Width() / 3, rect.top + rect.Height() / 3));
                 }},
                {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
                {"Bottom floats", [=] { pApp->Check(pBottom->GetParentMiniFrame(TRUE) != nullptr, "Bottom floats"); }},
                check("Bottom torn off"),
                {"the user moves to its floating frame's caption",
                 [=] { pInput->MoveTo(FloatingCaptionPoint(*pBottom), 0); }},
                {"and double-clicks it", [=] { pInput->DoubleClick(FloatingCaptionPoint(*pBottom)); }},
                {"Bottom is docked again",
                 [=] { pApp->Check(pBottom->GetParentMiniFrame(TRUE) == nullptr, "Bottom is docked again"); }},
                check("Bottom docked again"),
            });
        }
        AppendSlideOutSteps(steps, app, input, pTop);
        steps.insert(steps.end(), std::initializer_list<CScriptedApp::NamedStep>{
            {"the user moves to Top's pin", [=] { pInput->MoveTo(CaptionButtonPoint(*pTop, ZUDP_PANE_HIT_PIN), 0); }},
            {"and clicks it", [=] { pInput->Press(CaptionButtonPoint(*pTop, ZUDP_PANE_HIT_PIN)); }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            {"Top is back", [=] { pApp->Check(!pTop->IsAutoHideMode(), "the pin did not bring Top back"); }},
            check("Top unpinned"),
        });
        AppendPinSteps(steps, app, input, pTop);
        steps.push_back(check("Top pinned again"));
        steps.push_back({"the strips as the user closes the program", [=] { *pAtClose = StripsOf(*pFrame); }});
        return steps;
    });
    ASSERT_EQ(3u, atClose.size()) << PlacesText(atClose);
    for (const char* start : {"the next start", "the start after"}) {
        Places again;
        std::string broken;
        RunFrame<CRestartFrame>(app, APaneAtEachSide, [&again, &broken](CScriptedApp&, CRestartFrame& frame,
                                                                        UserInput&) {
            CRestartFrame* pFrame = &frame;
            Places* pAgain = &again;
            std::string* pBroken = &broken;
            return std::vector<CScriptedApp::NamedStep>{{"the strips", [=] {
                                                             *pAgain = StripsOf(*pFrame);
                                                             *pBroken = StripsOffTheirCorner(*pFrame);
                                                         }}};
        });
        EXPECT_EQ(PlacesText(atClose), PlacesText(again)) << start;
        EXPECT_EQ("", broken) << start;
    }
}

namespace {

// The program's MDI start-up: docking panes can be tabbed documents, shown
// as MDI tabs (or in tab groups); a group at the left (Left, Below left,
// Moved), Right alone at the right and Bottom alone at the bottom between
// them.
bool MDIPanes(CRestartMDIFrame& frame, bool bTabGroups)
{
    frame.m_bPanesAsTabbedDocuments = TRUE;
    if (bTabGroups)
        frame.EnableMDITabGroups(TRUE);
    else
        frame.EnableMDITabs(TRUE);
    CZUDPDockingControlBar* pLeft = frame.MakePane(kLeftId, "Left", CSize(200, 300));
    CZUDPDockingControlBar* pBelow = frame.MakePane(kLeftBelowId, "Below left", CSize(200, 300));
    CZUDPDockingControlBar* pMoved = frame.MakePane(kMovedId, "Moved", CSize(200, 300));
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    CZUDPDockingControlBar* pBottom = frame.MakePane(kBottomId, "Bottom", CSize(400, 160));
    return pLeft != nullptr && pBelow != nullptr && pMoved != nullptr && pRight != nullptr && pBottom != nullptr &&
           pLeft->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) && pBelow->DockBesidePane(pLeft, CBRS_ALIGN_BOTTOM) &&
           pMoved->DockBesidePane(pBelow, CBRS_ALIGN_BOTTOM) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pBottom->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE);
}
bool MDIGroups(CRestartMDIFrame& frame) { return MDIPanes(frame, false); }
bool MDITabGroups(CRestartMDIFrame& frame) { return MDIPanes(frame, true); }

// The strip that shows an MDI child's tab: the MDI tabs, or the tab group
// that holds it.
CZUDPTabWnd* TabStripOf(CRestartMDIFrame& frame, HWND hChild)
{
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    if (!area.IsTabGroupsMode())
        return &area.GetMDITabs();
    for (POSITION pos = area.GetTabGroups().GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = DYNAMIC_DOWNCAST(CZUDPTabWnd, area.GetTabGroups().GetNext(pos));
        if (pGroup != nullptr && pGroup->FindTabByWindow(hChild) >= 0)
            return pGroup;
    }
    return nullptr;
}

// The user right-clicks in the middle of a pane and chooses Tabbed
// Document on its menu (the run's menu chooser takes it).  The mouse
// comes into the pane in a step of its own, then right-clicks: a tip
// shown where it rested before goes as it comes.
void AppendRightClickInPaneSteps(std::vector<CScriptedApp::NamedStep>& steps, CScriptedApp& app,
                                 CZUDPDockingControlBar* pPane, const char* moves, const char* rightClicks)
{
    CScriptedApp* pApp = &app;
    const trovtest::MouseOntoThenPressSteps rightClick = trovtest::MouseOntoThenPress(
        [pPane](HWND& hWnd, POINT& client) {
            CRect rect;
            pPane->GetClientRect(&rect);
            hWnd = pPane->GetSafeHwnd();
            client = rect.CenterPoint();
            return true;
        },
        [](HWND hWnd, POINT client) { RightClick(hWnd, client); });
    steps.push_back({moves, rightClick.onto});
    steps.push_back({rightClicks, [=] {
                         rightClick.press();
                         pApp->NextWhen("the pane's menu closed", [] { return g_activePopupMenu == nullptr; });
                     }});
}

// The user right-clicks the tab of a pane that is a tabbed document and
// chooses Tabbed Document on the tab's menu (the run's menu chooser takes
// it).  The mouse comes onto the tab in a step of its own, then
// right-clicks: a tip shown where it rested before goes as it comes.
void AppendRightClickOnDocumentTabSteps(std::vector<CScriptedApp::NamedStep>& steps, CScriptedApp& app,
                                        CRestartMDIFrame& frame, CZUDPDockingControlBar* pPane, const char* moves,
                                        const char* rightClicks)
{
    CScriptedApp* pApp = &app;
    CRestartMDIFrame* pFrame = &frame;
    // The strip that shows the document's tab and the tab's middle; false
    // when the document has no tab.
    auto tab = [pFrame, pPane](HWND& hWnd, POINT& client) {
        const HWND hChild = ::GetParent(pPane->GetSafeHwnd());
        CZUDPTabWnd* pStrip = TabStripOf(*pFrame, hChild);
        CRect rectTab;
        const int iTab = pStrip != nullptr ? pStrip->FindTabByWindow(hChild) : -1;
        if (iTab < 0 || !pStrip->GetTabRectAt(iTab, rectTab))
            return false;
        hWnd = pStrip->GetSafeHwnd();
        client = rectTab.CenterPoint();
        return true;
    };
    const trovtest::MouseOntoThenPressSteps rightClick =
        trovtest::MouseOntoThenPress(tab, [](HWND hWnd, POINT client) { RightClick(hWnd, client); });
    steps.push_back({moves, rightClick.onto});
    steps.push_back({rightClicks, [=] {
                         HWND hStrip = nullptr;
                         POINT at = {};
                         pApp->Check(tab(hStrip, at), "the document has no tab");
                         rightClick.press();
                         pApp->NextWhen("the tab's menu closed", [] { return g_activePopupMenu == nullptr; });
                     }});
}

} // namespace

// The user docks Moved below Right (its start-up place is in the group at
// the left: a double click on its caption floats it, its floating frame is
// dragged by the caption to Right's bottom edge), then chooses "Tabbed
// Document" on its pane menu (a right click in it) and closes the program.
// At the next start Moved is an MDI tab again; the user chooses "Tabbed
// Document" on the tab's menu (a right click on the tab): Moved docks back
// below Right, where it was before it became a document, not at its
// start-up place.  The same for Right, alone at the right, and for Bottom,
// alone at the bottom between the group and Right (it docks there again,
// not across the whole bottom under them), with MDI tabs and with tab
// groups.
TEST_F(LayoutAcrossARestartTest, APaneTheUserMadeATabbedDocumentDocksBackAtItsPlaceAfterARestart)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    const struct {
        const char* what;
        UINT nDocument;
        bool bMoveBelowRight;
        bool (*startUp)(CRestartMDIFrame&);
    } cases[] = {
        {"Moved, docked by the user below Right", kMovedId, true, MDIGroups},
        {"Right, alone at the right", kRightId, false, MDIGroups},
        {"Bottom, alone at the bottom between the group and Right", kBottomId, false, MDIGroups},
        {"Bottom, alone at the bottom, with tab groups", kBottomId, false, MDITabGroups},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::InitFrameworkForTests();
        CMDIWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
        CZUDPContextMenuManager menus;
        const UINT nDocument = c.nDocument;
        const bool bMove = c.bMoveBelowRight;
        Places before;
        {
            trovtest::CTrackedMenuChooser chooser(ZUDP_IDM_TABBED_DOCUMENT);
            RunFrame<CRestartMDIFrame>(
                app, c.startUp,
                [nDocument, bMove, &before](CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input) {
                    CZUDPDockingControlBar* pPane = frame.Pane(nDocument);
                    CRestartMDIFrame* pFrame = &frame;
                    CScriptedApp* pApp = &app;
                    Places* pBefore = &before;
                    std::vector<CScriptedApp::NamedStep> steps;
                    if (bMove)
                        steps = DockBelowByTheMouse(app, frame, input, *pPane, *frame.Pane(kRightId));
                    steps.push_back({"the places before the pane becomes a document",
                                     [=] { *pBefore = PlacesOf(*pFrame); }});
                    AppendRightClickInPaneSteps(steps, app, pPane, "the user moves into the pane",
                                                "and right-clicks it and chooses Tabbed Document");
                    steps.push_back({"the pane is a tabbed document", [=] {
                                         pApp->Check(pPane->IsTabbedDocument(), "the pane is no tabbed document");
                                     }});
                    return steps;
                });
        }
        ASSERT_FALSE(before.empty());
        Places docked;
        {
            trovtest::CTrackedMenuChooser chooser;
            chooser.ChooseItemAt(0);  // the tab's menu has one item, Tabbed Document
            RunFrame<CRestartMDIFrame>(
                app, c.startUp, [nDocument, &docked](CScriptedApp& app, CRestartMDIFrame& frame, UserInput&) {
                    CZUDPDockingControlBar* pPane = frame.Pane(nDocument);
                    CRestartMDIFrame* pFrame = &frame;
                    CScriptedApp* pApp = &app;
                    Places* pDocked = &docked;
                    std::vector<CScriptedApp::NamedStep> steps{
                        {"the pane is a tabbed document again",
                         [=] { pApp->Check(pPane->IsTabbedDocument(), "the pane is no tabbed document"); }},
                    };
                    AppendRightClickOnDocumentTabSteps(steps, app, frame, pPane, "the user moves to its tab",
                                                       "and right-clicks it and chooses Tabbed Document");
                    steps.push_back({"the pane is docked", [=] {
                                         pApp->Check(!pPane->IsTabbedDocument(), "the pane is still a tabbed document");
                                         pFrame->RecalcLayout();
                                         *pDocked = PlacesOf(*pFrame);
                                     }});
                    return steps;
                });
        }
        EXPECT_TRUE(NearlyTheSamePlaces(before, docked))
            << "before it became a document:" << PlacesText(before)
            << "\ndocked again after the restart:" << PlacesText(docked);
    }
}

namespace {

// The MDI start-up of a group that holds a pane that cannot float: Fixed
// (docked, pinned away or closed, never floating) at the left with Below
// left under it, and Right alone at the right; panes pin away at every
// side.
bool FixedGroupAtTheLeft(CRestartMDIFrame& frame)
{
    frame.m_bPanesAsTabbedDocuments = TRUE;
    frame.EnableMDITabs(TRUE);
    if (!frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;
    CZUDPDockingControlBar* pFixed =
        frame.MakePane(kLeftId, "Fixed", CSize(200, 300), ZUDP_CBRS_AUTOHIDE | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE);
    CZUDPDockingControlBar* pBelow = frame.MakePane(kLeftBelowId, "Below left", CSize(200, 300));
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    return pFixed != nullptr && pBelow != nullptr && pRight != nullptr && !pFixed->CanFloat() &&
           pFixed->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) && pBelow->DockBesidePane(pFixed, CBRS_ALIGN_BOTTOM) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE);
}

// The groups docked panes are in, each by its panes' titles.
std::string GroupsOf(CRestartMDIFrame& frame)
{
    std::map<HWND, std::string> groups;
    for (const auto& pane : frame.Panes()) {
        CZUDPSlider* pSlider = pane->GetDefaultSlider();
        if (!::IsWindow(pane->GetSafeHwnd()) || pSlider == nullptr || pane->IsAutoHideMode() ||
            pane->IsTabbedDocument() || pane->GetParentMiniFrame(TRUE) != nullptr)
            continue;
        CString title;
        pane->GetWindowText(title);
        std::string& group = groups[pSlider->GetSafeHwnd()];
        group += (group.empty() ? "" : ", ") + std::string((LPCTSTR)title);
    }
    std::vector<std::string> named;
    for (const auto& group : groups)
        named.push_back("{" + group.second + "}");
    std::sort(named.begin(), named.end());
    std::string text;
    for (const std::string& group : named)
        text += (text.empty() ? "" : " ") + group;
    return text;
}

// A pane leaves its group (Below left the group of Fixed, which cannot
// float, say): the user makes it a tabbed document (a right click in it,
// "Tabbed Document"), or clicks its pin.
std::vector<CScriptedApp::NamedStep> PaneLeavesItsGroup(CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input,
                                                        UINT nID, bool bPin)
{
    CZUDPDockingControlBar* pPane = frame.Pane(nID);
    CScriptedApp* pApp = &app;
    UserInput* pInput = &input;
    if (bPin)
        return {
            {"the user moves to the pane's pin",
             [=] { pInput->MoveTo(CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN), 0); }},
            {"and clicks it", [=] {
                 const CPoint at = CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN);
                 pInput->Press(at);
                 pInput->Release(at);
             }},
            {"the pane went to its strip", [=] {
                 pApp->Check(pPane->IsAutoHideMode(), "the pin did not send the pane away");
                 pApp->Check(trovtest::PumpUntil([=] { return !pPane->IsSliding() && !pPane->IsWindowVisible(); }),
                             "the pane did not slide in behind its strip");
             }},
        };
    std::vector<CScriptedApp::NamedStep> steps;
    AppendRightClickInPaneSteps(steps, app, pPane, "the user moves into the pane",
                                "and right-clicks it and chooses Tabbed Document");
    steps.push_back({"the pane is a tabbed document",
                     [=] { pApp->Check(pPane->IsTabbedDocument(), "the pane is no tabbed document"); }});
    return steps;
}

// The user brings the pane back: docks the document again from its tab's
// menu, or slides the pane out of its strip and clicks its pin.
std::vector<CScriptedApp::NamedStep> PaneComesBack(CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input,
                                                   UINT nID, bool bPin)
{
    CZUDPDockingControlBar* pPane = frame.Pane(nID);
    CRestartMDIFrame* pFrame = &frame;
    CScriptedApp* pApp = &app;
    UserInput* pInput = &input;
    if (bPin)
        return {
            {"the user rests the mouse on the pane's button on its strip",
             [=] { pInput->MoveTo(StripButtonPoint(*pPane), 0); }},
            {"the pane slides out", [=] {
                 pApp->Check(trovtest::PumpUntil([=] { return !pPane->IsSliding() && pPane->IsWindowVisible(); }),
                             "resting on its button did not bring the pane out");
             }},
            {"the user moves into the pane", [=] { pInput->MoveTo(WindowRectOf(*pPane).CenterPoint(), 0); }},
            {"and to its pin", [=] { pInput->MoveTo(CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN), 0); }},
            {"and clicks it", [=] {
                 const CPoint at = CaptionButtonPoint(*pPane, ZUDP_PANE_HIT_PIN);
                 pInput->Press(at);
                 pInput->Release(at);
             }},
            {"the pane is back", [=] {
                 pApp->Check(!pPane->IsAutoHideMode(), "the pin did not bring the pane back");
                 pFrame->RecalcLayout();
             }},
        };
    std::vector<CScriptedApp::NamedStep> steps;
    AppendRightClickOnDocumentTabSteps(steps, app, frame, pPane, "the user moves to the pane's tab",
                                       "and right-clicks it and chooses Tabbed Document");
    steps.push_back({"the pane is docked", [=] {
                         pApp->Check(!pPane->IsTabbedDocument(), "the pane is still a tabbed document");
                         pFrame->RecalcLayout();
                     }});
    return steps;
}

} // namespace

// A group at the left holds Fixed, which cannot float, and Below left; the
// user makes Below left a tabbed document, or pins it, and closes the
// program.  At the next start and the one after the panes and the groups
// are as the close left them, and both closes save the same bytes: the
// group is no part of the saved layout, as Fixed cannot float.  Then the
// user docks Below left again (or unpins it): it goes back below Fixed,
// into Fixed's group, as before it left.
TEST_F(LayoutAcrossARestartTest, APaneThatLeftTheGroupOfAPaneThatCannotFloatComesBackIntoThatGroup)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    const struct {
        const char* what;
        bool bPin;
    } cases[] = {
        {"Below left made a tabbed document", false},
        {"Below left pinned", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool bPin = c.bPin;
        trovtest::InitFrameworkForTests();
        const CString company = CompanyKey() + "\\" + std::to_string(++m_nCase).c_str();
        CMDIWorkspaceApp app(company);
        CZUDPContextMenuManager menus;
        auto saved = [&company] {
            std::vector<trovtest::RegistryValue> values;
            trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string("Software\\") + (LPCTSTR)company, values);
            return values;
        };
        // What shows: the panes' places, and the groups.
        struct Seen {
            Places places;
            std::string groups;
        };
        auto look = [](CRestartMDIFrame& frame, Seen& seen) {
            CRestartMDIFrame* pFrame = &frame;
            Seen* pSeen = &seen;
            return CScriptedApp::NamedStep{"what shows", [=] {
                                               pSeen->places = PlacesOf(*pFrame);
                                               pSeen->groups = GroupsOf(*pFrame);
                                           }};
        };
        Seen before, closed;
        {
            trovtest::CTrackedMenuChooser chooser(ZUDP_IDM_TABBED_DOCUMENT);
            RunFrame<CRestartMDIFrame>(
                app, FixedGroupAtTheLeft, [&](CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input) {
                    std::vector<CScriptedApp::NamedStep> steps{look(frame, before)};
                    for (auto& step : PaneLeavesItsGroup(app, frame, input, kLeftBelowId, bPin))
                        steps.push_back(std::move(step));
                    steps.push_back(look(frame, closed));
                    return steps;
                });
        }
        ASSERT_FALSE(closed.places.empty());
        std::vector<trovtest::RegistryValue> savedBefore;
        for (const char* start : {"the next start", "the start after"}) {
            Seen again;
            RunFrame<CRestartMDIFrame>(app, FixedGroupAtTheLeft, [&](CScriptedApp&, CRestartMDIFrame& frame, UserInput&) {
                return std::vector<CScriptedApp::NamedStep>{look(frame, again)};
            });
            EXPECT_EQ(PlacesText(closed.places), PlacesText(again.places)) << start;
            EXPECT_EQ(closed.groups, again.groups) << start << ": the groups";
            const std::vector<trovtest::RegistryValue> savedNow = saved();
            if (!savedBefore.empty()) {
                EXPECT_EQ("", trovtest::SavesDifference(savedBefore, savedNow)) << start << ": its close saved";
            }
            savedBefore = savedNow;
        }
        Seen back;
        {
            trovtest::CTrackedMenuChooser chooser;
            chooser.ChooseItemAt(0);  // the tab's menu has one item, Tabbed Document
            RunFrame<CRestartMDIFrame>(app, FixedGroupAtTheLeft,
                                       [&](CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input) {
                                           std::vector<CScriptedApp::NamedStep> steps =
                                               PaneComesBack(app, frame, input, kLeftBelowId, bPin);
                                           steps.push_back(look(frame, back));
                                           return steps;
                                       });
        }
        EXPECT_TRUE(NearlyTheSamePlaces(before.places, back.places))
            << "before it left:" << PlacesText(before.places)
            << "\nback after the restarts:" << PlacesText(back.places);
        EXPECT_EQ(before.groups, back.groups) << "back after the restarts: the groups";
    }
}

namespace {

// The MDI start-up of a group that moves to the frame's edge: Left alone
// at the left; at the right Outer at the edge, and inside it a group of
// Right above Below right; panes pin away at every side.
bool RightGroupInsideOuter(CRestartMDIFrame& frame)
{
    frame.m_bPanesAsTabbedDocuments = TRUE;
    frame.EnableMDITabs(TRUE);
    if (!frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;
    CZUDPDockingControlBar* pLeft = frame.MakePane(kLeftId, "Left", CSize(200, 300));
    CZUDPDockingControlBar* pOuter = frame.MakePane(kMovedId, "Outer", CSize(200, 300));
    CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
    CZUDPDockingControlBar* pBelow = frame.MakePane(kLeftBelowId, "Below right", CSize(200, 300));
    return pLeft != nullptr && pOuter != nullptr && pRight != nullptr && pBelow != nullptr &&
           pLeft->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) &&
           pOuter->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) && pBelow->DockBesidePane(pRight, CBRS_ALIGN_BOTTOM);
}

} // namespace

// Below right leaves its group at the right (pinned, or made a tabbed
// document); Outer, at the edge beyond the group, floats by a double click
// on its caption, and the group moves to the edge; Right is docked below
// Left by the mouse, so the group shows nothing, and the user closes the
// program.  At the next start and the one after, Below right brought back
// (unpinned, or docked again) goes back into its group at the right, as it
// does when it is brought back in the same run: its saved place is where
// it left the group, before the group moved, and the group came back at
// the left for it.
TEST_F(LayoutAcrossARestartTest, APaneAwayFromAGroupThatMovedToTheEdgeComesBackAtItsSideAfterARestart)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    const struct {
        const char* what;
        bool bPin;
    } cases[] = {
        {"Below right pinned", true},
        {"Below right made a tabbed document", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool bPin = c.bPin;
        trovtest::InitFrameworkForTests();
        CZUDPContextMenuManager menus;
        auto userSteps = [bPin](CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pOuter = frame.Pane(kMovedId);
            CZUDPDockingControlBar* pRight = frame.Pane(kRightId);
            CScriptedApp* pApp = &app;
            UserInput* pInput = &input;
            std::vector<CScriptedApp::NamedStep> steps{
                {"Outer lies at the edge, the group inside it",
                 [=] {
                     pApp->Check(WindowRectOf(*pOuter).left >= WindowRectOf(*pRight).right,
                                 "Outer is not beyond Right's group");
                 }}};
            for (auto& step : PaneLeavesItsGroup(app, frame, input, kLeftBelowId, bPin))
                steps.push_back(std::move(step));
            steps.push_back({"the user double-clicks Outer's caption", [=] { pInput->DoubleClick(CaptionPoint(*pOuter)); }});
            steps.push_back({"Outer floats", [=] {
                                 pApp->Check(pOuter->GetParentMiniFrame(TRUE) != nullptr, "Outer does not float");
                             }});
            for (auto& step : DockBelowByTheMouse(app, frame, input, *pRight, *frame.Pane(kLeftId)))
                steps.push_back(std::move(step));
            return steps;
        };
        auto comesBack = [bPin](Places& places) {
            Places* pPlaces = &places;
            return [bPin, pPlaces](CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input) {
                CRestartMDIFrame* pFrame = &frame;
                std::vector<CScriptedApp::NamedStep> steps = PaneComesBack(app, frame, input, kLeftBelowId, bPin);
                steps.push_back({"what shows", [=] { *pPlaces = PlacesOf(*pFrame); }});
                return steps;
            };
        };
        // Brought back in the same run.
        Places inTheRun;
        {
            CMDIWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
            trovtest::CTrackedMenuChooser chooser(ZUDP_IDM_TABBED_DOCUMENT);
            RunFrame<CRestartMDIFrame>(app, RightGroupInsideOuter,
                                       [&](CScriptedApp& app, CRestartMDIFrame& frame, UserInput& input) {
                                           std::vector<CScriptedApp::NamedStep> steps = userSteps(app, frame, input);
                                           // The tab's menu has one item, Tabbed Document.
                                           steps.push_back({"the document's tab menu is next",
                                                            [&chooser] { chooser.ChooseItemAt(0); }});
                                           for (auto& step : comesBack(inTheRun)(app, frame, input))
                                               steps.push_back(std::move(step));
                                           return steps;
                                       });
        }
        ASSERT_FALSE(inTheRun.empty());
        EXPECT_EQ(0u, inTheRun["Below right"].find("docked at right")) << PlacesText(inTheRun);
        // Brought back after a restart, and at the start after.
        CMDIWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
        {
            trovtest::CTrackedMenuChooser chooser(ZUDP_IDM_TABBED_DOCUMENT);
            RunFrame<CRestartMDIFrame>(app, RightGroupInsideOuter, userSteps);
        }
        Places afterRestart;
        {
            trovtest::CTrackedMenuChooser chooser;
            chooser.ChooseItemAt(0);  // the tab's menu has one item, Tabbed Document
            RunFrame<CRestartMDIFrame>(app, RightGroupInsideOuter, comesBack(afterRestart));
        }
        EXPECT_TRUE(NearlyTheSamePlaces(inTheRun, afterRestart))
            << "brought back in the same run:" << PlacesText(inTheRun)
            << "\nbrought back after a restart:" << PlacesText(afterRestart);
        const Places again = RunFrame<CRestartMDIFrame>(app, RightGroupInsideOuter, nullptr);
        EXPECT_EQ(PlacesText(afterRestart), PlacesText(again)) << "the start after";
    }
}

namespace {

// A tabbed pane's tabs as the user sees them: where it is, its labels in
// order, the active one and the panes that show.
std::string TabsSeen(CZUDPDockingControlBar& tab)
{
    CZUDPBaseTabbedBar* pTabbed = tab.GetParentTabbedBar();
    if (pTabbed == nullptr || pTabbed->GetTabWnd() == nullptr)
        return "not a tab";
    CZUDPBaseTabWnd& tabs = *pTabbed->GetTabWnd();
    std::string seen = pTabbed->IsAutoHideMode()                      ? "pinned"
                       : pTabbed->GetParentMiniFrame(TRUE) != nullptr ? "floating"
                                                                      : "docked";
    std::string labels, shown;
    for (int i = 0; i < tabs.GetTabCount(); ++i) {
        CString label;
        tabs.GetTabLabelText(i, label);
        labels += std::string(i == 0 ? "" : ", ") + (LPCTSTR)label;
        // Its own visibility: a pinned tabbed pane shows it when it slides out.
        CWnd* pPane = tabs.GetTabWindow(i);
        if (pPane != nullptr && (pPane->GetStyle() & WS_VISIBLE) != 0)
            shown += std::string(shown.empty() ? "" : ", ") + (LPCTSTR)label;
    }
    CString active;
    tabs.GetTabLabelText(tabs.GetActiveTabIndex(), active);
    return seen + "; tabs " + labels + "; active " + (LPCTSTR)active + "; shown " + shown;
}

// The steps that bring the mouse onto Tab C's tab (the third of Tab A's
// tabbed pane) and then act there (a click, a double click); the tab not
// there fails the second step.
void AddStepsOnTabC(std::vector<CScriptedApp::NamedStep>& steps, CScriptedApp& app, UserInput& input,
                    CZUDPDockingControlBar* pTabA, const char* pszMove, const char* pszAct,
                    std::function<void(UserInput&, CPoint)> act)
{
    CScriptedApp* pApp = &app;
    UserInput* pInput = &input;
    // The middle of Tab C's tab on the screen; false when it is not there.
    auto tabC = [pTabA](CPoint& at) {
        CZUDPBaseTabbedBar* pTabbed = pTabA->GetParentTabbedBar();
        CRect rect;
        if (pTabbed == nullptr || !pTabbed->GetTabWnd()->GetTabRectAt(2, rect))
            return false;
        pTabbed->GetTabWnd()->ClientToScreen(&rect);
        at = rect.CenterPoint();
        return true;
    };
    steps.push_back({pszMove, [=] {
                         CPoint at;
                         if (tabC(at))
                             pInput->MoveTo(at, 0);
                     }});
    steps.push_back({pszAct, [=] {
                         CPoint at;
                         if (!tabC(at)) {
                             pApp->Check(false, "Tab C's tab is not there: " + TabsSeen(*pTabA));
                             return;
                         }
                         act(*pInput, at);
                     }});
}

} // namespace

// The program makes a tabbed pane of Tab A, Tab B and Tab C at the left
// (one without an id of its own, or one with its own); the user clicks
// Tab C, then floats the tabbed pane by a double click on its caption or
// leaves it docked, and closes the program.  At the
// next start and the one after the tabbed pane is there again with Tab C
// active and only Tab C's pane showing.
TEST_F(LayoutAcrossARestartTest, ATabbedPaneTheProgramMakesComesBackWithTheTabTheUserLeftActive)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    enum class Then { kLeftDocked, kFloated };
    struct Row {
        const char* what;
        UINT nTabbedId;
        Then then;
    };
    const Row rows[] = {
        {"without an id, left docked", UINT(-1), Then::kLeftDocked},
        {"without an id, floated by a double click on its caption", UINT(-1), Then::kFloated},
        {"with an id of its own, left docked", 0x7320, Then::kLeftDocked},
        {"with an id of its own, floated by a double click on its caption", 0x7320, Then::kFloated},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const UINT nTabbedId = row.nTabbedId;
        const CRestartFrame::StartUp startUp = [nTabbedId](CRestartFrame& frame) {
            return ProgramsTabbedPaneAndRight(frame, nTabbedId);
        };
        trovtest::InitFrameworkForTests();
        CWorkspaceApp app(CompanyKey() + "\\" + std::to_string(++m_nCase).c_str());
        std::string closed;
        Run(app, startUp, [&row, &closed](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pTabA = frame.Pane(kTabAId);
            UserInput* pInput = &input;
            std::string* pClosed = &closed;
            // The mouse comes onto the tab, and onto the caption, in a step
            // of its own before it presses there: a tip shown where it
            // rested before goes as it comes.
            std::vector<CScriptedApp::NamedStep> steps;
            AddStepsOnTabC(steps, app, input, pTabA, "the user moves to Tab C", "and clicks it",
                           [](UserInput& hand, CPoint at) {
                               hand.Press(at);
                               hand.Release(at);
                           });
            if (row.then == Then::kFloated) {
                steps.push_back({"the user moves to the tabbed pane's caption",
                                 [=] { pInput->MoveTo(CaptionPoint(*pTabA->GetParentTabbedBar()), 0); }});
                steps.push_back({"and double-clicks it",
                                 [=] { pInput->DoubleClick(CaptionPoint(*pTabA->GetParentTabbedBar())); }});
            }
            steps.push_back({"what the user leaves", [=] { *pClosed = TabsSeen(*pTabA); }});
            return steps;
        });
        const char* where = row.then == Then::kFloated ? "floating" : "docked";
        EXPECT_EQ(std::string(where) + "; tabs Tab A, Tab B, Tab C; active Tab C; shown Tab C", closed)
            << "as the user closes the program";
        for (const char* start : {"the next start", "the start after"}) {
            std::string again;
            Run(app, startUp, [&again](CScriptedApp&, CRestartFrame& frame, UserInput&) {
                CZUDPDockingControlBar* pTabA = frame.Pane(kTabAId);
                std::string* pAgain = &again;
                return std::vector<CScriptedApp::NamedStep>{{"what shows", [=] { *pAgain = TabsSeen(*pTabA); }}};
            });
            EXPECT_EQ(closed, again) << start;
        }
    }
}

// The program makes a tabbed pane of Tab A, Tab B and Tab C at the left,
// one with an id of its own (the layout keeps its place by that id), and
// Right at the right.  The user floats Tab C on its own by a double click
// on its tab, and leaves it floating, or drags its frame by the caption
// onto Right's caption (Tab C becomes a tab beside Right), and closes the
// program.  At the next start and the one after Tab C is where the close
// left it: the program makes it a tab of its tabbed pane again as it
// starts, and the layout, which places that tabbed pane first, takes it
// from there (it looked for Tab C in the bar list only, which the tabbed
// pane is not in while it waits for its place: Tab C's frame went, or
// Right's tabbed pane came back without it, and Tab C stayed a hidden tab
// of the program's tabbed pane).
TEST_F(LayoutAcrossARestartTest, ATabTheUserTookOutOfATabbedPaneTheProgramMakesComesBackWhereItWent)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    const CRestartFrame::StartUp startUp = [](CRestartFrame& frame) { return ProgramsTabbedPaneAndRight(frame, 0x7320); };
    const struct {
        const char* what;
        bool bOntoRight;
    } rows[] = {
        {"Tab C floated by a double click on its tab", false},
        {"Tab C floated by a double click on its tab, then dragged onto Right's caption", true},
    };
    for (const auto& row : rows) {
        const bool bOntoRight = row.bOntoRight;
        RunAcrossRestarts(row.what, startUp, [bOntoRight](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
            CZUDPDockingControlBar* pTabA = frame.Pane(kTabAId);
            CZUDPDockingControlBar* pTabC = frame.Pane(kFloatId);
            CZUDPDockingControlBar* pRight = frame.Pane(kRightId);
            CScriptedApp* pApp = &app;
            UserInput* pInput = &input;
            std::vector<CScriptedApp::NamedStep> steps;
            AddStepsOnTabC(steps, app, input, pTabA, "the user moves to Tab C's tab", "and double-clicks it",
                           [](UserInput& hand, CPoint at) { hand.DoubleClick(at); });
            steps.push_back({"Tab C floats alone", [=] {
                                 pApp->Check(pTabC->GetParentMiniFrame(TRUE) != nullptr &&
                                                 pTabC->GetParentTabbedBar() == nullptr,
                                             "Tab C does not float alone: " + TabsSeen(*pTabA));
                             }});
            if (bOntoRight) {
                steps.push_back({"the user moves to its frame's caption",
                                 [=] { pInput->MoveTo(FloatingCaptionPoint(*pTabC), 0); }});
                steps.push_back({"and presses it", [=] { pInput->Press(FloatingCaptionPoint(*pTabC)); }});
                steps.push_back({"and drags it onto Right's caption",
                                 [=] { MoveInSteps(*pInput, CaptionPoint(*pRight)); }});
                steps.push_back({"and lets go", [=] { pInput->Release(pInput->Cursor()); }});
                steps.push_back({"Tab C is a tab beside Right",
                                 [=] {
                                     pApp->Check(pTabC->GetParentTabbedBar() != nullptr &&
                                                     pTabC->GetParentTabbedBar() == pRight->GetParentTabbedBar(),
                                                 "Tab C is not a tab beside Right: " + TabsSeen(*pTabC));
                                 }});
            }
            return steps;
        });
    }
}

namespace {

// A pane's window and client area on the screen, and whether it floats.
std::string PaneFrameText(CZUDPDockingControlBar& pane)
{
    CRect rectClient;
    pane.GetClientRect(&rectClient);
    pane.ClientToScreen(&rectClient);
    return "window " + RectText(WindowRectOf(pane)) + ", client area " + RectText(rectClient) +
           (pane.GetParentMiniFrame(TRUE) != nullptr ? ", floating" : ", not floating");
}

} // namespace

// The user drags Tab B out of its tabbed pane by its tab into the middle of
// the frame: it floats alone, its frame's caption over it and no caption of
// its own.  At the next starts it comes back so, although its frame's
// client area is exactly the size the start-up gave it as a tab (the
// program makes it at that size): taken out of its tabbed pane by the
// load, it measured its caption in while still docked, and the frame's
// layout, which left its size alone, never measured it again.
TEST_F(LayoutAcrossARestartTest, ATabTornOutByItsTabComesBackFloatingWithoutACaptionOfItsOwn)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    // Tab B's floating frame, made from its size, has a client area of the
    // size Tab B has as a tab below Right as a later start makes the frame
    // at its saved place, before the layout is loaded.
    const CSize sizeAsTab(194, 625);
    const CRestartFrame::StartUp startUp = [sizeAsTab](CRestartFrame& frame) {
        CZUDPDockingControlBar* pRight = frame.MakePane(kRightId, "Right", CSize(200, 300));
        CZUDPDockingControlBar* pTabA = frame.MakePane(kTabAId, "Tab A", CSize(200, 300));
        CZUDPDockingControlBar* pTabB = frame.MakePane(kTabBId, "Tab B", sizeAsTab + CSize(8, 24));
        return pRight != nullptr && pTabA != nullptr && pTabB != nullptr &&
               pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
               pTabA->DockBesidePane(pRight, CBRS_ALIGN_BOTTOM) &&
               pTabB->DockIntoTabs(pTabA, ZUDP_DOCK_BY_TARGET, FALSE) == pTabB;
    };
    auto checkFloatsWithoutCaption = [](CScriptedApp& app, CRestartFrame& frame) -> CScriptedApp::NamedStep {
        CZUDPDockingControlBar* pTabB = frame.Pane(kTabBId);
        CScriptedApp* pApp = &app;
        return {"Tab B floats, its client area its whole window", [=] {
                    CRect rectClient;
                    pTabB->GetClientRect(&rectClient);
                    pTabB->ClientToScreen(&rectClient);
                    pApp->Check(pTabB->GetParentMiniFrame(TRUE) != nullptr && rectClient == WindowRectOf(*pTabB),
                                "Tab B shows a caption of its own in its floating frame: " + PaneFrameText(*pTabB));
                }};
    };
    const Places first = Run(app, startUp, [&](CScriptedApp& app, CRestartFrame& frame, UserInput& input) {
        CZUDPDockingControlBar* pTabB = frame.Pane(kTabBId);
        CRestartFrame* pFrame = &frame;
        UserInput* pInput = &input;
        auto tabPoint = [=] {
            CZUDPBaseTabbedBar* pTabbed = pTabB->GetParentTabbedBar();
            CZUDPBaseTabWnd* pTabs = pTabbed != nullptr ? pTabbed->GetTabWnd() : nullptr;
            CRect rect;
            if (pTabs == nullptr || !pTabs->GetTabRectAt(1, rect))
                return CPoint(-1000, -1000);
            pTabs->ClientToScreen(&rect);
            return rect.CenterPoint();
        };
        return std::vector<CScriptedApp::NamedStep>{
            {"the user moves to Tab B's tab", [=] { pInput->MoveTo(tabPoint(), 0); }},
            {"and presses it", [=] { pInput->Press(tabPoint()); }},
            {"and drags it into the middle of the frame",
             [=] {
                 CRect rect;
                 pFrame->GetClientRect(&rect);
                 pFrame->ClientToScreen(&rect);
                 MoveInSteps(*pInput, rect.CenterPoint() - CSize(100, 0));
             }},
            {"and lets go", [=] { pInput->Release(pInput->Cursor()); }},
            checkFloatsWithoutCaption(app, frame),
        };
    });
    ASSERT_FALSE(first.empty());
    for (const char* start : {"the next start", "the start after"}) {
        SCOPED_TRACE(start);
        const Places again = Run(app, startUp, [&](CScriptedApp& app, CRestartFrame& frame, UserInput&) {
            return std::vector<CScriptedApp::NamedStep>{checkFloatsWithoutCaption(app, frame)};
        });
        EXPECT_EQ(PlacesText(first), PlacesText(again));
    }
}
