#pragma once
// A verse's text as a SWORD module stores it, made fit to read: notes that the module wrote
// between two words without a blank would leave the words joined once the notes are taken out
// ("God<note>...</note>created" in the WEB), and markup leaves line breaks and runs of blanks.
// No Qt, no SWORD.
#include <string>
#include <string_view>

namespace lampstep {

// The module's raw entry with a blank after each note that stands between two word characters.
std::string SeparateNotes(std::string_view raw);

// A verse's raw entry parted into the titles it opens with (a psalm's superscription, as
// `<title type="psalm">` elements: their markup joined) and the rest, in that order.
struct TitledEntry {
    std::string titles;
    std::string rest;
};
TitledEntry SplitTitles(std::string_view raw);

}  // namespace lampstep
