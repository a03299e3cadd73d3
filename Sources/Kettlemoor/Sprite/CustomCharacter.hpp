#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/RealSprite.hpp"
#include "Kettlemoor/Sprite/RenderStyle.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// How a custom character is drawn from its pictures: converted to pixel art or as the photos.
struct PhotoLook {
    enum class Style { real, pixel };
    Style style = Style::pixel;
    int size = 0;
    bool outline = false;
    friend bool operator==(const PhotoLook&, const PhotoLook&) = default;
};

class CustomCharacterStore;

// A character the user made from a photo or had drawn.
struct CustomCharacter {
    CustomCharacter() = default;
    CustomCharacter(std::string id, std::string name, std::optional<tessel::PersonaStyle> voice = std::nullopt,
                    std::vector<std::string> cries = {})
        : id(std::move(id)), name(std::move(name)), voice(std::move(voice)), cries(std::move(cries)) {}

    std::string id;  // a UUID in its canonical upper-case form
    std::string name;  // may be empty
    std::optional<tessel::PersonaStyle> voice;
    std::vector<std::string> cries;
    bool lightRim = false;
    bool flipped = false;
    bool chibi = false;
    // Its own frames per pose: 34 x 20 pixels, or 68 x 40 at double resolution.
    std::vector<std::vector<tessel::Frame>> frames;
    std::optional<tessel::FrameArt> art;  // present for characters drawn as frame art
    PhotoLook look;
    std::optional<RealSprite> real;  // present exactly while shown in the photo look

    friend bool operator==(const CustomCharacter&, const CustomCharacter&) = default;

    // The character in the look the style asks for.
    CustomCharacter styled(RenderStyle style, const CustomCharacterStore& store) const;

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
