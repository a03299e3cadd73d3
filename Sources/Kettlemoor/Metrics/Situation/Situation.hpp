#pragma once

#include <array>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The moments of the machine the character can react to. Raw values "lowBattery", "charging", "busy".
enum class Situation { lowBattery, charging, busy };
// How often the chosen motion plays. Raw values "often", "normal", "rarely".
enum class MotionFrequency { often, normal, rarely };

std::string_view rawValue(Situation situation);
std::string label(Situation situation);
std::string_view rawValue(MotionFrequency frequency);
std::string label(MotionFrequency frequency);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::Situation> {
    static constexpr std::array values{kettlemoor::Situation::lowBattery, kettlemoor::Situation::charging,
                                       kettlemoor::Situation::busy};
};

template <>
struct tessel::EnumCases<kettlemoor::MotionFrequency> {
    static constexpr std::array values{kettlemoor::MotionFrequency::often, kettlemoor::MotionFrequency::normal,
                                       kettlemoor::MotionFrequency::rarely};
};
