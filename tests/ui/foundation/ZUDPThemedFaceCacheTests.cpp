#include "ui/foundation/ZUDPThemedFaceCache.h"

#include "tests/ui/foundation/FoundationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using foundationtest::Canvas;

HANDLE Theme(int n) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(n)); }

// A face of a frame in one colour around a second colour, so that a copy
// shows both where they belong.
struct FacePainter {
    int calls = 0;
    BOOL answer = TRUE;
    BOOL operator()(CDC* pDC, const CRect& rect)
    {
        ++calls;
        pDC->FillSolidRect(rect, RGB(200, 0, 0));
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        pDC->FillSolidRect(inner, RGB(0, 0, 200));
        return answer;
    }
};

}  // namespace

// A face is painted once per theme, size and ground and then copied where
// it is asked for; another size, theme or ground paints anew.
TEST(ThemedFaceCacheTest, AFaceIsPaintedOncePerThemeSizeAndGroundAndCopiedAfter)
{
    Canvas canvas(100, 60);
    CZUDPThemedFaceCache cache;
    FacePainter painter;
    auto paint = [&](CDC* pDC, const CRect& rect) { return painter(pDC, rect); };
    struct Case {
        CRect rect;
        int theme;
        COLORREF ground;
        int callsAfter;
    };
    const Case cases[] = {
        {CRect(2, 2, 22, 20), 1, RGB(255, 255, 225), 1},
        {CRect(40, 30, 60, 48), 1, RGB(255, 255, 225), 1},  // same size elsewhere: copied
        {CRect(2, 30, 24, 48), 1, RGB(255, 255, 225), 2},   // wider
        {CRect(70, 2, 90, 20), 2, RGB(255, 255, 225), 3},   // another theme handle
        {CRect(70, 30, 90, 48), 1, RGB(0, 0, 0), 4},        // another ground
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(cache.Draw(&canvas.Dc(), c.rect, Theme(c.theme), c.ground, paint));
        EXPECT_EQ(c.callsAfter, painter.calls);
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(c.rect.left, c.rect.top));
        EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(c.rect.CenterPoint().x, c.rect.CenterPoint().y));
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(c.rect.right, c.rect.bottom)) << "nothing outside";
    }
    EXPECT_EQ(4, cache.GetCount());
    cache.Clear();
    EXPECT_EQ(0, cache.GetCount());
    ASSERT_TRUE(cache.Draw(&canvas.Dc(), cases[0].rect, Theme(1), cases[0].ground, paint));
    EXPECT_EQ(5, painter.calls) << "painted anew after the handles were closed";
}

// A face that could not be painted, an empty or an oversized one draws
// nothing and keeps nothing; the cache holds a bounded number of faces.
TEST(ThemedFaceCacheTest, RefusedEmptyAndOversizedFacesKeepNothingAndTheCountIsBounded)
{
    Canvas canvas(300, 300);
    CZUDPThemedFaceCache cache;
    FacePainter painter;
    painter.answer = FALSE;
    auto paint = [&](CDC* pDC, const CRect& rect) { return painter(pDC, rect); };
    EXPECT_FALSE(cache.Draw(&canvas.Dc(), CRect(2, 2, 22, 20), Theme(1), 0, paint));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 10));
    EXPECT_FALSE(cache.Draw(&canvas.Dc(), CRect(2, 2, 2, 20), Theme(1), 0, paint));
    EXPECT_FALSE(cache.Draw(&canvas.Dc(), CRect(0, 0, CZUDPThemedFaceCache::kMaxSide + 1, 10), Theme(1), 0, paint));
    EXPECT_EQ(0, cache.GetCount());
    EXPECT_FALSE(cache.Draw(nullptr, CRect(2, 2, 22, 20), Theme(1), 0, paint));

    painter.answer = TRUE;
    for (int i = 1; i <= CZUDPThemedFaceCache::kMaxFaces + 5; ++i) {
        ASSERT_TRUE(cache.Draw(&canvas.Dc(), CRect(0, 0, i, 10), Theme(1), 0, paint));
    }
    EXPECT_EQ(int(CZUDPThemedFaceCache::kMaxFaces), cache.GetCount());
}

// A face drawn straight over what lies under it is kept only when it covers
// every pixel: painted over two grounds the first time, copied after; one
// that lets its ground show is left to the caller, without painting it
// again to find that out.
TEST(ThemedFaceCacheTest, OnlyFacesThatCoverTheirWholeRectangleAreKeptForDrawingOverAnything)
{
    Canvas canvas(100, 60);
    CZUDPThemedFaceCache cache;
    FacePainter painter;
    auto opaque = [&](CDC* pDC, const CRect& rect) { return painter(pDC, rect); };
    ASSERT_TRUE(cache.DrawOpaque(&canvas.Dc(), CRect(2, 2, 22, 20), Theme(1), opaque));
    EXPECT_EQ(2, painter.calls) << "over black and over white";
    ASSERT_TRUE(cache.DrawOpaque(&canvas.Dc(), CRect(40, 30, 60, 48), Theme(1), opaque));
    EXPECT_EQ(2, painter.calls) << "copied";
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(40, 30));
    EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(50, 39));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(60, 48)) << "nothing outside";

    // A frame without a middle: the ground shows through.
    int frameCalls = 0;
    auto frame = [&](CDC* pDC, const CRect& rect) {
        ++frameCalls;
        pDC->FrameRect(rect, CBrush::FromHandle((HBRUSH)::GetStockObject(GRAY_BRUSH)));
        return TRUE;
    };
    EXPECT_FALSE(cache.DrawOpaque(&canvas.Dc(), CRect(70, 2, 90, 20), Theme(2), frame));
    EXPECT_EQ(2, frameCalls);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(70, 2)) << "nothing drawn: the caller draws it";
    EXPECT_FALSE(cache.DrawOpaque(&canvas.Dc(), CRect(70, 30, 90, 48), Theme(2), frame));
    EXPECT_EQ(2, frameCalls) << "known to let its ground show";

    painter.answer = FALSE;
    EXPECT_FALSE(cache.DrawOpaque(&canvas.Dc(), CRect(2, 30, 30, 48), Theme(1), opaque));
    EXPECT_EQ(2, cache.GetCount()) << "a face that could not be painted is not kept";
    cache.Clear();
    EXPECT_EQ(0, cache.GetCount());
}
