#pragma once
// The installed typefaces, one call per family, as a font request with the face filled in; and
// which face and size a request is drawn in, as the font list names them.
#include "platform/DeviceContext.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lampstep {

// Returning 0 from the callback stops the enumeration.
using FontEnumProc = std::function<int(const LOGFONT& font)>;

// One call per family, by its family name: the toolkit names a family that two foundries ship
// twice, with the foundry ("C059 [urw]", "C059 [UKWN]"), and the list shows it once, as "C059".
// Families whose name does not fit the request's face field, or has characters outside
// Windows-1252, are left out: a face that cannot be asked for again is of no use to a list.
// Returns the callback's last result, or 1 when there was no family.
int EnumFonts(const FontEnumProc& callback);

// The families EnumFonts starts from, in UTF-8 as the toolkit names them; a test puts its own
// in place (an empty function: the toolkit's again). Returns the source it replaced.
using FontFamilySource = std::function<std::vector<std::string>()>;
FontFamilySource SetFontFamilySource(FontFamilySource source);

// A face name without the foundry tag the toolkit gives it: "C059 [urw]" is "C059". Names
// stored before the list dropped the tags find their face through it.
std::string_view FamilyName(std::string_view face);

// The face a request is drawn in, as EnumFonts names it (the desktop's font for "System" or a
// face that is not installed), and its character cell height in pixels.
struct DrawnFont {
    std::string face;
    int cellHeight = 0;
};
DrawnFont DrawnFontOf(const LOGFONT& request);

}  // namespace lampstep
