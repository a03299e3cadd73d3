// The machine readings' costs: one full sample of every source (<= 1 ms), one tick of the
// monitor at its one-second interval (<= 0.2 % of a core, so <= 2 ms per tick) and one runaway
// scan of 500 processes (<= 10 ms). Each runs beside a baseline of reading one small /proc file.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/DiskSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/MemorySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/NetworkSampler.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

void BM_Baseline_ReadOneProcFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(systemfiles::read("/proc/uptime"));
}
BENCHMARK(BM_Baseline_ReadOneProcFile);

// Every source read afresh, as a snapshot does when no cache is warm.
void BM_FullSample(benchmark::State& state) {
    platform::ManualClock clock;
    CPUSampler cpu(clock);
    NetworkSampler network(clock, 10);
    BatterySampler battery;
    double now = 0;
    for (auto _ : state) {
        clock.advance(1);
        now += 11;  // past the battery's cache
        benchmark::DoNotOptimize(cpu.sample());
        benchmark::DoNotOptimize(MemorySampler::sample());
        benchmark::DoNotOptimize(DiskSampler::read("/"));
        benchmark::DoNotOptimize(battery.sample(now));
        network.update();
        benchmark::DoNotOptimize(network.stats());
    }
}
BENCHMARK(BM_FullSample)->Unit(benchmark::kMicrosecond);

// One tick of the running monitor; corePercent is the tick's cost as a share of its one-second
// period, which must stay at or below 0.2.
void BM_MonitorTick(benchmark::State& state) {
    platform::ManualQueue queue;
    SystemMonitor monitor(1, queue, MetricsSources{.root = "/", .ipv4 = NetworkSampler::systemIPv4Addresses,
                                                   .background = [](std::function<void()> work) { work(); }});
    monitor.start();
    double spent = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        queue.advance(std::chrono::seconds(1));
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    state.counters["corePercent"] = spent / static_cast<double>(state.iterations()) * 100;
}
BENCHMARK(BM_MonitorTick)->Unit(benchmark::kMicrosecond);

// A /proc tree of 500 processes of this user.
class FakeProcesses {
public:
    explicit FakeProcesses(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "metrics-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        const auto uid = ::getuid();
        for (int pid = 100; pid < 100 + count; ++pid) {
            const auto dir = std::filesystem::path(root_) / "proc" / std::to_string(pid);
            std::filesystem::create_directories(dir);
            std::ofstream(dir / "stat") << fmt::format(
                "{} (worker-{}) S 1 {} {} 0 -1 4194304 100 0 0 0 {} {} 0 0 20 0 1 0 {} 1000 100 "
                "18446744073709551615 0 0 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n",
                pid, pid, pid, pid, pid * 3, pid, 5000 + pid);
            std::ofstream(dir / "status") << fmt::format(
                "Name:\tworker-{}\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t{}\nNgid:\t0\nPid:\t{}\nPPid:\t1\n"
                "TracerPid:\t0\nUid:\t{}\t{}\t{}\t{}\nGid:\t{}\t{}\t{}\t{}\nFDSize:\t64\nVmPeak:\t  12345 kB\n"
                "VmSize:\t   12345 kB\nThreads:\t1\n",
                pid, pid, pid, uid, uid, uid, uid, uid, uid, uid, uid);
        }
    }
    ~FakeProcesses() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

void BM_RunawayScan500(benchmark::State& state) {
    FakeProcesses processes(500);
    platform::ManualQueue queue;
    RunawayTracker tracker(queue, processes.root());
    for (auto _ : state) {
        queue.clock().advance(30);
        benchmark::DoNotOptimize(tracker.sample());
    }
    state.counters["processes"] = static_cast<double>(tracker.histories().size());
}
BENCHMARK(BM_RunawayScan500)->Unit(benchmark::kMillisecond);

void BM_RunawayScanThisMachine(benchmark::State& state) {
    platform::ManualQueue queue;
    RunawayTracker tracker(queue);
    for (auto _ : state) {
        queue.clock().advance(30);
        benchmark::DoNotOptimize(tracker.sample());
    }
    state.counters["processes"] = static_cast<double>(tracker.rows().size());
}
BENCHMARK(BM_RunawayScanThisMachine)->Unit(benchmark::kMillisecond);

}  // namespace
