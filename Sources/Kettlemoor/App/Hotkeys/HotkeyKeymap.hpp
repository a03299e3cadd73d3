#pragma once

#include <cstdint>
#include <optional>

#include "Kettlemoor/App/Hotkeys/HotkeyCombo.hpp"

namespace kettlemoor::HotkeyKeymap {

// The stored key codes name physical keys; X11 names them by keycode, which under the evdev
// keymap every current X server uses is the kernel's scancode plus 8. Only the keys a combination
// may use, and escape (which ends a recording), are in the table.
std::optional<std::uint8_t> x11Keycode(std::uint32_t key);
std::optional<std::uint32_t> keyFromX11(std::uint8_t keycode);

constexpr std::uint32_t escapeKey = 53;

// Control, option, shift and command to the X11 masks Control, Mod1 (Alt), Shift and Mod4 (Super).
std::uint16_t x11Modifiers(std::uint32_t mods);

}  // namespace kettlemoor::HotkeyKeymap
