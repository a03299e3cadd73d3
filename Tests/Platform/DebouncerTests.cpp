/*
 * Drives debouncers on a hand-moved clock, so delays pass only when a test advances the queue. A
 * poke or a watched signal puts a call off, and the callback notes its time or counts itself. The
 * checks then tell how many calls came and when, also after a cancel, a destruction, a flush and
 * the end of the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/Debouncer.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Platform/Published.hpp"

using namespace std::chrono_literals;

namespace {

struct DebouncerFixture : ::testing::Test {
    platform::ManualQueue queue;
    std::vector<double> runs;
    // Taken before the debouncer is built, so the times in runs are seconds since the fixture was
    // made. The queue is declared first and so outlives the debouncer that refers to it.
    double start = queue.clock().now();
    platform::Debouncer debouncer{queue, [this] { runs.push_back(queue.clock().now() - start); }};
};

}  // namespace

TEST_F(DebouncerFixture, RunsOnce150msAfterTheLastPokeOfABurst) {
    for (int i = 0; i < 5; ++i) {
        debouncer.poke();
        queue.advance(0.1s);  // each poke comes before the previous delay is over
    }
    EXPECT_TRUE(runs.empty());
    // The last poke came at 0.4 s and the clock now stands at 0.549 s, just short of 0.4 + 0.15.
    queue.advance(0.049s);
    EXPECT_TRUE(runs.empty());
    queue.advance(1s);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0], 0.4 + 0.15, 1e-6);

    debouncer.poke();  // a later burst runs again
    queue.advance(1s);
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(DebouncerFixture, WatchedSignalsMergeIntoOneCall) {
    platform::Published<int> first{0};
    platform::Signal<int> second;
    debouncer.watch(first.didChange);
    debouncer.watch(second);
    first.set(1);
    second.emit(7);
    first.set(2);
    queue.advance(1s);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(DebouncerFixture, CancelAndDestructionDropThePendingCall) {
    debouncer.poke();
    EXPECT_TRUE(debouncer.pending());
    debouncer.cancel();
    queue.advance(1s);
    EXPECT_TRUE(runs.empty());

    int late = 0;
    {
        platform::Debouncer shortLived(queue, 0.5, [&] { ++late; });
        shortLived.poke();
    }
    queue.advance(1s);
    EXPECT_EQ(late, 0);
}

// Typing goes on for two and a half seconds, a key every 0.1 s: a save waits for no pause.
TEST_F(DebouncerFixture, ASaveComesAtTheLongestASecondAfterTheFirstPokeWhilePokesGoOn) {
    std::vector<double> saves;
    platform::Debouncer save(queue, platform::Debouncer::save(), [&] { saves.push_back(queue.clock().now() - start); });
    std::vector<double> pokes;
    for (int i = 0; i < 25; ++i) {
        pokes.push_back(queue.clock().now() - start);
        save.poke();
        debouncer.poke();
        queue.advance(0.1s);
    }
    queue.advance(1s);
    ASSERT_GE(saves.size(), 3u);
    EXPECT_NEAR(saves.front(), platform::Debouncer::longestSave, 1e-6);
    double since = 0;
    for (double at : saves) {
        // A poke at the very instant of a save opens the next wait, so it counts here; the 1e-9
        // absorbs rounding from adding up 0.1 s steps.
        const auto first = std::find_if(pokes.begin(), pokes.end(), [since](double p) { return p >= since - 1e-9; });
        ASSERT_NE(first, pokes.end());
        EXPECT_LE(at - *first, platform::Debouncer::longestSave + 1e-6) << "a save at " << at;
        since = at;
    }
    // The last poke is at 2.4 s, so the pause ends this wait before the cap does.
    EXPECT_NEAR(saves.back(), pokes.back() + platform::Debouncer::defaultDelay, 1e-6) << "the last key's save";
    ASSERT_EQ(runs.size(), 1u) << "a plain debouncer still waits for the pause";
    EXPECT_NEAR(runs[0], pokes.back() + platform::Debouncer::defaultDelay, 1e-6);
}

TEST_F(DebouncerFixture, AFlushRunsWhatIsPendingAndTheEndFlushesOnlySaves) {
    int saved = 0;
    platform::Debouncer save(queue, platform::Debouncer::save(), [&] { ++saved; });
    save.flush();
    EXPECT_EQ(saved, 0) << "nothing pending";

    save.poke();
    save.flush();
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(save.pending());
    queue.advance(2s);
    EXPECT_EQ(saved, 1) << "the flushed call does not come again";

    save.poke();
    debouncer.poke();
    // Both debouncers are pending here, so the one signal shows which kind of debouncer answers
    // it.
    platform::ProgramEnd::stopping().emit();
    EXPECT_EQ(saved, 2) << "the end writes what was put off";
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(debouncer.pending()) << "a refresh is no save";
    queue.advance(2s);
    EXPECT_EQ(saved, 2);
}
