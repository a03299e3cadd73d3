/*
 * Checks the pure functions that describe a reaction: pose() maps a reaction and a time to lift,
 * angle and stretch, while mark(), spins() and gait() give its fixed traits. Nothing here keeps
 * state, so each case stands alone.
 */
#include "Kettlemoor/App/Buddy/Reaction.hpp"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

using namespace kettlemoor;

TEST(Reaction, RestsWhenStillBeforeItStartsAndOnceItIsOver) {
    // Covers each reaction, so a new one is tested as soon as it joins the enum. The end is
    // exclusive: at exactly duration(r) the pose is already at rest.
    for (Reaction r : tessel::allCases<Reaction>()) {
        const std::string name(rawValue(r));
        EXPECT_EQ(pose(r, 0.3, true), ReactionPose{}) << name;
        EXPECT_EQ(pose(r, -0.01, false), ReactionPose{}) << name;
        EXPECT_EQ(pose(r, duration(r), false), ReactionPose{}) << name;
    }
}

TEST(Reaction, PosesAlongTheWay) {
    const double pi = std::numbers::pi;
    struct Case {
        Reaction reaction;
        double t;
        ReactionPose pose;
    };
    // Angles are in radians. Blush and dizzy sway by a sine scaled in degrees: dizzy at 1.0 s
    // gives sin(6) * 8, about -2.2 degrees. Times are picked so that a pose is at a known point of
    // its curve or back at rest.
    const Case cases[] = {
        {Reaction::jump, 0.3, {0.6, 0, 1, 1}},
        {Reaction::jump, 0.7, {}},  // at rest while the reaction still runs
        {Reaction::spin, 0.3, {0.15, pi, 1, 1}},
        {Reaction::hearts, 0.2, {0.15, 0, 1, 1}},
        {Reaction::surprised, 0.15, {0.25, 0, 0.94, 1.08}},
        {Reaction::party, 0.25, {0.35, pi, 1, 1}},
        {Reaction::party, 0.6, {}},
        {Reaction::blush, 0.5, {0, std::sin(4.0) * 3 * pi / 180, 1, 0.97}},
        {Reaction::sneeze, 0.25, {0, 0, 1.025, 0.925}},
        {Reaction::sneeze, 0.5, {0, 0, 1.1, 0.9}},
        {Reaction::sneeze, 0.8, {0, 0, 1, 1}},
        {Reaction::dizzy, 1.0, {0, std::sin(6.0) * 8 * pi / 180, 1, 1}},
        {Reaction::pout, 1.0, {}},
    };
    for (const Case& c : cases) {
        const ReactionPose p = pose(c.reaction, c.t, false);
        const std::string name = std::string(rawValue(c.reaction)) + " at " + std::to_string(c.t);
        EXPECT_NEAR(p.lift, c.pose.lift, 1e-12) << name;
        EXPECT_NEAR(p.angle, c.pose.angle, 1e-12) << name;
        EXPECT_NEAR(p.sx, c.pose.sx, 1e-12) << name;
        EXPECT_NEAR(p.sy, c.pose.sy, 1e-12) << name;
    }
}

TEST(Reaction, RawNamesAreExactAndCaseSensitive) {
    EXPECT_EQ(tessel::fromRawValue<Reaction>(std::string("hearts")), Reaction::hearts);
    EXPECT_EQ(tessel::fromRawValue<Reaction>(std::string("party")), Reaction::party);
    EXPECT_FALSE(tessel::fromRawValue<Reaction>(std::string("Hearts")));
    // The count fails when a reaction is added or removed, a reminder to extend the tables here.
    EXPECT_EQ(tessel::allCases<Reaction>().size(), 10u);
}

TEST(Reaction, MarksAndSpinning) {
    EXPECT_EQ(mark(Reaction::hearts)->text, "♥");
    EXPECT_EQ(mark(Reaction::hearts)->color, MarkColor::pink);
    EXPECT_EQ(mark(Reaction::pout)->color, MarkColor::red);
    EXPECT_FALSE(mark(Reaction::jump));
    EXPECT_FALSE(mark(Reaction::spin));
    // Spin and party both reach an angle of pi in the pose cases above, and both count as
    // spinning.
    EXPECT_TRUE(spins(Reaction::spin));
    EXPECT_TRUE(spins(Reaction::party));
    EXPECT_FALSE(spins(Reaction::jump));
    EXPECT_EQ(gait(Reaction::dizzy), BuddyGait::dizzy);
    EXPECT_EQ(gait(Reaction::pout), BuddyGait::sulk);
}
