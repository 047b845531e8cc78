#pragma once
// An application's main window built the way a program that adopts the
// library builds it: an MDI frame with the library's menu bar, three
// toolbars (one with a combo box, one with a drop-down button), a calendar
// bar, five docking panes (two of them tabs of one tabbed pane, one
// auto-hidden), MDI tabs with three document children and a planner
// child, and a workspace that keeps the state under a key of its own.
//
// UserInput drives it as a person's mouse does: the window under the
// point is asked for its non-client hit code, and the messages the system
// sends for that code follow (WM_SETCURSOR, WM_MOUSEACTIVATE, then the
// client or non-client button and move messages); while a window holds
// the capture, every move and release goes to it.
#include "framework/String.h"
#include "framework/win/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CZUDPMDIFrameWnd;
class CZUDPMDIChildWnd;
class CZUDPMenuBar;
class CZUDPToolBar;
class CZUDPDropDownToolBar;
class CZUDPCalendarBar;
class CZUDPDockingControlBar;
class CZUDPDockManager;
class CZUDPPlannerManagerCtrl;
class CWinApp;

namespace trovtest {

// Control ids of the application's bars.
enum ApplicationBarId : UINT {
    kAppMenuBarId = 0xE800 + 20,
    kAppStandardBarId = 0xE800 + 21,
    kAppEditBarId = 0xE800 + 22,
    kAppViewBarId = 0xE800 + 23,
    kAppCalendarBarId = 0xE800 + 24,
    kAppMachinesPaneId = 0x7100,
    kAppPropertiesPaneId = 0x7101,
    kAppEventsPaneId = 0x7102,
    kAppOutputPaneId = 0x7103,
    kAppTasksPaneId = 0x7104,
};

class ApplicationFrame {
public:
    // The workspace's application: its registry key is the company key
    // (below HKEY_CURRENT_USER\Software) given here.
    explicit ApplicationFrame(const CString& strCompanyKey);
    ~ApplicationFrame();
    ApplicationFrame(const ApplicationFrame&) = delete;
    ApplicationFrame& operator=(const ApplicationFrame&) = delete;

    // How the frame puts Standard and Edit into one row: Standard inserted
    // before Edit (InsertControlBar), or Standard docked first and Edit at
    // a recorded rectangle right of it (DockBarAtSite).
    enum class ToolbarRow { kInserted, kAtRecordedRectangle };
    // Builds every window at the screen rectangle; false when one could
    // not be made.
    bool Make(const CRect& rect, ToolbarRow row = ToolbarRow::kInserted);
    // Destroys every window (the frame last) and pumps what that posts.
    void Destroy();
    // Saves the workspace state (toolbars, docking layout, MDI state)
    // and loads it into the frame; true when both answered TRUE.
    bool SaveState();
    bool LoadState();
    // The application loop's idle step, as when its queue runs empty:
    // command states brought up to date and the temporary window, menu
    // and GDI wrappers made meanwhile released.
    void Idle();

    CZUDPMDIFrameWnd& Frame() { return *m_pFrame; }
    CZUDPDockManager& Dock();
    CZUDPMenuBar& MenuBar() { return *m_pMenuBar; }
    CZUDPToolBar& Standard() { return *m_toolBars[0]; }
    CZUDPToolBar& Edit() { return *m_toolBars[1]; }
    CZUDPToolBar& View() { return *m_toolBars[2]; }
    std::vector<CZUDPToolBar*> ToolBars();
    CZUDPCalendarBar& Calendar() { return *m_pCalendar; }
    CZUDPDockingControlBar& Machines() { return *m_panes[0]; }
    CZUDPDockingControlBar& Properties() { return *m_panes[1]; }
    CZUDPDockingControlBar& Events() { return *m_panes[2]; }
    CZUDPDockingControlBar& Output() { return *m_panes[3]; }
    CZUDPDockingControlBar& Tasks() { return *m_panes[4]; }
    std::vector<CZUDPDockingControlBar*> Panes();
    std::vector<CZUDPMDIChildWnd*> Children();
    CZUDPPlannerManagerCtrl& Planner() { return *m_pPlanner; }
    HMENU Menu() const { return m_hMenu; }

private:
    CString m_strCompanyKey;
    std::unique_ptr<CWinApp> m_pApp;
    std::unique_ptr<CZUDPMDIFrameWnd> m_pFrame;
    std::unique_ptr<CZUDPMenuBar> m_pMenuBar;
    std::unique_ptr<CZUDPToolBar> m_toolBars[3];
    std::unique_ptr<CZUDPDropDownToolBar> m_pDropDownSource;
    std::unique_ptr<CZUDPCalendarBar> m_pCalendar;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> m_panes;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> m_children;
    std::unique_ptr<CZUDPPlannerManagerCtrl> m_pPlanner;
    HMENU m_hMenu = nullptr;
    DWORD m_dwSavedDockMode = 0;
};

// The mouse as the system delivers it, with the cursor position seam kept
// at the pointer.  Posted: the button and move messages go through the
// thread's queue (the message loop's pre-translation first), and what
// they post is handled, before the next input; the messages the system
// sends on the way (WM_SETCURSOR, WM_MOUSEACTIVATE) are sent.  Queued: as
// posted, but left in the queue for the loop that runs the test (the
// application's own, with its idle passes) to handle.
class UserInput {
public:
    enum class Delivery { Sent, Posted, Queued };
    explicit UserInput(Delivery delivery = Delivery::Sent);
    ~UserInput();
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

    // The hit code the window under the point answers (HTNOWHERE when no
    // window of this thread is there), and that window.
    LRESULT HitTest(CPoint ptScreen, HWND* phWnd = nullptr) const;
    // Left button down, a move, up: to the capture window when there is
    // one, else to the window under the point by its hit code.
    void Press(CPoint ptScreen);
    // wKeys: the buttons and keys held (MK_CONTROL with the left button).
    void MoveTo(CPoint ptScreen, WPARAM wKeys = MK_LBUTTON);
    void Release(CPoint ptScreen);
    // Press, moves in steps to the end, release.
    void Drag(CPoint ptFrom, CPoint ptTo, int nSteps = 8);
    // Two clicks at the point within the double-click time: the second
    // press comes as the double click the system makes of it (on the
    // non-client area always, on the client area of a window whose class
    // asks for double clicks).
    void DoubleClick(CPoint ptScreen);
    CPoint Cursor() const { return m_ptCursor; }
    // The window that got the last press, and the hit code it answered.
    HWND PressedWindow() const { return m_hPressed; }
    LRESULT PressedHitCode() const { return m_nPressedHit; }

private:
    void SendButton(UINT nClientMessage, UINT nNonClientMessage, CPoint ptScreen, WPARAM wKeys);
    void Deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) const;
    struct Seams;
    std::unique_ptr<Seams> m_pSeams;
    Delivery m_delivery;
    CPoint m_ptCursor{-1000, -1000};
    HWND m_hPressed = nullptr;
    LRESULT m_nPressedHit = HTNOWHERE;
};

// Windows of the process, and its GDI and USER objects.
struct ProcessObjectCounts {
    int windows = 0;
    DWORD gdi = 0;
    DWORD user = 0;
};
ProcessObjectCounts CountProcessObjects();
// The process's live GDI objects, read from the system's GDI handle table,
// whose address the process environment block holds on 64-bit Windows and
// under Wine (where GetGuiResources answers 0 for every kind); -1 when
// there is no table.
int CountLiveGdiObjects();

// Runs the accessible-children probe (trov_accessible_children_probe, beside
// the test program) on a window of this process, with the further
// arguments given, while this thread keeps answering its messages (the
// probe's questions arrive as sent messages); the probe's output lines.
std::vector<std::string> RunAccessibleProbe(HWND hWnd, const std::string& strArguments = std::string());

} // namespace trovtest
