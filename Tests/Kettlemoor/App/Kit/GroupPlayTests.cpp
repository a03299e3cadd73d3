/*
 * Checks the rules of the group games as plain calculations, with no window, clock or queue.
 * TrainPath keeps a trail of points, newest last, that add() extends and trims and pointBehind()
 * walks backwards. JumpRope and GroupDance turn a time into a count, and CloneTag picks a player
 * index from a list of positions. Much of the weight is on edges: exact thresholds, ties, NaN,
 * empty lists and indexes out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "Kettlemoor/App/Kit/GroupPlay.hpp"

using namespace kettlemoor;
using desktop::Point;

TEST(TrainPath, AddsOnlyPointsAtLeastTwoFromTheNewest) {
    struct Case { Point p; std::size_t size; };
    // The last case lies 1.5 away in the negative direction, so the rule has to use distance and
    // not a signed difference.
    const Case cases[] = {{{1.9, 0}, 1}, {{0, 2.0}, 2}, {{0, -1.5}, 1}};
    for (const auto& c : cases) {
        TrainPath path{{{0, 0}}, 100};
        path.add(c.p);
        EXPECT_EQ(path.points.size(), c.size) << c.p.x << "," << c.p.y;
    }
}

TEST(TrainPath, TrimsTheOldestPointsOnceTheTrailIsLongerThanItsLength) {
    TrainPath path{{}, 100};
    for (int i = 0; i < 5; ++i) path.add({30.0 * i, 0});
    ASSERT_EQ(path.points.size(), 5u);  // 120 long: only the oldest segment lies past 100
    // An old point goes when the rest still covers 100. Adding x = 150 makes the trail 150 long;
    // dropping x = 0 leaves 120, but dropping x = 30 too would leave 90, so five points remain.
    for (int i = 5; i < 9; ++i) {
        path.add({30.0 * i, 0});
        ASSERT_EQ(path.points.size(), 5u) << "after point " << i;
        EXPECT_EQ(path.points.front(), (Point{30.0 * (i - 4), 0}));
        EXPECT_EQ(path.points.back(), (Point{30.0 * i, 0}));
    }
}

TEST(TrainPath, PointBehindWalksBackAlongTheTrail) {
    // An L-shaped trail: (0,0) -> (0,10) -> (10,10), newest last.
    const TrainPath path{{{0, 0}, {0, 10}, {10, 10}}, 100};
    struct Case { double behind; Point at; };
    // 13 uses up the 10 of the newest segment and then 3 of the older one, which gives (0, 7).
    // Negative and NaN distances give the newest point, and distances beyond the trail give the
    // oldest.
    const Case cases[] = {
        {0, {10, 10}}, {-5, {10, 10}}, {NAN, {10, 10}}, {4, {6, 10}},
        {10, {0, 10}}, {13, {0, 7}},   {20, {0, 0}},     {500, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto p = path.pointBehind(c.behind);
        ASSERT_TRUE(p) << c.behind;
        EXPECT_NEAR(p->x, c.at.x, 1e-9) << c.behind;
        EXPECT_NEAR(p->y, c.at.y, 1e-9) << c.behind;
    }
}

TEST(TrainPath, PointBehindOnShortTrails) {
    // An empty trail has no point to give, while a single point answers for any distance behind
    // it.
    EXPECT_EQ(TrainPath{}.pointBehind(5), std::nullopt);
    EXPECT_EQ((TrainPath{{{3, 4}}, 100}.pointBehind(5)), (Point{3, 4}));
    // Repeated points add no length: the walk passes over them to the older ones.
    EXPECT_EQ((TrainPath{{{0, 0}, {5, 0}, {5, 0}}, 100}.pointBehind(5)), (Point{0, 0}));
}

TEST(JumpRope, CountsPassesHalfAPeriodAfterEachTurn) {
    const JumpRope rope{100};
    struct Case { double at; int passes; };
    // The cases fit a period of about 1.1 s, with passes near 100.55, 101.65 and 102.75. Times
    // before the start count as zero, not as negative passes.
    const Case cases[] = {{100, 0}, {100.54, 0}, {100.6, 1}, {101.7, 2}, {102.8, 3}, {99, 0}, {-1e9, 0}};
    for (const auto& c : cases) EXPECT_EQ(rope.passes(c.at), c.passes) << "at " << c.at;
}

TEST(GroupDance, BeatsTwiceASecondForTenSeconds) {
    struct Case { double t; std::optional<int> beat; };
    // The beat is the whole part of 2t for t from 0 up to but not including 10: 9.99 gives 19.
    // Plain truncation would turn -0.01 into beat 0, so negative times need their own check.
    const Case cases[] = {{0, 0}, {0.49, 0}, {0.5, 1}, {9.99, 19}, {10, std::nullopt},
                          {-0.01, std::nullopt}, {NAN, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(GroupDance::beat(c.t), c.beat) << "t " << c.t;
}

TEST(CloneTag, TaggedIsTheNearestPlayerWithinReach) {
    const std::vector<Point> two{{0, 0}, {30, 0}};
    // Reach is inclusive: a distance of exactly 30 counts.
    EXPECT_EQ(CloneTag::tagged(0, two, 30, std::nullopt), 1);
    EXPECT_EQ(CloneTag::tagged(0, two, 29.9, std::nullopt), std::nullopt);
    EXPECT_EQ(CloneTag::tagged(0, two, 30, 1), std::nullopt);  // the immune player is never caught

    const std::vector<Point> four{{0, 0}, {20, 0}, {-10, 0}, {0, 10}};
    EXPECT_EQ(CloneTag::tagged(0, four, 50, std::nullopt), 2);  // 2 and 3 tie: lower index
    // With 2 immune the other player at distance 10 is caught, so immunity skips a candidate and
    // the search goes on.
    EXPECT_EQ(CloneTag::tagged(0, four, 50, 2), 3);
    EXPECT_EQ(CloneTag::tagged(1, four, 50, std::nullopt), 0);
}

TEST(CloneTag, QuarrySparesTheImmuneOnlyWhenThereIsSomeoneElse) {
    const std::vector<Point> two{{0, 0}, {300, 0}};
    // Unlike tagged(), quarry() has no reach and falls back to the immune player when no other is
    // left to chase.
    EXPECT_EQ(CloneTag::quarry(0, two, 1), 1);
    const std::vector<Point> three{{0, 0}, {10, 0}, {300, 0}};
    EXPECT_EQ(CloneTag::quarry(0, three, std::nullopt), 1);
    EXPECT_EQ(CloneTag::quarry(0, three, 1), 2);
    EXPECT_EQ(CloneTag::quarry(2, three, std::nullopt), 1);
    const std::vector<Point> tie{{0, 0}, {0, 5}, {5, 0}};
    EXPECT_EQ(CloneTag::quarry(0, tie, std::nullopt), 1);
    EXPECT_EQ(CloneTag::quarry(0, std::vector<Point>{{0, 0}}, std::nullopt), std::nullopt);
}

TEST(CloneTag, InvalidChaserCatchesAndChasesNobody) {
    const std::vector<Point> players{{0, 0}, {1, 0}, {2, 0}};
    // These are the indexes just before and just past three players; they must be rejected before
    // the list is read.
    for (int it : {-1, 3}) {
        EXPECT_EQ(CloneTag::tagged(it, players, 100, std::nullopt), std::nullopt) << it;
        EXPECT_EQ(CloneTag::quarry(it, players, std::nullopt), std::nullopt) << it;
    }
}
