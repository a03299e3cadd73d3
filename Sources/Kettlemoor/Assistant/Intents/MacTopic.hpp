#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The parts of the machine's state a question can ask about, in the order every walk uses.
enum class MacTopic : std::uint8_t { cpu, memory, storage, battery, heat, network, uptime };

std::string_view rawValue(MacTopic topic);

namespace mactopic {

using Topics = std::set<MacTopic>;

// The topics a question asks about; empty when it is no question about the machine's state.
Topics asked(std::string_view question);
// Whether the text names any topic word (a short follow-up still about the machine).
bool mentions(std::string_view text);
// Whether the question asks which application uses the most.
bool isHog(std::string_view question);
// Whether the question says the machine is slow or lagging.
bool isSlow(std::string_view question);
// The fact lines and hints of the asked topics.
std::pair<std::vector<std::string>, std::vector<std::string>> focus(const std::vector<std::string>& facts,
                                                                    const std::vector<std::string>& hints,
                                                                    const Topics& on);

}  // namespace mactopic

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::MacTopic> {
    using T = kettlemoor::MacTopic;
    static constexpr std::array values{T::cpu, T::memory, T::storage, T::battery, T::heat, T::network, T::uptime};
};
