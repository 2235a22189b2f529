#include "window/FirstStart.h"

#include <algorithm>
#include <optional>

#include "engine/Settings.h"
#include "engine/SettingsStore.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kMargin = 48;      // from the screen's top and right edges, clear of panels
constexpr int kSmallest = 40;    // below this a saved side is refused at the next start

// The KJV when listed (the bundled packages are the King James text), else the first.
std::optional<std::string> PassageTranslation(std::string_view listed) {
    std::optional<std::string> first;
    std::size_t start = 0;
    while ((start = listed.find_first_not_of(" \t\r\n", start)) != std::string_view::npos) {
        const std::size_t end = std::min(listed.find_first_of(" \t\r\n", start), listed.size());
        const std::optional<std::string> name = TranslationSettingFromUtf8(listed.substr(start, end - start));
        start = end;
        if (!name) continue;
        if (Windows1252EqualNoCase(*name, "KJV")) return name;
        if (!first) first = name;
    }
    return first;
}

}  // namespace

std::vector<ProfileKey> FirstStartSettings(int screenWidth, int screenHeight,
                                           std::string_view passageTranslations) {
    std::vector<ProfileKey> keys;
    if (const std::optional<std::string> translation = PassageTranslation(passageTranslations)) {
        keys.push_back({kKeyConcordanceServer, kPassageProgram});
        keys.push_back({kKeyConcordanceTranslation, *translation});
    }
    const int cx = std::min(kWidth, screenWidth - 2 * kMargin);
    const int cy = std::min(kHeight, screenHeight - 2 * kMargin);
    // A screen too small for margins keeps the rule for a missing placement: the whole screen.
    if (cx >= kSmallest && cy >= kSmallest) {
        keys.push_back({kKeyFrameX, std::to_string(screenWidth - kMargin - cx)});
        keys.push_back({kKeyFrameY, std::to_string(kMargin)});
        keys.push_back({kKeyFrameWidth, std::to_string(cx)});
        keys.push_back({kKeyFrameHeight, std::to_string(cy)});
    }
    return keys;
}

}  // namespace lampstep
