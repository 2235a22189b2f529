#pragma once
// The first LAMPSTEP.INI, written on the very first start, before which there is none: a small
// window near the top right of the screen instead of the whole screen a missing placement gets.
#include <string>
#include <vector>

namespace lampstep {

struct FirstStartKey {
    std::string key;
    std::string value;
    bool operator==(const FirstStartKey&) const = default;
};

// The keys of section Lampstep that the first file holds, for a screen of that size. Every other
// key keeps its default (EveryStartup among them: on unless the user turns it off).
std::vector<FirstStartKey> FirstStartSettings(int screenWidth, int screenHeight);

}  // namespace lampstep
