#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

class CustomCharacterStore;

// A character the user made from pictures or had drawn.
struct CustomCharacter {
    CustomCharacter() = default;
    CustomCharacter(std::string id, std::string name, std::optional<tessel::PersonaStyle> voice = std::nullopt,
                    std::vector<std::string> cries = {})
        : id(std::move(id)), name(std::move(name)), voice(std::move(voice)), cries(std::move(cries)) {}

    std::string id;    // a UUID in its canonical upper-case form
    std::string name;  // may be empty
    std::optional<tessel::PersonaStyle> voice;  // never auto
    std::vector<std::string> cries;
    bool lightRim = false;
    bool flipped = false;
    bool chibi = false;
    double created = 0;  // seconds since 1970 UTC
    // Its own frames per pose: 34 x 20 pixels, or 68 x 40 at double resolution.
    std::vector<std::vector<tessel::Frame>> frames;
    std::optional<tessel::FrameArt> art;  // present for characters drawn as frame art
    PhotoLook look;
    std::optional<RealSprite> real;  // present exactly while shown in the photo look

    friend bool operator==(const CustomCharacter&, const CustomCharacter&) = default;

    // Wider than 68 or higher than 40 pixels: only such pictures can be shown in the photo look.
    static bool exceedsCanvas(const tessel::RGBAImage& picture);

    struct Rendered {
        std::vector<std::vector<tessel::Frame>> frames;
        std::optional<RealSprite> real;
    };
    // The frames of these pictures in the look: the photo look when it is asked for and a picture
    // is larger than 68 x 40, else the pixel look.
    static Rendered render(const std::map<CustomSlot, tessel::RGBAImage>& inputs, const PhotoLook& look, bool chibi,
                           bool lightRim, bool flipped);

    // The character in the look the style asks for, drawn again from its stored pictures. The
    // last answer is remembered, so asking again for the same character and style is cheap.
    CustomCharacter styled(RenderStyle style, const CustomCharacterStore& store) const;

    // The name shown for a character whose name is empty, the number-th of them in its store
    // ("나만의 캐릭터", then "나만의 캐릭터 2"...); the section the characters sit under has a
    // heading of its own.
    static std::string defaultName(std::size_t number = 1);
};

}  // namespace kettlemoor

// Whoever works with the record works with its store.
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
