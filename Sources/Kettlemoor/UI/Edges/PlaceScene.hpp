#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomEdge.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomLength.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// Friends seated in the room's band along one edge of the mock desktop, the band outlined, the
// first friend with an optional speech bubble. Positions are computed y-up on the 840 x 460 desk.
struct PlaceScene {
    RoomEdge edge = RoomEdge::bottom;
    RoomLength length = RoomLength::full;
    std::vector<std::shared_ptr<RoomSeat>> seats;
    std::optional<std::string> bubble;

    viewkit::View body() const;

    // The mock screen's visible frame: the desk less its menu bar and dock area.
    static desktop::Rect visibleFrame();
    desktop::Rect band() const;
    // Each seat's box, as the friend room itself places its seats in that band.
    std::vector<desktop::Rect> boxes() const;
};

}  // namespace kettlemoor
