#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Kit/RubberBand.hpp"

namespace kettlemoor {

namespace HangRules {
// The side of a hanging seat that its rope is tied to.
enum class Side { top, left, right };
}  // namespace HangRules

// The rope by which a seat hangs on another window. rope.position is the bottom centre of the
// seat's panel, rope.anchor the point the rope is tied to.
struct RoomHang {
    std::int64_t window = 0;
    HangRules::Side side = HangRules::Side::top;
    desktop::Vector offset;
    RubberBand rope;
    bool hidden = false;

    static constexpr double slack = 48;
    static constexpr double restSpeed = 8;
    static constexpr double stillTolerance = 3;
    static constexpr double margin = 3;  // room around the drawn rope

    // Slow and either standing on its floor or hanging still at the stretch its weight gives.
    bool atRest() const;

    // The two ends of the drawn rope, anchor end first, for the seat's panel frame and the height
    // of the seat's drawing; none when the ends are too close together to draw.
    std::optional<std::pair<desktop::Point, desktop::Point>> ends(const desktop::Rect& panel, double bodyHeight) const;
};

// The frame of the panel that draws a rope between two points: the span grown by the margin on
// every side, widened to whole points.
desktop::Rect bandFrame(desktop::Point a, desktop::Point b);

}  // namespace kettlemoor
