/*
 * Pure arithmetic and choices for the clones: rolls, sizes, positions and time steps come in as
 * arguments, and the caller applies the returned values. No state is kept between calls. In the
 * roll tables the order of the tests sets the odds, because each test sees only what the ones
 * above it let through. In the clamps the order of min and max decides which bound wins when the
 * range is turned inside out.
 */
#include "Kettlemoor/App/Clones/CloneBehaviourRules.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kettlemoor::CloneRules {

namespace {
// The upper bound applied last, so it wins when the range is empty.
double clampUpperLast(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
}  // namespace

// A clone 100 wide in a panel 80 wide has the range 50 to 30, and the result is 30.
double keepX(double x, double width, double panelWidth) {
    return clampUpperLast(x, width / 2, panelWidth - width / 2);
}

double keepGround(double ground, double height, double panelHeight) {
    return clampUpperLast(ground, 0, panelHeight - height);
}

double towards(double ground, double target, double step) {
    // Returning the target itself avoids overshoot and rounding: CloneBody::settled() compares
    // ground with groundTarget exactly.
    if (std::abs(target - ground) < step) return target;
    return ground + (target > ground ? step : -step);
}

// With g = 0.1 and no rug ready, the toy is asked for next, and without one the clone wanders.
// With g = 0.75 and no nap ready it hops.
Choice choose(double g, bool rugReady, bool napReady, const std::function<bool()>& toyFound) {
    if (g < 0.15 && rugReady) return Choice::rug;
    if (g < 0.3 && toyFound()) return Choice::toy;
    if (g < 0.5) return Choice::wander;
    if (g < 0.7) return Choice::sit;
    if (g < 0.8 && napReady) return Choice::nap;
    if (g < 0.9) return Choice::hop;
    return Choice::nothing;
}

Meeting meeting(double roll) {
    if (roll < 0.45) return Meeting::greet;
    if (roll < 0.75) return Meeting::chase;
    return Meeting::follow;
}

// With widths 60 and 80 and the leader at 200, a follower from the left goes to 200 - 70 + 6 =
// 136, one from the right to 276. Equal x counts as the right side.
double followX(double x, double width, double leaderX, double leaderWidth) {
    const double side = x < leaderX ? -1 : 1;
    return leaderX + side * (width + leaderWidth) / 2 + 6;
}

Reaction landing(int bounces, double impact) {
    return bounces > 3 || impact > 1500 ? Reaction::dizzy : Reaction::hearts;
}

std::optional<desktop::Rect> rugArea(const desktop::Rect& footprint, desktop::Size clone) {
    // Half the width comes off each side because a clone's x is its middle. A clone of 100 by 100
    // on a footprint of 300 by 90 gets an area of 200 by 50.
    const double dx = clone.width / 2, dy = 0.2 * clone.height;
    const desktop::Rect area{footprint.x + dx, footprint.y + dy, footprint.width - 2 * dx,
                             footprint.height - 2 * dy};
    if (area.isEmpty()) return std::nullopt;
    return area;
}

// Both lists must describe the same clones in the same order, since an index from grounds also
// reads heights.
std::vector<std::vector<std::size_t>> rows(std::span<const double> grounds, std::span<const double> heights) {
    std::vector<std::size_t> order(grounds.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return grounds[a] < grounds[b]; });
    std::vector<std::vector<std::size_t>> result;
    for (std::size_t i = 0; i < order.size();) {
        const std::size_t lowest = order[i];
        std::vector<std::size_t> row{lowest};
        // The gap is measured from the row's lowest clone, not from the previous one, so a
        // staircase does not chain into one row. With heights of 100, grounds 0, 50, 70, 100 give
        // the rows 0, 50 and 70, 100.
        for (++i; i < order.size() && grounds[order[i]] - grounds[lowest] < 0.6 * heights[lowest]; ++i)
            row.push_back(order[i]);
        result.push_back(std::move(row));
    }
    return result;
}

// The order of the tests matters: lively keeps the fast rate even on a hidden panel, while a press
// alone does so only on a visible one. A visible panel with nothing going on still ticks twice a
// second if motion is allowed.
std::optional<double> nextInterval(const TimerState& s) {
    constexpr double busy = 1.0 / 30, idle = 0.5;
    if (!s.motion && s.lively) return busy;
    if (!s.lively && !s.pressing && (!s.motion || s.still)) return std::nullopt;
    if (s.visible) return s.lively || s.pressing ? busy : idle;
    if (s.lively) return busy;
    return std::nullopt;
}

// Player at 100, chaser at 150, flee 150, lo 30: the goal -50 is outside, but the room of 70
// exceeds 50, so it runs to 30. From 60 the room is only 30, so it dodges to 150 + 150 = 300.
double fleeX(double px, double cx, double flee, double lo, double hi) {
    const double s = cx <= px ? 1 : -1;
    const double x = px + s * flee;
    if (x >= lo && x <= hi) return x;
    const double room = s > 0 ? hi - px : px - lo;
    if (room > flee / 3) return clampUpperLast(x, lo, hi);
    return clampUpperLast(cx - s * flee, lo, hi);
}

CarMove carMove(desktop::Point at, desktop::Point goal, desktop::Size car, desktop::Size panel, double dt) {
    constexpr double topSpeed = 320;
    // Here the lower bound wins when the panel is narrower than the car.
    const double gx = std::max(std::min(goal.x, panel.width - car.width / 2), car.width / 2);
    const double gy = clampUpperLast(goal.y, 0, std::max(0.0, panel.height - car.height));
    const desktop::Vector delta{gx - at.x, gy - at.y};
    const double d = delta.length();
    // Both flags come from the distance before this frame's move. Within half a point the car
    // stays put, which also keeps the division below away from zero.
    CarMove move{at, std::nullopt, d > 1, d > 40};
    if (d > 0.5) {
        // The factor is capped at 1 so that a long frame lands on the goal instead of passing it.
        // At dt = 1/30 a car covers at most about 10.7 points.
        move.to = at + delta * std::min(1.0, topSpeed * dt / d);
        if (std::abs(delta.x) > 0.5) move.facingLeft = delta.x < 0;
    }
    return move;
}

DanceStep danceStep(int beat) {
    return {beat % 2 != 0, beat % 2 == 0, beat % 4 == 0};
}

// With only one game on, that game comes first and the other still fills the second place;
// startTag and startTrain check the switches themselves and refuse it.
std::optional<std::array<Game, 2>> autoGames(bool tag, bool train, bool coinForTag) {
    if (!tag && !train) return std::nullopt;
    if (tag && (!train || coinForTag)) return std::array{Game::tag, Game::train};
    return std::array{Game::train, Game::tag};
}

}  // namespace kettlemoor::CloneRules
