// Per-thread objects and the modules of a program: objects first made in a
// module's thread-detach call, as the thread ends (also in its second
// fiber).  They run in a second run of this program: a damaged heap may
// hang the run that damaged it; the run must end by itself within its
// bound.
#include "framework/PerThread.h"
#include "framework/win/ThreadState.h"
#include "tests/common/HelperProgramWin.h"
#include "tests/common/WaitFor.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const char* const kHookModule = "trov_thread_detach_hook.dll";
const char* const kFrameworkModule = "trov_framework_module.dll";

// The probes' own waits (for events that come within milliseconds), well
// inside the bound of the run they are part of.
const DWORD kProbeWaitMs = 5000;

struct ModuleCounted {
    static inline std::atomic<int> s_made{0};
    static inline std::atomic<int> s_ended{0};
    ModuleCounted() { ++s_made; }
    ~ModuleCounted() { ++s_ended; }
    ModuleCounted(const ModuleCounted&) = delete;
    ModuleCounted& operator=(const ModuleCounted&) = delete;
};

CPerThread<ModuleCounted> s_moduleCounted;

// The thread whose end the hook below uses the framework in.
std::atomic<DWORD> g_usingAtModuleDetach{0};

// Called by the hook module from its DLL_THREAD_DETACH: the program's own
// object and the framework's thread state.
void UseTheFrameworkAtModuleDetach()
{
    if (g_usingAtModuleDetach.load() != ::GetCurrentThreadId())
        return;
    s_moduleCounted.Get();
    AfxGetThreadState();
}

void UseAtModuleDetach(DWORD threadId) { g_usingAtModuleDetach = threadId; }

// Names the thread whose end a module's thread-detach call uses the
// framework in, first thing on the thread.
std::atomic<void (*)(DWORD threadId)> g_nameTheThread{&UseAtModuleDetach};

// The kinds of thread that end while the hook's module hears of it.
enum class EndKind { kReturns, kStdThread, kInSecondFiber, kInSecondFiberAfterUse, kAfterFiberToThread };

DWORD RunTheThreadBody(EndKind kind)
{
    g_nameTheThread.load()(::GetCurrentThreadId());
    switch (kind) {
    case EndKind::kReturns:
    case EndKind::kStdThread:
        return 0;
    case EndKind::kAfterFiberToThread:
        if (::ConvertThreadToFiber(nullptr) == nullptr)
            return 1;
        s_moduleCounted.Get();
        return ::ConvertFiberToThread() ? 0 : 1;
    case EndKind::kInSecondFiber:
    case EndKind::kInSecondFiberAfterUse: {
        if (::ConvertThreadToFiber(nullptr) == nullptr)
            return 1;
        if (kind == EndKind::kInSecondFiberAfterUse)
            s_moduleCounted.Get();
        LPVOID second = ::CreateFiber(0, [](LPVOID) { ::ExitThread(0); }, nullptr);
        if (second != nullptr)
            ::SwitchToFiber(second);
        return 2;
    }
    }
    return 3;
}

// Runs a thread of the kind to its end: false when it could not start,
// did not end within the bound, or ended with another code than 0.
bool RunThreadToItsEnd(EndKind kind)
{
    if (kind == EndKind::kStdThread) {
        std::thread thread([] { RunTheThreadBody(EndKind::kStdThread); });
        thread.join();
        return true;
    }
    struct Start {
        EndKind kind;
    } start{kind};
    HANDLE thread = ::CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { return RunTheThreadBody(static_cast<Start*>(p)->kind); }, &start, 0,
        nullptr);
    if (thread == nullptr)
        return false;
    DWORD code = 1;
    const bool ended =
        ::WaitForSingleObject(thread, kProbeWaitMs) == WAIT_OBJECT_0 && ::GetExitCodeThread(thread, &code);
    ::CloseHandle(thread);
    return ended && code == 0;
}

HMODULE LoadTestModule(const char* name) { return ::LoadLibraryA((trovtest::HelperFolder() + name).c_str()); }

// Runs a probe below in a second run of this program, bounded.
void RunModuleProbe(const char* probe)
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string program = std::string(self).substr(std::string(self).find_last_of("\\/") + 1);
    const trovtest::HelperRun run = trovtest::RunHelperProgram(
        program.c_str(), std::string("--gtest_also_run_disabled_tests --gtest_filter=PerThreadModuleProbe.") + probe,
        false, trovtest::kEventBoundMs);
    EXPECT_FALSE(run.timedOut) << "the run did not end by itself within "
                               << trovtest::kEventBoundMs / 1000 << " s\n"
                               << run.output << run.errors;
    EXPECT_EQ(0u, run.exitCode) << "the run ends by itself with its own code\n" << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("[  PASSED  ] 1 test")) << run.output << run.errors;
}

// Run by the test below in a second run: the module's thread-detach call
// makes the thread's first objects.  Each ends with its thread, and no
// thread's end damages the process's heap (a fiber-local slot first written
// there, on a thread that ends in its second fiber, was written after the
// system freed it); nor does a DLL's first use of its own framework then.
TEST(PerThreadModuleProbe, DISABLED_ObjectsFirstMadeInAModulesThreadDetach)
{
    HMODULE hook = LoadTestModule(kHookModule);
    ASSERT_NE(nullptr, hook) << kHookModule << " is beside the program";
    const auto setHook = reinterpret_cast<void (*)(void (*)())>(
        reinterpret_cast<void (*)()>(::GetProcAddress(hook, "SetThreadDetachHook")));
    ASSERT_NE(nullptr, setHook);
    setHook(&UseTheFrameworkAtModuleDetach);
    const struct {
        const char* name;
        EndKind kind;
        int made;   // at least: a fiber's end may end the objects early, and they are made again
    } cases[] = {
        {"a thread that ends in its second fiber", EndKind::kInSecondFiber, 1},
        {"a thread of the system's that returns", EndKind::kReturns, 1},
        {"a std::thread", EndKind::kStdThread, 1},
        {"a thread that used the framework in its first fiber and ends in its second",
         EndKind::kInSecondFiberAfterUse, 1},
        {"a thread that turned back from a fiber", EndKind::kAfterFiberToThread, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 3; ++round) {
            ModuleCounted::s_made = ModuleCounted::s_ended = 0;
            const bool ended = RunThreadToItsEnd(c.kind);
            g_usingAtModuleDetach = 0;
            ASSERT_TRUE(ended) << "the thread ended within the bound, with its code";
            EXPECT_LE(c.made, ModuleCounted::s_made.load()) << "round " << round + 1;
            EXPECT_EQ(ModuleCounted::s_made.load(), ModuleCounted::s_ended.load())
                << "round " << round + 1 << ": an object made in a module's thread-detach call stayed";
            ASSERT_TRUE(::HeapValidate(::GetProcessHeap(), 0, nullptr))
                << "round " << round + 1 << ": the process's heap was damaged as the thread ended";
        }
    }
    setHook(nullptr);
    ::FreeLibrary(hook);

    // A DLL with a framework of its own whose DllMain first uses it as a
    // thread ends in its second fiber (the DLL's slots are made as it
    // starts, not then).
    HMODULE module = LoadTestModule(kFrameworkModule);
    ASSERT_NE(nullptr, module) << kFrameworkModule << " is beside the program";
    const auto useAsItEnds = reinterpret_cast<void (*)(DWORD)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(module, "UseTheFrameworkAsTheThreadEnds")));
    ASSERT_NE(nullptr, useAsItEnds);
    g_nameTheThread = useAsItEnds;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("a DLL's DllMain that first uses its framework as a thread ends in its second fiber, round " +
                     std::to_string(round + 1));
        ASSERT_TRUE(RunThreadToItsEnd(EndKind::kInSecondFiber)) << "the thread ended within the bound, with its code";
        ASSERT_TRUE(::HeapValidate(::GetProcessHeap(), 0, nullptr))
            << "the process's heap was damaged as the thread ended";
    }
    useAsItEnds(0);
    g_nameTheThread = &UseAtModuleDetach;
    ::FreeLibrary(module);
}

TEST(PerThreadModuleTest, ObjectsFirstMadeInAModulesThreadDetachEndWithTheThread)
{
    RunModuleProbe("DISABLED_ObjectsFirstMadeInAModulesThreadDetach");
}

} // namespace
