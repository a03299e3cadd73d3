/*
 * Checks when a desktop scene refreshes, sleeps, holds still and cheers. The scene listens to
 * signals and puts its delayed work on a manual queue, so the tests move time by hand and count
 * the callbacks. Starting gives the first refresh; later changes are merged, while sleep, wake and
 * session switches act at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Kettlemoor/App/Kit/DesktopSceneLife.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

struct SceneLifeFixture : ::testing::Test {
    platform::ManualQueue queue;
    platform::Signal<> store, settings, screens;
    platform::Signal<> sleep, wake, resign, become, display;
    platform::Signal<PoseCard> celebrate;
    bool reduced = false;
    int refreshes = 0;
    std::vector<PoseCard> cheered;
    // Declared last because make() hands out references and pointers to the members above. It is
    // also destroyed first, while those signals still exist.
    std::unique_ptr<DesktopSceneLife> life = make();

    // The list of changed signals contains a null pointer, which the scene has to pass over.
    std::unique_ptr<DesktopSceneLife> make() {
        return std::make_unique<DesktopSceneLife>(
            DesktopSceneLife::Signals{
                .queue = queue,
                .changed = {&store, &settings, nullptr, &screens},
                .screensDidSleep = &sleep,
                .screensDidWake = &wake,
                .sessionDidResignActive = &resign,
                .sessionDidBecomeActive = &become,
                .displayOptionsChanged = &display,
                .reduceMotion = [this] { return reduced; },
                .celebrate = &celebrate,
            },
            DesktopSceneLife::Scene{[this] { ++refreshes; }, [this](PoseCard card) { cheered.push_back(card); }});
    }
};

TEST_F(SceneLifeFixture, StartsOnceAndMergesABurstOfChangesIntoOneRefresh) {
    store.emit();
    queue.advance(1s);
    EXPECT_EQ(refreshes, 0) << "nothing is watched before start";
    life->start();
    // A second start must neither refresh again nor connect the signals twice.
    life->start();
    EXPECT_EQ(refreshes, 1);
    store.emit();
    queue.advance(100ms);
    settings.emit();
    queue.advance(100ms);
    screens.emit();
    // Each change starts the 150 ms anew: 340 ms have passed since the first one, but only 140 ms
    // since the last.
    queue.advance(140ms);
    EXPECT_EQ(refreshes, 1) << "still within 150 ms of the last change";
    queue.advance(20ms);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(SceneLifeFixture, SleepAndSessionSwitchActAtOnce) {
    life->start();
    struct Step {
        platform::Signal<>* signal;
        bool asleep;
    };
    const Step steps[] = {{&sleep, true}, {&wake, false}, {&resign, true}, {&become, false}};
    // Counts the refresh made by start(). The queue is not advanced in the loop, so a delayed
    // refresh would fail.
    int expected = 1;
    for (const Step& step : steps) {
        step.signal->emit();
        EXPECT_EQ(refreshes, ++expected);
        EXPECT_EQ(life->asleep(), step.asleep);
    }
}

TEST_F(SceneLifeFixture, DisplayOptionsUpdateStillBeforeRefreshing) {
    reduced = true;
    // The scene is made anew because still() must be right from construction on, before start().
    life = make();
    EXPECT_TRUE(life->still());
    life->start();
    reduced = false;
    bool stillSeen = true;
    life = std::make_unique<DesktopSceneLife>(
        DesktopSceneLife::Signals{
            .queue = queue, .changed = {}, .displayOptionsChanged = &display, .reduceMotion = [this] { return reduced; }},
        DesktopSceneLife::Scene{[&] { stillSeen = life->still(); }, {}});
    // This first refresh sets stillSeen to false, so the true expected at the end can come only
    // from the refresh after display.emit().
    life->start();
    reduced = true;
    display.emit();
    EXPECT_TRUE(stillSeen);
}

TEST_F(SceneLifeFixture, CelebrationsArriveOnTheQueueAndNeverAfterTheSceneIsGone) {
    life->start();
    celebrate.emit(PoseCard::dance);
    EXPECT_TRUE(cheered.empty());
    queue.runPending();
    EXPECT_EQ(cheered, std::vector<PoseCard>{PoseCard::dance});
    celebrate.emit(PoseCard::cheer);
    // The cheer is already queued at this point, so the queued task must notice that its scene is
    // gone.
    life.reset();
    queue.runPending();
    EXPECT_EQ(cheered.size(), 1u);
}

}  // namespace
}  // namespace kettlemoor
