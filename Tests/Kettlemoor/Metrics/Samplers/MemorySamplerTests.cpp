/*
 * Compares the memory record with known contents of the proc and sys folders, and the uptime with
 * proc/uptime or the boot clock. MemorySampler::sample and Sysctl::uptime are static and get the
 * root as an argument, so no state carries over from one call to the next and no clock is needed.
 * Fixture tests check exact figures, while the last test reads the real machine and can only check
 * that the values are plausible.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ctime>

#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Kettlemoor/Metrics/Samplers/MemorySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"

using kettlemoor::MemoryPressureLevel;
using kettlemoor::MemorySampler;
using kettlemoor::MemoryStats;
using kettlemoor::Sysctl;
using kettlemoor::testing::FakeRoot;

TEST(MemorySampler, MapsTheKernelCountersOntoTheRecord) {
    FakeRoot root("proc-laptop");
    // The kernel's kB in meminfo are units of 1024 bytes, while the record holds bytes. The zram
    // part of the compressed sum is already in bytes, so it alone is added without the factor.
    const std::uint64_t kB = 1024;
    EXPECT_EQ(MemorySampler::sample(root.path()), (MemoryStats{
                                                      .total = 16'000'000 * kB,
                                                      .app = (4'500'000 + 300'000) * kB,           // anonymous + shared
                                                      .wired = (200'000 + 20'000 + 80'000) * kB,   // kernel memory
                                                      .compressed = 50'000 * kB + 300'000,         // zswap + zram
                                                      .cachedFiles = (2'500'000 + 1'500'000) * kB,
                                                      .free = 2'000'000 * kB,
                                                      .swapUsed = 1'000'000 * kB,
                                                      .pressure = 1 - 6.0 / 16,
                                                      .pressureLevel = MemoryPressureLevel::normal,
                                                  }));
}

// The level takes the worse of two signs, stalled tasks and the share of memory still available;
// either one alone is enough to raise it. With half the memory available the stall figures decide,
// and without a stall file 9 % available gives a warning and 4 % is critical.
TEST(MemorySampler, PressureLevelFollowsStallsAndTheAvailableShare) {
    struct Case {
        const char* name;
        std::uint64_t availableKB;  // of 1,000,000
        const char* pressure;       // contents of /proc/pressure/memory, or null when absent
        MemoryPressureLevel level;
    };
    const Case cases[] = {
        {"calm", 500'000, "some avg10=0.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n",
         MemoryPressureLevel::normal},
        {"tasks stalling", 500'000, "some avg10=12.50 avg60=3 avg300=1 total=9\nfull avg10=1.00 avg60=0 avg300=0 total=1\n",
         MemoryPressureLevel::warning},
        {"all tasks stalling", 500'000, "some avg10=40.00 avg60=3 avg300=1 total=9\nfull avg10=5.00 avg60=0 avg300=0 total=1\n",
         MemoryPressureLevel::critical},
        {"little left", 90'000, nullptr, MemoryPressureLevel::warning},
        {"almost nothing left", 40'000, nullptr, MemoryPressureLevel::critical},
        {"no stall information", 500'000, nullptr, MemoryPressureLevel::normal},
    };
    for (const auto& c : cases) {
        FakeRoot root;
        // MemFree stays at 10 kB in all the rows, including the calm one, so a result based on
        // free instead of available memory would fail here.
        root.write("proc/meminfo", fmt::format("MemTotal: 1000000 kB\nMemFree: 10 kB\nMemAvailable: {} kB\n", c.availableKB));
        if (c.pressure) root.write("proc/pressure/memory", c.pressure);
        const MemoryStats stats = MemorySampler::sample(root.path());
        EXPECT_EQ(stats.pressureLevel, c.level) << c.name;
        // The pressure figure depends on the available share alone: 500,000 of 1,000,000 gives 0.5
        // whether or not tasks are stalling.
        EXPECT_DOUBLE_EQ(stats.pressure, 1 - static_cast<double>(c.availableKB) / 1'000'000) << c.name;
    }
}

// An empty tree has to give the default record and not an error. In the second half the total and
// free counters are still reported, although the pressure cannot be worked out from them.
TEST(MemorySampler, MissingCountersGiveZerosNotGuesses) {
    FakeRoot root;
    EXPECT_EQ(MemorySampler::sample(root.path()), MemoryStats{});
    // Without MemAvailable the pressure cannot be told: 0, as for an idle machine.
    root.write("proc/meminfo", "MemTotal: 1000 kB\nMemFree: 400 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    const MemoryStats stats = MemorySampler::sample(root.path());
    EXPECT_EQ(stats.total, 1000u * 1024);
    EXPECT_EQ(stats.free, 400u * 1024);
    EXPECT_EQ(stats.pressure, 0.0);
    EXPECT_EQ(stats.pressureLevel, MemoryPressureLevel::normal);
}

// The fixture's value is one day, one hour, one minute and 1.73 seconds. The fallback clock
// includes time spent suspended, as proc/uptime does.
TEST(Uptime, ReadsProcUptimeAndFallsBackToTheBootClock) {
    FakeRoot root("proc-laptop");
    EXPECT_DOUBLE_EQ(Sysctl::uptime(root.path()), 90'061.73);

    root.remove("proc/uptime");
    timespec boot{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    // Two seconds of tolerance cover the dropped fraction of tv_sec and the time that passes
    // between the two readings.
    EXPECT_NEAR(Sysctl::uptime(root.path()), static_cast<double>(boot.tv_sec), 2.0);
}

// The bounds tie the fields to one another, so a mix-up of kB and bytes in one of them is likely
// to show: free memory, and app plus wired, may not exceed the total.
TEST(MemorySamplerOnThisMachine, ReadsSaneValues) {
    const MemoryStats stats = MemorySampler::sample();
    EXPECT_GT(stats.total, 64u * 1024 * 1024);
    EXPECT_LE(stats.free, stats.total);
    EXPECT_LE(stats.app + stats.wired, stats.total);
    EXPECT_GE(stats.pressure, 0.0);
    EXPECT_LE(stats.pressure, 1.0);
    EXPECT_GT(Sysctl::uptime(), 0.0);
}
