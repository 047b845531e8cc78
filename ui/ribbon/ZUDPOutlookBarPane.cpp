/*
 * Runs and draws a page of large buttons, each with its image above its text, stacked in one
 * column that scrolls by whole buttons. All pages take their images from one shared strip, whose
 * image size is set by the first image added and enters every page's layout. PositionButtons is
 * the centre: from the scroll offset it places the buttons, finds out whether more lie below and
 * shows or hides the two scroll buttons. A press on a scroll button comes in through
 * PreTranslateMessage, which makes the first step and starts the timer for the rest. A page docks
 * only as a tab of an Outlook bar.
 */
#include "ui/ribbon/ZUDPOutlookBarPane.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPPngImage.h" // CZUDPLocalResource
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookBar.h"

#include <algorithm>

// RestoreDefaultButtons depends on this runtime class: it creates each copy through the default
// button's own class, so a button type derived from this one needs such a line too or its copies
// lose their type.
IMPLEMENT_SERIAL(CZUDPOutlookButton, CZUDPToolbarButton, 1)
IMPLEMENT_SERIAL(CZUDPOutlookBarPane, CZUDPToolBar, 1)

CSize CZUDPOutlookBarPane::s_sizeImage(0, 0);

namespace {

// Child ids of a page's two scroll buttons.
constexpr UINT kOutlookPageScrollUpId = 0xEC01;
constexpr UINT kOutlookPageScrollDownId = 0xEC02;

// Glyphs of the scroll buttons: the large up and down arrows.
constexpr int kOutlookPageGlyphUp = 24;
constexpr int kOutlookPageGlyphDown = 13;

// The bar-style bits a page drops: the gripper and the borders.
constexpr DWORD kOutlookPageStyleMask = 0xFFBFF0FF;

// The customization context-menu items a page greys (only Delete stays).
constexpr UINT kOutlookPageGreyedItems[] = {16914, 16915, 16916, 16913, 16917, 16910, 16911};

// The shared strip is made on first use, so that its transparent colour
// is set before any page adds an image.
CZUDPToolBarImages& OutlookPageStrip()
{
    // One strip serves the whole process, so an image index means the same picture on every page,
    // and emptying the strip takes the images from all pages at once.
    static CZUDPToolBarImages strip;
    return strip;
}

// Set by the first page constructed and never cleared, not even by ResetSharedImages, so the
// transparent colour and the derived images are prepared once per process.
BOOL g_outlookPageStripPrepared = FALSE;
// How many times the shared strip was emptied.
UINT g_outlookPageStripGeneration = 0;

// A bitmap of one image of the strip's size holding the given one: a
// smaller bitmap at its centre on the transparent colour (nothing, for one
// with alpha), a larger one shrunk to fit with its proportions kept.
// Null on failure.
HBITMAP FitBitmapIntoImage(HBITMAP hBitmap, const BITMAP& bm, CSize sizeImage, COLORREF transparentColour)
{
    // The colour depth alone decides: 32 bits counts as a bitmap with alpha. The new bitmap gets
    // the matching depth, so that alpha bytes are copied along and a bitmap without alpha is not
    // later taken for one that has it.
    const BOOL bAlpha = bm.bmBitsPixel == 32;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = sizeImage.cx;
    bmi.bmiHeader.biHeight = sizeImage.cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = WORD(bAlpha ? 32 : 24);
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    // The bits of a new section start at zero, which with alpha means fully transparent. That is
    // why only the bitmap without alpha has its surroundings filled below.
    HBITMAP hFitted = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hFitted == nullptr)
        return nullptr;
    CSize sizeDrawn(bm.bmWidth, bm.bmHeight);
    if (sizeDrawn.cx > sizeImage.cx || sizeDrawn.cy > sizeImage.cy) {
        // The smaller of the two ratios keeps both sides inside the image. A 48x32 bitmap for a
        // 32x32 image gives 0.667, hence 32x21 pixels, placed at (0, 5). The lower limit of 1
        // keeps a very long, thin bitmap from shrinking to nothing.
        const double dScale = std::min(double(sizeImage.cx) / bm.bmWidth, double(sizeImage.cy) / bm.bmHeight);
        sizeDrawn = CSize(std::max(1, int(bm.bmWidth * dScale + 0.5)), std::max(1, int(bm.bmHeight * dScale + 0.5)));
    }
    const CPoint ptAt((sizeImage.cx - sizeDrawn.cx) / 2, (sizeImage.cy - sizeDrawn.cy) / 2);
    BOOL bDrawn = FALSE;
    {
        // Both DCs must end with this block: GDI does not delete a bitmap that is still selected
        // into a DC, nor select it into a second one, and the result is next either deleted or
        // handed to the strip.
        ScopedBitmapDC dcImage(hFitted);
        ScopedBitmapDC dcSource(hBitmap);
        if (dcImage.IsValid() && dcSource.IsValid()) {
            if (!bAlpha) {
                const RECT whole = {0, 0, sizeImage.cx, sizeImage.cy};
                HBRUSH hBrush = ::CreateSolidBrush(transparentColour != (COLORREF)-1
                                                       ? transparentColour
                                                       : g_uiEnvironment.m_colorButtonFace);
                ::FillRect(dcImage.Dc(), &whole, hBrush);
                ::DeleteObject(hBrush);
            }
            // A bitmap that fits is copied pixel for pixel; only a shrunk one is stretched. The
            // brush origin is set after the stretch mode because GDI asks for that after choosing
            // HALFTONE.
            if (sizeDrawn == CSize(bm.bmWidth, bm.bmHeight)) {
                bDrawn = ::BitBlt(dcImage.Dc(), ptAt.x, ptAt.y, sizeDrawn.cx, sizeDrawn.cy, dcSource.Dc(), 0, 0,
                                  SRCCOPY);
            } else {
                // Halftone mixes the colour channels only: a bitmap with
                // alpha keeps whole pixels.
                ::SetStretchBltMode(dcImage.Dc(), bAlpha ? COLORONCOLOR : HALFTONE);
                ::SetBrushOrgEx(dcImage.Dc(), 0, 0, nullptr);
                bDrawn = ::StretchBlt(dcImage.Dc(), ptAt.x, ptAt.y, sizeDrawn.cx, sizeDrawn.cy, dcSource.Dc(), 0, 0,
                                      bm.bmWidth, bm.bmHeight, SRCCOPY);
            }
        }
    }
    if (!bDrawn) {
        ::DeleteObject(hFitted);
        return nullptr;
    }
    // The caller owns the result and deletes it, as AddBitmapImage does once the strip has been
    // given it.
    return hFitted;
}

} // namespace

// ---------------------------------------------------------------------------
// CZUDPOutlookButton

BOOL CZUDPOutlookButton::CanBeDroppedOn(CZUDPToolBar* pToolbar)
{
    // The page guards the other direction itself: TrackDragOver and CreateButtonFromDrop turn away
    // buttons of any other kind.
    return pToolbar != nullptr && pToolbar->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarPane));
}

// Paints in layers: background or tint, image, border, then text, so the order of the blocks
// matters. With pImages the caller has already opened the strip for drawing, as PaintBar does;
// with null the button opens and closes the shared strip itself.
void CZUDPOutlookButton::DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz,
                                    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                    BOOL bGrayDisabledButtons)
{
    (void)bHorz;
    (void)bDrawBorder;
    (void)bGrayDisabledButtons;
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // The parent is null while the button stands on something other than a page (see
    // OnParentChanged), so every use of it here is guarded and falls back to the plain look.
    const BOOL bBackImage = m_pWndParentBar != nullptr && m_pWndParentBar->GetBackImageID() != 0;
    const BOOL bShaded = m_pWndParentBar != nullptr && m_pWndParentBar->HasShadedBackground();
    const BOOL bDisabled = (style & TBBS_DISABLED) != 0;
    const BOOL bPressed = (style & TBBS_PRESSED) != 0;
    const BOOL bChecked = (style & TBBS_CHECKED) != 0;

    CRect rectImageArea = rect;
    CRect rectText = rect;
    CSize sizeExtra(0, 0);
    if (HasExtraSize()) {
        sizeExtra = pManager->GetButtonExtraSize();
        rectImageArea.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
        rectText.OffsetRect(0, sizeExtra.cy);
    }

    // The image, centred at the top; pushed in while pressed.
    const CSize sizeImage = m_sizeImage.cx > 0 ? m_sizeImage : CZUDPOutlookBarPane::SharedImageSize();
    // Without extra size, a 32-pixel image in a button 100 wide starts 34 pixels from the left,
    // and its frame, two pixels larger on each side, runs from 32 to 68.
    int xImage = rectImageArea.left + (rectImageArea.Width() - sizeImage.cx) / 2;
    int yImage = rect.top + 5;
    // The image moves only while the button is both pressed and highlighted, so dragging the
    // cursor off a pressed button lets it spring back. The frame is computed afterwards and moves
    // along with the image.
    if (bPressed && bHighlight && !bCustomizeMode) {
        ++xImage;
        ++yImage;
    }
    CRect rectFrame(xImage, yImage, xImage + sizeImage.cx, yImage + sizeImage.cy);
    rectFrame.InflateRect(2, 2);
    if (HasExtraSize())
        rectFrame.InflateRect(sizeExtra.cx / 2 - 1, sizeExtra.cy / 2 - 1);

    // On a shaded page the highlight tints what is already painted instead of filling the frame,
    // which would cover the page's background there.
    if (!bShaded) {
        PaintBackground(pDC, rectFrame, bHighlight);
    } else if (bHighlight && !bCustomizeMode) {
        CZUDPDrawManager dm(*pDC);
        dm.TintRect(rectFrame, 85, (COLORREF)-1, 0, (COLORREF)-1);
    }

    CZUDPToolBarImages* pStrip = pImages != nullptr ? pImages : &CZUDPOutlookBarPane::SharedImages();
    // A button may hold an index past the end of the strip, for example after ResetSharedImages.
    // It then draws no image but keeps its place and its text.
    if (GetActiveImage() >= 0 && showImage && pStrip->GetCount() > GetActiveImage()) {
        CZUDPImageDrawState ds;
        if (pImages != nullptr) {
            pStrip->RenderImage(pDC, xImage, yImage, GetActiveImage(), FALSE, bDisabled, FALSE, FALSE, FALSE, 255);
        } else if (pStrip->BeginDrawing(ds)) {
            pStrip->RenderImage(pDC, xImage, yImage, GetActiveImage(), FALSE, bDisabled, FALSE, FALSE, FALSE, 255);
            pStrip->FinishDrawing(ds);
        }
    }

    if ((bHighlight || bPressed || bChecked) && !bCustomizeMode) {
        // A checked button looks pushed even without the cursor. A pressed one does so only while
        // highlighted; with the cursor elsewhere it falls back to the highlighted border.
        const int nState = (bPressed && bHighlight) || bChecked ? ZUDP_BUTTON_PUSHED : ZUDP_BUTTON_HIGHLIGHTED;
        pManager->DrawButtonBorder(pDC, this, rectFrame, nState);
    }

    if (!showText || text.IsEmpty())
        return;
    // A disabled button ignores the page's own text colour. For an enabled one that colour comes
    // first, then the window text colour over a background image, and the visual manager's colour
    // last.
    COLORREF clrText;
    if (bDisabled) {
        clrText = bBackImage ? g_uiEnvironment.m_colorGrayText
                             : pManager->GetToolbarButtonTextColor(this, ZUDP_BUTTON_NORMAL);
    } else {
        const COLORREF clrPage = m_pWndParentBar != nullptr ? m_pWndParentBar->GetTextColor() : (COLORREF)-1;
        if (clrPage != (COLORREF)-1)
            clrText = clrPage;
        else if (bBackImage)
            clrText = g_uiEnvironment.m_colorWindowText;
        else
            clrText = pManager->GetToolbarButtonTextColor(this, bHighlight ? ZUDP_BUTTON_HIGHLIGHTED : ZUDP_BUTTON_NORMAL);
    }
    // The image starts 5 pixels below the top and its frame ends 2 below the image, hence the 7:
    // with a 32-pixel image and no extra size the text starts at 39, just under the frame.
    // CalcSize must leave room for this.
    rectText.top = rect.top + sizeImage.cy + 7 + (HasExtraSize() ? sizeExtra.cy : 0);
    rectText.bottom = std::max(rectText.bottom, rectText.top);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // m_bIsWholeText comes from the last CalcSize, so the button must have been laid out first.
    // Text with a word too wide for the button is drawn from the left and cut with an ellipsis
    // instead of being centred, which would cut it at both ends.
    const UINT uFormat = m_bIsWholeText ? (DT_CENTER | DT_WORDBREAK) : (DT_WORDBREAK | DT_END_ELLIPSIS);
    CString strText = text;
    pDC->DrawText(strText, &rectText, uFormat);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
}

SIZE CZUDPOutlookButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!visible)
        return CSize(0, 0);
    if (bHorz || pDC == nullptr) {
        // Across a horizontal bar the button is its image and text side by side.
        return CZUDPToolbarButton::CalcSize(pDC, sizeDefault, bHorz);
    }
    const int nWidth = sizeDefault.cx;
    int nTextHeight = 0;
    int nTextWidth = 0;
    if (showText && !text.IsEmpty()) {
        // The width of three spaces is kept free, so that wrapped lines do not touch the button's
        // sides. On a very narrow page the width stays at least 1.
        const int nSpaces = pDC->GetTextExtent(CString("   ")).cx;
        CRect rectText(0, 0, std::max(nWidth - nSpaces, 1), 0);
        CString strText = text;
        nTextHeight = pDC->DrawText(strText, &rectText, DT_CALCRECT | DT_WORDBREAK);
        nTextWidth = rectText.Width();
    }
    // DT_CALCRECT widens the rectangle when a single word is longer than the line, so the measured
    // width can exceed the offered one. That is the case in which DrawButton uses the ellipsis.
    m_bIsWholeText = nTextWidth <= nWidth;
    return CSize(std::max(int(m_sizeImage.cx) + 4, std::min(nWidth, nTextWidth)),
                 sizeDefault.cy + nTextHeight + 10);
}

void CZUDPOutlookButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarButton::OnParentChanged(pWndParent);
    // Null for a parent that is not a page. The pointer is a typed view of the parent for
    // DrawButton and owns nothing.
    m_pWndParentBar = DYNAMIC_DOWNCAST(CZUDPOutlookBarPane, pWndParent);
}

void CZUDPOutlookButton::AssignImage(int iImage)
{
    // The index is stored unchecked; DrawButton compares it with the strip's count each time it
    // paints.
    imageIndex = iImage;
}

// ---------------------------------------------------------------------------
// CZUDPOutlookBarPane

BEGIN_MESSAGE_MAP(CZUDPOutlookBarPane, CZUDPToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_NCCALCSIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZUDPOutlookBarPane::CZUDPOutlookBarPane() : m_clrBackground(g_uiEnvironment.m_colorButtonShadow)
{
    m_bLocked = TRUE;
    // Buttons show their text under the image; the page lays its buttons
    // out itself after a size change.
    m_bTextLabels = TRUE;
    m_bNoLayoutOnSize = TRUE;
    // The page's child windows are its own two scroll buttons, which no
    // program handles: the idle update would disable them for want of a
    // handler, and disabling a held button cancels its press (the page
    // then stops scrolling after the first step).
    m_bDisableControlsIfNoHandler = FALSE;
    // The strip outlives each single page, so this runs for the first page only; later pages find
    // it prepared and perhaps already filled.
    if (!g_outlookPageStripPrepared) {
        g_outlookPageStripPrepared = TRUE;
        OutlookPageStrip().SetTransparentColor(RGB(255, 0, 255));
        OutlookPageStrip().RebuildDerivedImage(FALSE);
        OutlookPageStrip().RebuildDerivedImage(TRUE);
    }
}

CZUDPOutlookBarPane::~CZUDPOutlookBarPane() = default;

CZUDPToolBarImages& CZUDPOutlookBarPane::SharedImages()
{
    return OutlookPageStrip();
}

void CZUDPOutlookBarPane::ResetSharedImages()
{
    // With no image left and both sizes at zero, the next image added sets a new size for all
    // pages. s_sizeImage mirrors the strip's size and must change together with it. Buttons keep
    // their old indices, so whoever holds some compares the generation to learn that they are
    // stale.
    OutlookPageStrip().RemoveAllImages();
    OutlookPageStrip().SetImageSize(CSize(0, 0));
    s_sizeImage = CSize(0, 0);
    ++g_outlookPageStripGeneration;
}

UINT CZUDPOutlookBarPane::SharedImagesGeneration() { return g_outlookPageStripGeneration; }

// --- overrides ---------------------------------------------------------------

BOOL CZUDPOutlookBarPane::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != nullptr) {
        const UINT message = pMsg->message;
        // Any release ends the repeated scrolling, also when the cursor has left the scroll button
        // meanwhile.
        if (message == WM_LBUTTONUP && m_hWnd != nullptr) {
            KillTimer(kScrollUpTimer);
            KillTimer(kScrollDownTimer);
        }
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
            // The cursor's screen position is used because the message's own coordinates are
            // relative to the window it is addressed to, which may be the page or one of its
            // children.
            const CPoint ptScreen = CursorPos();
            if (CZUDPButton* pScroll = ScrollButtonAt(ptScreen)) {
                CPoint ptButton = ptScreen;
                pScroll->ScreenToClient(&ptButton);
                const HWND hWndSelf = m_hWnd;
                // Noted before the press is passed on, since the press itself moves the focus to
                // the scroll button and the former holder would be lost.
                if (message == WM_LBUTTONDOWN)
                    m_hWndKeysBeforeScroll = ::GetFocus();
                pScroll->SendMessage(message, pMsg->wParam, MAKELPARAM(ptButton.x, ptButton.y));
                // Handling the message may have destroyed the page. TRUE ends the handling here,
                // before a member of it is touched again.
                if (!IsLiveWindow(hWndSelf))
                    return TRUE;
                if (message == WM_LBUTTONDOWN) {
                    // The timer starts before the first step on purpose: a step that finds nothing
                    // left to scroll kills it. In the reverse order it would go on running at the
                    // end of the buttons.
                    const BOOL bDown = pScroll == &m_btnDown;
                    SetTimer(bDown ? kScrollDownTimer : kScrollUpTimer, kScrollPeriod, nullptr);
                    ScrollStep(bDown);
                }
            }
        }
        // Runs after the release has reached the scroll button, so the button finishes its press
        // while it still has the focus.
        if (message == WM_LBUTTONUP && m_hWnd != nullptr)
            GiveBackKeysAfterScroll();
    }
    return CZUDPToolBar::PreTranslateMessage(pMsg);
}

void CZUDPOutlookBarPane::GiveBackKeysAfterScroll()
{
    // A scroll button takes the keys with its press, as a push button does,
    // and keeps them hidden once the page reached its end: a letter typed
    // next reached nothing.  The scroll buttons are no place for keys: they
    // go back where they were.
    // A window hidden or disabled meanwhile takes them no more: they go to
    // the frame's document window, or the frame.
    const HWND hWndBefore = m_hWndKeysBeforeScroll;
    // Cleared ahead of the early return, so that a handle from one press is never used for a later
    // release.
    m_hWndKeysBeforeScroll = nullptr;
    const HWND hFocus = ::GetFocus();
    const BOOL bInAScrollButton = hFocus != nullptr && (hFocus == m_btnUp.GetSafeHwnd() || hFocus == m_btnDown.GetSafeHwnd());
    // When the focus is somewhere other than a scroll button it has already moved on, and it stays
    // there.
    if (!bInAScrollButton)
        return;
    // If the press found the focus already in a scroll button, that button was noted as the former
    // holder. It is ruled out here, or the keys would go straight back to it.
    if (CanTakeKeys(hWndBefore) && hWndBefore != m_btnUp.GetSafeHwnd() && hWndBefore != m_btnDown.GetSafeHwnd())
        ::SetFocus(hWndBefore);
    else
        GiveKeysToFrame(this);
}

CSize CZUDPOutlookBarPane::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    // Answers with the size the page has now, whatever the direction or stretching asked for: the
    // page fills the place it is given and does not ask for one of its own.
    CRect rectClient;
    if (m_hWnd != nullptr)
        GetClientRect(&rectClient);
    return rectClient.Size();
}

void CZUDPOutlookBarPane::PaintBar(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    CZUDPMemDC memDC(*pDC, this);
    CDC& dc = memDC.GetDC();
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // The background comes first and also covers a page without buttons. OnEraseBkgnd paints
    // nothing, so this is the only fill of the client area.
    pManager->FillBarBackground(&dc, this, rectClient, rectClient, FALSE);
    if (m_Buttons.IsEmpty())
        return;

    dc.SetTextColor(g_uiEnvironment.m_colorButtonText);
    dc.SetBkMode(TRANSPARENT);
    CZUDPToolBarImages& strip = SharedImages();
    CZUDPImageDrawState ds;
    // One drawing pass spans all buttons instead of one pass for each. Where it cannot be opened,
    // the buttons get null and DrawButton falls back to its own use of the shared strip.
    const BOOL bPass = strip.GetCount() > 0 && strip.BeginDrawing(ds);
    ScopedSelectObject fontSelected(dc.GetSafeHdc(), g_uiEnvironment.m_fontRegular.GetSafeHandle());
    const BOOL bCustomizeLook = g_customizeMode && !m_bLocked;
    int iIndex = 0;
    // The index advances in the loop head, so a hidden or scrolled-out button that is skipped
    // still counts. Otherwise the index would no longer match m_iHot and m_iButtonCapture.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++iIndex) {
        auto* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        CRect rectInter;
        if (!pButton->visible || !rectInter.IntersectRect(&pButton->rect, &rectClient))
            continue;
        // While a button holds the capture only that one may light up, and the others stay plain
        // when the cursor passes over them.
        BOOL bHighlighted = m_iButtonCapture >= 0 ? iIndex == m_iButtonCapture : iIndex == m_iHot;
        if (bCustomizeLook)
            bHighlighted = FALSE;
        pButton->DrawButton(&dc, pButton->rect, bPass ? &strip : nullptr, FALSE, g_customizeMode, bHighlighted,
                            TRUE, TRUE);
    }
    if (bPass)
        strip.FinishDrawing(ds);

    // Only the bar that holds the customization's selected button shows the frame: two nested
    // one-pixel rectangles make a line two pixels thick.
    if (g_customizeMode && m_iSelected >= 0 && g_customizeSelectedBar == this) {
        if (CZUDPToolbarButton* pSelected = GetButtonAt(m_iSelected)) {
            CRect rectFrame = pSelected->rect;
            if (pSelected->HasEmbeddedControl())
                rectFrame.bottom++;
            const COLORREF clrFrame = g_uiEnvironment.m_colorButtonText;
            dc.Draw3dRect(&rectFrame, clrFrame, clrFrame);
            rectFrame.DeflateRect(1, 1);
            dc.Draw3dRect(&rectFrame, clrFrame, clrFrame);
        }
    }
    if (g_customizeMode && m_iDragIndex >= 0)
        DrawDragMarker(&dc);
}

BOOL CZUDPOutlookBarPane::HitTestDockSite(int nSensitivity, CZUDPDockBar*& pDockBar)
{
    // A page docks only into an Outlook bar (as a tab), never into a dock
    // bar: the out dock bar stays empty and the answer says whether an
    // Outlook bar lies under the cursor.
    pDockBar = nullptr;
    return FindBarAtPointInSite(CursorPos(), nSensitivity, TRUE, RUNTIME_CLASS(CZUDPOutlookBar)) != nullptr;
}

BOOL CZUDPOutlookBarPane::AllowFloating(CRect& rect, int nDockMethod)
{
    (void)rect;
    // Only a mouse drag is tested; other ways of floating pass at once. A drag must first carry
    // the cursor out of the parent's window, so small movements over the bar tear nothing off.
    if (nDockMethod != ZUDP_DM_MOUSE)
        return TRUE;
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return TRUE;
    CRect rectParent;
    pParent->GetWindowRect(&rectParent);
    if (rectParent.PtInRect(CursorPos()))
        return FALSE;
    // The Outlook bar the page leaves: its parent, or further up when the
    // page sits in the bar's navigation window or in a wrapper pane there.
    // Kept by handle: the bar may go before the page is dropped.
    m_hRecentOutlookWnd = nullptr;
    CWnd* pAncestor = pParent;
    // Looks at the parent and at most two windows above it. The nearest Outlook bar wins; when
    // there is none the handle stays null, and a later double-click has no bar to return to.
    for (int nLevel = 0; nLevel < 3 && pAncestor != nullptr; ++nLevel, pAncestor = pAncestor->GetParent()) {
        if (pAncestor->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBar))) {
            m_hRecentOutlookWnd = pAncestor->GetSafeHwnd();
            break;
        }
    }
    return TRUE;
}

BOOL CZUDPOutlookBarPane::DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod)
{
    (void)lpRect;
    // A double-click sends the page back to the bar it last left, as noted by AllowFloating, while
    // a drop takes the bar it was given. With any other method the target stays null and the
    // answer is FALSE.
    CWnd* pTargetWnd = nullptr;
    if (nDockMethod == ZUDP_DM_DBLCLICK)
        pTargetWnd = IsLiveWindow(m_hRecentOutlookWnd) ? CWnd::FromHandlePermanent(m_hRecentOutlookWnd) : nullptr;
    else if (nDockMethod == ZUDP_DM_MOUSE)
        pTargetWnd = pTarget;
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPOutlookBar, pTargetWnd);
    if (pBar == nullptr || m_hWnd == nullptr)
        return FALSE;
    // The page leaves its floating frame before it becomes a tab: afterwards its parent is inside
    // the bar and the frame could no longer be found from it.
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE))
        pFrame->RemoveHostedBar(this);
    // Read before the page is added and set again on the new tab, so that the label shows the name
    // the page had while floating.
    CString strName;
    GetWindowText(strName);
    if (!pBar->AddPaneAsTab(this, TRUE, TRUE, TRUE))
        return FALSE;
    CZUDPBaseTabWnd* pTabWnd = pBar->GetTabWnd();
    if (pTabWnd == nullptr || pTabWnd->GetTabCount() == 0)
        return FALSE;
    // The page was added as a tab just now, so the last tab is taken to be this page.
    const int iLast = pTabWnd->GetTabCount() - 1;
    pTabWnd->SetTabLabelText(iLast, strName);
    pTabWnd->ActivateTab(iLast);
    return TRUE;
}

void CZUDPOutlookBarPane::DeleteAllButtons()
{
    CZUDPToolBar::DeleteAllButtons();
    // The scroll position goes with the buttons. If it stayed, buttons added later would be placed
    // above the top edge. PositionButtons then also hides the scroll buttons.
    m_iFirstVisibleButton = 0;
    m_iScrollOffset = 0;
    if (m_hWnd != nullptr) {
        PositionButtons();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

BOOL CZUDPOutlookBarPane::HasSourceResource() const
{
    // Asks for the kept default buttons, which is what ReloadFromResource copies from; without any
    // it has nothing to restore.
    return !m_OrigButtons.IsEmpty();
}

BOOL CZUDPOutlookBarPane::ReloadFromResource()
{
    if (m_OrigButtons.IsEmpty())
        return FALSE;
    RestoreDefaultButtons();
    return TRUE;
}

DROPEFFECT CZUDPOutlookBarPane::TrackDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // The dragged button is rebuilt from the data only to learn its type, and deleted at once.
    // Null, for data that holds no button, is refused like a foreign type.
    CZUDPToolbarButton* pDragged = CZUDPToolbarButton::CreateFromOleData(pDataObject);
    const BOOL bOutlook = pDragged != nullptr && pDragged->IsKindOf(RUNTIME_CLASS(CZUDPOutlookButton));
    delete pDragged;
    if (!bOutlook)
        return DROPEFFECT_NONE;
    CPoint ptScreen = point;
    if (m_hWnd != nullptr)
        ClientToScreen(&ptScreen);
    if (CZUDPButton* pScroll = ScrollButtonAt(ptScreen)) {
        // Dragging over a scroll button moves the page by one button per call, which lets the user
        // reach places out of view. The scroll button itself takes no drop.
        if (pScroll == &m_btnUp)
            ScrollUpOneButton();
        else
            ScrollDownOneButton();
        return DROPEFFECT_NONE;
    }
    return CZUDPToolBar::TrackDragOver(pDataObject, dwKeyState, point);
}

// Stacks the buttons from the scroll offset and from the result sets m_bScrollDown, on which all
// downward scrolling depends. It must run after a change to the buttons, their images, the page's
// size or the scroll offset.
void CZUDPOutlookBarPane::PositionButtons()
{
    if (m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const CSize sizeScroll = ScrollButtonSize();
    // A page too small for a scroll button and its 5-pixel margin shows neither of the two, even
    // when buttons are out of view.
    const BOOL bRoomForScroll =
        rectClient.Width() >= sizeScroll.cx + 5 && rectClient.Height() >= sizeScroll.cy + 5;
    if (IsLiveWindow(&m_btnUp)) {
        if (m_iFirstVisibleButton > 0 && bRoomForScroll)
            m_btnUp.SetWindowPos(nullptr, rectClient.right - sizeScroll.cx - 5, rectClient.top + 5, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            m_btnUp.ShowWindow(SW_HIDE);
    }

    // The same font as in PaintBar must be selected here, as the button heights come from text
    // measured with this DC.
    CClientDC dc(this);
    ScopedSelectObject fontSelected(dc.GetSafeHdc(), g_uiEnvironment.m_fontRegular.GetSafeHandle());
    CSize sizeOffered(rectClient.Width() - 2, s_sizeImage.cy);
    if (UsesButtonExtraSize())
        sizeOffered += CZUDPVisualManager::GetActiveManager()->GetButtonExtraSize();

    // Scrolled buttons get rectangles above the client area. With three buttons 55 high, no extra
    // space and an offset of 55, they start at -55, 0 and 55, and y ends at 110; on a page 100
    // high one more step down is possible.
    int y = rectClient.top - m_iScrollOffset + m_nExtraSpace;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        pButton->showText = m_bTextLabels;
        // Set on every layout because the shared image size may have changed since, through
        // another page's first image or a reset. CalcSize reads it right below.
        if (auto* pOutlook = DYNAMIC_DOWNCAST(CZUDPOutlookButton, pButton))
            pOutlook->m_sizeImage = s_sizeImage;
        const CSize size = pButton->CalcSize(&dc, sizeOffered, FALSE);
        const int w = std::min(int(size.cx), int(rectClient.Width()) - 1);
        const int x = rectClient.left + (rectClient.Width() - 1 - w) / 2;
        const CRect rectButton(x, y, x + w, y + size.cy);
        y += size.cy + m_nExtraSpace;
        // Only a button that really moved is updated, together with the control embedded in it.
        if (rectButton != pButton->rect) {
            pButton->SetRect(rectButton);
            pButton->RepositionControl();
        }
    }

    m_bScrollDown = y > rectClient.bottom;
    if (IsLiveWindow(&m_btnDown)) {
        if (m_bScrollDown && bRoomForScroll)
            m_btnDown.SetWindowPos(&CWnd::wndTop, rectClient.right - sizeScroll.cx - 5,
                                   rectClient.bottom - sizeScroll.cy - 5, 0, 0,
                                   SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            m_btnDown.ShowWindow(SW_HIDE);
    }
    // The scroll buttons lie over the page's own buttons, so they are repainted after every
    // layout, when what is beneath them may have moved.
    if (IsLiveWindow(&m_btnUp))
        m_btnUp.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (IsLiveWindow(&m_btnDown))
        m_btnDown.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The button under the cursor may be another one now, so the old highlight is dropped. The
    // tooltips are tied to the button rectangles and are rebuilt for the same reason.
    if (m_iHot >= 0)
        OnMouseLeave();
    RebuildTooltips();
}

CZUDPToolbarButton* CZUDPOutlookBarPane::CreateButtonFromDrop(COleDataObject* pDataObject)
{
    CZUDPToolbarButton* pButton = CZUDPToolBar::CreateButtonFromDrop(pDataObject);
    // The base class accepts any toolbar button. One of another kind is deleted here, as nobody
    // else holds it, and null tells the caller that there is nothing to insert.
    if (pButton != nullptr && !pButton->IsKindOf(RUNTIME_CLASS(CZUDPOutlookButton))) {
        delete pButton;
        return nullptr;
    }
    return pButton;
}

BOOL CZUDPOutlookBarPane::PrepareButtonContextMenu(CZUDPToolbarButton* pButton, CMenu* pPopup)
{
    if (g_customizeMode && pPopup != nullptr) {
        for (UINT uiItem : kOutlookPageGreyedItems)
            pPopup->EnableMenuItem(uiItem, MF_BYCOMMAND | MF_GRAYED);
    }
    return CZUDPToolBar::PrepareButtonContextMenu(pButton, pPopup);
}

// Does nothing on purpose: the page is a single column placed by PositionButtons, with no groups
// of buttons to shift.
void CZUDPOutlookBarPane::MoveButtonGroup(CZUDPToolbarButton* pButton, CPoint ptStart, CPoint ptEnd)
{
    (void)pButton;
    (void)ptStart;
    (void)ptEnd;
}

// The given buttons are never taken over: they stay the caller's, and the page either keeps what
// it has or goes back to its defaults. TRUE means that the buttons were replaced, FALSE that the
// list was empty or equal to the defaults. The comparison goes place by place, so a changed order
// counts as a difference.
BOOL CZUDPOutlookBarPane::SetButtonList(CObList& lstButtons)
{
    if (lstButtons.IsEmpty())
        return FALSE;
    if (lstButtons.GetCount() == m_OrigButtons.GetCount()) {
        BOOL bSame = TRUE;
        POSITION posSaved = lstButtons.GetHeadPosition();
        for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos != nullptr && posSaved != nullptr && bSame;) {
            auto* pDefault = static_cast<CZUDPToolbarButton*>(m_OrigButtons.GetNext(pos));
            auto* pSaved = DYNAMIC_DOWNCAST(CZUDPToolbarButton, lstButtons.GetNext(posSaved));
            bSame = pSaved != nullptr && pDefault->IsSameCommand(*pSaved);
        }
        if (bSame)
            return FALSE;
    }
    RestoreDefaultButtons();
    return TRUE;
}

BOOL CZUDPOutlookBarPane::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    // A button of another kind answers FALSE here and never reaches OnButtonClick.
    auto* pOutlookButton = DYNAMIC_DOWNCAST(CZUDPOutlookButton, pButton);
    return pOutlookButton != nullptr && OnButtonClick(pOutlookButton);
}

// --- new operations ---------------------------------------------------------

void CZUDPOutlookBarPane::FillBackground(CDC* pDC, const CRect& rect)
{
    if (pDC == nullptr)
        return;
    if (m_bmpBack.GetCount() == 0) {
        pDC->FillSolidRect(&rect, m_clrBackground);
        return;
    }
    const CSize sizeTile = m_bmpBack.GetImageSize();
    // A tile without width or height would also keep the loops below from ever advancing, so it is
    // treated like a missing picture.
    if (sizeTile.cx <= 0 || sizeTile.cy <= 0) {
        pDC->FillSolidRect(&rect, m_clrBackground);
        return;
    }
    ScopedSaveDC savedState(pDC->GetSafeHdc());
    // The last tiles usually reach past the edge: across 100 pixels, 64-pixel tiles start at 0 and
    // 64, and the second is cut at 100. The saved DC state takes the clipping away again at the
    // end.
    pDC->IntersectClipRect(&rect);
    for (int x = rect.left; x < rect.right; x += sizeTile.cx) {
        for (int y = rect.top; y < rect.bottom; y += sizeTile.cy)
            m_bmpBack.DrawAligned(pDC, CRect(CPoint(x, y), sizeTile), 0, 0, 0, CRect(0, 0, 0, 0), 255);
    }
}

BOOL CZUDPOutlookBarPane::OnButtonClick(CZUDPOutlookButton* pButton)
{
    (void)pButton;
    return FALSE;
}

BOOL CZUDPOutlookBarPane::CreatePage(CWnd* pParentWnd, DWORD dwStyle, UINT uiID, DWORD dwControlBarStyle)
{
    if (!CZUDPToolBar::CreateBar(pParentWnd, dwStyle, uiID))
        return FALSE;
    // Set only once the window exists; a page whose creation failed is left without it.
    SetControlBarStyle(dwControlBarStyle);
    return TRUE;
}

BOOL CZUDPOutlookBarPane::AddIconButton(HICON hIcon, LPCTSTR lpszLabel, UINT uiCmd, int iInsertAt, BOOL bAlphaBlend)
{
    int iImage = -1;
    if (!AppendIconImage(hIcon, bAlphaBlend, iImage))
        return FALSE;
    return AddImageButton(iImage, lpszLabel, uiCmd, iInsertAt);
}

int CZUDPOutlookBarPane::AddIconImage(HICON hIcon, BOOL bAlphaBlend)
{
    int iImage = -1;
    AppendIconImage(hIcon, bAlphaBlend, iImage);
    return iImage;
}

BOOL CZUDPOutlookBarPane::AppendIconImage(HICON hIcon, BOOL bAlphaBlend, int& iImage)
{
    // FALSE stands only for a null or unreadable icon. When the image cannot be made the answer is
    // still TRUE with iImage at -1, so AddIconButton then adds a button that shows its text alone.
    iImage = -1;
    if (hIcon == nullptr)
        return FALSE;
    ICONINFO info = {};
    if (!::GetIconInfo(hIcon, &info))
        return FALSE;
    BITMAP bm = {};
    CSize sizeIcon(0, 0);
    // An icon without a colour bitmap keeps two masks stacked in one, so its real height is half:
    // a mask of 32x64 belongs to a 32x32 icon.
    if (info.hbmColor != nullptr && ::GetObjectA(info.hbmColor, sizeof(bm), &bm) != 0)
        sizeIcon = CSize(bm.bmWidth, bm.bmHeight);
    else if (info.hbmMask != nullptr && ::GetObjectA(info.hbmMask, sizeof(bm), &bm) != 0)
        sizeIcon = CSize(bm.bmWidth, bm.bmHeight / 2);

    CZUDPToolBarImages& strip = SharedImages();
    if (sizeIcon.cx > 0 && sizeIcon.cy > 0) {
        // Only the first image sets the size, for every page; later ones have to fit it.
        if (strip.GetCount() == 0) {
            strip.SetImageSize(sizeIcon);
            s_sizeImage = sizeIcon;
        }
        // An icon with alpha of its own (soft edges) goes in by its alpha
        // whatever the caller said: drawn on the transparent colour, its
        // half-transparent edge would keep a blend with that colour, which
        // the strip does not key out, and show as a fringe of it.
        if (bAlphaBlend || CZUDPToolBarImages::IconCarriesAlpha(hIcon)) {
            iImage = strip.AppendIcon(hIcon, TRUE);
        } else {
            // The icon drawn on the transparent colour becomes a bitmap image:
            // a 24-bit one, since the strip takes a 32-bit bitmap for one with
            // alpha, and what DrawIconEx leaves around the icon has none.
            BITMAPINFO bmi = {};
            bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
            bmi.bmiHeader.biWidth = sizeIcon.cx;
            bmi.bmiHeader.biHeight = sizeIcon.cy;
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 24;
            bmi.bmiHeader.biCompression = BI_RGB;
            void* pBits = nullptr;
            HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
            if (hBitmap != nullptr) {
                BOOL bDrawn = FALSE;
                {
                    // The bitmap leaves the DC before the strip takes it.
                    ScopedBitmapDC dcBitmap(hBitmap);
                    if (const HDC hdcMem = dcBitmap.Dc()) {
                        if (m_clrTransparentColor != (COLORREF)-1) {
                            HBRUSH hBrush = ::CreateSolidBrush(m_clrTransparentColor);
                            const RECT rectFill = {0, 0, sizeIcon.cx, sizeIcon.cy};
                            ::FillRect(hdcMem, &rectFill, hBrush);
                            ::DeleteObject(hBrush);
                        }
                        ::DrawIconEx(hdcMem, 0, 0, hIcon, sizeIcon.cx, sizeIcon.cy, 0, nullptr, DI_NORMAL);
                        bDrawn = TRUE;
                    }
                }
                if (bDrawn)
                    iImage = AddBitmapImage(hBitmap);
                ::DeleteObject(hBitmap);
            }
        }
    }
    // GetIconInfo hands out new bitmaps that the caller must delete. The icon itself stays the
    // caller's.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return TRUE;
}

int CZUDPOutlookBarPane::AddBitmapImage(HBITMAP hBitmap)
{
    // Returns the image index, or -1 on failure. The bitmap remains the caller's, who may delete
    // it right after the call, as AppendIconImage does.
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObjectA(hBitmap, sizeof(bm), &bm) == 0)
        return -1;
    CZUDPToolBarImages& strip = SharedImages();
    if (strip.GetCount() == 0) {
        strip.SetImageSize(CSize(bm.bmWidth, bm.bmHeight));
        s_sizeImage = CSize(bm.bmWidth, bm.bmHeight);
    }
    // The strip counts images by its width: a bitmap of another size (not
    // a row of images of the strip's size) would take the index of another
    // image, or make one of leftover columns.  It becomes one image.
    const CSize sizeImage = s_sizeImage;
    // With 32x32 images a 96x32 bitmap is a row of three and goes in whole. One of 40x32 is no
    // such row, so it is shrunk to 32x26 and centred as a single image.
    const BOOL bRowOfImages = sizeImage.cx > 0 && bm.bmHeight == sizeImage.cy && bm.bmWidth % sizeImage.cx == 0;
    if (!bRowOfImages && sizeImage.cx > 0 && sizeImage.cy > 0) {
        HBITMAP hFitted = FitBitmapIntoImage(hBitmap, bm, sizeImage, strip.GetTransparentColor());
        if (hFitted == nullptr)
            return -1;
        const int iImage = strip.AppendBitmap(hFitted);
        ::DeleteObject(hFitted);
        return iImage;
    }
    return strip.AppendBitmap(hBitmap);
}

BOOL CZUDPOutlookBarPane::AddImageButton(int iImage, LPCTSTR lpszLabel, UINT uiCmd, int iInsertAt)
{
    auto* pButton = new CZUDPOutlookButton;
    pButton->commandId = uiCmd;
    pButton->text = lpszLabel != nullptr ? lpszLabel : "";
    pButton->imageIndex = iImage;
    pButton->locked = TRUE;
    pButton->showText = m_bTextLabels;
    // A negative answer means the page did not take the button, so it is deleted here; otherwise
    // it belongs to the page.
    if (InsertButton(pButton, iInsertAt) < 0) {
        delete pButton;
        return FALSE;
    }
    // Before the window exists there is nothing to lay out; the buttons get their places at the
    // first layout after it is made.
    if (m_hWnd != nullptr) {
        PositionButtons();
        Invalidate();
    }
    return TRUE;
}

void CZUDPOutlookBarPane::SetBackImage(UINT uiImageID)
{
    // The same id again costs nothing, but it also loads nothing: a caller that wants the picture
    // loaded afresh must clear the id first, as OnSysColorChange does.
    if (uiImageID == m_uiBackImageId)
        return;
    // The old picture goes before the new one is tried, so a failed load leaves the plain
    // background colour.
    m_bDrawShadedBackground = FALSE;
    m_bmpBack.RemoveAllImages();
    // The current id is the image shown: none when the bitmap does not load.
    m_uiBackImageId = 0;
    if (uiImageID != 0) {
        CZUDPLocalResource localResource;
        // LR_LOADMAP3DCOLORS replaces certain greys with the current system colours while loading,
        // so the picture must be loaded again when those colours change.
        HBITMAP hBitmap = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiImageID),
                                                            IMAGE_BITMAP, 0, 0,
                                                            LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
        BITMAP bm = {};
        if (hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(bm), &bm) != 0 && bm.bmWidth > 0 && bm.bmHeight > 0) {
            m_bmpBack.SetImageSize(CSize(bm.bmWidth, bm.bmHeight));
            if (m_bmpBack.AppendBitmap(hBitmap) >= 0) {
                m_uiBackImageId = uiImageID;
                // The shaded look needs more than 256 colours on the screen; at 8 bits per pixel
                // or fewer the picture is shown without it.
                m_bDrawShadedBackground = g_uiEnvironment.m_bitsPerPixel > 8;
            }
        }
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
    }
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// --- scrolling ---------------------------------------------------------------

int CZUDPOutlookBarPane::ButtonHeightAt(int iIndex) const
{
    // An index outside the list gives 0, so a scroll step on a changed list moves by nothing
    // instead of failing.
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    return pButton != nullptr ? pButton->rect.Height() : 0;
}

void CZUDPOutlookBarPane::ScrollDownOneButton()
{
    // The last button can become the first visible one but never leaves the page. The offset grows
    // by the height of the button that goes out at the top, read before the index advances.
    if (m_bScrollDown && m_iFirstVisibleButton + 1 < GetCount()) {
        m_iScrollOffset += ButtonHeightAt(m_iFirstVisibleButton);
        ++m_iFirstVisibleButton;
        PositionButtons();
        if (m_hWnd != nullptr)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    } else if (m_hWnd != nullptr) {
        // Nothing is left below, so the repeated stepping of a held scroll button ends here.
        KillTimer(kScrollDownTimer);
    }
}

void CZUDPOutlookBarPane::ScrollUpOneButton()
{
    if (m_iScrollOffset > 0 && m_iFirstVisibleButton > 0) {
        // The index steps back first, so the height subtracted is that of the same button whose
        // height was added on the way down.
        --m_iFirstVisibleButton;
        m_iScrollOffset -= ButtonHeightAt(m_iFirstVisibleButton);
        // Heights can change between steps, for instance when a new width wraps the text
        // differently, and the sums would then not cancel out. At the first button the offset is
        // therefore set to zero outright.
        if (m_iFirstVisibleButton == 0)
            m_iScrollOffset = 0;
        PositionButtons();
        if (m_hWnd != nullptr)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    } else {
        m_iScrollOffset = 0;
        m_iFirstVisibleButton = 0;
        if (m_hWnd != nullptr)
            KillTimer(kScrollUpTimer);
    }
}

void CZUDPOutlookBarPane::ScrollPageDown()
{
    // At the end, or without a window, the single step does the job, including stopping the timer.
    if (!m_bScrollDown || m_iFirstVisibleButton + 1 >= GetCount() || m_hWnd == nullptr) {
        ScrollDownOneButton();
        return;
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    // At least one button, also when a button is taller than the page.
    const int nStep = std::max(1, m_nExtraSpace + ButtonHeightAt(m_iFirstVisibleButton));
    // A page 300 high with a step of 55 moves by 5 buttons. Steps past the end change nothing, so
    // the loop needs no test of its own.
    const int nButtons = std::max(1, int(rectClient.Height()) / nStep);
    for (int i = 0; i < nButtons; ++i)
        ScrollDownOneButton();
}

void CZUDPOutlookBarPane::ScrollPageUp()
{
    if (m_iScrollOffset <= 0 || m_iFirstVisibleButton <= 0 || m_hWnd == nullptr) {
        ScrollUpOneButton();
        return;
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    const int nStep = std::max(1, m_nExtraSpace + ButtonHeightAt(m_iFirstVisibleButton));
    // Counted from the button now at the top, so with buttons of unequal height a page up need not
    // undo a page down exactly.
    const int nButtons = std::max(1, int(rectClient.Height()) / nStep);
    for (int i = 0; i < nButtons; ++i)
        ScrollUpOneButton();
}

void CZUDPOutlookBarPane::ScrollStep(BOOL bDown)
{
    // The first press and the timer both come through here, so a held button always moves in the
    // same units as a click.
    if (bDown)
        m_bPageScrollMode ? ScrollPageDown() : ScrollDownOneButton();
    else
        m_bPageScrollMode ? ScrollPageUp() : ScrollUpOneButton();
}

CSize CZUDPOutlookBarPane::ScrollButtonSize()
{
    // Leaves 3 pixels around the glyph on each side. OnCreate sizes the buttons with this and
    // PositionButtons places them with it, so both must use the same value.
    return GetMenuGlyphSize() + CSize(6, 6);
}

CZUDPButton* CZUDPOutlookBarPane::ScrollButtonAt(CPoint ptScreen)
{
    for (CZUDPButton* pScroll : {&m_btnDown, &m_btnUp}) {
        // A hidden scroll button keeps its rectangle, so without this test it would still catch
        // clicks meant for the page's buttons under it.
        if (!IsLiveWindow(pScroll) || !pScroll->IsWindowVisible())
            continue;
        CRect rectButton;
        pScroll->GetWindowRect(&rectButton);
        if (rectButton.PtInRect(ptScreen))
            return pScroll;
    }
    return nullptr;
}

void CZUDPOutlookBarPane::RestoreDefaultButtons()
{
    // The base version is called on purpose: this class's own would lay out and repaint the empty
    // page first. The scroll position is therefore reset here, and the layout runs once at the
    // end.
    CZUDPToolBar::DeleteAllButtons();
    m_iFirstVisibleButton = 0;
    m_iScrollOffset = 0;
    for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pDefault = static_cast<CZUDPToolbarButton*>(m_OrigButtons.GetNext(pos));
        // Created through the runtime class so that a derived button stays what it was. The
        // defaults are copied, never moved, so they can be restored any number of times.
        CObject* pObject = pDefault->GetRuntimeClass()->CreateObject();
        auto* pCopy = DYNAMIC_DOWNCAST(CZUDPToolbarButton, pObject);
        // The cast also fails for an object that is no toolbar button; that object is deleted and
        // the default skipped. Deleting null is harmless.
        if (pCopy == nullptr) {
            delete pObject;
            continue;
        }
        pCopy->CopyFrom(*pDefault);
        pCopy->OnParentChanged(this);
        // A copy that the page did not take still belongs to this loop.
        if (InsertButton(pCopy) < 0)
            delete pCopy;
    }
    if (m_hWnd != nullptr) {
        UpdateLayout();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

// --- messages ---------------------------------------------------------------

int CZUDPOutlookBarPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Done after the base class has created the bar, so that the final style is the one being
    // masked.
    ReplaceBarStyle(GetBarStyle() & kOutlookPageStyleMask);
    SetBorders(0, 0, 0, 0);
    SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const CRect rectScroll(CPoint(0, 0), ScrollButtonSize());
    struct ScrollButtonSetup {
        CZUDPButton* pButton;
        UINT uiId;
        int nGlyph;
    };
    for (const ScrollButtonSetup& setup : {ScrollButtonSetup{&m_btnUp, kOutlookPageScrollUpId, kOutlookPageGlyphUp},
                                         ScrollButtonSetup{&m_btnDown, kOutlookPageScrollDownId, kOutlookPageGlyphDown}}) {
        setup.pButton->m_nBorderStyle = CZUDPButton::BorderStyle3D;
        setup.pButton->m_bDrawFocus = FALSE;
        // Created without WS_VISIBLE: the buttons stay hidden until PositionButtons finds
        // something to scroll to. A failure returns -1, which makes the creation of the page fail
        // as well.
        if (!setup.pButton->Create("", WS_CHILD | BS_PUSHBUTTON, rectScroll, this, setup.uiId))
            return -1;
        setup.pButton->SetGlyphImage(setup.nGlyph);
    }
    return 0;
}

void CZUDPOutlookBarPane::OnDestroy()
{
    // The timers and both child windows go while the page's own handle is still valid, before the
    // base class does its part.
    KillTimer(kScrollUpTimer);
    KillTimer(kScrollDownTimer);
    if (IsLiveWindow(&m_btnUp))
        m_btnUp.DestroyWindow();
    if (IsLiveWindow(&m_btnDown))
        m_btnDown.DestroyWindow();
    m_bmpBack.RemoveAllImages();
    CZUDPToolBar::OnDestroy();
}

void CZUDPOutlookBarPane::OnSize(UINT nType, int cx, int cy)
{
    CZUDPToolBar::OnSize(nType, cx, cy);
    if (m_bDontAdjustLayout)
        PositionButtons();
    else
        UpdateLayout();
    // A page that grew scrolls back while room opened below its last button.
    while (m_iScrollOffset > 0 && GetCount() > 0) {
        const CZUDPToolbarButton* pLast = GetButtonAt(GetCount() - 1);
        if (pLast == nullptr || pLast->rect.bottom >= cy)
            break;
        // If a step does not lower the offset, for example at a button of zero height, the loop
        // ends here instead of running on.
        const int nOffsetBefore = m_iScrollOffset;
        ScrollUpOneButton();
        if (m_iScrollOffset >= nOffsetBefore)
            break;
    }
}

void CZUDPOutlookBarPane::OnSysColorChange()
{
    CZUDPToolBar::OnSysColorChange();
    m_clrBackground = g_uiEnvironment.m_colorButtonShadow;
    if (m_uiBackImageId != 0) {
        const UINT uiImageID = m_uiBackImageId;
        // Cleared first, because SetBackImage returns at once for the id it already shows and the
        // picture would keep the old system colours.
        m_uiBackImageId = 0;
        SetBackImage(uiImageID);
    } else {
        Invalidate();
    }
}

void CZUDPOutlookBarPane::OnTimer(UINT_PTR nIDEvent)
{
    // A held button steps while the cursor is on it; at the end of the
    // buttons its timer stops.
    if (nIDEvent == kScrollUpTimer) {
        // With the cursor off the held button the timer keeps running but no step is made, so the
        // scrolling resumes when the cursor comes back. Only the end of the buttons or the release
        // stops it.
        if (m_iFirstVisibleButton <= 0)
            KillTimer(kScrollUpTimer);
        else if (m_btnUp.m_bDown && m_btnUp.m_bHot)
            ScrollStep(FALSE);
        return;
    }
    if (nIDEvent == kScrollDownTimer) {
        if (!m_bScrollDown || m_iFirstVisibleButton + 1 >= GetCount())
            KillTimer(kScrollDownTimer);
        else if (m_btnDown.m_bDown && m_btnDown.m_bHot)
            ScrollStep(TRUE);
        return;
    }
    CZUDPToolBar::OnTimer(nIDEvent);
}

void CZUDPOutlookBarPane::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The handle is kept in a local variable because the page object itself may be gone after the
    // base class has handled the click.
    const HWND hWndSelf = m_hWnd;
    CZUDPToolBar::OnLButtonUp(nFlags, point);
    // The click's command may have taken the page away.
    if (IsLiveWindow(hWndSelf) && m_iHot >= 0)
        OnMouseLeave();
}

void CZUDPOutlookBarPane::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    if (lpncsp == nullptr)
        return;
    // The first rectangle comes in as the window's and goes back as the client area's. This holds
    // for both forms of the message, so the flag is not needed.
    CRect rect(lpncsp->rgrc[0]);
    DeflateRectByBorders(rect, IsHorizontal());
    lpncsp->rgrc[0] = rect;
}

void CZUDPOutlookBarPane::OnSetFocus(CWnd* pOldWnd)
{
    // Goes straight to CWnd, so the toolbar's own handling of an arriving focus does not run for a
    // page.
    CWnd::OnSetFocus(pOldWnd);
}

BOOL CZUDPOutlookBarPane::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reports the background as erased. PaintBar fills the whole client area anyway, and erasing
    // it before would only flicker.
    return TRUE;
}

BOOL CZUDPOutlookBarPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The scroll buttons' own clicks: the page scrolls on their press.
    const UINT uiId = LOWORD(wParam);
    // A nonzero lParam marks a notice from a control. A menu or accelerator command with the same
    // number has zero there and still goes on to the toolbar.
    if (lParam != 0 && (uiId == kOutlookPageScrollUpId || uiId == kOutlookPageScrollDownId))
        return TRUE;
    return CZUDPToolBar::OnCommand(wParam, lParam);
}
