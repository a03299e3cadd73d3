// Metrics/Commands holds --metrics-dump, --speed-test, number formatting.
#include "Kettlemoor/Metrics/Commands/ByteCount.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

namespace kettlemoor {

namespace {

// Whole numbers below the first unit, then no, one and two decimals for the larger units.
std::string format(std::uint64_t bytes, double base, const std::array<std::string_view, 5>& units) {
    if (static_cast<double>(bytes) < base) return fmt::format("{} B", bytes);
    double value = static_cast<double>(bytes) / base;
    std::size_t unit = 0;
    while (value >= base && unit + 1 < units.size()) {
        value /= base;
        ++unit;
    }
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    return fmt::format("{:.{}f} {}", value, decimals, units[unit]);
}

}  // namespace

std::string ByteCount::file(std::uint64_t bytes) { return format(bytes, 1000, {"kB", "MB", "GB", "TB", "PB"}); }

std::string ByteCount::memory(std::uint64_t bytes) { return format(bytes, 1024, {"KiB", "MiB", "GiB", "TiB", "PiB"}); }

}  // namespace kettlemoor
