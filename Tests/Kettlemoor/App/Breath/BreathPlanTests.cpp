/*
 * Checks the breathing plan by seconds since the start: the number counted, the direction and the
 * circle's radius.
 */
#include "Kettlemoor/App/Breath/BreathPlan.hpp"

#include <gtest/gtest.h>

#include "Kettlemoor/UI/Breath/BreathView.hpp"

namespace kettlemoor {
namespace {

TEST(BreathPlan, CountsDownFourToOneInEachHalfAndZeroWhenOver) {
    struct Case { double t; int count; };
    // Each half lasts 4 seconds. At 13 the half begun at 12 is 1 second old, so 3 is counted;
    // negative times act like 0.
    const Case cases[] = {
        {0, 4}, {0.5, 4}, {1.5, 3}, {3.9, 1}, {4, 4}, {7.99, 1}, {8, 4}, {13, 3},
        {31.9, 1}, {32, 0}, {100, 0}, {-1, 4}, {-100, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(BreathPlan::count(c.t), c.count) << "t " << c.t;
}

TEST(BreathPlan, CircleGrowsWhileBreathingInAndRestsSmallOnceOver) {
    struct Case { double t; double radius; bool in; };
    const Case cases[] = {
        {-3, 33, true}, {0, 33, true}, {2, 48, true}, {4, 63, false}, {6, 48, false},
        {13, 58.6, false}, {16, 33, true}, {32, 33, false}, {40, 33, false},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(breathRadius(c.t), c.radius, 0.05) << "t " << c.t;
        EXPECT_EQ(BreathPlan::breathingIn(c.t), c.in) << "t " << c.t;
    }
    // The radius is 33 plus 30 times the level, so 0.854 gives 58.6.
    EXPECT_NEAR(BreathPlan::level(13), 0.854, 0.001);
}

}  // namespace
}  // namespace kettlemoor
