/*
 * Feeds messages to SocialBus::received and checks where each one ends up. A HubDesk supplies the
 * bus with a store, a key store, a manual queue and a log that stands for the features. A message
 * from a known friend goes to the inbox as it arrived and, depending on its kind, to a feature, a
 * friend's record or a reply; one from an unknown sender is dropped before any of that. Most
 * effects are visible as soon as received returns, but removing a friend waits for the queue, so
 * those tests call runPending first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "SocialBusFixture.hpp"

using namespace kettlemoor;
using kettlemoor::testing::HubDesk;

namespace {

using M = SocialMessage;

M::Hello helloOf(std::int64_t version, std::string nickname = "보리") {
    return {std::move(nickname), {}, OfficeStatus::working, version};
}

std::size_t notesSent(const HubDesk& desk, const std::string& id) {
    std::size_t count = 0;
    // Adds a bool, so a note counts 1 and any other kind 0.
    for (const auto& message : desk.sentTo(id)) count += message.kind() == M::Kind::note;
    return count;
}

}  // namespace

TEST(SocialBusDispatch, AHelloIsAnsweredWithTheNoteOncePerNewVersionOnALink) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> hellos;
        std::size_t notes;
    };
    // A note goes out when the version is at least 2 and higher than those before it on this link:
    // 3, 3, 4 gives notes for the first 3 and for the 4.
    const Case cases[] = {
        {"version 1 gets no note", {1}, 0},
        {"version 2 gets one", {2}, 1},
        {"two hellos of 3 get one", {3, 3}, 1},
        {"then 4 gets another", {3, 3, 4}, 2},
        {"1 after 3 gets none", {3, 1}, 1},
    };
    for (const auto& c : cases) {
        // A new desk per case, since the bus remembers versions between hellos.
        HubDesk desk;
        desk.befriend("f", "보리");
        for (const auto version : c.hellos) desk.bus->received(helloOf(version), "f");
        EXPECT_EQ(notesSent(desk, "f"), c.notes) << c.name;
        // The stored version is that of the latest hello even when it is lower: after 3, 1 it is
        // 1.
        EXPECT_EQ(desk.bus->versions.at("f"), c.hellos.back()) << c.name;
        EXPECT_EQ(desk.log.inbox.size(), c.hellos.size()) << c.name;
    }
}

TEST(SocialBusDispatch, AHelloUpdatesTheFriendsRecordCleanedAndSavesOnlyAChange) {
    struct Case {
        const char* name;
        std::string nickname;
        OfficeStatus status;
        std::string storedName;
        OfficeStatus storedStatus;
    };
    const Case cases[] = {
        {"only zero-width spaces", "\u200B\u200B\u200B", OfficeStatus::meal, "친구", OfficeStatus::meal},
        {"direction marks and a line break", "\u202E보\u200F리\n ", OfficeStatus::focus, "보리", OfficeStatus::focus},
        {"cut to 16", "가나다라마바사아자차카타파하가나다라", OfficeStatus::away, "가나다라마바사아자차카타파하가나",
         OfficeStatus::away},
        {"pretendOff kept as off", "보리", OfficeStatus::pretendOff, "보리", OfficeStatus::off},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        desk.befriend("f", "옛 이름");
        desk.bus->received(M::Hello{c.nickname, {}, c.status, 3}, "f");
        const auto record = desk.bus->findFriend("f");
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->nickname, c.storedName) << c.name;
        EXPECT_EQ(record->status, c.storedStatus) << c.name;

        // A second desk on the same store rebuilds its hub from what was saved, so an equal record
        // proves that the change was written and not just held in memory.
        HubDesk reloaded;
        reloaded.store = desk.store;
        reloaded.makeHub();
        EXPECT_EQ(reloaded.bus->findFriend("f"), record) << c.name << ": saved";
    }

    HubDesk unchanged;
    unchanged.befriend("f", "보리");
    unchanged.bus->received(helloOf(3), "f");
    // Removing the saved value makes a write visible: if the second, identical hello saved again,
    // the key would be back. The first hello is there to bring the record in line beforehand.
    unchanged.store->remove("social.friends");
    unchanged.bus->received(helloOf(3), "f");
    EXPECT_FALSE(unchanged.store->value("social.friends")) << "a hello that changes nothing is not saved again";
}

TEST(SocialBusDispatch, ALookIsKeptOnlyAfterItsOwnChecks) {
    HubDesk desk;
    desk.befriend("f", "보리");
    FriendLook custom;
    custom.character = tessel::SpriteCharacter::custom;
    custom.seat = "no such chair";
    desk.bus->received(M::Look{custom}, "f");
    // The record ends up with the default look, so neither the custom character nor the unknown
    // chair is kept.
    EXPECT_EQ(desk.bus->findFriend("f")->look, FriendLook{}) << "a custom character never travels";
}

TEST(SocialBusDispatch, MessagesOfAnUnknownOrJustForgottenSenderReachNothing) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.bus->received(M::Chat{"안녕"}, "stranger");
    desk.bus->received(M::Emote{EmoteKind::kiss}, "stranger");

    desk.bus->forget("f", false);
    // The removal may wait for the next turn of the queue, so it is run before the friend's late
    // messages arrive.
    desk.queue.runPending();
    desk.bus->received(M::Chat{"안녕"}, "f");
    // From a known friend a hello of version 3 would be answered with a note, which makes the
    // empty sent list below meaningful.
    desk.bus->received(helloOf(3), "f");

    EXPECT_TRUE(desk.log.inbox.empty());
    EXPECT_TRUE(desk.log.chats.empty());
    EXPECT_TRUE(desk.log.emotes.empty());
    EXPECT_TRUE(desk.sent.empty()) << "no note goes back to a hello of someone unknown";
    EXPECT_FALSE(desk.bus->findFriend("f"));
}

TEST(SocialBusDispatch, AByeRemovesTheFriendOnTheNextTurnWithoutAReply) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.bus->received(M::Bye{}, "f");
    // The bye itself still reaches the inbox under a friend who exists; the record and the key go
    // when the queue runs.
    EXPECT_TRUE(desk.bus->findFriend("f")) << "not at once";
    ASSERT_EQ(desk.log.inbox.size(), 1u);

    desk.queue.runPending();
    EXPECT_FALSE(desk.bus->findFriend("f"));
    EXPECT_FALSE(desk.keys.load("f")) << "its key is gone";
    EXPECT_TRUE(desk.sent.empty()) << "a bye is not answered with one";
}

TEST(SocialBusDispatch, AChatLineIsLoggedThenVisitsOrMarksUnread) {
    struct Case {
        const char* name;
        std::string text;
        bool windowOpen;
        bool visitShown;
        std::vector<kettlemoor::testing::FeatureLog::Chat> logged;
        std::size_t visits;
        bool unread;
    };
    const std::string long250(250, 'a');
    // With the window closed a visit is tried, and the line is marked unread only if that visit
    // was not shown. With the window open neither happens. A line that cleans to nothing is not
    // logged, visited or marked, though the inbox still receives it.
    const Case cases[] = {
        {"window closed, visit shown", "안녕", false, true, {{"f", "안녕", false}}, 1, false},
        {"visit not shown", "안녕", false, false, {{"f", "안녕", false}}, 1, true},
        {"window open", "안녕", true, false, {{"f", "안녕", false}}, 0, false},
        {"cleans to nothing", "\u200B\n\u2066", false, false, {}, 0, false},
        {"cut to 200", long250, true, false, {{"f", std::string(200, 'a'), false}}, 0, false},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        desk.befriend("f", "보리");
        desk.log.chatOpen = c.windowOpen;
        desk.log.visitShown = c.visitShown;
        desk.bus->received(M::Chat{c.text}, "f");
        EXPECT_EQ(desk.log.chats, c.logged) << c.name;
        EXPECT_EQ(desk.log.visits.size(), c.visits) << c.name;
        EXPECT_EQ(desk.bus->unread.get().contains("f"), c.unread) << c.name;
        ASSERT_EQ(desk.log.inbox.size(), 1u) << c.name;
        // The inbox holds the raw text: for the long line all 250 letters, while the chat log has
        // 200.
        EXPECT_EQ(desk.log.inbox[0].second, M{M::Chat{c.text}}) << c.name << ": the inbox gets it as it arrived";
    }
}

TEST(SocialBusDispatch, AnEmotePaysTwoCoinsCappedAtThirtyOnlyWhileTheSeasonBoardIsOn) {
    for (const bool seasonOn : {false, true}) {
        HubDesk desk;
        desk.befriend("f", "보리");
        desk.log.seasonOn = seasonOn;
        desk.bus->received(M::Emote{EmoteKind::poop}, "f");
        ASSERT_EQ(desk.log.emotes.size(), 1u) << seasonOn;
        // The emote is passed on whether the season is on or off; only the bonus depends on it.
        EXPECT_EQ(desk.log.emotes[0], std::pair(EmoteKind::poop, std::string("f"))) << seasonOn;
        const std::vector<std::pair<std::int64_t, std::int64_t>> paid =
            seasonOn ? std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 30}}
                     : std::vector<std::pair<std::int64_t, std::int64_t>>{};
        EXPECT_EQ(desk.log.bonuses, paid) << "season on: " << seasonOn;
    }
}

TEST(SocialBusDispatch, TheRoomDrawAndPhotoCasesReachTheirFeatures) {
    HubDesk desk;
    desk.befriend("f", "보리");
    DrawShare share;
    share.id = "d1";
    share.items = {"짜장", "짬뽕"};
    PhotoPart part;
    part.id = 7;
    part.count = 1;

    // The knock-out is logged under the friend's id and the hit under the nickname, so the two
    // lists below differ in what they name.
    desk.bus->received(M::Ko{5}, "f");
    desk.bus->received(M::Hit{3}, "f");
    desk.bus->received(M::Hit{3}, "stranger");
    desk.bus->received(M::Draw{share}, "f");
    desk.bus->received(M::Photo{part}, "f");
    desk.bus->received(M::Status{OfficeStatus::pretendOff}, "f");

    EXPECT_EQ(desk.log.knockOuts, (std::vector<std::pair<std::string, std::int64_t>>{{"f", 5}}));
    EXPECT_EQ(desk.log.hits, (std::vector<std::pair<std::int64_t, std::string>>{{3, "보리"}}))
        << "a hit goes to the throws under the friend's name; a stranger's is dropped";
    ASSERT_EQ(desk.log.draws.size(), 1u);
    EXPECT_EQ(desk.log.draws[0].share, share);
    EXPECT_EQ(desk.log.draws[0].name, "보리");
    EXPECT_EQ(desk.log.draws[0].sender, "f:f");
    ASSERT_EQ(desk.log.photos.size(), 1u);
    EXPECT_EQ(desk.log.photos[0].second, part);
    EXPECT_EQ(desk.bus->findFriend("f")->status, OfficeStatus::off);
    // Six messages were received and the stranger's hit was dropped, which leaves five.
    EXPECT_EQ(desk.log.inbox.size(), 5u);
}

TEST(SocialBusDispatch, WalkieTalkieAndRemoteHelpCasesReachTheirFeatures) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.bus->received(M::Voice{1, "pcm"}, "f");
    desk.bus->received(M::VoiceEnd{}, "f");
    desk.bus->received(M::RemoteAsk{}, "f");
    desk.bus->received(M::RemoteAnswer{true, false}, "f");
    desk.bus->received(M::Voice{2, "pcm"}, "stranger");

    // Voice and VoiceEnd share one list, so their order is kept and the end follows the last
    // sound.
    ASSERT_EQ(desk.log.voices.size(), 2u) << "a stranger's voice goes nowhere";
    EXPECT_EQ(desk.log.voices[0].second, M(M::Voice{1, "pcm"}));
    EXPECT_EQ(desk.log.voices[1].second, M(M::VoiceEnd{}));
    EXPECT_EQ(desk.log.remote, (std::vector<std::string>{"ask f", "answer f 1 0"}));
    // A notice does not come in as a message; it is called on the bus directly and passed to the
    // log with the friend's id.
    desk.bus->notice("f", "쉿");
    EXPECT_EQ(desk.log.notices, (std::vector<std::pair<std::string, std::string>>{{"f", "쉿"}}));
}

TEST(SocialBusDispatch, CasesWithoutAFeatureHereReachOnlyTheInbox) {
    HubDesk desk;
    desk.befriend("f", "보리");
    // The number in the invite is the largest unsigned 64-bit value, which a signed or
    // floating-point step on the way would change.
    const std::vector<M> messages = {M::Invite{NetGame::starDuel, 18'446'744'073'709'551'615ull},
                                     M::InviteAnswer{true},
                                     M::PlayEnd{}};
    for (const auto& message : messages) desk.bus->received(message, "f");
    // Fatal on a mismatch, because the loop below indexes the inbox by the number of messages.
    ASSERT_EQ(desk.log.inbox.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(desk.log.inbox[i].second, messages[i]);
    EXPECT_TRUE(desk.sent.empty());
    EXPECT_TRUE(desk.log.chats.empty() && desk.log.emotes.empty() && desk.log.knockOuts.empty());
}

TEST(SocialBusDispatch, AChatLineWithAnIdIsConfirmedEachTimeButShownOnce) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.log.chatOpen = true;
    // The same line twice stands for a resend after a lost confirmation: the copy must be
    // confirmed again or the sender would keep repeating it, but it must not appear in the chat
    // twice.
    for (int copy = 0; copy < 2; ++copy) desk.bus->received(M::Chat{.text = "안녕", .id = "L1"}, "f");
    desk.bus->received(M::Chat{.text = "또 안녕", .id = "L2"}, "f");
    desk.bus->received(M::Chat{"옛 친구의 줄"}, "f");
    EXPECT_EQ(desk.log.chats, (std::vector<kettlemoor::testing::FeatureLog::Chat>{
                                  {"f", "안녕", false}, {"f", "또 안녕", false}, {"f", "옛 친구의 줄", false}}));
    // Two confirmations for L1 and one for L2. The line without an id is shown but gets none, as
    // there is nothing to name in the reply.
    EXPECT_EQ(desk.sentTo("f"), (std::vector<M>{M::ChatSeen{"L1"}, M::ChatSeen{"L1"}, M::ChatSeen{"L2"}}));
}
