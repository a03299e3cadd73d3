/*
 * Makes the picker's still pictures and keeps them in one process-wide Kept. Each picture call
 * first runs sync, which empties everything when the style has changed, then looks for a kept
 * picture and draws only on a miss. Dogs, breeds and custom characters are drawn through a
 * temporary DogSpriteCache, from which only the first walk frame is kept; ready-made characters
 * are recoloured, restyled and scaled from a single still. Nothing here locks, so the calls must
 * stay on the main thread.
 */
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"

namespace kettlemoor {
namespace {

constexpr double thumbPixelSize = 2;

struct Kept {
    RenderStyle style = RenderStyle::auto_;
    std::map<std::string, SpriteImagePtr> cache;
    std::optional<std::pair<tessel::DogProfile, SpriteImagePtr>> current;
    // The frames are kept beside the picture so that an edited character is noticed although its
    // id is unchanged.
    std::map<std::string, std::pair<std::vector<std::vector<tessel::Frame>>, SpriteImagePtr>> customs;
    std::map<std::string, SpriteImagePtr> readies;
};

Kept& kept() {
    static Kept instance;
    return instance;
}

// An empty list and a null first frame both give the blank 68 x 40 picture, so callers need no
// null check.
SpriteImagePtr firstWalk(const DogSpriteCache& cache) {
    const SpriteFrames frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    if (frames.empty() || !frames.front()) return SpriteImage::bitmaps(68, 40, {});
    return frames.front();
}

SpriteImagePtr drawDog(const tessel::DogProfile& profile, RenderStyle style) {
    return firstWalk(DogSpriteCache(profile, std::nullopt, thumbPixelSize, style, std::nullopt));
}

// A pack's walk would be read from its folder: its still is the frame kept since the start.
SpriteImagePtr stillOf(const AnimatedCharacter& character) {
    // Must come before the call to frames, which would load the walk just to show one picture of
    // it.
    if (const auto* pack = dynamic_cast<const CharacterPack*>(&character)) return pack->still();
    const SpriteFrames walk = character.frames(tessel::DogPose::walk);
    return walk.empty() ? nullptr : walk.front();
}

// A fixed style decides by itself; only auto_ follows how the character was drawn. The last return
// serves a value outside the enumerators.
bool smoothScaling(RenderStyle style, bool drawnSmooth) {
    switch (style) {
        case RenderStyle::illustration: return true;
        case RenderStyle::pixel: return false;
        case RenderStyle::auto_: return drawnSmooth;
    }
    return drawnSmooth;
}

}  // namespace

void PresetThumbs::sync(RenderStyle style) {
    Kept& k = kept();
    if (k.style == style) return;
    // Assigning in place keeps the one instance where it is; callers take their references into it
    // after sync, so they look at the emptied maps.
    k = Kept{};
    k.style = style;
}

SpriteImagePtr PresetThumbs::dog(const tessel::DogProfile& profile, RenderStyle style) {
    sync(style);
    auto& current = kept().current;
    // One slot is enough for one dog: a different profile misses and overwrites it.
    if (current && current->first == profile) return current->second;
    SpriteImagePtr image = drawDog(profile, style);
    current = std::pair{profile, image};
    return image;
}

SpriteImagePtr PresetThumbs::image(const tessel::DogPreset& preset, RenderStyle style) {
    sync(style);
    auto& cache = kept().cache;
    if (const auto found = cache.find(preset.id); found != cache.end()) return found->second;
    SpriteImagePtr image = drawDog(preset.profile, style);
    cache.emplace(preset.id, image);
    return image;
}

// The look is added as JSON after a bar, so two looks of the same cat get separate pictures.
// forget relies on the id standing first.
std::string PresetThumbs::readyKey(const std::string& id, const std::optional<CharacterColors::PartColors>& colors,
                                   const std::optional<tessel::CatProfile>& cat) {
    std::string key = id + CharacterColors::signature(colors);
    if (cat) key += "|" + nlohmann::json(*cat).dump();
    return key;
}

SpriteImagePtr PresetThumbs::ready(const AnimatedCharacterPtr& character,
                                   const std::optional<CharacterColors::PartColors>& colors,
                                   const std::optional<tessel::CatProfile>& cat, RenderStyle style) {
    sync(style);
    auto& readies = kept().readies;
    const std::string key = readyKey(character->id(), colors, cat);
    if (const auto found = readies.find(key); found != readies.end()) return found->second;

    // The colours go on before the cat's look, and both before the still is taken, so the still
    // shows them.
    const AnimatedCharacterPtr drawn = CharacterColors::cat(CharacterColors::recolored(character, colors), cat);
    const SpriteImagePtr first = stillOf(*drawn);
    SpriteImagePtr image;
    if (!first) {
        image = SpriteImage::bitmaps(68, 40, {});
    } else {
        // Restyled at its own size first and then doubled, with smooth or hard edges as the style
        // asks.
        const SpriteImagePtr styled = RenderStyleArt::restyle(style, first, drawn->smooth(), drawn->artDensity());
        image = SpriteImage::scaled(styled, 2, smoothScaling(style, drawn->smooth()));
    }
    // The blank picture is kept as well, so a character without a walk is not tried again on every
    // redraw.
    readies.emplace(key, image);
    return image;
}

SpriteImagePtr PresetThumbs::custom(const CustomCharacter& character, const CustomCharacterStore& store,
                                    RenderStyle style) {
    sync(style);
    auto& customs = kept().customs;
    // Compared with the character's own frames, not the styled ones, so a hit skips the restyling
    // too. A mismatch falls through and insert_or_assign replaces the old entry.
    if (const auto found = customs.find(character.id);
        found != customs.end() && found->second.first == character.frames) {
        return found->second.second;
    }
    const CustomCharacter styled = character.styled(style, store);
    const SpriteImagePtr image =
        styled.real ? firstWalk(DogSpriteCache(*styled.real, thumbPixelSize, std::nullopt))
                    : firstWalk(DogSpriteCache(tessel::DogProfile::defaultDog(), styled.frames, thumbPixelSize, style,
                                               std::nullopt));
    customs.insert_or_assign(character.id, std::pair{character.frames, image});
    return image;
}

// The id must match whole, up to the end of the key or a bar: "fox" drops "fox" and "fox|..." but
// leaves "fox2". The other kinds of picture stay.
void PresetThumbs::forget(const std::string& id) {
    auto& readies = kept().readies;
    std::erase_if(readies, [&](const auto& entry) {
        const std::string& key = entry.first;
        return key.size() >= id.size() && key.compare(0, id.size(), id) == 0 &&
               (key.size() == id.size() || key[id.size()] == '|');
    });
}

}  // namespace kettlemoor
