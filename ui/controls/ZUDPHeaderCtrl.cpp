/*
 * Paints a header control entirely through the visual manager and keeps the sort, pressed and hot
 * states that the painting shows. Sort states live in a map from column index to direction and are
 * display only: nothing here reorders a list. The mouse handlers change the pressed flag and the
 * hot item, and PaintHeader reads them together with the live cursor position. Both ways of
 * getting a window, creation and subclassing, pass through StartWithWindow, which resets these
 * states and looks for a dialog among the ancestors, since that affects the font.
 */
#include "ui/controls/ZUDPHeaderCtrl.h"

#include <algorithm>

#include "framework/win/DC.h"
#include "framework/win/Dialog.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/ImageList.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/MouseLeaveTracking.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_DYNCREATE(CZUDPHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CZUDPHeaderCtrl, CHeaderCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_SETFONT, &CZUDPHeaderCtrl::OnSetFont)
END_MESSAGE_MAP()

namespace {

// Header items are read into a buffer of this many characters (the last
// one the terminator).
constexpr int kItemTextChars = 256;
// Text, bitmap and arrow keep this far from the item's edges.
constexpr int kItemMargin = 5;

} // namespace

CZUDPHeaderCtrl::CZUDPHeaderCtrl() : m_mapColumnStates(10) {}

CZUDPHeaderCtrl::~CZUDPHeaderCtrl() = default;

void CZUDPHeaderCtrl::PreSubclassWindow()
{
    CHeaderCtrl::PreSubclassWindow();
    StartWithWindow();
}

int CZUDPHeaderCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CHeaderCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Creation may already have reset the state through PreSubclassWindow; a second reset does no
    // harm, as no column can have been marked in between.
    StartWithWindow();
    return 0;
}

void CZUDPHeaderCtrl::StartWithWindow()
{
    // A header made again on the same object (its list shown again) starts
    // with no column sorted, pressed or hot: what its last window showed
    // went with that window.
    m_mapColumnStates.RemoveAll();
    m_bPressed = FALSE;
    m_nHotItem = -1;
    m_bTracking = FALSE;
    FindDialogAncestor();
}

void CZUDPHeaderCtrl::FindDialogAncestor()
{
    // The answer is kept until the next window start, so a later change of parent is not noticed.
    // Only ancestors with a permanent CWnd object can be recognised as dialogs; other windows are
    // stepped over.
    m_bInDialog = FALSE;
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
            m_bInDialog = TRUE;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Sort state

void CZUDPHeaderCtrl::SetSortColumn(int iColumn, BOOL bAscending, BOOL bAdd)
{
    if (iColumn < 0) {
        m_mapColumnStates.RemoveAll();
        return;
    }
    // Earlier columns survive only if the caller asks to add and multiple sort is on. With column
    // 0 sorted, adding column 2 leaves both marked in multiple mode, but only column 2 otherwise.
    if (!(bAdd && m_bMultipleSort))
        m_mapColumnStates.RemoveAll();
    // The sign carries the direction: 1 is ascending, -1 descending. Zero is not stored, because a
    // missing key already reads as unsorted in GetColumnState.
    m_mapColumnStates.SetAt(iColumn, bAscending ? 1 : -1);
    RedrawHeader();
}

void CZUDPHeaderCtrl::RemoveSortColumn(int iColumn)
{
    m_mapColumnStates.RemoveKey(iColumn);
    RedrawHeader();
}

int CZUDPHeaderCtrl::GetColumnState(int iColumn) const
{
    int nState = 0;
    if (!m_mapColumnStates.Lookup(iColumn, nState))
        return 0;
    return nState;
}

int CZUDPHeaderCtrl::GetSortColumn() const
{
    // With multiple sort on there is no single answer, so the result is -1 even if just one column
    // is sorted; GetColumnState has to be asked per column.
    if (m_bMultipleSort)
        return -1;
    int nCount = m_hWnd != nullptr ? GetItemCount() : 0;
    for (int i = 0; i < nCount; i++) {
        if (GetColumnState(i) != 0)
            return i;
    }
    return -1;
}

void CZUDPHeaderCtrl::EnableMultipleSort(BOOL bEnable)
{
    if (m_bMultipleSort == bEnable)
        return;
    m_bMultipleSort = bEnable;
    if (!bEnable && m_mapColumnStates.GetCount() > 1) {
        // Only the first sorted column keeps its state.
        int nFirst = -1;
        // First means lowest index, not earliest sorted: if column 3 was marked and then column 1,
        // column 1 stays. Without a window the count is 0, nothing is found and all states are
        // dropped.
        int nCount = m_hWnd != nullptr ? GetItemCount() : 0;
        for (int i = 0; i < nCount && nFirst < 0; i++) {
            if (GetColumnState(i) != 0)
                nFirst = i;
        }
        // The direction must be read before RemoveAll empties the map.
        int nState = nFirst >= 0 ? GetColumnState(nFirst) : 0;
        m_mapColumnStates.RemoveAll();
        if (nFirst >= 0)
            m_mapColumnStates.SetAt(nFirst, nState);
        RedrawHeader();
    }
}

void CZUDPHeaderCtrl::RedrawHeader()
{
    // RDW_UPDATENOW paints before this call returns, so callers must store the new state first.
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Painting

HFONT CZUDPHeaderCtrl::ChooseFont() const
{
    // A font set by WM_SETFONT wins, then the dialog default, then the library's regular font.
    // None of these handles is owned by the caller, so none may be deleted.
    if (m_hFont != nullptr)
        return m_hFont;
    if (m_bInDialog)
        return (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    return (HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle();
}

void CZUDPHeaderCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    // Declared after the paint DC, the buffer is destroyed before it, while the target is still
    // valid.
    CZUDPMemDC memDC(dcPaint, this);
    PaintHeader(&memDC.GetDC());
}

void CZUDPHeaderCtrl::OnPrintClient(CDC* pDC, UINT)
{
    if (pDC != nullptr)
        PaintHeader(pDC);
}

BOOL CZUDPHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CZUDPHeaderCtrl::PaintHeader(CDC* pDC)
{
    DrawBackground(pDC);
    HGDIOBJ hOldFont = pDC->SelectObject(ChooseFont());
    pDC->SetTextColor(g_uiEnvironment.m_colorButtonText);
    pDC->SetBkMode(TRANSPARENT);

    CRect rectClient;
    GetClientRect(&rectClient);

    // The item under the cursor: only it can look pressed.
    HDHITTESTINFO hti = {};
    POINT ptCursor = {};
    // Stays -1 when the cursor position cannot be read or the cursor is not on an item's body, for
    // example on a divider; then no item looks pressed even while m_bPressed is set.
    int nUnderCursor = -1;
    if (g_frameworkSeams.cursorPos(&ptCursor)) {
        ScreenToClient(&ptCursor);
        hti.pt = ptCursor;
        int nHit = HitTest(&hti);
        if (hti.flags & HHT_ONHEADER)
            nUnderCursor = nHit;
    }

    const int nCount = GetItemCount();
    int xMaxRight = rectClient.left;
    CRect rectItem;
    for (int i = 0; i < nCount; i++) {
        if (!GetItemRect(i, &rectItem))
            continue;
        // Clipped to the item (in logical units, within whatever clip the
        // caller set), and the DC's state put back after it.
        {
            ScopedSaveDC saved(pDC->GetSafeHdc());
            pDC->IntersectClipRect(&rectItem);
            DrawItem(pDC, i, rectItem, m_bPressed && i == nUnderCursor, i == m_nHotItem);
        }
        // The highest index need not lie furthest right, since columns can be reordered. If item 0
        // ends at 200 and item 1 at 100, the remainder must start at 200.
        xMaxRight = std::max<int>(xMaxRight, rectItem.right);
    }

    CRect rectRest = rectClient;
    // The remainder takes its top and bottom from the last item; without items it is the whole
    // client area.
    if (nCount > 0 && GetItemRect(nCount - 1, &rectItem)) {
        rectRest = rectItem;
        rectRest.left = xMaxRight;
        rectRest.right = rectClient.right;
    }
    rectRest.right++;
    DrawItem(pDC, -1, rectRest, FALSE, FALSE);

    pDC->SelectObject(hOldFont);
}

void CZUDPHeaderCtrl::DrawBackground(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    CZUDPVisualManager::GetActiveManager()->FillHeaderBackground(this, pDC, rectClient);
}

void CZUDPHeaderCtrl::DrawSortArrow(CDC* pDC, CRect rectArrow)
{
    // m_bArrowAscending is set by DrawItem just before this call; it is the only way the direction
    // reaches an override with this signature.
    CZUDPVisualManager::GetActiveManager()->DrawHeaderSortArrow(this, pDC, rectArrow, m_bArrowAscending);
}

void CZUDPHeaderCtrl::DrawItem(CDC* pDC, int iItem, CRect rect, BOOL bIsPressed, BOOL bIsHighlighted)
{
    CZUDPVisualManager::GetActiveManager()->DrawHeaderItemBorder(this, pDC, rect, bIsPressed, bIsHighlighted);
    // Index -1 stands for the space beyond the items, which gets a border but no content.
    if (iItem < 0)
        return;

    // The sort arrow takes a square at the item's right end; text, bitmap
    // and image stay left of it.
    const int nState = GetColumnState(iItem);
    if (nState != 0) {
        // For an item of 0,0 to 100,24 the margins leave 5,5 to 95,19; the height of 14 makes the
        // arrow span 81 to 95, and the content then ends at 80.
        CRect rectArrow = rect;
        rectArrow.DeflateRect(kItemMargin, kItemMargin);
        rectArrow.left = rectArrow.right - rectArrow.Height();
        if (bIsPressed) {
            rectArrow.right++;
            rectArrow.bottom++;
        }
        rect.right = rectArrow.left - 1;
        // Taken after the pressed shift, so the width counts the extra pixel: 14 gives an inset of
        // 1, while 15 gives 2.
        const int nInset = (int)(rectArrow.Width() * 0.134);
        rectArrow.DeflateRect(0, nInset);
        m_bArrowAscending = nState > 0;
        DrawSortArrow(pDC, rectArrow);
    }

    char szText[kItemTextChars] = "";
    HDITEMA hdItem = {};
    hdItem.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    hdItem.pszText = szText;
    hdItem.cchTextMax = kItemTextChars - 1;
    if (!GetItem(iItem, &hdItem))
        return;
    szText[kItemTextChars - 1] = '\0';

    // Image
    if ((hdItem.fmt & HDF_IMAGE) && hdItem.iImage >= 0) {
        HIMAGELIST hImages = (HIMAGELIST)SendMessage(HDM_GETIMAGELIST);
        int cx = 0, cy = 0;
        if (hImages != nullptr && ::ImageList_GetIconSize(hImages, &cx, &cy)) {
            ::ImageList_Draw(hImages, hdItem.iImage, pDC->GetSafeHdc(), rect.left + 1,
                             (rect.top + rect.bottom - cy) / 2, ILD_NORMAL);
            // Each part drawn narrows rect, so the order image, bitmap, text keeps them from
            // overlapping.
            rect.left += cx;
        }
    }

    // Bitmap
    if ((hdItem.fmt & (HDF_BITMAP | HDF_BITMAP_ON_RIGHT)) && hdItem.hbm != nullptr) {
        BITMAP bm = {};
        if (::GetObjectA(hdItem.hbm, sizeof(bm), &bm) != 0) {
            int x = 0;
            if (hdItem.fmt & HDF_BITMAP_ON_RIGHT) {
                // With the right edge at 80 and a bitmap 16 wide, x is 63, and the text area now
                // ends there too.
                x = rect.right - 1 - bm.bmWidth;
                rect.right = x;
            } else {
                x = rect.left + 1;
                rect.left = x + bm.bmWidth;
            }
            // A bitmap taller than the item starts at its top instead of above it; PaintHeader's
            // clip cuts off the rest.
            const int y = std::max<int>(rect.top, rect.top + (rect.Height() - bm.bmHeight) / 2);
            ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, (LPARAM)hdItem.hbm, 0, x, y, bm.bmWidth, bm.bmHeight,
                         DST_BITMAP);
        }
    }

    // Text
    if (hdItem.fmt & HDF_STRING) {
        CRect rectText = rect;
        rectText.DeflateRect(kItemMargin, 0);
        // DT_NOPREFIX shows an ampersand in a column title as typed rather than as an underline.
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (hdItem.fmt & HDF_CENTER)
            nFormat |= DT_CENTER;
        else if (hdItem.fmt & HDF_RIGHT)
            nFormat |= DT_RIGHT;
        else
            nFormat |= DT_LEFT;
        pDC->DrawText(szText, -1, &rectText, nFormat);
    }
}

// ---------------------------------------------------------------------------
// Mouse

void CZUDPHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Set before the base handler runs, so that a repaint during it already shows the item
    // pressed.
    m_bPressed = TRUE;
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CZUDPHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPressed = FALSE;
    CHeaderCtrl::OnLButtonUp(nFlags, point);
}

void CZUDPHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // While the left button is held the hot item stays as it was, so a drag does not move the
    // highlight.
    if ((nFlags & MK_LBUTTON) == 0) {
        HDHITTESTINFO hti = {};
        hti.pt = point;
        int nHit = HitTest(&hti);
        int nHot = (hti.flags & HHT_ONHEADER) ? nHit : -1;
        if (!m_bTracking) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            // A leave request is used up once it fires, so OnMouseLeave clears the flag and the
            // next move asks again. Storing the result means a failed request is also retried.
            m_bTracking = TrackMouseLeave(&tme);
        }
        if (nHot != m_nHotItem) {
            m_nHotItem = nHot;
            RedrawHeader();
        }
    }
    CHeaderCtrl::OnMouseMove(nFlags, point);
}

void CZUDPHeaderCtrl::OnMouseLeave()
{
    m_bTracking = FALSE;
    if (m_nHotItem >= 0) {
        m_nHotItem = -1;
        RedrawHeader();
    }
}

void CZUDPHeaderCtrl::OnCancelMode()
{
    CHeaderCtrl::OnCancelMode();
    // Losing the mouse mode, for instance to a dialog opening, also drops the highlight without
    // waiting for a leave message.
    if (m_nHotItem >= 0) {
        m_nHotItem = -1;
        RedrawHeader();
    }
}

LRESULT CZUDPHeaderCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // Only the handle is kept, so the sender must keep the font alive while the header uses it. A
    // null handle brings back the choice between dialog and library font.
    m_hFont = (HFONT)wParam;
    // The system header lays its items out with the font too.
    Default();
    // The low word of lParam is the sender's request for an immediate redraw.
    if (LOWORD(lParam) != 0) {
        Invalidate();
        UpdateWindow();
    }
    return 0;
}
