#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

class AppSettings;

// Which character is drawn and how it looks. Holders keep the look next to their sprite cache and
// build a new cache only when a fresh look differs, so names, which never change a frame, are
// left blank.
struct SpriteLook {
    tessel::DogProfile profile;
    tessel::SpriteCharacter character = tessel::SpriteCharacter::dog;
    std::optional<CustomCharacter> custom;
    std::optional<std::string> readyID;  // the chosen original's or cat's id
    std::optional<std::map<std::string, tessel::RGBColor>> colors;  // an original's part colours
    std::optional<tessel::CatProfile> cat;  // the chosen cat's edited look
    RenderStyle style = RenderStyle::auto_;
    std::optional<Outfit> outfit;
    // The originals' catalogue as the look was read: a pack imported again keeps its id but not
    // its frames.
    std::uint64_t catalogue = 0;

    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;

    // The look the settings select.
    explicit SpriteLook(const AppSettings& settings);
    // A friend's character in the local render style; one this program cannot draw is the
    // friend's dog.
    SpriteLook(const FriendLook& friendLook, const AppSettings& settings);

    // The cat or original to draw, recoloured or in its edited look; none for the dog and custom
    // characters and for ids the catalogues lack.
    AnimatedCharacterPtr ready() const;
};

}  // namespace kettlemoor
