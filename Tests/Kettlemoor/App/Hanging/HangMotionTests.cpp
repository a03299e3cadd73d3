/*
 * Drives the motion of hanging figures step by step with made-up times, so that wind, swinging,
 * frame changes and bumps can be checked without a real clock. A breeze turns a wind level into a
 * target push with gusts, stepFriends moves the figures and tells whether anything still moves,
 * and bumpNeighbours parts overlapping figures and collects the notes of hard hits. The figures
 * stay owned by the test and are passed as pointers, so the vector that holds them must not grow
 * meanwhile.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kettlemoor/App/Hanging/HangMotion.hpp"

using namespace kettlemoor;
using desktop::Point;

namespace {

// Stands in for the random source, so that gust times come out the same on every run.
double half() { return 0.5; }

HangFigure friendAt(int slot, Point anchor, std::uint32_t display = 1) {
    HangFigure figure;
    figure.slot = slot;
    figure.display = display;
    figure.rope = restingRope(anchor, 90, StringFeel::springy);
    figure.size = {40, 40};
    return figure;
}

}  // namespace

TEST(HangMotion, TheBreezeGustsOnlyAfterItHasBlownAWhileAndCalmStopsItAtOnce) {
    Breeze breeze;
    breeze.push = windPush(WindLevel::strong);
    // With rolls of 0.5 the first gust is due 2.5 s after the wind rises.
    EXPECT_TRUE(breeze.step(10, 0.1, half));
    EXPECT_EQ(breeze.nextGust, 12.5);
    EXPECT_EQ(breeze.target, 260);
    breeze.step(12.4, 0.1, half);
    EXPECT_EQ(breeze.target, 260);
    breeze.step(12.5, 0.1, half);
    // A gust multiplies the steady push by 2.1, here 260 to 546, and lasts 1.5 s. The next one is
    // counted from its end: 14 + 6 = 20.
    EXPECT_DOUBLE_EQ(breeze.target, 260 * 2.1);
    EXPECT_DOUBLE_EQ(breeze.gustEnd, 12.5 + 1.5);
    EXPECT_DOUBLE_EQ(*breeze.nextGust, 14 + 6);
    breeze.step(14, 0.1, half);
    EXPECT_EQ(breeze.target, 260) << "the gust is over";

    breeze.push = windPush(WindLevel::calm);
    EXPECT_FALSE(breeze.step(14.1, 0.1, half));
    EXPECT_EQ(breeze.now, 0);
    EXPECT_DOUBLE_EQ(*breeze.nextGust, 20) << "the schedule is kept";
}

TEST(HangMotion, APushedFriendSwingsOutAndComesToRestWithoutWind) {
    HangFigure figure = friendAt(0, {100, 500});
    figure.rope.velocity = {300, 0};
    std::vector<HangFigure*> friends{&figure};
    Breeze calm;
    double t = 0;
    // The bound of 3000 steps, 100 s of motion, keeps the loop from running for ever should the
    // figure never settle.
    int steps = 0;
    while (stepFriends(friends, calm, t += 1.0 / 30, 1.0 / 30, false, false, half).moving && steps < 3000) ++steps;
    EXPECT_GT(steps, 10);
    EXPECT_LT(steps, 3000) << "it stops by itself";
    EXPECT_LT(desktop::distance(figure.rope.position, figure.rope.equilibrium()), 0.5);

    Breeze blowing;
    blowing.push = windPush(WindLevel::light);
    // The figure is already at rest here, so it is the wind alone that makes the step report
    // motion.
    EXPECT_TRUE(stepFriends(friends, blowing, t + 1, 1.0 / 30, false, false, half).moving) << "wind keeps it going";
}

TEST(HangMotion, FramesPlayOnlyWhileHeldOrSwingingFast) {
    struct Case { const char* name; bool held; int frames; bool still; int after; };
    const Case cases[] = {
        {"held plays", true, 3, false, 2},
        {"a single frame never changes", true, 1, false, 0},
        {"calm motion keeps the frame", true, 3, true, 1},
        {"at rest goes back to the first", false, 3, false, 0},
    };
    for (const Case& c : cases) {
        HangFigure figure = friendAt(0, {100, 500});
        figure.rope.held = c.held;
        figure.frameCount = c.frames;
        // Starting from frame 1 tells the outcomes apart: playing leads to 2, keeping stays at 1
        // and rest returns to 0. A single frame has only index 0.
        figure.frame = c.frames > 1 ? 1 : 0;
        std::vector<HangFigure*> friends{&figure};
        Breeze breeze;
        for (int i = 0; i < 4; ++i) stepFriends(friends, breeze, i * 0.04, 0.04, c.still, false, half);
        EXPECT_EQ(figure.frame, c.after) << c.name;
    }
}

TEST(HangMotion, NeighboursBumpOnlyOnTheirScreenAndOnlyAnApproachTradesSpeed) {
    // Two bodies 30 points apart, each of radius 20: they overlap by 10.
    auto pair = [](double va, double vb, std::uint32_t displayB) {
        std::vector<HangFigure> two{friendAt(1, {100, 500}), friendAt(2, {130, 500}, displayB)};
        // Both bodies are put at one height, so the overlap is purely sideways and only x has to
        // be checked.
        two[0].rope.position = {100, 400};
        two[1].rope.position = {130, 400};
        two[0].rope.velocity = {va, 0};
        two[1].rope.velocity = {vb, 0};
        return two;
    };
    struct Case { const char* name; double va, vb; std::uint32_t displayB; bool collided; double ax, avx, bvx; std::vector<int> chimes; };
    // Each body gives way by half the overlap of 10, so the left one moves from 100 to 95.
    // Approaching speeds are swapped and halved: 400 and -400 become -200 and 200. Only the hard
    // hit chimes, with note 1 + 2 = 3; the hit at 100 is a collision too, but stays silent.
    const Case cases[] = {
        {"resting overlap stays", 10, 10, 1, false, 100, 10, 10, {}},
        {"approaching trades speed", 100, -100, 1, true, 95, -50, 50, {}},
        {"hard hit chimes the sum of the slots", 400, -400, 1, true, 95, -200, 200, {3}},
        {"moving apart is only pushed", -100, 100, 1, false, 95, -100, 100, {}},
        {"another screen never bumps", 400, -400, 2, false, 100, 400, -400, {}},
    };
    for (const Case& c : cases) {
        auto two = pair(c.va, c.vb, c.displayB);
        std::vector<HangFigure*> friends{&two[0], &two[1]};
        std::vector<int> chimes;
        EXPECT_EQ(bumpNeighbours(friends, true, chimes), c.collided) << c.name;
        EXPECT_NEAR(two[0].rope.position.x, c.ax, 1e-9) << c.name;
        EXPECT_NEAR(two[0].rope.velocity.x, c.avx, 1e-9) << c.name;
        EXPECT_NEAR(two[1].rope.velocity.x, c.bvx, 1e-9) << c.name;
        EXPECT_EQ(chimes, c.chimes) << c.name;
    }
    auto two = pair(400, -400, 1);
    std::vector<HangFigure*> friends{&two[0], &two[1]};
    std::vector<int> chimes;
    bumpNeighbours(friends, false, chimes);
    EXPECT_TRUE(chimes.empty()) << "silent with the sound off";
}

TEST(HangMotion, ATautFriendKeepsItsRopeLengthThroughABump) {
    std::vector<HangFigure> two{friendAt(0, {100, 500}), friendAt(1, {140, 500})};
    for (auto& f : two) f.rope = restingRope(f.rope.anchor, 90, StringFeel::taut);
    two[0].rope.velocity = {300, 0};
    two[1].rope.velocity = {-300, 0};
    // The bodies are 10 points apart and overlap by 30, and each lies a little farther than 105
    // from its own anchor.
    two[0].rope.position = {120, 500 - 105};
    two[1].rope.position = {130, 500 - 105};
    std::vector<HangFigure*> friends{&two[0], &two[1]};
    std::vector<int> chimes;
    EXPECT_TRUE(bumpNeighbours(friends, false, chimes));
    // Pushing a body sideways alone would lengthen its rope, so the bump has to bring it back to
    // 105 from the anchor.
    for (const auto& f : two) EXPECT_NEAR(desktop::distance(f.rope.position, f.rope.anchor), 105, 1e-9);
}
