/*
 * Shows toolbar buttons in wrapped rows inside an owner-drawn button control, where one can be
 * selected by mouse, key or code. The list keeps pointers and does not delete the buttons, so its
 * user keeps them alive until RemoveButtons. RecalcLayout gives the buttons fixed list
 * coordinates, and ShownRect subtracts the scroll offset wherever they are painted, hit or
 * invalidated. Selection changes go through SelectButton, which scrolls, repaints and notifies the
 * parent. SetImages comes before AddButton, since it sets the button size and empties the list.
 */
#include "ui/commandbars/customize/ButtonsList.h"

#include "framework/win/DC.h"
#include "framework/win/Ole.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

namespace {

const UINT kButtonsListScrollBarId = 1;

} // namespace

BEGIN_MESSAGE_MAP(CButtonsList, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CButtonsList::CButtonsList() = default;

CButtonsList::~CButtonsList() = default;

// Null for a negative index and for one past the end, where FindIndex finds no position.
CZUDPToolbarButton* CButtonsList::GetButtonAt(int iIndex) const
{
    POSITION pos = iIndex >= 0 ? m_Buttons.FindIndex(iIndex) : nullptr;
    return pos != nullptr ? static_cast<CZUDPToolbarButton*>(m_Buttons.GetAt(pos)) : nullptr;
}

// Turns list coordinates into client coordinates: a button at top 33 appears at 5 when the list is
// scrolled by 28.
CRect CButtonsList::ShownRect(const CZUDPToolbarButton* pButton) const
{
    CRect rect = pButton->rect;
    rect.OffsetRect(0, -m_iScrollOffset);
    return rect;
}

// Null for a horizontal bar, and for the vertical one until RecalcLayout first needs it and
// creates it.
CScrollBar* CButtonsList::GetScrollBarCtrl(int nBar) const
{
    if (nBar != SB_VERT || m_wndScrollBar.GetSafeHwnd() == nullptr)
        return nullptr;
    return const_cast<CScrollBar*>(&m_wndScrollBar);
}

void CButtonsList::SetImages(CZUDPToolBarImages* pImages)
{
    m_pImages = pImages;
    if (pImages != nullptr) {
        const CSize sizeImage = pImages->GetImageSize();
        // The button size leaves room around the image: a 16 by 15 image gives a 22 by 22 button.
        // With null images the earlier size is kept.
        m_sizeButton = CSize(sizeImage.cx + 6, sizeImage.cy + 7);
    }
    RemoveButtons();
}

// A null button is ignored. With bLayOut FALSE the caller runs RecalcLayout once after the last
// button, which saves laying out the whole list for each one.
void CButtonsList::AddButton(CZUDPToolbarButton* pButton, BOOL bLayOut)
{
    if (pButton == nullptr)
        return;
    m_Buttons.AddTail(pButton);
    pButton->OnParentChanged(this);
    if (bLayOut)
        RecalcLayout();
    // A control inside a button is disabled, so mouse clicks on it go to the list and select the
    // button.
    if (HWND hWndControl = pButton->GetControlHwnd())
        ::EnableWindow(hWndControl, FALSE);
}

void CButtonsList::RemoveButtons()
{
    // The selection goes first, while the old button is still in place: SelectButton reads its
    // rectangle, and the parent is told that nothing is selected. The caller may delete the
    // buttons once this method returns.
    SelectButton(nullptr);
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos))->OnParentChanged(nullptr);
    m_Buttons.RemoveAll();
    m_iScrollOffset = 0;
    m_iScrollTotal = 0;
    m_iScrollPage = 0;
    if (m_wndScrollBar.GetSafeHwnd() != nullptr) {
        m_wndScrollBar.ShowWindow(SW_HIDE);
        m_wndScrollBar.SetScrollRange(0, 0);
    }
}

// Returns the first button whose shown rectangle holds the point, or null for the gaps between
// buttons.
CZUDPToolbarButton* CButtonsList::HitTest(CPoint point) const
{
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        if (ShownRect(pButton).PtInRect(point))
            return pButton;
    }
    return nullptr;
}

// Places the buttons from left to right, wrapping at the right edge, then sets up scrolling. It
// needs a window and at least one button; otherwise it returns with m_bInited unchanged.
void CButtonsList::RecalcLayout()
{
    if (m_hWnd == nullptr || m_Buttons.IsEmpty())
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectArea = rectClient;
    // Room for the scroll bar is set aside even while there is none, so its arrival does not
    // change where the rows wrap.
    rectArea.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    rectArea.DeflateRect(4, 5);

    CClientDC dc(this);
    // Buttons are placed in list coordinates: the scroll offset only moves
    // what is shown.
    int x = rectArea.left, y = rectArea.top;
    BOOL bFirstInRow = TRUE;
    int nBottom = rectArea.top;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        int nWidth = pButton->CalcSize(&dc, m_sizeButton, TRUE).cx;
        if (x + nWidth > rectArea.right) {
            // Only the first button of the list takes this branch. It has no row to move on from,
            // so it is cut to the row width where it stands.
            if (bFirstInRow) {
                nWidth = rectArea.Width();
            } else {
                x = rectArea.left;
                y += m_sizeButton.cy + 5;
                if (nWidth > rectArea.Width())
                    nWidth = rectArea.Width();
            }
        }
        // A button's control is moved only when the rectangle has really changed.
        const CRect rectOld = pButton->rect;
        pButton->rect = CRect(x, y, x + nWidth, y + m_sizeButton.cy);
        if (pButton->rect != rectOld)
            pButton->RepositionControl();
        nBottom = pButton->rect.bottom;
        x += nWidth + 4;
        bFirstInRow = FALSE;
    }

    const int nRow = RowHeight();
    const int nFitRows = nRow > 0 ? rectArea.Height() / nRow : 0;
    // Rows step by the button height plus 5, and the first starts at 5. Take 23-pixel buttons, a
    // row height of 28 and an area 90 high: 3 rows fit, the fifth row ends at 5 + 4 * 28 + 23 =
    // 140, which is 5 rows, so 2 are in excess.
    const int nExcessRows = nRow > 0 ? nBottom / nRow - nFitRows : 0;
    if (nExcessRows > 0) {
        // The bar is created on first need and kept from then on; RemoveButtons hides it and this
        // shows it again.
        if (m_wndScrollBar.GetSafeHwnd() == nullptr) {
            CRect rectBar = rectClient;
            rectBar.DeflateRect(1, 1);
            rectBar.left = rectBar.right - ::GetSystemMetrics(SM_CXVSCROLL);
            m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rectBar, this, kButtonsListScrollBarId);
        } else {
            m_wndScrollBar.ShowWindow(SW_SHOWNOACTIVATE);
        }
        // The page is counted in rows, while the range and the offset are in pixels: 2 excess rows
        // of 28 give a range of 0 to 56.
        m_iScrollPage = nFitRows;
        m_iScrollTotal = nRow * nExcessRows;
        m_wndScrollBar.SetScrollRange(0, m_iScrollTotal);
        // A range that has shrunk pulls the offset back inside it.
        if (m_iScrollOffset > m_iScrollTotal)
            ScrollTo(m_iScrollTotal);
    }
    m_bInited = TRUE;
}

// ---------------------------------------------------------------------------
// Painting

void CButtonsList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr)
        return;
    PaintList(CDC::FromHandle(lpDrawItemStruct->hDC), lpDrawItemStruct->rcItem);
}

void CButtonsList::PaintList(CDC* pDC, const CRect& rectItem)
{
    if (pDC == nullptr)
        return;
    // A list that could not be laid out earlier, for lack of a window or buttons, gets another try
    // when it is painted.
    if (!m_bInited)
        RecalcLayout();
    const BOOL bEnabled = m_hWnd == nullptr || IsWindowEnabled();
    if (m_pImages != nullptr) {
        // When the button face colour has changed since the images were last adapted, the derived
        // images are rebuilt before anything is drawn with them.
        if (m_pImages->GetAdaptedFaceColor() != g_uiEnvironment.m_colorButtonFace) {
            m_pImages->SetAdaptedFaceColor(g_uiEnvironment.m_colorButtonFace);
            m_pImages->RebuildDerivedImage(FALSE);
            m_pImages->RebuildDerivedImage(TRUE);
        }
        CZUDPImageDrawState ds;
        if (m_pImages->BeginDrawing(ds)) {
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
                CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
                const CRect rect = ShownRect(pButton);
                // Buttons are stored in layout order and their tops do not decrease, so the first
                // one below the painted area ends the loop. Those scrolled off above are merely
                // skipped.
                if (rect.top >= rectItem.bottom)
                    break;
                CRect rectInter;
                if (!rectInter.IntersectRect(&rect, &rectItem))
                    continue;
                // The button's style and locked flag are changed for this drawing only and put
                // back right after it, as the button may be used elsewhere.
                const UINT nStyleSaved = pButton->style;
                const BOOL bLockedSaved = pButton->locked;
                pButton->locked = TRUE;
                if (!bEnabled)
                    pButton->style |= 0x40000;  // TBBS_DISABLED
                // The selected button is set apart only while the list is enabled.
                pButton->DrawButton(pDC, rect, m_pImages, TRUE, FALSE, pButton == m_pSelButton && bEnabled, TRUE,
                                    TRUE);
                pButton->locked = bLockedSaved;
                pButton->style = nStyleSaved;
            }
            m_pImages->FinishDrawing(ds);
        }
    }
    // The border is drawn after the buttons, so it lies over them at the edges.
    CRect rectBorder = rectItem;
    rectBorder.InflateRect(1, 1);
    CZUDPToolbarComboBoxButton comboButton;
    CZUDPVisualManager::GetActiveManager()->DrawComboBorder(pDC, rectBorder, !bEnabled, FALSE, TRUE, &comboButton);
}

BOOL CButtonsList::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    pDC->FillRect(&rectClient, IsWindowEnabled() ? &g_uiEnvironment.m_brushWindow : &g_uiEnvironment.m_brushButtonFace);
    // TRUE says the background is done. Its brush depends on the enabled state, which is why
    // OnEnable erases as well as redraws.
    return TRUE;
}

void CButtonsList::OnEnable(BOOL bEnable)
{
    (void)bEnable;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CButtonsList::OnSysColorChange()
{
    // The images are reloaded before the redraw, so that it already uses them.
    if (m_pImages != nullptr)
        m_pImages->ReloadForColorChange();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CButtonsList::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    // The width decides where rows wrap and the height how many fit, so both need a new layout.
    RecalcLayout();
}

HBRUSH CButtonsList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HWND hWndChild = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr && hWndChild != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        const HWND hWndControl = pButton->GetControlHwnd();
        // The message may come from the button's control or from a window inside it, such as the
        // edit box of a combo box. If the button gives no brush, the default one is used.
        if (hWndControl != nullptr && (hWndControl == hWndChild || ::IsChild(hWndControl, hWndChild))) {
            if (HBRUSH hBrush = pButton->GetCtlColorBrush(pDC, nCtlColor))
                return hBrush;
        }
    }
    return CButton::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ---------------------------------------------------------------------------
// Selection, keys, mouse, scrolling

void CButtonsList::SelectButton(CZUDPToolbarButton* pButton)
{
    // Selecting the same button again repaints it but does not notify the parent. Clearing an
    // empty selection does nothing at all.
    if (pButton == m_pSelButton) {
        if (pButton != nullptr && m_hWnd != nullptr) {
            CRect rect = ShownRect(pButton);
            rect.InflateRect(2, 2);
            RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return;
    }
    CZUDPToolbarButton* pOld = m_pSelButton;
    m_pSelButton = pButton;
    // Without a window the selection is only recorded: nothing is painted and no parent is told.
    if (m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    for (CZUDPToolbarButton* pChanged : {pOld, pButton}) {
        if (pChanged == nullptr)
            continue;
        CRect rect = ShownRect(pChanged);
        // The margin of 2 covers marks drawn just outside the button, for the old selection as
        // well as the new one.
        rect.InflateRect(2, 2);
        rect.IntersectRect(&rect, &rectClient);
        InvalidateRect(&rect);
    }
    if (pButton != nullptr) {
        // A button wholly outside the client area comes into view.
        const CRect rect = ShownRect(pButton);
        if (rect.bottom <= rectClient.top || rect.top >= rectClient.bottom) {
            const int nRow = RowHeight();
            // A button above the view is brought to its top and one below to its bottom, with a
            // margin of 5, and the offset is rounded up to a whole row. With a client height of
            // 100, rows of 28 and a button ending at 140, 140 - 100 + 5 = 45 becomes 56, and the
            // button then ends at 84.
            int iOffset = rect.top < rectClient.top ? pButton->rect.top - 5 : pButton->rect.bottom - rectClient.Height() + 5;
            if (nRow > 0)
                iOffset = (iOffset + nRow - 1) / nRow * nRow;
            iOffset = iOffset < 0 ? 0 : (iOffset > m_iScrollTotal ? m_iScrollTotal : iOffset);
            ScrollTo(iOffset);
            Invalidate();
        }
    }
    UpdateWindow();
    // Code 0 is BN_CLICKED, so the parent handles this like a button click. SendMessage runs the
    // handler before returning, and by then m_pSelButton already holds the new button.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), LPARAM(m_hWnd));
}

// A negative index clears the selection and returns FALSE. An index that is not in the list also
// returns FALSE but leaves the selection as it is.
BOOL CButtonsList::SelectButtonByImage(int iImage)
{
    if (iImage < 0) {
        SelectButton(nullptr);
        return FALSE;
    }
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pButton->GetActiveImage() == iImage) {
            SelectButton(pButton);
            return TRUE;
        }
    }
    return FALSE;
}

void CButtonsList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != VK_HOME && nChar != VK_END && nChar != VK_LEFT && nChar != VK_UP && nChar != VK_RIGHT &&
        nChar != VK_DOWN) {
        CButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (m_Buttons.IsEmpty())
        return;
    // The arrows follow the list order, so Up and Down move by one button, not by one row. With
    // nothing selected, an arrow selects the first button.
    POSITION posSelected = m_pSelButton != nullptr ? m_Buttons.Find(m_pSelButton) : nullptr;
    CZUDPToolbarButton* pNew = nullptr;
    switch (nChar) {
    case VK_HOME:
        pNew = static_cast<CZUDPToolbarButton*>(m_Buttons.GetHead());
        break;
    case VK_END:
        pNew = static_cast<CZUDPToolbarButton*>(m_Buttons.GetTail());
        break;
    case VK_LEFT:
    case VK_UP:
        if (posSelected == nullptr) {
            pNew = static_cast<CZUDPToolbarButton*>(m_Buttons.GetHead());
        } else {
            // GetPrev returns the current button and moves the position back. At the head the
            // position becomes null, pNew stays null and the selection remains; GetNext does the
            // same at the tail.
            m_Buttons.GetPrev(posSelected);
            if (posSelected != nullptr)
                pNew = static_cast<CZUDPToolbarButton*>(m_Buttons.GetAt(posSelected));
        }
        break;
    default:
        if (posSelected == nullptr) {
            pNew = static_cast<CZUDPToolbarButton*>(m_Buttons.GetHead());
        } else {
            m_Buttons.GetNext(posSelected);
            if (posSelected != nullptr)
                pNew = static_cast<CZUDPToolbarButton*>(m_Buttons.GetAt(posSelected));
        }
        break;
    }
    if (pNew != nullptr)
        SelectButton(pNew);
}

// Without this a dialog would use the arrow keys to move between its controls, and OnKeyDown would
// not see them.
UINT CButtonsList::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CButtonsList::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // The base class does not get this message, so the focus is taken here and the parent hears of
    // the click through SelectButton. A click between buttons keeps the selection.
    SetFocus();
    CZUDPToolbarButton* pButton = HitTest(point);
    if (pButton == nullptr)
        return;
    SelectButton(pButton);
    if (!m_bEnableDragFromList)
        return;

    // The button travels as a command-list button: the bar that takes it
    // makes its own copy, the list keeps this one.
    COleDataSource source;
    pButton->fromCommandList = TRUE;
    const BOOL bExported = pButton->ExportDragData(source);
    pButton->fromCommandList = FALSE;
    if (!bExported)
        return;
    // The drag begins once the pointer leaves this rectangle, so a plain click on the button only
    // selects it.
    const CRect rectStart = ShownRect(pButton);
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &rectStart);
}

// Neither limits the offset nor repaints: callers pass a value from 0 to m_iScrollTotal.
void CButtonsList::ScrollTo(int iOffset)
{
    m_iScrollOffset = iOffset;
    if (m_wndScrollBar.GetSafeHwnd() != nullptr)
        m_wndScrollBar.SetScrollPos(iOffset);
}

void CButtonsList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)pScrollBar;
    const int nRow = RowHeight();
    int iOffset = m_iScrollOffset;
    switch (nSBCode) {
    case SB_LINEUP:
        iOffset -= nRow;
        break;
    case SB_LINEDOWN:
        iOffset += nRow;
        break;
    case SB_PAGEUP:
        // m_iScrollPage counts rows, so it is multiplied by the row height to give pixels.
        iOffset -= nRow * m_iScrollPage;
        break;
    case SB_PAGEDOWN:
        iOffset += nRow * m_iScrollPage;
        break;
    case SB_THUMBPOSITION:
        // A dropped thumb snaps to the nearest row: with rows of 28, position 40 gives 28 and
        // position 45 gives 56.
        iOffset = nRow > 0 ? (int(nPos) + nRow / 2) / nRow * nRow : int(nPos);
        break;
    case SB_TOP:
        iOffset = 0;
        break;
    case SB_BOTTOM:
        iOffset = m_iScrollTotal;
        break;
    // Other codes, such as those sent while the thumb is being dragged, do not move the list; it
    // follows when the thumb is released.
    default:
        return;
    }
    // Steps past either end stop at the end, and a step that changes nothing is not repainted.
    iOffset = iOffset < 0 ? 0 : (iOffset > m_iScrollTotal ? m_iScrollTotal : iOffset);
    if (iOffset == m_iScrollOffset)
        return;
    ScrollTo(iOffset);
    CRect rectClient;
    GetClientRect(&rectClient);
    // The repaint leaves out the scroll bar and the border, which do not move with the buttons.
    rectClient.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    rectClient.DeflateRect(1, 1);
    InvalidateRect(&rectClient);
}
