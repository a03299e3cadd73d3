/*
 * Checks the geometry and physics behind seats that are thrown, fly in, walk, collide or hang from
 * a rope. The motion helpers turn frames, sizes and a screen into a starting state, a Fling or a
 * Walk, which is compared with numbers worked out by hand. RoomHang is driven through its public
 * rope fields instead: a test sets position and velocity, calls step with a time slice and asks
 * atRest. Coordinates grow upward, so a rect's y is its bottom edge.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomHang.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomMotion.hpp"

using namespace kettlemoor;
using desktop::Rect;

namespace {
const Rect kScreen{0, 0, 1000, 800};
}  // namespace

TEST(RoomMotion, AThrowStartsAtTheBottomCentreAtMostAtTopSpeedInsideTheScreen) {
    // The walls bound the panel's bottom centre, 100 + 90 / 2 = 145, rather than its frame. They
    // are therefore the screen less half a width on either side and a full height at the top: 1000
    // - 90 = 910 and 800 - 94 = 706.
    const Fling fling = RoomMotion::thrown({100, 50, 90, 94}, {3000, 4000}, kScreen);
    EXPECT_EQ(fling.position, (desktop::Point{145, 50}));
    EXPECT_NEAR(fling.velocity.x, 1800, 1e-9) << "5000 points per second cut to 3000, same direction";
    EXPECT_NEAR(fling.velocity.y, 2400, 1e-9);
    EXPECT_EQ(fling.walls, (Rect{45, 0, 910, 706}));
    EXPECT_EQ(RoomMotion::thrown({0, 0, 90, 94}, {100, 0}, kScreen).velocity, (desktop::Vector{100, 0}));
    // Sizes stop at 0: 0 - 90 and 0 - 94 must not become negative walls.
    EXPECT_EQ(RoomMotion::walls({}, {90, 94}), (Rect{45, 0, 0, 0})) << "no screen: empty walls";
}

TEST(RoomMotion, TheFlyInStartsAtTheLeftWallSixtyPercentUp) {
    const Fling fling = RoomMotion::flyingIn({60, 50}, kScreen);
    EXPECT_EQ(fling.position, (desktop::Point{30, 0.6 * 750}));
    EXPECT_EQ(fling.velocity, (desktop::Vector{1300, 400}));
    EXPECT_EQ(fling.walls, (Rect{30, 0, 940, 750}));
}

TEST(RoomMotion, TheWalkerComesFromTheScreenCentresSideAtWalkingSpeed) {
    struct Case {
        const char* name;
        Rect screen;
        Rect seat;
        // The sprite starts at the seat's left edge, so its centre is 100 + 30 = 130 and the goal,
        // half of both widths away, is 130 + 50 = 180; on the right half it is 830 - 50 = 780. The
        // start lies 300 points from the goal but keeps half a walker inside the screen: 480
        // becomes 460 - 20 = 440. At 700 points per second, 200 points would take 0.286 s, so the
        // minimum of 0.3 s applies.
        double from, to, seconds;
    };
    // Seat sprite 60 wide, walker 40 wide.
    const Case cases[] = {
        {"left half: from the right", kScreen, {100, 10, 90, 94}, 480, 180, 300.0 / 700},
        {"right half: from the left", kScreen, {800, 10, 90, 94}, 480, 780, 300.0 / 700},
        {"start kept on a narrow screen", {0, 0, 460, 800}, {100, 10, 90, 94}, 440, 180, 260.0 / 700},
        {"cut to 200 points: the shortest walk", {0, 0, 400, 800}, {100, 10, 90, 94}, 380, 180, 0.3},
    };
    for (const Case& c : cases) {
        const RoomMotion::Walk walk = RoomMotion::walk(c.seat, 60, {40, 30}, c.screen, 7);
        EXPECT_DOUBLE_EQ(walk.to, c.to) << c.name;
        EXPECT_DOUBLE_EQ(walk.from, c.from) << c.name;
        EXPECT_NEAR(walk.seconds, c.seconds, 1e-12) << c.name;
        EXPECT_EQ(walk.y, 10) << c.name;
    }
    const RoomMotion::Walk walk = RoomMotion::walk({100, 10, 90, 94}, 60, {40, 30}, kScreen, 7);
    EXPECT_DOUBLE_EQ(walk.x(7), 480);
    // Walking is linear in time: half the duration covers 150 of the 300 points.
    EXPECT_DOUBLE_EQ(walk.x(7 + walk.seconds / 2), 330);
    EXPECT_FALSE(walk.arrived(7 + walk.seconds * 0.99));
    EXPECT_TRUE(walk.arrived(7 + walk.seconds));
    EXPECT_DOUBLE_EQ(walk.x(100), 180) << "stops at the goal";
}

TEST(ThrowRules, AFlyingFrameHitsEachShrunkFrameItOverlapsOnce) {
    // Shrunk by 8 on each side, the flyer spans x 168 to 242, a ends at 182 and c starts there, so
    // both are hit; b starts at 308 and is missed.
    const std::map<std::string, Rect> others{
        {"a", {100, 0, 90, 94}}, {"b", {300, 0, 90, 94}}, {"c", {174, 0, 90, 94}}};
    EXPECT_EQ(ThrowRules::hits({160, 10, 90, 94}, others, {}), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ThrowRules::hits({160, 10, 90, 94}, others, {"a"}), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(ThrowRules::hits({175, 10, 90, 94}, {{"a", {100, 0, 90, 94}}}, {}).empty())
        << "15 points of overlap vanish once both are shrunk by 8";
}

namespace {

RoomHang hanging(desktop::Point position, desktop::Vector velocity, std::optional<Ledge> floor = std::nullopt) {
    RoomHang hang;
    hang.rope.stiffness = 40;
    hang.rope.damping = 4;
    hang.rope.gravity = 2400;
    hang.rope.anchor = {500, 600};
    hang.rope.floor = floor;
    hang.rope.position = position;
    hang.rope.velocity = velocity;
    return hang;
}

}  // namespace

TEST(RoomHang, ARopeRestsWhenSlowAndOnItsFloorOrHangingStill) {
    struct Case {
        const char* name;
        RoomHang hang;
        bool rest;
    };
    // Spans x 400 to 600 at height 500. That is 8 above the hanging point, 600 - 48 - 60 = 492, so
    // a seat resting at 500 is held by the floor and not by the rope.
    const Ledge floor{400, 600, 500};
    // Its weight stretches the rope 2400 / 40 = 60 points past the 48 of slack.
    const Case cases[] = {
        {"hangs still at its stretch", hanging({500, 492}, {0, 0}), true},
        {"within 3 of it", hanging({500, 494.5}, {5, 0}), true},
        {"stretched further", hanging({500, 480}, {0, 0}), false},
        {"moving", hanging({500, 492}, {0, 9}), false},
        {"standing on its floor", hanging({500, 500}, {3, 0}, floor), true},
        {"beside its floor", hanging({610, 500}, {3, 0}, floor), false},
        {"rising off its floor", hanging({500, 500}, {0, 1}, floor), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hang.atRest(), c.rest) << c.name;
}

TEST(RoomHang, AStretchedRopeSwingsBackAndComesToRest) {
    RoomHang hang = hanging({500, 300}, {0, 0});
    ASSERT_FALSE(hang.atRest());
    const double stretched = desktop::distance(hang.rope.position, hang.rope.anchor);
    hang.rope.step(0.1);
    EXPECT_GT(hang.rope.position.y, 300) << "the band pulls the seat up";
    int steps = 0;
    // The cap of 3600 steps is a minute at 60 steps per second; without it a rope that never
    // settled would keep the test running forever.
    while (!hang.atRest() && steps < 60 * 60) {
        hang.rope.step(1.0 / 60);
        ++steps;
    }
    EXPECT_TRUE(hang.atRest()) << "settles within a minute";
    EXPECT_LT(desktop::distance(hang.rope.position, hang.rope.anchor), stretched);
}

TEST(RoomHang, TheRopeIsDrawnFromItsTiePointToTheSeatsMiddleWhenLongEnough) {
    const Rect panel{460, 300, 80, 94};  // body 50 x 50: seat end at (500, 325)
    struct Case {
        const char* name;
        HangRules::Side side;
        desktop::Point anchor;
        std::optional<desktop::Point> drawnFrom;
    };
    const Case cases[] = {
        {"tied on top", HangRules::Side::top, {500, 500}, desktop::Point{500, 500}},
        {"tied on the right: the tie point moves half a panel left", HangRules::Side::right, {600, 400}, desktop::Point{560, 400}},
        {"tied on the left", HangRules::Side::left, {400, 400}, desktop::Point{440, 400}},
        {"31 points apart: not drawn", HangRules::Side::top, {500, 356}, std::nullopt},
        {"just over 31: drawn", HangRules::Side::top, {500, 356.5}, desktop::Point{500, 356.5}},
    };
    for (const Case& c : cases) {
        RoomHang hang;
        hang.side = c.side;
        hang.rope.anchor = c.anchor;
        const auto ends = hang.ends(panel, 50);
        ASSERT_EQ(ends.has_value(), c.drawnFrom.has_value()) << c.name;
        if (!ends) continue;
        EXPECT_EQ(ends->first, *c.drawnFrom) << c.name;
        EXPECT_EQ(ends->second, (desktop::Point{500, 325})) << c.name;
    }
    // x runs from 480.2 - 3 = 477.2, rounded down to 477, to 500.5 + 3 = 503.5, rounded up to 504,
    // hence the width of 27.
    EXPECT_EQ(bandFrame({500.5, 500}, {480.2, 325.7}), (Rect{477, 322, 27, 181})) << "grown by 3, whole points";
}
