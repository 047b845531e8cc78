// The day view's painting: the order of the parts, the time grid with its
// working hours and selection, the duration strips of long appointments,
// the all-day band, which appointments are painted where, the appointment
// box, and the one-minute clock that moves the current-time mark.
#include "ui/planner/ZUDPPlannerViewDay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/PlannerBoxPaint.h"
#include "ui/planner/PlannerShadow.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPPlannerClip.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"

namespace {

// A marker, not a colour to paint with: each step compares against it first and then skips the
// fill, keeps the current text colour or falls back to the window colour.
const COLORREF kNoColourOfItsOwn = CZUDPVisualManager::kPlannerNoColor;
const COleDateTimeSpan kDay(1.0);

// LineTo leaves out its end point, so a line run to a rectangle's right or bottom stays inside it.
// The pen is whatever the DC holds at the time.
void DayLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

BOOL IsWeekend(const COleDateTime& date)
{
    // GetDayOfWeek counts from 1 for Sunday to 7 for Saturday. An invalid date gives a negative
    // value and so is no weekend.
    const int weekday = date.GetDayOfWeek();
    return weekday == 1 || weekday == 7;
}

// h.mm as minutes of the day: 9.30 is 09:30.
int HoursMinutesToMinutes(double value)
{
    // The 0.05 makes up for fractions that a double holds slightly too low: 17.20 - 17 times 100
    // is 19.999..., which would be cut to 19. With it the result is 20 and the function returns
    // 1040.
    const int hour = int(value);
    const int minute = int((value - hour) * 100.0 + 0.05);
    return hour * 60 + minute;
}

// The box's duration bar: where the exact start and finish lie inside the
// slot-rounded box.
struct DurationBar {
    int top = 0;
    int bottom = 0;
    BOOL full = TRUE;          // empty, or as tall as the box
    BOOL exactTime = FALSE;    // the appointment does not begin or end on a slot boundary
};

// Turns minutes into slot units and spreads the slots the box covers, floor(start) to
// ceil(finish), over its height. With 30-minute slots, 09:10 to 10:00 in a box 40 high gives s =
// 18.33 and f = 20, so 2 slots of 20 pixels. The bar begins 6 pixels below the box's top and ends
// at its bottom.
DurationBar MeasureDurationBar(const CZUDPAppointment* pApp, DWORD edges, const CRect& box, int slotMinutes,
                               BOOL zeroLength)
{
    DurationBar bar;
    bar.top = box.top;
    bar.bottom = box.bottom;
    const COleDateTime& start = pApp->GetStart();
    const COleDateTime& finish = pApp->GetFinish();
    const double startMinutes = PlannerDates::MinuteOfDay(start);
    const double finishMinutes = PlannerDates::MinuteOfDay(finish);
    const double slot = double(slotMinutes);
    // Taken from the real start and finish before a midnight cut changes s and f, and also for a
    // zero-length appointment. DrawDayBoxTimes writes the times as text only when this is set.
    bar.exactTime = std::floor(startMinutes / slot) != startMinutes / slot ||
                    std::floor(finishMinutes / slot) != finishMinutes / slot;
    // Top and bottom stay those of the box, so the triangle that stands for the bar hangs from the
    // box's top. Clearing full makes the callers treat the bar as a shape of its own.
    if (zeroLength) {
        bar.full = FALSE;
        return bar;
    }
    // A part of an appointment crossing midnight runs to or from midnight:
    // a part holding the start (also one that ends exactly at the next
    // midnight and so holds both edges) or neither edge runs to 24:00, a
    // part without the start runs from 00:00.
    double s = startMinutes / slot;
    double f = finishMinutes / slot;
    // With 30-minute slots, 22:00 to 02:00 gives s = 44 and f = 48 for the part holding the start,
    // and s = 0 and f = 4 for the part holding only the finish.
    if (!CZUDPPlannerView::IsSameDay(start, finish)) {
        const BOOL holdsStart = (edges & CZUDPAppointmentDrawStruct::kStartEdge) != 0;
        const BOOL holdsFinish = (edges & CZUDPAppointmentDrawStruct::kFinishEdge) != 0;
        if (holdsStart || !holdsFinish)
            f = 1440.0 / slot;
        if (!holdsStart)
            s = 0.0;
    }
    // Start and finish on the same slot boundary give a span of 0. The test then avoids the
    // division and the bar keeps the box's own edges.
    const double span = std::ceil(f) - std::floor(s);
    if (span > 0.0) {
        const double k = box.Height() / span;
        bar.top = box.top + int((s - std::floor(s)) * k);
        bar.bottom = box.bottom - int((std::ceil(f) - f) * k);
    }
    bar.full = bar.bottom <= bar.top || (bar.top <= box.top && bar.bottom >= box.bottom);
    return bar;
}

// The bar's own shape beside the box: a triangle for a zero-length
// appointment, else a strip at least 3 pixels high inside the box.
void MakeBarRegion(CRgn& region, const CRect& box, const DurationBar& bar, int width, BOOL zeroLength)
{
    // The right angle is at the top right and the size is fixed at 9 pixels; width counts only for
    // the strip below.
    if (zeroLength) {
        POINT corners[3] = {{box.left, bar.top}, {box.left + 9, bar.top}, {box.left + 9, bar.top + 9}};
        region.CreatePolygonRgn(corners, 3, WINDING);
        return;
    }
    // The strip is first stretched downwards and, if that leaves the box, moved up. With the box
    // from 20 to 60 and the bar from 58 to 59, bottom becomes 61, is cut to 60, and top becomes
    // 57. A box lower than 3 pixels limits the strip to its own height.
    int top = bar.top;
    int bottom = std::max(bar.bottom, top + 3);
    if (bottom > box.bottom) {
        bottom = box.bottom;
        top = std::max<int>(box.top, bottom - 3);
    }
    region.CreateRectRgn(box.left, top, box.left + width, bottom);
}

} // namespace

// ---- painting order ------------------------------------------------------------------------------

void CZUDPPlannerViewDay::OnPaint(CDC* pDC, const CRect& rectClient)
{
    // The captions are painted after everything below them, so they cover whatever reaches into
    // their band.
    if (pDC == nullptr)
        return;
    PaintBelowCaptions(pDC);
    if (m_nHeaderBandHeight > 0)
        DrawDayCaptions(pDC, CRect(m_rectView.left, rectClient.top, rectClient.right,
                                   rectClient.top + m_nHeaderBandHeight));
    // Painting the boxes writes new text rectangles and truncation marks into the draw records, so
    // the tooltips are brought up to date after it.
    UpdateToolTipsIfNeeded();
}

// The order matters because the parts overlap. The grid fills the whole background and the strip
// columns, so the strips and boxes must come after it. The zero date given to DrawAppointments
// means no single day: its date and visibility tests are then skipped.
void CZUDPPlannerViewDay::PaintBelowCaptions(CDC* pDC)
{
    OnDrawClient(pDC, m_rectView);
    DrawLongAppointmentStrips(pDC);
    if (m_nAllDayBandHeight > 0) {
        const CRect band(m_rectView.left, m_rectView.top - m_nAllDayBandHeight, m_rectView.right, m_rectView.top);
        DrawAllDayBand(pDC, band);
        // The clip belongs to this block, so it is gone before the grid's appointments are painted
        // under a clip of their own.
        CPlannerClip clip(pDC);
        clip.Intersect(band);
        DrawAppointments(pDC, band, COleDateTime(0.0));
    }
    {
        CPlannerClip clip(pDC);
        clip.Intersect(m_rectView);
        DrawAppointments(pDC, m_rectView, COleDateTime(0.0));
    }
    if (!m_rectTimeScale.IsRectEmpty())
        DrawTimeScale(pDC, m_rectTimeScale, IsTodayInRange());
}

// ---- time grid ----------------------------------------------------------------------------------------

void CZUDPPlannerViewDay::GetWorkingMinutes(int& nStart, int& nEnd) const
{
    // Without a planner the hours are 9.0 and 18.0, that is minutes 540 and 1080.
    nStart = HoursMinutesToMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourStart() : 9.0);
    nEnd = HoursMinutesToMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourEnd() : 18.0);
    // On a multi-resource storage the current resource's own working day
    // counts, when it has one (a start that is set and an end apart from
    // it).
    if (m_pPlanner == nullptr || !m_pPlanner->IsMultiResourceStorage())
        return;
    // DYNAMIC_DOWNCAST gives null for an object of another class. A null at either step leaves the
    // planner's hours, already stored above, in force.
    const auto* pMulti = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseMultiStorage, m_pPlanner->GetStorage());
    const auto* pInfo =
        pMulti != nullptr
            ? DYNAMIC_DOWNCAST(CZUDPResourceInfo, pMulti->GetResourceInfo(m_pPlanner->GetCurrentResourceID()))
            : nullptr;
    if (pInfo == nullptr)
        return;
    const COleDateTime zero(0.0);
    const COleDateTime start = pInfo->GetWorkStart();
    const COleDateTime end = pInfo->GetWorkEnd();
    // The resource's hours replace both values or neither, so a start from one source is never
    // paired with an end from the other. Midnight on the zero date counts as not set.
    if (start.GetStatus() != COleDateTime::valid || end.GetStatus() != COleDateTime::valid || start == zero ||
        end == zero || end == start)
        return;
    nStart = PlannerDates::MinuteOfDay(start);
    nEnd = PlannerDates::MinuteOfDay(end);
}

// Prepares what is the same for all columns, so that DrawColumn can run its row loop without
// asking the view or the manager for it again. It also fills the whole background, so it must be
// constructed before anything else is painted in the area. The DC must outlive the object, whose
// destructor still uses the handle.
CZUDPPlannerViewDay::CSlotGrid::CSlotGrid(CZUDPPlannerViewDay& view, CDC* pDC, const CRect& rect)
    : m_view(view), m_pDC(pDC), m_hdc(pDC->GetSafeHdc())
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // The first index tells working from non-working rows, the second the line closing a full hour
    // from the lines between; DrawColumn picks with the same two indexes.
    for (int working = 0; working < 2; ++working)
        for (int hour = 0; hour < 2; ++hour)
            m_pens[working][hour].CreatePen(PS_SOLID, 0, view.GetGridLineColor(working, hour));
    m_framePen.CreatePen(PS_SOLID, 0, pManager->GetPlannerFrameColor(&view));
    m_selectionColour = pManager->GetPlannerSelectionColor(&view);

    view.DrawBackground(pDC, rect, FALSE);
    pManager->ResetPlannerDrawState(&view, pDC);

    // The selection may have been extended backwards, so its ends are put in order before they are
    // tested.
    const BOOL forward = view.m_dtSelectionStart <= view.m_dtSelectionEnd;
    const COleDateTime& low = forward ? view.m_dtSelectionStart : view.m_dtSelectionEnd;
    const COleDateTime& high = forward ? view.m_dtSelectionEnd : view.m_dtSelectionStart;
    // A selection running exactly from 00:00:00 to 23:59:59 covers whole days. DrawColumn then
    // leaves the slots unmarked, and the all-day band shows fully selected days from its own
    // array.
    m_wholeDays = low.GetHour() == 0 && low.GetMinute() == 0 && low.GetSecond() == 0 && high.GetHour() == 23 &&
                  high.GetMinute() == 59 && high.GetSecond() == 59;
    m_noStrips = (view.GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_NO_DURATION) != 0;
    m_slot = view.GetSlotMinutes();
    m_firstRow = view.m_nScrollOffset;
    // One past the last row to paint. With an offset of 16, a height of 400 and a step of 20 this
    // is 36; near the day's end the slot count limits it, such as 48 with 30-minute slots.
    m_lastRow = std::min(m_firstRow + rect.Height() / view.GetRowStep(), view.GetSlotsPerDay());
    m_selectedPen = m_pens[0][0].GetSafeHandle();
    // The pen that was in the DC is kept for the destructor, and m_selectedPen starts out matching
    // what the DC really holds, which UsePen relies on.
    m_oldPen = ::SelectObject(m_hdc, m_selectedPen);
}

// The body runs before the member pens are destroyed. Putting the old pen back here matters
// because GDI does not delete a pen that is still selected into a DC.
CZUDPPlannerViewDay::CSlotGrid::~CSlotGrid() { ::SelectObject(m_hdc, m_oldPen); }

// The comparison trusts m_selectedPen, so anything called while the grid lives, such as
// DrawBackground, must leave the DC's pen as it found it. Otherwise a needed change would be
// skipped.
void CZUDPPlannerViewDay::CSlotGrid::UsePen(const CPen& pen)
{
    // By handle, and only when it changes: the framework's wrapper would
    // look each old pen up.
    HGDIOBJ handle = pen.GetSafeHandle();
    if (handle != m_selectedPen) {
        ::SelectObject(m_hdc, handle);
        m_selectedPen = handle;
    }
}

// Paints the rows from m_firstRow up to but not including m_lastRow, the first of them at the
// column's top. The work times are minutes of the day.
void CZUDPPlannerViewDay::CSlotGrid::DrawColumn(const CRect& column, const COleDateTime& day, int nWorkStart,
                                                int nWorkEnd, BOOL bSelectable)
{
    // The slot length has to be from 1 to 60 minutes: 0 would divide by zero here, and more than
    // 60 would give 0 slots and a division by zero in the hour-line test.
    const int slotsPerHour = 60 / m_slot;
    // Both limits round down to a slot. With 15-minute slots, 09:20 gives 20 / 15 + 4 * 9 = 37,
    // the row beginning at 09:15. An end of 17:50 gives 71, so the last working row is 70, which
    // ends at 17:45.
    const int workFirstRow = nWorkStart % 60 / m_slot + slotsPerHour * (nWorkStart / 60);
    const int workEndRow = nWorkEnd % 60 / m_slot + slotsPerHour * (nWorkEnd / 60);
    const BOOL weekend = IsWeekend(day);
    const int rowHeight = m_view.m_nRowHeight;
    // The 7 pixels on the left are the strip column of 6 and its edge line, which DrawColumnEdges
    // paints. The cell is one pixel lower than the row, leaving that pixel for the row's line.
    CRect cell(column.left + (m_noStrips ? 0 : 7), column.top, column.right, column.top + rowHeight - 1);
    for (int row = m_firstRow; row < m_lastRow; ++row) {
        const BOOL working = !weekend && row >= workFirstRow && row < workEndRow;
        // The minutes may go far beyond 59, as the span carries them into hours: row 37 of 15
        // minutes is 555 minutes, or 09:15.
        const COleDateTime time = day + COleDateTimeSpan(0, 0, row * m_slot, 0);
        // The selection goes before the working colour. A row with neither is not filled, since
        // the constructor has already laid the background there.
        if (bSelectable && !m_wholeDays && m_view.IsDateInSelection(time))
            m_pDC->FillSolidRect(cell, m_selectionColour);
        else if (working)
            m_view.DrawBackground(m_pDC, cell, TRUE);
        // The line under a row belongs to the time at which the row ends. With 30-minute slots
        // rows 1, 3 and 5 get the hour pen, because they end at 01:00, 02:00 and 03:00.
        const BOOL hourLine = (row + 1) % slotsPerHour == 0;
        UsePen(m_pens[working ? 1 : 0][hourLine ? 1 : 0]);
        DayLine(m_pDC, cell.left, cell.bottom, cell.right, cell.bottom);
        cell.OffsetRect(0, rowHeight);
    }
}

// Fills the column that DrawLongAppointmentStripsIn later paints its strips into, so it has to run
// before the strips.
void CZUDPPlannerViewDay::CSlotGrid::DrawColumnEdges(const CRect& column, BOOL bFirst)
{
    UsePen(m_framePen);
    if (!m_noStrips) {
        m_pDC->FillRect(CRect(column.left, column.top, column.left + 6, column.bottom), &g_uiEnvironment.m_brushWindow);
        DayLine(m_pDC, column.left + 6, column.top, column.left + 6, column.bottom);
    }
    // Drawn after the fill above, which covers the same left pixel. The first day has no neighbour
    // to be separated from.
    if (!bFirst)
        DayLine(m_pDC, column.left, column.top, column.left, column.bottom);
}

// One grid object serves all days, so background and pens are set up once. m_ViewRects must hold a
// rectangle for each day that GetLaidOutDayCount reports.
void CZUDPPlannerViewDay::OnDrawClient(CDC* pDC, const CRect& rect)
{
    int workStart = 0, workEnd = 0;
    GetWorkingMinutes(workStart, workEnd);
    CSlotGrid grid(*this, pDC, rect);
    const int days = GetLaidOutDayCount();
    for (int d = 0; d < days; ++d)
        grid.DrawColumn(m_ViewRects[d], m_dtDateStart + COleDateTimeSpan(double(d)), workStart, workEnd, TRUE);
    // Day separators and the duration-strip column of each day.
    for (int d = 0; d < days; ++d)
        grid.DrawColumnEdges(m_ViewRects[d], d == 0);
}

void CZUDPPlannerViewDay::DrawLongAppointmentStrips(CDC* pDC)
{
    // Here the column depends only on the day, so the callback ignores the appointment and accepts
    // each day. A callback returning FALSE leaves that day without a strip.
    DrawLongAppointmentStripsIn(pDC, [this](const CZUDPAppointment*, int d, CRect& column) {
        column = m_ViewRects[d];
        return TRUE;
    });
}

// Goes through the queried and the dragged appointments, cuts each long one to the shown days and
// paints one piece per day in the left 6 pixels of the column that the callback supplies.
void CZUDPPlannerViewDay::DrawLongAppointmentStripsIn(
    CDC* pDC, const std::function<BOOL(const CZUDPAppointment*, int, CRect&)>& column)
{
    if ((GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_NO_DURATION) != 0)
        return;
    CZUDPAppointmentArray& queried = GetQueriedAppointments();
    if (queried.GetSize() == 0 && m_DragAppointments.GetSize() == 0)
        return;
    const int days = GetLaidOutDayCount();
    if (days == 0)
        return;
    const int slot = GetSlotMinutes();
    const int slotsPerDay = GetSlotsPerDay();
    const DROPEFFECT effect = GetDragEffect();
    // True while a drag without copying has left its starting place. The selected originals are
    // then passed over below, so that no strip stays at the old place.
    const BOOL movedAway = IsDragging() && (effect & DROPEFFECT_COPY) == 0 && !IsCaptureUnchanged();
    const COleDateTime lastShown = m_dtDateStart + COleDateTimeSpan(double(days - 1));

    CZUDPAppointmentArray* lists[2] = {&queried, &m_DragAppointments};
    for (int l = 0; l < 2; ++l) {
        CZUDPAppointmentArray& list = *lists[l];
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CZUDPAppointment* pApp = list[i];
            if (pApp == nullptr || !(pApp->IsAllDay() || pApp->IsLong()) ||
                pApp->GetDurationColor() == kNoColourOfItsOwn)
                continue;
            if (l == 0 && movedAway && pApp->IsSelected())
                continue;
            // Days are compared without their time of day, so the day holding the finish takes
            // part in the loop. An invalid date cannot be stepped through and the appointment is
            // skipped.
            COleDateTime first = PlannerDates::TruncateToDay(pApp->GetStart());
            COleDateTime last = PlannerDates::TruncateToDay(pApp->GetFinish());
            if (!first.IsValid() || !last.IsValid())
                continue;
            // The flags remember that first or last is no longer the real start or finish. For
            // Monday 14:00 to Thursday 10:00 with only Tuesday and Wednesday shown, both are set
            // and neither day is shortened by those times.
            const BOOL startCut = first < m_dtDateStart;
            const BOOL finishCut = last > lastShown;
            if (startCut)
                first = m_dtDateStart;
            if (finishCut)
                last = lastShown;
            // An appointment wholly outside the shown days has first after last once it is cut, so
            // the loop does not run at all.
            for (COleDateTime day = first; day <= last; day += kDay) {
                const LONG d = PlannerDates::WholeDays(day - m_dtDateStart);
                if (d < 0 || d >= days)
                    continue;
                CRect rectDay;
                if (!column(pApp, int(d), rectDay))
                    continue;
                // From the second day on the strip begins one pixel further right, which leaves
                // the day separator visible. Its height is that of all slots of the day.
                CRect strip(d == 0 ? rectDay.left : rectDay.left + 1, rectDay.top - 1, rectDay.left + 6,
                            rectDay.top - 1 + slotsPerDay * m_nRowHeight);
                if (!pApp->IsAllDay()) {
                    // Moves the strip so that its top stands for midnight even when the view is
                    // scrolled; the times below are then measured from dayTop. With 30-minute
                    // slots and rows of 20 pixels, a finish at 10:15 lies 615 * 20 / 30 = 410
                    // pixels below it.
                    strip.OffsetRect(0, -m_nScrollOffset * m_nRowHeight);
                    const int dayTop = strip.top;
                    if (day == last && !finishCut) {
                        const COleDateTime& finish = pApp->GetFinish();
                        strip.bottom = dayTop + RoundToInt(double(m_nRowHeight) *
                                                           (finish.GetHour() * 60 + finish.GetMinute()) / slot);
                    }
                    // Separate from the finish test, so an appointment within one day is shortened
                    // at both ends. The bottom was measured from dayTop and does not move with the
                    // top.
                    if (day == first && !startCut) {
                        const COleDateTime& start = pApp->GetStart();
                        strip.top += RoundToInt(double(m_nRowHeight) * (start.GetHour() * 60 + start.GetMinute()) / slot);
                    }
                    // Cuts off what scrolling has moved above or below the column; when nothing is
                    // left the rectangle is empty and the fill is skipped.
                    strip.IntersectRect(strip, rectDay);
                }
                if (!strip.IsRectEmpty())
                    pDC->FillSolidRect(strip, pApp->GetDurationColor());
            }
        }
    }
}

// Paints only the band's ground; PaintBelowCaptions draws the long appointments over it
// afterwards. The horizontal positions come from the day columns, so the band lines up with the
// grid.
void CZUDPPlannerViewDay::DrawAllDayBand(CDC* pDC, const CRect& rect)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    pManager->FillPlannerHeaderGap(pDC, this, rect);
    const int days = GetLaidOutDayCount();
    if (days > 1) {
        CPen pen(PS_SOLID, 0, pManager->GetPlannerFrameColor(this));
        CPen* pOldPen = pDC->SelectObject(&pen);
        for (int d = 1; d < days; ++d)
            DayLine(pDC, m_ViewRects[d].left, rect.top, m_ViewRects[d].left, rect.bottom - 1);
        // The old pen goes back before the local one is destroyed at the end of the block.
        pDC->SelectObject(pOldPen);
    }
    // Read once, so that the cells cannot disagree about today if midnight passes during the loop.
    const COleDateTime now = g_plannerSeams.now();
    for (int d = 0; d < days; ++d) {
        const COleDateTime day = m_dtDateStart + COleDateTimeSpan(double(d));
        // From the second day on the cell begins right of the separator, which the selection fill
        // would otherwise cover.
        const CRect cell(m_ViewRects[d].left + (d > 0 ? 1 : 0), rect.top, m_ViewRects[d].right, rect.bottom);
        // The array may be shorter than the number of days; a day without an entry counts as not
        // fully selected.
        const BOOL fullySelected = d < m_arDayFullySelected.GetSize() && m_arDayFullySelected[d] != 0;
        pManager->FillPlannerSelection(pDC, this, cell, IsSameDay(day, now), fullySelected);
    }
}

// ---- appointments -----------------------------------------------------------------------------------

BYTE CZUDPPlannerViewDay::DrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date)
{
    // Both scope objects last for this whole pass, so the boxes drawn in it share the text
    // measurements and the shadow target. The shadow scope is declared after the local target it
    // points m_pShadowTarget at, and so ends before the target does.
    CPlannerBoxText::PaintScope boxTextScope(m_boxText);
    PlannerShadow::CTarget shadows;
    PlannerShadow::CTargetScope shadowScope(m_pShadowTarget, &shadows);
    CZUDPAppointmentArray& queried = GetQueriedAppointments();
    if (queried.GetSize() == 0 && m_DragAppointments.GetSize() == 0)
        return 0;
    CRect common;
    // Tells the two passes apart. The all-day band ends where m_rectView begins, and rectangles
    // that only touch have no intersection, so inGrid is FALSE for the band.
    const BOOL inGrid = common.IntersectRect(rect, m_rectView);
    // With the zero date the tests for day and visibility are skipped, so no hidden flags are
    // gathered and the result is 0.
    const BOOL zeroDate = date == COleDateTime(0.0);
    const DROPEFFECT effect = GetDragEffect();
    const BOOL dragging = IsDragging() && effect != DROPEFFECT_NONE;
    // While copies are dragged only theirs are painted as selected.
    const BOOL onlyCopiesSelected = dragging && m_DragAppointments.GetSize() > 0;

    BYTE flags = 0;
    std::vector<CZUDPAppointment*> selected;
    CZUDPAppointmentArray* lists[2] = {&queried, &m_DragAppointments};
    for (int l = 0; l < 2; ++l) {
        CZUDPAppointmentArray& list = *lists[l];
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CZUDPAppointment* pApp = list[i];
            if (pApp == nullptr)
                continue;
            const BOOL isLong = pApp->IsAllDay() || pApp->IsLong();
            // Long appointments belong to the band and timed ones to the grid, so equal values
            // mean the wrong pass for this one.
            if (isLong == inGrid)
                continue;
            if (!zeroDate) {
                if (!IsAppointmentOnDate(pApp, date))
                    continue;
                if (!pApp->IsVisibleDraw(date)) {
                    // A timed appointment that belongs to the date but is out of sight is reported
                    // through the result; a long one is only skipped.
                    if (!isLong)
                        flags |= HiddenFlags(rect, pApp->GetDrawRect(date));
                    continue;
                }
            }
            if (pApp->IsSelected()) {
                if (l == 0 && dragging) {
                    // The original of the copies: unselected while copying or
                    // still on its spot, not at all once moved away.
                    if ((effect & DROPEFFECT_COPY) != 0 || IsCaptureUnchanged()) {
                        // DrawAppointment asks the appointment itself whether it is selected, so
                        // the state is changed for this one call. It must be set again before
                        // going on, or painting would change the user's selection.
                        pApp->SetSelected(FALSE);
                        pApp->DrawOnDate(pDC, this, date);
                        pApp->SetSelected(TRUE);
                    }
                    continue;
                }
                if (!onlyCopiesSelected || l == 1) {
                    // Held back until both lists are done, so that later neighbours do not paint
                    // over the selection frame and grips.
                    selected.push_back(pApp);
                    continue;
                }
            }
            pApp->DrawOnDate(pDC, this, date);
        }
    }
    // The selected ones on top, in reverse order of collection.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        CZUDPAppointment* pApp = *it;
        if (!zeroDate) {
            const BOOL isLong = pApp->IsAllDay() || pApp->IsLong();
            if (isLong && !pApp->IsVisibleDraw(date))
                continue;
            // Grown by the 5 pixels that DrawGrips uses above and below a selected box, so a box
            // whose grip alone reaches into the area is still painted.
            CRect grown = pApp->GetDrawRect(date);
            grown.InflateRect(0, 5);
            if (!isLong && !common.IntersectRect(grown, rect))
                continue;
        }
        pApp->DrawOnDate(pDC, this, date);
    }
    return flags;
}

namespace {

// What the steps of one day-view box share: the box's terms, the duration
// bar, the clip region, the colours, and what the text steps leave for the
// next ones.  The driver fills the terms; each step reads them and records
// what it changes.
struct DayBoxPaint {
    CDC* pDC = nullptr;
    CZUDPPlannerViewDay* pView = nullptr;
    CZUDPAppointment* pApp = nullptr;
    CZUDPVisualManager* pManager = nullptr;
    CString (*timeSample)() = nullptr;
    DWORD flags = 0;
    // Which real ends this part holds, as bits. hasStart and hasFinish are taken from it; a part
    // continuing on another day lacks one or both.
    DWORD edges = 0;
    BOOL hasStart = FALSE;
    BOOL hasFinish = FALSE;
    BOOL isLong = FALSE;
    BOOL selected = FALSE;
    BOOL rounded = FALSE;
    BOOL noBar = FALSE;
    // The bar is part of the box's own shape instead of standing in a framed column. It is never
    // set together with noBar.
    BOOL withBar = FALSE;
    BOOL noGrips = FALSE;
    BOOL zeroLength = FALSE;
    // The box as recorded, not changed by the steps. Outline, grips and edit rectangle are
    // measured from it, because box shrinks on the way.
    CRect rectRecord;
    CRect box;              // what is left of the box for the next step
    BOOL showsBar = FALSE;
    DurationBar bar;
    BOOL barApart = FALSE;  // the bar drawn beside the box's shape
    // Has no handle when the box is a plain rectangle; the clip and shadow steps test for that.
    CRgn region;
    COLORREF background = 0;
    COLORREF gradient = 0;
    COLORREF border = 0;
    COLORREF selectionBorder = 0;
    COLORREF text = 0;
    COLORREF duration = 0;
    // The bar's bottom, but at least one pixel below its top, so a very short bar can still be
    // seen.
    int barBottom = 0;
    // Decided by FillDayBox. The bar step then has nothing left to do, and the outline step lays
    // only two sides again.
    BOOL plainBox = FALSE;
    COLORREF timeColour = 0;
    // Once set, the timed box's times and the description are no longer written. The final value
    // goes into the draw record.
    BOOL truncated = FALSE;
    std::vector<int> images;
    BOOL timesWritten = FALSE;
    // Set by DrawDayBoxTimes and read by DrawDayBoxDescription, which therefore has to run after
    // it.
    int lineHeight = 0;
};

// The clip region, kept for the outline; intersected with the clip.
void MakeDayBoxClipRegion(DayBoxPaint& b, CPlannerClip& clip)
{
    CRgn& region = b.region;
    CRect& box = b.box;
    // Besides building the region this adjusts box for the steps that follow. Real ends of a long
    // box are drawn in by 4 pixels, while an end that continues on another day keeps its full
    // reach.
    if (b.rounded && b.isLong) {
        CRect shape = box;
        if (b.hasStart)
            shape.left += 4;
        if (b.hasFinish)
            shape.right -= 4;
        if (b.selected)
            shape.InflateRect(0, 1);
        // The region leaves out its right and bottom edge, hence the + 1 on both.
        region.CreateRoundRectRgn(shape.left, shape.top, shape.right + 1, shape.bottom + 1, 5, 5);
        // A side without the real start is made square by adding a narrow rectangle over its
        // rounded corners; the finish side below works the same way.
        if (!b.hasStart) {
            CRgn side;
            side.CreateRectRgn(shape.left, shape.top, shape.left + 3, shape.bottom + 1);
            region.CombineRgn(&region, &side, RGN_OR);
        }
        if (!b.hasFinish) {
            CRgn side;
            side.CreateRectRgn(shape.right - 2, shape.top, shape.right + 1, shape.bottom + 1);
            region.CombineRgn(&region, &side, RGN_OR);
        }
        // The following steps work in the drawn-in shape, but without the extra pixel a selected
        // box got above and below for its outline.
        box = shape;
        if (b.selected)
            box.DeflateRect(0, 1);
    } else if (b.rounded) {
        CRect shape = box;
        // The region is framed later as the outline. Growing it by the grips' 5 pixels makes that
        // outline run around the grips as well.
        if (b.selected && !b.noGrips)
            shape.InflateRect(0, 5);
        // The body begins 6 pixels in while the bar's strip is 10 wide, so they overlap by 4
        // pixels and join into one shape despite the rounded corners.
        const int left = b.barApart ? shape.left + 6 : shape.left;
        region.CreateRoundRectRgn(left, shape.top, shape.right + 1, shape.bottom + 1, 5, 5);
        if (!b.hasStart) {
            CRgn strip;
            strip.CreateRectRgn(left, shape.top, shape.right + 1, shape.top + 3);
            region.CombineRgn(&region, &strip, RGN_OR);
        }
        if (!b.hasFinish) {
            CRgn strip;
            strip.CreateRectRgn(left, shape.bottom - 4, shape.right + 1, shape.bottom + 1);
            region.CombineRgn(&region, &strip, RGN_OR);
        }
        if (b.barApart) {
            CRgn barShape;
            MakeBarRegion(barShape, box, b.bar, 10, b.zeroLength);
            region.CombineRgn(&region, &barShape, RGN_OR);
        }
    } else if (b.isLong) {
        // A square long box needs no region. It is drawn in by 4 pixels at both ends, as
        // DrawDayBoxOutline does again for its frame.
        box.DeflateRect(4, 0);
    } else if (b.withBar) {
        // With a full bar the whole box is the shape. Otherwise the body begins 6 pixels in and
        // overlaps the 7-pixel strip by one, which joins the two.
        region.CreateRectRgn(b.bar.full ? box.left : box.left + 6, box.top, box.right, box.bottom);
        if (!b.bar.full) {
            CRgn barShape;
            MakeBarRegion(barShape, box, b.bar, 7, b.zeroLength);
            region.CombineRgn(&region, &barShape, RGN_OR);
        }
    }
    if (region.GetSafeHandle() != nullptr)
        clip.Intersect(region);
}

// The shadow of a timed box.
void DrawDayBoxShadow(DayBoxPaint& b, CZUDPDrawManager& drawing, PlannerShadow::CTarget* pShadowTarget)
{
    // Long boxes have no shadow, and neither has a selected box with grips.
    if (!(b.pView->CanDrawShadow() && !b.isLong && (!b.selected || b.noGrips)))
        return;
    CDC* pDC = b.pDC;
    CRect rectShadow = b.box;
    if (!CZUDPToolBarImages::OSSupportsAlpha())
        rectShadow.bottom += 1;
    // The clip still has the box's shape and would cut off the shadow beside it, so it is moved 5
    // pixels right and down for the drawing. It must be moved back by the same amount, or the fill
    // and text would be clipped in the wrong place.
    if (b.rounded || b.withBar) {
        ::OffsetClipRgn(pDC->GetSafeHdc(), 5, 5);
        rectShadow.OffsetRect(-3, -3);
        if (!PlannerShadow::DrawInPixels(pDC, rectShadow, 8, 50))
            drawing.DrawDropShadow(rectShadow, 8, 100, 50, nullptr, nullptr, (COLORREF)-1, TRUE);
        ::OffsetClipRgn(pDC->GetSafeHdc(), -5, -5);
    } else {
        // The box left the clip as it was: the paint's reading holds.
        if (!PlannerShadow::DrawInPixels(pDC, rectShadow, 5, 70,
                                         b.region.GetSafeHandle() == nullptr ? pShadowTarget : nullptr))
            drawing.DrawDropShadow(rectShadow, 5, 100, 70, nullptr, nullptr, (COLORREF)-1, TRUE);
    }
}

// The fill (with the plain duration bar's fills in one run).
void FillDayBox(DayBoxPaint& b, CPlannerFills& fills, CZUDPDrawManager& drawing)
{
    const CRect& rectRecord = b.rectRecord;
    CRect& box = b.box;
    b.duration = b.pApp->GetDurationColor();
    b.barBottom = std::max(b.bar.bottom, b.bar.top + 1);
    // The common box: timed, unselected, square, filled flat, with its bar
    // in a column of its own that lies inside the box.  One fill in the
    // border colour lays down the outline, the bar's frame and the column's
    // edge at once and the inner parts go on top of it (the same pixels as
    // filling, framing and outlining each part, in half the calls); only
    // the outline's right and bottom sides, which text may reach, are laid
    // again at the end.
    b.plainBox = b.showsBar && !b.withBar && !b.rounded && !b.zeroLength && !b.selected &&
                 (b.flags & ZUDP_PLANNER_DRAW_APP_GRADIENT_FILL) == 0 && b.background != kNoColourOfItsOwn &&
                 rectRecord.Width() >= 7 && rectRecord.Height() >= 3 && b.bar.top >= rectRecord.top &&
                 b.barBottom <= rectRecord.bottom;
    // For left = 100 the outline is column 100, the bar's inside 101 to 104, its right frame 105,
    // the column's edge 106, and the background begins at 107. Above and below the bar the window
    // colour fills 101 to 105.
    if (b.plainBox) {
        const int left = rectRecord.left, top = rectRecord.top, bottom = rectRecord.bottom;
        fills.Fill(rectRecord, b.border);
        if (left + 7 < rectRecord.right - 1)
            fills.Fill(CRect(left + 7, top + 1, rectRecord.right - 1, bottom - 1), b.background);
        if (b.bar.top > top + 1)
            fills.Fill(CRect(left + 1, top + 1, left + 6, b.bar.top), g_uiEnvironment.m_colorWindow);
        if (b.barBottom < bottom - 1)
            fills.Fill(CRect(left + 1, b.barBottom, left + 6, bottom - 1), g_uiEnvironment.m_colorWindow);
        // A bar of one or two pixels has no inside and stays entirely in the border colour.
        if (b.barBottom - b.bar.top > 2)
            fills.Fill(CRect(left + 1, b.bar.top + 1, left + 5, b.barBottom - 1),
                       b.duration != kNoColourOfItsOwn ? b.duration : g_uiEnvironment.m_colorWindow);
        // The same 7 pixels that DrawDayBoxDurationBar takes off, as that step returns early for a
        // plain box; the text thus begins at the same place either way.
        box.left += 7;
    } else if ((b.flags & ZUDP_PLANNER_DRAW_APP_GRADIENT_FILL) == 0 || (b.selected && b.isLong && !b.noGrips)) {
        // A box no wider than the bar's column and edge is covered by them.
        const BOOL coveredByBar = b.showsBar && !b.withBar && box.top < box.bottom && box.left < box.right &&
                                  box.Width() <= 7;
        // A background without a colour of its own leaves what is already painted showing. A
        // selected long box with grips comes here too, even when gradients are switched on.
        if (b.background != kNoColourOfItsOwn && !coveredByBar)
            fills.Fill(box, b.background);
    } else {
        // One pixel on each side is left to the outline.
        CRect inner = box;
        inner.DeflateRect(1, 1);
        drawing.FillLinearGradient(inner, b.background, b.gradient, TRUE);
    }
    if (b.rounded && b.isLong)
        box.DeflateRect(1, 0);
}

// The duration bar of a timed box (the plain box laid it with its fill).
void DrawDayBoxDurationBar(DayBoxPaint& b, CPlannerFills& fills)
{
    if (!b.showsBar || b.plainBox)
        return;
    CDC* pDC = b.pDC;
    CRect& box = b.box;
    const DurationBar& bar = b.bar;
    if (b.withBar) {
        // Without a duration colour the box's own fill stays visible where the bar would be; the 7
        // pixels are taken from box all the same.
        if (b.duration != kNoColourOfItsOwn) {
            if (b.zeroLength) {
                CRgn triangle;
                MakeBarRegion(triangle, box, bar, 7, TRUE);
                CBrush brush(b.duration);
                pDC->FillRgn(&triangle, &brush);
            } else {
                pDC->FillSolidRect(CRect(box.left, bar.top, box.left + 7, bar.bottom), b.duration);
            }
        }
    } else {
        // The bar's column in the window colour, the bar framed in the
        // border colour, and the column's right edge (a one-pixel line).
        fills.Fill(CRect(box.left, box.top, box.left + 6, box.bottom), g_uiEnvironment.m_colorWindow);
        const COLORREF barColour = b.duration != kNoColourOfItsOwn ? b.duration : g_uiEnvironment.m_colorWindow;
        if (b.zeroLength) {
            // Ends the run of fills before pen and brush are selected and the polygon is drawn
            // straight on the DC.
            fills.Done();
            CPen borderPen(PS_SOLID, 0, b.border);
            CPen* pOldPen = pDC->SelectObject(&borderPen);
            POINT corners[3] = {{box.left, bar.top}, {box.left + 6, bar.top}, {box.left, bar.top + 6}};
            CBrush brush(barColour);
            CBrush* pOldBrush = pDC->SelectObject(&brush);
            pDC->Polygon(corners, 3);
            // Brush and pen are taken out of the DC before the local objects are destroyed.
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
        } else {
            // The bar framed: its whole rectangle in the border colour,
            // the inside in the bar's.
            const CRect rectBar(box.left, bar.top, box.left + 6, b.barBottom);
            fills.Fill(rectBar, b.border);
            if (rectBar.Height() > 2)
                fills.Fill(CRect(rectBar.left + 1, rectBar.top + 1, rectBar.right - 1, rectBar.bottom - 1),
                           barColour);
        }
        if (box.bottom > box.top)
            fills.Fill(CRect(box.left + 6, box.top, box.left + 7, box.bottom), b.border);
    }
    // Applies to both kinds of bar, so images and text begin right of it.
    box.left += 7;
}

// The start and finish of a long timed appointment, as text or as clocks.
void DrawDayBoxLongTimes(DayBoxPaint& b)
{
    if (!(b.isLong && !b.pApp->IsAllDay()))
        return;
    CDC* pDC = b.pDC;
    CZUDPAppointment* pApp = b.pApp;
    CZUDPPlannerViewDay* pView = b.pView;
    CRect& box = b.box;
    // The text colour is changed only if there is one for times, and the same test at the end
    // decides whether previous holds a colour to put back.
    const COLORREF previous = b.timeColour != kNoColourOfItsOwn ? pDC->SetTextColor(b.timeColour) : kNoColourOfItsOwn;
    const CSize icon = pView->GetClockIconSize();
    // Switching the icons off is not enough here: the text also needs its flag, or a clock icon
    // without a size. DrawDayBoxTimes goes over to text on the first condition alone.
    const BOOL asText = (!pView->IsDrawTimeAsIcons() && (b.flags & ZUDP_PLANNER_DRAW_APP_NO_TIME_ICONS) != 0) ||
                        (icon.cx == 0 && icon.cy == 0);
    if (asText) {
        // Must come before TimeWidth and SpaceWidth are read for the call below.
        pView->m_boxText.Measure(pDC, b.timeSample);
        // A time is written only at an end this part really holds and only when that end has a
        // time of day.
        if (!PlannerBoxPaint::DrawLongTimeTexts(pDC, box, pApp->GetStartTimeText(), pApp->GetFinishTimeText(),
                                                b.hasStart && PlannerDates::HasTimeOfDay(pApp->GetStart()),
                                                b.hasFinish && PlannerDates::HasTimeOfDay(pApp->GetFinish()),
                                                pView->m_boxText.TimeWidth(), pView->m_boxText.SpaceWidth(), 0))
            b.truncated = TRUE;
    } else {
        PlannerBoxPaint::DrawLongClockIcons(pView, pDC, box, icon, pApp->GetStart(), pApp->GetFinish(), b.hasStart,
                                            b.hasFinish);
    }
    if (b.timeColour != kNoColourOfItsOwn)
        pDC->SetTextColor(previous);
}

// The images: the recurrence mark, then the appointment's own.
void DrawDayBoxImages(DayBoxPaint& b)
{
    // Works in two passes: the first chooses the images that fit, the second places them. The
    // number must be known first because a long box may centre the group.
    CZUDPAppointment* pApp = b.pApp;
    CRect& box = b.box;
    CZUDPPlannerManagerCtrl::InitImages();
    const CSize imageSize = CZUDPPlannerManagerCtrl::GetImageSize();
    int x = box.left + (b.isLong ? 1 : 4);
    if (imageSize.cx > 0 && imageSize.cy > 0) {
        // The mark needs more than one and a half image widths, so more than 24 pixels for a
        // 16-pixel image. When it does not fit it is left out without marking the box as
        // truncated.
        if (pApp->IsRecurrenceClone() && (b.flags & ZUDP_PLANNER_DRAW_APP_NO_RECURRENCE_IMAGE) == 0 &&
            box.right - x > 1.5 * imageSize.cx) {
            b.images.push_back(pApp->IsRecurrenceException() ? 1 : 0);
            x += imageSize.cx;
        }
        if ((b.flags & ZUDP_PLANNER_DRAW_APP_NO_IMAGES) == 0) {
            const CList<int, int>& own = pApp->GetImages();
            for (POSITION pos = own.GetHeadPosition(); pos != nullptr;) {
                const int image = own.GetNext(pos);
                // The first image that does not fit ends the list and marks the box as truncated,
                // so the steps after this one write no description.
                if (x + imageSize.cx > box.right) {
                    b.truncated = TRUE;
                    break;
                }
                b.images.push_back(image);
                x += imageSize.cx;
            }
        }
    }
    if (!b.images.empty()) {
        const CString& description = pApp->GetDescription();
        int imageX = box.left + (b.isLong ? 1 : 4);
        const int y = b.isLong ? box.top + (box.Height() - imageSize.cy) / 2 : box.top + 1;
        const int groupWidth = int(b.images.size()) * imageSize.cx;
        // Centred when no description will follow. A group of 32 pixels in a box 100 wide begins
        // 34 pixels from the left.
        if (b.isLong && (description.IsEmpty() || b.truncated) && groupWidth < box.Width())
            imageX = box.left + (box.Width() - groupWidth) / 2;
        for (int image : b.images) {
            CZUDPPlannerManagerCtrl::DrawImageIcon(b.pDC, CPoint(imageX, y), image);
            imageX += imageSize.cx;
        }
        // The text that follows begins after the last image.
        box.left = imageX;
    }
}

// The times of a timed appointment, when they are not on slot boundaries.
void DrawDayBoxTimes(DayBoxPaint& b)
{
    CDC* pDC = b.pDC;
    CZUDPAppointment* pApp = b.pApp;
    CZUDPPlannerViewDay* pView = b.pView;
    CRect& box = b.box;
    // The measurements are also needed for the line height that the description uses, and for the
    // space added after the times.
    pView->m_boxText.Measure(pDC, b.timeSample);
    b.lineHeight = pView->m_boxText.LineHeight();
    // The times of a long appointment have been dealt with by DrawDayBoxLongTimes.
    if (b.isLong || b.truncated)
        return;
    const CSize icon = pView->GetClockIconSize();
    if (!pView->IsDrawTimeAsIcons() || (icon.cx == 0 && icon.cy == 0)) {
        if (b.bar.exactTime) {
            CRect cell(box.left + 4, box.top + 1, box.right, box.bottom);
            if (cell.Width() <= 0 && !pApp->GetStartTimeText().IsEmpty()) {
                // Not a pixel of room beside the bar: nothing is
                // written, and the box's text counts as cut.
                b.truncated = TRUE;
            }
        }
        if (b.bar.exactTime && !b.truncated) {
            // Gives the start and finish joined by a hyphen, or the start alone for a zero-length
            // appointment or when there is no finish text.
            CString times = pApp->GetStartTimeText();
            if (!pApp->GetFinishTimeText().IsEmpty() && !b.zeroLength)
                times += "-" + pApp->GetFinishTimeText();
            const COLORREF previous =
                b.timeColour != kNoColourOfItsOwn ? pDC->SetTextColor(b.timeColour) : kNoColourOfItsOwn;
            CRect cell(box.left + 4, box.top + 1, box.right, box.bottom);
            pDC->DrawText(times, cell, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            if (b.timeColour != kNoColourOfItsOwn)
                pDC->SetTextColor(previous);
            const int timesWidth = pDC->GetTextExtent(times).cx;
            // Times that were cut off mark the box as truncated, and the description is then left
            // out.
            if (cell.Width() < timesWidth)
                b.truncated = TRUE;
            box.left = cell.left + timesWidth + pView->m_boxText.SpaceWidth();
            b.timesWritten = TRUE;
        }
    } else {
        // The width is tested again after the first clock. With 16-pixel icons the start needs 48
        // pixels; it uses 19, and the finish needs 64 of what is left, so both appear from a width
        // of 83. Unlike the text, the clocks do not depend on exactTime.
        if (box.Width() >= 3 * icon.cx) {
            pView->DrawClockIcon(pDC, CPoint(box.left + 1, box.top + 1), pApp->GetStart());
            box.left += icon.cx + 3;
            if (box.Width() >= 4 * icon.cx && pView->IsDrawTimeFinish()) {
                pView->DrawClockIcon(pDC, CPoint(box.left + 1, box.top + 1), pApp->GetFinish());
                box.left += icon.cx + 3;
            }
        }
    }
}

// The description.
void DrawDayBoxDescription(DayBoxPaint& b)
{
    CDC* pDC = b.pDC;
    const CString& description = b.pApp->GetDescription();
    const CRect& box = b.box;
    if (description.IsEmpty() || b.truncated)
        return;
    // The width of the whole text on a single line. It decides the centring and the move below the
    // times, and it is what the truncation tests compare with.
    const int descriptionWidth = pDC->GetTextExtent(description).cx;
    if (b.isLong) {
        CRect cell(box.left + 4, box.top, box.right, box.bottom - 1);
        // Centred only when no image stands in front of it. A text of 40 pixels in a box 100 wide
        // begins 30 pixels in.
        if (b.images.empty() && descriptionWidth < cell.Width())
            cell.left = box.left + (box.Width() - descriptionWidth) / 2;
        pDC->DrawText(description, cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (cell.Width() < descriptionWidth)
            b.truncated = TRUE;
    } else {
        CRect cell(box.left + 4, box.top + 1, box.right, box.bottom);
        // Needs times in the first line, too little room beside them and height for two lines:
        // with a line height of 13 the box must be at least 28 high.
        if (b.timesWritten && cell.Width() < descriptionWidth && b.rectRecord.Height() >= 2 * b.lineHeight + 2) {
            // Below the times, from the box's left.
            cell.left = b.rectRecord.left + (b.showsBar ? 7 : 0) + 4;
            cell.top += b.lineHeight;
        }
        pDC->DrawText(description, cell, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        // Compares the unwrapped width, so a description that runs over several lines counts as
        // truncated as well.
        if (cell.Width() < descriptionWidth)
            b.truncated = TRUE;
    }
}

// Where an editor opens and where the tooltip's text lies.
void RecordDayBoxEditAndTextRects(const DayBoxPaint& b, const CRect& rectView, CZUDPAppointmentDrawStruct* pDS)
{
    CRect rectEdit = b.rectRecord;
    if (b.isLong) {
        // A real end gives up the 4 pixels by which the box is drawn in. A cut end of a square box
        // is moved out by one instead.
        rectEdit.left += b.hasStart ? 4 : (b.rounded ? 1 : -1);
        rectEdit.right -= b.hasFinish ? 4 : (b.rounded ? 1 : -1);
    } else {
        const BOOL barInside = b.withBar && b.bar.full;
        // Stays clear of the bar's column of 7 pixels, and one more when the box can have grips. A
        // full bar inside the box takes no column of its own, so one pixel is enough.
        rectEdit.left += b.showsBar && !barInside ? (b.noGrips ? 7 : 8) : 1;
        if (b.rounded || b.noGrips) {
            rectEdit.top += 1;
            rectEdit.right -= 1;
            rectEdit.bottom -= 1;
        }
    }
    // With an empty view rectangle the edit rectangle is intersected with itself and so stays
    // whole.
    rectEdit.IntersectRect(rectEdit, rectView.IsRectEmpty() ? rectEdit : rectView);
    // A timed box that reaches the view's top edge keeps its top there and is drawn in on the
    // other three sides only.
    if (!b.isLong && rectEdit.top <= rectView.top) {
        rectEdit.left += 1;
        rectEdit.right -= 1;
        rectEdit.bottom -= 1;
    } else {
        rectEdit.DeflateRect(1, 1);
    }
    CRect rectText = rectEdit;
    if (b.isLong)
        rectText.DeflateRect(0, 1);
    // A draw record of the plain base type has no place for these rectangles, so the cast gives
    // null and nothing is stored.
    if (auto* pRecord = dynamic_cast<CZUDPAppointmentDrawStructEx*>(pDS)) {
        pRecord->SetEditRect(rectEdit);
        pRecord->SetTextRect(rectText);
    }
}

// The outline (with the grips of a selected timed box).
void DrawDayBoxOutline(DayBoxPaint& b, CPlannerClip& clip,
                       void (*drawGrips)(CDC*, const CRect&, BOOL, BOOL, COLORREF, COLORREF))
{
    CDC* pDC = b.pDC;
    const CRect& rectRecord = b.rectRecord;
    const BOOL selected = b.selected;
    if (b.rounded || (b.withBar && !b.isLong)) {
        // The grips lie above and below the recorded box, so the clip to the box's shape has to be
        // lifted before they are drawn.
        clip.Restore();
        if (!b.isLong && selected && !b.noGrips)
            drawGrips(pDC, rectRecord, b.hasStart, b.hasFinish, b.duration, b.selectionBorder);
        CBrush brush(b.selectionBorder);
        // A selected box without grips, or a long one, shows its selection by an outline of double
        // thickness.
        const int width = selected && (b.noGrips || b.isLong) ? 2 : 1;
        pDC->FrameRgn(&b.region, &brush, width, width);
    } else if (b.isLong) {
        CRect r = rectRecord;
        r.DeflateRect(4, 0);
        PlannerBoxPaint::DrawLongOutline(pDC, r, b.hasStart, b.hasFinish, selected, b.selectionBorder, 0);
    } else if (b.plainBox) {
        // The outline's top and left lie where nothing is written.
        CPlannerFills sides(pDC);
        sides.Fill(CRect(rectRecord.right - 1, rectRecord.top, rectRecord.right, rectRecord.bottom), b.border);
        sides.Fill(CRect(rectRecord.left, rectRecord.bottom - 1, rectRecord.right, rectRecord.bottom), b.border);
    } else {
        clip.Restore();
        const COLORREF frame = selected && b.noGrips ? b.selectionBorder : b.border;
        PlannerFrameRect(pDC, rectRecord, frame, frame);
        if (selected) {
            if (!b.noGrips)
                drawGrips(pDC, rectRecord, b.hasStart, b.hasFinish, b.duration, b.selectionBorder);
            // With grips this frame covers the first one in the selection colour. Without them it
            // lies one pixel further in, so the two together make a frame 2 pixels thick.
            CRect second = rectRecord;
            if (b.noGrips)
                second.DeflateRect(1, 1);
            PlannerFrameRect(pDC, second, b.selectionBorder, b.selectionBorder);
        }
    }
}

} // namespace

// Collects the box's terms once and then runs the steps in a fixed order. Each step leaves in box
// what remains free for the next, so fill, bar, times, images and description cannot change places
// without moving the text.
void CZUDPPlannerViewDay::DrawAppointment(CDC* pDC, CZUDPAppointment* pApp, CZUDPAppointmentDrawStruct* pDS)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || pApp == nullptr || pDS == nullptr)
        return;
    DayBoxPaint b;
    b.pDC = pDC;
    b.pView = this;
    b.pApp = pApp;
    b.pManager = CZUDPVisualManager::GetActiveManager();
    b.timeSample = &GetTimeSample;
    b.flags = GetDrawFlags();
    b.edges = pDS->GetBorder();
    b.hasStart = (b.edges & CZUDPAppointmentDrawStruct::kStartEdge) != 0;
    b.hasFinish = (b.edges & CZUDPAppointmentDrawStruct::kFinishEdge) != 0;
    b.isLong = pApp->IsAllDay() || pApp->IsLong();
    b.selected = pApp->IsSelected();
    b.rounded = (b.flags & ZUDP_PLANNER_DRAW_APP_ROUNDED_CORNERS) != 0;
    b.noBar = (b.flags & ZUDP_PLANNER_DRAW_APP_NO_DURATION) != 0;
    b.withBar = (b.flags & ZUDP_PLANNER_DRAW_APP_DURATION_IN_BOX) != 0 && !b.noBar;
    // A bar inside the box rules out grips, and so does the override flag; a selected timed box
    // then gets a double frame instead.
    b.noGrips = (b.flags & ZUDP_PLANNER_DRAW_APP_OVERRIDE_SELECTION) != 0 || b.withBar;
    // A long appointment is never treated as zero-length, even if its start and finish are equal.
    b.zeroLength = !b.isLong && pApp->GetStart() == pApp->GetFinish();
    b.rectRecord = pDS->GetRect();
    b.box = b.rectRecord;

    b.showsBar = !b.isLong && !b.noBar;
    if (b.showsBar)
        b.bar = MeasureDurationBar(pApp, b.edges, b.box, GetSlotMinutes(), b.zeroLength);
    // Where no bar was measured, as for a long box, full keeps its default TRUE and the bar is not
    // treated as a separate shape.
    b.barApart = b.withBar && !b.bar.full;

    // Must live until the outline step, which lifts it through Restore where it needs to draw
    // outside the shape.
    CPlannerClip clip(pDC);
    MakeDayBoxClipRegion(b, clip);
    const PlannerBoxPaint::Colours colours = PlannerBoxPaint::PickColours(this, pApp, b.selected, !b.isLong, b.flags);
    b.background = colours.fill;
    b.gradient = colours.fill2;
    b.border = colours.frame;
    b.selectionBorder = colours.selectionFrame;
    b.text = colours.text;
    CZUDPDrawManager drawing(*pDC);
    DrawDayBoxShadow(b, drawing, m_pShadowTarget);
    {
        // The block keeps the fills together and finishes them before text is written over them.
        CPlannerFills fills(pDC);
        FillDayBox(b, fills, drawing);
        DrawDayBoxDurationBar(b, fills);
        fills.Done();
    }

    const COLORREF oldText = pDC->SetTextColor(b.text);
    b.timeColour = b.pManager->GetPlannerCellColor(this, b.selected, !b.isLong, b.flags);
    DrawDayBoxLongTimes(b);
    DrawDayBoxImages(b);
    DrawDayBoxTimes(b);
    DrawDayBoxDescription(b);
    pDC->SetTextColor(oldText);

    RecordDayBoxEditAndTextRects(b, m_rectView, pDS);
    DrawDayBoxOutline(b, clip, &DrawGrips);
    // Stored last, because images, times and description can each still set the mark.
    if (auto* pRecord = dynamic_cast<CZUDPAppointmentDrawStructEx*>(pDS))
        pRecord->SetTextTruncated(b.truncated);
}

// Draws a band 5 pixels high across the box's width, and only at an end this part really holds, so
// there is none where the appointment continues on another day.
void CZUDPPlannerViewDay::DrawGrips(CDC* pDC, const CRect& box, BOOL bAbove, BOOL bBelow, COLORREF clrDuration,
                                    COLORREF clrFrame)
{
    const COLORREF fill = clrDuration != kNoColourOfItsOwn ? clrDuration : g_uiEnvironment.m_colorWindow;
    CBrush frame(clrFrame);
    if (bAbove) {
        const CRect grip(box.left, box.top - 5, box.right, box.top);
        pDC->FillSolidRect(grip, fill);
        pDC->FrameRect(grip, &frame);
    }
    if (bBelow) {
        const CRect grip(box.left, box.bottom, box.right, box.bottom + 5);
        pDC->FillSolidRect(grip, fill);
        pDC->FrameRect(grip, &frame);
    }
}

// ---- the one-minute clock ----------------------------------------------------------------------------

BOOL CZUDPPlannerViewDay::IsTodayInRange() const
{
    // m_dtDateEnd is compared with its time of day, so it has to lie at the end of the last shown
    // day for all of that day to count.
    const COleDateTime now = g_plannerSeams.now();
    return now.IsValid() && m_dtDateStart <= now && now <= m_dtDateEnd;
}

// Calling it again while the clock runs changes nothing. If SetTimer fails it returns 0, so
// m_nClockTimer still says stopped and a later call tries again.
void CZUDPPlannerViewDay::StartClock(BOOL bRedraw)
{
    if (!HasPlannerWindow() || m_nClockTimer != 0)
        return;
    m_dtNow = g_plannerSeams.now();
    m_nClockTimer = m_pPlanner->SetTimer(ZUDP_PLANNER_TIMER_CLOCK, ZUDP_PLANNER_CLOCK_PERIOD, nullptr);
    // Paints at once instead of waiting for the first tick. If today is not shown, OnTimer also
    // stops the clock just started.
    if (bRedraw)
        OnTimer(ZUDP_PLANNER_TIMER_CLOCK);
}

void CZUDPPlannerViewDay::StopClock(BOOL bRedraw)
{
    if (m_nClockTimer == 0)
        return;
    // The window may already be gone, and then there is no timer to kill, but the id is cleared in
    // either case.
    if (HasPlannerWindow())
        m_pPlanner->KillTimer(ZUDP_PLANNER_TIMER_CLOCK);
    // Cleared before OnTimer is called, so that its own StopClock returns at once instead of
    // stopping a second time.
    m_nClockTimer = 0;
    if (bRedraw)
        OnTimer(ZUDP_PLANNER_TIMER_CLOCK);
}

BOOL CZUDPPlannerViewDay::OnTimer(UINT_PTR nIDEvent)
{
    if (!HasPlannerWindow())
        return FALSE;
    if (nIDEvent != ZUDP_PLANNER_TIMER_CLOCK)
        return CZUDPPlannerView::OnTimer(nIDEvent);
    // The clock ends itself once the shown days no longer include today. FALSE is passed because
    // this call goes on to paint the scale once more, now without today in range.
    if (!IsTodayInRange())
        StopClock(FALSE);
    m_dtNow = g_plannerSeams.now();
    // Only the time scale is painted again, straight on the window.
    CClientDC dc(m_pPlanner);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = SelectFont(&dc, FALSE);
    DrawTimeScale(&dc, m_rectTimeScale, IsTodayInRange());
    // Font and background mode are put back while the DC still exists; it is released when dc
    // leaves the function.
    dc.SelectObject(pOldFont);
    dc.SetBkMode(oldMode);
    return TRUE;
}
