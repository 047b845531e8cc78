#pragma once
// Measuring text as a ribbon window draws it.
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

// The font a window draws its text in: its own when it is alive and has
// one, else the library's regular font.
inline HFONT WindowFontOrRegular(const CWnd* pWnd)
{
    HFONT hFont = IsLiveWindow(pWnd) ? (HFONT)::SendMessageA(pWnd->m_hWnd, WM_GETFONT, 0, 0) : nullptr;
    return hFont != nullptr ? hFont : (HFONT)g_uiEnvironment.m_fontRegular;
}

// A DC of the window (the screen's when the window is not alive) with the
// window's font selected, for measuring a layout; both go back on exit.
class WindowMeasureDC {
public:
    explicit WindowMeasureDC(const CWnd* pWnd)
        : m_dc(IsLiveWindow(pWnd) ? pWnd->m_hWnd : nullptr, WindowFontOrRegular(pWnd))
    {
    }
    CDC* Get() { return m_dc.Get(); }

private:
    ScopedMeasureDC m_dc;
};
