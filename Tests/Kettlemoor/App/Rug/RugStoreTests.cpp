/*
 * Checks how RugStore carries RugPrefs between memory and a settings store under the key
 * desktopRug. A test builds a MemorySettingsStore, seeds it with raw bytes where it needs to, puts
 * a RugStore on top, then compares the decoded prefs with the text left in the store. The settings
 * store is shared and outlives the RugStore, so a second RugStore on it shows what was really
 * persisted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

SettingsValue jsonData(std::string_view text) { return SettingsValue::Data(text.begin(), text.end()); }

std::string storedText(const platform::SettingsStore& store, std::string_view key) {
    const auto bytes = store.data(key);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

}  // namespace

TEST(RugStore, LoadsTheStoredChoicesWithoutWritingBack) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    // An unknown face falls back to character without costing the other fields, and the third home
    // number is dropped. Comparing the text afterwards would catch a tidied rewrite.
    const std::string text = R"({"on":true,"size":"huge","face":"tartan","home":[0.5,0.5,9]})";
    store->set("desktopRug", jsonData(text));
    RugStore rug(store);
    EXPECT_TRUE(rug.prefs.get().on);
    EXPECT_EQ(rug.prefs.get().size, RugSize::huge);
    EXPECT_EQ(rug.prefs.get().face, RugFace::character);
    EXPECT_EQ(rug.prefs.get().home, (desktop::Point{0.5, 0.5}));
    EXPECT_EQ(storedText(*store, "desktopRug"), text);
    EXPECT_FALSE(store->has("desktopRug.corrupt"));
}

TEST(RugStore, EveryAssignmentAnnouncesBeforeAndWritesAfter) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    RugStore rug(store);
    std::vector<std::string> seen;
    // The handler reads prefs and stored text together, so one announcement adds two entries, and
    // both must still be the old ones.
    auto subscription = rug.willChange.connect([&] {
        seen.push_back(rug.prefs.get().on ? "on" : "off");
        seen.push_back(storedText(*store, "desktopRug"));
    });

    RugPrefs prefs = rug.prefs.get();
    prefs.on = true;
    rug.prefs.set(prefs);
    rug.prefs.set(prefs);  // unchanged: still announced and written

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "off");
    EXPECT_EQ(seen[1], "<none>");
    EXPECT_EQ(seen[2], "on");
    EXPECT_EQ(seen[3], prefs.encoded());
    EXPECT_EQ(storedText(*store, "desktopRug"), prefs.encoded());
    EXPECT_EQ(RugStore(store).prefs.get(), prefs);
}

TEST(RugStore, ARejectedValueIsKeptAsideOnceBeforeItIsReplaced) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    // One field of the wrong type, a string for on, rejects the whole value: size is not salvaged.
    const std::string damaged = R"({"on":"yes","size":"huge","face":"dots"})";
    store->set("desktopRug", jsonData(damaged));
    {
        RugStore rug(store);
        EXPECT_EQ(rug.prefs.get(), RugPrefs{});
        EXPECT_EQ(storedText(*store, "desktopRug"), damaged);
        EXPECT_EQ(storedText(*store, "desktopRug.corrupt"), damaged);
        RugPrefs prefs;
        prefs.on = true;
        rug.prefs.set(prefs);
    }
    // A second bad value must not overwrite the copy already kept aside.
    store->set("desktopRug", jsonData("not json"));
    RugStore again(store);
    EXPECT_EQ(storedText(*store, "desktopRug.corrupt"), damaged);
}

TEST(RugStore, AValueOfAnotherKindCountsAsNothingStored) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("desktopRug", R"({"on":true})");
    RugStore rug(store);
    EXPECT_EQ(rug.prefs.get(), RugPrefs{});
    EXPECT_FALSE(store->has("desktopRug.corrupt"));
}

TEST(RugStore, AValueJSONCannotHoldStaysInMemoryOnly) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    RugStore rug(store);
    RugPrefs prefs;
    prefs.on = true;
    rug.prefs.set(prefs);
    RugPrefs lost = prefs;
    // JSON has no notation for NaN, so the store keeps the text of the previous assignment.
    lost.home = {std::nan(""), 0.5};
    rug.prefs.set(lost);
    EXPECT_TRUE(std::isnan(rug.prefs.get().home.x));
    EXPECT_EQ(storedText(*store, "desktopRug"), prefs.encoded());
}
