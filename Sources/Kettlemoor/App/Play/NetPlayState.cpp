/*
 * Converts a player's body to the state sent to a friend and back, with ranges checked on the way
 * in because those numbers come from another machine.
 */
#include "Kettlemoor/App/Play/NetPlayState.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor::NetPlayState {
namespace {

constexpr double kHighest = 20000;
constexpr double kFastest = 10000;

// The finite check turns away NaN and infinities before the range is compared.
bool within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

PlayNetState state(const PlayBody& body, const desktop::Rect& field, std::int64_t stars) {
    PlayNetState s;
    // On a field 1000 wide starting at 200, a body at 450 gives 0.25. A field without width gives
    // 0 and avoids the division.
    s.x = field.width > 0 ? (body.x - field.minX()) / field.width : 0;
    s.y = body.y - field.minY();
    s.vx = body.vx;
    s.vy = body.vy;
    s.onGround = body.onGround;
    s.crouching = body.crouching;
    s.facingLeft = body.facingLeft;
    s.stars = stars;
    return s;
}

std::optional<PlayBody> body(const PlayNetState& state, const desktop::Rect& field) {
    if (!within(state.x, 0, 1) || !within(state.y, 0, kHighest) || !within(state.vx, -kFastest, kFastest) ||
        !within(state.vy, -kFastest, kFastest))
        return std::nullopt;
    PlayBody b;
    b.x = field.minX() + state.x * field.width;
    // A friend's taller field can give a height above this one, so it is capped at the top edge.
    b.y = std::min(field.minY() + state.y, field.maxY());
    b.vx = state.vx;
    b.vy = state.vy;
    b.onGround = state.onGround;
    b.crouching = state.crouching;
    b.facingLeft = state.facingLeft;
    return b;
}

}  // namespace kettlemoor::NetPlayState
