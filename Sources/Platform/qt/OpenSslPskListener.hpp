#pragma once

#include <memory>

#include "Platform/MainQueue.hpp"
#include "Platform/Net/PskNet.hpp"

class QSocketNotifier;
struct ssl_ctx_st;

namespace platform {

// The listener of OpenSslPskNetwork: one dual-stack TCP socket (IPv4-only where the machine has
// no IPv6), bound to a free port when made.
class OpenSslPskListener final : public PskListener, public std::enable_shared_from_this<OpenSslPskListener> {
public:
    // None when no socket can be bound.
    static std::shared_ptr<OpenSslPskListener> make(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context,
                                                    std::vector<PskEntry> entries);
    OpenSslPskListener(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context, std::vector<PskEntry> entries,
                       int socket, std::uint16_t port);
    ~OpenSslPskListener() override;

    void setNewConnectionHandler(ConnectionHandler handler) override { handler_ = std::move(handler); }
    void setFailedHandler(std::function<void()> handler) override { failedHandler_ = std::move(handler); }
    void start() override;
    std::uint16_t port() const override { return port_; }
    void cancel() override;

private:
    void acceptWaiting();

    MainQueue& queue_;
    std::shared_ptr<ssl_ctx_st> context_;
    std::shared_ptr<const std::vector<PskEntry>> keys_;
    int socket_;
    std::uint16_t port_;
    std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier*)> notifier_;
    ConnectionHandler handler_;
    std::function<void()> failedHandler_;
    bool stopped_ = false;
};

}  // namespace platform
