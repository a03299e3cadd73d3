#pragma once

namespace kettlemoor {

// How hot the machine runs. `unknown` when the system offers no reading we can judge (no thermal
// zone with trip points, as in most virtual machines); it is never guessed as nominal.
enum class ThermalState { nominal, fair, serious, critical, unknown };

}  // namespace kettlemoor
