// The ribbon's command-less elements: the label, the separator and the
// progress bar.
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/ScopedValue.h"
#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

// Measures and draws text captions, dividing lines and progress bars, in place and as entries of a
// list box. The label's measuring pass stores the text size in the element, and the size request
// adds the margins to it; drawing does not reuse that size but lays the text out again in the
// element's rectangle. Lines and bars only work out rectangles and leave their painting to the
// active visual manager, so without one they draw nothing in place. The progress setters store
// values unchecked; one calculation shared by both drawing paths applies the range.
IMPLEMENT_DYNCREATE(CZUDPRibbonLabel, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonSeparator, CZUDPBaseRibbonElement)

// ---------------------------------------------------------------------------
// Label

namespace {

// A multi-line label tries widths from the first to the last, in steps.
constexpr int kWrapWidthFirst = 10;
constexpr int kWrapWidthLast = 190;
constexpr int kWrapWidthStep = 10;

}  // namespace

CZUDPRibbonLabel::CZUDPRibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine)
{
    SetText(lpszText);
    m_bAlwaysLarge = bIsMultiLine;
}

CSize CZUDPRibbonLabel::GetLabelMargin() const { return IsInMenuMode() ? CSize(3, 3) : CSize(2, 4); }

// Measures first, since the sum reads the m_sizeText that OnCalcTextSize leaves; with a null DC
// that is the size measured last. A text of 40 by 13 gives 44 by 21 outside a menu and 46 by 19 in
// one.
CSize CZUDPRibbonLabel::GetIntermediateSize(CDC* pDC)
{
    const CSize sizeMargin = GetLabelMargin();
    OnCalcTextSize(pDC);
    return CSize(m_sizeText.cx + 2 * sizeMargin.cx, m_sizeText.cy + 2 * sizeMargin.cy);
}

void CZUDPRibbonLabel::OnCalcTextSize(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (IsInMenuMode()) {
        // OnDraw selects the same bold font in a menu; the two must agree or the text would not
        // fit its measured size.
        CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontBold);
        m_sizeText = CSize(0, 0);
        CZUDPRibbonButton::OnCalcTextSize(pDC);
        pDC->SelectObject(pOldFont);
        return;
    }
    // Large images 32 high allow 64 for the text; without a category the 0 leads to the
    // single-line branch below.
    const int nMaxHeight = m_pParentCategory != nullptr ? 2 * m_pParentCategory->GetImageSize(TRUE).cy : 0;
    if (!IsMultiLine() || nMaxHeight <= 0 || m_strText.IsEmpty()) {
        // A single line; so is a multi-line label whose category gives no
        // height to wrap into.
        m_sizeText = CSize(0, 0);
        CZUDPRibbonButton::OnCalcTextSize(pDC);
        return;
    }

    // The narrowest width whose wrapped text fits the height and is at
    // least as wide as it is high; the widest tried when none does.
    CRect rectText;
    for (int cx = kWrapWidthFirst; cx <= kWrapWidthLast; cx += kWrapWidthStep) {
        rectText = CRect(0, 0, cx, 10000);
        pDC->DrawText(m_strText, rectText, DT_CALCRECT | DT_WORDBREAK);
        if (rectText.Height() <= nMaxHeight && rectText.Width() >= rectText.Height())
            break;
    }
    m_sizeText = CSize(rectText.Width(), rectText.Height());
    // The wrapped text is one block held in m_sizeText, so no second size may linger from an
    // earlier measurement.
    m_sizeTextBottom = CSize(0, 0);
}

void CZUDPRibbonLabel::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bMenuMode = IsInMenuMode();
    const CSize sizeMargin = GetLabelMargin();

    CRect rectText = m_rect;
    rectText.DeflateRect(sizeMargin.cx, 0);

    const COLORREF clrOld = pDC->GetTextColor();
    // Stays null outside a menu, where no font is selected and none has to be put back.
    CFont* pOldFont = nullptr;
    if (bMenuMode) {
        const COLORREF clrText = pManager != nullptr ? pManager->FillMenuLabel(pDC, m_rect) : (COLORREF)-1;
        // A colour of -1 means none was given, and the text keeps the DC's own.
        if (clrText != (COLORREF)-1)
            pDC->SetTextColor(clrText);
        // Two pixels less at the bottom make the vertically centred text sit one pixel higher.
        rectText.bottom -= 2;
        pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontBold);
    } else if (pManager != nullptr) {
        pManager->DrawRibbonLabelDecoration(pDC, this, m_rect);
    }

    if (bMenuMode || !IsMultiLine()) {
        DoDrawText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
        // The wrapped block is centred vertically, never above the top.
        CRect rectBlock = rectText;
        // DT_CALCRECT draws nothing but changes the rectangle it gets, hence the copy. Text 39
        // high in a rectangle of 64 starts 12 down; text higher than the rectangle starts at its
        // top.
        const int cyText = pDC->DrawText(m_strText, rectBlock, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        rectText.top += std::max(0, (rectText.Height() - cyText) / 2);
        DoDrawText(pDC, m_strText, rectText, DT_WORDBREAK | DT_NOPREFIX);
    }

    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
}

BOOL CZUDPRibbonLabel::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPBaseRibbonElement::FillAccessibilityData(pWnd, info))
        return FALSE;
    // Set after the base call, so that these values replace whatever it filled in.
    info.m_nRole = ROLE_SYSTEM_GROUPING;
    info.m_nState = 0;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Separator

void CZUDPRibbonSeparator::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPBaseRibbonElement::CopyFrom(src);
    // The source may be another kind of element; the cast is valid only after this check.
    if (src.IsKindOf(RUNTIME_CLASS(CZUDPRibbonSeparator)))
        m_bIsHorizontal = static_cast<const CZUDPRibbonSeparator&>(src).m_bIsHorizontal;
}

void CZUDPRibbonSeparator::OnAddedToParentMenu(CZUDPRibbonButton*) { m_bIsHorizontal = TRUE; }

void CZUDPRibbonSeparator::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return;

    // Here the line is upright and two pixels wide whatever m_bIsHorizontal says.
    if (m_bQuickAccessMode) {
        CRect rect = m_rect;
        rect.left = rect.CenterPoint().x;
        rect.right = rect.left + 2;
        rect.DeflateRect(0, 3);
        pManager->DrawRibbonSeparator(pDC, this, rect);
        return;
    }

    CRect rect = m_rect;
    if (m_bIsHorizontal) {
        rect.top = rect.CenterPoint().y;
        rect.bottom = rect.top + 1;
    } else {
        rect.left = rect.CenterPoint().x;
        rect.right = rect.left + 1;
        rect.DeflateRect(0, 5);
    }

    // The parent menu's bar goes before the ribbon bar; with neither there is no bar to hand to
    // the manager, and nothing is drawn.
    CZUDPBaseControlBar* pBar = m_pParentMenuBar;
    if (pBar == nullptr)
        pBar = GetOwningRibbonBar();
    if (pBar == nullptr)
        return;
    // With an image margin of 3 the line starts 8 pixels further right.
    if (m_bMenuItemLayout && m_pParentMenuBar != nullptr)
        rect.left += 2 + 2 * pManager->GetMenuImageMargin();
    // The last argument is the reverse of the flag: TRUE for an upright line.
    pManager->DrawSeparator(pDC, pBar, rect, !m_bIsHorizontal);
}

int CZUDPRibbonSeparator::AddToListBox(CListBox* pListBox, BOOL)
{
    if (pListBox == nullptr || !IsLiveWindow(pListBox))
        return -1;
    CString strName;
    if (!strName.LoadString(IDS_ZUDP_RIBBON_SEPARATOR))
        strName = "<Separator>";
    const int nIndex = pListBox->AddString(" " + strName);
    // The entry keeps a bare pointer to this separator, which must outlive its use there. A failed
    // AddString gives a negative index, which is returned without setting data.
    if (nIndex >= 0)
        pListBox->SetItemData(nIndex, (DWORD_PTR)this);
    return nIndex;
}

void CZUDPRibbonSeparator::DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    if (pDC == nullptr)
        return;
    ScopedValue<BOOL> enabled(m_bIsDisabled, FALSE);
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 0);
    pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// Progress bar

CZUDPRibbonProgressBar::CZUDPRibbonProgressBar(UINT nID, int nWidth, int nHeight)
    : m_nWidth(BoundSide(nWidth)), m_nHeight(BoundSide(nHeight))
{
    m_nID = nID;
}

CSize CZUDPRibbonProgressBar::GetRegularSize(CDC*)
{
    // The fields are public: bounded again here.
    const int cx = BoundSide(m_nWidth);
    int cy = BoundSide(m_nHeight);
    const double dScale = g_uiEnvironment.GetDpiScale();
    if (dScale != 1.0) {
        // Only half of the growth is taken, and the width is not scaled: a height of 22 at 1.5
        // scales to 33, and 33 - 11 / 2 gives 28.
        const int cyScaled = (int)std::lround(cy * dScale);
        cy = cyScaled - (cyScaled - cy) / 2;
    }
    return CSize(cx, cy);
}

void CZUDPRibbonProgressBar::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPBaseRibbonElement::CopyFrom(src);
    if (!src.IsKindOf(RUNTIME_CLASS(CZUDPRibbonProgressBar)))
        return;
    const auto& other = static_cast<const CZUDPRibbonProgressBar&>(src);
    m_nMin = other.m_nMin;
    m_nMax = other.m_nMax;
    m_nPos = other.m_nPos;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_bInfiniteMode = other.m_bInfiniteMode;
}

void CZUDPRibbonProgressBar::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
}

void CZUDPRibbonProgressBar::SetPos(int nPos, BOOL bRedraw)
{
    // Kept as given, even outside the range; CalcChunk limits it at drawing, so position and range
    // may be set in either order.
    m_nPos = nPos;
    if (bRedraw)
        Redraw();
}

void CZUDPRibbonProgressBar::SetInfiniteMode(BOOL bSet)
{
    m_bInfiniteMode = bSet;
}

// Gives the filled part of the frame, or FALSE with rectChunk untouched when the maximum is not
// above the minimum. For 0 to 200 at 50, a frame from 5 to 105 fills up to 30, then loses a pixel
// on each side: 6 to 29.
BOOL CZUDPRibbonProgressBar::CalcChunk(const CRect& rectFrame, int nMin, int nMax, int nPos, CRect& rectChunk)
{
    // In 64 bits: a range near 2^31 and its product with the frame width do
    // not fit an int.
    const int64_t nSpan = (int64_t)nMax - nMin;
    if (nSpan < 1)
        return FALSE;
    // std::clamp needs its bounds in order, which the span check has ensured. A position of 250 in
    // 0 to 200 counts as 200.
    const int64_t nDone = std::clamp<int64_t>((int64_t)nPos, nMin, nMax) - nMin;
    rectChunk = rectFrame;
    // Multiplied before dividing, as the integer quotient of position and span alone would be 0
    // until the bar is full.
    rectChunk.right = rectFrame.left + (int)(nDone * rectFrame.Width() / nSpan);
    rectChunk.DeflateRect(1, 1);
    return TRUE;
}

void CZUDPRibbonProgressBar::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CRect rectFrame = m_rect;
    rectFrame.DeflateRect(5, 5);
    CRect rectChunk;
    // Without a valid range not even the frame is drawn, in infinite mode too.
    if (!CalcChunk(rectFrame, m_nMin, m_nMax, m_nPos, rectChunk))
        return;
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawProgressBar(pDC, this, rectFrame, rectChunk, m_bInfiniteMode);
}

void CZUDPRibbonProgressBar::DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    if (pDC == nullptr)
        return;
    ScopedValue<BOOL> enabled(m_bIsDisabled, FALSE);
    // A row 20 high keeps 40 pixels at its right for the bar, whose frame becomes 38 by 10 once
    // deflated.
    const int cxBar = 2 * rect.Height();

    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.right -= cxBar;
    rectText.DeflateRect(3, 0);
    pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    // An empty bar: the position at the minimum, never indeterminate.
    CRect rectFrame = rect;
    rectFrame.left = rect.right - cxBar;
    rectFrame.DeflateRect(1, rect.Height() / 4);
    CRect rectChunk;
    // Unlike OnDraw, an entry with no valid range still shows its frame, with a chunk of zero
    // width made by hand.
    if (!CalcChunk(rectFrame, m_nMin, m_nMax, m_nMin, rectChunk))
        rectChunk = CRect(rectFrame.left + 1, rectFrame.top + 1, rectFrame.left + 1, rectFrame.bottom - 1);
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawProgressBar(pDC, this, rectFrame, rectChunk, FALSE);
}
