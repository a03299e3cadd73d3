/*
 * Translates stored key codes and modifier bits to X11's and keycodes back again. Both key lookups
 * search the same table, so an entry added there works in either direction.
 */
#include "Kettlemoor/App/Hotkeys/HotkeyKeymap.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kettlemoor::HotkeyKeymap {
namespace {

constexpr int kEvdevOffset = 8;

// Stored key code to the kernel's scancode (linux/input-event-codes.h).
constexpr std::array<std::pair<std::uint32_t, int>, 41> kScancodes{{
    {0, 30},  {11, 48}, {8, 46},  {2, 32},  {14, 18}, {3, 33},  {5, 34},  {4, 35},  {34, 23}, {38, 36}, {40, 37},
    {37, 38}, {46, 50}, {45, 49}, {31, 24}, {35, 25}, {12, 16}, {15, 19}, {1, 31},  {17, 20}, {32, 22}, {9, 47},
    {13, 17}, {7, 45},  {16, 21}, {6, 44},  {29, 11}, {18, 2},  {19, 3},  {20, 4},  {21, 5},  {23, 6},  {22, 7},
    {26, 8},  {28, 9},  {25, 10}, {123, 105}, {124, 106}, {126, 103}, {125, 108}, {escapeKey, 1},
}};

// These bits and the X11 masks they become.
constexpr std::uint16_t kShift = 1, kControl = 4, kMod1 = 8, kMod4 = 64;

}  // namespace

// Key 0 has scancode 30 and gives keycode 38. The highest scancode in the table, 108, gives 116,
// so the cast loses nothing.
std::optional<std::uint8_t> x11Keycode(std::uint32_t key) {
    const auto found = std::find_if(kScancodes.begin(), kScancodes.end(), [&](const auto& e) { return e.first == key; });
    if (found == kScancodes.end()) return std::nullopt;
    return static_cast<std::uint8_t>(found->second + kEvdevOffset);
}

// The scancodes are all different, so the first match is the only one: keycode 9 is scancode 1,
// which is escapeKey.
std::optional<std::uint32_t> keyFromX11(std::uint8_t keycode) {
    const auto found = std::find_if(kScancodes.begin(), kScancodes.end(),
                                    [&](const auto& e) { return e.second + kEvdevOffset == keycode; });
    if (found == kScancodes.end()) return std::nullopt;
    return found->first;
}

// Bits outside the four masks are dropped. Command with shift, 0x0300, becomes 64 + 1 = 65.
std::uint16_t x11Modifiers(std::uint32_t mods) {
    std::uint16_t mask = 0;
    if (mods & HotkeyCombo::shift) mask |= kShift;
    if (mods & HotkeyCombo::control) mask |= kControl;
    if (mods & HotkeyCombo::option) mask |= kMod1;
    if (mods & HotkeyCombo::command) mask |= kMod4;
    return mask;
}

}  // namespace kettlemoor::HotkeyKeymap
