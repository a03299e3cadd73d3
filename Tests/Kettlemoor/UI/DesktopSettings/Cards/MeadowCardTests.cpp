/*
 * Checks the meadow card by pressing its controls and reading the stored preferences back. Card
 * puts the meadow store, the card and a view host over one memory settings store, so both the
 * meadow's own preferences and a setting shared with other features can be inspected. Tests
 * usually call set() first, because the card's rows are shown only while the meadow is on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/MeadowCard.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"
#include "Support/HostElements.hpp"

using namespace kettlemoor;

namespace {

// The meadow card alone over a memory settings store.
struct Card {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    CardKit kit{settings, queue, {[] { return false; }, [](PoseCard) {}}};
    MeadowStore meadow{store};
    MeadowCard card{kit, {meadow, store, [] { return std::optional<std::string>(); }}};
    viewkit::ViewHost host{[this] { return card.body(); }};

    Card() {
        qtTestApp();
        host.setSize({420, 1400});
    }
    // Starts from the current preferences, so only the switch and the count change and the jump
    // rope and the slots are kept.
    void set(bool on, std::int64_t count) {
        MeadowPrefs prefs = meadow.prefs.get();
        prefs.on = on;
        prefs.count = count;
        meadow.prefs.set(prefs);
    }
    bool shows(const std::string& id) { return hostelements::shows(host, id); }
    bool press(const std::string& id) { return hostelements::press(host, id); }
};

}  // namespace

TEST(MeadowCard, TheSwitchOnlyPutsTheMeadowOutAndShowsItsRows) {
    Card c;
    EXPECT_FALSE(c.shows("meadow.options"));
    EXPECT_FALSE(c.shows("details.meadow"));
    ASSERT_TRUE(c.press("switch." + std::to_string(rawValue(DesktopTool::meadow))));
    // Default preferences with nothing but the switch changed; comparing the whole value shows
    // that the press altered no other field.
    MeadowPrefs expected;
    expected.on = true;
    EXPECT_EQ(c.meadow.prefs.get(), expected);
    EXPECT_TRUE(c.shows("meadow.options") && c.shows("meadow.count") && c.shows("details.meadow"));
}

TEST(MeadowCard, OneSlotRowPerFriendUpToTheStoredSlots) {
    struct Case { std::int64_t count; int rows; };
    // The rows follow the count, held between 0 and the 6 slots of untouched preferences: 2 gives
    // 2, -1 gives none and 7 gives 6.
    for (const Case k : {Case{2, 2}, Case{0, 0}, Case{-1, 0}, Case{7, 6}}) {
        Card c;
        c.set(true, k.count);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(c.shows("meadow.slot" + std::to_string(i)), i <= k.rows) << "count " << k.count << " row " << i;
    }
}

TEST(MeadowCard, JumpRopeCanBeSwitchedOnlyFromThreeFriends) {
    // The press itself succeeds with 2 friends as well, so the stored preference is what tells the
    // cases apart: it stays false at 2 and turns true at 3.
    for (const std::int64_t count : {2, 3}) {
        Card c;
        c.set(true, count);
        ASSERT_TRUE(c.press("meadow.jumpRope"));
        EXPECT_EQ(c.meadow.prefs.get().jumpRope, count >= 3) << count;
    }
}

TEST(MeadowCard, TheGroupDanceSwitchWritesTheSharedSetting) {
    Card c;
    c.set(true, 4);
    ASSERT_TRUE(c.press("meadow.dance"));
    // Read straight from the settings store, because the dance lives under its own key and not in
    // the meadow's preferences.
    EXPECT_EQ(c.store->boolean("friends.dance"), true);
    EXPECT_FALSE(c.meadow.prefs.get().jumpRope) << "only its own key";
}
