/*
 * Checks the rules behind the clones' behaviour: staying on screen, choosing what to do, meeting,
 * grouping, timing and games. The tests feed plain numbers to the functions and compare the
 * answers. Rolls are passed in as values, which fixes the outcome of choices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kettlemoor/App/Clones/CloneBehaviourRules.hpp"

using namespace kettlemoor;
using namespace kettlemoor::CloneRules;
using desktop::Point;
using desktop::Size;

TEST(CloneRules, KeepsClonesOnScreenWithTheUpperBoundWinning) {
    struct Case { double v, size, span, kept; };
    // An x is a centre, kept from size / 2 to span - size / 2. In the last row these are 20 and
    // 10, and the upper one wins.
    const Case xs[] = {{-10, 40, 500, 20}, {300, 40, 500, 300}, {499, 40, 500, 480}, {10, 40, 30, 10}};
    for (const auto& c : xs) EXPECT_EQ(keepX(c.v, c.size, c.span), c.kept) << c.v << " in " << c.span;
    // Ground is the lower edge, kept from 0 to span - size: 400 - 50 = 350. A span of 30 gives 30
    // - 50 = -20, below the lower bound.
    const Case grounds[] = {{-3, 50, 400, 0}, {390, 50, 400, 350}, {10, 50, 30, -20}};
    for (const auto& c : grounds) EXPECT_EQ(keepGround(c.v, c.size, c.span), c.kept) << c.v << " in " << c.span;
}

TEST(CloneRules, GroundMovesTowardsItsTargetAndLandsOnIt) {
    EXPECT_EQ(towards(0, 100, 4.5), 4.5);
    EXPECT_EQ(towards(100, 0, 4.5), 95.5);
    EXPECT_EQ(towards(98, 100, 4.5), 100);
}

TEST(CloneRules, ChoiceRowsHandTheRollOnWhenTheirConditionFails) {
    struct Case { double g; bool rug, nap, toy; Choice choice; };
    // Rolls that miss their condition fall through to the next rows. At 0.1 without a rug the toy
    // is tried, and without a toy the clone wanders; at 0.75 without a nap it hops.
    const Case cases[] = {
        {0.1, true, false, true, Choice::rug},    {0.1, false, false, true, Choice::toy},
        {0.1, false, false, false, Choice::wander}, {0.2, true, false, true, Choice::toy},
        {0.29, false, false, false, Choice::wander}, {0.5, true, true, true, Choice::sit},
        {0.75, true, true, true, Choice::nap},    {0.75, true, false, true, Choice::hop},
        {0.85, false, false, false, Choice::hop}, {0.95, true, true, true, Choice::nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose(c.g, c.rug, c.nap, [&] { return c.toy; }), c.choice) << "g " << c.g;
    }
    int asked = 0;
    choose(0.6, false, false, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 0) << "the toy box is searched only when its row is reached";
}

TEST(CloneRules, MeetingAndLandingFollowTheirThresholds) {
    EXPECT_EQ(meeting(0), Meeting::greet);
    EXPECT_EQ(meeting(0.45), Meeting::chase);
    EXPECT_EQ(meeting(0.75), Meeting::follow);

    struct Case { int bounces; double impact; Reaction reaction; };
    // Either limit alone makes the clone dizzy: 4 bounces at a mild impact, or 1600 after only 2.
    // 3 bounces at 1500 still end in hearts.
    const Case cases[] = {{4, 100, Reaction::dizzy}, {3, 1500, Reaction::hearts}, {2, 1600, Reaction::dizzy},
                          {0, 0, Reaction::hearts}};
    for (const auto& c : cases) EXPECT_EQ(landing(c.bounces, c.impact), c.reaction) << c.bounces << "/" << c.impact;
}

TEST(CloneRules, FollowerStandsBesideItsLeader) {
    // Half of each width, 20 + 30, separates the two. The 6 is added on both sides, so the
    // follower ends 56 from its leader on the right but 44 on the left.
    EXPECT_EQ(followX(300, 40, 200, 60), 200 + 50 + 6);  // from the right
    EXPECT_EQ(followX(100, 40, 200, 60), 200 - 50 + 6);  // from the left
}

TEST(CloneRules, RugAreaIsInsetForTheCloneOrNone) {
    EXPECT_EQ(rugArea({100, 50, 200, 100}, {40, 50}), (desktop::Rect{120, 60, 160, 80}));
    EXPECT_EQ(rugArea({100, 50, 40, 100}, {40, 50}), std::nullopt);
    EXPECT_EQ(rugArea({100, 50, 200, 20}, {40, 50}), std::nullopt);
}

TEST(CloneRules, RowsGroupClonesOnAboutTheSameLine) {
    const std::vector<double> grounds{100, 0, 20, 125, 0, 60};
    const std::vector<double> heights{50, 50, 50, 50, 10, 50};
    // Indices are listed by rising ground. 20 joins the row at 0 and 125 the one at 100, but gaps
    // of 40 between clones 50 high start a new row. Equal grounds keep their index order.
    const std::vector<std::vector<std::size_t>> expected{{1, 4, 2}, {5}, {0, 3}};
    EXPECT_EQ(rows(grounds, heights), expected);
}

TEST(CloneRules, TimerRunsFastWhileBusySlowWhileIdleAndStopsWhenNothingCanChange) {
    struct Case { TimerState s; std::optional<double> interval; };
    const double busy = 1.0 / 30;
    // Lively clones need the fast timer even without motion or a visible panel, while a press
    // counts only when visible. Idle motion gets 0.5 s when visible and no timer when hidden or
    // still.
    const Case cases[] = {
        {{.motion = false, .lively = true}, busy},
        {{.motion = false, .visible = true}, std::nullopt},
        {{.motion = true, .still = true, .visible = true}, std::nullopt},
        {{.motion = false, .pressing = true, .visible = true}, busy},
        {{.motion = true, .visible = true}, 0.5},
        {{.motion = true, .lively = true, .visible = true}, busy},
        {{.motion = true, .pressing = true, .visible = true}, busy},
        {{.motion = true, .lively = true}, busy},
        {{.motion = true}, std::nullopt},
        {{.motion = true, .pressing = true}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(nextInterval(cases[i].s), cases[i].interval) << i;
}

TEST(CloneRules, FleeingCloneRunsAwayOrDodgesPastTheChaserWhenCornered) {
    struct Case { double px, cx; double x; };
    // A normal flight is measured from the runner, a dodge from the chaser: 900 - 150 = 750 and 80
    // + 150 = 230.
    const Case cases[] = {
        {300, 250, 450},  // away to the right
        {300, 350, 150},  // away to the left
        {900, 850, 980},  // 80 left of 150: clamped at the edge
        {960, 900, 750},  // 20 left, less than 50: past the chaser
        {30, 80, 230},    // cornered on the left: past the chaser to its right
        {90, 120, 20},    // 70 left on the left: clamped at the edge
    };
    for (const auto& c : cases) EXPECT_EQ(fleeX(c.px, c.cx, 150, 20, 980), c.x) << c.px << " from " << c.cx;
}

TEST(CloneRules, TrainCarsCatchUpAtMostAtTopSpeed) {
    const Size car{40, 50}, panel{1000, 600};
    const CarMove far = carMove({100, 0}, {500, 0}, car, panel, 0.1);
    EXPECT_EQ(far.to, (Point{132, 0}));
    EXPECT_EQ(far.facingLeft, false);
    EXPECT_TRUE(far.walking);
    EXPECT_TRUE(far.running);

    const CarMove near = carMove({100, 10}, {80, 10}, car, panel, 0.1);
    EXPECT_EQ(near.to, (Point{80, 10}));
    EXPECT_EQ(near.facingLeft, true);
    EXPECT_FALSE(near.running);

    const CarMove there = carMove({100, 10}, {100.4, 10}, car, panel, 0.1);
    EXPECT_EQ(there.to, (Point{100, 10}));
    EXPECT_FALSE(there.walking);
    EXPECT_EQ(there.facingLeft, std::nullopt);

    // The goal is clamped into the panel; in a panel narrower than the car the lower bound wins.
    EXPECT_EQ(carMove({500, 0}, {990, 700}, car, panel, 10).to, (Point{980, 550}));
    // keepX settles the same conflict the other way: there the upper bound would give 10.
    EXPECT_EQ(carMove({0, 0}, {0, 0}, car, {30, 20}, 10).to, (Point{20, 0}));
}

TEST(CloneRules, DanceTurnsEveryBeatHopsEveryOtherAndSingsEveryFourth) {
    struct Case { int beat; DanceStep step; };
    const Case cases[] = {{0, {false, true, true}}, {1, {true, false, false}}, {2, {false, true, false}},
                          {4, {false, true, true}}, {19, {true, false, false}}};
    for (const auto& c : cases) {
        const DanceStep s = danceStep(c.beat);
        EXPECT_EQ(s.facingLeft, c.step.facingLeft) << c.beat;
        EXPECT_EQ(s.hop, c.step.hop) << c.beat;
        EXPECT_EQ(s.note, c.step.note) << c.beat;
    }
}

TEST(CloneRules, AutomaticGamesFollowTheSwitchesAndTheCoin) {
    using G = std::array<Game, 2>;
    // With one switch on the coin is ignored; with both on it picks the first game. The other game
    // stays listed second even when its switch is off.
    EXPECT_EQ(autoGames(false, false, true), std::nullopt);
    EXPECT_EQ(autoGames(true, false, false), (G{Game::tag, Game::train}));
    EXPECT_EQ(autoGames(false, true, true), (G{Game::train, Game::tag}));
    EXPECT_EQ(autoGames(true, true, true), (G{Game::tag, Game::train}));
    EXPECT_EQ(autoGames(true, true, false), (G{Game::train, Game::tag}));
}
