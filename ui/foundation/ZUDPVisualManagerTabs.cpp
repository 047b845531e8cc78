// The visual manager's drawing of tabs and tab windows: the tab row's
// background, each tab's outline, fill, image, label and close button, the
// row's small buttons and the frame round the tab window.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/PerThread.h"
#include "framework/win/WindowHelpers.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPTabOutline.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

const COLORREF kTabNoColor = (COLORREF)-1;

// A region of polygon points given in the DC's logical coordinates: clip
// regions are in device coordinates.
BOOL MakePolygonClip(CDC* pDC, const POINT* points, int count, CRgn& rgn)
{
    std::vector<POINT> device(points, points + count);
    pDC->LPtoDP(device.data(), count);
    return rgn.CreatePolygonRgn(device.data(), count, WINDING);
}

// Limits drawing to the polygon as well as to what was already allowed.
void ClipToPolygon(CDC* pDC, const POINT* points, int count)
{
    CRgn rgn;
    if (MakePolygonClip(pDC, points, count, rgn))
        pDC->SelectClipRgn(&rgn, RGN_AND);
}

void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// The drawing objects the tabs keep on each thread from tab to tab (a
// strip draws many): the three pens of their outlines and the brush of
// their fill, made again when their colour changed, and a region for the
// caller's clip (CallerClip).
struct CKeptTabObjects {
    struct KeptPen {
        CPen pen;
        COLORREF colour = (COLORREF)-1;
    };
    KeptPen pens[3];
    CBrush brush;
    COLORREF brushColour = (COLORREF)-1;
    HRGN hClip = nullptr;
    BOOL bClipInUse = FALSE;  // a clip of this thread holds the region now

    CKeptTabObjects() = default;
    CKeptTabObjects(const CKeptTabObjects&) = delete;
    CKeptTabObjects& operator=(const CKeptTabObjects&) = delete;
    ~CKeptTabObjects()
    {
        if (hClip != nullptr)
            ::DeleteObject(hClip);
    }
};

CPerThread<CKeptTabObjects> s_keptTabObjects;

CPen& TabPen(int nIndex, COLORREF colour)
{
    CKeptTabObjects::KeptPen& entry = s_keptTabObjects.Get().pens[nIndex];
    if (entry.colour != colour || entry.pen.GetSafeHandle() == nullptr) {
        entry.pen.DeleteObject();
        entry.pen.CreatePen(PS_SOLID, 1, colour);
        entry.colour = colour;
    }
    return entry.pen;
}

CBrush& TabBrush(COLORREF colour)
{
    CKeptTabObjects& kept = s_keptTabObjects.Get();
    if (kept.brushColour != colour || kept.brush.GetSafeHandle() == nullptr) {
        kept.brush.DeleteObject();
        kept.brush.CreateSolidBrush(colour);
        kept.brushColour = colour;
    }
    return kept.brush;
}

// A slanted tab's outline (the points of its outline, tabs on top or at
// the bottom) with the pixels nGapFrom .. nGapTo - 1 of its slant left
// out; pixel k of the slant lies k pixels right of the slant's foot.  The
// slant runs at 45 degrees, so its two pieces hit exactly the pixels the
// whole line would.  One call draws the pieces: a strip draws many tabs.
void PolylineWithSlantGap(CDC* pDC, const POINT points[8], int nGapFrom, int nGapTo)
{
    if (nGapFrom >= nGapTo) {
        pDC->Polyline(points, 8);
        return;
    }
    const POINT foot = points[2];
    const int dy = points[3].y > foot.y ? 1 : -1;
    const POINT pieces[10] = {points[0],
                              points[1],
                              foot,
                              {foot.x + nGapFrom, foot.y + dy * nGapFrom},
                              {foot.x + nGapTo, foot.y + dy * nGapTo},
                              points[3],
                              points[4],
                              points[5],
                              points[6],
                              points[7]};
    const DWORD counts[2] = {4, 6};
    ::PolyPolyline(pDC->GetSafeHdc(), pieces, counts, 2);
}

// Straight strokes of one pen gathered and drawn in one call; a stroke
// leaves out its last point, as LineTo does.
class Strokes {
public:
    // Starts a stroke at (x, y).
    void MoveTo(int x, int y)
    {
        if (m_nPoints == kMaxPoints)
            return;
        m_points[m_nPoints++] = {x, y};
        if (m_nStrokes < kMaxStrokes)
            m_counts[m_nStrokes++] = 1;
    }
    // Continues the current stroke to (x, y).
    void LineTo(int x, int y)
    {
        if (m_nStrokes == 0 || m_nPoints == kMaxPoints)
            return;
        m_points[m_nPoints++] = {x, y};
        ++m_counts[m_nStrokes - 1];
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    // Draws the strokes with the selected pen and forgets them.
    void Draw(CDC* pDC)
    {
        // A stroke of one point draws nothing and would fail the call.
        int nStrokes = 0, nPoint = 0, nKept = 0;
        for (int i = 0; i < m_nStrokes; ++i) {
            const DWORD count = m_counts[i];
            if (count >= 2) {
                for (DWORD k = 0; k < count; ++k)
                    m_points[nKept + int(k)] = m_points[nPoint + int(k)];
                m_counts[nStrokes++] = count;
                nKept += int(count);
            }
            nPoint += int(count);
        }
        if (nStrokes > 0)
            ::PolyPolyline(pDC->GetSafeHdc(), m_points, m_counts, DWORD(nStrokes));
        m_nStrokes = m_nPoints = 0;
    }

private:
    static constexpr int kMaxPoints = 16, kMaxStrokes = 8;
    POINT m_points[kMaxPoints] = {};
    DWORD m_counts[kMaxStrokes] = {};
    int m_nPoints = 0, m_nStrokes = 0;
};

// The caller's clipping while a tab's outline narrows it: a copy of the
// clip region taken before the first change and selected again to undo
// them, which costs a strip of many tabs far less than saving and
// restoring the whole DC for each tab.  The copy goes into a region kept
// from tab to tab.
class CallerClip {
public:
    explicit CallerClip(CDC* pDC) : m_hDC(pDC->GetSafeHdc()) {}
    ~CallerClip()
    {
        Restore();
        if (m_hSaved != nullptr) {
            CKeptTabObjects* pKept = s_keptTabObjects.Find();
            if (pKept != nullptr && m_hSaved == pKept->hClip)
                pKept->bClipInUse = FALSE;
            else
                ::DeleteObject(m_hSaved);
        }
    }
    CallerClip(const CallerClip&) = delete;
    CallerClip& operator=(const CallerClip&) = delete;

    // Call before each change of the clip.
    void WillChange()
    {
        if (m_hSaved == nullptr) {
            CKeptTabObjects& kept = s_keptTabObjects.Get();
            if (!kept.bClipInUse && (kept.hClip != nullptr || (kept.hClip = ::CreateRectRgn(0, 0, 0, 0)) != nullptr)) {
                m_hSaved = kept.hClip;
                kept.bClipInUse = TRUE;
            } else {
                m_hSaved = ::CreateRectRgn(0, 0, 0, 0);
            }
            m_bHadClip = m_hSaved != nullptr && ::GetClipRgn(m_hDC, m_hSaved) == 1;
        }
        m_bChanged = TRUE;
    }
    // Limits drawing to the polygon (logical points) as well as to what
    // the caller allowed.  Where the caller's clip is one rectangle round
    // the whole polygon, or there is none, the polygon alone is that
    // limit, and selecting it spares combining the two regions.
    void NarrowToPolygon(CDC* pDC, const POINT* points, int count)
    {
        WillChange();
        // By handle: a wrapped region would enter the handle map.
        POINT device[16];
        if (count > 16)
            return;
        std::copy(points, points + count, device);
        pDC->LPtoDP(device, count);
        const HRGN hRgn = ::CreatePolygonRgn(device, count, WINDING);
        if (hRgn == nullptr)
            return;
        RECT box, bounds;
        BOOL bCovered = !m_bHadClip;
        if (!bCovered && ::GetRgnBox(m_hSaved, &box) == SIMPLEREGION && ::GetRgnBox(hRgn, &bounds) != ERROR)
            bCovered = ::IsRectEmpty(&bounds) || (box.left <= bounds.left && box.top <= bounds.top &&
                                                  box.right >= bounds.right && box.bottom >= bounds.bottom);
        ::ExtSelectClipRgn(m_hDC, hRgn, bCovered ? RGN_COPY : RGN_AND);
        ::DeleteObject(hRgn);
    }
    void Restore()
    {
        if (!m_bChanged)
            return;
        ::SelectClipRgn(m_hDC, m_bHadClip ? m_hSaved : nullptr);
        m_bChanged = FALSE;
    }

private:
    HDC m_hDC;
    HRGN m_hSaved = nullptr;
    BOOL m_bHadClip = FALSE;
    BOOL m_bChanged = FALSE;
};

} // namespace

void CZUDPVisualManager::FillTabsAreaBackground(CDC* pDC, CRect rect, CZUDPBaseTabWnd*)
{
    if (pDC == nullptr)
        return;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
}

namespace {

// What the steps of drawing one tab share: the tab, its window and strip,
// the caller's clip box, the outline pens, and what a step leaves for the
// next ones (the slanted outline's points and the label's rectangle).
struct TabShape {
    TabShape(CZUDPVisualManager& visualManager, CDC* pDrawDC, const CRect& rect, int nTab, BOOL bActive,
             CZUDPBaseTabWnd* pWnd)
        : manager(visualManager), pDC(pDrawDC), pTabWnd(pWnd), rectTab(rect), iTab(nTab), bIsActive(bActive),
          L(rect.left), T(rect.top), R(rect.right), B(rect.bottom), H(rect.bottom - rect.top),
          clrTab(pWnd->GetTabBackColor(nTab)), bOnTop(pWnd->GetTabLocation() == TabLocationTop),
          bStyle4(pWnd->IsStyleCode4()), bStyle5(pWnd->IsStyleCode5()), bSlanted(bStyle4 || bStyle5)
    {
        pTabWnd->GetTabStripRect(rectStrip);
        pDC->GetClipBox(rectClip);
    }

    CZUDPVisualManager& manager;
    CDC* const pDC;
    CZUDPBaseTabWnd* const pTabWnd;
    const CRect rectTab;
    const int iTab;
    const BOOL bIsActive;
    const int L, T, R, B, H;
    const COLORREF clrTab;
    const BOOL bOnTop;
    const BOOL bStyle4;
    const BOOL bStyle5;
    const BOOL bSlanted;
    CRect rectStrip;
    CRect rectClip;
    // Everything the outline changes (clip, pen, brush) is undone before
    // the label is drawn in this rectangle.
    CRect rectContent = rectTab;
    CPen& penHighlight = TabPen(0, g_uiEnvironment.m_colorBarHighlight);
    CPen& penShadow = TabPen(1, g_uiEnvironment.m_colorBarShadow);
    CPen& penDark = TabPen(2, g_uiEnvironment.m_colorBarDarkShadow);

    // A slanted tab's outline, whether the strip's end cuts it, and the
    // pixels of its slant left out over the previous tab.
    POINT slant[8];
    BOOL bSlantClipped = FALSE;
    int nGapFrom = 0, nGapTo = 0;
    // Far enough outside anything a tab row draws.
    int farLeft = 0, farTop = 0, farRight = 0, farBottom = 0;
};

// The outline pens of a box or slanted tab go in and out by handle: the
// DC's wrapper would look each old pen up in the handle map.
class OutlinePen {
public:
    explicit OutlinePen(CDC* pDC) : m_hDC(pDC->GetSafeHdc()) {}
    void Select(CPen& pen)
    {
        HGDIOBJ hOld = ::SelectObject(m_hDC, pen.GetSafeHandle());
        if (m_hOldPen == nullptr)
            m_hOldPen = hOld;
    }
    // Puts the pen back that the DC had before the first Select.
    void Restore()
    {
        if (m_hOldPen != nullptr)
            ::SelectObject(m_hDC, m_hOldPen);
    }

private:
    HDC m_hDC;
    HGDIOBJ m_hOldPen = nullptr;
};

// A flat tab: a trapezoid in the DC's pen, filled with the tab's colour
// when it is inactive and has one.
void DrawFlatTabShape(TabShape& t)
{
    POINT points[4];
    GetFlatTabOutline(t.rectTab, t.pTabWnd->GetTabHeight(), t.bOnTop, points, t.rectContent);
    CBrush brTab;
    // Saved after the brush is made: the DC lets it go before it is
    // deleted.
    ScopedSaveDC savedForShape(t.pDC->GetSafeHdc());
    if (!t.bIsActive && t.clrTab != kTabNoColor && brTab.CreateSolidBrush(t.clrTab))
        t.pDC->SelectObject(&brTab);
    t.pDC->Polygon(points, 4);
}

// A rounded tab: the fill inside its outline, then the outline; the label
// lies between the rounded sides.
void DrawRoundedTabShape(TabShape& t)
{
    CDC* pDC = t.pDC;
    ScopedSaveDC savedForShape(pDC->GetSafeHdc());
    std::vector<CPoint> points;
    int contentLeft = 0, contentRight = 0;
    GetRoundedTabOutline(t.rectTab, t.bOnTop, points, contentLeft, contentRight);
    t.rectContent.left = contentLeft;
    t.rectContent.right = contentRight;

    {
        ScopedSaveDC clipState(pDC->GetSafeHdc());
        ClipToPolygon(pDC, points.data(), int(points.size()));
        CBrush& brFill = TabBrush(t.clrTab == kTabNoColor ? g_uiEnvironment.m_colorButtonFace : t.clrTab);
        t.manager.FillTab(pDC, t.rectTab, &brFill, t.iTab, t.bIsActive, t.pTabWnd);
    }

    // The outline: each pair of points is one stroke, drawn downwards so
    // that the lower end stays open; strokes on the right half sit one
    // pixel further in, inside the tab.
    pDC->SelectObject(&t.penShadow);
    const int middle = (t.L + t.R) / 2;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        CPoint p1 = points[i], p2 = points[i + 1];
        if (p1.x > middle && p2.x > middle) {
            --p1.x;
            --p2.x;
        }
        if (p2.y < p1.y)
            std::swap(p1, p2);
        Line(pDC, p1.x, p1.y, p2.x, p2.y);
    }
}

// The fill of a box or slanted tab: a slanted one inside its outline, a
// box one short of its outline and of the strip's end.
void FillBoxOrSlantedTab(TabShape& t, CallerClip& clip)
{
    if (t.clrTab == kTabNoColor && !t.bSlanted && !t.manager.m_coloredInactiveTabs)
        return;
    CBrush& brFill = TabBrush(t.clrTab == kTabNoColor ? g_uiEnvironment.m_colorButtonFace : t.clrTab);
    if (t.bSlanted) {
        clip.NarrowToPolygon(t.pDC, t.slant, 8);
        t.manager.FillTab(t.pDC, t.rectTab, &brFill, t.iTab, t.bIsActive, t.pTabWnd);
        clip.Restore();
    } else {
        CRect rectFill = t.rectTab;
        rectFill.DeflateRect(1, 0);
        if (t.bOnTop)
            rectFill.top += 1;
        else
            rectFill.bottom -= 1;
        rectFill.right = std::min<int>(rectFill.right, t.rectStrip.right);
        t.manager.FillTab(t.pDC, rectFill, &brFill, t.iTab, t.bIsActive, t.pTabWnd);
    }
}

// A slanted tab's outline, with the pixels of its slant over the previous
// tab left out, cut where the strip cuts the tab; the clip then keeps the
// inner lines inside the tab and the strip.
void DrawSlantedTabOutline(TabShape& t, CallerClip& clip)
{
    CDC* pDC = t.pDC;
    const int L = t.L, T = t.T, B = t.B, H = t.H;
    // Nothing of the outline reaches left of x = L or right of x = R - 1,
    // so the two outer cuts matter only where the strip cuts the tab.
    if (L < t.rectStrip.left - 1) {
        clip.WillChange();
        pDC->ExcludeClipRect(t.farLeft, t.farTop, t.rectStrip.left - 1, t.farBottom);
    }
    // The slant lies over the right end of the previous tab: that tab's
    // outline is left alone in the box from x = L to L + H - 10, short of
    // the row (or two) next to the page.
    if (!t.bIsActive && t.iTab != 0 && t.iTab != t.pTabWnd->GetFirstScrolledTab() && H > 10) {
        const int edge = t.bStyle5 ? 2 : 1;
        if (t.bSlantClipped) {
            // A slant cut by the strip's end: the box as a clip.
            clip.WillChange();
            if (t.bOnTop)
                pDC->ExcludeClipRect(L, T, L + H - 10, B - edge);
            else
                pDC->ExcludeClipRect(L, T + edge, L + H - 10, B);
        } else {
            // The slant's pixels in the box, in place of the clip.
            t.nGapFrom = edge + 1;
            t.nGapTo = H - 12;
        }
    }
    PolylineWithSlantGap(pDC, t.slant, t.nGapFrom, t.nGapTo);
    if (t.bSlantClipped)
        Line(pDC, t.rectStrip.right, T, t.rectStrip.right, B);
    // Nothing more right of the tab, nor past the strip's end where the
    // strip cuts the tab (the inner lines would run on there).
    if (t.R > t.rectStrip.right + 1) {
        clip.WillChange();
        pDC->ExcludeClipRect(t.rectStrip.right + 1, t.farTop, t.farRight, t.farBottom);
    }
}

// The inner lines of a slanted tab in its highlight (and shadow) pens.
void DrawSlantedTabInnerLines(TabShape& t, OutlinePen& pen)
{
    const int L = t.L, T = t.T, R = t.R, B = t.B, H = t.H;
    if (!t.bOnTop) {
        if (!t.bSlantClipped) {
            pen.Select(t.penHighlight);
            Line(t.pDC, R - 1, B - 3, R - 1, t.bIsActive ? T - 2 : T - 1);
        }
        return;
    }
    // The inner slant, one pixel right of the outline's, with its pixels
    // in the box left out as well, the inner top and the right side; the
    // top's last pixel is shadow on a highlighted inactive tab, and so is
    // the right side then.
    Strokes highlight;
    const int nInnerGapTo = t.nGapTo - 1;
    if (t.nGapFrom < nInnerGapTo) {
        highlight.Line(L + 3, B, L + 3 + t.nGapFrom, B - t.nGapFrom);
        highlight.Line(L + 3 + nInnerGapTo, B - nInnerGapTo, L + H + 1, T + 2);
    } else {
        highlight.Line(L + 3, B, L + H + 1, T + 2);
    }
    highlight.LineTo(L + H + 3, T + 2);
    highlight.Line(L + H + 3, T + 1, R - 1, T + 1);
    const BOOL bShadowEnd = !t.bIsActive && !t.bSlantClipped && t.manager.m_3dTabHighlight;
    if (!bShadowEnd)
        highlight.Line(R - 1, T + 2, R - 1, B);
    pen.Select(t.penHighlight);
    highlight.Draw(t.pDC);
    if (bShadowEnd) {
        Strokes shadow;
        shadow.Line(R - 2, T + 1, R - 1, T + 1);
        shadow.Line(R - 1, T + 2, R - 1, B);
        pen.Select(t.penShadow);
        shadow.Draw(t.pDC);
    }
}

// A box tab's outline, cut at the strip's end: light left and top, dark
// right (and bottom for tabs at the bottom), with an inner shadow line in
// the 3D look.
void DrawBoxTabOutline(TabShape& t, CallerClip& clip, OutlinePen& pen)
{
    CDC* pDC = t.pDC;
    const int L = t.L, T = t.T, R = t.R, B = t.B;
    if (t.rectStrip.right < R) {
        clip.WillChange();
        pDC->ExcludeClipRect(t.rectStrip.right, t.farTop, t.farRight, t.farBottom);
    }
    const BOOL b3d = t.manager.m_3dTabHighlight;
    CPen& penLight = b3d ? t.penHighlight : t.penShadow;
    CPen& penDarkSide = b3d ? t.penDark : t.penShadow;
    const int bottomRight = t.bIsActive ? B : B - 1;
    if (t.bOnTop) {
        pen.Select(penDarkSide);
        Line(pDC, R, bottomRight, R, T + 2);
        pDC->LineTo(R - 2, T);
        pen.Select(penLight);
        pDC->LineTo(L + 2, T);
        pDC->LineTo(L, T + 2);
        pDC->LineTo(L, B);
        if (b3d) {
            pen.Select(t.penShadow);
            Line(pDC, R - 1, bottomRight, R - 1, T + 1);
        }
    } else {
        pen.Select(penLight);
        Line(pDC, L, T, L, B - 2);
        pen.Select(penDarkSide);
        pDC->LineTo(L + 2, B);
        pDC->LineTo(R - 2, B);
        pDC->LineTo(R, B - 2);
        pDC->LineTo(R, T - 1);
        if (b3d) {
            pen.Select(t.penShadow);
            Line(pDC, L + 3, B - 1, R - 2, B - 1);
            pDC->LineTo(R - 1, B - 2);
            pDC->LineTo(R - 1, T - 1);
        }
    }
}

// The band that joins the active tab to its page.
void JoinActiveTabToPage(TabShape& t)
{
    CRect rectBand(t.L, t.bOnTop ? t.B : t.T - 2, t.R, t.bOnTop ? t.B + 2 : t.T);
    if (t.bStyle5) {
        rectBand.left += 3;
    } else if (t.bStyle4) {
        rectBand.OffsetRect(1, 0);
        rectBand.left += 1;
    }
    if (t.clrTab != kTabNoColor)
        t.pDC->FillSolidRect(rectBand, t.clrTab);
    else if (t.bSlanted)
        t.pDC->FillSolidRect(rectBand, g_uiEnvironment.m_colorWindow);
    else
        t.pDC->FillRect(rectBand, &g_uiEnvironment.m_brushBarFace);
}

// A slanted tab's label starts right of the slant (an active tab of the
// short slant's look, with an image, a little further) and keeps a margin
// on the right.
void NarrowLabelBesideSlant(TabShape& t)
{
    const BOOL bShortSlant = t.bStyle5 && t.bIsActive;
    t.rectContent.left += bShortSlant ? 3 * t.H / 4 : t.H;
    t.rectContent.right -= bShortSlant ? 3 * g_tabImageMargin / 4 : g_tabImageMargin;
    if (bShortSlant && t.pTabWnd->TabHasImage(t.iTab))
        t.rectContent.OffsetRect(g_tabImageMargin, 0);
}

// A box or slanted tab: the fill, the outline, the band that joins the
// active tab to its page, and the label's room beside a slant.  FALSE when
// the tab is scrolled out of the strip and nothing of it shows.
BOOL DrawBoxOrSlantedTabShape(TabShape& t)
{
    const int overlap = (t.bStyle4 && !t.bIsActive && t.iTab != 0) ? t.H : 0;
    if (t.rectStrip.right < t.L + overlap + 10 || t.rectStrip.left >= t.R - 10)
        return FALSE;
    CallerClip clip(t.pDC);
    OutlinePen pen(t.pDC);
    if (t.bSlanted)
        t.bSlantClipped = GetSlantedTabOutline(t.rectTab, t.bOnTop, t.rectStrip.right, t.slant);
    FillBoxOrSlantedTab(t, clip);

    t.farTop = std::min<int>(t.rectClip.top, t.T) - 2;
    t.farBottom = std::max<int>(t.rectClip.bottom, t.B) + 2;
    t.farLeft = std::min<int>(t.rectClip.left, t.L) - t.H - 2;
    t.farRight = std::max<int>(t.rectClip.right, t.R) + 2;
    if (t.bSlanted) {
        DrawSlantedTabOutline(t, clip);
        DrawSlantedTabInnerLines(t, pen);
    } else {
        DrawBoxTabOutline(t, clip, pen);
    }
    pen.Restore();
    clip.Restore();

    if (t.bIsActive)
        JoinActiveTabToPage(t);
    if (t.bSlanted)
        NarrowLabelBesideSlant(t);
    return TRUE;
}

// The label, clipped as the caller had it (every shape has restored the
// caller's clipping), an inactive tab's in its own text colour.
void DrawTabLabel(TabShape& t)
{
    CDC* pDC = t.pDC;
    COLORREF clrOldText = pDC->GetTextColor();
    if (!t.bIsActive) {
        const COLORREF clrOwnText = t.pTabWnd->GetTabTextColor(t.iTab);
        if (clrOwnText != kTabNoColor)
            pDC->SetTextColor(clrOwnText);
    }
    if (t.bSlanted)
        t.rectContent.right = std::min<int>(t.rectContent.right, t.rectStrip.right - 2);
    t.manager.DrawTabContent(pDC, t.rectContent, t.iTab, t.bIsActive, t.pTabWnd, kTabNoColor);
    pDC->SetTextColor(clrOldText);
}

} // namespace

// A tab is drawn in steps over what they share: its shape by the tab
// window's look (flat, rounded, box or slanted), then its label.
void CZUDPVisualManager::DrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, CZUDPBaseTabWnd* pTabWnd)
{
    if (pDC == nullptr || pTabWnd == nullptr)
        return;
    TabShape tab(*this, pDC, rectTab, iTab, bIsActive, pTabWnd);
    if (pTabWnd->IsFlatStyle())
        DrawFlatTabShape(tab);
    else if (pTabWnd->IsStyleCode6Or7())
        DrawRoundedTabShape(tab);
    else if (!DrawBoxOrSlantedTabShape(tab))
        return;
    DrawTabLabel(tab);
}

void CZUDPVisualManager::FillTab(CDC* pDC, CRect rect, CBrush* pbrFill, int iTab, BOOL bIsActive,
                                 CZUDPBaseTabWnd* pTabWnd)
{
    if (pDC == nullptr)
        return;
    CBrush* pBrush = pbrFill;
    if (pTabWnd != nullptr && bIsActive && !g_uiEnvironment.IsContrastColorScheme() &&
        (pTabWnd->IsStyleCode4() || pTabWnd->IsStyleCode5() || pTabWnd->IsStyleCode6Or7()) &&
        pTabWnd->GetTabBackColor(iTab) == kTabNoColor)
        pBrush = &g_uiEnvironment.m_brushWindow;
    if (pBrush != nullptr)
        pDC->FillRect(rect, pBrush);
}

void CZUDPVisualManager::DrawTabContent(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, CZUDPBaseTabWnd* pTabWnd,
                                        COLORREF clrText)
{
    if (pDC == nullptr || pTabWnd == nullptr)
        return;

    if (bIsActive && pTabWnd->IsCloseOnActiveTab()) {
        rectTab.right = pTabWnd->m_rectCloseButton.left;
        DrawTabCloseButton(pDC, pTabWnd->m_rectCloseButton, pTabWnd, pTabWnd->m_bCloseHighlighted,
                           pTabWnd->m_bClosePressed, FALSE);
    }

    CString strLabel;
    pTabWnd->GetTabLabelText(iTab, strLabel);
    const UINT noPrefix = pTabWnd->m_bNoPrefix ? DT_NOPREFIX : 0;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    if (pTabWnd->IsFlatStyle()) {
        pDC->DrawText(strLabel, rectTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | noPrefix);
        pDC->SetBkMode(oldMode);
        return;
    }

    const int imageWidth = pTabWnd->TabHasImage(iTab) ? pTabWnd->GetImageSize().cx : 0;
    if (imageWidth > 0 && rectTab.Width() >= imageWidth + 2 * g_tabImageMargin) {
        const HICON hIcon = pTabWnd->GetTabIconHandle(iTab);
        const int x = rectTab.left + 4;
        if (hIcon != nullptr) {
            // At the image size the layout reserved, whatever the icon's own
            // size: a large icon would run over the label and the next tab.
            const CSize size = pTabWnd->GetImageSize();
            ::DrawIconEx(pDC->GetSafeHdc(), x, rectTab.top + (rectTab.Height() - size.cy) / 2, hIcon, size.cx,
                         size.cy, 0, nullptr, DI_NORMAL);
        } else if (pTabWnd->GetImageListHandle() != nullptr) {
            const int y = rectTab.top + (rectTab.Height() - pTabWnd->GetImageSize().cy) / 2;
            ImageList_Draw(pTabWnd->GetImageListHandle(), pTabWnd->GetTabImageIndex(iTab), pDC->GetSafeHdc(), x, y,
                           ILD_TRANSPARENT);
        }
    }

    const BOOL bStyle45 = pTabWnd->IsStyleCode4() || pTabWnd->IsStyleCode5();
    CRect rectLabel = rectTab;
    rectLabel.left += imageWidth + 6;
    if (rectLabel.Width() < 2 * imageWidth && !pTabWnd->IsStyleCode6Or7())
        rectLabel.right -= 3;

    if (clrText == kTabNoColor)
        clrText = GetTabTextColor(pTabWnd, iTab, bIsActive);
    const COLORREF clrOld = pDC->GetTextColor();
    if (clrText != kTabNoColor)
        pDC->SetTextColor(clrText);
    pDC->DrawText(strLabel, rectLabel,
                  DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | (bStyle45 ? DT_CENTER : 0) | noPrefix);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(oldMode);
}

void CZUDPVisualManager::DrawTabCloseButton(CDC* pDC, CRect rect, CZUDPBaseTabWnd*, BOOL bIsHighlighted,
                                            BOOL bIsPressed, BOOL)
{
    if (pDC == nullptr)
        return;
    if (bIsHighlighted)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    DrawMenuGlyphCentered(pDC, MenuGlyphClose, rect, MenuGlyphColorBlack);
    if (bIsHighlighted) {
        if (bIsPressed)
            pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarDarkShadow, g_uiEnvironment.m_colorBarHighlight);
        else
            pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarDarkShadow);
    }
}

void CZUDPVisualManager::FillTabButton(CDC* pDC, CRect rect, CZUDPButton*, CZUDPBaseTabWnd*)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
}

void CZUDPVisualManager::DrawTabButtonBorder(CDC* pDC, CRect& rect, CZUDPButton* pButton, UINT uiState,
                                             CZUDPBaseTabWnd*)
{
    if (pDC == nullptr)
        return;
    const BOOL bPushedHot = pButton != nullptr && pButton->m_bDown && pButton->m_bHot;
    if (bPushedHot || (uiState & ODS_SELECTED) != 0) {
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarDarkShadow, g_uiEnvironment.m_colorBarHighlight);
        rect.left += 2;
        rect.top += 2;
    } else {
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarDarkShadow);
    }
    rect.DeflateRect(2, 2);
}

void CZUDPVisualManager::DrawTabsAreaEdge(CDC* pDC, CZUDPBaseTabWnd*, BOOL bIsVertical, CRect rect, CBrush* pbrFace,
                                          CPen* pPen)
{
    if (pDC == nullptr)
        return;
    if (pbrFace != nullptr)
        pDC->FillRect(rect, pbrFace);
    CPen* pOldPen = pPen != nullptr ? pDC->SelectObject(pPen) : nullptr;
    pDC->MoveTo(rect.left, rect.top);
    if (bIsVertical)
        pDC->LineTo(rect.left, rect.bottom);
    else
        pDC->LineTo(rect.right, rect.top);
    if (pOldPen != nullptr)
        pDC->SelectObject(pOldPen);
}

void CZUDPVisualManager::GetTabFrameColors(CZUDPBaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                                           COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                           COLORREF& clrLight, CBrush*& pbrFace, CBrush*& pbrBlack)
{
    const BOOL bInDialog = pTabWnd != nullptr && pTabWnd->m_bInDialog;
    const BOOL bStyle4 = pTabWnd != nullptr && pTabWnd->IsStyleCode4();
    const BOOL bStyle5 = pTabWnd != nullptr && pTabWnd->IsStyleCode5();

    const COLORREF clrActive =
        (pTabWnd != nullptr && pTabWnd->GetActiveTabIndex() >= 0) ? pTabWnd->GetTabBackColor(pTabWnd->GetActiveTabIndex())
                                                                  : kTabNoColor;
    if (bStyle4 && clrActive != kTabNoColor)
        clrFace = clrActive;
    else
        clrFace = bInDialog ? g_uiEnvironment.m_colorButtonFace : g_uiEnvironment.m_colorBarFace;

    if (bInDialog && !pTabWnd->IsVisualManagerStyle()) {
        clrDark = g_uiEnvironment.m_colorButtonShadow;
        clrBlack = g_uiEnvironment.m_colorButtonText;
        clrHighlight = bStyle5 ? g_uiEnvironment.m_colorButtonShadow : g_uiEnvironment.m_colorButtonHighlight;
        clrDarkShadow = g_uiEnvironment.m_colorDarkShadow;
        clrLight = g_uiEnvironment.m_colorLight;
        pbrFace = &g_uiEnvironment.m_brushButtonFace;
    } else {
        clrDark = g_uiEnvironment.m_colorBarShadow;
        clrBlack = g_uiEnvironment.m_colorBarText;
        clrHighlight = bStyle5 ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorBarHighlight;
        clrDarkShadow = g_uiEnvironment.m_colorBarDarkShadow;
        clrLight = g_uiEnvironment.m_colorBarLight;
        pbrFace = &g_uiEnvironment.m_brushBarFace;
    }
    pbrBlack = &g_uiEnvironment.m_brushDarkShadow;
}

void CZUDPVisualManager::DrawTabFrame(CDC* pDC, CZUDPBaseTabWnd* pTabWnd, CRect rect, COLORREF clrDark, CPen* pPen)
{
    if (pDC == nullptr)
        return;
    pDC->Draw3dRect(rect, clrDark, clrDark);
    if (pTabWnd == nullptr || pTabWnd->IsStyleCode4())
        return;
    // The line under the tabs, short of the window's border unless the tab
    // window keeps it full length.
    int left = rect.left, right = rect.right - 1;
    if (!pTabWnd->m_bFullLengthLine) {
        left += pTabWnd->GetTabBorderSize();
        right -= pTabWnd->GetTabBorderSize();
    }
    const int y = pTabWnd->GetTabLocation() == TabLocationTop ? rect.top : rect.bottom - 1;
    CPen* pOldPen = pPen != nullptr ? pDC->SelectObject(pPen) : nullptr;
    Line(pDC, left, y, right, y);
    if (pOldPen != nullptr)
        pDC->SelectObject(pOldPen);
}

BOOL CZUDPVisualManager::FillTabAreaWithTabColor(CDC* pDC, CRect rect, CZUDPBaseTabWnd* pTabWnd)
{
    if (pDC == nullptr || pTabWnd == nullptr)
        return FALSE;
    const int iActive = pTabWnd->GetActiveTabIndex();
    const COLORREF clr = iActive >= 0 ? pTabWnd->GetTabBackColor(iActive) : kTabNoColor;
    if (clr == kTabNoColor)
        return FALSE;
    pDC->FillSolidRect(rect, clr);
    return TRUE;
}
