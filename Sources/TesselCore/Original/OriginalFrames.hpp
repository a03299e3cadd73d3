#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/FrameArt.hpp"

namespace tessel {

// The RGBA frames of one original character, optionally recoloured by a replacement palette.
struct OriginalFrames {
    // json is built-in art; art that does not parse throws ArtFailure. A replacement palette
    // replaces the art's own as a whole: letters it lacks are drawn clear.
    explicit OriginalFrames(std::string_view json, const std::optional<FrameArt::Palette>& palette = std::nullopt);

    std::vector<std::vector<Frame>> poseRGBA;          // DogPose order
    std::map<ExtraMotion, std::vector<Frame>> extraRGBA;  // only the motions the art has
    PixelColor outline;
    FrameArt::Palette palette;
};

}  // namespace tessel
