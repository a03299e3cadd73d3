/*
 * Checks the toys' record on its way from stored bytes to ToyPrefs and back, together with the
 * limits that ToyPrefs and Toy keep themselves. Reading is lenient: a bad element costs just that
 * element, and data that cannot be decoded gives default preferences without touching the bytes.
 * An assignment to prefs announces the change and writes the whole record. The last tests fix the
 * texts of the kinds and the spots where a character stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

std::shared_ptr<platform::MemorySettingsStore> storeHolding(std::string_view text) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    // Stored as data, the one form the toy store reads; the same JSON kept as a text value reads
    // as no preferences at all.
    store->set("desktopToys", SettingsValue::Data(text.begin(), text.end()));
    return store;
}

std::string storedText(const platform::SettingsStore& store) {
    const auto bytes = store.data("desktopToys");
    // The marker keeps a missing key apart from data that holds no bytes.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

std::vector<ToyKind> kinds(const ToyPrefs& prefs) {
    std::vector<ToyKind> out;
    for (const Toy& toy : prefs.toys) out.push_back(toy.kind);
    return out;
}

// Upper case on purpose: ids are brought to upper case on reading, so this one survives a round
// trip unchanged.
constexpr const char* ballID = "0A1B2C3D-4E5F-4061-8899-AABBCCDDEEFF";

}  // namespace

TEST(ToyPrefs, AddPutsUpToSixToysAlongTheBottomAndThenRefuses) {
    ToyPrefs prefs;
    EXPECT_FALSE(prefs.has(ToyKind::ball));
    // Starts at 0.12 and goes up by 0.15 for each toy already there, so the sixth stands at 0.12 +
    // 5 * 0.15 = 0.87.
    const double expected[] = {0.12, 0.27, 0.42, 0.57, 0.72, 0.87};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(prefs.add(i % 2 ? ToyKind::ball : ToyKind::slide)) << "toy " << i;
        EXPECT_NEAR(prefs.toys.back().x, expected[i], 1e-12) << "toy " << i;
        EXPECT_EQ(prefs.toys.back().y, 0) << "toy " << i;
        EXPECT_EQ(prefs.toys.back().id.size(), 36u);
    }
    EXPECT_TRUE(prefs.has(ToyKind::ball));
    EXPECT_NE(prefs.toys[0].id, prefs.toys[1].id);
    // The copy shows that a refused add leaves the record as it was, not merely that it returns
    // false.
    const ToyPrefs six = prefs;
    EXPECT_FALSE(prefs.add(ToyKind::cushion));
    EXPECT_EQ(prefs, six);
}

TEST(ToyPrefs, RemoveTakesInEveryToyOfTheKindAndKeepsTheOthersInOrder) {
    ToyPrefs prefs;
    // Balls stand first, in the middle and last, so a removal that stops after one match or skips
    // a neighbour is caught.
    for (ToyKind kind : {ToyKind::ball, ToyKind::slide, ToyKind::ball, ToyKind::cloud, ToyKind::ball}) prefs.add(kind);
    prefs.remove(ToyKind::ball);
    EXPECT_EQ(kinds(prefs), (std::vector{ToyKind::slide, ToyKind::cloud}));
    EXPECT_FALSE(prefs.has(ToyKind::ball));
}

TEST(Toy, PlacesAreForcedIntoTheScreen) {
    struct Case { double in; double out; };
    // Finite values go to the nearer end of 0 to 1. Infinities do not: like NaN they become the
    // middle, 0.5, whatever their sign.
    const Case cases[] = {{0.3, 0.3}, {-0.2, 0}, {2, 1}, {NAN, 0.5}, {INFINITY, 0.5}, {-INFINITY, 0.5}};
    for (const auto& c : cases) {
        const Toy toy("id", ToyKind::ball, c.in, c.in);
        EXPECT_EQ(toy.x, c.out) << "value " << c.in;
        EXPECT_EQ(toy.y, c.out) << "value " << c.in;
    }
}

TEST(ToyStore, ReadsTheStoredToysLeniently) {
    struct Case {
        const char* name;
        std::string json;
        bool on;
        std::vector<ToyKind> kinds;
    };
    const std::string ball = std::string(R"({"id":")") + ballID + R"(","kind":"ball","x":0.2,"y":0.1})";
    // A missing id and a bad id differ: the toy without one is kept, the toy with "toy-1" is
    // dropped. The limit of six counts what is left after dropping, so with the kite gone the
    // slide is the sixth toy and stays, while the cloud is the seventh and goes.
    const Case cases[] = {
        {"an unknown kind is dropped", R"({"on":true,"toys":[)" + ball + R"(,{"kind":"kite"},{"kind":"slide"}]})", true,
         {ToyKind::ball, ToyKind::slide}},
        {"toys that are no list", R"({"on":true,"toys":3})", true, {}},
        {"on that is no Boolean", R"({"on":"yes","toys":[{"kind":"cloud"}]})", false, {ToyKind::cloud}},
        {"nothing but an object", R"({})", false, {}},
        {"an id that is no UUID", R"({"on":true,"toys":[{"id":"toy-1","kind":"ball"},{"kind":"cushion"}]})", true,
         {ToyKind::cushion}},
        {"an element that is no object or has no kind", R"({"toys":[7,{"x":0.5},{"kind":"trampoline"}]})", false,
         {ToyKind::trampoline}},
        {"only the first six stay",
         R"({"toys":[{"kind":"ball"},{"kind":"kite"},{"kind":"ball"},{"kind":"ball"},{"kind":"ball"},)"
         R"({"kind":"ball"},{"kind":"slide"},{"kind":"cloud"}]})",
         false,
         {ToyKind::ball, ToyKind::ball, ToyKind::ball, ToyKind::ball, ToyKind::ball, ToyKind::slide}},
    };
    for (const auto& c : cases) {
        ToyStore toys(storeHolding(c.json));
        EXPECT_EQ(toys.prefs.get().on, c.on) << c.name;
        EXPECT_EQ(kinds(toys.prefs.get()), c.kinds) << c.name;
    }
}

TEST(ToyStore, ReadsPlacesIdsAndTheirDefaults) {
    ToyStore toys(storeHolding(
        R"({"on":true,"toys":[{"id":"0a1b2c3d-4e5f-4061-8899-aabbccddeeff","kind":"ball","x":2,"y":-1},)"
        R"({"kind":"slide"},{"kind":"cloud","x":"left","y":null}]})"));
    const auto& read = toys.prefs.get().toys;
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].id, ballID);  // canonical upper case
    // Places outside 0 to 1 are forced in, 2 to 1 and -1 to 0. A place that is missing or no
    // number takes the default instead, 0.5 across and 0 up.
    EXPECT_EQ(read[0].x, 1);
    EXPECT_EQ(read[0].y, 0);
    EXPECT_EQ(read[1].x, 0.5);
    EXPECT_EQ(read[1].y, 0);
    EXPECT_EQ(read[2].x, 0.5);
    EXPECT_EQ(read[2].y, 0);
    // Toys stored without an id get a fresh one on every load until they are written.
    EXPECT_EQ(read[1].id.size(), 36u);
    EXPECT_NE(read[1].id, read[2].id);
    EXPECT_NE(ToyStore(toys.defaults()).prefs.get().toys[1].id, read[1].id);
}

TEST(ToyStore, DataThatDoesNotDecodeReadsAsOffAndStaysUntilTheNextWrite) {
    for (const char* text : {"not json", "[1,2]", R"("toys")", ""}) {
        auto store = storeHolding(text);
        ToyStore toys(store);
        EXPECT_EQ(toys.prefs.get(), ToyPrefs{}) << text;
        // Loading must not write: the bytes are still there, so data this code cannot read is not
        // lost by merely opening it.
        EXPECT_EQ(storedText(*store), text);
    }
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("desktopToys", std::string(R"({"on":true})"));  // a text, not data
    EXPECT_EQ(ToyStore(store).prefs.get(), ToyPrefs{});
}

TEST(ToyStore, EveryAssignmentAnnouncesAndWritesTheWholeRecord) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    ToyStore toys(store);
    // Building a store writes nothing either; the key appears with the first assignment.
    EXPECT_FALSE(store->has("desktopToys"));
    int announced = 0;
    auto watch = toys.willChange.connect([&] { ++announced; });
    ToyPrefs prefs;
    prefs.on = true;
    prefs.toys.emplace_back(ballID, ToyKind::ball, 0.25, 0.5);
    toys.prefs.set(prefs);
    EXPECT_EQ(announced, 1);
    // Parsed before comparing, so spacing and the order of the keys do not matter. 0.25 and 0.5
    // are exact in binary, which lets the numbers compare equal.
    const auto written = nlohmann::json::parse(storedText(*store));
    EXPECT_EQ(written, nlohmann::json::parse(std::string(R"({"on":true,"toys":[{"id":")") + ballID +
                                             R"(","kind":"ball","x":0.25,"y":0.5}]})"));
    EXPECT_EQ(ToyStore(store).prefs.get(), prefs);
}

TEST(ToyKind, RawTextsAndLabels) {
    struct Case { ToyKind kind; const char* raw; const char* label; };
    // The raw texts are what the stored JSON holds. Changing one would make toys already saved
    // under it an unknown kind, which is dropped on reading.
    const Case cases[] = {{ToyKind::trampoline, "trampoline", "트램펄린"}, {ToyKind::ball, "ball", "공"},
                          {ToyKind::cushion, "cushion", "쿠션"},          {ToyKind::slide, "slide", "미끄럼틀"},
                          {ToyKind::cloud, "cloud", "구름 쿠션"}};
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(tessel::fromRawValue<ToyKind>(std::string(c.raw)), c.kind);
        EXPECT_EQ(label(c.kind), c.label);
    }
    EXPECT_FALSE(tessel::fromRawValue<ToyKind>(std::string("Ball")));
}

TEST(ToyKind, SpotIsWhereACharacterStandsToUseTheToy) {
    struct Case { ToyKind kind; double fromX; desktop::Point spot; };
    const desktop::Rect frame{100, 10, 40, 50};  // x 100...140, y 10...60
    // The ball is used from beside it, 16 off the edge on the character's side: 100 - 16 = 84 or
    // 140 + 16 = 156. A start at the exact middle, 120, goes to the right. The other spots lie
    // within the frame's width and above its bottom.
    const Case cases[] = {
        {ToyKind::ball, 50, {84, 10}},         {ToyKind::ball, 200, {156, 10}},
        {ToyKind::ball, 120, {156, 10}},       {ToyKind::trampoline, 0, {120, 46}},
        {ToyKind::cushion, 0, {120, 50}},      {ToyKind::slide, 0, {114, 52}},
        {ToyKind::cloud, 500, {120, 49}},
    };
    for (const auto& c : cases) {
        const auto at = spot(c.kind, frame, 40, c.fromX);
        EXPECT_NEAR(at.x, c.spot.x, 1e-9) << rawValue(c.kind) << " from " << c.fromX;
        EXPECT_NEAR(at.y, c.spot.y, 1e-9) << rawValue(c.kind) << " from " << c.fromX;
    }
}
