// The panel as the host of a gallery's drop-down: menu items above and
// below, the gallery items and their group captions in between, and the
// vertical scroll bar of the items.
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <algorithm>

#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

namespace {

enum GalleryRole { kGalleryItem, kGalleryCaption, kGalleryMenuItem };

GalleryRole RoleOf(const CZUDPBaseRibbonElement* pElement)
{
    CZUDPBaseRibbonElement* p = const_cast<CZUDPBaseRibbonElement*>(pElement);
    if (p->IsKindOf(RUNTIME_CLASS(CZUDPRibbonPaletteIcon)))
        return kGalleryItem;
    // A caption holds itself as its data; a copy in a drop-down holds
    // the caption it was copied from.
    if (p->IsKindOf(RUNTIME_CLASS(CZUDPRibbonLabel)) && p->GetData() != 0 &&
        (p->GetData() == (DWORD_PTR)p || p->GetData() == (DWORD_PTR)p->GetSourceElement()))
        return kGalleryCaption;
    return kGalleryMenuItem;
}

// The undo list keeps its menu items without the image column and the
// shared background.
BOOL IsUndoList(const CZUDPRibbonPaletteButton* pButton)
{
    return pButton != nullptr &&
           const_cast<CZUDPRibbonPaletteButton*>(pButton)->IsKindOf(RUNTIME_CLASS(CZUDPRibbonUndoButton));
}

// A caption whose group has no name: only the gap is left of it.
BOOL IsEmptyCaption(const CZUDPBaseRibbonElement* pElement)
{
    CString str = pElement->GetText();
    str.Trim();
    return str.IsEmpty();
}

enum { kSizingHeight = 32676 };

// What the steps of a gallery layout share.
struct GalleryLayout {
    CZUDPRibbonPanel& panel;
    CDC* pDC;
    BOOL bUndo;              // the undo list: no image column
    BOOL bNoScrollBar;       // a sizing pass of a drop-down that cannot be resized
    int cxScroll;            // the scroll bar's width (0 without one)
    CRect rectIn;            // the rectangle given (a sizing pass: a tall one)
    CRect rect;              // the panel's rectangle, the scroll bar included
    int nRightLimit;         // the right edge of the gallery items
    int cyMenuItem = 0;      // the height of every menu item
    int cxImageColumn = 0;   // the menu items' image column
    int y = 0;               // the top of what comes next
    int nBelow = 0;          // menu items below the gallery
    int nGalleryTop = 0;     // the gallery items between these two
    int nGalleryBottom = 0;
    int nLastBottom = 0;     // the bottom of the last gallery row
};

// The rectangles a gallery lays out in, from the one it is given.
struct GalleryBounds {
    CRect rectIn;      // the given one; a sizing pass (no bottom) is made tall
    CRect rect;        // the panel's: a fitted one holds the scroll bar, another grows by it
    int nRightLimit;   // the right edge of the gallery items
};

GalleryBounds GalleryBoundsFor(const CRect& rectGiven, BOOL bFitToRect, int cxScroll)
{
    GalleryBounds bounds;
    bounds.rectIn = rectGiven;
    if (bounds.rectIn.bottom <= 0)
        bounds.rectIn.bottom = bounds.rectIn.top + kSizingHeight;
    bounds.rect = bounds.rectIn;
    bounds.nRightLimit = bounds.rectIn.right;
    if (bFitToRect)
        bounds.nRightLimit = bounds.rect.right - cxScroll;
    else
        bounds.rect.right += cxScroll;
    return bounds;
}

// Menu items: measured, as wide as the panel, as high as the tallest.
void MeasureGalleryMenuItems(GalleryLayout& g)
{
    CZUDPRibbonPanel& panel = g.panel;
    for (INT_PTR i = 0; i < panel.m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        if (RoleOf(pElement) != kGalleryMenuItem)
            continue;
        pElement->OnCalcTextSize(g.pDC);
        CZUDPRibbonButton* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
        if (pButton == nullptr || !pButton->HasImage(FALSE)) {
            pElement->ReduceSize(TRUE);
            pElement->ReduceSize(FALSE);
        }
        pElement->SetTextAlwaysOnRight(TRUE);
        const CSize size = pElement->GetSize(g.pDC);
        g.cyMenuItem = std::max<int>(g.cyMenuItem, size.cy);
        g.cxImageColumn = std::max<int>(g.cxImageColumn, pElement->GetImageSize(CZUDPBaseRibbonElement::kSmallImage).cx);
    }
    if (g.cxImageColumn == 0 && !g.bUndo) {
        if (panel.m_pParentCategory != nullptr)
            g.cxImageColumn = panel.m_pParentCategory->GetImageSize(FALSE).cx;
        else
            g.cxImageColumn = 2 * CZUDPVisualManager::GetActiveManager()->GetMenuImageMargin() +
                              CZUDPToolBar::GetMenuItemImageSize().cx;
    }
}

// Items above the gallery from the top.
void PlaceMenuItemsAbove(GalleryLayout& g)
{
    CZUDPRibbonPanel& panel = g.panel;
    const CRect& rect = g.rect;
    g.y = rect.top;
    for (INT_PTR i = 0; i < panel.m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        if (RoleOf(pElement) != kGalleryMenuItem || !pElement->m_bGalleryFlag)
            continue;
        pElement->SetTextIndent(g.cxImageColumn);
        pElement->m_rect = CRect(rect.left, g.y, rect.right, g.y + g.cyMenuItem);
        g.y += g.cyMenuItem;
    }
    if (g.y > rect.top)
        panel.m_rectGalleryTop = CRect(rect.left, rect.top, rect.right, g.y);
}

// The menu items below the gallery go one under the other from yBelow.
void StackMenuItemsBelow(GalleryLayout& g, int& yBelow)
{
    CZUDPRibbonPanel& panel = g.panel;
    for (INT_PTR i = 0; i < panel.m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        if (RoleOf(pElement) != kGalleryMenuItem || pElement->m_bGalleryFlag)
            continue;
        pElement->SetTextIndent(g.cxImageColumn);
        pElement->m_rect = CRect(g.rect.left, yBelow, g.rect.right, yBelow + g.cyMenuItem);
        yBelow += g.cyMenuItem;
    }
}

// Items below the gallery: with a fitted rectangle they sit at its
// bottom now.
void PlaceMenuItemsBelowFitted(GalleryLayout& g)
{
    CZUDPRibbonPanel& panel = g.panel;
    const CRect& rect = g.rect;
    g.nBelow = 0;
    for (INT_PTR i = 0; i < panel.m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        if (RoleOf(pElement) == kGalleryMenuItem && !pElement->m_bGalleryFlag)
            ++g.nBelow;
    }
    g.nGalleryBottom = rect.bottom;
    if (panel.m_bGalleryFitToRect && g.nBelow > 0) {
        int yBelow = rect.bottom - g.nBelow * g.cyMenuItem;
        panel.m_rectGalleryBottom = CRect(rect.left, yBelow, rect.right, rect.bottom);
        g.nGalleryBottom = yBelow - 4;
        StackMenuItemsBelow(g, yBelow);
    }
}

// Gallery items flow in rows; a caption ends a row and spans the width.
void FlowGalleryItems(GalleryLayout& g)
{
    CZUDPRibbonPanel& panel = g.panel;
    const CRect& rect = g.rect;
    g.nGalleryTop = g.y;
    const int nGap = panel.m_pPaletteButton->GetGroupCaptionGap();
    int& y = g.y;
    int x = rect.left;
    int cyRow = 0;
    g.nLastBottom = g.nGalleryTop;
    BOOL bFirst = TRUE;
    BOOL bItemSeen = FALSE;
    for (INT_PTR i = 0; i < panel.m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        const GalleryRole role = RoleOf(pElement);
        if (role == kGalleryMenuItem)
            continue;
        if (role == kGalleryCaption) {
            if (x > rect.left) {
                y += cyRow;
                x = rect.left;
                cyRow = 0;
            }
            if (!bFirst)
                y += 1;
            if (IsEmptyCaption(pElement)) {
                pElement->m_rect = CRect(rect.left, y, g.nRightLimit, y);
                if (bItemSeen)
                    y += nGap;
            } else {
                pElement->OnCalcTextSize(g.pDC);
                const CSize size = pElement->GetSize(g.pDC);
                pElement->m_rect = CRect(rect.left, y, g.nRightLimit, y + size.cy);
                y += size.cy + nGap;
            }
            g.nLastBottom = y;
            bFirst = FALSE;
            continue;
        }
        pElement->ReduceSize(FALSE);
        const CSize size = pElement->GetSize(g.pDC);
        if (x > rect.left && x + size.cx > g.nRightLimit) {
            y += cyRow;
            x = rect.left;
            cyRow = 0;
        }
        pElement->m_rect = CRect(x, y, x + size.cx, y + size.cy);
        x += size.cx;
        cyRow = std::max<int>(cyRow, size.cy);
        g.nLastBottom = std::max<int>(g.nLastBottom, pElement->m_rect.bottom);
        bFirst = FALSE;
        bItemSeen = TRUE;
    }
}

// Without a fitted rectangle the panel ends with the gallery's content (at
// most the given height) and the items below the gallery go under it.
void PlaceMenuItemsBelowContent(GalleryLayout& g)
{
    CZUDPRibbonPanel& panel = g.panel;
    CRect& rect = g.rect;
    rect.bottom = std::min<int>(g.nLastBottom, g.rectIn.bottom);
    int yBelow = rect.bottom + 4;
    const int nBelowTop = yBelow;
    StackMenuItemsBelow(g, yBelow);
    if (g.nBelow > 0) {
        panel.m_rectGalleryBottom = CRect(rect.left, nBelowTop, rect.right, yBelow);
        rect.bottom = yBelow;
    }
    g.nGalleryBottom = panel.m_rectGalleryBottom.IsRectEmpty() ? rect.bottom : panel.m_rectGalleryBottom.top;
}

// Border flags: a side is drawn where no element lies just beyond it.
void SetGalleryIconBorders(CZUDPRibbonPanel& panel)
{
    for (INT_PTR i = 0; i < panel.m_arElements.GetSize(); ++i) {
        CZUDPRibbonPaletteIcon* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, panel.m_arElements[i]);
        if (pIcon == nullptr || pIcon->m_rect.IsRectEmpty())
            continue;
        const CRect& r = pIcon->m_rect;
        const CPoint ptMid = r.CenterPoint();
        auto freeAt = [&panel](CPoint pt) {
            for (INT_PTR j = 0; j < panel.m_arElements.GetSize(); ++j) {
                if (panel.m_arElements[j]->m_rect.PtInRect(pt))
                    return FALSE;
            }
            return TRUE;
        };
        pIcon->m_bIsFirstInRow = freeAt(CPoint(r.left - 2, ptMid.y));
        pIcon->m_bIsLastInRow = freeAt(CPoint(r.right + 1, ptMid.y));
        pIcon->m_bIsFirstInColumn = freeAt(CPoint(ptMid.x, r.top - 2));
        pIcon->m_bIsLastInColumn = freeAt(CPoint(ptMid.x, r.bottom + 1));
    }
}

// The scroll bar's place: along the right edge of the panel, between the
// menu items above and below the gallery (the gallery's own top and
// bottom where there are none).
CRect GalleryScrollBarRect(const CRect& rectPanel, const CRect& rectTop, const CRect& rectBottom, int nGalleryTop,
                           int nGalleryBottom, int cxScroll)
{
    const int nTop = !rectTop.IsRectEmpty() ? rectTop.bottom + 1 : nGalleryTop;
    const int nBottom = (!rectBottom.IsRectEmpty() ? rectBottom.top - 1 : nGalleryBottom) - 1;
    return CRect(rectPanel.right - cxScroll, nTop, rectPanel.right, nTop + std::max(0, nBottom - nTop));
}

// The scroll bar along the right edge of the items, with a range when the
// content is taller than the gallery shows.
void UpdateGalleryScrollBar(const GalleryLayout& g)
{
    const CZUDPRibbonPanel& panel = g.panel;
    const CRect rectBar = GalleryScrollBarRect(g.rect, panel.m_rectGalleryTop, panel.m_rectGalleryBottom, g.nGalleryTop,
                                               g.nGalleryBottom, g.cxScroll);
    ::SetWindowPos(panel.m_hwndGalleryScrollBar, nullptr, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const int cyContent = g.nLastBottom - g.nGalleryTop;
    const int cyVisible = g.nGalleryBottom - g.nGalleryTop;
    if (cyVisible < cyContent) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = cyContent;
        si.nPage = (UINT)std::max(0, cyVisible);
        si.nPos = 0;
        ::SetScrollInfo(panel.m_hwndGalleryScrollBar, SB_CTL, &si, TRUE);
        ::SendMessage(panel.m_hwndGalleryScrollBar, SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0);
        ::EnableWindow(panel.m_hwndGalleryScrollBar, TRUE);
    } else {
        // Everything fits (also after the drop-down was made larger): the
        // range of a taller layout goes, or the wheel would still move the
        // items and cut the first row.
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        ::SetScrollInfo(panel.m_hwndGalleryScrollBar, SB_CTL, &si, TRUE);
        ::SendMessage(panel.m_hwndGalleryScrollBar, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0);
    }
}

} // namespace

void CZUDPRibbonPanel::LayOutAsGallery(CDC* pDC, const CRect& rectGiven)
{
    if (rectGiven == CRect(0, 0, 0, 0) || m_pPaletteButton == nullptr)
        return;
    m_nGalleryOffset = 0;
    m_nXMargin = 0;
    m_nYMargin = 0;
    const BOOL bSizing = rectGiven.bottom <= 0;
    const BOOL bNoScrollBar = bSizing && !m_pPaletteButton->IsMenuResizeEnabled();
    const int cxScroll = bNoScrollBar ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    const GalleryBounds bounds = GalleryBoundsFor(rectGiven, m_bGalleryFitToRect, cxScroll);
    GalleryLayout g{*this, pDC, IsUndoList(m_pPaletteButton), bNoScrollBar, cxScroll, bounds.rectIn, bounds.rect,
                    bounds.nRightLimit};
    m_rectGalleryTop.SetRectEmpty();
    m_rectGalleryBottom.SetRectEmpty();

    MeasureGalleryMenuItems(g);
    PlaceMenuItemsAbove(g);
    PlaceMenuItemsBelowFitted(g);
    FlowGalleryItems(g);
    if (!m_bGalleryFitToRect)
        PlaceMenuItemsBelowContent(g);
    m_rect = g.rect;
    m_nUsedWidth = g.rect.Width();
    SetGalleryIconBorders(*this);
    if (!g.bNoScrollBar && ::IsWindow(m_hwndGalleryScrollBar))
        UpdateGalleryScrollBar(g);
}

CSize CZUDPRibbonPanel::CalcGalleryMenuSize()
{
    if (m_pPaletteButton == nullptr)
        return CSize(-1, -1);
    const BOOL bUndo = IsUndoList(m_pPaletteButton);
    CWindowDC dc(nullptr);
    CFont* pOldFont = nullptr;
    CWnd* pWnd = m_pParentMenuBar != nullptr ? static_cast<CWnd*>(m_pParentMenuBar) : nullptr;
    if (pWnd != nullptr && IsLiveWindow(pWnd)) {
        if (HFONT hFont = (HFONT)pWnd->SendMessage(WM_GETFONT))
            pOldFont = dc.SelectObject(CFont::FromHandle(hFont));
    } else {
        pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    }
    const int nMenuExtra = bUndo ? 0
                                 : 2 * CZUDPVisualManager::GetActiveManager()->GetMenuImageMargin() +
                                       CZUDPToolBar::GetMenuItemImageSize().cx + 12;
    int cxMenu = 0;
    int cyMenu = 0;
    int cxCaption = 0;
    int cyCaption = 0;
    CSize sizeItem(0, 0);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        pElement->SetInitialMode();
        pElement->OnCalcTextSize(&dc);
        const CSize size = pElement->GetSize(&dc);
        switch (RoleOf(pElement)) {
        case kGalleryMenuItem:
            cxMenu = std::max<int>(cxMenu, size.cx + nMenuExtra);
            cyMenu += size.cy;
            break;
        case kGalleryCaption:
            cxCaption = std::max<int>(cxCaption, size.cx);
            cyCaption = std::max<int>(cyCaption, size.cy + m_pPaletteButton->GetGroupCaptionGap());
            break;
        case kGalleryItem:
            if (sizeItem == CSize(0, 0))
                sizeItem = size;
            break;
        }
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    const int cx = std::max<int>(cxMenu, ::GetSystemMetrics(SM_CXVSCROLL) + std::max<int>(cxCaption, sizeItem.cx));
    return CSize(cx, cyMenu + cyCaption + sizeItem.cy);
}

CRect CZUDPRibbonPanel::GetGalleryViewRect() const
{
    CRect rect = m_rect;
    if (!m_rectGalleryTop.IsRectEmpty())
        rect.top = m_rectGalleryTop.bottom;
    if (!m_rectGalleryBottom.IsRectEmpty())
        rect.bottom = m_rectGalleryBottom.top;
    return rect;
}

void CZUDPRibbonPanel::ScrollGallery(int nAmount, BOOL bRelative)
{
    const int nMove = bRelative ? nAmount : m_nGalleryOffset - nAmount;
    if (nMove == 0)
        return;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        if (RoleOf(pElement) != kGalleryMenuItem)
            pElement->m_rect.OffsetRect(0, nMove);
    }
    if (bRelative)
        m_nGalleryOffset -= nAmount;
    else
        m_nGalleryOffset = nAmount;
}

void CZUDPRibbonPanel::EnsureGalleryItemVisible(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr || !pElement->IsKindOf(RUNTIME_CLASS(CZUDPRibbonPaletteIcon)))
        return;
    const CRect rectView = GetGalleryViewRect();
    if (pElement->m_rect.top < rectView.top)
        ScrollGallery(rectView.top - pElement->m_rect.top);
    else if (pElement->m_rect.bottom > rectView.bottom)
        ScrollGallery(rectView.bottom - pElement->m_rect.bottom);
    else
        return;
    if (CWnd* pWnd = GetParentWnd()) {
        if (IsLiveWindow(pWnd))
            pWnd->RedrawWindow(rectView);
    }
    if (::IsWindow(m_hwndGalleryScrollBar))
        ::SetScrollPos(m_hwndGalleryScrollBar, SB_CTL, m_nGalleryOffset, TRUE);
}

void CZUDPRibbonPanel::DrawGallery(CDC* pDC, COLORREF clrText)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bUndo = IsUndoList(m_pPaletteButton);
    if (m_pParentMenuBar != nullptr && m_pPaletteButton->IsMenuBackgroundUnderItems() && !bUndo) {
        pManager->FillBarBackground(pDC, m_pParentMenuBar, m_rect, m_rect);
    } else if (m_pParentMenuBar != nullptr) {
        if (!m_rectGalleryTop.IsRectEmpty())
            pManager->FillBarBackground(pDC, m_pParentMenuBar, m_rectGalleryTop, m_rectGalleryTop);
        if (!m_rectGalleryBottom.IsRectEmpty() && !bUndo)
            pManager->FillBarBackground(pDC, m_pParentMenuBar, m_rectGalleryBottom, m_rectGalleryBottom);
    }

    CRect rectClip = m_rect;
    if (!m_rectGalleryTop.IsRectEmpty())
        rectClip.top = m_rectGalleryTop.bottom + 1;
    if (!m_rectGalleryBottom.IsRectEmpty())
        rectClip.bottom = m_rectGalleryBottom.top - 1;

    CZUDPToolBarImages& images = m_pPaletteButton->GetImages();
    const BOOL bImages = images.GetCount() > 0;
    CZUDPImageDrawState ds;
    BOOL bDrawing = FALSE;
    if (bImages) {
        if (images.GetAdaptedFaceColor() != g_uiEnvironment.m_colorBarFace) {
            images.RebuildDerivedImage(FALSE);
            images.RebuildDerivedImage(TRUE);
            images.SetAdaptedFaceColor(g_uiEnvironment.m_colorBarFace);
        }
        const CSize sizeIcon = m_pPaletteButton->GetIconSize();
        bDrawing = images.BeginDrawing(ds, sizeIcon.cx, sizeIcon.cy);
    }

    {
        ScopedSaveDC savedDC(pDC->GetSafeHdc());
        pDC->IntersectClipRect(rectClip);
        CRect rectBox;
        pDC->GetClipBox(rectBox);
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CZUDPBaseRibbonElement* pElement = m_arElements[i];
            if (RoleOf(pElement) == kGalleryMenuItem || pElement->m_rect.IsRectEmpty())
                continue;
            CRect rectMeet;
            if (!rectMeet.IntersectRect(pElement->m_rect, rectBox))
                continue;
            pDC->SetTextColor(clrText);
            pElement->OnDraw(pDC);
        }
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        if (RoleOf(pElement) != kGalleryMenuItem || pElement->m_rect.IsRectEmpty())
            continue;
        pDC->SetTextColor(clrText);
        pElement->OnDraw(pDC);
    }

    if (m_pParentMenuBar != nullptr) {
        if (!m_rectGalleryTop.IsRectEmpty()) {
            CRect r = m_rectGalleryTop;
            r.top = r.bottom - 1;
            pManager->DrawSeparator(pDC, m_pParentMenuBar, r, TRUE);
        }
        if (!m_rectGalleryBottom.IsRectEmpty()) {
            CRect r = m_rectGalleryBottom;
            r.bottom = r.top + 1;
            pManager->DrawSeparator(pDC, m_pParentMenuBar, r, TRUE);
        }
    }
    if (bDrawing)
        images.FinishDrawing(ds);
}
