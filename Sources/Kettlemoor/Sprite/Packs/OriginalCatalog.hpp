#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"

namespace kettlemoor {

// The original characters a user can choose: the built-in ones, then the packs added at launch.
// Used on the main thread.
struct OriginalCatalog {
    static const std::vector<AnimatedCharacterPtr>& all();
    // Appends a character (a pack's).
    static void add(AnimatedCharacterPtr character);
    // Puts this list in place of the whole catalogue.
    static void replace(std::vector<AnimatedCharacterPtr> characters);
    // The original with exactly that id, or null.
    static AnimatedCharacterPtr character(const std::optional<std::string>& id);
};

}  // namespace kettlemoor
