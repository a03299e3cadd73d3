// App/Hotkeys holds global hot keys: combinations, grabs, keymap, actions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// What a global hot key does. The position in case order is the action's hot-key id.
enum class HotkeyAction : std::uint8_t { friends, quiet, talk, recent, top, bottom, left, right };

constexpr std::string_view rawValue(HotkeyAction action) {
    switch (action) {
        case HotkeyAction::friends: return "friends";
        case HotkeyAction::quiet: return "quiet";
        case HotkeyAction::talk: return "talk";
        case HotkeyAction::recent: return "recent";
        case HotkeyAction::top: return "top";
        case HotkeyAction::bottom: return "bottom";
        case HotkeyAction::left: return "left";
        case HotkeyAction::right: return "right";
    }
    return "friends";
}

constexpr int hotkeyID(HotkeyAction action) { return static_cast<int>(action); }

// The title shown in the settings, localised.
std::string title(HotkeyAction action);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::HotkeyAction> {
    using A = kettlemoor::HotkeyAction;
    static constexpr std::array values{A::friends, A::quiet, A::talk, A::recent, A::top, A::bottom, A::left, A::right};
};
