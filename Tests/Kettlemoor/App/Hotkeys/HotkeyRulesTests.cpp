/*
 * Checks the rules for hotkey combinations and the translation of their keys and modifiers to X11.
 * A combination is a key number with modifier bits; the rules label it, accept or refuse it for an
 * action, and turn a whole map into JSON and back. The keymap then maps the same key numbers to
 * X11 keycodes in both directions.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Hotkeys/HotkeyKeymap.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRules.hpp"

using namespace kettlemoor;
using Kind = HotkeyRules::Check::Kind;

namespace {
constexpr std::uint32_t kCommand = HotkeyCombo::command, kShift = HotkeyCombo::shift, kControl = HotkeyCombo::control;
// These numbers are the ones a combination stores, not X11 keycodes: Q is 12 here and 24 on X11.
constexpr std::uint32_t keyK = 40, keyD = 2, keyQ = 12, keySpace = 49, keyReturn = 36, keyF1 = 122;
}  // namespace

TEST(HotkeyRules, LabelsReadModifiersInFixedOrderThenTheKey) {
    const std::pair<HotkeyAction, const char*> defaults[] = {
        {HotkeyAction::friends, "Ctrl+Alt+Shift+D"}, {HotkeyAction::quiet, "Ctrl+Alt+Shift+Q"}, {HotkeyAction::talk, "Ctrl+Alt+Shift+T"},
        {HotkeyAction::recent, "Ctrl+Alt+Shift+L"},  {HotkeyAction::top, "Ctrl+Alt+Shift+↑"},   {HotkeyAction::bottom, "Ctrl+Alt+Shift+↓"},
        {HotkeyAction::left, "Ctrl+Alt+Shift+←"},    {HotkeyAction::right, "Ctrl+Alt+Shift+→"},
    };
    ASSERT_EQ(HotkeyRules::defaults().size(), 8u);
    for (const auto& [action, text] : defaults) {
        EXPECT_EQ(HotkeyRules::label(HotkeyRules::defaults().at(action)), text) << rawValue(action);
    }
    // The modifier order comes from the label, not from the bits as passed, and the command bit
    // reads as Super. A key outside the name table, such as F1, is shown as a question mark.
    EXPECT_EQ(HotkeyRules::label({keyK, kCommand | kShift}), "Shift+Super+K");
    EXPECT_EQ(HotkeyRules::label({keyF1, kControl}), "Ctrl+?");
}

TEST(HotkeyRules, CheckRefusesBadKeysBareShiftAndTakenCombinations) {
    const auto& map = HotkeyRules::defaults();
    struct Case {
        HotkeyCombo combo;
        HotkeyAction action;
        HotkeyRules::Check verdict;
        const char* what;
    };
    // The key is judged before the modifiers, so F1 with shift reports the key. A stray bit
    // refuses a combination even when command is held too. A combination counts as taken only when
    // another action has it, and the verdict then names that action.
    const Case cases[] = {
        {{keyK, kShift}, HotkeyAction::friends, {Kind::needsModifier}, "shift alone"},
        {{keyK, 0}, HotkeyAction::friends, {Kind::needsModifier}, "no modifier"},
        {{keyK, kCommand | 0x0001}, HotkeyAction::friends, {Kind::needsModifier}, "a bit outside the four"},
        {{keyK, kCommand}, HotkeyAction::friends, {Kind::ok}, "command with a letter"},
        {{keySpace, kControl}, HotkeyAction::friends, {Kind::keyNotAllowed}, "space"},
        {{keyReturn, kControl}, HotkeyAction::friends, {Kind::keyNotAllowed}, "return"},
        {{keyF1, kControl}, HotkeyAction::friends, {Kind::keyNotAllowed}, "F1"},
        {{keyF1, kShift}, HotkeyAction::friends, {Kind::keyNotAllowed}, "the key is tested first"},
        {{keyD, HotkeyRules::defaultMods}, HotkeyAction::quiet, {Kind::taken, HotkeyAction::friends}, "friends' own"},
        {{keyD, HotkeyRules::defaultMods}, HotkeyAction::friends, {Kind::ok}, "its own present combination"},
    };
    for (const auto& c : cases) EXPECT_EQ(HotkeyRules::check(c.combo, c.action, map), c.verdict) << c.what;
}

TEST(HotkeyRules, MessagesNameTheReason) {
    EXPECT_EQ(HotkeyRules::message({Kind::keyNotAllowed}), "영문, 숫자, 방향키만 쓸 수 있어요");
    EXPECT_EQ(HotkeyRules::message({Kind::needsModifier}), "Ctrl, Alt, Super 중 하나 이상과 같이 눌러 주세요");
    EXPECT_EQ(HotkeyRules::message({Kind::taken, HotkeyAction::friends}), "이미 '데스크톱 친구 숨기기/보이기'에 쓰고 있어요");
}

TEST(HotkeyRules, StoredMapDecodesBackAndSkipsUnknownMembers) {
    HotkeyMap map = HotkeyRules::defaults();
    map[HotkeyAction::quiet] = {keyK, kCommand};
    map.erase(HotkeyAction::right);
    const auto json = HotkeyRules::encode(map);
    ASSERT_TRUE(json);
    // The erased action stays absent after the round trip: decode doesn't fill gaps from the
    // defaults.
    EXPECT_EQ(HotkeyRules::decode(*json), map);

    EXPECT_EQ(nlohmann::json::parse(*HotkeyRules::encode({{HotkeyAction::friends, {2, 6656}}})),
              nlohmann::json::parse(R"({"friends":{"key":2,"mods":6656}})"));
    // An unknown action is dropped and the rest is kept. A known action with a missing or mistyped
    // part, as in the list below, makes the whole decode fail.
    EXPECT_EQ(HotkeyRules::decode(R"({"quiet":{"key":12,"mods":6656},"jump":{"key":1,"mods":4096}})"),
              (HotkeyMap{{HotkeyAction::quiet, {12, 6656}}}));
    for (const char* bad : {"", "[]", "{\"quiet\":{\"key\":12}}", "{\"quiet\":\"Q\"}"}) {
        EXPECT_FALSE(HotkeyRules::decode(bad)) << bad;
    }
}

// Going there and back for each named key also proves that no two of them share a keycode. A key
// outside the table gives an empty optional in either direction; 65 is the space bar on X11.
TEST(HotkeyKeymap, MapsEveryAllowedKeyToAnX11KeycodeAndBack) {
    for (const auto& entry : HotkeyRules::keyNames()) {
        const auto keycode = HotkeyKeymap::x11Keycode(entry.key);
        ASSERT_TRUE(keycode) << entry.name;
        EXPECT_EQ(HotkeyKeymap::keyFromX11(*keycode), entry.key) << entry.name;
    }
    // Physical keys of the evdev keymap: A, Q, 1, the up arrow, escape.
    const std::pair<std::uint32_t, int> known[] = {{0, 38}, {12, 24}, {18, 10}, {126, 111}, {HotkeyKeymap::escapeKey, 9}};
    for (const auto& [key, keycode] : known) EXPECT_EQ(HotkeyKeymap::x11Keycode(key), keycode) << key;
    EXPECT_FALSE(HotkeyKeymap::x11Keycode(keySpace));
    EXPECT_FALSE(HotkeyKeymap::keyFromX11(65));

    // X11 masks: control is 4, Alt (Mod1) is 8, shift is 1 and Super (Mod4) is 64.
    EXPECT_EQ(HotkeyKeymap::x11Modifiers(HotkeyRules::defaultMods), 4 | 8 | 1);
    EXPECT_EQ(HotkeyKeymap::x11Modifiers(kCommand), 64);
}
