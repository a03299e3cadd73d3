/*
 * Checks a single clone without a scene: which gait it shows, how its frames advance, how a pose
 * is worked out for a given moment, and which area takes clicks. It then checks the painting
 * helpers, which turn poses into pixel rectangles and find the region to repaint between two sets
 * of poses. A pose is computed from the clone's state and the time passed in, so the tests set
 * fields directly and ask for any moment they like. Clone coordinates run upwards while the
 * widget's run downwards, hence the height handed to the painting helpers.
 */
#include "Kettlemoor/App/Clones/Clone.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Kettlemoor/App/Clones/ClonePaint.hpp"

namespace kettlemoor {
namespace {

// Makes a new picture at each call, so comparing pointers later tells one frame from another.
SpriteImagePtr frame() { return SpriteImage::drawn(40, 30, {}); }

// Makes a clone at rest: its position equals its target and its ground equals the ground it is
// heading for, so neither counts as movement. It has frames for the listed gaits and no others.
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
    // The gait is chosen from the clone's state first, and most gaits are named even when their
    // frames are missing; standing is reported here by a clone that can only walk. Hearts are
    // different and look for frames: the special gait, then eating, then walking.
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
    // Without motion the time is added up but the frame stays. The next call adds no time at all,
    // yet steps to frame 1, because the 0.13 seconds already exceed one frame's length.
    c.advance(0.13, false);
    EXPECT_EQ(c.frame, 0);
    c.advance(0.0, true);
    EXPECT_EQ(c.frame, 1) << "the clock kept counting";
    EXPECT_EQ(c.pose(0, true, false, 2)->image, c.frames[BuddyGait::walk][1]);
    EXPECT_EQ(c.pose(0, false, false, 2)->image, c.frames[BuddyGait::walk][0]) << "first frame without motion";

    c.walk.state = MeadowWalk::State::idle;  // stand, which it lacks
    // Walking frames stand in for the missing gait, and the frame index reached while walking is
    // kept.
    EXPECT_EQ(c.pose(0, true, false, 2)->image, c.frames[BuddyGait::walk][1]);
    EXPECT_FALSE(standing({BuddyGait::stand, BuddyGait::run}).pose(0, true, true, 2) == std::nullopt)
        << "its own gait";
    Clone noWalk = standing({BuddyGait::run});
    // With neither its own gait nor walking to fall back on, there is no pose at all, so callers
    // have to expect an empty result.
    EXPECT_EQ(noWalk.pose(0, true, false, 2), std::nullopt);
}

TEST(Clone, PoseMirrorsSpinsAboutTheMiddleAndTiltsAboutTheFeet) {
    Clone c = standing({BuddyGait::walk});
    c.facingLeft = true;
    c.react = {{Reaction::spin, 0}};
    const ClonePose spin = *c.pose(0.3, true, false, 2);
    EXPECT_TRUE(spin.mirrored);
    // Half the height of 30, so the turn goes around the body's middle; a dizzy clone sways around
    // its feet, at 0. At 0.3 seconds the spin is half a turn.
    EXPECT_EQ(spin.pivot, 15);
    EXPECT_NEAR(spin.angle, std::numbers::pi, 1e-9);
    EXPECT_GT(spin.feet.y, 50) << "lifted";

    c.react = {{Reaction::dizzy, 0}};
    EXPECT_EQ(c.pose(0.3, true, false, 2)->pivot, 0);
    EXPECT_EQ(c.pose(0.3, true, true, 2)->angle, 0) << "still keeps the rest pose";

    c.react.reset();
    c.fling = Fling{};
    c.fling->spin = 0.5;
    // The pose turns the opposite way to the sign of the throw's own spin.
    EXPECT_EQ(c.pose(0, true, false, 2)->angle, -0.5);
    EXPECT_EQ(c.pose(0, true, true, 2)->angle, 0);
}

TEST(Clone, AHoppingCloneKeepsItsGroundSpotClickable) {
    Clone c = standing({BuddyGait::walk});
    const Clone::HotArea resting = c.hotArea(*c.pose(0, true, false, 2));
    EXPECT_EQ(resting.frame, (desktop::Rect{80, 50, 40, 30}));
    EXPECT_EQ(resting.groundSpot, std::nullopt);

    c.walk.y = 20;
    c.walk.vy = 100;
    const Clone::HotArea hopping = c.hotArea(*c.pose(0, true, false, 2));
    // The click panel grows to reach from the ground to the top of the lifted body, 20 + 30 = 50
    // points. The other two rectangles are measured from the panel's own corner, not the screen's.
    EXPECT_EQ(hopping.frame, (desktop::Rect{80, 50, 40, 50}));
    EXPECT_EQ(hopping.drawn, (desktop::Rect{0, 20, 40, 30}));
    EXPECT_EQ(hopping.groundSpot, (desktop::Rect{0, 0, 40, 30}));
}

TEST(Clone, AnIdleCloneBobsUpTwoPointsEasedOutAndBackOnWholePixels) {
    // Time for the way up, about 0.52 seconds; the way down takes as long, so the bob repeats
    // every 2T.
    constexpr double T = std::numbers::pi / 6;
    Clone c = standing({BuddyGait::walk});
    const auto bob = [&](double t, double scale) { return c.pose(t, true, false, scale)->bob; };
    struct Case {
        double t;
        double bob;
    };
    // At two pixels per point: a quarter of the way up it has risen 0.875 points, shown as 1.
    for (const Case k : {Case{0, 0}, Case{T / 4, 1}, Case{T, 2}, Case{1.75 * T, 1}, Case{2 * T, 0}, Case{3 * T, 2}})
        EXPECT_DOUBLE_EQ(bob(k.t, 2), k.bob) << "at " << k.t / T << " T";
    for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
        // Steps of T / 37 fall on uneven moments, so the rounding to whole pixels is tested
        // between the convenient values too.
        for (double t = 0; t < 2 * T; t += T / 37) {
            const double pixels = bob(t, scale) * scale;
            EXPECT_DOUBLE_EQ(pixels, std::round(pixels)) << "scale " << scale << " at " << t / T << " T";
            EXPECT_DOUBLE_EQ(bob(2 * T - t, scale), bob(t, scale)) << "the way back mirrors the way up";
        }
        // A steady rise would have reached just 0.5 points after a quarter of the way. Easing out
        // gives 2 * (1 - 0.75 * 0.75) = 0.875 before rounding.
        EXPECT_GT(bob(T / 4, scale), 0.5) << "eased out, scale " << scale;
    }
    c.phase = 1.5;
    // 1.5 / 3 = 0.5 seconds ahead, so the clone is already at the top half a second before T.
    EXPECT_DOUBLE_EQ(bob(T - 0.5, 2), 2) << "the phase puts it phase / 3 s ahead";
}

TEST(Clone, TheBobLiftsThePictureButNotItsFeetOrClickArea) {
    constexpr double T = std::numbers::pi / 6;
    Clone c = standing({BuddyGait::walk});
    const ClonePose rest = *c.pose(0, true, false, 2);
    const ClonePose up = *c.pose(T, true, false, 2);
    EXPECT_EQ(up.bob, 2);
    EXPECT_EQ(up.feet, rest.feet);
    // The click area ignores the bob, so it need not be placed again at each small step of an idle
    // clone.
    EXPECT_EQ(c.hotArea(up).frame, c.hotArea(rest).frame);
    EXPECT_EQ(c.hotArea(up).drawn, c.hotArea(rest).drawn);
    const QRect drawn = ClonePaint::area(up, 400);
    EXPECT_EQ(drawn, ClonePaint::area(rest, 400).translated(0, -2)) << "drawn 2 points higher";
}

TEST(ClonePaint, OnlyTheClonesThatChangedArePaintedAgain) {
    constexpr double height = 400;
    const auto standingAt = [](double x) {
        ClonePose pose;
        pose.image = frame();
        pose.feet = {x, 50};
        pose.size = {40, 30};
        return pose;
    };
    const ClonePose a = standingAt(100), b = standingAt(300);
    EXPECT_TRUE(ClonePaint::changed({a, b}, {a, b}, height).isEmpty()) << "nothing changed, nothing is painted";

    ClonePose bobbed = b;
    bobbed.bob = 0.5;
    // The region holds the clone's old place, to clear it, and its new place, to draw it.
    const QRegion step = ClonePaint::changed({a, b}, {a, bobbed}, height);
    EXPECT_EQ(step, QRegion(ClonePaint::area(b, height)) + ClonePaint::area(bobbed, height));
    EXPECT_FALSE(step.intersects(ClonePaint::area(a, height))) << "the other clone is left alone";
    EXPECT_EQ(step.boundingRect(), ClonePaint::area(b, height).adjusted(0, -1, 0, 0))
        << "half a point higher: one more row";

    EXPECT_EQ(ClonePaint::changed({a, b}, {a}, height), QRegion(ClonePaint::area(b, height))) << "one gone";
    ClonePose hidden = a;
    hidden.image = nullptr;
    // The number of poses changed, but poses without a picture cover no pixels, so nothing is due.
    EXPECT_TRUE(ClonePaint::changed({hidden}, {hidden, hidden}, height).isEmpty()) << "nothing drawn";
}

// A clone's art leaves a clear margin in its picture: a step repaints one rectangle around its
// inked part where it was and where it is, neither the margin nor its neighbour.
TEST(ClonePaint, AStepRepaintsOneRectangleAroundTheInkedPartWhereItWasAndIs) {
    constexpr double height = 400;
    // The picture inks a 20 x 10 block 5 points from its left edge and 8 below its top.
    const QRectF share{5.0 / 40, 8.0 / 30, 20.0 / 40, 10.0 / 30};
    const ClonePaint::Inked inked = [&](const ClonePose& pose) { return ClonePaint::inBox(pose, share); };
    // One picture for all poses, so they differ just in position and the neighbour counts as
    // unchanged.
    const SpriteImagePtr image = frame();
    const auto at = [&](double x, double y) {
        ClonePose pose;
        pose.image = image;
        pose.feet = {x, y};
        pose.size = {40, 30};
        return pose;
    };
    // The box of a clone at (100, 50) spans x 80...120 and y 320...350 on the widget (y down).
    EXPECT_EQ(ClonePaint::area(at(100, 50), height, inked), QRect(84, 327, 22, 12));
    const QRegion step = ClonePaint::changed({at(100, 50), at(300, 50)}, {at(103, 52), at(300, 50)}, height, inked);
    // The moved block's rectangle starts at (87, 325). Together with the old one it covers x 84 to
    // 109 and y 325 to 339, which is 25 x 14.
    EXPECT_EQ(step, QRegion(84, 325, 25, 14)) << "one rectangle around the block where it was and is";
    EXPECT_EQ(step.rectCount(), 1);

    ClonePose turned = at(100, 50);
    turned.mirrored = true;
    // Mirroring puts the 5-point margin on the right, so the block spans 95 to 115.
    EXPECT_EQ(ClonePaint::area(turned, height, inked), QRect(94, 327, 22, 12)) << "the block mirrored about the middle";
    const auto clear = [](const ClonePose&) { return QRectF(); };
    EXPECT_TRUE(ClonePaint::changed({}, {at(100, 50)}, height, clear).isEmpty()) << "a clear picture paints nothing";
}

TEST(ClonePaint, TheInkedShareIsTheSmallestBoxOfPixelsThatAreNotClear) {
    struct Case {
        const char* what;
        std::vector<QPoint> inked;
        QRectF share;
    };
    // Shares are fractions of the 10 x 4 picture: pixel (3, 1) starts at 3/10 and 1/4 and is 1/10
    // wide and 1/4 high.
    const Case cases[] = {
        {"clear throughout", {}, {}},
        {"one pixel", {{3, 1}}, {0.3, 0.25, 0.1, 0.25}},
        {"two corners", {{0, 0}, {9, 3}}, {0, 0, 1, 1}},
        {"a faint pixel counts", {{5, 2}}, {0.5, 0.5, 0.1, 0.25}},
    };
    for (const Case& c : cases) {
        QImage picture(10, 4, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before single ones are set.
        picture.fill(Qt::transparent);
        // The lowest alpha that is not clear. In a premultiplied format no colour may exceed
        // alpha, so blue is 1 as well.
        for (const QPoint& p : c.inked) picture.setPixel(p, qRgba(0, 0, 1, 1));
        EXPECT_EQ(ClonePaint::inkedShare(picture), c.share) << c.what;
    }
}

}  // namespace
}  // namespace kettlemoor
