#include "Kettlemoor/App/Clones/ClonePaint.hpp"

#include <algorithm>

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

QRect ClonePaint::area(const ClonePose& pose, double height) {
    if (!drawn(pose)) return {};
    return onWidget(pose, height).mapRect(box(pose)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRegion ClonePaint::changed(const std::vector<ClonePose>& before, const std::vector<ClonePose>& after,
                            double height) {
    QRegion dirty;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const ClonePose* was = i < before.size() ? &before[i] : nullptr;
        const ClonePose* is = i < after.size() ? &after[i] : nullptr;
        if (was && is && *was == *is) continue;
        if (was) dirty += area(*was, height);
        if (is) dirty += area(*is, height);
    }
    return dirty;
}

}  // namespace kettlemoor
