/*
 * Checks the geometry of one hanging figure on plain numbers, with no window and no clock: where
 * its rope starts, how far it may stretch, where the two strands run and which points count as a
 * hit. A test builds a figure with its rope at rest, may move the rope's end by hand, and then
 * asks the figure for one result. The y axis points up, so a rope end below its anchor has the
 * smaller y. The last test covers the sizes of framed pictures, which need no figure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/App/Hanging/HangFigure.hpp"

using namespace kettlemoor;
using desktop::Point;

namespace {

// A friend 40 x 40 points under a charm of that size, tied at (100, 500) and hanging straight.
HangFigure hanging(desktop::Size charm, bool grip, StringFeel feel = StringFeel::taut, double rest = 90) {
    HangFigure figure;
    figure.rope = restingRope({100, 500}, rest, feel);
    figure.size = {40, 40};
    figure.charmSize = charm;
    figure.grip = grip;
    return figure;
}

void expectPoint(Point got, Point want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

}  // namespace

TEST(HangFigure, ARopeAtRestStartsBelowItsAnchorWithTheFeelsPhysics) {
    struct Case { double rest; StringFeel feel; double below; double damping; };
    // The body hangs lower than the rest length alone would put it: a taut 90 ends 105 below the
    // anchor, a springy 8 ends 20 below.
    const Case cases[] = {{90, StringFeel::taut, 105, 0.6}, {8, StringFeel::springy, 20, 1.8}};
    for (const Case& c : cases) {
        const Dangle rope = restingRope({10, 300}, c.rest, c.feel);
        expectPoint(rope.position, {10, 300 - c.below}, "start");
        EXPECT_EQ(rope.damping, c.damping);
        EXPECT_EQ(rope.taut, c.feel == StringFeel::taut);
        EXPECT_EQ(rope.maxStretch, 2.5);
        EXPECT_EQ(rope.velocity, desktop::Vector{});
        EXPECT_FALSE(rope.held);
    }
}

TEST(HangFigure, FittingKeepsTheBodyInsideItsPanel) {
    struct Case { double panel, rest, stretch; };
    // The stretch is the panel's height less the body's 40, divided by the rest length, and kept
    // between 1.1 and 2.5. For 450 and 170 that is 410 / 170, about 2.41; for 200 and 170 it would
    // be 0.94, so the lower bound holds; the rest lengths 100 and 0.5 would give 4.1 and 820, so
    // the upper bound holds.
    const Case cases[] = {{450, 100, 2.5}, {450, 170, 410.0 / 170}, {200, 170, 1.1}, {450, 0.5, 2.5}};
    for (const Case& c : cases) {
        HangFigure figure = hanging({0, 0}, true, StringFeel::taut, c.rest);
        figure.fit(c.panel);
        EXPECT_NEAR(figure.rope.maxStretch, c.stretch, 1e-9) << c.panel << " / " << c.rest;
    }
}

TEST(HangFigure, OnlyASpringyRopeShortOfItsReachSags) {
    HangFigure springy = hanging({18, 14}, false, StringFeel::springy);
    springy.rope.position = {100, 410};  // exactly the rest length below
    // Hanging at rest the rope would reach 105, so an end only 90 down leaves a slack of 1/7, and
    // the sag is 1/7 x 90 x 0.6, about 7.7 points.
    EXPECT_NEAR(springy.sag(), (1 - 90.0 / 105) * 90 * 0.6, 1e-9);
    // At 225 below the anchor the rope is far past its 105, and the sag has to stop at 0 instead
    // of turning negative.
    springy.rope.position = {100, 500 - 2.5 * 90};
    EXPECT_EQ(springy.sag(), 0);
    HangFigure taut = hanging({18, 14}, false);
    taut.rope.position = {100, 410};
    EXPECT_EQ(taut.sag(), 0);
}

TEST(HangFigure, StrandsRunFromBesideTheTiePointToTheCharmOrTheHands) {
    // A star charm: strands start 16 points apart and end 7 points either side of its top middle.
    const HangFigure star = hanging({18, 14}, false);
    const Point end = star.rope.position;
    auto strands = star.strands(0, 0);
    expectPoint(strands[0].start, {92, 500}, "left start");
    expectPoint(strands[1].start, {108, 500}, "right start");
    expectPoint(strands[0].end, {end.x - 7, end.y}, "left end");
    expectPoint(strands[1].end, {end.x + 7, end.y}, "right end");
    expectPoint(strands[0].control, (strands[0].start + strands[0].end) / 2, "no sag when taut");
    EXPECT_TRUE(strands[0].ripple.empty());

    // Gripping: both ends 0.42 of the width either side, the hands 0.35 of the height down.
    const HangFigure grip = hanging({0, 0}, true);
    strands = grip.strands(0, 0);
    expectPoint(strands[0].start, {100 - 16.8, 500}, "left start");
    expectPoint(strands[1].end, {grip.rope.position.x + 16.8, grip.rope.position.y - 14}, "right hand");

    // Turned by a quarter turn to the left (the body swung out to the right), the charm's right
    // corner points up.
    strands = star.strands(std::acos(-1) / 2, 0);
    // The unturned corner lies at (+7, 0) from the rope's end; a quarter turn to the left takes
    // that to (0, +7).
    expectPoint(strands[1].end, {end.x, end.y + 7}, "turned right end");
}

TEST(HangFigure, AWavyRopeRipplesBetweenFixedEnds) {
    HangFigure vine = hanging({18, 14}, false);
    vine.wave = 2.5;
    vine.phase = 1;
    const auto strands = vine.strands(0, 0.3);
    for (const auto& strand : strands) {
        ASSERT_EQ(strand.ripple.size(), 10u);
        expectPoint(strand.ripple.back(), strand.end, "the ripple fades at the body");
        bool off = false;
        // Compares each point with the straight line from start to end at the same height. The
        // division needs ends at different heights, which holds here because the rope hangs 105
        // points down.
        for (const Point& p : strand.ripple) off = off || std::fabs(p.x - strand.start.x - (strand.end.x - strand.start.x) * (strand.start.y - p.y) / (strand.start.y - strand.end.y)) > 0.1;
        EXPECT_TRUE(off) << "some point leaves the straight line";
    }
}

TEST(HangFigure, HitsTheCharmStripAndTheMaskTurnedBackByTheRope) {
    HangFigure figure = hanging({18, 14}, false);
    const Point end = figure.rope.position;
    AlphaHit solid{2, 2, {255, 255, 255, 255}};
    // The charm is 18 wide and 14 high and hangs from the rope's end, so 8 to the side and 13 down
    // is just inside, while 10 to the side is past its half width of 9.
    EXPECT_TRUE(figure.hits({end.x + 8, end.y - 13}, true, nullptr)) << "inside the charm";
    EXPECT_FALSE(figure.hits({end.x + 10, end.y - 13}, true, nullptr)) << "beside the charm";
    EXPECT_FALSE(figure.hits({end.x, end.y - 30}, true, nullptr)) << "the sprite without a mask";
    // The sprite follows under the charm, from 14 to 54 below the rope's end: 30 down meets the
    // solid mask and 60 down is past it.
    EXPECT_TRUE(figure.hits({end.x, end.y - 30}, true, &solid));
    EXPECT_FALSE(figure.hits({end.x, end.y - 60}, true, &solid)) << "below the sprite";

    // Swung out to the right: the body lies along the rope, so a point 30 down the rope hits
    // only when the test turns with it.
    figure.rope.position = {100 + 105, 500};
    const Point along = {figure.rope.position.x + 30, figure.rope.position.y};
    EXPECT_TRUE(figure.hits(along, true, &solid));
    // Without the turn the body would hang straight down from the rope's end, and a point 30 to
    // the side lies beyond its half width of 20.
    EXPECT_FALSE(figure.hits(along, false, &solid));
}

TEST(HangFigure, PicturesAreFramedAtMostEightyPointsAndAtLeastEight) {
    struct Case { desktop::Size picture, framed; };
    // The frame adds 10 to the width and 20 to the height. 400 x 200 shrinks to 80 x 40 and
    // becomes 90 x 60; 4 x 2 has both sides raised to 8 and becomes 18 x 28, as does an empty
    // picture.
    const Case cases[] = {{{400, 200}, {90, 60}}, {{4, 2}, {18, 28}}, {{60, 50}, {70, 70}}, {{0, 0}, {18, 28}}};
    for (const Case& c : cases) {
        EXPECT_EQ(framedSize(c.picture), c.framed) << c.picture.width << "x" << c.picture.height;
    }
    tessel::RGBAImage picture = *tessel::RGBAImage::blank(400, 200);
    const auto framed = framedPicture(picture, 2);
    EXPECT_EQ(framed->width(), 90);
    EXPECT_EQ(framed->height(), 60);
    ASSERT_EQ(framed->reps().size(), 1u);
    // The picture measures 90 points, but its one bitmap holds two pixels a point, hence 180.
    EXPECT_EQ(framed->reps()[0].width, 180);
}
