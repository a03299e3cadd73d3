/*
 * Reads the kernel's memory counters into a map of bytes and derives the statistics from it,
 * together with a pressure level. The level combines stall times with the share of memory still
 * available, so either source can raise it alone. Files that cannot be read leave zeros or empty
 * values instead of failing the reading.
 */
#include "Kettlemoor/Metrics/Samplers/MemorySampler.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

namespace {

using MemInfo = std::map<std::string, std::uint64_t, std::less<>>;

// "MemTotal:       24680700 kB" -> bytes.
MemInfo parseMemInfo(std::string_view text) {
    MemInfo values;
    systemfiles::forEachLine(text, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const auto f = systemfiles::fields(line.substr(colon + 1));
        if (f.empty()) return;
        const auto number = systemfiles::parseUnsigned(f[0]);
        if (!number) return;
        // 24680700 kB becomes 25273036800 bytes. Lines without a unit, such as counts of pages,
        // keep their plain number.
        const std::uint64_t scale = f.size() > 1 && f[1] == "kB" ? 1024 : 1;
        values.emplace(std::string(line.substr(0, colon)), *number * scale);
    });
    return values;
}

// A missing key reads as 0, so a caller that must tell "absent" from "zero" has to ask the map
// itself.
std::uint64_t get(const MemInfo& info, std::string_view key) {
    const auto it = info.find(key);
    return it == info.end() ? 0 : it->second;
}

// Unsigned subtraction would wrap to a huge number if b were larger, so the result stops at 0.
std::uint64_t minus(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// The "avg10" share (per cent of the last ten seconds) of the "some" and "full" lines.
struct Stall {
    std::optional<double> some, full;
};

Stall parsePressure(std::string_view text) {
    Stall stall;
    systemfiles::forEachLine(text, [&](std::string_view line) {
        const auto f = systemfiles::fields(line);
        // For "some avg10=1.23 avg60=..." the second field gives 1.23. Other lines are ignored,
        // and a line that is absent leaves its value empty.
        if (f.size() < 2 || f[1].substr(0, 6) != "avg10=") return;
        const auto value = systemfiles::parseLeadingDouble(f[1].substr(6));
        if (!value) return;
        if (f[0] == "some") stall.some = *value;
        if (f[0] == "full") stall.full = *value;
    });
    return stall;
}

// Bytes of memory that compressed swap in RAM holds: zswap's pool plus every zram device's
// mem_used_total (third field of mm_stat).
std::uint64_t compressedBytes(const std::string& root, const MemInfo& info) {
    std::uint64_t bytes = get(info, "Zswap");
    const std::string block = systemfiles::join(root, "sys/block");
    for (const auto& name : systemfiles::list(block)) {
        if (name.rfind("zram", 0) != 0) continue;
        const auto stat = systemfiles::read(systemfiles::join(block, name + "/mm_stat"));
        if (!stat) continue;
        const auto f = systemfiles::fields(*stat);
        // A device whose mm_stat is unreadable or too short adds nothing, and the others still
        // count.
        if (f.size() > 2) bytes += systemfiles::parseUnsigned(f[2]).value_or(0);
    }
    return bytes;
}

// Stalls say the system is struggling now; the available share catches the build-up before
// tasks stall. Thresholds are documented in docs/METRICS.md.
MemoryPressureLevel pressureLevel(const Stall& stall, std::optional<double> availableShare) {
    // The stricter level is tested first, because values that are critical often meet the warning
    // limits too. A missing value never raises the level. With 4% available the result is critical
    // without any stall; with "some" at 12 and 20% available it is a warning.
    if (stall.full.value_or(0) >= 5 || (availableShare && *availableShare < 0.05)) {
        return MemoryPressureLevel::critical;
    }
    if (stall.some.value_or(0) >= 10 || (availableShare && *availableShare < 0.10)) {
        return MemoryPressureLevel::warning;
    }
    return MemoryPressureLevel::normal;
}

}  // namespace

MemoryStats MemorySampler::sample(const std::string& root) {
    MemoryStats stats;
    const auto text = systemfiles::read(systemfiles::join(root, "proc/meminfo"));
    const MemInfo info = text ? parseMemInfo(*text) : MemInfo{};
    stats.total = get(info, "MemTotal");
    stats.swapUsed = minus(get(info, "SwapTotal"), get(info, "SwapFree"));

    std::optional<double> availableShare;
    // Asks for the key itself: a kernel that does not report MemAvailable would otherwise look
    // like 0% available and be called critical.
    if (stats.total > 0 && info.contains("MemAvailable")) {
        availableShare = static_cast<double>(get(info, "MemAvailable")) / static_cast<double>(stats.total);
    }
    const auto psi = systemfiles::read(systemfiles::join(root, "proc/pressure/memory"));
    // Worked out before the early return below, so stall data still sets the level when meminfo
    // cannot be read.
    stats.pressureLevel = pressureLevel(psi ? parsePressure(*psi) : Stall{}, availableShare);

    if (!text) return stats;
    stats.app = get(info, "AnonPages") + get(info, "Shmem");
    stats.wired = get(info, "SUnreclaim") + get(info, "KernelStack") + get(info, "PageTables");
    stats.compressed = compressedBytes(root, info);
    stats.cachedFiles = get(info, "Active(file)") + get(info, "Inactive(file)");
    stats.free = get(info, "MemFree");
    // The share in use: 0.3 available gives 0.7. An unknown share counts as 1.0 and so gives no
    // pressure.
    stats.pressure = std::clamp(1.0 - availableShare.value_or(1.0), 0.0, 1.0);
    return stats;
}

}  // namespace kettlemoor
