/*
 * Checks a package file in two ways. InspectPackage takes the bytes apart into a PackageImage
 * (header, titles, trailer marker, offset table, day chunks and description) and lists each
 * inconsistency with its byte position; it returns the image only when it finds none. ShowDay
 * re-derives from such an image what a day should display. ReaderDisagreement runs the real day
 * reader over every day index of the file and compares its entries and description line with that
 * derivation, stopping at the first difference. TrailerLength shares ShowDay, so Inspect measures
 * each trailer as it ends up after the split.
 */
#include "engine/PackageCheck.h"

#include <cstring>

#include "engine/PackageReader.h"

namespace lampstep {

namespace {

// Day problems beyond this many are only counted, then summed up in one closing line.
constexpr std::size_t kMaxDayProblems = 10;

// A text as the reader's C strings hold it: up to the first NUL.
std::string UpToNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// What the program makes of one day's chunks, worked out plainly from the image: the chunks cut
// at a NUL, then (when the first one holds text) cleaned of bytes 0x01 to 0x1F, translated for
// kind 1, and the trailer split off the last node or the last two and reworked. The day is shown
// when its first node still holds text after all that. The trailer is not cut to its limit
// here; the limit is checked against it.
struct ShownDay {
    // read is whether the first chunk held text before cleaning; shown is whether the first node
    // still holds text after cleaning and the trailer split.
    bool read = false;
    bool shown = false;
    std::vector<std::string> nodes;
    std::string trailer;
};

// Takes the trailer from the last marker in the last node. When that node has none, it takes the
// last marker in the node before it, joined with the whole last node, which is then dropped. The
// marker itself is then removed, and a reference marker is replaced by a dash and a blank: a last
// node "Text-Ps 23" with '-' leaves "Text" and the trailer "- Ps 23".
void SplitOffTrailer(ShownDay& day, char marker) {
    std::string& last = day.nodes.back();
    if (const auto at = last.rfind(marker); at != std::string::npos) {
        day.trailer = last.substr(at);
        last.resize(at);
    } else if (day.nodes.size() > 1) {
        std::string& before = day.nodes[day.nodes.size() - 2];
        if (const auto at2 = before.rfind(marker); at2 != std::string::npos) {
            day.trailer = before.substr(at2) + last;
            before.resize(at2);
            day.nodes.pop_back();
        }
    }
    if (!day.trailer.empty()) day.trailer = (marker == kTrailerReference ? "- " : "") + day.trailer.substr(1);
}

ShownDay ShowDay(const PackageImage& image, std::size_t d) {
    ShownDay day;
    for (const auto& chunk : image.Days[d]) day.nodes.push_back(UpToNul(chunk));
    if (day.nodes.empty()) day.nodes.emplace_back();  // the writer stores one empty chunk
    // Decided before cleaning, so a first chunk made only of control bytes counts as read even
    // when nothing of it is shown.
    day.read = !day.nodes.front().empty();
    if (!day.read) return day;
    for (auto& node : day.nodes) {
        std::string clean;
        for (const char c : node) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x01 && byte <= 0x1F) continue;
            // Bytes 0x01 to 0x1F are dropped; for the kOemKind kind, each byte from 0x80 up is
            // translated through OemToAnsiTable.
            clean += image.Kind == kOemKind && byte >= 0x80 ? static_cast<char>(OemToAnsiTable[byte - 0x80]) : c;
        }
        node = clean;
    }
    const char marker = image.TrailerMarker;
    if (marker != kTrailerNone) SplitOffTrailer(day, marker);
    // A first node that was entirely trailer leaves the day read but not shown.
    day.shown = !day.nodes.front().empty();
    return day;
}

std::string At(std::uint64_t offset) { return "byte " + std::to_string(offset) + ": "; }

// Takes apart what it can, noting each problem on the way.
void Inspect(std::string_view bytes, PackageImage& image, std::vector<std::string>& problems) {
    const std::uint64_t size = bytes.size();
    // The header needs four bytes: the kind, a 16-bit reserved field at byte 1 and the title count
    // at byte 3.
    if (size < 4) {
        problems.push_back("the file is " + std::to_string(size) + " bytes long, too short for a package header");
        return;
    }
    image.Kind = static_cast<std::uint8_t>(bytes[0]);
    if (!IsAcceptedKind(image.Kind))
        problems.push_back(At(0) + "kind " + std::to_string(image.Kind) + " is not one the program reads");
    image.Reserved = ReadLe16(bytes, 1);
    // Read as signed, so a count byte of 0x80 or more comes out negative and fails the range
    // check.
    const int count = static_cast<signed char>(bytes[3]);
    if (count < 1 || count > static_cast<int>(kMaxTitles)) {
        problems.push_back(At(3) + "title count " + std::to_string(count) + "; a package has " + TitleCountRange() + " titles");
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
        // An oversized title is reported and skipped, so Titles can end up shorter than the count
        // while later titles are still read.
        if (length > kTitleMax) {
            problems.push_back(At(slot) + "title " + std::to_string(i + 1) + " claims " + std::to_string(length) +
                               " characters; at most " + std::to_string(kTitleMax) + " fit");
            continue;
        }
        PackageTitle title{std::string(bytes.substr(slot + 1, length)), std::string(bytes.substr(slot + 1 + length, kTitleMax - length))};
        // The padding is kept only when some byte of it is not NUL.
        if (title.Padding.find_first_not_of('\0') == std::string::npos) title.Padding.clear();
        image.Titles.push_back(std::move(title));
    }
    const std::size_t table = OffsetTablePosition(n);
    // The trailer marker is the byte just before the offset table.
    image.TrailerMarker = bytes[table - 1];
    std::uint32_t offsets[kOffsetCount];
    for (std::size_t i = 0; i < kOffsetCount; ++i) offsets[i] = ReadLe32(bytes, table + 4 * i);
    // The spare entries follow the description entry in the table.
    for (std::size_t i = 0; i < image.SpareOffsets.size(); ++i) image.SpareOffsets[i] = offsets[kDescriptionEntry + 1 + i];

    // The days lie back to back after the header, each one chunk or more ending exactly at the next.
    std::size_t dayProblems = 0;
    const auto dayProblem = [&](std::string text) {
        if (++dayProblems <= kMaxDayProblems) problems.push_back(std::move(text));
    };
    // Each day should start where the one before ends, and the first right after the header. A
    // wrong start is reported, but the day is still read from its own start, and the next day is
    // compared with this day's own end.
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
        std::uint64_t pos = start;
        while (pos < end) {
            if (pos >= size) {
                dayProblem(At(pos) + day + "the file ends before the day does");
                break;
            }
            // A chunk is a length byte followed by that many bytes: a length of 5 at byte 100
            // covers bytes 101 to 105, and the next chunk starts at 106.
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
        // The trailer buffer holds 255 characters; a longer one, joined from two chunks or grown by
        // the dash's blank, is outside the format, and the day reader would cut it.
        if (pos == end) {
            // The trailer is measured only for a day whose chunks fill it exactly.
            if (const std::size_t trailer = TrailerLength(image, d); trailer > kTrailerMax)
                dayProblem(At(start) + day + "the trailer is " + std::to_string(trailer) + " characters long; at most " +
                           std::to_string(kTrailerMax) + " fit");
        }
    }
    if (dayProblems > kMaxDayProblems)
        problems.push_back("... and " + std::to_string(dayProblems - kMaxDayProblems) + " more problems with days");

    const std::uint64_t description = offsets[kDescriptionEntry];
    // Both the description's length byte and its text must lie inside the file.
    if (description >= size || description + 1 + static_cast<unsigned char>(bytes[description]) > size) {
        problems.push_back(At(table + 4 * kDescriptionEntry) + "the description at byte " + std::to_string(description) +
                           " does not lie within the file");
        return;
    }
    const std::size_t length = static_cast<unsigned char>(bytes[description]);
    image.Description = std::string(bytes.substr(description + 1, length));
    // Trailing keeps every byte after the description.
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

// The trailer's length after the split and the dash rework, with no cut to kTrailerMax.
std::size_t TrailerLength(const PackageImage& image, std::size_t d) { return ShowDay(image, d).trailer.size(); }

std::string ReaderDisagreement(const std::filesystem::path& path, const PackageImage& image) {
    if (image.Titles.empty()) return "the image has no title";
    const std::string title0 = UpToNul(image.Titles[0].Text);
    // For a package whose first title starts with kReadingPlanPrefix, each day index is compared
    // with the image day at that index modulo 365, so index 365 is checked against day 0.
    const bool plan = title0.compare(0, std::strlen(kReadingPlanPrefix), kReadingPlanPrefix) == 0;
    constexpr std::size_t kPlanDays = 365;
    for (std::size_t dayIndex = 0; dayIndex < kPackageDays; ++dayIndex) {
        // A fresh state for each index, set to the date method with no plan offset and no text
        // output, so no flag or setting carries over from the index before.
        ReadingState state;
        state.settings.QuoteMethod = kQuoteDate;
        state.settings.PlanOffset = 0;
        state.settings.SaveFile = 0;
        state.DayIndex = static_cast<std::int16_t>(dayIndex);
        PackageEntry entry;
        ReadDayEntry(state, path, entry, nullptr);

        const std::size_t d = plan ? dayIndex % kPlanDays : dayIndex;
        const ShownDay want = ShowDay(image, d);
        const std::string at = "day index " + std::to_string(dayIndex) + ": ";
        if (HasDayText(entry) != want.shown)
            return at + (want.shown ? "the day reader finds no entry" : "the day reader finds an entry");
        // A day whose first chunk holds text is worked through, even when that leaves it empty.
        if (!want.read) continue;
        std::vector<std::string> nodes;
        for (const auto& node : entry.Text) nodes.push_back(node.text);
        if (nodes != want.nodes) return at + "the text nodes differ";
        if (entry.Trailer != want.trailer) return at + "the trailer is \"" + entry.Trailer + "\", not \"" + want.trailer + "\"";
        if (entry.TrailerKind != image.TrailerMarker) return at + "the trailer kind differs";
        // The expected title cycles with the day: with three titles, day 7 takes the second.
        const std::string title = UpToNul(image.Titles[d % image.Titles.size()].Text);
        if (entry.Title != title) return at + "the title is \"" + entry.Title + "\", not \"" + title + "\"";
        if ((state.QuizPresent != 0) != (image.TrailerMarker == kTrailerAnswer)) return at + "the quiz flag differs";
    }
    const std::string description = UpToNul(image.Description);
    // The first title and ": " go before the description only when their lengths plus 4 stay under
    // 254. A 30-character title with a 230-character description gives 264, so the line is the
    // description alone.
    const std::string line = (title0.size() + description.size() + 4 < 254 ? title0 + ": " : "") + description;
    if (const std::string read = ReadPackageDescription(path); read != line)
        return "the description line is \"" + read + "\", not \"" + line + "\"";
    // An empty string means the reader agrees with the image throughout.
    return {};
}

}  // namespace lampstep
