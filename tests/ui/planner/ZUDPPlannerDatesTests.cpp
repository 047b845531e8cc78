// The planner's date helpers and the time texts in chosen locales.
#include <gtest/gtest.h>

#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/planner/ZUDPPlannerDates.h"

using namespace plannertest;

TEST(PlannerDates, SameDayMonthLengthsMidnightsAndWholeDays)
{
    // Only the calendar day counts, not the distance: this pair lies 23:59:59 apart and matches,
    // while 23:00 and the midnight after it lie one hour apart and do not.
    EXPECT_TRUE(PlannerDates::IsSameDay(Date(2024, 3, 4, 0, 0, 0), Date(2024, 3, 4, 23, 59, 59)));
    EXPECT_FALSE(PlannerDates::IsSameDay(Date(2024, 3, 4), Date(2025, 3, 4)));   // same day of another year
    EXPECT_FALSE(PlannerDates::IsSameDay(Date(2024, 3, 4, 23, 0, 0), Date(2024, 3, 5)));
    // Invalid and null dates read as year -1, day -1.
    EXPECT_TRUE(PlannerDates::IsSameDay(Invalid(), Null()));
    EXPECT_FALSE(PlannerDates::IsSameDay(Invalid(), Date(2024, 1, 1)));

    // The February lengths run through the Gregorian leap rule: 2024 divides by 4, 1900 divides by
    // 100 but not by 400 and stays at 28, and 2000 divides by 400 and gets 29.
    EXPECT_EQ(29, PlannerDates::DaysInMonth(2, 2024));
    EXPECT_EQ(28, PlannerDates::DaysInMonth(2, 2023));
    EXPECT_EQ(28, PlannerDates::DaysInMonth(2, 1900));
    EXPECT_EQ(29, PlannerDates::DaysInMonth(2, 2000));
    EXPECT_EQ(31, PlannerDates::DaysInMonth(12, 2023));
    // Months outside 1-12 have no days (a rule with such a month ends).
    EXPECT_EQ(0, PlannerDates::DaysInMonth(0, 2024));
    EXPECT_EQ(0, PlannerDates::DaysInMonth(13, 2024));
    EXPECT_EQ(0, PlannerDates::DaysInMonth(-5, 2024));

    EXPECT_TRUE(PlannerDates::TruncateToDay(Date(2024, 3, 4, 15, 30, 0)) == Date(2024, 3, 4));
    // Below zero the fraction still counts forward from midnight, so -1.75 is day -1 at 18:00.
    // Truncation therefore goes toward zero, to -1.0; rounding down would give -2.0, the day
    // before.
    EXPECT_TRUE(PlannerDates::TruncateToDay(COleDateTime(-1.75)) == COleDateTime(-1.0));   // 29 December 1899
    EXPECT_EQ(COleDateTime::invalid, PlannerDates::TruncateToDay(Null()).GetStatus());

    // One second as a fraction of a day. WholeDays rounds to the nearest second before it drops
    // the rest: 0.4 s short of a day still makes 1 day, while 0.6 s short reads as 23:59:59 and
    // makes 0. Negative spans drop toward zero, so -1.5 days is -1.
    const double s = 1.0 / 86400.0;
    EXPECT_EQ(1, PlannerDates::WholeDays(COleDateTimeSpan(1.0 - 0.4 * s)));
    EXPECT_EQ(0, PlannerDates::WholeDays(COleDateTimeSpan(1.0 - 0.6 * s)));
    EXPECT_EQ(-2, PlannerDates::WholeDays(COleDateTimeSpan(-2.0 + 0.4 * s)));
    EXPECT_EQ(-1, PlannerDates::WholeDays(COleDateTimeSpan(-1.5)));
    // The first and last day of the date range lie 3615899 days apart, more than a span can hold,
    // and such a span counts as no days.
    EXPECT_EQ(0, PlannerDates::WholeDays(COleDateTime(2958465.0) - COleDateTime(-657434.0)));   // invalid span
}

struct TimeTextCase {
    const char* name;
    std::map<DWORD, std::string> locale;
    COleDateTime date;
    DWORD flags;
    const char* expected;
};

// The views compare days and minutes without the calendar arithmetic of
// the fields; every answer must still be the fields' answer, at the
// roundings and the ends of the range too.
TEST(PlannerDates, DaysAndMinutesWithoutFieldsAgreeWithTheFields)
{
    const double kSecond = 1.0 / 86400.0;
    // 45418 is 6 May 2024; 599.5 s stands halfway between 00:09:59 and 00:10:00, and 599.49 s just
    // below that. -657434 and 2958465 are the first and last day of the range, 1 January 100 and
    // 31 December 9999. -657434.99999 is still inside, being late on that first day, while
    // -657435.0 and 2958466.0 are outside.
    const double values[] = {
        0.0, 0.5, 1.0 - 0.4 * kSecond, 1.0 - 0.5 * kSecond, 1.0 - 0.6 * kSecond, 45418.375,
        45418.0 + 599.5 * kSecond, 45418.0 + 599.49 * kSecond, 45418.999999, -0.25, -1.0, -1.75,
        -1.0 - 0.5 * kSecond, -2.0 + 0.4 * kSecond, -657434.0, -657434.99999, -657435.0, 2958465.0,
        2958465.99999, 2958465.999999999, 2958466.0, 1e300, -1e300};
    for (double value : values) {
        const COleDateTime date(value);
        LONGLONG day = 0;
        int second = 0;
        const BOOL hasFields = PlannerDates::DayAndSecond(date, day, second);
        // A date outside the range has no fields and its GetYear answers -1, so DayAndSecond has
        // to fail for exactly those values.
        EXPECT_EQ(hasFields, date.GetYear() != -1) << value;
        if (hasFields) {
            EXPECT_EQ(second, (date.GetHour() * 60 + date.GetMinute()) * 60 + date.GetSecond()) << value;
        }
        // Checked without fields too: GetHour and GetMinute are then both -1, so the minute must
        // come out as -1 * 60 - 1 = -61, and HasTimeOfDay must say yes, because -1 is not 0.
        EXPECT_EQ(PlannerDates::MinuteOfDay(date), date.GetHour() * 60 + date.GetMinute()) << value;
        EXPECT_EQ(PlannerDates::HasTimeOfDay(date),
                  date.GetHour() != 0 || date.GetMinute() != 0 || date.GetSecond() != 0)
            << value;
        const COleDateTime midnight = PlannerDates::TruncateToDay(date);
        // Parts of -1 make no valid date, so a value without fields must give a midnight of that
        // same status. The two are compared by value only where they are valid.
        const COleDateTime byFields(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
        EXPECT_EQ(midnight.GetStatus(), byFields.GetStatus()) << value;
        if (byFields.GetStatus() == COleDateTime::valid) {
            EXPECT_TRUE(midnight == byFields) << value;
        }
        // Each value meets every value, itself included. Two dates without fields both read as
        // year -1 and day -1, so they must count as the same day.
        for (double other : values) {
            const COleDateTime otherDate(other);
            EXPECT_EQ(PlannerDates::IsSameDay(date, otherDate),
                      date.GetYear() == otherDate.GetYear() && date.GetDayOfYear() == otherDate.GetDayOfYear())
                << value << " and " << other;
        }
    }
}

TEST(PlannerDates, TimeTextsFollowTheLocale)
{
    // A 12-hour clock without a leading zero; position 0 puts the AM or PM marker behind the time,
    // 1 in front of it.
    auto twelve = [](const char* position) {
        return std::map<DWORD, std::string>{ { LOCALE_ITIME, "0" }, { LOCALE_ITLZERO, "0" }, { LOCALE_STIME, ":" },
                                             { LOCALE_S1159, "AM" }, { LOCALE_S2359, "PM" },
                                             { LOCALE_ITIMEMARKPOSN, position } };
    };
    std::map<DWORD, std::string> dotted = { { LOCALE_ITIME, "1" }, { LOCALE_ITLZERO, "1" }, { LOCALE_STIME, "." },
                                            { LOCALE_S1159, "" }, { LOCALE_S2359, "" }, { LOCALE_ITIMEMARKPOSN, "0" } };
    std::map<DWORD, std::string> noMarker = twelve("0");
    noMarker[LOCALE_S1159] = "";
    const TimeTextCase cases[] = {
        { "12-hour, marker after", twelve("0"), Date(2024, 5, 6, 9, 5, 0), TIME_NOSECONDS, "9:05AM" },
        { "12-hour afternoon", twelve("0"), Date(2024, 5, 6, 15, 30, 0), TIME_NOSECONDS, "3:30PM" },
        { "12-hour midnight", twelve("0"), Date(2024, 5, 6, 0, 0, 0), TIME_NOSECONDS, "12:00AM" },
        { "12-hour noon", twelve("0"), Date(2024, 5, 6, 12, 0, 0), TIME_NOSECONDS, "12:00PM" },
        { "12-hour, marker before", twelve("1"), Date(2024, 5, 6, 9, 5, 0), TIME_NOSECONDS, "AM9:05" },
        { "12-hour, empty morning marker", noMarker, Date(2024, 5, 6, 9, 5, 0), TIME_NOSECONDS, "9:05" },
        { "24-hour with dots", dotted, Date(2024, 5, 6, 9, 5, 0), TIME_NOSECONDS, "09.05" },
        { "seconds", dotted, Date(2024, 5, 6, 21, 5, 7), 0, "21.05.07" },
        { "hours only", dotted, Date(2024, 5, 6, 21, 5, 7), TIME_NOMINUTESORSECONDS, "21" },
        { "forced 24 hours", twelve("0"), Date(2024, 5, 6, 15, 30, 0), TIME_NOSECONDS | TIME_FORCE24HOURFORMAT, "15:30" },
        { "a quote in the separator", { { LOCALE_ITIME, "1" }, { LOCALE_STIME, "'" } }, Date(2024, 5, 6, 9, 5, 0),
          TIME_NOSECONDS, "9'05" },
        { "invalid date", twelve("0"), Invalid(), TIME_NOSECONDS, "" },
        { "null date", twelve("0"), Null(), TIME_NOSECONDS, "" },
    };
    for (const TimeTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPlannerLocale locale(c.locale);
        // The text starts filled, so the cases that expect an empty text pass only if
        // FormatPlannerTime clears it for invalid and null dates.
        CString text("stale");
        FormatPlannerTime(text, c.date, c.flags, FALSE);
        EXPECT_STREQ(c.expected, static_cast<LPCSTR>(text));
    }
}

struct DayMembershipCase {
    const char* name;
    COleDateTime start;
    COleDateTime finish;
    bool allDay;
    COleDateTime date;
    bool expected;
};

// The one rule by which views and printing decide where an appointment is
// shown.
TEST(PlannerDates, DayMembershipOfAppointments)
{
    // A timed appointment does not reach a finish at midnight: 22:00 to 00:00 is on 6 May only,
    // while an end at 02:00 adds 7 May. One of zero length at midnight keeps its day all the same.
    // An all-day finish names the last day itself, so 6 to 8 May includes the 8th.
    const DayMembershipCase cases[] = {
        { "to midnight: on its first day", Date(2024, 5, 6, 22, 0, 0), Date(2024, 5, 7), false, Date(2024, 5, 6), true },
        { "to midnight: not on the next", Date(2024, 5, 6, 22, 0, 0), Date(2024, 5, 7), false, Date(2024, 5, 7), false },
        { "past midnight: on the next", Date(2024, 5, 6, 22, 0, 0), Date(2024, 5, 7, 2, 0, 0), false, Date(2024, 5, 7),
          true },
        { "zero length at midnight", Date(2024, 5, 6), Date(2024, 5, 6), false, Date(2024, 5, 6), true },
        { "a time of the date counts as its day", Date(2024, 5, 6, 9, 0, 0), Date(2024, 5, 6, 10, 0, 0), false,
          Date(2024, 5, 6, 23, 0, 0), true },
        { "not before its start", Date(2024, 5, 6, 9, 0, 0), Date(2024, 5, 8), false, Date(2024, 5, 5), false },
        { "all-day on its finish day", Date(2024, 5, 6), Date(2024, 5, 8), true, Date(2024, 5, 8), true },
        { "all-day not after its finish day", Date(2024, 5, 6), Date(2024, 5, 8), true, Date(2024, 5, 9), false },
        { "invalid start", Invalid(), Date(2024, 5, 8), false, Date(2024, 5, 7), false },
        { "null finish", Date(2024, 5, 6), Null(), true, Date(2024, 5, 6), false },
        { "invalid date asked", Date(2024, 5, 6), Date(2024, 5, 7), false, Invalid(), false },
    };
    for (const DayMembershipCase& c : cases)
        EXPECT_EQ(c.expected, PlannerDates::IsOnDate(c.start, c.finish, c.allDay, c.date) != FALSE) << c.name;
}

TEST(PlannerDates, WeekStartsTimeScaleUnitsAndRounding)
{
    // 2024-05-12 is a Sunday: with Monday first (2) its week began six days
    // earlier; with Sunday first (1) it begins on it.  The time stays.
    EXPECT_TRUE(PlannerDates::WeekStartDate(Date(2024, 5, 12, 15, 30, 0), 2) == Date(2024, 5, 6, 15, 30, 0));
    EXPECT_TRUE(PlannerDates::WeekStartDate(Date(2024, 5, 12), 1) == Date(2024, 5, 12));
    EXPECT_TRUE(PlannerDates::WeekStartDate(Date(2024, 5, 13), 2) == Date(2024, 5, 13));
    EXPECT_TRUE(PlannerDates::WeekStartDate(Date(2024, 5, 11), 2) == Date(2024, 5, 6));   // Saturday
    EXPECT_EQ(COleDateTime::invalid, PlannerDates::WeekStartDate(Invalid(), 2).GetStatus());

    const int minutes[] = { 60, 30, 20, 15, 10, 6, 5, 4, 3, 2, 1 };
    // The unit is the index into the table; the units tried outside 0 to 10 fall back to 60
    // minutes, not to a row without length.
    for (int unit = 0; unit <= 10; ++unit)
        EXPECT_EQ(minutes[unit], PlannerDates::TimeScaleMinutes(unit)) << unit;
    EXPECT_EQ(60, PlannerDates::TimeScaleMinutes(11));
    EXPECT_EQ(60, PlannerDates::TimeScaleMinutes(-1));

    EXPECT_EQ(100, RoundToInt(100.43));
    EXPECT_EQ(101, RoundToInt(100.5));   // halves upward
    EXPECT_EQ(0, RoundToInt(0.49));
    EXPECT_EQ(1, RoundToInt(0.5));
    // Adding a half and rounding down gives floor(-0.1) = -1; a plain cast to int would cut -0.1
    // to 0.
    EXPECT_EQ(-1, RoundToInt(-0.6));
}
