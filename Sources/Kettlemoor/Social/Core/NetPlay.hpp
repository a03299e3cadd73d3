#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The game of a network-play invitation: play mode together, or the star game as a duel.
enum class NetGame : std::uint8_t { play, starDuel };

std::string_view rawValue(NetGame game);

// One player's state in network play.
struct PlayNetState {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool onGround = false;
    bool crouching = false;
    bool facingLeft = false;
    std::int64_t stars = 0;

    friend bool operator==(const PlayNetState&, const PlayNetState&) = default;
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::NetGame> {
    static constexpr std::array values{kettlemoor::NetGame::play, kettlemoor::NetGame::starDuel};
};
