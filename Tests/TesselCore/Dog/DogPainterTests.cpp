#include <gtest/gtest.h>

#include <algorithm>

#include "TesselCore/GridText.hpp"
#include "TesselCore/Dog/DogPainter.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogRig.hpp"

namespace tessel {
namespace {

using testing::fixture;
using testing::partPicture;

ArtGrid painted(const DogProfile& profile, const FrameRig& rig) {
    ArtGrid grid(58, 20);
    DogPainter(profile).paint(rig, grid, 20);
    return grid;
}

TEST(DogPainter, PaintsTheDefaultDogsFirstWalkFrameCellForCell) {
    const ArtGrid grid = painted(DogProfile::defaultDog(), rigs(DogPose::walk)[0]);
    EXPECT_EQ(partPicture(grid, 13, 34), fixture("default-dog-walk-0.parts.txt"));
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

const DogProfile& preset(std::string_view id) {
    const auto& list = DogProfile::presets();
    return std::find_if(list.begin(), list.end(), [&](const DogPreset& p) { return p.id == id; })->profile;
}

TEST(DogPainter, ALegLiftIsLimitedByTheLegLengthAndALiftedFootHasNoToe) {
    // The dachshund's legs are 2 long: a lift of 5 becomes 1, so the near front foot ends on row 17.
    FrameRig rig;
    rig.frontNear = {0, 5, 0};
    const ArtGrid grid = painted(preset("dachshund"), rig);
    // rump at 20, chest end 35, near front leg 2 wide from column 33
    EXPECT_EQ(grid.at(33, 17).part, ArtPart::nearLeg);
    EXPECT_EQ(grid.at(34, 17).part, ArtPart::nearLeg);
    EXPECT_EQ(grid.at(34, 18).part, ArtPart::outline);
    EXPECT_EQ(grid.at(35, 18).part, ArtPart::none);
}

TEST(DogPainter, FarLegsThatTouchAreSplitByAnOutline) {
    FrameRig apart;
    FrameRig touching;
    touching.backFar = {5, 0, 0};  // the far hind foot reaches under the far front leg
    EXPECT_EQ(painted(DogProfile::defaultDog(), apart).at(27, 16).part, ArtPart::farLeg);
    EXPECT_EQ(painted(DogProfile::defaultDog(), touching).at(27, 16).part, ArtPart::outline);
}

TEST(DogPainter, TheLyingBackRisesWhenBreathingIn) {
    // A small dog lying: torso top row 15, haunch to column 23, so the raised back is 24 to 27.
    FrameRig rig = rigs(DogPose::lying)[0];
    for (const int breath : {0, 1}) {
        rig.breath = breath;
        const ArtGrid grid = painted(preset("shiba"), rig);
        EXPECT_EQ(grid.at(23, 14).part, ArtPart::nearLeg);
        for (int x = 24; x <= 27; ++x) {
            const ArtCell cell = grid.at(x, 14);
            if (breath > 0) {
                EXPECT_EQ(cell.part, ArtPart::body) << x;
                EXPECT_EQ(cell.zone, ArtZone::back) << x;
            } else {
                EXPECT_EQ(cell.part, ArtPart::outline) << x;
            }
        }
    }
}

Box zzBox(const ArtGrid& grid) {
    std::optional<Box> box;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            if (grid.at(x, y).ink != ArtInk::zz) continue;
            if (!box) box = Box{x, x, y, y};
            box->minX = std::min(box->minX, x);
            box->maxX = std::max(box->maxX, x);
            box->minY = std::min(box->minY, y);
            box->maxY = std::max(box->maxY, y);
        }
    }
    return box.value_or(Box{-1, -1, -1, -1});
}

TEST(DogPainter, SleepLettersDriftUpAndGrowOnTheLastFrame) {
    // The default dog's sleeping head starts at (28, 9); its outline tops the letters' columns at row 8.
    const std::vector<FrameRig> lying = rigs(DogPose::lying);
    EXPECT_EQ(zzBox(painted(DogProfile::defaultDog(), lying[0])), (Box{35, 37, 3, 6}));
    EXPECT_EQ(zzBox(painted(DogProfile::defaultDog(), lying[1])), (Box{36, 38, 3, 6}));
    EXPECT_EQ(zzBox(painted(DogProfile::defaultDog(), lying[2])), (Box{37, 40, 1, 4}));
}

TEST(DogPainter, NoSleepLetterWhenItWouldRiseAboveTheGrid) {
    ArtGrid grid(58, 20);
    grid.put(36, 3, ArtPart::fx, ArtZone::coat, ArtInk::sweat);  // something already under the letter
    DogPainter(DogProfile::defaultDog()).paint(rigs(DogPose::lying)[0], grid, 20);
    EXPECT_EQ(zzBox(grid), (Box{-1, -1, -1, -1}));
}

TEST(DogPainter, ASweatDropIsSkippedWholeWhenItsCellIsTaken) {
    // Standing with a zero rig the default dog's head origin is (28, 3); drop 0 sits at (25, 1).
    FrameRig rig;
    rig.sweat = true;
    const ArtGrid free = painted(DogProfile::defaultDog(), rig);
    EXPECT_EQ(free.at(25, 1), (ArtCell{ArtPart::fx, ArtZone::coat, ArtInk::sweat}));
    EXPECT_EQ(free.at(25, 2), (ArtCell{ArtPart::fx, ArtZone::coat, ArtInk::sweatDark}));

    ArtGrid taken(58, 20);
    taken.put(25, 1, ArtPart::fx, ArtZone::coat, ArtInk::zz);
    DogPainter(DogProfile::defaultDog()).paint(rig, taken, 20);
    EXPECT_EQ(taken.at(25, 1).ink, ArtInk::zz);
    EXPECT_EQ(taken.at(25, 2), ArtCell{});
}

TEST(DogPainter, TheTongueSwingsWithTheFrameParity) {
    // The default dog's mouth is at (36, 10) for a zero rig.
    FrameRig rig;
    rig.tongue = true;
    for (const int frame : {0, 1, 2, 3}) {
        rig.frame = frame;
        const ArtGrid grid = painted(DogProfile::defaultDog(), rig);
        EXPECT_EQ(grid.at(36, 10), (ArtCell{ArtPart::head, ArtZone::muzzle, ArtInk::tongueDark})) << frame;
        EXPECT_EQ(grid.at(36, 11).ink, ArtInk::tongue) << frame;
        const bool odd = frame % 2 == 1;
        EXPECT_EQ(grid.at(36, 12).ink == ArtInk::tongue, odd) << frame;
        EXPECT_EQ(grid.at(35, 11).ink == ArtInk::tongue, !odd) << frame;
    }
}

TEST(DogPainter, EyesFollowTheRigsState) {
    // The default dog's upper eye row is row 6 for a zero rig (teddy eye "e" at column 33).
    FrameRig rig;
    EXPECT_EQ(painted(DogProfile::defaultDog(), rig).at(33, 6).ink, ArtInk::eye);
    rig.tired = true;  // tired teddy heads sit one row higher
    EXPECT_EQ(painted(DogProfile::defaultDog(), rig).at(33, 5).ink, ArtInk::lid);
}

}  // namespace
}  // namespace tessel
