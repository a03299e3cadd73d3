#pragma once

#include <memory>
#include <string>

#include "Platform/MainQueue.hpp"
#include "Platform/Net/PskNet.hpp"

namespace platform {

class MemoryPskMedium;

// An in-memory network for tests: each MemoryPskNetwork is one machine with its own host address;
// machines made from another share its network. Everything happens through the main queue, so a
// test on a ManualQueue drives it with runPending() / advance().
//
// A listener gets the next free port of the network on its machine's host. A dial reaches the
// listener bound to its endpoint's host and port (the service, if any, is not looked at); with no
// such listener the dialer goes to `waiting`, as when a real connection is refused. The accepted
// connection's endpoint is the dialing machine's host and a port of its own. Once both sides have
// started, the handshake succeeds when the listener holds an entry with the dialer's identity and
// the same key: both sides become ready and share one exporter value per label (another for every
// connection). Otherwise both fail, as with real TLS: with a known identity but another key the
// accepted side fails with badRecordMac; an unknown identity, and the dialer, fail without it.
class MemoryPskNetwork final : public PskNetwork {
public:
    // How connections from or to one host behave.
    enum class Behaviour {
        normal,
        fail,  // a dial fails (no badRecordMac) without reaching any listener
        hang,  // the connection reaches the listener, but neither side ever becomes ready
    };

    // A machine on a network of its own.
    explicit MemoryPskNetwork(MainQueue& queue, std::string host = "192.168.1.10");
    // Another machine on the same network as `neighbour`.
    MemoryPskNetwork(MemoryPskNetwork& neighbour, std::string host);
    ~MemoryPskNetwork() override;

    MemoryPskNetwork(const MemoryPskNetwork&) = delete;
    MemoryPskNetwork& operator=(const MemoryPskNetwork&) = delete;

    std::shared_ptr<PskConnection> dial(const NetEndpoint& to, PskEntry entry) override;
    std::shared_ptr<PskListener> listen(std::vector<PskEntry> entries) override;

    const std::string& host() const { return host_; }
    // The endpoint a listener of this machine is reached at (what zeroconf would resolve).
    NetEndpoint endpointOf(const PskListener& listener) const;

    // Test hooks, for the whole network.
    void setBehaviour(const std::string& host, Behaviour behaviour);
    // While set, listen() on this machine returns none.
    void setListenFails(bool fails) { listenFails_ = fails; }
    // Every connection of this machine fails, as when its sockets are cut, while their peers are
    // not told: a peer's next send fails it, as the reset a real peer host answers with would.
    void cutConnections();
    // Every started listener of this machine reports failed and accepts nothing more.
    void failListeners();

private:
    std::shared_ptr<MemoryPskMedium> medium_;
    std::string host_;
    bool listenFails_ = false;
};

}  // namespace platform
