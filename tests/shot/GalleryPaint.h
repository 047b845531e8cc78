#pragma once
// Painting of the gallery's sheet windows: the face with a sheet's row
// labels, a sheet window's WM_PAINT, and drawing clipped to a cell.
#include "framework/win/DC.h"
#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The button face with the row labels written on it in the regular font.
using GalleryLabels = std::vector<std::pair<CPoint, std::string>>;

inline void PaintGalleryLabels(CWnd& wnd, CDC& dc, const GalleryLabels& labels)
{
    CRect client;
    wnd.GetClientRect(&client);
    dc.FillRect(client, &g_uiEnvironment.m_brushButtonFace);
    HGDIOBJ oldFont = dc.SelectObject(g_uiEnvironment.m_fontRegular.GetSafeHandle());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g_uiEnvironment.m_colorButtonText);
    for (const auto& label : labels)
        dc.TextOut(label.first.x, label.first.y, CString(label.second.c_str()));
    dc.SelectObject(oldFont);
}

// The window procedure of a sheet window painted by a function: WM_PAINT
// (while the sheet is ready) hands paint a DC on the window, with the
// regular font selected and transparent text, and the client rectangle;
// every other message goes to the default procedure.
inline LRESULT PaintGallerySheet(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool bReady,
                                 const std::function<void(CDC&, const CRect&)>& paint)
{
    if (message != WM_PAINT || !bReady)
        return ::DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(window, &ps);
    CDC dc;
    dc.Attach(hdc);
    CRect client;
    ::GetClientRect(window, &client);
    HGDIOBJ oldFont = ::SelectObject(hdc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    dc.SetBkMode(TRANSPARENT);
    paint(dc, client);
    ::SelectObject(hdc, oldFont);
    dc.Detach();
    ::EndPaint(window, &ps);
    return 0;
}

// Draws with the DC clipped to a rectangle, the DC's state put back after.
inline void DrawClipped(CDC& dc, const CRect& clip, const std::function<void()>& draw)
{
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&clip);
    draw();
    dc.RestoreDC(saved);
}
