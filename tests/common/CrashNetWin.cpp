#include "tests/common/CrashNetWin.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace trovtest {
namespace {

// Heap corruption and a failed stack-cookie check are raised by the system
// on the program's behalf, wherever the damage was noticed.
constexpr DWORD kStatusHeapCorruption = 0xC0000374;
constexpr DWORD kStatusStackBufferOverrun = 0xC0000409;
// The callback filter of 64-bit Windows (SetProcessUserModeExceptionPolicy).
constexpr DWORD kProcessCallbackFilterEnabled = 0x1;

struct ModuleImage {
    ULONG_PTR begin = 0;
    ULONG_PTR end = 0;
    ULONG_PTR linkedBase = 0;   // the base the linker chose: addr2line's addresses
    bool Holds(ULONG_PTR address) const { return address >= begin && address < end; }
};

ModuleImage ImageOf(HMODULE module)
{
    ModuleImage image;
    if (module == nullptr)
        return image;
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    image.begin = reinterpret_cast<ULONG_PTR>(base);
    image.end = image.begin + nt->OptionalHeader.SizeOfImage;
    image.linkedBase = ULONG_PTR(nt->OptionalHeader.ImageBase);
    return image;
}

ModuleImage g_netImage;
// The C runtime's modules: their string and memory functions probe nothing,
// so a fault in one that the program called is the program's.  The system's
// other modules probe addresses and catch their own faults (IsBadReadPtr,
// lstrlen), also when the program called them: a fault in one counts only
// when nothing of the system handles it on its way up to the program's code.
ModuleImage g_netRuntimes[2];
CaughtCrash g_netCaught;
volatile LONG g_netCaughtCount = 0;
volatile LONG g_netRecordBusy = 0;
char g_netActivity[sizeof(CaughtCrash::during)] = "";
// Set once the program asked for what was caught for the last time
// (CloseCrashNetChecks): a record kept after it would be read by nobody.
volatile LONG g_netChecksClosed = 0;

bool InProgramImage(ULONG_PTR address) { return g_netImage.Holds(address); }

// The DLLs of the program's own: those it loads from its own folder (the
// modules the test programs load, built beside them).  A fault in their
// code is the program's, also inside their DllMain or TLS callbacks, where
// the system's loader calls them inside a guarded block of its own and
// swallows what faults there (at FreeLibrary, at the process's end).  The
// loader's notifications keep the table, under the loader's lock; the
// net's handler reads it without a lock: a slot counts while its begin is
// not 0, which is set last and cleared first.
struct OwnModule {
    volatile ULONG_PTR begin = 0;
    ULONG_PTR end = 0;
    ULONG_PTR linkedBase = 0;
    char name[sizeof(CaughtCrash::module)] = "";
};
OwnModule g_ownModules[16];
wchar_t g_programFolder[MAX_PATH] = L"";   // with its last backslash
std::size_t g_programFolderLength = 0;

const OwnModule* OwnModuleHolding(ULONG_PTR address)
{
    for (const OwnModule& module : g_ownModules) {
        const ULONG_PTR begin = module.begin;
        if (begin != 0 && address >= begin && address < module.end)
            return &module;
    }
    return nullptr;
}

// The program's code: its image, or a DLL of its own.
bool InOwnCode(ULONG_PTR address) { return InProgramImage(address) || OwnModuleHolding(address) != nullptr; }

wchar_t FoldedCase(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c == L'/' ? L'\\' : c; }

// The layout of the loader's notification (ntdll's LdrRegisterDllNotification).
struct LoaderText {
    USHORT length;   // in bytes
    USHORT maximumLength;
    const wchar_t* buffer;
};
struct LoaderNotice {
    ULONG flags;
    const LoaderText* fullName;
    const LoaderText* baseName;
    void* base;
    ULONG size;
};
constexpr ULONG kModuleLoaded = 1;
constexpr ULONG kModuleUnloaded = 2;

void CALLBACK NoteOwnModule(ULONG reason, const LoaderNotice* notice, void*)
{
    if (notice == nullptr || notice->fullName == nullptr || notice->fullName->buffer == nullptr)
        return;
    const ULONG_PTR base = reinterpret_cast<ULONG_PTR>(notice->base);
    if (reason == kModuleUnloaded) {
        for (OwnModule& module : g_ownModules)
            if (module.begin == base)
                module.begin = 0;
        return;
    }
    if (reason != kModuleLoaded || g_programFolderLength == 0)
        return;
    const LoaderText& path = *notice->fullName;
    const std::size_t length = path.length / sizeof(wchar_t);
    if (length <= g_programFolderLength)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        if (i < g_programFolderLength ? FoldedCase(path.buffer[i]) != g_programFolder[i]
                                      : FoldedCase(path.buffer[i]) == L'\\')
            return;   // not in the program's folder itself
    }
    for (OwnModule& module : g_ownModules) {
        if (module.begin != 0)
            continue;
        const ModuleImage image = ImageOf(static_cast<HMODULE>(notice->base));
        module.end = image.end;
        module.linkedBase = image.linkedBase;
        std::size_t n = 0;
        for (std::size_t i = g_programFolderLength; i < length && n + 1 < sizeof module.name; ++i)
            module.name[n++] = path.buffer[i] < 0x80 ? char(path.buffer[i]) : '?';
        module.name[n] = '\0';
        module.begin = image.begin;
        return;
    }
}

void WatchOwnModules()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    std::size_t folder = 0;
    for (DWORD i = 0; i < length; ++i) {
        g_programFolder[i] = FoldedCase(path[i]);
        if (g_programFolder[i] == L'\\')
            folder = i + 1;
    }
    g_programFolder[folder] = L'\0';
    g_programFolderLength = folder;
    using Callback = void(CALLBACK*)(ULONG, const LoaderNotice*, void*);
    using Register = LONG(NTAPI*)(ULONG, Callback, void*, void**);
    auto doRegister = reinterpret_cast<Register>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "LdrRegisterDllNotification")));
    static void* cookie = nullptr;
    if (doRegister != nullptr)
        doRegister(0, NoteOwnModule, nullptr, &cookie);
}

bool InRuntime(ULONG_PTR address)
{
    for (const ModuleImage& runtime : g_netRuntimes)
        if (runtime.Holds(address))
            return true;
    return false;
}

ULONG_PTR LinkedAddress(ULONG_PTR address)
{
    return InProgramImage(address) ? address - g_netImage.begin + g_netImage.linkedBase : 0;
}

const char* CrashKindName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_IN_PAGE_ERROR: return "in-page error";
    case kStatusHeapCorruption: return "heap corruption";
    case kStatusStackBufferOverrun: return "stack buffer overrun";
    default: return nullptr;
    }
}

// Faults of the processor count when they are raised in the program's
// code; the statuses the system raises for damage it noticed, and a stack
// overflow, count wherever they are raised.
bool CountsAnywhere(DWORD code)
{
    return code == kStatusHeapCorruption || code == kStatusStackBufferOverrun || code == EXCEPTION_STACK_OVERFLOW;
}

// The address the faulting function returns to: one step of unwinding (a
// function without unwind data is a leaf, whose return address is on top of
// the stack).  A fault inside a C runtime function (memcpy, strlen) that the
// program's code called directly is the program's fault.
ULONG_PTR ReturnAddressOf(const CONTEXT& context)
{
    CONTEXT unwound = context;
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(unwound.Rip, &imageBase, nullptr);
    if (function == nullptr) {
        MEMORY_BASIC_INFORMATION info = {};
        if (::VirtualQuery(reinterpret_cast<void*>(unwound.Rsp), &info, sizeof info) == 0 || info.State != MEM_COMMIT)
            return 0;
        return *reinterpret_cast<const ULONG_PTR*>(unwound.Rsp);
    }
    PVOID handlerData = nullptr;
    DWORD64 establisherFrame = 0;
    ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, unwound.Rip, function, &unwound, &handlerData,
                       &establisherFrame, nullptr);
    return ULONG_PTR(unwound.Rip);
}

// The thread's stack: the frames of a walk lie between the fault's stack
// pointer and its top, and nothing outside it is read.
struct StackSpan {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    bool Holds(ULONG_PTR address, std::size_t size) const { return address >= low && address + size <= high; }
};

// The thread's information block, through its own address at gs:0x30 (the
// header's NtCurrentTeb reads it in a way the compiler's bounds check
// rejects).
const NT_TIB* ThreadBlock()
{
    const NT_TIB* tib = nullptr;
    __asm__("movq %%gs:0x30, %0" : "=r"(tib));
    return tib;
}

StackSpan ThreadStack()
{
    const NT_TIB* tib = ThreadBlock();
    return {ULONG_PTR(tib->StackLimit), ULONG_PTR(tib->StackBase)};
}

// The program's frames above the faulting one, found by unwinding from the
// fault's context (at most as many as the record holds, within 64 steps).
void CollectProgramFrames(const CONTEXT& context, ULONG_PTR* frames, std::size_t count)
{
    // Each step reads only the thread's stack, and the stack pointer rises
    // at each, so that a damaged stack ends the walk instead of faulting
    // inside the net.
    const StackSpan stack = ThreadStack();
    CONTEXT walk = context;
    std::size_t found = 0;
    for (int step = 0; step < 64 && found < count; ++step) {
        const DWORD64 stackPointer = walk.Rsp;
        if (!stack.Holds(ULONG_PTR(walk.Rsp), sizeof(ULONG_PTR)))
            break;
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(walk.Rip, &imageBase, nullptr);
        if (function == nullptr) {
            walk.Rip = *reinterpret_cast<const DWORD64*>(walk.Rsp);
            walk.Rsp += 8;
        } else {
            PVOID handlerData = nullptr;
            DWORD64 establisherFrame = 0;
            ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, walk.Rip, function, &walk, &handlerData,
                               &establisherFrame, nullptr);
        }
        if (walk.Rip == 0 || walk.Rsp <= stackPointer)
            break;
        if (InProgramImage(ULONG_PTR(walk.Rip)))
            frames[found++] = LinkedAddress(ULONG_PTR(walk.Rip));
    }
}

void FormatCrash(const CaughtCrash& crash, char* text, std::size_t size)
{
    if (crash.finding[0] != '\0') {
        std::snprintf(text, size, "heap damage: %s, during %s%s", crash.finding,
                      crash.during[0] != '\0' ? crash.during : "no test (set-up or tear-down)",
                      crash.count > 1 ? " (and more after it)" : "");
        return;
    }
    char access[80] = "";
    if (crash.code == EXCEPTION_ACCESS_VIOLATION && crash.accessKind != ~ULONG_PTR(0))
        std::snprintf(access, sizeof access, " (%s %p)",
                      crash.accessKind == 0   ? "reading"
                      : crash.accessKind == 8 ? "executing"
                                              : "writing",
                      reinterpret_cast<void*>(crash.accessAddress));
    char where[160] = "";
    if (crash.swallowedBySystem)
        std::snprintf(where, sizeof where,
                      " in the system's code, with no frame of the program between it and the system's callback "
                      "dispatcher, which swallows it");
    else if (crash.caller != nullptr)
        std::snprintf(where, sizeof where, " in a function called from the program at %p (addr2line 0x%llx)",
                      crash.caller, static_cast<unsigned long long>(LinkedAddress(ULONG_PTR(crash.caller))));
    else if (crash.module[0] != '\0')
        std::snprintf(where, sizeof where, " in the program's %s (addr2line 0x%llx)", crash.module,
                      static_cast<unsigned long long>(crash.fileAddress));
    else if (crash.fileAddress != 0)
        std::snprintf(where, sizeof where, " (addr2line 0x%llx)", static_cast<unsigned long long>(crash.fileAddress));
    char callers[8 * 20 + 16] = "";
    std::size_t used = 0;
    for (ULONG_PTR frame : crash.callers) {
        if (frame == 0 || used >= sizeof callers)
            break;
        const int n = std::snprintf(callers + used, sizeof callers - used, "%s0x%llx", used == 0 ? "" : " ",
                                    static_cast<unsigned long long>(frame));
        if (n < 0)
            break;
        used += std::size_t(n);
    }
    const char* kind = CrashKindName(crash.code);
    std::snprintf(text, size, "%s %08lX%s at %p%s, thread %04lx, during %s%s%s%s", kind != nullptr ? kind : "exception",
                  crash.code, access, crash.address, where, crash.threadId,
                  crash.during[0] != '\0' ? crash.during : "no test (set-up or tear-down)",
                  crash.count > 1 ? " (and more after it)" : "", callers[0] != '\0' ? "; called from (addr2line) " : "",
                  callers);
}

// Appends text, or an address in hexadecimal, to a line being built in a
// buffer of its own: the stack-overflow stage below has next to no stack
// left, so it calls no formatting function.
void AppendText(char* line, std::size_t& used, std::size_t size, const char* text)
{
    while (*text != '\0' && used + 1 < size)
        line[used++] = *text++;
    line[used] = '\0';
}

void AppendHex(char* line, std::size_t& used, std::size_t size, ULONG_PTR value)
{
    static const char kDigits[] = "0123456789abcdef";
    AppendText(line, used, size, "0x");
    bool started = false;
    for (int shift = int(sizeof value * 8) - 4; shift >= 0; shift -= 4) {
        const unsigned digit = unsigned(value >> shift) & 0xF;
        if (digit == 0 && !started && shift > 0)
            continue;
        started = true;
        if (used + 1 < size)
            line[used++] = kDigits[digit];
    }
    line[used] = '\0';
}

// A stack overflow leaves the handler a few kilobytes of stack: the record
// is kept and one fixed line written, from static storage, with no call
// that needs more (the full description is made when the test ends, on a
// stack that has unwound).
char g_netOverflowLine[sizeof(CaughtCrash::during) + 128];

__attribute__((noinline)) void RecordStackOverflow(const EXCEPTION_RECORD& record)
{
    // The line is written even when an earlier fault of the test holds the
    // record: the process ends with this one.
    const ULONG_PTR fileAddress = LinkedAddress(reinterpret_cast<ULONG_PTR>(record.ExceptionAddress));
    while (::InterlockedCompareExchange(&g_netRecordBusy, 1, 0) != 0)
        ::SwitchToThread();
    if (::InterlockedIncrement(&g_netCaughtCount) == 1) {
        g_netCaught = CaughtCrash();
        g_netCaught.code = record.ExceptionCode;
        g_netCaught.address = record.ExceptionAddress;
        g_netCaught.fileAddress = fileAddress;
        g_netCaught.threadId = ::GetCurrentThreadId();
        std::memcpy(g_netCaught.during, g_netActivity, sizeof g_netCaught.during);
        g_netCaught.during[sizeof g_netCaught.during - 1] = '\0';
    }
    static char during[sizeof g_netActivity];
    std::memcpy(during, g_netActivity, sizeof during);
    during[sizeof during - 1] = '\0';
    std::size_t used = 0;
    const std::size_t size = sizeof g_netOverflowLine;
    AppendText(g_netOverflowLine, used, size, "test net: stack overflow at ");
    AppendHex(g_netOverflowLine, used, size, reinterpret_cast<ULONG_PTR>(record.ExceptionAddress));
    AppendText(g_netOverflowLine, used, size, " (addr2line ");
    AppendHex(g_netOverflowLine, used, size, fileAddress);
    AppendText(g_netOverflowLine, used, size, "), during ");
    AppendText(g_netOverflowLine, used, size, during[0] != '\0' ? during : "no test (set-up or tear-down)");
    AppendText(g_netOverflowLine, used, size, "\n");
    ::InterlockedExchange(&g_netRecordBusy, 0);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), g_netOverflowLine, DWORD(used), &written, nullptr);
}


// True when an exception handler the system registered in the thread's
// chain of frames (where its C code keeps its guarded blocks) lies on the
// stack between the two addresses, that is, in a frame the exception meets
// before it reaches the frame at the higher address.
bool ChainedHandlerBetween(ULONG_PTR low, ULONG_PTR high, const StackSpan& stack)
{
    const EXCEPTION_REGISTRATION_RECORD* frame = ThreadBlock()->ExceptionList;
    for (int step = 0; step < 64; ++step) {
        const ULONG_PTR at = reinterpret_cast<ULONG_PTR>(frame);
        if (at == 0 || at == ~ULONG_PTR(0) || at >= high || !stack.Holds(at, sizeof *frame))
            return false;
        if (at >= low)
            return true;
        frame = frame->Next;
    }
    return false;
}

// How many frames of the system the walk below passes before it gives up.
constexpr int kSystemFramesWalked = 32;

// The system's callback dispatcher, through which the system calls into the
// thread's user code (a window procedure during DestroyWindow, a message
// sent from another thread to a window of this one): it swallows every
// exception that reaches its guarded block ("ignoring exception" in Wine's
// error class of the seh channel).  Empty when the system has none.
ModuleImage g_callbackDispatcher;

ModuleImage CallbackDispatcherOf(HMODULE ntdll)
{
    ModuleImage dispatcher;
    auto* entry = reinterpret_cast<void*>(::GetProcAddress(ntdll, "KiUserCallbackDispatcher"));
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function =
        entry != nullptr ? ::RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(entry), &imageBase, nullptr) : nullptr;
    if (function != nullptr) {
        dispatcher.begin = ULONG_PTR(imageBase + function->BeginAddress);
        dispatcher.end = ULONG_PTR(imageBase + function->EndAddress);
    }
    return dispatcher;
}

// Where a fault outside the program's code goes on its way up the stack.
struct FaultPath {
    ULONG_PTR programCaller = 0;   // the program's code it unwinds into
    bool swallowed = false;        // it meets no frame of the program before the callback dispatcher
};

// The walk up from a fault inside a system function, through the system's
// frames, to the first frame of the program or to the system's callback
// dispatcher.  It gives up (an empty path) at a frame that has an exception
// handler of its own or a guarded block in the thread's chain (the system's
// probing, IsBadReadPtr or lstrlen of a bad pointer, which the system
// handles before the exception reaches the program or the dispatcher), at a
// frame it cannot unwind, when the stack pointer leaves the thread's stack
// or fails to rise, and after kSystemFramesWalked frames.  An exception that
// passes every frame of the system on its way up reaches the program's
// code, which handles no such exception: left alone it would end the
// program, unless a callback dispatcher above swallows it.  One that
// reaches the dispatcher without meeting the program's code (a fault of a
// system control on a bad pointer that another thread sent it) is
// swallowed there.
FaultPath PathAbove(const CONTEXT& context)
{
    FaultPath path;
    const StackSpan stack = ThreadStack();
    if (!stack.Holds(ULONG_PTR(context.Rsp), sizeof(ULONG_PTR)))
        return path;
    CONTEXT walk = context;
    for (int step = 0; step < kSystemFramesWalked; ++step) {
        const DWORD64 stackPointer = walk.Rsp;
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(walk.Rip, &imageBase, nullptr);
        if (function == nullptr) {
            // Only the faulting function may be a leaf without unwind data
            // (one that calls nothing keeps its return address on top), or
            // an address that holds no code, which a call reached: its
            // return address is on top.
            if (step != 0)
                return path;
            walk.Rip = *reinterpret_cast<const DWORD64*>(walk.Rsp);
            walk.Rsp += 8;
        } else {
            PVOID handlerData = nullptr;
            DWORD64 establisherFrame = 0;
            if (::RtlVirtualUnwind(UNW_FLAG_EHANDLER, imageBase, walk.Rip, function, &walk, &handlerData,
                                   &establisherFrame, nullptr) != nullptr)
                return path;
        }
        if (walk.Rsp <= stackPointer || !stack.Holds(ULONG_PTR(walk.Rsp), sizeof(ULONG_PTR)))
            return path;
        // The program's frame, or the dispatcher's, is reached: a guarded
        // block between it and the fault handles the exception first.
        const bool program = InOwnCode(ULONG_PTR(walk.Rip));
        if (!program && !g_callbackDispatcher.Holds(ULONG_PTR(walk.Rip)))
            continue;
        if (ChainedHandlerBetween(ULONG_PTR(context.Rsp), ULONG_PTR(walk.Rsp), stack))
            return path;
        if (program)
            path.programCaller = ULONG_PTR(walk.Rip);
        else
            path.swallowed = true;
        return path;
    }
    return path;
}

// Where a fault outside the program is blamed: a C runtime function the
// program called (strlen of a bad pointer), a system function the program
// called that faults where nothing of the system handles it
// (MultiByteToWideChar writing to a bad pointer), a call to an address that
// holds no code (a null or freed function pointer, also one the program
// handed to the system, which calls it: EnumWindows, CallWindowProc), or a
// fault of the system that its callback dispatcher swallows with no frame
// of the program in between.  An empty path: the system's own, handled by
// it.
FaultPath PathOf(const EXCEPTION_RECORD& record, const CONTEXT& context)
{
    const ULONG_PTR address = reinterpret_cast<ULONG_PTR>(record.ExceptionAddress);
    if (InRuntime(address)) {
        const ULONG_PTR caller = ReturnAddressOf(context);
        if (InOwnCode(caller)) {
            FaultPath path;
            path.programCaller = caller;
            return path;
        }
    }
    return PathAbove(context);
}

// The exit code of a process that ends for an exception: its code, but
// never one whose low byte is 0, which would read as success where only
// that byte of the exit code is kept.
UINT FailedExitCode(DWORD code) { return (code & 0xFF) != 0 ? code : (code | 1); }

// A catch made known: the unit of work that was running goes into its
// record, its "test net:" line to the error output, and the record is kept
// when it is the first since the last take.  After the program's last
// check nobody would read the record (a fault in a thread-detach callback
// as the program ends, which the system's loader swallows, or in a static
// object's destructor): the process ends here, failed.
void PublishCatch(CaughtCrash& crash)
{
    std::memcpy(crash.during, g_netActivity, sizeof crash.during);
    crash.during[sizeof crash.during - 1] = '\0';
    char line[768];
    FormatCrash(crash, line, sizeof line);
    char full[800];
    std::snprintf(full, sizeof full, "test net: %s", line);
    WriteErrorLine(full);
    if (::InterlockedIncrement(&g_netCaughtCount) == 1) {
        while (::InterlockedCompareExchange(&g_netRecordBusy, 1, 0) != 0)
            ::SwitchToThread();
        g_netCaught = crash;
        ::InterlockedExchange(&g_netRecordBusy, 0);
    }
    // Read after the count rose (both are full barriers): either the last
    // check's take sees this catch, or this sees that the checks closed.
    if (::InterlockedCompareExchange(&g_netChecksClosed, 0, 0) != 0) {
        std::snprintf(full, sizeof full, "\ntest program crashed after its last check: %s", line);
        WriteErrorLine(full);
        // Damage the program's own checks found ends as a damaged heap.
        ::TerminateProcess(::GetCurrentProcess(),
                           FailedExitCode(crash.code != 0 ? crash.code : kStatusHeapCorruption));
    }
}

// The full record of a fault: it and the description's buffers take
// stack, so it is a function of its own that a stack overflow never enters.
__attribute__((noinline)) LONG RecordFault(EXCEPTION_POINTERS* pInfo);

LONG CALLBACK RecordCrash(EXCEPTION_POINTERS* pInfo)
{
    if (pInfo == nullptr || pInfo->ExceptionRecord == nullptr || pInfo->ContextRecord == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    if (pInfo->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
        RecordStackOverflow(*pInfo->ExceptionRecord);
        // The thread has no stack left to go on with, and Wine, left to end
        // the process itself, may give its parent the exit code 0 (after a
        // crash an earlier test caught, for one): the process ends here,
        // failed, whoever runs it.
        ::TerminateProcess(::GetCurrentProcess(), EXCEPTION_STACK_OVERFLOW);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    return RecordFault(pInfo);
}

LONG RecordFault(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD& record = *pInfo->ExceptionRecord;
    if (CrashKindName(record.ExceptionCode) == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    const ULONG_PTR address = reinterpret_cast<ULONG_PTR>(record.ExceptionAddress);
    FaultPath path;
    if (!CountsAnywhere(record.ExceptionCode) && !InOwnCode(address)) {
        path = PathOf(record, *pInfo->ContextRecord);
        if (path.programCaller == 0 && !path.swallowed)
            return EXCEPTION_CONTINUE_SEARCH;   // the system's own, handled by it
    }

    CaughtCrash crash;
    crash.code = record.ExceptionCode;
    crash.address = record.ExceptionAddress;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        crash.accessKind = record.ExceptionInformation[0];
        crash.accessAddress = record.ExceptionInformation[1];
    }
    crash.caller = reinterpret_cast<const void*>(path.programCaller);
    crash.swallowedBySystem = path.swallowed;
    crash.fileAddress = LinkedAddress(address);
    if (const OwnModule* module = OwnModuleHolding(address)) {
        crash.fileAddress = address - module->begin + module->linkedBase;
        std::memcpy(crash.module, module->name, sizeof crash.module);
    }
    crash.threadId = ::GetCurrentThreadId();
    CollectProgramFrames(*pInfo->ContextRecord, crash.callers, sizeof crash.callers / sizeof crash.callers[0]);
    PublishCatch(crash);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The last stop of an exception nothing handled, on any thread of the
// program (one it started, or one the system started for it: a pool's
// worker): its line names the unit of work that was running, and the
// process ends here, with the exception's code.  Left to the system, the
// process is ended by Wine's debugger, whose exit code may be 0 (seen on a
// busy machine), and a fault on a thread of its own may come after the
// program returned 0; either way a crashed run would pass.
LONG WINAPI EndCrashedProgram(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo != nullptr ? pInfo->ExceptionRecord : nullptr;
    const DWORD code = pRecord != nullptr ? pRecord->ExceptionCode : 0;
    char access[96] = "";
    if (code == EXCEPTION_ACCESS_VIOLATION && pRecord->NumberParameters >= 2)
        std::snprintf(access, sizeof access, " (%s %p)",
                      pRecord->ExceptionInformation[0] == 0   ? "reading"
                      : pRecord->ExceptionInformation[0] == 8 ? "executing"
                                                              : "writing",
                      reinterpret_cast<void*>(pRecord->ExceptionInformation[1]));
    ULONG_PTR callers[8] = {};
    if (pInfo != nullptr && pInfo->ContextRecord != nullptr)
        CollectProgramFrames(*pInfo->ContextRecord, callers, sizeof callers / sizeof callers[0]);
    char frames[8 * 20 + 40] = "";
    std::size_t used = 0;
    for (ULONG_PTR frame : callers) {
        if (frame == 0)
            break;
        const int n = std::snprintf(frames + used, sizeof frames - used, "%s0x%llx",
                                    used == 0 ? "; the program's frames (addr2line) " : " ",
                                    static_cast<unsigned long long>(frame));
        if (n < 0 || std::size_t(n) >= sizeof frames - used)
            break;
        used += std::size_t(n);
    }
    const void* address = pRecord != nullptr ? pRecord->ExceptionAddress : nullptr;
    const ULONG_PTR fileAddress = LinkedAddress(reinterpret_cast<ULONG_PTR>(address));
    char where[48] = "";
    if (fileAddress != 0)
        std::snprintf(where, sizeof where, " (addr2line 0x%llx)", static_cast<unsigned long long>(fileAddress));
    char line[1024];
    std::snprintf(line, sizeof line, "\ntest program crashed: exception %08lX%s at %p%s, thread %04lx, in %s%s", code,
                  access, address, where, ::GetCurrentThreadId(),
                  g_netActivity[0] != '\0' ? g_netActivity : "no test (set-up or tear-down)", frames);
    WriteErrorLine(line);
    ::TerminateProcess(::GetCurrentProcess(), FailedExitCode(code));
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort(): a failed assertion, std::terminate (an exception out of a
// thread's function or a destructor), or the program's own call, on any
// thread and at any time, also in an atexit function after the program's
// last check.  The C runtime ends the process with 3 and writes nothing;
// this names the unit of work that was running (or the program's end) and
// where abort was called from, and ends the process with the same code.
constexpr UINT kAbortExitCode = 3;

void __cdecl EndAbortedProgram(int)
{
    CONTEXT context = {};
    ::RtlCaptureContext(&context);
    ULONG_PTR callers[8] = {};
    CollectProgramFrames(context, callers, sizeof callers / sizeof callers[0]);
    char frames[8 * 20 + 40] = "";
    std::size_t used = 0;
    for (ULONG_PTR frame : callers) {
        if (frame == 0)
            break;
        const int n = std::snprintf(frames + used, sizeof frames - used, "%s0x%llx",
                                    used == 0 ? "; the program's frames (addr2line) " : " ",
                                    static_cast<unsigned long long>(frame));
        if (n < 0 || std::size_t(n) >= sizeof frames - used)
            break;
        used += std::size_t(n);
    }
    const bool closed = ::InterlockedCompareExchange(&g_netChecksClosed, 0, 0) != 0;
    char line[640];
    std::snprintf(line, sizeof line,
                  "\ntest program crashed%s: abort() was called (a failed assertion, std::terminate or the program's "
                  "own call), thread %04lx, %s %s%s",
                  closed ? " after its last check" : "", ::GetCurrentThreadId(), closed ? "during" : "in",
                  g_netActivity[0] != '\0' ? g_netActivity : "no test (set-up or tear-down)", frames);
    WriteErrorLine(line);
    ::TerminateProcess(::GetCurrentProcess(), kAbortExitCode);
}

// 64-bit Windows swallows exceptions raised inside callbacks unless the
// process turns the filter off (Windows 7 SP1 and later; absent under Wine,
// where the vectored handler alone sees them).
void TurnOffCallbackFilter()
{
    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr)
        return;
    using GetPolicy = BOOL(WINAPI*)(LPDWORD);
    using SetPolicy = BOOL(WINAPI*)(DWORD);
    auto get = reinterpret_cast<GetPolicy>(reinterpret_cast<void*>(::GetProcAddress(kernel, "GetProcessUserModeExceptionPolicy")));
    auto set = reinterpret_cast<SetPolicy>(reinterpret_cast<void*>(::GetProcAddress(kernel, "SetProcessUserModeExceptionPolicy")));
    DWORD flags = 0;
    if (get != nullptr && set != nullptr && get(&flags))
        set(flags & ~kProcessCallbackFilterEnabled);
}

} // namespace

void InstallCrashNet()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_netImage = ImageOf(::GetModuleHandleA(nullptr));
    g_netRuntimes[0] = ImageOf(::GetModuleHandleA("msvcrt.dll"));
    g_netRuntimes[1] = ImageOf(::GetModuleHandleA("ucrtbase.dll"));
    g_callbackDispatcher = CallbackDispatcherOf(::GetModuleHandleA("ntdll.dll"));
    WatchOwnModules();
    TurnOffCallbackFilter();
    ::AddVectoredExceptionHandler(1, RecordCrash);
    ::SetUnhandledExceptionFilter(EndCrashedProgram);
    std::signal(SIGABRT, EndAbortedProgram);
}

void SetCrashNetActivity(const char* name)
{
    if (name == nullptr)
        name = "";
    std::strncpy(g_netActivity, name, sizeof g_netActivity - 1);
    g_netActivity[sizeof g_netActivity - 1] = '\0';
}

void CloseCrashNetChecks() { ::InterlockedExchange(&g_netChecksClosed, 1); }

bool CrashNetChecksClosed() { return ::InterlockedCompareExchange(&g_netChecksClosed, 0, 0) != 0; }

bool TakeCaughtCrash(CaughtCrash& crash)
{
    const LONG count = ::InterlockedExchange(&g_netCaughtCount, 0);
    if (count == 0)
        return false;
    while (::InterlockedCompareExchange(&g_netRecordBusy, 1, 0) != 0)
        ::SwitchToThread();
    crash = g_netCaught;
    ::InterlockedExchange(&g_netRecordBusy, 0);
    crash.count = unsigned(count);
    return true;
}

void DescribeCaughtCrash(const CaughtCrash& crash, char* text, std::size_t size) { FormatCrash(crash, text, size); }

void RecordHeapFinding(const char* what)
{
    CaughtCrash crash;
    std::snprintf(crash.finding, sizeof crash.finding, "%s", what);
    crash.threadId = ::GetCurrentThreadId();
    PublishCatch(crash);
}

ULONG_PTR ProgramFileAddress(const void* address)
{
    if (g_netImage.begin == 0)
        g_netImage = ImageOf(::GetModuleHandleA(nullptr));
    return LinkedAddress(reinterpret_cast<ULONG_PTR>(address));
}

bool ProcessHeapsValid(HANDLE* damagedHeap)
{
    HANDLE heaps[128];
    const DWORD count = ::GetProcessHeaps(DWORD(sizeof heaps / sizeof heaps[0]), heaps);
    for (DWORD i = 0; i < count && i < sizeof heaps / sizeof heaps[0]; ++i) {
        if (!::HeapValidate(heaps[i], 0, nullptr)) {
            if (damagedHeap != nullptr)
                *damagedHeap = heaps[i];
            return false;
        }
    }
    return true;
}

void WriteErrorLine(const char* text)
{
    char line[1280];
    const int n = std::snprintf(line, sizeof line, "%s\n", text);
    if (n <= 0)
        return;
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line, DWORD(n < int(sizeof line) ? n : int(sizeof line) - 1),
                &written, nullptr);
}

bool TestMarksWanted()
{
    char value[8] = "";
    const DWORD n = ::GetEnvironmentVariableA("TROV_TEST_MARKS", value, sizeof value);
    return n > 0 && n < sizeof value && value[0] != '0';
}

void WriteTestMark(const char* name)
{
    char line[256];
    std::snprintf(line, sizeof line, "trov-test-mark: %s", name);
    WriteErrorLine(line);
}

void WriteTestRunBeganMark()
{
    WriteErrorLine("trov-test-run: began");
}

} // namespace trovtest
