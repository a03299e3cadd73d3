#pragma once

#include <optional>
#include <vector>

#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::CustomSprite {

// The foreground segmentation of the cut-out's vision path: graph cuts seeded from the cut-out's
// own cues, worked out on a copy of at most segmentationSide pixels and brought back to the
// picture's size. One value from 0 to 1 per pixel of the picture, or none when nothing is found.
inline constexpr int segmentationSide = 512;
std::optional<std::vector<float>> segmentedForeground(const tessel::RGBAImage& image);

}  // namespace kettlemoor::CustomSprite
