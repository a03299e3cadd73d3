/*
 * Turns a profile into finished frames for every pose and sets how long a frame lasts. frames()
 * first paints all poses into wide work grids, then measures their common extent, and only then
 * cuts each grid down to canvas width with the palette's colours. FrameTiming is independent of
 * this and works from the pose and load alone.
 */
#include "TesselCore/Dog/DogRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "TesselCore/Dog/DogPainter.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Dog/DogRig.hpp"

namespace tessel {

PoseGrids DogRenderer::grids(const DogProfile& profile) {
    const DogPainter painter(profile);
    PoseGrids result;
    result.reserve(allCases<DogPose>().size());
    for (DogPose pose : allCases<DogPose>()) {
        const std::vector<FrameRig> poseRigs = rigs(pose);
        std::vector<ArtGrid>& poseGrids = result.emplace_back();
        poseGrids.reserve(poseRigs.size());
        for (const FrameRig& rig : poseRigs) {
            ArtGrid& grid = poseGrids.emplace_back(gridWidth, gridHeight);
            painter.paint(rig, grid, originX);
        }
    }
    return result;
}

std::optional<std::pair<int, int>> DogRenderer::union_(const PoseGrids& grids) {
    std::optional<std::pair<int, int>> extent;
    for (const auto& poseGrids : grids) {
        for (const ArtGrid& grid : poseGrids) {
            const std::optional<Box> box = grid.bounds();
            if (!box) continue;
            // The first box starts the extent and later ones can only widen it.
            extent = extent ? std::pair{std::min(extent->first, box->minX), std::max(extent->second, box->maxX)}
                            : std::pair{box->minX, box->maxX};
        }
    }
    return extent;
}

int DogRenderer::firstColumn(const PoseGrids& grids) {
    const auto extent = union_(grids);
    // 12 is (58 - 34) / 2, the window centred on the work grid.
    if (!extent) return 12;
    const int w = extent->second - extent->first + 1;
    // Columns 18 to 45 are 28 wide, so the window starts at 18 - 3 = 15. An odd spare column goes
    // to the right: width 29 leaves 2 on the left and 3 on the right.
    return extent->first - (SpriteCanvas::width - w) / 2;
}

PoseFrames DogRenderer::frames(const DogProfile& profile) {
    const PoseGrids poseGrids = grids(profile);
    // One offset serves all poses; centring each frame by itself would make the dog jump sideways
    // between frames.
    const int x0 = firstColumn(poseGrids);
    const DogPalette palette(profile);
    PoseFrames result;
    result.reserve(poseGrids.size());
    for (const auto& list : poseGrids) {
        std::vector<Frame>& poseFrames = result.emplace_back();
        poseFrames.reserve(list.size());
        for (const ArtGrid& grid : list) poseFrames.push_back(grid.rgba(palette, x0, SpriteCanvas::width));
    }
    return result;
}

namespace {

struct Band {
    double low;
    double high;
    double slow;  // seconds at the low end
    double fast;  // seconds at the high end
};

// From slowWalk on, each band starts at the load where the previous one ends, and no band starts
// slower than the last one finished.
Band band(DogPose pose) {
    switch (pose) {
        case DogPose::lying: return {0, 1, 0.6, 0.6};
        case DogPose::slowWalk: return {0.05, 0.15, 0.22, 0.18};
        case DogPose::walk: return {0.15, 0.30, 0.16, 0.12};
        case DogPose::fastWalk: return {0.30, 0.45, 0.12, 0.095};
        case DogPose::run: return {0.45, 0.65, 0.09, 0.07};
        case DogPose::sprint: return {0.65, 0.85, 0.07, 0.055};
        case DogPose::exhausted: return {0.85, 1.0, 0.055, 0.045};
    }
    return {0, 1, 0.6, 0.6};
}

}  // namespace

double FrameTiming::pose(DogPose pose, double cpu) {
    if (pose == DogPose::lying) return 0.6;
    const Band b = band(pose);
    const double load = std::isfinite(cpu) ? cpu : 0.0;
    // Loads outside the band stick to its ends. Walk at 0.225 is halfway, so a frame lasts 0.16 -
    // 0.04 * 0.5 = 0.14 seconds.
    const double t = std::clamp((load - b.low) / (b.high - b.low), 0.0, 1.0);
    return std::max(0.04, b.slow + (b.fast - b.slow) * t);
}

double FrameTiming::extra(std::optional<ExtraMotion> motion) {
    if (!motion) return 0.12;
    switch (*motion) {
        case ExtraMotion::hungry: return 0.38;
        case ExtraMotion::eat: return 0.22;
        case ExtraMotion::special: return 0.12;
    }
    return 0.12;
}

}  // namespace tessel
