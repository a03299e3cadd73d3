#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Models/BatteryStats.hpp"

namespace kettlemoor {

// The machine's own battery from /sys/class/power_supply, kept for 10 seconds. Batteries of
// devices (a mouse, a keyboard) are not the machine's. Used from one thread; the system monitor
// and the cursor buddy each own one.
class BatterySampler {
public:
    explicit BatterySampler(std::string root = "/") : root_(std::move(root)) {}

    // `now` is wall time in seconds; a clock that went back forces a new reading.
    std::optional<BatteryStats> sample(double now);

private:
    static std::optional<BatteryStats> read(const std::string& root);

    std::string root_;
    std::optional<BatteryStats> cached_;
    std::optional<double> readAt_;
};

}  // namespace kettlemoor
