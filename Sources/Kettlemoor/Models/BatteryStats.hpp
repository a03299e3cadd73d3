#pragma once

#include <optional>

namespace kettlemoor {

struct BatteryStats {
    int percent = 0;  // 0…100
    bool isCharging = false;
    bool isPluggedIn = false;
    bool isCharged = false;
    std::optional<int> minutesRemaining;  // to empty, or to full while charging
    std::optional<int> cycleCount;
    std::optional<int> healthPercent;
    std::optional<double> levelPrecise;   // percent, at most 100
    std::optional<double> healthPrecise;  // percent, at most 100
    std::optional<double> temperatureCelsius;
    friend bool operator==(const BatteryStats&, const BatteryStats&) = default;
};

}  // namespace kettlemoor
