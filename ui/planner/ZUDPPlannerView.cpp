// The planner view's data, range and selection, hit testing, activation
// and shared helpers.
#include "ui/planner/ZUDPPlannerView.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerClockIcons.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"

// Gives the planner's views their common behaviour while the control owns the window, the queried
// appointments and the scroll bar. Activation attaches the control, queries and lays out; later
// date changes and scrolling go through the same query and layout. Hit testing reads the
// rectangles that the last layout left in m_ViewRects, m_UpRects and m_DownRects and in the
// appointments, so its answers are as fresh as that layout. Range ends, selection and current date
// are shared state: the range has to move before the selection, which is clamped to it. Calls that
// need the control check m_pPlanner, which is null while detached.
IMPLEMENT_DYNAMIC(CZUDPPlannerView, CObject)

namespace {

// The first character of a locale value is the digit asked for.
BOOL LocaleFlagIs(DWORD type, char digit)
{
    // A locale without the value yields an empty string, which counts as "no": the callers below
    // then take a 12-hour clock and the month before the day.
    CString value = g_plannerSeams.localeInfo(type);
    return !value.IsEmpty() && value[0] == digit;
}

} // namespace

CZUDPPlannerView::CZUDPPlannerView()
{
    // The system's shared resize cursors: loaded once, never destroyed.
    m_hHorzResizeCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
    m_hVertResizeCursor = ::LoadCursor(nullptr, IDC_SIZENS);
}

CZUDPPlannerView::~CZUDPPlannerView()
{
    // The drag storage is held by a raw owning pointer, so it has to be released here explicitly.
    ClearDragAppointments();
}

// ---- range and selection ------------------------------------------------------------

int CZUDPPlannerView::GetViewDuration() const
{
    // Ends are 00:00:00 and 23:59:59, so a full week differs by just under 7 days: 6 whole days,
    // plus one gives 7. An end at midnight would give the same count.
    return int(PlannerDates::WholeDays(m_dtDateEnd - m_dtDateStart)) + 1;
}

int CZUDPPlannerView::GetLaidOutDayCount() const
{
    // The range can change before the rectangles are refilled. With 7 shown days but 5 rectangles
    // this gives 5; an inverted range with a negative duration gives 0 instead of a negative loop
    // bound.
    const int days = GetViewDuration();
    const int rects = int(m_ViewRects.GetSize());
    return days < rects ? (days > 0 ? days : 0) : rects;
}

BOOL CZUDPPlannerView::IsDateInSelection(const COleDateTime& date) const
{
    // The anchor may lie after the moving end, so the two are put in order first. Both ends belong
    // to the selection.
    const BOOL forward = m_dtSelectionStart <= m_dtSelectionEnd;
    const COleDateTime& lo = forward ? m_dtSelectionStart : m_dtSelectionEnd;
    const COleDateTime& hi = forward ? m_dtSelectionEnd : m_dtSelectionStart;
    return lo <= date && date <= hi;
}

void CZUDPPlannerView::SetSelection(const COleDateTime& sel1, const COleDateTime& sel2, BOOL bRedraw)
{
    // Each end is clamped on its own and the two are never swapped, so a backward selection stays
    // backward. In a range of 3 to 9 March, a selection from 12 March back to 1 March becomes 9
    // March 23:59:59 back to 3 March 00:00:00.
    COleDateTime start = sel1;
    COleDateTime end = sel2;
    if (start < m_dtDateStart)
        start = m_dtDateStart;
    if (start > m_dtDateEnd)
        start = m_dtDateEnd;
    if (end < m_dtDateStart)
        end = m_dtDateStart;
    if (end > m_dtDateEnd)
        end = m_dtDateEnd;
    if (!(start == m_dtSelectionStart && end == m_dtSelectionEnd)) {
        m_dtSelectionStart = start;
        m_dtSelectionEnd = end;
    }
    // The redraw depends on bRedraw and a visible window, not on whether the selection changed:
    // callers such as the key handler change m_dtDate as well and rely on this repaint.
    if (bRedraw && HasPlannerWindow() && m_pPlanner->IsWindowVisible())
        RedrawPlanner();
}

int CZUDPPlannerView::GetDayCellAt(const CPoint& point) const
{
    const int days = GetLaidOutDayCount();
    for (int i = 0; i < days; ++i) {
        // PtInRect leaves out the right and bottom edges, so the copy is grown by one pixel to
        // take in the border line. A cell spanning x 0 to 100 then also answers for x = 100; where
        // grown cells overlap, the earlier day wins.
        CRect rect = m_ViewRects[i];
        rect.right += 1;
        rect.bottom += 1;
        if (rect.PtInRect(point))
            return i;
    }
    return -1;
}

COleDateTime CZUDPPlannerView::GetDateFromPoint(const CPoint& point) const
{
    // The index of the cell is the day's offset from the range start. The zero date returned for a
    // miss is a valid date value, so callers must compare with it and not test the status.
    const int day = GetDayCellAt(point);
    return day >= 0 ? m_dtDateStart + COleDateTimeSpan(double(day)) : COleDateTime(0.0);
}

int CZUDPPlannerView::GetWeekFromPoint(const CPoint& point) const
{
    (void)point;
    // The base has no week areas, so no point belongs to a week.
    return -1;
}

UINT CZUDPPlannerView::GetResourceFromPoint(const CPoint& point) const
{
    (void)point;
    // The base shows one resource at a time, so the point does not matter and the control's
    // current resource applies; 0 while detached.
    return m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
}

CZUDPAppointment* CZUDPPlannerView::GetAppointmentFromPoint(const CPoint& point)
{
    if (m_pPlanner == nullptr)
        return nullptr;
    // Where appointments overlap, the first in query order wins. Dragged copies are not searched,
    // so they cannot be hit.
    const CZUDPAppointmentArray& apps = m_pPlanner->GetQueriedAppointments();
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        if (apps[i] != nullptr && apps[i]->IsPointInDraw(point))
            return apps[i];
    return nullptr;
}

void CZUDPPlannerView::SetDate(const COleDateTime& date)
{
    // The shown range is not moved here: a view that has to show another range sets m_dtDateStart
    // and m_dtDateEnd first, or the selection is clamped to the old days. The selection skips its
    // own redraw because AdjustLayout follows with one.
    m_dtDate = PlannerDates::TruncateToDay(date);
    QueryAppointments();
    SetSelection(m_dtDate, m_dtDate, FALSE);
    AdjustLayout(TRUE);
}

// Does nothing in the base, like the resource and drawing setters below; a view that supports the
// setting overrides it.
void CZUDPPlannerView::SetDateInterval(const COleDateTime& date1, const COleDateTime& date2)
{
    (void)date1;
    (void)date2;
}

BOOL CZUDPPlannerView::SetCurrentResourceID(UINT nResourceID, BOOL bRedraw, BOOL bNotify)
{
    (void)nResourceID;
    (void)bRedraw;
    (void)bNotify;
    return FALSE;
}

void CZUDPPlannerView::SetCompressWeekend(BOOL bCompress) { (void)bCompress; }
void CZUDPPlannerView::SetDrawTimeFinish(BOOL bDraw) { (void)bDraw; }
void CZUDPPlannerView::SetDrawTimeAsIcons(BOOL bDraw) { (void)bDraw; }

void CZUDPPlannerView::QueryAppointments()
{
    // The edit is closed before the requery because the control deletes its queried appointments,
    // and the edited one may be among them.
    CloseAppointmentEdit();
    if (m_pPlanner != nullptr)
        m_pPlanner->RequeryAppointments();
}

// ---- whole-day views: selection, week steps, icons, resize edges ---------------------------

void CZUDPPlannerView::SetWholeDaySelection(const COleDateTime& sel1, const COleDateTime& sel2, BOOL bRedraw)
{
    COleDateTime start;
    COleDateTime end;
    // The same-day test covers two times of one day in reverse order: Wednesday 15:00 and
    // Wednesday 09:00 select Wednesday 00:00:00 to 23:59:59. Wednesday then Monday gives a start
    // of Wednesday 23:59:59 and an end of Monday 00:00:00, so both days are fully covered.
    if (sel1 < sel2 || IsSameDay(sel1, sel2)) {
        start = PlannerDates::TruncateToDay(sel1);
        end = PlannerDates::TruncateToDay(sel2) + PlannerDates::kDayLessOneSecond;
    } else {
        // The anchor stays the start even when it lies after the end.
        end = PlannerDates::TruncateToDay(sel2);
        start = PlannerDates::TruncateToDay(sel1) + PlannerDates::kDayLessOneSecond;
    }
    // Named with its class so that a view's SetSelection override can call this method without
    // calling itself again.
    CZUDPPlannerView::SetSelection(start, end, bRedraw);
}

BOOL CZUDPPlannerView::ScrollByWeeks(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // One scroll position is one week. From position 10 with a page of 5, a page down gives 15 and
    // moves the dates by 35 days. Thumb codes carry the absolute position in nPos.
    const int old = m_nScrollOffset;
    int position = old;
    switch (nSBCode) {
    case SB_LINEUP: position = old - 1; break;
    case SB_LINEDOWN: position = old + 1; break;
    case SB_PAGEUP: position = old - m_nScrollPage; break;
    case SB_PAGEDOWN: position = old + m_nScrollPage; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = m_nScrollTotal; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = int(nPos); break;
    default: return FALSE;
    }
    m_nScrollOffset = position;
    // An unchanged position ends here, without a query or a new layout.
    if (position == old)
        return FALSE;
    const COleDateTimeSpan shift(double(position - old) * 7.0);
    m_dtDate += shift;
    m_dtDateStart += shift;
    m_dtDateEnd += shift;
    // The range has moved already, which keeps the clamp from cutting the selection: with a range
    // ending 28 March, a selection on that day must reach 4 April, and the old range would hold it
    // back.
    SetSelection(m_dtSelectionStart + shift, m_dtSelectionEnd + shift, TRUE);
    QueryAppointments();
    // Calls the base handler directly, since a view's own OnVScroll may be the caller. It runs
    // last so that the layout sees the new range and the newly queried appointments.
    return CZUDPPlannerView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CZUDPPlannerView::AddCornerDownIcon(BYTE nFlags, const CRect& rectDay)
{
    // Any nonzero flag gives the down icon, even one that reports appointments hidden above.
    if (nFlags == 0 || m_pPlanner == nullptr)
        return;
    const CSize size = m_pPlanner->GetUpDownIconSize();
    m_DownRects.Add(CRect(rectDay.right - size.cx, rectDay.bottom - size.cy, rectDay.right, rectDay.bottom));
}

BOOL CZUDPPlannerView::CanResizeAtSideEdges(int nHitCode) const
{
    if (IsReadOnly())
        return FALSE;
    return nHitCode == ZUDP_PLANNER_HIT_APPOINTMENT_LEFT || nHitCode == ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT;
}

void CZUDPPlannerView::AddDayCaptionFormats(CStringArray& formats, BOOL bCompact, const CString& shortestDayFirst,
                                             const CString& shortestMonthFirst)
{
    // The order matters, as the list runs from widest to narrowest. For 5 March with English
    // names, the day-first forms give "Wednesday 5 March", "Wednesday 5 Mar" and "Wed 5 Mar", then
    // the caller's shortest form.
    if (bCompact) {
        // The day number on the first line, the day name on the second.
        formats.Add("d\ndddd");
        formats.Add("d\nddd");
        formats.Add("d");
    } else if (IsDayBeforeMonth()) {
        formats.Add("dddd d MMMM");
        formats.Add("dddd d MMM");
        formats.Add("ddd d MMM");
        formats.Add(shortestDayFirst);
    } else {
        formats.Add("dddd MMMM d");
        formats.Add("dddd MMM d");
        formats.Add("ddd MMM d");
        formats.Add(shortestMonthFirst);
    }
}

int CZUDPPlannerView::HitTestWholeDayCell(const CPoint& point) const
{
    const int day = GetDayCellAt(point);
    if (day < 0)
        return ZUDP_PLANNER_HIT_CLIENT;
    CRect rect = m_ViewRects[day];
    rect.right += 1;
    rect.bottom += 1;
    // The caption band is never taller than the cell. In a cell whose top is 50 with a row height
    // of 20, y from 50 to 69 is caption and 70 is client area; a cell lower than one row is all
    // caption.
    const int band = rect.Height() < m_nRowHeight ? rect.Height() : m_nRowHeight;
    return point.y < rect.top + band ? ZUDP_PLANNER_HIT_DAY_CAPTION : ZUDP_PLANNER_HIT_CLIENT;
}

BOOL CZUDPPlannerView::OnWholeDayKeyDown(UINT nChar, const COleDateTime& weekStart, const COleDateTime& arrowDay,
                                         const COleDateTime& rangeStart)
{
    if (m_pCapturedAppointment != nullptr) {
        // A key ends a resize in progress.
        if (HasPlannerWindow())
            m_pPlanner->SendMessage(WM_CANCELMODE);
        // The key is used up even without a window, so it does not also move the selection.
        return TRUE;
    }
    const BOOL shift = IsKeyDown(VK_SHIFT);
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
        // Scrolling comes first: it moves m_dtDate with the range, and the selection then goes to
        // the moved date instead of being clamped to the old page.
        OnVScroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr);
        SetSelection(m_dtDate, m_dtDate, TRUE);
        return TRUE;
    case VK_HOME:
    case VK_END: {
        COleDateTime d = weekStart;
        if (nChar == VK_END)
            d += COleDateTimeSpan(6.0);
        if (!shift) {
            m_dtDate = d;
            SetSelection(d, d, TRUE);
        } else if (nChar == VK_HOME) {
            // The previous date is copied before m_dtDate is overwritten, because it becomes the
            // moving end of the stretched selection.
            const COleDateTime old = m_dtDate;
            m_dtDate = d;
            SetSelection(d, old, TRUE);
        } else {
            const COleDateTime end = m_dtSelectionEnd;
            m_dtDate = PlannerDates::TruncateToDay(end);
            SetSelection(end, d, TRUE);
        }
        return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // A copy, because the argument is a reference and scrolling changes the view's own dates;
        // the target day must stay as it was computed before the scroll.
        const COleDateTime d = arrowDay;
        BOOL scrolled = FALSE;
        if (d < rangeStart) {
            OnVScroll(SB_LINEUP, 0, nullptr);
            scrolled = TRUE;
        } else if (d >= rangeStart + COleDateTimeSpan(double(GetViewDuration()))) {
            OnVScroll(SB_LINEDOWN, 0, nullptr);
            scrolled = TRUE;
        }
        // Once the view has scrolled, Shift no longer stretches: the selection collapses to the
        // target day.
        if (shift && !scrolled) {
            SetSelection(m_dtSelectionStart, d, TRUE);
            if (d <= m_dtDate)
                m_dtDate = d;
        } else {
            m_dtDate = d;
            SetSelection(d, d, TRUE);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CZUDPPlannerView::SetLayoutSwitch(BOOL& bSwitch, BOOL bValue)
{
    // An unchanged value costs no layout. The new value is stored first so that the layout already
    // reads it.
    if (bSwitch == bValue)
        return;
    bSwitch = bValue;
    AdjustLayout(TRUE);
}

BOOL CZUDPPlannerView::BeginAppointmentPlacement(CZUDPAppointmentArray* lists[2])
{
    // Callers must expect lists[1] to be null. The count below includes dragged copies that are
    // not shown, so TRUE does not promise that there is something to place.
    CZUDPAppointmentArray& queried = GetQueriedAppointments();
    lists[0] = &queried;
    lists[1] = IsDragAppointmentsShown() ? &m_DragAppointments : nullptr;
    const BOOL place =
        (queried.GetSize() != 0 || m_DragAppointments.GetSize() != 0) && m_ViewRects.GetSize() == GetViewDuration();
    if (!place)
        ClearUpDownIcons();
    // Without day cells to place them in, the appointments keep none of
    // an earlier layout's rectangles either (no hit, no paint there).
    for (int l = 0; l < 2; ++l) {
        CZUDPAppointmentArray* list = lists[l];
        if (list == nullptr)
            continue;
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            if (list->GetAt(i) != nullptr)
                list->GetAt(i)->ResetDraw();
    }
    return place;
}

// ---- hit testing -----------------------------------------------------------------------

int CZUDPPlannerView::HitTestArea(const CPoint& point) const
{
    // Up icons are tested before down icons, so they win where the two overlap. The rest of the
    // view rectangle is plain client area here; finer areas such as captions come from a view's
    // override.
    if (!m_rectView.PtInRect(point))
        return ZUDP_PLANNER_HIT_NOWHERE;
    for (INT_PTR i = 0; i < m_UpRects.GetSize(); ++i)
        if (m_UpRects[i].PtInRect(point))
            return ZUDP_PLANNER_HIT_ICON_UP;
    for (INT_PTR i = 0; i < m_DownRects.GetSize(); ++i)
        if (m_DownRects[i].PtInRect(point))
            return ZUDP_PLANNER_HIT_ICON_DOWN;
    return ZUDP_PLANNER_HIT_CLIENT;
}

int CZUDPPlannerView::HitTestAppointment(const CPoint& point) const
{
    // The cast is needed because the virtual lookup is not const. The appointment's codes 1 to 6
    // shift by 10, so its top edge, 3, becomes 13; a code outside that range counts as no hit.
    CZUDPAppointment* pApp = const_cast<CZUDPPlannerView*>(this)->GetAppointmentFromPoint(point);
    if (pApp == nullptr)
        return ZUDP_PLANNER_HIT_NOWHERE;
    const int hit = pApp->HitTest(point);
    if (hit >= ZUDP_APPOINTMENT_HIT_INSIDE && hit <= ZUDP_APPOINTMENT_HIT_RIGHT)
        return hit + ZUDP_PLANNER_HIT_APPOINTMENT - ZUDP_APPOINTMENT_HIT_INSIDE;
    return ZUDP_PLANNER_HIT_NOWHERE;
}

int CZUDPPlannerView::HitTest(const CPoint& point) const
{
    // Icons and captions lie above the appointments.
    const int area = HitTestArea(point);
    if (area != ZUDP_PLANNER_HIT_NOWHERE && area != ZUDP_PLANNER_HIT_CLIENT)
        return area;
    // Over an icon or caption the appointment is not asked at all. Elsewhere it takes precedence,
    // and without one the area code stands.
    const int app = HitTestAppointment(point);
    return app != ZUDP_PLANNER_HIT_NOWHERE ? app : area;
}

BOOL CZUDPPlannerView::CanResizeAt(int nHitCode) const
{
    if (IsReadOnly())
        return FALSE;
    // Relies on the four edge codes, 13 to 16, being consecutive. Inside (11) and the move code
    // (12) do not resize.
    return nHitCode >= ZUDP_PLANNER_HIT_APPOINTMENT_TOP && nHitCode <= ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT;
}

BOOL CZUDPPlannerView::IsCaptureMove() const
{
    // With an appointment captured, the code from the press decides; otherwise the appointment
    // under the cursor at this moment does, with the screen position turned into client
    // coordinates first. In a read-only planner nothing resizes, so an edge counts as a move too.
    int code = m_nCapturedHitCode;
    if (m_pCapturedAppointment == nullptr) {
        POINT cursor = {0, 0};
        g_frameworkSeams.cursorPos(&cursor);
        ScreenToClient(&cursor);
        code = HitTestAppointment(cursor);
    }
    return code >= ZUDP_PLANNER_HIT_APPOINTMENT && !CanResizeAt(code);
}

BOOL CZUDPPlannerView::IsCaptureUnchanged() const
{
    // Dates are compared by value only when both are valid; two dates sharing the same non-valid
    // status count as unchanged.
    return m_dtCaptureCursor.GetStatus() == m_dtCaptureCurrent.GetStatus() &&
           (m_dtCaptureCursor.GetStatus() != COleDateTime::valid || m_dtCaptureCursor == m_dtCaptureCurrent) &&
           m_nCursorArea == m_nCaptureArea && m_nCursorResource == m_nCaptureResource;
}

// ---- activation ---------------------------------------------------------------------------

void CZUDPPlannerView::OnActivate(CZUDPPlannerManagerCtrl* pPlanner, const CZUDPPlannerView* pOldView)
{
    (void)pOldView;
    // A second activation is ignored and does not switch to another control; the view must be
    // deactivated first.
    if (m_bActive)
        return;
    // The control must be attached before the query, which goes through m_pPlanner. Scroll values
    // left from an earlier activation are cleared before the layout.
    m_pPlanner = pPlanner;
    m_bActive = true;
    m_nScrollPage = 0;
    m_nScrollTotal = 0;
    m_nScrollOffset = 0;
    QueryAppointments();
    if (HasPlannerWindow()) {
        UpdateResources();
        AdjustLayout(TRUE);
    }
}

void CZUDPPlannerView::OnDeactivate(CZUDPPlannerManagerCtrl* pPlanner)
{
    (void)pPlanner;
    if (!m_bActive)
        return;
    // Closed while m_pPlanner is still set, so the closing can still reach the control.
    CloseAppointmentEdit();
    m_bActive = false;
    m_pPlanner = nullptr;
}

void CZUDPPlannerView::AddUpDownIcons(BYTE nFlags, const CRect& rectDay)
{
    (void)nFlags;
    (void)rectDay;
}

CString CZUDPPlannerView::GetToolTipText(const CPoint& point)
{
    CZUDPAppointment* pApp = GetAppointmentFromPoint(point);
    return pApp != nullptr ? pApp->GetToolTipText() : CString();
}

BOOL CZUDPPlannerView::EnsureAppointmentVisible(CZUDPAppointment* pApp, BOOL bAnyPart)
{
    (void)pApp;
    (void)bAnyPart;
    return FALSE;
}

// ---- what the view reads of its control ---------------------------------------------------

BOOL CZUDPPlannerView::HasPlannerWindow() const
{
    return m_pPlanner != nullptr && m_pPlanner->GetSafeHwnd() != nullptr;
}

void CZUDPPlannerView::RedrawPlanner() const
{
    // RDW_UPDATENOW paints before this call returns, so the view's data must already be consistent
    // when it is called.
    if (HasPlannerWindow())
        m_pPlanner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// A detached view answers as neither read-only, captured nor dragging.
BOOL CZUDPPlannerView::IsReadOnly() const { return m_pPlanner != nullptr && m_pPlanner->IsReadOnly(); }
BOOL CZUDPPlannerView::IsCaptured() const { return m_pPlanner != nullptr && m_pPlanner->m_bCaptured; }
BOOL CZUDPPlannerView::IsDragging() const { return m_pPlanner != nullptr && m_pPlanner->m_bDragDrop; }

DROPEFFECT CZUDPPlannerView::GetDragEffect() const
{
    return m_pPlanner != nullptr ? m_pPlanner->m_dragEffect : DROPEFFECT_NONE;
}

DWORD CZUDPPlannerView::GetDrawFlags() const { return m_pPlanner != nullptr ? m_pPlanner->GetDrawFlags() : 0; }

CZUDPAppointmentArray& CZUDPPlannerView::GetQueriedAppointments() const
{
    // Detached views see an empty list of their own.
    static CZUDPAppointmentArray none;
    // Emptied on each call, so entries that a detached caller added do not show up for the next
    // one. All detached views share this one list.
    none.RemoveAll();
    return m_pPlanner != nullptr ? m_pPlanner->GetQueriedAppointments() : none;
}

CList<CZUDPAppointment*, CZUDPAppointment*>& CZUDPPlannerView::GetSelectedAppointments() const
{
    static CList<CZUDPAppointment*, CZUDPAppointment*> none;
    none.RemoveAll();
    return m_pPlanner != nullptr ? m_pPlanner->GetSelectedAppointments() : none;
}

void CZUDPPlannerView::ClearAppointmentSelection(BOOL bRedraw)
{
    if (m_pPlanner != nullptr)
        m_pPlanner->ClearAppointmentSelection(bRedraw);
}

void CZUDPPlannerView::SelectAppointment(CZUDPAppointment* pApp, BOOL bSelect, BOOL bRedraw)
{
    if (m_pPlanner != nullptr)
        m_pPlanner->SelectAppointment(pApp, bSelect, bRedraw);
}

void CZUDPPlannerView::ScreenToClient(LPPOINT point) const
{
    if (HasPlannerWindow())
        ::ScreenToClient(m_pPlanner->GetSafeHwnd(), point);
}

void CZUDPPlannerView::StartEditTimer()
{
    if (!HasPlannerWindow() || m_nEditTimer != 0)
        return;
    // A nonzero handle marks the timer as running and keeps a second click from restarting it; if
    // SetTimer fails with 0, the next call tries again. With a double-click time of 500 ms the
    // delay is 166 ms.
    m_nEditTimer = m_pPlanner->SetTimer(ZUDP_PLANNER_TIMER_EDIT, g_plannerSeams.doubleClickTime() / 3, nullptr);
}

void CZUDPPlannerView::StopEditTimer()
{
    if (!HasPlannerWindow() || m_nEditTimer == 0)
        return;
    m_pPlanner->KillTimer(ZUDP_PLANNER_TIMER_EDIT);
    m_nEditTimer = 0;
}

BOOL CZUDPPlannerView::IsDragAppointmentsShown() const
{
    if (m_DragAppointments.GetSize() == 0)
        return FALSE;
    // A move back at its starting point hides the copies, as the original already stands there. A
    // copy shows them at once, and so does a set of copies when the control is not dragging.
    return !IsDragging() || (GetDragEffect() & DROPEFFECT_COPY) != 0 || !IsCaptureUnchanged();
}

CSize CZUDPPlannerView::GetClockIconSize() const
{
    if (m_pPlanner == nullptr || m_pPlanner->GetClockIcons() == nullptr)
        return CSize(0, 0);
    return m_pPlanner->GetClockIcons()->GetIconSize();
}

void CZUDPPlannerView::DrawClockIcon(CDC* pDC, const CPoint& point, const COleDateTime& time) const
{
    if (m_pPlanner != nullptr && m_pPlanner->GetClockIcons() != nullptr)
        m_pPlanner->GetClockIcons()->DrawTime(pDC, point, time);
}

void CZUDPPlannerView::AddToolTipRect(const CRect& rect)
{
    if (m_pPlanner != nullptr)
        m_pPlanner->AddToolTip(rect);
}

void CZUDPPlannerView::UpdateToolTipsIfNeeded()
{
    if (!m_bUpdateToolTipInfo)
        return;
    if (m_pPlanner != nullptr)
        m_pPlanner->UpdateToolTips();
    // The request is dropped even when no control is attached.
    m_bUpdateToolTipInfo = FALSE;
}

// ---- helpers --------------------------------------------------------------------------

void CZUDPPlannerView::FormatDate(const COleDateTime& date, CString& strText, LPCSTR lpszFormat)
{
    strText = g_plannerSeams.formatDate(date, lpszFormat);
}

CString CZUDPPlannerView::GetDateSeparator() { return g_plannerSeams.localeInfo(LOCALE_SDATE); }
CString CZUDPPlannerView::GetTimeSeparator() { return g_plannerSeams.localeInfo(LOCALE_STIME); }

CString CZUDPPlannerView::GetAmPmDesignator(BOOL bAm)
{
    // Can be empty, since a locale need not have designators.
    return g_plannerSeams.localeInfo(bAm ? LOCALE_S1159 : LOCALE_S2359);
}

BOOL CZUDPPlannerView::Is24HourClock() { return LocaleFlagIs(LOCALE_ITIME, '1'); }
BOOL CZUDPPlannerView::IsDayBeforeMonth() { return LocaleFlagIs(LOCALE_IDATE, '1'); }

BOOL CZUDPPlannerView::IsAppointmentOnDate(const CZUDPAppointment* pApp, const COleDateTime& date)
{
    if (pApp == nullptr)
        return FALSE;
    // All-day appointments are passed as such because the date rule takes that into account beside
    // start and finish.
    return PlannerDates::IsOnDate(pApp->GetStart(), pApp->GetFinish(), pApp->IsAllDay(), date);
}

void CopyAppointmentList(const CList<CZUDPAppointment*, CZUDPAppointment*>& source,
                         CList<CZUDPAppointment*, CZUDPAppointment*>& target)
{
    // The two must be different lists, since the target is emptied before the source is read. Only
    // pointers are copied; the appointments stay with their owner.
    target.RemoveAll();
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;)
        target.AddTail(source.GetNext(pos));
}
