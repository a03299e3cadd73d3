#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomEdge.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomLength.hpp"
#include "Kettlemoor/Social/RoomPlace/ScreenSignature.hpp"

namespace kettlemoor::RoomPlace {

// The index of the remembered screen in the list: the same number and name first, then the same
// name, size and scale wherever it now stands, then exactly the same frame.
std::optional<std::size_t> match(const std::optional<ScreenSignature>& remembered,
                                 const std::vector<ScreenSignature>& screens);

// The strip the room's seats stand in: the edge's share of rect, centred along the edge (bottom
// and top cut the width, left and right the height), in whole points.
desktop::Rect band(const desktop::Rect& rect, RoomEdge edge, RoomLength length);

// Where the seat box of that size in slot `index` stands in the band (its bottom-left corner): the
// first 40 points in from the strip's start (its left end, or the top end of a side strip), the
// others following 8 apart, each stepped by its own size; surplus seats pile up at the far end.
// On a bottom strip a seat's remembered centre replaces its slot, kept inside the band.
desktop::Point seatOrigin(const desktop::Rect& band, RoomEdge edge, desktop::Size box, std::size_t index,
                          std::optional<double> landedX = std::nullopt);

}  // namespace kettlemoor::RoomPlace
