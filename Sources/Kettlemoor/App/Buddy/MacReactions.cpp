/*
 * Holds the one shared reaction record and finds where a box can stand beside a window.
 */
#include "Kettlemoor/App/Buddy/MacReactions.hpp"

#include <algorithm>

namespace kettlemoor {

MacReactions& MacReactions::shared() {
    static MacReactions* const instance = new MacReactions();  // never released
    return *instance;
}

namespace MacPush {

std::optional<MacPushSpot> spot(const desktop::Rect& window, const desktop::Size& size, const desktop::Rect& bounds) {
    const double w = size.width;
    // The upper limit is applied last, so a box taller than the bounds sticks out below them.
    const double y = std::min(bounds.maxY() - size.height, std::max(window.minY(), bounds.minY()));
    // With minX 100, w 68 and bounds from 0, 32 fits; the box then spans 34 to 102.
    if (window.minX() - w >= bounds.minX() && window.minX() <= bounds.maxX()) {
        return MacPushSpot{{window.minX() - w + 2, y}, 1};
    }
    if (window.maxX() >= bounds.minX() && window.maxX() + w <= bounds.maxX()) {
        return MacPushSpot{{window.maxX() - 2, y}, -1};
    }
    return std::nullopt;
}

}  // namespace MacPush
}  // namespace kettlemoor
