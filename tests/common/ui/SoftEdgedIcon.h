#pragma once
// An icon with soft edges, as a program's 32-bit image list gives it, and
// the colour its soft edge shows over a background: for the library's
// drawing tests and the gallery's pictures.  Header-only, so programs that
// link no test-support library can use it.
//
//   HICON hIcon = uitest::MakeSoftEdgedIcon(RGB(200, 40, 40));
//   ... draw it over the fill ...
//   EXPECT_TRUE(trovtest::ColorAt(canvas, x, y, uitest::SoftEdgeOver(RGB(200, 40, 40), fill), 6));
//   ::DestroyIcon(hIcon);
#include <windows.h>

namespace uitest {

// A square icon of the side: an opaque square of the colour in its middle
// (side / 4 to 3 * side / 4), a band around it from side / 8 to 7 * side / 8
// of the same colour half transparent (alpha 128, straight colour as icons
// keep it), transparent outside.  For 32: the middle 8 to 24, the band 4 to
// 28.  Null when it cannot be made; the caller destroys it.
inline HICON MakeSoftEdgedIcon(COLORREF colour, int side = 32)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = side;
    bmi.bmiHeader.biHeight = -side;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hColour = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hColour == nullptr)
        return nullptr;
    DWORD* pixels = static_cast<DWORD*>(pBits);
    const DWORD rgb = DWORD(GetRValue(colour)) << 16 | DWORD(GetGValue(colour)) << 8 | GetBValue(colour);
    const int innerFrom = side / 4, innerTo = 3 * side / 4, bandFrom = side / 8, bandTo = 7 * side / 8;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inner = x >= innerFrom && x < innerTo && y >= innerFrom && y < innerTo;
            const bool band = x >= bandFrom && x < bandTo && y >= bandFrom && y < bandTo;
            pixels[y * side + x] = inner ? (0xFF000000u | rgb) : band ? (0x80000000u | rgb) : 0;
        }
    }
    HBITMAP hMask = ::CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO info = {TRUE, 0, 0, hMask, hColour};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hColour);
    ::DeleteObject(hMask);
    return hIcon;
}

// The colour drawn with an alpha (0 to 255) over the background.
inline COLORREF ColourOver(COLORREF colour, COLORREF background, int alpha)
{
    auto mix = [alpha](BYTE over, BYTE under) { return BYTE((over * alpha + under * (255 - alpha) + 127) / 255); };
    return RGB(mix(GetRValue(colour), GetRValue(background)), mix(GetGValue(colour), GetGValue(background)),
               mix(GetBValue(colour), GetBValue(background)));
}

// What the icon's half-transparent band shows drawn over the background:
// 128 parts of the colour, 127 of the background.
inline COLORREF SoftEdgeOver(COLORREF colour, COLORREF background) { return ColourOver(colour, background, 128); }

} // namespace uitest
