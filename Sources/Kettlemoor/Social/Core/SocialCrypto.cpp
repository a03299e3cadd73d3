/*
 * Provides the keys, codes, tags and proofs of friend pairing on top of OpenSSL. HMAC-SHA256
 * carries the tag, the pairing key, the proof and the check digits, while friendKey uses HKDF to
 * turn a shared secret, the code and the ids into the lasting key. Salts, codes and private keys
 * draw on randomBytes. Failures of the library throw through libraryFailed, but AgreementKey's
 * shared gives none, since its input comes from the peer.
 */
#include "Kettlemoor/Social/Core/SocialCrypto.hpp"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

namespace kettlemoor::SocialCrypto {
namespace {

[[noreturn]] void libraryFailed(const char* what) {
    throw std::runtime_error(std::string("crypto library failed: ") + what);
}

// A view without a copy: the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A key or salt of length zero still needs a valid pointer.
const std::uint8_t* pointer(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t none = 0;
    return bytes.empty() ? &none : bytes.data();
}

Bytes randomBytes(std::size_t count) {
    Bytes out(count);
    // RAND_bytes takes an int count; the callers here ask for 4, 8 or keySize bytes. A failure
    // throws, so a partly filled buffer is never used.
    if (RAND_bytes(out.data(), static_cast<int>(count)) != 1) libraryFailed("random bytes");
    return out;
}

std::string hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) out += fmt::format("{:02x}", byte);
    return out;
}

Bytes hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    Bytes out(32);
    std::size_t length = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, pointer(key), key.size(), pointer(message),
                   message.size(), out.data(), out.size(), &length) ||
        length != out.size()) {
        libraryFailed("HMAC-SHA256");
    }
    return out;
}

Bytes joined(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
    Bytes out(first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

PKey x25519Private(std::span<const std::uint8_t> raw) {
    // Null when OpenSSL rejects the bytes; callers test for it.
    return {EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, raw.data(), raw.size()), EVP_PKEY_free};
}

}  // namespace

// Eight random bytes give 16 hex digits.
std::string newSalt() { return hex(randomBytes(8)); }

std::string tag(std::span<const std::uint8_t> key, std::string_view salt) {
    // The label comes before the salt. Both sides need the same order to reach the same tag.
    const Bytes mac = hmac(key, joined(bytesOf(tagLabel), bytesOf(salt)));
    // The first 6 of 32 bytes are kept, giving a tag of 12 hex digits.
    return hex(std::span(mac).first(6));
}

// The code is the HMAC key and the label the message; swapping them would give another key.
Bytes pairKey(std::string_view code) { return hmac(bytesOf(code), bytesOf(pairingLabel)); }

Bytes proof(std::span<const std::uint8_t> key, std::span<const std::uint8_t> exporter) {
    // The exporter bytes tie the proof to one connection's value, and the label follows them.
    // Whoever verifies must join them in this order.
    return hmac(key, joined(exporter, bytesOf(clientLabel)));
}

Bytes friendKey(std::span<const std::uint8_t> shared, std::string_view code, std::vector<std::string> ids) {
    // Each side may list the ids in its own order; sorting makes the info equal, so {"b", "a"} and
    // {"a", "b"} both give "a:b". The vector is a copy, so the caller's order is kept.
    std::sort(ids.begin(), ids.end());
    std::string info;
    for (std::size_t i = 0; i < ids.size(); ++i) info += (i == 0 ? "" : ":") + ids[i];

    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr,
                                                                      EVP_KDF_CTX_free);
    // A failed fetch leaves the context null too, so one test covers both calls.
    if (!context) libraryFailed("HKDF");
    char digest[] = "SHA256";
    // The parameters point at digest, shared, code and info without copying them, so these must
    // stay alive and unchanged until the derivation is done.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(pointer(shared)),
                                          shared.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(code.data()), code.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), info.size()),
        OSSL_PARAM_construct_end(),
    };
    Bytes out(keySize);
    if (EVP_KDF_derive(context.get(), out.data(), out.size(), params) != 1) libraryFailed("HKDF");
    return out;
}

std::string check(std::span<const std::uint8_t> key) {
    const Bytes mac = hmac(key, bytesOf(checkLabel));
    // The first four bytes are read as a big-endian number, so the digits do not depend on the
    // machine's byte order. Bytes 00 0F 42 45 give 1,000,005, then 5 after the remainder, padded
    // to 000005 and shown as "000 005".
    const std::uint32_t value = std::uint32_t{mac[0]} << 24 | std::uint32_t{mac[1]} << 16 |
                                std::uint32_t{mac[2]} << 8 | std::uint32_t{mac[3]};
    const std::string digits = fmt::format("{:06d}", value % 1'000'000);
    return digits.substr(0, 3) + " " + digits.substr(3);
}

std::string newCode() {
    // Values from this bound up would make the low codes more likely than the rest.
    constexpr std::uint32_t bound = 4'294'000'000;  // the largest multiple of 1,000,000 below 2^32
    for (;;) {
        const Bytes raw = randomBytes(4);
        const std::uint32_t value = std::uint32_t{raw[0]} << 24 | std::uint32_t{raw[1]} << 16 |
                                    std::uint32_t{raw[2]} << 8 | std::uint32_t{raw[3]};
        // Below the bound each code comes from exactly 4,294 values. A draw of 4,294,000,001 is
        // thrown away instead of becoming 000001; about one draw in 4,440 is repeated.
        if (value < bound) return fmt::format("{:06d}", value % 1'000'000);
    }
}

Bytes sha256(std::span<const std::uint8_t> data) {
    Bytes out(32);
    unsigned int length = 0;
    if (EVP_Digest(pointer(data), data.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != out.size()) {
        libraryFailed("SHA-256");
    }
    return out;
}

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // Lengths are compared first, because CRYPTO_memcmp reads the same count from both. Its
    // running time does not depend on where the bytes differ, unlike memcmp. Two empty spans are
    // equal.
    return a.size() == b.size() && CRYPTO_memcmp(pointer(a), pointer(b), a.size()) == 0;
}

// Any 32 random bytes serve as an X25519 private key, because the algorithm fixes the special bits
// itself. The public half is computed from them, with public_ sized beforehand as the output
// buffer.
AgreementKey::AgreementKey() : private_(randomBytes(keySize)), public_(keySize) {
    const PKey key = x25519Private(private_);
    std::size_t length = public_.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), public_.data(), &length) != 1 || length != keySize) {
        libraryFailed("X25519 key");
    }
}

// OPENSSL_cleanse is used because a plain memset just before the memory is freed may be optimised
// away.
AgreementKey::~AgreementKey() { OPENSSL_cleanse(private_.data(), private_.size()); }

// The raw secret is meant as input to a key derivation such as friendKey, not as a key itself.
std::optional<Bytes> AgreementKey::shared(std::span<const std::uint8_t> peerPublic) const {
    if (peerPublic.size() != keySize) return std::nullopt;
    const PKey own = x25519Private(private_);
    const PKey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic.data(), peerPublic.size()),
                    EVP_PKEY_free);
    if (!own || !peer) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(own.get(), nullptr),
                                                                        EVP_PKEY_CTX_free);
    Bytes secret(keySize);
    std::size_t length = secret.size();
    // The steps must run in this order, and the first failure stops the chain. OpenSSL also fails
    // the derivation when the result would be all zeros, as with a peer key of low order, so that
    // gives none too.
    if (!context || EVP_PKEY_derive_init(context.get()) != 1 || EVP_PKEY_derive_set_peer(context.get(), peer.get()) != 1 ||
        EVP_PKEY_derive(context.get(), secret.data(), &length) != 1 || length != keySize) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace kettlemoor::SocialCrypto
