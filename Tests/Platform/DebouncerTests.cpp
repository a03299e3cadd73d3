#include <gtest/gtest.h>

#include <vector>

#include "Platform/Debouncer.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Published.hpp"

using namespace std::chrono_literals;

namespace {

struct DebouncerFixture : ::testing::Test {
    platform::ManualQueue queue;
    std::vector<double> runs;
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
