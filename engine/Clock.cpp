#include "engine/Clock.h"

#include "engine/DaySelection.h"

namespace lampstep {

FixedClock FixedClock::OnDate(int year, int month, int day) {
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    // The calendar fields are worked out here rather than by mktime, which fails on some dates.
    local.tm_wday = WeekdayOf(day, month, year);
    const bool leap = IsLeapYear(year);
    local.tm_yday = (month >= 1 && month <= 12 ? kDaysBefore[month - 1] : 0) + day - 1 + (leap && month > 2 ? 1 : 0);
    std::tm copy = local;
    FixedClock clock;
    clock.SetLocal(local, std::mktime(&copy));
    return clock;
}

}  // namespace lampstep
