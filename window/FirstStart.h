#pragma once
// The first LAMPSTEP.INI, written on the very first start, before which there is none: a small
// window near the top right of the screen instead of the whole screen a missing placement gets,
// text of a readable size for the packages it finds, and lampstep-passage as the concordance
// when it is installed with Bible translations, so that the Links menu works without any set-up.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ReadingState.h"
#include "platform/profile/Profile.h"
#include "platform/system/ProgramOutput.h"

namespace lampstep {

// The concordance over the SWORD library that comes with Lampstep, and how it is asked for its
// translations: it prints them (UTF-8, separated by blanks) and ends.
inline constexpr const char* kPassageProgram = "lampstep-passage";
inline constexpr const char* kPassageTranslationsOption = "--translations";
// How long it may take to answer; beyond, it is taken as not installed.
inline constexpr std::chrono::seconds kPassageAnswerLimit{5};

// The keys of section Lampstep that the first file holds, for a screen of that size. Every other
// key keeps its default (EveryStartup among them: on unless the user turns it off).
// `passageTranslations` is what lampstep-passage printed, empty when it is not installed: when it
// names a translation, lampstep-passage becomes the concordance, with the KJV when it is listed,
// else the first that a setting can hold.
std::vector<ProfileKey> FirstStartSettings(int screenWidth, int screenHeight,
                                           std::string_view passageTranslations = {});

// lampstep-passage as the concordance, with the translation FirstStartSettings would choose from
// what it printed; nothing when that names no translation a setting can hold.
std::vector<ProfileKey> PassageConcordanceKeys(std::string_view passageTranslations);

// lampstep-passage asked for its translations at a first start without stopping for the answer:
// its SWORD library takes a while to start, and the first window shows meanwhile. The answer,
// when it comes, makes lampstep-passage the concordance, in LAMPSTEP.INI and in the settings of
// the run, unless LAMPSTEP.INI names a concordance by then (the user chose one first).
class PassageQuestion {
public:
    // Asks `program` (lampstep-passage, or a stand-in) from PATH.
    explicit PassageQuestion(std::string_view program = kPassageProgram);
    // Takes the answer if it has come: true once the question is settled.
    bool Poll(ReadingState& state);

private:
    ProgramQuery query_;
    bool applied_ = false;
};

// The character cell the first file gives each package, in pixels. A package without a size of
// its own is drawn with cells of 10 pixels, which the desktop's font makes too small to read.
inline constexpr int kFirstStartFontSize = 16;

// A font size key for each package of the folder, under the name it has while switched on, so
// that a package the user switches on later keeps it too. `fileNames` are the folder's *.LSP
// and *.OFF files as found, in any case.
std::vector<ProfileKey> FirstStartFontSizes(const std::vector<std::string>& fileNames);

// The keys a start writes to LAMPSTEP.INI before its window opens. The first start (no settings
// file yet) writes `settings` and `fontSizes`. A later start that has just filled the package
// folder, as the first start could not (a full disk, say), finishes it: the `fontSizes` that the
// file lacks, so that a size the user chose since stays. Any other start writes nothing.
std::vector<ProfileKey> StartKeys(bool firstStart, bool packagesSeeded, const std::vector<ProfileKey>& settings,
                                  const std::vector<ProfileKey>& fontSizes, const ProfileSnapshot& ini);

}  // namespace lampstep
