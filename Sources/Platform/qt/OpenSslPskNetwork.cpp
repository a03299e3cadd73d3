/*
 * Builds one TLS context when the network is constructed and hands it to each dialled connection
 * and each listener, so both roles share the protocol limits, suite and key callbacks. During a
 * handshake OpenSSL calls serverKey or clientKey, which reach their connection through the SSL's
 * app data and copy out an entry's key. A return of 0 from either means that no key is given.
 */
#include "Platform/qt/OpenSslPskNetwork.hpp"

#include <openssl/ssl.h>

#include <cstring>

#include "Platform/qt/OpenSslPskConnection.hpp"
#include "Platform/qt/OpenSslPskListener.hpp"

namespace platform {

namespace {

// The pointer is cast and dereferenced as it is, so the app data must already be an
// OpenSslPskConnection when a handshake calls back.
OpenSslPskConnection& connectionOf(SSL* ssl) { return *static_cast<OpenSslPskConnection*>(SSL_get_app_data(ssl)); }

unsigned int serverKey(SSL* ssl, const char* identity, unsigned char* key, unsigned int maxKeyLength) {
    const PskEntry* entry = connectionOf(ssl).entryFor(identity);
    // No key: the handshake ends with an unknown_psk_identity alert.
    if (!entry || entry->key.empty() || entry->key.size() > maxKeyLength) return 0;
    std::memcpy(key, entry->key.data(), entry->key.size());
    return static_cast<unsigned int>(entry->key.size());
}

unsigned int clientKey(SSL* ssl, const char* /*hint*/, char* identity, unsigned int maxIdentityLength,
                       unsigned char* key, unsigned int maxKeyLength) {
    const PskEntry& entry = connectionOf(ssl).offeredEntry();
    // The identity is copied with its terminator, hence >=: with a limit of 128, 127 characters
    // fit and 128 do not.
    if (entry.key.empty() || entry.key.size() > maxKeyLength || entry.identity.size() >= maxIdentityLength) return 0;
    std::memcpy(identity, entry.identity.c_str(), entry.identity.size() + 1);
    std::memcpy(key, entry.key.data(), entry.key.size());
    return static_cast<unsigned int>(entry.key.size());
}

std::shared_ptr<SSL_CTX> makeContext() {
    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_method()), SSL_CTX_free);
    if (!context) return nullptr;
    SSL_CTX* ctx = context.get();
    // The suite is set here rather than left to the system's default cipher string, which could
    // filter it out.
    const bool configured = SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) == 1 &&
                            SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION) == 1 &&
                            SSL_CTX_set_cipher_list(ctx, "ECDHE-PSK-CHACHA20-POLY1305") == 1;
    if (!configured) return nullptr;
    SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION);
    // A write may finish after part of the data, and a retried write may pass the same bytes from
    // another address, as after a buffer has been reallocated.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);  // every link makes a fresh session and exporter
    SSL_CTX_set_psk_server_callback(ctx, serverKey);
    SSL_CTX_set_psk_client_callback(ctx, clientKey);
    return context;
}

}  // namespace

OpenSslPskNetwork::OpenSslPskNetwork(MainQueue& queue) : queue_(queue), context_(makeContext()) {}

OpenSslPskNetwork::~OpenSslPskNetwork() = default;

std::shared_ptr<PskConnection> OpenSslPskNetwork::dial(const NetEndpoint& to, PskEntry entry) {
    // The dialling side carries a list of exactly one entry.
    return std::make_shared<OpenSslPskConnection>(
        queue_, context_, to, std::make_shared<const std::vector<PskEntry>>(std::vector<PskEntry>{std::move(entry)}));
}

std::shared_ptr<PskListener> OpenSslPskNetwork::listen(std::vector<PskEntry> entries) {
    return OpenSslPskListener::make(queue_, context_, std::move(entries));
}

}  // namespace platform
