// The month calendar's pages: where the days fall, how long February is, and paging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/CalendarPage.h"

namespace lampstep {
namespace {

// The page as the user sees it: one line per row, "." for an empty cell.
std::vector<std::string> Rows(const CalendarPage& page) {
    // Cells are taken in order, seven to a row, so row r holds cells 7r to 7r+6. With 37 cells the
    // sixth row gets only cells 35 and 36, which is why every expected page ends in a two-cell
    // row.
    std::vector<std::string> rows;
    for (int k = 0; k < kCalendarCells; ++k) {
        if (k % 7 == 0) rows.emplace_back();
        std::string& row = rows.back();
        if (!row.empty()) row += ' ';
        const std::string& cell = page.cells[static_cast<std::size_t>(k)];
        // An empty cell is drawn as "." so that blank cells stay visible and the columns can still
        // be counted.
        row += cell.empty() ? "." : cell;
    }
    return rows;
}

// The first column is Sunday: 1 February 2000 was a Tuesday and lands in the third cell, and 1
// March 2025 was a Saturday and lands in the seventh.
TEST(CalendarPage, DaysFallInTheirWeekdayColumns) {
    struct Case {
        CalendarMonth shown;
        const char* caption;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{2, 2000}, "February 2000",
         {". . 1 2 3 4 5", "6 7 8 9 10 11 12", "13 14 15 16 17 18 19", "20 21 22 23 24 25 26",
          "27 28 29 . . . .", ". ."}},
        // No century rule: 1900 shows a 29th.
        {{2, 1900}, "February 1900",
         {". . . . 1 2 3", "4 5 6 7 8 9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
          "25 26 27 28 29 . .", ". ."}},
        {{2, 2001}, "February 2001",
         {". . . . 1 2 3", "4 5 6 7 8 9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
          "25 26 27 28 . . .", ". ."}},
        // Starts on a Saturday with 31 days: every one of the 37 cells.
        {{3, 2025}, "March 2025",
         {". . . . . . 1", "2 3 4 5 6 7 8", "9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
          "23 24 25 26 27 28 29", "30 31"}},
        {{12, 1997}, "December 1997",
         {". 1 2 3 4 5 6", "7 8 9 10 11 12 13", "14 15 16 17 18 19 20", "21 22 23 24 25 26 27",
          "28 29 30 31 . . .", ". ."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const CalendarPage page = FillCalendarPage(c.shown);
        EXPECT_EQ(page.caption, c.caption);
        EXPECT_EQ(Rows(page), c.rows);
    }
}

// Every year divisible by four counts as a leap year here, 1900 and 2100 included. A month number
// of 13 gives a page with an empty caption.
TEST(CalendarPage, FebruaryLengths) {
    struct Case {
        int year;
        int days;
    };
    for (const Case c : {Case{1996, 29}, Case{1997, 28}, Case{2000, 29}, Case{1900, 29}, Case{2100, 29}}) {
        EXPECT_EQ(CalendarMonthLength(2, c.year), c.days) << c.year;
    }
    EXPECT_EQ(CalendarMonthLength(4, 2000), 30);
    EXPECT_EQ(CalendarMonthLength(12, 2000), 31);
    EXPECT_EQ(FillCalendarPage({13, 2000}).caption, "");
}

// Paging back from January or on from December changes the year as well as the month.
TEST(CalendarPage, PagingCrossesYears) {
    struct Case {
        CalendarMonth from;
        CalendarMonth previous;
        CalendarMonth next;
    };
    const Case cases[] = {
        {{1, 2000}, {12, 1999}, {2, 2000}},
        {{12, 1999}, {11, 1999}, {1, 2000}},
        {{6, 1997}, {5, 1997}, {7, 1997}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviousMonth(c.from), c.previous) << c.from.month << "/" << c.from.year;
        EXPECT_EQ(NextMonth(c.from), c.next) << c.from.month << "/" << c.from.year;
    }
    // A whole year each way comes back to the start.
    CalendarMonth m{3, 2024};
    for (int i = 0; i < 12; ++i) m = NextMonth(m);
    // The braced value is wrapped in parentheses because its comma would otherwise split the
    // EXPECT_EQ macro's arguments.
    EXPECT_EQ(m, (CalendarMonth{3, 2025}));
    // Twenty-four steps back from March 2025 pass March 2024 and end at March 2023.
    for (int i = 0; i < 24; ++i) m = PreviousMonth(m);
    EXPECT_EQ(m, (CalendarMonth{3, 2023}));
}

}  // namespace
}  // namespace lampstep
