/*
 * Checks the small text drawings the painter places for heads, ears and tails, and the rule that
 * selects the teddy cut. A stamp is a list of rows with an anchor cell; drawing it means shifting
 * the rows so that the anchor falls on a target cell and skipping the dots.
 */
#include <gtest/gtest.h>

#include "TesselCore/GridText.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogStamps.hpp"

namespace tessel {
namespace {

TEST(DogStamps, TeddyCutNeedsFloppyEarsAShortSnoutAndLongFur) {
    DogProfile profile = DogProfile::defaultDog();
    EXPECT_TRUE(isTeddy(profile));
    profile.snout = SnoutStyle::medium;
    EXPECT_FALSE(isTeddy(profile));
    // Start again from the default dog, so that only one of the three conditions is broken at a
    // time.
    profile = DogProfile::defaultDog();
    profile.fluffy = false;
    EXPECT_FALSE(isTeddy(profile));
    profile = DogProfile::defaultDog();
    profile.ears = EarStyle::long_;
    EXPECT_FALSE(isTeddy(profile));
}

TEST(DogStamps, SomePosesShareATailDrawing) {
    EXPECT_EQ(DogStamps::tail(TailStyle::curly, TailPose::down), DogStamps::tail(TailStyle::curly, TailPose::rest));
    EXPECT_EQ(DogStamps::tail(TailStyle::short_, TailPose::down), DogStamps::tail(TailStyle::short_, TailPose::flow));
    EXPECT_EQ(DogStamps::tail(TailStyle::short_, TailPose::wag), DogStamps::tail(TailStyle::short_, TailPose::rest));
    // Guards the equalities above: they would also hold if the pose were ignored altogether.
    EXPECT_NE(DogStamps::tail(TailStyle::curly, TailPose::wag), DogStamps::tail(TailStyle::curly, TailPose::rest));
    EXPECT_EQ(DogStamps::ear(EarStyle::folded, true, true), DogStamps::ear(EarStyle::folded, true, false));
}

TEST(DogStamps, HeadsHaveSevenRowsOrEightWhenFluffy) {
    for (SnoutStyle snout : allCases<SnoutStyle>()) {
        EXPECT_EQ(DogStamps::head(snout, false).stamp.rows.size(), 7u) << rawValue(snout);
        EXPECT_EQ(DogStamps::head(snout, true).stamp.rows.size(), 8u) << rawValue(snout);
        // Row 7 is the last of the eight rows, so the anchor is on the bottom row for each snout.
        EXPECT_EQ(DogStamps::head(snout, true).stamp.anchor, (CellPoint{5, 7}));
    }
    EXPECT_EQ(DogStamps::teddyHead().stamp.rows.size(), 8u);
    EXPECT_EQ(DogStamps::head(SnoutStyle::long_, true).mouth, (CellPoint{11, 7}));
    EXPECT_EQ(DogStamps::teddyHead().puffNear, (CellPoint{-4, 2}));
}

TEST(DogStamps, AStampLandsWithItsAnchorOnTheTarget) {
    // The pointy, short-haired, still ear drawn at (10, 5) by the painter's rule.
    const Stamp ear = DogStamps::ear(EarStyle::pointy, false, false);
    ArtGrid grid(14, 8);
    for (std::size_t i = 0; i < ear.rows.size(); ++i) {
        for (std::size_t j = 0; j < ear.rows[i].size(); ++j) {
            if (ear.rows[i][j] == '.') continue;
            // For the cell at the anchor itself, j and i equal anchor.x and anchor.y, so it lands
            // exactly on (10, 5). The casts keep the arithmetic signed.
            grid.put(10 - ear.anchor.x + static_cast<int>(j), 5 - ear.anchor.y + static_cast<int>(i), ArtPart::ear,
                     ArtZone::ear, ArtInk::none);
        }
    }
    EXPECT_EQ(testing::partPicture(grid, 10, 2), "..\n..\n..\n.e\nee\nee\n..\n..\n");
}

}  // namespace
}  // namespace tessel
