// The tests' message pump (tests/common/MessagePumpWin.h) keeps its bound
// while a window keeps its queue full: a window that posts itself its next
// slice of work, on a machine too busy to run the slices as fast as they
// come, never lets the queue empty, and a pump that looked at the clock
// only between drains ran on for as long as the slices kept coming.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/common/MessagePumpWin.h"

namespace {

// A window that answers each of its flood messages by posting the next one
// until its time is up: the queue holds one of them the whole time.
class FloodWindow {
public:
    explicit FloodWindow(DWORD floodMs)
    {
        trovtest::InitFrameworkForTests();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &FloodWindow::Procedure;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrovTestFloodWindow";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
        if (m_hWnd != nullptr) {
            ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, LONG_PTR(this));
            m_endsAt = ::GetTickCount() + floodMs;
            ::PostMessageA(m_hWnd, kFlood, 0, 0);
        }
    }
    ~FloodWindow()
    {
        if (m_hWnd != nullptr)
            ::DestroyWindow(m_hWnd);
    }
    FloodWindow(const FloodWindow&) = delete;
    FloodWindow& operator=(const FloodWindow&) = delete;

    HWND m_hWnd = nullptr;
    int m_received = 0;
    bool m_ended = false; // the last flood message came and posted none

private:
    static constexpr UINT kFlood = WM_APP + 77;

    static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<FloodWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (message != kFlood || self == nullptr)
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        ++self->m_received;
        if (LONG(::GetTickCount() - self->m_endsAt) < 0)
            ::PostMessageA(hWnd, kFlood, 0, 0);
        else
            self->m_ended = true;
        return 0;
    }

    DWORD m_endsAt = 0;
};

} // namespace

TEST(MessagePumpTest, AWaitEndsAtItsBoundWhileAWindowKeepsTheQueueFull)
{
    // The flood outlasts the bound by far; the wait must not.
    FloodWindow flood(trovtest::kEventBoundMs + 15000);
    ASSERT_NE(flood.m_hWnd, nullptr);
    const DWORD start = ::GetTickCount();
    const bool held = trovtest::PumpUntil([] { return false; });
    const DWORD took = ::GetTickCount() - start;
    EXPECT_FALSE(held);
    EXPECT_LT(took, DWORD(trovtest::kEventBoundMs + 5000))
        << "the pump waited past its bound of " << trovtest::kEventBoundMs
        << " ms for as long as the queue stayed full";
    EXPECT_FALSE(flood.m_ended);
    EXPECT_GT(flood.m_received, 100) << "the flood never ran";
}

TEST(MessagePumpTest, PumpingWhatIsQueuedDrainsAQueueThatEmptiesWithinTheBound)
{
    // A zero time-out still dispatches until the queue is empty, also when
    // that takes longer than the time-out.
    FloodWindow flood(500);
    ASSERT_NE(flood.m_hWnd, nullptr);
    trovtest::PumpPending();
    EXPECT_TRUE(flood.m_ended) << "the pump stopped with " << flood.m_received << " flood messages taken";
}
