/*
 * Turns a cat profile into finished frames in three passes: collect the rigs of the poses and
 * extra motions, paint each rig into its own grid, then colour the grids. Colouring has to wait
 * until everything is painted, because the crop position comes from the extent of all grids
 * together. The order of the lists links the passes, poses first and extra motions after them.
 */
#include "TesselCore/Cat/CatRenderer.hpp"

#include <algorithm>

#include "TesselCore/Cat/CatPainter.hpp"
#include "TesselCore/Cat/CatPalette.hpp"

namespace tessel {

CatRenderer::Frames CatRenderer::render(const CatProfile& profile) {
    std::vector<std::vector<CatRig>> rigs;
    for (DogPose pose : allCases<DogPose>()) rigs.push_back(CatRig::rigs(pose));
    std::vector<ExtraMotion> extras;
    for (ExtraMotion motion : allCases<ExtraMotion>()) {
        // A motion without rigs is skipped in both lists, so extras[k] names the k-th list after
        // the poses.
        if (auto list = CatRig::rigs(motion)) {
            rigs.push_back(std::move(*list));
            extras.push_back(motion);
        }
    }

    const auto painted = grids(profile, rigs);
    // One first column for every frame, bowl scenes included, so the cat never jumps.
    int x0 = 12;
    if (const auto extent = union_(painted)) {
        const int w = extent->second - extent->first + 1;
        // Centres the common extent on the canvas. On a canvas 32 wide, columns 20 to 39 give w =
        // 20 and a margin of 6, so cropping starts at column 14.
        x0 = extent->first - (SpriteCanvas::width - w) / 2;
    }

    const CatPalette palette(profile);
    Frames result;
    const std::size_t poseCount = allCases<DogPose>().size();
    for (std::size_t i = 0; i < painted.size(); ++i) {
        std::vector<Frame> list;
        list.reserve(painted[i].size());
        for (const CatGrid& grid : painted[i]) list.push_back(grid.rgba(palette, x0, SpriteCanvas::width));
        if (i < poseCount) {
            result.poses.push_back(std::move(list));
        } else {
            // With seven poses, painted[7] belongs to extras[0].
            result.extras[extras[i - poseCount]] = std::move(list);
        }
    }
    return result;
}

PoseFrames CatRenderer::frames(const CatProfile& profile) { return render(profile).poses; }

// Renders the whole cat to return one motion, and gives nullopt for a motion that has no rigs,
// such as special.
std::optional<std::vector<Frame>> CatRenderer::frames(const CatProfile& profile, ExtraMotion extra) {
    Frames all = render(profile);
    const auto found = all.extras.find(extra);
    if (found == all.extras.end()) return std::nullopt;
    return std::move(found->second);
}

std::vector<std::vector<CatGrid>> CatRenderer::grids(const CatProfile& profile,
                                                     const std::vector<std::vector<CatRig>>& rigs) {
    const CatPainter painter(profile);
    std::vector<std::vector<CatGrid>> result;
    result.reserve(rigs.size());
    for (const auto& list : rigs) {
        std::vector<CatGrid>& painted = result.emplace_back();
        painted.reserve(list.size());
        for (const CatRig& rig : list) {
            // The reference is used up before the next emplace_back, and each grid starts anew, as
            // the painter expects an empty one.
            CatGrid& grid = painted.emplace_back(DogRenderer::gridWidth, DogRenderer::gridHeight);
            painter.paint(rig, grid, DogRenderer::originX);
        }
    }
    return result;
}

// Both columns are inclusive. Grids without bounds are skipped; if none has any, the result is
// nullopt and render keeps its preset first column.
std::optional<std::pair<int, int>> CatRenderer::union_(const std::vector<std::vector<CatGrid>>& grids) {
    std::optional<std::pair<int, int>> extent;
    for (const auto& list : grids) {
        for (const CatGrid& grid : list) {
            const auto box = grid.bounds();
            if (!box) continue;
            extent = extent ? std::pair{std::min(extent->first, box->minX), std::max(extent->second, box->maxX)}
                            : std::pair{box->minX, box->maxX};
        }
    }
    return extent;
}

}  // namespace tessel
