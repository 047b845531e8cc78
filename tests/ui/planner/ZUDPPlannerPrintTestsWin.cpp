// Planner printing on a page that answers like a printer (a bitmap page with
// the printer's resolution through the printer seam): units and the page
// frame, the day layout's lanes, pages that must not divide by zero, and the
// printer's lifecycle when it begins again or the control removes what it
// holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Seam.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PrintInfo.h"
#include "tests/common/ui/PlannerTestHelpers.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPAppointmentDrawStruct.h"
#include "ui/planner/ZUDPPlannerView.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerPrintDay.h"
#include "ui/planner/ZUDPPlannerPrintDual.h"
#include "ui/planner/ZUDPPlannerPrintMonth.h"
#include "ui/planner/ZUDPPlannerPrintWeek.h"
#include "ui/planner/ZUDPRecurrence.h"
#include "ui/planner/ZUDPRecurrenceRule.h"

using plannertest::Date;

// Counts its live objects (a daily series of it makes occurrences of it).
class CPrintCountedAppointment : public CZUDPAppointment {
    // The serial macro gives the class run-time creation through its default constructor, so an
    // object made from the run-time class passes the counter just like one made with new.
    DECLARE_SERIAL(CPrintCountedAppointment)
public:
    CPrintCountedAppointment() { ++s_live; }
    ~CPrintCountedAppointment() override { --s_live; }
    // One count for the whole process: SetUp sets it to zero and TearDown expects zero again, so
    // an appointment leaked by the control or by a printer fails the test that leaked it.
    static int s_live;
};
int CPrintCountedAppointment::s_live = 0;
IMPLEMENT_SERIAL(CPrintCountedAppointment, CZUDPAppointment, VERSIONABLE_SCHEMA | 1)

namespace {

// A month page handed an invalid print date when its job begins.
class CInvalidDatePrintMonth : public CZUDPPlannerPrintMonth {
public:
    // Drops the date the job hands over and passes the base class an invalid one, so the base's
    // range calculation runs on input that forms no month.
    void AdjustDateRange(const COleDateTime& date) override
    {
        (void)date;
        COleDateTime invalid;
        // A default COleDateTime is a valid date with the value zero, so the status has to be set
        // to invalid explicitly.
        invalid.SetStatus(COleDateTime::invalid);
        CZUDPPlannerPrintMonth::AdjustDateRange(invalid);
    }
};

// A page that answers the pen its boxes are outlined with.
template <class Page>
class CBoxPenPrint : public Page {
public:
    // LinePen may hand back a pen it keeps or create one in the CPen passed to it. A pen created
    // in the local would be destroyed on return, so that case answers null, and callers must check
    // for it before selecting the handle.
    HGDIOBJ BoxPen()
    {
        CPen made;
        // The base depends on the template argument, so the name is found only through this->.
        const HGDIOBJ pen = this->LinePen(made);
        return made.GetSafeHandle() == nullptr ? pen : nullptr;
    }
};

// The control's first day of the week for one test (0 Sunday .. 6).
class CFirstDayOfWeek {
public:
    // The swap installs the new first day and returns the former one, which the destructor puts
    // back. The setting is not tied to one control, so it must be restored before another test
    // runs.
    explicit CFirstDayOfWeek(int first) : m_saved(SwapPlannerFirstDayOfWeek(first)) {}
    ~CFirstDayOfWeek() { SwapPlannerFirstDayOfWeek(m_saved); }

private:
    int m_saved;
};

// A4 at the resolution, as pixels of a 32-bit bitmap.
class PrintPage {
public:
    // The size is A4 at 150 dpi (1240 by 1754 pixels) scaled to the asked resolution: 96 dpi gives
    // 794 by 1123, 600 dpi gives 4960 by 7016. The seam's lambda holds this, so a page must stay
    // where it was constructed. While two pages are alive the one made last answers for both, so
    // pages used together need the same resolution.
    explicit PrintPage(int dpi)
        : m_dpi(dpi), m_size(MulDiv(1240, dpi, 150), MulDiv(1754, dpi, 150)),
          m_caps(g_frameworkSeams.printerCaps, [this](HDC, int index) {
              switch (index) {
              case LOGPIXELSX:
              case LOGPIXELSY: return m_dpi;
              case HORZRES: return int(m_size.cx);
              case VERTRES: return int(m_size.cy);
              // Every other capability reads as zero.
              default: return 0;
              }
          })
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = m_size.cx;
        // A negative height makes the bitmap top-down: row 0 is the top of the page, which is what
        // lets Pixel index by y directly.
        info.bmiHeader.biHeight = -m_size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        // The pixel memory belongs to the bitmap, so m_bits is valid only until the destructor
        // deletes m_bitmap.
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        // The bitmap the DC came with is kept, because a bitmap can't be deleted while a DC has it
        // selected; the destructor selects the old one back first.
        m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
        const RECT all = { 0, 0, m_size.cx, m_size.cy };
        ::FillRect(m_dc.m_hDC, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // The whole bitmap is the drawable area, so positions the printers calculate are pixel
        // positions that Pixel can read without an offset.
        m_info.m_rectDraw = CRect(0, 0, m_size.cx, m_size.cy);
    }
    // The order matters: deselect the bitmap, delete the DC, then delete the bitmap. Detach takes
    // the handle out of m_dc, so the CDC destructor has nothing left to delete a second time.
    ~PrintPage()
    {
        ::SelectObject(m_dc.m_hDC, m_old);
        ::DeleteDC(m_dc.Detach());
        ::DeleteObject(m_bitmap);
    }
    CDC* DC() { return &m_dc; }
    CPrintInfo* Info() { return &m_info; }
    // The pixel as 0xRRGGBB.
    DWORD Pixel(int x, int y) const
    {
        ::GdiFlush();
        // GDI batches its drawing, so the flush has to come before the memory is read. Rows of
        // 32-bit pixels have no padding, so the width in pixels is also the stride. The mask
        // removes the unused high byte, which GDI does not keep at a fixed value. There is no
        // bounds check: the caller stays inside the page.
        return static_cast<const DWORD*>(m_bits)[size_t(y) * m_size.cx + x] & 0xFFFFFF;
    }

private:
    int m_dpi;
    CSize m_size;
    ScopedSeam<int(HDC, int)> m_caps;
    HBITMAP m_bitmap = nullptr;
    void* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
    CPrintInfo m_info;
};

// Gives each test a planner control in a hidden parent window, with the time fixed at 10:00 on 15
// May 2024 and the 24-hour locale in force. Tests either begin a printer of their own with m_ctrl
// as its source, or let the control create and run one.
class PlannerPrintTest : public ::testing::Test {
protected:
    // The timer seams report success without starting anything: setTimer returns the id it was
    // asked for and killTimer returns TRUE. The control therefore believes its timers run, yet
    // none fires in the middle of a test.
    PlannerPrintTest()
        : m_locale(plannertest::Locale24()),
          m_clock(g_plannerSeams.now, [] { return Date(2024, 5, 15, 10, 0, 0); }),
          m_setTimer(g_frameworkSeams.setTimer, [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; }),
          m_killTimer(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; })
    {
    }
    void SetUp() override
    {
        CPrintCountedAppointment::s_live = 0;
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500, nullptr,
                                      nullptr));
        ASSERT_TRUE(m_ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parent, 100));
    }
    // The count is checked while m_ctrl still exists as an object, so destroying its window must
    // be enough to release the stored appointments and their occurrences. Printers and pages local
    // to the test body are already gone by now.
    void TearDown() override
    {
        m_ctrl.DestroyWindow();
        m_parent.DestroyWindow();
        EXPECT_EQ(0, CPrintCountedAppointment::s_live);
    }
    // The control takes the new appointment over; nothing here deletes it. The returned pointer is
    // only borrowed and ends with the appointment's removal from the control.
    CZUDPAppointment* Add(const COleDateTime& s, const COleDateTime& f, const char* text)
    {
        auto* app = new CPrintCountedAppointment;
        app->SetInterval(s, f);
        app->SetDescription(text);
        EXPECT_TRUE(m_ctrl.AddAppointment(app, TRUE, FALSE));
        return app;
    }
    // Adds a series from 1 May, 08:00 to 09:00 each day, so 15 May has one occurrence of it. The
    // ASSERT leaves only this helper when it fails; the calling test goes on.
    void AddDailySeries()
    {
        auto* master = new CPrintCountedAppointment;
        master->SetDescription("daily");
        CZUDPRecurrenceRuleDaily rule;
        rule.SetDateStart(Date(2024, 5, 1));
        // A span built from a double counts days, so 8.0 / 24 is eight hours.
        rule.SetTimeStart(COleDateTimeSpan(8.0 / 24));
        rule.SetTimeFinish(COleDateTimeSpan(9.0 / 24));
        auto* series = new CZUDPRecurrence;
        series->SetRule(&rule);
        master->SetRecurrence(series);
        ASSERT_TRUE(m_ctrl.AddAppointment(master, TRUE, FALSE));
    }

    // Members are destroyed in reverse order, so the control and its parent go first, while the
    // locale, clock and timer seams are still in place.
    plannertest::ScopedPlannerLocale m_locale;
    ScopedSeam<COleDateTime()> m_clock;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer;
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer;
    CWnd m_parent;
    CZUDPPlannerManagerCtrl m_ctrl;
};

} // namespace

// Runs the base printer through a complete job (prepare, begin, print) and checks two things: the
// size of its unit in pixels, and how much of the page is left for the body once the header and
// footer are taken off.
TEST_F(PlannerPrintTest, UnitsFollowThePrinterResolutionAndTheFrameReservesHeaderAndFooter)
{
    struct Case {
        int dpi;
        BOOL header;
        BOOL footer;
        int unit;
    };
    // The expected units equal the resolution over 96, rounded to nearest: 150 / 96 is 1.56,
    // giving 2, and 600 / 96 is 6.25, giving 6. The second row switches the header and footer off
    // in turn at 150 dpi.
    const Case cases[] = {
        { 96, TRUE, TRUE, 1 }, { 150, TRUE, TRUE, 2 }, { 600, TRUE, TRUE, 6 },
        { 150, FALSE, TRUE, 2 }, { 150, TRUE, FALSE, 2 }, { 150, FALSE, FALSE, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, header " + std::to_string(c.header) + ", footer " +
                     std::to_string(c.footer));
        PrintPage page(c.dpi);
        CZUDPPlannerPrint printer;
        printer.OnPreparePrinting(page.Info());
        // The base printer sets itself up as a one-page job.
        EXPECT_EQ(1u, page.Info()->GetMinPage());
        EXPECT_EQ(1u, page.Info()->GetMaxPage());
        printer.SetDrawPageHeader(c.header);
        printer.SetDrawPageFooter(c.footer);
        printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
        printer.OnPrint(page.DC(), page.Info());
        EXPECT_EQ(c.unit, printer.GetUnitX());
        EXPECT_EQ(c.unit, printer.GetUnitY());
        const CRect& draw = page.Info()->m_rectDraw;
        const CRect& body = printer.GetPageRect();
        // With a header the body starts 7 units below it; without one it starts 1 unit inside the
        // drawable area. At 150 dpi that is 14 pixels under the header or 2 pixels from the edge.
        // The footer mirrors this at the bottom.
        EXPECT_EQ(c.header ? printer.GetPageHeaderRect().bottom + 7 * c.unit : draw.top + c.unit, body.top);
        EXPECT_EQ(c.footer ? printer.GetPageFooterRect().top - 7 * c.unit : draw.bottom - c.unit, body.bottom);
        // A part that is switched off must leave an empty rectangle. Comparing IsRectEmpty with
        // FALSE turns its BOOL into a bool, to match the negated flag.
        EXPECT_EQ(!c.header, printer.GetPageHeaderRect().IsRectEmpty() != FALSE);
        EXPECT_EQ(!c.footer, printer.GetPageFooterRect().IsRectEmpty() != FALSE);
    }
}

// A overlaps B and B overlaps C, but A ends at 10:00 and C starts at 10:30. Two lanes are
// therefore enough, and C goes back into the left lane that A has left.
TEST_F(PlannerPrintTest, OverlappingAppointmentsOfADayTakeLanes)
{
    CZUDPAppointment* a = Add(Date(2024, 5, 15, 9, 0, 0), Date(2024, 5, 15, 10, 0, 0), "A");
    CZUDPAppointment* b = Add(Date(2024, 5, 15, 9, 30, 0), Date(2024, 5, 15, 11, 0, 0), "B");
    CZUDPAppointment* c = Add(Date(2024, 5, 15, 10, 30, 0), Date(2024, 5, 15, 11, 30, 0), "C");
    (void)a;
    (void)b;
    (void)c;
    PrintPage page(150);
    CZUDPPlannerPrintDay printer;
    printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
    printer.OnPrint(page.DC(), page.Info());
    ASSERT_EQ(1, printer.GetDayRects().GetSize());
    const CRect column = printer.GetDayRects()[0];
    // Two lanes split the column in half. At 150 dpi the unit is 2, so a left-lane box stops 6
    // pixels short of the middle and a right-lane box 12 pixels short of the column's right side.
    const int lane = column.Width() / 2;
    const int u = printer.GetUnitX();
    const COleDateTime day = Date(2024, 5, 15);
    // The printer prints the storage's objects: read their printed places.
    const CZUDPAppointmentArray& apps = printer.GetAppointments();
    // The indices below rely on the printer listing the appointments by start time: 0 is A, 1 is
    // B, 2 is C.
    ASSERT_EQ(3, apps.GetSize());
    CRect rects[3];
    for (int i = 0; i < 3; ++i)
        rects[i] = apps[i]->GetPrintRect(day);
    EXPECT_EQ(column.left, rects[0].left);
    EXPECT_EQ(column.left + lane - 3 * u, rects[0].right);
    EXPECT_EQ(column.left + lane, rects[1].left);
    EXPECT_EQ(column.right - 6 * u, rects[1].right);
    EXPECT_EQ(column.left, rects[2].left);
    EXPECT_EQ(column.left + lane - 3 * u, rects[2].right);
    // 09:00 to 10:00 is one row.
    EXPECT_EQ(printer.GetRowHeight(), rects[0].Height());
}

// Covers two ways to reach a zero divisor: an appointment too short to fill a row, and a page with
// no days. Each runs in its own scope, so the first page's printer seam is gone before the second
// page sets its own.
TEST_F(PlannerPrintTest, PagesThatCouldDivideByZeroPrintQuietly)
{
    // Forty seconds on the hour: one row, not none.
    Add(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 10, 0, 40), "short");
    {
        PrintPage page(150);
        CZUDPPlannerPrintDay printer;
        printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
        printer.OnPrint(page.DC(), page.Info());
        ASSERT_EQ(1, printer.GetAppointments().GetSize());
        EXPECT_FALSE(printer.GetAppointments()[0]->GetPrintRect(Date(2024, 5, 15)).IsRectEmpty());
    }
    // A month page whose print date forms no month lays out nothing.  The
    // control's day view hands over a one-day range, so the month page forms
    // its own range from the date it is given when the job begins.
    {
        PrintPage page(150);
        CInvalidDatePrintMonth printer;
        printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
        // The day count is already zero once the job has begun, so OnPrint below has to cope with
        // a grid that has no cells.
        EXPECT_EQ(0, printer.GetDayCount());
        printer.OnPrint(page.DC(), page.Info());
        EXPECT_EQ(0, printer.GetDayRects().GetSize());
    }
}

// In a raw date value the fraction is the time of day whatever the sign: -2.0 is midnight on 28
// December 1899 and -2.25 is 06:00 on that same day. The later moment has the smaller number, so
// subtracting or comparing raw values goes wrong for 1850 while it works for 2024.
TEST_F(PlannerPrintTest, RangesCountTheSameDaysBeforeAndAfter1900)
{
    // Dates before 30 December 1899 are negative, and their time of day
    // runs backwards in the raw value: printing counts on the date order.
    for (int year : { 1850, 2024 }) {
        SCOPED_TRACE(year);
        // 3 June is a Monday in both years, so the weeks and the month grid fall alike and the
        // same counts can be expected of both.
        const COleDateTime day = Date(year, 6, 3);
        m_ctrl.SetDate(day, FALSE);
        // The interval includes both ends: 3, 4 and 5 June make the three days checked next.
        m_ctrl.SetDateInterval(day, Date(year, 6, 5), FALSE);
        ASSERT_EQ(3, m_ctrl.GetViewDuration());
        CZUDPAppointment* app = Add(Date(year, 6, 3, 10, 0, 0), Date(year, 6, 3, 11, 0, 0), "on the 3rd");
        // All four printers begin and print on this one page. Their output lands on top of each
        // other, which does no harm here because only ranges and rectangles are read, not pixels.
        PrintPage page(150);
        {
            // The control's three days.
            CZUDPPlannerPrint printer;
            printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
            EXPECT_EQ(3, printer.GetDayCount());
        }
        {
            CZUDPPlannerPrintDay printer;
            printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
            // The control shows three days, but a day page narrows the range to its first day,
            // from midnight to 23:59:59.
            EXPECT_EQ(day, printer.GetDateStart());
            EXPECT_EQ(Date(year, 6, 3, 23, 59, 59), printer.GetDateEnd()) << "the page ends on its own day";
            EXPECT_EQ(1, printer.GetDayCount());
            printer.OnPrint(page.DC(), page.Info());
            EXPECT_FALSE(app->GetPrintRect(day).IsRectEmpty());
        }
        {
            CZUDPPlannerPrintWeek printer;
            printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
            EXPECT_EQ(7, printer.GetDayCount());
            EXPECT_TRUE(printer.GetDateStart() <= day && day <= printer.GetDateEnd());
            printer.OnPrint(page.DC(), page.Info());
            EXPECT_EQ(7, printer.GetDayRects().GetSize());
            // The printer places the stored object itself, so its print rectangle can be read
            // through the pointer Add returned. Each printer in turn writes a new one.
            EXPECT_FALSE(app->GetPrintRect(day).IsRectEmpty());
        }
        {
            CZUDPPlannerPrintMonth printer;
            printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
            // Five rows of seven days, although the control's own range is only three days long.
            EXPECT_EQ(35, printer.GetDayCount());
            printer.OnPrint(page.DC(), page.Info());
            EXPECT_EQ(35, printer.GetDayRects().GetSize()) << "the month's grid has its days";
            EXPECT_FALSE(app->GetPrintRect(day).IsRectEmpty());
        }
        // Ends the life of app, so the next year starts with an empty control and the pointer is
        // not used past this line.
        m_ctrl.RemoveAllAppointments(FALSE);
    }
}

// Draws one box with the printer, draws the expected time texts by hand on a second page, and
// compares the two pixel by pixel. An appointment from 22:00 to 02:00 is split at midnight: its
// first part must read 22:00 and 00:00, its second 00:00 and 02:00.
TEST_F(PlannerPrintTest, ABoxShowsMidnightOnTheSideOfAPartThatCrossesItAndAZeroLengthBoxItsStartOnly)
{
    struct Case {
        const char* name;
        COleDateTime start, finish;
        // Which ends of the appointment lie in this box. A side without its edge flag is cut by
        // midnight and shows 00:00 instead of the appointment's own time.
        DWORD edges;
        const char* first;    // the start slot's text
        const char* second;   // the finish slot's (null: left empty)
    };
    const Case cases[] = {
        { "first part over midnight", Date(2024, 5, 15, 22, 0, 0), Date(2024, 5, 16, 2, 0, 0),
          CZUDPAppointmentDrawStruct::kStartEdge, "22:00", "00:00" },
        { "second part over midnight", Date(2024, 5, 15, 22, 0, 0), Date(2024, 5, 16, 2, 0, 0),
          CZUDPAppointmentDrawStruct::kFinishEdge, "00:00", "02:00" },
        { "zero length", Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 10, 0, 0),
          CZUDPAppointmentDrawStruct::kStartEdge | CZUDPAppointmentDrawStruct::kFinishEdge, "10:00", nullptr },
    };
    const CRect box(100, 100, 700, 130);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 96 dpi a unit is one pixel, so the insets below can be written as plain pixel counts.
        // Both pages have the same resolution, so it makes no difference which one answers the
        // printer seam.
        PrintPage printed(96);
        PrintPage expected(96);
        CZUDPPlannerPrint printer;
        printer.OnBeginPrinting(printed.DC(), printed.Info(), &m_ctrl);
        ASSERT_EQ(1, printer.GetUnitX());
        auto app = plannertest::Appointment(c.start, c.finish);
        CZUDPAppointmentDrawStruct record;
        record.SetRect(box);
        record.SetBorder(c.edges);
        // Both DCs get this same font. The cell widths are measured from the text, so a different
        // font on either page would shift every time.
        HGDIOBJ font = g_uiEnvironment.m_fontRegular.GetSafeHandle();
        ::SelectObject(printed.DC()->m_hDC, font);
        printer.DrawAppointment(printed.DC(), app.get(), &record);

        // The same texts drawn where the box puts them: right-aligned in
        // cells as wide as a sample time, a space apart, after a 5-unit
        // inset.
        const HDC dc = expected.DC()->m_hDC;
        ::SelectObject(dc, font);
        // 23:59 is only a sample for measuring the column width; its date plays no part. Lower
        // case matters just for the am/pm mark of a 12-hour clock.
        CString sample = COleDateTime(2005, 1, 1, 23, 59, 0)
                             .Format(CZUDPPlannerView::Is24HourClock() ? "%H:%M" : "%H:%M%p");
        sample.MakeLower();
        SIZE w = {}, space = {};
        ::GetTextExtentPoint32A(dc, sample, sample.GetLength(), &w);
        ::GetTextExtentPoint32A(dc, " ", 1, &space);
        // For a sample 30 pixels wide and a space of 3, the first cell runs from 105 to 135 and
        // the second from 138 to 168.
        CRect cell(box.left + 5, box.top + 1, box.left + 5 + w.cx, box.bottom);
        ::DrawTextA(dc, c.first, -1, &cell, DT_NOPREFIX | DT_RIGHT);
        if (c.second != nullptr) {
            cell.OffsetRect(w.cx + space.cx, 0);
            ::DrawTextA(dc, c.second, -1, &cell, DT_NOPREFIX | DT_RIGHT);
        }
        // The whole box is compared, not just the text cells, so a stray finish time on the
        // zero-length box or any other extra mark inside it counts as a difference.
        int differing = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x)
                differing += printed.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(0, differing);
    }
}

// Draws each box twice, on a fresh page each time, with two different sets of objects selected in
// the DC. The pixels must match, and after each drawing the DC must hold the pen, brush, text
// colour and background mode it had before.
TEST_F(PlannerPrintTest, ABoxDrawsTheSameAndLeavesTheDcAsFoundWhateverTheDcHeld)
{
    // A page's boxes find the outline pen and the hollow brush selected for
    // them; a box drawn on its own finds whatever the caller left.  The day
    // page's boxes set their own background mode; the month page's (and the
    // week page's) are drawn in the page's transparent mode.
    struct Held {
        const char* name;
        // True puts the DC in the state a page prepares for its boxes; false leaves it with
        // foreign objects.
        bool boxesOwn;
    };
    const Held helds[] = { { "the box's pen, a hollow brush, black text, transparent", true },
                           { "another pen and brush, red text (opaque on the day page)", false } };
    struct Box {
        const char* name;
        COleDateTime start, finish;
        BOOL allDay;
        COLORREF duration;
        DWORD edges;
    };
    const DWORD both = CZUDPAppointmentDrawStruct::kStartEdge | CZUDPAppointmentDrawStruct::kFinishEdge;
    // The boxes vary the times, the duration colour, the all-day flag and the edges, as each can
    // lead to different drawing. The last bar has only its start edge because its finish lies on
    // 16 May.
    const Box boxes[] = {
        { "times off the hour", Date(2024, 5, 15, 10, 15, 0), Date(2024, 5, 15, 11, 40, 0), FALSE, RGB(200, 40, 40),
          both },
        { "on the hour", Date(2024, 5, 15, 9, 0, 0), Date(2024, 5, 15, 10, 0, 0), FALSE, 0xFF000000, both },
        { "zero length", Date(2024, 5, 15, 9, 0, 0), Date(2024, 5, 15, 9, 0, 0), FALSE, RGB(32, 80, 176), both },
        { "all day", Date(2024, 5, 15), Date(2024, 5, 15), TRUE, 0xFF000000, both },
        { "a two-day bar's first day", Date(2024, 5, 15), Date(2024, 5, 16), TRUE, 0xFF000000,
          CZUDPAppointmentDrawStruct::kStartEdge },
    };
    const char* const pages[] = { "day page", "month page" };
    const CRect area(100, 100, 700, 200);
    // A thick green pen and a blue brush are easy to tell from the box's own, so anything drawn
    // with the caller's objects shows up as differing pixels. They are deleted after the loops,
    // when no page's DC has them selected any more.
    const HPEN otherPen = ::CreatePen(PS_SOLID, 3, RGB(0, 200, 0));
    const HBRUSH otherBrush = ::CreateSolidBrush(RGB(0, 0, 200));
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(pages[p]);
        const bool boxSetsMode = p == 0;
        for (const Box& box : boxes) {
            SCOPED_TRACE(box.name);
            // The same appointment serves both runs, so the DC's state is the only thing that
            // changes between them.
            auto app = plannertest::Appointment(box.start, box.finish, "Review of the plant");
            app->SetAllDay(box.allDay);
            app->SetDurationColor(box.duration);
            std::vector<DWORD> drawn[2];
            for (int h = 0; h < 2; ++h) {
                SCOPED_TRACE(helds[h].name);
                PrintPage page(150);
                // BoxPen exists on the concrete template types, not on the common base, so both
                // printers are made here and only the chosen one is begun and used.
                CBoxPenPrint<CZUDPPlannerPrintDay> day;
                CBoxPenPrint<CZUDPPlannerPrintMonth> month;
                CZUDPPlannerPrint& printer = p == 0 ? static_cast<CZUDPPlannerPrint&>(day) : month;
                printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
                const HGDIOBJ boxPen = p == 0 ? day.BoxPen() : month.BoxPen();
                const HDC dc = page.DC()->m_hDC;
                ::SelectObject(dc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
                // Null means LinePen made a temporary pen, and then there would be no lasting
                // handle to select below.
                ASSERT_NE(nullptr, boxPen);
                ::SelectObject(dc, helds[h].boxesOwn ? boxPen : otherPen);
                ::SelectObject(dc, helds[h].boxesOwn ? ::GetStockObject(NULL_BRUSH) : otherBrush);
                ::SetTextColor(dc, helds[h].boxesOwn ? RGB(0, 0, 0) : RGB(255, 0, 0));
                ::SetBkMode(dc, helds[h].boxesOwn || !boxSetsMode ? TRANSPARENT : OPAQUE);
                // Taken after the set-up above and before the drawing. The handles are compared,
                // so putting back an equal but different pen would also fail.
                const HGDIOBJ pen = ::GetCurrentObject(dc, OBJ_PEN);
                const HGDIOBJ brush = ::GetCurrentObject(dc, OBJ_BRUSH);
                const COLORREF text = ::GetTextColor(dc);
                const int mode = ::GetBkMode(dc);
                CZUDPAppointmentDrawStruct record;
                record.SetRect(area);
                record.SetBorder(box.edges);
                printer.DrawAppointment(page.DC(), app.get(), &record);
                EXPECT_EQ(pen, ::GetCurrentObject(dc, OBJ_PEN));
                EXPECT_EQ(brush, ::GetCurrentObject(dc, OBJ_BRUSH));
                EXPECT_EQ(text, ::GetTextColor(dc));
                EXPECT_EQ(mode, ::GetBkMode(dc));
                for (int y = area.top; y < area.bottom; ++y) {
                    for (int x = area.left; x < area.right; ++x)
                        drawn[h].push_back(page.Pixel(x, y));
                }
            }
            ASSERT_EQ(drawn[0].size(), drawn[1].size());
            // Two blank boxes would match as well, so inked makes sure that something was drawn.
            int differing = 0, inked = 0;
            for (size_t i = 0; i < drawn[0].size(); ++i) {
                differing += drawn[0][i] != drawn[1][i] ? 1 : 0;
                inked += drawn[0][i] != 0xFFFFFF ? 1 : 0;
            }
            EXPECT_EQ(0, differing);
            EXPECT_GT(inked, 0);
        }
    }
    ::DeleteObject(otherPen);
    ::DeleteObject(otherBrush);
}

// The first printer draws a box in the normal font and then one in a font three times as tall; the
// second draws only the large one. If the first kept its old column width, its second box would
// place the times differently.
TEST_F(PlannerPrintTest, AMonthBoxPlacesItsTimesByTheFontTheDcHoldsNow)
{
    // The time column's width is kept between boxes: a box drawn after the
    // DC took a larger font places its times as one drawn only in it.
    auto app = plannertest::Appointment(Date(2024, 5, 15, 10, 15, 0), Date(2024, 5, 15, 11, 40, 0), "Review");
    LOGFONTA lf = {};
    ::GetObjectA(g_uiEnvironment.m_fontRegular.GetSafeHandle(), sizeof lf, &lf);
    // Multiplying keeps the sign of the height, which tells GDI whether it means character height
    // or cell height.
    lf.lfHeight *= 3;
    CFont large;
    large.CreateFontIndirect(&lf);
    // The two boxes do not overlap: the small one covers rows 100 to 159 and the compared one rows
    // 200 to 319, so the first drawing can't reach the comparison.
    const CRect small(100, 100, 900, 160);
    const CRect area(100, 200, 900, 320);
    CZUDPAppointmentDrawStruct record;
    record.SetBorder(CZUDPAppointmentDrawStruct::kStartEdge | CZUDPAppointmentDrawStruct::kFinishEdge);
    PrintPage afterSmall(150), onlyLarge(150);
    CZUDPPlannerPrintMonth first, second;
    first.OnBeginPrinting(afterSmall.DC(), afterSmall.Info(), &m_ctrl);
    second.OnBeginPrinting(onlyLarge.DC(), onlyLarge.Info(), &m_ctrl);
    ::SetBkMode(afterSmall.DC()->m_hDC, TRANSPARENT);
    ::SetBkMode(onlyLarge.DC()->m_hDC, TRANSPARENT);
    ::SelectObject(afterSmall.DC()->m_hDC, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    record.SetRect(small);
    first.DrawAppointment(afterSmall.DC(), app.get(), &record);
    ::SelectObject(afterSmall.DC()->m_hDC, large.GetSafeHandle());
    ::SelectObject(onlyLarge.DC()->m_hDC, large.GetSafeHandle());
    record.SetRect(area);
    first.DrawAppointment(afterSmall.DC(), app.get(), &record);
    second.DrawAppointment(onlyLarge.DC(), app.get(), &record);
    int differing = 0, inked = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            differing += afterSmall.Pixel(x, y) != onlyLarge.Pixel(x, y) ? 1 : 0;
            inked += onlyLarge.Pixel(x, y) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_EQ(0, differing);
    EXPECT_GT(inked, 0);
    ::SelectObject(afterSmall.DC()->m_hDC, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(onlyLarge.DC()->m_hDC, ::GetStockObject(SYSTEM_FONT));
}

// Follows a printer owned by the control through its whole life: created, begun twice, told of a
// removal, printed and ended. The live count shows whether occurrences made by an earlier query
// are released.
TEST_F(PlannerPrintTest, APrinterBegunAgainOrToldOfRemovalsHoldsNothingStale)
{
    AddDailySeries();
    CZUDPAppointment* plain = Add(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "plain");
    // The baseline before any printer exists. The checks below measure what the printer adds to
    // it.
    const int stored = CPrintCountedAppointment::s_live;
    PrintPage page(150);
    CPrintInfo* info = page.Info();
    m_ctrl.CreatePrinter(info, RUNTIME_CLASS(CZUDPPlannerPrintDay));
    ASSERT_NE(nullptr, m_ctrl.GetPrinter());
    // Begun twice (a preview that starts again): the first query's
    // occurrence is gone, only the second's is alive.
    m_ctrl.PreparePrinting(page.DC(), info);
    EXPECT_EQ(stored + 1, CPrintCountedAppointment::s_live);
    m_ctrl.PreparePrinting(page.DC(), info);
    // The two are the day's occurrence of the series and the plain appointment.
    EXPECT_EQ(2, m_ctrl.GetPrinter()->GetAppointments().GetSize());
    // The stored count already holds the control's own occurrence of the
    // day; the printer's query adds exactly one, however often it begins.
    EXPECT_EQ(stored + 1, CPrintCountedAppointment::s_live);

    // Removed through the control between the beginning and the page: the
    // printer lets it go and never draws it.
    m_ctrl.SelectAppointment(plain, TRUE, FALSE);
    // From here on plain is only compared by address and not read, since the removal may have
    // ended the object.
    m_ctrl.RemoveSelectedAppointments(TRUE, FALSE);
    for (INT_PTR i = 0; i < m_ctrl.GetPrinter()->GetAppointments().GetSize(); ++i)
        EXPECT_NE(plain, m_ctrl.GetPrinter()->GetAppointments()[i]);
    // Prints from the list left after the removal; an entry still pointing at the removed
    // appointment would be used here.
    m_ctrl.Print(page.DC(), info);
    m_ctrl.EndPrinting(page.DC(), info);
    // Ending the job also makes the control let go of its printer, so pointers from GetPrinter are
    // good only until EndPrinting.
    EXPECT_EQ(nullptr, m_ctrl.GetPrinter());
}

TEST_F(PlannerPrintTest, AMonthPageStartsOnTheDayItsWeekdayRowNames)
{
    // Sunday first and a control whose view does not compress the weekend:
    // the five weeks begin on the Sunday before the 1st, the column the
    // weekday row calls Sunday (the page used to begin on the Monday it
    // would take with a compressed weekend).
    auto sundayFirst = plannertest::Locale24();
    // LOCALE_ITIME "0" selects the 12-hour clock. The check on GetFirstDayOfWeek below confirms
    // that Sunday is the first day under this locale.
    sundayFirst[LOCALE_ITIME] = "0";
    plannertest::ScopedPlannerLocale locale(sundayFirst);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500, nullptr, nullptr));
    // The fixture's control was created in SetUp under the 24-hour locale; this one is created
    // after the change.
    CZUDPPlannerManagerCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent, 100));
    ASSERT_EQ(0, CZUDPPlannerManagerCtrl::GetFirstDayOfWeek());
    ASSERT_FALSE(ctrl.IsCompressWeekend());
    PrintPage page(150);
    CZUDPPlannerPrintMonth printer;
    printer.OnBeginPrinting(page.DC(), page.Info(), &ctrl);
    EXPECT_FALSE(printer.IsCompressWeekend());
    // 1 May 2024 is a Wednesday, so the Sunday before it is 28 April. The 35 days then run to
    // Saturday 1 June.
    EXPECT_EQ(Date(2024, 4, 28), printer.GetDateStart());
    EXPECT_EQ(35, printer.GetDayCount());
    printer.OnPrint(page.DC(), page.Info());
    // Seven columns, the seventh reaching the page's right.
    ASSERT_EQ(35, printer.GetDayRects().GetSize());
    EXPECT_EQ(printer.GetPageRect().right, printer.GetDayRects()[6].right);
    // TearDown knows only the fixture's windows, so these are destroyed here, the child before its
    // parent.
    ctrl.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(PlannerPrintTest, AWeekPageOrdersItsDaysFromTheFirstDayAndNamesTheYearsOnlyAcrossNewYear)
{
    struct Case {
        int firstDay;           // the control's, 0 Sunday
        COleDateTime date;
        COleDateTime start;     // the printed week's first day
        const char* header;
    };
    // 15 May 2024 is a Wednesday. With Monday first its week starts on the 13th; with Wednesday
    // first it starts on the day itself. 31 December 2024 is a Tuesday, so its week runs into
    // January and the header needs both years.
    const Case cases[] = {
        // A Sunday week prints Monday to Sunday, so the weekend shares a cell.
        { 0, Date(2024, 5, 15), Date(2024, 5, 13), "May 13 -\rMay 19" },
        { 1, Date(2024, 5, 15), Date(2024, 5, 13), "May 13 -\rMay 19" },
        { 3, Date(2024, 5, 15), Date(2024, 5, 15), "May 15 -\rMay 21" },
        { 1, Date(2024, 12, 31), Date(2024, 12, 30), "December 30 2024 -\rJanuary 5 2025" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header));
        // Has to be in force before the date is set and the job begins, and stays until the end of
        // the pass, so the range and the layout see the same first day.
        CFirstDayOfWeek first(c.firstDay);
        m_ctrl.SetDate(c.date, FALSE);
        PrintPage page(150);
        CZUDPPlannerPrintWeek printer;
        printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
        EXPECT_EQ(c.start, printer.GetDateStart());
        EXPECT_EQ(7, printer.GetDayCount());
        EXPECT_STREQ(c.header, printer.GetPageHeaderText());
        printer.OnPrint(page.DC(), page.Info());
        const auto& days = printer.GetDayRects();
        ASSERT_EQ(7, days.GetSize());
        // Three days down the left half, the rest down the right; Saturday
        // and Sunday share a cell, Saturday above.
        int saturday = -1;
        for (int i = 0; i < 7; ++i) {
            // GetDayOfWeek counts from 1 for Sunday to 7 for Saturday, so after subtracting 1
            // Saturday is 6. A week from Monday gives (1 + i) % 7 == 6 at i = 5; one from
            // Wednesday gives (3 + i) % 7 == 6 at i = 3.
            if ((c.start.GetDayOfWeek() - 1 + i) % 7 == 6)
                saturday = i;
        }
        ASSERT_GE(saturday, 0);
        // Saturday must not be the last day, because the checks below read the entry after it.
        // Only a week starting on Sunday would put it there.
        ASSERT_LT(saturday, 6);
        EXPECT_EQ(days[saturday].left, days[saturday + 1].left);
        EXPECT_LT(days[saturday].bottom, days[saturday + 1].top);
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(days[i].right, days[3].left) << "day " << i;
        EXPECT_EQ(days[0].left, days[1].left);
        EXPECT_LT(days[0].bottom, days[1].bottom);
    }
    m_ctrl.SetDate(Date(2024, 5, 15), FALSE);
}

// The dual printer lays out two printers of its own, a day on the left and a week on the right,
// and both take their range from the control's date.
TEST_F(PlannerPrintTest, ADualPagePrintsTheDayBesideItsWeekWithOneFooter)
{
    m_ctrl.SetDate(Date(2024, 5, 15), FALSE);
    for (BOOL header : { TRUE, FALSE }) {
        SCOPED_TRACE(header ? "with headers" : "without headers");
        PrintPage page(150);
        CZUDPPlannerPrintDual printer;
        printer.SetDrawPageHeader(header);
        printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
        printer.OnPrint(page.DC(), page.Info());
        CZUDPPlannerPrint* day = printer.GetDayPart();
        CZUDPPlannerPrint* week = printer.GetWeekPart();
        ASSERT_NE(nullptr, day);
        ASSERT_NE(nullptr, week);
        EXPECT_EQ(Date(2024, 5, 15), day->GetDateStart());
        EXPECT_EQ(1, day->GetDayCount());
        EXPECT_EQ(Date(2024, 5, 13), week->GetDateStart());
        EXPECT_EQ(7, week->GetDayCount());
        // One footer across the page, none in the halves.
        EXPECT_FALSE(printer.GetPageFooterRect().IsRectEmpty());
        EXPECT_TRUE(day->GetPageFooterRect().IsRectEmpty());
        EXPECT_TRUE(week->GetPageFooterRect().IsRectEmpty());
        // The outer page has no header even when headers are on; the flag is passed down and each
        // half prints its own.
        EXPECT_TRUE(printer.GetPageHeaderRect().IsRectEmpty());
        EXPECT_EQ(!header, day->GetPageHeaderRect().IsRectEmpty() != FALSE);
        EXPECT_EQ(!header, week->GetPageHeaderRect().IsRectEmpty() != FALSE);
        // The halves' days: the time column's day left, the week's cells right,
        // 6 units apart around the page's middle.
        const int u = printer.GetUnitX();
        ASSERT_EQ(1, day->GetDayRects().GetSize());
        ASSERT_EQ(7, week->GetDayRects().GetSize());
        const CRect& page_ = printer.GetPageRect();
        // Adding and subtracting the unit undoes that inset, giving the outer sides of the halves.
        // At 150 dpi the unit is 2, so they are 12 pixels apart.
        const int dayRight = day->GetDayRects()[0].right + u;   // the halves' pages are deflated by a unit
        const int weekLeft = week->GetDayRects()[0].left - u;
        EXPECT_EQ(6 * u, weekLeft - dayRight);
        // Halving whole pixels can round either way, hence the tolerance of one.
        EXPECT_NEAR((page_.left + page_.right) / 2, (dayRight + weekLeft) / 2, 1);
    }
}

TEST_F(PlannerPrintTest, AMonthPageKeepsTheMonthViewsRangeAndDrawsTheWeekBarOnlyWhenAsked)
{
    m_ctrl.SetDate(Date(2024, 5, 15), FALSE);
    m_ctrl.SetType(3, FALSE);
    // Confirms that the control now shows at least four weeks: from the first day of such a range
    // to its last is 27 days or more.
    ASSERT_GE(m_ctrl.GetDateEnd() - m_ctrl.GetDateStart(), COleDateTimeSpan(27.0));
    m_ctrl.m_bDrawFlagsFromManager = FALSE;
    for (DWORD flags : { DWORD(0), DWORD(0x200) }) {
        SCOPED_TRACE(flags != 0 ? "week bar" : "no week bar");
        m_ctrl.m_dwDrawFlags = flags;
        PrintPage page(150);
        CZUDPPlannerPrintMonth printer;
        printer.OnBeginPrinting(page.DC(), page.Info(), &m_ctrl);
        // The month view's own weeks print as they are.
        EXPECT_EQ(m_ctrl.GetDateStart(), printer.GetDateStart());
        EXPECT_EQ(m_ctrl.GetDateEnd(), printer.GetDateEnd());
        printer.OnPrint(page.DC(), page.Info());
        const int u = printer.GetUnitX();
        const auto& days = printer.GetDayRects();
        ASSERT_EQ(printer.GetDayCount(), days.GetSize());
        const int drawLeft = page.Info()->m_rectDraw.left + u;
        if (flags != 0)
            EXPECT_EQ(drawLeft + printer.GetRowHeight(), printer.GetPageRect().left);
        else
            EXPECT_EQ(drawLeft, printer.GetPageRect().left);
        EXPECT_EQ(printer.GetPageRect().left, days[0].left);
        // Captions of days outside the printed month are darker.
        for (int i = 0; i < days.GetSize(); ++i) {
            // Adding whole days to the raw value works here because these dates are all in 2024,
            // where the value is positive and grows with time.
            const COleDateTime day(printer.GetDateStart().m_dt + i);
            const CRect& c = days[i];
            // A cell lower than one row has no full caption to sample.
            if (c.Height() < printer.GetRowHeight())
                continue;
            const DWORD expected = day.GetMonth() == 5 ? 0xE4E4E4 : 0xC0C0C0;
            // Sampled one unit in from the cell's corner, so the pixel comes from the caption's
            // background and not from the cell's edge.
            EXPECT_EQ(expected, page.Pixel(c.left + u, c.top + u)) << "day " << i;
        }
    }
    m_ctrl.SetType(0, FALSE);
}
