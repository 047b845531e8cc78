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

// The ribbon sheets' images: four coloured squares on magenta, the
// transparent colour, with a dark frame when asked, appended to a strip
// whose images are nSide square.
inline void FillGalleryRibbonStrip(CZUDPToolBarImages& strip, int nSide, const COLORREF (&colours)[4], bool framed)
{
    const int nCount = 4;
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
    for (int i = 0; i < nCount; ++i) {
        const RECT all = {nSide * i, 0, nSide * (i + 1), nSide};
        HBRUSH hKey = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(hDC, &all, hKey);
        ::DeleteObject(hKey);
        if (framed) {
            const RECT frame = {nSide * i + 1, 1, nSide * (i + 1) - 1, nSide - 1};
            HBRUSH hFrame = ::CreateSolidBrush(RGB(40, 40, 60));
            ::FillRect(hDC, &frame, hFrame);
            ::DeleteObject(hFrame);
        }
        const RECT inner = {nSide * i + 2, 2, nSide * (i + 1) - 2, nSide - 2};
        HBRUSH hBrush = ::CreateSolidBrush(colours[i]);
        ::FillRect(hDC, &inner, hBrush);
        ::DeleteObject(hBrush);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    strip.SetImageSize(CSize(nSide, nSide));
    strip.SetTransparentColor(RGB(255, 0, 255));
    strip.AppendBitmap(hBitmap);
    ::DeleteObject(hBitmap);
}
