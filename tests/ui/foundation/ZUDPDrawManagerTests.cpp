// The draw manager's effects, drawn into DIB sections and read back pixel
// by pixel.
#include "ui/foundation/ZUDPDrawManager.h"

#include "framework/ScopedValue.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using foundationtest::Canvas;

namespace {

// Between these two colours red and green rise from 0 to 255 while blue falls, so the red channel
// alone tells how far along the gradient a pixel lies.
const COLORREF kStart = RGB(0, 0, 255);
const COLORREF kEnd = RGB(255, 255, 0);

// Colour of band r of 64. The two weights add up to 64 and the shift by 6 divides by that sum,
// cutting off the fraction. Band 0 is exactly the start colour, but the last band, 63, does not
// quite reach the end: red is 255 * 63 / 64 = 251.
COLORREF BandColor(COLORREF start, COLORREF end, int r)
{
    return RGB((GetRValue(start) * (64 - r) + GetRValue(end) * r) >> 6,
               (GetGValue(start) * (64 - r) + GetGValue(end) * r) >> 6,
               (GetBValue(start) * (64 - r) + GetBValue(end) * r) >> 6);
}

TEST(DrawManagerTest, BevelsDrawWhatTheirFillAndThreeDimensionalFramesDraw)
{
    // Every size from empty to a few pixels, one bevel or two, with an
    // inside colour or none: the same pixels as FillSolidRect of the inside
    // colour and Draw3dRect of each bevel, over a ground of varied pixels.
    const COLORREF outer[2] = {RGB(10, 20, 30), RGB(240, 230, 220)}, inner[2] = {RGB(90, 0, 0), RGB(0, 90, 0)};
    const COLORREF inside = RGB(0, 0, 200);
    for (int width = 0; width <= 7; ++width)
        for (int height = 0; height <= 7; ++height)
            for (int nested = 1; nested <= 2; ++nested)
                for (COLORREF fill : {inside, (COLORREF)-1}) {
                    // The rectangle starts at (2, 3) and is at most 7 x 7, so the 12 x 12 canvases
                    // keep a border on all sides where drawing beyond the rectangle would show.
                    Canvas plain(12, 12), bevelled(12, 12);
                    // Pixel i gets the value i in its three colour channels. With 144 different
                    // pixels, one that is changed by mistake or copied from a neighbour cannot
                    // match by chance.
                    for (int i = 0; i < 144; ++i)
                        plain.Bits()[i] = bevelled.Bits()[i] = 0x00010101u * DWORD(i);
                    CRect rect(2, 3, 2 + width, 3 + height);
                    // The colour -1 stands for no fill. The fill comes before the frames, because
                    // it covers the whole rectangle including the pixels that the bevels then
                    // take.
                    if (fill != (COLORREF)-1)
                        plain.Dc().FillSolidRect(rect, fill);
                    plain.Dc().Draw3dRect(rect, outer[0], outer[1]);
                    if (nested == 2) {
                        CRect second = rect;
                        // For a width or height of 0 or 1 this turns the rectangle inside out:
                        // width 1 gives left 3 and right 2. The two ways of drawing have to agree
                        // on such sizes as well.
                        second.DeflateRect(1, 1);
                        plain.Dc().Draw3dRect(second, inner[0], inner[1]);
                    }
                    // A braced list has its length fixed in the source, so one and two bevels need
                    // separate calls.
                    if (nested == 1)
                        CZUDPDrawManager::FillBevels(bevelled.Dc(), rect, {{outer[0], outer[1]}}, fill);
                    else
                        CZUDPDrawManager::FillBevels(bevelled.Dc(), rect, {{outer[0], outer[1]}, {inner[0], inner[1]}},
                                                     fill);
                    ::GdiFlush();
                    // GDI may still hold drawing calls in its batch; the flush just above
                    // completes them before the canvas memory is read directly.
                    for (int y = 0; y < 12; ++y)
                        for (int x = 0; x < 12; ++x)
                            ASSERT_EQ(plain.Raw(x, y), bevelled.Raw(x, y))
                                << width << "x" << height << ", " << nested << " bevels, inside "
                                << (fill == (COLORREF)-1 ? "kept" : "filled") << ", at " << x << "," << y;
                }
}

TEST(DrawManagerTest, VerticalGradientWithFlatBands)
{
    Canvas canvas(10, 100);
    CZUDPDrawManager dm(canvas.Dc());
    // The last two arguments are percentages of the height. Of 100 rows, 20 at either end get a
    // flat colour and 60 remain for the gradient. A vertical gradient starts at the bottom, so the
    // end colour is on top.
    dm.FillLinearGradient(CRect(0, 0, 10, 100), kStart, kEnd, TRUE, 20, 20);
    for (int y = 0; y < 20; ++y)
        ASSERT_EQ(kEnd, canvas.Pixel(5, y)) << y;
    for (int y = 80; y < 100; ++y)
        ASSERT_EQ(kStart, canvas.Pixel(5, y)) << y;
    // 60 rows in 64 bands: the start colour at the bottom, the last band at
    // the top, colours moving monotonically between.
    EXPECT_EQ(BandColor(kStart, kEnd, 1), canvas.Pixel(5, 79));  // band 0 is empty
    // With cut-off division, band r covers the rows from r * 60 / 64 to (r + 1) * 60 / 64, counted
    // upwards from row 80. Band 0 runs from 0 to 0 and is empty, band 1 takes the first row, 79,
    // and band 63 runs from 59 to 60, which is row 20.
    EXPECT_EQ(BandColor(kStart, kEnd, 63), canvas.Pixel(5, 20));
    // Red grows from the start colour to the end colour, thus upwards; a row may equal the one
    // above it but not exceed it.
    for (int y = 21; y < 80; ++y)
        ASSERT_LE(GetRValue(canvas.Pixel(5, y)), GetRValue(canvas.Pixel(5, y - 1))) << y;
}

TEST(DrawManagerTest, HorizontalGradientAndOverlappingFlatBands)
{
    Canvas canvas(64, 4);
    CZUDPDrawManager dm(canvas.Dc());
    // Without flat percentages the whole width belongs to the gradient; FALSE makes it run from
    // left to right.
    dm.FillLinearGradient(CRect(0, 0, 64, 4), kStart, kEnd, FALSE);
    // 64 pixels: one band each, start colour on the left.
    for (int x = 0; x < 64; ++x)
        ASSERT_EQ(BandColor(kStart, kEnd, x), canvas.Pixel(x, 1)) << x;

    // Flat parts adding up to more than 100 percent: only the two bands.
    Canvas flats(10, 100, RGB(1, 2, 3));
    CZUDPDrawManager flat(flats.Dc());
    // The two parts ask for 110 percent. The one at the bottom keeps its full 80 rows and the one
    // on top is cut from 30 to the remaining 20. The odd canvas colour would reveal a row that
    // neither of them painted.
    flat.FillLinearGradient(CRect(0, 0, 10, 100), kStart, kEnd, TRUE, 30, 80);
    for (int y = 0; y < 20; ++y)
        ASSERT_EQ(kEnd, flats.Pixel(0, y)) << y;
    for (int y = 20; y < 100; ++y)
        ASSERT_EQ(kStart, flats.Pixel(0, y)) << y;
}

TEST(DrawManagerTest, RightAnglesEqualTheirStraightGradients)
{
    struct Case {
        int angle;
        // The colours to hand to the straight gradient. Half a turn is expressed by exchanging
        // them, and 360 degrees must come out like 0.
        COLORREF first, second;
        BOOL vertical;
    } cases[] = {{0, kStart, kEnd, FALSE}, {90, kStart, kEnd, TRUE}, {180, kEnd, kStart, FALSE},
                 {270, kEnd, kStart, TRUE}, {360, kStart, kEnd, FALSE}};
    for (const Case& c : cases) {
        Canvas angled(40, 30), straight(40, 30);
        CZUDPDrawManager(angled.Dc()).FillAngleGradient(CRect(0, 0, 40, 30), kStart, kEnd, c.angle);
        CZUDPDrawManager(straight.Dc()).FillLinearGradient(CRect(0, 0, 40, 30), c.first, c.second, c.vertical);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(straight.Pixel(x, y), angled.Pixel(x, y)) << c.angle << " at " << x << "," << y;
    }
}

TEST(DrawManagerTest, SlantedGradientCoversTheWholeRectangle)
{
    // Mixtures of the two gradient colours have equal red and green, so pure green can only be a
    // pixel that was left out.
    Canvas canvas(40, 30, RGB(0, 255, 0));
    CZUDPDrawManager(canvas.Dc()).FillAngleGradient(CRect(0, 0, 40, 30), kStart, kEnd, 45);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(RGB(0, 255, 0), canvas.Pixel(x, y)) << x << "," << y;
    // Two ends of one row differ, which rules out a plain vertical gradient.
    EXPECT_NE(canvas.Pixel(0, 15), canvas.Pixel(39, 15));
}

// Layered windows available or not, for a scope: the drop shadow takes the
// shadow renderer's soft spot where they are (every current system, Wine
// too) and shades pixels layer by layer where they are not.
class LayeredWindows {
public:
    // The old value is stored by the initialiser before the body overwrites it.
    explicit LayeredWindows(BOOL available) : m_saved(g_uiEnvironment.m_layeredWindowsAvailable)
    {
        g_uiEnvironment.m_layeredWindowsAvailable = available;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // the global setting does not leak into later tests.
    ~LayeredWindows() { g_uiEnvironment.m_layeredWindowsAvailable = m_saved; }
    // A copy would write the saved value back a second time, possibly in the middle of another
    // scope.
    LayeredWindows(const LayeredWindows&) = delete;
    LayeredWindows& operator=(const LayeredWindows&) = delete;

private:
    BOOL m_saved;
};

// The soft spot's pixels (0xAARRGGBB, premultiplied), n by n.
std::vector<DWORD> SpotPixels(int depth, COLORREF base, int minPercent, int maxPercent, int& n)
{
    // The number of pixels per side goes back to the caller, who needs it to index the result:
    // depth 2 gives 7, depth 8 gives 17.
    n = 2 * std::max(depth, 3) + 1;
    HBITMAP spot = CZUDPDrawManager::CreateShadowSpot(depth, base, minPercent, maxPercent);
    // If the spot cannot be made, the pixels stay fully transparent. The expected picture is then
    // bare background, and the caller's count of shaded pixels reports it.
    std::vector<DWORD> pixels(size_t(n) * n, 0);
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION for DIB sections alone; for another bitmap it returns a
    // smaller size and the bits pointer would not be usable.
    if (spot != nullptr && ::GetObjectA(spot, sizeof section, &section) == int(sizeof section)) {
        const DWORD* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
        // A negative height in the header means that the first row in memory is the top one.
        // Otherwise row y is found at n - 1 - y, so the result is top-down in both cases.
        const bool topDown = section.dsBmih.biHeight < 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                pixels[size_t(y) * n + x] = bits[size_t(topDown ? y : n - 1 - y) * n + x];
    }
    // The bitmap belongs to the caller of CreateShadowSpot, and its pixels have been copied by
    // now.
    if (spot != nullptr)
        ::DeleteObject(spot);
    return pixels;
}

// What a drop shadow drawn from the spot makes of a canvas of one colour:
// the spot cut at m = max(depth, 3) into corners of m by m and sides
// stretched from its middle row or column, laid on the rectangle moved down
// by the depth and sideways (right, or left) by it; only the pieces of the
// shadow's side, the bottom and the three corners next to them, each
// blended over the background.
COLORREF ExpectedSpotShadow(int x, int y, const CRect& rect, int depth, bool rightShadow, const std::vector<DWORD>& spot,
                            int n, COLORREF background)
{
    const int m = std::max(depth, 3);
    // The nine-part frame keeps the size of the rectangle and is only moved. A pixel outside the
    // moved frame cannot be shaded.
    const CRect pieces = rect + CPoint(rightShadow ? depth : -depth, depth);
    if (!pieces.PtInRect(CPoint(x, y)))
        return background;
    const int rx = x - pieces.left, ry = y - pieces.top;
    // Column and row number the nine parts: 0 for the near corner strip, 1 for the stretched
    // middle, 2 for the far corner strip.
    const int column = rx < m ? 0 : rx >= pieces.Width() - m ? 2 : 1;
    const int row = ry < m ? 0 : ry >= pieces.Height() - m ? 2 : 1;
    // A shadow on the right takes the bottom row and the right column, one on the left the bottom
    // row and the left column. The top corner on the shadow's side comes in with its column. For
    // depth 2 the strips are 3 wide but the frame moves by 2, so the side begins one column inside
    // the rectangle.
    const bool drawn = row == 2 ? true : rightShadow ? column == 2 : column == 0;
    if (!drawn || (row == 1 && column == 1))
        return background;
    // Far corners are measured from the far edge. With m = 6 and n = 13 the last six columns of
    // the frame read spot columns 7 to 12, the near corner reads 0 to 5, and the stretched middle
    // repeats column 6.
    const int sx = column == 0 ? rx : column == 2 ? n - (pieces.Width() - rx) : m;
    const int sy = row == 0 ? ry : row == 2 ? n - (pieces.Height() - ry) : m;
    const DWORD source = spot[size_t(sy) * n + sx];
    const int alpha = int(source >> 24);
    // The spot's channels are already multiplied by its alpha, so the background alone is
    // weighted, by 255 - alpha. A source pixel of 0 leaves the background as it is.
    auto blend = [&](int shift, int channel) { return int((source >> shift) & 0xFF) + channel * (255 - alpha) / 255; };
    // The spot keeps red in bits 16 to 23, whereas a COLORREF has red in its lowest byte; hence
    // the shifts of 16, 8 and 0.
    return RGB(blend(16, GetRValue(background)), blend(8, GetGValue(background)), blend(0, GetBValue(background)));
}

TEST(DrawManagerTest, DropShadowWithLayeredWindowsIsTheSoftSpotCutIntoPieces)
{
    LayeredWindows layered(TRUE);
    const COLORREF background = RGB(250, 240, 230);
    const CRect rect(14, 12, 50, 40);
    struct Case {
        const char* name;
        // Outer and inner are the brightness, in percent, that remains at the rim of the shadow
        // and at its darkest part.
        int depth, outer, inner;
        COLORREF base;
        BOOL right;
    } cases[] = {
        {"menu shadow", 6, 100, 65, (COLORREF)-1, TRUE},
        {"deep and dark, given colour", 8, 90, 20, RGB(0, 40, 80), TRUE},
        {"on the left", 6, 100, 65, (COLORREF)-1, FALSE},
        {"shallower than the spot's corners", 2, 100, 75, RGB(60, 60, 60), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(80, 70, background);
        EXPECT_TRUE(CZUDPDrawManager(canvas.Dc()).DrawDropShadow(rect, c.depth, c.outer, c.inner, nullptr, nullptr,
                                                                 c.base, c.right));
        int n = 0;
        // With -1 as the base colour the shadow takes the bar face colour. The spot is built here
        // directly, so that choice has to be repeated.
        const COLORREF spotBase = c.base == (COLORREF)-1 ? g_uiEnvironment.m_colorBarFace : c.base;
        // The spot is described by how much it covers, the drop shadow by how much brightness
        // remains, so the percentages are subtracted from 100: 100 and 65 become a cover from 0 to
        // 35.
        const std::vector<DWORD> spot = SpotPixels(c.depth, spotBase, 100 - c.outer, 100 - c.inner, n);
        int shaded = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                const COLORREF expected =
                    ExpectedSpotShadow(x, y, rect, c.depth, c.right != FALSE, spot, n, background);
                // One step of difference is allowed, since the system's alpha blending may round
                // differently from the integer formula above.
                ASSERT_TRUE(trovtest::ColorNear(expected, canvas.Pixel(x, y), 1))
                    << x << "," << y << ": expected " << trovtest::ColorText(expected) << ", got "
                    << trovtest::ColorText(canvas.Pixel(x, y));
                shaded += expected != background;
            }
        // If the expected picture were plain background, an undrawn shadow would pass the
        // comparison. The height is 28, so more than 56 shaded pixels are required.
        EXPECT_GT(shaded, 2 * rect.Height()) << "a shadow was expected at all";
    }
}

TEST(DrawManagerTest, DropShadowLayersDarkenByTheirStep)
{
    // Without layered windows the layers are shaded pixel by pixel.  Depth
    // 2 from 100 to 75 percent: step -12, layer 0 at 75 percent and layer 1
    // at 87 percent of the white background.
    LayeredWindows layered(FALSE);
    Canvas canvas(60, 60);
    CZUDPDrawManager dm(canvas.Dc());
    EXPECT_TRUE(dm.DrawDropShadow(CRect(10, 10, 30, 30), 2, 100, 75));
    // 255 * 75 / 100 is 191.25, cut off to 191. The next column, at 87 percent, gives 221.85 and
    // so 221.
    EXPECT_EQ(RGB(191, 191, 191), canvas.Pixel(30, 20));
    EXPECT_EQ(RGB(221, 221, 221), canvas.Pixel(31, 20));
    // Two layers take columns 30 and 31; depth 2 reaches no further.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(32, 20));
    // Inside and left of the rectangle nothing changes.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(20, 20));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(9, 20));

    // On the left the shadow is mirrored.
    Canvas left(60, 60);
    CZUDPDrawManager(left.Dc()).DrawDropShadow(CRect(10, 10, 30, 30), 2, 100, 75, nullptr, nullptr, (COLORREF)-1, FALSE);
    // The mirrored layers take columns 10 and 9, so the darker one lies on the rectangle's own
    // first column, and the last column, 29, stays white.
    EXPECT_EQ(RGB(191, 191, 191), left.Pixel(10, 20));
    EXPECT_EQ(RGB(221, 221, 221), left.Pixel(9, 20));
    EXPECT_EQ(RGB(255, 255, 255), left.Pixel(29, 20));
}

TEST(DrawManagerTest, DropShadowCachesRepaintTheSameStrips)
{
    for (BOOL available : {TRUE, FALSE}) {
        SCOPED_TRACE(available ? "soft spot" : "shaded layers");
        LayeredWindows layered(available);
        Canvas first(60, 60), second(60, 60);
        // Empty bitmaps passed by address ask the first call to store its strips in them; the
        // second call gets them filled and draws from them.
        CBitmap bottom, side;
        CZUDPDrawManager(first.Dc()).DrawDropShadow(CRect(10, 10, 30, 30), 4, 100, 60, &bottom, &side);
        ASSERT_NE(nullptr, bottom.GetSafeHandle());
        ASSERT_NE(nullptr, side.GetSafeHandle());
        // The arguments have to match those of the first call, because the stored strips hold
        // finished pixels for this size, depth and colour.
        EXPECT_TRUE(CZUDPDrawManager(second.Dc()).DrawDropShadow(CRect(10, 10, 30, 30), 4, 100, 60, &bottom, &side));
        // The strip on the right, four columns wide for depth 4 and reaching four rows below the
        // rectangle, so the corner is compared too. A row of the bottom strip follows.
        for (int y = 10; y < 34; ++y)
            for (int x = 30; x < 34; ++x)
                ASSERT_EQ(first.Pixel(x, y), second.Pixel(x, y)) << x << "," << y;
        for (int x = 10; x < 34; ++x)
            ASSERT_EQ(first.Pixel(x, 31), second.Pixel(x, 31)) << x;
        // Two blank canvases would be equal as well, so the first one has to show a shadow.
        EXPECT_NE(RGB(255, 255, 255), first.Pixel(31, 20)) << "a shadow was drawn";
    }
}

TEST(DrawManagerTest, DropShadowOfSmallRectanglesStaysInsideItsArea)
{
    // Rectangles narrower or lower than the depth put some layers outside
    // the shaded area; those pixels are skipped, never written around it.
    const int W = 3, H = 1, D = 6;
    // The shaded area has (3 + 6) * (1 + 6) = 63 pixels and begins at index 500 of 2000. The
    // pattern in front of it and behind it acts as a guard: a write outside the area changes it.
    std::vector<DWORD> memory(2000, 0x12345678);
    DWORD* area = memory.data() + 500;
    const size_t pixels = size_t(W + D) * (H + D);
    for (size_t i = 0; i < pixels; ++i)
        area[i] = 0xFFFFFFFF;
    // The coordinates run well past the area on all four sides, negative ones included, as layers
    // of a tiny rectangle can produce them.
    for (int y = -20; y < 40; ++y)
        for (int x = -20; x < 40; ++x)
            CZUDPDrawManager::ShadePixel(area, CSize(W, H), x, y, 50, D);
    // The guard is checked in two parts, before the area and after it; what the area itself holds
    // does not matter here.
    for (size_t i = 0; i < 500; ++i)
        ASSERT_EQ(0x12345678u, memory[i]) << i;
    for (size_t i = 500 + pixels; i < memory.size(); ++i)
        ASSERT_EQ(0x12345678u, memory[i]) << i;

    Canvas canvas(40, 40);
    CZUDPDrawManager dm(canvas.Dc());
    struct Case {
        CRect rect;
        // The depth exceeds at least one side of the rectangle in each case: 3 x 1 with 6, 1 x 20
        // with 8, and 2 x 2 with 5. Here the calls just have to succeed, on both drawing paths.
        int depth;
    } cases[] = {{CRect(10, 10, 13, 11), 6}, {CRect(10, 10, 11, 30), 8}, {CRect(10, 10, 12, 12), 5}};
    for (BOOL available : {TRUE, FALSE}) {
        LayeredWindows layered(available);
        for (const Case& c : cases)
            EXPECT_TRUE(dm.DrawDropShadow(c.rect, c.depth, 100, 40));
    }
}

TEST(DrawManagerTest, TintAnswers)
{
    Canvas canvas(20, 20, RGB(200, 100, 50));
    CZUDPDrawManager dm(canvas.Dc());
    // 100 percent is the neutral value: the call succeeds and the colours stay.
    EXPECT_TRUE(dm.TintRect(CRect(0, 0, 20, 20), 100));
    EXPECT_EQ(RGB(200, 100, 50), canvas.Pixel(5, 5));
    // Together with a blend colour, a percentage above 100 is refused, and a refused call leaves
    // the pixels alone.
    EXPECT_FALSE(dm.TintRect(CRect(0, 0, 20, 20), 150, (COLORREF)-1, 0, RGB(255, 255, 255)));
    EXPECT_EQ(RGB(200, 100, 50), canvas.Pixel(5, 5));
    // Half of the canvas is tinted, so the untouched half shows that the effect keeps to its
    // rectangle.
    EXPECT_TRUE(dm.TintRect(CRect(0, 0, 10, 20), 50));
    EXPECT_EQ(RGB(100, 50, 25), canvas.Pixel(5, 5));
    EXPECT_EQ(RGB(200, 100, 50), canvas.Pixel(15, 5));
    // Tinted pixels get full alpha, whatever they had before.
    EXPECT_EQ(0xFF, canvas.Alpha(5, 5));

    // Towards a blend colour, and not past it when the percent is negative.
    canvas.Fill(RGB(10, 100, 200));
    // Each channel moves by half of its distance to the blend colour: 10 towards 210 gives 110,
    // 100 towards 0 gives 50, and 200 is there already.
    EXPECT_TRUE(dm.TintRect(CRect(0, 0, 20, 20), 50, (COLORREF)-1, 0, RGB(210, 0, 200)));
    EXPECT_EQ(RGB(110, 50, 200), canvas.Pixel(5, 5));
    canvas.Fill(RGB(10, 100, 200));
    // A negative percentage moves away from the blend colour, within 0..255. Red is 10 - 245 / 2,
    // limited to 0; green is 100 - 155 / 2 = 22.5, cut off to 22; blue is 200 + 200 / 2 = 300,
    // limited to 255.
    EXPECT_TRUE(dm.TintRect(CRect(0, 0, 20, 20), -50, (COLORREF)-1, 0, RGB(255, 255, 0)));
    EXPECT_EQ(RGB(0, 22, 255), canvas.Pixel(5, 5));
}

TEST(DrawManagerTest, TintKeepsTheTransparentColour)
{
    Canvas canvas(20, 20, RGB(200, 100, 50));
    ::SetPixel(canvas.Dc(), 3, 3, RGB(255, 0, 255));
    ::SetPixel(canvas.Dc(), 4, 3, RGB(250, 5, 250));
    CZUDPDrawManager dm(canvas.Dc());
    // With no tolerance given, the transparent colour has to match exactly, so the pixel beside
    // it, five steps off, is tinted like the rest.
    EXPECT_TRUE(dm.TintRect(CRect(0, 0, 20, 20), 50, RGB(255, 0, 255)));
    EXPECT_EQ(RGB(255, 0, 255), canvas.Pixel(3, 3));
    // Half of 5 is 2.5 and becomes 3: a tint by percentage rounds, where the blend towards a
    // colour cuts off.
    EXPECT_EQ(RGB(125, 3, 125), canvas.Pixel(4, 3));
    // With a tolerance, near colours are kept too.
    ::SetPixel(canvas.Dc(), 4, 3, RGB(250, 5, 250));
    // The near colour differs from the key by 5 in each channel, inside the tolerance of 10. It
    // was set anew before this call, because the first tint had changed it.
    EXPECT_TRUE(dm.TintRect(CRect(0, 0, 20, 20), 50, RGB(255, 0, 255), 10));
    EXPECT_EQ(RGB(250, 5, 250), canvas.Pixel(4, 3));
}

TEST(DrawManagerTest, TintAndGreyOnPaletteScreensPaintTheLightBrush)
{
    Canvas tinted(8, 8, RGB(1, 2, 3)), greyed(8, 8, RGB(1, 2, 3)), light(8, 8, RGB(1, 2, 3));
    {
        // Pretends a display of 8 bits per pixel until the inner block closes. The block ends
        // before the comparison canvas is painted, so the setting touches just the two effects
        // under test.
        ScopedValue<int> palette(g_uiEnvironment.m_bitsPerPixel, 8);
        // The percentage must ask for a change, as 100 leaves the colours as they are.
        EXPECT_TRUE(CZUDPDrawManager(tinted.Dc()).TintRect(CRect(0, 0, 8, 8), 100 + 1));
        EXPECT_TRUE(CZUDPDrawManager(greyed.Dc()).GrayRect(CRect(0, 0, 8, 8), 50));
    }
    ::FillRect(light.Dc(), CRect(0, 0, 8, 8), (HBRUSH)g_uiEnvironment.m_brushLight.GetSafeHandle());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Two solid fills or two checkerboards compare equal alike, so the test holds for
            // either form of the light brush.
            ASSERT_EQ(light.Pixel(x, y), tinted.Pixel(x, y));
            ASSERT_EQ(light.Pixel(x, y), greyed.Pixel(x, y));
        }
}

TEST(DrawManagerTest, GreyByLightness)
{
    Canvas canvas(10, 10, RGB(255, 0, 0));
    ::SetPixel(canvas.Dc(), 1, 1, RGB(0, 255, 0));
    CZUDPDrawManager dm(canvas.Dc());
    EXPECT_TRUE(dm.GrayRect(CRect(0, 0, 10, 10), 100, RGB(0, 255, 0)));
    // Pure red has a lightness of one half, and 127.5 is cut off to 127. The green pixel is the
    // transparent colour and is not greyed.
    EXPECT_EQ(RGB(127, 127, 127), canvas.Pixel(5, 5));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(1, 1));
    // Percent -1: half-way to the blend colour.
    canvas.Fill(RGB(255, 0, 0));
    EXPECT_TRUE(dm.GrayRect(CRect(0, 0, 10, 10), -1, (COLORREF)-1, RGB(255, 255, 255)));
    // The grey comes first, then the blend: 127 + (255 - 127) / 2 = 191.
    EXPECT_EQ(RGB(191, 191, 191), canvas.Pixel(5, 5));
}

TEST(DrawManagerTest, EllipseEdgeIsSymmetric)
{
    for (COLORREF fill : {(COLORREF)-1, RGB(0, 128, 0)}) {
        Canvas canvas(21, 21);
        // An odd size of 21 gives the ellipse a middle pixel, (10, 10), so the mirror image of
        // column x is 20 - x and no half pixels arise.
        CZUDPDrawManager(canvas.Dc()).DrawEllipse(CRect(0, 0, 21, 21), fill, RGB(0, 0, 0));
        bool partial = false;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                COLORREF p = canvas.Pixel(x, y);
                // Coverage is calculated separately for each pixel, so mirrored pixels may differ
                // by one step of rounding.
                auto isClose = [p](COLORREF q) {
                    return std::abs(GetRValue(p) - GetRValue(q)) <= 1 && std::abs(GetGValue(p) - GetGValue(q)) <= 1 &&
                           std::abs(GetBValue(p) - GetBValue(q)) <= 1;
                };
                // Three comparisons: left with right, top with bottom, and across the diagonal.
                // The last holds because width and height are equal, which makes the ellipse a
                // circle.
                ASSERT_TRUE(isClose(canvas.Pixel(20 - x, y))) << x << "," << y;
                ASSERT_TRUE(isClose(canvas.Pixel(x, 20 - y))) << x << "," << y;
                ASSERT_TRUE(isClose(canvas.Pixel(y, x))) << x << "," << y << ": " << std::hex << p << " " << canvas.Pixel(y, x);
                // A red value strictly between 0 and 255 excludes the white ground, the black edge
                // and the fill, whose red is 0. What remains is a mixture at the outer rim.
                if (GetRValue(p) > 0 && GetRValue(p) < 255 && GetGValue(p) != 128)
                    partial = true;
            }
        EXPECT_TRUE(partial) << "an anti-aliased edge has partly covered pixels";
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 0));
        // Without a fill colour the middle keeps the canvas white; with one it has exactly that
        // colour, not a blend.
        if (fill != (COLORREF)-1)
            EXPECT_EQ(fill, canvas.Pixel(10, 10));
        else
            EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 10));
    }
}

TEST(DrawManagerTest, PixelLineSetsBothEndPoints)
{
    struct Case {
        // The same line in both directions, a vertical one and a rising diagonal.
        CPoint from, to;
    } cases[] = {{CPoint(2, 3), CPoint(12, 7)}, {CPoint(12, 7), CPoint(2, 3)}, {CPoint(5, 1), CPoint(5, 9)},
                 {CPoint(1, 9), CPoint(9, 1)}};
    for (const Case& c : cases) {
        Canvas canvas(16, 12);
        CZUDPDrawManager(canvas.Dc()).DrawPixelLine(c.from, c.to, RGB(200, 0, 0));
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(c.from.x, c.from.y));
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(c.to.x, c.to.y));
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(15, 11));
        int set = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                set += canvas.Pixel(x, y) == RGB(200, 0, 0);
        // One pixel per step along the longer axis, both ends counted: from (2, 3) to (12, 7) that
        // is 10 + 1 = 11. A gap or a doubled step would change the count.
        EXPECT_EQ(std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y)) + 1, set);
    }
}

TEST(DrawManagerTest, BoxWithoutFillLeavesItsInside)
{
    Canvas canvas(20, 20, RGB(10, 20, 30));
    CZUDPDrawManager dm(canvas.Dc());
    dm.DrawBox(CRect(2, 2, 12, 12), (COLORREF)-1, RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(2, 2));
    // Right and bottom are exclusive, so the last border column of this box is 11, and (12, 12)
    // lies outside it.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(11, 7));
    EXPECT_EQ(RGB(10, 20, 30), canvas.Pixel(6, 6));
    EXPECT_EQ(RGB(10, 20, 30), canvas.Pixel(12, 12));
    dm.DrawBox(CRect(2, 2, 12, 12), RGB(0, 0, 255), RGB(255, 0, 0));
    // The border stays visible over the fill, which must therefore keep to the inside or be drawn
    // first.
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(6, 6));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(2, 6));
}

TEST(DrawManagerTest, FlipOnlyInsideTheClipBox)
{
    Canvas canvas(20, 10);
    ::SetPixel(canvas.Dc(), 0, 0, RGB(255, 0, 0));
    CZUDPDrawManager dm(canvas.Dc());
    // TRUE exchanges left and right: column 0 of ten becomes column 9. FALSE then exchanges top
    // and bottom and moves the same red pixel to row 9.
    dm.FlipRect(CRect(0, 0, 10, 10), TRUE);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(9, 0));
    dm.FlipRect(CRect(0, 0, 10, 10), FALSE);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(9, 9));

    CRgn clip;
    clip.CreateRectRgn(0, 0, 15, 10);
    canvas.Dc().SelectClipRgn(&clip);
    dm.FlipRect(CRect(5, 0, 20, 10), TRUE);   // reaches past the clip box
    // The rectangle ends at 20 and the clip box at 15, so the flip is left out as a whole instead
    // of being done for the visible part.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(9, 9));
    dm.FlipRect(CRect(5, 0, 15, 10), TRUE);
    // Within columns 5 to 14 the mirror image of column 9 is 5 + 14 - 9 = 10.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(10, 9));
    canvas.Dc().SelectClipRgn((HRGN) nullptr);
}

TEST(DrawManagerTest, OnGlassEveryWrittenPixelIsOpaque)
{
    // The object is not mentioned again; being alive while the effects draw is its whole purpose,
    // so it must be declared in the scope that encloses them.
    CZUDPDrawOnGlass glass;
    Canvas canvas(40, 40, RGB(90, 90, 90));  // alpha 0: glass
    CZUDPDrawManager dm(canvas.Dc());
    auto opaque = [&canvas](const CRect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (canvas.Alpha(x, y) != 0xFF)
                    return false;
        return true;
    };
    dm.FillLinearGradient(CRect(0, 0, 10, 10), kStart, kEnd);
    EXPECT_TRUE(opaque(CRect(0, 0, 10, 10)));
    // The neighbour just outside still has alpha 0, so the gradient gave alpha to its own
    // rectangle and no further. The other effects each work in an area of their own for the same
    // reason.
    EXPECT_EQ(0, canvas.Alpha(10, 10));
    dm.FillAngleGradient(CRect(10, 0, 20, 10), kStart, kEnd, 30);
    EXPECT_TRUE(opaque(CRect(10, 0, 20, 10)));
    dm.TintRect(CRect(20, 0, 30, 10), 80);
    EXPECT_TRUE(opaque(CRect(20, 0, 30, 10)));
    dm.GrayRect(CRect(30, 0, 40, 10), 100);
    EXPECT_TRUE(opaque(CRect(30, 0, 40, 10)));
    dm.DrawBox(CRect(0, 10, 10, 20), RGB(1, 1, 1), RGB(2, 2, 2));
    EXPECT_TRUE(opaque(CRect(0, 10, 10, 20)));
    dm.DrawPixelLine(CPoint(10, 15), CPoint(19, 15), RGB(3, 3, 3));
    // Both ends of the line are drawn, x 10 to 19, which makes the exclusive right edge 20.
    EXPECT_TRUE(opaque(CRect(10, 15, 20, 16)));
    dm.FillAlphaChannel(CRect(20, 10, 30, 20), 0xFF);
    EXPECT_TRUE(opaque(CRect(20, 10, 30, 20)));
}

TEST(DrawManagerTest, DibSections)
{
    // The pointer starts with a value that is not null, so the check after the first call proves
    // that a refusal clears it.
    LPVOID bits = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(nullptr, CZUDPDrawManager::Create32BitDibSection(CSize(0, 10), &bits));
    EXPECT_EQ(nullptr, bits);
    EXPECT_EQ(nullptr, CZUDPDrawManager::Create32BitDibSection(CSize(10, 0), &bits));
    // A negative width is refused, although a negative height is a valid request for rows stored
    // from the top.
    EXPECT_EQ(nullptr, CZUDPDrawManager::Create32BitDibSection(CSize(-3, 10), &bits));
    // A size whose byte count does not fit is refused, not wrapped.
    EXPECT_EQ(nullptr, CZUDPDrawManager::Create32BitDibSection(CSize(0x10000, 0x10000), &bits));
    HBITMAP topDown = CZUDPDrawManager::Create32BitDibSection(CSize(4, -3), &bits);
    ASSERT_NE(nullptr, topDown);
    EXPECT_NE(nullptr, bits);
    DIBSECTION section = {};
    ::GetObjectA(topDown, sizeof(section), &section);
    EXPECT_EQ(32, section.dsBm.bmBitsPixel);
    // The size counts the rows without their sign: 4 pixels * 4 bytes * 3 rows = 48.
    EXPECT_EQ(48u, section.dsBmih.biSizeImage);
    ::DeleteObject(topDown);
}

TEST(DrawManagerTest, CopyTo32BitGivesAlpha)
{
    // A 24-bit DIB: the key colour becomes transparent, the rest opaque.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    // One row, stored from the top. Its six bytes of pixels are padded to eight, so the two spare
    // bytes are not a third pixel.
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP source = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, source);
    BYTE* row = static_cast<BYTE*>(bits);
    row[0] = 255, row[1] = 0, row[2] = 255;  // magenta (BGR)
    row[3] = 10, row[4] = 20, row[5] = 30;
    HBITMAP copy = CZUDPDrawManager::CopyBitmapTo32Bit(source, RGB(255, 0, 255));
    ASSERT_NE(nullptr, copy);
    DIBSECTION section = {};
    ::GetObjectA(copy, sizeof(section), &section);
    const DWORD* pixels = static_cast<const DWORD*>(section.dsBm.bmBits);
    // A transparent pixel is zero in its colour channels as well, as premultiplied alpha demands.
    EXPECT_EQ(0u, pixels[0]);
    // The bytes 10, 20, 30 are blue, green and red, which as one pixel read 0x1E140A; the alpha
    // 0xFF is put in front.
    EXPECT_EQ(0xFF1E140Au, pixels[1]);
    ::DeleteObject(copy);
    ::DeleteObject(source);

    // A 32-bit source keeps its alpha and its row order.
    LPVOID sourceBits = nullptr;
    HBITMAP alphaSource = CZUDPDrawManager::Create32BitDibSection(CSize(1, -2), &sourceBits);
    static_cast<DWORD*>(sourceBits)[0] = 0x80402010;
    static_cast<DWORD*>(sourceBits)[1] = 0xFF000000;
    // The key given here, as a COLORREF, is the number 0x402010, equal to the lower three bytes of
    // the first pixel. That pixel must come back unchanged all the same: a source that has alpha
    // keeps it.
    HBITMAP alphaCopy = CZUDPDrawManager::CopyBitmapTo32Bit(alphaSource, RGB(16, 32, 64));
    ASSERT_NE(nullptr, alphaCopy);
    // Copying into a canvas with BitBlt compares the rows as they are seen, not as they lie in
    // memory, and SRCCOPY between 32-bit bitmaps carries the alpha byte along.
    Canvas probe(1, 2, RGB(0, 0, 0));
    CDC copyDC;
    copyDC.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(copyDC, alphaCopy);
    ::BitBlt(probe.Dc(), 0, 0, 1, 2, copyDC, 0, 0, SRCCOPY);
    ::SelectObject(copyDC, old);
    EXPECT_EQ(0x80402010u, probe.Raw(0, 0));
    EXPECT_EQ(0xFF000000u, probe.Raw(0, 1));
    ::DeleteObject(alphaCopy);
    ::DeleteObject(alphaSource);

    // Only DIB sections can be copied.
    HDC screen = ::GetDC(nullptr);
    // The screen's own DC is needed: a bitmap compatible with a fresh memory DC would be
    // monochrome.
    HBITMAP device = ::CreateCompatibleBitmap(screen, 4, 4);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(nullptr, CZUDPDrawManager::CopyBitmapTo32Bit(device));
    ::DeleteObject(device);
}

TEST(DrawManagerTest, ShadowSpot)
{
    EXPECT_EQ(nullptr, CZUDPDrawManager::CreateShadowSpot(0, 0, 0, 100));
    HBITMAP spot = CZUDPDrawManager::CreateShadowSpot(2, RGB(0, 0, 0), 0, 100);
    ASSERT_NE(nullptr, spot);
    DIBSECTION section = {};
    ::GetObjectA(spot, sizeof(section), &section);
    EXPECT_EQ(7, section.dsBm.bmWidth);  // depth 2 is drawn as depth 3
    EXPECT_EQ(7, section.dsBm.bmHeight);
    const DWORD* pixels = static_cast<const DWORD*>(section.dsBm.bmBits);
    // Index 3 * 7 + 3 is the middle pixel of 7 x 7.
    EXPECT_EQ(0xFFu, pixels[3 * 7 + 3] >> 24);  // the centre at the maximum
    EXPECT_EQ(0u, pixels[0] >> 24);             // corners outside the disc
    // In the middle row the pixel at the edge covers less than the one beside the centre, so the
    // shadow fades outwards.
    EXPECT_LT(pixels[3 * 7 + 0] >> 24, pixels[3 * 7 + 2] >> 24);
    ::DeleteObject(spot);
}

// Tint by a percentage gives every byte of every channel what the colour
// function gives it, however many pixels are worked on at once.
TEST(DrawManagerTest, TintOfEveryByteFollowsTheColourFunction)
{
    for (int percent : {0, 50, 70, 80, 130, 200, 300}) {
        SCOPED_TRACE(percent);
        Canvas canvas(256, 1);
        // Offsets of 85 and 170 give the three channels different values in each pixel, while each
        // channel still passes through all 256 values along the row. Channels that were mixed up
        // would show.
        for (int x = 0; x < 256; ++x)
            canvas.Bits()[x] = CZUDPDrawManager::PixelFromColor(RGB(x, (x + 85) % 256, (x + 170) % 256), 0);
        EXPECT_TRUE(CZUDPDrawManager(canvas.Dc()).TintRect(CRect(0, 0, 256, 1), percent));
        // The factors range from 0 through darkening to brightening beyond the limit, so the cut
        // at 255 is covered too.
        const double f = percent / 100.0;
        for (int x = 0; x < 256; ++x) {
            const COLORREF expected = CZUDPColorArithmetic::MultiplyColorChannels(
                RGB(x, (x + 85) % 256, (x + 170) % 256), f, f, f);
            // Whole pixels are compared. The canvas was filled with alpha 0, so this also checks
            // that the tint sets the alpha.
            ASSERT_EQ(CZUDPDrawManager::PixelFromColor(expected), canvas.Raw(x, 0)) << x;
        }
    }
}

// Grey gives every pair of largest and smallest channel the grey of the
// colour model's lightness, however many pixels are worked on at once.
TEST(DrawManagerTest, GreyOfEveryChannelPairFollowsTheColourModel)
{
    for (int percent : {100, 60, -1}) {
        SCOPED_TRACE(percent);
        Canvas canvas(256, 256);
        // Red takes the column and green the row, while blue is their mean and thus lies between
        // them. Red and green are therefore the largest and smallest channel, and the 65536 pixels
        // cover each pair of values.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                canvas.Bits()[y * 256 + x] = CZUDPDrawManager::PixelFromColor(RGB(x, y, (x + y) / 2), 0);
        EXPECT_TRUE(CZUDPDrawManager(canvas.Dc()).GrayRect(CRect(0, 0, 256, 256), percent, (COLORREF)-1,
                                                           RGB(20, 140, 250)));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                double h, s, l;
                CZUDPColorArithmetic::RgbToHlsUnitHue(RGB(x, y, (x + y) / 2), &h, &s, &l);
                // With saturation 0 the three channels are equal, so reading red alone gives the
                // grey.
                const int grey = GetRValue(CZUDPColorArithmetic::HlsToRgbUnitHue(h, l, 0.0));
                COLORREF expected;
                // Integer division cuts off towards zero, so the step is cut off and not the
                // result: from grey 127 towards 20 the step is -107 / 2 = -53, which gives 74.
                if (percent == -1)
                    expected = RGB(grey + (20 - grey) / 2, grey + (140 - grey) / 2, grey + (250 - grey) / 2);
                else
                    expected = CZUDPColorArithmetic::MultiplyColorChannels(RGB(grey, grey, grey), percent / 100.0,
                                                                           percent / 100.0, percent / 100.0);
                ASSERT_EQ(CZUDPDrawManager::PixelFromColor(expected), canvas.Raw(x, y)) << x << "," << y;
            }
    }
}

// A 32-bit DIB of either row order, filled with a pattern of varied pixels:
// some of the transparent colour, some with channels of 0, alpha varied.
class PatternSurface {
public:
    // Magenta has equal red and blue, so it is the same number as a COLORREF and as a pixel in
    // memory.
    static const COLORREF kKey = RGB(255, 0, 255);
    PatternSurface(int width, int height, bool bottomUp) : m_width(width), m_height(height), m_bottomUp(bottomUp)
    {
        // The sign of the height selects the row order. The bits pointer is filled by this call
        // and stays valid as long as the bitmap exists.
        m_bitmap = CZUDPDrawManager::Create32BitDibSection(CSize(width, bottomUp ? height : -height),
                                                           reinterpret_cast<LPVOID*>(&m_bits));
        m_dc.CreateCompatibleDC(nullptr);
        // The bitmap selected before is kept, because the destructor has to put it back: a bitmap
        // cannot be deleted while it is selected into a DC.
        m_previous = ::SelectObject(m_dc, m_bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                DWORD i = DWORD(y * width + x);
                // The unsigned product wraps at 32 bits and scatters neighbouring indices over the
                // whole range. The shift by 3 leaves the alpha between 0 and 31.
                DWORD pixel = (i * 2654435761u) >> 3;
                // Multiples of 7, index 0 among them, get the key; of the others, multiples of 5
                // lose blue and red. The order matters for an index such as 35, which stays a key
                // pixel.
                if (i % 7 == 0)
                    pixel = 0x00FF00FF;  // the key
                else if (i % 5 == 0)
                    pixel &= 0xFF00FF00;  // blue and red 0
                // Writing through Raw puts the same visible picture into surfaces of either row
                // order.
                Raw(x, y) = pixel;
            }
    }
    ~PatternSurface()
    {
        ::SelectObject(m_dc, m_previous);
        ::DeleteObject(m_bitmap);
    }
    CDC& Dc() { return m_dc; }
    // Takes the coordinates as seen, with y from the top, and flushes GDI first, so that pending
    // drawing is in memory when the reference is used. A bottom-up surface of height 30 finds row
    // 0 at memory row 29.
    DWORD& Raw(int x, int y)
    {
        ::GdiFlush();
        return m_bits[(m_bottomUp ? m_height - 1 - y : y) * m_width + x];
    }

private:
    int m_width, m_height;
    bool m_bottomUp;
    DWORD* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    CDC m_dc;
};

// The effects that work on a DIB target's own pixels draw exactly what they
// draw through a copy of the area (forced here by a clip region that is not
// one rectangle), whatever the DIB's row order or the DC's origin.
TEST(DrawManagerTest, InPlaceEffectsEqualTheCopiedOnes)
{
    struct Effect {
        const char* name;
        std::function<void(CZUDPDrawManager&, const CRect&)> draw;
    };
    // The list covers flat parts that overlap, drawing on glass, both forms of tint and grey,
    // exact and near keys, and the percentage -1, as these may take different inner loops.
    const Effect effects[] = {
        {"vertical gradient, flat 20/20", [](CZUDPDrawManager& dm, const CRect& r) { dm.FillLinearGradient(r, kStart, kEnd, TRUE, 20, 20); }},
        {"horizontal gradient, flat 10/30", [](CZUDPDrawManager& dm, const CRect& r) { dm.FillLinearGradient(r, kStart, kEnd, FALSE, 10, 30); }},
        {"flat parts over 100", [](CZUDPDrawManager& dm, const CRect& r) { dm.FillLinearGradient(r, kStart, kEnd, TRUE, 55, 46); }},
        {"gradient on glass", [](CZUDPDrawManager& dm, const CRect& r) { CZUDPDrawOnGlass glass; dm.FillLinearGradient(r, kStart, kEnd, TRUE, 55, 46); }},
        {"one colour", [](CZUDPDrawManager& dm, const CRect& r) { dm.FillLinearGradient(r, kEnd, kEnd); }},
        {"tint 80", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, 80); }},
        {"tint 70", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, 70); }},
        {"tint 130", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, 130); }},
        {"tint 80 keeping the key", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, 80, PatternSurface::kKey); }},
        {"tint 60 keeping near the key", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, 60, PatternSurface::kKey, 40); }},
        {"tint -1", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, -1); }},
        {"tint towards a colour", [](CZUDPDrawManager& dm, const CRect& r) { dm.TintRect(r, 50, (COLORREF)-1, 0, RGB(10, 200, 90)); }},
        {"grey 100 keeping the key", [](CZUDPDrawManager& dm, const CRect& r) { dm.GrayRect(r, 100, PatternSurface::kKey); }},
        {"grey 60", [](CZUDPDrawManager& dm, const CRect& r) { dm.GrayRect(r, 60); }},
        {"grey -1", [](CZUDPDrawManager& dm, const CRect& r) { dm.GrayRect(r, -1, (COLORREF)-1, RGB(40, 80, 120)); }},
    };
    const int w = 40, h = 30;
    // The rectangle leaves a border on all sides. The comparison runs over the whole surface, so a
    // write outside the rectangle is found as well.
    const CRect rect(3, 2, 37, 27);
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.name);
        // Four surfaces with the same picture: the reference drawn through a copy, the two row
        // orders, and a bottom-up one whose DC has a moved origin.
        PatternSurface copied(w, h, false), topDown(w, h, false), bottomUp(w, h, true), moved(w, h, true);
        {
            CRgn clip;
            clip.CreateRectRgn(0, 0, w, h);
            CRgn corner;
            corner.CreateRectRgn(w - 1, h - 1, w, h);
            // Taking away the last pixel, (39, 29), makes the region more than one rectangle. The
            // pixel lies outside the effect's rectangle, so the clip changes the path taken but
            // not the picture.
            clip.CombineRgn(&clip, &corner, RGN_DIFF);
            copied.Dc().SelectClipRgn(&clip);
            CZUDPDrawManager dm(copied.Dc());
            effect.draw(dm, rect);
        }
        {
            CZUDPDrawManager dm(topDown.Dc());
            effect.draw(dm, rect);
        }
        {
            CZUDPDrawManager dm(bottomUp.Dc());
            effect.draw(dm, rect);
        }
        {
            ::SetWindowOrgEx(moved.Dc(), 100, -50, nullptr);
            CZUDPDrawManager dm(moved.Dc());
            // The window origin (100, -50) maps the logical point (103, -48) to device pixel (3,
            // 2), so the shifted rectangle covers the same pixels as on the other surfaces.
            CRect shifted = rect;
            shifted.OffsetRect(100, -50);
            effect.draw(dm, shifted);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const DWORD expected = copied.Raw(x, y);
                ASSERT_EQ(expected, topDown.Raw(x, y)) << "top-down at " << x << "," << y;
                ASSERT_EQ(expected, bottomUp.Raw(x, y)) << "bottom-up at " << x << "," << y;
                ASSERT_EQ(expected, moved.Raw(x, y)) << "moved origin at " << x << "," << y;
            }
    }
}

// A gradient written in place, of any length (one pixel, two, hundreds,
// beyond a thousand) on a DIB of either row order, with flat parts that
// leave a row or column to no band, overlap, or divide the rest: the same
// pixels as the bands drawn through a copy.  A vertical one is written row
// by row; a horizontal one into its first row, which is then copied down.
TEST(DrawManagerTest, InPlaceGradientsOfEveryLengthEqualTheCopiedOnes)
{
    struct Flats {
        int start, end;
    } const flats[] = {{0, 0}, {10, 15}, {55, 46}, {30, 80}};
    for (const BOOL vertical : {TRUE, FALSE}) {
        // Besides the smallest lengths and one pixel per band at 64, the list steps across 512 and
        // goes past a thousand, where a buffer of fixed size would run out.
        for (const int length : {1, 2, 3, 64, 511, 512, 513, 1100}) {
            for (const Flats& flat : flats) {
                SCOPED_TRACE(testing::Message() << (vertical ? "vertical, " : "horizontal, ") << length
                                                << " long, flat " << flat.start << "/" << flat.end);
                // The gradient is three pixels across; the surface is wider
                // so that a clip of the gradient and a pixel apart is never
                // one rectangle.
                const CRect rect = vertical ? CRect(0, 0, 3, length) : CRect(0, 0, length, 3);
                // Two extra columns: one stays as a gap and the other holds the single pixel that
                // is added to the clip.
                const int w = rect.right + 2, h = rect.bottom;
                auto fill = [&](PatternSurface& surface) {
                    CZUDPDrawManager(surface.Dc()).FillLinearGradient(rect, kStart, kEnd, vertical, flat.start,
                                                                      flat.end);
                };
                PatternSurface copied(w, h, false), topDown(w, h, false), bottomUp(w, h, true);
                {
                    CRgn clip, apart;
                    clip.CreateRectRgnIndirect(rect);
                    apart.CreateRectRgn(w - 1, 0, w, 1);
                    // Without the gap the union could be one rectangle after all, for instance
                    // when a vertical gradient is a single row high, and the reference would then
                    // be drawn in place like the rest.
                    clip.CombineRgn(&clip, &apart, RGN_OR);
                    copied.Dc().SelectClipRgn(&clip);
                    fill(copied);
                }
                fill(topDown);
                fill(bottomUp);
                // The two extra columns are compared too, so a gradient that runs past its width
                // is noticed.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const DWORD expected = copied.Raw(x, y);
                        ASSERT_EQ(expected, topDown.Raw(x, y)) << "top-down at " << x << "," << y;
                        ASSERT_EQ(expected, bottomUp.Raw(x, y)) << "bottom-up at " << x << "," << y;
                    }
            }
        }
    }
}

// A deleted bitmap's handle and bits can come back together for a later
// bitmap of the same size (once enough other objects came and went in the
// handle's slot) whose rows run the other way: an effect on it lands in its
// own top rows, not in those of the bitmap that held the handle before.
TEST(DrawManagerTest, InPlaceEffectsFollowTheRowsOfABitmapMadeOnAnEarlierOnesHandle)
{
    const int w = 40, h = 30;
    const CRect top(0, 0, w, 5);
    // One DC serves all the bitmaps of this test, so nothing but the selected bitmap tells the
    // manager that the target has changed.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    auto make = [&](bool bottomUp, DWORD*& bits) {
        // The sign of the height is the sole difference between the bitmaps; size and format stay
        // equal, which makes it likely that the memory is given out again.
        return CZUDPDrawManager::Create32BitDibSection(CSize(w, bottomUp ? h : -h), reinterpret_cast<LPVOID*>(&bits));
    };
    int reused = 0;
    for (const bool firstBottomUp : {true, false}) {
        SCOPED_TRACE(firstBottomUp ? "bottom-up, then top-down" : "top-down, then bottom-up");
        DWORD* firstBits = nullptr;
        HBITMAP first = make(firstBottomUp, firstBits);
        ASSERT_NE(nullptr, first);
        HGDIOBJ previous = ::SelectObject(dc, first);
        // Drawing here gives the manager the chance to remember the first bitmap's row order
        // before its handle is freed.
        CZUDPDrawManager(dc).FillLinearGradient(top, kStart, kEnd, TRUE);
        ::SelectObject(dc, previous);
        ::DeleteObject(first);

        HBITMAP second = nullptr;
        DWORD* bits = nullptr;
        // Bitmaps that do not match are deleted at once, which frees their slot for the next try.
        // The number of tries is limited, because the system need not give the handle back.
        for (int i = 0; i < 4096 && second == nullptr; ++i) {
            HBITMAP made = make(!firstBottomUp, bits);
            ASSERT_NE(nullptr, made);
            // Handle and bits must both be the old ones, since a difference in either would be
            // enough to tell the bitmaps apart.
            if (made == first && bits == firstBits)
                second = made;
            else
                ::DeleteObject(made);
        }
        // There is nothing to release here: the first bitmap and the unsuitable ones are already
        // deleted.
        if (second == nullptr)
            continue; // this system did not give the handle again
        ++reused;
        // The memory is cleared so that a row without drawing reads as 0 and cannot show what the
        // first bitmap left there.
        std::fill(bits, bits + w * h, DWORD(0));
        previous = ::SelectObject(dc, second);
        CZUDPDrawManager(dc).FillLinearGradient(top, kStart, kEnd, TRUE);
        ::GdiFlush();
        const bool secondBottomUp = !firstBottomUp;
        // First pixel of row y as seen, found by the second bitmap's own row order. Had the first
        // one's order been used for drawing, the gradient would be in rows 25 to 29 and both
        // checks below would fail.
        auto rowStart = [&](int y) { return bits[size_t(secondBottomUp ? h - 1 - y : y) * w]; };
        EXPECT_NE(DWORD(0), rowStart(0) & 0x00FFFFFF) << "the top row is drawn";
        EXPECT_EQ(DWORD(0), rowStart(h - 1)) << "the bottom row is left";
        ::SelectObject(dc, previous);
        ::DeleteObject(second);
    }
    // If neither order produced a reused handle, nothing was tested, and the test reports itself
    // as skipped instead of passed.
    if (reused == 0)
        GTEST_SKIP() << "no handle was given again with its bits";
}

} // namespace
