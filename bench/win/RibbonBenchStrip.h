#pragma once
// The image strip the ribbon benchmarks give their buttons and the common
// toolbar they compare with: nCount square images of a side, each a
// coloured square on light grey, the transparent colour.
#include "ui/ribbon/ZUDPRibbonCategory.h"

#include <windows.h>

inline HBITMAP MakeRibbonBenchStrip(int nSide, int nCount)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nSide * nCount;
    info.bmiHeader.biHeight = nSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hStrip = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hStrip);
    const RECT all = {0, 0, nSide * nCount, nSide};
    HBRUSH hGrey = ::CreateSolidBrush(RGB(192, 192, 192));
    ::FillRect(hDC, &all, hGrey);
    ::DeleteObject(hGrey);
    for (int i = 0; i < nCount; ++i) {
        HBRUSH hBrush = ::CreateSolidBrush(RGB(30 * i, 200 - 20 * i, 120));
        const RECT cell = {i * nSide + 2, 2, (i + 1) * nSide - 2, nSide - 2};
        ::FillRect(hDC, &cell, hBrush);
        ::DeleteObject(hBrush);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return hStrip;
}

// A category's small and large images from the two strips (light grey
// transparent).
inline void GiveRibbonBenchImages(CZUDPRibbonCategory& category, HBITMAP hSmall, HBITMAP hLarge)
{
    category.m_smallImages.SetImageSize(CSize(16, 16));
    category.m_smallImages.SetTransparentColor(RGB(192, 192, 192));
    category.m_smallImages.AppendBitmap(hSmall);
    category.m_largeImages.SetImageSize(CSize(32, 32));
    category.m_largeImages.SetTransparentColor(RGB(192, 192, 192));
    category.m_largeImages.AppendBitmap(hLarge);
}
