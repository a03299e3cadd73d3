#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Models/CPUStats.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// Processor shares from the kernel's per-core tick counters (/proc/stat), as the difference
// between two readings. Readings closer together than 250 ms give the previous result, so a
// tick followed by an on-demand snapshot reads only once. Used from one thread.
class CPUSampler {
public:
    explicit CPUSampler(const platform::Clock& clock, std::string root = "/");

    CPUStats sample();

private:
    // Four counters per core, flat: user, system, idle, nice.
    std::optional<std::vector<std::uint64_t>> read() const;

    const platform::Clock& clock_;
    std::string statPath_;
    std::vector<std::uint64_t> prev_;
    double prevTime_;
    CPUStats last_{.user = 0, .system = 0, .idle = 1, .perCore = {}};
};

}  // namespace kettlemoor
