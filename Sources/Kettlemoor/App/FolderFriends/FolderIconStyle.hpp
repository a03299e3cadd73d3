#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How a dressed folder shows the character: standing on the folder, peeking over it, dozing on
// it, stuck on it as a sticker, or standing over a ribbon bow.
enum class FolderIconStyle { stand, peek, nap, sticker, ribbon };

// The stored name of a style ("stand", "peek", ...).
std::string_view rawValue(FolderIconStyle style);
// The style's Korean name, the key of its localised label.
std::string_view labelKey(FolderIconStyle style);
// The style's name for the user, localised.
std::string label(FolderIconStyle style);
// The style a stored name names; none for any other text.
std::optional<FolderIconStyle> folderIconStyle(std::string_view raw);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::FolderIconStyle> {
    static constexpr std::array values{kettlemoor::FolderIconStyle::stand, kettlemoor::FolderIconStyle::peek,
                                       kettlemoor::FolderIconStyle::nap, kettlemoor::FolderIconStyle::sticker,
                                       kettlemoor::FolderIconStyle::ribbon};
};
