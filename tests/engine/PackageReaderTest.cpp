// Reading one day's entry and the description of packages built in code, and surviving
// packages that break the format's limits.
#include "engine/PackageReader.h"

#include <functional>

#include "engine/DaySelection.h"
#include "tests/engine/EngineFixture.h"

namespace lampstep {
namespace {

using testing::EngineTest;
using testing::MakeImage;
using testing::ReadFile;
using testing::WriteFile;

using Nodes = std::vector<std::string>;

// Keeps only each node's text, in order, so an entry can be compared with a plain list of strings.
Nodes TextOf(const PackageEntry& entry) {
    Nodes nodes;
    for (const auto& n : entry.Text) nodes.push_back(n.text);
    return nodes;
}

class ReaderTest : public EngineTest {
protected:
    // Title and Trailer start as "stale" so each check on them sees a value ReadDayEntry wrote: a
    // case that expects an empty trailer fails if the old one is left in place. A null output asks
    // for no text output.
    PackageEntry Read(const std::filesystem::path& path, std::string* output = nullptr) {
        PackageEntry entry;
        entry.Title = "stale";
        entry.Trailer = "stale";
        ReadDayEntry(state_, path, entry, output);
        return entry;
    }
};

TEST_F(ReaderTest, CleansTranslatesAndSplitsTheTrailer) {
    // kind is the package's kind byte and marker its trailer marker; chunks are the raw nodes
    // stored for day 0. In "split across the last two nodes" the last two nodes read as
    // "abc|defg", the text after the last '|' becomes the trailer "defg", and the nodes keep
    // "abc". In "marker only in an early node" the marker lies outside the last two nodes, so
    // nothing is split.
    struct Case {
        const char* name;
        std::uint8_t kind;
        char marker;
        Nodes chunks;
        Nodes text;
        std::string trailer;
        bool quiz = false;
    } cases[] = {
        {"kind 1 is code page 437", 1, 0, {"caf\x82"}, {"caf\xE9"}, ""},
        {"kind 0 is already ANSI", 0, 0, {"caf\x82"}, {"caf\x82"}, ""},
        {"kind 11 is already ANSI", 11, 0, {"caf\x82"}, {"caf\x82"}, ""},
        {"kind 1 box drawing has no counterpart", 1, 0, {"\xC9\xCD\xF8"}, {"\xA4=\xB0"}, ""},
        {"line breaks vanish", 0, 0, {"abc\r\ndef\t\x1F"}, {"abcdef"}, ""},
        {"a NUL ends the text", 0, 0, {std::string("ab\0cd", 5)}, {"ab"}, ""},
        {"dash marker", 0, '-', {"abc-def"}, {"abc"}, "- def"},
        {"dash keeps blanks after it", 0, '-', {"abc- def"}, {"abc"}, "-  def"},
        {"last occurrence counts", 0, '-', {"a-b-c"}, {"a-b"}, "- c"},
        {"split across the last two nodes", 0, '|', {"abc|de", "fg"}, {"abc"}, "defg"},
        {"marker only in an early node", 0, '|', {"a|b", "c", "d"}, {"a|b", "c", "d"}, ""},
        {"marker in the last node wins", 0, '|', {"a|b", "c|d"}, {"a|b", "c"}, "d"},
        {"quiz without answer", 0, '\\', {"Why?"}, {"Why?"}, "", true},
        {"quiz with answer", 0, '\\', {"Q?\\A"}, {"Q?"}, "A", true},
        {"tilde marker dropped", 0, '~', {"x~y"}, {"x"}, "y"},
        {"marker below 0x20 never splits", 0, '\n', {"abc\ndef"}, {"abcdef"}, ""},
        {"marker compared after translation", 1, '\xE9', {"abc\x82" "def"}, {"abc"}, "def"},
        {"joined trailer cut to 255", 0, '|', {"x|" + std::string(253, 'a'), std::string(255, 'b')}, {"x"},
         std::string(253, 'a') + std::string(2, 'b')},
        {"dash rework cut to 255", 0, '-', {"x-" + std::string(253, 'a')}, {"x"}, "- " + std::string(253, 'a')},
        {"dash rework of a full node", 0, '-', {"-" + std::string(254, 'a')}, {""}, "- " + std::string(253, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage({"Verses"}, c.marker, c.kind);
        image.Days[0] = c.chunks;
        const auto path = AddPackage("p.lsp", image);
        // state_ is shared between cases, so day and quiz flag are reset; a quiz case would
        // otherwise leave QuizPresent at 1 for the next.
        state_.DayIndex = 0;
        state_.QuizPresent = 0;
        const PackageEntry entry = Read(path);
        // The last three cases hold the trailer to 255 bytes. 253 'a's joined with 255 'b's keep
        // only two 'b's. The dash form puts a blank after the '-', so a 254-byte tail loses its
        // last 'a' and "- " plus 253 'a's makes 255.
        EXPECT_EQ(TextOf(entry), c.text);
        EXPECT_EQ(entry.Trailer, c.trailer);
        // TrailerKind is the package's marker even where nothing is split off, as in the quiz
        // without answer or the marker below 0x20.
        EXPECT_EQ(entry.TrailerKind, c.marker);
        // Only the backslash marker sets QuizPresent, with an answer or without one.
        EXPECT_EQ(state_.QuizPresent, c.quiz ? 1 : 0);
        EXPECT_EQ(entry.Title, "Verses");
    }
}

// Control bytes and code page 437 letters are found wherever they stand in a longer text, the
// bytes just outside their ranges left alone.
TEST_F(ReaderTest, CleansEveryPositionOfALongText) {
    struct Case {
        std::uint8_t kind;
        char byte;
        const char* becomes;  // nullptr: removed
    } cases[] = {
        {0, '\x01', nullptr}, {0, '\x1F', nullptr}, {1, '\x1F', nullptr}, {0, ' ', " "},    {0, '\x7F', "\x7F"},
        {0, '\x82', "\x82"}, {1, '\x82', "\xE9"}, {1, '\xFF', "\xA4"}, {1, '\x7F', "\x7F"},
    };
    // The byte goes in at each of the 27 positions, from before the first letter to after the
    // last, so cleaning is checked at both ends as well as inside.
    const std::string plain = "abcdefghijklmnopqrstuvwxyz";
    for (const Case& c : cases) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::to_string(static_cast<unsigned char>(c.byte)) + " at " +
                         std::to_string(at));
            auto image = MakeImage({"Verses"}, 0, c.kind);
            image.Days[0] = {plain.substr(0, at) + c.byte + plain.substr(at)};
            state_.DayIndex = 0;
            const PackageEntry entry = Read(AddPackage("p.lsp", image));
            // 0x01 and 0x1F go under both kinds. Space and 0x7F, just outside that range, stay,
            // and kind 1 leaves 0x7F as it is because it lies below 0x80.
            EXPECT_EQ(TextOf(entry), (Nodes{plain.substr(0, at) + (c.becomes ? c.becomes : "") + plain.substr(at)}));
        }
    }
}

TEST_F(ReaderTest, OnlyAcceptedKindsAreRead) {
    auto image = MakeImage({"Verses"}, '-');
    image.Days[0] = {"text"};
    // The package is built once; only its first byte, the kind, changes between the 256 runs.
    auto bytes = *BuildPackageBytes(image);
    for (int kind = 0; kind < 256; ++kind) {
        SCOPED_TRACE(kind);
        bytes[0] = static_cast<char>(kind);
        WriteFile(state_.packageDir / "k.lsp", bytes);
        const PackageEntry entry = Read(state_.packageDir / "k.lsp");
        // Twelve kinds pass: 0, 1 and 2, plus 10, 11, 12, 20, 21, 22, 30, 31 and 32.
        const bool accepted = kind == 0 || kind == 1 || kind == 2 || (kind >= 10 && kind <= 32 && kind % 10 <= 2);
        EXPECT_EQ(HasDayText(entry), accepted);
        // A rejected kind gives no text and a TrailerKind of 0, so no marker is taken from it
        // either.
        EXPECT_EQ(entry.TrailerKind, accepted ? '-' : 0);
    }
}

// An entry read again, as a day step reads into the day before's entries, holds the new day
// alone: no node, trailer or title of the old one is left over, whatever their lengths.
TEST_F(ReaderTest, AnEntryReadAgainHoldsOnlyTheNewDay) {
    auto image = MakeImage({"One", "Two", "Three"}, '-');
    image.Days[0] = {std::string(200, 'a'), std::string(200, 'b'), "c-Long reference 1:1"};
    image.Days[1] = {"x"};
    image.Days[2] = {"p", "q-r"};
    image.Days[3] = {std::string(1, '\0'), "hidden"};
    const auto path = AddPackage("p.lsp", image);
    PackageEntry reused;
    // The order goes from long days to short ones and back, with -1 standing for a failed read in
    // the middle. This covers each shrink and the read after a failure.
    for (const int day : {0, 1, 0, 2, 3, 0, -1, 2}) {
        SCOPED_TRACE(day);
        state_.DayIndex = static_cast<std::int16_t>(day);
        // A negative day reads a file that does not exist, so the failed read must leave the
        // reused entry the same as a new entry after that read.
        const auto from = day < 0 ? state_.packageDir / "missing.lsp" : path;
        ReadDayEntry(state_, from, reused, nullptr);
        // The expected values come from a read into a new entry, so no day's result is spelled out
        // here.
        const PackageEntry fresh = Read(from);
        EXPECT_EQ(TextOf(reused), TextOf(fresh));
        EXPECT_EQ(reused.Trailer, fresh.Trailer);
        EXPECT_EQ(reused.TrailerKind, fresh.TrailerKind);
        EXPECT_EQ(reused.Title, fresh.Title);
    }
}

TEST_F(ReaderTest, ChoosesTheDayAndItsTitle) {
    // Outside a reading plan, the day read is DayIndex and the title rotates through the three
    // titles by it: 10 mod 3 is 1, giving "B". A first title starting with "Through the Bible"
    // makes a plan, counted from PlanOffset and wrapped in 365: 3 - 10 is -7, read as day 358,
    // titled "B"; 100 - 364 is -264, read as day 101, titled "C".
    struct Case {
        const char* name;
        const char* firstTitle;
        std::int16_t method;
        int dayIndex, planOffset;
        int dayRead;  // -1: no entry
        const char* title;
    } cases[] = {
        {"titles rotate by day", "A", kQuoteDate, 10, 0, 10, "B"},
        {"day 365 runs up to the description", "A", kQuoteDate, 365, 0, 365, "C"},
        {"reading plan counts from its start", "Through the Bible (NIV)", kQuoteDate, 3, 10, 358, "B"},
        {"reading plan has 365 days", "Through the Bible", kQuoteDate, 365, 0, 0, "Through the Bible"},
        {"reading plan wraps forward", "Through the Bible", kQuoteDate, 100, 364, 101, "C"},
        {"reading plan only by date", "Through the Bible", kQuoteIncrement, 3, 0, -1, ""},
        {"reading plan not at random", "Through the Bible", kQuoteRandom, 3, 0, -1, ""},
        {"short prefix is no plan", "Through the Bibl", kQuoteIncrement, 3, 10, 3, "Through the Bibl"},
        {"prefix is case-sensitive", "through the Bible", kQuoteRandom, 3, 10, 3, "through the Bible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage({c.firstTitle, "B", "C"});
        // Each day's text names its own index, so the check at the end shows which day was read.
        for (std::size_t d = 0; d < kPackageDays; ++d) image.Days[d] = {"day " + std::to_string(d), "."};
        image.Description = "description";
        const auto path = AddPackage("p.lsp", image);
        state_.settings.QuoteMethod = c.method;
        state_.settings.PlanOffset = static_cast<std::int16_t>(c.planOffset);
        state_.DayIndex = static_cast<std::int16_t>(c.dayIndex);
        const PackageEntry entry = Read(path);
        // A plan under Increment or Random gives no entry. A title one letter short, or differing
        // in case, is no plan, and PlanOffset is then ignored.
        if (c.dayRead < 0) {
            EXPECT_FALSE(HasDayText(entry));
            continue;
        }
        EXPECT_EQ(TextOf(entry), (Nodes{"day " + std::to_string(c.dayRead), "."}));
        EXPECT_EQ(entry.Title, c.title);
    }
}

TEST_F(ReaderTest, WritesTheTextOutputLines) {
    struct Case {
        const char* name;
        char marker;
        Nodes chunks;
        std::string expected;
        const char* title = "T";
    } cases[] = {
        {"trailer after a blank", '-', {"ab", "cd-x"}, "T\r\nabcd - x\r\n"},
        {"line feed in the title", 0, {"ab"}, "One\r\nTwo\r\n\r\nab\r\n", "One\nTwo\n"},
        {"CR LF in the title stays one break", 0, {"ab"}, "One\r\nTwo\r\nab\r\n", "One\r\nTwo"},
        {"marker without trailer ends in a blank", '|', {"abc"}, "T\r\nabc \r\n"},
        {"no marker", 0, {"ab", "c"}, "T\r\nabc\r\n"},
        {"emptied by cleaning is still written", 0, {"\r\n"}, "T\r\n\r\n"},
        {"emptied by the split is still written", '|', {"|all"}, "T\r\n all\r\n"},
        {"empty first chunk writes nothing", 0, {"", "later"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage({c.title}, c.marker);
        image.Days[0] = c.chunks;
        const auto path = AddPackage("p.lsp", image);
        state_.DayIndex = 0;
        std::string output;
        // Output is written only while SaveFile is set; the second read, with it cleared, must
        // leave the cleared string empty.
        state_.settings.SaveFile = 1;
        Read(path, &output);
        // A LF in the title becomes CR LF, so a title ending in LF leaves an empty line before the
        // text; CR LF is not doubled. An empty first node gives no output at all, even with a
        // later node.
        EXPECT_EQ(output, c.expected);
        state_.settings.SaveFile = 0;
        output.clear();
        Read(path, &output);
        EXPECT_EQ(output, "");
    }
}

// Patches a built package: the offset table entry i of a package with n titles.
void SetOffset(std::string& bytes, std::size_t titles, std::size_t i, std::uint32_t value) {
    // Four bytes, least significant first: 0xFFFFFFF0 is written as F0 FF FF FF.
    const std::size_t at = OffsetTablePosition(titles) + 4 * i;
    for (int b = 0; b < 4; ++b) bytes[at + static_cast<std::size_t>(b)] = static_cast<char>(value >> (8 * b));
}

TEST_F(ReaderTest, SurvivesPackagesOutsideTheFormat) {
    auto image = MakeImage({"Verses"});
    image.Days[0] = {"first", "second"};
    image.Days[1] = {"next"};
    const std::string good = *BuildPackageBytes(image);
    // The file cuts below are measured from this header size for one title.
    const std::size_t day0 = HeaderSize(1);
    struct Case {
        const char* name;
        std::function<void(std::string&)> patch;
        Nodes text;  // empty: no entry
        std::string title = "Verses";
    } cases[] = {
        {"intact", [](std::string&) {}, {"first", "second"}},
        {"title count 0", [](std::string& b) { b[3] = 0; }, {}},
        {"title count -1", [](std::string& b) { b[3] = '\xFF'; }, {}},
        {"title count 8", [](std::string& b) { b[3] = 8; }, {}},
        {"title length above 40 stays in its slot", [](std::string& b) { b[4] = '\xC8'; }, {"first", "second"}},
        {"day offset past the end", [&](std::string& b) { SetOffset(b, 1, 0, 0xFFFFFFF0u); }, {}},
        {"end offset past the end",
         [&](std::string& b) { SetOffset(b, 1, 1, 0xFFFFFFFFu); b.resize(day0 + 18); },
         {"first", "second", "next"}},
        {"end offset before the start", [&](std::string& b) { SetOffset(b, 1, 1, 3); }, {"first"}},
        {"file ends inside a chunk", [&](std::string& b) { b.resize(day0 + 9); }, {"first", "se"}},
        {"file ends inside the header", [&](std::string& b) { b.resize(day0 - 1); }, {}},
        {"empty file", [](std::string& b) { b.clear(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        // Byte 3 is the title count: 0, 255 and 8 each give no entry. An end offset past the file
        // reads on to its end and takes day 1's "next" too. A file cut 9 bytes past day0 keeps
        // "first" and two bytes of "second".
        c.patch(bytes);
        WriteFile(state_.packageDir / "bad.lsp", bytes);
        state_.DayIndex = 0;
        const PackageEntry entry = Read(state_.packageDir / "bad.lsp");
        if (c.text.empty()) {
            EXPECT_FALSE(HasDayText(entry));
            continue;
        }
        EXPECT_EQ(TextOf(entry), c.text);
        EXPECT_EQ(entry.Title, c.title);
    }
    // A file that does not exist gives no entry, like a damaged one.
    EXPECT_FALSE(HasDayText(Read(state_.packageDir / "missing.lsp")));
}

TEST_F(ReaderTest, DescriptionLine) {
    struct Case {
        std::string title, description, expected;
    } cases[] = {
        {"Verses", "Daily texts", "Verses: Daily texts"},
        {std::string(40, 't'), std::string(209, 'd'), std::string(40, 't') + ": " + std::string(209, 'd')},
        {std::string(40, 't'), std::string(210, 'd'), std::string(210, 'd')},
        {"Verses", "", "Verses: "},
        {"Raw", "line\r\nbreak", "Raw: line\r\nbreak"},  // shown as stored
    };
    // With a 40-byte title, a 209-byte description still gets the prefix, 251 bytes in all, while
    // a 210-byte one is shown alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto image = MakeImage({c.title, "Second"});
        image.Description = c.description;
        std::string bytes = *BuildPackageBytes(image);
        bytes[0] = 99;  // the kind is not checked here
        WriteFile(state_.packageDir / "d.lsp", bytes);
        EXPECT_EQ(ReadPackageDescription(state_.packageDir / "d.lsp"), c.expected);
    }
    // A missing file and a four-byte file both give an empty line.
    EXPECT_EQ(ReadPackageDescription(state_.packageDir / "missing.lsp"), "");
    WriteFile(state_.packageDir / "short.lsp", std::string("\0\0\0\1", 4));
    EXPECT_EQ(ReadPackageDescription(state_.packageDir / "short.lsp"), "");
}

TEST(OemToAnsi, TableMatchesCodePage437) {
    struct Case {
        unsigned char oem, ansi;
    } cases[] = {{0x80, 0xC7}, {0x82, 0xE9}, {0x9F, 0x83}, {0xA8, 0xBF}, {0xC4, 0xAD}, {0xCD, 0x3D},
                 {0xE1, 0xDF}, {0xE6, 0xB5}, {0xF6, 0xF7}, {0xF8, 0xB0}, {0xFA, 0xB7}, {0xFD, 0xB2}, {0xFF, 0xA4}};
    // The table is indexed from 0x80, so byte 0x82 is entry 2.
    for (const auto& c : cases) EXPECT_EQ(OemToAnsiTable[c.oem - 0x80], c.ansi) << int(c.oem);
}

}  // namespace
}  // namespace lampstep
