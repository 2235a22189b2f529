// The strict reader of whole packages against the day reader: on every file the strict one
// accepts, both give the same entries, titles and description; and the byte helpers of the format.
#include "engine/PackageCheck.h"

#include <functional>

#include "engine/PackageReader.h"
#include "tests/engine/EngineFixture.h"

namespace lampstep {
namespace {

using testing::EngineTest;
using testing::MakeImage;
using testing::WriteFile;

class PackageCheckTest : public EngineTest {
protected:
    // Builds the image, takes it apart again and reads the file with the day reader: "" when the
    // strict reader accepts it and the readers agree.
    std::string CheckAndCompare(const PackageImage& image) {
        const Result<std::string> bytes = BuildPackageBytes(image);
        if (!bytes) return "not built: " + bytes.Error().Message();
        const auto path = state_.packageDir / "edge.lsp";
        // The bytes are written to disk first so that ReaderDisagreement can read the same file
        // with the day reader.
        WriteFile(path, *bytes);
        const Result<PackageImage> inspected = InspectPackage(*bytes);
        // Only the first problem the strict reader lists is reported.
        if (!inspected) return "refused: " + inspected.Error().Problems().front().message;
        return ReaderDisagreement(path, *inspected);
    }
};

TEST_F(PackageCheckTest, TheDayReaderAgreesOnEdgeFiles) {
    const auto everyDay = [](PackageImage& image, const std::function<std::vector<std::string>(std::size_t)>& day) {
        for (std::size_t d = 0; d < kPackageDays; ++d) image.Days[d] = day(d);
    };
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        char marker;
        std::uint8_t kind;
        std::function<void(PackageImage&)> shape;
    } cases[] = {
        {"every day empty", {"Empty"}, 0, 0, [](PackageImage&) {}},
        {"seven rotating titles, day numbers as text", {"a", "b", "c", "d", "e", "f", "g"}, '-', 0,
         [&](PackageImage& image) { everyDay(image, [](std::size_t d) { return std::vector<std::string>{"day-" + std::to_string(d)}; }); }},
        {"kind 1 translates, kind 1 marker after translation", {"Oem"}, '\xE9', 1,
         [&](PackageImage& image) { everyDay(image, [](std::size_t) { return std::vector<std::string>{"caf\x82" "def\xC9\x80"}; }); }},
        {"control bytes, NULs and an empty first chunk", {std::string("Ti\0tle", 6)}, '|', 0,
         [&](PackageImage& image) {
             everyDay(image, [](std::size_t d) {
                 switch (d % 4) {
                     case 0: return std::vector<std::string>{"", "later"};
                     case 1: return std::vector<std::string>{std::string("a\0b", 3), "c|d"};
                     case 2: return std::vector<std::string>{"\r\n\t", "x"};
                     default: return std::vector<std::string>{"a|b", "c", "d"};
                 }
             });
         }},
        {"trailers split over two full chunks up to the limit", {"Split"}, '|', 0,
         [&](PackageImage& image) {
             everyDay(image, [](std::size_t d) {
                 // Each day's trailer is exactly 255 characters: on even days the marker ends the
                 // first chunk and 255 b's follow, and on odd days one z follows the marker and
                 // then 254 b's, which is 1 + 254.
                 return std::vector<std::string>{std::string(254 - d % 2, 'a') + "|" + std::string(d % 2, 'z'),
                                                 std::string(255 - d % 2, 'b')};
             });
         }},
        {"dash rework up to the limit", {"Dash"}, '-', 0,
         [&](PackageImage& image) { everyDay(image, [](std::size_t) { return std::vector<std::string>{"x-" + std::string(253, 'a')}; }); }},
        {"quiz with and without answers", {"Quiz"}, '\\', 0,
         [&](PackageImage& image) {
             everyDay(image, [](std::size_t d) { return std::vector<std::string>{d % 2 ? "Why?" : "Why?\\Because"}; });
         }},
        {"reading plan: day 365 is never read", {"Through the Bible (NIV)", "second"}, 0, 0,
         [&](PackageImage& image) {
             everyDay(image, [](std::size_t d) { return std::vector<std::string>{"portion " + std::to_string(d)}; });
             // Day 365 carries text that the case name says is never shown, and the readers must
             // still agree on the whole file.
             image.Days[365] = {"never shown"};
         }},
        {"many chunks, a long description and bytes after it", {std::string(40, 'T')}, '~', 0,
         [&](PackageImage& image) {
             // Days carry 1 to 20 chunks of 200 bytes, and the description, the bytes after it,
             // the reserved word and the spare offsets are all set; none of these may make the
             // readers differ.
             everyDay(image, [](std::size_t d) { return std::vector<std::string>(1 + d % 20, std::string(200, 'x')); });
             image.Description = std::string(255, 'D');
             image.Trailing = "tail";
             image.Reserved = 0xBEEF;
             image.SpareOffsets = {1, 0xFFFFFFFF, 7};
         }},
        {"short title and description make one line", {"Verses"}, 0, 30,
         [](PackageImage& image) { image.Description = std::string("Daily\0texts", 11); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackageImage image = MakeImage(c.titles, c.marker, c.kind);
        c.shape(image);
        // An empty string means the image was built, accepted by the strict reader, and read the
        // same way by the day reader.
        EXPECT_EQ(CheckAndCompare(image), "");
    }
}

// The trailer buffer holds 255 characters: a day whose trailer grows past that, joined from two
// chunks or by the dash's blank, is outside the format. The day reader cuts it, so the strict
// reader must refuse the file, or the two would show different days.
TEST_F(PackageCheckTest, RefusesTrailersPastTheLimit) {
    // Lengths count what follows the marker across chunks: "x|" plus 253 a's leaves 253, and 255
    // b's make 508; 254 a's then "|" leaves 0 plus 255, exactly the limit; a dash rework turns "-"
    // plus 254 a's into "- " plus 254, which is 256.
    struct Case {
        const char* name;
        char marker;
        std::vector<std::string> chunks;
        std::size_t length;
    } cases[] = {
        {"joined from two chunks", '|', {"x|" + std::string(253, 'a'), std::string(255, 'b')}, 508},
        {"exactly the limit, joined", '|', {std::string(254, 'a') + "|", std::string(255, 'b')}, 255},
        {"a full chunk's dash gains a blank", '-', {"-" + std::string(254, 'a')}, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackageImage image = MakeImage({"Long"}, c.marker);
        image.Days[3] = c.chunks;
        const Result<std::string> bytes = BuildPackageBytes(image);
        ASSERT_TRUE(bytes);
        WriteFile(state_.packageDir / "long.lsp", *bytes);
        // TrailerLength measures day 3 of the image to the length the table lists.
        EXPECT_EQ(TrailerLength(image, 3), c.length);
        const Result<PackageImage> inspected = InspectPackage(*bytes);
        // At or under kTrailerMax the file is accepted, and nothing more is checked for that case.
        if (c.length <= kTrailerMax) {
            EXPECT_TRUE(inspected);
            continue;
        }
        ASSERT_FALSE(inspected);
        const std::size_t day3 = HeaderSize(1) + 3;  // days 0 to 2 are one empty chunk each
        // The message names the byte where day 3 starts, the day, the length found and the limit.
        EXPECT_EQ(inspected.Error().Problems().front().message,
                  "byte " + std::to_string(day3) + ": day 3: the trailer is " + std::to_string(c.length) +
                      " characters long; at most 255 fit");
        // The image as the bytes say, which the strict reader refused: the day reader cuts it.
        EXPECT_NE(ReaderDisagreement(state_.packageDir / "long.lsp", image), "");
    }
}

TEST_F(PackageCheckTest, ADisagreementIsNamed) {
    PackageImage image = MakeImage({"One", "Two"}, '-');
    // With two titles, day index 5 is shown with the second one, so a change to Titles[1] is what
    // the check at that day finds.
    image.Days[5] = {"text-ref"};
    image.Description = "About";
    const auto path = state_.packageDir / "p.lsp";
    WriteFile(path, *BuildPackageBytes(image));
    // The unchanged image agrees; each altered copy below names the first field that differs,
    // quoting the file's value first.
    EXPECT_EQ(ReaderDisagreement(path, image), "");

    PackageImage other = image;
    other.Days[5] = {"text-other"};
    // The dash marker turns "text-ref" into a trailer of "- ref", which is the value the message
    // quotes.
    EXPECT_EQ(ReaderDisagreement(path, other), "day index 5: the trailer is \"- ref\", not \"- other\"");
    other = image;
    other.Titles[1].Text = "Deux";
    EXPECT_EQ(ReaderDisagreement(path, other), "day index 5: the title is \"Two\", not \"Deux\"");
    other = image;
    other.Description = "Else";
    // The description line joins the first title, a colon and a blank, and the description.
    EXPECT_EQ(ReaderDisagreement(path, other), "the description line is \"One: About\", not \"One: Else\"");
    // A file that does not exist is reported as no entry for the day.
    EXPECT_EQ(ReaderDisagreement(state_.packageDir / "missing.lsp", image), "day index 5: the day reader finds no entry");
}

TEST(PackageFormat, LittleEndianNumbersTakeEveryByteUnsigned) {
    // Bytes of 0x80 and 0xFF must come out as large unsigned values, with no sign carried into
    // higher bits.
    struct Case {
        std::string bytes;
        std::uint16_t le16;
        std::uint32_t le32;
    } cases[] = {
        {std::string("\x78\x56\x34\x12", 4), 0x5678, 0x12345678},
        {std::string("\xFF\xFF\xFF\xFF", 4), 0xFFFF, 0xFFFFFFFF},
        {std::string("\x80\x00\x00\x80", 4), 0x0080, 0x80000080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.le32);
        // A leading "?" makes every read start at offset 1, so the offset is exercised and not
        // only position 0.
        const std::string framed = "?" + c.bytes;
        EXPECT_EQ(ReadLe16(framed, 1), c.le16);
        EXPECT_EQ(ReadLe32(framed, 1), c.le32);
        std::string appended;
        AppendLe16(appended, c.le16);
        // Only the last two appended bytes, which come from the high half, are compared.
        AppendLe16(appended, static_cast<std::uint16_t>(c.le32 >> 16));
        EXPECT_EQ(appended.substr(2), c.bytes.substr(2));
        std::string put(6, '.');
        // PutLe32 overwrites four bytes at offset 1 and must leave the dots on either side as they
        // were.
        PutLe32(put, 1, c.le32);
        EXPECT_EQ(put, "." + c.bytes + ".");
        appended.clear();
        AppendLe32(appended, c.le32);
        EXPECT_EQ(appended, c.bytes);
    }
}

}  // namespace
}  // namespace lampstep
