#include "Kettlemoor/App/Kit/GroupPlay.hpp"

#include <cmath>
#include <cstddef>

namespace kettlemoor {

namespace {

constexpr double nearestNewPoint = 2;  // closer points add nothing to the trail

// The nearest player to the chaser among those the filter keeps; ties go to the lower index.
template <typename Keep>
std::optional<int> nearest(int it, std::span<const desktop::Point> positions, Keep keep) {
    std::optional<int> best;
    double bestDistance = 0;
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        if (i == it || !keep(i)) continue;
        const double d = desktop::distance(positions[static_cast<std::size_t>(it)],
                                           positions[static_cast<std::size_t>(i)]);
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool validIndex(int it, std::span<const desktop::Point> positions) {
    return it >= 0 && static_cast<std::size_t>(it) < positions.size();
}

}  // namespace

void TrainPath::add(desktop::Point p) {
    if (!points.empty() && desktop::distance(p, points.back()) < nearestNewPoint) return;
    points.push_back(p);
    double sum = 0;
    for (std::size_t j = points.size() - 1; j-- > 0;) {
        sum += desktop::distance(points[j], points[j + 1]);
        if (sum > maxLength) {
            points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(j));
            return;
        }
    }
}

std::optional<desktop::Point> TrainPath::pointBehind(double distance) const {
    if (points.empty()) return std::nullopt;
    double toGo = distance > 0 ? distance : 0;  // also 0 for NaN
    desktop::Point a = points.back();
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        const desktop::Point c = points[i];
        const double e = desktop::distance(a, c);
        if (e >= toGo && e > 0) return a + (c - a) * (toGo / e);
        toGo -= e;
        a = c;
    }
    return points.front();
}

int JumpRope::passes(double at) const {
    const double n = std::floor((at - start) / period - 0.5) + 1;
    return n > 0 ? static_cast<int>(n) : 0;
}

std::optional<int> CloneTag::tagged(int it, std::span<const desktop::Point> positions, double reach,
                                    std::optional<int> immune) {
    if (!validIndex(it, positions)) return std::nullopt;
    const desktop::Point chaser = positions[static_cast<std::size_t>(it)];
    return nearest(it, positions, [&](int i) {
        return i != immune && desktop::distance(chaser, positions[static_cast<std::size_t>(i)]) <= reach;
    });
}

std::optional<int> CloneTag::quarry(int it, std::span<const desktop::Point> positions,
                                    std::optional<int> immune) {
    if (!validIndex(it, positions)) return std::nullopt;
    const bool spare = positions.size() - 1 >= 2;
    return nearest(it, positions, [&](int i) { return !spare || i != immune; });
}

std::optional<int> GroupDance::beat(double t) {
    if (!(t >= 0 && t < length)) return std::nullopt;
    return static_cast<int>(std::floor(t * beatsPerSecond));
}

}  // namespace kettlemoor
