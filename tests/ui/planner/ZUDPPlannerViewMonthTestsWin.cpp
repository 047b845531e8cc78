// The month view in a planner control: its range, cells for each first day
// of the week and the compressed weekend, the week bar, placement along
// week rows, hit codes and drop effects, keys, caption texts and the
// control's clicks on day and week captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/ui/PlannerTestHelpers.h"
#include "tests/ui/planner/PlannerViewTestSupportWin.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"

using namespace plannerviewtest;
using plannertest::Date;

namespace {

// The class-wide first day of the week, set for a test's scope.
// The month view with the texts it hands to its caption painting.
class CTestMonthView : public CZUDPPlannerViewMonth {
public:
    // Each text is recorded before the call goes on to the base class, so the real painting still
    // happens and the list keeps the order in which the view paints.
    void DrawCaptionText(CDC* pDC, CRect rect, const CString& strText, COLORREF clrText, int nAlign,
                         BOOL bHighlight) override
    {
        texts.push_back(std::string(strText));
        CZUDPPlannerViewMonth::DrawCaptionText(pDC, rect, strText, clrText, nAlign, bHighlight);
    }
    // The list grows with every paint, so a test clears it just before the Render whose indices it
    // checks.
    std::vector<std::string> texts;
};

// Expected texts go through the planner's own FormatDate, so they follow the same locale settings
// as the view and need no fixed month or day names.
std::string DateText(const COleDateTime& date, LPCSTR format)
{
    CString text;
    CZUDPPlannerView::FormatDate(date, text, format);
    return std::string(text);
}

// Drives a month view owned by the fixture inside a real control. The planner holds only a plain
// pointer to m_month, which is why ShowMonth sets it by hand and the destructor clears it again.
class MonthViewTest : public PlannerViewTest {
protected:
    // The planner's key state query is answered from m_shift: the high bit, 0x8000, means pressed.
    // Every other key reads as up, so the keyboard of the machine running the tests has no
    // influence.
    MonthViewTest() : m_keys(g_frameworkSeams.keyState, [this](int key) -> SHORT {
                          return key == VK_SHIFT && m_shift ? SHORT(0x8000) : SHORT(0);
                      })
    {
        // The setting is shared by the whole class, so the value found here is kept before Monday
        // (1) replaces it, and the destructor puts it back for later tests.
        m_firstDay = CZUDPPlannerManagerCtrl::GetFirstDayOfWeek();
        SwapPlannerFirstDayOfWeek(1);
    }
    // m_month is a member of this class and is destroyed before the base class part that holds
    // m_planner. The control must therefore have let go of the view before this body ends.
    ~MonthViewTest() override
    {
        if (m_month.IsActive())
            m_month.OnDeactivate(&m_planner);
        m_planner.m_pCurrentView = nullptr;
        SwapPlannerFirstDayOfWeek(m_firstDay);
    }
    // A 701 x 501 control showing the month view of the date (the day view
    // hands over its date).
    void ShowMonth(const COleDateTime& date, int firstDay = 1, DWORD flags = 0, BOOL bCompress = TRUE)
    {
        // The first day, the draw flags and the weekend choice are all in place before OnActivate,
        // because the range and the cells are worked out from them.
        SwapPlannerFirstDayOfWeek(firstDay);
        m_planner.m_bDrawFlagsFromManager = FALSE;
        m_planner.m_dwDrawFlags = flags;
        if (m_planner.GetSafeHwnd() == nullptr)
            Create(701, 501, date);
        else
            Show(date, 1);
        // A test may call ShowMonth several times. A view still active from the last call is
        // deactivated first, so each activation starts from the same state.
        if (m_month.IsActive())
            m_month.OnDeactivate(&m_planner);
        m_day.OnDeactivate(&m_planner);
        // Has to be set before OnActivate, where the test view copies it into m_bCompressWeekend.
        m_month.m_bCompressWeekendForTest = bCompress;
        m_planner.m_pCurrentView = &m_month;
        m_month.OnActivate(&m_planner, &m_day);
    }
    // Queries and lays out again after each addition, so the draw rectangles are valid on return.
    // An addition can move appointments placed earlier, so read positions only after the last one.
    CZUDPAppointment* AddToMonth(const COleDateTime& start, const COleDateTime& finish, const char* text = "",
                                 BOOL bAllDay = FALSE)
    {
        CZUDPAppointment* pApp = Add(start, finish, text, bAllDay, FALSE);
        m_month.QueryAppointments();
        m_month.AdjustLayout(FALSE);
        return pApp;
    }
    // Holds Shift just for this one call and expects the view to report the key as handled. A key
    // the view should refuse has to be sent to OnKeyDown directly.
    void Key(UINT key, bool shift = false)
    {
        m_shift = shift;
        EXPECT_TRUE(m_month.OnKeyDown(key, 1, 0));
        m_shift = false;
    }
    // The index counts days from GetDateStart, also when the weekend is stacked. With the range
    // starting on Monday 29 April, index 9 is Wednesday 8 May in the second row. The reference
    // points into the view's array, so copy the rectangle if a layout may run before it is used.
    const CRect& DayRect(int i) { return m_month.GetDayRects()[i]; }

    struct CMonthUnderTest : CTestMonthView {
        BOOL m_bCompressWeekendForTest = TRUE;
        void OnActivate(CZUDPPlannerManagerCtrl* pPlanner, const CZUDPPlannerView* pOldView) override
        {
            // Copied ahead of the base call, so the activation already works with the test's
            // choice and no second layout is needed.
            m_bCompressWeekend = m_bCompressWeekendForTest;
            CTestMonthView::OnActivate(pPlanner, pOldView);
        }
    } m_month;
    // Read by the key state lambda. It is declared before m_keys, so it exists for as long as the
    // lambda can be called.
    bool m_shift = false;

private:
    int m_firstDay = 0;
    ScopedSeam<SHORT(int)> m_keys;
};

} // namespace

TEST_F(MonthViewTest, TheRangeIsWholeWeeksFromTwoToSix)
{
    CZUDPPlannerViewMonth fresh;
    // A view that was never activated already reports five weeks of seven days.
    EXPECT_EQ(35, fresh.GetDayCount());
    EXPECT_EQ(35, fresh.GetViewDuration());

    // Monday first; the current date, Wednesday 8 May 2024, opens on the
    // week of 1 May.
    ShowMonth(kWednesday);
    // 1 May 2024 is a Wednesday, so its week begins on Monday 29 April. 35 days from there end
    // with 2 June, and the range's end is the last second of that day.
    EXPECT_EQ(Date(2024, 4, 29), m_month.GetDateStart());
    EXPECT_EQ(Date(2024, 6, 2, 23, 59, 59), m_month.GetDateEnd());
    EXPECT_EQ(kWednesday, m_month.GetDate());

    // The interval is widened to whole weeks and then held between 14 and 42 days. 8 May to 27
    // June touches eight weeks, 56 days, and is cut to 42; a single day touches one week and is
    // raised to 14. The end is exclusive: 6 to 20 May stays at 14 days although the 20th is the
    // Monday of a third week.
    struct Case {
        const char* name;
        COleDateTime start, end;
        int days;
        COleDateTime first;
    } cases[] = {
        {"ten days", Date(2024, 5, 8), Date(2024, 5, 18), 14, Date(2024, 5, 6)},
        {"fifty days", Date(2024, 5, 8), Date(2024, 6, 27), 42, Date(2024, 5, 6)},
        {"a week start and fourteen days", Date(2024, 5, 6), Date(2024, 5, 20), 14, Date(2024, 5, 6)},
        {"a day", Date(2024, 5, 8), Date(2024, 5, 9), 14, Date(2024, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run one after another on the same view, so each also starts from the range the
        // previous one left.
        m_month.SetDateInterval(c.start, c.end);
        EXPECT_EQ(c.days, m_month.GetViewDuration());
        EXPECT_EQ(c.first, m_month.GetDateStart());
        EXPECT_EQ(c.days, m_month.GetDayRects().GetSize());
        EXPECT_TRUE(m_month.GetDateStart() <= m_month.GetDate() && m_month.GetDate() <= m_month.GetDateEnd());
    }
    // A date outside the range makes its week the first row.
    m_month.SetDate(Date(2024, 8, 15));
    // The last case left 6 to 19 May. 15 August is a Thursday, so the range jumps to start on
    // Monday the 12th, while the current date stays the 15th.
    EXPECT_EQ(Date(2024, 8, 12), m_month.GetDateStart());
    EXPECT_EQ(Date(2024, 8, 15), m_month.GetDate());
}

TEST_F(MonthViewTest, CellsFollowTheFirstDayAndTheCompressedWeekendStacksSaturdayAboveSunday)
{
    // Sunday first with the weekend compressed: weeks start on Monday,
    // six columns, Saturday the upper and Sunday the lower half of the
    // sixth; the header's sixth name is Saturday's and Sunday's.
    ShowMonth(kWednesday, 0);
    // Two numberings meet here: the planner's first day counts 0 for Sunday, 1 for Monday and 6
    // for Saturday, while GetDayOfWeek counts from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(2, m_month.GetDateStart().GetDayOfWeek()) << "Monday";
    const CRect view = m_month.GetRect();
    // The column width and row height are rounded, so six columns or five rows may miss the view's
    // size by some pixels. The last column and the last row make up the difference.
    const int w = RoundToInt(view.Width() / 6.0);
    const int h = RoundToInt(view.Height() / 5.0);
    // A cell ends one pixel short of the next one, hence the - 1 on both sides.
    EXPECT_EQ(CRect(view.left, view.top, view.left + w - 1, view.top + h - 1), DayRect(0));
    const CRect saturday = DayRect(5);
    const CRect sunday = DayRect(6);
    EXPECT_EQ(saturday.left, sunday.left);
    EXPECT_EQ(view.right, saturday.right) << "the last column takes the rest of the width";
    EXPECT_EQ(view.top, saturday.top);
    // The halves share the cell's height less one. With h = 96, Saturday would end 47 pixels below
    // the top and Sunday would run from 48 to 95.
    EXPECT_EQ(view.top + (h - 1) / 2, saturday.bottom);
    EXPECT_EQ(saturday.bottom + 1, sunday.top);
    EXPECT_EQ(view.top + h - 1, sunday.bottom);
    // The last row reaches the view's bottom.
    EXPECT_EQ(view.bottom, DayRect(34).bottom);

    trovtest::DibCanvas canvas(701, 501);
    m_month.texts.clear();
    Render(canvas);
    const std::string weekend = DateText(Date(2024, 5, 4), "ddd") + "/" + DateText(Date(2024, 5, 5), "ddd");
    ASSERT_GE(m_month.texts.size(), 6u);
    // Painting hands over the 35 day captions first and then the six column names, so index 40 is
    // the sixth name.
    EXPECT_EQ(weekend, m_month.texts[35 + 5]) << "the header follows the 35 day captions";
    EXPECT_EQ(size_t(35 + 6), m_month.texts.size());

    // Without the compressed weekend seven columns from Sunday, each a
    // full cell, and their widths add up to the view's.
    ShowMonth(kWednesday, 0, 0, FALSE);
    EXPECT_EQ(1, m_month.GetDateStart().GetDayOfWeek()) << "Sunday";
    int covered = 0;
    for (int k = 0; k < 7; ++k) {
        // The first six cells each leave a gap of one pixel to their neighbour and the last one
        // has none. Adding these gaps must give exactly the view's width.
        covered += DayRect(k).Width() + (k < 6 ? 1 : 0);
        EXPECT_EQ(DayRect(0).top, DayRect(k).top);
        EXPECT_EQ(DayRect(0).bottom, DayRect(k).bottom);
    }
    // The view rectangle was taken from the first layout. It still applies because neither the
    // window size nor the missing week bar has changed.
    EXPECT_EQ(view.Width(), covered);
}

TEST_F(MonthViewTest, TheWeekBarIsThereOnlyWithItsFlagAndBesideEachRowsAppointments)
{
    ShowMonth(kWednesday, 1);
    EXPECT_EQ(0, m_month.GetWeekBarWidth());
    EXPECT_EQ(0, m_month.GetWeekBarRects().GetSize());
    EXPECT_EQ(0, m_month.GetRect().left) << "the grid starts at the client's left edge";
    // One row height is the unit of the layout: the header is one row high and the grid begins
    // directly below it.
    const int row = m_month.GetRowHeight();
    EXPECT_EQ(row, m_month.GetHeaderHeight());
    EXPECT_EQ(row, m_month.GetRect().top);

    ShowMonth(kWednesday, 1, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    // The bar is one row wide plus the three pixels left free at its left edge, and the grid moves
    // right by the same amount.
    EXPECT_EQ(row + 3, m_month.GetWeekBarWidth());
    EXPECT_EQ(row + 3, m_month.GetRect().left);
    ASSERT_EQ(5, m_month.GetWeekBarRects().GetSize());
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const CRect& day = DayRect(7 * r);
        // The week caption begins at the last pixel row of the day caption beside it and ends one
        // pixel past the cell, so it covers the gap to the next row.
        EXPECT_EQ(CRect(3, day.top + row - 1, row + 3, day.bottom + 1), m_month.GetWeekBarRects()[r]);
    }

    // Saturday first: every row starts with the stacked weekend, so the
    // cells take their height from the row's third day.
    ShowMonth(kWednesday, 6, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    EXPECT_EQ(7, m_month.GetDateStart().GetDayOfWeek()) << "Saturday";
    // Confirms the premise of this part: index 0 is Saturday in the upper half and index 1 is
    // Sunday in the lower, so neither has the height of the row. Index 2, Monday, is the first
    // full cell.
    EXPECT_NE(DayRect(0).top, DayRect(1).top);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const CRect& day = DayRect(7 * r + 2);
        EXPECT_EQ(day.top + row - 1, m_month.GetWeekBarRects()[r].top);
        EXPECT_EQ(day.bottom + 1, m_month.GetWeekBarRects()[r].bottom);
    }
}

TEST_F(MonthViewTest, AViewWithoutRoomOrWithoutAValidRangePlacesNothing)
{
    ShowMonth(kWednesday, 1, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    CZUDPAppointment* pApp = AddToMonth(Date(2024, 5, 8, 9, 0), Date(2024, 5, 8, 10, 0), "meeting");
    EXPECT_TRUE(pApp->IsVisibleDraw(kWednesday));

    // No height: the cells are there, nothing fits into them.
    Resize(701, 0);
    // The layout is called directly, so the check does not depend on a resize or a paint having
    // triggered it.
    m_month.AdjustLayout(FALSE);
    EXPECT_EQ(35, m_month.GetDayRects().GetSize());
    EXPECT_FALSE(pApp->IsVisibleDraw(kWednesday));

    // An invalid range has no whole week: no cells, no rows, nothing placed
    // and a paint that draws no day.
    Resize(701, 501);
    // Only the status is changed. The date value behind it stays, so the layout has to look at the
    // status to notice that the range is unusable.
    m_month.m_dtDateEnd.SetStatus(COleDateTime::invalid);
    m_month.AdjustLayout(FALSE);
    EXPECT_EQ(0, m_month.GetDayRects().GetSize());
    EXPECT_EQ(0, m_month.GetWeekBarRects().GetSize());
    EXPECT_EQ(0, m_month.GetDownIconRects().GetSize());
    trovtest::DibCanvas canvas(701, 501);
    m_month.texts.clear();
    EXPECT_NO_THROW(Render(canvas));
    EXPECT_TRUE(m_month.texts.empty());
}

TEST_F(MonthViewTest, CellsOfAnEarlierLayoutGoWhenTheRangeHoldsNoWholeWeek)
{
    struct Case {
        const char* name;
        bool invalidStart;
    };
    // Both cases have to end alike: one range is valid but shorter than a week, the other has no
    // usable start.
    const Case cases[] = { { "three days", false }, { "an invalid start", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMonth(kWednesday);   // May 2024
        // A stored appointment on Wednesday 8 May, queried in both ranges.
        if (m_planner.GetQueriedAppointments().GetSize() == 0)
            AddToMonth(Date(2024, 5, 8, 10), Date(2024, 5, 8, 11), "Review");
        ASSERT_EQ(35, m_month.GetDayRects().GetSize());
        // The caption of a day of the earlier layout, and its appointment.
        const CPoint inFormerDay(DayRect(9).left + 5, DayRect(9).top + 2);
        // Appointments begin one pixel below the caption row, so five pixels below it lies within
        // the first line.
        const CPoint onFormerAppointment(DayRect(9).left + 10, DayRect(9).top + m_month.GetRowHeight() + 5);
        // These assertions show that the points do hit a day and an appointment before the range
        // changes. Without them the later checks could pass on points that never hit anything.
        ASSERT_EQ(ZUDP_PLANNER_HIT_DAY_CAPTION, m_month.HitTest(inFormerDay));
        ASSERT_GE(m_month.HitTest(onFormerAppointment), ZUDP_PLANNER_HIT_APPOINTMENT);
        ASSERT_FALSE(m_month.GetDateFromPoint(inFormerDay) == COleDateTime(0.0));

        // The members are written directly because SetDateInterval would widen three days to two
        // whole weeks and the case would not arise.
        m_month.m_dtDateStart = kMonday;
        m_month.m_dtDateEnd = Date(2024, 5, 8, 23, 59, 59);
        if (c.invalidStart)
            m_month.m_dtDateStart.SetStatus(COleDateTime::invalid);
        m_month.AdjustLayout(FALSE);
        EXPECT_EQ(0, m_month.GetDayRects().GetSize());
        // No day and no appointment is there any more: the view area's
        // own code, as for any point of the view outside every day.
        EXPECT_EQ(ZUDP_PLANNER_HIT_CLIENT, m_month.HitTest(inFormerDay));
        EXPECT_EQ(ZUDP_PLANNER_HIT_CLIENT, m_month.HitTest(onFormerAppointment));
        // The appointment is still stored in the planner; just its place in the view is gone, so
        // the lookup by point must come back empty.
        EXPECT_EQ(nullptr, m_month.GetAppointmentFromPoint(onFormerAppointment));
        EXPECT_TRUE(m_month.GetDateFromPoint(inFormerDay) == COleDateTime(0.0)) << "no day is under the point";
        trovtest::DibCanvas canvas(701, 501);
        m_month.texts.clear();
        EXPECT_NO_THROW(Render(canvas));
        EXPECT_TRUE(m_month.texts.empty()) << "no day is painted";
    }
}

TEST_F(MonthViewTest, AWeekBarPaintedAfterTheRangeGrewDrawsOnlyTheCellsItHas)
{
    ShowMonth(kWednesday, 1, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    ASSERT_EQ(5, m_month.GetWeekBarRects().GetSize());
    // Six weeks shown before the next layout.
    m_month.m_dtDateEnd += COleDateTimeSpan(7.0);
    trovtest::DibCanvas canvas(701, 501);
    // The bar is first painted on its own and then as part of the whole view, so both ways in are
    // covered.
    EXPECT_NO_THROW(m_month.OnDrawWeekBar(CDC::FromHandle(canvas.Dc()), CRect(0, 0, m_month.GetWeekBarWidth(), 501)));
    EXPECT_NO_THROW(Render(canvas));
}

TEST_F(MonthViewTest, HitCodesAndDropEffects)
{
    ShowMonth(kWednesday, 1, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    const int row = m_month.GetRowHeight();
    // Index 9 is 8 May in the second row, and the bar rectangle with index 1 belongs to the same
    // row.
    const CRect day = DayRect(9);
    const CRect bar = m_month.GetWeekBarRects()[1];
    // The points sit close to the borders between areas. The day caption is hit at row - 1 and
    // left again at row + 2. The point at x = 1 lies at the header's height but within the bar's
    // width, and there the week bar wins. x = 800 is beyond the control's 701 pixels.
    struct Case {
        const char* name;
        CPoint point;
        int code;
        DROPEFFECT move, copy;
    } cases[] = {
        {"day caption", CPoint(day.left + 5, day.top + row - 1), ZUDP_PLANNER_HIT_DAY_CAPTION, DROPEFFECT_MOVE,
         DROPEFFECT_COPY},
        {"day below its caption", CPoint(day.left + 5, day.top + row + 2), ZUDP_PLANNER_HIT_CLIENT,
         DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"week caption", CPoint(bar.left + 2, bar.top + 2), ZUDP_PLANNER_HIT_WEEK_CAPTION, DROPEFFECT_MOVE,
         DROPEFFECT_COPY},
        {"week bar beside a caption", CPoint(bar.left + 2, DayRect(7).top + 1), ZUDP_PLANNER_HIT_WEEKBAR,
         DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"header", CPoint(300, row / 2), ZUDP_PLANNER_HIT_HEADER, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"left of the week bar's top", CPoint(1, row / 2), ZUDP_PLANNER_HIT_WEEKBAR, DROPEFFECT_MOVE,
         DROPEFFECT_COPY},
        {"outside", CPoint(800, 100), ZUDP_PLANNER_HIT_NOWHERE, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.code, m_month.HitTestArea(c.point));
        EXPECT_EQ(c.move, m_month.GetDropEffect(0, c.point));
        // With Ctrl held a drop copies, without it a drop moves. The header and the outside refuse
        // both.
        EXPECT_EQ(c.copy, m_month.GetDropEffect(MK_CONTROL, c.point));
    }
    EXPECT_EQ(1, m_month.GetWeekFromPoint(CPoint(bar.left + 2, bar.top + 2)));
    // The same height as the point above, but to the right of the bar: a week is found from the
    // bar alone, not from the cells of its row.
    EXPECT_EQ(-1, m_month.GetWeekFromPoint(CPoint(300, bar.top + 2)));
    EXPECT_EQ(Date(2024, 5, 8), m_month.GetDateFromPoint(CPoint(day.left + 5, day.top + row + 2)));
}

TEST_F(MonthViewTest, KeysMoveTheSelectedDayAndScrollByWeeks)
{
    // The scroll position counts weeks, so one row up or down changes it by one and a page by the
    // five weeks shown. Down from 29 May gives 5 June, past the end on 2 June, so the range moves
    // on one week to 6 May and the position from 125 to 126.
    struct Case {
        const char* name;
        COleDateTime from;
        UINT key;
        COleDateTime to;
        int scroll;   // position afterwards (125: unchanged)
    } cases[] = {
        {"down on the last row scrolls a week", Date(2024, 5, 29), VK_DOWN, Date(2024, 6, 5), 126},
        {"up on the first row scrolls back", Date(2024, 5, 1), VK_UP, Date(2024, 4, 24), 124},
        {"right within the range", Date(2024, 5, 8), VK_RIGHT, Date(2024, 5, 9), 125},
        {"left from the first day", Date(2024, 4, 29), VK_LEFT, Date(2024, 4, 28), 124},
        {"Home to the week's Monday", Date(2024, 5, 9), VK_HOME, Date(2024, 5, 6), 125},
        {"End to the week's Sunday", Date(2024, 5, 9), VK_END, Date(2024, 5, 12), 125},
        {"Page Down five weeks later", Date(2024, 5, 8), VK_NEXT, Date(2024, 6, 12), 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMonth(kWednesday);
        // Current date and selection are set to the same single day, so every key starts from a
        // known place in a freshly shown month.
        m_month.m_dtDate = c.from;
        m_month.SetSelection(c.from, c.from, FALSE);
        Key(c.key);
        EXPECT_EQ(c.to, m_month.GetDate());
        EXPECT_EQ(c.to, m_month.GetSelectionStart());
        // A selected day reaches to its last second, so a selection of one day ends at 23:59:59
        // and not at the next midnight.
        EXPECT_EQ(c.to + COleDateTimeSpan(0, 23, 59, 59), m_month.GetSelectionEnd());
        EXPECT_EQ(c.scroll, m_month.GetScrollPosition());
        EXPECT_TRUE(m_month.GetDateStart() <= c.to && c.to <= m_month.GetDateEnd());
    }
    // Shift extends from the anchor: Home takes the week's start, End the
    // old selection end to the week's end.
    ShowMonth(kWednesday);
    m_month.m_dtDate = Date(2024, 5, 9);
    m_month.SetSelection(Date(2024, 5, 9), Date(2024, 5, 9), FALSE);
    // Home moves the start from 9 back to 6 May and leaves the end on the 9th.
    Key(VK_HOME, true);
    EXPECT_EQ(Date(2024, 5, 6), m_month.GetDate());
    EXPECT_EQ(Date(2024, 5, 6), m_month.GetSelectionStart());
    EXPECT_EQ(Date(2024, 5, 9, 23, 59, 59), m_month.GetSelectionEnd());
    // With 7 to 8 May selected, Shift and End make the old end, the 8th, the new start and take
    // the end to Sunday the 12th. The 7th drops out of the selection.
    m_month.SetSelection(Date(2024, 5, 7), Date(2024, 5, 8), FALSE);
    Key(VK_END, true);
    EXPECT_EQ(Date(2024, 5, 8), m_month.GetDate());
    EXPECT_EQ(Date(2024, 5, 8), m_month.GetSelectionStart());
    EXPECT_EQ(Date(2024, 5, 12, 23, 59, 59), m_month.GetSelectionEnd());
    // Shift with an arrow extends without scrolling.
    m_month.SetSelection(Date(2024, 5, 8), Date(2024, 5, 8), FALSE);
    Key(VK_DOWN, true);
    EXPECT_EQ(Date(2024, 5, 8), m_month.GetSelectionStart());
    EXPECT_EQ(Date(2024, 5, 15, 23, 59, 59), m_month.GetSelectionEnd());
    // A key without a meaning for the view must be reported as not handled. Key() expects the
    // opposite, hence the direct call.
    EXPECT_FALSE(m_month.OnKeyDown('A', 1, 0));
}

TEST_F(MonthViewTest, LongAppointmentsKeepTheirLineAlongARowAndSearchAnewOnTheNext)
{
    ShowMonth(kWednesday);
    const int row = m_month.GetRowHeight();
    // Lines follow each other at one row height plus a gap of two pixels.
    const int pitch = row + 2;
    // Two days on Friday and Saturday 3-4 May push the long bar from
    // Thursday 2 May (to Tuesday 7 May) to the second line; on the next
    // row it finds the first line free again.
    CZUDPAppointment* pShort = AddToMonth(Date(2024, 5, 2, 9, 0), Date(2024, 5, 2, 10, 0), "short");
    CZUDPAppointment* pFirst = AddToMonth(Date(2024, 5, 1), Date(2024, 5, 3), "first", TRUE);
    CZUDPAppointment* pLong = AddToMonth(Date(2024, 5, 2, 8, 0), Date(2024, 5, 7, 12, 0), "long");
    // The first line begins one pixel below the day's caption row.
    const int top = DayRect(2).top + row + 1;   // Wednesday 1 May
    EXPECT_EQ(top, pFirst->GetDrawRect(Date(2024, 5, 1)).top);
    // "first" covers 1 and 2 May on the top line, so "long" has to take the second line on the day
    // it starts.
    EXPECT_EQ(top + pitch, pLong->GetDrawRect(Date(2024, 5, 2)).top);
    // Saturday can be compared with the weekdays because it is the upper half of the stacked
    // weekend and shares the row's top. Sunday's cell starts lower.
    EXPECT_EQ(top + pitch, pLong->GetDrawRect(Date(2024, 5, 4)).top) << "the line is kept past the first bar";
    EXPECT_EQ(top + 2 * pitch, pShort->GetDrawRect(Date(2024, 5, 2)).top);
    const int nextRow = DayRect(7).top + row + 1;   // Monday 6 May
    EXPECT_EQ(nextRow, pLong->GetDrawRect(Date(2024, 5, 6)).top);
    EXPECT_EQ(nextRow, pLong->GetDrawRect(Date(2024, 5, 7)).top);
    // The bar is one part per row: a second part starts on Monday.
    EXPECT_EQ(CZUDPAppointmentDrawStruct::kStartEdge,
              pLong->GetDrawParts().Find(Date(2024, 5, 2))->GetBorder() & CZUDPAppointmentDrawStruct::kStartEdge);
    EXPECT_NE(pLong->GetDrawParts().Find(Date(2024, 5, 2)), pLong->GetDrawParts().Find(Date(2024, 5, 6)));
}

TEST_F(MonthViewTest, AShortAppointmentOverMidnightShowsOnBothDaysInPartsOfTheirOwn)
{
    ShowMonth(kWednesday, 1, 0, FALSE);
    CZUDPAppointment* pApp = AddToMonth(Date(2024, 5, 8, 23, 0), Date(2024, 5, 9, 1, 0), "late");
    const CZUDPAppointmentDrawStruct* pFirst = pApp->GetDrawParts().Find(Date(2024, 5, 8));
    const CZUDPAppointmentDrawStruct* pSecond = pApp->GetDrawParts().Find(Date(2024, 5, 9));
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    // Two hours over midnight are not drawn as one bar across both cells: each day has its own
    // part, although the two days are neighbours in one row.
    EXPECT_NE(pFirst, pSecond);
    const int row = m_month.GetRowHeight();
    // The part is one pixel in from both sides of the cell and one row high, starting one pixel
    // below the caption.
    EXPECT_EQ(CRect(DayRect(9).left + 1, DayRect(9).top + row + 1, DayRect(9).right - 1, DayRect(9).top + 2 * row + 1),
              pFirst->GetRect());
    EXPECT_EQ(CRect(DayRect(10).left + 1, DayRect(10).top + row + 1, DayRect(10).right - 1,
                    DayRect(10).top + 2 * row + 1),
              pSecond->GetRect());
    EXPECT_TRUE(pApp->IsVisibleDraw(Date(2024, 5, 8)));
    EXPECT_TRUE(pApp->IsVisibleDraw(Date(2024, 5, 9)));
}

TEST_F(MonthViewTest, HiddenLinesGiveTheDayADownIcon)
{
    // Twelve half-hour appointments from 8:00 to 19:30 on one day need more lines than the cell
    // can hold. The day still gets a single icon, however many of them are hidden.
    ShowMonth(kWednesday);
    for (int i = 0; i < 12; ++i)
        AddToMonth(Date(2024, 5, 8, 8 + i, 0), Date(2024, 5, 8, 8 + i, 30));
    ASSERT_EQ(1, m_month.GetDownIconRects().GetSize());
    const CSize icon = m_planner.GetUpDownIconSize();
    const CRect day = DayRect(9);
    EXPECT_EQ(CRect(day.right - icon.cx, day.bottom - icon.cy, day.right, day.bottom), m_month.GetDownIconRects()[0]);
    // A rectangle does not contain its right and bottom edges, so the last point inside the icon
    // is one pixel in from both.
    EXPECT_EQ(ZUDP_PLANNER_HIT_ICON_DOWN, m_month.HitTest(CPoint(day.right - 1, day.bottom - 1)));
}

TEST_F(MonthViewTest, CaptionTextsTakeTheWidestFormatThatFits)
{
    ShowMonth(kWednesday);
    CDC* pDC = CDC::FromHandle(::GetDC(nullptr));
    // Widths depend on the font, so the view's font is selected before anything is measured. The
    // same device context goes to GetDayCaptionText, which makes the limits exact to the pixel.
    CFont* pOld = pDC->SelectObject(m_month.GetFont(TRUE));
    const COleDateTime newYear = Date(2025, 1, 1);
    const COleDateTime first = Date(2024, 6, 1);
    auto width = [&](const std::string& text) { return int(pDC->GetTextExtent(CString(text.c_str())).cx); };
    const std::string longYear = DateText(newYear, "MMMM d yyyy");
    const std::string shortYear = DateText(newYear, "MMM d yy");
    const std::string shortNoYear = DateText(newYear, "MMM d");
    const std::string longJune = DateText(first, "MMMM d");
    const std::string shortJune = DateText(first, "MMM d");
    // Caption rectangles just wide enough (width - 4 = text width) or one
    // pixel too narrow for a format.
    auto room = [&](const std::string& text, int less) { return CRect(0, 0, width(text) + 4 - less, 20); };
    // The long style has two steps and stays at the short form even in 5 pixels. The compact style
    // goes on from the short form with year to the one without and last to the bare number. A date
    // other than 1 January has no step with a year, and without monthName the number comes back
    // whatever the width.
    struct Case {
        const char* name;
        DWORD flags;
        COleDateTime date;
        BOOL monthName;
        CRect rect;
        std::string expected;
    } cases[] = {
        {"long: 1 January with its year", 0, newYear, TRUE, room(longYear, 0), longYear},
        {"long: short name and year when the long one does not fit", 0, newYear, TRUE, room(longYear, 1), shortYear},
        {"long: short form even when it does not fit", 0, newYear, TRUE, CRect(0, 0, 5, 20), shortYear},
        {"long: a 1st", 0, first, TRUE, room(longJune, 0), longJune},
        {"long: a 1st narrowed", 0, first, TRUE, room(longJune, 1), shortJune},
        {"short: 1 January with its year", ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT, newYear, TRUE,
         room(shortYear, 0), shortYear},
        {"short: 1 January without the year", ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT, newYear, TRUE,
         room(shortYear, 1), shortNoYear},
        {"short: 1 January as a number", ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT, newYear, TRUE,
         room(shortNoYear, 1), "1"},
        {"short: a 1st as a number", ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT, first, TRUE, room(shortJune, 1),
         "1"},
        {"a plain day is never measured", 0, Date(2024, 6, 17), FALSE, CRect(0, 0, 1, 20), "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style is read from the control's flags, so they are set before each call.
        m_planner.m_dwDrawFlags = c.flags;
        EXPECT_EQ(c.expected, std::string(m_month.GetDayCaptionText(pDC, c.date, c.monthName, c.rect)));
    }
    // Day before month in the locale.
    std::map<DWORD, std::string> locale = TestLocale();
    // LOCALE_IDATE "1" means day before month. The changed locale stays in force to the end of the
    // test, so the painted grid below is checked under it as well.
    locale[LOCALE_IDATE] = "1";
    plannertest::ScopedPlannerLocale dayFirst(locale);
    m_planner.m_dwDrawFlags = 0;
    const std::string dayMonth = DateText(first, "d MMMM");
    EXPECT_EQ(dayMonth, std::string(m_month.GetDayCaptionText(pDC, first, TRUE, room(dayMonth, 0))));
    pDC->SelectObject(pOld);
    ::ReleaseDC(nullptr, pDC->GetSafeHdc());

    // In the painted grid the first cell and every 1st carry the month
    // name (the grid's first cell without a year), the other days their
    // number.
    m_planner.m_dwDrawFlags = 0;
    m_month.AdjustLayout(FALSE);
    trovtest::DibCanvas canvas(701, 501);
    m_month.texts.clear();
    Render(canvas);
    ASSERT_GE(m_month.texts.size(), 35u);
    // Looks for the short month name anywhere in the text, since the form chosen depends on the
    // cell's width and the day comes first in this locale.
    EXPECT_NE(std::string::npos, m_month.texts[0].find(DateText(Date(2024, 4, 29), "MMM")));
    EXPECT_EQ("30", m_month.texts[1]);
    EXPECT_NE(std::string::npos, m_month.texts[2].find(DateText(Date(2024, 5, 1), "MMM")));
    EXPECT_EQ("2", m_month.texts[3]);
}

TEST_F(MonthViewTest, TheControlShowsTheDayOfADayCaptionAndTheWeekOfAWeekCaption)
{
    ShowMonth(kWednesday, 1, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    // The control's own month view takes the place of the fixture's.
    m_month.OnDeactivate(&m_planner);
    // With no current view left, SetType below makes the control bring in its own month view, so
    // the clicks run through the control's own handling.
    m_planner.m_pCurrentView = nullptr;
    m_planner.SetType(ZUDP_PLANNER_TYPE_MONTH, FALSE);
    m_planner.SetDate(kWednesday, FALSE);
    CZUDPPlannerView* pMonth = m_planner.GetCurrentView();
    ASSERT_TRUE(pMonth->IsKindOf(RUNTIME_CLASS(CZUDPPlannerViewMonth)));
    pMonth->AdjustLayout(FALSE);
    const int row = pMonth->GetRowHeight();
    const CRect friday = pMonth->GetDayRects()[11];
    // Index 11 is the Friday of the second row. Its date and rectangle are copied before the
    // click, which replaces the current view.
    const COleDateTime clicked = pMonth->GetDateStart() + COleDateTimeSpan(11.0);
    m_planner.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(friday.left + 4, friday.top + row / 2));
    m_planner.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(friday.left + 4, friday.top + row / 2));
    EXPECT_EQ(ZUDP_PLANNER_TYPE_DAY, m_planner.GetType());
    EXPECT_EQ(clicked, m_planner.GetCurrentView()->GetDateStart());
    EXPECT_EQ(clicked, m_planner.GetCurrentView()->GetDate());

    m_planner.SetType(ZUDP_PLANNER_TYPE_MONTH, FALSE);
    // The current view is fetched again after the change of type, because the pointer from before
    // need not be valid any more.
    pMonth = m_planner.GetCurrentView();
    pMonth->AdjustLayout(FALSE);
    auto* pMonthView = static_cast<CZUDPPlannerViewMonth*>(pMonth);
    ASSERT_EQ(5, pMonthView->GetWeekBarRects().GetSize());
    const CRect week = pMonthView->GetWeekBarRects()[3];
    // Row 3 begins 21 days after the start of the range. The start is read from the view, since
    // the visit to the day view may have changed the date the month opens on.
    const COleDateTime weekStart = pMonth->GetDateStart() + COleDateTimeSpan(21.0);
    m_planner.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(week.left + 2, week.top + 2));
    m_planner.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(week.left + 2, week.top + 2));
    EXPECT_EQ(ZUDP_PLANNER_TYPE_WEEK, m_planner.GetType());
    EXPECT_EQ(weekStart, m_planner.GetCurrentView()->GetDateStart());
    // The week runs seven days less one second from its first midnight.
    EXPECT_EQ(weekStart + COleDateTimeSpan(6, 23, 59, 59), m_planner.GetCurrentView()->GetDateEnd());
    // The control's own view is let go here as well, because the fixture's destructor looks after
    // m_month alone.
    m_planner.GetCurrentView()->OnDeactivate(&m_planner);
    m_planner.m_pCurrentView = nullptr;
}

TEST_F(MonthViewTest, TheIconsOfHiddenAppointmentsAreTheControlsArrowsPixelForPixel)
{
    ShowMonth(kWednesday);
    const CSize size = m_planner.GetUpDownIconSize();
    ASSERT_GT(size.cx, 0);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        // The arrow as an icon made from the control's image list ...
        trovtest::DibCanvas expected(40, 40);
        // Both canvases get the same background, so the parts of the arrow that let it show
        // through compare equal too.
        expected.Fill(RGB(12, 34, 56));
        // The call hands over an icon that the caller must destroy, which happens once it has been
        // drawn.
        HICON icon = m_planner.GetUpDownIcon(index);
        ASSERT_NE(nullptr, icon);
        ::DrawIconEx(expected.Dc(), 5, 7, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        ::DestroyIcon(icon);
        // ... and as the view paints its icons.
        trovtest::DibCanvas painted(40, 40);
        painted.Fill(RGB(12, 34, 56));
        // Both lists are emptied and one gets a single rectangle, so exactly one arrow is painted,
        // at the same place as the expected one. Index 0 is the up arrow and 1 the down arrow.
        m_month.m_UpRects.RemoveAll();
        m_month.m_DownRects.RemoveAll();
        (index == 0 ? m_month.m_UpRects : m_month.m_DownRects).Add(CRect(CPoint(5, 7), size));
        m_month.DrawUpDownIcons(CDC::FromHandle(painted.Dc()));
        ::GdiFlush();
        // GDI may hold drawing calls back in a batch, so the flush has to come before the pixels
        // are read. The loop covers the whole canvas, so paint outside the icon's rectangle fails
        // the test too.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(expected.Pixel(x, y), painted.Pixel(x, y)) << x << "," << y;
    }
}
