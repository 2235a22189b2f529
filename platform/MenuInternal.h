#pragma once
// What a frame hooks into its menu: the command of a chosen item and a popup about to open.
#include <functional>

namespace lampstep {

class TMenu;

struct MenuCallbacks {
    std::function<void(int id)> command;
    std::function<void(TMenu& popup)> popupOpening;
};

}  // namespace lampstep
