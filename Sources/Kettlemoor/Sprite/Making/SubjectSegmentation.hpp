#pragma once

#include <optional>
#include <vector>

#include "Kettlemoor/Sprite/Making/PortraitFaces.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::CustomSprite {

// What a foreground segmentation found: one value from 0 to 1 per pixel of the picture (0.5 or
// more is subject), and the faces that guided it, in the picture's pixels.
struct Foreground {
    std::vector<float> values;
    std::vector<PortraitFace> faces;
};

// The foreground segmentation of the cut-out's vision path: graph cuts seeded from the faces in
// the picture and the cut-out's own cues, worked out on a copy of at most segmentationSide pixels
// and brought back to the picture's size. None when nothing is found.
inline constexpr int segmentationSide = 512;
std::optional<Foreground> segmentedForeground(const tessel::RGBAImage& image);

}  // namespace kettlemoor::CustomSprite
