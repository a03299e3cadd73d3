/*
 * Runs a TLS client over a non-blocking socket, with OpenSSL working only on memory buffers.
 * open() connects and shakes hands before it returns the transport; afterwards send() and
 * receive() each pass one TLS call to drive(), which repeats it while flushOut() and fillIn()
 * carry the encrypted bytes to and from the socket. Socket waits go through wait(), which also
 * watches the deadline and an eventfd. close() signals that eventfd to end a wait in progress, and
 * the destructor releases the descriptors.
 */
#include "Kettlemoor/Mail/NWTransport.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <system_error>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t chunkLimit = 65'536;

std::string describe(int error) { return std::generic_category().message(error); }

bool isAddressLiteral(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// A client context that verifies the server against the system's store (and the extra file).
SSL_CTX* clientContext(const std::string& extraTrust) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context) return nullptr;
    const bool trusted = SSL_CTX_set_default_verify_paths(context) == 1 &&
                         (extraTrust.empty() || SSL_CTX_load_verify_locations(context, extraTrust.c_str(), nullptr) == 1);
    if (!trusted) {
        SSL_CTX_free(context);
        return nullptr;
    }
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // A peer that drops the connection without close_notify has closed the stream; the IMAP
    // framing notices a response cut short.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    return context;
}

}  // namespace

NWTransport::NWTransport(const platform::Clock& clock, double deadline)
    : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), clock_(clock), deadline_(deadline) {}

// Runs also when open() throws halfway, so each member may still be unset. SSL_free frees the two
// memory buffers along with the connection.
NWTransport::~NWTransport() {
    if (ssl_) SSL_free(ssl_);
    if (socket_ >= 0) ::close(socket_);
    if (wake_ >= 0) ::close(wake_);
}

std::unique_ptr<NWTransport> NWTransport::open(const std::string& host, int port, double timeout,
                                               const std::string& extraTrust, const platform::Clock& clock) {
    const int clamped = std::clamp(port, 0, 65'535);
    if (host.empty() || host.find('\0') != std::string::npos || clamped == 0) throw IMAPError::network("bad server");
    // NaN would pass through std::clamp, and as no comparison with a NaN deadline is true the
    // limit would never pass; a non-finite timeout therefore counts as 0.
    const double seconds = std::isfinite(timeout) ? std::clamp(timeout, 0.0, 86'400.0) : 0.0;
    std::unique_ptr<NWTransport> transport(new NWTransport(clock, clock.uptime() + seconds));
    if (transport->wake_ < 0) throw IMAPError::network(describe(errno));
    transport->connect(host, clamped);
    transport->handshake(host, extraTrust);
    return transport;
}

void NWTransport::connect(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) throw IMAPError::network(::gai_strerror(resolved));
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
    std::string failure = "no address";
    for (const addrinfo* address = found; address; address = address->ai_next) {
        socket_ = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (socket_ < 0) {
            failure = describe(errno);
            continue;
        }
        int error = ::connect(socket_, address->ai_addr, address->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            // Writable means only that the attempt ended; SO_ERROR tells how, with 0 for success.
            // The deadline covers all addresses together, so a timeout here leaves the loop
            // without trying the next one.
            wait(POLLOUT);
            socklen_t length = sizeof error;
            if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        }
        if (error == 0) return;
        failure = describe(error);
        ::close(socket_);
        // Keeps the destructor from closing the same number again, which may belong to another
        // file by then.
        socket_ = -1;
    }
    throw IMAPError::network(failure);
}

void NWTransport::handshake(const std::string& host, const std::string& extraTrust) {
    SSL_CTX* context = clientContext(extraTrust);
    if (!context) throw IMAPError::network("no TLS trust store");
    ssl_ = SSL_new(context);
    SSL_CTX_free(context);  // the connection keeps its own reference
    if (!ssl_) throw IMAPError::network("no TLS");
    // The socket is driven here, through memory buffers, so that sends never raise SIGPIPE and
    // every wait honours the time limit and close().
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    if (!in || !out) {
        BIO_free(in);
        BIO_free(out);
        throw IMAPError::network("no TLS");
    }
    // An empty input buffer now means "try again later", so OpenSSL reports SSL_ERROR_WANT_READ
    // instead of the end of the stream. fillIn() switches this to 0 once the server has closed.
    BIO_set_mem_eof_return(in, -1);
    SSL_set_bio(ssl_, in, out);
    if (isAddressLiteral(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl_, host.c_str());
        SSL_set_hostflags(ssl_, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        SSL_set1_host(ssl_, host.c_str());
    }
    drive([this] { return SSL_connect(ssl_); });
}

void NWTransport::send(std::string_view bytes) {
    ensureUsable();
    if (bytes.empty()) return;
    // SSL_write takes an int length. Partial writes are not enabled, so a positive result means
    // all the bytes were taken.
    if (bytes.size() > INT_MAX) throw IMAPError::network("message too large");
    drive([&] { return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())); });
}

std::string NWTransport::receive() {
    ensureUsable();
    std::string chunk(chunkLimit, '\0');
    const int got = drive([&] { return SSL_read(ssl_, chunk.data(), static_cast<int>(chunk.size())); });
    // drive() gives 0 when the server has ended the stream, so an empty string marks the end.
    chunk.resize(static_cast<std::size_t>(std::max(got, 0)));
    return chunk;
}

void NWTransport::close() {
    // Set before the eventfd is written, so that a wait woken by it finds the flag in
    // ensureUsable(). Nothing reads the eventfd, so it stays readable for later waits too.
    closed_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    ::shutdown(socket_, SHUT_RDWR);  // the server sees the end now, not when the transport goes
}

void NWTransport::ensureUsable() {
    if (closed_) throw IMAPError::network("connection cancelled");
    if (clock_.uptime() >= deadline_) {
        closed_ = true;
        throw IMAPError::network("timeout");
    }
}

template <class Step>
int NWTransport::drive(Step step) {
    for (;;) {
        // The error queue is per thread and SSL_get_error() consults it, so an entry left by
        // earlier work would be taken for a failure of this step.
        ERR_clear_error();
        const int result = step();
        // Flushed before the result is judged, because a step may both produce output and ask for
        // input: the first SSL_connect leaves its hello in the buffer and wants a read, and
        // without this flush the server would have nothing to answer.
        flushOut();
        if (result > 0) return result;
        const int error = SSL_get_error(ssl_, result);
        if (error == SSL_ERROR_WANT_READ) {
            fillIn();
        } else if (error == SSL_ERROR_ZERO_RETURN) {
            return 0;
        } else if (error != SSL_ERROR_WANT_WRITE) {
            failTls(error);
        }
    }
}

void NWTransport::flushOut() {
    BIO* out = SSL_get_wbio(ssl_);
    char buffer[16'384];
    for (;;) {
        const int pending = BIO_read(out, buffer, sizeof buffer);
        if (pending <= 0) return;
        // BIO_read has already taken the bytes out of the buffer, so all must go before the next
        // read: if 10,000 of 16,384 are accepted, the next send starts at offset 10,000 with 6,384
        // left.
        std::size_t sent = 0;
        while (sent < static_cast<std::size_t>(pending)) {
            const ssize_t n = ::send(socket_, buffer + sent, static_cast<std::size_t>(pending) - sent, MSG_NOSIGNAL);
            if (n >= 0) {
                sent += static_cast<std::size_t>(n);
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait(POLLOUT);
            } else if (errno != EINTR) {
                throw IMAPError::network(closed_ ? "connection cancelled" : describe(errno));
            }
        }
    }
}

void NWTransport::fillIn() {
    char buffer[16'384 + 512];
    for (;;) {
        wait(POLLIN);
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        // The end that close() brings about is a cancellation, not the server closing the stream.
        if (closed_) throw IMAPError::network("connection cancelled");
        if (n > 0) {
            // One read is enough, even if it ends inside a TLS record: drive() repeats the step
            // and comes back here on the next SSL_ERROR_WANT_READ.
            BIO_write(SSL_get_rbio(ssl_), buffer, static_cast<int>(n));
            return;
        }
        if (n == 0) {
            BIO_set_mem_eof_return(SSL_get_rbio(ssl_), 0);  // the peer closed its side
            return;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            throw IMAPError::network(describe(errno));
    }
}

void NWTransport::wait(short events) {
    for (;;) {
        ensureUsable();
        // Rounded up so that 0.4 ms left waits 1 ms instead of spinning on a timeout of 0.
        const double left = std::ceil((deadline_ - clock_.uptime()) * 1000);
        pollfd watched[2] = {{socket_, events, 0}, {wake_, POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(std::clamp<double>(left, 0, INT_MAX)));
        if (ready < 0 && errno != EINTR) throw IMAPError::network(describe(errno));
        // A timeout, an interruption or the eventfd leads back to ensureUsable(). Error and
        // hang-up events return like readiness, leaving the caller's next socket call to report
        // them.
        if (ready > 0 && watched[1].revents == 0 && watched[0].revents != 0) return;
    }
}

void NWTransport::failTls(int error) {
    if (closed_) throw IMAPError::network("connection cancelled");
    const unsigned long failure = ERR_peek_last_error();
    if (failure == 0) {
        if (error == SSL_ERROR_SYSCALL && errno != 0) throw IMAPError::network(describe(errno));
        throw IMAPError::network("TLS failure");
    }
    const char* reason = ERR_reason_error_string(failure);
    std::string text = reason ? reason : "TLS failure";
    // The bare reason does not say what was wrong with the chain; the verify result completes it,
    // as in "certificate verify failed: certificate has expired".
    if (ERR_GET_REASON(failure) == SSL_R_CERTIFICATE_VERIFY_FAILED)
        text += std::string(": ") + X509_verify_cert_error_string(SSL_get_verify_result(ssl_));
    throw IMAPError::network(text);
}

}  // namespace kettlemoor
