#pragma once

#include <memory>

#include "Platform/MainQueue.hpp"
#include "Platform/Net/PskNet.hpp"

struct ssl_ctx_st;

namespace platform {

// TLS-PSK over TCP with OpenSSL on non-blocking sockets watched by the Qt event loop of the main
// thread: TLS 1.2 only, the one suite ECDHE-PSK-CHACHA20-POLY1305, TCP keepalive after 30 s idle,
// a failure after 10 s of unacknowledged data, a 5 s connect timeout, IPv4 and IPv6. Make it, and
// use it, on the main thread once the QCoreApplication exists; every handler is posted to `queue`.
class OpenSslPskNetwork final : public PskNetwork {
public:
    explicit OpenSslPskNetwork(MainQueue& queue);
    ~OpenSslPskNetwork() override;

    std::shared_ptr<PskConnection> dial(const NetEndpoint& to, PskEntry entry) override;
    std::shared_ptr<PskListener> listen(std::vector<PskEntry> entries) override;

private:
    MainQueue& queue_;
    std::shared_ptr<ssl_ctx_st> context_;  // none when this OpenSSL cannot offer the suite
};

}  // namespace platform
