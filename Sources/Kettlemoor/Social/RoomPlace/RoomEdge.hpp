#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The screen edge the friend room stands on, stored by its raw text.
enum class RoomEdge : std::uint8_t { bottom, top, left, right };

std::string_view rawValue(RoomEdge edge);
// "아래", "위", "왼쪽", "오른쪽", localised.
std::string label(RoomEdge edge);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::RoomEdge> {
    static constexpr std::array values{kettlemoor::RoomEdge::bottom, kettlemoor::RoomEdge::top,
                                       kettlemoor::RoomEdge::left, kettlemoor::RoomEdge::right};
};
