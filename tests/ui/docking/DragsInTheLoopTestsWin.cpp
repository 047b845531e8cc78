// Escape typed during the drags of an application's main window, in the
// program's own loop (CWinApp::Run, with its idle passes and the frame's
// pre-translation): a toolbar dragged along its row or out of it; a pane
// dragged by its caption, with the docking guides or an outline; a tab
// moved along its tabbed pane or torn out of it; an MDI tab dragged
// towards a new tab group; the slider beside a pane; a toolbar combo box
// resized in customization mode.  The key goes where a keyboard sends it,
// to the window with the focus (where the user left it, or where the press
// put it: the frame, a document, an edit box on a toolbar, the pane
// dragged, an appointment's editor in a planner), which is seldom the
// window holding the mouse; the mouse comes as the system delivers it (the
// hit code asked, the capture holder getting every move, the button down
// in the thread's key state).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/CommandIds.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RectText.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/planner/ZUDPAppointment.h"
#include "ui/planner/ZUDPAppointmentEdit.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPCalendarBar.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"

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

// The rows of a dock bar in their order, hidden ones too, each with its
// bars' window texts.
std::string RowOrder(const CZUDPDockBar* pDockBar)
{
    if (pDockBar == nullptr)
        return "no dock bar";
    std::string rows;
    for (POSITION posRow = pDockBar->GetRows().GetHeadPosition(); posRow != nullptr;) {
        const auto* pRow = static_cast<const CZUDPDockBarRow*>(pDockBar->GetRows().GetNext(posRow));
        std::string bars;
        for (POSITION pos = pRow->GetBars().GetHeadPosition(); pos != nullptr;) {
            CString text;
            static_cast<CWnd*>(pRow->GetBars().GetNext(pos))->GetWindowText(text);
            bars += std::string(bars.empty() ? "" : " ") + (text.IsEmpty() ? "(untitled)" : (LPCTSTR)text);
        }
        rows += (rows.empty() ? "[" : " [") + bars + (pRow->IsVisible() ? "]" : ", hidden]");
    }
    return rows;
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

std::string StandardAndEdit(ApplicationFrame& a) { return BarPlace(a.Standard()) + "; " + BarPlace(a.Edit()); }

std::string AllBars(ApplicationFrame& a)
{
    return BarPlace(a.MenuBar()) + "; " + StandardAndEdit(a) + "; " + BarPlace(a.View());
}

// The slider beside the Machines pane, on the screen.
CRect SliderRect(ApplicationFrame& a)
{
    CZUDPSlider* pSlider = a.Machines().GetDefaultSlider();
    return pSlider != nullptr ? ScreenRect(*pSlider) : CRect();
}

CZUDPToolbarComboBoxButton* ComboOf(CZUDPToolBar& bar)
{
    for (int i = 0; i < bar.GetCount(); ++i)
        if (auto* pCombo = DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, bar.GetButtonAt(i)))
            return pCombo;
    return nullptr;
}

// The View bar's edit box and combo box with an edit of its own, where the
// user may have typed last.  Their commands are ones the frame takes (no
// key that would run them is typed), so they stay enabled, as a program's
// boxes do, and take the focus.
const UINT kViewEditBoxId = ID_WINDOW_CASCADE;
const UINT kViewComboId = ID_WINDOW_TILE_HORZ;

bool AddEditsToView(ApplicationFrame& a)
{
    CZUDPToolBar& view = a.View();
    if (view.InsertButton(new CZUDPToolbarEditBoxButton(kViewEditBoxId, -1, ES_AUTOHSCROLL | WS_TABSTOP, 80)) < 0 ||
        view.InsertButton(new CZUDPToolbarComboBoxButton(kViewComboId, -1, CBS_DROPDOWN, 90)) < 0)
        return false;
    view.RecalcLayoutNow();
    return true;
}

CWnd* ViewEditBox(ApplicationFrame& a)
{
    const int i = a.View().FindCommandIndex(kViewEditBoxId);
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, a.View().GetButtonAt(i));
    return pButton != nullptr ? pButton->GetEditBox() : nullptr;
}

CWnd* ViewComboEdit(ApplicationFrame& a)
{
    const int i = a.View().FindCommandIndex(kViewComboId);
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, a.View().GetButtonAt(i));
    return pButton != nullptr ? pButton->GetEditCtrl() : nullptr;
}

// What the user types over an appointment's description "Review".
const char kTypedDescription[] = "Moved to Friday";

// The planner's document made the active one, showing the week of an
// appointment, which is selected and has its description edited in place:
// the editor has the focus and holds what the user typed.
void TypeIntoAnAppointmentsEditor(ApplicationFrame& a)
{
    CZUDPPlannerManagerCtrl& planner = a.Planner();
    a.Frame().MDIActivate(planner.GetParent());
    planner.SetType(ZUDP_PLANNER_TYPE_WEEK, FALSE);
    planner.SetDate(COleDateTime(2024, 5, 15, 0, 0, 0), FALSE);
    auto* pApp = new CZUDPAppointment;
    pApp->SetInterval(COleDateTime(2024, 5, 15, 10, 0, 0), COleDateTime(2024, 5, 15, 11, 0, 0));
    pApp->SetDescription("Review");
    ASSERT_TRUE(planner.AddAppointment(pApp, TRUE, TRUE));
    planner.UpdateWindow();
    planner.SelectAppointment(pApp, TRUE, TRUE);
    planner.UpdateWindow();
    planner.GetCurrentView()->EditAppointment(pApp);
    CZUDPAppointmentEdit* pEdit = pApp->GetEditControl();
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetSel(0, -1);
    trovtest::PostTyping(pEdit->m_hWnd, kTypedDescription);
    trovtest::PumpPending();
}

// The planner's one appointment, found again in its storage each time.
CZUDPAppointment* PlannersAppointment(ApplicationFrame& a)
{
    CZUDPAppointmentArray all;
    a.Planner().GetStorage()->QueryAll(all);
    return all.GetSize() == 1 ? all[0] : nullptr;
}

// What the appointment is described as, and what its editor holds while
// one is open.
std::string AppointmentText(ApplicationFrame& a)
{
    CZUDPAppointment* pApp = PlannersAppointment(a);
    if (pApp == nullptr)
        return "not one appointment";
    const std::string described = std::string("described \"") + (LPCTSTR)pApp->GetDescription() + "\"";
    CZUDPAppointmentEdit* pEdit = pApp->GetEditControl();
    if (pEdit == nullptr)
        return described + ", no editor";
    CString typed;
    pEdit->GetWindowText(typed);
    return described + ", the editor holding \"" + (LPCTSTR)typed + "\"";
}

CWnd* AppointmentEditor(ApplicationFrame& a)
{
    CZUDPAppointment* pApp = PlannersAppointment(a);
    return pApp != nullptr ? pApp->GetEditControl() : nullptr;
}

class EscapeDuringADragTest : public trovtest::RegistryTestKey {
public:
    // What Escape does to the drag: it takes the thing back to where the
    // press found it, or the thing stays where the drag had brought it.
    enum class Outcome { kBackWhereItBegan, kStaysWhereItIs };
    // Where the focus is when the press comes: the frame, the active
    // document, the edit box or the combo box's edit on the View bar
    // (where the user typed last), the calendar bar's calendar, a pane
    // (the one dragged, or a tab of the tabbed pane dragged), or the
    // editor of an appointment's description in the planner's document.
    enum class Focus {
        kFrame,
        kDocument,
        kViewEditBox,
        kViewComboEdit,
        kCalendar,
        kMachines,
        kProperties,
        kAppointmentEdit
    };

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

    // A window holding the mouse with the button down for something that
    // is no drag the frame's Escape ends (a combo box's own list, a
    // toolbar button held down), the focus in a control with an Escape of
    // its own: the key is that control's.
    struct Hold {
        const char* what;
        Focus focus;
        std::function<void(ApplicationFrame&)> prepare;  // may be empty
        // After the focus is where the user left it, before the press (may
        // be empty).
        std::function<void(ApplicationFrame&)> beforePress;
        std::function<CPoint(ApplicationFrame&)> press;  // screen point
        CSize step;
        int nMoves;
        // What the control's own Escape changes, and what it leaves.
        std::function<std::string(ApplicationFrame&)> state;
        const char* ownEscape;
    };

    // Nothing dragged, the focus in an appointment's editor (the row's
    // preparation opens it with the user's typing): whether a right click
    // opens the editor's own menu first, the key the user presses then, or
    // 0 for a press of the mouse on another day of the planner, and what
    // the appointment is then; a key typed in the menu before, when given,
    // moves to one of its items.
    struct TypingEnd {
        const char* what;
        Focus focus;
        std::function<void(ApplicationFrame&)> prepare;
        bool bEditorsMenu;
        UINT key;
        const char* outcome;
        UINT menuKey = 0;
        int nMoves = 0;  // no drag, no moves
    };

    // The loop's steps of one row, over the rows of a table of them.
    template <class Row>
    struct StepOf {
        const char* what;
        std::function<void(EscapeDuringADragTest&, const Row&)> run;
        bool bOncePerMove = false;
    };
    using Step = StepOf<Drag>;

    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }
    void TearDown() override
    {
        StopWatching();
        trovtest::RegistryTestKey::TearDown();
    }

    // The frame made afresh for one row, the row's steps run in the
    // program's loop.
    template <class Row, size_t nSteps>
    void RunRow(const Row& row, const StepOf<Row> (&steps)[nSteps]);
    CWnd* FocusWindow(Focus focus);

    // What reaches the windows from Escape on: the cancels the window that
    // held the mouse is sent or posted, and the characters the keys typed
    // (a key the loop translates).
    void WatchFrom(HWND hWndHolder)
    {
        StopWatching();
        m_hWndHolder = hWndHolder;
        m_nCancels = 0;
        m_nEscapesTyped = 0;
        s_pWatching = this;
        m_hSentHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &OnSent, nullptr, ::GetCurrentThreadId());
        m_hQueueHook = ::SetWindowsHookExA(WH_GETMESSAGE, &OnQueued, nullptr, ::GetCurrentThreadId());
    }
    void StopWatching()
    {
        if (m_hSentHook != nullptr)
            ::UnhookWindowsHookEx(m_hSentHook);
        if (m_hQueueHook != nullptr)
            ::UnhookWindowsHookEx(m_hQueueHook);
        m_hSentHook = m_hQueueHook = nullptr;
        s_pWatching = nullptr;
    }
    static LRESULT CALLBACK OnSent(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && s_pWatching != nullptr && pMsg->message == WM_CANCELMODE &&
            pMsg->hwnd == s_pWatching->m_hWndHolder)
            ++s_pWatching->m_nCancels;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static LRESULT CALLBACK OnQueued(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pWatching != nullptr) {
            if (pMsg->message == WM_CANCELMODE && pMsg->hwnd == s_pWatching->m_hWndHolder)
                ++s_pWatching->m_nCancels;
            if (pMsg->message == WM_CHAR && pMsg->wParam == VK_ESCAPE)
                ++s_pWatching->m_nEscapesTyped;
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    template <class Row>
    std::string State(const Row& row)
    {
        return row.state(*m_pApp);
    }
    std::string AppointmentState() { return AppointmentText(*m_pApp); }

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
    HWND m_hWndUsersFocus = nullptr;  // where the user left the focus
    HWND m_hWndFocus = nullptr;       // where it was when Escape came
    static EscapeDuringADragTest* s_pWatching;
    HWND m_hWndHolder = nullptr;
    int m_nCancels = 0;
    int m_nEscapesTyped = 0;
    HHOOK m_hSentHook = nullptr;
    HHOOK m_hQueueHook = nullptr;
    // The button is down in the thread's key state from the press to the
    // release, as the system keeps it for a user's mouse.
    bool m_bButtonDown = false;
    ScopedSeam<SHORT(int)> m_keyStateSeam{g_frameworkSeams.keyState, [this](int nKey) {
        if (nKey == VK_LBUTTON)
            return SHORT(m_bButtonDown ? 0x8000 : 0);
        return g_frameworkSeams.keyState.Real(nKey);
    }};
    // The outlines drawn (empty: one taken away); the last one shows.
    std::vector<CRect> m_outlines;
    void NoteOutline(const RECT* pNew) { m_outlines.push_back(pNew != nullptr ? CRect(pNew) : CRect()); }
    ScopedSeam<BOOL(HWND)> m_lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> m_dragRectSeam{
        g_dockingSeams.drawDragRect, [this](const RECT* pNew, SIZE, const RECT*, SIZE) { NoteOutline(pNew); }};
    ScopedSeam<void(const RECT*, int, const RECT*, int)> m_outlineSeam{
        g_commandBarsSeams.drawDragOutline, [this](const RECT* pNew, int, const RECT*, int) { NoteOutline(pNew); }};
};

EscapeDuringADragTest* EscapeDuringADragTest::s_pWatching = nullptr;

CWnd* EscapeDuringADragTest::FocusWindow(Focus focus)
{
    switch (focus) {
    case Focus::kFrame:
        return &m_pApp->Frame();
    case Focus::kDocument:
        return m_pApp->Frame().MDIGetActive();
    case Focus::kViewEditBox:
        return ViewEditBox(*m_pApp);
    case Focus::kViewComboEdit:
        return ViewComboEdit(*m_pApp);
    case Focus::kCalendar:
        return &m_pApp->Calendar().GetCalendar();
    case Focus::kMachines:
        return &m_pApp->Machines();
    case Focus::kProperties:
        return &m_pApp->Properties();
    case Focus::kAppointmentEdit:
        return AppointmentEditor(*m_pApp);
    }
    return nullptr;
}

// An outline the drag shows is gone once it ends.
std::string OutlineText(const std::vector<CRect>& outlines)
{
    return outlines.empty() || outlines.back().IsRectEmpty() ? "no outline" : "outline " + RectText(outlines.back());
}

const EscapeDuringADragTest::Step kSteps[] = {
    {"press where the drag begins, the focus where the user left it",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         CWnd* pFocus = t.FocusWindow(drag.focus);
         if (pFocus != nullptr)
             pFocus->SetFocus();
         t.m_hWndUsersFocus = ::GetFocus();
         // (The frame hands it on to its active document.)
         if (drag.focus != EscapeDuringADragTest::Focus::kFrame)
             t.m_script.Check(pFocus != nullptr && t.m_hWndUsersFocus == pFocus->m_hWnd,
                              "the focus is not in its window");
         t.m_before = t.State(drag);
         t.m_ptCursor = drag.press(*t.m_pApp);
         t.m_step = drag.step;
         if (drag.towards) {
             const CSize distance = drag.towards(*t.m_pApp) - t.m_ptCursor;
             t.m_step = CSize(distance.cx / drag.nMoves, distance.cy / drag.nMoves);
         }
         t.m_bButtonDown = true;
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
         t.m_hWndFocus = ::GetFocus();
         t.WatchFrom(::GetCapture());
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
         // The key ended the drag and did nothing else: the focus stays
         // where the user left it, or where the drag put it (a floating
         // frame, the pane it docked back), and no Escape went on to be
         // typed there.
         const HWND hFocus = ::GetFocus();
         t.m_script.Check(hFocus == t.m_hWndUsersFocus || hFocus == t.m_hWndFocus, "the focus moved");
         t.m_script.Check(t.m_nEscapesTyped == 0, "Escape went on to the window with the focus");
         t.m_script.Check(t.m_nCancels <= 1, "the drag was cancelled " + std::to_string(t.m_nCancels) + " times");
         t.StopWatching();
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
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag&) {
         t.m_bButtonDown = false;
         t.m_pInput->Release(t.m_ptCursor);
     }},
    {"nor did the release",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Drag& drag) {
         const std::string now = t.State(drag);
         t.m_script.Check(now == t.m_afterEscape, "released: " + now + ", not " + t.m_afterEscape);
         t.m_script.Check(::GetCapture() == nullptr, "nothing holds the mouse after the release");
     }},
};

// The holds that are no drag: the window holding the mouse is watched from
// the press on, and nothing may cancel it.
const EscapeDuringADragTest::StepOf<EscapeDuringADragTest::Hold> kHoldSteps[] = {
    {"the focus where the user left it, a press on the window that will hold the mouse",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold& hold) {
         CWnd* pFocus = t.FocusWindow(hold.focus);
         if (pFocus != nullptr)
             pFocus->SetFocus();
         t.m_hWndUsersFocus = ::GetFocus();
         t.m_script.Check(pFocus != nullptr && t.m_hWndUsersFocus == pFocus->m_hWnd, "the focus is not in its window");
         if (hold.beforePress)
             hold.beforePress(*t.m_pApp);
         t.m_before = t.State(hold);
         t.m_ptCursor = hold.press(*t.m_pApp);
         t.m_step = hold.step;
         t.m_bButtonDown = true;
         t.m_pInput->Press(t.m_ptCursor);
     }},
    {"a move, the button held",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold&) {
         t.m_ptCursor += t.m_step;
         t.m_pInput->MoveTo(t.m_ptCursor);
     },
     true},
    {"the window holds the mouse, the focus where the user left it",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold& hold) {
         t.m_beforeEscape = t.State(hold);
         t.m_script.Check(::GetCapture() != nullptr, "nothing holds the mouse");
         t.m_script.Check(::GetFocus() == t.m_hWndUsersFocus, "the press took the focus");
         t.m_script.Check(t.m_beforeEscape == t.m_before, "the press changed " + t.m_before + " to " + t.m_beforeEscape);
         t.WatchFrom(::GetCapture());
     }},
    {"Escape goes down, to the window with the focus",
     [](EscapeDuringADragTest&, const EscapeDuringADragTest::Hold&) {
         trovtest::PostKeyDown(::GetFocus(), VK_ESCAPE);
     }},
    {"and up",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold&) {
         const HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : t.m_pApp->Frame().m_hWnd;
         trovtest::PostKeyUp(hFocus, VK_ESCAPE);
     }},
    {"the control did its own Escape, and the frame ended nothing",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold& hold) {
         t.m_afterEscape = t.State(hold);
         t.m_script.Check(t.m_afterEscape == hold.ownEscape,
                          "after Escape: " + t.m_afterEscape + ", not " + hold.ownEscape);
         t.m_script.Check(t.m_nEscapesTyped == 0, "Escape was typed too");
         t.m_script.Check(t.m_nCancels == 0, "the window holding the mouse was cancelled");
         t.StopWatching();
     }},
    {"the button goes up",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold&) {
         t.m_bButtonDown = false;
         t.m_pInput->Release(t.m_ptCursor);
     }},
    {"the release changed nothing more",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::Hold& hold) {
         const std::string now = t.State(hold);
         t.m_script.Check(now == t.m_afterEscape, "released: " + now + ", not " + t.m_afterEscape);
         t.m_script.Check(::GetCapture() == nullptr, "something holds the mouse after the release");
     }},
};

// Where the mouse presses to take the focus from an appointment's editor:
// near the bottom right corner of the planner, a day other than the
// appointment's.
CPoint AnotherDay(ApplicationFrame& a)
{
    CRect rect;
    a.Planner().GetWindowRect(&rect);
    return CPoint(rect.right - 30, rect.bottom - 20);
}

// The menu the system shows for an edit control, while it shows.
HWND ShownSystemMenu()
{
    const HWND hMenu = ::FindWindowA("#32768", nullptr);
    return hMenu != nullptr && ::IsWindowVisible(hMenu) ? hMenu : nullptr;
}

const EscapeDuringADragTest::StepOf<EscapeDuringADragTest::TypingEnd> kTypingEndSteps[] = {
    {"a right click on the editor opens its menu, when the row says so",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::TypingEnd& end) {
         CWnd* pEditor = AppointmentEditor(*t.m_pApp);
         t.m_script.Check(pEditor != nullptr && ::GetFocus() == pEditor->m_hWnd,
                          "the focus is not in the editor: " + t.AppointmentState());
         if (!end.bEditorsMenu || pEditor == nullptr)
             return;
         POINT cursor;
         trovtest::PostRightClickWithCursorAt(pEditor->m_hWnd, POINT{5, 5}, cursor);
         // The system's menu loop runs the script's ticks, with no idle
         // pass.
         t.m_script.NextWhen("the editor's menu", [] { return ShownSystemMenu() != nullptr; });
     }},
    {"a key moves to an item of the menu, when the row says so",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::TypingEnd& end) {
         if (!end.bEditorsMenu)
             return;
         if (end.menuKey != 0) {
             trovtest::PostKeyDown(::GetFocus(), end.menuKey);
             trovtest::PostKeyUp(::GetFocus(), end.menuKey);
         }
         t.m_script.NextWhen("the editor's menu, still up", [] { return ShownSystemMenu() != nullptr; });
     }},
    {"the key goes down where the focus is, or the mouse presses on another day of the planner",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::TypingEnd& end) {
         if (end.key != 0) {
             trovtest::PostKeyDown(::GetFocus(), end.key);
             return;
         }
         t.m_ptCursor = AnotherDay(*t.m_pApp);
         t.m_bButtonDown = true;
         t.m_pInput->Press(t.m_ptCursor);
     }},
    {"and comes up, where the focus is now",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::TypingEnd& end) {
         if (end.key != 0) {
             const HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : t.m_pApp->Frame().m_hWnd;
             trovtest::PostKeyUp(hFocus, end.key);
             return;
         }
         t.m_bButtonDown = false;
         t.m_pInput->Release(t.m_ptCursor);
     }},
    {"the typing ended as the user asked",
     [](EscapeDuringADragTest& t, const EscapeDuringADragTest::TypingEnd& end) {
         const std::string now = t.AppointmentState();
         t.m_script.Check(now == end.outcome, now + ", not " + end.outcome);
         t.m_script.Check(::GetCapture() == nullptr, "something holds the mouse");
         t.m_script.Check(ShownSystemMenu() == nullptr, "the editor's menu is still up");
     }},
};

template <class Row, size_t nSteps>
void EscapeDuringADragTest::RunRow(const Row& drag, const StepOf<Row> (&steps)[nSteps])
{
    ScopedValue<BOOL> customizing(g_customizeMode);
    m_pInput.reset();
    m_pApp.reset(new ApplicationFrame(CompanyKey()));
    ASSERT_TRUE(m_pApp->Make(CRect(0, 0, 800, 600)));
    ::SetForegroundWindow(m_pApp->Frame().m_hWnd);
    trovtest::PumpPending();
    if (drag.focus == Focus::kViewEditBox || drag.focus == Focus::kViewComboEdit) {
        ASSERT_TRUE(AddEditsToView(*m_pApp));
    }
    if (drag.prepare)
        drag.prepare(*m_pApp);
    trovtest::PumpPending();
    m_outlines.clear();
    m_bButtonDown = false;
    m_pInput.reset(new UserInput(UserInput::Delivery::Queued));

    // The table's rows, a step that comes once per move named with its
    // move.
    std::vector<std::string> names;
    std::vector<std::function<void()>> runs;
    for (const StepOf<Row>& step : steps) {
        const int nTimes = step.bOncePerMove ? drag.nMoves : 1;
        for (int i = 0; i < nTimes; ++i) {
            names.push_back(nTimes == 1 ? std::string(step.what)
                                        : std::string(step.what) + " (" + std::to_string(i + 1) + " of " +
                                              std::to_string(nTimes) + ")");
            runs.push_back([this, &step, &drag] { step.run(*this, drag); });
        }
    }
    std::vector<CScriptedApp::NamedStep> table;
    for (size_t i = 0; i < names.size(); ++i)
        table.push_back({names[i].c_str(), runs[i]});
    const std::vector<std::string> failures = m_script.RunTable(&m_pApp->Frame(), table);
    EXPECT_TRUE(failures.empty()) << drag.what << ":\n" << CScriptedApp::Joined(failures);
    StopWatching();
    m_bButtonDown = false;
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
    auto standardAndEdit = StandardAndEdit;
    auto allBars = AllBars;
    auto machines = [this](ApplicationFrame& a) { return BarPlace(a.Machines()) + "; " + OutlineText(m_outlines); };
    auto tabbedPaneBar = [](ApplicationFrame& a) -> CZUDPDockingControlBar& {
        CZUDPBaseTabbedBar* pTabbed = a.Properties().GetParentTabbedBar();
        return pTabbed != nullptr ? static_cast<CZUDPDockingControlBar&>(*pTabbed) : a.Properties();
    };
    auto propertiesAndEvents = [](ApplicationFrame& a) {
        return BarPlace(a.Properties()) + "; " + BarPlace(a.Events());
    };
    auto immediate = [](CZUDPDockingControlBar& pane) { pane.SetDockingMode(ZUDP_DOCK_IMMEDIATE); };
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
    auto sliderAt = SliderRect;
    auto combo = [](ApplicationFrame& a) -> CZUDPToolbarButton& { return *ComboOf(a.Standard()); };

    const Drag drags[] = {
        {"a docked toolbar dragged along its row by its gripper, pushing the next one, the frame focused",
         F::kFrame, nullptr, [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5,
         standardAndEdit, O::kBackWhereItBegan, true},
        {"the same with a document focused", F::kDocument, nullptr,
         [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"the same with the focus in an edit box on another toolbar", F::kViewEditBox, nullptr,
         [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"the same with the focus in a combo box's edit on another toolbar", F::kViewComboEdit, nullptr,
         [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"the same with the focus in a calendar that passes its keys on to a planner", F::kCalendar,
         [](ApplicationFrame& a) { a.Planner().SetCalendar(&a.Calendar().GetCalendar()); },
         [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"the menu bar dragged by its gripper down past both toolbar rows, the rows swapping", F::kDocument,
         nullptr, [](ApplicationFrame& a) { return Gripper(a.MenuBar()); }, CSize(0, 10), 4, allBars,
         O::kBackWhereItBegan, true},
        // The row of Standard and Edit hidden between the menu bar's row
        // and View's: the drag takes the menu bar past it, and Escape puts
        // back the order of every row, the hidden one included.
        {"the menu bar dragged down past a hidden row and the View bar's row, the rows swapping", F::kDocument,
         [](ApplicationFrame& a) {
             CZUDPDockBar* pTop = a.Standard().GetParentDockBar();
             ASSERT_NE(nullptr, pTop);
             pTop->ShowControlBar(&a.Standard(), FALSE, FALSE, FALSE);
             pTop->ShowControlBar(&a.Edit(), FALSE, FALSE, FALSE);
             a.Frame().RecalcLayout();
         },
         [](ApplicationFrame& a) { return Gripper(a.MenuBar()); }, CSize(0, 10), 3,
         [](ApplicationFrame& a) {
             return BarPlace(a.MenuBar()) + "; " + BarPlace(a.View()) + "; rows " +
                    RowOrder(a.Standard().GetParentDockBar());
         },
         O::kBackWhereItBegan, true},
        {"a toolbar dragged out of its row, its floating frame following", F::kFrame, nullptr,
         [](ApplicationFrame& a) { return Gripper(a.Edit()); }, CSize(10, 40), 6, standardAndEdit,
         O::kBackWhereItBegan, true},
        {"a pane dragged out by its caption, the docking guides up", F::kDocument, nullptr,
         [caption](ApplicationFrame& a) { return caption(a.Machines()); }, CSize(30, 20), 6,
         [](ApplicationFrame& a) { return BarPlace(a.Machines()); }, O::kStaysWhereItIs, true},
        {"the same with the focus in the pane", F::kMachines, nullptr,
         [caption](ApplicationFrame& a) { return caption(a.Machines()); }, CSize(30, 20), 6,
         [](ApplicationFrame& a) { return BarPlace(a.Machines()); }, O::kStaysWhereItIs, true},
        {"a pane dragged out by its caption with no guides, back to its dock on Escape, the focus in it",
         F::kMachines, [immediate](ApplicationFrame& a) { immediate(a.Machines()); },
         [caption](ApplicationFrame& a) { return caption(a.Machines()); }, CSize(30, 20), 6,
         [](ApplicationFrame& a) { return BarPlace(a.Machines()); }, O::kBackWhereItBegan, true},
        {"a tabbed pane dragged out by its caption, the docking guides up, the focus in a tab", F::kProperties,
         nullptr, [caption, tabbedPaneBar](ApplicationFrame& a) { return caption(tabbedPaneBar(a)); },
         CSize(-30, 20), 6, propertiesAndEvents, O::kStaysWhereItIs, true},
        {"a tabbed pane dragged out by its caption with no guides, back to its dock on Escape, the focus in a tab",
         F::kProperties,
         [immediate, tabbedPaneBar](ApplicationFrame& a) { immediate(tabbedPaneBar(a)); },
         [caption, tabbedPaneBar](ApplicationFrame& a) { return caption(tabbedPaneBar(a)); }, CSize(-30, 20), 6,
         propertiesAndEvents, O::kBackWhereItBegan, true},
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
        RunRow(drag, kSteps);
    }
}

TEST_F(EscapeDuringADragTest, LeavesTheFocusedControlItsOwnEscapeWhenTheMouseIsHeldForNoSuchDrag)
{
    using F = Focus;
    auto viewCombo = [](ApplicationFrame& a) -> CZUDPToolbarComboBoxButton* {
        const int i = a.View().FindCommandIndex(kViewComboId);
        return DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, a.View().GetButtonAt(i));
    };
    auto viewList = [viewCombo](ApplicationFrame& a) {
        COMBOBOXINFO info = {sizeof(info)};
        CZUDPToolbarComboBoxButton* pCombo = viewCombo(a);
        return pCombo != nullptr && pCombo->comboWnd->GetComboBoxInfo(&info) ? info.hwndList : nullptr;
    };
    auto focusIn = [](CWnd* pBox) {
        return pBox != nullptr && ::GetFocus() == pBox->m_hWnd ? "the focus in the box" : "the focus out of the box";
    };
    const Hold holds[] = {
        {"the list a toolbar's combo box dropped held while the user drags down it, the focus in the combo's edit",
         F::kViewComboEdit,
         [viewCombo](ApplicationFrame& a) {
             for (const char* item : {"Near", "Middle", "Far"})
                 viewCombo(a)->AddItem(item);
         },
         // What Down in the edit does.
         [viewCombo](ApplicationFrame& a) { viewCombo(a)->comboWnd->ShowDropDown(TRUE); },
         [viewList](ApplicationFrame& a) {
             CRect rect;
             ::GetWindowRect(viewList(a), &rect);
             return CPoint(rect.left + 10, rect.top + 3);
         },
         CSize(0, 4), 3,
         [viewCombo, focusIn](ApplicationFrame& a) {
             return std::string(viewCombo(a)->comboWnd->GetDroppedState() ? "the list dropped, " : "the list closed, ") +
                    focusIn(ViewComboEdit(a));
         },
         "the list closed, the focus out of the box"},
        {"a toolbar button held down and the mouse moved off it, the focus in an edit box on another toolbar",
         F::kViewEditBox,
         // A button whose command the frame takes, so that it stays enabled.
         [](ApplicationFrame& a) {
             auto* pTile = new CZUDPToolbarButton(ID_WINDOW_TILE_VERT, -1, "Tile", FALSE, TRUE);
             pTile->showText = TRUE;
             ASSERT_EQ(0, a.Standard().InsertButton(pTile, 0));
             a.Standard().RecalcLayoutNow();
         },
         nullptr,
         [](ApplicationFrame& a) {
             CRect rect = a.Standard().GetButtonAt(a.Standard().FindCommandIndex(ID_WINDOW_TILE_VERT))->rect;
             a.Standard().ClientToScreen(&rect);
             return rect.CenterPoint();
         },
         CSize(0, 40), 2,
         [focusIn](ApplicationFrame& a) { return std::string(focusIn(ViewEditBox(a))); },
         "the focus out of the box"},
    };
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.what);
        RunRow(hold, kHoldSteps);
    }
}

// The user types an appointment's new description in its editor and, the
// typing not ended yet, drags a bar of the frame and presses Escape: the
// key's press ends the drag, and its release, which comes once the drag is
// over, leaves the editor open with what the user typed.
TEST_F(EscapeDuringADragTest, LeavesTheTypingInAnAppointmentsEditorOpen)
{
    using F = Focus;
    using O = Outcome;
    auto typing = [](std::string (*place)(ApplicationFrame&)) {
        return [place](ApplicationFrame& a) { return place(a) + "; " + AppointmentText(a); };
    };
    // The slider moves when it is let go; its outline shows where.
    auto slider = [this](ApplicationFrame& a) {
        return BarPlace(a.Machines()) + ", slider at " + RectText(SliderRect(a)) + "; " + OutlineText(m_outlines) +
               "; " + AppointmentText(a);
    };
    const Drag drags[] = {
        {"a docked toolbar dragged along its row by its gripper, pushing the next one", F::kAppointmentEdit,
         TypeIntoAnAppointmentsEditor, [](ApplicationFrame& a) { return Gripper(a.Standard()); }, CSize(12, 0), 5,
         typing(StandardAndEdit), O::kBackWhereItBegan, true},
        {"the menu bar dragged by its gripper down past both toolbar rows, the rows swapping", F::kAppointmentEdit,
         TypeIntoAnAppointmentsEditor, [](ApplicationFrame& a) { return Gripper(a.MenuBar()); }, CSize(0, 10), 4,
         typing(AllBars), O::kBackWhereItBegan, true},
        {"the slider beside a pane", F::kAppointmentEdit, TypeIntoAnAppointmentsEditor,
         [](ApplicationFrame& a) { return SliderRect(a).CenterPoint(); }, CSize(15, 0), 4, slider,
         O::kBackWhereItBegan, true},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.what);
        RunRow(drag, kSteps);
    }
}

// With nothing dragged the editor's keys are its own: Escape leaves the
// description as it was, Enter takes the typing, and so does a press
// elsewhere that takes the focus; an Escape that closes the editor's own
// menu closes only the menu, and an Enter that chooses from it only
// chooses.
TEST_F(EscapeDuringADragTest, LeavesAnAppointmentsEditorItsKeysWhenNothingIsDragged)
{
    using F = Focus;
    const TypingEnd ends[] = {
        {"Escape", F::kAppointmentEdit, TypeIntoAnAppointmentsEditor, false, VK_ESCAPE,
         "described \"Review\", no editor"},
        {"Enter", F::kAppointmentEdit, TypeIntoAnAppointmentsEditor, false, VK_RETURN,
         "described \"Moved to Friday\", no editor"},
        {"a press on another day of the planner", F::kAppointmentEdit, TypeIntoAnAppointmentsEditor, false, 0,
         "described \"Moved to Friday\", no editor"},
        // The menu takes the press; the release comes to the editor.
        {"Escape closing the editor's own menu", F::kAppointmentEdit, TypeIntoAnAppointmentsEditor, true, VK_ESCAPE,
         "described \"Review\", the editor holding \"Moved to Friday\""},
        // Up from no item goes to the last, Select All.
        {"Enter choosing Select All in the editor's own menu", F::kAppointmentEdit, TypeIntoAnAppointmentsEditor,
         true, VK_RETURN, "described \"Review\", the editor holding \"Moved to Friday\"", VK_UP},
    };
    for (const TypingEnd& end : ends) {
        SCOPED_TRACE(end.what);
        RunRow(end, kTypingEndSteps);
    }
}
