/*
 * Checks the object that ties hotkeys together: the on switch, the map of combinations, the
 * registrations with the desktop and the marks for refused ones. FakeTable plays the desktop and
 * World keeps it together with the store and the queue, so a second Hotkeys object can be built on
 * the same state like a restart. A press travels from the table's handler through the queue to the
 * action callback. A changed combination passes the rules first, then the desktop if the switch is
 * on, and is stored only after that.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <unordered_set>

#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

constexpr HotkeyCombo commandK{40, HotkeyCombo::command};

// The desktop's table: refuses what another program holds.
struct FakeTable final : HotkeyRegistrar {
    std::unordered_set<HotkeyCombo> heldElsewhere;
    std::map<int, HotkeyCombo> registered;
    std::function<void(int)> handler;

    // A refusal leaves the table as it was. Registering an id again replaces its combination, so
    // the map shows the latest one per action.
    bool registerKey(int id, const HotkeyCombo& combo) override {
        if (heldElsewhere.contains(combo)) return false;
        registered[id] = combo;
        return true;
    }
    void unregisterKey(int id) override { registered.erase(id); }
    void installHandler(std::function<void(int)> pressed) override { handler = std::move(pressed); }
    // An empty handler tests as false, which is how the tests see that it was removed. Calling it
    // in that state would throw.
    void removeHandler() override { handler = nullptr; }
};

struct World {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    FakeTable table;
    platform::ManualQueue queue;
    std::vector<HotkeyAction> ran;

    // The result works on this World's table and queue, so it must go first. The tests get this by
    // declaring it after the World.
    std::unique_ptr<Hotkeys> make() {
        return std::make_unique<Hotkeys>(store, table, queue, [this](HotkeyAction action) { ran.push_back(action); });
    }
    // Gives nullopt both for an absent key and for data that doesn't decode, so a test that cares
    // about absence asks the store itself.
    std::optional<HotkeyMap> storedMap() const {
        const auto data = store->data("hotkeys.map");
        if (!data) return std::nullopt;
        return HotkeyRules::decode(std::string(data->begin(), data->end()));
    }
};

}  // namespace

TEST(Hotkeys, SwitchingOnRegistersEveryActionAndOffReleasesThem) {
    World world;
    auto keys = world.make();
    EXPECT_FALSE(keys->on.get());
    EXPECT_TRUE(world.table.registered.empty());

    keys->setOn(true);
    EXPECT_EQ(world.store->boolean("hotkeys.on"), true);
    ASSERT_EQ(world.table.registered.size(), 8u);
    EXPECT_EQ(world.table.registered.at(hotkeyID(HotkeyAction::recent)), HotkeyRules::defaults().at(HotkeyAction::recent));
    EXPECT_TRUE(world.table.handler);

    keys->setOn(false);
    EXPECT_TRUE(world.table.registered.empty());
    EXPECT_FALSE(world.table.handler);
}

TEST(Hotkeys, APressRunsItsActionThroughTheQueueAndIgnoresForeignIDs) {
    World world;
    auto keys = world.make();
    keys->setOn(true);
    world.table.handler(hotkeyID(HotkeyAction::quiet));
    // 8 and -1 belong to no action, so they must be dropped rather than turned into one. The
    // action runs when the queue does, not within the handler's call.
    world.table.handler(8);
    world.table.handler(-1);
    EXPECT_TRUE(world.ran.empty()) << "never inside the event dispatch";
    world.queue.runPending();
    EXPECT_EQ(world.ran, std::vector{HotkeyAction::quiet});
}

TEST(Hotkeys, RefusedCombinationsAreMarkedAndKeptInTheMap) {
    World world;
    world.table.heldElsewhere.insert(HotkeyRules::defaults().at(HotkeyAction::quiet));
    auto keys = world.make();
    keys->setOn(true);
    // One refusal doesn't stop the others: seven of the eight are registered, and the refused one
    // is marked while its combination stays in the map.
    EXPECT_EQ(keys->failed.get(), std::set{HotkeyAction::quiet});
    EXPECT_EQ(keys->map.get(), HotkeyRules::defaults());
    EXPECT_EQ(world.table.registered.size(), 7u);

    // Pausing releases the keys, so that a combination pressed while recording a new one doesn't
    // trigger its action.
    keys->setPaused(true);
    EXPECT_TRUE(world.table.registered.empty());
    EXPECT_EQ(keys->failed.get(), std::set{HotkeyAction::quiet}) << "marks stay while recording";
    keys->setPaused(false);
    keys->setOn(false);
    EXPECT_TRUE(keys->failed.get().empty()) << "switching off clears the marks";
}

TEST(Hotkeys, SetTakesAValidCombinationAndStoresIt) {
    World world;
    auto keys = world.make();
    keys->setOn(true);
    // set returns nullopt on success and otherwise the message to show. On success the map, the
    // registration and the stored value all have to agree.
    EXPECT_EQ(keys->set(commandK, HotkeyAction::friends), std::nullopt);
    EXPECT_EQ(keys->map.get().at(HotkeyAction::friends), commandK);
    EXPECT_EQ(world.table.registered.at(hotkeyID(HotkeyAction::friends)), commandK);
    EXPECT_EQ(world.storedMap(), keys->map.get());

    EXPECT_EQ(keys->set(HotkeyRules::defaults().at(HotkeyAction::quiet), HotkeyAction::friends),
              "이미 '쉿 모드'에 쓰고 있어요");
    EXPECT_EQ(keys->map.get().at(HotkeyAction::friends), commandK) << "a refused rule changes nothing";
}

TEST(Hotkeys, ACombinationTheDesktopRefusesKeepsTheOldOneRegistered) {
    World world;
    world.table.heldElsewhere.insert(commandK);
    auto keys = world.make();
    keys->setOn(true);
    // The rules accept this combination, and only the desktop's answer refuses it. Map and store
    // therefore mustn't change before that answer, and the action has to end up with its old
    // registration. No mark is set, because that old combination still works.
    EXPECT_EQ(keys->set(commandK, HotkeyAction::talk), "다른 앱이 이미 쓰는 조합이에요. 원래 단축키를 그대로 둘게요");
    EXPECT_EQ(keys->map.get(), HotkeyRules::defaults());
    EXPECT_EQ(world.table.registered.at(hotkeyID(HotkeyAction::talk)), HotkeyRules::defaults().at(HotkeyAction::talk));
    EXPECT_FALSE(world.store->has("hotkeys.map"));
    EXPECT_TRUE(keys->failed.get().empty());
}

TEST(Hotkeys, AReplacementClearsTheFailureMark) {
    World world;
    world.table.heldElsewhere.insert(HotkeyRules::defaults().at(HotkeyAction::quiet));
    auto keys = world.make();
    keys->setOn(true);
    // The mark came from the default combination at switch-on; it goes as soon as the action has
    // one the desktop accepts.
    EXPECT_EQ(keys->set(commandK, HotkeyAction::quiet), std::nullopt);
    EXPECT_TRUE(keys->failed.get().empty());
    EXPECT_EQ(world.table.registered.at(hotkeyID(HotkeyAction::quiet)), commandK);
}

TEST(Hotkeys, WithTheSwitchOffANewCombinationIsOnlyStored) {
    // The desktop isn't asked while the switch is off, so a combination held elsewhere would show
    // up only at switch-on.
    World world;
    auto keys = world.make();
    EXPECT_EQ(keys->set(commandK, HotkeyAction::left), std::nullopt);
    EXPECT_TRUE(world.table.registered.empty());
    EXPECT_TRUE(keys->failed.get().empty());
    EXPECT_EQ(world.storedMap()->at(HotkeyAction::left), commandK);
}

TEST(Hotkeys, ARestartWithTheSwitchOnRegistersTheStoredCombinationsAtOnce) {
    World world;
    {
        auto keys = world.make();
        keys->setOn(true);
        keys->set(commandK, HotkeyAction::recent);
    }
    // Destroying the object releases the keys but doesn't store the switch as off, so the next one
    // starts switched on and registers from its constructor.
    EXPECT_TRUE(world.table.registered.empty()) << "released when the object goes";
    auto again = world.make();
    EXPECT_TRUE(again->on.get());
    EXPECT_EQ(world.table.registered.at(hotkeyID(HotkeyAction::recent)), commandK);
}

TEST(Hotkeys, StoredMapsThatDoNotDecodeFallBackToTheDefaults) {
    struct Case {
        std::optional<std::string> stored;
        HotkeyMap expected;
    };
    // The last map does decode, so it is taken as it stands with its single action; the other
    // seven aren't filled in from the defaults.
    const Case cases[] = {
        {std::nullopt, HotkeyRules::defaults()},
        {"not json", HotkeyRules::defaults()},
        {R"({"quiet":{"key":40,"mods":256}})", {{HotkeyAction::quiet, commandK}}},
    };
    for (const auto& c : cases) {
        World world;
        // The stored map has to be written before make, since it is read on construction.
        if (c.stored) world.store->set("hotkeys.map", platform::SettingsValue::Data(c.stored->begin(), c.stored->end()));
        EXPECT_EQ(world.make()->map.get(), c.expected) << c.stored.value_or("absent");
    }
}

TEST(Hotkeys, ResetPutsBackTheDefaultsAndRemovesTheStoredMap) {
    World world;
    auto keys = world.make();
    keys->setOn(true);
    keys->set(commandK, HotkeyAction::friends);
    keys->reset();
    EXPECT_EQ(keys->map.get(), HotkeyRules::defaults());
    // Reset removes the key instead of storing a copy of the defaults, so the next start finds no
    // map and uses the defaults. With the switch on, the default combination is registered again
    // at once.
    EXPECT_FALSE(world.store->has("hotkeys.map"));
    EXPECT_EQ(world.table.registered.at(hotkeyID(HotkeyAction::friends)), HotkeyRules::defaults().at(HotkeyAction::friends));
}
