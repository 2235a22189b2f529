// The reading window's decisions that need no window: placement, the start-up check, the
// command enablers, the Copy Text block and what follows Program Settings.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "resources/ids/Menu.h"
#include "window/CommandEnablers.h"
#include "window/CopyText.h"
#include "window/FirstStart.h"
#include "window/FramePlacement.h"
#include "window/ModelessPlacement.h"
#include "window/ReadingText.h"
#include "window/SettingsAftermath.h"
#include "window/StartupCheck.h"

namespace lampstep {
namespace {

using namespace ids;

// A saved rectangle is kept only when both sides are at least 40, x and y lie between 0 and the
// screen's width and height inclusive, and neither side exceeds the screen's; anything else
// becomes the whole screen. The last case returns the same rectangle whether it is kept or
// replaced, since it equals the screen.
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
        // The message prints the saved rectangle, because the loop itself names no case.
        EXPECT_EQ(PlaceFrame(c.saved, W, H), c.expected)
            << c.saved.x << "," << c.saved.y << " " << c.saved.cx << "x" << c.saved.cy;
    }
}

// The first file's window is small, near the top right, and a placement the next start keeps.
TEST(FirstStart, ASmallWindowNearTheTopRightThatThePlacementRuleKeeps) {
    // The expected rectangles keep a 48-pixel margin: cx is 480 or the width less 96, cy is 640 or
    // the height less 96, whichever is smaller, y is 48, and x puts the right edge 48 in from the
    // screen's. For 800×600 that gives cy = 600 − 96 = 504 and x = 800 − 48 − 480 = 272.
    struct Case { int W, H; FrameRect expected; };
    const Case cases[] = {
        {1920, 1080, {1392, 48, 480, 640}},
        {1024, 768, {496, 48, 480, 640}},
        {800, 600, {272, 48, 480, 504}},   // shorter than the screen less its margins
        {480, 640, {48, 48, 384, 544}},    // narrower too
        {136, 136, {48, 48, 40, 40}},      // the smallest side the placement rule keeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        const auto keys = FirstStartSettings(c.W, c.H);
        const auto e = c.expected;
        EXPECT_EQ(keys, (std::vector<ProfileKey>{{"x", std::to_string(e.x)}, {"y", std::to_string(e.y)},
                                                  {"cx", std::to_string(e.cx)}, {"cy", std::to_string(e.cy)}}));
        // The placement rule must keep the written rectangle unchanged, or the next start would
        // open on the whole screen instead.
        EXPECT_EQ(PlaceFrame(e, c.W, c.H), e);
    }
    // Too small for a window beside the margins: no placement, so the whole screen as before.
    EXPECT_TRUE(FirstStartSettings(135, 900).empty());
    EXPECT_TRUE(FirstStartSettings(900, 135).empty());
    EXPECT_TRUE(FirstStartSettings(0, 0).empty());
}

// lampstep-passage, when it printed translations, is named as the concordance, before the placement.
TEST(FirstStart, NamesLampstepPassageWithTheKjvOrTheFirstTranslationASettingHolds) {
    // The listed text is split on blanks, tabs and line ends. A token matching KJV in any case
    // wins and keeps its own spelling; otherwise the first token that fits the setting and
    // converts to Windows-1252 is taken. The UTF-8 name in the N case comes back in its
    // single-byte form.
    struct Case { const char* listed; const char* translation; };
    const Case cases[] = {
        {"KJV WEB\n", "KJV"},
        {"WEB kjv", "kjv"},
        {"WEB\n", "WEB"},
        {"\tASV  WEB\r\n", "ASV"},
        {"ABCDEFGHIJKLMNOPQRST WEB", "WEB"},      // 20 characters: longer than the setting
        {"\xCE\x9B\xCE\xA7\xCE\xA7 WEB", "WEB"},  // not Windows-1252
        {"\xFF\xFE WEB", "WEB"},                  // not UTF-8
        {"N\xC3\x89V", "N\xC9V"},
        {"", nullptr},
        {" \n", nullptr},
        {"\xCE\x9B\xCE\xA7\xCE\xA7\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        std::vector<ProfileKey> expected;
        // The two concordance keys come first and the placement keys follow unchanged; with no
        // usable token only the placement is written.
        if (c.translation) expected = {{"ConcordanceServer", "lampstep-passage"}, {"ConcordanceTranslation", c.translation}};
        for (const ProfileKey& placement : FirstStartSettings(1024, 768)) expected.push_back(placement);
        EXPECT_EQ(FirstStartSettings(1024, 768, c.listed), expected);
    }
}

// A start is declined only when the first field is 0, the tick count is at most 45000 and the last
// date equals today exactly; 45001 already passes.
TEST(StartupCheck, DeclinesOnlyEarlyInTheSessionOnTheSameDate) {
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
        // The lambda marks when the saved date is read, so the cases also show that it is read
        // only when every is 0 and ticks are within the limit.
        const bool declined = StartupDeclined(c.every, c.ticks, [&] { read = true; return c.last; }, today);
        EXPECT_EQ(declined, c.declined) << c.every << " " << c.ticks << " " << c.last;
        EXPECT_EQ(read, c.read) << c.every << " " << c.ticks;
    }
}

// The table encodes these rules: Start Date needs Date. Day Forward and Backward are off under
// Random but are still checked when DayOffset points their way, Forward for a positive offset and
// Backward for a negative one. Day Reset needs a nonzero offset under any method, Show Answers
// needs a quiz and is checked while answers show, Copy Text needs entries, and each link needs a
// server, the Quiz link a quiz as well.
TEST(CommandEnablers, FollowTheQuoteMethodOffsetQuizAndServer) {
    // Fields not named in the designated initializers keep their defaults.
    const CommandState date{.QuoteMethod = kQuoteDate};
    const CommandState increment{.QuoteMethod = kQuoteIncrement};
    const CommandState random{.QuoteMethod = kQuoteRandom};
    const CommandState ahead{.QuoteMethod = kQuoteDate, .DayOffset = 2};
    const CommandState behind{.QuoteMethod = kQuoteIncrement, .DayOffset = -1};
    const CommandState randomAway{.QuoteMethod = kQuoteRandom, .DayOffset = 3};  // stepped, then Random
    const CommandState quiz{.QuoteMethod = kQuoteDate, .QuizPresent = 1, .HasEntries = true};
    const CommandState answers{.QuoteMethod = kQuoteDate, .QuizPresent = 1, .ShowAnswers = 1, .HasEntries = true};
    const CommandState server{.QuoteMethod = kQuoteDate, .HasEntries = true, .HasServer = true};
    const CommandState serverQuiz{.QuoteMethod = kQuoteDate, .QuizPresent = 1, .HasEntries = true, .HasServer = true};
    struct Row {
        const char* name;
        int command;
        CommandState state;
        bool enabled;
        bool checked;
    };
    const Row rows[] = {
        {"Start Date under Date", Menu::StartDate, date, true, false},
        {"Start Date under Increment", Menu::StartDate, increment, false, false},
        {"Start Date under Random", Menu::StartDate, random, false, false},
        {"Day Forward under Increment", Menu::DayForward, increment, true, false},
        {"Day Backward under Random", Menu::DayBackward, random, false, false},
        {"Day Forward under Random", Menu::DayForward, random, false, false},
        {"Day Forward two days ahead", Menu::DayForward, ahead, true, true},
        {"Day Backward two days ahead", Menu::DayBackward, ahead, true, false},
        {"Day Backward a day behind", Menu::DayBackward, behind, true, true},
        {"Day Forward a day behind", Menu::DayForward, behind, true, false},
        {"Day Forward away under Random", Menu::DayForward, randomAway, false, true},
        {"Day Reset at the day's own entry", Menu::DayReset, date, false, false},
        {"Day Reset two days ahead", Menu::DayReset, ahead, true, false},
        {"Day Reset away under Random", Menu::DayReset, randomAway, true, false},
        {"References", Menu::References, random, true, false},
        {"Date caption", Menu::DateCaption, random, true, false},
        {"Show Answers without a quiz", Menu::ShowAnswers, date, false, false},
        {"Show Answers with a quiz", Menu::ShowAnswers, quiz, true, false},
        {"Show Answers while shown", Menu::ShowAnswers, answers, true, true},
        {"Copy Text of an empty day", Menu::CopyText, date, false, false},
        {"Copy Text", Menu::CopyText, quiz, true, false},
        {"Morning link without a server", Menu::LinkMorning, quiz, false, false},
        {"Evening link without a server", Menu::LinkEvening, quiz, false, false},
        {"Verse link without a server", Menu::LinkVerse, quiz, false, false},
        {"Quiz link without a server", Menu::LinkQuiz, quiz, false, false},
        {"Morning link", Menu::LinkMorning, server, true, false},
        {"Evening link", Menu::LinkEvening, server, true, false},
        {"Verse link", Menu::LinkVerse, server, true, false},
        {"Quiz link without a quiz", Menu::LinkQuiz, server, false, false},
        {"Quiz link", Menu::LinkQuiz, serverQuiz, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto status = QueryCommandStatus(row.command, row.state);
        // ASSERT rather than EXPECT stops the case before *status is read when no enabler
        // answered.
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, (CommandStatus{row.enabled, row.checked}));
    }
    // The rest are always enabled and never checked: no enabler at all.
    for (int command : {Menu::New, Menu::Exit, Menu::Packages, Menu::Program, Menu::Dde, Menu::HideMenus,
                        Menu::AboutPackages, Menu::AboutLampstep, Menu::HelpIndex}) {
        // The answers state has a quiz, shown answers and entries, yet these commands still report
        // no status.
        EXPECT_FALSE(QueryCommandStatus(command, answers).has_value()) << command;
    }
}

// Builds a test entry with one TextNode per string; TrailerKind keeps its default, which the
// ReadingText test sets where it matters.
PackageEntry Entry(std::string title, std::vector<std::string> nodes, std::string trailer) {
    PackageEntry e;
    e.Title = std::move(title);
    for (std::string& n : nodes) e.Text.push_back(TextNode{std::move(n)});
    e.Trailer = std::move(trailer);
    return e;
}

TEST(CopyText, JoinsEveryPackageWithItsTrailerEvenAHiddenAnswer) {
    const DayCollection one{Entry("Verse", {"In beginning"}, "")};
    // Title and CRLF, the text nodes joined with no separator, a blank, the trailer even when
    // empty, then two CRLFs: 7 + 13 + 4 = 24 characters.
    EXPECT_EQ(BuildCopyText(one), "Verse\r\nIn beginning \r\n\r\n");
    // The block size counts title, text and trailer lengths plus 8 for each entry, and 1 in all: 5
    // + 12 + 0 + 8 + 1 = 26, two more than the 24 characters built.
    EXPECT_EQ(CopyTextBlockSize(one), 5u + 12u + 0u + 8u + 1u);

    const DayCollection two{Entry("Quiz", {"Who ", "built it?"}, "Noah"),
                            Entry("Verse", {"Text"}, "- John 1:1")};
    // The answer "Noah" is copied with no flag saying answers are shown, since BuildCopyText takes
    // none.
    EXPECT_EQ(BuildCopyText(two), "Quiz\r\nWho built it? Noah\r\n\r\nVerse\r\nText - John 1:1\r\n\r\n");
    EXPECT_GT(CopyTextBlockSize(two), BuildCopyText(two).size());
    // An empty day still asks for a block of one byte.
    EXPECT_EQ(CopyTextBlockSize(DayCollection{}), 1u);
}

// Reading text uses LF only and puts a blank line between entries, with none after the last. An
// answer trailer becomes the hint unless answers are shown, an empty title drops its line, and an
// empty trailer adds no blank.
TEST(ReadingText, TitlesTextsAndTrailersInOrderAndAnAnswerOnlyWhenShown) {
    PackageEntry quiz = Entry("Quiz", {"Who ", "built it?"}, "Noah");
    quiz.TrailerKind = kTrailerAnswer;
    PackageEntry verse = Entry("Verse", {"Text"}, "- John 1:1");
    verse.TrailerKind = kTrailerReference;
    const PackageEntry untitled = Entry("", {"Plain"}, "");
    const struct Case {
        const char* name;
        DayCollection day;
        bool answers;
        std::string expected;
    } cases[] = {
        {"no packages", {}, false, ""},
        {"a hidden answer", {quiz, verse}, false,
         "Quiz\nWho built it? (answer hidden: Ctrl+A shows it)\n\nVerse\nText - John 1:1"},
        {"a shown answer", {quiz}, true, "Quiz\nWho built it? Noah"},
        {"no title and no trailer", {untitled, verse}, false, "Plain\n\nVerse\nText - John 1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildReadingText(c.day, c.answers), c.expected);
    }
}

// Each step adds a change to the ones before, so the results show the ranking: Reload outranks
// Relayout, which outranks Repaint, which outranks Nothing.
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

// With an 8-pixel gap, right of the frame is 680 + 8 = 688, right of a 177-wide calendar is 865 +
// 8 = 873, and below it is 254 + 8 = 262. Left of a frame at 800 is 800 − 8 − 177 = 615, and a
// window that would run past 800 is raised to 800 − 194 = 606.
TEST(ModelessPlacement, BesideTheFrameClearOfWhatIsThereAndOnTheScreen) {
    const TSize screen{1280, 800};
    const TSize calendar{177, 194}, viewer{303, 369};
    struct Case {
        const char* name;
        TRect frame;
        TSize size;
        std::vector<TRect> taken;
        std::optional<TPoint> at;
    };
    const Case cases[] = {
        {"right of the frame, level with its top", {40, 60, 680, 360}, calendar, {}, TPoint{688, 60}},
        {"right of the calendar already there", {40, 60, 680, 360}, viewer, {{688, 60, 865, 254}}, TPoint{873, 60}},
        {"below the calendar when its right has no room", {40, 60, 900, 360}, viewer, {{908, 60, 1085, 254}},
         TPoint{908, 262}},
        {"left of a frame at the screen's right", {800, 100, 1270, 400}, calendar, {}, TPoint{615, 100}},
        {"raised to stay on the screen", {40, 700, 680, 790}, calendar, {}, TPoint{688, 606}},
        {"no room beside a full-screen frame", {0, 0, 1280, 800}, calendar, {}, std::nullopt},
        {"larger than the screen", {40, 60, 680, 360}, TSize{1300, 100}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // nullopt is expected where no side of the frame leaves room on the screen.
        EXPECT_EQ(PlaceBesideFrame(c.frame, c.size, c.taken, screen), c.at) << c.name;
    }
}

}  // namespace
}  // namespace lampstep
