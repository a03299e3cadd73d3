/*
 * Checks where the butterfly is, and in which phase, at hand-picked seconds of its story. The
 * phase depends on the time alone, so it is asked of the type itself; the position also depends on
 * where a story starts and which spot it heads for. From 6.45 s on there is no position, so each
 * lookup is tested for a value before it is read.
 */
#include "Kettlemoor/App/Buddy/ButterflyStory.hpp"

#include <cmath>

#include <gtest/gtest.h>

using namespace kettlemoor;
using Phase = ButterflyStory::Phase;

namespace {

const char* name(Phase p) {
    switch (p) {
        case Phase::arrive: return "arrive";
        case Phase::glide: return "glide";
        case Phase::hover: return "hover";
        case Phase::flyOff: return "flyOff";
        case Phase::away: return "away";
        case Phase::ended: return "ended";
    }
    return "?";
}

// Vertical flutter, at most 5 points either way; it is zero at t = 0, so the entry point is exact.
double bob(double t) { return 5 * std::sin(9 * t); }

}  // namespace

TEST(ButterflyStory, PhasesFollowOneAnotherAtTheirBoundaries) {
    struct Case { double t; Phase phase; };
    // A boundary belongs to the phase that begins there: 2.4999 still arrives, 2.5 glides. Times
    // before zero count as arriving.
    const Case cases[] = {
        {-1, Phase::arrive},  {0, Phase::arrive},      {2.4999, Phase::arrive}, {2.5, Phase::glide},
        {4.4999, Phase::glide}, {4.5, Phase::hover},   {4.9499, Phase::hover},  {4.95, Phase::flyOff},
        {6.4499, Phase::flyOff}, {6.45, Phase::away},  {8.9499, Phase::away},   {8.9501, Phase::ended},
        {9, Phase::ended},    {1e9, Phase::ended},
    };
    for (const auto& c : cases) EXPECT_STREQ(name(ButterflyStory::phase(c.t)), name(c.phase)) << "t " << c.t;
}

TEST(ButterflyStory, ButterflyArrivesAtTheSpotGlidesOnHoversAndFliesOff) {
    // Coming in from the left: it flies on to the right, 140 points past the spot.
    const ButterflyStory story{{100, 590}, {360, 500}};
    // The spot shifted by (140, 10): 360 + 140 = 500 and 500 + 10 = 510.
    const desktop::Point far{500, 510};
    struct Case { double t; double x; double y; };
    const Case cases[] = {
        {0, 100, 590},                                   // exactly where it enters
        {1.25, 230, 545 + bob(1.25)},                    // halfway by the smooth step
        {2.5, 360, 500 + bob(2.5)},                      // the spot, plus flutter
        {3.5, 430, 505 + bob(3.5)},                      // half the glide
        {4.5, far.x, far.y + bob(4.5)},                  // hovering at far
        {4.9, far.x, far.y + bob(4.9)},
        {5.7, far.x + 40, far.y + 110 + bob(5.7)},       // half the way off
    };
    for (const auto& c : cases) {
        const auto p = story.butterfly(c.t);
        ASSERT_TRUE(p) << "t " << c.t;
        EXPECT_NEAR(p->x, c.x, 1e-9) << "t " << c.t;
        EXPECT_NEAR(p->y, c.y, 1e-9) << "t " << c.t;
    }
    for (double t : {6.45, 7.0, 8.95, 20.0}) EXPECT_FALSE(story.butterfly(t)) << "gone at t " << t;
}

TEST(ButterflyStory, ButterflyFromTheRightFliesOnToTheLeft) {
    const ButterflyStory story{{1430, 590}, {1340, 500}};
    // Entering at 1430, right of the spot, mirrors the glide: 1340 - 140 = 1200.
    const auto hover = story.butterfly(4.6);
    ASSERT_TRUE(hover);
    EXPECT_DOUBLE_EQ(hover->x, 1200);
    EXPECT_DOUBLE_EQ(hover->y, 510 + bob(4.6));
    // At 5.7 s, half of the 1.5 s flight off is over, and 40 points are covered leftward.
    const auto leaving = story.butterfly(6.45 - 0.75);
    ASSERT_TRUE(leaving);
    EXPECT_NEAR(leaving->x, 1200 - 40, 1e-9);
}
