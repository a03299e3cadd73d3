#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How large the focus bubble's card is drawn. Raw texts are the case names.
enum class FocusSize : std::uint8_t { small, normal, large };

std::string_view rawValue(FocusSize size);
// "작게", "보통" or "크게", localised.
std::string label(FocusSize size);
// The factor every scaled measure of the card is multiplied by: 0.9, 1 or 1.25.
double scale(FocusSize size);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::FocusSize> {
    static constexpr std::array values{kettlemoor::FocusSize::small, kettlemoor::FocusSize::normal,
                                       kettlemoor::FocusSize::large};
};
