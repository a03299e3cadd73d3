/*
 * Checks how settings are read from an in-memory store. An empty store gives the defaults, and
 * stored values are then tried one at a time. A value of the wrong type falls back to the default,
 * while a number of the right type may be moved to the nearest limit instead.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Drift/DriftSettings.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using platform::SettingsValue;

// Hours and lists are stored as JSON in raw bytes, not as text values, so the cases below need
// this form.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(DriftSettings, AFreshStoreGivesTheDefaults) {
    const platform::MemorySettingsStore store;
    const auto s = DriftSettings::read(store);
    EXPECT_EQ(s, DriftSettings{});
    // The comparison above would still pass if a default in the struct changed; the values spelled
    // out from here on would not.
    EXPECT_FALSE(s.on || s.withTimer || s.tabs || s.useAI || s.cat || s.paw || s.dayOn || s.dayRing || s.dayAI);
    EXPECT_TRUE(s.hoursOn && s.catPlays && s.videoDrift);
    // Minutes after midnight: 540 is 09:00 and 1080 is 18:00.
    EXPECT_EQ(s.hours, (DriftHours{540, 1080, true}));
    EXPECT_EQ(s.needed, 2);
    EXPECT_EQ(s.pawSeconds, 3);
    EXPECT_EQ(s.dayKeep, 7);
    EXPECT_EQ(s.coat, DriftCoat::mackerel);
    EXPECT_EQ(s.catSize, DriftCatSize::normal);
}

TEST(DriftSettings, StoredValuesAreReadByTypeAndCorrected) {
    struct Case {
        const char* name;
        std::string key;
        SettingsValue value;
        std::function<bool(const DriftSettings&)> holds;
    };
    // needed is held to 1 to 4 and must be an integer: 9 becomes 4, but 3.0 gives the default 2.
    // pawSeconds takes an integer or a double and is held to 2 to 6. day.keep isn't rounded to a
    // near choice, so 14 gives 7. An array or JSON value with one bad or absent part is dropped
    // whole, without keeping the parts that were good.
    const Case cases[] = {
        {"hoursOn as text", "drift.hoursOn", "false", [](const auto& s) { return s.hoursOn; }},
        {"hoursOn false", "drift.hoursOn", false, [](const auto& s) { return !s.hoursOn; }},
        {"needed 0", "drift.needed", 0, [](const auto& s) { return s.needed == 1; }},
        {"needed 9", "drift.needed", 9, [](const auto& s) { return s.needed == 4; }},
        {"needed as double", "drift.needed", 3.0, [](const auto& s) { return s.needed == 2; }},
        {"pawSeconds 10", "drift.pawSeconds", 10.0, [](const auto& s) { return s.pawSeconds == 6; }},
        {"pawSeconds 1", "drift.pawSeconds", 1, [](const auto& s) { return s.pawSeconds == 2; }},
        {"day.keep 14", "day.keep", 14, [](const auto& s) { return s.dayKeep == 7; }},
        {"day.keep 30", "day.keep", 30, [](const auto& s) { return s.dayKeep == 30; }},
        {"coat", "drift.coat", "black-cat", [](const auto& s) { return s.coat == DriftCoat::black; }},
        {"unknown coat", "drift.coat", "tabby", [](const auto& s) { return s.coat == DriftCoat::mackerel; }},
        {"cat size", "drift.catSize", "huge", [](const auto& s) { return s.catSize == DriftCatSize::huge; }},
        {"denied with a number in it", "drift.denied", SettingsValue::Array{"a", 1},
         [](const auto& s) { return s.deniedBrowsers.empty(); }},
        {"hours", "drift.hours", bytes(R"({"start":60,"end":120,"weekdaysOnly":false})"),
         [](const auto& s) { return s.hours == DriftHours{60, 120, false}; }},
        {"hours without weekdaysOnly", "drift.hours", bytes(R"({"start":60,"end":120})"),
         [](const auto& s) { return s.hours == DriftHours{}; }},
        {"lists without corrections", "drift.lists", bytes(R"({"focus":["a.com"],"drift":[]})"),
         [](const auto& s) { return s.lists == DriftLists{}; }},
        {"lists not JSON", "drift.lists", bytes("{"), [](const auto& s) { return s.lists == DriftLists{}; }},
    };
    for (const auto& c : cases) {
        // A new store per case keeps an earlier value from hiding a fallback to the default.
        platform::MemorySettingsStore store;
        store.set(c.key, c.value);
        EXPECT_TRUE(c.holds(DriftSettings::read(store))) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
