/*
 * Drives a FriendRoom with fake screens and panels, an in-memory settings store and a queue that
 * moves when told to, then checks where the seats end up. Tests put seats straight into the room's
 * list, so a position changes when layout() or move() is called, or when a timer tick moves a
 * flying seat. The edge and length come from the store at layout time, which is why a test can set
 * a key and lay out again. Landing place, fling, hang and held are plain seat fields that tests
 * set to pick a state.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomFakes.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using desktop::Rect;
using roomtest::FakeRoomPanels;

namespace {

// The y axis points up: the strip's floor is y = 30 and its ceiling is 30 + 700 = 730. The
// expected positions below use both numbers.
const Rect kVisible{0, 30, 1000, 700};

// The room takes the store, queue, screens and panels in its constructor, so it has to stay
// declared after them.
struct Room {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    roomtest::FakeRoomScreens screens;
    FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};

    Room() { screens.list = {{{1, "Screen", {0, 0, 1000, 730}, 1}, kVisible}}; }

    // The panel starts at (-500, -500), off the screen, so a seat that layout() skipped can be
    // told from one it placed. Ids are not checked for duplicates, which the lookup test relies
    // on.
    std::shared_ptr<RoomSeat> seat(const std::string& id, bool withPanel = true) {
        auto seat = std::make_shared<RoomSeat>(SocialFriend{id, "친구 " + id, {}, OfficeStatus::working, 0}, 0);
        if (withPanel) seat->panel = FakeRoomPanels::at({-500, -500, seat->panelSize().width, seat->panelSize().height});
        room.seats.push_back(seat);
        return seat;
    }
    // A seat without a panel reports a default point, so the list keeps the same indexes as
    // room.seats.
    std::vector<desktop::Point> origins() const {
        std::vector<desktop::Point> list;
        for (const auto& seat : room.seats) list.push_back(seat->panel ? seat->panel->frame().origin() : desktop::Point{});
        return list;
    }
};

}  // namespace

TEST(FriendRoom, SeatsAreFoundByTheirWholeIdFirstMatchFirst) {
    Room fixture;
    const auto first = fixture.seat("abc");
    const auto member = fixture.seat("m:abc");
    const auto twin = fixture.seat("abc");
    EXPECT_EQ(fixture.room.seat("abc"), first);
    EXPECT_EQ(fixture.room.seat("m:abc"), member);
    EXPECT_EQ(fixture.room.seat("ab"), nullptr);
    EXPECT_EQ(fixture.room.seat("ABC"), nullptr);
    EXPECT_NE(fixture.room.seat("abc"), twin);

    struct Case {
        const char* id;
        bool meet;
    };
    // The prefix has to stand at the very start and in lower case. "m:" passes with nothing after
    // it, while "xm:7" fails although it contains the prefix.
    for (const Case& c : {Case{"m:7", true}, Case{"m:", true}, Case{"m", false}, Case{"M:7", false}, Case{"xm:7", false},
                          Case{"", false}}) {
        EXPECT_EQ(RoomSeat::isMeetSeat(c.id), c.meet) << c.id;
    }
    EXPECT_TRUE(member->isMeetMember());
}

TEST(FriendRoom, ASeatIsBuiltFromItsFriend) {
    const RoomSeat off(SocialFriend{"f1", "두부", {}, OfficeStatus::off, 0}, 1'750'000'000);
    EXPECT_EQ(off.id, "f1");
    EXPECT_EQ(off.nickname.get(), "두부");
    EXPECT_TRUE(off.off.get());
    EXPECT_EQ(off.effectStart.get(), 1'750'000'000);
    EXPECT_FALSE(off.effect.get() || off.koUntil.get() || off.bonkAt.get() || off.flying.get());
    EXPECT_EQ(off.body(), off.spriteSize()) << "no chair: one frame of the character";
    // The panel is larger than the body by 30 across and 44 up. Slot positions are counted in
    // panel sizes, not body sizes.
    EXPECT_EQ(off.panelSize().width, off.body().width + 30);
    EXPECT_EQ(off.panelSize().height, off.body().height + 44);
    EXPECT_FALSE(RoomSeat(SocialFriend{"f2", "", {}, OfficeStatus::pretendOff, 0}, 0).off.get())
        << "only a friend who is off shows the sign";
}

TEST(FriendRoom, LayoutPutsSeatsAlongEachEdgeFortyInAndEightApart) {
    struct Case {
        const char* edge;
        const char* length;
    };
    for (const Case& c : {Case{"bottom", "full"}, Case{"top", "full"}, Case{"left", "full"}, Case{"right", "full"},
                          Case{"sideways", "half"}}) {
        // A new room for each case keeps stored edges and old panel positions from leaking into
        // the next one.
        Room fixture;
        fixture.store->set(FriendRoom::edgeKey, std::string(c.edge));
        fixture.store->set(FriendRoom::lengthKey, std::string(c.length));
        for (int i = 0; i < 3; ++i) fixture.seat("s" + std::to_string(i));
        fixture.room.layout();

        const double w = fixture.room.seats[0]->panelSize().width, h = fixture.room.seats[0]->panelSize().height;
        const std::string edge = c.edge;
        std::vector<desktop::Point> expected;
        for (int i = 0; i < 3; ++i) {
            if (edge == "left" || edge == "right") {
                // Side strips fill from the top down. With a panel height of 100 the seats would
                // stand at y = 590, 482 and 374: 40 below the ceiling, then 108 lower each time.
                expected.push_back({edge == "left" ? 0 : 1000 - w, 730 - 40 - h - (h + 8) * i});
            } else {
                // Half of the 1000 wide strip is 500, and centring it leaves 250 on either side,
                // so the first seat stands at x = 290.
                const double bandX = edge == "sideways" ? 250 : 0;  // an unknown edge is the bottom
                expected.push_back({bandX + 40 + (w + 8) * i, edge == "top" ? 730 - h : 30});
            }
        }
        EXPECT_EQ(fixture.origins(), expected) << c.edge << " " << c.length;
        // laid() names the edge that was really used, so the unknown "sideways" reads back as
        // "bottom".
        const std::string laid = edge == "sideways" ? "bottom half -1" : edge + " full -1";
        EXPECT_EQ(fixture.room.laid(), laid);
    }
}

TEST(FriendRoom, LayoutKeepsSeatsInsideTheBandAndUsesTheLandingPlaceOnlyAtTheBottom) {
    Room fixture;
    const auto landed = fixture.seat("a");
    const auto nearEnd = fixture.seat("b");
    const double w = landed->panelSize().width;
    // The landing place is where the middle of the seat goes, so the frame starts half a width to
    // its left. For the second seat 2 - w / 2 would be negative and is held at 0.
    landed->x = 500;
    nearEnd->x = 2;
    // Twelve seats make the last slot start at 40 + 11 * (w + 8). That lies beyond 1000 - w once w
    // is above 73, so the check on the last seat really meets the limit.
    for (int i = 0; i < 10; ++i) fixture.seat("more" + std::to_string(i));
    fixture.room.layout();
    EXPECT_EQ(landed->panel->frame().x, 500 - w / 2);
    EXPECT_EQ(nearEnd->panel->frame().x, 0) << "never closer to the band's end than half its width";
    EXPECT_EQ(fixture.room.seats.back()->panel->frame().x, 1000 - w) << "surplus seats are held at the far end";

    fixture.store->set(FriendRoom::edgeKey, std::string("top"));
    fixture.room.layout();
    EXPECT_EQ(landed->panel->frame().x, 40) << "a top strip ignores the landing place";
    EXPECT_TRUE(landed->x) << "but does not forget it";

    fixture.store->set(FriendRoom::edgeKey, std::string("left"));
    fixture.room.layout();
    EXPECT_EQ(fixture.room.seats.back()->panel->frame().y, 30) << "side strips stop at the band's bottom";
}

// One of the three states is enough for layout() to skip a seat. Something else is moving that
// panel, and placing it here would make it jump.
TEST(FriendRoom, LayoutLeavesMovingHeldHangingAndPanellessSeatsAlone) {
    Room fixture;
    const auto flying = fixture.seat("flying");
    flying->fling = Fling{};
    const auto held = fixture.seat("held");
    held->held = true;
    const auto hanging = fixture.seat("hanging");
    hanging->hang = RoomHang{};
    const auto bare = fixture.seat("bare", false);
    const auto free = fixture.seat("free");
    fixture.room.layout();
    for (const auto& seat : {flying, held, hanging}) EXPECT_EQ(seat->panel->frame().origin(), (desktop::Point{-500, -500})) << seat->id;
    EXPECT_FALSE(bare->panel);
    // Skipped seats still use up their slots. The free seat has index 4 and stands in the fifth
    // slot, so nobody shifts when the others come back to rest.
    EXPECT_EQ(free->panel->frame().x, 40 + (free->panelSize().width + 8) * 4) << "the slot of its own index";

    Room empty;
    empty.room.layout();
    EXPECT_TRUE(empty.room.seats.empty());
}

TEST(FriendRoom, MovingToAnEdgeStoresItAndForgetsTheLandingPlaces) {
    Room fixture;
    const auto a = fixture.seat("a");
    const auto b = fixture.seat("b");
    a->x = 700;
    b->x = 300;
    // The seats are on the bottom edge already, since nothing is stored yet. Moving there again
    // must still clear the landing places and lay out, or the seats would stay at 700 and 300.
    fixture.room.move(RoomEdge::bottom);
    EXPECT_EQ(fixture.store->string(FriendRoom::edgeKey), "bottom");
    EXPECT_FALSE(a->x || b->x);
    EXPECT_EQ(a->panel->frame().x, 40) << "back in its slot";
    fixture.room.move(RoomEdge::right);
    EXPECT_EQ(fixture.store->string(FriendRoom::edgeKey), "right");
    EXPECT_EQ(a->panel->frame().x, 1000 - a->panelSize().width);
}

TEST(FriendRoom, TheTimerRunsOnlyWhileSomethingMoves) {
    Room fixture;
    FriendRoom& room = fixture.room;
    room.tickOn();
    EXPECT_TRUE(room.ticking());
    // The timer is not stopped by the call that finds nothing to do but by its own next tick, so
    // the queue has to advance once.
    fixture.queue.advance(1s / 60.0);
    EXPECT_FALSE(room.ticking()) << "nothing moves: stopped at the first tick";

    const auto thrown = fixture.seat("thrown");
    thrown->fling = Fling{};
    // The fling starts well above the floor of its walls, so 0.1 s is too short to land and 5 s is
    // plenty.
    thrown->fling->position = {500, 400};
    thrown->fling->walls = kVisible;
    room.tickOn();
    room.tickOn();  // a second start while it runs changes nothing
    fixture.queue.advance(0.1s);
    EXPECT_TRUE(room.ticking()) << "the seat is still falling";
    fixture.queue.advance(5s);
    EXPECT_FALSE(thrown->fling) << "landed";
    EXPECT_FALSE(room.ticking());

    const auto held = fixture.seat("held");
    held->held = true;
    held->hang = RoomHang{};
    // The rope gets a speed so that the timer can stop for one reason alone: the seat is held.
    // With a rope at rest the check would prove nothing.
    held->hang->rope.velocity = {200, 0};
    room.tickOn();
    fixture.queue.advance(1s / 60.0);
    EXPECT_FALSE(room.ticking()) << "a held seat's rope does not keep the timer";
}
