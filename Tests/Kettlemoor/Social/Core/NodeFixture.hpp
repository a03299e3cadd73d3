#pragma once

// Machines with a social node each, on one in-memory network and one zeroconf registry, all driven
// by one manual queue.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Net/MemoryPskNetwork.hpp"
#include "Platform/Net/MemoryZeroconf.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor::testing {

// Forwards to a machine's network and notes every dial, with its uptime.
class RecordingNetwork final : public platform::PskNetwork {
public:
    struct Dial {
        double at;
        platform::NetEndpoint to;
        std::string identity;
    };

    RecordingNetwork(platform::PskNetwork& inner, const platform::Clock& clock) : inner_(inner), clock_(clock) {}

    std::shared_ptr<platform::PskConnection> dial(const platform::NetEndpoint& to, platform::PskEntry entry) override {
        dials.push_back({clock_.uptime(), to, entry.identity});
        return inner_.dial(to, std::move(entry));
    }
    std::shared_ptr<platform::PskListener> listen(std::vector<platform::PskEntry> entries) override {
        return inner_.listen(std::move(entries));
    }

    std::vector<Dial> dials;

private:
    platform::PskNetwork& inner_;
    const platform::Clock& clock_;
};

// What a node reported to its owner.
struct NodeReports {
    struct PairRequest {
        PairHello peer;
        std::string check;
        std::function<void(bool)> answer;
    };
    std::vector<std::pair<std::string, bool>> online;
    std::vector<std::pair<std::string, SocialMessage>> messages;
    std::vector<std::vector<NearbyMac>> nearby;
    std::vector<std::optional<std::string>> codes;
    std::vector<PairRequest> pairRequests;
    std::vector<SocialFriend> paired;
    int pairFailed = 0;
    int pairGuessed = 0;
};

class NodeWorld;

// One computer: its host address, a network and a zeroconf of its own on the world's, a memory key
// store, a friends list and a node whose callbacks fill `reports`.
class Machine {
public:
    Machine(NodeWorld& world, std::string id, std::string host);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Makes the node afresh (after changing nickname or zeroconf use, say); not started.
    void remake(bool withZeroconf = true);
    void start() { node->start(); }

    const std::string id;
    const std::string host;
    platform::MemoryPskNetwork psk;
    RecordingNetwork network;
    platform::MemoryZeroconf zeroconf;
    FriendKeys keys = FriendKeys::memory();
    std::vector<std::string> friends;
    std::string nickname = "나";
    FriendLook look;
    platform::Signal<> dayChanged;
    platform::Signal<> woke;
    platform::Signal<> networkBack;
    NodeReports reports;
    std::shared_ptr<SocialNode> node;

private:
    NodeWorld& world_;
};

class NodeWorld {
public:
    NodeWorld() : registry(queue), root_(queue, "10.0.0.254") {}

    // A machine whose node is made but not started.
    Machine& add(const std::string& id, const std::string& host) {
        machines_.push_back(std::make_unique<Machine>(*this, id, host));
        return *machines_.back();
    }
    // Pairs two machines as an earlier pairing would have: one key under each other's id.
    static void befriend(Machine& a, Machine& b, const Bytes& key = Bytes(32, 0x5a)) {
        a.keys.save(key, b.id);
        b.keys.save(key, a.id);
        a.friends.push_back(b.id);
        b.friends.push_back(a.id);
    }

    void settle() { queue.runPending(); }
    void advance(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    double uptime() const { return queue.clock().uptime(); }

    // The services of this type now on the registry (the adverts of every started node).
    std::vector<platform::ZeroconfResult> services() const {
        return registry.services(std::string(SocialNode::serviceType));
    }
    // The advert of a machine's node, if it has one.
    std::optional<platform::ZeroconfResult> advertOf(const Machine& machine) const {
        for (const auto& result : services()) {
            if (result.host == machine.host) return result;
        }
        return std::nullopt;
    }

    // A machine on the network without a node: raw connections and listeners for tests.
    platform::MemoryPskNetwork& root() { return root_; }

    platform::ManualQueue queue;
    platform::MemoryZeroconfRegistry registry;

private:
    platform::MemoryPskNetwork root_;
    std::vector<std::unique_ptr<Machine>> machines_;
};

inline Machine::Machine(NodeWorld& world, std::string id, std::string host)
    : id(std::move(id)),
      host(host),
      psk(world.root(), host),
      network(psk, world.queue.clock()),
      zeroconf(world.registry, host),
      world_(world) {
    remake();
}

inline void Machine::remake(bool withZeroconf) {
    if (node) node->stop();
    node = std::make_shared<SocialNode>(
        id, keys, true,
        SocialNodeServices{network, withZeroconf ? &zeroconf : nullptr, world_.queue, world_.queue.clock(),
                           &dayChanged, &woke, &networkBack});
    node->friendIDs = [this] { return friends; };
    node->me = [this] { return SocialNode::Me{nickname, look}; };
    node->onOnline = [this](const std::string& friendID, bool online) { reports.online.emplace_back(friendID, online); };
    node->onMessage = [this](const std::string& friendID, const SocialMessage& message) {
        reports.messages.emplace_back(friendID, message);
    };
    node->onNearby = [this](const std::vector<NearbyMac>& nearby) { reports.nearby.push_back(nearby); };
    node->onCode = [this](const std::optional<std::string>& code) { reports.codes.push_back(code); };
    node->onPairRequest = [this](const PairHello& peer, const std::string& check, std::function<void(bool)> answer) {
        reports.pairRequests.push_back({peer, check, std::move(answer)});
    };
    // Kept as the hub keeps a friend: the key where the node reads it back.
    node->onPaired = [this](const SocialFriend& paired, const Bytes& key) {
        if (!node->keys.save(key, paired.id)) return false;
        reports.paired.push_back(paired);
        return true;
    };
    node->onPairFailed = [this] { ++reports.pairFailed; };
    node->onPairGuessed = [this] { ++reports.pairGuessed; };
}

}  // namespace kettlemoor::testing
