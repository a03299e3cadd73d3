// UI/Weather holds the weather orb, its scene, stand and pixel art.
#include "Kettlemoor/UI/Weather/OrbLens.hpp"

#include <cmath>

namespace kettlemoor {

double OrbLens::scale(QPointF p) const {
    const double radius = s / 2;
    const double n = std::hypot(p.x() - radius, p.y() - radius) / radius;
    if (n <= 0.0001) return 1.22;
    if (n <= 1) return 1.22 - 0.22 * n * n;
    return ((n - 1) * 0.56 + 1) / n;
}

QPointF OrbLens::through(QPointF p) const {
    const QPointF centre(s / 2, s / 2);
    return centre + (p - centre) * scale(p);
}

}  // namespace kettlemoor
