// The visual manager's drawing of ribbon elements: category tabs, the
// category's frame and scroll buttons, panels and their captions, launch
// and collapsed-panel buttons, ribbon buttons with their menu parts,
// caption buttons, key tips, separators, colour swatches, marks and the
// colours of context categories.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <algorithm>

namespace {

// Serves two purposes: as a result it means that the caller gets no particular text colour, and as
// an argument to DrawBox it leaves out the fill or the border.
const COLORREF kRibbonNoColor = (COLORREF)-1;

// The end point x2, y2 is not painted. Callers that want a line to reach the last pixel of a
// rectangle therefore pass its exclusive right or bottom edge. The DC must not be null.
void RibbonLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    CPen pen(PS_SOLID, 1, clr);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOld);
}

// Contrast schemes count as few colours at any depth, so callers choose plain colours there too.
BOOL FewColors()
{
    return g_uiEnvironment.m_bitsPerPixel <= 8 || g_uiEnvironment.IsContrastColorScheme();
}

} // namespace

COLORREF CZUDPVisualManager::DrawRibbonHorizontalLine(CDC* pDC, CZUDPBaseRibbonElement*, int x1, int y, int x2)
{
    if (pDC != nullptr)
        RibbonLine(pDC, x1, y, x2, y, g_uiEnvironment.m_colorBarShadow);
    return kRibbonNoColor;
}

// Fill and outline show independent states: pressed or dropped down lightens the disc, highlighted
// or focused darkens its rim. The ellipse sits two pixels inside the element's rectangle.
void CZUDPVisualManager::DrawRibbonMainButton(CDC* pDC, CZUDPBaseRibbonElement* pElement)
{
    if (pDC == nullptr || pElement == nullptr)
        return;
    CRect rect = pElement->m_rect;
    rect.DeflateRect(2, 2);
    CBrush brush((pElement->IsPressed() || pElement->IsDroppedDown()) ? g_uiEnvironment.m_colorBarLight
                                                                        : g_uiEnvironment.m_colorBarFace);
    CPen pen(PS_SOLID, 1,
             (pElement->IsHighlighted() || pElement->IsFocused()) ? g_uiEnvironment.m_colorBarDarkShadow
                                                                   : g_uiEnvironment.m_colorBarShadow);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Ellipse(rect);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CZUDPVisualManager::DrawRibbonCategoryBorder(CDC* pDC, CZUDPRibbonCategory* pCategory, CRect rect)
{
    if (pDC == nullptr)
        return;
    // Gives up two pixels on the right and bottom, the same depth that is passed to DrawDropShadow
    // at the end, so the shadow has room inside the area handed in.
    rect.right -= 2;
    rect.bottom -= 2;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);

    CPen pen(PS_SOLID, 1, g_uiEnvironment.m_colorBarShadow);
    CPen* pOld = pDC->SelectObject(&pen);
    // Without a category the tab rectangle is empty, the gap is skipped and the top edge runs
    // unbroken.
    const CRect rectTab = pCategory != nullptr ? pCategory->GetTabRect() : CRect();
    // The top edge leaves a gap under the active tab, which opens into the
    // category.
    pDC->MoveTo(rect.left, rect.top);
    if (!rectTab.IsRectEmpty()) {
        // For a tab from 50 to 110 the first piece ends at x = 50 and the next starts at 108,
        // leaving 51 to 107 open. These ends meet the feet of the outline in
        // DrawRibbonCategoryTab, so the numbers must change together.
        pDC->LineTo(rectTab.left + 1, rect.top);
        pDC->MoveTo(rectTab.right - 2, rect.top);
    }
    // Continues from the current position, which is either the left corner or the right end of the
    // gap. The remaining sides follow clockwise and stop at the first pixel, already painted.
    pDC->LineTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.top);
    pDC->SelectObject(pOld);

    CZUDPDrawManager(*pDC).DrawDropShadow(rect, 2, 100, 75, nullptr, nullptr, m_colorMenuShadowBase, TRUE);
}

void CZUDPVisualManager::DrawRibbonCategoryScroll(CDC* pDC, CZUDPRibbonCategoryScroll* pScroll)
{
    if (pDC == nullptr || pScroll == nullptr)
        return;
    CRect rect = pScroll->m_rect;
    rect.bottom -= 1;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    // The tint follows the fill, which would otherwise cover it. Arrow and frame come last and so
    // stay untinted.
    if (pScroll->IsHighlighted())
        CZUDPDrawManager(*pDC).TintRect(rect, -1);
    BOOL bLeft = pScroll->m_bIsLeft;
    // In a right-to-left frame the arrow is turned round, so the button's own left flag no longer
    // matches the glyph.
    if (g_uiEnvironment.m_rightToLeftFrame)
        bLeft = !bLeft;
    DrawMenuGlyphCentered(pDC, bLeft ? MenuGlyphLargeArrowLeft : MenuGlyphLargeArrowRight, rect, MenuGlyphColorBlack);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
}

// Draws a separator, then the outline of an active or hot tab, and a background for the active one
// only. The text itself is left to the caller, who gets the bar text colour on every path.
COLORREF CZUDPVisualManager::DrawRibbonCategoryTab(CDC* pDC, CZUDPRibbonTab* pTab, BOOL bIsActive)
{
    if (pDC == nullptr || pTab == nullptr)
        return g_uiEnvironment.m_colorBarText;

    const CZUDPRibbonBar* pBar = pTab->GetOwningRibbonBar();
    const BOOL bMinimized = pBar != nullptr && pBar->IsMinimizedMode();
    const BOOL bDroppedDown = pTab->IsDroppedDown();
    // On a minimised bar no category is showing, so the active tab looks like the others until its
    // category is dropped down.
    const BOOL bDrawnActive = bIsActive && !(bMinimized && !bDroppedDown);
    // Keyboard focus counts as hot only on a minimised bar. A tab that is dropped down is never
    // drawn as hot.
    const BOOL bHot = (pTab->IsHighlighted() || (pTab->IsFocused() && bMinimized)) && !bDroppedDown;

    const CRect& r = pTab->m_rect;
    const int strength = pBar != nullptr ? pBar->m_nTabSeparatorStrength : 0;
    if (strength > 0) {
        // The separator darkens as the strength grows: 60 gives 70 percent of the face colour and
        // 100 gives 50. From 180 on it stays at 10 percent, so it never reaches black or a
        // negative value.
        const int percent = std::max(10, 100 - strength / 2);
        RibbonLine(pDC, r.right - 1, r.top + 3, r.right - 1, r.bottom,
             CZUDPColorArithmetic::ScaleColorPercent(g_uiEnvironment.m_colorBarFace, percent));
    }

    if (bDrawnActive || bHot) {
        // Traces the tab from its bottom left over two cut corners to its bottom right. The right
        // side is drawn two pixels further in than the left, which keeps the outline clear of the
        // separator at r.right - 1.
        POINT points[8] = {{r.left, r.bottom},          {r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 5},
                           {r.left + 3, r.top + 3},     {r.right - 5, r.top + 3},   {r.right - 3, r.top + 5},
                           {r.right - 3, r.bottom - 1}, {r.right - 2, r.bottom}};
        // A tab that is merely hot gets no fill, only the outline below.
        if (bDrawnActive) {
            ScopedSaveDC saved(pDC->GetSafeHdc());
            std::vector<POINT> device(points, points + 8);
            // Clip regions are measured in device units while the points are logical, so they are
            // converted in a copy. The outline below still needs the logical points.
            pDC->LPtoDP(device.data(), 8);
            CRgn rgn;
            // RGN_AND narrows the clip already in force instead of replacing it, so a partial
            // repaint stays within its area. If the region cannot be created, the fill covers the
            // whole rectangle with its corners.
            if (rgn.CreatePolygonRgn(device.data(), 8, WINDING))
                pDC->SelectClipRgn(&rgn, RGN_AND);
            const COLORREF clrContext =
                pTab->m_pCategory != nullptr ? GetRibbonContextCategoryColor(pTab->m_pCategory->GetContextColor())
                                             : kRibbonNoColor;
            // Focus takes precedence over the context colour, and that over the plain fills.
            // Outside these two cases a hot active tab gets the window colour.
            if (pTab->IsFocused())
                pDC->FillSolidRect(r, g_uiEnvironment.m_colorBarHighlight);
            else if (clrContext != kRibbonNoColor)
                pDC->FillSolidRect(r, clrContext);
            else
                pDC->FillRect(r, bHot ? &g_uiEnvironment.m_brushWindow : &g_uiEnvironment.m_brushBarFace);
        }
        // The saved DC state has gone out of scope here, so the outline is drawn without the tab's
        // clip. A polygon region leaves out its right and bottom edges and would cut pixels off
        // the line.
        CPen pen(PS_SOLID, 1, g_uiEnvironment.m_colorBarShadow);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->Polyline(points, 8);
        pDC->SelectObject(pOld);
    }
    return g_uiEnvironment.m_colorBarText;
}

// Paints the panel's state and outline and returns the text colour that suits it. Unless
// highlighted or holding a focused launch button, a panel keeps the background painted before the
// call.
COLORREF CZUDPVisualManager::FillRibbonPanel(CDC* pDC, CZUDPRibbonPanel* pPanel, CRect rectPanel)
{
    if (pDC == nullptr || pPanel == nullptr)
        return g_uiEnvironment.m_colorBarText;
    // Focus on the launch button marks the whole panel. The call ends here, so neither tint nor
    // etched outline covers the highlight.
    if (pPanel->HasLaunchButton() && pPanel->m_btnLaunch.IsFocused()) {
        pDC->FillRect(rectPanel, &g_uiEnvironment.m_brushHighlight);
        return g_uiEnvironment.m_colorHighlightText;
    }
    if (pPanel->m_bIsHighlighted)
        CZUDPDrawManager(*pDC).TintRect(rectPanel, -1);
    // Etched outline: a light frame with a shadow frame one pixel up and left.
    pDC->Draw3dRect(rectPanel, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarHighlight);
    // The shadow frame is drawn second and wins wherever the two cross. It reaches one pixel above
    // and left of the rectangle passed in, so that strip must belong to the panel.
    rectPanel.OffsetRect(-1, -1);
    pDC->Draw3dRect(rectPanel, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    return g_uiEnvironment.m_colorBarText;
}

void CZUDPVisualManager::DrawRibbonPanelCaption(CDC* pDC, CZUDPRibbonPanel* pPanel, CRect rectCaption)
{
    if (pDC == nullptr || pPanel == nullptr)
        return;
    // A caption from 0 to 100 shrinks to 1 to 97: one pixel on each side, then two more on the
    // right.
    rectCaption.DeflateRect(1, 1);
    rectCaption.right -= 2;
    const COLORREF clrText = FillRibbonPanelCaption(pDC, pPanel, rectCaption);
    CRect rectText = rectCaption;
    // Ends the text at the launch button's left edge, so a long name gets its ellipsis there. The
    // strip behind was already filled at full width and also runs under the button.
    if (pPanel->HasLaunchButton())
        rectText.right = pPanel->GetLaunchButtonRect().left;
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(pPanel->m_strName, rectText, DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(clrOld);
}

// Accepts a null DC and then only reports the text colour, which DrawRibbonLaunchButton depends
// on. A null panel counts as not highlighted.
COLORREF CZUDPVisualManager::FillRibbonPanelCaption(CDC* pDC, CZUDPRibbonPanel* pPanel, CRect rectCaption)
{
    const BOOL bHighlighted = pPanel != nullptr && pPanel->m_bIsHighlighted;
    if (pDC != nullptr)
        pDC->FillSolidRect(rectCaption, bHighlighted ? g_uiEnvironment.m_colorActiveCaption
                                                     : g_uiEnvironment.m_colorInactiveCaption);
    return bHighlighted ? g_uiEnvironment.m_colorCaptionText : g_uiEnvironment.m_colorInactiveCaptionText;
}

void CZUDPVisualManager::DrawRibbonLaunchButton(CDC* pDC, CZUDPRibbonLaunchButton* pButton, CZUDPRibbonPanel* pPanel)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    FillRibbonButton(pDC, pButton);
    int nColor = MenuGlyphColorBlack;
    // Disabled is tested first, so a disabled button stays grey even under the pointer. A
    // highlighted one keeps the black mark.
    if (pButton->IsDisabled()) {
        nColor = MenuGlyphColorGray;
    } else if (!pButton->IsHighlighted()) {
        // On a dark caption strip the mark is white.
        const COLORREF clrCaption = FillRibbonPanelCaption(nullptr, pPanel, CRect());
        // Text with all three channels at 193 or more is taken as light, which implies a dark
        // strip. A single lower channel, as in pure yellow, keeps the mark black.
        if (GetRValue(clrCaption) >= 193 && GetGValue(clrCaption) >= 193 && GetBValue(clrCaption) >= 193)
            nColor = MenuGlyphColorWhite;
    }
    DrawMenuGlyphCentered(pDC, MenuGlyphDialogLauncher, pButton->m_rect, nColor);
    DrawRibbonButtonBorder(pDC, pButton);
}

// A button in the ordinary large layout gets its content only. The image-only and menu-item
// layouts also get the fill below and the border on top, in that order, so that neither hides the
// image.
void CZUDPVisualManager::DrawRibbonDefaultPanelButton(CDC* pDC, CZUDPRibbonDefaultPanelButton* pButton)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    if (!pButton->m_bImageOnly && !pButton->m_bMenuItemLayout) {
        DrawRibbonDefaultPanelButtonContent(pDC, pButton);
        return;
    }
    FillRibbonButton(pDC, pButton);
    DrawRibbonDefaultPanelButtonContent(pDC, pButton);
    DrawRibbonButtonBorder(pDC, pButton);
}

// Places the large image and the text for one of three layouts, with the menu item layout tested
// before image only. The text colour is not set here, so the caller's choice in the DC applies.
void CZUDPVisualManager::DrawRibbonDefaultPanelButtonContent(CDC* pDC, CZUDPRibbonDefaultPanelButton* pButton)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    const CRect rect = pButton->m_rect;
    const CSize sizeImage = pButton->GetImageSize(CZUDPRibbonButton::kLargeImage);
    // A size of zero in either direction means that there is no image; the text positions then
    // close up.
    const BOOL bHasImage = sizeImage.cx > 0 && sizeImage.cy > 0;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    if (pButton->m_bMenuItemLayout) {
        const int x = rect.left + 3;
        if (bHasImage) {
            const int y = rect.top + (rect.Height() - sizeImage.cy) / 2;
            pButton->DrawImage(pDC, CZUDPRibbonButton::kLargeImage, CRect(CPoint(x, y), sizeImage));
        }
        CRect rectText = rect;
        // With rect.left at 0 and an image 32 wide, the image covers 3 to 35 and the text starts
        // at 38. Without an image the text starts at 6.
        rectText.left = x + (bHasImage ? sizeImage.cx : 0) + 3;
        pDC->DrawText(pButton->m_strText, rectText, DT_VCENTER | DT_SINGLELINE);
    } else if (pButton->m_bImageOnly) {
        if (bHasImage) {
            const CPoint corner(rect.left + (rect.Width() - sizeImage.cx) / 2,
                                rect.top + (rect.Height() - sizeImage.cy) / 2);
            pButton->DrawImage(pDC, CZUDPRibbonButton::kLargeImage, CRect(corner, sizeImage));
        }
    } else {
        if (bHasImage) {
            // The image is centred across the button but fixed ten pixels below its top, which
            // leaves the lower part for the label drawn by DrawBottomText.
            const CPoint corner(rect.left + (rect.Width() - sizeImage.cx) / 2, rect.top + 10);
            pButton->DrawImage(pDC, CZUDPRibbonButton::kLargeImage, CRect(corner, sizeImage));
        }
        pButton->DrawBottomText(pDC, FALSE);
    }
    pDC->SetBkMode(oldMode);
}

void CZUDPVisualManager::DrawRibbonDefaultPanelButtonArrow(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect)
{
    if (pDC == nullptr)
        return;
    // A square as wide as the rectangle is high, set against the right edge. For 0,0,80,20 it
    // spans 60 to 80 and, once deflated, 61 to 79.
    CRect square(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);
    square.DeflateRect(1, 1);
    pDC->FillRect(square, &g_uiEnvironment.m_brushBarFace);
    pDC->Draw3dRect(square, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    CRect shadow = square;
    shadow.OffsetRect(0, 1);
    // The white copy, one pixel lower, must come first so that the black arrow covers all but its
    // lower rim.
    DrawMenuGlyphCentered(pDC, MenuGlyphArrowDown, shadow, MenuGlyphColorWhite);
    DrawMenuGlyphCentered(pDC, MenuGlyphArrowDown, square, MenuGlyphColorBlack);
}

// Paints the background for the button's state and returns the text colour this requires, or
// kRibbonNoColor if the usual one will do. Many elements draw their own content after this call
// and finish with DrawRibbonButtonBorder, so fill and border have to agree on the states.
COLORREF CZUDPVisualManager::FillRibbonButton(CDC* pDC, CZUDPRibbonButton* pButton)
{
    if (pDC == nullptr || pButton == nullptr)
        return kRibbonNoColor;

    // The cast is valid only because of this class test, which also admits classes derived from
    // the edit.
    if (pButton->IsKindOf(RUNTIME_CLASS(CZUDPRibbonEdit))) {
        const CZUDPRibbonEdit* pEdit = static_cast<CZUDPRibbonEdit*>(pButton);
        CRect rectFrame = pEdit->m_rect;
        // The frame starts at the edit field and not at the element's left edge, so a label in
        // front of the field stays outside it.
        rectFrame.left = pEdit->m_rectEdit.left;
        // Plain GDI drawing does not set the alpha that a glass frame needs, so the glass branches
        // go through the draw manager instead.
        if (!g_drawingOnGlass) {
            if (pEdit->IsDroppedDown() || pEdit->IsHighlighted())
                pDC->FillRect(pEdit->m_rectEdit, &g_uiEnvironment.m_brushWindow);
            else
                CZUDPDrawManager(*pDC).TintRect(pEdit->m_rectEdit, -1);
            pDC->Draw3dRect(rectFrame, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
        } else {
            CZUDPDrawManager(*pDC).DrawBox(rectFrame, g_uiEnvironment.m_colorWindow, g_uiEnvironment.m_colorBarShadow);
        }
        return kRibbonNoColor;
    }

    // Entries drawn as menu lines show nothing but the highlight bar, and its text colour goes
    // back to the caller. Buttons that keep their button look inside a menu pass on to the code
    // below.
    if (pButton->IsInMenuMode() && !pButton->DrawsAsButtonInMenu()) {
        if (!pButton->IsHighlighted())
            return kRibbonNoColor;
        pDC->FillRect(pButton->m_rect, &g_uiEnvironment.m_brushHighlight);
        return g_uiEnvironment.m_colorHighlightText;
    }

    // Only the checked state without the pointer gets a fill. A highlighted button is told apart
    // by its border alone.
    if (pButton->IsChecked() && !pButton->IsHighlighted()) {
        if (g_drawingOnGlass)
            CZUDPDrawManager(*pDC).DrawBox(pButton->m_rect, g_uiEnvironment.m_colorWindow, kRibbonNoColor);
        else
            CZUDPToolBarImages::FillLightRect(pDC, pButton->m_rect);
    }
    return kRibbonNoColor;
}

// Highlighting counts only on an enabled control; a disabled one looks the same as an idle one.
// Each of the two looks has a separate way of drawing on glass.
void CZUDPVisualManager::FillRibbonControlArea(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect, BOOL bIsHighlighted,
                                               BOOL bIsDisabled)
{
    if (pDC == nullptr)
        return;
    if (bIsHighlighted && !bIsDisabled) {
        if (g_drawingOnGlass)
            CZUDPDrawManager(*pDC).DrawBox(rect, g_uiEnvironment.m_colorWindow, kRibbonNoColor);
        else
            pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
        return;
    }
    if (g_drawingOnGlass) {
        CZUDPDrawManager(*pDC).DrawBox(rect, g_uiEnvironment.m_colorBarFace, kRibbonNoColor);
    } else {
        pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
        // Without the face fill first, the tint would build up on whatever was there before.
        CZUDPDrawManager(*pDC).TintRect(rect, -1);
    }
}

void CZUDPVisualManager::DrawRibbonButtonBorder(CDC* pDC, CZUDPRibbonButton* pButton)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    // An edit has already received its frame in FillRibbonButton.
    if (pButton->IsKindOf(RUNTIME_CLASS(CZUDPRibbonEdit)))
        return;
    if (pButton->IsInMenuMode() && pButton->IsChecked() && !pButton->IsHighlighted())
        return;
    // An idle button has no border. The flat look depends on this early return, which also skips
    // the divider of the menu part.
    if (!pButton->IsHighlighted() && !pButton->IsChecked() && !pButton->IsDroppedDown() && !pButton->IsFocused())
        return;

    const CRect rect = pButton->m_rect;
    if (g_drawingOnGlass)
        CZUDPDrawManager(*pDC).DrawBox(rect, kRibbonNoColor, g_uiEnvironment.m_colorBarShadow);
    else if (pButton->IsPressed() || pButton->IsChecked() || pButton->IsDroppedDown())
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
    else
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);

    // Empty when the button has no separate menu part, so there is nothing to divide.
    const CRect& rectMenu = pButton->m_rectMenu;
    if (rectMenu.IsRectEmpty())
        return;
    const COLORREF clr = g_uiEnvironment.m_colorBarShadow;
    if (g_drawingOnGlass) {
        CZUDPDrawManager dm(*pDC);
        // A menu part at the bottom is divided by a line along its top, one at the side by a line
        // along its left. The end points here are one less than those given to RibbonLine below,
        // whose LineTo stops short of the end.
        if (pButton->m_bMenuOnBottom)
            dm.DrawPixelLine(CPoint(rectMenu.left, rectMenu.top), CPoint(rectMenu.right - 1, rectMenu.top), clr);
        else
            dm.DrawPixelLine(CPoint(rectMenu.left, rectMenu.top), CPoint(rectMenu.left, rectMenu.bottom - 1), clr);
    } else if (pButton->m_bMenuOnBottom) {
        RibbonLine(pDC, rectMenu.left, rectMenu.top, rectMenu.right, rectMenu.top, clr);
    } else {
        RibbonLine(pDC, rectMenu.left, rectMenu.top, rectMenu.left, rectMenu.bottom, clr);
    }
}

// Fills the menu part and gives it a sunken edge, shadow on the top and left. The button itself is
// not consulted, so all states look alike.
void CZUDPVisualManager::FillRibbonButtonMenuArea(CDC* pDC, CZUDPRibbonButton*, CRect rectMenu)
{
    if (pDC == nullptr)
        return;
    pDC->FillRect(rectMenu, &g_uiEnvironment.m_brushButtonFace);
    pDC->Draw3dRect(rectMenu, g_uiEnvironment.m_colorButtonShadow, g_uiEnvironment.m_colorButtonHighlight);
}

// Shares the button's fill, just as DrawRibbonSubButtonBorder shares its border, so a change to
// either operation reaches sub-buttons as well.
COLORREF CZUDPVisualManager::FillRibbonSubButton(CDC* pDC, CZUDPRibbonButton* pButton)
{
    return FillRibbonButton(pDC, pButton);
}

void CZUDPVisualManager::DrawRibbonSubButtonBorder(CDC* pDC, CZUDPRibbonButton* pButton)
{
    DrawRibbonButtonBorder(pDC, pButton);
}

// Draws the small icon and title of the top-level window that holds the ribbon. The title is read
// from that window at each call, so nothing has to be kept in step when it changes.
void CZUDPVisualManager::DrawRibbonCaption(CDC* pDC, CZUDPBaseRibbonElement* pElement)
{
    if (pDC == nullptr || pElement == nullptr)
        return;
    CZUDPRibbonBar* pBar = pElement->GetOwningRibbonBar();
    // The window handle is tested first, since a bar without a window has no top-level parent to
    // ask for.
    CWnd* pFrame = pBar != nullptr && pBar->GetSafeHwnd() != nullptr ? pBar->GetTopLevelParent() : nullptr;
    if (pFrame == nullptr)
        return;

    const CRect rect = pElement->m_rect;
    CRect rectText = rect;
    BOOL bNewIcon = FALSE;
    const HICON hIcon = g_globalUtils.GetSmallWindowIcon(pFrame, bNewIcon);
    if (hIcon != nullptr) {
        const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
        const CRect rectIcon(CPoint(rect.left + 2, rect.top + (rect.Height() - cy) / 2), CSize(cx, cy));
        if (g_drawingOnGlass)
            g_uiEnvironment.DrawIconOnGlass(m_hThemeWindow, pDC, hIcon, rectIcon);
        else
            ::DrawIconEx(pDC->GetSafeHdc(), rectIcon.left, rectIcon.top, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
        // bNewIcon reports that the icon was created for this call, so it is destroyed here once
        // drawn. An icon that belongs to the window must not be destroyed.
        if (bNewIcon)
            ::DestroyIcon(hIcon);
        // With rect.left at 0 and a 16 pixel icon, the icon covers 2 to 18 and the text starts at
        // 22. Without an icon the title may use the full width.
        rectText.left = std::max<int>(rectText.left, rectIcon.right + 4);
    }

    CString strTitle;
    pFrame->GetWindowText(strTitle);
    const BOOL bRTL = (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    ScopedSaveDC saved(pDC->GetSafeHdc());
    // The bold font must be selected before the title is measured below, otherwise the fit would
    // be judged by the wrong widths.
    pDC->SelectObject(&g_uiEnvironment.m_fontBold);
    pDC->SetBkMode(TRANSPARENT);
    UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    if (bRTL)
        format |= DT_RIGHT | DT_RTLREADING;
    else if (pDC->GetTextExtent(strTitle).cx <= rectText.Width())
        format |= DT_CENTER;
    if (g_drawingOnGlass) {
        DrawTextOnGlass(pDC, strTitle, rectText, format, 10);
    } else {
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->DrawText(strTitle, rectText, format);
    }
}

void CZUDPVisualManager::DrawRibbonCaptionButton(CDC* pDC, CZUDPRibbonCaptionButton* pButton)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    FillRibbonButton(pDC, pButton);
    const int nGlyph = MenuGlyphOfSystemCommand(pButton->m_nID);
    // A negative value means that the command has no glyph. Such a button still gets its fill and
    // border.
    if (nGlyph >= 0)
        DrawMenuGlyphCentered(pDC, nGlyph, pButton->m_rect,
                              pButton->IsDisabled() ? MenuGlyphColorGray : MenuGlyphColorBlack);
    DrawRibbonButtonBorder(pDC, pButton);
}

void CZUDPVisualManager::DrawDefaultImagePlaceholder(CDC* pDC, CRect rect, BOOL bIsDisabled)
{
    if (pDC == nullptr)
        return;
    const CPoint c = rect.CenterPoint();
    // Right and bottom are exclusive, so the extra pixel makes the circle 11 pixels across with c
    // exactly in the middle.
    const CRect circle(c.x - 5, c.y - 5, c.x + 6, c.y + 6);
    // Few colours, a contrast scheme or an old system gets a flat GDI disc; otherwise the draw
    // manager paints the ellipse with a separate edge colour.
    if (FewColors() || g_uiEnvironment.m_is9x) {
        CBrush brush(bIsDisabled ? g_uiEnvironment.m_colorGrayText : RGB(0, 0x7F, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
        pDC->Ellipse(circle);
        // SelectStockObject returns a general GDI object and not a CPen, so the old pen goes back
        // by its handle. It must return before the brush only by habit of reverse order; what
        // counts is that the local brush is deselected before it is destroyed.
        pDC->SelectObject(pOldPen != nullptr ? pOldPen->m_hObject : nullptr);
        pDC->SelectObject(pOldBrush);
        return;
    }
    if (bIsDisabled)
        CZUDPDrawManager(*pDC).DrawEllipse(circle, g_uiEnvironment.m_colorGrayText, g_uiEnvironment.m_colorButtonShadow);
    else
        CZUDPDrawManager(*pDC).DrawEllipse(circle, 0x80D0A0, 0x2C7547);
}

void CZUDPVisualManager::DrawRibbonDoubleFrame(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect)
{
    if (pDC == nullptr)
        return;
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    // The light frame lies one pixel outside the rectangle passed in, so the caller must leave
    // that much room around it.
    rect.InflateRect(1, 1);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarHighlight);
}

void CZUDPVisualManager::FillRibbonWindowArea(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
}

void CZUDPVisualManager::DrawRibbonEtchedBar(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect)
{
    if (pDC == nullptr)
        return;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    // A shadow column with a light column right beside it reads as a groove along the left edge.
    // Both go over the face fill and so must follow it.
    pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), g_uiEnvironment.m_colorButtonShadow);
    pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), g_uiEnvironment.m_colorButtonHighlight);
}

// The base look adds nothing to a label, so the body is empty and the arguments are unnamed.
void CZUDPVisualManager::DrawRibbonLabelDecoration(CDC*, CZUDPRibbonLabel*, CRect) {}

// Makes no null test of its own, because both operations called here return at once for a null DC
// or icon.
void CZUDPVisualManager::DrawRibbonPaletteIcon(CDC* pDC, CZUDPRibbonPaletteIcon* pIcon)
{
    FillRibbonButton(pDC, pIcon);
    DrawRibbonButtonBorder(pDC, pIcon);
}

void CZUDPVisualManager::DrawRibbonPaletteButtonBorder(CDC* pDC, CZUDPRibbonPaletteButton*, CRect rect)
{
    if (pDC != nullptr)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
}

// Indexes run from 1 to 7; 0 and anything outside give kRibbonNoColor, which callers take as "no
// context colour". Both tables are read at index - 1, so they must keep the same length and order
// as the range test changes.
COLORREF CZUDPVisualManager::GetRibbonContextCategoryColor(int nColorIndex)
{
    static const COLORREF kNormal[7] = {0xA0A0FF, 0x37BDEF, 0x1BE5FD, 0x59BE71, 0xC4B580, 0xE0A372, 0xD1B2D6};
    static const COLORREF kFewColors[7] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x800000, 0xFF00FF};
    if (nColorIndex < 1 || nColorIndex > 7)
        return kRibbonNoColor;
    return FewColors() ? kFewColors[nColorIndex - 1] : kNormal[nColorIndex - 1];
}

COLORREF CZUDPVisualManager::FillRibbonContextCaption(CDC* pDC, CZUDPRibbonCategory* pCategory)
{
    const COLORREF clr = pCategory != nullptr ? GetRibbonContextCategoryColor(pCategory->GetContextColor()) : kRibbonNoColor;
    // A null category has already produced kRibbonNoColor, so this one test also protects the
    // access to pCategory below.
    if (pDC == nullptr || clr == kRibbonNoColor)
        return g_uiEnvironment.m_colorBarText;
    CRect rect = pCategory->m_rectContextCaption;
    // Keeps one pixel free above and below the coloured strip; the sides stay flush with the
    // category's caption rectangle.
    rect.DeflateRect(0, 1);
    if (g_drawingOnGlass)
        CZUDPDrawManager(*pDC).DrawBox(rect, clr, kRibbonNoColor);
    else
        pDC->FillSolidRect(rect, clr);
    return g_uiEnvironment.m_colorBarText;
}

// Draws a frame only under the pointer, one pixel inside the element, and sinks it while pressed.
// The background is untouched, and the result never names a text colour.
COLORREF CZUDPVisualManager::DrawRibbonElementFrame(CDC* pDC, CZUDPRibbonBar*, CZUDPBaseRibbonElement* pElement)
{
    if (pDC != nullptr && pElement != nullptr && pElement->IsHighlighted()) {
        CRect rect = pElement->m_rect;
        rect.DeflateRect(1, 1);
        if (pElement->IsPressed())
            pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
        else
            pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
    }
    return kRibbonNoColor;
}

void CZUDPVisualManager::DrawRibbonSliderZoomButton(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect, BOOL bIsZoomOut,
                                                    BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    if (pDC == nullptr)
        return;
    const CPoint c = rect.CenterPoint();
    // A fixed circle 15 pixels across around the centre; the size of the rectangle has no
    // influence.
    const CRect circle(c.x - 7, c.y - 7, c.x + 8, c.y + 8);
    // Pressed counts only while the pointer is also over the button, so dragging off it returns
    // the fill to normal.
    const COLORREF clrFill = (bIsPressed && bIsHighlighted) ? g_uiEnvironment.m_colorBarShadow
                             : bIsHighlighted                ? g_uiEnvironment.m_colorBarHighlight
                                                             : g_uiEnvironment.m_colorBarFace;
    const COLORREF clrLine = bIsDisabled ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorBarDarkShadow;
    if (g_drawingOnGlass) {
        CZUDPDrawManager dm(*pDC);
        dm.DrawEllipse(circle, clrFill, clrLine);
        // The stroke covers seven pixels, from c.x - 3 to c.x + 3. The GDI version below passes
        // c.x + 4 for the same length, because LineTo leaves out its end point. Zooming in adds
        // the upright stroke that turns the minus into a plus.
        dm.DrawPixelLine(CPoint(c.x - 3, c.y), CPoint(c.x + 3, c.y), clrLine);
        if (!bIsZoomOut)
            dm.DrawPixelLine(CPoint(c.x, c.y - 3), CPoint(c.x, c.y + 3), clrLine);
        return;
    }
    CBrush brush(clrFill);
    CPen pen(PS_SOLID, 1, clrLine);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Ellipse(circle);
    pDC->MoveTo(c.x - 3, c.y);
    pDC->LineTo(c.x + 4, c.y);
    if (!bIsZoomOut) {
        pDC->MoveTo(c.x, c.y - 3);
        pDC->LineTo(c.x, c.y + 4);
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

namespace {

// The slider element's orientation and tick placement, from its style bits.
void SliderLayout(const CZUDPBaseRibbonElement* pElement, BOOL& bVert, BOOL& bLeftTop, BOOL& bBothSides)
{
    // A null element counts as style 0, which gives a horizontal slider with ticks on both sides.
    const DWORD style = pElement != nullptr ? pElement->m_dwStyle : 0;
    // Bit 0x2 makes the slider vertical, but an element showing only its image stays horizontal.
    bVert = (style & 0x2) != 0 && (pElement == nullptr || !pElement->m_bImageOnly);
    bLeftTop = (style & (0x4 | 0x8)) != 0;
    // Bit 0x4 alone gives left or top without both sides. Bit 0x8 sets both flags, with or without
    // 0x4, and neither bit gives both sides without left or top.
    bBothSides = (style & 0x8) != 0 || (style & 0x4) == 0;
}

} // namespace

void CZUDPVisualManager::DrawRibbonSliderChannel(CDC* pDC, CZUDPBaseRibbonElement* pElement, CRect rect)
{
    BOOL bVert, bLeftTop, bBothSides;
    SliderLayout(pElement, bVert, bLeftTop, bBothSides);
    // Only the orientation matters for the channel; the tick flags are worked out for the thumb,
    // which takes all three.
    DrawSliderChannel(pDC, nullptr, bVert, rect, g_drawingOnGlass);
}

void CZUDPVisualManager::DrawRibbonSliderThumb(CDC* pDC, CZUDPBaseRibbonElement* pElement, CRect rect,
                                               BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    BOOL bVert, bLeftTop, bBothSides;
    SliderLayout(pElement, bVert, bLeftTop, bBothSides);
    DrawSliderThumb(pDC, nullptr, rect, bIsHighlighted, bIsPressed, bIsDisabled, bVert, bLeftTop, bBothSides,
                    g_drawingOnGlass);
}

void CZUDPVisualManager::FillRibbonPanelMenuBar(CDC* pDC, CZUDPRibbonPanelMenuBar*, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
}

void CZUDPVisualManager::DrawRibbonSeparator(CDC* pDC, CZUDPRibbonSeparator*, CRect rect)
{
    if (pDC == nullptr)
        return;
    // On glass the separator is a single-colour box outline without a fill. Elsewhere the two edge
    // colours give it a sunken look.
    if (g_drawingOnGlass)
        CZUDPDrawManager(*pDC).DrawBox(rect, kRibbonNoColor, g_uiEnvironment.m_colorButtonShadow);
    else
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
}

// Draws the box in the tooltip theme if possible and in system tooltip colours otherwise, then the
// text and border over either. Text and border colours start from the system value and are looked
// up in the theme only after its face was really drawn.
void CZUDPVisualManager::DrawRibbonKeyTip(CDC* pDC, CZUDPBaseRibbonElement* pElement, CRect rect, CString strKeyTip)
{
    if (pDC == nullptr)
        return;
    COLORREF clrText = g_uiEnvironment.GetSysColorCached(COLOR_INFOTEXT);
    COLORREF clrBorder = clrText;
    CRect rectTheme = rect;
    // The themed face reaches two pixels beyond the box on each side, while the plain fill, the
    // text and the border keep to rect.
    rectTheme.InflateRect(2, 2);
    // A level shows a few dozen boxes of a few sizes at once: the themed
    // face is drawn once per size and copied.
    const BOOL bThemed = m_hThemeToolTip != nullptr && m_pfnDrawThemeBackground != nullptr &&
                         m_keyTipFaces.Draw(pDC, rectTheme, m_hThemeToolTip, ::GetSysColor(COLOR_INFOBK),
                                            [&](CDC* pFaceDC, const CRect& rectFace) {
                                                return DrawThemePart(m_hThemeToolTip, pFaceDC, 1, 0, rectFace);
                                            });
    if (!bThemed) {
        // The system owns this brush, so it is only wrapped for the call and must not be deleted.
        pDC->FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_INFOBK)));
    } else {
        GetThemeColorValue(m_hThemeToolTip, 1, 0, 3803 /* TMT_TEXTCOLOR */, clrText);
        GetThemeColorValue(m_hThemeToolTip, 1, 0, 3804 /* TMT_EDGELIGHTCOLOR */, clrBorder);
    }
    // The string was passed by value, so the element's own key tip keeps its case.
    strKeyTip.MakeUpper();
    const BOOL bDisabled = pElement != nullptr && pElement->IsDisabled();
    const COLORREF clrOld = pDC->SetTextColor(bDisabled ? g_uiEnvironment.m_colorGrayText : clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strKeyTip, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(clrOld);
    // Drawn last, so the border lies over the themed face as well as over the plain fill.
    pDC->Draw3dRect(rect, clrBorder, clrBorder);
}

void CZUDPVisualManager::DrawRibbonCheckMark(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect)
{
    if (pDC == nullptr)
        return;
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    // The white copy goes one pixel down and right and is drawn first, so only its rim shows
    // beside the black mark. DrawRibbonRadioMark works the same way.
    DrawMenuGlyphCentered(pDC, MenuGlyphCheckMark, shadow, MenuGlyphColorWhite);
    DrawMenuGlyphCentered(pDC, MenuGlyphCheckMark, rect, MenuGlyphColorBlack);
}

void CZUDPVisualManager::DrawRibbonRadioMark(CDC* pDC, CZUDPBaseRibbonElement*, CRect rect)
{
    if (pDC == nullptr)
        return;
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    DrawMenuGlyphCentered(pDC, MenuGlyphRadioDot, shadow, MenuGlyphColorWhite);
    DrawMenuGlyphCentered(pDC, MenuGlyphRadioDot, rect, MenuGlyphColorBlack);
}

COLORREF CZUDPVisualManager::GetRibbonHyperlinkTextColor(CZUDPBaseRibbonElement* pElement)
{
    // Disabled is tested before highlighted, so a disabled link does not light up under the
    // pointer. A null element gets the ordinary link colour.
    if (pElement != nullptr && pElement->IsDisabled())
        return g_uiEnvironment.m_colorGrayText;
    if (pElement != nullptr && pElement->IsHighlighted())
        return g_uiEnvironment.m_colorHotLinkHovered;
    return g_uiEnvironment.m_colorHotLink;
}

// Paints one cell of a colour palette in layers: state background, swatch, cell edges and finally
// the state frame. Each layer may cover part of the one before, so the order must be kept.
void CZUDPVisualManager::DrawRibbonColorButton(CDC* pDC, CZUDPBaseRibbonElement*, COLORREF clrFill, CRect rect,
                                               BOOL bDrawTopEdge, BOOL bDrawBottomEdge, BOOL bIsHighlighted,
                                               BOOL bIsChecked)
{
    if (pDC == nullptr)
        return;
    CRect rectSwatch = rect;
    rectSwatch.DeflateRect(1, 0);
    if (bIsHighlighted || bIsChecked) {
        CZUDPToolBarImages::FillLightRect(pDC, rect);
        // A cell of 0,0,20,20 normally has its swatch at 1,0,19,20. Here it shrinks to 2,2,18,18,
        // which leaves a rim of the light background visible around it.
        rectSwatch.DeflateRect(1, 2);
    }
    // A cell without a colour keeps its frame and state but shows no swatch.
    if (clrFill != kRibbonNoColor)
        pDC->FillSolidRect(rectSwatch, clrFill);

    const COLORREF clrEdge = g_uiEnvironment.m_colorButtonShadow;
    // The two sides are always drawn, the top and bottom only on request. Cells stacked in a
    // column can thus share an unbroken outline, with edges only at its ends.
    if (bDrawTopEdge && bDrawBottomEdge) {
        pDC->Draw3dRect(rect, clrEdge, clrEdge);
    } else {
        RibbonLine(pDC, rect.left, rect.top, rect.left, rect.bottom, clrEdge);
        RibbonLine(pDC, rect.right - 1, rect.top, rect.right - 1, rect.bottom, clrEdge);
        if (bDrawTopEdge)
            RibbonLine(pDC, rect.left, rect.top, rect.right, rect.top, clrEdge);
        if (bDrawBottomEdge)
            RibbonLine(pDC, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, clrEdge);
    }

    // Covers the plain edges just drawn. Highlighted wins over checked and looks raised, while
    // checked alone looks sunken.
    if (bIsHighlighted)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
    else if (bIsChecked)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
}
