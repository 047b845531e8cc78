// The planner control as a window of its own: the views it makes, showing
// dates and intervals, switching views, its lifecycle, the calendar marks,
// and input by messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/Seam.h"
#include "framework/win/Controls.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPCalendar.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerViewDay.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"
#include "ui/planner/ZUDPPlannerViewMulti.h"
#include "ui/planner/ZUDPPlannerViewWeek.h"
#include "ui/planner/ZUDPPlannerViewWorkWeek.h"

using plannertest::Date;
using plannertest::Text;

// A storage whose emptying stops half-way: the appointments before 15 May
// go, the others stay, and it answers FALSE.
class CHalfEmptiedStorage : public CZUDPAppointmentStorage {
    // The control is given only the runtime class of its storage and makes the object itself,
    // which needs dynamic creation.
    DECLARE_DYNCREATE(CHalfEmptiedStorage)
public:
    // Answers FALSE whatever was removed, so the caller has to look at what the storage still
    // holds.
    BOOL RemoveAll() override
    {
        CZUDPAppointmentArray all;
        // The loop runs over a local array filled beforehand, so removing from the storage does
        // not shift the entries still to be visited.
        QueryAll(all);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            // The comparison is strict: an appointment that starts at 15 May 00:00 stays, one from
            // the 14th goes.
            if (all[i]->GetStart() < Date(2024, 5, 15))
                Remove(all[i]);
        }
        return FALSE;
    }
};
IMPLEMENT_DYNCREATE(CHalfEmptiedStorage, CZUDPAppointmentStorage)

namespace {

// Wednesday 15 May 2024, 10:00.
const COleDateTime kCtrlNow = Date(2024, 5, 15, 10, 0, 0);

struct CtrlMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A parent that records the planner's messages and answers from a table.
class CPlannerCtrlParent : public CWnd {
public:
    // Kept in order of arrival, which the tests rely on when they look at the first or the last
    // entry.
    std::vector<CtrlMessage> m_received;
    // A message without an entry here is answered with 0.
    std::map<UINT, LRESULT> m_replies;
    // Runs after the message is recorded and before the reply is looked up, so it can still set
    // the reply to the very message that called it.
    std::function<void(UINT)> m_onMessage;

    int Count(UINT message) const
    {
        int n = 0;
        for (const CtrlMessage& m : m_received)
            n += m.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // This is the range of RegisterWindowMessage. Such messages are recorded and answered here
        // and never reach CWnd, while the ordinary window messages go on to it unrecorded.
        if (message >= 0xC000 && message <= 0xFFFF) {
            m_received.push_back({ message, wParam, lParam });
            if (m_onMessage)
                m_onMessage(message);
            auto reply = m_replies.find(message);
            return reply != m_replies.end() ? reply->second : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Views that count their deletions.
int g_ctrlViewsDeleted = 0;

// A day view whose reactions the tests can dictate, so that the control's handling of keys,
// presses and captures is tested without depending on what lies under the mouse.
class CCountedDayView : public CZUDPPlannerViewDay {
public:
    ~CCountedDayView() override { ++g_ctrlViewsDeleted; }
    // Takes F2 (as a view takes its navigation keys) and, when told to, a
    // press anywhere.
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        return nChar == VK_F2 ? TRUE : CZUDPPlannerViewDay::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    // The press is counted even when it is refused, and the real day view never sees it, so
    // pressing changes no selection in these tests.
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override
    {
        ++m_presses;
        return m_bTakePress ? TRUE : FALSE;
    }
    // A code of 0 or more replaces the real hit test at every point; a negative one, the default,
    // leaves it in force.
    int HitTest(const CPoint& point) const override
    {
        return m_nHitCode >= 0 ? m_nHitCode : CZUDPPlannerViewDay::HitTest(point);
    }
    // Counts the call instead of moving an appointment back, so a capture can be cancelled without
    // an appointment having been dragged.
    void RestoreCapturedAppointment() override { ++m_restored; }
    // Presents each capture as the move of an appointment. With this answer the escape case
    // further down expects one restoring call.
    BOOL IsCaptureMove() const override { return TRUE; }

    BOOL m_bTakePress = TRUE;
    int m_nHitCode = -1;
    int m_presses = 0;
    int m_restored = 0;
};

class CCountedWorkWeekView : public CZUDPPlannerViewWorkWeek {
public:
    ~CCountedWorkWeekView() override { ++g_ctrlViewsDeleted; }
};

// A control whose views count their deletions and whose view of one type
// can be made to fail.
class CTestPlannerCtrl : public CZUDPPlannerManagerCtrl {
public:
    using CZUDPPlannerManagerCtrl::CZUDPPlannerManagerCtrl;
    // Set it between construction and window creation, because the views are made while the window
    // is created. The default of -1 equals none of the five view types, so nothing fails.
    int m_nFailType = -1;
    // Chooses the kind of failure: FALSE gives no view at all, TRUE gives a week view where
    // another class was asked for.
    BOOL m_bWrongClass = FALSE;
    CZUDPPlannerView* CreateView(int nType) override
    {
        // The wrongly classed view is a plain week view that does not count its deletion, so the
        // expected number of deletions is the same for both kinds of failure.
        if (nType == m_nFailType)
            return m_bWrongClass ? new CZUDPPlannerViewWeek : nullptr;
        if (nType == TypeDay)
            return new CCountedDayView;
        if (nType == TypeWorkWeek)
            return new CCountedWorkWeekView;
        return CZUDPPlannerManagerCtrl::CreateView(nType);
    }
    // The cast holds because CreateView makes this class for TypeDay. Before the window is created
    // and after it is destroyed there is no such view.
    CCountedDayView* Day() const { return static_cast<CCountedDayView*>(GetView(TypeDay)); }
};

// Starts from the 24-hour locale of the planner tests and replaces three entries. The clock entry
// is the one the planner takes its first day of the week from; the two date entries keep date
// texts independent of the machine.
std::map<DWORD, std::string> CtrlLocale(const char* clock)
{
    std::map<DWORD, std::string> locale = plannertest::Locale24();
    locale[LOCALE_ITIME] = clock;
    locale[LOCALE_SDATE] = "/";
    locale[LOCALE_IDATE] = "0";
    return locale;
}

// Holds one control and its parent with the time, the timers and the mouse position under the
// test's command. Call Make or MakeWindow before Add or SetCursor, since both work on m_ctrl.
class PlannerCtrlTest : public ::testing::Test {
protected:
    // The clock stands still at kCtrlNow, and a timer request is answered with its own id without
    // starting anything, so no timer message can arrive in the middle of a test.
    PlannerCtrlTest()
        : m_clock(g_plannerSeams.now, [] { return kCtrlNow; }),
          m_setTimer(g_frameworkSeams.setTimer, [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; }),
          m_killTimer(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; }),
          m_cursor(g_frameworkSeams.cursorPos, [this](POINT* p) {
              *p = m_cursorScreen;
              return TRUE;
          })
    {
        // The counter is global and views are also deleted when a fixture ends, so the count of
        // the test before has to be dropped.
        g_ctrlViewsDeleted = 0;
    }
    // The control goes before its parent, because it still reports the emptying of its storage to
    // it. This is done here and not left to the members: the seams are declared after m_ctrl and
    // would be restored before the control was deleted.
    ~PlannerCtrlTest() override
    {
        if (m_ctrl && m_ctrl->GetSafeHwnd() != nullptr)
            m_ctrl->DestroyWindow();
        m_ctrl.reset();
        if (m_parent.GetSafeHwnd() != nullptr)
            m_parent.DestroyWindow();
    }

    // A control made under the locale's clock setting ("1" Monday first,
    // "0" Sunday first), not yet created.
    CTestPlannerCtrl& Make(const char* clock = "1", CRuntimeClass* pStorage = nullptr)
    {
        if (m_ctrl && m_ctrl->GetSafeHwnd() != nullptr)
            m_ctrl->DestroyWindow();
        // A reference returned by an earlier Make or MakeWindow ends here, so a test that makes a
        // second control may no longer use the first.
        m_ctrl.reset();
        // The old locale scope goes first: it restores what it replaced.
        m_locale.reset();
        m_locale.reset(new plannertest::ScopedPlannerLocale(CtrlLocale(clock)));
        // Constructed only after the new locale is in force, so whatever the control reads from
        // the locale comes from the given clock setting.
        m_ctrl.reset(new CTestPlannerCtrl(pStorage));
        return *m_ctrl;
    }
    // Its window in a parent of 700 x 500.
    bool CreateWindowFor(CTestPlannerCtrl& ctrl)
    {
        // The parent is made once and serves every later control of the test. It is never given
        // WS_VISIBLE here, so the control has the visible style without being visible on the
        // screen.
        if (m_parent.GetSafeHwnd() == nullptr &&
            !m_parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500, nullptr,
                               nullptr))
            return false;
        return ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parent, 100) != FALSE;
    }
    CTestPlannerCtrl& MakeWindow(const char* clock = "1", CRuntimeClass* pStorage = nullptr)
    {
        CTestPlannerCtrl& ctrl = Make(clock, pStorage);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(CreateWindowFor(ctrl));
        // What the creation reported is dropped, so the counts in a test start with the test's own
        // first action.
        m_parent.m_received.clear();
        return ctrl;
    }
    // Goes through the control and asks for a re-query, so the appointment is in the query at once
    // if its day is shown. The storage owns it; the returned pointer is good until the appointment
    // is removed or the storage is emptied or replaced.
    CZUDPAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text = "",
                          BOOL bAllDay = FALSE)
    {
        auto* app = new CZUDPAppointment;
        app->SetInterval(start, finish);
        app->SetDescription(text);
        app->SetAllDay(bAllDay);
        EXPECT_TRUE(m_ctrl->AddAppointment(app, TRUE, FALSE));
        return app;
    }
    // The replaced cursor function answers in screen coordinates, as GetCursorPos does, so the
    // client point is converted through the control's window, which has to exist.
    void SetCursor(CPoint client)
    {
        POINT p = client;
        ::ClientToScreen(m_ctrl->GetSafeHwnd(), &p);
        m_cursorScreen = p;
    }

    CPlannerCtrlParent m_parent;
    std::unique_ptr<plannertest::ScopedPlannerLocale> m_locale;
    std::unique_ptr<CTestPlannerCtrl> m_ctrl;
    POINT m_cursorScreen = {};
    ScopedSeam<COleDateTime()> m_clock;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer;
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer;
    ScopedSeam<BOOL(POINT*)> m_cursor;
};

} // namespace

// ---- creation -------------------------------------------------------------------------------

TEST_F(PlannerCtrlTest, CreationMakesTheFiveViewsAndShowsTodayWithTheWorkingDaySelection)
{
    struct Case {
        // The digits after the point are minutes, not a fraction of an hour: 8.45 is 08:45, which
        // 30-minute rows cut to 08:30. Read as a fraction it would be 08:27 and give 08:00.
        double start;
        int unit;
        COleDateTime expected;
    };
    const Case cases[] = {
        { 9.0, 0, Date(2024, 5, 15, 9, 0, 0) },
        { 9.30, 3, Date(2024, 5, 15, 9, 30, 0) },    // 15-minute rows
        { 9.30, 0, Date(2024, 5, 15, 9, 0, 0) },     // 60-minute rows cut the minutes
        { 8.45, 1, Date(2024, 5, 15, 8, 30, 0) },    // 30-minute rows
    };
    for (const Case& c : cases) {
        CTestPlannerCtrl& ctrl = Make();
        // Both settings have to be in place before the window is created, because the creation
        // makes the first selection from them.
        ctrl.m_dblWorkingStart = c.start;
        ctrl.m_TimeScale = c.unit;
        ASSERT_TRUE(CreateWindowFor(ctrl));
        EXPECT_EQ(0, ctrl.GetType());
        EXPECT_EQ(ctrl.GetView(0), ctrl.GetCurrentView());
        EXPECT_TRUE(ctrl.GetDate() == Date(2024, 5, 15)) << Text(ctrl.GetDate());
        EXPECT_EQ(1, ctrl.GetViewDuration());
        EXPECT_TRUE(ctrl.GetSelectionStart() == c.expected)
            << c.start << " unit " << c.unit << ": " << Text(ctrl.GetSelectionStart());
        // The day view selects whole rows: the end is the row's last second.
        const int minutes = CZUDPPlannerView::GetTimeScaleMinutes(c.unit);
        // With 15-minute rows a start of 09:30:00 gives 14 minutes and 59 seconds more, 09:44:59.
        // With 60-minute rows 09:00:00 ends at 09:59:59.
        EXPECT_TRUE(ctrl.GetSelectionEnd() == c.expected + COleDateTimeSpan(0, 0, minutes - 1, 59))
            << Text(ctrl.GetSelectionEnd());
        ctrl.DestroyWindow();
    }
    CTestPlannerCtrl& ctrl = MakeWindow();
    EXPECT_TRUE(ctrl.GetView(1)->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewWorkWeek)));
    EXPECT_TRUE(ctrl.GetView(2)->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewWeek)));
    EXPECT_TRUE(ctrl.GetView(3)->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewMonth)));
    EXPECT_TRUE(ctrl.GetView(4)->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewMulti)));
    // One past the last type and one before the first: both ends of the range answer null.
    EXPECT_EQ(nullptr, ctrl.GetView(5));
    EXPECT_EQ(nullptr, ctrl.GetView(-1));
}

TEST_F(PlannerCtrlTest, AViewThatCannotBeMadeFailsTheCreationAndTheViewsMadeBeforeAreDeleted)
{
    for (BOOL wrongClass : { FALSE, TRUE }) {
        // The successful second creation of the round before deleted two counted views as well, so
        // the count starts again.
        g_ctrlViewsDeleted = 0;
        CTestPlannerCtrl& ctrl = Make();
        // The views are made in the order of their types. When type 3 fails, the counted day and
        // work-week views exist, and so does a week view that is not counted.
        ctrl.m_nFailType = 3;
        ctrl.m_bWrongClass = wrongClass;
        EXPECT_FALSE(CreateWindowFor(ctrl));
        EXPECT_EQ(nullptr, ctrl.GetSafeHwnd());
        // The day and work-week views made before the month view went.
        EXPECT_EQ(2, g_ctrlViewsDeleted) << "wrong class " << wrongClass;
        // Null here means that the failed creation also cleared its pointers. A pointer left to a
        // deleted view would show up as a non-null one.
        EXPECT_EQ(nullptr, ctrl.GetView(0));
        EXPECT_EQ(nullptr, ctrl.GetCurrentView());
        // A second creation that succeeds makes its own views.
        ctrl.m_nFailType = -1;
        EXPECT_TRUE(CreateWindowFor(ctrl));
        EXPECT_NE(nullptr, ctrl.GetView(0));
        ctrl.DestroyWindow();
    }
}

TEST_F(PlannerCtrlTest, FirstDayOfWeekFollowsTheLocaleClockAndIsSundayWithoutOne)
{
    // Only the setting "1" gives Monday. The empty text and the unexpected "2" fall back to
    // Sunday, the same as "0".
    const std::pair<const char*, int> cases[] = { { "1", 1 }, { "0", 0 }, { "", 0 }, { "2", 0 } };
    for (const auto& c : cases) {
        plannertest::ScopedPlannerLocale locale({ { LOCALE_ITIME, c.first } });
        // Constructed under each locale before the static function is asked; no window is needed
        // for it.
        CZUDPPlannerManagerCtrl ctrl;
        EXPECT_EQ(c.second, CZUDPPlannerManagerCtrl::GetFirstDayOfWeek()) << "\"" << c.first << "\"";
    }
}

// ---- views and dates ------------------------------------------------------------------------

TEST_F(PlannerCtrlTest, DateIntervalsChooseTheViewByTheirDays)
{
    struct Case {
        const char* name;
        const char* clock;
        COleDateTime start;
        COleDateTime end;
        int type;
        COleDateTime shownStart;
        int days;
    };
    // Both end days count, so the 14th to the 16th is three days. Seven days become the week view
    // only when they begin on the locale's first day: Tuesday to Monday stays in the day view.
    // More than seven go to the month view.
    const Case cases[] = {
        { "Monday to Sunday", "1", Date(2024, 5, 13), Date(2024, 5, 19), 2, Date(2024, 5, 13), 7 },
        { "Sunday to Saturday, Sunday first", "0", Date(2024, 5, 12), Date(2024, 5, 18), 2, Date(2024, 5, 13), 7 },
        { "a week less 0.4 s", "1", Date(2024, 5, 13), plannertest::Seconds(Date(2024, 5, 19), -0.4), 2,
          Date(2024, 5, 13), 7 },
        { "Tuesday to Monday", "1", Date(2024, 5, 14), Date(2024, 5, 20), 0, Date(2024, 5, 14), 7 },
        { "three days", "1", Date(2024, 5, 14), Date(2024, 5, 16), 0, Date(2024, 5, 14), 3 },
        { "eight days", "1", Date(2024, 5, 13), Date(2024, 5, 20), 3, COleDateTime(), 0 },
    };
    for (const Case& c : cases) {
        CTestPlannerCtrl& ctrl = MakeWindow(c.clock);
        // In the case that is 0.4 seconds short, the end lies at 18 May 23:59:59.6. It has to be
        // taken as the 19th, because cutting off the time would leave six days and the day view.
        ctrl.SetDateInterval(c.start, c.end, FALSE);
        EXPECT_EQ(c.type, ctrl.GetType()) << c.name;
        // Zero days marks the month case, whose shown range is not compared here.
        if (c.days > 0) {
            EXPECT_TRUE(ctrl.GetDateStart() == c.shownStart) << c.name << ": " << Text(ctrl.GetDateStart());
            EXPECT_EQ(c.days, ctrl.GetViewDuration()) << c.name;
        }
        // One report is expected even where the interval also changes the view type.
        EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_DATE_CHANGED)) << c.name;
        ctrl.DestroyWindow();
        m_parent.m_received.clear();
    }
}

TEST_F(PlannerCtrlTest, SevenDaysAsDaysKeepsACalendarWeekInTheDayView)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    // The interval below is the one that chooses the week view in the test before; this setting
    // alone makes the difference.
    ctrl.SetSevenDaysAsDays(TRUE);
    ctrl.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 19), FALSE);
    EXPECT_EQ(0, ctrl.GetType());
    EXPECT_EQ(7, ctrl.GetViewDuration());
}

TEST_F(PlannerCtrlTest, SetDateInTheDayViewCarriesTheTimeOfTheSelection)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ctrl.GetCurrentView()->SetSelection(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 30, 0), FALSE);
    // The day view selects whole rows and may move the given end, so the end it really holds is
    // read back for the comparison.
    const COleDateTime end = ctrl.GetSelectionEnd();
    ctrl.SetDate(Date(2024, 5, 20, 16, 0, 0), FALSE);
    EXPECT_TRUE(ctrl.GetDate() == Date(2024, 5, 20));
    EXPECT_TRUE(ctrl.GetDateStart() == Date(2024, 5, 20));
    // The 16:00 passed to SetDate is ignored. The selection keeps its own 11:00 and moves by the
    // five days from the 15th to the 20th, and its end moves by the same amount.
    EXPECT_TRUE(ctrl.GetSelectionStart() == Date(2024, 5, 20, 11, 0, 0)) << Text(ctrl.GetSelectionStart());
    EXPECT_TRUE(ctrl.GetSelectionEnd() == end + COleDateTimeSpan(5.0)) << Text(ctrl.GetSelectionEnd());
    EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_DATE_CHANGED));

    // The same day again reports nothing.
    m_parent.m_received.clear();
    // Another time on the same day is no change of date, so not a single message may arrive.
    ctrl.SetDate(Date(2024, 5, 20, 8, 0, 0), FALSE);
    EXPECT_TRUE(m_parent.m_received.empty());

    // Inside a range of several days only the current date moves.
    ctrl.SetDateInterval(Date(2024, 5, 20), Date(2024, 5, 22), FALSE);
    ctrl.SetDate(Date(2024, 5, 21), FALSE);
    EXPECT_TRUE(ctrl.GetDateStart() == Date(2024, 5, 20));
    EXPECT_TRUE(ctrl.GetDate() == Date(2024, 5, 21));
    EXPECT_EQ(3, ctrl.GetViewDuration());
}

TEST_F(PlannerCtrlTest, SetDateOnTheShownMonthPageMovesOnlyTheCurrentDate)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPPlannerView* month = ctrl.GetView(3);
    // The page is given by hand before the view is shown: five whole weeks, from Monday 29 April
    // to Sunday 2 June, so that 22 May surely lies on it.
    month->m_dtDateStart = Date(2024, 4, 29);
    month->m_dtDateEnd = Date(2024, 6, 2, 23, 59, 59);
    ctrl.SetType(3, FALSE);
    ASSERT_EQ(3, ctrl.GetType());
    m_parent.m_received.clear();
    ctrl.SetDate(Date(2024, 5, 22), FALSE);
    EXPECT_TRUE(ctrl.GetDateStart() == Date(2024, 4, 29));
    EXPECT_TRUE(ctrl.GetDate() == Date(2024, 5, 22));
    // The month view selects whole days.
    EXPECT_TRUE(ctrl.GetSelectionStart() == Date(2024, 5, 22));
    EXPECT_TRUE(ctrl.GetSelectionEnd() == Date(2024, 5, 22, 23, 59, 59));
    EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_DATE_CHANGED));
}

TEST_F(PlannerCtrlTest, SetDateToAHiddenDayOfTheWorkWeekOnlyReportsTheDateChange)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    // The work week keeps its own dates while it is not shown.
    ctrl.GetView(1)->SetDate(Date(2024, 5, 15));
    ctrl.SetType(1, FALSE);
    ASSERT_EQ(1, ctrl.GetType());
    // The 15th is a Wednesday, and the work week shown for it begins on Monday the 13th.
    EXPECT_TRUE(ctrl.GetDateStart() == Date(2024, 5, 13)) << Text(ctrl.GetDateStart());
    // The state is remembered first, because the call below must leave the date, the range and the
    // selection as they are.
    const COleDateTime date = ctrl.GetDate();
    const COleDateTime selection = ctrl.GetSelectionStart();
    m_parent.m_received.clear();
    ctrl.SetDate(Date(2024, 5, 18), FALSE);   // the Saturday
    EXPECT_TRUE(ctrl.GetDate() == date);
    EXPECT_TRUE(ctrl.GetDateStart() == Date(2024, 5, 13));
    EXPECT_TRUE(ctrl.GetSelectionStart() == selection);
    // The size of the whole list is checked, not one message's count, so a report of any other
    // kind would fail here too.
    ASSERT_EQ(1u, m_parent.m_received.size());
    EXPECT_EQ(ZUDP_PLANNER_DATE_CHANGED, m_parent.m_received[0].message);
}

TEST_F(PlannerCtrlTest, SwitchingViewsReportsTheTypesAndTheWeekToDayPutsTheSelectionAtTheWorkingDayStart)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ctrl.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 19), FALSE);
    ASSERT_EQ(2, ctrl.GetType());
    m_parent.m_received.clear();
    ctrl.SetType(0, FALSE);
    EXPECT_EQ(0, ctrl.GetType());
    ASSERT_EQ(1, m_parent.Count(ZUDP_PLANNER_TYPE_CHANGED));
    // The old type travels in wParam and the new one in lParam. Index 0 also requires this report
    // to come before others that the switch may cause.
    EXPECT_EQ(2u, m_parent.m_received[0].wParam);
    EXPECT_EQ(0, m_parent.m_received[0].lParam);
    // The test does not fix which day the day view shows after the week, so the expected selection
    // is built on the start the view reports.
    const COleDateTime start = ctrl.GetDateStart();
    // The working day starts at 9 here and the rows are an hour long, so the selected row is
    // 09:00:00 to 09:59:59.
    EXPECT_TRUE(ctrl.GetSelectionStart() == start + COleDateTimeSpan(0, 9, 0, 0)) << Text(ctrl.GetSelectionStart());
    EXPECT_TRUE(ctrl.GetSelectionEnd() == start + COleDateTimeSpan(0, 9, 59, 59)) << Text(ctrl.GetSelectionEnd());
}

// Changing the view or the dates holds the control's painting meanwhile: a
// hidden control (a page not shown yet) stays hidden, a shown one is shown
// and painted again after each change.
TEST_F(PlannerCtrlTest, ViewAndDateChangesLeaveAHiddenControlHidden)
{
    struct Step {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything; each
        // gets the control of the current round.
        void (*run)(CTestPlannerCtrl&);
    };
    // The steps run one after the other on the same control, so their order matters: the Saturday
    // is a hidden day only because the step before switched to the work week.
    const Step steps[] = {
        { "week view", [](CTestPlannerCtrl& c) { c.SetType(2, TRUE); } },
        { "a date on another page", [](CTestPlannerCtrl& c) { c.SetDate(Date(2024, 7, 3), TRUE); } },
        { "a calendar week", [](CTestPlannerCtrl& c) { c.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 19), TRUE); } },
        { "three days", [](CTestPlannerCtrl& c) { c.SetDateInterval(Date(2024, 5, 14), Date(2024, 5, 16), TRUE); } },
        { "eight days", [](CTestPlannerCtrl& c) { c.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 20), TRUE); } },
        { "work week", [](CTestPlannerCtrl& c) { c.SetType(1, TRUE); } },
        { "its hidden Saturday", [](CTestPlannerCtrl& c) { c.SetDate(Date(2024, 5, 18), TRUE); } },
    };
    for (bool shown : {false, true}) {
        CTestPlannerCtrl& ctrl = MakeWindow();
        ctrl.ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
        for (const Step& step : steps) {
            step.run(ctrl);
            // The style bit is read and not IsWindowVisible, which would be FALSE in both rounds
            // because the parent is not shown. WM_SETREDRAW works through this same bit: switching
            // drawing on again sets it even on a window that was hidden.
            EXPECT_EQ(shown, (ctrl.GetStyle() & WS_VISIBLE) != 0) << step.name << (shown ? ", shown" : ", hidden");
        }
    }
}

TEST_F(PlannerCtrlTest, TypesOutsideTheFiveAndTheMultiResourceViewWithoutItsStorageChangeNothing)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    // Type 4 exists but is refused for lack of a multi-resource storage, and 0 is already the
    // current type. The others lie outside the range.
    for (int type : { 4, 5, -1, 1000, 0 }) {
        ctrl.SetType(type, TRUE);
        EXPECT_EQ(0, ctrl.GetType()) << type;
        EXPECT_EQ(ctrl.GetView(0), ctrl.GetCurrentView()) << type;
    }
    EXPECT_EQ(0, m_parent.Count(ZUDP_PLANNER_TYPE_CHANGED));

    // Making this control deletes the one above, so the first reference must not be used from here
    // on.
    CTestPlannerCtrl& multi = MakeWindow("1", RUNTIME_CLASS(CZUDPAppointmentMultiStorage));
    multi.SetType(4, FALSE);
    EXPECT_EQ(4, multi.GetType());
}

TEST_F(PlannerCtrlTest, SwitchingViewsKeepsTheSelectedAppointmentsThatAreStillShown)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    ctrl.SelectAppointment(a, TRUE, FALSE);
    // Gives the hidden work week the date of A before the switch. Otherwise it would show its own
    // week, and A might not be in the new query and would lose its selection.
    ctrl.GetView(1)->SetDate(Date(2024, 5, 15));
    ctrl.SetType(1, FALSE);
    ASSERT_EQ(1, ctrl.GetSelectedAppointmentsCount());
    EXPECT_EQ(a, ctrl.GetSelectedAppointments().GetHead());
}

// ---- lifecycle ------------------------------------------------------------------------------

TEST_F(PlannerCtrlTest, DestroyingTheWindowEmptiesTheStorageOnceAndLeavesQuietGetters)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    ctrl.SelectAppointment(a, TRUE, FALSE);
    // Clears the earlier reports so that the count below covers the destruction alone.
    m_parent.m_received.clear();
    ctrl.DestroyWindow();
    EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS));
    // The storage object outlives the window; only its contents go.
    EXPECT_TRUE(ctrl.GetStorage()->IsEmpty());
    EXPECT_EQ(nullptr, ctrl.GetCurrentView());
    EXPECT_EQ(nullptr, ctrl.GetView(0));
    EXPECT_EQ(0, ctrl.GetSelectedAppointmentsCount());
    EXPECT_EQ(0, ctrl.GetQueriedAppointments().GetSize());
    // Nothing reads a deleted view.
    EXPECT_TRUE(ctrl.GetDate() == COleDateTime(0.0));
    EXPECT_TRUE(ctrl.GetSelectionStart() == COleDateTime(0.0));
    EXPECT_EQ(0, ctrl.GetViewDuration());
    EXPECT_EQ(0, ctrl.HitTest(CPoint(10, 10)));
    EXPECT_TRUE(ctrl.GetViewRect().IsRectEmpty());
    // The setters and layout calls have no view to work on any more. They are expected to return
    // without effect and to leave the type at 0.
    ctrl.SetType(1, TRUE);
    ctrl.SetDate(Date(2024, 6, 1), TRUE);
    ctrl.SetDateInterval(Date(2024, 6, 1), Date(2024, 6, 3), TRUE);
    ctrl.RequeryAppointments();
    ctrl.AdjustLayout(TRUE);
    EXPECT_EQ(0, ctrl.GetType());
    EXPECT_EQ(2, g_ctrlViewsDeleted);   // the counted day and work-week views went with the others
}

TEST_F(PlannerCtrlTest, ANewStorageForgetsTheSelectionAndTheQueryOfTheOldOne)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    ctrl.SelectAppointment(a, TRUE, FALSE);
    ASSERT_EQ(1, ctrl.GetQueriedAppointments().GetSize());

    // The old storage takes its appointments with it, so the pointer to A is dead after this line.
    // The selection and the query held the same pointer and have to be empty.
    ctrl.SetStorageRTC(RUNTIME_CLASS(CZUDPAppointmentStorage), TRUE);
    EXPECT_EQ(0, ctrl.GetSelectedAppointmentsCount());
    EXPECT_EQ(0, ctrl.GetQueriedAppointments().GetSize());
    // Nothing of the old storage is reached any more: editing, painting
    // and Tab work on the new one.
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    CZUDPAppointment* b = Add(Date(2024, 5, 15, 14, 0, 0), Date(2024, 5, 15, 15, 0, 0), "B");
    ASSERT_EQ(1, ctrl.GetQueriedAppointments().GetSize());
    EXPECT_EQ(b, ctrl.GetQueriedAppointments()[0]);

    // Back to a single storage from the multi-resource view: the day view.
    ctrl.SetStorageRTC(RUNTIME_CLASS(CZUDPAppointmentMultiStorage), TRUE);
    EXPECT_TRUE(ctrl.IsMultiResourceStorage());
    ctrl.SetType(4, FALSE);
    ASSERT_EQ(4, ctrl.GetType());
    // A null class asks for the ordinary single storage. The multi-resource view cannot stay
    // without its own storage, so the type falls back to 0.
    ctrl.SetStorageRTC(nullptr, TRUE);
    EXPECT_FALSE(ctrl.IsMultiResourceStorage());
    EXPECT_EQ(0, ctrl.GetType());
}

TEST_F(PlannerCtrlTest, ImagesOfNoWidthAreRefused)
{
    for (int width : { 0, -16 }) {
        EXPECT_FALSE(CZUDPPlannerManagerCtrl::SetImages(17062, width, RGB(255, 0, 255))) << width;
        EXPECT_EQ(0, CZUDPPlannerManagerCtrl::GetImageCount());
        EXPECT_EQ(CSize(0, 0), CZUDPPlannerManagerCtrl::GetImageSize());
    }
    // The images are reached through static functions and so are shared by the controls of the
    // process. Loading the planner's own six again leaves them in place for the tests that follow.
    CZUDPPlannerManagerCtrl::InitImages();
    EXPECT_EQ(6, CZUDPPlannerManagerCtrl::GetImageCount());
}

// ---- calendar link --------------------------------------------------------------------------

TEST_F(PlannerCtrlTest, MarkedDaysStayInsideTheShownRange)
{
    struct Case {
        const char* name;
        COleDateTime start;
        COleDateTime finish;
        BOOL allDay;
        // The first marked day keeps the appointment's start time, and the days after it are given
        // at midnight. An appointment that began before the range starts with the range's first
        // day, also at midnight.
        std::vector<COleDateTime> days;
    };
    const COleDateTime from = Date(2024, 5, 1);
    const COleDateTime to = Date(2024, 6, 30, 23, 59, 59);
    // The finish is exclusive at midnight: 22:00 to 00:00 marks the 15th and not the 16th. An
    // all-day appointment marks nothing at all.
    const Case cases[] = {
        { "22:00 to midnight", Date(2024, 5, 15, 22, 0, 0), Date(2024, 5, 16), FALSE,
          { Date(2024, 5, 15, 22, 0, 0) } },
        { "all day", Date(2024, 5, 15), Date(2024, 5, 16), TRUE, {} },
        { "three days", Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 17, 9, 0, 0), FALSE,
          { Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 16), Date(2024, 5, 17) } },
        { "from before the range", Date(2024, 4, 29, 10, 0, 0), Date(2024, 5, 2, 9, 0, 0), FALSE,
          { Date(2024, 5, 1), Date(2024, 5, 2) } },
        // Running into year 9999 adds the shown days only.
        { "until 9999", Date(2024, 6, 29, 10, 0, 0), Date(9999, 12, 30, 9, 0, 0), FALSE,
          { Date(2024, 6, 29, 10, 0, 0), Date(2024, 6, 30) } },
    };
    for (const Case& c : cases) {
        auto app = plannertest::Appointment(c.start, c.finish, c.name);
        app->SetAllDay(c.allDay);
        CZUDPAppointmentArray apps;
        // The array only borrows the pointer; the appointment belongs to the unique_ptr and ends
        // with the round.
        apps.Add(app.get());
        CArray<DATE, DATE> days;
        // A static function that needs neither a control nor a calendar window. Its result is cut
        // to the range from 1 May to the last second of 30 June.
        CZUDPPlannerManagerCtrl::CollectMarkedDays(apps, from, to, days);
        // The sizes have to agree before the loop, which takes its index from the expected days
        // and reads the collected ones with it.
        ASSERT_EQ(INT_PTR(c.days.size()), days.GetSize()) << c.name;
        for (size_t i = 0; i < c.days.size(); ++i)
            EXPECT_TRUE(COleDateTime(days[INT_PTR(i)]) == c.days[i]) << c.name << " " << i;
    }
}

TEST_F(PlannerCtrlTest, ALinkedCalendarSelectsTheShownDaysAndMarksTheDaysWithAppointments)
{
    struct Case {
        const char* clock;
        COleDateTime weekStart;   // a calendar week of the locale
        COleDateTime first;
    };
    // Week view (always from a Monday): the Monday-first locale selects
    // Monday to Sunday, the Sunday-first one the seven days from the
    // Sunday before.
    const Case cases[] = { { "1", Date(2024, 5, 13), Date(2024, 5, 13) },
                           { "0", Date(2024, 5, 12), Date(2024, 5, 12) } };
    for (const Case& c : cases) {
        CTestPlannerCtrl& ctrl = MakeWindow(c.clock);
        CZUDPCalendar calendar;
        // A hidden calendar is enough, because the test reads its selection and marks and not its
        // picture.
        ASSERT_TRUE(calendar.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 7));
        // One month shown, May 2024; the planner's days are a range.
        calendar.EnableMultipleSelection(TRUE, FALSE);
        calendar.SetFirstMonth(2024, 5, FALSE);
        Add(Date(2024, 5, 14, 10, 0, 0), Date(2024, 5, 14, 11, 0, 0), "A");
        ctrl.SetCalendar(&calendar);
        // Six days are added because both ends count, which makes the seven days of a calendar
        // week in either locale.
        ctrl.SetDateInterval(c.weekStart, c.weekStart + COleDateTimeSpan(6.0), FALSE);
        ASSERT_EQ(2, ctrl.GetType());
        // The week view starts on Monday the 13th in both rounds. In the Sunday-first round the
        // calendar is still expected to select from Sunday the 12th, so the two ranges differ by a
        // day there.
        EXPECT_TRUE(ctrl.GetDateStart() == Date(2024, 5, 13));
        CList<DATE, DATE> selected;
        calendar.GetSelectedDates(selected);
        ASSERT_EQ(7, selected.GetCount()) << c.clock;
        EXPECT_TRUE(COleDateTime(selected.GetHead()) == c.first) << c.clock;
        EXPECT_TRUE(COleDateTime(selected.GetTail()) == c.first + COleDateTimeSpan(6.0));
        EXPECT_TRUE(calendar.IsDateMarked(2024, 5, 14));
        EXPECT_FALSE(calendar.IsDateMarked(2024, 5, 15));
        // The control keeps a pointer to the calendar, which is local to this round, so the link
        // is cut before the calendar goes.
        ctrl.SetCalendar(nullptr);
        calendar.DestroyWindow();
        ctrl.DestroyWindow();
    }
    // Without a calendar window nothing is marked.
    CZUDPCalendar none;
    // This is the control of the last round, whose calendar has been unlinked. A null argument
    // means the linked calendar, so neither call has a window to mark.
    EXPECT_FALSE(m_ctrl->UpdateCalendarMarks(&none));
    EXPECT_FALSE(m_ctrl->UpdateCalendarMarks(nullptr));
}

// ---- input ----------------------------------------------------------------------------------

TEST_F(PlannerCtrlTest, TabMovesTheSelectionThroughTheShownAppointments)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    // Three days are shown so that all three appointments are in the query; Tab goes through the
    // queried ones, not through the storage.
    ctrl.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 15), FALSE);
    CZUDPAppointment* a = Add(Date(2024, 5, 13, 9, 0, 0), Date(2024, 5, 13, 10, 0, 0), "A");
    CZUDPAppointment* b = Add(Date(2024, 5, 14, 9, 0, 0), Date(2024, 5, 14, 10, 0, 0), "B");
    CZUDPAppointment* c = Add(Date(2024, 5, 15, 9, 0, 0), Date(2024, 5, 15, 10, 0, 0), "C");
    // Lists the selection in the order the control keeps it, so the comparisons below also check
    // which appointment was selected, not just how many.
    auto selected = [&] {
        std::vector<CZUDPAppointment*> list;
        auto& sel = ctrl.GetSelectedAppointments();
        for (POSITION pos = sel.GetHeadPosition(); pos != nullptr;)
            list.push_back(sel.GetNext(pos));
        return list;
    };
    using List = std::vector<CZUDPAppointment*>;
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(List{ a }, selected());
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(List{ b }, selected());
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(List{ c }, selected());
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB, 0);   // past the last: cleared
    EXPECT_EQ(List{}, selected());
    // The order of these two calls decides the outcome: C is selected last and is the one that
    // stays. With two selected, Tab narrows the selection instead of stepping on.
    ctrl.SelectAppointment(a, TRUE, FALSE);
    ctrl.SelectAppointment(c, TRUE, FALSE);
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB, 0);   // two selected: the last one stays
    EXPECT_EQ(List{ c }, selected());
}

TEST_F(PlannerCtrlTest, EveryKeyIsReportedWhetherTheViewTookItOrNot)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    // The counted day view takes F2 itself and passes Q on to the real day view, which gives one
    // key for each way through the control.
    for (UINT key : { UINT(VK_F2), UINT('Q') }) {
        m_parent.m_received.clear();
        ctrl.SendMessage(WM_KEYDOWN, key, MAKELPARAM(1, 0x1E));
        ASSERT_EQ(1, m_parent.Count(ZUDP_PLANNER_KEYDOWN)) << key;
        // The report carries the key in wParam and the repeat count and flags in lParam, both
        // unchanged, and it must be the last message of the key press.
        EXPECT_EQ(key, m_parent.m_received.back().wParam);
        EXPECT_EQ(MAKELPARAM(1, 0x1E), m_parent.m_received.back().lParam);
    }
}

TEST_F(PlannerCtrlTest, AHandledPressCapturesTheMouseAndOtherButtonsOrEscapeCancelIt)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    CCountedDayView* day = ctrl.Day();
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        // How often the view is asked to put the dragged appointment back. Only Escape does that;
        // the other ways just end the capture.
        int restored;
    };
    const Case cases[] = {
        { "right button", WM_RBUTTONDOWN, MK_RBUTTON, 0 },
        { "double click", WM_LBUTTONDBLCLK, MK_LBUTTON, 0 },
        { "wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0 },
        { "escape", WM_KEYDOWN, VK_ESCAPE, 1 },
        { "cancel mode", WM_CANCELMODE, 0, 0 },
    };
    for (const Case& c : cases) {
        // The same view serves all cases, so its count starts again for each one.
        day->m_restored = 0;
        // The replaced cursor position is kept equal to the point of the message, so the control
        // finds the same place whichever of the two it reads.
        SetCursor(CPoint(300, 200));
        ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
        ASSERT_TRUE(ctrl.IsCapturing()) << c.name;
        // The control's own state and the system's capture are checked separately, because one
        // could be released while the other stays set.
        EXPECT_EQ(ctrl.GetSafeHwnd(), ::GetCapture()) << c.name;
        EXPECT_EQ(ctrl.GetSafeHwnd(), ::GetFocus()) << c.name;
        ctrl.SendMessage(c.message, c.wParam, 0);
        EXPECT_FALSE(ctrl.IsCapturing()) << c.name;
        EXPECT_NE(ctrl.GetSafeHwnd(), ::GetCapture()) << c.name;
        EXPECT_EQ(c.restored, day->m_restored) << c.name;
    }
    // A press the view does not handle captures nothing.
    day->m_bTakePress = FALSE;
    ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    EXPECT_FALSE(ctrl.IsCapturing());
}

TEST_F(PlannerCtrlTest, MovingPastTheDragRectangleWithASelectionStartsTheDrag)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    SetCursor(CPoint(300, 200));
    ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    ASSERT_TRUE(ctrl.IsCapturing());
    // Nothing selected: no drag however far the mouse goes.
    ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(350, 260));
    EXPECT_FALSE(ctrl.CanStartDragDrop());
    ctrl.SelectAppointment(a, TRUE, FALSE);
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    // Written directly instead of sending a mouse move, so only the decision is asked for and no
    // drag begins. The drag rectangle is centred on the press: with a width of 4, (4 - 1) / 2 puts
    // the point 1 pixel to the right, still inside.
    ctrl.m_ptCaptureCurrent = CPoint(300 + (cx - 1) / 2, 200);   // still inside
    EXPECT_FALSE(ctrl.CanStartDragDrop());
    // With a height of 4 this is 200 - 2 - 1 = 197, three pixels above the press and outside the
    // rectangle, while the horizontal distance is zero. Leaving it in one direction is enough.
    ctrl.m_ptCaptureCurrent = CPoint(300, 200 - cy / 2 - 1);     // just above it
    EXPECT_TRUE(ctrl.CanStartDragDrop());
    ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_FALSE(ctrl.IsCapturing());
}

TEST_F(PlannerCtrlTest, CaptionAndIconClicksAreOfferedToTheParentFirst)
{
    struct Case {
        const char* name;
        int code;
        UINT message;
        // Any reply but 0 means that the parent dealt with the click; then the view must not get
        // the press.
        LRESULT reply;
        int presses;   // the press reached the view
    };
    const Case cases[] = {
        { "caption, parent takes it", 7, ZUDP_PLANNER_DAYCAPTION_CLICK, 1, 0 },
        { "caption, parent leaves it", 7, ZUDP_PLANNER_DAYCAPTION_CLICK, 0, 1 },
        { "up icon, parent takes it", 9, ZUDP_PLANNER_ICONUPDOWN_CLICK, 1, 0 },
        { "down icon, parent leaves it", 10, ZUDP_PLANNER_ICONUPDOWN_CLICK, 0, 1 },
    };
    for (const Case& c : cases) {
        CTestPlannerCtrl& ctrl = MakeWindow();
        CCountedDayView* day = ctrl.Day();
        day->m_nHitCode = c.code;
        // The view refuses the press, so no capture starts in the cases where the press does reach
        // it.
        day->m_bTakePress = FALSE;
        m_parent.m_replies[c.message] = c.reply;
        ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
        ASSERT_EQ(1, m_parent.Count(c.message)) << c.name;
        // The up and down icons share one message and are told apart by the hit code in wParam.
        // The caption message is not checked for it.
        if (c.code >= 9) {
            EXPECT_EQ(WPARAM(c.code), m_parent.m_received.back().wParam) << c.name;
        }
        EXPECT_EQ(c.presses, day->m_presses) << c.name;
        m_parent.m_replies.clear();
        ctrl.DestroyWindow();
    }
}

TEST_F(PlannerCtrlTest, ToolTipTextIsGivenOnlyToTheControlsOwnToolTip)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ASSERT_NE(nullptr, ctrl.GetToolTipCtrl());
    ctrl.AddToolTip(CRect(10, 10, 50, 30));
    // Tool ids count from 1, so the id 1 used below is that of a real tool. The refusal then has
    // to come from the sender's window and not from an unknown id.
    ASSERT_EQ(1, ctrl.GetToolCount());
    CWnd foreign;
    ASSERT_TRUE(foreign.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = foreign.GetSafeHwnd();
    info.hdr.idFrom = 1;
    info.hdr.code = TTN_NEEDTEXTA;
    EXPECT_EQ(0, ctrl.SendMessage(WM_NOTIFY, 1, LPARAM(&info)));
    EXPECT_EQ(nullptr, info.lpszText);
    foreign.DestroyWindow();
}

TEST_F(PlannerCtrlTest, UpdatingToolTipsOfThePlannerKindRecreatesTheToolTipAndItsTools)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ctrl.SetFullToolTips(TRUE);
    Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    // The text rectangles are those of the last paint.
    trovtest::DibCanvas canvas(700, 500);
    // The order matters: the layout places the appointments, the paint records their text
    // rectangles, and only then can the tools be made from them. WM_PRINTCLIENT does the painting
    // without waiting for the window to be shown.
    ctrl.AdjustLayout(FALSE);
    ctrl.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    ctrl.UpdateToolTips();
    const int tools = ctrl.GetToolCount();
    EXPECT_GE(tools, 1);
    // The window handle is remembered to tell a tooltip that was kept from one that was made anew.
    HWND before = ctrl.GetToolTipCtrl()->GetSafeHwnd();

    // The kinds are bits in wParam. Without the planner's bit the message must leave both the
    // window and its tools alone.
    ctrl.SendMessage(ZUDM_UPDATETOOLTIPS, TIPKIND_TOOLBAR, 0);
    EXPECT_EQ(before, ctrl.GetToolTipCtrl()->GetSafeHwnd());
    EXPECT_EQ(tools, ctrl.GetToolCount());

    // Another kind set beside the planner's must not hide it. The old tooltip window is gone
    // afterwards, and the new one has to get the same number of tools.
    ctrl.SendMessage(ZUDM_UPDATETOOLTIPS, TIPKIND_PLANNER | TIPKIND_TOOLBAR, 0);
    ASSERT_NE(nullptr, ctrl.GetToolTipCtrl());
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_TRUE(::IsWindow(ctrl.GetToolTipCtrl()->GetSafeHwnd()));
    EXPECT_EQ(tools, ctrl.GetToolCount());
    // Compares the control's own count with what the new tooltip window really holds.
    EXPECT_EQ(tools, int(ctrl.GetToolTipCtrl()->SendMessage(TTM_GETTOOLCOUNT)));

    // Without tooltips shown no tools are made.
    ctrl.SetShowToolTips(FALSE);
    EXPECT_EQ(0, ctrl.GetToolCount());
}

namespace {

// The tools the control's tooltip holds, by id.
std::vector<std::pair<UINT_PTR, CRect>> ToolsOf(CZUDPPlannerManagerCtrl& ctrl)
{
    std::vector<std::pair<UINT_PTR, CRect>> tools;
    HWND tip = ctrl.GetToolTipCtrl()->GetSafeHwnd();
    const int count = int(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TOOLINFOA info = {};
        // The tooltip uses the size to recognise the version of the structure, so it has to be set
        // before the request.
        info.cbSize = sizeof(info);
        if (::SendMessageA(tip, TTM_ENUMTOOLSA, WPARAM(i), LPARAM(&info)) != 0)
            tools.emplace_back(info.uId, CRect(info.rect));
    }
    // Sorted by id so that two sets can be compared entry by entry, even when tools were added and
    // removed in a different order.
    std::sort(tools.begin(), tools.end(),
              [](const std::pair<UINT_PTR, CRect>& a, const std::pair<UINT_PTR, CRect>& b) { return a.first < b.first; });
    return tools;
}

} // namespace

TEST_F(PlannerCtrlTest, ToolsFollowEachLayoutAsAFreshSetWouldWhateverMovesComesOrGoes)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ctrl.SetFullToolTips(TRUE);
    ASSERT_NE(nullptr, ctrl.GetToolTipCtrl());
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 9, 0, 0), Date(2024, 5, 15, 10, 0, 0), "A");
    CZUDPAppointment* b = Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "B");
    trovtest::DibCanvas canvas(700, 500);
    // Tool rectangles come from the paint and the paint follows the layout, so the two are always
    // done together in this order.
    auto paint = [&] {
        ctrl.AdjustLayout(FALSE);
        ctrl.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    };
    // What the tooltip holds after each step must be what a tooltip built
    // from nothing holds for the same layout: ids 1..n with the same
    // rectangles and no leftovers.
    auto expectAsFresh = [&](const char* step) {
        // The set under test is read before it is cleared. Afterwards the freshly built set stays
        // in the tooltip, so the next step starts from that one.
        const auto kept = ToolsOf(ctrl);
        EXPECT_EQ(int(kept.size()), ctrl.GetToolCount()) << step;
        ctrl.ClearToolTips();
        EXPECT_TRUE(ToolsOf(ctrl).empty()) << step;
        ctrl.UpdateToolTips();
        const auto fresh = ToolsOf(ctrl);
        // Inside a lambda this returns from the lambda only; it keeps the loop below from reading
        // past the shorter list.
        ASSERT_EQ(fresh.size(), kept.size()) << step;
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(fresh[i].first, kept[i].first) << step;
            EXPECT_EQ(fresh[i].second, kept[i].second) << step;
        }
    };
    paint();
    // UpdateToolTips has not been called yet: layout and paint alone are expected to have made one
    // tool for each of the two appointments.
    ASSERT_EQ(2, ctrl.GetToolCount());
    expectAsFresh("first paint");

    // The same layout again changes nothing.
    const auto before = ToolsOf(ctrl);
    paint();
    EXPECT_EQ(before, ToolsOf(ctrl));

    // UpdateAppointment wants the start the appointment had before, so it is saved before
    // SetInterval overwrites it.
    const COleDateTime oldStart = a->GetStart();
    a->SetInterval(Date(2024, 5, 15, 14, 0, 0), Date(2024, 5, 15, 16, 0, 0));
    ASSERT_TRUE(ctrl.UpdateAppointment(a, oldStart, TRUE, FALSE));
    paint();
    EXPECT_NE(before, ToolsOf(ctrl));
    expectAsFresh("moved");

    // C overlaps B, so besides the new tool the rectangle of one that already exists may change as
    // well.
    Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 30, 0), "C");
    paint();
    EXPECT_EQ(3, ctrl.GetToolCount());
    expectAsFresh("added");

    ctrl.SelectAppointment(b, TRUE, FALSE);
    // This deletes B, and the pointer must not be used after it. The remaining tools have to close
    // up to ids 1 and 2.
    ctrl.RemoveSelectedAppointments(TRUE, FALSE);
    paint();
    EXPECT_EQ(2, ctrl.GetToolCount());
    expectAsFresh("removed");
}

TEST_F(PlannerCtrlTest, EachPaintShowsExactlyWhatTheViewDrawsWhateverThePaintBeforeLeft)
{
    // The control draws on a surface it keeps between paints: nothing of
    // an earlier picture may show through the next one.
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 9, 0, 0), Date(2024, 5, 15, 10, 0, 0), "Early");
    Add(Date(2024, 5, 15, 13, 0, 0), Date(2024, 5, 15, 15, 0, 0), "Afternoon");
    trovtest::DibCanvas viaControl(700, 500), direct(700, 500);
    ctrl.AdjustLayout(FALSE);
    // The first paint leaves a picture with "Early" at 09:00 on the control's kept surface. The
    // appointment then moves to 16:00, so any remains of the old place would show up in the second
    // paint.
    ctrl.SendMessage(WM_PRINTCLIENT, WPARAM(viaControl.Dc()), PRF_CLIENT);

    const COleDateTime oldStart = a->GetStart();
    a->SetInterval(Date(2024, 5, 15, 16, 0, 0), Date(2024, 5, 15, 17, 30, 0));
    ASSERT_TRUE(ctrl.UpdateAppointment(a, oldStart, TRUE, FALSE));
    ctrl.AdjustLayout(FALSE);
    // An unlikely colour, so that pixels the control does not paint can be recognised afterwards.
    viaControl.Fill(RGB(1, 2, 3));
    ctrl.SendMessage(WM_PRINTCLIENT, WPARAM(viaControl.Dc()), PRF_CLIENT);

    CZUDPPlannerView* view = ctrl.GetCurrentView();
    ASSERT_NE(nullptr, view);
    CDC* dc = CDC::FromHandle(direct.Dc());
    // The direct paint bypasses the control, so the test prepares the device context itself, with
    // a transparent text background and the view's font; otherwise the texts would differ.
    dc->SetBkMode(TRANSPARENT);
    CFont* old = view->SelectFont(dc, FALSE);
    CRect client;
    ctrl.GetClientRect(client);
    // The view may be narrower than the client area because of the scroll bar, and only its part
    // is compared. An empty view rectangle leaves the whole client area.
    CRect paint = client;
    if (!view->GetRect().IsRectEmpty())
        paint.right = view->GetRect().right;
    view->OnPaint(dc, paint);
    dc->SelectObject(old);

    ::GdiFlush();
    // GDI may hold back drawing in a batch, so the bits are read only after the flush above.
    const uint32_t* got = viaControl.Bits();
    const uint32_t* want = direct.Bits();
    int different = 0;
    // A row is 700 pixels, so pixel (x, y) lies at y * 700 + x. The mask drops the top byte, which
    // carries no colour and may differ between two equal pictures.
    for (int y = paint.top; y < paint.bottom; ++y)
        for (int x = paint.left; x < paint.right; ++x)
            different += ((got[y * 700 + x] ^ want[y * 700 + x]) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_EQ(0, different);
    // The scroll bar's strip is left to the scroll bar.
    if (paint.right < client.right) {
        EXPECT_EQ(RGB(1, 2, 3), viaControl.Pixel(client.right - 1, client.bottom / 2));
    }
}

// ---- drops ----------------------------------------------------------------------------------

namespace {

// Dragged planner data as another planner offers it: a stream of the
// appointments in a global block under the planner format.
void OfferAppointments(COleDataSource& source, const std::vector<std::pair<COleDateTime, COleDateTime>>& times)
{
    // The array holds bare pointers, and the vector beside it keeps the appointments alive until
    // they are written.
    CZUDPAppointmentArray apps;
    std::vector<std::unique_ptr<CZUDPAppointment>> owned;
    for (const auto& t : times) {
        owned.push_back(plannertest::Appointment(t.first, t.second, "dropped"));
        apps.Add(owned.back().get());
    }
    CMemFile file;
    {
        // The archive buffers its output. It is closed within its own scope so that everything is
        // in the file before the length is taken.
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(CZUDPPlannerManagerCtrl::SaveAppointmentsToArchive(ar, apps));
        ar.Close();
    }
    const UINT size = UINT(file.GetLength());
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    void* data = ::GlobalLock(block);
    // Writing left the file position at the end, and reading from there would give nothing.
    file.SeekToBegin();
    file.Read(data, size);
    ::GlobalUnlock(block);
    // The data source takes over the block and frees it later, so it is not freed here.
    source.CacheGlobalData(CLIPFORMAT(CZUDPPlannerManagerCtrl::GetClipboardFormat()), block);
}

int StoredCount(CZUDPPlannerManagerCtrl& ctrl)
{
    CZUDPAppointmentArray all;
    ctrl.GetStorage()->QueryAll(all);
    return int(all.GetSize());
}

} // namespace

TEST_F(PlannerCtrlTest, ADropAddsWhatTheParentTakesAndAPartlyRefusedMoveAnswersCopy)
{
    struct Case {
        const char* name;
        // Refusals come first and acceptances after: with 1 the first appointment is turned away
        // and the second taken, with 2 neither gets in.
        int refuseFirst;    // the parent refuses the first n additions
        DROPEFFECT effect;
        BOOL readOnly;
        BOOL result;
        DROPEFFECT answered;
        int added;
    };
    // A source deletes its originals when a drop answers move. When one appointment was refused,
    // answering copy keeps the source from losing it. If nothing was added, the answer is none and
    // the drop fails.
    const Case cases[] = {
        { "all taken", 0, DROPEFFECT_MOVE, FALSE, TRUE, DROPEFFECT_MOVE, 2 },
        { "one refused", 1, DROPEFFECT_MOVE, FALSE, TRUE, DROPEFFECT_COPY, 1 },
        { "all refused", 2, DROPEFFECT_MOVE, FALSE, FALSE, DROPEFFECT_NONE, 0 },
        { "copy", 0, DROPEFFECT_COPY, FALSE, TRUE, DROPEFFECT_COPY, 2 },
        { "link", 0, DROPEFFECT_LINK, FALSE, FALSE, DROPEFFECT_NONE, 0 },
        { "read-only", 0, DROPEFFECT_MOVE, TRUE, FALSE, DROPEFFECT_NONE, 0 },
    };
    for (const Case& c : cases) {
        CTestPlannerCtrl& ctrl = MakeWindow();
        ctrl.SetReadOnly(c.readOnly);
        int additions = 0;
        // The reply is written while the message is being handled, just before the parent looks it
        // up. With one refusal, the first addition counts 1 <= 1 and gets -1, and the second
        // counts 2 and gets 0.
        m_parent.m_onMessage = [&](UINT message) {
            if (message == ZUDP_PLANNER_ADD_APPOINTMENT)
                m_parent.m_replies[message] = ++additions <= c.refuseFirst ? -1 : 0;
        };
        COleDataSource source;
        OfferAppointments(source, { { Date(2024, 5, 10, 9, 30, 0), Date(2024, 5, 10, 10, 0, 0) },
                                    { Date(2024, 5, 10, 11, 0, 0), Date(2024, 5, 10, 12, 0, 0) } });
        COleDataObject data;
        data.Attach(source.GetDataObject(), TRUE);
        const CPoint point = ctrl.GetViewRect().CenterPoint();
        // As the drag loop does: over the control, then the drop.
        ctrl.OnDragEnter(&data, 0, point);
        EXPECT_EQ(c.result, ctrl.OnDrop(&data, c.effect, point)) << c.name;
        EXPECT_EQ(c.answered, ctrl.GetLastDropEffect()) << c.name;
        EXPECT_EQ(c.added, StoredCount(ctrl)) << c.name;
        // Refused and successful drops alike have to leave the control idle, with the change
        // operation at 0 and the drop date back at zero.
        EXPECT_EQ(0, ctrl.GetChangeOperation()) << c.name;
        EXPECT_TRUE(ctrl.m_dtDrop == COleDateTime(0.0)) << c.name;
        // The function refers to variables of this round, so it is removed before they end and
        // before the destruction sends its own report.
        m_parent.m_onMessage = nullptr;
        m_parent.m_replies.clear();
        m_parent.m_received.clear();
        ctrl.DestroyWindow();
    }
}

TEST_F(PlannerCtrlTest, ADropOnACalendarDayMovesTheEarliestDayThereAndShowsIt)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    COleDataSource source;
    OfferAppointments(source, { { Date(2024, 5, 10, 9, 30, 0), Date(2024, 5, 10, 10, 0, 0) },
                                { Date(2024, 5, 11, 11, 0, 0), Date(2024, 5, 11, 12, 0, 0) } });
    COleDataObject data;
    data.Attach(source.GetDataObject(), TRUE);
    ASSERT_TRUE(ctrl.OnDropToCalendar(&data, DROPEFFECT_COPY, Date(2024, 5, 20)));
    EXPECT_TRUE(ctrl.GetDate() == Date(2024, 5, 20));
    CZUDPAppointmentArray all;
    ctrl.GetStorage()->QueryAll(all);
    ASSERT_EQ(2, all.GetSize());
    // The earliest day, the 10th, goes to the 20th, and both appointments move by the same ten
    // days with their times unchanged. The one from the 11th therefore lands on the 21st.
    EXPECT_TRUE(all[0]->GetStart() == Date(2024, 5, 20, 9, 30, 0)) << Text(all[0]->GetStart());
    EXPECT_TRUE(all[1]->GetStart() == Date(2024, 5, 21, 11, 0, 0)) << Text(all[1]->GetStart());
    // The parent hears of the drop once, not once for each appointment.
    EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_DROP_APPOINTMENTS));
}

TEST_F(PlannerCtrlTest, DragScrollStepsAfterTheDelayAndThenEveryIntervalInTheEdgeBands)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPPlannerDropTarget& target = ctrl.m_DropTarget;
    // Registers the control with its drop target only if that has not happened yet; the target
    // must know its owner before it can scroll it.
    if (target.GetOwnerCtrl() == nullptr)
        target.RegisterOwner(&ctrl);
    ASSERT_EQ(&ctrl, target.GetOwnerCtrl());
    const CRect view = ctrl.GetViewRect();
    const int inset = CZUDPPlannerDropTarget::nScrollInset;
    DWORD now = 1000;
    // The tick count stands still unless the test moves it, so the delay and the interval can be
    // hit to the millisecond.
    ScopedSeam<DWORD()> tick(g_frameworkSeams.tickCount, [&now] { return now; });
    struct Case {
        const char* name;
        CPoint point;
        BOOL scrolls;
    };
    const Case cases[] = {
        { "inside", view.CenterPoint(), FALSE },
        { "top band", CPoint(view.CenterPoint().x, view.top + inset / 2), TRUE },
        { "bottom band", CPoint(view.CenterPoint().x, view.bottom - inset / 2), TRUE },
        { "top-left corner", CPoint(view.left + 1, view.top + 1), TRUE },
        { "outside", CPoint(view.right + 5, view.CenterPoint().y), FALSE },
    };
    for (const Case& c : cases) {
        const DROPEFFECT effect = target.OnDragScroll(&ctrl, 0, c.point);
        // Without a key the drag is a move, with Ctrl a copy, and the scroll flag is added in
        // either case. Outside the bands and outside the view the answer is none.
        EXPECT_EQ(c.scrolls ? DROPEFFECT(DROPEFFECT_SCROLL | DROPEFFECT_MOVE) : DROPEFFECT_NONE, effect) << c.name;
        if (c.scrolls) {
            EXPECT_EQ(DROPEFFECT(DROPEFFECT_SCROLL | DROPEFFECT_COPY),
                      target.OnDragScroll(&ctrl, MK_CONTROL, c.point)) << c.name;
        }
        // Moving to the middle ends the stay in the band, so the next case does not inherit its
        // waiting time.
        target.OnDragScroll(&ctrl, 0, view.CenterPoint());   // leaves the band
    }

    // Timing at the bottom band: nothing before the delay, then a step,
    // then one per interval (quarter-hour rows: the day does not fit).
    ctrl.SetTimeScale(3, FALSE);
    // The view starts at the top so that there is room to scroll down towards the bottom band.
    ctrl.GetCurrentView()->OnScroll(MAKEWORD(0xFF, SB_TOP), 0, TRUE);
    const CPoint bottom(view.CenterPoint().x, view.bottom - 2);
    const int start = ctrl.GetCurrentView()->GetScrollPosition();
    // The first call in the band only starts the waiting time and may not scroll.
    target.OnDragScroll(&ctrl, 0, bottom);
    EXPECT_EQ(start, ctrl.GetCurrentView()->GetScrollPosition());
    now += CZUDPPlannerDropTarget::nScrollDelay;   // not past the delay yet
    target.OnDragScroll(&ctrl, 0, bottom);
    EXPECT_EQ(start, ctrl.GetCurrentView()->GetScrollPosition());
    // The delay has to be exceeded, not just reached. Starting at tick 1000, nothing moves at 1000
    // plus the delay, and the first step comes one millisecond later.
    now += 1;
    target.OnDragScroll(&ctrl, 0, bottom);
    const int first = ctrl.GetCurrentView()->GetScrollPosition();
    EXPECT_GT(first, start);
    // The shorter interval counts from the step just made and has to be exceeded in the same way.
    now += CZUDPPlannerDropTarget::nScrollInterval + 1;
    target.OnDragScroll(&ctrl, 0, bottom);
    EXPECT_GT(ctrl.GetCurrentView()->GetScrollPosition(), first);
}

TEST_F(PlannerCtrlTest, PrintingTheClientReachesTheViewOnlyInsideTheRectangleLeftOfTheScrollBar)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ctrl.SetShowScrollBar(TRUE);
    Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    ctrl.AdjustLayout(FALSE);
    CWnd* bar = ctrl.GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(0u, bar->GetStyle() & WS_VISIBLE);
    CRect barRect;
    // The window rectangle is in screen coordinates and has to be converted before its left edge
    // can bound the client area.
    bar->GetWindowRect(barRect);
    ctrl.ScreenToClient(barRect);
    // The view paints the client area left of the scroll bar.
    CRect view;
    ctrl.GetClientRect(view);
    view.right = barRect.left;
    EXPECT_LT(view.right, CRect(0, 0, 700, 500).right);

    // Installed after the layout and just before the paint, so the recorded calls are those of the
    // painting.
    uitest::RecordingManagerScope manager;
    trovtest::DibCanvas canvas(700, 500);
    ctrl.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    int planner = 0;
    for (const uitest::ManagerCall& call : manager->calls) {
        // With a search position of 0, rfind tests for a prefix. Calls that are not planner
        // drawing are left out.
        if (call.name.rfind("DrawPlanner", 0) != 0 && call.name.rfind("FillPlanner", 0) != 0)
            continue;
        ++planner;
        CRect inside;
        // The intersection equals the rectangle itself only when that lies wholly inside the view.
        inside.IntersectRect(call.rect, view);
        EXPECT_TRUE(inside == call.rect) << call.name << " reaches out of the painted rectangle: (" << call.rect.left
                                         << ", " << call.rect.top << ", " << call.rect.right << ", "
                                         << call.rect.bottom << ") view (" << view.left << ", " << view.top << ", "
                                         << view.right << ", " << view.bottom << ") bar left " << barRect.left;
    }
    // Guards against an empty success: if no planner call was recorded, the loop above would have
    // checked nothing.
    EXPECT_GT(planner, 0);
}

TEST_F(PlannerCtrlTest, ShiftingByAnInvalidOrNullSpanMovesNothing)
{
    auto app = plannertest::Appointment(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 11, 0, 0), "A");
    CZUDPAppointmentArray apps;
    apps.Add(app.get());
    // The span keeps the value of one whole day and only its status is changed, so code that
    // ignored the status would move the appointment visibly.
    COleDateTimeSpan invalid(1.0);
    invalid.SetStatus(COleDateTimeSpan::invalid);
    COleDateTimeSpan null(1.0);
    null.SetStatus(COleDateTimeSpan::null);
    for (const COleDateTimeSpan& span : { invalid, null }) {
        for (BOOL forward : { TRUE, FALSE }) {
            CZUDPPlannerManagerCtrl::ShiftAppointments(apps, span, forward);
            EXPECT_EQ(Text(Date(2024, 5, 15, 10, 0, 0)), Text(app->GetStart()));
            EXPECT_EQ(Text(Date(2024, 5, 15, 11, 0, 0)), Text(app->GetFinish()));
        }
    }
    // The same call with a valid span does move the appointment, which shows that the unchanged
    // times above are due to the status.
    CZUDPPlannerManagerCtrl::ShiftAppointments(apps, COleDateTimeSpan(1.0), TRUE);
    EXPECT_EQ(Text(Date(2024, 5, 16, 10, 0, 0)), Text(app->GetStart()));
}

TEST_F(PlannerCtrlTest, TheLinkedCalendarsBoldDaysFollowEveryEditingOperation)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    CZUDPCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 7));
    calendar.SetFirstMonth(2024, 5, FALSE);
    ctrl.SetCalendar(&calendar);
    ctrl.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 15), FALSE);
    // Turns the calendar's BOOL into a bool for a day of May 2024, the one month the calendar
    // shows here.
    auto marked = [&](int day) { return calendar.IsDateMarked(2024, 5, day) != FALSE; };

    auto* app = new CZUDPAppointment;
    app->SetInterval(Date(2024, 5, 14, 10, 0, 0), Date(2024, 5, 14, 11, 0, 0));
    ASSERT_TRUE(ctrl.AddAppointment(app, TRUE, FALSE));
    EXPECT_TRUE(marked(14));

    // Moved to the 15th: the update re-queries, so the old object is gone
    // from the query but stays the storage's.
    const COleDateTime old = app->GetStart();
    app->SetInterval(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 11, 0, 0));
    ASSERT_TRUE(ctrl.UpdateAppointment(app, old, TRUE, FALSE));
    EXPECT_FALSE(marked(14));
    EXPECT_TRUE(marked(15));

    ctrl.SelectAppointment(app, TRUE, FALSE);
    ctrl.RemoveSelectedAppointments(TRUE, FALSE);
    EXPECT_FALSE(marked(15));

    // Without a re-query the marks stay as they were.
    auto* other = new CZUDPAppointment;
    // The 20th lies outside the planner's shown days, the 13th to the 15th, but within the
    // calendar's month. Marks follow the calendar's range, so only the left-out re-query keeps
    // this day unmarked.
    other->SetInterval(Date(2024, 5, 20, 10, 0, 0), Date(2024, 5, 20, 11, 0, 0));
    ASSERT_TRUE(ctrl.AddAppointment(other, FALSE, FALSE));
    EXPECT_FALSE(marked(20));

    // Emptying the storage always rebuilds them.
    ctrl.UpdateCalendarMarks(nullptr);
    // The null argument in the line above stands for the linked calendar. The day has to be marked
    // first, or its disappearance below would prove nothing.
    ASSERT_TRUE(marked(20));
    EXPECT_TRUE(ctrl.RemoveAllAppointments(FALSE));
    EXPECT_FALSE(marked(20));
    ctrl.SetCalendar(nullptr);
    calendar.DestroyWindow();
}

// A storage that fails to empty itself keeps some appointments: the view
// and the linked calendar show those, and the parent hears of no emptying.
TEST_F(PlannerCtrlTest, EmptyingAStorageThatFailsHalfWayShowsWhatItStillHolds)
{
    CTestPlannerCtrl& ctrl = MakeWindow("1", RUNTIME_CLASS(CHalfEmptiedStorage));
    CZUDPCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 7));
    calendar.SetFirstMonth(2024, 5, FALSE);
    ctrl.SetCalendar(&calendar);
    ctrl.SetDateInterval(Date(2024, 5, 13), Date(2024, 5, 17), FALSE);
    auto marked = [&](int day) { return calendar.IsDateMarked(2024, 5, day) != FALSE; };
    // Starts before 15 May and is deleted by the half-way emptying, so no pointer to it is kept.
    Add(Date(2024, 5, 14, 10, 0, 0), Date(2024, 5, 14, 11, 0, 0), "goes");
    CZUDPAppointment* stays = Add(Date(2024, 5, 16, 10, 0, 0), Date(2024, 5, 16, 11, 0, 0), "stays");
    ASSERT_TRUE(marked(14));
    ASSERT_TRUE(marked(16));
    m_parent.m_received.clear();

    // The storage's FALSE is passed on to the caller. The query and the marks still have to be
    // rebuilt, because the appointment of the 14th is really gone.
    EXPECT_FALSE(ctrl.RemoveAllAppointments(TRUE));
    EXPECT_FALSE(marked(14));
    EXPECT_TRUE(marked(16));
    const CZUDPAppointmentArray& queried = ctrl.GetQueriedAppointments();
    ASSERT_EQ(1, queried.GetSize());
    // The same object has to be in the query again, not merely an appointment with the same times.
    EXPECT_EQ(stays, queried[0]);
    EXPECT_EQ(0, m_parent.Count(ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS));
    ctrl.SetCalendar(nullptr);
    calendar.DestroyWindow();
}

TEST_F(PlannerCtrlTest, TheFontOfSetFontStaysTheSendersAndTheViewKeepsItsOwnCopy)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    LOGFONTA lf = {};
    // A negative height asks for the height of the characters without the internal leading, and it
    // is read back from the copy below.
    lf.lfHeight = -17;
    lf.lfWeight = FW_NORMAL;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    HFONT sent = ::CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, sent);
    ctrl.SendMessage(WM_SETFONT, WPARAM(sent), TRUE);
    HFONT used = HFONT(ctrl.SendMessage(WM_GETFONT));
    ASSERT_NE(nullptr, used);
    // WM_SETFONT does not hand over the font: the sender remains its owner and may delete it at
    // any time, so the view must not go on using the sent handle.
    EXPECT_NE(sent, used) << "the view owns a copy";
    LOGFONTA got = {};
    ASSERT_NE(0, ::GetObjectA(used, sizeof got, &got));
    EXPECT_EQ(-17, got.lfHeight);
    // A second font replaces the copy; then the views go with the window.
    HFONT second = ::CreateFontIndirectA(&lf);
    ctrl.SendMessage(WM_SETFONT, WPARAM(second), TRUE);
    // The window is destroyed before the checks so that they cover the deletion of the views' own
    // fonts as well.
    ctrl.DestroyWindow();
    LOGFONTA still = {};
    // GetObject answers 0 for a font that has been deleted, so any other value shows that the
    // handle still stands. The first font was replaced and the second was in use at the end, which
    // covers both ways a view gives up its copy.
    EXPECT_NE(0, ::GetObjectA(sent, sizeof still, &still)) << "the sender's font was deleted";
    EXPECT_NE(0, ::GetObjectA(second, sizeof still, &still)) << "the sender's font was deleted";
    ::DeleteObject(sent);
    ::DeleteObject(second);
}

TEST_F(PlannerCtrlTest, PrintingTheClientLeavesTheCallersDeviceContextAsItWas)
{
    CTestPlannerCtrl& ctrl = MakeWindow();
    ctrl.SetShowScrollBar(TRUE);
    ctrl.AdjustLayout(FALSE);
    // The view has to end left of the canvas edge, or a clip left at the view's border could not
    // be told from none.
    ASSERT_LT(ctrl.GetViewRect().right, 700);
    trovtest::DibCanvas canvas(700, 500);
    HDC dc = canvas.Dc();
    ::SetBkMode(dc, OPAQUE);
    // The font and the opaque background mode are noted before the paint, since painting a view
    // selects another font and draws texts transparently.
    HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
    ctrl.SendMessage(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    // No clip was left behind: the scroll bar's strip can be painted.
    HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 0 when the device context has no clip region and 1 when it has one. The
    // region passed in must exist beforehand to receive a copy.
    EXPECT_EQ(0, ::GetClipRgn(dc, clip)) << "the DC keeps a clip region";
    ::DeleteObject(clip);
    RECT box = {};
    ::GetClipBox(dc, &box);
    // With no clip left, the box reaches the full 700 pixels and so includes the scroll bar's
    // strip.
    EXPECT_EQ(700, box.right);
    EXPECT_EQ(OPAQUE, ::GetBkMode(dc));
    EXPECT_EQ(font, ::GetCurrentObject(dc, OBJ_FONT));
}
