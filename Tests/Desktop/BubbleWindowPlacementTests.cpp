/*
 * Checks where BubbleWindowPlacement puts a panel, given a point, a character's box, an icon or
 * windows to keep clear of, on two fixed screens. Coordinates have y pointing up, so a frame's top
 * is y + height and an origin is the panel's bottom left corner. The tables share kScreens and
 * mostly kPanel, and the expected origins follow from half the panel's width, a small gap and
 * clamping to the visible frame of the screen concerned.
 */
#include <gtest/gtest.h>

#include "Desktop/Windows/BubbleWindowPlacement.hpp"

using namespace desktop;

namespace desktop {
// gtest finds PrintTo through the argument's namespace, so it has to be declared in desktop. It
// makes a failed comparison show the coordinates.
void PrintTo(const Vec2& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
}  // namespace desktop

namespace {
// Two screens side by side; each visible frame leaves out a 30-point panel at its top.
const std::vector<Screen> kScreens{
    {{0, 0, 1440, 900}, {0, 0, 1440, 870}, 2},
    {{1440, 100, 1920, 1080}, {1440, 100, 1920, 1050}, 1},
};
const Size kPanel{200, 80};
}  // namespace

TEST(BubbleWindowPlacement, AboveCentresOverThePointAndClampsToItsScreen) {
    struct Case {
        Point point;
        double lift;
        Point origin;
        const char* what;
    };
    // The free position is x - 100 and y + lift - 4, so (700, 400) with a lift of 10 gives (600,
    // 406). Clamping then gives at most 1440 - 200 = 1240 for x and 870 - 80 = 790 for y on the
    // first screen, and 3360 - 200 = 3160 for x on the second.
    const Case cases[] = {
        {{700, 400}, 10, {600, 406}, "in the middle"},
        {{1430, 400}, 0, {1240, 396}, "near the right edge: x is maxX - width"},
        {{5, 400}, 0, {0, 396}, "near the left edge"},
        {{700, 860}, 0, {600, 790}, "near the top: under the panel"},
        {{700, 0}, -20, {600, 0}, "below the bottom"},
        {{3300, 500}, 0, {3160, 496}, "on the second screen, near its right edge"},
        {{1500, 110}, 0, {1440, 106}, "on the second screen, near its left edge"},
        {{-500, -500}, 0, {0, 0}, "on no screen: the first screen"},
    };
    for (const auto& c : cases) EXPECT_EQ(BubbleWindowPlacement::above(c.point, kPanel, c.lift, kScreens), c.origin) << c.what;
}

TEST(BubbleWindowPlacement, BelowHangsUnderThePointOnItsScreen) {
    // The panel's top lies 4 under the point: 400 - 80 - 4 = 316. In the next case 50 - 84 is
    // negative and is clamped to the screen's bottom.
    EXPECT_EQ(BubbleWindowPlacement::below({700, 400}, kPanel, kScreens), (Point{600, 316}));
    EXPECT_EQ(BubbleWindowPlacement::below({700, 50}, kPanel, kScreens), (Point{600, 0}));
    EXPECT_EQ(BubbleWindowPlacement::below({3300, 500}, kPanel, kScreens), (Point{3160, 416}));
}

// A character's box of 100 x 60: the panel goes above it while there is room, and never onto it.
TEST(BubbleWindowPlacement, OffBoxLeavesTheCharacterUncovered) {
    const Size tall{200, 500};
    struct Case {
        Rect box;
        Size panel;
        Point origin;
        const char* what;
    };
    // Sides are tried in the order above, below, right, left. Above starts from the box's top
    // centre: (700, 460) gives y 456. Below is 810 - 80 - 4 = 726. The tall panel fits neither
    // way, so it goes to 650 + 100 + 4 = 754, or to 1340 - 200 - 4 = 1136 when the right side
    // would pass 1440. The last row falls back to above(), where the right and top edges win: 1440
    // - 1500 = -60 and 870 - 900 = -30.
    const Case cases[] = {
        {{650, 400, 100, 60}, kPanel, {600, 456}, "room above: as above() over its top"},
        {{650, 810, 100, 60}, kPanel, {600, 726}, "at the screen's top: below it"},
        {{0, 810, 100, 60}, kPanel, {0, 726}, "in the top left corner: below, slid right"},
        {{1340, 810, 100, 60}, kPanel, {1240, 726}, "in the top right corner: below, slid left"},
        {{2000, 1090, 100, 60}, kPanel, {1950, 1006}, "at the second screen's top: below it"},
        {{650, 400, 100, 60}, tall, {754, 0}, "no room above or below: right of it"},
        {{1340, 400, 100, 60}, tall, {1136, 0}, "no room above, below or right: left of it"},
        {{650, 400, 100, 60}, {1500, 900}, {-60, -30}, "no room on any side: as above()"},
    };
    for (const auto& c : cases) EXPECT_EQ(BubbleWindowPlacement::offBox(c.box, c.panel, kScreens), c.origin) << c.what;
}

TEST(BubbleWindowPlacement, APanelLargerThanTheScreenSticksToTheTopRight) {
    const Size huge{2000, 1000};
    // When both edges cannot be kept, the right and top ones are: 1440 - 2000 = -560 and 870 -
    // 1000 = -130.
    EXPECT_EQ(BubbleWindowPlacement::above({700, 400}, huge, 0, kScreens), (Point{-560, -130}));
    EXPECT_EQ(BubbleWindowPlacement::above({700, 400}, kPanel, 0, {}), (Point{-200, -80})) << "no screen: a zero frame";
}

TEST(BubbleWindowPlacement, UnderIconHangsBelowTheIconOrBesideThePointer) {
    struct Case {
        std::optional<Rect> icon;
        Point pointer;
        Point origin;
        const char* what;
    };
    // An icon centres the panel under itself, 2 below its lower edge: 1012 - 100 = 912 and 870 -
    // 80 - 2 = 788. The pointer matters only where there is no icon.
    const Case cases[] = {
        {Rect{1000, 870, 24, 30}, {0, 0}, {912, 788}, "under the icon"},
        {Rect{1400, 870, 24, 30}, {0, 0}, {1240, 788}, "an icon near the right edge"},
        {std::nullopt, {500, 300}, {516, 310}, "16 right of and 10 above the pointer"},
        {std::nullopt, {1200, 850}, {1216, 790}, "beside the pointer, clamped under the top panel"},
        {std::nullopt, {2000, 500}, {2016, 510}, "the pointer on the second screen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BubbleWindowPlacement::underIcon(kPanel, c.icon, c.pointer, kScreens), c.origin) << c.what;
    }
}

TEST(BubbleWindowPlacement, OutsideStepsTheShortestWayOffTheWindowsItWouldCover) {
    const Rect window{300, 200, 600, 400};  // x 300...900, y 200...600
    struct Case {
        Point origin;
        std::vector<Rect> windows;
        Point moved;
        const char* what;
    };
    // Steps leave a gap of 4. From (260, 300), left to 96 is 164 away, down to 116 is 184, up to
    // 604 is 304 and right to 904 is 644, so left wins. A step must also stay on the screen and
    // clear of the other windows: between two windows, 904 would be nearest but lies on the second
    // one, so the panel goes up to 604.
    const Case cases[] = {
        {{1000, 300}, {window}, {1000, 300}, "beside the window: where it was"},
        {{500, 560}, {window}, {500, 604}, "over the window's top: just above it"},
        {{260, 300}, {window}, {96, 300}, "over its left edge: left of it"},
        {{500, 230}, {window}, {500, 116}, "over its bottom: under it"},
        {{500, 780}, {{300, 500, 600, 370}}, {500, 416}, "a window up to the screen's top: under it"},
        {{850, 400}, {window, {904, 200, 400, 400}}, {850, 604}, "between two windows: above both"},
        {{500, 400}, {{0, 0, 1440, 870}}, {500, 400}, "a window filling the screen: no place left"},
        {{500, 400}, {}, {500, 400}, "no window"},
        {{500, 400}, {{400, 400, 0, 0}}, {500, 400}, "an empty window"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BubbleWindowPlacement::outside(c.origin, kPanel, c.windows, kScreens), c.moved) << c.what;
}
