#pragma once

#include <optional>
#include <vector>

namespace kettlemoor {

// The last readings of one process's cumulative processor time, and when its current unbroken
// run of busy intervals (at least half a core each) began.
struct CPUHistory {
    static constexpr std::size_t maxPoints = 10;
    static constexpr double busyCores = 0.5;

    struct Point {
        double t = 0;    // uptime seconds at the reading
        double cpu = 0;  // cumulative user + system seconds
        friend bool operator==(const Point&, const Point&) = default;
    };

    std::vector<Point> points;  // oldest first
    std::optional<double> hotSince;

    // A reading that does not move forward in time, or whose counter went back, starts the
    // history again from this one point.
    void add(double t, double cpu);

    friend bool operator==(const CPUHistory&, const CPUHistory&) = default;
};

}  // namespace kettlemoor
