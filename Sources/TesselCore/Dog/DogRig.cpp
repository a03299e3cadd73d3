/*
 * Holds the body measurements of each build and the hand-set key frames of each pose. rigs() is
 * the way in: sourceList() picks a walk, a gallop or the lying frames, earLag() then adjusts the
 * ears of the galloping poses, and the frame numbers are written last. Since y grows downwards, a
 * negative bob raises the body and a larger headDY lowers the head.
 */
#include "TesselCore/Dog/DogRig.hpp"

#include <numeric>

namespace tessel {

// The number of rows is the torso height, 6 for large and 5 for the others, so adding a row also
// makes the body taller. Each row's cuts come off bodyLen: the top row of a small dog keeps 12 - 1
// - 2 = 9 cells.
BuildMetrics::BuildMetrics(BodyBuild build, bool fluffy) : legW(fluffy ? 3 : 2) {
    switch (build) {
        case BodyBuild::small:
            bodyLen = 12, legLen = 4;
            rows = {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 1}};
            headOffset = {2, 1};
            break;
        case BodyBuild::medium:
            bodyLen = 14, legLen = 5;
            rows = {{1, 2}, {0, 0}, {0, 0}, {1, 0}, {3, 1}};
            headOffset = {2, fluffy ? 2 : 1};
            break;
        case BodyBuild::large:
            bodyLen = 15, legLen = 5;
            rows = {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {5, 1}};
            headOffset = {2, fluffy ? 3 : 2};
            break;
        case BodyBuild::long_:
            bodyLen = 16, legLen = 2;
            rows = {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 1}};
            headOffset = {2, 1};
            break;
    }
}

namespace {

struct Gait {
    int bob;
    int headDX;
    int headDY;
    LegPose frontNear, frontFar, backNear, backFar;
    TailPose tail;
};

// Copies a gait row into a rig. The remaining fields keep their defaults, so lying stays false and
// frame is left for rigs() to fill.
FrameRig standing(const Gait& g, EarPose ears, int earDY) {
    FrameRig rig;
    rig.bob = g.bob;
    rig.headDX = g.headDX;
    rig.headDY = g.headDY;
    rig.frontNear = g.frontNear;
    rig.frontFar = g.frontFar;
    rig.backNear = g.backNear;
    rig.backFar = g.backFar;
    rig.tail = g.tail;
    rig.ears = ears;
    rig.earDY = earDY;
    return rig;
}

// The diagonal walking gait; stride 1, 2 or 3 and a lift of 1 or 2 for the raised pair.
std::vector<FrameRig> walkCycle(int stride, int lift, bool bobs, int headDX, int headDY, int earDY) {
    const int up = bobs ? -1 : 0;
    // frontNear moves with backFar, and frontFar with backNear. Frames 0 and 2 are the full
    // strides in opposite directions; in frames 1 and 3 the pair that was behind is lifted and
    // swings through, with the body one row up if it bobs.
    const Gait gaits[] = {
        {0, headDX, headDY, {stride, 0, 0}, {-stride, 0, 0}, {-stride, 0, 0}, {stride, 0, 0}, TailPose::rest},
        {up, headDX, headDY, {0, 0, 0}, {0, lift, 1}, {0, lift, -1}, {0, 0, 0}, TailPose::wag},
        {0, headDX, headDY, {-stride, 0, 0}, {stride, 0, 0}, {stride, 0, 0}, {-stride, 0, 0}, TailPose::rest},
        {up, headDX, headDY, {0, lift, 1}, {0, 0, 0}, {0, 0, 0}, {0, lift, -1}, TailPose::wag},
    };
    std::vector<FrameRig> list;
    for (const Gait& g : gaits) list.push_back(standing(g, EarPose::rest, earDY));
    return list;
}

std::vector<FrameRig> gallop4() {
    const Gait gaits[] = {
        {-1, 1, 1, {3, 2, 0}, {2, 2, 0}, {-3, 2, 0}, {-2, 1, 0}, TailPose::flow},
        {0, 1, 1, {0, 0, 0}, {-1, 1, 1}, {1, 2, -1}, {0, 2, -1}, TailPose::flow},
        {-1, 1, 1, {-2, 2, 1}, {-1, 2, 1}, {2, 0, 0}, {3, 1, 0}, TailPose::flow},
        {0, 1, 1, {1, 2, 1}, {0, 2, 1}, {-2, 0, 0}, {-1, 0, 0}, TailPose::flow},
    };
    std::vector<FrameRig> list;
    for (const Gait& g : gaits) list.push_back(standing(g, EarPose::flow, 0));
    return list;
}

std::vector<FrameRig> gallop6() {
    // All four feet are off the ground in frames 0 and 3, and the body is highest in frame 0.
    const Gait gaits[] = {
        {-2, 2, 1, {4, 2, 0}, {3, 2, 0}, {-4, 2, 0}, {-3, 2, 0}, TailPose::flow},
        {-1, 2, 2, {2, 0, 0}, {3, 1, 0}, {-2, 2, -1}, {-3, 2, 0}, TailPose::flow},
        {0, 1, 2, {-1, 0, 0}, {0, 0, 0}, {1, 2, -1}, {0, 2, -1}, TailPose::flow},
        {-1, 1, 1, {-3, 2, 1}, {-2, 2, 1}, {3, 1, 0}, {2, 2, 0}, TailPose::flow},
        {0, 1, 1, {-1, 2, 2}, {-2, 1, 1}, {1, 0, 0}, {2, 0, 0}, TailPose::flow},
        {-1, 2, 1, {2, 2, 1}, {1, 2, 1}, {-3, 0, 0}, {-2, 1, 0}, TailPose::flow},
    };
    std::vector<FrameRig> list;
    for (const Gait& g : gaits) list.push_back(standing(g, EarPose::flow, 0));
    return list;
}

// The ear trails one row below while the head is above its average height.
void earLag(std::vector<FrameRig>& list) {
    const double total = std::accumulate(list.begin(), list.end(), 0.0,
                                         [](double sum, const FrameRig& rig) { return sum + rig.bob + rig.headDY; });
    const double mean = total / static_cast<double>(list.size());
    // For gallop6 the sums of bob and headDY are -1, 1, 2, 0, 1, 0 with mean 0.5, so the ears drop
    // in frames 0, 3 and 5. Any earDY set earlier is overwritten.
    for (FrameRig& rig : list) rig.earDY = mean > rig.bob + rig.headDY ? 1 : 0;
}

std::vector<FrameRig> sourceList(DogPose pose) {
    switch (pose) {
        case DogPose::lying: {
            // Three frames that differ only in breath, which is 1 in the middle one.
            std::vector<FrameRig> list(3);
            for (std::size_t i = 0; i < list.size(); ++i) {
                list[i].tail = TailPose::down;
                list[i].lying = true;
                list[i].breath = i == 1 ? 1 : 0;
            }
            return list;
        }
        case DogPose::slowWalk: return walkCycle(1, 1, false, 1, 2, 0);
        case DogPose::walk: return walkCycle(2, 1, true, 0, 0, 1);
        case DogPose::fastWalk: return walkCycle(3, 2, true, 1, 0, 1);
        case DogPose::run: return gallop4();
        case DogPose::sprint: return gallop6();
        case DogPose::exhausted: {
            // The sprint gallop again, with the head one row lower and the signs of fatigue
            // switched on in every frame.
            std::vector<FrameRig> list = gallop6();
            for (FrameRig& rig : list) {
                rig.headDY += 1;
                rig.tongue = rig.tired = rig.sweat = true;
            }
            return list;
        }
    }
    return {};
}

}  // namespace

std::vector<FrameRig> rigs(DogPose pose) {
    std::vector<FrameRig> list = sourceList(pose);
    // Must follow sourceList(), because the lag depends on the final headDY. Walking poses are
    // left out and keep the constant earDY given to walkCycle().
    if (pose == DogPose::run || pose == DogPose::sprint || pose == DogPose::exhausted) earLag(list);
    for (std::size_t i = 0; i < list.size(); ++i) list[i].frame = static_cast<int>(i);
    return list;
}

}  // namespace tessel
