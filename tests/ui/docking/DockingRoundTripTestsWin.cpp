// What the user arranged comes back exactly, over sequences of the user's
// own docking actions that no fixed test plays: a seed plans 3 to 12
// actions (a pane dragged by its caption onto a side guide, onto an arrow
// over another pane, onto the tab target or nowhere; a caption double
// click; a pin or an unpin, with Ctrl or without; a group's slider or a
// splitter inside it dragged; a pane closed, or shown again from the bars
// menu; a pane made a tabbed document, or docked again; the toolbar moved;
// a tab clicked, docked or floating), played with the mouse in the
// program's own loop.  Then everything the user sees is recorded, the user
// closes the program (WM_CLOSE to its frame), starts it again and the
// record is taken again, twice.  The records agree (rectangles within 2
// pixels), the second and third close save the same bytes, and a pane
// pinned, closed or made a document at the close gives, unpinned, shown or
// docked again after the restarts, what it gives when that follows the
// sequence in the same run.
//
// A sequence is played one of four ways (Way): its input posted to the
// window the player's own hit test finds, the cursor answered from the
// framework's seam, or the system's own input (SendInput on the run's own
// desktop: the system's hit test, capture, button state and double-click
// timing, the real cursor); and its starts in this process, or each start
// in a process of its own (the test program started again with the start's
// request, tests/common/RoundTripStartWin.h), so that nothing a real
// restart drops survives from one start to the next.  A seed's number
// chooses its way; a named row says its own.
//
// The planner plans only what the user can do and reach when it comes; an
// action the user could not do then is left out, counted and shown with
// the failure, and a seed that skips more than a third of its actions
// fails, as does a named row that skips one.  A played drag's words say
// what its guides did ("..., which lit no marker: floated").
//
// The parts: the program (RoundTripProgram), the record of what the user
// sees (Observe, RecordOf; compared by RecordDifferences of
// tests/common/SeededSequence.h, which holds what every round-trip test
// shares), the planner (CDockingPlanner), the user's hand (CPostedHand,
// CSystemHand), the player (CDockingPlayer), one start (PlayStart), and
// the round trip of one sequence (CRoundTrip).  A failing seed is shrunk
// to its shortest failing sequence and kept as a named row of
// DockingRoundTripTest.NamedSequences.
//
// The environment: TROV_ROUND_TRIP_SEEDS="first:count" plays a range of
// seeds instead of the fixed list (scripts/round-trip), naming each with
// its sequence; TROV_ROUND_TRIP_INPUT (system, posted) and
// TROV_ROUND_TRIP_PROCESSES (new, same) play every seed and named row of
// the run one way;
// TROV_ROUND_TRIP_SHRINK shrinks each failing seed or row and prints the
// row to keep; TROV_ROUND_TRIP_TIMES prints each action's time and the
// guides' marker lit as its drag let go.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/docking.h"
#include "tests/common/CrashNetWin.h"
#include "tests/common/EntryShare.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/RoundTripStartWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/common/UserHandWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/RoundTripRecord.h"
#include "tests/common/ui/SmartGuides.h"
#include "tests/common/ui/TrackedMenuChooserWin.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/docking/RestartProgramWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace docking_round_trip {

using trovtest::CScriptedApp;
using trovtest::RectText;
using trovtest::UserInput;

// ---------------------------------------------------------------------------
// The program: a workspace whose frame comes from LoadFrame, a group at the
// left (a tabbed pane of Tab A, Tab B and Tab C, then Left, Float and Hide
// one below the other), at the right Right above Tools, a tabbed pane the
// program makes itself (with an id of its own, or without) of Tab D and
// Tab E, Bottom alone at the bottom between them, and the View toolbar at
// the top; panes pin away at every side, and the bars menu lists them.
// The MDI program can make its panes tabbed documents.

const UINT kTabAId = 0x7401;
const UINT kTabBId = 0x7402;
const UINT kTabCId = 0x7403;
const UINT kLeftId = 0x7404;
const UINT kFloatId = 0x7405;
const UINT kHideId = 0x7406;
const UINT kRightId = 0x7407;
const UINT kBottomId = 0x7408;
const UINT kTabDId = 0x7409;
const UINT kTabEId = 0x740A;
// The id of the program's own tabbed pane when it has one.
const UINT kToolsId = 0x7410;
const UINT kViewBarId = 0xE800 + 41;

struct PaneName {
    UINT id;
    const char* title;
    const char* code;  // its name in a table row
};
const PaneName kPanes[] = {
    {kTabAId, "Tab A", "kTabAId"}, {kTabBId, "Tab B", "kTabBId"}, {kTabCId, "Tab C", "kTabCId"},
    {kLeftId, "Left", "kLeftId"},  {kFloatId, "Float", "kFloatId"}, {kHideId, "Hide", "kHideId"},
    {kRightId, "Right", "kRightId"}, {kBottomId, "Bottom", "kBottomId"}, {kTabDId, "Tab D", "kTabDId"},
    {kTabEId, "Tab E", "kTabEId"},
};

std::string TitleOf(UINT nID)
{
    for (const PaneName& pane : kPanes)
        if (pane.id == nID)
            return pane.title;
    return "pane " + std::to_string(nID);
}
std::string CodeOf(UINT nID)
{
    for (const PaneName& pane : kPanes)
        if (pane.id == nID)
            return pane.code;
    return std::to_string(nID);
}

enum class Kind { kSingle, kMDI };

// The program a sequence runs in: its frame's kind, whether the View
// toolbar's buttons show their texts without images (its commands have
// none), or have images, and whether its own tabbed pane has an id of its
// own.
struct Program {
    Kind kind = Kind::kSingle;
    bool bTextButtons = false;
    bool bToolsWithId = false;
};

// The tabbed pane the program makes itself, as the library's own are made
// when a pane is dropped onto another's tab target; it deletes itself with
// its window.
class CProgramTabbedPane : public CZUDPTabbedControlBar {
public:
    CProgramTabbedPane() : CZUDPTabbedControlBar(TRUE) {}
};

using CSingleFrame = trovtest::CRestartFrame;
using CMDIFrame = trovtest::CRestartMDIFrame;

template <class TFrame>
bool RoundTripProgram(TFrame& frame, const Program& program)
{
    CZUDPDockManager& dock = *frame.GetDockManager();
    if (!dock.EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;
    dock.EnableBarsMenu(TRUE);
    if constexpr (std::is_same_v<TFrame, CMDIFrame>) {
        frame.m_bPanesAsTabbedDocuments = TRUE;
        frame.EnableMDITabs(TRUE);
    }
    CZUDPToolBar* pView = frame.MakeDockBars() ? frame.MakeToolBar(kViewBarId, "View") : nullptr;
    if (pView == nullptr)
        return false;
    if (!program.bTextButtons) {
        for (int i = 0; i < pView->GetCount(); ++i)
            pView->GetButtonAt(i)->AssignImage(i);
        pView->RecalcLayoutNow();
    }
    frame.DockBarAtSite(pView, AFX_IDW_DOCKBAR_TOP, nullptr);
    CZUDPDockingControlBar* made[std::size(kPanes)] = {};
    for (size_t i = 0; i < std::size(kPanes); ++i) {
        const CSize size = kPanes[i].id == kRightId ? CSize(200, 300)
                           : kPanes[i].id == kBottomId ? CSize(400, 160)
                                                       : CSize(240, 150);
        made[i] = frame.MakePane(kPanes[i].id, kPanes[i].title, size);
        if (made[i] == nullptr)
            return false;
    }
    CZUDPDockingControlBar *pTabA = made[0], *pTabB = made[1], *pTabC = made[2], *pLeft = made[3],
                           *pFloat = made[4], *pHide = made[5], *pRight = made[6], *pBottom = made[7],
                           *pTabD = made[8], *pTabE = made[9];
    auto* pTools = new CProgramTabbedPane;
    // With the caption buttons the program's panes have.
    if (!pTools->CreateBar("Tools", &frame, CRect(0, 0, 200, 300), TRUE, program.bToolsWithId ? kToolsId : UINT(-1),
                           WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F)) {
        delete pTools;
        return false;
    }
    pTools->SetDockableSides(CBRS_ALIGN_ANY);
    if (!pTools->AddPaneAsTab(pTabD, TRUE, FALSE, TRUE) || !pTools->AddPaneAsTab(pTabE, TRUE, FALSE, TRUE))
        return false;
    if (!pTabA->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) ||
        pTabB->DockIntoTabs(pTabA, ZUDP_DOCK_BY_TARGET, FALSE) != pTabB ||
        pTabC->DockIntoTabs(pTabA, ZUDP_DOCK_BY_TARGET, FALSE) != pTabC || pTabA->GetParentTabbedBar() == nullptr)
        return false;
    return pLeft->DockBesidePane(pTabA->GetParentTabbedBar(), CBRS_ALIGN_BOTTOM) &&
           pFloat->DockBesidePane(pLeft, CBRS_ALIGN_BOTTOM) && pHide->DockBesidePane(pFloat, CBRS_ALIGN_BOTTOM) &&
           pRight->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) &&
           pTools->DockBesidePane(pRight, CBRS_ALIGN_BOTTOM) &&
           pBottom->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// What the user sees

enum class Where { kDocked, kFloating, kPinned, kClosed, kDocument, kGone };

const char* WhereText(Where where)
{
    switch (where) {
    case Where::kDocked:
        return "docked";
    case Where::kFloating:
        return "floating";
    case Where::kPinned:
        return "pinned to a strip";
    case Where::kClosed:
        return "closed";
    case Where::kDocument:
        return "a tabbed document";
    default:
        return "gone";
    }
}

// One pane as the user sees it.
struct PaneState {
    UINT id = 0;
    Where where = Where::kGone;
    bool bTab = false;          // a tab of a tabbed pane
    int nTabs = 0;              // its tabbed pane's tabs
    int nVisibleTabs = 0;
    int iActiveTab = -1;
    int iShownTab = -1;         // the tab whose pane shows
    bool bActiveTab = false;    // it is the active tab, which its tabbed pane's close button closes
    std::string tabs;           // their labels in order, the hidden ones marked
    HWND hGroup = nullptr;      // the group's slider (docked), the floating frame (floating)
    HWND hUnit = nullptr;       // the bar whose caption the user takes: its tabbed pane, or itself
    HWND hStrip = nullptr;      // pinned: its strip, which the panes pinned with it share
    CSize sizeSlidOut;          // pinned: the size it slides out at
    DWORD dwSide = 0;           // docked at, or pinned to a strip at
    CRect rect;                 // docked: in the frame's client area; floating: on the screen; pinned: its strip
    CRect rectFrame;            // its floating frame
    int iDocumentTab = -1;      // its tab among the documents'
    bool bProgramTabs = false;  // a tab of the program's own tabbed pane
};

CRect RectIn(CWnd& frame, const CWnd& wnd)
{
    CRect rect = trovtest::WindowRectOf(wnd);
    frame.ScreenToClient(&rect);
    return rect;
}

// The side of the auto-hide dock bar a pinned pane's strip lies on.
DWORD StripSide(CZUDPDockManager& dock, CZUDPDockingControlBar& pane)
{
    CZUDPAutoHideToolBar* pStrip = pane.GetAutoHideStrip();
    if (pStrip == nullptr)
        return 0;
    for (DWORD dwSide : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_TOP), DWORD(CBRS_ALIGN_BOTTOM)})
        if (CZUDPAutoHideDockBar* pDockBar = dock.FindAutoHideDockBar(dwSide))
            if (::GetParent(pStrip->GetSafeHwnd()) == pDockBar->GetSafeHwnd())
                return dwSide;
    return 0;
}

template <class TFrame>
int DocumentTabOf(TFrame& frame, CZUDPDockingControlBar& pane)
{
    if constexpr (std::is_same_v<TFrame, CMDIFrame>) {
        CZUDPTabWnd& strip = frame.GetClientArea().GetMDITabs();
        if (::IsWindow(strip.GetSafeHwnd()))
            return strip.FindTabByWindow(::GetParent(pane.GetSafeHwnd()));
    }
    (void)frame;
    (void)pane;
    return -1;
}

// Every pane of the program as the user sees it now, in the program's order.
template <class TFrame>
std::vector<PaneState> Observe(TFrame& frame)
{
    std::vector<PaneState> states;
    CZUDPDockManager& dock = *frame.GetDockManager();
    for (const PaneName& name : kPanes) {
        PaneState state;
        state.id = name.id;
        CZUDPDockingControlBar* pPane = frame.Pane(name.id);
        if (pPane == nullptr || !::IsWindow(pPane->GetSafeHwnd())) {
            states.push_back(state);
            continue;
        }
        CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar();
        CZUDPDockingControlBar* pUnit = pTabbed != nullptr ? pTabbed : pPane;
        state.hUnit = pUnit->GetSafeHwnd();
        state.bProgramTabs = dynamic_cast<CProgramTabbedPane*>(pTabbed) != nullptr;
        if (pPane->IsAutoHideMode())
            state.where = Where::kPinned;
        else if (pPane->IsTabbedDocument())
            state.where = Where::kDocument;
        else if (!pPane->IsBarVisible())
            state.where = Where::kClosed;
        else if (pPane->GetParentMiniFrame(TRUE) != nullptr)
            state.where = Where::kFloating;
        else
            state.where = Where::kDocked;
        if (pTabbed != nullptr && state.where != Where::kDocument) {
            state.bTab = true;
            CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
            if (pTabs != nullptr) {
                state.nTabs = pTabs->GetTabCount();
                state.iActiveTab = pTabs->GetActiveTabIndex();
                for (int i = 0; i < state.nTabs; ++i) {
                    CString label;
                    pTabs->GetTabLabelText(i, label);
                    const bool bShown = pTabs->IsTabVisible(i) != FALSE;
                    state.nVisibleTabs += bShown ? 1 : 0;
                    CWnd* pTabPane = pTabs->GetTabWindow(i);
                    if (pTabPane == pPane && i == state.iActiveTab)
                        state.bActiveTab = true;
                    // Its own visibility: a pinned tabbed pane shows this
                    // pane when it slides out.
                    if (pTabPane != nullptr && (pTabPane->GetStyle() & WS_VISIBLE) != 0 && state.iShownTab < 0)
                        state.iShownTab = i;
                    state.tabs += std::string(i == 0 ? "" : ", ") + (LPCTSTR)label + (bShown ? "" : " (hidden)");
                }
            }
        }
        switch (state.where) {
        case Where::kDocked: {
            state.dwSide = pUnit->GetDockedSide();
            state.rect = RectIn(frame, *pPane);
            CZUDPSlider* pSlider = pUnit->GetDefaultSlider();
            state.hGroup = pSlider != nullptr ? pSlider->GetSafeHwnd() : nullptr;
            break;
        }
        case Where::kFloating: {
            CZUDPMiniFrameWnd* pMiniFrame = pPane->GetParentMiniFrame(TRUE);
            state.hGroup = pMiniFrame->GetSafeHwnd();
            state.rect = trovtest::WindowRectOf(*pPane);
            state.rectFrame = trovtest::WindowRectOf(*pMiniFrame);
            break;
        }
        case Where::kPinned:
            state.dwSide = StripSide(dock, *pPane);
            if (CZUDPAutoHideToolBar* pStrip = pPane->GetAutoHideStrip()) {
                state.rect = RectIn(frame, *pStrip);
                state.hStrip = pStrip->GetSafeHwnd();
            }
            // Its window keeps the size it slides out at while it is in.
            state.sizeSlidOut = trovtest::WindowRectOf(*pUnit).Size();
            break;
        case Where::kDocument:
            state.iDocumentTab = DocumentTabOf(frame, *pPane);
            break;
        default:
            break;
        }
        states.push_back(state);
    }
    return states;
}

using Field = trovtest::SeenField;
using Record = trovtest::SeenRecord;

// The record of what the user sees: every pane's state, side, rectangle,
// group, tabs (in order, the active one), strip side, the panes pinned
// with it on one strip, the size it slides out at, floating frame, its tab
// among the documents; the toolbar's buttons (command, text, image) and
// place; the frame's keys.
template <class TFrame>
Record RecordOf(TFrame& frame)
{
    Record record;
    const std::vector<PaneState> states = Observe(frame);
    // Groups, floating frames and strips are numbered in the order of the
    // panes.
    std::map<HWND, int> groups, strips;
    for (const PaneState& state : states) {
        if (state.hGroup != nullptr && groups.find(state.hGroup) == groups.end()) {
            const int n = int(groups.size()) + 1;
            groups[state.hGroup] = n;
        }
        if (state.hStrip != nullptr && strips.find(state.hStrip) == strips.end()) {
            const int n = int(strips.size()) + 1;
            strips[state.hStrip] = n;
        }
    }
    auto add = [&record](const std::string& owner, const char* name, const std::string& text) {
        record.push_back({owner, name, text});
    };
    auto addRect = [&record](const std::string& owner, const char* name, const CRect& rect) {
        record.push_back({owner, name, RectText(rect), true, rect.left, rect.top, rect.right, rect.bottom});
    };
    for (const PaneState& state : states) {
        const std::string owner = "pane " + TitleOf(state.id);
        add(owner, "state", std::string(WhereText(state.where)) + (state.bTab ? ", a tab" : ""));
        switch (state.where) {
        case Where::kDocked:
            add(owner, "side", trovtest::SideName(state.dwSide));
            add(owner, "group", "group " + std::to_string(groups[state.hGroup]));
            addRect(owner, "rectangle", state.rect);
            break;
        case Where::kFloating:
            add(owner, "floating frame", "floating frame " + std::to_string(groups[state.hGroup]));
            addRect(owner, "floating frame's rectangle", state.rectFrame);
            addRect(owner, "rectangle", state.rect);
            break;
        case Where::kPinned:
            add(owner, "strip side", trovtest::SideName(state.dwSide));
            add(owner, "pinned with", "strip " + std::to_string(strips[state.hStrip]));
            addRect(owner, "strip", state.rect);
            addRect(owner, "slid-out size", CRect(CPoint(0, 0), state.sizeSlidOut));
            break;
        case Where::kDocument:
            add(owner, "document tab", std::to_string(state.iDocumentTab));
            break;
        default:
            break;
        }
        // (A closed tab shows nothing of its tabbed pane.)
        if (state.bTab && state.where != Where::kClosed) {
            add(owner, "tabs", state.tabs);
            add(owner, "active tab", std::to_string(state.iActiveTab));
            add(owner, "shown tab", std::to_string(state.iShownTab));
        }
    }
    if constexpr (std::is_same_v<TFrame, CMDIFrame>) {
        CMDIChildWnd* pActive = frame.MDIGetActive();
        CString title;
        if (pActive != nullptr)
            pActive->GetWindowText(title);
        add("documents", "active", pActive != nullptr ? std::string((LPCTSTR)title) : std::string("none"));
    }
    if (CZUDPToolBar* pView = frame.ToolBar(kViewBarId)) {
        trovtest::RecordLines buttons;
        trovtest::RecordBarButtons(buttons, "button", *pView, trovtest::StandardDigests(), trovtest::UserDigests());
        trovtest::AddLinesAsFields(record, "toolbar View", buttons);
        if (CZUDPMiniFrameWnd* pMiniFrame = pView->GetParentMiniFrame(TRUE)) {
            add("toolbar View", "place", "floating");
            addRect("toolbar View", "floating frame's rectangle", trovtest::WindowRectOf(*pMiniFrame));
        } else {
            CZUDPDockBar* pDockBar = frame.GetDockManager()->FindDockBarOfBar(pView);
            add("toolbar View", "place",
                pDockBar != nullptr ? "docked at " + trovtest::SideName(pDockBar->GetDockedSide()) : "nowhere");
            addRect("toolbar View", "rectangle", RectIn(frame, *pView));
        }
        add("toolbar View", "shown", pView->IsWindowVisible() ? "yes" : "no");
    }
    trovtest::RecordLines keys;
    trovtest::RecordKeys(keys, "the frame", frame.GetDefaultAccelerator());
    trovtest::AddLinesAsFields(record, "keys", keys);
    return record;
}

// ---------------------------------------------------------------------------
// The user's actions

enum class Act {
    kDragToSideGuide,    // param: the guide (kGuideSideLeft..kGuideSideBottom)
    kDragToArrow,        // target; param: the arrow (0 left, 1 right, 2 top, 3 bottom)
    kDragToTabs,         // target
    kDragToNowhere,
    kDoubleClickCaption,
    kPin,                // bCtrl: the whole group
    kUnpin,              // bCtrl: every pane of the side
    kDragGroupSlider,    // param: pixels across it
    kDragSplitter,       // param: pixels across it; target: which splitter, counted from the top left
    kClose,
    kShowFromBarsMenu,
    kMakeDocument,
    kReleaseDocument,
    kMoveToolbar,        // param: 0 left, 1 right, 2 top, 3 bottom, 4 floating
    kClickTab,           // param: the tab's index
    // Only in rows: the pane's item in the bars menu clicked, whatever the
    // pane shows (a document, say, which the click closes).
    kBarsMenuItem,
};
const Act kAllActs[] = {Act::kDragToSideGuide, Act::kDragToArrow,       Act::kDragToTabs,      Act::kDragToNowhere,
                        Act::kDoubleClickCaption, Act::kPin,            Act::kUnpin,           Act::kDragGroupSlider,
                        Act::kDragSplitter,    Act::kClose,             Act::kShowFromBarsMenu, Act::kMakeDocument,
                        Act::kReleaseDocument, Act::kMoveToolbar,       Act::kClickTab};

const char* ActCode(Act act)
{
    switch (act) {
    case Act::kDragToSideGuide:
        return "Act::kDragToSideGuide";
    case Act::kDragToArrow:
        return "Act::kDragToArrow";
    case Act::kDragToTabs:
        return "Act::kDragToTabs";
    case Act::kDragToNowhere:
        return "Act::kDragToNowhere";
    case Act::kDoubleClickCaption:
        return "Act::kDoubleClickCaption";
    case Act::kPin:
        return "Act::kPin";
    case Act::kUnpin:
        return "Act::kUnpin";
    case Act::kDragGroupSlider:
        return "Act::kDragGroupSlider";
    case Act::kDragSplitter:
        return "Act::kDragSplitter";
    case Act::kClose:
        return "Act::kClose";
    case Act::kShowFromBarsMenu:
        return "Act::kShowFromBarsMenu";
    case Act::kMakeDocument:
        return "Act::kMakeDocument";
    case Act::kReleaseDocument:
        return "Act::kReleaseDocument";
    case Act::kMoveToolbar:
        return "Act::kMoveToolbar";
    case Act::kBarsMenuItem:
        return "Act::kBarsMenuItem";
    default:
        return "Act::kClickTab";
    }
}

// What the guides showed as a drag let go, once the action was played.
const int kNotPlayed = -3;  // not a drag of a pane, or not played yet
const int kNoGuides = -2;   // the drag showed no guides
const int kNoMarker = -1;   // no marker was lit
// No marker was lit, the drag lying over a pane's caption or tabs, which
// take it as a tab (the guides showed the tabbed preview).
const int kTabbedByCaption = -4;

struct Action {
    Act act;
    UINT pane = 0;
    UINT target = 0;
    int param = 0;
    bool bCtrl = false;
    // Played: the guides' marker lit as the drag let go (kGuideSideLeft
    // ... kGuideCentre), or kNoMarker, kNoGuides; what the action's words
    // then say happened.
    int lit = kNotPlayed;
    // Played: an unpin whose pin, as the pane slid out, lay under another
    // window (a floating frame): the user could not click it, and the pane
    // slid back, still pinned.
    bool bPinCovered = false;
};

const char* const kSideWords[] = {"left", "right", "top", "bottom", "floating"};

// The marker a drag names: a side guide, an arrow or the tab target; -1
// for a drag onto no guide and for the other actions.
int NamedMarker(const Action& a)
{
    switch (a.act) {
    case Act::kDragToSideGuide:
        return kGuideSideLeft + (a.param & 3);
    case Act::kDragToArrow:
        return kGuideCentralLeft + (a.param & 3);
    case Act::kDragToTabs:
        return kGuideCentre;
    default:
        return -1;
    }
}

std::string MarkerWords(int nMarker)
{
    if (nMarker == kGuideCentre)
        return "the tab target";
    if (nMarker >= kGuideCentralLeft && nMarker <= kGuideCentralBottom)
        return std::string("the ") + kSideWords[nMarker - kGuideCentralLeft] + " arrow";
    if (nMarker >= kGuideSideLeft && nMarker <= kGuideSideBottom)
        return std::string("the ") + kSideWords[nMarker - kGuideSideLeft] + " side guide";
    return "no marker";
}

// What a played drag did where it differs from what it names: a marker
// named that was not lit leaves the pane floating where it was let go.
std::string DragOutcomeWords(const Action& a)
{
    const bool bNamesOne = NamedMarker(a) >= 0;
    if (a.lit == kTabbedByCaption)
        return NamedMarker(a) == kGuideCentre ? ", onto its caption, which lit no marker: docked as its tab"
                                              : ", onto a caption, which lit no marker: docked as a tab there";
    if (a.lit == kNotPlayed || (bNamesOne && a.lit == NamedMarker(a)) || (!bNamesOne && a.lit < 0))
        return "";
    if (a.lit == kNoGuides)
        return ", which showed no guides: floated";
    if (a.lit == kNoMarker)
        return std::string(", which lit no marker: floated");
    if (!bNamesOne)
        return ", where " + MarkerWords(a.lit) + " was lit: docked by it";
    return ", which lit " + MarkerWords(a.lit) + " instead: docked by it";
}

// The action in the user's words (a played drag says what it did).
std::string Words(const Action& a)
{
    const std::string pane = TitleOf(a.pane);
    const std::string ctrl = a.bCtrl ? " with Ctrl held" : "";
    switch (a.act) {
    case Act::kDragToSideGuide:
        return pane + " dragged by its caption onto the " + kSideWords[a.param & 3] + " side guide" +
               DragOutcomeWords(a);
    case Act::kDragToArrow:
        return pane + " dragged by its caption onto the " + kSideWords[a.param & 3] + " arrow over " +
               TitleOf(a.target) + DragOutcomeWords(a);
    case Act::kDragToTabs:
        return pane + " dragged by its caption onto the tab target over " + TitleOf(a.target) + DragOutcomeWords(a);
    case Act::kDragToNowhere:
        return pane + " dragged by its caption into the middle, onto no guide" + DragOutcomeWords(a);
    case Act::kDoubleClickCaption:
        return "a double click on " + pane + "'s caption";
    case Act::kPin:
        return pane + "'s pin clicked" + ctrl;
    case Act::kUnpin:
        if (a.bPinCovered)
            return pane + " slid out of its strip, its pin under another window, and back, still pinned";
        return pane + " slid out of its strip and its pin clicked" + ctrl;
    case Act::kDragGroupSlider:
        return pane + "'s group's slider dragged " + std::to_string(a.param) + " px";
    case Act::kDragSplitter:
        return "splitter " + std::to_string(a.target) + " of the docked groups dragged " + std::to_string(a.param) +
               " px";
    case Act::kClose:
        return pane + " closed by its caption's close button";
    case Act::kShowFromBarsMenu:
        return pane + " shown again from the bars menu";
    case Act::kBarsMenuItem:
        return pane + "'s item clicked in the bars menu";
    case Act::kMakeDocument:
        return pane + " made a tabbed document from its menu";
    case Act::kReleaseDocument:
        return pane + " docked again from its document tab's menu";
    case Act::kMoveToolbar:
        return std::string("the View toolbar dragged by its gripper ") +
               (a.param == 4 ? "into the middle" : std::string("to the ") + kSideWords[a.param % 5] + " edge");
    default:
        return "tab " + std::to_string(a.param) + " of " + pane + "'s tabbed pane clicked";
    }
}

std::string Words(const std::vector<Action>& actions)
{
    return trovtest::NumberedWords(actions, [](const Action& a) { return Words(a); });
}

// The action as a row of a table of named sequences.
std::string Code(const std::vector<Action>& actions)
{
    std::string text = "{";
    for (const Action& a : actions)
        text += "{" + std::string(ActCode(a.act)) + ", " + CodeOf(a.pane) + ", " +
                (a.act == Act::kDragSplitter ? std::to_string(a.target) : CodeOf(a.target)) + ", " +
                std::to_string(a.param) + ", " + (a.bCtrl ? "true" : "false") + "}, ";
    return text + "}";
}

const PaneState* StateOf(const std::vector<PaneState>& states, UINT nID)
{
    for (const PaneState& state : states)
        if (state.id == nID)
            return &state;
    return nullptr;
}

// Whether the user can do the action now: the pane is where the action
// takes it from (a pane pinned for an unpin, closed to be shown again, ...).
bool CanDo(const Action& a, const std::vector<PaneState>& states, Kind kind, int nSplitters)
{
    const PaneState* p = StateOf(states, a.pane);
    const PaneState* t = StateOf(states, a.target);
    const bool bShown = p != nullptr && (p->where == Where::kDocked || p->where == Where::kFloating);
    switch (a.act) {
    case Act::kDragToSideGuide:
    case Act::kDragToNowhere:
    case Act::kDoubleClickCaption:
        return bShown;
    case Act::kDragToArrow:
    case Act::kDragToTabs:
        // Over a docked pane, or one floating in another frame.
        return bShown && t != nullptr && (t->where == Where::kDocked || t->where == Where::kFloating) &&
               t->hUnit != p->hUnit && !(p->where == Where::kFloating && p->hGroup == t->hGroup);
    case Act::kPin:
    case Act::kDragGroupSlider:
        return p != nullptr && p->where == Where::kDocked;
    case Act::kClose:
        // A tabbed pane's close button closes its active tab.
        return p != nullptr && p->where == Where::kDocked && (!p->bTab || p->bActiveTab);
    case Act::kUnpin:
        return p != nullptr && p->where == Where::kPinned;
    case Act::kDragSplitter:
        return nSplitters > 0;
    case Act::kShowFromBarsMenu:
        return p != nullptr && p->where == Where::kClosed;
    case Act::kBarsMenuItem:
        return p != nullptr && p->where != Where::kGone && p->where != Where::kPinned;
    case Act::kMakeDocument:
        return kind == Kind::kMDI && bShown;
    case Act::kReleaseDocument:
        return kind == Kind::kMDI && p != nullptr && p->where == Where::kDocument;
    case Act::kMoveToolbar:
        return true;
    case Act::kClickTab:
        return bShown && p->bTab && p->nVisibleTabs > 1 && a.param >= 0 && a.param < p->nTabs;
    }
    return false;
}

// The variant of an action where it takes another path than the rest of
// its kind: a pin or an unpin with Ctrl held (the whole group, every pane
// of the side), the toolbar floated or docked, a tab clicked in a floating
// or a docked tabbed pane, and what is done to the program's own tabbed
// pane (its tabs saved and put back by its id, or by its floating frame's).
// A pinned pane is never a tab of the program's tabbed pane: pinning a
// tabbed pane sends each of its tabs to a strip of its own and ends the
// tabbed pane, and unpinned they come back without it.  `states` is what
// shows as the action begins.
std::string VariantOf(const Action& a, const std::vector<PaneState>& states)
{
    const PaneState* p = StateOf(states, a.pane);
    std::string variant = ActCode(a.act);
    switch (a.act) {
    case Act::kPin:
    case Act::kUnpin:
        if (a.bCtrl && !(p != nullptr && p->bProgramTabs))
            variant += ", Ctrl held";
        break;
    case Act::kMoveToolbar:
        variant += a.param == 4 ? ", floated" : ", docked";
        break;
    case Act::kClickTab:
        variant += p != nullptr && p->where == Where::kFloating ? ", floating" : ", docked";
        break;
    default:
        break;
    }
    switch (a.act) {
    case Act::kClickTab:
    case Act::kDoubleClickCaption:
    case Act::kDragToSideGuide:
    case Act::kPin:
    case Act::kClose:
        if (p != nullptr && p->bProgramTabs)
            variant += ", the program's tabbed pane";
        break;
    default:
        break;
    }
    return variant;
}

// Every variant of every kind of action.
std::vector<std::string> AllVariants()
{
    std::vector<std::string> variants;
    for (Act act : kAllActs) {
        const std::string code = ActCode(act);
        switch (act) {
        case Act::kMoveToolbar:
            variants.push_back(code + ", floated");
            variants.push_back(code + ", docked");
            continue;
        case Act::kClickTab:
            for (const char* where : {", floating", ", docked"}) {
                variants.push_back(code + where);
                variants.push_back(code + where + ", the program's tabbed pane");
            }
            continue;
        case Act::kUnpin:
            variants.push_back(code + ", Ctrl held");
            break;
        case Act::kPin:
            variants.push_back(code + ", Ctrl held");
            [[fallthrough]];
        case Act::kDoubleClickCaption:
        case Act::kDragToSideGuide:
        case Act::kClose:
            variants.push_back(code + ", the program's tabbed pane");
            break;
        default:
            break;
        }
        variants.push_back(code);
    }
    return variants;
}

// How many times one run does the variant to use it a second time: twice,
// but a pin of the program's tabbed pane ends that pane, so a run pins it
// once.
int TimesInOneRun(const std::string& variant)
{
    return variant == std::string(ActCode(Act::kPin)) + ", the program's tabbed pane" ? 1 : 2;
}

// The splitters inside the docked groups, from the top left: the sliders
// of the frame that are no group's own.
std::vector<CZUDPSlider*> Splitters(CWnd& frame)
{
    std::vector<CZUDPSlider*> splitters;
    for (HWND hChild = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        auto* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(hChild));
        if (pSlider != nullptr && !pSlider->IsDefault() && !pSlider->IsAutoHideMode() && pSlider->IsWindowVisible())
            splitters.push_back(pSlider);
    }
    std::sort(splitters.begin(), splitters.end(), [](CZUDPSlider* a, CZUDPSlider* b) {
        const CRect ra = trovtest::WindowRectOf(*a), rb = trovtest::WindowRectOf(*b);
        return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
    });
    return splitters;
}

// ---------------------------------------------------------------------------
// The planner: the next action from the seed and what the user sees now,
// one the user can do; a sequence of 3 to 12 of them, favouring a variant
// done before in the sequence (the second use of what was opened, dragged
// or edited, along the same path).

class CDockingPlanner {
public:
    explicit CDockingPlanner(std::uint64_t seed) : m_random(seed)
    {
        m_program.kind = m_random.Chance(50) ? Kind::kMDI : Kind::kSingle;
        m_nLength = m_random.Between(3, 12);
        m_program.bToolsWithId = m_random.Chance(50);
    }
    const Program& ProgramOf() const { return m_program; }
    int Length() const { return m_nLength; }

    // The next action: one the user can do now and reach (no window lies
    // where it begins), so that the sequence plays whole.
    Action Next(const std::vector<PaneState>& states, int nSplitters, const std::vector<Action>& done,
                const std::function<bool(const Action&)>& canReach)
    {
        // The last action planned was left out when the user could not do it.
        if (m_planned.size() > done.size())
            m_planned.pop_back();
        std::vector<std::string> possible, doable;
        std::map<std::string, std::vector<Action>> candidates, unreached;
        for (Act act : kAllActs)
            for (const Action& a : Shapes(act, states))
                if (CanDo(a, states, m_program.kind, nSplitters)) {
                    const bool bReached = canReach(a);
                    std::vector<Action>& list = (bReached ? candidates : unreached)[VariantOf(a, states)];
                    if (list.empty())
                        (bReached ? possible : doable).push_back(VariantOf(a, states));
                    list.push_back(a);
                }
        // (Should every action lie under a window, one is planned all the
        // same: the user cannot do it, and it counts as skipped.)
        if (possible.empty()) {
            possible = doable;
            candidates = unreached;
        }
        const std::string variant = trovtest::PickKindFavouringRepeats(m_random, possible, m_planned, 30);
        m_planned.push_back(variant);
        return m_random.Pick(candidates[variant]);
    }

private:
    // The actions of a kind over every pane (and target), with parameters
    // drawn from the seed.
    std::vector<Action> Shapes(Act act, const std::vector<PaneState>& states)
    {
        std::vector<Action> shapes;
        for (const PaneState& p : states) {
            Action a{act, p.id};
            switch (act) {
            case Act::kDragToArrow:
            case Act::kDragToTabs:
                for (const PaneState& t : states) {
                    a.target = t.id;
                    a.param = m_random.Below(4);
                    shapes.push_back(a);
                }
                continue;
            case Act::kDragToSideGuide:
                a.param = m_random.Below(4);
                break;
            case Act::kPin:
            case Act::kUnpin:
                a.bCtrl = m_random.Chance(30);
                break;
            case Act::kDragGroupSlider:
                a.param = (m_random.Chance(50) ? 1 : -1) * m_random.Between(20, 90);
                break;
            case Act::kDragSplitter:
                if (&p != &states.front())
                    continue;
                a.pane = 0;
                a.target = UINT(m_random.Below(6));
                a.param = (m_random.Chance(50) ? 1 : -1) * m_random.Between(15, 70);
                break;
            case Act::kMoveToolbar:
                if (&p != &states.front())
                    continue;
                a.pane = 0;
                a.param = m_random.Below(5);
                break;
            case Act::kClickTab:
                a.param = m_random.Below(std::max(1, p.nTabs));
                if (a.param == p.iActiveTab)
                    a.param = (a.param + 1) % std::max(1, p.nTabs);
                break;
            default:
                break;
            }
            shapes.push_back(a);
        }
        return shapes;
    }

    trovtest::CSeededRandom m_random;
    Program m_program;
    int m_nLength;
    std::vector<std::string> m_planned;  // the variants of the actions planned and done
};

// The system's own cursor beyond the frame's bottom right corner, where no
// window of the program is: the player's mouse moves without it, but the
// system's cursor is the one the system tells a window about when the
// window comes under it.
void ParkSystemCursor(CWnd& frame)
{
    const CPoint away = trovtest::WindowRectOf(frame).BottomRight() + CSize(8, 8);
    ::SetCursorPos(away.x, away.y);
}

// ---------------------------------------------------------------------------
// The user's hand: the mouse and the keys as the player plays them, either
// posted into the program's loop, each input delivered to the window the
// player's own hit test finds, with the cursor the program reads answered
// from the framework's seam; or the system's own input (SendInput on the
// run's own desktop), so that the system's hit test, capture, button
// state and double-click timing decide where each input goes, and the
// program reads the real cursor.  An input that a loop of the program
// takes in after the step (a click that opens a menu, or chooses in one)
// is left to it; the others are taken in before the step goes on.

class CUserHand {
public:
    virtual ~CUserHand() = default;
    virtual bool System() const = 0;
    virtual CPoint Cursor() const = 0;
    // The mouse moves to a screen point (saying that the left button is
    // held unless told it is not, when posted).
    virtual void MoveTo(CPoint ptScreen, bool bButtonHeld = true) = 0;
    virtual void Press(CPoint ptScreen) = 0;
    virtual void Release(CPoint ptScreen) = 0;
    virtual void DoubleClick(CPoint ptScreen) = 0;
    // A left click, with Ctrl held when asked.
    virtual void Click(CPoint ptScreen, bool bCtrl) = 0;
    // The window a press at the point reaches.
    virtual HWND WindowAt(CPoint ptScreen) const = 0;
    // The mouse onto a client point of a window; a right click, or a left
    // click there, which the program's loop takes in after the step.
    virtual void MoveOnto(HWND hWnd, POINT client) = 0;
    virtual void RightClickAt(HWND hWnd, POINT client) = 0;
    virtual void ClickAt(HWND hWnd, POINT client) = 0;
    // Escape, posted to the window given, or typed where the keys go.
    virtual void Escape(HWND hWnd) = 0;
};

class CPostedHand : public CUserHand {
public:
    bool System() const override { return false; }
    CPoint Cursor() const override { return m_input.Cursor(); }
    void MoveTo(CPoint ptScreen, bool bButtonHeld) override { m_input.MoveTo(ptScreen, bButtonHeld ? MK_LBUTTON : 0); }
    void Press(CPoint ptScreen) override { m_input.Press(ptScreen); }
    void Release(CPoint ptScreen) override { m_input.Release(ptScreen); }
    void DoubleClick(CPoint ptScreen) override { m_input.DoubleClick(ptScreen); }
    void Click(CPoint ptScreen, bool bCtrl) override
    {
        std::unique_ptr<trovtest::HeldKey> ctrl;
        if (bCtrl)
            ctrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
        m_input.Press(ptScreen);
        m_input.Release(ptScreen);
    }
    HWND WindowAt(CPoint ptScreen) const override
    {
        HWND hWnd = nullptr;
        m_input.HitTest(ptScreen, &hWnd);
        return hWnd;
    }
    void MoveOnto(HWND hWnd, POINT client) override { trovtest::PostMouseMove(hWnd, client); }
    void RightClickAt(HWND hWnd, POINT client) override { trovtest::RightClick(hWnd, client); }
    void ClickAt(HWND hWnd, POINT client) override { trovtest::PostPressAndRelease(hWnd, client); }
    void Escape(HWND hWnd) override { trovtest::PostKeyPress(hWnd, VK_ESCAPE); }

private:
    UserInput m_input{UserInput::Delivery::Posted};
};

class CSystemHand : public CUserHand {
public:
    bool System() const override { return true; }
    CPoint Cursor() const override
    {
        POINT at = {};
        ::GetCursorPos(&at);
        return at;
    }
    void MoveTo(CPoint ptScreen, bool) override { Move(ptScreen); }
    void Press(CPoint ptScreen) override
    {
        Move(ptScreen);
        m_system.Press(VK_LBUTTON);
        TakeIn();
    }
    void Release(CPoint ptScreen) override
    {
        Move(ptScreen);
        Mouse().Release(VK_LBUTTON);
        TakeIn();
    }
    // The four inputs at once: the system stamps them as they come and
    // makes the second press a double click.
    void DoubleClick(CPoint ptScreen) override
    {
        Move(ptScreen);
        m_system.Press(VK_LBUTTON);
        Mouse().Release(VK_LBUTTON);
        Mouse().Press(VK_LBUTTON);
        Mouse().Release(VK_LBUTTON);
        TakeIn();
    }
    void Click(CPoint ptScreen, bool bCtrl) override
    {
        Move(ptScreen);
        if (bCtrl)
            m_system.Keyboard().Press(VK_CONTROL);
        m_system.Press(VK_LBUTTON);
        Mouse().Release(VK_LBUTTON);
        if (bCtrl)
            m_system.Keyboard().Release(VK_CONTROL);
        TakeIn();
    }
    HWND WindowAt(CPoint ptScreen) const override { return ::WindowFromPoint(ptScreen); }
    void MoveOnto(HWND hWnd, POINT client) override
    {
        trovtest::HandMoveTo(hWnd, client);
        TakeIn();
    }
    void RightClickAt(HWND hWnd, POINT client) override
    {
        MoveOnto(hWnd, client);
        trovtest::HandRightClick(hWnd, client);
    }
    void ClickAt(HWND hWnd, POINT client) override
    {
        MoveOnto(hWnd, client);
        trovtest::HandClickAt(hWnd, client);
    }
    void Escape(HWND hWnd) override { trovtest::HandKeyPress(hWnd, VK_ESCAPE); }

private:
    trovtest::CSystemMouse& Mouse() { return m_system.Mouse(); }
    void Move(CPoint ptScreen)
    {
        Mouse().MoveTo(ptScreen);
        TakeIn();
    }
    // The program's loop takes the input in (through its pre-translation),
    // and what it posted meanwhile, before the step goes on.
    static void TakeIn()
    {
        trovtest::PumpUntil([] { return trovtest::InputTakenIn(); });
        trovtest::PumpPending();
    }

    trovtest::CSystemInputScope m_system;
};

std::unique_ptr<CUserHand> MakeHand(bool bSystem)
{
    if (bSystem)
        return std::make_unique<CSystemHand>();
    return std::make_unique<CPostedHand>();
}

// ---------------------------------------------------------------------------
// The player: an action as the steps of the user's mouse (and Ctrl) in the
// program's loop.  Each step finds the windows again; an action the user
// cannot do when it comes (the pane is no longer where it was) is left out
// and said so.

template <class TFrame>
class CDockingPlayer {
public:
    CDockingPlayer(CScriptedApp& app, TFrame& frame, Kind kind, bool bSystemInput)
        : m_app(app), m_frame(frame), m_kind(kind), m_pHand(MakeHand(bSystemInput))
    {
    }

    // The steps of the action; `skipped` tells afterwards whether it could
    // not be done.
    std::vector<CScriptedApp::NamedStep> Steps(const Action& action)
    {
        m_action = action;
        m_bSkipped = false;
        m_whyNot.clear();
        m_nLitMarker = kNotPlayed;
        m_bPinCovered = false;
        std::vector<CScriptedApp::NamedStep> steps;
        steps.push_back({"the user can do it", [this] {
                             const std::vector<PaneState> states = Observe(m_frame);
                             if (!CanDo(m_action, states, m_kind, int(Splitters(m_frame).size())))
                                 m_whyNot = "it could not be done then";
                             else if (!Reachable())
                                 m_whyNot = "another window lay where it begins";
                             m_bSkipped = !m_whyNot.empty();
                         }});
        auto add = [&steps, this](const char* what, std::function<void()> run) {
            steps.push_back({what, [this, run] {
                                 if (!m_bSkipped)
                                     run();
                             }});
        };
        switch (action.act) {
        case Act::kDragToSideGuide:
        case Act::kDragToArrow:
        case Act::kDragToTabs:
        case Act::kDragToNowhere:
            // The mouse comes onto the caption in a step of its own (a tip
            // shown where it rested goes as it comes), then presses it.
            add("the user moves to the caption", [this] { m_input.MoveTo(HandlePoint(), false); });
            add("and presses it", [this] { m_input.Press(HandlePoint()); });
            // A docked pane comes loose once the mouse, still on its caption,
            // has moved further than a drag's threshold.
            add("and moves along it", [this] { m_input.MoveTo(m_input.Cursor() + CSize(14, 2)); });
            add("and drags it", [this] {
                trovtest::MoveInSteps(m_input, m_action.act == Act::kDragToArrow || m_action.act == Act::kDragToTabs
                                                   ? trovtest::WindowRectOf(*Pane(m_action.target)).CenterPoint()
                                                   : ClientCentre());
            });
            add("the mouse moves a little there", [this] { WaitForTheGuides(); });
            add("onto the guide", [this] { MoveOntoTheGuide(); });
            add("and lets go", [this] {
                CZUDPSmartDockingManager* pGuides = m_frame.GetDockManager()->GetSmartDockingManager();
                m_nLitMarker = pGuides != nullptr ? pGuides->m_nMarker : kNoGuides;
                if (m_nLitMarker == kNoMarker && pGuides->GetPlaceMarker().IsShown() &&
                    pGuides->GetPlaceMarker().IsTabbed())
                    m_nLitMarker = kTabbedByCaption;
                m_input.Release(m_input.Cursor());
            });
            break;
        case Act::kDoubleClickCaption:
            // The mouse comes onto the caption in a step of its own (a tip
            // shown where it rested goes as it comes), then double-clicks it.
            add("the user moves to the caption", [this] { m_input.MoveTo(HandlePoint(), false); });
            add("and double-clicks it", [this] { m_input.DoubleClick(HandlePoint()); });
            break;
        case Act::kPin:
            add("the user moves to the pin", [this] { m_input.MoveTo(PinPoint(), false); });
            add("and clicks it", [this] { ClickWithCtrl(PinPoint()); });
            break;
        case Act::kUnpin:
            add("the user rests the mouse on the pane's button on its strip",
                [this] { m_input.MoveTo(StripButtonPoint(), false); });
            add("the pane slides out", [this] {
                // (A tab slides out in its tabbed pane.)
                m_app.Check(trovtest::PumpUntil([this] { return !Unit()->IsSliding() && Unit()->IsWindowVisible(); }),
                            "resting on its button did not bring " + TitleOf(m_action.pane) + " out");
            });
            add("the user moves into the pane", [this] { m_input.MoveTo(trovtest::WindowRectOf(*Unit()).CenterPoint(), false); });
            add("and to its pin", [this] { m_input.MoveTo(PinPoint(), false); });
            add("and clicks it", [this] {
                // A floating frame may lie over the pin of the pane slid
                // out: the user cannot click it there.
                HWND hUnder = m_input.WindowAt(PinPoint());
                const HWND hUnit = Unit()->GetSafeHwnd();
                m_bPinCovered = hUnder != hUnit && !::IsChild(hUnit, hUnder);
                if (!m_bPinCovered)
                    ClickWithCtrl(PinPoint());
            });
            break;
        case Act::kDragGroupSlider:
        case Act::kDragSplitter:
            // The mouse comes onto the slider in a step of its own (a tip
            // shown where it rested goes as it comes), then presses it.
            add("the user moves to the slider", [this] {
                CZUDPSlider* pSlider = Slider();
                if (pSlider != nullptr)
                    m_input.MoveTo(trovtest::WindowRectOf(*pSlider).CenterPoint(), false);
            });
            add("and presses it", [this] {
                CZUDPSlider* pSlider = Slider();
                m_bHorizontalSlider = pSlider != nullptr && pSlider->IsHorizontal();
                m_input.Press(pSlider != nullptr ? trovtest::WindowRectOf(*pSlider).CenterPoint() : CPoint(-1000, -1000));
            });
            add("and drags it", [this] {
                const CPoint from = m_input.Cursor();
                trovtest::MoveInSteps(m_input, m_bHorizontalSlider ? CPoint(from.x, from.y + m_action.param)
                                                                   : CPoint(from.x + m_action.param, from.y),
                                      4);
            });
            add("and lets go", [this] { m_input.Release(m_input.Cursor()); });
            break;
        case Act::kClose:
            add("the user moves to the close button",
                [this] { m_input.MoveTo(trovtest::CaptionButtonPoint(*Unit(), ZUDP_PANE_HIT_CLOSE), false); });
            add("and clicks it", [this] {
                const CPoint at = trovtest::CaptionButtonPoint(*Unit(), ZUDP_PANE_HIT_CLOSE);
                m_input.Press(at);
                m_input.Release(at);
            });
            break;
        case Act::kShowFromBarsMenu:
        case Act::kBarsMenuItem:
            {
                // The mouse comes onto the toolbar in a step of its own (a
                // tip shown where it rested goes as it comes), then
                // right-clicks it.
                const trovtest::MouseOntoThenPressSteps rightClick = OntoThenPress(
                    [this](HWND& hWnd, POINT& client) {
                        CPoint screen;
                        hWnd = BarsMenuPoint(screen);
                        client = screen;
                        return hWnd != nullptr && ::ScreenToClient(hWnd, &client);
                    },
                    [this](HWND hWnd, POINT client) { m_input.RightClickAt(hWnd, client); });
                add("the user moves to the toolbar", [rightClick] { rightClick.onto(); });
                add("and right-clicks it", [this, rightClick] {
                    CZUDPToolBar* pView = m_frame.ToolBar(kViewBarId);
                    CPoint screen;
                    HWND hBar = BarsMenuPoint(screen);
                    m_barsMenuPlace = "the toolbar at " + RectText(trovtest::WindowRectOf(*pView)) +
                                      (pView->IsWindowVisible() ? "" : ", hidden") + ", clicked at " +
                                      RectText(CRect(screen, screen)) +
                                      (hBar == pView->GetSafeHwnd() ? "" : hBar != nullptr ? ", on its dock bar" : ", covered");
                    rightClick.press();
                    m_app.NextWhen("the bars menu (" + m_barsMenuPlace + ")", [] { return g_activePopupMenu != nullptr; });
                });
            }
            {
                // The mouse comes onto the item in a step of its own (a tip
                // shown where it rested goes as it comes), then clicks it.
                const trovtest::MouseOntoThenPressSteps click = OntoThenPress(
                    [this](HWND& hWnd, POINT& client) { return BarsMenuItem(hWnd, client); },
                    [this](HWND hWnd, POINT client) { m_input.ClickAt(hWnd, client); });
                add("the mouse onto the pane's item", [this, click] {
                    CZUDPPopupMenu* pPopup = g_activePopupMenu;
                    std::string listed;
                    for (int i = 0; pPopup->ItemAt(i) != nullptr; ++i)
                        listed += (i == 0 ? "" : ", ") + std::string((LPCTSTR)pPopup->ItemAt(i)->text);
                    // The bars menu lists the toolbars first; a pane's own menu
                    // (Floating, Docking, ...) lists none.
                    const bool bBarsMenu = pPopup->ItemAt(0) != nullptr && pPopup->ItemAt(0)->commandId == kViewBarId;
                    HWND hItems = nullptr;
                    POINT at = {};
                    const bool bListed = BarsMenuItem(hItems, at);
                    m_app.Check(bBarsMenu, "the right click (" + m_barsMenuPlace +
                                               ") opened another menu than the bars menu (it lists " + listed + ")");
                    m_app.Check(!bBarsMenu || bListed, "the bars menu does not list " + TitleOf(m_action.pane) +
                                                           " (it lists " + listed + "; " + m_barsMenuPlace + ")");
                    if (!bListed) {
                        m_input.Escape(pPopup->GetSafeHwnd());
                        m_app.NextWhen("the bars menu closed", [] { return g_activePopupMenu == nullptr; });
                        return;
                    }
                    click.onto();
                    m_app.NextWhen("the mouse on the pane's item", [] { return true; });
                });
                add("and clicks it", [this, click] {
                    click.press();
                    m_app.NextWhen("the bars menu closed", [] { return g_activePopupMenu == nullptr; });
                });
            }
            if (m_action.act == Act::kShowFromBarsMenu) {
                // What the user chose shows: its window, or the tabbed pane
                // that holds its tab, is on the screen (or on a strip).
                add("the pane shows", [this] {
                    m_app.NextWhen(TitleOf(m_action.pane) + " shown again from the bars menu shows", [this] {
                        CZUDPDockingControlBar* pUnit = Unit();
                        return pUnit->IsAutoHideMode() || (pUnit->IsWindowVisible() && Pane(m_action.pane)->IsBarVisible());
                    });
                });
            }
            break;
        case Act::kMakeDocument:
            {
                // The mouse comes onto the pane in a step of its own (a tip
                // shown where it rested goes as it comes), then right-clicks
                // it.
                const trovtest::MouseOntoThenPressSteps rightClick = OntoThenPress(
                    [this](HWND& hWnd, POINT& client) {
                        CZUDPDockingControlBar* pPane = Pane(m_action.pane);
                        CRect rect;
                        pPane->GetClientRect(&rect);
                        hWnd = pPane->GetSafeHwnd();
                        client = rect.CenterPoint();
                        return true;
                    },
                    [this](HWND hWnd, POINT client) { m_input.RightClickAt(hWnd, client); });
                add("the user moves into the pane", [rightClick] { rightClick.onto(); });
                add("and right-clicks it and chooses Tabbed Document", [this, rightClick] {
                    m_pChooser = std::make_unique<trovtest::CTrackedMenuChooser>(ZUDP_IDM_TABBED_DOCUMENT);
                    ChooseByHand(*m_pChooser);
                    rightClick.press();
                    m_app.NextWhen("the pane's menu closed", [] { return g_activePopupMenu == nullptr; });
                });
            }
            add("the menu is gone", [this] { m_pChooser.reset(); });
            break;
        case Act::kReleaseDocument:
            {
                // The mouse comes onto the document's tab, or the document,
                // in a step of its own (a tip shown where it rested goes as
                // it comes), then right-clicks it.
                const trovtest::MouseOntoThenPressSteps rightClick = OntoThenPress(
                    [this](HWND& hWnd, POINT& client) {
                        CPoint at;
                        hWnd = DocumentMenuPoint(at);
                        client = at;
                        return hWnd != nullptr && ::ScreenToClient(hWnd, &client);
                    },
                    [this](HWND hWnd, POINT client) { m_input.RightClickAt(hWnd, client); });
                add("the user moves to the document's tab, or the document", [rightClick] { rightClick.onto(); });
                add("and right-clicks it and chooses Tabbed Document", [this, rightClick] {
                    CPoint at;
                    const HWND hWnd = DocumentMenuPoint(at);
                    m_app.Check(hWnd != nullptr, "the document's tab and the document are covered");
                    if (hWnd == nullptr)
                        return;
                    // The tab's menu has one item, Tabbed Document; the pane's
                    // own menu has it checked among the others.
                    if (hWnd == Pane(m_action.pane)->GetSafeHwnd()) {
                        m_pChooser = std::make_unique<trovtest::CTrackedMenuChooser>(ZUDP_IDM_TABBED_DOCUMENT);
                    } else {
                        m_pChooser = std::make_unique<trovtest::CTrackedMenuChooser>();
                        m_pChooser->ChooseItemAt(0);
                    }
                    ChooseByHand(*m_pChooser);
                    rightClick.press();
                    m_app.NextWhen("the menu closed", [] { return g_activePopupMenu == nullptr; });
                });
            }
            add("the menu is gone", [this] { m_pChooser.reset(); });
            break;
        case Act::kMoveToolbar:
            // The mouse comes onto the gripper in a step of its own (a tip
            // shown where it rested goes as it comes), then presses it.
            add("the user moves to the toolbar's gripper", [this] { m_input.MoveTo(ToolbarGrip(), false); });
            add("and presses it", [this] { m_input.Press(ToolbarGrip()); });
            // A floating toolbar docks only once it has rested over a dock
            // site for the dock delay (its frame's move timer runs meanwhile),
            // and then follows the drag docked, where it docked: a drag that
            // passed a dock site, or let go over one, docked it or not as the
            // steps ran slower or faster than the delay.  So the user pulls
            // it off in one move into the middle of the frame, where nothing
            // docks, drags it from there to where it goes, and holds it there
            // while it waits to dock.
            add("and pulls it off into the middle of the frame", [this] { m_input.MoveTo(ClientCentre()); });
            add("and drags it", [this] { trovtest::MoveInSteps(m_input, ToolbarTarget(), 12); });
            add("and holds it there while it waits to dock", [this] {
                m_app.Check(trovtest::PumpUntil([this] { return !AFrameWaitsToDock(); }),
                            "the View toolbar, held where the drag ended, still waits to dock there");
            });
            add("and lets go", [this] { m_input.Release(m_input.Cursor()); });
            break;
        case Act::kClickTab:
            // The mouse comes onto the tab in a step of its own (a tip shown
            // where it rested goes as it comes), then clicks it.
            add("the user moves to the tab", [this] {
                CPoint at;
                if (TabPoint(at))
                    m_input.MoveTo(at, false);
            });
            add("and clicks it", [this] {
                CPoint at;
                if (!TabPoint(at))
                    return;
                m_input.Press(at);
                m_input.Release(at);
            });
            break;
        }
        // The mouse leaves for a place where nothing is, and a pane that
        // slid out of its strip slides back.  The system's cursor goes
        // there too: a right click for the bars menu put it on the program,
        // and the system tells a window that comes under it of a move
        // there (a pane docked with its pin under it takes the mouse).
        steps.push_back({"the mouse goes away", [this] {
                             m_input.MoveTo(Away(), false);
                             ParkSystemCursor(m_frame);
                             trovtest::PumpUntil([this] { return NothingSlidOut(); });
                         }});
        return steps;
    }

    bool Skipped() const { return m_bSkipped; }
    // Whether the unpin found the pin under another window.
    bool PinCovered() const { return m_bPinCovered; }
    // Why the user could not do it.
    const std::string& WhyNot() const { return m_whyNot; }
    // Whether the user can do the action and reach where it begins now:
    // what the planner plans from.
    bool CanReach(const Action& action)
    {
        const Action now = m_action;
        m_action = action;
        const bool bReaches = Reachable();
        m_action = now;
        return bReaches;
    }
    // The guides' marker lit as the drag let go (-1 none).
    int LitMarker() const { return m_nLitMarker; }

private:
    CZUDPDockingControlBar* Pane(UINT nID) { return m_frame.Pane(nID); }
    // The mouse onto the place `where` finds, in a step of its own (a tip
    // shown where it rested goes as it comes), then what `press` does
    // there, found again as the press comes.
    trovtest::MouseOntoThenPressSteps OntoThenPress(std::function<bool(HWND& hWnd, POINT& client)> where,
                                                    std::function<void(HWND hWnd, POINT client)> press)
    {
        return {[this, where] {
                    HWND hWnd = nullptr;
                    POINT client = {};
                    if (where(hWnd, client))
                        m_input.MoveOnto(hWnd, client);
                },
                [where, press] {
                    HWND hWnd = nullptr;
                    POINT client = {};
                    if (where(hWnd, client))
                        press(hWnd, client);
                }};
    }
    // The bar whose caption the user takes: the pane's tabbed pane, or the
    // pane.
    CZUDPDockingControlBar* Unit()
    {
        CZUDPDockingControlBar* pPane = Pane(m_action.pane);
        CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar();
        return pTabbed != nullptr ? pTabbed : pPane;
    }
    CPoint HandlePoint()
    {
        CZUDPDockingControlBar* pUnit = Unit();
        return pUnit->GetParentMiniFrame(TRUE) != nullptr ? trovtest::FloatingCaptionPoint(*pUnit)
                                                          : trovtest::CaptionPoint(*pUnit);
    }
    // The middle of the pane's own button on its strip (a tabbed pane's
    // tabs have a button each).
    CPoint StripButtonPoint()
    {
        CZUDPDockingControlBar* pPane = Pane(m_action.pane);
        CZUDPAutoHideToolBar* pStrip = pPane->GetAutoHideStrip();
        CZUDPAutoHideButton* pButton = pStrip != nullptr ? pStrip->FindButton(pPane) : nullptr;
        if (pButton == nullptr)
            return trovtest::StripButtonPoint(*pPane);
        CRect rect = pButton->GetRect();
        pStrip->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    // Whether the mouse reaches where the action begins: a floating frame
    // may lie over a docked pane's caption, its pin, its strip's button,
    // the toolbar's gripper or a document's tab, and the user would have to
    // move it first.
    bool Reachable()
    {
        CPoint at;
        HWND hWnd = nullptr;
        switch (m_action.act) {
        case Act::kDragToSideGuide:
        case Act::kDragToArrow:
        case Act::kDragToTabs:
        case Act::kDragToNowhere:
        case Act::kDoubleClickCaption: {
            CZUDPDockingControlBar* pUnit = Unit();
            CZUDPMiniFrameWnd* pMiniFrame = pUnit->GetParentMiniFrame(TRUE);
            at = HandlePoint();
            hWnd = pMiniFrame != nullptr ? pMiniFrame->GetSafeHwnd() : pUnit->GetSafeHwnd();
            break;
        }
        case Act::kPin:
            at = PinPoint();
            hWnd = Unit()->GetSafeHwnd();
            break;
        case Act::kUnpin: {
            CZUDPAutoHideToolBar* pStrip = Pane(m_action.pane)->GetAutoHideStrip();
            at = StripButtonPoint();
            hWnd = pStrip != nullptr ? pStrip->GetSafeHwnd() : nullptr;
            break;
        }
        case Act::kDragGroupSlider:
        case Act::kDragSplitter: {
            CZUDPSlider* pSlider = Slider();
            if (pSlider == nullptr)
                return false;
            at = trovtest::WindowRectOf(*pSlider).CenterPoint();
            hWnd = pSlider->GetSafeHwnd();
            break;
        }
        case Act::kClose:
            at = trovtest::CaptionButtonPoint(*Unit(), ZUDP_PANE_HIT_CLOSE);
            hWnd = Unit()->GetSafeHwnd();
            break;
        case Act::kMakeDocument:
            at = trovtest::WindowRectOf(*Pane(m_action.pane)).CenterPoint();
            hWnd = Pane(m_action.pane)->GetSafeHwnd();
            break;
        case Act::kClickTab: {
            CZUDPBaseTabbedBar* pTabbed = Pane(m_action.pane)->GetParentTabbedBar();
            CZUDPBaseTabWnd* pTabs = pTabbed != nullptr ? pTabbed->GetTabWnd() : nullptr;
            CRect rect;
            if (pTabs == nullptr || !pTabs->GetTabRectAt(m_action.param, rect))
                return false;
            pTabs->ClientToScreen(&rect);
            at = rect.CenterPoint();
            hWnd = pTabs->GetSafeHwnd();
            break;
        }
        case Act::kShowFromBarsMenu:
        case Act::kBarsMenuItem:
            return BarsMenuPoint(at) != nullptr;
        case Act::kReleaseDocument:
            return DocumentMenuPoint(at) != nullptr;
        case Act::kMoveToolbar: {
            CZUDPToolBar* pView = m_frame.ToolBar(kViewBarId);
            CZUDPMiniFrameWnd* pMiniFrame = pView->GetParentMiniFrame(TRUE);
            at = pMiniFrame != nullptr ? trovtest::FloatingCaptionPoint(*pView) : trovtest::GripperPoint(*pView);
            hWnd = pMiniFrame != nullptr ? pMiniFrame->GetSafeHwnd() : pView->GetSafeHwnd();
            break;
        }
        default:
            return true;
        }
        HWND hUnder = nullptr;
        hUnder = m_input.WindowAt(at);
        return hWnd != nullptr && (hUnder == hWnd || ::IsChild(hWnd, hUnder));
    }
    // Where the user right-clicks to dock a document again, and the window
    // there: a point of its tab that no floating frame covers, or else
    // (a frame floating over the tabs may hide the whole tab) one of the
    // document itself, whose own menu has Tabbed Document too; none when
    // both are covered or the document does not show.
    HWND DocumentMenuPoint(CPoint& at)
    {
        if constexpr (std::is_same_v<TFrame, CMDIFrame>) {
            CZUDPDockingControlBar* pPane = Pane(m_action.pane);
            CZUDPTabWnd& strip = m_frame.GetClientArea().GetMDITabs();
            auto reaches = [this, &at](CRect rect, HWND hWnd, int nStep) {
                for (int y = rect.CenterPoint().y; y < rect.bottom; y += nStep)
                    for (int x = rect.left + 2; x < rect.right - 2; x += nStep) {
                        at = CPoint(x, y);
                        HWND hUnder = nullptr;
                        hUnder = m_input.WindowAt(at);
                        if (hUnder == hWnd || ::IsChild(hWnd, hUnder))
                            return true;
                    }
                return false;
            };
            CRect rectTab;
            const int iTab = ::IsWindow(strip.GetSafeHwnd())
                                 ? strip.FindTabByWindow(::GetParent(pPane->GetSafeHwnd()))
                                 : -1;
            if (iTab >= 0 && strip.GetTabRectAt(iTab, rectTab)) {
                strip.ClientToScreen(&rectTab);
                if (reaches(rectTab, strip.GetSafeHwnd(), 4))
                    return strip.GetSafeHwnd();
            }
            if (pPane->IsWindowVisible() && reaches(trovtest::WindowRectOf(*pPane), pPane->GetSafeHwnd(), 16))
                return pPane->GetSafeHwnd();
        }
        return nullptr;
    }
    // Where the user right-clicks for the bars menu, and the window there:
    // the far end of the View toolbar, or else a point of the dock bar it
    // lies in, past it, that no floating frame covers (a pane floated at
    // the place it was made at lies over the toolbar); none when every
    // such point is covered.
    HWND BarsMenuPoint(CPoint& at)
    {
        CZUDPToolBar* pView = m_frame.ToolBar(kViewBarId);
        const CRect rectScreen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        auto onScreen = [&rectScreen](CWnd& wnd) {
            CRect rect;
            wnd.GetClientRect(&rect);
            wnd.ClientToScreen(&rect);
            rect.IntersectRect(rect, rectScreen);
            return rect;
        };
        auto reaches = [this](CPoint point, CWnd& wnd) {
            HWND hUnder = nullptr;
            hUnder = m_input.WindowAt(point);
            return hUnder == wnd.GetSafeHwnd();
        };
        // Past the toolbar's last button, along it (a floating toolbar
        // may lie partly beyond the screen's edge).
        const CRect rectView = onScreen(*pView);
        at = rectView.Width() >= rectView.Height() ? CPoint(rectView.right - 3, rectView.CenterPoint().y)
                                                   : CPoint(rectView.CenterPoint().x, rectView.bottom - 3);
        if (reaches(at, *pView))
            return pView->GetSafeHwnd();
        CZUDPDockBar* pDockBar =
            pView->GetParentMiniFrame(TRUE) == nullptr ? m_frame.GetDockManager()->FindDockBarOfBar(pView) : nullptr;
        if (pDockBar == nullptr)
            return nullptr;
        const CRect rectDockBar = onScreen(*pDockBar);
        const CRect rectViewWindow = trovtest::WindowRectOf(*pView);
        const bool bAcross = rectDockBar.Width() >= rectDockBar.Height();
        const int nLength = bAcross ? rectDockBar.Width() : rectDockBar.Height();
        for (int i = nLength - 3; i >= 3; i -= 8) {
            at = bAcross ? CPoint(rectDockBar.left + i, rectView.CenterPoint().y)
                         : CPoint(rectView.CenterPoint().x, rectDockBar.top + i);
            if (!rectViewWindow.PtInRect(at) && reaches(at, *pDockBar))
                return pDockBar->GetSafeHwnd();
        }
        return nullptr;
    }
    CPoint PinPoint()
    {
        CZUDPDockingControlBar* pUnit = Unit();
        if (pUnit != Pane(m_action.pane) && !pUnit->IsWindowVisible())
            pUnit = Pane(m_action.pane);
        return trovtest::CaptionButtonPoint(*pUnit, ZUDP_PANE_HIT_PIN);
    }
    CRect ClientOnScreen()
    {
        CRect rect;
        m_frame.GetClientRect(&rect);
        m_frame.ClientToScreen(&rect);
        return rect;
    }
    CPoint ClientCentre() { return ClientOnScreen().CenterPoint(); }
    // Beyond the frame's bottom right corner, where no window of the
    // program is.
    CPoint Away() { return trovtest::WindowRectOf(m_frame).BottomRight() + CSize(8, 8); }
    CPoint ToolbarTarget()
    {
        const CRect rect = ClientOnScreen();
        const CPoint centre = rect.CenterPoint();
        switch (m_action.param) {
        case 0:
            return CPoint(rect.left + 4, centre.y);
        case 1:
            return CPoint(rect.right - 4, centre.y);
        case 2:
            return CPoint(centre.x, rect.top + 4);
        case 3:
            return CPoint(centre.x, rect.bottom - 4);
        default:
            return centre + CSize(0, 40);
        }
    }
    // The middle of the tab the action clicks, on the screen; false when
    // the pane is in no tabbed pane or it has no such tab.
    bool TabPoint(CPoint& at)
    {
        CZUDPBaseTabbedBar* pTabbed = Pane(m_action.pane)->GetParentTabbedBar();
        CZUDPBaseTabWnd* pTabs = pTabbed != nullptr ? pTabbed->GetTabWnd() : nullptr;
        CRect rect;
        if (pTabs == nullptr || !pTabs->GetTabRectAt(m_action.param, rect))
            return false;
        pTabs->ClientToScreen(&rect);
        at = rect.CenterPoint();
        return true;
    }
    // The pane's item of the open bars menu: the window of its items and
    // the item's middle; false when no menu is open or it lists no such
    // item.
    bool BarsMenuItem(HWND& hItems, POINT& at)
    {
        CZUDPPopupMenu* pPopup = g_activePopupMenu;
        if (pPopup == nullptr || pPopup->GetMenuBar() == nullptr)
            return false;
        for (int i = 0; pPopup->ItemAt(i) != nullptr; ++i)
            if (pPopup->ItemAt(i)->commandId == m_action.pane) {
                hItems = pPopup->GetMenuBar()->GetSafeHwnd();
                at = pPopup->ItemAt(i)->Rect().CenterPoint();
                return true;
            }
        return false;
    }
    // Where the user takes the View toolbar: its gripper, or the caption of
    // the frame it floats in.
    CPoint ToolbarGrip()
    {
        CZUDPToolBar* pView = m_frame.ToolBar(kViewBarId);
        return pView->GetParentMiniFrame(TRUE) != nullptr ? trovtest::FloatingCaptionPoint(*pView)
                                                         : trovtest::GripperPoint(*pView);
    }
    bool AFrameWaitsToDock()
    {
        for (HWND hFrame : m_framesWaitingToDock)
            if (::IsWindow(hFrame))
                return true;
        return false;
    }
    CZUDPSlider* Slider()
    {
        if (m_action.act == Act::kDragGroupSlider)
            return Unit()->GetDefaultSlider();
        const std::vector<CZUDPSlider*> splitters = Splitters(m_frame);
        return splitters.empty() ? nullptr : splitters[m_action.target % splitters.size()];
    }
    // The drag shows the guides as the mouse comes over the frame, and
    // their arrows as it moves over a pane: the mouse moves a little there
    // before it goes onto a marker.
    void WaitForTheGuides()
    {
        if (::GetCapture() == nullptr)
            return;
        const CPoint at = m_input.Cursor();
        m_input.MoveTo(at + CSize(3, 3));
        m_input.MoveTo(at);
    }
    // The guides the drag shows: the marker the action names, or, for a
    // drop onto no guide, a place where no marker is lit.
    void MoveOntoTheGuide()
    {
        CZUDPSmartDockingManager* pGuides = m_frame.GetDockManager()->GetSmartDockingManager();
        if (pGuides == nullptr || ::GetCapture() == nullptr)
            return;
        int nMarker = -1;
        switch (m_action.act) {
        case Act::kDragToSideGuide:
            nMarker = kGuideSideLeft + (m_action.param & 3);
            break;
        case Act::kDragToArrow:
            nMarker = pGuides->IsCentralGroupVisible() ? kGuideCentralLeft + (m_action.param & 3) : -1;
            break;
        case Act::kDragToTabs:
            nMarker = pGuides->IsCentralGroupVisible() ? kGuideCentre : -1;
            break;
        default:
            break;
        }
        if (nMarker >= 0) {
            trovtest::MoveInSteps(m_input, trovtest::GuideMarkerCentre(*pGuides, nMarker), 2);
            return;
        }
        for (int i = 0; i < 4 && pGuides->m_nMarker >= 0; ++i)
            trovtest::MoveInSteps(m_input, m_input.Cursor() + CSize(45, 35), 2);
    }
    // The tracked menu's item chosen with the user's hand: the system's
    // mouse clicks it when the hand is the system's.
    void ChooseByHand(trovtest::CTrackedMenuChooser& chooser)
    {
        if (m_input.System())
            chooser.click = [this](HWND hItems, CPoint client) { m_input.ClickAt(hItems, client); };
    }
    void ClickWithCtrl(CPoint at)
    {
        m_input.Click(at, m_action.bCtrl);
        trovtest::PumpUntil([this] { return NothingSliding(); });
    }
    // The panes and their tabbed panes, which slide with their tabs.
    std::vector<CZUDPDockingControlBar*> Bars()
    {
        std::vector<CZUDPDockingControlBar*> bars;
        for (const PaneName& name : kPanes) {
            CZUDPDockingControlBar* pPane = Pane(name.id);
            if (pPane == nullptr || !::IsWindow(pPane->GetSafeHwnd()))
                continue;
            bars.push_back(pPane);
            if (CZUDPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar())
                bars.push_back(pTabbed);
        }
        return bars;
    }
    bool NothingSliding()
    {
        for (CZUDPDockingControlBar* pBar : Bars())
            if (pBar->IsSliding())
                return false;
        return true;
    }
    bool NothingSlidOut()
    {
        for (CZUDPDockingControlBar* pBar : Bars())
            if (pBar->IsAutoHideMode() && (pBar->IsSliding() || pBar->IsWindowVisible()))
                return false;
        return true;
    }

    CScriptedApp& m_app;
    TFrame& m_frame;
    Kind m_kind;
    std::unique_ptr<CUserHand> m_pHand;
    CUserHand& m_input = *m_pHand;
    // The floating frames waiting to dock where they rest: a frame's move
    // timer runs from the move that brought it over a dock site until it
    // docks or leaves the site.
    std::set<HWND> m_framesWaitingToDock;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimerSeam{
        g_frameworkSeams.setTimer, [this](HWND hWnd, UINT_PTR nID, UINT nElapse, TIMERPROC pProc) {
            if (nID == ZUDP_MINIFRAME_MOVE_TIMER)
                m_framesWaitingToDock.insert(hWnd);
            return ::SetTimer(hWnd, nID, nElapse, pProc);
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimerSeam{g_frameworkSeams.killTimer, [this](HWND hWnd, UINT_PTR nID) {
                                                         if (nID == ZUDP_MINIFRAME_MOVE_TIMER)
                                                             m_framesWaitingToDock.erase(hWnd);
                                                         return ::KillTimer(hWnd, nID);
                                                     }};
    Action m_action{Act::kMoveToolbar};
    bool m_bSkipped = false;
    std::string m_whyNot;
    bool m_bHorizontalSlider = false;
    int m_nLitMarker = kNotPlayed;
    bool m_bPinCovered = false;
    std::string m_barsMenuPlace;
    std::unique_ptr<trovtest::CTrackedMenuChooser> m_pChooser;
};

// ---------------------------------------------------------------------------
// The round trip of one sequence

// The actions after the close that undo what the close left away from its
// place: each pane pinned unpinned, each closed shown again, each document
// docked again, in the program's order.
std::vector<Action> ComebackActions(const std::vector<PaneState>& atClose)
{
    std::vector<Action> actions;
    for (const PaneState& state : atClose) {
        if (state.where == Where::kPinned)
            actions.push_back({Act::kUnpin, state.id});
        else if (state.where == Where::kClosed)
            actions.push_back({Act::kShowFromBarsMenu, state.id});
        else if (state.where == Where::kDocument)
            actions.push_back({Act::kReleaseDocument, state.id});
    }
    return actions;
}

// A program with MDI children keeps their arrangement with the rest of its
// state; a single-document one keeps the rest.
template <class TFrame>
using AppOf = std::conditional_t<std::is_same_v<TFrame, CMDIFrame>, trovtest::CMDIWorkspaceApp, trovtest::CWorkspaceApp>;

// How a sequence is played (tests/common/SeededSequence.h).
using Way = trovtest::RoundTripWay;
using trovtest::WayCode;
using trovtest::WayOfSeed;
using trovtest::WayWords;

// An action the user could not do when it came, and why.
struct Skip {
    Action action;
    std::string why;
};

std::string Words(const std::vector<Skip>& skipped)
{
    std::string text;
    for (const Skip& skip : skipped)
        text += (text.empty() ? "" : "; ") + Words(skip.action) + " (" + skip.why + ")";
    return text;
}

// What one start of the program is asked to do: in which registry key,
// with which hand; the sequence (planned from a seed as it is played, or
// the actions of a list, each when the user can do it; or none), then the
// `after` actions.
struct StartRequest {
    Program program;
    bool bSystemInput = false;
    CString company;
    bool bSeed = false;
    std::uint64_t seed = 0;
    std::vector<Action> actions;
    std::vector<Action> after;
};

// What one start did and showed.
struct StartResult {
    bool bClosed = false;              // the program was made, and closed as the user closes it
    std::vector<Action> played;        // the sequence's actions done, each with what its drag lit
    std::vector<Action> playing;       // the action begun and not done yet (what a start that ended in it
                                       // handed back names)
    std::vector<std::string> variants; // the variant of each, as it began
    std::vector<Skip> skipped;         // the sequence's actions the user could not do
    Record record;                     // what showed at the close
    Record beforeAfter;                // what showed before the `after` actions
    std::vector<Action> comebacks;     // what undoes what the close left away from its place
    std::vector<Action> skippedAfter;  // the `after` actions the user could not do
    std::string failure;               // lines, each after "\n  "
};

// A start's request and result as lines of a file, for a start in a new
// process.
std::string ActionText(const Action& a)
{
    return std::to_string(int(a.act)) + " " + std::to_string(a.pane) + " " + std::to_string(a.target) + " " +
           std::to_string(a.param) + " " + (a.bCtrl ? "1" : "0") + " " + std::to_string(a.lit) + " " +
           (a.bPinCovered ? "1" : "0");
}
bool ReadAction(const std::string& text, Action& a)
{
    int act = 0, ctrl = 0, covered = 0;
    unsigned pane = 0, target = 0;
    if (std::sscanf(text.c_str(), "%d %u %u %d %d %d %d", &act, &pane, &target, &a.param, &ctrl, &a.lit, &covered) !=
            7 ||
        act < 0 || act > int(Act::kBarsMenuItem))
        return false;
    a.act = Act(act);
    a.pane = pane;
    a.target = target;
    a.bCtrl = ctrl != 0;
    a.bPinCovered = covered != 0;
    return true;
}
std::string RequestText(const StartRequest& r)
{
    std::string text = "program " + std::to_string(int(r.program.kind)) + " " + (r.program.bTextButtons ? "1" : "0") +
                       " " + (r.program.bToolsWithId ? "1" : "0") + "\n";
    text += std::string("input ") + (r.bSystemInput ? "system" : "posted") + "\n";
    text += "company " + trovtest::EscapedField((LPCTSTR)r.company) + "\n";
    if (r.bSeed)
        text += "seed " + std::to_string(r.seed) + "\n";
    for (const Action& a : r.actions)
        text += "action " + ActionText(a) + "\n";
    for (const Action& a : r.after)
        text += "after " + ActionText(a) + "\n";
    return text;
}
bool ReadRequest(const std::string& text, StartRequest& r)
{
    bool bProgram = false, bCompany = false;
    for (const auto& [tag, value] : trovtest::TaggedLines(text)) {
        Action a{Act::kMoveToolbar};
        int kind = 0, bText = 0, bTools = 0;
        if (tag == "program" && std::sscanf(value.c_str(), "%d %d %d", &kind, &bText, &bTools) == 3) {
            r.program = Program{Kind(kind), bText != 0, bTools != 0};
            bProgram = true;
        } else if (tag == "input") {
            r.bSystemInput = value == "system";
        } else if (tag == "company") {
            r.company = trovtest::UnescapedField(value).c_str();
            bCompany = true;
        } else if (tag == "seed") {
            r.bSeed = true;
            r.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if ((tag == "action" || tag == "after") && ReadAction(value, a)) {
            (tag == "action" ? r.actions : r.after).push_back(a);
        } else {
            return false;
        }
    }
    return bProgram && bCompany;
}

std::string ResultText(const StartResult& r)
{
    std::string text = std::string("closed ") + (r.bClosed ? "1" : "0") + "\n";
    for (const Action& a : r.played)
        text += "played " + ActionText(a) + "\n";
    for (const Action& a : r.playing)
        text += "playing " + ActionText(a) + "\n";
    for (const std::string& variant : r.variants)
        text += "variant " + trovtest::EscapedField(variant) + "\n";
    for (const Skip& skip : r.skipped)
        text += "skipped " + ActionText(skip.action) + "\t" + trovtest::EscapedField(skip.why) + "\n";
    for (const Field& f : r.record)
        text += "record " + trovtest::SeenFieldText(f) + "\n";
    for (const Field& f : r.beforeAfter)
        text += "before " + trovtest::SeenFieldText(f) + "\n";
    for (const Action& a : r.comebacks)
        text += "comeback " + ActionText(a) + "\n";
    for (const Action& a : r.skippedAfter)
        text += "skippedafter " + ActionText(a) + "\n";
    text += "failure " + trovtest::EscapedField(r.failure) + "\n";
    return text;
}
bool ReadResult(const std::string& text, StartResult& r)
{
    bool bClosed = false, bFailure = false;
    for (const auto& [tag, value] : trovtest::TaggedLines(text)) {
        Action a{Act::kMoveToolbar};
        Field f;
        if (tag == "closed") {
            r.bClosed = value == "1";
            bClosed = true;
        } else if (tag == "variant") {
            r.variants.push_back(trovtest::UnescapedField(value));
        } else if (tag == "skipped" && value.find('\t') != std::string::npos && ReadAction(value, a)) {
            r.skipped.push_back({a, trovtest::UnescapedField(value.substr(value.find('\t') + 1))});
        } else if ((tag == "record" || tag == "before") && trovtest::ReadSeenField(value, f)) {
            (tag == "record" ? r.record : r.beforeAfter).push_back(f);
        } else if ((tag == "played" || tag == "playing" || tag == "comeback" || tag == "skippedafter") &&
                   ReadAction(value, a)) {
            (tag == "played"    ? r.played
             : tag == "playing" ? r.playing
             : tag == "comeback" ? r.comebacks
                                 : r.skippedAfter)
                .push_back(a);
        } else if (tag == "failure") {
            r.failure = trovtest::UnescapedField(value);
            bFailure = true;
        } else {
            return false;
        }
    }
    return bClosed && bFailure;
}

// The settings every start of the program runs with, in the test's
// process and in a start's own: the guides, a context menu manager (the
// pane's and the document tab's menus), and no drawing on the desktop.
struct StartSettings {
    StartSettings() { CZUDPDockManager::SetGlobalDockMode(128); }
    ~StartSettings() { CZUDPDockManager::SetGlobalDockMode(m_dwDockMode); }
    StartSettings(const StartSettings&) = delete;
    StartSettings& operator=(const StartSettings&) = delete;

    const DWORD m_dwDockMode = CZUDPDockManager::GetGlobalDockMode();
    CZUDPContextMenuManager m_menus;
    ScopedSeam<BOOL(HWND)> m_lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> m_dragSeam{g_dockingSeams.drawDragRect,
                                                                      [](const RECT*, SIZE, const RECT*, SIZE) {}};
};

// What the planner plans from: what shows, the splitters, the actions done,
// and whether the user can reach where an action begins.
struct Scene {
    const std::vector<PaneState>& states;
    int nSplitters;
    const std::vector<Action>& done;
    std::function<bool(const Action&)> canReach;
};
// The next action of a sequence, or false when it is over.
using NextAction = std::function<bool(const Scene&, Action&)>;

NextAction ActionsOf(std::vector<Action> actions)
{
    auto pNext = std::make_shared<size_t>(0);
    return [actions, pNext](const Scene&, Action& a) {
        if (*pNext >= actions.size())
            return false;
        a = actions[(*pNext)++];
        return true;
    };
}
NextAction PlanOf(std::uint64_t seed)
{
    auto planner = std::make_shared<CDockingPlanner>(seed);
    return [planner](const Scene& scene, Action& a) {
        if (int(scene.done.size()) >= planner->Length())
            return false;
        a = planner->Next(scene.states, scene.nSplitters, scene.done, scene.canReach);
        return true;
    };
}

// One start of the program: made from its resources, the sequence played
// (each action planned on what the user sees then), then the `after`
// actions, then what shows recorded, and the user closes it.  An action's
// failing steps end the sequence; the start is not closed when the
// program could not be made or did not close.  With bNoteProgress every
// step says that the start goes on (a start in a process of its own), and
// the start hands back what it did so far before and after each action:
// one that crashes, hangs or damages the heap still names the sequence it
// played, up to the action it was in.
template <class TFrame>
StartResult PlayStart(AppOf<TFrame>& app, const StartRequest& request, bool bNoteProgress)
{
    StartResult result;
    // A start of the program is a new process: the commands' images
    // are only those this start gives them.
    GetCommandManager()->ResetAllImages();
    const Program program = request.program;
    auto* pFrame = new TFrame([program](TFrame& frame) { return RoundTripProgram(frame, program); });
    // (the frame deletes itself with its window)
    if (!pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN)) {
        result.failure += "\n  the program's main frame was not made (the system's last error " +
                          std::to_string(::GetLastError()) + ")";
        return result;
    }
    if constexpr (std::is_same_v<TFrame, CMDIFrame>)
        pFrame->LoadMDIState(nullptr);
    // Each start finds the system's cursor off the program, wherever
    // an earlier program of the process (or an earlier test) left it.
    ParkSystemCursor(*pFrame);
    // A program shows its main window active as it starts; with the
    // posted input it stays inactive, as other programs share the desktop.
    if (request.bSystemInput) {
        pFrame->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(pFrame->GetSafeHwnd());
    } else {
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    const HWND hFrame = pFrame->GetSafeHwnd();
    CDockingPlayer<TFrame> player(app, *pFrame, program.kind, request.bSystemInput);
    auto noted = [bNoteProgress](std::vector<CScriptedApp::NamedStep> steps, const std::string& which) {
        if (bNoteProgress)
            for (CScriptedApp::NamedStep& step : steps)
                step.run = [run = step.run, what = which + ": " + step.what] {
                    trovtest::NoteStartProgress(what);
                    run();
                };
        return steps;
    };
    auto play = [&](const Action& action, const std::string& which) {
        const DWORD dwStart = ::GetTickCount();
        const std::vector<std::string> failures = app.RunTable(pFrame, noted(player.Steps(action), which));
        if (std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr)
            std::printf("  %lu ms, marker %d%s: %s\n", ::GetTickCount() - dwStart, player.LitMarker(),
                        player.Skipped() ? ", skipped" : "", Words(action).c_str());
        if (!failures.empty()) {
            std::string joined = CScriptedApp::Joined(failures);
            while (!joined.empty() && joined.back() == '\n')
                joined.pop_back();
            result.failure += "\n  " + which + " (" + Words(action) + "): " + joined;
            return false;
        }
        return true;
    };
    NextAction next = request.bSeed ? PlanOf(request.seed) : ActionsOf(request.actions);
    if (request.bSeed || !request.actions.empty()) {
        Action action{Act::kMoveToolbar};
        std::vector<PaneState> states = Observe(*pFrame);
        const std::function<bool(const Action&)> canReach = [&player](const Action& a) { return player.CanReach(a); };
        bool bPlayed = true;
        // (A planner that kept planning what the user cannot do would
        // never end: the sequence ends once it skipped as many actions as
        // the longest sequence has.)
        auto handBack = [&result, bNoteProgress] {
            if (bNoteProgress)
                trovtest::WriteStartResult(ResultText(result));
        };
        while (bPlayed && result.skipped.size() <= 12 &&
               next(Scene{states, int(Splitters(*pFrame).size()), result.played, canReach}, action)) {
            const std::string variant = VariantOf(action, states);
            result.playing = {action};
            handBack();
            bPlayed = play(action, "step " + std::to_string(result.played.size() + result.skipped.size() + 1));
            result.playing.clear();
            if (!player.Skipped()) {
                Action done = action;
                done.lit = player.LitMarker();
                done.bPinCovered = player.PinCovered();
                result.played.push_back(done);
                result.variants.push_back(variant);
            } else {
                result.skipped.push_back({action, player.WhyNot()});
            }
            handBack();
            states = Observe(*pFrame);
        }
    }
    if (!request.after.empty())
        result.beforeAfter = RecordOf(*pFrame);
    const std::string afterWhat = !request.bSeed && request.actions.empty() ? "after the restarts" : "after the sequence";
    // Each of them, whatever became of the one before.
    for (const Action& action : request.after) {
        play(action, afterWhat);
        if (player.Skipped())
            result.skippedAfter.push_back(action);
    }
    std::vector<CScriptedApp::NamedStep> close;
    close.push_back({"what the user sees", [&] {
                         result.record = RecordOf(*pFrame);
                         result.comebacks = ComebackActions(Observe(*pFrame));
                     }});
    close.push_back({"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); }});
    const std::vector<std::string> failures = app.RunTable(pFrame, noted(close, "the close"));
    if (!failures.empty())
        result.failure += "\n  the close: " + CScriptedApp::Joined(failures);
    result.bClosed = !::IsWindow(hFrame);
    if (!result.bClosed) {
        result.failure += "\n  the program's frame did not close";
        ::DestroyWindow(hFrame);
    }
    trovtest::PumpPending();
    return result;
}

// The one test a start in a process of its own runs (the test program
// started again by the round trip, tests/common/RoundTripStartWin.h).
const char kStartInItsOwnProcess[] = "DockingRoundTripStart.DISABLED_OneStartOfTheProgram";

struct Outcome {
    std::vector<Action> played;          // the actions done (those the user could not do left out)
    std::vector<std::string> variants;   // the variant of each, as it began
    std::vector<Skip> skipped;           // the actions the user could not do when they came
    std::string failure;                 // empty when it came back exactly
};

// A sequence played in a first start, then the program started twice
// again; each start in this process or in a process of its own.
template <class TFrame>
class CRoundTrip {
public:
    CRoundTrip(const CString& company, const Program& program, const Way& way)
        : m_company(company), m_program(program), m_way(way)
    {
    }

    // `sequence` names the sequence: a seed, or actions.
    Outcome Play(const StartRequest& sequence)
    {
        Outcome outcome;
        const CString keyRestarted = m_company + "\\restarted";
        const CString keySameRun = m_company + "\\same run";
        std::vector<trovtest::RegistryValue> savedFirst, savedSecond, savedThird;
        StartRequest request = sequence;
        request.program = m_program;
        request.bSystemInput = m_way.bSystemInput;
        request.company = keyRestarted;
        StartRequest restart;
        restart.program = m_program;
        restart.bSystemInput = m_way.bSystemInput;
        restart.company = keyRestarted;
        std::unique_ptr<AppOf<TFrame>> pApp;
        if (!m_way.bNewProcesses) {
            trovtest::InitFrameworkForTests();
            pApp = std::make_unique<AppOf<TFrame>>(keyRestarted);
        }
        const StartResult first = Start(pApp.get(), request, "the first start");
        outcome.played = first.played;
        outcome.variants = first.variants;
        outcome.skipped = first.skipped;
        outcome.failure += first.failure;
        if (!first.bClosed)
            return outcome;
        savedFirst = Saved(keyRestarted);
        const StartResult second = Start(pApp.get(), restart, "the second start");
        outcome.failure += second.failure;
        if (!second.bClosed)
            return outcome;
        savedSecond = Saved(keyRestarted);
        const StartResult third = Start(pApp.get(), restart, "the third start");
        outcome.failure += third.failure;
        if (!third.bClosed)
            return outcome;
        savedThird = Saved(keyRestarted);
        // With nothing pinned, closed or made a document at the close there
        // is nothing to bring back.
        const std::vector<Action>& comebacks = first.comebacks;
        StartResult comeback, inTheRun;
        if (!comebacks.empty()) {
            restart.after = comebacks;
            comeback = Start(pApp.get(), restart, "the fourth start, which brings back what the close left");
            outcome.failure += comeback.failure;
            if (!comeback.bClosed)
                return outcome;
            pApp.reset();
            StartRequest sameRun = restart;
            sameRun.company = keySameRun;
            sameRun.actions = first.played;
            if (!m_way.bNewProcesses) {
                trovtest::InitFrameworkForTests();
                pApp = std::make_unique<AppOf<TFrame>>(keySameRun);
            }
            inTheRun = Start(pApp.get(), sameRun, "the start that plays the sequence and brings it back at once");
            outcome.failure += inTheRun.failure;
            if (!inTheRun.bClosed)
                return outcome;
        }
        pApp.reset();
        // A comeback the user could not do in one of the two runs (what it
        // needs lay under a floating frame there: the frames' order is not
        // part of what comes back) leaves nothing to compare.
        const std::string skippedThen = Words(comeback.skippedAfter), skippedInTheRun = Words(inTheRun.skippedAfter);
        const bool bSameComebacks = skippedThen == skippedInTheRun;
        if (!bSameComebacks) {
            std::printf("round-trip: the comebacks are not compared: the user could not do, after the restarts: %s; "
                        "in the same run: %s\n",
                        skippedThen.empty() ? "nothing" : skippedThen.c_str(),
                        skippedInTheRun.empty() ? "nothing" : skippedInTheRun.c_str());
            std::fflush(stdout);
        }
        Erase(keyRestarted);
        Erase(keySameRun);
        std::string failure;
        auto note = [&failure](const char* what, const std::vector<std::string>& lines) {
            for (const std::string& line : lines)
                failure += std::string("\n  ") + what + ": " + line;
        };
        note("the next start shows, of what the close left", trovtest::RecordDifferences(first.record, second.record, 2));
        note("the start after shows, of what the close left", trovtest::RecordDifferences(first.record, third.record, 2));
        // What the first close saved is what the next start reads, and it
        // saves it again: a value that start lost or wrote from another
        // place shows here, though the starts after it agree.  (A first
        // start makes no difference of its own: its panes' remembered
        // places are all saved, and what the run keeps in memory only is
        // not written.)
        note("the first and the second close saved otherwise", trovtest::SavedValueDifferences(savedFirst, savedSecond));
        note("the second and the third close saved otherwise",
             trovtest::SavedValueDifferences(savedSecond, savedThird));
        if (!comebacks.empty()) {
            // The same sequence played again must leave what it left the
            // first time, or the comparison below compares other layouts.
            note("the sequence played again left another layout",
                 trovtest::RecordDifferences(first.record, inTheRun.beforeAfter, 2));
            if (bSameComebacks)
                note("unpinned, shown or docked again after the restarts, not as in the same run",
                     trovtest::RecordDifferences(inTheRun.record, comeback.record, 2));
        }
        outcome.failure += failure;
        return outcome;
    }

private:
    // A start in this process (with the app given) or in a process of its
    // own; `which` names it in what went wrong.
    StartResult Start(AppOf<TFrame>* pApp, const StartRequest& request, const char* which)
    {
        if (pApp != nullptr) {
            StartResult result = PlayStart<TFrame>(*pApp, request, false);
            // A write into a freed block, or a crash the system swallowed,
            // fails the start it happened in, with the sequence: found only
            // at the test's end, it would name no seed.
            trovtest::SweepGuardedHeap();
            trovtest::CaughtCrash crash;
            if (trovtest::TakeCaughtCrash(crash)) {
                char text[1024] = {};
                trovtest::DescribeCaughtCrash(crash, text, sizeof text);
                result.failure += std::string("\n  ") + which + ": " +
                                  (crash.finding[0] != '\0' ? "" : "the program crashed (the system may have "
                                                                    "swallowed it inside a window callback): ") +
                                  text;
                result.bClosed = false;
            }
            return result;
        }
        StartResult result;
        const trovtest::ChildStart child = trovtest::RunStartInNewProcess(kStartInItsOwnProcess, RequestText(request));
        if (!child.ended) {
            // What it handed back before it failed names the actions it
            // played, and the one it was in (which the shrinker keeps).
            StartResult handed;
            if (ReadResult(child.result, handed)) {
                result.played = handed.played;
                result.played.insert(result.played.end(), handed.playing.begin(), handed.playing.end());
                result.variants = handed.variants;
                result.skipped = handed.skipped;
            }
            result.failure = std::string("\n  ") + which + ": " + child.finding;
        } else if (!ReadResult(child.result, result))
            result.failure = std::string("\n  ") + which + ": the start in a new process handed back what cannot be read";
        return result;
    }

    // The values below the key, each key named from the key down (so that
    // a finding names the same value in every case the shrinker plays).
    static std::vector<trovtest::RegistryValue> Saved(const CString& company)
    {
        const std::string below = std::string("Software\\") + (LPCTSTR)company;
        std::vector<trovtest::RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, below, values);
        for (trovtest::RegistryValue& value : values)
            value.key.erase(0, std::min(value.key.size(), below.size() + 1));
        return values;
    }
    static void Erase(const CString& company) { ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company); }

    CString m_company;
    Program m_program;
    Way m_way;
};

// A sequence (a seed's, or actions) played and brought round.
Outcome RoundTripOf(const CString& company, const Program& program, const Way& way, const StartRequest& sequence)
{
    if (program.kind == Kind::kMDI)
        return CRoundTrip<CMDIFrame>(company, program, way).Play(sequence);
    return CRoundTrip<CSingleFrame>(company, program, way).Play(sequence);
}

// The actions of a list, each when the user can do it.
Outcome RoundTripOfActions(const CString& company, const Program& program, const Way& way,
                           const std::vector<Action>& actions)
{
    StartRequest sequence;
    sequence.actions = actions;
    return RoundTripOf(company, program, way, sequence);
}

Program ProgramOfSeed(std::uint64_t seed) { return CDockingPlanner(seed).ProgramOf(); }

// The seed's sequence, planned as it is played.
Outcome RoundTripOfSeed(const CString& company, std::uint64_t seed)
{
    StartRequest sequence;
    sequence.bSeed = true;
    sequence.seed = seed;
    return RoundTripOf(company, ProgramOfSeed(seed), WayOfSeed(seed), sequence);
}

// A seed whose user could not do more than a third of its actions tells
// little of what comes back, and a named row that skips one is not what
// its name says: either fails, saying which.
std::string SkipsFinding(const Outcome& outcome, bool bNamedRow)
{
    const size_t nTried = outcome.played.size() + outcome.skipped.size();
    if (outcome.skipped.empty() || (!bNamedRow && outcome.skipped.size() * 3 <= nTried))
        return "";
    return "\n  the user could not do " + std::to_string(outcome.skipped.size()) + " of the " +
           std::to_string(nTried) + " actions" + (bNamedRow ? " of the row" : ", more than a third") + ": " +
           Words(outcome.skipped);
}

// The line the failure of a sequence shows for the actions skipped.
std::string SkipsLine(const Outcome& outcome)
{
    if (outcome.skipped.empty())
        return "";
    return "\n  skipped " + std::to_string(outcome.skipped.size()) + " of " +
           std::to_string(outcome.played.size() + outcome.skipped.size()) +
           " actions (the user could not do them then): " + Words(outcome.skipped);
}

std::string ProgramWords(const Program& program)
{
    return std::string(program.kind == Kind::kMDI ? "the MDI program" : "the single-document program") +
           (program.bTextButtons ? ", its toolbar's buttons showing texts only" : "") +
           (program.bToolsWithId ? ", its tabbed pane Tools with an id of its own" : ", its tabbed pane Tools without an id");
}

// The program as a row of a table of named sequences names it.
std::string ProgramCode(const Program& program)
{
    const char* kind = program.kind == Kind::kMDI ? "Kind::kMDI" : "Kind::kSingle";
    if (!program.bTextButtons && !program.bToolsWithId)
        return program.kind == Kind::kMDI ? "mdi" : "single";
    return std::string("Program{") + kind + ", " + (program.bTextButtons ? "true" : "false") + ", " +
           (program.bToolsWithId ? "true" : "false") + "}";
}

class DockingRoundTripTest : public trovtest::RegistryTestKey {
protected:
    CString CaseKey() { return CompanyKey() + "\\" + std::to_string(++m_nCase).c_str(); }
    // Plays the named rows of one kind of program (below).
    void PlayNamedRows(docking_round_trip::Kind kind);
    // Plays the fixed list given, or the range of seeds asked for (below).
    void PlaySeeds(const std::vector<std::uint64_t>& fixed, bool bNewProcesses, bool bVariants);

    // The shortest sequence that still fails with the first finding of a
    // failing one (TROV_ROUND_TRIP_SHRINK set), played the same way,
    // printed with its row; caseKey is the key the failing one played in.
    void ShrinkAndShow(const std::string& what, const docking_round_trip::Program& program,
                       const docking_round_trip::Way& way, const CString& caseKey,
                       const docking_round_trip::Outcome& outcome)
    {
        using namespace docking_round_trip;
        const std::string finding = trovtest::FirstFinding(outcome.failure, std::string(LPCTSTR(caseKey)));
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            outcome.played, [this, &program, &way, &finding](const std::vector<Action>& actions) {
                const CString key = CaseKey();
                return trovtest::HasFinding(RoundTripOfActions(key, program, way, actions).failure, finding,
                                            std::string(LPCTSTR(key)));
            });
        const Outcome shrunk = RoundTripOfActions(CaseKey(), program, way, shortest);
        // (The shrunk sequence's words are those of its own play: what its
        // drags lit there.)
        std::printf("round-trip shrunk %s: %s, %s: %s\n  row: %s, %s%s%s%s\n", what.c_str(),
                    ProgramWords(program).c_str(), WayWords(way).c_str(), Words(shrunk.played).c_str(),
                    ProgramCode(program).c_str(), Code(shortest).c_str(), WayCode(way).c_str(),
                    SkipsLine(shrunk).c_str(), shrunk.failure.c_str());
        std::fflush(stdout);
    }

    int m_nCase = 0;
    docking_round_trip::StartSettings m_settings;
};

// The seeds .ci/run plays, chosen from seeds 6000 to 6199 (each played
// the way its number says), those that came back.  Those whose starts run
// in one process (their number's second bit clear), by the system's input
// (6013, 6041, 6153, 6189) and by posted input (6056, 6116, 6188), do
// between them every variant twice in one run: 6041: a side guide, a pin,
// a close, documents made; 6153: no guide, the program's tabbed pane's
// caption double-clicked, a docked tab clicked; 6188: the program's tabbed
// pane onto a side guide and closed, a splitter; 6116: the tab target, pins
// with Ctrl, a group's slider; 6013: a caption's double click, the toolbar
// docked; 6056: a docked tab of the program's tabbed pane clicked; 6189: an
// arrow.  The program's tabbed pane is pinned (once: the pin ends it) by
// 6013, 6153 and 6189.  The unpins, a pane shown again from the bars menu, a
// document docked again, the tabs clicked in a floating tabbed pane and the
// toolbar floated are done twice by named rows (kRowsDoingTwice).
const std::vector<std::uint64_t> kFixedSeeds = {6041, 6153, 6188, 6116, 6013, 6056, 6189};
// Those whose every start is a new process (their number's second bit
// set), by the system's input (6119, 6167) and by posted input (6122,
// 6198): the tab target, a splitter, closes, the program's tabbed pane onto
// a side guide, unpins with Ctrl, an arrow, no guide.
const std::vector<std::uint64_t> kFixedSeedsInNewProcesses = {6119, 6122, 6167, 6198};

// The variants that a named row does twice in one run (TimesInOneRun),
// each with its row: the fixed list need not do them too.
// The named rows' tests check that the row is there and does the
// variant so; SeedsComeBackExactly counts them with the fixed list's.
struct RowDoingTwice {
    const char* row;
    const char* variant;
};
const RowDoingTwice kRowsDoingTwice[] = {
    {"Right pinned and unpinned, twice", "Act::kUnpin"},
    {"the left group pinned whole and unpinned whole, Ctrl held on Left's pin each time, twice",
     "Act::kUnpin, Ctrl held"},
    {"Hide closed and shown again from the bars menu, twice", "Act::kShowFromBarsMenu"},
    {"Left made a tabbed document and docked again, twice", "Act::kReleaseDocument"},
    {"the tabbed pane floated by a double click on its caption, then its second and third tabs clicked",
     "Act::kClickTab, floating"},
    {"the program's tabbed pane, which has an id of its own, floated by a double click on its caption, then Tab "
     "E, Tab D and Tab E clicked",
     "Act::kClickTab, floating, the program's tabbed pane"},
    {"the View toolbar floated into the middle, docked at the left edge, then floated again", "Act::kMoveToolbar, floated"},
};

} // namespace docking_round_trip

using docking_round_trip::Act;
using docking_round_trip::Action;
using docking_round_trip::DockingRoundTripTest;
using docking_round_trip::Kind;

// Every seed of the list plays its sequence, closes the program, starts
// it twice and compares; a failing seed is named with its sequence (and,
// with TROV_ROUND_TRIP_SHRINK set, shrunk to the row to keep).  A range of
// seeds (TROV_ROUND_TRIP_SEEDS) plays in SeedsComeBackExactly.  With
// bVariants, over the list and the named rows, every variant of every
// kind of action is done twice in one run by some seed.
void DockingRoundTripTest::PlaySeeds(const std::vector<std::uint64_t>& fixed, bool bNewProcesses, bool bVariants)
{
    using namespace docking_round_trip;
    const std::vector<std::uint64_t> seeds = trovtest::RoundTripSeeds(fixed);
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    std::vector<std::vector<std::string>> sequences;
    for (std::uint64_t seed : seeds) {
        if (seeds == fixed) {
            EXPECT_EQ(bNewProcesses, (seed / 2) % 2 == 1)
                << "seed " << seed << " of the fixed list is played "
                << ((seed / 2) % 2 == 1 ? "each start a new process" : "with its starts in one process")
                << ": it belongs to the other list";
        }
        const CString caseKey = CaseKey();
        const Outcome played = RoundTripOfSeed(caseKey, seed);
        Outcome outcome = played;
        outcome.failure += SkipsFinding(played, false);
        sequences.push_back(outcome.variants);
        const Program program = ProgramOfSeed(seed);
        const Way way = WayOfSeed(seed);
        // A longer run names every seed it plays, and the variants it does
        // twice, for choosing the fixed list.
        if (seeds != fixed) {
            std::string twice;
            for (const std::string& variant : AllVariants())
                if (std::count(outcome.variants.begin(), outcome.variants.end(), variant) >= TimesInOneRun(variant))
                    twice += (twice.empty() ? "" : "; ") + variant;
            std::printf("round-trip seed %llu (%s): %s, %s: %s%s\n  twice: %s\n", static_cast<unsigned long long>(seed),
                        outcome.failure.empty() ? "came back" : "failed", ProgramWords(program).c_str(),
                        WayWords(way).c_str(), Words(outcome.played).c_str(), SkipsLine(outcome).c_str(),
                        twice.c_str());
            std::fflush(stdout);
        }
        if (outcome.failure.empty())
            continue;
        const std::string skips =
            outcome.skipped.empty() ? "" : " (" + std::to_string(outcome.skipped.size()) + " skipped)";
        trovtest::ReportFailingSeed("DockingRoundTripTest", seed,
                                    ProgramWords(program) + ", " + WayWords(way) + ": " + Words(outcome.played) + skips);
        ADD_FAILURE() << "seed " << seed << ", " << ProgramWords(program) << ", " << WayWords(way) << ": "
                      << Words(outcome.played) << SkipsLine(outcome) << outcome.failure;
        if (bShrink)
            ShrinkAndShow("seed " + std::to_string(seed), program, way, caseKey, outcome);
    }
    if (bVariants && seeds == fixed) {
        for (const RowDoingTwice& row : kRowsDoingTwice)
            sequences.push_back(std::vector<std::string>(TimesInOneRun(row.variant), row.variant));
        std::string names;
        for (const std::string& variant : AllVariants()) {
            const bool bDone = std::any_of(sequences.begin(), sequences.end(), [&variant](const auto& sequence) {
                return std::count(sequence.begin(), sequence.end(), variant) >= TimesInOneRun(variant);
            });
            if (!bDone)
                names += "\n  " + variant;
        }
        EXPECT_TRUE(names.empty()) << "no seed of the fixed list, nor a named row, does these twice in one run "
                                      "(a pin of the program's tabbed pane, once):"
                                   << names;
    }
}

// The fixed list whose starts run in one process, with the check of the
// variants done twice; a range of seeds plays here.
TEST_F(DockingRoundTripTest, SeedsComeBackExactly)
{
    PlaySeeds(docking_round_trip::kFixedSeeds, false, true);
}

// The fixed list whose every start is a new process: an entry of its own
// beside the first (it starts the test program again for each start).
TEST_F(DockingRoundTripTest, SeedsComeBackExactlyEachStartANewProcess)
{
    if (std::getenv("TROV_ROUND_TRIP_SEEDS") != nullptr)
        GTEST_SKIP() << "a range of seeds plays in DockingRoundTripTest.SeedsComeBackExactly";
    PlaySeeds(docking_round_trip::kFixedSeedsInNewProcesses, true, false);
}

namespace docking_round_trip {

// A sequence a seed found failing, shrunk to the actions it cannot do
// without; the row's name says what the user did.
struct NamedSequence {
    const char* what;
    Program program;
    std::vector<Action> actions;
    Way way = {};  // posted input, the starts in one process, unless the row says otherwise
};

// Whether a run plays the row: every row, or those whose name holds
// TROV_ROUND_TRIP_ROW; TROV_ROUND_TRIP_TIMES names each as it starts.
bool PlaysRow(const std::string& what)
{
    const char* only = std::getenv("TROV_ROUND_TRIP_ROW");
    if (only != nullptr && what.find(only) == std::string::npos)
        return false;
    if (std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr) {
        std::printf("row \"%s\"\n", what.c_str());
        std::fflush(stdout);
    }
    return true;
}

} // namespace docking_round_trip

namespace docking_round_trip {

// The shrunk sequences of the seeds that failed (and the rows that do what
// no seed of the fixed list does twice).
const std::vector<NamedSequence>& NamedRows()
{
    const Program single{Kind::kSingle};
    const Program mdi{Kind::kMDI};
    static const std::vector<NamedSequence> rows = {
        // A group that keeps a pinned pane's part moves its splits at the
        // next start.
        {"Float, then Left, docked above the tabbed pane by its top arrow, then Float pinned", single,
         {{Act::kDragToArrow, kFloatId, kTabBId, 2, false}, {Act::kDragToArrow, kLeftId, kTabBId, 2, false},
          {Act::kPin, kFloatId, 0, 0, false}}},
        // A pane alone at its side, pinned: its saved place changes from
        // start to start, and unpinned after the restarts it docks short.
        {"Right, alone at its side once the program's tabbed pane below it is pinned, pinned", single,
         {{Act::kPin, kTabDId, 0, 0, false}, {Act::kPin, kRightId, 0, 0, false}}},
        // Panes pinned together, unpinned after the restarts, come back as
        // columns of their own rather than as their group.
        {"the left group pinned whole, Ctrl held on Left's pin", single, {{Act::kPin, kLeftId, 0, 0, true}}},
        {"the tabbed pane pinned by Tab C's pin", single, {{Act::kPin, kTabCId, 0, 0, false}}},
        // Every pane of a group pinned one by one, or a group pinned whole,
        // at the left, the right and the bottom.
        {"every pane of the left group pinned one by one", single,
         {{Act::kPin, kTabCId, 0, 0, false},
          {Act::kPin, kLeftId, 0, 0, false},
          {Act::kPin, kFloatId, 0, 0, false},
          {Act::kPin, kHideId, 0, 0, false}}},
        {"Left below Right and Float below Left by their bottom arrows, then each pane of the right group pinned",
         single,
         {{Act::kDragToArrow, kLeftId, kRightId, 3, false},
          {Act::kDragToArrow, kFloatId, kLeftId, 3, false},
          {Act::kPin, kRightId, 0, 0, false},
          {Act::kPin, kLeftId, 0, 0, false},
          {Act::kPin, kFloatId, 0, 0, false},
          {Act::kPin, kTabDId, 0, 0, false}}},
        {"Left right of Bottom and Float right of Left by their right arrows, then the group pinned whole, Ctrl held "
         "on Bottom's pin",
         mdi,
         {{Act::kDragToArrow, kLeftId, kBottomId, 1, false},
          {Act::kDragToArrow, kFloatId, kLeftId, 1, false},
          {Act::kPin, kBottomId, 0, 0, true}}},
        // A group pinned whole while one of its panes floats, after its
        // splitter was dragged: unpinned after the restarts, it comes back
        // with the splits it had.
        {"Left floated by a drag onto no guide, splitter 0 dragged, then the group pinned whole, Ctrl held on "
         "Float's pin",
         mdi,
         {{Act::kDragToNowhere, kLeftId, 0, 0, false},
          {Act::kDragSplitter, 0, 0, 42, false},
          {Act::kPin, kFloatId, 0, 0, true}}},
        // A document docked again after the restarts docks across the
        // whole side, not where it was.
        {"Bottom, alone at the bottom, made a tabbed document", mdi, {{Act::kMakeDocument, kBottomId, 0, 0, false}}},
        // A tab made a document: at the next start the tabbed pane it came
        // from leaves its group for a column of its own, and the tab docked
        // again does not go back into it.
        {"Tab A, a tab of the tabbed pane, made a tabbed document", mdi, {{Act::kMakeDocument, kTabAId, 0, 0, false}}},
        // Every tab of a tabbed pane made a tabbed document (the tabbed pane
        // goes with the last): docked again after the restarts, the tabs go
        // back into a tabbed pane at its place, as in the same run (they
        // docked each alone, the first across the whole side, and the
        // library's tabbed pane's left a group of its own that each close
        // saved otherwise).
        {"Tab D and Tab E, the program's tabbed pane's two tabs, made tabbed documents", mdi,
         {{Act::kMakeDocument, kTabDId, 0, 0, false}, {Act::kMakeDocument, kTabEId, 0, 0, false}}},
        {"Tab D and Tab E, the two tabs of the program's tabbed pane, which has an id of its own, made tabbed "
         "documents",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kTabDId, 0, 0, false}, {Act::kMakeDocument, kTabEId, 0, 0, false}}},
        {"Tab A, Tab B and Tab C, every tab of the tabbed pane, made tabbed documents", mdi,
         {{Act::kMakeDocument, kTabAId, 0, 0, false},
          {Act::kMakeDocument, kTabBId, 0, 0, false},
          {Act::kMakeDocument, kTabCId, 0, 0, false}}},
        // Seed 420, shrunk: the tabbed pane dropped whole onto the centre
        // guide over the documents, where Float floats: its three tabs
        // become tabbed documents at once. Docked again after the restarts,
        // they come back into the tabbed pane at its place, as in the same
        // run (Tab A and Tab B each docked alone, at groups of their own,
        // and Tab C stayed a document).
        {"Float dragged onto no guide, then the tabbed pane by Tab B's caption onto the tab target over Float", mdi,
         {{Act::kDragToNowhere, kFloatId, 0, 0, false}, {Act::kDragToTabs, kTabBId, kFloatId, 2, false}}},
        // One of them docked again before the close holds the part alone:
        // the other, docked again after the restarts, becomes its tab, as
        // in the same run (it docked alone at a group of its own).
        {"Tab D and Tab E, the program's tabbed pane's two tabs, made tabbed documents, then Tab D docked again", mdi,
         {{Act::kMakeDocument, kTabDId, 0, 0, false},
          {Act::kMakeDocument, kTabEId, 0, 0, false},
          {Act::kReleaseDocument, kTabDId, 0, 0, false}}},
        // A floating tabbed pane's active tab.
        {"the third tab clicked, then the tabbed pane floated by a double click on its caption", single,
         {{Act::kClickTab, kTabAId, 0, 2, false}, {Act::kDoubleClickCaption, kTabAId, 0, 0, false}}},
        // The program's own tabbed pane, with an id of its own and docked,
        // comes back with its first tab active.
        {"Tab E of the program's tabbed pane, which has an id of its own, clicked", Program{Kind::kSingle, false, true},
         {{Act::kClickTab, kTabDId, 0, 1, false}}},
        // A tabbed pane with a closed tab, docked or floating: at the next
        // start the pane shown is not its active tab's.
        {"Tab A closed by the tabbed pane's close button, then its third tab clicked", single,
         {{Act::kClose, kTabAId, 0, 0, false}, {Act::kClickTab, kTabBId, 0, 2, false}}},
        {"Tab A closed by the tabbed pane's close button, its third tab clicked, then the tabbed pane floated by a "
         "double click on its caption",
         single,
         {{Act::kClose, kTabAId, 0, 0, false},
          {Act::kClickTab, kTabBId, 0, 2, false},
          {Act::kDoubleClickCaption, kTabBId, 0, 0, false}}},
        // A closed pane shown again from the bars menu while a pane that
        // floated where it was made lies over the toolbar: the user opens
        // the bars menu from the toolbar's dock bar beside it.
        {"Hide closed, then Left floated by a double click on its caption", mdi,
         {{Act::kClose, kHideId, 0, 0, false}, {Act::kDoubleClickCaption, kLeftId, 0, 0, false}}},
        {"Bottom closed, then Float floated by a double click on its caption", single,
         {{Act::kClose, kBottomId, 0, 0, false}, {Act::kDoubleClickCaption, kFloatId, 0, 0, false}}},
        // A closed pane is listed in the bars menu, and comes back where it
        // was, whatever became of a pane of its group: made a document,
        // docked as a tab elsewhere, floated and docked back; or of its
        // side: another pane docked there.
        {"Hide closed, then Left made a tabbed document", mdi,
         {{Act::kClose, kHideId, 0, 0, false}, {Act::kMakeDocument, kLeftId, 0, 0, false}}},
        {"Hide closed, then Left dragged onto the tab target over Right", single,
         {{Act::kClose, kHideId, 0, 0, false}, {Act::kDragToTabs, kLeftId, kRightId, 0, false}}},
        {"Hide closed, then Float floated and docked back by double clicks on its caption", single,
         {{Act::kClose, kHideId, 0, 0, false}, {Act::kDoubleClickCaption, kFloatId, 0, 0, false},
          {Act::kDoubleClickCaption, kFloatId, 0, 0, false}}},
        {"Right closed, then Float dragged onto the right side guide", single,
         {{Act::kClose, kRightId, 0, 0, false}, {Act::kDragToSideGuide, kFloatId, 0, 1, false}}},
        // A part whose panes were all closed at the close takes, shown
        // again after the restarts, the share it had, not half its group.
        {"Left dragged onto the right side guide, Hide closed, then Float dragged onto no guide", single,
         {{Act::kDragToSideGuide, kLeftId, 0, 1, false},
          {Act::kClose, kHideId, 0, 0, false},
          {Act::kDragToNowhere, kFloatId, 0, 0, false}}},
        // The part beside a closed pane keeps its share too: a pane closed
        // beside a tabbed pane's tab that floats, and beside a pane docked
        // right of it.
        {"Tab C dragged onto no guide, then Float closed", single,
         {{Act::kDragToNowhere, kTabCId, 0, 0, false}, {Act::kClose, kFloatId, 0, 0, false}}},
        {"Left dragged onto the right arrow over Hide, then Hide closed", mdi,
         {{Act::kDragToArrow, kLeftId, kHideId, 1, false}, {Act::kClose, kHideId, 0, 0, false}}},
        {"Left dragged onto the right side guide, Hide closed from the bars menu, then Float dragged onto no guide",
         single,
         {{Act::kDragToSideGuide, kLeftId, 0, 1, false},
          {Act::kBarsMenuItem, kHideId, 0, 0, false},
          {Act::kDragToNowhere, kFloatId, 0, 0, false}}},
        // A whole group closed.
        {"the left group closed whole, pane by pane", single,
         {{Act::kClose, kTabAId, 0, 0, false},
          {Act::kClose, kTabBId, 0, 0, false},
          {Act::kClose, kTabCId, 0, 0, false},
          {Act::kClose, kLeftId, 0, 0, false},
          {Act::kClose, kFloatId, 0, 0, false},
          {Act::kClose, kHideId, 0, 0, false}}},
        // Closed parts of a nested group: the tabbed pane (all its tabs),
        // then Float and Left beside Hide, shown again one by one; the
        // part that shows beside a closed one keeps its share too.
        {"the second tab clicked, Tab B, Tab C, Float, Tab A and Left closed, then Hide floated and docked back by "
         "double clicks on its caption",
         mdi,
         {{Act::kClickTab, kTabAId, 0, 1, false},
          {Act::kClose, kTabBId, 0, 0, false},
          {Act::kClose, kTabCId, 0, 0, false},
          {Act::kClose, kFloatId, 0, 0, false},
          {Act::kClose, kTabAId, 0, 0, false},
          {Act::kClose, kLeftId, 0, 0, false},
          {Act::kDoubleClickCaption, kHideId, 0, 0, false},
          {Act::kDoubleClickCaption, kHideId, 0, 0, false}}},
        // A pane made a tabbed document is in the bars menu: its item
        // closes the document, and shows the pane again at its place.
        {"Left made a tabbed document, closed and shown again from the bars menu, twice", mdi,
         {{Act::kMakeDocument, kLeftId, 0, 0, false}, {Act::kBarsMenuItem, kLeftId, 0, 0, false},
          {Act::kBarsMenuItem, kLeftId, 0, 0, false}, {Act::kMakeDocument, kLeftId, 0, 0, false},
          {Act::kBarsMenuItem, kLeftId, 0, 0, false}, {Act::kBarsMenuItem, kLeftId, 0, 0, false}}},
        {"Bottom made a tabbed document and closed from the bars menu", mdi,
         {{Act::kMakeDocument, kBottomId, 0, 0, false}, {Act::kBarsMenuItem, kBottomId, 0, 0, false}}},
        // A group narrowed while one of its panes has no height left.
        {"splitters and the group's slider dragged until Hide has no height left", mdi,
         {{Act::kDragSplitter, 0, 2, 61, false}, {Act::kDragGroupSlider, kTabCId, 0, -90, false},
          {Act::kDragSplitter, 0, 4, 34, false}}},
        // A splitter dragged down in a group that reaches the frame's
        // bottom, after a pane left the group below it.
        {"splitter 2 dragged, Bottom docked onto the top arrow over Right, then splitter 4 dragged", mdi,
         {{Act::kDragSplitter, 0, 2, 61, false},
          {Act::kDragToArrow, kBottomId, kRightId, 2, false},
          {Act::kDragSplitter, 0, 4, 34, false}}},
        // Seed 116: splitters of the left group dragged down until the
        // panes at its bottom are pressed thin; the group's panes and
        // sliders stay inside the group, as the next start lays them out.
        {"splitter 1 dragged 64 px, then splitter 0 dragged 39 and 44 px", Program{Kind::kMDI, false, true},
         {{Act::kDragSplitter, 0, 1, 64, false},
          {Act::kDragSplitter, 0, 0, 39, false},
          {Act::kDragSplitter, 0, 0, 44, false}}},
        // Seed 36 (and 21, 82): the program's tabbed pane closed whole below
        // Right, then a group docked at the frame's right edge, which moves
        // Right's group but not the closed pane's window; the next start
        // keeps Right's group as wide as the close left it.
        {"Tab D and Tab E closed by their captions' close buttons, then Tab B dragged onto the right side guide",
         single,
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kClose, kTabEId, 0, 0, false},
          {Act::kDragToSideGuide, kTabBId, 0, 1, false}}},
        // Seed 21, shrunk: a pane pinned and another closed in the left
        // group, then a group docked at the frame's left edge, which moves
        // the left group but not the closed pane's window; pinned again
        // from its group at the next start, Left leaves the group as wide
        // as the close left it.
        {"Left pinned, Hide closed, then Tab B dragged onto the left side guide", Program{Kind::kMDI, false, true},
         {{Act::kPin, kLeftId, 0, 0, false},
          {Act::kClose, kHideId, 0, 0, false},
          {Act::kDragToSideGuide, kTabBId, 0, 0, false}}},
        // Buttons without an image are saved alike at every close.
        {"nothing done, the toolbar's buttons showing texts only (their commands have no image)",
         Program{Kind::kSingle, true}, {}},
        // Seed 24: a tab made a document while its tabbed pane (no id of
        // its own) is pinned with its group; the document, docked again
        // after the restarts, goes back into the tabbed pane.
        {"Tab A made a tabbed document, then the left group pinned whole, Ctrl held on Left's pin", mdi,
         {{Act::kMakeDocument, kTabAId, 0, 0, false}, {Act::kPin, kLeftId, 0, 0, true}}},
        // The same with only the tabbed pane pinned, the rest of the group
        // left docked.
        {"Tab A made a tabbed document, then its tabbed pane pinned by Tab B's pin", mdi,
         {{Act::kMakeDocument, kTabAId, 0, 0, false}, {Act::kPin, kTabBId, 0, 0, false}}},
        // Two tabs made documents, then the group pinned whole: docked
        // again, the first document makes the tabbed pane again at the
        // place it recorded as it left, the tabbed pane's, not the tab's
        // inside the tabbed pane's border (the group would come back 6 px
        // narrower in the run than after the restarts).
        {"Tab A and Tab B made tabbed documents, then the left group pinned whole, Ctrl held on Left's pin", mdi,
         {{Act::kMakeDocument, kTabAId, 0, 0, false},
          {Act::kMakeDocument, kTabBId, 0, 0, false},
          {Act::kPin, kLeftId, 0, 0, true}}},
        // Seed 24, shrunk: a tab made a document, its tabbed pane floated
        // away from the part it held, then the group pinned whole.  Docked
        // again, the document takes its tabbed pane's share of the node
        // (three quarters), in the same run as after the restarts: a pane
        // put back at its recent place takes the share it left with, not
        // the one it held meanwhile (a tab's whole tabbed pane).
        {"Tab A made a tabbed document, Tab B's tabbed pane dragged onto no guide, then the left group pinned "
         "whole, Ctrl held on Left's pin",
         mdi,
         {{Act::kMakeDocument, kTabAId, 0, 0, false},
          {Act::kDragToNowhere, kTabBId, 0, 0, false},
          {Act::kPin, kLeftId, 0, 0, true}}},
        // Panes pinned one by one out of a node beside a pane that stays
        // docked (seeds 8, 32, 92, 102, 111, 183, 188, 193): the node
        // whose panes are all away keeps its share of the group (53 %)
        // and the tabbed pane beside it its own across the restarts, so the
        // panes unpinned after them come back with the splits they have
        // unpinned in the same run.
        {"Left below Right and Float below Left by their bottom arrows, then each of the three pinned, the program's "
         "tabbed pane left docked below them",
         single,
         {{Act::kDragToArrow, kLeftId, kRightId, 3, false},
          {Act::kDragToArrow, kFloatId, kLeftId, 3, false},
          {Act::kPin, kRightId, 0, 0, false},
          {Act::kPin, kLeftId, 0, 0, false},
          {Act::kPin, kFloatId, 0, 0, false}}},
        // What no seed of the fixed list does twice (kRowsDoingTwice).
        {"Right pinned and unpinned, twice", single,
         {{Act::kPin, kRightId, 0, 0, false},
          {Act::kUnpin, kRightId, 0, 0, false},
          {Act::kPin, kRightId, 0, 0, false},
          {Act::kUnpin, kRightId, 0, 0, false}}},
        {"the left group pinned whole and unpinned whole, Ctrl held on Left's pin each time, twice", single,
         {{Act::kPin, kLeftId, 0, 0, true},
          {Act::kUnpin, kLeftId, 0, 0, true},
          {Act::kPin, kLeftId, 0, 0, true},
          {Act::kUnpin, kLeftId, 0, 0, true}}},
        {"Hide closed and shown again from the bars menu, twice", single,
         {{Act::kClose, kHideId, 0, 0, false},
          {Act::kShowFromBarsMenu, kHideId, 0, 0, false},
          {Act::kClose, kHideId, 0, 0, false},
          {Act::kShowFromBarsMenu, kHideId, 0, 0, false}}},
        {"Left made a tabbed document and docked again, twice", mdi,
         {{Act::kMakeDocument, kLeftId, 0, 0, false},
          {Act::kReleaseDocument, kLeftId, 0, 0, false},
          {Act::kMakeDocument, kLeftId, 0, 0, false},
          {Act::kReleaseDocument, kLeftId, 0, 0, false}}},
        {"the tabbed pane floated by a double click on its caption, then its second and third tabs clicked", single,
         {{Act::kDoubleClickCaption, kTabAId, 0, 0, false},
          {Act::kClickTab, kTabAId, 0, 1, false},
          {Act::kClickTab, kTabAId, 0, 2, false}}},
        {"the program's tabbed pane, which has an id of its own, floated by a double click on its caption, then Tab "
         "E, Tab D and Tab E clicked",
         Program{Kind::kSingle, false, true},
         {{Act::kDoubleClickCaption, kTabDId, 0, 0, false},
          {Act::kClickTab, kTabDId, 0, 1, false},
          {Act::kClickTab, kTabDId, 0, 0, false},
          {Act::kClickTab, kTabDId, 0, 1, false}}},
        // A tabbed pane with a closed tab, pinned: its other tabs go to the
        // strips and the pane stays in its group for the closed one.  After
        // the restarts the tabs unpinned, and the closed one shown again,
        // come back into it, not as a group of their own: moved to a side
        // of its own first, and pinned with its whole group.
        {"Tab A closed by the tabbed pane's close button, the tabbed pane dragged onto the right side guide, then "
         "pinned by Tab B's pin",
         Program{Kind::kSingle, false, true},
         {{Act::kClose, kTabAId, 0, 0, false},
          {Act::kDragToSideGuide, kTabBId, 0, 1, false},
          {Act::kPin, kTabBId, 0, 0, false}}},
        {"Tab A closed by the tabbed pane's close button, then the left group pinned whole, Ctrl held on Left's pin",
         Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabAId, 0, 0, false}, {Act::kPin, kLeftId, 0, 0, true}}},
        // Two tabbed panes without an id of their own (the program's and
        // the library's): the id -1 names either, so each is found again
        // by its tabs, floating alone in its frame or pinned.
        {"Tab E of the program's tabbed pane, which has no id, clicked, then the tabbed pane floated by a double click "
         "on its caption",
         mdi,
         {{Act::kClickTab, kTabDId, 0, 1, false}, {Act::kDoubleClickCaption, kTabDId, 0, 0, false}}},
        // (The program's tabbed pane floats over the library's caption: the
        // user moves it away first.)
        {"the program's tabbed pane, which has no id, floated by a double click on its caption and dragged into the "
         "middle, then the library's tabbed pane floated by a double click on its caption",
         single,
         {{Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kDragToNowhere, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabBId, 0, 0, false}}},
        {"the library's tabbed pane, then the program's, which has no id, floated by double clicks on their captions",
         single,
         {{Act::kDoubleClickCaption, kTabBId, 0, 0, false}, {Act::kDoubleClickCaption, kTabEId, 0, 0, false}}},
        {"the program's tabbed pane, which has no id, pinned by Tab E's pin, then the library's tabbed pane by Tab B's "
         "pin",
         single, {{Act::kPin, kTabEId, 0, 0, false}, {Act::kPin, kTabBId, 0, 0, false}}},
        {"the library's tabbed pane pinned by Tab B's pin, then the program's, which has no id, by Tab E's pin", mdi,
         {{Act::kPin, kTabBId, 0, 0, false}, {Act::kPin, kTabEId, 0, 0, false}}},
        // A tabbed pane dropped whole onto the tabs of the program's own
        // tabbed pane comes back as its tabs, every one of them.
        {"the library's tabbed pane dragged by Tab B's caption onto the tab target over Tab D",
         Program{Kind::kMDI, false, true}, {{Act::kDragToTabs, kTabBId, kTabDId, 0, false}}},
        {"the library's tabbed pane dragged by Tab A's caption onto the tab target over Tab D, then the program's "
         "tabbed pane, which has no id, floated by a double click on Tab B's caption",
         mdi, {{Act::kDragToTabs, kTabAId, kTabDId, 0, false}, {Act::kDoubleClickCaption, kTabBId, 0, 0, false}}},
        // The bars menu lists the tabs of a floating tabbed pane with an id
        // of its own, a closed one among them (it listed none).
        {"Tab D closed by its caption's close button, then the program's tabbed pane, which has an id of its own, "
         "floated by a double click on Tab E's caption",
         Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabDId, 0, 0, false}, {Act::kDoubleClickCaption, kTabEId, 0, 0, false}}},
        // Seed 11: a tabbed pane pinned with a closed tab, unpinned after
        // the restarts, takes all its tabs back (it came back with its
        // first tab only, the others in a tabbed pane of their own in a new
        // group).  (The caption's close button closes the active tab.)
        {"Tab A closed by its caption's close button, then Tab B's pin clicked", mdi,
         {{Act::kClose, kTabAId, 0, 0, false}, {Act::kPin, kTabBId, 0, 0, false}}},
        // Seed 38: the library's tabbed pane dropped onto the tabs of the
        // program's tabbed pane (with an id of its own) at the right: at the
        // next start its tabs are still there (they came back in a tabbed
        // pane of their own at the left).
        {"Tab B's tabbed pane dragged onto the tab target over Tab D", Program{Kind::kMDI, false, true},
         {{Act::kDragToTabs, kTabBId, kTabDId, 0, false}}},
        // Seed 151: the program's tabbed pane (with an id of its own) with a
        // closed tab, floated: the bars menu lists its tabs, in the run and
        // after the restarts (it listed neither).
        {"Float dragged onto the tab target over Tab B, Tab D closed by its caption's close button, then a double "
         "click on Tab E's caption",
         Program{Kind::kSingle, false, true},
         {{Act::kDragToTabs, kFloatId, kTabBId, 0, false},
          {Act::kClose, kTabDId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false}}},
        // A pane hidden in its group (the program's tabbed pane, closed
        // with its last shown tab) while a strip comes at the right edge
        // and moves the group off it: the hidden pane stays within the
        // group, so its room, given back to its neighbours as it hides
        // again at the next start or saved with the layout, does not widen
        // the group over the strip (it did by 20 px twice at each start).
        {"Tab D of the program's tabbed pane, which has an id of its own, closed, then the tabbed pane pinned by Tab "
         "E's pin",
         Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabDId, 0, 0, false}, {Act::kPin, kTabEId, 0, 0, false}}},
        // Seeds 2 and 199: the same with the library's tabbed pane, dropped
        // on Right, above the hidden one (it moved 20 px at each start).
        {"Tab C dragged onto the tab target over Right, Tab D closed, then Tab E's pin clicked", mdi,
         {{Act::kDragToTabs, kTabCId, kRightId, 2, false},
          {Act::kClose, kTabDId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, false}}},
        // Seeds 177 and 178: Right pinned keeps the place it left, where the
        // group lay before Right's own strip moved it; then the group's
        // other pane is closed.  At the next start Right, pinned again from
        // the part its group kept for it, lies where the closed pane lies
        // (in the group as the strip moved it), and leaving gives that pane
        // no room over the strip (it took the strip's 20 px).
        {"Tab D closed, Right pinned, Tab E closed, then Tab E shown again from the bars menu",
         Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kPin, kRightId, 0, 0, false},
          {Act::kClose, kTabEId, 0, 0, false},
          {Act::kShowFromBarsMenu, kTabEId, 0, 0, false}}},
        // Seed 15, shrunk: the left group made narrower brings the
        // documents' tabs under the frame the program's tabbed pane floats
        // in, which hides Float's tab; the user docks the document again
        // from its own menu, and it goes back to its place in the group
        // while the floating frame keeps its place and size, in the run
        // and after the restarts (the right click on the hidden tab opened
        // Tab D's menu, whose Floating made Tab D a frame of its own).
        {"Float made a tabbed document, the left group's slider dragged twice, then the program's tabbed pane floated "
         "by a double click on Tab D's caption",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kFloatId, 0, 0, false},
          {Act::kDragGroupSlider, kTabBId, 0, -66, false},
          {Act::kDragGroupSlider, kLeftId, 0, -67, false},
          {Act::kDoubleClickCaption, kTabDId, 0, 0, false}}},
        // Seed 33 (no shorter sequence fails): Left is closed in a node
        // whose other part is a sub-node that shows nothing and that no
        // pane's record holds after a restart.  The close saved the shares
        // Left comes back with before the layout's writing let that
        // sub-node go, so the second close saved three shares and the
        // third two.
        {"seed 33: a slider, Hide onto the right arrow over Float, Right pinned with Ctrl, Float onto the top "
         "arrow over Bottom, a slider, Left closed, a slider, Float onto Tab B's tabs, Hide onto the left arrow "
         "over Float, its first tab clicked, Bottom onto Tab A's tabs",
         mdi,
         {{Act::kDragGroupSlider, kFloatId, 0, -47, false},
          {Act::kDragToArrow, kHideId, kFloatId, 1, false},
          {Act::kPin, kRightId, 0, 0, true},
          {Act::kDragToArrow, kFloatId, kBottomId, 2, false},
          {Act::kDragGroupSlider, kHideId, 0, -62, false},
          {Act::kClose, kLeftId, 0, 0, false},
          {Act::kDragGroupSlider, kFloatId, 0, 64, false},
          {Act::kDragToTabs, kFloatId, kTabBId, 3, false},
          {Act::kDragToArrow, kHideId, kFloatId, 0, false},
          {Act::kClickTab, kFloatId, 0, 0, false},
          {Act::kDragToTabs, kBottomId, kTabAId, 3, false}}},
        // A tabbed pane whose last shown tab left it (a document) while
        // its other tab was closed kept its room, empty, below Right in the
        // run; the next start gave Right the whole side (seed 251).
        {"Tab E clicked, Tab E closed, then Tab D made a tabbed document", Program{Kind::kMDI, false, true},
         {{Act::kClickTab, kTabEId, 0, 1, false},
          {Act::kClose, kTabEId, 0, 0, false},
          {Act::kMakeDocument, kTabDId, 0, 0, false}}},
        // Seed 15 whole, shrunk: Float, in a group of tabbed panes, made a
        // tabbed document: docked again after the restarts it takes the
        // height it takes in the same run (it took twice that, and the
        // tabbed pane above it gave that height up).
        {"Left dragged onto the tab target over Tab C, Hide onto the tab target over Bottom, then Float made a "
         "tabbed document",
         Program{Kind::kMDI, false, true},
         {{Act::kDragToTabs, kLeftId, kTabCId, 0, false},
          {Act::kDragToTabs, kHideId, kBottomId, 0, false},
          {Act::kMakeDocument, kFloatId, 0, 0, false}}},
        // Seed 160, shrunk: a node of two that shows no pane at the close,
        // one part closed, the other pinned away: shown and unpinned after
        // the restarts, they split the node as in the same run.
        {"the program's tabbed pane dragged by Tab D onto the bottom arrow over Bottom, pinned by Tab E's pin, then "
         "Bottom closed",
         Program{Kind::kSingle},
         {{Act::kDragToArrow, kTabDId, kBottomId, 3, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kClose, kBottomId, 0, 0, false}}},
        // Seed 279, shrunk: the program's tabbed pane (with an id) closed
        // whole by closing its two tabs, then Right, beside it in the right
        // group, pinned and unpinned: Right comes back 200 px wide, in the
        // same run as after a restart (it came back with no width in the
        // run).
        {"Tab D and Tab E closed, then Right pinned and unpinned, Ctrl held", Program{Kind::kSingle, false, true},
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kClose, kTabEId, 0, 0, false},
          {Act::kPin, kRightId, 0, 0, false},
          {Act::kUnpin, kRightId, 0, 0, true}}},
        // Seed 387, shrunk: Hide closed in the left group, then Tab E docked
        // at the left edge, outside the group: the group keeps its width
        // from start to start (it grew by Tab E's column, 196 px, at each).
        {"Hide closed, then Tab E dragged onto the left side guide", Program{Kind::kSingle},
         {{Act::kClose, kHideId, 0, 0, false}, {Act::kDragToSideGuide, kTabEId, 0, 0, false}}},
        // Seed 146, shrunk: the program's tabbed pane pinned from its
        // group below Right; the group moves to the edge as the tabbed pane
        // beyond it leaves, and Right leaves it too, so it shows nothing at
        // the close: its slider is saved where the group moved, the pinned
        // tabs' place where they left it.  Unpinned after the restarts, the
        // tabbed pane docks at the right, as in the same run (the group
        // came back at the left, beside Right's tabbed pane).
        {"the tabbed pane dragged by Tab A's caption onto the right side guide, the program's tabbed pane, which has "
         "an id of its own, pinned by Tab E's pin, Left dragged onto the tab target over Tab C, the tabbed pane by Tab "
         "C's caption onto the tab target over Right, then Right's tabbed pane by Left's caption onto the left side "
         "guide",
         Program{Kind::kSingle, false, true},
         {{Act::kDragToSideGuide, kTabAId, 0, 1, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kDragToTabs, kLeftId, kTabCId, 0, false},
          {Act::kDragToTabs, kTabCId, kRightId, 0, false},
          {Act::kDragToSideGuide, kLeftId, 0, 0, false}}},
        // Seed 232, shrunk: Left leaves the left group for the tabs of the
        // program's tabbed pane, then the group is pinned whole: unpinned
        // after the restarts, its panes split the group as in the same run.
        {"Left dragged onto the tab target over Tab E, then the left group pinned whole, Ctrl held on Float's pin",
         single, {{Act::kDragToTabs, kLeftId, kTabEId, 1, false}, {Act::kPin, kFloatId, 0, 0, true}}},
        // Seed 5420, shrunk: strips at the top and at the right, the right
        // ones below the band of the top ones (the dock bar at the right
        // runs the frame's whole height).  Left torn off its group by its
        // caption lays the frame out at a size one pixel larger and back,
        // and the corners were measured before the dock bars had moved:
        // the right strips went up to the top of their side, beside the
        // top strips, where the close left them and the next start did not
        // (it put them 20 px lower, below the top strips).
        {"Bottom dragged onto the top side guide and pinned, the program's tabbed pane, which has no id, pinned by "
         "Tab E's pin, then Left dragged onto no guide",
         single,
         {{Act::kDragToSideGuide, kBottomId, 0, 2, false},
          {Act::kPin, kBottomId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kDragToNowhere, kLeftId, 0, 0, false}}},
        // Seed 236, shrunk: Hide closed, then Float and the tabbed pane
        // leave the left group, Left alone shown in it: Hide, shown again
        // after the restarts, splits the group with Left as in the same run.
        {"Hide closed, Float dragged onto the tab target over Tab E, then the tabbed pane dragged by Tab C's caption "
         "onto the top arrow over Right",
         Program{Kind::kSingle, false, true},
         {{Act::kClose, kHideId, 0, 0, false},
          {Act::kDragToTabs, kFloatId, kTabEId, 1, false},
          {Act::kDragToArrow, kTabCId, kRightId, 2, false}}},
        // The toolbar floated twice in one run, by the system's input.
        {"the View toolbar floated into the middle, docked at the left edge, then floated again", single,
         {{Act::kMoveToolbar, 0, 0, 4, false}, {Act::kMoveToolbar, 0, 0, 0, false}, {Act::kMoveToolbar, 0, 0, 4, false}},
         Way{true, false}},
        // Seed 6046, shrunk: Tab C slides out of its strip, and its button
        // takes the title from Tab A's: the strips after Tab A's follow its
        // new length at once, as at the next start (they kept its old
        // length as a gap, and lay 59 px higher at the next start: "pane
        // Tab B, strip: (0, 343, 20, 365) then (0, 284, 20, 306)").
        {"Right and the left group pinned with Ctrl held, Tab A unpinned, the tabbed pane pinned again by Tab B's "
         "pin, Tab E unpinned with Ctrl held, the program's tabbed pane floated by a double click on Tab D's caption, "
         "then Tab C slid out of its strip, its pin under the floating frame, and back",
         Program{Kind::kSingle, false, true},
         {{Act::kPin, kRightId, 0, 0, true},
          {Act::kPin, kLeftId, 0, 0, true},
          {Act::kUnpin, kTabAId, 0, 0, false},
          {Act::kPin, kTabBId, 0, 0, false},
          {Act::kUnpin, kTabEId, 0, 0, true},
          {Act::kDoubleClickCaption, kTabDId, 0, 0, false},
          {Act::kUnpin, kTabCId, 0, 0, true}}},
        // The right group, with the program's tabbed pane closed in it,
        // pinned whole: the closed pane's window is left above the group,
        // and shown again it split the group by that place (differently
        // after the restarts) instead of by its share.
        {"Tab D and Tab E closed, Bottom dragged onto the top arrow over Right, then the right group pinned whole, "
         "Ctrl held on Bottom's pin",
         mdi,
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kClose, kTabEId, 0, 0, false},
          {Act::kDragToArrow, kBottomId, kRightId, 2, false},
          {Act::kPin, kBottomId, 0, 0, true}}},
        // Seed 6174, shrunk: Tab E pinned alone from the program's tabbed
        // pane (Tab D closed in it), then Tab D shown again into it and
        // pinned too: both name the tabbed pane's part of the group, which
        // the layout keeps for one of them.  Unpinned after the restarts,
        // the other came back as a pane of its own in a group of its own
        // ("pane Tab E, group: group 2 then group 4"), not as a tab of the
        // first, as in the same run.
        {"Tab D closed, the program's tabbed pane, which has no id, floated and docked again by double clicks on Tab "
         "E's caption, pinned by Tab E's pin, Tab D shown again from the bars menu, then Tab D's pin clicked",
         single,
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kShowFromBarsMenu, kTabDId, 0, 0, false},
          {Act::kPin, kTabDId, 0, 0, false}}},
        // The same with the tabbed pane that has an id of its own (it goes
        // with its last tab all the same), Tab E's pin clicked with Ctrl.
        {"Tab D closed, the program's tabbed pane, which has an id of its own, pinned by Tab E's pin with Ctrl held, "
         "Tab D shown again from the bars menu, then Tab D's pin clicked",
         Program{Kind::kSingle, false, true},
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, true},
          {Act::kShowFromBarsMenu, kTabDId, 0, 0, false},
          {Act::kPin, kTabDId, 0, 0, false}}},
        // Tab D, shown again into the tabbed pane whose Tab E is pinned,
        // floats the tabbed pane (its last tab does not leave it alone):
        // the part of the group is kept for Tab E.  The next start made
        // the tabbed pane again, floating, from its saved tabs, with Tab E
        // still in it: the load took Tab E for a floating pane, gave the
        // tabbed pane the part as its docked place, and pinned Tab E from
        // a group of its own ("pane Tab E, group: group 2 then group 5"),
        // and the tabbed pane's share changed between the closes after.
        {"Tab D closed, the program's tabbed pane, which has no id, pinned by Tab E's pin, Tab D shown again from the "
         "bars menu, then the tabbed pane floated by Tab D's caption dragged onto no guide",
         single,
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kShowFromBarsMenu, kTabDId, 0, 0, false},
          {Act::kDragToNowhere, kTabDId, 0, 0, false}}},
        // Tab D, shown again into the tabbed pane whose Tab E is pinned,
        // made a tabbed document: each left the part with a share of its
        // own.  Docked again after the restarts, Tab D took Tab E's share
        // with the place it comes back to (the split moved 6 px: "pane
        // Right, rectangle: (792, 26, 992, 362) then (792, 26, 992, 368)").
        {"Tab D closed, the program's tabbed pane, which has no id, pinned by Tab E's pin, Tab D shown again from the "
         "bars menu, then made a tabbed document from its menu",
         mdi,
         {{Act::kClose, kTabDId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kShowFromBarsMenu, kTabDId, 0, 0, false},
          {Act::kMakeDocument, kTabDId, 0, 0, false}}},
        // Seed 6309, shrunk: a tab made a document, then a pane docked
        // below its tabbed pane, which splits the tabbed pane's part of the
        // group.  Docked again, the document goes back as a tab of its
        // tabbed pane, after the restarts as in the same run.  The close
        // looked for the tabbed pane in the part itself, which holds the
        // new node, and saved the document among no tabbed pane's tabs; the
        // next start made it a document from the tabbed pane the program
        // makes as it starts, in a group the layout does not keep, and it
        // docked back there, at the frame's left edge ("pane Tab B, group:
        // group 1 then group 2"); each close saved other bytes.
        {"Hide made a tabbed document, tab 1 of Tab B's tabbed pane clicked, Tab B made a tabbed document, then "
         "Right dragged onto the bottom arrow over Tab C",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kHideId, 0, 0, false},
          {Act::kClickTab, kTabBId, 0, 1, false},
          {Act::kMakeDocument, kTabBId, 0, 0, false},
          {Act::kDragToArrow, kRightId, kTabCId, 3, false}}},
        // The same with the pane docked above the tabbed pane, on the side
        // of the part the document left: docked again it becomes a tab of
        // that pane, after the restarts as in the same run (the close
        // looked for a pane in the part itself and named none, and the
        // document docked at the frame's left edge).
        {"Tab A made a tabbed document, then Right dragged onto the top arrow over Tab C", mdi,
         {{Act::kMakeDocument, kTabAId, 0, 0, false}, {Act::kDragToArrow, kRightId, kTabCId, 2, false}}},
        // Seed 6424, shrunk: a tab of the program's tabbed pane (which has
        // an id of its own) made a document, then the tabbed pane docked
        // at the frame's edge.  Docked again after the restarts, the
        // document goes where the tabbed pane was, below Right, as in the
        // same run: the part kept for it was found empty at the next
        // start (the layout looked for it among the listed bars, while the
        // tabbed pane that holds it as the program starts waited for its
        // place), so it went back as a tab of the tabbed pane.
        {"Tab D made a tabbed document, then the program's tabbed pane, which has an id of its own, dragged by Tab "
         "E's caption onto the right side guide",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kTabDId, 0, 0, false}, {Act::kDragToSideGuide, kTabEId, 0, 1, false}}},
        // Seed 7458, shrunk: the program's tabbed pane floated, and Tab D,
        // made a document from it and docked again, took the part of the
        // group the tabbed pane left.  A double click on the floating
        // tabbed pane's caption docks it at its recent place, into the tabs
        // of the pane that holds it now: it hands its tabs over and goes
        // with its window, and the dock then wrote into it and laid it out
        // (a write into a freed block).
        {"the program's tabbed pane, which has an id of its own, floated, docked and floated again by double clicks "
         "on Tab D's caption, Tab D made a tabbed document and docked again, then a double click on Tab E's caption",
         Program{Kind::kMDI, false, true},
         {{Act::kDoubleClickCaption, kTabDId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabDId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabDId, 0, 0, false},
          {Act::kMakeDocument, kTabDId, 0, 0, false},
          {Act::kReleaseDocument, kTabDId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false}}},
        // Seed 7203, shrunk: a splitter of a group dragged while a pane of
        // the group is closed.  Shown again after the restarts, the pane
        // split the group as in the same run: the drag moved the panes but
        // left the node its shares from before, and the pane shown again in
        // the same run gave the tabbed pane back the 30 px the drag took
        // ("pane Tab A, rectangle: (3, 49, 237, 306) then (3, 49, 237,
        // 274)"), where the next start took the shares from the panes'
        // places.
        {"Float closed, Right dragged by its caption onto the bottom side guide, then splitter 4 dragged -30 px",
         Program{Kind::kSingle, false, true},
         {{Act::kClose, kFloatId, 0, 0, false},
          {Act::kDragToSideGuide, kRightId, 0, 3, false},
          {Act::kDragSplitter, 0, 4, -30, false}}},
        // Seed 6368, shrunk: Left, closed, then alone in its group with the
        // parts kept for the pinned panes, took Hide's room as Hide left as
        // its own place grown by Hide's extent (reaching far below the
        // frame, otherwise at each start): shown again after the restarts,
        // with Float and the tabbed pane unpinned, the group split 4-9 px
        // otherwise ("pane Left, rectangle: (0, 517, 240, 590) then (0,
        // 526, 240, 594)").  The later tabs of the pinned tabbed pane wrote
        // their tab host at the first close only.
        {"Float pinned, the tabbed pane pinned by Tab C's pin, Tab E dragged onto the top side guide, Left closed, "
         "Tab E pinned, then Hide dragged onto the right side guide",
         Program{Kind::kMDI, false, true},
         {{Act::kPin, kFloatId, 0, 0, false},
          {Act::kPin, kTabCId, 0, 0, false},
          {Act::kDragToSideGuide, kTabEId, 0, 2, false},
          {Act::kClose, kLeftId, 0, 0, false},
          {Act::kPin, kTabEId, 0, 0, false},
          {Act::kDragToSideGuide, kHideId, 0, 1, false}}},
        // Seed 6744, shrunk: the load pinned Right again from its kept part
        // as the close had left it before the top group came, giving the
        // closed tabbed pane the whole column: the closed tabs' saved places
        // went 648, 518, 648 over three closes; and Tab E, closed last (alone
        // in its tabbed pane, filling it), saved another place at the first
        // close than after it.
        {"Right pinned, Tab C dragged onto the top side guide, then Tab D and Tab E, the program's tabbed pane's two "
         "tabs, closed",
         single,
         {{Act::kPin, kRightId, 0, 0, false},
          {Act::kDragToSideGuide, kTabCId, 0, 2, false},
          {Act::kClose, kTabDId, 0, 0, false},
          {Act::kClose, kTabEId, 0, 0, false}}},
        // Seed 8134, shrunk: two documents in a narrow MDI client area,
        // the later one active.  The start restored the tab strip's list
        // setting after it made the tabs: it set the strip's offset back to
        // its start but judged the active tab in view by where the old
        // offset had laid it, so the next layout put it past the strip's
        // end, where a right click hit no tab: after the restarts Hide could
        // not be docked again from its tab ("pane Hide, state: docked then a
        // tabbed document").
        {"Right closed, Bottom made a tabbed document, Float dragged onto the right side guide, Tab E onto the left "
         "side guide, Right shown again, then Hide made a tabbed document",
         mdi,
         {{Act::kClose, kRightId, 0, 0, false},
          {Act::kMakeDocument, kBottomId, 0, 0, false},
          {Act::kDragToSideGuide, kFloatId, 0, 1, false},
          {Act::kDragToSideGuide, kTabEId, 0, 0, false},
          {Act::kShowFromBarsMenu, kRightId, 0, 0, false},
          {Act::kMakeDocument, kHideId, 0, 0, false}}},
        // Seeds 8258, 9044 and 8951, shrunk: a tab closed while its tabbed
        // pane holds it, and another tab of it made a tabbed document.  The
        // start makes the document again after it closed the tab, and the
        // tabbed pane recorded its place as the closed tab's place: the
        // first close wrote the place the tab had as it closed, every later
        // close the tabbed pane's (Tab E's top 20 px higher, Tab A's bottom
        // 250 px higher).
        {"Tab D made a tabbed document, then Tab E, the last tab of the program's tabbed pane with an id of its own, "
         "closed",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kTabDId, 0, 0, false}, {Act::kClose, kTabEId, 0, 0, false}}},
        {"Tab D made a tabbed document, then Tab E, the last tab of the program's tabbed pane without an id, closed",
         mdi,
         {{Act::kMakeDocument, kTabDId, 0, 0, false}, {Act::kClose, kTabEId, 0, 0, false}}},
        {"Tab A closed, Tab B made a tabbed document, then Tab E dragged onto the bottom arrow over Tab C",
         Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabAId, 0, 0, false},
          {Act::kMakeDocument, kTabBId, 0, 0, false},
          {Act::kDragToArrow, kTabEId, kTabCId, 3, false}}},
        // Seeds 8715 and 8315, shrunk: a tab made a tabbed document, its
        // tabbed pane (with an id of its own) left with a share of a group
        // that changed since (the tabbed pane moved alone to a side, or the
        // pane beside it floated).  The start makes the document again in
        // the group it loaded and recorded the tabbed pane's share there:
        // the first close wrote 47, every later close 100.
        {"Tab D dragged onto the left side guide, then made a tabbed document, beside the program's tabbed pane with "
         "an id of its own",
         Program{Kind::kMDI, false, true},
         {{Act::kDragToSideGuide, kTabDId, 0, 0, false}, {Act::kMakeDocument, kTabDId, 0, 0, false}}},
        {"Tab E's tab clicked, Tab E made a tabbed document from the program's tabbed pane with an id of its own, "
         "then Right floated by a double click",
         Program{Kind::kMDI, false, true},
         {{Act::kClickTab, kTabDId, 0, 1, false},
          {Act::kMakeDocument, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kRightId, 0, 0, false}}},
        // Seed 8986, shrunk: Tab E away as a tabbed document, the part its
        // tabbed pane held kept in a group nothing of which shows (Right's
        // tabbed pane floated, its part kept too), and the part beside the
        // node of the two parts gone.  That node is the whole of its group:
        // the run kept the share it had before (100), where a start gives a
        // node nothing of which shows half, so the first close wrote 100 in
        // Tab E's shares and every later close 50.
        {"Float pinned, Tab C onto the tab target over Hide, Tab A pinned, Tab D closed, Left onto the tab target "
         "over Right, Right floated by a double click, then Tab E onto the tab target over Left",
         Program{Kind::kMDI, false, true},
         {{Act::kPin, kFloatId, 0, 0, false},
          {Act::kDragToTabs, kTabCId, kHideId, 0, false},
          {Act::kPin, kTabAId, 0, 0, false},
          {Act::kClose, kTabDId, 0, 0, false},
          {Act::kDragToTabs, kLeftId, kRightId, 1, false},
          {Act::kDoubleClickCaption, kRightId, 0, 0, false},
          {Act::kDragToTabs, kTabEId, kLeftId, 0, false}}},
        // Seed 8373, shrunk: the tabbed pane's later tabs pinned away with
        // their group, its first tab closed.  The start put them back on
        // their strips as tabs of the group's head with the head's share
        // (50), where they left with their tabbed pane's (76): the first
        // close wrote 76, every later close 50.
        {"Tab A closed, then the left group pinned whole, Ctrl held on Tab B's pin", Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabAId, 0, 0, false}, {Act::kPin, kTabBId, 0, 0, true}}},
        // Seed 8373 again, shrunk: the same, then the closed tab shown
        // again from the bars menu (it makes the tabbed pane again).  The
        // start let Tab B and Tab C go from that tabbed pane to their
        // strips, recording its place with its share as loaded (50), where
        // they left with its share then (76): the first close wrote 76,
        // every later close 50.
        {"Tab A closed, the left group pinned whole by Ctrl on Tab B's pin, then Tab A shown from the bars menu",
         Program{Kind::kMDI, false, true},
         {{Act::kClose, kTabAId, 0, 0, false},
          {Act::kPin, kTabBId, 0, 0, true},
          {Act::kShowFromBarsMenu, kTabAId, 0, 0, false}}},
        // Seed 8562, shrunk: both tabs of the program's tabbed pane (no id)
        // made documents, the tabbed pane gone with the last, then another
        // document opened over theirs.  The part the group kept went to
        // whichever of the two documents lay higher among the windows:
        // Tab E at the first close (Tab D its tab host), Tab D once a start
        // had made the documents again in another order, so Tab D wrote no
        // tab host and Tab E, docked again after the restarts, went to a
        // group of its own ("Tab D's RecentTabHostPane: 4 bytes then none").
        {"Tab D, then Tab E, the program's tabbed pane's two tabs, made tabbed documents, then Float made a tabbed "
         "document",
         mdi,
         {{Act::kMakeDocument, kTabDId, 0, 0, false},
          {Act::kMakeDocument, kTabEId, 0, 0, false},
          {Act::kMakeDocument, kFloatId, 0, 0, false}},
         Way{false, true}},
        // Seed 8438, shrunk: the same with a tab torn off its tabbed pane
        // before it was made a document, and another group's tabs changed
        // after: Tab B wrote its shares of the part at the first close,
        // Tab A its tab host; after a start, the other way round.
        {"Tab A made a tabbed document, Tab B dragged onto no guide and made a tabbed document, then Hide dragged "
         "onto the tab target over Tab C",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kTabAId, 0, 0, false},
          {Act::kDragToNowhere, kTabBId, 0, 0, false},
          {Act::kMakeDocument, kTabBId, 0, 0, false},
          {Act::kDragToTabs, kHideId, kTabCId, 2, false}},
         Way{false, true}},
        // Seed 9046, shrunk: a tab made a document and its tabbed pane
        // (with an id) floated away from the part it held.  The part went
        // to the document or to the floating tabbed pane as the windows
        // lay, otherwise after a start, so the document wrote other shares
        // of the part at the first close than at the next ("Tab D's
        // ClosedPercents: ..., from byte 1: 35 then 64").
        {"Tab D made a tabbed document, then its tabbed pane floated by a double click on Tab E's caption",
         Program{Kind::kMDI, false, true},
         {{Act::kMakeDocument, kTabDId, 0, 0, false}, {Act::kDoubleClickCaption, kTabEId, 0, 0, false}},
         Way{false, true}},
        // Seed 9369, shrunk: the tabbed pane, docked over Right at the same
        // size it floats at, floated by a double click: its window kept the
        // size, so it was not measured again and kept its docked caption
        // inside the floating frame, 20 px that the next start did not show
        // ("pane Tab D, rectangle: (11, 66, 197, 294) then (11, 46, 197,
        // 294)").
        {"Right dragged onto the left side guide, the tabbed pane by Tab D's caption onto the top arrow over Right, "
         "then floated by a double click on Tab D's caption",
         Program{Kind::kMDI, false, true},
         {{Act::kDragToSideGuide, kRightId, 0, 0, false},
          {Act::kDragToArrow, kTabDId, kRightId, 2, false},
          {Act::kDoubleClickCaption, kTabDId, 0, 0, false}},
         Way{true, false}},
        // Seed 9265, shrunk: the tabbed pane without an id floated from its
        // group, then a tab made a document from it.  The part it left was
        // kept for that tab, which a start makes a document again from a
        // floating tabbed pane the load makes anew: the part beside it
        // took the whole node from the splits as loaded and kept it, so
        // the document wrote that part's share as 52 at the first close
        // and 100 at every later one ("Tab D's ClosedPercents: ..., from
        // byte 1: 34 then 64").
        {"The tabbed pane floated, docked and floated again by double clicks on Tab E's caption, then Tab D made a "
         "tabbed document",
         mdi,
         {{Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kMakeDocument, kTabDId, 0, 0, false}},
         Way{true, false}},
        // The same the other way round: Tab D a document first, then its
        // tabbed pane floated from the place it docked back at, 1 px off
        // the one Tab D left.  A start makes the floating tabbed pane anew
        // from its tabs and took its docked place from Tab D, which the
        // part is kept for, in place of the one the layout saved for it
        // ("ZUDPControlBar--1\RectRecentDocked: ..., from byte 4: 74 01 ...
        // then 75 01 ...").
        {"Tab D made a tabbed document, then its tabbed pane floated, docked and floated again by double clicks on "
         "Tab E's caption",
         mdi,
         {{Act::kMakeDocument, kTabDId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kDoubleClickCaption, kTabEId, 0, 0, false}}},
        // The same with a tab of the floating tabbed pane closed as the
        // other is made a document, in either order: the closed tab's own
        // rectangle (within the tabbed pane) is no place for the tabbed
        // pane to dock back at.
        {"The tabbed pane floated by a double click on Tab E's caption, Tab D closed from the bars menu, then Tab E "
         "made a tabbed document",
         mdi,
         {{Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kBarsMenuItem, kTabDId, 0, 0, false},
          {Act::kMakeDocument, kTabEId, 0, 0, false}}},
        {"The tabbed pane floated by a double click on Tab E's caption, Tab D made a tabbed document, then Tab E "
         "closed from the bars menu",
         mdi,
         {{Act::kDoubleClickCaption, kTabEId, 0, 0, false},
          {Act::kMakeDocument, kTabDId, 0, 0, false},
          {Act::kBarsMenuItem, kTabEId, 0, 0, false}}},
        // Seed 9525, shrunk: Right let go on Float's caption (Float is
        // lower than the guides' centre: the caption docks it as a tab),
        // their tabbed pane floated, then the left tabbed pane let go on
        // its floating frame's caption, its tabs joining it.  The floating
        // tabbed pane, which a start makes anew, took its docked place
        // from the first tab whose group's part it found, Tab C's, not from
        // Right's, where it floated from with Float and Right, so the
        // layout wrote another docked rectangle for it at the first close
        // than at every later one ("DockingCBAndSliders: ..., from byte
        // 775: 56 02 00 00 f0 00 00 00 then 1a 00 00 00 f0 00 00 00").
        {"Right dragged onto Float's caption, their tabbed pane by Right's caption into the middle, then the left "
         "tabbed pane by Tab B's caption onto it",
         Program{Kind::kSingle, false, true},
         {{Act::kDragToTabs, kRightId, kFloatId, 0, false},
          {Act::kDragToNowhere, kRightId, 0, 0, false},
          {Act::kDragToNowhere, kTabBId, 0, 0, false}},
         Way{true, true}},
        // Seed 9627, shrunk: the tabbed pane without an id, its tab Tab E
        // closed, docked beside Tab B, then the left group pinned whole.
        // The tabbed pane stays in the group, hidden, for its closed tab,
        // laid out 1144 px high, higher than a window can be here: the
        // layout wrote that at the first close, and the size a load takes
        // (780 px) at every later one ("DockingCBAndSliders: ..., from byte
        // 467: 92 04 00 00 ... then 26 03 00 00 ...").
        {"Tab E's tab clicked, Tab E closed, its tabbed pane dragged by Tab D's caption onto the right arrow over "
         "Tab B, then the left group pinned whole by Ctrl on Hide's pin",
         mdi,
         {{Act::kClickTab, kTabDId, 0, 1, false},
          {Act::kClose, kTabEId, 0, 0, false},
          {Act::kDragToArrow, kTabDId, kTabBId, 1, false},
          {Act::kPin, kHideId, 0, 0, true}},
         Way{true, true}},
        // Seed 9646, shrunk: Tab E, a document from a tabbed pane whose part Right split, docks back there, not at Tools.
        {"The program's tabbed pane dragged by Tab E's caption onto the top arrow over Hide (docked as Float's tabs), "
         "Hide and Tab E made tabbed documents, Right dragged onto the left arrow over Float, then Tab D dragged onto "
         "the tab target over Right and into the middle",
         Program{Kind::kMDI, false, true},
         {{Act::kDragToArrow, kTabEId, kHideId, 2, false},
          {Act::kMakeDocument, kHideId, 0, 0, false},
          {Act::kMakeDocument, kTabEId, 0, 0, false},
          {Act::kDragToArrow, kRightId, kFloatId, 0, false},
          {Act::kDragToTabs, kTabDId, kRightId, 1, false},
          {Act::kDragToNowhere, kTabDId, 0, 0, false}}},
    };
    return rows;
}

} // namespace docking_round_trip

// Each named row of the program kind given is played, closed, started twice
// and compared as a seed's is; a row claimed to do a variant twice must be
// there and do it.
void DockingRoundTripTest::PlayNamedRows(docking_round_trip::Kind kind)
{
    using namespace docking_round_trip;
    const std::vector<NamedSequence>& rows = NamedRows();
    for (const RowDoingTwice& twice : kRowsDoingTwice)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&twice](const NamedSequence& row) { return row.what == std::string(twice.row); }))
            << "no row \"" << twice.row << "\", which does " << twice.variant << " twice";
    for (size_t position = 0; position < rows.size(); ++position) {
        const NamedSequence& row = rows[position];
        if (row.program.kind != kind || !PlaysRow(row.what) || !trovtest::InThisEntrysShare(position))
            continue;
        const CString caseKey = CaseKey();
        const Way way = trovtest::WayAsAsked(row.way);
        Outcome outcome = RoundTripOfActions(caseKey, row.program, way, row.actions);
        outcome.failure += SkipsFinding(outcome, true);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << " (" << ProgramWords(row.program) << ", "
                                             << WayWords(way) << "): " << Words(outcome.played)
                                             << SkipsLine(outcome) << outcome.failure;
        for (const RowDoingTwice& twice : kRowsDoingTwice) {
            if (row.what != std::string(twice.row) ||
                std::count(outcome.variants.begin(), outcome.variants.end(), twice.variant) >=
                    TimesInOneRun(twice.variant))
                continue;
            std::string done;
            for (const std::string& variant : outcome.variants)
                done += (done.empty() ? "" : "; ") + variant;
            ADD_FAILURE() << row.what << " does not do " << twice.variant << " " << TimesInOneRun(twice.variant)
                          << " times; it does: " << done;
        }
        if (!outcome.failure.empty() && std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr)
            ShrinkAndShow(std::string("row \"") + row.what + "\"", row.program, way, caseKey, outcome);
    }
}


// The named rows are two entries of the test run, each within its bound on a
// busy machine: those of the single-document program and those of the MDI
// one.
TEST_F(DockingRoundTripTest, NamedSequencesOfTheSingleDocumentProgramComeBackExactly)
{
    PlayNamedRows(docking_round_trip::Kind::kSingle);
}

TEST_F(DockingRoundTripTest, NamedSequencesOfTheMDIProgramComeBackExactly)
{
    PlayNamedRows(docking_round_trip::Kind::kMDI);
}

namespace docking_round_trip {

// A start of the program in a process of its own: the request given by
// the round trip that started this run (tests/common/RoundTripStartWin.h)
// played, what showed handed back.  Run only so.
template <class TFrame>
StartResult PlayStartOfItsOwn(const StartRequest& request)
{
    trovtest::InitFrameworkForTests();
    AppOf<TFrame> app(request.company);
    return PlayStart<TFrame>(app, request, true);
}

} // namespace docking_round_trip

TEST(DockingRoundTripStart, DISABLED_OneStartOfTheProgram)
{
    using namespace docking_round_trip;
    StartRequest request;
    ASSERT_NO_FATAL_FAILURE(trovtest::ReadGivenStartRequest(request, ReadRequest));
    const StartSettings settings;
    const StartResult result = request.program.kind == Kind::kMDI ? PlayStartOfItsOwn<CMDIFrame>(request)
                                                                  : PlayStartOfItsOwn<CSingleFrame>(request);
    ASSERT_TRUE(trovtest::WriteStartResult(ResultText(result)));
}
