/*
 * Checks the plain geometry of hanging a seat on a window, with rectangles alone and no room,
 * screen or clock. grip() picks where a panel let go near kWindow takes hold, or nothing; hang()
 * turns that grip into a rope at rest, and follow() shifts the rope's anchor when the window's
 * frame changes. The y axis points up, so a window's top is its maxY().
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/FriendRoom/RoomHang.hpp"

namespace kettlemoor {
namespace hangrulestest {

using HangRules::Grip;
using HangRules::Side;

// A window from x 100 to 500 and from y 100 up to its top at y 400; seats' panels are 90 × 94.
const desktop::Rect kWindow{100, 100, 400, 300};

// A grip is kept relative to the window, not the screen. On the top, x runs from the window's left
// edge to the panel's middle: 200 + 45 - 100 = 145. Beside the window, x is half a panel out from
// the edge held, and y counts from the top: a panel at y 200 is tied at 278, which is 122 below
// 400. By the same sum a panel at y 350 would be tied at 428, over the top, so its y is held at 0.
TEST(HangRules, ASeatTakesHoldOfTheTopOrTheSideItIsLetGoAt) {
    struct Case {
        std::string name;
        desktop::Rect panel;
        std::optional<Grip> grip;
    };
    const std::vector<Case> cases{
        {"just over the top", {200, 410, 90, 94}, Grip{Side::top, {145, 0}}},
        {"sunk a little into the top", {200, 380, 90, 94}, Grip{Side::top, {145, 0}}},
        {"over the top's left end", {55, 400, 90, 94}, Grip{Side::top, {0, 0}}},
        {"too high over the top", {200, 430, 90, 94}, std::nullopt},
        {"over the top but past its right end", {460, 400, 90, 94}, std::nullopt},
        {"beside the left edge, hanging as high as it was", {20, 200, 90, 94}, Grip{Side::left, {-45, -122}}},
        {"beside the right edge", {510, 200, 90, 94}, Grip{Side::right, {45, -122}}},
        {"beside the right edge near the top: tied at the corner", {505, 350, 90, 94}, Grip{Side::right, {45, 0}}},
        {"beside the left edge near the bottom", {20, 60, 90, 94}, Grip{Side::left, {-45, -262}}},
        {"inside the window", {250, 200, 90, 94}, std::nullopt},
        {"far to the left", {-100, 200, 90, 94}, std::nullopt},
        {"beside it but below the window", {20, 0, 90, 60}, std::nullopt},
        {"no panel", {200, 400, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(HangRules::grip(c.panel, kWindow), c.grip) << c.name;
}

// The new anchor is the moved window plus the old grip: {145, 0} on a window at {140, 70} gives
// 140 + 145 = 285 and 70 + 300 = 370. Once the window ends at x 300, a grip 345 along it would lie
// at 445, so the anchor stops at the right end, 300.
TEST(HangRules, TheRopeFollowsItsWindowAndASeatOnTheTopRidesAlong) {
    struct Case {
        std::string name;
        desktop::Rect panel;
        desktop::Rect moved;
        desktop::Point anchor;  // after the move
        bool rides;             // the seat moves with the window at once
    };
    const std::vector<Case> cases{
        {"top, window moved", {200, 400, 90, 94}, {140, 70, 400, 300}, {285, 370}, true},
        {"top, window narrowed under the seat", {400, 400, 90, 94}, {100, 100, 200, 300}, {300, 400}, true},
        {"left side, window moved", {20, 200, 90, 94}, {140, 70, 400, 300}, {95, 248}, false},
        {"right side, window widened", {510, 200, 90, 94}, {100, 100, 500, 300}, {645, 278}, false},
    };
    for (const Case& c : cases) {
        const auto grip = HangRules::grip(c.panel, kWindow);
        ASSERT_TRUE(grip) << c.name;
        RoomHang hang = HangRules::hang(9, kWindow, c.panel, *grip);
        EXPECT_EQ(hang.window, 9) << c.name;
        EXPECT_TRUE(hang.atRest()) << c.name << ": at rest where it was let go";
        const desktop::Point before = hang.rope.position;
        EXPECT_FALSE(HangRules::follow(hang, kWindow)) << c.name << ": a window that did not move moves nothing";

        ASSERT_TRUE(HangRules::follow(hang, c.moved)) << c.name;
        EXPECT_EQ(hang.rope.anchor, c.anchor) << c.name;
        EXPECT_EQ(hang.rope.floor, HangRules::floor(c.moved, grip->side)) << c.name;
        if (c.rides) {
            EXPECT_EQ(hang.rope.position.y, c.moved.maxY()) << c.name << ": still standing on the top";
        } else {
            EXPECT_EQ(hang.rope.position, before) << c.name << ": the rope pulls it along";
            EXPECT_FALSE(hang.atRest()) << c.name;
        }
    }
}

TEST(HangRules, ASeatOnTheTopStandsOnItAndASeatBesideHangsFromTheEdge) {
    const RoomHang top = HangRules::hang(1, kWindow, {200, 410, 90, 94}, {Side::top, {145, 0}});
    EXPECT_EQ(top.rope.position, (desktop::Point{245, 400})) << "put down on the edge itself";
    EXPECT_EQ(top.rope.floor, (Ledge{100, 500, 400}));
    EXPECT_EQ(top.tie(90), top.rope.anchor);

    // The anchor lies half a panel out from the edge, at 500 + 45 = 545; tie(90) goes back those
    // 45 points to where the rope meets the window.
    const RoomHang right = HangRules::hang(1, kWindow, {510, 200, 90, 94}, {Side::right, {45, -122}});
    EXPECT_FALSE(right.rope.floor);
    EXPECT_EQ(right.tie(90), (desktop::Point{500, 278})) << "tied on the window's right edge";
    const RoomHang left = HangRules::hang(1, kWindow, {20, 200, 90, 94}, {Side::left, {-45, -122}});
    EXPECT_EQ(left.tie(90), (desktop::Point{100, 278})) << "tied on the window's left edge";
}

}  // namespace hangrulestest
}  // namespace kettlemoor
