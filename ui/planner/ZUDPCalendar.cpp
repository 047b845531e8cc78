// The calendar control: model, creation, layout, geometry and hit tests,
// scrolling, the selection operations and the notification.  Painting is
// in ZUDPCalendarPaint.cpp, mouse, keys, focus and drops in
// ZUDPCalendarInput.cpp.
#include "ui/planner/ZUDPCalendar.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "framework/win/WindowHelpers.h"
#include "res/ui/planner.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPCalendarBar.h"
#include "ui/planner/ZUDPDateTimeCtrl.h"
#include "ui/planner/ZUDPMonthPickerWnd.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"

// Keeps a run of consecutive months and a time-ordered set of selected dates, and turns both into
// rectangles, hit tests and notifications. The layout starts from the first shown month: it
// measures fonts, derives the cell and month sizes, counts the months that fit and fixes the shown
// date range, and the geometry and hit tests compute from these results without storing rectangles
// per day. Scrolling changes the first month and lays out again, which can move the selection
// along. Selection changes update the set and repaint before they notify, because the owner may
// destroy the calendar while it handles the notification. Until a window exists, layout and
// notification do nothing, so the constructor can already select a date.
IMPLEMENT_DYNCREATE(CZUDPCalendar, CZUDPWnd)

BEGIN_MESSAGE_MAP(CZUDPCalendar, CZUDPWnd)
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_COMMAND(CZUDPCalendar::nTodayButtonID, &CZUDPCalendar::OnToday)
    ON_WM_PRINTCLIENT()
END_MESSAGE_MAP()

// ---- helpers -----------------------------------------------------------------------------------

namespace {

// The time-ordered key of a date value: dates before 30 December 1899
// count their time of day forward, as the date type orders them.
double CalendarKey(DATE date)
{
    // From zero upward the stored value already rises with time. Below zero the fraction still
    // counts forward from midnight: 29 December 1899, 06:00 is stored as -1.25 and gets the key -1
    // + 0.25 = -0.75, which lies after that day's midnight at -1.
    if (date >= 0.0)
        return date;
    const double day = std::trunc(date);
    return day - (date - day);
}

// The date type counts weekdays from 1 for Sunday; here 0 is Sunday and 6 Saturday, the same scale
// as m_nFirstDayOfWeek.
int WeekdayOf(const COleDateTime& date) { return date.GetDayOfWeek() - 1; }

// Date value zero stands for "no date" throughout, so a caller tests a result with IsCalendarDate
// and not by its status alone.
COleDateTime NoDate() { return COleDateTime(0.0); }

COleDateTime DayOf(int year, int month, int day) { return COleDateTime(year, month, day, 0, 0, 0); }

// The later of the days of two dates, and the span between two dates in
// days (0 for one that cannot be formed).
double DaysBetween(const COleDateTime& from, const COleDateTime& to)
{
    const COleDateTimeSpan span = to - from;
    return span.GetStatus() == COleDateTimeSpan::valid ? span.GetTotalDays() : 0.0;
}

} // namespace

// Both tests are needed: NoDate() has a valid status but names no day a user can pick.
BOOL IsCalendarDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && !(date == COleDateTime(0.0));
}

// Counts months on one line so that year changes need no special case. January 2024 minus one
// month is 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and month 24287 - 24276 + 1 = 12. When
// the result leaves the years 100 to 9999, it returns FALSE and both arguments keep their values.
BOOL AddCalendarMonths(int& nYear, int& nMonth, int nMonths)
{
    const long long index = (long long)nYear * 12 + (nMonth - 1) + nMonths;
    // Division truncates toward zero, so negative indexes are rounded down by hand: -1 gives (-1 -
    // 11) / 12 = -1, not 0.
    const long long year = index >= 0 ? index / 12 : (index - 11) / 12;
    if (year < 100 || year > 9999)
        return FALSE;
    nYear = int(year);
    nMonth = int(index - year * 12) + 1;
    return TRUE;
}

CString CalendarMonthName(int nMonth)
{
    if (nMonth < 1 || nMonth > 12)
        return CString();
    // Any year names the month; one the system formats in every locale.
    return g_plannerSeams.formatDate(DayOf(2024, nMonth, 1), "MMMM");
}

CString CalendarMonthCaption(const COleDateTime& firstDay)
{
    if (firstDay.GetStatus() != COleDateTime::valid)
        return CString();
    // The month's name with the four-digit year, as "MMMM yyyy" writes it;
    // built here because the system formats no year before 1601.
    CString year;
    year.Format("%04d", firstDay.GetYear());
    return CalendarMonthName(firstDay.GetMonth()) + " " + year;
}

// Takes 0 for Sunday to 6 for Saturday, which map to 7 to 13 January 2024; other numbers give an
// empty name.
CString CalendarDayName(int nDayOfWeek)
{
    if (nDayOfWeek < 0 || nDayOfWeek > 6)
        return CString();
    // 7 January 2024 was a Sunday.
    return g_plannerSeams.formatDate(DayOf(2024, 1, 7 + nDayOfWeek), "ddd");
}

// ---- the date set ------------------------------------------------------------------------------

size_t CZUDPCalendarDateSet::LowerBound(double key) const
{
    // The binary search relies on m_dates being sorted by CalendarKey, not by raw value. The
    // result is the first position whose key is not below the one asked for, or the size of the
    // set when there is none.
    auto it = std::lower_bound(m_dates.begin(), m_dates.end(), key,
                               [](DATE d, double k) { return CalendarKey(d) < k; });
    return size_t(it - m_dates.begin());
}

BOOL CZUDPCalendarDateSet::Contains(DATE date) const
{
    // Dates less than half a second apart count as the same, since arithmetic on fractional days
    // leaves rounding errors. The scan starts half a second before the key and stops half a second
    // after it, so it visits just the neighbours.
    const double key = CalendarKey(date);
    for (size_t i = LowerBound(key - COleDateTime::kHalfSecond); i < m_dates.size(); ++i) {
        const double other = CalendarKey(m_dates[i]);
        if (other >= key + COleDateTime::kHalfSecond)
            break;
        if (std::fabs(m_dates[i] - date) < COleDateTime::kHalfSecond)
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPCalendarDateSet::Add(DATE date)
{
    // A duplicate within the tolerance is refused and leaves the set unchanged. Inserting at the
    // lower bound keeps the order that LowerBound, GetDate and FollowSelection rely on.
    if (Contains(date))
        return FALSE;
    m_dates.insert(m_dates.begin() + std::ptrdiff_t(LowerBound(CalendarKey(date))), date);
    return TRUE;
}

BOOL CZUDPCalendarDateSet::Remove(DATE date)
{
    // Searches with the same tolerance as Contains and erases the first match; FALSE tells the
    // caller that nothing changed.
    const double key = CalendarKey(date);
    for (size_t i = LowerBound(key - COleDateTime::kHalfSecond); i < m_dates.size(); ++i) {
        if (CalendarKey(m_dates[i]) >= key + COleDateTime::kHalfSecond)
            break;
        if (std::fabs(m_dates[i] - date) < COleDateTime::kHalfSecond) {
            m_dates.erase(m_dates.begin() + std::ptrdiff_t(i));
            return TRUE;
        }
    }
    return FALSE;
}

// ---- construction and creation -----------------------------------------------------------------

CZUDPCalendar::CZUDPCalendar()
{
    // An invalid clock reading leaves the first month at its initial value, and SetDate then
    // selects nothing.
    const COleDateTime now = g_plannerSeams.now();
    if (now.GetStatus() == COleDateTime::valid) {
        m_nFirstMonth = now.GetMonth();
        m_nFirstYear = now.GetYear();
    }
    m_DayNames.SetSize(7);
    // Today is selected; there is no window to tell yet.
    SetDate(now);
}

CZUDPCalendar::~CZUDPCalendar()
{
    // Destroyed here as well as in OnDestroy, because the month list reads this object while it is
    // open.
    if (m_pMonthPicker != nullptr)
        m_pMonthPicker->DestroyWindow();
    // The link goes with either side.
    if (m_pPlanner != nullptr)
        m_pPlanner->SetCalendar(nullptr);
}

BOOL CZUDPCalendar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // A popup is created without a parent window, so the date control passed in is remembered
    // separately, as a pointer and a handle. GetOwnerDateCtrl needs both to tell whether the
    // control still exists.
    const CString className = g_uiEnvironment.RegisterWindowClass("ZUDPCalendar");
    if ((dwStyle & WS_POPUP) != 0) {
        // Marks the object for deletion in PostNcDestroy, so a popup calendar must be allocated
        // with new and not used after its window is destroyed.
        m_bPopupMode = TRUE;
        m_pOwnerDateCtrl = DYNAMIC_DOWNCAST(CZUDPDateTimeCtrl, pParentWnd);
        m_hOwnerDateCtrl = m_pOwnerDateCtrl != nullptr ? m_pOwnerDateCtrl->GetSafeHwnd() : nullptr;
        return CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, className, "",
                              dwStyle | WS_BORDER, rect, nullptr, 0);
    }
    return CWnd::Create(className, "", dwStyle, rect, pParentWnd, nID);
}

int CZUDPCalendar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The built-in caption stays when the resource string is missing or empty, so the button has a
    // text from which RecalcLayout can measure its size.
    CString today = "Today";
    {
        CZUDPLocalResource resources;
        CString text;
        if (text.LoadString(IDS_ZUDP_CALENDAR_TODAY) && !text.IsEmpty())
            today = text;
    }
    // Created hidden and without size; RecalcLayout places it and decides whether it is shown.
    m_wndToday.Create(today, WS_CHILD, CRect(0, 0, 0, 0), this, nTodayButtonID);
    // Registering a drop target needs OLE initialised on this thread; without it the calendar
    // works but accepts no drops.
    if (AfxOleIsInitialized())
        m_DropTarget.RegisterOwner(this);

    // A popup chooses its own size and place: one month plus margins and the button strip. A child
    // keeps the rectangle its parent gave it.
    if ((GetStyle() & WS_POPUP) != 0) {
        // The size below needs the month measurements, so they are made now unless an earlier
        // layout has already done it.
        if (m_nMonthWidth == 0 && m_nMonthHeight == 0)
            RecalcLayout(FALSE);
        int band = 0;
        if (m_bShowTodayButton && m_wndToday.GetSafeHwnd() != nullptr) {
            CRect button;
            m_wndToday.GetClientRect(button);
            band = button.Height() + 10;
        }
        const int width = m_nMonthWidth + 2 * m_nHorzMargin;
        const int height = m_nMonthHeight + band + 2 * m_nVertMargin;
        CRect rect;
        GetWindowRect(rect);
        CZUDPDateTimeCtrl* pOwner = GetOwnerDateCtrl();
        // Hangs below the date control with right edges aligned: for an owner ending at right 500
        // and bottom 200, a calendar of 180 by 220 takes (320, 200, 500, 420). Without a live
        // owner it keeps its top left corner.
        if (pOwner != nullptr) {
            CRect owner;
            pOwner->GetWindowRect(owner);
            rect = CRect(owner.right - width, owner.bottom, owner.right, owner.bottom + height);
        } else {
            rect = CRect(rect.left, rect.top, rect.left + width, rect.top + height);
        }
        CRect work;
        // Tries the work area of the monitor at the popup's corner, then that of the primary
        // monitor. If both fail, the popup's own rectangle is used, and the shifts below then move
        // nothing.
        if (!g_foundationSeams.monitorWorkArea(rect.TopLeft(), &work) && !g_foundationSeams.primaryWorkArea(&work))
            work = rect;
        // The popup is moved, not resized: a left edge 20 pixels outside the work area shifts the
        // whole window 20 pixels right.
        if (rect.left < work.left)
            rect.OffsetRect(work.left - rect.left, 0);
        else if (rect.right > work.right)
            rect.OffsetRect(work.right - rect.right, 0);
        if (rect.top < work.top)
            rect.OffsetRect(0, work.top - rect.top);
        else if (rect.bottom > work.bottom)
            rect.OffsetRect(0, work.bottom - rect.bottom);
        // The popup is shown only here, after its final place is known, so it does not appear
        // first at its creation rectangle.
        SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
        SetFocus();
    }
    return 0;
}

void CZUDPCalendar::OnDestroy()
{
    // An open month list goes first: it reads this calendar until it ends.
    if (m_pMonthPicker != nullptr)
        m_pMonthPicker->DestroyWindow();
    // The timer and the drop registration are tied to the window handle, so both are released
    // while it still exists.
    KillTimer(1);
    m_DropTarget.Revoke();
    CZUDPWnd::OnDestroy();
}

void CZUDPCalendar::PostNcDestroy()
{
    // A popup calendar belongs to nobody once its window is gone.
    if (m_bPopupMode)
        delete this;
}

CZUDPDateTimeCtrl* CZUDPCalendar::GetOwnerDateCtrl() const
{
    // The handle is checked along with the pointer because the date control can be destroyed while
    // the popup is open; the pointer alone would then dangle.
    if (m_pOwnerDateCtrl == nullptr || !IsLiveWindowOf(m_hOwnerDateCtrl, m_pOwnerDateCtrl))
        return nullptr;
    return m_pOwnerDateCtrl;
}

void CZUDPCalendar::CloseOwnerPopup(const COleDateTime& date)
{
    CZUDPDateTimeCtrl* pOwner = GetOwnerDateCtrl();
    if (pOwner != nullptr)
        pOwner->ClosePopupCalendar(date);
}

// ---- settings ----------------------------------------------------------------------------------

BOOL CZUDPCalendar::SetFirstDayOfWeek(int nDay)
{
    // 0 is Sunday and 6 Saturday. A number outside that range is refused and the old setting
    // stays. The change alters the column of each day and the week numbers, hence the full layout.
    if (nDay < 0 || nDay > 6)
        return FALSE;
    m_nFirstDayOfWeek = nDay;
    RecalcLayout(TRUE);
    return TRUE;
}

void CZUDPCalendar::ShowTodayButton(BOOL bShow)
{
    m_bShowTodayButton = bShow;
    RecalcLayout(TRUE);
}

void CZUDPCalendar::EnableMultipleSelection(BOOL bEnable, BOOL bWholeWeeks)
{
    m_bMultipleSelection = bEnable;
    m_bWholeWeeks = bWholeWeeks;
    // Two or more selected dates cannot stay in single mode, so the selection is emptied and
    // GetDate returns no date afterwards. This is not announced to the owner; a single selected
    // date is kept.
    if (!bEnable && m_Selection.GetCount() >= 2) {
        m_Selection.RemoveAll();
        if (GetSafeHwnd() != nullptr) {
            InvalidateRect(nullptr);
            UpdateWindow();
        }
    }
}

void CZUDPCalendar::EnableWeekNumbers(BOOL bShow)
{
    m_bWeekNumbers = bShow;
    RecalcLayout(TRUE);
}

void CZUDPCalendar::SetDateColor(const COleDateTime& date, COLORREF color)
{
    // Colours are keyed by the day's midnight value, so times on the same day share one entry. The
    // colour -1 removes the entry.
    const COleDateTime day = PlannerDates::TruncateToDay(date);
    if (day.GetStatus() != COleDateTime::valid)
        return;
    if (color == (COLORREF)-1)
        m_DayColors.erase(double(day));
    else
        m_DayColors[double(day)] = color;
}

COLORREF CZUDPCalendar::GetDateColor(const COleDateTime& date) const
{
    // The lookup is exact and does not cut off the time, so date must be a midnight value like the
    // keys SetDateColor stores. A day without a colour gives -1.
    auto it = m_DayColors.find(double(date));
    return it != m_DayColors.end() ? it->second : (COLORREF)-1;
}

// ---- layout ------------------------------------------------------------------------------------

void CZUDPCalendar::UpdateDayNames()
{
    m_DayNames.SetSize(7);
    for (int i = 0; i < 7; ++i) {
        // Column i shows weekday (i + first day) modulo 7: with Monday first, column 0 is 1 for
        // Monday and column 6 is 7 % 7 = 0 for Sunday. Names are cut to one character.
        CString name = CalendarDayName((i + m_nFirstDayOfWeek) % 7);
        if (!name.IsEmpty())
            name = name.Left(1);
        m_DayNames[i] = name;
    }
}

// Derives sizes, month count, shown range, arrows and week numbers in that order, since each step
// uses earlier ones. Without a window it returns at once and the earlier values stay. While
// scrolling it may notify the owner, so a caller that goes on using the object then must check
// that it still lives, as ScrollShownMonths does.
void CZUDPCalendar::RecalcLayout(BOOL bRedraw)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    CRect client;
    GetClientRect(client);

    if (m_bShowTodayButton && m_wndToday.GetSafeHwnd() != nullptr) {
        m_wndToday.SendMessage(WM_SETFONT, WPARAM(HFONT(g_uiEnvironment.m_fontRegular)), TRUE);
        CString text;
        m_wndToday.GetWindowText(text);
        const CSize extent = dc.GetTextExtent(text);
        // The button is its text height plus 8 and leaves 4 pixels below and above it. A text 16
        // pixels high gives a 24 pixel button and takes 24 + 8 = 32 pixels off the client area
        // that the months share.
        const int bh = extent.cy + 8;
        m_wndToday.SetWindowPos(nullptr, (client.left + client.right) / 2 - (extent.cx + 10) / 2,
                                client.bottom - bh - 4, extent.cx + 10, bh, SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndToday.EnableWindow(TRUE);
        client.bottom -= bh + 8;
    } else if (m_wndToday.GetSafeHwnd() != nullptr) {
        m_wndToday.ShowWindow(SW_HIDE);
        m_wndToday.EnableWindow(FALSE);
    }
    m_rectCalendar = client;

    // Digits can differ in width, so the widest one is taken; twice that width then holds any
    // two-digit day number.
    int dw = 0, dh = 0;
    for (int i = 0; i <= 9; ++i) {
        CString digit;
        digit.Format("%d", i);
        const CSize size = dc.GetTextExtent(digit);
        dw = std::max(dw, int(size.cx));
        dh = std::max(dh, int(size.cy));
    }
    // The week column is measured with the small font, using "99" as a sample two-digit number.
    dc.SelectObject(&g_uiEnvironment.m_fontSmall);
    const int w99 = dc.GetTextExtent(CString("99")).cx;
    // The old font must be back in the device context before it is released at the end of the
    // method.
    dc.SelectObject(pOldFont);

    m_nWeekColumnWidth = dw + w99;
    m_nRightMargin = 2 * dw + 2;
    m_nCellWidth = 2 * dw + 5;
    m_nCellHeight = dh + 2;
    // In fit mode a single month fills its host: cells grow to at most one and a half times their
    // natural size and shrink when space is short. A natural width of 19 allows 57 / 2 = 28, but
    // with 140 pixels left for seven columns the result is 20.
    if (m_bFitMode) {
        m_nCellWidth = std::min(3 * m_nCellWidth / 2,
                                (client.Width() - 2 * m_nHorzMargin - m_nRightMargin - m_nWeekColumnWidth) / 7);
        m_nCellHeight = std::min(3 * m_nCellHeight / 2, (client.Height() - 2 * m_nVertMargin) / 8);
        // A host too small for any cell still gets cells of one pixel.
        m_nCellWidth = std::max(1, m_nCellWidth);
        m_nCellHeight = std::max(1, m_nCellHeight);
    }
    // Eight rows: two above the weeks, then six weeks. Digits 16 high give cells of 18 and a month
    // of 8 * 18 + 5 = 149 pixels.
    m_nMonthHeight = 8 * m_nCellHeight + 5;
    m_nMonthWidth = m_nRightMargin + 7 * m_nCellWidth + m_nWeekColumnWidth;
    // Whole months only, but at least one even when the client area is smaller. A client of 500 by
    // 320 with months of 168 by 149 gives 2 columns and 2 rows, so four months.
    m_nColumns = m_bFitMode ? 1 : std::max(1, client.Width() / m_nMonthWidth);
    const int rows = m_bFitMode ? 1 : std::max(1, client.Height() / m_nMonthHeight);
    m_nMonthCount = m_nColumns * rows;

    if (m_bShowTodayButton && m_wndToday.GetSafeHwnd() != nullptr) {
        // When the area above the button cannot hold one full month, the button is hidden and
        // disabled.
        if (client.Height() < m_nMonthHeight) {
            m_wndToday.ShowWindow(SW_HIDE);
            m_wndToday.EnableWindow(FALSE);
        } else {
            m_wndToday.ShowWindow(SW_SHOWNOACTIVATE);
        }
    }

    UpdateDayNames();

    // The arrows sit in the caption corners at the two ends of the top row. GetMonthRect reads the
    // month size, column count and month count, so these must be set before this point.
    CRect first, last;
    GetMonthRect(0, first);
    GetMonthRect(m_nColumns - 1, last);
    m_rectPrev = CRect(first.left, first.top, first.left + m_nCellWidth, first.top + m_nCellHeight + 2);
    m_rectNext = CRect(last.right - m_nCellWidth, last.top, last.right, last.top + m_nCellHeight + 2);

    // The shown range runs from the first day of the first month to the last second of the last
    // month, so times on the final day still fall inside. If the last month lies past December
    // 9999, the end takes the invalid status.
    m_dtFirstShown = DayOf(m_nFirstYear, m_nFirstMonth, 1);
    const COleDateTime lastMonth = GetMonthFirstDay(m_nMonthCount - 1);
    if (lastMonth.GetStatus() == COleDateTime::valid)
        m_dtLastShown = COleDateTime(lastMonth.GetYear(), lastMonth.GetMonth(),
                                     PlannerDates::DaysInMonth(lastMonth.GetMonth(), lastMonth.GetYear()), 23, 59,
                                     59);
    else
        m_dtLastShown = lastMonth;

    // Runs only while scrolling, so a resize or a changed setting leaves the selection alone. It
    // must follow the update of the shown range, which FollowSelection compares against.
    if (!m_Selection.IsEmpty() && m_bScrolling) {
        // The selection that follows is announced: the owner may close the
        // calendar as it hears of it, and nothing of it is touched then.
        const HWND hWnd = m_hWnd;
        FollowSelection();
        if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
            return;
    }

    m_WeekNumbers.RemoveAll();
    if (m_bWeekNumbers) {
        for (int i = 0; i < m_nMonthCount; ++i) {
            const COleDateTime f = GetMonthFirstDay(i);
            if (f.GetStatus() != COleDateTime::valid) {
                // A placeholder keeps the array aligned with the month indexes.
                m_WeekNumbers.Add(0);
                continue;
            }
            const COleDateTime january = DayOf(f.GetYear(), 1, 1);
            // Week 1 is the row that contains 1 January. j counts the cells before 1 January in
            // its row, p is the column of the month's first day counted from 1, and y is its day
            // of the year. February 2024 with Sunday first has j = 1, p = 5 and y = 32, so (32 + 1
            // - 5 + 1) / 7 + 1 = 5.
            const int j = (WeekdayOf(january) - m_nFirstDayOfWeek + 7) % 7;
            const int p = (WeekdayOf(f) - m_nFirstDayOfWeek + 7) % 7 + 1;
            const int y = f.GetDayOfYear();
            m_WeekNumbers.Add((y + j - p + 1) / 7 + 1);
        }
    }

    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CZUDPCalendar::OnSize(UINT nType, int cx, int cy)
{
    CZUDPWnd::OnSize(nType, cx, cy);
    RecalcLayout(TRUE);
}

// Moves the whole selection by one distance so that it stays within the months just scrolled to. A
// selection recognised as a week keeps its weekdays; otherwise the day of the month is kept where
// possible.
void CZUDPCalendar::FollowSelection()
{
    COleDateTime r = GetDate();
    BOOL week = FALSE, exact = FALSE, outside = FALSE;
    if (m_bMultipleSelection && m_bWholeWeeks) {
        // The set is sorted, so its first and last entries are the ends of the selection.
        const COleDateTime lo(m_Selection.GetAt(0));
        const COleDateTime hi(m_Selection.GetAt(m_Selection.GetCount() - 1));
        const COleDateTimeSpan span = hi - lo;
        if (lo.GetStatus() == COleDateTime::valid && hi.GetStatus() == COleDateTime::valid &&
            span.GetStatus() == COleDateTimeSpan::valid && std::fabs(span.GetTotalDays()) <= COleDateTimeSpan::kMaxDays &&
            lo == GetWeekStart(lo)) {
            const LONG days = PlannerDates::WholeDays(span);
            // The span counts the days between the ends: 6 is a full week, 4 a run of five days,
            // and more than 6 a longer range. It counts as a week only if it begins on the first
            // weekday, as tested above.
            if (days >= 6 || days == 4) {
                week = TRUE;
                exact = days == 6 || days == 4;
                r = lo;
                outside = lo < m_dtFirstShown || hi > m_dtLastShown;
            }
        }
    }
    if (!IsCalendarDate(r))
        return;
    COleDateTime from = r, to = r;
    if (r < m_dtFirstShown) {
        if (week) {
            to = GetWeekStart(m_dtFirstShown);
            // Measuring from the week row of its own month keeps an exact week in the same row.
            // With Sunday first, the week of 14 January 2024 scrolled to February goes from 31
            // December to 28 January, a shift of 28 days, and becomes 11 February. A longer range
            // has its start moved to the top row instead.
            if (exact)
                from = GetWeekStart(DayOf(r.GetYear(), r.GetMonth(), 1));
        } else {
            // The first shown month is the first month on from r's that
            // reaches the shown range; the day is clamped to its length.
            const int days = PlannerDates::DaysInMonth(m_nFirstMonth, m_nFirstYear);
            // 31 January 2024 scrolled to February becomes 29 February; its time of day is kept.
            to = COleDateTime(m_nFirstYear, m_nFirstMonth, std::min(r.GetDay(), days), r.GetHour(), r.GetMinute(),
                              r.GetSecond());
        }
    } else if (r > m_dtLastShown || (week && outside)) {
        if (week) {
            to = GetWeekStart(DayOf(m_dtLastShown.GetYear(), m_dtLastShown.GetMonth(), 1));
            if (exact)
                from = GetWeekStart(DayOf(r.GetYear(), r.GetMonth(), 1));
        } else {
            const int year = m_dtLastShown.GetYear();
            const int month = m_dtLastShown.GetMonth();
            const int days = PlannerDates::DaysInMonth(month, year);
            to = COleDateTime(year, month, std::min(r.GetDay(), days), r.GetHour(), r.GetMinute(), r.GetSecond());
        }
    } else {
        // The selection is already in view, so nothing moves and nothing is announced.
        return;
    }
    // Nothing moves when a bound cannot be formed.
    if (from.GetStatus() != COleDateTime::valid || to.GetStatus() != COleDateTime::valid)
        return;
    // This notifies the owner, so no member may be touched after it.
    ShiftSelection(DaysBetween(from, to));
}

// ---- geometry ----------------------------------------------------------------------------------

BOOL CZUDPCalendar::GetMonthRect(int nIndex, LPRECT pRect) const
{
    // The rectangle is emptied before the checks, so a failed call leaves an empty one and not old
    // values.
    if (pRect == nullptr)
        return FALSE;
    ::SetRectEmpty(pRect);
    if (nIndex < 0 || nIndex >= m_nMonthCount || m_nColumns <= 0 || GetSafeHwnd() == nullptr)
        return FALSE;
    CRect client;
    GetClientRect(client);
    // The columns are centred in the full client width, and months fill row by row: with two
    // columns, index 3 is the right month of the second row.
    const int offset = std::max(0, (client.Width() - m_nMonthWidth * m_nColumns) / 2);
    const int left = client.left + (nIndex % m_nColumns) * m_nMonthWidth + offset;
    const int top = client.top + (nIndex / m_nColumns) * m_nMonthHeight;
    ::SetRect(pRect, left, top, left + m_nMonthWidth, top + m_nMonthHeight);
    return TRUE;
}

COleDateTime CZUDPCalendar::GetMonthFirstDay(int nIndex) const
{
    // The index may be negative or beyond the shown months. A month outside the years 100 to 9999
    // comes back with the invalid status, which callers must test.
    int year = m_nFirstYear, month = m_nFirstMonth;
    if (!AddCalendarMonths(year, month, nIndex)) {
        COleDateTime invalid;
        invalid.SetStatus(COleDateTime::invalid);
        return invalid;
    }
    return DayOf(year, month, 1);
}

BOOL CZUDPCalendar::IsMonthFormed(int nIndex) const
{
    // Near December 9999 the layout can have room for more months than exist; such places have a
    // rectangle but no days.
    return nIndex >= 0 && nIndex < m_nMonthCount && GetMonthFirstDay(nIndex).GetStatus() == COleDateTime::valid;
}

int CZUDPCalendar::FindMonthIndex(int nYear, int nMonth) const
{
    // The wide type keeps extreme years from overflowing. The month must be 1 to 12, because month
    // 13 would otherwise be taken for January of the next year.
    const long long index = ((long long)nYear * 12 + nMonth) - ((long long)m_nFirstYear * 12 + m_nFirstMonth);
    return index >= 0 && index < m_nMonthCount && nMonth >= 1 && nMonth <= 12 ? int(index) : -1;
}

int CZUDPCalendar::GetMonthRectByDate(int nYear, int nMonth, LPRECT pRect) const
{
    const int index = FindMonthIndex(nYear, nMonth);
    if (index < 0) {
        if (pRect != nullptr)
            ::SetRectEmpty(pRect);
        return -1;
    }
    GetMonthRect(index, pRect);
    return index;
}

// Fills 42 cells, six rows of seven, so pRects must have room for 42 rectangles. An empty
// rectangle marks a cell without a day. pFirstOffset receives the number of cells before day 1.
void CZUDPCalendar::GetDayRects(int nIndex, RECT* pRects, int* pFirstOffset, int* pPrevLength) const
{
    int offset = 0, prevLength = 0;
    for (int i = 0; i < 42; ++i)
        ::SetRectEmpty(&pRects[i]);
    CRect area;
    const COleDateTime f = GetMonthFirstDay(nIndex);
    if (GetMonthRect(nIndex, area) && f.GetStatus() == COleDateTime::valid) {
        area.top += 2 * m_nCellHeight + 4;
        area.left += m_nWeekColumnWidth;
        area.right -= m_nRightMargin;
        const int n = PlannerDates::DaysInMonth(f.GetMonth(), f.GetYear());
        // February 2024 starts on a Thursday, so with Sunday first the offset is 4: cell 4 is the
        // 1st and cell 32 the 29th.
        offset = (WeekdayOf(f) - m_nFirstDayOfWeek + 7) % 7;
        // Only the first shown month displays days of the month before it, so only it needs that
        // month's length; for the others prevLength stays 0.
        if (nIndex == 0) {
            const int prevMonth = f.GetMonth() == 1 ? 12 : f.GetMonth() - 1;
            prevLength = PlannerDates::DaysInMonth(prevMonth, f.GetMonth() == 1 ? f.GetYear() - 1 : f.GetYear());
        }
        const int last = m_nMonthCount - 1;
        for (int i = 0; i < 42; ++i) {
            // Days after the month's end appear only in the last shown month. Between shown months
            // those cells stay empty, so no day is displayed twice.
            if (i >= offset && i - offset + 1 > n && nIndex != last)
                continue;
            if (i < offset && nIndex != 0)
                continue;
            const int x = area.left + (i % 7) * m_nCellWidth;
            const int y = area.top + (i / 7) * m_nCellHeight;
            ::SetRect(&pRects[i], x, y, x + m_nCellWidth, y + m_nCellHeight);
        }
    }
    if (pFirstOffset != nullptr)
        *pFirstOffset = offset;
    if (pPrevLength != nullptr)
        *pPrevLength = prevLength;
}

// nDay must be a day of the given month, since it is turned into a cell by its distance from day
// 1. The call fails for a month that is not shown.
BOOL CZUDPCalendar::GetDayRect(int nYear, int nMonth, int nDay, LPRECT pRect) const
{
    if (pRect == nullptr)
        return FALSE;
    ::SetRectEmpty(pRect);
    const int index = FindMonthIndex(nYear, nMonth);
    if (index < 0)
        return FALSE;
    RECT cells[42];
    int offset = 0;
    GetDayRects(index, cells, &offset, nullptr);
    const int cell = offset + nDay - 1;
    if (cell < 0 || cell >= 42 || ::IsRectEmpty(&cells[cell]))
        return FALSE;
    *pRect = cells[cell];
    return TRUE;
}

BOOL CZUDPCalendar::GetDateRect(const COleDateTime& date, LPRECT pRect) const
{
    if (date.GetStatus() != COleDateTime::valid) {
        if (pRect != nullptr)
            ::SetRectEmpty(pRect);
        return FALSE;
    }
    // The date is sought in its own month only, so a day displayed as a leading or trailing cell
    // of a neighbouring month is not found unless its own month is shown.
    return GetDayRect(date.GetYear(), date.GetMonth(), date.GetDay(), pRect);
}

void CZUDPCalendar::RedrawDate(const COleDateTime& date)
{
    CRect cell;
    if (GetSafeHwnd() == nullptr || !GetDateRect(date, cell))
        return;
    // Three extra pixels on each side include what is drawn just around the cell.
    cell.InflateRect(3, 3);
    RedrawWindow(cell, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Returns the day under the point, or no date. The relation is -1 for a day of the month before, 1
// for one of the month after and 0 otherwise, and a miss also reports 0.
COleDateTime CZUDPCalendar::HitTestDay(CPoint point, int* pRelation, LPRECT pCell) const
{
    if (pRelation != nullptr)
        *pRelation = 0;
    if (pCell != nullptr)
        ::SetRectEmpty(pCell);
    for (int index = 0; index < m_nMonthCount; ++index) {
        CRect month;
        if (!GetMonthRect(index, month) || !month.PtInRect(point))
            continue;
        if (!IsMonthFormed(index))
            break;
        RECT cells[42];
        int offset = 0, prevLength = 0;
        GetDayRects(index, cells, &offset, &prevLength);
        const COleDateTime f = GetMonthFirstDay(index);
        const int n = PlannerDates::DaysInMonth(f.GetMonth(), f.GetYear());
        for (int i = 0; i < 42; ++i) {
            if (::IsRectEmpty(&cells[i]) || !::PtInRect(&cells[i], point))
                continue;
            // With February 2024 as the only month shown and an offset of 4, cell 3 gives d = 0,
            // which becomes 0 + 31 = 31 January. Cell 33 gives 30, past the 29 days, and becomes 1
            // March.
            int d = i - offset + 1;
            int year = f.GetYear(), month = f.GetMonth(), relation = 0;
            if (d > n) {
                relation = 1;
                d -= n;
            } else if (d <= 0) {
                relation = -1;
                d += prevLength;
            }
            if (relation != 0 && !AddCalendarMonths(year, month, relation))
                return NoDate();
            const COleDateTime day = DayOf(year, month, d);
            if (day.GetStatus() != COleDateTime::valid)
                return NoDate();
            if (pRelation != nullptr)
                *pRelation = relation;
            if (pCell != nullptr)
                *pCell = cells[i];
            return day;
        }
        break;
    }
    return NoDate();
}

COleDateTime CZUDPCalendar::HitTestDayOfMonth(CPoint point) const
{
    int relation = 0;
    const COleDateTime day = HitTestDay(point, &relation);
    // A miss has relation 0 too, but its day is already "no date", so one test covers both cases.
    return relation == 0 ? day : NoDate();
}

int CZUDPCalendar::HitTestMonthCaption(CPoint point, LPRECT pCaption) const
{
    for (int index = 0; index < m_nMonthCount; ++index) {
        CRect month;
        if (!GetMonthRect(index, month) || !month.PtInRect(point))
            continue;
        if (!IsMonthFormed(index))
            return -1;
        // One cell and two pixels are left out at both ends, which keeps the caption clear of the
        // scroll arrows.
        const CRect caption(month.left + m_nCellWidth + 2, month.top, month.right - m_nCellWidth - 2,
                            month.top + m_nCellHeight + 2);
        if (!caption.PtInRect(point))
            return -1;
        if (pCaption != nullptr)
            *pCaption = caption;
        return index;
    }
    return -1;
}

// Returns the first day of the week under the point. With bWeekColumnOnly just the number column
// at the left counts, otherwise the full width of the row.
COleDateTime CZUDPCalendar::HitTestWeek(CPoint point, BOOL bWeekColumnOnly) const
{
    for (int index = 0; index < m_nMonthCount; ++index) {
        CRect month;
        if (!GetMonthRect(index, month) || !month.PtInRect(point))
            continue;
        if (!IsMonthFormed(index))
            return NoDate();
        const COleDateTime f = GetMonthFirstDay(index);
        CRect row(month.left, month.top + 2 * m_nCellHeight + 4,
                  bWeekColumnOnly ? month.left + m_nWeekColumnWidth : month.right,
                  month.top + 3 * m_nCellHeight + 4);
        for (int r = 0; r < 6; ++r, row.OffsetRect(0, m_nCellHeight)) {
            if (!row.PtInRect(point))
                continue;
            // Steps r weeks from the month's first day and then back to the week's start, so row 0
            // may begin in the month before: for February 2024 with Sunday first it is 28 January.
            const COleDateTime d = GetWeekStart(f + COleDateTimeSpan(double(7 * r)));
            if (d.GetStatus() != COleDateTime::valid)
                return NoDate();
            // The sixth row is empty of the month's days when its week starts in another month.
            // For February 2024 it would start on 3 March, so no week is reported.
            if (r == 5 && d.GetMonth() != f.GetMonth())
                return NoDate();
            return d;
        }
        return NoDate();
    }
    return NoDate();
}

COleDateTime CZUDPCalendar::GetWeekStart(const COleDateTime& date) const
{
    if (date.GetStatus() != COleDateTime::valid)
        return date;
    // Days to go back, 0 to 6: with Monday first, a Sunday gives (0 + 7 - 1) % 7 = 6. The time of
    // day is kept, and an invalid date is returned unchanged.
    const int back = (WeekdayOf(date) + 7 - m_nFirstDayOfWeek) % 7;
    return date - COleDateTimeSpan(double(back));
}

BOOL CZUDPCalendar::IsInShownMonths(const COleDateTime& date) const
{
    return date.GetStatus() == COleDateTime::valid && m_dtFirstShown <= date && date <= m_dtLastShown;
}

// ---- scrolling ---------------------------------------------------------------------------------

void CZUDPCalendar::NextMonth()
{
    // December 9999 is the last month, so a further step leaves the first month there.
    if (m_nFirstMonth >= 12) {
        if (m_nFirstYear < 9999) {
            ++m_nFirstYear;
            m_nFirstMonth = 1;
        } else {
            m_nFirstYear = 9999;
            m_nFirstMonth = 12;
        }
    } else {
        ++m_nFirstMonth;
    }
    ScrollShownMonths(TRUE);
}

void CZUDPCalendar::ScrollShownMonths(BOOL bFollow)
{
    // The layout announces a selection that follows the months shown, and
    // the owner may close the calendar as it hears of it.
    const HWND hWnd = m_hWnd;
    // The flag is what lets RecalcLayout call FollowSelection. It is cleared afterwards only if
    // the object still exists; without a window the layout returned early, so clearing it is
    // possible then too.
    m_bScrolling = bFollow;
    RecalcLayout(TRUE);
    if (hWnd == nullptr || IsLiveWindowOf(hWnd, this))
        m_bScrolling = FALSE;
}

void CZUDPCalendar::PrevMonth()
{
    // January 100 is the lower end, and a further step stays there.
    if (m_nFirstMonth <= 1) {
        if (m_nFirstYear > 100) {
            --m_nFirstYear;
            m_nFirstMonth = 12;
        } else {
            m_nFirstYear = 100;
            m_nFirstMonth = 1;
        }
    } else {
        --m_nFirstMonth;
    }
    ScrollShownMonths(TRUE);
}

void CZUDPCalendar::SetFirstMonth(int nYear, int nMonth, BOOL bFollow)
{
    // Only months the calendar can show: January 100 .. December 9999.
    if (nMonth < 1 || nMonth > 12)
        return;
    // A year out of range moves the month as well, to the nearest end: July of year 50 becomes
    // January 100. An impossible month number is ignored before this.
    if (nYear < 100) {
        nYear = 100;
        nMonth = 1;
    } else if (nYear > 9999) {
        nYear = 9999;
        nMonth = 12;
    }
    m_nFirstYear = nYear;
    m_nFirstMonth = nMonth;
    ScrollShownMonths(bFollow);
}

// ---- selection ---------------------------------------------------------------------------------

void CZUDPCalendar::SetDate(const COleDateTime& date) { SelectDate(date, FALSE, TRUE, TRUE); }

COleDateTime CZUDPCalendar::GetDate() const
{
    // This is the earliest selected date, since the set is ordered by time, and not the one picked
    // first.
    return m_Selection.IsEmpty() ? NoDate() : COleDateTime(m_Selection.GetAt(0));
}

BOOL CZUDPCalendar::IsDateSelected(const COleDateTime& date) const
{
    return date.GetStatus() != COleDateTime::invalid && m_Selection.Contains(double(date));
}

void CZUDPCalendar::GetSelectedDates(CList<DATE, DATE>& dates) const
{
    for (DATE d : m_Selection.Dates())
        dates.AddTail(d);
}

// Selects one day, either alone or in addition to the others. bAdd has no effect unless multiple
// selection is on.
void CZUDPCalendar::SelectDate(const COleDateTime& date, BOOL bAdd, BOOL bNotify, BOOL bRedraw)
{
    const COleDateTime day = PlannerDates::TruncateToDay(date);
    if (day.GetStatus() != COleDateTime::valid)
        return;
    // Kept from before the set is emptied, because the cell that loses the selection has to be
    // repainted.
    const COleDateTime first = GetDate();
    const BOOL add = bAdd && m_bMultipleSelection;
    // The date is compared as passed, with its time of day, while the set receives midnight values
    // from here. A midnight value that is already the sole selection changes nothing and is not
    // announced.
    if (m_Selection.GetCount() == 1 && m_Selection.Contains(double(date)))
        return;
    if (add && m_Selection.Contains(double(date)))
        return;
    BOOL many = FALSE;
    if (!add) {
        many = m_Selection.GetCount() > 1;
        m_Selection.RemoveAll();
    }
    m_Selection.Add(double(day));
    // A day outside the shown months makes its month the first one. The layout then repaints
    // whatever bRedraw says. A selection of a day does not set m_bScrolling, so the new date is
    // not shifted.
    if (date < m_dtFirstShown || date > m_dtLastShown) {
        m_nFirstMonth = date.GetMonth();
        m_nFirstYear = date.GetYear();
        RecalcLayout(TRUE);
    } else if (bRedraw && GetSafeHwnd() != nullptr) {
        // Replacing several dates repaints the whole calendar area; replacing a single one needs
        // just the old and the new cell.
        if (many) {
            RedrawWindow(m_rectCalendar, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            if (!add && IsCalendarDate(first))
                RedrawDate(first);
            RedrawDate(day);
        }
    }
    // Marked before it is announced: the owner may close the calendar as
    // it hears of it.
    m_bSelectionChanged = TRUE;
    if (bNotify)
        NotifySelectionChanged();
}

void CZUDPCalendar::UnselectDate(const COleDateTime& date, BOOL bNotify, BOOL bRedraw)
{
    // A date that was not selected causes neither a repaint nor a notification.
    if (!m_Selection.Remove(double(date)))
        return;
    m_bSelectionChanged = TRUE;
    if (bRedraw && GetSafeHwnd() != nullptr)
        RedrawDate(date);
    if (bNotify)
        NotifySelectionChanged();
}

void CZUDPCalendar::ClearSelection(BOOL bNotify, BOOL bRedraw)
{
    // Clearing an empty selection is no change, so the owner hears nothing.
    if (m_Selection.IsEmpty())
        return;
    m_Selection.RemoveAll();
    m_bSelectionChanged = TRUE;
    if (bRedraw && GetSafeHwnd() != nullptr)
        RedrawWindow(m_rectCalendar, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (bNotify)
        NotifySelectionChanged();
}

void CZUDPCalendar::SetSelectedDates(const CList<DATE, DATE>& dates, BOOL bNotify, BOOL bRedraw)
{
    if (!m_bMultipleSelection)
        return;
    // Collects the shown months touched by the old or the new selection, once each, so that
    // unaffected months need no repaint.
    std::set<int> months;
    for (DATE d : m_Selection.Dates()) {
        const COleDateTime date(d);
        if (date.GetStatus() == COleDateTime::valid) {
            const int index = FindMonthIndex(date.GetYear(), date.GetMonth());
            if (index >= 0)
                months.insert(index);
        }
    }
    m_Selection.RemoveAll();
    BOOL relayout = FALSE;
    if (!dates.IsEmpty()) {
        // Only the first date decides which months are shown.
        const COleDateTime first(dates.GetHead());
        if (first.GetStatus() == COleDateTime::valid && (first < m_dtFirstShown || first > m_dtLastShown)) {
            m_nFirstMonth = first.GetMonth();
            m_nFirstYear = first.GetYear();
            relayout = TRUE;
        }
    }
    for (POSITION pos = dates.GetHeadPosition(); pos != nullptr;) {
        const DATE d = dates.GetNext(pos);
        // Values go in as given, with their time of day. Add sorts them and drops duplicates, so
        // the list may come in any order.
        m_Selection.Add(d);
        const COleDateTime date(d);
        if (date.GetStatus() == COleDateTime::valid) {
            const int index = FindMonthIndex(date.GetYear(), date.GetMonth());
            if (index >= 0)
                months.insert(index);
        }
    }
    m_bSelectionChanged = TRUE;
    if (relayout) {
        RecalcLayout(bRedraw);
    } else if (bRedraw && GetSafeHwnd() != nullptr) {
        // Above half of the shown months one repaint of the whole area is used: with 4 shown, 3
        // touched months repaint everything, while 2 are invalidated singly and painted together
        // by UpdateWindow.
        if (int(months.size()) > m_nMonthCount / 2) {
            RedrawWindow(m_rectCalendar, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            for (int index : months) {
                CRect month;
                if (GetMonthRect(index, month))
                    InvalidateRect(month, TRUE);
            }
            UpdateWindow();
        }
    }
    if (bNotify)
        NotifySelectionChanged();
}

void CZUDPCalendar::ShiftSelection(double dDays)
{
    if (m_Selection.IsEmpty())
        return;
    // A copy is needed because the set is emptied and then rebuilt through Add, which restores
    // order and drops dates that come to coincide.
    const std::vector<DATE> old = m_Selection.Dates();
    m_Selection.RemoveAll();
    for (DATE d : old) {
        const COleDateTime moved = COleDateTime(d) + COleDateTimeSpan(dDays);
        // A date that cannot be moved, such as one pushed past the supported years, keeps its old
        // value and is not lost.
        m_Selection.Add(moved.GetStatus() == COleDateTime::valid ? double(moved) : d);
    }
    // Nothing is repainted here; the layout that led to the shift repaints afterwards if the
    // calendar still lives.
    m_bSelectionChanged = TRUE;
    NotifySelectionChanged();
}

void CZUDPCalendar::SetMarkedDates(const CArray<DATE, DATE>& dates, BOOL bRedraw)
{
    // The new marks replace the old ones. Dates outside the shown months are dropped, so the marks
    // have to be supplied again after the shown months change.
    m_Marked.RemoveAll();
    for (INT_PTR i = 0; i < dates.GetSize(); ++i) {
        const COleDateTime date(dates[i]);
        if (!IsInShownMonths(date))
            continue;
        const COleDateTime day = PlannerDates::TruncateToDay(date);
        if (day.GetStatus() == COleDateTime::valid)
            m_Marked.Add(double(day));
    }
    if (bRedraw && GetSafeHwnd() != nullptr)
        RedrawWindow(m_rectCalendar, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CZUDPCalendar::IsDateMarked(int nYear, int nMonth, int nDay) const
{
    const COleDateTime day = DayOf(nYear, nMonth, nDay);
    // Marks are stored as midnight values, which is what DayOf forms, so the search compares like
    // with like.
    return day.GetStatus() == COleDateTime::valid && m_Marked.Contains(double(day));
}

// ---- notification and the non-client area -----------------------------------------------------

void CZUDPCalendar::NotifySelectionChanged()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // A calendar bar is told by a direct call, and the message below is then not sent.
    if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPCalendarBar, GetParent())) {
        pBar->NotifySelectionChanged();
        return;
    }
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    // SendMessage returns only after the owner has handled it, and the owner may destroy this
    // calendar meanwhile. Callers therefore notify as their last step or check the window
    // afterwards.
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
        pOwner->SendMessage(ZUDM_CALENDAR_ON_SELCHANGED, 0, LPARAM(GetSafeHwnd()));
}

void CZUDPCalendar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The default handling must run first, as it computes the client rectangle that is then
    // reduced by one pixel per side for the border OnNcPaint draws.
    Default();
    (void)bCalcValidRects;
    if ((GetStyle() & WS_BORDER) != 0 && lpncsp != nullptr)
        ::InflateRect(&lpncsp->rgrc[0], -1, -1);
}

void CZUDPCalendar::OnNcPaint()
{
    if ((GetStyle() & WS_BORDER) != 0)
        CZUDPVisualManager::GetActiveManager()->DrawWindowBorder(this);
}
