// The reading window's decisions that need no window: placement, the start-up test, the
// command enablers, the Copy Text block and what follows Program Settings.
#include <gtest/gtest.h>

#include "window/CommandEnablers.h"
#include "window/CommandIds.h"
#include "window/CopyText.h"
#include "window/FramePlacement.h"
#include "window/SettingsAftermath.h"
#include "window/StartupTest.h"

namespace lampstep {
namespace {

TEST(FramePlacement, RejectsImplausibleRectanglesForTheWholeScreen) {
    constexpr int W = 1024, H = 768;
    const FrameRect screen{0, 0, W, H};
    struct Case { FrameRect saved; FrameRect expected; };
    const Case cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},
        {{W, H, 40, 40}, {W, H, 40, 40}},          // x equal to the screen width is accepted
        {{900, 700, 500, 400}, {900, 700, 500, 400}},  // right edge past the screen: not tested
        {{0, 0, 39, 200}, screen},
        {{0, 0, 200, 39}, screen},
        {{-1, 0, 200, 200}, screen},
        {{0, -1, 200, 200}, screen},
        {{W + 1, 0, 200, 200}, screen},
        {{0, H + 1, 200, 200}, screen},
        {{0, 0, W + 1, 200}, screen},
        {{0, 0, 200, H + 1}, screen},
        {{0, 0, W, H}, screen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceFrame(c.saved, W, H), c.expected)
            << c.saved.x << "," << c.saved.y << " " << c.saved.cx << "x" << c.saved.cy;
    }
}

TEST(StartupTest, DeclinesOnlyEarlyInTheSessionOnTheSameDate) {
    const std::string today = "Sun Jan 5, 1997";
    struct Case { std::int16_t every; std::uint32_t ticks; std::string last; bool declined; bool read; };
    const Case cases[] = {
        {0, 30000, today, true, true},
        {0, 45000, today, true, true},
        {0, 45001, today, false, false},
        {0, 50000, today, false, false},
        {0, 30000, "Sat Jan 4, 1997", false, true},
        {0, 30000, "sun jan 5, 1997", false, true},  // compared case-sensitively
        {1, 30000, today, false, false},
        {2, 30000, today, false, false},
    };
    for (const Case& c : cases) {
        bool read = false;
        const bool declined = StartupDeclined(c.every, c.ticks, [&] { read = true; return c.last; }, today);
        EXPECT_EQ(declined, c.declined) << c.every << " " << c.ticks << " " << c.last;
        EXPECT_EQ(read, c.read) << c.every << " " << c.ticks;
    }
}

TEST(CommandEnablers, FollowTheQuoteMethodOffsetQuizAndServer) {
    CommandState random{kQuoteRandom};
    EXPECT_FALSE(QueryCommandStatus(CM_DAY_BACKWARD, random)->enabled);
    EXPECT_FALSE(QueryCommandStatus(CM_DAY_FORWARD, random)->enabled);
    EXPECT_FALSE(QueryCommandStatus(CM_START_DATE, random)->enabled);

    CommandState increment{kQuoteIncrement};
    EXPECT_FALSE(QueryCommandStatus(CM_START_DATE, increment)->enabled);
    EXPECT_TRUE(QueryCommandStatus(CM_DAY_FORWARD, increment)->enabled);

    CommandState stepped{kQuoteDate, 2};
    EXPECT_EQ(*QueryCommandStatus(CM_DAY_FORWARD, stepped), (CommandStatus{true, true}));
    EXPECT_EQ(*QueryCommandStatus(CM_DAY_BACKWARD, stepped), (CommandStatus{true, false}));
    EXPECT_EQ(*QueryCommandStatus(CM_DAY_RESET, stepped), (CommandStatus{true, false}));
    stepped.DayOffset = -1;
    EXPECT_EQ(*QueryCommandStatus(CM_DAY_BACKWARD, stepped), (CommandStatus{true, true}));
    stepped.DayOffset = 0;
    EXPECT_FALSE(QueryCommandStatus(CM_DAY_RESET, stepped)->enabled);

    CommandState quiz{kQuoteDate};
    EXPECT_FALSE(QueryCommandStatus(CM_SHOW_ANSWERS, quiz)->enabled);
    EXPECT_FALSE(QueryCommandStatus(CM_COPY_TEXT, quiz)->enabled);
    quiz.QuizPresent = 1;
    quiz.ShowAnswers = 1;
    quiz.HasEntries = true;
    EXPECT_EQ(*QueryCommandStatus(CM_SHOW_ANSWERS, quiz), (CommandStatus{true, true}));
    EXPECT_TRUE(QueryCommandStatus(CM_COPY_TEXT, quiz)->enabled);

    for (int link : {CM_LINK_MORNING, CM_LINK_EVENING, CM_LINK_VERSE, CM_LINK_QUIZ}) {
        EXPECT_FALSE(QueryCommandStatus(link, quiz)->enabled) << link;
    }
    quiz.HasServer = true;
    for (int link : {CM_LINK_MORNING, CM_LINK_EVENING, CM_LINK_VERSE, CM_LINK_QUIZ}) {
        EXPECT_TRUE(QueryCommandStatus(link, quiz)->enabled) << link;
    }
    quiz.QuizPresent = 0;
    EXPECT_FALSE(QueryCommandStatus(CM_LINK_QUIZ, quiz)->enabled);

    EXPECT_FALSE(QueryCommandStatus(CM_NEW, quiz).has_value());
    EXPECT_FALSE(QueryCommandStatus(CM_HIDE_MENUS, quiz).has_value());
}

PackageEntry Entry(std::string title, std::vector<std::string> nodes, std::string trailer) {
    PackageEntry e;
    e.Title = std::move(title);
    for (std::string& n : nodes) e.Text.push_back(TextNode{std::move(n)});
    e.Trailer = std::move(trailer);
    return e;
}

TEST(CopyText, JoinsEveryPackageWithItsTrailerEvenAHiddenAnswer) {
    const DayCollection one{Entry("Verse", {"In beginning"}, "")};
    EXPECT_EQ(BuildCopyText(one), "Verse\r\nIn beginning \r\n\r\n");
    EXPECT_EQ(CopyTextBlockSize(one), 5u + 12u + 0u + 8u + 1u);

    const DayCollection two{Entry("Quiz", {"Who ", "built it?"}, "Noah"),
                            Entry("Verse", {"Text"}, "- John 1:1")};
    EXPECT_EQ(BuildCopyText(two), "Quiz\r\nWho built it? Noah\r\n\r\nVerse\r\nText - John 1:1\r\n\r\n");
    EXPECT_GT(CopyTextBlockSize(two), BuildCopyText(two).size());
    EXPECT_EQ(CopyTextBlockSize(DayCollection{}), 1u);
}

TEST(SettingsAftermath, FirstChangeThatAppliesWins) {
    Settings before;
    Settings after = before;
    EXPECT_EQ(DecideSettingsAftermath(before, after), SettingsAftermath::Nothing);
    after.JustifyText = 0;
    EXPECT_EQ(DecideSettingsAftermath(before, after), SettingsAftermath::Repaint);
    after.BlankLines = 1;
    EXPECT_EQ(DecideSettingsAftermath(before, after), SettingsAftermath::Relayout);
    after.QuoteMethod = kQuoteRandom;
    EXPECT_EQ(DecideSettingsAftermath(before, after), SettingsAftermath::Reload);
    after.Topmost = 1;  // applied in every case, but never decides
    EXPECT_EQ(DecideSettingsAftermath(before, after), SettingsAftermath::Reload);
}

}  // namespace
}  // namespace lampstep
