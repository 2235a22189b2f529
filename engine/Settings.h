#pragma once
// The in-memory copy of the program's options, one field per key of LAMPSTEP.INI.
#include <cstdint>
#include <string>
#include <string_view>

namespace lampstep {

// Values of Settings::QuoteMethod, as stored in memory.
inline constexpr std::int16_t kQuoteRandom = 1;
inline constexpr std::int16_t kQuoteIncrement = 2;
inline constexpr std::int16_t kQuoteDate = 3;

// Longest texts the settings hold (the buffers were 50, 20 and 20 with their terminators).
inline constexpr std::size_t kSaverTitleMax = 49;
inline constexpr std::size_t kServerNameMax = 19;
inline constexpr std::size_t kTranslationMax = 19;

inline constexpr const char* kSettingsSection = "Lampstep";
inline constexpr const char* kSettingsFile = "LAMPSTEP.INI";

// The keys of section Lampstep. The options, one per field of Settings:
inline constexpr const char* kKeyQuoteMethod = "QuoteMethod";
inline constexpr const char* kKeyPlanOffset = "PlanOffset";
inline constexpr const char* kKeyEveryStartup = "EveryStartup";
inline constexpr const char* kKeyHideMenu = "HideMenu";
inline constexpr const char* kKeyJustifyText = "JustifyText";
inline constexpr const char* kKeySaveFile = "SaveFile";
inline constexpr const char* kKeyUpdateDaily = "UpdateDaily";
inline constexpr const char* kKeyTopmost = "Topmost";
inline constexpr const char* kKeyBlankLines = "BlankLines";
inline constexpr const char* kKeyScreenSaver = "ScreenSaver";
inline constexpr const char* kKeySaverTitle = "SaverTitle";
inline constexpr const char* kKeyConcordanceServer = "ConcordanceServer";
inline constexpr const char* kKeyConcordanceTranslation = "ConcordanceTranslation";
// What the program keeps between runs: the Increment method's next day, the date of the last
// start, the frame's outer rectangle.
inline constexpr const char* kKeyIncrementNum = "IncrementNum";
inline constexpr const char* kKeyLastStartup = "LastStartup";
inline constexpr const char* kKeyFrameX = "x";
inline constexpr const char* kKeyFrameY = "y";
inline constexpr const char* kKeyFrameWidth = "cx";
inline constexpr const char* kKeyFrameHeight = "cy";
// A package's font, under its lower-case file name.
inline constexpr std::string_view kFontNameSuffix = "_fontname";
inline constexpr std::string_view kFontSizeSuffix = "_fontsize";
inline std::string FontNameKey(std::string_view package) { return std::string(package).append(kFontNameSuffix); }
inline std::string FontSizeKey(std::string_view package) { return std::string(package).append(kFontSizeSuffix); }
// lampstep-passage keeps its one option in a section of its own.
inline constexpr const char* kPassageSection = "Passage";
inline constexpr const char* kKeyXiphos = "Xiphos";

// Each field starts at the value a missing key reads as.
struct Settings {
    std::int16_t QuoteMethod = kQuoteDate;
    std::int16_t PlanOffset = 0;
    std::int16_t EveryStartup = 1;
    std::int16_t HideMenu = 0;
    std::int16_t JustifyText = 1;
    std::int16_t SaveFile = 0;
    std::int16_t UpdateDaily = 1;
    std::int16_t Topmost = 0;
    std::int16_t BlankLines = 0;
    std::int16_t ScreenSaver = 0;
    std::string SaverTitle;
    std::string ConcordanceServer;
    std::string ConcordanceTranslation;
};

}  // namespace lampstep
