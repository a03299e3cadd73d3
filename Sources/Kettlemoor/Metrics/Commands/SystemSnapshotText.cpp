/*
 * Words a snapshot as plain Korean sentences. lines() states the figures and verdicts() judges
 * them against fixed thresholds, each from the snapshot alone. busyApps() works from the tracker's
 * histories instead: it computes an average load per process and lets topNames() merge and rank
 * them, and its result can be passed to lines().
 */
#include "Kettlemoor/Metrics/Commands/SystemSnapshotText.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"

namespace kettlemoor {

namespace {

constexpr double longUptime = 604'800;  // a week
constexpr double listedCores = 0.1;
constexpr std::size_t listedApps = 3;

double combined(const CPUStats& cpu) { return cpu.user + cpu.system; }

std::string thermalWord(ThermalState state) {
    switch (state) {
    case ThermalState::nominal: return "보통";
    case ThermalState::fair: return "조금 따뜻함";
    case ThermalState::serious: return "뜨거움";
    case ThermalState::critical: return "아주 뜨거움";
    case ThermalState::unknown: break;
    }
    return "알 수 없음";
}

// Stops at count or at the end of the list, whichever comes first; an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& names, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < count; ++i) text += (i ? ", " : "") + names[i];
    return text;
}

}  // namespace

std::string SystemSnapshotText::pressureWord(MemoryPressureLevel level) {
    switch (level) {
    case MemoryPressureLevel::normal: return "보통";
    case MemoryPressureLevel::warning: return "높음";
    case MemoryPressureLevel::critical: return "매우 높음";
    }
    // Reached only by a value outside the named levels, which reads as normal.
    return "보통";
}

std::vector<std::string> SystemSnapshotText::lines(const SystemSnapshot& s,
                                                   const std::optional<std::vector<std::string>>& busyApps) {
    std::vector<std::string> out;
    const double c = combined(s.cpu);
    // A NaN sum fails the comparison and prints 0.0; a sum over 1 prints 100.0.
    out.push_back(fmt::format("CPU: {:.1f}%", c >= 0 ? std::min(c, 1.0) * 100 : 0.0));

    const MemoryStats& m = s.memory;
    const std::uint64_t used = m.app + m.wired + m.compressed;
    // A total of 0 gives a share of 0 instead of a division by zero. With 12 of 16 GiB used the
    // share is 0.75, printed as 75.0%.
    const double r = m.total > 0 ? static_cast<double>(used) / static_cast<double>(m.total) : 0;
    out.push_back(fmt::format("메모리: {:.1f}% ({} / {}, 압력 {})", std::min(r, 1.0) * 100, Fmt::mem(used), Fmt::mem(m.total),
                              pressureWord(m.pressureLevel)));
    if (s.disk) {
        out.push_back("저장 공간: " + Fmt::disk(s.disk->available) + " 남음 (전체 " + Fmt::disk(s.disk->total) + ")");
    }
    if (s.battery) {
        // Charging is tested first, so the plugged-in text appears only when the battery is not
        // charging.
        const char* state = s.battery->isCharging ? " (충전 중)" : s.battery->isPluggedIn ? " (전원 연결)" : "";
        out.push_back(fmt::format("배터리: {}%{}", s.battery->percent, state));
    }
    out.push_back("발열: " + thermalWord(s.thermalState));
    out.push_back("네트워크: 다운로드 " + Fmt::rate(s.network.downloadBytesPerSec) + ", 업로드 " +
                  Fmt::rate(s.network.uploadBytesPerSec));
    out.push_back("켜진 지: " + Fmt::uptime(s.uptime));
    // No list leaves the line out, while an empty list says that no application is busy. Longer
    // lists are cut to three names.
    if (busyApps) out.push_back("바쁜 앱: " + (busyApps->empty() ? std::string("없음") : joined(*busyApps, listedApps)));
    return out;
}

std::vector<std::string> SystemSnapshotText::verdicts(const SystemSnapshot& s) {
    std::vector<std::string> reasons, notes;
    const double c = combined(s.cpu);
    // Both limits are inclusive: 0.45 user plus 0.3 system is 0.75 and counts as a reason, whereas
    // 0.3 to just under 0.7 is only a note.
    if (c >= 0.7) {
        reasons.push_back("CPU가 많이 바쁨, 느린 이유일 수 있음");
    } else if (c >= 0.3) {
        notes.push_back("CPU는 조금 바쁘지만 괜찮음");
    } else {
        notes.push_back("CPU 여유 있음");
    }
    switch (s.memory.pressureLevel) {
    case MemoryPressureLevel::normal: notes.push_back("메모리 넉넉함"); break;
    case MemoryPressureLevel::warning: reasons.push_back("메모리가 부족해지는 중, 느린 이유일 수 있음"); break;
    case MemoryPressureLevel::critical: reasons.push_back("메모리가 아주 부족함, 느린 가장 큰 이유"); break;
    }
    // Without a disk, or with a total of 0, there is no verdict on storage, which also keeps the
    // division below defined. 45 GB free of 500 is 0.09 and counts as nearly full.
    if (s.disk && s.disk->total != 0) {
        if (static_cast<double>(s.disk->available) / static_cast<double>(s.disk->total) < 0.1) {
            reasons.push_back("저장 공간이 거의 참, 정리 필요");
        } else {
            notes.push_back("저장 공간 넉넉함");
        }
    }
    if (s.thermalState == ThermalState::serious || s.thermalState == ThermalState::critical) {
        reasons.push_back("컴퓨터가 뜨거워서 스스로 속도를 낮추는 중");
    }
    // Exactly 20 percent counts as low. Being plugged in doesn't suppress this; only charging
    // does.
    if (s.battery && s.battery->percent <= 20 && !s.battery->isCharging) reasons.push_back("배터리 부족, 충전 필요");
    if (s.uptime > longUptime) notes.push_back("오래 켜 둠, 재시동하면 나아질 수 있음");
    // This has to come before the notes are appended, since afterwards the list would never be
    // empty.
    if (reasons.empty()) reasons.push_back("지금 숫자로는 느릴 뚜렷한 이유 없음");
    reasons.insert(reasons.end(), notes.begin(), notes.end());
    return reasons;
}

std::optional<std::vector<std::string>> SystemSnapshotText::busyApps(const RunawayTracker& tracker) {
    std::vector<BusyProcess> collected;
    for (const auto& [key, history] : tracker.histories()) {
        if (history.points.empty()) continue;
        const auto& first = history.points.front();
        const auto& last = history.points.back();
        // Skips histories with a single point or no elapsed time. Written as a negation, it also
        // rejects NaN times, so the divisor below is positive.
        if (!(last.t > first.t)) continue;
        // The history has no name of its own here, so a process without a current row is left out.
        const auto row = tracker.rows().find(key.pid);
        if (row == tracker.rows().end()) continue;
        // The average runs from the oldest kept point to the newest: readings of 10 and 16 taken
        // 20 seconds apart give 0.3 cores.
        collected.push_back({row->second.name, (last.cpu - first.cpu) / (last.t - first.t)});
    }
    // Nothing means that no process could be measured; an empty list from topNames() means that
    // some were, but none was busy enough.
    if (collected.empty()) return std::nullopt;
    return topNames(collected);
}

std::vector<std::string> SystemSnapshotText::topNames(const std::vector<BusyProcess>& processes) {
    // Sums come before the threshold, so four helpers of one name at 0.03 cores each reach 0.12
    // and are listed, though none would be alone.
    std::map<std::string, double> sums;
    for (const auto& p : processes) sums[p.name] += p.cpu;
    std::vector<std::pair<std::string, double>> ranked;
    for (const auto& entry : sums) {
        if (entry.second >= listedCores) ranked.push_back(entry);
    }
    // The map is in name order already, so a stable sort keeps equal sums in that order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ranked.size() && i < listedApps; ++i) names.push_back(ranked[i].first);
    return names;
}

}  // namespace kettlemoor
