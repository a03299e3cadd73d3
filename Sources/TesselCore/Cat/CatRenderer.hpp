#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "TesselCore/Cat/CatGrid.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Cat/CatRig.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace tessel {

using ExtraFrames = std::map<ExtraMotion, std::vector<Frame>>;

// Every frame of a built-in cat, the seven poses and the bowl scenes, placed at one horizontal
// position for all of them.
struct CatRenderer {
    CatRenderer() = delete;

    struct Frames {
        PoseFrames poses;     // per pose in DogPose order
        ExtraFrames extras;   // hungry and eat
    };

    static Frames render(const CatProfile& profile);
    // Conveniences over one full render; callers that need both call render once.
    static PoseFrames frames(const CatProfile& profile);
    static std::optional<std::vector<Frame>> frames(const CatProfile& profile, ExtraMotion extra);

    // The painted work grids before colouring, list for list and rig for rig.
    static std::vector<std::vector<CatGrid>> grids(const CatProfile& profile,
                                                   const std::vector<std::vector<CatRig>>& rigs);
    // Leftmost and rightmost counted column over all grids (effects do not count).
    static std::optional<std::pair<int, int>> union_(const std::vector<std::vector<CatGrid>>& grids);
};

}  // namespace tessel
