// lsptool through its real binary on real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/PackageWriter.h"
#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace lampstep {
namespace {

using testing::Outcome;
using testing::ReadFile;
using testing::WriteFile;

// Fixture that gives each test its own temporary folder holding the config and data trees lsptool
// reads, so no run touches the user's real folders.
class LsptoolTest : public ::testing::Test {
protected:
    // The ASSERT stops the test before any folder is made if the temporary folder could not be
    // created. With XDG_DATA_HOME set to dir_/data by Run, data/lampstep is the package folder
    // that today reads when no -C is given, and config/lampstep holds LAMPSTEP.INI and
    // CONTROL.INI.
    void SetUp() override {
        ASSERT_TRUE(dir_.Valid());
        std::filesystem::create_directories(dir_ / "config" / "lampstep");
        packages_ = dir_ / "data" / "lampstep";
        std::filesystem::create_directories(packages_);
    }

    // Runs lsptool in dir_ with XDG_CONFIG_HOME and XDG_DATA_HOME in the test's folder.
    Outcome Run(std::vector<std::string> args) {
        // The program's working folder is dir_, so relative arguments such as source.txt, -o
        // out.lsp or -C . resolve against it.
        return testing::RunProgram(dir_, LSPTOOL_PATH, std::move(args),
                                   {{"XDG_CONFIG_HOME", dir_ / "config"}, {"XDG_DATA_HOME", dir_ / "data"}});
    }

    // Writes into dir_ itself, so a test can name the package to lsptool by its bare file name.
    std::filesystem::path Package(const std::string& name, const PackageImage& image) {
        return Package(dir_, name, image);
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
    // returning void. A failed write still marks the test failed, and the path is returned anyway,
    // so the run that follows reports the unreadable file.
    std::filesystem::path Package(const std::filesystem::path& folder, const std::string& name, const PackageImage& image) {
        const Result<void> written = WritePackageFile(folder / name, image);
        EXPECT_TRUE(written) << written.Error().Message();
        return folder / name;
    }

    testing::TempDir dir_{"lampstep-lsptool"};
    std::filesystem::path packages_;  // the package folder the window reads
};

// Every day gets one chunk made of the title, the day number, the marker and the trailer. For
// example, Daily("Quiz", '\\', "Answer") gives day 42 the text "Quiz 42\Answer", so the output
// shows which day was loaded and how the marker was rendered.
PackageImage Daily(const std::string& title, char marker, const std::string& trailer) {
    PackageImage image;
    image.TrailerMarker = marker;
    image.Titles = {{title, {}}};
    image.Description = title + " package";
    for (std::size_t d = 0; d < kPackageDays; ++d) image.Days[d] = {title + " " + std::to_string(d) + marker + trailer};
    return image;
}

// Packages that hold everything the format allows, in the corners a text form can miss.
std::vector<PackageImage> UnusualPackages() {
    std::vector<PackageImage> images;
    PackageImage a;
    // Kind 0 with a nonzero reserved field and a backslash as marker, carrying seven titles, the
    // most the check command accepts (1 to 7).
    a.Kind = 0;
    a.Reserved = 0xBEEF;
    a.TrailerMarker = '\\';
    // The titles mix a quote and a backslash, a 40-byte title (the most build accepts), an empty
    // title, bytes of 0x80 and above, and an embedded NUL. The NUL is why std::string(ptr, 10) is
    // used: a plain literal would stop at it.
    a.Titles = {{"Quote \" and back\\slash", {}}, {std::string(40, 'T'), {}}, {"", std::string(40, '\x01')},
                {"caf\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF", {}}, {std::string("nul\0inside", 10), "pad" + std::string(27, '\0')},
                {"6", {}}, {"7", {}}};
    // A 255-character description and spare offsets up to 0xFFFFFFFF check that dump prints and
    // build reads back large field values unchanged.
    a.Description = std::string(255, 'd');
    a.SpareOffsets = {1, 0xFFFFFFFFu, 12345};
    // The trailing bytes start with a NUL, so their length of 7 is given explicitly.
    a.Trailing = std::string("\0\xFF tail", 7);
    // By d % 3, the days get 0, 1 or 2 x's, so days with an empty chunk recur all through the
    // year.
    for (std::size_t d = 0; d < kPackageDays; ++d) a.Days[d] = {std::string(d % 3, 'x')};
    // Day 0 surrounds a 255-byte chunk with empty ones and adds control bytes, CR and LF among
    // them, which a line-based text form has to escape.
    a.Days[0] = {"", "", std::string(255, 'y'), "", "ctl \x01\x02\x0D\x0A\x1F\x7F end"};
    // Day 5 holds a NUL, a lone quote, a lone backslash (the same byte as this package's marker)
    // and a chunk starting with '#', which opens a comment line in the source form.
    a.Days[5] = {std::string(1, '\0'), "\"", "\\", "#not a comment"};
    images.push_back(a);

    // A kind 1 package whose day 0 carries all 256 byte values, split into a 200-byte and a
    // 56-byte chunk, with day 365 also set.
    PackageImage oem;
    oem.Kind = 1;
    oem.TrailerMarker = '\x7F';
    oem.Titles = {{"Kind one \xE9", {}}};
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    oem.Days[0] = {all.substr(0, 200), all.substr(200)};
    oem.Days[365] = {"last"};
    images.push_back(oem);

    // Random chunk splits of random bytes, in every accepted kind.
    std::mt19937 random(7);
    // The generator's fixed seed of 7 makes every run produce the same four packages, so a failure
    // can be reproduced.
    for (std::uint8_t kind : {2, 10, 21, 32}) {
        PackageImage r;
        r.Kind = kind;
        // The marker is a random byte as well, so it may also occur inside the random chunks.
        r.TrailerMarker = static_cast<char>(random() & 0xFF);
        r.Titles = {{"Random", {}}};
        for (std::size_t d = 0; d < kPackageDays; ++d) {
            // Each day gets 1 to 4 chunks, each 0 to 39 random bytes long.
            const int chunks = 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < chunks; ++c) {
                std::string chunk(random() % 40, '\0');
                for (auto& ch : chunk) ch = static_cast<char>(random() & 0xFF);
                r.Days[d].push_back(chunk);
            }
        }
        images.push_back(r);
    }
    return images;
}

// Round trip: dump's text, fed back to build, must reproduce each unusual package byte for byte,
// so the text form loses and normalises nothing the format can hold. SCOPED_TRACE(i) names the
// index of the package that fails.
TEST_F(LsptoolTest, DumpThenBuildGivesTheSameBytes) {
    int i = 0;
    for (const auto& image : UnusualPackages()) {
        SCOPED_TRACE(i);
        const auto original = Package("p" + std::to_string(i) + ".lsp", image);
        const Outcome dump = Run({"dump", original.string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        WriteFile(dir_ / "source.txt", dump.out);
        const Outcome build = Run({"build", "source.txt", "-o", "rebuilt.lsp"});
        ASSERT_EQ(build.status, 0) << build.err;
        // Whole files are compared, so header fields such as Reserved and SpareOffsets, and the
        // trailing bytes, must come back too.
        EXPECT_EQ(ReadFile(dir_ / "rebuilt.lsp"), ReadFile(original));
        ++i;
    }
}

TEST_F(LsptoolTest, BuildsFromAHandWrittenSource) {
    // The source is UTF-8. With kind 1, the day texts are stored in code page 437 while the title
    // stays Windows-1252, as the checks below show.
    std::string source =
        "# Verses\nkind 1\nmarker \"-\"\ntitle \"Vers für den Tag\"\ndescription \"Tägliche Verse\"\n";
    // Days 0 to 365, one line each, since build demands an entry for every day.
    for (int d = 0; d < 366; ++d) source += "day " + std::to_string(d) + " \"Grüß Gott " + std::to_string(d) + "\"\n";
    // An indented quoted line with no 'day' continues the previous day, here day 365.
    source += "    \"" + std::string(300, 'L') + "\"\n";  // long text, more chunks of day 365
    WriteFile(dir_ / "v.txt", source);
    ASSERT_EQ(Run({"build", "v.txt", "-o", "V.LSP"}).status, 0);
    const std::string bytes = ReadFile(dir_ / "V.LSP");
    // Byte 0 holds the kind.
    EXPECT_EQ(bytes[0], 1);
    // Each text is stored after a one-byte length. 0x10 is 16, the length of "Vers für den Tag"
    // with ü as the single byte 0xFC.
    EXPECT_NE(bytes.find("\x10Vers f\xFCr den Tag"), std::string::npos);          // titles in Windows-1252
    // 0x0B is 11, the length of "Grüß Gott 0", with ü and ß stored as 0x81 and 0xE1 in code page
    // 437.
    EXPECT_NE(bytes.find("\x0BGr\x81\xE1 Gott 0"), std::string::npos);            // day texts in code page 437
    // The 300 L's are cut into chunks of at most 255: a chunk of length 0xFF (255), then one of
    // 0x2D (45), and 255 + 45 = 300.
    EXPECT_NE(bytes.find(std::string("\xFF") + std::string(255, 'L')), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x2D") + std::string(45, 'L')), std::string::npos);
}

// Each bad source must make build exit with 1 and print its message with the file name and line.
// No output file may be left behind.
TEST_F(LsptoolTest, BuildNamesTheLineOfEachError) {
    const std::string header = "kind 0\nmarker none\ntitle \"T\"\n";
    std::string days;
    for (int d = 0; d < 366; ++d) days += "day " + std::to_string(d) + " \"x\"\n";
    struct Case {
        std::string source;
        std::string expected;
    } cases[] = {
        {header + "colour red\n" + days, "src.txt:4: unknown word 'colour'"},
        {header + "day 0 \"a\"\nday 2 \"b\"\n", "src.txt:5: expected day 1, found day 2"},
        {header + "day 0 \"ș\"\n", "src.txt:4: 'ș' (U+0219) in the day's text has no Windows-1252 character"},
        {"kind 1\ntitle \"T\"\nday 0 \"€\"\n", "src.txt:3: '€' (U+20AC) in the day's text has no code page 437 character"},
        {"title \"" + std::string(41, 't') + "\"\n" + days, "src.txt:1: the title is 41 bytes long; at most 40 fit"},
        {header + "day 0 \"open\n", "src.txt:4: the text has no closing quote on this line"},
        {header + "day 0 \"a\\qb\"\n", "src.txt:4: unknown escape \\q"},
        {header + "day 0 \"a\\x4\"\n", "src.txt:4: \\x needs two hex digits"},
        {header + "day 0 \"a\"\n", "src.txt:5: the source ends after day 0; every day from 0 to 365 needs an entry"},
        {"kind 3\ntitle \"T\"\n" + days, "src.txt:1: kind 3 is not one the program reads"},
        {header + "\"stray\"\n" + days, "src.txt:4: a text outside a day"},
        {"kind 0\n" + days, "the package has no title"},
        {header + days + "kind 1\n", "src.txt:370: 'kind' belongs before the first day"},
        {header + "day 0 \"\xC3\x28\"\n", "src.txt:4: the text is not valid UTF-8"},
        {header + "marker \"ab\"\n" + days, "src.txt:4: a second 'marker'"},
        {"kind 0\ntitle \"T\"\nday 0 \"x|" + std::string(253, 'a') + "\" \"" + std::string(255, 'b') + "\"\n" +
             days.substr(days.find('\n') + 1) + "marker \"|\"\n",
         "src.txt:3: the trailer of day 0 is 508 characters long; at most 255 fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        WriteFile(dir_ / "src.txt", c.source);
        // Removing out.lsp first means the exists check below shows that this failed build wrote
        // nothing, rather than seeing a file left by an earlier case.
        std::filesystem::remove(dir_ / "out.lsp");
        const Outcome r = Run({"build", "src.txt", "-o", "out.lsp"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.lsp"));
    }
}

// Each case corrupts a copy of a good package and checks it together with the good one. A single
// run thus shows the good file passing and the bad one failing at a named byte.
TEST_F(LsptoolTest, CheckSaysWhatIsWrongAndWhere) {
    const std::string good = *BuildPackageBytes(Daily("Good", '-', "R"));
    // This is where the day offset table starts in a one-title package. The cases treat it as
    // four-byte entries: the first is day 0's start, and the next is day 0's end.
    const std::size_t table = OffsetTablePosition(1);
    // In "day end inside a chunk", the two low bytes of day 0's end become 0x00 and 0x06. Read
    // little-endian that is 1536, ten bytes past the 1526 where day 0 starts, which cuts its chunk
    // short. In "day without chunk", the end is overwritten with the start, so both are 1526.
    struct Case {
        const char* name;
        std::function<void(std::string&)> patch;
        const char* expected;
    } cases[] = {
        {"kind", [](std::string& b) { b[0] = 3; }, "bad.lsp: byte 0: kind 3 is not one the program reads"},
        {"titles", [](std::string& b) { b[3] = 9; }, "bad.lsp: byte 3: title count 9; a package has 1 to 7 titles"},
        {"title length", [](std::string& b) { b[4] = 41; }, "bad.lsp: byte 4: title 1 claims 41 characters"},
        {"header", [](std::string& b) { b.resize(100); }, "bad.lsp: the file ends at byte 100, inside its header of 1526 bytes"},
        {"day end inside a chunk", [&](std::string& b) { b[table + 4] = '\x00'; b[table + 5] = '\x06'; },
         "bad.lsp: byte 1535: day 0: the chunk runs past the day's end at byte 1536"},
        {"day without chunk", [&](std::string& b) { b.replace(table + 4, 4, b.substr(table, 4)); },
         "bad.lsp: byte 50: day 0: ends at byte 1526, not after its start at byte 1526"},
        {"truncated", [](std::string& b) { b.resize(b.size() - 20); }, "does not lie within the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.patch(bytes);
        WriteFile(dir_ / "bad.lsp", bytes);
        // good.lsp is rewritten each round next to the freshly patched bad.lsp.
        WriteFile(dir_ / "good.lsp", good);
        // check takes several files. It prints "ok" on stdout for each sound file and the problem
        // on stderr for each bad one, and exits 1 if any file fails.
        const Outcome r = Run({"check", "good.lsp", "bad.lsp"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "good.lsp: ok\n");
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        // dump refuses every corrupt file as well.
        EXPECT_EQ(Run({"dump", "bad.lsp"}).status, 1);
    }
    EXPECT_EQ(Run({"check", "good.lsp"}).status, 0);
    const Outcome missing = Run({"check", "missing.lsp"});
    EXPECT_EQ(missing.status, 1);
    // A missing file gives a single stderr line and status 1.
    EXPECT_EQ(missing.err, "missing.lsp: cannot be read\n");
}

TEST_F(LsptoolTest, DescribePrintsTheAboutPackagesLine) {
    auto verses = Daily("Verses", '-', "R");
    // 0x96 is the Windows-1252 en dash. describe prints it as the UTF-8 bytes E2 80 93.
    verses.Description = "Daily texts \x96 1252";
    Package("VERSES.LSP", verses);
    auto quiz = Daily(std::string(40, 'Q'), '\\', "A");
    quiz.Description = std::string(210, 'd');
    // describe reads a package whatever its extension, here .off.
    Package("quiz.off", quiz);
    // With one file the line is "title: description". With several, each line is prefixed by its
    // file name. The quiz line shows only its 210-character description, not its 40-character
    // title.
    EXPECT_EQ(Run({"describe", "VERSES.LSP"}).out, "Verses: Daily texts \xE2\x80\x93 1252\n");
    const Outcome both = Run({"describe", "VERSES.LSP", "quiz.off"});
    EXPECT_EQ(both.out, "VERSES.LSP: Verses: Daily texts \xE2\x80\x93 1252\nquiz.off: " + std::string(210, 'd') + "\n");
    const Outcome missing = Run({"describe", "nothing.lsp"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read nothing.lsp"), std::string::npos);
}

TEST_F(LsptoolTest, TodayLoadsTheDayAsTheProgramDoes) {
    auto verses = Daily("Verses", '-', "Ref \xE9");
    Package(packages_, "a-verses.lsp", verses);
    Package(packages_, "b-quiz.LSP", Daily("Quiz", '\\', "Answer"));
    // The .off package never appears in the output below, while both the .lsp and the .LSP names
    // are read.
    Package(packages_, "c-off.off", Daily("Off", 0, ""));
    // Increment method at 42, with the save file and the screen saver on. SaverTitle names
    // b-quiz.LSP in lower case and still selects it.
    WriteFile(dir_ / "config" / "lampstep" / "LAMPSTEP.INI",
              "[Lampstep]\r\nSaveFile=1\r\nQuoteMethod=Increment\r\nIncrementNum=42\r\nScreenSaver=1\r\nSaverTitle=b-quiz.lsp\r\n");

    const Outcome first = Run({"today"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The answer stays hidden as in the window; LAMPSTEP.TXT and the Marquee text keep it.
    EXPECT_EQ(first.out, "Verses\nVerses 42 - Ref \xC3\xA9\nQuiz\nQuiz 42 [answer hidden: lsptool today --answers]\n");
    // LAMPSTEP.TXT keeps the package's bytes (0xE9 unconverted) with CRLF line ends, whereas
    // stdout carries UTF-8.
    EXPECT_EQ(ReadFile(packages_ / "LAMPSTEP.TXT"), "Verses\r\nVerses 42 - Ref \xE9\r\nQuiz\r\nQuiz 42 Answer\r\n");
    // CONTROL.INI receives the saver package's day, with the marker rendered as "...".
    EXPECT_EQ(ReadFile(dir_ / "config" / "lampstep" / "CONTROL.INI"), "[Screen Saver.Marquee]\r\nText=Quiz 42...Answer\r\n");
    // Loading advanced IncrementNum from 42 to 43 in the settings file.
    EXPECT_NE(ReadFile(dir_ / "config" / "lampstep" / "LAMPSTEP.INI").find("IncrementNum=43\r\n"), std::string::npos);

    const Outcome stepped = Run({"today", "--answers", "--offset", "-2"});  // advances to 43 first, then steps back
    EXPECT_EQ(stepped.out, "Verses\nVerses 41 - Ref \xC3\xA9\nQuiz\nQuiz 41 Answer\n");
    // The stored count still advances by exactly one. The offset changes only the day shown.
    EXPECT_NE(ReadFile(dir_ / "config" / "lampstep" / "LAMPSTEP.INI").find("IncrementNum=44\r\n"), std::string::npos);

    // Switches to the Date method, under which the day comes from --date and --offset, not from a
    // stored count.
    WriteFile(dir_ / "config" / "lampstep" / "LAMPSTEP.INI", "[Lampstep]\r\nQuoteMethod=Date\r\n");
    EXPECT_EQ(Run({"today", "--date", "2000-02-29", "--answers"}).out, "Verses\nVerses 355 - Ref \xC3\xA9\nQuiz\nQuiz 355 Answer\n");
    EXPECT_EQ(Run({"today", "--answers", "--date", "1999-12-31", "--offset", "1"}).out,
              "Verses\nVerses 365 - Ref \xC3\xA9\nQuiz\nQuiz 365 Answer\n");
}

// Under Random, any nonzero offset is a usage error with status 2, and nothing may be written.
TEST_F(LsptoolTest, TodayRefusesDayStepsUnderRandom) {
    Package(packages_, "a-verses.lsp", Daily("Verses", '-', "Ref"));
    const auto ini = dir_ / "config" / "lampstep" / "LAMPSTEP.INI";
    const std::string settings = "[Lampstep]\r\nSaveFile=1\r\nQuoteMethod=Random\r\nScreenSaver=1\r\nSaverTitle=a-verses.lsp\r\n";
    WriteFile(ini, settings);
    // A forward step and a backward step are both refused.
    for (const char* offset : {"1", "-366"}) {
        SCOPED_TRACE(offset);
        const Outcome r = Run({"today", "--offset", offset});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "lsptool: today: --offset cannot step days under the Random quote method"
                         " (QuoteMethod=Random in LAMPSTEP.INI)\n");
        // A refused run writes neither LAMPSTEP.TXT nor CONTROL.INI, and the settings file keeps
        // its exact bytes.
        EXPECT_FALSE(std::filesystem::exists(packages_ / "LAMPSTEP.TXT"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "config" / "lampstep" / "CONTROL.INI"));
        EXPECT_EQ(ReadFile(ini), settings);
    }
    // No step at all is the day as it loads.
    const Outcome r = Run({"today", "--offset", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind(..., 0) == 0 is a starts-with test. It accepts whichever day Random picked, as long as
    // the output opens with the title line and the day's title.
    ASSERT_EQ(r.out.rfind("Verses\nVerses ", 0), 0u);
    // Starting at 7 skips "Verses\n", and a length of size - 8 also drops the final newline,
    // leaving just the second line.
    const std::string text = r.out.substr(7, r.out.size() - 8);  // the second line, as loaded
    // The same randomly chosen day must reach both the save file and the Marquee text.
    EXPECT_EQ(ReadFile(packages_ / "LAMPSTEP.TXT"), "Verses\r\n" + text + "\r\n");
    EXPECT_EQ(ReadFile(dir_ / "config" / "lampstep" / "CONTROL.INI"), "[Screen Saver.Marquee]\r\nText=" + text + "\r\n");
}

// With no package in the folder, today exits 1 and prints nothing. An existing LAMPSTEP.TXT is
// left untouched.
TEST_F(LsptoolTest, TodayWithoutPackagesFails) {
    WriteFile(packages_ / "LAMPSTEP.TXT", "kept");
    const Outcome r = Run({"today"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lsptool: today: no package files (*.LSP) in " + packages_.string() + "\n");
    EXPECT_EQ(ReadFile(packages_ / "LAMPSTEP.TXT"), "kept");
}

// The window's package folder wherever the tool runs; -C or --folder names another, relative
// to where the tool runs.
TEST_F(LsptoolTest, TodayReadsThePackageFolderOrTheFolderNamed) {
    // Each of the three folders holds a package with its own title, so the first output line tells
    // which folder was read.
    Package(packages_, "verses.lsp", Daily("Folder", 0, ""));
    Package(dir_, "here.lsp", Daily("Here", 0, ""));
    std::filesystem::create_directories(dir_ / "other dir");
    Package(dir_ / "other dir", "other.lsp", Daily("Other", 0, ""));
    // SaveFile=1 makes each run write LAMPSTEP.TXT into the folder it read.
    WriteFile(dir_ / "config" / "lampstep" / "LAMPSTEP.INI", "[Lampstep]\r\nQuoteMethod=Date\r\nSaveFile=1\r\n");
    const struct Case {
        std::vector<std::string> args;
        std::string title;
        std::filesystem::path folder;
    } cases[] = {
        {{"today"}, "Folder", packages_},
        {{"today", "-C", "."}, "Here", dir_},
        {{"today", "--folder", "other dir"}, "Other", dir_ / "other dir"},
        {{"today", "--date", "2026-01-01", "-C", (dir_ / "other dir").string()}, "Other", dir_ / "other dir"},
    };
    for (const Case& c : cases) {
        // The last argument differs from case to case, so it identifies a failing case.
        SCOPED_TRACE(c.args.back());
        // Removing the file first ensures the check below reads this run's output.
        std::filesystem::remove(c.folder / "LAMPSTEP.TXT");
        const Outcome r = Run(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        // Only the title line is compared, because the day text depends on the date.
        EXPECT_EQ(r.out.substr(0, c.title.size() + 1), c.title + "\n");
        EXPECT_EQ(ReadFile(c.folder / "LAMPSTEP.TXT").substr(0, c.title.size() + 2), c.title + "\r\n");
    }

    const Outcome missing = Run({"today", "-C", "nowhere"});
    EXPECT_EQ(missing.status, 1);
    // The folder is echoed exactly as given, still relative.
    EXPECT_EQ(missing.err, "lsptool: today: no package files (*.LSP) in nowhere\n");
    const Outcome bare = Run({"today", "--folder"});
    // --folder without a value is a usage error with status 2.
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("today: unexpected '--folder'"), std::string::npos) << bare.err;
    EXPECT_NE(Run({"today", "--help"}).out.find("-C DIR, --folder DIR"), std::string::npos);
}

// settings prints every field of the record and fills in defaults for keys the INI lacks. The
// INI's Windows-1252 text (ü as 0xFC) is printed as UTF-8.
TEST_F(LsptoolTest, SettingsPrintsTheRecord) {
    WriteFile(dir_ / "config" / "lampstep" / "LAMPSTEP.INI",
              "[Lampstep]\r\nHideMenu=1\r\nPlanOffset=400\r\nQuoteMethod=Random\r\nConcordanceServer=Logos\r\n"
              "ConcordanceTranslation=Luther \xFC\r\n");
    const Outcome r = Run({"settings"});
    EXPECT_EQ(r.status, 0);
    // The file's PlanOffset=400 comes out as 0.
    EXPECT_EQ(r.out,
              "EveryStartup=1\nHideMenu=1\nJustifyText=1\nSaveFile=0\nUpdateDaily=1\nTopmost=0\nBlankLines=0\n"
              "ScreenSaver=0\nConcordanceServer=Logos\nConcordanceTranslation=Luther \xC3\xBC\nSaverTitle=\n"
              "PlanOffset=0\nQuoteMethod=Random\n");
}

// Each command's --help exits 0, and its output starts with that command's usage line.
// rfind(prefix, 0) == 0 is a starts-with test.
TEST_F(LsptoolTest, HelpAndUsageErrors) {
    for (const char* command : {"build", "dump", "check", "describe", "settings", "today"}) {
        SCOPED_TRACE(command);
        const Outcome help = Run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: lsptool ") + command, 0), 0u);
    }
    EXPECT_EQ(Run({"--help"}).status, 0);
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // LAMPSTEP_VERSION is pasted between adjacent string literals, so it must expand to a string
    // literal.
    EXPECT_EQ(version.out, "lsptool " LAMPSTEP_VERSION "\n");
    // Usage errors exit 2 and name the problem. 2000 was a leap year and 2001 was not, so
    // 2001-02-29 is refused as a date.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"build", "x.txt"}, "build needs a SOURCE and -o FILE.LSP"},
        {{"dump"}, "dump takes one FILE.LSP"},
        {{"today", "--date", "2001-02-29"}, "'2001-02-29' is not a date"},
        {{"today", "--offset", "4x"}, "'4x' is not a number of days"},
        {{"settings", "extra"}, "settings takes no arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lampstep
