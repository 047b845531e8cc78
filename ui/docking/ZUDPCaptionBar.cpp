/*
 * Draws a horizontal bar holding an image, a button, a run of text with bold and hyperlink parts,
 * and a close box in message-bar mode. The setters store the contents and go through UpdateLayout,
 * which lets the frame size the bar and then repaints it. RecalcLayout turns the contents into
 * rectangles, and painting, mouse handling and tooltips read these, an empty rectangle meaning the
 * element is absent. Hyperlink rectangles are the exception: PaintText records them, so links can
 * be hit only after a paint. Clicks reach the owner through NotifyOwner, which also tells whether
 * the bar survived the owner's handler.
 */
#include "ui/docking/ZUDPCaptionBar.h"

#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/MouseLeaveTracking.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CZUDPCaptionBar, CZUDPControlBar)

namespace {

// The caption bar's kind of tooltip control.
constexpr UINT kCaptionBarToolTipKind = 1024;
// DT_VCENTER works only together with DT_SINGLELINE. The ellipsis shows that a text was cut to its
// rectangle.
constexpr UINT kCaptionBarTextFlags = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// Keeps a rectangle between C's edges less the margin; with bKeepWidth
// the opposite edge follows, and when both edges had to move the left one
// wins.
void ClampInto(CRect& rect, const CRect& rectArea, int nMargin, BOOL bKeepWidth)
{
    // With an area of 0 to 200 and a margin of 3, a rectangle 0 to 50 becomes 3 to 53 with
    // bKeepWidth, and 3 to 50 without it.
    const int nLeft = rectArea.left + nMargin;
    const int nRight = rectArea.right - nMargin;
    const int nWidth = rect.Width();
    BOOL bLeftMoved = FALSE;
    if (rect.left < nLeft) {
        rect.left = nLeft;
        if (bKeepWidth)
            rect.right = nLeft + nWidth;
        bLeftMoved = TRUE;
    }
    // This tests the right edge as the left-hand step may just have moved it, so the order of the
    // two steps matters.
    if (rect.right > nRight) {
        rect.right = nRight;
        if (bKeepWidth)
            rect.left = nRight - nWidth;
        // Too wide for the area: 0 to 100 with margin 3 and a rectangle -10 to 150 ends as 3 to
        // 163. The result still sticks out at the right, which RecalcLayout uses to drop an image
        // that cannot fit.
        if (bKeepWidth && bLeftMoved) {
            rect.left = nLeft;
            rect.right = nLeft + nWidth;
        }
    }
}

// Only the part of the rectangle on one side of the obstacle (widened by
// the spacing) is kept; empty when nothing is left there.
void MoveClear(CRect& rect, CRect rectObstacle, BOOL bKeepLeft, int nSpacing)
{
    // An absent element has an empty rectangle and takes no room, so callers pass it without
    // checking.
    if (rect.IsRectEmpty() || rectObstacle.IsRectEmpty())
        return;
    rectObstacle.InflateRect(nSpacing, 0);
    // With spacing 5, a rectangle 10 to 200 and an obstacle 150 to 180 leave 10 to 145 on the left
    // side or 185 to 200 on the right. When nothing is left, both edges meet, so the width is 0
    // and not negative.
    if (bKeepLeft) {
        if (rect.right > rectObstacle.left)
            rect.right = rectObstacle.left > rect.left ? rectObstacle.left : rect.left;
    } else {
        if (rect.left < rectObstacle.right)
            rect.left = rectObstacle.right < rect.right ? rectObstacle.right : rect.right;
    }
}

// Measuring and drawing both choose their fonts here, so that a part's measured width fits what is
// drawn.
CFont* PartFont(int nKind, BOOL bHot, CFont* pFont)
{
    // Bold parts and hot links use the shared environment fonts even when WM_SETFONT gave the bar
    // a font of its own; pFont serves the rest.
    if (nKind == CZUDPCaptionBar::kPartBold)
        return &g_uiEnvironment.m_fontBold;
    if (nKind == CZUDPCaptionBar::kPartHyperlink && bHot)
        return &g_uiEnvironment.m_fontUnderline;
    return pFont;
}

} // namespace

// The tooltip range takes in the whole span of ids; OnNeedToolTipText picks out the bar's own tip
// by its window handle.
BEGIN_MESSAGE_MAP(CZUDPCaptionBar, CZUDPControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETFONT, &CZUDPCaptionBar::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CZUDPCaptionBar::OnGetFont)
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPCaptionBar::OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, &CZUDPCaptionBar::OnNeedToolTipText)
END_MESSAGE_MAP()

CZUDPCaptionBar::CZUDPCaptionBar() = default;

CZUDPCaptionBar::~CZUDPCaptionBar() = default;

// A height of -1 makes RecalcLayout work the height out from font and image; another value is used
// as given, plus the message margins in message-bar mode.
BOOL CZUDPCaptionBar::Create(DWORD dwStyle, CWnd* pParentWnd, UINT uiID, int nHeight, BOOL bIsMessageBarMode)
{
    // Both members must be set before CreateBar, because OnCreate already lays the bar out from
    // them.
    m_nDefaultHeight = nHeight;
    m_bMessageBarMode = bIsMessageBarMode;
    return CreateBar(0, nullptr, "Caption Bar", dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, uiID, 0);
}

// ---------------------------------------------------------------------------
// Contents

void CZUDPCaptionBar::SetText(LPCTSTR lpszText, int nAlignment)
{
    // Null counts as empty text. Empty text adds no part, and the two part arrays stay equally
    // long, since the same index is used in both.
    m_strText = lpszText != nullptr ? lpszText : "";
    m_arTextParts.RemoveAll();
    m_arPartKinds.RemoveAll();
    if (!m_strText.IsEmpty()) {
        m_arTextParts.Add(m_strText);
        m_arPartKinds.Add(kPartPlain);
    }
    m_nTextAlignment = nAlignment;
    // The hot and pressed numbers refer to links of the old text and would point at the wrong
    // link, or at none, in the new one.
    m_nHotHyperlink = m_nPressedHyperlink = -1;
    UpdateLayout();
}

void CZUDPCaptionBar::AppendTextPart(LPCTSTR lpszText, int nKind)
{
    if (lpszText == nullptr || *lpszText == '\0')
        return;
    m_arTextParts.Add(lpszText);
    // An unknown kind is stored as plain, so the later code meets three kinds only.
    m_arPartKinds.Add(nKind == kPartHyperlink || nKind == kPartBold ? nKind : kPartPlain);
    // m_strText stays the joined text of the parts. The layout tests it for emptiness and the
    // tooltip for cut text shows it.
    m_strText += lpszText;
    UpdateLayout();
}

void CZUDPCaptionBar::RemoveText() { SetText(nullptr, m_nTextAlignment); }

// An empty label means no button. With a command id of 0 the button is drawn but never turns hot
// and sends nothing, as the mouse handlers test the id.
void CZUDPCaptionBar::SetButton(LPCTSTR lpszLabel, UINT uiCmdUI, int nAlignment, BOOL bHasDropDownArrow)
{
    m_strBtnText = lpszLabel != nullptr ? lpszLabel : "";
    m_uiBtnID = uiCmdUI;
    m_nBtnAlignment = nAlignment;
    m_bBtnHasDropDownArrow = bHasDropDownArrow;
    UpdateLayout();
}

// The alignment and the arrow setting are kept for the next button.
void CZUDPCaptionBar::RemoveButton() { SetButton(nullptr, 0, m_nBtnAlignment, m_bBtnHasDropDownArrow); }

void CZUDPCaptionBar::EnableButton(BOOL bEnable)
{
    m_bBtnEnabled = bEnable;
    RepaintRect(m_rectButton);
}

// This changes the look only: PaintButton combines it with the real pressed state, and no command
// is sent.
void CZUDPCaptionBar::SetButtonPressed(BOOL bPressed)
{
    m_bIsBtnForcePressed = bPressed;
    RepaintRect(m_rectButton);
}

void CZUDPCaptionBar::SetButtonToolTip(LPCTSTR lpszToolTip, LPCTSTR lpszDescription)
{
    m_strButtonToolTip = lpszToolTip != nullptr ? lpszToolTip : "";
    m_strButtonDescription = lpszDescription != nullptr ? lpszDescription : "";
    // Tip texts don't move anything, so no layout is needed. The tool's rectangle must still be
    // set again, since it is empty while there is no tip text.
    UpdateToolTipRects();
}

// The handle itself is kept and is read again at each layout and paint, so the icon must live as
// long as the bar shows it. While an icon is set it takes precedence over a bitmap.
void CZUDPCaptionBar::SetIcon(HICON hIcon, int nAlignment)
{
    m_hIcon = hIcon;
    m_nImageAlignment = nAlignment;
    UpdateLayout();
}

void CZUDPCaptionBar::RemoveIcon() { SetIcon(nullptr, m_nImageAlignment); }

BOOL CZUDPCaptionBar::SetBitmap(HBITMAP hBitmap, COLORREF clrTransparent, BOOL bStretch, int nAlignment)
{
    // The old image goes first, so a null or unusable bitmap leaves the bar without a bitmap and
    // the method answers FALSE.
    m_Bitmap.RemoveAllImages();
    BITMAP bm = {};
    BOOL bSet = FALSE;
    if (hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(bm), &bm) == sizeof(bm) && bm.bmWidth > 0 &&
        bm.bmHeight > 0) {
        // The strip gets a 24-bit copy: a bitmap made compatible with a
        // 32-bit screen carries no alpha, and the strip would take its
        // zero alpha as fully transparent.  The colour key gives
        // transparency.
        const int cx = bm.bmWidth;
        const int cy = std::abs(bm.bmHeight);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        HBITMAP hCopy = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HDC hdcSource = ::CreateCompatibleDC(nullptr);
        HDC hdcCopy = ::CreateCompatibleDC(nullptr);
        if (hCopy != nullptr && hdcSource != nullptr && hdcCopy != nullptr) {
            // Selecting fails when the caller's bitmap is still selected into another device
            // context. Nothing is copied then, and the image counts as not set.
            HGDIOBJ hOldSource = ::SelectObject(hdcSource, hBitmap);
            HGDIOBJ hOldCopy = ::SelectObject(hdcCopy, hCopy);
            const BOOL bCopied = hOldSource != nullptr && ::BitBlt(hdcCopy, 0, 0, cx, cy, hdcSource, 0, 0, SRCCOPY);
            ::SelectObject(hdcCopy, hOldCopy);
            // Both bitmaps are taken out of their device contexts before the copy is used further:
            // a bitmap still selected cannot be deleted, and the caller's must be usable again.
            if (hOldSource != nullptr)
                ::SelectObject(hdcSource, hOldSource);
            if (bCopied) {
                // The image size is that of the whole bitmap, so the strip treats it as one image
                // and not as a row of them.
                m_Bitmap.SetImageSize(CSize(cx, cy));
                m_Bitmap.SetTransparentColor(clrTransparent);
                bSet = m_Bitmap.AppendBitmap(hCopy) >= 0;
            }
        }
        // Each handle is checked by itself, since any one of the three creations can have failed
        // while the others succeeded.
        if (hdcSource != nullptr)
            ::DeleteDC(hdcSource);
        if (hdcCopy != nullptr)
            ::DeleteDC(hdcCopy);
        if (hCopy != nullptr)
            ::DeleteObject(hCopy);
        if (!bSet)
            m_Bitmap.RemoveAllImages();
    }
    // The alignment is shared with the icon and is taken over even when the bitmap was refused.
    m_bStretchImage = bStretch;
    m_nImageAlignment = nAlignment;
    UpdateLayout();
    return bSet;
}

void CZUDPCaptionBar::RemoveBitmap()
{
    m_Bitmap.RemoveAllImages();
    UpdateLayout();
}

void CZUDPCaptionBar::SetImageToolTip(LPCTSTR lpszToolTip, LPCTSTR lpszDescription)
{
    m_strImageToolTip = lpszToolTip != nullptr ? lpszToolTip : "";
    m_strImageDescription = lpszDescription != nullptr ? lpszDescription : "";
    UpdateToolTipRects();
}

void CZUDPCaptionBar::SetMessageBarMode(BOOL bMessageBarMode)
{
    m_bMessageBarMode = bMessageBarMode;
    UpdateLayout();
}

// ---------------------------------------------------------------------------
// Layout

CSize CZUDPCaptionBar::GetImageSize() const
{
    // An icon wins over a bitmap here and in PaintImage; the two must agree, or the image would be
    // drawn in a rectangle of the wrong size.
    if (m_hIcon == nullptr)
        return m_Bitmap.IsEmpty() ? CSize(0, 0) : m_Bitmap.GetImageSize();
    // GetIconInfo creates new bitmaps that the caller must delete. This runs at each layout, so
    // leaving them would use up GDI handles.
    ICONINFO info = {};
    if (!::GetIconInfo(m_hIcon, &info))
        return CSize(0, 0);
    BITMAP bm = {};
    ::GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    // A black-and-white icon has no colour bitmap; its mask holds two pictures one above the
    // other, so a 32 by 64 mask means a 32 by 32 icon.
    CSize size(bm.bmWidth, info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return size;
}

void CZUDPCaptionBar::UpdateLayout()
{
    // Before the window exists the contents are only stored, and OnCreate does the first layout.
    if (GetSafeHwnd() == nullptr)
        return;
    // The frame gives the bar its new height first (it asks the bar's size,
    // which lays the bar out); the elements then go into the room it got.
    if (CFrameWnd* pFrame = GetEnclosingFrame(this))
        pFrame->RecalcLayout(TRUE);
    RefreshPlacement();
    // RDW_FRAME is needed for the border strips, which lie outside the client area and are painted
    // by OnNcPaint.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

CSize CZUDPCaptionBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    // The height is a result of the layout, so the layout has to run before the size is answered.
    // The width of 32767 asks for all the room the frame can give, whatever the arguments say.
    RecalcLayout();
    return CSize(32767, m_nCurrentHeight);
}

// Finds the height first, then places the elements in passes: those at the edges, the centred
// ones, and last the cuts that keep image, button and text apart. Later passes rely on the
// rectangles and flags the earlier ones left.
void CZUDPCaptionBar::RecalcLayout()
{
    // Without a window the screen's device context serves for measuring, so the height can be
    // found even then.
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CFont* pOldFont = dc.SelectObject(m_hFont != nullptr ? CFont::FromHandle(m_hFont) : &g_uiEnvironment.m_fontRegular);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    const CSize sizeImage = GetImageSize();
    const int nMessageMargin = CZUDPVisualManager::GetActiveManager()->GetCaptionBarMessageMargin();

    // For example, a text height of 13, no image, a margin of 3 and a border size of 1 give 15 + 6
    // + 1 = 22. A taller image replaces the 15.
    if (m_nDefaultHeight == -1) {
        int nHeight = tm.tmHeight + 2;
        if (!m_strBtnText.IsEmpty() && m_bMessageBarMode)
            nHeight += 2 * nMessageMargin;
        m_nCurrentHeight = (sizeImage.cy > nHeight ? sizeImage.cy : nHeight) + 2 * m_nMargin + m_nBorderSize;
    } else {
        m_nCurrentHeight = m_nDefaultHeight;
    }
    // The margins of the message area come on top of a fixed height too: 30 with a message margin
    // of 4 becomes 38.
    if (m_bMessageBarMode)
        m_nCurrentHeight += 2 * nMessageMargin;

    // Everything starts out empty, so an element not placed below is neither painted nor hit, and
    // no rectangle of an earlier layout survives.
    m_rectImage.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_rectDrawText.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    m_rectClose.SetRectEmpty();
    m_bButtonAfterText = FALSE;
    m_bTextIsTruncated = FALSE;

    CRect rectArea;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rectArea);
    // With no client area the height is all that can be worked out. As on the other ways out, the
    // old font goes back before the device context is released.
    if (rectArea.IsRectEmpty()) {
        dc.SelectObject(pOldFont);
        return;
    }
    if (m_bMessageBarMode) {
        const CSize sizeGlyph = GetMenuGlyphSize();
        const int nCloseWidth = sizeGlyph.cx + 8;
        // With a 9 by 9 glyph and a client area from 0 to 400, the box spans 383 to 400 and 4 to
        // 21. The area for the other elements is then 4 to 379, so none of them is placed under
        // the box.
        m_rectClose = CRect(rectArea.right - nCloseWidth, rectArea.top + 4, rectArea.right,
                            rectArea.top + 4 + sizeGlyph.cy + 8);
        rectArea.DeflateRect(4, 4);
        rectArea.right -= nCloseWidth;
    }
    // nLeft and nRight move inwards as elements are placed at the edges. The order image, button,
    // text therefore decides who sits outermost.
    int nLeft = rectArea.left + m_nMargin;
    int nRight = rectArea.right - m_nMargin;
    const int cy = (rectArea.top + rectArea.bottom) / 2;
    int cx = (rectArea.left + rectArea.right) / 2;
    const int nSpacing = m_nHorzElementOffset;

    // The image.
    if (HasImage()) {
        // An image lower than the area is centred; a taller one starts at the top margin, except
        // in message-bar mode, where it is centred as well.
        const int nTop = (sizeImage.cy < rectArea.Height() || m_bMessageBarMode) ? cy - sizeImage.cy / 2
                                                                                 : rectArea.top + m_nMargin;
        // Stretching changes the height only; the width stays that of the image.
        const int nBottom = m_bStretchImage ? rectArea.bottom - m_nMargin : nTop + sizeImage.cy;
        switch (m_nImageAlignment) {
        case kAlignLeft:
            m_rectImage = CRect(nLeft, nTop, nLeft + sizeImage.cx, nBottom);
            nLeft += sizeImage.cx + nSpacing;
            break;
        case kAlignRight:
            m_rectImage = CRect(nRight - sizeImage.cx, nTop, nRight, nBottom);
            nRight -= sizeImage.cx + nSpacing;
            break;
        case kAlignCenter:
            // Each centred element moves the common start left by half its own width and is parked
            // at 0 until the start is final. With a centre of 200, an image 40 wide, a text 100
            // wide and spacing 5, the start is 130: the image takes 130 to 170, the text 175 to
            // 275.
            cx -= sizeImage.cx / 2;
            m_rectImage = CRect(0, nTop, sizeImage.cx, nBottom);
            break;
        default:
            break;
        }
    }

    // The button.
    BOOL bLayoutEnds = FALSE;
    int nButtonWidth = 0;
    if (!m_strBtnText.IsEmpty()) {
        nButtonWidth = dc.GetTextExtent(m_strBtnText).cx + 2 * nSpacing;
        // These widths mirror PaintButton, which takes 10 more pixels from each side in
        // message-bar mode and 10 at the right for the arrow. Change both places together, or the
        // label is cut.
        if (m_bMessageBarMode)
            nButtonWidth += 20;
        if (m_uiBtnID != 0 && m_bBtnEnabled && m_bBtnHasDropDownArrow)
            nButtonWidth += 10;
        CRect rectVert(0, rectArea.top, 0, rectArea.bottom);
        if (m_bMessageBarMode)
            rectVert.DeflateRect(0, nMessageMargin);
        switch (m_nBtnAlignment) {
        case kAlignLeft:
            // Here the button follows the text, whose width isn't known yet. It is parked at 0,
            // nLeft stays free for the text, and the button is moved once the text is placed.
            if (m_bMessageBarMode && m_nTextAlignment == kAlignLeft) {
                m_bButtonAfterText = TRUE;
                m_rectButton = CRect(0, rectVert.top, nButtonWidth, rectVert.bottom);
            } else {
                m_rectButton = CRect(nLeft, rectVert.top, nLeft + nButtonWidth, rectVert.bottom);
                nLeft += nButtonWidth + nSpacing;
            }
            break;
        case kAlignRight:
            m_rectButton = CRect(nRight - nButtonWidth, rectVert.top, nRight, rectVert.bottom);
            nRight -= nButtonWidth + nSpacing;
            break;
        case kAlignCenter:
            cx -= nButtonWidth / 2;
            m_rectButton = CRect(0, rectVert.top, nButtonWidth, rectVert.bottom);
            break;
        default:
            // An unknown button alignment ends the layout early: the text is not placed and the
            // later passes do not run.
            bLayoutEnds = TRUE;
            break;
        }
    }

    // The text.
    if (!bLayoutEnds && !m_strText.IsEmpty()) {
        const CSize sizeText = MeasureText(&dc, m_strText);
        const int nTop = cy - sizeText.cy / 2;
        switch (m_nTextAlignment) {
        case kAlignLeft:
            m_rectText = CRect(nLeft, nTop, nLeft + sizeText.cx, nTop + sizeText.cy);
            // The two margins are the gap before a button that follows the text.
            nLeft += sizeText.cx + 2 * m_nMargin;
            break;
        case kAlignRight:
            m_rectText = CRect(nRight - sizeText.cx, nTop, nRight, nTop + sizeText.cy);
            break;
        case kAlignCenter:
            cx -= sizeText.cx / 2;
            m_rectText = CRect(0, nTop, sizeText.cx, nTop + sizeText.cy);
            break;
        default:
            bLayoutEnds = TRUE;
            break;
        }
    }
    if (bLayoutEnds) {
        dc.SelectObject(pOldFont);
        return;
    }

    // Centred elements follow each other from cx: image, button, text.
    int x = cx;
    if (HasImage() && m_nImageAlignment == kAlignCenter) {
        m_rectImage.OffsetRect(x - m_rectImage.left, 0);
        x += m_rectImage.Width() + nSpacing;
    }
    if (!m_strBtnText.IsEmpty() && m_nBtnAlignment == kAlignCenter) {
        m_rectButton.OffsetRect(x - m_rectButton.left, 0);
        x += m_rectButton.Width() + nSpacing;
    }
    if (!m_strText.IsEmpty() && m_nTextAlignment == kAlignCenter)
        m_rectText.OffsetRect(x - m_rectText.left, 0);
    if (!m_strText.IsEmpty()) {
        // m_rectDrawText is cut to the area while m_rectText keeps the full width, so the two can
        // be compared. In an area of 0 to 200 with margin 3, a text 10 to 260 is drawn in 10 to
        // 197.
        const int nTextWidth = m_rectText.Width();
        ClampInto(m_rectText, rectArea, m_nMargin, FALSE);
        m_rectDrawText = m_rectText;
        m_rectText.right = m_rectText.left + nTextWidth;   // the full text size stays known
    }
    if (m_bButtonAfterText) {
        m_rectButton.OffsetRect(nLeft - m_rectButton.left, 0);
        // When there is no room after the text, the button is pushed back to the right margin and
        // overlaps the text; the text is cut to clear it further down.
        if (m_rectButton.right > rectArea.right - m_nMargin)
            m_rectButton.OffsetRect(rectArea.right - m_nMargin - m_rectButton.right, 0);
    }

    // The image stays inside, or goes.
    if (HasImage()) {
        if (!m_bStretchImage)
            ClampInto(m_rectImage, rectArea, m_nMargin, TRUE);
        // A non-stretched image wider than the area still sticks out at the right after the clamp,
        // and is left out rather than shown cut.
        if (m_rectImage.left < rectArea.left || m_rectImage.right > rectArea.right)
            m_rectImage.SetRectEmpty();
    }

    // The button keeps clear of the image; a bar too narrow for both shows
    // no button, but the text still keeps clear of where it would be.
    const BOOL bImageRight = m_nImageAlignment == kAlignRight;
    // The cuts are made on a copy, which only tells the text where not to go. The button itself
    // keeps its full size or is dropped.
    CRect rectButtonRoom = m_rectButton;
    if (!rectButtonRoom.IsRectEmpty()) {
        // The flag picks the side that is kept: left of an image at the right edge, or of a
        // centred one when the button is at the left; otherwise the part to the right of the
        // image.
        MoveClear(rectButtonRoom, m_rectImage,
                  bImageRight || (m_nImageAlignment == kAlignCenter && m_nBtnAlignment == kAlignLeft), nSpacing);
        ClampInto(rectButtonRoom, rectArea, m_nMargin, FALSE);
        // For example, an image of 40, a button of 80 and margins of 3 need 126, so in an area 120
        // wide the button goes.
        if (m_rectImage.Width() + m_rectButton.Width() + 2 * m_nMargin > rectArea.Width())
            m_rectButton.SetRectEmpty();
    }
    MoveClear(m_rectDrawText, m_rectImage,
              bImageRight || (m_nImageAlignment == kAlignCenter && m_nTextAlignment == kAlignLeft), nSpacing);
    MoveClear(m_rectDrawText, rectButtonRoom,
              m_nBtnAlignment == kAlignRight || (m_nBtnAlignment == kAlignCenter && m_nTextAlignment == kAlignLeft) ||
                  m_bButtonAfterText,
              nSpacing);
    // The flag is taken after the cuts by image and button, so text shortened by either also gets
    // its tooltip with the full wording.
    m_bTextIsTruncated = m_rectDrawText.Width() < m_rectText.Width();
    dc.SelectObject(pOldFont);
    // The tools have rectangles of their own inside the tooltip control, which would keep the old
    // places without this call.
    UpdateToolTipRects();
}

// Returns the summed widths and the greatest height: parts of 30 by 13 and 50 by 15 give 80 by 15.
// A single part is measured in the font the caller selected, just as PaintText draws it.
CSize CZUDPCaptionBar::MeasureText(CDC* pDC, const CString& strText)
{
    if (m_arTextParts.GetSize() == 0)
        return CSize(0, 0);
    if (m_arTextParts.GetSize() == 1)
        return pDC->GetTextExtent(strText);
    CSize size(0, 0);
    CFont* pFont = m_hFont != nullptr ? CFont::FromHandle(m_hFont) : &g_uiEnvironment.m_fontRegular;
    for (int i = 0; i < m_arTextParts.GetSize(); ++i) {
        const CString& strPart = m_arTextParts[i];
        if (strPart.IsEmpty())
            continue;
        // Links are measured in their hot font, so the room found also holds for the look under
        // the mouse. That way hovering needs no new layout.
        CFont* pOld = pDC->SelectObject(PartFont(m_arPartKinds[i], m_arPartKinds[i] == kPartHyperlink, pFont));
        const CSize sizePart = pDC->GetTextExtent(strPart);
        pDC->SelectObject(pOld);
        size.cx += sizePart.cx;
        if (sizePart.cy > size.cy)
            size.cy = sizePart.cy;
    }
    return size;
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPCaptionBar::PaintBar(CDC* pTargetDC)
{
    if (pTargetDC == nullptr || m_hWnd == nullptr)
        return;
    // Drawn off screen and put on the screen whole: the background under
    // the text and the button never shows alone.
    CZUDPMemDC memDC(*pTargetDC, this);
    CDC* pDC = &memDC.GetDC();
    CRect rectClient;
    GetClientRect(&rectClient);
    PaintBackground(pDC, rectClient);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // A colour of -1 means that none was set, and the visual manager's text colour is used.
    const COLORREF clrText =
        m_clrBarText != (COLORREF)-1 ? m_clrBarText : CZUDPVisualManager::GetActiveManager()->GetCaptionBarTextColor(this);
    const COLORREF clrOldText = pDC->SetTextColor(clrText);
    CFont* pOldFont = pDC->SelectObject(m_hFont != nullptr ? CFont::FromHandle(m_hFont) : &g_uiEnvironment.m_fontRegular);
    if (!m_rectButton.IsRectEmpty())
        PaintButton(pDC, m_rectButton, m_strBtnText, m_bBtnEnabled);
    PaintText(pDC, m_rectDrawText, m_strText);
    if (!m_rectImage.IsRectEmpty())
        PaintImage(pDC, m_rectImage);
    if (!m_rectClose.IsRectEmpty()) {
        const COLORREF clrBox = CZUDPVisualManager::GetActiveManager()->FillCaptionBarMessageButton(
            pDC, this, m_rectClose, m_bIsCloseBtnPressed, m_bIsCloseBtnHighlighted, FALSE, FALSE, TRUE);
        // Picks the close glyph from the colour the manager answers. One channel below 193 is
        // enough for glyph image 0: RGB(200, 200, 180) takes it, while RGB(200, 200, 200) takes
        // image 3.
        const BOOL bDark = clrBox == (COLORREF)-1 || GetRValue(clrBox) < 193 || GetGValue(clrBox) < 193 ||
                           GetBValue(clrBox) < 193;
        DrawMenuGlyphCentered(pDC, MenuGlyphClose, m_rectClose, bDark ? 0 : 3);
        CZUDPVisualManager::GetActiveManager()->DrawCaptionBarButtonBorder(pDC, this, m_rectClose,
                                                                           m_bIsCloseBtnPressed,
                                                                           m_bIsCloseBtnHighlighted);
    }
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
}

void CZUDPCaptionBar::PaintBackground(CDC* pDC, CRect rect)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    pManager->FillBarBackground(pDC, this, rect, rect);
    if (m_bMessageBarMode) {
        // The message area is inset by the same margin that RecalcLayout added to the height, and
        // stops short of the close box.
        rect.DeflateRect(pManager->GetCaptionBarMessageMargin(), pManager->GetCaptionBarMessageMargin());
        rect.right -= m_rectClose.Width();
        pManager->FillCaptionBarInfoArea(pDC, this, rect);
    }
}

void CZUDPCaptionBar::PaintBorderStrip(CDC* pDC, CRect rect)
{
    // The strip grows by 2 pixels on each side. What then reaches into the client area is cut off
    // by the clipping OnNcPaint sets up beforehand.
    rect.InflateRect(2, 2);
    CZUDPVisualManager::GetActiveManager()->FillCaptionBarButton(pDC, this, rect, m_clrBarBorder, m_bFlatBorder);
}

void CZUDPCaptionBar::PaintButton(CDC* pDC, CRect rect, const CString& strButton, BOOL bEnabled)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bPressedLook = m_bIsBtnPressed || m_bIsBtnForcePressed;
    const BOOL bDropDown = m_uiBtnID != 0 && m_bBtnHasDropDownArrow;
    // The manager fills the button and answers the colour for its label; -1 keeps the current text
    // colour.
    const COLORREF clrText = pManager->FillCaptionBarMessageButton(pDC, this, rect, bPressedLook, m_bIsBtnHighligted,
                                                                   !bEnabled, m_bBtnHasDropDownArrow, FALSE);
    CRect rectText = rect;
    rectText.DeflateRect(m_nHorzElementOffset + (m_bMessageBarMode ? 10 : 0), 0);
    if (bDropDown)
        rectText.right -= 10;
    // Both branches yield the colour from before the label, so the restore at the end is right
    // either way.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    pDC->DrawText(strButton, &rectText, kCaptionBarTextFlags);
    if (bDropDown) {
        // A small filled triangle in the text colour, pointing down.
        const int x = (rectText.right + rect.right) / 2;
        // The triangle is 6 wide and 3 high. With a button bottom of 24 and a margin of 3, its top
        // is at 15 and its tip at 18; across, it sits midway between the label's end and the
        // button's right edge.
        const int t = rect.bottom - m_nMargin - 6;
        const POINT points[3] = {{x - 3, t}, {x + 3, t}, {x, t + 3}};
        CBrush brush(pDC->GetTextColor());
        CPen pen(PS_NULL, 0, RGB(0, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CPen* pOldPen = pDC->SelectObject(&pen);
        const int nOldFill = ::SetPolyFillMode(pDC->m_hDC, WINDING);
        pDC->Polygon(points, 3);
        ::SetPolyFillMode(pDC->m_hDC, nOldFill);
        // Brush and pen are locals, so they must leave the device context before they are
        // destroyed at the end of the block.
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    pDC->SetTextColor(clrOld);
    pManager->DrawCaptionBarButtonBorder(pDC, this, rect, bPressedLook, m_bIsBtnHighligted);
}

void CZUDPCaptionBar::PaintText(CDC* pDC, const CRect& rect, const CString& strText)
{
    // The list is emptied even when no text is drawn, so links of an earlier paint cannot be hit
    // any more.
    m_arLinkRects.RemoveAll();
    if (m_arTextParts.GetSize() == 0 || rect.IsRectEmpty())
        return;
    if (m_arTextParts.GetSize() == 1) {
        CRect rectText = rect;
        pDC->DrawText(strText, &rectText, kCaptionBarTextFlags);
        return;
    }
    CFont* pFont = m_hFont != nullptr ? CFont::FromHandle(m_hFont) : &g_uiEnvironment.m_fontRegular;
    int x = rect.left;
    // nLink counts hyperlinks, not parts: in plain, link, bold, link the links are 0 and 1. The
    // hot link, the pressed link and the number sent to the owner all use this count.
    int nLink = 0;
    for (int i = 0; i < m_arTextParts.GetSize(); ++i) {
        const CString& strPart = m_arTextParts[i];
        if (strPart.IsEmpty())
            continue;
        const int nKind = m_arPartKinds[i];
        CFont* pOld = pDC->SelectObject(PartFont(nKind, nKind == kPartHyperlink && nLink == m_nHotHyperlink, pFont));
        const CSize sizePart = pDC->GetTextExtent(strPart);
        CRect rectPart(x, rect.top, x + sizePart.cx, rect.bottom);
        // A part crossing the right edge is shortened and ends in an ellipsis; one that starts
        // beyond it is not drawn.
        if (rectPart.right > rect.right)
            rectPart.right = rect.right;
        if (rectPart.left < rectPart.right)
            pDC->DrawText(strPart, &rectPart, kCaptionBarTextFlags);
        pDC->SelectObject(pOld);
        if (nKind == kPartHyperlink) {
            // A link gets its entry even when it was not drawn, so the index in this list stays
            // the link's number.
            m_arLinkRects.Add(CRect(x, rect.top, x + sizePart.cx, rect.bottom));
            ++nLink;
        }
        x += sizePart.cx;
    }
}

void CZUDPCaptionBar::PaintImage(CDC* pDC, CRect rect)
{
    if (m_hIcon != nullptr) {
        ::DrawIconEx(pDC->m_hDC, rect.left, rect.top, m_hIcon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    if (!m_Bitmap.IsEmpty()) {
        const int nAlign = m_bStretchImage ? 3 : 0;   // stretched to the image rectangle, else as it is
        m_Bitmap.DrawAligned(pDC, rect, 0, nAlign, nAlign);
    }
}

BOOL CZUDPCaptionBar::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // PaintBar covers the whole client area, so the message is answered as done; erasing first
    // would make the bar flicker.
    return TRUE;
}

void CZUDPCaptionBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    // Takes the border off at top and bottom, where OnNcPaint draws the two strips. A window lower
    // than both borders gets an empty client area instead of a negative height.
    lpncsp->rgrc[0].top += m_nBorderSize;
    lpncsp->rgrc[0].bottom -= m_nBorderSize;
    if (lpncsp->rgrc[0].bottom < lpncsp->rgrc[0].top)
        lpncsp->rgrc[0].bottom = lpncsp->rgrc[0].top;
}

void CZUDPCaptionBar::OnNcPaint()
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // A window device context has its origin at the window's corner, so screen rectangles are
    // shifted by that corner before use.
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return;
    CDC dc;
    dc.Attach(hDC);
    // The client area is brought into the same coordinates and excluded, so the strips cannot
    // paint over the contents.
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    CRect rectScreen;
    GetWindowRect(&rectScreen);
    rectClient.OffsetRect(-rectScreen.left, -rectScreen.top);
    ::ExcludeClipRect(hDC, rectClient.left, rectClient.top, rectClient.right, rectClient.bottom);
    PaintBorderStrip(&dc, CRect(rectWindow.left, rectWindow.bottom - m_nBorderSize, rectWindow.right,
                                rectWindow.bottom));
    PaintBorderStrip(&dc, CRect(rectWindow.left, rectWindow.top, rectWindow.right, rectWindow.top + m_nBorderSize));
    // The handle must be detached before it is released, or the CDC destructor would delete a
    // device context that has to be released instead.
    dc.Detach();
    ::ReleaseDC(m_hWnd, hDC);
}

void CZUDPCaptionBar::RepaintRect(const CRect& rect)
{
    if (GetSafeHwnd() != nullptr && !rect.IsRectEmpty())
        InvalidateRect(&rect);
}

// ---------------------------------------------------------------------------
// Window and mouse

int CZUDPCaptionBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;
    if (Default() == -1)
        return -1;
    SetWindowText("Caption Bar");
    // The tools have to exist before a layout can give them their rectangles.
    CreateToolTip();
    RecalcLayout();
    return 0;
}

void CZUDPCaptionBar::CreateToolTip()
{
    // Without a tooltip control the bar still works; the other tooltip methods check the pointer.
    if (!CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, kCaptionBarToolTipKind) || m_pToolTip == nullptr)
        return;
    m_pToolTip->SetMaxTipWidth(640);
    // Tools start with empty rectangles and ask for their text when needed: UpdateToolTipRects
    // supplies the former, OnNeedToolTipText the latter. The loop needs the tool ids to be
    // consecutive from kToolCloseBox to kToolButton.
    for (UINT nTool = kToolCloseBox; nTool <= kToolButton; ++nTool)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, CRect(0, 0, 0, 0), nTool);
}

void CZUDPCaptionBar::OnDestroy()
{
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPControlBar::OnDestroy();
}

void CZUDPCaptionBar::OnSize(UINT nType, int cx, int cy)
{
    CZUDPControlBar::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
}

LRESULT CZUDPCaptionBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The handle is kept without a copy, so the font must outlive its use by the bar. The low word
    // of lParam says whether to redraw at once.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    RecalcLayout();
    if (LOWORD(lParam) != 0)
        Invalidate();
    return 0;
}

LRESULT CZUDPCaptionBar::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

LRESULT CZUDPCaptionBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // wParam is a set of bits naming the kinds of tooltips to renew, and other kinds are ignored.
    if ((wParam & kCaptionBarToolTipKind) == 0)
        return 0;
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CreateToolTip();
    // The new control's tools are empty again, so they need the current rectangles before a tip
    // can appear.
    UpdateToolTipRects();
    return 0;
}

void CZUDPCaptionBar::UpdateToolTipRects()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    const CRect rectEmpty(0, 0, 0, 0);
    m_pToolTip->SetToolRect(this, kToolCloseBox, &m_rectClose);
    // An empty rectangle switches a tool off. The text has a tip only while it is cut; image and
    // button have one only when a tip text was given.
    m_pToolTip->SetToolRect(this, kToolText, m_bTextIsTruncated ? &m_rectDrawText : &rectEmpty);
    m_pToolTip->SetToolRect(this, kToolImage, m_strImageToolTip.IsEmpty() ? &rectEmpty : &m_rectImage);
    m_pToolTip->SetToolRect(this, kToolButton, m_strButtonToolTip.IsEmpty() ? &rectEmpty : &m_rectButton);
}

BOOL CZUDPCaptionBar::GetToolTipText(int nTool, CString& strText, CString& strDescription) const
{
    strText.Empty();
    strDescription.Empty();
    switch (nTool) {
    case kToolCloseBox:
        strText.LoadString(IDS_ZUDP_TAB_CLOSE);
        break;
    case kToolText:
        // Character 8 marks places in the text; the tip shows it without them.
        for (int i = 0; i < m_strText.GetLength(); ++i) {
            if (m_strText[i] != '\b')
                strText += m_strText[i];
        }
        break;
    case kToolImage:
        strText = m_strImageToolTip;
        strDescription = m_strImageDescription;
        break;
    case kToolButton:
        strText = m_strButtonToolTip;
        strDescription = m_strButtonDescription;
        break;
    default:
        break;
    }
    // FALSE for an unknown tool or an empty text makes OnNeedToolTipText decline the request.
    return !strText.IsEmpty();
}

BOOL CZUDPCaptionBar::OnNeedToolTipText(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    (void)id;
    // Requests from other tooltip controls are left alone, and no tip is given while a popup menu
    // is open.
    if (m_pToolTip == nullptr || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || g_activePopupMenu != nullptr)
        return FALSE;
    // The tooltip reads the text after this handler has returned, so a local string would be gone
    // by then. The buffer is shared by all caption bars and holds the latest request's text.
    static CString s_strTip;
    CString strDescription;
    if (!GetToolTipText(int(pNMH->idFrom), s_strTip, strDescription))
        return FALSE;
    reinterpret_cast<NMTTDISPINFOA*>(pNMH)->lpszText = const_cast<LPSTR>((LPCTSTR)s_strTip);
    // The library's tip draws the description under the text; a tool
    // without one clears what the tool before it left.
    if (CZUDPToolTipCtrl* pLibraryTip = DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, m_pToolTip))
        pLibraryTip->SetDescription(strDescription);
    if (pResult != nullptr)
        *pResult = 0;
    return TRUE;
}

BOOL CZUDPCaptionBar::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip control must see the mouse messages before they are handled, or it would not
    // know when to show a tip.
    CZUDPToolTipProvider::RelayToolTipMessage(m_pToolTip, pMsg, FALSE);
    return CZUDPControlBar::PreTranslateMessage(pMsg);
}

int CZUDPCaptionBar::HyperlinkAt(CPoint point) const
{
    for (int i = 0; i < m_arLinkRects.GetSize(); ++i) {
        if (m_arLinkRects[i].PtInRect(point))
            return i;
    }
    return -1;
}

BOOL CZUDPCaptionBar::NotifyOwner(UINT message, WPARAM wParam)
{
    // The handle is saved before the message goes out, because members may not be read once the
    // handler has destroyed the bar. On FALSE the caller must return without touching the object.
    const HWND hWnd = m_hWnd;
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    if (IsLiveWindow(pOwner))
        pOwner->SendMessage(message, wParam, 0);
    // The owner may have destroyed the bar in its handler.
    return IsLiveWindowOf(hWnd, this);
}

void CZUDPCaptionBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CZUDPControlBar::OnMouseMove(nFlags, point);
    BOOL bChanged = FALSE;
    // A disabled button, or one without a command, is not tracked and so never turns hot.
    if (m_uiBtnID != 0 && m_bBtnEnabled) {
        const BOOL bHot = m_rectButton.PtInRect(point);
        if (bHot != m_bIsBtnHighligted) {
            m_bIsBtnHighligted = bHot;
            // The state changes only when the mouse crosses the edge. Dragging off with the left
            // button held clears the pressed state, so a release outside sends nothing; dragging
            // back in sets it again.
            m_bIsBtnPressed = (nFlags & MK_LBUTTON) != 0 && bHot;
            RepaintRect(m_rectButton);
            bChanged = TRUE;
        }
    }
    if (!m_rectClose.IsRectEmpty()) {
        const BOOL bHot = m_rectClose.PtInRect(point);
        if (bHot != m_bIsCloseBtnHighlighted) {
            m_bIsCloseBtnHighlighted = bHot;
            m_bIsCloseBtnPressed = (nFlags & MK_LBUTTON) != 0 && bHot;
            RepaintRect(m_rectClose);
            bChanged = TRUE;
        }
    }
    const int nLink = HyperlinkAt(point);
    if (nLink != m_nHotHyperlink) {
        // A paint since the last move may have rebuilt the list with fewer links, so the old
        // number is checked before use.
        if (m_nHotHyperlink >= 0 && m_nHotHyperlink < m_arLinkRects.GetSize())
            RepaintRect(m_arLinkRects[m_nHotHyperlink]);
        m_nHotHyperlink = nLink;
        if (nLink >= 0)
            RepaintRect(m_arLinkRects[nLink]);
        bChanged = TRUE;
    }
    // A leave request serves once, so it is made again only after OnMouseLeave has cleared
    // m_bTracked. Without the leave message a hot element would stay lit when the mouse goes
    // straight out.
    if (bChanged && !m_bTracked) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        TrackMouseLeave(&tme);
        m_bTracked = TRUE;
    }
}

void CZUDPCaptionBar::OnMouseLeave()
{
    m_bTracked = FALSE;
    if (m_bIsBtnHighligted || m_bIsBtnPressed) {
        m_bIsBtnHighligted = m_bIsBtnPressed = FALSE;
        RepaintRect(m_rectButton);
    }
    if (m_bIsCloseBtnHighlighted || m_bIsCloseBtnPressed) {
        m_bIsCloseBtnHighlighted = m_bIsCloseBtnPressed = FALSE;
        RepaintRect(m_rectClose);
    }
    if (m_nHotHyperlink >= 0 && m_nHotHyperlink < m_arLinkRects.GetSize())
        RepaintRect(m_arLinkRects[m_nHotHyperlink]);
    m_nHotHyperlink = -1;
}

void CZUDPCaptionBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CZUDPControlBar::OnLButtonDown(nFlags, point);
    // The link is only noted here; OnLButtonUp sends its message if the mouse is still on the same
    // one.
    m_nPressedHyperlink = HyperlinkAt(point);
    // The highlight comes from an earlier OnMouseMove, which set it only for an enabled button
    // with a command.
    if (m_bIsBtnHighligted && m_bBtnEnabled && m_uiBtnID != 0 && m_rectButton.PtInRect(point)) {
        m_bIsBtnPressed = TRUE;
        RepaintRect(m_rectButton);
        if (m_bBtnHasDropDownArrow) {
            // The drop-down's command goes out on the press; the owner may
            // open a menu (or destroy the bar) in its handler, so the bar's
            // state is settled before and not touched after.
            m_bIsBtnPressed = FALSE;
            m_bIsBtnHighligted = FALSE;
            m_nPressedHyperlink = -1;
            // FALSE means the bar no longer exists, so not even the repaint may run.
            if (!NotifyOwner(WM_COMMAND, m_uiBtnID))
                return;
            RepaintRect(m_rectButton);
        }
        return;
    }
    if (m_bIsCloseBtnHighlighted && m_rectClose.PtInRect(point)) {
        // The press only marks the box; the bar closes on release, so dragging off the box first
        // cancels it.
        m_bIsCloseBtnPressed = TRUE;
        RepaintRect(m_rectClose);
    }
}

void CZUDPCaptionBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CZUDPControlBar::OnLButtonUp(nFlags, point);
    // The number is copied and cleared at once, so the early returns below leave no pressed link
    // behind.
    const int nPressedLink = m_nPressedHyperlink;
    m_nPressedHyperlink = -1;
    if (m_bIsBtnPressed) {
        m_bIsBtnPressed = FALSE;
        RepaintRect(m_rectButton);
        // A drop-down button already sent its command on the press and must not send it a second
        // time on release.
        if (!m_bBtnHasDropDownArrow && m_uiBtnID != 0)
            NotifyOwner(WM_COMMAND, m_uiBtnID);
        return;
    }
    if (m_bIsCloseBtnPressed) {
        m_bIsCloseBtnPressed = FALSE;
        // The box's state is reset before the bar hides, so it does not look hot when the bar is
        // shown again.
        m_bIsCloseBtnHighlighted = FALSE;
        RepaintRect(m_rectClose);
        ShowBar(FALSE, FALSE, FALSE);
        return;
    }
    // Press and release must fall on the same link. The owner gets the link's number, counted
    // among the hyperlinks only.
    if (nPressedLink >= 0 && nPressedLink == m_nHotHyperlink)
        NotifyOwner(ZUDM_ON_CLICK_CAPTIONBAR_HYPERLINK, WPARAM(nPressedLink));
}

void CZUDPCaptionBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    // In customize mode the click gets the default handling, and the bar's own context menu stays
    // away.
    if (g_customizeMode) {
        Default();
        return;
    }
    (void)nFlags;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    ShowContextMenu(GetOwner() != nullptr ? GetOwner() : GetParent(), ptScreen.x, ptScreen.y);
}

BOOL CZUDPCaptionBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)nHitTest;
    (void)message;
    // This message carries no mouse position, so the cursor's is fetched in screen coordinates and
    // converted for the hit test.
    POINT pt = {};
    g_frameworkSeams.cursorPos(&pt);
    ScreenToClient(&pt);
    if (HyperlinkAt(pt) >= 0) {
        ::SetCursor(g_uiEnvironment.GetHandCursor());
        // TRUE ends the handling; passing the message on would let the default handling replace
        // the hand.
        return TRUE;
    }
    return BOOL(Default());
}
