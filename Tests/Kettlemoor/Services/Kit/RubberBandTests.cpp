/*
 * Drives a RubberBand through step() and checks its fixed time step, its pull, its floor and its
 * speed limit. Time that does not fill a step of 1/60 s is carried in lag to the next call.
 */
#include "Kettlemoor/Services/Kit/RubberBand.hpp"

#include <gtest/gtest.h>

using kettlemoor::RubberBand;

namespace {

RubberBand band() {
    RubberBand b;
    b.stiffness = 40;
    b.damping = 2;
    b.gravity = 900;
    b.anchor = {0, 0};
    b.position = {0, 0};
    return b;
}

}  // namespace

TEST(RubberBand, StepsAtAFixed60HzAndKeepsTheRestAsLag) {
    RubberBand b = band();
    b.step(0.01);
    EXPECT_EQ(b.velocity, (desktop::Vector{0, 0}));
    b.step(0.01);
    EXPECT_DOUBLE_EQ(b.velocity.y, -900.0 / 60) << "one step after the second call";
    EXPECT_NEAR(b.lag, 0.02 - 1.0 / 60, 1e-12);
    b.step(0.01);
    EXPECT_DOUBLE_EQ(b.velocity.y, -900.0 / 60);
}

TEST(RubberBand, AStalledOwnerRunsAtMostSevenSteps) {
    RubberBand stalled = band();
    RubberBand seven = band();
    // Five seconds would make 300 steps; the rest beyond seven is dropped, not caught up later.
    stalled.step(5);
    for (int i = 0; i < 7; ++i) seven.step(1.0 / 60);
    EXPECT_NEAR(stalled.position.y, seven.position.y, 1e-9);
    stalled.step(-1);
    EXPECT_LT(stalled.lag, 1.0 / 60);
}

TEST(RubberBand, TheBandPullsOnlyBeyondItsSlack) {
    RubberBand slack = band();
    slack.gravity = 0;
    slack.position = {40, 0};
    slack.step(1.0 / 60);
    EXPECT_EQ(slack.velocity, (desktop::Vector{0, 0}));

    RubberBand taut = band();
    taut.gravity = 0;
    taut.position = {148, 0};
    taut.step(1.0 / 60);
    EXPECT_LT(taut.velocity.x, 0);
    // The pull of 100 at x = 148 puts the slack at 48. Damping multiplies the new speed: -100 * 40
    // / 60 is about -66.7, and exp(-2 / 60) brings it to about -64.5.
    EXPECT_NEAR(taut.velocity.x, -100 * 40.0 / 60 * std::exp(-2.0 / 60), 1e-9);
}

TEST(RubberBand, BouncesOnItsFloorAndComesToStand) {
    RubberBand b = band();
    b.position = {0, 30};
    b.floor = kettlemoor::Ledge{-100, 100, 0};
    int landings = 0;
    for (int i = 0; i < 600; ++i) {
        const double before = b.position.y;
        b.step(1.0 / 60);
        // The exact comparison works because a landing puts the position on the ledge itself.
        if (before > 0 && b.position.y == 0) ++landings;
        EXPECT_GE(b.position.y, 0) << "step " << i;
    }
    EXPECT_GE(landings, 1);
    EXPECT_DOUBLE_EQ(b.position.y, 0);
    EXPECT_DOUBLE_EQ(b.velocity.y, 0);
}

TEST(RubberBand, SpeedIsCappedAt2400) {
    RubberBand b = band();
    b.gravity = 0;
    b.velocity = {5000, 0};
    b.position = {-20, 0};
    b.step(1.0 / 60);
    EXPECT_NEAR(b.velocity.length(), 2400, 1e-9);
}
