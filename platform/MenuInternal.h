#pragma once
// What a frame hooks into its menu: the command of a chosen item and a popup about to open.
#ifndef LAMPSTEP_PLATFORM_INTERNAL
#error "platform/MenuInternal.h is private to the window framework; use the public headers of platform/"
#endif

#include <functional>

namespace lampstep {

class TMenu;

struct MenuCallbacks {
    std::function<void(int id)> command;
    std::function<void(TMenu& popup)> popupOpening;
};

}  // namespace lampstep
