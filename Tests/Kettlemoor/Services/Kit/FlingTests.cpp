/*
 * Steps a thrown body through a room 1000 wide and 800 high, y counting up from the floor, and
 * checks its place, speed and count of bounces. Steps of 1/240 s pin a single collision; longer
 * runs go on until the body settles.
 */
#include "Kettlemoor/Services/Kit/Fling.hpp"

#include <gtest/gtest.h>

using kettlemoor::Fling;
using kettlemoor::Ledge;

namespace {

Fling body(desktop::Point at, desktop::Vector v, std::optional<Ledge> ledge = {}) {
    Fling f;
    f.position = at;
    f.velocity = v;
    f.walls = {0, 0, 1000, 800};
    f.ledge = ledge;
    return f;
}

}  // namespace

TEST(Fling, LandingOnTheFloorBouncesOrStartsToSlide) {
    struct Case {
        double fallSpeed;
        double rebound;
        int bounces;
    };
    // Just above the floor, the fall speed barely changes in the last substep.
    const Case cases[] = {{300, 135, 1}, {260, 0, 0}};
    for (const Case& c : cases) {
        // Gravity adds 2400 / 240 = 10 to the fall in this step, so starting 10 slower makes the
        // body land at fallSpeed. From 300 it rebounds at 0.45 x 300 = 135; from 260 it stays down
        // and slides, which counts no bounce.
        Fling f = body({500, 0.5}, {100, -c.fallSpeed + 2400.0 / 240});
        f.step(1.0 / 240);
        EXPECT_NEAR(f.velocity.y, c.rebound, 0.5) << c.fallSpeed;
        EXPECT_EQ(f.bounces, c.bounces) << c.fallSpeed;
        EXPECT_DOUBLE_EQ(f.position.y, 0) << c.fallSpeed;
        EXPECT_NEAR(f.velocity.x, 70, 1e-9) << "keeps 0.7 of its horizontal speed";
        EXPECT_NEAR(f.impact, c.fallSpeed, 0.01);
    }
}

TEST(Fling, ASlidingBodySlowsAt1500PointsPerSecondSquaredAndSettles) {
    Fling f = body({500, 0}, {70, 0});
    f.step(0.02);
    EXPECT_NEAR(f.velocity.x, 70 - 1500 * 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(f.velocity.y, 0);
    // The 40 left after the first step is gone within 0.03 s; the remaining time shows that
    // friction stops at zero and does not push the body back.
    for (int i = 0; i < 10; ++i) f.step(0.1);
    EXPECT_DOUBLE_EQ(f.velocity.x, 0);
    EXPECT_TRUE(f.isSettled());
}

TEST(Fling, SideWallsReturnHalfTheSpeedReversed) {
    // 999 + 600 / 240 = 1001.5 is past the wall, so the body is put back at 1000.
    Fling f = body({999, 400}, {600, 0});
    f.step(1.0 / 240);
    EXPECT_DOUBLE_EQ(f.position.x, 1000);
    EXPECT_DOUBLE_EQ(f.velocity.x, -300);
    EXPECT_EQ(f.bounces, 1);
}

TEST(Fling, TheCeilingSendsARisingBodyBack) {
    Fling f = body({500, 799}, {0, 900});
    f.step(1.0 / 240);
    EXPECT_DOUBLE_EQ(f.position.y, 800);
    EXPECT_LT(f.velocity.y, 0);
    EXPECT_EQ(f.bounces, 1);
}

TEST(Fling, AWindowLedgeCatchesOnlyABodyFallingOntoIt) {
    const Ledge ledge{400, 600, 300};
    struct Case {
        const char* name;
        desktop::Point at;
        desktop::Vector v;
        bool onLedge;
        double restY;
    };
    const Case cases[] = {
        {"falling onto it from above", {500, 320}, {0, -200}, true, 300},
        {"falling beside it, down to the floor", {700, 320}, {0, -200}, false, 0},
        {"starting below it, down to the floor", {500, 250}, {0, -10}, false, 0},
    };
    for (const Case& c : cases) {
        Fling f = body(c.at, c.v, ledge);
        // The limit of 20 simulated seconds makes a body that never settles fail the test, not
        // hang it.
        for (int i = 0; i < 600 && !f.isSettled(); ++i) f.step(1.0 / 30);
        EXPECT_TRUE(f.isSettled()) << c.name;
        EXPECT_EQ(f.landedOnLedge, c.onLedge) << c.name;
        EXPECT_DOUBLE_EQ(f.position.y, c.restY) << c.name;
    }
}

TEST(Fling, ABodyRisingThroughALedgeFromBelowIsNotCaughtOnTheWayUp) {
    // After 0.1 s it is near 308 and still climbs at 400 - 240 = 160.
    Fling f = body({500, 280}, {0, 400}, Ledge{400, 600, 300});
    f.step(0.1);
    EXPECT_GT(f.position.y, 300);
    EXPECT_GT(f.velocity.y, 0);
    EXPECT_FALSE(f.landedOnLedge);
    EXPECT_EQ(f.bounces, 0);
}

TEST(Fling, OneStepNeverSimulatesMoreThanATenthOfASecond) {
    Fling capped = body({500, 400}, {100, 0});
    Fling tenth = body({500, 400}, {100, 0});
    capped.step(0.5);
    tenth.step(0.1);
    EXPECT_EQ(capped.position, tenth.position);
    EXPECT_EQ(capped.velocity, tenth.velocity);

    Fling still = body({500, 400}, {100, 0});
    // Comparisons with NaN are false, so a check for dt at or below zero would not stop it.
    for (double dt : {0.0, -1.0, std::nan("")}) still.step(dt);
    EXPECT_EQ(still.position, (desktop::Point{500, 400}));
}

TEST(Fling, ThrownAcrossTheScreenItComesToRestOnTheFloor) {
    // It meets the right wall after 900 / 2500 = 0.36 s, still high in the air, and the floor
    // later, hence more than one bounce.
    Fling f = body({100, 600}, {2500, 800});
    for (int i = 0; i < 600 && !f.isSettled(); ++i) f.step(1.0 / 30);
    EXPECT_TRUE(f.isSettled());
    EXPECT_DOUBLE_EQ(f.position.y, 0);
    EXPECT_GE(f.position.x, 0);
    EXPECT_LE(f.position.x, 1000);
    EXPECT_GT(f.bounces, 1);
}
