#include "Kettlemoor/Social/FriendRoom/RoomHang.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

bool RoomHang::atRest() const {
    if (!(rope.velocity.length() < restSpeed)) return false;
    const bool onFloor = rope.floor && rope.position.y == rope.floor->y && rope.position.x >= rope.floor->minX &&
                         rope.position.x <= rope.floor->maxX && rope.velocity.y <= 0;
    if (onFloor) return true;
    const double stretch = std::max(desktop::distance(rope.position, rope.anchor) - slack, 0.0);
    return std::abs(stretch - rope.gravity / rope.stiffness) < stillTolerance;
}

std::optional<std::pair<desktop::Point, desktop::Point>> RoomHang::ends(const desktop::Rect& panel,
                                                                         double bodyHeight) const {
    const desktop::Point seatEnd{panel.midX(), panel.minY() + bodyHeight / 2};
    desktop::Point anchorEnd = rope.anchor;
    if (side == HangRules::Side::right) anchorEnd.x -= panel.width / 2;
    if (side == HangRules::Side::left) anchorEnd.x += panel.width / 2;
    if (!(desktop::distance(anchorEnd, seatEnd) > bodyHeight / 2 + 6)) return std::nullopt;
    return std::pair{anchorEnd, seatEnd};
}

desktop::Rect bandFrame(desktop::Point a, desktop::Point b) {
    const double minX = std::floor(std::min(a.x, b.x) - RoomHang::margin);
    const double minY = std::floor(std::min(a.y, b.y) - RoomHang::margin);
    const double maxX = std::ceil(std::max(a.x, b.x) + RoomHang::margin);
    const double maxY = std::ceil(std::max(a.y, b.y) + RoomHang::margin);
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace kettlemoor
