// What lsptool import makes of a devotional's texts, without SWORD: the nearest Windows-1252
// forms, the markup it reads itself, and entries that the program's own reader takes back apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/DayCollection.h"
#include "engine/PackageReader.h"
#include "engine/ReadingState.h"
#include "tests/support/Files.h"
#include "tools/lsptool/DevotionalMarkup.h"
#include "tools/lsptool/DevotionalPackage.h"
#include "tools/lsptool/NearestForm.h"

namespace lampstep {
namespace {

// NearestWindows1252 keeps a character 1252 has, drops accents down to a base letter, spells a
// character in ASCII, leaves it out, or writes '?', as the cases show.
TEST(NearestForm, KeepsWhat1252HoldsAndFindsTheNearestFormOfTheRest) {
    struct Case {
        const char* utf8;
        std::string expected;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "caf\xE9 \x97 \x80 \x93q\x94"},
        {"Bucure\xC8\x99ti \xC5\x91", "Bucuresti o"},                            // ș, ő: the accent goes
        {"\xC7\x98", "\xFC"},                                                     // ǘ keeps the ü 1252 has
        {"e\xCC\x81 x\xCC\x81 e\xCC\x81\xCC\x81", "\xE9 x \xE9"},                 // combining accents
        {"\xEF\xAC\x81ne \xE2\x86\x92 \xE2\x85\x93", "fine -> 1/3"},              // ﬁ, →, ⅓
        {"\xE1\xBC\x80\xCE\xB3\xCE\xAC\xCF\x80\xCE\xB7", "agape"},                // ἀγάπη
        {"\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", "Zhizn'"},                   // Жизнь
        {"\xD7\xA9\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D", "shlvm"},            // שׁלוֹם, points left out
        {"a\xE2\x80\x8B" "b\xEF\xBB\xBF" "c", "abc"},                             // zero-width space, BOM
        {"\xE4\xB8\xAD \xF0\x9F\x99\x8F", "? ?"},                                 // no nearest form
        {"Latin-1 \xE9t\xE9", "Latin-1 \xE9t\xE9"},                               // not UTF-8
    };
    // SCOPED_TRACE names the failing input in the output, since every case goes through the one
    // EXPECT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(NearestWindows1252(c.utf8), c.expected);
    }
    // AsUtf8 works on mixed input: the lone 1252 byte is widened and the UTF-8 pair is kept, so
    // text already in UTF-8 passes through.
    EXPECT_EQ(AsUtf8("\xE9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
}

TEST(DevotionalMarkup, ParagraphsAndReferences) {
    // MarkParagraphs puts kParagraphMark before each opening or closing p tag and each BR or lb,
    // in any case and with attributes, and leaves other tags such as pre alone.
    const std::string marked = MarkParagraphs("<P>One</p><p class='x'>Two<BR/>three<lb/></p>x<pre>y</pre>");
    const std::string m(kParagraphMark);
    EXPECT_EQ(marked, m + "<P>One" + m + "</p>" + m + "<p class='x'>Two" + m + "<BR/>three" + m + "<lb/>" + m + "</p>x<pre>y</pre>");
    // PlainParagraphs splits on the mark, folds runs of spaces, tabs and newlines into one space,
    // trims, and drops the empty or blank pieces between the five marks, so two paragraphs remain.
    EXPECT_EQ(PlainParagraphs(m + " One \n  two\t" + m + m + " " + m + "Three" + m),
              (std::vector<std::string>{"One two", "Three"}));

    // A passage or osisRef attribute wins over the element's text, and an osisRef loses its prefix
    // up to the colon. An empty attribute falls back to the text with its markup removed, and a
    // self-closed element needs the attribute. An unclosed tag or another element yields nothing.
    struct Case {
        const char* raw;
        std::vector<std::string> expected;
    } cases[] = {
        {"See <scripRef passage=\"Rom 8:28-39\">Romans 8:28-39</scripRef> and <scripRef>Ps 23</scripRef>.",
         {"Rom 8:28-39", "Ps 23"}},
        {"<reference osisRef='Bible.KJV:John.3.16'>Joh 3,16</reference> <reference>Gen 1:1</reference>",
         {"John.3.16", "Gen 1:1"}},
        {"<scripRef passage=\"\"><i>Jude</i> 3</scripRef><scripRef/><reference osisRef=\"Ps.1\"/>", {"Jude 3", "Ps.1"}},
        {"<scripture>not one</scripture><scripRef passage=\"unclosed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ReferenceTexts(c.raw), c.expected);
    }
}

TEST(DevotionalPackage, ConfigurationTextsBecomeTitleAndDescription) {
    EXPECT_EQ(ConfigText("First\\par\\par \\qc Second\\line third \\u8212? fourth \\\\ \\{x\\}"),
              "First Second third \xE2\x80\x94 fourth \\ {x}");
    DevotionalModule module{"SME", "Spurgeon's Morning and Evening: Daily Readings", "en", "1.6",
                            "Public Domain", "Charles \\par H. Spurgeon"};
    // The title is the module description cut to a limit, ending in the byte shown; the
    // description joins the module name, version and licence, then the about text with its \par
    // folded.
    EXPECT_EQ(DevotionalTitle(module), "Spurgeon's Morning and Evening: Daily\x85");
    EXPECT_EQ(DevotionalDescription(module), "SWORD module SME, version 1.6. Licence: Public Domain. Charles H. Spurgeon");
    // With 300 bytes of about text the description is cut to exactly kDescriptionMax and ends in
    // that same byte; an empty version drops its whole clause, not just the number.
    module.about = std::string(300, 'a');
    module.version.clear();
    const std::string description = DevotionalDescription(module);
    EXPECT_EQ(description.size(), kDescriptionMax);
    EXPECT_EQ(description.substr(0, 45), "SWORD module SME. Licence: Public Domain. aaa");
    EXPECT_EQ(description.back(), '\x85');
    // With no description the title falls back to the module name.
    module.description.clear();
    EXPECT_EQ(DevotionalTitle(module), "SME");
}

// Each test writes a one-day package into its own scratch folder and reads it back through the
// engine's reader, so entries are checked as the program would show them.
class DevotionalEntryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.Valid()); }

    // The entry of `day` as the program reads it back from a package.
    PackageEntry ReadBack(const DevotionalDay& day) {
        DevotionalDays days;
        // The day is written at slot 7 and DayIndex is set to the same 7 below, so the write and
        // the read must agree on it.
        days[7] = day;
        const Result<void> written = WritePackageFile(dir_ / "d.lsp", DevotionalPackage(DevotionalModule{"D", "D", "", "", "", ""}, days));
        EXPECT_TRUE(written);
        ReadingState state;
        state.DayIndex = 7;
        PackageEntry entry;
        ReadDayEntry(state, dir_ / "d.lsp", entry, nullptr);
        return entry;
    }
    static std::string Text(const PackageEntry& entry) {
        std::string text;
        // An entry's text is a list of nodes; joining their text lets the test compare it as one
        // string.
        for (const auto& node : entry.Text) text += node.text;
        return text;
    }

    testing::TempDir dir_{"lampstep-devotional"};
};

TEST_F(DevotionalEntryTest, TheReaderGivesBackTheTextAndOnlyTheReferenceAsTrailer) {
    const std::string hyphens = std::string(300, 'x') + " well-known - and a-b";
    // The expected trailers show the reference after '- ', a hyphen inside the reference turned
    // into a space, and both text and reference brought into 1252; hyphens in the text, even after
    // 300 bytes or at the end of the part before last, never start a trailer.
    struct Case {
        const char* name;
        DevotionalDay day;
        std::string text, trailer;
    } cases[] = {
        {"hyphens at the end, no reference", {{"One.", hyphens}, ""}, "One. " + hyphens, ""},
        {"hyphens in the chunk before last", {{std::string(300, 'y') + "-z", std::string(300, 'w')}, ""},
         std::string(300, 'y') + "-z " + std::string(300, 'w'), ""},
        {"a reference", {{"Text-with hyphen."}, "Romans 8:28"}, "Text-with hyphen.", "- Romans 8:28"},
        {"a reference holding the marker", {{"T"}, "Gen 1:1-3 \xE2\x86\x92 x"}, "T", "- Gen 1:1 3 > x"},
        {"non-1252 text", {{"Bucure\xC8\x99ti"}, "Ps 1"}, "Bucuresti", "- Ps 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PackageEntry entry = ReadBack(c.day);
        EXPECT_EQ(Text(entry), c.text);
        EXPECT_EQ(entry.Trailer, c.trailer);
        // TrailerKind is '-' even when there is no reference and the trailer is empty.
        EXPECT_EQ(entry.TrailerKind, '-');
    }
}

TEST_F(DevotionalEntryTest, ALongTextIsCutWithAMark) {
    // Three times the limit in five-byte words makes sure the cut falls mid-text.
    std::string words;
    while (words.size() < 3 * kImportedTextMax) words += "word ";
    const PackageEntry entry = ReadBack({{words, "more"}, "John 1:1"});
    const std::string text = Text(entry);
    // The cut lands on a word boundary within 20 bytes of the limit, with the mark right after the
    // last whole word; the second part, "more", is lost, but the reference still reaches the
    // trailer.
    EXPECT_LE(text.size(), kImportedTextMax);
    EXPECT_GT(text.size(), kImportedTextMax - 20);
    EXPECT_EQ(text.substr(text.size() - kCutMark.size() - 4), "word" + std::string(kCutMark));
    EXPECT_EQ(entry.Trailer, "- John 1:1");

    // At the boundary, exactly kImportedTextMax bytes fit uncut. One byte more, with no space to
    // break at, is cut mid-run and leaves room for the mark, so the total is the limit again.
    EXPECT_TRUE(Text(ReadBack({{std::string(kImportedTextMax, 'a')}, ""})).find(kCutMark) == std::string::npos);
    EXPECT_EQ(Text(ReadBack({{std::string(kImportedTextMax + 1, 'a')}, ""})),
              std::string(kImportedTextMax - kCutMark.size(), 'a') + std::string(kCutMark));
}

TEST(DevotionalPackage, DatesFollowTheProgramsDateRule) {
    const auto& dates = DayDates();
    // DevotionalKey gives the MM.DD key of each of the package's days, in order.
    const auto at = [&](std::size_t d) { return DevotionalKey(dates[d]); };
    EXPECT_EQ(at(0), "01.01");
    EXPECT_EQ(at(58), "02.28");
    EXPECT_EQ(at(59), "03.01");
    EXPECT_EQ(at(355), "12.22");
    EXPECT_EQ(at(364), "12.31");
    // Index 365, the last, is 29 February: the 365 ordinary dates come first and leap day follows
    // 31 December.
    EXPECT_EQ(at(365), "02.29");
    std::set<std::string> keys;
    // All kPackageDays keys are distinct, so no date is written twice.
    for (std::size_t d = 0; d < kPackageDays; ++d) keys.insert(at(d));
    EXPECT_EQ(keys.size(), kPackageDays);
}

}  // namespace
}  // namespace lampstep
