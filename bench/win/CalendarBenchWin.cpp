// trov_calendar_bench: the calendar control against the system's month
// calendar, in one run.  Run under Wine (headless):
//
//   trov_calendar_bench [ROUNDS]      (default 7 rounds)
//
// Paint: a calendar of three by two months (week numbers, a selected range
// of ten days, six marked days, today shown) painted through WM_PRINTCLIENT
// into a 32-bit DIB memory DC, against the system month calendar
// (SysMonthCal32) with the same font showing the same six months, May to
// October 2024, with week numbers and the same range selected, painted the
// same way.  Both controls cover the same area: the system control's
// smallest size for three by two of its months (its months are larger
// than ours), and the calendar laid out in that area.  Goal: 2 or less.
// Both sides are warmed up first and run in alternating rounds; the line
// gives the median of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPCalendar.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace benchrounds;

SYSTEMTIME Day(int year, int month, int day)
{
    SYSTEMTIME st = {};
    st.wYear = WORD(year);
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    return st;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1200, 1200), nullptr, 0);

    // The system's month calendar in the calendar's font.
    HWND system = ::CreateWindowExA(0, MONTHCAL_CLASSA, "", WS_CHILD | WS_VISIBLE | MCS_MULTISELECT | MCS_WEEKNUMBERS,
                                    0, 0, 100, 100, host.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (system == nullptr) {
        std::printf("the system month calendar could not be made\n");
        return 1;
    }
    ::SendMessageA(system, WM_SETFONT, WPARAM(g_uiEnvironment.m_fontRegular.GetSafeHandle()), TRUE);
    RECT one = {};
    ::SendMessageA(system, MCM_GETMINREQRECT, 0, LPARAM(&one));
    const int monthWidth = one.right - one.left, monthHeight = one.bottom - one.top;
    auto shownMonths = [&](int w, int h) {
        ::SetWindowPos(system, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        SYSTEMTIME range[2] = {};
        return int(::SendMessageA(system, MCM_GETMONTHRANGE, GMR_VISIBLE, LPARAM(range)));
    };
    // Its smallest size for columns by rows of its months: grown a pixel at
    // a time (it keeps gaps between months), the width first with room for
    // the rows, then the height.
    auto smallestFor = [&](int columns, int rows) {
        CSize size(columns * monthWidth, rows * monthHeight);
        while (size.cx < (columns + 1) * monthWidth && shownMonths(size.cx, size.cy + monthHeight / 2) < columns * rows)
            ++size.cx;
        while (size.cy < (rows + 1) * monthHeight && shownMonths(size.cx, size.cy) < columns * rows)
            ++size.cy;
        return size;
    };

    // The calendar (from May 2024 once it has its area).
    CZUDPCalendar calendar;
    calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1);
    calendar.EnableWeekNumbers(TRUE);
    calendar.EnableMultipleSelection(TRUE, FALSE);
    CList<DATE, DATE> range;
    for (int d = 10; d < 20; ++d)
        range.AddTail(double(COleDateTime(2024, 6, d, 0, 0, 0)));
    calendar.SetSelectedDates(range, FALSE, FALSE);
    CArray<DATE, DATE> marks;
    for (int d = 3; d <= 28; d += 5)
        marks.Add(double(COleDateTime(2024, 6, d, 9, 0, 0)));
    calendar.SetMarkedDates(marks, FALSE);
    const CSize calendarThreeByTwo(3 * calendar.m_nMonthWidth, 2 * calendar.m_nMonthHeight);

    // One area in which both show six months: the system control's
    // smallest for an arrangement of six in which the calendar, whose
    // months are smaller, lays out six as well.
    CSize area(0, 0);
    for (const CSize& arrangement : {CSize(3, 2), CSize(2, 3), CSize(1, 6), CSize(6, 1)}) {
        const CSize size = smallestFor(arrangement.cx, arrangement.cy);
        calendar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (calendar.m_nMonthCount == 6 && shownMonths(size.cx, size.cy) == 6) {
            area = size;
            std::printf("both controls show %d by %d months over %d x %d\n", int(arrangement.cx), int(arrangement.cy),
                        int(size.cx), int(size.cy));
            break;
        }
    }
    if (area.cx == 0) {
        std::printf("no area shows six months on both controls\n");
        return 1;
    }
    ::SetWindowPos(system, nullptr, 0, 0, area.cx, area.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    calendar.SetFirstMonth(2024, 5, FALSE);
    // May first (a selected day scrolls into view), then the range.
    ::SendMessageA(system, MCM_SETMAXSELCOUNT, 31, 0);
    SYSTEMTIME may[2] = {Day(2024, 5, 1), Day(2024, 5, 1)};
    ::SendMessageA(system, MCM_SETSELRANGE, 0, LPARAM(may));
    SYSTEMTIME selected[2] = {Day(2024, 6, 10), Day(2024, 6, 19)};
    ::SendMessageA(system, MCM_SETSELRANGE, 0, LPARAM(selected));
    SYSTEMTIME visible[2] = {};
    const int systemMonths = int(::SendMessageA(system, MCM_GETMONTHRANGE, GMR_VISIBLE, LPARAM(visible)));

    auto report = [&](const char* what) {
        const COleDateTime first = calendar.GetFirstShownDay();
        const COleDateTime last = calendar.GetLastShownDay();
        CRect rect;
        calendar.GetClientRect(&rect);
        std::printf("%s: calendar %04d-%02d .. %04d-%02d (%d months, %d x %d), SysMonthCal32 %04d-%02d .. %04d-%02d "
                    "(%d months, %d x %d)\n",
                    what, first.GetYear(), first.GetMonth(), last.GetYear(), last.GetMonth(), calendar.m_nMonthCount,
                    rect.Width(), rect.Height(), visible[0].wYear, visible[0].wMonth, visible[1].wYear,
                    visible[1].wMonth, systemMonths, int(area.cx), int(area.cy));
    };
    report("the same area");
    const COleDateTime calendarFirst = calendar.GetFirstShownDay();
    const COleDateTime calendarLast = calendar.GetLastShownDay();
    if (calendar.m_nMonthCount != systemMonths || calendarFirst.GetYear() != visible[0].wYear ||
        calendarFirst.GetMonth() != visible[0].wMonth || calendarLast.GetYear() != visible[1].wYear ||
        calendarLast.GetMonth() != visible[1].wMonth) {
        std::printf("the two controls do not show the same months\n");
        return 1;
    }

    Surface surface(std::max(area.cx, calendarThreeByTwo.cx), std::max(area.cy, calendarThreeByTwo.cy));
    const int repetitions = 20;
    std::printf("median of %d rounds\n", rounds);
    auto paintCalendar = [&] { calendar.SendMessage(WM_PRINTCLIENT, WPARAM(surface.dc.GetSafeHdc()), PRF_CLIENT); };
    auto paintSystem = [&] { ::SendMessageA(system, WM_PRINTCLIENT, WPARAM(surface.dc.GetSafeHdc()), PRF_CLIENT); };
    const Result paint = Compare(paintCalendar, paintSystem, repetitions, rounds);
    std::printf("paint, the same six months over the same area: calendar %.3f ms, SysMonthCal32 %.3f ms, "
                "ratio %.2f (goal 2 or less)\n",
                paint.candidate * 1000.0, paint.baseline * 1000.0, paint.ratio);

    // For information: the calendar as three by two of its own months, a
    // smaller area than the system control's.
    calendar.SetWindowPos(nullptr, 0, 0, calendarThreeByTwo.cx, calendarThreeByTwo.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    const Result own = Compare(paintCalendar, paintSystem, repetitions, rounds);
    std::printf("paint, the calendar as three by two (%d months over %d x %d): calendar %.3f ms, ratio %.2f "
                "(information)\n",
                calendar.m_nMonthCount, int(calendarThreeByTwo.cx), int(calendarThreeByTwo.cy), own.candidate * 1000.0,
                own.ratio);

    ::DestroyWindow(system);
    calendar.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
