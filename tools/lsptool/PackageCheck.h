#pragma once
// Taking a package file apart into its image, and saying what breaks the format, and where.
#include <string>
#include <string_view>
#include <vector>

#include "engine/PackageWriter.h"

namespace lampstep {

// Fills image from the bytes of a package. Each problem names the byte offset or the day it
// concerns; the package is valid, and rebuilds to the same bytes, when there is none.
void InspectPackage(std::string_view bytes, PackageImage& image, std::vector<std::string>& problems);

}  // namespace lampstep
