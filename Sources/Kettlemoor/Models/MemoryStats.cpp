/*
 * Turns a memory pressure level into its raw text.
 */
#include "Kettlemoor/Models/MemoryStats.hpp"

namespace kettlemoor {

std::string_view rawValue(MemoryPressureLevel level) {
    switch (level) {
    case MemoryPressureLevel::normal: return "normal";
    case MemoryPressureLevel::warning: return "warning";
    case MemoryPressureLevel::critical: return "critical";
    }
    // Only a value outside the enum gets here.
    return "normal";
}

}  // namespace kettlemoor
