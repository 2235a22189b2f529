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

std::vector<ProfileKey> PassageConcordanceKeys(std::string_view passageTranslations) {
    const std::optional<std::string> translation = PassageTranslation(passageTranslations);
    if (!translation) return {};
    return {{kKeyConcordanceServer, kPassageProgram}, {kKeyConcordanceTranslation, *translation}};
}

PassageQuestion::PassageQuestion(std::string_view program)
    : query_(program, {kPassageTranslationsOption}, kPassageAnswerLimit) {}

bool PassageQuestion::Poll(ReadingState& state) {
    if (!query_.Poll()) return false;
    if (applied_ || !query_.Answer()) return true;
    applied_ = true;
    const std::vector<ProfileKey> keys = PassageConcordanceKeys(*query_.Answer());
    if (keys.empty()) return true;
    const auto file = state.SettingsFile();
    if (ProfileSnapshot::Read(file).Find(kSettingsSection, kKeyConcordanceServer)) return true;
    if (WritePrivateProfileStrings(kSettingsSection, keys, file)) {
        state.settings.ConcordanceServer = keys[0].value;
        state.settings.ConcordanceTranslation = keys[1].value;
    }
    return true;
}

std::vector<ProfileKey> FirstStartSettings(int screenWidth, int screenHeight,
                                           std::string_view passageTranslations) {
    std::vector<ProfileKey> keys = PassageConcordanceKeys(passageTranslations);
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
