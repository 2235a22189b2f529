#pragma once
// Reading and writing LAMPSTEP.INI: the options into the Settings record, and what the program
// keeps of its window between runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/ReadingState.h"
#include "platform/profile/Profile.h"

namespace lampstep {

// The longest LastStartup that is read back.
inline constexpr std::size_t kLastStartupMax = 40;

// Fills state.settings from section Lampstep of LAMPSTEP.INI, with the default of every key.
// Needs state.Today (BuildDateCaption first): the default quote method depends on the year.
void LoadSettings(ReadingState& state);

// The record as "Key=Value" lines (LF ends) in the order of the key table; texts as stored.
std::string SettingsAsText(const Settings& settings);

// The stored name of a quote method: "Date", "Increment" or "Random".
const char* QuoteMethodName(std::int16_t method);

// A translation's name as a concordance program gives it (UTF-8), as ConcordanceTranslation
// holds it: Windows-1252, one word of printable characters, at most kTranslationMax of them.
// Nothing when the name cannot be held so.
std::optional<std::string> TranslationSettingFromUtf8(std::string_view name);

// Writes the options that Program Settings saves: SaveFile, EveryStartup, UpdateDaily, JustifyText,
// Topmost, BlankLines, ScreenSaver and QuoteMethod, in that order and in one replacement of the
// file, so that a reader never finds some of them new and some old. Empty when written, else why
// not; the file is then as it was.
std::error_code SaveProgramSettings(const ReadingState& state);

// Writes keys of section Lampstep in one replacement of LAMPSTEP.INI. Empty when written, else why not.
std::error_code SaveSettingsKeys(const ReadingState& state, const std::vector<ProfileKey>& keys);

// What the user is told when a dialog's settings could not be written to LAMPSTEP.INI: where it
// is and the system's reason, in Windows-1252 as every text of the program.
std::string SettingsNotSavedText(const ReadingState& state, std::error_code why);

// The frame's outer rectangle, as kept in keys x, y, cx and cy.
struct FrameRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const FrameRect&) const = default;
};

// The saved rectangle as stored; a missing key reads as the screen's (0, 0, its width and height).
FrameRect ReadFramePlacement(const ReadingState& state, int screenWidth, int screenHeight);

// The date caption of the last start that was closed normally; empty when there is none.
std::string ReadLastStartup(const ReadingState& state);

// What the program keeps of its window when the window ends: the frame's rectangle (when there
// is a frame), whether the menu is hidden, and today's caption as LastStartup, in one
// replacement of the file. Empty when written, else why not (the program ends without a word).
std::error_code SaveWindowState(const ReadingState& state, const std::optional<FrameRect>& frame);

}  // namespace lampstep
