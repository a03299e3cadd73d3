#pragma once

#include <cstdint>
#include <optional>

namespace kettlemoor {

// The paw game of one pounce: how long the raised paw can still be caught, and where it stands.
struct PawPlay {
    enum class Phase : std::uint8_t { away, running, raised, caught, slammed };

    double window = 3;  // seconds
    Phase phase = Phase::away;
    std::optional<double> raisedAt;

    // A click: catches the running cat, or the raised paw strictly within its window.
    bool grab(double now);
    // True once, when the window of a raised paw is over: the paw comes down.
    bool tick(double now);

    friend bool operator==(const PawPlay&, const PawPlay&) = default;
};

}  // namespace kettlemoor
