#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// A character the user made from a photo or had drawn.
struct CustomCharacter {
    std::string id;  // a UUID in its canonical upper-case form
    std::string name;  // may be empty
    std::optional<tessel::PersonaStyle> voice;
    std::vector<std::string> cries;

    friend bool operator==(const CustomCharacter&, const CustomCharacter&) = default;

    // The name shown for a character whose name is empty; localised on first use.
    static const std::string& defaultName();
    // The canonical upper-case form of a UUID text (8-4-4-4-12 hexadecimal digits, either case),
    // or none for any other text.
    static std::optional<std::string> canonicalID(std::string_view text);
};

// The user's own characters.
class CustomCharacterStore {
public:
    explicit CustomCharacterStore(std::vector<CustomCharacter> characters = {})
        : characters_(std::move(characters)) {}

    static CustomCharacterStore& shared();

    const std::vector<CustomCharacter>& characters() const { return characters_; }
    // The character whose UUID the text names, or none for no text, a text that is no UUID, or
    // a UUID that matches no character.
    std::optional<CustomCharacter> character(const std::optional<std::string>& id) const;

private:
    std::vector<CustomCharacter> characters_;
};

}  // namespace kettlemoor
