// The tab window's drawing: the band and frame round the window area, the
// tabs (inactive ones from the last to the first, then the active one),
// the shared scroll bar's splitter, the resize bar and the outline of a
// dragged resize bar.  Everything is painted through the visual manager.
#include "ui/docking/ZUDPTabWnd.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>

namespace {

// LineTo leaves out its end point: a line from x 10 to x 20 colours pixels 10 to 19. The pen is
// whatever the DC holds, so it has to be selected before the call.
void StrokeTabLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// Fills the bands of width b along the inside of r (the right one
// nRightWidth wide) and the gap between the window area and r's edge on
// the tabs' side, with the DC's brush.
void FillFrameBands(CDC* pDC, const CRect& r, int b, int nRightWidth, const CRect& rectWndArea, BOOL bOnTop)
{
    pDC->PatBlt(r.left, r.top, b, r.Height(), PATCOPY);
    pDC->PatBlt(r.left, r.top, r.Width(), b, PATCOPY);
    pDC->PatBlt(r.right - nRightWidth, r.top, nRightWidth, r.Height(), PATCOPY);
    pDC->PatBlt(r.left, r.bottom - b, r.Width(), b, PATCOPY);
    // This last fill lies over the band of width b already drawn on that side and widens it until
    // it meets the window area.
    if (bOnTop)
        pDC->PatBlt(r.left, r.top, r.Width(), rectWndArea.top - r.top, PATCOPY);
    else
        pDC->PatBlt(r.left, rectWndArea.bottom, r.Width(), r.bottom - rectWndArea.bottom, PATCOPY);
}

} // namespace

void CZUDPTabWnd::OnPaint()
{
    CPaintDC dc(this);
    {
        // The inner block makes the memory DC end before dc does. The clip exclusion below must
        // therefore be set before the closing brace, while both are alive.
        CZUDPMemDC memDC(dc, this);
        Paint(&memDC.GetDC());
        // The tabs' windows paint themselves: the copy leaves them alone.
        if (memDC.IsMemDC())
            dc.ExcludeClipRect(&m_rectWndArea);
    }
}

void CZUDPTabWnd::OnPrintClient(CDC* pDC, UINT) { Paint(pDC); }

// Returns TRUE on both paths, so the system does not erase by itself. The client area is filled
// only when no tab is visible and the window is not transparent; otherwise the background is left
// to Paint.
BOOL CZUDPTabWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_bTransparent || CountVisibleTabs() > 0)
        return TRUE;
    CRect rectClient;
    GetClientRect(&rectClient);
    pDC->FillRect(rectClient, &g_uiEnvironment.m_brushButtonFace);
    return TRUE;
}

// Draws from the back to the front: backgrounds, frame, tabs, splitter, resize bar. The order
// matters because later steps paint over earlier ones. Pens, brushes, fonts and clipping selected
// on the way are undone when saved goes out of scope.
void CZUDPTabWnd::Paint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bOnTop = m_location == TabLocationTop;
    const CRect& strip = m_rectTabsArea;

    // Taken before any clipping is changed here, so it holds the area that needs painting.
    // DrawTabClipped uses it to skip tabs outside that area.
    pDC->GetClipBox(m_rectCurrClip);
    COLORREF clrDark = 0, clrText = 0, clrHighlight = 0, clrFace = 0, clrDarkShadow = 0, clrLight = 0;
    CBrush* pbrFace = nullptr;
    CBrush* pbrText = nullptr;
    pManager->GetTabFrameColors(this, clrDark, clrText, clrHighlight, clrFace, clrDarkShadow, clrLight, pbrFace,
                                pbrText);
    CPen penDark(PS_SOLID, 1, clrDark);
    CPen penText(PS_SOLID, 1, clrText);
    CPen penHighlight(PS_SOLID, 1, clrHighlight);
    // Saved after the pens are made: the DC lets them go before they are
    // deleted.
    ScopedSaveDC saved(pDC->GetSafeHdc());
    if (pbrFace != nullptr)
        pDC->SelectObject(pbrFace);
    pDC->SelectObject(&penDark);

    // From here c is the client area without the resize bar, which is drawn separately at the end.
    CRect c;
    GetClientRect(&c);
    if (m_nResizeMode == ResizeBarRight)
        c.right -= m_rectResize.Width();
    else if (m_nResizeMode == ResizeBarBottom)
        c.bottom -= m_rectResize.Height();
    const int b = GetTabBorderSize();
    // The band reaches from the client edge on the tabs' side to the strip's far edge, over the
    // full width of c.
    CRect band = c;
    if (bOnTop)
        band.bottom = strip.bottom;
    else
        band.top = strip.top;

    // The fills below cover the whole of c, so without this they would paint over the tabs'
    // windows.
    pDC->ExcludeClipRect(&m_rectWndArea);

    // When the manager reports that it has filled the area, the plain fill here and the frame's
    // bands further down are left out, as they would cover its work.
    const BOOL bHandled = pManager->FillTabAreaWithTabColor(pDC, c, this);
    if (!m_bDrawFrame && !bHandled && pbrFace != nullptr)
        pDC->FillRect(c, pbrFace);
    pManager->FillTabsAreaBackground(pDC, band, this);

    // The frame round the window area.
    CRect r = c;
    // Without a border the frame overlaps the strip by one pixel row. With strip.bottom at 24, r
    // starts at row 23, the strip's last row.
    if (b == 0) {
        if (bOnTop)
            r.top = strip.bottom - 1;
        else
            r.bottom = strip.top + 1;
        pDC->FrameRect(r, m_bFlat ? pbrText : pbrFace);
    } else {
        const int nEdge = bOnTop ? strip.bottom : strip.top;
        // A flat window keeps the frame round the whole of c and marks the strip's edge with a
        // line at nEdge; otherwise the frame starts at the strip's edge.
        if (!m_bFlat) {
            if (bOnTop)
                r.top = strip.bottom;
            else
                r.bottom = strip.top;
        }
        if (!m_bFlatFrame) {
            if (m_bDrawFrame) {
                pDC->Draw3dRect(r, clrHighlight, clrDarkShadow);
                r.DeflateRect(1, 1);
                pDC->Draw3dRect(r, clrLight, clrDark);
                r.DeflateRect(1, 1);
                if (!bHandled && !r.IsRectEmpty()) {
                    FillFrameBands(pDC, r, b, b, m_rectWndArea, bOnTop);
                    if (m_bFlat) {
                        pDC->SelectObject(&penText);
                        StrokeTabLine(pDC, r.left + b, nEdge, r.right - b, nEdge);
                    }
                    // The two outer lines have already moved r in by 2, so b - 2 more puts the
                    // inner edge b pixels from the outside. With b = 5 that is 2 + 3.
                    if (b > 2)
                        r.DeflateRect(b - 2, b - 2);
                    if (!r.IsRectEmpty())
                        pDC->Draw3dRect(r, clrDarkShadow, clrHighlight);
                } else if (bHandled) {
                    r.DeflateRect(2, 2);
                }
            }
        } else {
            // Copied before r shrinks, because the outer frame is drawn last, round the bands.
            CRect f(c.left, r.top, c.right, r.bottom);
            if (m_bFlat) {
                if (bOnTop)
                    f.top = strip.bottom - 1;
                else
                    f.bottom = strip.top + 1;
            }
            r.DeflateRect(1, 1);
            if (m_bDrawFrame && !bHandled && !r.IsRectEmpty())
                FillFrameBands(pDC, r, b, b + 1, m_rectWndArea, bOnTop);
            if (m_bFlat) {
                pDC->SelectObject(&penText);
                StrokeTabLine(pDC, r.left + b, nEdge, r.right - b, nEdge);
            }
            // With no tab height the outline takes the face colour on all sides and the manager is
            // not asked to draw a frame.
            if (GetTabHeight() == 0)
                pDC->Draw3dRect(f, clrFace, clrFace);
            else
                pManager->DrawTabFrame(pDC, this, f, m_bDrawFrame ? clrDark : clrFace,
                                       bOnTop ? &penHighlight : &penText);
        }
    }

    // Draws three sides only, up the left, along the top and down the right, and leaves the side
    // towards the window area open. When m_bMiddleClickCloses is set, the manager's option must
    // also allow it.
    if (m_bTopEdge && bOnTop && (!m_bMiddleClickCloses || pManager->QueryMDITabsOption())) {
        pDC->SelectObject(&penDark);
        pDC->MoveTo(c.left, strip.bottom);
        pDC->LineTo(c.left, c.top);
        pDC->LineTo(c.right - 1, c.top);
        pDC->LineTo(c.right - 1, strip.bottom);
    }

    pDC->SelectObject(TabFont(FALSE));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(g_uiEnvironment.m_colorButtonText);

    // A strip under 6 pixels in either direction shows no tabs; the splitter and resize bar are
    // still drawn.
    if (strip.Width() >= 6 && strip.Height() >= 6) {
        CRect rectClip = strip;
        rectClip.InflateRect(1, b);
        // Clip regions are measured in device units, so the rectangle is converted before the
        // region is made from it.
        pDC->LPtoDP(&rectClip);
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(&rectClip);

        // The visual manager restores the DC after each tab, so the strip's
        // clipping stays selected through the tabs.
        pDC->SelectClipRgn(&rgnClip);
        if (m_bFlat)
            pDC->SelectObject(&penText);
        // Where neighbours overlap, the lower index ends up on top, and the active tab above both.
        // With four tabs and tab 1 active the order is 3, 2, 0, 1.
        for (int i = m_iTabsNum - 1; i >= 0; --i) {
            CZUDPTabInfo* pTab = m_arTabs[i];
            if (!pTab->m_bVisible || i == m_iActiveTab)
                continue;
            // The drawing methods receive the tab but not its index; they pass m_iCurTab to the
            // manager, so it must be set before each call.
            m_iCurTab = i;
            if (m_bFlat) {
                DrawTab(pDC, pTab, FALSE);
            } else {
                DrawTabClipped(pDC, pTab, FALSE);
            }
        }

        CZUDPTabInfo* pActive = GetTab(m_iActiveTab);
        if (pActive != nullptr) {
            pDC->SetTextColor(g_uiEnvironment.m_colorWindowText);
            m_iCurTab = m_iActiveTab;
            if (m_bFlat) {
                if (m_brActiveTab.m_hObject != nullptr)
                    pDC->SelectObject(&m_brActiveTab);
                pDC->SelectObject(&m_fntTabsBold);
                pDC->SetTextColor(GetActiveTabTextColor());
                pDC->SelectObject(&penText);
                DrawTab(pDC, pActive, TRUE);
                // The active flat tab joins the window area.
                const CRect& rectTab = pActive->m_rect;
                // A tab scrolled out to the left gets no joining line, and one partly scrolled out
                // has its line start inside the strip. With strip.left at 4 and a tab from -10 to
                // 30, pixels 5 to 29 are drawn.
                if (rectTab.right > strip.left + 1) {
                    CPen penJoin(PS_SOLID, 1, GetActiveTabBackColor());
                    pDC->SelectObject(&penJoin);
                    const int y = bOnTop ? rectTab.bottom : rectTab.top;
                    StrokeTabLine(pDC, std::max<int>(rectTab.left, strip.left) + 1, y, rectTab.right, y);
                    // Puts penText back before penJoin is destroyed at the end of this block, as a
                    // pen must not be deleted while selected.
                    pDC->SelectObject(&penText);
                }
            } else {
                // In an MDI tab strip the bold font also requires the window to be the active one
                // in its tab group.
                if (m_bIsActiveTabBold && !(IsMDITabStrip() && !m_bIsActiveInMDITabGroup))
                    pDC->SelectObject(&g_uiEnvironment.m_fontBold);
                DrawTabClipped(pDC, pActive, TRUE);
            }
        }
        // Lifts the strip's clipping, so that the splitter and the lines below can be drawn
        // outside it.
        pDC->SelectClipRgn(static_cast<CRgn*>(nullptr));
    }

    if (!m_rectTabSplitter.IsRectEmpty()) {
        CRect rectSplitter = m_rectTabSplitter;
        if (pbrFace != nullptr)
            pDC->FillRect(rectSplitter, pbrFace);
        pDC->Draw3dRect(rectSplitter, clrDarkShadow, clrDark);
        rectSplitter.DeflateRect(1, 1);
        pDC->Draw3dRect(rectSplitter, clrHighlight, clrDark);
    }

    // With the tabs scrolled, a line just left of the strip closes off the tabs cut there.
    if (m_bFlat && m_nTabsHorzOffset > 0) {
        pDC->SelectObject(&penText);
        if (bOnTop)
            StrokeTabLine(pDC, strip.left - 1, strip.bottom, strip.left - 1, strip.top + 2);
        else
            StrokeTabLine(pDC, strip.left - 1, strip.top + 1, strip.left - 1, strip.bottom - 2);
    }

    if (!m_rectResize.IsRectEmpty())
        pManager->DrawTabsAreaEdge(pDC, this, m_nResizeMode == ResizeBarRight, m_rectResize, pbrFace, &penDark);
}

void CZUDPTabWnd::DrawTabClipped(CDC* pDC, CZUDPTabInfo* pTab, BOOL bActive)
{
    if (pTab == nullptr || !pTab->m_bVisible)
        return;
    // In these styles a tab that starts left of the strip is left out whole instead of being drawn
    // cut.
    if ((m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7) && pTab->m_rect.left < m_rectTabsArea.left)
        return;
    CRect rectCommon;
    // An empty clip box counts as no limit, so the tab is drawn; otherwise it must share some area
    // with the box.
    if (!m_rectCurrClip.IsRectEmpty() && !rectCommon.IntersectRect(m_rectCurrClip, pTab->m_rect))
        return;
    CZUDPVisualManager::GetActiveManager()->DrawTab(pDC, pTab->m_rect, m_iCurTab, bActive, this);
}

// Used for flat tabs. Unlike DrawTabClipped it tests neither the clip box nor the strip's left
// edge.
void CZUDPTabWnd::DrawTab(CDC* pDC, CZUDPTabInfo* pTab, BOOL bActive)
{
    if (pTab == nullptr || !pTab->m_bVisible)
        return;
    CZUDPVisualManager::GetActiveManager()->DrawTab(pDC, pTab->m_rect, m_iCurTab, bActive, this);
}

void CZUDPTabWnd::DrawTabDragRect(const CRect& rectNew, const CRect& rectOld)
{
    // When the new rectangle is empty the thickness is measured from the old one.
    const CRect& rectTrack = rectNew.IsRectEmpty() ? rectOld : rectNew;
    // Half the bar's thickness plus one makes the two sides of the outline meet, so the bar shows
    // solid. For a bar 6 wide each side is 4, and 4 + 4 covers it.
    const int nThickness =
        (m_nResizeMode == ResizeBarRight ? rectTrack.Width() : rectTrack.Height()) / 2 + 1;
    const CSize size(nThickness, nThickness);
    CWnd* pDesktop = CWnd::FromHandle(::GetDesktopWindow());
    // The desktop's DC lets the outline be drawn beyond this window's own edges.
    CWindowDC dc(pDesktop);
    dc.DrawDragRect(&rectNew, size, &rectOld, size);
}
