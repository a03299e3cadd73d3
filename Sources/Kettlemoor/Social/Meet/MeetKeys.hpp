#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kettlemoor {

// What every member of a room derives from its code: the key that seals the room's events end to
// end, and the room id under which the relay keeps them. The relay sees the id, never the key.
struct MeetKeys {
    using Key = std::array<std::uint8_t, 32>;

    Key key{};
    std::string room;  // 64 lower-case hexadecimal characters

    // The fixed salt of the derivation: a version label of the meet protocol, 20 ASCII bytes.
    static constexpr std::string_view salt = "bramblewick.meet.v01";
    static constexpr int iterations = 100'000;

    // PBKDF2-HMAC-SHA256 over the code's UTF-8 bytes: 64 bytes, the first 32 the key and the last
    // 32 the room id. Pass a normalised code; 100,000 iterations run on the caller's thread.
    explicit MeetKeys(std::string_view code);

    // A fresh member secret: 16 random bytes as 32 lower-case hexadecimal characters.
    static std::string newMember();
    // How the relay and the other members name the holder of a secret: the first 32 hexadecimal
    // characters of the SHA-256 of its UTF-8 bytes.
    static std::string memberID(std::string_view secret);

    friend bool operator==(const MeetKeys&, const MeetKeys&) = default;
};

static_assert(MeetKeys::salt.size() == 20);

}  // namespace kettlemoor
