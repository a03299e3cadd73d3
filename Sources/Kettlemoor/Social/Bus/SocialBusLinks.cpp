/*
 * Runs the hub's network node: up() builds it, ties its callbacks to the hub and starts it, and
 * down() undoes that. The callbacks lead to the message dispatch, to the pairing hooks and to the
 * handlers for links and new friends. Outgoing messages pass through send(), which relies on the
 * set of online ids that linkChanged() keeps. The user's own chat lines go to the outbox instead,
 * which is resumed when a link comes up.
 */
#include <algorithm>

#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double kLookDebounce = 2;
constexpr double kByeWait = 0.5;

}  // namespace

// A missing maker, or one that returns nothing, leaves the hub off: isOn is set only once there is
// a node.
void SocialBus::up() {
    if (!nodeMaker_) return;
    auto node = nodeMaker_(installID(), keys_);
    if (!node) return;
    // Every handler holds the hub weakly: a node outliving its hub calls nothing.
    const auto hub = [weak = std::weak_ptr<SocialBus*>(self_)]() -> SocialBus* {
        const auto self = weak.lock();
        return self ? *self : nullptr;
    };
    node->friendIDs = [hub] {
        std::vector<std::string> ids;
        if (const auto* bus = hub()) {
            for (const auto& friendRecord : bus->friends.get()) ids.push_back(friendRecord.id);
        }
        return ids;
    };
    node->me = [hub] {
        const auto* bus = hub();
        return bus ? SocialNode::Me{bus->nickname(), bus->myLook()} : SocialNode::Me{tessel::L("친구"), {}};
    };
    node->onOnline = [hub](const std::string& id, bool isUp) {
        if (auto* bus = hub()) bus->linkChanged(id, isUp);
    };
    node->onMessage = [hub](const std::string& id, const SocialMessage& message) {
        if (auto* bus = hub()) bus->received(message, id);
    };
    node->onUnreadable = [hub](const std::string& id) {
        if (auto* bus = hub()) bus->ignore(id);
    };
    node->onPairRequest = [hub](const PairHello& peer, const std::string& check, std::function<void(bool)> answer) {
        const auto* bus = hub();
        if (bus && bus->pairing_.request) {
            bus->pairing_.request(peer, check, std::move(answer));
        } else {
            // With nobody to ask, the request is refused at once instead of being left open.
            // answer is moved only in the other branch, so it can still be called here.
            answer(false);
        }
    };
    node->onPaired = [hub](const SocialFriend& friendRecord, const Bytes& key) {
        auto* bus = hub();
        // Tells the node whether friend and key were both kept; a hub that is gone counts as no.
        return bus && bus->added(friendRecord, key);
    };
    node->onPairFailed = [hub] {
        if (const auto* bus = hub(); bus && bus->pairing_.failed) bus->pairing_.failed();
    };
    node->onPairGuessed = [hub] {
        if (const auto* bus = hub(); bus && bus->pairing_.guessed) bus->pairing_.guessed();
    };
    node->onNearby = [hub](const std::vector<NearbyMac>& list) {
        if (auto* bus = hub()) bus->nearby.set(list);
    };
    node->onCode = [hub](const std::optional<std::string>& shown) {
        if (auto* bus = hub()) bus->code.set(shown);
    };

    node_ = std::move(node);
    isOn.set(true);
    // Started after the handlers are in place and node_ is set: a link that comes up makes
    // linkChanged() send a hello, and send() needs node_ for that.
    node_->start();

    // Each friend learns the present status from the hello, so only later changes are broadcast.
    statusSent_ = myStatus.get();
    bag_.push_back(myStatus.didChange.connect([this] {
        const OfficeStatus status = myStatus.get();
        if (status == statusSent_) return;
        statusSent_ = status;
        broadcast(SocialMessage::Status{shownToFriends(status)});
    }));
    lookDebounce_ = std::make_unique<platform::Debouncer>(queue_, kLookDebounce, [this] { sendLookIfChanged(); });
    if (features_.lookSettingsChanged) lookDebounce_->watch(*features_.lookSettingsChanged);
}

// The status connection and the debouncer go first, so neither can start a broadcast while the
// node stops. node_ is emptied before stop() runs, so a callback during the stop finds no node to
// send on. Without a node this only resets the published values.
void SocialBus::down() {
    bag_.clear();
    lookDebounce_.reset();
    if (auto node = std::move(node_)) node->stop();
    nearby.set({});
    code.set(std::nullopt);
    online.set({});
    isOn.set(false);
}

void SocialBus::linkChanged(const std::string& id, bool isUp) {
    auto ids = online.get();
    if (isUp) {
        ids.insert(id);
        // The id must be in online before the hello below, because send() refuses a node link
        // whose id is not there.
        online.set(std::move(ids));
        // Also up when a new link replaced the friend's live one: the version belongs to the link,
        // and the friend's hello on the new one is answered as on a first link.
        versions.erase(id);
        lastLook_ = myLook();
        send(SocialMessage::Hello{nickname(), *lastLook_, shownToFriends(myStatus.get()), protocolVersion}, id);
        // Comes after the hello, so the greeting is ahead of the lines the outbox sends again.
        outbox_.resume(id);
        return;
    }
    ids.erase(id);
    online.set(std::move(ids));
    versions.erase(id);
    if (features_.photoLinkDown) features_.photoLinkDown(id);
}

bool SocialBus::added(const SocialFriend& friendRecord, const Bytes& key) {
    auto before = friends.get();
    auto list = before;
    // Pairing again with a known friend replaces its record, so an id stays in the list once.
    std::erase_if(list, [&](const SocialFriend& known) { return known.id == friendRecord.id; });
    list.push_back(friendRecord);
    saveFriends(std::move(list));
    // The friend is on disk before its key goes into the keyring: an end between the two leaves
    // a friend without a key, whom the list shows and the user can remove, never a key that no
    // friend names.
    if (!defaults_->flush() || !keys_.save || !keys_.save(key, friendRecord.id)) {
        // Puts back the whole earlier list, including the old record of a friend that was being
        // paired again.
        saveFriends(std::move(before));
        return false;
    }
    const auto& name = friendRecord.nickname;
    if (features_.say) features_.say(tessel::L("%@%@ 친구가 됐어요", name, koreanPiece(particle(name, "과", "와"))));
    return true;
}

// False when the message cannot be encoded or the friend has no live link. A link_ that is set
// takes the JSON text in place of the node and skips the online test.
bool SocialBus::send(const SocialMessage& message, const std::string& to) const {
    const auto json = message.encode();
    if (!json) return false;
    if (link_) return link_(to, *json);
    // The node's live links are the online friends' links, each ready and not pairing.
    if (!node_ || !online.get().contains(to)) return false;
    return node_->send(message, to);
}

void SocialBus::broadcast(const SocialMessage& message) const {
    // Results are not looked at: a friend whose link is down gets the present look and status with
    // the next hello.
    for (const auto& id : online.get()) send(message, id);
}

// Refuses an empty line or an offline friend before anything is appended. True means that the
// outbox has the line, not that it arrived.
bool SocialBus::chat(std::string_view text, const std::string& to) {
    auto line = SocialText::clean(text, chatMax);
    if (line.empty() || !online.get().contains(to)) return false;
    ChatOutbox::Line own{platform::newUUID(), std::move(line)};
    // The log and the outbox get the same id. This call comes first because own is moved away on
    // the next line.
    if (features_.appendOwnChat) features_.appendOwnChat(to, own.id, own.text);
    outbox_.post(to, std::move(own));
    return true;
}

FriendLook SocialBus::myLook() const { return features_.myLook ? features_.myLook() : FriendLook{}; }

void SocialBus::sendLookIfChanged() {
    auto look = myLook();
    if (lastLook_ == look) return;
    lastLook_ = look;
    broadcast(SocialMessage::Look{std::move(look)});
}

void SocialBus::forget(const std::string& id, bool tell) {
    if (tell) send(SocialMessage::Bye{}, id);
    // The wait lets the Bye leave before forgetNow() drops the link. The id is captured by value,
    // since the caller's string may be gone when the call runs.
    later(tell ? kByeWait : 0, [id](SocialBus& bus) { bus.forgetNow(id); });
}

// The key goes before the record, the reverse of added(): an end between the two again leaves a
// friend without a key, not a key without a friend.
void SocialBus::forgetNow(const std::string& id) {
    if (keys_.remove) keys_.remove(id);
    auto list = friends.get();
    std::erase_if(list, [&](const SocialFriend& known) { return known.id == id; });
    saveFriends(std::move(list));
    if (unread.get().contains(id)) {
        auto marks = unread.get();
        marks.erase(id);
        unread.set(std::move(marks));
    }
    if (features_.removeChat) features_.removeChat(id);
    outbox_.forget(id);
    seenLines_.erase(id);
    if (node_) {
        node_->drop(id);
        // Follows saveFriends(), so the node's friendIDs callback no longer names this friend.
        node_->relisten();
    }
}

}  // namespace kettlemoor
