// A module of a program's that calls the program back as each thread ends
// (from its DLL_THREAD_DETACH) and as each thread starts (from its
// DLL_THREAD_ATTACH), for the per-thread tests
// (tests/framework/win/PerThreadModuleTests.cpp): the system makes those
// calls holding the loader's lock, the first before the program's own
// thread-detach callbacks.
#include <windows.h>

#include <atomic>

namespace {

std::atomic<void (*)()> g_hook{nullptr};
std::atomic<void (*)()> g_attachHook{nullptr};

} // namespace

extern "C" __declspec(dllexport) void SetThreadDetachHook(void (*hook)()) { g_hook = hook; }
extern "C" __declspec(dllexport) void SetThreadAttachHook(void (*hook)()) { g_attachHook = hook; }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_THREAD_DETACH)
        if (void (*hook)() = g_hook.load())
            hook();
    if (reason == DLL_THREAD_ATTACH)
        if (void (*hook)() = g_attachHook.load())
            hook();
    return TRUE;
}
