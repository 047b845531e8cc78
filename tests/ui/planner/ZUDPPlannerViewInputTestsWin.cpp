// Planner view input on a day view in a control: slot snapping and the
// fully selected days, the date under a point, mouse clicks, the edit
// timer, resizing by an edge, the wheel, the keyboard, activation, the
// work week's range and dragged copies of appointments.
#include <gtest/gtest.h>

#include "framework/File.h"
#include "framework/win/Wnd.h"
#include "tests/common/ui/PlannerTestHelpers.h"
#include "tests/ui/planner/PlannerViewTestSupportWin.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPRecurrence.h"
#include "ui/planner/ZUDPRecurrenceRule.h"
#include "ui/planner/ZUDPPlannerViewWeek.h"
#include "ui/planner/ZUDPPlannerViewWorkWeek.h"

using namespace plannerviewtest;
using plannertest::Date;

namespace {

const int kHalfHour = 1;   // time-scale unit of 30-minute slots

// Calls the day view's input methods directly instead of sending window messages. What the view
// would ask the system for, namely the Shift key, the cursor and the double-click time, is
// supplied by seams that read the fixture's members.
class ViewInputTest : public PlannerViewTest {
protected:
    ViewInputTest()
        : m_keys(g_frameworkSeams.keyState,
                 [this](int key) -> SHORT { return key == VK_SHIFT && m_shift ? SHORT(0x8000) : SHORT(0); }),
          m_cursor(g_frameworkSeams.cursorPos,
                   [this](POINT* point) {
                       // Tests give the cursor in client coordinates, while the system call being
                       // replaced answers in screen coordinates, so the point is converted. Before
                       // the control has a window it is passed on as it is.
                       POINT p = m_cursorClient;
                       if (m_planner.GetSafeHwnd() != nullptr)
                           ::ClientToScreen(m_planner.GetSafeHwnd(), &p);
                       *point = p;
                       return TRUE;
                   }),
          m_doubleClick(g_plannerSeams.doubleClickTime, [] { return UINT(600); })
    {
    }
    // A one-day (or longer) day view of 30-minute slots, 600 x 1000 so
    // that a whole day fits without scrolling unless asked.
    void Make(const COleDateTime& start, int days = 1, int height = 1000)
    {
        // The time scale is written straight into the member, so the layout must be computed again
        // before anything reads the day or row rectangles. The selection then rests on the first
        // slot of the range.
        Create(600, height, start, days);
        m_planner.m_TimeScale = kHalfHour;
        m_day.AdjustLayout(FALSE);
        m_day.SetSelection(start, start, FALSE);
    }
    // The point of the grid at the time of the day column.
    CPoint PointAt(int day, int hour, int minute)
    {
        const CRect& column = m_day.GetDayRects()[day];
        // Turns a time into a row counted from the top of the visible part: 10:30 is 630 minutes,
        // so row 21, and with 16 rows scrolled away it is row 5. The division assumes slots of 30
        // minutes, and a time above the visible part gives a negative row.
        const int row = (hour * 60 + minute) / 30 - m_day.GetScrollPosition();
        // The small offsets keep the point inside the slot and away from the borders of the column
        // and row.
        return CPoint(column.left + 10, column.top + row * m_day.GetRowHeight() + 2);
    }
    // Shift counts as held just for the duration of the call, so a later mouse or key step in the
    // same test is not affected by it.
    BOOL Key(UINT key, bool shift = false)
    {
        m_shift = shift;
        const BOOL handled = m_day.OnKeyDown(key, 1, 0);
        m_shift = false;
        return handled;
    }
    // The text form stops at minutes, so the seconds are added: an end at 10:29:59 must not pass
    // for one at 10:29:00.
    void ExpectSelection(const COleDateTime& start, const COleDateTime& end)
    {
        EXPECT_EQ(plannertest::Text(start) + ":" + std::to_string(start.GetSecond()),
                  plannertest::Text(m_day.GetSelectionStart()) + ":" + std::to_string(m_day.GetSelectionStart().GetSecond()));
        EXPECT_EQ(plannertest::Text(end) + ":" + std::to_string(end.GetSecond()),
                  plannertest::Text(m_day.GetSelectionEnd()) + ":" + std::to_string(m_day.GetSelectionEnd().GetSecond()));
    }

    // Read by the seam lambdas while a view handles input. Declared ahead of the seams, so it
    // outlives them on destruction.
    bool m_shift = false;
    POINT m_cursorClient = {0, 0};

private:
    ScopedSeam<SHORT(int)> m_keys;
    ScopedSeam<BOOL(POINT*)> m_cursor;
    ScopedSeam<UINT()> m_doubleClick;
};

} // namespace

// The start is the anchor and may lie after the end. Whichever of the two is later moves to the
// last second of its slot and the other to the first second of its own.
TEST_F(ViewInputTest, SelectionEndsSnapToSlotsWithTheLaterEndOnTheLastSecond)
{
    Make(kWednesday);
    // Traced for "backwards": 10:40 is the later one and lies in the slot from 10:30, so it
    // becomes 10:59:59, while 10:10 drops to 10:00. With equal ends the start takes the slot's
    // beginning and the end its last second.
    struct Case {
        const char* name;
        COleDateTime a, b;
        COleDateTime start, end;
    } cases[] = {
        {"equal ends on a slot", OnWed(10, 0), OnWed(10, 0), OnWed(10, 0), OnWed(10, 29, 59)},
        {"backwards", OnWed(10, 40), OnWed(10, 10), OnWed(10, 59, 59), OnWed(10, 0)},
        {"two ends in one slot", OnWed(10, 10), OnWed(10, 20), OnWed(10, 29, 59), OnWed(10, 0)},
        {"forwards", OnWed(9, 15), OnWed(11, 5), OnWed(9, 0), OnWed(11, 29, 59)},
        // Equal ends off a slot boundary go to their slot first (no minute
        // past 59, no invalid date).
        {"equal ends late in a slot", OnWed(10, 40), OnWed(10, 40), OnWed(10, 30), OnWed(10, 59, 59)},
        {"equal slot ends", OnWed(10, 44, 59), OnWed(10, 44, 59), OnWed(10, 30), OnWed(10, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_day.SetSelection(c.a, c.b, FALSE);
        ExpectSelection(c.start, c.end);
        // A carry that went wrong would leave the end outside the valid range of minutes, which
        // the status would show even if the text looked plausible.
        EXPECT_EQ(COleDateTime::valid, m_day.GetSelectionEnd().GetStatus());
    }
    EXPECT_TRUE(m_day.IsDateInSelection(OnWed(10, 30)));
}

// The array holds one mark for each day shown, and a day is marked only if the selection covers it
// from midnight to its last second.
TEST_F(ViewInputTest, DaysWhollyInsideTheSelectionAreMarkedFullySelected)
{
    Make(kMonday, 3);
    // Monday is covered from noon and Wednesday by its first slot only, so Tuesday is the one full
    // day.
    m_day.SetSelection(Date(2024, 5, 6, 12, 0), Date(2024, 5, 8, 0, 0), FALSE);
    ASSERT_EQ(3, m_day.m_arDayFullySelected.GetSize());
    EXPECT_EQ(0, m_day.m_arDayFullySelected[0]);
    EXPECT_EQ(1, m_day.m_arDayFullySelected[1]);
    EXPECT_EQ(0, m_day.m_arDayFullySelected[2]);
    // The same marks must come out when the anchor is the later end, here the last second of
    // Wednesday.
    m_day.SetSelection(Date(2024, 5, 8, 23, 59, 59), Date(2024, 5, 6, 0, 0), FALSE);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(1, m_day.m_arDayFullySelected[d]) << d;
}

// Guards the comparison of dates below zero. In the raw number, -2.25 is 06:00 and -2.5 is 12:00
// of the same day, so the later time is the smaller number and a plain comparison of values would
// turn the order round.
TEST_F(ViewInputTest, HalfAnHourSelectedMarksNoDayFullySelectedBeforeOrAfter1900)
{
    // Before 30 December 1899 a day's raw values run backwards from its
    // midnight; the marks follow the date order all the same.
    for (int year : { 1850, 2024 }) {
        SCOPED_TRACE(year);
        const COleDateTime day = Date(year, 6, 3);
        // The first pass creates the control; the second one has a window already and just shows
        // another day in it.
        if (m_planner.GetSafeHwnd() == nullptr)
            Make(day, 1);
        else
            Show(day, 1);
        m_day.AdjustLayout(FALSE);
        m_day.SetSelection(Date(year, 6, 3, 10, 0), Date(year, 6, 3, 10, 0), FALSE);
        ASSERT_EQ(1, m_day.m_arDayFullySelected.GetSize());
        EXPECT_EQ(0, m_day.m_arDayFullySelected[0]);
        // The counter-check: with the entire day selected the mark has to appear, so an array that
        // is simply zero does not pass.
        m_day.SetSelection(day, Date(year, 6, 3, 23, 59, 59), FALSE);
        EXPECT_EQ(1, m_day.m_arDayFullySelected[0]);
    }
}

// The column under the point gives the day and the row gives the time, as in the second column at
// 10:30, which is Tuesday the 7th at 10:30.
TEST_F(ViewInputTest, TheDateUnderAPointIsTheColumnsDayAtTheRowsSlot)
{
    Make(kMonday, 3);
    EXPECT_EQ(Date(2024, 5, 7, 10, 30), m_day.GetDateFromPoint(PointAt(1, 10, 30)));
    EXPECT_EQ(Date(2024, 5, 8, 0, 0), m_day.GetDateFromPoint(CPoint(m_day.GetDayRects()[2].left + 5, 2)));
    // Over the time scale the day is the current one.
    m_day.m_dtDate = Date(2024, 5, 7);
    const CPoint scale(m_day.GetTimeScaleRect().left + 2, PointAt(0, 9, 0).y);
    EXPECT_EQ(Date(2024, 5, 7, 9, 0), m_day.GetDateFromPoint(scale));
    // A control narrower than its days has columns a pixel wide, not none.
    Resize(40, 1000);
    Show(kMonday, 120);
    m_day.AdjustLayout(FALSE);
    const COleDateTime date = m_day.GetDateFromPoint(CPoint(39, 500));
    EXPECT_EQ(COleDateTime::valid, date.GetStatus());
    EXPECT_TRUE(m_day.GetDateStart() <= date && date <= m_day.GetDateEnd());
}

// Runs keys from a known slot and checks the new selection, the first day of the range and the
// current date together, since a key may change one without the others.
TEST_F(ViewInputTest, KeysMoveTheSlotSelectionAndTheRange)
{
    // In the three-day case, Down on Wednesday 23:30 has no row below, so the selection goes to
    // Thursday at the same time and the range moves on by one day to start on Tuesday. In a
    // one-day range the same key changes nothing. A working day ending at 18.0 has its last slot
    // at 17:30, and an end of 18.15 gives that slot too.
    struct Case {
        const char* name;
        int days;
        COleDateTime start;      // of the range
        COleDateTime selected;   // slot selected before the key
        UINT key;
        double workingEnd;
        COleDateTime to;         // the slot selected afterwards
        COleDateTime rangeStart;
    } cases[] = {
        {"Home: first working slot", 1, kWednesday, OnWed(14, 0), VK_HOME, 18.0, OnWed(9, 0), kWednesday},
        {"End: last working slot", 1, kWednesday, OnWed(9, 0), VK_END, 18.0, OnWed(17, 30), kWednesday},
        {"End with a quarter past", 1, kWednesday, OnWed(9, 0), VK_END, 18.15, OnWed(17, 30), kWednesday},
        {"Down on the last slot stays", 1, kWednesday, OnWed(23, 30), VK_DOWN, 18.0, OnWed(23, 30), kWednesday},
        {"Up on the first slot stays", 1, kWednesday, OnWed(0, 0), VK_UP, 18.0, OnWed(0, 0), kWednesday},
        {"Down on the last slot of three days moves the range", 3, kMonday, OnWed(23, 30), VK_DOWN, 18.0,
         Date(2024, 5, 9, 23, 30), Date(2024, 5, 7)},
        {"Right on the last day requeries the next", 1, kWednesday, OnWed(10, 0), VK_RIGHT, 18.0,
         Date(2024, 5, 9, 10, 0), Date(2024, 5, 9)},
        {"Left inside the range", 3, kMonday, OnWed(10, 0), VK_LEFT, 18.0, Date(2024, 5, 7, 10, 0), kMonday},
        {"Page Up at the top", 1, kWednesday, OnWed(10, 0), VK_PRIOR, 18.0, OnWed(0, 0), kWednesday},
        {"Page Down at the bottom", 1, kWednesday, OnWed(10, 0), VK_NEXT, 18.0, OnWed(23, 30), kWednesday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is made on the first pass only, while range, working hours and layout are set
        // again for each case, as a key may have changed them.
        if (m_planner.GetSafeHwnd() == nullptr)
            Make(c.start, c.days);
        Show(c.start, c.days);
        m_planner.m_dblWorkingEnd = c.workingEnd;
        m_day.AdjustLayout(FALSE);
        // The current date and the selection are set to the same day, so the key starts from a
        // state in which the two agree.
        m_day.m_dtDate = PlannerDates::TruncateToDay(c.selected);
        m_day.SetSelection(c.selected, c.selected, FALSE);
        EXPECT_TRUE(Key(c.key));
        // A slot selected by a key has its end 29 minutes and 59 seconds after its start, as with
        // a click.
        ExpectSelection(c.to, c.to + COleDateTimeSpan(0, 0, 29, 59));
        EXPECT_EQ(c.rangeStart, m_day.GetDateStart());
        EXPECT_EQ(PlannerDates::TruncateToDay(c.to), m_day.GetDate());
    }
    // Shift keeps the anchor.
    Show(kWednesday, 1);
    m_day.SetSelection(OnWed(10, 0), OnWed(10, 0), FALSE);
    // With Shift held, Down moves just the end: the start stays at 10:00 and the end goes from
    // 10:29:59 to 10:59:59.
    EXPECT_TRUE(Key(VK_DOWN, true));
    ExpectSelection(OnWed(10, 0), OnWed(10, 59, 59));
    // A key the view has no use for must be reported as not handled, so that the caller can pass
    // it on.
    EXPECT_FALSE(Key('A'));
}

// While an appointment is being resized, the view must not requery, because that could delete the
// very appointment it holds. The key is reported as handled but only ends the resize.
TEST_F(ViewInputTest, AKeyDuringAResizeEndsTheResizeAndMovesNothing)
{
    Make(kWednesday);
    CZUDPAppointment* pApp = Add(OnWed(10, 0), OnWed(11, 0), "resized");
    m_day.SetSelection(OnWed(10, 0), OnWed(10, 0), FALSE);
    // The capture is set up by hand in the state a press on the lower edge would leave, which
    // keeps mouse handling out of this test.
    m_day.m_pCapturedAppointment = pApp;
    m_day.m_nCapturedHitCode = ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM;
    EXPECT_TRUE(Key(VK_RIGHT));
    EXPECT_EQ(kWednesday, m_day.GetDateStart()) << "the range did not move, nothing was queried";
    ExpectSelection(OnWed(10, 0), OnWed(10, 29, 59));
    // Clearing the query (which deletes occurrences) makes the view forget
    // the appointment it resizes.
    m_planner.ClearQuery();
    EXPECT_EQ(nullptr, m_day.m_pCapturedAppointment);
    EXPECT_EQ(0, m_day.m_nCapturedHitCode);
}

// Goes through the clicks in sequence, each step building on the selection the previous one left,
// so the order of the steps matters.
TEST_F(ViewInputTest, ClicksSelectSlotsToggleAppointmentsAndExtendFromTheAnchor)
{
    Make(kWednesday);
    CZUDPAppointment* first = Add(OnWed(9, 0), OnWed(10, 0), "first");
    CZUDPAppointment* second = Add(OnWed(14, 0), OnWed(15, 0), "second");
    // Both points lie in the second half hour of their appointment, which is inside the box and
    // away from the edges that would start a resize.
    const CPoint onFirst = PointAt(0, 9, 30);
    const CPoint onSecond = PointAt(0, 14, 30);
    ASSERT_EQ(first, m_day.GetAppointmentFromPoint(onFirst));

    // A plain click on a slot selects the slot.
    m_day.OnLButtonDown(0, PointAt(0, 11, 0));
    ExpectSelection(OnWed(11, 0), OnWed(11, 29, 59));
    // Shift extends from the anchor.
    m_day.OnLButtonDown(MK_SHIFT, PointAt(0, 12, 30));
    // The anchor stays at 11:00 from the plain click before it. The slot at 12:30 is included to
    // its last second, which gives 12:59:59.
    ExpectSelection(OnWed(11, 0), OnWed(12, 59, 59));
    // A click selects the appointment; Ctrl adds another and toggles it off.
    m_day.OnLButtonDown(0, onFirst);
    EXPECT_TRUE(first->IsSelected());
    m_day.OnLButtonDown(MK_CONTROL, onSecond);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    m_day.OnLButtonDown(MK_CONTROL, onSecond);
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(1, m_planner.GetSelectedAppointmentsCount());
    // A click on the slot that is the whole selection keeps it.
    m_day.SetSelection(OnWed(16, 0), OnWed(16, 0), FALSE);
    const COleDateTime before = m_day.GetSelectionEnd();
    // Clicking inside the one selected slot leaves the time selection as it was, but the
    // appointment still selected from the step before has to lose its mark.
    m_day.OnLButtonDown(0, PointAt(0, 16, 0));
    EXPECT_EQ(before, m_day.GetSelectionEnd());
    EXPECT_EQ(0, m_planner.GetSelectedAppointmentsCount());
    // A right click on an unselected appointment selects it alone.
    m_day.OnLButtonDown(0, onFirst);
    m_day.OnRButtonDown(0, onSecond);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    // The right click also moves the time selection to the slot under the pointer, 14:30, and not
    // to the start of the appointment at 14:00.
    ExpectSelection(OnWed(14, 30), OnWed(14, 59, 59));
}

TEST_F(ViewInputTest, ClickingADayCaptionWithShiftSelectsTheDaysBackwards)
{
    Make(kMonday, 5);
    m_day.SetSelection(Date(2024, 5, 9, 10, 0), Date(2024, 5, 9, 10, 0), FALSE);
    m_day.m_dtDate = Date(2024, 5, 9);
    const CRect& tuesday = m_day.GetDayRects()[1];
    // The day columns supply the horizontal position, while the captions lie at the top of the
    // time scale's rectangle. The hit test below confirms that the point is on a caption.
    const CPoint caption(tuesday.left + 5, m_day.GetTimeScaleRect().top + 2);
    ASSERT_EQ(ZUDP_PLANNER_HIT_HEADER, m_day.HitTestArea(caption));
    m_day.OnLButtonDown(MK_SHIFT, caption);
    // The anchor was in Thursday's 10:00 slot and now takes in the whole day. As the later end it
    // goes to 23:59:59, and Tuesday, the clicked day, gives midnight as the other end.
    ExpectSelection(Date(2024, 5, 9, 23, 59, 59), Date(2024, 5, 7));
    EXPECT_EQ(Date(2024, 5, 7), m_day.GetDate());
}

// Editing starts after a delay, to leave time for a second click. The timer is recorded and not
// started, so the test calls OnTimer itself in place of waiting.
TEST_F(ViewInputTest, TheEditTimerOpensTheEditorAThirdOfTheDoubleClickTimeLater)
{
    Make(kWednesday);
    CZUDPAppointment* pApp = Add(OnWed(10, 0), OnWed(12, 0), "Edit me");
    trovtest::DibCanvas canvas(600, 1000);
    Render(canvas);   // places the text
    m_planner.SelectAppointment(pApp, TRUE, FALSE);
    const CPoint inText = pApp->GetTextRect(COleDateTime(0.0)).CenterPoint();
    // Without a point inside the text, the button release would have no reason to start the edit
    // timer, so this is checked before going on.
    ASSERT_TRUE(pApp->IsPointInText(inText));

    m_timers.clear();
    m_day.OnLButtonUp(0, inText);
    ASSERT_EQ(1u, m_timers.size());
    EXPECT_EQ(ZUDP_PLANNER_TIMER_EDIT, m_timers[0].id);
    // A third of the 600 milliseconds that the fixture gives as the double-click time.
    EXPECT_EQ(200u, m_timers[0].elapse);
    EXPECT_TRUE(m_day.OnTimer(ZUDP_PLANNER_TIMER_EDIT));
    ASSERT_NE(nullptr, pApp->GetEditControl());
    // The first editor has to be closed before the second round, which expects that no edit
    // control exists at its end.
    pApp->EndEditing(TRUE);

    // A double click in between stops it.
    m_day.OnLButtonUp(0, inText);
    EXPECT_FALSE(m_day.OnLButtonDblClk(0, inText));
    EXPECT_TRUE(m_timers.back().kill);
    // A timer message may already be under way when the timer is stopped. It must be ignored, so
    // the view reports it as not handled and opens no editor.
    EXPECT_FALSE(m_day.OnTimer(ZUDP_PLANNER_TIMER_EDIT));
    EXPECT_EQ(nullptr, pApp->GetEditControl());
}

namespace {

// The control's parent, refusing updates when asked.
class CResizeParent : public CWnd {
public:
    // The answer to the question sent before an update: 0 lets the change through and -1 refuses
    // it.
    LRESULT m_reply = 0;

protected:
    // Just the one question is answered here; other messages keep the normal window behaviour that
    // the planner's parent needs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT)
            return m_reply;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(ViewInputTest, DraggingTheBottomEdgeAboveTheStartEndsAtTheStartAndARefusalPutsItBack)
{
    Make(kWednesday);
    CZUDPAppointment* pApp = Add(OnWed(10, 0), OnWed(11, 0), "hour");
    const CRect box = pApp->GetDrawRect(kWednesday);
    // A rectangle's bottom lies one past its last row of pixels, so the edge is hit at bottom - 1.
    m_cursorClient = CPoint(box.CenterPoint().x, box.bottom - 1);
    ASSERT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM, m_day.HitTest(CPoint(m_cursorClient)));

    // The control's own flag is set by hand, because StartCapture is called on the view directly
    // and not through a button press on the control. StartCapture takes no point and finds the
    // appointment through the cursor seam.
    m_planner.m_bCaptured = TRUE;
    m_day.StartCapture();
    ASSERT_EQ(pApp, m_day.m_pCapturedAppointment);
    // The wheel does nothing while an appointment is captured.
    EXPECT_FALSE(m_day.OnMouseWheel(0, -120, CPoint(0, 0)));
    // The pointer is two hours above the start. The finish stops at 10:00, so the appointment has
    // no length for a moment but never a finish before its start.
    m_day.OnMouseMove(0, PointAt(0, 8, 0));
    EXPECT_EQ(OnWed(10, 0), pApp->GetFinish());
    EXPECT_EQ(OnWed(10, 0), pApp->GetStart());
    m_day.StopCapture();
    m_planner.m_bCaptured = FALSE;
    ExpectSelection(OnWed(10, 0), OnWed(10, 29, 59));
    EXPECT_EQ(nullptr, m_day.m_pCapturedAppointment);
}

// The resize is shown on the appointment while the mouse moves, and the parent is asked only when
// the capture stops. A refusal must then restore the interval and also the exception mark, or the
// series would treat this occurrence as changed.
TEST_F(ViewInputTest, ARefusedResizePutsTheSavedIntervalAndTheOccurrenceFlagBack)
{
    CResizeParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 600, 1000, nullptr, nullptr));
    Make(kWednesday);
    // The question before an update goes to the control's parent, so the control is moved under
    // the window that refuses.
    m_planner.SetParent(&parent);
    parent.m_reply = -1;
    // Wednesday's occurrence of a daily series: the resize marks it
    // changed, the refusal takes the mark back.
    auto* master = new CZUDPAppointment;
    CZUDPRecurrenceRuleDaily rule;
    rule.SetDateStart(kMonday);
    // The span counts in days, so 10.0 / 24 is ten hours and the series runs daily from 10:00 to
    // 11:00.
    rule.SetTimeStart(COleDateTimeSpan(10.0 / 24));
    rule.SetTimeFinish(COleDateTimeSpan(11.0 / 24));
    rule.SetID(ZUDP_RECURRENCE_RULE_DAILY);
    auto* series = new CZUDPRecurrence;
    series->SetRule(&rule);
    master->SetRecurrence(series);
    master->SetDescription("refused");
    ASSERT_TRUE(m_planner.GetStorage()->Add(master));
    Relayout();
    ASSERT_EQ(1, m_planner.GetQueriedAppointments().GetSize());
    CZUDPAppointment* pApp = m_planner.GetQueriedAppointments()[0];
    ASSERT_TRUE(pApp->IsRecurrenceClone());
    // Checked before the drag, so that a cleared mark at the end shows it was taken back and not
    // that it had been set from the start.
    ASSERT_FALSE(pApp->IsRecurrenceException());
    const CRect box = pApp->GetDrawRect(kWednesday);
    m_cursorClient = CPoint(box.CenterPoint().x, box.bottom - 1);
    m_planner.m_bCaptured = TRUE;
    m_day.StartCapture();
    ASSERT_EQ(pApp, m_day.m_pCapturedAppointment);
    m_day.OnMouseMove(0, PointAt(0, 12, 30));
    // The pointer is in the slot from 12:30 to 13:00, and a resize at the bottom takes the end of
    // that slot.
    EXPECT_EQ(OnWed(13, 0), pApp->GetFinish());
    m_day.StopCapture();
    m_planner.m_bCaptured = FALSE;
    EXPECT_EQ(OnWed(11, 0), pApp->GetFinish());
    EXPECT_FALSE(pApp->IsRecurrenceException());
    // Nothing was recorded in the series: a new query shows 10:00-11:00.
    Relayout();
    ASSERT_EQ(1, m_planner.GetQueriedAppointments().GetSize());
    EXPECT_EQ(OnWed(11, 0), m_planner.GetQueriedAppointments()[0]->GetFinish());
    // Destroying a window destroys its children too, so the control has to go back to its usual
    // parent first.
    m_planner.SetParent(&m_host);
    parent.DestroyWindow();
}

TEST_F(ViewInputTest, TheWheelScrollsWholeNotchesAndNothingWhileAMenuIsOpen)
{
    // At a height of 300 the 48 slots of the day do not fit, which leaves room to scroll in both
    // directions.
    Make(kWednesday, 1, 300);
    m_day.OnVScroll(SB_THUMBPOSITION, 10, nullptr);
    ASSERT_EQ(10, m_day.GetScrollPosition());
    // A notch is 120, so 119 scrolls nothing, though the message is still handled. The remainder
    // is not carried over either: added to the -240 that follows, it would leave -121, one notch,
    // and row 11 instead of 12.
    EXPECT_TRUE(m_day.OnMouseWheel(0, 119, CPoint(0, 0)));
    EXPECT_EQ(10, m_day.GetScrollPosition());
    EXPECT_TRUE(m_day.OnMouseWheel(0, -240, CPoint(0, 0)));
    EXPECT_EQ(12, m_day.GetScrollPosition());
    EXPECT_TRUE(m_day.OnMouseWheel(0, 120, CPoint(0, 0)));
    EXPECT_EQ(11, m_day.GetScrollPosition());
    CZUDPPopupMenu* open = g_activePopupMenu;
    g_activePopupMenu = reinterpret_cast<CZUDPPopupMenu*>(&m_host);   // only compared with null
    EXPECT_FALSE(m_day.OnMouseWheel(0, -120, CPoint(0, 0)));
    // The variable is global, so it is put back before the last check to keep the made-up pointer
    // away from later code.
    g_activePopupMenu = open;
    EXPECT_EQ(11, m_day.GetScrollPosition());
}

// In the week view the height of an appointment says nothing about its duration, so the top and
// bottom edges must not offer a resize. The ends of an all-day bar lie on day borders and do.
TEST_F(ViewInputTest, WeekViewEdgesAtTopAndBottomGiveNoResizeCursor)
{
    Make(kWednesday);
    CZUDPPlannerViewWeek week;
    // Swaps the view by hand in the order a change of view needs: the old one lets go, the control
    // points to the new one, and the new one takes over with the old one as its source.
    m_day.OnDeactivate(&m_planner);
    m_planner.m_pCurrentView = &week;
    week.OnActivate(&m_planner, &m_day);
    CZUDPAppointment* pApp = Add(Date(2024, 5, 8, 9, 0), Date(2024, 5, 8, 10, 0), "week", FALSE, FALSE);
    week.QueryAppointments();
    week.AdjustLayout(FALSE);
    const CRect box = pApp->GetDrawRect(kWednesday);
    m_cursorClient = CPoint(box.CenterPoint().x, box.top);
    EXPECT_FALSE(week.OnSetCursor(&m_planner, HTCLIENT, WM_MOUSEMOVE));
    m_cursorClient = CPoint(box.CenterPoint().x, box.bottom - 1);
    EXPECT_FALSE(week.OnSetCursor(&m_planner, HTCLIENT, WM_MOUSEMOVE));
    // An all-day appointment's right edge does.
    CZUDPAppointment* pAllDay = Add(Date(2024, 5, 7), Date(2024, 5, 7), "all day", TRUE, FALSE);
    week.QueryAppointments();
    week.AdjustLayout(FALSE);
    const CRect bar = pAllDay->GetDrawRect(Date(2024, 5, 7));
    m_cursorClient = CPoint(bar.right - 1, bar.CenterPoint().y);
    EXPECT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT, week.HitTest(CPoint(m_cursorClient)));
    EXPECT_TRUE(week.OnSetCursor(&m_planner, HTCLIENT, WM_MOUSEMOVE));
    week.OnDeactivate(&m_planner);
    // The week view is a local object and ends before the fixture's control does, so the control
    // must not keep pointing to it.
    m_planner.m_pCurrentView = nullptr;
}

// Follows the work week through activation, a date at the weekend and a key at its border. In the
// first two the week shown is the one whose Monday comes before the date.
TEST_F(ViewInputTest, TheWorkWeekShowsMondayToFridayAndActivatesOnTheMondaysFirstWorkingSlot)
{
    Make(kWednesday);
    CZUDPPlannerViewWorkWeek workWeek;
    // Activation from a view whose current date is a Saturday.
    m_day.m_dtDate = Date(2024, 5, 11);
    m_day.OnDeactivate(&m_planner);
    m_planner.m_pCurrentView = &workWeek;
    workWeek.OnActivate(&m_planner, &m_day);
    EXPECT_EQ(kMonday, workWeek.GetDateStart());
    EXPECT_EQ(Date(2024, 5, 10, 23, 59, 59), workWeek.GetDateEnd());
    EXPECT_EQ(Date(2024, 5, 6, 9, 0), workWeek.GetSelectionStart());
    EXPECT_EQ(Date(2024, 5, 6, 9, 29, 59), workWeek.GetSelectionEnd());
    // A Sunday shows the week before it and stays the current date.
    workWeek.SetDate(Date(2024, 5, 12));
    EXPECT_EQ(kMonday, workWeek.GetDateStart());
    EXPECT_EQ(Date(2024, 5, 12), workWeek.GetDate());
    // Right on Friday goes to the next Friday and shows the next week.
    workWeek.SetDate(kFriday);
    workWeek.SetSelection(Date(2024, 5, 10, 10, 0), Date(2024, 5, 10, 10, 0), FALSE);
    // Moving right by one day would land on a Saturday, which has no column. The view goes on by a
    // week, from Friday the 10th to Friday the 17th, and keeps the time of 10:00.
    EXPECT_TRUE(workWeek.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(Date(2024, 5, 13), workWeek.GetDateStart());
    EXPECT_EQ(Date(2024, 5, 17), workWeek.GetDate());
    EXPECT_EQ(Date(2024, 5, 17, 10, 0), workWeek.GetSelectionStart());
    workWeek.OnDeactivate(&m_planner);
    m_planner.m_pCurrentView = nullptr;
}

// An appointment class that counts its live objects; a series of it makes
// occurrences of it, so leaked occurrences show in the count.  (Read from
// archives by name, so not in an anonymous namespace.)
class CCountedDragAppointment : public CZUDPAppointment {
    // Reading from an archive creates objects by class name, which needs the serial macros.
    // Objects made from dragged data therefore have this class and are counted too.
    DECLARE_SERIAL(CCountedDragAppointment)
public:
    CCountedDragAppointment() { ++s_live; }
    ~CCountedDragAppointment() override { --s_live; }
    // Shared by the whole program run, so a test sets it to zero before it starts to count.
    static int s_live;
};
int CCountedDragAppointment::s_live = 0;
IMPLEMENT_SERIAL(CCountedDragAppointment, CZUDPAppointment, VERSIONABLE_SCHEMA | 1)

namespace {

// A data object offering the appointments in the planner's format, the
// way a drag from another planner offers them.
class DraggedAppointments {
public:
    explicit DraggedAppointments(CZUDPAppointmentArray& apps)
    {
        HGLOBAL hGlobal = PlannerClipBlock(apps);
        EXPECT_NE(nullptr, hGlobal);
        // The data source takes the memory block over, so nothing here frees it.
        m_source.CacheGlobalData(CLIPFORMAT(CZUDPPlannerManagerCtrl::GetClipboardFormat()), hGlobal);
        // FALSE means the data object does not release the interface when it goes away; it stays
        // with m_source.
        m_object.Attach(m_source.GetDataObject(), FALSE);
    }
    COleDataObject* Get() { return &m_object; }

private:
    COleDataSource m_source;
    // Declared after the source it is attached to, so it is destroyed first.
    COleDataObject m_object;
};

} // namespace

// Takes one drag through the view step by step: entering, moving within a day, moving into the
// all-day band, and finally a data object without appointments. The copies live in
// m_DragAppointments, and the control's m_dragEffect tells the view whether a drag is already in
// progress.
TEST_F(ViewInputTest, DraggedCopiesArePlacedAtTheCursorAndBecomeAllDayOverTheBand)
{
    Make(kMonday, 5);
    std::unique_ptr<CZUDPAppointment> app(plannertest::Appointment(Date(2024, 5, 1, 10, 0), Date(2024, 5, 1, 11, 0),
                                                                   "dragged").release());
    CZUDPAppointmentArray apps;
    apps.Add(app.get());
    DraggedAppointments data(apps);

    // No effect outside the view; copy with Ctrl; else move.
    EXPECT_EQ(DROPEFFECT_NONE, m_day.GetDropEffect(0, CPoint(-5, -5)));
    EXPECT_EQ(DROPEFFECT_COPY, m_day.GetDropEffect(MK_CONTROL, PointAt(1, 14, 0)));
    EXPECT_EQ(DROPEFFECT_MOVE, m_day.GetDropEffect(0, PointAt(1, 14, 0)));
    EXPECT_EQ(DROPEFFECT(0x80000000), m_day.OnDragScroll(0, PointAt(1, 14, 0)));

    EXPECT_EQ(DROPEFFECT_COPY, m_day.OnDragOver(data.Get(), MK_CONTROL, PointAt(1, 14, 0)));
    ASSERT_EQ(1, m_day.m_DragAppointments.GetSize());
    CZUDPAppointment* copy = m_day.m_DragAppointments[0];
    // The dragged appointment is from 1 May, 10:00 to 11:00. The copy takes the day and time under
    // the cursor and keeps its length of one hour, so it runs from 14:00 to 15:00 on Tuesday the
    // 7th.
    EXPECT_EQ(Date(2024, 5, 7, 14, 0), copy->GetStart());
    EXPECT_EQ(Date(2024, 5, 7, 15, 0), copy->GetFinish());
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(2, m_day.m_bDragChanged) << "entering with an effect lays the view out";
    // Another slot of the same day: the copies are placed again.
    m_planner.m_dragEffect = DROPEFFECT_COPY;
    EXPECT_EQ(DROPEFFECT_COPY, m_day.OnDragOver(data.Get(), MK_CONTROL, PointAt(1, 15, 0)));
    EXPECT_EQ(Date(2024, 5, 7, 15, 0), m_day.m_DragAppointments[0]->GetStart());
    // Moving within the same day gives 1, whereas entering and changing to all-day give 2, the
    // value for a full layout.
    EXPECT_EQ(1, m_day.m_bDragChanged);

    // Up into the all-day band: the copy becomes all-day, a full layout.
    m_planner.m_dragEffect = DROPEFFECT_COPY;
    const CRect& thursday = m_day.GetDayRects()[3];
    // The band starts below the day captions, so the height of the header band is added to the top
    // of the time scale before going two pixels in.
    const CPoint band(thursday.left + 5, m_day.GetTimeScaleRect().top + m_day.GetHeaderBandHeight() + 2);
    ASSERT_EQ(ZUDP_PLANNER_HIT_HEADER_ALLDAY, m_day.HitTestArea(band));
    EXPECT_EQ(DROPEFFECT_COPY, m_day.OnDragOver(data.Get(), MK_CONTROL, band));
    ASSERT_EQ(1, m_day.m_DragAppointments.GetSize());
    EXPECT_TRUE(m_day.m_DragAppointments[0]->IsAllDay());
    EXPECT_EQ(Date(2024, 5, 9), PlannerDates::TruncateToDay(m_day.m_DragAppointments[0]->GetStart()));
    EXPECT_EQ(2, m_day.m_bDragChanged);

    // A data object without the planner's format gives no effect.
    COleDataSource empty;
    COleDataObject none;
    none.Attach(empty.GetDataObject(), FALSE);
    m_planner.m_dragEffect = DROPEFFECT_NONE;
    m_day.ClearDragAppointments();
    // The qualified name calls the base class version directly and bypasses the day view's own
    // override.
    EXPECT_EQ(DROPEFFECT_NONE, m_day.CZUDPPlannerView::OnDragOver(&none, 0, PointAt(2, 9, 0)));
    EXPECT_EQ(0, m_day.m_DragAppointments.GetSize());
    // Copies and effect are cleared together, so the fixture does not close the view in the middle
    // of a drag.
    m_day.ClearDragAppointments();
    m_planner.m_dragEffect = DROPEFFECT_NONE;
}

TEST_F(ViewInputTest, DraggedCopiesFollowTheCursorWhenTheViewScrollsUnderIt)
{
    // Short enough to scroll: about ten rows of the day show.
    Make(kMonday, 1, 300);
    std::unique_ptr<CZUDPAppointment> app(plannertest::Appointment(Date(2024, 5, 1, 10, 0), Date(2024, 5, 1, 11, 0),
                                                                   "dragged").release());
    CZUDPAppointmentArray apps;
    apps.Add(app.get());
    DraggedAppointments data(apps);

    // 16 rows of 30 minutes make eight hours.
    m_day.OnVScroll(SB_THUMBPOSITION, 16, nullptr);   // 08:00 at the top
    ASSERT_EQ(16, m_day.GetScrollPosition());
    const CPoint point = PointAt(0, 10, 0);
    // A scroll message carries no mouse position, so the view has to ask for the cursor to place
    // the copies again. This must be the same point as the one given to OnDragOver.
    m_cursorClient = point;
    ASSERT_EQ(DROPEFFECT_COPY, m_day.OnDragOver(data.Get(), MK_CONTROL, point));
    ASSERT_EQ(1, m_day.m_DragAppointments.GetSize());
    EXPECT_EQ(Date(2024, 5, 6, 10, 0), m_day.m_DragAppointments[0]->GetStart());
    m_planner.m_dragEffect = DROPEFFECT_COPY;

    // Two rows down: the slot under the unmoved cursor is an hour later.
    m_day.OnVScroll(SB_LINEDOWN, 0, nullptr);
    m_day.OnVScroll(SB_LINEDOWN, 0, nullptr);
    ASSERT_EQ(18, m_day.GetScrollPosition());
    EXPECT_EQ(Date(2024, 5, 6, 11, 0), m_day.m_DragAppointments[0]->GetStart());
    EXPECT_EQ(Date(2024, 5, 6, 12, 0), m_day.m_DragAppointments[0]->GetFinish());
    // And back up, earlier again.
    m_day.OnVScroll(SB_THUMBPOSITION, 12, nullptr);
    EXPECT_EQ(Date(2024, 5, 6, 8, 0), m_day.m_DragAppointments[0]->GetStart());
    // A drag move right after at the same point places nothing new.
    EXPECT_EQ(DROPEFFECT_COPY, m_day.OnDragOver(data.Get(), MK_CONTROL, point));
    EXPECT_EQ(Date(2024, 5, 6, 8, 0), m_day.m_DragAppointments[0]->GetStart());

    m_day.ClearDragAppointments();
    m_planner.m_dragEffect = DROPEFFECT_NONE;
}

// A dragged series is expanded into occurrences whenever it is placed again. The live count shows
// whether the earlier ones are deleted, both while the drag goes on and when it is cleared.
TEST_F(ViewInputTest, RepeatedMovesOfADraggedSeriesLeaveNoOccurrenceBehind)
{
    Make(kMonday, 5);
    CCountedDragAppointment::s_live = 0;
    {
        auto* master = new CCountedDragAppointment;
        CZUDPRecurrenceRuleWeekly rule;
        rule.SetDateStart(Date(2024, 4, 1));
        rule.SetTimeStart(COleDateTimeSpan(9.0 / 24));
        rule.SetTimeFinish(COleDateTimeSpan(10.0 / 24));
        // The range from Monday 6 May to Friday 10 May contains both weekdays, so the series shows
        // more than one occurrence.
        rule.SetDays(CZUDPRecurrenceRuleWeekly::Monday | CZUDPRecurrenceRuleWeekly::Wednesday);
        rule.SetID(ZUDP_RECURRENCE_RULE_WEEKLY);
        auto* series = new CZUDPRecurrence;
        series->SetRule(&rule);
        master->SetRecurrence(series);
        master->SetRecurrenceID(9);
        CZUDPAppointmentArray apps;
        apps.Add(master);
        DraggedAppointments data(apps);
        // The data object holds the series in serialized form, so the original can go before the
        // drag begins. The count of zero proves that later objects come from the drag itself. The
        // array still holds the old pointer and must not be used from here on.
        delete master;
        ASSERT_EQ(0, CCountedDragAppointment::s_live);

        for (int hour = 8; hour < 14; ++hour) {
            m_day.OnDragOver(data.Get(), MK_CONTROL, PointAt(2, hour, 0));
            // Set after the first move, so that the remaining five count as moves of a running
            // drag and not as new entries.
            m_planner.m_dragEffect = DROPEFFECT_COPY;
        }
        EXPECT_GT(m_day.m_DragAppointments.GetSize(), 1) << "the series shows its occurrences";
        m_day.ClearDragAppointments();
        m_planner.m_dragEffect = DROPEFFECT_NONE;
    }
    // Checked outside the inner block, when the data source and the data object are gone as well.
    EXPECT_EQ(0, CCountedDragAppointment::s_live);
}

// An end before the start must not lead to a negative number of days or an empty layout. The start
// wins, and the range becomes that one day up to 23:59:59.
TEST_F(ViewInputTest, AnIntervalEndingBeforeItsStartShowsTheStartDay)
{
    Make(kWednesday);
    m_day.SetDateInterval(kWednesday, kMonday);
    EXPECT_EQ(1, m_day.GetViewDuration());
    EXPECT_EQ(kWednesday, m_day.GetDateStart());
    EXPECT_EQ(OnWed(23, 59, 59), m_day.GetDateEnd());
    m_day.AdjustLayout(FALSE);
    EXPECT_EQ(1, m_day.GetDayRects().GetSize());
    // A lookup by point shows that the single column is usable and not merely counted.
    EXPECT_EQ(OnWed(10, 0), m_day.GetDateFromPoint(PointAt(0, 10, 0)));
}
