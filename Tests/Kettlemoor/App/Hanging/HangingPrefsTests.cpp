/*
 * Checks how the hanging preferences are read from and written to a settings store, where they
 * live as JSON bytes under one key. Building a HangingStore reads that value, repairs or replaces
 * what it can't use, and may write the result back. Setting prefs afterwards announces the change
 * and stores the whole value. The tests therefore fill the store first, build the HangingStore
 * second, and then look at both the preferences and the stored bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

constexpr const char* kKey = "hangingFriends";

// The value has to be in place before a HangingStore is built on it, because the tests expect the
// result right after construction.
std::shared_ptr<platform::MemorySettingsStore> storeHolding(std::string_view text) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set(kKey, SettingsValue::Data(text.begin(), text.end()));
    return store;
}

// An absent key gives a null JSON value. Text that isn't JSON makes parse throw, so the test of
// bad values compares raw bytes instead.
nlohmann::json stored(const platform::SettingsStore& store) {
    const auto bytes = store.data(kKey);
    return bytes ? nlohmann::json::parse(bytes->begin(), bytes->end()) : nlohmann::json();
}

// Gives a JSON array of n equal slots, with a comma before each one but the first. Drop and scarf
// differ from the charms and the rope of the default slots, so a stored slot can be told from a
// filled-in one.
std::string slots(int n) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"charm":"drop","rope":"scarf","x":0.5,"length":40})";
    return text + "]";
}

}  // namespace

TEST(HangingStore, NothingStoredGivesTheDefaultsAndWritesNothing) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    HangingStore hanging(store);
    const HangPrefs& prefs = hanging.prefs.get();
    EXPECT_FALSE(prefs.on);
    EXPECT_EQ(prefs.count, 3);
    EXPECT_EQ(prefs.wind, WindLevel::light);
    EXPECT_TRUE(prefs.sound);
    EXPECT_DOUBLE_EQ(prefs.volume, 0.5);
    EXPECT_FALSE(prefs.onTop);
    EXPECT_TRUE(prefs.fromTop);
    EXPECT_TRUE(prefs.pokeOnHover);
    EXPECT_EQ(prefs.feel, StringFeel::taut);
    struct Slot { Charm charm; double x, length; };
    const Slot expected[] = {{Charm::star, 0.2, 90}, {Charm::cloud, 0.36, 120}, {Charm::heart, 0.52, 70},
                             {Charm::moon, 0.68, 110}, {Charm::clover, 0.84, 80}};
    // Five slots exist although count is 3: the list's length doesn't follow count. The assert
    // stops the test before the loop could index past a shorter list.
    ASSERT_EQ(prefs.slots.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(prefs.slots[i].charm, expected[i].charm) << i;
        EXPECT_DOUBLE_EQ(prefs.slots[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(prefs.slots[i].length, expected[i].length) << i;
        EXPECT_EQ(prefs.slots[i].rope, Rope::thread) << i;
        // These are optionals, so the condition asks whether a value is present. A grip holding
        // false would fail here too.
        EXPECT_FALSE(prefs.slots[i].character || prefs.slots[i].imagePath || prefs.slots[i].display ||
                     prefs.slots[i].grip) << i;
    }
    EXPECT_FALSE(store->has(kKey));
}

TEST(HangingStore, ShortSlotListsAreToppedUpFromTheirOwnPositionAndWrittenBackLongOnesKept) {
    {
        auto store = storeHolding(R"({"on":true,"slots":)" + slots(2) + "}");
        HangingStore hanging(store);
        const auto& got = hanging.prefs.get().slots;
        ASSERT_EQ(got.size(), 5u);
        EXPECT_EQ(got[1].charm, Charm::drop);
        // Slots 2 to 4 are filled from the defaults at the same index. Index 2 is therefore the
        // heart; filling from the start of the default list would have put the star here.
        EXPECT_EQ(got[2].charm, Charm::heart);
        EXPECT_EQ(got[4].charm, Charm::clover);
        const auto written = stored(*store);
        EXPECT_EQ(written["slots"].size(), 5u);
        EXPECT_EQ(written["on"], true);
    }
    {
        const std::string text = R"({"slots":)" + slots(7) + "}";
        auto store = storeHolding(text);
        HangingStore hanging(store);
        EXPECT_EQ(hanging.prefs.get().slots.size(), 7u);
        // A write stores all ten keys, so an object that still holds nothing but slots shows that
        // none took place.
        EXPECT_EQ(stored(*store), nlohmann::json::parse(text)) << "nothing is written back";
    }
}

// Two kinds of bad input are told apart. An unknown wind or feel falls back alone and the rest of
// the value is kept, while a wrong type in on, count or volume, or one bad slot, discards
// everything.
TEST(HangingStore, EachKeyFallsBackOnItsOwnOrSpoilsTheWholeValue) {
    struct Case {
        const char* name;
        std::string json;
        bool readable;
    };
    const Case cases[] = {
        {"unknown wind", R"({"on":true,"wind":"hurricane"})", true},
        {"feel as a number", R"({"on":true,"feel":3})", true},
        {"on as a text", R"({"on":"yes"})", false},
        {"count as a fraction", R"({"on":true,"count":2.5})", false},
        {"volume as a text", R"({"on":true,"volume":"loud"})", false},
        {"a slot with an unknown charm", R"({"on":true,"slots":[{"charm":"sun","rope":"thread","x":0.5,"length":90}]})", false},
        {"a slot without x", R"({"on":true,"slots":[{"charm":"star","rope":"thread","length":90}]})", false},
        {"not JSON", "{on", false},
    };
    for (const Case& c : cases) {
        auto store = storeHolding(c.json);
        HangingStore hanging(store);
        const HangPrefs& prefs = hanging.prefs.get();
        // The default of on is false and most cases store true, so on shows whether the rest of
        // the value survived: true with the unknown wind, false with the count of 2.5.
        EXPECT_EQ(prefs.on, c.readable) << c.name;
        EXPECT_EQ(prefs.wind, WindLevel::light) << c.name;
        EXPECT_EQ(prefs.feel, StringFeel::taut) << c.name;
        EXPECT_EQ(prefs.slots, HangPrefs::defaultSlots()) << c.name;
        if (!c.readable) {
            const auto bytes = store->data(kKey);
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.json) << c.name << ": the bad value stays stored";
        }
    }
}

// Volume 2 becomes 1, the x values 1.7 and -0.2 become 1 and 0, and the lengths 12 and 400 become
// 30 and 170. Whoever reads count must limit it, since a 9 passes through unchanged.
TEST(HangingStore, NumbersAreClampedWhenRead) {
    auto store = storeHolding(
        R"({"volume":2,"count":9,"slots":[{"charm":"star","rope":"thread","x":1.7,"length":12},)"
        R"({"charm":"star","rope":"thread","x":-0.2,"length":400}]})");
    HangingStore hanging(store);
    const HangPrefs& prefs = hanging.prefs.get();
    EXPECT_DOUBLE_EQ(prefs.volume, 1);
    EXPECT_EQ(prefs.count, 9) << "kept as stored; the scene clamps it";
    EXPECT_DOUBLE_EQ(prefs.slots[0].x, 1);
    EXPECT_DOUBLE_EQ(prefs.slots[0].length, 30);
    EXPECT_DOUBLE_EQ(prefs.slots[1].x, 0);
    EXPECT_DOUBLE_EQ(prefs.slots[1].length, 170);
}

TEST(HangingStore, EveryWriteStoresAllTenKeysAndOptionalSlotKeysOnlyWhenSet) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    HangingStore hanging(store);
    int announced = 0;
    auto watch = hanging.willChange.connect([&] { ++announced; });
    HangPrefs prefs = hanging.prefs.get();
    prefs.on = true;
    prefs.wind = WindLevel::local;
    prefs.feel = StringFeel::springy;
    prefs.slots[0].character = "mochi";
    // Larger than a signed 32-bit integer can hold (2147483647), so the display number must stay
    // unsigned on the way to JSON and back.
    prefs.slots[0].display = 4000000000u;
    prefs.slots[1].imagePath = "/home/me/그림.png";
    // Set to false on purpose: a written key depends on the optional being set, not on its value
    // being true.
    prefs.slots[1].grip = false;
    hanging.prefs.set(prefs);
    EXPECT_EQ(announced, 1);

    const auto written = stored(*store);
    for (const char* key : {"on", "count", "slots", "wind", "sound", "volume", "onTop", "fromTop", "pokeOnHover", "feel"}) {
        EXPECT_TRUE(written.contains(key)) << key;
    }
    EXPECT_EQ(written["wind"], "local");
    EXPECT_EQ(written["feel"], "springy");
    EXPECT_EQ(written["slots"][0]["character"], "mochi");
    EXPECT_EQ(written["slots"][0]["display"], 4000000000u);
    EXPECT_FALSE(written["slots"][0].contains("imagePath"));
    EXPECT_FALSE(written["slots"][0].contains("grip"));
    EXPECT_EQ(written["slots"][1]["grip"], false);
    EXPECT_FALSE(written["slots"][2].contains("character"));

    // A second store on the same settings reads the bytes just written. Comparing whole values
    // also covers what isn't checked by key above, such as the image path with its Korean letters.
    HangingStore reread(store);
    EXPECT_EQ(reread.prefs.get(), prefs);
}
