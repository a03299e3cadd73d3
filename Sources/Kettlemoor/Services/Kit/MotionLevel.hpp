#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How much the desktop animations move: calm always reduces motion, bouncy never does, auto
// follows the desktop's reduce-motion setting.
enum class MotionLevel : std::uint8_t { auto_, calm, bouncy };

constexpr std::string_view rawValue(MotionLevel level) {
    switch (level) {
        case MotionLevel::auto_: return "auto";
        case MotionLevel::calm: return "calm";
        case MotionLevel::bouncy: return "bouncy";
    }
    return "auto";
}

// The name shown in the settings.
inline std::string label(MotionLevel level) {
    switch (level) {
        case MotionLevel::auto_: return tessel::L("자동");
        case MotionLevel::calm: return tessel::L("잔잔하게");
        case MotionLevel::bouncy: return tessel::L("통통");
    }
    return tessel::L("자동");
}

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::MotionLevel> {
    static constexpr std::array values{kettlemoor::MotionLevel::auto_, kettlemoor::MotionLevel::calm,
                                       kettlemoor::MotionLevel::bouncy};
};
