#pragma once

#include <vector>

namespace kettlemoor {

// Processor use over the last sampling interval, as fractions 0…1 of all ticks.
struct CPUStats {
    double user = 0;    // includes nice time
    double system = 0;
    double idle = 0;
    std::vector<double> perCore;  // busy fraction of each logical core, in core order
    friend bool operator==(const CPUStats&, const CPUStats&) = default;
};

}  // namespace kettlemoor
