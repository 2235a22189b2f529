#pragma once
// The first LAMPSTEP.INI, written on the very first start, before which there is none: a small
// window near the top right of the screen instead of the whole screen a missing placement gets,
// and lampstep-passage as the concordance when it is installed with Bible translations, so that
// the Links menu works without any set-up. It gives no font keys: a package without them is
// drawn in the desktop's font at its own size.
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

}  // namespace lampstep
