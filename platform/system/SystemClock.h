#pragma once
// The real clock: local time from the C library, and the tick count of the desktop session.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/system/Clock.h"

namespace lampstep {

class SystemClock final : public Clock {
public:
    std::time_t Now() const override;
    std::tm LocalNow() const override;
    // Milliseconds since the login session began (as systemd-logind records it), else since boot.
    std::uint32_t TickCount() const override;
};

// The session's start in microseconds of CLOCK_MONOTONIC: the MONOTONIC= line of
// <sessionsDir>/<sessionId>. Nothing when the id is empty or unsafe, or the file or line is missing.
std::optional<std::uint64_t> SessionStartMicros(const std::filesystem::path& sessionsDir,
                                                std::string_view sessionId);

// GetTickCount's value for a monotonic reading and a session start, wrapping as a 32-bit count.
std::uint32_t TickCountFrom(std::uint64_t nowMicros, std::optional<std::uint64_t> sessionStartMicros);

}  // namespace lampstep
