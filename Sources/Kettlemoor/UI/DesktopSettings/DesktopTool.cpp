/*
 * Looks up card kinds from raw numbers and their sticker colours by the enum's position.
 */
#include "Kettlemoor/UI/DesktopSettings/DesktopTool.hpp"

namespace kettlemoor {

std::optional<DesktopTool> desktopTool(int raw) { return tessel::fromRawValue<DesktopTool>(raw); }

std::string_view stickerHex(DesktopTool tool) {
    // Order must follow the enum: focus is 5 and gets "#F2C230".
    static constexpr std::array<std::string_view, 15> stickers{
        "#FF9F6B", "#A88BF0", "#4FC98E", "#FF7EB3", "#5AAEF5", "#F2C230", "#FF8577", "#5EC4DE",
        "#6FA8F0", "#B57BE0", "#E0A458", "#3FB8A9", "#F5A3C7", "#F5D547", "#8CC152",
    };
    return stickers[static_cast<std::size_t>(rawValue(tool))];
}

}  // namespace kettlemoor
