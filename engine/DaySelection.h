#pragma once
// Which of the 366 positions the day shows, and today's date caption.
#include <cstdint>

#include "engine/ReadingState.h"

namespace lampstep {

inline constexpr int kDayCount = 366;

bool IsLeapYear(long long year);

// Reads the clock into Today and builds DateCaption ("Sun Jan 5, 1997"); an empty caption and
// DateCaptionValid 0 for a year before 1993 or fields out of range.
void BuildDateCaption(ReadingState& state);

// The day of the year of Today, with 29 February moved to 355, plus DayOffset, in 0 to 365.
std::int16_t DateDayIndex(const ReadingState& state);

// The IncrementNum counter of LAMPSTEP.INI: an advancing call returns the stored value and writes
// the next one; while Navigating it returns LastIncrement + DayOffset and touches nothing.
std::int16_t IncrementDayIndex(ReadingState& state);

// The seeded generator's next value modulo 366; seeded from the clock at the first call of the run.
std::int16_t RandomDayIndex(ReadingState& state);

// The Gregorian weekday (0 = Sunday) of a day 1 to 31, month 1 to 12 and full year.
int WeekdayOf(int day, int month, int year);

}  // namespace lampstep
