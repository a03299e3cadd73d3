/*
 * Turns idle times, memory, CPU load, dates and byte counts into the short localized texts of the
 * cleaner's rows.
 */
#include "Kettlemoor/Cleaner/Clean/CleanerText.hpp"

#include <cmath>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

std::string CleanerText::idle(const CleanerApp& app) {
    // Casting NaN or infinity to an integer is undefined, so such values, like negative ones,
    // become 0 minutes. Parts of a minute are cut off: 119 seconds give 1.
    const auto minutes = static_cast<std::int64_t>(std::isfinite(app.idle) && app.idle > 0 ? app.idle / 60 : 0);
    if (minutes < 1) return app.idleAtLeast ? L("아직 지켜보는 중") : L("방금 씀");
    return app.idleAtLeast ? L("%@ 넘게 안 씀", Fmt::duration(minutes)) : L("%@째 안 씀", Fmt::duration(minutes));
}

std::string CleanerText::appLine(const CleanerApp& app) {
    // The load is a fraction, so 0.034 reads "3%".
    std::string line = Fmt::mem(app.memory) + " · CPU " + fmt::format("{:.0f}%", app.cpu * 100) + " · " + idle(app);
    if (app.inUse) line += L(" · 재생·작업 중");
    return line;
}

std::string CleanerText::lastUsed(double date, double now) {
    // Only full days count: 36 hours give 1.
    const double days = std::trunc((now - date) / 86400);
    return L("%lld일 전에 마지막으로 씀", static_cast<long long>(std::isfinite(days) ? days : 0));
}

std::string CleanerText::size(std::uint64_t bytes) {
    const double mb = static_cast<double>(bytes) / 1e6;
    if (mb >= 1000) return fmt::format("{:.1f} GB", mb / 1000);
    return fmt::format("{:.0f} MB", mb);
}

}  // namespace kettlemoor
