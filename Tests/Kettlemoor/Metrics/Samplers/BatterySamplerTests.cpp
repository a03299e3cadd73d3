/*
 * Runs the battery sampler against small fake power-supply trees and checks the record it builds
 * from them. Time is passed to sample() as plain seconds, so the ten-second caching can be tested
 * without waiting. Each FakeRoot must be filled before the sampler reads it, and a sampler's
 * earlier answer can hide later file changes. For that reason the tests that are not about caching
 * take one reading per sampler.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"

using kettlemoor::BatterySampler;
using kettlemoor::BatteryStats;
using kettlemoor::testing::FakeRoot;

// The rounded and precise fields come from the same numbers: 30,000,000 of 45,000,000 is 66.67 %,
// shown as 67. The missing temperature is part of the expectation, because a value that cannot be
// read has to stay empty instead of turning into 0.
TEST(BatterySampler, ReadsTheMachinesBatteryAndIgnoresDeviceBatteries) {
    FakeRoot root("proc-laptop");
    BatterySampler sampler(root.path());
    EXPECT_EQ(sampler.sample(1000), (BatteryStats{
                                        .percent = 67,
                                        .isCharging = false,
                                        .isPluggedIn = false,
                                        .isCharged = false,
                                        .minutesRemaining = 180,  // 30 Wh at 10 W
                                        .cycleCount = 321,
                                        .healthPercent = 90,
                                        .levelPrecise = 30'000'000.0 * 100 / 45'000'000,
                                        .healthPrecise = 90.0,
                                        .temperatureCelsius = std::nullopt,
                                    }));
}

// A reading taken at 1000 serves calls up to, but not including, 1010. The empty result read at
// 1010 is cached in the same way, so the battery written back afterwards is still unseen at 1015.
// A time of 1009 lies before the last reading, which forces a new read instead of leaving the
// cache valid until the clock catches up.
TEST(BatterySampler, KeepsAReadingForTenSeconds) {
    FakeRoot root("proc-laptop");
    BatterySampler sampler(root.path());
    ASSERT_TRUE(sampler.sample(1000));
    root.remove("sys/class/power_supply/BAT0");
    EXPECT_TRUE(sampler.sample(1009.9));
    EXPECT_FALSE(sampler.sample(1010));   // no battery now, and that is kept too
    root.write("sys/class/power_supply/BAT0/type", "Battery\n");
    EXPECT_FALSE(sampler.sample(1015));
    EXPECT_TRUE(sampler.sample(1009));   // the clock went back: read again
}

TEST(BatterySampler, StatesAndEstimatesFollowTheSupplies) {
    struct Case {
        // Printed when a check fails, since the loop would otherwise not tell which row was wrong.
        const char* name;
        std::vector<std::pair<const char*, const char*>> battery;
        const char* acOnline;
        bool charging, plugged, charged;
        std::optional<int> minutes;
    };
    // The estimates are energy over power, in minutes. Charging: (40 - 30) / 20 = 0.5 h, so 30.
    // Charge units: 2,000,000 / 1,000,000 = 2 h, so 120, using the size of the current and not its
    // sign. In the row with the kernel's estimate, 5400 s gives 90 while the energy files would
    // give 60, which shows which source is preferred. An estimate of 59 s does not fill a minute
    // and is reported as absent, not as 0.
    const Case cases[] = {
        {"charging, estimated from the energy still missing",
         {{"status", "Charging"}, {"energy_now", "30000000"}, {"energy_full", "40000000"}, {"power_now", "20000000"}},
         "1", true, true, false, 30},
        {"full on the adapter", {{"status", "Full"}, {"energy_now", "40000000"}, {"energy_full", "40000000"}}, "1",
         false, true, true, std::nullopt},
        {"held below full by a charge limit", {{"status", "Not charging"}, {"capacity", "80"}}, "1", false, true,
         false, std::nullopt},
        {"the kernel's own estimate wins", {{"status", "Discharging"}, {"time_to_empty_now", "5400"},
                                            {"energy_now", "1"}, {"power_now", "1"}},
         "0", false, false, false, 90},
        {"charge units, current reported negative", {{"status", "Discharging"}, {"charge_now", "2000000"},
                                                     {"charge_full", "4000000"}, {"current_now", "-1000000"}},
         "0", false, false, false, 120},
        {"no power draw: no estimate", {{"status", "Discharging"}, {"energy_now", "30000000"}, {"power_now", "0"}},
         "0", false, false, false, std::nullopt},
        {"less than a minute left", {{"status", "Discharging"}, {"time_to_empty_now", "59"}}, "0", false, false, false,
         std::nullopt},
    };
    // A new tree and a new sampler per row keep files and cached readings of one case out of the
    // next.
    for (const auto& c : cases) {
        FakeRoot root;
        root.write("sys/class/power_supply/BAT1/type", "Battery\n");
        for (const auto& [file, value] : c.battery) root.write(std::string("sys/class/power_supply/BAT1/") + file, value);
        root.write("sys/class/power_supply/ADP1/type", "Mains\n");
        root.write("sys/class/power_supply/ADP1/online", c.acOnline);
        const auto stats = BatterySampler(root.path()).sample(0);
        ASSERT_TRUE(stats) << c.name;
        EXPECT_EQ(stats->isCharging, c.charging) << c.name;
        EXPECT_EQ(stats->isPluggedIn, c.plugged) << c.name;
        EXPECT_EQ(stats->isCharged, c.charged) << c.name;
        EXPECT_EQ(stats->minutesRemaining, c.minutes) << c.name;
    }
}

// A zero in cycle_count or energy_full_design means unknown here, so both health figures stay
// empty although energy_full is present. With no energy_now to compute from, levelPrecise falls
// back to capacity. The temp file holds tenths of a degree: 312 becomes 31.2.
TEST(BatterySampler, UnknownValuesStayAbsent) {
    FakeRoot root;
    root.write("sys/class/power_supply/BAT0/type", "Battery");
    root.write("sys/class/power_supply/BAT0/capacity", "42");
    root.write("sys/class/power_supply/BAT0/cycle_count", "0");  // drivers report 0 when they do not know
    root.write("sys/class/power_supply/BAT0/energy_full_design", "0");
    root.write("sys/class/power_supply/BAT0/energy_full", "50000000");
    root.write("sys/class/power_supply/BAT0/temp", "312");
    const auto stats = BatterySampler(root.path()).sample(0);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->percent, 42);
    EXPECT_EQ(stats->cycleCount, std::nullopt);
    EXPECT_EQ(stats->healthPercent, std::nullopt);
    EXPECT_EQ(stats->healthPrecise, std::nullopt);
    EXPECT_EQ(stats->levelPrecise, 42.0);  // only the kernel's whole percentage is known
    EXPECT_EQ(stats->temperatureCelsius, 31.2);
}

// Covers a tree with no power-supply folder and a battery entry whose present file says 0. The
// second check needs its own sampler: both calls pass time 0, and a shared one would answer from
// its cached empty result.
TEST(BatterySampler, AbsentOrRemovedBatteryGivesNothing) {
    FakeRoot root;
    EXPECT_FALSE(BatterySampler(root.path()).sample(0));
    root.write("sys/class/power_supply/BAT0/type", "Battery");
    root.write("sys/class/power_supply/BAT0/present", "0");
    EXPECT_FALSE(BatterySampler(root.path()).sample(0));
}
