/*
 * Runs the node's life and its discovery of others. start listens and advertises through relisten,
 * then browses; browse results land in results_, and dialFound reads them to list machines that
 * show a code and to dial friends. relisten makes a new salt and derives one tag per friend key
 * from it; the same tags go into the advert and the listener's entries, so a friend that
 * recognises its tag can dial with it. Handlers hold the node weakly, so it must be owned by a
 * shared_ptr before start.
 */
#include "Kettlemoor/Social/Core/SocialNode.hpp"

#include <algorithm>
#include <utility>

#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t serviceNameLength = 8;
constexpr std::size_t nicknameLength = 16;

std::string newServiceName() { return platform::newUUID().substr(0, serviceNameLength); }

// A missing key gives nullopt, which compares unequal to any string, so callers can test a value
// and its presence in one comparison.
std::optional<std::string> value(const platform::TxtRecord& txt, const std::string& key) {
    const auto found = txt.find(key);
    if (found == txt.end()) return std::nullopt;
    return found->second;
}

}  // namespace

// The services are held by reference or pointer, so they must outlive the node. Each callback
// starts with a working default because calling an empty std::function would throw.
SocialNode::SocialNode(std::string myID, FriendKeys keys, bool bonjour, SocialNodeServices services)
    : myID(std::move(myID)),
      keys(std::move(keys)),
      bonjour(bonjour),
      friendIDs([] { return std::vector<std::string>{}; }),
      me([] { return Me{tessel::L("친구"), FriendLook{}}; }),
      onOnline([](const std::string&, bool) {}),
      onMessage([](const std::string&, const SocialMessage&) {}),
      onUnreadable([](const std::string&) {}),
      onPairRequest([](const PairHello&, const std::string&, const std::function<void(bool)>& answer) {
          answer(false);
      }),
      onPaired([](const SocialFriend&, const Bytes&) { return false; }),
      onPairFailed([] {}),
      onPairGuessed([] {}),
      onNearby([](const std::vector<NearbyMac>&) {}),
      onCode([](const std::optional<std::string>&) {}),
      queue_(services.queue),
      clock_(services.clock),
      network_(services.network),
      zeroconf_(services.zeroconf),
      dayChanged_(services.dayChanged),
      woke_(services.woke),
      networkBack_(services.networkBack),
      salt_(SocialCrypto::newSalt()),
      serviceName_(newServiceName()) {}

void SocialNode::start() {
    if (running_) return;
    // Set before relisten, which only tears down while the node is not running.
    running_ = true;
    relisten();
    // Without browsing the node still listens, but it finds nobody and skips the signals.
    if (!bonjour || !zeroconf_) return;
    browse();
    if (networkBack_) {
        // The signal only posts to the queue, so the work runs as a task of its own and not inside
        // the signal's emission.
        observers_.push_back(networkBack_->connect([weak = weak_from_this(), &queue = queue_] {
            queue.post([weak] {
                if (const auto node = weak.lock()) node->redialNow();
            });
        }));
    }
    for (auto* signal : {dayChanged_, woke_}) {
        if (!signal) continue;
        observers_.push_back(signal->connect([weak = weak_from_this(), &queue = queue_] {
            queue.post([weak] {
                if (const auto node = weak.lock()) node->relisten();
            });
        }));
    }
}

void SocialNode::stop() {
    if (!running_) return;
    // Cleared first: the relisten inside endPairing then only takes the listener down, and closed
    // schedules no new dials for the links closed below.
    running_ = false;
    observers_.clear();
    endPairing();
    if (joining_) joining_->close(false);  // reports the failed pairing and forgets the link
    joining_.reset();
    if (listener_) listener_->cancel();
    listener_.reset();
    advert_.reset();
    browser_.reset();
    results_.clear();
    // The loops run over copies because closed, the links' close handler, erases from links_ and
    // pending_.
    const auto live = links_;
    const auto waiting = pending_;
    for (const auto& [id, link] : live) link->close(false);
    for (const auto& link : waiting) link->close(false);
    links_.clear();
    pending_.clear();
    dialing_.clear();
}

// Must run again whenever the friends, their keys or code_ change, since the listener's entries
// and the advert are fixed when they are made. With neither a usable friend key nor a code there
// is nothing to listen for, and the node stays without listener and advert.
void SocialNode::relisten() {
    if (listener_) listener_->cancel();
    listener_.reset();
    advert_.reset();
    if (!running_) return;

    salt_ = SocialCrypto::newSalt();
    serviceName_ = newServiceName();
    platform::TxtRecord txt{{"v", std::string(protocolVersion)}, {"s", salt_}};
    std::vector<platform::PskEntry> entries;
    for (const auto& id : friendIDs()) {
        const auto key = keys.load(id);
        // A friend whose key is not stored gets no tag and cannot connect until a later relisten
        // finds the key.
        if (!key) continue;
        auto tag = SocialCrypto::tag(*key, salt_);
        // Only the presence of the tag counts; dialFound never reads the "1".
        txt[tag] = "1";
        entries.push_back({*key, std::move(tag)});
    }
    // While a code is shown, its key is accepted under the name "pair", and the record carries the
    // id and nickname that joiners list.
    if (code_) {
        entries.push_back({SocialCrypto::pairKey(*code_), "pair"});
        txt["pair"] = "1";
        txt["id"] = myID;
        txt["nick"] = me().nickname;
    }
    if (entries.empty()) return;

    auto listener = network_.listen(std::move(entries));
    if (!listener) return;
    const std::weak_ptr<SocialNode> weak = weak_from_this();
    listener->setNewConnectionHandler([weak](std::shared_ptr<platform::PskConnection> connection) {
        if (const auto node = weak.lock()) node->accept(std::move(connection));
    });
    // A late failure of a listener already replaced must not take down the current one, hence the
    // comparison. The raw pointer is only compared, never followed.
    listener->setFailedHandler([weak, failed = listener.get()] {
        const auto node = weak.lock();
        if (!node || node->listener_.get() != failed) return;
        node->listener_.reset();
        node->advert_.reset();
    });
    listener_ = listener;
    if (bonjour && zeroconf_) {
        // Names are added and never removed, so a result that still lists an earlier advert of
        // ours is skipped too.
        myNames_.insert(serviceName_);
        advertise(txt, listener->port());
    }
    listener->start();
}

void SocialNode::advertise(const platform::TxtRecord& txt, std::uint16_t port) {
    auto onError = [weak = weak_from_this(), &queue = queue_, name = serviceName_, txt,
                    port](platform::ZeroconfAdvertError error) {
        if (error != platform::ZeroconfAdvertError::collision) return;
        // Another machine has the name: the same advert under a fresh one, once this handler is
        // done with the advert it belongs to.
        queue.post([weak, name, txt, port] {
            const auto node = weak.lock();
            // If relisten has chosen another name by now, this txt and port belong to an old
            // listener and the retry is dropped.
            if (!node || !node->listener_ || node->serviceName_ != name) return;
            node->serviceName_ = newServiceName();
            node->myNames_.insert(node->serviceName_);
            node->advertise(txt, port);
        });
    };
    advert_ = zeroconf_->advertise(serviceName_, std::string(serviceType), port, txt, std::move(onError));
}

void SocialNode::browse() {
    browser_ = zeroconf_->browse(std::string(serviceType),
                                 [weak = weak_from_this()](const std::vector<platform::ZeroconfResult>& results) {
                                     const auto node = weak.lock();
                                     if (!node) return;
                                     // Kept so that timers and redialNow can run dialFound again
                                     // without a new browse result.
                                     node->results_ = results;
                                     node->dialFound();
                                 });
}

void SocialNode::dialFound() {
    if (!running_) return;
    // Keys are loaded once here instead of once for each result.
    std::vector<std::pair<std::string, Bytes>> known;
    for (const auto& id : friendIDs()) {
        if (auto key = keys.load(id)) known.emplace_back(id, std::move(*key));
    }
    std::vector<NearbyMac> nearby;
    const auto results = results_;
    for (const auto& result : results) {
        if (myNames_.contains(result.service.name)) continue;
        // A result without a record, or with another or no version, is ignored altogether.
        if (!result.txt || value(*result.txt, "v") != protocolVersion) continue;
        const auto& txt = *result.txt;
        const auto id = value(txt, "id");
        // A machine showing a code is listed and then still checked for friend tags below, so one
        // result can do both.
        if (value(txt, "pair") == "1" && id && *id != myID) {
            auto nickname = SocialText::clean(value(txt, "nick").value_or(""), nicknameLength);
            if (nickname.empty()) nickname = tessel::L("친구");
            nearby.push_back({*id, std::move(nickname), result.endpoint()});
        }
        const auto salt = value(txt, "s");
        if (!salt) continue;
        for (const auto& [friendID, key] : known) {
            // Of two friends just one dials, or their links would cross: with ids "a" and "b", "a"
            // dials and "b" accepts. The salt is the other machine's, since its tags were made
            // with it.
            if (myID < friendID && txt.contains(SocialCrypto::tag(key, *salt))) {
                dial(friendID, result.endpoint(), *salt);
            }
        }
    }
    // Machines with equal nicknames keep their browse order.
    std::stable_sort(nearby.begin(), nearby.end(),
                     [](const NearbyMac& a, const NearbyMac& b) { return a.nickname < b.nickname; });
    // Reported even when empty, so the owner learns that the last machine is gone.
    onNearby(nearby);
}

bool SocialNode::send(const SocialMessage& message, const std::string& to) {
    const auto found = links_.find(to);
    if (found == links_.end()) return false;
    const auto& link = found->second;
    return link->ready() && !link->isPairing && link->send(message);
}

void SocialNode::drop(const std::string& id) {
    const auto found = links_.find(id);
    if (found == links_.end()) return;
    // The copy keeps the link alive while closed erases the map entry that found points to.
    const auto link = found->second;
    link->close(false);
}

std::optional<std::string> SocialNode::remoteHost(const std::string& id) const {
    const auto found = links_.find(id);
    if (found == links_.end()) return std::nullopt;
    return found->second->remoteHost();
}

std::string SocialNode::address(const platform::NetEndpoint& endpoint) { return endpoint.text(); }

// Handles of finished timers are swept on each call so the list does not grow without end. stop
// leaves the pending ones running, so work must check the node's state itself, as dialFound does
// with running_.
void SocialNode::later(double seconds, std::function<void(SocialNode&)> work) {
    std::erase_if(timers_, [](const platform::Cancellable& timer) { return !timer.pending(); });
    timers_.push_back(queue_.after(seconds, [weak = weak_from_this(), work = std::move(work)] {
        if (const auto node = weak.lock()) work(*node);
    }));
}

}  // namespace kettlemoor

// Mixes the same three fields that operator== compares, so equal machines hash equally. The shifts
// make the order of the fields count.
std::size_t std::hash<kettlemoor::NearbyMac>::operator()(const kettlemoor::NearbyMac& mac) const noexcept {
    const std::hash<std::string> text;
    std::size_t seed = text(mac.id);
    seed ^= text(mac.nickname) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= std::hash<platform::NetEndpoint>{}(mac.endpoint) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}
