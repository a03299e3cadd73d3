/*
 * Tests one hub by itself: its settings, its friends list, what it sends and when, and what it
 * makes of a node's reports. There is no second hub. A test plays the far side by passing messages
 * to received() or by calling the node's callbacks, and reads the outcome from the hub's state,
 * the sent messages and the feature log. Delays are checked by moving the queue to just before the
 * deadline and then onto it. Where data must survive, a second hub is built over the same store.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "SocialBusFixture.hpp"

using namespace kettlemoor;
using kettlemoor::testing::HubDesk;

namespace {

using M = SocialMessage;

// Takes pairedAt in seconds since 1970, the form a record has in memory, and leaves the look at
// its default.
SocialFriend record(std::string id, std::string nickname, double pairedAt) {
    return {std::move(id), std::move(nickname), {}, OfficeStatus::working, pairedAt};
}

}  // namespace

// A stored nickname of spaces still counts as stored: it is cleaned to nothing and ends at the
// fallback "친구", not at the character's name. Only an absent or empty one gives way to the
// character. Of the 20 letters a to t, the first 16 stay.
TEST(SocialBusHub, NicknameIsTheStoredOneElseTheCharactersCleanedAndCut) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string character;
        std::string nickname;
    };
    const Case cases[] = {
        {"only spaces", "   ", "초코", "친구"},
        {"absent: the character's name", std::nullopt, "초코", "초코"},
        {"empty: the character's name", "", "  초코\u200B ", "초코"},
        {"character's name cut to 16", std::nullopt, "abcdefghijklmnopqrst", "abcdefghijklmnop"},
        {"override and zero-width space dropped", "\u202E보리\u200B", "초코", "보리"},
        {"nothing anywhere", std::nullopt, "", "친구"},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        desk.characterName = c.character;
        // The hub already exists here, so this also shows that the nickname is not fixed when the
        // hub is built.
        if (c.stored) desk.store->set("social.nickname", *c.stored);
        EXPECT_EQ(desk.bus->nickname(), c.nickname) << c.name;
    }
}

TEST(SocialBusHub, InstallIDIsMadeOnceAsAnUpperCaseUUIDAndKept) {
    HubDesk desk;
    const std::string made = desk.bus->installID();
    // 32 hex digits and 4 hyphens.
    EXPECT_EQ(made.size(), 36u);
    // The parameter is an unsigned char because std::islower is undefined for negative values
    // other than EOF.
    EXPECT_TRUE(std::none_of(made.begin(), made.end(), [](unsigned char c) { return std::islower(c); })) << made;
    EXPECT_EQ(desk.bus->installID(), made);
    EXPECT_EQ(desk.store->string("social.installID"), made);

    // An id already in the store is used as it stands, even when it is not shaped like a UUID.
    HubDesk given;
    given.store->set("social.installID", "ABC");
    EXPECT_EQ(given.bus->installID(), "ABC");
}

// The test run takes the place of the available feature but not of the switch: with the switch
// absent or off, the hub stays unwanted even though both other flags are true.
TEST(SocialBusHub, WantedNeedsTheSwitchAndTheFeature) {
    struct Case {
        const char* name;
        std::optional<bool> on;
        bool available;
        bool testRun;
        bool wanted;
    };
    const Case cases[] = {
        {"switch absent", std::nullopt, true, true, false},
        {"switch off", false, true, true, false},
        {"feature neither installed nor open", true, false, false, false},
        {"feature available", true, true, false, true},
        {"the test run", true, false, true, true},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        if (c.on) desk.store->set("social.on", *c.on);
        auto features = desk.features();
        features.nearbyAvailable = [&c] { return c.available; };
        desk.bus->setFeatures(features);
        // This flag is shared by the whole test program, so it is put back below before another
        // case or test can see it. EXPECT_EQ does not return on failure, so the reset is still
        // reached.
        SocialQA::active = c.testRun;
        EXPECT_EQ(desk.bus->wanted(), c.wanted) << c.name;
        SocialQA::active = false;
    }
}

TEST(SocialBusHub, SyncMakesOneNodeAndDownEmptiesWhatTheNodeReported) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.bus->unread.set({"f"});
    // Set by hand, as nobody else is on the network to be found. Going down has to clear this and
    // the code, since both describe a node that is gone.
    desk.bus->nearby.set({NearbyMac{"m", "옆자리", {}}});
    desk.bus->code.set("123456");
    desk.turnOn();
    // A second sync with nothing changed has to keep the running node instead of making another.
    desk.bus->sync();
    EXPECT_EQ(desk.nodesMade, 1);
    EXPECT_TRUE(desk.bus->isOn.get());
    ASSERT_TRUE(desk.bus->node());
    EXPECT_TRUE(desk.bus->node()->running());

    // Storing the switch alone is not enough here; the sync that follows takes the node down.
    desk.store->set("social.on", false);
    desk.bus->sync();
    EXPECT_FALSE(desk.bus->isOn.get());
    EXPECT_FALSE(desk.bus->node());
    EXPECT_TRUE(desk.bus->online.get().empty());
    EXPECT_TRUE(desk.bus->nearby.get().empty());
    EXPECT_FALSE(desk.bus->code.get());
    EXPECT_EQ(desk.bus->unread.get(), std::set<std::string>{"f"}) << "unread stays";
    EXPECT_EQ(desk.bus->friends.get().size(), 1u);

    desk.turnOn();
    EXPECT_EQ(desk.nodesMade, 2) << "each up makes a new node";
}

// A status goes out only while the hub is up and only when it differs from the last one set. Of
// the five calls here two send something: the first pretendOff, which friends see as off, and
// away.
TEST(SocialBusHub, StatusChangesReachFriendsOnceEachWithPretendOffAsOff) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.bus->myStatus.set(OfficeStatus::meal);  // down: not sent
    desk.turnOn();
    // The hub already holds meal from before it went up, so this is no change and sends nothing.
    desk.bus->myStatus.set(OfficeStatus::meal);
    desk.bus->myStatus.set(OfficeStatus::pretendOff);
    desk.bus->myStatus.set(OfficeStatus::pretendOff);
    desk.bus->myStatus.set(OfficeStatus::away);
    EXPECT_EQ(desk.sentTo("f"), (std::vector<M>{M::Status{OfficeStatus::off}, M::Status{OfficeStatus::away}}));
}

TEST(SocialBusHub, AnOutfitChangeIsAnnouncedOnceTwoSecondsAfterTheLastSettingsChange) {
    HubDesk desk;
    desk.befriend("f", "보리", false);
    // Gives the hub a look to compare with. Without it, the first settings change below could
    // count as a new look.
    desk.bus->sendLookIfChanged();  // as a link's hello would: the look friends have
    desk.turnOn();
    // Set directly instead of through the node's report, so no hello goes out and `sent` holds
    // only what the settings changes cause.
    desk.bus->online.set({"f"});

    desk.settingsChanged.emit();  // a setting that leaves the look as it is
    desk.advance(2);
    EXPECT_TRUE(desk.sent.empty()) << "the look did not change";

    Outfit outfit;
    outfit.head = "hat";
    desk.look.outfit = outfit;
    desk.settingsChanged.emit();
    desk.advance(1.5);
    // This second change starts the wait again. At 1.5 + 1.9 = 3.4 s after the first change
    // nothing may have gone out, because only 1.9 s have passed since the second; 0.1 s more
    // completes the 2 s. A wait counted from the first change would have ended at 2 s.
    desk.settingsChanged.emit();
    desk.advance(1.9);
    EXPECT_TRUE(desk.sent.empty()) << "still within 2 s of the last change";
    desk.advance(0.1);
    EXPECT_EQ(desk.sentTo("f"), (std::vector<M>{M::Look{desk.look}}));
}

TEST(SocialBusHub, WhileDownTheLookIsRememberedButNothingGoesOut) {
    HubDesk desk;
    desk.befriend("f", "보리", false);
    desk.look.seat = "wood";
    // Nothing can be sent while the hub is down, yet the wood seat becomes the look that later
    // ones are compared with.
    desk.bus->sendLookIfChanged();
    desk.settingsChanged.emit();
    desk.advance(3);
    EXPECT_TRUE(desk.sent.empty());

    desk.turnOn();
    desk.bus->online.set({"f"});
    // The hub is up and the friend online, so silence now can only mean that the look equals the
    // remembered one.
    desk.settingsChanged.emit();
    desk.advance(2);
    EXPECT_TRUE(desk.sent.empty()) << "the look remembered while down is the current one";
}

// chat() returns whether the line was accepted, not whether it arrived. An empty or offline line
// is refused and leaves no trace. A line the link refuses is accepted: it shows in the chat and
// waits among the undelivered ones.
TEST(SocialBusHub, AChatLineIsCleanedCutAndShownAsSentOnlyOnceTheLinkTookIt) {
    struct Case {
        const char* name;
        std::string text;
        bool online;
        bool linkTakes;
        bool result;
        std::optional<std::string> line;
        bool delivered;
    };
    // 250 characters are cut to 200. Zero-width characters are dropped as well as outer spaces, so
    // a text made only of these leaves nothing to send.
    const Case cases[] = {
        {"250 characters", std::string(250, 'x'), true, true, true, std::string(200, 'x'), true},
        {"trimmed", "  안녕\n", true, true, true, "안녕", true},
        {"nothing left", "\u200B \u2060", true, true, false, std::nullopt, false},
        {"offline", "안녕", false, true, false, std::nullopt, false},
        {"not taken by the link: kept, not delivered", "안녕", true, false, true, "안녕", false},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        desk.befriend("f", "보리", c.online);
        desk.bus->versions["f"] = 3;  // a copy that takes a line without confirming it
        // This replaces the desk's recording link, so `sent` stays empty in this case and the sent
        // message is compared only when the link takes lines.
        if (!c.linkTakes) desk.bus->setLink([](const std::string&, const std::string&) { return false; });
        EXPECT_EQ(desk.bus->chat(c.text, "f"), c.result) << c.name;
        if (!c.line) {
            EXPECT_TRUE(desk.sent.empty()) << c.name;
            EXPECT_TRUE(desk.log.chats.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(desk.log.chats, (std::vector<kettlemoor::testing::FeatureLog::Chat>{{"f", *c.line, true}})) << c.name;
        ASSERT_EQ(desk.log.ownLineIDs.size(), 1u) << c.name;
        // The hub makes the id, so the test picks it up from the log. The same id has to appear in
        // the sent message and in the delivery report.
        const auto& lineID = desk.log.ownLineIDs[0];
        EXPECT_EQ(desk.log.delivered, c.delivered ? std::vector<std::string>{lineID} : std::vector<std::string>{})
            << c.name;
        if (c.linkTakes) {
            EXPECT_EQ(desk.sentTo("f"), (std::vector<M>{M::Chat{.text = *c.line, .id = lineID}})) << c.name;
        }
        EXPECT_EQ(desk.bus->undelivered("f").size(), c.delivered ? 0u : 1u) << c.name;
    }
}

// A friend online over a link that takes lines while `linkTakes`, recording what it took.
struct LinkedFriend {
    HubDesk desk;
    bool linkTakes = true;
    std::vector<M> taken;

    LinkedFriend() {
        desk.befriend("f", "보리");
        // Takes the place of the desk's own link, so messages are found in `taken` and not in
        // desk.sent. A refused message is not recorded.
        desk.bus->setLink([this](const std::string&, const std::string& json) {
            if (linkTakes) taken.push_back(*SocialMessage::decode(json).message);
            return linkTakes;
        });
    }
    // Plays the friend's greeting. The version in it tells the hub whether to wait for a
    // confirmation of each line or to count a line as delivered once the link took it.
    void hello(std::int64_t version) {
        desk.bus->received(M::Hello{.nickname = "보리", .look = {}, .status = OfficeStatus::working, .version = version},
                           "f");
    }
    // Leaves out other messages, such as the note the hub sends in answer to a hello.
    std::vector<M> chats() const {
        std::vector<M> lines;
        for (const auto& message : taken)
            if (message.as<M::Chat>()) lines.push_back(message);
        return lines;
    }
};

// For a friend that confirms, the link taking a line proves nothing. The line stays undelivered
// and goes out again with the same text and id until a ChatSeen names that id.
TEST(SocialBusHub, AFriendThatConfirmsGetsALineAgainUntilItsCopySawIt) {
    LinkedFriend pal;
    pal.hello(SocialBus::chatSeenVersion);
    ASSERT_TRUE(pal.desk.bus->chat("안녕", "f"));
    const auto lineID = pal.desk.log.ownLineIDs.at(0);
    const M line = M::Chat{.text = "안녕", .id = lineID};
    EXPECT_EQ(pal.chats(), std::vector<M>{line});
    EXPECT_TRUE(pal.desk.log.delivered.empty()) << "taken by the link, not yet seen by the friend";

    pal.desk.advance(ChatOutbox::confirmWithin);
    EXPECT_EQ(pal.chats(), (std::vector<M>{line, line})) << "no confirmation: sent again";

    // A confirmation with an id that matches no waiting line must not settle the one that waits.
    pal.desk.bus->received(M::ChatSeen{"another line"}, "f");
    EXPECT_TRUE(pal.desk.log.delivered.empty());
    pal.desk.bus->received(M::ChatSeen{lineID}, "f");
    EXPECT_EQ(pal.desk.log.delivered, std::vector<std::string>{lineID});
    EXPECT_TRUE(pal.desk.bus->undelivered("f").empty());
    // Three more confirmation periods pass and the count stays at two, the first sending and the
    // one repeat.
    pal.desk.advance(3 * ChatOutbox::confirmWithin);
    EXPECT_EQ(pal.chats().size(), 2u) << "a confirmed line is not sent again";
}

// Until a hello arrives the hub cannot tell whether the friend confirms lines, so even a line the
// link took stays undelivered. A hello with version 3 settles it, and the line then counts as
// delivered without going out again.
TEST(SocialBusHub, AFriendWhoseCopyConfirmsNothingHasALineOnceItsLinkTookIt) {
    // Known from the hello before the line, or told by the hello while the line waits.
    for (const bool helloFirst : {true, false}) {
        LinkedFriend pal;
        if (helloFirst) pal.hello(3);
        ASSERT_TRUE(pal.desk.bus->chat("하나", "f"));
        ASSERT_TRUE(pal.desk.bus->chat("둘", "f"));
        // With the hello first, the first line is delivered at once; without it, neither line is.
        EXPECT_EQ(pal.desk.log.delivered.empty(), !helloFirst) << helloFirst;
        if (!helloFirst) pal.hello(3);
        // Only the first line is done at this point in both orders, because the second is held
        // back until the gap between lines has passed.
        EXPECT_EQ(pal.desk.log.delivered, std::vector<std::string>{pal.desk.log.ownLineIDs.at(0)}) << helloFirst;
        pal.desk.advance(ChatOutbox::gap);
        EXPECT_EQ(pal.desk.log.delivered, pal.desk.log.ownLineIDs) << helloFirst;
        EXPECT_EQ(pal.chats().size(), 2u) << helloFirst << ": the line that waited is not sent twice";
    }
}

// The friend and its key stay for half a second after the bye, which gives the message time to
// leave before the removal. Then the friend, key, unread mark and chat go together, and nothing of
// the other friend is touched.
TEST(SocialBusHub, ForgettingWithATellSendsByeThenRemovesHalfASecondLater) {
    HubDesk desk;
    desk.befriend("f", "보리");
    desk.befriend("g", "콩");
    desk.bus->unread.set({"f", "g"});
    desk.bus->forget("f", true);
    EXPECT_EQ(desk.sentTo("f"), std::vector<M>{M::Bye{}});
    // 0.49 s is still inside the wait; the 0.01 s below completes the 0.5 s.
    desk.advance(0.49);
    EXPECT_TRUE(desk.bus->findFriend("f"));

    desk.advance(0.01);
    EXPECT_FALSE(desk.bus->findFriend("f"));
    EXPECT_FALSE(desk.keys.load("f"));
    EXPECT_TRUE(desk.keys.load("g"));
    EXPECT_EQ(desk.bus->unread.get(), std::set<std::string>{"g"});
    EXPECT_EQ(desk.log.removedChats, std::vector<std::string>{"f"});

    // Shares only the store. The keys of this desk are its own, so the check is about the saved
    // list.
    HubDesk reloaded;
    reloaded.store = desk.store;
    reloaded.makeHub();
    ASSERT_EQ(reloaded.bus->friends.get().size(), 1u) << "the saved list lost it too";
    EXPECT_EQ(reloaded.bus->friends.get()[0].id, "g");
}

TEST(SocialBusHub, ForgettingWithoutATellRemovesOnTheNextTurnEvenWithoutAKey) {
    HubDesk desk;
    desk.befriend("f", "보리", false);
    // befriend() stored a key; taking it away shows that a missing key does not stop the removal.
    desk.keys.remove("f");
    desk.bus->forget("f", false);
    // forget() only queues the removal, so the friend is still there when the call returns.
    // runPending() carries it out without moving the clock.
    EXPECT_TRUE(desk.bus->findFriend("f"));
    desk.queue.runPending();
    EXPECT_FALSE(desk.bus->findFriend("f"));
    EXPECT_EQ(desk.log.removedChats, std::vector<std::string>{"f"});
    EXPECT_TRUE(desk.sent.empty());
}

// Stored times count from 2001, which begins 978'307'200 s after 1970, so 0.5 reads back as
// 978'307'200.5 and 100 as 978'307'300. Text that is not JSON, an object in place of the list, or
// a lone record without an id gives an empty list and not an error.
TEST(SocialBusHub, TheFriendsListIsReadFromItsStoredJSON) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<SocialFriend> friends;
    };
    // Reads back equal to a default FriendLook, which is why the expected records have {} there.
    const std::string look = R"("look":{"character":"dog"},"status":"meal")";
    const Case cases[] = {
        {"two records, pairedAt since 2001",
         R"([{"id":"a","nickname":"보리",)" + look + R"(,"pairedAt":0.5},{"id":"b","nickname":"콩",)" + look +
             R"(,"pairedAt":100}])",
         {{"a", "보리", {}, OfficeStatus::meal, 978'307'200.5}, {"b", "콩", {}, OfficeStatus::meal, 978'307'300}}},
        {"not JSON", "friends", {}},
        {"an object", R"({"id":"a"})", {}},
        {"a record without its id", R"([{"nickname":"보리",)" + look + R"(,"pairedAt":0}])", {}},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        // The desk has already built a hub over an empty store, so a new one has to be made to
        // read these bytes.
        desk.store->set("social.friends", platform::SettingsValue::Data(c.stored.begin(), c.stored.end()));
        desk.makeHub();
        EXPECT_EQ(desk.bus->friends.get(), c.friends) << c.name;
    }

    // The way back: the same offset is taken off on writing, and the quarter second is kept,
    // giving 721'692'800.25.
    HubDesk written({record("a", "보리", 1'700'000'000.25)});
    const auto data = written.store->data("social.friends");
    const auto json = nlohmann::json::parse(data->begin(), data->end());
    EXPECT_DOUBLE_EQ(json[0]["pairedAt"].get<double>(), 1'700'000'000.25 - 978'307'200);
}

// The particle follows the end of the name: 와 after a vowel, as in 보리 and Kate, and 과 after a
// consonant, as in 콩 and Tom.
TEST(SocialBusHub, APairedFriendIsPlacedLastOnceAndGreetedWithTheFittingParticle) {
    HubDesk desk;
    desk.turnOn();
    // Calls the node's callback as a finished pairing would. Its result says whether the hub kept
    // the friend.
    const auto paired = [&](const std::string& id, const std::string& nickname) {
        EXPECT_TRUE(desk.bus->node()->onPaired(record(id, nickname, 1'700'000'000), Bytes(32, 7)));
    };
    paired("a", "보리");
    paired("b", "콩");
    paired("c", "Tom");
    paired("d", "Kate");
    // The old entry is taken out and the new one added last, so a, b, c, d becomes b, c, d, a and
    // the size stays 4. The greeting is said again, which makes five lines in the log.
    paired("a", "보리");
    ASSERT_EQ(desk.bus->friends.get().size(), 4u);
    EXPECT_EQ(desk.bus->friends.get()[0].id, "b");
    EXPECT_EQ(desk.bus->friends.get()[3].id, "a") << "a friend paired again moves to the end";
    EXPECT_EQ(desk.log.lines, (std::vector<std::string>{"보리와 친구가 됐어요", "콩과 친구가 됐어요", "Tom과 친구가 됐어요",
                                                        "Kate와 친구가 됐어요", "보리와 친구가 됐어요"}));

    HubDesk reloaded;
    reloaded.store = desk.store;
    reloaded.makeHub();
    EXPECT_EQ(reloaded.bus->friends.get(), desk.bus->friends.get()) << "the list survives a reload";
}

// A store that says whether it keeps what it holds, and notes the friends list it last kept.
struct KeepingStore final : platform::MemorySettingsStore {
    bool keeps = true;
    std::string keptFriends;
    // On failure the memory store still holds what was set, but keptFriends does not change. So it
    // shows what would be on disk, while data() shows what the hub last wrote.
    bool flush() override {
        if (!keeps) return false;
        const auto list = data("social.friends");
        keptFriends = list ? std::string(list->begin(), list->end()) : "";
        return true;
    }
};

// An end between the friend's entry and its key must never leave a key in the keyring that no
// friend names: the entry is kept first, and when either cannot be kept neither stays.
TEST(SocialBusHub, APairedFriendIsKeptOnDiskBeforeItsKeyIsStored) {
    struct Case {
        const char* name;
        bool settingsKept;
        bool keyStored;
    };
    const Case cases[] = {
        {"both kept", true, true},
        {"the settings cannot be written", false, true},
        {"the keyring refuses the key", true, false},
    };
    for (const auto& c : cases) {
        HubDesk desk;
        const auto store = std::make_shared<KeepingStore>();
        store->keeps = c.settingsKept;
        desk.store = store;
        // Stays empty when no key was ever offered to the keyring, which is different from a key
        // offered too early (false).
        std::optional<bool> onDiskWhenKeyed;
        // The capture copies the original save function before the assignment replaces it, so the
        // wrapper calls the real one and not itself.
        desk.keys.save = [&, save = desk.keys.save](const Bytes& key, const std::string& id) {
            // Looks at the kept list at the very moment the key arrives. The quotes around the id
            // keep a letter inside another word from matching.
            onDiskWhenKeyed = store->keptFriends.find('"' + id + '"') != std::string::npos;
            return c.keyStored && save(key, id);
        };
        // The hub made by the constructor uses the earlier store, so a new one is needed to work
        // with the one that can refuse.
        desk.makeHub();
        desk.turnOn();

        const bool paired = desk.bus->node()->onPaired(record("a", "보리", 1'700'000'000), Bytes(32, 7));
        EXPECT_EQ(paired, c.settingsKept && c.keyStored) << c.name;
        if (c.settingsKept) {
            EXPECT_EQ(onDiskWhenKeyed, true) << c.name << ": the key went in before the friend was on disk";
        } else {
            // When the entry cannot be kept, the pairing has to stop before the keyring is
            // touched.
            EXPECT_EQ(onDiskWhenKeyed, std::nullopt) << c.name << ": a key was stored for a friend not kept";
        }
        EXPECT_EQ(desk.keys.load("a").has_value(), paired) << c.name;
        EXPECT_EQ(desk.bus->findFriend("a").has_value(), paired) << c.name;
        // Reads the live store and not keptFriends: after a failure the entry must have been taken
        // out of the settings again, so that a later flush cannot write it.
        const auto stored = store->data("social.friends");
        EXPECT_EQ(stored && std::string(stored->begin(), stored->end()).find("\"a\"") != std::string::npos, paired)
            << c.name;
        EXPECT_EQ(desk.log.lines.size(), paired ? 1u : 0u) << c.name << ": only a friend kept is greeted";
    }
}

TEST(SocialBusHub, TheNodesReportsBecomeTheHubsState) {
    HubDesk desk;
    desk.befriend("f", "보리", false);
    desk.bus->myStatus.set(OfficeStatus::pretendOff);
    desk.look.seat = "wood";
    desk.turnOn();
    auto& node = *desk.bus->node();

    // Coming online sends the hello by itself. With no nickname stored it carries the character's
    // name, and the status pretendOff goes out as off.
    node.onOnline("f", true);
    EXPECT_EQ(desk.bus->online.get(), std::set<std::string>{"f"});
    EXPECT_EQ(desk.sentTo("f"), (std::vector<M>{M::Hello{"초코", desk.look, OfficeStatus::off, SocialBus::protocolVersion}}));
    // The friend's hello is answered with a note, which with the hub's own hello makes the two
    // messages counted below; the look check must not add a third.
    desk.bus->received(M::Hello{"보리", {}, OfficeStatus::working, 3}, "f");
    desk.bus->sendLookIfChanged();
    EXPECT_EQ(desk.sent.size(), 2u) << "the hello's look counts as announced (and a note went back)";

    // The friend's version belongs to the link and goes with it, and the photo feature is told
    // that the link is down.
    node.onOnline("f", false);
    EXPECT_TRUE(desk.bus->online.get().empty());
    EXPECT_FALSE(desk.bus->versions.contains("f"));
    EXPECT_EQ(desk.log.photoLinksDown, std::vector<std::string>{"f"});

    const std::vector<NearbyMac> macs{{"m", "옆자리", {"10.0.0.2", 4000, std::nullopt}}};
    node.onNearby(macs);
    // The code is text, so its leading zero is kept.
    node.onCode(std::string("042137"));
    EXPECT_EQ(desk.bus->nearby.get(), macs);
    EXPECT_EQ(desk.bus->code.get(), "042137");

    // Starts as true, so that only a real call with false can turn it; a callback that never ran
    // would fail the check.
    bool answered = true;
    node.onPairRequest({}, "123 456", [&](bool yes) { answered = yes; });
    EXPECT_FALSE(answered) << "without the pairing question a request is declined";
}
