#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// A character that is not painted procedurally: a cat, a built-in original, a pack's character.
class AnimatedCharacter {
public:
    virtual ~AnimatedCharacter() = default;

    virtual std::string id() const = 0;
    virtual std::string displayName() const = 0;
    // Its own speaking style, when it has one.
    virtual std::optional<tessel::PersonaStyle> voice() const { return std::nullopt; }
    // Its own cry words; empty when it has none.
    virtual std::vector<std::string> cries() const { return {}; }
};

using AnimatedCharacterPtr = std::shared_ptr<const AnimatedCharacter>;

}  // namespace kettlemoor
