// Sprite/Looks holds looks, the character's settings, the sprite cache, colours, render styles,
// previews, the desktop kit's display options.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// A size in points.
struct PointSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const PointSize&, const PointSize&) = default;
};

// A character that is not painted procedurally: a cat, a built-in original, a pack's character,
// a placeholder. Frames are made on first request and kept; every frame is imageSize() points.
class AnimatedCharacter {
public:
    virtual ~AnimatedCharacter() = default;

    virtual std::string id() const = 0;
    virtual std::string displayName() const = 0;
    // The frames of a pose in playing order; every pose answers, possibly with no frames.
    virtual SpriteFrames frames(tessel::DogPose pose) const = 0;
    // The base take of an extra motion, or none when the character lacks it.
    virtual std::optional<SpriteFrames> frames(tessel::ExtraMotion extra) const = 0;
    virtual PointSize imageSize() const = 0;

    virtual std::optional<std::string> specialTitle() const { return std::nullopt; }
    virtual std::optional<std::string> previewBlurb() const { return std::nullopt; }
    // Seconds per frame by pose or extra name; a missing key leaves the timing to the sprite cache.
    virtual std::map<std::string, double> frameSeconds() const { return {}; }
    virtual bool smooth() const { return false; }
    // Art pixels per point.
    virtual int artDensity() const { return 1; }
    // Its own speaking style, when it has one.
    virtual std::optional<tessel::PersonaStyle> voice() const { return std::nullopt; }
    // Its own cry words; empty when it has none.
    virtual std::vector<std::string> cries() const { return {}; }
    // Every take of an extra, the base take first; empty exactly when the extra is missing.
    virtual std::vector<SpriteFrames> extraVariants(tessel::ExtraMotion extra) const {
        auto base = frames(extra);
        if (!base) return {};
        return {std::move(*base)};
    }
    // What the character may say while playing a take (0 is the base take).
    virtual std::vector<std::string> lines(tessel::ExtraMotion, int) const { return {}; }
};

using AnimatedCharacterPtr = std::shared_ptr<const AnimatedCharacter>;

// A character drawn from a letter palette, which can be drawn again with another one.
class PaletteCharacter : public AnimatedCharacter {
public:
    virtual tessel::FrameArt::Palette palette() const = 0;
    virtual AnimatedCharacterPtr recolored(const tessel::FrameArt::Palette& palette) const = 0;
};

}  // namespace kettlemoor
