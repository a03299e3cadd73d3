/*
 * Gives mail tests a real TLS peer on the loopback address, with a certificate made on the spot. A
 * test first has writeSelfSignedCertificate fill a folder, then passes that folder and a talk
 * function to LoopbackTlsServer and connects to port(). The constructor listens before it starts
 * the thread, so a client can connect as soon as it returns. The destructor stops and joins that
 * thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace mailtest {

// A throw-away self-signed certificate for "localhost" (and no address), written as cert.pem and
// key.pem into a folder.
inline bool writeSelfSignedCertificate(const std::filesystem::path& folder) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // Version numbers are stored from zero, so 2 means X.509 v3, the version that allows the
        // extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
        // Starting a minute in the past keeps the certificate from being not yet valid; it lasts
        // an hour.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        // This points into the certificate, so the entry is added in place and the name must not
        // be freed. Using it as the issuer as well makes the certificate self-issued.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509_set_pubkey(cert, key);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            ok = ok && extension && X509_add_ext(cert, extension, -1) == 1;
            // X509_add_ext stores a copy, so the extension is freed on each pass; freeing null
            // after a failure does nothing.
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers the names, key and extensions set above.
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* certFile = std::fopen((folder / "cert.pem").c_str(), "w");
        FILE* keyFile = std::fopen((folder / "key.pem").c_str(), "w");
        ok = certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
             PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (certFile) std::fclose(certFile);
        if (keyFile) std::fclose(keyFile);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

// A TLS server on 127.0.0.1 for a number of connections, one after another: the talk runs on each
// accepted connection once its handshake is done. With no certificate folder it is a TCP listener that never accepts, so
// a client's handshake never completes.
class LoopbackTlsServer {
public:
    using Talk = std::function<void(SSL*)>;

    LoopbackTlsServer(const std::filesystem::path& certificates, Talk talk, int connections = 1)
        : talk_(std::move(talk)), connections_(connections) {
        // A client that went away must not end the test program when the server writes.
        std::signal(SIGPIPE, SIG_IGN);
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        // The address was bound with port 0, so the system picked a free port; getsockname reads
        // it back.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (certificates.empty()) return;
        context_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(context_, (certificates / "cert.pem").c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(context_, (certificates / "key.pem").c_str(), SSL_FILETYPE_PEM);
        // Started last, as serve uses the listener and the context.
        thread_ = std::thread([this] { serve(); });
    }
    // Shutting down the listener wakes a waiting poll and makes accept fail, so serve returns. The
    // join comes before the close and the context's release because the thread uses both. A talk
    // that is still running is waited for, so it has to end by itself.
    ~LoopbackTlsServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
        if (context_) SSL_CTX_free(context_);
    }
    // The thread holds this, so the object must not be copied.
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    int port() const { return port_; }

private:
    void serve() {
        for (int served = 0; served < connections_; ++served) {
            pollfd waiting{listener_, POLLIN, 0};
            // A client that does not come within 60 seconds ends the thread, so a failed test
            // cannot leave it waiting forever.
            if (::poll(&waiting, 1, 60'000) <= 0) return;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            SSL* tls = SSL_new(context_);
            SSL_set_fd(tls, client);
            // A failed handshake skips the talk but still counts as one of the connections.
            if (SSL_accept(tls) == 1) {
                talk_(tls);
                SSL_shutdown(tls);
            }
            // SSL_set_fd does not hand over the socket, so it is closed separately. The talk must
            // not keep its SSL pointer beyond the call.
            SSL_free(tls);
            ::close(client);
        }
    }

    Talk talk_;
    int connections_ = 1;
    int listener_ = -1;
    int port_ = 0;
    SSL_CTX* context_ = nullptr;
    std::thread thread_;
};

}  // namespace mailtest
