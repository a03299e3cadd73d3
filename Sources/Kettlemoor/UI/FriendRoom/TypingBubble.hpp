#pragma once

#include <optional>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A friend is typing: three dots that rise and brighten one after another, on a small pill with
// a tail pointing up at the seat or down at it.
struct TypingBubble {
    bool tailUp = false;
    std::optional<double> t;  // seconds; none: the dots move with the clock
    viewkit::Color paper = viewkit::Color::windowBackground;

    viewkit::View body() const;

    static constexpr double frequency = 1.1;
    static constexpr double lag = 0.9;  // radians each dot runs behind the one to its left
    static constexpr double rise = 3;
    static constexpr double redrawInterval = 0.05;

    // How far dot i (0, 1, 2) is lifted at time x, from 0 at rest to 1 fully raised.
    static double lift(double x, int i);
};

}  // namespace kettlemoor
