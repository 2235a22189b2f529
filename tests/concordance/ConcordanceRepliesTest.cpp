// Reading concordance replies whatever they hold, the version check and the command blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concordance/ConcordanceProtocol.h"
#include "concordance/ConcordanceReplies.h"

namespace lampstep {
namespace {

TEST(ConcordanceReplies, VersionsCompareAsTextsNotNumbers) {
    struct Case {
        const char* minimum;
        std::vector<const char*> accepted;
        std::vector<const char*> refused;
    };
    // Versions compare byte by byte as text. "1.5" passes "01.60" because '1' is above '0', and
    // "10.0" fails "2.63" because '1' is below '2'. A longer text that starts with the minimum
    // passes ("1.0ia"), a shorter prefix fails ("01.6"), and upper case sorts below lower, so
    // "1.0I" fails. An empty minimum accepts everything, even an empty version.
    const Case cases[] = {
        {"01.60", {"01.60", "01.75", "02.00", "1.5"}, {"01.59", "01.50", "", "01.6"}},
        {"1.0i", {"1.0i", "1.0j", "1.1", "2.0", "1.0ia"}, {"1.0", "1.0h", "0.9", "1.0I"}},
        {"2.63", {"2.63", "2.7", "3.0"}, {"2.62", "10.0"}},
        {"", {"", "x"}, {}},
    };
    for (const Case& c : cases) {
        for (const char* v : c.accepted) EXPECT_TRUE(VersionAtLeast(v, c.minimum)) << v << " against " << c.minimum;
        for (const char* v : c.refused) EXPECT_FALSE(VersionAtLeast(v, c.minimum)) << v << " against " << c.minimum;
    }
    // Bytes above 0x7F are large, not negative.
    EXPECT_TRUE(VersionAtLeast("\xE9", "z"));
}

TEST(ConcordanceReplies, SplitsTheTranslationListAtAnyRunOfBlanks) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // Blanks at either end are dropped, and an empty or all-blank list gives no words. A word
    // longer than 19 bytes is cut to its first 19, as the 25-letter case shows.
    const Case cases[] = {
        {"KJV NIV  NASB", {"KJV", "NIV", "NASB"}},
        {"KJV", {"KJV"}},
        {"", {}},
        {"   ", {}},
        {"  KJV   NIV  ", {"KJV", "NIV"}},
        {"KJV\tNIV", {"KJV\tNIV"}},  // only the space character separates
        {std::string(25, 'A') + " NIV", {std::string(19, 'A'), "NIV"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTranslations(c.text), c.words) << '"' << c.text << '"';
}

TEST(ConcordanceReplies, ReplyTextsStopAtTheirNulAndTheirBuffer) {
    const char reply[] = "01.60\0junk";
    // The reply ends at its first NUL, so the "junk" after it never reaches the text.
    EXPECT_EQ(ReplyText(reply, sizeof reply, kVersionMax), "01.60");
    // Without a NUL the version's maximum cuts the text: twelve bytes give the nine of
    // "1.0i-beta".
    EXPECT_EQ(ReplyText("1.0i-beta-12", 12, kVersionMax), "1.0i-beta") << "no NUL: cut to the buffer";
    EXPECT_EQ(ReplyText("NIV", 3, kAbbreviationMax), "NIV") << "no NUL: the data's own end";
    EXPECT_EQ(ReplyText("\0NIV", 4, kAbbreviationMax), "");
    EXPECT_EQ(ReplyText(nullptr, 5, kAbbreviationMax), "");
    const std::string block(100, 'x');
    // The 100-byte shared block yields 99 bytes, the same count the peer writes for an overlong
    // translation list.
    EXPECT_EQ(ReplyText(block.data(), block.size(), kSharedTextMax), std::string(99, 'x'));
}

TEST(ConcordanceReplies, CountsTranslationsAsAtolDidIntoSixteenBits) {
    const struct {
        const char* text;
        std::int16_t count;
    } cases[] = {
        {"3", 3}, {"  12", 12}, {"+4", 4}, {"-2", -2}, {"7 versions", 7}, {"", 0}, {"x3", 0},
        {"32767", 32767}, {"32768", -32768}, {"65539", 3}, {"99999999999999999999", static_cast<std::int16_t>(0xFFFF)},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslationCount(c.text), c.count) << c.text;
}

TEST(ConcordanceProtocol, CommandsTravelInZeroFilledBlocks) {
    // Arguments are quoted as given, leading blank included, and numbers print in full as unsigned
    // decimals.
    EXPECT_EQ(TranslationCommand("NIV"), "[Translation(\"NIV\")]");
    EXPECT_EQ(GoToCommand(" John 3:16"), "[GoTo(\" John 3:16\")]");
    EXPECT_EQ(ProgramVersionCommand(4294967295u), "[LoadProgVersion(4294967295)]");
    EXPECT_EQ(TranslationsCommand(7), "[LoadTranslations(7)]");
    EXPECT_EQ(VersionAbbreviationItem(12), "VerAbr12");

    // The command sits at the front of a 60-byte link block, with zeros after it.
    std::vector<char> expected(60, '\0');
    std::copy_n("[Activate]", 10, expected.begin());
    EXPECT_EQ(ExecuteBlock(kActivateCommand, kLinkBlockSize), expected);
    // An 80-byte command in a 40-byte block keeps at most 39 bytes, so the last byte stays zero.
    const std::vector<char> full = ExecuteBlock(std::string(80, 'x'), 40);
    EXPECT_EQ(full.size(), 40u);
    EXPECT_EQ(full.back(), '\0') << "a command never fills its block";

    // The name matches Logos in any case but must be the whole name, so "Logos2" and an empty name
    // do not match.
    EXPECT_TRUE(IsLogosServer("lOGOS"));
    EXPECT_FALSE(IsLogosServer("Logos2"));
    EXPECT_FALSE(IsLogosServer(""));
}

}  // namespace
}  // namespace lampstep
