#pragma once
// The bound on a loop that a test runs until the code under test ends it
// (a modal dialog's or sheet's, the program's own): a thread timer, which
// every loop of the thread dispatches, ends the loop at the bound by the
// means the test gives, one that nothing under test provides for it (a
// quit for a loop whose end under test is not the quit, a window of the
// thread destroyed), and again each second after while the bound lives,
// in case the first end met another loop.  The test fails on Reached(); a
// quit the bound posted and the loops left is taken back when it ends, so
// that it ends no later loop.
#include "framework/win/WinSdk.h"
#include "tests/common/WaitFor.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace trovtest {

class CLoopBound {
public:
    explicit CLoopBound(std::function<void()> end, DWORD dwBoundMs = DWORD(kEventBoundMs)) : m_end(std::move(end))
    {
        m_timer = ::SetTimer(nullptr, 0, dwBoundMs, &CLoopBound::OnTimer);
        Live().push_back(this);
    }
    ~CLoopBound()
    {
        ::KillTimer(nullptr, m_timer);
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
        MSG msg;
        if (m_bQuitPosted)
            ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    CLoopBound(const CLoopBound&) = delete;
    CLoopBound& operator=(const CLoopBound&) = delete;

    // The bound passed before the loop ended, and the test's end ran.
    bool Reached() const { return m_bReached; }

    // The end for a loop that a quit ends: the thread's quit (with a code
    // no program of the tests uses), taken back when the bound ends.
    static std::function<void()> Quit()
    {
        return [] {
            if (CLoopBound* pBound = Running())
                pBound->m_bQuitPosted = true;
            ::PostQuitMessage(kQuitCode);
        };
    }
    static constexpr int kQuitCode = -0x5B;

private:
    static std::vector<CLoopBound*>& Live()
    {
        static std::vector<CLoopBound*> live;
        return live;
    }
    static CLoopBound*& Running()
    {
        static CLoopBound* pRunning = nullptr;
        return pRunning;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nTimer, DWORD)
    {
        for (CLoopBound* pBound : Live()) {
            if (pBound->m_timer != nTimer)
                continue;
            if (!pBound->m_bReached) {
                pBound->m_bReached = true;
                ::KillTimer(nullptr, nTimer);
                pBound->m_timer = ::SetTimer(nullptr, 0, 1000, &CLoopBound::OnTimer);
            }
            Running() = pBound;
            pBound->m_end();
            Running() = nullptr;
            return;
        }
    }

    std::function<void()> m_end;
    UINT_PTR m_timer = 0;
    bool m_bReached = false;
    bool m_bQuitPosted = false;
};

} // namespace trovtest
