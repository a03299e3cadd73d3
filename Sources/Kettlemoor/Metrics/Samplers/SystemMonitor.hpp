#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"
#include "Kettlemoor/Metrics/Situation/Busyness.hpp"
#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/DiskSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/NetworkSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/ThermalSampler.hpp"
#include "Kettlemoor/Models/SystemSnapshot.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"

namespace kettlemoor {

// Where the samplers read from: the running system by default, a fixture tree in tests.
struct MetricsSources {
    std::string root = "/";
    NetworkSampler::AddressLookup ipv4 = NetworkSampler::systemIPv4Addresses;
    DiskSampler::Background background = runOnWorkerPool;

    static void runOnWorkerPool(std::function<void()> work);
};

// The sampling loop over the machine: on every tick it reads the processor, the network and the
// memory, keeps 60-point histories of processor use and of the download and upload rates, and
// scores how loaded the machine is. While `detailed` is on, every tick also publishes a full
// snapshot. Everything is published on the main thread.
class SystemMonitor {
public:
    static constexpr std::size_t historyLength = 60;

    // `interval` is the tick period in seconds, at least 0.25. The timer is not started.
    SystemMonitor(double interval, platform::MainQueue& queue, MetricsSources sources = {});
    SystemMonitor(const SystemMonitor&) = delete;
    SystemMonitor& operator=(const SystemMonitor&) = delete;

    // Both may be called from any thread; off the main thread they post themselves to it.
    void start();
    void stop();
    bool running() const { return timer_.pending(); }

    // A full snapshot at once, published and returned. From another thread it runs on the main
    // thread while the caller waits, so it must not be called from a thread the main thread
    // is waiting for.
    SystemSnapshot sampleNow();

    bool detailed = false;
    double interval() const { return interval_; }
    double networkGapLimit() const { return network_.maxGap(); }

    platform::Published<std::optional<SystemSnapshot>> snapshot;
    platform::Published<double> cpuUsage{0.0};
    platform::Published<std::vector<double>> cpuHistory{std::vector<double>(historyLength, 0.0)};
    platform::Published<std::vector<double>> downHistory{std::vector<double>(historyLength, 0.0)};
    platform::Published<std::vector<double>> upHistory{std::vector<double>(historyLength, 0.0)};
    platform::Published<std::optional<MemoryStats>> memory;
    platform::Published<LoadCause> loadCause{LoadCause::cpu};
    platform::Published<double> load{0.0};

private:
    void tick();
    SystemSnapshot sampleOnMainThread();
    SystemSnapshot fullSnapshot(const CPUStats& cpu, const MemoryStats& memory);
    static std::vector<double> push(std::vector<double> history, double value);

    platform::MainQueue& queue_;
    std::string root_;
    double interval_;
    CPUSampler cpu_;
    DiskSampler disk_;
    BatterySampler battery_;
    NetworkSampler network_;
    ThermalSampler thermal_;
    platform::Cancellable timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
