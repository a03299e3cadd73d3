/*
 * Ties the samplers to one timer on the main thread and publishes what they return. The
 * constructor takes first disk and network readings, starting takes fresh processor and network
 * ones, and each tick then updates the histories and the load from new readings. An immediate
 * sample shares the same samplers, so it also moves the point from which the next network rates
 * are measured.
 */
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"

#include <algorithm>
#include <cmath>
#include <future>

#include "Kettlemoor/Metrics/Samplers/MemorySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

namespace {

constexpr double minimumInterval = 0.25;

// NaN needs its own case, because std::max would return it: every comparison with NaN is false.
double validInterval(double requested) { return std::isnan(requested) ? minimumInterval : std::max(requested, minimumInterval); }

double combinedShare(const CPUStats& cpu) {
    const double share = cpu.user + cpu.system;
    return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

}  // namespace

void MetricsSources::runOnWorkerPool(std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); }

// The network gap limit is five requested intervals but at least 10 seconds: an interval of 1
// gives 10, and 3 gives 15.
SystemMonitor::SystemMonitor(double interval, platform::MainQueue& queue, MetricsSources sources)
    : queue_(queue),
      root_(sources.root),
      interval_(validInterval(interval)),
      cpu_(queue.clock(), sources.root),
      disk_(std::move(sources.background), sources.root),
      battery_(sources.root),
      network_(queue.clock(), std::max(5 * (std::isnan(interval) ? 0 : interval), 10.0), sources.root,
               std::move(sources.ipv4)),
      thermal_(sources.root) {
    disk_.sample(queue_.clock().now());
    network_.update();
    network_.refreshDisplayNamesIfNeeded();
}

void SystemMonitor::start() {
    if (!queue_.isMainThread()) {
        // The weak pointer expires with the monitor, so a call still queued by then does nothing.
        queue_.post([this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock()) start();
        });
        return;
    }
    // A second start keeps the running timer, so there is never more than one.
    if (timer_.pending()) return;
    cpu_.sample();
    // Read again here so that the first tick's rates cover the time since this start, not the
    // whole pause before it.
    network_.update();
    timer_ = queue_.every(interval_, interval_ * 0.1, [this] { tick(); });
}

void SystemMonitor::stop() {
    if (!queue_.isMainThread()) {
        queue_.post([this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock()) stop();
        });
        return;
    }
    timer_.cancel();
}

void SystemMonitor::tick() {
    const CPUStats c = cpu_.sample();
    network_.update();
    const MemoryStats m = MemorySampler::sample(root_);
    if (detailed) snapshot.set(fullSnapshot(c, m));
    memory.set(m);
    cpuUsage.set(combinedShare(c));
    cpuHistory.set(push(cpuHistory.get(), cpuUsage.get()));
    downHistory.set(push(downHistory.get(), network_.downloadBytesPerSec()));
    upHistory.set(push(upHistory.get(), network_.uploadBytesPerSec()));
    // Uses the processor share stored a few lines above, so the load belongs to this tick's
    // readings.
    const LoadScore score = Busyness::score(cpuUsage.get(), m, thermal_.sample());
    loadCause.set(score.cause);
    load.set(score.load);
}

SystemSnapshot SystemMonitor::sampleNow() {
    // Posting and then waiting on the main thread itself would block forever, as the queued work
    // could not run.
    if (queue_.isMainThread()) return sampleOnMainThread();
    std::promise<SystemSnapshot> result;
    queue_.post([this, &result] { result.set_value(sampleOnMainThread()); });
    return result.get_future().get();
}

SystemSnapshot SystemMonitor::sampleOnMainThread() {
    const CPUStats c = cpu_.sample();
    network_.update();
    const MemoryStats m = MemorySampler::sample(root_);
    SystemSnapshot taken = fullSnapshot(c, m);
    // The histories and the load stay as they are, so an extra sample between ticks adds no point
    // to the 60.
    snapshot.set(taken);
    cpuUsage.set(combinedShare(c));
    return taken;
}

// Expects the network sampler to have been updated just before, since it only collects that
// sampler's stats. One time value serves the timestamp, the disk and the battery.
SystemSnapshot SystemMonitor::fullSnapshot(const CPUStats& cpu, const MemoryStats& memoryStats) {
    const double now = queue_.clock().now();
    return SystemSnapshot{
        .timestamp = now,
        .cpu = cpu,
        .memory = memoryStats,
        .disk = disk_.sample(now),
        .battery = battery_.sample(now),
        .network = network_.stats(),
        .uptime = Sysctl::uptime(root_),
        .thermalState = thermal_.sample(),
    };
}

std::vector<double> SystemMonitor::push(std::vector<double> history, double value) {
    // Drops the oldest point before adding the newest, which keeps the length constant; the
    // history must not be empty.
    history.erase(history.begin());
    history.push_back(value);
    return history;
}

}  // namespace kettlemoor
