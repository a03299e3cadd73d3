/*
 * Checks how a picture's alpha channel becomes a clickable area. AlphaHit keeps one alpha byte per
 * pixel and tells whether a point in a box lands on a solid enough one; HotspotShape lays that
 * mask over a drawn rectangle as strips, or lets an outline replace it, and builds a path from the
 * result. Mask rows run from the top while points count y from the bottom, so the expected numbers
 * flip the vertical axis.
 */
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"

#include <QImage>

#include <gtest/gtest.h>

using namespace kettlemoor;
using desktop::Rect;

namespace {

// hotspot-sprite.png, 6 x 4: '#' opaque, '+' alpha 77, '-' alpha 76, '.' clear.
//   ..##..
//   ####.-
//   +#..#+
//   ##--##
AlphaHit fixtureSprite() {
    const QImage image(QStringLiteral(BW_FIXTURES "/hotspot-sprite.png"));
    auto hit = AlphaHit::from(image);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded here and the caller carries on with an empty AlphaHit.
    EXPECT_TRUE(hit);
    return hit.value_or(AlphaHit{});
}

}  // namespace

TEST(AlphaHit, ReadsTheSpritesAlphaTopRowFirst) {
    const AlphaHit hit = fixtureSprite();
    ASSERT_EQ(hit.width, 6);
    ASSERT_EQ(hit.height, 4);
    EXPECT_EQ(hit.alpha[2], 255);
    EXPECT_EQ(hit.alpha[0], 0);
    // The index is row * width + column: 2 * 6 is row 2, column 0, a '+', and 6 + 5 is row 1,
    // column 5, the '-'.
    EXPECT_EQ(hit.alpha[2 * 6], 77);
    EXPECT_EQ(hit.alpha[6 + 5], 76);

    tessel::RGBAImage rgba{2, 1, {0, 0, 0, 0, 9, 9, 9, 200}};
    EXPECT_EQ(AlphaHit::from(rgba), (AlphaHit{2, 1, {0, 200}}));
    EXPECT_FALSE(AlphaHit::from(tessel::RGBAImage{0, 1, {}}));
    EXPECT_FALSE(AlphaHit::from(QImage()));
}

TEST(AlphaHit, HitsOpaquePixelsOfTheBoxItFills) {
    const AlphaHit hit = fixtureSprite();
    const desktop::Size box{60, 40};  // ten points per pixel, origin bottom left
    struct Case {
        desktop::Point p;
        bool hits;
    };
    // For {5, 15} the column is 5 / 10 = 0 and the row from the top is (40 - 15) / 10 = 2, a '+'.
    // At y = 0 the same sum gives row 4, one past the last, yet the point has to count as row 3.
    const Case cases[] = {
        {{25, 35}, true},    // top row, column 2
        {{5, 35}, false},    // top row, clear
        {{5, 15}, true},     // alpha 77
        {{55, 25}, false},   // alpha 76
        {{59.9, 0}, true},   // bottom right corner
        {{60, 5}, false},    // on the far edge: outside
        {{-0.1, 5}, false},
        {{5, 40}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hit.hits(c.p, box), c.hits) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(hit.hits({1, 1}, {0, 40}));
}

TEST(HotspotShape, TurnsMaskRowsIntoStripsOverTheDrawnRectangle) {
    HotspotShape shape;
    shape.hit = fixtureSprite();
    shape.drawn = {100, 50, 12, 8};  // two points per pixel
    // Row r has its bottom at 50 + (3 - r) * 2, so row 0 sits at 56. The comparison is ordered,
    // rows from the top and runs from the left, and the '-' ending row 1 adds no strip.
    const std::vector<Rect> expected{
        {104, 56, 4, 2},                   // ..##..
        {100, 54, 8, 2},                   // ####.-
        {100, 52, 4, 2}, {108, 52, 4, 2},  // +#..#+
        {100, 50, 4, 2}, {108, 50, 4, 2},  // ##--##
    };
    EXPECT_EQ(shape.strips(), expected);

    shape.flipped = true;
    // Mirrored, row 1 reads -.####, so its run starts at column 2: 100 + 2 * 2 = 104.
    EXPECT_EQ(shape.strips()[1], (Rect{104, 54, 8, 2})) << "a mirrored row is hit where it is drawn";

    shape.extra = {{0, 0, 5, 5}};
    EXPECT_EQ(shape.strips().back(), (Rect{0, 0, 5, 5}));
}

TEST(HotspotShape, WithoutAMaskTheDrawnRectangleOrNothing) {
    HotspotShape plain;
    plain.drawn = {1, 2, 3, 4};
    EXPECT_EQ(plain.strips(), (std::vector<Rect>{{1, 2, 3, 4}}));
    EXPECT_TRUE(HotspotShape{}.strips().empty());
    EXPECT_TRUE(HotspotShape{}.path().isEmpty());

    HotspotShape outlined;
    outlined.hit = fixtureSprite();
    outlined.drawn = {0, 0, 12, 8};
    outlined.outline = std::vector<HotspotShape::Polygon>{{{0, 0}, {10, 0}, {0, 10}}};
    EXPECT_TRUE(outlined.strips().empty()) << "an outline replaces the mask";
    EXPECT_TRUE(outlined.path().contains(QPointF(2, 2)));
    EXPECT_FALSE(outlined.path().contains(QPointF(8, 8)));
}

TEST(HotspotShape, TheTransformTiltsEveryPiece) {
    HotspotShape shape;
    shape.drawn = {0, 0, 10, 10};
    shape.transform = desktop::AffineTransform::translation(100, 0);
    EXPECT_TRUE(shape.path().contains(QPointF(105, 5)));
    EXPECT_FALSE(shape.path().contains(QPointF(5, 5)));
}

// Shapes are told apart by every field, whichever order they are compared in.
TEST(HotspotShape, TwoShapesAreEqualOnlyWhenEveryFieldIs) {
    HotspotShape base;
    base.hit = fixtureSprite();
    base.drawn = {0, 0, 12, 8};
    AlphaHit clearer = *base.hit;
    clearer.alpha[2] = 0;
    struct Case {
        const char* field;
        void (*change)(HotspotShape&, const AlphaHit&);
    };
    // The outline case sets an empty list where the base has none: the two must stay distinct.
    const Case cases[] = {
        {"hit pixels", [](HotspotShape& s, const AlphaHit& other) { s.hit = other; }},
        {"no hit", [](HotspotShape& s, const AlphaHit&) { s.hit.reset(); }},
        {"drawn", [](HotspotShape& s, const AlphaHit&) { s.drawn.width = 12.5; }},
        {"flipped", [](HotspotShape& s, const AlphaHit&) { s.flipped = true; }},
        {"outline", [](HotspotShape& s, const AlphaHit&) { s.outline = std::vector<HotspotShape::Polygon>{}; }},
        {"extra", [](HotspotShape& s, const AlphaHit&) { s.extra = {{0, 0, 1, 1}}; }},
        {"transform", [](HotspotShape& s, const AlphaHit&) { s.transform = desktop::AffineTransform::rotation(0.1); }},
    };
    HotspotShape same = base;
    same.hit = AlphaHit(*base.hit);  // equal pixels in other memory
    EXPECT_EQ(base, same);
    for (const Case& c : cases) {
        HotspotShape changed = base;
        c.change(changed, clearer);
        EXPECT_NE(changed, base) << c.field;
        EXPECT_NE(base, changed) << c.field;
    }
}
