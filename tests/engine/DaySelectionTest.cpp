// The date caption and the three ways of choosing the day's position.
#include "engine/DaySelection.h"

#include "platform/profile/Profile.h"
#include "tests/engine/EngineFixture.h"

namespace lampstep {
namespace {

using testing::EngineTest;
using testing::ReadFile;

TEST_F(EngineTest, DateCaption) {
    struct Case {
        int year, month, day;
        const char* caption;
    } cases[] = {
        {1997, 1, 5, "Sun Jan 5, 1997"}, {1997, 9, 5, "Fri Sep 5, 1997"}, {1998, 9, 30, "Wed Sep 30, 1998"},
        {1993, 1, 1, "Fri Jan 1, 1993"}, {2026, 12, 12, "Sat Dec 12, 2026"}, {1992, 12, 31, ""}, {1992, 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SetDate(c.year, c.month, c.day);
        // Today is cleared first so the check below proves the call sets it itself.
        state_.Today = {};
        BuildDateCaption(state_);
        EXPECT_EQ(state_.DateCaption, c.caption);
        // Years up to 1992 give an empty caption and a cleared valid flag, while 1993 already gets
        // a caption.
        EXPECT_EQ(state_.DateCaptionValid, c.caption[0] ? 1 : 0);
        EXPECT_EQ(state_.Today.tm_year, c.year - 1900);  // Today is set even when the caption is not
    }
}

TEST_F(EngineTest, DateCaptionRefusesFieldsOutOfRange) {
    for (auto field : {&std::tm::tm_wday, &std::tm::tm_mon}) {
        std::tm bad = FixedClock::OnDate(1997, 1, 5).LocalNow();
        // A weekday of 7 and a month of -1 lie just outside the ranges of std::tm, and either one
        // alone empties the caption.
        bad.*field = field == &std::tm::tm_wday ? 7 : -1;
        clock_.SetLocal(bad, 0);
        BuildDateCaption(state_);
        EXPECT_EQ(state_.DateCaption, "");
        EXPECT_EQ(state_.DateCaptionValid, 0);
    }
}

TEST_F(EngineTest, DateDayIndexMovesLeapDayToItsOwnEntry) {
    // Positions wrap modulo 366, and the leap day has its own slot, 355, so 1 March stays 59 in
    // leap years too; for example, 31 Dec 1997 is 364 and plus 2 gives 366, which wraps to 0, and
    // -32768 leaves -194 after whole rounds of 366, which wraps to 172.
    struct Case {
        int year, month, day, offset, expected;
    } cases[] = {
        {2000, 2, 29, 0, 355}, {2000, 3, 1, 0, 59},  {2000, 12, 31, 0, 364}, {1999, 12, 31, 0, 364},
        {2000, 1, 1, 0, 0},    {2000, 2, 28, 0, 58}, {1900, 2, 28, 0, 58},   {1900, 3, 1, 0, 59},
        {1997, 1, 1, -1, 365}, {1997, 1, 1, 367, 1}, {1997, 12, 31, 1, 365}, {1997, 12, 31, 2, 0},
        {2000, 2, 29, 11, 0},  {1997, 1, 1, -32768, 172}, {1997, 1, 1, 32767, 193},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
                     std::to_string(c.offset));
        SetDate(c.year, c.month, c.day);
        state_.DayOffset = static_cast<std::int16_t>(c.offset);
        EXPECT_EQ(DateDayIndex(state_), c.expected);
    }
}

TEST(WeekdayOf, AgreesWithTheCalendar) {
    // Arguments come as day, month, year, and the result counts from Sunday as 0, like tm_wday, so
    // 1 Jan 1997 gives 3.
    EXPECT_EQ(WeekdayOf(1, 1, 1997), 3);
    EXPECT_EQ(WeekdayOf(1, 1, 2000), 6);
    EXPECT_EQ(WeekdayOf(29, 2, 2000), 2);
    EXPECT_EQ(WeekdayOf(1, 3, 1900), 4);
    // Every day of two centuries against the C library's calendar.
    std::tm t{};
    t.tm_year = 1;  // 1901
    t.tm_mday = 1;
    t.tm_hour = 12;
    // 73000 days from 1 Jan 1901 span about two centuries across 2000; timegm normalizes each day
    // count into a real date and fills tm_wday.
    for (int i = 0; i < 73000; ++i) {
        std::tm day = t;
        day.tm_mday += i;
        ::timegm(&day);
        ASSERT_EQ(WeekdayOf(day.tm_mday, day.tm_mon + 1, day.tm_year + 1900), day.tm_wday)
            << day.tm_year + 1900 << "-" << day.tm_mon + 1 << "-" << day.tm_mday;
    }
}

class IncrementTest : public EngineTest {
protected:
    // A first load has no navigation and no offset, which is the case that advances the stored
    // counter.
    std::int16_t Load() {
        state_.Navigating = 0;
        state_.DayOffset = 0;
        return IncrementDayIndex(state_);
    }
    // A day step navigates with an offset; it reads from the last loaded position and writes
    // nothing.
    std::int16_t Step(int offset) {
        state_.Navigating = 1;
        state_.DayOffset = static_cast<std::int16_t>(offset);
        return IncrementDayIndex(state_);
    }
    int Stored() { return GetPrivateProfileInt("Lampstep", "IncrementNum", -99, state_.SettingsFile()); }
};

TEST_F(IncrementTest, AdvancesOncePerLoadAndWraps) {
    WriteIni("[Lampstep]\r\nIncrementNum=365\r\n");
    // The stored 365 is shown and 0 is written back, because 366 wraps to 0.
    EXPECT_EQ(Load(), 365);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(Stored(), 2);
}

TEST_F(IncrementTest, StepsFromTheLastLoadWithoutWriting) {
    WriteIni("[Lampstep]\r\nIncrementNum=42\r\n");
    EXPECT_EQ(Load(), 42);
    const std::string written = ReadFile(state_.SettingsFile());
    EXPECT_EQ(Stored(), 43);
    EXPECT_EQ(Step(1), 43);
    EXPECT_EQ(Step(2), 44);
    EXPECT_EQ(Step(3), 45);
    // Steps count from the loaded 42, not from the step before, so offset 0 gives 42 again and -43
    // gives -1, which wraps to 365.
    EXPECT_EQ(Step(0), 42);
    EXPECT_EQ(Step(-43), 365);
    EXPECT_EQ(ReadFile(state_.SettingsFile()), written);
}

TEST_F(IncrementTest, StoredValuesOutOfRangeAreBroughtIn) {
    // Stored values wrap modulo 366 before use, so 400 shows 34, -1 shows 365 and 99999 shows 81;
    // text that is not a number reads as 0, and the value after it is written.
    struct Case {
        const char* stored;
        int shown, written;
    } cases[] = {{"400", 34, 35}, {"-1", 365, 0}, {"99999", 81, 82}, {"junk", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(std::string("[Lampstep]\r\nIncrementNum=") + c.stored + "\r\n");
        EXPECT_EQ(Load(), c.shown);
        EXPECT_EQ(Stored(), c.written);
    }
    std::filesystem::remove(state_.SettingsFile());
    EXPECT_EQ(Load(), 0);
    // With no settings file the counter starts at 0 and the file is created holding 1.
    EXPECT_EQ(ReadFile(state_.SettingsFile()), "[Lampstep]\r\nIncrementNum=1\r\n");
}

TEST_F(EngineTest, RandomDrawsOneSeededSequencePerRun) {
    clock_.SetLocal(clock_.LocalNow(), 0x12345);
    const std::int16_t first = RandomDayIndex(state_);
    // The seed keeps only the low sixteen bits of the clock value, so 0x12345 gives 0x2345.
    EXPECT_EQ(state_.RandomSeed, 0x2345);
    clock_.SetLocal(clock_.LocalNow(), 0x99999);  // a later draw does not reseed
    const std::int16_t second = RandomDayIndex(state_);

    ReadingState other;
    FixedClock sameSeed;
    sameSeed.SetLocal({}, 0x2345);
    other.clock = &sameSeed;
    // A state seeded with that same value reproduces both draws in the same order.
    EXPECT_EQ(RandomDayIndex(other), first);
    EXPECT_EQ(RandomDayIndex(other), second);

    std::vector<int> seen(366);
    for (int i = 0; i < 20000; ++i) {
        const int n = RandomDayIndex(state_);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 365);
        seen[static_cast<std::size_t>(n)] = 1;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 366);  // every position can come up
}

}  // namespace
}  // namespace lampstep
