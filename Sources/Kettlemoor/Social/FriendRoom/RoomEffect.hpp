#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// An emote between friends, sent by its raw text.
enum class EmoteKind : std::uint8_t { kiss, poop, toss };

std::string_view rawValue(EmoteKind kind);
// "다같이 뽀뽀!", "다같이 똥!", "날아왔어!", localised: the line bubbles and visits show.
std::string line(EmoteKind kind);

// The emote effect a seat shows. party is drawn when set, but nothing in the room starts it.
enum class RoomEffect : std::uint8_t { hearts, poop, party };

// The effect an emote plays on the seats: hearts for a kiss, the pile for a poop; a toss plays none.
std::optional<RoomEffect> effect(EmoteKind kind);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::EmoteKind> {
    static constexpr std::array values{kettlemoor::EmoteKind::kiss, kettlemoor::EmoteKind::poop,
                                       kettlemoor::EmoteKind::toss};
};
