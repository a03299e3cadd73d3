#pragma once

#include <functional>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The short burst of sparks a rung hanging friend gives off: for 0.12 s, 60 sparks a second fly
// out from one point in random directions at 70 ± 30 points per second; each lives 0.7 s,
// shrinking by 1.2 and fading by 1.3 of its size and opacity per second. A burst is over after
// 1 s. Times are uptime seconds; points are the panel's, y up.
struct HangSparks {
    struct Spark {
        desktop::Point from;
        desktop::Vector velocity;
        double born = 0;
    };
    // One spark as drawn: its centre, its size factor and its opacity.
    struct Shown {
        desktop::Point at;
        double scale = 0;
        double alpha = 0;
    };

    static constexpr double rate = 60;
    static constexpr double emitting = 0.12;
    static constexpr double life = 0.7;
    static constexpr double burst = 1;

    std::vector<Spark> sparks;
    std::vector<double> bursts;  // start times

    // roll gives uniform numbers in [0, 1).
    void add(desktop::Point at, double now, const std::function<double()>& roll);
    std::vector<Shown> at(double now) const;
    // Drops what is over; true while a burst still runs.
    bool prune(double now);
};

}  // namespace kettlemoor
