#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"

namespace kettlemoor {

// The clickable outline of a desktop character, in its panel's content coordinates (origin
// bottom left, y up): the sprite's alpha mask stretched over the drawn rectangle, or an explicit
// outline, plus extra rectangles, all under one transform, and rectangles the transform leaves
// where they are.
struct HotspotShape {
    using Polygon = std::vector<desktop::Point>;

    std::optional<AlphaHit> hit;
    desktop::Rect drawn;
    bool flipped = false;  // drawn mirrored, so mask columns are read from the right
    std::optional<std::vector<Polygon>> outline;  // when present, hit and drawn are ignored
    std::vector<desktop::Rect> extra;
    desktop::AffineTransform transform;
    // In the panel's coordinates as they stand: the spot a spinning character rose from.
    std::vector<desktop::Rect> unturned;

    // The mask's pixels are compared last: a moving character's shapes mostly differ in the box.
    friend bool operator==(const HotspotShape& a, const HotspotShape& b) {
        return a.drawn == b.drawn && a.flipped == b.flipped && a.transform == b.transform && a.extra == b.extra &&
               a.unturned == b.unturned && a.outline == b.outline && a.hit == b.hit;
    }

    // The mask as horizontal strips, one per run of opaque pixels in a row (rows are never
    // merged), or the drawn rectangle without a mask, then the extra rectangles; before the
    // transform. Empty when there is an outline.
    std::vector<desktop::Rect> strips() const;
    // The whole outline with the transform applied, the unturned rectangles as they are.
    QPainterPath path() const;
};

}  // namespace kettlemoor
