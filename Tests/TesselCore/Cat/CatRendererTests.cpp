/*
 * Renders whole cats and checks the resulting frames of 34 x 20 RGBA pixels. The cat is painted on
 * wider grids, the columns it uses over all poses and bowl scenes are joined into one extent, and
 * one window centred on that extent is cut out for all frames. Sharing the window keeps the cat
 * from jumping sideways when the motion changes. Effects such as sleep letters are left out of the
 * extent.
 */
#include "TesselCore/Cat/CatRenderer.hpp"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Four bytes per pixel with alpha last, 2720 in all.
constexpr std::size_t frameBytes = 34 * 20 * 4;

// Leftmost and rightmost opaque frame column over every frame of a list of lists.
std::pair<int, int> opaqueColumns(const std::vector<const std::vector<Frame>*>& lists) {
    // Both start outside the frame, so the first opaque pixel sets them. With no opaque pixel the
    // result is {34, -1}, with left greater than right.
    int left = 34, right = -1;
    for (const auto* list : lists) {
        for (const Frame& frame : *list) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 34; ++x) {
                    if (frame[std::size_t(y * 34 + x) * 4 + 3] == 0) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    }
    return {left, right};
}

// Takes every preset through 31 pose frames and 8 bowl frames. Besides the counts, it checks that
// pixels are either fully opaque or four zero bytes, with no half transparency.
TEST(CatRenderer, EveryPresetDrawsAllPosesAndBothBowlScenes) {
    const std::vector<std::size_t> counts{3, 4, 4, 4, 4, 6, 6};
    for (const CatPreset& preset : CatProfile::presets()) {
        const auto drawn = CatRenderer::render(preset.profile);
        ASSERT_EQ(drawn.poses.size(), 7u) << preset.id;
        for (std::size_t p = 0; p < 7; ++p) EXPECT_EQ(drawn.poses[p].size(), counts[p]) << preset.id << " " << p;
        ASSERT_EQ(drawn.extras.size(), 2u) << preset.id;
        EXPECT_EQ(drawn.extras.at(ExtraMotion::hungry).size(), 4u);
        EXPECT_EQ(drawn.extras.at(ExtraMotion::eat).size(), 4u);

        // Collects pointers, not copies, into drawn, which lives until the end of this loop round.
        std::vector<const std::vector<Frame>*> lists;
        for (const auto& list : drawn.poses) lists.push_back(&list);
        for (const auto& [motion, list] : drawn.extras) lists.push_back(&list);
        for (const auto* list : lists) {
            for (const Frame& frame : *list) {
                ASSERT_EQ(frame.size(), frameBytes) << preset.id;
                std::size_t opaque = 0;
                for (std::size_t i = 0; i < frame.size(); i += 4) {
                    const bool clear = frame[i + 3] == 0;
                    EXPECT_TRUE(clear ? frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 0 : frame[i + 3] == 255)
                        << preset.id;
                    // Adds 1 for an opaque pixel and 0 for a clear one. More than 100 of the 680
                    // pixels must be opaque, which rules out frames that are blank or nearly so.
                    opaque += !clear;
                }
                EXPECT_GT(opaque, 100u) << preset.id;
            }
        }
    }
}

// Computes the window from the painted grids and compares it with the pixels that render()
// delivers. The poses and both bowl scenes go into one list, because an extent over the poses
// alone would leave out the bowl's columns.
TEST(CatRenderer, OneFirstColumnCentresPosesAndBowlScenesTogether) {
    for (const CatPreset& preset : CatProfile::presets()) {
        std::vector<std::vector<CatRig>> rigs;
        for (DogPose pose : allCases<DogPose>()) rigs.push_back(CatRig::rigs(pose));
        rigs.push_back(*CatRig::rigs(ExtraMotion::hungry));
        rigs.push_back(*CatRig::rigs(ExtraMotion::eat));
        const auto extent = CatRenderer::union_(CatRenderer::grids(preset.profile, rigs));
        ASSERT_TRUE(extent.has_value());
        const int w = extent->second - extent->first + 1;
        // A wider figure would make the spare width negative, and the centring below would have no
        // meaning.
        ASSERT_LE(w, 34) << preset.id;
        // For an extent of columns 20 to 44, w is 25 and 9 columns are spare. 9 / 2 = 4, so x0 is
        // 16, the figure fills frame columns 4 to 28, and 5 columns stay free on the right.
        const int x0 = extent->first - (34 - w) / 2;

        const auto drawn = CatRenderer::render(preset.profile);
        std::vector<const std::vector<Frame>*> lists;
        for (const auto& list : drawn.poses) lists.push_back(&list);
        for (const auto& [motion, list] : drawn.extras) lists.push_back(&list);
        // This counts effect pixels too, while union_ does not. Equal edges therefore also require
        // that no effect shows outside the figure's columns.
        const auto [left, right] = opaqueColumns(lists);
        EXPECT_EQ(left, extent->first - x0) << preset.id;
        EXPECT_EQ(right, extent->second - x0) << preset.id;
        const int spareRight = 33 - right;
        EXPECT_TRUE(spareRight == left || spareRight == left + 1) << preset.id;  // an odd spare column goes right
    }
}

// The shorter calls must give the same frames as the full render. The one with a motion returns an
// optional, which compares equal to the list when it holds one; special holds none.
TEST(CatRenderer, FramesAreConveniencesOverRender) {
    const CatProfile& cat = CatProfile::presets()[2].profile;
    const auto drawn = CatRenderer::render(cat);
    EXPECT_EQ(CatRenderer::frames(cat), drawn.poses);
    EXPECT_EQ(CatRenderer::frames(cat, ExtraMotion::eat), drawn.extras.at(ExtraMotion::eat));
    EXPECT_FALSE(CatRenderer::frames(cat, ExtraMotion::special).has_value());
}

// A grid with nothing but effects has no extent at all, so nullopt comes back. In the second call
// the bowl cell at column 40 counts and the marks at 3 and 50 do not, giving first and last column
// both as 40, inclusive.
TEST(CatRenderer, EffectsDoNotCountInTheExtent) {
    CatGrid effects(58, 20);
    effects.put(3, 3, CatPart::fx, CatTone::base, CatInk::zz);
    CatGrid bowl(58, 20);
    bowl.put(40, 18, CatPart::prop, CatTone::base, CatInk::bowl);
    bowl.put(50, 2, CatPart::fx, CatTone::base, CatInk::mark);
    EXPECT_FALSE(CatRenderer::union_({{effects}}).has_value());
    EXPECT_EQ(CatRenderer::union_({{effects, CatGrid(58, 20)}, {bowl}}), (std::pair{40, 40}));
}

}  // namespace
}  // namespace tessel
