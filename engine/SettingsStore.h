#pragma once
// Reading the options of LAMPSTEP.INI into the Settings record.
#include <cstdint>
#include <string>

#include "engine/ReadingState.h"

namespace lampstep {

// Fills state.settings from section Lampstep of LAMPSTEP.INI, with the default of every key.
// Needs state.Today (BuildDateCaption first): the default quote method depends on the year.
void LoadSettings(ReadingState& state);

// The record as "Key=Value" lines (LF ends) in the order of the key table; texts as stored.
std::string SettingsAsText(const Settings& settings);

// The stored name of a quote method: "Date", "Increment" or "Random".
const char* QuoteMethodName(std::int16_t method);

}  // namespace lampstep
