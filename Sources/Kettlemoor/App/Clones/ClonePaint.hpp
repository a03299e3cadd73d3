#pragma once

#include <vector>

#include <QRect>
#include <QRegion>
#include <QTransform>

#include "Kettlemoor/App/Clones/Clone.hpp"

namespace kettlemoor {

// Where the clones' panel paints a pose, in its widget's points (origin top left, y down) for a
// panel `height` points tall.
struct ClonePaint {
    static bool drawn(const ClonePose& pose);
    // The picture's box before the pose's transform: its bottom middle at the origin.
    static QRectF box(const ClonePose& pose);
    // From the box to the widget, bob included.
    static QTransform onWidget(const ClonePose& pose, double height);
    // What the pose covers, a point to spare around it; empty when nothing is drawn.
    static QRect area(const ClonePose& pose, double height);
    // What must be painted again when the poses, in drawing order, go from `before` to `after`:
    // where each pose that changed was and is now. Empty when none changed.
    static QRegion changed(const std::vector<ClonePose>& before, const std::vector<ClonePose>& after, double height);
};

}  // namespace kettlemoor
