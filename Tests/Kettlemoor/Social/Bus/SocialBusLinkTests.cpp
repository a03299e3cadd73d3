#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/Net/MemoryPskNetwork.hpp"
#include "Platform/Net/MemoryZeroconf.hpp"

using namespace kettlemoor;

namespace {

using M = SocialMessage;

struct Network {
    platform::ManualQueue queue;
    platform::MemoryZeroconfRegistry registry{queue};
    platform::MemoryPskNetwork root{queue, "10.0.0.254"};

    void advance(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

// One machine of the office: a hub over its own store, keys, network and zeroconf, with what its
// inbox received.
struct Machine {
    Machine(Network& net, std::string myID, std::string nickname, std::string host)
        : id(std::move(myID)), psk(net.root, host), zeroconf(net.registry, host) {
        store->set("social.installID", id);
        store->set("social.nickname", nickname);
        store->set("social.on", true);
        bus.emplace(store, lunch, net.queue, keys);
        bus->setNodeMaker([this, &net](const std::string& nodeID, const FriendKeys& nodeKeys) {
            return std::make_shared<SocialNode>(nodeID, nodeKeys, true,
                                                SocialNodeServices{psk, &zeroconf, net.queue, net.queue.clock()});
        });
        SocialBus::Features features;
        features.nearbyAvailable = [] { return true; };
        features.myLook = [this] { return look; };
        bus->setFeatures(std::move(features));
        inbox = bus->inbox.connect(
            [this](const std::string& from, const SocialMessage& message) { received.emplace_back(from, message); });
    }

    std::vector<M> from(const std::string& sender, M::Kind kind) const {
        std::vector<M> found;
        for (const auto& [who, message] : received) {
            if (who == sender && message.kind() == kind) found.push_back(message);
        }
        return found;
    }

    std::string id;
    platform::MemoryPskNetwork psk;
    platform::MemoryZeroconf zeroconf;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    Lunch lunch{store};
    FriendKeys keys = FriendKeys::memory();
    FriendLook look;
    std::optional<SocialBus> bus;
    std::vector<std::pair<std::string, M>> received;
    platform::Subscription inbox;
};

// Two machines paired earlier: a key under each other's id and each other in the friends list.
void pair(Machine& a, Machine& b) {
    const Bytes key(32, 0x5a);
    a.keys.save(key, b.id);
    b.keys.save(key, a.id);
    a.bus->friends.set({{b.id, "그쪽", {}, OfficeStatus::working, 0}});
    b.bus->friends.set({{a.id, "그쪽", {}, OfficeStatus::working, 0}});
}

// Two hubs of machines paired earlier, on one network.
class PairedHubs : public ::testing::Test {
protected:
    PairedHubs() { pair(a, b); }

    // Both switch the link on and a second passes.
    void linkUp() {
        a.bus->sync();
        b.bus->sync();
        net.advance(1);
    }

    Network net;
    Machine a{net, "AAAA", "보리", "192.168.1.10"};
    Machine b{net, "BBBB", "콩", "192.168.1.11"};
};

}  // namespace

TEST_F(PairedHubs, ALinkComingUpSendsTheHelloAndTheNoteComesBack) {
    a.bus->myStatus.set(OfficeStatus::pretendOff);
    linkUp();

    ASSERT_TRUE(a.bus->online.get().contains("BBBB"));
    ASSERT_TRUE(b.bus->online.get().contains("AAAA"));
    const auto hellos = b.from("AAAA", M::Kind::hello);
    ASSERT_EQ(hellos.size(), 1u) << "one hello per link";
    const auto& hello = *hellos[0].as<M::Hello>();
    EXPECT_EQ(hello.nickname, "보리");
    EXPECT_EQ(hello.status, OfficeStatus::off) << "pretendOff never leaves the machine";
    EXPECT_EQ(hello.version, SocialBus::protocolVersion);
    EXPECT_EQ(b.bus->findFriend("AAAA")->nickname, "보리");
    EXPECT_EQ(b.bus->versions.at("AAAA"), SocialBus::protocolVersion);
    EXPECT_EQ(a.from("BBBB", M::Kind::note).size(), 1u) << "the hello is answered with the note";
    EXPECT_TRUE(a.bus->notes.get().contains("BBBB"));

    // A status and a chat go over the link; the same status again does not.
    a.bus->myStatus.set(OfficeStatus::meeting);
    a.bus->myStatus.set(OfficeStatus::meeting);
    EXPECT_TRUE(a.bus->chat("점심 뭐 먹어?", "BBBB"));
    net.advance(1);
    EXPECT_EQ(b.from("AAAA", M::Kind::status), std::vector<M>{M::Status{OfficeStatus::meeting}});
    const auto chats = b.from("AAAA", M::Kind::chat);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].as<M::Chat>()->text, "점심 뭐 먹어?");
    EXPECT_EQ(a.from("BBBB", M::Kind::chatSeen), std::vector<M>{M::ChatSeen{*chats[0].as<M::Chat>()->id}});
    EXPECT_TRUE(a.bus->undelivered("BBBB").empty());
    EXPECT_EQ(b.bus->findFriend("AAAA")->status, OfficeStatus::meeting);
}

TEST_F(PairedHubs, ALinkThatComesBackIsGreetedAndAnsweredAgain) {
    linkUp();
    ASSERT_TRUE(b.bus->online.get().contains("AAAA"));

    b.bus->node()->drop("AAAA");
    net.advance(0.1);
    EXPECT_FALSE(b.bus->versions.contains("AAAA")) << "the version belongs to the link";
    net.advance(10);  // the dialer tries again 3 s after a live link closed
    ASSERT_TRUE(b.bus->online.get().contains("AAAA"));
    EXPECT_EQ(b.from("AAAA", M::Kind::hello).size(), 2u);
    EXPECT_EQ(a.from("BBBB", M::Kind::note).size(), 2u) << "the first hello of the new link is answered";
}

TEST_F(PairedHubs, ALineLostWithTheLinkArrivesOnceTheLinkIsBack) {
    linkUp();
    ASSERT_TRUE(a.bus->chat("안녕", "BBBB"));
    b.bus->node()->drop("AAAA");  // before the line reached it
    net.advance(0.1);
    EXPECT_TRUE(b.from("AAAA", M::Kind::chat).empty());
    EXPECT_EQ(a.bus->undelivered("BBBB").size(), 1u);

    net.advance(10);  // the dialer tries again 3 s after a live link closed
    ASSERT_TRUE(a.bus->online.get().contains("BBBB"));
    const auto chats = b.from("AAAA", M::Kind::chat);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].as<M::Chat>()->text, "안녕");
    EXPECT_TRUE(a.bus->undelivered("BBBB").empty());
}

// The sockets of one side are cut while a line is on its way; the other side is not told.
class OneSideCut : public PairedHubs, public ::testing::WithParamInterface<bool> {
protected:
    Machine& cut() { return GetParam() ? a : b; }
};

INSTANTIATE_TEST_SUITE_P(DialerOrListener, OneSideCut, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "dialer" : "listener"); });

TEST_P(OneSideCut, TheLinkComesBackGreetedBothWaysAndTheLineArrives) {
    linkUp();
    ASSERT_TRUE(a.bus->chat("끊긴 사이에", "BBBB"));
    cut().psk.cutConnections();
    net.advance(0.1);
    EXPECT_FALSE(cut().bus->online.get().contains(GetParam() ? "BBBB" : "AAAA"));

    // A line the friend did not confirm goes again after 5 s; on a link whose far end is gone
    // that send fails it, and the dialer comes back 3 s after a live link closed.
    net.advance(15);
    ASSERT_TRUE(a.bus->online.get().contains("BBBB"));
    ASSERT_TRUE(b.bus->online.get().contains("AAAA"));
    EXPECT_EQ(a.from("BBBB", M::Kind::hello).size(), 2u) << "b greets a on the new link";
    EXPECT_EQ(b.from("AAAA", M::Kind::hello).size(), 2u) << "a greets b on the new link";
    EXPECT_EQ(a.from("BBBB", M::Kind::note).size(), 2u) << "a's hello on the new link is answered";
    EXPECT_EQ(b.from("AAAA", M::Kind::note).size(), 2u) << "b's hello on the new link is answered";
    EXPECT_EQ(a.bus->versions.at("BBBB"), SocialBus::protocolVersion);
    EXPECT_EQ(b.bus->versions.at("AAAA"), SocialBus::protocolVersion);
    const auto chats = b.from("AAAA", M::Kind::chat);
    ASSERT_FALSE(chats.empty());
    EXPECT_EQ(chats.back().as<M::Chat>()->text, "끊긴 사이에");
    EXPECT_TRUE(a.bus->undelivered("BBBB").empty());
}

TEST_F(PairedHubs, ForgettingWithATellRemovesTheFriendOnBothSides) {
    linkUp();
    ASSERT_TRUE(a.bus->online.get().contains("BBBB"));

    a.bus->forget("BBBB", true);
    net.advance(0.4);
    EXPECT_EQ(b.from("AAAA", M::Kind::bye).size(), 1u) << "the bye goes out before the link is dropped";
    EXPECT_TRUE(b.bus->friends.get().empty());
    EXPECT_FALSE(b.keys.load("AAAA"));
    net.advance(1);
    EXPECT_TRUE(a.bus->friends.get().empty());
    EXPECT_FALSE(a.keys.load("BBBB"));
    EXPECT_TRUE(a.from("BBBB", M::Kind::bye).empty()) << "no bye comes back";
    EXPECT_FALSE(a.bus->online.get().contains("BBBB"));
}

TEST_F(PairedHubs, AtTheEndTheHubWithdrawsItsAdvertClosesItsLinksAndStaysDown) {
    linkUp();
    ASSERT_TRUE(b.bus->online.get().contains("AAAA"));
    const auto advertisedBy = [this](const std::string& host) {
        const auto services = net.registry.services(std::string(SocialNode::serviceType));
        return std::ranges::count(services, host, &platform::ZeroconfResult::host);
    };
    ASSERT_EQ(advertisedBy("192.168.1.10"), 1);

    a.bus->end();
    EXPECT_EQ(advertisedBy("192.168.1.10"), 0);
    net.advance(0.1);
    EXPECT_FALSE(b.bus->online.get().contains("AAAA")) << "the friend sees the link close";
    // A look at the switch while the program ends raises nothing, and the friend's dialer finds
    // nobody to come back to.
    a.bus->sync();
    net.advance(10);
    EXPECT_FALSE(a.bus->node());
    EXPECT_FALSE(b.bus->online.get().contains("AAAA"));
}
