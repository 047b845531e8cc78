// The example frame program (examples/ribbon-frame/) as a person uses it,
// from outside its process: it opens with its ribbon, a click on Connect
// and the key tips Alt, H, C each run the command (the caption counts
// them), Disconnect is greyed by its update handler until there is a
// connection, and closing the window ends the process.
#include "tests/common/WaitFor.h"

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

constexpr int kRibbonBarId = 0xE806;   // the ribbon's child id in its frame

std::string ExamplePath()
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path(self);
    path.erase(path.find_last_of("\\/") + 1);
    return path + "..\\examples\\trov_ribbon_frame_example.exe";
}

std::string WindowText(HWND hWnd)
{
    char text[256] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

struct ProcessWindows {
    DWORD pid;
    std::vector<HWND> visible;
};

BOOL CALLBACK CollectProcessWindow(HWND hWnd, LPARAM lParam)
{
    auto* pWindows = reinterpret_cast<ProcessWindows*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == pWindows->pid && ::IsWindowVisible(hWnd))
        pWindows->visible.push_back(hWnd);
    return TRUE;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD pid)
{
    ProcessWindows windows{pid, {}};
    ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.visible;
}

// The screen rectangle of the ribbon's element of that name, and its state
// (STATE_SYSTEM_UNAVAILABLE while greyed), as a screen reader finds them:
// the bar's accessible children, by name.
bool FindElement(HWND hRibbon, const wchar_t* name, RECT& rect, long* pState = nullptr)
{
    IAccessible* pBar = nullptr;
    // The interface id as the compiler knows it (the import library names
    // IID_IAccessible as a function's import).
    if (FAILED(::AccessibleObjectFromWindow(hRibbon, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&pBar))) ||
        pBar == nullptr)
        return false;
    long count = 0;
    bool found = false;
    if (SUCCEEDED(pBar->get_accChildCount(&count))) {
        for (long id = 1; id <= count && !found; ++id) {
            VARIANT child;
            ::VariantInit(&child);
            child.vt = VT_I4;
            child.lVal = id;
            BSTR text = nullptr;
            if (pBar->get_accName(child, &text) == S_OK && text != nullptr) {
                long x = 0, y = 0, cx = 0, cy = 0;
                VARIANT state;
                ::VariantInit(&state);
                if (std::wstring(text) == name && pBar->accLocation(&x, &y, &cx, &cy, child) == S_OK && cx > 0 &&
                    cy > 0 && (pState == nullptr || (pBar->get_accState(child, &state) == S_OK && state.vt == VT_I4))) {
                    rect = {x, y, x + cx, y + cy};
                    if (pState != nullptr)
                        *pState = state.lVal;
                    found = true;
                }
            }
            ::SysFreeString(text);
        }
    }
    pBar->Release();
    return found;
}

void PostKey(HWND hWnd, UINT nVirtualKey)
{
    const LPARAM scan = LPARAM(::MapVirtualKeyA(nVirtualKey, 0)) << 16;
    ::PostMessageA(hWnd, WM_KEYDOWN, nVirtualKey, 1 | scan);
    ::PostMessageA(hWnd, WM_KEYUP, nVirtualKey, 1 | scan | LPARAM(0xC0000000u));
}

HWND FocusOf(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

TEST(RibbonFrameExampleTest, RunsItsCommandByClickAndKeyTipsAndEndsWhenClosed)
{
    const bool bCom = SUCCEEDED(::CoInitialize(nullptr));
    std::string command = "\"" + ExamplePath() + "\"";
    std::vector<char> commandLine(command.begin(), command.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process))
        << command;
    auto finish = [&] {
        if (::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(process.hProcess, 99);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        if (bCom)
            ::CoUninitialize();
    };

    // The frame, its caption and its ribbon.
    HWND hFrame = nullptr;
    trovtest::WaitUntil([&] {
        for (HWND hWnd : VisibleTopLevelWindows(process.dwProcessId))
            if (WindowText(hWnd) == "Ribbon frame example")
                hFrame = hWnd;
        return hFrame != nullptr;
    });
    HWND hRibbon = hFrame != nullptr ? ::GetDlgItem(hFrame, kRibbonBarId) : nullptr;
    RECT connect = {};
    const bool bFound = hRibbon != nullptr && trovtest::WaitUntil([&] { return FindElement(hRibbon, L"Connect", connect); });
    if (!bFound) {
        finish();
        FAIL() << (hFrame == nullptr ? "no frame" : hRibbon == nullptr ? "no ribbon" : "no Connect button");
    }

    // Disconnect is greyed by its update handler while there is no
    // connection.
    const auto disconnectGreyed = [&](bool bGreyed) {
        return trovtest::WaitUntil([&] {
            RECT rect = {};
            long state = 0;
            return FindElement(hRibbon, L"Disconnect", rect, &state) &&
                   ((state & STATE_SYSTEM_UNAVAILABLE) != 0) == bGreyed;
        });
    };
    EXPECT_TRUE(disconnectGreyed(true)) << "Disconnect is enabled without a connection";

    // A click on Connect, the mouse over it.
    POINT pt = {(connect.left + connect.right) / 2, (connect.top + connect.bottom) / 2};
    ::SetCursorPos(pt.x, pt.y);
    ::ScreenToClient(hRibbon, &pt);
    const LPARAM at = MAKELPARAM(pt.x, pt.y);
    ::PostMessageA(hRibbon, WM_MOUSEMOVE, 0, at);
    ::PostMessageA(hRibbon, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hRibbon, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(trovtest::WaitUntil([&] { return WindowText(hFrame) == "Ribbon frame example: 1 connection"; }))
        << WindowText(hFrame);
    EXPECT_TRUE(disconnectGreyed(false)) << "Disconnect stays greyed with a connection";

    // Alt pressed and released alone: the key tips, and the keyboard in the
    // bar; H chooses the Home tab (its elements' boxes come up, one over
    // Connect), C runs Connect.
    const LPARAM alt = 1 | (LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16);
    ::PostMessageA(hFrame, WM_SYSKEYDOWN, VK_MENU, alt | LPARAM(0x20000000));
    ::PostMessageA(hFrame, WM_SYSKEYUP, VK_MENU, alt | LPARAM(0xC0000000u));
    EXPECT_TRUE(trovtest::WaitUntil([&] { return FocusOf(process.dwThreadId) == hRibbon; })) << "key-tip mode";
    // Connect's key tip is a window over Connect that was not there before
    // H (a tooltip left over from the click does not count).
    const auto windowsOverConnect = [&] {
        std::vector<HWND> over;
        for (HWND hWnd : VisibleTopLevelWindows(process.dwProcessId)) {
            RECT box = {}, overlap = {};
            ::GetWindowRect(hWnd, &box);
            if (hWnd != hFrame && ::IntersectRect(&overlap, &box, &connect))
                over.push_back(hWnd);
        }
        return over;
    };
    const std::vector<HWND> overBefore = windowsOverConnect();
    PostKey(hRibbon, 'H');
    EXPECT_TRUE(trovtest::WaitUntil([&] {
        for (HWND hWnd : windowsOverConnect())
            if (std::find(overBefore.begin(), overBefore.end(), hWnd) == overBefore.end())
                return true;
        return false;
    })) << "Connect's key tip";
    PostKey(hRibbon, 'C');
    EXPECT_TRUE(trovtest::WaitUntil([&] { return WindowText(hFrame) == "Ribbon frame example: 2 connections"; }))
        << WindowText(hFrame);

    // Alt, H, D: Disconnect, enabled now, runs, and greys itself again.
    EXPECT_TRUE(trovtest::WaitUntil([&] { return FocusOf(process.dwThreadId) == hFrame; })) << "key-tip mode ended";
    ::PostMessageA(hFrame, WM_SYSKEYDOWN, VK_MENU, alt | LPARAM(0x20000000));
    ::PostMessageA(hFrame, WM_SYSKEYUP, VK_MENU, alt | LPARAM(0xC0000000u));
    EXPECT_TRUE(trovtest::WaitUntil([&] { return FocusOf(process.dwThreadId) == hRibbon; })) << "key-tip mode again";
    PostKey(hRibbon, 'H');
    PostKey(hRibbon, 'D');
    EXPECT_TRUE(trovtest::WaitUntil([&] { return WindowText(hFrame) == "Ribbon frame example"; })) << WindowText(hFrame);
    EXPECT_TRUE(disconnectGreyed(true)) << "Disconnect stays enabled without a connection";

    // Closed: the process ends by itself, with the code of a clean end.
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.hProcess, trovtest::kEventBoundMs)) << "the program goes on";
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(0u, code);
    finish();
}

} // namespace
