// Prints the value of every registered message of the library, one
// "name=value" line each, as this process got them at start-up.  With the
// argument "menu-glyph" it first draws a menu mark, as a program that shows
// a menu does, so that it ends with the pictures the library keeps of the
// marks it drew (their blocks fault when they are read after their free),
// and says how many blocks the drawing kept and how many of them the
// strips' end left.
// Its crash net's findings (its end's too) go to the error
// output (tests/common/HelperNetWin.h).
#include "framework/win/DC.h"
#include "framework/win/GdiObject.h"
#include "framework/win/HandleMap.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HelperNetWin.h"

#include <cstdio>
#include <cstring>
#include <new>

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

// Ends the menu glyph strips as the program's end does, here, and answers
// how many blocks of the drawing are still live after their end.  The
// program's end ends the library's units in the order the link put them
// in (its objects, its unity batches), and what the strips' end reads of
// another unit is freed before it in one order and after it in the other:
// only in that one order would a fault show.  Ended here, the strips show
// whatever the order whether they own all the drawing kept: nothing of it
// may outlive them.  A new, empty strips object takes their place for the
// program's own end.
long BlocksLeftByTheStripsEnd()
{
    g_menuGlyphStrips.~CZUDPMenuGlyphStrips();
    const long left = trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside();
    new (&g_menuGlyphStrips) CZUDPMenuGlyphStrips;
    return left;
}

} // namespace

int main(int argc, char** argv)
{
    trovtest::HelperNet net("trov_ui_message_probe");
    if (argc > 1 && std::strcmp(argv[1], "menu-glyph") == 0) {
        // The thread's first drawing through the framework makes its maps
        // of wrapper objects, and the library's visual manager, which stay
        // for the thread: made here first, they are not the mark's.
        CZUDPVisualManager::GetActiveManager();
        if (HDC hDC = ::CreateCompatibleDC(nullptr)) {
            CDC dc;
            dc.Attach(hDC);
            dc.Detach();
            CDC::FromHandle(hDC);
            CGdiObject::FromHandle(::GetStockObject(WHITE_BRUSH));
            ::DeleteDC(hDC);
        }
        AfxDeleteTempMaps();
        bool drawn = false;
        {
            // What the drawing keeps faults when it is read after its free.
            trovtest::FreedBlocksFaultOnThisThread faultAfterFree;
            drawn = DrawAMenuMark();
        }
        // The wrappers the drawing made for the moment go as the thread
        // goes idle.
        AfxDeleteTempMaps();
        const long kept = trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside();
        std::printf("menu glyph drawn=%d kept=%ld left by the strips' end=%ld\n", drawn ? 1 : 0, kept,
                    BlocksLeftByTheStripsEnd());
    }
    for (int i = 0; i < g_registeredMessageCount; ++i)
        std::printf("%s=%u\n", g_registeredMessages[i].name, *g_registeredMessages[i].value);
    return net.Finish(0);
}
