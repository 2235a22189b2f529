#pragma once
// What lampstep-passage does with a reference itself, around SWORD's own parser: the text it
// hands the parser, the verses that come back, and the address that shows a verse in Xiphos.
// No Qt, no SWORD.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace lampstep {

// The reference as SWORD reads it: the Windows-1252 text in UTF-8 without the blanks around it
// (the Links commands send the day's verse with a blank in front), each en dash (0x96) a hyphen,
// as users and packages write ranges. Refused when nothing is left.
Result<std::string> ReferenceForParsing(std::string_view reference);

// How many passages a reference (as ReferenceForParsing gives it) names: its pieces between
// commas and semicolons. Each piece is a book name, a chapter or chapter:verse, or both, and may
// run to another such place after a hyphen ("1 John 2:3-3:4", "Genesis 50-Exodus 2"; "." works
// as ":" and after a book's abbreviation; nothing after the hyphen runs to the end of the
// Bible). Refused when anything else is left over, such as
// "John 3:16 and Rom 5:8", which SWORD would read as John 3:16 alone.
Result<std::size_t> ReferencePieces(std::string_view reference);

// One verse: its book's name, chapter and verse numbers.
struct VersePlace {
    std::string book;
    int chapter = 0;
    int verse = 0;
};

struct PassageVerse {
    VersePlace place;  // the book's English name
    std::string text;  // plain UTF-8, blanks collapsed
    std::string heading = {};  // a title the verse opens with (a psalm's superscription), plain
};

struct Passage {
    std::vector<PassageVerse> verses;  // in the order the reference names them
    bool shortened = false;            // more verses were named than kPassageVersesMax
};

// No book is longer (Psalms has 2461 verses); a reference that names more is shown cut.
inline constexpr std::size_t kPassageVersesMax = 2500;

// "sword://MODULE/Book c:v", the address Xiphos navigates to; "sword:///Book c:v" (Xiphos's own
// current module) when no module is given or its name is not a plain module name.
std::string XiphosAddress(std::string_view module, const VersePlace& verse);

}  // namespace lampstep
