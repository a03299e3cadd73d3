/*
 * Finds hits by plain rectangle overlap, in one pass over the map, after shrinking both frames.
 */
#include "Kettlemoor/App/Play/ThrowRules.hpp"

namespace kettlemoor {
namespace {

desktop::Rect shrunk(const desktop::Rect& r) {
    return {r.x + ThrowRules::hitSlack, r.y + ThrowRules::hitSlack, r.width - 2 * ThrowRules::hitSlack,
            r.height - 2 * ThrowRules::hitSlack};
}

// The comparisons are strict, so edges that only touch do not count. With 8 taken off each side of
// both frames, two frames side by side must overlap by more than 16 to hit.
bool overlap(const desktop::Rect& a, const desktop::Rect& b) {
    return !a.isEmpty() && !b.isEmpty() && a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
           b.minY() < a.maxY();
}

}  // namespace

std::vector<std::string> ThrowRules::hits(const desktop::Rect& frame, const std::map<std::string, desktop::Rect>& others,
                                          const std::set<std::string>& already) {
    std::vector<std::string> hit;
    const desktop::Rect flying = shrunk(frame);
    for (const auto& [id, other] : others) {
        if (!already.contains(id) && overlap(flying, shrunk(other))) hit.push_back(id);
    }
    return hit;
}

}  // namespace kettlemoor
