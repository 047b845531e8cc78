// The calendar control: layout and fitting, geometry and hit tests, week
// numbers, scrolling, the selection operations and their notification.
#include "tests/ui/planner/CalendarTestSupportWin.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "tests/common/DrawingTest.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

using namespace calendartest;
using plannertest::Text;

namespace {

// Columns times rows gives the month count, so dividing by the columns returns the rows: 6 months
// in 3 columns are 2 rows. A calendar without columns yields 0 instead of a division by zero.
int Rows(const CZUDPCalendar& c) { return c.m_nColumns > 0 ? c.m_nMonthCount / c.m_nColumns : 0; }

} // namespace

// ---- layout --------------------------------------------------------------------------------------

TEST_F(CalendarTest, LayoutFitsWholeMonthsAndAtLeastOne)
{
    const CalendarMetrics& m = m_metrics;
    const int mw = m.monthWidth(), mh = m.monthHeight();
    struct Case {
        const char* name;
        int width, height;
        BOOL fit;
        int columns, rows;
        int cellWidth, cellHeight;   // 0: the unfitted cell
    };
    // In fit mode a cell grows with the host, but to no more than one and a half times its
    // unfitted size. The 600 by 500 host is expected to reach this cap in both directions.
    const int fitLargeCell = 3 * m.cellWidth() / 2, fitLargeHeight = 3 * m.cellHeight() / 2;
    const int smallW = 120, smallH = 90;
    // In the small host the cell takes what is left after 4 pixels, the right margin and the week
    // column, spread over seven day columns. The height is shared by eight rows: (90 - 4) / 8 =
    // 10, unless the cap is lower. The case table raises both results to at least 1.
    const int fitSmallCell = std::min(fitLargeCell, (smallW - 4 - m.rightMargin() - m.weekColumn()) / 7);
    const int fitSmallHeight = std::min(fitLargeHeight, (smallH - 4) / 8);
    // The sizes sit on or near the limits: one pixel short of a month still gives one block, and
    // the 7 spare pixels of "two by one" do not make a third column.
    const Case cases[] = {
        {"empty client", 0, 0, FALSE, 1, 1, 0, 0},
        {"smaller than one month", mw - 1, mh - 1, FALSE, 1, 1, 0, 0},
        {"one month", mw, mh, FALSE, 1, 1, 0, 0},
        {"two by one", 2 * mw + 7, mh + 3, FALSE, 2, 1, 0, 0},
        {"three by two", 3 * mw, 2 * mh, FALSE, 3, 2, 0, 0},
        {"fit mode, large host", 600, 500, TRUE, 1, 1, fitLargeCell, fitLargeHeight},
        {"fit mode, small host", smallW, smallH, TRUE, 1, 1, std::max(1, fitSmallCell), std::max(1, fitSmallHeight)},
    };
    for (const Case& c : cases) {
        CZUDPCalendar& cal = Make(c.width, c.height, 2024, 5, c.fit);
        EXPECT_EQ(c.columns, cal.m_nColumns) << c.name;
        EXPECT_EQ(c.rows, Rows(cal)) << c.name;
        EXPECT_EQ(c.columns * c.rows, cal.m_nMonthCount) << c.name;
        // A zero in the table stands for the metric's own cell size, so only the fitted cases have
        // to spell out theirs.
        const int cw = c.cellWidth != 0 ? c.cellWidth : m.cellWidth();
        const int ch = c.cellHeight != 0 ? c.cellHeight : m.cellHeight();
        EXPECT_EQ(cw, cal.m_nCellWidth) << c.name;
        EXPECT_EQ(ch, cal.m_nCellHeight) << c.name;
        // The month's size must follow from the cell actually used, fitted or not. A fitted height
        // of 10 gives 8 * 10 + 5 = 85 pixels, which stays within the 90 pixels of the small host.
        EXPECT_EQ(8 * ch + 5, cal.m_nMonthHeight) << c.name;
        EXPECT_EQ(m.rightMargin() + 7 * cw + m.weekColumn(), cal.m_nMonthWidth) << c.name;
        EXPECT_EQ(7, cal.m_DayNames.GetSize());
        // The shown range runs from the first shown day to the end of the
        // last shown month.
        EXPECT_EQ("2024-05-01 00:00", Text(cal.GetFirstShownDay())) << c.name;
    }
    // Three columns by two rows from May 2024 show six months, so the range ends in the last
    // minute of October and not at its midnight.
    CZUDPCalendar& grid = Make(3 * mw, 2 * mh);
    EXPECT_EQ("2024-10-31 23:59", Text(grid.GetLastShownDay()));
}

TEST_F(CalendarTest, TodayButtonShowsOnlyWhenAWholeMonthFitsAboveIt)
{
    const int mh = m_metrics.monthHeight(), mw = m_metrics.monthWidth();
    // The button takes this strip from the client height. A client of exactly one month plus the
    // strip shows it, and one pixel less hides it.
    const int band = m_metrics.dh + 8 + 8;   // the button's height and the gaps around it
    struct Case {
        int height;
        bool shown;
    } cases[] = {{mh + band, true}, {mh + band - 1, false}, {20, false}};
    for (const Case& c : cases) {
        CZUDPCalendar& cal = Make(mw, c.height);
        cal.ShowTodayButton(TRUE);
        // The style bit is read because IsWindowVisible also depends on the parents' visibility,
        // which would mix the test host's state into the result.
        EXPECT_EQ(c.shown, (cal.m_wndToday.GetStyle() & WS_VISIBLE) != 0) << c.height;
        EXPECT_EQ(c.shown, cal.m_wndToday.IsWindowEnabled() != FALSE) << c.height;
        // The calendar area gives up the strip even when the button is hidden for lack of room,
        // and the difference is not clamped at zero.
        EXPECT_EQ(c.height - band, cal.m_rectCalendar.Height()) << c.height;
        CString text;
        cal.m_wndToday.GetWindowText(text);
        EXPECT_STREQ("Today", text);
    }
    // There is room for the button here, but nobody asked for it, so the height alone must not
    // show it.
    CZUDPCalendar& off = Make(mw, mh + band);
    EXPECT_EQ(0u, off.m_wndToday.GetStyle() & WS_VISIBLE);
}

TEST_F(CalendarTest, MonthRectsAreCentredAndOnlyShownIndexesHaveOne)
{
    const int mw = m_metrics.monthWidth(), mh = m_metrics.monthHeight();
    // The 41 spare pixels are halved with integer division: 20 go to the left of the blocks, and
    // the odd pixel ends up on the right.
    CZUDPCalendar& cal = Make(2 * mw + 41, mh);
    CRect r;
    ASSERT_TRUE(cal.GetMonthRect(0, r));
    EXPECT_EQ(CRect(20, 0, 20 + mw, mh), r);
    ASSERT_TRUE(cal.GetMonthRect(1, r));
    EXPECT_EQ(CRect(20 + mw, 0, 20 + 2 * mw, mh), r);
    for (int index : {-1, 2}) {
        // The rectangle is filled first, so the check below proves that a refused index empties it
        // and does not merely leave it alone.
        r = CRect(1, 2, 3, 4);
        EXPECT_FALSE(cal.GetMonthRect(index, r)) << index;
        EXPECT_TRUE(r.IsRectEmpty()) << index;
    }
    // The two blocks show May and June 2024, so June has index 1 and July, one past the end, has
    // none.
    EXPECT_EQ(1, cal.FindMonthIndex(2024, 6));
    EXPECT_EQ(-1, cal.FindMonthIndex(2024, 7));
    EXPECT_EQ(-1, cal.GetMonthRectByDate(2024, 4, r));
    EXPECT_TRUE(r.IsRectEmpty());
    // The arrows sit in the caption row of the first and the last block.
    EXPECT_EQ(CRect(20, 0, 20 + m_metrics.cellWidth(), m_metrics.cellHeight() + 2), cal.m_rectPrev);
    // The right arrow ends flush with the last block and not with the client, which is 21 pixels
    // wider on that side.
    EXPECT_EQ(20 + 2 * mw, cal.m_rectNext.right);
}

TEST_F(CalendarTest, NeighbourDaysOnlyInTheFirstAndLastBlockAndOnlyThoseHit)
{
    // May and June 2024, Sunday first: May starts on a Wednesday (three
    // April days before it), June ends on a Sunday (six July days after).
    CZUDPCalendar& cal = Make(2 * m_metrics.monthWidth(), m_metrics.monthHeight());
    // Six weeks of seven days. A day's cell is the block's offset plus the day minus one, so with
    // May's offset of 3 the 31st is in cell 33.
    RECT cells[42];
    // Neither start value can be a real result, so the checks below show that both outputs were
    // written.
    int offset = -1, prev = -1;
    cal.GetDayRects(0, cells, &offset, &prev);
    // The offset is the number of cells before the 1st. The second output is the last day of the
    // previous month, 30 for April, from which the leading cells can be numbered.
    EXPECT_EQ(3, offset);
    EXPECT_EQ(30, prev);
    EXPECT_FALSE(::IsRectEmpty(&cells[0]));
    EXPECT_TRUE(::IsRectEmpty(&cells[3 + 31])) << "no June days after the first block's May";
    cal.GetDayRects(1, cells, &offset, &prev);
    // 1 June 2024 is a Saturday, the seventh column of a week that begins on Sunday. The second
    // output is 0 because only the first block shows days of the month before.
    EXPECT_EQ(6, offset);
    EXPECT_EQ(0, prev);
    EXPECT_TRUE(::IsRectEmpty(&cells[0])) << "no May days before the last block's June";
    // 30 June is in cell 6 + 29 = 35, so cells 36 to 41 are left for 1 to 6 July and the last one
    // is in use.
    EXPECT_FALSE(::IsRectEmpty(&cells[41]));

    struct Hit {
        CPoint point;
        const char* day;
        int relation;
    };
    cal.GetDayRects(0, cells, &offset, &prev);
    // Cell 2 is the one just before 1 May in cell 3, hence 30 April.
    const CPoint april30 = CRect(cells[2]).CenterPoint();
    cal.GetDayRects(1, cells, &offset, &prev);
    // With June's offset of 6 and its 30 days, cell 36 is the first one after the month.
    const CPoint july1 = CRect(cells[6 + 30]).CenterPoint();
    const Hit hits[] = {{april30, "2024-04-30 00:00", -1},
                        {DayPoint(Date(2024, 5, 31)), "2024-05-31 00:00", 0},
                        {july1, "2024-07-01 00:00", 1}};
    for (const Hit& h : hits) {
        // The relation is -1 for a day of the month before the block's, 0 for its own and 1 for
        // the month after. 99 is none of these, so a value that was never written shows up.
        int relation = 99;
        CRect cell;
        EXPECT_EQ(h.day, Text(cal.HitTestDay(h.point, &relation, cell)));
        EXPECT_EQ(h.relation, relation) << h.day;
        EXPECT_TRUE(cell.PtInRect(h.point)) << h.day;
        // HitTestDayOfMonth finds only the block's own days. For a neighbour day it returns the
        // zero date, which COleDateTime prints as 30 December 1899 and which these tests read as
        // "no day".
        EXPECT_EQ(h.relation == 0 ? h.day : "1899-12-30 00:00", Text(cal.HitTestDayOfMonth(h.point))) << h.day;
    }
    // Over the block's empty cells and the caption: no day.
    CRect block;
    cal.GetMonthRect(0, block);
    EXPECT_EQ("1899-12-30 00:00", Text(cal.HitTestDay(CPoint(block.left + 1, block.top + 1))));
}

TEST_F(CalendarTest, HitTestsOfCaptionsAndWeekRows)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight(), 2024, 8);
    CRect block;
    cal.GetMonthRect(0, block);
    CRect caption;
    // The caption hit returns the block's index and the caption's rectangle. That rectangle starts
    // to the right of the arrow's cell, so the two areas do not overlap and the arrow's centre is
    // no caption.
    EXPECT_EQ(0, cal.HitTestMonthCaption(CPoint(block.CenterPoint().x, block.top + 3), caption));
    EXPECT_EQ(block.left + m_metrics.cellWidth() + 2, caption.left);
    EXPECT_EQ(-1, cal.HitTestMonthCaption(cal.m_rectPrev.CenterPoint()));
    // August 2024, Sunday first: the rows start 28 July, 4, 11, 18 and 25
    // August; the sixth row would start on 1 September: no date.
    const int top = block.top + 2 * m_metrics.cellHeight() + 4;
    const char* expected[] = {"2024-07-28 00:00", "2024-08-04 00:00", "2024-08-11 00:00",
                              "2024-08-18 00:00", "2024-08-25 00:00", "1899-12-30 00:00"};
    for (int r = 0; r < 6; ++r) {
        // Two pixels in from the block's left edge lies in the week number column, and two pixels
        // below a row's top lies inside that row.
        const CPoint inColumn(block.left + 2, top + r * m_metrics.cellHeight() + 2);
        EXPECT_EQ(expected[r], Text(cal.HitTestWeek(inColumn, TRUE))) << r;
        const CPoint inDays(block.CenterPoint().x, inColumn.y);
        // With TRUE only the week number column counts, so a point over the days finds no week.
        // With FALSE the same point finds the week of its row.
        EXPECT_EQ("1899-12-30 00:00", Text(cal.HitTestWeek(inDays, TRUE))) << r;
        EXPECT_EQ(expected[r], Text(cal.HitTestWeek(inDays, FALSE))) << r;
    }
}

// ---- week numbers -------------------------------------------------------------------------------

TEST_F(CalendarTest, WeekNumbersStartAtOneAndTheRowOfNewYearIsWeekOne)
{
    struct Case {
        const char* name;
        int year, month, firstDay;
        // A month may list fewer than six rows, and only the listed ones are compared. January
        // 2024 needs just five.
        std::vector<int> rows;   // the numbers of rows 0.. of the month
    };
    // A row's number counts the rows from the one that holds 1 January. For February 2024 the row
    // of 28 January is the fifth: the rows before it start on 31 December and on 7, 14 and 21
    // January.
    const Case cases[] = {
        {"January 2024, Sunday first", 2024, 1, 0, {1, 2, 3, 4, 5}},
        {"January 2024, Monday first", 2024, 1, 1, {1, 2, 3, 4, 5}},
        {"February 2024, Sunday first", 2024, 2, 0, {5, 6, 7, 8, 9}},
        // December 2022, Sunday first: 1 January 2023 is a Sunday in the
        // sixth row, which would be week 54.
        {"December 2022, Sunday first", 2022, 12, 0, {49, 50, 51, 52, 53, 1}},
        // December 2023: the row of 31 December - 6 January would be 53.
        {"December 2023, Sunday first", 2023, 12, 0, {48, 49, 50, 51, 52, 1}},
        {"December 2024, Monday first", 2024, 12, 1, {48, 49, 50, 51, 52, 1}},
    };
    for (const Case& c : cases) {
        CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight(), c.year, c.month);
        // The first weekday decides which days share a row, and so which row holds New Year. Here
        // 0 is Sunday and 1 is Monday.
        ASSERT_TRUE(cal.SetFirstDayOfWeek(c.firstDay));
        cal.EnableWeekNumbers(TRUE);
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(c.rows[r], cal.GetRowWeekNumber(0, int(r))) << c.name << " row " << r;
    }
}

TEST_F(CalendarTest, FirstDayOfWeekOutsideTheWeekChangesNothing)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    // The name is copied before the change, so it can be looked up at its new place afterwards.
    const CString sunday = cal.m_DayNames[0];
    // Both values lie just outside 0 to 6. They must be refused with FALSE and must leave the
    // current first day at Sunday.
    EXPECT_FALSE(cal.SetFirstDayOfWeek(7));
    EXPECT_FALSE(cal.SetFirstDayOfWeek(-1));
    EXPECT_EQ(0, cal.GetFirstDayOfWeek());
    ASSERT_TRUE(cal.SetFirstDayOfWeek(1));
    // Starting on Monday rotates the names by one: Sunday moves from index 0 to 6, and Monday
    // comes first.
    EXPECT_EQ(sunday, cal.m_DayNames[6]);
    EXPECT_EQ("M", std::string(static_cast<LPCSTR>(cal.m_DayNames[0])));
}

// ---- scrolling ----------------------------------------------------------------------------------

TEST_F(CalendarTest, ArrowsStopAtTheFirstAndLastMonthsShown)
{
    // The first step reaches December 9999 and the second must change nothing. COleDateTime covers
    // the years 100 to 9999, so there is no later month to show.
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight(), 9999, 11);
    cal.NextMonth();
    EXPECT_EQ(12, cal.GetFirstMonth());
    cal.NextMonth();
    EXPECT_EQ(9999, cal.GetFirstYear());
    EXPECT_EQ(12, cal.GetFirstMonth());
    // The lower end works the same way: from February 100 the first step reaches January and the
    // second stays there.
    CZUDPCalendar& low = Make(m_metrics.monthWidth(), m_metrics.monthHeight(), 100, 2);
    low.PrevMonth();
    low.PrevMonth();
    EXPECT_EQ(100, low.GetFirstYear());
    EXPECT_EQ(1, low.GetFirstMonth());
}

TEST_F(CalendarTest, MonthsPastTheLastYearDrawEmptyAndHitNothing)
{
    // Six blocks from December 9999: five of them cannot be formed.
    const int mw = m_metrics.monthWidth(), mh = m_metrics.monthHeight();
    CZUDPCalendar& cal = Make(3 * mw, 2 * mh, 9999, 12);
    ASSERT_EQ(6, cal.m_nMonthCount);
    // The sixth block would be May of the year 10000, which has no last day, so the status tells
    // callers that the range's end is not usable.
    EXPECT_EQ(COleDateTime::invalid, cal.GetLastShownDay().GetStatus());
    // Week numbers and multiple selection are switched on so that the presses below also reach the
    // week column's handling.
    cal.EnableWeekNumbers(TRUE);
    cal.EnableMultipleSelection(TRUE, TRUE);
    CRect block;
    // Block 4 is the middle one of the second row, one of the five without a month. It still has a
    // rectangle, since layout does not depend on the date.
    cal.GetMonthRect(4, block);
    const CPoint inside = block.CenterPoint();
    EXPECT_EQ("1899-12-30 00:00", Text(cal.HitTestDay(inside)));
    EXPECT_EQ("1899-12-30 00:00", Text(cal.HitTestWeek(CPoint(block.left + 2, inside.y), TRUE)));
    EXPECT_EQ(-1, cal.HitTestMonthCaption(CPoint(inside.x, block.top + 3)));
    RECT cells[42];
    // Both outputs are optional, and null leaves them out.
    cal.GetDayRects(4, cells, nullptr, nullptr);
    for (const RECT& cell : cells)
        EXPECT_TRUE(::IsRectEmpty(&cell));
    // Painting and pressing there finish.
    trovtest::DibCanvas canvas(3 * mw, 2 * mh);
    // WM_PRINTCLIENT draws the client area into the given device context, so the test gets the
    // pixels without waiting for a paint on the screen.
    cal.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    EXPECT_EQ(0, canvas.CountOther(block, g_uiEnvironment.m_colorWindow));
    // The three presses go to the day area, the week column and the caption of the same empty
    // block. The last one must not open a month list.
    Click(inside);
    Click(CPoint(block.left + 2, inside.y));
    Click(CPoint(inside.x, block.top + 3));
    EXPECT_EQ(nullptr, cal.GetMonthList());
}

TEST_F(CalendarTest, ScrollingMovesAClampedSingleSelectionAlongAndNotifies)
{
    struct Case {
        const char* name;
        COleDateTime selected;
        bool forward;
        const char* expected;
    };
    const Case cases[] = {
        {"31 January into February of a leap year", Date(2024, 1, 31), true, "2024-02-29 00:00"},
        {"31 January into February", Date(2023, 1, 31), true, "2023-02-28 00:00"},
        {"31 March back into February", Date(2023, 3, 31), false, "2023-02-28 00:00"},
    };
    for (const Case& c : cases) {
        CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight(), c.selected.GetYear(),
                                  c.selected.GetMonth());
        // The day is the last of its month, so the neighbouring month has no day with that number
        // and the selection must fall back to that month's last day.
        cal.SelectDate(c.selected, FALSE, FALSE, TRUE);
        // Selecting the day may have notified as well. Resetting the counter leaves only what the
        // scroll sends, which must be exactly one notification.
        m_host.selectionChanges = 0;
        if (c.forward)
            cal.NextMonth();
        else
            cal.PrevMonth();
        ASSERT_EQ(1u, Selected().size()) << c.name;
        EXPECT_EQ(c.expected, Text(Selected()[0])) << c.name;
        EXPECT_EQ(1, m_host.selectionChanges) << c.name;
    }
}

TEST_F(CalendarTest, AOneWeekSelectionKeepsItsRowWhenScrolledAway)
{
    // Week rows of May 2024 (Sunday first): the third row is 12-18 May.
    // Scrolled to June, the selection becomes June's third row, 9-15 June.
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.EnableMultipleSelection(TRUE, TRUE);
    CList<DATE, DATE> week;
    // The list holds a complete row, Sunday to Saturday. The follow-up treats that as a week and
    // does not move each day to the same number in June.
    for (int d = 12; d <= 18; ++d)
        week.AddTail(double(Date(2024, 5, d)));
    cal.SetSelectedDates(week, FALSE, TRUE);
    cal.NextMonth();
    const auto selected = Selected();
    ASSERT_EQ(7u, selected.size());
    // From 12 May to 9 June is 28 days, four whole weeks, so the weekdays stay the same. June's
    // rows start on 26 May, 2 June and 9 June, which makes this the third.
    EXPECT_EQ("2024-06-09 00:00", Text(selected.front()));
    EXPECT_EQ("2024-06-15 00:00", Text(selected.back()));
}

TEST_F(CalendarTest, ADateBeyondTheLastYearDoesNotHangTheFollowUp)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.EnableMultipleSelection(TRUE, FALSE);
    CList<DATE, DATE> dates;
    dates.AddTail(double(Date(2024, 5, 3)));
    // A DATE counts days from 30 December 1899, and 31 December 9999 is 2958465. This number is
    // therefore a valid double but not a date that COleDateTime can split into year, month and
    // day.
    dates.AddTail(3000000.0);   // past 31 December 9999
    cal.SetSelectedDates(dates, FALSE, FALSE);
    cal.NextMonth();
    cal.PrevMonth();
    // Both entries must survive the scroll there and back; the one without a calendar date is not
    // dropped.
    EXPECT_EQ(2u, Selected().size());
    // Alone, it is the selection's first date: nothing moves.
    CList<DATE, DATE> alone;
    alone.AddTail(3000000.0);
    cal.SetSelectedDates(alone, FALSE, FALSE);
    cal.NextMonth();
    CList<DATE, DATE> kept;
    // The list is compared as plain numbers, because this value has no year, month or day that
    // could be printed.
    cal.GetSelectedDates(kept);
    ASSERT_EQ(1, kept.GetCount());
    EXPECT_EQ(3000000.0, kept.GetHead());
}

// ---- selection ----------------------------------------------------------------------------------

TEST_F(CalendarTest, SelectingTheOnlySelectedDayDoesNothing)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.SelectDate(Date(2024, 5, 20));
    EXPECT_EQ(1, m_host.selectionChanges);
    // The day is already the whole selection, so the second call must not notify again and the
    // count stays at 1.
    cal.SelectDate(Date(2024, 5, 20));
    EXPECT_EQ(1, m_host.selectionChanges);
    // A day outside the shown months becomes the first shown month.
    cal.SelectDate(Date(2025, 2, 10, 9, 30, 0));
    EXPECT_EQ(2, m_host.selectionChanges);
    EXPECT_EQ(2025, cal.GetFirstYear());
    EXPECT_EQ(2, cal.GetFirstMonth());
    ASSERT_EQ(1u, Selected().size());
    // SelectDate drops the time of day: 9:30 on 10 February is stored as midnight.
    EXPECT_EQ("2025-02-10 00:00", Text(Selected()[0]));
    EXPECT_EQ("2025-02-10 00:00", Text(cal.GetDate()));
}

TEST_F(CalendarTest, SetSelectedDatesChecksOnlyTheFirstDateAndNeedsMultipleSelection)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    CList<DATE, DATE> dates;
    dates.AddTail(double(Date(2024, 5, 30)));
    dates.AddTail(double(Date(2024, 9, 2)));
    // With single selection the whole call is ignored. The day stays at 8 May, where the calendar
    // started, and no notification is sent, as the count of 1 after the second call confirms.
    cal.SetSelectedDates(dates, TRUE, TRUE);
    EXPECT_EQ("2024-05-08 00:00", Text(cal.GetDate())) << "single selection keeps its day";
    cal.EnableMultipleSelection(TRUE, FALSE);
    cal.SetSelectedDates(dates, TRUE, TRUE);
    // 30 May is inside the shown month, so no scroll is needed. Had the second date been checked
    // as well, the view would have moved to September.
    EXPECT_EQ(5, cal.GetFirstMonth()) << "the second date, outside, moves nothing";
    EXPECT_EQ(2u, Selected().size());
    EXPECT_EQ(1, m_host.selectionChanges);
    // A first date outside shows its month.
    dates.RemoveAll();
    dates.AddTail(double(Date(2024, 8, 2, 10, 0, 0)));
    cal.SetSelectedDates(dates, FALSE, TRUE);
    EXPECT_EQ(8, cal.GetFirstMonth());
    // Unlike SelectDate, this call keeps the time of day, so 10:00 is still there.
    EXPECT_EQ("2024-08-02 10:00", Text(Selected()[0])) << "added as given";
}

TEST_F(CalendarTest, MultipleSelectionOffEmptiesTwoDaysSilentlyAndKeepsOne)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.EnableMultipleSelection(TRUE, FALSE);
    // The second argument adds the day to the selection and the last one keeps the call silent.
    // Together with the starting day, 8 May, that makes two.
    cal.SelectDate(Date(2024, 5, 9), TRUE, FALSE, FALSE);
    ASSERT_EQ(2u, Selected().size());
    // Two days cannot stay under single selection, and neither is preferred, so both go. The owner
    // is not told, as the count of 0 shows.
    cal.EnableMultipleSelection(FALSE, FALSE);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(0, m_host.selectionChanges);
    // Here the day replaces the selection. A single day is valid in both modes, so switching on
    // and off again keeps it.
    cal.SelectDate(Date(2024, 5, 9), FALSE, FALSE, FALSE);
    cal.EnableMultipleSelection(TRUE, FALSE);
    cal.EnableMultipleSelection(FALSE, FALSE);
    EXPECT_EQ(1u, Selected().size());
}

TEST_F(CalendarTest, MarksAreKeptOnlyInsideTheShownRange)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    CArray<DATE, DATE> dates;
    // The first and last days of May carry a time of day, yet IsDateMarked finds them by year,
    // month and day. The other two dates lie directly outside the range on either side.
    dates.Add(double(Date(2024, 5, 1, 8, 0, 0)));
    dates.Add(double(Date(2024, 5, 31, 23, 0, 0)));
    dates.Add(double(Date(2024, 4, 30, 12, 0, 0)));
    dates.Add(double(Date(2024, 6, 1)));
    cal.SetMarkedDates(dates, TRUE);
    EXPECT_TRUE(cal.IsDateMarked(2024, 5, 1));
    EXPECT_TRUE(cal.IsDateMarked(2024, 5, 31));
    EXPECT_FALSE(cal.IsDateMarked(2024, 4, 30));
    EXPECT_FALSE(cal.IsDateMarked(2024, 6, 1));
    // There is no 30 February. The query must answer FALSE and not fail or roll over into March.
    EXPECT_FALSE(cal.IsDateMarked(2024, 2, 30));
}

TEST_F(CalendarTest, NotificationsGoToTheOwnerOnlyWithAWindow)
{
    // This calendar never gets a window, so it has nobody to notify. Both calls must simply
    // return.
    CZUDPCalendar unmade;
    unmade.SelectDate(Date(2024, 5, 1));
    unmade.NotifySelectionChanged();
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.ClearSelection(TRUE, TRUE);
    EXPECT_EQ(1, m_host.selectionChanges);
    cal.ClearSelection(TRUE, TRUE);
    EXPECT_EQ(1, m_host.selectionChanges) << "an empty selection is not cleared again";
    // The selection is filled silently, so the next count can only come from UnselectDate, and the
    // selection is empty again for the shift.
    cal.SelectDate(Date(2024, 5, 2), FALSE, FALSE, FALSE);
    cal.UnselectDate(Date(2024, 5, 2), TRUE, TRUE);
    EXPECT_EQ(2, m_host.selectionChanges);
    cal.ShiftSelection(3.0);
    EXPECT_EQ(2, m_host.selectionChanges) << "nothing to shift";
}

namespace {

// The table slot of a virtual member function: the compilers this program
// is built with store a pointer to a virtual member as one plus its byte
// offset in the table.
template <typename F>
std::ptrdiff_t VirtualSlot(F function)
{
    // The copy below reads as many bytes as a ptrdiff_t has, so the member pointer must be at
    // least that large.
    static_assert(sizeof(F) >= sizeof(std::ptrdiff_t), "pointer to member");
    std::ptrdiff_t offset = 0;
    // C++ has no cast from a member pointer to an integer, so the bytes are copied. The function's
    // value comes first in the member pointer.
    std::memcpy(&offset, &function, sizeof offset);
    // With 8-byte pointers a stored 17 is offset 16, which is slot 2. This holds for virtual
    // members only: for other functions the stored value is an address.
    return (offset - 1) / std::ptrdiff_t(sizeof(void*));
}

} // namespace

TEST(CalendarSlots, TheEightOperationsFollowTheWindowsInTheirOrder)
{
    // Slots are compared relative to OnDrop, so virtual functions added in the base classes shift
    // all of them together without failing the test.
    const std::ptrdiff_t first = VirtualSlot(&CZUDPCalendar::OnDrop);
    // The array lists the order the table must have. Create is overloaded, so the cast picks the
    // version meant. Declaring another new virtual between two of these, or swapping two, breaks
    // the run of consecutive slots.
    const std::ptrdiff_t slots[] = {
        VirtualSlot(&CZUDPCalendar::OnDrop),      VirtualSlot(&CZUDPCalendar::OnDragEnter),
        VirtualSlot(&CZUDPCalendar::OnDragLeave), VirtualSlot(&CZUDPCalendar::OnDragOver),
        VirtualSlot(&CZUDPCalendar::OnDraw),
        VirtualSlot(static_cast<BOOL (CZUDPCalendar::*)(DWORD, const RECT&, CWnd*, UINT)>(&CZUDPCalendar::Create)),
        VirtualSlot(&CZUDPCalendar::DrawMonth),   VirtualSlot(&CZUDPCalendar::NotifySelectionChanged),
    };
    for (std::ptrdiff_t i = 0; i < 8; ++i)
        EXPECT_EQ(first + i, slots[i]) << "operation " << i;
}
