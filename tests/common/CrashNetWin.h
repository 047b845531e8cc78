#pragma once
// The crash net of the Windows test programs, the gallery and the program
// smoke test.  A crash must fail what was running, wherever it happened:
//  - an access violation (or illegal instruction, stack overflow, division
//    by zero) raised inside a window callback (WM_DESTROY during
//    DestroyWindow, a message sent from another window's handler or from
//    another thread, a paint that a layout caused) is caught by the system's
//    callback dispatcher, which returns from the call as if nothing happened
//    (Wine logs "KiUserCallbackDispatcher ignoring exception"; 64-bit
//    Windows does the same unless the process opts out).  The net opts out
//    where the system offers it and records every such exception
//    first-chance when it is raised
//     - in the program's own code, or in the code of a DLL of its own (one
//       loaded from the program's folder), also inside the DLL's DllMain
//       or TLS callbacks, which the system's loader calls inside a guarded
//       block of its own and so swallows what faults there;
//     - in a C runtime function the program's code called directly (strlen
//       of a bad pointer);
//     - in a system function the program's code called, directly or through
//       other system functions, when no frame of the system between the
//       fault and the program's code would handle it (none has an exception
//       handler or a guarded block of its own), so that it unwinds into the
//       program's code (MultiByteToWideChar writing to a bad pointer);
//     - at an address that holds no code, which a call reached: one the
//       program's code made (a null or freed function pointer), or one a
//       system function made to an address the program handed it
//       (EnumWindows or CallWindowProc given 0x10), judged as a fault in a
//       system function the program's code called;
//     - in the system's code that the system's callback dispatcher runs with
//       no frame of the program in between, when no frame of the system
//       between the fault and the dispatcher would handle it: a system
//       control's window procedure writing to a bad pointer that another
//       thread sent it (WM_GETTEXT, EM_GETRECT), which the dispatcher
//       swallows on the control's thread;
//     - anywhere, for a stack overflow.
//    The walk up the stack that tells these apart passes at most 32 frames
//    of the system and gives up at a frame it cannot unwind: a fault deeper
//    than that, or beyond such a frame, is not recorded.  The system's own
//    probing (IsBadReadPtr, lstrlen of a bad pointer), which it handles
//    before the exception reaches the program's code or the dispatcher,
//    stays allowed; so, unseen, does any other fault that a guarded block of
//    the system handles first (a timer procedure at an address that holds
//    no code, which DispatchMessage calls inside a guarded block of its
//    own), and a fault of the system whose walk reaches neither the
//    program's code nor the dispatcher (a thread of the system's own);
//  - heap damage (a write into a freed or foreign block) is found by
//    validating every heap of the process, and by the heap-corruption status
//    the system raises when it notices it.
//  - an exception nothing handles, on any thread (one the program started,
//    or one the system started for it, a pool's worker), ends the process
//    at once with the exception's code, after a line "test program
//    crashed: ..." that names the unit of work that was running; left to
//    the system, Wine's debugger may end it with 0, or the program may
//    return 0 before a worker's fault is acted on.  So does abort() (a
//    failed assertion, std::terminate, or the program's own call), with
//    the C runtime's code 3, after a line "test program crashed: abort()
//    was called ...".  A stack overflow,
//    anywhere, and anything caught after the program's last check
//    (CloseCrashNetChecks below) end it at once too, with the fault's code
//    after the net's "test net:" line.  What the process's end overtakes
//    (a worker killed by the exit while the net writes its line) may leave
//    only that line: the runner's watch fails a run on it as well.
// The program asks what was caught after each unit of work (a test, a
// picture) and fails that unit, naming it.  What the dispatcher swallows of
// other kinds (a C++ exception out of a window procedure that is not the
// framework's) the net does not record: Wine's line for it fails the run
// through the runner's watch (scripts/wine-report-watch).
#include <windows.h>

#include <cstddef>

namespace trovtest {

// One exception the net caught.
struct CaughtCrash {
    DWORD code = 0;                 // exception code (0: nothing caught)
    const void* address = nullptr;  // where it was raised
    ULONG_PTR accessKind = ~ULONG_PTR(0);  // access violations: 0 read, 1 write, 8 execute
    ULONG_PTR accessAddress = 0;    // access violations: the address touched
    const void* caller = nullptr;   // raised outside the program: the program's call it is blamed on
    bool swallowedBySystem = false; // raised in the system's code under its callback dispatcher, no program frame between
    ULONG_PTR fileAddress = 0;      // the program's address as the linker placed it (for addr2line)
    char module[48] = "";           // raised in a DLL of the program's own: its file name (fileAddress is the DLL's)
    ULONG_PTR callers[8] = {};      // the program's frames above it, as the linker placed them (for addr2line)
    DWORD threadId = 0;
    unsigned count = 0;             // how many were caught (the first is described)
    char during[160] = "";          // the unit of work that was running
    char finding[400] = "";         // damage the program's own checks found (no exception: code 0)
};

// Installs the net once per process (later calls do nothing): the vectored
// handler that records, and the filter that ends a crashed process.
void InstallCrashNet();

// Names the unit of work now running (nullptr: none) for the net's records
// and its lines on the error output.
void SetCrashNetActivity(const char* name);

// Hands over what was caught since the last call and forgets it; false when
// nothing was caught.
bool TakeCaughtCrash(CaughtCrash& crash);

// Says that the program is about to ask for what was caught for the last
// time (call it right before that TakeCaughtCrash): whatever the net
// catches after it (a fault in a thread-detach callback of a thread that
// ends as the program ends, which the system's loader swallows; in a
// per-thread object that such a callback ends; in a static object's
// destructor) ends the process at once, after its "test net:" line and a
// line "test program crashed after its last check: ...", with the
// exception's code (the heap-corruption status for damage the guarded
// allocator found).  Nothing else would read its record.
void CloseCrashNetChecks();

// True once the program closed its checks (CloseCrashNetChecks).
bool CrashNetChecksClosed();

// One line describing a caught crash, for a failure message.
void DescribeCaughtCrash(const CaughtCrash& crash, char* text, std::size_t size);

// Records damage that the program's own checks found (the guarded
// allocator's: tests/common/GuardedHeapWin.h) as caught in the unit of work
// now running, and writes its "test net:" line at once.  Allocates nothing.
void RecordHeapFinding(const char* what);

// The program's address as the linker placed it (what addr2line takes), or
// 0 for an address outside the program.
ULONG_PTR ProgramFileAddress(const void* address);

// Validates every heap of the process; false (with the heap's handle) when
// one is damaged.
bool ProcessHeapsValid(HANDLE* damagedHeap = nullptr);

// Writes a line straight to the error output (no heap use: the heap may be
// what broke).
void WriteErrorLine(const char* text);

// The test programs' error output carries a mark at the start of each test
// when TROV_TEST_MARKS is set (scripts/wine-run sets it for a test program,
// and when Wine's heap or seh channel is on): a heap report of Wine, or its
// line for an exception its callback dispatcher swallowed, that follows a
// mark belongs to that test.  A mark at the start of the test run
// ("trov-test-run: began") tells the runner that the program got as far as
// running its tests: a run without it ran none, whatever its exit code.
// The watcher (scripts/wine-report-watch) drops the marks.
bool TestMarksWanted();
void WriteTestMark(const char* name);
void WriteTestRunBeganMark();

} // namespace trovtest
