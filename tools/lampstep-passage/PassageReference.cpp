#include "tools/lampstep-passage/PassageReference.h"

#include "engine/Codepage.h"

namespace lampstep {

Result<std::string> ReferenceForParsing(std::string_view reference) {
    const std::size_t first = reference.find_first_not_of(' ');
    if (first == std::string_view::npos) return Error("the reference is empty");
    const std::size_t last = reference.find_last_not_of(' ');
    return CodepageToUtf8(Codepage::kWindows1252, reference.substr(first, last - first + 1));
}

std::string XiphosAddress(std::string_view module, const VersePlace& verse) {
    // SWORD module names are letters, digits and a few marks; anything else would change what
    // the address means, so Xiphos's own module is used instead.
    bool plain = !module.empty();
    for (const char c : module) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) plain = false;
    }
    std::string address = "sword://";
    if (plain) address += module;
    address += '/';
    address += verse.book;
    address += ' ' + std::to_string(verse.chapter) + ':' + std::to_string(verse.verse);
    return address;
}

}  // namespace lampstep
