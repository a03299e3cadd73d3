/*
 * Runs a PetSampler and a PetModel against one hand-driven queue and checks what a minute's
 * reading does to the pet. The sampler asks its three callbacks for battery, load and idle time
 * and sends the result through the shared signals, where both the pet and the test's own listener
 * receive it. A test therefore sets the fields first, then advances the queue, then looks at the
 * pet. No real time passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Kettlemoor/Pet/PetSampler.hpp"
#include "PetTestSupport.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// A pet on virtual time, sampled from readings the test sets.
struct SampledPet {
    pettest::PetWorld world;
    std::unique_ptr<PetModel> pet = world.makePet();
    std::optional<BatteryStats> battery;
    double load = 0.2;
    double idle = 0;
    // The callbacks capture this and read the fields at each sampling, so a changed field shows up
    // in the next reading and the struct has to stay where it was built.
    PetSampler sampler{world.signals, world.queue,
                       {.battery = [this] { return battery; }, .load = [this] { return load; }, .idle = [this] { return idle; }}};
    std::vector<PetSignal> heard;
    platform::Subscription listening = world.signals.events.connect([this](const PetSignal& s) { heard.push_back(s); });

    void minute() { world.queue.advance(60s); }
};

TEST(PetSampler, TheReadingReachesThePetOnceAMinute) {
    SampledPet s;
    s.sampler.start();
    s.sampler.start();  // a second start arms nothing more
    BatteryStats charging;
    charging.percent = 80;
    charging.isCharging = charging.isPluggedIn = true;
    s.battery = charging;
    s.world.queue.advance(59s);
    EXPECT_TRUE(s.heard.empty());
    s.world.queue.advance(1s);
    ASSERT_EQ(s.heard.size(), 1u);
    EXPECT_EQ(s.heard.front(), PetSignal::sample(s.battery, 0.2, 0));
    EXPECT_EQ(s.pet->state().activeSince, s.world.queue.clock().now()) << "an active user starts the activity clock";
    s.minute();
    EXPECT_EQ(s.heard.size(), 2u);
}

TEST(PetSampler, FiveMinutesAwayCountOneBreak) {
    SampledPet s;
    s.sampler.start();
    const auto breaks = [&]() -> std::int64_t {
        const auto& counts = s.pet->state().today.counts;
        const auto found = counts.find(PetMissionKind::breaks);
        return found == counts.end() ? 0 : found->second;
    };
    struct Step {
        double idle;
        bool resting;
        std::int64_t breaks;
    };
    // Exactly 300 s already counts. The step to 420 belongs to the same absence and adds nothing;
    // the return at 30 ends it, so 600 counts a second break.
    const Step steps[] = {{10, false, 0}, {300, true, 1}, {420, true, 1}, {30, false, 1}, {600, true, 2}};
    for (const auto& step : steps) {
        s.idle = step.idle;
        s.minute();
        EXPECT_EQ(s.pet->state().resting, step.resting) << "idle " << step.idle;
        EXPECT_EQ(breaks(), step.breaks) << "idle " << step.idle;
    }
}

TEST(PetSampler, TwentyActiveMinutesWithEyeRestOnCallARest) {
    SampledPet s;
    s.sampler.start();
    s.pet->setEyeRest(true);
    // The clock runs from the moment eye rest is switched on, not from the first reading: 19
    // minutes (1140 s) leave it alone, the twentieth moves it.
    const double from = s.world.queue.clock().now();
    for (int i = 0; i < 19; ++i) s.minute();
    EXPECT_EQ(s.pet->state().activeSince, from);
    s.minute();
    EXPECT_EQ(s.pet->state().activeSince, s.world.queue.clock().now()) << "the eye rest starts the clock again";
}

}  // namespace
}  // namespace kettlemoor
