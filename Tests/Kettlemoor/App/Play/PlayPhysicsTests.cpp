/*
 * Checks PlayPhysics directly, without keys or play mode: first how platforms() turns windows, a
 * rug and props into tops to stand on, then how step() moves a body over a fixed set of them.
 * simulate() feeds step() a held input at 60 steps a second and adds single-step jumps at given
 * times. The input is built by hand here, so a test must itself make a jump last one step. The
 * special moves are off throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kettlemoor/App/Play/PlayPhysics.hpp"

namespace kettlemoor {
namespace {

using desktop::ListedWindow;
using desktop::Rect;

constexpr std::int32_t me = 100;

// The pid also serves as the window's number, which keeps each listed window distinct.
ListedWindow window(std::int32_t pid, Rect frame) { return {static_cast<std::uint32_t>(pid), pid, 0, frame, 1}; }

// A rectangle's top is its y plus its height, and y grows upwards. The rug at y 50 with height 20
// gives a top at 70 from 100 to 400; starting at -100 instead, it is cut to 0 to 200. The prop at
// 760 would have its top at 820, above the screen's end at 750, so it gives none.
TEST(PlayPlatforms, TheRugAndPropsStandAfterTheWindowTopsInsideTheScreen) {
    const Rect screen{0, 50, 1000, 700};
    struct Case {
        const char* name;
        std::optional<Rect> rug;
        std::vector<Rect> props;
        std::vector<PlayPlatform> after;  // what follows the floor and the one window top
    };
    const Case cases[] = {
        {"nothing else", std::nullopt, {}, {}},
        {"the rug's top", Rect{100, 50, 300, 20}, {}, {{100, 400, 70, false}}},
        {"the rug before the props", Rect{100, 50, 300, 20}, {{700, 50, 60, 60}}, {{100, 400, 70, false}, {700, 760, 110, false}}},
        {"cut to the screen", Rect{-100, 50, 300, 20}, {}, {{0, 200, 70, false}}},
        {"a prop above the screen", std::nullopt, {{700, 760, 60, 60}}, {}},
    };
    // The second window belongs to the player's own process and has its top at 700, inside the
    // screen, so just its pid can keep it out of the result.
    const std::vector<ListedWindow> windows = {window(200, {500, 200, 300, 200}), window(me, {0, 0, 1000, 700})};
    for (const Case& c : cases) {
        std::vector<PlayPlatform> expected = {{0, 1000, 50, true}, {500, 800, 400, false}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(PlayPhysics::platforms(windows, me, screen, c.rug, c.props), expected) << c.name;
    }
}

// A floor, a low window top and a high one over the same span.
const std::vector<PlayPlatform> kPlatforms = {{0, 1000, 0, true}, {200, 600, 100, false}, {200, 600, 200, false}};
const Rect kField{0, 0, 1000, 800};
constexpr double kWidth = 40;
const desktop::Size kSize{kWidth, 40};

struct Motion {
    PlayBody body;
    PlayInput held;
    // In rising order: simulate() looks at the first entry alone and removes it once used.
    std::vector<double> jumps;  // seconds at which up is pressed
    double seconds = 2;
};

PlayBody simulate(const Motion& r) {
    PlayBody body = r.body;
    constexpr double dt = 1.0 / 60;
    std::vector<double> jumps = r.jumps;
    for (double t = 0; t < r.seconds; t += dt) {
        // A fresh copy of the held keys each step, so a jump set below lasts for that step and no
        // longer.
        PlayInput input = r.held;
        // Summing 1/60 eighteen times may end a hair below 0.3; the small allowance keeps such a
        // jump from slipping to the next step.
        if (!jumps.empty() && t + 1e-9 >= jumps.front()) {
            input.jump = true;
            jumps.erase(jumps.begin());
        }
        PlayPhysics::step(body, input, kPlatforms, kField, kSize, dt, false);
    }
    return body;
}

PlayBody at(double x, double y, bool onGround) {
    PlayBody body;
    body.x = x;
    body.y = y;
    body.onGround = onGround;
    return body;
}

TEST(PlayPhysics, BodiesWalkJumpFallAndLandOnlyFromAbove) {
    struct Case {
        const char* name;
        Motion motion;
        double x, y;
        bool onGround;
    };
    const PlayInput none{};
    const PlayInput right{.right = true};
    // Tops stop a body just on its way down: the jump from the floor passes 100 and lands on it,
    // and a second jump in the air is needed for 200. Down with up drops from 200 to 100, one top
    // at a time, and does nothing on the floor. At the field's edge the centre stops half a width
    // short, at 1000 - 20 = 980.
    const Case cases[] = {
        {"falls onto the window top below", {at(400, 500, false), none, {}}, 400, 200, true},
        {"beside the windows falls to the floor", {at(700, 500, false), none, {}}, 700, 0, true},
        {"a jump rises through the low top and lands on it", {at(400, 0, true), none, {0}}, 400, 100, true},
        {"a second jump in the air reaches the high top", {at(400, 0, true), none, {0, 0.3}}, 400, 200, true},
        {"a third press in the air adds nothing", {at(400, 0, true), none, {0, 0.3, 0.45}}, 400, 200, true},
        {"down and up drop through a top to the next", {at(400, 200, true), {.down = true}, {0}}, 400, 100, true},
        {"walks off the end of a top and falls", {at(590, 200, true), right, {}, 1}, 590 + PlayPhysics::walkSpeed, 0, true},
        {"stops at the field's edge", {at(980, 0, true), right, {}, 1}, 1000 - kWidth / 2, 0, true},
        {"crouching does not walk", {at(400, 0, true), {.right = true, .down = true}, {}, 1}, 400, 0, true},
        {"shift runs", {at(100, 0, true), {.right = true, .run = true}, {}, 1}, 100 + PlayPhysics::runSpeed, 0, true},
        {"the floor holds whatever is held", {at(100, 0, true), {.down = true}, {0}}, 100, 0, true},
    };
    for (const Case& c : cases) {
        const PlayBody body = simulate(c.motion);
        EXPECT_NEAR(body.x, c.x, 4) << c.name;
        // The height is held far tighter than x, because landing puts the feet on the top itself
        // while a walk ends on a whole step.
        EXPECT_NEAR(body.y, c.y, 0.01) << c.name;
        EXPECT_EQ(body.onGround, c.onGround) << c.name;
    }
}

TEST(PlayPhysics, TheJumpCountAndTheFacingFollowTheKeys) {
    PlayBody body = at(400, 0, true);
    PlayPhysics::step(body, {.left = true, .jump = true}, kPlatforms, kField, kSize, 1.0 / 60, false);
    EXPECT_EQ(body.jumps, 1);
    EXPECT_TRUE(body.facingLeft);
    // Each step with jump set counts as a press of its own, even straight after another. The third
    // one leaves the count at the limit, yet right still turns the body round in the air.
    PlayPhysics::step(body, {.jump = true}, kPlatforms, kField, kSize, 1.0 / 60, false);
    PlayPhysics::step(body, {.right = true, .jump = true}, kPlatforms, kField, kSize, 1.0 / 60, false);
    EXPECT_EQ(body.jumps, PlayPhysics::jumpLimit);
    EXPECT_FALSE(body.facingLeft);
}

}  // namespace
}  // namespace kettlemoor
