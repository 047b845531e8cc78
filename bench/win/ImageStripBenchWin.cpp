// trov_image_bench: image strips against the system's image lists and the
// same pixel work done by straight loops, in one run.  Run under Wine (headless):
//
//   trov_image_bench [ROUNDS]      (default 7 rounds)
//
// On a strip of 100 images of 16 by 16:
//   - a drawing pass of all 100 images of a 32-bit strip (RenderImage)
//     against AlphaBlend of each image's pixels from the same 32-bit DIB
//     section, kept selected in a memory DC (goal 1.5 or less), and, for
//     information, against ImageList_Draw of each from an ILC_COLOR32 list
//     (which mostly measures the system's image lists);
//   - the same with a 24-bit strip keyed on magenta against ImageList_Draw
//     from an ILC_COLOR24 | ILC_MASK list (goal 2 or less);
//   - ConvertToGray, the light copy and RetintByHue against the same
//     arithmetic as a straight loop over the strip's 32-bit DIB (goal 1.5
//     or less: the same work, so only the strip's overhead counts):
//       grey: the lightness (largest + smallest channel) / 2 of the
//       straight colour, scaled by 130% and multiplied by alpha again;
//       light copy: the pixels copied to a second DIB and each channel
//       scaled by 130%;
//       hue: each pixel's colour to hue, lightness and saturation and back
//       with the hue moved, as the textbook conversion does it, per pixel;
//     and, for information, against a bare GetDIBits/SetDIBits round trip
//     of the strip's bitmap, which does no per-pixel work.
// Both sides are warmed up first and run in alternating rounds; each line
// gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "framework/win/DC.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace benchrounds;

const int kImages = 100;
const int kSide = 16;


void Report(const char* what, const char* baseline, const Result& r, double goal)
{
    std::printf("%-34s %9.1f us  vs %-30s %9.1f us  ratio %5.2f  (goal <= %.1f)%s\n", what, r.candidate * 1e6,
                baseline, r.baseline * 1e6, r.ratio, goal, r.ratio <= goal ? "" : "  OVER");
}

// A bottom-up DIB section of the strip: 32 bits with premultiplied alpha
// (a round mark on a transparent ground), or 24 bits with a magenta ground.
HBITMAP MakeStrip(int bitCount)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kImages * kSide;
    info.bmiHeader.biHeight = kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitCount);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    int stride = ((kImages * kSide * bitCount / 8) + 3) & ~3;
    for (int y = 0; y < kSide; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + size_t(y) * stride;
        for (int x = 0; x < kImages * kSide; ++x) {
            int cx = x % kSide - 8, cy = y - 8;
            bool inside = cx * cx + cy * cy < 40;
            int image = x / kSide;
            BYTE r = BYTE(image * 2 + 40), g = BYTE(200 - image), b = BYTE(60 + (x % kSide) * 8);
            if (bitCount == 32) {
                BYTE a = inside ? 255 : (cx * cx + cy * cy < 56 ? 128 : 0);
                row[x * 4 + 0] = BYTE(b * a / 255);
                row[x * 4 + 1] = BYTE(g * a / 255);
                row[x * 4 + 2] = BYTE(r * a / 255);
                row[x * 4 + 3] = a;
            } else {
                row[x * 3 + 0] = inside ? b : 255;
                row[x * 3 + 1] = inside ? g : 0;
                row[x * 3 + 2] = inside ? r : 255;
            }
        }
    }
    return bitmap;
}

// A 32-bit top-down target of 10 by 10 images.
struct Target {
    Target()
    {
        HBITMAP dib = CZUDPDrawManager::Create32BitDibSection(CSize(10 * kSide, -10 * kSide), nullptr);
        bitmap.Attach(dib);
        dc.CreateCompatibleDC(nullptr);
        previous = ::SelectObject(dc, dib);
        dc.FillSolidRect(CRect(0, 0, 10 * kSide, 10 * kSide), RGB(240, 240, 240));
    }
    ~Target() { ::SelectObject(dc, previous); }
    CBitmap bitmap;
    CDC dc;
    HGDIOBJ previous = nullptr;
};

void DrawPass(CZUDPToolBarImages& strip, CDC& dc)
{
    CZUDPImageDrawState ds;
    if (!strip.BeginDrawing(ds))
        return;
    for (int i = 0; i < kImages; ++i)
        strip.RenderImage(&dc, (i % 10) * kSide, (i / 10) * kSide, i);
    strip.FinishDrawing(ds);
}

void DrawList(HIMAGELIST list, CDC& dc, UINT style)
{
    for (int i = 0; i < kImages; ++i)
        ImageList_Draw(list, i, dc, (i % 10) * kSide, (i / 10) * kSide, style);
}

// GetDIBits and SetDIBits of a whole bitmap: the floor of any change of
// its pixels made outside the bitmap.
struct RoundTrip {
    explicit RoundTrip(HBITMAP b) : bitmap(b), buffer(size_t(kImages) * kSide * kSide)
    {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kImages * kSide;
        info.bmiHeader.biHeight = kSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = ::CreateCompatibleDC(nullptr);
    }
    ~RoundTrip() { ::DeleteDC(dc); }
    void operator()()
    {
        int got = ::GetDIBits(dc, bitmap, 0, kSide, buffer.data(), &info, DIB_RGB_COLORS);
        int put = ::SetDIBits(dc, bitmap, 0, kSide, buffer.data(), &info, DIB_RGB_COLORS);
        if (got != kSide || put != kSide)
            std::fprintf(stderr, "round trip failed\n");
    }
    HBITMAP bitmap;
    std::vector<DWORD> buffer;
    BITMAPINFO info = {};
    HDC dc;
};

void Inform(const char* what, const char* baseline, const Result& r)
{
    std::printf("%-34s %9.1f us  vs %-30s %9.1f us  ratio %5.2f  (information)\n", what, r.candidate * 1e6, baseline,
                r.baseline * 1e6, r.ratio);
}

// The pixels of a 32-bit DIB section, or null.
DWORD* PixelsOf(HBITMAP bitmap, size_t& count)
{
    DIBSECTION ds;
    if (::GetObject(bitmap, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32 || ds.dsBm.bmBits == nullptr) {
        std::fprintf(stderr, "trov_image_bench: the strip is no 32-bit DIB section\n");
        count = 0;
        return nullptr;
    }
    count = size_t(ds.dsBm.bmWidth) * size_t(ds.dsBm.bmHeight);
    return static_cast<DWORD*>(ds.dsBm.bmBits);
}

// A channel scaled by 130%, as the strip's grey and light copies scale it.
int Scaled(int channel)
{
    return std::min(255, (channel * 130 + 50) / 100);
}

// The grey of a premultiplied pixel in a plain loop.
void GreyAlphaPlainly(DWORD* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = pixels[i];
        const int a = int(p >> 24);
        if (a == 0)
            continue;
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
        if (a != 255) {
            high = std::min(255, high * 255 / a);
            low = std::min(255, low * 255 / a);
        }
        const DWORD grey = DWORD(Scaled((high + low) / 2) * a / 255);
        pixels[i] = (p & 0xFF000000u) | grey * 0x010101u;
    }
}

// The grey of the pixels other than the key in a plain loop.
void GreyKeyedPlainly(DWORD* pixels, size_t count, DWORD key)
{
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = pixels[i];
        if ((p & 0x00FFFFFF) == key)
            continue;
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const int grey = Scaled((std::max(r, std::max(g, b)) + std::min(r, std::min(g, b))) / 2);
        pixels[i] = 0xFF000000u | DWORD(grey) * 0x010101u;
    }
}

// The light copy in a plain loop: the pixels copied, those other than the
// key lightened.
void LightCopyPlainly(const DWORD* from, DWORD* to, size_t count, DWORD key)
{
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = from[i];
        if ((p & 0x00FFFFFF) == key) {
            to[i] = p;
            continue;
        }
        to[i] = 0xFF000000u | DWORD(Scaled((p >> 16) & 0xFF)) << 16 | DWORD(Scaled((p >> 8) & 0xFF)) << 8 |
                DWORD(Scaled(p & 0xFF));
    }
}

// The textbook conversions between red, green, blue and hue (a fraction
// of a turn), lightness, saturation.
void ToHls(int red, int green, int blue, double& h, double& l, double& s)
{
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    l = (mx + mn) / 2;
    h = s = 0;
    if (mx == mn)
        return;
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    h = (r == mx ? (g - b) / d : g == mx ? 2 + (b - r) / d : 4 + (r - g) / d) / 6;
    if (h < 0)
        h += 1;
}

double HueChannel(double m1, double m2, double h)
{
    h = h < 0 ? h + 1 : h > 1 ? h - 1 : h;
    if (6 * h < 1)
        return m1 + (m2 - m1) * h * 6;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

int ToByte(double v)
{
    return v > 0 ? (v >= 1 ? 255 : int(v * 255)) : 0;
}

// The hue retint of a premultiplied strip in a plain loop: every pixel's
// straight colour through the round trip, the hue moved by the difference
// of the two colours' hues where it is near the first one.
void RetintPlainly(DWORD* pixels, size_t count, COLORREF from, COLORREF to)
{
    double h1, l1, s1, h2, l2, s2;
    ToHls(GetRValue(from), GetGValue(from), GetBValue(from), h1, l1, s1);
    ToHls(GetRValue(to), GetGValue(to), GetBValue(to), h2, l2, s2);
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = pixels[i];
        const int a = int(p >> 24);
        if (a == 0)
            continue;
        const int r = std::min(255, int((p >> 16) & 0xFF) * 255 / a), g = std::min(255, int((p >> 8) & 0xFF) * 255 / a),
                  b = std::min(255, int(p & 0xFF) * 255 / a);
        double h, l, s;
        ToHls(r, g, b, h, l, s);
        if (std::fabs(h1 - h) >= 0.2)
            continue;
        h += h2 - h1;
        h -= std::floor(h);
        s = std::min(1.0, std::max(0.0, s + s2 - s1));
        if (h2 <= 0.5)
            l = std::min(1.0, std::max(0.0, l + l2 - l1));
        int nr, ng, nb;
        if (s == 0) {
            nr = ng = nb = ToByte(l);
        } else {
            const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s, m1 = 2 * l - m2;
            nr = ToByte(HueChannel(m1, m2, h + 1.0 / 3));
            ng = ToByte(HueChannel(m1, m2, h));
            nb = ToByte(HueChannel(m1, m2, h - 1.0 / 3));
        }
        pixels[i] = (p & 0xFF000000u) | DWORD(nr * a / 255) << 16 | DWORD(ng * a / 255) << 8 | DWORD(nb * a / 255);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    std::printf("image strips of %d images of %dx%d against image lists and straight loops, median of %d rounds\n",
                kImages, kSide, kSide, rounds);
    const int repetitions = 200;
    Target target;

    // Drawing, 32 bits with alpha
    HBITMAP alpha = MakeStrip(32);
    CZUDPToolBarImages alphaStrip;
    alphaStrip.SetImageSize(CSize(kSide, kSide));
    alphaStrip.AppendBitmap(alpha, TRUE);
    HIMAGELIST alphaList = ImageList_Create(kSide, kSide, ILC_COLOR32, kImages, 0);
    ImageList_Add(alphaList, alpha, nullptr);
    CDC alphaDC;
    alphaDC.CreateCompatibleDC(nullptr);
    HGDIOBJ alphaBefore = ::SelectObject(alphaDC, alpha);
    auto blendEach = [&] {
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        for (int i = 0; i < kImages; ++i)
            ::GdiAlphaBlend(target.dc, (i % 10) * kSide, (i / 10) * kSide, kSide, kSide, alphaDC, i * kSide, 0, kSide,
                            kSide, blend);
    };
    Report("RenderImage, 32-bit strip", "AlphaBlend from the DIB section",
           Compare([&] { DrawPass(alphaStrip, target.dc); }, blendEach, repetitions, rounds), 1.5);
    Inform("RenderImage, 32-bit strip", "ImageList_Draw ILC_COLOR32",
           Compare([&] { DrawPass(alphaStrip, target.dc); }, [&] { DrawList(alphaList, target.dc, ILD_NORMAL); },
                   repetitions, rounds));
    ::SelectObject(alphaDC, alphaBefore);

    // Drawing, 24 bits keyed
    HBITMAP keyed = MakeStrip(24);
    CZUDPToolBarImages keyedStrip;
    keyedStrip.SetImageSize(CSize(kSide, kSide));
    keyedStrip.AppendBitmap(keyed, TRUE);
    keyedStrip.SetTransparentColor(RGB(255, 0, 255));
    HIMAGELIST maskedList = ImageList_Create(kSide, kSide, ILC_COLOR24 | ILC_MASK, kImages, 0);
    ImageList_AddMasked(maskedList, keyed, RGB(255, 0, 255));
    Report("RenderImage, 24-bit keyed strip", "ImageList_Draw with a mask",
           Compare([&] { DrawPass(keyedStrip, target.dc); },
                   [&] { DrawList(maskedList, target.dc, ILD_TRANSPARENT); }, repetitions, rounds),
           2.0);

    // Transforms against the same arithmetic in straight loops, and for
    // information against a round trip of the strip's pixels
    const DWORD magenta = 0x00FF00FF;
    size_t count = 0;
    RoundTrip alphaTrip(alphaStrip.GetImageBitmap());
    auto greyAlpha = [&] { alphaStrip.ConvertToGray(); };
    Report("ConvertToGray, 32-bit strip", "a straight grey loop",
           Compare(greyAlpha, [&] { GreyAlphaPlainly(PixelsOf(alphaStrip.GetImageBitmap(), count), count); },
                   repetitions / 4, rounds),
           1.5);
    Inform("ConvertToGray, 32-bit strip", "GetDIBits/SetDIBits",
           Compare(greyAlpha, [&] { alphaTrip.bitmap = alphaStrip.GetImageBitmap(); alphaTrip(); },
                   repetitions / 4, rounds));
    CZUDPToolBarImages greyStrip;
    greyStrip.SetImageSize(CSize(kSide, kSide));
    greyStrip.AppendBitmap(keyed, TRUE);
    greyStrip.SetTransparentColor(RGB(255, 0, 255));
    // The first greying makes the strip a 32-bit DIB; the rounds grey it
    // where it is, as the loop does.
    greyStrip.ConvertToGray();
    RoundTrip keyedTrip(greyStrip.GetImageBitmap());
    auto greyKeyed = [&] { greyStrip.ConvertToGray(); };
    Report("ConvertToGray, 24-bit keyed strip", "a straight grey loop",
           Compare(greyKeyed,
                   [&] { GreyKeyedPlainly(PixelsOf(greyStrip.GetImageBitmap(), count), count, magenta); },
                   repetitions / 4, rounds),
           1.5);
    Inform("ConvertToGray, 24-bit keyed strip", "GetDIBits/SetDIBits",
           Compare(greyKeyed, [&] { keyedTrip.bitmap = greyStrip.GetImageBitmap(); keyedTrip(); },
                   repetitions / 4, rounds));
    keyedStrip.SetLightForAllDepths(TRUE);
    RoundTrip lightTrip(keyedStrip.GetImageBitmap());
    auto light = [&] { keyedStrip.RebuildDerivedImage(FALSE); };
    std::vector<DWORD> lightCopy(size_t(kImages) * kSide * kSide);
    // The strip's own bitmap may be 24 bits: the loop starts from the same
    // pixels in 32 bits.
    HBITMAP keyed32 = MakeStrip(32);
    {
        size_t n = 0;
        DWORD* from = PixelsOf(keyed32, n);
        HDC screen = ::GetDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kImages * kSide;
        info.bmiHeader.biHeight = kSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        if (from != nullptr)
            ::GetDIBits(screen, keyedStrip.GetImageBitmap(), 0, kSide, from, &info, DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, screen);
    }
    Report("light copy, 24-bit keyed strip", "a straight copy and light loop",
           Compare(light,
                   [&] {
                       const DWORD* from = PixelsOf(keyed32, count);
                       LightCopyPlainly(from, lightCopy.data(), count, magenta);
                   },
                   repetitions / 4, rounds),
           1.5);
    Inform("light copy, 24-bit keyed strip", "GetDIBits/SetDIBits", Compare(light, lightTrip, repetitions / 4, rounds));
    CZUDPToolBarImages hueStrip;
    hueStrip.SetImageSize(CSize(kSide, kSide));
    hueStrip.AppendBitmap(alpha, TRUE);
    RoundTrip hueTrip(hueStrip.GetImageBitmap());
    HBITMAP hueCopy = MakeStrip(32);
    bool forth = true, plainForth = true;
    // Back and forth, so that every round moves the same pixels.
    auto retint = [&] {
        hueStrip.RetintByHue(forth ? RGB(60, 200, 120) : RGB(60, 120, 200),
                             forth ? RGB(60, 120, 200) : RGB(60, 200, 120));
        forth = !forth;
    };
    Report("RetintByHue, 32-bit strip", "a straight loop of HLS round trips",
           Compare(retint,
                   [&] {
                       RetintPlainly(PixelsOf(hueCopy, count), count,
                                     plainForth ? RGB(60, 200, 120) : RGB(60, 120, 200),
                                     plainForth ? RGB(60, 120, 200) : RGB(60, 200, 120));
                       plainForth = !plainForth;
                   },
                   repetitions / 4, rounds),
           1.5);
    Inform("RetintByHue, 32-bit strip", "GetDIBits/SetDIBits", Compare(retint, hueTrip, repetitions / 4, rounds));

    ::DeleteObject(keyed32);
    ::DeleteObject(hueCopy);
    ImageList_Destroy(alphaList);
    ImageList_Destroy(maskedList);
    ::DeleteObject(alpha);
    ::DeleteObject(keyed);
    return 0;
}
