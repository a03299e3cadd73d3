// Platform/Net holds TLS links with pre-shared keys, zeroconf adverts and browsing, in-memory
// fakes.
#include "Platform/Net/MemoryPskNetwork.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace platform {

namespace {

class MemoryListener;
class MemoryConnection;

using Bytes = std::vector<std::uint8_t>;

// The SplitMix64 step: spreads the input over all 64 bits using unsigned wrap-around. Equal inputs
// give equal outputs, which is how two ends derive the same exporter bytes. The addition comes
// first because the steps after it would map 0 to 0.
std::uint64_t splitMix(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

// The cast to unsigned char keeps a byte above 127 from being sign-extended, which would flip the
// upper bits of the hash where char is signed.
std::uint64_t labelHash(std::string_view label) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const char c : label) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

}  // namespace

// The state shared by the machines of one network, their listeners and connections; whichever goes
// last frees it. It owns no listener or connection: its weak pointers let a dial find its listener
// and the test hooks find what to break. The queue is held by reference and must outlive all of
// them.
class MemoryPskMedium {
public:
    explicit MemoryPskMedium(MainQueue& queue) : queue(queue) {}

    // The first host with a behaviour other than normal decides, the dialing one being looked at
    // first: from a `fail` host to a `hang` host, the dial fails.
    MemoryPskNetwork::Behaviour behaviour(const std::string& from, const std::string& to) const {
        for (const auto& host : {from, to}) {
            const auto found = behaviours.find(host);
            if (found != behaviours.end() && found->second != MemoryPskNetwork::Behaviour::normal) return found->second;
        }
        return MemoryPskNetwork::Behaviour::normal;
    }

    MainQueue& queue;
    std::uint16_t nextPort = 49152;
    std::uint16_t nextPeerPort = 50000;
    std::uint64_t nextSerial = 1;
    std::map<std::pair<std::string, std::uint16_t>, std::weak_ptr<MemoryListener>> listeners;
    std::map<std::string, MemoryPskNetwork::Behaviour> behaviours;
    // Every connection made, with the host of the machine it belongs to.
    std::vector<std::pair<std::string, std::weak_ptr<MemoryConnection>>> connections;

    // Dropping expired entries on each addition keeps the list from growing over a long test.
    void keep(const std::string& host, const std::shared_ptr<MemoryConnection>& connection) {
        std::erase_if(connections, [](const auto& entry) { return entry.second.expired(); });
        connections.emplace_back(host, connection);
    }
};

namespace {

// One end of a link. A dialed end starts, then connect() makes the accepted end and pairs the two;
// the handshake is posted when the accepted end is started by whoever the listener gave it to. The
// ends hold each other weakly, so neither keeps the other alive, and bytes and the news of an end
// leaving travel as posts on the main queue.
class MemoryConnection final : public PskConnection, public std::enable_shared_from_this<MemoryConnection> {
public:
    MemoryConnection(std::shared_ptr<MemoryPskMedium> medium, std::string fromHost, NetEndpoint endpoint,
                     std::vector<PskEntry> entries, bool accepted)
        : medium_(std::move(medium)), fromHost_(std::move(fromHost)), endpoint_(std::move(endpoint)),
          entries_(std::move(entries)), accepted_(accepted) {
        if (accepted_) remoteHost_ = endpoint_.host;
    }

    // Uses stop(), not cancel(): no shared owner is left, so a posted state report could not reach
    // this object. The peer is still told.
    ~MemoryConnection() override {
        handler_ = {};
        stop();
    }

    void setStateHandler(StateHandler handler) override { handler_ = std::move(handler); }

    // A second start() does nothing. An accepted end whose dialer left before this call still
    // reports preparing, then fails, because peerGone() only left a note in peerLeft_.
    void start() override {
        if (started_ || cancelled_) return;
        started_ = true;
        later([](MemoryConnection& self) { self.report(State::preparing, false); });
        if (!accepted_)
            later([](MemoryConnection& self) { self.connect(); });
        else if (peerLeft_)
            later([](MemoryConnection& self) { self.fail(false); });
        else
            handshakeIfBothStarted();
    }

    // Before ready, messages wait in unsent_, also while the dial is in `waiting`; becomeReady()
    // sends them and fail() drops them. After a failure or cancel a message is dropped without a
    // report.
    void send(Bytes message) override {
        if (cancelled_ || state_ == State::failed) return;
        if (state_ != State::ready) {
            unsent_.push_back(std::move(message));
            return;
        }
        // The peer was cut earlier and this end hasn't been told, so the message is lost and this
        // send is what makes it fail.
        if (peerCut_) return later([](MemoryConnection& self) { self.fail(false); });
        deliver(std::move(message));
    }

    void receive(std::size_t length, ReceiveHandler completion) override {
        if (cancelled_) return;
        receives_.emplace_back(length, std::move(completion));
        serveReceives();
    }

    // Both ends hold the same serial_, so the same label gives them the same bytes, while another
    // connection's serial gives others. Each block yields 8 bytes, lowest first: a length of 20
    // takes two full blocks and 4 bytes of a third. A shorter export is the beginning of a longer
    // one with that label.
    std::optional<Bytes> exportKeyingMaterial(std::string_view label, std::size_t length) const override {
        if (state_ != State::ready) return std::nullopt;
        Bytes out;
        out.reserve(length);
        const std::uint64_t seed = splitMix(serial_ ^ splitMix(labelHash(label)));
        for (std::uint64_t block = 0; out.size() < length; ++block) {
            std::uint64_t word = splitMix(seed + block);
            for (int i = 0; i < 8 && out.size() < length; ++i, word >>= 8)
                out.push_back(static_cast<std::uint8_t>(word));
        }
        return out;
    }

    const NetEndpoint& endpoint() const override { return endpoint_; }
    std::optional<std::string> remoteHost() const override { return remoteHost_; }

    void cancel() override {
        if (cancelled_) return;
        stop();
        // report() is silent once cancelled_ is set, so this last state is posted to the handler
        // directly. Pending receives were dropped by stop() and their completions are not called.
        if (handler_) later([](MemoryConnection& self) {
            if (auto handler = self.handler_) handler(State::cancelled, false);
        });
    }

    // This end's socket is gone without a word to the peer: this end fails, and the peer learns
    // of it only on its next send.
    void cut() {
        if (cancelled_ || state_ == State::failed) return;
        if (const auto peer = peer_.lock()) peer->peerCut_ = true;
        // Forgetting the peer before failing keeps a later stop() from telling it that this end is
        // gone.
        peer_.reset();
        fail(false);
    }

    // Links the two ends of one dial.
    void pairWith(const std::shared_ptr<MemoryConnection>& peer, std::uint64_t serial, bool hangs) {
        peer_ = peer;
        serial_ = serial;
        hangs_ = hangs;
    }

    // Called by the accepted end's start(); the dialer has started by then, since connect() runs
    // only after its start(). A hanging pair stops here, so both ends stay in preparing. The
    // posted step holds weak references and gives up if either end was freed or cancelled
    // meanwhile.
    void handshakeIfBothStarted() {
        const auto peer = peer_.lock();
        if (!peer || !started_ || !peer->started_ || hangs_) return;
        std::weak_ptr<MemoryConnection> dialerRef = accepted_ ? peer : shared_from_this();
        std::weak_ptr<MemoryConnection> acceptorRef = accepted_ ? shared_from_this() : peer;
        medium_->queue.post([dialerRef, acceptorRef] {
            const auto dialer = dialerRef.lock();
            const auto acceptor = acceptorRef.lock();
            if (!dialer || !acceptor || dialer->cancelled_ || acceptor->cancelled_) return;
            // dial() gives a dialed end exactly one entry, so front() is there.
            const PskEntry& offered = dialer->entries_.front();
            const auto held = std::find_if(acceptor->entries_.begin(), acceptor->entries_.end(),
                                           [&](const PskEntry& entry) { return entry.identity == offered.identity; });
            if (held != acceptor->entries_.end() && held->key == offered.key) {
                dialer->becomeReady();
                acceptor->becomeReady();
            } else {
                dialer->fail(false);
                // True when the identity was found but the keys differ, false when the listener
                // doesn't hold the identity. The dialer gets false in both cases.
                acceptor->fail(held != acceptor->entries_.end());
            }
        });
    }

private:
    // Runs work on the main queue while the connection lives, keeping it alive during the call so
    // that an owner may drop it from inside a handler.
    template <class Work>
    void later(Work work) {
        medium_->queue.post([weak = weak_from_this(), work = std::move(work)]() mutable {
            if (const auto self = weak.lock()) work(*self);
        });
    }

    // The state is set before the handler runs, so a ready handler can already send and export
    // keys. The handler is called through a copy, because it may replace handler_ while running.
    void report(State state, bool badRecordMac) {
        if (cancelled_) return;
        state_ = state;
        if (auto handler = handler_) handler(state, badRecordMac);
    }

    void connect();

    // Both ends become ready in one queue turn and deliver() only posts, so held messages arrive
    // after the peer's own ready report.
    void becomeReady() {
        if (cancelled_ || state_ == State::failed) return;
        // Held messages go first, before anything the ready handler sends.
        for (auto& message : std::exchange(unsent_, {})) deliver(std::move(message));
        report(State::ready, false);
    }

    // Reports failure at most once. The receives are served after the report: those that the bytes
    // already in inbox_ can fill still get them, the others complete with none.
    void fail(bool badRecordMac) {
        if (cancelled_ || state_ == State::failed) return;
        unsent_.clear();
        report(State::failed, badRecordMac);
        serveReceives();
    }

    // A message to a peer that is freed or cancelled vanishes without an error, both when it is
    // sent and when its post runs.
    void deliver(Bytes message) {
        const auto peer = peer_.lock();
        if (!peer || peer->cancelled_) return;
        medium_->queue.post([weak = std::weak_ptr<MemoryConnection>(peer), message = std::move(message)] {
            const auto receiver = weak.lock();
            if (!receiver || receiver->cancelled_) return;
            receiver->inbox_.insert(receiver->inbox_.end(), message.begin(), message.end());
            receiver->serveReceives();
        });
    }

    // Completes the receives that can complete, in order: with bytes while enough have arrived,
    // and with none once no more can arrive.
    void serveReceives() {
        // With 5 bytes in the inbox and two receives of 4, the first gets its bytes and the second
        // waits for more. If the stream then ends, the second completes with none and the leftover
        // byte is discarded.
        const bool ended = streamEnded_ || state_ == State::failed;
        while (!receives_.empty() && !cancelled_) {
            auto& [length, completion] = receives_.front();
            std::optional<Bytes> result;
            if (inbox_.size() >= length) {
                result = Bytes(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
                inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
            } else if (!ended) {
                return;
            } else {
                inbox_.clear();  // a short read consumes what was left
            }
            // Posted, not called here, so a completion may call receive() again without
            // re-entering this loop. It is moved out before pop_front() destroys the entry it came
            // from.
            later([completion = std::move(completion), result = std::move(result)](MemoryConnection&) mutable {
                completion(std::move(result));
            });
            receives_.pop_front();
        }
    }

    // The peer went away: before the handshake that fails this side, after it ends the stream.
    void peerGone() {
        // Kept even when this end hasn't started, for start() to find. A peer that is cancelled
        // and later destroyed causes two calls; the second changes nothing.
        peerLeft_ = true;
        if (cancelled_) return;
        if (state_ == State::ready) {
            streamEnded_ = true;
            serveReceives();
        } else if (started_) {
            fail(false);
        }
    }

    void stop() {
        cancelled_ = true;
        state_ = State::cancelled;
        unsent_.clear();
        receives_.clear();
        if (const auto peer = peer_.lock()) {
            // Posted behind the messages sent earlier, so the peer receives those before its
            // stream ends.
            medium_->queue.post([weak = std::weak_ptr<MemoryConnection>(peer)] {
                if (const auto other = weak.lock()) other->peerGone();
            });
        }
    }

    std::shared_ptr<MemoryPskMedium> medium_;
    std::string fromHost_;
    NetEndpoint endpoint_;
    std::vector<PskEntry> entries_;  // dialed: the one offered; accepted: the listener's
    bool accepted_;
    std::optional<std::string> remoteHost_;
    std::weak_ptr<MemoryConnection> peer_;
    std::uint64_t serial_ = 0;
    bool hangs_ = false;
    StateHandler handler_;
    State state_ = State::setup;
    bool started_ = false;
    bool cancelled_ = false;
    bool streamEnded_ = false;
    bool peerLeft_ = false;
    bool peerCut_ = false;
    std::vector<Bytes> unsent_;
    std::deque<std::uint8_t> inbox_;
    std::deque<std::pair<std::size_t, ReceiveHandler>> receives_;
};

// Reachable by dials from the moment listen() returns it: connections that arrive before start()
// wait in backlog_, which owns them until they are handed over. It lives as long as its owner
// keeps it, and destruction cancels it.
class MemoryListener final : public PskListener, public std::enable_shared_from_this<MemoryListener> {
public:
    MemoryListener(std::shared_ptr<MemoryPskMedium> medium, std::string host, std::uint16_t port,
                   std::vector<PskEntry> entries)
        : medium_(std::move(medium)), host_(std::move(host)), port_(port), entries_(std::move(entries)) {}

    ~MemoryListener() override { cancel(); }

    void setNewConnectionHandler(ConnectionHandler handler) override { handler_ = std::move(handler); }
    void setFailedHandler(std::function<void()> handler) override { failedHandler_ = std::move(handler); }

    void start() override {
        if (started_ || stopped_) return;
        started_ = true;
        for (auto& connection : std::exchange(backlog_, {})) handOver(std::move(connection));
    }

    std::uint16_t port() const override { return port_; }

    void cancel() override {
        if (stopped_) return;
        stopped_ = true;
        handler_ = {};
        failedHandler_ = {};
        // Frees accepted ends nobody has taken yet; their destructors tell the dialers, which then
        // fail.
        backlog_.clear();
        medium_->listeners.erase({host_, port_});
    }

    const std::string& host() const { return host_; }
    const std::vector<PskEntry>& entries() const { return entries_; }
    bool accepting() const { return !stopped_; }

    void accept(std::shared_ptr<PskConnection> connection) {
        if (started_)
            handOver(std::move(connection));
        else
            backlog_.push_back(std::move(connection));
    }

    void fail() {
        if (!started_ || stopped_) return;
        // Copied first, since cancel() clears failedHandler_. The post reaches it only if the
        // listener still has an owner by then.
        auto handler = failedHandler_;
        cancel();
        medium_->queue.post([weak = weak_from_this(), handler = std::move(handler)] {
            const auto keepAlive = weak.lock();
            if (keepAlive && handler) handler();
        });
    }

private:
    // The post owns the connection until the handler takes it. If the listener has stopped, or the
    // handler doesn't keep the connection, it is destroyed and its dialer fails. handler_ is read
    // when the post runs, so a handler set up to that point counts.
    void handOver(std::shared_ptr<PskConnection> connection) {
        medium_->queue.post([weak = weak_from_this(), connection = std::move(connection)]() mutable {
            const auto self = weak.lock();
            if (!self || self->stopped_) return;
            if (auto handler = self->handler_) handler(std::move(connection));
        });
    }

    std::shared_ptr<MemoryPskMedium> medium_;
    std::string host_;
    std::uint16_t port_;
    std::vector<PskEntry> entries_;
    ConnectionHandler handler_;
    std::function<void()> failedHandler_;
    bool started_ = false;
    bool stopped_ = false;
    std::vector<std::shared_ptr<PskConnection>> backlog_;
};

// Runs once per dial, from start(). The behaviour is looked up here, not in dial(), so
// setBehaviour() still affects a connection that was dialed but hasn't got this far, and no longer
// affects one that has.
void MemoryConnection::connect() {
    if (cancelled_) return;
    const auto behaviour = medium_->behaviour(fromHost_, endpoint_.host);
    if (behaviour == MemoryPskNetwork::Behaviour::fail) return fail(false);
    const auto found = medium_->listeners.find({endpoint_.host, endpoint_.port});
    const auto listener = found == medium_->listeners.end() ? nullptr : found->second.lock();
    // Nothing tries again from `waiting`: a listener made later is not noticed, and a new dial is
    // needed.
    if (!listener || !listener->accepting()) return report(State::waiting, false);

    remoteHost_ = endpoint_.host;
    // The accepted end sees the dialing machine as its endpoint, with ports counting up from 50000
    // over the whole network, and gets a copy of the listener's entries for the handshake.
    auto accepted = std::make_shared<MemoryConnection>(
        medium_, listener->host(), NetEndpoint{fromHost_, medium_->nextPeerPort++, std::nullopt},
        listener->entries(), true);
    const std::uint64_t serial = medium_->nextSerial++;
    const bool hangs = behaviour == MemoryPskNetwork::Behaviour::hang;
    // Both ends must be paired before accept() hands one over, since that end's start() looks for
    // its peer. The shared serial makes their exported keys equal.
    accepted->pairWith(shared_from_this(), serial, hangs);
    pairWith(accepted, serial, hangs);
    // Filed under the listener's host, so that cutConnections() on that machine cuts this end and
    // not the dialer's.
    medium_->keep(listener->host(), accepted);
    listener->accept(std::move(accepted));
}

}  // namespace

MemoryPskNetwork::MemoryPskNetwork(MainQueue& queue, std::string host)
    : medium_(std::make_shared<MemoryPskMedium>(queue)), host_(std::move(host)) {}

MemoryPskNetwork::MemoryPskNetwork(MemoryPskNetwork& neighbour, std::string host)
    : medium_(neighbour.medium_), host_(std::move(host)) {}

MemoryPskNetwork::~MemoryPskNetwork() = default;

// Nothing is sent until the caller starts the connection. The caller must keep the pointer, as the
// network holds it only weakly.
std::shared_ptr<PskConnection> MemoryPskNetwork::dial(const NetEndpoint& to, PskEntry entry) {
    auto connection =
        std::make_shared<MemoryConnection>(medium_, host_, to, std::vector<PskEntry>{std::move(entry)}, false);
    medium_->keep(host_, connection);
    return connection;
}

// Ports are counted per network, not per machine, starting at 49152: if one machine's listener got
// 49152, the next listener on any of its machines gets 49153.
std::shared_ptr<PskListener> MemoryPskNetwork::listen(std::vector<PskEntry> entries) {
    if (listenFails_) return nullptr;
    const std::uint16_t port = medium_->nextPort++;
    auto listener = std::make_shared<MemoryListener>(medium_, host_, port, std::move(entries));
    medium_->listeners[{host_, port}] = listener;
    return listener;
}

// Combines this machine's host with the listener's port, so the listener must be one of this
// machine's; for another's, the address would lead nowhere.
NetEndpoint MemoryPskNetwork::endpointOf(const PskListener& listener) const {
    return NetEndpoint{host_, listener.port(), std::nullopt};
}

void MemoryPskNetwork::setBehaviour(const std::string& host, Behaviour behaviour) {
    medium_->behaviours[host] = behaviour;
}

void MemoryPskNetwork::cutConnections() {
    // Collected first because cut() runs state handlers at once, and a handler that dials changes
    // the list being walked. The strong references also keep a connection alive if its handler
    // drops it.
    std::vector<std::shared_ptr<MemoryConnection>> mine;
    for (const auto& [host, weak] : medium_->connections)
        if (host == host_)
            if (auto connection = weak.lock()) mine.push_back(std::move(connection));
    for (const auto& connection : mine) connection->cut();
}

void MemoryPskNetwork::failListeners() {
    // Collected first because fail() cancels the listener, which erases it from the map this loop
    // walks.
    std::vector<std::shared_ptr<MemoryListener>> mine;
    for (const auto& [address, weak] : medium_->listeners)
        if (address.first == host_)
            if (auto listener = weak.lock()) mine.push_back(std::move(listener));
    for (const auto& listener : mine) listener->fail();
}

}  // namespace platform
