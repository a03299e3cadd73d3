/*
 * Judges heat by comparing each thermal zone's temperature with that zone's own trip points. The
 * constructor finds the zones and reads their trips once; each sample then rereads only the
 * temperatures and returns the worst state found. All values are in millidegrees.
 */
#include "Kettlemoor/Metrics/Samplers/ThermalSampler.hpp"

#include <algorithm>
#include <climits>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

namespace {

constexpr long warmMargin = 10'000;  // millidegrees below the lowest trip

void keepLowest(std::optional<long>& slot, long value) {
    if (!slot || value < *slot) slot = value;
}

// An explicit ranking, so the comparison does not depend on the enum's declared order. Unknown
// ranks lowest, so one readable zone is enough to replace it.
int severity(ThermalState state) {
    switch (state) {
    case ThermalState::unknown: return 0;
    case ThermalState::nominal: return 1;
    case ThermalState::fair: return 2;
    case ThermalState::serious: return 3;
    case ThermalState::critical: return 4;
    }
    return 0;
}

}  // namespace

ThermalSampler::ThermalSampler(std::string root) {
    const std::string folder = systemfiles::join(root, "sys/class/thermal");
    for (const auto& name : systemfiles::list(folder)) {
        if (!name.starts_with("thermal_zone")) continue;
        const std::string zoneFolder = systemfiles::join(folder, name);
        Zone zone{.temperaturePath = zoneFolder + "/temp", .passive = {}, .shutdown = {}, .lowestTrip = 0};
        for (int trip = 0;; ++trip) {
            const std::string prefix = zoneFolder + "/trip_point_" + std::to_string(trip);
            const auto type = systemfiles::readLine(prefix + "_type");
            // Trips are numbered from 0, and the first missing number ends the scan; an unset trip
            // is only skipped.
            if (!type) break;
            const auto temperature = systemfiles::readInteger(prefix + "_temp");
            if (!temperature || *temperature <= 0) continue;  // unset trips read 0 or less
            if (*type == "passive") keepLowest(zone.passive, static_cast<long>(*temperature));
            if (*type == "hot" || *type == "critical") keepLowest(zone.shutdown, static_cast<long>(*temperature));
        }
        // Without a usable trip there is nothing to compare a temperature with, so the zone is
        // left out.
        if (!zone.passive && !zone.shutdown) continue;
        // LONG_MAX stands for an absent trip and loses to the present one; the check above ensures
        // at least one exists.
        zone.lowestTrip = std::min(zone.passive.value_or(LONG_MAX), zone.shutdown.value_or(LONG_MAX));
        zones_.push_back(std::move(zone));
    }
}

ThermalState ThermalSampler::sample() const {
    ThermalState worst = ThermalState::unknown;
    for (const auto& zone : zones_) {
        const auto temperature = systemfiles::readInteger(zone.temperaturePath);
        if (!temperature) continue;
        ThermalState state = ThermalState::nominal;
        // Tested from the hottest limit down. With passive at 80000 and shutdown at 100000, 100000
        // is critical, 85000 is serious, 70000 is fair and 69999 is nominal.
        if (zone.shutdown && *temperature >= *zone.shutdown) {
            state = ThermalState::critical;
        } else if (zone.passive && *temperature >= *zone.passive) {
            state = ThermalState::serious;
        } else if (*temperature >= zone.lowestTrip - warmMargin) {
            state = ThermalState::fair;
        }
        if (severity(state) > severity(worst)) worst = state;
    }
    return worst;
}

}  // namespace kettlemoor
