#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/Core/SocialRateLimit.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Net/PskNet.hpp"

namespace kettlemoor {

class PairSession;

// One TLS connection with another copy of the program, dialed or accepted. Every frame is a 4-byte
// big-endian length and a body; the dialer's first frame proves the link key, every later frame
// is one JSON document: a SocialMessage on a friend link, a PairStep on a pairing link. Any fault
// of the connection or of the data closes the link, once; the owner learns of it through onClose.
// Main thread only. The connection's handlers hold the link weakly.
class SocialLink : public std::enable_shared_from_this<SocialLink> {
public:
    enum class Role { dialer, listener };

    // Proves the key to whoever identifies the first frame's body and the session's exporter.
    using Identify = std::function<std::optional<std::string>(const Bytes& proof, const Bytes& exporter)>;

    // An outgoing link to endpoint with the one pre-shared key (key, identity). friendID is none on
    // a pairing link. Nothing happens before start().
    static std::shared_ptr<SocialLink> dial(platform::PskNetwork& network, const platform::NetEndpoint& endpoint,
                                            const std::string& identity, std::optional<std::string> friendID,
                                            Bytes key, const platform::Clock& clock);
    // A link around an incoming connection; since() is the uptime of now.
    static std::shared_ptr<SocialLink> accepted(std::shared_ptr<platform::PskConnection> connection,
                                                const platform::Clock& clock);

    SocialLink(const SocialLink&) = delete;
    SocialLink& operator=(const SocialLink&) = delete;

    Role role() const { return role_; }
    // The proof was sent (dialer) or identified (listener). Never goes back.
    bool ready() const { return ready_; }
    bool isClosed() const { return isClosed_; }
    // Uptime when the connection was accepted; 0 for dialed links.
    double since() const { return since_; }
    // Where a dialed link goes, or where an accepted connection came from.
    platform::NetEndpoint endpoint() const;
    // The peer's host, or none.
    std::optional<std::string> remoteHost() const;

    // Set on dialing a friend, or by identification; none on pairing links.
    std::optional<std::string> friendID;
    bool isPairing = false;
    // Listener pairing links: the code the dialer proved, which a replaced code must not change.
    std::optional<std::string> pairCode;
    // Listener only; unset names no key.
    Identify identify;
    // The owner's callbacks; unset ones do nothing.
    std::function<void(SocialLink&)> onReady;  // ready, and a friend link
    std::function<void(SocialLink&, const SocialMessage&)> onMessage;
    // A frame on a friend link that is no message this copy can read; the link drops it, and
    // closes when the frame is not even one JSON object with one member.
    std::function<void(SocialLink&)> onUnreadable;
    std::function<void(SocialLink&, const PairStep&)> onPair;
    std::function<void(SocialLink&, bool wrongKey)> onClose;
    // The step a joiner sends right after its proof.
    std::optional<PairStep> firstPair;
    std::shared_ptr<PairSession> pairing;

    // Installs the connection's state handler and starts it.
    void start();
    // One message as one frame; false (nothing sent) when it does not encode or fit in a frame, or
    // the link is closed.
    bool send(const SocialMessage& message);
    // One step as one frame; nothing unless this is a pairing link.
    void sendPair(const PairStep& step);
    // Closes the link once and reports it; later calls do nothing.
    void close(bool wrongKey);

    // The session's 32-byte exporter secret, or none.
    static std::optional<Bytes> exporter(platform::PskConnection& connection);

private:
    SocialLink(std::shared_ptr<platform::PskConnection> connection, Role role, const platform::Clock& clock);

    using FrameHandler = std::function<void(SocialLink&, const Bytes& body)>;
    void stateChanged(platform::PskConnection::State state, bool badRecordMac);
    void open();
    void identified(const Bytes& proof, const Bytes& exporter);
    void readFrame(FrameHandler handler);
    void handle(const Bytes& body);
    bool sendFrame(std::optional<Bytes> frame);

    std::shared_ptr<platform::PskConnection> conn_;
    Role role_;
    const platform::Clock& clock_;
    std::optional<Bytes> key_;
    SocialRateLimit limit_;
    bool ready_ = false;
    bool isClosed_ = false;
    double since_ = 0;
};

}  // namespace kettlemoor
