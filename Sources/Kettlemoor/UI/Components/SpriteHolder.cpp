/*
 * Hands out the same sprite cache until the settings yield a different look; those holding an
 * older cache keep it alive through their shared pointers.
 */
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"

namespace kettlemoor {

std::shared_ptr<const DogSpriteCache> SpriteHolder::cache(const AppSettings& settings) {
    SpriteLook look(settings);
    if (current_ && key_ == look) return current_;
    current_ = std::make_shared<const DogSpriteCache>(look, pixelSize);
    key_ = std::move(look);
    return current_;
}

}  // namespace kettlemoor
