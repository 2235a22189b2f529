/*
 * Computes the calendar page: stepping one month back or forward with the year carried over, and
 * laying the day numbers into the grid of kCalendarCells, starting at the cell of the weekday of
 * the 1st.
 */
#include "dialogs/CalendarPage.h"

#include "dialogs/MonthLengths.h"
#include "engine/DaySelection.h"

namespace lampstep {

namespace {
// Each name ends in a blank so the year follows it directly in the caption.
constexpr const char* kCalendarMonthNames[12] = {"January ", "February ", "March ",     "April ",
                                                 "May ",     "June ",     "July ",      "August ",
                                                 "September ", "October ", "November ", "December "};
}  // namespace

CalendarMonth PreviousMonth(CalendarMonth shown) {
    // January steps back to December of the year before.
    if (shown.month <= 1) return {12, static_cast<std::int16_t>(shown.year - 1)};
    return {static_cast<std::int16_t>(shown.month - 1), shown.year};
}

CalendarMonth NextMonth(CalendarMonth shown) {
    if (shown.month >= 12) return {1, static_cast<std::int16_t>(shown.year + 1)};
    return {static_cast<std::int16_t>(shown.month + 1), shown.year};
}

int CalendarMonthLength(int month, int year) {
    // Every year divisible by 4 adds one day to February.
    return MonthLength(month) + (month == 2 && year % 4 == 0 ? 1 : 0);
}

CalendarPage FillCalendarPage(CalendarMonth shown) {
    CalendarPage page;
    // A month outside 1 to 12 gives an empty page.
    if (shown.month < 1 || shown.month > 12) return page;
    page.caption = std::string(kCalendarMonthNames[shown.month - 1]) + std::to_string(shown.year);
    const int first = WeekdayOf(1, shown.month, shown.year);
    const int length = CalendarMonthLength(shown.month, shown.year);
    // Day d goes in cell first + d - 1, so when the 1st falls in cell 3, day 10 lands in cell 12;
    // days past the last cell are dropped.
    for (int d = 1; d <= length && first + d - 1 < kCalendarCells; ++d) {
        page.cells[static_cast<std::size_t>(first + d - 1)] = std::to_string(d);
    }
    return page;
}

}  // namespace lampstep
