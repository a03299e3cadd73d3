/*
 * Draws dogs at the bowl and reads single pixels of the 34 x 20 RGBA frames to check layout, bowl,
 * crumbs, question mark and sniff puffs. Positions are taken relative to the bowl's column or to
 * the nose pixel found in the frame, so they hold wherever the dog stands. The bowl may cover the
 * dog, while crumbs, marks and puffs are drawn on clear pixels alone. The last test calls the bowl
 * drawing on plain buffers to check this and the clipping at the edges.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TesselCore/Dog/DogExtras.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace tessel {
namespace {

// The id has to be one of the presets'. The result refers into the preset list and is not a copy.
const DogProfile& preset(std::string_view id) {
    const auto& list = DogProfile::presets();
    return std::find_if(list.begin(), list.end(), [&](const DogPreset& p) { return p.id == id; })->profile;
}

TEST(DogExtras, LaysOutDogAndBowlInThePoseWindowWhenTheyFit) {
    struct Case {
        std::string_view id;
        DogExtras::Layout layout;
    };
    const Case cases[] = {
        {"marlo", {13, 34, 27}},      // fits inside the pose window
        {"dachshund", {15, 42, 34}},  // the bowl passes the window's last inner column
    };
    for (const Case& c : cases) EXPECT_EQ(DogExtras::layout(preset(c.id)), c.layout) << c.id;
}

// Returns the colour without looking at alpha, so a clear pixel reads as black. Tests that search
// for a colour therefore ask clear() first. The pixel at (2, 1) starts at byte (34 + 2) * 4 = 144.
PixelColor pixel(const Frame& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 34 + static_cast<std::size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
}

bool clear(const Frame& frame, int x, int y) {
    return frame[(static_cast<std::size_t>(y) * 34 + static_cast<std::size_t>(x)) * 4 + 3] == 0;
}

// The nose pixel: the first row from the top holding the nose colour, its rightmost such pixel.
std::optional<CellPoint> nosePixel(const Frame& frame, PixelColor nose) {
    // Going from right to left makes the first hit in a row the rightmost one, which is the tip of
    // the nose for a dog facing right. The offsets of marks and puffs count from there.
    for (int y = 0; y < 20; ++y) {
        for (int x = 33; x >= 0; --x) {
            if (!clear(frame, x, y) && pixel(frame, x, y) == nose) return CellPoint{x, y};
        }
    }
    return std::nullopt;
}

// Written out as numbers, so a changed bowl or food colour fails the tests below. The puff colour,
// in contrast, is read from Bowl::puff.
constexpr PixelColor rim{0x1E, 0x4C, 0x86};
constexpr PixelColor kibble{0xC9, 0x8A, 0x47};
constexpr PixelColor white{0xFF, 0xFF, 0xFF};

// byMotion() and rgba() must agree frame by frame for both motions. For special, rgba() gives an
// empty list, where the cat's counterpart gives nullopt.
TEST(DogExtras, EveryDogHasFourHungryAndFourEatFrames) {
    for (const DogPreset& preset : DogProfile::presets()) {
        const auto byMotion = DogExtras::byMotion(preset.profile);
        ASSERT_EQ(byMotion.size(), 2u) << preset.id;
        for (const ExtraMotion motion : {ExtraMotion::hungry, ExtraMotion::eat}) {
            ASSERT_EQ(byMotion.count(motion), 1u) << preset.id;
            const std::vector<Frame>& frames = byMotion.at(motion);
            ASSERT_EQ(frames.size(), 4u) << preset.id;
            for (const Frame& frame : frames) EXPECT_EQ(frame.size(), 2720u) << preset.id;
            EXPECT_EQ(frames, DogExtras::rgba(preset.profile, motion)) << preset.id;
        }
    }
    EXPECT_TRUE(DogExtras::rgba(DogProfile::defaultDog(), ExtraMotion::special).empty());
}

TEST(DogExtras, TheBowlStandsOnTheBottomRowAndCrumbsFly) {
    // The shiba's head stays clear of the crumbs' pixels.
    const DogProfile& dog = preset("shiba");
    const DogExtras::Layout layout = DogExtras::layout(dog);
    // The layout counts columns of the wider drawing; taking off x0, the window's first column,
    // gives the column within a frame.
    const int bowl = layout.bowlX - layout.x0;
    const std::vector<Frame> eat = DogExtras::rgba(dog, ExtraMotion::eat);
    const std::vector<Frame> hungry = DogExtras::rgba(dog, ExtraMotion::hungry);
    for (std::size_t i = 0; i < 4; ++i) {
        // full bowl: rim on top at row 13 and at the foot on row 19; empty bowl: rim from row 15
        EXPECT_EQ(pixel(eat[i], bowl + 2, 13), rim) << i;
        EXPECT_EQ(pixel(eat[i], bowl + 2, 19), rim) << i;
        EXPECT_EQ(pixel(eat[i], bowl + 2, 14), kibble) << i;
        EXPECT_EQ(pixel(hungry[i], bowl, 15), rim) << i;
        EXPECT_EQ(pixel(hungry[i], bowl + 3, 19), rim) << i;
        // The foot is narrower than the rim: column 0 of the bowl is filled on row 15 but clear on
        // row 19.
        EXPECT_TRUE(clear(hungry[i], bowl, 19)) << i;
    }
    // The crumb is one row above the rim on row 13 and belongs to frame 1 alone; the next line
    // checks that it is gone in the others.
    EXPECT_EQ(pixel(eat[1], bowl + 6, 12), kibble);
    for (const std::size_t i : {0, 2, 3}) EXPECT_TRUE(clear(eat[i], bowl + 6, 12)) << i;
}

// Rows count downward, so the nose is highest at 10 in frame 0, lowest at 14 in frame 1 and back
// up at 11 in frame 2. The mark and the puffs are then looked up from these nose positions.
TEST(DogExtras, TheHungryDogLiftsItsNoseToAskAndLowersItToSniff) {
    const DogProfile& dog = preset("shiba");
    const PixelColor nose(dog.noseColor);
    const std::vector<Frame> hungry = DogExtras::rgba(dog, ExtraMotion::hungry);
    const int noseRows[] = {10, 14, 11};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto found = nosePixel(hungry[i], nose);
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(found->y, noseRows[i]) << i;
    }
    // Frames 0 and 2 ask: a white mark with a dark rim from row ny - 8, one column right of the nose.
    const PixelColor markRim = PixelColor::fromHex("#3A3440");
    for (const std::size_t i : {0, 2}) {
        const Frame& frame = hungry[i];
        const CellPoint n = *nosePixel(frame, nose);
        const int x = n.x + 1;
        const int y = n.y - 8;
        // Samples of the mark's strokes, with its dot at (1, 4). The cell (1, 3) between stem and
        // dot is a gap, which is why the rim colour is expected there further down. For a nose on
        // row 10 the mark covers rows 2 to 6.
        for (const CellPoint& q : {CellPoint{0, 0}, CellPoint{1, 0}, CellPoint{2, 1}, CellPoint{1, 2}, CellPoint{1, 4}}) {
            EXPECT_EQ(pixel(frame, x + q.x, y + q.y), white) << i;
        }
        EXPECT_EQ(pixel(frame, x - 1, y), markRim) << i;
        EXPECT_EQ(pixel(frame, x + 1, y + 3), markRim) << i;
        EXPECT_TRUE(clear(frame, x + 3, y)) << i;  // diagonal to the mark: no rim
    }
    // Frame 1 sniffs with phase 2, puffs at (2, -2) and (4, -3) from the nose.
    const CellPoint n = *nosePixel(hungry[1], nose);
    // With the nose on row 14 the puffs are on rows 12 and 11. The shiba leaves both pixels clear,
    // which they need to be drawn at all.
    EXPECT_EQ(pixel(hungry[1], n.x + 2, n.y - 2), Bowl::puff);
    EXPECT_EQ(pixel(hungry[1], n.x + 4, n.y - 3), Bowl::puff);
}

// The counterpart to the shiba: here the head occupies the puffs' places, so they have to be left
// out.
TEST(DogExtras, MarksAndPuffsNeverCoverTheDog) {
    // The default dog's lowered head covers the sniff puffs' pixels and part of the mark.
    const DogProfile& dog = DogProfile::defaultDog();
    const std::vector<Frame> hungry = DogExtras::rgba(dog, ExtraMotion::hungry);
    const CellPoint n = *nosePixel(hungry[1], PixelColor(dog.noseColor));
    EXPECT_NE(pixel(hungry[1], n.x + 2, n.y - 2), Bowl::puff);
    EXPECT_NE(pixel(hungry[1], n.x + 4, n.y - 3), Bowl::puff);
    for (const Frame& frame : hungry) {
        int puffs = 0;
        for (int y = 0; y < 20; ++y) {
            // Searches whole frames, so a puff that was shifted aside instead of dropped would be
            // found too.
            for (int x = 0; x < 34; ++x) puffs += !clear(frame, x, y) && pixel(frame, x, y) == Bowl::puff;
        }
        EXPECT_EQ(puffs, 0);
    }
}

TEST(Bowl, CoversTheDogButCrumbsOnlyFallOnEmptyPixels) {
    Frame red(2720, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    Frame frame = red;
    // At column 30 the seven columns of the bowl reach 36, so those from 34 on are cut off. Column
    // 32 is still inside and shows the rim, while the picture's empty corner leaves the red as it
    // was.
    Bowl::draw(true, frame, 30, 1);
    EXPECT_EQ(pixel(frame, 32, 13), rim);
    EXPECT_EQ(pixel(frame, 30, 13), PixelColor(255, 0, 0));  // transparent picture cell
    EXPECT_EQ(pixel(frame, 32, 15), PixelColor(0x8E, 0x5A, 0x2B));
    Bowl::draw(true, red, 10, 1);
    EXPECT_EQ(pixel(red, 16, 12), PixelColor(255, 0, 0));  // a crumb on the dog is not drawn

    struct Case {
        bool full;
        int crumbs;
        std::optional<CellPoint> crumb;
    };
    // Crumb 1 lies at the bowl's column + 6, one row above its top; crumb 2 at column + 0, two
    // rows above. The full bowl's top is row 13, giving (16, 12) and (10, 11); the empty one's is
    // row 15, giving (16, 14). Zero and negative numbers draw none, and 5 gives the same place as
    // 2.
    const Case cases[] = {
        {true, 0, std::nullopt}, {true, -1, std::nullopt}, {true, 1, CellPoint{16, 12}},
        {true, 2, CellPoint{10, 11}}, {true, 5, CellPoint{10, 11}}, {false, 1, CellPoint{16, 14}},
    };
    for (const Case& c : cases) {
        Frame empty(2720, 0);
        Bowl::draw(c.full, empty, 10, c.crumbs);
        int kibbleOutsideTheBowl = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 34; ++x) {
                // Food in a full bowl may have the crumb's colour, so the bowl's own rectangle, 7
                // columns wide and down to the last row, is left out of the count.
                const bool inBowl = x >= 10 && x < 17 && y >= (c.full ? 13 : 15);
                kibbleOutsideTheBowl += !inBowl && !clear(empty, x, y) && pixel(empty, x, y) == kibble;
            }
        }
        EXPECT_EQ(kibbleOutsideTheBowl, c.crumb ? 1 : 0) << c.crumbs;
        if (c.crumb) {
            EXPECT_EQ(pixel(empty, c.crumb->x, c.crumb->y), kibble) << c.crumbs;
        }
    }

    // The bowl covers columns -3 to 3, of which 0 to 3 are visible. Its crumb would be at (-3, 13)
    // and must not turn up at the left edge.
    Frame edge(2720, 0);
    Bowl::draw(false, edge, -3, 2);  // partly outside on the left; the crumb at column -3 too
    EXPECT_EQ(pixel(edge, 0, 15), rim);
    EXPECT_TRUE(clear(edge, 0, 13));
    const Frame before = edge;
    // Without a bounds check these would hit real memory of other rows: (34, 0) has the same index
    // as (0, 1), and (-1, 5) the same as (33, 4). (0, 20) is one row past the end of the buffer.
    // The comparison with the saved copy shows that none of them wrote anything.
    ExtraImages::put(edge, 34, 0, white);
    ExtraImages::put(edge, 0, 20, white);
    ExtraImages::putIfClear(edge, -1, 5, white);
    EXPECT_EQ(edge, before);
}

}  // namespace
}  // namespace tessel
