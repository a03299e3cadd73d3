#pragma once

#include <map>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/AnimatedCharacter.hpp"
#include "TesselCore/CatProfile.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

// The user's colour choices applied to characters.
struct CharacterColors {
    using PartColors = std::map<std::string, tessel::RGBColor>;

    // The character recoloured with its part colours when there are any and the character can be
    // recoloured; otherwise the character itself.
    static AnimatedCharacterPtr apply(const std::optional<PartColors>& colors, AnimatedCharacterPtr character);
    // A cat redrawn with an edited look when the look differs from its own; otherwise the character.
    static AnimatedCharacterPtr cat(AnimatedCharacterPtr character, const std::optional<tessel::CatProfile>& look);
};

}  // namespace kettlemoor
