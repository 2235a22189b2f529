#pragma once
// The day as a screen reader reads it: what the window shows, in reading order, as text.
#include <string>

#include "engine/DayCollection.h"

namespace lampstep {

// Words a hidden quiz answer is read as, so that the listener knows there is one.
inline constexpr const char* kHiddenAnswerText = "(answer hidden: Ctrl+A shows it)";

// Each package in load order: its title on a line of its own, then its text and trailer, and a
// blank line between packages. A quiz answer is left out until answers are shown.
std::string BuildReadingText(const DayCollection& day, bool showAnswers);

}  // namespace lampstep
