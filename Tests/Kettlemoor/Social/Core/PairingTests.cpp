/*
 * Drives whole pairings between nodes on an in-memory network, where time moves only when a test
 * settles or advances the queue. A host shows a six-digit code and a joiner dials with it; the
 * joiner's hello commits to a key, the host's hello brings its public key, the joiner reveals its
 * own, and both users compare a check before each side says yes. Some tests use two real nodes;
 * others script one end through ScriptedLink or ScriptedHost to send steps that a node would not.
 * The last tests cover wrong codes, blocked addresses and the time limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialLink.hpp"
#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "Platform/Net/MemoryPskNetwork.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "Kettlemoor/Social/Core/NodeFixture.hpp"

namespace kettlemoor {
namespace {

// Pairing steps carry keys as std::string while the crypto functions use Bytes; these two convert
// byte for byte.
std::string textOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Counts copies, not bytes: "가" 64 times is 64 characters but 192 bytes of UTF-8.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Still six digits, and different from the given code whatever that is: "000000" gives "111111",
// anything else gives "000000".
std::string otherCode(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

using testing::Machine;
using testing::NodeWorld;

// The endpoint under which `host` shows its code in `looker`'s nearby list.
platform::NetEndpoint nearbyEndpoint(const Machine& looker, const Machine& host) {
    // Only the latest list counts, since each report replaces the one before. A missing host is
    // recorded as a failure and an empty endpoint is returned, so the test runs on.
    if (!looker.reports.nearby.empty()) {
        for (const auto& mac : looker.reports.nearby.back())
            if (mac.id == host.id) return mac.endpoint;
    }
    ADD_FAILURE() << host.id << " is not in the nearby list of " << looker.id;
    return {};
}

void join(NodeWorld& world, Machine& joiner, const Machine& host, const std::string& code) {
    // Adverts reach the joiner's nearby list only when the queue runs, and nearbyEndpoint needs
    // them there. The second settle carries the exchange as far as it goes without an answer from
    // a user.
    world.settle();
    joiner.node->join(nearbyEndpoint(joiner, host), host.id, code);
    world.settle();
}

std::optional<std::string> shownCode(const Machine& machine) {
    // Empty both before the first report and after the node reported the end of its code.
    return machine.reports.codes.empty() ? std::nullopt : machine.reports.codes.back();
}

// Keeps the friends list as the hub does, so that a finished pairing goes on to a friend link.
void keepFriends(Machine& machine) {
    // Unlike the fixture's handler this one also adds to the friends list, which the node reads
    // through friendIDs. The key is saved first, so a failed save leaves no friend without a key.
    machine.node->onPaired = [&machine](const SocialFriend& paired, const Bytes& key) {
        if (!machine.node->keys.save(key, paired.id)) return false;
        machine.reports.paired.push_back(paired);
        machine.friends.push_back(paired.id);
        return true;
    };
}

// A started machine; with the node's own answer to pairing requests when askUser is false.
Machine& addStarted(NodeWorld& world, const std::string& id, const std::string& host, bool askUser = true) {
    Machine& machine = world.add(id, host);
    if (!askUser) {
        // Holds the first node while its callbacks are copied to the new one. They capture the
        // machine, not the node, so they go on filling the same reports. onPairRequest is left out
        // on purpose: that leaves the node with its built-in answer.
        const auto recording = machine.node;
        machine.node = std::make_shared<SocialNode>(
            id, machine.keys, true,
            SocialNodeServices{machine.network, &machine.zeroconf, world.queue, world.queue.clock()});
        machine.node->friendIDs = recording->friendIDs;
        machine.node->me = recording->me;
        machine.node->onCode = recording->onCode;
        machine.node->onNearby = recording->onNearby;
        machine.node->onPaired = recording->onPaired;
        machine.node->onPairFailed = recording->onPairFailed;
    }
    machine.start();
    return machine;
}

// A pairing link driven step by step by the test: what arrives is recorded, what goes out is
// chosen by the test.
struct ScriptedLink {
    std::shared_ptr<SocialLink> link;
    std::vector<PairStep> received;
    bool closed = false;

    void attach(std::shared_ptr<SocialLink> made) {
        link = std::move(made);
        // A ScriptedHost attaches each new connection to the same ScriptedLink, so the record is
        // cleared to hold only what the latest link brought.
        received.clear();
        closed = false;
        link->isPairing = true;
        // The handlers capture this object, so it must stay where it is while the link is in use.
        // Callers start the link only after attach, so that no step arrives unrecorded.
        link->onPair = [this](SocialLink&, const PairStep& step) { received.push_back(step); };
        link->onClose = [this](SocialLink&, bool) { closed = true; };
    }
    void send(const PairStep& step, NodeWorld& world) {
        link->sendPair(step);
        world.settle();
    }
};

// A joiner without a node: dials the host's pairing service with the code and sends `first`.
void dialAsJoiner(ScriptedLink& scripted, NodeWorld& world, const Machine& host, const std::string& code,
                  PairStep first) {
    // The host's advert appears on the registry only once the queue has run.
    world.settle();
    const auto advert = world.advertOf(host);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(advert) << host.id << " advertises nothing";
    scripted.attach(SocialLink::dial(world.root(), advert->endpoint(), "pair", std::nullopt,
                                     SocialCrypto::pairKey(code), world.queue.clock()));
    scripted.link->firstPair = std::move(first);
    scripted.link->start();
    world.settle();
}

// A host without a node: listens with the pairing key of its code and scripts its latest joiner.
struct ScriptedHost {
    ScriptedHost(NodeWorld& world, const std::string& host, const std::string& code) : network(world.root(), host) {
        listener = network.listen({{SocialCrypto::pairKey(code), "pair"}});
        // Captures this object and the world by reference: the host must not be moved, and the
        // world must outlive it.
        listener->setNewConnectionHandler([this, &world](std::shared_ptr<platform::PskConnection> connection) {
            joiner.attach(SocialLink::accepted(std::move(connection), world.queue.clock()));
            // There is no node here to work out who is calling, so each connection is taken as a
            // pairing one.
            joiner.link->identify = [](const Bytes&, const Bytes&) { return std::optional<std::string>("pair"); };
            joiner.link->start();
        });
        listener->start();
    }

    platform::NetEndpoint endpoint() const { return network.endpointOf(*listener); }

    platform::MemoryPskNetwork network;
    std::shared_ptr<platform::PskListener> listener;
    ScriptedLink joiner;
    // A fresh key pair for each scripted host; its public half goes into the hello unhashed.
    SocialCrypto::AgreementKey agreement;
};

// What pub holds depends on the sender: a joiner puts the hash of its key there, a host the public
// key itself.
PairStep helloFrom(std::string id, std::string pub) {
    return PairStep::hello({std::move(id), "가온", FriendLook{}, std::move(pub)});
}

std::string commitmentOf(const SocialCrypto::AgreementKey& key) {
    // The joiner fixes its key by this hash before it sees the host's key. The later reveal must
    // hash to the same value, so the joiner cannot pick a key to suit what the host sent.
    return textOf(SocialCrypto::sha256(key.publicKey()));
}

TEST(Pairing, BothSidesShowOneCheckAndStoreOneKey) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
    // Nothing is left of this nickname once its spaces are trimmed, so the joiner should fall back
    // to the localized word for a friend. The joiner's own nickname should lose its zero-width
    // space, direction mark and outer spaces and arrive as "나래".
    host.nickname = "  ";
    joiner.nickname = "\u200B 나래\u202E ";
    keepFriends(host);
    keepFriends(joiner);
    const std::string code = host.node->showCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(host.reports.codes, (std::vector<std::optional<std::string>>{code}));

    join(world, joiner, host, code);
    const auto& hostAsked = host.reports.pairRequests;
    const auto& joinerAsked = joiner.reports.pairRequests;
    ASSERT_EQ(hostAsked.size(), 1u);
    ASSERT_EQ(joinerAsked.size(), 1u);
    EXPECT_EQ(hostAsked[0].check, joinerAsked[0].check);
    EXPECT_EQ(hostAsked[0].peer.id, "joiner-a");
    EXPECT_EQ(joinerAsked[0].peer.id, "host-b");

    // The joiner answers first; the host's yes ends its code, and its link must still carry that
    // yes to the joiner.
    joinerAsked[0].answer(true);
    world.settle();
    // One yes is not enough: the joiner stores nothing until the host's yes has arrived too.
    EXPECT_TRUE(joiner.reports.paired.empty());
    hostAsked[0].answer(true);
    world.settle();

    ASSERT_EQ(host.reports.paired.size(), 1u);
    ASSERT_EQ(joiner.reports.paired.size(), 1u);
    const SocialFriend& onHost = host.reports.paired[0];
    EXPECT_EQ(onHost.id, "joiner-a");
    EXPECT_EQ(onHost.nickname, "나래");
    EXPECT_EQ(onHost.status, OfficeStatus::working);
    EXPECT_DOUBLE_EQ(onHost.pairedAt, world.queue.clock().now());
    EXPECT_EQ(joiner.reports.paired[0].id, "host-b");
    EXPECT_EQ(joiner.reports.paired[0].nickname, tessel::L("친구"));
    EXPECT_EQ(host.reports.pairFailed + joiner.reports.pairFailed, 0);
    EXPECT_EQ(shownCode(host), std::nullopt);

    const auto hostKey = host.keys.load("joiner-a");
    const auto joinerKey = joiner.keys.load("host-b");
    ASSERT_TRUE(hostKey && joinerKey);
    EXPECT_EQ(hostKey->size(), 32u);
    EXPECT_EQ(*hostKey, *joinerKey);
    // The check can be derived again from the stored key, so what the users compared belongs to
    // the very key that was kept.
    EXPECT_EQ(SocialCrypto::check(*hostKey), hostAsked[0].check);

    // The pairing link closes a second later and the two link up as friends by their tags.
    world.advance(5);
    using Online = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(host.reports.online, (Online{{"joiner-a", true}}));
    EXPECT_EQ(joiner.reports.online, (Online{{"host-b", true}}));
    EXPECT_EQ(host.reports.pairFailed + joiner.reports.pairFailed, 0);
}

TEST(Pairing, HostRefusesAJoinerItCannotBefriend) {
    struct Case {
        const char* name;
        std::string id;
        std::size_t pubSize;
        bool refused;
    };
    // The limit of 64 on an id counts characters, as the Korean id of 192 bytes passes. A
    // commitment must have 32 bytes, the size of a SHA-256 hash; its content is not tested until
    // the reveal, so filler will do.
    const Case cases[] = {
        {"acceptable", "joiner-a", 32, false},
        {"the host's own id", "host-b", 32, true},
        {"an empty id", "", 32, true},
        {"an id of 64 characters", std::string(64, 'j'), 32, false},
        {"an id of 65 characters", std::string(65, 'j'), 32, true},
        {"an id of 64 Korean characters", repeated("가", 64), 32, false},
        {"a friend's id", "friend-c", 32, true},
        {"a commitment of 31 bytes", "joiner-a", 31, true},
        {"a commitment of 33 bytes", "joiner-a", 33, true},
    };
    for (const auto& c : cases) {
        NodeWorld world;
        Machine& host = addStarted(world, "host-b", "192.168.1.20");
        host.friends = {"friend-c"};
        const std::string code = host.node->showCode();

        ScriptedLink joiner;
        dialAsJoiner(joiner, world, host, code, helloFrom(c.id, std::string(c.pubSize, 'p')));
        EXPECT_EQ(joiner.closed, c.refused) << c.name;
        // An accepted joiner gets the host's hello back, a refused one gets nothing before the
        // link closes. No user is asked in either case, since the key is not revealed yet.
        EXPECT_EQ(joiner.received.size(), c.refused ? 0u : 1u) << c.name;
        EXPECT_TRUE(host.reports.pairRequests.empty()) << c.name;
    }
}

TEST(Pairing, HostClosesTheLinkOnAStepOutOfTurn) {
    enum class Send { hello, reveal, wrongReveal, yes };
    struct Case {
        const char* name;
        std::vector<Send> after;  // sent once the host's hello arrived
        bool closed;
        bool asked;
    };
    // A correct reveal lets the host derive the key and ask its user, so asked stays true even
    // where a later step closes the link. In the first case the link stays open because the host's
    // user has not answered.
    const Case cases[] = {
        {"reveal, then yes", {Send::reveal, Send::yes}, false, true},
        {"a second hello", {Send::hello}, true, false},
        {"a reveal after the key", {Send::reveal, Send::reveal}, true, true},
        {"a reveal that breaks the commitment", {Send::wrongReveal}, true, false},
        {"yes before the key", {Send::yes}, true, false},
        {"a second yes", {Send::reveal, Send::yes, Send::yes}, true, true},
    };
    for (const auto& c : cases) {
        NodeWorld world;
        Machine& host = addStarted(world, "host-b", "192.168.1.20");
        const std::string code = host.node->showCode();

        // The hello commits to the first key; the second serves only for the reveal that does not
        // match.
        const SocialCrypto::AgreementKey mine;
        const SocialCrypto::AgreementKey other;
        ScriptedLink joiner;
        dialAsJoiner(joiner, world, host, code, helloFrom("joiner-a", commitmentOf(mine)));
        ASSERT_EQ(joiner.received.size(), 1u) << c.name;
        for (const Send send : c.after) {
            switch (send) {
            case Send::hello: joiner.send(helloFrom("joiner-a", commitmentOf(mine)), world); break;
            case Send::reveal: joiner.send(PairStep::reveal(textOf(mine.publicKey())), world); break;
            case Send::wrongReveal: joiner.send(PairStep::reveal(textOf(other.publicKey())), world); break;
            case Send::yes: joiner.send(PairStep::yes(), world); break;
            }
        }
        EXPECT_EQ(joiner.closed, c.closed) << c.name;
        EXPECT_EQ(host.reports.pairRequests.size(), c.asked ? 1u : 0u) << c.name;
        // Nobody answers on the host, so even reveal followed by yes must not make a friend.
        EXPECT_TRUE(host.reports.paired.empty()) << c.name;
    }
}

TEST(Pairing, JoinerAgreesOnlyWithTheMachineItChose) {
    enum class Reply { hello, otherID, shortKey, reveal, yes };
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        bool hostIsFriend;
        bool asked;
        bool failed;
    };
    // A joiner expects one hello, from the id it chose and with a public key of 32 bytes. The last
    // case is both asked and failed: the first hello brings up the request and the second one ends
    // it.
    const Case cases[] = {
        {"the advertised machine", {Reply::hello}, false, true, false},
        {"another id than advertised", {Reply::otherID}, false, false, true},
        {"a machine already a friend", {Reply::hello}, true, false, true},
        {"a public key of 31 bytes", {Reply::shortKey}, false, false, true},
        {"a reveal", {Reply::reveal}, false, false, true},
        {"yes before the key", {Reply::yes}, false, false, true},
        {"a second hello", {Reply::hello, Reply::hello}, false, true, true},
    };
    for (const auto& c : cases) {
        NodeWorld world;
        const std::string code = "246810";
        ScriptedHost host(world, "192.168.1.20", code);
        Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
        if (c.hostIsFriend) joiner.friends = {"host-b"};
        joiner.node->join(host.endpoint(), "host-b", code);
        world.settle();
        // The joiner speaks first: its hello is there before the scripted host has sent a step.
        ASSERT_EQ(host.joiner.received.size(), 1u) << c.name;

        const std::string hostPublic = textOf(host.agreement.publicKey());
        for (const Reply reply : c.replies) {
            switch (reply) {
            case Reply::hello: host.joiner.send(helloFrom("host-b", hostPublic), world); break;
            case Reply::otherID: host.joiner.send(helloFrom("host-x", hostPublic), world); break;
            // Dropping the first byte leaves 31 of 32.
            case Reply::shortKey: host.joiner.send(helloFrom("host-b", hostPublic.substr(1)), world); break;
            case Reply::reveal: host.joiner.send(PairStep::reveal(hostPublic), world); break;
            case Reply::yes: host.joiner.send(PairStep::yes(), world); break;
            }
        }
        EXPECT_EQ(joiner.reports.pairRequests.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(joiner.reports.pairFailed, c.failed ? 1 : 0) << c.name;
        EXPECT_EQ(host.joiner.closed, c.failed) << c.name;
        if (c.asked && !c.failed) {
            // The joiner revealed the key it committed to and agreed on the key the host derives.
            ASSERT_EQ(host.joiner.received.size(), 2u);
            const auto* hello = host.joiner.received[0].as<PairStep::Hello>();
            const auto* reveal = host.joiner.received[1].as<PairStep::Reveal>();
            ASSERT_TRUE(hello && reveal);
            const Bytes revealed(reveal->pub.begin(), reveal->pub.end());
            // The revealed key must hash to what the joiner's own hello promised.
            EXPECT_EQ(textOf(SocialCrypto::sha256(revealed)), hello->hello.pub);
            const auto shared = host.agreement.shared(revealed);
            ASSERT_TRUE(shared);
            // The scripted host derives the key on its own, from the shared secret, the code and
            // both ids, so this compares the node with an independent calculation.
            EXPECT_EQ(joiner.reports.pairRequests[0].check,
                      SocialCrypto::check(SocialCrypto::friendKey(*shared, code, {"host-b", "joiner-a"})));
        }
    }
}

TEST(Pairing, AFinishedPairingLinkClosesASecondLater) {
    // Each role is tested as a real node against a scripted peer, since both must keep the link
    // open for their last yes.
    for (const bool onHost : {true, false}) {
        NodeWorld world;
        Machine& node = addStarted(world, onHost ? "host-b" : "joiner-a", "192.168.1.20");
        std::optional<ScriptedHost> scriptedHost;
        ScriptedLink scriptedJoiner;
        ScriptedLink* peer = &scriptedJoiner;
        const SocialCrypto::AgreementKey theirs;
        if (onHost) {
            const std::string code = node.node->showCode();
            dialAsJoiner(scriptedJoiner, world, node, code, helloFrom("joiner-a", commitmentOf(theirs)));
            scriptedJoiner.send(PairStep::reveal(textOf(theirs.publicKey())), world);
        } else {
            // Built in place, because its connection handler captures the object's address.
            scriptedHost.emplace(world, "192.168.1.30", "135790");
            node.node->join(scriptedHost->endpoint(), "host-b", "135790");
            world.settle();
            peer = &scriptedHost->joiner;
            peer->send(helloFrom("host-b", textOf(scriptedHost->agreement.publicKey())), world);
        }
        ASSERT_EQ(node.reports.pairRequests.size(), 1u) << onHost;
        // The peer agrees first, so the node's own answer completes the pairing and starts the
        // second.
        peer->send(PairStep::yes(), world);
        node.reports.pairRequests[0].answer(true);
        world.settle();
        ASSERT_EQ(node.reports.paired.size(), 1u) << onHost;
        ASSERT_FALSE(peer->received.empty());
        EXPECT_TRUE(peer->received.back().as<PairStep::Yes>()) << onHost;

        // 0.9 s after the pairing the link is still open; at 1.1 s it has closed.
        world.advance(0.9);
        EXPECT_FALSE(peer->closed) << onHost;
        world.advance(0.2);
        EXPECT_TRUE(peer->closed) << onHost;
        // This close is the planned end of the pairing and must not be reported as a failure.
        EXPECT_EQ(node.reports.pairFailed, 0) << onHost;
    }
}

TEST(Pairing, TheNodesOwnAnswerDeclinesEveryRequest) {
    for (const bool hostAsksUser : {true, false}) {
        NodeWorld world;
        // Exactly one side gets a handler for requests; the other is left with the node's own
        // answer.
        Machine& host = addStarted(world, "host-b", "192.168.1.20", hostAsksUser);
        Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30", !hostAsksUser);
        join(world, joiner, host, host.node->showCode());
        const Machine& asked = hostAsksUser ? host : joiner;
        ASSERT_EQ(asked.reports.pairRequests.size(), 1u) << hostAsksUser;
        // The asked user agrees, so only the other node's refusal can end the pairing.
        asked.reports.pairRequests[0].answer(true);
        world.advance(2);
        EXPECT_EQ(joiner.reports.pairFailed, 1) << hostAsksUser;
        EXPECT_TRUE(host.reports.paired.empty() && joiner.reports.paired.empty()) << hostAsksUser;
        EXPECT_FALSE(host.keys.load("joiner-a") || joiner.keys.load("host-b")) << hostAsksUser;
    }
}

TEST(Pairing, ANoFromEitherUserEndsThePairing) {
    for (const bool hostSaysNo : {true, false}) {
        NodeWorld world;
        Machine& host = addStarted(world, "host-b", "192.168.1.20");
        Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
        join(world, joiner, host, host.node->showCode());
        ASSERT_EQ(host.reports.pairRequests.size(), 1u);
        ASSERT_EQ(joiner.reports.pairRequests.size(), 1u);
        // The agreeing side answers first, so the no meets a pairing that is already half
        // accepted.
        const auto& yes = (hostSaysNo ? joiner : host).reports.pairRequests[0];
        const auto& no = (hostSaysNo ? host : joiner).reports.pairRequests[0];
        yes.answer(true);
        world.settle();
        no.answer(false);
        world.settle();
        // The joiner reports the failure whichever side said no.
        EXPECT_EQ(joiner.reports.pairFailed, 1) << hostSaysNo;
        // An answer that comes after the link closed changes nothing.
        no.answer(true);
        world.settle();
        EXPECT_TRUE(host.reports.paired.empty() && joiner.reports.paired.empty()) << hostSaysNo;
    }
}

TEST(Pairing, AKeyThatCannotBeStoredFailsOnlyThatSide) {
    for (const bool hostFails : {true, false}) {
        NodeWorld world;
        Machine& host = addStarted(world, "host-b", "192.168.1.20");
        Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
        Machine& failing = hostFails ? host : joiner;
        const Machine& other = hostFails ? joiner : host;
        // Replaces save on the node's own copy of the keys, which is where the fixture's onPaired
        // stores. That handler then returns false and the node must count the pairing as failed.
        failing.node->keys.save = [](const Bytes&, const std::string&) { return false; };

        join(world, joiner, host, host.node->showCode());
        ASSERT_EQ(host.reports.pairRequests.size(), 1u);
        ASSERT_EQ(joiner.reports.pairRequests.size(), 1u);
        joiner.reports.pairRequests[0].answer(true);
        host.reports.pairRequests[0].answer(true);
        world.advance(2);

        EXPECT_EQ(failing.reports.pairFailed, 1) << hostFails;
        EXPECT_TRUE(failing.reports.paired.empty()) << hostFails;
        // The other side has both answers and could store its key, so its pairing stands.
        EXPECT_EQ(other.reports.pairFailed, 0) << hostFails;
        EXPECT_EQ(other.reports.paired.size(), 1u) << hostFails;
    }
}

TEST(Pairing, FinishingOnePairingClosesTheOthersOnTheSameCode) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Machine& first = addStarted(world, "joiner-a", "192.168.1.30");
    Machine& second = addStarted(world, "joiner-c", "192.168.1.31");
    const std::string code = host.node->showCode();
    join(world, first, host, code);
    join(world, second, host, code);
    // One code can have several requests open at the same time, one for each joiner.
    ASSERT_EQ(host.reports.pairRequests.size(), 2u);
    ASSERT_EQ(first.reports.pairRequests.size(), 1u);

    first.reports.pairRequests[0].answer(true);
    world.settle();
    host.reports.pairRequests[0].answer(true);
    world.settle();
    EXPECT_EQ(first.reports.paired.size(), 1u);
    EXPECT_EQ(host.reports.paired.size(), 1u);
    EXPECT_EQ(first.reports.pairFailed, 0);
    // The first pairing uses up the code, so the joiner still waiting on it is cut off.
    EXPECT_EQ(second.reports.pairFailed, 1);
}

TEST(Pairing, AnUnansweredPairingEndsWithTheCode) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
    const std::string code = host.node->showCode();
    // The code lasts 120 s from showCode, but the join begins at 60 s and could itself run until
    // 180 s. A failure just after 120 s therefore comes from the end of the code, not from the
    // joiner's own limit.
    world.advance(60);
    join(world, joiner, host, code);
    ASSERT_EQ(host.reports.pairRequests.size(), 1u);
    ASSERT_EQ(joiner.reports.pairRequests.size(), 1u);

    // 60 + 59.9 is 119.9 s, still inside the limit; the next 0.2 s pass it.
    world.advance(59.9);
    EXPECT_EQ(joiner.reports.pairFailed, 0);
    EXPECT_EQ(shownCode(host), code);
    world.advance(0.2);
    EXPECT_EQ(joiner.reports.pairFailed, 1);
    EXPECT_EQ(shownCode(host), std::nullopt);

    // Answers kept from before the end must have no effect once the links are closed.
    host.reports.pairRequests[0].answer(true);
    joiner.reports.pairRequests[0].answer(true);
    world.settle();
    EXPECT_TRUE(host.reports.paired.empty() && joiner.reports.paired.empty());
}

TEST(Pairing, AJoinGivesUpAfterTwoMinutesOrWhenReplaced) {
    NodeWorld world;
    ScriptedHost silent(world, "192.168.1.20", "135790");  // takes the link and never answers
    Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
    // Hides the helper of the same name: the silent host advertises nothing, so its endpoint is
    // passed directly.
    const auto join = [&] {
        joiner.node->join(silent.endpoint(), "host-b", "135790");
        world.settle();
    };

    join();
    ASSERT_EQ(silent.joiner.received.size(), 1u);
    world.advance(119.9);
    EXPECT_EQ(joiner.reports.pairFailed, 0);
    EXPECT_FALSE(silent.joiner.closed);
    world.advance(0.2);
    EXPECT_EQ(joiner.reports.pairFailed, 1);
    EXPECT_TRUE(silent.joiner.closed);

    // The first of these joins is replaced by the second and counts as failure two; the second
    // runs out after its own 120 s and makes three.
    join();
    join();
    EXPECT_EQ(joiner.reports.pairFailed, 2);
    world.advance(120);
    EXPECT_EQ(joiner.reports.pairFailed, 3);
}

TEST(Pairing, StoppingTheNodesEndsTheCodeAndTheJoin) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
    join(world, joiner, host, host.node->showCode());
    ASSERT_EQ(joiner.reports.pairRequests.size(), 1u);

    joiner.node->stop();
    host.node->stop();
    world.settle();
    // Stopping ends the joiner's attempt as a failure, while the host only reports that its code
    // is gone.
    EXPECT_EQ(joiner.reports.pairFailed, 1);
    EXPECT_EQ(shownCode(host), std::nullopt);
    EXPECT_EQ(host.reports.pairFailed, 0);
}

// Machines that each type a wrong code from an address of their own.
struct Guessers {
    // Each guesser needs its own address because a wrong try blocks the address it came from, and
    // a blocked connection would not count as a try. The pointers stay valid as machines are
    // added, since the world holds each one separately on the heap.
    Guessers(NodeWorld& world, int count) : world(world) {
        for (int i = 0; i < count; ++i)
            machines.push_back(&addStarted(world, "guesser-" + std::to_string(i), "192.168.1." + std::to_string(100 + i)));
    }
    void guess(int which, const Machine& host) {
        // Reads the code shown at this moment, so the guess is wrong even after a replacement. The
        // host must be showing a code.
        join(world, *machines[which], host, otherCode(*shownCode(host)));
        // Expects a total of one failure, so each guesser can be used only once per test.
        EXPECT_EQ(machines[which]->reports.pairFailed, 1) << "guesser " << which;
    }
    NodeWorld& world;
    std::vector<Machine*> machines;
};

TEST(Pairing, EveryThirdWrongTryReplacesTheCodeWithinTheSameTwoMinutes) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Guessers guessers(world, 3);
    const std::string first = host.node->showCode();

    guessers.guess(0, host);
    guessers.guess(1, host);
    // Two wrong tries leave the code alone; the third, below, replaces it.
    EXPECT_EQ(host.reports.codes.size(), 1u);
    world.advance(30);
    guessers.guess(2, host);
    ASSERT_EQ(host.reports.codes.size(), 2u);
    const std::string second = *shownCode(host);
    EXPECT_NE(second, first);

    Machine& late = addStarted(world, "late", "192.168.1.50");
    join(world, late, host, first);
    // The replaced code no longer admits a new joiner.
    EXPECT_EQ(late.reports.pairFailed, 1);
    Machine& right = addStarted(world, "right", "192.168.1.51");
    join(world, right, host, second);
    EXPECT_EQ(host.reports.pairRequests.size(), 1u);

    // The end of showing still counts from showCode().
    world.advance(89.9);
    EXPECT_EQ(shownCode(host), second);
    world.advance(0.2);
    EXPECT_EQ(shownCode(host), std::nullopt);
    // There were at most four wrong tries, fewer than the six that end pairing.
    EXPECT_EQ(host.reports.pairGuessed, 0);
}

TEST(Pairing, AJoinerKeepsTheCodeItProvedWhenAGuessReplacesTheShownOne) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Guessers guessers(world, 3);
    const std::string first = host.node->showCode();

    // The joiner's link is identified under the first code before its hello arrives.
    world.settle();
    ScriptedLink joiner;
    // No first step is set, so the link comes up under the first code and then waits while the
    // guesses replace that code.
    joiner.attach(SocialLink::dial(world.root(), world.advertOf(host)->endpoint(), "pair", std::nullopt,
                                   SocialCrypto::pairKey(first), world.queue.clock()));
    joiner.link->start();
    world.settle();
    // The third guess makes the host show another code while the joiner's link stays open.
    for (int i = 0; i < 3; ++i) guessers.guess(i, host);
    ASSERT_NE(*shownCode(host), first);

    const SocialCrypto::AgreementKey mine;
    joiner.send(helloFrom("joiner-a", commitmentOf(mine)), world);
    ASSERT_EQ(joiner.received.size(), 1u);
    const auto* hello = joiner.received[0].as<PairStep::Hello>();
    ASSERT_TRUE(hello);
    joiner.send(PairStep::reveal(textOf(mine.publicKey())), world);

    const auto shared = mine.shared(bytesOf(hello->hello.pub));
    ASSERT_TRUE(shared);
    ASSERT_EQ(host.reports.pairRequests.size(), 1u);
    // The check must come from the first code, the one this link was opened with. The ids stand
    // here in the opposite order to the joiner's test above, so friendKey must give one key for
    // either order.
    EXPECT_EQ(host.reports.pairRequests[0].check,
              SocialCrypto::check(SocialCrypto::friendKey(*shared, first, {"joiner-a", "host-b"})));
}

TEST(Pairing, TheSixthWrongTryEndsPairing) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Guessers guessers(world, 6);
    host.node->showCode();
    // The third of these replaces the code, yet five tries still leave a code on show.
    for (int i = 0; i < 5; ++i) guessers.guess(i, host);
    EXPECT_EQ(host.reports.pairGuessed, 0);
    EXPECT_TRUE(shownCode(host));

    guessers.guess(5, host);
    // The sixth try would be due to bring another new code, but ends the showing instead and tells
    // the owner why.
    EXPECT_EQ(host.reports.pairGuessed, 1);
    EXPECT_EQ(shownCode(host), std::nullopt);
    world.settle();
    EXPECT_FALSE(world.advertOf(host)) << "nothing left to advertise";
}

TEST(Pairing, AnAddressIsBlockedTwoSecondsPerStrike) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Machine& joiner = addStarted(world, "joiner-a", "192.168.1.30");
    const std::string code = host.node->showCode();
    // Joins with the right code and returns how many requests the host has had so far, so 0 means
    // the address was still blocked.
    const auto asked = [&] {
        join(world, joiner, host, code);
        return host.reports.pairRequests.size();
    };

    join(world, joiner, host, otherCode(code));  // strike 1: blocked for 2 s
    world.advance(1.9);
    EXPECT_EQ(asked(), 0u);
    // 1.9 + 0.6 is 2.5 s, past the first block of 2 s. The refused join in between neither
    // lengthened the block nor added a strike.
    world.advance(0.6);
    join(world, joiner, host, otherCode(code));  // strike 2: blocked for 4 s
    world.advance(3.9);
    EXPECT_EQ(asked(), 0u);
    // 3.9 + 0.2 is 4.1 s, just past the second block of 4 s.
    world.advance(0.2);
    EXPECT_EQ(asked(), 1u);
    EXPECT_EQ(host.reports.codes.size(), 1u) << "a refused connection is no wrong try";
}

TEST(Pairing, ShowingACodeAfreshClearsStrikesAndTries) {
    NodeWorld world;
    Machine& host = addStarted(world, "host-b", "192.168.1.20");
    Guessers guessers(world, 3);
    host.node->showCode();
    guessers.guess(0, host);
    guessers.guess(1, host);

    // Clears the two tries counted so far; otherwise the next guess would be the third and replace
    // this code.
    const std::string fresh = host.node->showCode();
    guessers.guess(2, host);
    EXPECT_EQ(shownCode(host), fresh) << "a third guess after a fresh code is its first";

    // This machine was struck before the fresh code and no time has passed since, so it gets
    // through only if the strikes were cleared as well.
    join(world, *guessers.machines[0], host, fresh);  // struck less than 2 s ago
    EXPECT_EQ(host.reports.pairRequests.size(), 1u);
}

}  // namespace
}  // namespace kettlemoor
