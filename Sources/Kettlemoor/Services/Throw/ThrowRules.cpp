/*
 * Holds the geometry of a throw: the arc it flies, the wire numbers it accepts and the characters
 * it strikes.
 */
#include "Kettlemoor/Services/Throw/ThrowRules.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Services/Throw/Throwables.hpp"

namespace kettlemoor {
namespace {

// Both frames are shrunk before comparison, so they must overlap by more than twice hitSlack along
// each axis.
desktop::Rect shrunk(const desktop::Rect& r) {
    return {r.x + ThrowRules::hitSlack, r.y + ThrowRules::hitSlack, r.width - 2 * ThrowRules::hitSlack,
            r.height - 2 * ThrowRules::hitSlack};
}

bool overlap(const desktop::Rect& a, const desktop::Rect& b) {
    return !a.isEmpty() && !b.isEmpty() && a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
           b.minY() < a.maxY();
}

}  // namespace

desktop::Point ThrowRules::point(desktop::Point from, desktop::Point to, double u) {
    const double t = std::clamp(u, 0.0, 1.0);
    // The arc rises with distance within limits: 400 apart lifts by 100, while 100 apart gets the
    // minimum of 40. The factor 4t(1 - t) is 1 halfway and 0 at both ends, so the endpoints are
    // met exactly.
    const double lift = std::clamp(0.25 * std::hypot(to.x - from.x, to.y - from.y), 40.0, 160.0);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + lift * 4 * t * (1 - t)};
}

bool ThrowRules::valid(std::int64_t wire) {
    return wire == bumpWire || wire == scareWire || wire == kissWire || Throwables::item(wire) != nullptr;
}

std::vector<std::string> ThrowRules::hits(const desktop::Rect& frame, const std::map<std::string, desktop::Rect>& others,
                                          const std::set<std::string>& already) {
    std::vector<std::string> hit;
    const desktop::Rect flying = shrunk(frame);
    for (const auto& [id, other] : others) {
        // Ids in already are skipped but not added here; the caller keeps that set.
        if (!already.contains(id) && overlap(flying, shrunk(other))) hit.push_back(id);
    }
    return hit;
}

}  // namespace kettlemoor
