#pragma once
// What the reading window does once Program Settings has closed.
#include "engine/Settings.h"

namespace lampstep {

enum class SettingsAftermath { Nothing, Repaint, Relayout, Reload };

// The first change that applies wins: a new quote method reloads the day, new gaps lay it out
// again, a new justification repaints it.
SettingsAftermath DecideSettingsAftermath(const Settings& before, const Settings& after);

}  // namespace lampstep
