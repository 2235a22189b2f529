/*
 * Converts between PlanOffset and a month and day by walking the 28-day-February table of
 * MonthLengths, and steps the dialog's arrows through that same table. For offsets 0 to 364 the
 * two conversions undo each other, and a stepped date is always a day the table has.
 */
#include "dialogs/PlanStartDate.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/MonthLengths.h"

namespace lampstep {

MonthDay StartDateFromPlanOffset(std::int16_t planOffset) {
    if (planOffset < 0 || planOffset > 364) return {};
    int month = 1;
    // c is the 1-based day of the year, and taking off whole months leaves the day of the month:
    // offset 59 gives c 60, minus 31 is 29, which is more than 28, minus 28 is 1, so 1 March.
    int c = planOffset + 1;
    while (MonthLength(month) < c) {
        c -= MonthLength(month);
        ++month;
    }
    return {static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(c)};
}

std::optional<std::int16_t> PlanOffsetFromStartDate(MonthDay date) {
    // A month outside 1 to 12 has length 0, so every day fails this test and nothing is returned.
    if (date.day < 1 || date.day > MonthLength(date.month)) return std::nullopt;
    int offset = date.day - 1;
    for (int m = 1; m < date.month; ++m) offset += MonthLength(m);
    return static_cast<std::int16_t>(offset);
}

MonthDay StepStartMonth(MonthDay date, int step) {
    int month = date.month + step;
    // A step of -1 from January gives December, and +1 from December gives January.
    if (month < 1) month = 12;
    if (month > 12) month = 1;
    // For example, 31 March stepped +1 becomes 30 April.
    const int day = std::min<int>(date.day, MonthLength(month));
    return {static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
}

MonthDay StepStartDay(MonthDay date, int step) {
    const int length = MonthLength(date.month);
    int day = date.day + step;
    if (day < 1) day = length;
    if (day > length) day = 1;
    return {date.month, static_cast<std::uint8_t>(day)};
}

// A value of three digits or more is shown whole, since %2i only pads and never cuts.
std::string FormatStartDateNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%2i", value);
    return text;
}

}  // namespace lampstep
