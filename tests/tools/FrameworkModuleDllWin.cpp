// A DLL that links the framework, for the per-thread tests
// (tests/framework/win/PerThreadModuleTests.cpp): its DllMain may first use
// its framework as a thread ends.
#include "framework/PerThread.h"

#include <windows.h>

#include <atomic>

namespace {

// The thread whose end DllMain uses the framework in (what it makes then
// stays: the DLL's thread-detach callbacks came before).
std::atomic<DWORD> g_usingAsTheThreadEnds{0};
CPerThread<int> s_madeAsTheThreadEnds;

} // namespace

// Names the thread whose end DllMain uses the framework in (0: none).
extern "C" __declspec(dllexport) void UseTheFrameworkAsTheThreadEnds(DWORD threadId)
{
    g_usingAsTheThreadEnds = threadId;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_THREAD_DETACH && g_usingAsTheThreadEnds.load() == ::GetCurrentThreadId())
        ++s_madeAsTheThreadEnds.Get();
    return TRUE;
}
