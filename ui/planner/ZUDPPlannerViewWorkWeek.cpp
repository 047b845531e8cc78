/*
 * Pins the day view to a Monday-to-Friday range derived from the current date. Setting a date and
 * activating the view both recompute the range before calling the general planner view, bypassing
 * the day view's own versions.
 */
#include "ui/planner/ZUDPPlannerViewWorkWeek.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerViewWorkWeek, CZUDPPlannerViewDay)

namespace {

// Monday in the numbering of GetWeekStartDate (1 Sunday .. 7 Saturday).
const int kMonday = 2;

} // namespace

CZUDPPlannerViewWorkWeek::CZUDPPlannerViewWorkWeek()
{
    m_dtDateEnd = PlannerDates::TruncateToDay(m_dtDateStart) + PlannerDates::kWorkWeekLessOneSecond;
}

COleDateTime CZUDPPlannerViewWorkWeek::CalculateDateStart(const COleDateTime& date) const
{
    return GetWeekStartDate(PlannerDates::TruncateToDay(date), kMonday);
}

void CZUDPPlannerViewWorkWeek::SetDate(const COleDateTime& date)
{
    const COleDateTime day = PlannerDates::TruncateToDay(date);
    m_dtDateStart = CalculateDateStart(day);
    m_dtDateEnd = m_dtDateStart + PlannerDates::kWorkWeekLessOneSecond;
    // The range is the week's, not the day view's days from the date.
    CZUDPPlannerView::SetDate(day);
}

COleDateTime CZUDPPlannerViewWorkWeek::GetNextDate() const
{
    // Steps count from the Monday of the range, not from the current date, and span seven days so
    // that they land on a Monday again.
    return PlannerDates::TruncateToDay(m_dtDateStart) + COleDateTimeSpan(7.0);
}

COleDateTime CZUDPPlannerViewWorkWeek::GetPrevDate() const
{
    return PlannerDates::TruncateToDay(m_dtDateStart) - COleDateTimeSpan(7.0);
}

void CZUDPPlannerViewWorkWeek::OnActivate(CZUDPPlannerManagerCtrl* pPlanner, const CZUDPPlannerView* pOldView)
{
    if (pOldView != nullptr)
        m_dtDate = pOldView->GetDate();
    m_dtDateStart = CalculateDateStart(m_dtDate);
    m_dtDateEnd = m_dtDateStart + PlannerDates::kWorkWeekLessOneSecond;
    CZUDPPlannerView::OnActivate(pPlanner, nullptr);
    const COleDateTime first = GetFirstWorkingSlot(m_dtDateStart);
    // The selection ends one second before the next slot: with 30-minute slots and a first slot at
    // 08:00 it runs from 08:00:00 to 08:29:59.
    SetSelection(first, first + COleDateTimeSpan(0, 0, GetSlotMinutes() - 1, 59), TRUE);
}
