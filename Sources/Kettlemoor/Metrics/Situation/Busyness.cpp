// Metrics/Situation holds busyness, runaway processes, restart advice.
#include "Kettlemoor/Metrics/Situation/Busyness.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

// NaN is caught first because std::clamp hands it back unchanged, and a NaN load would make the
// comparisons in score false, hiding memory and heat.
double clampedShare(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

double memoryContribution(const MemoryStats& memory) {
    switch (memory.pressureLevel) {
    case MemoryPressureLevel::normal:
        // Pressure up to 0.5 adds nothing; 0.75 gives (0.75 - 0.5) * 1.2 = 0.3, and 1.0 gives the
        // ceiling of 0.6, which stays below the 0.7 of a warning.
        return std::isnan(memory.pressure) ? 0 : std::clamp((memory.pressure - 0.5) * 1.2, 0.0, 0.6);
    case MemoryPressureLevel::warning: return 0.7;
    case MemoryPressureLevel::critical: return 0.9;
    }
    return 0;
}

double heatContribution(ThermalState thermal) {
    switch (thermal) {
    case ThermalState::serious: return 0.7;
    case ThermalState::critical: return 0.9;
    // A state that is neither serious nor critical adds nothing, so mere warmth is not reported as
    // the cause.
    default: return 0;
    }
}

}  // namespace

LoadScore Busyness::score(double cpu, const std::optional<MemoryStats>& memory, ThermalState thermal) {
    LoadScore result{.load = clampedShare(cpu), .cause = LoadCause::cpu};
    if (memory) {
        const double m = memoryContribution(*memory);
        // The comparison is strict: a processor share of 0.7 against a memory warning, also 0.7,
        // stays with the processor.
        if (m > result.load) result = {m, LoadCause::memory};
    }
    const double t = heatContribution(thermal);
    if (t > result.load) result = {t, LoadCause::heat};
    return result;
}

}  // namespace kettlemoor
