// The test programs' crash net (tests/common/CrashNetWin.h): each probe
// below does one kind of damage on purpose; the test runs this program
// again with only that probe (the probes are disabled in every ordinary run)
// and reads what the second run reports.  A crash the system swallows inside
// a window callback (also a call the system makes to a code address the
// program handed it, on the test's thread or a worker's, and a system
// control's fault on a bad pointer a worker sent it), a write into a freed
// heap block, a block written past its end or after it was freed (new and
// malloc alike), an exception that a framework window's handler lets escape
// or a modal loop swallows, a fault inside a scripted loop's step that the
// system's timer guard swallows, and a fault inside a helper program a
// test starts must each fail the probe, naming it (a probe run that hangs
// is ended at a bound, and fails); the system's own probing,
// which it handles itself, and a handler failure the test expects must not.
// Damage as the program ends, after its last test (a worker's stack
// overflow, a fault in a thread-detach callback or in a per-thread object
// that such a callback ends, a heap damaged by an atexit function or a
// static object's destructor, abort() in an atexit function), must end the
// run with its code.  A fault in a DLL's own DllMain or TLS callback, which
// the system's loader swallows, fails the probe that unloads it, or ends
// the run as the process ends.  Some probes are run by ctest entries of
// their own instead, for only the runner sees what they do: a C++ exception
// the system swallows (framework_SwallowedExceptionWatch), a crashed
// program's line and a line of the net in a run that ends with 0
// (framework_CrashLineWatch, framework_NetLineWatch), and a run that ends
// with 0 in the middle of a test (framework_PrematureExitWatch_*).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/PerThread.h"
#include "framework/win/Dialog.h"
#include "framework/win/Wnd.h"
#include "tests/common/CrashNetWin.h"
#include "tests/common/EmptyTemplateDialogWin.h"
#include "tests/common/HandlerFailuresWin.h"
#include "tests/common/HelperProgramWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"

namespace {

// Far below every mapping: reading or writing there faults.  Volatile, so
// the compiler cannot see the address and put a trap in place of the access.
volatile ULONG_PTR g_unmappedAddress = 0x10;

LRESULT CALLBACK FaultingOnDestroyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        return *reinterpret_cast<volatile int*>(g_unmappedAddress);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK MeasuringOnDestroyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {   // the C runtime's strlen faults, called from here (not as a tail call)
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(g_unmappedAddress));
        ::SetWindowTextA(hWnd, length > 0 ? "some" : "");
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK ConvertingOnDestroyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {   // the system's conversion writes to the bad address, called from here
        const int written = ::MultiByteToWideChar(CP_ACP, 0, "some text", -1,
                                                  reinterpret_cast<LPWSTR>(g_unmappedAddress), 16);
        ::SetWindowTextA(hWnd, written > 0 ? "some" : "");
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Deeper and deeper until the stack runs out (the buffer and the use of
// its result keep the compiler from turning the recursion into a loop).
volatile bool g_descend = true;

int Descend(int depth)
{
    volatile char frame[512];
    frame[0] = char(depth);
    return g_descend ? Descend(depth + 1) + frame[0] : frame[0];
}

using ProbeFunction = void (*)();
volatile ProbeFunction g_noFunction = nullptr;

// WM_DESTROY of the probe window does what the probe names.
enum class DestroyFault { StackOverflow, IllegalInstruction, NullFunctionCall, HeapCorruptionStatus };

template <DestroyFault fault>
LRESULT CALLBACK FaultOnDestroyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DESTROY)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (fault == DestroyFault::StackOverflow)
        return Descend(0);
    if (fault == DestroyFault::IllegalInstruction)
        __builtin_trap();
    if (fault == DestroyFault::NullFunctionCall)
        g_noFunction();
    if (fault == DestroyFault::HeapCorruptionStatus)
        ::RaiseException(0xC0000374, 0, 0, nullptr);   // as the system raises it for a damaged heap
    return 0;
}

// WM_DESTROY of the probe window hands the system a code address that holds
// none, which the system then calls: as a window enumeration's callback, or
// as a window procedure.
enum class HandedCode { EnumWindowsCallback, WindowProcedure };

template <HandedCode handed>
LRESULT CALLBACK HandBadCodeOnDestroyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DESTROY)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (handed == HandedCode::EnumWindowsCallback)
        ::EnumWindows(reinterpret_cast<WNDENUMPROC>(g_unmappedAddress), 0);
    else
        ::CallWindowProcA(reinterpret_cast<WNDPROC>(g_unmappedAddress), hWnd, WM_USER, 0, 0);
    return 0;
}

// A window whose handler of a posted message faults.
const UINT WM_PROBE_FAULT_WHEN_DISPATCHED = WM_APP + 44;

LRESULT CALLBACK FaultingOnPostedMessageProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PROBE_FAULT_WHEN_DISPATCHED)
        return *reinterpret_cast<volatile int*>(g_unmappedAddress);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The system's own probing: it reads the bad address itself, catches the
// fault and answers.  The answers are kept, so that the calls stay.
volatile bool g_probedBadRead = false;
volatile int g_probedLength = -1;

void ProbeTheBadAddressThroughTheSystem()
{
    g_probedBadRead = ::IsBadReadPtr(reinterpret_cast<const void*>(g_unmappedAddress), 4) != FALSE;
    g_probedLength = ::lstrlenA(reinterpret_cast<const char*>(g_unmappedAddress));
}

const UINT WM_PROBE_THE_SYSTEMS_PROBING = WM_APP + 43;

LRESULT CALLBACK SystemProbingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY || message == WM_PROBE_THE_SYSTEMS_PROBING) {
        ProbeTheBadAddressThroughTheSystem();
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A C++ exception out of a window procedure that is not a framework
// window's, inside the system's callback (WM_DESTROY).
LRESULT CALLBACK ThrowingOnDestroyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        throw std::runtime_error("out of a plain window procedure");
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND MakeProbeWindow(const char* className, WNDPROC proc)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    ::RegisterClassA(&windowClass);
    return ::CreateWindowA(className, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

// Makes and destroys a probe window on a worker thread of its own (the
// window is the worker's: its WM_DESTROY runs there).
void DestroyAProbeWindowOnAWorker(const char* className, WNDPROC proc)
{
    bool made = false;
    std::thread worker([&] {
        HWND window = MakeProbeWindow(className, proc);
        made = window != nullptr;
        ::DestroyWindow(window);
    });
    worker.join();
    EXPECT_TRUE(made);
}

// A worker thread sends a window of the test's thread a message while the
// test's thread runs its message loop, which delivers the message there.
void SendFromAWorker(HWND window, void (*send)(HWND))
{
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        send(window);
        sent = true;
    });
    const bool answered = trovtest::PumpUntil([&] { return sent.load(); });
    worker.join();
    EXPECT_TRUE(answered);
}

// An edit control of the test's thread, which a worker sends a bad pointer
// to fill in: the control writes there on the test's thread, inside its
// message loop, where no frame of the program lies between the control's
// window procedure and the system's callback dispatcher.
void SendABadPointerToAnEditFromAWorker(void (*send)(HWND))
{
    trovtest::InitFrameworkForTests();
    HWND edit = ::CreateWindowExA(0, "EDIT", "some text", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    SendFromAWorker(edit, send);
    ::DestroyWindow(edit);
}

// A framework window whose handlers throw what the probes name.
const UINT WM_PROBE_OUT_OF_RANGE = WM_APP + 40;
const UINT WM_PROBE_NOT_SUPPORTED = WM_APP + 41;

class CThrowingProbeWnd : public CWnd {
public:
    BOOL CreateHidden()
    {
        return CreateEx(0, nullptr, "throwing probe", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    }

protected:
    LRESULT OnOutOfRange(WPARAM row, LPARAM)
    {
        const std::vector<int> rows(3);
        return rows.at(row);
    }
    LRESULT OnNotSupported(WPARAM, LPARAM) { AfxThrowNotSupportedException(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingProbeWnd, CWnd)
    ON_MESSAGE(WM_PROBE_OUT_OF_RANGE, &CThrowingProbeWnd::OnOutOfRange)
    ON_MESSAGE(WM_PROBE_NOT_SUPPORTED, &CThrowingProbeWnd::OnNotSupported)
END_MESSAGE_MAP()

void SendToAThrowingWindow(UINT message)
{
    trovtest::InitFrameworkForTests();
    CThrowingProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateHidden());
    wnd.SendMessage(message, 7);
    wnd.DestroyWindow();
}

// A modal dialog from a template in memory.
class CProbeDialog : public trovtest::CEmptyTemplateDialog {
public:
    CProbeDialog() : CEmptyTemplateDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME) {}
};

// A modal dialog whose PreTranslateMessage throws on a message its loop
// pumps: the modal call swallows the exception and answers -1.
const UINT WM_PROBE_STOP_THE_LOOP = WM_APP + 42;

class CLoopStoppingProbeDialog : public CProbeDialog {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_PROBE_STOP_THE_LOOP)
            AfxThrowNotSupportedException();
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_PROBE_STOP_THE_LOOP);
        return TRUE;
    }
};

// A modal dialog whose initialisation throws, inside the system's dialog
// procedure: the dialog ends at once.
class CInitFailingProbeDialog : public CProbeDialog {
protected:
    BOOL OnInitDialog() override { AfxThrowNotSupportedException(); }
};

// Writes bytes where the compiler cannot see (the pointer is read back
// from a volatile variable, and the function is not inlined): the probes'
// damage happens as written.
char* volatile g_damagedBlock = nullptr;

__attribute__((noinline)) void WriteBytes(std::size_t from, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        g_damagedBlock[from + i] = char(0x55 + i);
}

// Sets a variable of this process's environment (which the programs it
// starts inherit) for the length of a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        ::SetEnvironmentVariableA(name, value);
    }
    ~ScopedEnvironment() { ::SetEnvironmentVariableA(m_name, nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
};

// What a second run of this program with one probe printed, and how it ended.
struct ProbeRun {
    // False when the run could not be started (its pipe or its process could
    // not be made): startError holds the system's error, and nothing else
    // is known.  A run that started may still end with any code, ~0 too.
    bool started = false;
    DWORD startError = 0;
    DWORD exitCode = 0;
    std::string output;
    bool endedAtTheBound = false;   // it hung: this program ended it
    // What a first run that left nothing of its own did, when this is the
    // run started once more after it (empty otherwise).
    std::string firstRun;
};

// A probe run that has not ended by then hangs (a net that lets a fault
// leave the program waiting for ever): it is ended, and the case fails.
constexpr DWORD kProbeRunBoundMs = 90000;
constexpr DWORD kProbeRunEndedAtTheBound = 0xDEAD;

ProbeRun RunProbeOnce(const char* probe)
{
    ProbeRun run;
    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string commandLine = std::string("\"") + program + "\" --gtest_brief=1 --gtest_also_run_disabled_tests " +
                              "--gtest_filter=CrashNetProbe." + probe;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        run.startError = ::GetLastError();
        return run;
    }
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // Wine writes its reports of the probe run to this program's own error
    // output, where this program's watcher would take them for damage of
    // its own: the probe runs with the heap checks on (so freed blocks are
    // filled and checked) but Wine's error class off (its heap errors and
    // its line for a swallowed exception); the probe's own net reports what
    // it finds.
    char savedDebug[256] = "";
    const DWORD savedLength = ::GetEnvironmentVariableA("WINEDEBUG", savedDebug, sizeof savedDebug);
    ::SetEnvironmentVariableA("WINEDEBUG", "-all,warn+heap");
    // The probe runs on the default desktop even when this program runs on
    // one of its own (TROV_TEST_DESKTOP): started on this thread's desktop,
    // the probe's first window would start the system's desktop process
    // there, which inherits the pipe's write end and so keeps the read
    // below from ever ending.
    // The name is kept whatever its length (an entry's can be long).
    std::string savedDesktop(::GetEnvironmentVariableA("TROV_TEST_DESKTOP", nullptr, 0), '\0');
    const DWORD desktopLength = savedDesktop.empty() ? 0
                                                     : ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", savedDesktop.data(),
                                                                                 DWORD(savedDesktop.size()));
    ::SetEnvironmentVariableA("TROV_TEST_DESKTOP", nullptr);
    char defaultDesktop[] = "WinSta0\\Default";
    startup.lpDesktop = defaultDesktop;
    // The guards are part of the net the probes try, also in a run that
    // turned them off to measure what they cost.
    char savedGuards[8] = "";
    const DWORD guardsLength = ::GetEnvironmentVariableA("TROV_GUARDED_HEAP", savedGuards, sizeof savedGuards);
    ::SetEnvironmentVariableA("TROV_GUARDED_HEAP", nullptr);
    PROCESS_INFORMATION process = {};
    const BOOL started = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                          &startup, &process);
    const DWORD startError = started ? 0 : ::GetLastError();
    ::SetEnvironmentVariableA("WINEDEBUG", savedLength > 0 && savedLength < sizeof savedDebug ? savedDebug : nullptr);
    ::SetEnvironmentVariableA("TROV_TEST_DESKTOP",
                              desktopLength > 0 && desktopLength < savedDesktop.size() ? savedDesktop.c_str()
                                                                                        : nullptr);
    ::SetEnvironmentVariableA("TROV_GUARDED_HEAP",
                              guardsLength > 0 && guardsLength < sizeof savedGuards ? savedGuards : nullptr);
    if (!started) {
        // A process that ended in its start may have said why on its error
        // output before its creation failed.
        ::CloseHandle(writeEnd);
        char said[4096];
        DWORD available = 0;
        DWORD got = 0;
        if (::PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
            ::ReadFile(readEnd, said, std::min<DWORD>(available, sizeof said), &got, nullptr))
            run.output.assign(said, got);
        ::CloseHandle(readEnd);
        run.startError = startError;
        return run;
    }
    run.started = true;
    ::CloseHandle(writeEnd);
    // Read until every writer closed its end (the run, and what it started),
    // and no longer than the bound: a read that waited for the writers
    // would hang with a run that hangs.
    char buffer[4096];
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr))
            break;
        DWORD got = 0;
        if (available > 0 && ::ReadFile(readEnd, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) &&
            got > 0) {
            run.output.append(buffer, got);
            continue;
        }
        if (::GetTickCount() - dwStart > kProbeRunBoundMs) {
            if (::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(process.hProcess, kProbeRunEndedAtTheBound);
                run.endedAtTheBound = true;
            }
            break;
        }
        ::Sleep(10);
    }
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, 60000);
    ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return run;
}

// A probe run whose program never ran is most often a process that Wine
// ended in its start, which a busy machine seldom sees and not twice at
// once (the runner, scripts/wine-run, meets it too): ended before its start
// was done, its creation fails with ERROR_INTERNAL_ERROR; just after, it
// ends with 0 having written nothing (every run of this program prints the
// test filter first).  Such a run is started once more, and that run's end
// stands, saying what the first did; a probe that really ends without a
// word does so again and fails.
ProbeRun RunProbe(const char* probe)
{
    ProbeRun first = RunProbeOnce(probe);
    if (first.started && !first.output.empty())
        return first;
    ProbeRun run = RunProbeOnce(probe);
    run.firstRun = first.started ? "a first run ended with the code " + std::to_string(first.exitCode) +
                                       " having written nothing"
                                 : "a first run could not be started: error " + std::to_string(first.startError) +
                                       (first.output.empty() ? "" : ", having written: " + first.output);
    return run;
}

// The probe run's output, shown when a check fails: its heap reports are
// what the probe was made for, so their channel name is changed, lest this
// program's own watcher take them for damage of its own.
std::string Shown(const ProbeRun& run)
{
    std::string text = run.firstRun.empty() ? run.output : "(" + run.firstRun + "; this is the second)\n" + run.output;
    for (std::size_t at = text.find(":heap:"); at != std::string::npos; at = text.find(":heap:", at))
        text.replace(at, 6, ":heap(probe):");
    return text;
}

} // namespace

// The probes: each fails when the net works.
TEST(CrashNetProbe, DISABLED_AccessViolationInsideWindowCallback)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeDestroy", FaultingOnDestroyProc);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);   // WM_DESTROY faults inside the system's callback
    EXPECT_FALSE(::IsWindow(window));
}

TEST(CrashNetProbe, DISABLED_AccessViolationInARuntimeCallFromACallback)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeMeasure", MeasuringOnDestroyProc);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
}

TEST(CrashNetProbe, DISABLED_AccessViolationInASystemCallFromACallback)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeConvert", ConvertingOnDestroyProc);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
}

template <DestroyFault fault>
void DestroyAProbeWindowThat(const char* className)
{
    HWND window = MakeProbeWindow(className, FaultOnDestroyProc<fault>);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
}

TEST(CrashNetProbe, DISABLED_StackOverflowInsideWindowCallback)
{
    DestroyAProbeWindowThat<DestroyFault::StackOverflow>("TrovCrashNetProbeStackOverflow");
}

// A crash the system swallowed first, then the stack overflow: left to
// Wine, this process ended with the exit code 0.
TEST(CrashNetProbe, DISABLED_StackOverflowAfterASwallowedCrash)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeDestroyFirst", FaultingOnDestroyProc);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
    DestroyAProbeWindowThat<DestroyFault::StackOverflow>("TrovCrashNetProbeStackOverflowLater");
}

TEST(CrashNetProbe, DISABLED_IllegalInstructionInsideWindowCallback)
{
    DestroyAProbeWindowThat<DestroyFault::IllegalInstruction>("TrovCrashNetProbeIllegalInstruction");
}

TEST(CrashNetProbe, DISABLED_NullFunctionCallInsideWindowCallback)
{
    DestroyAProbeWindowThat<DestroyFault::NullFunctionCall>("TrovCrashNetProbeNullFunctionCall");
}

TEST(CrashNetProbe, DISABLED_HeapCorruptionStatusInsideWindowCallback)
{
    DestroyAProbeWindowThat<DestroyFault::HeapCorruptionStatus>("TrovCrashNetProbeHeapCorruptionStatus");
}

// The crash net's filter of exceptions nothing handles, with a step after
// it that says when it returned: the net must end the process itself, not
// leave it to the system (whose debugger may end it with 0, or after the
// program returned 0).
LPTOP_LEVEL_EXCEPTION_FILTER g_netsFilter = nullptr;

LONG WINAPI AfterTheNetsFilter(EXCEPTION_POINTERS* pInfo)
{
    const LONG result = g_netsFilter != nullptr ? g_netsFilter(pInfo) : EXCEPTION_CONTINUE_SEARCH;
    trovtest::WriteErrorLine("probe: the crash net's filter returned, leaving the crashed process to the system");
    return result;
}

void WatchTheNetsFilter() { g_netsFilter = ::SetUnhandledExceptionFilter(AfterTheNetsFilter); }

// A code address that holds none, handed to the system, which calls it.
TEST(CrashNetProbe, DISABLED_BadEnumCallbackFromTheTestBody)
{
    WatchTheNetsFilter();
    // A window of its own, so that there is one to enumerate.
    HWND window = MakeProbeWindow("TrovCrashNetProbeEnumerated", ::DefWindowProcA);
    ASSERT_NE(window, nullptr);
    ::EnumWindows(reinterpret_cast<WNDENUMPROC>(g_unmappedAddress), 0);
    ::DestroyWindow(window);
}

// A code address that holds none, handed to the system's thread pool: the
// fault comes on a worker the system started, with no frame of the
// program on its stack, and nothing handles it.  The test's body goes on
// meanwhile and ends; the process must not end with 0 all the same.
TEST(CrashNetProbe, DISABLED_BadCallbackOnAPoolWorker)
{
    WatchTheNetsFilter();
    ASSERT_TRUE(::QueueUserWorkItem(reinterpret_cast<LPTHREAD_START_ROUTINE>(g_unmappedAddress), nullptr,
                                    WT_EXECUTEDEFAULT));
    ::Sleep(300);
    // A busy machine may start the worker later: the run waits for its end
    // within the tests' bound rather than pass for want of the fault.
    ::Sleep(DWORD(trovtest::kEventBoundMs));
}

namespace {

// Damage on a thread that starts as the program ends, after its last test:
// a function the probe registers with atexit starts the thread and waits
// for its end (within the tests' bound).
enum class LateDamage { StackOverflow, FaultAtTheThreadsDetach, PerThreadObjectFaultingAtItsEnd };
std::atomic<LateDamage> g_lateDamage{LateDamage::StackOverflow};
// The thread whose thread-detach call (below) faults.
std::atomic<DWORD> g_faultAtDetachOf{0};

// A thread's object whose end faults.
struct FaultingAtItsEnd {
    ~FaultingAtItsEnd() { *reinterpret_cast<volatile int*>(g_unmappedAddress) = 1; }
};
CPerThread<FaultingAtItsEnd> s_faultingAtItsEnd;

DWORD WINAPI LateThread(LPVOID)
{
    switch (g_lateDamage.load()) {
    case LateDamage::StackOverflow:
        return DWORD(Descend(0));
    case LateDamage::FaultAtTheThreadsDetach:
        g_faultAtDetachOf = ::GetCurrentThreadId();
        return 0;
    case LateDamage::PerThreadObjectFaultingAtItsEnd:
        // Made in the thread's first fiber, and the thread ends in its
        // second: the framework's last thread-detach callback ends it.
        if (::ConvertThreadToFiber(nullptr) == nullptr)
            return 1;
        s_faultingAtItsEnd.Get();
        if (LPVOID second = ::CreateFiber(0, [](LPVOID) { ::ExitThread(0); }, nullptr))
            ::SwitchToFiber(second);
        return 2;
    }
    return 0;
}

void StartALateThreadAndWaitForIt()
{
    HANDLE thread = ::CreateThread(nullptr, 0, LateThread, nullptr, 0, nullptr);
    if (thread == nullptr)
        return;
    ::WaitForSingleObject(thread, DWORD(trovtest::kEventBoundMs));
    ::CloseHandle(thread);
}

void NTAPI FaultAtALateThreadsDetach(PVOID, DWORD reason, PVOID)
{
    const DWORD faulting = g_faultAtDetachOf.load();
    if (reason == DLL_THREAD_DETACH && faulting != 0 && faulting == ::GetCurrentThreadId())
        *reinterpret_cast<volatile int*>(g_unmappedAddress) = 1;
}

} // namespace

// A thread-detach callback of the program's own; the system's loader
// swallows what faults in it.
extern "C" __attribute__((used, section(".CRT$XLM"))) const PIMAGE_TLS_CALLBACK trov_test_fault_at_late_detach =
    &FaultAtALateThreadsDetach;

// The probe itself passes; the damage comes after the program's last test.
TEST(CrashNetProbe, DISABLED_StackOverflowOnAWorkerAsTheProgramEnds)
{
    g_lateDamage = LateDamage::StackOverflow;
    std::atexit(StartALateThreadAndWaitForIt);
}

TEST(CrashNetProbe, DISABLED_FaultInAThreadDetachCallbackAfterTheLastTest)
{
    g_lateDamage = LateDamage::FaultAtTheThreadsDetach;
    std::atexit(StartALateThreadAndWaitForIt);
}

TEST(CrashNetProbe, DISABLED_PerThreadObjectFaultingAtItsEndAfterTheLastTest)
{
    g_lateDamage = LateDamage::PerThreadObjectFaultingAtItsEnd;
    std::atexit(StartALateThreadAndWaitForIt);
}

namespace {

// A freed guarded block written by a static object's destructor, when a
// probe asked for it: the static objects end after main has returned, after
// the program's last check (the library's own among them).
std::atomic<bool> g_writeIntoAFreedBlockAtStaticEnd{false};

struct WritingIntoAFreedBlockAtItsEnd {
    ~WritingIntoAFreedBlockAtItsEnd()
    {
        if (!g_writeIntoAFreedBlockAtStaticEnd.load())
            return;
        g_damagedBlock = new char[256];
        delete[] g_damagedBlock;
        WriteBytes(64, 2);
    }
};
WritingIntoAFreedBlockAtItsEnd s_writingIntoAFreedBlockAtItsEnd;

// Overwrites the two bytes in front of a block of the process's heap: the
// end of the heap's own header of the block.
__attribute__((noinline)) void OverwriteAProcessHeapBlocksHeader()
{
    auto* block = static_cast<volatile unsigned char*>(::HeapAlloc(::GetProcessHeap(), 0, 64));
    if (block == nullptr)
        return;
    block[-2] = 0;
    block[-1] = 0;
}

HMODULE LoadTheFaultingModule(int faultAt)
{
    HMODULE module = ::LoadLibraryA("trov_faulting_module.dll");
    auto arm = reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(::GetProcAddress(module, "FaultAtDetach")));
    if (arm != nullptr)
        arm(faultAt);
    return arm != nullptr ? module : nullptr;
}

DWORD WINAPI EndTheProcessWithZero(LPVOID)
{
    ::ExitProcess(0);
}

} // namespace

TEST(CrashNetProbe, DISABLED_ProcessHeapBlockDamagedInAnAtexitFunction)
{
    std::atexit(OverwriteAProcessHeapBlocksHeader);
}

TEST(CrashNetProbe, DISABLED_FreedBlockWrittenByAStaticObjectsDestructor)
{
    g_writeIntoAFreedBlockAtStaticEnd = true;
}

TEST(CrashNetProbe, DISABLED_AbortInATestsBody)
{
    std::abort();
}

TEST(CrashNetProbe, DISABLED_AbortInAnAtexitFunction)
{
    std::atexit([] { std::abort(); });
}

// A module of the program's own whose DllMain faults as the test unloads
// it, and one whose TLS callback faults as the process ends (the system's
// loader swallows both).
TEST(CrashNetProbe, DISABLED_FaultInADllsDllMainAtFreeLibrary)
{
    HMODULE module = LoadTheFaultingModule(1);
    ASSERT_NE(module, nullptr);
    ::FreeLibrary(module);
}

TEST(CrashNetProbe, DISABLED_FaultInADllsTlsCallbackAsTheProcessEnds)
{
    ASSERT_NE(LoadTheFaultingModule(2), nullptr);
}

// Run by ctest entries of their own (framework_PrematureExitWatch_*): the
// run ends with 0 in the middle of the test, before the end of its test
// run, which the runner fails on.
TEST(CrashNetProbe, DISABLED_EndWithZeroByExitProcessOnAWorker)
{
    HANDLE worker = ::CreateThread(nullptr, 0, EndTheProcessWithZero, nullptr, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    ::WaitForSingleObject(worker, DWORD(trovtest::kEventBoundMs));
    ::CloseHandle(worker);
}

TEST(CrashNetProbe, DISABLED_EndWithZeroByUnderscoreExitInATestsBody)
{
    _exit(0);
}

TEST(CrashNetProbe, DISABLED_EndWithZeroByExitInATestsBody)
{
    std::exit(0);
}

TEST(CrashNetProbe, DISABLED_BadEnumCallbackInsideWindowCallback)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeBadEnum", HandBadCodeOnDestroyProc<HandedCode::EnumWindowsCallback>);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
}

TEST(CrashNetProbe, DISABLED_BadWindowProcedureInsideWindowCallback)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeBadProc", HandBadCodeOnDestroyProc<HandedCode::WindowProcedure>);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
}

TEST(CrashNetProbe, DISABLED_BadEnumCallbackInsideAWorkersWindowCallback)
{
    DestroyAProbeWindowOnAWorker("TrovCrashNetProbeWorkerBadEnum",
                                 HandBadCodeOnDestroyProc<HandedCode::EnumWindowsCallback>);
}

TEST(CrashNetProbe, DISABLED_BadWindowProcedureInsideAWorkersWindowCallback)
{
    DestroyAProbeWindowOnAWorker("TrovCrashNetProbeWorkerBadProc",
                                 HandBadCodeOnDestroyProc<HandedCode::WindowProcedure>);
}

// A bad pointer a worker sends to a control of the test's thread.
TEST(CrashNetProbe, DISABLED_BadTextBufferSentFromAWorkerToAnEdit)
{
    SendABadPointerToAnEditFromAWorker(
        [](HWND edit) { ::SendMessageA(edit, WM_GETTEXT, 64, LPARAM(g_unmappedAddress)); });
}

TEST(CrashNetProbe, DISABLED_BadRectangleSentFromAWorkerToAnEdit)
{
    SendABadPointerToAnEditFromAWorker(
        [](HWND edit) { ::SendMessageW(edit, EM_GETRECT, 0, LPARAM(g_unmappedAddress)); });
}

// Run by its own ctest entry (framework_SwallowedExceptionWatch), not by
// the table below: the net records no C++ exception, and Wine's line for
// it, which the runner's watch reads, would land in the error output of the
// program that started the probe run (see RunProbe), and fail that one.
TEST(CrashNetProbe, DISABLED_ExceptionOutOfAPlainWindowProcedure)
{
    HWND window = MakeProbeWindow("TrovCrashNetProbeThrowing", ThrowingOnDestroyProc);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);
}

// Run by its own ctest entry (framework_CrashLineWatch), not by the table
// below: the line a crashed program writes, in a run that then ends with
// 0, as one did when Wine's debugger ended a crashed program with 0.  The
// runner's watch fails the run on the line alone.
TEST(CrashNetProbe, DISABLED_ACrashLineInARunThatEndsWithZero)
{
    trovtest::WriteErrorLine("\ntest program crashed: exception C0000005 (reading 0000000000000010) at "
                             "0000000000000010, in CrashNetProbe.DISABLED_ACrashLineInARunThatEndsWithZero");
}

// Run by its own ctest entry (framework_NetLineWatch), as the one above:
// the net's line of a fault, after part of a line of other output, in a
// run that then ends with 0, as one did when the process's exit overtook a
// worker whose stack overflowed right after the net wrote its line.  The
// runner's watch fails the run on the line alone.
TEST(CrashNetProbe, DISABLED_ANetLineInARunThatEndsWithZero)
{
    DWORD written = 0;
    static const char kPartOfALine[] = "part of a line, then ";
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), kPartOfALine, DWORD(sizeof kPartOfALine - 1), &written, nullptr);
    trovtest::WriteErrorLine("test net: stack overflow at 0x140061387 (addr2line 0x140061387), during "
                             "CrashNetProbe.DISABLED_ANetLineInARunThatEndsWithZero");
}

// A step of the tests' scripted loop pumps the message it posted, whose
// handler faults: the system's guard around the loop's timer callback
// swallows the fault, and the loop ends with a finding that names the step
// rather than waiting for the step to return.
TEST(CrashNetProbe, DISABLED_AccessViolationInAScriptedStepsPump)
{
    trovtest::InitFrameworkForTests();
    HWND window = MakeProbeWindow("TrovCrashNetProbeStepsPump", FaultingOnPostedMessageProc);
    ASSERT_NE(window, nullptr);
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    trovtest::CScriptedApp app;
    const std::vector<std::string> findings = app.RunTable(
        &main, {
                   {"a posted message pumped by the step",
                    [&] {
                        ::PostMessageA(window, WM_PROBE_FAULT_WHEN_DISPATCHED, 0, 0);
                        trovtest::PumpPending();
                    }},
                   {"the step after it", [] {}},
               });
    EXPECT_TRUE(findings.empty()) << trovtest::CScriptedApp::Joined(findings);
    main.DestroyWindow();
    ::DestroyWindow(window);
}

TEST(CrashNetProbe, DISABLED_WriteIntoAFreedHeapBlock)
{
    HANDLE heap = ::GetProcessHeap();
    auto* block = static_cast<volatile char*>(::HeapAlloc(heap, 0, 256));
    ASSERT_NE(block, nullptr);
    ::HeapFree(heap, 0, const_cast<char*>(block));
    block[64] = 0x55;
    block[65] = 0x66;
}

TEST(CrashNetProbe, DISABLED_StdExceptionOutOfAFrameworkHandler)
{
    SendToAThrowingWindow(WM_PROBE_OUT_OF_RANGE);
}

TEST(CrashNetProbe, DISABLED_FrameworkExceptionOutOfAFrameworkHandler)
{
    SendToAThrowingWindow(WM_PROBE_NOT_SUPPORTED);
}

TEST(CrashNetProbe, DISABLED_FrameworkExceptionThatStopsAModalLoop)
{
    trovtest::InitFrameworkForTests();
    CLoopStoppingProbeDialog dlg;
    dlg.DoModal();
}

TEST(CrashNetProbe, DISABLED_FrameworkExceptionOutOfADialogsInitialisation)
{
    trovtest::InitFrameworkForTests();
    CInitFailingProbeDialog dlg;
    dlg.DoModal();
}

TEST(CrashNetProbe, DISABLED_AHandlerFailureTheTestExpectsIsAllowed)
{
    trovtest::ExpectHandlerFailures expected;
    SendToAThrowingWindow(WM_PROBE_OUT_OF_RANGE);
    EXPECT_EQ(1, expected.Count());
}

TEST(CrashNetProbe, DISABLED_OverrunOfAFreedNewBlock)
{
    g_damagedBlock = new char[24];
    WriteBytes(24, 8);
    delete[] g_damagedBlock;
}

TEST(CrashNetProbe, DISABLED_OverrunOfAFreedMallocBlock)
{
    g_damagedBlock = static_cast<char*>(std::malloc(24));
    WriteBytes(24, 8);
    std::free(g_damagedBlock);
}

TEST(CrashNetProbe, DISABLED_WriteIntoAFreedNewBlock)
{
    g_damagedBlock = new char[256];
    delete[] g_damagedBlock;
    WriteBytes(64, 2);
}

TEST(CrashNetProbe, DISABLED_WriteIntoAFreedMallocBlock)
{
    g_damagedBlock = static_cast<char*>(std::malloc(256));
    std::free(g_damagedBlock);
    WriteBytes(64, 2);
}

TEST(CrashNetProbe, DISABLED_BlocksUsedWithinTheirBoundsAreAllowed)
{
    g_damagedBlock = new char[24];
    WriteBytes(0, 24);
    delete[] g_damagedBlock;
    g_damagedBlock = static_cast<char*>(std::malloc(256));
    WriteBytes(0, 256);
    g_damagedBlock = static_cast<char*>(std::realloc(g_damagedBlock, 300));
    WriteBytes(256, 44);
    std::free(g_damagedBlock);
}

// The helpers' own damage (tests/common/HelperNetWin.h), each started the
// way the tests that need it start it.
TEST(CrashNetProbe, DISABLED_AccessViolationInTheMessageProbe)
{
    ScopedEnvironment fault("TROV_HELPER_FAULT", "access-violation");
    trovtest::RunHelperProgram("trov_ui_message_probe.exe", "", false);
}

TEST(CrashNetProbe, DISABLED_AccessViolationInTheAccessibleChildrenProbe)
{
    ScopedEnvironment fault("TROV_HELPER_FAULT", "access-violation");
    trovtest::RunHelperProgram("trov_accessible_children_probe.exe", "0", true);
}

TEST(CrashNetProbe, DISABLED_WriteIntoAFreedBlockInTheDiscoveryProbe)
{
    ScopedEnvironment fault("TROV_HELPER_FAULT", "write-after-free");
    // Without an adapter address it stops before it touches the network.
    trovtest::RunHelperProgram("trov_discovery_probe.exe", "no-address", false);
}

TEST(CrashNetProbe, DISABLED_TheMessageProbeWithoutDamageIsAllowed)
{
    const trovtest::HelperRun run = trovtest::RunHelperProgram("trov_ui_message_probe.exe", "", false);
    EXPECT_EQ(0u, run.exitCode);
}

// The system's probing of a bad address, from the test's body, inside a
// window callback on the test's thread and on a worker's, and inside a
// message a worker sends to a window of the test's thread.
TEST(CrashNetProbe, DISABLED_TheSystemsOwnProbingIsAllowed)
{
    ProbeTheBadAddressThroughTheSystem();
    EXPECT_TRUE(g_probedBadRead);
    EXPECT_EQ(g_probedLength, 0);

    trovtest::InitFrameworkForTests();
    HWND window = MakeProbeWindow("TrovCrashNetProbeSystemProbing", SystemProbingProc);
    ASSERT_NE(window, nullptr);
    g_probedLength = -1;
    SendFromAWorker(window, [](HWND target) { ::SendMessageA(target, WM_PROBE_THE_SYSTEMS_PROBING, 0, 0); });
    EXPECT_EQ(g_probedLength, 0);
    g_probedLength = -1;
    ::DestroyWindow(window);
    EXPECT_EQ(g_probedLength, 0);
    g_probedLength = -1;
    DestroyAProbeWindowOnAWorker("TrovCrashNetProbeSystemProbing", SystemProbingProc);
    EXPECT_EQ(g_probedLength, 0);
}

// The system's probing with no frame of the program between it and the
// system's callback dispatcher: a hook whose procedure is lstrlenA itself,
// which the dispatcher calls with the code of each step of a window's life
// (HCBT_CREATEWND, 3, when it is made; HCBT_DESTROYWND, 4, when it is
// destroyed) and which reads that code as the address of a string.
TEST(CrashNetProbe, DISABLED_TheSystemsOwnProbingUnderItsCallbackDispatcherIsAllowed)
{
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(&::lstrlenA)), nullptr,
                                     ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    HWND window = MakeProbeWindow("TrovCrashNetProbeProbingHook", ::DefWindowProcA);
    ::DestroyWindow(window);
    ::UnhookWindowsHookEx(hook);
    EXPECT_NE(window, nullptr);
}

struct CrashNetCase {
    const char* probe;
    bool fails;
    const char* saysWhat;   // the failure names the probe and says this
    // Nothing handles the fault: the run ends at once with its code, after
    // the line that names the probe.
    bool endsWithTheFault = false;
    // The damage comes as the program ends, after its last test (the probe
    // itself passes): the run ends with this code, and the net's line names
    // that stage instead of the probe.
    DWORD endsAfterTheTestsWith = 0;
    // ... after a line that says the program crashed after its last check
    // (the stack overflow's stage writes only the net's line).
    bool saysItCrashedAfterTheLastCheck = false;
};

// The net's line for a call the system made to a code address the program
// handed it, and for a fault in the system's code that its callback
// dispatcher swallows.
constexpr const char* kBadCodeCalledBySystem =
    "test net: access violation C0000005 (executing 0000000000000010) at 0000000000000010 in a function called "
    "from the program";
constexpr const char* kSwallowedInTheSystem =
    "with no frame of the program between it and the system's callback dispatcher, which swallows it";

class CrashNetTest : public ::testing::TestWithParam<CrashNetCase> {};

TEST_P(CrashNetTest, AProbeRunReportsItsDamageNamingTheProbe)
{
    const CrashNetCase& c = GetParam();
    const ProbeRun run = RunProbe(c.probe);
    ASSERT_TRUE(run.started) << "the probe run could not be started: error " << run.startError << " " << Shown(run);
    ASSERT_FALSE(run.endedAtTheBound) << "the probe run did not end within " << kProbeRunBoundMs / 1000
                                      << " s (it was ended): " << Shown(run);
    if (!c.fails) {
        EXPECT_EQ(run.exitCode, 0u) << Shown(run);
        EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << Shown(run);
        return;
    }
    EXPECT_NE(run.exitCode, 0u) << Shown(run);
    EXPECT_NE(run.output.find(c.saysWhat), std::string::npos) << Shown(run);
    if (c.endsAfterTheTestsWith != 0) {
        EXPECT_EQ(c.endsAfterTheTestsWith, run.exitCode) << Shown(run);
        EXPECT_NE(run.output.find("during the program's end, after its last test"), std::string::npos) << Shown(run);
        EXPECT_EQ(c.saysItCrashedAfterTheLastCheck,
                  run.output.find("test program crashed after its last check: ") != std::string::npos)
            << Shown(run);
        return;
    }
    EXPECT_NE(run.output.find(std::string("CrashNetProbe.") + c.probe), std::string::npos) << Shown(run);
    if (c.endsWithTheFault) {
        EXPECT_EQ(DWORD(EXCEPTION_ACCESS_VIOLATION), run.exitCode) << Shown(run);
        EXPECT_NE(run.output.find("test program crashed: exception C0000005 (executing 0000000000000010)"),
                  std::string::npos)
            << Shown(run);
        EXPECT_EQ(run.output.find("the crash net's filter returned"), std::string::npos) << Shown(run);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Probes, CrashNetTest,
    ::testing::Values(CrashNetCase{"DISABLED_AccessViolationInsideWindowCallback", true, "access violation"},
                      CrashNetCase{"DISABLED_AccessViolationInARuntimeCallFromACallback", true, "called from the program"},
                      CrashNetCase{"DISABLED_AccessViolationInASystemCallFromACallback", true, "called from the program"},
                      CrashNetCase{"DISABLED_StackOverflowInsideWindowCallback", true, "test net: stack overflow"},
                      CrashNetCase{"DISABLED_StackOverflowAfterASwallowedCrash", true, "test net: stack overflow"},
                      CrashNetCase{"DISABLED_IllegalInstructionInsideWindowCallback", true, "illegal instruction"},
                      CrashNetCase{"DISABLED_NullFunctionCallInsideWindowCallback", true, "executing 0000000000000000"},
                      CrashNetCase{"DISABLED_HeapCorruptionStatusInsideWindowCallback", true, "heap corruption"},
                      CrashNetCase{"DISABLED_BadEnumCallbackFromTheTestBody", true, kBadCodeCalledBySystem, true},
                      CrashNetCase{"DISABLED_BadCallbackOnAPoolWorker", true, "test program crashed", true},
                      CrashNetCase{"DISABLED_StackOverflowOnAWorkerAsTheProgramEnds", true,
                                   "test net: stack overflow", false, DWORD(EXCEPTION_STACK_OVERFLOW)},
                      CrashNetCase{"DISABLED_FaultInAThreadDetachCallbackAfterTheLastTest", true,
                                   "test net: access violation C0000005 (writing 0000000000000010)", false,
                                   DWORD(EXCEPTION_ACCESS_VIOLATION), true},
                      CrashNetCase{"DISABLED_PerThreadObjectFaultingAtItsEndAfterTheLastTest", true,
                                   "test net: access violation C0000005 (writing 0000000000000010)", false,
                                   DWORD(EXCEPTION_ACCESS_VIOLATION), true},
                      CrashNetCase{"DISABLED_ProcessHeapBlockDamagedInAnAtexitFunction", true,
                                   "test net: heap damage: a heap of the process", false,
                                   DWORD(0xC0000374), true},
                      CrashNetCase{"DISABLED_FreedBlockWrittenByAStaticObjectsDestructor", true,
                                   "was written after it was freed (byte 64 changed), found at the program's end",
                                   false, DWORD(0xC0000374), true},
                      CrashNetCase{"DISABLED_AbortInATestsBody", true,
                                   "test program crashed: abort() was called"},
                      CrashNetCase{"DISABLED_AbortInAnAtexitFunction", true,
                                   "test program crashed after its last check: abort() was called", false, 3, true},
                      CrashNetCase{"DISABLED_FaultInADllsDllMainAtFreeLibrary", true,
                                   "in the program's trov_faulting_module.dll (addr2line 0x"},
                      CrashNetCase{"DISABLED_FaultInADllsTlsCallbackAsTheProcessEnds", true,
                                   "in the program's trov_faulting_module.dll (addr2line 0x", false,
                                   DWORD(EXCEPTION_ACCESS_VIOLATION), true},
                      CrashNetCase{"DISABLED_BadEnumCallbackInsideWindowCallback", true, kBadCodeCalledBySystem},
                      CrashNetCase{"DISABLED_BadWindowProcedureInsideWindowCallback", true, kBadCodeCalledBySystem},
                      CrashNetCase{"DISABLED_BadEnumCallbackInsideAWorkersWindowCallback", true,
                                   kBadCodeCalledBySystem},
                      CrashNetCase{"DISABLED_BadWindowProcedureInsideAWorkersWindowCallback", true,
                                   kBadCodeCalledBySystem},
                      CrashNetCase{"DISABLED_BadTextBufferSentFromAWorkerToAnEdit", true, kSwallowedInTheSystem},
                      CrashNetCase{"DISABLED_BadRectangleSentFromAWorkerToAnEdit", true, kSwallowedInTheSystem},
                      CrashNetCase{"DISABLED_AccessViolationInAScriptedStepsPump", true,
                                   "step 0 (a posted message pumped by the step) never returned: a fault inside it "
                                   "ended it"},
                      CrashNetCase{"DISABLED_WriteIntoAFreedHeapBlock", true, "is damaged"},
                      CrashNetCase{"DISABLED_StdExceptionOutOfAFrameworkHandler", true,
                                   "handler of WM_APP+40 (0x8028) in a window of "
                                   "(anonymous namespace)::CThrowingProbeWnd let std::out_of_range"},
                      CrashNetCase{"DISABLED_FrameworkExceptionOutOfAFrameworkHandler", true,
                                   "handler of WM_APP+41 (0x8029) in a window of "
                                   "(anonymous namespace)::CThrowingProbeWnd let CNotSupportedException"},
                      CrashNetCase{"DISABLED_FrameworkExceptionThatStopsAModalLoop", true,
                                   "handler of WM_APP+42 (0x802A) in a window of "
                                   "(anonymous namespace)::CLoopStoppingProbeDialog let CNotSupportedException"},
                      CrashNetCase{"DISABLED_FrameworkExceptionOutOfADialogsInitialisation", true,
                                   "handler of WM_INITDIALOG (0x0110) in a window of "
                                   "(anonymous namespace)::CInitFailingProbeDialog let CNotSupportedException"},
                      CrashNetCase{"DISABLED_AHandlerFailureTheTestExpectsIsAllowed", false, ""},
                      CrashNetCase{"DISABLED_OverrunOfAFreedNewBlock", true,
                                   "written past its end (byte 24 changed), found when it was freed"},
                      CrashNetCase{"DISABLED_OverrunOfAFreedMallocBlock", true,
                                   "written past its end (byte 24 changed), found when it was freed"},
                      CrashNetCase{"DISABLED_WriteIntoAFreedNewBlock", true, "written after it was freed (byte 64"},
                      CrashNetCase{"DISABLED_WriteIntoAFreedMallocBlock", true, "written after it was freed (byte 64"},
                      CrashNetCase{"DISABLED_BlocksUsedWithinTheirBoundsAreAllowed", false, ""},
                      CrashNetCase{"DISABLED_AccessViolationInTheMessageProbe", true,
                                   "trov_ui_message_probe caught: access violation"},
                      CrashNetCase{"DISABLED_AccessViolationInTheAccessibleChildrenProbe", true,
                                   "trov_accessible_children_probe caught: access violation"},
                      CrashNetCase{"DISABLED_WriteIntoAFreedBlockInTheDiscoveryProbe", true,
                                   "trov_discovery_probe caught: heap damage: a block of 256 bytes"},
                      CrashNetCase{"DISABLED_TheMessageProbeWithoutDamageIsAllowed", false, ""},
                      CrashNetCase{"DISABLED_TheSystemsOwnProbingIsAllowed", false, ""},
                      CrashNetCase{"DISABLED_TheSystemsOwnProbingUnderItsCallbackDispatcherIsAllowed", false, ""}),
    [](const ::testing::TestParamInfo<CrashNetCase>& info) {
        return std::string(info.param.probe).substr(sizeof "DISABLED_" - 1);
    });
