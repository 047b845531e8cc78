// The visual manager's drawing of the parts that the library's dialog controls hand over: header background, items
// and sort arrows, the list box's selected item, check boxes and radio buttons, control frames and spin buttons,
// the browse and clear buttons of edits, the calculator, the progress bar, the group box and the slider.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/win/Wnd.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPGroup.h"
#include "ui/controls/ZUDPHeaderCtrl.h"
#include "ui/controls/ZUDPSpinButtonCtrl.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

namespace {

// The 8 by 8 one-pixel checkerboard of an indeterminate check box, in the
// DC's text and background colours.
void FillCheckerboard(CDC* pDC, const CRect& rect)
{
    // The elements are WORDs because CreateBitmap expects each scan line of its data to be aligned
    // to 16 bits, even when a row is only 8 pixels wide.
    static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, rows);
    if (hBitmap == nullptr)
        return;
    // If the bitmap or the brush cannot be created, the rectangle simply stays as it was. The
    // brush does not need the bitmap once it exists, so both are released before returning.
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    if (hBrush != nullptr) {
        ::FillRect(pDC->GetSafeHdc(), rect, hBrush);
        ::DeleteObject(hBrush);
    }
    ::DeleteObject(hBitmap);
}

// A library window painted in the bar colours: one in visual-manager style
// or drawn on glass.
BOOL IsControlInBarColors(CWnd* pWnd)
{
    // The cast gives null both for a null pWnd and for a window that is no CZUDPWnd, so callers
    // may pass either and get FALSE, which means the button colours.
    const CZUDPWnd* pLibraryWnd = dynamic_cast<const CZUDPWnd*>(pWnd);
    return pLibraryWnd != nullptr && (pLibraryWnd->IsVisualManagerStyle() || pLibraryWnd->IsOnGlass());
}

BOOL IsThemedTrackbar(HTHEME hTheme)
{
    // Theme drawing of the slider needs an open theme, more than 8 bits per pixel and no
    // high-contrast scheme. Otherwise the slider methods draw with the environment's own colours,
    // which follow the contrast scheme.
    return hTheme != nullptr && g_uiEnvironment.m_bitsPerPixel > 8 && !g_uiEnvironment.IsContrastColorScheme();
}

} // namespace

// ---------------------------------------------------------------------------
// Header

void CZUDPVisualManager::FillHeaderBackground(CZUDPHeaderCtrl* pCtrl, CDC* pDC, CRect rect)
{
    // A header without a control counts as one outside a dialog and gets the bar colours.
    // DrawHeaderItemBorder makes the same choice, so background and borders match.
    const BOOL bInDialog = pCtrl != nullptr && pCtrl->IsDialogControl();
    pDC->FillRect(rect, bInDialog ? &g_uiEnvironment.m_brushButtonFace : &g_uiEnvironment.m_brushBarFace);
}

// The rectangle is passed by reference and is also a result: for a pressed item it comes back with
// left and top one pixel further in, for any other item unchanged. The caller should place the
// item's content with the returned rectangle.
void CZUDPVisualManager::DrawHeaderItemBorder(CZUDPHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL)
{
    const BOOL bInDialog = pCtrl != nullptr && pCtrl->IsDialogControl();
    const COLORREF shadow = bInDialog ? g_uiEnvironment.m_colorButtonShadow : g_uiEnvironment.m_colorBarShadow;
    if (bIsPressed) {
        // Using the shadow colour on all four sides makes the pressed item look flat rather than
        // raised.
        pDC->Draw3dRect(rect, shadow, shadow);
        // The pressed item's content moves down and right.
        rect.left++;
        rect.top++;
        return;
    }
    const COLORREF light = bInDialog ? g_uiEnvironment.m_colorButtonHighlight : g_uiEnvironment.m_colorBarHighlight;
    pDC->Draw3dRect(rect, light, shadow);
}

void CZUDPVisualManager::DrawHeaderSortArrow(CZUDPHeaderCtrl*, CDC* pDC, CRect rect, BOOL bIsUp)
{
    DrawMenuGlyphCentered(pDC, bIsUp ? MenuGlyphLargeArrowUp : MenuGlyphLargeArrowDown, rect, MenuGlyphColorBlack);
}

// ---------------------------------------------------------------------------
// List box

COLORREF CZUDPVisualManager::FillListBoxItem(CDC* pDC, CZUDPListBox*, int, CRect rect, BOOL bIsFocused,
                                             BOOL bIsSelected)
{
    // (COLORREF)-1 tells the caller that no text colour was chosen here. It goes with an item that
    // is not selected, whose background is not painted here either.
    COLORREF clrText = (COLORREF)-1;
    if (bIsSelected) {
        pDC->FillRect(rect, &g_uiEnvironment.m_brushHighlight);
        clrText = g_uiEnvironment.m_colorHighlightText;
    }
    // The focus rectangle is drawn with XOR, so it has to come after the fill, which would
    // otherwise cover it. Drawing it a second time at the same place would erase it.
    if (bIsFocused)
        pDC->DrawFocusRect(rect);
    return clrText;
}

// ---------------------------------------------------------------------------
// Operations kept for derived managers

COLORREF CZUDPVisualManager::GetControlFaceColor(CWnd* pWnd)
{
    // Shares its test with GetControlDarkColor, so the face and dark colours of one window come
    // from the same set, either bar or button.
    return IsControlInBarColors(pWnd) ? g_uiEnvironment.m_colorBarFace : g_uiEnvironment.m_colorButtonFace;
}

COLORREF CZUDPVisualManager::GetControlDarkColor(CWnd* pWnd)
{
    return IsControlInBarColors(pWnd) ? g_uiEnvironment.m_colorBarDarkShadow : g_uiEnvironment.m_colorDarkShadow;
}

// Two rings: a sunken line outside and a bar-face line inside it. The rectangle is a copy, so
// shrinking it does not reach the caller.
void CZUDPVisualManager::DrawControlSunkenFrame(CDC* pDC, CWnd*, CRect rect)
{
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarFace, g_uiEnvironment.m_colorBarFace);
}

void CZUDPVisualManager::DrawControlRaisedFrame(CDC* pDC, CWnd*, CRect rect)
{
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarFace, g_uiEnvironment.m_colorBarShadow);
}

void CZUDPVisualManager::FillControlFace(CDC* pDC, CWnd*, CRect rect)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
}

// Uses the inactive caption colours throughout, with no active variant, and returns the text
// colour that is readable on them.
COLORREF CZUDPVisualManager::FillControlCaption(CDC* pDC, CRect rect)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushInactiveCaption);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorInactiveBorder, g_uiEnvironment.m_colorInactiveBorder);
    return g_uiEnvironment.m_colorInactiveCaptionText;
}

void CZUDPVisualManager::FillCheckedItemBackground(CDC* pDC, CRect rect, CZUDPButton* pItem)
{
    // Only the unchecked state is left out, so an indeterminate button gets the light fill as well
    // as a checked one.
    if (pItem == nullptr || pItem->GetSafeHwnd() == nullptr || pItem->GetCheck() == BST_UNCHECKED)
        return;
    // The outermost pixel is left free because DrawItemStateFrame draws its line there.
    rect.DeflateRect(1, 1);
    CZUDPToolBarImages::FillLightRect(pDC, rect);
}

void CZUDPVisualManager::DrawItemStateFrame(CDC* pDC, CRect rect, CZUDPButton* pItem)
{
    if (pItem == nullptr)
        return;
    // Down wins over hot, so a button with both flags looks sunken. With neither flag there is no
    // frame at all.
    if (pItem->m_bDown)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
    else if (pItem->m_bHot)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

void CZUDPVisualManager::DrawCheckBox(CDC* pDC, CRect rect, BOOL bFocused, BOOL bChecked, BOOL bEnabled)
{
    // The flag is reduced to 0 or 1 because DrawCheckBoxEx reads 2 as indeterminate; a BOOL that
    // happened to hold 2 would otherwise show the checkerboard instead of the check mark.
    DrawCheckBoxEx(pDC, rect, bChecked ? 1 : 0, bFocused, FALSE, bEnabled);
}

// nState 1 draws the check mark and 2 the checkerboard; 0 leaves the box empty. A disabled box
// differs only in its fill, which is bar face instead of the window colour.
void CZUDPVisualManager::DrawCheckBoxEx(CDC* pDC, CRect rect, int nState, BOOL bFocused, BOOL, BOOL bEnabled)
{
    const COLORREF fill = bEnabled ? g_uiEnvironment.m_colorWindow : g_uiEnvironment.m_colorBarFace;
    // On glass the box goes through CZUDPDrawManager, since plain GDI drawing does not maintain
    // the alpha channel that glass needs. The focus rectangle is left out on this path.
    if (g_drawingOnGlass) {
        rect.DeflateRect(1, 1);
        CZUDPDrawManager dm(*pDC);
        dm.DrawBox(rect, fill, g_uiEnvironment.m_colorBarShadow);
        if (nState == 1)
            DrawMenuGlyphCentered(pDC, MenuGlyphCheckMark, rect, MenuGlyphColorBlack);
        return;
    }
    // This must come before the rectangle shrinks: the focus rectangle takes the outermost pixel
    // ring and the box starts one pixel inside it.
    if (bFocused)
        pDC->DrawFocusRect(rect);
    rect.DeflateRect(1, 1);
    // The colour pairs are listed from the outer bevel to the inner one, and the fill takes what
    // they enclose.
    CZUDPDrawManager::FillBevels(*pDC, rect,
                                 {{g_uiEnvironment.m_colorBarDarkShadow, g_uiEnvironment.m_colorBarHighlight},
                                  {g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarLight}},
                                 fill);
    rect.DeflateRect(1, 1);
    if (nState == 1) {
        DrawMenuGlyphCentered(pDC, MenuGlyphCheckMark, rect, MenuGlyphColorBlack);
    } else if (nState == 2) {
        // The checkerboard has to stay inside both bevels. A 15 by 15 rectangle has come down to 9
        // by 9 here: 13 for the box, 11 inside the first bevel and 9 inside the second.
        rect.DeflateRect(1, 1);
        FillCheckerboard(pDC, rect);
    }
}

void CZUDPVisualManager::DrawRadioButton(CDC* pDC, CRect rect, BOOL bChecked, BOOL bHighlighted, BOOL, BOOL bEnabled)
{
    rect.DeflateRect(1, 1);
    // One colour serves both the ring and the dot. Highlighting darkens it only while the button
    // is enabled, so a disabled button does not react to the mouse.
    const COLORREF mark = (bHighlighted && bEnabled) ? g_uiEnvironment.m_colorBarDarkShadow
                                                     : g_uiEnvironment.m_colorBarShadow;
    CZUDPDrawManager dm(*pDC);
    dm.DrawEllipse(rect, bEnabled ? g_uiEnvironment.m_colorBarHighlight : g_uiEnvironment.m_colorBarFace, mark);
    if (bChecked) {
        // The dot is the middle third of the circle: a rectangle 14 wide is 12 after the first
        // shrink, gives an inset of 4 and leaves a dot 4 wide. The width also sets the vertical
        // inset, so the rectangle should be square.
        const int inset = rect.Width() / 3;
        rect.DeflateRect(inset, inset);
        // The dot is filled in the mark colour, and (COLORREF)-1 leaves out its outline.
        dm.DrawEllipse(rect, mark, (COLORREF)-1);
    }
}

// ---------------------------------------------------------------------------
// Control frames

void CZUDPVisualManager::DrawControlFrame(CDC* pDC, CRect rect, CWnd* pWnd, BOOL bDrawOnGlass)
{
    if (bDrawOnGlass) {
        CZUDPDrawManager dm(*pDC);
        // A fill of (COLORREF)-1 draws the outline alone, so what is already inside the frame
        // stays.
        dm.DrawBox(rect, (COLORREF)-1, g_uiEnvironment.m_colorBarShadow);
        rect.DeflateRect(1, 1);
        dm.DrawBox(rect, (COLORREF)-1, g_uiEnvironment.m_colorWindow);
        return;
    }
    // A drop-down list (a popup window) is framed flat.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && (pWnd->GetStyle() & WS_POPUP) != 0)
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    else
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarDarkShadow, g_uiEnvironment.m_colorBarHighlight);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorWindow, g_uiEnvironment.m_colorWindow);
}

void CZUDPVisualManager::DrawWindowBorder(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    // A window DC covers the non-client area too and has its origin at the window's top left
    // corner. GetWindowRect answers in screen coordinates, so only its width and height are used
    // and the rectangle starts at (0, 0).
    CWindowDC dc(pWnd);
    CRect rectWindow;
    pWnd->GetWindowRect(rectWindow);
    DrawControlFrame(&dc, CRect(0, 0, rectWindow.Width(), rectWindow.Height()), pWnd, g_drawingOnGlass);
}

// ---------------------------------------------------------------------------
// Calculator, browse and clear buttons

BOOL CZUDPVisualManager::DrawCalculatorButton(CDC* pDC, CRect rect, CZUDPToolbarButton*, int state)
{
    // State 1 is drawn sunken and state 2 raised, both on the light fill. Any other state gets
    // only the raised frame, and the background is left as the caller painted it.
    if (state == 1) {
        pDC->FillRect(rect, &g_uiEnvironment.m_brushLight);
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
    } else {
        if (state == 2)
            pDC->FillRect(rect, &g_uiEnvironment.m_brushLight);
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
    }
    return TRUE;
}

// Paints the background and the sunken frame only. The text parameter is not used, so the digits
// have to be drawn after this call or they would be covered.
BOOL CZUDPVisualManager::DrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushWindow);
    pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
    return TRUE;
}

BOOL CZUDPVisualManager::DrawEditBrowseButton(CDC* pDC, CRect rect, CZUDPEdit*, int state)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    // The frame reaches one pixel past the button above, right and below,
    // onto the edit's own border.
    CRect rectFrame = rect;
    // For a button from (0, 0) to (20, 18) the frame runs from (0, -1) to (21, 19). The left side
    // is not widened, so that line stays within the button.
    rectFrame.top--;
    rectFrame.right++;
    rectFrame.bottom++;
    pDC->Draw3dRect(rectFrame, g_uiEnvironment.m_colorDarkShadow, g_uiEnvironment.m_colorDarkShadow);
    // The edge is measured from the button's own rectangle, which is why the frame was widened on
    // a copy. In the same example it runs from (1, 1) to (19, 17).
    rect.DeflateRect(1, 1);
    pDC->DrawEdge(rect, state == 1 ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    return TRUE;
}

BOOL CZUDPVisualManager::DrawClearButton(CDC* pDC, CZUDPButton* pButton, CRect rect)
{
    pDC->FillRect(rect, &g_uiEnvironment.m_brushButtonFace);
    rect.DeflateRect(1, 1);
    // The button looks pressed only while it is both down and hot, so dragging the mouse off it
    // with the button held shows it raised again.
    const BOOL bPushed = pButton != nullptr && pButton->m_bDown && pButton->m_bHot;
    // The result is that of DrawEdge, so FALSE here means that the edge could not be drawn.
    return pDC->DrawEdge(rect, bPushed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
}

// ---------------------------------------------------------------------------
// Spin buttons

void CZUDPVisualManager::DrawSpinButton(CDC* pDC, CRect rectSpin, int nState, BOOL bHorz,
                                        CZUDPSpinButtonCtrl* pSpinCtrl)
{
    // Either the global glass flag or the control's own one is enough, and a null control leaves
    // the decision to the global flag.
    const BOOL bOnGlass = g_drawingOnGlass || (pSpinCtrl != nullptr && pSpinCtrl->IsOnGlass());
    rectSpin.DeflateRect(1, 1);

    CRect halves[2] = {rectSpin, rectSpin};
    if (bHorz) {
        // The halves are kept one pixel apart. A width of 16 starting at 0 gives 0 to 8 and 9 to
        // 16; a width of 17 gives 0 to 9 and 10 to 17, so the first half takes the odd pixel. The
        // vertical case splits the height in the same way.
        halves[0].right -= rectSpin.Width() / 2;
        halves[1].left = halves[0].right + 1;
    } else {
        halves[0].bottom -= rectSpin.Height() / 2;
        halves[1].top = halves[0].bottom + 1;
    }

    CZUDPDrawManager dm(*pDC);
    if (bOnGlass) {
        // The face is painted over both halves at once, and the loop below then adds only frames
        // and glyphs on top of it.
        dm.DrawBox(rectSpin, g_uiEnvironment.m_colorBarFace, g_uiEnvironment.m_colorBarHighlight);
    } else {
        pDC->FillRect(rectSpin, &g_uiEnvironment.m_brushBarFace);
        pDC->Draw3dRect(rectSpin, g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarHighlight);
    }

    // Bits 0-1 name the pressed half (1 the first, 2 the second; 3 names
    // neither), bit 4 disables.
    const int pressedHalf = nState & 3;
    const int color = (nState & 0x10) ? MenuGlyphColorGray : MenuGlyphColorBlack;
    // The order matches that of the halves: index 0 is left or up, index 1 right or down.
    const int glyphs[2] = {bHorz ? MenuGlyphArrowLeft : MenuGlyphArrowUp,
                           bHorz ? MenuGlyphArrowRight : MenuGlyphArrowDown};
    for (int i = 0; i < 2; ++i) {
        // The half's number is its index plus one, so a value of 0 presses neither, like 3.
        const BOOL bPressed = pressedHalf == i + 1;
        if (bOnGlass)
            dm.DrawBox(halves[i], (COLORREF)-1,
                       bPressed ? g_uiEnvironment.m_colorBarShadow : g_uiEnvironment.m_colorBarHighlight);
        else if (bPressed)
            pDC->Draw3dRect(halves[i], g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
        else
            pDC->Draw3dRect(halves[i], g_uiEnvironment.m_colorBarHighlight, g_uiEnvironment.m_colorBarShadow);
        // The glyph stays in the centre of its half when pressed; only the frame around it
        // changes.
        DrawMenuGlyphCentered(pDC, glyphs[i], halves[i], color);
    }
}

// ---------------------------------------------------------------------------
// Progress bar and scroll bar

void CZUDPVisualManager::DrawProgressBar(CDC* pDC, CZUDPRibbonProgressBar*, CRect rectProgress, CRect rectChunk,
                                         BOOL)
{
    if (g_drawingOnGlass) {
        CZUDPDrawManager dm(*pDC);
        // The chunk comes before the frame, so the frame's line stays visible where the chunk
        // reaches the edge. An empty chunk, as at zero progress, is skipped. The part of the bar
        // beyond the chunk is not filled here and keeps the caller's background.
        if (!rectChunk.IsRectEmpty())
            dm.DrawBox(rectChunk, g_uiEnvironment.m_colorHighlight, (COLORREF)-1);
        dm.DrawBox(rectProgress, (COLORREF)-1, g_uiEnvironment.m_colorBarShadow);
        return;
    }
    if (!rectChunk.IsRectEmpty())
        pDC->FillRect(rectChunk, &g_uiEnvironment.m_brushHighlight);
    pDC->Draw3dRect(rectProgress, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
}

void CZUDPVisualManager::DrawScrollBarThumb(CDC*, CZUDPScrollBar*, CRect, BOOL, BOOL, BOOL, BOOL) {}

void CZUDPVisualManager::DrawScrollBarButton(CDC*, CZUDPScrollBar*, CRect, BOOL, BOOL, BOOL, BOOL, BOOL) {}

void CZUDPVisualManager::DrawScrollBarTrack(CDC*, CZUDPScrollBar*, CRect, BOOL, BOOL, BOOL, BOOL, BOOL) {}

// ---------------------------------------------------------------------------
// Group box

void CZUDPVisualManager::DrawGroupBox(CDC* pDC, CZUDPGroup* pGroup, CRect rect, const CString& strName)
{
    // The frame's top runs through the middle of the caption's line; with
    // no caption, through the middle of a line of the current font.
    const BOOL bHasCaption = !strName.IsEmpty();
    // Without a caption the letter serves only to measure a line's height. Its width is dropped,
    // so no gap is reserved for it. The measurement uses the font selected in the DC, which the
    // caller must select first.
    const CSize sizeText = pDC->GetTextExtent(bHasCaption ? strName : CString("A"));
    const int h = sizeText.cy;
    const int textWidth = bHasCaption ? sizeText.cx : 0;

    CRect rectFrame = rect;
    rectFrame.top += h / 2;
    // The caption starts half a line height from the left and is half a line height wider than its
    // text. With h = 16 and a text 40 wide it runs from 8 to 56, and centring leaves 4 pixels free
    // on each side of the text.
    CRect rectCaption(rect.left + h / 2, rect.top, rect.left + h / 2 + textWidth + h / 2, rect.top + h);

    const BOOL bOnGlass = g_drawingOnGlass || (pGroup != nullptr && pGroup->IsOnGlass());
    // A missing group, or one without a window, counts as enabled.
    const BOOL bEnabled = pGroup == nullptr || pGroup->GetSafeHwnd() == nullptr || pGroup->IsWindowEnabled();

    // The caption is cut out of the frame through the clip region; the
    // caller's own clip region is put back afterwards.
    CRgn savedClip;
    BOOL bHadClip = FALSE;
    if (bHasCaption) {
        // GetClipRgn copies into an existing region, so an empty one has to be created first. It
        // returns 1 only if the DC had a clip region; 0 means that there was none and savedClip
        // holds nothing to restore.
        savedClip.CreateRectRgn(0, 0, 0, 0);
        bHadClip = ::GetClipRgn(pDC->GetSafeHdc(), (HRGN)savedClip.GetSafeHandle()) == 1;
        pDC->ExcludeClipRect(rectCaption);
    }
    // The tests run in this order so that DrawThemePart is called only with an open theme and off
    // glass. If it reports failure, the plain box is drawn instead, so the group has a frame in
    // either case.
    if (m_hThemeButton == nullptr || bOnGlass || !DrawThemePart(m_hThemeButton, pDC, 4, bEnabled ? 1 : 2, rectFrame)) {
        CZUDPDrawManager dm(*pDC);
        dm.DrawBox(rectFrame, (COLORREF)-1, g_uiEnvironment.m_colorBarDarkShadow);
    }
    // This has to happen before the caption is drawn, because the excluded area is exactly where
    // the text goes. Passing null removes the clip region when the caller had none.
    if (bHasCaption)
        pDC->SelectClipRgn(bHadClip ? &savedClip : nullptr);

    if (!bHasCaption)
        return;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    // On glass the text colour is passed explicitly; otherwise DrawText uses the text colour and
    // background mode that the caller set in the DC.
    if (bOnGlass)
        DrawTextOnGlass(pDC, strName, rectCaption, format, 10, g_uiEnvironment.m_colorBarText);
    else
        pDC->DrawText(strName, rectCaption, format);
}

// ---------------------------------------------------------------------------
// Slider

void CZUDPVisualManager::DrawSliderChannel(CDC* pDC, CZUDPSliderCtrl*, BOOL bVert, CRect rect, BOOL bDrawOnGlass)
{
    // A channel thinner than 3 pixels gets one more across its length, so a thickness of 2 becomes
    // 3 and leaves a line of inside between the two edges.
    if (bVert && rect.Width() < 3)
        rect.right++;
    else if (!bVert && rect.Height() < 3)
        rect.bottom++;

    // When the theme cannot draw the channel, control falls through to the plain drawing below, so
    // the channel appears either way.
    if (IsThemedTrackbar(m_hThemeTrack) && DrawThemePart(m_hThemeTrack, pDC, bVert ? 2 : 1, 1, rect))
        return;
    if (bDrawOnGlass) {
        CZUDPDrawManager dm(*pDC);
        dm.DrawBox(rect, (COLORREF)-1, g_uiEnvironment.m_colorBarShadow);
    } else {
        pDC->Draw3dRect(rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarHighlight);
    }
}

BOOL CZUDPVisualManager::DrawSliderThumb(CDC* pDC, CZUDPSliderCtrl*, CRect rect, BOOL bIsHighlighted,
                                         BOOL bIsPressed, BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop,
                                         BOOL bBothSides, BOOL)
{
    // With a theme in use, the result of DrawThemePart is handed straight to the caller and there
    // is no plain drawing after a failure, unlike in DrawSliderChannel.
    if (IsThemedTrackbar(m_hThemeTrack)) {
        int nPart;
        // bBothSides is tested first and overrides bLeftTop, which counts only for a thumb that
        // points to one side.
        if (bBothSides)
            nPart = bVert ? 6 : 3;
        else if (bLeftTop)
            nPart = bVert ? 7 : 5;
        else
            nPart = bVert ? 8 : 4;
        // Disabled wins over pressed, and pressed over highlighted, so a thumb that is held down
        // while the mouse is on it shows as pressed.
        const int nState = bIsDisabled ? 5 : bIsPressed ? 3 : bIsHighlighted ? 2 : 1;
        return DrawThemePart(m_hThemeTrack, pDC, nPart, nState, rect);
    }

    COLORREF fill, border;
    if (bIsDisabled) {
        fill = g_uiEnvironment.m_colorBarFace;
        border = g_uiEnvironment.m_colorBarShadow;
    } else {
        // Pressed and highlighted look the same without a theme; only a disabled thumb also
        // changes its border.
        fill = (bIsHighlighted || bIsPressed) ? g_uiEnvironment.m_colorBarHighlight : g_uiEnvironment.m_colorBarFace;
        border = g_uiEnvironment.m_colorBarDarkShadow;
    }

    // A box twice as long as it is thick, centred on the rectangle.
    CRect box;
    if (bVert) {
        // For a vertical slider the thumb lies across the channel, so its long side is horizontal.
        // A rectangle 24 wide and 12 high from (0, 0) gives a thickness of 10 and a length of 20,
        // and the box runs from 2 to 22 across and from 1 to 11 down.
        rect.DeflateRect(2, 1);
        const int thick = rect.Height(), length = 2 * thick;
        box.SetRect(rect.CenterPoint().x - length / 2, rect.top, 0, rect.bottom);
        // The right side can be set only now because it depends on the left one just computed; the
        // zero passed to SetRect was a placeholder. The horizontal case does the same with the
        // bottom.
        box.right = box.left + length;
    } else {
        rect.DeflateRect(1, 2);
        // The same sum with the axes swapped: a rectangle 12 wide and 24 high gives a box from 1
        // to 11 across and from 2 to 22 down. The length follows from the thickness alone, not
        // from the rectangle's height.
        const int thick = rect.Width(), length = 2 * thick;
        box.SetRect(rect.left, rect.CenterPoint().y - length / 2, rect.right, 0);
        box.bottom = box.top + length;
    }
    CZUDPDrawManager dm(*pDC);
    dm.DrawBox(box, fill, border);
    return TRUE;
}
