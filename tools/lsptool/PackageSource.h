#pragma once
// The text form of a package that people write in an editor and that `lsptool dump` prints:
//
//   # a comment
//   kind 0                     0 (Windows-1252) or 1 (day texts in code page 437); other accepted kinds too
//   marker "-"                 the trailer marker, or: marker none
//   title "Verse for the Day"  1 to 7 titles, each at most 40 characters
//   description "Daily verses"
//   day 0 "For God so loved the world-John 3:16"
//   day 1 "first chunk" "second chunk"
//         "a third chunk on a line of its own"
//   ...                        every day from 0 to 365 in order (355 is 29 February)
//
// Texts are UTF-8 in double quotes; \" \\ \n \r \t as usual, \xHH is a byte as stored in the file.
// A text longer than 255 bytes becomes several chunks. Rarely needed: reserved N (the header's
// reserved word), spare A B C (offset entries 367 to 369), padding "..." after a title (the rest of
// its 40-byte slot), trailing "..." after the last day (bytes after the description).
#include <string>
#include <string_view>

#include "engine/PackageWriter.h"
#include "platform/Result.h"

namespace lampstep {

// The image a package source describes, or one problem per mistake, each with its line.
Result<PackageImage> ParsePackageSource(std::string_view text);

// The source of a package image; parsing it gives the same image back.
std::string FormatPackageSource(const PackageImage& image);

}  // namespace lampstep
