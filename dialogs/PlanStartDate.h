#pragma once
// The reading plan's start date as the Start Date dialog works on it: a month and day of a
// 365-day year, to and from PlanOffset (1 January is 0, 31 December is 364), and the steps of
// its arrow buttons.
#include <cstdint>
#include <optional>
#include <string>

namespace lampstep {

struct MonthDay {
    std::uint8_t month = 1;  // 1 to 12
    std::uint8_t day = 1;    // 1 to the month's length
    bool operator==(const MonthDay&) const = default;
};

// The month and day of a PlanOffset; an offset outside 0 to 364 reads as 1 January.
MonthDay StartDateFromPlanOffset(std::int16_t planOffset);
// The PlanOffset of a month and day; nothing when there is no such day (29 February included).
std::optional<std::int16_t> PlanOffsetFromStartDate(MonthDay date);

// The arrows: a step of -1 or +1 that wraps around the year or the month. A month change
// brings a day beyond the new month's end back to that end.
MonthDay StepStartMonth(MonthDay date, int step);
MonthDay StepStartDay(MonthDay date, int step);

// A month or day as the dialog shows it: two places, a blank before a single digit (" 3").
std::string FormatStartDateNumber(int value);

}  // namespace lampstep
