/*
 * Pins down how a picture becomes a 68 x 40 body: the colour chosen for a group of pixels, the
 * clean-up of silhouette and specks, and the scaling and placing done by base. The first steps are
 * called directly on tiny inputs; for the clean-up, bitmaps are written as rows of letters and
 * turned back into letters for comparison. base is run mostly on plain generated rectangles and
 * judged by the bounds of what is opaque. Pictures of up to 68 x 40 take another path through
 * base, and there the result of placedPixelArt is the yardstick. The tests share constants and
 * helpers but no mutable state, so they can run in any order.
 */
#include "Kettlemoor/Sprite/Making/PixelBody.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/PixelArtGrid.hpp"
#include "SpriteFixtures.hpp"

namespace kettlemoor {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
using test::frameFromRows;
using test::rowsFromFrame;

// The pixel bytes of the colours and the offsets of all of them, as samples.
struct Block {
    std::vector<std::uint8_t> px;
    // Byte offsets into px, not pixel numbers: each points at the red byte of a pixel and is
    // therefore a multiple of 4.
    std::vector<std::size_t> samples;
};

// Lays the runs one after another as opaque RGBA pixels. For example {3, black}, {7, grey} gives
// 40 bytes and the samples 0, 4, ... 36, so a run's count divided by the total is that colour's
// share.
Block block(std::initializer_list<std::pair<int, Rgb>> runs) {
    Block b;
    for (const auto& [count, colour] : runs) {
        for (int i = 0; i < count; ++i) {
            // Must come before the insert, while the size of px is still the offset at which the
            // new pixel will start.
            b.samples.push_back(b.px.size());
            b.px.insert(b.px.end(), {colour[0], colour[1], colour[2], 255});
        }
    }
    return b;
}

TEST(BlockColor, TakesTheOutlineOrTheFillByContrastAndShare) {
    const Rgb black{0, 0, 0}, grey{200, 200, 200}, red{220, 30, 30};
    struct Case {
        const char* name;
        Block samples;
        Rgb colour;
    };
    // The run lengths set the dark share: 11 of 50 pixels is 22 % and 10 of 50 is 20 %, which
    // brackets the limit. Chroma is the largest channel minus the smallest, so (191, 100, 100) has
    // 91. In the last case 110 is nearer to 200 than to 0 at first; the groups then average about
    // 63 and 170, which puts 110 nearer the dark one. The dark mean is (0 + 90 + 100 + 110) / 4 =
    // 75, where a single pass would leave 63.
    const Case cases[] = {
        {"one colour", block({{5, {12, 34, 56}}}), {12, 34, 56}},
        {"30 % black outline on grey", block({{3, black}, {7, grey}}), black},
        {"15 % black outline on grey", block({{3, black}, {17, grey}}), grey},
        {"22 % black is enough", block({{11, black}, {39, grey}}), black},
        {"20 % black is not", block({{10, black}, {40, grey}}), grey},
        {"60 % saturated red over black", block({{6, red}, {4, black}}), red},
        // Mean chroma must be above 90 for the bright half to win over an even dark share.
        {"chroma 90", block({{5, {190, 100, 100}}, {5, black}}), black},
        {"chroma 91", block({{5, {191, 100, 100}}, {5, black}}), {191, 100, 100}},
        // Low contrast (luma 100 against 130) takes the plain mean; halves round up.
        {"low contrast", block({{1, {100, 100, 100}}, {1, {130, 130, 130}}}), {115, 115, 115}},
        {"mean rounds half away", block({{1, {100, 100, 100}}, {1, {101, 101, 101}}}), {101, 101, 101}},
        // Luma 100 lies as far from 0 as from 200: a tie goes to the dark group, which then wins.
        {"tie goes dark", block({{1, black}, {1, {100, 100, 100}}, {1, grey}}), {50, 50, 50}},
        // Luma 110 joins the bright group first and moves to the dark one on the second pass.
        {"groups refined over passes",
         block({{1, black}, {1, {90, 90, 90}}, {1, {100, 100, 100}}, {1, {110, 110, 110}}, {2, grey}}), {75, 75, 75}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CustomSprite::blockColor(c.samples.px, c.samples.samples), c.colour) << c.name;
    }
}

// Offsets 0 and 4 name the two dark pixels. The pale ones at 8 and 12 are in the same buffer and
// must not affect the result.
TEST(BlockColor, ReadsOnlyTheSampledPixels) {
    Block b = block({{2, {10, 20, 30}}, {2, {250, 250, 250}}});
    EXPECT_EQ(CustomSprite::blockColor(b.px, {0, 4}), (Rgb{10, 20, 30}));
}

// Letters for both inputs and expected results; '.' has no entry and stands for a clear pixel. m,
// p and q are colours that hole filling has to produce, so they must match its arithmetic exactly:
// means are truncated, with 200 / 3 giving 66 for p and 66 / 4 giving 16 for q. A change to b, c,
// d, e, r or k means working these out again.
const test::Key bodyKey{{'a', {90, 60, 30, 255}},   {'b', {100, 0, 0, 255}}, {'c', {0, 200, 0, 255}},
                        {'d', {0, 0, 40, 255}},     {'e', {60, 60, 60, 255}}, {'s', {5, 5, 5, 255}},
                        {'m', {40, 65, 25, 255}},   {'r', {200, 0, 0, 255}},  {'x', {1, 2, 3, 255}},
                        {'p', {66, 0, 0, 255}},     {'q', {16, 0, 0, 255}},   {'k', {0, 0, 0, 255}}};

// Takes the width from the first row, so there must be at least one row and the others should be
// as long.
Bitmap bitmap(const std::vector<std::string>& rows) {
    Bitmap b(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    b.px = frameFromRows(rows, b.width, bodyKey);
    return b;
}

std::vector<std::string> drawn(const Bitmap& b) { return rowsFromFrame(b.px, b.width, b.height, bodyKey); }

TEST(CleanSilhouette, DropsLonePixelsAndFillsSmallInnerHoles) {
    struct Case {
        const char* name;
        std::vector<std::string> before, after;
    };
    // In the third case the left hole has 4 pixels and is filled, while the right one has 3 + 2 =
    // 5 and stays. The gap in the top row is a single pixel but is open to the border, so it is no
    // inner hole.
    const Case cases[] = {
        {"a pixel touching only at a corner goes",
         {"......", ".aaa..", ".aaa..", "....a.", "......"},
         {"......", ".aaa..", ".aaa..", "......", "......"}},
        // The mean of b, c, d, e is (40, 65, 25).
        {"a clear pixel between four takes their mean",
         {"aaaaa", "aabaa", "ac.da", "aaeaa", "aaaaa"},
         {"aaaaa", "aabaa", "acmda", "aaeaa", "aaaaa"}},
        {"2 x 2 filled, 5 pixels and a border notch kept",
         {"aaaaa.aaaaaa", "a..aaaaa...a", "a..aaaaa..aa", "aaaaaaaaaaaa", "aaaaaaaaaaaa"},
         {"aaaaa.aaaaaa", "aaaaaaaa...a", "aaaaaaaa..aa", "aaaaaaaaaaaa", "aaaaaaaaaaaa"}},
        // The left pixel of the hole is filled first, from r and two black neighbours (66, 0, 0);
        // the right one then counts it (16, 0, 0).
        {"filled pixels count for those filled after them",
         {"kkkkk", "kr..k", "kkkkk"},
         {"kkkkk", "krpqk", "kkkkk"}},
    };
    for (const auto& c : cases) {
        // cleanSilhouette changes its argument in place, so every case starts from a fresh bitmap.
        Bitmap b = bitmap(c.before);
        CustomSprite::cleanSilhouette(b);
        EXPECT_EQ(drawn(b), c.after) << c.name;
    }
}

TEST(CleanSilhouette, ClearedPixelsKeepTheirColourBytes) {
    Bitmap b = bitmap({"...", ".r.", "..."});
    CustomSprite::cleanSilhouette(b);
    // Bytes 16 to 19 are the centre pixel, 4 * (1 * 3 + 1). Its alpha drops to 0 while the red of
    // 200 remains, so code that reads cleared pixels has to look at alpha and not at colour.
    EXPECT_EQ((std::vector<std::uint8_t>{b.px.begin() + 16, b.px.begin() + 20}), (std::vector<std::uint8_t>{200, 0, 0, 0}));
}

TEST(Despeckle, RepaintsPixelsNoNeighbourShares) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        // Pixel numbers, y * width + x, rather than byte offsets: 4 is the centre of a 3 x 3
        // picture.
        std::set<int> keep;
        std::vector<std::string> after;
    };
    // A speck is repainted when one colour occurs at least three times among its eight neighbours.
    // In the last case the lone a has x, not a, on its left, so it turns into b; repainting in
    // place would have made x an a first and given that pixel a neighbour of its own colour.
    const Case cases[] = {
        {"three times", {"aa.", "ax.", "..."}, {}, {"aa.", "aa.", "..."}},
        {"two times", {"a..", "ax.", "..."}, {}, {"a..", "ax.", "..."}},
        {"kept", {"aa.", "ax.", "..."}, {4}, {"aa.", "ax.", "..."}},
        // a (90, 60, 30) and d (0, 0, 40) four times each: the smaller triple wins.
        {"ties go to the smaller colour", {"aad", "axd", "add"}, {}, {"aad", "add", "add"}},
        // Decisions use the body as it was: x becomes a, yet a stays a speck among three b.
        {"decided before repainting", {"a..b", "axab", "a..b"}, {}, {"a..b", "aabb", "a..b"}},
    };
    for (const auto& c : cases) {
        Bitmap b = bitmap(c.before);
        CustomSprite::despeckle(b, c.keep);
        EXPECT_EQ(drawn(b), c.after) << c.name;
    }
}

// Makes a grey rectangle in the top-left corner and leaves the rest all zero; a negative count
// means the full width or height. The grey follows alpha, 255 giving 153 and 128 giving 76, and
// alpha 0 yields a blank picture to draw on.
tessel::RGBAImage filled(int width, int height, std::uint8_t alpha, int opaqueColumns = -1, int opaqueRows = -1) {
    tessel::RGBAImage image{width, height, tessel::Frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0), true};
    for (int y = 0; y < (opaqueRows < 0 ? height : opaqueRows); ++y) {
        for (int x = 0; x < (opaqueColumns < 0 ? width : opaqueColumns); ++x) {
            const std::size_t at = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
            image.bytes[at] = image.bytes[at + 1] = image.bytes[at + 2] = static_cast<std::uint8_t>(alpha * 3 / 5);
            image.bytes[at + 3] = alpha;
        }
    }
    return image;
}

TEST(PixelBody, ScalesThePictureToTheHeightAndStandsItOnRow37Centred) {
    struct Case {
        const char* name;
        tessel::RGBAImage image;
        int height;
        CustomSprite::OpaqueBox bounds;
    };
    // Bounds are first and last column, then first and last row, all inclusive. The first case is
    // 52 - 14 + 1 = 39 columns by 37 - 4 + 1 = 34 rows, starting at column (68 - 39) / 2 = 14. A
    // square picture gets about 1.15 columns per row, which is why the 400 x 100 one, held to 52
    // columns, has 11 rows and not 13. The last two cases exceed the 68 x 40 limit by one pixel in
    // one direction.
    const Case cases[] = {
        {"square, height 34: 39 x 34", filled(100, 100, 255), 34, {14, 52, 4, 37}},
        {"height 5 is raised to 8: 9 x 8", filled(100, 100, 255), 5, {29, 37, 30, 37}},
        {"height 40 is lowered to 38: 44 x 38", filled(100, 100, 255), 40, {12, 55, 0, 37}},
        {"wide: 52 columns at most", filled(400, 100, 255), 34, {8, 59, 27, 37}},
        {"69 x 40 is scaled", filled(69, 40, 255), 34, {8, 59, 12, 37}},
        {"68 x 41 is scaled", filled(68, 41, 255), 34, {8, 59, 11, 37}},
    };
    for (const auto& c : cases) {
        const Bitmap body = CustomSprite::base(c.image, false, c.height);
        ASSERT_EQ(body.width, 68) << c.name;
        ASSERT_EQ(body.height, 40) << c.name;
        EXPECT_FALSE(body.outlined) << c.name;
        EXPECT_EQ(CustomSprite::opaqueBounds(body), c.bounds) << c.name;
    }
}

TEST(PixelBody, PlacesAFigureFromAnyCornerOfThePictureCentredOnTheFootRow) {
    for (const auto& image : {filled(100, 100, 255, 50, -1), filled(100, 100, 255, -1, 40), filled(150, 90, 255, 30, 20)}) {
        const Bitmap body = CustomSprite::base(image, false, 34);
        const auto bounds = CustomSprite::opaqueBounds(body);
        ASSERT_TRUE(bounds);
        EXPECT_EQ(bounds->maxY, 37);
        // Integer division puts the odd spare column on the right: a figure 39 wide has 14 clear
        // columns before it and 15 after.
        EXPECT_EQ(bounds->minX, (68 - (bounds->maxX - bounds->minX + 1)) / 2);
        // Walks the alpha bytes. The finished body has no partial alpha, and its clear pixels must
        // be zero in all four bytes, unlike those cleanSilhouette leaves behind.
        for (std::size_t i = 3; i < body.px.size(); i += 4) {
            ASSERT_TRUE(body.px[i] == 0 || body.px[i] == 255) << "pixel " << i / 4;
            if (body.px[i] == 0) {
                ASSERT_EQ((std::array{body.px[i - 3], body.px[i - 2], body.px[i - 1]}), (std::array<std::uint8_t, 3>{0, 0, 0}));
            }
        }
    }
}

TEST(PixelBody, CellsNeedCoverageAndAtLeastOneSolidPixel) {
    struct Case {
        std::uint8_t alpha;
        bool figure;
    };
    // 100 is under 42 % coverage; 110 is covered, but no pixel reaches alpha 128.
    const Case cases[] = {{0, false}, {100, false}, {110, false}, {128, true}};
    // Alpha 100 of 255 covers about 39 % and 110 about 43 %, one on each side of the coverage
    // limit. Without a figure the result is still a canvas of full size, equal to a new one.
    for (const auto& c : cases) {
        const Bitmap body = CustomSprite::base(filled(100, 100, c.alpha), false, 34);
        EXPECT_EQ(body.width * body.height, 68 * 40);
        EXPECT_EQ(CustomSprite::opaqueBounds(body).has_value(), c.figure) << "alpha " << int(c.alpha);
        if (!c.figure) {
            EXPECT_EQ(body, Bitmap(68, 40)) << "alpha " << int(c.alpha);
        }
    }
}

TEST(PixelBody, OddPicturesStillGiveTheCanvas) {
    struct Case {
        const char* name;
        tessel::RGBAImage image;
        bool figure;
    };
    // The thin pictures are longer than the canvas in one direction, so they go through scaling
    // and must not shrink to nothing. The third has 400 bytes where 100 x 100 pixels need 40,000;
    // it and the one without columns must give an empty canvas, with or without chibi.
    const Case cases[] = {
        {"one column", filled(1, 500, 255), true},
        {"one row", filled(500, 1, 255), true},
        {"bytes short of the size", {100, 100, tessel::Frame(400, 255), true}, false},
        {"no columns", {0, 100, {}, true}, false},
    };
    for (const auto& c : cases) {
        for (const bool chibi : {false, true}) {
            const Bitmap body = CustomSprite::base(c.image, chibi, 34);
            ASSERT_EQ(body.px.size(), 68u * 40u * 4u) << c.name;
            EXPECT_EQ(CustomSprite::opaqueBounds(body).has_value(), c.figure) << c.name;
        }
    }
}

TEST(PixelBody, PixelArtIsPlacedAsDrawn) {
    // Up to 68 x 40 the picture skips scaling and the chibi step, whatever the height.
    std::vector<std::string> rows(40, std::string(68, '.'));
    for (int y = 10; y < 30; ++y) rows[static_cast<std::size_t>(y)].replace(20, 10, 10, y < 18 ? 'r' : 'd');
    // Row 17 is the last red one, so this makes a bump two pixels wide in the colour border, a
    // detail that has to survive unchanged.
    rows[17].replace(24, 2, 2, 'd');
    const tessel::RGBAImage art{68, 40, frameFromRows(rows, 68, bodyKey), true};
    const Bitmap placed = CustomSprite::placedPixelArt(Bitmap(art));
    EXPECT_TRUE(placed.outlined);
    for (const bool chibi : {false, true}) {
        for (const int height : {8, 34}) EXPECT_EQ(CustomSprite::base(art, chibi, height), placed) << chibi << " " << height;
    }
}

TEST(PixelBody, ChibiEnlargesTheHeadBeforeScaling) {
    // 100 x 200: a head 40 wide over rows 0...49, a neck, then a body 80 wide.
    tessel::RGBAImage image = filled(100, 200, 0);
    // The end column and row are exclusive, and the stride of 100 is the width of the image above.
    // Green and blue stay 0, which makes the figure (180, 0, 0).
    const auto paint = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = 4 * (static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x));
                image.bytes[at] = 180;
                image.bytes[at + 3] = 255;
            }
        }
    };
    paint(30, 70, 0, 50);
    // The neck is 10 columns wide between a head of 40 and a body of 80; this narrowing sets the
    // figure apart from the plain block used at the end.
    paint(45, 55, 50, 60);
    paint(10, 90, 60, 200);
    const Bitmap plain = CustomSprite::base(image, false, 34);
    const Bitmap chibi = CustomSprite::base(image, true, 34);
    const auto plainBounds = CustomSprite::opaqueBounds(plain), chibiBounds = CustomSprite::opaqueBounds(chibi);
    ASSERT_TRUE(plainBounds && chibiBounds);
    // The taller picture makes the whole figure smaller, so the body below the head narrows.
    EXPECT_LT(chibiBounds->maxX - chibiBounds->minX, plainBounds->maxX - plainBounds->minX);
    EXPECT_EQ(chibiBounds->maxY, 37);
    // Rows 4 to 37 are the 34 rows asked for: chibi changes the proportions of the figure, not its
    // height or its foot row.
    EXPECT_EQ(chibiBounds->minY, 37 - 33);

    // Without a head the chibi switch changes nothing.
    const auto blob = filled(100, 200, 255);
    EXPECT_EQ(CustomSprite::base(blob, true, 34), CustomSprite::base(blob, false, 34));
}

}  // namespace
}  // namespace kettlemoor
