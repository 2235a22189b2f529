/*
 * Moves the Settings record and the window's placement between a ReadingState and section
 * kSettingsSection of the file that state.SettingsFile() names. LoadSettings and
 * ReadFramePlacement each read a fresh ProfileSnapshot of that file. Every save builds a list of
 * ProfileKey pairs and passes it to SaveSettingsKeys, which writes them in one call. The kFlagKeys
 * table links each on/off key name to its Settings field, so loading, listing and saving name the
 * flags the same way. LoadSettings reads state.Today, so it must be set first.
 */
#include "engine/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "engine/Codepage.h"
#include "platform/profile/Profile.h"

namespace lampstep {

namespace {

// Size limit given to GetString for QuoteMethod; "Increment", the longest name that is recognised,
// has 9 characters and fits.
constexpr std::size_t kQuoteMethodBuffer = 20;

// Flags are "any other value on": a stored 65536 must not wrap to off in 16 bits.
std::int16_t ToInt16(int value) {
    // Clamping keeps the sign as well: -40000 becomes INT16_MIN, still on, where a plain cast
    // would give 25536.
    return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

// Pairs a key name with a pointer to its Settings member, so one loop reads or writes any flag
// through s.*field.
struct FlagKey {
    const char* key;
    std::int16_t Settings::*field;
};

// The on/off options, in the order they are read and listed.
constexpr FlagKey kFlagKeys[] = {
    {kKeyEveryStartup, &Settings::EveryStartup}, {kKeyHideMenu, &Settings::HideMenu},
    {kKeyJustifyText, &Settings::JustifyText},   {kKeySaveFile, &Settings::SaveFile},
    {kKeyUpdateDaily, &Settings::UpdateDaily},   {kKeyTopmost, &Settings::Topmost},
    {kKeyBlankLines, &Settings::BlankLines},     {kKeyScreenSaver, &Settings::ScreenSaver},
};

// A file name or system message (UTF-8) as a message box shows it: a character that Windows-1252
// has no byte for, or a byte that is not UTF-8, becomes '?'.
std::string Utf8ForMessage(std::string_view utf8) {
    std::string text;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
        // Only a failed decode moves pos here, by one byte, so each bad byte becomes its own '?'.
        if (!c) {
            ++pos;
            text += '?';
            continue;
        }
        const std::optional<unsigned char> byte = UnicodeToCodepage(Codepage::kWindows1252, *c);
        text += byte ? static_cast<char>(*byte) : '?';
    }
    return text;
}

}  // namespace

const char* QuoteMethodName(std::int16_t method) {
    switch (method) {
        case kQuoteRandom: return "Random";
        case kQuoteIncrement: return "Increment";
        // Any value other than kQuoteRandom and kQuoteIncrement, out-of-range ones included, is
        // named "Date".
        default: return "Date";
    }
}

std::string SettingsAsText(const Settings& s) {
    std::string text;
    // Appends one "key=value" line ending in LF; values are not quoted or escaped.
    const auto line = [&](const char* key, const std::string& value) { text += std::string(key) + "=" + value + "\n"; };
    for (const FlagKey& flag : kFlagKeys) line(flag.key, std::to_string(s.*flag.field));
    line(kKeyConcordanceServer, s.ConcordanceServer);
    line(kKeyConcordanceTranslation, s.ConcordanceTranslation);
    line(kKeySaverTitle, s.SaverTitle);
    line(kKeyPlanOffset, std::to_string(s.PlanOffset));
    line(kKeyQuoteMethod, QuoteMethodName(s.QuoteMethod));
    return text;
}

std::optional<std::string> TranslationSettingFromUtf8(std::string_view name) {
    const std::optional<std::string> setting = Utf8ToCodepage(Codepage::kWindows1252, name);
    // Size counts Windows-1252 bytes, one per character, so the limit is on characters.
    if (!setting || setting->empty() || setting->size() > kTranslationMax) return std::nullopt;
    for (const char c : *setting) {
        // A blank or unprintable byte is refused, which keeps the setting a single word.
        if (c == ' ' || !IsPrintableInCodepage(Codepage::kWindows1252, static_cast<unsigned char>(c))) return std::nullopt;
    }
    return setting;
}

void LoadSettings(ReadingState& state) {
    const ProfileSnapshot ini = ProfileSnapshot::Read(state.SettingsFile());
    Settings& s = state.settings;
    // A missing key reads as the value a Settings starts with.
    const Settings defaults;
    // Each flag's fallback is the field's own value in a default-built Settings, then clamped to
    // 16 bits.
    for (const FlagKey& flag : kFlagKeys)
        s.*flag.field = ToInt16(ini.GetInt(kSettingsSection, flag.key, defaults.*flag.field));

    // GetString returns one character fewer than its limit (20 gives at most 19), so the +1 lets a
    // text reach its full maximum.
    s.ConcordanceServer = ini.GetString(kSettingsSection, kKeyConcordanceServer, "", kServerNameMax + 1);
    s.ConcordanceTranslation = ini.GetString(kSettingsSection, kKeyConcordanceTranslation, "", kTranslationMax + 1);
    s.SaverTitle = ini.GetString(kSettingsSection, kKeySaverTitle, "", kSaverTitleMax + 1);
    // The screen saver stays off whenever there is no title to show.
    if (s.SaverTitle.empty()) s.ScreenSaver = 0;

    const int planOffset = ini.GetInt(kSettingsSection, kKeyPlanOffset, defaults.PlanOffset);
    // Only 0 to 364 is kept; -1 or 365 falls back to the default offset.
    s.PlanOffset = static_cast<std::int16_t>(planOffset < 0 || planOffset > 364 ? defaults.PlanOffset : planOffset);

    // "Default" matches none of the three names below, so a missing key takes the year-based
    // choice.
    const std::string method = ini.GetString(kSettingsSection, kKeyQuoteMethod, "Default", kQuoteMethodBuffer);
    // Unknown text picks by year: tm_year counts from 1900, so 94 is 1994; from then on
    // kQuoteDate, before it kQuoteIncrement.
    if (method == "Date")
        s.QuoteMethod = kQuoteDate;
    else if (method == "Increment")
        s.QuoteMethod = kQuoteIncrement;
    else if (method == "Random")
        s.QuoteMethod = kQuoteRandom;
    else
        s.QuoteMethod = state.Today.tm_year >= 94 ? kQuoteDate : kQuoteIncrement;
}

std::error_code SaveSettingsKeys(const ReadingState& state, const std::vector<ProfileKey>& keys) {
    if (WritePrivateProfileStrings(kSettingsSection, keys, state.SettingsFile())) return {};
    // The reason comes from errno as the write left it, in the generic category.
    return {errno, std::generic_category()};
}

std::error_code SaveProgramSettings(const ReadingState& state) {
    // Order of this table is the order written; each field must appear in kFlagKeys, since the
    // find_if result is used without a check.
    static constexpr std::int16_t Settings::*kSaved[] = {
        &Settings::SaveFile, &Settings::EveryStartup, &Settings::UpdateDaily, &Settings::JustifyText,
        &Settings::Topmost,  &Settings::BlankLines,   &Settings::ScreenSaver,
    };
    std::vector<ProfileKey> keys;
    for (const auto field : kSaved) {
        const auto flag = std::find_if(std::begin(kFlagKeys), std::end(kFlagKeys),
                                       [field](const FlagKey& f) { return f.field == field; });
        keys.push_back({flag->key, std::to_string(state.settings.*field)});
    }
    // QuoteMethod is written by name; PlanOffset and the texts are not written here.
    keys.push_back({kKeyQuoteMethod, QuoteMethodName(state.settings.QuoteMethod)});
    return SaveSettingsKeys(state, keys);
}

std::string SettingsNotSavedText(const ReadingState& state, std::error_code why) {
    // Both the path and the system's message pass through Utf8ForMessage so the box shows them in
    // Windows-1252.
    return "The settings could not be saved to " + Utf8ForMessage(ResolveProfilePath(state.SettingsFile()).string()) + ": " +
           Utf8ForMessage(why.message()) + ". They apply until Lampstep is closed.";
}

FrameRect ReadFramePlacement(const ReadingState& state, int screenWidth, int screenHeight) {
    const ProfileSnapshot ini = ProfileSnapshot::Read(state.SettingsFile());
    // Stored values are returned unchecked; only missing keys take the screen's size.
    return {ini.GetInt(kSettingsSection, kKeyFrameX, 0), ini.GetInt(kSettingsSection, kKeyFrameY, 0),
            ini.GetInt(kSettingsSection, kKeyFrameWidth, screenWidth),
            ini.GetInt(kSettingsSection, kKeyFrameHeight, screenHeight)};
}

std::string ReadLastStartup(const ReadingState& state) {
    // Same +1 as in LoadSettings, so a caption of up to kLastStartupMax characters reads back
    // whole.
    return GetPrivateProfileString(kSettingsSection, kKeyLastStartup, "", kLastStartupMax + 1, state.SettingsFile());
}

std::error_code SaveWindowState(const ReadingState& state, const std::optional<FrameRect>& frame) {
    std::vector<ProfileKey> keys;
    // With no frame, only HideMenu and LastStartup are written.
    if (frame) {
        keys.push_back({kKeyFrameX, std::to_string(frame->x)});
        keys.push_back({kKeyFrameY, std::to_string(frame->y)});
        keys.push_back({kKeyFrameWidth, std::to_string(frame->cx)});
        keys.push_back({kKeyFrameHeight, std::to_string(frame->cy)});
    }
    keys.push_back({kKeyHideMenu, std::to_string(state.settings.HideMenu)});
    keys.push_back({kKeyLastStartup, state.DateCaption});
    return SaveSettingsKeys(state, keys);
}

}  // namespace lampstep
