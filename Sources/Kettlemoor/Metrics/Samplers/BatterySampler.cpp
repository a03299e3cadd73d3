// Metrics/Samplers holds CPU, memory, disk, network, battery, thermal samplers and the system
// monitor.
#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

namespace {

constexpr double cacheSeconds = 10;

// One entry below the power supply folder. Each call reads its file anew, so two calls can see
// different values.
struct Supply {
    std::string folder;

    std::optional<std::string> text(const char* file) const {
        return systemfiles::readLine(folder + "/" + file);
    }
    std::optional<std::int64_t> number(const char* file) const {
        return systemfiles::readInteger(folder + "/" + file);
    }
    // Batteries of attached devices report the scope "Device".
    bool isTheMachines() const { return text("scope") != "Device"; }
};

// Now, full and design capacity in one family of units: energy (µWh, with power in µW) or,
// on batteries that report only charge, charge (µAh, with current in µA).
struct Capacity {
    // A field stays empty when its file gives no number.
    std::optional<std::int64_t> now, full, design, rate;
};

Capacity capacity(const Supply& s) {
    // One readable energy file decides for the whole energy family. Gaps are not filled from the
    // charge files, because mixing µWh with µAh would make the ratios and times below meaningless.
    if (s.number("energy_full") || s.number("energy_now")) {
        return {s.number("energy_now"), s.number("energy_full"), s.number("energy_full_design"), s.number("power_now")};
    }
    return {s.number("charge_now"), s.number("charge_full"), s.number("charge_full_design"), s.number("current_now")};
}

std::optional<double> percentOf(std::optional<std::int64_t> part, std::optional<std::int64_t> whole) {
    // Rejecting a whole below 1 also rules out a division by zero.
    if (!part || !whole || *whole < 1) return std::nullopt;
    // A worn or badly calibrated battery can hold more than its stated whole: 51000000 of 50000000
    // would be 102 and is cut to 100.
    return std::min(static_cast<double>(*part) * 100.0 / static_cast<double>(*whole), 100.0);
}

// Prefers the driver's own estimate in seconds and otherwise divides the capacity by the rate.
// Both unit families give hours that way: 30000000 µWh at 10000000 µW is 3 h, thus 10800 s and 180
// minutes.
std::optional<int> minutesRemaining(const Supply& s, const Capacity& c, bool charging) {
    const std::string status = s.text("status").value_or("");
    // In any state other than charging or discharging, such as "Full", there is no time to count
    // down.
    if (!charging && status != "Discharging") return std::nullopt;
    double seconds = -1;
    if (auto reported = s.number(charging ? "time_to_full_now" : "time_to_empty_now")) {
        seconds = static_cast<double>(*reported);
    } else if (c.now && c.rate && *c.rate != 0) {
        // Some drivers report the rate negative while discharging.
        const double rate = std::fabs(static_cast<double>(*c.rate));
        // Charging counts the gap up to full, discharging what is still held. Without a full
        // capacity the gap is unknown, and -1 keeps `seconds` at its "no estimate" mark.
        const double left = charging ? (c.full ? static_cast<double>(*c.full - *c.now) : -1) : static_cast<double>(*c.now);
        if (left >= 0) seconds = left / rate * 3600;
    }
    const int minutes = seconds >= 0 ? static_cast<int>(seconds / 60) : -1;
    // Less than a whole minute gives nothing rather than 0: 59 s truncates to 0 minutes.
    return minutes >= 1 ? std::optional(minutes) : std::nullopt;
}

std::optional<BatteryStats> readBattery(const Supply& s, bool pluggedIn) {
    // Only an explicit 0 means an empty slot. A missing file compares unequal to 0, so a battery
    // without it is still read.
    if (s.number("present") == 0) return std::nullopt;
    const Capacity c = capacity(s);
    const std::string status = s.text("status").value_or("");
    const bool charging = status == "Charging";
    const auto reportedPercent = s.number("capacity");
    const auto level = percentOf(c.now, c.full);

    BatteryStats stats;
    // The driver's percentage wins over the computed one for the whole-number display, while
    // levelPrecise below prefers the computed one for its fractions.
    if (reportedPercent) {
        stats.percent = static_cast<int>(std::clamp<std::int64_t>(*reportedPercent, 0, 100));
    } else if (level) {
        stats.percent = static_cast<int>(std::lround(*level));
    }
    stats.isCharging = charging;
    stats.isPluggedIn = pluggedIn;
    stats.isCharged = status == "Full";
    stats.minutesRemaining = minutesRemaining(s, c, charging);
    if (auto cycles = s.number("cycle_count"); cycles && *cycles > 0) stats.cycleCount = static_cast<int>(*cycles);
    // Health is the full capacity against the design capacity: 45000000 of 50000000 gives 90.
    stats.healthPrecise = percentOf(c.full, c.design);
    if (stats.healthPrecise) stats.healthPercent = static_cast<int>(std::lround(*stats.healthPrecise));
    stats.levelPrecise = level;
    if (!stats.levelPrecise && reportedPercent) stats.levelPrecise = static_cast<double>(stats.percent);
    // The file counts tenths of a degree: 305 becomes 30.5.
    if (auto tenths = s.number("temp")) stats.temperatureCelsius = static_cast<double>(*tenths) / 10.0;
    return stats;
}

}  // namespace

std::optional<BatteryStats> BatterySampler::sample(double now) {
    if (readAt_) {
        const double elapsed = now - *readAt_;
        // An empty result is cached as well, so a machine without a battery does not scan the
        // folder on every call.
        if (elapsed >= 0 && elapsed < cacheSeconds) return cached_;
    }
    readAt_ = now;
    cached_ = read(root_);
    return cached_;
}

std::optional<BatteryStats> BatterySampler::read(const std::string& root) {
    const std::string folder = systemfiles::join(root, "sys/class/power_supply");
    // Batteries are collected first and read after the loop, because the adapter that sets
    // pluggedIn may be listed after them.
    std::vector<Supply> batteries;
    bool pluggedIn = false;
    for (const auto& name : systemfiles::list(folder)) {
        Supply supply{systemfiles::join(folder, name)};
        if (!supply.isTheMachines()) continue;
        if (supply.text("type") == "Battery") {
            batteries.push_back(std::move(supply));
        } else if (supply.number("online").value_or(0) == 1) {
            pluggedIn = true;
        }
    }
    // The first battery that can be read is the answer; several batteries are not added up.
    for (const auto& battery : batteries) {
        if (auto stats = readBattery(battery, pluggedIn)) return stats;
    }
    return std::nullopt;
}

}  // namespace kettlemoor
