#include "platform/system/Clock.h"

#include <chrono>

namespace lampstep {

FixedClock FixedClock::OnDate(int year, int month, int day) {
    namespace chr = std::chrono;
    const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                   chr::day{static_cast<unsigned>(day)}};
    const chr::sys_days days{date};
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    // The calendar fields come from the civil calendar rather than from mktime, which fails on
    // some dates.
    local.tm_wday = static_cast<int>(chr::weekday{days}.c_encoding());
    local.tm_yday = static_cast<int>((days - chr::sys_days{chr::year{year} / chr::January / 1}).count());
    std::tm copy = local;
    FixedClock clock;
    clock.SetLocal(local, std::mktime(&copy));
    return clock;
}

}  // namespace lampstep
