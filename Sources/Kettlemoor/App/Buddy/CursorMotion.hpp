#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The pointer's speed, and shaking: fast left-right reversals.
struct CursorMotion {
    double speed = 0;  // points per second, at most 6000
    desktop::Vector velocity;
    struct Sample {
        desktop::Point p;
        double t;
    };
    std::optional<Sample> last;
    int side = 0;  // the horizontal direction of the latest fast move; 0 before the first
    std::vector<double> flips;  // when the fast direction reversed, kept for 0.8 s

    void feed(desktop::Point p, double t);
    // Four reversals of a fast horizontal move within 0.8 s.
    bool isShaking() const { return flips.size() > 3; }
    void reset();
};

// A count of clicks in a row and when the last came; its owners keep the counting rule.
struct ClickCombo {
    int count = 0;
    double last = 0;
};

}  // namespace kettlemoor
