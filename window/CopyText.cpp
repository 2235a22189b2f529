/*
 * Sizes and builds the clipboard text of a day, one package after another.
 */
#include "window/CopyText.h"

namespace lampstep {

namespace {
// Room for " ", "\r\n" and "\r\n\r\n" (seven bytes), and one byte to spare per package.
constexpr std::size_t kSeparatorBytes = 8;
}

std::size_t CopyTextBlockSize(const DayCollection& day) {
    // Starts at 1 for the NUL. A package titled "Ab" with text "xyz" and trailer "R" adds 2 + 1 +
    // 8 + 3 = 14, for 15 in all, and BuildCopyText makes 13 bytes of it.
    std::size_t size = 1;
    for (const PackageEntry& entry : day) {
        size += entry.Title.size() + entry.Trailer.size() + kSeparatorBytes;
        for (const TextNode& node : entry.Text) size += node.text.size();
    }
    return size;
}

std::string BuildCopyText(const DayCollection& day) {
    std::string text;
    text.reserve(CopyTextBlockSize(day));
    for (const PackageEntry& entry : day) {
        text += entry.Title;
        text += "\r\n";
        for (const TextNode& node : entry.Text) text += node.text;
        text += ' ';
        text += entry.Trailer;
        text += "\r\n\r\n";
    }
    return text;
}

}  // namespace lampstep
