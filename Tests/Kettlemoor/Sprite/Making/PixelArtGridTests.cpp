#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Making/ColourQuantizer.hpp"
#include "Kettlemoor/Sprite/Making/PixelArtGrid.hpp"
#include "PixelArtFixtures.hpp"

using namespace kettlemoor;
using namespace kettlemoor::test;
using CustomSprite::GridAxis;

namespace {

// Edge weights of 10 at phase + m * period, over `entries` boundary positions.
std::vector<int> periodicEdges(int entries, int period, int phase) {
    std::vector<int> edges(static_cast<std::size_t>(entries), 0);
    for (int i = phase; i < entries; i += period) edges[static_cast<std::size_t>(i)] = 10;
    return edges;
}

// A deterministic stream of pseudo-random bytes.
class Noise {
public:
    std::uint8_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state_ >> 16);
    }

private:
    std::uint32_t state_ = 7;
};

// A photo-like picture: a soft gradient with grain strong enough to make edges everywhere.
Bitmap grainyGradient(int width, int height) {
    Noise noise;
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto grain = [&](int base) {
                return static_cast<std::uint8_t>(std::clamp(base + noise.next() / 4 - 32, 0, 255));
            };
            paint(picture, x, y, {grain(60 + x), grain(80 + y), grain(150), 255});
        }
    }
    return picture;
}

}  // namespace

TEST(GridPeriod, FindsTheBlockSizeAndPhaseOfRegularEdges) {
    struct Case {
        int entries, period, phase;
        GridAxis grid;
    };
    // The phase is the lowest one that has all edges within a pixel: one before a phase of 1 or more.
    const Case cases[] = {
        {200, 8, 0, {8.0, 0.0}},
        {200, 8, 3, {8.0, 2.0}},
        {400, 6, 4, {6.0, 3.0}},
        // Edges every 12 also all lie on a grid of 6; the larger size is the block.
        {300, 12, 5, {12.0, 4.0}},
        // The shortest profile searched: six edges fit 7.6 to 8.3 equally well, and of the sizes
        // near the largest of them the smallest wins.
        {48, 8, 0, {8.1, 0.0}},
    };
    for (const auto& c : cases) {
        const auto grid = CustomSprite::gridPeriod(periodicEdges(c.entries, c.period, c.phase));
        ASSERT_TRUE(grid) << "period " << c.period << " phase " << c.phase;
        EXPECT_DOUBLE_EQ(grid->size, c.grid.size) << "period " << c.period << " phase " << c.phase;
        EXPECT_DOUBLE_EQ(grid->offset, c.grid.offset) << "period " << c.period << " phase " << c.phase;
    }
}

TEST(GridPeriod, GivesNothingWithoutEnoughProfileOrAClearGrid) {
    std::vector<int> scattered(300);
    Noise noise;
    for (auto& edge : scattered) edge = noise.next() % 6;
    struct Case {
        std::string name;
        std::vector<int> edges;
    };
    const Case cases[] = {
        {"47 entries", periodicEdges(47, 8, 0)},
        {"no edges", std::vector<int>(200, 0)},
        {"edges on no grid", scattered},
    };
    for (const auto& c : cases) EXPECT_FALSE(CustomSprite::gridPeriod(c.edges)) << c.name;
}

TEST(GridPeriod, TriesBlockSizesUpToAQuarterOfTheProfile) {
    // Edges 30 apart: a 121-entry profile reaches sizes of 30.2, a 101-entry one only 25.2.
    const auto longer = CustomSprite::gridPeriod(periodicEdges(121, 30, 0));
    const auto shorter = CustomSprite::gridPeriod(periodicEdges(101, 30, 0));
    ASSERT_TRUE(longer);
    ASSERT_TRUE(shorter);
    EXPECT_NEAR(longer->size, 30.0, 1.0);
    EXPECT_LE(shorter->size, 25.2);
}

TEST(PixelGrid, RecoversTheSpriteFromItsBlocks) {
    struct Case {
        double size, offset;
        int width, height;
    };
    const Case cases[] = {
        {6, 0, 12, 10}, {8, 3, 12, 10}, {12.6, 0, 10, 9}, {6, 2, 68, 40}, {7, 5, 20, 8},
    };
    for (const auto& c : cases) {
        const Bitmap sprite = patterned(c.width, c.height);
        const auto found = CustomSprite::pixelGrid(enlarged(sprite, c.size, c.offset, 2));
        ASSERT_TRUE(found) << "blocks of " << c.size << " at " << c.offset;
        EXPECT_EQ(*found, sprite) << "blocks of " << c.size << " at " << c.offset;
    }
}

TEST(PixelGrid, RejectsSpritesThatDoNotFitTheCanvas) {
    struct Case {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {20, 7, false}, {20, 8, true}, {20, 40, true}, {20, 41, false}, {68, 20, true}, {69, 20, false},
    };
    for (const auto& c : cases) {
        const auto found = CustomSprite::pixelGrid(enlarged(patterned(c.width, c.height), 6, 0, 2));
        EXPECT_EQ(found.has_value(), c.accepted) << c.width << " x " << c.height;
    }
}

TEST(PixelGrid, TakesEachBlockFromTheLargestColourGroupOfItsMiddleHalf) {
    constexpr Colour r{200, 10, 10, 255};
    constexpr Colour b{10, 10, 200, 255};
    constexpr Colour o = clear;
    constexpr Colour faint{90, 90, 90, 127};
    // One 8 x 8 block split into bands of 3, 2 and 3 pixels each way, so that its middle half
    // (4 x 4) holds 1 pixel of each corner region, 2 of each side region and 4 of the centre. The
    // bands meet 3 and 5 pixels into the block, too far from its borders to move the grid's phase.
    using Regions = std::array<std::array<Colour, 3>, 3>;
    struct Case {
        std::string name;
        Regions regions;
        Colour expected;
    };
    const Case cases[] = {
        {"exactly half solid", {{{o, o, o}, {o, r, r}, {o, r, o}}}, clear},
        {"one more than half solid", {{{o, o, o}, {o, r, r}, {o, r, r}}}, r},
        {"the mean of the largest group, truncated", {{{o, o, o}, {o, r, b}, {o, b, {203, 12, 13, 255}}}},
         {200, 10, 10, 255}},
        {"equal groups: the smaller key", {{{o, o, b}, {o, r, b}, {o, b, r}}}, b},
        {"half-transparent pixels count as clear", {{{faint, faint, faint}, {faint, r, r}, {faint, r, faint}}}, clear},
    };
    // Enough blocks that the grid comes out at exactly 8 (few edges also fit 7.9 or 8.1).
    const Bitmap sprite = patterned(40, 30);
    const auto band = [](int i) { return i < 3 ? 0 : i < 5 ? 1 : 2; };
    for (const auto& c : cases) {
        // Two blocks of margin: sprite pixel (4, 4) covers picture pixels 48 to 55.
        Bitmap picture = enlarged(sprite, 8, 0, 2);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                paint(picture, 48 + x, 48 + y, c.regions[static_cast<std::size_t>(band(y))][static_cast<std::size_t>(band(x))]);
        const auto found = CustomSprite::pixelGrid(picture);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(colourAt(*found, 4, 4), c.expected) << c.name;
        EXPECT_EQ(colourAt(*found, 5, 4), colourAt(sprite, 5, 4)) << c.name;
    }
}

TEST(PixelGrid, GivesNothingForPicturesThatAreNotPixelArt) {
    struct Case {
        std::string name;
        Bitmap picture;
    };
    const Case cases[] = {
        {"a grainy photo", grainyGradient(120, 100)},
        {"a clear picture", Bitmap(100, 100)},
        {"a flat picture", filled(100, 100, {90, 140, 200, 255})},
    };
    for (const auto& c : cases) EXPECT_FALSE(CustomSprite::pixelGrid(c.picture)) << c.name;
}

TEST(PlacedPixelArt, CentresTheSpriteOnTheBottomRowDoubledWhenItFits) {
    struct Case {
        int width, height, scale, left, top;
    };
    const Case cases[] = {
        {34, 20, 2, 0, 0},  {35, 20, 1, 16, 20}, {34, 21, 1, 17, 19},
        {10, 8, 2, 24, 24}, {11, 8, 2, 22, 24},  {68, 40, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const Bitmap sprite = patterned(c.width, c.height);
        const Bitmap canvas = CustomSprite::placedPixelArt(sprite);
        ASSERT_EQ(canvas.width, 68);
        ASSERT_EQ(canvas.height, 40);
        EXPECT_TRUE(canvas.outlined);
        int wrong = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 68; ++x) {
                const int sx = (x - c.left) / c.scale;
                const int sy = (y - c.top) / c.scale;
                const bool inside = x >= c.left && y >= c.top && sx < c.width && sy < c.height;
                wrong += colourAt(canvas, x, y) != (inside ? colourAt(sprite, sx, sy) : clear);
            }
        }
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
    }
}

TEST(PlacedPixelArt, PlacesOnlyTheVisiblePixelsOfTheHardenedPicture) {
    // A faint pixel far to the right is not part of the box, so the sprite stays centred.
    Bitmap picture(20, 8);
    paintRect(picture, 0, 0, 10, 8, {10, 20, 30, 128});
    paint(picture, 19, 0, {40, 50, 60, 127});
    const Bitmap canvas = CustomSprite::placedPixelArt(picture);
    EXPECT_EQ(colourAt(canvas, 24, 24), (Colour{10, 20, 30, 255}));
    EXPECT_EQ(colourAt(canvas, 43, 39), (Colour{10, 20, 30, 255}));
    EXPECT_EQ(colourAt(canvas, 23, 24), clear);
    EXPECT_EQ(colourAt(canvas, 44, 39), clear);

    Bitmap empty(68, 40);
    empty.outlined = true;
    EXPECT_EQ(CustomSprite::placedPixelArt(Bitmap(20, 10)), empty);
    EXPECT_EQ(CustomSprite::placedPixelArt(filled(20, 10, {200, 200, 200, 90})), empty);
}

TEST(PlacedPixelArt, MergesNearColoursOnlyAboveTwentyFourColours) {
    // Colours 60 apart in R and G, each in two pixels; optionally the second one only 12 away
    // from the first, and an extra rare colour 6 away from the first.
    auto picture = [](int colours, bool pairAt12, bool extraAt6) {
        Bitmap art(2 * colours + 1, 8);
        for (int i = 0; i < colours; ++i) {
            const int red = (pairAt12 && i == 1) ? 12 : 60 * (i % 5);
            const Colour colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(60 * (i / 5)), 100, 255};
            paint(art, 2 * i, 0, colour);
            paint(art, 2 * i + 1, 7, colour);
        }
        if (extraAt6) paint(art, 2 * colours, 3, {6, 0, 100, 255});
        return art;
    };
    struct Case {
        std::string name;
        Bitmap art;
        std::int64_t colours;
    };
    const Case cases[] = {
        {"24 colours are kept, near ones too", picture(23, true, true), 24},
        {"a 25th colour is folded at 6 and merging stops there", picture(24, true, true), 24},
        {"25 colours far apart stay after every step", picture(25, false, false), 25},
    };
    for (const auto& c : cases) EXPECT_EQ(CustomSprite::colorCount(CustomSprite::placedPixelArt(c.art)), c.colours) << c.name;
    // The folded pixel (column 48 of 49, at scale 1 from column 9, row 3 of 8 from row 32).
    EXPECT_EQ(colourAt(CustomSprite::placedPixelArt(picture(24, true, true)), 9 + 48, 35), (Colour{0, 0, 100, 255}));
}
