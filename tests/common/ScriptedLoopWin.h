#pragma once
// A program's own message loop driven by a script of what a person and the
// system do: the application object's loop (CWinApp::Run) runs with the
// test's window as its main window, and each step runs at a tick of a
// thread timer once the loop has gone idle (its idle pass, with the
// command-state updates of the frames and their open popups, ran) since
// the step before (or once the condition a step named for the next one
// holds: a step inside a modal loop of the system).  A step posts input,
// or checks what the input before it did; the loop ends after the last
// step, or when the next step's idle pass (or its condition) did not come
// within the tests' bound, which counts from the end of the step before:
// the bound is one step's, so a long script that a loaded machine runs
// many times slower is not ended while its steps go on.  A step that a
// fault ended before it returned (the system swallows a fault inside a
// timer callback, the step's own pump included) ends the loop at once,
// with a finding that names it, rather than leaving the script waiting for
// the step to return.  A step may run a modal loop of the program's own (a
// dialog's DoModal) through RunModal: the steps after it then run inside
// that loop, each once the loop has gone idle (the WM_KICKIDLE it sends
// its window).
#include "framework/win/WinApp.h"
#include "framework/win/Wnd.h"
#include "tests/common/WaitFor.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace trovtest {

class CScriptedApp : public CWinApp {
public:
    using Step = std::function<void()>;

    explicit CScriptedApp(LPCTSTR lpszName = "Scripted loop") : CWinApp(lpszName) {}
    ~CScriptedApp() override
    {
        if (Current() == this)
            Current() = nullptr;
    }

    // Runs the steps in the loop; what Check found, and a line when the
    // script did not come to its end.
    std::vector<std::string> RunScript(CWnd* pMainWnd, std::vector<Step> steps)
    {
        m_steps = std::move(steps);
        m_nNextStep = 0;
        m_nPassesAtLastStep = m_nIdlePasses;
        m_failures.clear();
        m_bBusy = false;
        m_bEnded = false;
        m_bQuitPending = false;
        m_nextReady = nullptr;
        m_dwStepEnded = ::GetTickCount();
        Current() = this;
        m_pMainWnd = pMainWnd;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &CScriptedApp::OnTick);
        Run();
        ::KillTimer(nullptr, timer);
        m_pMainWnd = nullptr;
        Current() = nullptr;
        if (m_nNextStep < m_steps.size() && m_failures.empty())
            m_failures.push_back("the loop ended at step " + std::to_string(m_nNextStep) + " of " +
                                 std::to_string(m_steps.size()));
        return m_failures;
    }

    // One row of a table of steps: what the step does or checks, and the
    // step itself.
    struct NamedStep {
        const char* what;
        Step run;
    };

    // Runs a table of steps as RunScript runs its steps; a finding names
    // its step by the row's words.
    std::vector<std::string> RunTable(CWnd* pMainWnd, const std::vector<NamedStep>& table)
    {
        std::vector<Step> steps;
        m_stepNames.clear();
        for (const NamedStep& row : table) {
            steps.push_back(row.run);
            m_stepNames.push_back(row.what);
        }
        std::vector<std::string> failures = RunScript(pMainWnd, std::move(steps));
        m_stepNames.clear();
        return failures;
    }

    // A finding of the step that runs now.
    void Check(bool bHolds, const std::string& what)
    {
        if (!bHolds)
            m_failures.push_back(StepName(m_nRunningStep) + ": " + what);
    }

    // Called by a step: runs a modal loop of the program's own (a dialog's
    // DoModal, say) and returns when it ends; meanwhile the script's next
    // steps run inside it, each once that loop went idle since the step
    // before.  A modal loop of the framework tells its window when it goes
    // idle (WM_KICKIDLE, sent with the count 0 first): that is its idle
    // pass.
    void RunModal(const std::function<void()>& run)
    {
        const HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CScriptedApp::OnCallWndProc, nullptr,
                                                ::GetCurrentThreadId());
        const size_t nStep = m_nRunningStep;
        const void* pStackMark = m_pStepStackMark;
        m_bBusy = false;
        run();
        m_bBusy = true;
        m_nRunningStep = nStep;
        m_pStepStackMark = pStackMark;
        if (hHook != nullptr)
            ::UnhookWindowsHookEx(hHook);
    }

    int IdlePasses() const { return m_nIdlePasses; }

    // The bound on each step, the tests' bound unless a test of the loop
    // itself names a shorter one.
    void SetStepBound(DWORD dwBoundMs) { m_dwStepBoundMs = dwBoundMs; }

    // Called by a step: the next step runs once the condition holds rather
    // than after an idle pass.  For a step that acts inside a modal loop
    // the input opened (the system's menu loop runs the script's ticks but
    // has no idle pass), or that waits for such a loop to end.
    void NextWhen(std::string what, std::function<bool()> ready)
    {
        m_nextWhat = std::move(what);
        m_nextReady = std::move(ready);
    }

    BOOL OnIdle(LONG lCount) override
    {
        if (lCount == 0)
            ++m_nIdlePasses;
        return CWinApp::OnIdle(lCount);
    }
    int ExitInstance() override { return 0; }

    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

private:
    static CScriptedApp*& Current()
    {
        static CScriptedApp* pCurrent = nullptr;
        return pCurrent;
    }

    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
    {
        CScriptedApp* pApp = Current();
        if (pApp != nullptr)
            pApp->Tick();
    }

    void Tick()
    {
        if (m_bEnded) {
            // The quit waits for the system's move or size loop to take the
            // release End let go of (a tick of that loop's comes here), or
            // for the bound on that.
            if (m_bQuitPending && (::GetCapture() == nullptr || ::GetTickCount() - m_dwEnded > kReleaseBoundMs)) {
                m_bQuitPending = false;
                ::PostQuitMessage(0);
            }
            return;
        }
        if (m_bBusy) {
            // A tick that comes while the step runs comes from the step's
            // own pump, deeper in the stack than the tick that began the
            // step.  One that comes from as high as that or higher means
            // the step never returned: a fault inside it, which the
            // system's guard around timer callbacks swallowed, unwound it,
            // and the script would wait for it for ever.
            if (StackMark() >= m_pStepStackMark) {
                m_failures.push_back(StepName(m_nRunningStep) +
                                     " never returned: a fault inside it ended it (the system swallows a fault "
                                     "in a timer callback)");
                End();
            }
            return;
        }
        if (::GetTickCount() - m_dwStepEnded > m_dwStepBoundMs) {
            m_failures.push_back("the script stopped at " + StepName(m_nNextStep) + " of " +
                                 std::to_string(m_steps.size()) + ": " +
                                 (m_nextReady ? m_nextWhat + " did not come" : std::string("no idle pass came")) +
                                 " within the bound");
            End();
            return;
        }
        if (m_nextReady ? !m_nextReady() : m_nIdlePasses <= m_nPassesAtLastStep)
            return;
        m_nextReady = nullptr;
        if (m_nNextStep >= m_steps.size()) {
            End();
            return;
        }
        m_nPassesAtLastStep = m_nIdlePasses;
        // A step may pump (a modal loop of its own): the tick that comes
        // meanwhile waits for it, unless the step runs that loop through
        // RunModal.
        m_bBusy = true;
        m_nRunningStep = m_nNextStep++;
        m_pStepStackMark = StackMark();
        m_steps[m_nRunningStep]();
        m_bBusy = false;
        m_dwStepEnded = ::GetTickCount();
    }

    static LRESULT CALLBACK OnCallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        CScriptedApp* pApp = Current();
        if (nCode == HC_ACTION && pApp != nullptr && pMsg->message == WM_KICKIDLE && pMsg->lParam == 0)
            ++pApp->m_nIdlePasses;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    // Where the stack of the tick that calls it stands (it grows down).
    __attribute__((noinline)) static const void* StackMark() { return __builtin_frame_address(0); }

    // "step 3", with the table's words for it when the steps came from a
    // table.
    std::string StepName(size_t nStep) const
    {
        std::string name = "step " + std::to_string(nStep);
        if (nStep < m_stepNames.size())
            name += " (" + m_stepNames[nStep] + ")";
        return name;
    }

    void End()
    {
        m_bEnded = true;
        m_dwEnded = ::GetTickCount();
        // A menu the system tracks would take the quit message for itself.
        ::EndMenu();
        // So would the loop in which the system moves or sizes a window
        // for a button the system's input holds down (a press on a
        // floating frame's border): the button is let go, and the quit is
        // posted once that loop has ended.
        if (::GetCapture() != nullptr && LetGoOfHeldButtons()) {
            m_bQuitPending = true;
            return;
        }
        ::PostQuitMessage(0);
    }

    // Lets go of the mouse buttons the system's input holds down; false
    // when none is.
    static bool LetGoOfHeldButtons()
    {
        bool bAny = false;
        const struct {
            int nKey;
            DWORD dwUp;
        } buttons[] = {{VK_LBUTTON, MOUSEEVENTF_LEFTUP}, {VK_RBUTTON, MOUSEEVENTF_RIGHTUP}};
        for (const auto& button : buttons) {
            if (::GetAsyncKeyState(button.nKey) >= 0)
                continue;
            INPUT input = {};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = button.dwUp;
            bAny = ::SendInput(1, &input, sizeof input) == 1 || bAny;
        }
        return bAny;
    }

    std::vector<Step> m_steps;
    std::vector<std::string> m_stepNames;  // the table's words for the steps, when they came from one
    size_t m_nNextStep = 0;
    size_t m_nRunningStep = 0;
    int m_nIdlePasses = 0;
    int m_nPassesAtLastStep = 0;
    DWORD m_dwStepEnded = 0;    // the bound on the next step counts from here
    DWORD m_dwStepBoundMs = DWORD(kEventBoundMs);
    bool m_bBusy = false;
    const void* m_pStepStackMark = nullptr;  // the stack of the tick that began the running step
    bool m_bEnded = false;
    bool m_bQuitPending = false;  // End let go of a held button: the quit waits for the loop that held it
    DWORD m_dwEnded = 0;
    static constexpr DWORD kReleaseBoundMs = 2000;
    std::string m_nextWhat;
    std::function<bool()> m_nextReady;  // null: the next step waits for an idle pass
    std::vector<std::string> m_failures;
};

// A table of steps written as the test goes: `step("what", run)` adds a
// row; its words, often made on the fly, live as long as the table.
class CStepTable {
public:
    void operator()(std::string what, CScriptedApp::Step run)
    {
        m_words.push_back(std::move(what));
        m_rows.push_back({m_words.back().c_str(), std::move(run)});
    }
    const std::vector<CScriptedApp::NamedStep>& Rows() const { return m_rows; }

private:
    std::deque<std::string> m_words;
    std::vector<CScriptedApp::NamedStep> m_rows;
};

// The commands a test saw run, for its failure messages: " 0x8B01 0x8B02",
// or " none".
inline std::string ListedCommands(const std::vector<UINT>& commands)
{
    std::string text;
    for (UINT nID : commands) {
        char id[16];
        std::snprintf(id, sizeof id, " 0x%X", nID);
        text += id;
    }
    return text.empty() ? " none" : text;
}

// The commands seen run since the last look (taken out of ran, which is
// empty again) against those that should have run; the words of a
// difference begin with what: "<what>ran 0x8B01, not 0x8B02".
inline void CheckCommandsRan(CScriptedApp& app, std::vector<UINT>& ran, const std::vector<UINT>& expected,
                             const std::string& what = "")
{
    std::vector<UINT> taken;
    taken.swap(ran);
    app.Check(taken == expected, what + "ran" + ListedCommands(taken) + ", not" + ListedCommands(expected));
}

} // namespace trovtest
