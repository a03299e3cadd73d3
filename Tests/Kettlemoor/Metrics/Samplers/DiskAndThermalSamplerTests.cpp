/*
 * Checks how the disk sampler names the root volume and schedules its reads, and how the thermal
 * sampler turns zone temperatures into a state. Disk reads are handed to an executor; here
 * HeldWork stores them, so a test decides when a read finishes and can look at the sampler before
 * and after. Time comes from a manual clock for the disk tests. The thermal sampler needs neither,
 * as it answers directly from the files of the fake tree.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/DiskSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Kettlemoor/Metrics/Samplers/ThermalSampler.hpp"
#include "Platform/Clock.hpp"

using kettlemoor::DiskSampler;
using kettlemoor::ThermalSampler;
using kettlemoor::ThermalState;
using kettlemoor::testing::FakeRoot;

namespace {

// Background work held until the test runs it.
struct HeldWork {
    std::vector<std::function<void()>> pending;
    // The returned function keeps a pointer to this object, so the HeldWork has to stay in place
    // for as long as a sampler may start work. The tests declare it before the sampler for this
    // reason.
    DiskSampler::Background executor() {
        return [this](std::function<void()> work) { pending.push_back(std::move(work)); };
    }
    // The list is moved out before it is run, so work that queues more work does not change the
    // vector being looped over. Such new work waits for the next call.
    void runAll() {
        auto work = std::move(pending);
        pending.clear();
        for (auto& w : work) w();
    }
};

}  // namespace

// Names are tried in order: the label, the device, and for a mount without a device the name in
// mountinfo. In the label link \x20 stands for a space and has to be decoded. A folder that does
// not exist gives no reading at all.
TEST(DiskSampler, NamesTheRootVolumeByItsLabelOrItsDevice) {
    FakeRoot root("proc-laptop");
    auto disk = DiskSampler::read(root.path());
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->volumeName, "Work Disk");
    EXPECT_GT(disk->total, 0u);
    EXPECT_LE(disk->available, disk->total);

    root.remove("dev/disk/by-label/Work\\x20Disk");
    EXPECT_EQ(DiskSampler::read(root.path())->volumeName, "nvme0n1p2");
    root.write("proc/self/mountinfo", "1 0 0:31 / / rw - overlay overlay rw,lowerdir=/x\n");
    EXPECT_EQ(DiskSampler::read(root.path())->volumeName, "overlay");
    EXPECT_FALSE(DiskSampler::read(root.path() + "/no-such-folder"));
}

// A sample never waits for the disk: it returns what is known and starts a read if one is due and
// none is running. The value read at 1000 is fresh at 1029 and stale at 1030, where the old value
// is still returned while the new read is pending.
TEST(DiskSampler, ReadsInTheBackgroundOneAtATimeAndKeepsThirtySeconds) {
    FakeRoot root("proc-laptop");
    platform::ManualClock clock(1000);
    HeldWork background;
    DiskSampler sampler(background.executor(), root.path());

    EXPECT_FALSE(sampler.sample(clock.now()));  // nothing read yet; one read started
    EXPECT_FALSE(sampler.sample(clock.now()));  // that read is still under way
    ASSERT_EQ(background.pending.size(), 1u);
    background.runAll();
    const auto first = sampler.sample(clock.now());
    ASSERT_TRUE(first);
    EXPECT_TRUE(background.pending.empty());

    clock.advance(29);
    sampler.sample(clock.now());
    EXPECT_TRUE(background.pending.empty());
    clock.advance(1);
    EXPECT_EQ(sampler.sample(clock.now()), first);  // stale: the old value while a new read runs
    EXPECT_EQ(background.pending.size(), 1u);
}

// The volume is a folder inside the fake root, so removing it makes the next read fail while the
// rest of the tree survives.
TEST(DiskSampler, AFailedReadKeepsTheLastGoodValue) {
    FakeRoot root("proc-laptop");
    platform::ManualClock clock(1000);
    HeldWork background;
    const std::string volume = root.path() + "/volume";
    root.makeFolder("volume");
    DiskSampler sampler(background.executor(), volume);
    sampler.sample(clock.now());
    background.runAll();
    const auto good = sampler.sample(clock.now());
    ASSERT_TRUE(good);
    root.remove("volume");
    // The value must be stale first; any earlier sample would start no read, and the failure would
    // go untested.
    clock.advance(30);
    sampler.sample(clock.now());
    background.runAll();
    EXPECT_EQ(sampler.sample(clock.now()), good);
}

TEST(ThermalSampler, JudgesEachZoneAgainstItsOwnTripPoints) {
    struct Case {
        long temperature;  // millidegrees, in a zone with passive 90 °C and critical 100 °C
        ThermalState state;
    };
    // The edges are inclusive. Fair starts 10 °C below the passive point, at 80,000, serious at
    // the passive point and critical at the critical one, and the value just below an edge still
    // belongs to the lower state.
    const Case cases[] = {
        {45'000, ThermalState::nominal}, {79'999, ThermalState::nominal}, {80'000, ThermalState::fair},
        {90'000, ThermalState::serious}, {99'999, ThermalState::serious}, {100'000, ThermalState::critical},
    };
    for (const auto& c : cases) {
        FakeRoot root;
        const std::string zone = "sys/class/thermal/thermal_zone3/";
        root.write(zone + "temp", fmt::format("{}\n", c.temperature));
        // The critical point comes before the passive one, so the types have to be read from the
        // files and not assumed from the index.
        root.write(zone + "trip_point_0_type", "critical\n");
        root.write(zone + "trip_point_0_temp", "100000\n");
        root.write(zone + "trip_point_1_type", "passive\n");
        root.write(zone + "trip_point_1_temp", "90000\n");
        root.write(zone + "trip_point_2_type", "active\n");  // a fan stage says nothing about throttling
        root.write(zone + "trip_point_2_temp", "50000\n");
        EXPECT_EQ(ThermalSampler(root.path()).sample(), c.state) << c.temperature;
    }
}

// A temperature alone says nothing without a limit to compare it with, so a zone with no usable
// trip point is left out. A limit of 0 is treated as absent; taken literally, it would make a zone
// at room temperature look overheated. With no zone left, the answer is unknown and not nominal.
TEST(ThermalSampler, IsUnknownWithoutAZoneItCanJudge) {
    FakeRoot root("proc-laptop");
    EXPECT_EQ(ThermalSampler(root.path()).sample(), ThermalState::nominal);
    root.remove("sys/class/thermal/thermal_zone0");  // zone1 has no trip points
    EXPECT_EQ(ThermalSampler(root.path()).sample(), ThermalState::unknown);
    root.write("sys/class/thermal/thermal_zone1/trip_point_0_type", "passive\n");
    root.write("sys/class/thermal/thermal_zone1/trip_point_0_temp", "0\n");  // not set
    EXPECT_EQ(ThermalSampler(root.path()).sample(), ThermalState::unknown);
}

// Zone 0 is nominal on its own, as the test above shows, yet one zone past its limit decides the
// result. It also shows that a trip point of type hot can lead to the critical state.
TEST(ThermalSampler, TheHottestZoneDecides) {
    FakeRoot root("proc-laptop");
    root.write("sys/class/thermal/thermal_zone1/trip_point_0_type", "hot\n");
    root.write("sys/class/thermal/thermal_zone1/trip_point_0_temp", "50000\n");
    EXPECT_EQ(ThermalSampler(root.path()).sample(), ThermalState::critical);
}
