#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace tessel {

// The extra animations a character plays beside its poses.
enum class ExtraMotion : std::uint8_t { hungry, eat, special };

template <>
struct EnumCases<ExtraMotion> {
    static constexpr std::array values{ExtraMotion::hungry, ExtraMotion::eat, ExtraMotion::special};
};

std::string_view rawValue(ExtraMotion motion);
std::string label(ExtraMotion motion);

}  // namespace tessel
