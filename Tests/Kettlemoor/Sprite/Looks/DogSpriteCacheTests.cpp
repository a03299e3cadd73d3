/*
 * Checks how frames become images for the screen: which bitmap sizes are made, how cells are
 * enlarged, and which take, line, duration and outfit a request gets. The cache is built either
 * from a dog profile, optionally with ready-made frames, or from an animated character, and is
 * then asked by pose, extra motion and variant. Frames lie on a grid of 34 by 20 cells, so the
 * expected sizes are that grid times the pixel size and the screen scale. The outfit test also
 * depends on the shared plugin state, which it sets and clears itself.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace kettlemoor {
namespace {

using tessel::DogPose;
using tessel::ExtraMotion;

// Compares sizes by value, so a whole list of bitmaps can be checked in one expectation, order
// included.
struct RepSize {
    int width, height;
    friend bool operator==(const RepSize&, const RepSize&) = default;
};

std::vector<RepSize> repSizes(const SpriteImagePtr& image) {
    std::vector<RepSize> sizes;
    for (const auto& rep : image->reps()) sizes.push_back({rep.width, rep.height});
    return sizes;
}

const tessel::DogProfile& dog() { return tessel::DogProfile::defaultDog(); }

TEST(DogSpriteCache, DogFramesCarryOneBitmapPerScreenScale) {
    struct Case {
        double pixelSize;
        PointSize points;
        std::vector<RepSize> reps;
    };
    // At 1.5 points a cell, 34 by 20 cells make 51 by 30 points, and the bitmaps are that size
    // once, twice and three times. At pixel size 3 the list stops at twice.
    const Case cases[] = {
        {2, {68, 40}, {{68, 40}, {136, 80}, {204, 120}}},
        {3, {102, 60}, {{102, 60}, {204, 120}}},
        {1.5, {51, 30}, {{51, 30}, {102, 60}, {153, 90}}},
    };
    for (const auto& c : cases) {
        const DogSpriteCache cache(dog(), std::nullopt, c.pixelSize, RenderStyle::auto_, std::nullopt);
        EXPECT_EQ(cache.imageSize(), c.points) << c.pixelSize;
        EXPECT_FALSE(cache.smooth());
        const auto frames = cache.frames(DogPose::walk, std::nullopt, 0);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(repSizes(frames[0]), c.reps) << c.pixelSize;
    }
}

TEST(DogSpriteCache, BitmapsEnlargeCellsWithoutBlending) {
    const auto frame = tessel::DogRenderer::frames(dog())[2][0];
    const DogSpriteCache cache(dog(), std::nullopt, 2, RenderStyle::pixel, std::nullopt);
    const auto& rep = cache.frames(DogPose::walk, std::nullopt, 0)[0]->reps()[1];  // 136 x 80: 4 pixels a cell
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 136; ++x) {
            const auto out = (static_cast<std::size_t>(y) * 136 + static_cast<std::size_t>(x)) * 4;
            // Integer division maps each output pixel to its cell. Pixel 9,5 belongs to cell 2,1,
            // which starts at byte (34 + 2) * 4 = 144, so a blend at a cell's edge would fail
            // here.
            const auto in = (static_cast<std::size_t>(y / 4) * 34 + static_cast<std::size_t>(x / 4)) * 4;
            ASSERT_TRUE(std::equal(&rep.bytes[out], &rep.bytes[out] + 4, &frame[in])) << x << "," << y;
        }
    }
}

TEST(DogSpriteCache, DoubleFramesFillTheSmallBitmapFromTheHalvedFrame) {
    tessel::Frame twice(68 * 40 * 4, 0);
    for (std::size_t i = 0; i < twice.size(); i += 4) {
        const auto x = (i / 4) % 68;
        twice[i] = x % 2 ? 200 : 0;  // columns alternate: halving blends them, enlarging keeps them
        twice[i + 3] = 255;
    }
    // All seven poses share this one frame. It has twice the cells each way, yet the image still
    // measures 34 by 20 at pixel size 1, so the extra detail shows only in the larger bitmaps.
    const DogSpriteCache cache(dog(), DogSpriteCache::PoseFrames(7, {twice}), 1, RenderStyle::auto_, std::nullopt);
    const auto frame = cache.frames(DogPose::lying, std::nullopt, 0)[0];
    ASSERT_EQ(repSizes(frame), (std::vector<RepSize>{{34, 20}, {68, 40}, {102, 60}}));
    // The average of neighbouring columns 0 and 200. The middle bitmap matches the frame's own
    // size and must be an untouched copy.
    EXPECT_EQ(frame->reps()[0].bytes[0], 100);
    EXPECT_EQ(frame->reps()[1].bytes, twice);
    const auto& big = frame->reps()[2].bytes;
    EXPECT_TRUE(big[0] == 0 || big[0] == 200);
    // A custom character has no extras.
    for (const auto extra : tessel::allCases<ExtraMotion>()) EXPECT_EQ(cache.takeCount(extra), 0);
    // Asking for an extra that does not exist falls back to the pose's own frames.
    EXPECT_EQ(cache.frames(DogPose::lying, ExtraMotion::eat, 0), cache.frames(DogPose::lying, std::nullopt, 0));
}

TEST(DogSpriteCache, IllustrationSmoothsTheEnlargedFrame) {
    const DogSpriteCache cache(dog(), std::nullopt, 1, RenderStyle::illustration, std::nullopt);
    EXPECT_TRUE(cache.smooth());
    const auto frame = cache.frames(DogPose::walk, std::nullopt, 0)[0];
    // The last bitmap is 8 times the grid, 34 * 8 = 272 by 20 * 8 = 160, instead of the triple
    // size used for pixel drawing.
    EXPECT_EQ(repSizes(frame), (std::vector<RepSize>{{34, 20}, {68, 40}, {272, 160}}));
}

TEST(DogSpriteCache, DogHasHungryAndEatButNoSpecial) {
    const DogSpriteCache cache(dog(), std::nullopt, 1, RenderStyle::auto_, std::nullopt);
    EXPECT_EQ(cache.takeCount(ExtraMotion::hungry), 1);
    EXPECT_EQ(cache.takeCount(ExtraMotion::eat), 1);
    EXPECT_EQ(cache.takeCount(ExtraMotion::special), 0);
    EXPECT_NE(cache.frames(DogPose::walk, ExtraMotion::eat, 0), cache.frames(DogPose::walk, std::nullopt, 0));
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::walk, 0.2, ExtraMotion::eat), 0.22);
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.5, std::nullopt), tessel::FrameTiming::pose(DogPose::run, 0.5));
    // A pose value outside the known ones gives an empty list instead of reading past the frames.
    EXPECT_TRUE(cache.frames(static_cast<DogPose>(9), std::nullopt, 0).empty());
}

// A character with takes for special: blank frames of a grey level each, so takes are told apart.
struct Takes final : AnimatedCharacter {
    std::vector<int> levels;  // one take per level; 0 is an empty take
    std::map<std::string, double> seconds;

    static SpriteFrames take(int level) {
        if (level == 0) return {};
        // Each byte gets the level, alpha included, so reading any one byte identifies the take.
        tessel::Frame rgba(34 * 20 * 4, static_cast<std::uint8_t>(level));
        return {BarImage::image(rgba, 34, 20)};
    }
    std::string id() const override { return "pack-takes"; }
    std::string displayName() const override { return "takes"; }
    SpriteFrames frames(DogPose pose) const override { return pose == DogPose::walk ? take(9) : SpriteFrames{}; }
    std::optional<SpriteFrames> frames(ExtraMotion extra) const override {
        if (extra != ExtraMotion::special || levels.empty()) return std::nullopt;
        return take(levels[0]);
    }
    PointSize imageSize() const override { return {34, 20}; }
    std::map<std::string, double> frameSeconds() const override { return seconds; }
    std::vector<SpriteFrames> extraVariants(ExtraMotion extra) const override {
        std::vector<SpriteFrames> all;
        if (extra != ExtraMotion::special) return all;
        for (const int level : levels) all.push_back(take(level));
        return all;
    }
    // Echoes the index it was asked for, which reveals the number the cache passes on after
    // dropping empty takes.
    std::vector<std::string> lines(ExtraMotion, int variant) const override { return {"line " + std::to_string(variant)}; }
};

// Reads the first byte of the first frame; -1 stands for no frames and cannot be mistaken for a
// level.
int level(const SpriteFrames& frames) { return frames.empty() ? -1 : frames[0]->reps()[0].bytes[0]; }

TEST(DogSpriteCache, TakesDropEmptyOnesAndKeepTheirOwnLines) {
    Takes character;
    character.levels = {10, 20, 0, 40};
    character.seconds = {{"special", 0.3}, {"walk", 0.5}};
    const DogSpriteCache cache(character, 1, RenderStyle::auto_, std::optional<Outfit>{});
    EXPECT_EQ(cache.takeCount(ExtraMotion::special), 3);
    struct Case {
        int variant, shown;
        std::vector<std::string> lines;
    };
    // The empty third take is dropped, so variant 2 shows level 40, but its line is still asked
    // for by the original index 3. Variants outside 0 to 2 show the base take and have no lines.
    const Case cases[] = {
        {-1, 10, {}}, {0, 10, {"line 0"}}, {1, 20, {"line 1"}}, {2, 40, {"line 3"}}, {3, 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(level(cache.frames(DogPose::walk, ExtraMotion::special, c.variant)), c.shown) << c.variant;
        EXPECT_EQ(cache.lines(ExtraMotion::special, c.variant), c.lines) << c.variant;
    }
    // Poses without frames show walking; the character's own timing wins.
    EXPECT_EQ(level(cache.frames(DogPose::sprint, std::nullopt, 0)), 9);
    // The passed 0.9 is ignored because the character names its own seconds, keyed by the pose or
    // extra.
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::walk, 0.9, std::nullopt), 0.5);
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::walk, 0.9, ExtraMotion::special), 0.3);
}

TEST(DogSpriteCache, NoBaseTakeMeansNoTakesOrLines) {
    Takes character;
    character.levels = {0, 20};
    const DogSpriteCache cache(character, 1, RenderStyle::auto_, std::optional<Outfit>{});
    // The first take is the base one. When it is empty the motion does not exist at all, even
    // though the second take has frames.
    EXPECT_EQ(cache.takeCount(ExtraMotion::special), 0);
    EXPECT_TRUE(cache.lines(ExtraMotion::special, 0).empty());
    character.levels = {10};
    EXPECT_EQ(DogSpriteCache(character, 1, RenderStyle::auto_, std::optional<Outfit>{}).takeCount(ExtraMotion::special), 1);
}

TEST(DogSpriteCache, AnimatedFramesAreScaledToThePixelSize) {
    Takes character;
    const DogSpriteCache cache(character, 3, RenderStyle::auto_, std::optional<Outfit>{});
    EXPECT_EQ(cache.imageSize(), (PointSize{102, 60}));
    const auto frame = cache.frames(DogPose::walk, std::nullopt, 0)[0];
    EXPECT_EQ(frame->width(), 102);
    EXPECT_TRUE(frame->isDrawn());
    // Drawn at its own size without interpolation, the scaled image must still give the source
    // level 9, so scaling changes no colour.
    EXPECT_EQ(frame->render(102, 60, Appearance::light, Interpolation::none).bytes[0], 9);
}

TEST(DogSpriteCache, OutfitsAreWornOnlyWhereTheWardrobeIsAvailable) {
    const Outfit crown{"crown", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    const auto walk = [&](const std::optional<Outfit>& outfit) {
        return DogSpriteCache(dog(), std::nullopt, 1, RenderStyle::auto_, outfit).frames(DogPose::walk, std::nullopt, 0)[0]->reps()[0].bytes;
    };
    // The plugin center is shared by the whole process, so the test sets a known state before it
    // compares anything.
    PluginCenter::shared().open.set({});
    EXPECT_EQ(walk(crown), walk(std::nullopt));
    PluginCenter::shared().open.set({PluginID::wardrobe});
    EXPECT_NE(walk(crown), walk(std::nullopt));

    // Left out, an animated character wears what the settings keep for its id; an explicit none nothing.
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    settings.outfits.set({{"pack-takes", crown}});
    Takes character;
    // The outer optional says whether an outfit was passed at all, the inner one which outfit.
    // Nothing passed means the settings are looked up by the character's id; an empty inner value
    // means no outfit. The wardrobe is still open from above.
    const auto shown = [&](const std::optional<std::optional<Outfit>>& outfit) {
        return DogSpriteCache(character, 1, RenderStyle::auto_, outfit, settings).frames(DogPose::walk, std::nullopt, 0)[0];
    };
    // At pixel size 1 the character's bitmap needs no scaling, so a drawn image here can only come
    // from the outfit.
    EXPECT_TRUE(shown(std::nullopt)->isDrawn());
    EXPECT_FALSE(shown(std::optional<Outfit>{})->isDrawn());
    // Clears the shared state for later tests. An ASSERT above would return before reaching this
    // on failure, while EXPECT carries on.
    PluginCenter::shared().open.set({});
}

}  // namespace
}  // namespace kettlemoor
