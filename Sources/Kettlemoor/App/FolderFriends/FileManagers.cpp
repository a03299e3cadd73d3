/*
 * Tells file manager windows from others by their window class.
 */
#include "Kettlemoor/App/FolderFriends/FileManagers.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace kettlemoor {

bool FileManagers::recognises(std::string_view windowClass) {
    static constexpr std::array<std::string_view, 9> classes{
        "nautilus", "org.gnome.nautilus", "nemo", "caja", "thunar", "pcmanfm", "pcmanfm-qt", "dolphin", "org.kde.dolphin",
    };
    const auto sameLetters = [windowClass](std::string_view known) {
        // The whole class must match, not just its beginning: "Nemo" passes, "nemo-desktop" does
        // not.
        return std::ranges::equal(windowClass, known, [](char a, char b) {
            // std::tolower is undefined for negative values, which a plain char above 127 can be.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    return std::ranges::any_of(classes, sameLetters);
}

}  // namespace kettlemoor
