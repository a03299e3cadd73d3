/*
 * Checks how clone preferences are read from stored JSON and written back, and how a spot's
 * fractions turn into a place on the screen and back. The store tests put raw text under the
 * settings key, open a store on it and compare the parsed result, or assign preferences and look
 * at the text that was written. The spot tests need no store: they check the two conversions by
 * numbers, including areas that are too small or empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

// Written in capitals, the form in which ids come out of the store even when the stored text has
// small letters.
constexpr const char* kA = "8F3C2A10-1B2C-4D5E-8F90-A1B2C3D4E5F6";

std::string spotJson(int n) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
    return std::string(R"({"id":")") + id + R"(","x":0.5,"y":0.1})";
}

// Puts the bytes in unchecked, so a test can also store text that is not valid JSON.
std::shared_ptr<platform::MemorySettingsStore> storing(std::string_view json) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set(ClonePrefs::settingsKey, platform::SettingsValue::Data(json.begin(), json.end()));
    return store;
}

// Gives back empty text when nothing has been stored under the key.
std::string storedText(const platform::SettingsStore& store) {
    const auto data = store.data(ClonePrefs::settingsKey);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

TEST(CloneStore, ReadsWhatIsStoredOrFallsBackToTheDefaults) {
    const ClonePrefs defaults;
    ClonePrefs onOnly;
    onOnly.on = true;
    struct Case {
        const char* stored;
        ClonePrefs expected;
    };
    // A missing key or null takes its default, but one value of the wrong kind discards
    // everything: with "moves" as text, even the valid "on":true is lost. The same holds for a
    // single spot that lacks a coordinate, has a malformed id or a number as its character.
    const Case cases[] = {
        {"{}", defaults},
        {R"({"on":true})", onOnly},
        {R"({"on":null,"moves":null})", defaults},
        {"not json", defaults},
        {"[]", defaults},
        {R"({"on":true,"moves":"yes"})", defaults},
        {R"({"on":true,"clones":{}})", defaults},
        {R"({"on":true,"clones":[{"id":"8F3C2A10-1B2C-4D5E-8F90-A1B2C3D4E5F6","x":0.5}]})", defaults},
        {R"({"on":true,"clones":[{"id":"not-a-uuid","x":0.5,"y":0.1}]})", defaults},
        {R"({"on":true,"clones":[{"id":"8F3C2A10-1B2C-4D5E-8F90-A1B2C3D4E5F6","x":true,"y":0.1}]})", defaults},
        {R"({"on":true,"clones":[{"id":"8F3C2A10-1B2C-4D5E-8F90-A1B2C3D4E5F6","character":3,"x":0.5,"y":0.1}]})",
         defaults},
    };
    for (const Case& c : cases) {
        CloneStore store(storing(c.stored));
        EXPECT_EQ(store.prefs.get(), c.expected) << c.stored;
    }
    CloneStore empty(std::make_shared<platform::MemorySettingsStore>());
    EXPECT_EQ(empty.prefs.get(), defaults);
    EXPECT_TRUE(defaults.moves && defaults.interacts && !defaults.on && !defaults.tag && !defaults.train);
}

TEST(CloneStore, ReadsSpotsWithOrWithoutACharacter) {
    CloneStore store(storing(R"({"on":true,"tag":true,"clones":[)"
                             R"({"id":"8f3c2a10-1b2c-4d5e-8f90-a1b2c3d4e5f6","character":null,"x":0.25,"y":0.5},)"
                             R"({"id":"00000000-0000-4000-8000-000000000001","character":"cat-1","x":2,"y":-1}]})"));
    const ClonePrefs& prefs = store.prefs.get();
    ASSERT_EQ(prefs.clones.size(), 2u);
    // The small letters of the stored id have become capitals, so ids can be compared as plain
    // text.
    EXPECT_EQ(prefs.clones[0].id, kA);
    EXPECT_EQ(prefs.clones[0].character, std::nullopt);
    EXPECT_EQ(prefs.clones[0].x, 0.25);
    EXPECT_EQ(prefs.clones[1].character, "cat-1");
    // nothing is clamped when read
    EXPECT_EQ(prefs.clones[1].x, 2);
    EXPECT_EQ(prefs.clones[1].y, -1);
    EXPECT_TRUE(prefs.tag);
}

TEST(CloneStore, KeepsTheFirstEightSpotsAndStoresOnlyThoseAtTheNextWrite) {
    std::string json = R"({"on":true,"clones":[)";
    // Ten spots are stored, numbered 0 to 9, so the last one kept is number 7.
    for (int i = 0; i < 10; ++i) json += (i ? "," : "") + spotJson(i);
    json += "]}";
    auto defaults = storing(json);
    CloneStore store(defaults);
    ASSERT_EQ(store.prefs.get().clones.size(), 8u);
    EXPECT_EQ(store.prefs.get().clones.back().id, "00000000-0000-4000-8000-000000000007");
    // untouched until written
    EXPECT_EQ(storedText(*defaults), json);
    // Assigning the very same value still writes, and this is what drops the two surplus spots
    // from storage.
    store.prefs.set(store.prefs.get());
    EXPECT_EQ(nlohmann::json::parse(storedText(*defaults))["clones"].size(), 8u);
}

TEST(CloneStore, EveryAssignmentAnnouncesAndWritesAllKeys) {
    auto defaults = std::make_shared<platform::MemorySettingsStore>();
    CloneStore store(defaults);
    int announced = 0;
    auto watch = store.willChange.connect([&] { ++announced; });
    store.prefs.set(store.prefs.get());
    EXPECT_EQ(announced, 1);
    // Compares the raw text, because parsing into this JSON type would sort the keys and hide the
    // order they are written in.
    EXPECT_EQ(storedText(*defaults), R"({"on":false,"clones":[],"moves":true,"interacts":true,"tag":false,"train":false})");

    ClonePrefs two = store.prefs.get();
    // Both spots carry the same id and both survive the trip: the store does not remove
    // duplicates.
    two.clones = {{kA, std::nullopt, 0.5, 0.25}, {kA, "dog-hd", 1, 0}};
    store.prefs.set(two);
    EXPECT_EQ(announced, 2);
    const auto written = nlohmann::json::parse(storedText(*defaults));
    // A spot without a character leaves the key out instead of writing null; reading treats the
    // two alike.
    EXPECT_FALSE(written["clones"][0].contains("character"));
    EXPECT_EQ(written["clones"][1]["character"], "dog-hd");
    EXPECT_EQ(CloneStore(defaults).prefs.get(), two);
}

TEST(CloneSpot, PlacesTheWholeBodyInsideTheRectangle) {
    const desktop::Rect rect{100, 50, 400, 300};
    const desktop::Size body{40, 60};
    struct Case {
        double x, y;
        desktop::Rect in;
        desktop::Size body;
        desktop::Point feet;
    };
    // The fraction is taken of the whole rectangle and the feet are then moved in to make the body
    // fit. Halfway up gives 50 + 0.5 * 300 = 200, and at the top the feet stop at 350 - 60 = 290.
    // Sideways they stay half a body, 20 points, from either edge.
    const Case cases[] = {
        {0, 0, rect, body, {120, 50}},
        {1, 1, rect, body, {480, 290}},
        {0.5, 0.5, rect, body, {300, 200}},
        {-3, -3, rect, body, {120, 50}},
        // wider than the rectangle: the left half-width; taller: on its bottom
        {0.9, 0.9, {0, 0, 60, 40}, {100, 80}, {50, 0}},
        {0.1, 0.9, {0, 0, 60, 40}, {100, 80}, {50, 0}},
    };
    for (const Case& c : cases) {
        const CloneSpot spot{kA, std::nullopt, c.x, c.y};
        EXPECT_EQ(spot.point(c.in, c.body), c.feet) << c.x << ", " << c.y;
    }
}

TEST(CloneSpot, FractionsAreClampedAndSafeForAnEmptyArea) {
    const desktop::Rect area{100, 50, 400, 200};
    // (300 - 100) / 400 = 0.5 and (100 - 50) / 200 = 0.25.
    EXPECT_EQ(CloneSpot::fractions({300, 100}, area), (desktop::Point{0.5, 0.25}));
    EXPECT_EQ(CloneSpot::fractions({0, 0}, area), (desktop::Point{0, 0}));
    EXPECT_EQ(CloneSpot::fractions({900, 900}, area), (desktop::Point{1, 1}));
    // An area without size has nothing to divide by, so the answer is fixed: the middle of the
    // width, at the bottom.
    EXPECT_EQ(CloneSpot::fractions({300, 100}, {0, 0, 0, 0}), (desktop::Point{0.5, 0}));
}

}  // namespace
}  // namespace kettlemoor
