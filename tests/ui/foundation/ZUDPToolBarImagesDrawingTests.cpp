// Image strips: drawing passes and colour transforms, drawn into DIB
// sections and read back pixel by pixel.
#include "ui/foundation/ZUDPToolBarImages.h"

#include "framework/ScopedValue.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "tests/ui/foundation/ImageStripFixtures.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using foundationtest::Canvas;
using namespace striptest;

namespace {

// Strips are built from small DIB sections through Fill, then checked by reading pixels back.
// Drawing tests open a pass with BeginDrawing, paint with RenderImage onto a Canvas and close it
// with FinishDrawing, while DrawAligned and BlitTransparent are called with no pass around them.
// Colour tests have no canvas and read the strip's own bitmaps, or its light and shadow copies,
// after a transform. Tests that change the screen depth, the TransparentBlt pointer or the mirror
// flag create a SavedStripStatics first, because that state is shared by the whole process.
const COLORREF kGreen = RGB(0, 160, 0);
using trovtest::kWhite;
using trovtest::kMagenta;

// A strip made of one bitmap (kept by the strip; the test's copy deleted).
void Fill(CZUDPToolBarImages& strip, HBITMAP bitmap, CSize imageSize = CSize(16, 16))
{
    // The cell size has to be known before the bitmap goes in: with 16 x 16 cells a 32 x 16 bitmap
    // counts as images 0 and 1.
    strip.SetImageSize(imageSize);
    // A fatal assertion needs a function returning void, and it leaves Fill alone; the calling
    // test still runs on.
    ASSERT_GE(strip.AppendBitmap(bitmap, TRUE), 0);
    ::DeleteObject(bitmap);
}

// Compares channel by channel, so that rounding in a blend does not fail a test. With the default
// tolerance RGB(255, 126, 130) is near RGB(255, 128, 128), but a channel of 125 against 128 is
// not.
bool Near(COLORREF a, COLORREF b, int tolerance = 2)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(ToolBarImagesDrawTest, IndexOutsideTheStripDrawsNothing)
{
    CZUDPToolBarImages strip;
    // Two cells, so 2 is the first index past the end; -1 and 1000 cover below the range and far
    // beyond it.
    Fill(strip, MakeDib(32, 16, 32, [](int, int) { return Argb(255, 0, 0, 255); }));
    Canvas canvas(40, 20);
    CZUDPImageDrawState ds;
    ASSERT_TRUE(strip.BeginDrawing(ds));
    for (int index : {-1, 2, 1000})
        EXPECT_FALSE(strip.RenderImage(&canvas.Dc(), 0, 0, index)) << index;
    strip.FinishDrawing(ds);
    EXPECT_EQ(0, canvas.CountOther(canvas.Rect(), kWhite));
    // DrawAligned must refuse the same index by itself, here without an open pass.
    EXPECT_FALSE(strip.DrawAligned(&canvas.Dc(), CRect(0, 0, 20, 20), 2));
    EXPECT_EQ(0, canvas.CountOther(canvas.Rect(), kWhite));
}

TEST(ToolBarImagesDrawTest, ShadowOnA256ColourScreenDrawsNothing)
{
    // Has to come before the screen depth is changed below, or the later tests would run as if on
    // an 8-bit screen.
    SavedStripStatics saved;
    CZUDPToolBarImages strip;
    Fill(strip, MakeDib(16, 16, 24, [](int, int) { return 0x0000FFu; }));
    g_uiEnvironment.m_bitsPerPixel = 8;
    Canvas canvas(20, 20);
    CZUDPImageDrawState ds;
    ASSERT_TRUE(strip.BeginDrawing(ds));
    // The eighth argument asks for the shadow. The call still returns TRUE although no pixel
    // changes, unlike a bad index, which returns FALSE.
    EXPECT_TRUE(strip.RenderImage(&canvas.Dc(), 0, 0, 0, FALSE, FALSE, FALSE, TRUE));
    strip.FinishDrawing(ds);
    EXPECT_EQ(0, canvas.CountOther(canvas.Rect(), kWhite));
}

TEST(ToolBarImagesDrawTest, DisabledAlphaImageIsBlendedAtHalfNotEmbossed)
{
    CZUDPToolBarImages strip;
    Fill(strip, MakeDib(16, 16, 32, [](int, int) { return Argb(255, 255, 0, 0); }));
    Canvas canvas(20, 20);
    CZUDPImageDrawState ds;
    ASSERT_TRUE(strip.BeginDrawing(ds));
    // A 32-bit strip is drawn without the private DC that the keyed 24-bit strip further down
    // gets.
    EXPECT_FALSE(strip.HasPrivateDC());
    ASSERT_TRUE(strip.RenderImage(&canvas.Dc(), 2, 2, 0, FALSE, TRUE));
    strip.FinishDrawing(ds);
    // Red at 127/255 over white.
    int rest = 255 - 127;
    // Red stays 255 from both sides; green and blue come from the white target alone, 255 * 128 /
    // 255 = 128. The tolerance covers rounding in the blend.
    EXPECT_TRUE(Near(RGB(255, rest, rest), canvas.Pixel(5, 5))) << std::hex << canvas.Pixel(5, 5);
    // The image is drawn at (2, 2) and is 16 wide, so it covers 2 to 17: (17, 17) is its last
    // pixel and (18, 18) the first one outside. An embossed highlight, moved one pixel down and
    // right, would reach (18, 18).
    EXPECT_EQ(canvas.Pixel(5, 5), canvas.Pixel(17, 17));
    EXPECT_EQ(kWhite, canvas.Pixel(1, 1));
    EXPECT_EQ(kWhite, canvas.Pixel(18, 18));
}

TEST(ToolBarImagesDrawTest, KeyColourPixelsLeaveTheTargetAloneWithAndWithoutTransparentBlt)
{
    // Both routes must give the same picture: the system's TransparentBlt, and the strip's own way
    // when the function pointer is null.
    for (bool withTransparentBlt : {true, false}) {
        SavedStripStatics saved;
        if (!withTransparentBlt)
            CZUDPToolBarImages::s_transparentBlt = nullptr;
        CZUDPToolBarImages strip;
        // Pixel values are 0xRRGGBB here, so this is an 8 x 8 blue block, 64 pixels, inside a
        // magenta frame.
        Fill(strip, MakeDib(16, 16, 24, [](int x, int y) { return (x >= 4 && x < 12 && y >= 4 && y < 12) ? 0x0000FFu : 0xFF00FFu; }));
        strip.SetTransparentColor(kMagenta);
        // Green is neither the key nor the image colour, so a leaked magenta pixel would widen the
        // bounds checked below.
        Canvas canvas(20, 20, kGreen);
        CZUDPImageDrawState ds;
        ASSERT_TRUE(strip.BeginDrawing(ds));
        EXPECT_TRUE(strip.HasPrivateDC());
        ASSERT_TRUE(strip.RenderImage(&canvas.Dc(), 2, 2, 0));
        strip.FinishDrawing(ds);
        EXPECT_EQ(64, canvas.CountColor(canvas.Rect(), RGB(0, 0, 255))) << withTransparentBlt;
        // The block starts at 4 in the image and the image at 2 on the canvas, giving 6 to 14 with
        // the right and bottom edges exclusive.
        EXPECT_EQ(CRect(6, 6, 14, 14), CRect(canvas.BoundsOfOther(canvas.Rect(), kGreen))) << withTransparentBlt;
    }
}

TEST(ToolBarImagesDrawTest, AlignedDrawingPlacesAndClipsTheImage)
{
    CZUDPToolBarImages strip;
    // Image 0 is blue and image 1 red. The cases draw image 1, so a wrong source offset shows up
    // as a wrong colour and not just as a wrong place.
    Fill(strip, MakeDib(32, 16, 32, [](int x, int) { return x < 16 ? Argb(255, 0, 0, 255) : Argb(255, 255, 0, 0); }));
    // The alignment codes are 0 for left or top, 1 for centre, 2 for right or bottom and 3 for
    // stretch. Centring 16 in 20 leaves (20 - 16) / 2 = 2 on each side, and aligning to the far
    // edge starts at 20 - 16 = 4.
    struct Case {
        int horizontal, vertical;
        CRect dest;
        RECT drawn;
    } cases[] = {
        {1, 1, CRect(0, 0, 20, 20), {2, 2, 18, 18}},
        {0, 0, CRect(0, 0, 20, 20), {0, 0, 16, 16}},
        {2, 2, CRect(0, 0, 20, 20), {4, 4, 20, 20}},
        {1, 1, CRect(0, 0, 10, 10), {0, 0, 10, 10}},  // clipped to the destination
        {3, 3, CRect(0, 0, 24, 8), {0, 0, 24, 8}},    // stretched
    };
    for (const Case& c : cases) {
        Canvas canvas(30, 30);
        ASSERT_TRUE(strip.DrawAligned(&canvas.Dc(), c.dest, 1, c.horizontal, c.vertical)) << c.horizontal;
        // Checks the outline of everything painted, which catches both a shifted image and one
        // that spills out of the destination.
        EXPECT_EQ(CRect(c.drawn), CRect(canvas.BoundsOfOther(canvas.Rect(), kWhite))) << c.horizontal << c.vertical;
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(c.drawn.left, c.drawn.top));
    }
    // The keyed path (no alpha) places the same way.
    CZUDPToolBarImages keyed;
    // Column 0 holds the key colour and is not painted. The centred image covers 2 to 18, so the
    // bounds found start at 3 on the left but at 2 on top.
    Fill(keyed, MakeDib(16, 16, 24, [](int x, int) { return x == 0 ? 0xFF00FFu : 0x00FF00u; }));
    keyed.SetTransparentColor(kMagenta);
    Canvas canvas(20, 20);
    ASSERT_TRUE(keyed.DrawAligned(&canvas.Dc(), CRect(0, 0, 20, 20), 0, 1, 1));
    EXPECT_EQ(CRect(3, 2, 18, 18), CRect(canvas.BoundsOfOther(canvas.Rect(), kWhite)));
    // An empty destination is refused and reported as FALSE.
    EXPECT_FALSE(keyed.DrawAligned(&canvas.Dc(), CRect(0, 0, 0, 0), 0, 1, 1));
}

TEST(ToolBarImagesDrawTest, MirroredLayoutNeverUsesTransparentBlt)
{
    // Both are static because the replacement below must convert to a plain function pointer,
    // which a lambda can do only without captures.
    static int calls;
    static CZUDPToolBarImages::TransparentBltFn real;
    SavedStripStatics saved;
    // The real function has to be read before the pointer is replaced; otherwise the counting
    // wrapper would call itself without end.
    real = CZUDPToolBarImages::s_transparentBlt;
    CZUDPToolBarImages::s_transparentBlt = [](HDC a, int b, int c, int d, int e, HDC f, int g, int h, int i, int j,
                                              UINT k) -> BOOL {
        ++calls;
        return real(a, b, c, d, e, f, g, h, i, j, k);
    };
    // The two left columns are key colour and the two right ones blue, so a correct blit paints 2
    // * 4 = 8 pixels.
    HBITMAP source = MakeDib(4, 4, 24, [](int x, int) { return x < 2 ? 0xFF00FFu : 0x0000FFu; });
    HDC sourceDC = ::CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so that it can be selected back before the source is deleted;
    // GDI does not delete a bitmap that is still selected into a DC.
    HGDIOBJ old = ::SelectObject(sourceDC, source);
    for (BOOL mirror : {FALSE, TRUE}) {
        // Reset for each round, since the counter is static and would carry over.
        calls = 0;
        CZUDPToolBarImages::SetMirrorImages(mirror);
        Canvas canvas(8, 8, kGreen);
        EXPECT_TRUE(CZUDPToolBarImages::BlitTransparent(canvas.Dc().GetSafeHdc(), 0, 0, 4, 4, sourceDC, 0, 0, kMagenta));
        // Mirroring must bypass the function pointer altogether, while the two checks after this
        // one ask for the same pixels in both rounds.
        EXPECT_EQ(mirror ? 0 : 1, calls);
        EXPECT_EQ(8, canvas.CountColor(canvas.Rect(), RGB(0, 0, 255))) << mirror;
        EXPECT_EQ(kGreen, canvas.Pixel(0, 0)) << mirror;
    }
    ::SelectObject(sourceDC, old);
    ::DeleteDC(sourceDC);
    ::DeleteObject(source);
}

TEST(ToolBarImagesDrawTest, DisabledFourBitImageIsEmbossedFromItsMask)
{
    // The blank part of the image uses the button face of the running system, not a fixed grey,
    // because that is the colour the mask leaves out.
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    COLORREF palette[16] = {};
    palette[0] = RGB(0, 0, 0);
    palette[1] = face;
    CZUDPToolBarImages strip;
    Fill(strip, MakeDib4(16, 16, palette, [](int x, int y) { return (x == 5 && y == 5) ? 0 : 1; }));
    // Other depths are disabled in other ways, as the alpha test above shows, so the rest means
    // nothing unless the strip really stayed at 4 bits.
    ASSERT_EQ(4, strip.GetBitsPerPixel());
    CZUDPVisualManager* manager = CZUDPVisualManager::GetActiveManager();
    // The flag belongs to the active manager, which outlives this test, so its value is kept here
    // and put back after the loop.
    const BOOL emboss = manager->m_embossDisabledImage;
    for (BOOL embossed : {TRUE, FALSE}) {
        manager->m_embossDisabledImage = embossed;
        Canvas canvas(24, 24, kGreen);
        CZUDPImageDrawState ds;
        ASSERT_TRUE(strip.BeginDrawing(ds));
        ASSERT_TRUE(strip.RenderImage(&canvas.Dc(), 2, 2, 0, FALSE, TRUE));
        strip.FinishDrawing(ds);
        // The dark pixel: a highlight copy one pixel down and right under
        // the shadow copy; nothing else of the image is painted.
        EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(7, 7)) << embossed;
        EXPECT_EQ(embossed ? ::GetSysColor(COLOR_BTNHIGHLIGHT) : kGreen, canvas.Pixel(8, 8)) << embossed;
        // The dark pixel (5, 5) lands on (7, 7) and its highlight on (8, 8). That makes two
        // changed pixels with embossing and one without; the 255 face pixels add none.
        EXPECT_EQ(embossed ? 2 : 1, canvas.CountOther(canvas.Rect(), kGreen)) << embossed;
    }
    manager->m_embossDisabledImage = emboss;
}

TEST(ToolBarImagesDrawTest, DisabledImageOnA16BitScreenWithoutPrivateDCKeysTheButtonFace)
{
    SavedStripStatics saved;
    // Set before BeginDrawing, since the pass and the private DC check below depend on the screen
    // depth.
    g_uiEnvironment.m_bitsPerPixel = 16;
    // A face that greying would change.
    const COLORREF face = RGB(120, 170, 240);
    ScopedValue<COLORREF> buttonFace(g_uiEnvironment.m_colorButtonFace, face);
    CZUDPToolBarImages strip;
    // One red pixel on a ground of button face. ArgbOf turns the COLORREF, which has red in its
    // low byte, into the pixel order of the DIB.
    Fill(strip, MakeDib(16, 16, 24, [face](int x, int y) {
        return (x == 5 && y == 5) ? 0xFF0000u : ArgbOf(face, 0);
    }));
    Canvas canvas(20, 20, face);
    CZUDPImageDrawState ds;
    ASSERT_TRUE(strip.BeginDrawing(ds));
    // No transparent colour was set on this strip, and the case under test is the one that draws
    // without a private DC.
    ASSERT_FALSE(strip.HasPrivateDC());
    ASSERT_TRUE(strip.RenderImage(&canvas.Dc(), 0, 0, 0, FALSE, TRUE));
    strip.FinishDrawing(ds);
    // The face stays as it is; the red pixel is greyed.
    EXPECT_EQ(0, canvas.CountOther(CRect(0, 0, 16, 16), face) - 1);
    // One pixel of the cell may differ from the face, and it must be this one, no longer pure red.
    // The grey itself is not pinned to a value.
    COLORREF grey = canvas.Pixel(5, 5);
    EXPECT_NE(RGB(255, 0, 0), grey);
    EXPECT_EQ(face, canvas.Pixel(0, 0));
}

TEST(ToolBarImagesDrawTest, FadedPassDrawsTheLightCopyOfAFourBitStrip)
{
    COLORREF palette[16] = {};
    palette[0] = RGB(0, 0, 128);
    palette[1] = g_uiEnvironment.m_colorButtonFace;
    CZUDPToolBarImages strip;
    Fill(strip, MakeDib4(16, 16, palette, [](int x, int) { return x < 8 ? 0 : 1; }));
    Canvas canvas(16, 16);
    CZUDPImageDrawState ds;
    // The last argument announces a faded pass, and the light copy must exist by the time this
    // returns.
    ASSERT_TRUE(strip.BeginDrawing(ds, 0, 0, TRUE));
    ASSERT_NE(nullptr, strip.GetLightBitmap());
    ASSERT_TRUE(strip.RenderImage(&canvas.Dc(), 0, 0, 0, FALSE, FALSE, FALSE, FALSE, TRUE));
    // Read before the next RenderImage, which paints over the same place.
    COLORREF faded = canvas.Pixel(2, 2);
    // A normal image can follow a faded one within the same pass, and it must come out in the
    // strip's own colours.
    ASSERT_TRUE(strip.RenderImage(&canvas.Dc(), 0, 0, 0));
    strip.FinishDrawing(ds);
    EXPECT_EQ(RGB(0, 0, 128), canvas.Pixel(2, 2));
    // The original colour adds up to 0 + 0 + 128, so any larger sum means the light copy is
    // brighter.
    EXPECT_GT(GetRValue(faded) + GetGValue(faded) + GetBValue(faded), 128);
}

// --- Colour transforms ---------------------------------------------------

TEST(ToolBarImagesColorTest, ClassicColoursMapToTheSystemColoursBothWays)
{
    struct Case {
        COLORREF classic;
        int index;
    } cases[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                 {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
                 {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
                 {RGB(0xFF, 0xFF, 0xFF), COLOR_BTNHIGHLIGHT}};
    for (const Case& c : cases) {
        // System colours differ between machines, so the expected values are read at run time.
        COLORREF system = g_uiEnvironment.GetSysColorCached(c.index);
        EXPECT_EQ(system, CZUDPToolBarImages::StdColorToSysColor(c.classic)) << c.index;
        // With TRUE the result has red and blue swapped, the byte order of an RGBQUAD: RGB(1, 2,
        // 3) would come back as RGB(3, 2, 1).
        COLORREF quad = RGB(GetBValue(system), GetGValue(system), GetRValue(system));
        EXPECT_EQ(quad, CZUDPToolBarImages::StdColorToSysColor(c.classic, TRUE)) << c.index;
    }
    // Near misses such as 0x81 in place of 0x80 must pass through unchanged: the match is exact,
    // with no tolerance.
    for (COLORREF other : {RGB(0x81, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC1), RGB(1, 0, 0), RGB(12, 34, 56)})
        EXPECT_EQ(other, CZUDPToolBarImages::StdColorToSysColor(other)) << std::hex << other;
    // Back again: the first classic colour whose system colour matches.
    for (const Case& c : cases) {
        COLORREF system = g_uiEnvironment.GetSysColorCached(c.index);
        COLORREF expected = c.classic;
        // Two system colours can be equal, and then the way back is ambiguous. If face and
        // highlight were both white, white would map to 0xC0C0C0, because the face comes first in
        // the table.
        for (const Case& earlier : cases) {
            if (g_uiEnvironment.GetSysColorCached(earlier.index) == system) {
                expected = earlier.classic;
                break;
            }
        }
        EXPECT_EQ(expected, CZUDPToolBarImages::SysColorToStdColor(system)) << c.index;
    }
    EXPECT_EQ(RGB(1, 2, 3), CZUDPToolBarImages::SysColorToStdColor(RGB(1, 2, 3)));
}

TEST(ToolBarImagesColorTest, HueRetintMovesNearHuesOnlyAndWrapsAroundTheCircle)
{
    // Hues run from 0 to 1. Half lightness and full saturation give pure colours, whose hue
    // survives the trip through 8-bit channels closely enough to be measured.
    auto hueColor = [](double hue) { return CZUDPColorArithmetic::HlsToRgbUnitHue(hue, 0.5, 1.0); };
    const double hues[] = {0.05, 0.15, 0.3, 0.5};
    CZUDPToolBarImages strip;
    // Four stripes of four pixels, one for each hue, so the strip is read at x = 0, 4, 8 and 12.
    Fill(strip, MakeDib(16, 16, 24, [&](int x, int) { return ArgbOf(hueColor(hues[std::min(x / 4, 3)]), 0); }));
    // From hue 0.1 to hue 0.95: +0.85 wraps 0.15 to 0.0 and 0.05 to 0.9.
    ASSERT_TRUE(strip.RetintByHue(hueColor(0.1), hueColor(0.95)));
    auto hueAt = [&](int x) {
        double h, s, l;
        CZUDPColorArithmetic::RgbToHlsUnitHue(PixelOf(strip.GetImageBitmap(), x, 0), &h, &s, &l);
        return h;
    };
    EXPECT_NEAR(0.9, hueAt(0), 0.01);
    // 0.15 + 0.85 lands on 1.0, the same point of the circle as 0, and rounding may put it on
    // either side.
    double wrapped = hueAt(4);
    EXPECT_TRUE(wrapped < 0.01 || wrapped > 0.99) << wrapped;
    // 0.2 or more away from the from colour's hue: untouched.
    EXPECT_EQ(hueColor(0.3), PixelOf(strip.GetImageBitmap(), 8, 0));
    EXPECT_EQ(hueColor(0.5), PixelOf(strip.GetImageBitmap(), 12, 0));

    // Below hue 0 the hue comes round from 1, not to a stop at 0 (red).
    CZUDPToolBarImages under;
    // The shift is 0.0 - 0.1 = -0.1, so 0.05 becomes -0.05 and has to wrap to 0.95.
    Fill(under, MakeDib(16, 16, 24, [&](int, int) { return ArgbOf(hueColor(0.05), 0); }));
    ASSERT_TRUE(under.RetintByHue(hueColor(0.1), hueColor(0.0)));
    double h, s, l;
    CZUDPColorArithmetic::RgbToHlsUnitHue(PixelOf(under.GetImageBitmap(), 3, 3), &h, &s, &l);
    EXPECT_NEAR(0.95, h, 0.01);

    // Premultiplied colour above its alpha (bad data) never comes back
    // above it.
    CZUDPToolBarImages alpha;
    Fill(alpha, MakeDib(16, 16, 32, [](int, int) { return Argb(100, 200, 40, 0); }));
    // The from colour's hue is about 0.04 and the pixel's about 0.03, close enough for the pixel
    // to be retinted and not skipped.
    ASSERT_TRUE(alpha.RetintByHue(RGB(255, 60, 0), RGB(0, 60, 255)));
    uint32_t p = RawPixel(alpha.GetImageBitmap(), 3, 3);
    // Alpha itself must not change, and it is the upper limit for the three colour channels
    // checked next.
    EXPECT_EQ(100u, p >> 24);
    for (int shift : {0, 8, 16})
        EXPECT_LE((p >> shift) & 0xFF, 100u) << shift;
}

TEST(ToolBarImagesColorTest, GreyPercentBelowOneActsAs130)
{
    auto greyed = [](int percent) {
        auto strip = std::make_unique<CZUDPToolBarImages>();
        // Red runs from 40 to 160 across the cell, so the comparison covers sixteen different
        // brightnesses.
        Fill(*strip, MakeDib(16, 16, 32, [](int x, int) { return Argb(255, 40 + x * 8, 90, 20); }));
        EXPECT_TRUE(strip->ConvertToGray(percent));
        return strip;
    };
    auto zero = greyed(0), standard = greyed(130), plain = greyed(100);
    for (int x = 0; x < 16; ++x) {
        uint32_t p = RawPixel(zero->GetImageBitmap(), x, 0);
        EXPECT_EQ(p, RawPixel(standard->GetImageBitmap(), x, 0)) << x;
        EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << x;  // grey
    }
    // Guards the test itself: if the percentage had no effect, 0 and 130 would match for the wrong
    // reason.
    EXPECT_NE(RawPixel(zero->GetImageBitmap(), 8, 0), RawPixel(plain->GetImageBitmap(), 8, 0));
    EXPECT_TRUE(zero->IsGreyed());
}

TEST(ToolBarImagesColorTest, MirroringTurnsEachCellInPlace)
{
    for (int bits : {32, 24}) {
        CZUDPToolBarImages strip;
        // Cell c: pixel x of the cell holds c * 16 + x in its blue byte.
        Fill(strip, MakeDib(48, 2, bits, [](int x, int) { return Argb(255, 0, 0, x); }), CSize(16, 2));
        // The cells keep their order and only their contents turn. Cell 1 starts with blue 31 and
        // ends with 16, whereas turning the whole strip would put 47 at its left edge.
        ASSERT_TRUE(strip.MirrorAll());
        for (int cell = 0; cell < 3; ++cell)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(RGB(0, 0, cell * 16 + 15 - x), PixelOf(strip.GetImageBitmap(), cell * 16 + x, 1))
                    << bits << " cell " << cell << " x " << x;
    }
    // A null bitmap counts as nothing to do and returns TRUE.
    HBITMAP none = nullptr;
    EXPECT_TRUE(CZUDPToolBarImages::MirrorBitmap(none, 16));
}

TEST(ToolBarImagesColorTest, FlippingTurnsEachStackedCellUpsideDown)
{
    // Row y holds blue y * 10; a 4-bit strip (palette entry y) is flipped
    // pixel by pixel, the deeper ones row by row.
    COLORREF palette[16] = {};
    // Entry i has the same blue as row i of the deeper bitmaps, so one expectation serves all
    // three depths.
    for (int i = 0; i < 16; ++i)
        palette[i] = RGB(0, 0, i * 10);
    for (int bits : {32, 24, 4}) {
        HBITMAP column = bits == 4 ? MakeDib4(2, 8, palette, [](int, int y) { return y; })
                                   : MakeDib(2, 8, bits, [](int, int y) { return Argb(255, 0, 0, y * 10); });
        // The cell height is 4, so the 8 rows are two cells turned separately: row 0 then shows
        // blue 30 and row 5 shows blue 60.
        ASSERT_TRUE(CZUDPToolBarImages::FlipBitmapVertically(column, 4));
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(RGB(0, 0, ((y / 4) * 4 + 3 - y % 4) * 10), PixelOf(column, x, y))
                    << bits << " " << x << " " << y;
        ::DeleteObject(column);
    }
}

TEST(ToolBarImagesColorTest, LightCopyOnlyForFewColoursUnlessAskedForAll)
{
    COLORREF palette[16] = {RGB(0, 0, 128), RGB(255, 255, 255)};
    CZUDPToolBarImages four;
    Fill(four, MakeDib4(16, 16, palette, [](int, int) { return 0; }));
    // FALSE builds the light copy and TRUE the shadow copy, as the calls further down show.
    EXPECT_TRUE(four.RebuildDerivedImage(FALSE));
    EXPECT_NE(nullptr, four.GetLightBitmap());

    CZUDPToolBarImages deep;
    Fill(deep, MakeDib(16, 16, 24, [](int, int) { return 0x000080u; }));
    // A 24-bit strip is refused until the setting for all depths is on, and the refusal leaves no
    // light bitmap behind.
    EXPECT_FALSE(deep.RebuildDerivedImage(FALSE));
    EXPECT_EQ(nullptr, deep.GetLightBitmap());
    deep.SetLightForAllDepths(TRUE);
    EXPECT_TRUE(deep.RebuildDerivedImage(FALSE));
    ASSERT_NE(nullptr, deep.GetLightBitmap());
    COLORREF light = PixelOf(deep.GetLightBitmap(), 3, 3);
    EXPECT_GT(GetBValue(light), 0x80);

    // The shadow copy paints every image pixel one flat colour, keyed
    // pixels stay.
    CZUDPToolBarImages keyed;
    Fill(keyed, MakeDib(16, 16, 24, [](int x, int) { return x < 8 ? 0xFF00FFu : 0x123456u; }));
    keyed.SetTransparentColor(kMagenta);
    ASSERT_TRUE(keyed.RebuildDerivedImage(TRUE));
    EXPECT_EQ(kMagenta, PixelOf(keyed.GetShadowBitmap(), 2, 2));
    // The flat colour is the button shadow scaled to 67 percent; the image colour 0x123456 plays
    // no part in it.
    EXPECT_EQ(CZUDPColorArithmetic::ScaleColorPercent(g_uiEnvironment.m_colorButtonShadow, 67),
              PixelOf(keyed.GetShadowBitmap(), 12, 2));
}

TEST(ToolBarImagesColorTest, PremultiplyingOnceAndOnlyWhenNeeded)
{
    // With check set, the bitmap is first examined and left alone if it already looks
    // premultiplied. Without it the colours are multiplied regardless: 100 * 128 / 255 gives 50
    // and 50 * 128 / 255 gives 25.
    struct Case {
        uint32_t pixel;
        BOOL check;
        uint32_t expected;
    } cases[] = {
        {Argb(128, 255, 0, 0), FALSE, Argb(128, 128, 0, 0)},
        {Argb(128, 255, 0, 0), TRUE, Argb(128, 128, 0, 0)},    // colour above alpha: not yet premultiplied
        {Argb(128, 100, 50, 0), TRUE, Argb(128, 100, 50, 0)},  // already premultiplied: unchanged
        {Argb(128, 100, 50, 0), FALSE, Argb(128, 50, 25, 0)},
        {Argb(0, 255, 255, 255), FALSE, 0u},
    };
    for (const Case& c : cases) {
        // All four pixels are alike, so the check sees one kind of data and reading a single pixel
        // is enough.
        HBITMAP bitmap = MakeDib(2, 2, 32, [&](int, int) { return c.pixel; });
        EXPECT_TRUE(CZUDPToolBarImages::ApplyAlphaToColors(bitmap, c.check));
        EXPECT_EQ(c.expected, RawPixel(bitmap, 1, 1)) << std::hex << c.pixel << " " << c.check;
        ::DeleteObject(bitmap);
    }
    // A 24-bit bitmap has no alpha to multiply by, so the call must return FALSE.
    HBITMAP deep = MakeDib(2, 2, 24, [](int, int) { return 0u; });
    EXPECT_FALSE(CZUDPToolBarImages::ApplyAlphaToColors(deep));
    ::DeleteObject(deep);
}

} // namespace
