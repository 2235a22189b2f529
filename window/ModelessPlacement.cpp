/*
 * Places a modeless window beside the frame. It builds a list of candidate corners in order of
 * preference: right of the frame, then right of each taken window, then below each one, and the
 * same on the left. The first candidate that lies wholly on the screen and touches neither the
 * frame nor any taken window wins.
 */
#include "window/ModelessPlacement.h"

#include <algorithm>

namespace lampstep {

namespace {

// Edges are treated as half-open, so rectangles that only share an edge do not count as
// overlapping.
bool Overlap(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::optional<TPoint> PlaceBesideFrame(const TRect& frame, TSize size, const std::vector<TRect>& taken, TSize screen) {
    // This also keeps clamp's upper bound at or above zero; clamp needs the bounds in order.
    if (size.cx > screen.cx || size.cy > screen.cy) return std::nullopt;
    // For a screen height of 768 and a window height of 200, a frame top of -20 becomes 0 and a
    // top of 700 becomes 568.
    const int top = std::clamp(frame.top, 0, screen.cy - size.cy);
    // Right of the frame first, then right of what is already there, then below it; the same
    // to the left.
    std::vector<TPoint> candidates{{frame.right + kBesideGap, top}};
    for (const TRect& t : taken) candidates.push_back({t.right + kBesideGap, top});
    for (const TRect& t : taken) candidates.push_back({frame.right + kBesideGap, t.bottom + kBesideGap});
    candidates.push_back({frame.left - kBesideGap - size.cx, top});
    for (const TRect& t : taken) candidates.push_back({t.left - kBesideGap - size.cx, top});
    for (const TRect& t : taken) candidates.push_back({frame.left - kBesideGap - size.cx, t.bottom + kBesideGap});

    // Candidates are tried in list order, so earlier entries are preferred.
    for (const TPoint& at : candidates) {
        const TRect place{at.x, at.y, at.x + size.cx, at.y + size.cy};
        if (place.left < 0 || place.top < 0 || place.right > screen.cx || place.bottom > screen.cy) continue;
        if (Overlap(place, frame)) continue;
        if (std::any_of(taken.begin(), taken.end(), [&](const TRect& t) { return Overlap(place, t); })) continue;
        return at;
    }
    return std::nullopt;
}

}  // namespace lampstep
