#pragma once
// Waiting for an event instead of sleeping a fixed time: the condition is
// checked about every millisecond until it holds or the deadline passes, so
// a test takes as long as the event does and fails clearly when it never
// comes.
#include <chrono>
#include <functional>
#include <thread>

namespace trovtest {

// How long a test waits by default for something that should happen: far
// beyond the milliseconds it takes, so that a machine busy with other work
// never fails a test that works; a wait for something that must NOT happen
// names its own short time.
constexpr int kEventBoundMs = 20000;

inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kEventBoundMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace trovtest
