// Entry point of every test executable.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/common/CrashNetWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HandlerFailuresWin.h"

namespace {

// A test program that runs beside the others (its own ctest entry, started
// at the same time) gets a desktop of its own when TROV_TEST_DESKTOP names
// one: the cursor, the foreground window and the mouse messages that moving
// windows cause belong to a desktop, so its windows and the other programs'
// windows no longer answer each other's hit tests or take each other's
// mouse moves.  The name is read whatever its length (an entry's name can be
// long: tests/CMakeLists.txt).  Empty when none is asked for.
std::string OwnDesktopName()
{
    const DWORD size = ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", nullptr, 0);
    if (size <= 1)
        return std::string();
    std::string name(size, '\0');
    const DWORD n = ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", name.data(), size);
    name.resize(n < size ? n : 0);
    return name;
}

// A program asked for a desktop of its own that cannot have it must not run
// on the desktop the other programs share, where it and they would take each
// other's input: it says why and runs no test.
bool UseOwnDesktopIfAsked()
{
    const std::string name = OwnDesktopName();
    if (name.empty())
        return true;
    HDESK desktop = ::CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr || !::SetThreadDesktop(desktop)) {
        std::fprintf(stderr, "test program: could not run on its own desktop \"%s\" (error %lu); no test runs\n",
                     name.c_str(), ::GetLastError());
        return false;
    }
    return true;
}

// Whether the desktop asked for could not be had (main then runs no test).
bool g_ownDesktopRefused = false;

// The desktop is taken before the program's static objects are made (the
// lowest constructor priority runs first), and so before the first window
// of the thread, as the system requires.  The library's UI environment
// takes screen DCs as it is made, and the system keeps each cached DC bound
// to the window it was last taken for: taken before the switch, two stayed
// bound to the desktop window of the desktop the program started on, a
// window of another desktop after it, whose style Wine's server was then
// asked for at every move of a child window (four requests a move, a sixth
// of all the requests of the damaged layouts' tests).
__attribute__((constructor(101))) void TakeOwnDesktopAsTheProgramStarts()
{
    g_ownDesktopRefused = !UseOwnDesktopIfAsked();
}

// Fails each test during which the crash net caught an exception (one the
// system swallowed inside a window callback, where the test would otherwise
// go on and pass), the guarded allocator found a block written past its
// end or after it was freed, or a framework window's handler let an
// exception escape that no scope of the test expected; and each test after
// which a heap of the process is damaged.  Test end events reach the
// listeners last added first, so the failure is the test's before the
// result printer reports it.
class CrashNetListener : public ::testing::EmptyTestEventListener {
public:
    // The runner names a file that the test framework makes as its run
    // starts and deletes as it ends (TEST_PREMATURE_EXIT_FILE): a file
    // left says that the program ended before its tests did
    // (scripts/wine-run).  The framework has made it by now; a test program
    // that a test starts (a probe of the net) must neither make it again
    // nor delete it, so the programs this one starts do not inherit it.
    // The run's mark tells the runner that the run began: a program that
    // ends without it ran no test.
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        ::_putenv("TEST_PREMATURE_EXIT_FILE=");
        if (m_marks)
            trovtest::WriteTestRunBeganMark();
    }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        trovtest::SetCrashNetActivity(name.c_str());
        if (m_marks)
            trovtest::WriteTestMark(name.c_str());
        m_handlerFailures.Begin();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        trovtest::SweepGuardedHeap();
        trovtest::CaughtCrash crash;
        if (trovtest::TakeCaughtCrash(crash)) {
            char text[768];
            trovtest::DescribeCaughtCrash(crash, text, sizeof text);
            if (crash.finding[0] != '\0')
                ADD_FAILURE() << "the program damaged a block of the heap: " << text;
            else
                ADD_FAILURE() << "the program crashed (the system may have swallowed it inside a window callback): "
                              << text;
        }
        const std::string failures = m_handlerFailures.Unexpected();
        if (!failures.empty())
            ADD_FAILURE() << "an exception escaped a handler and the framework swallowed it: " << failures
                          << " (a test that makes a handler throw on purpose says so with "
                          << "trovtest::ExpectHandlerFailures)";
        // Once damaged, a heap stays so: the first test after which it is
        // found fails, and the ones after it are not blamed as well.
        HANDLE heap = nullptr;
        if (!m_heapDamageReported && !trovtest::ProcessHeapsValid(&heap)) {
            m_heapDamageReported = true;
            ADD_FAILURE() << "a heap of the process (" << heap << ") is damaged after this test: a write into a freed "
                          << "or foreign block (Wine's err:heap lines above tell where)";
        }
        trovtest::SetCrashNetActivity(nullptr);
    }

private:
    const bool m_marks = trovtest::TestMarksWanted();
    bool m_heapDamageReported = false;
    trovtest::HandlerFailureWatch m_handlerFailures;
};

// Fails a test that leaves a quit message in the thread's queue (a main
// window destroyed while it was still the application's main window): the
// next test's message loop or modal dialog would end at once.
class LeftQuitListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            ADD_FAILURE() << "the test left a quit message (code " << int(msg.wParam)
                          << ") for a later loop: was a main window destroyed before it stopped being the main window?";
    }
};

// A crash caught outside every test (a suite's set-up or tear-down, static
// destruction before the end of main) fails the program.  This is the last
// check: what the net catches later (a thread that ends as the program
// ends, a static object's destructor) ends the program at once, failed.
bool CrashOutsideTests()
{
    trovtest::SweepGuardedHeap();
    trovtest::SetCrashNetActivity("the program's end, after its last test");
    trovtest::CloseCrashNetChecks();
    trovtest::CaughtCrash crash;
    if (!trovtest::TakeCaughtCrash(crash))
        return false;
    char text[768];
    trovtest::DescribeCaughtCrash(crash, text, sizeof text);
    std::fprintf(stderr, "test program crashed outside the tests: %s\n", text);
    return true;
}

} // namespace
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // A crash nothing handles, on any thread, ends the program with a line
    // that names the test that was running, even under --gtest_brief.
    trovtest::InstallCrashNet();
    if (g_ownDesktopRefused)
        return 1;
#endif
    ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftQuitListener);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CrashNetListener);
    const int result = RUN_ALL_TESTS();
    return CrashOutsideTests() ? 1 : result;
#else
    return RUN_ALL_TESTS();
#endif
}
