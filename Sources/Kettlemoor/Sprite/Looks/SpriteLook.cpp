/*
 * Gathers everything that decides how a character is drawn, from the user's settings or from a
 * friend's look, and resolves it to a catalogue character. Both constructors fill the same
 * members, blank the names and keep an id only for the cat and original kinds. ready then reads
 * the character kind, id, style and colours to find the character and recolour it.
 */
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"

namespace kettlemoor {
namespace {

constexpr std::string_view twinSuffix = "-hd";

bool endsWithTwin(const std::string& id) { return id.ends_with(twinSuffix); }

// Gives nothing both when there is no id and when the map has no entry for it; otherwise a copy of
// the entry.
template <class Map>
std::optional<typename Map::mapped_type> entry(const Map& map, const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    const auto found = map.find(*id);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

tessel::DogProfile nameless(tessel::DogProfile profile) {
    profile.name.clear();
    return profile;
}

}  // namespace

SpriteLook::SpriteLook(const AppSettings& settings)
    : profile(nameless(settings.profile.get())),
      character(settings.shownCharacter()),
      custom(settings.activeCustom()),
      style(settings.renderStyle.get()),
      catalogue(OriginalCatalog::revision()) {
    using tessel::SpriteCharacter;
    if (custom) custom->name.clear();
    if (character == SpriteCharacter::original) {
        readyID = settings.originalID.get();
        colors = entry(settings.characterColors.get(), readyID);
    } else if (character == SpriteCharacter::cat) {
        readyID = settings.catID.get();
        cat = entry(settings.catLooks.get(), readyID);
    }
    // Comes last because the wardrobe key is computed from this object, whose other members must
    // already be set.
    outfit = Wardrobe::outfit(Wardrobe::key(*this), settings);
}

// Starts from the local settings so that the style and catalogue revision stay local, then
// overwrites the rest with the friend's values.
SpriteLook::SpriteLook(const FriendLook& friendLook, const AppSettings& settings) : SpriteLook(settings) {
    using tessel::SpriteCharacter;
    custom.reset();
    profile = nameless(friendLook.profile.value_or(tessel::DogProfile::defaultDog()));
    // A friend's custom character is shown as a dog, since no custom data is kept here.
    character = friendLook.character == SpriteCharacter::custom ? SpriteCharacter::dog : friendLook.character;
    const bool ready = character == SpriteCharacter::cat || character == SpriteCharacter::original;
    readyID = ready ? friendLook.id : std::nullopt;
    colors = character == SpriteCharacter::original ? friendLook.colors : std::nullopt;
    cat = character == SpriteCharacter::cat ? friendLook.cat : std::nullopt;
    // Carried unchecked: the sprite cache applies the local outfit rule when it draws.
    outfit = friendLook.outfit;
    // The local flag hides the method, hence this->. The lookup needs kind, id and colours in
    // place, so it runs at the end; an id the local catalogue cannot resolve falls back to the
    // dog, keeping profile and outfit.
    if (ready && !this->ready()) {
        character = SpriteCharacter::dog;
        readyID.reset();
        colors.reset();
        cat.reset();
    }
}

// Returns null for kinds other than cat and original, and for an id that is missing or not found.
AnimatedCharacterPtr SpriteLook::ready() const {
    using tessel::SpriteCharacter;
    if (!readyID) return nullptr;
    if (character == SpriteCharacter::original) {
        std::string id = *readyID;
        // Pixel style turns "fox-hd" into "fox" and illustration does the reverse, but only if the
        // catalogue holds the counterpart; otherwise the chosen id stands. readyID itself is
        // unchanged.
        if (style == RenderStyle::pixel && endsWithTwin(id)) {
            const auto base = id.substr(0, id.size() - twinSuffix.size());
            if (OriginalCatalog::character(base)) id = base;
        } else if (style == RenderStyle::illustration && !endsWithTwin(id)) {
            const auto twin = id + std::string(twinSuffix);
            if (OriginalCatalog::character(twin)) id = twin;
        }
        auto found = OriginalCatalog::character(id);
        // The colours were stored under the chosen id and are applied to whichever twin is shown.
        return found ? CharacterColors::apply(colors, std::move(found)) : nullptr;
    }
    if (character == SpriteCharacter::cat) {
        auto found = CatCatalog::character(readyID);
        return found ? CharacterColors::cat(std::move(found), cat) : nullptr;
    }
    return nullptr;
}

}  // namespace kettlemoor
