/*
 * Keeps the control bars docked on one side of a frame in a stack of rows. m_lstRows owns the rows
 * in order from the top or left, and m_lstControlBars lists the docked bars without owning them,
 * so docking and removal must update both. Visible rows lie one after the other and hidden ones
 * take no room: a change of thickness shifts the later rows, then resizes the window, then lets
 * the frame lay itself out again. Docking picks or makes a row for a bar, and dragging moves the
 * bar within its row, to another row or out to a floating frame.
 */
#include "ui/docking/ZUDPDockBar.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/DeferWindowPos.h"
#include "framework/win/Dialog.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(CZUDPDockBar, CZUDPBaseControlBar)

BEGIN_MESSAGE_MAP(CZUDPDockBar, CZUDPBaseControlBar)
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Rows beyond this while a layout is re-applied are no layout of ours.
const int kMaxRestoredRows = 256;
// The sensitivity with which a dragged bar leaves its dock bar.
const int kDockSensitivity = 15;

} // namespace

CZUDPDockBar::~CZUDPDockBar()
{
    // Only the rows are deleted; the bars in m_lstControlBars are left alone.
    while (!m_lstRows.IsEmpty())
        delete m_lstRows.RemoveHead();
}

void CZUDPDockBar::PostNcDestroy()
{
    // CreateEx turns the flag on only after it succeeded, so a failed creation leaves the object
    // to its creator.
    if (m_bAutoDelete)
        delete this;
}

BOOL CZUDPDockBar::CanAcceptBar(const CZUDPBaseControlBar* pBar) const
{
    return pBar != nullptr && !pBar->IsResizable();
}

void CZUDPDockBar::UpdateLayout()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPBaseControlBar*>(m_lstControlBars.GetNext(pos))->UpdateLayout();
}

// Every visible row takes the thickness of its content first.  The
// thickness wanted is what the visible rows need, not the window's size:
// the layout may have squeezed the window into less room than that (a
// very small frame), and reading the squeezed size back as the wish would
// keep the bar, and every bar in it, lost once room returns.
CSize CZUDPDockBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    // The bar's own side decides the direction, not the arguments. Thickness means height for a
    // horizontal bar and width for a vertical one.
    const BOOL bHorzDock = IsHorizontal();
    int nRows = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos));
        if (!pRow->IsVisible())
            continue;
        CSize size;
        pRow->CalcRowSize(size, FALSE, bHorzDock);
        const int nThickness = bHorzDock ? size.cy : size.cx;
        // FALSE keeps the frame's layout from being started again from within a size query.
        if (nThickness > 0 && nThickness != pRow->GetHeight())
            ResizeRow(pRow, nThickness, FALSE);
        // The height is read again because ResizeRow may have refused the change. Visible rows of
        // 26 and 40 with a hidden one of 30 give 66.
        nRows += pRow->GetHeight();
    }
    CRect rectWindow;
    if (m_hWnd != nullptr)
        GetWindowRect(&rectWindow);
    // The length is simply the window's present one, or zero before there is a window.
    CSize size = rectWindow.Size();
    if (bHorzDock)
        size.cy = nRows;
    else
        size.cx = nRows;
    return size;
}

BOOL CZUDPDockBar::IsAnyBarDragging() const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstControlBars.GetNext(pos));
        if (pBar != nullptr && pBar->IsDragModeOn())
            return TRUE;
    }
    return FALSE;
}

CZUDPDockBarRow* CZUDPDockBar::CreateRow(CZUDPDockBar* pDockBar, int nOffset, int nHeight)
{
    CZUDPDockBarRow* pRow = new CZUDPDockBarRow(pDockBar, nOffset, nHeight);
    // A row that cannot be created is freed here, so callers only have to test for null.
    if (!pRow->Create()) {
        delete pRow;
        return nullptr;
    }
    return pRow;
}

// ---------------------------------------------------------------------------
// Rows

CZUDPDockBarRow* CZUDPDockBar::InsertRowBefore(POSITION pos, int nHeight)
{
    // A null pos means the end of the list. The new row starts where the visible rows before it
    // stop: after rows of 26 and 30 its offset is 56.
    int nOffset = 0;
    for (POSITION p = m_lstRows.GetHeadPosition(); p != nullptr && p != pos;) {
        CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(p));
        if (pRow->IsVisible())
            nOffset += pRow->GetHeight();
    }
    CZUDPDockBarRow* pNewRow = CreateRow(this, nOffset, nHeight);
    // Nothing has been changed yet at this point, so a failure leaves the rows and the window as
    // they were.
    if (pNewRow == nullptr)
        return nullptr;
    if (pos != nullptr) {
        POSITION posNew = m_lstRows.InsertBefore(pos, pNewRow);
        // ShiftRowsAfter leaves the row at the given position alone, so the new row keeps its
        // offset and only the later ones make way.
        ShiftRowsAfter(posNew, nHeight);
    } else {
        m_lstRows.AddTail(pNewRow);
    }
    // Comes last because it starts the frame's layout, which must find the row in the list and the
    // offsets settled.
    GrowBy(nHeight, TRUE);
    return pNewRow;
}

void CZUDPDockBar::ShiftRowsAfter(POSITION pos, int nDelta)
{
    if (pos == nullptr || nDelta == 0)
        return;
    // Steps past the row at pos itself. Hidden rows after it are shifted as well, so that their
    // offsets are right when they are shown.
    m_lstRows.GetNext(pos);
    while (pos != nullptr)
        static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos))->ShiftRow(nDelta);
}

CZUDPDockBarRow* CZUDPDockBar::InsertRowAfter(CZUDPDockBarRow* pRow, int nHeight)
{
    POSITION pos = m_lstRows.Find(pRow);
    if (pos == nullptr)
        return nullptr;
    // After the last row this becomes null, which InsertRowBefore takes as the end.
    m_lstRows.GetNext(pos);
    return InsertRowBefore(pos, nHeight);
}

void CZUDPDockBar::RemoveRow(CZUDPDockBarRow* pRow)
{
    POSITION pos = m_lstRows.Find(pRow);
    if (pos == nullptr)
        return;
    // Both values are read before the row is deleted. A hidden row took no room, so its removal
    // neither shifts rows nor shrinks the window.
    const BOOL bVisible = pRow->IsVisible();
    const int nHeight = pRow->GetHeight();
    if (bVisible)
        ShiftRowsAfter(pos, -nHeight);
    m_lstRows.RemoveAt(pos);
    delete pRow;
    if (bVisible)
        GrowBy(-nHeight, TRUE);
}

void CZUDPDockBar::RemoveEmptyRows()
{
    // The empty rows are collected first: RemoveRow deletes list nodes and may start a layout,
    // either of which could upset a running walk.
    std::vector<CZUDPDockBarRow*> empty;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos));
        if (pRow->IsEmpty())
            empty.push_back(pRow);
    }
    for (CZUDPDockBarRow* pRow : empty)
        RemoveRow(pRow);
}

int CZUDPDockBar::ResizeRowBy(CZUDPDockBarRow* pRow, int nDelta)
{
    POSITION pos = m_lstRows.Find(pRow);
    if (pos == nullptr || nDelta == 0)
        return 0;
    pRow->ResizeHeight(nDelta);
    // A hidden row does take its new height, but the result is 0 because the window's thickness
    // must not change for it.
    if (!pRow->IsVisible())
        return 0;
    ShiftRowsAfter(pos, nDelta);
    return nDelta;
}

int CZUDPDockBar::ResizeRow(CZUDPDockBarRow* pRow, int nNewHeight, BOOL bRecalcLayout)
{
    if (pRow == nullptr)
        return 0;
    // Only shrinking needs the check. If the bars need 26, a row of 40 asked for 20 stays as it is
    // and the result is 0; asked for 30 it gives -10.
    if (nNewHeight < pRow->GetHeight() && !pRow->IsEmpty()) {
        // A row is never thinner than its bars.
        CSize size;
        pRow->CalcRowSize(size, TRUE, IsHorizontal());
        if (nNewHeight < (IsHorizontal() ? size.cy : size.cx))
            return 0;
    }
    const int nDelta = ResizeRowBy(pRow, nNewHeight - pRow->GetHeight());
    // A refused or hidden change has a delta of 0, on which GrowBy returns without any layout.
    GrowBy(nDelta, bRecalcLayout);
    return nDelta;
}

void CZUDPDockBar::GrowBy(int nDelta, BOOL bRecalcLayout)
{
    if (m_hWnd == nullptr || nDelta == 0)
        return;
    CRect rect;
    GetWindowRect(&rect);
    // MoveWindow expects a child's rectangle in the parent's client coordinates, while
    // GetWindowRect gives screen ones.
    if (CWnd* pParent = CWnd::FromHandle(::GetParent(m_hWnd)))
        pParent->ScreenToClient(&rect);
    // The edge at the frame's border stays and the inner edge moves. A right-hand bar whose left
    // edge is at 780 goes to 754 for a delta of 26. Any other alignment changes nothing and starts
    // no layout.
    switch (GetDockedSide()) {
    case CBRS_ALIGN_LEFT:
        rect.right += nDelta;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom += nDelta;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left -= nDelta;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top -= nDelta;
        break;
    default:
        return;
    }
    MoveWindow(&rect, TRUE);
    if (bRecalcLayout)
        RecalcFrameLayout();
}

void CZUDPDockBar::ShowRow(CZUDPDockBarRow* pRow, BOOL bShow, BOOL bRecalcLayout)
{
    POSITION pos = m_lstRows.Find(pRow);
    if (pos == nullptr)
        return;
    // Only opens or closes the gap after the row; the row's own visible state is not set here.
    OnRowVisibilityChanged(pos, bShow);
    GrowBy(bShow ? pRow->GetHeight() : -pRow->GetHeight(), bRecalcLayout);
}

void CZUDPDockBar::ShiftRowsAfterRow(POSITION pos)
{
    if (pos != nullptr)
        ShiftRowsAfter(pos, static_cast<CZUDPDockBarRow*>(m_lstRows.GetAt(pos))->GetHeight());
}

void CZUDPDockBar::ShiftRowsBackAfter(POSITION pos, BOOL bForce)
{
    if (pos == nullptr)
        return;
    CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetAt(pos));
    // bForce covers a row already marked hidden, whose room still has to be closed.
    // OnRowVisibilityChanged relies on this.
    if (pRow->IsVisible() || bForce)
        ShiftRowsAfter(pos, -pRow->GetHeight());
}

void CZUDPDockBar::OnRowVisibilityChanged(POSITION pos, BOOL bShown)
{
    if (bShown)
        ShiftRowsAfterRow(pos);
    else
        ShiftRowsBackAfter(pos, TRUE);
}

void CZUDPDockBar::ResizeRowsToRect(const CRect& rectClient)
{
    if (m_hWnd == nullptr)
        return;
    CRect rectOld;
    GetClientRect(&rectOld);
    // The window still has its old size here, so this has to run before it is moved to the new
    // rectangle; otherwise both differences would be zero.
    const int dx = rectClient.Width() - rectOld.Width();
    const int dy = rectClient.Height() - rectOld.Height();
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos));
        // With the size unchanged the rows only place their bars again from their layout
        // rectangles.
        if (dx == 0 && dy == 0) {
            pRow->RelayoutUsingLayoutRects();
            continue;
        }
        // The direction and the amount travel separately: going from 800 to 760 passes FALSE and
        // 40. A change in both directions makes two calls for each row.
        if (dx != 0)
            pRow->AdjustToLength(rectClient, 2, dx > 0, std::abs(dx));
        if (dy != 0)
            pRow->AdjustToLength(rectClient, 6, dy > 0, std::abs(dy));
    }
}

BOOL CZUDPDockBar::MoveToRect(const CWnd* pWndInsertAfter, const CRect& rect, UINT nFlags)
{
    // The result is TRUE whenever the dock bar has a window, whatever the positioning call
    // returned.
    return SetWindowPosDeferred(pWndInsertAfter, rect.left, rect.top, rect.Width(), rect.Height(),
                                nFlags | SWP_NOACTIVATE, nullptr) != nullptr || m_hWnd != nullptr;
}

int CZUDPDockBar::IndexOfRow(const CZUDPDockBarRow* pRow) const
{
    int nIndex = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr; ++nIndex) {
        // The walk advances inside this condition, and only for a row that is not null. A null row
        // leaves through the break below and gives -1, as does a row that is not in the list.
        if (pRow != nullptr && m_lstRows.GetNext(pos) == pRow)
            return nIndex;
        if (pRow == nullptr)
            break;
    }
    return -1;
}

void CZUDPDockBar::SwapRows(CZUDPDockBarRow* pRow, CZUDPDockBarRow* pOther)
{
    POSITION posRow = m_lstRows.Find(pRow);
    POSITION posOther = m_lstRows.Find(pOther);
    if (posRow == nullptr || posOther == nullptr || pRow == pOther)
        return;
    // Only neighbours (as the visible rows go) swap.
    POSITION pos = posRow;
    CZUDPDockBarRow* pNext = GetNextVisibleRow(pos, TRUE);
    // GetNextVisibleRow moves the position it is given, so the search backwards has to start again
    // from the row.
    pos = posRow;
    CZUDPDockBarRow* pPrev = GetNextVisibleRow(pos, FALSE);
    if (pOther != pNext && pOther != pPrev)
        return;
    CZUDPDockBarRow* pEarlier = pOther == pNext ? pRow : pOther;
    CZUDPDockBarRow* pLater = pOther == pNext ? pOther : pRow;
    const int nEarlierHeight = pEarlier->GetHeight();
    const int nLaterHeight = pLater->GetHeight();
    // Each row moves by the other's height. Rows of 26 at offset 0 and 40 at offset 26 end with
    // the second at 0 and the first at 40. The sum is the same, so the window needs no resizing.
    pEarlier->ShiftRow(nLaterHeight);
    pLater->ShiftRow(-nEarlierHeight);
    // The two list nodes trade their rows, so hidden rows between them keep their index.
    m_lstRows.SetAt(posRow, pOther);
    m_lstRows.SetAt(posOther, pRow);
    SyncAllRows();
}

BOOL CZUDPDockBar::MoveRowToIndex(CZUDPDockBarRow* pRow, int nIndex)
{
    int nNow = IndexOfRow(pRow);
    if (nNow < 0 || nIndex < 0 || nIndex >= m_lstRows.GetCount())
        return FALSE;
    // A dragged row went by swaps with its visible neighbours, the hidden
    // rows keeping their places: swapping it back the same way gives every
    // row its order again.  Where the next visible row lies past the index,
    // the row goes there in one step.
    while (nNow != nIndex) {
        const BOOL bForward = nIndex > nNow;
        POSITION pos = m_lstRows.Find(pRow);
        // With rows A, hidden H and B, moving A to index 2 is one swap with B. For index 1 the
        // neighbour B lies past the target, and A is reinserted instead.
        CZUDPDockBarRow* pNeighbour = GetNextVisibleRow(pos, bForward);
        const int nNeighbour = IndexOfRow(pNeighbour);
        if (pNeighbour == nullptr || (bForward ? nNeighbour > nIndex : nNeighbour < nIndex))
            return ReinsertRowAt(pRow, nNow, nIndex);
        SwapRows(pRow, pNeighbour);
        // SwapRows may decline without saying so; an unchanged index shows it, and without this
        // test the loop would never end.
        if (IndexOfRow(pRow) == nNow)
            return ReinsertRowAt(pRow, nNow, nIndex);
        nNow = IndexOfRow(pRow);
    }
    return TRUE;
}

BOOL CZUDPDockBar::ReinsertRowAt(CZUDPDockBarRow* pRow, int nNow, int nIndex)
{
    // The rows from the first index of the two to the last lie one after
    // the other from where the first of them lies; hidden ones take no room.
    const int nFirst = std::min(nNow, nIndex);
    const int nLast = std::max(nNow, nIndex);
    // Read before the list changes, while the row at nFirst still marks where the stretch begins.
    int nOffset = static_cast<CZUDPDockBarRow*>(m_lstRows.GetAt(m_lstRows.FindIndex(nFirst)))->GetOffset();
    // The row leaves the order and goes in again at the index: the other
    // rows keep their order.
    m_lstRows.RemoveAt(m_lstRows.FindIndex(nNow));
    // The index is looked up after the removal, so it names the row that will follow. Moving A to
    // index 2 in A, B, C leaves B, C, where index 2 does not exist, and A goes to the tail.
    POSITION posAt = m_lstRows.FindIndex(nIndex);
    if (posAt != nullptr)
        m_lstRows.InsertBefore(posAt, pRow);
    else
        m_lstRows.AddTail(pRow);
    // Rows outside the stretch need no shift, since the stretch as a whole keeps its thickness.
    POSITION pos = m_lstRows.FindIndex(nFirst);
    for (int i = nFirst; i <= nLast && pos != nullptr; ++i) {
        CZUDPDockBarRow* pLaid = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos));
        // A hidden row also gets the running offset but does not advance it, so the next visible
        // row starts at the same place.
        if (pLaid->GetOffset() != nOffset)
            pLaid->ShiftRow(nOffset - pLaid->GetOffset());
        if (pLaid->IsVisible())
            nOffset += pLaid->GetHeight();
    }
    SyncAllRows();
    return TRUE;
}

CZUDPDockBarRow* CZUDPDockBar::RowOfBar(const CZUDPBaseControlBar* pBar) const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos));
        if (pRow->ContainsBar(pBar))
            return pRow;
    }
    return nullptr;
}

CZUDPDockBarRow* CZUDPDockBar::FindRowAtPoint(CPoint pt, BOOL& bBefore) const
{
    // bBefore stays FALSE when a row is hit; it has a meaning only together with a null result.
    bBefore = FALSE;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos));
        if (!pRow->IsVisible())
            continue;
        CRect rectRow;
        pRow->GetRowRect(rectRow);
        if (rectRow.PtInRect(pt))
            return pRow;
    }
    // No row was hit. bBefore tells the caller whether the point lies before the dock bar, where a
    // new row belongs at the head, or elsewhere, where it belongs at the tail.
    if (m_hWnd != nullptr) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        bBefore = IsHorizontal() ? pt.y < rectWindow.top : pt.x < rectWindow.left;
    }
    return nullptr;
}

CZUDPDockBarRow* CZUDPDockBar::FindRowByRect(const CRect& rectClient) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The top-left corner alone decides; the size of the rectangle plays no part. FindRowAtPoint
    // works in screen coordinates.
    CPoint pt = rectClient.TopLeft();
    ClientToScreen(&pt);
    BOOL bBefore = FALSE;
    return FindRowAtPoint(pt, bBefore);
}

CZUDPDockBarRow* CZUDPDockBar::GetNextVisibleRow(POSITION& pos, BOOL bForward) const
{
    // A null position starts at the end that suits the direction; otherwise the row at pos is
    // skipped first. On return pos belongs to the row found, or is null when there is none.
    if (pos == nullptr) {
        pos = bForward ? m_lstRows.GetHeadPosition() : m_lstRows.GetTailPosition();
    } else if (bForward) {
        m_lstRows.GetNext(pos);
    } else {
        m_lstRows.GetPrev(pos);
    }
    while (pos != nullptr) {
        CZUDPDockBarRow* pRow = static_cast<CZUDPDockBarRow*>(m_lstRows.GetAt(pos));
        if (pRow->IsVisible())
            return pRow;
        if (bForward)
            m_lstRows.GetNext(pos);
        else
            m_lstRows.GetPrev(pos);
    }
    return nullptr;
}

CZUDPBaseControlBar* CZUDPDockBar::FindBarById(UINT nID) const
{
    for (POSITION posRow = m_lstRows.GetHeadPosition(); posRow != nullptr;) {
        const CObList& bars = static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(posRow))->GetBars();
        for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
            CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, bars.GetNext(pos));
            // A bar without a window has no control ID to compare, so it is passed over.
            if (pBar != nullptr && pBar->m_hWnd != nullptr && UINT(pBar->GetDlgCtrlID()) == nID)
                return pBar;
        }
    }
    return nullptr;
}

CZUDPDockBarRow* CZUDPDockBar::GetRow(int nIndex) const
{
    // A negative index is sorted out before the lookup; an index past the end gives null as well.
    POSITION pos = nIndex >= 0 ? m_lstRows.FindIndex(nIndex) : nullptr;
    return pos != nullptr ? static_cast<CZUDPDockBarRow*>(m_lstRows.GetAt(pos)) : nullptr;
}

void CZUDPDockBar::SyncAllRows()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPDockBarRow*>(m_lstRows.GetNext(pos))->SyncBarPositions(FALSE, nullptr);
}

// ---------------------------------------------------------------------------
// Bars

void CZUDPDockBar::DockControlBar(CZUDPControlBar* pBar, int nDockMethod, LPCRECT lpRect)
{
    // The last test keeps a bar from being listed twice.
    if (pBar == nullptr || m_hWnd == nullptr || m_lstControlBars.Find(pBar) != nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    const CSize sizeFull = pBar->CalcStretchSize(FALSE, bHorz);
    const int nNewRowHeight = bHorz ? sizeFull.cy : sizeFull.cx;
    CZUDPRecentDockInfo& recent = pBar->GetRecentDockInfo();

    CZUDPDockBarRow* pRow = nullptr;
    BOOL bBefore = FALSE;
    CRect rectPlace;
    LPCRECT lpPlace = lpRect;
    // The row under the cursor is wanted here, and lpRect stays the place handed to the row.
    if (nDockMethod == ZUDP_DM_MOUSE) {
        CPoint ptCursor;
        g_frameworkSeams.cursorPos(&ptCursor);
        pRow = FindRowAtPoint(ptCursor, bBefore);
    } else if (nDockMethod == ZUDP_DM_DBLCLICK || nDockMethod == ZUDP_DM_RECT) {
        // A row that was removed since is not ours any more.
        CZUDPDockBarRow* pRecentRow = nDockMethod == ZUDP_DM_DBLCLICK ? recent.FindRecentRowIn(this) : nullptr;
        // The remembered row itself is preferred to its index, because the index may name a
        // different row after insertions and removals.
        if (pRecentRow != nullptr) {
            pRow = pRecentRow;
        } else {
            const int k = recent.m_nRecentRowIndex;
            // While a layout is restored, the missing rows are made up to the wanted index: with
            // one row present and k of 3, three are added. If a row cannot be made, GetRow gives
            // null and the general case below takes over.
            if (g_restoringDockLayout && k >= 0 && k < kMaxRestoredRows) {
                while (GetRowCount() <= k) {
                    if (InsertRowBefore(nullptr, nNewRowHeight) == nullptr)
                        break;
                }
                pRow = GetRow(k);
            } else if (nDockMethod == ZUDP_DM_DBLCLICK && k >= 0 && k < GetRowCount()) {
                pRow = GetRow(k);
                // If the bar cannot share this row, its new row goes in front of it and so takes
                // over the remembered index.
                bBefore = TRUE;
            } else if (nDockMethod == ZUDP_DM_DBLCLICK) {
                // With no usable index, the remembered rectangle serves to find the row. It is
                // kept in client coordinates and needs converting.
                CRect rectRecent = recent.m_recentDockedInfo.m_rectDockedRect;
                if (!rectRecent.IsRectEmpty()) {
                    ClientToScreen(&rectRecent);
                    pRow = FindRowAtPoint(rectRecent.TopLeft(), bBefore);
                }
            } else if (lpRect != nullptr) {
                CPoint ptCorner(lpRect->left, lpRect->top);
                ClientToScreen(&ptCorner);
                pRow = FindRowAtPoint(ptCorner, bBefore);
            }
        }
        // In these two methods the bar is placed by its remembered rectangle; lpRect at most
        // helped to find the row.
        rectPlace = recent.m_recentDockedInfo.m_rectDockedRect;
        ClientToScreen(&rectPlace);
        lpPlace = &rectPlace;
    }

    // A bar that wants a row of its own, or a row held by one, gets a new
    // row before or after the row found.
    if (pRow == nullptr || pRow->HasOwnRowBar() || (!pBar->AllowsSiblingBarsInRow() && !pRow->IsEmpty())) {
        // With a row found, the new one goes before it or, after one step on, behind it. With none
        // found, bBefore picks the head of the list, and otherwise the null position means the
        // tail.
        POSITION pos = pRow != nullptr ? m_lstRows.Find(pRow) : nullptr;
        if (pos != nullptr && !bBefore)
            m_lstRows.GetNext(pos);
        else if (pos == nullptr && bBefore)
            pos = m_lstRows.GetHeadPosition();
        pRow = InsertRowBefore(pos, nNewRowHeight);
        if (pRow == nullptr)
            return;
    }
    // Listed only once a row is certain, so the early return above leaves no bar in the list
    // without a row.
    m_lstControlBars.AddTail(pBar);
    pRow->AddBar(pBar, nDockMethod, lpPlace);
    // A bar whose full size changed while it was placed (its layout
    // follows its new side) gives the row its new thickness.
    const CSize sizePlaced = pBar->CalcStretchSize(FALSE, bHorz);
    // If the bar was measured at 26 and comes to 40 once placed, a row of 26 grows by 14.
    // ResizeRow refuses to make the row thinner than its bars need.
    const int nPlacedThickness = bHorz ? sizePlaced.cy : sizePlaced.cx;
    if (nPlacedThickness > 0 && nPlacedThickness != nNewRowHeight)
        ResizeRow(pRow, nPlacedThickness, TRUE);
    // A bar docked back by a double click goes back to its place in its
    // row also when the row had no room for it there (a bar joined a side
    // next to this one since, and this dock bar is shorter): when the room
    // comes back, so does the bar, as a bar that stayed docked does.
    if (nDockMethod == ZUDP_DM_DBLCLICK)
        pBar->PreferRecentDockedPlace();
    ShowWindow(SW_SHOW);
    RecalcFrameLayout();
}

BOOL CZUDPDockBar::InsertControlBar(CZUDPControlBar* pBar, CZUDPControlBar* pTarget)
{
    CZUDPDockBarRow* pRow = RowOfBar(pTarget);
    if (pBar == nullptr || pRow == nullptr || pBar->m_hWnd == nullptr)
        return FALSE;
    CRect t;
    pTarget->GetWindowRect(&t);
    ScreenToClient(&t);
    const CSize s = pBar->CalcStretchSize(FALSE, IsHorizontal());
    // The bar is aimed 10 pixels in front of the target. For a target whose left edge is at 200
    // and a bar 80 wide, it spans 110 to 190.
    CRect rect = IsHorizontal() ? CRect(t.left - s.cx - 10, t.top, t.left - 10, t.bottom)
                                : CRect(t.left, t.top - s.cy - 10, t.right, t.top - 10);
    pBar->AttachToDockBar(this, ZUDP_DM_RECT);
    ClientToScreen(&rect);
    // Hidden bars count only while this bar is added; the setting must be turned back directly
    // afterwards.
    pRow->IncludeHiddenBars(TRUE);
    pRow->AddBar(pBar, ZUDP_DM_RECT, &rect);
    pRow->IncludeHiddenBars(FALSE);
    POSITION posTarget = m_lstControlBars.Find(pTarget);
    // The bar may be listed by now, and a second entry would be left behind when RemoveControlBar
    // takes out one.
    if (m_lstControlBars.Find(pBar) == nullptr) {
        if (posTarget != nullptr)
            m_lstControlBars.InsertBefore(posTarget, pBar);
        else
            m_lstControlBars.AddTail(pBar);
    }
    RecalcFrameLayout();
    SyncAllRows();
    return TRUE;
}

void CZUDPDockBar::RemoveControlBar(CZUDPBaseControlBar* pBar, BOOL bUnused)
{
    (void)bUnused;
    POSITION pos = m_lstControlBars.Find(pBar);
    // A bar that is not listed here is ignored, and the rows are not searched for it.
    if (pos == nullptr)
        return;
    m_lstControlBars.RemoveAt(pos);
    if (CZUDPDockBarRow* pRow = RowOfBar(pBar))
        pRow->RemoveBar(pBar);
}

BOOL CZUDPDockBar::MoveControlBar(CZUDPControlBar* pBar, UINT nFlags, int dx, int dy)
{
    (void)nFlags;
    if (pBar == nullptr)
        return FALSE;
    CZUDPDockBar* pDockBarHit = nullptr;
    // TRUE is returned only for a bar that went floating. All other outcomes give FALSE, including
    // a move to another row.
    if (pBar->HitTestDockSite(kDockSensitivity, pDockBarHit)) {
        // The bar has left the dock bar: it floats where the drag put it.
        pBar->OffsetVirtualRect(dx, dy);
        CRect rectFloat;
        pBar->GetVirtualRectOnScreen(rectFloat);
        pBar->FloatBar(rectFloat, ZUDP_DM_MOUSE, TRUE);
        return TRUE;
    }
    CZUDPDockBarRow* pRow = RowOfBar(pBar);
    if (pRow == nullptr)
        return FALSE;
    CRect v;
    pBar->GetVirtualRectOnScreen(v);
    v.OffsetRect(dx, dy);
    CRect r;
    pRow->GetRowRect(r);
    const BOOL bHorz = IsHorizontal();
    // How far the bar has strayed across its row: negative is below or right of it, positive above
    // or left. For a row from 100 to 126 and a bar dragged to 120 to 146, both differences are
    // -20.
    const int b = bHorz ? std::min(r.top - v.top, r.bottom - v.bottom) : std::min(r.left - v.left, r.right - v.right);
    const int t = bHorz ? v.Height() : v.Width();
    BOOL bBefore = FALSE;
    // The row is looked up under the middle of the dragged rectangle, not under the cursor.
    CZUDPDockBarRow* pRowUnder = FindRowAtPoint(v.CenterPoint(), bBefore);

    // The bar changes rows once it is off by more than two thirds of its thickness. At 26 thick
    // the limit is 17, so the -20 above passes.
    if (std::abs(b) > 2 * t / 3) {
        POSITION posRow = m_lstRows.Find(pRow);
        if (pRow->GetVisibleBarCount() > 1 && b < pRow->GetHeight()) {
            // Out of a shared row: a row of its own before or after it.
            POSITION posInsert = posRow;
            // Dragged downwards or to the right, the bar gets its row in front of the next visible
            // one, or at the end when that is null. Otherwise the new row goes before the present
            // one.
            if (b < 0) {
                posInsert = posRow;
                GetNextVisibleRow(posInsert, TRUE);
            }
            // The row has other visible bars, so it outlasts the removal and posInsert stays
            // usable.
            pRow->RemoveBar(pBar);
            CZUDPDockBarRow* pNewRow = InsertRowBefore(posInsert, t);
            if (pNewRow != nullptr)
                pNewRow->AddBarAtCursor(pBar, TRUE);
            return FALSE;
        }
        if (pRowUnder != nullptr && pRowUnder != pRow) {
            {
                ScopedRedrawOff redrawOff(this);
                // A bar that needs a row to itself cannot join another row, so the two rows change
                // places instead.
                if (pRow->HasOwnRowBar() || pRowUnder->HasOwnRowBar()) {
                    SwapRows(pRow, pRowUnder);
                } else {
                    // The emptied row goes; the row under the cursor stays.
                    pRow->RemoveBar(pBar);
                    pRowUnder->AddBarAtCursor(pBar, TRUE);
                }
            }
            // Stands after the inner block, so that drawing is on again when everything is
            // repainted at once.
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            return FALSE;
        }
    }
    CRect rectRow;
    pRow->GetRowRect(rectRow);
    // Farther off than the row's own thickness, the bar stays where it is.
    if (std::abs(b) < (bHorz ? rectRow.Height() : rectRow.Width())) {
        CDeferWindowPos batch(pRow->GetVisibleBarCount());
        HDWP hdwp = batch.GetHandle();
        pRow->MoveBar(pBar, dx, dy, TRUE, hdwp);
        // Deferring a window position may return a different handle, so the batch has to take over
        // the latest one before it ends.
        batch.Adopt(hdwp);
        batch.End();
    }
    return FALSE;
}

BOOL CZUDPDockBar::ShowControlBar(CZUDPBaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    (void)bActivate;
    CZUDPDockBarRow* pRow = RowOfBar(pBar);
    // Other kinds of bar are refused even when a row holds them.
    if (pRow == nullptr || DYNAMIC_DOWNCAST(CZUDPControlBar, pBar) == nullptr)
        return FALSE;
    return pRow->ShowBarInRow(pBar, bShow, bDelay);
}

CZUDPBaseControlBar* CZUDPDockBar::ControlBarFromPoint(CPoint pt) const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        CRect rect;
        if (pBar->m_hWnd == nullptr)
            continue;
        // The point is compared in screen coordinates, and the first match in list order wins.
        pBar->GetWindowRect(&rect);
        if (rect.PtInRect(pt))
            return pBar;
    }
    return nullptr;
}

void CZUDPDockBar::RecalcFrameLayout()
{
    if (m_hWnd == nullptr)
        return;
    // Only a parent that already has a permanent window object counts; for any other window this
    // is null and no layout follows.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    // The cast relies on this test, which only a frame with a dock manager passes. A dialog is not
    // laid out here but only noted in g_barsHostedInDialog.
    if (DockManagerOfFrame(pParent) != nullptr)
        static_cast<CFrameWnd*>(pParent)->RecalcLayout(FALSE);
    else if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDialog)))
        g_barsHostedInDialog = TRUE;
}

// ---------------------------------------------------------------------------
// Creation and messages

BOOL CZUDPDockBar::Create(DWORD dwAlignment, const RECT& rect, CFrameWnd* pParentWnd, DWORD dwControlBarStyle,
                          CCreateContext* pContext)
{
    return CreateEx(0, dwAlignment, rect, pParentWnd, dwControlBarStyle, pContext);
}

BOOL CZUDPDockBar::CreateEx(DWORD dwStyleEx, DWORD dwAlignment, const RECT& rect, CFrameWnd* pParentWnd,
                            DWORD dwControlBarStyle, CCreateContext* pContext)
{
    (void)dwStyleEx;
    (void)rect;
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    // Drops every style bit but the side. What remains must be exactly one side, or the switch
    // below ends in FALSE.
    dwAlignment &= CBRS_ALIGN_ANY;
    m_dwDockableSides |= dwAlignment;
    SetDockedSide(dwAlignment);
    // The dock bar starts without thickness, on its side of the frame.
    CRect rectBar;
    // The rectangle passed in is not used: the bar spans the frame's client area along its side.
    // With a client area 800 by 600, a right-hand bar starts with left and right both at 800.
    pParentWnd->GetClientRect(&rectBar);
    switch (dwAlignment) {
    case CBRS_ALIGN_LEFT:
        rectBar.right = rectBar.left;
        m_nDockBarID = AFX_IDW_DOCKBAR_LEFT;
        break;
    case CBRS_ALIGN_TOP:
        rectBar.bottom = rectBar.top;
        m_nDockBarID = AFX_IDW_DOCKBAR_TOP;
        break;
    case CBRS_ALIGN_RIGHT:
        rectBar.left = rectBar.right;
        m_nDockBarID = AFX_IDW_DOCKBAR_RIGHT;
        break;
    case CBRS_ALIGN_BOTTOM:
        rectBar.top = rectBar.bottom;
        m_nDockBarID = AFX_IDW_DOCKBAR_BOTTOM;
        break;
    default:
        return FALSE;
    }
    // Stored before the window is made, so that code running during its creation finds both.
    m_dwControlBarStyle = dwControlBarStyle;
    m_pDockSite = pParentWnd;
    const CString strClass = g_uiEnvironment.RegisterWindowClass("ZUDPDockBar");
    if (!CWnd::CreateEx(0, strClass, nullptr, dwAlignment | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rectBar,
                        pParentWnd, m_nDockBarID, pContext))
        return FALSE;
    // From here on the object deletes itself when its window is destroyed, so it must have been
    // allocated with new.
    m_bAutoDelete = TRUE;
    return TRUE;
}

BOOL CZUDPDockBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    CZUDPVisualManager::GetActiveManager()->FillBarBackground(pDC, this, rectClient, rectClient);
    // TRUE tells Windows that the background is done.
    return TRUE;
}

void CZUDPDockBar::OnContextMenu(CWnd*, CPoint point)
{
    // No menu opens while customizing, over another open popup menu or in the middle of a drag.
    if (g_customizeMode || g_activePopupMenu != nullptr || IsAnyBarDragging())
        return;
    CWnd* pFrame = g_activeInPlaceFrame;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr) {
        pFrame = nullptr;
        // The walk does not stop at the first frame, so the outermost one wins: from inside a
        // child frame the menu belongs to the main frame.
        for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                pFrame = pWnd;
        }
    }
    if (pFrame != nullptr)
        ShowContextMenu(pFrame, point.x, point.y);
}

void CZUDPDockBar::OnDestroy()
{
    // Unregistered first, while the bar still has its window; Default then passes the message on.
    UnregisterBarFromSite(this);
    Default();
}

