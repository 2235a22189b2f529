#include "window/FirstStart.h"

#include <algorithm>

namespace lampstep {

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kMargin = 48;      // from the screen's top and right edges, clear of panels
constexpr int kSmallest = 40;    // below this a saved side is refused at the next start
}  // namespace

std::vector<FirstStartKey> FirstStartSettings(int screenWidth, int screenHeight) {
    std::vector<FirstStartKey> keys;
    const int cx = std::min(kWidth, screenWidth - 2 * kMargin);
    const int cy = std::min(kHeight, screenHeight - 2 * kMargin);
    // A screen too small for margins keeps the rule for a missing placement: the whole screen.
    if (cx >= kSmallest && cy >= kSmallest) {
        keys.push_back({"x", std::to_string(screenWidth - kMargin - cx)});
        keys.push_back({"y", std::to_string(kMargin)});
        keys.push_back({"cx", std::to_string(cx)});
        keys.push_back({"cy", std::to_string(cy)});
    }
    // Where a concordance is found installed, name it here, so that the Links menu works from
    // the start: ConcordanceServer and ConcordanceTranslation.
    return keys;
}

}  // namespace lampstep
