/*
 * Accepts TCP connections and hands them, wrapped as OpenSslPskConnection objects, to the
 * new-connection handler. make() binds and listens before the object exists, so port() is known at
 * once, while accepting begins only with start(). From then on a Qt notifier runs acceptWaiting(),
 * which empties the backlog and posts each connection to the main queue. cancel(), also run by the
 * destructor and on a fatal accept error, is final: stopped_ is never reset.
 */
#include "Platform/qt/OpenSslPskListener.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>

#include "Platform/Net/SocketAddress.hpp"
#include "Platform/qt/OpenSslPskConnection.hpp"

namespace platform {

namespace {

// Deletion is deferred because cancel() can run inside the notifier's own activation, through
// acceptWaiting().
void releaseNotifier(QSocketNotifier* notifier) {
    notifier->setEnabled(false);
    notifier->deleteLater();
}

int boundSocket(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return -1;
    SocketAddress any;
    if (family == AF_INET6) {
        // With this option off, IPv4 peers reach the IPv6 socket too, as mapped addresses.
        const int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        auto& v6 = reinterpret_cast<sockaddr_in6&>(any.storage);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_any;
        any.length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(any.storage);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_ANY);
        any.length = sizeof v4;
    }
    if (::bind(fd, any.get(), any.length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Accept errors that concern only the one connection being accepted (see accept(2)).
bool passing(int error) {
    switch (error) {
    case EINTR: case ECONNABORTED: case EPROTO: case ENETDOWN: case ENOPROTOOPT: case EHOSTDOWN:
    case ENONET: case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH: case EPERM:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::shared_ptr<OpenSslPskListener> OpenSslPskListener::make(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context,
                                                             std::vector<PskEntry> entries) {
    if (!context) return nullptr;
    int fd = boundSocket(AF_INET6);
    if (fd < 0) fd = boundSocket(AF_INET);
    if (fd < 0) return nullptr;
    SocketAddress bound;
    // getsockname takes the length as the room available and writes back the size used; the port
    // it reports is the one the socket really got.
    bound.length = sizeof bound.storage;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound.storage), &bound.length) != 0) {
        ::close(fd);
        return nullptr;
    }
    // From here the listener owns fd and closes it in cancel().
    return std::make_shared<OpenSslPskListener>(queue, std::move(context), std::move(entries), fd,
                                                bound.endpoint().port);
}

OpenSslPskListener::OpenSslPskListener(MainQueue& queue, std::shared_ptr<ssl_ctx_st> context,
                                       std::vector<PskEntry> entries, int socket, std::uint16_t port)
    : queue_(queue), context_(std::move(context)),
      keys_(std::make_shared<const std::vector<PskEntry>>(std::move(entries))), socket_(socket), port_(port),
      notifier_(nullptr, releaseNotifier) {}

OpenSslPskListener::~OpenSslPskListener() { cancel(); }

void OpenSslPskListener::start() {
    if (notifier_ || stopped_) return;
    notifier_.reset(new QSocketNotifier(socket_, QSocketNotifier::Read));
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->acceptWaiting();
    });
}

void OpenSslPskListener::acceptWaiting() {
    while (!stopped_) {
        SocketAddress peer;
        peer.length = sizeof peer.storage;
        const int fd = ::accept4(socket_, reinterpret_cast<sockaddr*>(&peer.storage), &peer.length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (passing(errno)) continue;
            // Out of descriptors or memory: stop rather than spin on a socket that stays readable.
            auto failed = failedHandler_;
            // cancel() clears failedHandler_, so the call below needs the copy taken first.
            cancel();
            if (failed) queue_.post([weak = weak_from_this(), failed] {
                if (weak.lock()) failed();
            });
            return;
        }
        // The connection owns fd from here and closes it when destroyed, so one that is dropped
        // below, because the listener has stopped or gone, still has its socket closed. It shares
        // keys_, which can therefore outlive the listener.
        auto connection = std::make_shared<OpenSslPskConnection>(queue_, context_, fd, peer.endpoint(), keys_);
        queue_.post([weak = weak_from_this(), connection = std::move(connection)]() mutable {
            const auto self = weak.lock();
            if (!self || self->stopped_) return;
            // A copy is called, since the handler may call cancel(), which clears handler_.
            if (auto handler = self->handler_) handler(std::move(connection));
        });
    }
}

void OpenSslPskListener::cancel() {
    if (stopped_) return;
    stopped_ = true;
    handler_ = {};
    failedHandler_ = {};
    // The notifier is disabled before the close, as the kernel may give the same number to another
    // descriptor.
    notifier_.reset();
    ::close(socket_);
}

}  // namespace platform
