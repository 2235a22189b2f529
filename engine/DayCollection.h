#pragma once
// The day's view of every enabled package: one entry per package that has text for the day,
// in the order the packages were found.
#include <cstdint>
#include <string>
#include <vector>

namespace lampstep {

inline constexpr std::size_t kNodeTextMax = 255;   // characters in one text node
inline constexpr std::size_t kTitleMax = 40;
inline constexpr std::size_t kTrailerMax = 255;
inline constexpr std::size_t kFontNameMax = 59;    // as read from the profile
// The size of a package with neither font key: the desktop's font at the desktop's own size,
// which is what the default face "System" stood for.
inline constexpr std::int16_t kDesktopFontSize = 0;

// Trailer markers the program treats in their own way; any other marker is a plain trailer.
inline constexpr char kTrailerNone = 0;          // the package has no trailers
inline constexpr char kTrailerReference = '-';   // a verse's reference, kept with its dash and a blank
inline constexpr char kTrailerAnswer = '\\';     // a quiz answer, drawn black on black until shown
inline constexpr char kTrailerItalic = '~';      // drawn in italics

// One chunk of an entry's text, at most kNodeTextMax characters (Windows-1252 bytes).
struct TextNode {
    std::string text;
};

// An entry's text: the nodes in reading order. Drawn and copied as one paragraph.
using TextChain = std::vector<TextNode>;

struct PackageEntry {
    TextChain Text;                   // never empty for a loaded entry; Text[0] is the first node
    char TrailerKind = kTrailerNone;  // the package's trailer marker
    std::string Title;                // at most kTitleMax
    std::string Trailer;              // at most kTrailerMax; empty when there is none
    std::string FileName;             // lower case, with extension, whatever its length
    std::string FontName;             // at most kFontNameMax
    std::int16_t FontSize = 10;
};

// Entries in load order; empty when the day has none.
using DayCollection = std::vector<PackageEntry>;

}  // namespace lampstep
