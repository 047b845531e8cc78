// The visual manager's drawing of status bar, caption bar, outlook-style bar, task pane, panel windows, tooltips and
// text on glass.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/win/ImageList.h"
#include "framework/win/WindowHelpers.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPStatusBar.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <algorithm>
#include <cstdint>

namespace {

// The pane a group belongs to, null for a group on its own.
CZUDPTasksPane* PaneOf(CZUDPTasksPaneGroup* pGroup)
{
    // A null group gives a null pane too, so callers need only one check before they fall back to
    // the manager's metrics.
    return pGroup != nullptr ? pGroup->m_pPane : nullptr;
}

// Theme colour properties of the tooltip's part.
const int kThemeTextColor = 3803;          // TMT_TEXTCOLOR
// FillToolTip reads this one into the line colour and the text property into the text colour.
const int kThemeEdgeDarkShadowColor = 3807; // TMT_EDGEDKSHADOWCOLOR

// A pane's own metric, or the manager's when the pane has none (-1).
int PaneMetric(int nPaneValue, int nManagerValue)
{
    // Only -1 means "not set"; 0 is a real offset. With a manager value of 5, a pane value of 0
    // gives 0 and -1 gives 5. Callers pass -1 themselves when there is no pane.
    return nPaneValue != -1 ? nPaneValue : nManagerValue;
}

} // namespace

// ---------------------------------------------------------------------------
// Status bar

void CZUDPVisualManager::DrawStatusBarPaneBorder(CDC* pDC, CZUDPStatusBar*, CRect rectPane, int, UINT nStyle)
{
    // Tested before the pop-out style, so a pane carrying both gets no border.
    if (nStyle & SBPS_NOBORDERS)
        return;
    // Draw3dRect takes the top-left colour first: light first looks raised, dark first looks
    // sunken. Panes without the pop-out style are sunken.
    if (nStyle & SBPS_POPOUT)
        pDC->Draw3dRect(rectPane, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
    else
        pDC->Draw3dRect(rectPane, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
}

COLORREF CZUDPVisualManager::GetStatusBarPaneTextColor(CZUDPStatusBar*, const ZUDP_STATUSBAR_PANE* pPane)
{
    if (pPane == nullptr)
        return g_uiEnvironment.m_colorButtonText;
    // The disabled state wins over a pane's own text colour, which counts only when it is not -1.
    if (pPane->nStyle & SBPS_DISABLED)
        return g_uiEnvironment.m_colorGrayText;
    return pPane->clrText != (COLORREF)-1 ? pPane->clrText : g_uiEnvironment.m_colorButtonText;
}

void CZUDPVisualManager::DrawStatusBarProgress(CDC* pDC, CZUDPStatusBar*, CRect rectProgress, int nTotal,
                                               int nCurrent, COLORREF clrBar, COLORREF clrGradientEnd,
                                               COLORREF clrText, BOOL bShowPercent)
{
    // A negative total is no more a progress than 0; the current value is
    // kept within 0 .. total and the products are taken in 64 bits, so a
    // large width or total cannot overflow into a bar outside its pane.
    if (nTotal <= 0)
        return;
    // With a width of 150 and a total of 40, a current value of 10 gives a bar of 150 * 10 / 40 =
    // 37 pixels; a current value of 75 is cut to 40 and fills the whole width.
    const int64_t nDone = std::min<int64_t>(std::max(nCurrent, 0), nTotal);
    CRect rectDone = rectProgress;
    rectDone.right = rectProgress.left + (int)((int64_t)rectProgress.Width() * nDone / nTotal);

    // An end colour of -1 asks for a plain bar in clrBar instead of a gradient.
    if (clrGradientEnd == (COLORREF)-1) {
        CBrush brush(clrBar);
        pDC->FillRect(rectDone, &brush);
    } else {
        CZUDPDrawManager dm(*pDC);
        dm.FillLinearGradient(rectDone, clrBar, clrGradientEnd, FALSE);
    }

    if (!bShowPercent)
        return;
    CString strText;
    // The division rounds down, so 199 of 200 shows 99% and 100% appears only when the total is
    // reached.
    strText.Format("%d%%", (int)(nDone * 100 / nTotal));
    const UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const COLORREF clrOld = pDC->SetTextColor(g_uiEnvironment.m_colorBarText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // First of two passes: the whole text in the bar's text colour, readable on the part not yet
    // filled.
    pDC->DrawText(strText, rectProgress, nFormat);

    {
        // Second pass: the same text in the same rectangle, clipped to the finished part, so the
        // letters land on the same pixels and change colour exactly where the bar ends. The clip
        // belongs to this block and has to be gone before later drawing on the DC.
        ScopedSaveDC saved(pDC->GetSafeHdc());
        pDC->IntersectClipRect(rectDone);
        pDC->SetTextColor(clrText == (COLORREF)-1 ? g_uiEnvironment.m_colorHighlightText : clrText);
        pDC->DrawText(strText, rectProgress, nFormat);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
}

void CZUDPVisualManager::DrawStatusBarSizeGrip(CDC* pDC, CZUDPStatusBar*, CRect rectSizeGrip)
{
    // The grip is a character of the symbol font, so it appears only with that font selected. The
    // four settings changed here are put back in reverse order afterwards.
    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontSymbol);
    const COLORREF clrOld = pDC->SetTextColor(g_uiEnvironment.m_colorBarShadow);
    // With this alignment the point given to ExtTextOut is the lower right corner of the
    // character, which pins the grip to the corner of its rectangle whatever the font's size.
    const UINT nOldAlign = pDC->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->ExtTextOut(rectSizeGrip.right, rectSizeGrip.bottom, ETO_CLIPPED, rectSizeGrip, "o", 1, nullptr);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextAlign(nOldAlign);
    pDC->SetTextColor(clrOld);
    pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// Caption bar

COLORREF CZUDPVisualManager::GetCaptionBarTextColor(CZUDPCaptionBar* pBar)
{
    // The system's info text colour goes with the info background that FillCaptionBarInfoArea uses
    // when the bar has no colour of its own. A null bar is treated as an ordinary caption bar.
    return pBar != nullptr && pBar->IsMessageBarMode() ? ::GetSysColor(COLOR_INFOTEXT)
                                                       : g_uiEnvironment.m_colorWindow;
}

void CZUDPVisualManager::FillCaptionBarInfoArea(CDC* pDC, CZUDPCaptionBar* pBar, CRect rect)
{
    // A null bar and a bar whose background is -1 are handled alike: both get the system info
    // colour and the double edge.
    const COLORREF clrOwn = pBar != nullptr ? pBar->m_clrBarBackground : (COLORREF)-1;
    if (clrOwn == (COLORREF)-1) {
        pDC->FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_INFOBK)));
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
        // The second edge lies one pixel inside the first with its colours swapped, so the two
        // together look like a groove rather than a step.
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
        return;
    }
    CBrush brush(clrOwn);
    pDC->FillRect(rect, &brush);
    // The frame is derived from the bar's own colour, so it follows whatever colour is set; the
    // same value on both sides makes it flat.
    const COLORREF clrFrame = CZUDPDrawManager::ScaleColorPercent(clrOwn, 80);
    pDC->Draw3dRect(rect, clrFrame, clrFrame);
}

void CZUDPVisualManager::FillCaptionBarButton(CDC* pDC, CZUDPCaptionBar*, CRect rect, COLORREF clrFace, BOOL bFlat)
{
    // -1 stands for the default face. The raised edge below does not depend on the face colour,
    // only on bFlat.
    if (clrFace == (COLORREF)-1) {
        pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    } else {
        CBrush brush(clrFace);
        pDC->FillRect(rect, &brush);
    }
    if (!bFlat)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
}

COLORREF CZUDPVisualManager::FillCaptionBarMessageButton(CDC* pDC, CZUDPCaptionBar* pBar, CRect rect, BOOL, BOOL,
                                                         BOOL bIsDisabled, BOOL, BOOL)
{
    // Outside message bar mode nothing is painted and -1 is returned, so a caller must not use the
    // result as a text colour without checking it.
    if (pBar == nullptr || !pBar->IsMessageBarMode())
        return (COLORREF)-1;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    return bIsDisabled ? g_uiEnvironment.m_colorGrayText : g_uiEnvironment.m_colorBarText;
}

void CZUDPVisualManager::DrawCaptionBarButtonBorder(CDC* pDC, CZUDPCaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                                    BOOL bIsHighlighted)
{
    // Pressed is tested first and gives a sunken edge even while highlighted. In message bar mode
    // a button keeps its raised edge without the highlight; elsewhere an idle button gets no edge
    // at all.
    if (bIsPressed)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarDarkShadow, g_uiEnvironment.m_colorBarHighlight);
    else if (bIsHighlighted || (pBar != nullptr && pBar->IsMessageBarMode()))
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarDarkShadow);
}

// ---------------------------------------------------------------------------
// Outlook-style bar

COLORREF CZUDPVisualManager::FillOutlookButton(CDC* pDC, CRect rect, CZUDPToolbarButton*, BOOL, BOOL,
                                               COLORREF& clrText)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    // The same colour is handed back twice, through the reference and as the result, so a caller
    // may take either.
    clrText = g_uiEnvironment.m_colorBarText;
    return g_uiEnvironment.m_colorBarText;
}

// The rectangle is passed by reference and comes back shrunk to the area inside the border. A 100
// x 30 button comes back as 96 x 26 when pressed or highlighted, and as 98 x 28 when idle.
void CZUDPVisualManager::DrawOutlookButtonBorder(CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL bIsHighlighted)
{
    const CZUDPUIEnvironment& env = g_uiEnvironment;
    // Only pressed and highlighted together look sunken. One of the two alone gives a double
    // raised edge, so a button held down with the pointer moved off it appears raised.
    if (bIsPressed && bIsHighlighted) {
        pDC->Draw3dRect(rect, env.m_colorBarDarkShadow, env.m_colorBarFace);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, env.m_colorBarShadow, env.m_colorBarHighlight);
    } else if (bIsPressed || bIsHighlighted) {
        pDC->Draw3dRect(rect, env.m_colorBarFace, env.m_colorBarDarkShadow);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, env.m_colorBarHighlight, env.m_colorBarShadow);
    } else {
        pDC->Draw3dRect(rect, env.m_colorBarHighlight, env.m_colorBarShadow);
    }
    // Steps past the last edge drawn. The two-edge cases have already shrunk the rectangle once,
    // which accounts for the difference in the returned size.
    rect.DeflateRect(1, 1);
}

void CZUDPVisualManager::FillOutlookWndArea(CDC* pDC, CRect rect)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
}

COLORREF CZUDPVisualManager::FillOutlookBarCaption(CDC* pDC, CRect rect, COLORREF& clrText)
{
    pDC->FillSolidRect(rect, g_uiEnvironment.m_colorBarShadow);
    // The light edge colour serves as text colour because the caption is filled with the dark
    // shadow colour.
    clrText = g_uiEnvironment.m_colorBarHighlight;
    return clrText;
}

// ---------------------------------------------------------------------------
// Task pane

void CZUDPVisualManager::FillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    pDC->FillRect(rectWorkArea, &g_uiEnvironment.m_brushWindow);
}

// Paints in layers: background, expand box or icon, name, then the chevron. A toolbox group shows
// its state with the expand box at the left, other groups with a chevron at the right, so one
// caption never has both.
void CZUDPVisualManager::DrawTaskGroupCaption(CDC* pDC, CZUDPTasksPaneGroup* pGroup, BOOL bIsHighlighted, BOOL,
                                              BOOL bCanCollapse)
{
    if (pGroup == nullptr)
        return;
    CZUDPTasksPane* pPane = PaneOf(pGroup);
    const BOOL bToolBox = pPane != nullptr && pPane->IsToolBox();
    const CRect rectCaption = pGroup->m_rectCaption;
    int nTextLeftExtra = 0;  // the toolbox's expand box pushes the text right

    if (bToolBox) {
        CRect rectFill = rectCaption;
        // Leaves one pixel free at the left, right and bottom, but none at the top, so stacked
        // captions stay visibly apart.
        rectFill.DeflateRect(1, 0, 1, 1);
        pDC->FillSolidRect(rectFill, g_uiEnvironment.m_colorBarShadow);
        if (bCanCollapse) {
            int nBox = 9;
            // Adding 0.5 before the cast rounds to the nearest pixel: a scale of 1.5 gives 13.5 +
            // 0.5 = 14.
            if (g_uiEnvironment.m_dpiScaling)
                nBox = (int)(9 * g_uiEnvironment.GetDpiScale() + 0.5);
            CRect rectBox(CPoint(rectCaption.left + 6, rectCaption.top + (rectCaption.Height() - nBox) / 2),
                          CSize(nBox, nBox));
            pDC->FillRect(rectBox, &g_uiEnvironment.m_brushBarFace);
            DrawExpandBox(pDC, rectBox, !pGroup->m_bIsCollapsed, g_uiEnvironment.m_colorBarText);
            // The text starts six pixels past the box, which itself starts six pixels in: for a
            // box of 9 that is 6 + 9 + 6 = 21.
            nTextLeftExtra = rectBox.right + 6 - rectCaption.left;
        }
    } else {
        pDC->FillSolidRect(rectCaption, pGroup->m_bIsSpecial ? g_uiEnvironment.m_colorHighlight
                                                             : g_uiEnvironment.m_colorBarFace);
    }

    BOOL bIconDrawn = FALSE;
    // The icon is left out when the caption, less a square of its own height, is not wider than
    // the icon. A caption of 200 x 25 takes icons narrower than 175. The text position below
    // depends on whether the icon was drawn, not on whether the group has one.
    if (pGroup->m_hIcon != nullptr && pGroup->m_sizeIcon.cx < rectCaption.Width() - rectCaption.Height()) {
        DrawTaskGroupIcon(pDC, pGroup, 5, bIsHighlighted, FALSE, bCanCollapse);
        bIconDrawn = TRUE;
    }

    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontBold);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF clrText;
    if (bToolBox) {
        clrText = g_uiEnvironment.m_colorWindow;
    } else {
        // The hot colour needs both a highlight and a group that can collapse. Whichever colour is
        // picked, -1 then falls back to the environment's, chosen to suit the special or ordinary
        // background. A toolbox ignores the group's colours.
        clrText = bCanCollapse && bIsHighlighted ? pGroup->m_clrTextHot : pGroup->m_clrText;
        if (clrText == (COLORREF)-1)
            clrText = pGroup->m_bIsSpecial ? g_uiEnvironment.m_colorWindow : g_uiEnvironment.m_colorWindowText;
    }
    const COLORREF clrOld = pDC->SetTextColor(clrText);

    const int nHorzOffset = PaneMetric(pPane != nullptr ? pPane->m_nGroupCaptionHorzOffset : -1,
                                       m_tasksPaneGroupCaptionHorzOffset);
    const int nVertOffset = PaneMetric(pPane != nullptr ? pPane->m_nGroupCaptionVertOffset : -1,
                                       m_tasksPaneGroupCaptionVertOffset);
    CRect rectText = rectCaption;
    // A drawn icon replaces the horizontal offset instead of adding to it: an icon 16 wide puts
    // the text at 21, before any room for the expand box.
    rectText.left += bIconDrawn ? pGroup->m_sizeIcon.cx + 5 : nHorzOffset;
    rectText.left += nTextLeftExtra;
    rectText.top += nVertOffset;
    // A collapsible group keeps a square of the caption's height free at the right for the
    // chevron. The maximum stops a very narrow caption from giving a rectangle with its right edge
    // left of its left one.
    rectText.right = std::max<int>(rectText.left, bCanCollapse ? rectCaption.right - rectCaption.Height()
                                                                : rectCaption.right - nHorzOffset);
    pDC->DrawText(pGroup->m_strName, rectText, DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);

    // Font, mode and colour have been restored above, so leaving here is harmless to the DC. A
    // caption without a name gets no chevron either.
    if (bToolBox || !bCanCollapse || pGroup->m_strName.IsEmpty())
        return;
    // The chevron: one menu glyph cell at the caption's right end, centred in
    // its lower part.
    const CSize sizeGlyph = GetMenuGlyphSize();
    const int nCaptionHeight = rectCaption.Height();
    // For a glyph 9 wide and a caption 25 high this is right - 5 - 13, so the cell runs from right
    // - 18 to right - 9, about the middle of the square the text left free.
    const int x = std::max<int>(rectCaption.right - (sizeGlyph.cx + 1) / 2 - (nCaptionHeight + 1) / 2,
                                rectCaption.left);
    const int y = std::max<int>(rectCaption.bottom - (sizeGlyph.cy + 1) / 2 - (nCaptionHeight + 1) / 2,
                                rectCaption.top);
    CRect rectCell(CPoint(x, y), sizeGlyph);
    // The clamping above can push the cell out at the far side when the caption is smaller than a
    // glyph; then no chevron is drawn rather than one that spills over.
    if (rectCell.right > rectCaption.right || rectCell.bottom > rectCaption.bottom)
        return;
    if (bIsHighlighted) {
        CRect rectFrame = rectCell;
        pDC->Draw3dRect(rectFrame, g_uiEnvironment.m_colorWindow, g_uiEnvironment.m_colorBarShadow);
    }
    DrawMenuGlyph(pDC, pGroup->m_bIsCollapsed ? MenuGlyphArrowDown : MenuGlyphArrowUp, rectCell.TopLeft(),
                  MenuGlyphColorBlack);
}

void CZUDPVisualManager::DrawTaskGroupIcon(CDC* pDC, CZUDPTasksPaneGroup* pGroup, int nIconHOffset, BOOL, BOOL, BOOL)
{
    if (pGroup == nullptr || pGroup->m_hIcon == nullptr)
        return;
    CZUDPTasksPane* pPane = PaneOf(pGroup);
    const int v = PaneMetric(pPane != nullptr ? pPane->m_nGroupCaptionVertOffset : -1,
                             m_tasksPaneGroupCaptionVertOffset);
    const CRect& rectCaption = pGroup->m_rectCaption;
    // The vertical offset is taken out of the free height before halving, which moves the icon
    // down. With height 25, icon 16 and offset 3, d is 3: the icon has 3 pixels below and 6 above.
    // An icon taller than the caption gets d = 0 and rests on the bottom edge.
    const int d = std::max<int>(0, (rectCaption.Height() - pGroup->m_sizeIcon.cy - v) / 2);
    // Half the offset is used, rounded down: the 5 passed by DrawTaskGroupCaption becomes 2.
    const int x = rectCaption.left + nIconHOffset / 2;
    const int y = rectCaption.bottom - pGroup->m_sizeIcon.cy - d;
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, pGroup->m_hIcon, pGroup->m_sizeIcon.cx, pGroup->m_sizeIcon.cy, 0, nullptr,
                 DI_NORMAL);
}

// Paints nothing, so what is already on the DC stays visible behind the tasks.
void CZUDPVisualManager::FillTaskGroupInterior(CDC*, CZUDPTasksPaneGroup*, CRect, BOOL) {}

void CZUDPVisualManager::DrawTaskGroupBorder(CDC* pDC, CRect rect, BOOL bSpecial, BOOL bCloseTopEdge)
{
    CPen* pOldPen = pDC->SelectObject(bSpecial ? &g_uiEnvironment.m_penHighlight : &g_uiEnvironment.m_penBarFace);
    pDC->MoveTo(rect.left, rect.top);
    // LineTo leaves out its end point, but the next segment starts there, so the corners are
    // painted. The -1 keeps the lines inside the rectangle, whose right and bottom edges are
    // exclusive.
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    if (bCloseTopEdge) {
        pDC->LineTo(rect.right - 1, rect.top);
        // The end point left out here is the one where the outline began, so it is already
        // painted.
        pDC->LineTo(rect.left, rect.top);
    } else {
        // Going one pixel past the top makes up for the excluded end point; the right side then
        // reaches the same row as the left.
        pDC->LineTo(rect.right - 1, rect.top - 1);
    }
    pDC->SelectObject(pOldPen);
}

void CZUDPVisualManager::DrawTask(CDC* pDC, CZUDPTasksPaneTask* pTask, CImageList* pIcons, BOOL bIsHighlighted, BOOL)
{
    if (pTask == nullptr)
        return;
    CRect rect = pTask->m_rect;
    // A separator is a single line at mid-height; it needs neither group, icon nor text, so it is
    // finished before those are looked at.
    if (pTask->m_bIsSeparator) {
        CPen* pOldPen = pDC->SelectObject(&g_uiEnvironment.m_penBarFace);
        const int y = rect.CenterPoint().y;
        pDC->MoveTo(rect.left, y);
        pDC->LineTo(rect.right, y);
        pDC->SelectObject(pOldPen);
        return;
    }

    CZUDPTasksPane* pPane = pTask->m_pGroup != nullptr ? PaneOf(pTask->m_pGroup) : nullptr;
    int cxIcon = 0;
    if (pIcons != nullptr && pIcons->GetSafeHandle() != nullptr) {
        int cx = 0, cy = 0;
        if (::ImageList_GetIconSize(pIcons->GetSafeHandle(), &cx, &cy) && cx > 0) {
            // The icon column is reserved even for a task without an icon (a negative index), so
            // names in one list line up. With no image list, or if its size cannot be read, the
            // column has no width.
            cxIcon = cx;
            if (pTask->m_nIcon >= 0)
                pIcons->Draw(pDC, pTask->m_nIcon, rect.TopLeft(), ILD_TRANSPARENT);
        }
    }
    CRect rectText = rect;
    rectText.left += cxIcon + PaneMetric(pPane != nullptr ? pPane->m_nTasksIconHorzOffset : -1,
                                         m_tasksPaneTasksIconHorzOffset);

    CFont* pFont = &g_uiEnvironment.m_fontRegular;
    COLORREF clrText;
    // A command and a label follow different rules. A clickable command is underlined and takes
    // its hot colour under the highlight; one that cannot be clicked is gray whatever its own
    // colour. A label ignores the highlight and is the only kind that can be bold.
    if (pTask->m_bIsCommand) {
        if (pTask->m_bIsClickable) {
            if (bIsHighlighted) {
                pFont = &g_uiEnvironment.m_fontUnderline;
                clrText = pTask->m_clrTextHot;
            } else {
                clrText = pTask->m_clrText;
            }
            // Covers both the normal and the hot colour, so a task with no hot colour set goes to
            // the window text colour, not to its normal one.
            if (clrText == (COLORREF)-1)
                clrText = g_uiEnvironment.m_colorWindowText;
        } else {
            clrText = g_uiEnvironment.m_colorGrayText;
        }
    } else {
        if (pTask->m_bIsBold)
            pFont = &g_uiEnvironment.m_fontBold;
        clrText = pTask->m_clrText != (COLORREF)-1 ? pTask->m_clrText : g_uiEnvironment.m_colorWindowText;
    }

    CFont* pOldFont = pDC->SelectObject(pFont);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Commands and labels have separate wrap settings in the pane; without a pane the text stays
    // on one line.
    const BOOL bWrap = pPane != nullptr && (pTask->m_bIsCommand ? pPane->m_bWrapTasks : pPane->m_bWrapLabels);
    if (bWrap) {
        pDC->DrawText(pTask->m_strName, rectText, DT_WORDBREAK);
    } else {
        // Works on a copy, since the line breaks are taken out only for single-line drawing and
        // the task keeps its name unchanged.
        CString strName = pTask->m_strName;
        strName.Remove('\n');
        strName.Remove('\r');
        pDC->DrawText(strName, rectText, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
    pDC->SelectObject(pOldFont);
}

void CZUDPVisualManager::DrawTasksScrollButton(CDC* pDC, CRect rect, int nExtraHeight, int nGlyph,
                                               BOOL bIsHighlighted)
{
    CRect rectFill = rect;
    // Only the fill reaches up by the extra height; highlight, edge and glyph stay within the
    // button.
    rectFill.top -= nExtraHeight;
    pDC->FillRect(rectFill, &g_uiEnvironment.m_brushBarFace);
    if (bIsHighlighted) {
        CZUDPDrawManager dm(*pDC);
        // The tint has to follow the fill, which would otherwise cover it, and comes before the
        // edge and glyph so that they keep their plain colours.
        dm.TintRect(rect, -1);
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarDarkShadow);
    }
    DrawMenuGlyphCentered(pDC, nGlyph, rect, MenuGlyphColorBlack);
}

void CZUDPVisualManager::DrawTaskPaneFrame(CDC* pDC, CRect rect)
{
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarFace, g_uiEnvironment.m_colorBarFace);
}

void CZUDPVisualManager::DrawExpandBox(CDC* pDC, CRect rect, BOOL bIsExpanded, COLORREF clrFrame)
{
    pDC->Draw3dRect(rect, clrFrame, clrFrame);
    // The frame plus one pixel of air is taken off before the sign is drawn. A box of 9 leaves 5
    // pixels, from 2 to 7, with the centre at 4, so the strokes are symmetrical.
    rect.DeflateRect(2, 2);
    CPen pen(PS_SOLID, 1, g_uiEnvironment.m_colorBarText);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const CPoint ptCenter = rect.CenterPoint();
    pDC->MoveTo(rect.left, ptCenter.y);
    pDC->LineTo(rect.right, ptCenter.y);
    // The horizontal stroke alone is a minus for an open group; the vertical one turns it into a
    // plus for a collapsed one.
    if (!bIsExpanded) {
        pDC->MoveTo(ptCenter.x, rect.top);
        pDC->LineTo(ptCenter.x, rect.bottom);
    }
    // The old pen must be selected back before the local pen is destroyed at the end of the
    // method.
    pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------------------
// Panel windows

void CZUDPVisualManager::FillPanelWindowBackground(CDC* pDC, CRect rect)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
}

void CZUDPVisualManager::DrawPanelWindowBorder(CDC* pDC, CRect rect)
{
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarLight, g_uiEnvironment.m_colorBarDarkShadow);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
}

COLORREF CZUDPVisualManager::FillPanelWindowCaption(CDC* pDC, CRect rect)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushActiveCaption);
    // The caption text colour belongs with the active caption brush just used; the caller draws
    // the text.
    return g_uiEnvironment.m_colorCaptionText;
}

void CZUDPVisualManager::FillPanelWindowButton(CDC* pDC, CRect rect, CZUDPButton* pButton)
{
    // A button without a window of its own under a parent keeps the plain
    // button face; otherwise the panel shows through it.
    CWnd* pParent = pButton != nullptr && pButton->GetSafeHwnd() != nullptr ? pButton->GetParent() : nullptr;
    if (pParent == nullptr) {
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
        return;
    }
    // The parent's client area, in the button's coordinates.
    CRect rectParent;
    pParent->GetClientRect(rectParent);
    ::MapWindowPoints(pParent->GetSafeHwnd(), pButton->GetSafeHwnd(), (LPPOINT)&rectParent, 2);
    // The fill below covers the parent's whole client area, so it is clipped to the button. For a
    // button at (30, 40) in a 300 x 200 parent, that area is (-30, -40) to (270, 160) here, which
    // makes the background line up with the panel's own.
    ScopedSaveDC saved(pDC->GetSafeHdc());
    pDC->IntersectClipRect(rect);
    FillPanelWindowBackground(pDC, rectParent);
}

void CZUDPVisualManager::DrawPanelWindowButtonBorder(CDC* pDC, CRect rect, CZUDPButton* pButton)
{
    const CZUDPUIEnvironment& env = g_uiEnvironment;
    // The state is asked from the button's window; without a window it counts as 0 and the border
    // is raised.
    const UINT nState = pButton != nullptr && pButton->GetSafeHwnd() != nullptr
                            ? (UINT)pButton->SendMessage(BM_GETSTATE)
                            : 0;
    // Both flags are needed, so a button still held down with the pointer moved away goes back to
    // the raised border.
    if ((nState & BST_PUSHED) && (nState & BST_HOT)) {
        pDC->Draw3dRect(rect, env.m_colorBarDarkShadow, env.m_colorBarLight);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, env.m_colorBarShadow, env.m_colorBarHighlight);
    } else {
        pDC->Draw3dRect(rect, env.m_colorBarLight, env.m_colorBarDarkShadow);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, env.m_colorBarHighlight, env.m_colorBarShadow);
    }
}

// ---------------------------------------------------------------------------
// Tooltips and text on glass

BOOL CZUDPVisualManager::DrawTextOnGlass(CDC* pDC, CString strText, CRect rect, DWORD dwFlags, int nGlowSize,
                                         COLORREF clrText)
{
    const COLORREF clrOld = pDC->SetTextColor(RGB(0, 0, 0));
    const BOOL bResult =
        g_uiEnvironment.DrawTextOnGlass(m_hThemeButton, pDC, 0, 0, strText, rect, dwFlags, nGlowSize, clrText);
    // The caller's text colour is put back whether or not the drawing succeeded; the result is
    // passed on as it came.
    pDC->SetTextColor(clrOld);
    return bResult;
}

void CZUDPVisualManager::FillToolTip(CDC* pDC, CZUDPToolTipCtrl*, CRect rect, COLORREF& clrText, COLORREF& clrLine)
{
    // A tip draws its face on every show and paint, at the same few sizes: a
    // face that covers its whole rectangle is drawn once per size and copied.
    auto paint = [&](CDC* pFaceDC, const CRect& rectFace) {
        // Shared by both routes below, so the cached face and the direct one come from the same
        // theme part.
        return DrawThemePart(m_hThemeToolTip, pFaceDC, 1, 0, rectFace);
    };
    // The cached face is tried first and direct painting only if that fails. If both fail, or
    // there is no theme, control drops to the plain fill at the end.
    if (m_hThemeToolTip != nullptr && m_pfnDrawThemeBackground != nullptr &&
        (m_toolTipFaces.DrawOpaque(pDC, rect, m_hThemeToolTip, paint) || paint(pDC, rect))) {
        // Without this function the theme's face is still used, and both colours keep the values
        // the caller passed in.
        if (m_pfnGetThemeColor != nullptr) {
            GetThemeColorValue(m_hThemeToolTip, 1, 0, kThemeTextColor, clrText);
            GetThemeColorValue(m_hThemeToolTip, 1, 0, kThemeEdgeDarkShadowColor, clrLine);
        }
        return;
    }
    // The fallback sets only the background; clrText and clrLine are not touched, so the caller
    // must have given them usable values beforehand.
    pDC->FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_INFOBK)));
}
