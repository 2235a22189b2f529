#include "engine/SettingsStore.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/profile/Profile.h"

namespace lampstep {

namespace {

constexpr std::size_t kQuoteMethodBuffer = 20;

// Flags are "any other value on": a stored 65536 must not wrap to off in 16 bits.
std::int16_t ToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

}  // namespace

const char* QuoteMethodName(std::int16_t method) {
    switch (method) {
        case kQuoteRandom: return "Random";
        case kQuoteIncrement: return "Increment";
        default: return "Date";
    }
}

std::string SettingsAsText(const Settings& s) {
    std::string text;
    const auto line = [&](const char* key, const std::string& value) { text += std::string(key) + "=" + value + "\n"; };
    line("EveryStartup", std::to_string(s.EveryStartup));
    line("HideMenu", std::to_string(s.HideMenu));
    line("JustifyText", std::to_string(s.JustifyText));
    line("SaveFile", std::to_string(s.SaveFile));
    line("UpdateDaily", std::to_string(s.UpdateDaily));
    line("Topmost", std::to_string(s.Topmost));
    line("BlankLines", std::to_string(s.BlankLines));
    line("ScreenSaver", std::to_string(s.ScreenSaver));
    line("ConcordanceServer", s.ConcordanceServer);
    line("ConcordanceTranslation", s.ConcordanceTranslation);
    line("SaverTitle", s.SaverTitle);
    line("PlanOffset", std::to_string(s.PlanOffset));
    line("QuoteMethod", QuoteMethodName(s.QuoteMethod));
    return text;
}

void LoadSettings(ReadingState& state) {
    const ProfileSnapshot ini = ProfileSnapshot::Read(state.SettingsFile());
    Settings& s = state.settings;
    const auto flag = [&](const char* key, int defaultValue) {
        return ToInt16(ini.GetInt(kSettingsSection, key, defaultValue));
    };
    s.EveryStartup = flag("EveryStartup", 1);
    s.HideMenu = flag("HideMenu", 0);
    s.JustifyText = flag("JustifyText", 1);
    s.SaveFile = flag("SaveFile", 0);
    s.UpdateDaily = flag("UpdateDaily", 1);
    s.Topmost = flag("Topmost", 0);
    s.BlankLines = flag("BlankLines", 0);
    s.ScreenSaver = flag("ScreenSaver", 0);

    s.ConcordanceServer = ini.GetString(kSettingsSection, "ConcordanceServer", "", kServerNameMax + 1);
    s.ConcordanceTranslation = ini.GetString(kSettingsSection, "ConcordanceTranslation", "", kTranslationMax + 1);
    s.SaverTitle = ini.GetString(kSettingsSection, "SaverTitle", "", kSaverTitleMax + 1);
    if (s.SaverTitle.empty()) s.ScreenSaver = 0;

    const int planOffset = ini.GetInt(kSettingsSection, "PlanOffset", 0);
    s.PlanOffset = static_cast<std::int16_t>(planOffset < 0 || planOffset > 364 ? 0 : planOffset);

    const std::string method = ini.GetString(kSettingsSection, "QuoteMethod", "Default", kQuoteMethodBuffer);
    if (method == "Date")
        s.QuoteMethod = kQuoteDate;
    else if (method == "Increment")
        s.QuoteMethod = kQuoteIncrement;
    else if (method == "Random")
        s.QuoteMethod = kQuoteRandom;
    else
        s.QuoteMethod = state.Today.tm_year >= 94 ? kQuoteDate : kQuoteIncrement;
}

}  // namespace lampstep
