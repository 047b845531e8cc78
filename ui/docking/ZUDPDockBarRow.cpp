/*
 * Lays out the bars that share one row of a dock bar, pushing them apart where they overlap and
 * keeping them between the row's ends. AddBar and AddBarAtCursor place a bar's window first;
 * InsertBarByPosition then files it in a list whose order is the order along the row, which the
 * neighbour walks rely on. Adding, removing, dragging and resizing lead to RepositionWithin, which
 * resolves overlaps, closes gaps and finally squeezes bars. A drag runs the same steps on the
 * bars' layout rectangles while m_bOnLayoutRects is set, then moves the windows once. Changes of
 * thickness or visibility go through the dock bar, since they concern its other rows too.
 */
#include "ui/docking/ZUDPDockBarRow.h"

#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZUDPDockBarRow, CObject)

CZUDPDockBarRow::CZUDPDockBarRow(CZUDPDockBar* pDockBar, int nOffset, int nHeight)
    : m_nHeight(nHeight), m_nOffset(nOffset), m_pDockBar(pDockBar)
{
    // One counter serves all rows and is raised before use, so the first row gets 1 and a later
    // row gets a new number even when it lands at the address of a deleted one.
    static unsigned long long s_nLastSerial = 0;
    m_nSerial = ++s_nLastSerial;
}

// A row without a dock bar counts as horizontal. For a horizontal row "along" means x and "across"
// means y; for a vertical row it is the other way round.
BOOL CZUDPDockBarRow::IsHorizontal() const { return m_pDockBar == nullptr || m_pDockBar->IsHorizontal(); }

// Looks the pointer up in the list, whether the bar is shown or not. The cast only satisfies the
// list, which holds non-const pointers; the bar is not changed.
BOOL CZUDPDockBarRow::ContainsBar(const CZUDPBaseControlBar* pBar) const
{
    return m_lstBars.Find(const_cast<CZUDPBaseControlBar*>(pBar)) != nullptr;
}

// The filter nearly all the geometry here goes through: a hidden bar takes no length unless
// m_bIncludeHidden is set. A bar without a window is left out even then, because its rectangle
// could not be read.
BOOL CZUDPDockBarRow::IsCounted(const CZUDPBaseControlBar* pBar) const
{
    return pBar != nullptr && pBar->m_hWnd != nullptr && (m_bIncludeHidden || pBar->IsBarVisible());
}

CRect CZUDPDockBarRow::BarRectInDockBar(const CZUDPBaseControlBar* pBar) const
{
    // While a drag step is worked out the bars' places live in their
    // layout rectangles; the windows move once, when the step is done.
    if (m_bOnLayoutRects)
        return const_cast<CZUDPBaseControlBar*>(pBar)->LayoutRect();
    // Window rectangles come in screen coordinates. The row compares places in the dock bar's
    // client coordinates, which are also what SetWindowPos expects for its child windows.
    CRect rect;
    pBar->GetWindowRect(&rect);
    m_pDockBar->ScreenToClient(&rect);
    return rect;
}

int CZUDPDockBarRow::GetVisibleBarCount() const
{
    int nCount = 0;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;)
        nCount += IsCounted(static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos))) ? 1 : 0;
    return nCount;
}

// Adds up the lengths of the counted bars and takes the thickest as the thickness. Horizontal bars
// of 100x26 and 60x30 with an extra thickness of 2 give 160x32.
void CZUDPDockBarRow::CalcRowSize(CSize& size, BOOL bStretch, BOOL bHorz) const
{
    // A hidden row has no thickness but answers a large length. RemoveBar relies on the zero: it
    // does not resize a row for it.
    if (!m_bVisible) {
        size = bHorz ? CSize(0x7FFF, 0) : CSize(0, 0x7FFF);
        return;
    }
    int nAlong = 0;
    int nAcross = 0;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!IsCounted(pBar))
            continue;
        const CSize sizeBar = pBar->CalcStretchSize(bStretch, bHorz);
        nAlong += bHorz ? sizeBar.cx : sizeBar.cy;
        nAcross = std::max(nAcross, int(bHorz ? sizeBar.cy : sizeBar.cx));
    }
    // The extra thickness is added only when some counted bar has a thickness, so a row without
    // counted bars stays at 0.
    if (nAcross > 0)
        nAcross += m_nExtraThickness;
    size = bHorz ? CSize(nAlong, nAcross) : CSize(nAcross, nAlong);
}

// The row's rectangle in screen coordinates: m_nOffset across from the dock bar's window edge and
// m_nHeight thick. It is empty while the dock bar has no window.
void CZUDPDockBarRow::GetRowRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pDockBar == nullptr || m_pDockBar->m_hWnd == nullptr)
        return;
    m_pDockBar->GetWindowRect(&rect);
    if (IsHorizontal()) {
        rect.top += m_nOffset;
        rect.bottom = rect.top + m_nHeight;
    } else {
        rect.left += m_nOffset;
        rect.right = rect.left + m_nHeight;
    }
}

// Unlike GetRowRect, this ignores m_nOffset: across the row it runs from 0 to m_nHeight whichever
// row it is. The code here reads only its extent along the row, so do not take it for the row's
// real place in the dock bar.
void CZUDPDockBarRow::GetRowRectInDockBar(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pDockBar == nullptr || m_pDockBar->m_hWnd == nullptr)
        return;
    m_pDockBar->GetClientRect(&rect);
    if (IsHorizontal()) {
        rect.top = 0;
        rect.bottom = m_nHeight;
    } else {
        rect.left = 0;
        rect.right = m_nHeight;
    }
}

// The row's length less the lengths of its counted bars, wherever they stand; gaps are part of the
// result. A 400 pixel row with bars of 150 and 100 answers 150, and an overfull row answers a
// negative number. With bUseVirtualRects the virtual lengths count instead of the present ones.
int CZUDPDockBarRow::GetAvailableLength(BOOL bUseVirtualRects) const
{
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    const BOOL bHorz = IsHorizontal();
    int nFree = bHorz ? rectRow.Width() : rectRow.Height();
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!IsCounted(pBar))
            continue;
        CZUDPControlBar* pControlBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pBar);
        const CRect rect = bUseVirtualRects && pControlBar != nullptr ? pControlBar->GetVirtualRect() : BarRectInDockBar(pBar);
        nFree -= bHorz ? rect.Width() : rect.Height();
    }
    return nFree;
}

// Hidden bars count here too, as IsCounted is not asked: a bar that wants the row to itself claims
// it even while it is not shown.
BOOL CZUDPDockBarRow::HasOwnRowBar() const
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (pBar != nullptr && !pBar->AllowsSiblingBarsInRow())
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Along-the-row geometry

int CZUDPDockBarRow::StartOf(const CZUDPBaseControlBar* pBar) const
{
    const CRect rect = BarRectInDockBar(pBar);
    return IsHorizontal() ? rect.left : rect.top;
}

int CZUDPDockBarRow::LengthOf(const CZUDPBaseControlBar* pBar) const
{
    const CRect rect = BarRectInDockBar(pBar);
    return IsHorizontal() ? rect.Width() : rect.Height();
}

// Moves a bar along the row, right or down for a positive amount. During a drag step only the
// layout rectangle changes, so StartOf and LengthOf see the new place at once while the window
// stays put until MoveBar moves it.
void CZUDPDockBarRow::OffsetBar(CZUDPBaseControlBar* pBar, int nAmount)
{
    if (nAmount == 0 || pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    if (m_bOnLayoutRects) {
        CRect& rectLayout = pBar->LayoutRect();
        rectLayout.OffsetRect(IsHorizontal() ? nAmount : 0, IsHorizontal() ? 0 : nAmount);
        return;
    }
    const CRect rect = BarRectInDockBar(pBar);
    const int x = IsHorizontal() ? rect.left + nAmount : rect.left;
    const int y = IsHorizontal() ? rect.top : rect.top + nAmount;
    pBar->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Steps first and tests afterwards, so the bar at the given position is never the one answered.
// The position is left at the answered bar, ready for the next call, and becomes null when the
// list runs out.
CZUDPBaseControlBar* CZUDPDockBarRow::NextCounted(POSITION& pos, BOOL bForward) const
{
    while (pos != nullptr) {
        if (bForward)
            m_lstBars.GetNext(pos);
        else
            m_lstBars.GetPrev(pos);
        if (pos == nullptr)
            break;
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(pos));
        if (IsCounted(pBar))
            return pBar;
    }
    return nullptr;
}

// The bar at posFrom holds its place and each bar it runs into is pushed on, which may push the
// next. Forwards, bars at 0-100, 80-140 and 150-200 become 0-100, 100-160 and 160-210. Gaps are
// kept where nothing overlaps, and the row's ends are not looked at; RepositionWithin sees to
// those.
void CZUDPDockBarRow::ResolveOverlaps(POSITION posFrom, BOOL bForward)
{
    if (posFrom == nullptr)
        return;
    CZUDPBaseControlBar* pCurrent = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posFrom));
    POSITION pos = posFrom;
    while (CZUDPBaseControlBar* pNext = NextCounted(pos, bForward)) {
        if (bForward && StartOf(pNext) < EndOf(pCurrent))
            OffsetBar(pNext, EndOf(pCurrent) - StartOf(pNext));
        else if (!bForward && EndOf(pNext) > StartOf(pCurrent))
            OffsetBar(pNext, StartOf(pCurrent) - EndOf(pNext));
        pCurrent = pNext;
    }
}

// Moves the bar at posFrom by the amount and the bars beyond it by what is left once the gaps
// between them are used up. Forwards by 30, bars at 0-50, 60-100 and 105-150 move by 30, 20 and 15
// and end up touching at 30-80, 80-120 and 120-165. An amount of 0 or less does nothing; the
// direction comes from bForward alone.
void CZUDPDockBarRow::ShiftBars(POSITION posFrom, int nAmount, BOOL bForward)
{
    if (posFrom == nullptr || nAmount <= 0)
        return;
    CZUDPBaseControlBar* pPrev = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posFrom));
    // The gaps are those before the shift.
    int nPrevStart = StartOf(pPrev);
    int nPrevEnd = EndOf(pPrev);
    OffsetBar(pPrev, bForward ? nAmount : -nAmount);
    POSITION pos = posFrom;
    while (CZUDPBaseControlBar* pNext = NextCounted(pos, bForward)) {
        const int nStart = StartOf(pNext);
        const int nEnd = EndOf(pNext);
        const int nGap = bForward ? nStart - nPrevEnd : nPrevStart - nEnd;
        // Bars that already overlap count as having no gap; without the lower limit of 0 an
        // overlap would increase the shift.
        nAmount -= std::max(0, nGap);
        if (nAmount <= 0)
            break;
        OffsetBar(pNext, bForward ? nAmount : -nAmount);
        nPrevStart = nStart;
        nPrevEnd = nEnd;
    }
}

// Answers screen coordinates. All counted lengths come off the right or bottom end, so this tells
// how much length is left, not where the gaps between the bars are.
void CZUDPDockBarRow::GetRemainingRect(CRect& rect) const
{
    GetRowRect(rect);
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!IsCounted(pBar))
            continue;
        if (IsHorizontal())
            rect.right -= LengthOf(pBar);
        else
            rect.bottom -= LengthOf(pBar);
    }
}

// ---------------------------------------------------------------------------
// Placing bars

void CZUDPDockBarRow::AddBar(CZUDPControlBar* pBar, int nDockMethod, LPCRECT lpRect, BOOL bAfterLast)
{
    (void)nDockMethod;
    if (pBar == nullptr || pBar->m_hWnd == nullptr || m_pDockBar == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    const CSize size = pBar->CalcStretchSize(FALSE, bHorz);
    int nAlong = 0;
    // A given rectangle is in screen coordinates, and only its start along the row is used. The
    // size comes from the bar itself and the place across from the row's offset.
    if (lpRect != nullptr && !::IsRectEmpty(lpRect)) {
        CRect rect = *lpRect;
        m_pDockBar->ScreenToClient(&rect);
        nAlong = bHorz ? rect.left : rect.top;
    } else if (bAfterLast && !m_lstBars.IsEmpty()) {
        // The tail of the list is the last bar along the row. If it ends at 0 or before, the new
        // bar starts at 0, without the margin.
        const int nEnd = EndOf(static_cast<CZUDPBaseControlBar*>(m_lstBars.GetTail()));
        if (nEnd > 0)
            nAlong = nEnd + g_uiEnvironment.m_dockingMargin;
    }
    const int nAcross = m_nOffset;
    if (bHorz)
        pBar->SetWindowPos(nullptr, nAlong, nAcross, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        pBar->SetWindowPos(nullptr, nAcross, nAlong, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window has to be in place before this call: the position in the list and the thickness
    // check are both worked out from its window rectangle.
    InsertBarByPosition(pBar);
    // Taken after the insertion, so that the virtual rectangle records the place the bar got once
    // its neighbours and the row's ends were considered.
    pBar->UpdateVirtualRect();
}

// Brings an existing bar into the row at its present size. Without bAtCursor it keeps its place
// along the row and only moves across to the row's offset.
void CZUDPDockBarRow::AddBarAtCursor(CZUDPControlBar* pBar, BOOL bAtCursor)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr || m_pDockBar == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    const CRect rect = BarRectInDockBar(pBar);
    int nAlong = bHorz ? rect.left : rect.top;
    if (bAtCursor) {
        // The grab point stays under the cursor.
        CPoint ptCursor;
        g_frameworkSeams.cursorPos(&ptCursor);
        m_pDockBar->ScreenToClient(&ptCursor);
        const CPoint ptGrab = pBar->GetDragStartPoint();
        const CRect borders = pBar->GetBorders();
        // The grab point is counted from inside the borders, so both come off: a cursor at 300
        // with a grab point of 12 and a border of 2 puts the bar's start at 286.
        nAlong = bHorz ? ptCursor.x - ptGrab.x - borders.left : ptCursor.y - ptGrab.y - borders.top;
    }
    pBar->SetWindowPos(nullptr, bHorz ? nAlong : m_nOffset, bHorz ? m_nOffset : nAlong, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InsertBarByPosition(pBar);
    pBar->UpdateVirtualRect();
}

// Files the bar in the list before the first bar whose IsLeftOrAboveBar test answers TRUE for its
// window rectangle, or at the tail when none does. The order matters because overlaps, shifts and
// squeezing all walk the list as the order along the row.
void CZUDPDockBarRow::InsertBarByPosition(CZUDPControlBar* pBar)
{
    CRect rectNew;
    pBar->GetWindowRect(&rectNew);
    POSITION posBefore = nullptr;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        POSITION posThis = pos;
        CZUDPControlBar* pOther = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (pOther != nullptr && pOther != pBar && pOther->IsLeftOrAboveBar(rectNew, TRUE)) {
            posBefore = posThis;
            break;
        }
    }
    if (posBefore != nullptr)
        m_lstBars.InsertBefore(posBefore, pBar);
    else
        m_lstBars.AddTail(pBar);
    UpdateVisibility(TRUE);
    const int nThickness = IsHorizontal() ? rectNew.Height() : rectNew.Width();
    // The row only grows here; a thinner bar leaves it as it is. In a row 26 thick with an extra
    // thickness of 2, a bar 30 thick asks for 32.
    if (nThickness > m_nHeight)
        m_pDockBar->ResizeRow(this, nThickness + m_nExtraThickness, TRUE);
    pBar->SetDockBarRow(this);
    // Naming the new bar lets it hold its place while the neighbours give way, as far as the row's
    // ends allow.
    RepositionBars(pBar);
}

// Takes the bar out and lets the others spread again. When it was the last bar this may delete the
// row itself, so a caller must not use the row afterwards without checking that it is still there.
void CZUDPDockBarRow::RemoveBar(CZUDPBaseControlBar* pBar)
{
    POSITION pos = m_lstBars.Find(pBar);
    if (pos == nullptr)
        return;
    // A squeezed bar is offered more length than it could need before it leaves, so that it does
    // not carry this row's squeeze along.
    if (CZUDPControlBar* pControlBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pBar))
        pControlBar->StretchBar(0xFFFF, nullptr);
    m_lstBars.RemoveAt(pos);
    pBar->SetDockBarRow(nullptr);
    if (m_lstBars.IsEmpty()) {
        // While a saved layout is applied the bars leave their rows and
        // come back at their saved row indices: an emptied row keeps its
        // place (hidden), so that the rows after it keep their indices,
        // until the layout is in (CZUDPDockBar::RemoveEmptyRows).
        if (g_restoringDockLayout) {
            UpdateVisibility(TRUE);
            return;
        }
        // No member may be touched after this call, hence the immediate return.
        m_pDockBar->RemoveRow(this);   // deletes this row
        return;
    }
    // The order counts: the remaining bars first go back to their virtual places, which may
    // overlap or leave gaps; then the free length is handed out and the overlaps are resolved.
    SyncBarPositions(TRUE, pBar);
    FitBarsToLength();
    UpdateVisibility(FALSE);
    CSize size;
    CalcRowSize(size, FALSE, IsHorizontal());
    const int nThickness = IsHorizontal() ? size.cy : size.cx;
    // The row only gets thinner here. A thickness of 0, when no counted bar is left or the row is
    // hidden, keeps the old height for when a bar shows again.
    if (nThickness > 0 && nThickness < m_nHeight)
        m_pDockBar->ResizeRow(this, nThickness, TRUE);
}

// Puts the new bar at the old one's place in the list and nothing more: the row links, windows and
// layout of both bars stay as they are and are the caller's business. FALSE when the old bar is
// not in this row or the new one is null.
BOOL CZUDPDockBarRow::ReplaceBar(CZUDPBaseControlBar* pOld, CZUDPBaseControlBar* pNew)
{
    POSITION pos = m_lstBars.Find(pOld);
    if (pos == nullptr || pNew == nullptr)
        return FALSE;
    m_lstBars.SetAt(pos, pNew);
    return TRUE;
}

// Changes the stored thickness and lets the bars follow. A delta of 0 is useful too: it resizes
// nothing but still refreshes the placement of the row's bars.
int CZUDPDockBarRow::ResizeHeight(int nDelta)
{
    m_nHeight += nDelta;
    const BOOL bHorz = IsHorizontal();
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (pBar == nullptr)
            continue;
        // A bar that takes the row to itself (a menu bar wrapping to the
        // row's length) is as thick as the row: when its wrapping makes
        // the row thicker or thinner, the bar follows.
        if (nDelta != 0 && IsCounted(pBar) && !pBar->AllowsSiblingBarsInRow() && pBar->m_hWnd != nullptr) {
            CRect rect;
            pBar->GetWindowRect(&rect);
            pBar->SetWindowPos(nullptr, 0, 0, bHorz ? rect.Width() : m_nHeight, bHorz ? m_nHeight : rect.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        pBar->RefreshPlacement();
    }
    return nDelta;
}

// Moves the row across the dock bar when a row before it changes. Hidden bars are shifted as well,
// so they are in the right place when they show again. Without a dock bar the side is taken as the
// top.
void CZUDPDockBarRow::ShiftRow(int nDelta)
{
    const DWORD dwAlignment = m_pDockBar != nullptr ? m_pDockBar->GetDockedSide() : CBRS_ALIGN_TOP;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        if (CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos)))
            pBar->ShiftWithRow(dwAlignment, nDelta);
    }
    m_nOffset += nDelta;
}

// A row is visible when at least one of its bars is, so the loop stops at the first one; an empty
// row becomes hidden, which RemoveBar uses while a layout is restored. The style bit is read
// because IsWindowVisible would answer FALSE for each bar while a parent window is hidden.
void CZUDPDockBarRow::UpdateVisibility(BOOL bDelay)
{
    // Before the frame shows, bars restored from the registry count with
    // the visibility they were saved with.
    const BOOL bParentVisible = m_pDockBar != nullptr && m_pDockBar->m_hWnd != nullptr &&
                                ::IsWindowVisible(::GetParent(m_pDockBar->m_hWnd));
    BOOL bVisible = FALSE;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr && !bVisible;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!bParentVisible && pBar->IsRestoredFromRegistry())
            bVisible = pBar->GetSavedVisibility();
        else
            bVisible = pBar->m_hWnd != nullptr && (pBar->GetStyle() & WS_VISIBLE) != 0;
    }
    // The dock bar is told only of a real change, so repeated calls do not show or hide the row
    // twice.
    if (bVisible != m_bVisible)
        SetVisible(bVisible, bDelay);
}

// The flag is set before the dock bar is called, so that whatever it asks the row meanwhile, such
// as CalcRowSize, is answered for the new state. A delayed change is one without a new frame
// layout, hence the negation.
void CZUDPDockBarRow::SetVisible(BOOL bVisible, BOOL bDelay)
{
    m_bVisible = bVisible;
    if (m_pDockBar != nullptr)
        m_pDockBar->ShowRow(this, bVisible, !bDelay);
}

// FALSE means that the bar is not in this row, so the dock bar can go on to ask another one.
BOOL CZUDPDockBarRow::ShowBarInRow(CZUDPBaseControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!ContainsBar(pBar))
        return FALSE;
    // The window has to change first, because UpdateVisibility reads its style to decide whether
    // the row itself shows or hides.
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    UpdateVisibility(bDelay);
    if (bShow) {
        if (!bDelay) {
            pBar->UpdateLayout();
            RepositionBars(pBar);
        }
    } else {
        // The hidden bar no longer counts, so its length is free for the bars that had been
        // squeezed.
        FitBarsToLength();
    }
    if (!bDelay && m_pDockBar != nullptr && m_pDockBar->m_hWnd != nullptr) {
        CRect rect;
        m_pDockBar->GetClientRect(&rect);
        m_pDockBar->ResizeRowsToRect(rect);
        // With bGrow FALSE this hands out no length; it gives a bar that wants the row to itself
        // the full length, or else just repositions the bars between the row's ends.
        AdjustToLength(rect, -1, FALSE, 0);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Sharing the row's length

void CZUDPDockBarRow::FitBarsToLength()
{
    // Free length goes back to the bars from the first; an excess is left
    // to RepositionBars, which squeezes from the end.
    int nFree = GetAvailableLength(FALSE);
    // StretchBar answers how much the bar took. With 50 pixels free, a first bar that takes 30
    // leaves 20 to offer to the next. Growing moves no neighbour, so the overlaps this makes are
    // resolved by the reposition that follows.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr && nFree > 0;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (pBar != nullptr && IsCounted(pBar))
            nFree -= pBar->StretchBar(nFree, nullptr);
    }
    RepositionBars(nullptr);
}

// The bar given holds its place as far as possible while the others make room; null lets the first
// bar play that part. The limits are the row's present ends in the dock bar's client coordinates.
void CZUDPDockBarRow::RepositionBars(CZUDPBaseControlBar* pBar)
{
    if (m_pDockBar == nullptr || m_pDockBar->m_hWnd == nullptr)
        return;
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    RepositionWithin(IsHorizontal() ? rectRow.left : rectRow.top, IsHorizontal() ? rectRow.right : rectRow.bottom,
                     pBar);
}

// Works in a fixed order: pull overlapping bars apart, bring the first bar inside the start, then
// deal with what sticks out at the end. The pushes may run past either end, so the ends have to be
// checked after them. A row with no length leaves its bars untouched.
void CZUDPDockBarRow::RepositionWithin(int nRowStart, int nRowEnd, CZUDPBaseControlBar* pBar)
{
    if (m_lstBars.IsEmpty() || nRowEnd <= nRowStart)
        return;
    // Counted bars and their total length.
    POSITION posFirst = nullptr;
    POSITION posLast = nullptr;
    int nCount = 0;
    int nTotal = 0;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        POSITION posThis = pos;
        CZUDPBaseControlBar* p = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!IsCounted(p))
            continue;
        if (posFirst == nullptr)
            posFirst = posThis;
        posLast = posThis;
        ++nCount;
        nTotal += LengthOf(p);
    }
    if (nCount == 0)
        return;
    // Depends on lengths only, not on places: a negative value means that the bars cannot fit
    // however they are moved, and some must be squeezed.
    const int nFree = (nRowEnd - nRowStart) - nTotal;

    // A lone bar that is too long gives up what it can and starts at the row's start; if it cannot
    // shrink enough it still starts there and sticks out at the end.
    if (nCount == 1 && nFree < 0) {
        CZUDPBaseControlBar* pOnly = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posFirst));
        if (CZUDPControlBar* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, pOnly)) {
            pControl->StretchBar(nFree, nullptr);
            TakeWindowLength(pControl);
        }
        OffsetBar(pOnly, nRowStart - StartOf(pOnly));
        return;
    }

    // The bars before the given bar are pushed back and those after it are pushed on, so it stays
    // where the user put it. If it is not in the row or not counted, the first counted bar holds
    // its place instead.
    POSITION posBar = pBar != nullptr ? m_lstBars.Find(pBar) : nullptr;
    if (posBar != nullptr && IsCounted(pBar))
        ResolveOverlaps(posBar, FALSE);
    ResolveOverlaps(posBar != nullptr && IsCounted(pBar) ? posBar : posFirst, TRUE);
    if (posBar != nullptr && posBar != posFirst)
        ResolveOverlaps(posFirst, TRUE);

    CZUDPBaseControlBar* pFirst = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posFirst));
    // Pushing bars back may have driven the first one past the row's start. It is brought in
    // again, and the gaps behind it absorb as much of the shift as they can.
    if (StartOf(pFirst) < nRowStart)
        ShiftBars(posFirst, nRowStart - StartOf(pFirst), TRUE);

    CZUDPBaseControlBar* pLast = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posLast));
    const int c = EndOf(pLast) - nRowEnd;
    if (c <= 0)
        return;
    // The bars fit, so the gaps hold at least as much as the last bar sticks out, and shifting
    // back from the end is enough.
    if (nFree >= 1) {
        ShiftBars(posLast, c, FALSE);
        return;
    }
    // The gaps close first; the rest is squeezed out of the bars from the
    // row's end.
    if (c + nFree > 0)
        ShiftBars(posLast, c + nFree, FALSE);
    int nExcess = -nFree;
    POSITION pos = posLast;
    // Each bar from the end gives what it can and then moves back by what the bars before it still
    // have to give. Continuing with an excess of 40: if the bar at 200-340 gives 25 it becomes
    // 200-315 and moves to 185-300, and the first bar gives the other 15 and becomes 0-185.
    for (CZUDPBaseControlBar* p = pLast; p != nullptr && nExcess > 0; p = NextCounted(pos, FALSE)) {
        CZUDPControlBar* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, p);
        const int nTaken = pControl != nullptr ? -pControl->StretchBar(-nExcess, nullptr) : 0;
        // Squeezing changes the window; during a drag step the layout rectangle has to take over
        // the new length before the bar is moved.
        TakeWindowLength(p);
        nExcess -= nTaken;
        OffsetBar(p, -nExcess);
        if (nExcess <= 0)
            break;
    }
}

// Fits the bars to a client rectangle that the dock bar may not have taken yet. With bGrow, added
// length goes back to the bars first; with an nType other than -1, they also slide towards their
// virtual places.
void CZUDPDockBarRow::AdjustToLength(const CRect& rectClient, int nType, BOOL bGrow, int nAmount)
{
    (void)nAmount;
    if (m_pDockBar == nullptr || m_pDockBar->m_hWnd == nullptr || GetVisibleBarCount() == 0)
        return;
    const BOOL bHorz = IsHorizontal();
    const int nNewLength = bHorz ? rectClient.Width() : rectClient.Height();
    const int nRowStart = bHorz ? rectClient.left : rectClient.top;
    const int nRowEnd = nRowStart + nNewLength;
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    // The growth against the dock bar's present client area. It is positive only when the call
    // comes before the window has taken its new size; once it has, this is 0 and no length is
    // handed out.
    const int d = nNewLength - (bHorz ? rectRow.Width() : rectRow.Height());

    // A bar that wants the row to itself takes the whole length.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (pBar != nullptr && IsCounted(pBar) && !pBar->AllowsSiblingBarsInRow()) {
            pBar->SetWindowPos(nullptr, 0, 0, bHorz ? nNewLength : m_nHeight, bHorz ? m_nHeight : nNewLength,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            pBar->RedrawWindow();
            return;
        }
    }

    if (bGrow && d > 0) {
        // Length comes back to the bars from the first; the bars after a
        // bar that grew move on by what it took.
        int nRemaining = d;
        for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr && nRemaining > 0;) {
            CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
            if (pBar == nullptr || !IsCounted(pBar))
                continue;
            const int nTaken = pBar->StretchBar(nRemaining, nullptr);
            if (nTaken <= 0)
                continue;
            nRemaining -= nTaken;
            // GetNext has already moved pos past the bar that grew, so this walk starts at the bar
            // after it. Each counted bar there moves by the same amount, which keeps the gaps
            // between them.
            for (POSITION p = pos; p != nullptr;) {
                CZUDPBaseControlBar* pAfter = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(p));
                if (IsCounted(pAfter))
                    OffsetBar(pAfter, nTaken);
            }
        }
        // Bars away from their virtual places slide back towards them, as
        // far as the growth and their neighbours allow: those going
        // forwards from the end, those going backwards from the start.
        if (nType != -1) {
            // Going from the end, a bar finds the room that the bar after it has just left by
            // sliding forwards. A bar 50 short of its virtual start, with a growth of 30 and 40
            // pixels of room, moves by 30, the smallest of the three.
            for (POSITION pos = m_lstBars.GetTailPosition(); pos != nullptr;) {
                POSITION posThis = pos;
                CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetPrev(pos));
                if (pBar == nullptr || !IsCounted(pBar))
                    continue;
                const int nVirtual = bHorz ? pBar->GetVirtualRect().left : pBar->GetVirtualRect().top;
                const int nStart = StartOf(pBar);
                if (nVirtual <= nStart)
                    continue;
                POSITION p = posThis;
                CZUDPBaseControlBar* pNext = NextCounted(p, TRUE);
                const int nLimit = pNext != nullptr ? StartOf(pNext) : nRowEnd;
                const int nRoom = nLimit - EndOf(pBar);
                OffsetBar(pBar, std::max(0, std::min({nVirtual - nStart, d, nRoom})));
            }
            // The mirror case runs from the start for the same reason: the bar before has already
            // moved back when its neighbour measures the room.
            for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
                POSITION posThis = pos;
                CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
                if (pBar == nullptr || !IsCounted(pBar))
                    continue;
                const int nVirtual = bHorz ? pBar->GetVirtualRect().left : pBar->GetVirtualRect().top;
                const int nStart = StartOf(pBar);
                if (nVirtual >= nStart)
                    continue;
                POSITION p = posThis;
                CZUDPBaseControlBar* pPrev = NextCounted(p, FALSE);
                const int nLimit = pPrev != nullptr ? EndOf(pPrev) : nRowStart;
                OffsetBar(pBar, -std::max(0, std::min({nStart - nVirtual, d, nStart - nLimit})));
            }
        }
    }
    // Uses the ends of the rectangle given, not those of the present window, so that the bars fit
    // the size that was asked for.
    RepositionWithin(nRowStart, nRowEnd, nullptr);
}

// Packs the counted bars one after another in list order, from nStart pixels after the row's
// start, with nGap between groups. Neither the row's end nor the lengths of the bars are changed,
// so the bars may run past the end.
void CZUDPDockBarRow::ArrangeBars(int nStart, int nGap)
{
    if (m_pDockBar == nullptr || m_pDockBar->m_hWnd == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    int nNext = (bHorz ? rectRow.left : rectRow.top) + nStart;
    BOOL bFirst = TRUE;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!IsCounted(pBar))
            continue;
        CZUDPControlBar* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, pBar);
        // A bar that continues a group gives back the gap and one pixel more, so that it overlaps
        // the bar before it by one pixel. After a bar at 0-100 with a gap of 4, a bar that starts
        // a group goes to 104 and one that continues it goes to 99.
        if (!bFirst && pControl != nullptr && !pControl->m_bGroupStart)
            nNext -= nGap + 1;
        bFirst = FALSE;
        OffsetBar(pBar, nNext - StartOf(pBar));
        // The next bar starts after this one's end as its size puts it
        // now: a strip whose button gained or lost its text changes its
        // length here (its window may be resized only at the end of a
        // deferred layout, so the size it answers counts).
        const CSize size = pBar->CalcFixedSize(LengthOf(pBar), bHorz ? 0x4 : 0);  // 0x4: horizontal layout
        const int nFixed = bHorz ? size.cx : size.cy;
        // A bar that answers no length for its layout counts with its present length, so that the
        // next bar does not land on top of it.
        nNext += (nFixed > 0 ? nFixed : LengthOf(pBar)) + nGap;
    }
}

// The offset is counted from the row's start. Only this bar moves: neighbours are not pushed and
// the row's end is not checked, so overlaps last until the next reposition.
void CZUDPDockBarRow::MoveBarToOffset(CZUDPBaseControlBar* pBar, int nOffset)
{
    if (!ContainsBar(pBar) || pBar->m_hWnd == nullptr)
        return;
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    OffsetBar(pBar, (IsHorizontal() ? rectRow.left : rectRow.top) + nOffset - StartOf(pBar));
}

// Appends the bars of the group, in row order, to the caller's list, which is not emptied first.
// The search starts at the bar itself, so a bar that starts a group finds itself; without a start
// mark at or before it nothing is added. A group without an end mark runs to the end of the row,
// and hidden bars are included.
void CZUDPDockBarRow::CollectGroup(CZUDPControlBar* pBar, CObList& list) const
{
    POSITION pos = m_lstBars.Find(pBar);
    if (pos == nullptr)
        return;
    // Back to the group's start...
    POSITION posStart = nullptr;
    for (POSITION p = pos; p != nullptr;) {
        POSITION posThis = p;
        CZUDPControlBar* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetPrev(p));
        if (pControl != nullptr && pControl->m_bGroupStart) {
            posStart = posThis;
            break;
        }
    }
    if (posStart == nullptr)
        return;
    // ... and forward to its end.
    for (POSITION p = posStart; p != nullptr;) {
        CObject* pObject = m_lstBars.GetNext(p);
        list.AddTail(pObject);
        CZUDPControlBar* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, pObject);
        if (pControl != nullptr && pControl->m_bGroupEnd)
            break;
    }
}

void CZUDPDockBarRow::RedrawBars()
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        // This only marks the bar and its frame for painting; the painting itself comes with the
        // next paint message. RDW_FRAME has an effect only together with RDW_INVALIDATE.
        if (pBar->m_hWnd != nullptr)
            pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
}

void CZUDPDockBarRow::RelayoutUsingLayoutRects()
{
    // The bars' windows are the layout rectangles here: the same steps as
    // FitBarsToLength run on them directly.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (IsCounted(pBar))
            pBar->LayoutRect() = BarRectInDockBar(pBar);
    }
    FitBarsToLength();
}

// Only the length is copied, because the start in the layout rectangle may already be ahead of the
// window. Outside a drag step there is nothing to do, as LengthOf reads the window itself.
void CZUDPDockBarRow::TakeWindowLength(CZUDPBaseControlBar* pBar)
{
    if (!m_bOnLayoutRects || pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CRect rect;
    pBar->GetWindowRect(&rect);
    CRect& rectLayout = pBar->LayoutRect();
    if (IsHorizontal())
        rectLayout.right = rectLayout.left + rect.Width();
    else
        rectLayout.bottom = rectLayout.top + rect.Height();
}

// Drags a bar along the row by dx or dy, whichever runs along it. The new places are worked out on
// the layout rectangles, so the windows do not flicker through the steps in between. A call made
// while a step is being worked out returns at once, since it would overwrite those rectangles.
void CZUDPDockBarRow::MoveBar(CZUDPControlBar* pBar, int dx, int dy, BOOL bSwapAllowed, HDWP& hdwp)
{
    POSITION posBar = m_lstBars.Find(pBar);
    if (posBar == nullptr || m_pDockBar == nullptr || m_pDockBar->m_hWnd == nullptr || m_bOnLayoutRects)
        return;
    const BOOL bHorz = IsHorizontal();
    int nMove = bHorz ? dx : dy;
    if (nMove == 0)
        return;
    // The steps below read and move the bars' layout rectangles; the
    // windows follow at the end, in the caller's batch.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pOther = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (IsCounted(pOther))
            pOther->LayoutRect() = BarRectInDockBar(pOther);
    }
    m_bOnLayoutRects = TRUE;
    MoveBarOnLayoutRects(pBar, posBar, nMove, bSwapAllowed);
    // The flag has to be off before the loop below: there BarRectInDockBar must answer where the
    // windows still are, to be compared with the places worked out.
    m_bOnLayoutRects = FALSE;

    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pOther = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetNext(pos));
        if (!IsCounted(pOther))
            continue;
        const CRect rectNew = pOther->LayoutRect();
        // Only the corner is compared, because only the move is left to do: a bar squeezed during
        // the step already has its new length on its window.
        if (rectNew.TopLeft() == BarRectInDockBar(pOther).TopLeft())
            continue;
        const UINT uFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        // DeferWindowPos may answer a different handle, so the new one replaces the caller's
        // through the reference. Without a batch, or once a call fails, the handle is null and the
        // remaining bars are moved directly.
        HDWP hNext = hdwp != nullptr
                         ? ::DeferWindowPos(hdwp, pOther->m_hWnd, nullptr, rectNew.left, rectNew.top, 0, 0, uFlags)
                         : nullptr;
        if (hNext == nullptr)
            pOther->SetWindowPos(nullptr, rectNew.left, rectNew.top, 0, 0, uFlags);
        hdwp = hNext;
    }
}

// One drag step: limit the move to the room ahead, let the first bar in the way swap sides or be
// pushed, move the dragged bar, let the others follow towards their virtual places, and finally
// fit everything between the row's ends.
void CZUDPDockBarRow::MoveBarOnLayoutRects(CZUDPControlBar* pBar, POSITION posBar, int nMove, BOOL bSwapAllowed)
{
    const BOOL bHorz = IsHorizontal();
    const BOOL bForward = nMove > 0;
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    const int nRowStart = bHorz ? rectRow.left : rectRow.top;
    const int nRowEnd = bHorz ? rectRow.right : rectRow.bottom;
    const int nStart = StartOf(pBar);
    const int nLength = LengthOf(pBar);

    // The room ahead: to the row's end, less the bars on that side.
    int nRoom = bForward ? nRowEnd - (nStart + nLength) : nStart - nRowStart;
    // Gaps count as room because the bars ahead can be pushed together. In a row of 400, a bar at
    // 100-160 with bars of 50 and 70 ahead has 400 - 160 - 120 = 120 pixels. With no room left the
    // whole step ends here, so no swap takes place either.
    for (POSITION pos = posBar; CZUDPBaseControlBar* pOther = NextCounted(pos, bForward);)
        nRoom -= LengthOf(pOther);
    if (nRoom <= 0)
        return;
    if (std::abs(nMove) > nRoom)
        nMove = bForward ? nRoom : -nRoom;
    const int nNewStart = nStart + nMove;
    const int nNewEnd = nNewStart + nLength;

    int nSwappedLength = -1;
    if (GetVisibleBarCount() > 1) {
        // The first other bar the new place runs into.
        POSITION posHit = nullptr;
        CZUDPControlBar* pHit = nullptr;
        for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
            POSITION posThis = pos;
            CZUDPControlBar* pOther = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
            if (pOther == nullptr || pOther == pBar || !IsCounted(pOther))
                continue;
            // Both tests are strict, so bars that merely touch the new place are not hit.
            // Searching from the head, the hit nearest the row's start wins when there are
            // several.
            if (StartOf(pOther) < nNewEnd && EndOf(pOther) > nNewStart) {
                posHit = posThis;
                pHit = pOther;
                break;
            }
        }
        if (pHit != nullptr) {
            const CRect& rectHitVirtual = pHit->GetVirtualRect();
            const int nHitVirtualStart = bHorz ? rectHitVirtual.left : rectHitVirtual.top;
            const int nHitVirtualEnd = bHorz ? rectHitVirtual.right : rectHitVirtual.bottom;
            const int nBarVirtualStart = bHorz ? pBar->GetVirtualRect().left : pBar->GetVirtualRect().top;
            // A swap needs three things: the neighbour's virtual place also meets the new place,
            // the caller allows swaps, and the virtual starts are in the opposite order to the
            // drag. Dragging a bar with virtual start 120 forwards into one whose virtual start is
            // 90 qualifies, since that bar belongs before it.
            const BOOL bVirtualHit = nHitVirtualStart < nNewEnd && nHitVirtualEnd > nNewStart;
            const BOOL bWantsOtherSide = bForward ? nHitVirtualStart < nBarVirtualStart
                                                  : nHitVirtualStart > nBarVirtualStart;
            if (bVirtualHit && bSwapAllowed && bWantsOtherSide) {
                // The neighbour belongs on the other side: the two swap.
                nSwappedLength = LengthOf(pHit);
                // The neighbour lands directly against the new place of the dragged bar, on the
                // side it leaves: with a new start of 130 on a forward drag, a neighbour 50 long
                // goes to 80-130.
                OffsetBar(pHit, (bForward ? nNewStart - nSwappedLength : nNewEnd) - StartOf(pHit));
                // The list has to follow the swap, since its order stands for the order along the
                // row. Removing the entry ends its position, so posHit is taken anew from the
                // insertion and used for the push below.
                m_lstBars.RemoveAt(posHit);
                posBar = m_lstBars.Find(pBar);
                posHit = bForward ? m_lstBars.InsertBefore(posBar, pHit) : m_lstBars.InsertAfter(posBar, pHit);
                // Pushes away from the dragged bar, towards the side the neighbour came to,
                // because the dragged bar has not moved yet and must not be taken for an obstacle.
                ResolveOverlaps(posHit, !bForward);
            } else {
                // Otherwise it is pushed ahead.
                const int nOverlap = bForward ? nNewEnd - StartOf(pHit) : EndOf(pHit) - nNewStart;
                OffsetBar(pHit, bForward ? nOverlap : -nOverlap);
                ResolveOverlaps(posHit, bForward);
            }
        }
    }
    // The dragged bar moves only after its way is cleared; the move was limited to the room ahead,
    // so the bars pushed before it still fit in the row.
    OffsetBar(pBar, nMove);
    if (GetVisibleBarCount() > 1) {
        if (nSwappedLength < 0) {
            // Without a swap the drag opens room behind the bar, and the bars there may use up to
            // the distance dragged.
            FollowDraggedBar(posBar, bForward, std::abs(nMove));
        } else if (nSwappedLength > std::abs(nMove)) {
            // The bars ahead of the dragged bar, on the side the swapped
            // bar left, take up the rest of its room towards their places.
            ReturnTowardsBar(posBar, bForward, nSwappedLength - std::abs(nMove));
        }
    }
    // The dragged bar holds its place in this last pass while the others are sorted out around it
    // and the row's ends are enforced.
    RepositionBars(pBar);
}

void CZUDPDockBarRow::FollowDraggedBar(POSITION posBar, BOOL bForward, int nMove)
{
    // The bars left behind that are off their own places: one whose place
    // lies ahead comes along towards it, as far as the drag went and never
    // past the bar in front of it; one whose place lies behind it is never
    // carried further away: it goes back towards its place as far as the
    // drag went and the bar behind it allows.
    const BOOL bHorz = IsHorizontal();
    CRect rectRow;
    GetRowRectInDockBar(rectRow);
    const int nRowStart = bHorz ? rectRow.left : rectRow.top;
    const int nRowEnd = bHorz ? rectRow.right : rectRow.bottom;
    CZUDPBaseControlBar* pAhead = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posBar));
    POSITION pos = posBar;
    // Walks against the drag, nearest bar first, so that each bar measures its room against a
    // neighbour that has already moved.
    while (CZUDPBaseControlBar* pBehind = NextCounted(pos, !bForward)) {
        auto* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, pBehind);
        if (pControl != nullptr) {
            const CRect& rectVirtual = pControl->GetVirtualRect();
            const int nVirtual = bHorz ? rectVirtual.left : rectVirtual.top;
            const int nStart = StartOf(pBehind);
            const int nAway = bForward ? nVirtual - nStart : nStart - nVirtual;
            if (nAway > 0) {
                const int nRoom = bForward ? StartOf(pAhead) - EndOf(pBehind) : StartOf(pBehind) - EndOf(pAhead);
                // The smallest of three limits wins: on a forward drag of 20, a bar 35 short of
                // its place with 15 pixels free ahead moves by 15. An overlap would make the room
                // negative, and then the bar stays.
                const int nStep = std::max(0, std::min({nAway, nMove, nRoom}));
                OffsetBar(pBehind, bForward ? nStep : -nStep);
            } else if (nAway < 0) {
                // Works on a copy of the position: looking at the next bar further back must not
                // advance the outer walk, which would then skip that bar.
                POSITION posNext = pos;
                CZUDPBaseControlBar* pFurther = NextCounted(posNext, !bForward);
                const int nRoom = bForward ? StartOf(pBehind) - (pFurther != nullptr ? EndOf(pFurther) : nRowStart)
                                           : (pFurther != nullptr ? StartOf(pFurther) : nRowEnd) - EndOf(pBehind);
                const int nStep = std::max(0, std::min({-nAway, nMove, nRoom}));
                OffsetBar(pBehind, bForward ? -nStep : nStep);
            }
        }
        // Done even for a bar that was not moved or has no virtual rectangle, because it still
        // limits the room of the next one.
        pAhead = pBehind;
    }
}

void CZUDPDockBarRow::ReturnTowardsBar(POSITION posBar, BOOL bForward, int nAmount)
{
    // Walking away from the dragged bar in the drag's direction, each bar
    // whose own place lies back towards it moves back by at most the amount,
    // never past its place nor into the bar before it.
    const BOOL bHorz = IsHorizontal();
    CZUDPBaseControlBar* pBefore = static_cast<CZUDPBaseControlBar*>(m_lstBars.GetAt(posBar));
    POSITION pos = posBar;
    // The nearest bar goes first, so that the next one finds the room it has left behind.
    while (CZUDPBaseControlBar* pBeyond = NextCounted(pos, bForward)) {
        if (auto* pControl = DYNAMIC_DOWNCAST(CZUDPControlBar, pBeyond)) {
            const CRect& rectVirtual = pControl->GetVirtualRect();
            const int nVirtual = bHorz ? rectVirtual.left : rectVirtual.top;
            const int nStart = StartOf(pBeyond);
            const int nAway = bForward ? nStart - nVirtual : nVirtual - nStart;
            const int nRoom = bForward ? nStart - EndOf(pBefore) : StartOf(pBefore) - EndOf(pBeyond);
            // A bar at 200 with its place at 140, an amount of 50 and 80 pixels of room moves back
            // by 50. A bar that is not past its place has a distance of 0 or less, which the lower
            // limit turns into no move.
            const int nStep = std::max(0, std::min({nAway, nAmount, nRoom}));
            OffsetBar(pBeyond, bForward ? -nStep : nStep);
        }
        pBefore = pBeyond;
    }
}

// Works in two directions: without bMove the present places are recorded as the virtual ones, with
// bMove the bars go back to the recorded ones. The exception applies only to moving.
void CZUDPDockBarRow::SyncBarPositions(BOOL bMove, CZUDPBaseControlBar* pBarExcept)
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_lstBars.GetNext(pos));
        if (pBar == nullptr || !IsCounted(pBar))
            continue;
        if (!bMove) {
            pBar->UpdateVirtualRect();
            continue;
        }
        if (pBar == pBarExcept)
            continue;
        const CRect& rectVirtual = pBar->GetVirtualRect();
        // Each bar goes to its own place without regard to the others, so overlaps may result;
        // RemoveBar therefore follows this with FitBarsToLength.
        OffsetBar(pBar, (IsHorizontal() ? rectVirtual.left : rectVirtual.top) - StartOf(pBar));
    }
}
