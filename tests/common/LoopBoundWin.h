#pragma once
// The bound on a loop that a test runs until the code under test ends it
// (a modal dialog's or sheet's, a menu's, the program's own): a thread
// timer, which every loop of the thread dispatches, ends the loop at the
// bound by the means the test gives, one that nothing under test provides
// for it (a quit for a loop whose end under test is not the quit, a window
// of the thread destroyed), and again each second after while the bound
// lives, in case the first end met another loop.  The test fails on
// Reached(); a quit the bound posted and the loops left is taken back when
// it ends, so that it ends no later loop.  The bounds of a thread live on
// that thread, one test at a time.
#include "framework/win/WinSdk.h"
#include "tests/common/WaitFor.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace trovtest {

class CLoopBound {
public:
    // The bound counts from now.
    explicit CLoopBound(std::function<void()> end, DWORD dwBoundMs = DWORD(kEventBoundMs))
        : CLoopBound(std::move(end), nullptr, dwBoundMs)
    {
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

    // A bound on each of the loops that a test runs one after another (a
    // menu tracked for each row of a table), or on each stage of one long
    // loop (a window's start-up that reads a long list in slices): `watched`
    // (looked at every 50 ms) names the loop, or the stage, running now, 0
    // when none, and the bound counts only while one runs, from each time
    // the one it names changes, so that loops that follow each other closer
    // than a look are not counted as one, nor the stages of a loop that goes
    // on.
    CLoopBound(std::function<void()> end, std::function<UINT_PTR()> watched, DWORD dwBoundMs)
        : m_end(std::move(end)), m_watched(std::move(watched)), m_dwBoundMs(dwBoundMs)
    {
        m_timer = ::SetTimer(nullptr, 0, m_watched ? kLookMs : dwBoundMs, &CLoopBound::OnTimer);
        Live().push_back(this);
    }

private:
    static constexpr DWORD kLookMs = 50;
    static constexpr DWORD kRepeatMs = 1000;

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
            if (pBound->m_timer == nTimer) {
                pBound->Tick();
                return;
            }
        }
    }

    void Tick()
    {
        if (m_watched) {
            const DWORD dwNow = ::GetTickCount();
            const UINT_PTR loop = m_watched();
            if (loop == 0) {
                m_loop = 0;
                return;
            }
            if (loop != m_loop) {
                m_loop = loop;
                m_dwHeldSince = dwNow;
                m_dwWaitMs = m_dwBoundMs;
                return;
            }
            if (dwNow - m_dwHeldSince < m_dwWaitMs)
                return;
            m_dwHeldSince = dwNow;
            m_dwWaitMs = kRepeatMs;
        } else if (!m_bReached) {
            ::KillTimer(nullptr, m_timer);
            m_timer = ::SetTimer(nullptr, 0, kRepeatMs, &CLoopBound::OnTimer);
        }
        m_bReached = true;
        Running() = this;
        m_end();
        Running() = nullptr;
    }

    std::function<void()> m_end;
    std::function<UINT_PTR()> m_watched;   // null: the bound counts from the start
    DWORD m_dwBoundMs;
    UINT_PTR m_timer = 0;
    bool m_bReached = false;
    bool m_bQuitPosted = false;
    UINT_PTR m_loop = 0;                   // the loop `watched` named at the last look
    DWORD m_dwHeldSince = 0;               // it runs since when, or since the last end
    DWORD m_dwWaitMs = 0;                  // the time it may run from then
};

// An end for the bound of a dialog box of the system's (a message box, a
// common dialog) that only the code under test ends: every dialog box of
// the thread goes, whatever it shows, and the system's loop with its window.
inline void DestroyTheThreadsDialogs()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM) -> BOOL {
            char className[16] = {};
            ::GetClassNameA(hWnd, className, sizeof(className));
            if (::lstrcmpA(className, "#32770") == 0)
                ::DestroyWindow(hWnd);
            return TRUE;
        },
        0);
}

} // namespace trovtest
