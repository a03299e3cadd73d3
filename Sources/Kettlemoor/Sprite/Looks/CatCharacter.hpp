#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/PlaceholderCharacter.hpp"
#include "TesselCore/Cat/CatProfile.hpp"

namespace kettlemoor {

// A cat painted from its profile; shown under the profile's name. It is painted when its frames
// are first asked for, on the main thread.
class CatCharacter final : public AnimatedCharacter {
public:
    CatCharacter(std::string id, tessel::CatProfile profile, double pixelSize = 1)
        : id_(std::move(id)), profile_(std::move(profile)), pixelSize_(pixelSize) {}

    // One per built-in cat, with the id "cat-" and the preset's id.
    static const std::vector<std::shared_ptr<const CatCharacter>>& presets();
    // A 34 x 20 frame as an image that stays crisp at any size it is drawn.
    static SpriteImagePtr image(const tessel::Frame& rgba);

    std::string id() const override { return id_; }
    std::string displayName() const override { return profile_.name; }
    SpriteFrames frames(tessel::DogPose pose) const override;
    std::optional<SpriteFrames> frames(tessel::ExtraMotion extra) const override;
    PointSize imageSize() const override { return {34, 20}; }
    const tessel::CatProfile& profile() const { return profile_; }
    double pixelSize() const { return pixelSize_; }

private:
    struct Art {
        std::vector<SpriteFrames> poses;
        std::map<tessel::ExtraMotion, SpriteFrames> extras;
    };
    const Art& art() const;

    std::string id_;
    tessel::CatProfile profile_;
    double pixelSize_;
    mutable std::optional<Art> art_;
};

// The cats a user can choose, in catalogue order.
struct CatCatalog {
    static const std::vector<AnimatedCharacterPtr>& all();
    // The cat with exactly that id, or null; the placeholders are not searched.
    static AnimatedCharacterPtr character(const std::optional<std::string>& id);
    // What the character picker shows when no cat can be drawn.
    static const std::vector<PlaceholderCharacter>& placeholders();
};

}  // namespace kettlemoor
