#pragma once

#include <map>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

// The look of a friend's character as the friend sent it; nothing in it has been checked.
struct FriendLook {
    tessel::SpriteCharacter character = tessel::SpriteCharacter::dog;
    std::optional<std::string> id;  // the cat's or original's id
    std::optional<tessel::DogProfile> profile;
    std::optional<std::map<std::string, tessel::RGBColor>> colors;
    std::optional<tessel::CatProfile> cat;
    std::optional<Outfit> outfit;
    std::optional<std::string> seat;

    friend bool operator==(const FriendLook&, const FriendLook&) = default;
};

}  // namespace kettlemoor
