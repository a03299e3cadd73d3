#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"

namespace kettlemoor {

// The record of a character folder, its "character.json".
struct CustomCharacterMeta {
    std::int64_t version = 1;
    std::string id;  // a UUID in either case; its upper-case text names the folder
    std::string name;
    bool lightRim = false;
    bool flipped = false;
    std::optional<bool> chibi;  // absent reads as on
    double created = 0;         // seconds since 1970 UTC; stored in whole seconds
    std::int64_t canvasWidth = 68;
    std::int64_t canvasHeight = 40;
    std::vector<std::int64_t> frameCounts;
    std::vector<CustomSlot> slots;
    std::optional<std::string> kind;  // only "frames" has a meaning
    std::optional<PhotoLook> look;
    std::optional<std::vector<CustomSlot>> aiSlots;
    std::optional<std::string> persona;
    std::optional<std::vector<std::string>> cries;

    friend bool operator==(const CustomCharacterMeta&, const CustomCharacterMeta&) = default;

    bool isFrameArt() const { return kind == "frames"; }

    // Pretty-printed JSON with sorted keys. Throws CharacterFileError (fileWriteUnknown) for a
    // text that is not UTF-8.
    std::string encoded() const;
    // None for anything but an object with every required key of the right type, known slot
    // names and look values, a UUID id and a created time of the form YYYY-MM-DDTHH:MM:SSZ.
    static std::optional<CustomCharacterMeta> decoded(std::string_view text);
};

}  // namespace kettlemoor
