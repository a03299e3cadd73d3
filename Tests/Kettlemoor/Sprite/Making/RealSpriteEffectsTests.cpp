/*
 * Checks the marks that RealSpriteEffects adds around a body, in two layers. The geometry
 * functions take a body box or a phase and are compared with fixed coordinates, including boxes
 * near enough to an edge to run into the limits. The drawing functions then paint on a Canvas of
 * 34 x 20 points, where the tests look for a colour at the place the geometry gives and for clear
 * pixels away from it. Coordinates are points with y counting up, and a Rect is x, y, width,
 * height.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Making/RealSpriteEffects.hpp"
#include "Kettlemoor/Sprite/Making/RealSpriteTestSupport.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

namespace fx = RealSpriteEffects;
using desktop::Point;
using desktop::Rect;
using testing::Canvas;

// The tolerance absorbs floating-point rounding and nothing more. The text in what names the case,
// since loops send many cases through these two lines.
void expectNear(Point got, Point expected, const std::string& what) {
    EXPECT_NEAR(got.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-9) << what;
}

// The lines lie at 0.3, 0.55 and 0.8 of the body's height: 1 + 3, 1 + 5.5 and 1 + 8 for the first
// body. They end at the body's left edge or 1.2 past it, here 10 or 11.2. Before clamping the
// middle line is 5 long and the outer ones 3.5. The odd phase drops the top line and swaps which
// end is held back.
TEST(RealSpriteEffects, SpeedLinesTrailTheBodyAndJumpEachFrame) {
    struct Case { Rect body; int phase; std::vector<fx::Segment> segments; };
    const Case cases[] = {
        // Even phase: three lines, the middle one's end held back by 1.2.
        {{10, 1, 20, 10}, 0, {{{7.7, 4}, {11.2, 4}}, {{5, 6.5}, {10, 6.5}}, {{7.7, 9}, {11.2, 9}}}},
        // Odd phase: two lines, the first one's end held back.
        {{10, 1, 20, 10}, 1, {{{6.5, 4}, {10, 4}}, {{6.2, 6.5}, {11.2, 6.5}}}},
        // A body at the left edge: the starts are clamped to 0.5, the ends to at least 0.6.
        {{1, 0, 10, 10}, 0, {{{0.5, 3}, {2.2, 3}}, {{0.5, 5.5}, {1, 5.5}}, {{0.5, 8}, {2.2, 8}}}},
        {{-1, 0, 10, 10}, 1, {{{0.5, 3}, {0.6, 3}}, {{0.5, 5.5}, {0.6, 5.5}}}},
    };
    for (const auto& c : cases) {
        const auto segments = fx::speedLineSegments(c.body, c.phase);
        ASSERT_EQ(segments.size(), c.segments.size()) << "phase " << c.phase;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const std::string what = "phase " + std::to_string(c.phase) + " line " + std::to_string(i);
            expectNear(segments[i].from, c.segments[i].from, what);
            expectNear(segments[i].to, c.segments[i].to, what);
        }
    }
}

// Phases 1 and 3 are the two that the eating motion pairs with crumbs; 5 and 0 show that phases
// outside that pair still give three or two points.
TEST(RealSpriteEffects, CrumbsAlternateBetweenThreeAndTwo) {
    EXPECT_EQ(fx::crumbCentres(1), (std::vector<Point>{{26.2, 5.6}, {27.4, 6.6}, {25.4, 4.4}}));
    EXPECT_EQ(fx::crumbCentres(5).size(), 3u);
    EXPECT_EQ(fx::crumbCentres(3), (std::vector<Point>{{26.6, 6.2}, {25.6, 5.2}}));
    EXPECT_EQ(fx::crumbCentres(0).size(), 2u);
}

// Before the limits the baseline is (maxX + 0.5 + 0.6 x phase, maxY - 1 + 1.2 x phase) and the
// size is 4.5 + phase. In the last case 15 + 2.4 = 17.4 is cut to 14.5.
TEST(RealSpriteEffects, SleepLetterGrowsAndRisesUpToItsLimits) {
    struct Case { Rect box; int phase; double size; Point baseline; };
    const Case cases[] = {
        {{10, 1, 10, 10}, 0, 4.5, {20.5, 10}},
        {{10, 1, 10, 10}, 1, 5.5, {21.1, 11.2}},
        {{10, 1, 10, 10}, 2, 6.5, {21.7, 12.4}},
        {{20, 1, 10, 10}, 0, 4.5, {29.5, 10}},  // maxX 30 stops at 29.5 in every frame
        {{20, 1, 10, 10}, 2, 6.5, {29.5, 12.4}},
        {{10, 6, 10, 10}, 2, 6.5, {21.7, 14.5}},  // maxY 16 at phase 2 stops at 14.5
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(fx::zzSize(c.phase), c.size);
        expectNear(fx::zzBaseline(c.box, c.phase), c.baseline, "phase " + std::to_string(c.phase));
    }
}

// Both drops fall 1.1 per phase and repeat after three phases. The second runs one step ahead, so
// it is back at its top in phase 2 and the first in phase 3.
TEST(RealSpriteEffects, SweatDropsStepDownAndJumpBackOneStepApart) {
    const Rect box{10, 1, 10, 10};  // maxX 20, maxY 11
    struct Case { int phase; Point first; Point second; };
    const Case cases[] = {
        {0, {20.4, 8.5}, {22.6, 8.9}},  // maxY - 2.5 and maxY - 2.1
        {1, {20.4, 7.4}, {22.6, 7.8}},
        {2, {20.4, 6.3}, {22.6, 10}},   // maxY - 4.7 and maxY - 1
        {3, {20.4, 8.5}, {22.6, 8.9}},
    };
    for (const auto& c : cases) {
        const auto drops = fx::sweatDrops(box, c.phase);
        expectNear(drops[0], c.first, "drop 1 phase " + std::to_string(c.phase));
        expectNear(drops[1], c.second, "drop 2 phase " + std::to_string(c.phase));
    }
    // With maxX 35 and maxY 20, x would be 35.4 and 37.6, and both stop at 32.8. Drop 1 keeps its
    // 20 - 2.5 = 17.5, while drop 2 is cut from 17.9 to 17.8.
    const auto atEdge = fx::sweatDrops({25, 10, 10, 10}, 0);
    expectNear(atEdge[0], {32.8, 17.5}, "clamped drop 1");
    expectNear(atEdge[1], {32.8, 17.8}, "clamped drop 2");
}

// The baseline is (maxX + 0.2, maxY - 5), held to at most 30 and 13. The second box would give
// 32.2 and 14, so both limits apply.
TEST(RealSpriteEffects, QuestionMarkSitsAtTheBoxTopRightWithinLimits) {
    expectNear(fx::questionBaseline({10, 1, 10, 10}), {20.2, 6}, "inside");
    expectNear(fx::questionBaseline({20, 1, 12, 18}), {30, 13}, "clamped");
}

// Even phases show anchors 0 and 2, odd ones 1 and 3. The size 1.6 goes to the star whose index
// plus phase is a multiple of four, so within four phases each anchor appears once large and once
// small.
TEST(RealSpriteEffects, SparklesShowTwoStarsPerPhaseAndSwapSizes) {
    const Rect box{10, 1, 10, 10};  // anchors (8.5, 8), (21.5, 10), (22, 5), (9, 7)
    struct Case { int phase; std::vector<fx::Star> stars; };
    const Case cases[] = {
        {0, {{0, {8.5, 8}, 1.6}, {2, {22, 5}, 1.1}}},
        {1, {{1, {21.5, 10}, 1.1}, {3, {9, 7}, 1.6}}},
        {2, {{0, {8.5, 8}, 1.1}, {2, {22, 5}, 1.6}}},
        {3, {{1, {21.5, 10}, 1.6}, {3, {9, 7}, 1.1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(fx::sparkleStars(box, c.phase), c.stars) << "phase " << c.phase;
    // A body at the left edge: the stars are pulled inside the canvas.
    const auto edge = fx::sparkleStars({0, 0, 30, 19}, 1);
    // Anchor 1 stays at 30 + 1.5, inside the limits. Anchor 3 would land at x -1 and moves to 1.6;
    // the last check cuts 33 + 2 = 35 to 32.4, which is 34 - 1.6.
    EXPECT_EQ(edge[0].centre, (Point{31.5, 18}));
    EXPECT_EQ(edge[1].centre, (Point{1.6, 6}));
    EXPECT_EQ(fx::sparkleStars({-3, 0, 36, 20}, 0)[1].centre, (Point{32.4, 4}));
}

TEST(RealSpriteEffects, BowlPaintsItsColoursAtTheRightEdge) {
    struct Case { bool full; Point point; QColor colour; };
    const QColor body = QColor::fromRgbF(0.88, 0.32, 0.29);
    const QColor opening = QColor::fromRgbF(0.62, 0.18, 0.16);
    const QColor food = QColor::fromRgbF(0.66, 0.42, 0.20);
    const QColor kibble = QColor::fromRgbF(0.46, 0.28, 0.12);
    const Case cases[] = {
        {false, {30.2, 1.2}, body}, {false, {30.2, 3.0}, opening}, {true, {30.2, 1.2}, body},
        {true, {27.9, 3.0}, opening}, {true, {30.2, 3.0}, food}, {true, {30.4, 4.3}, kibble},
    };
    for (const auto& c : cases) {
        Canvas canvas(8);
        canvas.paint([&](QPainter& painter) { fx::bowl(painter, c.full); });
        // At scale 8 a 0.2-point square is 1.6 device pixels wide, so it contains at least one
        // pixel centre wherever it falls.
        EXPECT_TRUE(canvas.holds({c.point.x - 0.1, c.point.y - 0.1, 0.2, 0.2}, c.colour, 6))
            << (c.full ? "full" : "empty") << " at " << c.point.x << "," << c.point.y << " " << canvas.at(c.point).name().toStdString();
        EXPECT_TRUE(canvas.clear({0, 0, 26.5, 20})) << "left of the bowl";
        EXPECT_TRUE(canvas.clear({26, 5.5, 8, 14.5})) << "above the bowl";
    }
}

TEST(RealSpriteEffects, DrawersPaintTheirColoursWhereTheirShapesGo) {
    qtTestApp();
    // With maxX 18 and maxY 11 the geometry puts sweat drop 1 at (18.4, 8.5), star 0 at (6.5, 8)
    // and the first speed line from x 5.7 to 9.2 at y 4. The rectangles below are built around
    // those places.
    const Rect box{8, 1, 10, 10};
    const QColor zColour(0x7E, 0x9C, 0xCB);
    const QColor sweatFill(0x6C, 0xC6, 0xF7);
    const QColor questionColour = QColor::fromRgbF(0.96, 0.65, 0.14);
    const QColor sparkleFill = QColor::fromRgbF(1, 0.83, 0.30);
    const QColor crumb = QColor::fromRgbF(0.55, 0.34, 0.15);
    const QColor speed(0x96, 0xA0, 0xB4);
    struct Case {
        std::string name;
        std::function<void(QPainter&)> draw;
        Rect inside;  // holds the colour
        QColor colour;
        Rect outside;  // stays clear
    };
    const Case cases[] = {
        // The letter starts at its baseline (18.5, 10) and rises up to its size above it.
        {"zz", [&](QPainter& p) { fx::zz(p, box, 0); }, {18.5, 10, 4, 3.5}, zColour, {0, 0, 18.3, 20}},
        {"question", [&](QPainter& p) { fx::question(p, box); }, {18.2, 6, 5, 5.5}, questionColour, {0, 0, 18, 20}},
        {"sweat", [&](QPainter& p) { fx::sweat(p, box, 0); }, {18, 8, 1, 1}, sweatFill, {0, 0, 16.5, 20}},
        {"sparkles", [&](QPainter& p) { fx::sparkles(p, box, 0); }, {6.1, 7.6, 0.8, 0.8}, sparkleFill, {9, 0, 9.5, 20}},
        {"crumbs", [&](QPainter& p) { fx::crumbs(p, 1); }, {26, 5.4, 0.4, 0.4}, crumb, {0, 0, 24.8, 20}},
        {"speed", [&](QPainter& p) { fx::speedLines(p, box, 0); }, {5, 3.8, 3, 0.4}, speed, {9.8, 0, 24, 20}},
    };
    for (const auto& c : cases) {
        Canvas canvas(8);
        canvas.paint(c.draw);
        EXPECT_TRUE(canvas.holds(c.inside, c.colour)) << c.name;
        EXPECT_TRUE(canvas.clear(c.outside)) << c.name;
    }
}

TEST(RealSpriteEffects, SleepLetterGrowsWithThePhase) {
    qtTestApp();
    // Measures the letter in device rows, counting pixels above half alpha so that soft edges add
    // no height. If nothing is inked, top stays at the image height and bottom at -1, the result
    // is negative and the check on small fails.
    const auto inkedHeight = [](int phase) {
        Canvas canvas(8);
        canvas.paint([&](QPainter& p) { fx::zz(p, {2, 1, 10, 4}, phase); });
        int top = canvas.image.height(), bottom = -1;
        for (int y = 0; y < canvas.image.height(); ++y)
            for (int x = 0; x < canvas.image.width(); ++x)
                if (canvas.image.pixelColor(x, y).alpha() > 128) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top;
    };
    const int small = inkedHeight(0);
    const int big = inkedHeight(2);
    EXPECT_GT(small, 8);  // an x-height of a 4.5-point letter at 8 pixels a point
    EXPECT_NEAR(static_cast<double>(big) / small, 6.5 / 4.5, 0.2);
}

}  // namespace
}  // namespace kettlemoor
