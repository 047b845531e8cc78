/*
 * Lays out and prints a day page: an hour scale at the left, day captions on top, a band for long
 * appointments below them, then a grid of hour rows. AdjustPageAreas cuts the page rectangle down
 * to the grid and settles the row height, AdjustRects splits the grid into day columns, and
 * AdjustAppointments places the boxes in them. They must run in that order, since each reads what
 * the one before stored. Drawing takes its positions from the same fields: the band ends at the
 * top of m_rectPage and the captions end where the band begins.
 */
#include "ui/planner/ZUDPPlannerPrintDay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "framework/win/DC.h"
#include "framework/win/PrintInfo.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPAppointmentDrawStruct.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerView.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerPrintDay, CZUDPPlannerPrint)

namespace {

// Midnight of the date's own day. Two such values differ by whole days, which is what the column
// indexes below are worked out from.
COleDateTime DayOf(const COleDateTime& date)
{
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
}

// Hour x 60 + minute, from one reading of the date (each field read on its
// own works the whole calendar date out again).
int MinutesOf(const COleDateTime& date)
{
    return PlannerDates::MinuteOfDay(date);
}

// These appointments go into the band above the grid and the rest into the hour rows. Layout,
// visibility and drawing share this test, so a box is placed, checked and painted by the same
// choice.
BOOL IsLongAppointment(const CZUDPAppointment* pApp)
{
    return pApp->IsAllDay() || pApp->IsLong();
}

// The rectangle of an appointment's first printed part (or its one piece).
CRect FirstPrintRect(CZUDPAppointment* pApp)
{
    CZUDPAppointmentDSMap& parts = pApp->GetPrintParts();
    if (parts.GetCount() > 0)
        return parts.GetDrawStruct(0)->GetRect();
    // Without parts the one rectangle is kept under the date 0.0, which stands for no particular
    // day.
    return pApp->GetPrintRect(COleDateTime(0.0));
}

// Writes to the same place FirstPrintRect reads from, so that the row search for long appointments
// sees the rows already given out.
void SetFirstPrintRect(CZUDPAppointment* pApp, const CRect& rect)
{
    CZUDPAppointmentDSMap& parts = pApp->GetPrintParts();
    if (parts.GetCount() > 0)
        parts.GetDrawStruct(0)->SetRect(rect);
    else
        pApp->SetPrintRect(rect, COleDateTime(0.0));
}

void Line(HDC hDC, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}

} // namespace

// ---- layout --------------------------------------------------------------------------------

void CZUDPPlannerPrintDay::AdjustDateRange(const COleDateTime& date)
{
    // An invalid date is passed on as it is rather than taken apart into year, month and day; both
    // ends of the range then stay invalid.
    m_DateStart = date.IsValid() ? DayOf(date) : date;
    if (!m_DateStart.IsValid()) {
        m_DateEnd = m_DateStart;
        return;
    }
    // The end is the last second of the day, not the next midnight, so start and end lie on the
    // same calendar day: 14 May 15:20 gives 14 May 00:00:00 to 23:59:59.
    m_DateEnd = m_DateStart + PlannerDates::kDayLessOneSecond;
}

void CZUDPPlannerPrintDay::GetCaptionFormatStrings(CStringArray& formats)
{
    if ((m_dwDrawFlags & 0x0800) != 0) {
        CZUDPPlannerView::AddDayCaptionFormats(formats, TRUE, CString(), CString());
        return;
    }
    // Day and month are offered in both orders around the separator, for example "d/M" and "M/d"
    // when it is a slash.
    const CString separator = CZUDPPlannerView::GetDateSeparator();
    CZUDPPlannerView::AddDayCaptionFormats(formats, FALSE, "d" + separator + "M", "M" + separator + "d");
}

// Takes the whole printable area in page and hands back the grid. On entry m_nRowHeight is the
// smallest row wanted; it grows when the page has room. For example, with 24 rows, one day, one
// long appointment, a height of 2600, cy 4 and an entry row height of 40: h is 2600 / 25 = 104,
// the band first gets 112, t is 2488 / 24 = 103, and the band ends at 2600 - 24 * 103 = 128.
void CZUDPPlannerPrintDay::AdjustPageAreas(CDC* pDC, RECT& page)
{
    (void)pDC;
    const int days = GetDayCount();
    int allDayRows = 1;
    const int captionRows = days > 1 ? 1 : 0;
    // Copied before the top of the page moves, so the scale reaches up beside the captions and the
    // band. DrawTimeScale counts on this when it adds both heights to find the first hour.
    m_rectTimeScale = page;
    // The width comes from the row height on entry; the growth of the rows further down does not
    // widen the scale.
    m_rectTimeScale.right = page.left + 5 * m_OnePoint.cx + 3 * m_nRowHeight;
    page.left = m_rectTimeScale.right;

    if (days > 0) {
        // Long appointments are counted per day, and the busiest day decides how many rows the
        // band gets.
        std::vector<int> counters(size_t(days), 0);
        for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
            const CZUDPAppointment* pApp = m_Apps[i];
            if (!IsLongAppointment(pApp))
                continue;
            // With a single day there are no columns to sort into: the long appointments in the
            // list are counted without looking at their dates.
            if (days == 1) {
                ++counters[0];
                continue;
            }
            COleDateTime s = DayOf(pApp->GetStart());
            if (s < m_DateStart)
                s = m_DateStart;
            // The end is exclusive. An all-day appointment covers its finish day, and so does a
            // finish later than midnight, but a finish at exactly midnight does not. From 3 May
            // 10:00 to 5 May 00:00 is two days; to 5 May 09:00 it is three.
            COleDateTime e;
            if (pApp->IsAllDay())
                e = pApp->GetFinish() + COleDateTimeSpan(1.0);
            else if (pApp->GetFinish() == DayOf(pApp->GetFinish()))
                e = pApp->GetFinish();
            else
                e = DayOf(pApp->GetFinish()) + COleDateTimeSpan(1.0);
            const int first = WholeDays(s - m_DateStart);
            const int length = WholeDays(e - s);
            for (int k = first; k < first + length; ++k) {
                // The start was limited to the range but the end was not, so days past the last
                // column are dropped here.
                if (k >= 0 && k < days)
                    ++counters[size_t(k)];
            }
        }
        const int most = *std::max_element(counters.begin(), counters.end());
        // With no long appointment the band still keeps one row.
        if (most != 0)
            allDayRows = most;
    }

    // The second growth test compares with this entry height, not with h. That lets t bring the
    // row height back down from h once the band's extra 2 * cy for each of its rows is known.
    const int rowHeightBefore = m_nRowHeight;
    const int height = page.bottom - page.top;
    const int h = height / (captionRows + allDayRows + kRowsPerDay);
    if (h > m_nRowHeight)
        m_nRowHeight = h;
    m_nCaptionHeight = captionRows * m_nRowHeight;
    page.top += m_nCaptionHeight;
    m_nAllDayHeight = allDayRows * (m_nRowHeight + 2 * m_OnePoint.cy);
    const int t = (page.bottom - page.top - m_nAllDayHeight) / kRowsPerDay;
    if (t > rowHeightBefore)
        m_nRowHeight = t;
    // The row height is a divisor in the lines below, so it must not be zero.
    if (m_nRowHeight < 1)
        m_nRowHeight = 1;
    const int avail = page.bottom - page.top;
    const int rest = avail - m_nAllDayHeight;
    // The band takes up whatever the rows leave over. If the band alone is too tall it gets the
    // remaining height and the grid is empty; if not all hours fit, the odd remainder is added so
    // that the grid holds whole rows; otherwise the grid gets exactly kRowsPerDay rows.
    if (rest < 0)
        m_nAllDayHeight = avail;
    else if (rest / m_nRowHeight < kRowsPerDay)
        m_nAllDayHeight += rest % m_nRowHeight;
    else
        m_nAllDayHeight = avail - m_nRowHeight * kRowsPerDay;
    page.top += m_nAllDayHeight;
}

// Fills m_arDayRects with one column per day, from left to right. The other methods use the day's
// offset from m_DateStart as the index into it.
void CZUDPPlannerPrintDay::AdjustRects()
{
    const int days = GetDayCount();
    if (days <= 0)
        return;
    const int w = RoundToInt(double(m_rectPage.Width()) / days);
    CRect r(m_rectPage.left, m_rectPage.top, m_rectPage.left + w, m_rectPage.bottom);
    for (int i = 0; i < days; ++i) {
        // The last column ends at the page edge and so absorbs the rounding: 1000 units over 7
        // days give six columns of 143 and a last one of 142.
        if (i == days - 1)
            r.right = m_rectPage.right;
        m_arDayRects.Add(r);
        r.OffsetRect(w, 0);
    }
}

// Works in three passes: timed appointments day by day, with overlapping ones set side by side;
// then long appointments stacked in the band; then the visibility of each piece, which needs the
// final rectangles.
void CZUDPPlannerPrintDay::AdjustAppointments()
{
    if (!BeginAppointmentPlacement())
        return;
    const int days = GetDayCount();

    const int step = CZUDPPlannerView::GetTimeScaleMinutes(0);
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    std::vector<CZUDPAppointment*> longApps;
    for (int i = 0; i < days; ++i) {
        const COleDateTime date(m_DateStart + COleDateTimeSpan(double(i)));
        const CRect column = m_arDayRects[i];
        std::vector<CZUDPAppointment*> day;
        for (INT_PTR a = 0; a < m_Apps.GetSize(); ++a) {
            CZUDPAppointment* pApp = m_Apps[a];
            if (!CZUDPPlannerView::IsAppointmentOnDate(pApp, date))
                continue;
            if (IsLongAppointment(pApp)) {
                // A long appointment turns up on each day it covers but is listed once. The order
                // of this list decides which one gets the upper row.
                if (std::find(longApps.begin(), longApps.end(), pApp) == longApps.end())
                    longApps.push_back(pApp);
                continue;
            }
            CRect r = column;
            r.right = column.right - 6 * ux;
            // The start is rounded down to its row and the finish up. With a step of 60 and rows
            // of 100, 9:20 to 10:40 covers rows 9 and 10, from 900 to 1100; DrawAppointment marks
            // the exact times in the strip. Taking off uy puts the edges on the hour lines, which
            // OnDrawClient draws one unit above the row's end.
            r.top = MinutesOf(pApp->GetStart()) / step * m_nRowHeight - uy + column.top;
            if (pApp->GetStart() == pApp->GetFinish()) {
                r.bottom = r.top + m_nRowHeight;
            } else {
                int endMinutes = MinutesOf(pApp->GetFinish());
                // Past midnight the appointment has a piece on each day. For 22:00 to 02:00 the
                // start day's piece runs to minute 1440, and the next day's piece starts at the
                // top of the column and ends after row 1.
                if (!CZUDPPlannerView::IsSameDay(pApp->GetStart(), pApp->GetFinish())) {
                    if (CZUDPPlannerView::IsSameDay(pApp->GetStart(), date))
                        endMinutes = 1440;
                    else
                        r.top = column.top - uy;
                }
                r.bottom = (endMinutes + step - 1) / step * m_nRowHeight - uy + column.top;
                // Less than a minute on the hour (10:00:00-10:00:40) comes to
                // no rows by the minutes: it covers one row, as a point in
                // time does, instead of vanishing from the page.
                if (r.bottom <= r.top)
                    r.bottom = r.top + m_nRowHeight;
            }
            // The rectangle is stored with its date, because an appointment that crosses midnight
            // has a different one in the next column.
            pApp->SetPrintRect(r, date);
            day.push_back(pApp);
        }
        if (day.size() < 2)
            continue;
        // Lanes: each lane keeps the appointments that do not meet its
        // reference; those that do go one lane further.
        std::vector<std::vector<CZUDPAppointment*>> lanes;
        lanes.push_back(day);
        // The list grows while it is walked, hence the index. Each lane keeps at least its
        // reference, so the overflow shrinks and the loop ends. Take A 9-11, B 10-12, C 11-13: B
        // meets A and moves on, C only touches A's edge, which is no intersection, and becomes the
        // new reference. Lane 0 holds A and C, lane 1 holds B.
        for (size_t k = 0; k < lanes.size(); ++k) {
            std::vector<CZUDPAppointment*> stay, next;
            CZUDPAppointment* reference = lanes[k].front();
            stay.push_back(reference);
            for (size_t j = 1; j < lanes[k].size(); ++j) {
                CZUDPAppointment* pApp = lanes[k][j];
                CRect meet;
                // At this point the day's boxes all have the same left and right edges, so only
                // their rows decide whether they meet.
                const CRect a = reference->GetPrintRect(date);
                const CRect b = pApp->GetPrintRect(date);
                if (meet.IntersectRect(&a, &b)) {
                    next.push_back(pApp);
                } else {
                    reference = pApp;
                    stay.push_back(pApp);
                }
            }
            lanes[k] = stay;
            if (!next.empty())
                lanes.push_back(next);
        }
        const int n = int(lanes.size());
        // A single lane means no box met its reference, so the boxes keep the column's full width.
        if (n < 2)
            continue;
        const int laneWidth = column.Width() / n;
        // All left edges are moved before a right edge is trimmed, since the trimming below tests
        // against the final left edges of the later lanes.
        for (int k = 0; k < n; ++k) {
            for (CZUDPAppointment* pApp : lanes[size_t(k)]) {
                CRect r = pApp->GetPrintRect(date);
                r.left = column.left + k * laneWidth;
                pApp->SetPrintRect(r, date);
            }
        }
        for (int k = 0; k < n; ++k) {
            for (CZUDPAppointment* pApp : lanes[size_t(k)]) {
                CRect r = pApp->GetPrintRect(date);
                // A box stretches to the right until the nearest lane in which it meets something.
                // With lanes 100 wide and ux 1, a box in lane 0 that meets nothing in lane 1 but
                // something in lane 2 ends at 197; if it meets lane 1 it ends at 97 and no longer
                // reaches lane 2.
                for (int m = k + 1; m < n; ++m) {
                    BOOL meets = FALSE;
                    for (CZUDPAppointment* other : lanes[size_t(m)]) {
                        CRect meet;
                        const CRect o = other->GetPrintRect(date);
                        meets = meets || meet.IntersectRect(&r, &o);
                    }
                    if (meets)
                        r.right = column.left + m * laneWidth - 3 * ux;
                }
                pApp->SetPrintRect(r, date);
            }
        }
    }

    if (!longApps.empty()) {
        // Long appointments all start in the top row of the band, across the columns of their
        // days; the loop after this one moves them down where they collide.
        CRect r(m_arDayRects[0].left, m_rectPage.top - m_nAllDayHeight + uy, m_arDayRects[0].right,
                m_rectPage.top - m_nAllDayHeight + uy + m_nRowHeight);
        for (CZUDPAppointment* pApp : longApps) {
            for (int i = 0; i < days; ++i) {
                const COleDateTime date(m_DateStart + COleDateTimeSpan(double(i)));
                if (!CZUDPPlannerView::IsAppointmentOnDate(pApp, date))
                    continue;
                r.left = m_arDayRects[i].left;
                r.right = m_arDayRects[i].right;
                pApp->SetPrintRect(r, date);
            }
        }
        // Each long appointment takes the first all-day row where it meets
        // no earlier one.
        for (size_t b = 1; b < longApps.size(); ++b) {
            CRect rb = FirstPrintRect(longApps[b]);
            for (size_t a = 0; a < b; ++a) {
                const CRect ra = FirstPrintRect(longApps[a]);
                CRect meet;
                if (meet.IntersectRect(&ra, &rb)) {
                    rb.top = ra.top;
                    rb.bottom = ra.bottom;
                    // The distance between rows, a row height plus 2 * uy, is the one
                    // AdjustPageAreas reserves per row. With rows of 103 and uy 4, three long
                    // appointments on one day start 4, 115 and 226 units below the top of the
                    // band.
                    rb.OffsetRect(0, m_nRowHeight + 2 * uy);
                    SetFirstPrintRect(longApps[b], rb);
                    // The loop's ++a wraps this to 0. The row just taken may collide with an
                    // appointment already passed, so the search starts over; since a collision
                    // moves the box one row down, it ends below the last occupied row.
                    a = size_t(-1);   // compare with the earlier ones again
                }
            }
        }
    }

    for (int i = 0; i < days; ++i)
        CheckVisibleAppointments(m_DateStart + COleDateTimeSpan(double(i)), m_rectPage, FALSE);
}

// Marks the appointments that show inside the grid given by rect, or inside the band directly
// above it for long ones. The date 0.0 takes in the whole list instead of one day.
void CZUDPPlannerPrintDay::CheckVisibleAppointments(const COleDateTime& date, const RECT& rect, BOOL bFull)
{
    CRect allDay(rect);
    allDay.bottom = allDay.top;
    allDay.top -= m_nAllDayHeight;
    const BOOL anyDate = date == COleDateTime(0.0);
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CZUDPAppointment* pApp = m_Apps[i];
        if (!anyDate && !CZUDPPlannerView::IsAppointmentOnDate(pApp, date))
            continue;
        const CRect area = IsLongAppointment(pApp) ? allDay : CRect(rect);
        const CRect r = pApp->GetPrintRect(date);
        CRect inside;
        // When the two do not meet, the result is an empty rectangle of height 0, and the non-full
        // test below then hides the appointment.
        inside.IntersectRect(&r, &area);
        // With bFull the whole height must lie inside and end above the area's bottom. Without it
        // a piece more than one unit high is enough, so a box cut off by the page end still
        // prints.
        const BOOL visible =
            bFull ? (inside.Height() == r.Height() && inside.bottom < area.bottom) : inside.Height() > 1;
        pApp->SetVisiblePrint(visible, date);
    }
}

// ---- drawing -------------------------------------------------------------------------------

void CZUDPPlannerPrintDay::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CZUDPPlannerPrint::OnPrint(pDC, pInfo);
    if (pDC == nullptr || pDC->m_hDC == nullptr || pInfo == nullptr)
        return;
    const HDC hDC = pDC->m_hDC;
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(hDC, m_Font.GetSafeHandle());
    // Starts as the grid and is extended over each area that gets drawn, so the closing frame
    // surrounds exactly those.
    CRect frame = m_rectPage;
    OnDrawClient(pDC);
    DrawDurationBars(pDC);
    if (m_nAllDayHeight != 0) {
        const CRect r(m_rectPage.left, m_rectPage.top - m_nAllDayHeight, m_rectPage.right, m_rectPage.top);
        DrawAllDayArea(pDC, r);
        frame.top = r.top;
    }
    {
        // The boxes' outline pen and hollow brush, selected once for all
        // of them.
        CPen madePen;
        const ScopedSelectUnlessCurrent pen(hDC, LinePen(madePen));
        const ScopedSelectUnlessCurrent hollow(hDC, ::GetStockObject(NULL_BRUSH));
        DrawAppointments(pDC, m_rectPage, COleDateTime(0.0));
    }
    if (!m_rectTimeScale.IsRectEmpty()) {
        DrawTimeScale(pDC, m_rectTimeScale);
        frame.left = m_rectTimeScale.left;
    }
    if (m_nCaptionHeight != 0) {
        const int bottom = m_rectPage.top - m_nAllDayHeight;
        const CRect r(m_rectPage.left, bottom - m_nCaptionHeight, m_rectPage.right, bottom);
        DrawDayCaptions(pDC, r);
        frame.top = r.top;
    }
    ::SelectObject(hDC, oldFont);
    ::SetBkMode(hDC, oldMode);
    DrawPageFrame(pDC, frame);
}

void CZUDPPlannerPrintDay::DrawPageHeader(CDC* pDC)
{
    if (m_rectPageHeader.IsRectEmpty())
        return;
    const HDC hDC = pDC->m_hDC;
    const HGDIOBJ oldBrush = ::SelectObject(hDC, m_brushCaption.GetSafeHandle());
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    ::Rectangle(hDC, m_rectPageHeader.left, m_rectPageHeader.top, m_rectPageHeader.right, m_rectPageHeader.bottom);
    ::SelectObject(hDC, oldPen);
    ::SelectObject(hDC, oldBrush);
    const CString text1 = FormatDate(m_Date, CZUDPPlannerView::IsDayBeforeMonth() ? "d MMMM yyyy" : "MMMM d yyyy");
    const CString text2 = FormatDate(m_Date, "dddd");
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(hDC, m_FontPageHeader.GetSafeHandle());
    CRect r = m_rectPageHeader;
    r.DeflateRect(4 * m_OnePoint.cx, m_OnePoint.cy);
    ::DrawTextA(hDC, text1, text1.GetLength(), &r, 0);
    // The weekday goes one line below the date. The height is measured while the larger header
    // font is still selected.
    r.top += TextHeight(hDC);
    LOGFONTA lf = {};
    ::GetObjectA(m_FontPageHeader.GetSafeHandle(), sizeof(lf), &lf);
    lf.lfWeight = FW_NORMAL;
    // Two thirds of the header font, with the sign kept: -60 becomes -40. Multiplying first avoids
    // losing the fraction early.
    lf.lfHeight = lf.lfHeight * 2 / 3;
    // The old font is selected again before this one goes out of scope, as a font in use by a DC
    // must not be deleted.
    CFont small;
    small.CreateFontIndirect(&lf);
    ::SelectObject(hDC, small.GetSafeHandle());
    ::DrawTextA(hDC, text2, text2.GetLength(), &r, 0);
    ::SelectObject(hDC, oldFont);
    ::SetBkMode(hDC, oldMode);
}

// Draws the hour lines of the day columns, then a blank strip 6 units wide at the left of each
// column for the duration bars, with a line at its right side.
void CZUDPPlannerPrintDay::OnDrawClient(CDC* pDC)
{
    const HDC hDC = pDC->m_hDC;
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    const int ux = m_OnePoint.cx;
    // Limited to the rows that fit, so no hour line falls below the grid on a short page. A row
    // height of zero gives no lines instead of a division by zero.
    const int lines = m_nRowHeight > 0 ? std::min(kRowsPerDay, m_rectPage.Height() / m_nRowHeight) : 0;
    for (INT_PTR i = 0; i < m_arDayRects.GetSize(); ++i) {
        const CRect& d = m_arDayRects[i];
        CRect r = d;
        r.left = d.left + 7 * ux;
        r.bottom = d.top + m_nRowHeight - m_OnePoint.cy;
        for (int k = 0; k < lines; ++k) {
            Line(hDC, r.left, r.bottom, d.right, r.bottom);
            r.OffsetRect(0, m_nRowHeight);
        }
    }
    HBRUSH window = static_cast<HBRUSH>(g_uiEnvironment.m_brushWindow.GetSafeHandle());
    if (window == nullptr)
        window = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    for (INT_PTR i = 0; i < m_arDayRects.GetSize(); ++i) {
        const CRect& d = m_arDayRects[i];
        const RECT strip = { d.left, d.top, d.left + 6 * ux, d.bottom };
        ::FillRect(hDC, &strip, window);
        // The first column needs no divider, since the time scale draws a line along its own right
        // edge.
        if (i > 0)
            Line(hDC, d.left, d.top, d.left, d.bottom);
        Line(hDC, d.left + 6 * ux, d.top, d.left + 6 * ux, d.bottom);
    }
    ::SelectObject(hDC, oldPen);
}

// Shows when long appointments with times begin and end, since their boxes in the band do not.
// All-day ones are left out. In a week starting on Monday, Tuesday 15:00 to Thursday 09:00 gives
// first 1 and last 4: column 1 is filled from hour 15, column 2 completely, and column 3 down to
// hour 9.
void CZUDPPlannerPrintDay::DrawDurationBars(CDC* pDC)
{
    const HDC hDC = pDC->m_hDC;
    const int days = GetDayCount();
    // The columns are indexed by day below, so both counts have to agree.
    if (m_arDayRects.GetSize() != days)
        return;
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    for (INT_PTR a = 0; a < m_Apps.GetSize(); ++a) {
        const CZUDPAppointment* pApp = m_Apps[a];
        if (!pApp->IsLong() || pApp->IsAllDay())
            continue;
        COleDateTime s = DayOf(pApp->GetStart());
        // A cut end means the appointment goes on outside the printed days; the bar then runs to
        // the end of the column instead of stopping at a time.
        BOOL startCut = FALSE;
        if (s < m_DateStart) {
            s = m_DateStart;
            startCut = TRUE;
        }
        COleDateTime e = DayOf(pApp->GetFinish());
        BOOL finishCut = FALSE;
        if (m_DateEnd < e) {
            e = m_DateEnd;
            finishCut = TRUE;
        }
        const int first = WholeDays(s - m_DateStart);
        const int span = first + 1 + WholeDays(e - s);
        const int last = span < days ? span : days;
        // The value 0xFF000000 means the appointment has no colour of its own, and the line colour
        // is used.
        const COLORREF colour = pApp->GetDurationColor() != 0xFF000000 ? pApp->GetDurationColor() : m_clrLine;
        CBrush brush(colour);
        for (int i = std::max(first, 0); i < last; ++i) {
            const CRect& d = m_arDayRects[i];
            // After the deflation the bar lies between the column's divider and the strip's right
            // line. The first column has no divider, so its bar starts one unit further left.
            CRect r(d.left - (i == 0 ? ux : 0), d.top - uy, d.left + 7 * ux, d.top - uy + kRowsPerDay * m_nRowHeight);
            r.DeflateRect(ux, 0);
            // The bottom is set before the top because both are measured from midnight at r.top;
            // moving the top first would shift the finish of a one-column bar. With rows of 100,
            // 9:30 lies 100 * 570 / 60 = 950 units down.
            if (i == last - 1 && !finishCut)
                r.bottom = r.top + RoundToInt(m_nRowHeight * MinutesOf(pApp->GetFinish()) / 60.0);
            if (i == first && !startCut)
                r.top = r.top + RoundToInt(m_nRowHeight * MinutesOf(pApp->GetStart()) / 60.0);
            // The bar is worked out for a full day starting one unit above the column, so it is
            // clipped where the page shows fewer rows.
            CRect clipped;
            if (clipped.IntersectRect(&r, &d))
                ::FillRect(hDC, &clipped, static_cast<HBRUSH>(brush.GetSafeHandle()));
        }
    }
}

void CZUDPPlannerPrintDay::DrawAllDayArea(CDC* pDC, const RECT& rect)
{
    const HDC hDC = pDC->m_hDC;
    ::FillRect(hDC, &rect, static_cast<HBRUSH>(m_brushCaption.GetSafeHandle()));
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    for (INT_PTR i = 1; i < m_arDayRects.GetSize() && i < GetDayCount(); ++i)
        Line(hDC, m_arDayRects[i].left, rect.top, m_arDayRects[i].left, rect.bottom - m_OnePoint.cy);
    // One unit above the grid, which is also where the box of an appointment starting at midnight
    // has its top edge.
    Line(hDC, rect.left, rect.bottom - m_OnePoint.cy, rect.right, rect.bottom - m_OnePoint.cy);
    ::SelectObject(hDC, oldPen);
}

void CZUDPPlannerPrintDay::DrawTimeScale(CDC* pDC, const RECT& rect)
{
    const HDC hDC = pDC->m_hDC;
    const BOOL clock24 = CZUDPPlannerView::Is24HourClock();
    CString am, pm;
    if (!clock24) {
        am = CZUDPPlannerView::GetAmPmDesignator(TRUE);
        pm = CZUDPPlannerView::GetAmPmDesignator(FALSE);
    }
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    ::FillRect(hDC, &rect, static_cast<HBRUSH>(m_brushCaption.GetSafeHandle()));
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    // The labels start one unit above the grid, so that the lines of the scale continue the hour
    // lines of the columns.
    int y = rect.top + m_nCaptionHeight + m_nAllDayHeight - uy;
    // Every hour is labelled, also those below the last row that fits.
    for (int j = 0; j < kRowsPerDay; ++j) {
        RECT block = { rect.left + 5 * ux, y, rect.right - 5 * ux, y + m_nRowHeight };
        y += m_nRowHeight;
        Line(hDC, block.left, y, block.right, y);
        int h = j;
        // On a 12-hour clock hour 0 and hour 12 both read 12 and carry the am or pm text to tell
        // them apart; hour 15 becomes 3:00.
        if (!clock24)
            h = (j == 0 || j == 12) ? 12 : (j > 12 ? j - 12 : j);
        CString text;
        if (!clock24 && h == 12)
            text.Format("12 %s", static_cast<LPCSTR>(j < 12 ? am : pm));
        else
            text.Format("%2d:00", h);
        ::DrawTextA(hDC, text, text.GetLength(), &block, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    // The corner beside the captions and the band is filled once more and closed with a line level
    // with the band's lower edge.
    const RECT top = { rect.left, rect.top, rect.right, rect.top + m_nCaptionHeight + m_nAllDayHeight };
    ::FillRect(hDC, &top, static_cast<HBRUSH>(m_brushCaption.GetSafeHandle()));
    Line(hDC, rect.left, top.bottom - uy, rect.right - 5 * ux, top.bottom - uy);
    Line(hDC, rect.right - ux, rect.top, rect.right - ux, rect.bottom);
    ::SelectObject(hDC, oldPen);
}

void CZUDPPlannerPrintDay::DrawDayCaptions(CDC* pDC, const RECT& rect)
{
    if (m_arDayRects.GetSize() == 0)
        return;
    DrawHeaderArea(pDC, rect, m_arDayRects[0].Width());
    CRect r(rect);
    const int days = GetDayCount();
    // The last column can differ in width from the first, so each caption takes its edges from its
    // own column.
    for (int i = 0; i < days && i < m_arDayRects.GetSize(); ++i) {
        r.left = m_arDayRects[i].left;
        r.right = m_arDayRects[i].right;
        DrawCaptionDate(pDC, r, m_DateStart + COleDateTimeSpan(double(i)), TRUE, TRUE, &m_brushCaption);
    }
}

// Paints one piece of an appointment. A timed one gets a strip with its exact duration, the times
// if the rows do not already tell them, and the description; a long one is a bar with its text
// centred. The record rectangle stays as placed, while r shrinks as parts of it are used up.
void CZUDPPlannerPrintDay::DrawAppointment(CDC* pDC, CZUDPAppointment* pApp, CZUDPAppointmentDrawStruct* pDS)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr || pApp == nullptr || pDS == nullptr)
        return;
    const HDC hDC = pDC->m_hDC;
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    const CRect record = pDS->GetRect();
    const DWORD edges = pDS->GetBorder();
    CRect r = record;
    const BOOL isLong = IsLongAppointment(pApp);
    const BOOL noFinish = pApp->GetStart() == pApp->GetFinish() && !isLong;
    const CString& startText = pApp->GetStartTimeText();
    const CString& finishText = pApp->GetFinishTimeText();
    BOOL showTimes = FALSE;

    // A page holds hundreds of boxes and each call is recorded into the
    // job: the outline pen, the hollow brush, the colours and the mode are
    // set only where the DC holds others (the page selects the pen and
    // brush once for all its boxes), and the areas are filled with the
    // background colour rather than a brush selected for each.
    CPen madePen;
    const ScopedSelectUnlessCurrent pen(hDC, LinePen(madePen));
    const ScopedSelectUnlessCurrent hollow(hDC, ::GetStockObject(NULL_BRUSH));
    auto fill = [hDC](const CRect& area, COLORREF colour) {
        if (area.right < area.left || area.bottom < area.top) {
            // A reversed rectangle (an appointment that finishes before it
            // starts) is filled as the system's rectangle fill fills one.
            CBrush brush(colour);
            ::FillRect(hDC, &area, static_cast<HBRUSH>(brush.GetSafeHandle()));
            return;
        }
        if (::GetBkColor(hDC) != colour)
            ::SetBkColor(hDC, colour);
        ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    };

    if (isLong) {
        r.DeflateRect(4 * ux, 0);
    } else {
        CRect strip = r;
        strip.right = r.left + 6 * ux;
        fill(strip, RGB(255, 255, 255));
        COleDateTime start = pApp->GetStart();
        COleDateTime finish = pApp->GetFinish();
        const BOOL sameDay = CZUDPPlannerView::IsSameDay(start, finish);
        // The edges tell which side of midnight this piece is on. The first piece gets a finish on
        // the next day, which counts as 24.0 below; the second starts at midnight of the finish
        // day.
        if (!sameDay) {
            if (edges == CZUDPAppointmentDrawStruct::kStartEdge)
                finish = DayOf(finish);
            else if (edges == CZUDPAppointmentDrawStruct::kFinishEdge)
                start = DayOf(finish);
        }
        double p0 = MinutesOf(start) / 60.0;
        double p1 = CZUDPPlannerView::IsSameDay(start, finish) ? MinutesOf(finish) / 60.0 : 24.0;
        double c1 = std::ceil(p1);
        const COLORREF colour = pApp->GetDurationColor() != 0xFF000000 ? pApp->GetDurationColor() : m_clrLine;
        if (!noFinish) {
            // An appointment shorter than a minute on the hour covers one
            // row: its rows never count as none.
            const double rows = std::max(1.0, c1 - std::trunc(p0));
            // Height of one hour in this box. For 9:20 to 10:40 in a box 200 high: c1 is 11, rows
            // is 2 and unit is 100, so the fill leaves out 33 units at the top and 33 at the
            // bottom.
            const double unit = strip.Height() / rows;
            fill(CRect(strip.left, strip.top + int(std::trunc((p0 - std::trunc(p0)) * unit)), strip.right,
                       strip.bottom - int(std::trunc(std::max(0.0, c1 - p1) * unit))),
                 colour);
        } else {
            // A point in time has no length to show, so it is marked by a triangle in the strip's
            // upper right corner.
            const POINT corners[3] = { { strip.left, strip.top },
                                       { strip.right, strip.top },
                                       { strip.right, strip.top + strip.Width() } };
            CBrush brush(colour);
            HRGN triangle = ::CreatePolygonRgn(corners, 3, WINDING);
            ::FillRgn(hDC, triangle, static_cast<HBRUSH>(brush.GetSafeHandle()));
            ::DeleteObject(triangle);
        }
        // For an appointment across midnight the decision about the times rests on its real start,
        // so both pieces come to the same answer.
        if (!sameDay) {
            p0 = MinutesOf(pApp->GetStart()) / 60.0;
            p1 = 24.0;
            c1 = 24.0;
        }
        // Times are written when the start or the finish is off the full hour. From 9:00 to 10:00
        // the rows say it already; from 9:20 they do not.
        showTimes = p0 != std::trunc(p0) || p1 != c1;
        Line(hDC, strip.right, strip.top, strip.right, strip.bottom);
        r.left = strip.right + ux;
    }

    fill(r, pApp->GetBackgroundColor() != 0xFF000000 ? pApp->GetBackgroundColor() : RGB(255, 255, 255));
    const COLORREF fore = pApp->GetForegroundColor() != 0xFF000000 ? pApp->GetForegroundColor() : m_clrText;
    // Remembered for the end of the method, where the colour is put back under the same condition
    // that changed it here.
    const COLORREF oldColor = ::GetTextColor(hDC);
    if (oldColor != fore)
        ::SetTextColor(hDC, fore);
    const int oldMode = ::GetBkMode(hDC);
    if (oldMode != TRANSPARENT)
        ::SetBkMode(hDC, TRANSPARENT);

    if (showTimes && !startText.IsEmpty()) {
        CString text;
        text.Preallocate(startText.GetLength() + 1 + finishText.GetLength());
        text += startText;
        if (!finishText.IsEmpty() && !noFinish) {
            text += '-';
            text += finishText;
        }
        // One line without prefixes or tabs, at the top left of its
        // rectangle and clipped to it: written as the system's text drawing
        // writes it, with the width measured once for the writing and for
        // the description's place.
        WCHAR wide[64];
        // Returns 0 when the text does not fit the buffer; the narrow-character calls below then
        // write and measure it instead.
        const int length = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), wide, int(std::size(wide)));
        CRect t(r.left + 4 * ux, r.top + uy, r.right - ux, r.bottom);
        SIZE size = {};
        if (length > 0) {
            ::GetTextExtentPoint32W(hDC, wide, length, &size);
            ::ExtTextOutW(hDC, t.left, t.top, ETO_CLIPPED, &t, wide, UINT(length), nullptr);
        } else {
            ::DrawTextA(hDC, text, text.GetLength(), &t, DT_NOPREFIX);
            ::GetTextExtentPoint32A(hDC, text, text.GetLength(), &size);
        }
        // The description follows the times on the same line, one space further on, unless it is
        // moved below them.
        r.left += size.cx + TimeColumnOf(hDC).nSpace;
    }
    const CString& description = pApp->GetDescription();
    if (!description.IsEmpty()) {
        // Its width places it only beside times or in a bar.
        SIZE size = {};
        if (isLong || showTimes)
            ::GetTextExtentPoint32A(hDC, description, description.GetLength(), &size);
        CRect t = r;
        // A text narrower than the bar is centred: 100 in a bar of 300 starts 100 from the left. A
        // wider one starts at the left and is clipped.
        if (isLong && size.cx < r.Width()) {
            t.left = r.left + (r.Width() - size.cx) / 2;
        } else if (showTimes && size.cx + 4 * ux > r.Width() && r.Height() > 2 * size.cy) {
            t.left = record.left + 7 * ux;
            t.OffsetRect(0, size.cy);
        }
        const int left = t.left;
        t.top += uy;
        t.right -= ux;
        t.left = left + 4 * ux;
        ::DrawTextA(hDC, description, description.GetLength(), &t, DT_NOPREFIX);
    }
    if (oldMode != TRANSPARENT)
        ::SetBkMode(hDC, oldMode);

    // The left edge was moved past the strip and perhaps the times; the outline has to enclose
    // them again.
    if (!isLong)
        r.left = record.left;
    const DWORD both = CZUDPAppointmentDrawStruct::kStartEdge | CZUDPAppointmentDrawStruct::kFinishEdge;
    // A bar that continues beyond this piece is left open on that side: with the start edge alone
    // it gets top, bottom and left lines. Other boxes get a closed outline, and the hollow brush
    // keeps it from covering what was just painted.
    if (isLong && edges != both) {
        Line(hDC, r.left, r.top, r.right, r.top);
        Line(hDC, r.left, r.bottom - uy, r.right, r.bottom - uy);
        if ((edges & CZUDPAppointmentDrawStruct::kStartEdge) != 0)
            Line(hDC, r.left, r.top, r.left, r.bottom);
        if ((edges & CZUDPAppointmentDrawStruct::kFinishEdge) != 0)
            Line(hDC, r.right - ux, r.top, r.right - ux, r.bottom);
    } else {
        ::Rectangle(hDC, r.left, r.top, r.right, r.bottom);
    }
    if (oldColor != fore)
        ::SetTextColor(hDC, oldColor);
}
