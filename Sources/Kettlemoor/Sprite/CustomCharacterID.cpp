/*
 * Checks a text against the UUID layout and upper-cases it, so that ids differing just in letter
 * case compare equal.
 */
#include "Kettlemoor/Sprite/CustomCharacter.hpp"

#include <cctype>

namespace kettlemoor {

std::optional<std::string> CustomCharacter::canonicalID(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::string canonical(text);
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const auto c = static_cast<unsigned char>(canonical[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) return std::nullopt;
        // Digits and dashes pass through toupper unchanged.
        canonical[i] = static_cast<char>(std::toupper(c));
    }
    return canonical;
}

}  // namespace kettlemoor
