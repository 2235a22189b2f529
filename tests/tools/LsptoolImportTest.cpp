// lsptool import through its real binary, over a SWORD library of the test's own: devotionals
// that SWORD's imp2ld builds from IMP texts, and a Bible from imp2vs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Codepage.h"
#include "engine/DayCollectionLoader.h"
#include "engine/DaySelection.h"
#include "platform/system/Clock.h"
#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace lampstep {
namespace {

namespace fs = std::filesystem;

using testing::Outcome;
using testing::ReadFile;
using testing::RunProgram;
using testing::WriteFile;

// snprintf gives zero-padded MM.DD keys, the form the IMP files use; 24 bytes hold the text of any
// two ints.
std::string Key(int month, int day) {
    char key[24];
    std::snprintf(key, sizeof key, "%02d.%02d", month, day);
    return key;
}

// February counts 29 so the fixtures cover leap day; loops over a common year subtract one.
constexpr int kDaysIn[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// One day of a fixture module: its raw entry and the line lsptool today prints for it (UTF-8).
struct FixtureDay {
    std::string raw, line;
};

// 5000 times five bytes is 25000 bytes, far over the 16100 bytes Expected allows, so 31 December's
// text must be cut.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "long ";
    return text;
}

// Every date but 4 July and 11 November, in ThML; references on a few, one far too long.
std::map<std::string, FixtureDay> ThmlDays() {
    std::map<std::string, FixtureDay> days;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDaysIn[month - 1]; ++day) {
            const std::string key = Key(month, day);
            // The line is what today prints: paragraphs joined by a space, markup gone, then the
            // joining space before the trailer, which is empty when no reference is kept.
            days[key] = {"<p>Day " + key + ": a well-known <i>word</i>.</p>\n<p>Second thought of " + key + ".</p>",
                         "Day " + key + ": a well-known word. Second thought of " + key + ". "};
        }
    }
    // These two dates are left out, so the import must report them and leave them empty.
    days.erase("07.04");
    days.erase("11.11");
    // Only the first reference becomes the trailer, with the book in full and a verse range cut to
    // its first verse.
    days["01.01"] = {"<p>New year: see <scripRef passage=\"Rom 8:28-39\">Romans 8:28-39</scripRef> and "
                     "<scripRef passage=\"John 1:1\">John 1:1</scripRef>.</p>",
                     "New year: see Romans 8:28-39 and John 1:1. - Romans 8:28"};
    // A reference to no verse of the Bible is passed over.
    days["03.15"] = {"Rest in <scripRef>John 99</scripRef> and <scripRef>Psalm 23</scripRef>.",
                     "Rest in John 99 and Psalm 23. - Psalms 23"};
    // The expected trailer comes from the second reference, so Jude 3 is passed over like John 99.
    days["02.29"] = {"<p>Leap day, read <scripRef passage=\"Jude 3\">Jude 3</scripRef> and <scripRef>Phil 4:6</scripRef>.</p>",
                     "Leap day, read Jude 3 and Phil 4:6. - Philippians 4:6"};
    // The text goes through its nearest 1252 forms, and with no reference the line ends in the
    // joining space.
    days["05.05"] = {"Bucure\xC8\x99ti \xE2\x86\x92 peace-maker", "Bucuresti -> peace-maker "};
    days["12.31"] = {"<p>Day 12.31 " + LongText() + "</p>", ""};  // checked apart: cut
    return days;
}

// A few dates in OSIS, in German.
std::map<std::string, FixtureDay> OsisDays() {
    // OSIS references take the osisRef over the element's text, and the trailer names the book in
    // English while the text keeps the German. Paragraph divs join with a space, and a range gives
    // only its first verse.
    return {
        {"01.01",
         {"<p>Neujahr: <reference osisRef=\"Bible:John.3.16\">Joh 3,16</reference> zuerst, dann "
          "<reference osisRef=\"Ps.23\">Ps 23</reference>.</p><p>Zweiter Absatz \xC5\x91.</p>",
          "Neujahr: Joh 3,16 zuerst, dann Ps 23. Zweiter Absatz o. - John 3:16"}},
        {"06.15",
         {"<div type=\"paragraph\">Gnade</div><div type=\"paragraph\">und Frieden "
          "<reference osisRef=\"Rom.1.7-Rom.1.8\">R\xC3\xB6m 1,7-8</reference></div>",
          "Gnade und Frieden R\xC3\xB6m 1,7-8 - Romans 1:7"}},
        {"02.29", {"Schalttag ohne Stelle.", "Schalttag ohne Stelle. "}},
    };
}

constexpr const char* kThmlTitle = "Daily Devotional (ThML test)";
// The non-ASCII letter makes the title pass into the 1252 package and back out; both today and
// LoadedDay give it in UTF-8.
constexpr const char* kOsisTitle = "T\xC3\xA4gliche Andacht (OSIS)";

// One library is built under a fresh /tmp folder once for the whole suite; each test gets its own
// work folder beneath it, named after the test, with a settings file of its own.
class LsptoolImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/lampstep-import-XXXXXX";
        // root_ is made here and deleted in TearDownTestSuite; Tool runs every program with it as
        // the working folder, so relative names such as bible.imp resolve under it.
        root_ = new fs::path(::mkdtemp(pattern));
        const fs::path library = *root_ / "library";
        // HOME points at this empty folder for every lsptool run, so nothing from the real home
        // reaches it.
        fs::create_directories(*root_ / "home");
        AddDevotional(library, "DailyThml", "ThML", "en", kThmlTitle, ThmlDays(),
                      "Version=2.1\nDistributionLicense=Public Domain\nAbout=Written for the tests.\\par Nothing more.\n");
        AddDevotional(library, "DailyOsis", "OSIS", "de", kOsisTitle, OsisDays(), "");
        // A two-verse Bible gives import a module without Feature=DailyDevotion to refuse.
        WriteFile(*root_ / "bible.imp", "$$$Genesis 1:1\nIn the beginning.\n$$$John 3:16\nFor God so loved the world.\n");
        fs::create_directories(library / "modules/texts/rawtext/tinybible");
        // The output path ends in '/', so imp2vs writes into the folder made just above.
        Tool(IMP2VS_PATH, {"bible.imp", "-o", (library / "modules/texts/rawtext/tinybible/").string()});
        WriteFile(library / "mods.d/tinybible.conf",
                  "[TinyBible]\nDataPath=./modules/texts/rawtext/tinybible/\nModDrv=RawText\nSourceType=OSIS\n"
                  "Encoding=UTF-8\nLang=en\nAbbreviation=TB\nDescription=Tiny Bible\n");
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root_);
        delete root_;
    }

    static void Tool(const char* program, std::vector<std::string> args) {
        const Outcome r = RunProgram(*root_, program, std::move(args), {});
        // ASSERT in a void helper only returns from the helper, but the failure still marks the
        // test failed and prints the program's stderr.
        ASSERT_EQ(r.status, 0) << program << ": " << r.err;
    }

    static void AddDevotional(const fs::path& library, const std::string& name, const std::string& markup,
                              const std::string& language, const std::string& description,
                              const std::map<std::string, FixtureDay>& days, const std::string& extra) {
        std::string imp;
        // An IMP entry is a "$$$key" line followed by the raw text; the map writes the keys in
        // sorted order.
        for (const auto& [key, day] : days) imp += "$$$" + key + "\n" + day.raw + "\n";
        WriteFile(*root_ / (name + ".imp"), imp);
        const fs::path data = library / "modules/lexdict/rawld" / name;
        fs::create_directories(data);
        Tool(IMP2LD_PATH, {name + ".imp", "-o", (data / name).string()});
        // Feature=DailyDevotion marks the module as a devotional, SourceType gives the markup, and
        // the extra lines add version, licence and about text.
        WriteFile(library / "mods.d" / (name + ".conf"),
                  "[" + name + "]\nDataPath=./modules/lexdict/rawld/" + name + "/" + name + "\nModDrv=RawLD\nSourceType=" +
                      markup + "\nEncoding=UTF-8\nLang=" + language + "\nFeature=DailyDevotion\nDescription=" + description +
                      "\n" + extra);
    }

    void SetUp() override {
        // root_ is shared, so a folder per test keeps one test's packages and settings out of
        // another's.
        work_ = *root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(work_ / "config/lampstep");
        // QuoteMethod=Date matches what LoadedDay sets, so the binary and the engine pick entries
        // by the same rule.
        WriteFile(work_ / "config/lampstep/LAMPSTEP.INI", "[Lampstep]\r\nQuoteMethod=Date\r\n");
    }

    Outcome Lsptool(std::vector<std::string> args) {
        // The library, an empty home and the test's config folder are given only to the child.
        return RunProgram(work_, LSPTOOL_PATH, std::move(args),
                   {{"SWORD_PATH", *root_ / "library"}, {"HOME", *root_ / "home"}, {"XDG_CONFIG_HOME", work_ / "config"}});
    }

    // Title and text line of each package lsptool today prints.
    std::map<std::string, std::string> Today(const std::string& date, const std::string& offset = "0") {
        const Outcome r = Lsptool({"today", "-C", ".", "--date", date, "--offset", offset});
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<std::string, std::string> entries;
        std::istringstream lines(r.out);
        // The output is read as pairs of lines, title then text; an unpaired last line is dropped,
        // and a repeated title keeps its last text.
        for (std::string title, text; std::getline(lines, title) && std::getline(lines, text);) entries[title] = text;
        return entries;
    }

    // Title and text line of each package, as the program loads the day on that date.
    std::map<std::string, std::string> LoadedDay(int year, int month, int day) {
        // The fixed clock makes the loader see the given date and not today's.
        const FixedClock clock = FixedClock::OnDate(year, month, day);
        ReadingState state;
        state.profileDir = work_ / "config/lampstep";
        state.packageDir = work_;
        state.clock = &clock;
        BuildDateCaption(state);
        state.settings.QuoteMethod = kQuoteDate;
        const DayCollectionLoad load = LoadDayCollection(state, [](const std::string&, const std::string&, unsigned) { return 1; });
        EXPECT_TRUE(load.packagesFound);
        std::map<std::string, std::string> entries;
        for (const PackageEntry& entry : state.collection) {
            std::string line;
            for (const auto& node : entry.Text) line += node.text;
            // Titles and text are 1252 in the package; converting both to UTF-8, with text, a
            // space and the trailer joined, rebuilds the line today prints and the fixture holds.
            entries[CodepageToUtf8(Codepage::kWindows1252, entry.Title)] =
                CodepageToUtf8(Codepage::kWindows1252, line + " " + entry.Trailer);
        }
        return entries;
    }

    // What the fixture says a date shows. The cut text of 31 December is checked here, and
    // taken as shown.
    static std::map<std::string, std::string> Expected(int month, int day, const std::map<std::string, std::string>& shown) {
        static const auto thmlDays = ThmlDays();
        static const auto osisDays = OsisDays();
        // The program's date rule shows 29 February the entry of 22 December.
        const std::string key = month == 2 && day == 29 ? "12.22" : Key(month, day);
        std::map<std::string, std::string> expected;
        if (thmlDays.count(key)) expected[kThmlTitle] = thmlDays.at(key).line;
        if (osisDays.count(key)) expected[kOsisTitle] = osisDays.at(key).line;
        // These checks run only when the ThML package shows that date; rfind at position 0 tests
        // the prefix.
        if (key == "12.31" && shown.count(kThmlTitle)) {
            const std::string& text = shown.at(kThmlTitle);
            EXPECT_EQ(text.rfind("Day 12.31 long long ", 0), 0u);
            // The last 15 bytes hold the last word, the cut mark and the joining space.
            EXPECT_EQ(text.substr(text.size() - 15), "long [\xE2\x80\xA6 cut] ");  // no reference: empty trailer
            EXPECT_LT(text.size(), 16100u);
            expected[kThmlTitle] = text;
        }
        return expected;
    }

    static fs::path* root_;
    fs::path work_;
};

fs::path* LsptoolImportTest::root_ = nullptr;

TEST_F(LsptoolImportTest, ListShowsTheDevotionalsAndNotTheBible) {
    const Outcome r = Lsptool({"import", "--list"});
    EXPECT_EQ(r.status, 0);
    // Only the two modules with Feature=DailyDevotion are listed, sorted by name, each with two
    // spaces before its title and its language in brackets.
    EXPECT_EQ(r.out, "DailyOsis  " + std::string(kOsisTitle) + " (de)\nDailyThml  " + kThmlTitle + " (en)\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(LsptoolImportTest, EveryDateShowsTheModulesTextForThatDay) {
    const Outcome thml = Lsptool({"import", "DailyThml"});
    ASSERT_EQ(thml.status, 0) << thml.err;
    // 364 of 366 because 07.04 and 11.11 have no entry; without -o the file is the module name in
    // capitals plus .LSP.
    EXPECT_EQ(thml.out, "DAILYTHML.LSP: 364 of 366 days from DailyThml\n");
    EXPECT_EQ(thml.err, "lsptool: import: DailyThml has no text for 2 dates, left empty: 07.04 11.11\n");
    ASSERT_EQ(Lsptool({"import", "DailyOsis", "-o", "osis.lsp"}).status, 0);
    const Outcome check = Lsptool({"check", "DAILYTHML.LSP", "osis.lsp"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(Lsptool({"describe", "DAILYTHML.LSP"}).out,
              std::string(kThmlTitle) + ": SWORD module DailyThml, version 2.1. Licence: Public Domain. Written for the "
                                        "tests. Nothing more.\n");

    // Every date through the program's own loading of the day, which lsptool today wraps.
    for (const int year : {2000, 2001}) {
        for (int month = 1; month <= 12; ++month) {
            // 2000 is a leap year and 2001 is not; subtracting the bool drops 29 February only in
            // 2001.
            for (int day = 1; day <= kDaysIn[month - 1] - (month == 2 && year == 2001); ++day) {
                SCOPED_TRACE(std::to_string(year) + "-" + Key(month, day));
                const auto shown = LoadedDay(year, month, day);
                const auto expected = Expected(month, day, shown);
                EXPECT_EQ(shown, expected);
            }
        }
    }
    // And the dates that matter through the binary.
    for (const char* date : {"2000-01-01", "2000-02-29", "2000-03-01", "2001-03-01", "2000-03-15", "2000-07-04",
                             "2001-12-22", "2000-12-31"}) {
        SCOPED_TRACE(date);
        const int month = std::stoi(std::string(date).substr(5, 2)), day = std::stoi(std::string(date).substr(8, 2));
        const auto shown = Today(date);
        EXPECT_EQ(shown, Expected(month, day, shown));
        // std::stoi on the whole date reads the year and stops at the first '-'.
        EXPECT_EQ(shown, LoadedDay(std::stoi(date), month, day));
    }
    // The devotional's own 29 February is a step from 31 December, where no date shows it.
    EXPECT_EQ(Today("2001-12-31", "1"), (std::map<std::string, std::string>{{kThmlTitle, ThmlDays().at("02.29").line},
                                                                             {kOsisTitle, OsisDays().at("02.29").line}}));
}

TEST_F(LsptoolImportTest, RefusesBiblesMissingModulesAndExistingFiles) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"import", "TinyBible"}, 2,
         "lsptool: import: TinyBible is not a daily devotional but Biblical Texts: its configuration has no "
         "Feature=DailyDevotion\n"},
        {{"import", "TB", "-o", "tb.lsp"}, 2,
         "lsptool: import: TB is not a daily devotional but Biblical Texts: its configuration has no "
         "Feature=DailyDevotion\n"},
        {{"import", "Missing"}, 2,
         "lsptool: import: no SWORD module Missing is installed ('lsptool import --list' names the daily devotionals)\n"},
    };
    // A module that cannot be imported gives status 2 and nothing on stdout; the abbreviation TB
    // finds the Bible too, by the same refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome r = Lsptool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // No refusal leaves a package behind, under either its default name or its -o name.
    for (const char* left : {"TINYBIBLE.LSP", "tb.lsp", "MISSING.LSP"}) EXPECT_FALSE(fs::exists(work_ / left)) << left;

    WriteFile(work_ / "DAILYOSIS.LSP", "mine");
    const Outcome kept = Lsptool({"import", "DailyOsis"});
    // An existing file gives status 1 and keeps its bytes; --force replaces it with a package that
    // check accepts.
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "lsptool: import: DAILYOSIS.LSP exists; --force replaces it\n");
    EXPECT_EQ(ReadFile(work_ / "DAILYOSIS.LSP"), "mine");
    const Outcome forced = Lsptool({"import", "--force", "DailyOsis"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(Lsptool({"check", "DAILYOSIS.LSP"}).status, 0);

    // -o into a folder that does not exist cannot be written and gives status 1.
    const Outcome unwritable = Lsptool({"import", "DailyOsis", "-o", "no-folder/D.LSP"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "lsptool: import: cannot write no-folder/D.LSP\n");

    // --list with a module name is a usage error, status 2.
    const Outcome usage = Lsptool({"import", "--list", "DailyOsis"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("import --list takes nothing more"), std::string::npos);
}

}  // namespace
}  // namespace lampstep
