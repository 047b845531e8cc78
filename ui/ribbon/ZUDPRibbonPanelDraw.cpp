// Painting a laid-out panel, and the panel's layout as a vertical menu in
// a popup.
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include "framework/win/DC.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <algorithm>

namespace {

// Paints a panel from stored rectangles and computes those rectangles when the panel is shown as a
// menu. The layout gives each element its rectangle and Draw only reads them, so a layout must
// come before painting. An empty rectangle means "not shown", so this test rejects it before
// comparing it with the clip box. Draw paints one of three bodies: the default button, the gallery
// or the plain elements. LayOutAsMenu either measures a popup or places the items in a given
// rectangle.
BOOL MeetsClip(const CRect& rect, const CRect& rectClip)
{
    CRect rectCommon;
    return !rect.IsRectEmpty() && rectCommon.IntersectRect(rect, rectClip);
}

} // namespace

void CZUDPRibbonPanel::Draw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CRect rectClip;
    pDC->GetClipBox(rectClip);
    if (!MeetsClip(m_rect, rectClip))
        return;

    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // Saved after the early returns and put back at the end, because drawing the body changes the
    // text colour.
    const COLORREF clrOldText = pDC->GetTextColor();
    COLORREF clrText = g_uiEnvironment.m_colorButtonText;
    // The fill also chooses the text colour; a gallery, or a panel without a category, keeps the
    // button colour and gets no fill here.
    if (m_pParentCategory != nullptr && m_pPaletteButton == nullptr)
        clrText = pManager->FillRibbonPanel(pDC, this, m_rect);

    if (!m_rectCaption.IsRectEmpty() && pDC->RectVisible(m_rectCaption))
        pManager->DrawRibbonPanelCaption(pDC, this, m_rectCaption);
    if (!m_btnLaunch.m_rect.IsRectEmpty() && pDC->RectVisible(m_btnLaunch.m_rect))
        m_btnLaunch.OnDraw(pDC);

    pDC->SetTextColor(clrText);
    if (!m_btnDefault.m_rect.IsRectEmpty()) {
        // Collapsed: the default button stands for everything else.
        if (pDC->RectVisible(m_btnDefault.m_rect))
            m_btnDefault.OnDraw(pDC);
    } else if (m_pPaletteButton != nullptr) {
        DrawGallery(pDC, clrText);
    } else {
        if (m_bMenuMode && m_bMenuImageBar && m_pParentMenuBar != nullptr)
            pManager->FillBarBackground(pDC, m_pParentMenuBar, m_rect, m_rect);
        // In a menu, the item whose sub-menu is open keeps its hot look
        // while the mouse is elsewhere.
        CZUDPBaseRibbonElement* pDropped = nullptr;
        // A highlighted item takes precedence, and the search stops at the first match, so at most
        // one item is drawn hot this way.
        if (m_bMenuMode && m_pHighlighted == nullptr) {
            for (INT_PTR i = 0; i < m_arElements.GetSize() && pDropped == nullptr; ++i) {
                if (m_arElements[i]->IsDroppedDown())
                    pDropped = m_arElements[i];
            }
        }
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CZUDPBaseRibbonElement* pElement = m_arElements[i];
            if (!MeetsClip(pElement->m_rect, rectClip))
                continue;
            // Set again for each element, since an OnDraw may leave another colour behind.
            pDC->SetTextColor(clrText);
            if (pElement == pDropped) {
                // The flag is changed for this one call only; left set, it would outlast the open
                // sub-menu.
                const BOOL bWasHot = pElement->m_bIsHighlighted;
                pElement->m_bIsHighlighted = TRUE;
                pElement->OnDraw(pDC);
                pElement->m_bIsHighlighted = bWasHot;
            } else {
                pElement->OnDraw(pDC);
            }
        }
    }
    pDC->SetTextColor(clrOldText);
}

void CZUDPRibbonPanel::LayOutAsMenu(CDC* pDC, const CRect& rect)
{
    m_bMenuOverflow = FALSE;
    m_nXMargin = 0;
    m_nYMargin = 0;
    const int nImageWidth = m_pParentCategory != nullptr ? m_pParentCategory->GetImageSize(TRUE).cx : 0;
    const int nMenuImageWidth = CZUDPToolBar::GetMenuItemImageSize().cx;
    // An empty rectangle asks for a measurement: items keep their natural width until the last
    // loop evens them out.
    const BOOL bSizing = rect.IsRectEmpty();

    int y = 0;
    int nScrollOffset = 0;
    int nWidest = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        // Here the offset is an element index, unlike the pixel offset in ScrollGallery. With
        // items 20 high and an offset of 2, nScrollOffset becomes 40.
        if (i == m_nGalleryOffset)
            nScrollOffset = y;
        pElement->OnCalcTextSize(pDC);
        pElement->ReduceSize(FALSE);
        pElement->SetTextAlwaysOnRight(TRUE);
        CSize size = pElement->GetSize(pDC);
        // Emptying the rectangle drops any earlier position, so the later loops and Draw skip the
        // item.
        if (size == CSize(0, 0)) {
            pElement->m_rect.SetRectEmpty();
            continue;
        }
        if (!bSizing) {
            size.cx = rect.Width();
            // Texts line up after the menu's image bar.
            if (m_bMenuImageBar)
                pElement->SetTextIndent(nMenuImageWidth);
        }
        pElement->m_rect = CRect(CPoint(rect.left, rect.top + y), size);
        y += size.cy;
        nWidest = std::max<int>(nWidest, size.cx);
    }

    // The item at the menu's offset comes first; items above it move out
    // of sight.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        if (pElement->m_rect.IsRectEmpty())
            continue;
        if (nScrollOffset > 0)
            pElement->m_rect.OffsetRect(0, -nScrollOffset);
        // Tested after the shift, so it tells whether items remain below. Three items of 20 in a
        // height of 50 overflow (60 > 50); starting at the second, the last ends at 40 and fits.
        if (!bSizing && pElement->m_rect.bottom > rect.bottom)
            m_bMenuOverflow = TRUE;
    }

    m_nUsedWidth = nWidest;
    if (m_bMenuImageBar)
        m_nUsedWidth += 2 * CZUDPVisualManager::GetActiveManager()->GetMenuImageMargin() + nMenuImageWidth;

    if (bSizing) {
        // Every item as wide as the widest; separators start after the
        // image column.
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CZUDPBaseRibbonElement* pElement = m_arElements[i];
            if (pElement->m_rect.IsRectEmpty())
                continue;
            // The right edge is derived from the left one, so it must be set before a separator's
            // left edge moves.
            pElement->m_rect.right = pElement->m_rect.left + m_nUsedWidth;
            if (pElement->IsSeparator())
                pElement->m_rect.left += nImageWidth;
            pElement->OnAfterChangeRect(pDC);
        }
    }

    m_rect = rect;
    // The height counts all items, including those scrolled out above, so it can exceed the given
    // rectangle.
    m_rect.bottom = m_rect.top + y;
    m_rect.right = m_rect.left + m_nUsedWidth;
}
