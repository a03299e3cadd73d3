#pragma once

#include <atomic>

namespace platform {

// Time as the program reads it: wall time for what the user sees and stores, and an uptime that
// keeps counting while the machine sleeps, for intervals that must include the sleep.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;     // seconds since 1970-01-01 00:00:00 UTC
    virtual double uptime() const = 0;  // seconds since boot, including time asleep
};

class SystemClock final : public Clock {
public:
    static const SystemClock& shared();
    double now() const override;
    double uptime() const override;
};

// Virtual time for tests. Safe to read from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double now = 1'750'000'000.0, double uptime = 1'000.0);

    double now() const override { return now_.load(); }
    double uptime() const override { return uptime_.load(); }

    void setNow(double seconds) { now_.store(seconds); }
    void setUptime(double seconds) { uptime_.store(seconds); }
    // Moves both clocks forward together.
    void advance(double seconds);

private:
    std::atomic<double> now_;
    std::atomic<double> uptime_;
};

}  // namespace platform
