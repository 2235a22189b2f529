// The readers of concordance replies on arbitrary bytes: reply texts stay within their buffers,
// the translation list gives blank-free abbreviations in order, the count reads as atol would,
// and the version check is the unsigned byte order of the two texts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "concordance/ConcordanceReplies.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    for (const std::size_t max : {kVersionMax, kAbbreviationMax, kSharedTextMax}) {
        const std::string text = ReplyText(data, size, max);
        fuzz::Require(text.size() <= max && text.find('\0') == std::string::npos);
        fuzz::Require(bytes.starts_with(text));
        fuzz::Require(text.size() == max || text.size() == size || bytes[text.size()] == '\0');
    }

    // A shared block's text, split as the settings dialog lists it.
    const std::string block = ReplyText(data, size, kSharedTextMax);
    std::size_t at = 0;
    for (const std::string& word : SplitTranslations(block)) {
        fuzz::Require(!word.empty() && word.size() <= kAbbreviationMax && word.find(' ') == std::string::npos);
        at = block.find_first_not_of(' ', at);
        fuzz::Require(at != std::string::npos && block.compare(at, word.size(), word) == 0);
        at = block.find(' ', at);
        if (at == std::string::npos) at = block.size();
    }
    fuzz::Require(block.find_first_not_of(' ', at) == std::string::npos);

    // The count against the C library, where the digits fit its arithmetic.
    const std::string count = ReplyText(data, size, kAbbreviationMax);
    if (std::ranges::count_if(count, [](char c) { return c >= '0' && c <= '9'; }) <= 18) {
        const long long expected = std::strtoll(count.c_str(), nullptr, 10);
        fuzz::Require(TranslationCount(count) == static_cast<std::int16_t>(static_cast<std::uint16_t>(expected)));
    }

    // Two versions: the first half of the input against the second.
    const std::string a = ReplyText(data, size / 2, kVersionMax);
    const std::string b = ReplyText(data + size / 2, size - size / 2, kVersionMax);
    fuzz::Require(VersionAtLeast(a, b) == (a.compare(b) >= 0));
    fuzz::Require(VersionAtLeast(a, b) || VersionAtLeast(b, a));
    return 0;
}
