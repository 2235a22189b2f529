// Conformance of the profile functions with the Windows behaviour the program relies on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/profile/Profile.h"
#include "platform/text/Windows1252Case.h"
#include "tests/support/Files.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScopedEnv.h"

namespace lampstep {
namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.Valid()); }

    std::filesystem::path Write(const std::string& contents, const std::string& name = "test.ini") {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    static std::string Read(const std::filesystem::path& path) { return testing::ReadFile(path); }

    testing::TempDir dir_{"lampstep-profile"};
    testing::ScopedEnv xdg_{"XDG_CONFIG_HOME", (dir_ / "config").string()};
};

const char* const kSample =
    "; a comment line\r\n"
    "[Lampstep]\r\n"
    "  EveryStartup = 0  \r\n"
    "Quoted=\"  padded  \"\r\n"
    "HalfQuoted=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "verses.lsp_fontname=Times New Roman\r\n"
    "Dup=first\r\n"
    "Dup=second\n"                       // LF alone is read too
    "[ other ]\n"
    "EveryStartup=7\n"
    "[\xc9t\xe9]\n"                       // Windows-1252 letters fold too
    "cl\xe9=accent\n"
    "[Lampstep]\n"
    "Late=in a repeated section\n";

TEST_F(ProfileTest, GetStringFollowsWindowsRules) {
    const auto file = Write(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::size_t size;
        const char* expected;
    } cases[] = {
        {"Lampstep", "EveryStartup", "x", 20, "0"},
        {"LAMPSTEP", "everystartup", "x", 20, "0"},
        {"Other", "EveryStartup", "x", 20, "7"},            // blanks inside brackets trimmed
        {"Lampstep", "Quoted", "x", 20, "  padded  "},      // quotes removed, inner blanks kept
        {"Lampstep", "HalfQuoted", "x", 20, "\"open"},      // unmatched quote stays
        {"Lampstep", "Empty", "x", 20, ""},                 // present but empty: not the default
        {"Lampstep", "NoEquals", "dflt", 20, "dflt"},
        {"Lampstep", "VERSES.LSP_FONTNAME", "System", 60, "Times New Roman"},
        {"Lampstep", "VERSES.LSP_FONTNAME", "System", 6, "Times"},  // cut to size - 1
        {"Lampstep", "Dup", "x", 20, "first"},
        {"Lampstep", "Late", "x", 30, "in a repeated section"},
        {"\xe9T\xc9", "CL\xc9", "x", 20, "accent"},
        {"Missing", "EveryStartup", "fallback", 20, "fallback"},
        {"Missing", "EveryStartup", "fallback", 4, "fal"},
        {"Lampstep", "Missing", "", 20, ""},
        {"Lampstep", "EveryStartup", "x", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.def, c.size, file), c.expected);
    }
    EXPECT_EQ(GetPrivateProfileString("Lampstep", "EveryStartup", "d", 20, dir_ / "absent.ini"), "d");
}

TEST_F(ProfileTest, GetStringIntoBufferTerminatesWithinSize) {
    const auto file = Write("[s]\r\nk=abcdef\r\n");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 4, file), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '#');  // nothing past size
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 0, file), 0u);
    EXPECT_EQ(buffer[0], 'a');  // size 0 leaves the buffer alone
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, file), 6u);
    EXPECT_STREQ(buffer, "abcdef");
}

TEST_F(ProfileTest, GetIntReadsSignAndLeadingDigits) {
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {
        {"42", 42}, {"42A9", 42}, {"B42", 0}, {"+1", 1}, {"-17", -17}, {" 9 ", 9}, {"-", 0},
        {"\"5\"", 5}, {"", 99}, {"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto file = Write(std::string("[s]\r\nk=") + c.stored + "\r\n");
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 99, file), c.expected);
    }
    EXPECT_EQ(GetPrivateProfileInt("s", "missing", 99, dir_ / "test.ini"), 99);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", -3, dir_ / "absent.ini"), -3);
}

TEST_F(ProfileTest, WriteKeepsEverythingElse) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"replaces in place, keeps comments and order",
         "; top\r\n[A]\r\nx=1\r\n; note\r\nKEY=old\r\ny=2\r\n\r\n[B]\r\nkey=b\r\n", "a", "key", "new",
         "; top\r\n[A]\r\nx=1\r\n; note\r\nKEY=new\r\ny=2\r\n\r\n[B]\r\nkey=b\r\n"},
        {"adds a key after the section's last line",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"adds a section at the end", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"creates from nothing", "", "Lampstep", "IncrementNum", "1", "[Lampstep]\r\nIncrementNum=1\r\n"},
        {"LF file is written with CR LF", "[A]\nx=1\nk=0", "A", "k", "5", "[A]\r\nx=1\r\nk=5\r\n"},
        {"empty section gets its key", "[A]\r\n[B]\r\n", "A", "k", "", "[A]\r\nk=\r\n[B]\r\n"},
        {"value kept as given", "", "S", "Text", "  \"q\" ", "[S]\r\nText=  \"q\" \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Write(c.before);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file));
        EXPECT_EQ(Read(file), c.after);
    }
}

TEST_F(ProfileTest, WriteRefusesWhatWouldNotReadBack) {
    const auto file = Write("[A]\r\nx=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"A", "k", "two\r\nlines"}, {"A", "k", "lf\n"}, {"A", "k", std::string("nul\0x", 5)},
        {"A", "k=v", "1"},          {"A", "", "1"},     {"A", ";k", "1"},
        {"A]", "k", "1"},           {"", "k", "1"},     {"A", "[k", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file));
    }
    EXPECT_EQ(Read(file), "[A]\r\nx=1\r\n");
}

// Several keys in one replacement: written in order beside the file's own lines, or, when one of
// them cannot be stored, none at all.
TEST_F(ProfileTest, SeveralKeysAreWrittenTogetherOrNotAtAll) {
    const auto file = Write("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WritePrivateProfileStrings("a", {{"z", "3"}, {" X ", "4"}, {"w", ""}}, file));
    EXPECT_EQ(Read(file), "[A]\r\nx=4\r\nz=3\r\nw=\r\n\r\n[B]\r\ny=2\r\n");

    EXPECT_FALSE(WritePrivateProfileStrings("A", {{"k", "1"}, {"bad", "two\nlines"}}, file));
    EXPECT_FALSE(WritePrivateProfileStrings("A]", {{"k", "1"}}, file));
    EXPECT_EQ(Read(file), "[A]\r\nx=4\r\nz=3\r\nw=\r\n\r\n[B]\r\ny=2\r\n");

    const auto fresh = dir_ / "fresh.ini";
    ASSERT_TRUE(WritePrivateProfileStrings("S", {{"a", "1"}, {"b", "2"}}, fresh));
    EXPECT_EQ(Read(fresh), "[S]\r\na=1\r\nb=2\r\n");
}

// The batched write does in one pass what writing the keys one after the other does: the same
// bytes, on files and batches drawn from names that collide in every way the rules allow
// (case, blanks, repeated sections and keys, a section that is missing).
TEST(ProfileBatchTest, OnePassWriteMatchesKeyByKeyWrites) {
    std::mt19937 random(20261213);
    const auto pick = [&random](const auto& pool) { return pool[random() % std::size(pool)]; };
    const char* const sections[] = {"A", "a", " A ", "B", "Lampstep", "\xc9t\xe9", "\xe9T\xc9"};
    const char* const names[] = {"k", "K", " k ", "x", "X\t", "cl\xe9", "CL\xc9", "k2", "a b"};
    const char* const values[] = {"", "1", "v w", "\"q\"", " padded ", "=", "[x]"};
    const char* const ends[] = {"\r\n", "\n", "\r\r\n"};
    for (int round = 0; round < 5000; ++round) {
        std::string file = random() % 5 == 0 ? "\xEF\xBB\xBF" : "";  // an editor's byte-order mark
        const int lineCount = static_cast<int>(random() % 12);
        for (int i = 0; i < lineCount; ++i) {
            switch (random() % 7) {
                case 0: case 1: file += std::string("[") + pick(sections) + "]"; break;
                case 2: file += ""; break;
                case 3: file += random() % 2 ? "; note" : "  "; break;
                case 4: file += "NoEquals"; break;
                default: file += std::string(pick(names)) + "=" + pick(values); break;
            }
            if (i + 1 < lineCount || random() % 3 != 0) file += pick(ends);
        }
        const std::string section = pick(sections);
        std::vector<ProfileKey> keys;
        for (int n = static_cast<int>(random() % 6); n > 0; --n) keys.push_back({pick(names), pick(values)});

        std::string expected = file;
        for (const ProfileKey& k : keys) {
            const auto trim = [](std::string_view t) {
                const auto first = t.find_first_not_of(" \t");
                return first == std::string_view::npos ? std::string_view() : t.substr(first, t.find_last_not_of(" \t") - first + 1);
            };
            expected = profile_detail::SetProfileValue(expected, trim(section), trim(k.key), k.value);
        }
        const std::string batched = profile_detail::SetProfileValues(file, section, keys);
        if (batched != expected) {
            std::string batch;
            for (const ProfileKey& k : keys) batch += "<" + k.key + "=" + k.value + ">";
            ADD_FAILURE() << "file:\n" << file << "\nsection <" << section << "> keys " << batch << "\nexpected:\n"
                          << expected << "\nbatched:\n" << batched;
            return;
        }
    }
}

// Lookups go through an index of each name's first occurrence: names that hash alike or differ
// only in where the section ends and the key begins stay apart, and a later duplicate is never
// found, whatever the case of either.
TEST(ProfileSnapshotTest, FirstOccurrenceOfEachNameIsFound) {
    const ProfileSnapshot ini = ProfileSnapshot::Parse(
        "[AB]\r\nC=ab/c\r\n[A]\r\nBC=a/bc\r\nbc=later\r\n[ab]\r\nc=repeated section\r\nD=d\r\n"
        "[\xe9]\r\n\xe9=lower\r\n\xc9=upper\r\n");
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string_view> value;
    } cases[] = {
        {"AB", "C", "ab/c"},       {"ab", "c", "ab/c"},     {"A", "BC", "a/bc"}, {"a", "Bc", "a/bc"},
        {"AB", "D", "d"},          {"A", "C", std::nullopt}, {"ABC", "", std::nullopt},
        {"\xc9", "\xc9", "lower"}, {"", "C", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.Find(c.section, c.key), c.value);
    }
    // Copies share the file's text; the original may go first.
    std::optional<ProfileSnapshot> original = ProfileSnapshot::Parse("[s]\r\nk=v\r\n");
    const ProfileSnapshot copy = *original;
    original.reset();
    EXPECT_EQ(copy.Find("S", "K"), std::optional<std::string_view>("v"));
}

// Every byte against every other, wherever in a name it stands (first, last or alone in an
// eight-byte stretch, or past one): a name is found by a lookup that differs from it only in
// letters' case, Windows-1252 letters included, and by no other; the first of names that
// compare equal is the one found.
TEST(ProfileSnapshotTest, NamesCompareByWindows1252CaseAtEveryByteAndPosition) {
    const std::pair<std::string, std::string> around[] = {{"", "z"}, {"abcdefg", "z"}, {"abcdefghijk", "z"}, {"abc", "zzzzzzzzzzzzzzzz"}};
    for (const auto& [prefix, tail] : around) {
        SCOPED_TRACE(prefix + "?" + tail);
        std::string file = "[s]\r\n";
        std::string keyGroups = "[Lampstep]\r\n";
        const auto usable = [](int c) { return c != '\n' && c != '=' && c != ' ' && c != '\t' && c != '[' && c != ';'; };
        for (int c = 0; c < 256; ++c) {
            if (!usable(c)) continue;
            const std::string name = prefix + static_cast<char>(c) + tail;
            file += name + "=" + std::to_string(c) + "\r\n";
            keyGroups += name + "_fontsize=" + std::to_string(c) + "\r\n";
        }
        const ProfileSnapshot ini = ProfileSnapshot::Parse(file);
        const ProfileKeyGroups groups = ProfileKeyGroups::Parse(keyGroups, "LAMPSTEP", {"_FONTSIZE"});
        for (int asked = 0; asked < 256; ++asked) {
            if (!usable(asked)) continue;
            int first = -1;
            for (int c = 0; c < 256 && first < 0; ++c)
                if (usable(c) && Windows1252ToUpper(static_cast<unsigned char>(c)) == Windows1252ToUpper(static_cast<unsigned char>(asked)))
                    first = c;
            const std::string name = prefix + static_cast<char>(asked) + tail;
            const std::string expected = std::to_string(first);
            EXPECT_EQ(ini.Find("S", name), std::optional<std::string_view>(expected)) << asked;
            const auto found = groups.Find(name);
            ASSERT_EQ(found.size(), 1u) << asked;
            EXPECT_EQ(found[0], std::optional<std::string_view>(expected)) << asked;
        }
    }
}

// Grouped keys are found as lookups of "<stem><suffix>" find them, on random files with every
// rule in play: case (of Windows-1252 letters too), blanks around names, a later duplicate, a
// second section of the same name, keys outside it, quotes, a byte-order mark, a suffix that
// ends another.
TEST(ProfileKeyGroupsTest, GroupsFindWhatLookupsOfEachKeyFind) {
    std::mt19937 random(20261213);
    const auto pick = [&random](const auto& pool) { return pool[random() % std::size(pool)]; };
    const char* const sections[] = {"Lampstep", "LAMPSTEP", " lampstep ", "Other", "lamp"};
    const char* const stems[] = {"a.lsp", "A.LSP", " a.lsp", "b.lsp", "cl\xe9.lsp", "CL\xc9.lsp", "", " ", "a.lsp_font"};
    const char* const suffixes[] = {"_fontname", "_FONTSIZE", "_fontsize", "name", "_font"};
    const char* const values[] = {"", "12", " Times ", "\"q\"", "x=y"};
    const std::vector<std::string_view> asked = {"_fontname", "_fontsize", "size"};
    for (int round = 0; round < 3000; ++round) {
        std::string file = random() % 5 == 0 ? "\xEF\xBB\xBF" : "";
        for (int i = static_cast<int>(random() % 14); i > 0; --i) {
            if (random() % 4 == 0)
                file += std::string("[") + pick(sections) + "]";
            else
                file += std::string(pick(stems)) + pick(suffixes) + "=" + pick(values);
            file += random() % 2 ? "\r\n" : "\n";
        }
        const ProfileSnapshot ini = ProfileSnapshot::Parse(file);
        const ProfileKeyGroups groups = ProfileKeyGroups::Parse(file, "Lampstep", asked);
        for (const char* stem : stems) {
            const auto found = groups.Find(stem);
            for (std::size_t s = 0; s < asked.size(); ++s) {
                const std::optional<std::string_view> expected = ini.Find("Lampstep", std::string(stem) + std::string(asked[s]));
                std::optional<std::string_view> got;
                if (!found.empty()) got = found[s];
                if (got != expected) {
                    const std::string shownExpected(expected.value_or("(none)")), shownGot(got.value_or("(none)"));
                    ADD_FAILURE() << "file:\n" << file << "\nstem <" << stem << "> suffix " << asked[s] << ": expected "
                                  << shownExpected << ", got " << shownGot;
                    return;
                }
            }
        }
    }
    // A missing file has no groups.
    EXPECT_TRUE(ProfileKeyGroups::Read("/nonexistent/lampstep/none.ini", "Lampstep", asked).Find("a.lsp").empty());
}

TEST_F(ProfileTest, BareNameLivesInTheProfileFolderCreatedOnFirstWrite) {
    const auto folder = dir_ / "config" / "lampstep";
    EXPECT_EQ(ResolveProfilePath("LAMPSTEP.INI"), folder / "LAMPSTEP.INI");
    EXPECT_EQ(ResolveProfilePath(dir_ / "x.ini"), dir_ / "x.ini");
    EXPECT_EQ(GetPrivateProfileInt("Lampstep", "k", 4, "LAMPSTEP.INI"), 4);
    EXPECT_FALSE(std::filesystem::exists(folder));
    ASSERT_TRUE(WritePrivateProfileString("Lampstep", "k", "8", "LAMPSTEP.INI"));
    EXPECT_EQ(Read(folder / "LAMPSTEP.INI"), "[Lampstep]\r\nk=8\r\n");
    EXPECT_EQ(GetPrivateProfileInt("lampstep", "K", 4, "LAMPSTEP.INI"), 8);
}

TEST_F(ProfileTest, WriteThroughSymlinkUpdatesTheTarget) {
    const auto target = Write("[A]\r\nx=1\r\n", "real.ini");
    std::filesystem::create_symlink(target, dir_ / "link.ini");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", dir_ / "link.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.ini"));
    EXPECT_EQ(Read(target), "[A]\r\nx=2\r\n");
}

// Odd files as editors and users leave them: a byte-order mark before the first section is not
// part of the section's name, and a write keeps it rather than adding a second section.
TEST_F(ProfileTest, AByteOrderMarkBeforeTheFirstLineIsSkippedAndKept) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string before;
        const char* read;  // key x of [Lampstep]
        std::string after;  // once x is set to 2
    } cases[] = {
        {"before the section", bom + "[Lampstep]\r\nx=1\r\n", "1", bom + "[Lampstep]\r\nx=2\r\n"},
        {"LF lines", bom + "[lampstep]\nx=1\ny=3\n", "1", bom + "[lampstep]\r\nx=2\r\ny=3\r\n"},
        {"before a comment", bom + "; mine\r\n[Lampstep]\r\nx=1\r\n", "1", bom + "; mine\r\n[Lampstep]\r\nx=2\r\n"},
        {"alone", bom, "none", bom + "[Lampstep]\r\nx=2\r\n"},
        // Only the first bytes of the file are a mark; elsewhere they belong to the line.
        {"on a later line", "[A]\r\n" + bom + "[Lampstep]\r\nx=1\r\n", "none",
         "[A]\r\n" + bom + "[Lampstep]\r\nx=1\r\n\r\n[Lampstep]\r\nx=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Write(c.before);
        EXPECT_EQ(GetPrivateProfileString("Lampstep", "x", "none", 10, file), c.read);
        EXPECT_EQ(ProfileSnapshot::Read(file).GetString("Lampstep", "x", "none", 10), c.read);
        ASSERT_TRUE(WritePrivateProfileString("Lampstep", "x", "2", file));
        EXPECT_EQ(Read(file), c.after);
    }
}

// A settings file kept elsewhere (in a dotfiles repository, say) and linked into place: the
// write goes to the file the link names, creating it when it is not there yet, and the link stays.
TEST_F(ProfileTest, AWriteThroughALinkToAMissingFileCreatesItsTarget) {
    std::filesystem::create_directories(dir_ / "dotfiles");
    struct Case {
        const char* name;
        std::filesystem::path linkTo;   // as the link holds it
        std::filesystem::path created;  // the file the write makes
    } cases[] = {
        {"absolute", dir_ / "dotfiles" / "a.ini", dir_ / "dotfiles" / "a.ini"},
        {"relative to the link's folder", "dotfiles/b.ini", dir_ / "dotfiles" / "b.ini"},
        {"into a folder yet to be made", dir_ / "new" / "c.ini", dir_ / "new" / "c.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto link = dir_ / "LAMPSTEP.INI";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(c.linkTo, link);
        ASSERT_TRUE(WritePrivateProfileString("Lampstep", "x", "1", link));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(Read(c.created), "[Lampstep]\r\nx=1\r\n");
        EXPECT_EQ(GetPrivateProfileInt("Lampstep", "x", 0, link), 1);
    }
    // A chain of links leads to the file too; a loop leads nowhere and is refused.
    std::filesystem::create_symlink(dir_ / "LAMPSTEP.INI", dir_ / "chain.ini");
    ASSERT_TRUE(WritePrivateProfileString("Lampstep", "y", "2", dir_ / "chain.ini"));
    EXPECT_EQ(Read(dir_ / "new" / "c.ini"), "[Lampstep]\r\nx=1\r\ny=2\r\n");
    std::filesystem::create_symlink(dir_ / "loop2.ini", dir_ / "loop1.ini");
    std::filesystem::create_symlink(dir_ / "loop1.ini", dir_ / "loop2.ini");
    EXPECT_FALSE(WritePrivateProfileString("Lampstep", "x", "1", dir_ / "loop1.ini"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "loop1.ini"));
}

// A process that has ended, whose id a scratch file may still bear.
pid_t EndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A writer killed between writing its scratch copy and renaming it leaves a whole copy of the
// settings behind; the next write removes those of ended processes, and only those.
TEST_F(ProfileTest, AWriteRemovesTheScratchCopiesOfEndedWriters) {
    const auto file = Write("[A]\r\nx=1\r\n");
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> litter = {".test.ini.tmp" + ended};
    const std::vector<std::string> kept = {".test.ini.tmp" + running, ".test.ini.tmp" + ended + "x",
                                           ".other.ini.tmp" + ended, ".test.ini.tmp"};
    for (const auto& name : litter) Write("[A]\r\nx=old\r\n", name);
    for (const auto& name : kept) Write("[A]\r\nx=old\r\n", name);
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", file));
    for (const auto& name : litter) EXPECT_FALSE(std::filesystem::exists(dir_ / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir_ / name)) << name;
    EXPECT_EQ(Read(file), "[A]\r\nx=2\r\n");
}

// Why a write was refused, for the message that tells the user; the file stays as it was.
TEST_F(ProfileTest, ARefusedWriteSaysWhyAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path()> make;
        int why;
    } cases[] = {
        {"read-only", [&] {
             const auto file = Write("[A]\r\nx=1\r\n", "ro.ini");
             ::chmod(file.c_str(), 0444);
             return file;
         }, EACCES},
        {"a folder in its place", [&] {
             std::filesystem::create_directory(dir_ / "folder.ini");
             return dir_ / "folder.ini";
         }, EISDIR},
        {"full disk", [&] { return Write("[A]\r\nx=1\r\n", "full.ini"); }, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = c.make();
        const std::string before = std::filesystem::is_regular_file(file) ? Read(file) : "";
        errno = 0;
        bool written = true;
        {
            std::optional<testing::FullDisk> full;
            if (c.why == EFBIG) full.emplace(12);
            written = WritePrivateProfileStrings("A", {{"x", "2"}, {"y", "3"}}, file);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(errno, c.why) << std::strerror(errno);
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_EQ(Read(file), before);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "two\nlines", dir_ / "x.ini"));
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(ProfileTest, UnreadableFileIsNotReplaced) {
    // A folder in the file's place cannot be read, even by root.
    std::filesystem::create_directory(dir_ / "folder.ini");
    EXPECT_FALSE(WritePrivateProfileString("A", "y", "2", dir_ / "folder.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.ini"));
    if (::geteuid() == 0) return;
    const auto file = Write("[A]\r\nx=1\r\n");
    ::chmod(file.c_str(), 0);
    EXPECT_FALSE(WritePrivateProfileString("A", "y", "2", file));
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(Read(file), "[A]\r\nx=1\r\n");
}

TEST_F(ProfileTest, LookupsTrimTheNamesTheyAreGivenAsWritesDo) {
    // A package file name that starts with a blank makes such a key name.
    const auto file = dir_ / "trim.ini";
    ASSERT_TRUE(WritePrivateProfileString(" Lampstep\t", " verses.lsp_fontsize", "14", file));
    EXPECT_EQ(Read(file), "[Lampstep]\r\nverses.lsp_fontsize=14\r\n");
    const std::pair<const char*, const char*> queries[] = {
        {" Lampstep\t", " verses.lsp_fontsize"}, {"Lampstep", "verses.lsp_fontsize \t"}, {"\tlampstep ", "VERSES.LSP_FONTSIZE"}};
    for (const auto& [section, key] : queries) {
        SCOPED_TRACE(std::string("[") + section + "]" + key);
        EXPECT_EQ(GetPrivateProfileInt(section, key, 10, file), 14);
        EXPECT_EQ(GetPrivateProfileString(section, key, "", 10, file), "14");
        EXPECT_EQ(ProfileSnapshot::Read(file).GetInt(section, key, 10), 14);
    }
    EXPECT_EQ(GetPrivateProfileInt(" ", " ", 10, file), 10);
}

TEST_F(ProfileTest, ReadOnlyFileIsNotWritten) {
    // The owner's write bit decides, as the read-only attribute does on Windows: root is refused
    // too, although it could write the file.
    struct Case {
        mode_t mode;
        bool written;
    } cases[] = {{0444, false}, {0466, false}, {0400, false}, {0644, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto file = Write("[A]\r\nx=1\r\n");
        std::filesystem::remove(dir_ / "link.ini");
        std::filesystem::create_symlink(file, dir_ / "link.ini");
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        EXPECT_EQ(WritePrivateProfileString("A", "x", "2", dir_ / "link.ini"), c.written);
        EXPECT_EQ(WritePrivateProfileString("A", "y", "3", file), c.written);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        ::chmod(file.c_str(), 0600);
        EXPECT_EQ(Read(file), c.written ? "[A]\r\nx=2\r\ny=3\r\n" : "[A]\r\nx=1\r\n");
        EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.ini"));
    }
}

// A FIFO that hands a profile text to whoever opens it for reading, so that a reader blocking on
// it gets the text and returns rather than hanging the test. Its end opens the FIFO for reading
// itself, which lets the feeding thread finish whatever happened.
class FifoFeeder {
public:
    FifoFeeder(std::filesystem::path path, std::string text) : path_(std::move(path)) {
        if (!std::filesystem::is_fifo(path_)) {
            EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        }
        previousSigpipe_ = std::signal(SIGPIPE, SIG_IGN);  // the reader may be gone by the write
        thread_ = std::thread([this, text = std::move(text)] {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
            ::close(fd);
        });
    }
    ~FifoFeeder() {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (fd >= 0) ::close(fd);
        std::signal(SIGPIPE, previousSigpipe_);
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

private:
    std::filesystem::path path_;
    std::thread thread_;
    void (*previousSigpipe_)(int) = nullptr;
};

TEST_F(ProfileTest, OnlyRegularFilesAreReadOrWritten) {
    const auto fifo = dir_ / "fifo.ini";
    {
        FifoFeeder feeder(fifo, "[A]\r\nx=fed\r\n");
        EXPECT_EQ(GetPrivateProfileString("A", "x", "missing", 20, fifo), "missing");
    }
    {
        FifoFeeder feeder(dir_ / "other.ini", "[A]\r\nx=fed\r\n");
        std::filesystem::create_symlink(dir_ / "other.ini", dir_ / "link.ini");
        EXPECT_EQ(GetPrivateProfileInt("A", "x", 7, dir_ / "link.ini"), 7);
    }
    {
        FifoFeeder feeder(fifo, "[A]\r\nx=fed\r\n");
        EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", fifo));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "other.ini"));
}

TEST_F(ProfileTest, WritersInSeveralProcessesKeepEachOthersKeys) {
    const auto file = dir_ / "shared.ini";
    constexpr int kProcesses = 4;
    constexpr int kKeysEach = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k)
                ok &= WritePrivateProfileString("S", "p" + std::to_string(p) + "k" + std::to_string(k),
                                                std::to_string(k), file);
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(GetPrivateProfileInt("S", "p" + std::to_string(p) + "k" + std::to_string(k), -1, file), k);
}

}  // namespace
}  // namespace lampstep
