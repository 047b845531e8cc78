#include "ui/ribbon/ZUDPOutlookBarPane.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>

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
    static CZUDPToolBarImages strip;
    return strip;
}

BOOL g_outlookPageStripPrepared = FALSE;

} // namespace

// ---------------------------------------------------------------------------
// CZUDPOutlookButton

BOOL CZUDPOutlookButton::CanBeDroppedOn(CZUDPToolBar* pToolbar)
{
    return pToolbar != nullptr && pToolbar->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarPane));
}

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
    int xImage = rectImageArea.left + (rectImageArea.Width() - sizeImage.cx) / 2;
    int yImage = rect.top + 5;
    if (bPressed && bHighlight && !bCustomizeMode) {
        ++xImage;
        ++yImage;
    }
    CRect rectFrame(xImage, yImage, xImage + sizeImage.cx, yImage + sizeImage.cy);
    rectFrame.InflateRect(2, 2);
    if (HasExtraSize())
        rectFrame.InflateRect(sizeExtra.cx / 2 - 1, sizeExtra.cy / 2 - 1);

    if (!bShaded) {
        PaintBackground(pDC, rectFrame, bHighlight);
    } else if (bHighlight && !bCustomizeMode) {
        CZUDPDrawManager dm(*pDC);
        dm.TintRect(rectFrame, 85, (COLORREF)-1, 0, (COLORREF)-1);
    }

    CZUDPToolBarImages* pStrip = pImages != nullptr ? pImages : &CZUDPOutlookBarPane::SharedImages();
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
        const int nState = (bPressed && bHighlight) || bChecked ? ZUDP_BUTTON_PUSHED : ZUDP_BUTTON_HIGHLIGHTED;
        pManager->DrawButtonBorder(pDC, this, rectFrame, nState);
    }

    if (!showText || text.IsEmpty())
        return;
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
    rectText.top = rect.top + sizeImage.cy + 7 + (HasExtraSize() ? sizeExtra.cy : 0);
    rectText.bottom = std::max(rectText.bottom, rectText.top);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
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
        const int nSpaces = pDC->GetTextExtent(CString("   ")).cx;
        CRect rectText(0, 0, std::max(nWidth - nSpaces, 1), 0);
        CString strText = text;
        nTextHeight = pDC->DrawText(strText, &rectText, DT_CALCRECT | DT_WORDBREAK);
        nTextWidth = rectText.Width();
    }
    m_bIsWholeText = nTextWidth <= nWidth;
    return CSize(std::max(int(m_sizeImage.cx) + 4, std::min(nWidth, nTextWidth)),
                 sizeDefault.cy + nTextHeight + 10);
}

void CZUDPOutlookButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarButton::OnParentChanged(pWndParent);
    m_pWndParentBar = DYNAMIC_DOWNCAST(CZUDPOutlookBarPane, pWndParent);
}

void CZUDPOutlookButton::AssignImage(int iImage)
{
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
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZUDPOutlookBarPane::CZUDPOutlookBarPane() : m_clrBackground(g_uiEnvironment.m_colorButtonShadow)
{
    m_bLocked = TRUE;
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
    OutlookPageStrip().RemoveAllImages();
    OutlookPageStrip().SetImageSize(CSize(0, 0));
    s_sizeImage = CSize(0, 0);
}

// --- overrides ---------------------------------------------------------------

BOOL CZUDPOutlookBarPane::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return CZUDPToolBar::PreTranslateMessage(pMsg);
}

CSize CZUDPOutlookBarPane::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    CRect rectClient;
    if (m_hWnd != nullptr)
        GetClientRect(&rectClient);
    return rectClient.Size();
}

void CZUDPOutlookBarPane::PaintBar(CDC* pDC)
{
    CZUDPToolBar::PaintBar(pDC);
}

BOOL CZUDPOutlookBarPane::HitTestDockSite(int nSensitivity, CZUDPDockBar*& pDockBar)
{
    (void)nSensitivity;
    pDockBar = nullptr;
    return FALSE;
}

BOOL CZUDPOutlookBarPane::AllowFloating(CRect& rect, int nDockMethod)
{
    (void)rect;
    (void)nDockMethod;
    return TRUE;
}

BOOL CZUDPOutlookBarPane::DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod)
{
    (void)pTarget;
    (void)lpRect;
    (void)nDockMethod;
    return FALSE;
}

void CZUDPOutlookBarPane::DeleteAllButtons()
{
    CZUDPToolBar::DeleteAllButtons();
    m_iFirstVisibleButton = 0;
    m_iScrollOffset = 0;
}

BOOL CZUDPOutlookBarPane::HasSourceResource() const
{
    return !m_OrigButtons.IsEmpty();
}

BOOL CZUDPOutlookBarPane::ReloadFromResource()
{
    return FALSE;
}

DROPEFFECT CZUDPOutlookBarPane::TrackDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return CZUDPToolBar::TrackDragOver(pDataObject, dwKeyState, point);
}

void CZUDPOutlookBarPane::PositionButtons()
{
    CZUDPToolBar::PositionButtons();
}

CZUDPToolbarButton* CZUDPOutlookBarPane::CreateButtonFromDrop(COleDataObject* pDataObject)
{
    return CZUDPToolBar::CreateButtonFromDrop(pDataObject);
}

BOOL CZUDPOutlookBarPane::PrepareButtonContextMenu(CZUDPToolbarButton* pButton, CMenu* pPopup)
{
    return CZUDPToolBar::PrepareButtonContextMenu(pButton, pPopup);
}

void CZUDPOutlookBarPane::MoveButtonGroup(CZUDPToolbarButton* pButton, CPoint ptStart, CPoint ptEnd)
{
    (void)pButton;
    (void)ptStart;
    (void)ptEnd;
}

BOOL CZUDPOutlookBarPane::SetButtonList(CObList& lstButtons)
{
    (void)lstButtons;
    return FALSE;
}

BOOL CZUDPOutlookBarPane::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    auto* pOutlookButton = DYNAMIC_DOWNCAST(CZUDPOutlookButton, pButton);
    return pOutlookButton != nullptr && OnButtonClick(pOutlookButton);
}

// --- new operations ---------------------------------------------------------

void CZUDPOutlookBarPane::FillBackground(CDC* pDC, const CRect& rect)
{
    if (pDC == nullptr)
        return;
    pDC->FillSolidRect(&rect, m_clrBackground);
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
    SetControlBarStyle(dwControlBarStyle);
    return TRUE;
}

BOOL CZUDPOutlookBarPane::AddIconButton(HICON hIcon, LPCTSTR lpszLabel, UINT uiCmd, int iInsertAt, BOOL bAlphaBlend)
{
    (void)hIcon;
    (void)bAlphaBlend;
    return AddImageButton(-1, lpszLabel, uiCmd, iInsertAt);
}

int CZUDPOutlookBarPane::AddBitmapImage(HBITMAP hBitmap)
{
    (void)hBitmap;
    return -1;
}

BOOL CZUDPOutlookBarPane::AddImageButton(int iImage, LPCTSTR lpszLabel, UINT uiCmd, int iInsertAt)
{
    auto* pButton = new CZUDPOutlookButton;
    pButton->commandId = uiCmd;
    pButton->text = lpszLabel != nullptr ? lpszLabel : "";
    pButton->imageIndex = iImage;
    pButton->showText = TRUE;
    InsertButton(pButton, iInsertAt);
    return TRUE;
}

void CZUDPOutlookBarPane::SetBackImage(UINT uiImageID)
{
    m_uiBackImageId = uiImageID;
}

// --- scrolling ---------------------------------------------------------------

void CZUDPOutlookBarPane::ScrollUpOneButton() {}
void CZUDPOutlookBarPane::ScrollDownOneButton() {}
void CZUDPOutlookBarPane::ScrollPageUp() {}
void CZUDPOutlookBarPane::ScrollPageDown() {}
void CZUDPOutlookBarPane::ScrollStep(BOOL bDown) { (void)bDown; }

CSize CZUDPOutlookBarPane::ScrollButtonSize()
{
    return GetMenuGlyphSize() + CSize(6, 6);
}

void CZUDPOutlookBarPane::RestoreDefaultButtons() {}

// --- messages ---------------------------------------------------------------

int CZUDPOutlookBarPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CZUDPToolBar::OnCreate(lpCreateStruct);
}

void CZUDPOutlookBarPane::OnDestroy()
{
    CZUDPToolBar::OnDestroy();
}

void CZUDPOutlookBarPane::OnSize(UINT nType, int cx, int cy)
{
    CZUDPToolBar::OnSize(nType, cx, cy);
}

void CZUDPOutlookBarPane::OnSysColorChange()
{
    CZUDPToolBar::OnSysColorChange();
    m_clrBackground = g_uiEnvironment.m_colorButtonShadow;
}

void CZUDPOutlookBarPane::OnTimer(UINT_PTR nIDEvent)
{
    (void)nIDEvent;
}

void CZUDPOutlookBarPane::OnLButtonUp(UINT nFlags, CPoint point)
{
    CZUDPToolBar::OnLButtonUp(nFlags, point);
}

void CZUDPOutlookBarPane::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CZUDPToolBar::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CZUDPOutlookBarPane::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
}

void CZUDPOutlookBarPane::OnNcDestroy()
{
    CZUDPToolBar::OnNcDestroy();
}

BOOL CZUDPOutlookBarPane::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    return TRUE;
}

BOOL CZUDPOutlookBarPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT uiId = LOWORD(wParam);
    if (lParam != 0 && (uiId == kOutlookPageScrollUpId || uiId == kOutlookPageScrollDownId))
        return TRUE;
    return CZUDPToolBar::OnCommand(wParam, lParam);
}
