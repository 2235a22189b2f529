#pragma once
// The month lengths both date dialogs share. February has 28 days here: the calendar adds the
// leap day itself, the plan's start date never has one.
#include <array>
#include <cstdint>

namespace lampstep {

inline constexpr std::array<std::uint8_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30,
                                                               31, 31, 30, 31, 30, 31};

// The length of month 1 to 12 in the table; 0 for anything else.
constexpr int MonthLength(int month) {
    return month >= 1 && month <= 12 ? kMonthLengths[static_cast<std::size_t>(month - 1)] : 0;
}

}  // namespace lampstep
