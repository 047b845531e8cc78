// Prints the value of every registered message of the library, one
// "name=value" line each, as this process got them at start-up.  With the
// argument "menu-glyph" it first draws a menu mark, as a program that shows
// a menu does, so that it ends with the pictures the library keeps of the
// marks it drew (their blocks fault when they are read after their free).
// Its crash net's findings (its end's too) go to the error
// output (tests/common/HelperNetWin.h).
#include "framework/win/DC.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HelperNetWin.h"

#include <cstdio>
#include <cstring>

namespace {

// Draws the close mark into a bitmap of its own; true when it was drawn.
bool DrawAMenuMark()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hTarget = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    bool drawn = false;
    if (hTarget != nullptr && hDC != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hDC, hTarget);
        CDC dc;
        dc.Attach(hDC);
        drawn = DrawMenuGlyph(&dc, MenuGlyphClose, CPoint(2, 2)) != FALSE;
        dc.Detach();
        ::SelectObject(hDC, hOld);
    }
    if (hDC != nullptr)
        ::DeleteDC(hDC);
    if (hTarget != nullptr)
        ::DeleteObject(hTarget);
    return drawn;
}

} // namespace

int main(int argc, char** argv)
{
    trovtest::HelperNet net("trov_ui_message_probe");
    if (argc > 1 && std::strcmp(argv[1], "menu-glyph") == 0) {
        // What the drawing keeps faults when it is read after its free.
        trovtest::FreedBlocksFaultOnThisThread faultAfterFree;
        std::printf("menu glyph drawn=%d\n", DrawAMenuMark() ? 1 : 0);
    }
    for (int i = 0; i < g_registeredMessageCount; ++i)
        std::printf("%s=%u\n", g_registeredMessages[i].name, *g_registeredMessages[i].value);
    return net.Finish(0);
}
