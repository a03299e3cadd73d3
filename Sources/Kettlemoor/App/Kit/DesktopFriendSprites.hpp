#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

class AppSettings;
class AssistantSettings;

// The body and the voice of a desktop character (the meadow and hanging friends, the clones, the
// click games, play mode) from an optional catalogue id. No id, or one the catalogue of originals
// does not hold (a cat, a photo character, a typo), stands for the user's own character as the
// settings show it. An original may come in a pixel drawing under its id and a smooth one under
// the id plus "-hd"; the render style picks between them. Nothing is kept between calls: every
// cache() renders a whole new set, so callers keep theirs. Main thread.
struct DesktopFriendSprites {
    static DogSpriteCache cache(const std::optional<std::string>& character, double pixelSize);
    static tessel::Persona persona(const std::optional<std::string>& character);

    // The same over explicit settings, for tests and callers that hold their own.
    static DogSpriteCache cache(const std::optional<std::string>& character, double pixelSize,
                                const AppSettings& settings);
    static tessel::Persona persona(const std::optional<std::string>& character, const AppSettings& settings,
                                   const AssistantSettings& assistant);

    // The drawing the style asks for: under pixel an "-hd" id falls back to its pixel original,
    // under illustration a pixel id moves to its "-hd" drawing, each only when the catalogue holds
    // that other id; auto keeps the id as given.
    static std::string variant(const std::string& id, RenderStyle style);
};

}  // namespace kettlemoor
