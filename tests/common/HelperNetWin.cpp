/*
 * Puts a small program under the crash net from its start to its exit code. The constructor
 * installs the net and, when the environment asks for it, does one of two kinds of damage; Finish
 * then turns whatever was caught into error lines and a changed exit code. Finish belongs last,
 * since it closes the net's checks.
 */
#include "tests/common/HelperNetWin.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/common/CrashNetWin.h"
#include "tests/common/GuardedHeapWin.h"

namespace trovtest {
namespace {

// Far below every mapping; volatile, so that the compiler keeps the access.
volatile ULONG_PTR g_helperUnmapped = 0x10;

LRESULT CALLBACK FaultOnDestroyHelperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        return *reinterpret_cast<volatile int*>(g_helperUnmapped);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

void FaultInsideACallback()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FaultOnDestroyHelperProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TrovHelperNetFault";
    ::RegisterClassA(&windowClass);
    HWND window = ::CreateWindowA(windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ::DestroyWindow(window);
}

// The pointer itself is volatile, so it is read afresh for the write and the compiler cannot tie
// that write to the block just deleted.
char* volatile g_helperFreedBlock = nullptr;

void WriteAfterFree()
{
    g_helperFreedBlock = new char[256];
    delete[] g_helperFreedBlock;
    g_helperFreedBlock[64] = 0x55;
}

} // namespace

HelperNet::HelperNet(const char* name) : m_name(name)
{
    InstallCrashNet();
    SetCrashNetActivity(name);
    char fault[32] = "";
    const DWORD length = ::GetEnvironmentVariableA("TROV_HELPER_FAULT", fault, sizeof fault);
    // The call answers 0 for an unset or empty variable, and the size it needs when the value does
    // not fit in 32 bytes; neither leaves a name to compare.
    if (length == 0 || length >= sizeof fault)
        return;
    if (std::strcmp(fault, "access-violation") == 0)
        FaultInsideACallback();
    else if (std::strcmp(fault, "write-after-free") == 0)
        WriteAfterFree();
}

int HelperNet::Finish(int result)
{
    // The helper's own output goes out first, so that a later step that ends the process does not
    // lose it in the buffer.
    std::fflush(stdout);
    bool caught = false;
    SweepGuardedHeap();
    // The last check: what the net catches after it ends the helper at
    // once, with the fault's code.
    SetCrashNetActivity("the helper's end, after its last check");
    CloseCrashNetChecks();
    CaughtCrash crash;
    if (TakeCaughtCrash(crash)) {
        char text[768];
        DescribeCaughtCrash(crash, text, sizeof text);
        char line[900];
        std::snprintf(line, sizeof line, "test net: %s caught: %s", m_name, text);
        WriteErrorLine(line);
        caught = true;
    }
    // Looked at whether or not a crash was caught, so one run can write both lines.
    HANDLE heap = nullptr;
    if (!ProcessHeapsValid(&heap)) {
        char line[160];
        std::snprintf(line, sizeof line, "test net: a heap of %s (%p) is damaged", m_name, static_cast<void*>(heap));
        WriteErrorLine(line);
        caught = true;
    }
    return caught ? kHelperNetCaught : result;
}

} // namespace trovtest
