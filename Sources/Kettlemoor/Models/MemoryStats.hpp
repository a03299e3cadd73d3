#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// Raw values "normal", "warning", "critical" (case-sensitive); its JSON form is the raw value.
enum class MemoryPressureLevel { normal, warning, critical };

std::string_view rawValue(MemoryPressureLevel level);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::MemoryPressureLevel> {
    static constexpr std::array values{kettlemoor::MemoryPressureLevel::normal,
                                       kettlemoor::MemoryPressureLevel::warning,
                                       kettlemoor::MemoryPressureLevel::critical};
};

namespace kettlemoor {

// Byte counts of physical memory by use; see docs/METRICS.md for how each maps onto Linux.
struct MemoryStats {
    std::uint64_t total = 0;
    std::uint64_t app = 0;
    std::uint64_t wired = 0;
    std::uint64_t compressed = 0;
    std::uint64_t cachedFiles = 0;
    std::uint64_t free = 0;
    std::uint64_t swapUsed = 0;
    double pressure = 0;  // 0…1
    MemoryPressureLevel pressureLevel = MemoryPressureLevel::normal;
    friend bool operator==(const MemoryStats&, const MemoryStats&) = default;
};

}  // namespace kettlemoor
