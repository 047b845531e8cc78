#pragma once
// A window's procedure, read and replaced in the window's own character
// set: a Unicode window (the application's UTF-16 edits) keeps its texts in
// UTF-16 on the way to its class procedure, and a procedure put in front
// of an 8-bit window gets its texts in the code page.  For everything that
// puts a procedure in front of a window's: the framework's own, and the
// library's watches on windows it made.
#include "framework/win/WinSdk.h"

inline WNDPROC GetWndProc(HWND hWnd)
{
    return (WNDPROC)(::IsWindowUnicode(hWnd) ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                                             : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

inline WNDPROC SetWndProc(HWND hWnd, WNDPROC proc, bool unicode)
{
    return (WNDPROC)(unicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)proc)
                             : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)proc));
}

// Calls the procedure a window had before one put in front of it, in the
// character set it was given in.
inline LRESULT CallWndProc(WNDPROC proc, bool unicode, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return unicode ? ::CallWindowProcW(proc, hWnd, nMsg, wParam, lParam)
                   : ::CallWindowProcA(proc, hWnd, nMsg, wParam, lParam);
}
