// A module of a program's that calls the program back as each thread ends
// (from its DLL_THREAD_DETACH), for the per-thread tests
// (tests/framework/win/PerThreadModuleTests.cpp): the system makes that
// call before the program's own thread-detach callbacks.
#include <windows.h>

#include <atomic>

namespace {

std::atomic<void (*)()> g_hook{nullptr};

} // namespace

extern "C" __declspec(dllexport) void SetThreadDetachHook(void (*hook)()) { g_hook = hook; }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_THREAD_DETACH)
        if (void (*hook)() = g_hook.load())
            hook();
    return TRUE;
}
