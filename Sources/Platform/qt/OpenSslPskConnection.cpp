#include "Platform/qt/OpenSslPskConnection.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "Platform/Net/SocketAddress.hpp"

namespace platform {

namespace {

constexpr double connectTimeoutSeconds = 5;

void freeSsl(ssl_st* ssl) { SSL_free(ssl); }
// A notifier may be released from inside its own activation; Qt deletes it once that returns.
void releaseNotifier(QSocketNotifier* notifier) {
    notifier->setEnabled(false);
    notifier->deleteLater();
}

// A socket BIO that sends with MSG_NOSIGNAL: a peer that has gone must not raise SIGPIPE.
int bioWrite(BIO* bio, const char* data, int length) {
    BIO_clear_retry_flags(bio);
    const ssize_t sent = ::send(BIO_get_fd(bio, nullptr), data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
    return static_cast<int>(sent);
}

int bioRead(BIO* bio, char* data, int length) {
    BIO_clear_retry_flags(bio);
    const ssize_t got = ::recv(BIO_get_fd(bio, nullptr), data, static_cast<std::size_t>(length), 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
    if (got == 0) BIO_set_flags(bio, BIO_FLAGS_IN_EOF);  // lets TLS tell a closed peer from an I/O error
    return static_cast<int>(got);
}

const BIO_METHOD* noSignalSocketMethod() {
    static BIO_METHOD* method = [] {
        // The plain socket BIO does the bookkeeping (fd, flush, close flag); only the I/O differs.
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "psk socket");
        const BIO_METHOD* plain = BIO_s_socket();
        BIO_meth_set_write(m, bioWrite);
        BIO_meth_set_read(m, bioRead);
        BIO_meth_set_puts(m, BIO_meth_get_puts(plain));
        BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(plain));
        BIO_meth_set_create(m, BIO_meth_get_create(plain));
        BIO_meth_set_destroy(m, BIO_meth_get_destroy(plain));
        return m;
    }();
    return method;
}

// Whether the failed handshake's errors say that this side could not decrypt or verify what the
// peer sent under the agreed key: what a different pre-shared key under a known identity causes.
bool undecryptableRecords() {
    bool found = false;
    while (const unsigned long error = ERR_get_error()) {
        if (ERR_GET_LIB(error) != ERR_LIB_SSL) continue;
        const int reason = ERR_GET_REASON(error);
        found = found || reason == SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC || reason == SSL_R_DECRYPTION_FAILED ||
                reason == SSL_R_DIGEST_CHECK_FAILED;
    }
    return found;
}

bool unreachable(int error) { return error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH; }

// The peer closed the connection, with or without a close_notify; anything else is a fault.
bool endOfStream(int sslError) {
    if (sslError == SSL_ERROR_ZERO_RETURN) return true;
    const unsigned long error = ERR_peek_error();
    return sslError == SSL_ERROR_SSL && ERR_GET_LIB(error) == ERR_LIB_SSL &&
           ERR_GET_REASON(error) == SSL_R_UNEXPECTED_EOF_WHILE_READING;
}

}  // namespace

OpenSslPskConnection::OpenSslPskConnection(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context, NetEndpoint to,
                                           Keys keys)
    : queue_(queue), context_(std::move(context)), endpoint_(std::move(to)), keys_(std::move(keys)),
      accepted_(false), ssl_(nullptr, freeSsl), readNotifier_(nullptr, releaseNotifier),
      writeNotifier_(nullptr, releaseNotifier) {}

OpenSslPskConnection::OpenSslPskConnection(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context, int socket,
                                           NetEndpoint peer, Keys keys)
    : queue_(queue), context_(std::move(context)), endpoint_(std::move(peer)), keys_(std::move(keys)),
      accepted_(true), remoteHost_(endpoint_.host), socket_(socket), ssl_(nullptr, freeSsl),
      readNotifier_(nullptr, releaseNotifier), writeNotifier_(nullptr, releaseNotifier) {
    setKeepAlive(socket_);
}

OpenSslPskConnection::~OpenSslPskConnection() { closeSocket(); }

template <class Work>
void OpenSslPskConnection::later(Work work) {
    // The connection stays alive while the work runs, so an owner may drop it inside a handler.
    queue_.post([weak = weak_from_this(), work = std::move(work)]() mutable {
        if (const auto self = weak.lock(); self && !self->cancelled_) work(*self);
    });
}

void OpenSslPskConnection::start() {
    if (started_ || cancelled_) return;
    started_ = true;
    state_ = State::preparing;
    later([](OpenSslPskConnection& self) { self.report(State::preparing, false); });
    if (!context_) return fail(false);
    if (accepted_)
        beginTls();
    else
        connectSocket();
}

void OpenSslPskConnection::connectSocket() {
    const auto address = SocketAddress::of(endpoint_);
    if (!address) return fail(false);
    socket_ = ::socket(address->family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socket_ < 0) return fail(false);
    setKeepAlive(socket_);
    if (::connect(socket_, address->get(), address->length) == 0) return connected();
    if (errno != EINPROGRESS) return unreachable(errno) ? waitForPath() : fail(false);
    connectTimeout_ = queue_.after(connectTimeoutSeconds, [weak = weak_from_this()] {
        if (const auto self = weak.lock(); self && !self->cancelled_ && !self->ssl_) self->fail(false);
    });
    watch(false, true);
}

void OpenSslPskConnection::connected() {
    connectTimeout_.cancel();
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) return unreachable(error) ? waitForPath() : fail(false);
    SocketAddress peer;
    peer.length = sizeof peer.storage;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&peer.storage), &peer.length) == 0)
        remoteHost_ = peer.endpoint().host;
    else
        remoteHost_ = endpoint_.host;
    beginTls();
}

// Nobody answers on this path: the connection stays idle until cancelled.
void OpenSslPskConnection::waitForPath() {
    closeSocket();
    state_ = State::waiting;
    later([](OpenSslPskConnection& self) { self.report(State::waiting, false); });
}

void OpenSslPskConnection::beginTls() {
    ssl_.reset(SSL_new(context_.get()));
    BIO* bio = ssl_ ? BIO_new(noSignalSocketMethod()) : nullptr;
    if (!bio) return fail(false);
    BIO_set_fd(bio, socket_, BIO_NOCLOSE);
    SSL_set_bio(ssl_.get(), bio, bio);
    SSL_set_app_data(ssl_.get(), this);
    if (accepted_)
        SSL_set_accept_state(ssl_.get());
    else
        SSL_set_connect_state(ssl_.get());
    drive();
}

void OpenSslPskConnection::drive() {
    if (cancelled_ || state_ == State::failed) return;
    if (!ssl_) return connected();  // the socket became writable: the connect finished

    if (state_ != State::ready) {
        ERR_clear_error();
        const int result = SSL_do_handshake(ssl_.get());
        if (result != 1) {
            const int error = SSL_get_error(ssl_.get(), result);
            if (error == SSL_ERROR_WANT_READ) return watch(true, false);
            if (error == SSL_ERROR_WANT_WRITE) return watch(false, true);
            return fail(error == SSL_ERROR_SSL && undecryptableRecords());
        }
        state_ = State::ready;
        later([](OpenSslPskConnection& self) { self.report(State::ready, false); });
    }
    Wants wants;
    if (!writeOut(wants) || !readIn(wants)) return;
    serveReceives();
    watch(wants.read, wants.write);
}

bool OpenSslPskConnection::writeOut(Wants& wants) {
    while (!outgoing_.empty()) {
        ERR_clear_error();
        const int sent = SSL_write(ssl_.get(), outgoing_.data(), static_cast<int>(std::min<std::size_t>(outgoing_.size(), INT_MAX)));
        if (sent > 0) {
            outgoing_.erase(outgoing_.begin(), outgoing_.begin() + sent);
            continue;
        }
        const int error = SSL_get_error(ssl_.get(), sent);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
            (error == SSL_ERROR_WANT_WRITE ? wants.write : wants.read) = true;
            return true;
        }
        fail(false);
        return false;
    }
    return true;
}

bool OpenSslPskConnection::readIn(Wants& wants) {
    std::uint8_t buffer[16 * 1024];
    while (!streamEnded_ && inbox_.size() < demand()) {
        ERR_clear_error();
        const std::size_t wanted = std::min(sizeof buffer, demand() - inbox_.size());
        const int got = SSL_read(ssl_.get(), buffer, static_cast<int>(wanted));
        if (got > 0) {
            inbox_.insert(inbox_.end(), buffer, buffer + got);
            continue;
        }
        const int error = SSL_get_error(ssl_.get(), got);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
            (error == SSL_ERROR_WANT_WRITE ? wants.write : wants.read) = true;
            return true;
        }
        if (!endOfStream(error)) {
            fail(false);
            return false;
        }
        streamEnded_ = true;
    }
    return true;
}

std::size_t OpenSslPskConnection::demand() const {
    std::size_t total = 0;
    for (const auto& [length, completion] : receives_) total += length;
    return total;
}

// Completes the receives that can complete, in order: with bytes while enough have arrived, and
// with none once no more can arrive.
void OpenSslPskConnection::serveReceives() {
    const bool ended = streamEnded_ || state_ == State::failed;
    while (!receives_.empty()) {
        auto& [length, completion] = receives_.front();
        std::optional<std::vector<std::uint8_t>> result;
        if (inbox_.size() >= length) {
            const auto end = inbox_.begin() + static_cast<std::ptrdiff_t>(length);
            result.emplace(inbox_.begin(), end);
            inbox_.erase(inbox_.begin(), end);
        } else if (!ended) {
            break;
        } else {
            inbox_.clear();  // a short read consumes what was left
        }
        due_.push_back([completion = std::move(completion), result = std::move(result)]() mutable {
            completion(std::move(result));
        });
        receives_.pop_front();
    }
    if (!delivering_) deliverLater();
}

void OpenSslPskConnection::deliverLater() {
    if (due_.empty() || deliveryPosted_) return;
    deliveryPosted_ = true;
    later([](OpenSslPskConnection& self) {
        self.deliveryPosted_ = false;
        self.deliver();
    });
}

// Runs the completed receives' handlers, and those of the receives they ask for that can complete
// from what has arrived, in one turn: a message takes a header and a body, and a turn per receive
// held a busy program to a few dozen messages a second. A long stream of them yields the turn now
// and then.
void OpenSslPskConnection::deliver() {
    constexpr int perTurn = 256;
    delivering_ = true;
    for (int run = 0; run < perTurn && !due_.empty() && !cancelled_; ++run) {
        auto next = std::move(due_.front());
        due_.pop_front();
        next();
    }
    delivering_ = false;
    deliverLater();
}

void OpenSslPskConnection::watch(bool read, bool write) {
    const auto arm = [this](auto& notifier, QSocketNotifier::Type type, bool on) {
        if (!notifier && !on) return;
        if (!notifier) {
            notifier.reset(new QSocketNotifier(socket_, type));
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [weak = weak_from_this()] {
                if (const auto self = weak.lock()) self->drive();
            });
        }
        notifier->setEnabled(on);
    };
    arm(readNotifier_, QSocketNotifier::Read, read);
    arm(writeNotifier_, QSocketNotifier::Write, write);
}

void OpenSslPskConnection::send(std::vector<std::uint8_t> message) {
    if (cancelled_ || state_ == State::failed) return;
    outgoing_.insert(outgoing_.end(), message.begin(), message.end());
    if (state_ == State::ready) drive();
}

void OpenSslPskConnection::receive(std::size_t length, ReceiveHandler completion) {
    if (cancelled_) return;
    receives_.emplace_back(length, std::move(completion));
    if (state_ == State::ready)
        drive();
    else if (state_ == State::failed)
        serveReceives();
}

std::optional<std::vector<std::uint8_t>> OpenSslPskConnection::exportKeyingMaterial(std::string_view label,
                                                                                      std::size_t length) const {
    if (state_ != State::ready || !ssl_) return std::nullopt;
    std::vector<std::uint8_t> out(length);
    if (SSL_export_keying_material(ssl_.get(), out.data(), out.size(), label.data(), label.size(), nullptr, 0, 0) != 1)
        return std::nullopt;
    return out;
}

const PskEntry* OpenSslPskConnection::entryFor(std::string_view identity) const {
    const auto found = std::find_if(keys_->begin(), keys_->end(),
                                    [&](const PskEntry& entry) { return entry.identity == identity; });
    return found == keys_->end() ? nullptr : &*found;
}

void OpenSslPskConnection::cancel() {
    if (cancelled_) return;
    if (ssl_ && state_ == State::ready) SSL_shutdown(ssl_.get());  // a close_notify when it fits; no waiting
    cancelled_ = true;
    state_ = State::cancelled;
    closeSocket();
    outgoing_.clear();
    receives_.clear();
    if (!handler_) return;
    queue_.post([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            if (auto handler = self->handler_) handler(State::cancelled, false);
    });
}

void OpenSslPskConnection::fail(bool badRecordMac) {
    if (cancelled_ || state_ == State::failed) return;
    state_ = State::failed;
    closeSocket();
    outgoing_.clear();
    later([badRecordMac](OpenSslPskConnection& self) { self.report(State::failed, badRecordMac); });
    serveReceives();
}

void OpenSslPskConnection::report(State state, bool badRecordMac) {
    if (auto handler = handler_) handler(state, badRecordMac);
}

void OpenSslPskConnection::closeSocket() {
    connectTimeout_.cancel();
    readNotifier_.reset();
    writeNotifier_.reset();
    ssl_.reset();
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

void OpenSslPskConnection::setKeepAlive(int socket) {
    // A peer whose network went away leaves what was sent unacknowledged: the connection fails
    // after 10 s of that instead of the kernel's retries of a quarter of an hour. An idle one
    // learns it from its keepalive probe, 10 s after the probe went unanswered: the kernel's own
    // interval of 75 s between probes left an idle side holding a dead link for over 100 s,
    // and on the side that dials, nobody dials again while it holds one.
    const int on = 1, idleSeconds = 30, probeSeconds = 10, unacknowledgedMs = 10000;
    ::setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &probeSeconds, sizeof probeSeconds);
    ::setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledgedMs, sizeof unacknowledgedMs);
}

}  // namespace platform
