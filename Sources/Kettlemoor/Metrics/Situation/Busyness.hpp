#pragma once

#include <optional>

#include "Kettlemoor/Models/MemoryStats.hpp"
#include "Kettlemoor/Models/ThermalState.hpp"

namespace kettlemoor {

// What dominates the load score.
enum class LoadCause { cpu, memory, heat };

struct LoadScore {
    double load = 0;  // 0…1
    LoadCause cause = LoadCause::cpu;
    friend bool operator==(const LoadScore&, const LoadScore&) = default;
};

struct Busyness {
    // How loaded the machine is: the largest of the processor share, the memory pressure's
    // contribution and the heat's. Ties keep the earlier cause: processor, memory, heat.
    static LoadScore score(double cpu, const std::optional<MemoryStats>& memory, ThermalState thermal);
};

}  // namespace kettlemoor
