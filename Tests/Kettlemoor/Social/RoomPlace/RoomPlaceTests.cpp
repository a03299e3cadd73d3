/*
 * Checks where a room sits on the desktop and how that choice survives in settings. Table tests
 * call RoomPlace to cut a band out of a rectangle, to find a remembered screen in a list and to
 * place seat boxes, and ScreenSignature is taken to JSON and back. The later fixture tests change
 * an in-memory store or a fake screen list under a live FriendRoom and ask it again, so its
 * answers have to follow both as they stand at each call. In these rectangles y grows upwards, so
 * a band's y is its lower edge.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomPlace.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomFakes.hpp"

using namespace kettlemoor;
using desktop::Rect;

// Bottom and top take their share of the width, left and right of the height; the other dimension
// stays whole. The length is rounded first and the origin is centred from that rounded length:
// 1511 / 2 = 755.5 gives 756, then (1511 - 756) / 2 = 377.5 gives 378. Halves go away from zero,
// and the rectangle's own x is added before rounding: -1920 + 377.5 = -1542.5 gives -1543, where
// rounding the offset first would give -1542.
TEST(RoomPlace, TheBandIsTheEdgesShareCentredInWholePoints) {
    struct Case {
        Rect rect;
        RoomEdge edge;
        RoomLength length;
        Rect band;
    };
    const Case cases[] = {
        {{0, 0, 1440, 900}, RoomEdge::bottom, RoomLength::third, {480, 0, 480, 900}},
        {{0, 0, 1440, 900}, RoomEdge::bottom, RoomLength::half, {360, 0, 720, 900}},
        {{0, 0, 1440, 900}, RoomEdge::top, RoomLength::half, {360, 0, 720, 900}},
        {{0, 0, 1511, 900}, RoomEdge::bottom, RoomLength::half, {378, 0, 756, 900}},  // 755.5 and 377.5 go up
        {{-1920, 0, 1511, 900}, RoomEdge::top, RoomLength::half, {-1543, 0, 756, 900}},  // -1542.5 goes down
        {{0, 25, 1440, 875}, RoomEdge::left, RoomLength::full, {0, 25, 1440, 875}},
        {{0, 25, 1440, 875}, RoomEdge::bottom, RoomLength::full, {0, 25, 1440, 875}},
        {{10, 0, 800, 901}, RoomEdge::right, RoomLength::half, {10, 225, 800, 451}},  // 450.5 up, 225 exact
        {{10, -900, 800, 900}, RoomEdge::left, RoomLength::third, {10, -600, 800, 300}},
        {{}, RoomEdge::bottom, RoomLength::third, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomPlace::band(c.rect, c.edge, c.length), c.band)
            << rawValue(c.edge) << " " << rawValue(c.length) << " of x " << c.rect.x << " w " << c.rect.width;
    }
}

// Each rule has to run over the whole list before the next one starts. With dellMoved remembered,
// dell comes first and has the same name, size and scale, yet index 1 wins because the number and
// name agree there. A number alone is not enough: screen 3 under a new name is still found, by its
// unchanged frame. Within one rule the lowest index wins.
TEST(RoomPlace, MatchFindsTheScreenByNumberThenByLookThenByFrame) {
    const ScreenSignature built{7, "Built-in", {0, 0, 1512, 982}, 2};
    const ScreenSignature dell{3, "DELL U2720Q", {1512, 0, 1920, 1080}, 1};
    const ScreenSignature dellMoved{9, "DELL U2720Q", {-1920, 0, 1920, 1080}, 1};
    const ScreenSignature twin{10, "DELL U2720Q", {-3840, 0, 1920, 1080}, 1};
    const ScreenSignature renamed{3, "Studio", {1512, 0, 1920, 1080}, 1};
    struct Case {
        const char* what;
        std::optional<ScreenSignature> remembered;
        std::vector<ScreenSignature> screens;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"nothing remembered", std::nullopt, {built, dell}, std::nullopt},
        {"no screens", dell, {}, std::nullopt},
        {"same number and name", dell, {built, dell}, 1},
        {"renumbered, found by name, size and scale", dell, {built, dellMoved}, 1},
        {"two renumbered twins: the first wins", dell, {twin, built, dellMoved}, 0},
        {"name changed, same frame", dell, {built, renamed}, 1},
        {"number first, before an earlier look-alike", dellMoved, {dell, dellMoved}, 1},
        {"scale differs and frame differs", ScreenSignature{3, "DELL U2720Q", {0, 0, 1920, 1080}, 2}, {built, dellMoved},
         std::nullopt},
        {"nothing alike", ScreenSignature{1, "Other", {5, 5, 100, 100}, 1}, {built, dell}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RoomPlace::match(c.remembered, c.screens), c.index) << c.what;
}

TEST(ScreenSignature, IsStoredAsJSONWithTheFrameAsTwoPairs) {
    const ScreenSignature display{69733378, "Built-in Retina Display", {0, 0, 1512, 982}, 2};
    const auto json = nlohmann::json::parse(display.json());
    EXPECT_EQ(json["id"], 69733378);
    EXPECT_EQ(json["name"], "Built-in Retina Display");
    EXPECT_EQ(json["frame"].dump(), "[[0,0],[1512,982]]");
    // Compared as text, so a whole scale has to be written as 2 and not 2.0.
    EXPECT_EQ(json["scale"].dump(), "2");
    EXPECT_EQ(ScreenSignature::fromJSON(display.json()), display);

    // These fractions are exact in binary, so strict equality after the round trip is fair. The
    // name checks that quotes are escaped and non-ASCII text survives.
    const ScreenSignature odd{0, "이름 \"따옴표\"", {-1920.5, 12, 1920, 1080.25}, 1.5};
    EXPECT_EQ(ScreenSignature::fromJSON(odd.json()), odd);

    // The JSON library's dump throws on invalid UTF-8 by default, so json() has to replace the bad
    // byte. It comes back as U+FFFD, the three bytes EF BF BD, which means such a name does not
    // compare equal to the original after a reload.
    const auto broken = ScreenSignature::fromJSON(ScreenSignature{5, "Panel \xff", {0, 0, 10, 10}, 1}.json());
    ASSERT_TRUE(broken) << "a name that is no UTF-8 is still stored";
    EXPECT_EQ(broken->name, "Panel \xEF\xBF\xBD");
}

TEST(ScreenSignature, RefusesAnythingButTheFullRecord) {
    // After three texts that are no object, each record breaks one thing: a missing key, a wrong
    // type, or an id that is negative, fractional or, at 4294967296, one past the largest 32-bit
    // unsigned value.
    const char* const bad[] = {
        "",
        "garbage",
        "[]",
        R"({"name":"A","frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":1,"frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":1,"name":"A","scale":1})",
        R"({"id":1,"name":"A","frame":[[0,0],[1,1]]})",
        R"({"id":"1","name":"A","frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":-1,"name":"A","frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":4294967296,"name":"A","frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":1.5,"name":"A","frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":1,"name":7,"frame":[[0,0],[1,1]],"scale":1})",
        R"({"id":1,"name":"A","frame":[0,0,1,1],"scale":1})",
        R"({"id":1,"name":"A","frame":[[0,0],[1]],"scale":1})",
        R"({"id":1,"name":"A","frame":[[0,"0"],[1,1]],"scale":1})",
        R"({"id":1,"name":"A","frame":[[0,0],[1,1]],"scale":"2"})",
    };
    for (const char* text : bad) EXPECT_FALSE(ScreenSignature::fromJSON(text)) << text;
    // An id written as 1.0 is whole and therefore accepted, and unknown keys are ignored.
    EXPECT_TRUE(ScreenSignature::fromJSON(R"({"id":1.0,"name":"A","frame":[[0,0],[1,1]],"scale":1,"extra":0})"));
}

// The raw values are what the settings store holds, so renaming one makes a saved choice read as
// the default. The labels can change without touching stored data. The order of the cases is
// checked as well.
TEST(RoomEdgeAndLength, LabelsAndRawValuesFollowTheirCases) {
    std::vector<std::string> edges, lengths;
    for (RoomEdge edge : tessel::allCases<RoomEdge>()) edges.push_back(std::string(rawValue(edge)) + "=" + label(edge));
    for (RoomLength length : tessel::allCases<RoomLength>()) {
        lengths.push_back(std::string(rawValue(length)) + "=" + label(length));
    }
    EXPECT_EQ(edges, (std::vector<std::string>{"bottom=아래", "top=위", "left=왼쪽", "right=오른쪽"}));
    EXPECT_EQ(lengths, (std::vector<std::string>{"full=전체", "half=1/2", "third=1/3"}));
}

namespace {

// The room is declared last because its initializer uses the members above it; members are built
// in declaration order and destroyed in reverse. Tests edit the store and screens after
// construction and expect the room to notice.
struct RoomWithScreens {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    roomtest::FakeRoomScreens screens;
    roomtest::FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};
};

// The visible frame is shorter than the full frame on both screens (950 of 982, 1055 of 1080), so
// a test can tell which of the two came back.
const RoomScreen kLaptop{{7, "Built-in", {0, 0, 1512, 982}, 2}, {0, 0, 1512, 950}};
const RoomScreen kMonitor{{3, "DELL", {1512, 0, 1920, 1080}, 1}, {1512, 0, 1920, 1055}};

}  // namespace

TEST(FriendRoomPlacement, StoredChoicesFallBackToBottomFullAndOn) {
    RoomWithScreens fixture;
    auto& store = *fixture.store;
    const FriendRoom& room = fixture.room;
    EXPECT_EQ(room.edge(), RoomEdge::bottom);
    EXPECT_EQ(room.length(), RoomLength::full);
    EXPECT_TRUE(room.on());

    store.set(FriendRoom::edgeKey, std::string("left"));
    store.set(FriendRoom::lengthKey, std::string("third"));
    store.set(FriendRoom::onKey, false);
    EXPECT_EQ(room.edge(), RoomEdge::left);
    EXPECT_EQ(room.length(), RoomLength::third);
    EXPECT_FALSE(room.on());

    // Raw values are matched with their case, and a value of the wrong type counts as absent
    // instead of being converted.
    store.set(FriendRoom::edgeKey, std::string("Left"));
    store.set(FriendRoom::lengthKey, platform::SettingsValue(std::int64_t{2}));
    store.set(FriendRoom::onKey, std::string("false"));
    EXPECT_EQ(room.edge(), RoomEdge::bottom) << "a text that names no edge";
    EXPECT_EQ(room.length(), RoomLength::full) << "not a text";
    EXPECT_TRUE(room.on()) << "only the boolean false turns the room off";
}

TEST(FriendRoomPlacement, TheRememberedScreenIsStoredAsJSONAndForgottenByRemoving) {
    RoomWithScreens fixture;
    FriendRoom& room = fixture.room;
    fixture.screens.list = {kLaptop, kMonitor};

    room.setScreen(kMonitor.signature);
    // The signature is kept as a data value holding the JSON bytes, not as a text setting.
    const auto data = fixture.store->data(FriendRoom::screenKey);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), kMonitor.signature.json());
    EXPECT_EQ(room.screen(), kMonitor.signature);
    EXPECT_EQ(room.screenChoice(), 1);
    EXPECT_EQ(room.visible(), kMonitor.visibleFrame);

    room.setScreen(std::nullopt);
    EXPECT_FALSE(fixture.store->has(FriendRoom::screenKey));
    EXPECT_EQ(room.screenChoice(), -1);

    // Reading must not clean up: a getter that removed what it can't parse would change settings
    // as a side effect.
    fixture.store->set(FriendRoom::screenKey, platform::SettingsValue::Data{'{', 'x'});
    EXPECT_FALSE(room.screen()) << "garbage reads as no screen";
    EXPECT_TRUE(fixture.store->has(FriendRoom::screenKey)) << "and stays stored";
}

TEST(FriendRoomPlacement, TheVisibleFrameIsTheMatchedScreensElseTheMainElseTheFirst) {
    RoomWithScreens fixture;
    FriendRoom& room = fixture.room;
    EXPECT_EQ(room.visible(), Rect{}) << "no screen attached";

    fixture.screens.list = {kLaptop, kMonitor};
    // The main screen is deliberately the second one, so falling back to main and falling back to
    // the first give different frames.
    fixture.screens.main = 1;
    EXPECT_EQ(room.visible(), kMonitor.visibleFrame) << "nothing remembered: the main screen";
    room.setScreen(kLaptop.signature);
    EXPECT_EQ(room.visible(), kLaptop.visibleFrame);

    // An unplugged screen has to stay in the store, so that it is matched again once it returns.
    room.setScreen(ScreenSignature{99, "Gone", {0, 0, 10, 10}, 1});
    EXPECT_EQ(room.screenChoice(), -1);
    EXPECT_EQ(room.visible(), kMonitor.visibleFrame) << "the remembered screen is away";
    EXPECT_TRUE(room.screen()) << "but stays remembered";

    fixture.screens.main = std::nullopt;
    EXPECT_EQ(room.visible(), kLaptop.visibleFrame) << "no main screen: the first";
}

// Along the bottom, x is 40 + index * (100 + 8), so slot 4 stands at 472; slot 9 would be at 1012
// and is held at 1000 - 100 = 900. A landing place replaces the slot there, its centre less half
// the box: 600 - 50 = 550. On the sides the slots run downwards from the top, and slot 3 at 306 -
// 3 * 98 = 12 is raised to the band's lower edge, 56.
TEST(RoomPlace, SeatBoxesStandFortyInAndEightApartAlongEachEdge) {
    const Rect band{0, 56, 1000, 380};  // top at 436
    const desktop::Size box{100, 90};
    struct Case {
        RoomEdge edge;
        std::size_t index;
        std::optional<double> landedX;
        desktop::Point origin;
    };
    const Case cases[] = {
        {RoomEdge::bottom, 0, std::nullopt, {40, 56}},
        {RoomEdge::bottom, 1, std::nullopt, {148, 56}},
        {RoomEdge::bottom, 2, std::nullopt, {256, 56}},
        {RoomEdge::bottom, 3, std::nullopt, {364, 56}},
        {RoomEdge::bottom, 4, std::nullopt, {472, 56}},
        {RoomEdge::bottom, 9, std::nullopt, {900, 56}},     // past the end: held at the far end
        {RoomEdge::bottom, 0, 600.0, {550, 56}},            // centred at its landing place
        {RoomEdge::bottom, 3, 20.0, {0, 56}},               // but never closer than half its width
        {RoomEdge::bottom, 0, 990.0, {900, 56}},
        {RoomEdge::top, 1, 600.0, {148, 346}},              // the top ignores the landing place
        {RoomEdge::left, 0, std::nullopt, {0, 306}},        // 436 - 40 - 90
        {RoomEdge::left, 2, 600.0, {0, 110}},               // 306 - 2 * 98
        {RoomEdge::right, 3, std::nullopt, {900, 56}},      // 12 would be below the band: its bottom
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomPlace::seatOrigin(band, c.edge, box, c.index, c.landedX), c.origin)
            << rawValue(c.edge) << " slot " << c.index << (c.landedX ? " landed" : "");
    }
    // Here the far limit, 60 - 100 = -40, lies below the near limit 0, and the far one has to win.
    // std::clamp is undefined for limits in that order, so the two bounds need applying one after
    // the other.
    EXPECT_EQ(RoomPlace::seatOrigin({0, 0, 60, 50}, RoomEdge::bottom, box, 0), (desktop::Point{-40, 0}))
        << "a band narrower than the box keeps it at the far end";
}
