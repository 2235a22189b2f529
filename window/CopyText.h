#pragma once
// The day's text as Copy Text puts it on the clipboard.
#include <string>

#include "engine/DayCollection.h"

namespace lampstep {

// The size of the clipboard block for the collection, terminating NUL included.
std::size_t CopyTextBlockSize(const DayCollection& day);

// Title, CR LF, the text, a blank, the trailer, CR LF CR LF, for each package in order. Hidden
// quiz answers are copied too. The result holds no terminating NUL; the block adds it.
std::string BuildCopyText(const DayCollection& day);

}  // namespace lampstep
