#pragma once
// The in-memory copy of the program's options, one field per key of LAMPSTEP.INI.
#include <cstdint>
#include <string>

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
