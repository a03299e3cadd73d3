/*
 * Judges from uptime, swap use and memory pressure whether a restart is worth suggesting, and
 * words the suggestion. Both functions depend only on their arguments, so the text can be built
 * whatever the verdict was.
 */
#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"

#include <cmath>

#include <fmt/format.h>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {
constexpr double secondsPerDay = 86'400;
constexpr std::uint64_t heavySwap = 2'147'483'647;  // more than this: 2 GiB or more
}  // namespace

bool RestartAdvice::recommend(double uptime, std::uint64_t swapUsed, MemoryPressureLevel pressure) {
    const double days = uptime / secondsPerDay;
    if (days >= 14) return true;
    if (days >= 7) return pressure != MemoryPressureLevel::normal || swapUsed > heavySwap;
    return false;
}

std::string RestartAdvice::text(double uptime, std::uint64_t swapUsed) {
    // Converting NaN or infinity to an integer is undefined, so such an uptime, like a negative
    // one, counts as 0 days. Part days are cut off: 9.9 days shows as 9.
    const double days = std::isfinite(uptime) && uptime > 0 ? std::trunc(uptime / secondsPerDay) : 0;
    const std::string swap = fmt::format("{:.1f} GB", static_cast<double>(swapUsed) / 1'073'741'824.0);
    return tessel::L("켜진 지 %d일 · 스왑 %@ · 재시동하면 메모리가 깔끔해져요", static_cast<std::int64_t>(days), swap);
}

}  // namespace kettlemoor
