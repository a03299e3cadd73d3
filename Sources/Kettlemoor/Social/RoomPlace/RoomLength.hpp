#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How much of its edge the friend room covers, centred; stored by its raw text.
enum class RoomLength : std::uint8_t { full, half, third };

std::string_view rawValue(RoomLength length);
// "전체", "1/2", "1/3", localised.
std::string label(RoomLength length);
// 1, 0.5 or 1/3.
double fraction(RoomLength length);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::RoomLength> {
    static constexpr std::array values{kettlemoor::RoomLength::full, kettlemoor::RoomLength::half,
                                       kettlemoor::RoomLength::third};
};
