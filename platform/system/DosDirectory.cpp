/*
 * Lists and matches file names the way DOS programs did. A listing reads the folder once, keeps
 * the names that pass the pattern, checks only those for being regular files, and sorts them by
 * byte value. A suffix pattern such as "*.LSP" gets a cheaper test than the general glob. Case is
 * ignored only for A to Z, both when matching and in the lower-case names the program shows.
 * FileNameText goes the other way and turns a name's UTF-8 bytes into Windows-1252 text for
 * messages.
 */
#include "platform/system/DosDirectory.h"

#include "platform/text/Windows1252Case.h"
#include "platform/text/Windows1252Table.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace lampstep {

namespace {

// Folds only A to Z. Bytes from 0x80 up pass unchanged, so no part of a UTF-8 character is ever
// altered.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// After a mismatch, the latest '*' swallows one more name character and matching resumes just
// after the star. Example: "a*c" against "abc" matches 'a', records the star at name index 1,
// fails 'c' against 'b', retries from n = 2, then matches 'c'.
bool GlobMatch(std::string_view name, std::string_view pattern) {
    // Iterative matcher with one backtrack point: linear in practice, no recursion on hostile input.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Once the name is used up, only trailing stars may remain unmatched, so "abc*" matches "abc"
    // but "abcd" does not.
    return p == pattern.size();
}

// A leading dot hides the entry, which also drops "." and "..". A link, or a type readdir cannot
// tell, is checked with stat, which follows the link: a dangling link fails stat and is not a
// normal file.
bool IsNormalFile(const std::filesystem::path& dir, const dirent& entry) {
    if (entry.d_name[0] == '.') return false;
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat st {};
    return ::stat((dir / entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "*.LSP" and its like, the patterns every listing uses, are a suffix test.
bool IsSuffixPattern(std::string_view pattern) {
    // Only a leading star is allowed, with no other wildcard. "*.LSP" qualifies, while "*.L?P" and
    // "A*.LSP" go to the glob. A lone "*" gives an empty suffix, which every name ends with.
    return !pattern.empty() && pattern.front() == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos;
}

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The normal files of dir whose names pass `wanted`, sorted; a name is made only for those.
template <typename Wanted>
std::vector<std::string> NormalFiles(const std::filesystem::path& dir, Wanted wanted) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
    if (!d) return names;
    while (const dirent* entry = ::readdir(d.get())) {
        // The name test runs first, so stat is called only for names that match.
        if (wanted(std::string_view(entry->d_name)) && IsNormalFile(dir, *entry)) names.emplace_back(entry->d_name);
    }
    // In byte order, as std::string compares; by the first eight bytes as one number before
    // anything else, which tells most names apart without a call.
    struct Key {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<Key> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::uint64_t prefix = 0;
        const std::string& name = names[i];
        if (name.size() >= 8) {
            unsigned char bytes[8];
            std::memcpy(bytes, name.data(), 8);
            for (const unsigned char b : bytes) prefix = prefix << 8 | b;
        } else {
            // A shorter name is padded with zero bytes. No name holds a NUL, so "ab" still sorts
            // before "abc".
            for (std::size_t b = 0; b < 8; ++b) prefix = prefix << 8 | (b < name.size() ? static_cast<unsigned char>(name[b]) : 0u);
        }
        keys[i] = {prefix, static_cast<std::uint32_t>(i)};
    }
    // The prefix holds the first bytes most significant first, so comparing it as a number orders
    // names the way std::string compares their first eight bytes: "alpha.ls" comes before
    // "alphabet" because '.' is below 'b'. Only equal prefixes compare the whole names.
    std::sort(keys.begin(), keys.end(), [&names](const Key& a, const Key& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : names[a.index] < names[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Key& k : keys) sorted.push_back(std::move(names[k.index]));
    return sorted;
}

}  // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    if (IsSuffixPattern(pattern)) return EndsWithNoCase(name, pattern.substr(1));
    // If the whole pattern fails, a pattern ending in ".*" gets a second try without it, but only
    // for a name with no dot: "README" matches "READ*.*" through "READ*".
    if (GlobMatch(name, pattern)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return GlobMatch(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

std::vector<std::string> ListNormalFiles(const std::filesystem::path& dir, std::string_view pattern) {
    // The pattern is looked at once, not once a name.
    if (IsSuffixPattern(pattern))
        return NormalFiles(dir, [suffix = pattern.substr(1)](std::string_view name) { return EndsWithNoCase(name, suffix); });
    return NormalFiles(dir, [pattern](std::string_view name) { return MatchesDosPattern(name, pattern); });
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir, std::string_view name) {
    // An empty name, or one holding '/', is not a single entry of dir, so nothing is found.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::optional<std::filesystem::path> found;
    for (const auto& candidate : NormalFiles(dir, [](std::string_view) { return true; })) {
        // The listing is in byte order. An exact match returns at once; otherwise the first
        // case-insensitive match is kept in case no exact one follows.
        if (candidate == name) return dir / candidate;
        if (!found && LowerCaseName(candidate) == LowerCaseName(name)) found = dir / candidate;
    }
    return found;
}

std::string LowerCaseName(std::string_view name) {
    std::string out(name);
    LowerCaseNameInPlace(out);
    return out;
}

void LowerCaseNameInPlace(std::string& name) {
    // Eight bytes at a time: a load lower-cases every package's name.
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, name.data() + i, 8);
        w |= AsciiBytesInRange(w, 'A', 'Z') >> 2;  // bit 5 of each capital
        std::memcpy(name.data() + i, &w, 8);
    }
    for (; i < name.size(); ++i) name[i] = AsciiLower(name[i]);
}

std::string FileNameText(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The lead byte gives the sequence length. A stray continuation byte (0x80 to 0xBF), or a
        // byte from 0xF8 up, gives length 0, which is invalid.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0 && i + length <= name.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8 either.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Example: 0xC3 0xA9 decodes to 0xE9, which is at least 0x80 and so valid. 0xC0 0x80
        // decodes to 0, which is too small for two bytes and shows as '?'.
        valid = valid && c >= kSmallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        const std::optional<unsigned char> byte = valid ? UnicodeToWindows1252(c) : std::nullopt;
        text.push_back(byte ? static_cast<char>(*byte) : '?');
        // An invalid sequence skips only its first byte, so a valid character right after it still
        // decodes. 0xC0 0x80 shows as two '?'.
        i += valid ? length : 1;
    }
    return text;
}

}  // namespace lampstep
