#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

// A recolourable part of a character: the palette letters painted in its colour, the first one
// being the part's reference colour.
struct ColorPart {
    std::string id;
    std::string label;  // localised
    std::vector<std::string> keys;
    friend bool operator==(const ColorPart&, const ColorPart&) = default;
};

// The user's colour choices applied to characters. Each kind keeps its last result so that
// drawing the same choice again reuses the same character. Used on the main thread.
struct CharacterColors {
    using PartColors = std::map<std::string, tessel::RGBColor>;
    using Palette = tessel::FrameArt::Palette;

    // The recolourable parts by character id.
    static const std::map<std::string, std::vector<ColorPart>>& parts();

    // The character recoloured with its part colours when there are any and the character can be
    // recoloured; otherwise the character itself.
    static AnimatedCharacterPtr apply(const std::optional<PartColors>& colors, AnimatedCharacterPtr character);
    // The same without keeping the result.
    static AnimatedCharacterPtr recolored(AnimatedCharacterPtr character, const std::optional<PartColors>& colors);
    // Every letter of a chosen part moved to the chosen colour, keeping its offset in hue and its
    // ratio of brightness and saturation to the part's reference letter.
    static Palette palette(const Palette& palette, const std::vector<ColorPart>& parts, const PartColors& choice);
    // A text key of a choice: "|part=#RRGGBB" per part in ascending part order.
    static std::string signature(const std::optional<PartColors>& colors);
    // A text key of a character's current colours or cat look.
    static std::string look(const AnimatedCharacter& character);
    // The colour a palette gives a part; grey when its reference letter is missing.
    static tessel::RGBColor drawn(const ColorPart& part, const Palette& palette);
    // A cat redrawn with an edited look when the look differs from its own; otherwise the character.
    static AnimatedCharacterPtr cat(AnimatedCharacterPtr character, const std::optional<tessel::CatProfile>& look);
};

}  // namespace kettlemoor
