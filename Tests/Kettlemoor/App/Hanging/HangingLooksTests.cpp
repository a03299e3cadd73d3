/*
 * Checks the charm drawings and the rope strokes against fixed tables and a few single pixels. A
 * charm comes back as an optional RGBA image, which the pixel helper reads byte by byte. A rope
 * comes back as plain stroke values, and a rope without an edge answers with width 0 and no
 * colour.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Kettlemoor/App/Hanging/HangingLooks.hpp"

using namespace kettlemoor;

namespace {

// The pixel at column x, row y (row 0 at the top) as r, g, b, a bytes.
std::array<std::uint8_t, 4> pixel(const tessel::RGBAImage& image, int x, int y) {
    // Four bytes per pixel, row after row: in the star, 18 wide, pixel (9, 5) starts at byte (5 *
    // 18 + 9) * 4 = 396. Nothing checks the range, so x and y must lie inside the image.
    const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return {image.bytes[at], image.bytes[at + 1], image.bytes[at + 2], image.bytes[at + 3]};
}

}  // namespace

TEST(HangingLooks, CharmDrawingsHaveTheirSizesAndColoursFromTheTopLeft) {
    struct Case { Charm charm; int width, height; };
    const Case cases[] = {{Charm::cloud, 22, 12}, {Charm::star, 18, 14}, {Charm::moon, 14, 16},
                          {Charm::heart, 18, 16}, {Charm::drop, 14, 18}, {Charm::clover, 18, 18}};
    for (const Case& c : cases) {
        const auto image = charmImage(c.charm, 2);
        ASSERT_TRUE(image) << rawValue(c.charm);
        EXPECT_EQ(image->width, c.width) << rawValue(c.charm);
        EXPECT_EQ(image->height, c.height) << rawValue(c.charm);
        EXPECT_FALSE(image->smooth);
    }
    EXPECT_FALSE(charmImage(Charm::none, 2));
    EXPECT_FALSE(charmImage(Charm::star, 0));

    // The star's top row is "....o....": only its middle pixel (columns 8 and 9 at pixel 2) is
    // drawn, in the line colour; row 2 has the white highlight at column 4.
    const auto star = *charmImage(Charm::star, 2);
    const std::array<std::uint8_t, 4> clear{0, 0, 0, 0}, white{255, 255, 255, 255};
    const auto line = pixel(star, 8, 1);
    // 0.7 * 255 is 178.5, so the tolerance of 1 accepts rounding in either direction.
    EXPECT_NEAR(line[0], 0.7 * 255, 1);
    EXPECT_NEAR(line[1], 0.5 * 255, 1);
    EXPECT_NEAR(line[2], 0.1 * 255, 1);
    EXPECT_EQ(line[3], 255);
    EXPECT_EQ(pixel(star, 7, 0), clear);
    EXPECT_EQ(pixel(star, 9, 0), line);
    EXPECT_EQ(pixel(star, 10, 0), clear);
    EXPECT_EQ(pixel(star, 9, 5), white);
}

TEST(HangingLooks, RopesStrokeAsTheirKindAndOnlyTheVineHasAnEdge) {
    using Cap = RopeStroke::Cap;
    using Join = RopeStroke::Join;
    struct Case { Rope rope; double width; std::vector<double> dash; Cap cap; Join join; double wave; };
    // With round caps the 0.01 dash of the beads becomes a dot about 4 across, and the gap of 7
    // shrinks to 3 between dots. The scarf needs butt caps: round ones at width 7 would reach 3.5
    // past each dash and close its 1.5 gap.
    const Case cases[] = {
        {Rope::thread, 1, {}, Cap::round, Join::miter, 0},     {Rope::ribbon, 3, {}, Cap::round, Join::miter, 0},
        {Rope::beads, 4, {0.01, 7}, Cap::round, Join::miter, 0}, {Rope::vine, 5, {}, Cap::round, Join::round, 2.5},
        {Rope::scarf, 7, {3, 1.5}, Cap::butt, Join::round, 1.8},
    };
    for (const Case& c : cases) {
        const RopeStroke style = ropeStyle(c.rope);
        EXPECT_EQ(style.width, c.width) << rawValue(c.rope);
        EXPECT_EQ(style.dash, c.dash) << rawValue(c.rope);
        EXPECT_EQ(style.cap, c.cap) << rawValue(c.rope);
        EXPECT_EQ(style.join, c.join) << rawValue(c.rope);
        EXPECT_TRUE(style.color) << rawValue(c.rope);
        EXPECT_EQ(ropeWave(c.rope), c.wave) << rawValue(c.rope);
        const RopeStroke edge = ropeEdge(c.rope);
        EXPECT_EQ(edge.width, c.rope == Rope::vine ? 7.5 : 0) << rawValue(c.rope);
        EXPECT_EQ(edge.color.has_value(), c.rope == Rope::vine) << rawValue(c.rope);
    }
}
