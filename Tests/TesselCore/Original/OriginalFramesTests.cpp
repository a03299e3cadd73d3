/*
 * Checks the built-in tan cat from its JSON art through to decoded pixels. OriginalInfo lists the
 * art, and OriginalFrames turns its text and palette into RGBA frames for poses and extra motions.
 * The tests compare a frame with a fixture, count pixels by colour, and decode again with a
 * changed palette or changed JSON to see how missing parts are handled.
 */
#include "TesselCore/Original/OriginalFrames.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TesselCore/Original/OriginalArt.hpp"
#include "TesselCore/Original/OriginalInfo.hpp"

namespace tessel {
namespace {

std::string readFixture(const std::string& name) {
    std::ifstream file(std::string(BW_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Counts fully opaque pixels of one colour over a list of frames. A frame is a flat run of RGBA
// bytes, so the index moves by four, and the comparison adds 0 or 1.
std::size_t pixelsOf(const std::vector<Frame>& frames, PixelColor color) {
    std::size_t count = 0;
    for (const Frame& frame : frames) {
        for (std::size_t i = 0; i < frame.size(); i += 4) {
            count += frame[i + 3] == 255 && PixelColor(frame[i], frame[i + 1], frame[i + 2]) == color;
        }
    }
    return count;
}

TEST(OriginalInfo, HoldsTheTanCat) {
    const auto& all = OriginalInfo::all();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, "original-tan-cat");
    EXPECT_EQ(all[0].displayName, "태닝 고양이");
    EXPECT_EQ(all[0].specialName, "킥플립");
    EXPECT_EQ(all[0].json, OriginalArt::tanCat());
}

TEST(OriginalFrames, TheTanCatDecodesFromItsArt) {
    const OriginalFrames tan(OriginalArt::tanCat());
    EXPECT_EQ(tan.outline, PixelColor::fromHex("#6E3C24"));
    // One count for each pose, in pose order; index 5 is the one with six frames.
    const std::vector<std::size_t> counts{4, 4, 4, 4, 4, 6, 4};
    ASSERT_EQ(tan.poseRGBA.size(), 7u);
    for (std::size_t p = 0; p < 7; ++p) EXPECT_EQ(tan.poseRGBA[p].size(), counts[p]) << p;
    ASSERT_EQ(tan.extraRGBA.size(), 3u);
    EXPECT_EQ(tan.extraRGBA.at(ExtraMotion::hungry).size(), 4u);
    EXPECT_EQ(tan.extraRGBA.at(ExtraMotion::eat).size(), 4u);
    EXPECT_EQ(tan.extraRGBA.at(ExtraMotion::special).size(), 8u);
    EXPECT_EQ(tan.palette.size(), 16u);
    EXPECT_EQ(tan.palette.at("o"), "#6E3C24");

    // The first walk frame is the one the drawing program is shown as the example.
    EXPECT_EQ(tan.poseRGBA[2][0], AsciiArt::rgba(readFixture("tan-cat-walk-0.txt"), AsciiArt::colors(tan.palette)));
    for (const auto& [motion, frames] : tan.extraRGBA) {
        // The braces make a list of one frame, so the bound of 40 outline pixels holds for each
        // frame and a blank one can't hide behind its neighbours.
        for (const Frame& frame : frames) EXPECT_GT(pixelsOf({frame}, PixelColor::fromHex("#6E3C24")), 40u) << rawValue(motion);
    }
}

TEST(OriginalFrames, AReplacementPaletteRecoloursEverything) {
    const OriginalFrames tan(OriginalArt::tanCat());
    FrameArt::Palette recoloured = tan.palette;
    recoloured["o"] = "#102030";
    // The art still uses this letter, so the decoder meets a letter without a colour. Its pixels
    // must come out clear, which the loop below checks byte by byte.
    recoloured.erase("F");
    const OriginalFrames blue(OriginalArt::tanCat(), recoloured);
    EXPECT_EQ(blue.outline, PixelColor(0x10, 0x20, 0x30));
    EXPECT_EQ(blue.palette, recoloured);

    const PixelColor fur = PixelColor::fromHex("#C27A42");
    // Both lists are filled with poses first and extras after, so that index i means the same
    // drawing in each. The comparison below depends on that order.
    std::vector<Frame> before, after;
    for (const auto& list : tan.poseRGBA) before.insert(before.end(), list.begin(), list.end());
    for (const auto& list : blue.poseRGBA) after.insert(after.end(), list.begin(), list.end());
    for (const auto& [motion, list] : tan.extraRGBA) before.insert(before.end(), list.begin(), list.end());
    for (const auto& [motion, list] : blue.extraRGBA) after.insert(after.end(), list.begin(), list.end());
    EXPECT_GT(pixelsOf(before, fur), 1000u);
    EXPECT_EQ(pixelsOf(after, fur), 0u);
    // This has to stop the test on a mismatch, because the loop reads before[i] with an index
    // taken from after.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        for (std::size_t b = 0; b < after[i].size(); b += 4) {
            const bool wasFur = PixelColor(before[i][b], before[i][b + 1], before[i][b + 2]) == fur && before[i][b + 3];
            if (wasFur) {
                EXPECT_EQ(after[i][b + 3], 0) << "frame " << i;
            }
        }
    }
}

TEST(OriginalFrames, ArtWithoutUsableExtrasHasNone) {
    nlohmann::json art = nlohmann::json::parse(OriginalArt::tanCat());
    // A string in place of a frame list drops that motion instead of failing the whole decode.
    art["extras"] = {{"eat", "not frames"}};
    EXPECT_TRUE(OriginalFrames(art.dump()).extraRGBA.empty());
    art.erase("extras");
    EXPECT_TRUE(OriginalFrames(art.dump()).extraRGBA.empty());
    // An empty list is different from an unusable value: the motion stays in the map, with no
    // frames.
    art["extras"] = {{"special", nlohmann::json::array()}};
    const OriginalFrames empty(art.dump());
    ASSERT_EQ(empty.extraRGBA.size(), 1u);
    EXPECT_TRUE(empty.extraRGBA.at(ExtraMotion::special).empty());
}

}  // namespace
}  // namespace tessel
