#pragma once

#include <string>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"

namespace kettlemoor {

// A cat's id and name drawn as one of the built-in dogs, for the character picker when no cat can
// be drawn. Its frames come from a fresh sprite cache on every call.
struct PlaceholderCharacter final : AnimatedCharacter {
    PlaceholderCharacter(std::string id, std::string displayName, std::string look)
        : id_(std::move(id)), displayName_(std::move(displayName)), look_(std::move(look)) {}

    std::string id() const override { return id_; }
    std::string displayName() const override { return displayName_; }
    // The dog preset it is drawn as; an unknown one draws the default dog.
    const std::string& look() const { return look_; }
    SpriteFrames frames(tessel::DogPose pose) const override;
    std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
    PointSize imageSize() const override { return {34, 20}; }

private:
    std::string id_;
    std::string displayName_;
    std::string look_;
};

}  // namespace kettlemoor
