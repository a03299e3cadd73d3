#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"
#include "Platform/Clock.hpp"

struct ssl_st;

namespace kettlemoor {

// TLS over TCP to a mail server. The server's certificate chain is verified against the system's
// trust store and must name the host (SNI is sent for host names); there is no fallback to plain
// text. The time limit given to open() bounds the connection's whole life, not only the connect:
// once it passes, the pending operation and every later one fail with network "timeout". The
// limit is counted on the clock's uptime.
class NWTransport final : public IMAPTransport {
public:
    // A connected transport. An empty host or port 0 (ports are clamped into 0...65,535 first)
    // fail with network "bad server"; an unreachable server, or one whose certificate does not
    // verify, fails at once with the reason; the limit passing first fails with "timeout".
    // extraTrust names a PEM file of certificates trusted besides the system's (tests).
    static std::unique_ptr<NWTransport> open(const std::string& host, int port, double timeout,
                                             const std::string& extraTrust = {},
                                             const platform::Clock& clock = platform::SystemClock::shared());
    ~NWTransport() override;
    NWTransport(const NWTransport&) = delete;
    NWTransport& operator=(const NWTransport&) = delete;

    void send(std::string_view bytes) override;
    std::string receive() override;
    void close() override;

private:
    NWTransport(const platform::Clock& clock, double deadline);

    void connect(const std::string& host, int port);
    void handshake(const std::string& host, const std::string& extraTrust);
    // Runs one TLS step until it completes, moving bytes between the socket and the TLS engine.
    template <class Step>
    int drive(Step step);
    void flushOut();
    void fillIn();
    // Fails once close() was called or the time limit has passed.
    void ensureUsable();
    // Waits for the socket to become ready for events; fails on the limit or on close().
    void wait(short events);
    [[noreturn]] void failTls(int error);

    int socket_ = -1;
    int wake_;  // an eventfd that close() signals
    const platform::Clock& clock_;
    double deadline_;  // in the clock's uptime
    std::atomic<bool> closed_ = false;
    ssl_st* ssl_ = nullptr;
};

}  // namespace kettlemoor
