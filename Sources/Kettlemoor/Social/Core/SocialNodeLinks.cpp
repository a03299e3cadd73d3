/*
 * Takes links from connection to close. dial and accept each create a link, wire its handlers,
 * hold it in pending_, start it and give it ten seconds to become ready. linked then moves it to
 * links_ under the friend's id, replacing an older one, and closed removes it and schedules
 * dialFound to try again. dialing_ keeps a second dial from going to the same endpoint, and
 * dialFails_ counts failures in a row for the back-off.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "Kettlemoor/Social/Core/SocialNode.hpp"

namespace kettlemoor {

namespace {

constexpr double readyWithin = 10;
constexpr double redialAfterLive = 3;
constexpr std::size_t unreadyPerAddress = 2;
constexpr std::size_t unreadyInAll = 8;

// Seconds before the next dial of a friend after `failures` failed dials in a row.
double redialAfterFailures(int failures) {
    // Gives 3, 6, 12, 24 and 48 s for 0 to 4 failures, then 60 s, as 96 is cut off. The inner min
    // keeps the power small however long the row gets.
    return std::min(3.0 * std::pow(2.0, std::min(failures, 5)), 60.0);
}

}  // namespace

void SocialNode::dial(const std::string& id, const platform::NetEndpoint& endpoint, const std::string& salt) {
    if (!running_ || links_.contains(id) || dialing_.contains(endpoint)) return;
    const auto key = keys.load(id);
    if (!key) return;
    // Released by linked or closed; until then further dials to this endpoint return early.
    dialing_.insert(endpoint);
    auto link = SocialLink::dial(network_, endpoint, SocialCrypto::tag(*key, salt), id, *key, clock_);
    // Handlers and the pending_ entry come before start, so that linked and closed find both in
    // place.
    wire(*link);
    pending_.push_back(link);
    link->start();
    closeUnlessReadySoon(link);
}

void SocialNode::redialNow() {
    if (!running_) return;
    // A copy, because closed erases from pending_ during the loop.
    const auto waiting = pending_;
    for (const auto& link : waiting) {
        // Closing also frees the endpoint in dialing_, without which dial would refuse it below.
        // Accepted links are left alone.
        if (link->role() == SocialLink::Role::dialer && !link->ready() && !link->isClosed()) link->close(false);
    }
    // Comes after the closes, since each of them counts as one more failure.
    dialFails_.clear();
    dialFound();
}

void SocialNode::accept(std::shared_ptr<platform::PskConnection> connection) {
    const auto host = address(connection->endpoint());
    // Blocking by address applies only while a code is shown; friends connect unhindered
    // otherwise.
    if (code_) {
        const auto strike = strikes_.find(host);
        if (strike != strikes_.end() && strike->second.until > clock_.uptime()) return connection->cancel();
    }
    std::vector<std::shared_ptr<SocialLink>> unready;
    std::copy_if(pending_.begin(), pending_.end(), std::back_inserter(unready), [](const auto& link) {
        return link->role() == SocialLink::Role::listener && !link->ready();
    });
    const auto fromHost = std::count_if(unready.begin(), unready.end(),
                                        [&host](const auto& link) { return address(link->endpoint()) == host; });
    // With two unready links from this host already waiting, a third is refused.
    if (static_cast<std::size_t>(fromHost) >= unreadyPerAddress) return connection->cancel();
    if (unready.size() >= unreadyInAll) {
        // The eight waiting links are in a separate list, so closed may edit pending_ here.
        const auto oldest = std::min_element(unready.begin(), unready.end(),
                                             [](const auto& a, const auto& b) { return a->since() < b->since(); });
        (*oldest)->close(true);  // counts as a wrong try while a code is shown
    }

    auto link = SocialLink::accepted(std::move(connection), clock_);
    // The code is copied as it stands now: this link is checked against it even if wrongTry
    // replaces the shown one before the proof arrives. The link is held weakly because it stores
    // this function itself.
    link->identify = [weak = weak_from_this(), weakLink = std::weak_ptr<SocialLink>(link),
                      code = code_](const Bytes& proof, const Bytes& exporter) {
        const auto node = weak.lock();
        auto named = node ? node->identify(code, proof, exporter) : std::nullopt;
        if (const auto proved = weakLink.lock(); proved && named == std::optional<std::string>("pair"))
            proved->pairCode = code;
        return named;
    };
    wire(*link);
    pending_.push_back(link);
    link->start();
    closeUnlessReadySoon(link);
}

// Recomputes the proof over the same exporter bytes for the code's key first and then for each
// friend's stored key; the one that matches names the peer. nullopt means no key fits.
std::optional<std::string> SocialNode::identify(const std::optional<std::string>& code, const Bytes& proof,
                                                const Bytes& exporter) const {
    if (code && SocialCrypto::sameBytes(proof, SocialCrypto::proof(SocialCrypto::pairKey(*code), exporter))) {
        return "pair";
    }
    for (const auto& id : friendIDs()) {
        const auto key = keys.load(id);
        if (key && SocialCrypto::sameBytes(proof, SocialCrypto::proof(*key, exporter))) return id;
    }
    return std::nullopt;
}

void SocialNode::wire(SocialLink& link) {
    // The node owns its links, so a strong reference in their handlers would keep both alive for
    // good.
    const std::weak_ptr<SocialNode> weak = weak_from_this();
    link.onReady = [weak](SocialLink& ready) {
        if (const auto node = weak.lock()) node->linked(ready);
    };
    link.onMessage = [weak](SocialLink& from, const SocialMessage& message) {
        const auto node = weak.lock();
        if (!node || !from.friendID) return;
        const auto live = node->links_.find(*from.friendID);
        // Only the friend's current link may speak for it; messages from a pending or replaced
        // link are dropped.
        if (live != node->links_.end() && live->second.get() == &from) node->onMessage(*from.friendID, message);
    };
    link.onUnreadable = [weak](SocialLink& from) {
        const auto node = weak.lock();
        if (!node || !from.friendID) return;
        const auto live = node->links_.find(*from.friendID);
        if (live != node->links_.end() && live->second.get() == &from) node->onUnreadable(*from.friendID);
    };
    link.onPair = [weak](SocialLink& from, const PairStep& step) {
        const auto node = weak.lock();
        if (!node) return;
        if (from.role() == SocialLink::Role::listener) {
            node->hostStep(from, step);
        } else {
            node->joinerStep(from, step);
        }
    };
    link.onClose = [weak](SocialLink& closing, bool wrongKey) {
        if (const auto node = weak.lock()) node->closed(closing, wrongKey);
    };
}

void SocialNode::linked(SocialLink& link) {
    if (!link.friendID) return;
    const auto id = *link.friendID;
    // Taken before removePending, which may drop the last other owner.
    auto live = link.shared_from_this();
    removePending(link);
    dialing_.erase(link.endpoint());
    dialFails_.erase(id);
    const auto old = std::exchange(links_[id], std::move(live));
    // The new link is already in links_ at this point, so the friend is never without one.
    if (old && old.get() != &link) {
        // The friend stays online on the new link: the old one goes without an offline report.
        old->onClose = nullptr;
        old->close(false);
    }
    // Reported for a replacing link too: the friend's copy dialed again because its end of the
    // old link is gone, and it waits for the greeting on the new one.
    if (old.get() != &link) onOnline(id, true);
}

void SocialNode::closed(SocialLink& link, bool wrongKey) {
    // The steps below release the node's references, yet link is still read afterwards.
    const auto keepAlive = link.shared_from_this();
    removePending(link);
    if (link.role() == SocialLink::Role::listener && wrongKey && code_) wrongTry(address(link.endpoint()));
    if (joining_.get() == &link) {
        // Reset before the report, so the owner can begin another join from the callback.
        joining_.reset();
        onPairFailed();
    }
    if (link.role() == SocialLink::Role::dialer) dialing_.erase(link.endpoint());
    if (!link.friendID) return;
    const auto id = *link.friendID;

    // Only the loss of the current link takes the friend offline. It is looked for again after 3
    // s, with no back-off.
    if (const auto live = links_.find(id); live != links_.end() && live->second.get() == &link) {
        links_.erase(live);
        onOnline(id, false);
        if (running_) later(redialAfterLive, [](SocialNode& node) { node.dialFound(); });
        return;
    }
    if (running_ && link.role() == SocialLink::Role::dialer && !links_.contains(id)) {
        // The count before the increment is used, so the first failure waits 3 s and the second 6
        // s.
        const int failures = dialFails_[id]++;
        later(redialAfterFailures(failures), [](SocialNode& node) { node.dialFound(); });
    }
}

void SocialNode::closeUnlessReadySoon(const std::shared_ptr<SocialLink>& link) {
    // Held weakly, so the timer does not prolong the life of a link that has already gone.
    later(readyWithin, [weak = std::weak_ptr<SocialLink>(link)](SocialNode&) {
        const auto waiting = weak.lock();
        if (waiting && !waiting->ready() && !waiting->isClosed()) waiting->close(false);
    });
}

void SocialNode::removePending(const SocialLink& link) {
    std::erase_if(pending_, [&link](const auto& waiting) { return waiting.get() == &link; });
}

}  // namespace kettlemoor
