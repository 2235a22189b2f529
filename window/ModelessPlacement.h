#pragma once
// Where the calendar and the reference viewer open: beside the frame rather than over it.
#include <optional>
#include <vector>

#include "platform/WinTypes.h"

namespace lampstep {

// The gap left between the frame and a window opened beside it.
inline constexpr int kBesideGap = 8;

// The top-left corner for a window of `size` beside `frame`: to its right, else to its left,
// level with the frame's top as far as the screen allows, clear of the frame and of the windows
// already `taken` (placed further out or below them when needed), and wholly on a screen of
// `screen`. Nothing when no such place exists.
std::optional<TPoint> PlaceBesideFrame(const TRect& frame, TSize size, const std::vector<TRect>& taken, TSize screen);

}  // namespace lampstep
