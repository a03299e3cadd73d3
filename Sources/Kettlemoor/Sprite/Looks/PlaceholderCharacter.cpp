#include "Kettlemoor/Sprite/Looks/PlaceholderCharacter.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

SpriteFrames PlaceholderCharacter::frames(tessel::DogPose pose) const {
    const auto& presets = tessel::DogProfile::presets();
    const auto found = std::find_if(presets.begin(), presets.end(), [&](const auto& preset) { return preset.id == look_; });
    const auto& profile = found == presets.end() ? tessel::DogProfile::defaultDog() : found->profile;
    // Pixel size 1 makes the frames 34 by 20 points, matching imageSize(). No outfit is passed, so
    // the dog appears without one.
    return DogSpriteCache(profile, std::nullopt, 1, RenderStyle::auto_, std::nullopt).frames(pose, std::nullopt, 0);
}

const std::vector<PlaceholderCharacter>& CatCatalog::placeholders() {
    // Built once, so the names keep the language in force at the first call.
    static const std::vector<PlaceholderCharacter> cats{
        {"cat-korean-shorthair", tessel::L("코리안 숏헤어"), "shiba"},
        {"cat-russian-blue", tessel::L("러시안 블루"), "husky"},
        {"cat-persian", tessel::L("페르시안"), "maltipoo"},
    };
    return cats;
}

}  // namespace kettlemoor
