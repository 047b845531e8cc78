// The day view's dates and input: the range rules, the snapping of the
// time selection to slots and the fully selected days, the date under a
// point, the keyboard, whole-day selection in the bands, activation and
// the day view's part of dragging appointments over it.
#include "ui/planner/ZUDPPlannerViewDay.h"

#include <cmath>

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

namespace {

// The scroll effect of a drag over the grid.
const DROPEFFECT kDropEffectScroll = DROPEFFECT(0x80000000);

// The raw value 0.0 (midnight of 30 December 1899) stands for no date; the mouse and drag handlers
// below leave their state alone when a point gives it.
BOOL IsZeroDay(const COleDateTime& date) { return date.GetStatus() == COleDateTime::valid && date.m_dt == 0.0; }

// The fields must be in range: a minute of 60 or a negative one gives an invalid date, not the
// next or previous hour. The slot helpers below therefore keep their minutes within 0 to 59.
COleDateTime AtTime(const COleDateTime& date, int hour, int minute, int second)
{
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, minute, second);
}

// An end moved to its slot: a slot end (second 59) stays one, anything
// else becomes its slot's start.
COleDateTime ToSlot(const COleDateTime& date, int u)
{
    // An invalid date has no usable fields to build from, so it passes through unchanged.
    if (date.GetStatus() != COleDateTime::valid)
        return date;
    // With u = 30, 09:47:10 is in slot 1 and becomes 09:30:00, while 09:59:59 gives minute 2 * 30
    // - 1 and stays 09:59:59. The slot is counted within the hour, which needs a u that divides
    // 60.
    const int slot = date.GetMinute() / u;
    return date.GetSecond() == 59 ? AtTime(date, date.GetHour(), (slot + 1) * u - 1, 59)
                                  : AtTime(date, date.GetHour(), slot * u, 0);
}

// A slot end made the start of its slot.
COleDateTime SlotEndToStart(const COleDateTime& date, int u)
{
    if (date.GetStatus() != COleDateTime::valid || date.GetSecond() != 59)
        return date;
    // With u = 30, 09:59:59 becomes 09:30:00. The date must be a true slot end, as ToSlot leaves
    // it: 09:10:59 would give a negative minute.
    return AtTime(date, date.GetHour(), date.GetMinute() - u + 1, 0);
}

// A slot start made the end of the slot of the minute given.
COleDateTime SlotStartToEnd(const COleDateTime& date, int minute, int u)
{
    if (date.GetStatus() != COleDateTime::valid || date.GetSecond() != 0)
        return date;
    // The minute must be a slot start: with u = 30, minute 30 gives 59 and second 59. Only the
    // hour and the day come from the date.
    return AtTime(date, date.GetHour(), minute + u - 1, 59);
}

// Seconds since midnight.
int SecondOfDay(const COleDateTime& date) { return (date.GetHour() * 60 + date.GetMinute()) * 60 + date.GetSecond(); }

// Hours.minutes (9.30 is 09:30) as hour and minute.
void SplitHoursMinutes(double value, int& hour, int& minute)
{
    // 17.30 gives 17 and 30. The fraction is rounded because 0.30 has no exact binary form and
    // truncating could lose a minute. A fraction above .59 is held at 59, so 9.75 reads as 09:59.
    hour = int(std::floor(value));
    minute = int(std::lround((value - hour) * 100.0));
    if (minute > 59)
        minute = 59;
}

} // namespace

// ---- range --------------------------------------------------------------------------------

COleDateTime CZUDPPlannerViewDay::CalculateDateStart(const COleDateTime& date) const
{
    (void)date;
    // The argument is ignored and m_dtDate decides, so a caller has to set the current date before
    // calling, as OnKeyDown does.
    if (m_dtDateStart <= m_dtDate && m_dtDate <= m_dtDateEnd)
        return m_dtDateStart;
    // One day toward the current date.
    const COleDateTime start = PlannerDates::TruncateToDay(m_dtDateStart);
    // One day at most, however far away the current date is. With 10 to 12 May shown, 13 May gives
    // a start of 11 May, which brings the 13th in as the last day; 9 May gives 9 May.
    return m_dtDate < start ? start - COleDateTimeSpan(1.0) : start + COleDateTimeSpan(1.0);
}

// ---- selection ------------------------------------------------------------------------------

BOOL CZUDPPlannerViewDay::IsDateInSelection(const COleDateTime& date) const
{
    if (IsSameDay(date, m_dtSelectionStart) && IsSameDay(date, m_dtSelectionEnd)) {
        // The selection may run backwards, so the earlier end is looked up first. Comparing whole
        // seconds lets dates match that were computed in different ways and differ in the last
        // bits.
        const COleDateTime& earlier = m_dtSelectionStart < m_dtSelectionEnd ? m_dtSelectionStart : m_dtSelectionEnd;
        if (SecondOfDay(date) == SecondOfDay(earlier))
            return TRUE;
    }
    return CZUDPPlannerView::IsDateInSelection(date);
}

// The direction of the selection is kept; whichever end is later gets the last second of its slot.
// With u = 30, (10:00, 11:00) becomes 10:00:00 to 11:29:59, and (11:00, 10:00) becomes 11:29:59 to
// 10:00:00.
void CZUDPPlannerViewDay::SetSelection(const COleDateTime& sel1, const COleDateTime& sel2, BOOL bRedraw)
{
    if (m_pPlanner == nullptr)
        return;
    const int u = GetSlotMinutes();
    // Taken before the snapping, since two different times in one slot become equal by it. Ends
    // equal on entry mean that one slot, written forwards.
    const BOOL equalOnEntry = sel1 == sel2;
    // Each end to its slot; equal ends too, so that an end off a slot
    // boundary cannot become a minute past 59 below.
    COleDateTime start = ToSlot(sel1, u);
    COleDateTime end = ToSlot(sel2, u);
    if (start < end || equalOnEntry) {
        start = SlotEndToStart(start, u);
        // For equal ends the minute comes from the start, which is a slot start by now. If both
        // ends came in as 09:59:59, the start is now 09:30:00 and the end, already at second 59,
        // stays.
        end = SlotStartToEnd(end, equalOnEntry ? start.GetMinute() : end.GetMinute(), u);
    } else {
        // Ends that differed but fell into one slot also come here: 09:35 and 09:50 with u = 30
        // become 09:59:59 and 09:30:00.
        end = SlotEndToStart(end, u);
        start = SlotStartToEnd(start, start.GetMinute(), u);
    }

    const int days = GetViewDuration();
    // The marks are written only when the array already has one entry per shown day; otherwise
    // they stay as they were.
    if (days == m_arDayFullySelected.GetSize()) {
        const COleDateTime& lo = start < end ? start : end;
        const COleDateTime& hi = start < end ? end : start;
        // Date order (the continuous form, half a second of tolerance):
        // before 1900 the raw values of a day's times run backwards.
        for (int d = 0; d < days; ++d) {
            const COleDateTime day = PlannerDates::TruncateToDay(m_dtDateStart) + COleDateTimeSpan(double(d));
            const COleDateTime last = day + PlannerDates::kDayLessOneSecond;
            // A day counts only if it is covered from 00:00:00 to 23:59:59: Monday 09:00 to the
            // end of Tuesday marks Tuesday alone.
            m_arDayFullySelected[d] = lo <= day && last <= hi ? 1 : 0;
        }
    }
    CZUDPPlannerView::SetSelection(start, end, bRedraw);
}

// ---- date under a point -----------------------------------------------------------------------

COleDateTime CZUDPPlannerViewDay::GetDateFromPoint(const CPoint& point) const
{
    // Without a time scale the first day column starts at the view's left edge.
    const int gridLeft = m_rectTimeScale.IsRectEmpty() ? m_rectView.left : m_rectTimeScale.right;
    const int days = GetViewDuration();
    COleDateTime date = PlannerDates::TruncateToDay(m_dtDateStart);
    if (days > 1) {
        // A narrow control with many days still has columns a pixel wide.
        int width = RoundToInt(double(m_rectView.right - gridLeft) / days);
        if (width < 1)
            width = 1;
        // Over a grid 700 pixels wide with 7 days, a point 349 pixels from the left is in column
        // 2, the third day.
        const int index = (point.x - gridLeft) / width;
        date += COleDateTimeSpan(double(index));
        // The rounded width can leave pixels over at the right: 500 pixels for 7 days give columns
        // of 71, and pixels 497 to 499 would fall in an eighth column. They count as the last day.
        const COleDateTime lastDay = PlannerDates::TruncateToDay(m_dtDateEnd);
        if (date > lastDay)
            date = lastDay;
    }
    if (m_rectTimeScale.PtInRect(point))
        date = PlannerDates::TruncateToDay(m_dtDate);
    if (point.y <= m_rectView.top && m_nScrollOffset == 0)
        return date;
    const int row = GetRowStep();
    // With rows of 20 pixels, 30-minute slots and 18 rows scrolled away, 10 pixels below the
    // grid's top give (360 + 10) / 20 = 18, so 09:00. In a scrolled view a point in the bands gets
    // a time of day too, from the rows hidden above, so callers that want the day must truncate.
    const int minutes = GetSlotMinutes() * ((m_nScrollOffset * row + point.y - m_rectView.top) / row);
    return date + COleDateTimeSpan(0, 0, minutes, 0);
}

// ---- keyboard --------------------------------------------------------------------------------

BOOL CZUDPPlannerViewDay::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    // An open in-place edit, or a resize in progress, ends first: moving
    // the range would query again and delete the appointment being resized.
    if ((HasPlannerWindow() && ::GetDlgItem(m_pPlanner->GetSafeHwnd(), 2) != nullptr) ||
        m_pCapturedAppointment != nullptr) {
        if (HasPlannerWindow())
            m_pPlanner->SendMessage(WM_CANCELMODE);
        // The key is used up by ending the edit or resize; it does not move the selection as well.
        return TRUE;
    }
    if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_HOME && nChar != VK_END && nChar != VK_LEFT &&
        nChar != VK_RIGHT && nChar != VK_UP && nChar != VK_DOWN)
        return FALSE;

    const BOOL shift = IsKeyDown(VK_SHIFT);
    const int u = GetSlotMinutes();
    const COleDateTimeSpan slot(0, 0, u, 0);
    // K is the anchor and N the end that the keys move. Both are held as slot starts so that
    // adding spans lands on slot boundaries; SetSelection restores the last second of the later
    // one.
    COleDateTime K = SlotEndToStart(m_dtSelectionStart, u);
    COleDateTime N = SlotEndToStart(m_dtSelectionEnd, u);
    const COleDateTime day = PlannerDates::TruncateToDay(m_dtDate);
    // 23:30 for 30-minute slots, 23:00 for hour slots.
    const COleDateTime lastSlot = day + COleDateTimeSpan(0, 23, 60 - u, 0);
    const int days = GetViewDuration();
    const COleDateTime rangeStart = PlannerDates::TruncateToDay(m_dtDateStart);

    if (nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_HOME || nChar == VK_END) {
        int scrollTo = -1;
        if (nChar == VK_PRIOR || nChar == VK_NEXT) {
            const int old = m_nScrollOffset;
            OnVScroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr);
            // If the grid could not scroll any further, the moving end jumps to the first or last
            // slot of the current day. Otherwise it moves by the rows of a page: 16 rows of 30
            // minutes are 8 hours.
            if (m_nScrollOffset == old)
                N = nChar == VK_PRIOR ? day : lastSlot;
            else
                N += COleDateTimeSpan(0, 0, (nChar == VK_PRIOR ? -1 : 1) * m_nScrollPage * u, 0);
        } else {
            int hour = 0, minute = 0;
            if (nChar == VK_HOME) {
                SplitHoursMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourStart() : 9.0, hour, minute);
                minute = minute / u * u;
            } else {
                SplitHoursMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourEnd() : 18.0, hour, minute);
                minute = minute / u * u;
                // End goes to the slot before the one in which working time ends: for 18.00 and u
                // = 30 the minute 0 borrows an hour, 17:60, and the subtraction below gives 17:30.
                if (minute < u) {
                    if (hour > 0)
                        hour -= 1;
                    minute = 60;
                }
                minute -= u;
            }
            N = day + COleDateTimeSpan(0, hour, minute, 0);
            const int row = (hour * 60 + minute) / u;
            // A row already in view causes no scrolling. Otherwise Home puts its row at the top
            // and End at the bottom: row 35 with a page of 16 scrolls to 20, showing rows 20 to
            // 35.
            if (row < m_nScrollOffset || row >= m_nScrollOffset + m_nScrollPage)
                scrollTo = nChar == VK_HOME ? row : row + 1 - m_nScrollPage;
        }
        if (!shift)
            K = N;
        if (scrollTo >= 0)
            OnVScroll(SB_THUMBPOSITION, UINT(scrollTo), nullptr);
        SetSelection(K, N, TRUE);
        return TRUE;
    }

    // Set when the step leaves the shown range. The selection then shrinks to one slot at the new
    // place, even with Shift held.
    BOOL anchorAlong = FALSE;
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        const COleDateTime& earlier = K < N ? K : N;
        const COleDateTime& later = K < N ? N : K;
        COleDateTimeSpan step(1.0);
        // With Shift the moving end decides whether the edge is reached, without it the outer end
        // of the selection. At the edge the step comes from the virtual GetPrevDate or GetNextDate
        // instead of being one day.
        if (nChar == VK_LEFT && IsSameDay(shift ? N : earlier, rangeStart)) {
            step = rangeStart - PlannerDates::TruncateToDay(GetPrevDate());
            anchorAlong = TRUE;
        } else if (nChar == VK_RIGHT &&
                   IsSameDay(shift ? N : later, rangeStart + COleDateTimeSpan(double(days - 1)))) {
            step = PlannerDates::TruncateToDay(GetNextDate()) - rangeStart;
            anchorAlong = TRUE;
        }
        if (nChar == VK_LEFT) {
            N -= step;
            if (anchorAlong)
                K -= step;
        } else {
            N += step;
            if (anchorAlong)
                K += step;
        }
    } else {
        const COleDateTime before = N;
        N += nChar == VK_UP ? -slot : slot;
        if (N < rangeStart && days > 1) {
            const COleDateTimeSpan back = rangeStart - PlannerDates::TruncateToDay(GetPrevDate());
            // The step by a slot is dropped here: the end keeps its time of day and moves back by
            // whole days.
            N = before - back;
            K -= back;
            anchorAlong = TRUE;
        } else if (N < day) {
            // Inside the range, Up and Down stop at the first and last slot of the current day and
            // do not run into the neighbouring day.
            N = day;
        }
        if (N > m_dtDateEnd && days > 1) {
            const COleDateTimeSpan forward = PlannerDates::TruncateToDay(GetNextDate()) - rangeStart;
            N = before + forward;
            K += forward;
            anchorAlong = TRUE;
        } else if (N > lastSlot) {
            N = lastSlot;
        }
    }
    if (!shift || anchorAlong)
        K = N;

    if (!IsSameDay(N, m_dtDate)) {
        // Must be set before CalculateDateStart, which reads the current date from the member.
        m_dtDate = PlannerDates::TruncateToDay(N);
        BOOL moved = FALSE;
        if (m_dtDate < m_dtDateStart || m_dtDate > m_dtDateEnd) {
            m_dtDateStart = CalculateDateStart(m_dtDate);
            // The number of days stays the same: 3 days from 11 May end on 13 May at 23:59:59.
            m_dtDateEnd = m_dtDateStart + COleDateTimeSpan(double(days - 1)) + PlannerDates::kDayLessOneSecond;
            moved = TRUE;
        }
        // Follows the range update because the marks of fully selected days are counted from
        // m_dtDateStart. After a move the redraw is held back, since the appointments and the
        // layout still belong to the old range.
        SetSelection(K, N, !moved);
        if (moved) {
            QueryAppointments();
            AdjustLayout(TRUE);
        }
        return TRUE;
    }
    SetSelection(K, N, TRUE);
    if (m_nScrollTotal > 0 && m_nScrollPage > 0) {
        // The two corners can lie in different day columns, so only the times of day are compared
        // below. The bottom point is just past the view, so its slot is the first one that counts
        // as out of sight.
        const COleDateTime top = GetDateFromPoint(CPoint(m_rectView.left, m_rectView.top));
        const COleDateTime bottom = GetDateFromPoint(CPoint(m_rectView.right - 1, m_rectView.bottom));
        if (nChar == VK_UP) {
            if (SecondOfDay(K) < SecondOfDay(top))
                OnVScroll(SB_LINEUP, 0, nullptr);
        } else if (SecondOfDay(N) >= SecondOfDay(bottom)) {
            OnVScroll(SB_LINEDOWN, 0, nullptr);
        }
    }
    return TRUE;
}

// ---- mouse in the bands -------------------------------------------------------------------------

void CZUDPPlannerViewDay::SelectWholeDays(const COleDateTime& clicked, BOOL bFromAnchor, COleDateTime& start,
                                          COleDateTime& end) const
{
    const COleDateTime day = PlannerDates::TruncateToDay(clicked);
    start = day;
    end = day + PlannerDates::kDayLessOneSecond;
    if (!bFromAnchor)
        return;
    // The start stays on the anchor's day in either direction, so the next extension finds the
    // same anchor by truncating it. Anchor Wednesday and a click on Monday give Wednesday 23:59:59
    // to Monday 00:00:00.
    const COleDateTime anchor = PlannerDates::TruncateToDay(m_dtSelectionStart);
    if (anchor < day) {
        start = anchor;
    } else {
        // Written backwards: the anchor day's last second to the clicked day.
        start = anchor + PlannerDates::kDayLessOneSecond;
        end = day;
    }
}

BOOL CZUDPPlannerViewDay::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int area = HitTestArea(point);
    // The band areas are tested as a range of codes, so the order of these constants matters.
    if (area < ZUDP_PLANNER_HIT_HEADER || area > ZUDP_PLANNER_HIT_HEADER_RESOURCE)
        return CZUDPPlannerView::OnLButtonDown(nFlags, point);
    // Read before the appointments are deselected; the early return below needs it to know whether
    // a redraw is still due.
    const BOOL redraw = GetSelectedAppointments().GetCount() > 0;
    // The parent hears of each appointment deselected and may end the
    // control, with this view.
    const HWND hPlanner = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    ClearAppointmentSelection(FALSE);
    // The window handle was copied to a local because this object may be gone by now; no member
    // may be touched on this path.
    if (hPlanner != nullptr && !IsLiveWindow(hPlanner))
        return FALSE;
    const UINT resource = GetResourceFromPoint(point);
    const COleDateTime date = GetDateFromPoint(point);
    const COleDateTime day = PlannerDates::TruncateToDay(date);
    if (IsZeroDay(day) || (day == m_dtDate && day == m_dtSelectionStart && day == m_dtSelectionEnd &&
                           resource == GetCurrentResourceID())) {
        if (redraw)
            RedrawPlanner();
        return TRUE;
    }
    m_dtDate = day;
    COleDateTime start, end;
    // Shift extends the selection only where the click is not on an appointment; on one, the
    // clicked day alone is selected.
    SelectWholeDays(day, (nFlags & MK_SHIFT) != 0 && HitTest(point) < ZUDP_PLANNER_HIT_APPOINTMENT, start, end);
    SetCurrentResourceID(resource, FALSE, TRUE);
    SetSelection(start, end, TRUE);
    return TRUE;
}

BOOL CZUDPPlannerViewDay::OnMouseMove(UINT nFlags, CPoint point)
{
    const int area = HitTestArea(point);
    const BOOL editOpen = HasPlannerWindow() && ::GetDlgItem(m_pPlanner->GetSafeHwnd(), 2) != nullptr;
    // Whole days are selected only while the mouse is captured, no appointment is being dragged,
    // no edit is open and the pointer is in the bands. Everything else is the base's.
    if (!IsCaptured() || IsDragging() || editOpen || area < ZUDP_PLANNER_HIT_HEADER ||
        area > ZUDP_PLANNER_HIT_HEADER_RESOURCE)
        return CZUDPPlannerView::OnMouseMove(nFlags, point);
    const COleDateTime date = GetDateFromPoint(point);
    if (IsZeroDay(date))
        return TRUE;
    // Moves that stay on the same date and area change nothing, so the selection is not set and
    // redrawn for each pixel.
    if (date != m_dtCaptureCursor || area != m_nCursorArea) {
        m_dtCaptureCursor = date;
        m_nCursorArea = area;
        COleDateTime start, end;
        SelectWholeDays(date, TRUE, start, end);
        SetSelection(start, end, TRUE);
    }
    return TRUE;
}

// ---- activation and editing -----------------------------------------------------------------------

COleDateTime CZUDPPlannerViewDay::GetFirstWorkingSlot(const COleDateTime& day) const
{
    int hour = 0, minute = 0;
    SplitHoursMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourStart() : 9.0, hour, minute);
    const int u = GetSlotMinutes();
    // A start of 9.45 with 30-minute slots gives 09:30, the slot that contains it.
    return PlannerDates::TruncateToDay(day) + COleDateTimeSpan(0, hour, minute / u * u, 0);
}

void CZUDPPlannerViewDay::OnActivate(CZUDPPlannerManagerCtrl* pPlanner, const CZUDPPlannerView* pOldView)
{
    if (pOldView != nullptr)
        m_dtDate = pOldView->GetDate();
    m_dtDateStart = PlannerDates::TruncateToDay(m_dtDate);
    m_dtDateEnd = m_dtDateStart + PlannerDates::kDayLessOneSecond;
    // The base gets no old view, as the date has been taken over and the range set to that single
    // day above.
    CZUDPPlannerView::OnActivate(pPlanner, nullptr);
    // Has to come after the base call: SetSelection does nothing while the view has no planner.
    const COleDateTime first = GetFirstWorkingSlot(m_dtDateStart);
    SetSelection(first, first + COleDateTimeSpan(0, 0, GetSlotMinutes() - 1, 59), TRUE);
}

void CZUDPPlannerViewDay::EditAppointment(CZUDPAppointment* pApp)
{
    if (pApp == nullptr || !HasPlannerWindow())
        return;
    // A timed box scrolled up past the grid's top would open its edit over the bands, so it is not
    // edited.
    if (pApp->IsAllDay() || pApp->IsLong() || pApp->GetEditRect(COleDateTime(0.0)).top >= m_rectView.top)
        pApp->BeginEditing(m_pPlanner);
}

// ---- dragging over the day view ---------------------------------------------------------------------

DROPEFFECT CZUDPPlannerViewDay::OnDragScroll(DWORD dwKeyState, CPoint point)
{
    (void)dwKeyState;
    (void)point;
    return kDropEffectScroll;
}

// The dragged copies are rebuilt only when the effect, date, area or resource differs from the
// last call. m_bDragChanged reports the outcome: 0 for no change, 1 for a change within the
// present layout, 2 for a new layout.
DROPEFFECT CZUDPPlannerViewDay::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    const DROPEFFECT effect = GetDropEffect(dwKeyState, point);
    const DROPEFFECT previous = GetDragEffect();
    const BOOL wasUnchanged = IsCaptureUnchanged();
    m_bDragChanged = 0;

    if (effect == DROPEFFECT_NONE) {
        if (effect == previous)
            return DROPEFFECT_NONE;
        if (m_pDragStorage == nullptr)
            m_pDragStorage = new CZUDPAppointmentStorage;
        EmptyDragAppointments();
        // Copies taken out of the all-day band can change the rows it needs, hence the 2.
        m_bDragChanged = previous != DROPEFFECT_NONE && m_nCursorArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY ? 2 : 1;
        return DROPEFFECT_NONE;
    }

    BOOL dateChanged = FALSE, areaChanged = FALSE, resourceChanged = FALSE;
    const int oldArea = m_nCursorArea;
    const COleDateTime date = GetDateFromPoint(point);
    if (!IsZeroDay(date) && date != m_dtCaptureCursor) {
        m_dtCaptureCursor = date;
        dateChanged = TRUE;
    }
    int area = HitTestArea(point);
    // Leaving the all-day band up into the captions keeps it.
    if (m_nCursorArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY &&
        (area == ZUDP_PLANNER_HIT_HEADER || area == ZUDP_PLANNER_HIT_HEADER_RESOURCE))
        area = ZUDP_PLANNER_HIT_HEADER_ALLDAY;
    if (area != m_nCursorArea) {
        m_nCursorArea = area;
        areaChanged = TRUE;
    }
    const UINT resource = GetResourceFromPoint(point);
    if (resource != m_nCursorResource) {
        m_nCursorResource = resource;
        resourceChanged = TRUE;
    }
    if (effect == previous && !dateChanged && !areaChanged && !resourceChanged) {
        m_bDragChanged = IsCaptureUnchanged() != wasUnchanged ? 1 : 0;
        return effect;
    }

    if (m_pDragStorage == nullptr)
        m_pDragStorage = new CZUDPAppointmentStorage;
    EmptyDragAppointments();
    const BOOL inside = IsDragging();
    CZUDPAppointmentArray apps;
    if (LoadDragAppointments(pDataObject, inside ? COleDateTime(0.0) : m_dtCaptureCursor, apps) > 0 &&
        apps.GetSize() > 0) {
        if (inside) {
            // The distance runs from the date where the drag began, not from an appointment's
            // start, so the point where it was grabbed stays under the cursor. The span is kept
            // non-negative and the direction goes separately.
            const BOOL forward = m_dtCaptureCursor > m_dtCaptureCurrent;
            const COleDateTimeSpan span =
                forward ? m_dtCaptureCursor - m_dtCaptureCurrent : m_dtCaptureCurrent - m_dtCaptureCursor;
            CZUDPPlannerManagerCtrl::ShiftAppointments(apps, span, forward);
        }
        const BOOL overBand = m_nCursorArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY;
        for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
            CZUDPAppointment* pApp = apps[i];
            BOOL converted = FALSE;
            if (overBand && !pApp->IsAllDay()) {
                pApp->SetAllDay(TRUE);
                converted = TRUE;
            } else if (!overBand && (pApp->IsAllDay() || pApp->IsLong())) {
                // Long appointments count here although they are not all-day, because they too are
                // shown in the band and not in the grid.
                pApp->SetAllDay(FALSE);
                converted = TRUE;
            }
            // A converted copy loses its former times, the shift above included, and gets the
            // cursor's date for both ends. Copies that keep their kind keep their interval.
            if (converted)
                pApp->SetInterval(m_dtCaptureCursor, m_dtCaptureCursor);
            pApp->SetResourceID(m_nCursorResource);
        }
        StoreDragAppointments(apps);
    }
    const BOOL intoOrOutOfBand = areaChanged && (oldArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY ||
                                                 m_nCursorArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY);
    const BOOL bandMoved =
        m_nCursorArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY && (dateChanged || resourceChanged);
    // A changed effect needs a layout when the drag began in the all-day band, or when the copies
    // come back after a spot that allowed no drop.
    const BOOL effectChanged = effect != previous && (m_nCaptureArea == ZUDP_PLANNER_HIT_HEADER_ALLDAY ||
                                                      previous == DROPEFFECT_NONE);
    // 2: the all-day band may change height, so the whole view is laid out.
    m_bDragChanged = intoOrOutOfBand || bandMoved || effectChanged ? 2 : 1;
    return effect;
}
