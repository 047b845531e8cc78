// trov_colorpicker_bench: the colour picker's hue/saturation picture at
// 240 x 160 against filling a 32-bit DIB of the same size with the same
// colours and copying it to the target.  Run under Wine (headless):
//
//   trov_colorpicker_bench [ROUNDS]      (default 7 rounds)
//
// On the screen: the picker and a plain window of the
// same size side by side in a shown pop-up, each repainted through
// RedrawWindow (WM_PAINT with BeginPaint's window DC, as a paint on the
// screen is):
//   - build and paint: the picture made anew (as after a resize or a
//     palette change) and painted, against the plain window's paint making
//     a DIB, filling it pixel by pixel with the same colours and copying it
//     to the window (goal 2 or less);
//   - repaint: the kept picture painted again, against the plain window's
//     paint copying a filled DIB.
// Printed: the same into a memory DC through WM_PRINTCLIENT, against the
// DIB filled and copied to that memory DC (goal 2 or less for the build
// and paint; the way the figure was first taken).  A memory DC takes the
// picker's paint straight, without the kept surface and its copy a
// window's paint goes through, so this is the cheaper of the picker's two
// ways.
//
// Before timing, each side's build and repaint paints once onto its target
// cleared to a colour none of them draws, and the run fails, without a
// figure, unless every pixel changed and the picker's picture inside its
// frame matches the plain DIB's.  Both sides are warmed up first and run in alternating
// rounds; each line gives the median of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "framework/win/WinApp.h"
#include "framework/win/DC.h"
#include "ui/controls/ZUDPColorPickerCtrl.h"
#include "ui/foundation/ZUDPDrawManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const int kWidth = 240;
const int kHeight = 160;

using benchrounds::Surface;

// A colour of lightness 0.2, which none of the picture's half-lightness
// colours, its cursor (black or white) nor its frame has.
const DWORD kUntouched = 0x123456;

// The plain way to the same picture: one DIB, every pixel written, one copy.
void FillPicture(DWORD* pixels)
{
    for (int y = 0; y < kHeight; ++y) {
        const double saturation = double(kHeight - y) / kHeight;
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = CZUDPDrawManager::PixelFromColor(
                CZUDPDrawManager::HlsToRgbUnitHue(double(x) / kWidth, 0.5, saturation));
    }
}

// A DIB made, filled and copied to the target.
void BuildAndCopy(HDC target)
{
    LPVOID bits = nullptr;
    HBITMAP dib = CZUDPDrawManager::Create32BitDibSection(CSize(kWidth, -kHeight), &bits);
    HDC memory = ::CreateCompatibleDC(target);
    FillPicture(static_cast<DWORD*>(bits));
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(target, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(dib);
}

// The plain window: its paint builds and copies a DIB, or copies the kept
// filled one.
bool g_plainBuilds = true;
HDC g_filledDC = nullptr;

LRESULT CALLBACK PlainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hWnd, &ps);
        if (g_plainBuilds)
            BuildAndCopy(dc);
        else
            ::BitBlt(dc, 0, 0, kWidth, kHeight, g_filledDC, 0, 0, SRCCOPY);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

// What one paint onto a cleared target left: the pixels that changed, and
// those inside the picker's one-pixel frame that equal the filled DIB's.
struct Drawn {
    long changed = 0, matching = 0;
};

// Clears the target's 240 x 160 to kUntouched, paints once, and reads the
// pixels back through a copy into a DIB (from a window DC, what the window
// shows).
Drawn PaintOnce(HDC target, const std::function<void()>& paint, const DWORD* picture)
{
    HBRUSH untouched = ::CreateSolidBrush(RGB(0x12, 0x34, 0x56));  // kUntouched as a DIB holds it
    RECT all = {0, 0, kWidth, kHeight};
    ::FillRect(target, &all, untouched);
    ::DeleteObject(untouched);
    ::GdiFlush();
    paint();
    Surface copy(kWidth, kHeight);
    ::BitBlt(copy.dc, 0, 0, kWidth, kHeight, target, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD* pixels = static_cast<const DWORD*>(copy.bitmap.GetDIBSectionBits());
    Drawn drawn;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const DWORD pixel = pixels[y * kWidth + x] & 0xFFFFFF;
            drawn.changed += pixel != kUntouched;
            if (x > 0 && y > 0 && x < kWidth - 1 && y < kHeight - 1)
                drawn.matching += pixel == (picture[y * kWidth + x] & 0xFFFFFF);
        }
    return drawn;
}

// Every pixel changed, and the picture inside the frame matches but for
// the cursor's bars (at most four of 3 x 5 pixels).
bool CheckDrawn(const char* side, const Drawn& drawn)
{
    const long area = long(kWidth) * kHeight;
    const long inner = long(kWidth - 2) * (kHeight - 2);
    std::printf("drawn once, %-31s %ld of %ld pixels changed, %ld of %ld inside the frame as the plain DIB's\n", side,
                drawn.changed, area, drawn.matching, inner);
    if (drawn.changed == area && drawn.matching >= inner - 4 * 15)
        return true;
    std::fprintf(stderr, "trov_colorpicker_bench: %s did not draw the picture\n", side);
    return false;
}

void Report(const char* name, const benchrounds::Result& result, const char* goal)
{
    std::printf("%-28s picker %8.1f us   plain DIB %8.1f us   ratio %.2f%s\n", name, result.candidate * 1e6,
                result.baseline * 1e6, result.ratio, goal);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);

    Surface filled(kWidth, kHeight);
    const DWORD* picture = static_cast<const DWORD*>(filled.bitmap.GetDIBSectionBits());
    FillPicture(static_cast<DWORD*>(filled.bitmap.GetDIBSectionBits()));
    g_filledDC = filled.dc.GetSafeHdc();

    // A shown host: the picker and the plain window beside it paint on the
    // screen when they are redrawn.
    WNDCLASSA plainClass = {};
    plainClass.lpfnWndProc = PlainWindowProc;
    plainClass.hInstance = ::GetModuleHandleA(nullptr);
    plainClass.lpszClassName = "TrovPlainPicture";
    ::RegisterClassA(&plainClass);
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 2 * kWidth + 30, kHeight + 20), nullptr,
                  0);
    CZUDPColorPickerCtrl picker;
    picker.SetPickerType(CZUDPColorPickerCtrl::PICKER_PICTURE);
    picker.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 1);
    picker.SetHLS(0.3, 0.5, 0.6, FALSE);
    HWND plain = ::CreateWindowExA(0, "TrovPlainPicture", "", WS_CHILD | WS_VISIBLE, kWidth + 10, 0, kWidth, kHeight,
                                   host.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    host.ShowWindow(SW_SHOWNA);
    host.UpdateWindow();
    // A picker in a hidden host for the printed figures: it paints only
    // when asked to print itself (a shown one would paint on the screen as
    // well each time its picture is dropped).
    CWnd hiddenHost;
    hiddenHost.CreateEx(0, nullptr, "hidden host", WS_POPUP, CRect(0, 0, kWidth + 20, kHeight + 20), nullptr, 0);
    CZUDPColorPickerCtrl printed;
    printed.SetPickerType(CZUDPColorPickerCtrl::PICKER_PICTURE);
    printed.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &hiddenHost, 1);
    printed.SetHLS(0.3, 0.5, 0.6, FALSE);

    // On the screen.
    auto pickerBuildOnScreen = [&] { picker.SetPalette(nullptr); };  // drops the picture and paints at once
    auto pickerRepaintOnScreen = [&] { picker.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
    auto plainOnScreen = [&] { ::RedrawWindow(plain, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
    auto plainBuildOnScreen = [&] {
        g_plainBuilds = true;
        plainOnScreen();
    };
    auto plainRepaintOnScreen = [&] {
        g_plainBuilds = false;
        plainOnScreen();
    };

    // Printed into a memory DC.
    Surface target(kWidth, kHeight);
    auto pickerRepaint = [&] { printed.SendMessage(WM_PRINTCLIENT, (WPARAM)target.dc.GetSafeHdc(), PRF_CLIENT); };
    auto pickerBuild = [&] {
        printed.SetPalette(nullptr);  // drops the kept picture, as a resize does
        pickerRepaint();
    };
    auto plainBuild = [&] { BuildAndCopy(target.dc.GetSafeHdc()); };
    auto plainRepaint = [&] { target.dc.BitBlt(0, 0, kWidth, kHeight, &filled.dc, 0, 0, SRCCOPY); };

    {
        HDC pickerDC = ::GetDC(picker.GetSafeHwnd());
        HDC plainDC = ::GetDC(plain);
        const bool drawn =
            CheckDrawn("picker built on the screen", PaintOnce(pickerDC, pickerBuildOnScreen, picture)) &&
            CheckDrawn("picker repainted on the screen", PaintOnce(pickerDC, pickerRepaintOnScreen, picture)) &&
            CheckDrawn("plain built on the screen", PaintOnce(plainDC, plainBuildOnScreen, picture)) &&
            CheckDrawn("plain repainted on the screen", PaintOnce(plainDC, plainRepaintOnScreen, picture)) &&
            CheckDrawn("picker built printed", PaintOnce(target.dc.GetSafeHdc(), pickerBuild, picture)) &&
            CheckDrawn("picker repainted printed", PaintOnce(target.dc.GetSafeHdc(), pickerRepaint, picture)) &&
            CheckDrawn("plain built printed", PaintOnce(target.dc.GetSafeHdc(), plainBuild, picture)) &&
            CheckDrawn("plain repainted printed", PaintOnce(target.dc.GetSafeHdc(), plainRepaint, picture));
        ::ReleaseDC(plain, plainDC);
        ::ReleaseDC(picker.GetSafeHwnd(), pickerDC);
        if (!drawn)
            return 1;
    }

    std::printf("hue/saturation picture %d x %d, median of %d rounds\n", kWidth, kHeight, rounds);
    Report("on the screen: build+paint", benchrounds::Compare(pickerBuildOnScreen, plainBuildOnScreen, 50, rounds),
           " (goal 2 or less)");
    Report("on the screen: repaint", benchrounds::Compare(pickerRepaintOnScreen, plainRepaintOnScreen, 200, rounds),
           "");
    Report("printed: build+paint", benchrounds::Compare(pickerBuild, plainBuild, 50, rounds), " (goal 2 or less)");
    Report("printed: repaint", benchrounds::Compare(pickerRepaint, plainRepaint, 200, rounds), "");
    printed.DestroyWindow();
    hiddenHost.DestroyWindow();
    picker.DestroyWindow();
    ::DestroyWindow(plain);
    host.DestroyWindow();
    return 0;
}
