// trov_draw_bench: the draw manager and the off-screen surface against
// plain GDI on the same areas, in one run.  Run under Wine (headless):
//
//   trov_draw_bench [ROUNDS]      (default 7 rounds)
//
// On 256x256 and 1024x64 areas of a 32-bit DIB:
//   - FillLinearGradient against GradientFill (goal 1.2 or less);
//   - TintRect against the same darkening as a straight loop over the
//     DIB's pixels (each channel through a table of v * percent / 100; goal
//     1.5 or less), and, for information, against a bare GetDIBits/SetDIBits
//     round trip of the same area;
//   - GrayRect against the same greying as a straight loop over the DIB's
//     pixels (the lightness (largest + smallest channel) / 2 of each pixel
//     made its grey; goal 1.5 or less), and, for information, against the
//     bare round trip;
//   - DrawDropShadow of depth 6 without caches against AlphaBlend of a
//     ready shadow bitmap (goal 3 or less), and with filled caches (goal
//     1.2 or less);
//   - a paint through CZUDPMemDC against the plainest good way of doing the
//     same off-screen work by hand (goal 1.2 or less: the same work, so
//     only our overhead counts), and, for information, against the same
//     paint straight on the target: with the system's buffered painting
//     (against BeginBufferedPaint, the paint into its DC and
//     EndBufferedPaint, and the system's calls alone, drawing nothing);
//     without it on the memory DC, which is painted straight (against the
//     paint on it, goal 1.3 or less); and without it on a shown window's
//     DC, where the paint goes through the kept memory bitmap (against the
//     paint into a bitmap kept selected in its DC and one BitBlt back).  A
//     copy back costs what copying the pixels costs: on a wide, cheaply
//     painted strip that alone is about 0.3 of the paint.
// The target is a DIB section, whose pixels the effects work on in place;
// the gradient, tint and grey are measured again on a device-dependent
// bitmap, where they copy the area out and back (and the straight grey
// loop runs between GetDIBits and SetDIBits).
// Both sides are warmed up first and run in alternating rounds; each line
// gives the median of the rounds' ratios.
//
//   trov_draw_bench steps          the kept surface's paint on a window DC
//                                  at 1024x64 call by call, each call the
//                                  surface makes timed alone
//   trov_draw_bench restore-loop   12 million SaveDC/RestoreDC pairs on a
//                                  memory DC like the surface's, for a
//                                  profiler (perf record)
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

// A 32-bit top-down DIB section of the area's size in a memory DC.
struct Surface {
    Surface(int w, int h) : width(w), height(h)
    {
        HBITMAP dib = CZUDPDrawManager::Create32BitDibSection(CSize(w, -h), reinterpret_cast<LPVOID*>(&bits));
        bitmap.Attach(dib);
        dc.CreateCompatibleDC(nullptr);
        previous = ::SelectObject(dc, dib);
        for (int i = 0; i < w * h; ++i)
            bits[i] = 0xFF000000u | DWORD(i * 2654435761u >> 8);
    }
    ~Surface() { ::SelectObject(dc, previous); }
    int width, height;
    DWORD* bits = nullptr;
    CBitmap bitmap;
    CDC dc;
    HGDIOBJ previous = nullptr;
};


void Report(const char* area, const char* what, const char* baseline, const Result& r, double goal)
{
    std::printf("%-8s %-36s %9.1f us  vs %-28s %9.1f us  ratio %5.2f  (goal <= %.1f)%s\n", area, what,
                r.candidate * 1e6, baseline, r.baseline * 1e6, r.ratio, goal, r.ratio <= goal ? "" : "  OVER");
}

// Information without a goal: what a figure is against a second baseline.
void Inform(const char* area, const char* what, const char* baseline, const Result& r)
{
    std::printf("%-8s %-36s %9.1f us  vs %-28s %9.1f us  ratio %5.2f  (information)\n", area, what,
                r.candidate * 1e6, baseline, r.baseline * 1e6, r.ratio);
}

// The grey of every pixel as a plain loop does it: the lightness of the
// pixel, (largest + smallest channel) / 2, in all three channels.
void GreyPlainly(DWORD* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = pixels[i];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const int grey = (std::max(r, std::max(g, b)) + std::min(r, std::min(g, b))) / 2;
        pixels[i] = 0xFF000000u | DWORD(grey) * 0x010101u;
    }
}

// The same darkening as TintRect's as a straight loop over the pixels:
// each channel through one table of v * percent / 100.
void TintPlainly(DWORD* pixels, size_t count, int percent)
{
    BYTE table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = BYTE(std::min(255, v * percent / 100));
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = pixels[i];
        pixels[i] = (p & 0xFF000000u) | DWORD(table[(p >> 16) & 0xFF]) << 16 | DWORD(table[(p >> 8) & 0xFF]) << 8 |
                    table[p & 0xFF];
    }
}

// A control's paint of a w x h area: the background, and a filled row with
// a text every 16 pixels.
void PaintControl(CDC& dc, int w, int h)
{
    dc.FillSolidRect(CRect(0, 0, w, h), RGB(240, 240, 240));
    for (int y = 2; y < h; y += 16) {
        dc.FillSolidRect(CRect(2, y, w - 2, y + 12), RGB(200, 220, 255));
        dc.TextOut(4, y, "Item text", 9);
    }
}

void RunArea(int w, int h, int rounds, CWnd& window, CWnd& shown)
{
    char area[32];
    std::snprintf(area, sizeof(area), "%dx%d", w, h);
    const int repetitions = std::max(20, 4000000 / (w * h));
    Surface target(w, h);
    CZUDPDrawManager dm(target.dc);
    const CRect all(0, 0, w, h);

    // Gradient
    TRIVERTEX vertices[2] = {{0, 0, 0x2000, 0x4000, 0xFF00, 0}, {w, h, 0xFF00, 0xC000, 0x1000, 0}};
    GRADIENT_RECT mesh = {0, 1};
    Report(area, "FillLinearGradient", "GradientFill",
           Compare([&] { dm.FillLinearGradient(all, RGB(32, 64, 255), RGB(255, 192, 16), TRUE); },
                   [&] { ::GdiGradientFill(target.dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V); }, repetitions,
                   rounds),
           1.2);

    // Tint and grey against a bare round trip of the pixels
    std::vector<DWORD> buffer(size_t(w) * h);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The bitmap is taken out of its DC for the round trip, as the calls
    // require.
    HBITMAP targetBitmap = (HBITMAP)target.bitmap.GetSafeHandle();
    auto roundTrip = [&] {
        HGDIOBJ selected = ::SelectObject(target.dc, target.previous);
        int got = ::GetDIBits(target.dc, targetBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
        int put = ::SetDIBits(target.dc, targetBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
        ::SelectObject(target.dc, selected);
        if (got != h || put != h)
            std::fprintf(stderr, "round trip failed\n");
    };
    Report(area, "TintRect 80%", "a straight tint loop",
           Compare([&] { dm.TintRect(all, 80); }, [&] { TintPlainly(target.bits, size_t(w) * h, 80); },
                   repetitions, rounds),
           1.5);
    Inform(area, "TintRect 80%", "GetDIBits/SetDIBits",
           Compare([&] { dm.TintRect(all, 80); }, roundTrip, repetitions, rounds));
    Report(area, "GrayRect", "a straight grey loop",
           Compare([&] { dm.GrayRect(all, 100); }, [&] { GreyPlainly(target.bits, size_t(w) * h); }, repetitions,
                   rounds),
           1.5);
    Inform(area, "GrayRect", "GetDIBits/SetDIBits",
           Compare([&] { dm.GrayRect(all, 100); }, roundTrip, repetitions, rounds));
    {
        // The same on a device-dependent bitmap: the effects cannot reach
        // its pixels and copy the area out and back.
        CDC deviceDC;
        deviceDC.CreateCompatibleDC(&target.dc);
        CBitmap device;
        device.CreateCompatibleBitmap(&target.dc, w, h);
        CBitmap* old = deviceDC.SelectObject(&device);
        deviceDC.BitBlt(0, 0, w, h, &target.dc, 0, 0, SRCCOPY);
        CZUDPDrawManager onDevice(deviceDC);
        HBITMAP deviceBitmap = (HBITMAP)device.GetSafeHandle();
        auto deviceRoundTrip = [&] {
            HGDIOBJ selected = ::SelectObject(deviceDC, (HGDIOBJ)old->GetSafeHandle());
            int got = ::GetDIBits(deviceDC, deviceBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
            int put = ::SetDIBits(deviceDC, deviceBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
            ::SelectObject(deviceDC, selected);
            if (got != h || put != h)
                std::fprintf(stderr, "round trip failed\n");
        };
        Report(area, "FillLinearGradient (device bitmap)", "GradientFill",
               Compare([&] { onDevice.FillLinearGradient(all, RGB(32, 64, 255), RGB(255, 192, 16), TRUE); },
                       [&] { ::GdiGradientFill(deviceDC, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V); }, repetitions,
                       rounds),
               1.2);
        auto deviceTintLoop = [&] {
            HGDIOBJ selected = ::SelectObject(deviceDC, (HGDIOBJ)old->GetSafeHandle());
            int got = ::GetDIBits(deviceDC, deviceBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
            TintPlainly(buffer.data(), buffer.size(), 80);
            int put = ::SetDIBits(deviceDC, deviceBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
            ::SelectObject(deviceDC, selected);
            if (got != h || put != h)
                std::fprintf(stderr, "round trip failed\n");
        };
        Report(area, "TintRect 80% (device bitmap)", "the tint loop between the two",
               Compare([&] { onDevice.TintRect(all, 80); }, deviceTintLoop, repetitions, rounds), 1.5);
        Inform(area, "TintRect 80% (device bitmap)", "GetDIBits/SetDIBits",
               Compare([&] { onDevice.TintRect(all, 80); }, deviceRoundTrip, repetitions, rounds));
        auto deviceGreyLoop = [&] {
            HGDIOBJ selected = ::SelectObject(deviceDC, (HGDIOBJ)old->GetSafeHandle());
            int got = ::GetDIBits(deviceDC, deviceBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
            GreyPlainly(buffer.data(), buffer.size());
            int put = ::SetDIBits(deviceDC, deviceBitmap, 0, h, buffer.data(), &info, DIB_RGB_COLORS);
            ::SelectObject(deviceDC, selected);
            if (got != h || put != h)
                std::fprintf(stderr, "round trip failed\n");
        };
        Report(area, "GrayRect (device bitmap)", "the grey loop between the two",
               Compare([&] { onDevice.GrayRect(all, 100); }, deviceGreyLoop, repetitions, rounds), 1.5);
        Inform(area, "GrayRect (device bitmap)", "GetDIBits/SetDIBits",
               Compare([&] { onDevice.GrayRect(all, 100); }, deviceRoundTrip, repetitions, rounds));
        deviceDC.SelectObject(old);
    }

    // Drop shadow of depth 6 around the area less the depth
    const int depth = 6;
    const CRect element(0, 0, w - depth, h - depth);
    HBITMAP shadow = CZUDPDrawManager::CreateShadowSpot(depth, RGB(0, 0, 0), 0, 60);
    Surface ready(w, h);
    if (shadow != nullptr) {
        CDC spotDC;
        spotDC.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(spotDC, shadow);
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(ready.dc, 0, 0, w, h, spotDC, 0, 0, 13, 13, blend);
        ::SelectObject(spotDC, old);
        ::DeleteObject(shadow);
    }
    auto blendReady = [&] {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(target.dc, 0, 0, w, h, ready.dc, 0, 0, w, h, blend);
    };
    Report(area, "DrawDropShadow depth 6", "AlphaBlend of a ready shadow",
           Compare([&] { dm.DrawDropShadow(element, depth, 100, 50); }, blendReady, repetitions, rounds), 3.0);
    CBitmap bottom, side;
    dm.DrawDropShadow(element, depth, 100, 50, &bottom, &side);
    Report(area, "DrawDropShadow depth 6, cached", "AlphaBlend of a ready shadow",
           Compare([&] { dm.DrawDropShadow(element, depth, 100, 50, &bottom, &side); }, blendReady, repetitions,
                   rounds),
           1.2);

    // A control's paint through the off-screen surface
    window.SetWindowPos(nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    auto paint = [&](CDC& dc) { PaintControl(dc, w, h); };
    const int paintRepetitions = std::max(10, repetitions / 4);
    if (g_uiEnvironment.m_beginBufferedPaint != nullptr && g_uiEnvironment.m_endBufferedPaint != nullptr) {
        auto throughMemDC = [&] {
            CZUDPMemDC memDC(target.dc, &window);
            paint(memDC.GetDC());
        };
        // The system's buffered painting by hand: the same buffer, the same
        // paint, the same presenting.
        auto bufferedByHand = [&](bool draw) {
            HDC buffered = nullptr;
            CRect whole(0, 0, w, h);
            HPAINTBUFFER paintBuffer = g_uiEnvironment.m_beginBufferedPaint(target.dc.GetSafeHdc(), &whole,
                                                                            BPBF_TOPDOWNDIB, nullptr, &buffered);
            if (paintBuffer == nullptr)
                return;
            if (draw) {
                CDC bufferDC;
                bufferDC.Attach(buffered);
                paint(bufferDC);
                bufferDC.Detach();
            }
            g_uiEnvironment.m_endBufferedPaint(paintBuffer, TRUE);
        };
        {
            // Both sides must take the path they are named after.
            CZUDPMemDC probe(target.dc, &window);
            HDC buffered = nullptr;
            CRect whole(0, 0, w, h);
            HPAINTBUFFER byHand = g_uiEnvironment.m_beginBufferedPaint(target.dc.GetSafeHdc(), &whole,
                                                                       BPBF_TOPDOWNDIB, nullptr, &buffered);
            if (!probe.IsBufferedPaint() || byHand == nullptr)
                std::fprintf(stderr, "%s: the buffered paint could not be had\n", area);
            if (byHand != nullptr)
                g_uiEnvironment.m_endBufferedPaint(byHand, FALSE);
        }
        Report(area, "CZUDPMemDC, buffered paint", "the buffered paint by hand",
               Compare(throughMemDC, [&] { bufferedByHand(true); }, paintRepetitions, rounds), 1.2);
        Inform(area, "CZUDPMemDC, buffered paint", "paint on the target",
               Compare(throughMemDC, [&] { paint(target.dc); }, paintRepetitions, rounds));
        Inform(area, "BeginBufferedPaint/End, no drawing", "paint on the target",
               Compare([&] { bufferedByHand(false); }, [&] { paint(target.dc); }, paintRepetitions, rounds));
    }
    {
        // The same with the system's buffered painting left out.  A memory
        // DC as the target is painted straight; the compatible-bitmap path
        // is measured on a shown window's DC.
        auto begin = g_uiEnvironment.m_beginBufferedPaint;
        g_uiEnvironment.m_beginBufferedPaint = nullptr;
        Report(area, "CZUDPMemDC, memory DC (straight)", "paint on the target",
               Compare(
                   [&] {
                       CZUDPMemDC memDC(target.dc, &window);
                       paint(memDC.GetDC());
                   },
                   [&] { paint(target.dc); }, paintRepetitions, rounds),
               1.3);
        shown.SetWindowPos(nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        CClientDC onScreen(&shown);
        auto throughKeptBitmap = [&] {
            CZUDPMemDC memDC(onScreen, &shown);
            paint(memDC.GetDC());
        };
        // The kept-bitmap path by hand: the paint into a bitmap kept
        // selected in its DC and one BitBlt back, with nothing else.
        CDC bareDC;
        bareDC.CreateCompatibleDC(&onScreen);
        CBitmap bare;
        bare.CreateCompatibleBitmap(&onScreen, w, h);
        CBitmap* bareBefore = bareDC.SelectObject(&bare);
        auto bareBitmapAndCopy = [&] {
            paint(bareDC);
            onScreen.BitBlt(0, 0, w, h, &bareDC, 0, 0, SRCCOPY);
        };
        {
            CZUDPMemDC probe(onScreen, &shown);
            if (!probe.IsMemDC() || probe.IsBufferedPaint())
                std::fprintf(stderr, "%s: the kept bitmap was not used\n", area);
        }
        Report(area, "CZUDPMemDC, window DC (bitmap)", "bare bitmap + BitBlt",
               Compare(throughKeptBitmap, bareBitmapAndCopy, paintRepetitions, rounds), 1.2);
        Inform(area, "CZUDPMemDC, window DC (bitmap)", "paint on the window DC",
               Compare(throughKeptBitmap, [&] { paint(onScreen); }, paintRepetitions, rounds));
        Inform(area, "bare bitmap + BitBlt, window DC", "paint on the window DC",
               Compare(bareBitmapAndCopy, [&] { paint(onScreen); }, paintRepetitions, rounds));
        bareDC.SelectObject(bareBefore);
        g_uiEnvironment.m_beginBufferedPaint = begin;
    }
}

// Where the time of a paint through the kept surface on a window DC goes,
// at 1024x64: each call the surface makes around the paint that the bare
// bitmap and BitBlt do not, timed alone on the same DCs (median of 7
// rounds of 2,000 calls each, and the median of 500 single calls each made
// right after a paint of a third bitmap), next to the whole paint of each
// side.
void KeptSurfaceSteps(CWnd& shown)
{
    const int w = 1024, h = 64, calls = 2000, rounds = 7;
    shown.SetWindowPos(nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    CClientDC onScreen(&shown);
    auto begin = g_uiEnvironment.m_beginBufferedPaint;
    g_uiEnvironment.m_beginBufferedPaint = nullptr;
    auto paint = [&](CDC& dc) { PaintControl(dc, w, h); };
    CDC bareDC;
    bareDC.CreateCompatibleDC(&onScreen);
    CBitmap bare;
    bare.CreateCompatibleBitmap(&onScreen, w, h);
    CBitmap* bareBefore = bareDC.SelectObject(&bare);
    CDC otherDC;
    otherDC.CreateCompatibleDC(&onScreen);
    CBitmap other;
    other.CreateCompatibleBitmap(&onScreen, w, h);
    CBitmap* otherBefore = otherDC.SelectObject(&other);
    HDC screen = onScreen.GetSafeHdc(), memory = bareDC.GetSafeHdc();
    CRect rect;
    int sink = 0;
    struct Step {
        const char* name;
        std::function<void()> body;
    };
    const std::vector<Step> steps = {
        {"nothing (the timing's own cost)", [] {}},
        {"whole paint through the kept surface",
         [&] {
             CZUDPMemDC memDC(onScreen, &shown);
             paint(memDC.GetDC());
         }},
        {"whole paint into the bare bitmap + BitBlt",
         [&] {
             paint(bareDC);
             onScreen.BitBlt(0, 0, w, h, &bareDC, 0, 0, SRCCOPY);
         }},
        {"the kept surface without a paint", [&] { CZUDPMemDC memDC(onScreen, &shown); }},
        {"the paint alone into the bare bitmap", [&] { paint(bareDC); }},
        {"BitBlt alone", [&] { onScreen.BitBlt(0, 0, w, h, &bareDC, 0, 0, SRCCOPY); }},
        {"SaveDC, paint, RestoreDC (bare DC)",
         [&] {
             const int saved = ::SaveDC(memory);
             paint(bareDC);
             ::RestoreDC(memory, saved);
         }},
        {"SaveDC + RestoreDC (bare DC)", [&] { ::RestoreDC(memory, ::SaveDC(memory)); }},
        // What RestoreDC does again whatever the paint changed: it selects
        // the saved font, pen and brush anew.
        {"SelectObject of its own font", [&] { ::SelectObject(memory, ::GetCurrentObject(memory, OBJ_FONT)); }},
        {"SelectObject of its own pen", [&] { ::SelectObject(memory, ::GetCurrentObject(memory, OBJ_PEN)); }},
        {"SelectObject of its own brush", [&] { ::SelectObject(memory, ::GetCurrentObject(memory, OBJ_BRUSH)); }},
        {"GetCurrentObject", [&] { sink += ::GetCurrentObject(memory, OBJ_FONT) != nullptr; }},
        {"GetClientRect", [&] { ::GetClientRect(shown.m_hWnd, &rect); }},
        {"GetScrollPos x 2",
         [&] { sink += ::GetScrollPos(shown.m_hWnd, SB_HORZ) + ::GetScrollPos(shown.m_hWnd, SB_VERT); }},
        {"GetObjectType x 2 (window DC)", [&] { sink += int(::GetObjectType(screen) + ::GetObjectType(screen)); }},
        {"GetClipBox (window DC)", [&] { sink += ::GetClipBox(screen, &rect); }},
        {"IsMappedWindow", [&] { sink += IsMappedWindow(&shown); }},
        {"CDC Attach + Detach", [&] { CDC other; other.Attach(memory); other.Detach(); }},
    };
    std::printf("the kept surface's paint on a window DC at %dx%d, call by call (median of %d rounds of %d calls)\n",
                w, h, rounds, calls);
    for (const Step& step : steps) {
        for (int i = 0; i < 3; ++i)
            Time(step.body, calls);
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            times.push_back(Time(step.body, calls));
        // The same call once after each paint of a third bitmap (as in a
        // program, other work comes between two paints; both sides' bitmaps
        // are as cold).
        std::vector<double> single;
        for (int i = 0; i < 500; ++i) {
            paint(otherDC);
            ::GdiFlush();
            const double start = Now();
            step.body();
            ::GdiFlush();
            single.push_back(Now() - start);
        }
        std::printf("  %-44s %8.2f us  %8.2f us after another paint\n", step.name, Median(times) * 1e6,
                    Median(single) * 1e6);
    }
    if (sink == 12345)
        std::printf(" \n");
    otherDC.SelectObject(otherBefore);
    bareDC.SelectObject(bareBefore);
    g_uiEnvironment.m_beginBufferedPaint = begin;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    CWnd window;
    if (!window.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 256, 256), nullptr, 0)) {
        std::fprintf(stderr, "trov_draw_bench: no window\n");
        return 1;
    }
    // A window on the screen, for the paints whose target is a window's DC.
    CWnd shown;
    if (!shown.CreateEx(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 256, 256), nullptr, 0)) {
        std::fprintf(stderr, "trov_draw_bench: no window\n");
        return 1;
    }
    if (argc > 1 && std::string(argv[1]) == "restore-loop") {
        // For a profiler: the pair the kept surface puts around each paint,
        // on a memory DC like its own, 12 million times.
        CClientDC onScreen(&shown);
        CDC memory;
        memory.CreateCompatibleDC(&onScreen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&onScreen, 1024, 64);
        CBitmap* before = memory.SelectObject(&bitmap);
        memory.TextOut(0, 0, "Item text", 9);
        for (int i = 0; i < 12000000; ++i)
            ::RestoreDC(memory, ::SaveDC(memory));
        memory.SelectObject(before);
        shown.DestroyWindow();
        window.DestroyWindow();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "steps") {
        KeptSurfaceSteps(shown);
        shown.DestroyWindow();
        window.DestroyWindow();
        return 0;
    }
    std::printf("draw manager and off-screen surface against plain GDI, median of %d rounds\n", rounds);
    RunArea(256, 256, rounds, window, shown);
    RunArea(1024, 64, rounds, window, shown);
    shown.DestroyWindow();
    window.DestroyWindow();
    return 0;
}
