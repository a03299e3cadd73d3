#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Net/PskNet.hpp"

class QSocketNotifier;
struct ssl_ctx_st;
struct ssl_st;

namespace platform {

// One TLS-PSK connection of OpenSslPskNetwork, dialed or accepted. Reads from the socket only as
// far as pending receives ask, so a peer cannot make it buffer more than one TLS record beyond.
class OpenSslPskConnection final : public PskConnection,
                                   public std::enable_shared_from_this<OpenSslPskConnection> {
public:
    using Keys = std::shared_ptr<const std::vector<PskEntry>>;

    // A connection to `to`, offering the one key of `keys`. A null context fails it on start().
    OpenSslPskConnection(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context, NetEndpoint to, Keys keys);
    // A connected socket accepted from `peer`, answering with one of `keys` by identity.
    OpenSslPskConnection(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context, int socket, NetEndpoint peer,
                         Keys keys);
    ~OpenSslPskConnection() override;

    void setStateHandler(StateHandler handler) override { handler_ = std::move(handler); }
    void start() override;
    void send(std::vector<std::uint8_t> message) override;
    void receive(std::size_t length, ReceiveHandler completion) override;
    std::optional<std::vector<std::uint8_t>> exportKeyingMaterial(std::string_view label,
                                                                  std::size_t length) const override;
    const NetEndpoint& endpoint() const override { return endpoint_; }
    std::optional<std::string> remoteHost() const override { return remoteHost_; }
    void cancel() override;

    // The key held for `identity`, for the handshake.
    const PskEntry* entryFor(std::string_view identity) const;
    const PskEntry& offeredEntry() const { return keys_->front(); }

private:
    // What the socket must become before TLS can go on.
    struct Wants {
        bool read = false;
        bool write = false;
    };
    static void setKeepAlive(int socket);
    void connectSocket();
    void connected();
    void waitForPath();
    void beginTls();
    void drive();
    // false when the connection failed
    bool writeOut(Wants& wants);
    bool readIn(Wants& wants);
    std::size_t demand() const;
    void serveReceives();
    void deliver();
    void deliverLater();
    void watch(bool read, bool write);
    void fail(bool badRecordMac);
    void report(State state, bool badRecordMac);
    void closeSocket();
    template <class Work>
    void later(Work work);

    MainQueue& queue_;
    std::shared_ptr<ssl_ctx_st> context_;
    NetEndpoint endpoint_;
    Keys keys_;
    bool accepted_;
    std::optional<std::string> remoteHost_;
    int socket_ = -1;
    std::unique_ptr<ssl_st, void (*)(ssl_st*)> ssl_;
    std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier*)> readNotifier_, writeNotifier_;
    Cancellable connectTimeout_;
    StateHandler handler_;
    State state_ = State::setup;
    bool started_ = false;
    bool cancelled_ = false;
    bool streamEnded_ = false;
    std::vector<std::uint8_t> outgoing_;
    std::vector<std::uint8_t> inbox_;
    std::deque<std::pair<std::size_t, ReceiveHandler>> receives_;
    // Completed receives waiting for their handlers, which run in turns of the main queue.
    std::deque<std::function<void()>> due_;
    bool deliveryPosted_ = false;
    bool delivering_ = false;
};

}  // namespace platform
