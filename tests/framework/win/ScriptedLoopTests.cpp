// The tests' scripted loop (tests/common/ScriptedLoopWin.h) bounds each
// step, not the script: a script whose steps each come well within the
// bound runs to its end however long it takes altogether (a loaded machine
// runs a long table many times slower), and a step whose idle pass or
// condition never comes still ends the loop at the bound, naming it.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"

#include <string>
#include <vector>

namespace {

constexpr DWORD kStepBoundMs = 1500;

TEST(ScriptedLoopTest, EachStepHasTheBoundAndAStepThatNeverComesEndsTheLoop)
{
    trovtest::InitFrameworkForTests();
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const auto slowStep = [] { ::Sleep(kStepBoundMs * 2 / 5); };
    struct Case {
        const char* name;
        bool bNeverReady;     // the second step waits for a condition that never holds
        const char* expected; // the finding, or null for none
    };
    const Case cases[] = {
        // Four steps of two fifths of the bound each: the script takes
        // longer than the bound, and no step does.
        {"a script longer than the bound", false, nullptr},
        {"a condition that never holds",
         true,
         "the script stopped at step 2 (the step after the wait) of 4: the never-ready did not come within the bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trovtest::CScriptedApp app;
        app.SetStepBound(kStepBoundMs);
        int nRun = 0;
        const std::vector<trovtest::CScriptedApp::NamedStep> table = {
            {"a slow step", [&] { slowStep(); ++nRun; }},
            {"a slow step that may wait",
             [&] {
                 slowStep();
                 ++nRun;
                 if (c.bNeverReady)
                     app.NextWhen("the never-ready", [] { return false; });
             }},
            {"the step after the wait", [&] { slowStep(); ++nRun; }},
            {"the last slow step", [&] { slowStep(); ++nRun; }},
        };
        const DWORD dwStart = ::GetTickCount();
        const std::vector<std::string> findings = app.RunTable(&main, table);
        const DWORD dwTook = ::GetTickCount() - dwStart;
        if (c.expected == nullptr) {
            EXPECT_TRUE(findings.empty()) << "after " << dwTook << " ms: " << trovtest::CScriptedApp::Joined(findings);
            EXPECT_EQ(4, nRun);
        } else {
            ASSERT_EQ(1u, findings.size()) << trovtest::CScriptedApp::Joined(findings);
            EXPECT_EQ(c.expected, findings[0]);
            EXPECT_EQ(2, nRun);
        }
        trovtest::PumpPending();
    }
    main.DestroyWindow();
}

} // namespace
