#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/FrameArt.hpp"

namespace kettlemoor {

// A built-in original character: pixel art shipped with the program, painted from its letter
// palette. Its images, made on first use of each pose or motion, draw the dark-bar variant under
// the dark appearance.
class OriginalCharacterSet2 final : public PaletteCharacter {
public:
    // Paints the art at once; a given palette replaces the art's own as a whole.
    OriginalCharacterSet2(std::string id, std::string displayName, std::string specialName, std::string blurb,
                          std::string json, const std::optional<tessel::FrameArt::Palette>& palette);

    // One per built-in original, in order, with its own palette.
    static const std::vector<std::shared_ptr<const OriginalCharacterSet2>>& all();
    static std::shared_ptr<const OriginalCharacterSet2> named(const std::string& id);

    std::string id() const override { return id_; }
    std::string displayName() const override { return displayName_; }
    SpriteFrames frames(tessel::DogPose pose) const override;
    std::optional<SpriteFrames> frames(tessel::ExtraMotion extra) const override;
    PointSize imageSize() const override { return {34, 20}; }
    std::optional<std::string> specialTitle() const override { return specialName_; }
    std::optional<std::string> previewBlurb() const override { return blurb_; }

    tessel::FrameArt::Palette palette() const override { return palette_; }
    // The same character, keeping its id, painted with another palette.
    AnimatedCharacterPtr recolored(const tessel::FrameArt::Palette& palette) const override;

    const std::vector<std::vector<tessel::Frame>>& poseRGBA() const { return poseRGBA_; }
    const std::map<tessel::ExtraMotion, std::vector<tessel::Frame>>& extraRGBA() const { return extraRGBA_; }
    tessel::PixelColor outline() const { return outline_; }

private:
    // The images of one pose or motion's frames, made when they are first asked for: the picker
    // asks every original for its walk alone, and the shared originals keep what they made.
    SpriteFrames images(const std::vector<tessel::Frame>& frames) const;

    std::string id_, displayName_, specialName_, blurb_, json_;
    std::vector<std::vector<tessel::Frame>> poseRGBA_;
    std::map<tessel::ExtraMotion, std::vector<tessel::Frame>> extraRGBA_;
    tessel::PixelColor outline_;
    tessel::FrameArt::Palette palette_;
    mutable std::vector<std::optional<SpriteFrames>> poseImages_;
    mutable std::map<tessel::ExtraMotion, SpriteFrames> extraImages_;
};

}  // namespace kettlemoor
