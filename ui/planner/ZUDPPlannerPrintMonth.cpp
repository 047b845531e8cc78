/*
 * Lays out and prints a grid of whole weeks. The date range fixes the number of rows,
 * AdjustPageAreas takes the caption row and the week bar off the page, AdjustRects fills
 * m_arDayRects, and AdjustAppointments stacks each day's appointments in its cell. OnPrint then
 * draws from these results. The cells are stored in date order, seven to a week, so cell 7 * k + j
 * is day j of week k; the drawing code relies on this even when Saturday and Sunday share a
 * column.
 */
#include "ui/planner/ZUDPPlannerPrintMonth.h"

#include <vector>

#include "framework/win/DC.h"
#include "framework/win/PrintInfo.h"
#include "framework/win/WindowHelpers.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerPrintMonth, CZUDPPlannerPrint)

namespace {

void MonthLine(HDC hDC, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}

// 0 Sunday .. 6 Saturday.
int WeekdayOf(const COleDateTime& date)
{
    return date.GetDayOfWeek() - 1;
}

} // namespace

COleDateTime CZUDPPlannerPrintMonth::GetWeekStart(const COleDateTime& date, int nFirstDay) const
{
    // Day numbers here count from 1 for Sunday, so 1 becomes 2. This has to match FirstColumnDay,
    // which does the same counting from 0; otherwise dates and weekday names would stand in the
    // wrong columns.
    return CZUDPPlannerView::GetWeekStartDate(date, m_bCompressWeekend && nFirstDay == 1 ? 2 : nFirstDay);
}

int CZUDPPlannerPrintMonth::FirstColumnDay() const
{
    const int f = CZUDPPlannerManagerCtrl::GetFirstDayOfWeek();
    // A compressed week cannot start on Sunday, because Sunday's cell goes below the Saturday
    // before it in the same row.
    return f == 0 && m_bCompressWeekend ? 1 : f;
}

void CZUDPPlannerPrintMonth::AdjustDateRange(const COleDateTime& date)
{
    const COleDateTime zero(0.0);
    // A range already set is kept if it is long enough. The end lies inside the last day, hence
    // the + 1: a difference of 13 whole days counts as 14 days and stays.
    if (m_DateStart != zero && m_DateEnd != zero && m_DateStart.IsValid() && m_DateEnd.IsValid() &&
        WholeDays(m_DateEnd - m_DateStart) + 1 >= 14)
        return;
    const COleDateTime first =
        date.IsValid() ? COleDateTime(date.GetYear(), date.GetMonth(), 1, 0, 0, 0) : date;
    if (!first.IsValid()) {
        // No month can be formed: nothing is laid out.
        m_DateStart = m_DateEnd = first;
        return;
    }
    // The + 1 turns the 0-based first day into the 1-based one GetWeekStart takes. If the 1st is a
    // Wednesday and weeks start on Monday, the page begins two days before the 1st.
    m_DateStart = GetWeekStart(first, CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    m_DateEnd = m_DateStart + PlannerDates::kFiveWeeksLessOneSecond;
}

void CZUDPPlannerPrintMonth::GetCaptionFormatStrings(CStringArray& formats)
{
    formats.Add("dddd");
    formats.Add("ddd");
}

CString CZUDPPlannerPrintMonth::GetPageHeaderText()
{
    if (!m_DateStart.IsValid() || !m_DateEnd.IsValid())
        return CString();
    // A few days of a neighbouring month at either end should not name the page. If the month
    // changes within a week of the start, the later month counts, and likewise the earlier one at
    // the end. A range from 29 April to 2 June is tested with 6 May and 26 May and is headed by
    // May alone.
    COleDateTime s = m_DateStart;
    const COleDateTime sNext(s + COleDateTimeSpan(7.0));
    if (sNext.GetMonth() != s.GetMonth())
        s = sNext;
    COleDateTime e = m_DateEnd;
    const COleDateTime eBefore(e - COleDateTimeSpan(7.0));
    if (eBefore.GetMonth() != e.GetMonth())
        e = eBefore;
    CString text = FormatDate(s, "MMMM yyyy");
    if (s.GetMonth() != e.GetMonth())
        text += " -\r" + FormatDate(e, "MMMM yyyy");
    return text;
}

void CZUDPPlannerPrintMonth::AdjustPageAreas(CDC* pDC, RECT& page)
{
    (void)pDC;
    // Both strips are cut from the page passed in, and their sizes are kept because OnPrint finds
    // the strips again by going back from the edges of m_rectPage. A width of 0 means no week bar.
    m_nWeekdayCaptionHeight = m_nRowHeight;
    page.top += m_nWeekdayCaptionHeight;
    m_nWeekBarWidth = (m_dwDrawFlags & 0x0200) != 0 ? m_nRowHeight : 0;
    page.left += m_nWeekBarWidth;
}

void CZUDPPlannerPrintMonth::AdjustRects()
{
    const int weeks = GetWeeks();
    // A range without a whole week has no grid.
    if (weeks <= 0)
        return;
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    const int columns = m_bCompressWeekend ? 6 : 7;
    // Cells are ux apart, so the column pitch is w + ux. For a width of 1000, 7 columns and ux =
    // 2, w is 143 - 2 = 141 and the last column starts at 858. It would end at 999, so its right
    // edge is set to the page's edge instead; the last row's bottom takes up the rounding in the
    // same way.
    const int w = RoundToInt(double(m_rectPage.Width()) / columns) - ux;
    const int h = RoundToInt(double(m_rectPage.Height()) / weeks) - uy;
    const int first = FirstColumnDay();
    for (int k = 0; k < weeks; ++k) {
        const int top = m_rectPage.top + k * (h + uy);
        const int bottom = k == weeks - 1 ? int(m_rectPage.bottom) : top + h;
        CRect r(m_rectPage.left, top, m_rectPage.left + w, bottom);
        int saturdayBottom = top + h / 2;
        for (int j = 0; j < 7; ++j) {
            const int weekday = (first + j) % 7;
            BOOL stayInColumn = FALSE;
            if (m_bCompressWeekend) {
                // Saturday takes the upper half of the row and r is not moved on, so Sunday gets
                // the same left and right edges. With a row from 0 to 100 and uy = 2, Saturday is
                // 0 to 50 and Sunday 52 to 100.
                if (weekday == 6) {
                    if (j == 5)
                        r.right = m_rectPage.right;
                    r.top = top;
                    r.bottom = top + h / 2;
                    saturdayBottom = r.bottom;
                    stayInColumn = TRUE;
                } else if (weekday == 0) {
                    r.top = saturdayBottom + uy;
                    r.bottom = bottom;
                } else {
                    r.top = top;
                    r.bottom = bottom;
                }
            } else if (j == 6) {
                r.right = m_rectPage.right;
            }
            m_arDayRects.Add(r);
            if (!stayInColumn)
                r.OffsetRect(w + ux, 0);
        }
    }
}

void CZUDPPlannerPrintMonth::AdjustAppointments()
{
    if (!BeginAppointmentPlacement())
        return;
    const int days = GetDayCount();
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    const int pitch = m_nRowHeight + 2 * uy;
    // The index lists each day's appointments once for the whole page, so the loop below need not
    // search all of m_Apps for every day.
    CZUDPAppointmentArray* const lists[1] = { &m_Apps };
    m_DayIndex.Build(m_DateStart, days, lists, 1);
    CPlannerDayIndexScope indexed(m_DayIndex);
    if (!m_DayIndex.IsBuilt() || m_DayIndex.GetDays() != days)
        return;
    for (int i = 0; i < days; ++i) {
        const COleDateTime d(m_DateStart + COleDateTimeSpan(double(i)));
        const CRect c = m_arDayRects[i];
        CRect area = c;
        area.top = c.top + m_nRowHeight + 2 * uy;
        area.DeflateRect(ux, 0);
        // Compared with the day before, a new week or a Sunday under its Saturday has another top,
        // and a Saturday half cell has the same top but another bottom.
        const BOOL sameRow = i == 0 || c.top == m_arDayRects[i - 1].top;
        const BOOL sameBottom = i == 0 || c.bottom == m_arDayRects[i - 1].bottom;
        // Rows taken on this day; the next free one is the lowest unset,
        // kept as rows are taken (a day of a month page may hold hundreds).
        std::vector<bool> used;
        size_t lowestFree = 0;
        for (const CPlannerDayIndex::Entry& entry : m_DayIndex.On(i)) {
            CZUDPAppointment* pApp = entry.pApp;
            const int row = int(lowestFree);
            CRect r = area;
            r.top = area.top + row * pitch;
            r.bottom = r.top + m_nRowHeight;
            const BOOL isLong = pApp->IsAllDay() || pApp->IsLong();
            const BOOL hasParts = pApp->GetPrintParts().GetCount() > 0;
            // A bar keeps its row along the week.
            if (i > 0 && sameRow && isLong && hasParts) {
                // The row is taken over from yesterday's rectangle even if a higher row is free
                // today, so that the bar runs straight across the cells. sameRow ensures that both
                // days measure rows from the same top.
                const CRect before = pApp->GetPrintRect(d - COleDateTimeSpan(1.0));
                if (!before.IsRectEmpty() && before.top != r.top) {
                    r.top = before.top;
                    r.bottom = before.bottom;
                }
            }
            // Two cases may need a separate part: a Saturday half cell, which ends higher than
            // Friday's cell so that Friday's row may not fit in it, and a short appointment that
            // runs past midnight. A long bar that still lies wholly inside the half cell is left
            // in one piece.
            const BOOL breakPart = (i > 0 && sameRow && !sameBottom) ||
                                   (!isLong && !CZUDPPlannerView::IsSameDay(pApp->GetStart(), pApp->GetFinish()));
            if (breakPart && hasParts) {
                CRect inside;
                inside.IntersectRect(&r, &c);
                if (inside.Height() < r.Height() || r.bottom >= c.bottom || !isLong) {
                    // The date opens a part of its own.
                    CRect moved = r;
                    moved.OffsetRect(0, uy);
                    pApp->SetPrintRect(moved, d);
                }
            }
            pApp->SetPrintRect(r, d);
            // The row is worked out from the final rectangle, since a bar may have kept
            // yesterday's row instead of the free one. With a pitch of 20 and a top 40 below the
            // area's, row 2 is marked; rows 0 and 1 stay free for later entries, and lowestFree
            // moves only when its own row is taken.
            const int taken = pitch > 0 ? (r.top - area.top) / pitch : 0;
            if (taken >= 0) {
                if (size_t(taken) >= used.size())
                    used.resize(size_t(taken) + 1, false);
                used[size_t(taken)] = true;
                while (lowestFree < used.size() && used[lowestFree])
                    ++lowestFree;
            }
        }
        CheckVisibleAppointments(d, area, TRUE);
    }
}

void CZUDPPlannerPrintMonth::OnDrawClient(CDC* pDC)
{
    const int days = GetDayCount();
    const int weeks = GetWeeks();
    // There must be exactly one cell per day, because the loops below index the cells both by day
    // and by week.
    if (weeks <= 0 || m_arDayRects.GetSize() != days)
        return;
    const HDC hDC = pDC->m_hDC;
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    // The grid's and the captions' underlines' pen.
    const ScopedSelectUnlessCurrent black(hDC, m_penBlack.GetSafeHandle());
    for (int j = 1; j < 7; ++j) {
        // The line runs in the ux gap left of each column, over the full page height; the first
        // row's cells stand for all rows.
        const int x = m_arDayRects[j].left - ux;
        if (j > 0 && m_arDayRects[j].left == m_arDayRects[j - 1].left)
            continue;   // Sunday below Saturday: no line of its own
        MonthLine(hDC, x, m_rectPage.top, x, m_rectPage.bottom);
    }
    for (int k = 0; k < weeks; ++k) {
        // The seventh cell always reaches the bottom of its row, as a compressed week never ends
        // on Saturday.
        const int y = m_arDayRects[7 * k + 6].bottom;
        MonthLine(hDC, m_rectPage.left, y, m_rectPage.right, y);
    }
    if (m_bCompressWeekend) {
        // Saturday's column depends on the first weekday, so it is found as the first cell that
        // shares its right edge with the next one. The line below it then separates the two halves
        // in each week.
        int saturday = -1;
        for (int j = 0; j < 6 && saturday < 0; ++j) {
            if (m_arDayRects[j].right == m_arDayRects[j + 1].right)
                saturday = j;
        }
        for (int k = 0; k < weeks && saturday >= 0; ++k) {
            const CRect& s = m_arDayRects[7 * k + saturday];
            MonthLine(hDC, s.left, s.bottom, s.right, s.bottom);
        }
    }

    HGDIOBJ oldFont = nullptr;
    if ((m_dwDrawFlags & 0x0400) != 0)
        oldFont = ::SelectObject(hDC, m_FontBold.GetSafeHandle());
    const BOOL dayFirst = CZUDPPlannerView::IsDayBeforeMonth();
    // Text is measured on the attribute DC, which in MFC answers queries while m_hDC receives the
    // output.
    const HDC hAttrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : hDC;
    for (int i = 0; i < days; ++i) {
        const COleDateTime t(m_DateStart + COleDateTimeSpan(double(i)));
        const CRect& c = m_arDayRects[i];
        if (c.Height() < m_nRowHeight - 2 * uy)
            continue;
        CRect caption = c;
        caption.bottom = c.top + uy + m_nRowHeight;
        auto fits = [&](const CString& text) {
            SIZE size = {};
            ::GetTextExtentPoint32A(hAttrib, text, text.GetLength(), &size);
            return size.cx <= c.Width() - 4;
        };
        CString text;
        const BOOL newYear = t.GetMonth() == 1 && t.GetDay() == 1;
        // The first cell and every 1st of a month name the month, and 1 January also the year;
        // other days show only their number. If the text is too wide, shorter forms are tried.
        if (i == 0 || t.GetDay() == 1) {
            LPCSTR shortPicture = dayFirst ? "d MMM" : "MMM d";
            if ((m_dwDrawFlags & 0x0800) == 0) {
                text = FormatDate(t, dayFirst ? "d MMMM" : "MMMM d");
                if (newYear)
                    text += FormatDate(t, " yyyy");
                if (!fits(text)) {
                    text = FormatDate(t, shortPicture);
                    if (newYear)
                        text += FormatDate(t, " yy");
                }
            } else {
                text = FormatDate(t, shortPicture);
                if (newYear)
                    text += FormatDate(t, " yy");
                if (!fits(text)) {
                    // On 1 January the year is dropped first. On other days the short form has
                    // just failed, so the empty text leads straight to the bare day number.
                    text = newYear ? FormatDate(t, shortPicture) : CString();
                    if (text.IsEmpty() || !fits(text))
                        text = FormatDate(t, "d");
                }
            }
        } else {
            text = FormatDate(t, "d");
        }
        // Days outside the month of m_Date get another background, so the year is compared too.
        const BOOL sameMonth = t.GetMonth() == m_Date.GetMonth() && t.GetYear() == m_Date.GetYear();
        DrawCaptionText(pDC, caption, text, FALSE, TRUE, sameMonth ? &m_brushCaption : &m_brushOtherMonth);
    }
    if (oldFont != nullptr)
        ::SelectObject(hDC, oldFont);
}

void CZUDPPlannerPrintMonth::DrawWeekdayCaptions(CDC* pDC, const RECT& rect)
{
    if (m_arDayRects.GetSize() == 0)
        return;
    const int w = m_arDayRects[0].Width();
    DrawHeaderArea(pDC, rect, w);
    CRect r(rect);
    r.right = r.left + w;
    // Only weekday names are taken from d, so any week will do; it starts at the current date's
    // week, through the same Sunday rule as the grid.
    COleDateTime d = GetWeekStart(m_Date, CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    const int n = m_bCompressWeekend ? 6 : 7;
    const ScopedSelectUnlessCurrent underline(pDC->m_hDC, m_penBlack.GetSafeHandle());
    for (int i = 0; i < n; ++i) {
        CString name;
        // One caption serves both weekend days, so d moves on by two days and six captions cover
        // the week. The step to the next caption is the cells' column pitch.
        if (m_bCompressWeekend && WeekdayOf(d) == 6) {
            name = FormatDate(d, "ddd") + "/" + FormatDate(d + COleDateTimeSpan(1.0), "ddd");
            d += COleDateTimeSpan(2.0);
        } else {
            name = FormatDate(d, m_strCaptionFormat);
            d += COleDateTimeSpan(1.0);
        }
        DrawCaptionText(pDC, r, name, TRUE, TRUE, &m_brushCaption);
        r.OffsetRect(w + m_OnePoint.cx, 0);
    }
}

void CZUDPPlannerPrintMonth::DrawWeekBar(CDC* pDC, const RECT& rect)
{
    const CRect bar(rect);
    const int weeks = GetWeeks();
    if (bar.IsRectEmpty() || weeks <= 0 || m_arDayRects.GetSize() < 7 * weeks)
        return;
    const HDC hDC = pDC->m_hDC;
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    HGDIOBJ oldFont = ::SelectObject(hDC, m_Font.GetSafeHandle());
    SIZE sample = {};
    ::GetTextExtentPoint32A(hDC, "AAA 00 - AAA 00", 15, &sample);
    ::SelectObject(hDC, oldFont);
    const CRect& first = m_arDayRects[0];
    CString monthPart = "MMM";
    CString separator = " ";
    // The text runs upward, so its length has to fit the cell's height below the caption. If a
    // sample is 80 wide, 120 is wanted; a cell 130 high with a row height of 20 and uy = 1 offers
    // 109, so months are written as numbers.
    if (1.5 * sample.cx > first.bottom - m_nRowHeight - uy - first.top) {
        monthPart = "M";
        separator = CZUDPPlannerView::GetDateSeparator();
    }
    // f0 and f1 serve a week within one month, which names the month once, as in "3 - 9 May" or
    // "May 3 - 9". f2 is used for both dates when the month changes, as in "29 Apr - 5 May".
    CString f0, f1, f2;
    if (CZUDPPlannerView::IsDayBeforeMonth()) {
        f0 = "d";
        f1 = "d" + separator + monthPart;
        f2 = f1;
    } else {
        f0 = monthPart + separator + "d";
        f1 = "d";
        f2 = f0;
    }
    const COLORREF oldColor = ::SetTextColor(hDC, m_clrText);
    oldFont = ::SelectObject(hDC, m_FontVert.GetSafeHandle());
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    COleDateTime s = m_DateStart;
    COleDateTime e(s + COleDateTimeSpan(6.0));
    // When the week starts on Saturday, the first two cells are the half-height weekend, so the
    // third is used to get the full height of the row.
    const BOOL saturdayFirst = m_bCompressWeekend && m_arDayRects[0].top != m_arDayRects[1].top;
    for (int k = 0; k < weeks; ++k) {
        const CRect& cell = m_arDayRects[7 * k + (saturdayFirst ? 2 : 0)];
        CRect box(bar.left - ux, cell.top + m_nRowHeight + uy, bar.right, cell.bottom);
        if (box.top < box.bottom) {
            ::FillRect(hDC, &box, static_cast<HBRUSH>(m_brushCaption.GetSafeHandle()));
            ::MoveToEx(hDC, box.right, box.top, nullptr);
            ::LineTo(hDC, box.left, box.top);
            ::LineTo(hDC, box.left, box.bottom);
            ::LineTo(hDC, box.right, box.bottom);
            box.DeflateRect(ux, uy);
            const CString text = s.GetMonth() == e.GetMonth() ? FormatDate(s, f0) + " - " + FormatDate(e, f1)
                                                               : FormatDate(s, f2) + " - " + FormatDate(e, f2);
            SIZE size = {};
            ::GetTextExtentPoint32A(hDC, text, text.GetLength(), &size);
            // For upward text the font height size.cy counts across the bar and the length size.cx
            // along it. y is where the text begins, at its lower end: in a box 100 high with a
            // text of 60 and uy = 2 it lies 21 above the bottom. A text that is too long begins at
            // the bottom edge.
            const int x = box.left + (ux + box.Width() - size.cy) / 2;
            const int y = size.cx < box.Height() ? box.bottom - (uy + box.Height() - size.cx) / 2 : int(box.bottom);
            ::ExtTextOutA(hDC, x, y, 0, nullptr, text, UINT(text.GetLength()), nullptr);
        }
        s += COleDateTimeSpan(7.0);
        e += COleDateTimeSpan(7.0);
    }
    ::SelectObject(hDC, oldPen);
    ::SelectObject(hDC, oldFont);
    ::SetTextColor(hDC, oldColor);
}

void CZUDPPlannerPrintMonth::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CZUDPPlannerPrint::OnPrint(pDC, pInfo);
    if (pDC == nullptr || pDC->m_hDC == nullptr || pInfo == nullptr)
        return;
    const HDC hDC = pDC->m_hDC;
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    // The bar comes before m_Font is selected, since DrawWeekBar selects and restores its own
    // fonts.
    if (m_nWeekBarWidth != 0) {
        const CRect r(m_rectPage.left - m_nWeekBarWidth, m_rectPage.top, m_rectPage.left, m_rectPage.bottom);
        DrawWeekBar(pDC, r);
    }
    const HGDIOBJ oldFont = ::SelectObject(hDC, m_Font.GetSafeHandle());
    // The black pen of the grid, the captions' underlines and the bars,
    // selected once for the page (each selection is a record of the job).
    const ScopedSelectUnlessCurrent black(hDC, m_penBlack.GetSafeHandle());
    OnDrawClient(pDC);
    CRect frame = m_rectPage;
    if (m_nWeekdayCaptionHeight != 0) {
        const CRect r(m_rectPage.left, m_rectPage.top - m_nWeekdayCaptionHeight, m_rectPage.right, m_rectPage.top);
        DrawWeekdayCaptions(pDC, r);
        frame.top = r.top;
    }
    {
        // The bars' outline pen and hollow brush, once for all the boxes.
        CPen made;
        // The pen holder is declared before this selection and so is destroyed after it, when the
        // pen is no longer selected.
        const ScopedSelectUnlessCurrent pen(hDC, LinePen(made));
        const ScopedSelectUnlessCurrent hollow(hDC, ::GetStockObject(NULL_BRUSH));
        DrawAppointments(pDC, CRect(), COleDateTime(0.0));
    }
    ::SelectObject(hDC, oldFont);
    ::SetBkMode(hDC, oldMode);
    // The frame is drawn last, over the cell fills, and takes in the weekday captions but not the
    // week bar.
    DrawPageFrame(pDC, frame);
}
