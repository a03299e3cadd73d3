#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The original characters a user can choose: the built-in ones, then the packs added at launch.
// Used on the main thread.
struct OriginalCatalog {
    static const std::vector<AnimatedCharacterPtr>& all();
    // Appends a character (a pack's).
    static void add(AnimatedCharacterPtr character);
    // Puts this list in place of the whole catalogue.
    static void replace(std::vector<AnimatedCharacterPtr> characters);
    // Puts a character last, in place of the one of its id when there is one (a pack imported
    // again), and announces it on changed().
    static void put(AnimatedCharacterPtr character);
    // Counts every change of the list. The same id may draw differently after one, so holders
    // of frames compare the revision as well as the id.
    static std::uint64_t revision();
    // After put(): the desktop's characters redraw from the catalogue.
    static platform::Signal<>& changed();
    // The original with exactly that id, or null.
    static AnimatedCharacterPtr character(const std::optional<std::string>& id);
};

}  // namespace kettlemoor
