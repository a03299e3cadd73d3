#include "Kettlemoor/App/Clones/Clone.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace kettlemoor {
namespace {

SpriteImagePtr frame() { return SpriteImage::drawn(40, 30, {}); }

Clone standing(std::initializer_list<BuddyGait> gaits) {
    Clone c;
    c.size = {40, 30};
    c.walk.x = c.walk.target = 100;
    c.ground = c.groundTarget = 50;
    for (BuddyGait g : gaits) c.frames[g] = {frame(), frame(), frame()};
    return c;
}

TEST(Clone, GaitFollowsWhatItIsDoing) {
    using G = BuddyGait;
    struct Case {
        const char* what;
        std::function<void(Clone&)> set;
        std::initializer_list<BuddyGait> has;
        BuddyGait gait;
    };
    const Case cases[] = {
        {"standing", [](Clone&) {}, {G::walk}, G::stand},
        {"sitting", [](Clone& c) { c.walk.state = MeadowWalk::State::sit; }, {G::walk}, G::sleep},
        {"walking", [](Clone& c) { c.walk.state = MeadowWalk::State::walk; }, {G::walk}, G::walk},
        {"running", [](Clone& c) { c.walk.state = MeadowWalk::State::walk; c.running = true; }, {G::walk}, G::run},
        {"changing lines", [](Clone& c) { c.groundTarget = 90; }, {G::walk}, G::walk},
        {"held", [](Clone& c) { c.held = true; }, {G::walk}, G::walk},
        {"hopping", [](Clone& c) { c.walk.vy = 10; }, {G::walk}, G::walk},
        {"thrown", [](Clone& c) { c.fling = Fling{}; }, {G::walk}, G::run},
        {"hearts with its own gait", [](Clone& c) { c.react = {{Reaction::hearts, 0}}; }, {G::special}, G::special},
        {"hearts eats without it", [](Clone& c) { c.react = {{Reaction::hearts, 0}}; }, {G::eat}, G::eat},
        {"hearts walks without eating", [](Clone& c) { c.react = {{Reaction::hearts, 0}}; }, {G::walk}, G::walk},
        {"jump walks without stand", [](Clone& c) { c.react = {{Reaction::jump, 0}}; }, {G::eat}, G::walk},
        {"pout sulks", [](Clone& c) { c.react = {{Reaction::pout, 0}}; }, {G::sulk}, G::sulk},
    };
    for (const Case& c : cases) {
        Clone clone = standing(c.has);
        c.set(clone);
        EXPECT_EQ(clone.gait(), c.gait) << c.what;
    }
}

TEST(Clone, FramesAdvanceOnlyWithMotionAndFallBackToWalking) {
    Clone c = standing({BuddyGait::walk});
    c.walk.state = MeadowWalk::State::walk;
    c.advance(0.13, false);
    EXPECT_EQ(c.frame, 0);
    c.advance(0.0, true);
    EXPECT_EQ(c.frame, 1) << "the clock kept counting";
    EXPECT_EQ(c.pose(0, true, false)->image, c.frames[BuddyGait::walk][1]);
    EXPECT_EQ(c.pose(0, false, false)->image, c.frames[BuddyGait::walk][0]) << "first frame without motion";

    c.walk.state = MeadowWalk::State::idle;  // stand, which it lacks
    EXPECT_EQ(c.pose(0, true, false)->image, c.frames[BuddyGait::walk][1]);
    EXPECT_FALSE(standing({BuddyGait::stand, BuddyGait::run}).pose(0, true, true) == std::nullopt)
        << "its own gait";
    Clone noWalk = standing({BuddyGait::run});
    EXPECT_EQ(noWalk.pose(0, true, false), std::nullopt);
}

TEST(Clone, PoseMirrorsSpinsAboutTheMiddleAndTiltsAboutTheFeet) {
    Clone c = standing({BuddyGait::walk});
    c.facingLeft = true;
    c.react = {{Reaction::spin, 0}};
    const ClonePose spin = *c.pose(0.3, true, false);
    EXPECT_TRUE(spin.mirrored);
    EXPECT_EQ(spin.pivot, 15);
    EXPECT_NEAR(spin.angle, std::numbers::pi, 1e-9);
    EXPECT_GT(spin.feet.y, 50) << "lifted";

    c.react = {{Reaction::dizzy, 0}};
    EXPECT_EQ(c.pose(0.3, true, false)->pivot, 0);
    EXPECT_EQ(c.pose(0.3, true, true)->angle, 0) << "still keeps the rest pose";

    c.react.reset();
    c.fling = Fling{};
    c.fling->spin = 0.5;
    EXPECT_EQ(c.pose(0, true, false)->angle, -0.5);
    EXPECT_EQ(c.pose(0, true, true)->angle, 0);
}

TEST(Clone, AHoppingCloneKeepsItsGroundSpotClickable) {
    Clone c = standing({BuddyGait::walk});
    const Clone::HotArea resting = c.hotArea(*c.pose(0, true, false));
    EXPECT_EQ(resting.frame, (desktop::Rect{80, 50, 40, 30}));
    EXPECT_EQ(resting.groundSpot, std::nullopt);

    c.walk.y = 20;
    c.walk.vy = 100;
    const Clone::HotArea hopping = c.hotArea(*c.pose(0, true, false));
    EXPECT_EQ(hopping.frame, (desktop::Rect{80, 50, 40, 50}));
    EXPECT_EQ(hopping.drawn, (desktop::Rect{0, 20, 40, 30}));
    EXPECT_EQ(hopping.groundSpot, (desktop::Rect{0, 0, 40, 30}));
}

}  // namespace
}  // namespace kettlemoor
