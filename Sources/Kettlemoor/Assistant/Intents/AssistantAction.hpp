#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// A button offered under an answer about a slow, full or unsafe machine.
enum class AssistantAction : std::uint8_t { cleaner, activityMonitor, security };

std::string_view rawValue(AssistantAction action);
// The button's title, localised.
std::string title(AssistantAction action);

namespace AssistantActions {
// The buttons to offer, in the order activity monitor, cleaner, security, each at most once:
// by words of the question, a processor load of at least 0.8, a free disk share below 0.1.
std::vector<AssistantAction> suggest(std::string_view question, std::optional<double> cpu,
                                     std::optional<double> diskFreeFraction);
}  // namespace AssistantActions

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::AssistantAction> {
    using T = kettlemoor::AssistantAction;
    static constexpr std::array values{T::cleaner, T::activityMonitor, T::security};
};
