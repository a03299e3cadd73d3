#include "Kettlemoor/Sprite/CharacterColors.hpp"

#include "Kettlemoor/Sprite/CatCharacter.hpp"

namespace kettlemoor {

// No character of the program is recoloured through a palette yet, so every one stays as it is.
AnimatedCharacterPtr CharacterColors::apply(const std::optional<PartColors>&, AnimatedCharacterPtr character) {
    return character;
}

AnimatedCharacterPtr CharacterColors::cat(AnimatedCharacterPtr character,
                                          const std::optional<tessel::CatProfile>& look) {
    const auto* cat = dynamic_cast<const CatCharacter*>(character.get());
    if (!look || !cat || cat->profile() == *look) return character;
    return std::make_shared<const CatCharacter>(cat->id(), *look);
}

}  // namespace kettlemoor
