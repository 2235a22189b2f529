#pragma once
// Where the frame opens: the saved rectangle, unless it is implausible for this screen.
namespace lampstep {

struct FrameRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const FrameRect&) const = default;
};

// The saved outer rectangle, or the whole screen when it is rejected. The right and bottom
// edges (x + cx, y + cy) are deliberately not tested, so a frame may hang off the screen.
FrameRect PlaceFrame(const FrameRect& saved, int screenWidth, int screenHeight);

}  // namespace lampstep
