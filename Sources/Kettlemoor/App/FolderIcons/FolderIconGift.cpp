/*
 * Maps the ribbon style to its gift; other styles give none.
 */
#include "Kettlemoor/App/FolderIcons/FolderIconGift.hpp"

namespace kettlemoor {

std::optional<SponsorGift> gift(FolderIconStyle style) {
    if (style == FolderIconStyle::ribbon) return SponsorGift::ribbon;
    return std::nullopt;
}

}  // namespace kettlemoor
