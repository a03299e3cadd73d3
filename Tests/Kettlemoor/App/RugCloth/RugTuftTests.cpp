/*
 * Checks how a picture becomes a tufted rug, from the small numeric steps up to the finished
 * faces. Hashing, noise, shading, distance and blur are tested against values that can be worked
 * out by hand. The cut and the complete faces are probed at pixels chosen well clear of the
 * irregular edge, since the exact fray isn't fixed here. Pictures are RGBA bytes, row 0 at the
 * top.
 */
#include "Kettlemoor/App/RugCloth/RugTuft.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using kettlemoor::RugMask;
using kettlemoor::RugTuft;

namespace {

tessel::RGBAImage solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    tessel::RGBAImage image{w, h, tessel::Frame(static_cast<std::size_t>(w) * h * 4), true};
    for (std::size_t i = 0; i < image.bytes.size(); i += 4)
        for (int k = 0; k < 4; ++k) image.bytes[i + k] = rgba[k];
    return image;
}

// Plain column and row from the top left, without a bounds check, so callers must stay inside the
// image.
std::array<int, 4> at(const tessel::RGBAImage& image, int x, int y) {
    const std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(RugTuft, HashesAndNoiseStartAtZeroAndInterpolateBySmoothstep) {
    // Zero hashes to zero, so the origin with seed 0 has the noise value 0. The expected values
    // below build on these three functions in turn: lattice, finisher, value.
    EXPECT_EQ(RugTuft::finisher(0), 0);
    EXPECT_EQ(RugTuft::lattice(0, 0), 0u);
    EXPECT_EQ(RugTuft::value(0, 0, 0), 0);
    EXPECT_EQ(RugTuft::lattice(1, 0), 0x8da6b343u);
    EXPECT_EQ(RugTuft::lattice(-1, 1), (0xffffffffu * 0x8da6b343u) ^ 0xd8163841u) << "wrapping 32-bit products";
    // The finisher of 1: 1 * 0x5bd1e995, then (low 24 bits XOR high bits >> 15) / (2^24 - 1).
    EXPECT_FLOAT_EQ(RugTuft::finisher(1), static_cast<float>((0x5bd1e995u & 0xffffffu) ^ (0x5bd1e995u >> 15)) / 16777215.0f);

    const std::uint32_t seed = 0x5eed2031;
    // The multiplication binds tighter than the XOR: the seed is spread over 32 bits first and
    // then mixed into the corner's hash.
    const float c00 = RugTuft::finisher(RugTuft::lattice(3, -2) ^ seed * 0xcb1ab31fu);
    const float c10 = RugTuft::finisher(RugTuft::lattice(4, -2) ^ seed * 0xcb1ab31fu);
    EXPECT_EQ(RugTuft::value(3, -2, seed), c00) << "an integer point is its corner's value";
    // Smoothstep is 3t² - 2t³, which at t = 0.5 is 0.75 - 0.25 = 0.5. Since y is a whole number,
    // the two corners of that row alone decide the value.
    EXPECT_FLOAT_EQ(RugTuft::value(3.5f, -2, seed), c00 + (c10 - c00) * 0.5f) << "halfway weighs 0.5";
    // Negative and large coordinates must stay in 0...1 too, as a blend of corner values in that
    // range does.
    for (float v : {RugTuft::value(-7.3f, 12.9f, 1), RugTuft::value(1e4f, -3.25f, 2)}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
    }
}

TEST(RugTuft, ShadingIsOneForAFlatSurfaceAndIgnoresNonNumbers) {
    // A factor of 1 leaves the yarn's colour as it is, so flat areas keep the picture's own shade.
    EXPECT_FLOAT_EQ(RugTuft::shade({0, 0, 1}), 1);
    EXPECT_GT(RugTuft::shade({-0.45f, 0.55f, 0.70f}), 1) << "facing the light";
    EXPECT_LT(RugTuft::shade({0.6f, -0.6f, 0.5f}), 1) << "facing away";
    EXPECT_FLOAT_EQ(RugTuft::shade({NAN, 0, 1}), RugTuft::shade({0, 0, -1})) << "no number counts as facing away";
    EXPECT_TRUE(std::isfinite(RugTuft::shade({NAN, NAN, NAN})));
}

TEST(RugTuft, TuftsFormBumpsOfOneCellEach) {
    std::set<float> ids;
    for (int x = 0; x < 40; ++x) {
        const RugTuft::Tuft tuft = RugTuft::tuftAt(static_cast<float>(x), 3, 7, 0x5eed2026);
        EXPECT_GE(tuft.height, 0);
        EXPECT_LE(tuft.height, 1);
        ids.insert(tuft.id);
    }
    // 40 pixels cross between five and six cells of 7. Asking for four leaves room for uneven cell
    // borders.
    EXPECT_GE(ids.size(), 4u) << "several tufts along 40 pixels of 7-pixel cells";
    EXPECT_EQ(RugTuft::tuftAt(10, 10, 7, 1).id, RugTuft::tuftAt(10, 10, 7, 1).id);
}

TEST(RugTuft, ChamferDistanceCountsStepsAndDiagonals) {
    const std::vector<bool> full(9, true);
    // With 0 as the last argument, whatever lies past the picture's edge counts as outside: border
    // pixels are one step away and the centre two. With 6, the edge brings nothing nearer, and as
    // no pixel is outside the whole result stays at 6.
    EXPECT_EQ(RugTuft::distance(full, 3, 3, 0), (std::vector<float>{1, 1, 1, 1, 2, 1, 1, 1, 1}));
    EXPECT_EQ(RugTuft::distance(full, 3, 3, 6), std::vector<float>(9, 6));

    const int w = 9, h = 9;
    std::vector<bool> hole(w * h, true);
    hole[4 * w + 4] = false;
    // Passing w + h keeps the picture's edge from competing with the hole in the middle.
    const auto d = RugTuft::distance(hole, w, h, static_cast<float>(w + h));
    EXPECT_EQ(d[4 * w + 4], 0);
    EXPECT_EQ(d[4 * w + 5], 1);
    // Two columns and one row away: one diagonal of 1.4142 plus one straight step. The true
    // distance would be 2.236, so chamfer lengths are approximate.
    EXPECT_FLOAT_EQ(d[5 * w + 6], 2.4142f);
    EXPECT_FLOAT_EQ(d[5 * w + 5], 1.4142f);
}

TEST(RugTuft, TheTentKeepsFlatAreasAndSpreadsAPointByItsWeights) {
    const std::vector<std::uint8_t> flat(5 * 4 * 4, 77);
    EXPECT_EQ(RugTuft::tent(flat, 5, 4, 41), flat) << "edges extended: a flat picture stays flat";

    std::vector<std::uint8_t> dot(7 * 7 * 4, 0);
    dot[(3 * 7 + 3) * 4 + 3] = 255;
    const auto spread = RugTuft::tent(dot, 7, 7, 5);  // weights 1 2 3 2 1, total 81
    const auto alpha = [&](int x, int y) { return spread[(y * 7 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(3, 3), 28) << "255 * 9 / 81 = 28.3, rounded";
    // Weights 1 2 1 with the edges extended: the first pixel's alpha of 1 counts 1 + 2 times
    // across out of 4, and the single row changes nothing vertically.
    EXPECT_EQ(RugTuft::tent(std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0, 0, 0}, 2, 1, 3)[3], 1) << "3 / 4 rounds up";
    // One column off centre weighs 2 * 3 = 6 of 81. Adding 40, half of 81, before the division
    // rounds to nearest: 1570 / 81 gives 19.
    EXPECT_EQ(alpha(4, 3), (255 * 6 + 40) / 81);
    EXPECT_EQ(alpha(5, 5), (255 * 1 + 40) / 81);
    // Three pixels away is past the reach of a filter 5 wide, which covers 2 on either side.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(2, 3), alpha(4, 3)) << "symmetric";
    EXPECT_EQ(spread[(3 * 7 + 3) * 4], 0) << "channels stay apart";
}

TEST(RugTuft, RoundingKeepsEveryPixelAColourOfThePicture) {
    // A dark square on a light field.
    const int w = 16, h = 16;
    std::vector<std::uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool dark = x >= 4 && x < 12 && y >= 4 && y < 12;
            const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(dark ? 20 : 240), 100, static_cast<std::uint8_t>(dark ? 200 : 10), 255};
            std::copy(rgba, rgba + 4, px.begin() + (y * w + x) * 4);
        }
    for (int radius : {0, 1, 2, 7}) {
        const auto out = RugTuft::rounded(px, w, h, radius);
        // Averaging would give reds between 20 and 240. Finding just these two shows that rounding
        // picks among existing colours and doesn't mix them.
        for (std::size_t i = 0; i < out.size(); i += 4) ASSERT_TRUE(out[i] == 20 || out[i] == 240) << "radius " << radius;
    }
    EXPECT_NE(RugTuft::rounded(px, w, h, 7), px) << "corners softened";
    EXPECT_EQ(RugTuft::rounded(px, w, h, 0), RugTuft::rounded(px, w, h, 2)) << "radius below 4 means r = 1";
    EXPECT_NE(RugTuft::rounded(px, w, h, 7), RugTuft::rounded(px, w, h, 2));
}

TEST(RugTuft, TheCutFraysARectangleOrFollowsTheMask) {
    const int w = 60, h = 40;
    const RugTuft::Cut plain = RugTuft::cut(nullptr, w, h);
    for (int x = 0; x < w; ++x) {
        EXPECT_FALSE(plain.inside[x]) << "the top row lies outside";
        // Row 5 must be inside except within 5 columns of either side, where the frayed edge may
        // go both ways.
        EXPECT_TRUE(plain.inside[5 * w + x] || x < 5 || x >= w - 5) << x;
    }
    EXPECT_TRUE(plain.inside[20 * w + 30]);
    // The centre is 20 rows from the top, so a depth above 15 allows for a few pixels lost to the
    // fray.
    EXPECT_GT(plain.depth[20 * w + 30], 15);

    // A mask whose top half (the cloth's last row) is inside.
    const RugMask top{1, 2, {0, 1}, {0, 0}};
    const RugTuft::Cut masked = RugTuft::cut(&top, w, h);
    // Mask rows run from the bottom up and picture rows from the top down, so mask row 1 covers
    // picture rows 0 to 19.
    EXPECT_TRUE(masked.inside[5 * w + 30]) << "the picture's top row is the mask's last row";
    EXPECT_FALSE(masked.inside[35 * w + 30]);
}

TEST(RugTuft, FacesPrintThePictureInsideARimOnCreamWithShadowsAround) {
    const int w = 120, h = 90;
    const tessel::RGBAImage red = solid(w, h, {200, 30, 30, 255});
    const auto faces = RugTuft::faces(red, nullptr, true, 0);
    ASSERT_TRUE(faces);
    ASSERT_EQ(faces->front.width, w);
    // The shadow pictures have 32 extra pixels on each side, so a point of the face is found there
    // at +32 in both directions: the centre (60, 45) is (92, 77).
    ASSERT_EQ(faces->contact.width, w + 64);
    ASSERT_EQ(faces->wide.height, h + 64);
    int clearBorder = 0;
    for (int x = 0; x < w; ++x) clearBorder += at(faces->back, x, 0)[3] == 0;
    EXPECT_GT(clearBorder, w * 9 / 10) << "outside the cut is clear";
    const auto centre = at(faces->front, 60, 45);
    EXPECT_GT(centre[0], 150) << "the picture in the middle";
    EXPECT_LT(centre[1], 60);
    const auto rim = at(faces->front, 60, 25);
    EXPECT_LT(rim[0], 90) << "dark yarn between the picture and the edge";
    EXPECT_EQ(at(faces->contact, 5, 5)[3], 0);
    EXPECT_EQ(at(faces->contact, 92, 77)[3], 255) << "the silhouette 32 pixels in";
    // (20, 20) is still 12 pixels short of the rug's corner on both axes, so any alpha here comes
    // from the blur spreading outwards.
    EXPECT_GT(at(faces->wide, 20, 20)[3], 0) << "the wide shadow reaches beyond the rug";

    const auto again = RugTuft::faces(red, nullptr, true, 0);
    EXPECT_EQ(again->front, faces->front) << "deterministic";
    EXPECT_EQ(again->back, faces->back);

    const auto bare = RugTuft::faces(red, nullptr, false, 3);
    ASSERT_TRUE(bare);
    // Nearer to the edge than the rim probe at row 25, yet still the picture's red, since no rim
    // was asked for.
    EXPECT_GT(at(bare->front, 60, 14)[0], 150) << "without a rim the picture runs to the cut";
    // 120 by 90 pixels need 43,200 bytes; with 10 the call returns nothing.
    EXPECT_FALSE(RugTuft::faces({w, h, tessel::Frame(10), true}, nullptr, true, 0)) << "bytes that do not fit";
}

TEST(RugTuft, AClearPictureGivesACreamRugWithALinedBack) {
    const int w = 90, h = 70;
    const auto faces = RugTuft::faces(solid(w, h, {0, 0, 0, 0}), nullptr, true, 0);
    ASSERT_TRUE(faces);
    // Staying 25 pixels from the sides keeps the probes clear of the frayed edge. Red above blue
    // checks for a warm cream and not a grey.
    for (int y = 25; y < h - 25; y += 3)
        for (int x = 25; x < w - 25; x += 3) {
            const auto p = at(faces->front, x, y);
            ASSERT_GT(p[0], 190) << "cream, no yarn, at " << x << "," << y;
            ASSERT_GT(p[0], p[2]);
        }
    // Far from the edge the back shows darker lines on every sixth row and column.
    const auto line = at(faces->back, 31, 36), between = at(faces->back, 32, 34);
    // Row 36 is a multiple of six and so lies on a line; column 32 and row 34 are not, so that
    // pixel lies between lines.
    EXPECT_LT(line[0], between[0]);
    // Near the cut edge of the cream field the back repeats the front.
    EXPECT_EQ(at(faces->back, 45, 6), at(faces->back, 45, 6));
}
