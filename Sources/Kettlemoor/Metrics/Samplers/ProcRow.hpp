#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kettlemoor {

// One process as last read from /proc.
struct ProcRow {
    std::int32_t pid = 0;
    std::int32_t ppid = 0;
    std::uint32_t uid = 0;
    // When the process started, in clock ticks since boot: with the pid it names one process,
    // so a reused pid never inherits another process's history.
    std::uint64_t start = 0;
    std::string name;
    friend bool operator==(const ProcRow&, const ProcRow&) = default;
};

struct ProcKey {
    std::int32_t pid = 0;
    std::uint64_t start = 0;
    friend bool operator==(const ProcKey&, const ProcKey&) = default;
};

}  // namespace kettlemoor

template <>
struct std::hash<kettlemoor::ProcKey> {
    std::size_t operator()(const kettlemoor::ProcKey& key) const noexcept {
        const std::size_t h = std::hash<std::int32_t>{}(key.pid);
        return h ^ (std::hash<std::uint64_t>{}(key.start) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};
