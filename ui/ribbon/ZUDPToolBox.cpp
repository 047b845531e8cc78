/*
 * Implements a palette of tool buttons, shown as groups of a tasks pane (CZUDPToolBoxEx) or as
 * tabs of an Outlook bar (CZUDPToolBoxBar). A page lays out its buttons as an image grid or as
 * rows of image and text; painting, hit testing and tooltips share the rectangle kept in each
 * button, empty when hidden. A click selects the button and goes to the host, which records page
 * and tool, posts WM_COMMAND to its owner and clears the other pages. GetLastClickedTool then
 * tells the owner what was clicked. Destroying a page's window also deletes the page.
 */
#include "ui/ribbon/ZUDPToolBox.h"

#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <algorithm>
#include <cmath>

// The runtime class data lets AddButton and AddToolsPage create objects from a CRuntimeClass and
// check their type with DYNAMIC_DOWNCAST.
IMPLEMENT_DYNCREATE(CZUDPToolBoxButton, CObject)
IMPLEMENT_DYNCREATE(CZUDPToolBoxPage, CZUDPControlBar)

namespace {

// Room round an image in a grid cell and round a row, and the margin at
// the top of a page.
const int kToolBoxGridPadding = 12;
const int kToolBoxRowPadding = 4;
const int kToolBoxTopMargin = 4;

} // namespace

// ---------------------------------------------------------------------------
// CZUDPToolBoxButton

void CZUDPToolBoxButton::OnDraw(CDC* pDC, CZUDPToolBoxPage* pPage)
{
    // RepositionButtons leaves an empty rectangle in a hidden button, so scrolled-out buttons end
    // here.
    if (pDC == nullptr || pPage == nullptr || m_rect.IsRectEmpty())
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // Checked wins over highlighted: a selected button under the mouse still gets state 1.
    if (pManager != nullptr && (m_bIsChecked || m_bIsHighlighted))
        pManager->DrawButtonBorder(pDC, nullptr, m_rect, m_bIsChecked ? 1 : 2);

    // PaintBar calls this between BeginDrawing and FinishDrawing of the same image list. With an
    // empty list no index passes the range test below, so nothing is rendered outside such a pair.
    CZUDPToolBarImages& images = pPage->GetImages();
    const CSize sizeImage = pPage->GetDrawnImageSize();
    int xText = m_rect.left + kToolBoxRowPadding;
    if (m_nImage >= 0 && m_nImage < images.GetCount()) {
        // Centred in the height: an image 16 high in a row 20 high starts 2 below the top.
        const int y = m_rect.top + (m_rect.Height() - sizeImage.cy) / 2;
        const int x = pPage->IsGridMode() ? m_rect.left + (m_rect.Width() - sizeImage.cx) / 2
                                          : m_rect.left + kToolBoxRowPadding;
        images.RenderImage(pDC, x, y, m_nImage);
        // In a row, an image 16 wide puts the text at left + 4 + 16 + 4 = left + 24. Without a
        // valid image the text starts at left + 4.
        xText = x + sizeImage.cx + kToolBoxRowPadding;
    }
    if (pPage->IsGridMode() || m_strText.IsEmpty())
        return;
    CRect rectText(xText, m_rect.top, m_rect.right - kToolBoxRowPadding, m_rect.bottom);
    if (rectText.right > rectText.left)
        pDC->DrawText(m_strText, &rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// CZUDPToolBoxPage

BEGIN_MESSAGE_MAP(CZUDPToolBoxPage, CZUDPControlBar)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SHOWWINDOW()
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPToolBoxPage::OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZUDPToolBoxPage::OnNeedTipText)
END_MESSAGE_MAP()

CZUDPToolBoxPage::~CZUDPToolBoxPage()
{
    // The page owns its buttons. The tooltip control needs no update here, as OnDestroy has
    // dropped it together with the window.
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        delete m_arButtons[i];
    m_arButtons.RemoveAll();
}

BOOL CZUDPToolBoxPage::Create(LPCTSTR lpszTitle, CWnd* pParentWnd, const RECT& rect, UINT nID, int nMode)
{
    // Set before the window is made, because WM_SIZE can arrive during creation and OnSize already
    // lays the page out by mode.
    m_nMode = nMode;
    if (!CreateBar(0, nullptr, lpszTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                   nID, 0))
        return FALSE;
    SetOwner(pParentWnd);
    // Called directly, not as a message, so the tooltip control exists before the first AddButton
    // registers its tool.
    OnUpdateToolTips(TIPKIND_TOOLBOX, 0);
    return TRUE;
}

BOOL CZUDPToolBoxPage::SetImages(UINT uiBmpResID, int nImageWidth)
{
    CZUDPLocalResource useLibraryResources;
    // The old images go first, so a failure further down leaves the page with an empty list and
    // buttons that draw no image.
    m_images.RemoveAllImages();
    if (nImageWidth <= 0)
        return FALSE;
    BITMAP bm = {};
    // This bitmap is loaded only to read its height and is deleted at once; m_images loads its own
    // from the resource. The images lie side by side, so the bitmap's height is that of one image:
    // a 128 by 16 bitmap with nImageWidth 16 gives an image size of 16 by 16.
    HBITMAP hBitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiBmpResID), IMAGE_BITMAP, 0, 0,
                                            LR_CREATEDIBSECTION);
    if (hBitmap == nullptr)
        return FALSE;
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    ::DeleteObject(hBitmap);
    if (bm.bmHeight <= 0)
        return FALSE;
    m_images.SetImageSize(CSize(nImageWidth, bm.bmHeight));
    if (!m_images.LoadFromResourceId(uiBmpResID)) {
        m_images.RemoveAllImages();
        return FALSE;
    }
    m_uiImagesResID = uiBmpResID;
    m_nImageWidth = nImageWidth;
    m_nImageHeight = bm.bmHeight;
    // No real colour equals this value, so the next PaintBar is bound to key the new images on the
    // face colour.
    m_clrTransparentUsed = (COLORREF)-1;
    UpdateLayout();
    return TRUE;
}

int CZUDPToolBoxPage::AddButton(LPCTSTR lpszText, int nImage)
{
    // A class set by AddToolsPage is tried first. If there is none, or it yields something that is
    // not a toolbox button, the object is deleted and a plain button takes its place, so the label
    // is never lost.
    CObject* pObject = m_pButtonClass != nullptr ? m_pButtonClass->CreateObject() : nullptr;
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolBoxButton, pObject);
    if (pButton == nullptr) {
        delete pObject;
        pButton = new CZUDPToolBoxButton;
    }
    pButton->m_strText = lpszText != nullptr ? lpszText : "";
    pButton->m_nImage = nImage;
    return AddButton(pButton);
}

// Takes ownership of the button: RemoveAllButtons or the destructor deletes it, so it must come
// from new and belong to one page. Returns its index, or -1 for null.
int CZUDPToolBoxPage::AddButton(CZUDPToolBoxButton* pButton)
{
    if (pButton == nullptr)
        return -1;
    // Tool ids start at 1: 0 is no tool to the tooltip control.
    pButton->m_uiToolId = UINT(m_arButtons.GetSize()) + 1;
    const int nIndex = int(m_arButtons.Add(pButton));
    // The tool starts with an empty rectangle; RepositionButtons, reached through UpdateLayout
    // below, gives it the real one. Without a tooltip control yet, OnUpdateToolTips registers the
    // button later.
    if (IsLiveWindow(m_pToolTip)) {
        CRect rectEmpty;
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, &rectEmpty, pButton->m_uiToolId);
    }
    if (m_hWnd != nullptr)
        UpdateLayout();
    return nIndex;
}

void CZUDPToolBoxPage::RemoveAllButtons()
{
    // The tools go before the buttons, since their ids are read from the buttons. The next button
    // added gets id 1 again, which must be free by then.
    if (IsLiveWindow(m_pToolTip)) {
        for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
            m_pToolTip->DelTool(this, m_arButtons[i]->m_uiToolId);
    }
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        delete m_arButtons[i];
    m_arButtons.RemoveAll();
    // Reset by hand rather than through SetSelected, which would look up buttons that are already
    // deleted.
    m_nSelected = m_nHot = -1;
    if (m_hWnd != nullptr) {
        // OnMouseMove may have captured the mouse for a hot button that no longer exists.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        UpdateLayout();
    }
}

CZUDPToolBoxButton* CZUDPToolBoxPage::GetButton(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arButtons.GetSize() ? m_arButtons[nIndex] : nullptr;
}

void CZUDPToolBoxPage::SetMode(int nMode)
{
    m_nMode = nMode;
    if (m_hWnd != nullptr)
        UpdateLayout();
}

// Keeps at most one button of the page checked. An index out of range counts as -1 and clears the
// selection; choosing the current button again changes nothing. The host is not told, so programs
// can call this without causing a command.
void CZUDPToolBoxPage::SetSelected(int nButton)
{
    if (GetButton(nButton) == nullptr)
        nButton = -1;
    if (nButton == m_nSelected)
        return;
    const int nOld = m_nSelected;
    m_nSelected = nButton;
    if (CZUDPToolBoxButton* pOld = GetButton(nOld)) {
        pOld->m_bIsChecked = FALSE;
        RedrawButton(nOld);
    }
    if (CZUDPToolBoxButton* pNew = GetButton(nButton)) {
        pNew->m_bIsChecked = TRUE;
        RedrawButton(nButton);
    }
}

// Called by the host for the pages that were not clicked. It drops the highlight and the mouse
// capture as well as the check mark, so no trace of the mouse stays behind.
void CZUDPToolBoxPage::ClearSelection()
{
    SetSelected(-1);
    if (CZUDPToolBoxButton* pHot = GetButton(m_nHot)) {
        pHot->m_bIsHighlighted = FALSE;
        RedrawButton(m_nHot);
    }
    m_nHot = -1;
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// In a grid, a 16 by 16 image gives a cell of 28 by 28. Otherwise the cell is as wide as the
// client area and as high as the larger of image and text, plus 4: with an image 16 high and text
// 13 high that is 20.
CSize CZUDPToolBoxPage::GetCellSize() const
{
    if (IsGridMode())
        return CSize(m_nImageWidth + kToolBoxGridPadding, m_nImageHeight + kToolBoxGridPadding);
    CRect rectClient;
    if (m_hWnd != nullptr)
        GetClientRect(&rectClient);
    return CSize(rectClient.Width(), std::max(m_nImageHeight, g_uiEnvironment.m_textHeight) + kToolBoxRowPadding);
}

// Tells the toolbox how high to make the page's task. Uses the current client width, so it must be
// asked again when the width changes.
int CZUDPToolBoxPage::GetNeededHeight() const
{
    const int nButtons = GetButtonCount();
    const CSize sizeCell = GetCellSize();
    if (!IsGridMode())
        return nButtons * sizeCell.cy + 2 * kToolBoxTopMargin;
    CRect rectClient;
    if (m_hWnd != nullptr)
        GetClientRect(&rectClient);
    const int nColumns = sizeCell.cx > 0 ? rectClient.Width() / sizeCell.cx : 0;
    int nRows = 0;
    // A page too narrow for one cell, such as one of zero width, asks for a single row and so
    // avoids dividing by zero.
    if (nColumns < 1)
        nRows = nButtons > 0 ? 1 : 0;
    else
        nRows = (nButtons + nColumns - 1) / nColumns;
    return nRows * sizeCell.cy + 2 * kToolBoxTopMargin;
}

// Gives each button its rectangle for the current scroll position, passes it on to the tooltip
// control and counts the rows below the bottom edge. Must run after a change to buttons, size,
// mode or scrolling, or clicks and tips would use stale places.
void CZUDPToolBoxPage::RepositionButtons()
{
    if (m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const CSize sizeCell = GetCellSize();
    // Two ways of scrolling share this code: a pixel offset from the toolbox, or a first row set
    // by ScrollRows. While the offset is above zero the first row is ignored.
    const BOOL bOffset = m_nScrollOffset > 0;
    int y = rectClient.top - (bOffset ? m_nScrollOffset : m_nFirstRow * sizeCell.cy) + kToolBoxTopMargin;
    int x = rectClient.left;
    m_nHiddenRows = 0;
    const BOOL bTips = IsLiveWindow(m_pToolTip);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CZUDPToolBoxButton* pButton = m_arButtons[i];
        const CRect rectCell(x, y, x + sizeCell.cx, y + sizeCell.cy);
        // A row cut by the top of the toolbox's tasks area stays (the rest
        // of it shows); a host bar scrolls by whole rows and hides it.
        const BOOL bHidden =
            rectCell.bottom > rectClient.bottom || (bOffset ? rectCell.bottom : rectCell.top) < rectClient.top;
        pButton->m_rect = bHidden ? CRect() : rectCell;
        if (bTips)
            m_pToolTip->SetToolRect(this, pButton->m_uiToolId, &pButton->m_rect);
        x += sizeCell.cx;
        // Starts a new row when the next cell would not fit. With cells 28 wide in a client width
        // of 100, x runs 0, 28, 56, and 84 + 28 = 112 is too far, so 3 columns result. In list
        // mode a cell fills the width, so each button ends its row.
        if (x + sizeCell.cx > rectClient.right) {
            x = rectClient.left;
            y += sizeCell.cy;
            // A row cut by the bottom is hidden as well: it counts, so that
            // a host bar can scroll it into view.
            if (y + sizeCell.cy > rectClient.bottom && i + 1 < m_arButtons.GetSize())
                ++m_nHiddenRows;
        }
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Takes pixels, and negative values become 0. Reached from the toolbox through
// SetWindowTaskScrollOffset.
void CZUDPToolBoxPage::SetScrollOffset(int nOffset)
{
    m_nScrollOffset = std::max(nOffset, 0);
    RepositionButtons();
}

void CZUDPToolBoxPage::UpdateLayout()
{
    // A new layout may have fewer rows, so row scrolling starts again at the top; a first row kept
    // from before could leave the page blank.
    if (m_nScrollOffset <= 0)
        m_nFirstRow = 0;
    m_nHiddenRows = 0;
    RepositionButtons();
    // Must follow RepositionButtons, whose count of hidden rows decides whether the down button is
    // enabled.
    ShowHostScrollButtons();
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// The bar is kept as a window handle, not a pointer, so GetHostBar can find that the bar is gone
// and return null instead of a dangling pointer.
void CZUDPToolBoxPage::SetHostBar(CZUDPToolBoxBar* pBar) { m_hwndHostBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr; }

CZUDPToolBoxBar* CZUDPToolBoxPage::GetHostBar() const
{
    if (!IsLiveWindow(m_hwndHostBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPToolBoxBar, CWnd::FromHandlePermanent(m_hwndHostBar));
}

BOOL CZUDPToolBoxPage::ScrollRows(BOOL bDown)
{
    if (m_hWnd == nullptr || GetHostBar() == nullptr)
        return FALSE;
    // Stops at both ends: down needs a hidden row below, up needs a first row above 0. So
    // m_nFirstRow cannot become negative.
    if (bDown ? m_nHiddenRows <= 0 : m_nFirstRow <= 0)
        return FALSE;
    m_nFirstRow += bDown ? 1 : -1;
    RepositionButtons();
    ShowHostScrollButtons();
    return TRUE;
}

void CZUDPToolBoxPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CZUDPControlBar::OnShowWindow(bShow, nStatus);
    if (bShow)
        return;
    // Hidden because another tab became active (also when it was made
    // active by the program, which the bar is not told of): a page that is
    // no toolbox page does not scroll with the buttons.
    CZUDPToolBoxBar* pBar = GetHostBar();
    CZUDPOutlookWnd* pWnd = pBar != nullptr ? pBar->GetOutlookWnd() : nullptr;
    if (IsLiveWindow(pWnd) && pWnd->AreScrollButtonsShown() &&
        pBar->GetToolsPage(pWnd->GetActiveTabIndex()) == nullptr)
        pWnd->ShowScrollButtons(FALSE);
}

void CZUDPToolBoxPage::ShowHostScrollButtons()
{
    CZUDPToolBoxBar* pBar = GetHostBar();
    CZUDPOutlookWnd* pWnd = pBar != nullptr ? pBar->GetOutlookWnd() : nullptr;
    if (!IsLiveWindow(pWnd) || m_hWnd == nullptr)
        return;
    // Only the page on show owns the buttons.
    if (pBar->GetToolsPageTab(this) != pWnd->GetActiveTabIndex())
        return;
    pWnd->ShowScrollButtons(TRUE, m_nFirstRow > 0, m_nHiddenRows > 0);
}

void CZUDPToolBoxPage::PaintBar(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CZUDPMemDC memDC(*pDC, this);
    CDC& dc = memDC.GetDC();
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectClip;
    dc.GetClipBox(&rectClip);
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager != nullptr)
        pManager->FillBarBackground(&dc, this, rectClient, rectClip);

    // Images are keyed on the face colour; rebuilt when it changed.
    const COLORREF clrFace = g_uiEnvironment.m_colorButtonFace;
    // The face colour is compared at each paint, so a changed theme is picked up without a
    // message. SetImages and OnSysColorChange force this step by storing a value that no colour
    // matches.
    if (m_images.GetCount() > 0 && clrFace != m_clrTransparentUsed) {
        m_images.SetTransparentColor(clrFace);
        m_images.RebuildDerivedImage(FALSE);
        m_clrTransparentUsed = clrFace;
    }
    CZUDPImageDrawState ds;
    BOOL bDrawing = FALSE;
    if (m_images.GetCount() > 0) {
        const double dScale = g_uiEnvironment.GetDpiScale();
        const CSize sizeImage = m_images.GetImageSize();
        // At scale 1.0 both sizes stay 0 and the images keep their own size. At 1.5 an image of 16
        // by 16 is drawn as 24 by 24. The result goes to m_sizeDrawnImage before the buttons draw,
        // as they place image and text by it.
        const int cx = dScale != 1.0 ? int(std::lround(sizeImage.cx * dScale)) : 0;
        const int cy = dScale != 1.0 ? int(std::lround(sizeImage.cy * dScale)) : 0;
        bDrawing = m_images.BeginDrawing(ds, cx, cy);
        m_sizeDrawnImage = cx > 0 ? CSize(cx, cy) : sizeImage;
    }
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
    {
        ScopedSelectObject fontSelected(dc.GetSafeHdc(), g_uiEnvironment.m_fontRegular.GetSafeHandle());
        for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
            m_arButtons[i]->OnDraw(&dc, this);
    }
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    if (bDrawing)
        m_images.FinishDrawing(ds);
}

BOOL CZUDPToolBoxPage::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // The tooltip control sees mouse and key messages only if they are relayed. They still go
        // on to the base class, so relaying consumes nothing.
        if (IsLiveWindow(m_pToolTip))
            m_pToolTip->RelayEvent(pMsg);
        break;
    default:
        break;
    }
    return CZUDPControlBar::PreTranslateMessage(pMsg);
}

// Returns the index of the visible button under a client point, or -1. Hidden buttons have empty
// rectangles, which contain no point.
int CZUDPToolBoxPage::HitTest(CPoint point)
{
    if (m_hWnd == nullptr)
        return -1;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // While the mouse is captured, moves arrive even when another window lies under the pointer.
    // Such points must count as a miss, or the highlight would stay on.
    if (::WindowFromPoint(ptScreen) != m_hWnd)
        return -1;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        if (m_arButtons[i]->m_rect.PtInRect(point))
            return int(i);
    }
    return -1;
}

void CZUDPToolBoxPage::RedrawButton(int nButton)
{
    CZUDPToolBoxButton* pButton = GetButton(nButton);
    if (pButton == nullptr || m_hWnd == nullptr || pButton->m_rect.IsRectEmpty())
        return;
    InvalidateRect(&pButton->m_rect);
}

// Unlike a left click, a miss here clears the selection, because SetSelected receives -1.
int CZUDPToolBoxPage::SelectAt(CPoint point)
{
    const int nHit = HitTest(point);
    SetSelected(nHit);
    return nHit;
}

// PaintBar fills the whole background through a memory DC; erasing first would only cause flicker.
BOOL CZUDPToolBoxPage::OnEraseBkgnd(CDC*) { return TRUE; }

void CZUDPToolBoxPage::OnSize(UINT nType, int cx, int cy)
{
    CZUDPControlBar::OnSize(nType, cx, cy);
    UpdateLayout();
}

void CZUDPToolBoxPage::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The highlight and capture are dropped before the click is reported. The next OnMouseMove
    // finds m_nHot at -1 and sets both again if the pointer is still on a button.
    if (CZUDPToolBoxButton* pHot = GetButton(m_nHot)) {
        pHot->m_bIsHighlighted = FALSE;
        RedrawButton(m_nHot);
    }
    m_nHot = -1;
    const int nHit = HitTest(point);
    if (nHit < 0)
        return;
    SetSelected(nHit);
    // Paints the new check mark now, before the host is called.
    UpdateWindow();
    if (CZUDPToolBoxBar* pBar = GetHostBar()) {
        // The bar may drop pages: nothing of this page is used after.
        pBar->OnToolClicked(pBar->GetToolsPageTab(this), nHit);
    } else if (m_pToolBox != nullptr) {
        // The toolbox may drop pages: nothing of this page is used after.
        m_pToolBox->OnToolSelected(m_pToolBox->GetPageIndex(this), nHit);
    }
}

// The first press of a double click has already gone through OnLButtonDown; ignoring the second
// keeps the tool from being reported twice.
void CZUDPToolBoxPage::OnLButtonDblClk(UINT, CPoint) {}

void CZUDPToolBoxPage::OnMouseMove(UINT nFlags, CPoint point)
{
    CZUDPControlBar::OnMouseMove(nFlags, point);
    if (m_hWnd == nullptr)
        return;
    const int nHit = HitTest(point);
    if (nHit == m_nHot)
        return;
    const int nOld = m_nHot;
    m_nHot = nHit;
    if (CZUDPToolBoxButton* pOld = GetButton(nOld)) {
        pOld->m_bIsHighlighted = FALSE;
        RedrawButton(nOld);
    }
    if (CZUDPToolBoxButton* pNew = GetButton(nHit)) {
        pNew->m_bIsHighlighted = TRUE;
        RedrawButton(nHit);
    }
    UpdateWindow();
    // Capture is taken on entering a button from empty space and kept while moving between
    // buttons. Without it the page would get no move after the pointer left its window, and the
    // highlight would remain.
    if (nOld < 0 && nHit >= 0)
        SetCapture();
    else if (nHit < 0 && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CZUDPToolBoxPage::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    // Hit testing needs client coordinates, while the host's handler gets the original screen
    // point, as a popup menu expects.
    const int nHit = SelectAt(ptClient);
    if (CZUDPToolBoxBar* pBar = GetHostBar()) {
        if (pBar->OnShowToolContextMenu(point.x, point.y, this, nHit))
            return;
    } else if (m_pToolBox != nullptr && m_pToolBox->OnShowToolContextMenu(point.x, point.y, this, nHit)) {
        return;
    }
    // Default processing passes the request to the parent window, so it is still seen there when
    // the host showed no menu.
    Default();
}

void CZUDPToolBoxPage::OnDestroy()
{
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPControlBar::OnDestroy();
}

// The page deletes itself, so it must be made with new, and code that calls DestroyWindow must
// neither delete it nor use it afterwards.
void CZUDPToolBoxPage::PostNcDestroy()
{
    CZUDPControlBar::PostNcDestroy();
    delete this;
}

void CZUDPToolBoxPage::OnSysColorChange()
{
    if (m_uiImagesResID != 0) {
        CZUDPLocalResource useLibraryResources;
        // Loads the images afresh and resets the key, so that the next paint derives them again
        // from the new face colour.
        m_images.LoadFromResourceId(m_uiImagesResID);
        m_clrTransparentUsed = (COLORREF)-1;
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Runs at creation and whenever the tooltip settings message names the toolbox kind. The tools are
// registered with empty rectangles, which RepositionButtons then fills in.
LRESULT CZUDPToolBoxPage::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if ((wParam & TIPKIND_TOOLBOX) == 0)
        return 0;
    CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_TOOLBOX);
    if (IsLiveWindow(m_pToolTip)) {
        for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
            CRect rectEmpty;
            m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, &rectEmpty, m_arButtons[i]->m_uiToolId);
        }
    }
    RepositionButtons();
    return 0;
}

BOOL CZUDPToolBoxPage::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    *pResult = 0;
    // Tips are for the grid, where no text is drawn; in list mode the row already shows it.
    if (m_pToolTip == nullptr || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || !IsGridMode())
        return FALSE;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        if (m_arButtons[i]->m_uiToolId != UINT(pNMH->idFrom))
            continue;
        // Static because the tooltip control reads the text through this pointer after the method
        // has returned. The next request overwrites it.
        static CString s_strTip;
        s_strTip = m_arButtons[i]->m_strText;
        reinterpret_cast<NMTTDISPINFOA*>(pNMH)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_strTip));
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// CZUDPToolBoxEx

IMPLEMENT_DYNCREATE(CZUDPToolBoxEx, CZUDPTasksPane)

BEGIN_MESSAGE_MAP(CZUDPToolBoxEx, CZUDPTasksPane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CZUDPToolBoxEx::CZUDPToolBoxEx()
{
    m_nVertMargin = 0;
    m_nHorzMargin = 0;
    m_nGroupVertOffset = 0;
    m_nGroupCaptionHorzOffset = 0;
    m_nGroupCaptionVertOffset = 0;
    m_bOffsetCustomControls = FALSE;
    m_bAnimationEnabled = TRUE;
}

int CZUDPToolBoxEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPTasksPane::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The toolbox scrolls with its scroll bar.
    m_bUseScrollButtons = FALSE;
    return 0;
}

// Goes straight to CZUDPDockingControlBar, past the docking mode that CZUDPTasksPane would give.
DWORD CZUDPToolBoxEx::GetDockingMode() const { return CZUDPDockingControlBar::GetDockingMode(); }

void CZUDPToolBoxEx::UpdateLayout()
{
    for (int i = 0; i < GetGroupCount(); ++i) {
        CZUDPTasksPaneGroup* pGroup = GetGroup(i);
        CZUDPTasksPaneTask* pTask = pGroup != nullptr ? pGroup->GetTask(0) : nullptr;
        // GetPage looks at the same group's first task, so a page found here means that pTask is
        // not null. Heights must be set before RecalcLayout, which places the tasks by them.
        if (CZUDPToolBoxPage* pPage = GetPage(i))
            pTask->m_nWindowHeight = pPage->GetNeededHeight();
    }
    RecalcLayout(TRUE);
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CZUDPToolBoxEx::DrawBackground(CDC* pDC, CRect rect)
{
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->FillBarBackground(pDC, this, rect, rect);
}

void CZUDPToolBoxEx::SetWindowTaskScrollOffset(HWND hwndTask, int nOffset)
{
    if (auto* pPage = DYNAMIC_DOWNCAST(CZUDPToolBoxPage, CWnd::FromHandlePermanent(hwndTask)))
        pPage->SetScrollOffset(nOffset);
}

int CZUDPToolBoxEx::OnToolSelected(int nPage, int nTool)
{
    m_nLastClickedPage = nPage;
    m_nLastClickedTool = nTool;
    CWnd* pOwner = OwnerForCommands();
    // Posted, not sent: the owner's handler runs after this method has cleared the other pages,
    // and may then remove pages without pulling them from under the loop.
    if (IsLiveWindow(pOwner))
        pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(GetDlgCtrlID()), 0), (LPARAM)m_hWnd);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (i == nPage)
            continue;
        if (CZUDPToolBoxPage* pPage = GetPage(i))
            pPage->ClearSelection();
    }
    return GetPageCount();
}

// FALSE means that no menu was shown, and the caller goes on to default processing. A click on the
// toolbox itself comes with a null page and tool -1.
BOOL CZUDPToolBoxEx::OnShowToolContextMenu(int x, int y, CZUDPToolBoxPage* pPage, int nTool)
{
    (void)x;
    (void)y;
    (void)pPage;
    (void)nTool;
    return FALSE;
}

// Creates a page and puts it into a group of its own as that group's first task, which is where
// GetPage looks, so the returned group index is also the page index. Returns -1 on failure.
int CZUDPToolBoxEx::AddToolsPage(LPCTSTR lpszTitle, UINT uiBmpResID, int nImageWidth, const CStringList& lstLabels,
                                 int nMode, CRuntimeClass* pPageClass, CRuntimeClass* pButtonClass)
{
    if (m_hWnd == nullptr)
        return -1;
    CObject* pObject = pPageClass != nullptr ? pPageClass->CreateObject() : nullptr;
    auto* pPage = DYNAMIC_DOWNCAST(CZUDPToolBoxPage, pObject);
    if (pPage == nullptr) {
        delete pObject;
        return -1;
    }
    // Must be set before the labels are added, since AddButton creates its buttons from this
    // class. A class not derived from CZUDPToolBoxButton is ignored.
    if (pButtonClass != nullptr && pButtonClass->IsDerivedFrom(RUNTIME_CLASS(CZUDPToolBoxButton)))
        pPage->m_pButtonClass = pButtonClass;
    const UINT nID = 0x7000u + UINT(GetGroupCount());
    if (!pPage->Create(lpszTitle, this, CRect(0, 0, m_rectTasks.Width(), 0), nID, nMode)) {
        // A window that could not be made leaves the object to the caller.
        delete pPage;
        return -1;
    }
    pPage->SetOwnerToolBox(this);
    if (uiBmpResID != 0)
        pPage->SetImages(uiBmpResID, nImageWidth);
    int nImage = 0;
    // Labels and images pair up by position: the third label gets image 2.
    for (POSITION pos = lstLabels.GetHeadPosition(); pos != nullptr; ++nImage)
        pPage->AddButton(lstLabels.GetNext(pos), nImage);

    const int nGroup = AddGroup(0, lpszTitle, FALSE);
    if (nGroup < 0 || AddWindow(nGroup, pPage->GetSafeHwnd(), pPage->GetNeededHeight()) < 0) {
        if (nGroup >= 0)
            RemoveGroup(nGroup);
        // No delete here: destroying the window frees the page through PostNcDestroy. The group is
        // removed first, so it does not keep the handle of a dead window.
        pPage->DestroyWindow();
        return -1;
    }
    // The page has its width now: its height follows it.
    UpdateLayout();
    return nGroup;
}

BOOL CZUDPToolBoxEx::RemoveToolsPage(int nPage)
{
    // Fetched before RemoveGroup, because the page can be found only through its group.
    CZUDPToolBoxPage* pPage = GetPage(nPage);
    if (pPage == nullptr || !RemoveGroup(nPage))
        return FALSE;
    // Keeps the last click tied to the same page. If page 3 was clicked and page 1 is removed, the
    // index becomes 2; if the clicked page itself goes, both values are forgotten.
    if (m_nLastClickedPage == nPage)
        m_nLastClickedPage = m_nLastClickedTool = -1;
    else if (m_nLastClickedPage > nPage)
        --m_nLastClickedPage;
    pPage->DestroyWindow();
    UpdateLayout();
    return TRUE;
}

// Returns null for an index without a group, a group without a window task, or a task whose window
// is not a toolbox page.
CZUDPToolBoxPage* CZUDPToolBoxEx::GetPage(int nPage) const
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nPage);
    CZUDPTasksPaneTask* pTask = pGroup != nullptr ? pGroup->GetTask(0) : nullptr;
    if (pTask == nullptr || pTask->m_hwndTask == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPToolBoxPage, CWnd::FromHandlePermanent(pTask->m_hwndTask));
}

int CZUDPToolBoxEx::GetPageIndex(const CZUDPToolBoxPage* pPage) const
{
    if (!IsLiveWindow(pPage))
        return -1;
    for (int i = 0; i < GetGroupCount(); ++i) {
        CZUDPTasksPaneTask* pTask = GetGroup(i)->GetTask(0);
        if (pTask != nullptr && pTask->m_hwndTask == pPage->GetSafeHwnd())
            return i;
    }
    return -1;
}

int CZUDPToolBoxEx::GetLastClickedTool(int& nClickedPage) const
{
    nClickedPage = -1;
    CZUDPToolBoxPage* pPage = GetPage(m_nLastClickedPage);
    // A click counts only while its tool is still selected. The test for a negative tool is needed
    // because -1 would otherwise match a page with no selection.
    if (pPage == nullptr || pPage->GetSelected() != m_nLastClickedTool || m_nLastClickedTool < 0)
        return -1;
    nClickedPage = m_nLastClickedPage;
    return m_nLastClickedTool;
}

void CZUDPToolBoxEx::OnSize(UINT nType, int cx, int cy)
{
    CZUDPTasksPane::OnSize(nType, cx, cy);
    // A new width can change the number of columns, and with it the height each page needs.
    UpdateLayout();
}

void CZUDPToolBoxEx::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    // The menu key sends -1, -1 instead of a position, which would fail the test against the
    // client area.
    const BOOL bKeyboard = point.x == -1 && point.y == -1;
    if ((bKeyboard || rectClient.PtInRect(point)) && OnShowToolContextMenu(point.x, point.y, nullptr, -1))
        return;
    Default();
}

// ---------------------------------------------------------------------------
// CZUDPToolBoxBar

IMPLEMENT_DYNCREATE(CZUDPToolBoxBar, CZUDPOutlookBar)

void CZUDPToolBoxBar::OnActiveTabChanged(int nNewTab)
{
    // The scroll buttons are shared by all tabs: a toolbox page sets them to its own row position,
    // and for other pages they are hidden.
    CZUDPOutlookBar::OnActiveTabChanged(nNewTab);
    if (CZUDPToolBoxPage* pPage = GetToolsPage(nNewTab)) {
        pPage->ShowHostScrollButtons();
        return;
    }
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (IsLiveWindow(pWnd) && pWnd->AreScrollButtonsShown())
        pWnd->ShowScrollButtons(FALSE);
}

void CZUDPToolBoxBar::OnScroll(BOOL bDown)
{
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (pWnd == nullptr)
        return;
    if (CZUDPToolBoxPage* pPage = GetToolsPage(pWnd->GetActiveTabIndex()))
        pPage->ScrollRows(bDown);
}

BOOL CZUDPToolBoxBar::OnToolClicked(int nTab, int nTool)
{
    m_nLastClickedTab = nTab;
    m_nLastClickedTool = nTool;
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    // Posted, so the owner's handler runs after the loop below and sees the selection settled. The
    // control id is in the low word, with notification code 0.
    if (IsLiveWindow(pOwner))
        pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(GetDlgCtrlID()), 0), (LPARAM)m_hWnd);
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    const int nTabs = pWnd != nullptr ? pWnd->GetTabCount() : 0;
    for (int i = 0; i < nTabs; ++i) {
        if (i == nTab)
            continue;
        if (CZUDPToolBoxPage* pPage = GetToolsPage(i))
            pPage->ClearSelection();
    }
    return TRUE;
}

BOOL CZUDPToolBoxBar::OnShowToolContextMenu(int x, int y, CZUDPToolBoxPage* pPage, int nTool)
{
    (void)x;
    (void)y;
    (void)pPage;
    (void)nTool;
    return FALSE;
}

int CZUDPToolBoxBar::AddToolsPage(LPCTSTR lpszTitle, UINT uiBmpResID, int nImageWidth, const CStringList& lstLabels,
                                  int nMode, CRuntimeClass* pPageClass, CRuntimeClass* pButtonClass)
{
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (m_hWnd == nullptr || !IsLiveWindow(pWnd))
        return -1;
    CObject* pObject = pPageClass != nullptr ? pPageClass->CreateObject() : nullptr;
    auto* pPage = DYNAMIC_DOWNCAST(CZUDPToolBoxPage, pObject);
    if (pPage == nullptr) {
        delete pObject;
        return -1;
    }
    if (pButtonClass != nullptr && pButtonClass->IsDerivedFrom(RUNTIME_CLASS(CZUDPToolBoxButton)))
        pPage->m_pButtonClass = pButtonClass;
    const UINT nID = 0x7400u + UINT(pWnd->GetTabCount());
    if (!pPage->Create(lpszTitle, pWnd, CRect(0, 0, 0, 0), nID, nMode)) {
        // A window that could not be made leaves the object to the caller.
        delete pPage;
        return -1;
    }
    // From here on clicks go to the bar, which OnLButtonDown prefers to a toolbox.
    pPage->SetHostBar(this);
    if (uiBmpResID != 0)
        pPage->SetImages(uiBmpResID, nImageWidth);
    int nImage = 0;
    for (POSITION pos = lstLabels.GetHeadPosition(); pos != nullptr; ++nImage)
        pPage->AddButton(lstLabels.GetNext(pos), nImage);
    const int nTab = pWnd->AppendTab(pPage, lpszTitle, -1, FALSE);
    if (nTab < 0) {
        pPage->DestroyWindow();
        return -1;
    }
    pWnd->RecalcLayout();
    // The page was created with an empty rectangle and has its size only after RecalcLayout. It is
    // also a tab by now, so it can set the scroll buttons if it is the active one.
    pPage->UpdateLayout();
    return nTab;
}

CZUDPToolBoxPage* CZUDPToolBoxBar::GetToolsPage(int nTab) const
{
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (pWnd == nullptr || nTab < 0 || nTab >= pWnd->GetTabCount())
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPToolBoxPage, pWnd->GetTabWindowUnwrapped(nTab));
}

// Compares pointers only and never reads through pPage.
int CZUDPToolBoxBar::GetToolsPageTab(const CZUDPToolBoxPage* pPage) const
{
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (pWnd == nullptr || pPage == nullptr)
        return -1;
    for (int i = 0; i < pWnd->GetTabCount(); ++i) {
        if (GetToolsPage(i) == pPage)
            return i;
    }
    return -1;
}

int CZUDPToolBoxBar::GetLastClickedTool(int& nClickedTab) const
{
    // Works like the toolbox version: a selection cleared or changed since the click gives -1 for
    // both tab and tool.
    const CZUDPToolBoxPage* pPage = GetToolsPage(m_nLastClickedTab);
    if (pPage == nullptr || m_nLastClickedTool < 0 || pPage->GetSelected() != m_nLastClickedTool) {
        nClickedTab = -1;
        return -1;
    }
    nClickedTab = m_nLastClickedTab;
    return m_nLastClickedTool;
}
