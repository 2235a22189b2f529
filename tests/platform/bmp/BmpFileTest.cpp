// The BMP header checks and the reading of BMP files, on files built here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "platform/bmp/BmpFile.h"
#include "tests/platform/bmp/BmpFixture.h"

namespace lampstep {
namespace {

namespace fs = std::filesystem;
using namespace lampstep::bmp_fixture;

// Wraps the bytes as characters without copying them, so the view is only good while the vector
// lives and keeps its size.
std::string_view View(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }
// Why the headers were refused; empty when they passed.
std::string Problem(const Result<BmpLayout>& check) { return check ? std::string() : check.Error().Message(); }
// Hands CheckBmpHeaders the view together with b.size(), so each case is judged on exactly the
// bytes it built, with nothing beyond them.
Result<BmpLayout> Check(const Bytes& b) { return CheckBmpHeaders(View(b), b.size()); }

// Each case starts from a sound 4 by 4 bitmap of 24 bits and changes one thing, or swaps in
// another buffer, and must be refused with exactly the given message. The unspoiled file is 102
// bytes: rows of 4 × 3 = 12 bytes, already a multiple of 4, times 4 rows after a 54-byte header.
TEST(BmpHeaders, RefusesWhatIsNotASensibleBitmap) {
    struct Case {
        const char* name;
        // spoil takes the buffer by reference. It may edit fields in place, resize the buffer, or
        // replace it wholesale, as the 108 and 124 byte cases do.
        std::function<void(Bytes&)> spoil;
        const char* problem;
    };
    // Read together, the last cases show the order of the first checks. An empty buffer is too
    // short, but five bytes of text are refused as not a bitmap while the two bytes "BM" are too
    // short, so the signature is judged as soon as two bytes exist and the length only after it.
    // 0xFFFFFFF0 read as a signed width is -16, and 0x80000000 is the most negative height, which
    // has no positive counterpart.
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] = 'X'; }, "it is not a bitmap file"},
        {"header of 20 bytes", [](Bytes& b) { Put32(b, kInfoSizeAt, 20); }, "its bitmap header is of an unknown kind"},
        {"header of 64 bytes", [](Bytes& b) { Put32(b, kInfoSizeAt, 64); }, "its bitmap header is of an unknown kind"},
        {"header of 56 bytes", [](Bytes& b) { Put32(b, kInfoSizeAt, 56); }, "its bitmap header is of an unknown kind"},
        // The larger headers with the same limits.
        {"108 bytes, cut short", [](Bytes& b) { b = BmpWithHeader(108, 4, 4); b.resize(100); }, "the file is too short"},
        {"124 bytes, too many pixels",
         [](Bytes& b) { b = BmpWithHeader(124, 4, 4); Put32(b, kWidthAt, 8000); Put32(b, kHeightAt, 8000); },
         "its dimensions are out of range"},
        {"124 bytes, rows cut short", [](Bytes& b) { b = BmpWithHeader(124, 4, 4); b.resize(b.size() - 1); },
         "its pixel rows are cut short"},
        {"108 bytes, two planes", [](Bytes& b) { b = BmpWithHeader(108, 4, 4); Put16(b, kPlanesAt, 2); },
         "its plane count is not 1"},
        {"124 bytes, PNG inside", [](Bytes& b) { b = BmpWithHeader(124, 4, 4); Put32(b, kCompressionAt, 5); },
         "its colour depth or compression is not supported"},
        {"two planes", [](Bytes& b) { Put16(b, kPlanesAt, 2); }, "its plane count is not 1"},
        {"no planes", [](Bytes& b) { Put16(b, kPlanesAt, 0); }, "its plane count is not 1"},
        {"5 bits", [](Bytes& b) { Put16(b, kBitCountAt, 5); }, "its colour depth or compression is not supported"},
        {"run lengths of 24 bits", [](Bytes& b) { Put32(b, kCompressionAt, 1); },
         "its colour depth or compression is not supported"},
        {"JPEG inside", [](Bytes& b) { Put32(b, kCompressionAt, 4); }, "its colour depth or compression is not supported"},
        {"no width", [](Bytes& b) { Put32(b, kWidthAt, 0); }, "its dimensions are out of range"},
        {"negative width", [](Bytes& b) { Put32(b, kWidthAt, 0xFFFFFFF0u); }, "its dimensions are out of range"},
        {"no height", [](Bytes& b) { Put32(b, kHeightAt, 0); }, "its dimensions are out of range"},
        {"height of INT32_MIN", [](Bytes& b) { Put32(b, kHeightAt, 0x80000000u); }, "its dimensions are out of range"},
        {"too wide", [](Bytes& b) { Put32(b, kWidthAt, 100000); }, "its dimensions are out of range"},
        {"too many pixels", [](Bytes& b) { Put32(b, kWidthAt, 8000); Put32(b, kHeightAt, 8000); },
         "its dimensions are out of range"},
        {"palette larger than the depth", [](Bytes& b) { Put16(b, kBitCountAt, 8); Put32(b, kColorsUsedAt, 257); },
         "its colour table is too large"},
        {"palette beyond the end", [](Bytes& b) { Put32(b, kColorsUsedAt, 0xFFFFFFFFu); }, "its pixel rows are missing"},
        {"rows beyond the end", [](Bytes& b) { Put32(b, kBitsOffsetAt, 0xFFFFFFF0u); }, "its pixel rows are missing"},
        {"rows cut short", [](Bytes& b) { b.resize(b.size() - 5); }, "its pixel rows are cut short"},
        {"header cut short", [](Bytes& b) { b.resize(30); }, "the file is too short"},
        {"file header only", [](Bytes& b) { b.resize(14); }, "the file is too short"},
        {"empty", [](Bytes& b) { b.clear(); }, "the file is too short"},
        {"a short text", [](Bytes& b) { b = Bytes{'n', 'o', 't', 'e', 's'}; }, "it is not a bitmap file"},
        {"\"BM\" alone", [](Bytes& b) { b.resize(2); }, "the file is too short"},
    };
    for (const Case& c : cases) {
        // A fresh bitmap for each case, so no spoiling carries over into the next.
        Bytes b = Bmp(4, 4);
        c.spoil(b);
        // The case name is streamed into the failure message, since all cases share this one
        // assertion.
        EXPECT_EQ(Problem(Check(b)), c.problem) << c.name;
    }
}

// Each accepted file must yield the layout given field by field, in the order compared below.
// These fields are whether the header is the 12-byte core kind, width, height, bit count,
// compression, where the colour table ends, where the rows start and how many bytes they take. Row
// size is ((width × bits + 31) / 32) × 4.
TEST(BmpHeaders, FindTheRowsAndTheirSize) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(Bytes&)> change;
        BmpLayout expected;
    };
    const auto none = [](Bytes&) {};
    // The cases cover core headers and Windows headers of 40, 108 and 124 bytes. A core 2 by 2
    // picture has rows of ((2 × 24 + 31) / 32) × 4 = 8 bytes, 16 in all, right after 14 + 12 = 26
    // bytes of headers. A negative height, as in the top-down case, comes back as its size.
    const Case cases[] = {
        // 3 pixels of 24 bits make rows of 12 bytes with padding.
        {"24 bits", Bmp(3, 2), none, {false, 3, 2, 24, kBmpRgb, 54, 54, 24}},
        {"core header", Bmp(2, 2, true), none, {true, 2, 2, 24, kBmpRgb, 26, 26, 16}},
        {"rows after a gap", Bmp(2, 2, false, 6), none, {false, 2, 2, 24, kBmpRgb, 54, 60, 16}},
        // An offset that points into the header is not followed: the rows follow the table.
        {"offset into the header", Bmp(2, 2), [](Bytes& b) { Put32(b, kBitsOffsetAt, 0); },
         {false, 2, 2, 24, kBmpRgb, 54, 54, 16}},
        // The larger headers hold their masks: the rows follow them directly.
        {"108 bytes", BmpWithHeader(108, 3, 2), none, {false, 3, 2, 24, kBmpRgb, 122, 122, 24}},
        {"124 bytes with bit fields", BmpWithHeader(124, 3, 2, 32), none,
         {false, 3, 2, 32, kBmpBitFields, 138, 138, 24}},
        {"40 bytes with bit fields", Bmp(2, 2), [](Bytes& b) {
             Put16(b, kBitCountAt, 32);
             Put32(b, kCompressionAt, kBmpBitFields);
             // Three 4-byte masks follow the 40-byte header, so the table ends at 54 + 12 = 66 and
             // the two rows of 2 × 4 bytes end at 82. The stored offset of 54 points into the
             // masks and is passed over.
             b.resize(54 + 12 + 16);
         }, {false, 2, 2, 32, kBmpBitFields, 66, 66, 16}},
        {"rows top down", Bmp(2, 2), [](Bytes& b) { Put32(b, kHeightAt, static_cast<std::uint32_t>(-2)); },
         {false, 2, 2, 24, kBmpRgb, 54, 54, 16}},
        // 1 bit: a full table of 2 colours, rows of 4 bytes.
        {"1 bit", Bmp(9, 3), [](Bytes& b) { Put16(b, kBitCountAt, 1); }, {false, 9, 3, 1, kBmpRgb, 62, 62, 12}},
        // 8 bits with 16 colours used; run lengths take the rest of the file.
        {"run lengths of 8 bits", Bmp(8, 8), [](Bytes& b) {
             Put16(b, kBitCountAt, 8);
             Put32(b, kCompressionAt, kBmpRle8);
             // 16 colours of 4 bytes end the table at 54 + 64 = 118. The file built by Bmp(8, 8)
             // is 54 + 8 × 24 = 246 bytes, so the compressed rows are the 128 bytes from 118 to
             // the end, not a size computed from width and height.
             Put32(b, kColorsUsedAt, 16);
         }, {false, 8, 8, 8, kBmpRle8, 118, 118, 54 + 192 - 118}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels every failure inside this iteration with the case name, including
        // those from ASSERT_TRUE.
        SCOPED_TRACE(c.name);
        Bytes b = c.bytes;
        c.change(b);
        const Result<BmpLayout> check = Check(b);
        // Stops the test before a refused result is dereferenced, and the streamed message
        // explains the refusal.
        ASSERT_TRUE(check) << Problem(check);
        const BmpLayout& l = *check;
        const BmpLayout& e = c.expected;
        EXPECT_EQ(l.core, e.core);
        EXPECT_EQ(l.width, e.width);
        EXPECT_EQ(l.height, e.height);
        EXPECT_EQ(l.bitCount, e.bitCount);
        EXPECT_EQ(l.compression, e.compression);
        EXPECT_EQ(l.colorTableEnd, e.colorTableEnd);
        EXPECT_EQ(l.bitsOffset, e.bitsOffset);
        EXPECT_EQ(l.bitsSize, e.bitsSize);
    }
}

// Gives each test its own directory under the system temporary one, named with the process id so
// test processes running at once do not meet. The directory is deleted afterwards with everything
// in it.
class BmpFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lampstep-bmp-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(const std::string& name, const Bytes& data) {
        const fs::path path = dir_ / name;
        // The stream is a temporary, so it is closed, and its bytes flushed, at the end of this
        // statement, before the path is handed to the reader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path;
    }
    fs::path dir_;
};

// Bmp(2, 2) is 54 + 2 × 8 = 70 bytes. With the offset pointing at byte 3, inside the header, the
// reader must still take the rows from 54, stop at byte 70 and leave the 1000 trailing bytes out.
// The copy it returns must hold 54 in the offset field.
TEST_F(BmpFiles, ReadsUpToTheEndOfTheRowsWithTheOffsetMadeExplicit) {
    Bytes b = Bmp(2, 2);
    Put32(b, kBitsOffsetAt, 3);  // pointing into the header
    const std::size_t rowsEnd = b.size();
    b.resize(b.size() + 1000, 0xAB);  // trailing bytes are none of the picture's
    const Result<BmpFile> file = ReadBmpFile(Write("a.lsr", b));
    ASSERT_TRUE(file) << file.Error().Message();
    ASSERT_EQ(file->bytes.size(), rowsEnd);
    // The expected bytes are the original ones with the offset field set to where the rows really
    // start.
    Put32(b, kBitsOffsetAt, 54);
    EXPECT_EQ(file->bytes, std::string(View(b).substr(0, rowsEnd)));
}

// A missing path and a directory both fail at opening. A file one byte short gets the same message
// the header check gives.
TEST_F(BmpFiles, RefusesFilesThatCannotBeReadWhole) {
    auto problem = [](const fs::path& path) {
        const Result<BmpFile> file = ReadBmpFile(path);
        return file ? std::string() : file.Error().Message();
    };
    EXPECT_EQ(problem(dir_ / "missing.lsr"), "the file cannot be opened");
    fs::create_directory(dir_ / "folder.lsr");
    EXPECT_EQ(problem(dir_ / "folder.lsr"), "the file cannot be opened");
    Bytes truncated = Bmp(4, 4);
    truncated.resize(truncated.size() - 1);
    EXPECT_EQ(problem(Write("cut.lsr", truncated)), "its pixel rows are cut short");
    // A huge file is refused from its size alone (sparse here: nothing is written or read).
    const fs::path huge = Write("huge.lsr", Bmp(2, 2));
    // Its first 70 bytes still form a sound bitmap, so only the size can cause the refusal.
    fs::resize_file(huge, kBmpMaxFileSize + 1);
    EXPECT_EQ(problem(huge), "the file is too large");
}

}  // namespace
}  // namespace lampstep
