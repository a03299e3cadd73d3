#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/RubberBand.hpp"

namespace kettlemoor {

namespace HangRules {
// The side of a hanging seat that its rope is tied to.
enum class Side { top, left, right };
}  // namespace HangRules

struct RoomHang;

// The rope by which a seat hangs on another window. rope.position is the bottom centre of the
// seat's panel, rope.anchor the point the rope is tied to.
struct RoomHang {
    std::int64_t window = 0;
    HangRules::Side side = HangRules::Side::top;
    desktop::Vector offset;
    RubberBand rope;
    bool hidden = false;

    // Where the rope is tied on the window: the anchor, moved onto the window's edge beside one.
    desktop::Point tie(double panelWidth) const;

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

namespace HangRules {

// How near an edge a seat must be let go of to take hold of it, in points.
constexpr double reach = 24;
// A seat pulled farther than this from its tie point lets go.
constexpr double breakStretch = 180;
// The rope's feel: stiffness and damping per second, gravity in points per second squared.
constexpr double stiffness = 80;
constexpr double damping = 4;
constexpr double gravity = 2400;

// How a seat holds on to a window: the side and the rope's anchor measured from the edge's top
// corner (the top left for top and left, the top right for right). On a top the anchor lies on
// the edge and the seat stands on it; beside a window it lies half a seat outside the edge, so
// that a seat hanging still there touches the edge.
struct Grip {
    Side side = Side::top;
    desktop::Vector offset;
    friend bool operator==(const Grip&, const Grip&) = default;
};

// Where a seat let go with its panel at `panel` takes hold of a window frame: on the top when the
// panel's bottom middle lies over the window within reach of its top edge, else beside it when
// the panel's near side lies within reach of the window's left or right edge and its middle
// between the window's bottom and top; none otherwise. Beside a window the anchor stands as high
// above the seat as a rope at rest stretches, kept between the window's bottom and top.
std::optional<Grip> grip(const desktop::Rect& panel, const desktop::Rect& window);

// The rope's anchor for a grip on a window at that frame; on a top it stays over the window.
desktop::Point anchor(const desktop::Rect& window, const Grip& grip);
// The ledge a seat on a window's top stands on; none beside a window.
std::optional<Ledge> floor(const desktop::Rect& window, Side side);

// The rope of a seat taking hold with that grip, resting where the panel was let go (on the
// edge itself for a top).
RoomHang hang(std::int64_t window, const desktop::Rect& frame, const desktop::Rect& panel, const Grip& grip);

// Moves the rope's anchor and floor onto the window's frame now; a seat standing on a top rides
// along. False when nothing moved.
bool follow(RoomHang& hang, const desktop::Rect& frame);

// How high above a top a seat pulled down below it springs, before it comes down on it again,
// and the fastest it springs up.
constexpr double springHop = 12;
constexpr double springSpeed = 2400;

// A seat still tied is released with its panel's bottom middle at `bottom`, moving at `velocity`.
// Beside a window the rope swings it back. Pulled down below the top it stood on, the band springs
// it back up, just over the top and across to the tie point, so that it comes down on the top
// there: a rope of that slack and stretch would otherwise leave it hanging under the edge.
void release(RoomHang& hang, desktop::Point bottom, desktop::Vector velocity);

}  // namespace HangRules

// The frame of the panel that draws a rope between two points: the span grown by the margin on
// every side, widened to whole points.
desktop::Rect bandFrame(desktop::Point a, desktop::Point b);

}  // namespace kettlemoor
