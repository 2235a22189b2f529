#pragma once
// The clock and the tick count, behind one small interface so that every date rule and the
// start-up check can run on a fixed moment.
#include <cstdint>
#include <ctime>

namespace lampstep {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch.
    virtual std::time_t Now() const = 0;
    // Now() broken down into local calendar fields.
    virtual std::tm LocalNow() const = 0;
    // Milliseconds since the desktop session began (GetTickCount).
    virtual std::uint32_t TickCount() const = 0;
};

// A clock that always reads the same moment; tests set the fields they need.
class FixedClock final : public Clock {
public:
    FixedClock() = default;
    // A local date at noon; month 1 to 12.
    static FixedClock OnDate(int year, int month, int day);

    std::time_t Now() const override { return now_; }
    std::tm LocalNow() const override { return local_; }
    std::uint32_t TickCount() const override { return ticks_; }

    void SetLocal(const std::tm& local, std::time_t now) { local_ = local; now_ = now; }
    void SetTickCount(std::uint32_t ticks) { ticks_ = ticks; }

private:
    std::tm local_{};
    std::time_t now_ = 0;
    std::uint32_t ticks_ = 0;
};

}  // namespace lampstep
