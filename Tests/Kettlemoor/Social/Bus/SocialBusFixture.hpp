/*
 * Runs a SocialBus in a test without a real network, clock or screen. HubDesk owns what the hub
 * works on and passes it in; the hub's calls to the features around it land in FeatureLog, and its
 * outgoing messages in `sent`. Timers run on the manual queue, so they wait until a test moves it.
 * The hub reads the stored friends list and takes its store when it is built, so a test that
 * changes either one calls makeHub() afterwards.
 */
#pragma once

// A hub over a memory store and a manual queue, with every feature it reaches recorded.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Kettlemoor/Social/Core/SocialRecords.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/Net/MemoryPskNetwork.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor::testing {

// Writes the list under the key the hub loads its friends from, so this has to happen before the
// hub is made. The JSON form counts pairedAt from 2001: 1'700'000'000 is stored as 721'692'800.
inline void storeFriends(platform::SettingsStore& store, const std::vector<SocialFriend>& list) {
    const std::string json = nlohmann::json(list).dump();
    store.set("social.friends", platform::SettingsValue::Data(json.begin(), json.end()));
}

// What the hub handed to the features around it.
struct FeatureLog {
    struct Chat {
        std::string id, text;
        bool mine;
        // Lets a test compare a whole list of lines at once.
        friend bool operator==(const Chat&, const Chat&) = default;
    };
    // The draw callback's last argument, a double, is not recorded.
    struct Draw {
        DrawShare share;
        std::string name, sender;
    };
    // Holds lines of both sides, so an index into ownLineIDs fits here only while no friend's line
    // has been logged.
    std::vector<Chat> chats;
    std::vector<std::string> ownLineIDs;  // in the order the own lines joined the chats
    std::vector<std::string> delivered;   // own line ids, as they were delivered
    std::vector<std::string> removedChats;
    std::vector<std::pair<std::string, std::string>> visits;
    std::vector<std::pair<EmoteKind, std::string>> emotes;
    std::vector<std::pair<std::string, std::int64_t>> knockOuts;
    std::vector<std::pair<std::int64_t, std::string>> hits;
    std::vector<std::pair<std::int64_t, std::int64_t>> bonuses;
    std::vector<Draw> draws;
    // The sender comes first here and in `voices`, although both callbacks get it last.
    std::vector<std::pair<std::string, PhotoPart>> photos;
    std::vector<std::string> photoLinksDown;
    std::vector<std::pair<std::string, std::string>> notices;
    std::vector<std::pair<std::string, SocialMessage>> voices;
    std::vector<std::string> remote;  // "ask from" or "answer from accept sharing"
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, SocialMessage>> inbox;

    // These three are answers the hub gets back. The callbacks read them at the moment of the
    // call, so a test can change them without setting the features again.
    bool chatOpen = false;
    bool visitShown = true;
    bool seasonOn = false;
};

// One hub with a store, a queue, memory keys and recording features. Sent messages go to `sent`
// through the hub's link; up() makes nodes over an in-memory network with nobody else on it.
struct HubDesk {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Lunch lunch{store};
    FriendKeys keys = FriendKeys::memory();
    platform::MemoryPskNetwork network{queue};
    platform::Signal<> settingsChanged;
    // Read through a callback, so a change shows the next time the hub asks, without a new hub.
    FriendLook look;
    std::string characterName = "초코";
    FeatureLog log;
    // Counts across makeHub() calls, as do `log` and `sent`, which are not cleared either.
    int nodesMade = 0;
    // Declared after the store, queue, keys, network and log, so it is destroyed before them.
    std::optional<SocialBus> bus;
    std::vector<std::pair<std::string, SocialMessage>> sent;
    // Declared after the hub, so the subscription ends before the signal it listens to.
    platform::Subscription inbox;

    explicit HubDesk(const std::vector<SocialFriend>& friends = {}) {
        if (!friends.empty()) storeFriends(*store, friends);
        makeHub();
    }

    // A hub made afresh over the same store.
    void makeHub() {
        // The subscription goes before the hub that owns its signal, and the old hub goes before a
        // new one starts on the same store and queue.
        inbox = {};
        bus.reset();
        bus.emplace(store, lunch, queue, keys);
        // Decoding here lets tests compare messages instead of JSON text. Returning true tells the
        // hub that the link took the message; a test of a refusing link sets its own.
        bus->setLink([this](const std::string& id, const std::string& json) {
            sent.emplace_back(id, *SocialMessage::decode(json).message);
            return true;
        });
        // Runs when the hub goes up, not when it is built. The node gets no zeroconf, hence the
        // null pointer.
        bus->setNodeMaker([this](const std::string& myID, const FriendKeys& nodeKeys) {
            ++nodesMade;
            return std::make_shared<SocialNode>(myID, nodeKeys, true,
                                                SocialNodeServices{network, nullptr, queue, queue.clock()});
        });
        bus->setFeatures(features());
        inbox = bus->inbox.connect([this](const std::string& from, const SocialMessage& message) {
            log.inbox.emplace_back(from, message);
        });
    }

    // Returns a fresh table, so a test can replace one entry and pass it to setFeatures(). The
    // callbacks point into this desk and must not outlive it.
    SocialBus::Features features() {
        FeatureLog& l = log;
        return {
            .nearbyAvailable = [] { return true; },
            .characterName = [this] { return characterName; },
            .myLook = [this] { return look; },
            .lookSettingsChanged = &settingsChanged,
            .say = [&l](const std::string& line) { l.lines.push_back(line); },
            .appendChat = [&l](const std::string& id, const std::string& text,
                               bool mine) { l.chats.push_back({id, text, mine}); },
            .appendOwnChat =
                [&l](const std::string& id, const std::string& lineID, const std::string& text) {
                    // An own line goes into both lists, which keeps the ids in the order of the
                    // lines.
                    l.chats.push_back({id, text, true});
                    l.ownLineIDs.push_back(lineID);
                },
            .chatDelivered = [&l](const std::string&, const std::string& lineID) { l.delivered.push_back(lineID); },
            .appendNotice = [&l](const std::string& id, const std::string& text) { l.notices.emplace_back(id, text); },
            .removeChat = [&l](const std::string& id) { l.removedChats.push_back(id); },
            .chatOpen = [&l](const std::string&) { return l.chatOpen; },
            .visit =
                [&l](const std::string& id, const std::string& line) {
                    l.visits.emplace_back(id, line);
                    return l.visitShown;
                },
            .emote = [&l](EmoteKind kind, const std::string& from) { l.emotes.emplace_back(kind, from); },
            .knockedOut = [&l](const std::string& id, std::int64_t seconds) { l.knockOuts.emplace_back(id, seconds); },
            .hit = [&l](std::int64_t item, const std::string& name) { l.hits.emplace_back(item, name); },
            .seasonOn = [&l] { return l.seasonOn; },
            .bonus = [&l](std::int64_t coins, std::int64_t cap) { l.bonuses.emplace_back(coins, cap); },
            .draw = [&l](const DrawShare& share, const std::string& name,
                         const std::string& sender, double) { l.draws.push_back({share, name, sender}); },
            .photo = [&l](const PhotoPart& part, const std::string& from) { l.photos.emplace_back(from, part); },
            .photoLinkDown = [&l](const std::string& id) { l.photoLinksDown.push_back(id); },
            .voice = [&l](const SocialMessage& message, const std::string& from) { l.voices.emplace_back(from, message); },
            .remoteAsk = [&l](const std::string& from) { l.remote.push_back("ask " + from); },
            .remoteAnswer =
                [&l](const std::string& from, bool accept, bool sharing) {
                    // The flags are written as digits: accepting without sharing from "f" gives
                    // "answer f 1 0".
                    l.remote.push_back("answer " + from + " " + std::to_string(accept) + " " + std::to_string(sharing));
                },
        };
    }

    // A friend paired earlier, with a key, online with a link when asked.
    void befriend(const std::string& id, const std::string& nickname, bool isOnline = true) {
        auto list = bus->friends.get();
        list.push_back({id, nickname, {}, OfficeStatus::working, 1'700'000'000});
        bus->friends.set(std::move(list));
        // A fixed key of 32 equal bytes is enough, since this friend is never dialled.
        keys.save(Bytes(32, 0x11), id);
        // Setting the state by hand goes past the node's report, so no hello is sent and `sent`
        // stays empty. A chat line can then go out even while the hub is down.
        if (isOnline) {
            auto ids = bus->online.get();
            ids.insert(id);
            bus->online.set(std::move(ids));
        }
    }

    // The switch has to be stored first, because sync() decides by it whether a node is made.
    void turnOn() {
        store->set("social.on", true);
        bus->sync();
    }

    // The kinds of the messages sent so far to one friend.
    std::vector<SocialMessage> sentTo(const std::string& id) const {
        std::vector<SocialMessage> to;
        for (const auto& [receiver, message] : sent) {
            if (receiver == id) to.push_back(message);
        }
        return to;
    }

    // Takes fractions, so a test can stop just short of a deadline, such as 0.49 s into a wait of
    // 0.5 s.
    void advance(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

}  // namespace kettlemoor::testing
