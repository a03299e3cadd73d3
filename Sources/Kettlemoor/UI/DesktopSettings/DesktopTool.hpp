#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The kinds of cards of the desktop settings page, by position. The card kind picks the card's
// tint and names the card its greeting runs on; drift also names the guard's and the day
// record's sections.
enum class DesktopTool : std::uint8_t {
    cursor, hanging, meadow, rug, weather, focus, quickAsk, clones, folder, play, toys, mac, sponsor, sticky, drift,
};

constexpr int rawValue(DesktopTool tool) { return static_cast<int>(tool); }

// The kind at that position; none outside 0...14.
std::optional<DesktopTool> desktopTool(int raw);

// The card's own colour as "#RRGGBB": its tint under the strawberry palette.
std::string_view stickerHex(DesktopTool tool);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::DesktopTool> {
    using T = kettlemoor::DesktopTool;
    static constexpr std::array values{T::cursor, T::hanging, T::meadow, T::rug,    T::weather,
                                       T::focus,  T::quickAsk, T::clones, T::folder, T::play,
                                       T::toys,   T::mac,     T::sponsor, T::sticky, T::drift};
};
