#pragma once
// The strict reader of a whole package: taking the file apart into its image, and saying what
// breaks the format, and where. Also the proof that the day reader agrees with it.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/PackageWriter.h"
#include "platform/Result.h"

namespace lampstep {

// The image of a valid package, which rebuilds to the same bytes; otherwise every problem found,
// each naming the byte offset or the day it concerns.
Result<PackageImage> InspectPackage(std::string_view bytes);

// The length of day d's trailer as the reader splits and reworks it, before any cut: above
// kTrailerMax the image is outside the format.
std::size_t TrailerLength(const PackageImage& image, std::size_t d);

// Reads the package at path as a day's load and About Packages do, for each of the 366 days (the
// Date method, the plan counted from its first day), and compares what they give with what the
// image says they must: the entry's text nodes, trailer, title and quiz flag, and the description
// line. The first difference found, or "" when there is none.
std::string ReaderDisagreement(const std::filesystem::path& path, const PackageImage& image);

}  // namespace lampstep
