#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// Three friends on an application window of the mock desktop: one sitting on its top edge, one
// tied to it by a rope and bouncing on it, one hanging from its right edge. Needs three seats.
struct HangScene {
    std::vector<std::shared_ptr<RoomSeat>> seats;

    // The window, y-up on the desk.
    static constexpr desktop::Rect window{120, 70, 520, 230};

    // Where a friend hangs: the bottom centre of its box, and where its rope is tied, if it has one.
    struct Point {
        desktop::Point at;
        std::optional<desktop::Point> rope;
    };
    // The three points, from the rubber bands' own motion; firstWidth is the first seat's box width.
    static std::array<Point, 3> points(double firstWidth);

    viewkit::View body() const;
};

}  // namespace kettlemoor
