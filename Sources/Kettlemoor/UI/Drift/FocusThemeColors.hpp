#pragma once

#include <array>
#include <string_view>

#include "Kettlemoor/App/Focus/FocusTheme.hpp"

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

// A focus theme's fill, ink and accent as "#RRGGBB" for one appearance.
std::array<std::string_view, 3> focusThemeHexes(FocusTheme theme, bool dark);

// The focus timer's theme under "focus.theme"; lavender when missing or unknown.
FocusTheme storedFocusTheme(const platform::SettingsStore& store);

}  // namespace kettlemoor
