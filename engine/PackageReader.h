#pragma once
// Reading packages: one day's entry, and the description line.
#include <filesystem>
#include <string>

#include "engine/PackageFormat.h"
#include "engine/ReadingState.h"

namespace lampstep {

inline constexpr const char* kReadingPlanPrefix = "Through the Bible";

// Reads the day's entry of the package at path into entry's Text, TrailerKind, Trailer and Title:
// chooses the day (the reading plan counts from PlanOffset and is read only under the Date
// method), joins the day's chunks, removes bytes 0x01 to 0x1F, translates kind-1 texts and splits
// off the trailer. When SaveFile is on and textOutput is given, appends the entry's two lines
// (CR LF ends). Sets QuizPresent for a quiz package. The package has an entry for the day when
// HasDayText(entry) afterwards; an unreadable or unaccepted file leaves it without.
void ReadDayEntry(ReadingState& state, const std::filesystem::path& path, PackageEntry& entry,
                  std::string* textOutput);

// The same for a path given as a C string, which spares a load of many packages the path parsing.
void ReadDayEntry(ReadingState& state, const char* path, PackageEntry& entry, std::string* textOutput);

bool HasDayText(const PackageEntry& entry);

// "Title: description", or the description alone when both would not fit in 253 characters;
// "" when the file cannot be read.
std::string ReadPackageDescription(const std::filesystem::path& path);

// Exposed for tests: the trailer split and rework on a cleaned chain.
void SplitTrailer(TextChain& chain, char marker, std::string& trailer);

}  // namespace lampstep
