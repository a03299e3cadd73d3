#include "Kettlemoor/Metrics/Commands/Fmt.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TesselCore/Text/Localization.hpp"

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

std::string Fmt::size(std::uint64_t bytes) {
    const double mb = static_cast<double>(bytes) / 1e6;
    if (mb >= 1000) return fmt::format("{:.1f} GB", mb / 1000);
    return fmt::format("{:.0f} MB", mb);
}

std::string Fmt::rate(double value) {
    if (!(value > 0)) value = 0;
    if (value >= 1e9) return fmt::format("{:.1f} GB/s", value / 1e9);
    if (value >= 1e6) return fmt::format("{:.1f} MB/s", value / 1e6);
    return fmt::format("{:.1f} kB/s", value / 1000);
}

std::string Fmt::uptime(double seconds) {
    // The uptime is finite and not negative; anything else reads as 0 rather than overflowing.
    const double bounded = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 9e18) : 0;
    const auto s = static_cast<std::int64_t>(bounded);
    const std::int64_t days = s / 86400, m = s / 60;
    const std::int64_t hourOfDay = m % 1440 / 60, minuteOfHour = m % 60;
    if (s >= 86400) {
        if (m % 1440 >= 60) return tessel::L("%lld일 %lld시간", days, hourOfDay);
        return tessel::L("%lld일", days);
    }
    if (m >= 60) return tessel::L("%lld시간 %lld분", hourOfDay, minuteOfHour);
    return tessel::L("%lld분", minuteOfHour);
}

std::string Fmt::duration(std::int64_t minutes) {
    if (minutes < 60) return tessel::L("%lld분", minutes);
    return tessel::L("%lld시간 %lld분", minutes / 60, minutes % 60);
}

std::string Fmt::won(std::int64_t amount) {
    // The magnitude in unsigned arithmetic, so that the smallest amount has one too.
    std::uint64_t magnitude = amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string reversed;
    for (int digit = 0; digit == 0 || magnitude > 0; ++digit, magnitude /= 10) {
        if (digit > 0 && digit % 3 == 0) reversed += ',';
        reversed += static_cast<char>('0' + magnitude % 10);
    }
    if (amount < 0) reversed += '-';
    return tessel::L("%@원", std::string(reversed.rbegin(), reversed.rend()));
}

}  // namespace kettlemoor
