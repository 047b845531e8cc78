#pragma once
// Small window questions every part of the library asks, answered in one
// place and through the framework's seams, so tests can drive them:
//  - whether a window object still has a live window (a window may be
//    destroyed while a pointer to its object is held for one message);
//  - key state as of the message being handled;
//  - the cursor position in screen coordinates.
// A helper two files need lives here (or in another shared header); it is
// never copied under a new name.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Wnd.h"

// The object has a window and the system still knows it.
inline BOOL IsLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->m_hWnd != nullptr && ::IsWindow(pWnd->m_hWnd);
}

inline BOOL IsLiveWindow(HWND hWnd) { return hWnd != nullptr && ::IsWindow(hWnd); }

// The key is down as of the message being handled (GetKeyState through the
// seam).
inline BOOL IsKeyDown(int nVirtKey) { return (g_frameworkSeams.keyState(nVirtKey) & 0x8000) != 0; }

// The cursor in screen coordinates, through the seam.
inline CPoint CursorPos()
{
    POINT pt = {0, 0};
    g_frameworkSeams.cursorPos(&pt);
    return CPoint(pt);
}
