/*
 * Checks the geometry of a strip perched on a window's top edge. Rects are y-up, so that edge is y
 * plus height. One test feeds windows and screens to panelFrame, one pins the rounding of the dip
 * that lowers the strip into the window, and one places a sprite in a fixed strip and compares the
 * click frame and shape.
 */
#include "Kettlemoor/App/FolderFriends/FolderPerch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace kettlemoor;
using desktop::Rect;

namespace {

// Gives a missing rect and a present one a common form to compare. std::to_string keeps six
// decimals, so smaller differences do not count.
std::string text(const std::optional<Rect>& r) {
    if (!r) return "none";
    return "(" + std::to_string(r->x) + ", " + std::to_string(r->y) + ", " + std::to_string(r->width) + ", " +
           std::to_string(r->height) + ")";
}

}  // namespace

TEST(FolderPerch, StripOverAWindowTop) {
    const std::vector<Rect> scene{{0, 0, 1444, 326}};
    const std::vector<Rect> twoScreens{{0, 0, 1000, 800}, {1000, 0, 1000, 400}};
    const desktop::Size sprite{68, 40};
    struct Case {
        const char* name;
        Rect window;
        desktop::Size sprite;
        std::vector<Rect> screens;
        std::optional<Rect> strip;
    };
    // The strip starts at the window's top less dip(40): 24 + 170 - 3 = 191. It may run past the
    // screen: from 284 to 415 where the screen ends at 326, as 39 points above the window are
    // enough and 38 are not. In the last row the edges 10.5 and 210.7 become 10 and 211, hence
    // width 201.
    const Case cases[] = {
        {"screenshot window", {24, 24, 260, 170}, sprite, scene, Rect{24, 191, 260, 131}},
        {"too narrow for the sprite", {24, 24, 100, 170}, sprite, scene, std::nullopt},
        {"just wide enough", {24, 24, 102, 170}, sprite, scene, Rect{24, 191, 102, 131}},
        {"no room above", {24, 24, 260, 264}, sprite, scene, std::nullopt},
        {"room to the last point", {24, 24, 260, 263}, sprite, scene, Rect{24, 284, 260, 131}},
        {"on no screen", {2000, 24, 260, 170}, sprite, scene, std::nullopt},
        {"no sprite", {24, 24, 260, 170}, {0, 40}, scene, std::nullopt},
        // The probe point decides the screen: this top is fine on the tall screen, not on the low one.
        {"on the tall screen", {700, 100, 260, 280}, sprite, twoScreens, Rect{700, 377, 260, 131}},
        {"on the low screen", {1200, 100, 260, 280}, sprite, twoScreens, std::nullopt},
        {"edges pushed out to whole points", {10.5, 20.25, 200.2, 100}, {50, 30}, scene, Rect{10, 118, 201, 109}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(FolderPerch::panelFrame(c.window, c.sprite, c.screens)), text(c.strip)) << c.name;
    }
}

TEST(FolderPerch, DipRoundsHalvesAwayFromZero) {
    // 8 % of 40, 50, 56.25 and 60 points: 3.2, 4, 4.5 and 4.8.
    EXPECT_EQ(FolderPerch::dip(40), 3);
    EXPECT_EQ(FolderPerch::dip(50), 4);
    // A tie at 4.5, where rounding half to even would give 4.
    EXPECT_EQ(FolderPerch::dip(56.25), 5);
    EXPECT_EQ(FolderPerch::dip(60), 5);
}

TEST(FolderPerch, ClicksCoverTheSpriteInsideTheStrip) {
    const Rect strip{100, 200, 260, 131};
    const desktop::Size sprite{68, 40};
    AlphaHit hit;
    hit.width = 1;
    hit.height = 1;
    hit.alpha = {255};
    struct Case {
        const char* name;
        desktop::Point position;
        bool reacting;
        bool left;
        std::optional<Rect> frame;
        Rect drawn;
        std::vector<Rect> extra;
    };
    // position is the sprite's bottom centre within the strip: 100 + 130 - 34 = 196 and 200 + 1 =
    // 201. Reacting at height 25, the box would span 185 to 265 and is cut at 200, leaving 65. At
    // x 10 the sprite starts at 76, so 24 points are cut and drawn begins at -24.
    const Case cases[] = {
        {"standing", {130, 1}, false, false, Rect{196, 201, 68, 40}, {0, 0, 68, 40}, {}},
        {"facing left", {130, 1}, false, true, Rect{196, 201, 68, 40}, {0, 0, 68, 40}, {}},
        // A leaping sprite's box reaches down by its height, cut at the strip's bottom.
        {"reacting", {130, 25}, true, false, Rect{196, 200, 68, 65}, {0, 25, 68, 40}, {{0, 0, 68, 65}}},
        {"cut at the strip's left edge", {10, 1}, false, false, Rect{100, 201, 44, 40}, {-24, 0, 68, 40}, {}},
        {"outside the strip", {-40, 1}, false, false, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        const auto clicks = FolderPerch::clicks(strip, c.position, sprite, hit, c.reacting, c.left);
        ASSERT_EQ(clicks.has_value(), c.frame.has_value()) << c.name;
        // Both sides are empty here, which is the expected result for a sprite outside the strip.
        if (!clicks) continue;
        EXPECT_EQ(text(clicks->frame), text(c.frame)) << c.name;
        EXPECT_EQ(text(clicks->shape.drawn), text(c.drawn)) << c.name;
        EXPECT_EQ(clicks->shape.extra, c.extra) << c.name;
        EXPECT_EQ(clicks->shape.flipped, c.left) << c.name;
        EXPECT_EQ(clicks->shape.hit, hit) << c.name;
        EXPECT_FALSE(clicks->shape.outline) << c.name;
    }
}
