/*
 * Turns a folder icon style into its stored name or localised label, and a stored name back into a
 * style.
 */
#include "Kettlemoor/App/FolderFriends/FolderIconStyle.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(FolderIconStyle style) {
    switch (style) {
        case FolderIconStyle::stand: return "stand";
        case FolderIconStyle::peek: return "peek";
        case FolderIconStyle::nap: return "nap";
        case FolderIconStyle::sticker: return "sticker";
        case FolderIconStyle::ribbon: return "ribbon";
    }
    // Reached only by a value outside the enum, such as one cast from a number; it gets the name
    // of stand.
    return "stand";
}

// Only what label makes of this key follows the user's language; the names from rawValue stay the
// same.
std::string_view labelKey(FolderIconStyle style) {
    switch (style) {
        case FolderIconStyle::stand: return "서 있기";
        case FolderIconStyle::peek: return "얼굴만 빼꼼";
        case FolderIconStyle::nap: return "누워서 낮잠";
        case FolderIconStyle::sticker: return "스티커";
        case FolderIconStyle::ribbon: return "리본";
    }
    return {};
}

std::string label(FolderIconStyle style) {
    return tessel::L(labelKey(style));
}

std::optional<FolderIconStyle> folderIconStyle(std::string_view raw) {
    return tessel::fromRawValue<FolderIconStyle>(raw);
}

}  // namespace kettlemoor
