/*
 * Checks the plan of stars as plain data, without a game or a desktop. A seed fixes the 40 stars
 * with their times; live picks the ids showing at a moment, and place turns a star into a point
 * above one of the given platforms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Kettlemoor/App/Play/StarPlan.hpp"

namespace kettlemoor {
namespace {

TEST(StarPlan, OneSeedGivesEveryCopyTheSameStarsAndAnotherSeedOthers) {
    const StarPlan a(42), b(42), c(43);
    EXPECT_EQ(a.stars(), b.stars());
    EXPECT_NE(a.stars(), c.stars());
    ASSERT_EQ(a.stars().size(), 40u);
    int treats = 0;
    for (const auto& star : a.stars()) {
        treats += star.treat ? 1 : 0;
        EXPECT_EQ(star.until - star.from, star.treat ? StarPlan::treatLife : StarPlan::life);
        EXPECT_EQ(StarPlan::value(star), star.treat ? 3 : 1);
    }
    // Loose bounds, as the number depends on the seed: between 1 and 19 of the 40 stars may be
    // treats.
    EXPECT_GT(treats, 0);
    EXPECT_LT(treats, 20);
}

TEST(StarPlan, StarsShowFromTheirTimeForTheirLifeUnlessTakenAndNeverAfterTheRound) {
    const StarPlan plan(7);
    // Dereferences without a check, so it takes only ids 0 to 39; others give a null star, as
    // asserted below.
    const auto lifeOf = [&](int id) { return plan.star(id)->until - plan.star(id)->from; };
    struct Case {
        const char* name;
        double t;
        std::set<int> taken;
        std::vector<int> live;
    };
    const std::vector<Case> cases = {
        {"the start shows the first", 0, {}, {0}},
        {"the second joins after the gap", 1.5, {}, {0, 1}},
        {"a taken star is gone", 1.5, {0}, {1}},
        {"the round is over", 60, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(plan.live(c.t, c.taken), c.live) << c.name;
    // The first star has gone by itself once its life is over.
    EXPECT_EQ(std::ranges::count(plan.live(lifeOf(0) + 0.01, {}), 0), 0);
    EXPECT_EQ(plan.star(-1), nullptr);
    EXPECT_EQ(plan.star(40), nullptr);
}

TEST(StarPlan, StarsFloatWithinTwoJumpsOverTheirSurface) {
    const StarPlan plan(99);
    // A floor at y 50 from x 0 to 1000, and a window top at y 400 from x 300 to 500.
    const std::vector<PlayPlatform> platforms = {{0, 1000, 50, true}, {300, 500, 400, false}};
    bool overTheWindow = false;
    for (const auto& star : plan.stars()) {
        // With false the star keeps to the floor, at least 20 from either end: x 20 to 980.
        const desktop::Point floor = plan.place(star, platforms, false);
        EXPECT_GE(floor.x, 20);
        EXPECT_LE(floor.x, 980);
        EXPECT_GE(floor.y, 50 + StarPlan::lowest);
        EXPECT_LE(floor.y, 50 + StarPlan::reach);
        const desktop::Point anywhere = plan.place(star, platforms, true);
        // A star this high counts as floating over the window, where the same margin of 20 leaves
        // x 320 to 480.
        if (anywhere.y >= 400 + StarPlan::lowest) {
            overTheWindow = true;
            EXPECT_GE(anywhere.x, 320);
            EXPECT_LE(anywhere.x, 480);
        }
    }
    // Without this the bounds above could pass by never being checked.
    EXPECT_TRUE(overTheWindow);
}

}  // namespace
}  // namespace kettlemoor
