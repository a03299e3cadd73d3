// App/Play holds play mode with its players, keys and platforms, the star game, network play,
// the second player's looks and the stun rule.
#include "Kettlemoor/App/Play/P2Character.hpp"

#include <algorithm>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double thumbnailPixelSize = 2;

// "cat:" taken off "cat:abc" leaves "abc"; an id of another kind gives none, which is how look()
// tells the kinds apart.
std::optional<std::string> after(const std::string& id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    return id.substr(prefix.size());
}

// Hands back a copy of the value, or none for a missing key, so a character without stored
// settings keeps that part of its look unset.
template <class Map>
std::optional<typename Map::mapped_type> entry(const Map& map, const std::string& id) {
    const auto found = map.find(id);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

// The base look with every trace of its own character removed, ready to be dressed as another.
SpriteLook bare(SpriteLook look, tessel::SpriteCharacter character) {
    // The look arrives by value, so the caller's base stays as it was; whatever is not reset here
    // carries over from it.
    look.character = character;
    look.custom.reset();
    look.readyID.reset();
    look.colors.reset();
    look.cat.reset();
    return look;
}

}  // namespace

// Both are kept as references, so they must outlive this object.
P2Character::P2Character(const AppSettings& settings, const CustomCharacterStore& customs)
    : settings_(settings), customs_(customs) {}

P2Character& P2Character::shared() {
    static P2Character character(AppSettings::shared(), CustomCharacterStore::shared());
    return character;
}

std::vector<P2Choice> P2Character::choices(const AppSettings& settings, const CustomCharacterStore& customs) {
    const auto& hidden = settings.hiddenCharacters.get();
    // The empty id goes in directly, not through offer, so hiding characters cannot remove it and
    // the list is never empty.
    std::vector<P2Choice> choices{{"", tessel::L("1P와 같은 캐릭터")}};
    auto offer = [&](std::string_view prefix, const std::string& id, std::string name) {
        // Hidden ids are stored without the kind prefix, so the bare id is compared and the prefix
        // is added afterwards.
        if (std::find(hidden.begin(), hidden.end(), id) != hidden.end()) return;
        choices.push_back({std::string(prefix) + id, std::move(name)});
    };
    for (const auto& preset : tessel::DogProfile::presets()) offer(dogPrefix, preset.id, preset.name);
    for (const auto& cat : CatCatalog::all()) offer(catPrefix, cat->id(), cat->displayName());
    for (const auto& original : OriginalCatalog::all()) offer(originalPrefix, original->id(), original->displayName());
    for (const auto& custom : customs.characters()) {
        offer(customPrefix, custom.id, customs.shownName(custom));
    }
    return choices;
}

// The prefix picks the branch, and each branch starts from bare() and finishes in dressed(). An id
// that names nothing known ends at base, so a deleted character or a stale stored id still gives a
// usable look.
SpriteLook P2Character::look(const std::string& id, const SpriteLook& base, const AppSettings& settings,
                             const CustomCharacterStore& customs) {
    using tessel::SpriteCharacter;
    const auto& hidden = settings.hiddenCharacters.get();
    auto dressed = [&](SpriteLook look, const std::string& ownID) {
        // A hidden character is offered nowhere, so a stale choice of one falls back to player 1.
        if (std::find(hidden.begin(), hidden.end(), ownID) != hidden.end()) return base;
        // The wardrobe key is taken from the finished look, so the character and its id must be
        // set before this runs; otherwise the outfit would be looked up for the wrong character.
        look.outfit = Wardrobe::outfit(Wardrobe::key(look), settings);
        return look;
    };
    if (const auto dog = after(id, dogPrefix)) {
        const auto& presets = tessel::DogProfile::presets();
        const auto preset = std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.id == *dog; });
        if (preset == presets.end()) return base;
        SpriteLook look = bare(base, SpriteCharacter::dog);
        look.profile = preset->profile;
        look.profile.name.clear();
        return dressed(std::move(look), *dog);
    }
    // The catalog is asked as well, so an unknown cat id matches no later prefix either and falls
    // through to base.
    if (const auto cat = after(id, catPrefix); cat && CatCatalog::character(*cat)) {
        SpriteLook look = bare(base, SpriteCharacter::cat);
        look.readyID = *cat;
        look.cat = entry(settings.catLooks.get(), *cat);
        return dressed(std::move(look), *cat);
    }
    if (const auto original = after(id, originalPrefix); original && OriginalCatalog::character(*original)) {
        SpriteLook look = bare(base, SpriteCharacter::original);
        look.readyID = *original;
        look.colors = entry(settings.characterColors.get(), *original);
        return dressed(std::move(look), *original);
    }
    if (const auto customID = after(id, customPrefix)) {
        auto custom = customs.character(*customID);
        if (!custom) return base;
        // Copied out before custom is moved into the look, because dressed() still needs the id
        // afterwards.
        const std::string ownID = custom->id;
        SpriteLook look = bare(base, SpriteCharacter::custom);
        custom->name.clear();
        look.custom = std::move(custom);
        return dressed(std::move(look), ownID);
    }
    return base;
}

// The look is worked out on each call, since a new outfit or colour can change it under the same
// id; only the drawing is saved when both id and look match the kept ones.
SpriteImagePtr P2Character::thumbnail(const std::string& id) {
    const SpriteLook base(settings_);
    SpriteLook wanted = look(id, base, settings_, customs_);
    if (kept_ && kept_->id == id && kept_->look == wanted) return kept_->image;

    const DogSpriteCache cache(wanted, thumbnailPixelSize);
    const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    // front() must not be called on an empty list, so no frames gives an empty 0 by 0 picture.
    SpriteImagePtr image = frames.empty() ? SpriteImage::bitmaps(0, 0, {}) : frames.front();
    // Compares looks, not ids, so an id that fell back to base is tinted as well. It has to come
    // before wanted is moved into kept_.
    if (wanted == base) image = PlayMode::tinted(image, PlayMode::p2Tint);
    kept_ = Kept{id, std::move(wanted), image};
    return image;
}

QAction* P2Character::menuItem(PlayMode& play) const {
    // With nothing stored the current id is empty, which checks the first item, the first player's
    // character.
    const std::string current = play.store().string(PlayMode::p2CharacterKey).value_or("");
    std::vector<QAction*> items;
    for (const P2Choice& choice : choices()) {
        // The id is copied into the action because the list of choices is gone once this returns.
        // play is held by reference and must outlive the menu item.
        items.push_back(FriendMenu::item(choice.name, choice.id == current, [&play, id = choice.id] { play.chooseP2(id); }));
    }
    return FriendMenu::submenu(tessel::L("2P 캐릭터"), items);
}

}  // namespace kettlemoor
