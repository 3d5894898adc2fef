/*
 * Takes the system clock's time and writes a UTC moment as text. Both formatters split the moment
 * into calendar fields with ToCivilTime, then print those into a local buffer that is returned as
 * a string. No time zone or locale takes part, so equal moments give equal text.
 */
#include "core/support/Time.h"

#include <array>
#include <cstdio>

namespace wayfend {

namespace {

using namespace std::chrono;

// Fixed tables rather than the C library's names, which follow the locale.
constexpr std::array<const char*, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

// The calendar fields of a moment, as the formats use them.
struct CivilTime {
    int year;
    unsigned month;    // 1..12
    unsigned day;      // 1..31
    unsigned weekday;  // 0 = Sunday
    long hours;
    long minutes;
    long seconds;
};

CivilTime ToCivilTime(UtcTime time)
{
    // floor rounds towards the earlier day, so the clock part stays within 0 to 24 hours even
    // before 1970: one second before the epoch is 23:59:59 on 1969-12-31.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return CivilTime{static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()), weekday{day}.c_encoding(), static_cast<long>(clock.hours().count()),
        static_cast<long>(clock.minutes().count()), static_cast<long>(clock.seconds().count())};
}

}  // namespace

UtcTime GetCurrentUtcTime()
{
    return floor<seconds>(system_clock::now());
}

std::string FormatUtcTimeStamp(UtcTime time)
{
    const CivilTime t = ToCivilTime(time);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02u%02u_%02ld%02ld%02ld", t.year, t.month, t.day, t.hours, t.minutes,
        t.seconds);
    return text;
}

std::string FormatUtcLongTime(UtcTime time)
{
    const CivilTime t = ToCivilTime(time);
    char text[128];
    // Months count from 1 and the table from 0, so March, month 3, is kMonthNames[2]; weekdays
    // already start at 0.
    std::snprintf(text, sizeof text, "%s, %s %02u, %04d  %02ld:%02ld:%02ld (UTC)", kWeekdayNames[t.weekday],
        kMonthNames[t.month - 1], t.day, t.year, t.hours, t.minutes, t.seconds);
    return text;
}

}  // namespace wayfend
