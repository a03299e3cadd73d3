/*
 * Feeds the processor sampler made-up contents of proc/stat and checks the shares it derives from
 * the tick differences. The sampler takes its baseline when it is constructed, so a test writes
 * the first counters, builds the sampler, writes the second counters, advances the manual clock
 * and then samples. Advancing the clock matters because readings less than 250 ms apart are not
 * taken. The last test uses the real machine instead and therefore checks ranges only.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Platform/Clock.hpp"

using kettlemoor::CPUSampler;
using kettlemoor::CPUStats;
using kettlemoor::testing::FakeRoot;

namespace {

// Ticks of one core: user nice system idle iowait irq softirq steal.
struct Ticks {
    // The zero defaults let a test name just the leading counters: {0, 0, 0, 100, 50} sets idle
    // and iowait and leaves the rest at 0.
    std::uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
};

// Cores are numbered in list order. The summary line at the top is the same in every text and does
// not match the cores, so the expected shares can only come from adding up the per-core lines.
std::string stat(std::initializer_list<Ticks> cores) {
    std::string text = "cpu  1 2 3 4 5 6 7 8 0 0\n";
    int n = 0;
    for (const auto& t : cores) {
        text += fmt::format("cpu{} {} {} {} {} {} {} {} {} 0 0\n", n++, t.user, t.nice, t.system, t.idle, t.iowait,
                            t.irq, t.softirq, t.steal);
    }
    return text + "intr 12345 0 0\nctxt 999\nbtime 1700000000\n";
}

class CPUSamplerTest : public ::testing::Test {
protected:
    FakeRoot root;
    platform::ManualClock clock;
};

}  // namespace

// Core 0 moves by 30 user, 10 nice, 10 system, 30 idle, 10 iowait and 5 + 5 interrupt ticks. Nice
// counts as user, interrupts as system and iowait as idle, which gives 60 busy ticks of 100. Its
// 50 steal ticks are in neither part; with them the total would be 250 instead of 200.
TEST_F(CPUSamplerTest, SharesComeFromTheTicksBetweenTwoReadings) {
    root.write("proc/stat", stat({{100, 0, 100, 800}, {0, 0, 0, 1000}}));
    CPUSampler sampler(clock, root.path());
    // Core 0: 30 user + 10 nice + 10 system + 10 irq/softirq, 40 idle (+ iowait 0); core 1 idle.
    root.write("proc/stat", stat({{130, 10, 110, 830, 10, 5, 5, 50}, {0, 0, 0, 1100}}));
    clock.advance(1);
    const CPUStats s = sampler.sample();
    // Totals: user 40, system 20, idle 40 + 100 = 140; steal is left out.
    EXPECT_DOUBLE_EQ(s.user, 40.0 / 200);
    EXPECT_DOUBLE_EQ(s.system, 20.0 / 200);
    EXPECT_DOUBLE_EQ(s.idle, 140.0 / 200);
    ASSERT_EQ(s.perCore.size(), 2u);
    EXPECT_DOUBLE_EQ(s.perCore[0], 60.0 / 100);
    EXPECT_DOUBLE_EQ(s.perCore[1], 0.0);
}

// At 0.2 s the sampler still returns its starting value, fully idle with no cores. At 0.3 s it
// reads 50 user and 50 idle ticks, hence 0.5. The last call comes only 0.1 s after that reading,
// so the 850 new idle ticks are not seen yet.
TEST_F(CPUSamplerTest, ReadingsCloserThanAQuarterSecondReturnThePreviousResult) {
    root.write("proc/stat", stat({{0, 0, 0, 100}}));
    CPUSampler sampler(clock, root.path());
    root.write("proc/stat", stat({{50, 0, 0, 150}}));
    clock.advance(0.2);
    // Within 250 ms of construction: the initial result.
    EXPECT_EQ(sampler.sample(), (CPUStats{.user = 0, .system = 0, .idle = 1, .perCore = {}}));
    clock.advance(0.1);
    const CPUStats first = sampler.sample();
    EXPECT_DOUBLE_EQ(first.user, 0.5);
    root.write("proc/stat", stat({{50, 0, 0, 1000}}));
    clock.advance(0.1);
    EXPECT_EQ(sampler.sample(), first);
}

// The user counter crosses 4,294,967,296 and moves by 10, beside 10 idle ticks, so the share is 10
// / 20. Stored in 32 bits, the second value would read as 4.
TEST_F(CPUSamplerTest, ACounterPastTwoToTheThirtySecondCountsItsTrueDifference) {
    root.write("proc/stat", stat({{4'294'967'290, 0, 0, 0}}));
    CPUSampler sampler(clock, root.path());
    root.write("proc/stat", stat({{4'294'967'300, 0, 0, 10}}));
    clock.advance(1);
    EXPECT_DOUBLE_EQ(sampler.sample().user, 0.5);
}

// Iowait falls from 50 to 40 and must count as 0, leaving 10 user ticks of 10. A plain unsigned
// subtraction would wrap to a huge idle time and push the user share to almost nothing.
TEST_F(CPUSamplerTest, ACounterThatStepsBackCountsNoTime) {
    // The kernel's iowait may decrease between two reads.
    root.write("proc/stat", stat({{0, 0, 0, 100, 50}}));
    CPUSampler sampler(clock, root.path());
    root.write("proc/stat", stat({{10, 0, 0, 100, 40}}));
    clock.advance(1);
    EXPECT_DOUBLE_EQ(sampler.sample().user, 1.0);
}

// With no ticks between two readings the total is 0 and there is nothing to divide by, so the
// earlier shares stand. The next reading adds 100 idle ticks, and its user share of 0 shows that
// the earlier 25 user ticks are not counted again.
TEST_F(CPUSamplerTest, IdenticalCountersKeepTheLastResultAndMoveTheBaseline) {
    root.write("proc/stat", stat({{0, 0, 0, 0}}));
    CPUSampler sampler(clock, root.path());
    root.write("proc/stat", stat({{25, 0, 0, 75}}));
    clock.advance(1);
    const CPUStats first = sampler.sample();
    clock.advance(1);
    EXPECT_EQ(sampler.sample(), first);  // nothing moved
    root.write("proc/stat", stat({{25, 0, 0, 175}}));
    clock.advance(1);
    EXPECT_DOUBLE_EQ(sampler.sample().user, 0.0);  // measured from the unchanged reading
}

// Two lists of different length cannot be compared core by core, so the reading with the new core
// returns the old result and only serves as the baseline. From there core 0 gains 100 idle ticks
// and core 1 gains 100 user ticks, giving 0 and 1.
TEST_F(CPUSamplerTest, AChangeInTheNumberOfCoresStartsANewBaseline) {
    root.write("proc/stat", stat({{0, 0, 0, 100}}));
    CPUSampler sampler(clock, root.path());
    root.write("proc/stat", stat({{50, 0, 0, 150}}));
    clock.advance(1);
    const CPUStats first = sampler.sample();
    root.write("proc/stat", stat({{60, 0, 0, 160}, {0, 0, 0, 100}}));  // a core came online
    clock.advance(1);
    EXPECT_EQ(sampler.sample(), first);
    root.write("proc/stat", stat({{60, 0, 0, 260}, {100, 0, 0, 100}}));
    clock.advance(1);
    EXPECT_EQ(sampler.sample().perCore, (std::vector<double>{0.0, 1.0}));
}

// A sampler built without the file has no baseline. The first readable counters therefore cannot
// give shares, and the idle value of 1 is still the starting result.
TEST_F(CPUSamplerTest, AnUnreadableFileKeepsTheLastResult) {
    CPUSampler sampler(clock, root.path());  // no proc/stat at all
    clock.advance(1);
    EXPECT_EQ(sampler.sample(), (CPUStats{.user = 0, .system = 0, .idle = 1, .perCore = {}}));
    root.write("proc/stat", stat({{0, 0, 0, 100}}));
    clock.advance(1);
    EXPECT_EQ(sampler.sample().idle, 1.0);  // first counters only become the baseline
    root.write("proc/stat", stat({{100, 0, 0, 100}}));
    clock.advance(1);
    EXPECT_EQ(sampler.sample().user, 1.0);
}

// Two kinds of time are involved: the manual clock has to pass the 250 ms limit, and the real
// sleep lets the kernel's own counters move. Without the sleep the difference could be zero, and
// perCore would stay empty.
TEST(CPUSamplerOnThisMachine, GivesSharesThatAddUpToOne) {
    platform::ManualClock clock;
    CPUSampler sampler(clock);
    clock.advance(1);
    ::usleep(50'000);
    const CPUStats s = sampler.sample();
    EXPECT_NEAR(s.user + s.system + s.idle, 1.0, 1e-9);
    EXPECT_FALSE(s.perCore.empty());
    for (double core : s.perCore) {
        EXPECT_GE(core, 0.0);
        EXPECT_LE(core, 1.0);
    }
}
