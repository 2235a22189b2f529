#pragma once
// Taking a package file apart into its image, and saying what breaks the format, and where.
#include <string_view>

#include "engine/PackageWriter.h"
#include "platform/Result.h"

namespace lampstep {

// The image of a valid package, which rebuilds to the same bytes; otherwise every problem found,
// each naming the byte offset or the day it concerns.
Result<PackageImage> InspectPackage(std::string_view bytes);

}  // namespace lampstep
