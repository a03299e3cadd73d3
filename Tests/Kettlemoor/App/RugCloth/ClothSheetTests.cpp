/*
 * Exercises the cloth simulation in ClothSheet and the cell grids of RugMask that cut a shape out
 * of it. The sheet tests follow one pattern: grab() a point, drag() the hand, advance with
 * substep(), release(), then keep stepping until quiet() shows that the cloth rests. They check
 * geometry, limits on speed and stretch, behaviour under absurd input, and settling within a
 * bounded time. The mask tests work on small grids whose results can be counted by hand, and the
 * last one lays a mask over a sheet's mesh.
 */
#include "Kettlemoor/App/RugCloth/ClothSheet.hpp"
#include "Kettlemoor/App/RugCloth/RugMask.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using kettlemoor::ClothGrid;
using kettlemoor::ClothSheet;
using kettlemoor::RugMask;
using kettlemoor::Vec3;

namespace {

// The loop counts below build on this step: 120 substeps are one second and 12 are a tenth.
constexpr double substep = 1.0 / 120;
const desktop::Rect roomy{-1000, -1000, 4000, 4000};

// The rug's own sheet: 16 x 11 points at the normal spacing.
ClothSheet rug(desktop::Point origin = {300, 200}, desktop::Rect walls = roomy) {
    // At rest this spans 15 x 17 = 255 by 10 x 17 = 170, with a bend of 0.4.
    return ClothSheet(16, 11, 17, 0.4, origin, walls);
}

void run(ClothSheet& cloth, int substeps, double dt = substep) {
    for (int i = 0; i < substeps; ++i) cloth.substep(dt);
}

// Sums the squared distances the points moved in the last substep. These are displacements, not
// speeds, so two results compare only when the step length is the same.
double motion(const ClothSheet& cloth) {
    double sum = 0;
    for (std::size_t i = 0; i < cloth.points().size(); ++i) {
        const Vec3 v = cloth.points()[i] - cloth.previous()[i];
        sum += v.dot(v);
    }
    return sum;
}

// Points are stored row by row: on 16 columns, column 0 of row 5 is index 80.
int index(const ClothSheet& cloth, int c, int r) { return r * cloth.cols() + c; }

}  // namespace

TEST(ClothSheet, BuildsAtLeastTwoByTwoPointsWithTheFullLinkList) {
    struct Case {
        int cols, rows;
        int expectCols, expectRows;
        std::size_t links;
    };
    // Links join neighbours along rows, along columns and on both diagonals, plus points two apart
    // along rows and columns. For 16 x 11 that is 165 + 160 + 300 + 154 + 144 = 923. Counts below
    // 2 are raised to 2 first, so 0 x 5 is built as 2 x 5 and has 27 links.
    const Case cases[] = {{1, 1, 2, 2, 6}, {0, 5, 2, 5, 5 + 8 + 8 + 0 + 6}, {16, 11, 16, 11, 923}};
    for (const Case& c : cases) {
        const ClothSheet cloth(c.cols, c.rows, 10, 0.4, {5, 7}, roomy);
        EXPECT_EQ(cloth.cols(), c.expectCols) << c.cols << "x" << c.rows;
        EXPECT_EQ(cloth.rows(), c.expectRows) << c.cols << "x" << c.rows;
        EXPECT_EQ(cloth.links().size(), c.links) << c.cols << "x" << c.rows;
        EXPECT_EQ(cloth.points().size(), static_cast<std::size_t>(c.expectCols * c.expectRows));
        EXPECT_EQ(cloth.points().back(), (cloth.rest().back() + Vec3{5, 7, 0}));
    }
    // The comparison fixes the order of the links as well as their lengths. Two columns and two
    // rows leave no room for links two apart.
    const ClothSheet square(2, 2, 10, 0.4, {0, 0}, roomy);
    const double diagonal = std::sqrt(200.0);
    const std::vector<ClothSheet::Link> expected = {
        {0, 1, 10, false}, {0, 2, 10, false}, {0, 3, diagonal, false},
        {1, 2, diagonal, false}, {1, 3, 10, false}, {2, 3, 10, false}};
    EXPECT_EQ(square.links(), expected);
}

TEST(ClothSheet, AFlatSheetStaysFlatAndCountsItsQuietSubsteps) {
    ClothSheet cloth = rug();
    const std::vector<Vec3> start = cloth.points();
    // A sheet that starts at rest counts from its first substep, so quiet() equals the number of
    // steps taken.
    for (int i = 1; i <= 90; ++i) {
        cloth.substep(substep);
        ASSERT_EQ(cloth.quiet(), i);
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_DOUBLE_EQ(cloth.points()[i].z, 0) << i;
        EXPECT_NEAR((cloth.points()[i] - start[i]).length(), 0, 1e-9) << i;
    }
}

TEST(ClothSheet, GrabTakesTheNearestPointWithinOneAndAHalfSpacings) {
    struct Case {
        desktop::Point at;
        std::optional<int> held;
    };
    const ClothSheet base(4, 3, 10, 0.4, {0, 0}, roomy);
    // The reach is 1.5 x 10 = 15 and includes the limit: 15 away still grabs, 15.01 misses. The
    // point (21, 9) is nearest to column 2 of row 1, index 1 x 4 + 2 = 6.
    const Case cases[] = {
        {{0, 0}, 0},          {{21, 9}, 6},           {{5, 0}, 0},  // halfway between 0 and 1: the lower index
        {{-15, 0}, 0},        {{-15.01, 0}, std::nullopt}, {{200, 200}, std::nullopt},
        {{NAN, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        ClothSheet cloth = base;
        EXPECT_EQ(cloth.grab(c.at), c.held.has_value()) << c.at.x << "," << c.at.y;
        EXPECT_EQ(cloth.held(), c.held) << c.at.x << "," << c.at.y;
        if (c.held) EXPECT_EQ(cloth.hand(), cloth.points()[*c.held]);
        else EXPECT_EQ(cloth, base) << "a miss changes nothing";
    }
}

TEST(ClothSheet, DraggingAnEdgeLiftsTheHandButAnInnerPointStaysOnTheDesk) {
    struct Case {
        int c, r;
        double lift;
    };
    // The lift of 34 is two spacings of 17 and applies to points on the border of the grid. (1, 1)
    // is one step inside and stays at 0.
    const Case cases[] = {{0, 0, 34}, {15, 5, 34}, {7, 0, 34}, {7, 10, 34}, {7, 5, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        ClothSheet cloth = rug({0, 0});
        ASSERT_TRUE(cloth.grab({c.c * 17.0, c.r * 17.0}));
        cloth.drag({50, 60});
        EXPECT_EQ(cloth.hand(), (Vec3{50, 60, c.lift})) << c.c << "," << c.r;
        cloth.drag({NAN, 60});
        EXPECT_EQ(cloth.hand(), (Vec3{50, 60, c.lift})) << "a position that is no number is ignored";
    }
}

TEST(ClothSheet, ReleaseThrowsWithTheCappedSpeedAndNoVerticalVelocity) {
    struct Case {
        desktop::Vector velocity;
        desktop::Vector perSecond;
    };
    // Speed is capped at 2500 with its direction kept: (-3000, 4000) has length 5000, so both
    // parts are halved, while (300, -400) has length 500 and passes unchanged. One component that
    // is not finite cancels the whole throw, including the finite 10 beside it.
    const Case cases[] = {
        {{5000, 0}, {2500, 0}}, {{-3000, 4000}, {-1500, 2000}}, {{300, -400}, {300, -400}},
        {{NAN, 10}, {0, 0}}, {{INFINITY, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        ClothSheet cloth = rug();
        ASSERT_TRUE(cloth.grab({300, 200}));
        cloth.drag({320, 200});
        run(cloth, 10);
        cloth.release(c.velocity, substep);
        const int i = 0;
        EXPECT_FALSE(cloth.held());
        // The sheet keeps velocity as the difference between current and previous points, so one
        // step's difference is multiplied by 120 to get units per second.
        const Vec3 v = (cloth.points()[i] - cloth.previous()[i]) * (1 / substep);
        EXPECT_NEAR(v.x, c.perSecond.x, 1e-6) << c.velocity.x;
        EXPECT_NEAR(v.y, c.perSecond.y, 1e-6) << c.velocity.x;
        EXPECT_DOUBLE_EQ(v.z, 0);
    }
}

TEST(ClothSheet, ALinkPushedTogetherBucklesAndRecordsItsSupport) {
    ClothSheet cloth(2, 2, 10, 0.4, {0, 0}, roomy);
    // Point 1 lies 6 from point 0 although their link is 10 long, so the top edge has slack and
    // has to rise.
    ASSERT_TRUE(cloth.lay({{0, 0, 0}, {6, 0, 0}, {0, 10, 0}, {10, 10, 0}}));
    // The step is so short that falling adds practically nothing, and the rise comes from the link
    // being pushed together.
    cloth.substep(1e-6);
    // The height of a tent with two sides of 4.8 over a base of 6: the link counts as 96 % of its
    // length 10, and sqrt(4.8 * 4.8 - 3 * 3) is the same 3.747. Both ends of the link must record
    // at least this much.
    const double lift = 0.5 * std::sqrt(9.6 * 9.6 - 36);  // 3.747
    EXPECT_GE(cloth.support()[0], lift - 1e-9);
    EXPECT_GE(cloth.support()[1], lift - 1e-9);
    EXPECT_GT(cloth.points()[1].z, 0);
}

TEST(ClothSheet, TheTetherKeepsEveryPointNearTheHeldOne) {
    ClothSheet cloth = rug({0, 0});
    ASSERT_TRUE(cloth.grab({0, 0}));
    for (int frame = 0; frame < 120; ++frame) {
        // The hand runs off by 20 per substep, far faster than links alone would pass the pull
        // along the sheet.
        cloth.drag({-400.0 - frame * 20, -300});
        cloth.substep(substep);
        const Vec3 held = cloth.points()[0];
        for (std::size_t i = 1; i < cloth.points().size(); ++i) {
            // Points may stray 2 % beyond their rest distance: three spacings along a row, 51,
            // allow 52.02. The distance is taken from where the held point really is, not from the
            // hand.
            const double allowed = 1.02 * (cloth.rest()[i] - cloth.rest()[0]).length();
            ASSERT_LE((cloth.points()[i] - held).length(), allowed + 1e-9) << "point " << i << " frame " << frame;
        }
    }
}

TEST(ClothSheet, HostileInputNeverLeavesTheWallsOrProducesNonNumbers) {
    const desktop::Rect walls{0, 0, 800, 600};
    struct Case {
        std::string name;
        std::function<void(ClothSheet&, int)> act;
        double dt;
    };
    const Case cases[] = {
        {"a huge step", [](ClothSheet&, int) {}, 10.0},
        {"a step that is no number", [](ClothSheet&, int) {}, NAN},
        {"a pointer that is no number", [](ClothSheet& c, int i) {
             if (i == 0) c.grab({300, 200});
             // Odd steps pass a NaN x and even ones 400, while y stays infinite, so no call here
             // carries a usable position.
             c.drag({i % 2 ? NAN : 400.0, INFINITY});
         }, substep},
        {"a drag far outside", [](ClothSheet& c, int i) {
             if (i == 0) c.grab({300, 200});
             c.drag({1e12, -1e12});
         }, substep},
        {"every point grabbed in turn", [](ClothSheet& c, int i) {
             const int point = i % static_cast<int>(c.points().size());
             // Throws the point held since the previous step before taking the next one. The index
             // wraps after 176 points.
             c.release({1e9, -1e9}, substep);
             c.grab({c.points()[point].x, c.points()[point].y});
             c.drag({c.points()[point].x + 200, c.points()[point].y - 150});
         }, substep},
        {"a throw out of bounds", [](ClothSheet& c, int i) {
             if (i % 30 == 0) {
                 c.grab({300, 200});
                 // The step length is absurd as well: 1e300 x 1e10 overflows a double, so an
                 // uncapped product would put infinity into the points.
                 c.release({1e300, 1e300}, 1e10);
             }
         }, substep},
    };
    for (const Case& c : cases) {
        ClothSheet cloth = rug({300, 200}, walls);
        // 272 is 16 spacings, a little more than the sheet's longer side of 255.
        const double ceiling = 16 * 17;
        for (int i = 0; i < 400; ++i) {
            c.act(cloth, i);
            cloth.substep(c.dt);
            // Checked after every substep rather than at the end, so a brief excursion fails too.
            // Lying exactly on a wall is allowed.
            for (const Vec3& p : cloth.points()) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.name << " substep " << i;
                ASSERT_TRUE(p.x >= 0 && p.x <= 800 && p.y >= 0 && p.y <= 600) << c.name << " substep " << i;
                ASSERT_TRUE(p.z >= 0 && p.z <= ceiling) << c.name << " substep " << i;
            }
        }
    }
}

// Pulls point (0, row) of the rug by columns spacings to the right for half a second and lets go.
void pull(ClothSheet& cloth, int row, int columns) {
    // Starting from the point's current position makes the grab exact. The extra 10 in y below
    // keeps the pull from running straight along the row.
    const desktop::Point start{cloth.points()[index(cloth, 0, row)].x, cloth.points()[index(cloth, 0, row)].y};
    EXPECT_TRUE(cloth.grab(start));
    for (int i = 0; i < 60; ++i) {
        cloth.drag({start.x + columns * cloth.spacing(), start.y + 10});
        cloth.substep(substep);
    }
    // A border point is carried two spacings high, so after half a second it should be clearly
    // above one.
    EXPECT_GT(cloth.points()[index(cloth, 0, row)].z, cloth.spacing()) << "the pulled edge rises";
    // Letting go without a throw means later motion comes from the cloth itself.
    cloth.release({0, 0}, substep);
}

// Pulls as pull() does and runs until the cloth rests or 30 s have passed; returns the motion
// of the first 0.1 s after the release.
double pullAndSettle(ClothSheet& cloth, int row, int columns) {
    pull(cloth, row, columns);
    double after = 0;
    for (int i = 0; i < 12; ++i) {
        cloth.substep(substep);
        after += motion(cloth);
    }
    // Rest means 30 quiet substeps in a row, a quarter of a second. The step limit keeps a
    // restless sheet from hanging the test.
    for (int i = 0; i < 120 * 30 && cloth.quiet() < 30; ++i) cloth.substep(substep);
    return after;
}

TEST(ClothSheet, AGentlePullSettlesAndReportsRestWhateverTheSoftness) {
    for (const double bend : {0.9, 0.4, 0.08}) {
        // Row 0 pulls a corner and row 5 the middle of the left edge.
        for (const int row : {0, 5}) {
            ClothSheet cloth(16, 11, 17, bend, {100, 100}, {0, 0, 1440, 900});
            const double after = pullAndSettle(cloth, row, 3);
            EXPECT_GE(cloth.quiet(), 30) << "bend " << bend << " row " << row;
            // One substep's motion times 12 stands for a tenth of a second, which matches the span
            // summed in after.
            EXPECT_LT(motion(cloth) * 12, after * 0.01) << "bend " << bend << " row " << row;
            EXPECT_FALSE(cloth.held());
        }
    }
}

// Pulled far, the cloth crumples into folds that can tremble and crawl without end; it must
// still come to rest, or the rug's frame timer never stops.
TEST(ClothSheet, AFarPullComesToRestInBoundedTimeWhateverTheSoftness) {
    constexpr int limit = 120 * 6;
    for (const double bend : {0.9, 0.4, 0.08}) {
        // With a spacing of 17 the pulls range from 85 to 204, up to four fifths of the sheet's
        // width.
        for (int columns = 5; columns <= 12; ++columns) {
            ClothSheet cloth(16, 11, 17, bend, {100, 100}, {0, 0, 1440, 900});
            pull(cloth, 5, columns);
            int steps = 0;
            while (steps < limit && cloth.quiet() < 30) {
                cloth.substep(substep);
                ++steps;
            }
            EXPECT_LT(steps, limit) << "bend " << bend << " columns " << columns;
            // The loop ends at a count of 30, so 120 more steps reach 150 only if no step resets
            // the count.
            run(cloth, 120);
            EXPECT_GE(cloth.quiet(), 150) << "and stays resting; bend " << bend << " columns " << columns;
        }
    }
}

TEST(ClothSheet, APulledCornerFoldsOverTheMiddleAndStaysThere) {
    ClothSheet cloth(16, 11, 17, 0.4, {100, 100}, {0, 0, 1440, 900});
    // Nine spacings take the corner to about x = 253, past column 6, which rests at 202. The fold
    // has to hold while the sheet settles.
    pullAndSettle(cloth, 0, 9);
    EXPECT_GE(cloth.quiet(), 30);
    EXPECT_GT(cloth.points()[index(cloth, 0, 0)].x, cloth.points()[index(cloth, 6, 0)].x)
        << "the corner lies beyond the sixth column";
}

// Twice the area the four corners enclose: positive while the cloth lies face up.
double cornerArea(const ClothSheet& cloth) {
    const int last = cloth.cols() - 1, bottom = cloth.rows() - 1;
    // The corners must be listed in order round the rectangle, or the terms below would not add up
    // to an area.
    const int ring[] = {index(cloth, 0, 0), index(cloth, last, 0), index(cloth, last, bottom), index(cloth, 0, bottom)};
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec3 a = cloth.points()[ring[k]], b = cloth.points()[ring[(k + 1) % 4]];
        // Height is ignored. A flat sheet of 255 by 170 gives 2 x 43350 = 86700, and turning it
        // over changes the sign.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

TEST(ClothSheet, ACornerPulledQuicklyLandsFaceUpWhereItWasLetGo) {
    for (const double speed : {800.0, 1500.0, 3000.0, 5000.0}) {
        for (const double pause : {0.0, 0.1}) {
            ClothSheet cloth = rug({1400, 900});
            desktop::Point hand{1400, 900};
            ASSERT_TRUE(cloth.grab(hand));
            // 300 points away from the cloth, then the hand may stay still a moment before letting go.
            const int moving = static_cast<int>(300 / speed / substep);
            // At 5000 units a second the hand covers the distance in 7 steps of about 41.7, at 800
            // in about 45 smaller ones. A pause of 0.1 adds about 12 steps with the hand still.
            for (int i = 0; i < moving + static_cast<int>(pause / substep); ++i) {
                // (0.8, 0.6) has length 1, so the diagonal movement keeps the stated speed.
                if (i < moving) hand = {hand.x - speed * substep * 0.8, hand.y - speed * substep * 0.6};
                cloth.drag(hand);
                cloth.substep(substep);
            }
            cloth.release({0, 0}, substep);
            run(cloth, 120 * 5);
            const Vec3 corner = cloth.points()[0];
            // Eight spacings are 136, room for sliding and settling but not for a corner that is
            // flung away.
            EXPECT_LT(std::hypot(corner.x - hand.x, corner.y - hand.y), 8 * cloth.spacing())
                << "the corner flew off; speed " << speed << " pause " << pause;
            EXPECT_GT(cornerArea(cloth), 0) << "face down; speed " << speed << " pause " << pause;
        }
    }
}

TEST(ClothSheet, TheOutlineCoversEveryTriangleCounterClockwise) {
    ClothSheet cloth(8, 6, 14, 0.4, {20, 20}, {0, 0, 400, 300});
    ASSERT_TRUE(cloth.grab({20, 20}));
    // Dragging the corner inwards folds part of the sheet over, which gives the winding check
    // below something to catch.
    cloth.drag({60, 90});
    run(cloth, 80);
    const kettlemoor::ClothPath path = cloth.outline({-5, 3});
    // 7 x 5 quads with two triangles each make 70.
    ASSERT_EQ(path.size(), 2u * 7 * 5);
    EXPECT_EQ(path[0][0].x, cloth.points()[0].x - 5);
    EXPECT_EQ(path[0][0].y, cloth.points()[0].y + 3);
    for (const auto& triangle : path) {
        ASSERT_EQ(triangle.size(), 3u);
        const auto a = triangle[0], b = triangle[1], c = triangle[2];
        // Twice the signed area. A triangle turned over by a fold would be negative in plain mesh
        // order, so outline() has to keep the direction for those too. Zero is accepted for
        // triangles seen edge-on.
        EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0);
    }
}

TEST(ClothSheet, LayingPutsTheClothStillOrLeavesItWhenTheCountDiffers) {
    ClothSheet cloth = rug();
    ASSERT_TRUE(cloth.grab({300, 200}));
    cloth.drag({360, 260});
    run(cloth, 20);
    const ClothSheet moving = cloth;
    // Three points do not match the sheet's 176, so the call must fail with the grab and the
    // motion untouched.
    EXPECT_FALSE(cloth.lay(std::vector<Vec3>(3)));
    EXPECT_EQ(cloth, moving);

    // An amount of 1 gives the rest shape moved to the origin, with nothing left of the crumpled
    // points.
    const auto flat = ClothSheet::flatten(cloth.points(), cloth.rest(), {10, 20}, 1);
    ASSERT_TRUE(cloth.lay(flat));
    EXPECT_EQ(cloth.points(), flat);
    // Equal previous and current points mean zero velocity, so the cloth does not go on with its
    // earlier motion.
    EXPECT_EQ(cloth.previous(), flat);
    EXPECT_FALSE(cloth.held());
    EXPECT_EQ(cloth.quiet(), 0);
    EXPECT_EQ(cloth.support(), std::vector<double>(flat.size(), 0.0));
    // Index 17 is column 1 of row 1.
    EXPECT_EQ(flat[17], (cloth.rest()[17] + Vec3{10, 20, 0}));
}

TEST(ClothSheet, FlattenBlendsTowardsTheRestShapeOverTheShorterList) {
    const std::vector<Vec3> from = {{10, 10, 8}, {20, 0, 4}, {7, 7, 7}};
    const std::vector<Vec3> rest = {{0, 0, 0}, {10, 0, 0}};
    EXPECT_EQ(ClothSheet::flatten(from, rest, {100, 50}, 0), (std::vector<Vec3>{{10, 10, 8}, {20, 0, 4}}));
    // Halfway for the first point: (10, 10, 8) and the target (100, 50, 0) average to (55, 30, 4).
    // The origin shifts the rest point before blending, and the third source point has no partner
    // and is dropped.
    EXPECT_EQ(ClothSheet::flatten(from, rest, {100, 50}, 0.5), (std::vector<Vec3>{{55, 30, 4}, {65, 25, 2}}));
    EXPECT_EQ(ClothSheet::flatten(from, rest, {100, 50}, 1), (std::vector<Vec3>{{100, 50, 0}, {110, 50, 0}}));
}

TEST(RugMask, SamplesItsCellsBilinearlyWithZeroOutside) {
    // Four columns by two rows, stored row by row, with the outer grid first and the inner one
    // second. The centre of cell (c, r) lies at ((c + 0.5) / 4, (r + 0.5) / 2), so cell (3, 1) is
    // sampled exactly at (0.875, 0.75).
    RugMask mask{4, 2, {1, 0.5f, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0.25f}};
    struct Case {
        double u, v;
        bool inner;
        float value;
    };
    const Case cases[] = {
        {0.125, 0.25, false, 1},      // the centre of cell (0, 0)
        {0.375, 0.25, false, 0.5f},   // the centre of cell (1, 0)
        {0.25, 0.25, false, 0.75f},   // between them
        {0, 0.25, false, 0.5f},       // the left edge: half of the first cell
        {0.875, 0.75, false, 1},      // cell (3, 1)
        {0.875, 0.75, true, 0.25f},   // the same cell of the inner grid
        {1, 1, false, 0.25f},         // the far corner: a quarter of the last cell
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(mask.value(c.u, c.v, c.inner), c.value) << c.u << "," << c.v;
}

TEST(RugMask, DilateAndErodeUseADiscAndErodeClearsTheBorder) {
    const int w = 7, h = 7;
    std::vector<bool> dot(w * h, false);
    dot[3 * w + 3] = true;
    auto count = [](const std::vector<bool>& g) { return std::count(g.begin(), g.end(), true); };
    EXPECT_EQ(RugMask::dilate(dot, w, h, 0), dot);
    // The disc takes offsets with dx * dx + dy * dy <= r * r. Radius 1 gives rows of 1, 3, 1
    // cells, and radius 2 gives 1, 3, 5, 3, 1, which is 13.
    EXPECT_EQ(count(RugMask::dilate(dot, w, h, 1)), 5);
    EXPECT_EQ(count(RugMask::dilate(dot, w, h, 2)), 13);

    const std::vector<bool> full(w * h, true);
    EXPECT_EQ(RugMask::erode(full, w, h, 0), full);
    // Cells beyond the grid count as empty, so a full 7 x 7 grid eroded by 2 keeps just its middle
    // 3 x 3.
    const auto eroded = RugMask::erode(full, w, h, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(eroded[y * w + x], std::min({x, y, w - 1 - x, h - 1 - y}) >= 2) << x << "," << y;
    std::vector<bool> hole = full;
    hole[3 * w + 3] = false;
    EXPECT_EQ(count(RugMask::erode(hole, w, h, 1)), 25 - 5) << "the inner 5 x 5 loses the plus around the hole";
}

TEST(RugMask, FilledClosesHolesButNotBaysOpenToTheBorder) {
    // A ring with a hole, and a bay that reaches the right border.
    const std::vector<std::string> rows = {
        ".......",
        ".###...",
        ".#.#.##",
        ".###.#.",
        ".....##",
    };
    const int w = 7, h = 5;
    std::vector<bool> grid;
    for (const auto& row : rows)
        for (char ch : row) grid.push_back(ch == '#');
    const auto result = RugMask::filled(grid, w, h);
    std::vector<bool> expected = grid;
    // The one enclosed cell is column 2 of row 2. The gap in row 3 at the right border is walled
    // on three sides but open to the edge, so it stays empty.
    expected[2 * w + 2] = true;
    EXPECT_EQ(result, expected);
}

TEST(RugMask, OutlineSplitsQuadsIntoRunsOfInsideSubcells) {
    // Three by two points make two quads side by side, covering 20 x 10 at rest.
    const ClothSheet cloth(3, 2, 10, 0.4, {0, 0}, roomy);
    const ClothGrid mesh = cloth.grid();
    // Without a mask the whole sheet is inside, so the subcells in a row of a quad merge into one
    // strip, and the count is quads times split.
    EXPECT_EQ(RugMask::outline(nullptr, mesh, 1, {0, 0}).size(), 2u);
    EXPECT_EQ(RugMask::outline(nullptr, mesh, 2, {0, 0}).size(), 4u) << "two strips per quad";
    EXPECT_EQ(RugMask::outline(nullptr, mesh, 0, {0, 0}).size(), 2u) << "split below 1 counts as 1";
    // A single row of points encloses no quads.
    EXPECT_TRUE(RugMask::outline(nullptr, ClothGrid{{{0, 0, 0}, {1, 0, 0}}, 2, 1}, 2, {0, 0}).empty());

    // A mask covering only the left half of the rest rectangle.
    const RugMask left{2, 1, {1, 0}, {0, 0}};
    // The offset moves the path by 100, so the left quad covers x from 100 to 110. A strip from
    // the masked-off right quad would break the limit checked below.
    const auto path = RugMask::outline(&left, mesh, 2, {100, 0});
    ASSERT_EQ(path.size(), 2u) << "the left quad's two strips";
    for (const auto& quad : path) {
        ASSERT_EQ(quad.size(), 4u);
        double shoelace = 0;
        // A positive sum means the strips run in the same direction as the triangles of
        // ClothSheet::outline().
        for (std::size_t k = 0; k < 4; ++k) shoelace += quad[k].x * quad[(k + 1) % 4].y - quad[k].y * quad[(k + 1) % 4].x;
        EXPECT_GT(shoelace, 0);
        for (const auto& p : quad) EXPECT_LE(p.x, 110 + 1e-9);
    }
}
