// A module of a program's whose own code faults as it goes, when the
// program asked for it: in its DllMain or in one of its TLS callbacks, at
// DLL_PROCESS_DETACH (at FreeLibrary, or at the process's end).  The
// system's loader calls both inside a guarded block of its own, which
// swallows the fault; the crash net's probes
// (tests/framework/win/CrashNetTests.cpp) check that the net sees it.
#include <windows.h>

#include <atomic>

namespace {

enum : int { kNowhere = 0, kInDllMain = 1, kInTlsCallback = 2 };
std::atomic<int> g_faultAtDetach{kNowhere};

// Far below every mapping; volatile, so that the compiler keeps the write.
volatile ULONG_PTR g_unmapped = 0x10;

void FaultIfAsked(int where, DWORD reason)
{
    if (reason == DLL_PROCESS_DETACH && g_faultAtDetach.load() == where)
        *reinterpret_cast<volatile int*>(g_unmapped) = 1;
}

void NTAPI FaultingTlsCallback(PVOID, DWORD reason, PVOID) { FaultIfAsked(kInTlsCallback, reason); }

} // namespace

extern "C" __attribute__((used, section(".CRT$XLM"))) const PIMAGE_TLS_CALLBACK trov_faulting_module_tls =
    &FaultingTlsCallback;

// 1: DllMain faults as the module goes; 2: its TLS callback does.
extern "C" __declspec(dllexport) void FaultAtDetach(int where) { g_faultAtDetach = where; }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    FaultIfAsked(kInDllMain, reason);
    return TRUE;
}
