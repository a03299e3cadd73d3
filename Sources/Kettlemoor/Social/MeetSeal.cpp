/*
 * Encrypts a meet event with AES-256-GCM into a line of Base64 text, and turns such text back into
 * an event. Both directions share one box layout, nonce then ciphertext then tag, and one
 * associated data string, so a change to either must be made in seal() and open() together. Each
 * failure, from random numbers to decoding, ends in an empty optional with no reason given.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

#include "Kettlemoor/Social/MeetWire.hpp"

namespace kettlemoor::MeetWire {
namespace {

constexpr std::size_t kNonce = 12;
constexpr std::size_t kTag = 16;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The position in the alphabet is the six-bit value. '=' is not in the alphabet, so it gives -1
// like any other foreign character.
int sextet(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// This text is authenticated but not stored in the box, so open() has to build the same bytes as
// seal() did or the tag check fails.
std::string associatedData(const MeetKeys& keys, std::string_view member) { return keys.room + std::string(member); }

}  // namespace

// Packs three bytes into 24 bits and reads them out as four sextets. "Hi" gives the block
// 0x486900, sextets 18, 6 and 36, and so "SGk=", the '=' standing for the missing third byte.
std::string base64(std::string_view data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t left = data.size() - i;
        std::uint32_t block = static_cast<std::uint8_t>(data[i]) << 16;
        if (left > 1) block |= static_cast<std::uint8_t>(data[i + 1]) << 8;
        if (left > 2) block |= static_cast<std::uint8_t>(data[i + 2]);
        text.push_back(kAlphabet[(block >> 18) & 63]);
        text.push_back(kAlphabet[(block >> 12) & 63]);
        text.push_back(left > 1 ? kAlphabet[(block >> 6) & 63] : '=');
        text.push_back(left > 2 ? kAlphabet[block & 63] : '=');
    }
    return text;
}

std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string data;
    data.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only at the end of the last group. "AB=C" or a '=' in an earlier group
        // reaches sextet() as an ordinary character and is refused.
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t block = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const bool padded = static_cast<int>(j) >= 4 - padding;
            const int value = padded ? 0 : sextet(text[i + j]);
            if (value < 0) return std::nullopt;
            block = block << 6 | static_cast<std::uint32_t>(value);
        }
        data.push_back(static_cast<char>(block >> 16));
        // A padded place added six zero bits to the block, so the bytes it touches are left out:
        // "SGk=" has padding 1 and yields two bytes.
        if (padding < 2) data.push_back(static_cast<char>(block >> 8));
        if (padding < 1) data.push_back(static_cast<char>(block));
    }
    return data;
}

// The box is sized up front for all three sections: 10 plaintext bytes make 12 + 10 + 16 = 38
// bytes, which become 52 characters.
std::optional<std::string> seal(const MeetEvent& event, const MeetKeys& keys, std::string_view member) {
    const auto plaintext = event.encoded();
    if (!plaintext || plaintext->size() > maxPlaintext) return std::nullopt;
    std::string box(kNonce + plaintext->size() + kTag, '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // GCM must not see a nonce twice under the same key, so each box draws a new one, and a failed
    // draw ends the sealing. It is written straight to the front of the box, where open() reads
    // it.
    if (RAND_bytes(out, kNonce) != 1) return std::nullopt;
    const Cipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const std::string aad = associatedData(keys, member);
    int written = 0;
    // The order is fixed: cipher, nonce length, key and nonce, associated data (null output),
    // plaintext, final, and only then the tag, which does not exist earlier. The || chain stops at
    // the first call that fails.
    if (!cipher || EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(cipher.get(), nullptr, nullptr, keys.key.data(), out) != 1 ||
        EVP_EncryptUpdate(cipher.get(), nullptr, &written, bytes(aad), static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(cipher.get(), out + kNonce, &written, bytes(*plaintext), static_cast<int>(plaintext->size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out + kNonce + written, &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTag, out + kNonce + plaintext->size()) != 1) {
        return std::nullopt;
    }
    return base64(box);
}

std::optional<MeetEvent> open(std::string_view sealed, const MeetKeys& keys, std::string_view member) {
    if (sealed.size() > maxSealed) return std::nullopt;
    const auto box = fromBase64(sealed);
    // A box of exactly 28 bytes passes with an empty plaintext; anything shorter would make the
    // subtraction below wrap around.
    if (!box || box->size() < kNonce + kTag) return std::nullopt;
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
    // Decryption writes plaintext before its tag has been checked. Only EVP_DecryptFinal_ex
    // compares the tag, which must be set before it, so nothing in the plaintext may be used until
    // the whole chain has succeeded.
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
    return event ? clean(*event) : std::nullopt;
}

}  // namespace kettlemoor::MeetWire
