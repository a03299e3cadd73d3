/*
 * Tests the monitor that combines the samplers: its timer, the properties it publishes, its
 * histories, its on-demand snapshots and the load score. A manual queue plays the main thread and
 * supplies the clock, so ticks happen only when a test advances it. Disk reads are collected by
 * the fixture and run on request. Subscriptions to willChange count how often a property is
 * announced, which tells published values from those that were merely computed.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Platform/ManualQueue.hpp"

using namespace std::chrono_literals;
using kettlemoor::Busyness;
using kettlemoor::LoadCause;
using kettlemoor::LoadScore;
using kettlemoor::MemoryPressureLevel;
using kettlemoor::MemoryStats;
using kettlemoor::MetricsSources;
using kettlemoor::SystemMonitor;
using kettlemoor::ThermalState;
using kettlemoor::testing::FakeRoot;

namespace {

class SystemMonitorTest : public ::testing::Test {
protected:
    // The two lambdas and the fixed address keep the host out of the results. The background
    // lambda stores work in the fixture, so a monitor must not outlive the test it is created in.
    MetricsSources sources() {
        return MetricsSources{
            .root = root.path(),
            .ipv4 = [] { return std::map<std::string, std::string>{{"wlp2s0", "192.168.1.23"}}; },
            .background = [this](std::function<void()> work) { diskReads.push_back(std::move(work)); },
        };
    }
    void runDiskReads() {
        // The list is emptied before the work runs, so a read that queues another one does not
        // disturb the loop.
        for (auto& w : std::exchange(diskReads, {})) w();
    }
    // Counts the announcements of one published property.
    template <class P>
    static platform::Subscription count(P& published, int& counter) {
        // The counter is captured by reference and has to outlive the subscription; the tests
        // declare it first.
        return published.willChange.connect([&counter] { ++counter; });
    }

    FakeRoot root{"proc-laptop"};
    platform::ManualQueue queue;
    std::vector<std::function<void()>> diskReads;
};

}  // namespace

TEST_F(SystemMonitorTest, IntervalAndNetworkGapFollowTheRequestedPeriod) {
    struct Case {
        double requested, interval, gap;
    };
    // A request of 0.1 s is raised to the 0.25 s minimum, and so is a value that is not a number,
    // which a plain comparison could let through. The gap limit stays at 10 s for short periods
    // and grows to 15 s for a period of 3 s, so slow ticks are not mistaken for sleep.
    const Case cases[] = {{0.1, 0.25, 10}, {1, 1, 10}, {2, 2, 10}, {3, 3, 15}, {NAN, 0.25, 10}};
    for (const auto& c : cases) {
        SystemMonitor monitor(c.requested, queue, sources());
        EXPECT_EQ(monitor.interval(), c.interval) << c.requested;
        EXPECT_EQ(monitor.networkGapLimit(), c.gap) << c.requested;
    }
}

// A second start() must not add a timer, or the load would be announced six times in three
// seconds. The first tick comes one full period after start(), and a stopped monitor can be
// started again.
TEST_F(SystemMonitorTest, StartsOneTimerAndStopEndsIt) {
    SystemMonitor monitor(1, queue, sources());
    int ticks = 0;
    auto watch = count(monitor.load, ticks);
    monitor.start();
    monitor.start();
    EXPECT_EQ(queue.scheduledCount(), 1u);
    queue.advance(3s);
    EXPECT_EQ(ticks, 3);
    monitor.stop();
    queue.advance(3s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(monitor.running());
    monitor.start();
    queue.advance(1s);
    EXPECT_EQ(ticks, 4);
}

// Calls from another thread only place a request on the queue. Even after the thread has been
// joined, running() is unchanged until the queue is run.
TEST_F(SystemMonitorTest, StartAndStopFromAnotherThreadRunOnTheMainThread) {
    SystemMonitor monitor(1, queue, sources());
    std::thread([&] { monitor.start(); }).join();
    EXPECT_FALSE(monitor.running());
    queue.runPending();
    EXPECT_TRUE(monitor.running());
    std::thread([&] { monitor.stop(); }).join();
    queue.runPending();
    EXPECT_FALSE(monitor.running());
}

// Memory is announced on each tick in either mode. Detailed is looked at when a tick runs, so it
// can be switched on while the timer is going.
TEST_F(SystemMonitorTest, TicksPublishTheSnapshotOnlyWhileDetailed) {
    SystemMonitor monitor(1, queue, sources());
    int snapshots = 0, memories = 0;
    auto a = count(monitor.snapshot, snapshots);
    auto b = count(monitor.memory, memories);
    monitor.start();
    queue.advance(2s);
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(memories, 2);
    EXPECT_EQ(monitor.memory.get()->total, 16'000'000ull * 1024);
    monitor.detailed = true;
    queue.advance(1s);
    EXPECT_EQ(snapshots, 1);
    ASSERT_TRUE(monitor.snapshot.get());
    EXPECT_EQ(monitor.snapshot.get()->battery->percent, 67);
}

TEST_F(SystemMonitorTest, HistoriesKeepTheLastSixtyValues) {
    SystemMonitor monitor(1, queue, sources());
    // The text has four cores to match the baseline taken in the constructor; another number would
    // start a new baseline instead of giving a share.
    monitor.start();
    // The processor is fully busy during the first tick only.
    auto stat = [](int user, int idle) {
        std::string text;
        for (int core = 0; core < 4; ++core) text += fmt::format("cpu{} {} 10 50 {} 0 0 0 0 0 0\n", core, user, idle);
        return text;
    };
    root.write("proc/stat", stat(1100, 840));
    queue.advance(1s);
    EXPECT_EQ(monitor.cpuHistory.get().back(), 1.0);
    root.write("proc/stat", stat(1100, 940));
    // These 60 ticks push out the value 1.0 from the first one. Only the first of them sees new
    // idle ticks; the others find identical counters and repeat the last result, 0.
    queue.advance(60s);
    for (const auto* history : {&monitor.cpuHistory, &monitor.downHistory, &monitor.upHistory}) {
        EXPECT_EQ(history->get().size(), 60u);
    }
    EXPECT_EQ(monitor.cpuHistory.get(), std::vector<double>(60, 0.0));
}

// The first snapshot has no disk entry because the read started by the constructor is still held.
// The snapshot does not wait for it, and the value appears once the work has run.
TEST_F(SystemMonitorTest, ADiskReadingArrivesOnceTheBackgroundReadHasFinished) {
    SystemMonitor monitor(1, queue, sources());
    ASSERT_EQ(diskReads.size(), 1u);  // started by the constructor
    EXPECT_FALSE(monitor.sampleNow().disk);
    runDiskReads();
    const auto snapshot = monitor.sampleNow();
    ASSERT_TRUE(snapshot.disk);
    EXPECT_EQ(snapshot.disk->volumeName, "Work Disk");
    EXPECT_EQ(snapshot.uptime, 90'061.73);
    EXPECT_EQ(snapshot.thermalState, ThermalState::nominal);
    EXPECT_EQ(snapshot.timestamp, queue.clock().now());
    ASSERT_EQ(snapshot.network.interfaces.size(), 2u);
    EXPECT_EQ(snapshot.network.interfaces[0].bsdName, "wlp2s0");  // the default route's
    EXPECT_EQ(snapshot.network.interfaces[0].ipv4, "192.168.1.23");
}

// The snapshot and the processor usage are announced once each, although detailed was never set.
// Memory, the load and the history stay untouched, so an extra sample does not add a point between
// two regular ticks.
TEST_F(SystemMonitorTest, SampleNowFromAnotherThreadRunsOnTheMainThreadAndPublishesOnlyTwoValues) {
    SystemMonitor monitor(1, queue, sources());
    int snapshots = 0, usages = 0, memories = 0, histories = 0, loads = 0;
    auto a = count(monitor.snapshot, snapshots);
    auto b = count(monitor.cpuUsage, usages);
    auto c = count(monitor.memory, memories);
    auto d = count(monitor.cpuHistory, histories);
    auto e = count(monitor.load, loads);
    queue.clock().advance(5);
    std::optional<kettlemoor::SystemSnapshot> taken;
    std::thread caller([&] { taken = monitor.sampleNow(); });
    while (!taken) {
        queue.runPending();
        std::this_thread::sleep_for(1ms);
    }
    caller.join();
    EXPECT_EQ(taken->timestamp, queue.clock().now());
    EXPECT_EQ(monitor.snapshot.get(), taken);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(usages, 1);
    EXPECT_EQ(memories + histories + loads, 0);
}

TEST(Busyness, TheLargestContributionDecidesTheLoadAndItsCause) {
    auto memory = [](MemoryPressureLevel level, double pressure) {
        MemoryStats m;
        m.pressureLevel = level;
        m.pressure = pressure;
        return std::optional(m);
    };
    struct Case {
        const char* name;
        double cpu;
        std::optional<MemoryStats> memory;
        ThermalState thermal;
        LoadScore score;
    };
    // Pressure counts only above one half, scaled by 1.2: (0.8 - 0.5) * 1.2 = 0.36, just over the
    // processor's 0.35. At full pressure it reaches 0.6. On a tie the earlier of processor, memory
    // and heat is named as the cause. A processor share of 1.7 is cut to 1, and NaN counts as 0.
    const Case cases[] = {
        {"pressure above half", 0.35, memory(MemoryPressureLevel::normal, 0.8), ThermalState::nominal, {0.36, LoadCause::memory}},
        {"busy processor beats critical memory", 0.95, memory(MemoryPressureLevel::critical, 0), ThermalState::nominal, {0.95, LoadCause::cpu}},
        {"warning memory ties serious heat", 0.2, memory(MemoryPressureLevel::warning, 0), ThermalState::serious, {0.7, LoadCause::memory}},
        {"critical heat", 0.2, memory(MemoryPressureLevel::normal, 0.5), ThermalState::critical, {0.9, LoadCause::heat}},
        {"a tie keeps the processor", 0.6, memory(MemoryPressureLevel::normal, 1.0), ThermalState::nominal, {0.6, LoadCause::cpu}},
        {"no memory reading", 1.7, std::nullopt, ThermalState::fair, {1.0, LoadCause::cpu}},
        {"unknown heat adds nothing", 0.1, std::nullopt, ThermalState::unknown, {0.1, LoadCause::cpu}},
        {"not a number", NAN, memory(MemoryPressureLevel::normal, NAN), ThermalState::nominal, {0.0, LoadCause::cpu}},
    };
    for (const auto& c : cases) {
        const LoadScore s = Busyness::score(c.cpu, c.memory, c.thermal);
        // The tolerance absorbs rounding in the scaled pressure; the cause has to match exactly.
        EXPECT_NEAR(s.load, c.score.load, 1e-12) << c.name;
        EXPECT_EQ(s.cause, c.score.cause) << c.name;
    }
}

// The background function runs its work at once, so the constructor's disk read is complete before
// sampleNow() is called and the disk entry can be required. The battery is optional, since many
// machines have none.
TEST(SystemMonitorOnThisMachine, TakesASaneSnapshot) {
    platform::ManualQueue queue;
    SystemMonitor monitor(1, queue, MetricsSources{.root = "/", .ipv4 = kettlemoor::NetworkSampler::systemIPv4Addresses,
                                                   .background = [](std::function<void()> work) { work(); }});
    queue.clock().advance(1);
    std::this_thread::sleep_for(20ms);
    const auto s = monitor.sampleNow();
    EXPECT_GE(s.cpu.user + s.cpu.system, 0.0);
    EXPECT_LE(s.cpu.user + s.cpu.system, 1.0 + 1e-9);
    EXPECT_GT(s.memory.total, 0u);
    ASSERT_TRUE(s.disk);
    EXPECT_GT(s.disk->total, 0u);
    EXPECT_FALSE(s.disk->volumeName.empty());
    EXPECT_GT(s.uptime, 0.0);
    if (s.battery) {
        EXPECT_GE(s.battery->percent, 0);
        EXPECT_LE(s.battery->percent, 100);
    }
}
