// The visual manager's drawing of planner, calendar, grid and Gantt
// elements.  The planner and calendar draw through these operations; the
// grid and Gantt operations are hooks with their base drawing, for a
// derived manager or a later grid or chart.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPCalendar.h"
#include "ui/planner/ZUDPGanttColors.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerViewDay.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"

#include <algorithm>

namespace {

// COLORREF values use the low 24 bits only, so all bits set can never match a real colour. It
// marks "no colour" both in arguments and in results.
const COLORREF kNoColor = (COLORREF)-1;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);

// Covers left up to right - 1, because LineTo does not paint its end point. The old pen goes back
// before the local pen is destroyed, since a GDI pen must not be deleted while it is selected. The
// DC is not tested here, so callers must rule out null first.
void HorizontalLine(CDC* pDC, int left, int right, int y, COLORREF clr)
{
    CPen pen(PS_SOLID, 1, clr);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(left, y);
    pDC->LineTo(right, y);
    pDC->SelectObject(pOld);
}

// Also true for classes derived from the day view, and FALSE for a null view, so callers need no
// test of their own.
BOOL IsDayView(const CZUDPPlannerView* pView)
{
    return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewDay));
}

// The result is null when there is no view or the view has no planner. Each caller must test it
// before reading the planner's settings.
const CZUDPPlannerManagerCtrl* PlannerOf(const CZUDPPlannerView* pView)
{
    return pView != nullptr ? pView->GetPlanner() : nullptr;
}

// Reads the depth at every call, so nothing computed from an earlier display mode lingers. At
// exactly 8 bits the result is FALSE.
BOOL MoreThan8Bits()
{
    return g_uiEnvironment.m_bitsPerPixel > 8;
}

} // namespace

// ---- calendar

void CZUDPVisualManager::GetCalendarColors(const CZUDPCalendar*, CalendarColors& colors)
{
    colors.clrCaption = g_uiEnvironment.m_colorButtonFace;
    colors.clrCaptionText = g_uiEnvironment.m_colorButtonText;
    colors.clrSelected = g_uiEnvironment.m_colorButtonFace;
    colors.clrSelectedText = g_uiEnvironment.m_colorButtonText;
    // COLORREF holds its bytes as 0x00BBGGRR, so this is red 187, green 85, blue 3, an orange tone
    // and not a blue one.
    colors.clrTodayBorder = 0x000355BB;
}

// ---- planner

COLORREF CZUDPVisualManager::DrawPlannerCaption(CDC* pDC, CZUDPPlannerView* pView, CRect rect, BOOL bIsToday,
                                                BOOL bIsSelected, BOOL bNoSeparatorLine)
{
    // The return value is the colour for the caption's text. It starts as the button text colour
    // and changes only on the branch that paints the highlight, so fill and text stay readable
    // together.
    COLORREF clrText = g_uiEnvironment.m_colorButtonText;
    if (pDC == nullptr)
        return clrText;
    // A month view marks only today and the selected day.
    if (pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewMonth)) && !bIsToday && !bIsSelected)
        return clrText;

    // Leaves a one-pixel margin on each side. The rectangle is passed by value, so the caller's
    // copy keeps its size.
    rect.DeflateRect(1, 1);
    // Today wins over selected: a day that is both gets the light face and keeps the button text
    // colour. The light fill goes over the button face, so the order of these two calls matters.
    if (bIsToday) {
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
        CZUDPToolBarImages::FillLightRect(pDC, rect);
    } else {
        if (bIsSelected) {
            pDC->FillRect(rect, &g_uiEnvironment.m_brushHighlight);
            clrText = g_uiEnvironment.m_colorHighlightText;
        } else {
            pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
        }
        // Only days other than today can suppress the line; today's caption falls through and gets
        // one whatever the flag says.
        if (bNoSeparatorLine)
            return clrText;
    }
    // The bottom of a rectangle is exclusive, so bottom - 1 is the last row inside it. A caption
    // of 0,0,100,20 has been deflated to 1,1,99,19, and the line runs along y = 18 from x = 1 to
    // 98.
    HorizontalLine(pDC, rect.left, rect.right, rect.bottom - 1,
                   bIsToday ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorButtonShadow);
    return clrText;
}

// Draws the text over a caption painted earlier. For a selected day it first puts a highlight box
// behind the text alone, sized from the text's extent. That extent depends on the font selected in
// the DC, so the caller must select the font before the call.
void CZUDPVisualManager::DrawPlannerCaptionText(CDC* pDC, CZUDPPlannerView*, CRect rect, const CString& strText,
                                                COLORREF clrText, int nAlign, BOOL bIsSelected)
{
    if (pDC == nullptr)
        return;
    // 1 centres, 2 aligns right and any other value aligns left. The box below tests the same
    // values, so a new alignment has to be added in both places.
    const UINT align = nAlign == 1 ? DT_CENTER : nAlign == 2 ? DT_RIGHT : DT_LEFT;
    if (bIsSelected) {
        CRect box = rect;
        box.DeflateRect(1, 1);
        // Four pixels of padding are added to the text width, and the result is capped at the box
        // so that a long caption cannot push the highlight outside the cell. The explicit int is
        // needed because cx is a LONG while Width() returns int.
        const int width = std::min<int>(pDC->GetTextExtent(strText).cx + 4, box.Width());
        // With a rectangle from 0 to 100 the box spans 1 to 99. Text 30 wide gives a width of 34,
        // so a centred box runs from 33 to 67 around text at 35 to 65. Left alignment needs no
        // shift.
        if (nAlign == 1)
            box.left += (box.Width() - width) / 2;
        else if (nAlign == 2)
            box.left = box.right - width;
        box.right = box.left + width;
        pDC->FillRect(box, &g_uiEnvironment.m_brushHighlight);
        // Replaces the colour passed in, which was chosen for the caption's own background and not
        // for the highlight.
        clrText = g_uiEnvironment.m_colorHighlightText;
    }
    rect.DeflateRect(2, 0);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so the two flags belong together.
    pDC->DrawText(strText, rect, align | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(clrOld);
}

// Paints the time area of a view in one of three ways: a hatch in the planner's colour, that
// colour as a solid fill, or a plain system brush. The planner's background style and the
// working-time flag decide which.
void CZUDPVisualManager::FillPlannerBackground(CDC* pDC, CZUDPPlannerView* pView, CRect rect, BOOL bWorkingTime)
{
    if (pDC == nullptr)
        return;
    // The brush is built on first use and then kept in the manager for later calls. If building
    // fails the handle stays null, the next call tries again, and this one falls through to the
    // fills without a hatch.
    if (m_plannerHatchBrush.GetSafeHandle() == nullptr) {
        // One-pixel checkerboard: drawn in the DC's text and background
        // colours, it dithers the planner colour with white or grey.
        static const WORD kRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        CBitmap pattern;
        // CreateBitmap expects each row padded to a WORD, hence one WORD for eight pixels. The
        // brush takes its own copy of the pattern, so the bitmap may be destroyed at the end of
        // this block.
        if (pattern.CreateBitmap(8, 8, 1, 1, kRows))
            m_plannerHatchBrush.CreatePatternBrush(&pattern);
    }

    const CZUDPPlannerManagerCtrl* pPlanner = PlannerOf(pView);
    // A contrast scheme overrides the planner's own colour, so the user's system colours prevail.
    // The same "no colour" value results when there is no planner or when the planner has not set
    // a colour.
    const COLORREF clrOwn = (pPlanner != nullptr && !g_uiEnvironment.IsContrastColorScheme())
                                ? pPlanner->GetBackgroundColor()
                                : kPlannerNoColor;
    const COLORREF clrPlanner = clrOwn == kPlannerNoColor ? m_colorPlannerBackground : clrOwn;
    // Without a planner the style is 0, which selects the hatch.
    const int style = pPlanner != nullptr ? pPlanner->GetBackgroundStyle() : 0;

    // Styles 0 and 1 are hatched. Any other style, or a hatch brush that could not be created,
    // goes on to the fills below.
    if (style <= 1 && m_plannerHatchBrush.GetSafeHandle() != nullptr) {
        // A monochrome pattern brush takes its two colours from the DC at the time of the fill, so
        // both must be set before FillRect. This also lets one cached brush serve every planner
        // colour.
        const COLORREF clrOldText = pDC->SetTextColor(clrPlanner);
        const COLORREF clrOldBack = pDC->SetBkColor(bWorkingTime ? kWhite : kGrey);
        pDC->FillRect(rect, &m_plannerHatchBrush);
        pDC->SetBkColor(clrOldBack);
        pDC->SetTextColor(clrOldText);
    } else if (bWorkingTime && clrOwn != kPlannerNoColor) {
        // Reached only when the planner has its own colour, so clrPlanner equals clrOwn here. The
        // manager's default colour is used by the hatch alone; solid working time without an own
        // colour gets the window brush.
        pDC->FillSolidRect(rect, clrPlanner);
    } else {
        pDC->FillRect(rect, bWorkingTime ? &g_uiEnvironment.m_brushWindow : &g_uiEnvironment.m_brushButtonFace);
    }
}

// clrBack and clrText are read as well as written: a value other than kPlannerNoColor is kept
// unless a plain selection overrides it. The gradient and both frame colours are pure outputs and
// are set on every path. Nothing is drawn here.
void CZUDPVisualManager::GetPlannerDayColors(CZUDPPlannerView* pView, BOOL bIsSelected, BOOL bSecondFlag,
                                             DWORD dwOptions, COLORREF& clrBack, COLORREF& clrGradient,
                                             COLORREF& clrFrame, COLORREF& clrSecondFrame, COLORREF& clrText)
{
    // Bit 0x1 asks for colours mixed from the planner's background. It is ignored at 8 bits or
    // fewer and in contrast schemes, where the system colours are used instead.
    const BOOL bColorMode = (dwOptions & 0x1) != 0 && MoreThan8Bits() && !g_uiEnvironment.IsContrastColorScheme();
    const BOOL bDayView = IsDayView(pView);
    // Bit 0x4 switches off the selection colours. The day is then coloured like an unselected one,
    // except that the second frame still looks at bIsSelected.
    const BOOL bPlainSelection = bIsSelected && (dwOptions & 0x4) == 0;

    if (bPlainSelection) {
        // This overwrites colours supplied by the caller. In a day view with bSecondFlag set
        // neither branch applies, so the values passed in survive and go through the defaults
        // below.
        if (!bDayView) {
            clrBack = g_uiEnvironment.m_colorHighlight;
            clrText = g_uiEnvironment.m_colorHighlightText;
        } else if (!bSecondFlag) {
            clrBack = g_uiEnvironment.m_colorButtonFace;
            clrText = g_uiEnvironment.m_colorButtonText;
        }
    }

    BOOL bDefaultBack = FALSE;
    if (clrBack == kPlannerNoColor) {
        if (bColorMode) {
            const CZUDPPlannerManagerCtrl* pPlanner = PlannerOf(pView);
            clrBack = pPlanner != nullptr ? pPlanner->GetBackgroundColor() : kPlannerNoColor;
            if (clrBack == kPlannerNoColor) {
                clrBack = m_colorPlannerBackground;
                // Remembers that the manager's default was used, because the gradient then ends in
                // plain white instead of a mix.
                bDefaultBack = TRUE;
            }
        } else {
            // Outside colour mode a view other than the day view gets no background when
            // bSecondFlag is set. The caller receives kPlannerNoColor and must be ready for it.
            clrBack = (bDayView || !bSecondFlag) ? g_uiEnvironment.m_colorWindow : kPlannerNoColor;
        }
    }

    // Equal start and end colours give a flat fill; the two differ only if the colour-mode block
    // below changes the gradient.
    clrGradient = clrBack;
    if (clrText == kPlannerNoColor)
        clrText = g_uiEnvironment.m_colorWindowText;
    clrFrame = clrSecondFrame = g_uiEnvironment.m_colorButtonShadow;

    // The test for kPlannerNoColor keeps that marker out of the mixing, which would treat its
    // bytes as a real colour.
    if (bColorMode && clrBack != kPlannerNoColor) {
        if (!bPlainSelection)
            clrGradient = bDefaultBack ? kWhite : CZUDPColorArithmetic::MixColorsPercent(clrBack, kWhite, 25);
        clrFrame = CZUDPColorArithmetic::MixColorsPercent(clrBack, kBlack, 75);
        // A selected day keeps the button shadow as its second frame, while other days use the
        // mixed frame colour for both.
        if (!bIsSelected)
            clrSecondFrame = clrFrame;
    }
}

// Sets the line colour and returns the text colour even without a DC, so a caller can ask for the
// colours alone.
COLORREF CZUDPVisualManager::FillPlannerTimeScale(CDC* pDC, CZUDPPlannerView*, CRect rect, COLORREF& clrLine)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    clrLine = g_uiEnvironment.m_colorButtonShadow;
    return g_uiEnvironment.m_colorButtonText;
}

// Fills the whole marker with the caption brush and then overlays its last row with the shadow
// line, which would be lost if the fill came second.
void CZUDPVisualManager::DrawPlannerTimeScaleLine(CDC* pDC, CZUDPPlannerView*, CRect rect)
{
    if (pDC == nullptr)
        return;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushActiveCaption);
    HorizontalLine(pDC, rect.left, rect.right, rect.bottom - 1, g_uiEnvironment.m_colorBarShadow);
}

void CZUDPVisualManager::FillPlannerWeekBar(CDC* pDC, CZUDPPlannerView*, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
}

// Light on the top and left with shadow on the bottom and right makes the button look raised.
// DrawPlannerExpandButtonBorder swaps the two colours for a sunken edge and leaves the face alone.
void CZUDPVisualManager::DrawPlannerExpandButton(CDC* pDC, CZUDPPlannerView*, CRect rect)
{
    if (pDC == nullptr)
        return;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorButtonShadow);
}

void CZUDPVisualManager::DrawPlannerExpandButtonBorder(CDC* pDC, CZUDPPlannerView*, CRect rect)
{
    if (pDC != nullptr)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorButtonShadow, g_uiEnvironment.m_colorButtonHighlight);
}

void CZUDPVisualManager::FillPlannerHeaderGap(CDC* pDC, CZUDPPlannerView*, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(rect, g_uiEnvironment.m_colorButtonShadow);
}

// The first flag is ignored. With no selection present nothing is painted, so the background drawn
// earlier stays visible.
void CZUDPVisualManager::FillPlannerSelection(CDC* pDC, CZUDPPlannerView*, CRect rect, BOOL, BOOL bSelectionPresent)
{
    if (pDC != nullptr && bSelectionPresent)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
}

// ---- grid

void CZUDPVisualManager::FillGridBackground(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
}

// The null test is left to DrawExpandBox, unlike in the neighbouring operations.
void CZUDPVisualManager::DrawGridExpandBox(CDC* pDC, CRect rect, BOOL bIsExpanded, COLORREF clrFrame)
{
    DrawExpandBox(pDC, rect, bIsExpanded, clrFrame);
}

void CZUDPVisualManager::FillGridHeaderBackground(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
}

// Returns TRUE whether or not a DC was given, so the result does not tell that something was
// painted. The row header and corner versions behave alike.
BOOL CZUDPVisualManager::DrawGridHeaderItemBorder(CDC* pDC, CRect rect, BOOL)
{
    if (pDC != nullptr)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorDarkShadow);
    return TRUE;
}

void CZUDPVisualManager::FillGridRowHeaderBackground(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
}

BOOL CZUDPVisualManager::DrawGridRowHeaderItemBorder(CDC* pDC, CRect rect, BOOL)
{
    if (pDC != nullptr)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorDarkShadow);
    return TRUE;
}

void CZUDPVisualManager::FillGridCornerBackground(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
}

BOOL CZUDPVisualManager::DrawGridCornerBorder(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorDarkShadow);
    return TRUE;
}

void CZUDPVisualManager::DrawGridSortArrow(CDC* pDC, CRect rect, BOOL bIsUp)
{
    if (pDC != nullptr)
        DrawMenuGlyphCentered(pDC, bIsUp ? MenuGlyphLargeArrowUp : MenuGlyphLargeArrowDown, rect,
                              MenuGlyphColorBlack);
}

COLORREF CZUDPVisualManager::FillGridGroupArea(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(rect, g_uiEnvironment.m_colorButtonShadow);
    return g_uiEnvironment.m_colorBarText;
}

COLORREF CZUDPVisualManager::FillGridGroupTitle(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    return g_uiEnvironment.m_colorButtonShadow;
}

// Two nested frames give the item a bevel two pixels deep on the right and bottom. For 0,0,50,20
// the outer edge lies at x = 49 and y = 19 and the inner one at x = 48 and y = 18. Both share the
// top and left edges.
void CZUDPVisualManager::DrawGridGroupItem(CDC* pDC, CRect rect)
{
    if (pDC == nullptr)
        return;
    pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarWindow, g_uiEnvironment.m_colorButtonText);
    rect.right -= 1;
    rect.bottom -= 1;
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarWindow, g_uiEnvironment.m_colorButtonShadow);
}

COLORREF CZUDPVisualManager::GetGridLeftOffsetColor(BOOL bBarStyle)
{
    // A face channel of 240 becomes about 225 at 94 percent. A palette of 256 colours may have no
    // such near shade, so there the system shadow colour is returned instead.
    if (MoreThan8Bits())
        return CZUDPColorArithmetic::ScaleColorPercent(
            bBarStyle ? g_uiEnvironment.m_colorBarFace : g_uiEnvironment.m_colorButtonFace, 94);
    return bBarStyle ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorButtonShadow;
}

// Darkens the grid's background slightly for the sorted column: a channel of 255 becomes about
// 247. kNoColor stands for the window colour, and with few colours the background is returned
// unchanged.
COLORREF CZUDPVisualManager::GetGridSortedColumnColor(COLORREF clrGrid)
{
    const COLORREF clr = clrGrid == kNoColor ? g_uiEnvironment.m_colorWindow : clrGrid;
    if (!MoreThan8Bits())
        return clr;
    return CZUDPColorArithmetic::MultiplyColorChannels(clr, 0.97, 0.97, 0.97);
}

void CZUDPVisualManager::FillGridGroupBackground(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
}

void CZUDPVisualManager::FillGridGroupUnderline(CDC* pDC, CRect rect, BOOL bBarStyle)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(rect, bBarStyle ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorButtonShadow);
}

// The fill depends on focus and bar style only. The returned text colour is chosen separately,
// with the group flag tested first, so a group row gets the shadow colour even when it is
// selected.
COLORREF CZUDPVisualManager::FillGridGroupRow(CDC* pDC, CRect rect, BOOL bHasFocus, BOOL bIsSelected, BOOL bIsGroup,
                                              BOOL bBarStyle)
{
    if (pDC != nullptr) {
        if (bHasFocus)
            pDC->FillRect(rect, &g_uiEnvironment.m_brushHighlight);
        else
            pDC->FillRect(rect, bBarStyle ? &g_uiEnvironment.m_brushBarFace : &g_uiEnvironment.m_brushButtonFace);
    }
    if (bIsGroup)
        return bBarStyle ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorButtonShadow;
    if (bIsSelected)
        return bHasFocus ? g_uiEnvironment.m_colorHighlightText : g_uiEnvironment.m_colorHotLink;
    return g_uiEnvironment.m_colorWindowText;
}

// Returns the text colour when the fill demands a particular one, and kNoColor when it does not.
// Selected items other than the focused one get a selection fill; without a DC the result is
// kNoColor.
COLORREF CZUDPVisualManager::FillGridItem(CDC* pDC, CRect rect, BOOL bHasFocus, BOOL bIsSelected, BOOL bIsFocused,
                                          COLORREF clrItem, BOOL bBarStyle)
{
    if (pDC == nullptr)
        return kNoColor;
    if (bIsSelected && !bIsFocused) {
        if (bHasFocus) {
            pDC->FillRect(rect, &g_uiEnvironment.m_brushHighlight);
            return g_uiEnvironment.m_colorHighlightText;
        }
        pDC->FillRect(rect, bBarStyle ? &g_uiEnvironment.m_brushBarFace : &g_uiEnvironment.m_brushButtonFace);
        return g_uiEnvironment.m_colorButtonText;
    }
    if (!bIsSelected && !bIsFocused) {
        // An ordinary item is painted only if it has a colour of its own; otherwise the grid
        // background shows through.
        if (clrItem != kNoColor)
            pDC->FillSolidRect(rect, clrItem);
        return kNoColor;
    }
    // Both cases without the focused flag have returned above, so this is the focused item,
    // selected or not. Its window background sets it off from the other selected items.
    if (bIsFocused)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
    return kNoColor;
}

void CZUDPVisualManager::DrawGridHeaderPressedFrame(CDC* pDC, CRect rect, BOOL bDrawFrame)
{
    rect.DeflateRect(1, 1);
    if (pDC != nullptr && bDrawFrame)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorDarkShadow);
}

void CZUDPVisualManager::DrawGridSelectionBorder(CDC* pDC, CRect rect)
{
    if (pDC == nullptr)
        return;
    // Two one-pixel frames, the second one pixel further in, form a border two pixels wide that
    // stays inside the rectangle.
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorDarkShadow, g_uiEnvironment.m_colorDarkShadow);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorDarkShadow, g_uiEnvironment.m_colorDarkShadow);
}

// An unselected row is never painted; bSecondFlag only decides whether it gets the selection
// colour or kNoColor as its result. The results are the same with and without a DC.
COLORREF CZUDPVisualManager::FillGridRowSelection(CDC* pDC, CRect rect, BOOL bHasFocus, BOOL bIsSelected,
                                                  BOOL bSecondFlag, BOOL bBarStyle)
{
    if (!bIsSelected)
        return bSecondFlag ? m_colorSelectionHighlight : kNoColor;
    if (bHasFocus) {
        if (pDC != nullptr)
            pDC->FillRect(rect, &g_uiEnvironment.m_brushHighlight);
        return g_uiEnvironment.m_colorHighlightText;
    }
    if (pDC != nullptr)
        pDC->FillRect(rect, bBarStyle ? &g_uiEnvironment.m_brushBarFace : &g_uiEnvironment.m_brushButtonFace);
    return m_colorSelectionHighlight;
}

// ---- Gantt chart

COLORREF CZUDPVisualManager::GetGanttColors(GanttColorSet& colors, COLORREF clrBase)
{
    // Callers may use either "no colour" marker, so both are replaced before the scheme is derived
    // from the base colour.
    if (clrBase == kPlannerNoColor || clrBase == kNoColor)
        clrBase = g_uiEnvironment.m_colorWindow;
    // The scheme must be built first, because the assignments below replace single entries of it.
    // Entries 2, 4 and 8 are left as the builder set them, and FillGanttRow uses entry 2 for
    // alternate rows.
    BuildGanttColorScheme(clrBase, colors);
    colors[0] = colors[1] = g_uiEnvironment.m_colorWindow;
    // In COLORREF byte order this is pure blue, not red; entry 5 below is pure green.
    colors[3] = 0xFF0000;
    colors[5] = 0x00FF00;
    colors[6] = g_uiEnvironment.m_colorBarShadow;
    colors[7] = g_uiEnvironment.m_colorBarLight;
    colors[9] = m_colorMenuShadowBase;
    colors[10] = colors[11] = g_uiEnvironment.m_colorHighlight;
    return g_uiEnvironment.m_colorHighlight;
}

void CZUDPVisualManager::FillGanttArea(CDC* pDC, CRect rect, COLORREF clrFill)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(rect, clrFill);
}

void CZUDPVisualManager::FillGanttRow(CDC* pDC, CRect rect, const GanttColorSet& colors, BOOL bAlternate)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(rect, bAlternate ? colors[2] : colors[1]);
}

void CZUDPVisualManager::DrawGanttHeaderCell(CDC* pDC, CRect rectCell)
{
    if (pDC == nullptr)
        return;
    pDC->FillSolidRect(rectCell, g_uiEnvironment.m_colorBarFace);
    pDC->Draw3dRect(rectCell, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorDarkShadow);
}

// Lays the text out in the full cell but clips it to the visible part, so a cell scrolled partly
// out of view keeps its text in place instead of centring it anew.
void CZUDPVisualManager::DrawGanttHeaderText(CDC* pDC, CRect rectCell, CRect rectVisible, const CString& strText,
                                             UINT nFormat, BOOL bHotLink)
{
    if (pDC == nullptr)
        return;
    CRect rectText(rectCell.left + 1, rectCell.top + 2, rectCell.right - 2, rectCell.bottom - 2);
    CRect rectClip;
    // IntersectRect returns FALSE when the two do not overlap, which ends the call before any DC
    // state is touched.
    if (!rectClip.IntersectRect(rectText, rectVisible))
        return;
    // The clip region, font, background mode and text colour set below are not undone one by one;
    // they rely on this saved state.
    ScopedSaveDC saved(pDC->GetSafeHdc());
    pDC->IntersectClipRect(rectClip);
    pDC->SelectObject(&g_uiEnvironment.m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetGanttHeaderTextColor(bHotLink));
    // The caller supplies horizontal alignment and line mode. DT_VCENTER has no effect unless
    // nFormat includes DT_SINGLELINE, and DT_NOPREFIX makes ampersands print as they are.
    pDC->DrawText(strText, rectText, nFormat | DT_NOPREFIX | DT_VCENTER);
}

void CZUDPVisualManager::FillGanttBar(CDC* pDC, CRect rect, COLORREF clrFill)
{
    if (pDC != nullptr)
        pDC->FillSolidRect(rect, clrFill);
}

COLORREF CZUDPVisualManager::FillGanttItemArea(CDC* pDC, CRect rect)
{
    if (pDC != nullptr)
        pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
    return g_uiEnvironment.m_colorWindowText;
}

namespace {

// Compares whole values and does not test bits: 64 is accepted, but 65 is not.
BOOL IsLinedScale(UINT nScaleKind)
{
    return nScaleKind == 1 || nScaleKind == 64 || nScaleKind == 2048;
}

} // namespace

// Fills the rectangle less its last column, so the caller passes one pixel more than the wanted
// line. From 10 to 12 only column 10 is painted; DrawGanttGridLineLeft drops the first column
// instead and paints column 11.
void CZUDPVisualManager::DrawGanttGridLineRight(CDC* pDC, CRect rect, UINT nScaleKind, COLORREF clrLine)
{
    if (pDC == nullptr || !IsLinedScale(nScaleKind))
        return;
    rect.right -= 1;
    pDC->FillSolidRect(rect, clrLine);
}

void CZUDPVisualManager::DrawGanttItemText(CDC* pDC, CRect rect, const CString& strText, COLORREF clrText,
                                           UINT nScaleKind)
{
    if (pDC == nullptr)
        return;
    rect.DeflateRect(2, 0);
    // The text is centred, so moving one edge shifts it by half that amount. With a height of 20,
    // raising top by 2 moves the middle from 10 to 11, one pixel down.
    if (nScaleKind == 1) {
        rect.left += 1;
        rect.top += 2;
    }
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, rect, DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(clrOld);
}

void CZUDPVisualManager::DrawGanttGridLineLeft(CDC* pDC, CRect rect, UINT nScaleKind, COLORREF clrLine)
{
    if (pDC == nullptr || !IsLinedScale(nScaleKind))
        return;
    rect.left += 1;
    pDC->FillSolidRect(rect, clrLine);
}

// Direction 1 gives a triangle pointing down, 7 pixels wide and 4 high; any other value gives one
// pointing right, 4 wide and 7 high. The size is fixed, and the rectangle supplies only the
// centre.
void CZUDPVisualManager::DrawGanttArrow(CDC* pDC, CRect rect, int nDirection, COLORREF clrFill)
{
    if (pDC == nullptr)
        return;
    const CPoint c = rect.CenterPoint();
    POINT points[3];
    if (nDirection == 1) {
        points[0] = {c.x - 2, c.y};
        points[1] = {c.x + 4, c.y};
        points[2] = {c.x + 1, c.y + 3};
    } else {
        points[0] = {c.x - 1, c.y - 3};
        points[1] = {c.x - 1, c.y + 3};
        points[2] = {c.x + 2, c.y};
    }
    // Pen and brush share one colour, so the outline belongs to the solid shape. Both must be
    // deselected before they are destroyed at the end of the function.
    CBrush brush(clrFill);
    CPen pen(PS_SOLID, 1, clrFill);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Polygon(points, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

// Accepts only the scales 1 and 64. IsLinedScale also accepts 2048, so the two tests are not
// interchangeable.
void CZUDPVisualManager::DrawGanttGridLine(CDC* pDC, CRect rect, UINT nScaleKind, COLORREF clrLine)
{
    if (pDC != nullptr && (nScaleKind == 1 || nScaleKind == 64))
        pDC->FillSolidRect(rect, clrLine);
}

void CZUDPVisualManager::DrawGanttChevron(CDC* pDC, CRect rect, COLORREF clrLine, int nShift)
{
    if (pDC == nullptr)
        return;
    CPoint c = rect.CenterPoint();
    if (nShift == 1)
        c.Offset(1, 1);
    CPen pen(PS_SOLID, 1, clrLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The neighbouring offsets -2 and -1 form one stroke two pixels thick, and 2 and 3 a second
    // one four pixels to the right. Together they make a double chevron pointing left.
    for (int dx : {-2, -1, 2, 3}) {
        const int x = c.x + dx;
        pDC->MoveTo(x, c.y - 2);
        pDC->LineTo(x - 2, c.y);
        // The end point is not painted, so the last pixel is x, c.y + 2, which mirrors the start
        // at x, c.y - 2.
        pDC->LineTo(x + 1, c.y + 3);
    }
    pDC->SelectObject(pOldPen);
}
