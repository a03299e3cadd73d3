#include "Kettlemoor/App/Buddy/CursorMotion.hpp"

#include <vector>

#include <gtest/gtest.h>

using kettlemoor::CursorMotion;

namespace {

// Sweeps left and right 200 points at a time, `gap` seconds per sweep.
CursorMotion sweeps(int count, double gap) {
    CursorMotion m;
    double x = 0, t = 10;
    m.feed({x, 0}, t);
    for (int i = 0; i < count; ++i) {
        x += (i % 2 == 0) ? 200 : -200;
        t += gap;
        m.feed({x, 0}, t);
    }
    return m;
}

}  // namespace

TEST(CursorMotion, ShakingIsFourFastReversalsWithinEightTenthsOfASecond) {
    struct Case {
        int sweeps;
        double gap;
        bool shaking;
    };
    const Case cases[] = {
        {5, 0.15, true},    // four reversals in 0.6 s
        {4, 0.15, false},   // three reversals
        {5, 0.25, false},   // the same reversals spread over 1 s
        {5, 0.3, false},    // 200 points in 0.3 s is too slow to count (667 pt/s)
    };
    for (const Case& c : cases) EXPECT_EQ(sweeps(c.sweeps, c.gap).isShaking(), c.shaking) << c.sweeps << " at " << c.gap;
}

TEST(CursorMotion, MeasuresSpeedCappedAt6000) {
    CursorMotion m;
    m.feed({0, 0}, 1);
    EXPECT_EQ(m.speed, 0) << "a first sample only remembers";
    m.feed({30, 40}, 1.1);
    EXPECT_NEAR(m.speed, 500, 1e-9);
    m.feed({1030, 40}, 1.15);
    EXPECT_DOUBLE_EQ(m.speed, 6000);
    m.feed({0, 0}, 1.15);
    EXPECT_DOUBLE_EQ(m.speed, 6000) << "a sample whose time does not advance changes nothing";
}

TEST(CursorMotion, ResetForgetsTheReversalsButNotTheSpeed) {
    CursorMotion m = sweeps(5, 0.15);
    m.reset();
    EXPECT_FALSE(m.isShaking());
    EXPECT_EQ(m.side, 0);
    EXPECT_GT(m.speed, 0);
}
