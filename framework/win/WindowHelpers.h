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

// The object has a window handle; the system is not asked whether it still
// knows it.  For walks over many windows whose objects unlink themselves
// before their windows go (the dock manager's bars, panes and mini frames:
// a listed object with a handle has a window), where an ::IsWindow per
// window on every layout pass would only cost.
inline BOOL HasHandle(const CWnd* pWnd) { return pWnd != nullptr && pWnd->m_hWnd != nullptr; }

// The handle still names a live window and that window is still the
// object's: a handle kept across a step that may destroy the window (and
// let the system give the handle to a new one) is re-found through the
// framework's map of permanent windows.
inline BOOL IsLiveWindowOf(HWND hWnd, const CWnd* pWnd)
{
    return IsLiveWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd;
}

// The object's own handle is still mapped to the object: its window has not
// been destroyed (the map forgets a window when it is) nor handed to another
// object.
inline BOOL IsMappedWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->m_hWnd != nullptr && CWnd::FromHandlePermanent(pWnd->m_hWnd) == pWnd;
}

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
