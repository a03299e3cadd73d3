/*
 * Checks the walking model by setting its fields, calling it and comparing numbers, with no window
 * or clock involved. Two helpers build a body, which a test then adjusts before it moves. The
 * first tests run single bodies through step, which advances one body by a slice of time. The
 * later ones give separate, neighbour, clearSpot and stopBefore whole rows of bodies or blocked
 * stretches. The expected values there come from half a body's width plus the gap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Kettlemoor/App/Meadow/MeadowWalk.hpp"

using namespace kettlemoor;
using State = MeadowWalk::State;

namespace {

// The target equals x, so a body built here has no way left to go unless a test sets another
// target.
MeadowWalk standing(double x, State state = State::idle) {
    MeadowWalk walk;
    walk.x = x;
    walk.target = x;
    walk.state = state;
    return walk;
}

MeadowWalk walkingTo(double x, double target) {
    MeadowWalk walk = standing(x, State::walk);
    walk.target = target;
    return walk;
}

}  // namespace

// At 45 points a second the longest counted step, 0.1 s, covers 4.5 points. From 0 that ends at
// 4.5 even when 0.5 s is passed. From 10 the target 13 is nearer than 4.5, so the body lands on 13
// itself, turns idle and loses its speed.
TEST(MeadowWalk, WalkStepsClampTheTimeAndEndExactlyOnTheTarget) {
    struct Case { const char* name; MeadowWalk walk; double dt; double x; State state; double vx; };
    const Case cases[] = {
        {"long step counts as 0.1", walkingTo(0, 100), 0.5, 4.5, State::walk, 45},
        {"walks left", walkingTo(100, 0), 0.1, 95.5, State::walk, -45},
        {"three points away arrives", walkingTo(10, 13), 0.1, 13, State::idle, 0},
        {"negative step stands", walkingTo(0, 100), -1, 0, State::walk, 45},
        {"not a number stands", walkingTo(0, 100), std::numeric_limits<double>::quiet_NaN(), 0, State::walk, 45},
    };
    for (const auto& c : cases) {
        MeadowWalk walk = c.walk;
        walk.step(c.dt);
        EXPECT_DOUBLE_EQ(walk.x, c.x) << c.name;
        EXPECT_EQ(walk.state, c.state) << c.name;
        // The comparison is false for a negative step and for NaN, so the speed is checked only
        // where time really passes.
        if (c.dt > 0) {
            EXPECT_DOUBLE_EQ(walk.vx, c.vx) << c.name;
        }
    }
}

TEST(MeadowWalk, SittingAndIdleBodiesStandStillAndKeepTheirState) {
    for (const State state : {State::idle, State::sit}) {
        MeadowWalk walk = standing(20, state);
        // A leftover speed is planted so that the zero expected below shows step clearing it.
        walk.vx = 45;
        walk.step(0.1);
        EXPECT_EQ(walk.state, state);
        EXPECT_EQ(walk.x, 20);
        EXPECT_EQ(walk.vx, 0);
    }
}

TEST(MeadowWalk, AHopRisesForAFifthOfASecondAndLandsIdle) {
    MeadowWalk walk = walkingTo(50, 200);
    walk.state = State::hop;
    walk.vy = 360;
    double t = 0;
    double peakAt = 0;
    double peak = 0;
    // The limit of 2 s ends the loop even if the body never lands; the checks on t and state then
    // fail instead of the test hanging.
    while (walk.state == State::hop && t < 2) {
        walk.step(1.0 / 60);
        t += 1.0 / 60;
        if (walk.y > peak) {
            peak = walk.y;
            peakAt = t;
        }
    }
    // A rise at 360 that peaks after 0.2 s means the speed drops by about 1800 a second, and the
    // fall takes as long again, hence landing near 0.4 s. Two frames of tolerance absorb the
    // stepping.
    EXPECT_NEAR(peakAt, 0.2, 2.0 / 60) << "the exact moment depends on the step size";
    EXPECT_NEAR(t, 0.4, 2.0 / 60);
    EXPECT_EQ(walk.state, State::idle);
    EXPECT_EQ(walk.y, 0);
    EXPECT_EQ(walk.vy, 0);
    EXPECT_EQ(walk.x, 50) << "the body does not move sideways in the air";
}

// The body is in the walk state but 1 point up. Falling uses up the step, so x stays 0, and
// landing drops the walk although its target is still 100 points off.
TEST(MeadowWalk, AnAirborneWalkerFallsFirstAndLandsIdle) {
    MeadowWalk walk = walkingTo(0, 100);
    walk.y = 1;
    walk.step(0.1);
    EXPECT_EQ(walk.x, 0);
    EXPECT_EQ(walk.state, State::idle);
    EXPECT_EQ(walk.y, 0);
}

TEST(MeadowWalk, SeparatePushesNeighboursApartAndKeepsThemInTheSpan) {
    struct Case {
        const char* name;
        std::vector<MeadowWalk> walks;
        std::vector<double> widths;
        double lo, hi;
        std::optional<std::size_t> pinned;
        std::vector<double> xs;
    };
    // Two bodies 40 wide with a gap of 6 need 46 points between centres. From 100 and 100 each
    // gives way by 23, to 77 and 123, while a pinned one leaves the whole 46 to the other. The
    // triple matches two sweeps over the pairs from left to right: the first gives 77, 88.5, 134.5
    // and the second 59.75, 97.125, 143.125. The first pair is then still only 37.375 apart, so
    // one call need not clear a crowd completely. The span holds centres to 20...980.
    const Case cases[] = {
        {"shared push", {standing(100), standing(100)}, {40, 40}, 0, 1000, std::nullopt, {77, 123}},
        {"left pinned", {standing(100), standing(100)}, {40, 40}, 0, 1000, 0, {100, 146}},
        {"right pinned", {standing(100), standing(100)}, {40, 40}, 0, 1000, 1, {54, 100}},
        {"equal x keeps index order", {standing(100), standing(100), standing(100)}, {40, 40, 40}, 0, 1000,
         std::nullopt, {59.75, 97.125, 143.125}},
        {"far apart untouched", {standing(10 + 20), standing(500)}, {40, 40}, 0, 1000, std::nullopt, {30, 500}},
        {"beyond hi", {standing(990)}, {40}, 0, 1000, std::nullopt, {980}},
        {"below lo", {standing(-5)}, {40}, 0, 1000, std::nullopt, {20}},
        {"span narrower than body", {standing(10)}, {40}, 0, 30, std::nullopt, {10}},
        {"pinned may stay outside", {standing(-5)}, {40}, 0, 1000, 0, {-5}},
        {"lists of different length", {standing(100), standing(100)}, {40}, 0, 1000, std::nullopt, {100, 100}},
    };
    for (const auto& c : cases) {
        // The cases are const and separate moves the bodies in place, so it works on a copy.
        auto walks = c.walks;
        MeadowWalk::separate(walks, c.widths, 6, c.lo, c.hi, c.pinned);
        ASSERT_EQ(walks.size(), c.xs.size()) << c.name;
        for (std::size_t i = 0; i < walks.size(); ++i) EXPECT_NEAR(walks[i].x, c.xs[i], 1e-9) << c.name << " #" << i;
    }
}

// The walker's target 2000 comes down to 980, the last centre at which half its width still fits
// below 1000. The sitter keeps a target just as far out.
TEST(MeadowWalk, SeparateClampsOnlyAWalkersTargetAndTouchesNothingElse) {
    MeadowWalk walker = walkingTo(500, 2000);
    walker.vx = 45;
    MeadowWalk sitter = standing(600, State::sit);
    sitter.target = 2000;
    std::vector<MeadowWalk> walks{walker, sitter};
    MeadowWalk::separate(walks, {40, 40}, 6, 0, 1000, std::nullopt);
    EXPECT_EQ(walks[0].target, 980);
    EXPECT_EQ(walks[1].target, 2000);
    EXPECT_EQ(walks[0].state, State::walk);
    EXPECT_EQ(walks[0].vx, 45);
    EXPECT_EQ(walks[1].state, State::sit);
}

TEST(MeadowWalk, NeighbourIsTheNearestOtherWithinReach) {
    struct Case { std::size_t index; std::vector<double> xs; double reach; std::optional<std::size_t> result; };
    // An index past the end finds nobody. Reach is inclusive: 10 finds a body 10 away, 9 does not.
    // Of two equally near, at 10 and -10, the lower index wins. Bodies on the same spot are
    // neighbours even at reach 0.
    const Case cases[] = {
        {5, {0, 10}, 100, std::nullopt},
        {0, {0, 10, -10}, 10, 1},
        {0, {0, 10, -10}, 9, std::nullopt},
        {1, {0, 10, 13}, 20, 2},
        {0, {0}, 100, std::nullopt},
        {0, {0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeadowWalk::neighbour(c.index, c.xs, c.reach), c.result)
            << "index " << c.index << " reach " << c.reach;
    }
}

TEST(MeadowWalk, ClearSpotIsTheNearestPlaceBesideTheBlockedStretches) {
    using Span = MeadowWalk::Span;
    const std::vector<Span> window{{300, 700}};
    struct Case {
        const char* what;
        double x;
        std::vector<Span> blocked;
        std::optional<double> spot;
    };
    // A body reaches 20 to each side and moves out to 26 from an edge, gap included. From 420 the
    // ways out of 300...700 are 274 and 726, and 274 is nearer. From 715 both 726 and 714 would
    // touch one of the two windows, so the choice is 274 or 926, and 926 is nearer.
    const Case cases[] = {
        {"clear of it: where it stands", 200, window, 200},
        {"just clear, the gap not counted for standing", 280, window, 280},
        {"under its left part: out to the left", 420, window, 274},
        {"under its right part: out to the right", 600, window, 726},
        {"half under its edge", 710, window, 726},
        {"no room on the near side: the far one", 320, {{10, 700}}, 726},
        {"between two windows too close for a body: past one of them", 715, {{300, 700}, {740, 900}}, 926},
        {"a window as wide as the ground: nowhere", 500, {{-10, 1010}}, std::nullopt},
        {"nothing blocked", 500, {}, 500},
    };
    for (const auto& c : cases) EXPECT_EQ(MeadowWalk::clearSpot(c.x, 20, 6, c.blocked, 0, 1000), c.spot) << c.what;
}

TEST(MeadowWalk, AWalkStopsBeforeTheFirstBlockedStretchOnItsWay) {
    using Span = MeadowWalk::Span;
    const std::vector<Span> blocked{{300, 700}, {800, 900}};
    struct Case {
        double x, target, end;
    };
    // The end lies 26 short of the first stretch met in the walking direction: 274 going right
    // towards 300, 926 going left towards 900. A target before any stretch is kept, as 250 is, and
    // a body already at 274 stays there.
    const Case cases[] = {
        {100, 600, 274}, {100, 250, 250}, {100, 990, 274}, {950, 100, 926},
        {750, 990, 774}, {750, 100, 726}, {274, 600, 274},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeadowWalk::stopBefore(c.x, c.target, 20, 6, blocked), c.end) << c.x << " to " << c.target;
}
