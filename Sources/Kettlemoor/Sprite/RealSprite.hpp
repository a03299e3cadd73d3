#pragma once

#include <map>
#include <vector>

#include "Kettlemoor/Sprite/SpriteImage.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// A custom character in its photo look: smooth pictures per pose and extra motion, larger than
// the 68 x 40 pixel frames of the pixel look.
struct RealSprite {
    std::vector<std::vector<tessel::RGBAImage>> poses;  // DogPose order
    std::map<tessel::ExtraMotion, std::vector<tessel::RGBAImage>> extras;

    friend bool operator==(const RealSprite&, const RealSprite&) = default;

    // Seven frame lists of 34 x 20 x pixelSize points, with one bitmap per screen scale.
    std::vector<SpriteFrames> poseImages(double pixelSize, const std::vector<double>& scales) const;
    // The extra's frames in the same form; empty when the photo look has none.
    SpriteFrames extraImages(tessel::ExtraMotion extra, double pixelSize, const std::vector<double>& scales) const;

    static SpriteFrames images(const std::vector<tessel::RGBAImage>& pictures, double pixelSize,
                               const std::vector<double>& scales);
};

}  // namespace kettlemoor
