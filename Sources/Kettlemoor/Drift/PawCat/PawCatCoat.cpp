#include "Kettlemoor/Drift/PawCat/PawCatCoat.hpp"

#include <string>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"

namespace kettlemoor {

std::optional<tessel::CatProfile> coatProfile(DriftCoat coat) {
    for (const auto& preset : tessel::CatProfile::presets())
        if (preset.id == rawValue(coat)) return preset.profile;
    return std::nullopt;
}

AnimatedCharacterPtr coatCharacter(DriftCoat coat) { return CatCatalog::character("cat-" + std::string(rawValue(coat))); }

}  // namespace kettlemoor
