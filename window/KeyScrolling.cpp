/*
 * Maps the reading window's navigation keys to vertical scroll-bar codes.
 */
#include "window/KeyScrolling.h"

#include "platform/Resources.h"

namespace lampstep {

std::optional<int> ScrollCodeForKey(UINT virtualKey) {
    // EvKeyDown sends the result as WM_VSCROLL's wParam, so a key moves the view exactly as a
    // scroll-bar click would.
    switch (virtualKey) {
        case VK_UP: return SB_LINEUP;
        case VK_DOWN: return SB_LINEDOWN;
        case VK_PRIOR: return SB_PAGEUP;
        case VK_NEXT: return SB_PAGEDOWN;
        case VK_HOME: return SB_TOP;
        case VK_END: return SB_BOTTOM;
        default: return std::nullopt;
    }
}

}  // namespace lampstep
