/*
 * Draws the rug faces and reads single pixels back, comparing them with colours worked out from
 * the same palette the faces are drawn with. In the big table, `over` computes the expected bytes,
 * `at` finds the drawn ones and `near` compares the two with a small tolerance. Probe points are
 * in canvas points with y up, on a canvas of 512 by 352 points drawn at two pixels a point. The
 * remaining tests check the pieces below the faces: centred runs, palette blending, the card's
 * shadow and the heart and star outlines.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include <QPainterPath>

#include "Kettlemoor/App/RugCloth/RugPatterns.hpp"

using namespace kettlemoor;
using desktop::Point;

namespace {

using Bytes = std::array<int, 4>;

// The premultiplied bytes of the colour laid over an opaque ground.
Bytes over(const RugColor& top, const RugColor& ground = RugColor::white()) {
    // Source-over blending on 0...1 channels, rounded to a byte at the end. Strawberry's accent
    // red is 204/255 = 0.8, so at alpha 0.32 over white it gives (0.8 * 0.32 + 1 * 0.68) * 255 =
    // 238.68, stored as 239.
    auto channel = [&](double t, double g) { return static_cast<int>(std::lround((t * top.alpha + g * (1 - top.alpha)) * 255)); };
    return {channel(top.red, ground.red), channel(top.green, ground.green), channel(top.blue, ground.blue), 255};
}

// The canvas pixel under the point (y up).
Bytes at(const tessel::RGBAImage& image, Point p) {
    // Two pixels a point, with rows counted from the top: {256, 176} is column 512, row 352.
    // Nothing is clamped, so x must stay below 512 and y above 0; y = 0 would already give row
    // 704, one past the last.
    const int col = static_cast<int>(p.x * 2), row = static_cast<int>((352 - p.y) * 2);
    const auto* px = &image.bytes[(static_cast<std::size_t>(row) * image.width + col) * 4];
    return {px[0], px[1], px[2], px[3]};
}

// Within 2 of each byte: Qt blends translucent fills in 8-bit steps.
::testing::AssertionResult near(const Bytes& actual, const Bytes& expected) {
    // Alpha is compared along with the colours, so a hole in a face fails even where the colour
    // bytes happen to match.
    for (int c = 0; c < 4; ++c) {
        if (std::abs(actual[c] - expected[c]) > 2) {
            return ::testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ", " << actual[3] << "), expected (" << expected[0] << ", "
                                                 << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

const RugPalette strawberry = RugArt::colors(FocusTheme::strawberry);

}  // namespace

TEST(RugPatterns, CentredRunsAreCentredInTheSpan) {
    struct Case {
        double low, high, step;
        std::vector<double> expected;
    };
    // As many whole steps as fit are laid out and the leftover is split between both ends. From 12
    // to 500 by 64, seven steps take 448 of 488, the other 40 leave 20 on either side, and the run
    // starts at 32. A span shorter than one step gives its middle; a reversed span or a zero step
    // gives nothing.
    const Case cases[] = {
        {12, 500, 64, {32, 96, 160, 224, 288, 352, 416, 480}},
        {0, 10, 20, {5}},
        {0, 40, 20, {0, 20, 40}},
        {10, 0, 20, {}},
        {0, 10, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RugArt::centred(c.low, c.high, c.step), c.expected) << c.low << "..." << c.high << " by " << c.step;
    }
}

TEST(RugPatterns, PaletteBlendsTheBandFromTheAccent) {
    EXPECT_EQ(strawberry.base, RugColor::hex("#FFE4EC"));
    EXPECT_EQ(strawberry.accent, RugColor::hex("#CC3F72"));
    EXPECT_EQ(strawberry.ink, RugColor::hex("#6E2A40"));
    // The band is the accent moved 55% of the way to white. Accent red is 204, which is 51 short
    // of 255, so the band's red is 204 + 28.05 = 232.05 out of 255.
    EXPECT_DOUBLE_EQ(strawberry.band.red, (204 + 51 * 0.55) / 255);
    EXPECT_DOUBLE_EQ(strawberry.band.blue, (114 + 141 * 0.55) / 255);
    EXPECT_EQ(RugArt::colors(FocusTheme::cocoa).accent, RugColor::hex("#8A5A3C"));
}

TEST(RugPatterns, EveryFaceHasItsColoursWhereTheRecipePutsThem) {
    const RugPalette& p = strawberry;
    const RugColor tint = p.accent.withAlpha(0.32);
    const Bytes tinted = over(tint);
    // The rainbow takes arcs from the accents of other themes, so these two colours stay the same
    // whichever theme is drawn. They are 35% of the way to white, unlike the palette's own band at
    // 55%.
    const auto lavenderBand = RugArt::colors(FocusTheme::lavender).accent.blendedToWhite(0.35);
    const auto cocoaBand = RugArt::colors(FocusTheme::cocoa).accent.blendedToWhite(0.35);
    using Face = std::function<tessel::RGBAImage(FocusTheme)>;
    struct Probe {
        const char* what;
        Point point;
        Bytes expected;
    };
    // The draw function is a std::function so that the plain face functions and the lambda that
    // passes no character art fit in one table.
    struct Case {
        const char* face;
        Face draw;
        std::vector<Probe> probes;
    };
    // Probes sit inside a shape, in the gap beside it, or where a run must have stopped. In the
    // check, two layers of alpha 0.32 cross and let 0.68 * 0.68 = 0.4624 of the ground through,
    // hence the expected alpha 1 - 0.68 * 0.68. In the dots, odd rows start 20 points further
    // right, at 76 instead of 56, so the dot that would follow 456 at 476 has to be absent. The
    // sparkle and the motifs are translucent and are blended over their own ground, not over
    // white.
    const Case cases[] = {
        {"diamonds", RugArt::diamonds,
         {{"centre", {256, 176}, over(p.base)},
          {"middle rhombus", {296, 176}, over(p.accent)},
          {"outer rhombus", {346, 176}, over(p.ink)},
          {"frame", {22, 176}, over(p.accent)},
          {"inner line", {40, 176}, over(p.ink)},
          {"first small rhombus", {70, 62}, over(p.ink)},
          {"second small rhombus", {116.5, 290}, over(p.ink)},
          {"between small rhombi", {93, 62}, over(p.base)}}},
        {"stripes", RugArt::stripes,
         {{"border", {6, 176}, over(p.accent)},
          {"first stripe", {32, 176}, over(p.band)},
          {"ground", {50, 176}, over(p.base)},
          {"pinstripe", {64, 176}, over(p.accent)},
          {"last stripe", {480, 176}, over(p.band)},
          {"the last pinstripe is clipped", {499.75, 176}, over(p.base)}}},
        {"check", RugArt::check,
         {{"white", {40, 88}, over(RugColor::white())},
          {"vertical band", {20, 88}, tinted},
          {"horizontal band", {40, 110}, tinted},
          {"crossing", {20, 110}, over(p.accent.withAlpha(1 - 0.68 * 0.68))}}},
        {"dots", RugArt::dots,
         {{"first dot", {56, 56}, over(RugColor::white())},
          {"between dots", {76, 56}, over(p.band)},
          {"odd rows move right", {76, 96}, over(RugColor::white())},
          {"last dot of an even row", {456, 56}, over(RugColor::white())},
          {"no dot beyond the span", {476, 96}, over(p.band)}}},
        {"hearts", RugArt::hearts,
         {{"even row", {49, 61}, over(p.accent)},
          {"odd row", {72, 107}, over(p.band)},
          {"last of an even row", {463, 61}, over(p.accent)},
          {"no heart beyond the span", {486, 107}, over(p.base)},
          {"ground", {60, 84}, over(p.base)}}},
        {"stars", RugArt::stars,
         {{"white star", {53, 60}, over(RugColor::white())},
          {"band star", {111, 60}, over(p.band)},
          {"sparkle", {82, 89}, over(RugColor::white(0.55), p.ink)},
          {"no star beyond the span", {488, 118}, over(p.ink)},
          {"ground", {82, 60}, over(p.ink)}}},
        {"rainbow", RugArt::rainbow,
         {{"outermost band", {256, 259}, over(lavenderBand)},
          {"innermost band", {256, 127}, over(cocoaBand)},
          {"inside the arcs", {256, 92}, over(RugColor::white())},
          {"cloud", {106, 40}, over(p.base)},
          {"border", {256, 6}, over(p.accent)}}},
        {"character card without art", [](FocusTheme t) { return RugArt::characterFace(t, std::nullopt); },
         {{"band", {5, 5}, over(p.band)},
          {"ground", {256, 40}, over(p.base)},
          {"heart motif", {46, 50}, over(p.accent.withAlpha(0.3), p.base)},
          {"paw motif", {74, 48}, over(p.accent.withAlpha(0.3), p.base)},
          {"no motif beside the card", {74, 176}, over(p.base)},
          {"card", {150, 176}, over(RugColor::white())},
          {"card rim", {256, 76}, over(p.band)},
          {"big heart", {256, 176}, over(p.accent)},
          {"no shadow above the card", {256, 285}, over(p.base)}}},
    };
    for (const auto& c : cases) {
        const auto image = c.draw(FocusTheme::strawberry);
        // The size must be right before any probe runs, because `at` computes byte positions from
        // it without a bounds check.
        ASSERT_EQ(image.width, 1024) << c.face;
        ASSERT_EQ(image.height, 704) << c.face;
        for (const auto& probe : c.probes) EXPECT_TRUE(near(at(image, probe.point), probe.expected)) << c.face << ": " << probe.what;
    }
}

// With y up, y = 70 lies just under the card, whose rim is probed at y = 76 in the table above.
// That table also checks that y = 285, above the card, keeps the plain base.
TEST(RugPatterns, TheCardCastsItsShadowDownward) {
    const auto face = RugArt::characterFace(FocusTheme::strawberry, std::nullopt);
    const Bytes ground = over(strawberry.base);
    const Bytes below = at(face, {256, 70});
    // Green tells the two colours apart best: 228 in the base and 63 in the accent. The shadow has
    // to darken it by more than 8 yet stay above the full accent, so it must be there but soft.
    EXPECT_LT(below[1], ground[1] - 8);
    EXPECT_GT(below[1], over(strawberry.accent, strawberry.base)[1]);
}

TEST(RugPatterns, ShapesFollowTheirRecipes) {
    // The heart is built with y up and its tip at the bottom. Qt calls the smallest y of a
    // rectangle its top, so top() is the tip here, one full size below the centre.
    const QPainterPath h = RugArt::heart({0, 0}, 10);
    EXPECT_TRUE(h.contains(QPointF(0, 0)));
    EXPECT_TRUE(h.contains(QPointF(-5, 6)));
    EXPECT_FALSE(h.contains(QPointF(0, 8)));  // the dip between the lobes
    EXPECT_NEAR(h.boundingRect().top(), -10, 1e-9);

    const QPainterPath s = RugArt::star({0, 0}, 10);
    // The path begins on the upper point at the full radius and alternates with inner vertices at
    // 0.45 of it, so 4.5 for a radius of 10. Closing adds a line back to the start, which makes
    // the eleventh element. Straight below the centre lies an inner vertex, so (0, -8) is beyond
    // the outline.
    EXPECT_EQ(s.elementCount(), 11);  // ten vertices and the close
    EXPECT_NEAR(s.elementAt(0).x, 0, 1e-9);
    EXPECT_NEAR(s.elementAt(0).y, 10, 1e-9);
    EXPECT_NEAR(std::hypot(s.elementAt(1).x, s.elementAt(1).y), 4.5, 1e-9);
    EXPECT_FALSE(s.contains(QPointF(0, -8)));  // between the two lower points
}
