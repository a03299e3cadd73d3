/*
 * Builds the preset cats once, on first use, and looks them up by id; the catalogue shares the
 * same objects through base class pointers, so a cat found there is the preset itself.
 */
#include "Kettlemoor/Sprite/CatCharacter.hpp"

#include <algorithm>

namespace kettlemoor {

const std::vector<std::shared_ptr<const CatCharacter>>& CatCharacter::presets() {
    static const auto cats = [] {
        std::vector<std::shared_ptr<const CatCharacter>> made;
        for (const auto& preset : tessel::CatProfile::presets()) {
            made.push_back(std::make_shared<const CatCharacter>("cat-" + preset.id, preset.profile));
        }
        return made;
    }();
    return cats;
}

const std::vector<AnimatedCharacterPtr>& CatCatalog::all() {
    static const std::vector<AnimatedCharacterPtr> cats(CatCharacter::presets().begin(),
                                                        CatCharacter::presets().end());
    return cats;
}

// Compares the whole id, prefix included: a preset "x" is found as "cat-x", not as "x".
AnimatedCharacterPtr CatCatalog::character(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& cats = all();
    const auto found = std::find_if(cats.begin(), cats.end(), [&](const auto& cat) { return cat->id() == *id; });
    return found == cats.end() ? nullptr : *found;
}

}  // namespace kettlemoor
