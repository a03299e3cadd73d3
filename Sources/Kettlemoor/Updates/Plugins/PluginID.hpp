#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::plugins {

// The program's optional features. Fifteen come installed; the seven of drip open one a week on
// their release day. The raw value is the case name.
enum class PluginID {
    cursor, clones, hanging, meadow, folder, play, toys, mac, rug, weather, focus, quickAsk, sponsor,
    remoteMeet, season, playMoves, wardrobe, nearby, netPlay, walkieTalkie, office, remoteHelp,
};

std::string_view rawValue(PluginID plugin);
// The display name and one-line description, localised at every read.
std::string name(PluginID plugin);
std::string line(PluginID plugin);
std::string_view emoji(PluginID plugin);
bool isInstalled(PluginID plugin);

// The weekly plugins in the order of their releases.
inline constexpr std::array drip{PluginID::playMoves, PluginID::wardrobe,     PluginID::nearby,
                                 PluginID::netPlay,   PluginID::walkieTalkie, PluginID::office,
                                 PluginID::remoteHelp};

// The plugins page's order: the weekly plugins in release order, then the installed ones.
std::vector<PluginID> shown();

}  // namespace kettlemoor::plugins

template <>
struct tessel::EnumCases<kettlemoor::plugins::PluginID> {
    using P = kettlemoor::plugins::PluginID;
    static constexpr std::array values{
        P::cursor, P::clones,   P::hanging,    P::meadow,     P::folder,   P::play,     P::toys,
        P::mac,    P::rug,      P::weather,    P::focus,      P::quickAsk, P::sponsor,  P::remoteMeet,
        P::season, P::playMoves, P::wardrobe,  P::nearby,     P::netPlay,  P::walkieTalkie,
        P::office, P::remoteHelp,
    };
};
