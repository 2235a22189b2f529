/*
 * Turns a concordance program's raw replies into values without trusting their form. Byte buffers
 * become strings stopped at a NUL or a cap, a count text becomes a wrapped 16-bit number, a
 * blank-separated list becomes abbreviations, and versions compare as unsigned byte strings.
 */
#include "concordance/ConcordanceReplies.h"

#include <algorithm>
#include <cstring>

namespace lampstep {

namespace {
constexpr char kBlank = ' ';

// Accepts a space or any of tab, newline, vertical tab, form feed and carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::string ReplyText(const void* data, std::size_t size, std::size_t maxChars) {
    if (data == nullptr) return {};
    const auto* bytes = static_cast<const char*>(data);
    const std::size_t limit = std::min(size, maxChars);
    // The NUL search stays within `limit`, so an unterminated buffer is never read past `size` or
    // `maxChars`; "NIV\0xx" with size 6 gives "NIV".
    const void* nul = std::memchr(bytes, '\0', limit);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : limit;
    return std::string(bytes, length);
}

std::int16_t TranslationCount(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Only the low 16 bits survive, so the arithmetic wraps there and never overflows.
    std::uint16_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Text with no digits after the sign leaves value at 0. "70000" wraps to 70000 - 65536 =
        // 4464.
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[at] - '0'));
    }
    // "-3" becomes 65533 here, which the cast returns as -3.
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

std::vector<std::string> SplitTranslations(std::string_view text) {
    std::vector<std::string> words;
    // Blanks before the first abbreviation are skipped like those between two: a blank is
    // never part of a translation's name.
    std::size_t start = text.find_first_not_of(kBlank);
    while (start != std::string_view::npos) {
        std::size_t end = text.find(kBlank, start);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(start, std::min(end - start, kAbbreviationMax)));
        // Trailing blanks end the loop through npos, so no empty abbreviation is added.
        start = text.find_first_not_of(kBlank, end);
    }
    return words;
}

bool VersionAtLeast(std::string_view version, std::string_view minimum) {
    const auto asByte = [](char c) { return static_cast<unsigned char>(c); };
    // Passing when `version` is not below `minimum` makes equal texts pass; "2.63" against "2.6"
    // also passes, since the shorter prefix is the smaller.
    return !std::ranges::lexicographical_compare(version, minimum, {}, asByte, asByte);
}

}  // namespace lampstep
