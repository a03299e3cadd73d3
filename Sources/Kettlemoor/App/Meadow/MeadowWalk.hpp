#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kettlemoor {

// The one-dimensional body of a desktop character on a ground line: where it stands, where it
// walks to and its hop. Shared by the meadow friends and the desktop clones.
struct MeadowWalk {
    enum class State : std::uint8_t { idle, walk, sit, hop };

    double x = 0;       // centre of the body, points from the left end of the span
    double target = 0;  // where a walk ends (while walking)
    State state = State::idle;
    double y = 0;       // feet above the ground line, points
    double vy = 0;      // vertical speed, points per second, up positive
    double speed = 45;  // walking speed, points per second
    double vx = 0;      // horizontal velocity; 0 unless walking

    friend bool operator==(const MeadowWalk&, const MeadowWalk&) = default;

    static constexpr double gravity = 1800;  // points per second squared
    static constexpr double maxStep = 0.1;   // seconds

    bool airborne() const { return y > 0 || vy > 0; }

    // Advances by dt seconds (clamped to 0...0.1; not a number counts as 0). A body in the air
    // (or hopping) falls and lands idle; a walk ends idle on its target; a sit lasts until its
    // owner ends it.
    void step(double dt);

    // Pushes neighbouring bodies apart to (width a + width b) / 2 + gap, in two passes over the
    // bodies ordered by x, and keeps every body except the pinned one (and its walk target)
    // inside lo...hi. Lists of different length are left alone.
    static void separate(std::vector<MeadowWalk>& walks, const std::vector<double>& widths, double gap, double lo,
                         double hi, std::optional<std::size_t> pinned);

    // The nearest other body within reach of xs[index]; on equal distance the lower index.
    static std::optional<std::size_t> neighbour(std::size_t index, const std::vector<double>& xs, double reach);

    // A stretch of the ground line no body stands on (under a window of the program's own).
    struct Span {
        double lo = 0, hi = 0;
    };
    // The nearest centre to x at which a body reaching `half` to each side stands on no blocked
    // span, `gap` clear of it and inside lo...hi: x itself when it stands clear already; none
    // when there is no such place.
    static std::optional<double> clearSpot(double x, double half, double gap, const std::vector<Span>& blocked,
                                           double lo, double hi);
    // Where a walk from x to target ends when it stops `gap` before the first blocked span in its way.
    static double stopBefore(double x, double target, double half, double gap, const std::vector<Span>& blocked);
};

}  // namespace kettlemoor
