#pragma once
// Reading what a concordance program answers, whatever it sends: reply texts cut to the buffers
// they are kept in, the Logos translation count, the Parsons Technology translation list, and
// the version check against a program's minimum.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lampstep {

inline constexpr std::size_t kVersionMax = 9;        // a program's version text
inline constexpr std::size_t kAbbreviationMax = 19;  // one translation abbreviation
inline constexpr std::size_t kSharedTextMax = 99;    // a shared block's text (100 bytes with NUL)

// The text of a reply: its bytes up to the first NUL or the end, at most `maxChars` of them.
std::string ReplyText(const void* data, std::size_t size, std::size_t maxChars);

// The Logos "NumVersions" answer as a number: optional blanks, an optional sign and the
// decimal digits that follow, kept to 16 bits as the count always was. Anything else gives 0.
std::int16_t TranslationCount(std::string_view text);

// The Parsons Technology translation list: abbreviations separated by one or more blanks, each
// cut to kAbbreviationMax. "KJV NIV  NASB" gives KJV, NIV and NASB.
std::vector<std::string> SplitTranslations(std::string_view text);

// Whether `version` is not smaller than `minimum`, comparing the texts byte by byte as unsigned
// characters; a text that is the start of the other is the smaller. So "10.0" is below "2.63".
bool VersionAtLeast(std::string_view version, std::string_view minimum);

}  // namespace lampstep
