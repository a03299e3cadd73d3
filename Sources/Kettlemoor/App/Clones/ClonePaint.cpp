#include "Kettlemoor/App/Clones/ClonePaint.hpp"

#include <algorithm>

#include "Kettlemoor/App/Kit/InkedPixels.hpp"

namespace kettlemoor {

bool ClonePaint::drawn(const ClonePose& pose) { return pose.image && pose.size.width > 0 && pose.size.height > 0; }

QRectF ClonePaint::box(const ClonePose& pose) { return {-pose.size.width / 2, 0, pose.size.width, pose.size.height}; }

QTransform ClonePaint::onWidget(const ClonePose& pose, double height) {
    // The image's top row goes to the top of the box, which is the larger y here.
    const QTransform upright(1, 0, 0, -1, 0, pose.size.height);
    QTransform place;
    place.translate(pose.feet.x, pose.feet.y + pose.bob);
    if (pose.mirrored) place.scale(-1, 1);
    place.translate(0, pose.pivot);
    place.rotateRadians(pose.angle);
    place.scale(pose.sx, pose.sy);
    place.translate(0, -pose.pivot);
    return upright * place * QTransform(1, 0, 0, -1, 0, height);
}

QRect ClonePaint::area(const ClonePose& pose, double height, const Inked& inked) {
    if (!drawn(pose)) return {};
    const QRectF part = inked ? inked(pose) : box(pose);
    if (part.isEmpty()) return {};
    return onWidget(pose, height).mapRect(part).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRegion ClonePaint::changed(const std::vector<ClonePose>& before, const std::vector<ClonePose>& after, double height,
                            const Inked& inked) {
    // One rectangle a pose: the server takes a repaint rectangle by rectangle, and the few pixels
    // between where a clone was and where it is cost less than the rectangles around them.
    QRegion dirty;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const ClonePose* was = i < before.size() ? &before[i] : nullptr;
        const ClonePose* is = i < after.size() ? &after[i] : nullptr;
        if (was && is && *was == *is) continue;
        QRect both;
        if (was) both = area(*was, height, inked);
        if (is) both = both.united(area(*is, height, inked));
        dirty += both;
    }
    return dirty;
}

QRectF ClonePaint::inkedShare(const QImage& picture) {
    const QRect inked = inkedPixels(picture);
    if (inked.isEmpty()) return {};
    const double w = picture.width(), h = picture.height();
    return {inked.x() / w, inked.y() / h, inked.width() / w, inked.height() / h};
}

QRectF ClonePaint::inBox(const ClonePose& pose, const QRectF& share) {
    const QRectF b = box(pose);
    return {b.x() + share.x() * b.width(), b.y() + share.y() * b.height(), share.width() * b.width(),
            share.height() * b.height()};
}

}  // namespace kettlemoor
