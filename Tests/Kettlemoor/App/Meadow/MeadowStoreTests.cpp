/*
 * Checks how the meadow's prefs go to and from one JSON value in a settings store. Most tests put
 * raw text into a memory store, build a MeadowStore over it and compare both the prefs that were
 * read and the bytes left behind, because reading must not rewrite a value without need. The rest
 * assign prefs and look at the order of announcing and writing, and at what was written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

// Stored as bytes, not as a string value, which is the form that data() reads back.
SettingsValue jsonData(std::string_view text) { return SettingsValue::Data(text.begin(), text.end()); }

std::string storedText(const platform::SettingsStore& store) {
    const auto bytes = store.data("meadowFriends");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// Has to be filled before the MeadowStore is built, since that reads the value on construction.
std::shared_ptr<platform::MemorySettingsStore> storeHolding(std::string_view text) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("meadowFriends", jsonData(text));
    return store;
}

// The rope, place and length differ from the defaults (thread, sevenths, 90), so a stored slot can
// be told from one that was topped up. For n = 0 the result is "[]".
std::string slotsJSON(int n) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += R"({"charm":"star","rope":"vine","x":0.05,"length":60})";
    }
    return text + "]";
}

}  // namespace

TEST(MeadowStore, NothingStoredGivesTheDefaultsAndWritesNothing) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    MeadowStore meadow(store);
    const MeadowPrefs& prefs = meadow.prefs.get();
    EXPECT_FALSE(prefs.on);
    EXPECT_EQ(prefs.count, 4);
    EXPECT_FALSE(prefs.onTop);
    EXPECT_FALSE(prefs.jumpRope);
    ASSERT_EQ(prefs.slots.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(prefs.slots[i].x, static_cast<double>(i + 1) / 7) << "slot " << i;
        EXPECT_EQ(prefs.slots[i].length, 90);
        EXPECT_EQ(prefs.slots[i].charm, Charm::none);
        EXPECT_EQ(prefs.slots[i].rope, Rope::thread);
        EXPECT_FALSE(prefs.slots[i].character || prefs.slots[i].imagePath || prefs.slots[i].display ||
                     prefs.slots[i].grip);
    }
    // Reading the defaults must not create the key, or a later change of the defaults would not
    // reach someone who had set nothing.
    EXPECT_FALSE(store->has("meadowFriends"));
}

TEST(MeadowStore, FewerThanSixSlotsAreToppedUpFromTheDefaultsAndWrittenBackAtOnce) {
    struct Case { int stored; std::size_t loaded; bool written; };
    // Two stored slots keep places 0 and 1 and get defaults 2 to 5. Six need nothing and leave the
    // text untouched; seven are kept and not cut to six.
    const Case cases[] = {{0, 6, true}, {2, 6, true}, {5, 6, true}, {6, 6, false}, {7, 7, false}};
    for (const auto& c : cases) {
        const std::string text = R"({"on":true,"count":2,"slots":)" + slotsJSON(c.stored) + "}";
        auto store = storeHolding(text);
        MeadowStore meadow(store);
        const auto& slots = meadow.prefs.get().slots;
        ASSERT_EQ(slots.size(), c.loaded) << c.stored << " stored";
        for (int i = 0; i < c.stored; ++i) EXPECT_EQ(slots[i].rope, Rope::vine) << c.stored << " stored, slot " << i;
        for (std::size_t i = c.stored; i < slots.size(); ++i) {
            // Topped up by position: the slot at index i gets default i, with its own place on the
            // screen, and not the first defaults over again.
            EXPECT_EQ(slots[i], MeadowPrefs::defaultSlots()[i]) << c.stored << " stored, slot " << i;
        }
        EXPECT_TRUE(meadow.prefs.get().on);
        if (c.written) {
            // Read back through the same parser, so the check does not depend on how the text is
            // laid out.
            EXPECT_EQ(MeadowPrefs::stored(store->data("meadowFriends")), meadow.prefs.get()) << c.stored << " stored";
        } else {
            EXPECT_EQ(storedText(*store), text) << c.stored << " stored";
        }
    }
}

TEST(MeadowStore, MissingAndNullKeysTakeTheirDefaultsOnTheirOwn) {
    // A null list counts as missing and gives the six defaults without a write, unlike the empty
    // list above, which is topped up and written back. The unknown key is ignored and stays in the
    // stored text.
    auto store = storeHolding(R"({"on":true,"count":null,"slots":null,"jumpRope":true,"extra":[1]})");
    MeadowStore meadow(store);
    MeadowPrefs expected;
    expected.on = true;
    expected.jumpRope = true;
    EXPECT_EQ(meadow.prefs.get(), expected);
    EXPECT_EQ(storedText(*store), R"({"on":true,"count":null,"slots":null,"jumpRope":true,"extra":[1]})");
}

TEST(MeadowStore, AnyWrongTypeRejectsTheWholeValueAndLeavesItStored) {
    const std::string slot = R"("charm":"star","rope":"ribbon","x":0.3,"length":80)";
    // One problem in each text. 18446744073709551615 is 2^64 - 1, too large for the signed 64 bit
    // count, and 4294967296 is 2^32, one more than a display can hold. A null is accepted for
    // count, but not for charm, which each slot must have, as it must rope, x and length.
    const std::string rejected[] = {
        "not json",
        "[]",
        R"({"on":"yes","count":2})",
        R"({"on":1})",
        R"({"count":"4"})",
        R"({"count":4.5})",
        R"({"count":true})",
        R"({"count":18446744073709551615})",
        R"({"slots":{}})",
        R"({"slots":[3]})",
        R"({"onTop":"false"})",
        R"({"jumpRope":0})",
        R"({"on":true,"slots":[{"charm":"sun","rope":"thread","x":0.3,"length":80}]})",
        R"({"on":true,"slots":[{"charm":"star","rope":"wire","x":0.3,"length":80}]})",
        R"({"on":true,"slots":[{"charm":null,"rope":"thread","x":0.3,"length":80}]})",
        R"({"on":true,"slots":[{"charm":"star","rope":"thread","length":80}]})",
        R"({"on":true,"slots":[{"charm":"star","rope":"thread","x":"0.3","length":80}]})",
        R"({"on":true,"slots":[{"charm":"star","rope":"thread","x":0.3}]})",
        R"({"on":true,"slots":[{)" + slot + R"(,"character":7}]})",
        R"({"on":true,"slots":[{)" + slot + R"(,"imagePath":false}]})",
        R"({"on":true,"slots":[{)" + slot + R"(,"display":-1}]})",
        R"({"on":true,"slots":[{)" + slot + R"(,"display":4294967296}]})",
        R"({"on":true,"slots":[{)" + slot + R"(,"display":1.5}]})",
        R"({"on":true,"slots":[{)" + slot + R"(,"grip":"yes"}]})",
    };
    for (const auto& text : rejected) {
        auto store = storeHolding(text);
        MeadowStore meadow(store);
        // All or nothing: a bad slot also discards the valid "on":true beside it, as the default
        // is off. The text stays as it was, so nothing stored is lost by reading it.
        EXPECT_EQ(meadow.prefs.get(), MeadowPrefs{}) << text;
        EXPECT_EQ(storedText(*store), text) << text;
    }
}

TEST(MeadowStore, SlotsAreReadWithTheirOptionalFieldsAndNormalised) {
    struct Case { double x, length, loadedX, loadedLength; };
    // x is held to 0...1 and length to 30...170: 1.7 and 10 load as 1 and 30, -0.2 and 500 as 0
    // and 170. The last two cases show that the limits themselves are allowed.
    const Case cases[] = {
        {0.4, 120, 0.4, 120}, {1.7, 10, 1, 30}, {-0.2, 500, 0, 170}, {0, 30, 0, 30}, {1, 170, 1, 170},
    };
    for (const auto& c : cases) {
        nlohmann::json slot = {{"charm", "heart"}, {"rope", "scarf"}, {"x", c.x}, {"length", c.length},
                               {"character", "bori"}, {"imagePath", "/tmp/p.png"}, {"display", 4294967295u},
                               {"grip", false}};
        // Six copies, so that the list is full and no default slot is added.
        nlohmann::json value = {{"count", 0}, {"slots", nlohmann::json::array({slot, slot, slot, slot, slot, slot})}};
        MeadowStore meadow(storeHolding(value.dump()));
        const HangSlot& read = meadow.prefs.get().slots[0];
        EXPECT_EQ(read.x, c.loadedX) << c.x;
        EXPECT_EQ(read.length, c.loadedLength) << c.length;
        EXPECT_EQ(read.charm, Charm::heart);
        EXPECT_EQ(read.rope, Rope::scarf);
        EXPECT_EQ(read.character, "bori");
        EXPECT_EQ(read.imagePath, "/tmp/p.png");
        // The largest display number there is, 2^32 - 1; one more is rejected above.
        EXPECT_EQ(read.display, 4294967295u);
        // The field is optional, so this tells a stored false from a missing value, which would
        // not be equal to false.
        EXPECT_EQ(read.grip, false);
        EXPECT_EQ(meadow.prefs.get().count, 0);
    }
}

TEST(MeadowStore, CountsAreKeptAsStored) {
    struct Case { const char* text; std::int64_t count; };
    // Zero, negative and large counts are not corrected here; the scene limits them when it shows
    // the friends. 4.0 is a whole number and accepted, while 4.5 is rejected above.
    const Case cases[] = {{R"({"count":0})", 0}, {R"({"count":12})", 12}, {R"({"count":-3})", -3}, {R"({"count":4.0})", 4}};
    for (const auto& c : cases) EXPECT_EQ(MeadowStore(storeHolding(c.text)).prefs.get().count, c.count) << c.text;
}

TEST(MeadowStore, EveryAssignmentAnnouncesThenWritesAllKeysAndReadsBackEqual) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    MeadowStore meadow(store);
    std::vector<std::string> seen;
    // Records what is stored at the moment of the announcement, which shows that listeners are
    // called before the write.
    auto subscription = meadow.willChange.connect([&] { seen.push_back(storedText(*store)); });

    MeadowPrefs prefs = meadow.prefs.get();
    prefs.on = true;
    prefs.count = 3;
    prefs.slots[1].character = "bori";
    prefs.slots[2].display = 2;
    prefs.slots[2].grip = true;
    meadow.prefs.set(prefs);
    meadow.prefs.set(prefs);  // unchanged: announced and written again

    ASSERT_EQ(seen.size(), 2u);
    // The first announcement still finds an empty store although the new prefs are written by the
    // same call.
    EXPECT_EQ(seen[0], "<none>");
    const auto written = nlohmann::json::parse(storedText(*store));
    EXPECT_EQ(written.size(), 5u);
    for (const char* key : {"on", "count", "slots", "onTop", "jumpRope"}) EXPECT_TRUE(written.contains(key)) << key;
    // Charm, rope, x and length. The absent optional fields are left out and not written as null.
    EXPECT_EQ(written["slots"][0].size(), 4u);  // optional fields only when present
    EXPECT_EQ(written["slots"][1]["character"], "bori");
    EXPECT_EQ(written["slots"][2]["display"], 2);
    // A second store over the same data, so the equality is about what was written and not about
    // what the first one holds in memory.
    EXPECT_EQ(MeadowStore(store).prefs.get(), prefs);
}

TEST(MeadowStore, AValueWithoutAJSONFormIsNotWrittenAndStaysInMemory) {
    auto store = storeHolding(R"({"on":true})");
    MeadowStore meadow(store);
    MeadowPrefs prefs = meadow.prefs.get();
    // JSON has no way to write NaN, so the whole value is held back, including the count that
    // could be written.
    prefs.slots[0].x = std::numeric_limits<double>::quiet_NaN();
    prefs.count = 2;
    meadow.prefs.set(prefs);
    EXPECT_EQ(storedText(*store), R"({"on":true})");
    // Only the count is compared: NaN is not equal to itself, so comparing the whole prefs would
    // fail.
    EXPECT_EQ(meadow.prefs.get().count, 2);
}
