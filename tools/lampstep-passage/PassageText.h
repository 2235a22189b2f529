#pragma once
// A passage as the passage window shows it: the reference, the translation, then the verses
// under a heading for each chapter, as HTML. No Qt, no SWORD.
#include <string>
#include <string_view>

#include "tools/lampstep-passage/PassageReference.h"
#include "tools/lampstep-passage/TranslationCatalog.h"

namespace lampstep {

// What GoTo asks to be shown.
struct ShownPassage {
    std::string reference;  // UTF-8, as the client sent it without the blanks around it
    OfferedTranslation translation;
    Passage passage;
};

// A book as references name it (and so the window's title): SWORD's "I Samuel" is "1 Samuel",
// "Revelation of John" is "Revelation", and one of the Psalms is a "Psalm".
std::string CommonBookName(std::string_view swordName);

// The passage as an HTML body (UTF-8); every text in it is escaped.
std::string PassageHtml(const ShownPassage& shown);

}  // namespace lampstep
