/*
 * Drives social nodes on simulated machines that share one in-memory network and clock, and checks
 * what they advertise, whom they dial, which links they accept and what they report. A test adds
 * machines to a world, seeds keys and friends and starts nodes, then alternates changes with
 * world.settle(), which lets pending work finish, and world.advance(), which moves the clock so
 * that timeouts and back-off come due. Reports and dials pile up over a test, so comparing a whole
 * list also catches an extra, missing or reordered entry. Ids matter throughout: of two friends,
 * the one whose id sorts first dials, so a dials b and b only listens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Social/Core/SocialCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialWire.hpp"
#include "Kettlemoor/Social/Core/NodeFixture.hpp"

namespace kettlemoor {
namespace {

using testing::Machine;
using testing::NodeWorld;
using Online = std::vector<std::pair<std::string, bool>>;

SocialMessage chat(std::string text) { return SocialMessage::Chat{std::move(text)}; }

// Turns dial times into the waits between neighbours: dials at 0, 3 and 9 s give {3, 6}. Starting
// at index 1 means that no dials, or a single one, give an empty list.
std::vector<double> gaps(const std::vector<testing::RecordingNetwork::Dial>& dials) {
    std::vector<double> out;
    for (std::size_t i = 1; i < dials.size(); ++i) out.push_back(dials[i].at - dials[i - 1].at);
    return out;
}

// Falls back to an empty record when the machine has no advert or its advert has no TXT, so a test
// can look for a key without checking for the advert first.
platform::TxtRecord txtOf(const NodeWorld& world, const Machine& machine) {
    const auto advert = world.advertOf(machine);
    return advert && advert->txt ? *advert->txt : platform::TxtRecord{};
}

// Two machines that paired earlier, their nodes made but not started.
class TwoBefriendedNodes : public ::testing::Test {
protected:
    TwoBefriendedNodes() { NodeWorld::befriend(a, b); }

    // Must stay above a and b: members are initialised in declaration order, and both references
    // come from this world.
    NodeWorld world;
    Machine& a = world.add("a", "10.0.0.1");
    Machine& b = world.add("b", "10.0.0.2");
};

TEST_F(TwoBefriendedNodes, LinkAndOnlyTheOneWhoseIdSortsFirstDials) {
    a.start();
    b.start();
    world.settle();

    EXPECT_EQ(a.reports.online, (Online{{"b", true}}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}}));
    ASSERT_EQ(a.network.dials.size(), 1u);
    // The tag depends on the salt of the listening side, so it is worked out here from b's current
    // advert and not from a's.
    EXPECT_EQ(a.network.dials[0].identity, SocialCrypto::tag(*a.keys.load("b"), txtOf(world, b).at("s")))
        << "a dials with the tag b advertises for their key";
    EXPECT_TRUE(b.network.dials.empty());
    EXPECT_EQ(a.node->remoteHost("b"), "10.0.0.2");
    EXPECT_EQ(b.node->remoteHost("a"), "10.0.0.1");

    a.node->send(chat("hi"), "b");
    b.node->send(chat("yo"), "a");
    // There is no link to c, so this message must vanish. The full comparison of b's messages
    // below would show it if it went to the wrong friend.
    a.node->send(chat("nobody"), "c");
    world.settle();
    EXPECT_EQ(b.reports.messages, (std::vector<std::pair<std::string, SocialMessage>>{{"a", chat("hi")}}));
    EXPECT_EQ(a.reports.messages, (std::vector<std::pair<std::string, SocialMessage>>{{"b", chat("yo")}}));
}

TEST(SocialNode, AdvertisesASaltAndATagPerFriendWithAKeyAndRenewsThemOnWakeAndDayChange) {
    NodeWorld world;
    auto& a = world.add("a", "10.0.0.1");
    const Bytes key(32, 3);
    a.keys.save(key, "b");
    // One friend has a key and one has none. The expected record holds a single tag, so an entry
    // for the keyless friend would break the comparison.
    a.friends = {"b", "keyless"};
    a.start();
    world.settle();

    // The salt differs from run to run, so it is read from the advert and the rest of the record
    // is rebuilt from it. Equality then proves that the tag was made with the very salt advertised
    // next to it.
    auto expected = [&key](const std::string& salt) {
        return platform::TxtRecord{{"v", "2"}, {"s", salt}, {SocialCrypto::tag(key, salt), "1"}};
    };
    const auto first = txtOf(world, a);
    ASSERT_EQ(first.count("s"), 1u);
    EXPECT_EQ(first.at("s").size(), 16u);
    EXPECT_EQ(first, expected(first.at("s")));

    std::string lastName = world.advertOf(a)->service.name;
    std::string lastSalt = first.at("s");
    // Both signals must renew the salt and the service name. The last values are carried from
    // round to round, so the day change is compared with what the wake-up produced and not with
    // the first advert.
    for (auto* signal : {&a.woke, &a.dayChanged}) {
        signal->emit();
        world.settle();
        const auto now = txtOf(world, a);
        ASSERT_EQ(now.count("s"), 1u);
        EXPECT_NE(now.at("s"), lastSalt);
        EXPECT_EQ(now, expected(now.at("s")));
        EXPECT_NE(world.advertOf(a)->service.name, lastName);
        EXPECT_EQ(world.services().size(), 1u) << "the earlier advert is withdrawn";
        lastName = world.advertOf(a)->service.name;
        lastSalt = now.at("s");
    }
}

TEST(SocialNode, WithoutKeysOrCodeNothingIsAdvertisedButBrowsingGoesOn) {
    NodeWorld world;
    auto& a = world.add("a", "10.0.0.1");
    a.friends = {"b"};  // no key
    a.start();
    world.settle();
    EXPECT_FALSE(world.advertOf(a));

    const auto stays = world.registry.announce(
        {{"peer0001", std::string(SocialNode::serviceType), "local", 1}, "10.0.0.5", 4000,
         platform::TxtRecord{{"v", "2"}, {"s", "00"}, {"pair", "1"}, {"id", "p"}, {"nick", "피어"}}});
    world.settle();
    // Each entry of nearby is a complete list, and only the latest one counts. This check has to
    // come first because back() on an empty vector is undefined.
    ASSERT_FALSE(a.reports.nearby.empty());
    ASSERT_EQ(a.reports.nearby.back().size(), 1u);
    EXPECT_EQ(a.reports.nearby.back()[0].id, "p");
}

TEST(SocialNode, ListsMachinesShowingACodeCleanedAndSortedByNickname) {
    NodeWorld world;
    auto& a = world.add("a", "10.0.0.1");
    a.start();
    world.settle();

    // The name becomes the service name, and an empty txt stands for a service found without any
    // TXT record.
    struct Announced {
        const char* name;
        std::optional<platform::TxtRecord> txt;
    };
    using Txt = platform::TxtRecord;
    // The first six entries must be left out, each for the reason in its name. 나래 is announced
    // before 가온 so that a list kept in order of arrival would fail the test.
    const Announced announced[] = {
        {"no TXT", std::nullopt},
        {"no id", Txt{{"v", "2"}, {"pair", "1"}, {"nick", "아무개"}}},
        {"own id", Txt{{"v", "2"}, {"pair", "1"}, {"id", "a"}, {"nick", "나"}}},
        {"other version", Txt{{"v", "3"}, {"pair", "1"}, {"id", "v3"}, {"nick", "새판"}}},
        {"no version", Txt{{"pair", "1"}, {"id", "v0"}, {"nick", "옛판"}}},
        {"no code", Txt{{"v", "2"}, {"pair", "0"}, {"id", "off"}, {"nick", "쉬는중"}}},
        {"나래", Txt{{"v", "2"}, {"pair", "1"}, {"id", "n"}, {"nick", "나래"}}},
        {"가온", Txt{{"v", "2"}, {"pair", "1"}, {"id", "g"}, {"nick", "가온"}}},
        {"blanks", Txt{{"v", "2"}, {"pair", "1"}, {"id", "blank"}, {"nick", " \u200b \t"}}},
        {"20 characters", Txt{{"v", "2"}, {"pair", "1"}, {"id", "long"}, {"nick", "ABCDEFGHIJKLMNOPQRST"}}},
        {"no nickname", Txt{{"v", "2"}, {"pair", "1"}, {"id", "none"}}},
    };
    // Holds the returned handles until the test ends, well past the point where the node's list is
    // read.
    std::vector<std::unique_ptr<platform::ZeroconfAdvert>> adverts;
    int port = 5000;
    for (const auto& one : announced) {
        adverts.push_back(world.registry.announce(
            {{one.name, std::string(SocialNode::serviceType), "local", 1}, "10.0.0.9",
             static_cast<std::uint16_t>(port++), one.txt}));
    }
    world.settle();

    ASSERT_FALSE(a.reports.nearby.empty());
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& mac : a.reports.nearby.back()) {
        listed.emplace_back(mac.id, mac.nickname);
        EXPECT_EQ(mac.endpoint.host, "10.0.0.9");
        ASSERT_TRUE(mac.endpoint.service);
    }
    // The 20-letter nickname is cut to its first 16, A to P. A nickname made only of spaces, a tab
    // and a zero-width space counts as empty and gets the same default, 친구, as a missing one.
    // Latin letters sort before Hangul, which puts "long" first.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"long", "ABCDEFGHIJKLMNOP"}, {"g", "가온"}, {"n", "나래"}, {"blank", "친구"}, {"none", "친구"}}));
}

TEST(SocialNode, SkipsItsOwnServiceUnderEveryNameItEverAdvertised) {
    NodeWorld world;
    auto& a = world.add("a", "10.0.0.1");
    // A key and a friend are needed here, since a node with neither a usable key nor a code has no
    // advert and so no name to remember.
    a.keys.save(Bytes(32, 1), "b");
    a.friends = {"b"};
    a.start();
    world.settle();
    const auto oldName = world.advertOf(a)->service.name;
    a.woke.emit();
    world.settle();
    // If the name had not changed, the rest would only show that the current name is skipped, not
    // an earlier one.
    ASSERT_NE(world.advertOf(a)->service.name, oldName);

    // Two strangers show the same record apart from the id. Only the service name can then explain
    // why x, announced under the node's old name, is missing while y is listed.
    const platform::TxtRecord showing{{"v", "2"}, {"pair", "1"}, {"id", "x"}, {"nick", "늦은"}};
    const auto late = world.registry.announce(
        {{oldName, std::string(SocialNode::serviceType), "local", 1}, "10.0.0.7", 4000, showing});
    auto other = showing;
    other["id"] = "y";
    const auto fresh = world.registry.announce(
        {{"zzzzzzzz", std::string(SocialNode::serviceType), "local", 1}, "10.0.0.8", 4000, other});
    world.settle();

    ASSERT_FALSE(a.reports.nearby.empty());
    ASSERT_EQ(a.reports.nearby.back().size(), 1u);
    EXPECT_EQ(a.reports.nearby.back()[0].id, "y");
}

// The id m lies between a and z, so one node covers both sides of the ordering rule.
TEST(SocialNode, DialsOnlyFriendsWhoseIdSortsAfterItsOwn) {
    NodeWorld world;
    auto& m = world.add("m", "10.0.0.1");
    const Bytes before(32, 1), after(32, 2);
    m.keys.save(before, "a");
    m.keys.save(after, "z");
    m.friends = {"a", "z"};
    m.start();
    world.settle();

    const std::string salt = "0123456789abcdef";
    // A single advert carries a valid tag for each friend's key, so m can recognise both a and z
    // at this endpoint. The lone dial, made with z's tag, shows that the ordering decided and not
    // a failed match.
    const auto peer = world.registry.announce(
        {{"peer0001", std::string(SocialNode::serviceType), "local", 1}, "10.0.0.50", 7000,
         platform::TxtRecord{{"v", "2"}, {"s", salt}, {SocialCrypto::tag(before, salt), "1"},
                             {SocialCrypto::tag(after, salt), "1"}}});
    world.settle();

    ASSERT_EQ(m.network.dials.size(), 1u);
    EXPECT_EQ(m.network.dials[0].identity, SocialCrypto::tag(after, salt));
    EXPECT_EQ(m.network.dials[0].to.host, "10.0.0.50");
    EXPECT_EQ(m.network.dials[0].to.port, 7000);
}

TEST_F(TwoBefriendedNodes, RedialsAFailingFriendWithBackOffThatRestartsAfterALiveLink) {
    a.psk.setBehaviour(b.host, platform::MemoryPskNetwork::Behaviour::fail);
    a.start();
    b.start();
    world.settle();
    // 213 s is the exact sum of 3, 6, 12, 24, 48, 60 and 60, so the eighth dial falls on the last
    // step. The wait doubles after each failure and is capped at 60 s, where doubling 48 would
    // give 96.
    for (int second = 0; second < 213; ++second) world.advance(1);
    EXPECT_EQ(gaps(a.network.dials), (std::vector<double>{3, 6, 12, 24, 48, 60, 60}));

    a.psk.setBehaviour(b.host, platform::MemoryPskNetwork::Behaviour::normal);
    // The capped wait is still running, so the ninth dial comes 60 s after the eighth, and this
    // one gets through.
    world.advance(60);
    EXPECT_EQ(a.reports.online, (Online{{"b", true}}));

    a.psk.setBehaviour(b.host, platform::MemoryPskNetwork::Behaviour::fail);
    const auto dialsBefore = a.network.dials.size();
    b.node->drop("a");
    world.settle();
    EXPECT_EQ(a.reports.online, (Online{{"b", true}, {"b", false}}));
    for (int second = 0; second < 12; ++second) world.advance(1);
    // Starts one entry early, at the dial that went live, so that the wait before the first redial
    // is measured too. The drop happens at the same clock time as that dial, hence 3 s to the
    // redial, then 3 and 6 s after its failures, 12 s in all.
    const std::vector<testing::RecordingNetwork::Dial> since(a.network.dials.begin() + static_cast<long>(dialsBefore) - 1,
                                                             a.network.dials.end());
    EXPECT_EQ(gaps(since), (std::vector<double>{3, 3, 6})) << "after a live link the failures count from 3 s again";
    EXPECT_TRUE(b.network.dials.empty());
}

TEST_F(TwoBefriendedNodes, TheNetworkComingBackDialsAtOnceWithTheBackOffForgotten) {
    using Behaviour = platform::MemoryPskNetwork::Behaviour;
    a.psk.setBehaviour(b.host, Behaviour::fail);
    a.start();
    b.start();
    world.settle();
    // The waits so far add up to 93 s and the next dial is due at 153 s, so stopping at 100 s
    // leaves the node in the middle of its longest wait.
    for (int second = 0; second < 100; ++second) world.advance(1);
    ASSERT_EQ(gaps(a.network.dials), (std::vector<double>{3, 6, 12, 24, 48})) << "the next dial would wait 60 s";

    const auto before = a.network.dials.size();
    a.networkBack.emit();
    b.networkBack.emit();
    world.settle();
    ASSERT_EQ(a.network.dials.size(), before + 1) << "dialed at once";
    // The dial carries the current uptime, so it came from the signal and not from a timer.
    EXPECT_DOUBLE_EQ(a.network.dials.back().at, world.uptime());
    world.advance(3.1);
    EXPECT_EQ(a.network.dials.size(), before + 2) << "a dial failing after that waits 3 s, not 60";
    EXPECT_TRUE(b.network.dials.empty()) << "the friend whose id sorts last still never dials";

    a.psk.setBehaviour(b.host, Behaviour::normal);
    a.networkBack.emit();
    world.settle();
    EXPECT_EQ(a.reports.online, (Online{{"b", true}}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}}));

    // Last case: the signal arrives while the link is up. The extra 10 s would bring out a redial
    // that was merely delayed by 3 s.
    const auto live = a.network.dials.size();
    a.networkBack.emit();
    world.settle();
    world.advance(10);
    EXPECT_EQ(a.network.dials.size(), live) << "a friend with a live link is not dialed again";
    EXPECT_EQ(a.reports.online, (Online{{"b", true}}));
}

TEST_F(TwoBefriendedNodes, ADialWaitingWhenTheNetworkComesBackIsDroppedForANewOne) {
    using Behaviour = platform::MemoryPskNetwork::Behaviour;
    a.psk.setBehaviour(b.host, Behaviour::hang);
    a.start();
    b.start();
    world.settle();
    ASSERT_EQ(a.network.dials.size(), 1u);
    // The hanging dial is now 2 s old, well short of its 10 s limit, so only the signal can bring
    // about a second dial.
    world.advance(2);

    a.psk.setBehaviour(b.host, Behaviour::normal);
    a.networkBack.emit();
    world.settle();
    ASSERT_EQ(a.network.dials.size(), 2u) << "not 8 s later, when the waiting dial would time out";
    EXPECT_EQ(a.reports.online, (Online{{"b", true}}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}}));
    // Takes the clock to 17 s, past the 10 s mark of the dropped dial. Its timeout must neither
    // end the new link nor start another dial.
    world.advance(15);
    EXPECT_EQ(a.reports.online, (Online{{"b", true}})) << "the dropped dial takes the friend offline on neither side";
    EXPECT_EQ(b.reports.online, (Online{{"a", true}}));
    EXPECT_EQ(a.network.dials.size(), 2u);
}

TEST_F(TwoBefriendedNodes, AnOutgoingLinkThatNeverBecomesReadyClosesAfterTenSeconds) {
    a.psk.setBehaviour(b.host, platform::MemoryPskNetwork::Behaviour::hang);
    a.start();
    b.start();
    world.settle();
    ASSERT_EQ(a.network.dials.size(), 1u);
    const double first = a.network.dials[0].at;
    // The hanging link is closed at 10 s and the first back-off adds 3 s, so the redial is due at
    // 13 s. The checks at 12.9 and 13.1 s close in on that moment from both sides.
    world.advance(12.9);
    EXPECT_EQ(a.network.dials.size(), 1u);
    world.advance(0.2);
    ASSERT_EQ(a.network.dials.size(), 2u);
    EXPECT_DOUBLE_EQ(a.network.dials[1].at - first, 13) << "closed at 10 s, redialed 3 s later";
    EXPECT_TRUE(a.reports.online.empty());
    EXPECT_TRUE(b.reports.online.empty());
}

TEST_F(TwoBefriendedNodes, ALiveLinkThatDropsReportsOfflineAtOnceAndTheDialerComesBack) {
    a.start();
    b.start();
    world.settle();
    b.node->drop("a");
    world.settle();
    EXPECT_EQ(a.reports.online, (Online{{"b", true}, {"b", false}}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}, {"a", false}}));
    EXPECT_FALSE(a.node->remoteHost("b"));

    // The side that dials also redials, 3 s after the drop; the checks at 2.9 and 3.1 s bracket
    // it.
    world.advance(2.9);
    EXPECT_EQ(a.network.dials.size(), 1u);
    world.advance(0.2);
    EXPECT_EQ(a.network.dials.size(), 2u);
    EXPECT_EQ(a.reports.online.back(), (std::pair<std::string, bool>{"b", true}));
    EXPECT_EQ(b.reports.online.back(), (std::pair<std::string, bool>{"a", true}));
    EXPECT_TRUE(b.network.dials.empty());
}

TEST_F(TwoBefriendedNodes, ASecondLiveLinkReplacesTheFirstWithoutAnOfflineReport) {
    b.start();
    world.settle();
    // The copy keeps b's TXT record, so its tag leads to the same friend, but the new name and
    // interface index make it a separate endpoint. It is announced before a starts, so that a
    // finds both while neither link is live.
    auto copy = *world.advertOf(b);
    copy.service.name = "copy0001";
    copy.service.interfaceIndex = 2;
    const auto second = world.registry.announce(copy);
    a.start();
    world.settle();

    EXPECT_EQ(a.network.dials.size(), 2u) << "one dial per endpoint before either is live";
    EXPECT_EQ(a.reports.online, (Online{{"b", true}, {"b", true}})) << "each new live link is reported up";
    EXPECT_EQ(b.reports.online, (Online{{"a", true}, {"a", true}}));

    // With two links made to the same friend, a message must still arrive once.
    a.node->send(chat("once"), "b");
    world.settle();
    EXPECT_EQ(b.reports.messages, (std::vector<std::pair<std::string, SocialMessage>>{{"a", chat("once")}}));

    // Two online reports are followed by a single offline one, because the replaced link ended
    // without a report and only the current one counts.
    a.node->stop();
    world.settle();
    EXPECT_EQ(a.reports.online, (Online{{"b", true}, {"b", true}, {"b", false}}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}, {"a", true}, {"a", false}}));
}

TEST_F(TwoBefriendedNodes, ALinkCutOnlyOnTheDialersSideIsReplacedByItsRedialAndReportedUpAgain) {
    a.start();
    b.start();
    world.settle();
    // Cuts the link on a's side alone. b keeps believing in the old link until a's redial arrives
    // 3 s later and takes its place.
    a.psk.cutConnections();
    world.settle();
    EXPECT_EQ(a.reports.online, (Online{{"b", true}, {"b", false}}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}})) << "b was not told";

    world.advance(3.1);
    EXPECT_EQ(a.reports.online.back(), (std::pair<std::string, bool>{"b", true}));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}, {"a", true}})) << "the new link is reported, so b greets a on it";
    b.node->send(chat("on the new link"), "a");
    world.settle();
    EXPECT_EQ(a.reports.messages, (std::vector<std::pair<std::string, SocialMessage>>{{"b", chat("on the new link")}}));
}

TEST_F(TwoBefriendedNodes, StopEndsEveryLinkAndWithdrawsTheAdvert) {
    a.start();
    b.start();
    world.settle();
    b.node->stop();
    world.settle();

    EXPECT_FALSE(world.advertOf(b));
    EXPECT_EQ(b.reports.online, (Online{{"a", true}, {"a", false}}));
    EXPECT_EQ(a.reports.online, (Online{{"b", true}, {"b", false}}));
    // Outlasts the longest back-off of 60 s, so a redial still pending for b would have come due
    // by now.
    world.advance(60);
    EXPECT_EQ(a.reports.online.size(), 2u) << "nothing left to dial";

    // A stopped node can be started again; it advertises anew, and a finds it and dials.
    b.start();
    world.settle();
    EXPECT_EQ(a.reports.online.back(), (std::pair<std::string, bool>{"b", true}));
}

TEST(SocialNode, WithoutAListenerNothingIsAdvertisedUntilTheNextRelisten) {
    NodeWorld world;
    auto& b = world.add("b", "10.0.0.2");
    b.keys.save(Bytes(32, 1), "a");
    b.friends = {"a"};
    b.start();
    world.settle();
    ASSERT_TRUE(world.advertOf(b));

    // Breaks the listener that is running. The advert must go with it, since it would point to a
    // port where nobody answers.
    b.psk.failListeners();
    world.settle();
    EXPECT_FALSE(world.advertOf(b)) << "a failed listener";

    // Now creating a listener fails as well, so the attempt made on wake-up leaves the node
    // without an advert. The later day change tries again and succeeds.
    b.psk.setListenFails(true);
    b.woke.emit();
    world.settle();
    EXPECT_FALSE(world.advertOf(b)) << "no listener could be made";

    b.psk.setListenFails(false);
    b.dayChanged.emit();
    world.settle();
    EXPECT_TRUE(world.advertOf(b));
}

// A connection from another address that finishes TLS with a friend's key and then either proves
// it or stays silent.
struct Caller {
    // Gives the caller its own address in the same simulated network, because the node counts
    // unready links by address.
    Caller(NodeWorld& world, const std::string& host) : machine(world.root(), host) {}

    // Must run before the other methods, which use the conn and key set here. The key is copied
    // before entry is moved away, and the state handler is set before start() so that no change is
    // missed.
    void call(const platform::NetEndpoint& to, platform::PskEntry entry) {
        key = entry.key;
        conn = machine.dial(to, std::move(entry));
        conn->setStateHandler([this](platform::PskConnection::State now, bool) { state = now; });
        conn->start();
    }
    // Waits for the peer to end the stream, which is how a refused or closed link looks from here.
    void listenForEnd() {
        // Only an absent value means the end of the stream. This makes a single read, so it
        // notices an end that comes before any data.
        conn->receive(1, [this](std::optional<Bytes> bytes) { ended = !bytes; });
    }
    // Needs a connection that is ready, since the exporter result is used without a check. The
    // proof combines the friend's key with keying material from this TLS session, so it belongs to
    // this connection alone.
    void prove() {
        const auto exporter = conn->exportKeyingMaterial(SocialCrypto::exporterLabel, 32);
        conn->send(*SocialWire::frame(SocialCrypto::proof(key, *exporter)));
    }
    // Until listenForEnd() has been called, ended stays false and the answer rests on the
    // connection state alone.
    bool accepted() const { return state == platform::PskConnection::State::ready && !ended; }

    platform::MemoryPskNetwork machine;
    std::shared_ptr<platform::PskConnection> conn;
    std::optional<platform::PskConnection::State> state;
    Bytes key;
    bool ended = false;
};

TEST(SocialNode, LimitsUnreadyIncomingLinksPerAddressAndInAll) {
    NodeWorld world;
    auto& b = world.add("b", "10.0.0.2");
    const Bytes key(32, 9);
    b.keys.save(key, "a");
    b.friends = {"a"};
    b.start();
    world.settle();
    const auto to = world.advertOf(b)->endpoint();
    // Every caller presents a's key under the tag b currently advertises, so the limits and not a
    // wrong key decide who is refused.
    const platform::PskEntry entry{key, SocialCrypto::tag(key, txtOf(world, b).at("s"))};

    // Callers live on the heap because their callbacks hold this; growing the vector must not move
    // them.
    std::vector<std::unique_ptr<Caller>> same;
    for (int i = 0; i < 3; ++i) {
        same.push_back(std::make_unique<Caller>(world, "10.0.1.1"));
        same.back()->call(to, entry);
        world.settle();
        // Called after settling, so that the handshake is over before the read starts. A link that
        // became ready and was then closed shows up only through this read.
        same.back()->listenForEnd();
    }
    world.settle();
    EXPECT_TRUE(same[0]->accepted());
    EXPECT_TRUE(same[1]->accepted());
    EXPECT_FALSE(same[2]->accepted()) << "a third unready link from one address";

    // Proving turns the first link ready and takes it out of the count. One unready link from this
    // address is left, so the fourth caller is again the second of the two allowed.
    same[0]->prove();
    world.settle();
    EXPECT_EQ(b.reports.online, (Online{{"a", true}}));
    Caller fourth(world, "10.0.1.1");
    fourth.call(to, entry);
    world.settle();
    fourth.listenForEnd();
    world.settle();
    EXPECT_TRUE(fourth.accepted()) << "room again once one of the two is ready";
}

TEST(SocialNode, TheNinthUnreadyLinkEvictsTheOldestWhichCountsAsAWrongTryWhileACodeIsShown) {
    NodeWorld world;
    auto& b = world.add("b", "10.0.0.2");
    const Bytes key(32, 9);
    b.keys.save(key, "a");
    b.friends = {"a"};
    b.start();
    // Showing a code is what makes the later eviction count as a wrong try and block the evicted
    // address for 2 s.
    b.node->showCode();
    world.settle();
    const auto to = world.advertOf(b)->endpoint();
    const platform::PskEntry entry{key, SocialCrypto::tag(key, txtOf(world, b).at("s"))};

    std::vector<std::unique_ptr<Caller>> callers;
    for (int i = 1; i <= 9; ++i) {
        // Each caller gets its own address, which keeps the limit of two per address out of play
        // and leaves only the total of eight.
        callers.push_back(std::make_unique<Caller>(world, "10.0.1." + std::to_string(i)));
        callers.back()->call(to, entry);
        world.settle();
        callers.back()->listenForEnd();
        // The pause gives the links distinct ages, so it is clear which one is the oldest.
        world.advance(0.1);
    }
    world.settle();
    EXPECT_TRUE(callers[0]->ended) << "the oldest was evicted";
    for (std::size_t i = 1; i < callers.size(); ++i) EXPECT_TRUE(callers[i]->accepted()) << "caller " << i + 1;

    Caller again(world, "10.0.1.1");
    again.call(to, entry);
    world.settle();
    EXPECT_FALSE(again.accepted()) << "the evicted address is blocked for 2 s";
    world.advance(2.1);
    // Eight unready links remained after the eviction. This proof brings them down to seven, so
    // the later caller takes the eighth place without pushing anyone out.
    callers[1]->prove();  // makes room below the total again
    world.settle();
    Caller later(world, "10.0.1.1");
    later.call(to, entry);
    world.settle();
    EXPECT_TRUE(later.accepted());
}

}  // namespace
}  // namespace kettlemoor
