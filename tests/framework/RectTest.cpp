// Geometry values: the operator sets of CPoint, CSize and CRect, and the
// rectangle arithmetic under them (the same on both sides of the build).
#include "framework/Rect.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// A point plus or minus a size stays a point, while the difference of two points is a size; the
// expected types check this along with the numbers.
TEST(GeometryTest, PointsAndSizesAddAndSubtract)
{
    CPoint p(3, 4);
    CSize s(10, 20);
    EXPECT_EQ(CPoint(13, 24), p + s);
    EXPECT_EQ(CPoint(-7, -16), p - s);
    EXPECT_EQ(CSize(2, 3), CPoint(5, 7) - CPoint(3, 4));   // point - point is a size
    EXPECT_EQ(CPoint(-3, -4), -p);
    p += s;
    EXPECT_EQ(CPoint(13, 24), p);
    p -= CPoint(13, 24);
    EXPECT_EQ(CPoint(0, 0), p);
    EXPECT_EQ(CSize(11, 22), s + CSize(1, 2));
    EXPECT_TRUE(CSize(1, 2) != CSize(2, 1));
    // Coordinates packed in a message parameter are signed.
    EXPECT_EQ(CPoint(-1, 5), CPoint((LPARAM)(DWORD)MAKELONG(-1, 5)));
}

// Holds results that are already computed, so one loop can compare operators that return a
// rectangle with methods that change one in place.
struct RectCase {
    const char* what;
    CRect result;
    CRect expected;
};

TEST(GeometryTest, RectangleOperatorsTable)
{
    CRect r(10, 20, 110, 70);
    CRect other(50, 40, 200, 300);
    // InflateRect, DeflateRect and MoveToXY change the object they are called on, so each works on
    // a copy. r itself must stay at its first value for the operator rows and the checks after the
    // loop.
    CRect inflated = r;
    inflated.InflateRect(2, 3);
    CRect deflated = r;
    // The four amounts go to left, top, right and bottom, each moving inward: 10+1, 20+2, 110-3
    // and 70-4.
    deflated.DeflateRect(1, 2, 3, 4);
    CRect moved = r;
    moved.MoveToXY(0, 0);
    CRect normalized(5, 5, 1, 1);
    normalized.NormalizeRect();
    const RectCase cases[] = {
        {"offset by point", r + CPoint(1, 2), CRect(11, 22, 111, 72)},
        {"offset by size", r - CSize(10, 20), CRect(0, 0, 100, 50)},
        {"intersection", r & other, CRect(50, 40, 110, 70)},
        {"union", r | other, CRect(10, 20, 200, 300)},
        {"inflate", inflated, CRect(8, 17, 112, 73)},
        {"deflate by sides", deflated, CRect(11, 22, 107, 66)},
        {"inflate by rect", r + CRect(1, 1, 1, 1), CRect(9, 19, 111, 71)},
        {"move to origin", moved, CRect(0, 0, 100, 50)},
        {"normalize", normalized, CRect(1, 1, 5, 5)},
        {"no overlap is empty", CRect(0, 0, 1, 1) & CRect(5, 5, 6, 6), CRect(0, 0, 0, 0)},
    };
    // The intersection takes the larger left and top and the smaller right and bottom, here 50,
    // 40, 110 and 70. The union does the reverse. Without overlap the result is all zeros, not a
    // rectangle with crossed sides. Adding a rectangle moves each side outward by its own amount.
    for (const RectCase& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;

    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_EQ(CSize(100, 50), r.Size());
    // (10 + 110) / 2 and (20 + 70) / 2.
    EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
    EXPECT_EQ(CPoint(10, 20), r.TopLeft());
    EXPECT_EQ(CPoint(110, 70), r.BottomRight());
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 70)));   // right and bottom are outside
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    // BottomRight returns a reference into the rectangle, so the assignment changes r. It stands
    // after the other checks on r for that reason.
    r.BottomRight() = CPoint(0, 0);
    EXPECT_EQ(CRect(10, 20, 0, 0), r);
    EXPECT_EQ(sizeof(RECT), sizeof(CRect));
    EXPECT_EQ(sizeof(POINT), sizeof(CPoint));
    EXPECT_EQ(sizeof(SIZE), sizeof(CSize));
}

// The records keep the Windows layout: 32-bit fields in declaration order.
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16, "");
static_assert(offsetof(RECT, left) == 0 && offsetof(RECT, top) == 4 && offsetof(RECT, right) == 8
                  && offsetof(RECT, bottom) == 12,
              "");
static_assert(offsetof(POINT, y) == 4 && offsetof(SIZE, cy) == 4, "");
// The classes add no data and no virtual table to the plain records, so a pointer to one can serve
// as a pointer to the other.
static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE),
              "");

struct PointInRectCase {
    POINT point;
    bool inside;
};

TEST(GeometryTest, PointInRectIncludesTopLeftEdgesOnly)
{
    const CRect r(10, 20, 30, 40);
    const PointInRectCase cases[] = {
        {{10, 20}, true},  {{29, 39}, true},  {{30, 20}, false}, {{10, 40}, false},
        {{9, 25}, false},  {{15, 19}, false}, {{29, 20}, true},  {{30, 40}, false},
    };
    // Inside means 10 <= x < 30 and 20 <= y < 40. So (29, 39) is the last point that counts, and a
    // point on the right or bottom edge is out even when its other coordinate fits.
    for (const PointInRectCase& c : cases)
        EXPECT_EQ(c.inside, r.PtInRect(c.point) != FALSE) << c.point.x << "," << c.point.y;
    // A rectangle without area holds no point, not even its corner.
    EXPECT_FALSE(CRect(5, 5, 5, 10).PtInRect(CPoint(5, 5)));
    EXPECT_FALSE(CRect(5, 5, 1, 1).PtInRect(CPoint(3, 3)));   // reversed, not normalised
}

// Each row gives the return value and the resulting rectangle for both operations, as an empty
// result must also be written out as zeros.
struct CombineCase {
    const char* what;
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    BOOL unionHasArea;
    RECT united;
};

TEST(GeometryTest, IntersectionAndUnionTable)
{
    const CombineCase cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}},
        {"touching edges do not intersect", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE,
         {0, 0, 20, 10}},
        {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 6, 6}},
        {"empty source adds nothing to a union", {100, 100, 100, 200}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0},
         TRUE, {0, 0, 10, 10}},
        {"both empty", {1, 1, 1, 1}, {3, 3, 2, 2}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
        {"negative coordinates", {-20, -20, -5, -5}, {-10, -30, 0, -10}, TRUE, {-10, -20, -5, -10}, TRUE,
         {-20, -30, 0, -5}},
    };
    for (const CombineCase& c : cases) {
        // Starts at 99 on all sides, so a call that returned without writing its result would be
        // noticed.
        CRect intersection(99, 99, 99, 99), united(99, 99, 99, 99);
        // Compared with TRUE or FALSE as numbers, so the return value must be exactly 1 or 0 and
        // not just non-zero.
        EXPECT_EQ(c.intersects, intersection.IntersectRect(&c.a, &c.b)) << c.what;
        EXPECT_EQ(CRect(c.intersection), intersection) << c.what;
        // The union is the smallest rectangle around both sources, so for two that lie apart it
        // also covers the space between them. A source without area is ignored, even if its
        // position lies far outside: 100, 100 does not stretch the result.
        EXPECT_EQ(c.unionHasArea, united.UnionRect(&c.a, &c.b)) << c.what;
        EXPECT_EQ(CRect(c.united), united) << c.what;
        // The operators give the same answers, also in place.
        EXPECT_EQ(CRect(c.intersection), CRect(c.a) & c.b) << c.what;
        CRect inPlace(c.a);
        inPlace |= c.b;
        EXPECT_EQ(CRect(c.united), inPlace) << c.what;
    }
}

struct SubtractCase {
    const char* what;
    RECT a, b;
    // Tells whether any area remains; it is not a coordinate.
    BOOL left;
    RECT result;
};

TEST(GeometryTest, SubtractLeavesARectangleOnlyForAFullCut)
{
    const SubtractCase cases[] = {
        {"left part cut", {0, 0, 10, 10}, {-5, -1, 4, 11}, TRUE, {4, 0, 10, 10}},
        {"bottom part cut", {0, 0, 10, 10}, {-1, 6, 11, 20}, TRUE, {0, 0, 10, 6}},
        {"hole in the middle keeps the whole", {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
        {"covered entirely", {0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},
        {"empty source", {0, 0, 0, 10}, {0, 0, 1, 1}, FALSE, {0, 0, 0, 0}},
        {"no overlap", {0, 0, 10, 10}, {20, 20, 30, 30}, TRUE, {0, 0, 10, 10}},
    };
    // The result is a single rectangle, so a cut takes effect only where b spans a completely in
    // one direction. {-5, -1, 4, 11} covers the full height and moves the left side to 4. A hole
    // in the middle would leave a frame, so the whole of a is returned.
    for (const SubtractCase& c : cases) {
        CRect result;
        EXPECT_EQ(c.left, result.SubtractRect(&c.a, &c.b)) << c.what;
        EXPECT_EQ(CRect(c.result), result) << c.what;
    }
}

// Each step works on the result of the one before, so the order of the calls is part of the
// expected numbers.
TEST(GeometryTest, InflateDeflateOffsetAndEquality)
{
    CRect r(10, 10, 20, 20);
    r.InflateRect(CSize(3, 4));
    EXPECT_EQ(CRect(7, 6, 23, 24), r);
    r.DeflateRect(3, 4);
    EXPECT_EQ(CRect(10, 10, 20, 20), r);
    // A rectangle argument gives one amount for each side: 10+1, 10+2, 20-3 and 20-4.
    r.DeflateRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(11, 12, 17, 16), r);
    // Deflating past the middle turns the rectangle inside out: empty, kept as is.
    r.DeflateRect(10, 10);
    // The sides pass each other, 11+10 = 21 on the left and 17-10 = 7 on the right, and are not
    // clamped. NormalizeRect below swaps them back into order.
    EXPECT_EQ(CRect(21, 22, 7, 6), r);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(CRect(7, 6, 21, 22), r);

    r.OffsetRect(-7, -6);
    EXPECT_EQ(CRect(0, 0, 14, 16), r);
    r += CPoint(1, 1);
    r -= CSize(2, 2);
    // Plus 1 and then minus 2 moves both corners by -1; the size of 14 by 16 is unchanged.
    EXPECT_EQ(CRect(-1, -1, 13, 15), r);

    EXPECT_TRUE(CRect(1, 2, 3, 4) == CRect(1, 2, 3, 4));
    EXPECT_TRUE(CRect(1, 2, 3, 4) != CRect(1, 2, 3, 5));
    // Empty rectangles are equal only when their sides are.
    EXPECT_FALSE(CRect(0, 0, 0, 0) == CRect(5, 5, 5, 5));
    EXPECT_TRUE(CRect(0, 0, 0, 0).EqualRect(CRect()));
}

struct MulDivCase {
    int value, multiplier, divisor, expected;
};

TEST(GeometryTest, ScalingRoundsHalfAwayFromZero)
{
    const MulDivCase cases[] = {
        {10, 3, 4, 8},     {10, -3, 4, -8},        {-10, 3, -4, 8},  {5, 1, 2, 3},
        {-5, 1, 2, -3},    {7, 1, 0, -1},          {2000000000, 2, 1, -1},
        {2000000000, 3, 3, 2000000000},
    };
    // 10*3/4 is 7.5 and gives 8; -5/2 is -2.5 and gives -3. The sign follows the operands, so two
    // negatives give a positive. A zero divisor and a result too large for an int both return -1.
    // The product is formed in more than 32 bits: 2000000000*3/3 comes back intact although
    // 6000000000 does not fit in an int.
    for (const MulDivCase& c : cases)
        EXPECT_EQ(c.expected, RectMath::MulDiv(c.value, c.multiplier, c.divisor))
            << c.value << "*" << c.multiplier << "/" << c.divisor;
    // All four sides are scaled, here by 192/96 = 2, so the position moves along with the size.
    EXPECT_EQ(CRect(10, 20, 30, 40), CRect(5, 10, 15, 20).MulDiv(192, 96));
}

// A failed comparison shows the values' coordinates, in every test source
// whatever it includes (this one includes no printer of its own).
TEST(GeometryTest, AFailedComparisonShowsTheCoordinates)
{
    // PrintToString is what the test library uses for the operands of a failed comparison, so the
    // text checked here is what a failure message shows.
    EXPECT_EQ("(1, -2, 30, 40)", ::testing::PrintToString(CRect(1, -2, 30, 40)));
    EXPECT_EQ("(5, -6)", ::testing::PrintToString(CPoint(5, -6)));
    EXPECT_EQ("(7, 8)", ::testing::PrintToString(CSize(7, 8)));
}

} // namespace
