/*
 * Runs TLS connections keyed by pre-shared keys between a listener and dialers in one process over
 * the loopback interface, and checks the states, secrets, bytes and endings that both ends see.
 * The fixture wraps every connection in a recorder that is installed before the connection starts,
 * so its first report is not missed. Results come as callbacks while the test turns the Qt event
 * loop, so a test acts, spins until the recorded state or data shows up, and then checks it. A
 * fatal assertion inside a fixture helper ends just that helper, which is why tests ask
 * HasFatalFailure() after connecting.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Platform/qt/OpenSslPskNetwork.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "Support/QtCoreTestApp.hpp"

using platform::NetEndpoint;
using platform::PskConnection;
using platform::PskEntry;
using State = PskConnection::State;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Both ends must use the same label and length, or their exported secrets would differ.
constexpr std::string_view exporterLabel = "EXPORTER-test-label-24ch";

// The entries differ in both key and identity, so a test can mix the key of one with the identity
// of another.
const PskEntry friendA{Bytes(32, 0xA1), "a1b2c3d4e5f6"};
const PskEntry friendB{Bytes(32, 0xB2), "0f1e2d3c4b5a"};
const PskEntry pairing{Bytes(32, 0x77), "pair"};

// One end of a connection with every state it has reported, in order. The handler holds this
// object's address, so a Side must not move or die while its connection can still report.
struct Side {
    std::shared_ptr<PskConnection> connection;
    std::vector<std::pair<State, bool>> states;

    // Call this before start(): the record begins with the first report after the handler is set.
    void watch(std::shared_ptr<PskConnection> c) {
        connection = std::move(c);
        connection->setStateHandler([this](State state, bool flag) { states.emplace_back(state, flag); });
    }
    // Waiting counts as settled because a refused dial stops there. Cancelled does not, so a test
    // that cancels waits on last() instead.
    bool settled() const {
        return !states.empty() && (states.back().first == State::ready || states.back().first == State::failed ||
                                   states.back().first == State::waiting);
    }
    // Setup stands for "nothing reported yet", so callers need no check for an empty record.
    State last() const { return states.empty() ? State::setup : states.back().first; }
    // Reads the flag of the latest report alone; an earlier flagged report does not show through.
    bool flagged() const { return !states.empty() && states.back().second; }
};

// Receives `length` bytes on `connection`, spinning the loop until they (or none) arrive.
std::optional<Bytes> receiveAll(PskConnection& connection, std::size_t length) {
    // Kept apart from the data, because an empty optional is itself a valid answer: the stream
    // ended before `length` bytes came.
    bool done = false;
    std::optional<Bytes> got;
    connection.receive(length, [&](std::optional<Bytes> data) {
        got = std::move(data);
        done = true;
    });
    // A wait that runs out also returns an empty optional; this expectation is what tells it from
    // an ended stream.
    EXPECT_TRUE(spinUntil([&] { return done; })) << "receive of " << length << " bytes";
    return got;
}

// The members are destroyed from last to first, so the recorded connections and the listener are
// let go before the network, and the network before the queue it was built on.
struct Loopback : ::testing::Test {
    Loopback() { qtCoreTestApp(); }

    platform::QtMainQueue queue;
    platform::OpenSslPskNetwork network{queue};
    std::shared_ptr<platform::PskListener> listener;
    // Held through pointers: the vector may grow and move its elements while the address each
    // handler captured stays valid.
    std::vector<std::unique_ptr<Side>> accepted;
    // When false, an accepted connection is recorded but not started, so a test can end it before
    // its handshake.
    bool startAccepted = true;

    void listen(std::vector<PskEntry> entries) {
        listener = network.listen(std::move(entries));
        ASSERT_NE(listener, nullptr);
        // The port is already known here, before start(), so a dialer can be pointed at it
        // straight away.
        EXPECT_NE(listener->port(), 0);
        // Set before the listener starts, so that no connection can arrive without a handler to
        // take it.
        listener->setNewConnectionHandler([this](std::shared_ptr<PskConnection> connection) {
            auto side = std::make_unique<Side>();
            side->watch(std::move(connection));
            if (startAccepted) side->connection->start();
            accepted.push_back(std::move(side));
        });
        listener->start();
    }

    // Dials the listener at `host` with `entry` and waits until the dialer and, when it got that
    // far, the accepted side have settled.
    void dial(Side& dialer, PskEntry entry, const std::string& host = "127.0.0.1") {
        // Tells a dial that was accepted from one that never got that far. With one side left from
        // an earlier dial this is 1; once the new connection is accepted the size is 2 and back()
        // is the new side.
        const std::size_t before = accepted.size();
        dialer.watch(network.dial(NetEndpoint{host, listener->port(), std::nullopt}, std::move(entry)));
        dialer.connection->start();
        // The result is dropped on purpose: a dial that did not settle shows in the states the
        // caller checks next.
        spinUntil([&] {
            return dialer.settled() && (accepted.size() == before || accepted.back()->settled());
        });
    }

    // A dial with friendB against a listener that also holds friendA and the pairing key.
    void connect(Side& dialer, const std::string& host = "127.0.0.1") {
        // friendB stands in the middle of the list, so a listener that took the first or the last
        // key would fail the handshake.
        listen({friendA, friendB, pairing});
        dial(dialer, friendB, host);
        ASSERT_EQ(dialer.last(), State::ready) << host;
        // Expects exactly one accepted side, so a test that connects more than once must clear
        // `accepted` in between.
        ASSERT_EQ(accepted.size(), 1u) << host;
        ASSERT_EQ(accepted[0]->last(), State::ready) << host;
    }
};

// Builds a message as a 4-byte big-endian length followed by a body of that length. The body
// follows a pattern, so lost or shifted bytes show up: frame(3) is 00 00 00 03 03 0A 11.
Bytes frame(std::size_t length) {
    Bytes out{std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8), std::uint8_t(length)};
    for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    return out;
}

}  // namespace

TEST_F(Loopback, TheListenerPicksTheKeyByIdentityAndBothSidesExportTheSameSecret) {
    for (const std::string host : {"127.0.0.1", "::1"}) {
        accepted.clear();
        Side dialer;
        connect(dialer, host);
        if (HasFatalFailure()) return;
        const auto mine = dialer.connection->exportKeyingMaterial(exporterLabel, 32);
        ASSERT_TRUE(mine) << host;
        EXPECT_EQ(mine->size(), 32u);
        // Compares whole optionals: an accepted side that exports nothing differs from `mine`,
        // which is known to hold a value.
        EXPECT_EQ(accepted[0]->connection->exportKeyingMaterial(exporterLabel, 32), mine) << host;
        EXPECT_EQ(dialer.connection->remoteHost(), host);
        EXPECT_EQ(accepted[0]->connection->remoteHost(), host) << "the accepted side names the peer";
        EXPECT_EQ(accepted[0]->connection->endpoint().host, host);

        Side second;
        // Dials the same listener with the same key, so a secret derived from the key alone would
        // come out equal and fail the check below.
        dial(second, friendB, host);
        ASSERT_EQ(second.last(), State::ready);
        EXPECT_NE(second.connection->exportKeyingMaterial(exporterLabel, 32), mine) << "another session, another secret";
    }
}

// The flag on the accepted side separates a known identity with the wrong key from an identity
// that is not held at all. The dialer fails in both cases without a flag.
TEST_F(Loopback, AHandshakeWithAnotherKeyFailsAndTheAcceptedSideTellsABadRecordMac) {
    struct Case {
        const char* name;
        PskEntry offered;
        bool acceptedFlagged;
    };
    // The first two cases offer an identity the listener holds with a key that does not match it.
    // The third turns this round: a key the listener holds, under an identity it does not know.
    const Case cases[] = {
        {"a wrong code's key under the pairing identity", {Bytes(32, 0x78), "pair"}, true},
        {"an old key under a friend's identity", {Bytes(32, 0x00), friendA.identity}, true},
        {"an identity the listener does not hold", {friendA.key, "ffffffffffff"}, false},
    };
    // One listener serves all the cases, so a failed handshake must leave it able to accept the
    // next dial.
    listen({friendA, pairing});
    for (const auto& c : cases) {
        accepted.clear();
        Side dialer;
        dial(dialer, c.offered);
        EXPECT_EQ(dialer.last(), State::failed) << c.name;
        EXPECT_FALSE(dialer.flagged()) << c.name << ": the dialer only hears the peer's alert";
        ASSERT_EQ(accepted.size(), 1u) << c.name;
        EXPECT_EQ(accepted[0]->last(), State::failed) << c.name;
        EXPECT_EQ(accepted[0]->flagged(), c.acceptedFlagged) << c.name;
        // Without a finished handshake there is no secret to export, and the call answers with an
        // empty optional.
        EXPECT_FALSE(accepted[0]->connection->exportKeyingMaterial(exporterLabel, 32)) << c.name;
    }
}

TEST_F(Loopback, MessagesOfAnySizeArriveWhole) {
    Side dialer;
    connect(dialer);
    if (HasFatalFailure()) return;
    auto& other = *accepted[0]->connection;
    // 4 MiB is far more than the socket buffers hold: the sender must resume partial writes.
    for (const std::size_t length : {std::size_t{0}, std::size_t{65'536}, std::size_t{4} << 20}) {
        const Bytes message = frame(length);
        dialer.connection->send(message);
        // Header and body went out in one send but are read by two receives: the stream keeps no
        // message boundaries, and the rest must stay buffered for the next call.
        const auto header = receiveAll(other, 4);
        ASSERT_TRUE(header) << length;
        // For length 0 this must complete with an empty vector, since an empty optional would mean
        // the end of the stream.
        const auto body = receiveAll(other, length);
        ASSERT_TRUE(body) << length;
        Bytes whole = *header;
        whole.insert(whole.end(), body->begin(), body->end());
        EXPECT_EQ(whole, message) << length;
    }
    other.send(frame(3));
    // Seven bytes are the 4-byte header and the 3-byte body, read here in one receive.
    EXPECT_EQ(receiveAll(*dialer.connection, 7), frame(3)) << "and back";
}

TEST_F(Loopback, MessagesThatHaveArrivedAreReadInAFewTurnsOfTheLoopNotTwoTurnsEach) {
    Side dialer;
    connect(dialer);
    if (HasFatalFailure()) return;
    auto& other = *accepted[0]->connection;
    constexpr int count = 500;
    // Each frame is 644 bytes, so 322,000 bytes are handed over before the first receive is asked
    // for.
    for (int i = 0; i < count; ++i) dialer.connection->send(frame(640));
    // As a friend link reads: a header, then the body it announces, then the next header.
    int read = 0;
    // The callbacks refer to `next` and `read` by reference, so both must outlive the last read.
    // The chain ends itself at `count` and leaves no receive outstanding.
    std::function<void()> next = [&] {
        other.receive(4, [&](std::optional<Bytes> header) {
            ASSERT_TRUE(header);
            // Asked for from inside the header's callback: a connection must accept a new receive
            // while it is still delivering the last one.
            other.receive(640, [&](std::optional<Bytes> body) {
                ASSERT_TRUE(body && body->size() == 640);
                if (++read < count) next();
            });
        });
    };
    next();
    // Only the turns that read count: a turn that found nothing yet waited on the sender.
    int turns = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    // The time limit keeps a stalled transfer from hanging the test; the count after the loop then
    // reports it.
    while (read < count && elapsed.elapsed() < 60'000) {
        const int before = read;
        QCoreApplication::processEvents();  // one turn
        if (read > before) ++turns;
    }
    EXPECT_EQ(read, count);
    // At two receives a message, a turn for each receive would make about 1000 turns. Fewer than
    // 50 means that one turn serves more than ten messages on average.
    EXPECT_LT(turns, 50) << "turns of the loop that read the " << count << " messages";
}

// Both kinds of ending must look the same to the reader: data that came before is delivered, then
// receives answer with nothing and the state stays ready.
TEST_F(Loopback, APeerThatClosesEndsTheStreamWithNoData) {
    listen({friendB});
    for (const bool politely : {true, false}) {
        const char* way = politely ? "cancelled, with a close_notify" : "destroyed, without one";
        accepted.clear();
        Side dialer;
        dial(dialer, friendB);
        ASSERT_EQ(accepted.size(), 1u) << way;
        // Three bytes are sent and two are read, so one is left over. The later request for four
        // cannot be met and must yield nothing rather than that single byte.
        accepted[0]->connection->send({1, 2, 3});
        EXPECT_EQ(receiveAll(*dialer.connection, 2), (Bytes{1, 2})) << way;
        if (politely)
            accepted[0]->connection->cancel();
        else
            accepted.clear();
        EXPECT_EQ(receiveAll(*dialer.connection, 4), std::nullopt) << way << ": a short read at the end";
        // Asking again after the end must also complete, not wait for data that cannot come.
        EXPECT_EQ(receiveAll(*dialer.connection, 1), std::nullopt) << way;
        EXPECT_EQ(dialer.last(), State::ready) << way << ": an ended stream is no failure";

        // Writing on into the closed socket fails the connection instead of raising SIGPIPE: more
        // than the socket's buffer takes, so that a write comes after the peer's reset.
        for (int i = 0; i < 8; ++i) dialer.connection->send(frame(std::size_t{1} << 20));
        EXPECT_TRUE(spinUntil([&] { return dialer.last() == State::failed; })) << way;
        EXPECT_FALSE(dialer.flagged()) << way;
    }
}

TEST_F(Loopback, CancelStopsEverythingAndIsReportedOnce) {
    Side dialer;
    connect(dialer);
    if (HasFatalFailure()) return;
    bool completed = false;
    // This receive is still open when the cancel comes, and its callback must then never run.
    dialer.connection->receive(4, [&](std::optional<Bytes>) { completed = true; });
    dialer.connection->cancel();
    // The second cancel must do nothing; the count of cancelled reports below would otherwise be
    // two.
    dialer.connection->cancel();
    accepted[0]->connection->send({1, 2, 3, 4});
    EXPECT_EQ(receiveAll(*accepted[0]->connection, 1), std::nullopt) << "the peer sees the end";
    ASSERT_TRUE(spinUntil([&] { return dialer.last() == State::cancelled; }));
    spinFor(50);  // short wait: time for the bytes sent to come in, which nothing may take up
    EXPECT_FALSE(completed);
    // Searches the whole record, not just its end, and expects the report to be unflagged.
    EXPECT_EQ(std::count(dialer.states.begin(), dialer.states.end(), std::pair{State::cancelled, false}), 1);
    EXPECT_EQ(dialer.last(), State::cancelled);
    // The handshake had finished, yet a cancelled connection no longer gives out its secret.
    EXPECT_FALSE(dialer.connection->exportKeyingMaterial(exporterLabel, 32));
}

TEST_F(Loopback, AConnectionRefusedBeforeAnyTlsWorkFailsTheDialer) {
    // dial() does not fit here: it would wait for the accepted side to settle, and a cancelled
    // side never counts as settled.
    startAccepted = false;
    listen({friendA});
    Side dialer;
    dialer.watch(network.dial(NetEndpoint{"127.0.0.1", listener->port(), std::nullopt}, friendA));
    dialer.connection->start();
    // The dialer is started by now, but the accepted side must exist before it can be cancelled.
    ASSERT_TRUE(spinUntil([&] { return !accepted.empty(); }));
    accepted[0]->connection->cancel();
    EXPECT_TRUE(spinUntil([&] { return dialer.settled(); }));
    EXPECT_EQ(dialer.last(), State::failed);
    EXPECT_FALSE(dialer.flagged());
    EXPECT_EQ(accepted[0]->states, (std::vector<std::pair<State, bool>>{{State::cancelled, false}}))
        << "a connection cancelled before start did no TLS work";
}

TEST_F(Loopback, DialsThatCannotConnect) {
    listen({friendA});
    const std::uint16_t port = listener->port();
    // Cancelling the listener leaves a port number that was just in use and that nobody serves
    // now, so a connect to it is refused.
    listener->cancel();
    struct Case {
        const char* name;
        NetEndpoint to;
        State state;
    };
    // A refused connect is reported as waiting, while a host that is not a numeric address fails.
    // Even "localhost" fails, as names are not looked up.
    const Case cases[] = {
        {"nobody listens", {"127.0.0.1", port, std::nullopt}, State::waiting},
        {"a host name", {"localhost", port, std::nullopt}, State::failed},
        {"no host", {"", port, std::nullopt}, State::failed},
    };
    for (const auto& c : cases) {
        Side dialer;
        dialer.watch(network.dial(c.to, friendA));
        dialer.connection->start();
        EXPECT_TRUE(spinUntil([&] { return dialer.settled(); })) << c.name;
        EXPECT_EQ(dialer.last(), c.state) << c.name;
    }
    EXPECT_TRUE(accepted.empty());
}

// A listening socket whose accept queue is full drops further SYNs: a connect to it never
// completes, and only the dialer's own timeout ends it.
TEST_F(Loopback, AConnectThatNeverCompletesFailsAfterFiveSeconds) {
    const int full = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at zero, so the system picks a free one; getsockname below reads it back
    // for the dialer.
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(full, 0), 0);
    ASSERT_EQ(::getsockname(full, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    // Nobody accepts on this socket, so these connects take up its queue. They are non-blocking
    // because those that find it full would otherwise hold the test.
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), length);
    }
    spinFor(100);

    Side dialer;
    dialer.watch(network.dial(NetEndpoint{"127.0.0.1", ntohs(address.sin_port), std::nullopt}, friendA));
    QElapsedTimer elapsed;
    // Started just before the dial. The check asks for 4900 ms rather than 5000, which leaves a
    // little room for timer rounding.
    elapsed.start();
    dialer.connection->start();
    EXPECT_TRUE(spinUntil([&] { return dialer.settled(); }));
    EXPECT_EQ(dialer.last(), State::failed);
    EXPECT_GE(elapsed.elapsed(), 4900);
    for (const int fd : fillers) ::close(fd);
    ::close(full);
}
