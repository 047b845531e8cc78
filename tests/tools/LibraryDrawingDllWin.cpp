// A DLL that links the window-and-control library, for the image strips'
// test (tests/ui/foundation/ZUDPToolBarImagesTests.cpp): the program loads
// it, has it draw a toolbar strip, and unloads it again, and counts what
// each load and unload leaves of the process's GDI objects.
#include "framework/win/DC.h"
#include "ui/foundation/ZUDPToolBarImages.h"

#include <windows.h>

// Draws an image of a strip of its own into a bitmap of its own, through
// the strips' shared DCs; TRUE when the image was drawn.
extern "C" __declspec(dllexport) BOOL DrawAToolbarStrip()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP hImages = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP hTarget = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BOOL bDrawn = FALSE;
    if (hImages != nullptr && hTarget != nullptr && hDC != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hDC, hTarget);
        {
            CZUDPToolBarImages strip;
            strip.SetImageSize(CSize(16, 16));
            CDC dc;
            dc.Attach(hDC);
            bDrawn = strip.AppendBitmap(hImages) >= 0 && strip.DrawAligned(&dc, CRect(0, 0, 16, 16), 1) &&
                     CZUDPToolBarImages::SharedDCsExist();
            dc.Detach();
        }
        ::SelectObject(hDC, hOld);
    }
    if (hDC != nullptr)
        ::DeleteDC(hDC);
    if (hTarget != nullptr)
        ::DeleteObject(hTarget);
    if (hImages != nullptr)
        ::DeleteObject(hImages);
    return bDrawn;
}
