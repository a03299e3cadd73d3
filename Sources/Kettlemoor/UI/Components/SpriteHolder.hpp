#pragma once

#include <memory>
#include <optional>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {

class AppSettings;

// A page's one sprite cache for the user's current settings, rebuilt only when the look changed.
class SpriteHolder {
public:
    static constexpr double pixelSize = 3;

    std::shared_ptr<const DogSpriteCache> cache(const AppSettings& settings);

private:
    std::optional<SpriteLook> key_;
    std::shared_ptr<const DogSpriteCache> current_;
};

}  // namespace kettlemoor
