// Pairing: the host shows a code, the joiner types it; the code keys the TLS link, over which the
// two exchange X25519 keys in commit-and-reveal order and derive the friend key. Both users compare
// the check number of that key before either side stores it.
#include <algorithm>
#include <span>
#include <vector>

#include "Kettlemoor/Social/Core/PairSession.hpp"
#include "Kettlemoor/Social/Core/SocialCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "Platform/Text.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr double codeLife = 120;  // seconds a shown code, and a join, last
constexpr double closeAfterFinish = 1;
constexpr int triesThatReplaceTheCode = 3;
constexpr int triesThatEndPairing = 6;
constexpr std::size_t maxPeerID = 64;
constexpr std::size_t maxNickname = 16;

// A view, not a copy: text must outlive the span.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string textOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::string SocialNode::showCode() {
    code_ = SocialCrypto::newCode();
    // Reset only here, not when wrongTry replaces the code, so tries add up over the replacements.
    codeTries_ = 0;
    strikes_.clear();
    codeTimer_ = queue_.after(codeLife, [weak = weak_from_this()] {
        if (const auto node = weak.lock()) node->endPairing();
    });
    // Needs code_ to be set, as it adds the "pair" entry for it.
    relisten();
    // A copy, since the owner's handler may end the pairing and empty code_ before the return.
    const std::string shown = *code_;
    onCode(shown);
    return shown;
}

void SocialNode::endPairing() {
    codeTimer_.cancel();
    if (!code_) return;
    // Emptied before the closes and relisten: a nested call then returns early, closes count no
    // wrong tries, and the new listener has no "pair" entry.
    code_.reset();
    strikes_.clear();
    std::vector<std::shared_ptr<SocialLink>> unfinished;
    // A finished link stays for its delayed close. The links are collected first because closed
    // edits pending_.
    for (const auto& link : pending_)
        if (link->isPairing && (!link->pairing || !link->pairing->done)) unfinished.push_back(link);
    for (const auto& link : unfinished) link->close(false);
    relisten();
    onCode(std::nullopt);
}

void SocialNode::join(const platform::NetEndpoint& endpoint, const std::string& id, const std::string& code) {
    // Must come before joining_ is overwritten, since closed reports the failure only for the link
    // in joining_.
    if (const auto old = joining_) old->close(false);  // reports the old pairing failed

    // Dials under the name "pair" with the code's key, matching the entry relisten adds on the
    // host. The link never enters pending_; joining_ owns it.
    auto link = SocialLink::dial(network_, endpoint, "pair", std::nullopt, SocialCrypto::pairKey(code), clock_);
    link->isPairing = true;
    link->pairing = std::make_shared<PairSession>(code, id);
    joining_ = link;
    wire(*link);
    const Me self = me();
    // The hello carries the hash of the public key, not the key. The host sends its own key before
    // seeing ours, and the hash stops us from choosing ours afterwards.
    link->firstPair = PairStep::hello(
        {myID, self.nickname, self.look, textOf(SocialCrypto::sha256(link->pairing->priv.publicKey()))});
    link->start();

    // Also ends a join that is connected but still waits for an answer. After finish, joining_ is
    // empty and this does nothing.
    later(codeLife, [weak = std::weak_ptr<SocialLink>(link)](SocialNode& node) {
        const auto joined = weak.lock();
        if (joined && node.joining_ == joined && !joined->isClosed()) joined->close(false);
    });
}

bool SocialNode::acceptablePeer(const std::string& id) const {
    // The limit counts characters, not bytes.
    if (id.empty() || platform::text::characterCount(id) > maxPeerID || id == myID) return false;
    const auto friends = friendIDs();
    // A known friend is refused, so a pairing cannot replace the key already kept for it.
    return std::find(friends.begin(), friends.end(), id) == friends.end();
}

// Expects hello, reveal, then yes; a step out of order or repeated closes the link.
void SocialNode::hostStep(SocialLink& link, const PairStep& step) {
    if (const auto* hello = step.as<PairStep::Hello>()) {
        const PairHello& peer = hello->hello;
        // pub holds the joiner's hash here, not yet a key, and must have the length of one.
        if (link.pairing || !code_ || !link.pairCode || !acceptablePeer(peer.id) ||
            peer.pub.size() != SocialCrypto::keySize)
            return link.close(false);
        // The code this link proved: a third wrong try elsewhere may have replaced the shown one.
        auto session = std::make_shared<PairSession>(*link.pairCode, std::nullopt);
        session->peer = peer;
        session->commit = Bytes(peer.pub.begin(), peer.pub.end());
        link.pairing = session;
        const Me self = me();
        // Our real key goes out only once the joiner's hash is stored in the session.
        link.sendPair(PairStep::hello({myID, self.nickname, self.look, textOf(session->priv.publicKey())}));
    } else if (const auto* reveal = step.as<PairStep::Reveal>()) {
        const auto session = link.pairing;
        // The revealed key must hash to the stored commitment. A key already in the session means
        // a second reveal.
        if (!session || session->key || !session->peer || !session->commit ||
            !SocialCrypto::sameBytes(SocialCrypto::sha256(bytesOf(reveal->pub)), *session->commit))
            return link.close(false);
        auto key = agree(*session, reveal->pub, session->peer->id);
        if (!key) return link.close(false);
        session->key = std::move(key);
        ask(link);
    } else {
        theirYes(link);
    }
}

void SocialNode::joinerStep(SocialLink& link, const PairStep& step) {
    // Steps from a join that was replaced or has ended are refused.
    if (joining_.get() != &link || !link.pairing) return link.close(false);
    const auto session = link.pairing;
    if (const auto* hello = step.as<PairStep::Hello>()) {
        const PairHello& peer = hello->hello;
        // The host must have the id it advertised, and a second hello is refused because peer is
        // already set.
        if (session->peer || (session->expect && peer.id != *session->expect) || !acceptablePeer(peer.id))
            return link.close(false);
        auto key = agree(*session, peer.pub, peer.id);
        if (!key) return link.close(false);
        session->peer = peer;
        session->key = std::move(key);
        // Sent before the user is asked, so our yes can never overtake the key it refers to.
        link.sendPair(PairStep::reveal(textOf(session->priv.publicKey())));
        ask(link);
    } else if (step.as<PairStep::Reveal>()) {
        // Only the joiner reveals; a host has no such step to send.
        link.close(false);
    } else {
        theirYes(link);
    }
}

std::optional<Bytes> SocialNode::agree(const PairSession& session, const std::string& peerPublic,
                                       const std::string& peerID) const {
    const auto shared = session.priv.shared(bytesOf(peerPublic));
    if (!shared) return std::nullopt;
    // Each side puts its own id first, yet both need the same key, so the result must not depend
    // on that order.
    return SocialCrypto::friendKey(*shared, session.code, {myID, peerID});
}

void SocialNode::ask(SocialLink& link) {
    const auto session = link.pairing;
    if (!session || !session->peer || !session->key) return;
    // The user may answer long after the link or node is gone, so both are held weakly and checked
    // again.
    auto answer = [weakNode = weak_from_this(), weakLink = link.weak_from_this()](bool yes) {
        const auto node = weakNode.lock();
        const auto asked = weakLink.lock();
        if (!node || !asked || asked->isClosed()) return;
        if (!yes) return asked->close(false);
        asked->pairing->mine = true;
        // Our yes goes out before finish, which may close the link at once if saving fails.
        asked->sendPair(PairStep::yes());
        node->finish(*asked);
    };
    onPairRequest(*session->peer, SocialCrypto::check(*session->key), std::move(answer));
}

void SocialNode::theirYes(SocialLink& link) {
    const auto session = link.pairing;
    // A yes counts once, and only after the key exists. It may come before our own user's answer;
    // finish then returns and waits for it.
    if (!session || !session->key || session->theirs) return link.close(false);
    session->theirs = true;
    finish(link);
}

// Called after either yes, and goes on only at the second. done then keeps it from running twice.
void SocialNode::finish(SocialLink& link) {
    const auto session = link.pairing;
    if (!session || !session->mine || !session->theirs || session->done || !session->peer || !session->key) return;
    // Set before endPairing, which spares links that are done.
    session->done = true;
    // With joining_ cleared, the later close is not reported as a failed pairing, so a failed save
    // has to report it below.
    if (joining_.get() == &link) joining_.reset();
    if (link.role() == SocialLink::Role::listener) endPairing();  // the finished link stays open
    if (!save(*session->peer, *session->key)) {
        link.close(false);
        onPairFailed();
        return;
    }
    // Holds the link: the joiner's is no longer anyone else's, and its last step must still go out.
    later(closeAfterFinish, [finished = link.shared_from_this()](SocialNode&) { finished->close(false); });
}

bool SocialNode::save(const PairHello& peer, const Bytes& key) {
    std::string nickname = SocialText::clean(peer.nickname, maxNickname);
    if (nickname.empty()) nickname = tessel::L("친구");
    const SocialFriend paired{peer.id, nickname, MeetLook::received(peer.look), OfficeStatus::working, clock_.now()};
    // The owner must have stored the key before relisten, which loads it to advertise the new
    // friend's tag; dialFound then dials if our id sorts first.
    if (!onPaired(paired, key)) return false;
    relisten();
    dialFound();
    return true;
}

void SocialNode::wrongTry(const std::string& from) {
    if (!code_) return;
    Strike& strike = strikes_[from];
    strike.count += 1;
    // With a backoff of 2, the first strike of an address blocks it for 2 s, the second for 4 s
    // and the third for 6 s.
    strike.until = clock_.uptime() + strike.count * backoff;
    codeTries_ += 1;
    // Tries from all addresses count together: the third replaces the code, and the sixth ends the
    // pairing here before the test below is reached.
    if (codeTries_ >= triesThatEndPairing) {
        endPairing();
        onPairGuessed();
        return;
    }
    if (codeTries_ % triesThatReplaceTheCode == 0) {
        // The timer from showCode keeps running, so the new code gets only what is left of the 120
        // s.
        code_ = SocialCrypto::newCode();
        relisten();
        onCode(*code_);
    }
}

}  // namespace kettlemoor
