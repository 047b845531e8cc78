/*
 * Day and time arithmetic for the planner, and the text of a time of day. DayAndSecond is the
 * base: it splits a date into a day number and a rounded second. The same-day test, the
 * truncation, the minute of the day and the time text build on it, so they agree on the day of a
 * value just before midnight. FormatPlannerTime looks its text up in the thread's map while a
 * CPlannerTimeTextScope is open, and otherwise builds it anew.
 */
#include "ui/planner/ZUDPPlannerDates.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "framework/PerThread.h"
#include "ui/planner/ZUDPPlannerSeams.h"

namespace PlannerDates {

// The range of valid date values (1 January 100 to the end of 31 December
// 9999, both ends exclusive, as COleDateTime has it).
constexpr double kFirstValidValue = -657435.0;
constexpr double kEndOfValidValues = 2958466.0;

BOOL DayAndSecond(const COleDateTime& date, LONGLONG& day, int& second)
{
    // The fields' rule: the continuous value's day, and its time rounded to
    // the nearest second, a rounding up to 24:00 moving on to the next day.
    if (date.GetStatus() != COleDateTime::valid)
        return FALSE;
    const double raw = double(date);
    if (!std::isfinite(raw) || raw <= kFirstValidValue || raw >= kEndOfValidValues)
        return FALSE;
    // A stored date runs its fraction forward even below zero: -1.25 is 06:00 on 29 December 1899.
    // Its continuous form is -0.75, so floor gives day -1 and the remaining 0.25 gives second
    // 21600.
    const double continuous = date.GetContinuousValue();
    const double dayPart = std::floor(continuous);
    day = LONGLONG(dayPart);
    const double seconds = (continuous - dayPart) * kSecondsPerDay;
    LONGLONG whole = LONGLONG(seconds);   // not negative: truncation is floor
    if (seconds - double(whole) >= 0.5)
        ++whole;
    // 86399.6 seconds round to 86400, which becomes second 0 of the next day.
    if (whole >= kSecondsPerDay) {
        whole -= kSecondsPerDay;
        ++day;
    }
    second = int(whole);
    return TRUE;
}

int MinuteOfDay(const COleDateTime& date)
{
    LONGLONG day = 0;
    int second = 0;
    if (!DayAndSecond(date, day, second))
        return -61;   // hour -1 and minute -1, as the fields read
    return second / 60;
}

BOOL IsSameDay(const COleDateTime& a, const COleDateTime& b)
{
    LONGLONG dayA = 0, dayB = 0;
    int second = 0;
    const BOOL hasA = DayAndSecond(a, dayA, second);
    const BOOL hasB = DayAndSecond(b, dayB, second);
    // Two values without a day count as the same day; one with and one without do not.
    if (!hasA || !hasB)
        return hasA == hasB;
    return dayA == dayB;
}

int DaysInMonth(int month, int year)
{
    static const int kMonthLengths[13] = { 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kMonthLengths[month];
}

COleDateTime TruncateToDay(const COleDateTime& date)
{
    LONGLONG day = 0;
    int second = 0;
    // A whole day's value is its own continuous form, before or after
    // 30 December 1899; the day a rounding carries past the last valid day
    // has no date (invalid, as the fields' date of the year 10000).
    if (DayAndSecond(date, day, second) && double(day) < kEndOfValidValues)
        return COleDateTime(double(day));
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
}

LONG WholeDays(const COleDateTimeSpan& span)
{
    if (span.GetStatus() != COleDateTimeSpan::valid)
        return 0;
    double days = span.GetTotalDays();
    // Half a second away from zero before the cut: 2.999999 days give 3 and -2.999999 give -3,
    // while 2.5 gives 2.
    days += days < 0 ? -COleDateTime::kHalfSecond : COleDateTime::kHalfSecond;
    return LONG(days);
}

BOOL IsOnDate(const COleDateTime& start, const COleDateTime& finish, BOOL bAllDay, const COleDateTime& date)
{
    // A timed appointment needs no finish day, so IsOnDay gets a default date there and does not
    // read it.
    return IsOnDay(TruncateToDay(start), finish, bAllDay ? TruncateToDay(finish) : COleDateTime(), bAllDay,
                   TruncateToDay(date));
}

BOOL IsOnDay(const COleDateTime& startDay, const COleDateTime& finish, const COleDateTime& finishDay, BOOL bAllDay,
             const COleDateTime& day)
{
    if (!day.IsValid() || !startDay.IsValid() || !finish.IsValid())
        return FALSE;
    if (bAllDay)
        return finishDay.IsValid() && startDay <= day && day <= finishDay;
    // A finish at midnight does not reach the day it falls on: Monday 22:00 to Wednesday 00:00 is
    // on Tuesday, not on Wednesday.
    if (startDay < day)
        return day < finish;
    // On the start day an appointment without length at midnight still counts, hence the equal
    // sign here.
    if (startDay == day)
        return finish >= day;
    return FALSE;
}

COleDateTime WeekStartDate(const COleDateTime& date, int nFirstDay)
{
    if (!date.IsValid())
        return date;
    int weekday = date.GetDayOfWeek() - 1;   // 0 Sunday
    // nFirstDay counts from 1 for Sunday. With 2, a Sunday gives (0 + 1 - 2) % 7 = -1, and adding
    // 7 makes it 6 days back to Monday.
    int back = ((weekday + 1 - nFirstDay) % 7 + 7) % 7;
    return date - COleDateTimeSpan(double(back));
}

int TimeScaleMinutes(int nUnit)
{
    static const int kMinutes[11] = { 60, 30, 20, 15, 10, 6, 5, 4, 3, 2, 1 };
    return nUnit >= 0 && nUnit <= 10 ? kMinutes[nUnit] : 60;
}

} // namespace PlannerDates

int RoundToInt(double x)
{
    // The cast cuts towards zero, and the test below corrects it. Halves go up: 2.5 gives 3 and
    // -2.5 gives -2. The value must fit an int.
    int r = int(x - 0.5);
    return x - r >= 0.5 ? int(x + 0.5) : r;
}

namespace {

// Text for the time picture: in single quotes, a quote doubled.
CString QuotedPictureText(const CString& text)
{
    // The quotes keep letters in a locale's text from being read as picture letters: o'clock
    // becomes 'o''clock'.
    CString quoted("'");
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\'')
            quoted += '\'';
        quoted += text[i];
    }
    quoted += '\'';
    return quoted;
}

} // namespace

namespace {

// The texts kept by the thread's outermost CPlannerTimeTextScope, by
// flags, locale format and second of the day.
using PlannerTimeTexts = std::unordered_map<uint64_t, CString>;
CPerThread<PlannerTimeTexts*> s_plannerTimeTexts;

PlannerTimeTexts* KeptPlannerTimeTexts()
{
    PlannerTimeTexts* const* kept = s_plannerTimeTexts.Find();
    return kept != nullptr ? *kept : nullptr;
}

// The text of a time of day with the locale's clock (or its own format).
void FormatPlannerTimeOfDay(CString& text, const PlannerTimeOfDay& time, DWORD flags, BOOL bUseLocaleFormat)
{
    if (bUseLocaleFormat) {
        text = g_plannerSeams.formatTime(time, flags, nullptr);
        return;
    }
    CString clock = g_plannerSeams.localeInfo(LOCALE_ITIME);
    bool twentyFourHours = (flags & TIME_FORCE24HOURFORMAT) != 0 || (!clock.IsEmpty() && clock[0] == '1');
    CString leadingZero = g_plannerSeams.localeInfo(LOCALE_ITLZERO);
    CString picture = twentyFourHours ? "H" : "h";
    if (!leadingZero.IsEmpty() && leadingZero[0] == '1')
        picture += picture;
    CString separator = QuotedPictureText(g_plannerSeams.localeInfo(LOCALE_STIME));
    if (!(flags & TIME_NOMINUTESORSECONDS)) {
        picture += separator + "mm";
        if (!(flags & TIME_NOSECONDS))
            picture += separator + "ss";
    }
    if (!twentyFourHours) {
        CString marker = g_plannerSeams.localeInfo(time.hour < 12 ? LOCALE_S1159 : LOCALE_S2359);
        if (!marker.IsEmpty()) {
            CString position = g_plannerSeams.localeInfo(LOCALE_ITIMEMARKPOSN);
            if (!position.IsEmpty() && position[0] == '1')
                picture = QuotedPictureText(marker) + picture;
            else if (!position.IsEmpty() && position[0] == '0')
                picture += QuotedPictureText(marker);
        }
    }
    // On a 12-hour clock with a leading zero, a colon as separator, no seconds and the marker PM
    // behind, the picture is hh':'mm'PM', and 14:05 reads 02:05PM.
    text = g_plannerSeams.formatTime(time, flags, picture);
}

} // namespace

CPlannerTimeTextScope::CPlannerTimeTextScope() : m_outermost(KeptPlannerTimeTexts() == nullptr)
{
    // A nested scope finds the map already there, uses it and leaves its deletion to the outer
    // one.
    if (m_outermost) {
        PlannerTimeTexts*& kept = s_plannerTimeTexts.Get();
        kept = new PlannerTimeTexts;
    }
}

CPlannerTimeTextScope::~CPlannerTimeTextScope()
{
    if (m_outermost) {
        if (PlannerTimeTexts** kept = s_plannerTimeTexts.Find()) {
            delete *kept;
            *kept = nullptr;
        }
    }
}

void FormatPlannerTime(CString& text, const COleDateTime& date, DWORD flags, BOOL bUseLocaleFormat)
{
    text.Empty();
    if (date.GetStatus() != COleDateTime::valid)
        return;
    LONGLONG day = 0;
    int second = 0;
    if (!PlannerDates::DayAndSecond(date, day, second))
        return;
    PlannerTimeOfDay time;
    time.hour = second / 3600;
    time.minute = second / 60 % 60;
    time.second = second % 60;
    // The parts cannot overlap: a second is at most 86399 and fits 17 bits, the format choice is
    // bit 20 and the flags start at bit 24. The day is left out, so equal times on different days
    // share a text.
    const uint64_t key = uint64_t(flags) << 24 | uint64_t(bUseLocaleFormat ? 1 : 0) << 20 | uint64_t(second);
    PlannerTimeTexts* pKept = KeptPlannerTimeTexts();
    if (pKept != nullptr) {
        const auto kept = pKept->find(key);
        if (kept != pKept->end()) {
            text = kept->second;
            return;
        }
    }
    FormatPlannerTimeOfDay(text, time, flags, bUseLocaleFormat);
    if (pKept != nullptr)
        pKept->emplace(key, text);
}
