/*
 * Checks the numbers that drive the drawing before anything is painted. rigs() returns one rig per
 * animation frame of a pose, holding offsets for head, ears and legs plus flags such as tired and
 * sweat, and BuildMetrics gives the body sizes for a build and fur length. The painter combines
 * both, so a changed value here moves cells in the painter and renderer pictures.
 */
#include <gtest/gtest.h>

#include "TesselCore/Dog/DogRig.hpp"

namespace tessel {
namespace {

TEST(DogRig, EveryPoseHasItsFramesNumberedInOrder) {
    const std::pair<DogPose, std::size_t> counts[] = {
        {DogPose::lying, 3}, {DogPose::slowWalk, 4}, {DogPose::walk, 4},      {DogPose::fastWalk, 4},
        {DogPose::run, 4},   {DogPose::sprint, 6},   {DogPose::exhausted, 6},
    };
    for (const auto& [pose, count] : counts) {
        const std::vector<FrameRig> list = rigs(pose);
        ASSERT_EQ(list.size(), count) << rawValue(pose);
        // The frame number must match the position in the list: the painter swings the tongue by
        // its parity.
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].frame, static_cast<int>(i));
    }
}

TEST(DogRig, LyingBreathesInOnTheMiddleFrame) {
    const std::vector<FrameRig> list = rigs(DogPose::lying);
    for (const FrameRig& rig : list) {
        EXPECT_TRUE(rig.lying);
        EXPECT_EQ(rig.tail, TailPose::down);
    }
    EXPECT_EQ(list[0].breath, 0);
    EXPECT_EQ(list[1].breath, 1);
    EXPECT_EQ(list[2].breath, 0);
}

TEST(DogRig, ExhaustedIsTheSixFrameGallopWithTheHeadHangingLower) {
    const std::vector<FrameRig> list = rigs(DogPose::exhausted);
    const FrameRig& rig = list[1];
    EXPECT_EQ(rig.bob, -1);
    EXPECT_EQ(rig.headDX, 2);
    EXPECT_EQ(rig.headDY, 3);
    EXPECT_TRUE(rig.tongue && rig.tired && rig.sweat);
    // The three numbers are the step dx, the lift and the knee offset.
    EXPECT_EQ(rig.frontFar, (LegPose{3, 1, 0}));
    EXPECT_EQ(rig.backNear, (LegPose{-2, 2, -1}));
}

TEST(DogRig, EarsLagBehindTheHeadOnlyInTheFastPoses) {
    const auto earDYs = [](DogPose pose) {
        // Collects one earDY per frame, so each comparison pins the whole cycle. Run and sprint
        // alternate between 1 and 0, while the walks hold one value throughout.
        std::vector<int> values;
        for (const FrameRig& rig : rigs(pose)) values.push_back(rig.earDY);
        return values;
    };
    EXPECT_EQ(earDYs(DogPose::run), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(earDYs(DogPose::sprint), (std::vector<int>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(earDYs(DogPose::exhausted), (std::vector<int>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(earDYs(DogPose::walk), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(earDYs(DogPose::fastWalk), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(earDYs(DogPose::slowWalk), (std::vector<int>{0, 0, 0, 0}));
}

TEST(DogRig, WalksShareOneGaitWithAGrowingStride) {
    // Only the stride differs between the walks here: in frame 0 the near front leg is at +stride
    // and the far one at -stride, and by frame 2 the near hind leg is at +stride.
    const std::pair<DogPose, int> strides[] = {{DogPose::slowWalk, 1}, {DogPose::walk, 2}, {DogPose::fastWalk, 3}};
    for (const auto& [pose, stride] : strides) {
        const std::vector<FrameRig> list = rigs(pose);
        EXPECT_EQ(list[0].frontNear.dx, stride);
        EXPECT_EQ(list[0].frontFar.dx, -stride);
        EXPECT_EQ(list[2].backNear.dx, stride);
        EXPECT_EQ(list[1].tail, TailPose::wag);
        EXPECT_EQ(list[3].backFar.knee, -1);
    }
    EXPECT_EQ(rigs(DogPose::slowWalk)[0].headDY, 2);
    EXPECT_EQ(rigs(DogPose::fastWalk)[1].frontFar, (LegPose{0, 2, 1}));
}

TEST(BuildMetrics, MeasuresEachBuild) {
    struct Case {
        BodyBuild build;
        bool fluffy;
        int bodyLen, legLen, legW, bodyH;
        CellPoint headOffset;
    };
    // Fur changes more than colour. A medium build goes from legs 2 wide to 3 and its head offset
    // drops from y 1 to 2 when fluffy, while body and leg lengths stay the same.
    const Case cases[] = {
        {BodyBuild::small, true, 12, 4, 3, 5, {2, 1}},   {BodyBuild::medium, false, 14, 5, 2, 5, {2, 1}},
        {BodyBuild::medium, true, 14, 5, 3, 5, {2, 2}},  {BodyBuild::large, true, 15, 5, 3, 6, {2, 3}},
        {BodyBuild::large, false, 15, 5, 2, 6, {2, 2}},  {BodyBuild::long_, false, 16, 2, 2, 5, {2, 1}},
    };
    for (const Case& c : cases) {
        const BuildMetrics m(c.build, c.fluffy);
        EXPECT_EQ(m.bodyLen, c.bodyLen) << rawValue(c.build);
        EXPECT_EQ(m.legLen, c.legLen) << rawValue(c.build);
        EXPECT_EQ(m.legW, c.legW) << rawValue(c.build);
        EXPECT_EQ(m.bodyH(), c.bodyH) << rawValue(c.build);
        EXPECT_EQ(m.headOffset, c.headOffset) << rawValue(c.build) << " fluffy " << c.fluffy;
    }
}

}  // namespace
}  // namespace tessel
