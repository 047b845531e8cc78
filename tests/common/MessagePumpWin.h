#pragma once
// Windows tests: framework set-up and a bounded message pump, so that a
// test drives windows by posting messages and waits for their effect
// without ever waiting for real input.
#include "framework/win/WinApp.h"

#include <functional>

#include "tests/common/WaitFor.h"

namespace trovtest {

// Initialises the framework for a test program (once).
inline void InitFrameworkForTests()
{
    static bool done = false;
    if (!done) {
        done = true;
        AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    }
}

// Dispatches the thread's messages (through PreTranslateMessage) until the
// condition holds or the time is up; TRUE when the condition held.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = kEventBoundMs)
{
    DWORD start = ::GetTickCount();
    // What is queued is dispatched before the clock is read, so that even a
    // zero time-out drains the queue once on a loaded machine; but never
    // past the event bound (or the time-out, when longer): a queue that
    // never empties (a window that posts itself its next slice of work
    // while a loaded machine runs it slower than it comes) held the pump,
    // and with it the test's bound, for as long as it kept coming.
    const DWORD drainMs = timeoutMs > DWORD(kEventBoundMs) ? timeoutMs : DWORD(kEventBoundMs);
    for (;;) {
        if (condition())
            return true;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (condition())
                return true;
            if (::GetTickCount() - start > drainMs)
                return false;
        }
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Dispatches what is queued now (for at most the event bound while the
// queue keeps filling).
inline void PumpPending() { PumpUntil([] { return false; }, 0); }

} // namespace trovtest
