/*
 * Parses a package file's raw bytes into a PackageImage and collects, as text, each way the bytes
 * break the format, prefixing the byte offset concerned where there is one. Inspect reads in
 * order: the kind byte, a little-endian reserved word, a title count, the title slots, the marker
 * byte just before the offset table, the days the table bounds, and the length-prefixed
 * description. It returns early only where a broken field leaves later positions unknown.
 * InspectPackage returns the image only when no problem was found.
 */
#include "tools/lsptool/PackageCheck.h"

namespace lampstep {

namespace {

// At most this many day problems are listed and the rest are only counted, so a wrong offset table
// does not bury the other problems.
constexpr std::size_t kMaxDayProblems = 10;

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

std::string At(std::uint64_t offset) { return "byte " + std::to_string(offset) + ": "; }

// Takes apart what it can, noting each problem on the way.
void Inspect(std::string_view bytes, PackageImage& image, std::vector<std::string>& problems) {
    const std::uint64_t size = bytes.size();
    if (size < 4) {
        problems.push_back("the file is " + std::to_string(size) + " bytes long, too short for a package header");
        return;
    }
    image.Kind = static_cast<std::uint8_t>(bytes[0]);
    if (!IsAcceptedKind(image.Kind))
        problems.push_back(At(0) + "kind " + std::to_string(image.Kind) + " is not one the program reads");
    image.Reserved = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[1]) | static_cast<unsigned char>(bytes[2]) << 8);
    // Read as signed, so a count byte of 0x80 or more comes out negative and fails the range
    // check; nothing after the titles can be located without a valid count.
    const int count = static_cast<signed char>(bytes[3]);
    if (count < 1 || count > static_cast<int>(kMaxTitles)) {
        problems.push_back(At(3) + "title count " + std::to_string(count) + "; a package has 1 to 7 titles");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    if (size < HeaderSize(n)) {
        problems.push_back("the file ends at byte " + std::to_string(size) + ", inside its header of " +
                           std::to_string(HeaderSize(n)) + " bytes");
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t slot = 4 + i * kTitleSlotSize;
        const std::size_t length = static_cast<unsigned char>(bytes[slot]);
        if (length > kTitleMax) {
            problems.push_back(At(slot) + "title " + std::to_string(i + 1) + " claims " + std::to_string(length) +
                               " characters; at most 40 fit");
            continue;
        }
        PackageTitle title{std::string(bytes.substr(slot + 1, length)), std::string(bytes.substr(slot + 1 + length, kTitleMax - length))};
        // All-zero padding is stored as empty, which FormatPackageSource then leaves out of the
        // source.
        if (title.Padding.find_first_not_of('\0') == std::string::npos) title.Padding.clear();
        image.Titles.push_back(std::move(title));
    }
    const std::size_t table = OffsetTablePosition(n);
    image.TrailerMarker = bytes[table - 1];
    std::uint32_t offsets[kOffsetCount];
    for (std::size_t i = 0; i < kOffsetCount; ++i) offsets[i] = Le32(bytes, table + 4 * i);
    for (std::size_t i = 0; i < image.SpareOffsets.size(); ++i) image.SpareOffsets[i] = offsets[kDescriptionEntry + 1 + i];

    // The days lie back to back after the header, each one chunk or more ending exactly at the next.
    std::size_t dayProblems = 0;
    const auto dayProblem = [&](std::string text) {
        if (++dayProblems <= kMaxDayProblems) problems.push_back(std::move(text));
    };
    // expected takes each day's end, even a broken one, so the next day is checked against where
    // this one claims to end.
    std::uint64_t expected = HeaderSize(n);
    for (std::size_t d = 0; d < kPackageDays; ++d) {
        const std::uint64_t start = offsets[d], end = offsets[d + 1];
        const std::string day = "day " + std::to_string(d) + ": ";
        if (start != expected) {
            dayProblem(At(table + 4 * d) + day + "starts at byte " + std::to_string(start) + ", not at byte " +
                       std::to_string(expected) + (d == 0 ? " right after the header" : " where the day before ends"));
        }
        expected = end;
        if (end <= start) {
            dayProblem(At(table + 4 * (d + 1)) + day + "ends at byte " + std::to_string(end) +
                       ", not after its start at byte " + std::to_string(start) + "; a day has one chunk or more");
            continue;
        }
        // Each chunk is a length byte followed by that many bytes: a chunk at byte 1000 whose
        // length byte is 5 holds bytes 1001 to 1005, and the next begins at 1006. A day is whole
        // when its last chunk ends exactly at its end offset.
        for (std::uint64_t pos = start; pos < end;) {
            // Checked before bytes[pos] is read, so the length byte lies inside the file.
            if (pos >= size) {
                dayProblem(At(pos) + day + "the file ends before the day does");
                break;
            }
            const std::uint64_t next = pos + 1 + static_cast<unsigned char>(bytes[pos]);
            if (next > size) {
                dayProblem(At(pos) + day + "the chunk runs past the end of the file");
                break;
            }
            if (next > end) {
                dayProblem(At(pos) + day + "the chunk runs past the day's end at byte " + std::to_string(end));
                break;
            }
            image.Days[d].emplace_back(bytes.substr(pos + 1, next - pos - 1));
            pos = next;
        }
    }
    if (dayProblems > kMaxDayProblems)
        problems.push_back("... and " + std::to_string(dayProblems - kMaxDayProblems) + " more problems with days");

    const std::uint64_t description = offsets[kDescriptionEntry];
    // The first test keeps bytes[description] inside the file before the second test reads it as
    // the length.
    if (description >= size || description + 1 + static_cast<unsigned char>(bytes[description]) > size) {
        problems.push_back(At(table + 4 * kDescriptionEntry) + "the description at byte " + std::to_string(description) +
                           " does not lie within the file");
        return;
    }
    const std::size_t length = static_cast<unsigned char>(bytes[description]);
    image.Description = std::string(bytes.substr(description + 1, length));
    // Whatever follows the description is kept as Trailing rather than reported.
    image.Trailing = std::string(bytes.substr(description + 1 + length));
}

}  // namespace

Result<PackageImage> InspectPackage(std::string_view bytes) {
    PackageImage image;
    std::vector<std::string> problems;
    Inspect(bytes, image, problems);
    if (problems.empty()) return image;
    std::vector<Problem> found;
    for (auto& problem : problems) found.push_back({0, std::move(problem)});
    return Error(std::move(found));
}

}  // namespace lampstep
