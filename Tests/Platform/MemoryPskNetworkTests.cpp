/*
 * Checks an in-memory network whose connections are set up with a pre-shared key. Two simulated
 * machines share one ManualQueue, so handshakes, bytes and failures move on as a test turns the
 * queue. In the usual path the host listens with a set of keys, the guest dials with one, both
 * ends start, and runPending takes them from preparing to ready; then send and receive carry a
 * stream of bytes. Handlers attached before start log the states of both ends. The last two tests
 * cover the text, equality and hash of endpoints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/ManualQueue.hpp"
#include "Platform/Net/MemoryPskNetwork.hpp"

using platform::MemoryPskNetwork;
using platform::NetEndpoint;
using platform::PskConnection;
using platform::PskEntry;
using State = PskConnection::State;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// An entry is a 32-byte key and the identity it is looked up by. Each key repeats a different
// byte, so a mix-up between entries makes the handshake fail.
const PskEntry friendA{Bytes(32, 0xA1), "a1b2c3d4e5f6"};
const PskEntry friendB{Bytes(32, 0xB2), "0f1e2d3c4b5a"};
const PskEntry pairing{Bytes(32, 0x77), "pair"};

// Every state a connection reported, with its flag.
struct StateLog {
    struct Entry {
        State state;
        bool badRecordMac;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;
    // The handler keeps a pointer to this log, so the log must stay in place while the connection
    // can report. Assigning an empty StateLog clears it at the same address, and connections
    // attached earlier go on writing to it.
    void attach(PskConnection& connection) {
        connection.setStateHandler([this](State state, bool flag) { entries.push_back({state, flag}); });
    }
    // Gives setup when nothing has been reported yet.
    State last() const { return entries.empty() ? State::setup : entries.back().state; }
};

// Two machines on one network: a host with a started listener and a dialing machine.
struct TwoMachines : ::testing::Test {
    platform::ManualQueue queue;
    MemoryPskNetwork host{queue, "192.168.1.10"};
    // Built from host instead of from the queue, which puts both machines on the same network. The
    // queue must be declared before them, as members are constructed in order.
    MemoryPskNetwork guest{host, "192.168.1.20"};
    std::shared_ptr<platform::PskListener> listener;
    std::vector<std::shared_ptr<PskConnection>> accepted;
    StateLog dialerStates, acceptedStates;

    // A failed ASSERT leaves only this helper, not the test that called it.
    void listen(std::vector<PskEntry> entries) {
        listener = host.listen(std::move(entries));
        ASSERT_NE(listener, nullptr);
        listener->setNewConnectionHandler([this](std::shared_ptr<PskConnection> connection) {
            // Only the connection that finds accepted empty is logged, so acceptedStates follows
            // accepted[0]. Attaching comes before start so that the first state is not missed.
            if (accepted.empty()) acceptedStates.attach(*connection);
            connection->start();
            // Keeps the connection alive after the handler returns; dropping the last reference
            // would end it.
            accepted.push_back(std::move(connection));
        });
        listener->start();
    }

    // Needs a listener from listen(), whose endpoint it dials. Without a machine given, the guest
    // dials and its states are logged; dials from another machine stay out of dialerStates. The
    // caller must hold the result, or the connection ends.
    std::shared_ptr<PskConnection> dial(PskEntry entry, MemoryPskNetwork* from = nullptr) {
        auto connection = (from ? *from : guest).dial(host.endpointOf(*listener), std::move(entry));
        if (!from) dialerStates.attach(*connection);
        connection->start();
        return connection;
    }

    // A dial with the given entry against a listener holding friendA, friendB and pairing, run
    // until the handshake has settled.
    std::shared_ptr<PskConnection> connectedPair(PskEntry entry = friendB) {
        listen({friendA, friendB, pairing});
        auto dialer = dial(std::move(entry));
        queue.runPending();
        return dialer;
    }
};

// Turns the queue once and returns what the receive gave, or nullopt at the end of the stream. The
// callback writes to locals, so use this only where that one turn completes the receive.
std::optional<Bytes> receiveNow(platform::ManualQueue& queue, PskConnection& connection, std::size_t length) {
    std::optional<Bytes> got;
    bool done = false;
    connection.receive(length, [&](std::optional<Bytes> data) {
        got = std::move(data);
        done = true;
    });
    queue.runPending();
    EXPECT_TRUE(done) << "receive of " << length << " bytes did not complete";
    return got;
}

}  // namespace

TEST_F(TwoMachines, TheListenerPicksTheKeyByTheDialersIdentity) {
    auto dialer = connectedPair(friendB);

    // friendB is the second of three entries held by the listener, so reaching ready shows that
    // the key was chosen by identity and not by position.
    const std::vector<StateLog::Entry> readyRun{{State::preparing, false}, {State::ready, false}};
    EXPECT_EQ(dialerStates.entries, readyRun);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(acceptedStates.entries, readyRun);
}

TEST_F(TwoMachines, AHandshakeWithoutTheSameKeyUnderTheIdentityFailsBothSides) {
    struct Case {
        const char* name;
        PskEntry offered;
        bool acceptedFlagged;
    };
    // The first two cases offer an identity the listener holds, with another key, and the accepted
    // side fails with badRecordMac set. The third offers a held key under an identity the listener
    // lacks, and fails without the flag. The dialer sees a plain failure each time.
    const Case cases[] = {
        {"known identity, other key", {Bytes(32, 0x00), friendA.identity}, true},
        {"pairing with a wrong code's key", {Bytes(32, 0x78), "pair"}, true},
        {"unknown identity, a held key", {friendA.key, "ffffffffffff"}, false},
    };
    listen({friendA, pairing});
    for (const auto& c : cases) {
        // Must be empty again before the dial, or the listener's handler would not attach the log
        // to this case's connection.
        accepted.clear();
        acceptedStates = {};
        dialerStates = {};
        auto dialer = dial(c.offered);
        queue.runPending();
        EXPECT_EQ(dialerStates.entries.back(), (StateLog::Entry{State::failed, false})) << c.name;
        EXPECT_EQ(acceptedStates.entries.back(), (StateLog::Entry{State::failed, c.acceptedFlagged})) << c.name;
        EXPECT_FALSE(dialer->exportKeyingMaterial("label", 32)) << c.name;
    }
}

TEST_F(TwoMachines, TheExporterMatchesAcrossOneConnectionAndDiffersOtherwise) {
    listen({friendA});
    auto dialer = dial(friendA);
    EXPECT_FALSE(dialer->exportKeyingMaterial("exporter-label", 32)) << "before ready";
    queue.runPending();
    // Same key and same label as the first connection, so a difference in the exported bytes can
    // come only from the connection itself.
    auto second = dial(friendA);
    queue.runPending();
    ASSERT_EQ(accepted.size(), 2u);

    const auto mine = dialer->exportKeyingMaterial("exporter-label", 32);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->size(), 32u);
    // Both ends of one connection derive the same bytes without sending them to each other here.
    EXPECT_EQ(accepted[0]->exportKeyingMaterial("exporter-label", 32), mine);
    EXPECT_NE(second->exportKeyingMaterial("exporter-label", 32), mine);
    EXPECT_EQ(second->exportKeyingMaterial("exporter-label", 32), accepted[1]->exportKeyingMaterial("exporter-label", 32));
    EXPECT_NE(dialer->exportKeyingMaterial("another-label", 32), mine);

    dialer->cancel();
    EXPECT_FALSE(dialer->exportKeyingMaterial("exporter-label", 32)) << "after cancel";
}

TEST_F(TwoMachines, BytesArriveInOrderWhateverTheMessageBoundaries) {
    auto dialer = connectedPair();
    auto& other = *accepted.at(0);
    dialer->send(bytes("hel"));
    dialer->send(bytes("lo, "));
    // An empty message adds nothing to the stream and does not end it.
    dialer->send({});
    dialer->send(bytes("world"));

    // A receive of length 0 completes with an empty value, not with nullopt, and takes no bytes.
    EXPECT_EQ(receiveNow(queue, other, 0), Bytes{});
    // The 12 bytes were sent as 3, 4, 0 and 5 but are read as 5 and 7, so both reads cross the
    // edges of messages.
    EXPECT_EQ(receiveNow(queue, other, 5), bytes("hello"));
    EXPECT_EQ(receiveNow(queue, other, 7), bytes(", world"));

    other.send(bytes("back"));
    EXPECT_EQ(receiveNow(queue, *dialer, 4), bytes("back"));
}

TEST_F(TwoMachines, MessagesSentBeforeReadyGoOutOnceReadyAndBeforeLaterOnes) {
    listen({friendA});
    auto dialer = dial(friendA);
    dialer->send(bytes("early "));
    // Sending from inside the ready report is the earliest a later message can go out. The 6 bytes
    // sent before the handshake must still come first, which gives "early late", 10 bytes.
    dialer->setStateHandler([&](State state, bool) {
        if (state == State::ready) dialer->send(bytes("late"));
    });
    queue.runPending();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(receiveNow(queue, *accepted[0], 10), bytes("early late"));
}

TEST_F(TwoMachines, APeerThatGoesAwayEndsTheStream) {
    auto dialer = connectedPair();
    dialer->send(bytes("abc"));
    queue.runPending();
    std::vector<std::optional<Bytes>> got;
    // Of the three bytes sent, the first receive takes two. The second wants four and waits with
    // "c" left over, and the third waits behind it although one byte would be enough.
    for (const std::size_t length : {2, 4, 1}) {
        accepted.at(0)->receive(length, [&](std::optional<Bytes> data) { got.push_back(std::move(data)); });
    }
    queue.runPending();
    ASSERT_EQ(got.size(), 1u) << "only the first receive can complete while the peer lives";
    EXPECT_EQ(got[0], bytes("ab"));

    // Dropping the only reference makes the peer go away. Both waiting receives then end with
    // nullopt, and the leftover "c" is not handed out.
    dialer.reset();
    queue.runPending();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], std::nullopt) << "a short read is no data";
    EXPECT_EQ(got[2], std::nullopt);
    EXPECT_EQ(receiveNow(queue, *accepted[0], 1), std::nullopt);
    EXPECT_EQ(acceptedStates.last(), State::ready) << "an ended stream is no failure";
}

TEST_F(TwoMachines, APeerThatGoesAwayDuringTheHandshakeFailsTheOtherSide) {
    listen({friendA});
    // Replaces the handler set by listen(). As the accepted end is never started, the dialer stays
    // in preparing.
    listener->setNewConnectionHandler([this](std::shared_ptr<PskConnection> connection) {
        accepted.push_back(std::move(connection));  // held, never started
    });
    auto dialer = dial(friendA);
    queue.runPending();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(dialerStates.last(), State::preparing);

    accepted[0]->cancel();
    queue.runPending();
    EXPECT_EQ(dialerStates.entries.back(), (StateLog::Entry{State::failed, false}));
}

TEST_F(TwoMachines, CancelIsFinal) {
    auto dialer = connectedPair();
    bool completed = false;
    dialer->receive(4, [&](std::optional<Bytes>) { completed = true; });

    dialer->cancel();
    // The second call must change nothing: the count below expects a single cancelled report.
    dialer->cancel();
    // Four bytes would satisfy the pending receive, so its silence shows that the cancel removed
    // it.
    accepted.at(0)->send(bytes("late"));
    queue.runPending();
    EXPECT_FALSE(completed) << "a pending receive never completes after cancel";
    EXPECT_EQ(dialerStates.entries.back(), (StateLog::Entry{State::cancelled, false}));
    EXPECT_EQ(std::count(dialerStates.entries.begin(), dialerStates.entries.end(),
                         StateLog::Entry{State::cancelled, false}),
              1);
    EXPECT_EQ(receiveNow(queue, *accepted[0], 1), std::nullopt) << "the peer sees the end of the stream";

    StateLog quiet;
    auto other = dial(friendA);
    queue.runPending();
    // Attached only after the handshake and then replaced by an empty handler, so the cancel has
    // nobody to report to.
    quiet.attach(*other);
    other->setStateHandler({});
    other->cancel();
    queue.runPending();
    EXPECT_TRUE(quiet.entries.empty()) << "without a handler nothing is reported";
}

TEST_F(TwoMachines, AnOwnerMayDropTheConnectionInsideItsHandlers) {
    listen({friendA});
    auto dialer = guest.dial(host.endpointOf(*listener), friendA);
    std::weak_ptr<PskConnection> watch = dialer;
    // Captures the pointer by reference, because a copy held in the connection's own handler would
    // keep the connection alive for good.
    dialer->setStateHandler([&dialer](State state, bool) {
        // Drops the last owner while the connection is still calling this handler, so the
        // connection must last until the call returns.
        if (state == State::ready) dialer.reset();
    });
    dialer->start();
    queue.runPending();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(receiveNow(queue, *accepted.at(0), 1), std::nullopt);
}

TEST_F(TwoMachines, ADialWithoutAListenerThereWaits) {
    listen({friendA});
    // One endpoint has the listener's host with another port, the other its port on a host that is
    // not there.
    const NetEndpoint elsewhere[] = {{"192.168.1.10", 1, std::nullopt}, {"192.168.1.99", listener->port(), std::nullopt}};
    for (const auto& to : elsewhere) {
        StateLog states;
        auto dialer = guest.dial(to, friendA);
        states.attach(*dialer);
        dialer->start();
        // Half a minute of virtual time shows that waiting does not turn into a failure by itself.
        queue.advance(std::chrono::seconds(30));
        EXPECT_EQ(states.last(), State::waiting) << to.host << ":" << to.port;
    }
    listener->cancel();
    auto late = dial(friendA);
    queue.runPending();
    EXPECT_EQ(dialerStates.last(), State::waiting) << "a cancelled listener accepts nothing";
    EXPECT_TRUE(accepted.empty());
}

TEST_F(TwoMachines, AcceptedConnectionsShowTheDialingMachine) {
    MemoryPskNetwork stranger{host, "10.0.0.9"};
    auto dialer = connectedPair();
    auto fromStranger = dial(friendA, &stranger);
    queue.runPending();
    ASSERT_EQ(accepted.size(), 2u);

    // On the accepted side the endpoint is that of the dialing machine, with a port of its own for
    // each connection. On the dialer's side it is the address that was dialed.
    EXPECT_EQ(accepted[0]->endpoint().host, "192.168.1.20");
    EXPECT_EQ(accepted[0]->remoteHost(), "192.168.1.20");
    EXPECT_EQ(accepted[1]->remoteHost(), "10.0.0.9");
    EXPECT_NE(accepted[0]->endpoint().port, accepted[1]->endpoint().port);
    EXPECT_EQ(dialer->endpoint(), host.endpointOf(*listener));
    EXPECT_EQ(dialer->remoteHost(), "192.168.1.10");
}

TEST_F(TwoMachines, HostsCanBeMadeToFailOrHang) {
    listen({friendA});
    // Names the dialing machine's own address, not that of the listener it dials.
    guest.setBehaviour("192.168.1.20", MemoryPskNetwork::Behaviour::fail);
    auto failing = dial(friendA);
    queue.runPending();
    EXPECT_EQ(dialerStates.entries.back(), (StateLog::Entry{State::failed, false}));
    EXPECT_TRUE(accepted.empty()) << "a failing dial reaches no listener";

    dialerStates = {};
    guest.setBehaviour("192.168.1.20", MemoryPskNetwork::Behaviour::hang);
    auto hanging = dial(friendA);
    // A minute passes without a time-out: both ends stay in preparing.
    queue.advance(std::chrono::seconds(60));
    EXPECT_EQ(dialerStates.last(), State::preparing);
    ASSERT_EQ(accepted.size(), 1u) << "a hanging dial reaches the listener";
    EXPECT_EQ(acceptedStates.last(), State::preparing);

    guest.setBehaviour("192.168.1.20", MemoryPskNetwork::Behaviour::normal);
    dialerStates = {};
    auto fine = dial(friendA);
    queue.runPending();
    EXPECT_EQ(dialerStates.last(), State::ready);
}

TEST_F(TwoMachines, ListenersCanBeRefusedOrFailed) {
    host.setListenFails(true);
    EXPECT_EQ(host.listen({friendA}), nullptr);
    host.setListenFails(false);

    listen({friendA});
    // Listens on the same host under a port of its own but is not started, so that failListeners
    // can be seen to pass it over.
    auto second = host.listen({friendB});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->port(), listener->port());
    int failures = 0, unstartedFailures = 0;
    listener->setFailedHandler([&] { ++failures; });
    second->setFailedHandler([&] { ++unstartedFailures; });
    host.failListeners();
    queue.runPending();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(unstartedFailures, 0) << "only started listeners fail";

    // A failed listener is treated like an absent one: the dial waits instead of failing.
    auto dialer = dial(friendA);
    queue.runPending();
    EXPECT_EQ(dialerStates.last(), State::waiting);
}

TEST(NetEndpoint, TextIsTheHostElseTheServiceName) {
    const platform::NetService service{"a1b2c3d4", "_bramblewick._tcp", "local", 2};
    // The host wins even with a service present. Without a host the text joins the service's name,
    // type and domain with dots and leaves out the interface index.
    EXPECT_EQ((NetEndpoint{"fe80::1%2", 5000, service}.text()), "fe80::1%2");
    EXPECT_EQ((NetEndpoint{"", 0, service}.text()), "a1b2c3d4._bramblewick._tcp.local");
    EXPECT_EQ((NetEndpoint{}.text()), "");
}

TEST(NetEndpoint, EqualEndpointsHashAlikeAndAnyFieldTellsThemApart) {
    const platform::NetService service{"a1b2c3d4", "_bramblewick._tcp", "local", 2};
    const NetEndpoint base{"192.168.1.10", 5000, service};
    auto otherIndex = service;
    otherIndex.interfaceIndex = 3;
    // Each differs from base in one thing: host, port, a missing service, or the interface index
    // inside the service.
    const NetEndpoint others[] = {
        {"192.168.1.11", 5000, service},
        {"192.168.1.10", 5001, service},
        {"192.168.1.10", 5000, std::nullopt},
        {"192.168.1.10", 5000, otherIndex},
    };
    // Two equal values must hash alike to fall together into one entry. The four others then bring
    // the set to 1 + 4 = 5.
    std::unordered_set<NetEndpoint> set{base, NetEndpoint(base)};
    EXPECT_EQ(set.size(), 1u);
    for (const auto& other : others) {
        EXPECT_NE(other, base) << other.host << ":" << other.port;
        set.insert(other);
    }
    EXPECT_EQ(set.size(), 5u);
}
