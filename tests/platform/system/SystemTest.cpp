// The Qt-free system services: DOS-style listings, the folders, the session tick count, the clocks,
// termination signals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/system/Clock.h"
#include "platform/system/DosDirectory.h"
#include "platform/system/Folders.h"
#include "platform/system/PackageFolderSeed.h"
#include "platform/system/SystemClock.h"
#include "platform/system/TerminationSignals.h"
#include "tests/support/Files.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScopedEnv.h"

namespace lampstep {
namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.Valid()); }
    void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    testing::TempDir dir_{"lampstep-system"};
};

TEST(DosPattern, MatchesLikeDos) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"verses.lsp", "*.LSP", true},  {"VERSES.LSP", "*.lsp", true}, {"a.LsP", "*.LSP", true},
        {"a.lsp.off", "*.LSP", false},  {"a.lspx", "*.LSP", false},    {"lsp", "*.LSP", false},
        {".lsp", "*.LSP", true},        {"a.b.lsp", "*.LSP", true},    {"x.lsr", "*.LS?", true},
        {"x.ls", "*.LS?", false},       {"readme", "*.*", true},       {"a.txt", "*.*", true},
        {"\xe9.LSP", "*.lsp", true},    {"abc", "a*c*", true},         {"ab", "a*c", false},
        {"", "*.LSP", false},           {"anything", "*", true},       {"ab.lsp", "*B.LSP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches);
    }
}

// Names alike in their first eight bytes, one the start of another, letters above 0x7F: byte
// order all the same.
TEST_F(TempDir, ListsLongNamesInByteOrder) {
    const std::vector<std::string> sorted = {"a.lsp", "abcdefg.lsp", "abcdefgh.lsp", "abcdefgh1.lsp", "abcdefgh\xe9.lsp",
                                             "abcdefgi.lsp", "abcdefg\xe9.lsp", "\xe9" "bcdefgh.lsp"};
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) Touch(*it);
    EXPECT_EQ(ListNormalFiles(dir_, "*.lsp"), sorted);
}

TEST_F(TempDir, ListsNormalFilesInByteOrder) {
    for (const char* name : {"b.lsp", "A.LSP", "a.lsp", "Z.Lsp", ".hidden.lsp", "c.off", "\xc3\xa9.lsp"})
        Touch(name);
    std::filesystem::create_directory(dir_ / "dir.lsp");
    std::filesystem::create_symlink(dir_ / "b.lsp", dir_ / "link.lsp");
    std::filesystem::create_symlink(dir_ / "dir.lsp", dir_ / "linkdir.lsp");
    std::filesystem::create_symlink(dir_ / "gone", dir_ / "dangling.lsp");

    EXPECT_EQ(ListNormalFiles(dir_, "*.LSP"),
              (std::vector<std::string>{"A.LSP", "Z.Lsp", "a.lsp", "b.lsp", "link.lsp", "\xc3\xa9.lsp"}));
    EXPECT_EQ(ListNormalFiles(dir_, "*.OFF"), (std::vector<std::string>{"c.off"}));
    EXPECT_TRUE(ListNormalFiles(dir_ / "missing", "*.LSP").empty());
}

TEST_F(TempDir, FindsTheRealFileOfALowerCaseName) {
    Touch("VERSES.LSP");
    Touch("Quiz.lsp");
    Touch("quiz.LSP");
    Touch(".secret.lsp");
    EXPECT_EQ(FindFileNoCase(dir_, "verses.lsp"), dir_ / "VERSES.LSP");
    EXPECT_EQ(FindFileNoCase(dir_, "quiz.LSP"), dir_ / "quiz.LSP");  // exact name first
    EXPECT_EQ(FindFileNoCase(dir_, "quiz.lsp"), dir_ / "Quiz.lsp");  // else first in byte order
    EXPECT_EQ(FindFileNoCase(dir_, "missing.lsp"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir_, ".secret.lsp"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir_, "../VERSES.LSP"), std::nullopt);
    EXPECT_EQ(LowerCaseName("VERSES.LSP\xc9"), "verses.lsp\xc9");
}

// Every byte, at every place of a long name (inside and after its first eight bytes): only A
// to Z change, whatever stands around them.
TEST(LowerCaseName, ChangesOnlyAsciiCapitalsAtEveryPlace) {
    for (int c = 0; c < 256; ++c) {
        for (std::size_t at = 0; at < 19; ++at) {
            std::string name = "ABCDEFGHIJKLMNOPQRS";
            name[at] = static_cast<char>(c);
            std::string expected = "abcdefghijklmnopqrs";
            expected[at] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
            ASSERT_EQ(LowerCaseName(name), expected) << c << " at " << at;
        }
    }
}

TEST(FileNameText, ShowsAUtf8NameInWindows1252AndAnythingElseAsQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain.lsp", "plain.lsp"},
        {"f\xC3\xBCr.lsp", "f\xFCr.lsp"},                       // \u00FC
        {"\xE2\x82\xAC uro.lsp", "\x80 uro.lsp"},                // the euro sign has a byte
        {"\xE6\x96\x87.lsp", "?.lsp"},                          // a CJK character has none
        {"\xF0\x9F\x93\x96.lsp", "?.lsp"},                      // nor a four-byte one
        {"bad\xFF\xFE.lsp", "bad??.lsp"},                        // not UTF-8
        {"cut\xC3", "cut?"},                                    // a sequence cut short
        {"over\xC0\xAF.lsp", "over??.lsp"},                     // an overlong '/'
        {"sur\xED\xA0\x80.lsp", "sur???.lsp"},                   // a surrogate
        {"", ""},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(FileNameText(name), text) << name;
}

TEST(Folders, FollowXdgVariablesAndHome) {
    const testing::ScopedEnv home("HOME", "/home/tester");
    {
        const testing::ScopedEnv config("XDG_CONFIG_HOME", "/cfg"), data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(ProfileFolder(), "/cfg/lampstep");
        EXPECT_EQ(PackageFolder(), "/data/lampstep");
    }
    const testing::ScopedEnv config("XDG_CONFIG_HOME", "relative");  // not absolute: ignored, as the XDG rules say
    const testing::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(ProfileFolder(), "/home/tester/.config/lampstep");
    EXPECT_EQ(PackageFolder(), "/home/tester/.local/share/lampstep");
}

TEST(Folders, SharedDataLiesBesideTheProgramsFolder) {
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(TEST_PROGRAM_PATH).parent_path());
    EXPECT_EQ(SharedDataFolder(), ProgramFolder().parent_path() / "share" / "lampstep");
}

std::string Contents(const std::filesystem::path& file) { return testing::ReadFile(file); }

// Names in a folder, dot-files included, sorted.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bundled folder as an installation has it, with things beside the packages that are not
// the user's to get.
class PackageFolderSeed : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        bundled_ = dir_ / "share" / "packages";
        folder_ = dir_ / "data" / "lampstep";
        std::filesystem::create_directories(bundled_ / "sub.lsp");
        for (const char* name : {"VERSES.LSP", "web.off", "BOOKS.LSR", "README.txt", ".hidden.lsp"})
            std::ofstream(bundled_ / name) << "bundled " << name;
    }
    const std::vector<std::string> kSeeded = {"BOOKS.LSR", "VERSES.LSP", "web.off"};
    static constexpr const char* kPatterns[] = {"*.LSP", "*.OFF", "*.LSR"};
    std::filesystem::path bundled_, folder_;
};

TEST_F(PackageFolderSeed, FillsAMissingOrEmptyFolderWithTheBundledFiles) {
    for (const bool existsEmpty : {false, true}) {
        SCOPED_TRACE(existsEmpty ? "empty folder" : "no folder, nor its parent");
        std::filesystem::remove_all(dir_ / "data");
        if (existsEmpty) std::filesystem::create_directories(folder_);
        const auto state = PreparePackageFolder(folder_, bundled_, kPatterns);
        ASSERT_TRUE(state) << state.Error().Message();
        EXPECT_EQ(*state, PackageFolderState::Seeded);
        EXPECT_EQ(Names(folder_), kSeeded);
        EXPECT_EQ(Contents(folder_ / "web.off"), "bundled web.off");
        EXPECT_EQ(Names(dir_ / "data"), std::vector<std::string>{"lampstep"}) << "the scratch folder is left behind";
    }
    // Nothing bundled (a build without content) still gives the folder to put packages in.
    std::filesystem::remove_all(dir_ / "data");
    ASSERT_TRUE(PreparePackageFolder(folder_, dir_ / "nothing", kPatterns));
    EXPECT_TRUE(Names(folder_).empty());
}

TEST_F(PackageFolderSeed, KeepsAFolderThatHoldsAnything) {
    // A user who switched the verses off and deleted the rest, or left only a dot-file.
    for (const char* name : {"VERSES.OFF", ".keep"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / name) << "the user's";
        const auto state = PreparePackageFolder(folder_, bundled_, kPatterns);
        ASSERT_TRUE(state) << state.Error().Message();
        EXPECT_EQ(*state, PackageFolderState::Kept);
        EXPECT_EQ(Names(folder_), std::vector<std::string>{name});
        EXPECT_EQ(Contents(folder_ / name), "the user's");
    }
}

TEST_F(PackageFolderSeed, RefusesAFileInTheFoldersPlace) {
    std::filesystem::create_directories(folder_.parent_path());
    std::ofstream(folder_) << "not a folder";
    const auto state = PreparePackageFolder(folder_, bundled_, kPatterns);
    ASSERT_FALSE(state);
    EXPECT_EQ(state.Error().Message(), "cannot make the package folder " + folder_.string() + ": it is there but is not a folder");
    EXPECT_EQ(Contents(folder_), "not a folder");
    EXPECT_EQ(Names(folder_.parent_path()), std::vector<std::string>{"lampstep"});
}

// A first start on a full disk says that the disk is full (the library's own copy said
// "Input/output error"), and leaves neither a package folder nor its scratch folder.
TEST_F(PackageFolderSeed, ACopyThatFailsSaysWhyAndLeavesNothing) {
    // A package the disk takes half of: the library's copy reported the write cut short so.
    const std::string package(100000, 'p');
    std::ofstream(bundled_ / "VERSES.LSP", std::ios::binary) << package;
    Result<PackageFolderState> state = PackageFolderState::Kept;
    {
        testing::FullDisk full(package.size() / 2);
        state = PreparePackageFolder(folder_, bundled_, kPatterns);
    }
    ASSERT_FALSE(state);
    EXPECT_EQ(state.Error().Message(), "cannot make the package folder " + folder_.string() + ": copying " +
                                           (bundled_ / "VERSES.LSP").string() + ": " +
                                           std::generic_category().message(EFBIG));
    EXPECT_TRUE(Names(dir_ / "data").empty());
    // Once there is room, the next start fills it.
    const auto again = PreparePackageFolder(folder_, bundled_, kPatterns);
    ASSERT_TRUE(again) << again.Error().Message();
    EXPECT_EQ(*again, PackageFolderState::Seeded);
    EXPECT_EQ(Contents(folder_ / "VERSES.LSP"), package);
}

// A start killed while copying leaves its scratch folder of partial packages; the next start
// removes those of processes that no longer run, whether it fills the folder or keeps it.
TEST_F(PackageFolderSeed, ScratchFoldersOfKilledStartsAreRemoved) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string killed = ".lampstep-seed." + std::to_string(ended) + ".a1B2c3";
    const std::string running = ".lampstep-seed." + std::to_string(::getppid()) + ".d4E5f6";
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "folder kept" : "folder filled");
        std::filesystem::remove_all(dir_ / "data");
        for (const auto& scratch : {killed, running}) {
            std::filesystem::create_directories(dir_ / "data" / scratch);
            std::ofstream(dir_ / "data" / scratch / "VERSES.LSP") << "part";
        }
        if (keep) {
            std::filesystem::create_directories(folder_);
            std::ofstream(folder_ / "MINE.LSP") << "mine";
        }
        const auto state = PreparePackageFolder(folder_, bundled_, kPatterns);
        ASSERT_TRUE(state) << state.Error().Message();
        EXPECT_EQ(Names(dir_ / "data"), (std::vector<std::string>{running, "lampstep"}));
    }
}

TEST_F(TempDir, SessionStartComesFromLogindRecord) {
    std::ofstream(dir_ / "c7") << "# This is private data.\nUSER=1000\nREALTIME=1700000000000000\nMONOTONIC=5000000\n";
    std::ofstream(dir_ / "bad") << "MONOTONIC=12x\n";
    std::ofstream(dir_ / "none") << "USER=1000\n";
    EXPECT_EQ(SessionStartMicros(dir_, "c7"), 5000000u);
    for (const char* id : {"", "bad", "none", "missing", "../c7", ".."}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SessionStartMicros(dir_, id), std::nullopt);
    }
}

TEST(TickCount, CountsMillisecondsFromSessionOrBootAndWraps) {
    EXPECT_EQ(TickCountFrom(50'000'000, 5'000'000), 45'000u);
    EXPECT_EQ(TickCountFrom(50'000'000, std::nullopt), 50'000u);
    EXPECT_EQ(TickCountFrom(50'000'000, 60'000'000), 50'000u);  // start after now: from boot
    EXPECT_EQ(TickCountFrom(4'294'967'296'000ull + 7'000, 0), 7u);  // 2^32 ms wraps to 0
}

TEST(SystemClock, LocalNowIsNowBrokenDown) {
    SystemClock clock;
    const std::tm local = clock.LocalNow();
    EXPECT_GE(local.tm_year, 100);
    EXPECT_GE(local.tm_yday, 0);
    EXPECT_LE(local.tm_yday, 365);
}

// Date rules read the weekday and the day of the year straight from the fixed clock.
TEST(FixedClock, OnDateFillsTheCalendarFields) {
    struct Case {
        int year, month, day;
        int weekday;  // 0 = Sunday
        int yearDay;  // 0 = 1 January
    } cases[] = {
        {1997, 1, 5, 0, 4},    {2024, 2, 29, 4, 59},   {2024, 3, 1, 5, 60},  {2023, 3, 1, 3, 59},
        {1900, 3, 1, 4, 59},   {2000, 12, 31, 0, 365}, {1601, 1, 1, 1, 0},   {2026, 12, 12, 6, 345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const std::tm local = FixedClock::OnDate(c.year, c.month, c.day).LocalNow();
        EXPECT_EQ(local.tm_year, c.year - 1900);
        EXPECT_EQ(local.tm_mon, c.month - 1);
        EXPECT_EQ(local.tm_mday, c.day);
        EXPECT_EQ(local.tm_hour, 12);
        EXPECT_EQ(local.tm_wday, c.weekday);
        EXPECT_EQ(local.tm_yday, c.yearDay);
    }
}

// Each case runs in a child, whose signal dispositions the test may change.
TEST(TerminationSignals, BecomeARequestToReadAndEndTheProgramOnlyWhenAsked) {
    const auto inChild = [](auto body) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Caught: the child lives on, and the pipe says which signal came, once.
        const int caught = inChild([signal] {
            const int fd = CatchTerminationSignals();
            if (fd < 0 || CatchTerminationSignals() != fd) return 1;
            if (TakeTerminationSignal() != 0) return 2;
            std::raise(signal);
            if (TakeTerminationSignal() != signal) return 3;
            if (TakeTerminationSignal() != 0) return 4;
            std::raise(SIGHUP);
            std::raise(signal);
            if (TakeTerminationSignal() != signal) return 5;  // the last one counts
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(caught)) << "the signal ended the child";
        EXPECT_EQ(WEXITSTATUS(caught), 0);
        // Sent on its ordinary course: the child ends by that signal.
        const int ended = inChild([signal] {
            CatchTerminationSignals();
            std::raise(signal);
            EndBySignal(TakeTerminationSignal());
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(ended));
        EXPECT_EQ(WTERMSIG(ended), signal);
    }
}

}  // namespace
}  // namespace lampstep
