#pragma once

#include <string>

#include "Kettlemoor/Models/MemoryStats.hpp"

namespace kettlemoor {

// One reading of memory use from /proc/meminfo, the memory pressure stall information
// (/proc/pressure/memory) and the compressed swap devices. Keeps no state; any thread.
// docs/METRICS.md tells how each field maps onto the kernel's counters.
struct MemorySampler {
    static MemoryStats sample(const std::string& root = "/");
};

}  // namespace kettlemoor
