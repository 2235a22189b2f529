/*
 * Reads wall-clock and local time from the C library and builds a Windows-style tick count.
 * TickCount reads CLOCK_MONOTONIC, asks SessionStartMicros for the login session's start as
 * recorded under /run/systemd/sessions, and hands both to TickCountFrom, which subtracts them.
 */
#include "platform/system/SystemClock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace lampstep {

std::time_t SystemClock::Now() const { return std::time(nullptr); }

std::tm SystemClock::LocalNow() const {
    const std::time_t now = Now();
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

std::uint32_t SystemClock::TickCount() const {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds are folded into microseconds: 12 s and 345,678,000 ns give
    // 12,345,678.
    const auto nowMicros = static_cast<std::uint64_t>(ts.tv_sec) * 1000000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
    const char* id = std::getenv("XDG_SESSION_ID");
    // An unset XDG_SESSION_ID passes an empty id, which SessionStartMicros refuses, so the count
    // runs from boot.
    return TickCountFrom(nowMicros, SessionStartMicros("/run/systemd/sessions", id ? id : ""));
}

std::optional<std::uint64_t> SessionStartMicros(const std::filesystem::path& sessionsDir,
                                                std::string_view sessionId) {
    // The id comes from the environment: it must name a file in that folder, nothing else.
    if (sessionId.empty() || sessionId.find('/') != std::string_view::npos || sessionId == "." ||
        sessionId == "..")
        return std::nullopt;
    std::ifstream in(sessionsDir / std::string(sessionId));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MONOTONIC=", 0) != 0) continue;
        // "MONOTONIC=" is ten characters long. The first such line decides, and the digit check
        // refuses a sign, a space or an empty value.
        const std::string digits = line.substr(10);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        errno = 0;
        const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
        // strtoull sets ERANGE for a value past 64 bits, which is refused.
        if (errno != 0) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::uint32_t TickCountFrom(std::uint64_t nowMicros, std::optional<std::uint64_t> sessionStartMicros) {
    // A start in the future cannot be this session's: count from boot instead.
    const std::uint64_t start =
        sessionStartMicros && *sessionStartMicros <= nowMicros ? *sessionStartMicros : 0;
    // The result is whole milliseconds, truncated and then wrapped to 32 bits: 5,000,123 µs since
    // the start give 5000, and the count returns to 0 every 2^32 ms.
    return static_cast<std::uint32_t>((nowMicros - start) / 1000u);
}

}  // namespace lampstep
