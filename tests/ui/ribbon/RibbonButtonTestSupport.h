#pragma once
// What the ribbon button tests share: a 32-bit surface with the regular
// font selected (the DC sizes are measured on), image strips for a
// category, the DPI of the screen for a scope, and the extents of texts.
#include "framework/Seam.h"
#include "framework/String.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

namespace ribbontest {

// A top-down 32-bit DIB selected into a memory DC, filled with one colour,
// the regular font selected.
class Surface {
public:
    Surface(int cx, int cy, COLORREF fill = RGB(255, 255, 255)) : m_cx(cx), m_cy(cy)
    {
        m_bitmap.Attach(CZUDPDrawManager::Create32BitDibSection(CSize(cx, -cy), reinterpret_cast<LPVOID*>(&m_bits)));
        m_dc.CreateCompatibleDC(nullptr);
        m_previous = ::SelectObject(m_dc, m_bitmap.GetSafeHandle());
        m_previousFont = ::SelectObject(m_dc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
        m_dc.FillSolidRect(CRect(0, 0, cx, cy), fill);
        m_dc.SetBkMode(TRANSPARENT);
    }
    ~Surface()
    {
        ::SelectObject(m_dc, m_previousFont);
        ::SelectObject(m_dc, m_previous);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    CDC& Dc() { return m_dc; }
    COLORREF Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_cx || y >= m_cy || m_bits == nullptr)
            return CLR_INVALID;
        const DWORD v = m_bits[y * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Whether any pixel of the rectangle has the colour.
    bool Has(const CRect& rect, COLORREF colour) const
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (Pixel(x, y) == colour)
                    return true;
        return false;
    }
    // Whether the rectangle holds pixels other than the colour.
    bool HasOtherThan(const CRect& rect, COLORREF colour) const
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (Pixel(x, y) != colour)
                    return true;
        return false;
    }

private:
    int m_cx, m_cy;
    DWORD* m_bits = nullptr;
    CBitmap m_bitmap;
    CDC m_dc;
    HGDIOBJ m_previous = nullptr;
    HGDIOBJ m_previousFont = nullptr;
};

// A strip of nCount square images of a side, each filled with its own
// colour (image i: RGB(10 + i, 200, 60)) on magenta, the transparent colour.
inline void FillStrip(CZUDPToolBarImages& strip, int nSide, int nCount)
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
    for (int i = 0; i < nCount; ++i) {
        const RECT all = {nSide * i, 0, nSide * (i + 1), nSide};
        HBRUSH hKey = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(hDC, &all, hKey);
        ::DeleteObject(hKey);
        const RECT inner = {nSide * i + 2, 2, nSide * (i + 1) - 2, nSide - 2};
        HBRUSH hBrush = ::CreateSolidBrush(RGB(10 + i, 200, 60));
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

inline COLORREF StripColor(int nImage) { return RGB(10 + nImage, 200, 60); }

// The screen's DPI for a scope: fonts and menu glyphs follow it, and come
// back at the end.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi) : m_dpi(dpi)
    {
        Apply([this] { return m_dpi; });
    }
    ~ScreenDpi()
    {
        g_uiEnvironment.UpdateFonts();
        ReleaseMenuGlyphs();
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    template <typename F>
    void Apply(F&& dpi)
    {
        {
            ScopedSeam seam(g_frameworkSeams.screenDpi, dpi);
            g_uiEnvironment.UpdateFonts();
        }
        ReleaseMenuGlyphs();
    }
    int m_dpi;
};

inline CSize Extent(CDC& dc, const char* text) { return dc.GetTextExtent(CString(text)); }

} // namespace ribbontest
