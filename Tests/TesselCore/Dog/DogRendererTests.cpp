/*
 * Checks the path from a profile to finished RGBA frames. The renderer paints grids for each pose,
 * measures one column extent over all of them, places a single frame-wide window around it and
 * colours the cells inside. Sharing one window keeps the dog from jumping sideways between frames
 * or poses. The remaining tests cover how long a frame is shown for a pose and a load, and how raw
 * frame bytes are wrapped as an image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TesselCore/GridText.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace tessel {
namespace {

std::vector<DogProfile> everyDog() {
    std::vector<DogProfile> dogs{DogProfile::defaultDog()};
    for (const DogPreset& preset : DogProfile::presets()) dogs.push_back(preset.profile);
    return dogs;
}

TEST(DogRenderer, EveryDogDrawsEveryPoseInsideTheFrame) {
    // Indexed by the raw pose value: lying, slowWalk, walk, fastWalk, run, sprint, exhausted.
    const std::size_t counts[] = {3, 4, 4, 4, 4, 6, 6};
    for (const DogProfile& dog : everyDog()) {
        const PoseFrames frames = DogRenderer::frames(dog);
        ASSERT_EQ(frames.size(), 7u) << dog.name;
        for (std::size_t pose = 0; pose < frames.size(); ++pose) {
            ASSERT_EQ(frames[pose].size(), counts[pose]) << dog.name << " pose " << pose;
            for (const Frame& frame : frames[pose]) {
                // 34 columns * 20 rows * 4 bytes = 2720.
                ASSERT_EQ(frame.size(), 2720u) << dog.name;
                int opaque = 0;
                for (std::size_t i = 0; i < frame.size(); i += 4) {
                    // A pixel is either fully opaque or has all four bytes at zero; colour left
                    // behind under a zero alpha would fail too.
                    const bool clear = frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 0 && frame[i + 3] == 0;
                    EXPECT_TRUE(clear || frame[i + 3] == 255) << dog.name << " pose " << pose << " byte " << i;
                    opaque += frame[i + 3] == 255;
                }
                EXPECT_GT(opaque, 0) << dog.name << " pose " << pose;
            }
        }
        // Nothing of the figure is cut off: every painted cell of every grid is inside the window.
        const PoseGrids grids = DogRenderer::grids(dog);
        const int x0 = DogRenderer::firstColumn(grids);
        const auto extent = DogRenderer::union_(grids);
        ASSERT_TRUE(extent);
        EXPECT_GE(extent->first, x0) << dog.name;
        EXPECT_LE(extent->second, x0 + SpriteCanvas::width - 1) << dog.name;
    }
}

TEST(DogRenderer, ColoursFramesCellForCell) {
    struct Case {
        std::size_t preset;
        DogPose pose;
        std::size_t frame;
        const char* fixture;
    };
    const Case cases[] = {
        {0, DogPose::walk, 0, "default-dog-walk-0.colours.txt"},            // teddy ears, white chest
        {0, DogPose::exhausted, 1, "default-dog-exhausted-1.colours.txt"},  // lids, tongue, sweat
        {0, DogPose::lying, 2, "default-dog-lying-2.colours.txt"},          // haunch line, big letter
        {5, DogPose::walk, 0, "poodle-walk-0.colours.txt"},                 // grey outline, hanging ears
        {8, DogPose::fastWalk, 3, "beagle-fastWalk-3.colours.txt"},         // saddle
    };
    for (const Case& c : cases) {
        const DogProfile& dog = DogProfile::presets()[c.preset].profile;
        // The raw pose value is the index into the pose list, so reordering the enum would
        // silently pick other frames.
        const Frame frame = DogRenderer::frames(dog)[static_cast<std::size_t>(rawValue(c.pose))][c.frame];
        EXPECT_EQ(testing::colourPicture(frame, SpriteCanvas::width, DogPalette(dog)), testing::fixture(c.fixture))
            << c.fixture;
    }
}

TEST(DogRenderer, MeasuresTheExtentOfAllPosesTogether) {
    const auto extentOf = [](std::string_view id) {
        for (const DogPreset& preset : DogProfile::presets()) {
            if (preset.id == id) return DogRenderer::union_(DogRenderer::grids(preset.profile));
        }
        // An unknown id gives an empty optional, which fails the comparison instead of crashing.
        // The type is spelled out because both returns of the lambda must have the same type.
        return std::optional<std::pair<int, int>>{};
    };
    EXPECT_EQ(extentOf("marlo"), (std::pair{15, 44}));
    // Columns 15 to 48 are 34 wide, so this dog fills the frame with no free column.
    EXPECT_EQ(extentOf("dachshund"), (std::pair{15, 48}));
}

TEST(DogRenderer, CentresTheExtentOnceForAllFrames) {
    struct Case {
        int minX, maxX, x0;
    };
    // The first column is minX - (34 - width) / 2 in integer division. For 20 to 46 the width is
    // 27 and 7 / 2 gives 3, so the window starts at 17. For 10 to 50 it covers 13 to 46 and cuts
    // three columns on the left and four on the right.
    const Case cases[] = {
        {20, 45, 16},  // 26 wide: four free columns on either side
        {10, 50, 13},  // wider than the frame: (34 - 41) / 2 truncates to -3
        {20, 46, 17},  // odd width: the extra free column is on the right
    };
    for (const Case& c : cases) {
        ArtGrid left(58, 20), right(58, 20);
        left.put(c.minX, 5, ArtPart::body, ArtZone::coat, ArtInk::none);
        right.put(c.maxX, 9, ArtPart::outline, ArtZone::coat, ArtInk::none);
        right.put(c.maxX + 3, 9, ArtPart::fx, ArtZone::coat, ArtInk::zz);  // effects never move the dog
        // The two edges sit in different poses, so the extent is only right if all poses are
        // joined. The empty pose and the blank grid must add nothing.
        const PoseGrids grids{{left}, {}, {right, ArtGrid(58, 20)}};
        EXPECT_EQ(DogRenderer::union_(grids), (std::pair{c.minX, c.maxX}));
        EXPECT_EQ(DogRenderer::firstColumn(grids), c.x0) << c.minX << "..." << c.maxX;
    }
    const PoseGrids empty{{ArtGrid(58, 20)}};
    EXPECT_EQ(DogRenderer::union_(empty), std::nullopt);
    // With nothing painted the window is centred in the grid: (58 - 34) / 2 = 12.
    EXPECT_EQ(DogRenderer::firstColumn(empty), 12);
}

TEST(FrameTiming, SpeedsUpThroughEachPosesBand) {
    struct Case {
        DogPose pose;
        double load;
        double seconds;
    };
    // Time falls linearly across a pose's load band and is held at its ends. Walk goes from 0.16
    // at load 0.15 to 0.12 at 0.30, so 0.225, halfway, gives 0.14; loads of 0.0 and 0.9 stay at
    // the end values. NaN and infinity still give a usable time.
    const Case cases[] = {
        {DogPose::lying, 0.99, 0.6},       {DogPose::walk, 0.15, 0.16},     {DogPose::walk, 0.225, 0.14},
        {DogPose::walk, 0.30, 0.12},       {DogPose::walk, 0.9, 0.12},      {DogPose::walk, 0.0, 0.16},
        {DogPose::slowWalk, NAN, 0.22},    {DogPose::slowWalk, INFINITY, 0.22}, {DogPose::exhausted, 1.0, 0.045},
        {DogPose::sprint, 0.75, 0.0625},   {DogPose::fastWalk, 0.45, 0.095},
    };
    for (const Case& c : cases) {
        // Interpolated times are not exact in binary floating point, hence the small tolerance;
        // the fixed times below are compared exactly.
        EXPECT_NEAR(FrameTiming::pose(c.pose, c.load), c.seconds, 1e-12) << rawValue(c.pose) << " at " << c.load;
    }
    EXPECT_EQ(FrameTiming::extra(std::nullopt), 0.12);
    EXPECT_EQ(FrameTiming::extra(ExtraMotion::hungry), 0.38);
    EXPECT_EQ(FrameTiming::extra(ExtraMotion::eat), 0.22);
    EXPECT_EQ(FrameTiming::extra(ExtraMotion::special), 0.12);
}

TEST(RGBAImage, CopiesFramesAndRefusesEmptySizes) {
    const Frame pixel{1, 2, 3, 255};
    const auto image = RGBAImage::fromFrame(pixel, 1, 1, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bytes, pixel);
    EXPECT_FALSE(image->smooth);
    EXPECT_EQ(RGBAImage::fromFrame(pixel, 2, 1, true)->bytes, Frame(8, 0));  // too few bytes: transparent
    EXPECT_EQ(RGBAImage::fromFrame(pixel, 0, 1, true), std::nullopt);
    EXPECT_EQ(RGBAImage::blank(0, 10), std::nullopt);
    EXPECT_EQ(RGBAImage::blank(-1, 10), std::nullopt);
    EXPECT_EQ(RGBAImage::blank(34, 20)->bytes, Frame(2720, 0));
}

}  // namespace
}  // namespace tessel
