/*
 * Decides where the frame opens: the saved rectangle for this screen, or the whole screen when
 * that rectangle cannot be right.
 */
#include "window/FramePlacement.h"

namespace lampstep {

namespace {
constexpr int kMinimumSide = 40;
}

FrameRect PlaceFrame(const FrameRect& saved, int screenWidth, int screenHeight) {
    // A negative corner, a side under 40 (the same floor FirstStart checks), or a corner or side
    // past the screen rejects the rectangle; for example {-5, 10, 400, 300} falls back to {0, 0,
    // screenWidth, screenHeight}.
    const bool rejected = saved.x < 0 || saved.y < 0 || saved.cx < kMinimumSide ||
                          saved.cy < kMinimumSide || saved.x > screenWidth ||
                          saved.y > screenHeight || saved.cx > screenWidth ||
                          saved.cy > screenHeight;
    if (rejected) return FrameRect{0, 0, screenWidth, screenHeight};
    return saved;
}

}  // namespace lampstep
