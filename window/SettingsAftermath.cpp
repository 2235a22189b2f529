/*
 * Chooses the lightest refresh that covers the settings a dialog changed.
 */
#include "window/SettingsAftermath.h"

namespace lampstep {

SettingsAftermath DecideSettingsAftermath(const Settings& before, const Settings& after) {
    // The checks run heaviest first. A reload already relays out and repaints, so it covers the
    // lighter changes.
    if (before.QuoteMethod != after.QuoteMethod) return SettingsAftermath::Reload;
    if (before.BlankLines != after.BlankLines) return SettingsAftermath::Relayout;
    if (before.JustifyText != after.JustifyText) return SettingsAftermath::Repaint;
    return SettingsAftermath::Nothing;
}

}  // namespace lampstep
