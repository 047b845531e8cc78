// The week view: range, whole-day selection, two-column layout, one line
// per appointment, captions, keys and week steps.
#include "ui/planner/ZUDPPlannerViewWeek.h"

#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerViewWeek, CZUDPPlannerView)

namespace {

const COleDateTimeSpan kWeekOneDay(1.0);
// The virtual scroll range: positions are week steps.
const int kWeekScrollMaximum = 50;
// The start lies halfway along the range, which leaves 25 steps in either direction.
const int kWeekScrollStart = 25;

// Caption text alignment (DrawCaptionText).
const int kWeekAlignLeft = 0;
const int kWeekAlignCentre = 1;
const int kWeekAlignRight = 2;

} // namespace

CZUDPPlannerViewWeek::CZUDPPlannerViewWeek()
{
    m_dtDateEnd = m_dtDateStart + PlannerDates::kWeekLessOneSecond;
}

COleDateTime CZUDPPlannerViewWeek::CalculateDateStart(const COleDateTime& date) const
{
    // GetFirstDayOfWeek counts from 0 for Sunday, while GetWeekStartDate counts from 1, hence the
    // added one. A Sunday setting gives 0 + 1 = 1 and is then raised to 2, Monday. AdjustRects
    // makes the same substitution, and the two must agree or the dates no longer match their
    // cells.
    int first = CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() + 1;
    if (first == 1)
        first = 2;
    return GetWeekStartDate(date, first);
}

void CZUDPPlannerViewWeek::SetDate(const COleDateTime& date)
{
    const COleDateTime day = PlannerDates::TruncateToDay(date);
    m_dtDateStart = CalculateDateStart(day);
    m_dtDateEnd = m_dtDateStart + PlannerDates::kWeekLessOneSecond;
    CZUDPPlannerView::SetDate(day);
}

// Takes the date and selection over from the old view and derives the week from that date. Because
// this is done here, the base class gets null in place of the old view.
void CZUDPPlannerViewWeek::OnActivate(CZUDPPlannerManagerCtrl* pPlanner, const CZUDPPlannerView* pOldView)
{
    if (pOldView != nullptr)
        m_dtDate = pOldView->GetDate();
    const COleDateTime day = PlannerDates::TruncateToDay(m_dtDate);
    m_dtDateStart = CalculateDateStart(day);
    m_dtDateEnd = m_dtDateStart + PlannerDates::kWeekLessOneSecond;
    if (pOldView != nullptr)
        SetSelection(pOldView->GetSelectionStart(), pOldView->GetSelectionEnd(), FALSE);
    else
        SetSelection(m_dtDate, m_dtDate, FALSE);
    // This has to come before the base activation, which clears the scroll fields. UpdateScrollBar
    // puts the kept position back afterwards.
    if (m_bScrollRangeSet)
        m_nKeptScrollPosition = m_nScrollOffset;
    CZUDPPlannerView::OnActivate(pPlanner, nullptr);
}

void CZUDPPlannerViewWeek::SetSelection(const COleDateTime& sel1, const COleDateTime& sel2, BOOL bRedraw)
{
    SetWholeDaySelection(sel1, sel2, bRedraw);
}

void CZUDPPlannerViewWeek::SetDrawTimeFinish(BOOL bDraw) { SetLayoutSwitch(m_bDrawTimeFinish, bDraw); }

void CZUDPPlannerViewWeek::SetDrawTimeAsIcons(BOOL bDraw) { SetLayoutSwitch(m_bDrawTimeAsIcons, bDraw); }

void CZUDPPlannerViewWeek::GetCaptionFormatStrings(CStringArray& sa)
{
    sa.RemoveAll();
    AddDayCaptionFormats(sa, (GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT) != 0, "ddd d", "ddd d");
}

void CZUDPPlannerViewWeek::AdjustScrollSizes(CDC* pDC, const CRect& rectClient)
{
    (void)pDC;
    (void)rectClient;
    // The scroll range is a fixed number of steps, so neither the device context nor the client
    // size plays a part.
    UpdateScrollBar();
}

void CZUDPPlannerViewWeek::UpdateScrollBar()
{
    // A page or total that differs means the fields are new or were cleared by an activation. Only
    // then is the offset set: 25 the first time, the kept position later. Otherwise the current
    // offset stays untouched.
    if (m_nScrollPage != 1 || m_nScrollTotal != kWeekScrollMaximum) {
        m_nScrollPage = 1;
        m_nScrollTotal = kWeekScrollMaximum;
        m_nScrollOffset = m_bScrollRangeSet ? m_nKeptScrollPosition : kWeekScrollStart;
        m_bScrollRangeSet = TRUE;
    }
    CZUDPPlannerView::UpdateScrollBar();
}

// Appends seven rectangles in date order, so index d is day d of the range for layout and
// painting. Nothing is removed first, so the array must be empty on entry.
void CZUDPPlannerViewWeek::AdjustRects()
{
    const CRect& view = m_rectView;
    // One pixel stays free between columns and between cells for the dividing lines. In a view 301
    // wide and 300 high at the origin, half is 150 and third is 100: the columns cover 0..150 and
    // 151..301, the rows 0..100, 101..201 and 202..300.
    const int half = (view.right - view.left) / 2;
    const int third = (view.bottom - view.top) / 3;
    int first = CZUDPPlannerManagerCtrl::GetFirstDayOfWeek();
    if (first == 0)
        first = 1;
    CRect cell(view.left, view.top, view.left + half, view.top + third);
    // The loop counts cells, not days: six cells give seven rectangles because one of them is
    // split.
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            cell = CRect(view.left + half + 1, view.top, view.right, view.top + third);
        if (i == 2 || i == 5)
            cell.bottom = view.bottom;   // the bottom cells take the rounding rest
        // With first in 1..6 and i in 0..5, exactly one cell matches. A Monday start splits the
        // last cell (1 + 5), a Wednesday start the fourth (3 + 3), a Saturday start the first (6 +
        // 0).
        if (first + i == 6) {
            // Saturday and Sunday share the cell.
            const int middle = cell.top + (cell.bottom - cell.top) / 2;
            // A cell from 202 to 300 has its middle at 251, so Saturday gets 202..251 and Sunday
            // 252..300, again with one pixel for the line between them.
            m_ViewRects.Add(CRect(cell.left, cell.top, cell.right, middle));
            m_ViewRects.Add(CRect(cell.left, middle + 1, cell.right, cell.bottom));
        } else {
            m_ViewRects.Add(cell);
        }
        cell.OffsetRect(0, third + 1);
    }
}

// Stacks each day's appointments as lines of equal height. It relies on the rectangles from
// AdjustRects, one per day, and an appointment on several days is placed again for each of them.
void CZUDPPlannerViewWeek::AdjustAppointments()
{
    CZUDPAppointmentArray* taking[2];
    if (!BeginAppointmentPlacement(taking))
        return;
    const int days = GetViewDuration();
    // Dragged copies first, then the queried ones.
    CZUDPAppointmentArray* lists[2] = {taking[1], taking[0]};
    // Each day looks only at its own appointments.
    CPlannerDayIndexScope indexScope(m_dayIndex);
    IndexAppointmentsByDay(days);
    const int row = m_nRowHeight;
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = m_dtDateStart + COleDateTimeSpan(double(d));
        CRect area = m_ViewRects[d];
        area.top += row + 1;   // below the caption band
        area.DeflateRect(1, 0);
        // The counter runs on across both lists, so the queried appointments continue below the
        // dragged copies.
        int line = 0;
        auto place = [&](CZUDPAppointment* pApp) {
            // Lines are two pixels apart: with a row height of 16 they start 0, 18 and 36 pixels
            // below the top of the area. Nothing stops at the bottom here, so later lines can lie
            // outside the area.
            const int top = area.top + line * (row + 2);
            pApp->SetDrawRect(CRect(area.left, top, area.right, top + row), date);
            ++line;
        };
        const int indexed = m_dayIndex.DayOf(date);
        // Dragged copies first (list 1 of the index), then the queried ones.
        for (int l = 0; l < 2; ++l) {
            CZUDPAppointmentArray* list = lists[l];
            if (list == nullptr)
                continue;
            // A day found in the index needs no scan of the lists. A negative number means the
            // index does not cover the day, and the loop further down tests every appointment of
            // the list against the date.
            if (indexed >= 0) {
                // Index entries carry the position in taking, the reverse of the order in lists: l
                // = 0 (dragged) is list 1, l = 1 (queried) is list 0.
                const int listInIndex = l == 0 ? 1 : 0;
                for (const CPlannerDayIndex::Entry& entry : m_dayIndex.On(indexed))
                    if (entry.list == listInIndex)
                        place(entry.pApp);
                continue;
            }
            for (INT_PTR i = 0; i < list->GetSize(); ++i) {
                CZUDPAppointment* pApp = list->GetAt(i);
                if (pApp != nullptr && IsAppointmentOnDate(pApp, date))
                    place(pApp);
            }
        }
        // Runs once the day's lines all have their rectangles, since it judges them against the
        // area. The icons are adjusted only after every day has been through this.
        CheckVisibleAppointments(date, area, TRUE);
    }
    AdjustUpDownIcons(TRUE);
    m_bUpdateToolTipInfo = TRUE;
}

void CZUDPPlannerViewWeek::AddUpDownIcons(BYTE nFlags, const CRect& rectDay)
{
    AddCornerDownIcon(nFlags, rectDay);
}

int CZUDPPlannerViewWeek::HitTestArea(const CPoint& point) const
{
    const int code = CZUDPPlannerView::HitTestArea(point);
    // Only a hit on the plain client area is refined to a day cell. Any other code from the base
    // class takes precedence.
    return code == ZUDP_PLANNER_HIT_CLIENT ? HitTestWholeDayCell(point) : code;
}

BOOL CZUDPPlannerViewWeek::CanResizeAt(int nHitCode) const { return CanResizeAtSideEdges(nHitCode); }

// ---- painting ----------------------------------------------------------------------------------

void CZUDPPlannerViewWeek::OnPaint(CDC* pDC, const CRect& rectClient)
{
    // The order is the stacking order: backgrounds and captions first, appointments over them,
    // icons on top.
    OnDrawClient(pDC, rectClient);
    // Every part of every appointment.
    DrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime(0.0));
    DrawUpDownIcons(pDC);
    UpdateToolTipsIfNeeded();
}

void CZUDPPlannerViewWeek::OnDrawClient(CDC* pDC, const CRect& rect)
{
    const int days = GetViewDuration();
    // Without one rectangle per day there is nothing consistent to paint, and the accesses by
    // index below depend on this test.
    if (m_ViewRects.GetSize() != days || days < 1)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const COleDateTime today = PlannerDates::TruncateToDay(g_plannerSeams.now());

    CPen pen(PS_SOLID, 1, pManager->GetPlannerFrameColor(this));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // This line falls in the free pixel column between the two columns of cells.
    pDC->MoveTo(m_ViewRects[0].right, rect.top);
    pDC->LineTo(m_ViewRects[0].right, rect.bottom);
    for (int d = 1; d < days; ++d) {
        const CRect& day = m_ViewRects[d];
        // The topmost cell of a column has no neighbour above it and so gets no line. For the
        // others the line runs through the free pixel row just above the cell, for example y = 100
        // for a cell starting at 101.
        if (day.top == m_rectView.top)
            continue;
        pDC->MoveTo(day.left, day.top - 1);
        pDC->LineTo(day.right, day.top - 1);
    }

    CFont* pOldFont = nullptr;
    if ((GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_BOLD) != 0)
        pOldFont = SelectFont(pDC, TRUE);
    const BOOL twoPart = (GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT) != 0;
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = m_dtDateStart + COleDateTimeSpan(double(d));
        const CRect& day = m_ViewRects[d];
        const BOOL isToday = IsSameDay(date, today);
        const BOOL isSelected = IsDateInSelection(date);
        pManager->ResetPlannerDrawState(this, pDC);
        DrawBackground(pDC, day, TRUE);
        CRect caption = day;
        caption.bottom = caption.top + m_nRowHeight;
        pManager->SetPlannerDrawMode(0);
        // DrawCaption returns the text colour to use on the band it has just drawn.
        const COLORREF colour = DrawCaption(pDC, caption, isToday, isSelected, FALSE);
        const BOOL highlight = isToday && isSelected;
        if (twoPart) {
            CString text;
            FormatDate(date, text, m_strCaptionFormat);
            // A line feed in the formatted text separates two parts: "Mon\n5" puts "Mon" at the
            // left and "5" in the centre. Text without one is drawn whole at the left.
            const int feed = text.Find('\n');
            if (feed >= 0) {
                DrawCaptionText(pDC, caption, text.Left(feed), colour, kWeekAlignLeft, highlight);
                DrawCaptionText(pDC, caption, text.Mid(feed + 1), colour, kWeekAlignCentre, highlight);
            } else {
                DrawCaptionText(pDC, caption, text, colour, kWeekAlignLeft, highlight);
            }
        } else {
            DrawCaptionDate(pDC, caption, date, colour, kWeekAlignRight, highlight);
        }
    }
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    // The pen is a local object and must be out of the device context before it is destroyed on
    // return.
    pDC->SelectObject(pOldPen);
}

// ---- scrolling and keys ---------------------------------------------------------------------

BOOL CZUDPPlannerViewWeek::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    (void)nScrollCode;
    (void)nPos;
    (void)bDoScroll;
    return FALSE;
}

BOOL CZUDPPlannerViewWeek::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    return ScrollByWeeks(nSBCode, nPos, pScrollBar);
}

BOOL CZUDPPlannerViewWeek::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    // Movement starts from the moving end of the selection, not its anchor. The time is cut off
    // because that end may be 23:59:59, which would upset the comparisons with start and lastDay.
    COleDateTime c = PlannerDates::TruncateToDay(m_dtSelectionEnd);
    const COleDateTime start = PlannerDates::TruncateToDay(m_dtDateStart);
    const COleDateTime lastDay = start + COleDateTimeSpan(6.0);
    if (nChar == VK_UP) {
        c -= kWeekOneDay;
    } else if (nChar == VK_DOWN) {
        c += kWeekOneDay;
    } else if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        // Moves between the columns skip the weekend cell's second day.
        if (c == lastDay)
            c -= kWeekOneDay;
        // Three days lead to the same row of the other column. Leaving the week costs one more
        // day, as the weekend cell holds two. In a Monday week, right from Friday gives Monday,
        // then Tuesday; left from Monday gives Friday, then Thursday.
        c += COleDateTimeSpan(nChar == VK_LEFT ? -3.0 : 3.0);
        if (c < start)
            c -= kWeekOneDay;
        else if (c > lastDay)
            c += kWeekOneDay;
    }
    // Keys other than the arrows arrive here with the day unchanged, or are handled by the shared
    // whole-day code.
    return OnWholeDayKeyDown(nChar, CalculateDateStart(PlannerDates::TruncateToDay(m_dtDate)), c, start);
}
