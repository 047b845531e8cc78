// The month view: range, layout, placement, hit tests, keys and week
// steps.
#include "ui/planner/ZUDPPlannerViewMonth.h"

#include "ui/planner/ZUDPPlannerManagerCtrl.h"

// Turns a date into a block of whole weeks and lays that block out as a grid. The range setters
// keep m_dtDateStart on a week start and derive m_dtDateEnd from it and m_nDayCount. Layout then
// insets m_rectView for header and week bar, cuts the rest into cells and gives each appointment a
// line in the cells of its days, so the steps must run in that order. A cell's index is its day's
// offset from m_dtDateStart, which ties range, cells and placement together. Hit tests read the
// same rectangles, while keys work from the selection end.
IMPLEMENT_DYNCREATE(CZUDPPlannerViewMonth, CZUDPPlannerView)

namespace {

const COleDateTimeSpan kMonthOneDay(1.0);
const int kMonthMinimumDays = 14;
const int kMonthMaximumDays = 42;
const int kMonthDefaultDays = 35;
// The virtual scroll range: positions are week steps, pages five weeks.
const int kMonthScrollPage = 5;
const int kMonthScrollMaximum = 250;
// Half of the maximum, so there is equal room to step backwards and forwards from the initial
// position.
const int kMonthScrollStart = 125;

// Both ends belong to the range: a date equal to start or end is inside.
BOOL MonthOutside(const COleDateTime& date, const COleDateTime& start, const COleDateTime& end)
{
    return date > end || date < start;
}

} // namespace

CZUDPPlannerViewMonth::CZUDPPlannerViewMonth()
{
    RecomputeDateEnd();
}

CZUDPPlannerViewMonth::~CZUDPPlannerViewMonth()
{
    m_WeekBarRects.RemoveAll();
}

// Must follow each change of m_dtDateStart or m_nDayCount, since the range tests read the stored
// end. The count includes the first day: 35 days from 1 March give 34 days added and an end late
// on 4 April, so times during the last day still count as inside.
void CZUDPPlannerViewMonth::RecomputeDateEnd()
{
    m_dtDateEnd = m_dtDateStart + COleDateTimeSpan(double(m_nDayCount - 1)) + PlannerDates::kDayLessOneSecond;
    // The end is marked valid whatever the sum gave, so an invalid start has to be recognised by
    // the start's own status.
    m_dtDateEnd.SetStatus(COleDateTime::valid);
}

// ---- range ----------------------------------------------------------------------------------

int CZUDPPlannerViewMonth::GetEffectiveFirstDay() const
{
    // Numbered from 0 for Sunday, unlike the 1-based weekday that CalculateWeekStart takes.
    // AdjustRects needs this adjusted value to agree with the date range, or the cells would show
    // the wrong weekdays.
    const int first = CZUDPPlannerManagerCtrl::GetFirstDayOfWeek();
    return (first == 0 && m_bCompressWeekend) ? 1 : first;
}

COleDateTime CZUDPPlannerViewMonth::CalculateWeekStart(const COleDateTime& date, int nWeekday) const
{
    if (nWeekday == 1 && m_bCompressWeekend)
        nWeekday = 2;
    return GetWeekStartDate(date, nWeekday);
}

COleDateTime CZUDPPlannerViewMonth::GetEffectiveWeekStart(const COleDateTime& date) const
{
    // The +1 converts the control's 0-based day to the 1-based weekday; Sunday, 0, becomes 1 and
    // may then be replaced by Monday.
    return CalculateWeekStart(date, CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
}

COleDateTime CZUDPPlannerViewMonth::CalculateDateStart(const COleDateTime& date) const
{
    COleDateTime first;
    if (date.GetStatus() == COleDateTime::valid)
        first.SetDate(date.GetYear(), date.GetMonth(), 1);
    else
        first.SetStatus(COleDateTime::invalid);
    return GetEffectiveWeekStart(first);
}

void CZUDPPlannerViewMonth::OnActivate(CZUDPPlannerManagerCtrl* pPlanner, const CZUDPPlannerView* pOldView)
{
    // Taken over before the range is computed, because the range is built around m_dtDate. Without
    // an old view the date already held is used.
    if (pOldView != nullptr)
        m_dtDate = pOldView->GetDate();
    m_nDayCount = kMonthDefaultDays;
    m_dtDateStart = CalculateDateStart(PlannerDates::TruncateToDay(m_dtDate));
    RecomputeDateEnd();
    // Five rows can end before the month does. If the 1st is the last day of its week it sits at
    // index 6, and the last cell, index 34, is the 29th; a date on the 30th or 31st then falls
    // back to the first cell.
    if (MonthOutside(m_dtDate, m_dtDateStart, m_dtDateEnd))
        m_dtDate = m_dtDateStart;
    if (pOldView != nullptr)
        SetSelection(pOldView->GetSelectionStart(), pOldView->GetSelectionEnd(), FALSE);
    else
        SetSelection(m_dtDate, m_dtDate, FALSE);
    CZUDPPlannerView::OnActivate(pPlanner, nullptr);
}

void CZUDPPlannerViewMonth::SetDate(const COleDateTime& date)
{
    COleDateTime day = PlannerDates::TruncateToDay(date);
    // A date already on the grid leaves the rows where they are, so moving within the visible
    // weeks does not shift the range.
    if (MonthOutside(day, m_dtDateStart, m_dtDateEnd)) {
        // The week of the date becomes the first row.
        m_dtDateStart = GetEffectiveWeekStart(day);
        RecomputeDateEnd();
    }
    if (MonthOutside(day, m_dtDateStart, m_dtDateEnd))
        day = m_dtDateStart;
    CZUDPPlannerView::SetDate(day);
}

void CZUDPPlannerViewMonth::SetDateInterval(const COleDateTime& date1, const COleDateTime& date2)
{
    const LONG days = PlannerDates::WholeDays(date2 - date1);
    // Rounds up to whole weeks: a difference of 30 days gives 28, then 35, while exactly 28 stays
    // 28. The difference does not count the end day itself.
    LONG count = (days / 7) * 7;
    if (days > count)
        count += 7;
    // Also catches equal or reversed dates, whose zero or negative count becomes two weeks.
    if (count < kMonthMinimumDays)
        count = kMonthMinimumDays;
    if (count > kMonthMaximumDays)
        count = kMonthMaximumDays;
    m_nDayCount = int(count);
    COleDateTime anchor = date1;
    // A Sunday start opens on the following week when weeks start on Monday
    // for the compressed weekend.
    if (m_bCompressWeekend && CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() == 0)
        anchor += kMonthOneDay;
    m_dtDateStart = GetEffectiveWeekStart(anchor);
    RecomputeDateEnd();
    // Moves the date into the new range first; otherwise SetDate would find it outside and replace
    // the range just set with one around the old date.
    if (MonthOutside(m_dtDate, m_dtDateStart, m_dtDateEnd))
        m_dtDate = m_dtDateStart;
    SetDate(m_dtDate);
}

void CZUDPPlannerViewMonth::SetCompressWeekend(BOOL bCompress)
{
    if (m_bCompressWeekend == bCompress)
        return;
    m_bCompressWeekend = bCompress;
    if (CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() == 1) {
        // Weeks start on Monday either way.
        AdjustLayout(TRUE);
        return;
    }
    // Compression changes the week start only when weeks begin on Sunday, so the first row is
    // realigned to the new start and the end follows it. Other first days give the same start
    // again.
    m_dtDateStart = GetEffectiveWeekStart(m_dtDateStart);
    RecomputeDateEnd();
    SetDate(m_dtDate);
}

void CZUDPPlannerViewMonth::SetDrawTimeFinish(BOOL bDraw) { SetLayoutSwitch(m_bDrawTimeFinish, bDraw); }

void CZUDPPlannerViewMonth::SetDrawTimeAsIcons(BOOL bDraw) { SetLayoutSwitch(m_bDrawTimeAsIcons, bDraw); }

void CZUDPPlannerViewMonth::SetSelection(const COleDateTime& sel1, const COleDateTime& sel2, BOOL bRedraw)
{
    SetWholeDaySelection(sel1, sel2, bRedraw);
}

void CZUDPPlannerViewMonth::GetCaptionFormatStrings(CStringArray& sa)
{
    sa.RemoveAll();
    sa.Add("dddd");
    sa.Add("ddd");
}

// ---- layout ---------------------------------------------------------------------------------

void CZUDPPlannerViewMonth::AdjustScrollSizes(CDC* pDC, const CRect& rectClient)
{
    (void)pDC;
    (void)rectClient;
    m_nHeaderHeight = m_nRowHeight;
    // The bar cells are one row height wide and end at the view's left edge, so the extra 3 pixels
    // stay as a margin. A row height of 18 gives a width of 21 and cells from 3 to 21.
    m_nWeekBarWidth = (GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR) != 0 ? m_nRowHeight + 3 : 0;
    m_rectView.left += m_nWeekBarWidth;
    UpdateScrollBar();
    m_rectView.top += m_nHeaderHeight;
}

void CZUDPPlannerViewMonth::UpdateScrollBar()
{
    // Once page and total are set this test fails, so later layouts keep the current scroll offset
    // instead of returning it to the middle.
    if (m_nScrollPage != kMonthScrollPage && m_nScrollTotal != kMonthScrollMaximum) {
        m_nScrollPage = kMonthScrollPage;
        m_nScrollTotal = kMonthScrollMaximum;
        m_nScrollOffset = kMonthScrollStart;
    }
    CZUDPPlannerView::UpdateScrollBar();
}

void CZUDPPlannerViewMonth::AdjustRects()
{
    m_WeekBarRects.RemoveAll();
    // The cells are made anew: a range without a whole week (or with
    // invalid ends) has none, not the previous layout's, and its rows
    // would divide the height by zero.
    m_ViewRects.RemoveAll();
    if (m_dtDateStart.GetStatus() != COleDateTime::valid || m_dtDateEnd.GetStatus() != COleDateTime::valid)
        return;
    const int days = GetViewDuration();
    const int weeks = days / 7;
    if (weeks < 1)
        return;
    const CRect& view = m_rectView;
    const int columns = m_bCompressWeekend ? 6 : 7;
    // Width and height are rounded, so the last column and last row are stretched or cut to the
    // view's edge to absorb the remainder. A height of 503 over 5 weeks gives 101 per row, and the
    // last row starts at 404 and ends at 503.
    const int w = RoundToInt(double(view.right - view.left) / columns);
    const int h = RoundToInt(double(view.bottom - view.top) / weeks);
    const int first = GetEffectiveFirstDay();
    const int lastColumn = m_bCompressWeekend ? 5 : 6;

    m_ViewRects.SetSize(days);
    for (int r = 0; r < weeks; ++r) {
        const int rowTop = view.top + r * h;
        const int rowBottom = r == weeks - 1 ? view.bottom : rowTop + h - 1;
        CRect cell(view.left, rowTop, view.left + w - 1, rowBottom);
        int column = 0;
        for (int k = 0; k < 7; ++k) {
            // Weekday relative to the coming Sunday: -1 is Saturday and 0 is Sunday. With a Monday
            // start, first is 1 and k runs from -6 to 0, so the weekend is k 5 and 6. A compressed
            // weekend never has first 0, so Saturday and Sunday always fall next to each other in
            // one row.
            const int s = first - 7 + k;
            const BOOL saturday = m_bCompressWeekend && s == -1;
            if (saturday) {
                cell.top = rowTop;
                // With h at 101 Saturday ends 50 below the row top and Sunday starts at 51, so the
                // halves do not overlap.
                cell.bottom = rowTop + (h - 1) / 2;
            } else if (m_bCompressWeekend && s == 0) {
                cell.top = cell.bottom + 1;
                cell.bottom = rowBottom;
            } else {
                cell.top = rowTop;
                cell.bottom = rowBottom;
            }
            m_ViewRects[7 * r + k] = cell;
            // Saturday leaves the cell in its column, so Sunday is stacked under it and the two
            // count as one column.
            if (saturday)
                continue;
            cell.OffsetRect(w, 0);
            if (++column == lastColumn)
                cell.right = view.right;
        }
    }
    // Days past the last whole week keep empty cells.
    for (int i = weeks * 7; i < days; ++i)
        m_ViewRects[i] = CRect(0, 0, 0, 0);

    if (m_nWeekBarWidth <= 0)
        return;
    m_WeekBarRects.SetSize(weeks);
    for (int r = 0; r < weeks; ++r) {
        const CRect& day0 = m_ViewRects[7 * r];
        const CRect& day1 = m_ViewRects[7 * r + 1];
        // When compressed weeks start on Saturday the first two cells are the weekend halves. The
        // third cell, Monday, then supplies the full row height for the bar.
        const CRect& reference = (m_bCompressWeekend && day0.top != day1.top) ? m_ViewRects[7 * r + 2] : day0;
        CRect bar(view.left - m_nRowHeight, reference.top + m_nRowHeight, view.left, reference.bottom);
        bar.InflateRect(0, 1);
        m_WeekBarRects[r] = bar;
    }
}

void CZUDPPlannerViewMonth::AdjustAppointments()
{
    CZUDPAppointmentArray* lists[2];
    if (!BeginAppointmentPlacement(lists))
        return;
    const int days = GetViewDuration();
    CZUDPAppointmentArray& queried = *lists[0];
    CZUDPAppointmentArray* dragged = lists[1];
    CZUDPAppointmentArray longApps;
    for (CZUDPAppointmentArray* list : lists) {
        if (list == nullptr)
            continue;
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            CZUDPAppointment* pApp = list->GetAt(i);
            // Long appointments are collected from both lists and placed before the short ones, so
            // they get the upper lines.
            if (pApp != nullptr && (pApp->IsAllDay() || pApp->IsLong()))
                longApps.Add(pApp);
        }
    }
    if (longApps.GetSize() > 0)
        SortAppointments(longApps.GetData(), longApps.GetSize());
    // Each day looks only at its own appointments.
    CPlannerDayIndexScope indexScope(m_dayIndex);
    IndexAppointmentsByDay(days);
    CPlannerDayIndex longByDay;
    CZUDPAppointmentArray* longList = &longApps;
    longByDay.Build(m_dtDateStart, days, &longList, 1);

    const int lineHeight = m_nRowHeight;
    const int pitch = m_nRowHeight + 2;
    // The lines taken on the day being laid out; an appointment takes the
    // first free one.
    CArray<BYTE, BYTE> used;
    for (int i = 0; i < days; ++i) {
        const COleDateTime date = m_dtDateStart + COleDateTimeSpan(double(i));
        const CRect& dayRect = m_ViewRects[i];
        CRect cell = dayRect;
        cell.top += m_nRowHeight + 1;
        cell.DeflateRect(1, 0);
        // Compares with the day before. Sunday's half differs in top and so counts as a new row;
        // Saturday's half shares Friday's top but not its bottom, which is the half-cell break.
        const BOOL sameRow = i == 0 || dayRect.top == m_ViewRects[i - 1].top;
        const BOOL sameBottom = i == 0 || dayRect.bottom == m_ViewRects[i - 1].bottom;
        const BOOL halfCellBreak = i > 0 && sameRow && !sameBottom;
        used.RemoveAll();

        // Takes the first free line, then lets a continuing bar override it, records the rectangle
        // for this date and marks the line actually used.
        auto place = [&](CZUDPAppointment* pApp, BOOL isLong) {
            int line = 0;
            while (line < used.GetSize() && used[line] != 0)
                ++line;
            const int top = cell.top + line * pitch;
            CRect rect(cell.left, top, cell.right, top + lineHeight);
            const BOOL hasParts = pApp->GetDrawParts().GetCount() > 0;
            if (i > 0 && sameRow && isLong && hasParts) {
                // A bar running on along a week row keeps its line.
                const CRect before = pApp->GetDrawRect(date - kMonthOneDay);
                if (!before.IsRectEmpty() && before.top != rect.top) {
                    rect.top = before.top;
                    rect.bottom = before.bottom;
                }
            }
            const BOOL crossesMidnight = !isLong && !IsSameDay(pApp->GetStart(), pApp->GetFinish());
            if ((halfCellBreak || crossesMidnight) && hasParts) {
                CRect clipped;
                clipped.IntersectRect(rect, dayRect);
                // Short appointments always pass this test. A long bar running into Saturday's
                // half cell passes only if its line is cut off by the cell or reaches its bottom
                // edge.
                if (clipped.Height() < rect.Height() || rect.bottom >= dayRect.bottom || !isLong) {
                    // The date opens a part of its own instead of joining
                    // the part of the day before.
                    CRect moved = rect;
                    // The one-pixel shift makes this rectangle differ from the previous day's; the
                    // call after this block then sets the true position for the same date.
                    moved.OffsetRect(0, 1);
                    pApp->SetDrawRect(moved, date);
                }
            }
            pApp->SetDrawRect(rect, date);
            const int taken = (rect.top - cell.top) / pitch;
            if (taken >= 0) {
                if (taken >= used.GetSize())
                    used.SetSize(taken + 1);
                used[taken] = 1;
            }
        };

        const int indexed = longByDay.DayOf(date);
        const int shortIndexed = m_dayIndex.DayOf(date);
        // A negative index means the day is not covered by the index, so the whole list is checked
        // by date instead.
        if (indexed >= 0) {
            for (const CPlannerDayIndex::Entry& entry : longByDay.On(indexed))
                place(entry.pApp, TRUE);
        } else {
            for (INT_PTR a = 0; a < longApps.GetSize(); ++a)
                if (IsAppointmentOnDate(longApps[a], date))
                    place(longApps[a], TRUE);
        }
        // Dragged copies first, then the queried appointments.
        CZUDPAppointmentArray* shortLists[2] = {dragged, &queried};
        for (int l = 0; l < 2; ++l) {
            CZUDPAppointmentArray* list = shortLists[l];
            if (list == nullptr)
                continue;
            // The index numbers the lists as the array above does, queried 0 and dragged 1, which
            // is the reverse of this loop's order.
            const int listInIndex = l == 0 ? 1 : 0;
            auto placeShort = [&](CZUDPAppointment* pApp) {
                // Leaves out the all-day and long appointments, which already have their line for
                // this day.
                if (pApp != nullptr && !pApp->IsAllDay() && !pApp->IsLong())
                    place(pApp, FALSE);
            };
            if (shortIndexed >= 0) {
                for (const CPlannerDayIndex::Entry& entry : m_dayIndex.On(shortIndexed))
                    if (entry.list == listInIndex)
                        placeShort(entry.pApp);
            } else {
                for (INT_PTR a = 0; a < list->GetSize(); ++a)
                    if (list->GetAt(a) != nullptr && IsAppointmentOnDate(list->GetAt(a), date))
                        placeShort(list->GetAt(a));
            }
        }
        CheckVisibleAppointments(date, cell, TRUE);
    }
    AdjustUpDownIcons(TRUE);
    m_bUpdateToolTipInfo = TRUE;
}

void CZUDPPlannerViewMonth::AddUpDownIcons(BYTE nFlags, const CRect& rectDay)
{
    AddCornerDownIcon(nFlags, rectDay);
}

// ---- hit testing ------------------------------------------------------------------------------

int CZUDPPlannerViewMonth::GetWeekFromPoint(const CPoint& point) const
{
    // With the week bar off its width is 0, so every point is rejected here.
    if (point.x < 0 || point.x >= m_nWeekBarWidth)
        return -1;
    for (INT_PTR r = 0; r < m_WeekBarRects.GetSize(); ++r)
        if (m_WeekBarRects[r].PtInRect(point))
            return int(r);
    return -1;
}

int CZUDPPlannerViewMonth::HitTestArea(const CPoint& point) const
{
    const int code = CZUDPPlannerView::HitTestArea(point);
    if (code == ZUDP_PLANNER_HIT_CLIENT)
        return HitTestWholeDayCell(point);
    // The base result wins when it names something; only points it places nowhere are tested
    // against the header and week bar.
    if (code != ZUDP_PLANNER_HIT_NOWHERE)
        return code;
    if (m_rectView.left <= point.x && point.x <= m_rectView.right)
        return (point.y >= 0 && point.y < m_nHeaderHeight) ? ZUDP_PLANNER_HIT_HEADER : ZUDP_PLANNER_HIT_NOWHERE;
    // The strip beside the header, and the gaps around the week cells, count as week bar but not
    // as a week caption.
    if (point.x >= 0 && point.x < m_nWeekBarWidth)
        return GetWeekFromPoint(point) >= 0 ? ZUDP_PLANNER_HIT_WEEK_CAPTION : ZUDP_PLANNER_HIT_WEEKBAR;
    return ZUDP_PLANNER_HIT_NOWHERE;
}

DROPEFFECT CZUDPPlannerViewMonth::GetDropEffect(DWORD dwKeyState, const CPoint& point) const
{
    const int code = HitTestArea(point);
    // The week bar is not excluded, so a drop over it still gives copy or move.
    if (code == ZUDP_PLANNER_HIT_NOWHERE || code == ZUDP_PLANNER_HIT_HEADER)
        return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CZUDPPlannerViewMonth::CanResizeAt(int nHitCode) const { return CanResizeAtSideEdges(nHitCode); }

// ---- scrolling and keys ---------------------------------------------------------------------

BOOL CZUDPPlannerViewMonth::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    return ScrollByWeeks(nSBCode, nPos, pScrollBar);
}

BOOL CZUDPPlannerViewMonth::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    (void)nScrollCode;
    (void)nPos;
    (void)bDoScroll;
    return FALSE;
}

DROPEFFECT CZUDPPlannerViewMonth::OnDragScroll(DWORD dwKeyState, CPoint point)
{
    (void)dwKeyState;
    (void)point;
    return DROPEFFECT_NONE;
}

BOOL CZUDPPlannerViewMonth::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    double step = 0.0;
    switch (nChar) {
    case VK_LEFT: step = -1.0; break;
    case VK_RIGHT: step = 1.0; break;
    case VK_UP: step = -7.0; break;
    case VK_DOWN: step = 7.0; break;
    default: break;
    }
    // Steps from the selection end, not from m_dtDate; a week up or down keeps the weekday. For
    // keys other than the arrows the step is 0 and this is the selection end's own day.
    const COleDateTime arrowDay = PlannerDates::TruncateToDay(m_dtSelectionEnd) + COleDateTimeSpan(step);
    return OnWholeDayKeyDown(nChar, GetEffectiveWeekStart(PlannerDates::TruncateToDay(m_dtDate)), arrowDay,
                             m_dtDateStart);
}
