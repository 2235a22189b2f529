#pragma once
// A reference sheet drawn as the viewer shows it: one 325 × 325 page.
#include "tools/artwork/BmpWriter.h"
#include "tools/artwork/ReferenceSheets.h"

namespace lampstep {

inline constexpr int kSheetSide = 325;  // the square the reference viewer shows

// Needs a QGuiApplication (the offscreen platform will do) for its fonts.
RgbPicture DrawSheet(const ReferenceSheet& sheet);

}  // namespace lampstep
