#pragma once
// The program's shared state for one run: the settings, the day chosen and the day's collection,
// with the two folders every file of the engine is found in. The window, the dialogs and the DDE
// code all work on the one ReadingState of the run.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/DayCollection.h"
#include "engine/Settings.h"
#include "platform/system/Clock.h"

namespace lampstep {

inline constexpr std::size_t kDateCaptionMax = 25;
inline constexpr const char* kControlFile = "CONTROL.INI";
inline constexpr const char* kTextOutputFile = "LAMPSTEP.TXT";

// The program's named state variables keep their names (DayIndex, ShowAnswers, ...); the
// plumbing around them (folders, clock, generator state) is camelCase.
struct ReadingState {
    // Where LAMPSTEP.INI and CONTROL.INI are. Empty: the profile folder, as for any bare name.
    std::filesystem::path profileDir;
    // The "current directory": packages and LAMPSTEP.TXT. Empty: the working directory.
    std::filesystem::path packageDir;
    const Clock* clock = nullptr;

    Settings settings;

    std::tm Today{};
    std::string DateCaption;             // at most kDateCaptionMax
    std::int16_t DateCaptionValid = 0;

    std::int16_t DayIndex = 0;           // 0 to 365
    std::int16_t DayOffset = 0;          // days stepped away from the day's own entry
    std::int16_t Navigating = 0;
    std::int16_t LastIncrement = 0;
    std::uint16_t RandomSeed = 0;        // 0: not yet seeded in this run
    std::uint32_t randomState = 0;       // the generator's state after the last draw

    std::int16_t ShowAnswers = 0;
    std::int16_t QuizPresent = 0;
    std::int16_t SettingsChanged = 0;
    std::int16_t CalendarOpen = 0;
    std::int16_t ReferencesOpen = 0;

    DayCollection collection;
    // Bumped by whoever changes the collection, so that the window knows its layout still holds.
    std::uint64_t collectionGeneration = 0;

    std::filesystem::path SettingsFile() const { return profileDir / kSettingsFile; }
    std::filesystem::path ControlFile() const { return profileDir / kControlFile; }
    std::filesystem::path PackagePath(const std::string& name) const { return packageDir / name; }
};

}  // namespace lampstep
