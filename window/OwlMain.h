#pragma once
// The program's entry: today's caption, the settings, the start-up check, then the application.
#include "engine/ReadingState.h"

namespace lampstep {

// Runs the program on `state` (its folders and clock set by the caller). Returns 0 when the
// start-up check declines, else the application's run result.
int OwlMain(int argc, char** argv, ReadingState& state);

}  // namespace lampstep
