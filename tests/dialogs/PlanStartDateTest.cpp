// The plan's start date: PlanOffset to month and day and back, and the arrow steps.
#include <gtest/gtest.h>

#include <optional>

#include "dialogs/PlanStartDate.h"

namespace lampstep {
namespace {

TEST(PlanStartDate, ConvertsBothWays) {
    struct Case {
        std::int16_t offset;
        MonthDay date;
    };
    const Case cases[] = {
        {0, {1, 1}}, {30, {1, 31}}, {31, {2, 1}}, {58, {2, 28}}, {59, {3, 1}}, {180, {6, 30}}, {364, {12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(StartDateFromPlanOffset(c.offset), c.date);
        EXPECT_EQ(PlanOffsetFromStartDate(c.date), c.offset);
    }
    // Every day of the year goes round unchanged.
    for (std::int16_t offset = 0; offset <= 364; ++offset) {
        EXPECT_EQ(PlanOffsetFromStartDate(StartDateFromPlanOffset(offset)), offset);
    }
    // What no arrow can reach is refused, and a stored value out of range reads as 1 January.
    for (const MonthDay bad : {MonthDay{2, 29}, MonthDay{4, 31}, MonthDay{1, 0}, MonthDay{13, 1}}) {
        EXPECT_EQ(PlanOffsetFromStartDate(bad), std::nullopt) << int(bad.month) << "/" << int(bad.day);
    }
    EXPECT_EQ(StartDateFromPlanOffset(365), (MonthDay{1, 1}));
    EXPECT_EQ(StartDateFromPlanOffset(-1), (MonthDay{1, 1}));
}

TEST(PlanStartDate, ArrowsWrapAndKeepTheDayInItsMonth) {
    struct Case {
        const char* name;
        MonthDay from;
        MonthDay (*step)(MonthDay, int);
        int by;
        MonthDay to;
    };
    const Case cases[] = {
        {"31 March, month up", {3, 31}, StepStartMonth, +1, {4, 30}},
        {"31 January, month up", {1, 31}, StepStartMonth, +1, {2, 28}},
        {"31 January, month down", {1, 31}, StepStartMonth, -1, {12, 31}},
        {"15 December, month up", {12, 15}, StepStartMonth, +1, {1, 15}},
        {"1 January, day down", {1, 1}, StepStartDay, -1, {1, 31}},
        {"28 February, day up", {2, 28}, StepStartDay, +1, {2, 1}},
        {"1 April, day down", {4, 1}, StepStartDay, -1, {4, 30}},
        {"9 May, day up", {5, 9}, StepStartDay, +1, {5, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.step(c.from, c.by), c.to) << c.name;
}

TEST(PlanStartDate, NumbersTakeTwoPlaces) {
    EXPECT_EQ(FormatStartDateNumber(3), " 3");
    EXPECT_EQ(FormatStartDateNumber(12), "12");
}

}  // namespace
}  // namespace lampstep
