#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"

namespace kettlemoor {

// The receive limits of one friend link, per kind of message: a fixed window that opens at the
// first message after the last one ran out. Refused messages count too, so a flood stays refused
// until its window ends.
class SocialRateLimit {
public:
    enum class Kind : std::uint8_t { chat, voice, play, look, emote, doodle, hit, photo, other };
    static constexpr std::size_t kindCount = 9;

    struct Window {
        double start = 0;  // seconds of system uptime
        std::int64_t count = 0;
        friend bool operator==(const Window&, const Window&) = default;
    };

    struct Rule {
        std::int64_t allowed;
        double seconds;
    };

    static Kind kind(SocialMessage::Kind message);
    static Rule rule(Kind kind);

    // Whether a message received at now (seconds of system uptime) is within its kind's limit.
    bool allow(const SocialMessage& message, double now);

    // The current window of a kind; none before its first message.
    const std::optional<Window>& window(Kind kind) const { return window_[static_cast<std::size_t>(kind)]; }

private:
    std::array<std::optional<Window>, kindCount> window_{};
};

}  // namespace kettlemoor
