#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "TesselCore/Models.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The three picture slots of a character made from pictures, in this order; stored by raw value.
enum class CustomSlot { rest, normal, busy };

std::string_view rawValue(CustomSlot slot);
std::string label(CustomSlot slot);
// The slot whose picture stands in for this one: the first of this slot, normal, busy, rest that
// is filled; none when nothing is.
std::optional<CustomSlot> sourceSlot(CustomSlot slot, const std::set<CustomSlot>& filled);
// The slot whose picture a pose shows: rest lying down, busy at a sprint or worn out, else normal.
CustomSlot slotShown(tessel::DogPose pose);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::CustomSlot> {
    static constexpr std::array values{kettlemoor::CustomSlot::rest, kettlemoor::CustomSlot::normal,
                                       kettlemoor::CustomSlot::busy};
};
