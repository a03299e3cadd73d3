/*
 * Base64, Ed25519 verification and SHA-256 for the updater, with OpenSSL doing the work except for
 * decoding Base64, which is strict and written out here. The functions share no state and take raw
 * bytes in string views, so keys and signatures in Base64 must be decoded before verifyEd25519
 * sees them.
 */
#include "Platform/Crypto/SelfUpdateCrypto.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <memory>

namespace kettlemoor::updatecrypto {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

// Takes padded text only, without spaces or line breaks. Empty text decodes to an empty string,
// not to nothing.
std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding counts in the last group only; an '=' elsewhere reaches sextet() and is refused.
        const int pad = last ? (text[at + 3] == '=') + (text[at + 2] == '=') : 0;
        if (pad == 1 && text[at + 2] == '=') return std::nullopt;  // "x=y=" and the like
        std::uint32_t group = 0;
        for (int i = 0; i < 4 - pad; ++i) {
            const int value = sextet(text[at + static_cast<std::size_t>(i)]);
            if (value < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Moves the bits to the top of 24 as if the padding were zeros. "TQ==" gives 19 and 16, so
        // 0x4D0000 and the one byte 'M'; "TR==" gives 0x4D1000 and is refused below.
        group <<= 6 * pad;
        // Bits that padding leaves over must be zero, so every text has exactly one decoding.
        if ((pad == 1 && (group & 0xFF) != 0) || (pad == 2 && (group & 0xFFFF) != 0)) return std::nullopt;
        out.push_back(static_cast<char>(group >> 16));
        if (pad < 2) out.push_back(static_cast<char>(group >> 8 & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(group & 0xFF));
    }
    return out;
}

std::string encodeBase64(std::string_view data) {
    // Four characters for each started group of three bytes: 4 bytes need 8. The null
    // EVP_EncodeBlock adds falls on the string's own terminator.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes(data),
                                        static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

bool verifyEd25519(std::string_view publicKey, std::string_view signature, std::string_view message) {
    // The raw sizes of an Ed25519 key and signature.
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), publicKey.size()), EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named because Ed25519 hashes the message itself, which is also why the message
    // goes in whole, in one call.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 means a match; a mismatch and an error both give false.
    return EVP_DigestVerify(context.get(), bytes(signature), signature.size(), bytes(message), message.size()) == 1;
}

std::string sha256Hex(std::string_view data) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0x0F becomes "0f".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

}  // namespace kettlemoor::updatecrypto
