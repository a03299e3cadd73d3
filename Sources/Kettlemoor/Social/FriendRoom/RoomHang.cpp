/*
 * Ties a seat to another window with a springy rope and keeps the rope in step with that window.
 * grip chooses a side and an offset, hang turns them into a RoomHang, and follow works out anchor
 * and floor again from the stored side and offset whenever the frame may have changed. release
 * starts the motion after a drag, and atRest tells when it has died down.
 */
#include "Kettlemoor/Social/FriendRoom/RoomHang.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

bool RoomHang::atRest() const {
    if (!(rope.velocity.length() < restSpeed)) return false;
    // Standing is an exact match of y with the floor, and a seat moving upward does not count as
    // standing.
    const bool onFloor = rope.floor && rope.position.y == rope.floor->y && rope.position.x >= rope.floor->minX &&
                         rope.position.x <= rope.floor->maxX && rope.velocity.y <= 0;
    if (onFloor) return true;
    const double stretch = std::max(desktop::distance(rope.position, rope.anchor) - slack, 0.0);
    // Spring pull balances weight at a stretch of 2400 / 80 = 30, so with 48 of slack a slow seat
    // is at rest when it is between 75 and 81 points from its anchor.
    return std::abs(stretch - rope.gravity / rope.stiffness) < stillTolerance;
}

// Takes back the half panel width that grip puts between the window's edge and the anchor. The
// width passed must be that of the same panel, or the drawn rope misses the edge.
desktop::Point RoomHang::tie(double panelWidth) const {
    desktop::Point at = rope.anchor;
    if (side == HangRules::Side::right) at.x -= panelWidth / 2;
    if (side == HangRules::Side::left) at.x += panelWidth / 2;
    return at;
}

std::optional<std::pair<desktop::Point, desktop::Point>> RoomHang::ends(const desktop::Rect& panel,
                                                                         double bodyHeight) const {
    const desktop::Point seatEnd{panel.midX(), panel.minY() + bodyHeight / 2};
    const desktop::Point anchorEnd = tie(panel.width);
    // Half the body height is the seat end's distance from the panel's bottom. A body 80 high
    // needs more than 46 points between the ends.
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

namespace HangRules {

std::optional<Grip> grip(const desktop::Rect& panel, const desktop::Rect& window) {
    // A positive height also gives std::clamp below the ordered bounds it requires.
    if (panel.width <= 0 || window.width <= 0 || window.height <= 0) return std::nullopt;
    const double bottomMid = panel.midX(), bottom = panel.minY();
    // The top is tried first, so near an upper corner it wins over the side.
    if (bottomMid >= window.minX() && bottomMid <= window.maxX() && std::abs(bottom - window.maxY()) <= reach)
        return Grip{Side::top, {bottomMid - window.minX(), 0}};
    const double middle = panel.midY();
    if (middle < window.minY() || middle > window.maxY()) return std::nullopt;
    // A rope at rest hangs its slack plus the stretch its weight gives below the anchor.
    const double hangs = RoomHang::slack + gravity / stiffness;
    // hangs is 48 + 30 = 78. For a window from y 100 to 500, a panel bottom at 300 puts the anchor
    // at 378, stored as -122 from the top; a bottom at 450 would give 528, which is held at 500
    // and stored as 0.
    const double high = std::clamp(bottom + hangs, window.minY(), window.maxY()) - window.maxY();
    if (std::abs(panel.maxX() - window.minX()) <= reach) return Grip{Side::left, {-panel.width / 2, high}};
    if (std::abs(panel.minX() - window.maxX()) <= reach) return Grip{Side::right, {panel.width / 2, high}};
    return std::nullopt;
}

desktop::Point anchor(const desktop::Rect& window, const Grip& grip) {
    switch (grip.side) {
        case Side::top:
            // On a window shrunk to 200 wide, an offset of 300 ties at the right end. The stored
            // offset stays 300, so widening the window brings the old tie point back.
            return {std::clamp(window.minX() + grip.offset.x, window.minX(), window.maxX()), window.maxY()};
        case Side::left: return {window.minX() + grip.offset.x, window.maxY() + grip.offset.y};
        case Side::right: return {window.maxX() + grip.offset.x, window.maxY() + grip.offset.y};
    }
    return {};
}

std::optional<Ledge> floor(const desktop::Rect& window, Side side) {
    if (side != Side::top) return std::nullopt;
    return Ledge{window.minX(), window.maxX(), window.maxY()};
}

RoomHang hang(std::int64_t window, const desktop::Rect& frame, const desktop::Rect& panel, const Grip& grip) {
    RoomHang made;
    made.window = window;
    made.side = grip.side;
    made.offset = grip.offset;
    made.rope.stiffness = stiffness;
    made.rope.damping = damping;
    made.rope.gravity = gravity;
    made.rope.anchor = anchor(frame, grip);
    made.rope.floor = floor(frame, grip.side);
    // On a top, y is copied from the edge rather than the panel, because atRest and follow compare
    // it with the floor exactly.
    made.rope.position = {panel.midX(), grip.side == Side::top ? frame.maxY() : panel.minY()};
    return made;
}

bool follow(RoomHang& hang, const desktop::Rect& frame) {
    const desktop::Point to = anchor(frame, Grip{hang.side, hang.offset});
    const auto ledge = floor(frame, hang.side);
    // The ledge is compared too, since a resize can change the window's right end while the anchor
    // stays put.
    if (to == hang.rope.anchor && ledge == hang.rope.floor) return false;
    if (hang.rope.floor && ledge) {
        // Must be judged against the old floor, before it is overwritten below. A seat beside a
        // window has no floor and is not shifted; its anchor moves and the rope pulls it after.
        const bool standing = hang.rope.position.y == hang.rope.floor->y &&
                              hang.rope.position.x >= hang.rope.floor->minX &&
                              hang.rope.position.x <= hang.rope.floor->maxX;
        if (standing) hang.rope.position += to - hang.rope.anchor;
    }
    hang.rope.anchor = to;
    hang.rope.floor = ledge;
    return true;
}

void release(RoomHang& hang, desktop::Point bottom, desktop::Vector velocity) {
    hang.rope.position = bottom;
    hang.rope.velocity = velocity;
    const auto& top = hang.rope.floor;
    const double g = hang.rope.gravity;
    // In these cases the seat keeps the velocity passed in. The test of g also guards the
    // divisions below.
    if (hang.side != Side::top || !top || bottom.y >= top->y || g <= 0) return;
    const double over = top->y + springHop;
    // The band's pull and its damping act on the way up, so the rope is tried out: the least
    // speed up that carries the seat over the top, heading for the tie point as a throw that high
    // would reach it.
    const auto launched = [&](double up) {
        RubberBand rope = hang.rope;
        const double peak = bottom.y + up * up / (2 * g);
        // Flight time without the band: the rise to the peak plus the fall back to the top. From
        // 100 below the top at 1200 up, the peak is 300 higher, and 0.5 s up plus about 0.41 s
        // down gives the time to cover the sideways distance. A peak under the top counts no fall.
        const double airborne = up / g + std::sqrt(2 * std::max(peak - top->y, 0.0) / g);
        rope.velocity = {airborne > 0 ? (rope.anchor.x - bottom.x) / airborne : 0, up};
        return rope;
    };
    const auto clears = [&](double up) {
        RubberBand rope = launched(up);
        // Steps a copy for at most two seconds, giving up once it stops rising, so hang.rope is
        // untouched by the trials.
        for (int step = 0; step < 120 && rope.velocity.y > 0; ++step) {
            rope.step(1.0 / 60);
            if (rope.position.y >= over) return true;
        }
        return false;
    };
    double low = std::max(velocity.y, 0.0), high = springSpeed;
    // If the seat's own upward speed is enough, the search is skipped and that speed kept.
    if (clears(low)) high = low;
    // Halves the range until it is at most 1 wide, 12 rounds from 0 to 2400. high holds a speed
    // that cleared the top, or springSpeed if no trial did.
    while (high - low > 1) {
        const double middle = (low + high) / 2;
        (clears(middle) ? high : low) = middle;
    }
    hang.rope.velocity = launched(high).velocity;
}

}  // namespace HangRules
}  // namespace kettlemoor
