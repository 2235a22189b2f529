/*
 * Converts UTF-8 text to Windows-1252 bytes one decoded character at a time. A character the code
 * page holds is copied. One in the left-out ranges is dropped or merged into the letter before it.
 * One with a table form is replaced by that form, and anything else becomes '?'. AsUtf8 re-encodes
 * text as UTF-8 by the same decoding. Both take a byte that does not decode as UTF-8 as the code
 * point of equal value.
 */
#include "tools/lsptool/NearestForm.h"

#include <algorithm>

#include "engine/Codepage.h"
#include "tools/lsptool/NearestFormTable.h"

namespace lampstep {
namespace {

const char* TableForm(char32_t c) {
    const NearestFormEntry* end = kNearestForms + kNearestFormCount;
    // A binary search, so kNearestForms must be sorted by code point; the result is null when c
    // has no entry.
    const auto* at = std::lower_bound(kNearestForms, end, c, [](const NearestFormEntry& e, char32_t v) { return e.c < v; });
    return at != end && at->c == c ? at->form : nullptr;
}

bool LeftOut(char32_t c) {
    const CodepointRange* end = kLeftOutRanges + kLeftOutRangeCount;
    // upper_bound finds the first range starting after c, so the range before it is the last one
    // starting at or before c, and c is left out if it does not pass that range's end. The ranges
    // must be sorted and must not overlap.
    const auto* at = std::upper_bound(kLeftOutRanges, end, c, [](char32_t v, const CodepointRange& r) { return v < r.first; });
    return at != kLeftOutRanges && c <= (at - 1)->last;
}

// The letter that `base` and the combining `mark` make together, when the code page has it.
const Composition* Composed(unsigned char base, char32_t mark) {
    const Composition* end = kCompositions + kCompositionCount;
    const auto* at = std::find_if(kCompositions, end, [&](const Composition& k) { return k.base == base && k.mark == mark; });
    return at != end ? at : nullptr;
}

}  // namespace

std::string NearestWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    bool afterLetter = false;  // whether out's last byte came from a character, not a stand-in
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> decoded = DecodeUtf8(utf8, pos);
        const char32_t c = decoded ? *decoded : static_cast<unsigned char>(utf8[pos++]);
        if (const std::optional<unsigned char> byte = UnicodeToCodepage(Codepage::kWindows1252, c)) {
            out += static_cast<char>(*byte);
            afterLetter = true;
        } else if (LeftOut(c)) {
            if (afterLetter && !out.empty()) {
                if (const Composition* k = Composed(static_cast<unsigned char>(out.back()), c)) out.back() = static_cast<char>(k->composed);
            }
        } else if (const char* form = TableForm(c)) {
            out += form;
            afterLetter = false;
        } else {
            out += '?';
            afterLetter = false;
        }
    }
    return out;
}

std::string AsUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<char32_t> decoded = DecodeUtf8(text, pos);
        AppendUtf8(out, decoded ? *decoded : static_cast<unsigned char>(text[pos++]));
    }
    return out;
}

}  // namespace lampstep
