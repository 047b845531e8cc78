/*
 * Hosts a task pane in a popup frame and drives it with mouse and timer messages sent straight to
 * its window. SetUp makes the frame; a test then calls Make, since the mouse and timer helpers use
 * the pane it stores. The mouse helpers set cursor in screen coordinates before sending their
 * message, so code that asks the cursor seam sees the same place. TearDown destroys the pane ahead
 * of the frame.
 */
#include "tests/ui/ribbon/TasksPaneTestFixture.h"

#include "tests/common/MessagePumpWin.h"

namespace trovtest {

LRESULT CTasksPaneSite::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        commands.push_back({wParam, lParam});
    else if (message == WM_SETMESSAGESTRING)
        prompts.push_back(wParam);
    return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
}

void TasksPaneFixture::SetUp()
{
    InitFrameworkForTests();
    ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 800, 700), nullptr, 0));
}

void TasksPaneFixture::TearDown()
{
    if (pane != nullptr) {
        if (::IsWindow(pane->GetSafeHwnd()))
            pane->DestroyWindow();
        // A test that passes in an object it frees itself has to clear ownsPane, or the pane would
        // be deleted twice.
        if (ownsPane)
            delete pane;
        pane = nullptr;
    }
    site.DestroyWindow();
    Pump();
}

CZUDPTasksPane* TasksPaneFixture::Make(CZUDPTasksPane* pNew, CSize sizeClient, DWORD dwExtraStyle,
                                       DWORD dwControlBarStyle)
{
    pane = pNew != nullptr ? pNew : new CZUDPTasksPane;
    if (!pane->CreateBarEx(0, "Tasks", &site, CRect(CPoint(10, 10), sizeClient), FALSE, 4100,
                           WS_CHILD | WS_VISIBLE | CBRS_LEFT | dwExtraStyle, 0x20, dwControlBarStyle)) {
        // The pointer stays in pane, so TearDown still frees the object after a failure.
        ADD_FAILURE() << "the pane was not made";
        return pane;
    }
    // The client area takes the size asked for, whatever the frame takes.
    CRect rectWindow, rectClient;
    pane->GetWindowRect(&rectWindow);
    pane->GetClientRect(&rectClient);
    // With a window 220 wide and a client area of 214 the frame takes 6, so the new width is 220 -
    // 214 + 220 = 226.
    pane->SetWindowPos(nullptr, 0, 0, rectWindow.Width() - rectClient.Width() + sizeClient.cx,
                       rectWindow.Height() - rectClient.Height() + sizeClient.cy, SWP_NOMOVE | SWP_NOZORDER);
    return pane;
}

void TasksPaneFixture::MoveTo(CPoint ptClient)
{
    CPoint pt = ptClient;
    pane->ClientToScreen(&pt);
    cursor = pt;
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
}

void TasksPaneFixture::Press(CPoint ptClient)
{
    MoveTo(ptClient);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
}

void TasksPaneFixture::Release(CPoint ptClient)
{
    CPoint pt = ptClient;
    pane->ClientToScreen(&pt);
    cursor = pt;
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
}

void TasksPaneFixture::Click(CPoint ptClient)
{
    Press(ptClient);
    Release(ptClient);
}

void TasksPaneFixture::Timer(UINT_PTR nID) { pane->SendMessage(WM_TIMER, nID, 0); }

void TasksPaneFixture::Pump() { PumpUntil([] { return false; }, 0); }

int TasksPaneFixture::TextHeight(HFONT hFont)
{
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    return tm.tmHeight;
}

bool TasksPaneFixture::TimerRunning(UINT_PTR nID) const
{
    // A killed timer keeps its entry with false, and one never set has no entry; neither counts as
    // running.
    auto it = timers.find({pane != nullptr ? pane->GetSafeHwnd() : nullptr, nID});
    return it != timers.end() && it->second;
}

} // namespace trovtest
