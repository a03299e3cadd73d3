#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Meet/MeetEvent.hpp"
#include "Kettlemoor/Social/Meet/MeetKeys.hpp"

// The remote meet's wire: what every text another copy sends is reduced to, the log text of each
// event, the sealed form of events, and the reading of the relay's replies. Everything here is a
// pure function that may run on any thread; a failure is an absent result.
namespace kettlemoor::MeetWire {

// The eight emotes, in menu order; the heart carries its emoji selector.
inline const std::array<std::string, 8> emotes{"\U0001F44B", "\U0001F389", "\u2615",  "\U0001F634",
                                               "\U0001F525", "\U0001F4AA", "\U0001F35A", "\u2764\uFE0F"};

inline constexpr std::size_t maxName = 16;
inline constexpr std::size_t maxLine = 200;
inline constexpr std::size_t maxLines = 3;
inline constexpr std::size_t maxFortune = 60;

// A typed line as the meet sends it: each line cleaned of invisible, direction-changing and
// control characters, trimmed and cut to 200 characters, empty lines dropped, the first three
// joined by line feeds, the whole cut to 200 characters and never ending in an empty line.
std::string chat(std::string_view text);
// The event rebuilt from the fields its kind carries, each cleaned and bounded; none when a
// field the kind needs is missing or invalid.
std::optional<MeetEvent> clean(const MeetEvent& event);
// The one-line log text of a cleaned event; empty for a presence.
std::string describe(const MeetEvent& event);

// Sealed events. The plaintext is an event's JSON of at most 1,400 bytes; the seal is AES-256-GCM
// with a fresh 12-byte nonce and the room id followed by the sender's member id as associated
// data, written as standard Base64 of nonce, ciphertext and tag.
inline constexpr std::size_t maxPlaintext = 1400;
inline constexpr std::size_t maxSealed = 2048;

std::optional<std::string> seal(const MeetEvent& event, const MeetKeys& keys, std::string_view member);
// The cleaned event of a sealed text posted by that member in that room.
std::optional<MeetEvent> open(std::string_view sealed, const MeetKeys& keys, std::string_view member);

// One event the relay delivered, with the member id it came from.
struct Heard {
    std::string member;
    MeetEvent event;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// How long a typing signal shows, counted from when it reached the relay.
inline constexpr double typingSeconds = 5.5;

// A member who is typing; age is how long ago it reached the relay, 0 to 5.5 s.
struct Typing {
    std::string member;
    double age = 0;
    friend bool operator==(const Typing&, const Typing&) = default;
};

// What one reply of the relay gives the meet.
struct Taken {
    std::vector<Heard> events;       // the other members' new events, in sequence order
    std::int64_t seq = 0;            // the cursor for the next poll
    int members = 0;                 // 0 to 12
    std::vector<Typing> typing;
    std::vector<std::string> mine;   // ids of the member's own lines that came back
    int relay = 1;                   // the relay's protocol version, 1 to 99
    double wait = 0;                 // seconds to wait before the next poll, 0 to 300
    std::size_t ignored = 0;         // events and signals that did not open
    friend bool operator==(const Taken&, const Taken&) = default;
};

inline constexpr std::size_t maxReply = 262'144;
inline constexpr std::size_t maxQuotaReply = 1024;
inline constexpr std::size_t storedLooked = 50;
inline constexpr std::size_t liveLooked = 24;

// Reads a poll's reply for the member `me` whose cursor was `after`.
std::optional<Taken> take(std::string_view body, std::string_view me, std::int64_t after, const MeetKeys& keys);
// The rest a quota answer (429 or 503 with {"error": "quota", "retry": seconds}) asks for,
// jittered by 0 to 120 s.
std::optional<double> rest(const std::optional<std::string>& body, std::optional<int> status);

}  // namespace kettlemoor::MeetWire
