/*
 * Answers HTTPS requests on a loopback port so that client code can be tested over real TLS. The
 * constructor prepares the certificate and the listening socket, then starts a thread that takes
 * one connection at a time, notes the path and sends what the handler returns. Tests read the
 * counter and the paths from their own thread, hence the atomic and the mutex. The destructor
 * closes the socket to end the accept loop and waits for the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace updatetest {

// A tiny https server on 127.0.0.1, one request per connection: the handler gives the raw HTTP
// answer (head and body) to each request path, and the connection is closed after it.
class LocalHttpsServer {
public:
    using Handler = std::function<std::string(const std::string& path)>;

    // tlsFolder holds cert.pem and key.pem.
    LocalHttpsServer(const std::string& tlsFolder, Handler handler) : handler_(std::move(handler)) {
        // A client that gave up must not end the test program when the answer is written.
        std::signal(SIGPIPE, SIG_IGN);
        context_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(context_, (tlsFolder + "/cert.pem").c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(context_, (tlsFolder + "/key.pem").c_str(), SSL_FILETYPE_PEM);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        // The port was left at 0, so the system picked a free one and servers can run side by
        // side. It has to be read back here for url and port.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because serve uses the listening socket and the TLS context at once.
        thread_ = std::thread([this] { serve(); });
    }

    // Files by path: 200 with the file, 404 "missing" otherwise, the length declared.
    LocalHttpsServer(const std::string& tlsFolder, std::map<std::string, std::string> files)
        : LocalHttpsServer(tlsFolder, [files = std::move(files)](const std::string& path) {
              const auto found = files.find(path);
              return found == files.end() ? answer(404, "missing") : answer(200, found->second);
          }) {}

    ~LocalHttpsServer() {
        // The order matters: the flag stops the loop after a connection in progress, the shutdown
        // wakes a waiting accept, and the context is freed after the join because serve still uses
        // it until then.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        SSL_CTX_free(context_);
    }

    // The thread holds a pointer to this object, so it must stay where it was built.
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // With declareLength false the client can tell the end of the body by the closed connection
    // alone. Each line in extraHeaders must bring its own \r\n.
    static std::string answer(int status, const std::string& body, bool declareLength = true,
                              const std::string& extraHeaders = {}) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " Answer\r\n" + extraHeaders;
        if (declareLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return head + "Connection: close\r\n\r\n" + body;
    }

    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    // Counts accepted connections, including those whose TLS handshake fails, so it can exceed the
    // number of requests.
    int connections() const { return connections_; }
    std::vector<std::string> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            ++connections_;
            SSL* tls = SSL_new(context_);
            SSL_set_fd(tls, client);
            if (SSL_accept(tls) == 1) {
                char buffer[4096];
                const int n = SSL_read(tls, buffer, sizeof buffer - 1);
                const std::string request(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
                // Takes the text between the first two spaces: in "GET /version.json HTTP/1.1"
                // start is 4, the next space is at 17, and the path is the 13 characters between.
                // An empty request gives an empty path.
                const auto start = request.find(' ') + 1;
                const std::string path = request.substr(start, request.find(' ', start) - start);
                {
                    // Noted before the answer is sent, so a client that has its answer finds the
                    // path in requests. The lock ends before the handler runs, which lets a
                    // handler call requests itself.
                    const std::lock_guard lock(mutex_);
                    requests_.push_back(path);
                }
                const std::string response = handler_(path);
                SSL_write(tls, response.data(), static_cast<int>(response.size()));
                SSL_shutdown(tls);
            }
            SSL_free(tls);
            ::close(client);
        }
    }

    Handler handler_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> connections_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace updatetest
