#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// The size in pixels of every character frame.
struct SpriteCanvas {
    static constexpr int width = 34;
    static constexpr int height = 20;
};

// Per pose in DogPose order, the pose's frames in rig order.
using PoseGrids = std::vector<std::vector<ArtGrid>>;
using PoseFrames = std::vector<std::vector<Frame>>;

// The finished frames of every pose of a dog, placed at one horizontal position for all of them.
struct DogRenderer {
    DogRenderer() = delete;

    // Each frame is painted into a work grid this wide, with the body's rump end at originX.
    static constexpr int gridWidth = 58;
    static constexpr int gridHeight = 20;
    static constexpr int originX = 20;

    static PoseFrames frames(const DogProfile& profile);
    static PoseGrids grids(const DogProfile& profile);
    // Leftmost and rightmost painted column over all grids (effects do not count).
    static std::optional<std::pair<int, int>> union_(const PoseGrids& grids);
    // The first grid column shown, centring the extent in the frame (12 when nothing is painted).
    static int firstColumn(const PoseGrids& grids);
};

// Seconds per frame.
struct FrameTiming {
    FrameTiming() = delete;

    // Faster as the load rises through the pose's band; a load that is not finite counts as 0.
    static double pose(DogPose pose, double cpu);
    static double extra(std::optional<ExtraMotion> motion);
};

}  // namespace tessel
