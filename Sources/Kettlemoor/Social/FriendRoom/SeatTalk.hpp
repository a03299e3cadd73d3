#pragma once

#include <optional>
#include <string>
#include <variant>

namespace kettlemoor {

// What one seat of the friend room says: its last line while it lasts, else typing dots.
// Times are seconds of the system uptime.
struct SeatTalk {
    std::optional<std::string> line;
    double lineUntil = 0;
    double typingUntil = 0;

    friend bool operator==(const SeatTalk&, const SeatTalk&) = default;

    struct Typing {
        friend bool operator==(const Typing&, const Typing&) = default;
    };
    // The bubble: a line's text, or the typing mark.
    using Show = std::variant<std::string, Typing>;

    static constexpr double secondsPerCharacter = 0.15;
    static constexpr double shortest = 6;
    static constexpr double longest = 15;
    static constexpr double typingSeconds = 5.5;

    std::optional<Show> shown(double now) const;
    // A new line ends the typing mark.
    void say(std::string text, double now);
    // A member who typed `age` seconds ago.
    void typed(double age, double now);
    // The earlier of the deadlines still ahead, if any.
    std::optional<double> nextDeadline(double now) const;
};

}  // namespace kettlemoor
