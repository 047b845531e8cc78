#include "ui/controls/ZUDPListCtrl.h"

#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPColorArithmetic.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CZUDPListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CZUDPListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CZUDPListCtrl::OnCustomDraw)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PAINT, &CZUDPListCtrl::OnPaintMessage)
    ON_MESSAGE(WM_PRINTCLIENT, &CZUDPListCtrl::OnPrintClient)
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_STYLECHANGED()
    ON_MESSAGE(LVM_INSERTCOLUMNA, &CZUDPListCtrl::OnInsertColumn)
    ON_MESSAGE(LVM_INSERTCOLUMNW, &CZUDPListCtrl::OnInsertColumn)
END_MESSAGE_MAP()

CZUDPListCtrl::CZUDPListCtrl() = default;

CZUDPListCtrl::~CZUDPListCtrl()
{
    // The header window goes with the list; only the object is left.
    if (m_wndHeader.m_hWnd != nullptr)
        m_wndHeader.UnsubclassWindow();
}

void CZUDPListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // A list being created through the framework is initialised at
    // WM_CREATE; one attached to an existing window (a dialog control) now.
    if (AfxGetThreadState()->m_pWndInit == nullptr)
        InitializeList();
}

int CZUDPListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitializeList();
    return 0;
}

BOOL CZUDPListCtrl::InitializeList()
{
    // A list made again on the same object (its dialog shown again) holds
    // new items: it starts unsorted, whatever its last window was sorted by.
    m_iSortedColumn = -1;
    m_bAscending = TRUE;
    SubclassHeader();
    ComputeSortedColumnColor();
    return TRUE;
}

BOOL CZUDPListCtrl::SubclassHeader()
{
    if (m_wndHeader.m_hWnd != nullptr)
        return TRUE;
    HWND hWndHeader = (HWND)SendMessage(LVM_GETHEADER);
    if (hWndHeader == nullptr)
        hWndHeader = ::GetDlgItem(m_hWnd, 0);
    if (hWndHeader == nullptr)
        return FALSE;
    return m_wndHeader.SubclassWindow(hWndHeader);
}

void CZUDPListCtrl::ComputeSortedColumnColor()
{
    COLORREF clrBack = GetBkColor();
    if (clrBack == CLR_NONE)
        clrBack = ::GetSysColor(COLOR_WINDOW);
    m_clrSortedColumn = CZUDPColorArithmetic::MultiplyColorChannels(clrBack, 0.97, 0.97, 0.97);
}

void CZUDPListCtrl::EnableMarkSortedColumn(BOOL bMark, BOOL bRedraw)
{
    m_bMarkSortedColumn = bMark;
    if (bRedraw && m_hWnd != nullptr)
        RedrawWindow();
}

void CZUDPListCtrl::Sort(int iColumn, BOOL bAscending, BOOL bAdd)
{
    CWaitCursor wait;
    if (m_wndHeader.m_hWnd == nullptr)
        SubclassHeader();
    m_wndHeader.SetSortColumn(iColumn, bAscending, bAdd);
    m_iSortedColumn = iColumn;
    m_bAscending = bAscending;
    SortItems(&CZUDPListCtrl::CompareProc, (DWORD_PTR)this);
}

int CALLBACK CZUDPListCtrl::CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // The list view's sort is between this comparison and the caller: a
    // failing comparison answers "equal" instead of unwinding through it.
    CZUDPListCtrl* pList = reinterpret_cast<CZUDPListCtrl*>(lParamSort);
    return AfxCallbackGuard(0, [&] {
        int nResult = pList->CompareItems(lParam1, lParam2, pList->m_iSortedColumn);
        return pList->m_bAscending ? nResult : -nResult;
    });
}

int CZUDPListCtrl::CompareItems(LPARAM, LPARAM, int) { return 0; }

COLORREF CZUDPListCtrl::CellTextColor(int, int) { return m_bPainting ? m_clrPaintText : GetTextColor(); }

COLORREF CZUDPListCtrl::CellBackColor(int, int) { return m_bPainting ? m_clrPaintBk : GetBkColor(); }

HFONT CZUDPListCtrl::CellFont(int, int, DWORD_PTR) { return nullptr; }

void CZUDPListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLISTVIEW* pNMListView = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    int iColumn = pNMListView->iSubItem;
    // Ascending unless the column is sorted ascending now.
    BOOL bAscending = m_wndHeader.GetColumnState(iColumn) != 1;
    // Shift as it was when the click happened, not as it is now.
    BOOL bShift = IsKeyDown(VK_SHIFT);
    Sort(iColumn, bAscending, bShift && m_wndHeader.IsMultipleSort());
    *pResult = 0;
}

int CZUDPListCtrl::ColumnCount() const
{
    return m_wndHeader.GetSafeHwnd() != nullptr ? std::max(1, m_wndHeader.GetItemCount()) : 1;
}

CZUDPListCtrl::CellLook CZUDPListCtrl::LookOfCell(int nRow, int nColumn, DWORD_PTR dwData)
{
    CellLook look;
    look.clrBack = CellBackColor(nRow, nColumn);
    look.clrText = CellTextColor(nRow, nColumn);
    const COLORREF clrListBack = m_bPainting ? m_clrPaintBk : GetBkColor();
    look.bListBack = look.clrBack == clrListBack;
    if (nColumn == m_iSortedColumn && m_bMarkSortedColumn && look.bListBack) {
        look.clrBack = m_clrSortedColumn;
        look.bListBack = FALSE;
    }
    look.hFont = CellFont(nRow, nColumn, dwData);
    return look;
}

LRESULT CZUDPListCtrl::ApplyLook(NMLVCUSTOMDRAW* pDraw, const CellLook& look)
{
    // A cell on the list's own background is not filled again behind its
    // text: the erase put the background there already, and the fill costs
    // more than the text.  A selected or hot row keeps its fill (the list
    // replaces the colour with its highlight), and so does every cell of a
    // paint into a DC that was not erased.
    const BOOL bPlainRow = (pDraw->nmcd.uItemState & (CDIS_SELECTED | CDIS_HOT)) == 0;
    pDraw->clrTextBk = look.bListBack && bPlainRow && !m_bFillPlainCells ? CLR_NONE : look.clrBack;
    pDraw->clrText = look.clrText;
    if (look.hFont == nullptr)
        return CDRF_DODEFAULT;
    m_hOldFont = (HFONT)::SelectObject(pDraw->nmcd.hdc, look.hFont);
    return CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
}

void CZUDPListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // The list's colours once a paint, not a message to the list for
        // every cell.
        m_clrPaintText = GetTextColor();
        m_clrPaintBk = GetBkColor();
        m_nPaintColumns = ColumnCount();
        m_bPainting = TRUE;
        *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_POSTPAINT:
        m_bPainting = FALSE;
        *pResult = CDRF_DODEFAULT;
        break;
    case CDDS_ITEMPREPAINT: {
        m_bCellsLeftToErase = TRUE;
        // A row whose cells all look alike is set up once for the whole
        // row: the list then asks nothing for each cell, which costs more
        // than drawing it.
        const int nRow = (int)pDraw->nmcd.dwItemSpec;
        const DWORD_PTR dwData = (DWORD_PTR)pDraw->nmcd.lItemlParam;
        const int nColumns = m_bPainting ? m_nPaintColumns : ColumnCount();
        CellLook look = LookOfCell(nRow, 0, dwData);
        BOOL bSame = TRUE;
        for (int nColumn = 1; nColumn < nColumns && bSame; ++nColumn)
            bSame = LookOfCell(nRow, nColumn, dwData) == look;
        if (!bSame) {
            *pResult = CDRF_NOTIFYSUBITEMDRAW;
            break;
        }
        *pResult = ApplyLook(pDraw, look);
        break;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        *pResult = ApplyLook(pDraw, LookOfCell((int)pDraw->nmcd.dwItemSpec, pDraw->iSubItem,
                                               (DWORD_PTR)pDraw->nmcd.lItemlParam));
        break;
    case CDDS_ITEMPOSTPAINT:
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        if (m_hOldFont != nullptr) {
            ::SelectObject(pDraw->nmcd.hdc, m_hOldFont);
            m_hOldFont = nullptr;
        }
        *pResult = 0;
        break;
    default:
        break;
    }
}

LRESULT CZUDPListCtrl::OnPaintMessage(WPARAM wParam, LPARAM)
{
    // Cells on the list's own background leave their fill to the erase
    // (see ApplyLook), so the paint's whole update region is erased, also
    // where it was invalidated without erasing: a cell whose hook dropped
    // its tint would otherwise keep it.  Not for the header, nor for a list
    // whose rows are drawn otherwise.  A paint into a given DC has no update
    // region and no erase: it fills its plain cells.
    if (wParam != 0) {
        ScopedValue<BOOL> fill(m_bFillPlainCells, TRUE);
        return Default();
    }
    if (m_bCellsLeftToErase) {
        CRgn update;
        if (update.CreateRectRgn(0, 0, 0, 0) &&
            ::GetUpdateRgn(m_hWnd, (HRGN)update.GetSafeHandle(), FALSE) > NULLREGION)
            ::RedrawWindow(m_hWnd, nullptr, (HRGN)update.GetSafeHandle(),
                           RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
    }
    return Default();
}

LRESULT CZUDPListCtrl::OnPrintClient(WPARAM, LPARAM lParam)
{
    // Printed without an erase, the plain cells are filled: the DC holds
    // whatever it held.
    ScopedValue<BOOL> fill(m_bFillPlainCells, (lParam & PRF_ERASEBKGND) == 0);
    return Default();
}

BOOL CZUDPListCtrl::OnEraseBkgnd(CDC* pDC)
{
    BOOL bResult = CListCtrl::OnEraseBkgnd(pDC);
    if (m_iSortedColumn >= 0 && m_bMarkSortedColumn && m_wndHeader.m_hWnd != nullptr) {
        CRect rectClient;
        GetClientRect(&rectClient);
        CRect rectColumn;
        if (m_wndHeader.GetItemRect(m_iSortedColumn, &rectColumn)) {
            m_wndHeader.MapWindowPoints(this, &rectColumn);
            rectClient.left = rectColumn.left;
            rectClient.right = rectColumn.right;
            CBrush brush(m_clrSortedColumn);
            pDC->FillRect(&rectClient, &brush);
        }
    }
    return bResult;
}

void CZUDPListCtrl::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    if (m_wndHeader.m_hWnd != nullptr)
        m_wndHeader.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CZUDPListCtrl::OnSysColorChange()
{
    CListCtrl::OnSysColorChange();
    ComputeSortedColumnColor();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Some list controls make their header only with the first column (a list
// created hidden): the header is attached then.
LRESULT CZUDPListCtrl::OnInsertColumn(WPARAM, LPARAM)
{
    LRESULT lResult = Default();
    if (m_wndHeader.m_hWnd == nullptr)
        SubclassHeader();
    return lResult;
}

void CZUDPListCtrl::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    CListCtrl::OnStyleChanged(nStyleType, lpStyleStruct);
    if (nStyleType == GWL_STYLE && (lpStyleStruct->styleNew & LVS_TYPEMASK) == LVS_REPORT
        && (lpStyleStruct->styleOld & LVS_TYPEMASK) != LVS_REPORT && m_wndHeader.m_hWnd == nullptr)
        SubclassHeader();
}
