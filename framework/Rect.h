/*
 * Value arithmetic for sizes, points and rectangles. CRect's members either forward to the free
 * functions in RectMath or adjust the four sides directly, on plain coordinates with no window or
 * device involved. Compound operators change the object in place and return nothing, while the
 * binary ones build and return a new value. With + and -, the right operand of a CRect picks the
 * meaning: a point or size moves the rectangle, another rectangle moves its sides apart or
 * together. A rectangle may hold crossed sides (left > right), which the empty and hit tests treat
 * as having no area until NormalizeRect puts them in order.
 */
#pragma once
// Geometry values over the Win32 records: CSize over SIZE, CPoint over POINT,
// CRect over RECT.  Each is layout-identical to its record, so a pointer to
// one can be passed wherever Win32 wants the record.  The arithmetic is the
// framework's own (the same answers as the system's rectangle functions), so
// layout and hit-testing code runs and is tested natively as well.
#ifdef _WIN32
#include <windef.h>
#endif

#include "framework/Types.h"

// The rectangle functions of the system, with their answers: an empty
// rectangle is one with no area (right <= left or bottom <= top); a point is
// inside when left <= x < right and top <= y < bottom; an intersection or
// union that has no area is (0, 0, 0, 0) and answers FALSE.
namespace RectMath {

inline void SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
}
// The call is qualified because RECT lives in the global namespace: argument-dependent lookup
// would otherwise also find the system's SetRect, where that is declared, and the call would be
// ambiguous.
inline void SetRectEmpty(RECT* rect) { RectMath::SetRect(rect, 0, 0, 0, 0); }
inline void CopyRect(RECT* dest, const RECT* source) { *dest = *source; }
inline BOOL IsRectEmpty(const RECT* rect) { return rect->right <= rect->left || rect->bottom <= rect->top; }
inline BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares coordinates, not areas: two empty rectangles such as (0, 0, 0, 0) and (5, 5, 5, 5)
    // are not equal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
inline BOOL PtInRect(const RECT* rect, POINT point)
{
    // The right and bottom edges stay out so that rectangles laid side by side never both claim a
    // point: with x ranges 0 to 10 and 10 to 20, x = 10 belongs to the second only.
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}
inline void InflateRect(RECT* rect, int dx, int dy)
{
    // Opposite sides both move, so the width changes by twice dx: left 10 and right 20 with dx 3
    // become 7 and 23, width 16. A negative dx shrinks, and nothing clamps it, so shrinking by
    // more than half the width leaves the sides crossed.
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
}
inline void OffsetRect(RECT* rect, int dx, int dy)
{
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
}
// dest may be one of the sources.
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
// The part of a that b leaves, when that part is a rectangle; otherwise a.
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b);
// value * multiplier / divisor rounded half away from zero; -1 when the
// divisor is 0 or the answer does not fit 32 bits.
int MulDiv(int value, int multiplier, int divisor);

} // namespace RectMath

// The three classes return one another by value, so operators that need a later class are only
// declared in the class bodies and are defined at the end, where all three are complete.
class CPoint;
class CRect;

class CSize : public tagSIZE {
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }
    CSize(POINT initPt) { cx = initPt.x; cy = initPt.y; }
    // The low word becomes cx and the high word cy. The cast to short restores the sign that
    // LOWORD and HIWORD drop: 0xFFFE0003 gives cx 3 and cy -2, not 65534. Being explicit, it keeps
    // a plain number from turning into a size unnoticed.
    explicit CSize(DWORD dwSize) { cx = (short)LOWORD(dwSize); cy = (short)HIWORD(dwSize); }

    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return cx != size.cx || cy != size.cy; }
    void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
    void SetSize(int CX, int CY) { cx = CX; cy = CY; }

    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    inline CPoint operator+(POINT point) const;
    inline CPoint operator-(POINT point) const;
    inline CRect operator+(const RECT* lpRect) const;
    // Despite the operand order, the result is the rectangle moved by the negated size.
    inline CRect operator-(const RECT* lpRect) const;
};

// Must stay exactly two coordinates, with no added data member or virtual function: CRect reads
// its own corners as an array of two CPoint.
class CPoint : public tagPOINT {
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
    CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
    // A point packed into a message parameter: signed 16-bit coordinates.
    explicit CPoint(LPARAM dwPoint) { x = (short)LOWORD(dwPoint); y = (short)HIWORD(dwPoint); }

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    void Offset(POINT point) { x += point.x; y += point.y; }
    void Offset(SIZE size) { x += size.cx; y += size.cy; }
    void SetPoint(int X, int Y) { x = X; y = Y; }

    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return x != point.x || y != point.y; }
    void operator+=(SIZE size) { x += size.cx; y += size.cy; }
    void operator-=(SIZE size) { x -= size.cx; y -= size.cy; }
    void operator+=(POINT point) { x += point.x; y += point.y; }
    void operator-=(POINT point) { x -= point.x; y -= point.y; }

    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    inline CRect operator+(const RECT* lpRect) const;
    inline CRect operator-(const RECT* lpRect) const;
};

class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& srcRect) { RectMath::CopyRect(this, &srcRect); }
    CRect(const RECT* lpSrcRect) { RectMath::CopyRect(this, lpSrcRect); }
    // Each inner assignment sets the near side first and its value then feeds the far side: point
    // (10, 20) with size (30, 40) gives (10, 20, 40, 60).
    CRect(POINT point, SIZE size) { right = (left = point.x) + size.cx; bottom = (top = point.y) + size.cy; }
    CRect(POINT topLeft, POINT bottomRight) { left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y; }

    // The sides are taken as they stand, so a rectangle with crossed sides has a negative width.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // Returns a reference into the rectangle itself, relying on left and top lying next to each
    // other in the order of x and y. Writing through it moves that corner only, so the size
    // changes; BottomRight does the same with the second pair.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
    CPoint& BottomRight() { return reinterpret_cast<CPoint*>(this)[1]; }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const { return reinterpret_cast<const CPoint*>(this)[1]; }
    // Integer division drops the fraction toward zero, so the centre leans right or left by sign:
    // sides 0 and 5 give 2, sides -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() { SwapLeftRight(this); }
    static void SwapLeftRight(LPRECT lpRect) { LONG temp = lpRect->left; lpRect->left = lpRect->right; lpRect->right = temp; }

    // The pointer is to this object, not to a copy: a callee that writes through it changes the
    // rectangle, and it is valid only while the object lives.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return RectMath::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: (5, 5, 5, 9) has no width and is empty, but it is not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const { return RectMath::PtInRect(this, point); }

    void SetRect(int x1, int y1, int x2, int y2) { RectMath::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) { RectMath::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { RectMath::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { RectMath::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const { return RectMath::EqualRect(this, lpRect); }

    void InflateRect(int x, int y) { RectMath::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { RectMath::InflateRect(this, size.cx, size.cy); }
    // The fields of lpRect are outward margins, one for each side, not a position: margins (1, 2,
    // 3, 4) turn (10, 10, 20, 20) into (9, 8, 23, 24).
    void InflateRect(LPCRECT lpRect) { left -= lpRect->left; top -= lpRect->top; right += lpRect->right; bottom += lpRect->bottom; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int x, int y) { RectMath::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { RectMath::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) { left += lpRect->left; top += lpRect->top; right -= lpRect->right; bottom -= lpRect->bottom; }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }

    void OffsetRect(int x, int y) { RectMath::OffsetRect(this, x, y); }
    void OffsetRect(SIZE size) { RectMath::OffsetRect(this, size.cx, size.cy); }
    void OffsetRect(POINT point) { RectMath::OffsetRect(this, point.x, point.y); }
    void NormalizeRect()
    {
        // Each axis is handled on its own: (30, 5, 10, 20) becomes (10, 5, 30, 20).
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    // The far side has to be set first, because Height() still needs the old top: top 10 and
    // bottom 30 moved to 100 give bottom 120, then top 100. The other order would measure from the
    // new top.
    void MoveToY(int y) { bottom = Height() + y; top = y; }
    void MoveToX(int x) { right = Width() + x; left = x; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT point) { MoveToX(point.x); MoveToY(point.y); }

    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return RectMath::IntersectRect(this, lpRect1, lpRect2); }
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return RectMath::UnionRect(this, lpRect1, lpRect2); }
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) { return RectMath::SubtractRect(this, lpRectSrc1, lpRectSrc2); }

    // Serves a raw RECT; one CRect assigned to another uses the implicit copy assignment, which
    // returns a reference. This one returns void, so it cannot be chained.
    void operator=(const RECT& srcRect) { RectMath::CopyRect(this, &srcRect); }
    BOOL operator==(const RECT& rect) const { return RectMath::EqualRect(this, &rect); }
    BOOL operator!=(const RECT& rect) const { return !RectMath::EqualRect(this, &rect); }
    void operator+=(POINT point) { RectMath::OffsetRect(this, point.x, point.y); }
    void operator+=(SIZE size) { RectMath::OffsetRect(this, size.cx, size.cy); }
    void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
    void operator-=(POINT point) { RectMath::OffsetRect(this, -point.x, -point.y); }
    void operator-=(SIZE size) { RectMath::OffsetRect(this, -size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
    // This rectangle is destination and source at once, which IntersectRect permits. The BOOL
    // answer is dropped, so a caller who needs to know whether anything overlapped tests
    // IsRectEmpty afterwards.
    void operator&=(const RECT& rect) { RectMath::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { RectMath::UnionRect(this, this, &rect); }

    CRect operator+(POINT pt) const { CRect rect(*this); RectMath::OffsetRect(&rect, pt.x, pt.y); return rect; }
    CRect operator-(POINT pt) const { CRect rect(*this); RectMath::OffsetRect(&rect, -pt.x, -pt.y); return rect; }
    CRect operator+(SIZE size) const { CRect rect(*this); RectMath::OffsetRect(&rect, size.cx, size.cy); return rect; }
    CRect operator-(SIZE size) const { CRect rect(*this); RectMath::OffsetRect(&rect, -size.cx, -size.cy); return rect; }
    CRect operator+(LPCRECT lpRect) const { CRect rect(this); rect.InflateRect(lpRect); return rect; }
    CRect operator-(LPCRECT lpRect) const { CRect rect(this); rect.DeflateRect(lpRect); return rect; }
    CRect operator&(const RECT& rect2) const { CRect rect; RectMath::IntersectRect(&rect, this, &rect2); return rect; }
    CRect operator|(const RECT& rect2) const { CRect rect; RectMath::UnionRect(&rect, this, &rect2); return rect; }

    // A rectangle converted by a device context's mapping (DPtoLP/LPtoDP
    // callers) keeps its order; MulDiv scales each side.
    CRect MulDiv(int nMultiplier, int nDivisor) const
    {
        // Sides are rounded one by one, so the width is not always the scaled width: left 1 and
        // right 2 at 1/2 both round to 1, leaving width 0. A side whose result does not fit
        // becomes -1 without any other signal.
        return CRect(RectMath::MulDiv(left, nMultiplier, nDivisor), RectMath::MulDiv(top, nMultiplier, nDivisor),
                     RectMath::MulDiv(right, nMultiplier, nDivisor), RectMath::MulDiv(bottom, nMultiplier, nDivisor));
    }
};

inline CPoint CSize::operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
// Copies the rectangle first, then moves the copy through CRect's SIZE overload, so the caller's
// record stays unchanged.
inline CRect CSize::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
inline CRect CSize::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
