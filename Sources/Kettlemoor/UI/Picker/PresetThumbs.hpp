#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

class CustomCharacterStore;

// The still pictures of the character picker: the first walk frame at twice the sprite size
// (68 x 40 points for the built-in characters), never wearing an outfit. Building a sprite cache
// is costly and the picker redraws dozens of cells, so each kind of picture is kept process-wide
// until the render style changes. Every call passes the style the pictures are wanted in.
// Main thread only.
struct PresetThumbs {
    PresetThumbs() = delete;

    // Drops every kept picture when the style differs from the one they were drawn in.
    static void sync(RenderStyle style);

    // The user's own dog; only the last profile asked for is kept.
    static SpriteImagePtr dog(const tessel::DogProfile& profile, RenderStyle style);
    // A breed, kept by the preset's id.
    static SpriteImagePtr image(const tessel::DogPreset& preset, RenderStyle style);
    // A cat, original, pack or placeholder, recoloured with part colours and, for a cat, drawn
    // with a stored look; kept by id, colours and look. A character without walk frames gives
    // an empty 68 x 40 picture.
    static SpriteImagePtr ready(const AnimatedCharacterPtr& character,
                                const std::optional<CharacterColors::PartColors>& colors,
                                const std::optional<tessel::CatProfile>& cat, RenderStyle style);
    // A custom character restyled from its pictures in the store; kept by id while its frames
    // stay the same.
    static SpriteImagePtr custom(const CustomCharacter& character, const CustomCharacterStore& store,
                                 RenderStyle style);

    // The key ready() keeps a picture under.
    static std::string readyKey(const std::string& id, const std::optional<CharacterColors::PartColors>& colors,
                                const std::optional<tessel::CatProfile>& cat);
    // Drops the ready-made pictures of a character whose art was replaced under the same id
    // (a pet sheet imported again).
    static void forget(const std::string& id);
};

}  // namespace kettlemoor
