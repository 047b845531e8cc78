#pragma once
// Small window questions every part of the library asks, answered in one
// place and through the framework's seams, so tests can drive them:
//  - whether a window object still has a live window (a window may be
//    destroyed while a pointer to its object is held for one message);
//  - key state as of the message being handled;
//  - the cursor position in screen coordinates.
// A helper two files need lives here (or in another shared header); it is
// never copied under a new name.
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Wnd.h"

// The object has a window and the system still knows it.
inline BOOL IsLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->m_hWnd != nullptr && ::IsWindow(pWnd->m_hWnd);
}

inline BOOL IsLiveWindow(HWND hWnd) { return hWnd != nullptr && ::IsWindow(hWnd); }

// The window can take the keys a person types next: it is live, shown
// and enabled, itself and its parents up to its top-level window (the
// system refuses the keys to a child of a disabled window).  Keys handed
// back to a window remembered before a loop go there only then: a window
// the program hid or disabled meanwhile would take them where nobody sees
// them, or refuse them.
inline BOOL CanTakeKeys(HWND hWnd)
{
    if (!IsLiveWindow(hWnd) || !::IsWindowVisible(hWnd))
        return FALSE;
    for (HWND hLevel = hWnd; hLevel != nullptr;) {
        if (!::IsWindowEnabled(hLevel))
            return FALSE;
        if ((::GetWindowLongA(hLevel, GWL_STYLE) & WS_CHILD) == 0)
            break;
        hLevel = ::GetParent(hLevel);
    }
    return TRUE;
}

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

// The window lies exactly at the rectangle, given as a move gives it: in
// its parent's client coordinates (a top-level window's in the screen's).
// A layout pass leaves a window that lies where the pass puts it, as the
// frame's bar layout does: that move would change nothing (the system
// sends the window WM_WINDOWPOSCHANGING and no WM_WINDOWPOSCHANGED, WM_SIZE
// or WM_MOVE) and still costs the system's whole move.  The windows such a
// pass places keep a place they lie at when asked in WM_WINDOWPOSCHANGING.
inline BOOL IsWindowAt(HWND hWnd, const RECT& rect)
{
    RECT rectNow;
    if (hWnd == nullptr || !::GetWindowRect(hWnd, &rectNow))
        return FALSE;
    ::MapWindowPoints(nullptr, ::GetAncestor(hWnd, GA_PARENT), reinterpret_cast<LPPOINT>(&rectNow), 2);
    return ::EqualRect(&rectNow, &rect);
}

// The key is down as of the message being handled (GetKeyState through the
// seam).
inline BOOL IsKeyDown(int nVirtKey) { return (g_frameworkSeams.keyState(nVirtKey) & 0x8000) != 0; }
// The key (or mouse button) is down right now (GetAsyncKeyState through the
// seam).
inline BOOL IsKeyDownNow(int nVirtKey) { return (g_frameworkSeams.asyncKeyState(nVirtKey) & 0x8000) != 0; }
// The physical button (VK_LBUTTON or VK_RBUTTON) that is the mouse's
// primary one: the right button when the buttons are swapped (through the
// seam).
inline int PrimaryMouseButton() { return g_frameworkSeams.buttonsSwapped() ? VK_RBUTTON : VK_LBUTTON; }
// The mouse's primary button is down right now.  What the system sends
// while it hit-tests a press (WM_NCHITTEST) comes before the press is in
// the thread's key state; the state now has it.  That state is the
// physical buttons'.
inline BOOL IsPrimaryButtonDownNow() { return IsKeyDownNow(PrimaryMouseButton()); }

// The character a key code types when it stands for one: the letter and
// digit keys as themselves, the number pad's digits as digits; 0 for any
// other code.  Key codes are not characters: the function keys and the
// number pad's keys share their codes with the lower-case letters.
inline TCHAR LetterOrDigitOfKey(UINT nVirtKey)
{
    if ((nVirtKey >= 'A' && nVirtKey <= 'Z') || (nVirtKey >= '0' && nVirtKey <= '9'))
        return TCHAR(nVirtKey);
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
        return TCHAR('0' + (nVirtKey - VK_NUMPAD0));
    return 0;
}

// The cursor in screen coordinates, through the seam.
inline CPoint CursorPos()
{
    POINT pt = {0, 0};
    g_frameworkSeams.cursorPos(&pt);
    return CPoint(pt);
}

// --- Device contexts held for a scope ------------------------------------
// Each guard puts back what it changed on every exit of its scope, so a DC
// handed to a painting step comes back as it was found: the objects that
// were selected, the saved-state level, and a window's redraw.

// A DC of a window for one measurement or drawing step, released on exit;
// with no window, the screen's.
class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND hWnd = nullptr) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~ScopedWindowDC()
    {
        if (m_hDC != nullptr)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    operator HDC() const { return m_hDC; }
    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// A memory DC compatible with another DC (with the screen when none is
// given), deleted on exit.
class ScopedMemoryDC {
public:
    explicit ScopedMemoryDC(HDC hReference = nullptr) : m_hDC(::CreateCompatibleDC(hReference)) {}
    ~ScopedMemoryDC()
    {
        if (m_hDC != nullptr)
            ::DeleteDC(m_hDC);
    }
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
    operator HDC() const { return m_hDC; }
    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
};

// A pen, brush, font or bitmap selected into a DC for a scope; the object
// it replaced is selected again on exit.  Not for regions: selecting a
// region copies it and returns no object to put back.
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC hDC, HGDIOBJ hObject)
        : m_hDC(hDC), m_hPrevious(hDC != nullptr && hObject != nullptr ? ::SelectObject(hDC, hObject) : nullptr)
    {
        if (m_hPrevious == HGDI_ERROR)
            m_hPrevious = nullptr;
    }
    ~ScopedSelectObject()
    {
        if (m_hPrevious != nullptr)
            ::SelectObject(m_hDC, m_hPrevious);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;
    // The object went in (a DC refuses, for one, a bitmap another DC holds).
    BOOL IsSelected() const { return m_hPrevious != nullptr; }
    HGDIOBJ Previous() const { return m_hPrevious; }

private:
    HDC m_hDC;
    HGDIOBJ m_hPrevious;
};

// A pen, brush or font selected into a DC for a scope unless the DC holds
// it already; then nothing is selected or put back.  For drawing that is
// recorded (into a metafile, or a printer's spool), where every selection
// is a record of the job, even one the DC did not need.
class ScopedSelectUnlessCurrent {
public:
    ScopedSelectUnlessCurrent(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC)
    {
        if (hDC == nullptr || hObject == nullptr)
            return;
        DWORD type = ::GetObjectType(hObject);
        if (type == OBJ_EXTPEN)
            type = OBJ_PEN;
        if ((type == OBJ_PEN || type == OBJ_BRUSH || type == OBJ_FONT) && ::GetCurrentObject(hDC, type) == hObject)
            return;
        m_hPrevious = ::SelectObject(hDC, hObject);
        if (m_hPrevious == HGDI_ERROR)
            m_hPrevious = nullptr;
    }
    ~ScopedSelectUnlessCurrent()
    {
        if (m_hPrevious != nullptr)
            ::SelectObject(m_hDC, m_hPrevious);
    }
    ScopedSelectUnlessCurrent(const ScopedSelectUnlessCurrent&) = delete;
    ScopedSelectUnlessCurrent& operator=(const ScopedSelectUnlessCurrent&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hPrevious = nullptr;
};

// A memory DC with a bitmap selected into it for a scope: to read or draw
// into a bitmap.  The bitmap leaves the DC before the DC goes.
class ScopedBitmapDC {
public:
    explicit ScopedBitmapDC(HBITMAP hBitmap, HDC hReference = nullptr)
        : m_dc(hReference), m_selected(m_dc, hBitmap)
    {
    }
    HDC Dc() const { return m_dc; }
    BOOL IsValid() const { return m_dc.Get() != nullptr && m_selected.IsSelected(); }

private:
    ScopedMemoryDC m_dc;
    ScopedSelectObject m_selected;
};

// The DC's state (selected objects, clipping, mapping, colours, modes)
// saved for a scope and restored, to exactly this level, on exit.
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC hDC) : m_hDC(hDC), m_nSaved(hDC != nullptr ? ::SaveDC(hDC) : 0) {}
    ~ScopedSaveDC()
    {
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

// A window's painting held off for a scope (WM_SETREDRAW) while many small
// changes are made; the caller repaints afterwards.  The system keeps the
// redraw state in the window's visible style: turning redraw back on makes a
// window visible.  So a window that is hidden, or whose redraw an outer
// scope already turned off, is left alone, and the state found comes back.
class ScopedRedrawOff {
public:
    explicit ScopedRedrawOff(HWND hWnd)
        : m_hWnd(IsLiveWindow(hWnd) && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0 ? hWnd : nullptr)
    {
        if (m_hWnd != nullptr)
            ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    }
    explicit ScopedRedrawOff(const CWnd* pWnd) : ScopedRedrawOff(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {}
    ~ScopedRedrawOff()
    {
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    }
    ScopedRedrawOff(const ScopedRedrawOff&) = delete;
    ScopedRedrawOff& operator=(const ScopedRedrawOff&) = delete;

private:
    HWND m_hWnd;
};

// A DC for measuring text in a font, as a CDC: the window's DC (the
// screen's when there is no window), or a memory DC compatible with the
// screen, which measures the same without asking the window system for the
// window's visible region.  The font the DC had comes back on exit (a
// window of a class with its own DC keeps what is left selected in it).
class ScopedMeasureDC {
public:
    enum Kind { WindowDC, MemoryDC };
    ScopedMeasureDC(HWND hWnd, HFONT hFont, Kind kind = WindowDC)
        : m_hWnd(hWnd), m_kind(kind), m_hDC(kind == MemoryDC ? ::CreateCompatibleDC(nullptr) : ::GetDC(hWnd))
    {
        if (m_hDC == nullptr)
            return;
        m_dc.Attach(m_hDC);
        m_hOldFont = ::SelectObject(m_hDC, hFont);
    }
    ~ScopedMeasureDC()
    {
        if (m_hDC == nullptr)
            return;
        if (m_hOldFont != nullptr && m_hOldFont != HGDI_ERROR)
            ::SelectObject(m_hDC, m_hOldFont);
        m_dc.Detach();
        if (m_kind == MemoryDC)
            ::DeleteDC(m_hDC);
        else
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    ScopedMeasureDC(const ScopedMeasureDC&) = delete;
    ScopedMeasureDC& operator=(const ScopedMeasureDC&) = delete;
    CDC* Get() { return &m_dc; }
    // Another font for the next measurements; the first one found still
    // comes back on exit.
    void SelectFont(HFONT hFont)
    {
        if (m_hDC != nullptr)
            ::SelectObject(m_hDC, hFont);
    }

private:
    HWND m_hWnd;
    Kind m_kind;
    HDC m_hDC;
    HGDIOBJ m_hOldFont = nullptr;
    CDC m_dc;
};

// --- A mouse button held ---------------------------------------------------

// A mouse button is down as of the message being handled (the thread's key
// state).  Either button counts: with the buttons swapped a drag's is the
// right one.  A capture held with no button down only tracks the hover.
inline BOOL IsMouseButtonDown() { return IsKeyDown(VK_LBUTTON) || IsKeyDown(VK_RBUTTON); }
