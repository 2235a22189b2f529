#pragma once
// The first LAMPSTEP.INI, written on the very first start, before which there is none: a small
// window near the top right of the screen instead of the whole screen a missing placement gets,
// and lampstep-passage as the concordance when it is installed with Bible translations, so that
// the Links menu works without any set-up. It gives no font keys: a package without them is
// drawn in the desktop's font at its own size.
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/Profile.h"

namespace lampstep {

// The concordance over the SWORD library that comes with Lampstep, and how it is asked for its
// translations: it prints them (UTF-8, separated by blanks) and ends.
inline constexpr const char* kPassageProgram = "lampstep-passage";
inline constexpr const char* kPassageTranslationsOption = "--translations";

// The keys of section Lampstep that the first file holds, for a screen of that size. Every other
// key keeps its default (EveryStartup among them: on unless the user turns it off).
// `passageTranslations` is what lampstep-passage printed, empty when it is not installed: when it
// names a translation, lampstep-passage becomes the concordance, with the KJV when it is listed,
// else the first that a setting can hold.
std::vector<ProfileKey> FirstStartSettings(int screenWidth, int screenHeight,
                                           std::string_view passageTranslations = {});

}  // namespace lampstep
