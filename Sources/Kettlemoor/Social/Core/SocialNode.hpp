#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialLink.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Net/PskNet.hpp"
#include "Platform/Net/Zeroconf.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// A machine on the network that shows a pairing code.
struct NearbyMac {
    std::string id;        // its install id
    std::string nickname;  // cleaned, never empty
    platform::NetEndpoint endpoint;

    friend bool operator==(const NearbyMac&, const NearbyMac&) = default;
};

// What the node needs of the outside world. Everything runs on the queue's main thread.
struct SocialNodeServices {
    platform::PskNetwork& network;
    platform::Zeroconf* zeroconf = nullptr;  // none: neither advertised nor browsed
    platform::MainQueue& queue;
    const platform::Clock& clock;            // uptime for every interval
    // Each renews the advertisement (relisten) while the node browses.
    platform::Signal<>* dayChanged = nullptr;
    platform::Signal<>* woke = nullptr;
    // A way onto the network may be back (a link up, an address or route added): the friends are
    // dialed at once instead of after their back-off.
    platform::Signal<>* networkBack = nullptr;
};

// The transport of the friends on the local network: advertises this machine with a salted tag per
// friend, browses for the others, dials the friends whose id sorts after ours, accepts and
// identifies the rest, keeps one live link per friend and runs pairing. It knows friends only as
// ids and keys and reports to its owner (the hub) through the callbacks, which are set before
// start(). Owned by a shared_ptr; everything it schedules holds it weakly. Main thread only.
class SocialNode : public std::enable_shared_from_this<SocialNode> {
public:
    static constexpr std::string_view serviceType = "_bramblewick._tcp";
    static constexpr std::string_view protocolVersion = "2";

    struct Me {
        std::string nickname;
        FriendLook look;
    };

    SocialNode(std::string myID, FriendKeys keys, bool bonjour, SocialNodeServices services);
    SocialNode(const SocialNode&) = delete;
    SocialNode& operator=(const SocialNode&) = delete;

    const std::string myID;
    FriendKeys keys;
    const bool bonjour;

    // Asked afresh every time: the paired friends' ids (default none), and this machine's nickname
    // and look (default "친구" and the default look).
    std::function<std::vector<std::string>()> friendIDs;
    std::function<Me()> me;

    // Unset by the owner, the callbacks do nothing and a pairing request is answered no.
    // onOnline: true for every new live link of the friend, one that replaces its live link too
    // (the owner greets the friend on it); false once the friend has no live link left.
    std::function<void(const std::string& id, bool online)> onOnline;
    std::function<void(const std::string& id, const SocialMessage& message)> onMessage;
    // A frame from a friend that could not be read.
    std::function<void(const std::string& id)> onUnreadable;
    std::function<void(const PairHello& peer, const std::string& check, std::function<void(bool)> answer)>
        onPairRequest;
    // A pairing both sides said yes to: the owner keeps the friend and the key shared with it;
    // false when it could not, and the pairing fails. The node reads the key back from `keys`.
    std::function<bool(const SocialFriend& friendRecord, const Bytes& key)> onPaired;
    std::function<void()> onPairFailed;
    std::function<void()> onPairGuessed;
    std::function<void(const std::vector<NearbyMac>& nearby)> onNearby;
    std::function<void(const std::optional<std::string>& code)> onCode;

    bool running() const { return running_; }
    void start();
    void stop();
    // A new salt, service name, listener and advertisement.
    void relisten();
    // Over the friend's live link, when it is ready and not pairing; false when no link took it.
    bool send(const SocialMessage& message, const std::string& to);
    // Closes the friend's live link; the friend goes offline.
    void drop(const std::string& id);
    // The host of the friend's live link.
    std::optional<std::string> remoteHost(const std::string& id) const;
    // Lists the nearby machines showing a code and dials the friends found advertising our tag.
    void dialFound();

    // The host text of an endpoint, else the text of the whole endpoint.
    static std::string address(const platform::NetEndpoint& endpoint);

private:
    void browse();
    void advertise(const platform::TxtRecord& txt, std::uint16_t port);
    void dial(const std::string& id, const platform::NetEndpoint& endpoint, const std::string& salt);
    // Drops the dials still waiting, which went out on the dead way, forgets the back-off and
    // dials the friends found again.
    void redialNow();
    void accept(std::shared_ptr<platform::PskConnection> connection);
    std::optional<std::string> identify(const std::optional<std::string>& code, const Bytes& proof,
                                        const Bytes& exporter) const;
    void wire(SocialLink& link);
    void linked(SocialLink& link);
    void closed(SocialLink& link, bool wrongKey);
    // Closes the link, unless ready or closed by then, 10 s from now.
    void closeUnlessReadySoon(const std::shared_ptr<SocialLink>& link);
    // Runs work on the main queue seconds from now while the node lives.
    void later(double seconds, std::function<void(SocialNode&)> work);
    void removePending(const SocialLink& link);

    platform::MainQueue& queue_;
    const platform::Clock& clock_;
    platform::PskNetwork& network_;
    platform::Zeroconf* zeroconf_;
    platform::Signal<>* dayChanged_;
    platform::Signal<>* woke_;
    platform::Signal<>* networkBack_;

    bool running_ = false;
    std::shared_ptr<platform::PskListener> listener_;
    std::unique_ptr<platform::ZeroconfAdvert> advert_;
    std::unique_ptr<platform::ZeroconfBrowse> browser_;
    std::map<std::string, std::shared_ptr<SocialLink>> links_;
    std::vector<std::shared_ptr<SocialLink>> pending_;
    std::set<platform::NetEndpoint> dialing_;
    std::map<std::string, int> dialFails_;
    std::vector<platform::ZeroconfResult> results_;
    std::string salt_;
    std::string serviceName_;
    std::set<std::string> myNames_;
    std::vector<platform::Subscription> observers_;
    std::vector<platform::Cancellable> timers_;

public:
    // Pairing (SocialNodePairing.cpp)
    // Shows a new code for 120 s and answers it.
    std::string showCode();
    // Ends showing the code and closes this host's unfinished pairings.
    void endPairing();
    // Pairs with the machine at endpoint, which advertised id, using the typed code; gives up
    // after 120 s.
    void join(const platform::NetEndpoint& endpoint, const std::string& id, const std::string& code);
    // Seconds of blocking per strike of an address.
    double backoff = 2.0;

private:
    void hostStep(SocialLink& link, const PairStep& step);
    void joinerStep(SocialLink& link, const PairStep& step);
    // 1 to 64 characters, not ours, not a friend's.
    bool acceptablePeer(const std::string& id) const;
    // The friend key from the peer's raw public key; none when the key gives no secret.
    std::optional<Bytes> agree(const PairSession& session, const std::string& peerPublic,
                               const std::string& peerID) const;
    // Shows the check number and waits for the user's answer.
    void ask(SocialLink& link);
    void theirYes(SocialLink& link);
    void finish(SocialLink& link);
    // Stores the key and reports the new friend; false when the key could not be stored.
    bool save(const PairHello& peer, const Bytes& key);
    // A wrong guess at the shown code from this address.
    void wrongTry(const std::string& from);

    struct Strike {
        int count = 0;
        double until = 0;  // uptime
    };
    std::optional<std::string> code_;
    int codeTries_ = 0;
    platform::Cancellable codeTimer_;
    std::map<std::string, Strike> strikes_;
    std::shared_ptr<SocialLink> joining_;
    // End of pairing
};

}  // namespace kettlemoor

template <>
struct std::hash<kettlemoor::NearbyMac> {
    std::size_t operator()(const kettlemoor::NearbyMac& mac) const noexcept;
};
