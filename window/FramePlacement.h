#pragma once
// Where the frame opens: the saved rectangle, unless it is implausible for this screen.
#include "engine/SettingsStore.h"

namespace lampstep {

// The saved outer rectangle, or the whole screen when it is rejected. The right and bottom
// edges (x + cx, y + cy) are deliberately not tested, so a frame may hang off the screen.
FrameRect PlaceFrame(const FrameRect& saved, int screenWidth, int screenHeight);

}  // namespace lampstep
