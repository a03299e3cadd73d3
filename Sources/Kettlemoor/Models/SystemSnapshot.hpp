#pragma once

#include <optional>

#include "Kettlemoor/Models/BatteryStats.hpp"
#include "Kettlemoor/Models/CPUStats.hpp"
#include "Kettlemoor/Models/DiskStats.hpp"
#include "Kettlemoor/Models/MemoryStats.hpp"
#include "Kettlemoor/Models/NetworkStats.hpp"
#include "Kettlemoor/Models/ThermalState.hpp"

namespace kettlemoor {

// One full reading of the machine. Compared field by field, so a NaN anywhere makes a snapshot
// unequal even to itself.
struct SystemSnapshot {
    double timestamp = 0;  // wall time, seconds since 1970
    CPUStats cpu;
    MemoryStats memory;
    std::optional<DiskStats> disk;
    std::optional<BatteryStats> battery;
    NetworkStats network;
    double uptime = 0;  // seconds since boot, sleep included
    ThermalState thermalState = ThermalState::unknown;
    friend bool operator==(const SystemSnapshot&, const SystemSnapshot&) = default;
};

}  // namespace kettlemoor
