/*
 * Keeps a bounded run of CPU readings and the start of the current busy stretch.
 */
#include "Kettlemoor/Metrics/Samplers/CPUHistory.hpp"

namespace kettlemoor {

void CPUHistory::add(double t, double cpu) {
    if (!points.empty()) {
        const Point last = points.back();
        if (!(t > last.t && cpu >= last.cpu)) {
            hotSince.reset();
            points = {Point{t, cpu}};
            return;
        }
        const double rate = (cpu - last.cpu) / (t - last.t);
        if (rate >= busyCores) {
            // The busy interval began at the older reading: 1.2 CPU seconds between t = 10 and t =
            // 12 is 0.6 cores, so hotSince becomes 10.
            if (!hotSince) hotSince = last.t;
        } else {
            hotSince.reset();
        }
    }
    points.push_back(Point{t, cpu});
    // hotSince may be older than the oldest point kept.
    if (points.size() > maxPoints) points.erase(points.begin(), points.end() - maxPoints);
}

}  // namespace kettlemoor
