// The calendar's painting into a DIB, its input by messages, the month
// list, the popup protocol with a date control and the planner link.
#include "tests/ui/planner/CalendarTestSupportWin.h"

#include <algorithm>
#include <string>

#include "framework/win/Ole.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ui/DistinctColours.h"
#include "tests/common/ui/PlannerTestHelpers.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPDateTimeCtrl.h"
#include "ui/planner/ZUDPMonthPickerWnd.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

using namespace calendartest;
using plannertest::Text;

namespace {

// Five colours that differ from one another, so a pixel that matches one of them tells which part
// of the calendar painted it.
const COLORREF kCaption = RGB(150, 20, 30);
const COLORREF kCaptionText = RGB(255, 255, 255);
const COLORREF kSelection = RGB(30, 140, 50);
const COLORREF kSelectionText = RGB(250, 230, 10);
const COLORREF kTodayFrame = RGB(20, 40, 230);

} // namespace

// ---- painting -----------------------------------------------------------------------------------

class CalendarPaintTest : public CalendarTest {
protected:
    // The calendar painted through WM_PRINTCLIENT into a canvas of its
    // client size.
    std::unique_ptr<trovtest::DibCanvas> Paint(UINT flags = PRF_CLIENT)
    {
        // The canvas is exactly as large as the client area, so the rectangles the calendar
        // reports can be used on it unchanged. It is filled with magenta before the message is
        // sent, which lets a test count the pixels that painting left alone.
        CRect client;
        m_calendar->GetClientRect(client);
        auto canvas = std::make_unique<trovtest::DibCanvas>(client.Width(), client.Height());
        canvas->Fill(trovtest::kMagenta);
        m_calendar->SendMessage(WM_PRINTCLIENT, WPARAM(canvas->Dc()), flags);
        return canvas;
    }
    CRect Cell(const COleDateTime& day)
    {
        CRect cell;
        // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion can't be used in a function
        // that returns a value. A day that isn't shown fails the test here, and the caller still
        // gets a rectangle back.
        EXPECT_TRUE(m_calendar->GetDateRect(day, cell));
        return cell;
    }
    uitest::DistinctColours m_colours;
    uitest::RecordingManagerScope m_manager;
};

// The selected day, 20 May, and today, 8 May, are different days at first, so the fill and the
// frame are checked apart from each other. Today is then selected to see how the two combine.
TEST_F(CalendarPaintTest, SelectionTodayNeighboursAndMarksInTheirColours)
{
    // The order is caption face, caption text, selection face, selection text and today's frame.
    // The colours have to be set before Paint, since the calendar asks the manager for them while
    // it paints; the count of 1 below shows that it asks once per painting.
    m_manager->calendarColors = {kCaption, kCaptionText, kSelection, kSelectionText, kTodayFrame};
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.SelectDate(Date(2024, 5, 20), FALSE, FALSE, FALSE);
    auto canvas = Paint();
    EXPECT_EQ(1, m_manager->Count("GetCalendarColors"));

    // The selected day: filled, its number in the selection text colour.
    const CRect selected = Cell(Date(2024, 5, 20));
    // One pixel in from the corner lies inside the place where a frame would run, so this point
    // shows the fill of the cell.
    EXPECT_TRUE(trovtest::ColorAt(*canvas, selected.left + 1, selected.top + 1, kSelection));
    EXPECT_GT(canvas->CountColor(selected, kSelectionText), 0);
    // Today (not selected): framed in the today colour, background inside.
    const CRect today = Cell(Date(2024, 5, 8));
    EXPECT_TRUE(trovtest::ColorAt(*canvas, today.left, today.CenterPoint().y, kTodayFrame));
    // The right edge of a rectangle is exclusive, so the last column of the frame is at right - 1.
    EXPECT_TRUE(trovtest::ColorAt(*canvas, today.right - 1, today.CenterPoint().y, kTodayFrame));
    EXPECT_TRUE(trovtest::ColorAt(*canvas, today.left + 1, today.top + 1, g_uiEnvironment.m_colorWindow));
    // April's days before May: grey numbers, never selected.
    RECT cells[42];
    int offset = 0;
    // 1 May 2024 is a Wednesday and the weeks start on Sunday, so three cells come before it:
    // cells[0] to cells[2] hold 28, 29 and 30 April. cells[1] is therefore 29 April.
    cal.GetDayRects(0, cells, &offset, nullptr);
    ASSERT_EQ(3, offset);
    EXPECT_GT(canvas->CountColor(cells[1], g_uiEnvironment.m_colorGrayText), 0);
    EXPECT_EQ(0, canvas->CountColor(cells[1], g_uiEnvironment.m_colorWindowText));
    // The caption: filled with its face.
    CRect block;
    cal.GetMonthRect(0, block);
    EXPECT_TRUE(trovtest::ColorAt(*canvas, block.left + m_metrics.cellWidth() + 3, block.top + 2, kCaption));
    // White caption text: white arrows.
    EXPECT_GT(canvas->CountColor(cal.m_rectPrev, RGB(255, 255, 255)), 0);
    EXPECT_EQ(0, canvas->CountColor(cal.m_rectNext, RGB(0, 0, 0)));

    // Selected today: both the fill and the frame.
    cal.SelectDate(Date(2024, 5, 8), FALSE, FALSE, FALSE);
    canvas = Paint();
    EXPECT_TRUE(trovtest::ColorAt(*canvas, today.left, today.CenterPoint().y, kTodayFrame));
    EXPECT_TRUE(trovtest::ColorAt(*canvas, today.left + 1, today.top + 1, kSelection));
}

// Boldness is tested by comparing two paintings of the same cell, without and with the mark,
// because the pixels of a glyph depend on the font and can't be given as fixed numbers.
TEST_F(CalendarPaintTest, MarkedDaysAreBoldAndBlackCaptionTextGivesBlackArrows)
{
    m_manager->calendarColors = {RGB(200, 200, 200), RGB(0, 0, 0), kSelection, kSelectionText, kTodayFrame};
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    // Without a selection the cells have the plain window background. The ink is measured as
    // whatever differs from that colour, so a selection fill would be counted as ink.
    cal.ClearSelection(FALSE, FALSE);
    const CRect cell = Cell(Date(2024, 5, 28));
    auto plain = Paint();
    // These values are taken before the day is marked, and are the baseline for the bold painting.
    const CRect plainInk = plain->BoundsOfOther(cell, g_uiEnvironment.m_colorWindow);
    const int plainPixels = plain->CountColor(cell, g_uiEnvironment.m_colorWindowText);
    CArray<DATE, DATE> marks;
    // The mark has a time, 10:00, and still has to make the whole day bold: marks are matched by
    // day, not by exact value.
    marks.Add(double(Date(2024, 5, 28, 10, 0, 0)));
    cal.SetMarkedDates(marks, FALSE);
    auto bold = Paint();
    const CRect boldInk = bold->BoundsOfOther(cell, g_uiEnvironment.m_colorWindow);
    EXPECT_GT(bold->CountColor(cell, g_uiEnvironment.m_colorWindowText), plainPixels);
    // Bold ink may come out just as wide as the regular ink, so the width may be equal, while the
    // count of text pixels must grow.
    EXPECT_GE(boldInk.Width(), plainInk.Width());
    // The next day is drawn in the regular font again.
    const CRect next = Cell(Date(2024, 5, 29));
    EXPECT_EQ(plain->CountColor(next, g_uiEnvironment.m_colorWindowText),
              bold->CountColor(next, g_uiEnvironment.m_colorWindowText));
    EXPECT_GT(bold->CountColor(cal.m_rectNext, RGB(0, 0, 0)), 0);
    EXPECT_EQ(0, bold->CountColor(cal.m_rectNext, RGB(255, 255, 255)));
}

// The drag range is set straight into the fields, without mouse messages, so the test covers just
// what painting makes of an unfinished drag: the range is shown as selected before the selection
// itself has changed.
TEST_F(CalendarPaintTest, ADraggedRangeShowsSelectedAndControlInvertsIt)
{
    m_manager->calendarColors = {kCaption, kCaptionText, kSelection, kSelectionText, kTodayFrame};
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.EnableMultipleSelection(TRUE, FALSE);
    // 14 May is really selected and lies in the middle of the range from 13 to 15 May. Without
    // Control that makes no difference. With Control the range toggles, so 14 May turns to the
    // window colour while 13 May is shown as selected.
    cal.SelectDate(Date(2024, 5, 14), FALSE, FALSE, FALSE);
    cal.m_dtDragAnchor = Date(2024, 5, 13);
    cal.m_dtDragEnd = Date(2024, 5, 15);
    auto canvas = Paint();
    for (int d : {13, 14, 15}) {
        const CRect c = Cell(Date(2024, 5, d));
        EXPECT_TRUE(trovtest::ColorAt(*canvas, c.left + 1, c.top + 1, kSelection)) << d;
    }
    m_controlDown = true;
    canvas = Paint();
    const CRect c14 = Cell(Date(2024, 5, 14)), c13 = Cell(Date(2024, 5, 13));
    EXPECT_TRUE(trovtest::ColorAt(*canvas, c14.left + 1, c14.top + 1, g_uiEnvironment.m_colorWindow));
    EXPECT_TRUE(trovtest::ColorAt(*canvas, c13.left + 1, c13.top + 1, kSelection));
    // Zero dates take the hand-made drag range away again, so the calendar doesn't go into its
    // destruction with a drag that no mouse message began.
    cal.m_dtDragAnchor = COleDateTime(0.0);
    cal.m_dtDragEnd = COleDateTime(0.0);
}

// PRF_NONCLIENT doesn't contain the PRF_CLIENT bit, so the handler has to leave before it draws.
// The whole canvas stays magenta, and the manager isn't even asked for its colours.
TEST_F(CalendarPaintTest, PrintingWithoutTheClientFlagPaintsNothing)
{
    Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    auto canvas = Paint(PRF_NONCLIENT);
    EXPECT_EQ(0, canvas->CountOther(canvas->Rect(), trovtest::kMagenta));
    EXPECT_EQ(0, m_manager->Count("GetCalendarColors"));
}

// ---- input --------------------------------------------------------------------------------------

TEST_F(CalendarTest, ArrowsScrollAtOnceThenEvery300AndFromTheEleventhTickEvery100)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    const CPoint next = cal.m_rectNext.CenterPoint();
    Press(next);
    EXPECT_EQ(6, cal.GetFirstMonth());
    // TakeTimers hands over the calls recorded so far and empties the record, so each later look
    // at it shows just the calls made since. The last entry is the one in force.
    auto timers = TakeTimers();
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(1u, timers.back().id);
    EXPECT_EQ(300u, timers.back().elapse);
    // A timer message carries no mouse position, so the calendar looks at the cursor to decide
    // whether the arrow is still held. The cursor has to be put there before the first tick.
    CursorAt(cal, next);
    for (int tick = 1; tick <= 10; ++tick) {
        cal.SendMessage(WM_TIMER, 1);
        // The timer keeps its 300 ms through the first ten ticks, so none of them may set it
        // again.
        EXPECT_TRUE(TakeTimers().empty()) << tick;
    }
    EXPECT_EQ(2025, cal.GetFirstYear());
    EXPECT_EQ(4, cal.GetFirstMonth());
    cal.SendMessage(WM_TIMER, 1);
    timers = TakeTimers();
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(100u, timers.back().elapse);
    EXPECT_EQ(5, cal.GetFirstMonth());
    // Off the arrow the repeat pauses; the timer goes on.
    CursorAt(cal, cal.m_rectPrev.CenterPoint());
    cal.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(5, cal.GetFirstMonth());
    EXPECT_TRUE(TakeTimers().empty());
    Release(next);
    timers = TakeTimers();
    ASSERT_FALSE(timers.empty());
    // A killed timer is recorded with an elapse of 0.
    EXPECT_EQ(0u, timers.back().elapse) << "released: the timer is killed";
    // The previous arrow.
    Click(cal.m_rectPrev.CenterPoint());
    EXPECT_EQ(4, cal.GetFirstMonth());
}

// The calendar is three months wide, so its blocks show May, June and July, and the list is opened
// on the last one. This tells a list made for the clicked block apart from one made for the first
// month.
TEST_F(CalendarTest, ACaptionPressOpensTheMonthListCentredOnTheCaption)
{
    const int mw = m_metrics.monthWidth();
    CZUDPCalendar& cal = Make(3 * mw, m_metrics.monthHeight());
    CRect block;
    cal.GetMonthRect(2, block);
    CRect caption;
    ASSERT_EQ(2, cal.HitTestMonthCaption(CPoint(block.CenterPoint().x, block.top + 3), caption));
    Press(CPoint(block.CenterPoint().x, block.top + 3));
    CZUDPMonthPickerWnd* list = cal.GetMonthList();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(cal.IsMonthListOpen());
    CRect window;
    list->GetWindowRect(window);
    CPoint centre = caption.CenterPoint();
    cal.ClientToScreen(&centre);
    // The centres are whole pixels, and halving an odd width or height rounds, so a difference of
    // one pixel is allowed.
    EXPECT_LE(std::abs(window.CenterPoint().x - centre.x), 1);
    EXPECT_LE(std::abs(window.CenterPoint().y - centre.y), 1);
    // The clicked block's month, July, in the middle row.
    int year = 0, month = 0;
    // The list has seven rows, 0 to 6, with the clicked month in row 3. For July, row 0 is April
    // and row 6 is October.
    ASSERT_TRUE(list->GetRowMonth(3, year, month));
    EXPECT_EQ(2024, year);
    EXPECT_EQ(7, month);
    EXPECT_EQ(3, list->m_nHighlightedRow);
    // Cancel mode closes the list without a choice. Afterwards the calendar must no longer hand
    // out the pointer, so list isn't used below this line.
    list->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(nullptr, cal.GetMonthList());
    EXPECT_FALSE(cal.IsMonthListOpen());
}

TEST_F(CalendarTest, DraggingSelectsDaysOrWholeWeeksAndNotifiesOnRelease)
{
    struct Case {
        const char* name;
        BOOL wholeWeeks;
        COleDateTime from, to;
        const char* first;
        const char* last;
        size_t count;
    };
    // Sunday first.  A drag of up to seven days selects exactly its days;
    // a longer one with whole weeks grows to the weeks it touches: from
    // Wednesday 1 May to Monday 13 May, 28 April to 18 May.
    const Case cases[] = {
        {"three days", FALSE, Date(2024, 5, 15), Date(2024, 5, 13), "2024-05-13 00:00", "2024-05-15 00:00", 3},
        {"seven days, whole weeks", TRUE, Date(2024, 5, 1), Date(2024, 5, 7), "2024-05-01 00:00",
         "2024-05-07 00:00", 7},
        {"Wednesday to the Monday twelve days later", TRUE, Date(2024, 5, 1), Date(2024, 5, 13),
         "2024-04-28 00:00", "2024-05-18 00:00", 21},
    };
    for (const Case& c : cases) {
        CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
        cal.EnableMultipleSelection(TRUE, c.wholeWeeks);
        Press(DayPoint(c.from));
        // With multiple selection the press only starts a drag. Nothing is selected and the owner
        // hears nothing until the button is released.
        EXPECT_TRUE(Selected().empty()) << c.name;
        EXPECT_EQ(0, m_host.selectionChanges) << c.name;
        Move(DayPoint(c.to));
        Release(DayPoint(c.to));
        const auto selected = Selected();
        ASSERT_EQ(c.count, selected.size()) << c.name;
        EXPECT_EQ(c.first, Text(selected.front())) << c.name;
        EXPECT_EQ(c.last, Text(selected.back())) << c.name;
        // The owner is told once for the whole range, not once for each day in it.
        EXPECT_EQ(1, m_host.selectionChanges) << c.name;
    }
}

TEST_F(CalendarTest, ControlDragTogglesAndWeekNumberPressesSelectRows)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    cal.EnableMultipleSelection(TRUE, FALSE);
    // The plain drag selects 1, 2 and 3 May. The Control drag from 2 to 5 May then flips each day
    // it covers: 2 and 3 go off, 4 and 5 come on, and 1 May, outside the drag, stays. That leaves
    // 1, 4 and 5 May.
    Press(DayPoint(Date(2024, 5, 1)));
    Move(DayPoint(Date(2024, 5, 3)));
    Release(DayPoint(Date(2024, 5, 3)));
    Press(DayPoint(Date(2024, 5, 2)), MK_CONTROL);
    Move(DayPoint(Date(2024, 5, 5)), MK_LBUTTON | MK_CONTROL);
    Release(DayPoint(Date(2024, 5, 5)), MK_CONTROL);
    std::vector<std::string> days;
    for (const COleDateTime& d : Selected())
        days.push_back(Text(d));
    EXPECT_EQ((std::vector<std::string>{"2024-05-01 00:00", "2024-05-04 00:00", "2024-05-05 00:00"}), days);

    // Week numbers: a press on the second row's number selects 5-11 May,
    // dragging down a row adds 12-18 May.
    cal.EnableWeekNumbers(TRUE);
    CRect block;
    cal.GetMonthRect(0, block);
    // Two cell heights and 4 pixels lie above the first week row, which holds 28 April to 4 May.
    // One more cell height leads to the row of 5 May and another to that of 12 May. The points lie
    // 2 pixels from the block's left edge, inside the week number column.
    const int rowTop = block.top + 2 * m_metrics.cellHeight() + 4;
    const CPoint row1(block.left + 2, rowTop + m_metrics.cellHeight() + 2);
    const CPoint row2(block.left + 2, rowTop + 2 * m_metrics.cellHeight() + 2);
    Click(row1);
    auto selected = Selected();
    ASSERT_EQ(7u, selected.size());
    EXPECT_EQ("2024-05-05 00:00", Text(selected.front()));
    // The same week is still selected from the click before. A plain drag replaces the selection
    // and doesn't toggle it, or the first week would drop out and 14 days couldn't result.
    Press(row1);
    Move(row2);
    Release(row2);
    selected = Selected();
    ASSERT_EQ(14u, selected.size());
    EXPECT_EQ("2024-05-18 00:00", Text(selected.back()));
    // The week column shows the week cursor.
    CursorAt(cal, row1);
    // A true result means that the calendar has set the cursor itself, so default handling won't
    // replace it with another.
    EXPECT_TRUE(cal.SendMessage(WM_SETCURSOR, WPARAM(cal.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(CZUDPCalendar::GetWeekCursor(), ::GetCursor());
}

TEST_F(CalendarTest, ACancelledDragLeavesNothingForTheNextRelease)
{
    // A drag can end without a release in two ways, by WM_CANCELMODE or by losing the mouse
    // capture, and both must forget the range.
    struct Case {
        const char* name;
        std::function<void(CZUDPCalendar&)> cancel;
    };
    const Case cases[] = {
        {"cancel mode", [](CZUDPCalendar& cal) { cal.SendMessage(WM_CANCELMODE); }},
        {"capture lost", [](CZUDPCalendar&) { ::ReleaseCapture(); }},
    };
    for (const Case& c : cases) {
        CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
        cal.EnableMultipleSelection(TRUE, FALSE);
        Press(DayPoint(Date(2024, 5, 6)));
        Move(DayPoint(Date(2024, 5, 9)));
        c.cancel(cal);
        // Commands sent before this point don't matter here. The record is emptied so that it
        // shows just what the next press and release cause.
        m_host.commands.clear();
        // A press and release where there is no day.
        CRect block;
        cal.GetMonthRect(0, block);
        // A point at the very corner of the block, where no cell lies. A press there starts no new
        // drag, so a selection after the release could come only from the range left over from 6
        // to 9 May.
        const CPoint empty(block.left + 1, block.bottom - 2);
        Press(empty);
        Release(empty);
        EXPECT_TRUE(Selected().empty()) << c.name;
        EXPECT_TRUE(m_host.commands.empty()) << c.name;
        // Nor does a plain release apply the old range.
        Press(DayPoint(Date(2024, 5, 6)));
        Move(DayPoint(Date(2024, 5, 9)));
        c.cancel(cal);
        // This release has no press of its own, because the cancel came in between. A range that
        // was kept would be applied here, and 6 to 9 May would become selected.
        Release(DayPoint(Date(2024, 5, 9)));
        EXPECT_TRUE(Selected().empty()) << c.name;
    }
}

TEST_F(CalendarTest, ANeighbourDayScrollsSelectsAndNotifies)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    RECT cells[42];
    cal.GetDayRects(0, cells, nullptr, nullptr);
    // The grid starts on 28 April, and 41 days later is 8 June. The click must therefore both
    // bring June into view and select the day that was clicked, not the one that sits in that cell
    // after scrolling.
    Click(CRect(cells[41]).CenterPoint());   // 8 June
    EXPECT_EQ(6, cal.GetFirstMonth());
    ASSERT_EQ(1u, Selected().size());
    EXPECT_EQ("2024-06-08 00:00", Text(Selected()[0]));
    EXPECT_GE(m_host.selectionChanges, 1);
}

// The owner closes the calendar as it hears that the selection changed
// (a date chosen ends the window it was chosen in): a press on a day, a
// drag over days, a press on a day of the next month, a press on the
// arrow that the selection follows, a month chosen from the month list,
// each through the loop.  The calendar (and its month list) go, and
// nothing of them is read or written after the owner was told (their
// memory faults once freed).
TEST_F(CalendarTest, ACalendarItsOwnerClosesAsItsSelectionChangesIsNotTouchedAfter)
{
    // Each way reaches the owner from a different place in the calendar's code, and each has its
    // own work that could follow the notification. That is why all of them are run.
    enum class Way { DayPress, Drag, NextMonthDay, Arrow, MonthList };
    const struct {
        const char* what;
        Way way;
    } rows[] = {
        {"a press on 15 May", Way::DayPress},
        {"a drag from 13 to 15 May", Way::Drag},
        {"a press on 8 June, shown after May", Way::NextMonthDay},
        {"a press on the next-month arrow, 15 May selected", Way::Arrow},
        {"July chosen in the third block's month list, 15 May selected", Way::MonthList},
    };
    // The user's input goes to the window under the pointer: the host shows.
    m_host.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const bool bMonthList = row.way == Way::MonthList;
        const int nWidth = (bMonthList ? 3 : 1) * m_metrics.monthWidth();
        {
            // The calendar is allocated while the guard lives, so that its block is one that
            // faults when it is touched after being freed. This is also why the calendar is built
            // here by hand and not by Make.
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            m_calendar.reset(new CZUDPCalendar);
        }
        ASSERT_TRUE(m_calendar->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, m_metrics.monthHeight()), &m_host, 5));
        m_calendar->SetFirstMonth(2024, 5, FALSE);
        // The handle is copied because m_calendar is null once the owner has closed the calendar,
        // and the test still has to ask whether the window exists.
        const HWND hWndCalendar = m_calendar->m_hWnd;
        m_calendar->EnableMultipleSelection(row.way == Way::Drag, FALSE);
        if (row.way == Way::Arrow || bMonthList)
            m_calendar->SelectDate(Date(2024, 5, 15), FALSE, FALSE, TRUE);
        // The set-up above may have changed the selection and told the host, so the count starts
        // from zero here, and the closing callback is installed only after the set-up is done.
        m_host.selectionChanges = 0;
        // The window is destroyed and then the object, all inside the notification, while the
        // calendar's own handler is still on the call stack. When this returns, that handler runs
        // on with its object gone.
        m_host.onSelectionChange = [this] {
            m_calendar->DestroyWindow();
            m_calendar.reset();
        };
        CPoint ptPress;
        switch (row.way) {
        case Way::DayPress:
        case Way::Drag:
            ptPress = DayPoint(Date(2024, 5, row.way == Way::Drag ? 13 : 15));
            break;
        case Way::NextMonthDay: {
            RECT cells[42];
            m_calendar->GetDayRects(0, cells, nullptr, nullptr);
            ptPress = CRect(cells[41]).CenterPoint();
            break;
        }
        case Way::Arrow:
            ptPress = m_calendar->m_rectNext.CenterPoint();
            break;
        case Way::MonthList: {
            CRect block;
            m_calendar->GetMonthRect(2, block);
            ptPress = CPoint(block.CenterPoint().x, block.top + 3);
            break;
        }
        }
        // The input is posted to the window, but code that asks for the cursor position must find
        // the same point.
        CursorAt(*m_calendar, ptPress);
        {
            // The month list is made at the press.
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            trovtest::PostPress(hWndCalendar, ptPress);
            trovtest::PumpPending();
        }
        if (row.way == Way::Drag) {
            const CPoint ptTo = DayPoint(Date(2024, 5, 15));
            trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, hWndCalendar, ptTo);
            trovtest::PostRelease(hWndCalendar, ptTo);
        } else if (bMonthList) {
            // m_calendar is tested first because a calendar that closed too early would leave a
            // null pointer here. The assertion then fails in an orderly way and the test doesn't
            // crash.
            CZUDPMonthPickerWnd* pList = m_calendar != nullptr ? m_calendar->GetMonthList() : nullptr;
            ASSERT_NE(nullptr, pList) << "the month list did not open";
            // The row below the middle one: the month after July.
            const CPoint ptRow(10, 1 + 4 * pList->m_nRowHeight + pList->m_nRowHeight / 2);
            trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, pList->m_hWnd, ptRow);
            trovtest::PostRelease(pList->m_hWnd, ptRow);
        } else if (m_calendar != nullptr) {
            // For a day or an arrow, the press alone may already have closed the calendar. The
            // release is posted only while there is still a window to receive it.
            trovtest::PostRelease(hWndCalendar, ptPress);
        }
        EXPECT_TRUE(trovtest::PumpUntil([this] { return m_calendar == nullptr; }))
            << "the owner heard of no change";
        // Messages still waiting in the queue are handled before the checks, since they too could
        // reach into the calendar that has gone.
        trovtest::PumpPending();
        // The callback uses m_calendar and destroys it. Left in place, it could run during the
        // set-up of the next row, before the test's own input.
        m_host.onSelectionChange = nullptr;
        EXPECT_FALSE(::IsWindow(hWndCalendar));
        EXPECT_EQ(1, m_host.selectionChanges) << "the change was told once";
    }
}

TEST_F(CalendarTest, KeysReachALinkedPlannerUnlessAPopupMenuIsOpen)
{
    // This planner counts key messages and swallows them, so the test sees that a key arrived
    // without the planner acting on it.
    class CKeyPlanner : public CZUDPPlannerManagerCtrl {
    public:
        int keys = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_KEYDOWN) {
                ++keys;
                return 0;
            }
            return CZUDPPlannerManagerCtrl::WindowProc(message, wParam, lParam);
        }
    } planner;
    ASSERT_TRUE(planner.Create(WS_CHILD, CRect(0, 0, 300, 300), &m_host, 9));
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    planner.SetCalendar(&cal);
    EXPECT_EQ(&planner, cal.GetPlanner());
    // The message is handed to PreTranslateMessage directly. TRUE means that the calendar has
    // dealt with the key by passing it on, and FALSE leaves it to normal dispatch.
    MSG msg = {cal.GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
    EXPECT_TRUE(cal.PreTranslateMessage(&msg));
    EXPECT_EQ(1, planner.keys);
    // The global is saved and put back right after the call. Between the two lines it points at
    // something that isn't a menu, so no code that would use it as one may run there.
    CZUDPPopupMenu* open = g_activePopupMenu;
    g_activePopupMenu = reinterpret_cast<CZUDPPopupMenu*>(&m_host);   // only compared with null
    EXPECT_FALSE(cal.PreTranslateMessage(&msg));
    g_activePopupMenu = open;
    EXPECT_EQ(1, planner.keys);
    // Destroying the calendar unlinks it from the planner.
    m_calendar.reset();
    EXPECT_EQ(nullptr, planner.GetCalendar());
    planner.DestroyWindow();
}

// The link has two ends, one in the planner and one in the calendar, and both must be right after
// each change. The inner block ends the planner's life while the calendar lives on, the opposite
// order to the test above.
TEST_F(CalendarTest, DestroyingThePlannerUnlinksTheCalendar)
{
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    {
        CZUDPPlannerManagerCtrl planner;
        ASSERT_TRUE(planner.Create(WS_CHILD, CRect(0, 0, 300, 300), &m_host, 9));
        planner.SetCalendar(&cal);
        ASSERT_EQ(&planner, cal.GetPlanner());
        // Linking another calendar lets this one go.
        CZUDPCalendar other;
        planner.SetCalendar(&other);
        EXPECT_EQ(nullptr, cal.GetPlanner());
        EXPECT_EQ(&planner, other.GetPlanner());
        // Linked back to cal so that the end of the block tests the planner's destruction with a
        // live link. The other calendar is already unlinked when it goes.
        planner.SetCalendar(&cal);
        EXPECT_EQ(nullptr, other.GetPlanner());
    }
    EXPECT_EQ(nullptr, cal.GetPlanner());
    MSG msg = {cal.GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
    EXPECT_FALSE(cal.PreTranslateMessage(&msg));
}

// ---- the month list -----------------------------------------------------------------------------

class MonthListTest : public CalendarTest {
protected:
    // Three months from May 2024; the list of the third block (July).
    CZUDPMonthPickerWnd* Open()
    {
        // An existing calendar is used again, so a test can open the list several times and see
        // the months move on, or make a calendar of its own first, as the test for the year 9999
        // does.
        if (!m_calendar)
            Make(3 * m_metrics.monthWidth(), m_metrics.monthHeight());
        CRect block;
        m_calendar->GetMonthRect(2, block);
        Press(CPoint(block.CenterPoint().x, block.top + 3));
        // Timer calls made by the press are dropped, so that a test sees just those its own moves
        // cause.
        m_timers.clear();
        return m_calendar->GetMonthList();
    }
    void MoveList(CZUDPMonthPickerWnd* list, CPoint point)
    {
        // The coordinates are packed as 16-bit words and read back as signed ones, so a point
        // above the list, such as y = -20, arrives as a negative number.
        list->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
    void ReleaseList(CZUDPMonthPickerWnd* list, CPoint point)
    {
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    CPoint RowPoint(CZUDPMonthPickerWnd* list, int row)
    {
        // The middle of a row. With a row height of 20, row 3 gives 1 + 60 + 10 = 71.
        return CPoint(10, 1 + row * list->m_nRowHeight + list->m_nRowHeight / 2);
    }
};

TEST_F(MonthListTest, ReleasingOnARowShowsThatMonthInTheClickedBlock)
{
    CZUDPMonthPickerWnd* list = Open();
    ASSERT_NE(nullptr, list);
    // The handle is kept because the list closes on release, and its pointer may not be used after
    // that.
    HWND window = list->GetSafeHwnd();
    // The middle row is July, the month the third block already shows, so May stays first. Row 4
    // is August; for the third block to show it, the first block has to move from May to June.
    MoveList(list, RowPoint(list, 3));
    ReleaseList(list, RowPoint(list, 3));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(5, m_calendar->GetFirstMonth()) << "the middle row changes nothing";

    list = Open();
    MoveList(list, RowPoint(list, 4));
    EXPECT_EQ(4, list->m_nHighlightedRow);
    ReleaseList(list, RowPoint(list, 4));
    EXPECT_EQ(6, m_calendar->GetFirstMonth()) << "August in the third block";
    EXPECT_FALSE(m_calendar->IsMonthListOpen());

    // Released outside: closed, nothing chosen.
    list = Open();
    // A point above the list belongs to no row, which is shown as -1. A release there must close
    // the list and leave June as the first month.
    MoveList(list, CPoint(10, -20));
    EXPECT_EQ(-1, list->m_nHighlightedRow);
    window = list->GetSafeHwnd();
    ReleaseList(list, CPoint(10, -20));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(6, m_calendar->GetFirstMonth());
}

TEST_F(MonthListTest, TheLastPixelRowIsTheLastMonthRow)
{
    CZUDPMonthPickerWnd* list = Open();
    ASSERT_NE(nullptr, list);
    CRect client;
    list->GetClientRect(client);
    // bottom - 1 is the last line of pixels inside the client area. It has to count as row 6 and
    // not as a row past the end. Row 6 is October, so the first of the three blocks becomes
    // August.
    MoveList(list, CPoint(10, client.bottom - 1));
    EXPECT_EQ(6, list->m_nHighlightedRow);
    ReleaseList(list, CPoint(10, client.bottom - 1));
    EXPECT_EQ(8, m_calendar->GetFirstMonth()) << "October in the third block";
}

TEST_F(MonthListTest, HeldBelowItScrollsFasterTheFartherAway)
{
    CZUDPMonthPickerWnd* list = Open();
    ASSERT_NE(nullptr, list);
    CRect client;
    list->GetClientRect(client);
    // The first move out of the list starts the timer at 200 ms. The distance sets the interval
    // only from the ticks onwards.
    MoveList(list, CPoint(10, client.bottom + 30));
    auto timers = TakeTimers();
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(200u, timers.back().elapse);
    struct Case {
        const char* name;
        int below;     // pixels below the list's client area
        UINT interval;
    };
    const int rh = list->m_nRowHeight;
    // The values fit 200 ms times the row height divided by the distance in pixels, with 50 ms as
    // the least. One row away gives 200. Ten rows away would give 20 and is raised to 50. A
    // distance of 0 counts as one pixel.
    const Case cases[] = {
        {"one row below", rh, 200},
        {"ten rows below", 10 * rh, 50},
        {"just below", 0, UINT(std::max(50, 200 * rh))},
    };
    int first = 0, year = 0;
    ASSERT_TRUE(list->GetRowMonth(0, year, first));
    for (const Case& c : cases) {
        CursorAt(*list, CPoint(10, client.bottom + c.below));
        list->SendMessage(WM_TIMER, list->m_nTimerID);
        timers = TakeTimers();
        ASSERT_FALSE(timers.empty()) << c.name;
        EXPECT_EQ(c.interval, timers.back().elapse) << c.name;
    }
    int month = 0;
    ASSERT_TRUE(list->GetRowMonth(0, year, month));
    // Each of the three ticks scrolls by one month, whatever its interval: the top row goes from
    // April to July. The tick above the list then takes it back to June.
    EXPECT_EQ(first + 3, month);
    // Above: one month back.
    CursorAt(*list, CPoint(10, -rh));
    list->SendMessage(WM_TIMER, list->m_nTimerID);
    ASSERT_TRUE(list->GetRowMonth(0, year, month));
    EXPECT_EQ(first + 2, month);
    list->SendMessage(WM_CANCELMODE);
}

TEST_F(MonthListTest, StopsAtTheCalendarsFirstAndLastMonths)
{
    // The blocks show August, September and October 9999, close to the last date that COleDateTime
    // can hold.
    Make(3 * m_metrics.monthWidth(), m_metrics.monthHeight(), 9999, 8);
    CZUDPMonthPickerWnd* list = Open();   // October 9999 in the middle
    ASSERT_NE(nullptr, list);
    CRect client;
    list->GetClientRect(client);
    CursorAt(*list, CPoint(10, client.bottom + 200));
    // Two ticks bring December into the middle row, and the other three must change nothing. Five
    // are sent so that the stop itself is tested and not just the way to it.
    for (int i = 0; i < 5; ++i)
        list->SendMessage(WM_TIMER, list->m_nTimerID);
    int year = 0, month = 0;
    ASSERT_TRUE(list->GetRowMonth(3, year, month));
    EXPECT_EQ(9999, year);
    EXPECT_EQ(12, month);
    EXPECT_FALSE(list->GetRowMonth(4, year, month)) << "no month after December 9999";
    // Row 6 lies past December 9999 and has no month. Releasing on it must not send the calendar
    // to a month that doesn't exist.
    MoveList(list, RowPoint(list, 6));
    ReleaseList(list, RowPoint(list, 6));
    // The blocks never start past December 9999.
    EXPECT_EQ(9999, m_calendar->GetFirstYear());
    EXPECT_LE(m_calendar->GetFirstMonth(), 12);
}

TEST_F(MonthListTest, TheCalendarClosesItsListWhenItGoes)
{
    CZUDPMonthPickerWnd* list = Open();
    ASSERT_NE(nullptr, list);
    const HWND window = list->GetSafeHwnd();
    // Only the window is destroyed here. The calendar object stays, so it can still be asked about
    // its list.
    m_calendar->DestroyWindow();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(m_calendar->IsMonthListOpen());
    // A list whose window could not be made leaves the calendar closed
    // once its object goes.
    class CFailingList : public CZUDPMonthPickerWnd {
    public:
        using CZUDPMonthPickerWnd::CZUDPMonthPickerWnd;
        // Returning FALSE makes the creation fail before there is a window, so no window message
        // can tell the calendar that the list has gone.
        BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
    };
    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    auto* failing = new CFailingList(&cal, 0);
    // The calendar counts the list as open from its construction, before Create. The list's
    // destructor is therefore what has to undo this when no window was ever made.
    EXPECT_TRUE(cal.IsMonthListOpen());
    EXPECT_FALSE(failing->Create(100, 100));
    delete failing;
    EXPECT_FALSE(cal.IsMonthListOpen());
    EXPECT_EQ(nullptr, cal.GetMonthList());
}

// ---- popup calendars ----------------------------------------------------------------------------

class PopupCalendarTest : public CalendarTest {
public:
    PopupCalendarTest()
    {
        m_control.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(300, 200, 420, 222), &m_host, 33);
        // 3 May at 09:15 differs from the test's present time, 8 May at 14:30, in both day and
        // time. The date left in the control thus shows which way the popup was closed.
        m_control.SetDate(double(Date(2024, 5, 3, 9, 15, 0)));
    }
    ~PopupCalendarTest() override
    {
        // Some tests destroy the control's window themselves, so it is destroyed here only if it
        // still exists.
        if (m_control.GetSafeHwnd() != nullptr)
            m_control.DestroyWindow();
    }
    // The tests never delete the popup they get here; its object goes with its window. After a
    // close only the handle in m_popup may be used, not the returned pointer.
    CZUDPCalendar* Open()
    {
        auto* popup = new CZUDPCalendar;
        popup->SetFirstMonth(2024, 5, FALSE);
        // The empty rectangle leaves size and position to the calendar, which takes them from its
        // owner control.
        EXPECT_TRUE(popup->Create(WS_POPUP, CRect(0, 0, 0, 0), &m_control, 0));
        // The control is told of its popup by hand, because it didn't open this one itself.
        // Without the link it couldn't close the popup or clear its pointer.
        m_control.m_pPopup = popup;
        m_popup = popup->GetSafeHwnd();
        return popup;
    }
    void ClickPopup(CZUDPCalendar* popup, CPoint point)
    {
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        // The press may already close the popup and end its object, so the release is sent only if
        // the window is still there.
        if (::IsWindow(m_popup))
            popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    CZUDPDateTimeCtrl m_control;
    HWND m_popup = nullptr;
};

TEST_F(PopupCalendarTest, OpensRightAlignedUnderItsOwnerInTheWorkArea)
{
    CZUDPCalendar* popup = Open();
    ASSERT_TRUE(popup->m_bPopupMode);
    EXPECT_EQ(&m_control, popup->GetOwnerDateCtrl());
    CRect owner, window;
    m_control.GetWindowRect(owner);
    popup->GetWindowRect(window);
    EXPECT_EQ(owner.right, window.right);
    EXPECT_EQ(owner.bottom, window.top);
    EXPECT_NE(0u, popup->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_NE(0u, popup->GetStyle() & WS_BORDER);
    m_control.ClosePopupCalendar(COleDateTime(0.0));
    // A work area that ends left of the owner's right edge moves it in.
    ScopedSeam narrow(g_foundationSeams.monitorWorkArea, [&](POINT, RECT* work) {
        ::SetRect(work, 0, 0, owner.right - 50, 2000);
        return TRUE;
    });
    popup = Open();
    popup->GetWindowRect(window);
    EXPECT_EQ(owner.right - 50, window.right);
    m_control.ClosePopupCalendar(COleDateTime(0.0));
}

TEST_F(PopupCalendarTest, EscapeDayClickAndTodayCloseThroughTheOwner)
{
    struct Case {
        const char* name;
        std::function<void(PopupCalendarTest&, CZUDPCalendar*)> act;
        const char* date;
    };
    const Case cases[] = {
        {"Escape", [](PopupCalendarTest&, CZUDPCalendar* popup) {
             MSG msg = {popup->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
             EXPECT_TRUE(popup->PreTranslateMessage(&msg));
         }, "2024-05-03 09:15"},
        {"a day", [](PopupCalendarTest& t, CZUDPCalendar* popup) {
             CRect cell;
             ASSERT_TRUE(popup->GetDateRect(Date(2024, 5, 22), cell));
             t.ClickPopup(popup, cell.CenterPoint());
         }, "2024-05-22 00:00"},
        {"Today", [](PopupCalendarTest&, CZUDPCalendar* popup) {
             // This is the message a click on the button sends to its parent: the button's ID in
             // the low word and a notification code of zero.
             popup->SendMessage(WM_COMMAND, CZUDPCalendar::nTodayButtonID);
         }, "2024-05-08 14:30"},
    };
    for (const Case& c : cases) {
        // Each case may have changed the date, so it is set back first. The commands are cleared
        // after that, so that setting the date isn't counted as a choice by the user.
        m_control.SetDate(double(Date(2024, 5, 3, 9, 15, 0)));
        m_host.commands.clear();
        CZUDPCalendar* popup = Open();
        c.act(*this, popup);
        EXPECT_FALSE(::IsWindow(m_popup)) << c.name;
        EXPECT_EQ(nullptr, m_control.m_pPopup) << c.name;
        EXPECT_EQ(c.date, Text(COleDateTime(m_control.GetDate()))) << c.name;
        // A changed date is announced to the control's parent.
        EXPECT_EQ(std::string(c.name) == "Escape" ? 0u : 1u, m_host.commands.size()) << c.name;
    }
}

TEST_F(PopupCalendarTest, FocusLossClosesItUnlessToTodayOrWithTheMonthListOpen)
{
    CZUDPCalendar* popup = Open();
    // The WPARAM of WM_KILLFOCUS is the window that gets the focus. Focus going to the popup's own
    // Today button must not close it, or the button could not be clicked.
    popup->SendMessage(WM_KILLFOCUS, WPARAM(popup->m_wndToday.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(m_popup));
    // The flag is set by hand in place of a real list. Focus goes to the same window in this step
    // and the next, so the flag alone decides whether the popup stays.
    popup->m_bMonthListOpen = TRUE;
    popup->SendMessage(WM_KILLFOCUS, WPARAM(m_host.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(m_popup));
    popup->m_bMonthListOpen = FALSE;
    popup->SendMessage(WM_KILLFOCUS, WPARAM(m_host.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(m_popup));
    EXPECT_EQ("2024-05-03 09:15", Text(COleDateTime(m_control.GetDate())));
}

// The control has to close its popup while its own window is being destroyed, and clear its
// pointer, since nobody else would do it at that moment.
TEST_F(PopupCalendarTest, AnOwnerDestroyedWhileItsPopupIsOpenClosesIt)
{
    Open();
    m_control.DestroyWindow();
    EXPECT_FALSE(::IsWindow(m_popup));
    EXPECT_EQ(nullptr, m_control.m_pPopup);
}

TEST_F(PopupCalendarTest, APopupWhoseOwnerWindowIsGoneCallsNobody)
{
    CZUDPCalendar* popup = Open();
    // The owner's window goes without closing the popup first (a control
    // that forgot it): the popup no longer calls it.
    m_control.m_pPopup = nullptr;
    m_control.DestroyWindow();
    ASSERT_TRUE(::IsWindow(m_popup));
    EXPECT_EQ(nullptr, popup->GetOwnerDateCtrl());
    CRect cell;
    ASSERT_TRUE(popup->GetDateRect(Date(2024, 5, 22), cell));
    ClickPopup(popup, cell.CenterPoint());
    // Choosing a day closes a popup through its owner. With no owner left, the click must neither
    // call the control nor close the window, so the test destroys the popup itself.
    EXPECT_TRUE(::IsWindow(m_popup));
    popup->DestroyWindow();
}

TEST_F(PopupCalendarTest, ACheckBoxControlHoldsNoValueForDateZero)
{
    // With a check box, the date 0.0 is kept as it is and stands for no value, where a real date
    // is stored to the minute: 09:15:40 becomes 09:15:00. Text shows no seconds, so they are
    // checked separately.
    m_control.m_bCheckBox = TRUE;
    m_control.SetDate(0.0);
    EXPECT_EQ(0.0, m_control.GetDate());
    m_control.SetDate(double(Date(2024, 5, 3, 9, 15, 40)));
    EXPECT_EQ("2024-05-03 09:15", Text(COleDateTime(m_control.GetDate())));
    EXPECT_EQ(0, COleDateTime(m_control.GetDate()).GetSecond());
}

// ---- planner drops --------------------------------------------------------------------------------

TEST_F(CalendarTest, APlannerDropOnADayShowsThatDayInThePlanner)
{
    CZUDPPlannerManagerCtrl planner;
    ASSERT_TRUE(planner.Create(WS_CHILD, CRect(0, 0, 400, 400), &m_host, 9));
    planner.SetDate(Date(2024, 5, 6), FALSE);
    // Planner data of one appointment, as a drag offers it.
    CZUDPAppointmentArray apps;
    // The array holds just the raw pointer, so app, which owns the appointment, has to live as
    // long as the array is used.
    auto app = plannertest::Appointment(Date(2024, 5, 6, 10, 0, 0), Date(2024, 5, 6, 11, 0, 0), "moved");
    apps.Add(app.get());
    HGLOBAL block = PlannerClipBlock(apps);
    ASSERT_NE(nullptr, block);
    COleDataSource source;
    source.CacheGlobalData(CLIPFORMAT(CZUDPPlannerManagerCtrl::GetClipboardFormat()), block);

    CZUDPCalendar& cal = Make(m_metrics.monthWidth(), m_metrics.monthHeight());
    planner.SetCalendar(&cal);
    COleDataObject data;
    data.Attach(source.GetDataObject(), TRUE);
    const CPoint day = DayPoint(Date(2024, 5, 23));
    // Drag enter, drag over and drop are called directly, with no real drag behind them. With
    // Control held over a day, the effect is copy and a frame marks the day as the target.
    EXPECT_EQ(DROPEFFECT_COPY, cal.OnDragEnter(&data, MK_CONTROL, day));
    EXPECT_FALSE(cal.m_rectDropFrame.IsRectEmpty());
    // An arrow is no day, so the drop is refused there and the frame must go as well, or it would
    // keep pointing at a target that is no longer valid.
    EXPECT_EQ(DROPEFFECT_NONE, cal.OnDragOver(&data, 0, cal.m_rectPrev.CenterPoint()));
    EXPECT_TRUE(cal.m_rectDropFrame.IsRectEmpty());
    // A link is refused even on a day that would take the data. The copy on the same day is
    // accepted, and the planner moves from 6 May to 23 May.
    EXPECT_FALSE(cal.OnDrop(&data, DROPEFFECT_LINK, day));
    EXPECT_TRUE(cal.OnDrop(&data, DROPEFFECT_COPY, day));
    EXPECT_EQ("2024-05-23 00:00", Text(planner.GetDateStart()));
    // Without a planner nothing is accepted.
    planner.SetCalendar(nullptr);
    EXPECT_EQ(DROPEFFECT_NONE, cal.OnDragOver(&data, 0, day));
    EXPECT_FALSE(cal.OnDrop(&data, DROPEFFECT_COPY, day));
    planner.DestroyWindow();
}
