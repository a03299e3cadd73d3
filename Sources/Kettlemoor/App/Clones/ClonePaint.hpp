#pragma once

#include <functional>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include "Kettlemoor/App/Clones/Clone.hpp"

namespace kettlemoor {

// Where the clones' panel paints a pose, in its widget's points (origin top left, y down) for a
// panel `height` points tall.
struct ClonePaint {
    // The part of a pose's box (see box) that its picture inks.
    using Inked = std::function<QRectF(const ClonePose&)>;

    static bool drawn(const ClonePose& pose);
    // The picture's box before the pose's transform: its bottom middle at the origin.
    static QRectF box(const ClonePose& pose);
    // From the box to the widget, bob included.
    static QTransform onWidget(const ClonePose& pose, double height);
    // What the pose covers of the `inked` part of its box (all of it when none is given), a point
    // to spare around it; empty when nothing is drawn.
    static QRect area(const ClonePose& pose, double height, const Inked& inked = {});
    // What must be painted again when the poses, in drawing order, go from `before` to `after`:
    // for each pose that changed, one rectangle around where it was and where it is now. Empty
    // when none changed.
    static QRegion changed(const std::vector<ClonePose>& before, const std::vector<ClonePose>& after, double height,
                           const Inked& inked = {});
    // The smallest rectangle holding every pixel of the picture that is not clear, as shares of its
    // width and height (0...1, origin top left); empty when it is clear throughout.
    static QRectF inkedShare(const QImage& picture);
    // That share of the pose's box.
    static QRectF inBox(const ClonePose& pose, const QRectF& share);
};

}  // namespace kettlemoor
