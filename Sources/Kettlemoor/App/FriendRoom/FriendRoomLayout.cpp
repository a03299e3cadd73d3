/*
 * Places the resting seats along the chosen edge, then their bubbles. Seats that are flying, held
 * or hanging are passed over, since their position is set elsewhere.
 */
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomPlace.hpp"

namespace kettlemoor {

void FriendRoom::layout() {
    const desktop::Rect screenRect = visible();
    const RoomEdge along = edge();
    const RoomLength share = length();
    const desktop::Rect band = RoomPlace::band(screenRect, along, share);
    laid_ = std::string(rawValue(along)) + " " + std::string(rawValue(share)) + " " + std::to_string(screenChoice());

    for (std::size_t index = 0; index < seats.size(); ++index) {
        RoomSeat& seat = *seats[index];
        if (seat.fling || seat.held || seat.hang || !seat.panel) continue;
        const desktop::Size size = seat.panelSize();
        // The index counts skipped seats too, so the others do not shift while one is in the air.
        const desktop::Point origin = RoomPlace::seatOrigin(band, along, size, index, seat.x);
        seat.panel->setFrame({origin.x, origin.y, size.width, size.height});
    }
    placeBubbles();
}

void FriendRoom::move(RoomEdge to) {
    defaults_->set(edgeKey, std::string(rawValue(to)));
    // An x left from a flight belongs to the old edge; clearing it returns the seats to their
    // places in the row.
    for (const auto& seat : seats) seat->x.reset();
    layout();
}

}  // namespace kettlemoor
