// Rescaling image strips: new sizes, which strips are refused, cells that
// keep to themselves, colour keys turned into alpha, stacked images, and a
// strip that stays as it was when the new bitmap cannot be made.
#include "res/ui/foundation.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "tests/ui/foundation/RescaleReference.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPToolBarImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Strips are built from DIB sections with known pixels, rescaled with ResampleByScale and then
// compared by size, scale, key colour and raw 32-bit pixels. MakeResampleDib creates the bitmaps,
// FillTestStrip turns them into a three-image strip, and RawPixelOf reads the result for
// comparison with Opaque. Later tests follow the state a strip remembers from before its first
// rescale, through a second rescale, removal of the images and a reload.
const COLORREF kResampleKey = RGB(255, 0, 255);
// The cells differ in colour, so a pixel mixed in from a neighbour can be seen.
const COLORREF kCellColours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};

// A DIB section of the depth, width x height, every pixel from the function
// (x, y) -> colour; 8-bit sections get a palette holding those colours.
template <typename Paint>
HBITMAP MakeResampleDib(int width, int height, int bits, Paint paint)
{
    // BITMAPINFO declares room for a single colour, so this struct puts a full 256-entry table
    // right behind the header, where GDI expects it.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at y * stride in the loop
    // below.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = BI_RGB;
    std::vector<COLORREF> palette;
    if (bits == 8) {
        // The table has to hold whatever StripPixel can return, because an 8-bit pixel is stored
        // as an index into it.
        palette = {kResampleKey, kCellColours[0], kCellColours[1], kCellColours[2], RGB(255, 255, 255)};
        for (size_t i = 0; i < palette.size(); ++i)
            info.colours[i] = RGBQUAD{GetBValue(palette[i]), GetGValue(palette[i]), GetRValue(palette[i]), 0};
        info.header.biClrUsed = DWORD(palette.size());
    }
    void* bitsOut = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bitsOut,
                                        nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    const int stride = (width * bits + 31) / 32 * 4;
    BYTE* rows = static_cast<BYTE*>(bitsOut);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = paint(x, y);
            BYTE* p = rows + y * stride;
            if (bits == 8) {
                // Looks up the colour's index; the entries all differ, so at most one matches.
                for (size_t i = 0; i < palette.size(); ++i)
                    if (palette[i] == c)
                        p[x] = BYTE(i);
            } else {
                const int bytes = bits / 8;
                // DIB pixels are stored blue first, the reverse of a COLORREF.
                p[x * bytes + 0] = GetBValue(c);
                p[x * bytes + 1] = GetGValue(c);
                p[x * bytes + 2] = GetRValue(c);
                // The fourth byte is alpha, set to opaque so that a 32-bit strip starts out fully
                // visible.
                if (bytes == 4)
                    p[x * bytes + 3] = 255;
            }
        }
    // The caller owns the bitmap and deletes it once the strip has taken its pixels.
    return bitmap;
}

// Three 16 x 15 cells side by side, each one colour with a 4 x 4 block of
// the key colour in its top-left corner.
COLORREF StripPixel(int x, int y)
{
    // The remainder repeats the corner in every cell: x = 17, y = 2 is key colour, while x = 20, y
    // = 2 is already the green of cell 1.
    if (x % 16 < 4 && y < 4)
        return kResampleKey;
    return kCellColours[(x / 16) % 3];
}

// A strip built from a bitmap of the depth (appended, taking its depth).
void FillTestStrip(CZUDPToolBarImages& strip, int bits, int width = 48, int height = 15, COLORREF key = kResampleKey)
{
    // Set before appending, so that the 48-pixel bitmap is counted as three images.
    strip.SetImageSize(CSize(16, 15));
    HBITMAP bitmap = MakeResampleDib(width, height, bits, StripPixel);
    ASSERT_NE(nullptr, bitmap);
    ASSERT_GE(strip.AppendBitmap(bitmap, TRUE), 0);
    ::DeleteObject(bitmap);
    strip.SetTransparentColor(key);
}

// Pixel (x, y) of a 32-bit DIB section, counted from the top, as 0xAARRGGBB.
DWORD RawPixelOf(HBITMAP bitmap, int x, int y)
{
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section, so a shorter answer means there
    // are no bits to read. The odd return value makes the comparison in the calling test fail.
    if (::GetObjectA(bitmap, sizeof(section), &section) != int(sizeof(section)) || section.dsBm.bmBitsPixel != 32)
        return 0xDEADBEEF;
    const int height = section.dsBm.bmHeight;
    const bool bottomUp = section.dsBmih.biHeight > 0;
    const DWORD* rows = static_cast<const DWORD*>(section.dsBm.bmBits);
    // Rows of 32-bit pixels need no padding, so the width is also the stride in DWORDs. In a
    // bottom-up bitmap the top row is the last in memory.
    return rows[size_t(bottomUp ? height - 1 - y : y) * size_t(section.dsBm.bmWidth) + size_t(x)];
}

// Swaps red and blue on the way from a COLORREF: RGB(200, 0, 0) becomes 0xFFC80000.
DWORD Opaque(COLORREF c)
{
    return 0xFF000000 | (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

CSize BitmapSize(HBITMAP bitmap)
{
    // Zeroed, so a bad handle gives a size of 0 x 0 and not leftover memory.
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof(info), &info);
    return CSize(info.bmWidth, info.bmHeight);
}

TEST(ResampleByScaleTest, NewSizesAndWhatIsRefused)
{
    // New sizes round to the nearest pixel with halves going up: 15 * 1.25 = 18.75 gives 19 and 15
    // * 0.5 = 7.5 gives 8. A factor of 1.01 gives 16.16 and 15.15, the old size, so it succeeds
    // with no change and the scale stays 1.0.
    struct Case {
        const char* what;
        int bits;
        double factor;
        BOOL result;
        CSize image;
        double scale;
    } cases[] = {
        {"16 x 15 by 1.25", 24, 1.25, TRUE, CSize(20, 19), 1.25},
        {"32-bit strip by 1.5", 32, 1.5, TRUE, CSize(24, 23), 1.5},
        {"halved", 24, 0.5, TRUE, CSize(8, 8), 0.5},
        {"by 2", 24, 2.0, TRUE, CSize(32, 30), 2.0},
        {"by 1: nothing to do", 24, 1.0, TRUE, CSize(16, 15), 1.0},
        {"a factor that keeps the size", 24, 1.01, TRUE, CSize(16, 15), 1.0},
        {"a factor that leaves nothing", 24, 0.01, TRUE, CSize(16, 15), 1.0},
        {"by 0", 24, 0.0, FALSE, CSize(16, 15), 1.0},
        {"negative", 24, -2.0, FALSE, CSize(16, 15), 1.0},
        {"8-bit strip", 8, 1.5, FALSE, CSize(16, 15), 1.0},
        {"a bitmap too large to make", 24, 30000.0, FALSE, CSize(16, 15), 1.0},
    };
    for (const Case& c : cases) {
        CZUDPToolBarImages strip;
        FillTestStrip(strip, c.bits);
        // The handle is kept to show later that the strip still has the very same bitmap, not an
        // equal copy.
        const HBITMAP before = strip.GetImageBitmap();
        EXPECT_EQ(c.result, strip.ResampleByScale(c.factor)) << c.what;
        EXPECT_EQ(c.image, strip.GetImageSize()) << c.what;
        EXPECT_DOUBLE_EQ(c.scale, strip.GetScale()) << c.what;
        EXPECT_EQ(3, strip.GetCount()) << c.what;
        // A scale of 1.0 marks the rows where nothing may change, whether the call succeeded or
        // was refused. The exact comparison is fine because the value is a literal from the table.
        if (c.scale == 1.0) {
            EXPECT_EQ(before, strip.GetImageBitmap()) << c.what << ": the strip is as it was";
            EXPECT_EQ(kResampleKey, strip.GetTransparentColor()) << c.what;
        } else {
            EXPECT_EQ(CSize(c.image.cx * 3, c.image.cy), BitmapSize(strip.GetImageBitmap())) << c.what;
            EXPECT_EQ(32, strip.GetBitsPerPixel()) << c.what;
            EXPECT_EQ(CSize(16, 15), strip.GetUnscaledImageSize()) << c.what;
            EXPECT_EQ((COLORREF)-1, strip.GetTransparentColor()) << c.what << ": alpha replaces the key";
        }
    }
}

TEST(ResampleByScaleTest, CellsKeepToThemselvesAndTheKeyBecomesAlpha)
{
    // One factor enlarges and one shrinks, giving cells of 20 x 19 and 12 x 11.
    for (double factor : {1.25, 0.75}) {
        CZUDPToolBarImages strip;
        FillTestStrip(strip, 24);
        ASSERT_TRUE(strip.ResampleByScale(factor));
        const CSize cell = strip.GetImageSize();
        const HBITMAP bitmap = strip.GetImageBitmap();
        for (int i = 0; i < 3; ++i) {
            const int left = i * cell.cx;
            EXPECT_EQ(Opaque(kCellColours[i]), RawPixelOf(bitmap, left + cell.cx / 2, cell.cy / 2)) << factor << " " << i;
            // The cell's edges see only the cell itself, never its neighbour.
            EXPECT_EQ(Opaque(kCellColours[i]), RawPixelOf(bitmap, left + cell.cx - 1, cell.cy - 1)) << factor << " " << i;
            // The next cell's key block starts just to the right of this pixel, so any reading
            // across the border would lower its alpha.
            EXPECT_EQ(Opaque(kCellColours[i]), RawPixelOf(bitmap, left + cell.cx - 1, 0)) << factor << " " << i;
            // The corner need not be exactly 0; up to 8 is allowed for what the filter brings in
            // from the coloured part of the cell.
            EXPECT_LE(RawPixelOf(bitmap, left, 0) >> 24, 8u) << "key corner is transparent: " << factor << " " << i;
        }
        for (int y = 0; y < cell.cy; ++y)
            for (int x = 0; x < cell.cx * 3; ++x) {
                const DWORD p = RawPixelOf(bitmap, x, y);
                const DWORD a = p >> 24;
                // The result is premultiplied, so no colour channel may exceed its alpha.
                ASSERT_LE((p >> 16) & 0xFF, a) << x << "," << y;
                ASSERT_LE((p >> 8) & 0xFF, a) << x << "," << y;
                ASSERT_LE(p & 0xFF, a) << x << "," << y;
            }
    }
}

TEST(ResampleByScaleTest, StripsKeepTheirFirstPicturesWithinOneStep)
{
    // The reference strips rescaled through the strip itself: every channel
    // of every pixel within one step of the picture first made.
    using namespace rescalereference;
    for (const Case& c : kCases) {
        const int height = ImageHeight(c.bits);
        const std::vector<BYTE> pixels = StripBits(c.bits);
        // The black paint is a placeholder; the reference bytes are copied over it below.
        HBITMAP bitmap = MakeResampleDib(kImages * kImageWidth, height, c.bits, [](int, int) { return RGB(0, 0, 0); });
        ASSERT_NE(nullptr, bitmap) << c.name;
        DIBSECTION section = {};
        ASSERT_EQ(int(sizeof(section)), ::GetObjectA(bitmap, sizeof(section), &section)) << c.name;
        // Copies raw bytes, so the reference data must have the padding and the top-down row order
        // that MakeResampleDib uses.
        std::memcpy(section.dsBm.bmBits, pixels.data(), pixels.size());
        CZUDPToolBarImages strip;
        strip.SetImageSize(CSize(kImageWidth, height));
        ASSERT_GE(strip.AppendBitmap(bitmap, TRUE), 0) << c.name;
        ::DeleteObject(bitmap);
        // Only the 24-bit strips get a key colour, which the rescale turns into alpha.
        if (c.bits == 24)
            strip.SetTransparentColor(kResampleKey);
        ASSERT_TRUE(strip.ResampleByScale(c.factor)) << c.name;
        ASSERT_EQ(CSize(c.width, c.height), BitmapSize(strip.GetImageBitmap())) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The reference pixels are stored row by row, and c.width is the width of the
                // whole strip, not of one image.
                const uint32_t expected = c.pixels[size_t(y) * size_t(c.width) + size_t(x)];
                const DWORD got = RawPixelOf(strip.GetImageBitmap(), x, y);
                ASSERT_LE(ChannelDistance(expected, got), 1)
                    << c.name << " at " << x << "," << y << ": " << std::hex << got << " for " << expected;
            }
    }
}

TEST(ResampleByScaleTest, OneTallImageIsAColumnOfImages)
{
    CZUDPToolBarImages strip;
    strip.SetImageSize(CSize(16, 15));
    // Three pictures of 15 rows stacked in one column, each in its own colour.
    HBITMAP bitmap = MakeResampleDib(16, 45, 24, [](int, int y) { return kCellColours[y / 15]; });
    ASSERT_GE(strip.AppendBitmap(bitmap, TRUE), 0);
    ::DeleteObject(bitmap);
    // Images are counted across the width, so the stack counts as one, yet the rescale has to
    // treat each 15-row part as a cell of its own.
    ASSERT_EQ(1, strip.GetCount());
    ASSERT_TRUE(strip.ResampleByScale(2.0));
    EXPECT_EQ(CSize(32, 30), strip.GetImageSize());
    EXPECT_EQ(CSize(32, 90), BitmapSize(strip.GetImageBitmap()));
    for (int i = 0; i < 3; ++i) {
        // The first and last rows of each part must be pure, for example rows 30 and 59 for the
        // green one. Mixing across a seam would show there first.
        EXPECT_EQ(Opaque(kCellColours[i]), RawPixelOf(strip.GetImageBitmap(), 16, i * 30)) << i;
        EXPECT_EQ(Opaque(kCellColours[i]), RawPixelOf(strip.GetImageBitmap(), 16, i * 30 + 29)) << i;
    }
}

TEST(ResampleByScaleTest, RescalingTwiceKeepsTheFirstUnscaledSize)
{
    CZUDPToolBarImages strip;
    FillTestStrip(strip, 24);
    ASSERT_TRUE(strip.ResampleByScale(2.0));
    // The size goes 16 x 15, 32 x 30 and back. The scale is the product 2.0 * 0.5 = 1.0, and the
    // unscaled size must not become the 32 x 30 of the step between.
    ASSERT_TRUE(strip.ResampleByScale(0.5));
    EXPECT_EQ(CSize(16, 15), strip.GetImageSize());
    EXPECT_EQ(CSize(16, 15), strip.GetUnscaledImageSize());
    EXPECT_DOUBLE_EQ(1.0, strip.GetScale());
}

TEST(ResampleByScaleTest, RemovingTheImagesRestoresSizeAndScale)
{
    CZUDPToolBarImages strip;
    FillTestStrip(strip, 24);
    ASSERT_TRUE(strip.ResampleByScale(1.5));
    // Once the images are gone, the size must return to the unscaled 16 x 15, or images added
    // later would be cut into 24 x 23 cells.
    strip.RemoveAllImages();
    EXPECT_EQ(CSize(16, 15), strip.GetImageSize());
    EXPECT_DOUBLE_EQ(1.0, strip.GetScale());
    EXPECT_FALSE(strip.ResampleByScale(1.5)) << "nothing to rescale";
}

TEST(ResampleByScaleTest, ReloadRestoresTheKeyOfBeforeTheFirstRescale)
{
    // Rescaled twice: the key and size of before the first rescale are the
    // ones a reload (from the resource it remembers) brings back, not the
    // "none" the first rescale left.
    CZUDPToolBarImages strip;
    strip.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(strip.LoadFromResourceId(IDB_ZUDP_MENU_GLYPHS_HICOLOR, nullptr, TRUE));
    // Set before the first rescale, so this is the key the strip has to remember.
    strip.SetTransparentColor(kResampleKey);
    ASSERT_TRUE(strip.ResampleByScale(2.0));
    ASSERT_TRUE(strip.ResampleByScale(1.5));
    // Factors multiply: 9 * 2 = 18, 18 * 1.5 = 27, and the scale is 3.0.
    EXPECT_EQ(CSize(27, 27), strip.GetImageSize());
    EXPECT_DOUBLE_EQ(3.0, strip.GetScale());
    strip.ReloadForColorChange();
    EXPECT_EQ(CSize(9, 9), strip.GetImageSize());
    EXPECT_EQ(kResampleKey, strip.GetTransparentColor());
    // The count comes from the reloaded resource cut into 9 x 9 cells; a leftover size of 27 would
    // give a different number.
    EXPECT_EQ(37, strip.GetCount());
    EXPECT_DOUBLE_EQ(1.0, strip.GetScale());
}

TEST(ResampleByScaleTest, AStripBuiltByAppendingKeepsItsRescaleOverAColourChange)
{
    // Nothing to reload it from: the colour change leaves it as it is,
    // rescale and all, so that the next paint does not rescale it again.
    CZUDPToolBarImages source;
    source.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(source.LoadFromResourceId(IDB_ZUDP_MENU_GLYPHS_HICOLOR));
    CZUDPToolBarImages strip;
    strip.SetImageSize(CSize(9, 9));
    // Only the bitmap is handed over, so this strip knows nothing of the resource the pixels came
    // from.
    ASSERT_LE(0, strip.AppendBitmap(source.GetImageBitmap(), TRUE));
    const int count = strip.GetCount();
    ASSERT_TRUE(strip.ResampleByScale(2.0));
    ASSERT_EQ(CSize(18, 18), strip.GetImageSize());
    // Having nothing to reload still counts as success.
    EXPECT_TRUE(strip.ReloadForColorChange());
    EXPECT_EQ(CSize(18, 18), strip.GetImageSize());
    EXPECT_DOUBLE_EQ(2.0, strip.GetScale());
    EXPECT_EQ(count, strip.GetCount());
}

} // namespace
