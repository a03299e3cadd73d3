/*
 * Plays meets from join to leave without a network: Room records what the meet posts and polls,
 * and the case answers with replies it seals under the meet's own keys. An answer goes through the
 * callback the meet handed over, then the queue is run so that the work it left there is done
 * before the checks. Time moves only when a case advances the virtual clock, so a new poll is
 * brought about by a jump of 400 seconds. The cases then read the phase, log, members and
 * callbacks. One further case checks how the poll address is built.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Meet/MeetRelayClient.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/InstalledQueue.hpp"

using namespace kettlemoor;
using Kind = MeetEvent::Kind;
using nlohmann::json;

namespace {

constexpr const char* kCode = "ABCDEFGHJKMNP";

// A meet over memory stores, a virtual clock and a relay that only records what it is asked.
struct Room {
    // One queue serves the whole test program, so its clock keeps the time earlier cases advanced
    // it to. Cases therefore work with spans of time and not with a fixed start.
    static platform::ManualQueue& queue() {
        static platform::ManualQueue made;
        return made;
    }
    // Installed for the case's time only: the meet's timers turn on it alone.
    testsupport::InstalledQueue installed{queue()};
    // The same store goes to AppDefaults, the talk log and the meet, so a value a case sets here
    // is what the meet reads. It stands before them because members are built in the order they
    // are declared.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Filled before the constructor body installs the new store, so it holds the one that was in
    // place earlier. The destructor puts that one back.
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
    TalkLog talk{store, queue().clock(), std::nullopt};
    MeetCodeStore codes = MeetCodeStore::memory(std::nullopt);
    RemoteMeet meet{store, queue().clock(), codes};
    std::vector<json> posts;
    std::vector<std::string> announced;
    std::vector<std::string> draws;
    // Callbacks of the posts, in the same order as posts. A post stays unanswered until a case
    // calls its callback with a status.
    std::vector<RemoteMeet::Relay::Posted> answers;
    // Polls not answered yet, each with the cursor it asked from. An answer takes its poll out, so
    // the size tells how many are waiting.
    std::vector<std::pair<std::int64_t, RemoteMeet::Relay::Polled>> polls;

    Room() {
        AppDefaults::setStore(store);
        meet.setTalk(talk);
        meet.nickname = [] { return std::string("나비"); };
        meet.myStatus = [] { return OfficeStatus::pretendOff; };
        meet.announce = [this](const std::string& line) { announced.push_back(line); };
        meet.drawn = [this](const DrawShare& share, const std::string& name, const std::string& seat) {
            draws.push_back(share.id + " " + name + " " + seat);
        };
        meet.relay.post = [this](std::string body, RemoteMeet::Relay::Posted done) {
            posts.push_back(json::parse(body));
            answers.push_back(std::move(done));
        };
        meet.relay.poll = [this](std::int64_t after, std::string room, std::string secret, RemoteMeet::Relay::Polled done) {
            // Checked against the meet's current keys, so a join must have set the new room before
            // it polls.
            EXPECT_EQ(room, meet.keys()->room);
            EXPECT_EQ(secret, meet.memberSecret());
            polls.emplace_back(after, std::move(done));
        };
    }
    ~Room() { AppDefaults::setStore(before); }

    // The event inside a post.
    MeetEvent opened(const json& post) const {
        // The post carries the member's secret, while sealing and opening work with the id derived
        // from it. The id is therefore computed first.
        return *MeetWire::open(post["data"].get<std::string>(), *meet.keys(), MeetKeys::memberID(post["member"].get<std::string>()));
    }

    void answer(std::optional<int> status, std::optional<std::string> body = std::nullopt) {
        ASSERT_FALSE(polls.empty());
        // The poll is taken out of the list before its callback runs, because the callback may
        // start another poll and add it to the same list. Popping afterwards could remove that new
        // one.
        auto done = std::move(polls.back().second);
        polls.pop_back();
        done(status, std::move(body));
        queue().runPending();
    }

    // Events of several members, each named by its secret.
    std::string reply(std::int64_t seq, const std::vector<std::pair<std::string, MeetEvent>>& events) const {
        json items = json::array();
        // Numbers the events so that the last one gets seq itself: with seq 7 and five events, s
        // starts at 2 and the events get 3 to 7.
        std::int64_t s = seq - static_cast<std::int64_t>(events.size());
        for (const auto& [secret, event] : events) {
            const std::string member = MeetKeys::memberID(secret);
            // Needs a joined room, since the keys are dereferenced. The id used for sealing must
            // be the one sent as "m", as the receiver opens the event with it.
            items.push_back({{"s", ++s}, {"m", member}, {"d", *MeetWire::seal(event, *meet.keys(), member)}});
        }
        return json{{"seq", seq}, {"members", 3}, {"events", items}, {"v", 2}}.dump();
    }

    // Like reply, but for one friend whose secret is fixed, so every call speaks for the same
    // member. Cases that expect a seat name derive it from this same secret.
    std::string friendsReply(std::int64_t seq, const std::vector<MeetEvent>& events) const {
        const std::string member = MeetKeys::memberID("fedcba9876543210fedcba9876543210");
        json items = json::array();
        std::int64_t s = seq - static_cast<std::int64_t>(events.size());
        for (const auto& event : events) items.push_back({{"s", ++s}, {"m", member}, {"d", *MeetWire::seal(event, *meet.keys(), member)}});
        return json{{"seq", seq}, {"members", 2}, {"events", items}, {"v", 2}}.dump();
    }
};

MeetEvent said(Kind kind, std::optional<std::string> text = std::nullopt, std::optional<std::string> id = std::nullopt) {
    MeetEvent event;
    event.kind = kind;
    event.name = "콩이";
    event.text = std::move(text);
    event.id = std::move(id);
    return event;
}

}  // namespace

TEST(RemoteMeetCore, AJoinWhileOffKeepsTheCodeAndPostsNothing) {
    Room room;
    room.meet.join("not a code");
    EXPECT_EQ(room.codes.load(), std::nullopt);
    // Lower case and hyphens are accepted and tidied away, so what is kept equals kCode. The text
    // before it was refused and left the store empty.
    room.meet.join("abcd-efgh-jkmn-p");
    EXPECT_EQ(room.meet.code.get(), kCode);
    EXPECT_EQ(room.codes.load(), kCode);
    EXPECT_EQ(room.codes.loadSecret(), room.meet.memberSecret());
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::off());
    EXPECT_TRUE(room.posts.empty());
    EXPECT_TRUE(room.polls.empty());
}

TEST(RemoteMeetCore, JoiningGreetsPollsAndAppliesAnswers) {
    Room room;
    room.meet.setOn(true);
    EXPECT_EQ(room.store->boolean(RemoteMeet::onKey), true);
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::noRoom());
    room.meet.join(kCode);
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::waiting());
    ASSERT_EQ(room.polls.size(), 1u);
    EXPECT_EQ(room.polls.front().first, 0);
    ASSERT_EQ(room.posts.size(), 2u) << "hello and the day's note";
    const MeetEvent hello = room.opened(room.posts[0]);
    EXPECT_EQ(hello.kind, Kind::hello);
    EXPECT_EQ(hello.name, "나비");
    EXPECT_EQ(hello.status, OfficeStatus::off) << "pretending to be off is sent as off";
    EXPECT_EQ(room.opened(room.posts[1]).kind, Kind::note);
    EXPECT_EQ(room.posts[0]["room"], room.meet.keys()->room);
    EXPECT_FALSE(room.posts[0].contains("leave"));

    const std::string lineID = "5F0E2A4C-1B2D-4E6F-8A9B-0C1D2E3F4A5B";
    // Five events give three log entries: the two lines share an id and count once, and typing
    // leaves no entry. The hello is logged as a sentence of its own.
    room.answer(200, room.friendsReply(7, {said(Kind::hello), said(Kind::line, "안녕", lineID), said(Kind::line, "안녕", lineID),
                                           said(Kind::typing), said(Kind::emote, "\U0001F389")}));
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::live(2));
    ASSERT_EQ(room.meet.members.get().size(), 1u);
    EXPECT_EQ(room.meet.members.get().begin()->second.name, "콩이");
    std::vector<std::string> logged;
    for (const auto& entry : room.meet.log.get()) logged.push_back(entry.text);
    EXPECT_EQ(logged, (std::vector<std::string>{"모임에 들어왔어요", "안녕", "\U0001F389"})) << "a repeated line once, typing never";
    EXPECT_EQ(room.talk.entries.get().size(), 3u);

    ASSERT_TRUE(room.meet.sendLine(" 또 봐 ", std::nullopt));
    EXPECT_FALSE(room.meet.sendLine("한 번 더", std::nullopt)) << "new lines at least a second apart";
    const MeetEvent line = room.opened(room.posts.back());
    EXPECT_EQ(line.text, "또 봐");
    ASSERT_TRUE(line.id);
    EXPECT_EQ(room.talk.entries.get().back().state, TalkState::pending);
    // The line stays pending until its post is answered. A 500 marks it failed, which is what
    // makes the resend below meaningful.
    room.answers.back()(500);
    Room::queue().runPending();
    EXPECT_EQ(room.talk.entries.get().back().state, TalkState::failed);
    // Passing the id of the earlier line marks this as a resend, so the one-second gap that
    // refused the line above does not apply. The talk log stays at four entries, three received
    // and one sent.
    EXPECT_TRUE(room.meet.sendLine("또 봐", line.id)) << "a resend within the second";
    EXPECT_EQ(room.talk.entries.get().back().state, TalkState::pending);
    EXPECT_EQ(room.talk.entries.get().size(), 4u) << "the resend marks the same entry";

    // Far enough for the next poll to fall due and for the resent line, whose post is never
    // answered, to pass its 20 seconds. Still just one poll waits, because an unanswered one holds
    // back the next.
    Room::queue().advance(std::chrono::seconds(400));
    ASSERT_EQ(room.polls.size(), 1u);
    EXPECT_EQ(room.polls.back().first, 7) << "the cursor moved to seq";
    room.answer(403);
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::full());
    EXPECT_EQ(room.talk.entries.get().back().state, TalkState::failed) << "unconfirmed after 20 s";

    Room::queue().advance(std::chrono::seconds(400));
    room.answer(429, R"({"error":"quota","retry":5})");
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::resting());
    const std::size_t posted = room.posts.size();
    room.meet.sendEmote("\U0001F44B");
    EXPECT_EQ(room.posts.size(), posted) << "resting holds everything back";

    // Leaving sends its post even while resting, then clears the code, the stored code and the
    // log. The switch stays on, so the phase becomes noRoom and not off.
    room.meet.leave();
    ASSERT_EQ(room.posts.size(), posted + 1) << "but the bye";
    EXPECT_EQ(room.posts.back()["leave"], true);
    EXPECT_EQ(room.meet.code.get(), std::nullopt);
    EXPECT_EQ(room.codes.load(), std::nullopt);
    EXPECT_TRUE(room.meet.log.get().empty());
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::noRoom());
}

TEST(RemoteMeetCore, AnAnswerForARoomLeftMeanwhileIsDropped) {
    Room room;
    room.meet.setOn(true);
    room.meet.join(kCode);
    // Holds on to the callback like a slow relay. Clearing the list empties only the record; for
    // the meet the poll is still under way, which is why the second join starts none.
    auto stale = std::move(room.polls.back().second);
    room.polls.clear();
    room.meet.join("ZZZZZZZZZZZZZ");
    ASSERT_EQ(room.polls.size(), 0u) << "one poll in flight at most";
    // The reply is sealed after the second join, so with the new room's keys, and its event would
    // open. It must be dropped because its poll was for the old room, not because opening failed.
    stale(200, room.friendsReply(1, {said(Kind::line, "old room")}));
    Room::queue().runPending();
    EXPECT_TRUE(room.meet.log.get().empty());
    EXPECT_EQ(room.polls.size(), 1u) << "polled again at once for the new room";
}

TEST(RemoteMeetCore, ABatchAfterTheFirstIsSummedUpInOneLine) {
    Room room;
    room.meet.setOn(true);
    room.meet.join(kCode);
    room.answer(200, room.friendsReply(2, {said(Kind::line, "예전 줄"), said(Kind::emote, "\U0001F44B")}));
    EXPECT_TRUE(room.announced.empty()) << "the first batch is history";
    EXPECT_EQ(room.meet.log.get().size(), 2u);

    Room::queue().advance(std::chrono::seconds(400));
    MeetEvent draw = said(Kind::draw);
    draw.draw = DrawShare{"draw-0001", DrawGame::lots, std::nullopt, {"짜장", "짬뽕"}, 7};
    // The newest event, the emote, is quoted and the other four are counted, which gives "외 4개".
    // All five are logged, the draw included, so the log grows from two to seven.
    room.answer(200, room.friendsReply(7, {said(Kind::line, "하나"), said(Kind::line, "둘"), said(Kind::line, "셋"), draw,
                                           said(Kind::emote, "\U0001F389")}));
    EXPECT_EQ(room.announced, (std::vector<std::string>{"\U0001F30F 콩이: \U0001F389 (외 4개)"}));
    EXPECT_EQ(room.meet.log.get().size(), 7u);
    const std::string seat = "m:" + MeetKeys::memberID("fedcba9876543210fedcba9876543210");
    EXPECT_EQ(room.draws, (std::vector<std::string>{"draw-0001 콩이 " + seat})) << "the draw goes to the group draw's book";
}

TEST(RemoteMeetCore, LinesAndTypingReachTheMembersSeatsAndTheRestIsSummedUp) {
    Room room;
    const std::string seat = "m:" + MeetKeys::memberID("fedcba9876543210fedcba9876543210");
    std::vector<std::string> onSeats, typing, knockedOut;
    bool seatShows = true, quiet = false;
    room.meet.seats = {
        .say =
            [&](const std::string& id, const std::string& line) {
                // The returned value tells the meet whether the seat showed the line. A line that
                // was shown is left out of the announcement.
                if (seatShows) onSeats.push_back(id + " " + line);
                return seatShows;
            },
        .typing = [&](const std::string& id, double age) { typing.push_back(id + " " + std::to_string(int(age * 1000))); },
        .knockedOut = [&](const std::string& id, std::int64_t seconds) { knockedOut.push_back(id + " " + std::to_string(seconds)); },
        .shown = [] { return false; },
    };
    room.meet.quiet = [&] { return quiet; };
    room.meet.setOn(true);
    room.meet.join(kCode);
    // Makes the friend a known member and uses up the first batch, which counts as history and
    // would reach neither seats nor announcements.
    room.answer(200, room.friendsReply(1, {said(Kind::hello)}));
    ASSERT_EQ(room.meet.members.get().size(), 1u);

    Room::queue().advance(std::chrono::seconds(400));  // the next poll is due
    MeetEvent ko = said(Kind::ko);
    ko.seconds = 6;
    nlohmann::json reply = nlohmann::json::parse(room.friendsReply(4, {said(Kind::line, "안녕", "5F0E2A4C-1B2D-4E6F-8A9B-0C1D2E3F4A51"), ko, said(Kind::emote, "\U0001F44B")}));
    const std::string member = MeetKeys::memberID("fedcba9876543210fedcba9876543210");
    // Live entries travel beside the events and have no sequence number. Their age "a" is in
    // milliseconds, while the typing callback gets seconds: 1500 arrives as 1.5 and is turned back
    // into 1500 for the comparison.
    reply["live"] = nlohmann::json::array({{{"m", member}, {"d", *MeetWire::seal(said(Kind::typing), *room.meet.keys(), member)}, {"a", 1500}}});
    room.answer(200, reply.dump());
    EXPECT_EQ(onSeats, std::vector<std::string>{seat + " 안녕"});
    EXPECT_EQ(typing, std::vector<std::string>{seat + " 1500"});
    EXPECT_EQ(knockedOut, std::vector<std::string>{seat + " 6"});
    ASSERT_EQ(room.announced.size(), 1u) << "the knock-out and the emote, not the line a seat showed";
    EXPECT_EQ(room.announced[0], "\U0001F30F 콩이: \U0001F44B (외 1개)");

    // The meet's quiet callback captured this variable by reference, so the change takes effect
    // without setting the callback again.
    quiet = true;
    Room::queue().advance(std::chrono::seconds(400));  // the next poll is due
    room.answer(200, room.friendsReply(5, {said(Kind::line, "쉿", "5F0E2A4C-1B2D-4E6F-8A9B-0C1D2E3F4A52")}));
    EXPECT_EQ(onSeats.size(), 1u) << "nothing is shown while quiet";
    EXPECT_EQ(room.announced.size(), 1u);
    EXPECT_EQ(room.meet.log.get().back().text, "쉿") << "but it is logged";
}

TEST(RemoteMeetCore, TheFirstEightHitsAimedAtTheUserReachTheThrows) {
    Room room;
    std::vector<std::pair<std::int64_t, std::string>> hits;
    room.meet.hitMe = [&](std::int64_t item, const std::string& name) { hits.emplace_back(item, name); };
    room.meet.setOn(true);
    room.meet.join(kCode);
    const auto aimed = [](std::optional<std::string> target, std::optional<std::int64_t> item) {
        MeetEvent hit = said(Kind::hit);
        hit.target = std::move(target);
        hit.item = item;
        return hit;
    };
    const std::string me = MeetKeys::memberID(room.meet.memberSecret());
    room.answer(200, room.friendsReply(1, {aimed(me, 1)}));
    EXPECT_TRUE(hits.empty()) << "the first batch is history";

    Room::queue().advance(std::chrono::seconds(400));
    // The first two hits must not be heard: one is aimed at somebody else, the other names no
    // item. They must not use up places among the eight either.
    std::vector<MeetEvent> batch{aimed(std::string(32, 'a'), 2), aimed(me, std::nullopt)};
    // The items run 1, 2, 3, 4, 1, 2, 3, 4, 1, 2. Taking the first eight ends on 4; taking the
    // last eight would begin with 3 and end on 2.
    for (std::int64_t i = 0; i < 10; ++i) batch.push_back(aimed(me, 1 + i % 4));
    room.answer(200, room.friendsReply(20, batch));
    ASSERT_EQ(hits.size(), RemoteMeet::mostHitsHeard);
    EXPECT_EQ(hits.front(), (std::pair<std::int64_t, std::string>{1, "콩이"}));
    EXPECT_EQ(hits.back(), (std::pair<std::int64_t, std::string>{4, "콩이"}));
}

TEST(RemoteMeetCore, EventsThatDoNotOpenAreCountedAndTheOthersTaken) {
    Room room;
    room.meet.setOn(true);
    room.meet.join(kCode);
    nlohmann::json reply = nlohmann::json::parse(room.friendsReply(3, {said(Kind::line, "하나"), said(Kind::line, "둘")}));
    reply["events"].push_back({{"s", 3}, {"m", reply["events"][0]["m"]}, {"d", "bm90IGEgc2VhbA=="}});
    // Live entries that do not open are counted as well, so this one and the event added above
    // make two. The two good lines are still logged and the phase still becomes live.
    reply["live"] = nlohmann::json::array({{{"m", "someone"}, {"d", "%%%"}, {"a", 0}}});
    room.answer(200, reply.dump());
    EXPECT_EQ(room.meet.ignoredEvents(), 2u);
    EXPECT_EQ(room.meet.log.get().size(), 2u);
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::live(2));
}

TEST(RemoteMeetCore, TheStoredSwitchAndRoomComeBackAtLaunch) {
    Room room;
    room.store->set(RemoteMeet::onKey, true);
    room.codes.save(kCode);
    room.meet.restore();
    EXPECT_TRUE(room.meet.isOn.get());
    EXPECT_EQ(room.meet.code.get(), kCode);
    EXPECT_EQ(room.meet.phase.get(), MeetPhase::waiting());
    EXPECT_EQ(room.polls.size(), 1u) << "it polls at once";
    EXPECT_TRUE(room.posts.empty()) << "coming back is no new join";

    // A second room beside the first, with a store of its own in which the switch was never set.
    // The code comes back all the same, but without the switch nothing is polled. It is destroyed
    // first, so the stores in AppDefaults are put back in the right order.
    Room off;
    off.codes.save(kCode);
    off.meet.restore();
    EXPECT_FALSE(off.meet.isOn.get());
    EXPECT_EQ(off.meet.code.get(), kCode);
    EXPECT_EQ(off.meet.phase.get(), MeetPhase::off());
    EXPECT_TRUE(off.polls.empty());
}

TEST(MeetRelayClient, PollsTheEndpointWithOnlyTheCursorAsQuery) {
    struct Case { const char* endpoint; std::int64_t after; const char* url; };
    // Whatever query or fragment the endpoint has is dropped, not merged: "?after=5&x=1" with
    // cursor 120 becomes "?after=120".
    const Case cases[] = {
        {"https://bramblewick.app/api/relay", 0, "https://bramblewick.app/api/relay?after=0"},
        {"https://bramblewick.app/api/relay?after=5&x=1", 120, "https://bramblewick.app/api/relay?after=120"},
        {"https://relay.test/api/relay#top", 7, "https://relay.test/api/relay?after=7"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetRelayClient::pollURL(c.endpoint, c.after), c.url) << c.endpoint;
}

TEST(RemoteMeetCore, ANameTakenByAnotherMemberOrByTheUserShowsWhoSaidIt) {
    Room room;
    room.meet.setOn(true);
    room.meet.join(kCode);
    const std::string first(32, 'a'), second(32, 'b'), third(32, 'c');
    const auto named = [](std::string name, std::string text) {
        MeetEvent event = said(Kind::line, std::move(text));
        event.name = std::move(name);
        return event;
    };
    // Two members share one name and the third uses the user's own nickname, set in Room. All
    // three get a tag, also the first, whose name was not yet taken when its line came.
    room.answer(200, room.reply(3, {{first, named("콩이", "하나")}, {second, named("콩이", "둘")}, {third, named("나비", "셋")}}));
    // The tag is the first four characters of the member id, so it depends on the member's secret
    // and not on the chosen name.
    const auto tag = [](const std::string& secret) { return " #" + MeetKeys::memberID(secret).substr(0, 4); };
    std::vector<std::string> names;
    for (const auto& entry : room.meet.log.get()) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"콩이" + tag(first), "콩이" + tag(second), "나비" + tag(third)}));

    Room::queue().advance(std::chrono::seconds(400));
    // The same member as the first line above, now under a name nobody else has. The tag belongs
    // to the clash and does not stick to the member.
    room.answer(200, room.reply(4, {{first, named("호두", "넷")}}));
    EXPECT_EQ(room.meet.log.get().back().name, "호두") << "a name of its own stays as it is";
}

TEST(RemoteMeetCore, AFullCardListMakesRoomByTheOldestCardOnly) {
    Room room;
    room.meet.setOn(true);
    room.meet.join(kCode);
    std::vector<std::pair<std::string, MeetEvent>> notes;
    for (int i = 0; i < 49; ++i) {
        MeetEvent note = said(Kind::note);
        note.name = "친구" + std::to_string(i);
        note.note = FriendNote{"2025-06-15", std::nullopt, 0, std::nullopt};
        char secret[33];
        // Pads the number to 32 digits, so each note gets a secret of its own and with it a
        // separate card. The buffer has one more place for the closing zero.
        std::snprintf(secret, sizeof secret, "%032d", i);
        notes.emplace_back(secret, note);
    }
    // One reply carries all 49, numbered 1 to 49, so the note with index 0 is the oldest. With 48
    // places exactly one card must go.
    room.answer(200, room.reply(49, notes));
    const auto& cards = room.meet.notes.get();
    EXPECT_EQ(cards.size(), 48u);
    EXPECT_FALSE(cards.contains(MeetKeys::memberID(notes.front().first))) << "the oldest card made room";
    EXPECT_TRUE(cards.contains(MeetKeys::memberID(notes.back().first)));
    // The second oldest is still there, which shows that a single card was removed and not a
    // larger share of the list.
    EXPECT_TRUE(cards.contains(MeetKeys::memberID(notes[1].first)));
}
