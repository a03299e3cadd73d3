/*
 * Steps a body hanging from an anchor through time, as a spring or a taut rope, and checks where
 * it ends up. y grows upwards, so a lower body has a smaller y. The tests share one starting
 * state, with a rest length of 20 and a reach of 50.
 */
#include "Kettlemoor/App/Kit/Dangle.hpp"

#include <cmath>

#include <gtest/gtest.h>

using kettlemoor::Dangle;

namespace {

// The body starts about 63 points from the anchor, which is beyond its reach.
Dangle hanging(bool taut = false) {
    Dangle d;
    d.anchor = {500, 500};
    d.restLength = 20;
    d.taut = taut;
    d.position = {560, 480};
    return d;
}

}  // namespace

TEST(Dangle, ASpringSettlesWhereGravityAndStretchBalance) {
    Dangle d = hanging();
    for (int i = 0; i < 600; ++i) d.step(1.0 / 30);
    // 900 / 60 = 15 points of stretch below the rest length.
    EXPECT_NEAR(d.position.x, 500, 0.05);
    EXPECT_NEAR(d.position.y, 500 - 35, 0.05);
    EXPECT_EQ(d.equilibrium(), (desktop::Point{500, 465}));
    // A stretch of 1 means the balance point, not the bare rest length.
    EXPECT_NEAR(d.stretch(), 1, 0.01);
    EXPECT_NEAR(d.angle(), 0, 0.01);
}

TEST(Dangle, AHeldBodyDoesNotMove) {
    Dangle d = hanging();
    d.held = true;
    d.velocity = {100, 100};
    for (double dt : {0.016, 0.5, 10.0}) d.step(dt, 300);
    EXPECT_EQ(d.position, (desktop::Point{560, 480}));
}

TEST(Dangle, ATautRopeKeepsItsLength) {
    Dangle d = hanging(true);
    // The smaller of the reach, 50, and the spring's balance length, 15 + 20 = 35; so 35 here.
    const double rope = std::min(20 * 2.5, 900.0 / 60 + 20);
    for (int i = 0; i < 90; ++i) {
        d.step(1.0 / 30, i < 30 ? 800 : 0);
        EXPECT_NEAR(desktop::distance(d.position, d.anchor), rope, 1e-9) << "step " << i;
    }
}

TEST(Dangle, WindPushesTheBodyToTheSideAndTheAngleSaysWhichSide) {
    Dangle d = hanging();
    d.position = d.equilibrium();
    for (int i = 0; i < 300; ++i) d.step(1.0 / 30, 400);
    EXPECT_GT(d.position.x, 500);
    EXPECT_GT(d.angle(), 0);
}

TEST(Dangle, LimitedKeepsADraggedBodyWithinReach) {
    Dangle d = hanging();
    d.velocity = {300, 0};
    const desktop::Point far = d.limited({700, 500});  // 200 points away, reach 50
    EXPECT_NEAR(far.x, 550, 1e-9);
    EXPECT_NEAR(far.y, 500, 1e-9);
    EXPECT_NEAR(d.velocity.x, 0, 1e-9) << "the outward speed is taken away";
    EXPECT_EQ(d.limited({510, 490}), (desktop::Point{510, 490}));
}

TEST(Dangle, ASpringNeverStretchesBeyondItsLimit) {
    Dangle d = hanging();
    d.position = {500, 490};
    // At this speed one step of 1/60 s would cover 83 points, well past the limit of 50.
    d.velocity = {0, -5000};
    for (int i = 0; i < 10; ++i) {
        d.step(1.0 / 60);
        EXPECT_LE(desktop::distance(d.position, d.anchor), 50 + 1e-9);
    }
}
