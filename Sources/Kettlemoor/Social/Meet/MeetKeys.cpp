/*
 * Derives a room's key and id from its code, and makes member secrets and the public ids hashed
 * from them, all through OpenSSL.
 */
#include "Kettlemoor/Social/Meet/MeetKeys.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace kettlemoor {
namespace {

std::string hex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: 0xa7 becomes "a7".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

}  // namespace

MeetKeys::MeetKeys(std::string_view code) {
    std::array<std::uint8_t, 64> derived{};
    // One derivation feeds both the key and the room id, so a change to the salt, the iterations
    // or the split puts members with the same code in different rooms.
    if (PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(derived.size()),
                          derived.data()) != 1) {
        throw std::runtime_error("the key derivation failed");
    }
    std::copy(derived.begin(), derived.begin() + 32, key.begin());
    room = hex(derived.data() + 32, 32);
    // Wipes the stack copy with a call the optimiser does not drop; the key itself lives on in the
    // struct.
    OPENSSL_cleanse(derived.data(), derived.size());
}

std::string MeetKeys::newMember() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    return hex(bytes.data(), bytes.size());
}

std::string MeetKeys::memberID(std::string_view secret) {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr);
    // Sixteen of the 32 digest bytes give 32 characters.
    return hex(digest.data(), 16);
}

}  // namespace kettlemoor
