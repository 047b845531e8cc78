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
// The parts: the program (RoundTripProgram), the record of what the user
// sees (Observe, RecordOf; compared by RecordDifferences of
// tests/common/SeededSequence.h, which holds what every round-trip test
// shares), the planner (CDockingPlanner),
// the player (CDockingPlayer), and the round trip of one sequence
// (CRoundTrip).  A failing seed is shrunk to its shortest failing sequence
// and kept as a named row of DockingRoundTripTest.NamedSequences.
//
// The environment: TROV_ROUND_TRIP_SEEDS="first:count" plays a range of
// seeds instead of the fixed list (scripts/round-trip), naming each with
// its sequence; TROV_ROUND_TRIP_SHRINK shrinks each failing seed or row
// and prints the row to keep; TROV_ROUND_TRIP_TIMES prints each action's
// time and the guides' marker lit as its drag let go.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SeededSequence.h"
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

struct Action {
    Act act;
    UINT pane = 0;
    UINT target = 0;
    int param = 0;
    bool bCtrl = false;
};

const char* const kSideWords[] = {"left", "right", "top", "bottom", "floating"};

// The action in the user's words.
std::string Words(const Action& a)
{
    const std::string pane = TitleOf(a.pane);
    const std::string ctrl = a.bCtrl ? " with Ctrl held" : "";
    switch (a.act) {
    case Act::kDragToSideGuide:
        return pane + " dragged by its caption onto the " + kSideWords[a.param & 3] + " side guide";
    case Act::kDragToArrow:
        return pane + " dragged by its caption onto the " + kSideWords[a.param & 3] + " arrow over " + TitleOf(a.target);
    case Act::kDragToTabs:
        return pane + " dragged by its caption onto the tab target over " + TitleOf(a.target);
    case Act::kDragToNowhere:
        return pane + " dragged by its caption into the middle, onto no guide";
    case Act::kDoubleClickCaption:
        return "a double click on " + pane + "'s caption";
    case Act::kPin:
        return pane + "'s pin clicked" + ctrl;
    case Act::kUnpin:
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
    std::string text;
    for (size_t i = 0; i < actions.size(); ++i)
        text += (i == 0 ? "" : "; ") + std::to_string(i + 1) + ". " + Words(actions[i]);
    return text;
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
    case Act::kClose:
        return p != nullptr && p->where == Where::kDocked;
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

    Action Next(const std::vector<PaneState>& states, int nSplitters, const std::vector<Action>& done)
    {
        // The last action planned was left out when the user could not do it.
        if (m_planned.size() > done.size())
            m_planned.pop_back();
        std::vector<std::string> possible;
        std::map<std::string, std::vector<Action>> candidates;
        for (Act act : kAllActs)
            for (const Action& a : Shapes(act, states))
                if (CanDo(a, states, m_program.kind, nSplitters)) {
                    std::vector<Action>& list = candidates[VariantOf(a, states)];
                    if (list.empty())
                        possible.push_back(VariantOf(a, states));
                    list.push_back(a);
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
// The player: an action as the steps of the user's mouse (and Ctrl) in the
// program's loop.  Each step finds the windows again; an action the user
// cannot do when it comes (the pane is no longer where it was) is left out
// and said so.

template <class TFrame>
class CDockingPlayer {
public:
    CDockingPlayer(CScriptedApp& app, TFrame& frame, Kind kind) : m_app(app), m_frame(frame), m_kind(kind) {}

    // The steps of the action; `skipped` tells afterwards whether it could
    // not be done.
    std::vector<CScriptedApp::NamedStep> Steps(const Action& action)
    {
        m_action = action;
        m_bSkipped = false;
        std::vector<CScriptedApp::NamedStep> steps;
        steps.push_back({"the user can do it", [this] {
                             const std::vector<PaneState> states = Observe(m_frame);
                             m_bSkipped = !CanDo(m_action, states, m_kind, int(Splitters(m_frame).size())) ||
                                          !Reachable();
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
            add("the user moves to the caption", [this] { m_input.MoveTo(HandlePoint(), 0); });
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
                m_nLitMarker = pGuides != nullptr ? pGuides->m_nMarker : -2;
                m_input.Release(m_input.Cursor());
            });
            break;
        case Act::kDoubleClickCaption:
            // The mouse comes onto the caption in a step of its own (a tip
            // shown where it rested goes as it comes), then double-clicks it.
            add("the user moves to the caption", [this] { m_input.MoveTo(HandlePoint(), 0); });
            add("and double-clicks it", [this] { m_input.DoubleClick(HandlePoint()); });
            break;
        case Act::kPin:
            add("the user moves to the pin", [this] { m_input.MoveTo(PinPoint(), 0); });
            add("and clicks it", [this] { ClickWithCtrl(PinPoint()); });
            break;
        case Act::kUnpin:
            add("the user rests the mouse on the pane's button on its strip",
                [this] { m_input.MoveTo(StripButtonPoint(), 0); });
            add("the pane slides out", [this] {
                // (A tab slides out in its tabbed pane.)
                m_app.Check(trovtest::PumpUntil([this] { return !Unit()->IsSliding() && Unit()->IsWindowVisible(); }),
                            "resting on its button did not bring " + TitleOf(m_action.pane) + " out");
            });
            add("the user moves into the pane", [this] { m_input.MoveTo(trovtest::WindowRectOf(*Unit()).CenterPoint(), 0); });
            add("and to its pin", [this] { m_input.MoveTo(PinPoint(), 0); });
            add("and clicks it", [this] { ClickWithCtrl(PinPoint()); });
            break;
        case Act::kDragGroupSlider:
        case Act::kDragSplitter:
            // The mouse comes onto the slider in a step of its own (a tip
            // shown where it rested goes as it comes), then presses it.
            add("the user moves to the slider", [this] {
                CZUDPSlider* pSlider = Slider();
                if (pSlider != nullptr)
                    m_input.MoveTo(trovtest::WindowRectOf(*pSlider).CenterPoint(), 0);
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
                [this] { m_input.MoveTo(trovtest::CaptionButtonPoint(*Unit(), ZUDP_PANE_HIT_CLOSE), 0); });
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
                const trovtest::MouseOntoThenPressSteps rightClick = trovtest::MouseOntoThenPress(
                    [this](HWND& hWnd, POINT& client) {
                        CPoint screen;
                        hWnd = BarsMenuPoint(screen);
                        client = screen;
                        return hWnd != nullptr && ::ScreenToClient(hWnd, &client);
                    },
                    [](HWND hWnd, POINT client) { trovtest::RightClick(hWnd, client); });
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
                const trovtest::MouseOntoThenPressSteps click = trovtest::MouseOntoThenPress(
                    [this](HWND& hWnd, POINT& client) { return BarsMenuItem(hWnd, client); },
                    [](HWND hWnd, POINT client) { trovtest::PostPressAndRelease(hWnd, client); });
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
                        trovtest::PostKeyPress(pPopup->GetSafeHwnd(), VK_ESCAPE);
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
                const trovtest::MouseOntoThenPressSteps rightClick = trovtest::MouseOntoThenPress(
                    [this](HWND& hWnd, POINT& client) {
                        CZUDPDockingControlBar* pPane = Pane(m_action.pane);
                        CRect rect;
                        pPane->GetClientRect(&rect);
                        hWnd = pPane->GetSafeHwnd();
                        client = rect.CenterPoint();
                        return true;
                    },
                    [](HWND hWnd, POINT client) { trovtest::RightClick(hWnd, client); });
                add("the user moves into the pane", [rightClick] { rightClick.onto(); });
                add("and right-clicks it and chooses Tabbed Document", [this, rightClick] {
                    m_pChooser = std::make_unique<trovtest::CTrackedMenuChooser>(ZUDP_IDM_TABBED_DOCUMENT);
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
                const trovtest::MouseOntoThenPressSteps rightClick = trovtest::MouseOntoThenPress(
                    [this](HWND& hWnd, POINT& client) {
                        CPoint at;
                        hWnd = DocumentMenuPoint(at);
                        client = at;
                        return hWnd != nullptr && ::ScreenToClient(hWnd, &client);
                    },
                    [](HWND hWnd, POINT client) { trovtest::RightClick(hWnd, client); });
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
                    rightClick.press();
                    m_app.NextWhen("the menu closed", [] { return g_activePopupMenu == nullptr; });
                });
            }
            add("the menu is gone", [this] { m_pChooser.reset(); });
            break;
        case Act::kMoveToolbar:
            // The mouse comes onto the gripper in a step of its own (a tip
            // shown where it rested goes as it comes), then presses it.
            add("the user moves to the toolbar's gripper", [this] { m_input.MoveTo(ToolbarGrip(), 0); });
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
                    m_input.MoveTo(at, 0);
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
                             m_input.MoveTo(Away(), 0);
                             ParkSystemCursor(m_frame);
                             trovtest::PumpUntil([this] { return NothingSlidOut(); });
                         }});
        return steps;
    }

    bool Skipped() const { return m_bSkipped; }
    // The guides' marker lit as the drag let go (-1 none).
    int LitMarker() const { return m_nLitMarker; }

private:
    CZUDPDockingControlBar* Pane(UINT nID) { return m_frame.Pane(nID); }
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
        m_input.HitTest(at, &hUnder);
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
                        m_input.HitTest(at, &hUnder);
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
            m_input.HitTest(point, &hUnder);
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
    void ClickWithCtrl(CPoint at)
    {
        std::unique_ptr<trovtest::HeldKey> ctrl;
        if (m_action.bCtrl)
            ctrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
        m_input.Press(at);
        m_input.Release(at);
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
    UserInput m_input{UserInput::Delivery::Posted};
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
    bool m_bHorizontalSlider = false;
    int m_nLitMarker = -1;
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

struct Outcome {
    std::vector<Action> played;          // the actions done (those the user could not do left out)
    std::vector<std::string> variants;   // the variant of each, as it began
    std::string failure;                 // empty when it came back exactly
};

template <class TFrame>
class CRoundTrip {
public:
    // `next` gives the next action (from a planner, or a row of a table),
    // or nothing when the sequence is over.
    using NextAction = std::function<bool(const std::vector<PaneState>&, int, const std::vector<Action>&, Action&)>;

    CRoundTrip(const CString& company, const Program& program)
        : m_company(company), m_program(program), m_kind(program.kind)
    {
    }

    Outcome Play(const NextAction& next)
    {
        Outcome outcome;
        const CString keyRestarted = m_company + "\\restarted";
        const CString keySameRun = m_company + "\\same run";
        Record closed, again, third, comeback, comebackInTheRun, playedAgain;
        std::vector<PaneState> atClose;
        std::vector<trovtest::RegistryValue> savedSecond, savedThird;
        {
            trovtest::InitFrameworkForTests();
            AppOf<TFrame> app(keyRestarted);
            const bool bRan = Run(app, next, {}, &outcome.played, &closed, &atClose, outcome.failure);
            outcome.variants = m_playedVariants;
            if (!bRan)
                return outcome;
            if (!Run(app, nullptr, {}, nullptr, &again, nullptr, outcome.failure))
                return outcome;
            savedSecond = Saved(keyRestarted);
            if (!Run(app, nullptr, {}, nullptr, &third, nullptr, outcome.failure))
                return outcome;
            savedThird = Saved(keyRestarted);
            if (!ComebackActions(atClose).empty() &&
                !Run(app, nullptr, ComebackActions(atClose), nullptr, &comeback, nullptr, outcome.failure))
                return outcome;
        }
        const std::vector<Action> skippedAfterRestarts = m_skippedAfter;
        // With nothing pinned, closed or made a document at the close there
        // is nothing to bring back.
        if (!ComebackActions(atClose).empty()) {
            trovtest::InitFrameworkForTests();
            AppOf<TFrame> app(keySameRun);
            std::vector<Action> played = outcome.played;
            size_t i = 0;
            NextAction replay = [&played, &i](const std::vector<PaneState>&, int, const std::vector<Action>&,
                                               Action& a) {
                if (i >= played.size())
                    return false;
                a = played[i++];
                return true;
            };
            std::vector<Action> replayed;
            if (!Run(app, replay, ComebackActions(atClose), &replayed, &comebackInTheRun, nullptr, outcome.failure,
                     &playedAgain))
                return outcome;
        }
        // A comeback the user could not do in one of the two runs (what it
        // needs lay under a floating frame there: the frames' order is not
        // part of what comes back) leaves nothing to compare.
        const std::string skippedThen = Words(skippedAfterRestarts), skippedInTheRun = Words(m_skippedAfter);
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
        note("the next start shows, of what the close left", trovtest::RecordDifferences(closed, again, 2));
        note("the start after shows, of what the close left", trovtest::RecordDifferences(closed, third, 2));
        const std::string saves = trovtest::SavesDifference(savedSecond, savedThird);
        if (!saves.empty())
            failure += "\n  the second and the third close saved " + saves;
        if (!ComebackActions(atClose).empty()) {
            // The same sequence played again must leave what it left the
            // first time, or the comparison below compares other layouts.
            note("the sequence played again left another layout", trovtest::RecordDifferences(closed, playedAgain, 2));
            if (bSameComebacks)
                note("unpinned, shown or docked again after the restarts, not as in the same run",
                     trovtest::RecordDifferences(comebackInTheRun, comeback, 2));
        }
        outcome.failure += failure;
        return outcome;
    }

private:
    // One run of the program: made from its resources, the actions `next`
    // gives played (each one planned on what the user sees then), then
    // the `after` actions, then what shows recorded, and the user closes
    // it.  What failed is added to `failure`: an action's steps (the
    // actions after it are left out), the close; false when the program
    // could not be made or did not close, and there is nothing to compare.
    bool Run(AppOf<TFrame>& app, const NextAction& next, const std::vector<Action>& after, std::vector<Action>* pPlayed,
             Record* pRecord, std::vector<PaneState>* pStates, std::string& failure, Record* pBeforeAfter = nullptr)
    {
        // A start of the program is a new process: the commands' images
        // are only those this start gives them.
        GetCommandManager()->ResetAllImages();
        const Program program = m_program;
        auto* pFrame = new TFrame([program](TFrame& frame) { return RoundTripProgram(frame, program); });
        // (the frame deletes itself with its window)
        if (!pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN)) {
            failure += "\n  the program's main frame was not made";
            return false;
        }
        if constexpr (std::is_same_v<TFrame, CMDIFrame>)
            pFrame->LoadMDIState(nullptr);
        // Each start finds the system's cursor off the program, wherever
        // an earlier program of the process (or an earlier test) left it.
        ParkSystemCursor(*pFrame);
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        CDockingPlayer<TFrame> player(app, *pFrame, m_kind);
        std::vector<Action> done;
        auto play = [&](const Action& action, const std::string& which) {
            const DWORD dwStart = ::GetTickCount();
            const std::vector<std::string> failures = app.RunTable(pFrame, player.Steps(action));
            if (std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr)
                std::printf("  %lu ms, marker %d%s: %s\n", ::GetTickCount() - dwStart, player.LitMarker(),
                            player.Skipped() ? ", skipped" : "", Words(action).c_str());
            if (!failures.empty()) {
                std::string joined = CScriptedApp::Joined(failures);
                while (!joined.empty() && joined.back() == '\n')
                    joined.pop_back();
                failure += "\n  " + which + " (" + Words(action) + "): " + joined;
                return false;
            }
            return true;
        };
        bool bPlayed = true;
        if (next) {
            Action action{Act::kMoveToolbar};
            std::vector<PaneState> states = Observe(*pFrame);
            m_playedVariants.clear();
            while (bPlayed && next(states, int(Splitters(*pFrame).size()), done, action)) {
                const std::string variant = VariantOf(action, states);
                bPlayed = play(action, "step " + std::to_string(done.size() + 1));
                if (!player.Skipped()) {
                    done.push_back(action);
                    m_playedVariants.push_back(variant);
                }
                states = Observe(*pFrame);
            }
        }
        if (pBeforeAfter != nullptr)
            *pBeforeAfter = RecordOf(*pFrame);
        const std::string afterWhat = next ? "after the sequence" : "after the restarts";
        // Each of them, whatever became of the one before.
        m_skippedAfter.clear();
        for (const Action& action : after) {
            play(action, afterWhat);
            if (player.Skipped())
                m_skippedAfter.push_back(action);
        }
        if (pPlayed != nullptr)
            *pPlayed = done;
        std::vector<CScriptedApp::NamedStep> close;
        close.push_back({"what the user sees", [&] {
                             if (pRecord != nullptr)
                                 *pRecord = RecordOf(*pFrame);
                             if (pStates != nullptr)
                                 *pStates = Observe(*pFrame);
                         }});
        close.push_back({"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); }});
        const std::vector<std::string> failures = app.RunTable(pFrame, close);
        if (!failures.empty())
            failure += "\n  the close: " + CScriptedApp::Joined(failures);
        const bool bClosed = !::IsWindow(hFrame);
        if (!bClosed) {
            failure += "\n  the program's frame did not close";
            ::DestroyWindow(hFrame);
        }
        trovtest::PumpPending();
        return bClosed;
    }

    static std::vector<trovtest::RegistryValue> Saved(const CString& company)
    {
        std::vector<trovtest::RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string("Software\\") + (LPCTSTR)company, values);
        return values;
    }
    static void Erase(const CString& company) { ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company); }

    CString m_company;
    Program m_program;
    Kind m_kind;
    std::vector<std::string> m_playedVariants;  // of the last run that played a sequence
    std::vector<Action> m_skippedAfter;         // the `after` actions of the last run the user could not do
};

// A sequence played and brought round.
Outcome RoundTripOf(const CString& company, const Program& program,
                    const typename CRoundTrip<CSingleFrame>::NextAction& next)
{
    if (program.kind == Kind::kMDI)
        return CRoundTrip<CMDIFrame>(company, program).Play(next);
    return CRoundTrip<CSingleFrame>(company, program).Play(next);
}

// The actions of a list, each when the user can do it.
Outcome RoundTripOfActions(const CString& company, const Program& program, const std::vector<Action>& actions)
{
    size_t i = 0;
    return RoundTripOf(company, program,
                       [&actions, &i](const std::vector<PaneState>&, int, const std::vector<Action>&, Action& a) {
                           if (i >= actions.size())
                               return false;
                           a = actions[i++];
                           return true;
                       });
}

// The seed's sequence, planned as it is played.
Outcome RoundTripOfSeed(const CString& company, std::uint64_t seed)
{
    auto planner = std::make_shared<CDockingPlanner>(seed);
    return RoundTripOf(company, planner->ProgramOf(),
                       [planner](const std::vector<PaneState>& states, int nSplitters,
                                       const std::vector<Action>& done, Action& a) {
                           if (int(done.size()) >= planner->Length())
                               return false;
                           a = planner->Next(states, nSplitters, done);
                           return true;
                       });
}

Program ProgramOfSeed(std::uint64_t seed) { return CDockingPlanner(seed).ProgramOf(); }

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
    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        CZUDPDockManager::SetGlobalDockMode(128);
    }
    void TearDown() override
    {
        CZUDPDockManager::SetGlobalDockMode(m_dwDockMode);
        trovtest::RegistryTestKey::TearDown();
    }
    CString CaseKey() { return CompanyKey() + "\\" + std::to_string(++m_nCase).c_str(); }
    // Plays the named rows of one kind of program (below).
    void PlayNamedRows(docking_round_trip::Kind kind);

    // The shortest sequence that still fails with the first finding of a
    // failing one (TROV_ROUND_TRIP_SHRINK set), printed with its row.
    void ShrinkAndShow(const std::string& what, const docking_round_trip::Program& program,
                       const docking_round_trip::Outcome& outcome)
    {
        using namespace docking_round_trip;
        const std::string finding = trovtest::FirstFinding(outcome.failure);
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            outcome.played, [this, &program, &finding](const std::vector<Action>& actions) {
                return trovtest::HasFinding(RoundTripOfActions(CaseKey(), program, actions).failure, finding);
            });
        const Outcome shrunk = RoundTripOfActions(CaseKey(), program, shortest);
        std::printf("round-trip shrunk %s: %s: %s\n  row: %s, %s%s\n", what.c_str(), ProgramWords(program).c_str(),
                    Words(shortest).c_str(), ProgramCode(program).c_str(), Code(shortest).c_str(),
                    shrunk.failure.c_str());
        std::fflush(stdout);
    }

    const DWORD m_dwDockMode = CZUDPDockManager::GetGlobalDockMode();
    int m_nCase = 0;
    CZUDPContextMenuManager m_menus;
    ScopedSeam<BOOL(HWND)> m_lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> m_dragSeam{g_dockingSeams.drawDragRect,
                                                                      [](const RECT*, SIZE, const RECT*, SIZE) {}};
};

// The seeds .ci/run plays: as many as take two to three minutes on a busy
// two-core machine, of those that come back since the programs have their
// own tabbed pane (seeds 1 to 220 were played).  Between them these
// variants are done twice in one run: 1: a group's slider, a splitter, the
// toolbar docked; 12: a side guide, no guide, documents made; 18: no
// guide, a caption's double click, the toolbar floated; 20: the program's
// tabbed pane onto a side guide, the tab target, pins with Ctrl and
// without; 43: the program's tabbed pane's caption double-clicked, a
// group's slider, a docked tab clicked; 114: a side guide, no guide, the
// toolbar docked, a docked tab of the program's tabbed pane clicked; 126:
// an arrow, the tab target, a caption's double click, a close, a pane
// shown again from the bars menu; 201: the program's tabbed pane closed;
// 213: the program's tabbed pane onto a side guide.  The program's tabbed
// pane is pinned (once: the pin ends it) by 1, 12 and 20.  The unpins, a
// document docked again and the tabs clicked in a floating tabbed pane are
// done twice by named rows (kRowsDoingTwice).
const std::vector<std::uint64_t> kFixedSeeds = {1, 12, 18, 20, 43, 114, 126, 201, 213};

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
};

} // namespace docking_round_trip

using docking_round_trip::Act;
using docking_round_trip::Action;
using docking_round_trip::DockingRoundTripTest;
using docking_round_trip::Kind;

// Every seed of the list plays its sequence, closes the program, starts
// it twice and compares; a failing seed is named with its sequence (and,
// with TROV_ROUND_TRIP_SHRINK set, shrunk to the row to keep).  Over the
// fixed list, every variant of every kind of action is done twice in one
// run by some seed.
TEST_F(DockingRoundTripTest, SeedsComeBackExactly)
{
    using namespace docking_round_trip;
    const std::vector<std::uint64_t> seeds = trovtest::RoundTripSeeds(kFixedSeeds);
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    std::vector<std::vector<std::string>> sequences;
    for (std::uint64_t seed : seeds) {
        const Outcome outcome = RoundTripOfSeed(CaseKey(), seed);
        sequences.push_back(outcome.variants);
        const Program program = ProgramOfSeed(seed);
        // A longer run names every seed it plays, and the variants it does
        // twice, for choosing the fixed list.
        if (seeds != kFixedSeeds) {
            std::string twice;
            for (const std::string& variant : AllVariants())
                if (std::count(outcome.variants.begin(), outcome.variants.end(), variant) >= TimesInOneRun(variant))
                    twice += (twice.empty() ? "" : "; ") + variant;
            std::printf("round-trip seed %llu (%s): %s: %s\n  twice: %s\n", static_cast<unsigned long long>(seed),
                        outcome.failure.empty() ? "came back" : "failed", ProgramWords(program).c_str(),
                        Words(outcome.played).c_str(), twice.c_str());
            std::fflush(stdout);
        }
        if (outcome.failure.empty())
            continue;
        trovtest::ReportFailingSeed("DockingRoundTripTest", seed, ProgramWords(program) + ": " + Words(outcome.played));
        ADD_FAILURE() << "seed " << seed << ", " << ProgramWords(program) << ": " << Words(outcome.played)
                      << outcome.failure;
        if (bShrink)
            ShrinkAndShow("seed " + std::to_string(seed), program, outcome);
    }
    if (seeds == kFixedSeeds) {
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

namespace docking_round_trip {

// A sequence a seed found failing, shrunk to the actions it cannot do
// without; the row's name says what the user did.
struct NamedSequence {
    const char* what;
    Program program;
    std::vector<Action> actions;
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
        {"the program's tabbed pane, which has no id, and the library's tabbed pane floated by double clicks on "
         "their captions",
         single,
         {{Act::kDoubleClickCaption, kTabEId, 0, 0, false}, {Act::kDoubleClickCaption, kTabBId, 0, 0, false}}},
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
        // group).
        {"Tab B closed by its caption's close button, then Tab B's pin clicked", mdi,
         {{Act::kClose, kTabBId, 0, 0, false}, {Act::kPin, kTabBId, 0, 0, false}}},
        // Seed 38: the library's tabbed pane dropped onto the tabs of the
        // program's tabbed pane (with an id of its own) at the right: at the
        // next start its tabs are still there (they came back in a tabbed
        // pane of their own at the left).
        {"Tab B's tabbed pane dragged onto the tab target over Tab D", Program{Kind::kMDI, false, true},
         {{Act::kDragToTabs, kTabBId, kTabDId, 0, false}}},
        // Seed 151: the program's tabbed pane (with an id of its own) with a
        // closed tab, floated: the bars menu lists its tabs, in the run and
        // after the restarts (it listed neither).
        {"Float dragged onto the tab target over Tab B, Tab E closed by its caption's close button, then a double "
         "click on Tab E's caption",
         Program{Kind::kSingle, false, true},
         {{Act::kDragToTabs, kFloatId, kTabBId, 0, false},
          {Act::kClose, kTabEId, 0, 0, false},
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
        {"Tab C dragged onto the tab target over Right, Tab E closed, then Tab E's pin clicked", mdi,
         {{Act::kDragToTabs, kTabCId, kRightId, 2, false},
          {Act::kClose, kTabEId, 0, 0, false},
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
    for (const NamedSequence& row : rows) {
        if (row.program.kind != kind || !PlaysRow(row.what))
            continue;
        const Outcome outcome = RoundTripOfActions(CaseKey(), row.program, row.actions);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << " (" << ProgramWords(row.program)
                                             << "): " << Words(outcome.played) << outcome.failure;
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
            ShrinkAndShow(std::string("row \"") + row.what + "\"", row.program, outcome);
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

// Sequences whose fault is found but not yet mended, each played as a
// named row is; enable when it is mended and move its row to the table
// above (and its seed back to the fixed list).
TEST_F(DockingRoundTripTest, DISABLED_KnownOpenFaults)
{
    using namespace docking_round_trip;
    [[maybe_unused]] const Program single{Kind::kSingle};
    [[maybe_unused]] const Program mdi{Kind::kMDI};
    // None is open now: the test plays nothing and passes.
    const std::vector<NamedSequence> rows = {};
    for (const NamedSequence& row : rows) {
        if (!PlaysRow(row.what))
            continue;
        const Outcome outcome = RoundTripOfActions(CaseKey(), row.program, row.actions);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << " (" << ProgramWords(row.program)
                                             << "): " << Words(outcome.played) << outcome.failure;
    }
}
