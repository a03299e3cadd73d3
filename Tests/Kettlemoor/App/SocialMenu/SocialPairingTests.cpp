/*
 * Checks both sides of making a friend: joining a nearby computer with a typed code, and answering
 * one that asks to pair. The fixture hands SocialPairing two callbacks, one that records a
 * question and answers it, and one that records a dial instead of connecting. Joining dials at
 * once or not at all, while an incoming request waits for the next turn of the queue before it
 * asks. What the user is told is read from the speech bubble center.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

struct Dialed {
    std::string id;
    std::string code;
};

// The bus comes after the store, lunch and queue it is built from, and pairing after everything it
// refers to. The two callbacks write into this fixture, so it has to outlive the pairing's use of
// them.
struct Pairing {
    platform::ManualQueue queue;
    SpeechBubbleCenter speech{queue, [] { return false; }, [] { return false; }};
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    Lunch lunch{store};
    SocialBus bus;
    std::vector<std::pair<std::string, std::string>> asked;  // name, check
    bool answerYes = true;
    std::vector<Dialed> dialed;
    SocialPairing pairing{bus, speech, queue,
                          [this](const std::string& name, const std::string& check) {
                              asked.emplace_back(name, check);
                              return answerYes;
                          },
                          [this](const NearbyMac& mac, const std::string& code) { dialed.push_back({mac.id, code}); }};

    // Takes the keys so that a case can pass in a keyring that is not available.
    explicit Pairing(FriendKeys keys = FriendKeys::memory()) : bus(store, lunch, queue, std::move(keys)) {}

    std::string said() const { return speech.current() ? speech.current()->text : ""; }
};

const NearbyMac kMac{"B3C1-PEER", "나래", {"192.168.1.20", 50123, std::nullopt}};

}  // namespace

TEST(SocialPairing, JoinsOnlyWithExactlySixDigitsSentAsASCII) {
    struct Case {
        const char* typed;
        std::optional<std::string> dialed;
    };
    // Digits are counted after the cleaning, so a space or full-width form does no harm, while
    // five or seven digits dial nothing.
    const Case cases[] = {
        {"123 456", "123456"},
        {"１２３４５６", "123456"},
        {"12345", std::nullopt},
        {"1234567", std::nullopt},
        {"abc-def", std::nullopt},
    };
    for (const auto& c : cases) {
        Pairing p;
        p.pairing.join(kMac, c.typed);
        if (c.dialed) {
            ASSERT_EQ(p.dialed.size(), 1u) << c.typed;
            EXPECT_EQ(p.dialed[0].id, kMac.id);
            EXPECT_EQ(p.dialed[0].code, *c.dialed) << c.typed;
        } else {
            EXPECT_TRUE(p.dialed.empty()) << c.typed;
        }
        EXPECT_EQ(p.said(), "") << "no line for a code that does not count: " << c.typed;
    }
}

TEST(SocialPairing, JoiningAFriendAgainSaysSoAndStartsNothing) {
    Pairing p;
    // The friend is recognized by the id, which is the same as the nearby computer's.
    p.bus.friends.set({SocialFriend{kMac.id, "나래", {}, OfficeStatus::working, 0}});
    p.pairing.join(kMac, "123456");
    EXPECT_TRUE(p.dialed.empty());
    EXPECT_EQ(p.said(), "이미 친구인 컴퓨터예요. 다시 맺으려면 친구 목록에서 먼저 삭제해 주세요.");
}

TEST(SocialPairing, AsksOnTheNextTurnWithTheCleanedNameAndPassesTheAnswerOn) {
    struct Case {
        const char* nickname;
        const char* name;
        bool yes;
    };
    // Spaces and zero-width characters around a name go. A name with nothing left becomes 친구, so
    // the question still has someone to name. The long name has 18 syllables and is cut to 16.
    const Case cases[] = {
        {"  나래\u200B ", "나래", true},
        {"\u200B\u200B", "친구", false},
        {"아주아주아주긴이름이라서잘려야해요요", "아주아주아주긴이름이라서잘려야해", true},
    };
    for (const auto& c : cases) {
        Pairing p;
        p.answerYes = c.yes;
        // Empty until the callback runs, so a reply that never came is told apart from a no.
        std::optional<bool> answered;
        p.pairing.request(PairHello{"B3C1-PEER", c.nickname, {}, {}}, "123 456", [&](bool yes) { answered = yes; });
        EXPECT_TRUE(p.asked.empty()) << "asked asynchronously";
        p.queue.runPending();
        ASSERT_EQ(p.asked.size(), 1u);
        EXPECT_EQ(p.asked[0].first, c.name);
        EXPECT_EQ(p.asked[0].second, "123 456");
        EXPECT_EQ(answered, c.yes);
    }
}

TEST(SocialPairing, SaysWhyAPairingStopped) {
    Pairing p;
    p.pairing.failed();
    EXPECT_EQ(p.said(), "친구 맺기가 안 됐어요. 코드를 확인하고 다시 해 주세요.");
    p.pairing.guessed();
    EXPECT_EQ(p.said(), "다른 컴퓨터가 코드를 맞추려 했어요. 친구 추가를 멈췄어요.");
    // Another line came in between, and the first must show again in its place.
    p.pairing.failed();
    EXPECT_EQ(p.said(), "친구 맺기가 안 됐어요. 코드를 확인하고 다시 해 주세요.") << "the same line may come again";

    FriendKeys withoutKeyring = FriendKeys::memory();
    // Set before the bus is built, since the bus receives its own copy of the keys.
    withoutKeyring.available = [] { return false; };
    Pairing q(withoutKeyring);
    q.pairing.failed();
    EXPECT_EQ(q.said(), KeyringNotice::unavailable()) << "no code would have done better";
}
