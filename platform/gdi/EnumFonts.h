#pragma once
// The installed typefaces, one call per family, as a font request with the face filled in.
#include "platform/DeviceContext.h"

#include <functional>

namespace lampstep {

// Returning 0 from the callback stops the enumeration.
using FontEnumProc = std::function<int(const LOGFONT& font)>;

// Families whose name does not fit the request's face field, or has characters outside
// Windows-1252, are left out: a face that cannot be asked for again is of no use to a list.
// Returns the callback's last result, or 1 when there was no family.
int EnumFonts(const FontEnumProc& callback);

}  // namespace lampstep
