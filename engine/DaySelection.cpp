/*
 * Picks the day index in 0 to 365 by date, by a stored counter or at random, and builds the date
 * caption. All three index methods bring their results into range through WrapDay.
 */
#include "engine/DaySelection.h"

#include <cstdio>
#include <string>

#include "platform/profile/Profile.h"

namespace lampstep {

namespace {

constexpr const char* kWeekdayNames[7] = {"Sun ", "Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat "};
constexpr const char* kMonthNames[12] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                         "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

// n brought into 0 to 365, as adding or subtracting 366 until it fits would.
std::int16_t WrapDay(long long n) {
    // The remainder keeps the sign of n, hence the correction: -1 stays -1 here and then becomes
    // 365.
    n %= kDayCount;
    if (n < 0) n += kDayCount;
    return static_cast<std::int16_t>(n);
}

}  // namespace

bool IsLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void BuildDateCaption(ReadingState& state) {
    state.Today = state.clock->LocalNow();
    const std::tm& t = state.Today;
    // tm_year counts from 1900, so 93 is 1993.
    state.DateCaptionValid = t.tm_year >= 93 ? 1 : 0;
    std::string caption;
    if (t.tm_wday >= 0 && t.tm_wday <= 6)
        caption = kWeekdayNames[t.tm_wday];
    else
        state.DateCaptionValid = 0;
    if (t.tm_mon >= 0 && t.tm_mon <= 11)
        caption += kMonthNames[t.tm_mon];
    else
        state.DateCaptionValid = 0;
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%i, %lli", t.tm_mday, static_cast<long long>(t.tm_year) + 1900);
    caption += numbers;
    state.DateCaption = state.DateCaptionValid ? caption.substr(0, kDateCaptionMax) : std::string();
}

std::int16_t DateDayIndex(const ReadingState& state) {
    long long n = state.Today.tm_yday;
    // Leap years are mapped onto the 365-day layout: 29 February (day 59) goes to 355, and 1 March
    // (day 60) drops to 59, where it falls in other years.
    if (IsLeapYear(static_cast<long long>(state.Today.tm_year) + 1900)) {
        if (n == 59)
            n = 355;
        else if (n > 59)
            n -= 1;
    }
    return WrapDay(n + state.DayOffset);
}

std::int16_t IncrementDayIndex(ReadingState& state) {
    if (state.Navigating) return WrapDay(static_cast<long long>(state.LastIncrement) + state.DayOffset);
    // Only a hand-edited file holds a value outside 0 to 365; it is wrapped like any other step.
    const std::int16_t n = WrapDay(GetPrivateProfileInt(kSettingsSection, kKeyIncrementNum, 0, state.SettingsFile()));
    // The stored value wraps, so 365 is followed by 0.
    const std::int16_t next = WrapDay(n + 1);
    WritePrivateProfileString(kSettingsSection, kKeyIncrementNum, std::to_string(next), state.SettingsFile());
    state.LastIncrement = n;
    return n;
}

std::int16_t RandomDayIndex(ReadingState& state) {
    if (state.RandomSeed == 0) {
        // Only the low 16 bits of the clock seed the generator; randomState then carries on
        // between calls for the rest of the run.
        state.RandomSeed = static_cast<std::uint16_t>(state.clock->Now() & 0xFFFF);
        state.randomState = state.RandomSeed;
    }
    // The C library's classic linear congruential generator, 15 bits a draw.
    state.randomState = state.randomState * 22695477u + 1u;
    // Bits 16 to 30 give 0 to 32767, which is then taken modulo 366.
    return static_cast<std::int16_t>(((state.randomState >> 16) & 0x7FFF) % kDayCount);
}

int WeekdayOf(int day, int month, int year) {
    long long m = month, y = year;
    // March becomes month 1, and January and February become months 11 and 12 of the year before,
    // so a leap day falls at the end of the counted year; the final correction keeps a negative w
    // within 0 to 6.
    if (m < 3) {
        m += 10;
        y -= 1;
    } else {
        m -= 2;
    }
    const long long c = y / 100;
    const long long yy = y % 100;
    const long long w = (26 * m - 2) / 10 + day + yy + yy / 4 + c / 4 - 2 * c;
    long long r = w % 7;
    if (r < 0) r += 7;
    return static_cast<int>(r);
}

}  // namespace lampstep
