/*
 * Drives PlayPhysics::step with the input PlayKeys makes from timed key holds, so the double-tap
 * rules and the physics are tested as one chain. holdKeys() plays a list of holds at 60 steps a
 * second, and on each step applies the key changes first, then moves the body and records peak,
 * flying time and least fuel. The cases compare those records with values worked out from the
 * physics constants. Passing moves as false gives the plain game, which also serves as the
 * yardstick for the higher jump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <Qt>

#include "Kettlemoor/App/Play/PlayKeys.hpp"
#include "Kettlemoor/App/Play/PlayPhysics.hpp"

namespace kettlemoor {
namespace {

// A floor and a window top at 200 between x 200 and 600, in a field 800 points high.
const std::vector<PlayPlatform> kMovesPlatforms = {{0, 1000, 0, true}, {200, 600, 200, false}};
const desktop::Rect kMovesField{0, 0, 1000, 800};
const desktop::Size kBody{40, 40};

// A key held from one uptime to another.
struct Hold {
    int key;
    double from, to;
};

// Feet at 0 are on the floor and start standing. Any other height starts in the air, even one that
// matches a window top.
PlayBody placed(double x, double y = 0) {
    PlayBody body;
    body.x = x;
    body.y = y;
    body.onGround = y == 0;
    return body;
}

// What a run of held keys did to a body.
struct Outcome {
    double peak = 0;        // the highest the feet went
    double flown = 0;       // seconds spent flying
    double leastFuel = PlayBody::fullFuel;
    PlayBody end;
};

// The default start at x 100 is clear of the window span from 200 to 600, so the body meets
// nothing but the floor.
Outcome holdKeys(const std::vector<Hold>& holds, double seconds, bool moves, PlayBody body = placed(100)) {
    PlayKeys keys;
    Outcome run;
    constexpr double dt = 1.0 / 60;
    // The time is worked out from n on each step rather than summed, so rounding errors do not
    // build up over the run.
    for (int n = 0; n * dt < seconds; ++n) {
        for (const Hold& hold : holds) {
            // Times snap to the nearest step: 0.1 s is step 6 and 0.05 s is step 3. press() still
            // gets the exact time, so a pair 0.01 s inside the window is judged by that and not by
            // its step. Changes on one step follow the order of the list, so when right ends and
            // left begins at 0.4, right has to be listed first.
            if (std::lround(hold.from / dt) == n) keys.press(hold.key, hold.from);
            if (std::lround(hold.to / dt) == n) keys.release(hold.key);
        }
        PlayPhysics::step(body, keys.take(0), kMovesPlatforms, kMovesField, kBody, dt, moves);
        run.peak = std::max(run.peak, body.y);
        if (body.flying) run.flown += dt;
        run.leastFuel = std::min(run.leastFuel, body.fuel);
    }
    run.end = body;
    return run;
}

TEST(PlayMoves, AQuickSecondUpJumpsHigherOnlyWithTheMovesOn) {
    struct Case {
        const char* name;
        double second;  // when up is pressed again
        bool moves;
        bool higher;
    };
    const Case cases[] = {
        {"a quick pair with the moves", 0.1, true, true},
        {"a pair just inside the window", PlayKeys::doubleTap - 0.01, true, true},
        {"a slow pair is the double jump", PlayKeys::doubleTap + 0.05, true, false},
        {"a quick pair without the moves is the double jump", 0.1, false, false},
    };
    for (const Case& c : cases) {
        const std::vector<Hold> taps = {{Qt::Key_Up, 0, 0.05}, {Qt::Key_Up, c.second, c.second + 0.05}};
        const Outcome run = holdKeys(taps, 2, c.moves);
        // The yardstick is the same presses with the moves off, where the second one is an
        // ordinary double jump. In the last case both runs are alike, so the difference is 0 and
        // stays under the margin of 50.
        const double ordinary = holdKeys(taps, 2, false).peak;  // the same presses as a double jump
        EXPECT_EQ(run.peak > ordinary + 50, c.higher) << c.name << ": peak " << run.peak << ", double jump " << ordinary;
        EXPECT_EQ(run.end.y, 0) << c.name;
        EXPECT_TRUE(run.end.onGround) << c.name;
    }
}

// Fuel is counted in seconds of flight. A jump takes about 0.33 s to reach its top and flying
// starts there, so up held for 1 s flies for 1 - 0.33 = 0.67 s and leaves the full tank less 0.67.
// In the case that presses up again at 2.05 the body is still in the air, so the tank stays at 0;
// at 3.5 it has stood and a whole second tank is flown.
TEST(PlayMoves, HoldingUpFliesOnTheFuelAndStandingFillsItAgain) {
    const double full = PlayBody::fullFuel;
    struct Case {
        const char* name;
        std::vector<Hold> holds;
        bool moves;
        double flown, leastFuel;
        // Long enough to land in the cases that leave it out; the one with two flights needs 7.
        double seconds = 6;
    };
    const Case cases[] = {
        {"held long: the whole tank", {{Qt::Key_Up, 0, 3}}, true, full, 0},
        {"let go early: the rest is kept for later", {{Qt::Key_Up, 0, 1}}, true, 1 - 0.33, full - (1 - 0.33)},
        {"a tap does not fly", {{Qt::Key_Up, 0, 0.05}}, true, 0, full},
        {"without the moves holding up only jumps", {{Qt::Key_Up, 0, 3}}, false, 0, full},
        {"an empty tank stays empty until the body stands",
         {{Qt::Key_Up, 0, 2}, {Qt::Key_Up, 2.05, 2.6}}, true, full, 0},
        {"standing again fills it for a second flight", {{Qt::Key_Up, 0, 2}, {Qt::Key_Up, 3.5, 6}}, true, 2 * full, 0, 7},
        {"down held with up never flies", {{Qt::Key_Down, 0, 3}, {Qt::Key_Up, 0, 3}}, true, 0, full},
    };
    for (const Case& c : cases) {
        const Outcome run = holdKeys(c.holds, c.seconds, c.moves);
        // Holds and flights begin and end on whole steps of about 0.017 s, so 0.04 allows an error
        // of two steps.
        EXPECT_NEAR(run.flown, c.flown, 0.04) << c.name;
        EXPECT_NEAR(run.leastFuel, c.leastFuel, 0.04) << c.name;
        EXPECT_TRUE(run.end.onGround) << c.name;
        EXPECT_FALSE(run.end.flying) << c.name;
        EXPECT_EQ(run.end.fuel, full) << c.name;
    }
}

TEST(PlayMoves, AFlightClimbsFromTheTopOfTheJumpLandsFromAboveAndStopsAtTheFieldsTop) {
    // A jump's rise, and the coast of a flight's last speed once it ends.
    const double rise = PlayPhysics::jumpSpeed * PlayPhysics::jumpSpeed / (2 * PlayPhysics::gravity);
    // Both heights are speed squared over twice the gravity, the way gained while gravity brings
    // an upward speed to nothing. A whole flight peaks at the rise, plus the flying time times
    // flySpeed, plus this coast.
    const double coast = PlayPhysics::flySpeed * PlayPhysics::flySpeed / (2 * PlayPhysics::gravity);
    struct Case {
        const char* name;
        PlayBody body;
        double held;
        double peak, endY;
    };
    // The window case goes up through the top at 200 without being stopped and lands on it coming
    // down. In the last case the feet stop at 800 - 40 = 760, because the body's head then touches
    // the top of the field.
    const Case cases[] = {
        {"beside the window it climbs the whole tank", placed(100), 3,
         rise + PlayBody::fullFuel * PlayPhysics::flySpeed + coast, 0},
        {"over the window it passes the top going up and lands on it",
         placed(400), 0.9, rise + (0.9 - 0.33) * PlayPhysics::flySpeed + coast, 200},
        {"near the field's top it stops there", placed(100, 700), 3, kMovesField.maxY() - kBody.height, 0},
    };
    for (const Case& c : cases) {
        const Outcome run = holdKeys({{Qt::Key_Up, 0, c.held}}, 6, true, c.body);
        EXPECT_NEAR(run.peak, c.peak, 12) << c.name;
        // The peak above has some slack, but the field's top has none: no step may carry the body
        // past it.
        EXPECT_LE(run.peak, kMovesField.maxY() - kBody.height) << c.name;
        EXPECT_EQ(run.end.y, c.endY) << c.name;
        EXPECT_TRUE(run.end.onGround) << c.name;
    }
}

// The expected way is the sum of speed times held time for each hold; nothing is added for the gap
// between, since a body on the floor stops when its key is let go. A quick pair held for 0.1 s and
// 0.5 s gives 0.1 * walk + 0.5 * dash, and a slow one 0.6 * walk.
TEST(PlayMoves, AQuickSecondPressOfAWalkingKeyDashesUntilItIsLetGo) {
    const double walk = PlayPhysics::walkSpeed, dash = PlayPhysics::dashSpeed;
    struct Case {
        const char* name;
        std::vector<Hold> holds;
        bool moves;
        double moved;
    };
    const Case cases[] = {
        {"a quick pair dashes while held", {{Qt::Key_Right, 0, 0.1}, {Qt::Key_Right, 0.2, 0.7}}, true,
         0.1 * walk + 0.5 * dash},
        {"to the left as well", {{Qt::Key_Left, 0, 0.1}, {Qt::Key_Left, 0.2, 0.4}}, true, -(0.1 * walk + 0.2 * dash)},
        {"a slow pair walks", {{Qt::Key_Right, 0, 0.1}, {Qt::Key_Right, 0.5, 1}}, true, 0.6 * walk},
        {"without the moves a quick pair walks", {{Qt::Key_Right, 0, 0.1}, {Qt::Key_Right, 0.2, 0.7}}, false,
         0.6 * walk},
        {"right then left quickly is no pair", {{Qt::Key_Right, 0, 0.1}, {Qt::Key_Left, 0.2, 0.7}}, true,
         0.1 * walk - 0.5 * walk},
        {"after the dash the other way walks",
         {{Qt::Key_Right, 0, 0.1}, {Qt::Key_Right, 0.2, 0.4}, {Qt::Key_Left, 0.4, 0.9}}, true,
         0.1 * walk + 0.2 * dash - 0.5 * walk},
        {"shift does not slow a dash", {{Qt::Key_Shift, 0, 1}, {Qt::Key_Right, 0, 0.1}, {Qt::Key_Right, 0.2, 0.7}},
         true, 0.1 * PlayPhysics::runSpeed + 0.5 * dash},
    };
    for (const Case& c : cases) {
        // Starting in the middle leaves 480 points to the right before the field's edge would stop
        // the body and cut the distance short.
        const Outcome run = holdKeys(c.holds, 1.5, c.moves, placed(500));
        EXPECT_NEAR(run.end.x - 500, c.moved, 8) << c.name;
        EXPECT_EQ(run.end.y, 0) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
