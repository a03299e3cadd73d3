/*
 * Keeps the fixed rules of hot-key combinations: the default map, the table of usable keys, the
 * verdict on a new combination, and the texts and JSON made from them. The key table is the base,
 * since check refuses a key that keyName cannot find and label prints the name found there. A
 * verdict from check goes to message, which asks title for the action that holds the combination.
 * encode and decode carry a whole map to its stored text and back. Apart from two constant tables
 * built on first use, nothing here holds state.
 */
#include "Kettlemoor/App/Hotkeys/HotkeyRules.hpp"

#include <algorithm>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string title(HotkeyAction action) {
    switch (action) {
        case HotkeyAction::friends: return tessel::L("데스크톱 친구 숨기기/보이기");
        case HotkeyAction::quiet: return tessel::L("쉿 모드");
        case HotkeyAction::talk: return tessel::L("한마디·메시지 쓰기");
        case HotkeyAction::recent: return tessel::L("대화 모아보기");
        case HotkeyAction::top: return tessel::L("친구 상주 위로");
        case HotkeyAction::bottom: return tessel::L("친구 상주 아래로");
        case HotkeyAction::left: return tessel::L("친구 상주 왼쪽으로");
        case HotkeyAction::right: return tessel::L("친구 상주 오른쪽으로");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler that warns
    // about unhandled enumerators can point out an action added without a title.
    return {};
}

namespace HotkeyRules {
namespace {
constexpr std::uint32_t kAllModifiers =
    HotkeyCombo::command | HotkeyCombo::shift | HotkeyCombo::option | HotkeyCombo::control;
// Shift is left out because it is not enough by itself: Shift with D is refused, while Ctrl and
// Shift with D passes.
constexpr std::uint32_t kRequiredModifiers = HotkeyCombo::command | HotkeyCombo::option | HotkeyCombo::control;
}  // namespace

// The key numbers are those of keyNames: friends has key 2, which is D, so its label reads
// "Ctrl+Alt+Shift+D".
const HotkeyMap& defaults() {
    static const HotkeyMap map{
        {HotkeyAction::friends, {2, defaultMods}}, {HotkeyAction::quiet, {12, defaultMods}},
        {HotkeyAction::talk, {17, defaultMods}},   {HotkeyAction::recent, {37, defaultMods}},
        {HotkeyAction::top, {126, defaultMods}},   {HotkeyAction::bottom, {125, defaultMods}},
        {HotkeyAction::left, {123, defaultMods}},  {HotkeyAction::right, {124, defaultMods}},
    };
    return map;
}

const std::vector<KeyName>& keyNames() {
    static const std::vector<KeyName> names{
        {0, "A"},   {11, "B"},  {8, "C"},   {2, "D"},   {14, "E"},  {3, "F"},   {5, "G"},   {4, "H"},
        {34, "I"},  {38, "J"},  {40, "K"},  {37, "L"},  {46, "M"},  {45, "N"},  {31, "O"},  {35, "P"},
        {12, "Q"},  {15, "R"},  {1, "S"},   {17, "T"},  {32, "U"},  {9, "V"},   {13, "W"},  {7, "X"},
        {16, "Y"},  {6, "Z"},   {29, "0"},  {18, "1"},  {19, "2"},  {20, "3"},  {21, "4"},  {23, "5"},
        {22, "6"},  {26, "7"},  {28, "8"},  {25, "9"},  {123, "←"}, {124, "→"}, {126, "↑"}, {125, "↓"},
    };
    return names;
}

// The view points at a string literal of the table, so it stays valid after the call.
std::optional<std::string_view> keyName(std::uint32_t key) {
    const auto& names = keyNames();
    const auto found = std::find_if(names.begin(), names.end(), [&](const KeyName& entry) { return entry.key == key; });
    if (found == names.end()) return std::nullopt;
    return found->name;
}

// Tests the key, then the modifiers, then the other actions, and the first failure is the verdict.
// A key outside the table is therefore reported even when the modifiers are wrong too.
Check check(const HotkeyCombo& combo, HotkeyAction action, const HotkeyMap& map) {
    if (!keyName(combo.key)) return {Check::Kind::keyNotAllowed};
    // A bit outside the four known modifiers gets the same verdict as a missing required one.
    if ((combo.mods & ~kAllModifiers) != 0 || (combo.mods & kRequiredModifiers) == 0) {
        return {Check::Kind::needsModifier};
    }
    for (const auto& [other, present] : map) {
        // The action's own entry is passed over, so choosing the combination it already has is not
        // a conflict.
        if (other != action && present == combo) return {Check::Kind::taken, other};
    }
    return {};
}

std::string message(const Check& check) {
    switch (check.kind) {
        case Check::Kind::ok: return {};
        case Check::Kind::keyNotAllowed: return tessel::L("영문, 숫자, 방향키만 쓸 수 있어요");
        case Check::Kind::needsModifier: return tessel::L("Ctrl, Alt, Super 중 하나 이상과 같이 눌러 주세요");
        case Check::Kind::taken: return tessel::L("이미 '%@'에 쓰고 있어요", title(check.takenBy));
    }
    return {};
}

std::string label(const HotkeyCombo& combo) {
    // The names this desktop's keyboards carry, for the modifiers the keys are grabbed with.
    std::string text;
    if (combo.mods & HotkeyCombo::control) text += "Ctrl+";
    if (combo.mods & HotkeyCombo::option) text += "Alt+";
    if (combo.mods & HotkeyCombo::shift) text += "Shift+";
    if (combo.mods & HotkeyCombo::command) text += "Super+";
    text += keyName(combo.key).value_or("?");
    return text;
}

std::optional<std::string> encode(const HotkeyMap& map) {
    try {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [action, combo] : map) object[std::string(rawValue(action))] = combo;
        return object.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// An empty object gives an empty map, not none. A known action whose value does not convert fails
// the whole map, because the exception leaves the loop, while the value under an unknown name is
// not even read.
std::optional<HotkeyMap> decode(std::string_view json) {
    const auto parsed = tessel::jsondepth::parse(json).value;
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    try {
        HotkeyMap map;
        for (const auto& [name, value] : parsed.items()) {
            if (const auto action = tessel::fromRawValue<HotkeyAction>(name)) map[*action] = value.get<HotkeyCombo>();
        }
        return map;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace HotkeyRules
}  // namespace kettlemoor
