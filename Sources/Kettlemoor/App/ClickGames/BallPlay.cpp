/*
 * Moves the ball and the runner through a cycle of states, driven by mouse calls and a steady
 * tick. press() enters held from any state, throwBall() enters flying, and tick() leads on through
 * fetching and carrying to rest. The steps share two global points: feet, the middle of the
 * runner's bottom edge, and at, the ball's centre. Fling tracks the ball's bottom instead, so
 * positions shift by one radius on the way in and out. Time, pointer and random numbers all come
 * from the caller.
 */
#include "Kettlemoor/App/ClickGames/BallPlay.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {
constexpr double kFastThrow = 500;     // a drag released at least this fast throws
constexpr double kTopSpeed = 3000;
constexpr double kTossUp = 900;
constexpr int kTossSide = 300;
constexpr double kFetchSpeed = 600;
constexpr double kCarrySpeed = 420;
constexpr double kCheerSeconds = 1.2;
// The two periods are seconds per animation frame; the speeds above are points per second.
constexpr double kWalkPeriod = 0.12;
constexpr double kRunPeriod = 0.07;
}  // namespace

// A height of 64 gives 28.8, rounded to 29; a height of 32 gives 14, which is raised to 18.
BallPlay::BallPlay(desktop::Size size)
    : runner(size), diameter(std::max(std::round(0.45 * size.height), 18.0)) {}

// Leaves a gap of 14 points to the right of and below the pointer. With the pointer at (100, 500)
// and a 40 x 60 runner the feet go to (134, 426), so its left edge is at 114 and its top at 486.
desktop::Point BallPlay::besidePointer(desktop::Point pointer) const {
    return {pointer.x + 14 + runner.width / 2, pointer.y - 14 - runner.height};
}

void BallPlay::place(const std::optional<desktop::Rect>& buddy, desktop::Point pointer) {
    feet = buddy ? desktop::Point{buddy->midX(), buddy->minY()} : besidePointer(pointer);
    at = {feet.x + runner.width / 2 + radius(), feet.y + radius()};
}

void BallPlay::press(desktop::Point pointer, double time) {
    state = State::held;
    // Keeps the distance from the pointer to the ball's centre, so the ball does not jump when it
    // is grabbed off centre.
    grab = at - pointer;
    clicks.mouseDown(pointer, time);
}

void BallPlay::drag(desktop::Point pointer, double time) {
    if (state != State::held) return;
    at = pointer + grab;
    clicks.mouseMoved(pointer, time);
}

std::optional<desktop::Vector> BallPlay::release(desktop::Point pointer, double time,
                                                 const std::function<double()>& random) {
    auto gestures = clicks.mouseUp(pointer, time);
    // A click counts at once instead of waiting to see whether a second one follows.
    if (clicks.pollAt()) {
        // Starting over drops the waiting click, so it cannot pair with the next press as a double
        // click.
        clicks = ClickRecognizer{};
        gestures = {{ClickRecognizer::Gesture::Kind::single, pointer, {}}};
    }
    desktop::Vector velocity;
    for (const auto& g : gestures) {
        // A drag released more slowly than this still returns a velocity, the initial one, so the
        // caller lets the ball go and it falls from where it was.
        if (g.kind == ClickRecognizer::Gesture::Kind::dragEnded && g.velocity.length() >= kFastThrow) {
            velocity = g.velocity;
        } else if (g.kind == ClickRecognizer::Gesture::Kind::single) {
            // A whole number from -300 to 300: random() of 0 gives -300, 0.5 gives floor(300.5) -
            // 300 = 0. The min() would catch a random() of exactly 1, which would give 301.
            const int side = std::min(kTossSide, static_cast<int>(std::floor(random() * (2 * kTossSide + 1))) - kTossSide);
            velocity = {static_cast<double>(side), kTossUp};
        }
    }
    // Tested only after mouseUp(), so the recogniser sees the release even when the ball is not
    // held.
    if (state != State::held) return std::nullopt;
    return velocity;
}

bool BallPlay::throwBall(desktop::Vector velocity, const std::vector<desktop::Screen>& screens,
                         const std::optional<desktop::Rect>& rugFootprint) {
    if (screens.empty()) return false;
    const auto on = std::find_if(screens.begin(), screens.end(), [&](const auto& s) { return s.frame.contains(at); });
    const desktop::Rect v = (on != screens.end() ? *on : screens.front()).visibleFrame;
    rug = rugFootprint;

    const double r = radius();
    Fling f;
    // The walls bound the ball's bottom middle, not its outline: inset by a radius at the sides
    // and by a whole diameter at the top. A frame 1000 wide and a ball of 29 leave 971. The max()
    // keeps the size from going negative on a tiny frame.
    f.walls = {v.minX() + r, v.minY(), std::max(0.0, v.width - diameter), std::max(0.0, v.height - diameter)};
    if (rug && rug->maxY() > v.minY()) f.ledge = Ledge{rug->minX(), rug->maxX(), rug->maxY()};
    // A ball let go beyond the visible frame starts its flight at the nearest point inside the
    // walls.
    f.position = {std::clamp(at.x, f.walls.minX(), f.walls.maxX()), std::clamp(at.y - r, f.walls.minY(), f.walls.maxY())};
    const double speed = velocity.length();
    // Scaling the whole vector keeps the direction: (3000, 4000) has speed 5000, so it is
    // multiplied by 0.6 to (1800, 2400).
    f.velocity = speed > kTopSpeed ? velocity * (kTopSpeed / speed) : velocity;
    f.gravity = 2400;
    f.restitution = 0.45;
    f.friction = 0.7;
    fling = f;
    state = State::flying;
    scored = false;
    return true;
}

void BallPlay::countGoal(double now) {
    scored = true;
    ++goals;
    cheerUntil = now + kCheerSeconds;
}

void BallPlay::move(desktop::Point to, double speed, double dt) {
    const double distance = desktop::distance(feet, to);
    const double stride = speed * dt;
    // Lands exactly on the target once the stride covers the rest, which the feet == target test
    // in tick() depends on. At 600 points per second and 1/60 s the stride is 10, so with 25
    // points to go the runner covers 0.4 of the way.
    const desktop::Point next = (stride >= distance || distance <= 1) ? to : feet + (to - feet) * (stride / distance);
    // Moves of half a point or less sideways keep the facing, so the runner does not flicker on a
    // nearly vertical path.
    if (std::abs(next.x - feet.x) > 0.5) facingLeft = next.x < feet.x;
    feet = next;
}

BallPlay::Step BallPlay::tick(double now, double dt, desktop::Point pointer) {
    Step step;
    const double r = radius();
    double period = kWalkPeriod;
    switch (state) {
        case State::flying: {
            fling.step(dt);
            at = {fling.position.x, fling.position.y + r};
            if (at.x < feet.x - 0.5) facingLeft = true;
            if (at.x > feet.x + 0.5) facingLeft = false;
            if (fling.isSettled()) {
                state = State::fetching;
                const desktop::Point bottom = fling.position;
                if (!scored && rug && bottom.x >= rug->minX() && bottom.x <= rug->maxX() && bottom.y >= rug->minY() &&
                    bottom.y <= rug->maxY() + 1) {
                    countGoal(now);
                    step.goal = true;
                }
            }
            break;
        }
        case State::fetching: {
            move({at.x, at.y - r}, kFetchSpeed, dt);
            // The runner's rectangle grown by the ball's radius on each side, so holding the
            // centre means touching the ball. Feet at (100, 0), a 40 x 60 runner and a radius of
            // 14 give x from 66 to 134 and y from -14 to 74.
            const desktop::Rect reach{feet.x - runner.width / 2 - r, feet.y - r, runner.width + 2 * r, runner.height + 2 * r};
            if (reach.contains(at)) {
                state = State::carrying;
                step.picked = true;
            }
            period = kRunPeriod;
            break;
        }
        case State::carrying: {
            // Worked out anew on each tick, so the runner follows a moving pointer and drops the
            // ball only once it has caught up.
            const desktop::Point target = besidePointer(pointer);
            move(target, kCarrySpeed, dt);
            const double d = facingLeft ? -1 : 1;
            at = {feet.x + 0.35 * runner.width * d, feet.y + 0.35 * runner.height};
            if (feet == target) {
                state = State::rest;
                at = {feet.x + (runner.width / 2 + r) * d, feet.y + r};
                step.dropped = true;
            }
            period = kRunPeriod;
            break;
        }
        case State::rest:
        case State::held: break;
    }
    clock += dt;
    if (clock >= period) {
        // Subtracting the period rather than zeroing the clock carries the remainder over, so the
        // steps keep their average pace.
        clock -= period;
        ++frame;
    }
    // At rest the tick stays awake until the cheer is over, so the runner gets drawn standing
    // again. While the ball is held, dragging does its own drawing.
    step.sleep = (state == State::rest && now >= cheerUntil) || state == State::held;
    return step;
}

BuddyGait BallPlay::gait(double now, bool hasRun) const {
    // Cheering comes before running, so after a goal the runner starts to fetch in its special
    // pose.
    if (cheering(now)) return BuddyGait::special;
    if (running()) return hasRun ? BuddyGait::run : BuddyGait::walk;
    return BuddyGait::stand;
}

desktop::Rect BallPlay::runnerFrame() const {
    return {feet.x - runner.width / 2, feet.y, runner.width, std::ceil(1.35 * runner.height)};
}

desktop::Rect BallPlay::ballFrame() const { return {at.x - diameter / 2, at.y - diameter / 2, diameter, diameter}; }

}  // namespace kettlemoor
