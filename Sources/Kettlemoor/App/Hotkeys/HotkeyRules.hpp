#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Hotkeys/HotkeyAction.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyCombo.hpp"

namespace kettlemoor {

using HotkeyMap = std::map<HotkeyAction, HotkeyCombo>;

namespace HotkeyRules {

// Control, option and shift together: the modifiers of every default.
constexpr std::uint32_t defaultMods = HotkeyCombo::control | HotkeyCombo::option | HotkeyCombo::shift;

const HotkeyMap& defaults();

struct KeyName {
    std::uint32_t key;
    std::string_view name;
};
// The keys a combination may use, with the names their labels show.
const std::vector<KeyName>& keyNames();
std::optional<std::string_view> keyName(std::uint32_t key);

// The verdict on a combination for an action.
struct Check {
    enum class Kind { ok, taken, needsModifier, keyNotAllowed };
    Kind kind = Kind::ok;
    HotkeyAction takenBy = HotkeyAction::friends;  // with taken: the action that has it

    friend bool operator==(const Check&, const Check&) = default;
};

Check check(const HotkeyCombo& combo, HotkeyAction action, const HotkeyMap& map);

// The localised message for a verdict other than ok.
std::string message(const Check& check);

// The modifier names in the order Ctrl, Alt, Shift, Super, each followed by "+", then the key's
// name ("?" for a key outside the table).
std::string label(const HotkeyCombo& combo);

// The stored form of "hotkeys.map": a JSON object with one member per action's raw value.
std::optional<std::string> encode(const HotkeyMap& map);
// Members that name no action are skipped; none when the text is no such object.
std::optional<HotkeyMap> decode(std::string_view json);

}  // namespace HotkeyRules
}  // namespace kettlemoor
