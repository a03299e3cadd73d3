/*
 * Seals events for the relay and opens them again with AES-256-GCM under the room's key. The
 * sealed form is Base64 of nonce, ciphertext and tag in that order. Sealing encodes the event,
 * encrypts it and appends the tag; opening runs the reverse and then passes the decoded event
 * through clean. Any failing step yields an empty result, without telling the caller which one it
 * was.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"

namespace kettlemoor::MeetWire {
namespace {

constexpr std::size_t kNonce = 12;
// Together 28 bytes of overhead: 100 bytes of JSON make a box of 128 before Base64.
constexpr std::size_t kTag = 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Authenticated but not encrypted, and never sent along: both sides rebuild it. It ties a box to
// its room and sender. The derived room id is always 64 characters, so the two parts can't run
// into each other.
std::string associatedData(const MeetKeys& keys, std::string_view member) { return keys.room + std::string(member); }

}  // namespace

std::optional<std::string> seal(const MeetEvent& event, const MeetKeys& keys, std::string_view member) {
    const auto plaintext = event.encoded();
    if (!plaintext || plaintext->size() > maxPlaintext) return std::nullopt;
    std::string box(kNonce + plaintext->size() + kTag, '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // Each box needs a fresh nonce, since repeating one under the same key breaks GCM's secrecy
    // and its authentication. It is written straight into the front of the box.
    if (RAND_bytes(out, kNonce) != 1) return std::nullopt;
    const Cipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const std::string aad = associatedData(keys, member);
    int written = 0;
    // The order is fixed: cipher, nonce length, key and nonce, associated data, text, end, tag.
    // The null output marks the associated data; the count it leaves in written is overwritten by
    // the text before being used as an offset.
    if (!cipher || EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(cipher.get(), nullptr, nullptr, keys.key.data(), out) != 1 ||
        EVP_EncryptUpdate(cipher.get(), nullptr, &written, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(cipher.get(), out + kNonce, &written, bytes(*plaintext), static_cast<int>(plaintext->size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out + kNonce + written, &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTag, out + kNonce + plaintext->size()) != 1) {
        return std::nullopt;
    }
    return updatecrypto::encodeBase64(box);
}

std::optional<MeetEvent> open(std::string_view sealed, const MeetKeys& keys, std::string_view member) {
    if (sealed.size() > maxSealed) return std::nullopt;
    const auto box = updatecrypto::decodeBase64(sealed);
    if (!box || box->size() < kNonce + kTag) return std::nullopt;
    // Can't wrap below zero, as the box was just found to hold at least nonce and tag.
    const std::size_t length = box->size() - kNonce - kTag;
    if (length > maxPlaintext) return std::nullopt;
    const auto* in = bytes(*box);
    std::string plaintext(length, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plaintext.data());
    std::array<unsigned char, kTag> tag{};
    std::copy(in + kNonce + length, in + box->size(), tag.begin());
    const Cipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const std::string aad = associatedData(keys, member);
    int written = 0;
    // The tag must be set before the final call, which compares it. Until that succeeds the
    // decrypted bytes are unverified, so nothing reads them before this chain has passed.
    if (!cipher || EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(cipher.get(), nullptr, nullptr, keys.key.data(), in) != 1 ||
        EVP_DecryptUpdate(cipher.get(), nullptr, &written, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_DecryptUpdate(cipher.get(), out, &written, in + kNonce, static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(cipher.get(), out + written, &written) != 1) {
        return std::nullopt;
    }
    const auto event = MeetEvent::decode(plaintext);
    // decode checks only the form of the fields; clean decides whether they suit the kind and may
    // refuse the event.
    return event ? clean(*event) : std::nullopt;
}

}  // namespace kettlemoor::MeetWire
