#pragma once
// What the month calendar shows: the caption and the 37 day cells of one month, and paging
// from month to month. Plain values, so that every month can be checked without a window.
#include <array>
#include <cstdint>
#include <string>

namespace lampstep {

// Cells 201 to 237 of the calendar: six rows of seven, the sixth with two.
inline constexpr int kCalendarCells = 37;

struct CalendarMonth {
    std::int16_t month = 1;  // 1 to 12
    std::int16_t year = 0;   // full year, such as 1997
    bool operator==(const CalendarMonth&) const = default;
};

CalendarMonth PreviousMonth(CalendarMonth shown);
CalendarMonth NextMonth(CalendarMonth shown);

// The calendar's month length: February gains a day in every year divisible by 4. It
// deliberately has no century rule, so 1900 and 2100 show a 29th.
int CalendarMonthLength(int month, int year);

struct CalendarPage {
    std::string caption;                            // "March 1997"
    std::array<std::string, kCalendarCells> cells;  // cell k is column k mod 7 (Sunday first), row k div 7
};

// The month's page: the 1st in its weekday's column, the other cells empty. A month outside 1
// to 12 gives an empty page.
CalendarPage FillCalendarPage(CalendarMonth shown);

}  // namespace lampstep
