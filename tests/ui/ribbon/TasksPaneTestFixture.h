#pragma once
// A task pane docked in a frame of its own, driven by messages: the clock,
// the cursor and the timers go through the framework's seams (timers are
// recorded, never fire by themselves), the frame records the commands and
// status-bar prompts the pane sends it.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace trovtest {

// The frame the pane reports to: WM_COMMAND (with its lParam) and
// WM_SETMESSAGESTRING are recorded.
class CTasksPaneSite : public CZUDPFrameWnd {
public:
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Command> commands;
    std::vector<WPARAM> prompts;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TasksPaneFixture : public ::testing::Test {
public:
    // Height of a text in a font, as the pane measures it.
    static int TextHeight(HFONT hFont);

protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the pane (of the given object, else a new task pane) docked at
    // the site's left with a client area of the given size.
    CZUDPTasksPane* Make(CZUDPTasksPane* pNew = nullptr, CSize sizeClient = CSize(220, 320), DWORD dwExtraStyle = 0,
                         DWORD dwControlBarStyle = 0x0F);
    // The pane's client point given to the mouse handlers (the cursor seam
    // follows it in screen coordinates).
    void MoveTo(CPoint ptClient);
    void Press(CPoint ptClient);
    void Release(CPoint ptClient);
    void Click(CPoint ptClient);
    void Timer(UINT_PTR nID);
    // Posted messages reach their windows.
    void Pump();
    // The timers the pane has running (set and not killed).
    bool TimerRunning(UINT_PTR nID) const;

    CTasksPaneSite site;
    CZUDPTasksPane* pane = nullptr;
    bool ownsPane = true;
    DWORD now = 100000;
    CPoint cursor{-1000, -1000};
    std::map<std::pair<HWND, UINT_PTR>, bool> timers;
    ScopedSeam<DWORD()> clockSeam{g_frameworkSeams.tickCount, [this] { return now; }};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> setTimerSeam{
        g_frameworkSeams.setTimer, [this](HWND hWnd, UINT_PTR nID, UINT, TIMERPROC) {
            timers[{hWnd, nID}] = true;
            return nID;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimerSeam{g_frameworkSeams.killTimer, [this](HWND hWnd, UINT_PTR nID) {
                                                       timers[{hWnd, nID}] = false;
                                                       return TRUE;
                                                   }};
};

} // namespace trovtest
