// Per-thread objects and the modules of a program: objects first made in a
// module's thread-detach call, as the thread ends (also in its second
// fiber), a thread that ends while another holds the loader's lock, and a
// DLL that links the framework, unloaded while a thread that used it goes
// on.  Each runs in a second run of this program: a damaged heap or two
// threads that wait for each other may hang the run, and a call into an
// unloaded module ends it; the run must end by itself within its bound.
#include "framework/PerThread.h"
#include "framework/win/AsyncSocket.h"
#include "framework/win/ThreadState.h"
#include "framework/win/WinApp.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HelperProgramWin.h"
#include "tests/common/WaitFor.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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

// The thread whose start holds the loader's lock while a thread that used
// the framework ends, the event that lets that thread end, and the one its
// object sets as it ends.
std::atomic<DWORD> g_loaderLockHolder{0};
HANDLE g_hUserStarted = nullptr;
HANDLE g_hEndTheUser = nullptr;
HANDLE g_hUserObjectEnding = nullptr;
std::atomic<bool> g_fiberLocalSlotTaken{false};

// The user thread's object: the framework's fiber-local callback ends it as
// the thread ends, and it tells the holder so from there.
struct TellsItsEnd {
    TellsItsEnd() = default;
    ~TellsItsEnd() { ::SetEvent(g_hUserObjectEnding); }
    TellsItsEnd(const TellsItsEnd&) = delete;
    TellsItsEnd& operator=(const TellsItsEnd&) = delete;
};
CPerThread<TellsItsEnd> s_tellsItsEnd;

// Called by the hook module from each thread's DLL_THREAD_ATTACH, under the
// loader's lock: on the holder, the user thread ends now, and once it is
// in its fiber-local callbacks (which the system makes holding its lock of
// fiber-local data), as its object's end there tells, this thread takes a
// fiber-local slot, as a module that is loaded meanwhile and makes its slot
// as it starts does.  A callback that waits for the loader's lock before it
// ends the thread's objects never tells: the two threads wait for each
// other then, however fast the machine.
void HoldTheLoaderLockWhileTheUserEnds()
{
    if (g_loaderLockHolder.load() != ::GetCurrentThreadId())
        return;
    ::SetEvent(g_hEndTheUser);
    ::WaitForSingleObject(g_hUserObjectEnding, kProbeWaitMs);
    const DWORD index = ::FlsAlloc(nullptr);
    if (index != FLS_OUT_OF_INDEXES)
        ::FlsFree(index);
    g_fiberLocalSlotTaken = index != FLS_OUT_OF_INDEXES;
}

// Run by the test below in a second run, whose first thread to end is one
// that used the framework: it ends while another thread holds the loader's
// lock and then asks for the lock of fiber-local data.  The framework's
// fiber-local callback of the ending thread takes nothing that the
// loader's lock guards (a first look-up of a system function there did),
// so both threads go on.  A run that locks up ends itself, failed.
TEST(PerThreadModuleProbe, DISABLED_AThreadEndsWhileAModuleIsLoaded)
{
    HMODULE hook = LoadTestModule(kHookModule);
    ASSERT_NE(nullptr, hook) << kHookModule << " is beside the program";
    const auto setHook = reinterpret_cast<void (*)(void (*)())>(
        reinterpret_cast<void (*)()>(::GetProcAddress(hook, "SetThreadAttachHook")));
    ASSERT_NE(nullptr, setHook);
    g_hEndTheUser = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, g_hEndTheUser);
    g_hUserObjectEnding = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, g_hUserObjectEnding);
    g_hUserStarted = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, g_hUserStarted);
    setHook(&HoldTheLoaderLockWhileTheUserEnds);

    HANDLE user = ::CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            s_moduleCounted.Get();
            s_tellsItsEnd.Get();
            ::SetEvent(g_hUserStarted);
            return ::WaitForSingleObject(g_hEndTheUser, kProbeWaitMs) == WAIT_OBJECT_0 ? 0 : 1;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(nullptr, user);
    // The user thread has started (its own start took the loader's lock)
    // before the holder takes that lock: on a busy machine it could
    // otherwise wait for the holder to start at all.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(g_hUserStarted, kProbeWaitMs));
    DWORD holderId = 0;
    HANDLE holder =
        ::CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, &holderId);
    ASSERT_NE(nullptr, holder);
    g_loaderLockHolder = holderId;
    ::ResumeThread(holder);

    const HANDLE both[2] = {user, holder};
    if (::WaitForMultipleObjects(2, both, TRUE, kProbeWaitMs) != WAIT_OBJECT_0) {
        // The threads wait for each other's lock: the process could not end.
        std::fprintf(stderr, "the ending thread and the thread holding the loader's lock locked each other up\n");
        std::fflush(stderr);
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
    DWORD code = 1;
    EXPECT_TRUE(::GetExitCodeThread(user, &code) && code == 0) << "the user thread ended with its own code";
    EXPECT_TRUE(g_fiberLocalSlotTaken.load()) << "the thread holding the loader's lock took a fiber-local slot";
    EXPECT_EQ(ModuleCounted::s_made.load(), ModuleCounted::s_ended.load()) << "the user thread's object ended";
    setHook(nullptr);
    g_loaderLockHolder = 0;
    ::CloseHandle(user);
    ::CloseHandle(holder);
    ::CloseHandle(g_hEndTheUser);
    ::CloseHandle(g_hUserObjectEnding);
    ::CloseHandle(g_hUserStarted);
    ::FreeLibrary(hook);
}

TEST(PerThreadModuleTest, AThreadThatEndsWhileAModuleIsLoadedLocksNothingUp)
{
    RunModuleProbe("DISABLED_AThreadEndsWhileAModuleIsLoaded");
}

// The framework module's function that uses the framework on a thread.
using UseTheFrameworkFn = int (*)(volatile LONG* pEnded, HGDIOBJ keptObjects[2], BOOL bStartOleAndSockets);

// A thread that uses the framework module, then waits until the module is
// gone, dispatches its messages and ends (also in its second fiber).
struct ModuleUser {
    UseTheFrameworkFn use = nullptr;
    bool bEndInSecondFiber = false;
    HANDLE hUsed = nullptr;
    HANDLE hGoOn = nullptr;
    volatile LONG nEnded = 0;
    HGDIOBJ kept[2] = {};
    int nKept = 0;

    // Uses the module, waits until it is gone, then dispatches what is
    // queued for the thread's windows (a socket notification among it), as
    // a thread that goes on does.
    static void UseAndWait(ModuleUser& user)
    {
        user.nKept = user.use(&user.nEnded, user.kept, TRUE);
        ::SetEvent(user.hUsed);
        ::WaitForSingleObject(user.hGoOn, kProbeWaitMs);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    static DWORD WINAPI Run(LPVOID p)
    {
        auto& user = *static_cast<ModuleUser*>(p);
        if (!user.bEndInSecondFiber) {
            UseAndWait(user);
            return 0;
        }
        if (::ConvertThreadToFiber(nullptr) == nullptr)
            return 1;
        UseAndWait(user);
        LPVOID second = ::CreateFiber(0, [](LPVOID) { ::ExitThread(0); }, nullptr);
        if (second != nullptr)
            ::SwitchToFiber(second);
        return 2;
    }
};

// The TLS indexes free now (taken one by one, then given back).
int FreeTlsIndexes()
{
    std::vector<DWORD> taken;
    taken.reserve(2048);
    for (DWORD index = ::TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = ::TlsAlloc())
        taken.push_back(index);
    for (DWORD index : taken)
        ::TlsFree(index);
    return int(taken.size());
}

// The fiber-local index the next allocation would take (the lowest free).
DWORD NextFiberLocalIndex()
{
    const DWORD index = ::FlsAlloc(nullptr);
    if (index != FLS_OUT_OF_INDEXES)
        ::FlsFree(index);
    return index;
}

void LoadAndUnloadTheModule()
{
    if (HMODULE module = LoadTestModule(kFrameworkModule))
        ::FreeLibrary(module);
}

// What a round leaves behind, as the heaps, the TLS and the fiber-local
// indexes tell it.
struct RoundFigures {
    long runtimeBlocks = 0;
    long guardedBlocks = 0;
    int freeTlsIndexes = 0;
    DWORD nextFiberLocalIndex = 0;
};

RoundFigures RoundFiguresNow()
{
    RoundFigures figures;
    figures.freeTlsIndexes = FreeTlsIndexes();
    figures.nextFiberLocalIndex = NextFiberLocalIndex();
    figures.runtimeBlocks = trovtest::RuntimeHeapBlocks().blocks;
    figures.guardedBlocks = trovtest::LiveBlocks().blocks;
    return figures;
}

// Run by the test below in a second run: rounds of the framework module
// loaded, used on a thread and on this one, and unloaded while that thread
// waits; then the thread ends.  The unloading ends what the framework kept
// for both threads (the threads' objects end, their kept GDI objects are
// deleted) and frees its slots, and the thread's end calls nothing of the
// unloaded module.  A round leaves the C runtime's heap as a load and
// unload alone leaves it (the static C++ runtime keeps some blocks and a
// TLS index of its own at each load) and the rest as it found it.
TEST(PerThreadModuleProbe, DISABLED_AModuleUnloadedWhileAThreadThatUsedItGoesOn)
{
    // The program's own sockets beside the module's: each hears its own.
    ASSERT_TRUE(AfxSocketInit());
    CAsyncSocket programSocket;
    ASSERT_TRUE(programSocket.Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1"));

    // What a load and unload of the module alone leaves, after the
    // process's first load made what it keeps for good.
    LoadAndUnloadTheModule();
    const long nBlocksBeforeLoad = trovtest::RuntimeHeapBlocks().blocks;
    LoadAndUnloadTheModule();
    const long nBlocksAfterLoad = trovtest::RuntimeHeapBlocks().blocks;
    const long nBlocksALoadKeeps = nBlocksAfterLoad - nBlocksBeforeLoad;
    std::printf("a load and unload of the module alone keeps %ld C runtime heap blocks\n", nBlocksALoadKeeps);

    const struct {
        const char* name;
        bool bEndInSecondFiber;
    } cases[] = {
        {"a thread of the system's", false},
        {"a thread that used the module in its first fiber and ends in its second", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            const RoundFigures before = RoundFiguresNow();
            HMODULE module = LoadTestModule(kFrameworkModule);
            ASSERT_NE(nullptr, module) << kFrameworkModule << " is beside the program";
            ModuleUser user;
            user.use = reinterpret_cast<UseTheFrameworkFn>(
                reinterpret_cast<void (*)()>(::GetProcAddress(module, "UseTheFramework")));
            ASSERT_NE(nullptr, user.use);
            user.bEndInSecondFiber = c.bEndInSecondFiber;
            user.hUsed = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
            user.hGoOn = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
            HANDLE thread = ::CreateThread(nullptr, 0, &ModuleUser::Run, &user, 0, nullptr);
            ASSERT_NE(nullptr, thread);
            const bool bUsed = ::WaitForSingleObject(user.hUsed, kProbeWaitMs) == WAIT_OBJECT_0;

            volatile LONG nEndedHere = 0;
            HGDIOBJ keptHere[2] = {};
            const int nKeptHere = user.use(&nEndedHere, keptHere, FALSE);
            const BOOL bFreed = ::FreeLibrary(module);
            // What the unloading did, told before the thread goes on (its
            // end would call into a module that left its callbacks behind).
            ASSERT_TRUE(bUsed) << "the thread used the module";
            ASSERT_NE(-1, user.nKept) << "the module's socket did not hear its own datagram on the thread, or left "
                                         "no notification queued";
            EXPECT_GT(user.nKept, 0) << "the framework keeps objects for the thread";
            EXPECT_GT(nKeptHere, 0) << "the framework keeps objects for the unloading thread";
            EXPECT_TRUE(bFreed && ::GetModuleHandleA(kFrameworkModule) == nullptr) << "the module was unloaded";
            EXPECT_EQ(1, user.nEnded) << "the objects of the thread that goes on ended as the module went";
            EXPECT_EQ(1, nEndedHere) << "the unloading thread's objects ended as the module went";
            for (HGDIOBJ kept : {user.kept[0], user.kept[1], keptHere[0], keptHere[1]})
                EXPECT_EQ(0u, ::GetObjectType(kept)) << "a GDI object kept for a thread stayed after the module went";
            EXPECT_EQ(before.nextFiberLocalIndex, NextFiberLocalIndex())
                << "the module's fiber-local slot stayed after it went";
            std::fflush(stdout);

            ::SetEvent(user.hGoOn);
            DWORD code = 1;
            const bool bThreadEnded = ::WaitForSingleObject(thread, kProbeWaitMs) == WAIT_OBJECT_0 &&
                                      ::GetExitCodeThread(thread, &code);
            ::CloseHandle(thread);
            ::CloseHandle(user.hUsed);
            ::CloseHandle(user.hGoOn);
            const RoundFigures after = RoundFiguresNow();
            ASSERT_TRUE(bThreadEnded) << "the thread that used the module ended after the module went";
            EXPECT_EQ(0u, code) << "the thread ended with its own code";
            EXPECT_LE(before.freeTlsIndexes - after.freeTlsIndexes, 1)
                << "the module kept TLS indexes after it went (the static C++ runtime keeps one)";
            std::printf("module unloaded while %s goes on, round %d: C runtime heap blocks %+ld (a load alone "
                        "%+ld), guarded heap blocks %+ld, free TLS indexes %+d\n",
                        c.name, round + 1, after.runtimeBlocks - before.runtimeBlocks, nBlocksALoadKeeps,
                        after.guardedBlocks - before.guardedBlocks, after.freeTlsIndexes - before.freeTlsIndexes);
            EXPECT_EQ(nBlocksALoadKeeps, after.runtimeBlocks - before.runtimeBlocks)
                << "the C runtime's heap kept more than a load and unload alone keeps";
            EXPECT_EQ(before.guardedBlocks, after.guardedBlocks) << "the guarded heap grew";
        }
    }
}

TEST(PerThreadModuleTest, AModuleUnloadedWhileAThreadThatUsedItGoesOnLeavesNothingToCall)
{
    // Wine's free checking holds freed blocks back for a while, which the
    // count of the C runtime's blocks would take for kept ones: the probe
    // runs with the heap's error reports alone.
    char before[256] = "";
    const DWORD n = ::GetEnvironmentVariableA("WINEDEBUG", before, sizeof before);
    ::SetEnvironmentVariableA("WINEDEBUG", "-all,err+heap,err+seh");
    RunModuleProbe("DISABLED_AModuleUnloadedWhileAThreadThatUsedItGoesOn");
    ::SetEnvironmentVariableA("WINEDEBUG", n > 0 && n < sizeof before ? before : nullptr);
}

} // namespace
