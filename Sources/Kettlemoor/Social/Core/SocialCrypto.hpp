#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

using Bytes = std::vector<std::uint8_t>;

// Everything a friend link proves is derived here from 32-byte friend keys with HMAC-SHA256,
// HKDF-SHA256, SHA-256 and X25519. Stateless; random values come from the system's secure
// generator. Nothing fails on any input; std::runtime_error is thrown only when the crypto library
// itself fails (no randomness, no memory).
namespace SocialCrypto {

// Fixed labels mixed into the derivations. Every copy of the program uses the same values; their
// lengths are part of the format.
inline constexpr std::string_view tagLabel = "bramblewick.tag.v01:";
inline constexpr std::string_view pairingLabel = "bramblewick.pair.v01";
inline constexpr std::string_view clientLabel = "bramblewick.dial.v1";
inline constexpr std::string_view exporterLabel = "EXPORTER-bramblewick-v01";  // the link's TLS exporter
inline constexpr std::string_view checkLabel = "bramblewick.check.v01";

static_assert(tagLabel.size() == 20 && tagLabel.back() == ':');
static_assert(pairingLabel.size() == 20);
static_assert(clientLabel.size() == 19);
static_assert(exporterLabel.size() == 24);
static_assert(checkLabel.size() == 21);

inline constexpr std::size_t keySize = 32;

// 8 random bytes as 16 lower-case hexadecimal characters; drawn anew on every re-advertisement.
std::string newSalt();

// The advertised tag of a friend key under a salt: the first 6 bytes of
// HMAC(key, tagLabel + salt) as 12 lower-case hexadecimal characters.
std::string tag(std::span<const std::uint8_t> key, std::string_view salt);

// The pre-shared key of a pairing link: HMAC(code as typed or shown, pairingLabel), 32 bytes.
Bytes pairKey(std::string_view code);

// The dialer's first frame: HMAC(link key, exporter + clientLabel), 32 bytes.
Bytes proof(std::span<const std::uint8_t> key, std::span<const std::uint8_t> exporter);

// The friend key both sides of a pairing derive: HKDF-SHA256 of the X25519 shared secret with the
// code as salt and the two install ids, sorted and joined by ":", as info. 32 bytes.
Bytes friendKey(std::span<const std::uint8_t> shared, std::string_view code, std::vector<std::string> ids);

// The check number both users compare: "ddd ddd", from the first 4 bytes (big-endian) of
// HMAC(key, checkLabel) modulo 1,000,000.
std::string check(std::span<const std::uint8_t> key);

// A pairing code: six decimal digits of a uniform value below 1,000,000.
std::string newCode();

Bytes sha256(std::span<const std::uint8_t> data);

// Equality that takes the same time wherever the bytes differ, for proofs and commitments.
// Different sizes are unequal.
bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// A fresh X25519 private key for one pairing, with its raw 32-byte public key.
class AgreementKey {
public:
    AgreementKey();
    AgreementKey(const AgreementKey&) = default;
    AgreementKey& operator=(const AgreementKey&) = default;
    ~AgreementKey();

    const Bytes& publicKey() const { return public_; }
    // The shared secret with a peer's raw public key; none for a key of the wrong size or one
    // that gives no secret (a low-order point).
    std::optional<Bytes> shared(std::span<const std::uint8_t> peerPublic) const;

private:
    Bytes private_;
    Bytes public_;
};

}  // namespace SocialCrypto
}  // namespace kettlemoor
