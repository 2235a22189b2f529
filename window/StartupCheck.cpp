/*
 * Decides whether a copy started with the session should quit because today was already shown.
 */
#include "window/StartupCheck.h"

namespace lampstep {

bool StartupDeclined(std::int16_t everyStartup, std::uint32_t ticksSinceSessionStart,
                     const std::function<std::string()>& readLastStartup,
                     const std::string& dateCaption) {
    if (everyStartup != 0) return false;
    if (ticksSinceSessionStart > kStartupWindowMs) return false;
    // This point is reached only with EveryStartup at 0 and within the window, so only then is the
    // last start read.
    return readLastStartup() == dateCaption;
}

}  // namespace lampstep
