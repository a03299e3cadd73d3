/*
 * Picks a unit by the size of the value and formats byte counts, transfer rates and time spans as
 * short display texts, without keeping any state.
 */
#include "Kettlemoor/Metrics/Fmt.hpp"

#include <cmath>

#include <fmt/format.h>

#include "TesselCore/Localization.hpp"

namespace kettlemoor {

std::string Fmt::mem(std::uint64_t bytes) {
    const double gib = static_cast<double>(bytes) / 1073741824.0;
    if (gib >= 1) return fmt::format("{:.1f} GB", gib);
    return fmt::format("{:.0f} MB", static_cast<double>(bytes) / 1048576.0);
}

std::string Fmt::disk(std::uint64_t bytes) {
    const double gb = static_cast<double>(bytes) / 1e9;
    if (gb >= 1000) return fmt::format("{:.2f} TB", gb / 1000);
    return fmt::format("{:.1f} GB", gb);
}

std::string Fmt::rate(double value) {
    // Written as a negated test because NaN compares false with everything; `value <= 0` would let
    // it through.
    if (!(value > 0)) value = 0;
    if (value >= 1e9) return fmt::format("{:.1f} GB/s", value / 1e9);
    if (value >= 1e6) return fmt::format("{:.1f} MB/s", value / 1e6);
    return fmt::format("{:.1f} kB/s", value / 1000);
}

std::string Fmt::uptime(double seconds) {
    // The finite check comes before the cast, since converting NaN or infinity to an integer is
    // undefined.
    const std::int64_t s = std::isfinite(seconds) && seconds > 0 ? static_cast<std::int64_t>(seconds) : 0;
    const std::int64_t minutes = s / 60 % 60;
    // Hours left over after whole days: 788400 s is 9 days and 10800 s, so this gives 3 and the
    // text "9일 3시간".
    const std::int64_t hours = s / 3600 % 24;
    const std::int64_t days = s / 86400;
    if (s < 3600) return tessel::L("%d분", s / 60);
    if (s < 86400) return tessel::L("%d시간 %d분", s / 3600, minutes);
    if (hours == 0) return tessel::L("%d일", days);
    return tessel::L("%d일 %d시간", days, hours);
}

std::string Fmt::duration(std::int64_t minutes) {
    if (minutes < 60) return tessel::L("%d분", minutes);
    return tessel::L("%d시간 %d분", minutes / 60, minutes % 60);
}

}  // namespace kettlemoor
