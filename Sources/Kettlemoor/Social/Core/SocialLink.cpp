/*
 * Runs one link from connection to close. The factories wrap a connection, start() lets its states
 * in, and the ready state leads to open(), where the dialer sends its proof and the listener waits
 * for one. From then on readFrame and handle call each other in turn, one frame at a time, and
 * handle passes decoded steps or messages to the owner's callbacks. Those callbacks may close the
 * link, so isClosed_ is tested again after them. Set the callbacks and the pairing fields before
 * start().
 */
#include "Kettlemoor/Social/Core/SocialLink.hpp"

#include <string_view>
#include <utility>

#include "Kettlemoor/Social/Core/SocialWire.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t exporterSize = 32;

// A view into body without a copy; it must not outlive it.
std::string_view textOf(const Bytes& body) {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

}  // namespace

SocialLink::SocialLink(std::shared_ptr<platform::PskConnection> connection, Role role, const platform::Clock& clock)
    : conn_(std::move(connection)), role_(role), clock_(clock) {}

std::shared_ptr<SocialLink> SocialLink::dial(platform::PskNetwork& network, const platform::NetEndpoint& endpoint,
                                             const std::string& identity, std::optional<std::string> friendID,
                                             Bytes key, const platform::Clock& clock) {
    // The key serves twice, as the pre-shared key of the handshake and later for the proof in
    // open(), so it is passed on here before it is moved into key_.
    auto connection = network.dial(endpoint, platform::PskEntry{key, identity});
    // The constructor is private, which rules out make_shared. The link has to be owned by a
    // shared_ptr, since its handlers rely on weak_from_this().
    std::shared_ptr<SocialLink> link(new SocialLink(std::move(connection), Role::dialer, clock));
    link->friendID = std::move(friendID);
    link->key_ = std::move(key);
    return link;
}

std::shared_ptr<SocialLink> SocialLink::accepted(std::shared_ptr<platform::PskConnection> connection,
                                                 const platform::Clock& clock) {
    std::shared_ptr<SocialLink> link(new SocialLink(std::move(connection), Role::listener, clock));
    link->since_ = clock.uptime();
    return link;
}

platform::NetEndpoint SocialLink::endpoint() const { return conn_->endpoint(); }

std::optional<std::string> SocialLink::remoteHost() const {
    if (auto host = conn_->remoteHost()) return host;
    if (const auto& own = conn_->endpoint(); !own.host.empty()) return own.host;
    return std::nullopt;
}

std::optional<Bytes> SocialLink::exporter(platform::PskConnection& connection) {
    auto secret = connection.exportKeyingMaterial(SocialCrypto::exporterLabel, exporterSize);
    // A secret of another length counts as none, and open() then closes the link.
    if (!secret || secret->size() != exporterSize) return std::nullopt;
    return secret;
}

void SocialLink::start() {
    // Installed before the connection starts so that no state change is missed. A strong capture
    // would make the link and its connection keep each other alive.
    conn_->setStateHandler([weak = weak_from_this()](platform::PskConnection::State state, bool badRecordMac) {
        if (auto self = weak.lock()) self->stateChanged(state, badRecordMac);
    });
    conn_->start();
}

void SocialLink::stateChanged(platform::PskConnection::State state, bool badRecordMac) {
    using State = platform::PskConnection::State;
    switch (state) {
    case State::setup:
    case State::preparing:
        break;
    case State::ready:
        open();
        break;
    case State::failed:
        // A handshake that could not decrypt the peer's records is what a wrong pre-shared key
        // looks like; after ready the same error is an ordinary fault.
        close(!ready_ && badRecordMac);
        break;
    case State::waiting:
    case State::cancelled:
        close(false);
        break;
    }
}

void SocialLink::open() {
    const auto secret = exporter(*conn_);
    if (!secret) return close(false);
    if (role_ == Role::dialer && key_) {
        // The proof has to be the first frame, because the listener takes whatever comes first as
        // the proof; firstPair may only follow it.
        sendFrame(SocialWire::frame(SocialCrypto::proof(*key_, *secret)));
        ready_ = true;
        // sendPair does nothing unless isPairing is set, so a joiner's owner sets both before the
        // link becomes ready.
        if (firstPair) sendPair(*firstPair);
        if (!isPairing && onReady) onReady(*this);
        if (!isClosed_) readFrame(&SocialLink::handle);
        return;
    }
    // The handler keeps its own copy of the secret, so the proof is checked against the session it
    // arrived on.
    readFrame([exporter = *secret](SocialLink& link, const Bytes& proof) { link.identified(proof, exporter); });
}

// The identifier's answer is either a friend id or the reserved word "pair", which turns this into
// a pairing link. No answer, or no identify callback, closes the link before it was ever ready.
void SocialLink::identified(const Bytes& proof, const Bytes& exporter) {
    const auto who = identify ? identify(proof, exporter) : std::nullopt;
    if (!who) return close(false);
    if (*who == "pair") {
        isPairing = true;
        friendID.reset();
    } else {
        isPairing = false;
        friendID = *who;
    }
    ready_ = true;
    if (!isPairing && onReady) onReady(*this);
    if (!isClosed_) readFrame(&SocialLink::handle);
}

// Reads the length, then exactly that many bytes, and hands the body over. For a body of 5 bytes
// the header is 00 00 00 05 and the second receive asks for 5. It reads one frame only; the
// handler has to ask for the next.
void SocialLink::readFrame(FrameHandler handler) {
    conn_->receive(SocialWire::headerSize, [weak = weak_from_this(), handler](std::optional<Bytes> header) {
        const auto self = weak.lock();
        // A receive may still complete after close(), which only removes the state handler, so
        // both callbacks test isClosed_ themselves.
        if (!self || self->isClosed_) return;
        const auto length = header ? SocialWire::length(*header) : std::nullopt;
        if (!length) return self->close(false);
        if (*length == 0) return handler(*self, {});
        self->conn_->receive(*length, [weak, handler, length = *length](std::optional<Bytes> body) {
            const auto link = weak.lock();
            if (!link || link->isClosed_) return;
            if (!body || body->size() != length) return link->close(false);
            handler(*link, *body);
        });
    });
}

void SocialLink::handle(const Bytes& body) {
    if (isClosed_) return;
    if (isPairing) {
        const auto step = PairStep::decode(textOf(body));
        if (!step) return close(false);
        if (onPair) onPair(*this, *step);
    } else {
        const auto decoded = SocialMessage::decode(textOf(body));
        if (!decoded) {
            // Reported before the link may close, so the owner hears of the bad frame ahead of
            // onClose.
            if (onUnreadable) onUnreadable(*this);
            if (!decoded.keepsLink) return close(false);
        } else if (limit_.allow(*decoded.message, clock_.uptime()) && onMessage) {
            onMessage(*this, *decoded.message);
        }
    }
    if (!isClosed_) readFrame(&SocialLink::handle);
}

// Call it once the link is ready: an earlier frame would reach the listener in place of the proof.
bool SocialLink::send(const SocialMessage& message) {
    const auto json = message.encode();
    return json && sendFrame(SocialWire::frame(*json));
}

void SocialLink::sendPair(const PairStep& step) {
    if (!isPairing) return;
    if (const auto json = step.encode()) sendFrame(SocialWire::frame(*json));
}

// SocialWire::frame gives none for a body over 65,536 bytes: the peer would close the link on it
// (and, for a hello, again on every redial), so such a body is never sent.
bool SocialLink::sendFrame(std::optional<Bytes> frame) {
    if (!frame || isClosed_) return false;
    conn_->send(std::move(*frame));
    return true;
}

void SocialLink::close(bool wrongKey) {
    if (isClosed_) return;
    // Set before anything else, so that a close() called again from cancel() or onClose returns at
    // once.
    isClosed_ = true;
    const auto keepAlive = weak_from_this().lock();  // the owner may let go of the link in onClose
    conn_->setStateHandler({});
    conn_->cancel();
    // Called through a copy, so the owner can reset onClose from inside the callback without
    // destroying the function that is running.
    if (const auto report = onClose) report(*this, wrongKey);
}

}  // namespace kettlemoor
