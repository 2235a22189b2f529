// Loading the day's collection: directory order, font keys, LAMPSTEP.TXT and the Marquee text.
#include "engine/DayCollectionLoader.h"

#include <algorithm>
#include <iterator>
#include <sys/wait.h>

#include "engine/DaySelection.h"
#include "engine/PackageReader.h"
#include "platform/profile/Profile.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/FullDisk.h"

namespace lampstep {
namespace {

using testing::EngineTest;
using testing::MakeImage;
using testing::ReadFile;
using testing::WriteFile;

struct Box {
    std::string text, caption;
    unsigned style;
};

class CollectionTest : public EngineTest {
protected:
    // Records every message box the loader raises in boxes_ and answers each one with 1.
    DayCollectionLoad Load() {
        return LoadDayCollection(state_, [this](const std::string& text, const std::string& caption, unsigned style) {
            boxes_.push_back({text, caption, style});
            return 1;
        });
    }
    // A package whose every day d reads "<text> d" with the given trailer text after the marker.
    void AddDaily(const std::string& name, const std::string& title, char marker = 0, const std::string& trailer = "") {
        // Each of the kPackageDays days gets one chunk: text, marker and trailer when there is a
        // marker, as in "Verse 3-John 3:16", and just "Verse 3" without one.
        auto image = MakeImage({title}, marker);
        for (std::size_t d = 0; d < kPackageDays; ++d)
            image.Days[d] = {title + " " + std::to_string(d) + (marker ? std::string(1, marker) + trailer : "")};
        AddPackage(name, image);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : state_.collection) names.push_back(e.FileName);
        return names;
    }
    std::vector<Box> boxes_;
};

TEST_F(CollectionTest, LoadsEveryPackageWithTextInDirectoryOrder) {
    WriteIni("[Lampstep]\r\nSaveFile=1\r\nverses.lsp_fontname=Times New Roman\r\nverses.lsp_fontsize=14\r\n"
             "quiz.lsp_fontname=" + std::string(70, 'F') + "\r\n");
    AddDaily("VERSES.LSP", "Verse", '-', "John 3:16");
    auto empty = MakeImage({"Empty"});
    // b-empty.lsp has text on day 4 only, so it is listed for 5 January and drops out after the
    // step to day 5.
    empty.Days[4] = {"only on day 4"};
    AddPackage("b-empty.lsp", empty);
    AddDaily("quiz.lsp", "Quiz", '\\', "Answer");
    AddDaily("off.OFF", "Disabled");
    std::filesystem::create_directory(state_.packageDir / "dir.lsp");
    state_.ShowAnswers = 1;
    SetDate(1997, 1, 5);  // day 4
    // DayIndex is preset to 0 so that the 4 expected after loading shows the date method set it.
    state_.DayIndex = 0;
    state_.settings.SaveFile = 1;
    state_.settings.QuoteMethod = kQuoteDate;

    const DayCollectionLoad load = Load();
    EXPECT_TRUE(load.packagesFound);
    EXPECT_FALSE(load.textOutputFailed);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(state_.DayIndex, 4);
    // Upper-case VERSES.LSP is listed as verses.lsp; off.OFF and the directory dir.lsp are never
    // listed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"verses.lsp", "b-empty.lsp", "quiz.lsp"}));

    // Day 5 has text only in the first and the last.
    state_.DayOffset = 1;
    // The load reuses state_, so the same collection now lacks b-empty.lsp and each remaining
    // entry shows day 5.
    Load();
    ASSERT_EQ(Names(), (std::vector<std::string>{"verses.lsp", "quiz.lsp"}));
    const PackageEntry& verse = state_.collection[0];
    EXPECT_EQ(verse.Text.at(0).text, "Verse 5");
    // With the '-' marker the trailer keeps its dash and gains a blank after it, so "-John 3:16"
    // in the chunk becomes "- John 3:16".
    EXPECT_EQ(verse.Trailer, "- John 3:16");
    EXPECT_EQ(verse.TrailerKind, '-');
    EXPECT_EQ(verse.Title, "Verse");
    EXPECT_EQ(verse.FontName, "Times New Roman");
    EXPECT_EQ(verse.FontSize, 14);
    const PackageEntry& quiz = state_.collection[1];
    // The 70-character face name from the INI comes back as its first 59 characters, and with no
    // size key the size is 10.
    EXPECT_EQ(quiz.FontName, std::string(59, 'F'));
    EXPECT_EQ(quiz.FontSize, 10);
    EXPECT_EQ(state_.QuizPresent, 1);
    // A quiz package in the day sets QuizPresent, and ShowAnswers reads 0 afterwards although it
    // was 1 before the loads.
    EXPECT_EQ(state_.ShowAnswers, 0);
    // LAMPSTEP.TXT gets two CRLF lines per entry: the title, then the text and trailer joined by a
    // blank; the quiz's backslash is not written.
    EXPECT_EQ(ReadFile(state_.packageDir / "LAMPSTEP.TXT"),
              "Verse\r\nVerse 5 - John 3:16\r\nQuiz\r\nQuiz 5 Answer\r\n");
}

// Every field of an entry, to compare collections whole.
std::string Describe(const DayCollection& collection) {
    std::string out;
    for (const PackageEntry& e : collection) {
        // TrailerKind is a char and is appended as one character, so a kind of 0 adds a NUL byte
        // to the line.
        out += e.FileName + "|" + e.Title + "|" + e.TrailerKind + "|" + e.Trailer + "|" + e.FontName + "|" +
               std::to_string(e.FontSize) + "|";
        for (const TextNode& node : e.Text) out += "[" + node.text + "]";
        out += "\n";
    }
    return out;
}

// A day step reads over the day before's entries; packages that drop out of a day or come back
// shift the others into slots that held different packages, with other titles, trailers and fonts.
// Whatever a slot held before, each step holds what a load into an empty collection holds.
TEST_F(CollectionTest, DayStepsHoldWhatAFreshLoadHolds) {
    WriteIni("[Lampstep]\r\na.lsp_fontname=Serif\r\na.lsp_fontsize=31\r\nc.lsp_fontsize=7\r\n");
    auto sparse = MakeImage({"Sparse title of forty characters, nearly"}, '\\');
    for (std::size_t d = 0; d < kPackageDays; d += 3)
        sparse.Days[d] = {std::string(250, 'x'), "second node " + std::to_string(d) + "\\answer " + std::to_string(d)};
    AddPackage("a.lsp", sparse);
    auto odd = MakeImage({"Odd"}, '-');
    for (std::size_t d = 1; d < kPackageDays; d += 2) odd.Days[d] = {"odd " + std::to_string(d) + "-Ref"};
    AddPackage("b.lsp", odd);
    AddDaily("c.lsp", "Daily", '~', "italic");
    AddDaily("d.lsp", "Plain");
    state_.settings.QuoteMethod = kQuoteDate;
    SetDate(1997, 1, 1);
    // The offsets go forward, return to 0, jump to 5 and repeat 4, so slots are reused by
    // different packages and by the same package.
    for (const int offset : {0, 1, 2, 3, 0, 5, 4, 4}) {
        SCOPED_TRACE(offset);
        state_.DayOffset = offset;
        Load();
        // The reference for each step is a copy of the state with an emptied collection, loaded
        // with no box callback; the stepped collection must match it field by field.
        ReadingState fresh = state_;
        fresh.collection.clear();
        LoadDayCollection(fresh, nullptr);
        EXPECT_EQ(Describe(state_.collection), Describe(fresh.collection));
        EXPECT_GE(state_.collection.size(), 2u);
    }
}

TEST_F(CollectionTest, EachStoredFontKeyKeepsItsMeaningAndNeitherMeansTheDesktopFont) {
    struct Case {
        const char* package;
        const char* keys;
        const char* face;
        int size;
    };
    // A face alone gets size 10 and a size alone gets face System; an entry stored as System and
    // 10 keeps 10, so only a package with neither key gets kDesktopFontSize.
    const Case cases[] = {
        {"both.lsp", "both.lsp_fontname=Serif\r\nboth.lsp_fontsize=14\r\n", "Serif", 14},
        {"face.lsp", "face.lsp_fontname=Serif\r\n", "Serif", 10},
        {"size.lsp", "size.lsp_fontsize=14\r\n", "System", 14},
        {"stored.lsp", "stored.lsp_fontname=System\r\nstored.lsp_fontsize=10\r\n", "System", 10},
        {"neither.lsp", "", "System", kDesktopFontSize},
    };
    std::string ini = "[Lampstep]\r\n";
    for (const Case& c : cases) {
        ini += c.keys;
        AddDaily(c.package, "Title");
    }
    WriteIni(ini);
    Load();
    ASSERT_EQ(state_.collection.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto entry = std::find_if(state_.collection.begin(), state_.collection.end(),
                                        [&](const PackageEntry& e) { return e.FileName == c.package; });
        ASSERT_NE(entry, state_.collection.end()) << c.package;
        EXPECT_EQ(entry->FontName, c.face) << c.package;
        EXPECT_EQ(entry->FontSize, c.size) << c.package;
    }
}

TEST_F(CollectionTest, LongNamesKeepTheirPackagesWholeNamesAndFontKeys) {
    // 50 Cyrillic letters make 100 bytes of UTF-8 before the extension.
    std::string cyrillic;
    for (int i = 0; i < 50; ++i) cyrillic += "\xD0\x96";
    const std::string longName = cyrillic + ".lsp";
    const std::string longerName = std::string(200, 'L') + ".LSP";
    const std::string longerLower = std::string(200, 'l') + ".lsp";
    WriteIni("[Lampstep]\r\n" + longName + "_fontname=Long Face\r\n" + longName + "_fontsize=17\r\n" +
             longerLower + "_fontsize=21\r\n");
    // The Cyrillic bytes stay as they are while .LSP becomes .lsp, so the INI keys and SaverTitle
    // use the name with a lower-case extension.
    AddDaily(cyrillic + ".LSP", "Cyrillic", '-', "Ref");
    AddDaily(longerName, "Longer");
    state_.settings.SaveFile = 1;
    state_.settings.ScreenSaver = 1;
    state_.settings.SaverTitle = longName;
    Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{longerLower, longName}));
    ASSERT_EQ(state_.collection.size(), 2u);
    // The 200-letter upper-case name is listed in lower case, and its font key is found under that
    // lower-case name, which gives size 21.
    EXPECT_EQ(state_.collection[0].FontSize, 21);
    EXPECT_EQ(state_.collection[1].FontName, "Long Face");
    EXPECT_EQ(state_.collection[1].FontSize, 17);
    EXPECT_EQ(ReadFile(state_.packageDir / "LAMPSTEP.TXT"), "Longer\r\nLonger 4\r\nCyrillic\r\nCyrillic 4 - Ref\r\n");
    // SaverTitle matches the Cyrillic package, so CONTROL.INI gets that package's day-4 text and
    // trailer as the Marquee line.
    EXPECT_EQ(ReadFile(state_.ControlFile()), "[Screen Saver.Marquee]\r\nText=Cyrillic 4 - Ref\r\n");
}

TEST_F(CollectionTest, NoPackageShowsTheBoxAndChangesNothing) {
    AddDaily("only.OFF", "Disabled");
    // .hidden.lsp has the right extension but is not counted, and neither is the folder named
    // folder.LSP.
    AddDaily(".hidden.lsp", "Hidden");
    std::filesystem::create_directory(state_.packageDir / "folder.LSP");
    WriteFile(state_.packageDir / "LAMPSTEP.TXT", "yesterday\r\n");
    state_.settings.SaveFile = 1;
    state_.settings.QuoteMethod = kQuoteIncrement;
    state_.settings.ScreenSaver = 1;
    state_.settings.SaverTitle = "only.off";
    state_.DayIndex = 77;
    // These stale entries must be cleared by the failed load, while DayIndex, LAMPSTEP.TXT, the
    // counter and CONTROL.INI must stay as set above.
    state_.collection.resize(2);

    const DayCollectionLoad load = Load();
    EXPECT_FALSE(load.packagesFound);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "No package files were found in the current directory.");
    EXPECT_EQ(boxes_[0].caption, "Uh oh...");
    EXPECT_EQ(boxes_[0].style, MB_OK);
    EXPECT_TRUE(state_.collection.empty());
    EXPECT_EQ(state_.DayIndex, 77);
    EXPECT_EQ(ReadFile(state_.packageDir / "LAMPSTEP.TXT"), "yesterday\r\n");
    EXPECT_FALSE(std::filesystem::exists(state_.SettingsFile()));  // IncrementNum not advanced
    EXPECT_FALSE(std::filesystem::exists(state_.ControlFile()));
}

TEST_F(CollectionTest, IncrementAdvancesOncePerLoadAndStepsShowNextDays) {
    for (const char* name : {"a.lsp", "b.lsp", "c.lsp"}) AddDaily(name, name);
    WriteIni("[Lampstep]\r\nIncrementNum=42\r\n");
    state_.settings.QuoteMethod = kQuoteIncrement;
    state_.settings.SaveFile = 1;
    Load();
    // The first load shows the stored 42 and writes 43.
    EXPECT_EQ(state_.DayIndex, 42);
    EXPECT_EQ(state_.collection.size(), 3u);
    EXPECT_EQ(GetPrivateProfileInt("Lampstep", "IncrementNum", 0, state_.SettingsFile()), 43);

    state_.Navigating = 1;  // Day Forward
    state_.DayOffset = 1;
    Load();
    // The step shows 42 plus the offset of 1 and leaves the stored 43 alone, while LAMPSTEP.TXT is
    // still rewritten for the step's day.
    EXPECT_EQ(state_.DayIndex, 43);
    EXPECT_EQ(GetPrivateProfileInt("Lampstep", "IncrementNum", 0, state_.SettingsFile()), 43);
    EXPECT_EQ(ReadFile(state_.packageDir / "LAMPSTEP.TXT"), "a.lsp\r\na.lsp 43\r\nb.lsp\r\nb.lsp 43\r\nc.lsp\r\nc.lsp 43\r\n");
}

TEST_F(CollectionTest, UnwritableTextOutputStillLoadsTheDay) {
    AddDaily("a.lsp", "A");
    // A directory in the place of LAMPSTEP.TXT makes the write fail; the load reports this through
    // textOutputFailed but still fills the collection.
    std::filesystem::create_directory(state_.packageDir / "LAMPSTEP.TXT");
    state_.settings.SaveFile = 1;
    const DayCollectionLoad load = Load();
    EXPECT_TRUE(load.textOutputFailed);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.lsp"}));

    std::filesystem::remove(state_.packageDir / "LAMPSTEP.TXT");
    // With SaveFile off nothing is written, so no failure is reported and no file appears.
    state_.settings.SaveFile = 0;
    EXPECT_FALSE(Load().textOutputFailed);
    EXPECT_FALSE(std::filesystem::exists(state_.packageDir / "LAMPSTEP.TXT"));
}

// LAMPSTEP.TXT is replaced whole: a write that fails on a full disk leaves yesterday's copy as
// it was, silently; a link to it stays a link, and the next write clears the scratch copies
// that killed loads left.
TEST_F(CollectionTest, TheTextOutputIsReplacedWholeOrNotAtAll) {
    AddDaily("a.lsp", "A");
    AddDaily("b.lsp", "B");
    state_.settings.SaveFile = 1;
    const auto output = state_.packageDir / "LAMPSTEP.TXT";
    WriteFile(output, "yesterday\r\n");
    {
        // While the FullDisk object lives, the load's write fails; the load reports
        // textOutputFailed, raises no box and leaves yesterday's file in place.
        testing::FullDisk full(8);
        const DayCollectionLoad load = Load();
        EXPECT_TRUE(load.textOutputFailed);
    }
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.lsp", "b.lsp"}));
    EXPECT_EQ(ReadFile(output), "yesterday\r\n");

    // A fork whose child calls _exit at once, reaped by waitpid, yields a process id that no
    // longer runs; the scratch name built from it stands for a copy left by a load that was
    // killed.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const auto litter = state_.packageDir / (".LAMPSTEP.TXT.tmp" + std::to_string(ended));
    WriteFile(litter, "a killed load's copy");
    // The next good load writes day 4 and removes that scratch copy.
    EXPECT_FALSE(Load().textOutputFailed);
    EXPECT_EQ(ReadFile(output), "A\r\nA 4\r\nB\r\nB 4\r\n");
    EXPECT_FALSE(std::filesystem::exists(litter));

    std::filesystem::rename(output, state_.packageDir / "kept.txt");
    // The output is now a relative link to kept.txt; the next write must go through the link into
    // kept.txt and leave the link in place.
    std::filesystem::create_symlink("kept.txt", output);
    state_.DayOffset = 1;
    EXPECT_FALSE(Load().textOutputFailed);
    EXPECT_TRUE(std::filesystem::is_symlink(output));
    EXPECT_EQ(ReadFile(state_.packageDir / "kept.txt"), "A\r\nA 5\r\nB\r\nB 5\r\n");
}

TEST_F(CollectionTest, ReadOnlySettingsFilesStayAsTheyAreAndTheDayStillLoads) {
    // Users make them read-only to pin their settings; as root too, nothing may change them.
    AddDaily("verses.lsp", "Verse", '-', "Ref");
    const std::string ini = "[Lampstep]\r\nIncrementNum=42\r\n";
    const std::string control = "[Screen Saver.Marquee]\r\nText=pinned\r\n";
    WriteIni(ini);
    WriteFile(state_.ControlFile(), control);
    // Only the owner may read either file, and both contents must be unchanged after the loads.
    std::filesystem::permissions(state_.SettingsFile(), std::filesystem::perms::owner_read);
    std::filesystem::permissions(state_.ControlFile(), std::filesystem::perms::owner_read);
    state_.settings.QuoteMethod = kQuoteIncrement;
    state_.settings.ScreenSaver = 1;
    state_.settings.SaverTitle = "verses.lsp";
    // The day is loaded twice because a counter that could advance would show 43 on the second
    // load.
    for (int load = 0; load < 2; ++load) {
        Load();
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(state_.DayIndex, 42);  // the counter cannot advance
        EXPECT_EQ(Names(), (std::vector<std::string>{"verses.lsp"}));
    }
    EXPECT_EQ(ReadFile(state_.SettingsFile()), ini);
    EXPECT_EQ(ReadFile(state_.ControlFile()), control);
}

TEST(Marquee, ComposesTextAndTrailerByMarker) {
    // The marker decides the join: a backslash puts "..." between text and trailer, any other
    // marker a blank, and no marker gives the text alone; only the first text node is used, and
    // "|" with an empty trailer still leaves the blank.
    struct Case {
        char marker;
        std::vector<std::string> nodes;
        const char* trailer;
        const char* expected;
    } cases[] = {
        {'\\', {"Q?"}, "A", "Q?...A"},     {'-', {"text"}, "- R", "text - R"}, {'|', {"text"}, "", "text "},
        {'\\', {"text"}, "", "text..."},  {0, {"plain"}, "", "plain"},       {'-', {"first", "more"}, "- R", "first - R"},
    };
    for (const auto& c : cases) {
        PackageEntry entry;
        for (const auto& n : c.nodes) entry.Text.push_back({n});
        entry.TrailerKind = c.marker;
        entry.Trailer = c.trailer;
        EXPECT_EQ(MarqueeText(entry), c.expected);
    }
    PackageEntry longest;
    longest.Text.push_back({std::string(255, 'q')});
    longest.TrailerKind = '\\';
    longest.Trailer = std::string(255, 'a');
    // 255 characters of text, the three dots and 255 of answer run past kMarqueeMax and come back
    // cut to exactly that length.
    EXPECT_EQ(MarqueeText(longest).size(), kMarqueeMax);
}

TEST_F(CollectionTest, MarqueeIsWrittenOnlyForTheSaverPackage) {
    struct Case {
        const char* name;
        int screenSaver;
        const char* saverTitle;
        std::string control;  // empty: CONTROL.INI not written
    } cases[] = {
        {"matching package", 1, "verses.lsp", "[Screen Saver.Marquee]\r\nText=Verse 4 - Ref\r\n"},
        {"quiz package", 1, "quiz.lsp", "[Screen Saver.Marquee]\r\nText=Quiz 4...Ans\r\n"},
        {"upper case never matches", 1, "VERSES.LSP", ""},
        {"disabled package", 1, "off.off", ""},
        {"package without text today", 1, "sparse.lsp", ""},
        {"screen saver off", 0, "verses.lsp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty package folder and no CONTROL.INI, so any file found
        // afterwards was written by this load.
        std::filesystem::remove_all(state_.packageDir);
        std::filesystem::create_directory(state_.packageDir);
        std::filesystem::remove(state_.ControlFile());
        // VERSES.LSP is listed in lower case, so only "verses.lsp" matches it; sparse.lsp has no
        // text on the day and off.off is never loaded, so neither writes the Marquee.
        AddDaily("VERSES.LSP", "Verse", '-', "Ref");
        AddDaily("quiz.lsp", "Quiz", '\\', "Ans");
        AddDaily("off.off", "Off", '-', "x");
        AddPackage("sparse.lsp", MakeImage({"Sparse"}));
        state_.settings.ScreenSaver = static_cast<std::int16_t>(c.screenSaver);
        state_.settings.SaverTitle = c.saverTitle;
        Load();
        if (c.control.empty()) {
            EXPECT_FALSE(std::filesystem::exists(state_.ControlFile()));
        } else {
            EXPECT_EQ(ReadFile(state_.ControlFile()), c.control);
        }
    }
}

}  // namespace
}  // namespace lampstep
