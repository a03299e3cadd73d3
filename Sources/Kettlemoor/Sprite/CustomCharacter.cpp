#include "Kettlemoor/Sprite/CustomCharacter.hpp"

#include <algorithm>
#include <cctype>

#include "TesselCore/Localization.hpp"

namespace kettlemoor {

const std::string& CustomCharacter::defaultName() {
    static const std::string name = tessel::L("나만의 캐릭터");
    return name;
}

std::optional<std::string> CustomCharacter::canonicalID(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::string canonical(text);
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const auto c = static_cast<unsigned char>(canonical[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) return std::nullopt;
        canonical[i] = static_cast<char>(std::toupper(c));
    }
    return canonical;
}

// Drawing a character in its other look needs its input pictures again, which the store does not
// keep yet, so every character is shown in the look it was made in.
CustomCharacter CustomCharacter::styled(RenderStyle, const CustomCharacterStore&) const { return *this; }

CustomCharacterStore& CustomCharacterStore::shared() {
    static CustomCharacterStore store;
    return store;
}

std::optional<CustomCharacter> CustomCharacterStore::character(const std::optional<std::string>& id) const {
    if (!id) return std::nullopt;
    const auto uuid = CustomCharacter::canonicalID(*id);
    if (!uuid) return std::nullopt;
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [&](const CustomCharacter& character) { return character.id == *uuid; });
    if (found == characters_.end()) return std::nullopt;
    return *found;
}

}  // namespace kettlemoor
