/*
 * Checks that the room's seats follow the hub and the meet. Tests change a published value or the
 * stored room switch, and RoomSeating, which watches them, asks its guest function for the list
 * again and brings the seats in line with it. This happens inside the set() call, so seats can be
 * checked without advancing the queue. Newcomers get a panel, those who stay keep theirs, and
 * those who left have theirs hidden and released. The queue matters for redraws, effects and the
 * speed of a drag. Mouse events enter through a panel's onMouse, and knock-outs through the bus.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/App/FriendRoom/RoomSeating.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomFakes.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// The visible area used below is the whole screen, so the bottom strip stands at y = 0 here.
const desktop::Rect kScreen{0, 0, 1000, 800};

SocialFriend buddy(const std::string& id, const std::string& nickname) {
    SocialFriend made;
    made.id = id;
    made.nickname = nickname;
    return made;
}

MeetMember member(const std::string& id, const std::string& name) { return {id, name, std::nullopt, OfficeStatus::working, 0}; }

// Keeps the order of the list, since the guest test checks order as well as membership.
std::vector<std::string> ids(const std::vector<SocialFriend>& list) {
    std::vector<std::string> result;
    for (const auto& each : list) result.push_back(each.id);
    return result;
}

// A room on one screen seated from a hub whose link is up with friends "a", "b" and "c" paired,
// none online yet, and from a meet's members the test sets.
struct Seating : roomtest::HubRoom {
    platform::Published<MeetMembers> members;
    std::vector<std::string> clicked;
    // The guest function reads each source afresh when called, so a test just sets a value and
    // never passes a list. It refers to members, which is therefore declared before it.
    RoomSeating seating{room, panels, queue, [this] {
                            return RoomSeating::guests(room.on(), bus.isOn.get(), bus.friends.get(), bus.online.get(),
                                                       members.get());
                        }};

    Seating() {
        (void)qtTestApp();
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        // Quiet is fixed at false so that the effects played below do not depend on the machine
        // running the test.
        room.quietTest = [] { return false; };
        bus.isOn.set(true);
        bus.friends.set({buddy("a", "보리"), buddy("b", "콩"), buddy("c", "옛")});
        // These are the published inputs of the guest function. A source left out here could
        // change without the room being seated again. The room switch lives in the store and is
        // watched by its key instead.
        for (auto* changed : {&bus.isOn.didChange, &bus.friends.didChange, &bus.online.didChange, &members.didChange}) {
            seating.watch(*changed);
        }
        seating.watch(*store, std::string(FriendRoom::onKey));
        seating.clicked = [this](const RoomSeat& seat) { clicked.push_back(seat.id); };
    }

    // The id must belong to a seat that has a panel, as neither pointer is checked. The cast holds
    // because this fixture's panels come from the fake.
    roomtest::FakeRoomPanel& panelOf(const std::string& id) {
        return static_cast<roomtest::FakeRoomPanel&>(*room.seat(id)->panel);
    }
    std::vector<std::string> seated() const {
        std::vector<std::string> result;
        for (const auto& seat : room.seats) result.push_back(seat->id);
        return result;
    }
};

TEST(RoomSeating, GuestsAreTheOnlineFriendsInPairingOrderThenTheMeetsMembersByName) {
    const std::vector<SocialFriend> friends{buddy("a", "보리"), buddy("b", "콩"), buddy("c", "옛")};
    // Two members share a name and the ids are not in name order, so both sorting steps show: the
    // name decides first (m2), then the id (m0 before m1).
    const MeetMembers members{{"m1", member("m1", "하늘")}, {"m2", member("m2", "가람")}, {"m0", member("m0", "하늘")}};
    struct Case {
        const char* name;
        bool roomOn;
        bool linkUp;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"room and link on", true, true, {"a", "c", "m:m2", "m:m0", "m:m1"}},
        {"link down: only the meet", true, false, {"m:m2", "m:m0", "m:m1"}},
        {"room off: nobody", false, true, {}},
    };
    for (const auto& c : cases) {
        // The online ids are given out of order and include "z", who is not a friend. The result
        // is still "a", "c", because the list of friends sets the order and the online ids merely
        // filter it.
        EXPECT_EQ(ids(RoomSeating::guests(c.roomOn, c.linkUp, friends, {"c", "a", "z"}, members)), c.expected) << c.name;
    }
    const auto seatOfMember = RoomSeating::guests(true, false, {}, {}, {{"m2", member("m2", "가람")}});
    ASSERT_EQ(seatOfMember.size(), 1u);
    EXPECT_EQ(seatOfMember[0].nickname, "가람");
}

TEST(RoomSeating, AFriendSitsWhileOnlineAndLeavesWhenItGoesOffline) {
    Seating s;
    s.bus.online.set({"a"});
    ASSERT_EQ(s.seated(), std::vector<std::string>{"a"});
    auto& first = s.panelOf("a");
    EXPECT_TRUE(first.visible);
    const double width = first.frame().width;
    EXPECT_EQ(first.frame().x, 40) << "the first slot stands 40 in from the strip's start";
    EXPECT_EQ(first.frame().y, kScreen.y) << "on the bottom edge";

    // The second slot starts one panel width and a gap of 8 after the first: 40 + width + 8.
    s.bus.online.set({"a", "b"});
    EXPECT_EQ(s.seated(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.panelOf("b").frame().x, 40 + width + 8);
    EXPECT_EQ(s.panels.made.size(), 2u) << "a seat that stays keeps its panel";

    // Holding the seat here keeps it alive after the room drops it, so the test can see that its
    // panel was released.
    const auto leaving = s.room.seat("a");
    s.bus.online.set({"b"});
    EXPECT_EQ(s.seated(), std::vector<std::string>{"b"});
    // The fake still holds each panel it made, so the hidden one can be looked at although its
    // seat has let go of it.
    EXPECT_FALSE(s.panels.made[0]->visible);
    EXPECT_EQ(leaving->panel, nullptr);
    EXPECT_EQ(s.panelOf("b").frame().x, 40) << "the room closes up";

    // "b" is still in the online set at this point. The link alone decides that friends are no
    // guests.
    s.bus.isOn.set(false);
    EXPECT_TRUE(s.room.seats.empty()) << "the link going down empties the friends' seats";
}

TEST(RoomSeating, TheRoomSwitchEmptiesTheRoomAndFillsItAgain) {
    Seating s;
    s.bus.online.set({"a", "c"});
    s.members.set({{"m1", member("m1", "하늘")}});
    EXPECT_EQ(s.seated(), (std::vector<std::string>{"a", "c", "m:m1"}));

    // The online set and the meet stay as they are while the switch is off. That is why switching
    // on again brings back the same three seats in the same order without any new event.
    s.store->set(FriendRoom::onKey, false);
    EXPECT_TRUE(s.room.seats.empty());
    for (const auto& panel : s.panels.made) EXPECT_FALSE(panel->visible);

    s.store->set(FriendRoom::onKey, true);
    EXPECT_EQ(s.seated(), (std::vector<std::string>{"a", "c", "m:m1"}));
    EXPECT_TRUE(s.panelOf("m:m1").visible);
    s.members.set({});
    EXPECT_EQ(s.seated(), (std::vector<std::string>{"a", "c"})) << "a member who left the meet leaves the room";
}

TEST(RoomSeating, ASeatFollowsItsFriendsNameStatusAndLook) {
    Seating s;
    s.bus.online.set({"a"});
    const auto seat = s.room.seat("a");
    const auto cache = seat->cache.get();
    const int drawn = s.panelOf("a").redisplays;

    // The list is published as a whole, so the test edits a copy and sets it. Changing a friend in
    // place would notify nobody.
    auto friends = s.bus.friends.get();
    friends[0].nickname = "보리차";
    friends[0].status = OfficeStatus::off;
    s.bus.friends.set(friends);
    EXPECT_EQ(s.room.seat("a"), seat) << "the same seat";
    EXPECT_EQ(seat->nickname.get(), "보리차");
    EXPECT_TRUE(seat->off.get());
    EXPECT_GT(s.panelOf("a").redisplays, drawn) << "a change is drawn at once";
    EXPECT_EQ(seat->cache.get(), cache) << "the look did not change";

    // A new character is a change of look, unlike the name and status above. The seat has to
    // replace its cache, and the panel has to take the size of the new character.
    friends[0].look.character = tessel::SpriteCharacter::cat;
    s.bus.friends.set(friends);
    EXPECT_NE(seat->cache.get(), cache);
    EXPECT_EQ(s.panelOf("a").frame().width, seat->panelSize().width);
}

TEST(RoomSeating, AMovingPictureIsRedrawnEveryFrameOnlyWhileItMoves) {
    Seating s;
    s.bus.online.set({"a"});
    auto& panel = s.panelOf("a");
    // The first second lets any drawing from sitting down finish, so that the count taken after it
    // belongs to a seat at rest.
    s.queue.advance(1s);
    const int still = panel.redisplays;
    s.queue.advance(1s);
    EXPECT_EQ(panel.redisplays, still) << "a seat at rest costs nothing";

    s.room.play(RoomEffect::hearts);
    const int started = panel.redisplays;
    s.queue.advance(1s);
    // The bound is 25 and not 30, so that a frame more or less at either end of the second does
    // not fail the test.
    EXPECT_GE(panel.redisplays - started, 25) << "about 30 frames a second while the hearts rise";
    // With the second before it this makes 4 s since the hearts began, a full second past their
    // end, so the last redraw is already counted.
    s.queue.advance(3s);  // the effect ends after 3 s
    const int ended = panel.redisplays;
    s.queue.advance(1s);
    EXPECT_EQ(panel.redisplays, ended);
}

TEST(RoomSeating, AClickOpensTheSeatAndADragThrowsIt) {
    Seating s;
    s.bus.online.set({"a"});
    auto& panel = s.panelOf("a");
    const desktop::Point inside{panel.frame().midX(), panel.frame().midY()};
    panel.onMouse({RoomMouse::Kind::down, inside, 1});
    panel.onMouse({RoomMouse::Kind::up, inside, 1});
    EXPECT_EQ(s.clicked, std::vector<std::string>{"a"});

    panel.onMouse({RoomMouse::Kind::down, inside, 1});
    // Time has to pass between mouse events, since a throw needs a speed. The step (30, 40) is 50
    // units long, and in 10 ms that makes 5000 units a second.
    s.queue.advance(10ms);
    panel.onMouse({RoomMouse::Kind::dragged, inside + desktop::Vector{30, 40}, 1});
    EXPECT_TRUE(s.room.seat("a")->held);
    EXPECT_EQ(panel.frame().midX(), inside.x + 30) << "the seat follows the pointer";
    s.queue.advance(10ms);
    panel.onMouse({RoomMouse::Kind::dragged, inside + desktop::Vector{60, 80}, 1});
    // The button is released with no time after the last drag, so the pointer still counts as
    // fast. A long pause here would be a different case.
    panel.onMouse({RoomMouse::Kind::up, inside + desktop::Vector{60, 80}, 1});
    EXPECT_EQ(s.clicked.size(), 1u) << "a drag is no click";
    EXPECT_FALSE(s.room.seat("a")->held);
    EXPECT_TRUE(s.room.seat("a")->fling.has_value()) << "let go fast, it flies";
    EXPECT_TRUE(s.room.ticking());
}

TEST(RoomSeating, MalformedRoomEventsAreCountedAndLeaveTheSeatAsItWas) {
    Seating s;
    s.store->set(FriendRoom::throwKey, true);
    SocialBus::Features features;
    // The bus knows nothing of rooms. This hook carries a knock-out from it to the seat, and
    // without it the valid message below would leave no mark.
    features.knockedOut = [&s](const std::string& id, std::int64_t seconds) { s.room.knockedOut(id, seconds); };
    s.bus.setFeatures(std::move(features));
    auto friends = s.bus.friends.get();
    // An overlong id, an unknown chair and a colour for a part that does not exist: each has to be
    // tolerated, both when the seat is built and when its body is asked for.
    friends[0].look.id = std::string(300, '?');
    friends[0].look.seat = "no such chair";
    friends[0].look.colors = std::map<std::string, tessel::RGBColor>{{"nowhere", {}}};
    s.bus.friends.set(friends);
    // The friend comes online after the odd look is set, so the seat is built from it at once
    // rather than updated later.
    s.bus.online.set({"a"});
    const auto seat = s.room.seat("a");
    ASSERT_NE(seat, nullptr) << "an odd look still seats the friend";
    (void)s.panelOf("a").body();

    // A negative duration is counted under the sender's id and does not reach the seat. The valid
    // message after it leaves the count at 1, so the counter tracks bad messages and not all of
    // them.
    s.bus.received(SocialMessage::Ko{-4}, "a");
    EXPECT_EQ(s.bus.ignored["a"], 1u);
    EXPECT_FALSE(seat->koUntil.get().has_value());
    s.bus.received(SocialMessage::Ko{4}, "a");
    EXPECT_EQ(s.bus.ignored["a"], 1u);
    EXPECT_TRUE(seat->koUntil.get().has_value());
    EXPECT_EQ(s.seated(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace kettlemoor
