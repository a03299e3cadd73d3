/*
 * Runs the friend room's group emotes, received emotes, tosses, knock-outs, hits and throws
 * against a fake surrounding. The fixture puts recorders where the room would send, speak, visit
 * or reward, so each test acts on the room and then compares the records. Time comes from a manual
 * queue and moves only when a test advances it, which lets the tests check both sides of a
 * deadline. A seat may lack a panel, and many of the cases turn on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QMenu>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomRules.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomGroupItems.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "RoomFakes.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// The centre is at x = 500, which decides the direction of tosses and of a throw's start.
const desktop::Rect kScreen{0, 0, 1000, 800};

// The other fields keep their defaults, as the room tests here need only an id and a name.
SocialFriend buddy(const std::string& id, const std::string& nickname) {
    SocialFriend made;
    made.id = id;
    made.nickname = nickname;
    return made;
}

// A room on one screen over a hub with friends "a" (version 3), "b" (version 2) and "c"
// (version 1) online; every friend message and every outside call is recorded.
struct EmoteRoom : roomtest::HubRoom {
    std::vector<std::pair<std::string, std::string>> frames;  // (to, json) that a link took
    std::set<std::string> refusing;                           // links that take nothing
    std::vector<std::pair<std::string, SpeechOptions>> said;
    std::vector<std::pair<std::string, std::string>> visits;
    std::vector<std::pair<std::int64_t, std::string>> meetHits;
    int rewards = 0;
    // Read through the quiet test below at each call, so a test can switch it at any time.
    bool quiet = false;

    EmoteRoom() {
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        bus.friends.set({buddy("a", "보리"), buddy("b", "콩"), buddy("c", "옛")});
        bus.online.set({"a", "b", "c"});
        // The versions differ on purpose: "c" is online but too old to be told of emotes and hits.
        bus.versions = {{"a", 3}, {"b", 2}, {"c", 1}};
        bus.setLink([this](const std::string& to, const std::string& json) {
            // Returning false tells the hub that the link did not take the message. It is then not
            // recorded, so frames holds only what was accepted.
            if (refusing.contains(to)) return false;
            frames.emplace_back(to, json);
            return true;
        });
        room.emoteHooks.hub = &bus;
        room.emoteHooks.meetHit = [this](std::int64_t wire, const std::string& member) { meetHits.emplace_back(wire, member); };
        room.emoteHooks.reward = [this] { ++rewards; };
        room.emoteHooks.visit = [this](const std::string& id, const std::string& line) {
            visits.emplace_back(id, line);
            return true;
        };
        // A fixed speed makes the velocity of a toss predictable.
        room.emoteHooks.tossSpeed = [] { return 1000.0; };
        room.quietTest = [this] { return quiet; };
        // Returning true reports the line as spoken. The options are kept too, because their
        // anchor is a function the tests call later.
        room.sayLine = [this](std::string text, SpeechOptions options) {
            said.emplace_back(std::move(text), std::move(options));
            return true;
        };
    }

    // Without a rectangle the seat exists but has no panel. The start time comes from the queue's
    // clock, the same one the room's deadlines use.
    std::shared_ptr<RoomSeat> addSeat(const std::string& id, std::optional<desktop::Rect> panel) {
        return roomtest::addSeat(room, id, panel, queue.clock().now());
    }

    // Lists the effects in seat order, with an empty entry for a seat that shows none.
    std::vector<std::optional<RoomEffect>> effects() const {
        std::vector<std::optional<RoomEffect>> list;
        for (const auto& seat : room.seats) list.push_back(seat->effect.get());
        return list;
    }
};

TEST(RoomRules, EmoteTargetsAreOnlineFriendsOfVersionTwoOrMoreInOrder) {
    EXPECT_EQ(RoomRules::emoteTargets({"z", "b", "a", "c", "d"}, {{"a", 3}, {"b", 2}, {"c", 1}, {"z", 2}, {"x", 5}}),
              (std::vector<std::string>{"a", "b", "z"}))
        << "c speaks version 1, d announced none, x is not online";
}

// One accepted link is enough for success, a reward and the effect on the seats. The friend whose
// link refused is skipped and does not hold back the others.
TEST(RoomEmotes, SendAllReachesEveryTargetAtMostOnceEveryTwoSeconds) {
    EmoteRoom f;
    f.addSeat("a", kScreen);
    f.refusing = {"b"};  // a link that is not ready: skipped
    ASSERT_TRUE(f.room.sendAll(EmoteKind::kiss));
    EXPECT_EQ(f.frames, (std::vector<std::pair<std::string, std::string>>{{"a", R"({"emote":{"_0":"kiss"}})"}}));
    EXPECT_EQ(f.rewards, 1);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{RoomEffect::hearts}));

    f.queue.advance(1.5s);
    // A refusal at 1.5 seconds must not restart the wait: the next try, exactly 2 seconds after
    // the first success, goes through.
    EXPECT_FALSE(f.room.sendAll(EmoteKind::poop));
    EXPECT_EQ(f.frames.size(), 1u);
    f.queue.advance(0.5s);
    f.refusing.clear();
    ASSERT_TRUE(f.room.sendAll(EmoteKind::poop));
    EXPECT_EQ(f.frames, (std::vector<std::pair<std::string, std::string>>{{"a", R"({"emote":{"_0":"kiss"}})"},
                                                                           {"a", R"({"emote":{"_0":"poop"}})"},
                                                                           {"b", R"({"emote":{"_0":"poop"}})"}}));
    EXPECT_EQ(f.rewards, 2);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{RoomEffect::poop}));

    // The wait is let run out first, so the refusal below can only be due to the kind of emote.
    f.queue.advance(2s);
    EXPECT_FALSE(f.room.sendAll(EmoteKind::toss)) << "a toss is never a group emote";
    EXPECT_EQ(f.frames.size(), 3u);
}

// A send that reaches nobody must leave no trace: no reward, no effect and no waiting time.
TEST(RoomEmotes, SendAllThatNoLinkTookReportsFailureAndChangesNothing) {
    EmoteRoom f;
    f.addSeat("a", kScreen);
    f.refusing = {"a", "b"};
    EXPECT_FALSE(f.room.sendAll(EmoteKind::kiss));
    EXPECT_EQ(f.rewards, 0);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{std::nullopt}));
    f.refusing.clear();
    EXPECT_TRUE(f.room.sendAll(EmoteKind::kiss)) << "the failed try did not start the 2 seconds";

    // With just a version 1 friend online there is no target, so no link is even tried.
    EmoteRoom oldOnly;
    oldOnly.bus.online.set({"c"});
    EXPECT_FALSE(oldOnly.room.sendAll(EmoteKind::kiss));
    EXPECT_TRUE(oldOnly.frames.empty());
}

// Quiet holds back what appears on this screen, not what goes out to friends.
TEST(RoomEmotes, WhileQuietAGroupEmoteIsSentAndRewardedButShowsNothing) {
    EmoteRoom f;
    f.addSeat("a", kScreen);
    f.quiet = true;
    EXPECT_TRUE(f.room.sendAll(EmoteKind::kiss));
    EXPECT_EQ(f.rewards, 1);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{std::nullopt}));
}

TEST(RoomEmotes, TheGroupSubmenuIsOfferedOnlyWithATarget) {
    qtTestApp();
    EmoteRoom f;
    // The menu services are shared by the whole process, so the pointer to this test's queue is
    // cleared again at the end, before the queue is destroyed.
    FriendMenu::services().queue = &f.queue;
    const auto items = groupItems(f.room);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text().toStdString(), "다같이");
    ASSERT_NE(items[0]->menu(), nullptr);
    std::vector<std::string> titles;
    for (const QAction* item : items[0]->menu()->actions()) {
        titles.push_back(item->text().toStdString());
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"다같이 뽀뽀", "다같이 똥"}));
    items[0]->menu()->actions()[1]->trigger();
    // The menu works with the queue given above, so pending work is run before the frames are
    // counted.
    f.queue.runPending();
    EXPECT_EQ(f.frames.size(), 2u) << "the poop went to a and b";
    // The test owns the returned actions and deletes this one itself.
    delete items[0];

    f.bus.online.set({"c"});
    EXPECT_TRUE(groupItems(f.room).empty()) << "every online friend speaks version 1";
    FriendMenu::services().queue = nullptr;
}

TEST(RoomEmotes, AnEffectLastsThreeSecondsFromTheLatestPlay) {
    EmoteRoom f;
    f.addSeat("a", kScreen);
    // A seat without a panel still carries the effect.
    f.addSeat("b", std::nullopt);
    f.room.play(RoomEffect::hearts);
    f.queue.advance(2s);
    f.room.play(RoomEffect::party);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{RoomEffect::party, RoomEffect::party}));
    EXPECT_EQ(f.room.seats[0]->effectStart.get(), f.queue.clock().now());
    // This passes 3 seconds, when the first play would have ended. Its end must not clear the
    // second effect, which began at 2 and lasts until 5.
    f.queue.advance(2.99s);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{RoomEffect::party, RoomEffect::party}));
    f.queue.advance(0.01s);
    EXPECT_EQ(f.effects(), (std::vector<std::optional<RoomEffect>>{std::nullopt, std::nullopt}));
}

TEST(RoomEmotes, AReceivedEmotePlaysOverTheSendersSeatOrBecomesAVisit) {
    struct Case {
        const char* name;
        EmoteKind kind;
        std::string from;
        RoomEdge edge;
        bool quiet;
        std::optional<std::string> said;
        std::optional<RoomEffect> effect;
        std::optional<std::string> visit;
        std::optional<desktop::Point> anchor;
        bool under;
    };
    // Seat "a" has a panel at (300, 0, 100, 80); seat "b" has none; "c" has no seat.
    const Case cases[] = {
        {"kiss from a seat", EmoteKind::kiss, "a", RoomEdge::bottom, false, "보리: 다같이 뽀뽀!", RoomEffect::hearts,
         std::nullopt, desktop::Point{350, 80}, false},
        {"poop from a seat on a top strip", EmoteKind::poop, "a", RoomEdge::top, false, "보리: 다같이 똥!", RoomEffect::poop,
         std::nullopt, desktop::Point{350, 0}, true},
        {"kiss from a seat without a panel", EmoteKind::kiss, "b", RoomEdge::bottom, false, std::nullopt, std::nullopt,
         "다같이 뽀뽀!", std::nullopt, false},
        {"poop from a friend without a seat", EmoteKind::poop, "c", RoomEdge::bottom, false, std::nullopt, std::nullopt,
         "다같이 똥!", std::nullopt, false},
        {"toss from a friend without a seat", EmoteKind::toss, "c", RoomEdge::bottom, false, "옛이 던져서 날아왔어!",
         std::nullopt, std::nullopt, std::nullopt, false},
        {"kiss while quiet", EmoteKind::kiss, "a", RoomEdge::bottom, true, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, false},
        {"toss while quiet", EmoteKind::toss, "a", RoomEdge::bottom, true, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, false},
        {"kiss from an id that is no friend", EmoteKind::kiss, "stranger", RoomEdge::bottom, false, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, false},
        {"toss from an id that is no friend", EmoteKind::toss, "stranger", RoomEdge::bottom, false, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EmoteRoom f;
        f.addSeat("a", desktop::Rect{300, 0, 100, 80});
        f.addSeat("b", std::nullopt);
        // The edge is a stored setting, so it is set before the emote arrives.
        f.store->set(FriendRoom::edgeKey, std::string(rawValue(c.edge)));
        f.quiet = c.quiet;
        f.room.received(c.kind, c.from);

        // Stops the case on a wrong count, so that the first entry can be read below.
        ASSERT_EQ(f.said.size(), c.said ? 1u : 0u) << c.name;
        if (c.said) {
            EXPECT_EQ(f.said[0].first, *c.said) << c.name;
            EXPECT_TRUE(f.said[0].second.repeats) << c.name;
            // The toss line has no place of its own, so its position and duration are not checked.
            if (c.anchor) {
                EXPECT_EQ(f.said[0].second.seconds, 3.0) << c.name;
                EXPECT_EQ(f.said[0].second.anchor(), c.anchor) << c.name;
                EXPECT_EQ(f.said[0].second.under, c.under) << c.name;
            }
        }
        EXPECT_EQ(f.room.seats[0]->effect.get(), c.effect) << c.name;
        EXPECT_EQ(f.room.seats[1]->effect.get(), c.effect) << c.name << ": every seat plays it";
        using Visits = std::vector<std::pair<std::string, std::string>>;
        const Visits visited = c.visit ? Visits{{c.from, *c.visit}} : Visits{};
        EXPECT_EQ(f.visits, visited) << c.name;
        // Only an announced toss makes a panel. The panel given to seat "a" does not count among
        // those made.
        EXPECT_EQ(f.panels.made.size(), c.kind == EmoteKind::toss && c.said ? 1u : 0u) << c.name << ": the fly-in";
    }
}

TEST(RoomEmotes, TheEmoteBubbleLosesItsAnchorWhileTheSeatIsHidden) {
    EmoteRoom f;
    const auto seat = f.addSeat("a", desktop::Rect{300, 0, 100, 80});
    f.room.received(EmoteKind::kiss, "a");
    ASSERT_EQ(f.said.size(), 1u);
    // The anchor is worked out on each call, so a bubble already spoken notices that the panel has
    // gone.
    seat->panel->orderOut();
    EXPECT_EQ(f.said[0].second.anchor(), std::nullopt);
}

TEST(RoomEmotes, EmoteKindsAreReadOnlyByTheirExactRawTexts) {
    // Each text must survive reading and writing unchanged.
    for (const char* raw : {"kiss", "poop", "toss"}) {
        EXPECT_EQ(rawValue(nlohmann::json(raw).get<EmoteKind>()), raw);
    }
    // Case matters, and neither an unknown word nor a number falls back to some default kind.
    for (const nlohmann::json& bad : {nlohmann::json("Kiss"), nlohmann::json("hug"), nlohmann::json(""), nlohmann::json(0)}) {
        EXPECT_THROW((void)bad.get<EmoteKind>(), nlohmann::json::exception) << bad.dump();
    }
}

TEST(RoomEmotes, ATossThrowsTheSeatTowardTheScreensCentreAndTellsTheFriend) {
    struct Case {
        const char* name;
        std::string id;
        desktop::Rect panel;
        double vx;
        std::vector<std::pair<std::string, std::string>> told;
    };
    // The first panel's middle is at 750, right of 500, so it flies left. The second's is at 150
    // and flies right. The friend of version 1 is thrown here all the same but gets no message.
    const Case cases[] = {
        {"right of the centre, version 3", "a", {700, 0, 100, 80}, -1000, {{"a", R"({"emote":{"_0":"toss"}})"}}},
        {"left of the centre, version 1", "c", {100, 0, 100, 80}, 1000, {}},
    };
    for (const auto& c : cases) {
        EmoteRoom f;
        const auto seat = f.addSeat(c.id, c.panel);
        f.room.toss(c.id);
        ASSERT_TRUE(seat->fling) << c.name;
        EXPECT_EQ(seat->fling->velocity, (desktop::Vector{c.vx, 1200})) << c.name;
        EXPECT_EQ(f.frames, c.told) << c.name;
    }
    // A seat without a panel and an id without a seat are both ignored, and no friend is told.
    EmoteRoom f;
    f.addSeat("a", std::nullopt);
    f.room.toss("a");
    f.room.toss("nobody");
    EXPECT_FALSE(f.room.seats[0]->fling);
    EXPECT_TRUE(f.frames.empty());
}

TEST(RoomEmotes, AKnockOutShowsStarsForOneToTenSeconds) {
    struct Case {
        std::int64_t seconds;
        std::optional<double> shown;
    };
    // Zero is raised to 1 and 30 is cut to 10, but a negative length is dropped, not raised.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 7}, {10, 10}, {30, 10}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        EmoteRoom f;
        // Knock-outs count only while the throwing game is on.
        f.store->set(FriendRoom::throwKey, true);
        const auto seat = f.addSeat("m:7", std::nullopt);
        const double start = f.queue.clock().now();
        f.room.knockedOut("m:7", c.seconds);
        if (!c.shown) {
            EXPECT_EQ(seat->koUntil.get(), std::nullopt) << c.seconds;
            continue;
        }
        EXPECT_EQ(seat->koUntil.get(), start + *c.shown) << c.seconds;
        // Stops a hundredth of a second before the end, so the next step lands exactly on it.
        f.queue.advance(std::chrono::duration<double>(*c.shown - 0.01));
        EXPECT_TRUE(seat->koUntil.get()) << c.seconds;
        f.queue.advance(0.01s);
        EXPECT_EQ(seat->koUntil.get(), std::nullopt) << c.seconds;
    }
}

TEST(RoomEmotes, AKnockOutNeedsTheThrowingGameAndIsNotCutShortByAnEarlierOne) {
    EmoteRoom f;
    const auto seat = f.addSeat("a", std::nullopt);
    // Nothing is stored yet, so this also shows that the game is off by default.
    f.room.knockedOut("a", 5);
    EXPECT_EQ(seat->koUntil.get(), std::nullopt) << "the throwing game is off";

    f.store->set(FriendRoom::throwKey, true);
    f.room.knockedOut("nobody", 5);
    // This knock-out ends at 2. The one a second later runs from 1 to 6, so the stars must outlast
    // time 2, still show at 5.99 and go at 6.
    f.room.knockedOut("a", 2);
    f.queue.advance(1s);
    f.room.knockedOut("a", 5);
    f.queue.advance(1s);
    EXPECT_TRUE(seat->koUntil.get()) << "the first knock-out's end leaves the longer one";
    f.queue.advance(3.99s);
    EXPECT_TRUE(seat->koUntil.get());
    f.queue.advance(0.01s);
    EXPECT_EQ(seat->koUntil.get(), std::nullopt);
}

TEST(RoomEmotes, AHitBonksTheSeatAndGoesToTheFriendOrTheMeetMember) {
    struct Case {
        const char* name;
        std::string id;
        int wire;
        bool bonk;
        std::vector<std::pair<std::string, std::string>> told;
        std::vector<std::pair<std::int64_t, std::string>> meet;
    };
    // Number 91 is sent like any other hit but does not bonk. The seat of a friend of version 1 is
    // bonked here without a message going out. For a meet member the "m:" is cut off and the hit
    // goes to the meeting hook instead of the hub.
    const Case cases[] = {
        {"an item on a friend", "a", 7, true, {{"a", R"({"hit":{"item":7}})"}}, {}},
        {"a bump on a friend of version 2", "b", 0, true, {{"b", R"({"hit":{"item":0}})"}}, {}},
        {"the walking kiss: no bonk", "a", 91, false, {{"a", R"({"hit":{"item":91}})"}}, {}},
        {"a friend of version 1", "c", 90, true, {}, {}},
        {"a meet member", "m:x7", 5, true, {}, {{5, "x7"}}},
    };
    for (const auto& c : cases) {
        EmoteRoom f;
        const auto seat = f.addSeat(c.id, desktop::Rect{300, 0, 100, 80});
        f.room.landed(*seat, c.wire);
        EXPECT_EQ(seat->bonkAt.get().has_value(), c.bonk) << c.name;
        EXPECT_EQ(f.frames, c.told) << c.name;
        EXPECT_EQ(f.meetHits, c.meet) << c.name;
    }
}

TEST(RoomEmotes, ABonkLastsPointFourSecondsFromTheLatestHit) {
    EmoteRoom f;
    const auto seat = f.addSeat("a", desktop::Rect{300, 0, 100, 80});
    f.room.landed(*seat, 0);
    f.queue.advance(0.3s);
    f.room.landed(*seat, 0);
    const double second = f.queue.clock().now();
    // Now at 0.5 seconds, past the first reset due at 0.4. The second hit came at 0.3, so its bonk
    // ends at 0.7.
    f.queue.advance(0.2s);
    EXPECT_EQ(seat->bonkAt.get(), second) << "the first bonk's reset leaves the second";
    f.queue.advance(0.2s);
    EXPECT_EQ(seat->bonkAt.get(), std::nullopt);
}

TEST(RoomEmotes, TheWalkingMovesArriving) {
    EmoteRoom f;
    const auto seat = f.addSeat("a", desktop::Rect{300, 0, 100, 80});
    // The walker's top middle is at 420 + 30 = 450 and 40, where the scare's line is anchored
    // further down.
    const auto walker = roomtest::FakeRoomPanels::at({420, 0, 60, 40});

    f.room.walkedUp(*seat, ThrowMove::kiss, walker);
    EXPECT_EQ(seat->effect.get(), RoomEffect::hearts);
    EXPECT_EQ(seat->bonkAt.get(), std::nullopt);
    EXPECT_TRUE(f.said.empty());
    // The hearts run out before the second move, so the two do not mix.
    f.queue.advance(3s);
    EXPECT_EQ(seat->effect.get(), std::nullopt);

    f.room.walkedUp(*seat, ThrowMove::scare, walker);
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_EQ(f.said[0].first, "왁!");
    EXPECT_EQ(f.said[0].second.seconds, 1.5);
    EXPECT_EQ(f.said[0].second.anchor(), (desktop::Point{450, 40}));
    EXPECT_TRUE(seat->bonkAt.get());
    // Both moves also travel as hits, in the order they arrived: 91 for the kiss and 90 for the
    // scare.
    EXPECT_EQ(f.frames, (std::vector<std::pair<std::string, std::string>>{{"a", R"({"hit":{"item":91}})"},
                                                                           {"a", R"({"hit":{"item":90}})"}}));
}

TEST(RoomThrows, AThrowFliesFromBesideTheTargetAndHitsWhenItArrives) {
    EmoteRoom f;
    f.store->set(FriendRoom::throwKey, true);
    // The chosen item comes from the settings. Its number 2 comes back below both as the sound and
    // in the message.
    f.store->set("social.throw.item", std::int64_t{2});
    const auto seat = f.addSeat("a", desktop::Rect{300, 0, 100, 80});
    const desktop::Size sprite = seat->spriteSize();
    // The aim is the middle of the sprite's width, at 0.6 of its height, measured from the panel's
    // left end. It lies left of the screen's centre, so the shot starts to its right.
    const desktop::Point target{300 + 0.5 * sprite.width, 0.6 * sprite.height};

    f.room.throwAt(*seat);
    ASSERT_EQ(f.room.shotsInFlight(), 1u);
    ASSERT_EQ(f.panels.made.size(), 1u);
    const auto shot = f.panels.made[0];
    // No character on the desktop: from 320 points towards the screen's centre, 24 up.
    EXPECT_EQ(shot->frame(), (desktop::Rect{target.x + 320 - 12, 24 - 12, 24, 24}));
    EXPECT_TRUE(shot->visible);
    EXPECT_TRUE(f.room.ticking());

    // The time is the straight distance over the speed plus a fixed 0.18 seconds, although the
    // path itself is an arc.
    const double flight = std::hypot(320, target.y - 24) / FriendRoom::shotSpeed + 0.18;
    f.queue.advance(std::chrono::duration<double>(flight / 2));
    EXPECT_GT(shot->frame().midY(), std::max(target.y, 24.0)) << "the arc rises above both ends";
    // The friend is told on arrival, not when the throw starts.
    EXPECT_TRUE(f.frames.empty());

    // The extra 0.05 seconds leaves room for the tick that notices the arrival.
    f.queue.advance(std::chrono::duration<double>(flight / 2 + 0.05));
    EXPECT_EQ(f.room.shotsInFlight(), 0u);
    EXPECT_FALSE(shot->visible);
    EXPECT_TRUE(seat->bonkAt.get());
    EXPECT_EQ(f.sounds, std::vector<std::int64_t>{2});
    EXPECT_EQ(f.frames, (std::vector<std::pair<std::string, std::string>>{{"a", R"({"hit":{"item":2}})"}}));
}

TEST(RoomThrows, NothingFliesWhileOffQuietWithoutAnAimOrWithSixInFlight) {
    struct Case {
        const char* name;
        bool on;
        bool quiet;
        bool panel;
        int throws;
        std::size_t flying;
    };
    // The eight throws happen without time passing, so none lands in between and the last two are
    // refused.
    const Case cases[] = {
        {"the game is off", false, false, true, 1, 0},
        {"quiet", true, true, true, 1, 0},
        {"no panel to aim at", true, false, false, 1, 0},
        {"at most six at a time", true, false, true, 8, 6},
    };
    for (const auto& c : cases) {
        EmoteRoom f;
        f.store->set(FriendRoom::throwKey, c.on);
        f.quiet = c.quiet;
        // Both branches need a common type, and a bare rectangle and nullopt have none, hence the
        // explicit optional.
        const auto seat = f.addSeat("a", c.panel ? std::optional(desktop::Rect{300, 0, 100, 80}) : std::nullopt);
        for (int i = 0; i < c.throws; ++i) f.room.throwAt(*seat);
        EXPECT_EQ(f.room.shotsInFlight(), c.flying) << c.name;
    }
}

TEST(RoomThrows, AShotWhoseSeatLeftIsDropped) {
    EmoteRoom f;
    f.store->set(FriendRoom::throwKey, true);
    const auto seat = f.addSeat("a", desktop::Rect{300, 0, 100, 80});
    f.room.throwAt(*seat);
    // The test's own pointer keeps the seat object alive, so the shot must be dropped because the
    // room no longer lists the seat, not because the object is gone.
    f.room.seats.clear();
    // A flight takes at least 0.18 seconds, so the shot goes while still in the air, with no hit
    // sent and no sound played.
    f.queue.advance(0.05s);
    EXPECT_EQ(f.room.shotsInFlight(), 0u);
    EXPECT_FALSE(f.panels.made[0]->visible);
    EXPECT_TRUE(f.frames.empty());
    EXPECT_TRUE(f.sounds.empty());
}

}  // namespace
}  // namespace kettlemoor
