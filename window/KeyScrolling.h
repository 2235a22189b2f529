#pragma once
// The reading window's keys that move through the day, as the scroll bar would.
#include <optional>

#include "platform/WinTypes.h"

namespace lampstep {

// The WM_VSCROLL code a key stands for: Up and Down a line, Page Up and Page Down a page,
// Home and End the top and the bottom; nothing for any other key.
std::optional<int> ScrollCodeForKey(UINT virtualKey);

}  // namespace lampstep
