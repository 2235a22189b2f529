#pragma once
// Building the day's collection from every enabled package, with its text outputs.
#include <string>

#include "engine/PackageFormat.h"
#include "engine/ReadingState.h"
#include "platform/MessageBoxStyle.h"

namespace lampstep {

inline constexpr const char* kNoPackagesText = "No package files were found in the current directory.";
inline constexpr const char* kNoPackagesCaption = "Uh oh...";
inline constexpr const char* kMarqueeSection = "Screen Saver.Marquee";
inline constexpr const char* kMarqueeKey = "Text";
inline constexpr std::size_t kMarqueeMax = kNodeTextMax + 3 + kTrailerMax;

// What a load did beyond the collection, for callers that want to tell the user.
struct DayCollectionLoad {
    bool packagesFound = false;
    bool textOutputFailed = false;  // SaveFile is on but LAMPSTEP.TXT could not be written
};

// Replaces state.collection with the day's entry of every *.LSP package of packageDir, in
// directory order: chooses DayIndex by the quote method, reads each package, rewrites LAMPSTEP.TXT
// when SaveFile is on and feeds the SaverTitle package to the Marquee screen saver. Without any
// package it shows "No package files were found in the current directory." through messageBox
// and changes nothing else.
DayCollectionLoad LoadDayCollection(ReadingState& state, const MessageBoxFn& messageBox);

// Releases every entry and its text.
void FreeDayCollection(DayCollection& collection);

// The Marquee screen saver's text for an entry: the first node, then "..." and the answer for a
// quiz, or a blank and the trailer for any other marker.
std::string MarqueeText(const PackageEntry& entry);

}  // namespace lampstep
