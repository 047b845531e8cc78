#pragma once
// Painting of the gallery's sheet windows: the face with a sheet's row
// labels, a sheet window's WM_PAINT, and drawing clipped to a cell.
#include "framework/win/DC.h"
#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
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

// A strip of nCount square swatches of a side on magenta, the transparent
// colour: swatch i is filled with colourOf(i) inside nInnerInset pixels,
// framed in clrFrame nFrameInset pixels in when clrFrame is not -1, and
// appended to the strip.
template <typename ColourOf>
void FillGallerySwatchStrip(CZUDPToolBarImages& strip, int nSide, int nCount, ColourOf colourOf, COLORREF clrFrame,
                            int nFrameInset, int nInnerInset)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nSide * nCount;
    info.bmiHeader.biHeight = nSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    auto fill = [hDC](const RECT& rect, COLORREF colour) {
        HBRUSH hBrush = ::CreateSolidBrush(colour);
        ::FillRect(hDC, &rect, hBrush);
        ::DeleteObject(hBrush);
    };
    for (int i = 0; i < nCount; ++i) {
        const int x = nSide * i;
        fill(RECT{x, 0, x + nSide, nSide}, RGB(255, 0, 255));
        if (clrFrame != (COLORREF)-1)
            fill(RECT{x + nFrameInset, nFrameInset, x + nSide - nFrameInset, nSide - nFrameInset}, clrFrame);
        fill(RECT{x + nInnerInset, nInnerInset, x + nSide - nInnerInset, nSide - nInnerInset}, colourOf(i));
    }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    strip.SetImageSize(CSize(nSide, nSide));
    strip.SetTransparentColor(RGB(255, 0, 255));
    strip.AppendBitmap(hBitmap);
    ::DeleteObject(hBitmap);
}

// The ribbon sheets' images: four coloured squares, with a dark frame when
// asked.
inline void FillGalleryRibbonStrip(CZUDPToolBarImages& strip, int nSide, const COLORREF (&colours)[4], bool framed)
{
    FillGallerySwatchStrip(strip, nSide, 4, [&](int i) { return colours[i]; },
                           framed ? RGB(40, 40, 60) : (COLORREF)-1, 1, 2);
}
