#pragma once
// Whether a copy started right after the desktop session began should stay away, because the
// day has already been shown and closed on this date.
#include <cstdint>
#include <functional>
#include <string>

namespace lampstep {

inline constexpr std::uint32_t kStartupWindowMs = 45000;

// readLastStartup is asked only when the check applies, so a normal start reads nothing.
bool StartupDeclined(std::int16_t everyStartup, std::uint32_t ticksSinceSessionStart,
                     const std::function<std::string()>& readLastStartup,
                     const std::string& dateCaption);

}  // namespace lampstep
