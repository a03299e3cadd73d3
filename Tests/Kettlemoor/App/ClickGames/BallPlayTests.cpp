/*
 * Drives the ball game's state machine with virtual time: no window, no real clock, and a fixed
 * number in place of each random roll. A throw moves the ball from rest or held to flying, and
 * later ticks take it through fetching and carrying back to rest. The tests read the public state
 * between calls and gather the flags that each tick returns. Points have y growing upward, `feet`
 * is the middle of the runner's bottom edge, and `at` is the ball's centre, so a ball of 18 lying
 * at height 0 has its centre at 9.
 */
#include "Kettlemoor/App/ClickGames/BallPlay.hpp"

#include <gtest/gtest.h>

using namespace kettlemoor;
using State = BallPlay::State;

namespace {

constexpr double kStep = 1.0 / 60;
const std::vector<desktop::Screen> kScreens{{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}};

// A runner of the medium buddy's size (68 x 40, so a ball of 18) with the ball at a point.
BallPlay playAt(desktop::Point ball) {
    // The order matters: `place` puts the ball beside the runner, so the wanted point is written
    // after it. The feet end up at (134, 0), the middle of the rect's bottom edge.
    BallPlay play({68, 40});
    play.place(desktop::Rect{100, 0, 68, 40}, {});
    play.at = ball;
    return play;
}

// Ticks at 60 Hz until the state differs from `while_` or ten virtual seconds pass; the steps'
// flags are gathered.
BallPlay::Step run(BallPlay& play, State while_, double& now, desktop::Point pointer = {600, 300}) {
    // `now` is the caller's and moves on with each tick, so successive runs share one timeline.
    // Goal, picked and dropped are or-ed together because each may show in a single step, while
    // `sleep` keeps the last step's value. If the state never changes, the loop gives up after 600
    // ticks and the caller's check of the state fails.
    BallPlay::Step seen;
    for (int i = 0; i < 600 && play.state == while_; ++i) {
        now += kStep;
        const auto step = play.tick(now, kStep, pointer);
        seen.goal |= step.goal;
        seen.picked |= step.picked;
        seen.dropped |= step.dropped;
        seen.sleep = step.sleep;
    }
    return seen;
}

TEST(BallPlay, BallIsNearlyHalfTheRunnersHeightButAtLeast18) {
    struct Case { double height; double diameter; };
    // These are 0.45 of the height, rounded to whole points: 90 gives 40.5 and so 41. A height of
    // 30 would give 13.5, which the minimum lifts to 18.
    const Case cases[] = {{40, 18}, {30, 18}, {60, 27}, {90, 41}, {120, 54}};
    for (const auto& c : cases) EXPECT_EQ(BallPlay({68, c.height}).diameter, c.diameter) << c.height;
}

TEST(BallPlay, RunnerStandsWhereTheBuddyStoodElseBesideThePointer) {
    BallPlay play({68, 40});
    play.place(desktop::Rect{100, 200, 68, 40}, {900, 900});
    EXPECT_EQ(play.feet, (desktop::Point{134, 200}));
    // Half the runner's width (34) and the ball's radius (9) put the ball so that it touches the
    // runner's right side at 177. Its centre is 9 above the feet.
    EXPECT_EQ(play.at, (desktop::Point{134 + 34 + 9, 209}));

    play.place(std::nullopt, {500, 500});
    // Without a buddy the runner's left top corner lies 14 right of and 14 below the pointer. Its
    // frame is 54 high, more than the 40 of the picture that counts for the feet.
    EXPECT_EQ(play.feet, (desktop::Point{500 + 14 + 34, 500 - 14 - 40}));
    EXPECT_EQ(play.runnerFrame(), (desktop::Rect{500 + 14, 446, 68, 54}));
}

TEST(BallPlay, ReleaseThrowsFastDragsDropsSlowOnesAndTossesClicks) {
    struct Case {
        const char* name;
        std::vector<desktop::Point> drags;  // 0.05 s apart after the press at (0, 0)
        double random;
        desktop::Vector throwVelocity;
    };
    // The speed comes from the latest movement, not from the whole drag: the last 90 points in
    // 0.05 s make 1800 a second, while 140 points in 0.1 s would make only 1400. The slow drag
    // moves at 200 a second and counts as a drop. For a click, the roll 0.99999 has to give
    // exactly 300; scaling it evenly between -300 and 300 would give 299.994.
    const Case cases[] = {
        {"slow drag drops", {{10, 0}, {20, 0}}, 0.5, {0, 0}},
        {"fast drag throws", {{50, 0}, {140, 0}}, 0.5, {1800, 0}},
        {"click tosses left", {}, 0.0, {-300, 900}},
        {"click tosses straight up", {}, 0.5, {0, 900}},
        {"click tosses right", {}, 0.99999, {300, 900}},
    };
    for (const auto& c : cases) {
        BallPlay play = playAt({0, 0});
        play.press({0, 0}, 0);
        double t = 0;
        desktop::Point last{0, 0};
        // `last` and `t` keep the final drag's point and time, so the release happens at that same
        // place and moment. With no drags both stay at the press, which makes it a click.
        for (const auto& p : c.drags) play.drag(last = p, t += 0.05);
        const auto v = play.release(last, t, [&] { return c.random; });
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(*v, c.throwVelocity) << c.name;
        // A click is not held back to wait for a second one.
        EXPECT_FALSE(play.clicks.pollAt()) << c.name;
    }
}

TEST(BallPlay, BallGrabbedInFlightFollowsThePointerAtItsGrabOffset) {
    BallPlay play = playAt({300, 400});
    ASSERT_TRUE(play.throwBall({0, 0}, kScreens, std::nullopt));
    double now = 0;
    play.tick(now += kStep, kStep, {});
    // One tick of falling has already moved the ball, so its place is read here and not taken from
    // the starting point. The grab offset below is measured from it.
    const desktop::Point grabbedAt = play.at;
    play.press({290, 395}, now);
    EXPECT_EQ(play.state, State::held);
    EXPECT_TRUE(play.tick(now += kStep, kStep, {}).sleep);
    EXPECT_EQ(play.at, grabbedAt);  // the fling no longer moves it
    play.drag({500, 600}, now);
    EXPECT_EQ(play.at, (desktop::Point{500, 600} + (grabbedAt - desktop::Point{290, 395})));
}

TEST(BallPlay, ReleaseOfABallNoLongerHeldThrowsNothing) {
    // Nothing was pressed, so the ball is not held and release returns no velocity at all. That
    // differs from a slow drop, which returns a velocity of zero.
    BallPlay play = playAt({300, 400});
    EXPECT_FALSE(play.release({300, 400}, 1, [] { return 0.5; }));
}

TEST(BallPlay, ThrowIsCappedAndStartsInsideTheVisibleFrame) {
    BallPlay play = playAt({2000, 5000});  // off every screen: the first screen's frame is used
    ASSERT_TRUE(play.throwBall({4000, 3000}, kScreens, std::nullopt));
    EXPECT_EQ(play.state, State::flying);
    // The throw (4000, 3000) is 5000 long and the cap is 3000, so both parts shrink by 0.6 and the
    // direction stays the same.
    EXPECT_NEAR(play.fling.velocity.x, 2400, 1e-9);
    EXPECT_NEAR(play.fling.velocity.y, 1800, 1e-9);
    // The fling tracks the ball's middle in x and its bottom in y. So the walls are inset by the
    // radius 9 at both sides, but by the whole diameter at the top only: 780 - 18 = 762. The start
    // is clamped to their far corner, x = 9 + 982 = 991.
    EXPECT_EQ(play.fling.walls, (desktop::Rect{9, 0, 982, 762}));
    EXPECT_EQ(play.fling.position, (desktop::Point{991, 762}));
    EXPECT_FALSE(play.fling.ledge);

    // With no screen there is no frame to fly in, and the throw is refused.
    EXPECT_FALSE(playAt({0, 0}).throwBall({0, 0}, {}, std::nullopt));
}

TEST(BallPlay, BallComingToRestOnTheRugScoresOnce) {
    const desktop::Rect rug{400, 0, 200, 50};
    struct Case {
        const char* name;
        desktop::Point from;
        std::optional<desktop::Rect> rug;
        bool goal;
        double restY;  // the ball's bottom when it rests
    };
    // The rug covers x from 400 to 600 with its top at 50. A ball centred at height 30 starts with
    // its bottom at 21, already under that top, so it falls on to the floor, yet it scores because
    // it rests within the rug's width.
    const Case cases[] = {
        {"lands on the rug's top", {500, 400}, rug, true, 50},
        {"rests beside the rug", {800, 400}, rug, false, 0},
        {"falls within the footprint", {500, 30}, rug, true, 0},
        {"no rug at the throw", {500, 400}, std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        BallPlay play = playAt(c.from);
        ASSERT_TRUE(play.throwBall({0, 0}, kScreens, c.rug)) << c.name;
        double now = 0;
        const auto seen = run(play, State::flying, now);
        EXPECT_EQ(play.state, State::fetching) << c.name;
        EXPECT_NEAR(play.fling.position.y, c.restY, 1e-9) << c.name;
        EXPECT_EQ(seen.goal, c.goal) << c.name;
        EXPECT_EQ(play.goals, c.goal ? 1 : 0) << c.name;
        if (c.goal) {
            // `now` is the time of the tick in which the ball came to rest, and the cheer is
            // counted from that tick.
            EXPECT_NEAR(play.cheerUntil, now + 1.2, 1e-9) << c.name;
            EXPECT_EQ(play.gait(now, true), BuddyGait::special) << c.name;
        }
    }
}

TEST(BallPlay, EachThrowCanScoreAgain) {
    BallPlay play = playAt({500, 400});
    const desktop::Rect rug{400, 0, 200, 50};
    double now = 0;
    ASSERT_TRUE(play.throwBall({0, 0}, kScreens, rug));
    run(play, State::flying, now);
    run(play, State::fetching, now);  // no second goal while the ball lies there
    EXPECT_EQ(play.goals, 1);
    play.at = {500, 400};
    ASSERT_TRUE(play.throwBall({0, 0}, kScreens, rug));
    run(play, State::flying, now);
    EXPECT_EQ(play.goals, 2);
}

TEST(BallPlay, RunnerFetchesTheBallAndDropsItBesideThePointer) {
    BallPlay play = playAt({700, 300});
    double now = 0;
    ASSERT_TRUE(play.throwBall({0, 0}, kScreens, std::nullopt));
    run(play, State::flying, now);
    ASSERT_EQ(play.state, State::fetching);
    // No rug was given, so there is no goal and no cheer to take the place of the running gait.
    EXPECT_EQ(play.gait(now, true), BuddyGait::run);
    EXPECT_EQ(play.gait(now, false), BuddyGait::walk);

    const auto fetched = run(play, State::fetching, now);
    EXPECT_TRUE(fetched.picked);
    ASSERT_EQ(play.state, State::carrying);
    EXPECT_FALSE(play.facingLeft);  // it ran to the right

    const desktop::Point pointer{200, 500};
    const auto carried = run(play, State::carrying, now, pointer);
    EXPECT_TRUE(carried.dropped);
    EXPECT_TRUE(carried.sleep);
    EXPECT_EQ(play.state, State::rest);
    // The feet have to match exactly, so the runner must end on its target (248, 446) and not
    // merely within a step of it. The ball then lies at (205, 455).
    EXPECT_EQ(play.feet, (desktop::Point{200 + 14 + 34, 500 - 14 - 40}));
    EXPECT_TRUE(play.facingLeft);  // it came back to the left: the ball falls in front
    EXPECT_EQ(play.at, (desktop::Point{play.feet.x - 34 - 9, play.feet.y + 9}));
    EXPECT_EQ(play.gait(now, true), BuddyGait::stand);
}

TEST(BallPlay, CarriedBallSitsInTheRunnersMouth) {
    BallPlay play = playAt({0, 0});
    play.state = State::carrying;
    play.feet = {100, 100};
    play.tick(1, kStep, {1000, 1000});
    // The tick also moves the runner, so the mouth is measured from the feet after it: 23.8 points
    // ahead and 14 up. The pointer lies to the right, hence the plus sign.
    EXPECT_NEAR(play.at.x, play.feet.x + 0.35 * 68, 1e-9);
    EXPECT_NEAR(play.at.y, play.feet.y + 0.35 * 40, 1e-9);
}

}  // namespace
