#pragma once
// A procedure of the program's in front of a window's own (and of the
// framework's): it passes every message on and lets go at the window's
// end.  Put there through the common controls' subclass chain, or by
// replacing the window's procedure.
#include "framework/win/WinSdk.h"

#include <commctrl.h>

#include <map>

namespace trovtest {

inline LRESULT CALLBACK FrontSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR)
{
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hWnd, &FrontSubclassProc, id);
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

// The procedure each replaced one was in front of.
inline std::map<HWND, WNDPROC> g_frontNext;

inline LRESULT CALLBACK FrontReplacingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC next = g_frontNext[hWnd];
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)next);
        g_frontNext.erase(hWnd);
    }
    return ::CallWindowProcA(next, hWnd, message, wParam, lParam);
}

inline bool PutSubclassInFront(HWND hWnd) { return ::SetWindowSubclass(hWnd, &FrontSubclassProc, 1, 0) != FALSE; }

// Counts the times a window hears one message (the subclass id is the
// message), in front of its own procedure, until StopCountingMessage or the
// window's end.
inline LRESULT CALLBACK CountingSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR counted,
                                             DWORD_PTR count)
{
    if (message == counted)
        ++*reinterpret_cast<int*>(count);
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hWnd, &CountingSubclassProc, counted);
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

inline bool CountMessageInFront(HWND hWnd, UINT message, int* count)
{
    return ::SetWindowSubclass(hWnd, &CountingSubclassProc, message, DWORD_PTR(count)) != FALSE;
}

inline void StopCountingMessage(HWND hWnd, UINT message) { ::RemoveWindowSubclass(hWnd, &CountingSubclassProc, message); }

inline bool PutReplacingProcedureInFront(HWND hWnd)
{
    g_frontNext[hWnd] = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&FrontReplacingProc);
    return g_frontNext[hWnd] != nullptr;
}

} // namespace trovtest
