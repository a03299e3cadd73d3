/*
 * Makes random UUID texts and checks and upper-cases given ones, keeping nothing between calls.
 */
#include "Platform/Uuid.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>

namespace platform {

std::string newUUID() {
    std::random_device source;
    std::uint8_t bytes[16];
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(source());
    // The low four bits stay random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF and the digit is 8, 9, A or B.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Breaks before these bytes put the dashes at text positions 8, 13, 18 and 23, where
        // canonicalUUID() wants them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += hex;
    }
    return text;
}

std::optional<std::string> canonicalUUID(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::string canonical(text);
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const auto c = static_cast<unsigned char>(canonical[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) return std::nullopt;
        canonical[i] = static_cast<char>(std::toupper(c));
    }
    return canonical;
}

}  // namespace platform
