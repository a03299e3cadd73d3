/*
 * Checks when a run of hits turns into a stun and how long it lasts. Times are plain seconds given
 * by the test, so no clock is involved; a StunRule remembers earlier hits, and hits must be fed in
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kettlemoor/App/Play/StunRule.hpp"

namespace kettlemoor {
namespace {

// Feeds the hits in order and answers at which of them a stun started.
std::vector<double> stunsAt(StunRule& rule, const std::vector<double>& hits) {
    std::vector<double> stuns;
    for (const double at : hits) {
        if (rule.hit(at)) stuns.push_back(at);
    }
    return stuns;
}

TEST(StunRule, StunsAtTheFifthHitWithinTenSeconds) {
    struct Case {
        const char* name;
        std::vector<double> hits;
        std::vector<double> stuns;
    };
    // The window leaves out its far end: hits at 0 and 9.99 count together, 0 and 10 do not. At 11
    // the hits 2, 4, 6, 10 and 11 make five. A stun from 4 runs to 10, so 5 to 9.5 are ignored and
    // 10 is the first of a new count, which reaches five at 14.
    const Case cases[] = {
        {"four hits", {0, 1, 2, 3}, {}},
        {"five quick hits", {0, 1, 2, 3, 4}, {4}},
        {"fifth hit just inside the window", {0, 2, 4, 6, 9.99}, {9.99}},
        {"the first hit has left the window", {0, 2, 4, 6, 10}, {}},
        {"a sixth hit after the oldest left", {0, 2, 4, 6, 10, 11}, {11}},
        {"hits during the stun do not count", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9.5}, {4}},
        {"counting starts afresh after the stun", {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}, {4, 14}},
        {"hits before the stun are not carried over", {0, 1, 2, 3, 4, 10, 11, 12, 13}, {4}},
    };
    for (const auto& c : cases) {
        StunRule rule;
        EXPECT_EQ(stunsAt(rule, c.hits), c.stuns) << c.name;
    }
}

TEST(StunRule, AStunLastsSixSeconds) {
    StunRule rule;
    EXPECT_FALSE(rule.stunned(0));
    EXPECT_EQ(rule.until(), std::nullopt);
    stunsAt(rule, {100, 101, 102, 103, 104});
    // The fifth hit, at 104, starts the stun: 104 + 6 = 110, and that moment itself is already
    // outside it.
    EXPECT_EQ(rule.until(), 110.0);
    EXPECT_TRUE(rule.stunned(104));
    EXPECT_TRUE(rule.stunned(109.99));
    EXPECT_FALSE(rule.stunned(110));
    // The hit at the stun's last moment counts again.
    EXPECT_FALSE(rule.hit(110));
}

}  // namespace
}  // namespace kettlemoor
