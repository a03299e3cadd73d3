/*
 * Checks NWTransport over real TLS connections to a server on the same machine: a normal
 * conversation, certificate checks, refused and silent servers, the time limit and closing. The
 * fixture writes a new self-signed certificate for each test, and the same file serves as trust
 * store on the client's side. Failures are caught by failureOf() and compared as IMAPError values,
 * so the texts "timeout", "connection cancelled" and "bad server" are part of what the tests fix.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "Kettlemoor/Mail/NWTransport.hpp"
#include "LoopbackTlsServer.hpp"
#include "Platform/Clock.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
using mailtest::LoopbackTlsServer;

namespace {

// Reads from the client until its text ends with `end`, or the client goes.
void readUntil(SSL* tls, const std::string& end) {
    std::string got;
    char buffer[1024];
    // The length is compared first: with less text than `end`, the subtraction would wrap around
    // and compare() would throw.
    while (got.size() < end.size() || got.compare(got.size() - end.size(), end.size(), end) != 0) {
        const int n = SSL_read(tls, buffer, sizeof buffer);
        // Zero or less covers a closed connection as well as an error, so the server's handler
        // ends either way.
        if (n <= 0) return;
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

void write(SSL* tls, const std::string& text) { SSL_write(tls, text.data(), static_cast<int>(text.size())); }

// Greets, then stays silent until the client goes.
void greetAndWait(SSL* tls) {
    write(tls, "* OK ready\r\n");
    readUntil(tls, "\n\n\n never sent");
}

// Hands back what the work threw. Work that throws nothing gives a server error, which matches
// none of the network errors the tests expect. Exceptions of other types pass through.
IMAPError failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const IMAPError& error) {
        return error;
    }
    return IMAPError::server("no failure");
}

class NWTransportTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test starts a server without
    // its certificate.
    void SetUp() override { ASSERT_TRUE(mailtest::writeSelfSignedCertificate(folder_.path())); }
    std::filesystem::path certificates() const { return folder_.path(); }
    // A self-signed certificate is its own issuer, so trusting this one file is enough to verify
    // the server.
    std::string trust() const { return (folder_.path() / "cert.pem").string(); }

private:
    testsupport::TempFolder folder_{"bw-mail"};
};

}  // namespace

TEST_F(NWTransportTest, CarriesAConversationWithATrustedServer) {
    LoopbackTlsServer server(certificates(), [](SSL* tls) {
        write(tls, "* OK ready\r\n");
        readUntil(tls, "a1 LOGOUT\r\n");
        write(tls, "* BYE bye\r\na1 OK done\r\n");
    });
    const auto transport = NWTransport::open("localhost", server.port(), 10, trust());
    IMAPSession session(*transport);
    // The greeting comes untagged and before any command, so it has to be read before the first
    // command is sent.
    session.greeting();
    const auto responses = session.command("LOGOUT");
    // The list holds the untagged answers; the tagged "a1 OK done" closes the command and is not
    // in it.
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses.front().text, "* BYE bye");
    // The server has closed its side: that is an empty receive, not an error.
    EXPECT_EQ(transport->receive(), "");
}

TEST_F(NWTransportTest, RefusesAServerWhoseCertificateDoesNotVerify) {
    struct Case {
        std::string name;
        std::string host;
        bool trusted;
    };
    const Case cases[] = {
        {"not in the trust store", "localhost", false},
        {"trusted but issued for another name", "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        // A new server for each case, so that a handshake broken off in one cannot disturb the
        // next.
        LoopbackTlsServer server(certificates(), greetAndWait);
        const IMAPError failure =
            failureOf([&] { NWTransport::open(c.host, server.port(), 10, c.trusted ? trust() : ""); });
        EXPECT_EQ(failure.kind(), IMAPError::Kind::network) << c.name;
        // Looks for the reason inside the text, because the message may hold more than these
        // words.
        EXPECT_NE(failure.text().find("certificate verify failed"), std::string::npos) << c.name << ": " << failure.text();
    }
}

TEST_F(NWTransportTest, RefusesABadServerWithoutConnecting) {
    // No server runs in this test. An empty host, port zero and a negative port all have to fail
    // on the values themselves.
    for (const auto& [host, port] : {std::pair{"", 993}, std::pair{"localhost", 0}, std::pair{"localhost", -5}})
        EXPECT_EQ(failureOf([&] { NWTransport::open(host, port, 10); }), IMAPError::network("bad server"))
            << "'" << host << "' " << port;
}

TEST_F(NWTransportTest, ARefusedConnectionFailsAtOnceWithTheReason) {
    int port = 0;
    {
        // Used only to get a free port. Once the block ends nothing listens there any more, and a
        // connection to it is refused.
        LoopbackTlsServer closed({}, {});
        port = closed.port();
    }
    const IMAPError failure = failureOf([&] { NWTransport::open("127.0.0.1", port, 30); });
    // The system's own words for the refusal, in the user's language.
    EXPECT_EQ(failure, IMAPError::network(std::generic_category().message(ECONNREFUSED)));
}

TEST_F(NWTransportTest, AHandshakeThatNeverCompletesEndsAtTheTimeLimit) {
    // Has neither a certificate nor a handler, so the client's handshake gets no answer. The limit
    // of 0.3 seconds runs in real time here.
    LoopbackTlsServer mute({}, {});
    EXPECT_EQ(failureOf([&] { NWTransport::open("localhost", mute.port(), 0.3, trust()); }),
              IMAPError::network("timeout"));
}

TEST_F(NWTransportTest, TheTimeLimitCoversTheWholeConversation) {
    LoopbackTlsServer server(certificates(), greetAndWait);
    // The limit runs on the test's clock: the handshake takes as long as the machine needs.
    platform::ManualClock clock;
    const auto transport = NWTransport::open("localhost", server.port(), 1.0, trust(), clock);
    EXPECT_EQ(transport->receive(), "* OK ready\r\n");
    // Half the limit passes between two receives and the rest while the second one waits. A
    // limit that started again with each receive would keep it waiting, until it is cut short.
    clock.advance(0.5);
    // Needs a thread of its own, because receive() blocks this one. The short sleep gives it time
    // to start waiting before the clock reaches the full second.
    std::jthread rest([&](const std::stop_token& answered) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        clock.advance(0.5);
        // Waits up to 6000 times 10 ms, one minute, for the receive to end. After that the
        // transport is closed, and the receive would fail with another text than "timeout" instead
        // of hanging.
        for (int i = 0; i < 6000 && !answered.stop_requested(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!answered.stop_requested()) transport->close();
    });
    EXPECT_EQ(failureOf([&] { transport->receive(); }), IMAPError::network("timeout"));
    // Has to come before the join, or the thread would sit out its minute.
    rest.request_stop();
    rest.join();
    // A conversation that has run out of time stays over: sending fails too.
    EXPECT_EQ(failureOf([&] { transport->send("a1 NOOP\r\n"); }).kind(), IMAPError::Kind::network);
}

TEST_F(NWTransportTest, CloseCutsAPendingReceiveShort) {
    LoopbackTlsServer server(certificates(), greetAndWait);
    const auto transport = NWTransport::open("localhost", server.port(), 30, trust());
    EXPECT_EQ(transport->receive(), "* OK ready\r\n");
    std::thread closer([&] {
        // Gives the receive below time to begin, so that the close meets it while it waits. The
        // limit of 30 seconds is far off and cannot be what ends it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        transport->close();
    });
    EXPECT_EQ(failureOf([&] { transport->receive(); }), IMAPError::network("connection cancelled"));
    // Joined before the send, so that close() has returned and the send meets a transport that is
    // fully closed.
    closer.join();
    EXPECT_EQ(failureOf([&] { transport->send("a1 NOOP\r\n"); }), IMAPError::network("connection cancelled"));
}
