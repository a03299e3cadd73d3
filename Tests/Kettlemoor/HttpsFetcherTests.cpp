/*
 * Runs HttpsFetcher against a small TLS server on the loopback address, with a certificate and key
 * from the fixture folder. The server answers from a fixed table of paths on a thread of its own
 * and counts the connections it accepts, so a test can tell a refused address from a failed fetch.
 * The fetcher is given the one host it may ask and, optionally, a certificate file to trust; get()
 * yields the body or nothing.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

#include "Kettlemoor/App/SelfUpdateFetch.hpp"

using namespace kettlemoor;

namespace {

const std::string kFixtures = BW_FIXTURES;

// A tiny https server on 127.0.0.1 with the fixture certificate, one request per connection.
class LocalServer {
public:
    using Files = std::map<std::string, std::string>;
    explicit LocalServer(Files files) : files_(std::move(files)) {
        context_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(context_, (kFixtures + "/update-tls/cert.pem").c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(context_, (kFixtures + "/update-tls/key.pem").c_str(), SSL_FILETYPE_PEM);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        // The port was left at 0, so the system picked a free one, which is read back here. It is
        // stored before the thread starts, and the files are not changed after that, so neither
        // needs a lock.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        // The order matters: the flag is set first, then shutting the listener down wakes a
        // waiting accept(), which fails and ends serve(). The context is freed only after the
        // join, because serve() makes its connections from it.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        SSL_CTX_free(context_);
    }

    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            // Counted before the handshake, so a client that breaks off over the certificate is
            // counted too.
            ++connections_;
            SSL* tls = SSL_new(context_);
            SSL_set_fd(tls, client);
            if (SSL_accept(tls) == 1) {
                char buffer[4096];
                const int n = SSL_read(tls, buffer, sizeof buffer - 1);
                const std::string request(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
                // The path lies between the first two spaces: in "GET /big HTTP/1.1" start is 4,
                // the next space is at 8, and four characters are taken. With an empty request,
                // find() gives npos, start wraps to 0, and the empty path is answered as missing.
                const auto start = request.find(' ') + 1;
                const auto found = files_.find(request.substr(start, request.find(' ', start) - start));
                const std::string body = found == files_.end() ? "missing" : found->second;
                const std::string response = std::string(found == files_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                             "\r\nContent-Length: " + std::to_string(body.size()) +
                                             "\r\nConnection: close\r\n\r\n" + body;
                SSL_write(tls, response.data(), static_cast<int>(response.size()));
                SSL_shutdown(tls);
            }
            SSL_free(tls);
            ::close(client);
        }
    }

    std::map<std::string, std::string> files_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the test's thread and the server's thread both use these two.
    std::atomic<bool> stopping_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

// The second value bounds the body: 2048 bytes are over it.
constexpr FetchLimits kLimits{5, 1024};

}  // namespace

TEST(HttpsFetcher, FetchesFromTheSiteOverHttps) {
    LocalServer server(LocalServer::Files{{"/version.json", R"({"build": 3})"}});
    HttpsFetcher fetcher("127.0.0.1", kFixtures + "/update-tls/cert.pem");
    EXPECT_EQ(fetcher.get(server.url("/version.json"), kLimits), R"({"build": 3})");
    // The status is not looked at: the signature or the digest decides.
    EXPECT_EQ(fetcher.get(server.url("/nothing"), kLimits), "missing");
}

TEST(HttpsFetcher, RefusesOtherSchemesAndHostsWithoutConnecting) {
    LocalServer server(LocalServer::Files{{"/version.json", "{}"}});
    HttpsFetcher fetcher("127.0.0.1", kFixtures + "/update-tls/cert.pem");
    const std::string port = std::to_string(server.port());
    // The host must match exactly. localhost would reach the same server but is another name, one
    // address only begins with the allowed host, and another has it only in the path, after a
    // different host.
    const std::string refused[] = {
        "http://127.0.0.1:" + port + "/version.json",
        "ftp://127.0.0.1:" + port + "/version.json",
        "file:///etc/passwd",
        "https://localhost:" + port + "/version.json",
        "https://127.0.0.1.evil.example:" + port + "/version.json",
        "https://user@evil.example:" + port + "/@127.0.0.1/version.json",
        "not a url",
    };
    for (const auto& url : refused) EXPECT_EQ(fetcher.get(url, kLimits), std::nullopt) << url;
    EXPECT_EQ(server.connections(), 0);
}

TEST(HttpsFetcher, FailsOnAnUntrustedCertificateOrATooLongBody) {
    LocalServer server(LocalServer::Files{{"/big", std::string(2048, 'x')}, {"/small", "ok"}});
    HttpsFetcher trusting("127.0.0.1", kFixtures + "/update-tls/cert.pem");
    EXPECT_EQ(trusting.get(server.url("/big"), kLimits), std::nullopt);
    // Without a certificate file the system's own trust decides, and the fixture certificate is
    // not part of it. The body is short, so its length cannot be the reason for the refusal.
    HttpsFetcher systemTrust("127.0.0.1");
    EXPECT_EQ(systemTrust.get(server.url("/small"), kLimits), std::nullopt);
}
