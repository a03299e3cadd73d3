#pragma once

#include <QPointF>

namespace kettlemoor {

// The glass ball's magnification over a square of side s: 1.22 at the centre falling to exactly 1
// at the rim, so the middle looks larger while the edge stays in place; beyond the rim it keeps
// falling.
struct OrbLens {
    double s = 0;

    double scale(QPointF p) const;
    // The point as seen through the glass: moved away from the centre by the magnification there.
    QPointF through(QPointF p) const;

    friend bool operator==(const OrbLens&, const OrbLens&) = default;
};

}  // namespace kettlemoor
