/*
 * Checks how MotionPrefs is written to and read from the settings store as JSON bytes under one
 * key. The three entries are loaded as a unit: a flaw in one of them, or a value of the wrong
 * kind, gives the defaults for all. The helpers build stored JSON with a chosen busy entry, so
 * that the tests can vary one part and watch the others.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Metrics/Commands/MotionPrefs.hpp"
#include "Kettlemoor/Metrics/Situation/SituationEngine.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using kettlemoor::label;
using kettlemoor::MotionChoice;
using kettlemoor::MotionFrequency;
using kettlemoor::MotionPrefs;
using kettlemoor::Situation;
using tessel::ExtraMotion;

namespace {

// The store keeps data and text apart, and load reads only data, so JSON has to go in as bytes.
platform::SettingsValue::Data bytes(const std::string& text) { return {text.begin(), text.end()}; }

MotionPrefs loadFrom(const std::string& stored) {
    platform::MemorySettingsStore store;
    store.set("motionPrefs", bytes(stored));
    return MotionPrefs::load(store);
}

// This is also the exact form in which a default entry is saved, as the compact JSON test relies
// on.
const std::string standardEntry = R"({"choice":{"standard":{}},"frequency":"normal"})";

// busy is the entry under test. lowBattery can be set to something other than the default, to show
// whether the whole value was accepted.
std::string prefsWithBusy(const std::string& busy, const std::string& lowBattery = standardEntry) {
    return R"({"lowBattery":)" + lowBattery + R"(,"charging":)" + standardEntry + R"(,"busy":)" + busy + "}";
}

}  // namespace

TEST(MotionPrefs, DefaultsAreTheOrdinaryLookAtNormalFrequency) {
    platform::MemorySettingsStore store;
    const MotionPrefs prefs = MotionPrefs::load(store);
    for (const auto* entry : {&prefs.lowBattery, &prefs.charging, &prefs.busy}) {
        EXPECT_EQ(*entry, (MotionPrefs::Entry{MotionChoice::standard(), MotionFrequency::normal}));
    }
    // The key exists but holds a text, which counts as no stored preferences.
    store.set("motionPrefs", std::string("a text, not data"));
    EXPECT_EQ(MotionPrefs::load(store), MotionPrefs{});
}

TEST(MotionPrefs, SavesCompactJSONAndLoadsItBack) {
    platform::MemorySettingsStore store;
    MotionPrefs{}.save(store);
    const auto saved = store.data("motionPrefs");
    ASSERT_TRUE(saved);
    const std::string text(saved->begin(), saved->end());
    EXPECT_EQ(text.find(' '), std::string::npos);
    // Compared as parsed JSON, so the order of the members doesn't matter; the check above already
    // covers the missing spaces.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(prefsWithBusy(standardEntry)));

    MotionPrefs prefs;
    prefs.busy = {MotionChoice::motion(ExtraMotion::eat), MotionFrequency::rarely};
    prefs.lowBattery = {MotionChoice::off(), MotionFrequency::often};
    prefs.save(store);
    EXPECT_EQ(MotionPrefs::load(store), prefs);
    // The motion's name sits under the member _0 inside its case. Stored values depend on this
    // shape, so changing it makes load fall back to the defaults.
    EXPECT_EQ(nlohmann::json(prefs.busy), nlohmann::json::parse(R"({"choice":{"motion":{"_0":"eat"}},"frequency":"rarely"})"));
}

TEST(MotionPrefs, AnyFlawInTheStoredValueGivesTheDefaultsForAllThree) {
    struct Case {
        const char* name;
        std::string busy;
        bool accepted;
    };
    // A choice needs exactly one known case holding an object. Unknown members beside it are
    // ignored, but a second known case, a missing frequency or a different letter case is a flaw.
    const Case cases[] = {
        {"eat rarely", R"({"choice":{"motion":{"_0":"eat"}},"frequency":"rarely"})", true},
        {"standard beside an unknown member", R"({"choice":{"standard":{},"wave":1},"frequency":"often","x":2})", true},
        {"no frequency", R"({"choice":{"standard":{}}})", false},
        {"two cases", R"({"choice":{"standard":{},"off":{}},"frequency":"normal"})", false},
        {"no case", R"({"choice":{},"frequency":"normal"})", false},
        {"an unknown motion", R"({"choice":{"motion":{"_0":"dance"}},"frequency":"normal"})", false},
        {"a capital letter", R"({"choice":{"off":{}},"frequency":"Often"})", false},
        {"standard holding a number", R"({"choice":{"standard":1},"frequency":"normal"})", false},
    };
    // Differs from the default choice, so finding it after loading proves the value was accepted,
    // and losing it proves that a bad busy entry resets its neighbours.
    const std::string offOften = R"({"choice":{"off":{}},"frequency":"often"})";
    for (const auto& c : cases) {
        const MotionPrefs stored = loadFrom(prefsWithBusy(c.busy, offOften));
        // A rejected value loses the low-battery choice too.
        EXPECT_EQ(stored.lowBattery.choice == MotionChoice::off(), c.accepted) << c.name;
    }
    // Acceptance alone says nothing about busy itself; often is not the default, so it must have
    // been read from the entry.
    EXPECT_EQ(loadFrom(prefsWithBusy(cases[1].busy)).busy.frequency, MotionFrequency::often);
    EXPECT_EQ(loadFrom("not json"), MotionPrefs{});
}

TEST(MotionPrefs, ChoicesAreEqualByCaseAndMotion) {
    EXPECT_EQ(MotionChoice::motion(ExtraMotion::eat), MotionChoice::motion(ExtraMotion::eat));
    EXPECT_NE(MotionChoice::motion(ExtraMotion::eat), MotionChoice::motion(ExtraMotion::special));
    EXPECT_NE(MotionChoice::standard(), MotionChoice::off());
    EXPECT_EQ(label(Situation::lowBattery), "배터리 부족");
    EXPECT_EQ(label(MotionFrequency::rarely), "가끔");
    EXPECT_EQ(tessel::fromRawValue<Situation>(std::string("charging")), Situation::charging);
    // Raw values match by exact letters, so the capital N finds nothing.
    EXPECT_EQ(tessel::fromRawValue<MotionFrequency>(std::string("Normal")), std::nullopt);
}
