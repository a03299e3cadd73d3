/*
 * Prints a diagnostic report on busy processes and the restart advice. A temporary tracker takes
 * two samples and supplies the list of busy processes with the rule that protects each. The real
 * candidates come from the tracker passed in, because two samples are too few for the candidate
 * rules. The calling thread sleeps between the samples, so the report takes at least two seconds.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Samplers/MemorySampler.hpp"
#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"

namespace kettlemoor {

namespace {

// In cores: over the two seconds a process must use about 0.5 seconds of processor time to be
// listed.
constexpr double reportedCores = 0.25;
constexpr std::size_t reportedRows = 12;

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

}  // namespace

void RunawayTracker::dryRun(std::ostream& out, platform::MainQueue& queue, const RunawayTracker& watched) {
    // The probe is never started, so it sets no timer and uses the queue only for its clock. The
    // histories of the watched tracker stay untouched.
    RunawayTracker probe(queue);
    const double cost1 = probe.sample();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cost2 = probe.sample();
    // Taken after the second sample, so the facts describe the same processes as the histories
    // below.
    const RunawayRules::Context ctx = probe.context();

    std::vector<std::pair<ProcKey, double>> busy;
    for (const auto& [key, history] : probe.histories()) {
        if (history.points.empty()) continue;
        const auto& first = history.points.front();
        const auto& last = history.points.back();
        // With a single point, first and last are the same element; there is no time between them
        // to divide by. This happens to a process that appeared after the first sample.
        if (!(first.t < last.t)) continue;
        const double rate = (last.cpu - first.cpu) / (last.t - first.t);
        if (rate >= reportedCores) busy.emplace_back(key, rate);
    }
    // Busiest first, so the cut at reportedRows drops the least busy ones.
    std::stable_sort(busy.begin(), busy.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    out << "\n[폭주 프로세스] 앱은 3분 넘게 지켜본 뒤 골라요. 지금 2초 동안 CPU 25% 넘게 쓴 내 프로세스:\n";
    out << fmt::format("  샘플 1회 비용 {:.2f} ms, {:.2f} ms (읽은 내 프로세스 {}개)\n", cost1 * 1000, cost2 * 1000,
                       probe.histories().size());
    if (busy.empty()) out << "  없음\n";
    const std::string home = homeFolder();
    for (std::size_t i = 0; i < busy.size() && i < reportedRows; ++i) {
        const auto& [key, rate] = busy[i];
        const auto row = probe.rows().find(key.pid);
        const auto path = ctx.paths.find(key.pid);
        // No reason means only that no rule protects the process. Whether it was busy long enough
        // is not tested here, hence the cautious wording of the row.
        const auto reason = RunawayRules::exclusion(key.pid, ctx);
        out << fmt::format("  {} ({}) {} · CPU {:.0f}% · {}\n", row != probe.rows().end() ? row->second.name : "?",
                           key.pid, RunawayRules::pathHint(path != ctx.paths.end() ? path->second : "?", home),
                           rate * 100, reason ? "제외: " + *reason : std::string("후보가 될 수 있음"));
    }

    // The current time must be on the same uptime scale as the times in the watched histories,
    // since candidates subtracts one from the other.
    for (const auto& candidate : RunawayRules::candidates(watched.histories(), queue.clock().uptime(), watched.context())) {
        out << "  [ 둠 ] " << candidate.name << " · " << RunawayRules::why(candidate) << " (골라야만 멈춰요)\n";
    }

    const double uptime = Sysctl::uptime();
    const MemoryStats memory = MemorySampler::sample();
    out << "\n[재시동 권장] "
        << (RestartAdvice::recommend(uptime, memory.swapUsed, memory.pressureLevel) ? "권장" : "아직 괜찮아요")
        << " · 켜진 지 " << Fmt::uptime(uptime) << " · 스왑 " << Fmt::mem(memory.swapUsed) << " · 압력 "
        << rawValue(memory.pressureLevel) << "\n";
}

}  // namespace kettlemoor
