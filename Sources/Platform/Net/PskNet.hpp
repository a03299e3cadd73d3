#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The zeroconf service an endpoint was found as.
struct NetService {
    std::string name;
    std::string type;    // "_bramblewick._tcp"
    std::string domain;  // "local"
    int interfaceIndex = 0;  // 0: any interface
    friend auto operator<=>(const NetService&, const NetService&) = default;
};

// Where a connection goes (dialing) or comes from (accepted): a host and a port, and for a dialed
// service also the zeroconf service it was found as.
struct NetEndpoint {
    // A numeric IPv4 or IPv6 address, without brackets (the production network resolves no host
    // names). A link-local IPv6 address may carry its zone as "%<interface index or name>";
    // without one, the service's interface index is used.
    std::string host;
    std::uint16_t port = 0;
    std::optional<NetService> service;

    // The host when there is one, else the service's full name: the text by which peers are
    // counted and blocked per address.
    std::string text() const;

    friend auto operator<=>(const NetEndpoint&, const NetEndpoint&) = default;
};

// One pre-shared key and the identity a dialer presents for it.
struct PskEntry {
    std::vector<std::uint8_t> key;
    std::string identity;
    friend bool operator==(const PskEntry&, const PskEntry&) = default;
};

// One TLS-over-TCP connection authenticated by a pre-shared key: TLS 1.2 only, the single suite
// ECDHE-PSK-CHACHA20-POLY1305 (0xCCAC), TCP keepalive after 30 s idle, a failure after 10 s of
// unacknowledged data or an unanswered keepalive, a 5 s connect timeout.
// Every handler runs on the main thread, never inside the call that caused it. The owner may drop
// its last reference to the connection inside any handler.
class PskConnection {
public:
    enum class State { setup, preparing, waiting, ready, failed, cancelled };
    // badRecordMac is only ever true with `failed`: the handshake failed because this side could
    // not decrypt the peer's records (a bad record MAC), which is what a different pre-shared key
    // under a known identity looks like to the accepting side. An unknown identity, and every
    // failure the dialer sees, leave it false.
    using StateHandler = std::function<void(State, bool badRecordMac)>;
    // The bytes asked for, or none on an error, the end of the stream or a short read.
    using ReceiveHandler = std::function<void(std::optional<std::vector<std::uint8_t>>)>;

    virtual ~PskConnection() = default;

    // An empty handler removes the current one. States move forward only: preparing on start(),
    // then ready, waiting (the peer cannot be reached: refused or unreachable; the connection
    // stays idle until cancelled) or failed; a ready connection may still fail (a reset, say),
    // while the peer closing it only ends the stream. Cancelled only after cancel().
    virtual void setStateHandler(StateHandler handler) = 0;
    // Starts connecting (dialed) or the handshake (accepted). Only the first call counts.
    virtual void start() = 0;
    // Sends one complete message; the outcome is not reported. Messages sent before the
    // connection is ready go out once it is; after a failure or cancel() they are dropped.
    virtual void send(std::vector<std::uint8_t> message) = 0;
    // Receives exactly `length` bytes. Receives complete in the order they were asked for; a short
    // read at the end of the stream consumes what was left.
    virtual void receive(std::size_t length, ReceiveHandler completion) = 0;
    // The TLS keying-material exporter (RFC 5705) with this label and no context; none unless
    // the connection is ready.
    virtual std::optional<std::vector<std::uint8_t>> exportKeyingMaterial(std::string_view label,
                                                                          std::size_t length) const = 0;
    // Dialed: where it goes. Accepted: the peer's address and port.
    virtual const NetEndpoint& endpoint() const = 0;
    // The peer's host once known (accepted: always; dialed: once connected), else none.
    virtual std::optional<std::string> remoteHost() const = 0;
    // Stops the connection at once: nothing is sent or received any more and pending receive
    // completions never run. A state handler still set gets `cancelled` once, posted, unless the
    // connection is destroyed first; remove it before to hear nothing. Destroying a connection
    // cancels it silently.
    virtual void cancel() = 0;
};

// Accepts TLS-PSK connections on one TCP port (IPv4 and IPv6), choosing the key by the identity
// the dialer presents. Handlers run on the main thread; the owner may drop the listener inside one.
class PskListener {
public:
    // An accepted connection, not started yet: start() it, or cancel() it to refuse it before any
    // TLS work.
    using ConnectionHandler = std::function<void(std::shared_ptr<PskConnection>)>;

    virtual ~PskListener() = default;

    virtual void setNewConnectionHandler(ConnectionHandler handler) = 0;
    // The listener stopped on an error and accepts nothing more.
    virtual void setFailedHandler(std::function<void()> handler) = 0;
    virtual void start() = 0;
    // The port the listener is bound to, fixed when it is made: the one to advertise.
    virtual std::uint16_t port() const = 0;
    // Stops accepting; no handler runs afterwards. Connections already handed out live on.
    // Destroying a listener cancels it.
    virtual void cancel() = 0;
};

class PskNetwork {
public:
    virtual ~PskNetwork() = default;

    // A connection to `to` that offers the one key under its identity. Not started yet.
    virtual std::shared_ptr<PskConnection> dial(const NetEndpoint& to, PskEntry entry) = 0;
    // A listener on any free port holding these keys; none when it cannot be made.
    virtual std::shared_ptr<PskListener> listen(std::vector<PskEntry> entries) = 0;
};

}  // namespace platform

template <>
struct std::hash<platform::NetEndpoint> {
    std::size_t operator()(const platform::NetEndpoint& endpoint) const noexcept;
};
