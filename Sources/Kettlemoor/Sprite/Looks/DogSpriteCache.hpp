#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

class AppSettings;
struct SpriteLook;

// Every frame of one character at one pixel size (points per art cell), rendered once and never
// changed: the poses, the extra motions with their further takes and lines, the frame timing and
// whether the art is smooth. Holders share one cache per look and pixel size.
class DogSpriteCache {
public:
    using PoseFrames = std::vector<std::vector<tessel::Frame>>;

    // The cache the look selects: a photo-look custom character, a cat or original, or the dog
    // (with a custom character's own frames when there is one).
    DogSpriteCache(const SpriteLook& look, double pixelSize);
    // The procedural dog of the profile, or the custom frames when given.
    DogSpriteCache(const tessel::DogProfile& profile, const std::optional<PoseFrames>& custom, double pixelSize,
                   RenderStyle style, const std::optional<Outfit>& outfit);
    // An animated character. Without an outfit given, it wears what the settings keep for its id.
    DogSpriteCache(const AnimatedCharacter& character, double pixelSize, RenderStyle style,
                   const std::optional<std::optional<Outfit>>& outfit, const AppSettings& settings);
    DogSpriteCache(const AnimatedCharacter& character, double pixelSize, RenderStyle style,
                   const std::optional<std::optional<Outfit>>& outfit = std::nullopt);
    // A custom character in its photo look.
    DogSpriteCache(const RealSprite& real, double pixelSize, const std::optional<Outfit>& outfit);

    PointSize imageSize() const { return imageSize_; }
    bool smooth() const { return smooth_; }

    // The frames of the take when the character has the extra, else the pose's.
    SpriteFrames frames(tessel::DogPose pose, std::optional<tessel::ExtraMotion> extra, int variant) const;
    // Takes of the extra, the base take included; 0 when the character lacks it.
    int takeCount(tessel::ExtraMotion extra) const;
    std::vector<std::string> lines(tessel::ExtraMotion extra, int variant) const;
    double frameDuration(tessel::DogPose pose, double cpu, std::optional<tessel::ExtraMotion> extra) const;

    // The screen scales bitmaps are made for at a pixel size.
    static std::vector<double> scales(double pixelSize);

private:
    void buildDog(const tessel::DogProfile& profile, const std::optional<PoseFrames>& custom, double pixelSize,
                  RenderStyle style, const std::optional<Outfit>& outfit);
    void buildAnimated(const AnimatedCharacter& character, double pixelSize, RenderStyle style,
                       const std::optional<Outfit>& outfit);
    void buildReal(const RealSprite& real, double pixelSize, const std::optional<Outfit>& outfit);

    PointSize imageSize_;
    std::vector<SpriteFrames> framesByPose_;
    std::map<tessel::ExtraMotion, SpriteFrames> extras_;
    std::map<tessel::ExtraMotion, std::vector<SpriteFrames>> takes_;
    std::map<tessel::ExtraMotion, std::vector<std::vector<std::string>>> takeLines_;
    std::map<std::string, double> seconds_;
    bool smooth_ = false;
};

}  // namespace kettlemoor
