/*
 * Computes the starting state of throws, fly-ins and walks from plain rectangles and sizes. The
 * two flings share walls, which turns the screen into the range of a body's bottom centre. A walk
 * is instead a fixed line in time, read by asking for x at a given moment.
 */
#include "Kettlemoor/Social/FriendRoom/RoomMotion.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {
namespace {

Fling freeFling(desktop::Point from, desktop::Vector velocity, const desktop::Rect& walls) {
    Fling fling;
    fling.position = from;
    fling.velocity = velocity;
    fling.walls = walls;
    return fling;
}

}  // namespace

desktop::Rect RoomMotion::walls(const desktop::Rect& visible, desktop::Size size) {
    // A body of 100 by 120 on a 1000 by 800 screen at the origin gets x from 50 to 950 and y from
    // 0 to 680. A body larger than the screen gets a box of size zero, not a negative one.
    return {visible.minX() + size.width / 2, visible.minY(), std::max(visible.width - size.width, 0.0),
            std::max(visible.height - size.height, 0.0)};
}

Fling RoomMotion::thrown(const desktop::Rect& frame, desktop::Vector velocity, const desktop::Rect& visible) {
    const double speed = velocity.length();
    // Both components are scaled alike to keep the direction: (3600, 4800) becomes (1800, 2400).
    if (speed > topSpeed) velocity *= topSpeed / speed;
    return freeFling({frame.midX(), frame.minY()}, velocity, walls(visible, frame.size()));
}

Fling RoomMotion::flyingIn(desktop::Size size, const desktop::Rect& visible) {
    const desktop::Rect box = walls(visible, size);
    return freeFling({box.minX(), box.minY() + 0.6 * box.height}, {1300, 400}, box);
}

double RoomMotion::Walk::progress(double now) const {
    // A walk of no length in time counts as finished, which also avoids dividing by zero.
    return seconds > 0 ? std::min(1.0, (now - start) / seconds) : 1.0;
}

double RoomMotion::Walk::x(double now) const { return from + (to - from) * progress(now); }

RoomMotion::Walk RoomMotion::walk(const desktop::Rect& seatFrame, double seatWidth, desktop::Size me,
                                  const desktop::Rect& visible, double now) {
    // The walker comes from the side facing the middle of the screen, where there is more room.
    const double dir = visible.midX() > seatFrame.midX() ? 1 : -1;
    // For a seat at x 100 with a sprite 80 wide and a walker 60 wide, going right gives 140 + 70 =
    // 210, so the two stand edge to edge. The walk then starts at 510 if the screen reaches that
    // far.
    const double to = seatFrame.minX() + seatWidth / 2 + dir * (me.width / 2 + seatWidth / 2);
    // std::clamp needs lo <= hi, which a screen narrower than the walker breaks.
    const double from = std::max(std::min(to + walkRunUp * dir, visible.maxX() - me.width / 2),
                                 visible.minX() + me.width / 2);
    // Those 300 points take about 0.43 s; anything under 210 points is slowed to last 0.3 s.
    const double seconds = std::clamp(std::abs(to - from) / walkSpeed, shortestWalk, longestWalk);
    return {from, to, seatFrame.minY(), now, seconds};
}

}  // namespace kettlemoor
