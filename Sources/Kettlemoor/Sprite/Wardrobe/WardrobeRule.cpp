/*
 * Decides which stored outfit belongs to the shown character and whether it may be worn. key names
 * the settings entry, outfit looks it up, and worn drops it when it sets no item or the wardrobe
 * is not available.
 */
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"

namespace kettlemoor {
namespace {

// An illustration twin wears the outfit of its pixel sibling.
std::string_view withoutTwin(std::string_view key) {
    return key.ends_with("-hd") ? key.substr(0, key.size() - 3) : key;
}

}  // namespace

// A ready character uses its id without the twin suffix, a custom one its id behind "custom:".
// Whatever lacks an id falls back to "dog".
std::string Wardrobe::key(const SpriteLook& look) {
    using tessel::SpriteCharacter;
    switch (look.character) {
        case SpriteCharacter::cat:
        case SpriteCharacter::original:
            return look.readyID ? std::string(withoutTwin(*look.readyID)) : "dog";
        case SpriteCharacter::custom:
            if (look.custom) return "custom:" + look.custom->id;
            break;
        case SpriteCharacter::dog: break;
    }
    return "dog";
}

bool Wardrobe::isAvailable() {
    if (SocialQA::active) return true;
    // The pointer is null until the test is set, which counts as closed.
    return pluginOpen && pluginOpen();
}

std::optional<Outfit> Wardrobe::worn(const std::optional<Outfit>& outfit) {
    if (!outfit || !setsItem(*outfit) || !isAvailable()) return std::nullopt;
    return outfit;
}

std::optional<Outfit> Wardrobe::outfit(std::string_view key, const AppSettings& settings) {
    const auto& outfits = settings.outfits.get();
    // Strips the suffix here too, so the key of a twin finds its sibling's entry.
    const auto found = outfits.find(std::string(withoutTwin(key)));
    if (found == outfits.end()) return std::nullopt;
    return worn(found->second);
}

}  // namespace kettlemoor
