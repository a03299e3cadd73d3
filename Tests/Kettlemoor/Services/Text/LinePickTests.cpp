/*
 * Checks the random choice of LinePick, which remembers the last position for a key and leaves it
 * out of the next pick. The counts are statistical, with wide margins.
 */
#include "Kettlemoor/Services/Text/LinePick.hpp"

#include <array>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace kettlemoor;

TEST(LinePick, NeverPicksTheSamePositionTwiceInARowForAKey) {
    const std::vector<int> three{10, 20, 30};
    int previous = LinePick::pick("test.three", three);
    std::array<int, 3> seen{};
    for (int i = 0; i < 300; ++i) {
        const int next = LinePick::pick("test.three", three);
        ASSERT_NE(next, previous);
        // Maps 10, 20, 30 to positions 0, 1, 2. About 100 picks each are expected from 300, so 50
        // is a loose lower bound.
        ++seen[std::size_t(next / 10 - 1)];
        previous = next;
    }
    for (int count : seen) EXPECT_GT(count, 50) << "the others stay equally likely";

    const std::vector<std::string> two{"a", "b"};
    std::string last = LinePick::pick("test.two", two);
    for (int i = 0; i < 20; ++i) {
        const std::string next = LinePick::pick("test.two", two);
        EXPECT_NE(next, last) << "two entries alternate strictly";
        last = next;
    }
    // With one entry the rule against repeats has to give way.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LinePick::pickIndex("test.one", 1), 0u);
}

TEST(LinePick, AListThatBecameShorterThanTheRememberedPositionLeavesEveryPositionOpen) {
    std::array<int, 3> seen{};
    for (int round = 0; round < 300; ++round) {
        // Remember position 4 of five, then pick among three.
        while (LinePick::pickIndex("test.shrink", 5) != 4) {
        }
        // Position 4 does not exist among three, so nothing may be excluded on its account.
        ++seen[LinePick::pickIndex("test.shrink", 3)];
    }
    for (int count : seen) EXPECT_GT(count, 50);
}

TEST(LinePick, FeaturesSharingAKeyAvoidEachOthersLastPick) {
    for (int i = 0; i < 50; ++i) {
        const std::size_t clone = LinePick::pickIndex("test.shared", 7);
        EXPECT_NE(LinePick::pickIndex("test.shared", 7), clone);
    }
}

TEST(LinePick, PicksFromSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Threads 0 and 2 share one key, 1 and 3 the other. Only the range is checked, as
            // another thread may pick in between.
            const std::string key = "test.thread" + std::to_string(t % 2);
            for (int i = 0; i < 2000; ++i) ASSERT_LT(LinePick::pickIndex(key, 5), 5u);
        });
    for (auto& thread : threads) thread.join();
}
