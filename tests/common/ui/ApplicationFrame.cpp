// The application frame of the library's whole-frame tests and its mouse.
#include "tests/common/ui/ApplicationFrame.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "tests/common/HelperProgramWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DockBars.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/planner/ZUDPCalendarBar.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>

namespace trovtest {

namespace {

// Document windows have a caption, a sizing border and the minimize and maximize styles, but no
// system menu and so no close button of the system's.
const DWORD kTabbedDocument = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
const char kWorkspaceSection[] = "Workspace";

// The application object of the frame: its workspace keeps the state
// below the company key.
class CApplicationWithWorkspace : public CWinApp, public CZUDPWorkspace {
public:
    explicit CApplicationWithWorkspace(const CString& strCompany) : CWinApp("Application")
    {
        SetRegistryKey(strCompany);
        SetRegistryBase(kWorkspaceSection);
    }
};

// Builds the menu bar from the table below. A popup appended with MF_POPUP belongs to the bar, so
// destroying the bar frees the popups too. The text after a tab is only shown; no accelerator is
// set up here.
HMENU MakeApplicationMenu()
{
    HMENU hMenu = ::CreateMenu();
    struct Item {
        const char* text;
        UINT id;
    };
    const struct {
        const char* title;
        std::vector<Item> items;
    } popups[] = {
        {"&File", {{"&New\tCtrl+N", 0xE100}, {"&Open...\tCtrl+O", 0xE101}, {"E&xit", 0xE141}}},
        {"&Edit", {{"&Copy\tCtrl+C", 0xE122}, {"&Paste\tCtrl+V", 0xE125}}},
        {"&View", {{"&Machines", 0x8301}, {"&Output", 0x8302}, {"&Status Bar", 0x8303}}},
        {"&Window", {{"&New Window", 0xE130}, {"&Cascade", 0xE132}}},
    };
    for (const auto& popup : popups) {
        HMENU hPopup = ::CreatePopupMenu();
        for (const Item& item : popup.items)
            ::AppendMenuA(hPopup, MF_STRING, item.id, item.text);
        ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hPopup), popup.title);
    }
    return hMenu;
}

// A toolbar as an application makes one: dockable anywhere, with a gripper,
// text buttons (images are not what these tests look at).
bool MakeToolBar(CZUDPToolBar& bar, CFrameWnd& frame, UINT nID, const char* name, std::initializer_list<const char*> captions)
{
    if (!bar.CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS, CRect(0, 0, 10, 10),
                        &frame, nID, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE))
        return false;
    bar.SetWindowText(name);
    bar.SetDockableSides(CBRS_ALIGN_ANY);
    // The low byte of the bar's id picks a block of 16 commands: the Layouts bar, 0xE800 + 30, has
    // low byte 0x1E and starts at 0x81E0, so Day, Week and Month get 0x81E0 to 0x81E2. Bars whose
    // ids share a low byte would share commands, and more than 16 captions would run into the next
    // block.
    UINT nCommand = 0x8000 + (nID & 0xFF) * 16;
    for (const char* caption : captions) {
        auto* pButton = new CZUDPToolbarButton(nCommand++, -1, caption, FALSE, TRUE);
        pButton->showText = TRUE;
        // A button the bar refuses is still ours to delete; one it has taken is left to the bar.
        if (bar.InsertButton(pButton) < 0)
            delete pButton;
    }
    return true;
}

} // namespace

ApplicationFrame::ApplicationFrame(const CString& strCompanyKey) : m_strCompanyKey(strCompanyKey)
{
    // The framework is set up before the application object is made, since that object's
    // constructor already calls into it.
    InitFrameworkForTests();
    m_pApp.reset(new CApplicationWithWorkspace(strCompanyKey));
}

ApplicationFrame::~ApplicationFrame()
{
    // The windows go while the application object still exists, and the dock mode is put back
    // last. A saved mode of 0 means that Make never got as far as changing it.
    Destroy();
    m_pApp.reset();
    if (m_dwSavedDockMode != 0)
        CZUDPDockManager::SetGlobalDockMode(m_dwSavedDockMode);
}

void ApplicationFrame::Idle()
{
    // Calls OnIdle with a rising count until it asks for no more idle time, as the framework's
    // message loop does between messages. An OnIdle that kept answering TRUE would hang the test
    // here.
    for (LONG lCount = 0; m_pApp->OnIdle(lCount); ++lCount) {
    }
}

// Needs a frame: call it only after Make has created one and before Destroy.
CZUDPDockManager& ApplicationFrame::Dock() { return *m_pFrame->GetDockManager(); }

// Builds the whole frame, from the outside in: frame and dock sites, bars, panes, documents. On
// failure it returns at once and leaves what was made so far in the members, where the next Make
// or the destructor takes it down through Destroy. It can therefore be called again on the same
// object, which starts over with a new frame.
bool ApplicationFrame::Make(const CRect& rect, ToolbarRow row)
{
    Destroy();
    // Panes and floating frames follow the mouse, with the docking guides.
    // The mode before the first frame is what the destructor puts back.
    if (m_dwSavedDockMode == 0)
        m_dwSavedDockMode = CZUDPDockManager::GetGlobalDockMode();
    CZUDPDockManager::SetGlobalDockMode(128);
    m_pFrame.reset(new CZUDPMDIFrameWnd);
    CZUDPMDIFrameWnd& frame = *m_pFrame;
    if (!frame.Create(nullptr, "Application", WS_OVERLAPPEDWINDOW, rect))
        return false;
    m_hMenu = MakeApplicationMenu();
    ::SetMenu(frame.m_hWnd, m_hMenu);
    CZUDPDockManager& dock = Dock();
    // Docking and auto-hide are enabled and the dock bars added before any bar or pane is made,
    // because the steps below dock into them.
    dock.EnableDocking(CBRS_ALIGN_ANY);
    if (!AddDockBars(frame))
        return false;
    if (!dock.EnableAutoHidePanes(CBRS_ALIGN_ANY))
        return false;

    m_pMenuBar.reset(new CZUDPMenuBar);
    if (!m_pMenuBar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kAppMenuBarId))
        return false;
    m_pMenuBar->SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(m_pMenuBar.get(), AFX_IDW_DOCKBAR_TOP, nullptr);

    // The three arrays run in parallel with m_toolBars: index 0 is Standard, 1 Edit and 2 View. A
    // change in the order must be made in all of them.
    const char* names[] = {"Standard", "Edit", "View"};
    const UINT ids[] = {kAppStandardBarId, kAppEditBarId, kAppViewBarId};
    const std::initializer_list<const char*> captions[] = {
        {"New", "Open", "Save"}, {"Cut", "Copy", "Paste"}, {"Zoom", "Refresh"}};
    for (int i = 0; i < 3; ++i) {
        m_toolBars[i].reset(new CZUDPToolBar);
        if (!MakeToolBar(*m_toolBars[i], frame, ids[i], names[i], captions[i]))
            return false;
    }
    // A combo box on the standard bar, a drop-down button on the view bar.
    auto* pCombo = new CZUDPToolbarComboBoxButton(0x8400, -1, CBS_DROPDOWNLIST, 110);
    for (const char* item : {"Press 1", "Press 2", "Oven"})
        pCombo->AddItem(item);
    if (Standard().InsertButton(pCombo) < 0) {
        delete pCombo;
        return false;
    }
    // This bar is never docked and stays hidden; it serves as the source of the drop-down button's
    // items. It is kept apart from m_toolBars, so ToolBars() does not return it.
    m_pDropDownSource.reset(new CZUDPDropDownToolBar);
    if (!MakeToolBar(*m_pDropDownSource, frame, 0xE800 + 30, "Layouts", {"Day", "Week", "Month"}))
        return false;
    m_pDropDownSource->ShowWindow(SW_HIDE);
    auto* pDropDown = new CZUDPDropDownToolbarButton("Layouts", m_pDropDownSource.get());
    if (View().InsertButton(pDropDown) < 0) {
        delete pDropDown;
        return false;
    }
    // Runs after the last button went in and before any docking, because the Edit bar's place is
    // worked out below from the Standard bar's actual rectangle.
    for (auto& bar : m_toolBars)
        bar->RecalcLayoutNow();
    // Standard and Edit share the second row, View has the third.
    if (row == ToolbarRow::kInserted) {
        // Here Edit is docked first and Standard is then inserted into the same dock bar with Edit
        // as its reference, so the row comes about by insertion instead of by a docking rectangle.
        frame.DockBarAtSite(&Edit(), AFX_IDW_DOCKBAR_TOP, nullptr);
        CZUDPDockBar* pTop = dock.FindDockBarOfBar(&Edit());
        if (pTop == nullptr || !pTop->InsertControlBar(&Standard(), &Edit()))
            return false;
    } else {
        frame.DockBarAtSite(&Standard(), AFX_IDW_DOCKBAR_TOP, nullptr);
        CRect rectStandard;
        Standard().GetWindowRect(&rectStandard);
        // The rectangle keeps Standard's top and bottom, which asks for the same row, and starts 4
        // pixels to its right: with Standard's right edge at 210, Edit asks for 214 to 314.
        CRect rectEdit(rectStandard.right + 4, rectStandard.top, rectStandard.right + 104, rectStandard.bottom);
        frame.DockBarAtSite(&Edit(), AFX_IDW_DOCKBAR_TOP, &rectEdit);
    }
    frame.DockBarAtSite(&View(), AFX_IDW_DOCKBAR_TOP, nullptr);

    // The date is fixed, so the calendar starts from the same day whenever the tests run.
    m_pCalendar.reset(new CZUDPCalendarBar(COleDateTime(2026, 12, 12, 0, 0, 0), 0x8500));
    if (!m_pCalendar->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, kAppCalendarBarId))
        return false;
    m_pCalendar->SetWindowText("Calendar");
    m_pCalendar->SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(m_pCalendar.get(), AFX_IDW_DOCKBAR_RIGHT, nullptr);

    const struct {
        const char* title;
        UINT id;
        CSize size;
        DWORD side;
    } panes[] = {
        {"Machines", kAppMachinesPaneId, CSize(200, 300), CBRS_ALIGN_LEFT},
        {"Properties", kAppPropertiesPaneId, CSize(220, 300), CBRS_ALIGN_RIGHT},
        {"Events", kAppEventsPaneId, CSize(220, 300), CBRS_ALIGN_RIGHT},
        {"Output", kAppOutputPaneId, CSize(400, 140), CBRS_ALIGN_BOTTOM},
        {"Tasks", kAppTasksPaneId, CSize(200, 300), CBRS_ALIGN_LEFT},
    };
    // Panes() returns the panes in the order of this table. They are only created here; where they
    // dock is settled afterwards.
    for (const auto& spec : panes) {
        m_panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar& pane = *m_panes.back();
        if (!pane.CreateBar(spec.title, &frame, CRect(CPoint(0, 0), spec.size), TRUE, spec.id,
                            WS_CHILD | WS_VISIBLE | spec.side | CBRS_FLOAT_MULTI, 0x20, 0x0F))
            return false;
        pane.SetDockableSides(CBRS_ALIGN_ANY);
    }
    // Events is left out on purpose: it joins the tabs of Properties below, so Properties has to
    // be docked first. Tasks docks on the left like Machines and is then switched to auto-hide on
    // that side.
    if (!Machines().DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) ||
        !Properties().DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) ||
        !Output().DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE) ||
        !Tasks().DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
        return false;
    // The call returns the pane that ends up holding the tab; anything but Events itself counts as
    // a failure.
    if (Events().DockIntoTabs(&Properties(), ZUDP_DOCK_BY_TARGET, FALSE) != &Events())
        return false;
    if (Tasks().SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE) == nullptr)
        return false;

    // Switched on before the first document window is made, so that all four are created with tab
    // groups already in force.
    frame.EnableMDITabGroups(TRUE);
    for (const char* title : {"Press 1", "Press 2", "Oven"}) {
        m_children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        if (!m_children.back()->Create(nullptr, title, kTabbedDocument, CFrameWnd::rectDefault, &frame))
            return false;
    }
    m_children.push_back(std::make_unique<CZUDPMDIChildWnd>());
    CZUDPMDIChildWnd& plannerChild = *m_children.back();
    if (!plannerChild.Create(nullptr, "Planner", kTabbedDocument, CFrameWnd::rectDefault, &frame))
        return false;
    // The planner's 100 by 100 rectangle is only a start. By the framework's convention, the child
    // with the id AFX_IDW_PANE_FIRST gets the room the bars leave, which the RecalcLayout call
    // below hands out.
    m_pPlanner.reset(new CZUDPPlannerManagerCtrl);
    if (!m_pPlanner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &plannerChild, AFX_IDW_PANE_FIRST))
        return false;
    plannerChild.RecalcLayout();

    // The frame is shown only once everything is in place. The layout and the pump then settle the
    // posted work, so a test starts with an empty queue.
    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
    PumpPending();
    return true;
}

void ApplicationFrame::Destroy()
{
    // Windows are destroyed from the inside out: planner, documents, panes, then the frame, whose
    // child windows go with it. Each is checked with IsWindow first, because a test may have
    // closed it already.
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd())) {
        if (m_pPlanner != nullptr && ::IsWindow(m_pPlanner->GetSafeHwnd()))
            m_pPlanner->DestroyWindow();
        for (auto& child : m_children)
            if (::IsWindow(child->GetSafeHwnd()))
                child->DestroyWindow();
        for (auto& pane : m_panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        m_pFrame->DestroyWindow();
    }
    // Messages still queued are taken in while the C++ objects exist; only after that are the
    // objects freed. With nothing made, the whole function does no more than pump, so calling it
    // twice is harmless.
    PumpPending();
    m_pPlanner.reset();
    m_children.clear();
    m_panes.clear();
    m_pCalendar.reset();
    m_pDropDownSource.reset();
    for (auto& bar : m_toolBars)
        bar.reset();
    m_pMenuBar.reset();
    m_pFrame.reset();
    // A menu still attached to the frame was destroyed with it, and IsMenu then says no. One that
    // had been taken off the window is still ours to free.
    if (m_hMenu != nullptr && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
}

bool ApplicationFrame::SaveState()
{
    // The cast holds because the constructor never puts any other type into m_pApp.
    auto* pWorkspace = static_cast<CApplicationWithWorkspace*>(m_pApp.get());
    return pWorkspace->SaveState(nullptr, &m_pFrame->GetFrameImpl()) != FALSE;
}

bool ApplicationFrame::LoadState()
{
    auto* pWorkspace = static_cast<CApplicationWithWorkspace*>(m_pApp.get());
    const BOOL bLoaded = pWorkspace->LoadMDIFrameState(m_pFrame.get());
    // The layout is brought up to date and the queue emptied even when loading failed, so the
    // caller sees a settled frame either way.
    m_pFrame->RecalcLayout();
    PumpPending();
    return bLoaded != FALSE;
}

std::vector<CZUDPToolBar*> ApplicationFrame::ToolBars()
{
    return {m_toolBars[0].get(), m_toolBars[1].get(), m_toolBars[2].get()};
}

std::vector<CZUDPDockingControlBar*> ApplicationFrame::Panes()
{
    std::vector<CZUDPDockingControlBar*> out;
    for (auto& pane : m_panes)
        out.push_back(pane.get());
    return out;
}

std::vector<CZUDPMDIChildWnd*> ApplicationFrame::Children()
{
    std::vector<CZUDPMDIChildWnd*> out;
    for (auto& child : m_children)
        out.push_back(child.get());
    return out;
}

// ---------------------------------------------------------------------------
// The mouse

struct UserInput::Seams {
    // Code that asks for the cursor through the framework's seam gets the simulated position
    // instead of the real one. The lambda keeps a reference to the UserInput, so the seam must not
    // outlive it.
    explicit Seams(UserInput& input)
        : cursor(g_frameworkSeams.cursorPos, [&input](POINT* p) {
              *p = input.m_ptCursor;
              return TRUE;
          })
    {
    }
    ScopedSeam<BOOL(POINT*)> cursor;
};

UserInput::UserInput(Delivery delivery) : m_pSeams(new Seams(*this)), m_delivery(delivery) {}
UserInput::~UserInput() = default;

namespace {

// The window of this thread under a screen point, as the system finds it
// (topmost visible window, then the deepest visible, enabled child), looking
// only at this thread's windows: other test programs share the desktop
// while ctest runs them side by side, and their windows may lie on top.
HWND ThreadWindowFromPoint(CPoint ptScreen)
{
    // GetTopWindow and GW_HWNDNEXT walk the top-level windows from the front to the back, so the
    // first match is the one on top.
    for (HWND hTop = ::GetTopWindow(nullptr); hTop != nullptr; hTop = ::GetWindow(hTop, GW_HWNDNEXT)) {
        RECT rect;
        if (::GetWindowThreadProcessId(hTop, nullptr) != ::GetCurrentThreadId() || !::IsWindowVisible(hTop) ||
            !::IsWindowEnabled(hTop) || !::GetWindowRect(hTop, &rect) || !::PtInRect(&rect, ptScreen))
            continue;
        HWND hWnd = hTop;
        for (;;) {
            POINT pt = ptScreen;
            ::ScreenToClient(hWnd, &pt);
            // This call looks at direct children only, so the loop goes down one level at a time.
            // It answers the window itself where no child lies, and null where the point is
            // outside the client area, for instance on a caption; both end the search.
            HWND hChild = ::ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
            if (hChild == nullptr || hChild == hWnd)
                break;
            hWnd = hChild;
        }
        return hWnd;
    }
    return nullptr;
}

} // namespace

LRESULT UserInput::HitTest(CPoint ptScreen, HWND* phWnd) const
{
    HWND hWnd = ThreadWindowFromPoint(ptScreen);
    // Windows that answer HTTRANSPARENT pass the point to the window below
    // them in the same parent, as the system does.
    LRESULT nHit = HTNOWHERE;
    while (hWnd != nullptr && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) {
        nHit = ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        if (nHit != HTTRANSPARENT)
            break;
        // GW_HWNDNEXT gives the next sibling further down in the stacking order. The first visible
        // one that contains the point is asked next; if there is none, the parent is.
        HWND hNext = ::GetWindow(hWnd, GW_HWNDNEXT);
        while (hNext != nullptr) {
            RECT rect;
            if (::IsWindowVisible(hNext) && ::GetWindowRect(hNext, &rect) && ::PtInRect(&rect, ptScreen))
                break;
            hNext = ::GetWindow(hNext, GW_HWNDNEXT);
        }
        hWnd = hNext != nullptr ? hNext : ::GetParent(hWnd);
    }
    // The walk can run out of parents or arrive at another thread's window. Both are reported as
    // no window and HTNOWHERE, so a caller never gets a foreign handle.
    if (hWnd == nullptr || ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) {
        hWnd = nullptr;
        nHit = HTNOWHERE;
    }
    if (phWnd != nullptr)
        *phWnd = hWnd;
    return nHit;
}

// Sent returns after the handler has run. Posted puts the message in the queue and pumps it at
// once. With any other delivery the message stays queued for a loop that the caller runs.
void UserInput::Deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_delivery == Delivery::Sent) {
        ::SendMessageA(hWnd, message, wParam, lParam);
        return;
    }
    ::PostMessageA(hWnd, message, wParam, lParam);
    if (m_delivery == Delivery::Posted)
        PumpPending();
}

// The common path of presses, moves and releases. Without a capture the window is found by hit
// test, told to set its cursor, perhaps activated, and then given the client or the non-client
// message. With a capture all of that is skipped, as the system does.
void UserInput::SendButton(UINT nClientMessage, UINT nNonClientMessage, CPoint ptScreen, WPARAM wKeys)
{
    // Set before anything is sent, so that a handler which asks for the cursor already sees the
    // new point.
    m_ptCursor = ptScreen;
    if (HWND hCapture = ::GetCapture()) {
        // The capture window gets the client message whatever lies there.
        CPoint pt = ptScreen;
        ::ScreenToClient(hCapture, &pt);
        Deliver(hCapture, nClientMessage, wKeys, MAKELPARAM(pt.x, pt.y));
        return;
    }
    HWND hWnd = nullptr;
    const LRESULT nHit = HitTest(ptScreen, &hWnd);
    // Kept for the press alone, and also when it hits nothing: then the window is null and the hit
    // HTNOWHERE. A press that goes to a capture window leaves both unchanged.
    if (nClientMessage == WM_LBUTTONDOWN) {
        m_hPressed = hWnd;
        m_nPressedHit = nHit;
    }
    if (hWnd == nullptr)
        return;
    ::SendMessageA(hWnd, WM_SETCURSOR, WPARAM(hWnd), MAKELPARAM(nHit, nClientMessage));
    if (nClientMessage == WM_LBUTTONDOWN) {
        HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
        // The window's answer decides two things. The two answers ending in ANDEAT drop the press
        // here; MA_NOACTIVATE delivers it without activating; any other answer activates the
        // top-level window first, unless it is active already.
        const LRESULT nActivate =
            ::SendMessageA(hWnd, WM_MOUSEACTIVATE, WPARAM(hTop), MAKELPARAM(nHit, nClientMessage));
        if (nActivate == MA_NOACTIVATEANDEAT || nActivate == MA_ACTIVATEANDEAT)
            return;
        if (nActivate != MA_NOACTIVATE && ::GetActiveWindow() != hTop)
            ::SetActiveWindow(hTop);
        // Activation runs handlers, and these may have destroyed the window.
        if (!::IsWindow(hWnd))
            return;
    }
    // The two kinds of message differ in their arguments: a client message carries the keys and
    // client coordinates, a non-client one the hit code and screen coordinates. HTNOWHERE and
    // HTERROR deliver neither.
    if (nHit == HTCLIENT) {
        CPoint pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        Deliver(hWnd, nClientMessage, wKeys, MAKELPARAM(pt.x, pt.y));
    } else if (nHit != HTNOWHERE && nHit != HTERROR) {
        Deliver(hWnd, nNonClientMessage, WPARAM(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
    }
}

void UserInput::Press(CPoint ptScreen) { SendButton(WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, ptScreen, MK_LBUTTON); }
// Moves share the path of the buttons, but the activation step and the record of the pressed
// window are for WM_LBUTTONDOWN only.
void UserInput::MoveTo(CPoint ptScreen, WPARAM wKeys) { SendButton(WM_MOUSEMOVE, WM_NCMOUSEMOVE, ptScreen, wKeys); }
void UserInput::Release(CPoint ptScreen) { SendButton(WM_LBUTTONUP, WM_NCLBUTTONUP, ptScreen, 0); }

void UserInput::DoubleClick(CPoint ptScreen)
{
    Press(ptScreen);
    Release(ptScreen);
    // The target is looked up again after the first click, which may have moved windows or left a
    // capture behind. A capture window counts as hit in its client area.
    HWND hWnd = ::GetCapture();
    const LRESULT nHit = hWnd != nullptr ? HTCLIENT : HitTest(ptScreen, &hWnd);
    // Windows sends client double clicks only to classes with CS_DBLCLKS; others get a second
    // plain press. Non-client double clicks do not depend on that style.
    const bool bClassTakesThem = hWnd != nullptr && (::GetClassLongPtrA(hWnd, GCL_STYLE) & CS_DBLCLKS) != 0;
    if (nHit == HTCLIENT && !bClassTakesThem)
        Press(ptScreen);
    else
        SendButton(WM_LBUTTONDBLCLK, WM_NCLBUTTONDBLCLK, ptScreen, MK_LBUTTON);
    Release(ptScreen);
}

void UserInput::Drag(CPoint ptFrom, CPoint ptTo, int nSteps)
{
    Press(ptFrom);
    PumpPending();
    // Multiplying before dividing makes the last step land exactly on ptTo: from x 100 to 200 in 4
    // steps the moves go to 125, 150, 175 and 200. The pump after each move lets the program react
    // before the next. With nSteps 0 there is no move, just the press and the release.
    for (int i = 1; i <= nSteps; ++i) {
        MoveTo(CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps));
        PumpPending();
    }
    Release(ptTo);
    PumpPending();
}

// ---------------------------------------------------------------------------
// A screen reader in another process

// Runs the accessible-children probe on a window of this process while
// this thread keeps answering its messages (the probe's questions arrive
// as sent messages); the probe's output lines.
std::vector<std::string> RunAccessibleProbe(HWND hWnd, const std::string& strArguments)
{
    // The handle travels as a decimal number on the command line; window handles are valid across
    // processes, so the probe can use it as it is.
    std::string arguments = std::to_string(static_cast<long long>(reinterpret_cast<INT_PTR>(hWnd)));
    if (!strArguments.empty())
        arguments += " " + strArguments;
    const HelperRun run = RunHelperProgram("trov_accessible_children_probe.exe", arguments, true);
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Splits at line feeds and strips carriage returns. Blank lines inside are kept, a final line
    // needs no line feed, and a trailing one adds no empty line: "a\r\n\nb" gives "a", "" and "b".
    while (at < run.output.size()) {
        std::size_t end = run.output.find('\n', at);
        if (end == std::string::npos)
            end = run.output.size();
        std::string text = run.output.substr(at, end - at);
        at = end + 1;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Counts

namespace {

BOOL CALLBACK CountChildWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

BOOL CALLBACK CountThreadWindow(HWND hWnd, LPARAM lParam)
{
    // The thread enumeration yields top-level windows only, while EnumChildWindows goes through
    // all descendants, so no recursion is needed here and a grandchild is counted once.
    ++*reinterpret_cast<int*>(lParam);
    ::EnumChildWindows(hWnd, &CountChildWindow, lParam);
    return TRUE;
}

} // namespace

ProcessObjectCounts CountProcessObjects()
{
    ProcessObjectCounts counts;
    // Every thread of the process (the tests make windows on this one).
    HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    // If the snapshot fails, no windows are added to the count, and the other figures are still
    // taken.
    if (hSnapshot != INVALID_HANDLE_VALUE) {
        THREADENTRY32 entry = {};
        // Thread32First fails unless the structure's size is filled in first.
        entry.dwSize = sizeof(entry);
        // A thread snapshot covers the whole system, whatever process id is passed, so the owner
        // is checked for each entry.
        for (BOOL bMore = ::Thread32First(hSnapshot, &entry); bMore; bMore = ::Thread32Next(hSnapshot, &entry))
            if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
                ::EnumThreadWindows(entry.th32ThreadID, &CountThreadWindow, LPARAM(&counts.windows));
        ::CloseHandle(hSnapshot);
    }
    // Message-only windows are not enumerated by thread; the hidden groups
    // and sliders this counts for are ordinary children.
    counts.gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    // Wine answers 0 for every kind: the GDI objects are counted from the
    // system's handle table there, so that a bound on them checks something.
    if (counts.gdi == 0) {
        // A result of -1 means the table could not be reached; the count then stays 0.
        const int live = CountLiveGdiObjects();
        if (live >= 0)
            counts.gdi = DWORD(live);
    }
    counts.user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    return counts;
}

// Finds the handle table through the process environment block and counts the entries in use; -1
// when the query or the table is not available. The entry layout and the offset below are those of
// a 64-bit process.
int CountLiveGdiObjects()
{
    // One 24-byte entry per handle: the object, the owner (process id and
    // count), the handle's unique part, its type (0: free) and flags, and a
    // user-side pointer.
    struct GdiHandleEntry {
        UINT64 object;
        USHORT ownerProcessId;
        USHORT ownerCount;
        USHORT unique;
        UCHAR type;
        UCHAR flags;
        UINT64 userPointer;
    };
    static_assert(sizeof(GdiHandleEntry) == 24, "the table's entry size");
    constexpr size_t kTableOffsetInPeb = 0xF8;
    using QueryProcess = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void (*)()>(::GetProcAddress(hNtdll, "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info = {};
    // The query returns an NTSTATUS, where 0 is success.
    if (query == nullptr || query(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0 ||
        info.PebBaseAddress == nullptr)
        return -1;
    const BYTE* pPeb = reinterpret_cast<const BYTE*>(info.PebBaseAddress);
    const auto* pTable = *reinterpret_cast<const GdiHandleEntry* const*>(pPeb + kTableOffsetInPeb);
    if (pTable == nullptr)
        return -1;
    // Wine's table is the process's own and holds 16384 entries; Windows
    // shares one of 65536 among processes, each entry naming its owner.
    const bool bWine = ::GetProcAddress(hNtdll, "wine_get_version") != nullptr;
    const size_t nEntries = bWine ? 16384 : 65536;
    // The table keeps the owner in 16 bits, so the process id is cut to match: 66770 is compared
    // as 1234.
    const USHORT ownPid = USHORT(::GetCurrentProcessId() & 0xFFFF);
    int nLive = 0;
    for (size_t i = 0; i < nEntries; ++i) {
        const GdiHandleEntry& entry = pTable[i];
        // Only the low five bits of the type are tested, and 0 there marks a free entry. The owner
        // matters just for the table that processes share.
        if ((entry.type & 0x1F) != 0 && (bWine || entry.ownerProcessId == ownPid))
            ++nLive;
    }
    return nLive;
}

} // namespace trovtest
