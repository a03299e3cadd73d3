/*
 * Draws small fixture bodies, passes them through motions, render, mirrored, frames and halved,
 * and compares the resulting pixels with expected pictures written as text. The red and green of a
 * body pixel name the source row and column it came from, and symbol turns those bytes back into
 * letters, so an expected string shows which source pixel landed where. The reading helpers take
 * raw bytes and a width, which lets them serve a Bitmap, a finished Frame and a halved frame
 * alike. The tests go from single motions and effects to whole frame sets and then to the halved
 * size. They share constants but no changing state, so their order does not matter.
 */
#include "Kettlemoor/Sprite/Making/PixelSpriteFrames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kettlemoor::CustomSprite {
namespace {

using tessel::DogPose;
using tessel::Frame;
using Picture = std::vector<std::string>;

// The ink has 3 in its blue byte and the rim 255 or 150, so this value together with full alpha
// tells a body pixel from those. A new fixture colour with blue 7 and alpha 255 would be read as
// body.
constexpr std::uint8_t bodyMark = 7;  // the blue byte of every fixture body pixel
constexpr RGBA ink{1, 2, 3, 255};     // the outline colour handed to render

// A 68 x 40 body filled over the box. Its pixels carry letters: red is 'a' for the box's top row,
// 'b' for the next and so on; green the same for columns.
Bitmap body(const OpaqueBox& box) {
    Bitmap bitmap(canvasWidth, canvasHeight);
    for (int y = box.minY; y <= box.maxY; ++y) {
        for (int x = box.minX; x <= box.maxX; ++x) {
            const std::size_t at = (std::size_t(y) * canvasWidth + std::size_t(x)) * 4;
            bitmap.px[at] = std::uint8_t('a' + y - box.minY);
            bitmap.px[at + 1] = std::uint8_t('a' + x - box.minX);
            bitmap.px[at + 2] = bodyMark;
            bitmap.px[at + 3] = 255;
        }
    }
    return bitmap;
}

// Overwrites all four channels without blending. Nothing checks the point: an x past the width
// would land on the next row, so callers must stay inside the bitmap.
void put(Bitmap& bitmap, int x, int y, const RGBA& colour) {
    std::copy(colour.begin(), colour.end(), bitmap.px.begin() + (y * bitmap.width + x) * 4);
}

// The width is the stride of the buffer, 68 for a full frame and 34 for a halved one; a wrong
// width reads other pixels without any error.
RGBA at(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

enum class Letters { byRow, byColumn, body };

// One character per pixel: body pixels by their letter (or 'B'), the drawn colours by symbol.
char symbol(const RGBA& p, Letters letters) {
    // Alpha is tested before the colours, so a fully transparent pixel reads as clear whatever its
    // colour bytes hold.
    if (p[3] == 0) return '.';
    if (p[2] == bodyMark && p[3] == 255) return letters == Letters::body ? 'B' : char(letters == Letters::byRow ? p[0] : p[1]);
    if (p == ink) return 'o';
    // The rim comes in two forms: white at alpha 150 straight from render, and 150 in all four
    // channels once frames has premultiplied it.
    if (p == RGBA{255, 255, 255, 150} || p == RGBA{150, 150, 150, 150}) return 'r';
    if (p == speedLine) return '-';
    if (p == sweatLight) return 'L';
    if (p == sweatDark) return 'D';
    if (p == zColor) return 'z';
    // A colour none of the tests above knows shows up as a question mark, so a wrong blend fails
    // the comparison instead of passing for a clear pixel.
    return '?';
}

// Both corners are included: rows 29 to 38 give ten strings. Most expected pictures take in a
// clear margin, so that a stray pixel just outside the figure also fails.
Picture picture(const std::vector<std::uint8_t>& px, int width, int x0, int y0, int x1, int y1,
                Letters letters = Letters::body) {
    Picture rows;
    for (int y = y0; y <= y1; ++y) {
        std::string& row = rows.emplace_back();
        for (int x = x0; x <= x1; ++x) row += symbol(at(px, width, x, y), letters);
    }
    return rows;
}

Picture picture(const Bitmap& frame, int x0, int y0, int x1, int y1, Letters letters = Letters::body) {
    return picture(frame.px, frame.width, x0, y0, x1, y1, letters);
}

// The box of the body pixels alone (no outline, rim or effect).
std::optional<OpaqueBox> bodyBox(const std::vector<std::uint8_t>& px, int width, int height) {
    std::optional<OpaqueBox> box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGBA p = at(px, width, x, y);
            if (p[2] != bodyMark || p[3] != 255) continue;
            // The first body pixel starts a box of one pixel and later ones widen it. OpaqueBox is
            // filled in the order minX, maxX, minY, maxY, both x values first, and the box
            // literals in the tests follow that.
            box = box ? OpaqueBox{std::min(box->minX, x), std::max(box->maxX, x), std::min(box->minY, y), std::max(box->maxY, y)}
                      : OpaqueBox{x, x, y, y};
        }
    }
    return box;
}

// Checks the colour bytes as well as alpha, so a transparent pixel with leftover colour does not
// count as clear.
bool allClear(const std::vector<std::uint8_t>& px) {
    return std::all_of(px.begin(), px.end(), [](std::uint8_t byte) { return byte == 0; });
}

// Eight columns by eight rows, so its rows and its columns both read a to h. Many expected
// positions below are measured from its edges at 30 and 37.
const OpaqueBox square{30, 37, 30, 37};

// The body over the box, with its bottom row carried on to the canvas's right edge.
Bitmap reachingRightEdge(const OpaqueBox& box) {
    Bitmap bitmap = body(box);
    // The tail widens the box to column 67 but stays on the bottom row, so the space at the upper
    // right, where drops and z are drawn, is still clear.
    for (int x = box.maxX + 1; x < canvasWidth; ++x) put(bitmap, x, box.maxY, {1, 1, bodyMark, 255});
    return bitmap;
}

TEST(PixelSpriteMotions, EveryPoseHasItsFrameCount) {
    std::vector<std::size_t> counts;
    for (DogPose pose : tessel::allCases<DogPose>()) counts.push_back(motions(pose).size());
    // The counts follow the order of allCases, which is also the order of the lists in a frame
    // set: lying is at index 0 and slowWalk at 1.
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 4, 4, 4, 4, 6, 6}));
    EXPECT_EQ(motions(DogPose::run)[0], (Motion{0, 0, 4, 0, 2, 88, 110, true, false, false, 0}));
    EXPECT_EQ(motions(DogPose::exhausted)[3], (Motion{-2, 0, 0, 0, 0, 100, 100, false, true, false, 3}));
}

TEST(PixelSpriteRender, MovesTheBodyAsEachMotionSays) {
    struct Case {
        DogPose pose;
        std::size_t frame;
        OpaqueBox box;
    };
    // For run frame 0, 88 per cent of 8 rows is 7.04, so seven rows stay and the top moves from 30
    // to 31. For run frame 2, 104 per cent is 8.32, still eight rows, so the height does not
    // change and the box is just lifted from 30-37 to 27-34.
    const Case cases[] = {
        {DogPose::slowWalk, 0, {30, 37, 30, 37}},
        {DogPose::lying, 1, {30, 37, 28, 37}},      // the upper half breathes in by two rows
        {DogPose::walk, 1, {30, 39, 28, 35}},       // two rows up, the top row leaning right
        {DogPose::run, 0, {30, 41, 31, 37}},        // 88 per cent high on the same lowest row
        {DogPose::run, 2, {30, 41, 27, 34}},        // 104 per cent high, three rows up
        {DogPose::exhausted, 1, {32, 39, 30, 37}},
        {DogPose::exhausted, 3, {28, 35, 30, 37}},
    };
    for (const auto& c : cases) {
        // Without rim or rings the frame holds the moved body and its effects; bodyBox skips the
        // effects because their colours lack the body mark.
        const Bitmap frame = render(body(square), motions(c.pose)[c.frame], ink, false, 0);
        EXPECT_EQ(bodyBox(frame.px, frame.width, frame.height), c.box) << int(c.pose) << " frame " << c.frame;
        EXPECT_FALSE(frame.outlined);
    }
}

TEST(PixelSpriteRender, PicksSourceRowsWithHalvesAwayFromZero) {
    struct Case {
        const char* what;
        Motion motion;
        int fromRow;
        std::string rows;  // the source row shown on each canvas row from fromRow to 37
    };
    // The strings fit this rule: a canvas row n above the bottom shows the source row n * 100 /
    // squash above it, rounded. At 80 the row two up asks for 2.5, which becomes 3 and shows e, so
    // f is skipped. The sixth row up asks for 7.5, becomes 8 and lies outside the body, so six
    // rows remain. Squash 70 also leaves six, but picks other rows.
    const Case cases[] = {
        {"unchanged", {}, 30, "abcdefgh"},
        {"breath repeats the middle row", {.breath = 2}, 28, "abcdddefgh"},
        {"squash 88 keeps seven rows", {.squash = 88}, 31, "abcefgh"},
        {"squash 80 rounds 2.5 up", {.squash = 80}, 32, "bcdegh"},
        {"squash 70 presses to six rows", {.squash = 70}, 32, "abdegh"},
    };
    for (const auto& c : cases) {
        const Bitmap frame = render(body(square), c.motion, ink, false, 0);
        std::string shown;
        // Starts one row above the body, where a clear pixel is expected; that is the dot put
        // before the rows below. It catches a body that comes out one row too tall.
        for (int y = c.fromRow - 1; y <= 37; ++y) shown += symbol(at(frame.px, canvasWidth, 33, y), Letters::byRow);
        EXPECT_EQ(shown, "." + c.rows) << c.what;
    }
}

TEST(PixelSpriteRender, StretchesAboutTheMiddleColumn) {
    const Bitmap frame = render(body({30, 41, 30, 37}), {.stretch = 110}, ink, false, 0);
    // The picture fits scaling about column 35. Column 30 lies 5 to the left, 5 / 1.1 is 4.5 and
    // rounds to 5, so it shows a, and so does column 29 with 5.45. On the other side columns 40
    // and 41 both show k. Twelve columns become fourteen, 29 to 42.
    EXPECT_EQ(picture(frame, 28, 30, 43, 30, Letters::byColumn), Picture{".aabcdefghijkkl."});
}

TEST(PixelSpriteRender, LeansTheUpperHalfOnly) {
    const Bitmap frame = render(body(square), {.lean = 4}, ink, false, 0);
    // From the top row down the shifts are 4, 2, 1 and 0 columns. They fit 4 * d / 3 for a row d
    // above row 33, cut to a whole number: d = 2 gives 2.67 and shifts by 2, where rounding would
    // give 3. From row 33 down the body stands still.
    EXPECT_EQ(picture(frame, 29, 29, 42, 38), (Picture{
                                                  "..............",
                                                  ".....BBBBBBBB.",
                                                  "...BBBBBBBB...",
                                                  "..BBBBBBBB....",
                                                  ".BBBBBBBB.....",
                                                  ".BBBBBBBB.....",
                                                  ".BBBBBBBB.....",
                                                  ".BBBBBBBB.....",
                                                  ".BBBBBBBB.....",
                                                  "..............",
                                              }));
}

TEST(PixelSpriteRender, StepLiftsTheFeetOfOneHalf) {
    const Bitmap tall = body({30, 37, 22, 37});
    struct Case {
        int step;
        Picture rows;  // canvas rows 32 to 38
    };
    // The body has rows a to p, with p on canvas row 37. A positive step lifts the lowest rows of
    // columns 30 to 32, so o and p cover m and n and two clear rows open under that foot; a
    // negative one does the same to columns 33 to 37. A step of 5 lifts no further than 2 here.
    const Case cases[] = {
        {2, {"kkkkkkkk", "llllllll", "ooommmmm", "pppnnnnn", "...ooooo", "...ppppp", "........"}},
        {-2, {"kkkkkkkk", "llllllll", "mmmooooo", "nnnppppp", "ooo.....", "ppp.....", "........"}},
        {5, {"kkkkkkkk", "llllllll", "ooommmmm", "pppnnnnn", "...ooooo", "...ppppp", "........"}},
    };
    for (const auto& c : cases) {
        const Bitmap frame = render(tall, {.step = c.step}, ink, false, 0);
        EXPECT_EQ(picture(frame, 30, 32, 37, 38, Letters::byRow), c.rows) << "step " << c.step;
    }
}

TEST(PixelSpriteRender, DrawsEachRingAroundThePreviousOneAndTheRimOutside) {
    const Bitmap small = body({10, 12, 10, 12});
    // The two rings also fill the diagonal corners, so the 3 x 3 body grows to a full 7 x 7
    // square. The rim takes the pixels straight beside that square and leaves its corners clear.
    EXPECT_EQ(picture(render(small, {}, ink, true, 2), 6, 6, 16, 16), (Picture{
                                                                            "...........",
                                                                            "..rrrrrrr..",
                                                                            ".rooooooor.",
                                                                            ".rooooooor.",
                                                                            ".rooBBBoor.",
                                                                            ".rooBBBoor.",
                                                                            ".rooBBBoor.",
                                                                            ".rooooooor.",
                                                                            ".rooooooor.",
                                                                            "..rrrrrrr..",
                                                                            "...........",
                                                                        }));
    const Picture bare{"...........", ".....B.....", "...........", "...........", "...........",
                       "...........", "...........", "...........", "...........", "...........", "..........."};
    // A single pixel with no rings and no rim comes through alone; with a ring count of zero
    // nothing may grow around it.
    Bitmap dot(canvasWidth, canvasHeight);
    put(dot, 11, 7, {5, 5, bodyMark, 255});
    EXPECT_EQ(picture(render(dot, {}, ink, false, 0), 6, 6, 16, 16), bare);

    Bitmap placed = small;
    placed.outlined = true;  // pixel art brings its own outline: rings are left out, the rim is not
    EXPECT_EQ(picture(render(placed, {}, ink, true, 2), 8, 8, 14, 14), (Picture{
                                                                            ".......",
                                                                            "..rrr..",
                                                                            ".rBBBr.",
                                                                            ".rBBBr.",
                                                                            ".rBBBr.",
                                                                            "..rrr..",
                                                                            ".......",
                                                                        }));
}

TEST(PixelSpriteRender, OnlyFullyOpaquePixelsAreDrawnOrGrowRings) {
    Bitmap faint = body({10, 12, 10, 12});
    put(faint, 11, 11, {9, 9, bodyMark, 254});
    put(faint, 20, 20, {9, 9, bodyMark, 100});  // visible, so it widens the box, but never drawn
    const Bitmap frame = render(faint, {}, ink, false, 1);
    // The pixel of alpha 254 in the middle is left out of the body, and the ring then fills the
    // hole because its neighbours are fully opaque. The ring is thus not limited to the outside of
    // the figure.
    EXPECT_EQ(picture(frame, 9, 9, 13, 13), (Picture{"ooooo", "oBBBo", "oBoBo", "oBBBo", "ooooo"}));
    EXPECT_EQ(picture(frame, 19, 19, 21, 21), (Picture{"...", "...", "..."}));
}

TEST(PixelSpriteRender, SpeedLinesRunLeftOfTheBody) {
    struct Case {
        OpaqueBox box;
        int phase;
        std::vector<std::pair<int, std::string>> rows;  // canvas row, columns 0 to 31
    };
    const std::string clear(17, '.');
    // For the square, phase 0 draws lines of 6, 8 and 6 pixels on rows 31, 33 and 35, and phase 1
    // leaves row 35 empty. A body starting at column 3 leaves room for no more than the end of
    // each line, and one at column 0 for none, so nothing may wrap round to the row above.
    const Case cases[] = {
        {square, 0, {{31, clear + "......------.BB"}, {33, clear + "..--------...BB"}, {35, clear + "......------.BB"}}},
        {square, 1, {{31, clear + "....------...BB"}, {33, clear + "....--------.BB"}, {35, clear + ".............BB"}}},
        {{3, 10, 30, 37}, 0, {{31, "--.BBBBBBBB...................."}, {33, "-..BBBBBBBB...................."}}},
        {{0, 7, 30, 37}, 0, {{31, "BBBBBBBB........................"}, {33, "BBBBBBBB........................"}}},
    };
    for (const auto& c : cases) {
        const Bitmap frame = render(body(c.box), {.speedLines = true, .phase = c.phase}, ink, false, 0);
        for (const auto& [row, expected] : c.rows) {
            // The length of the expected string sets how many columns are cut out, and the row is
            // read from column 0.
            EXPECT_EQ(picture(frame, 0, row, int(expected.size()) - 1, row)[0], expected)
                << "box from " << c.box.minX << ", phase " << c.phase << ", row " << row;
        }
    }
}

TEST(PixelSpriteRender, SweatDropsSitAtTheUpperRightWithoutCoveringTheBody) {
    const Bitmap frame = render(body(square), {.sweat = true}, ink, false, 0);
    // Two drops of three columns by four rows: the upper starts at column 41, row 32, the lower at
    // column 38, row 33, right beside the body's last column 37. Both have the shape that
    // stampDrop writes further down.
    EXPECT_EQ(picture(frame, 36, 31, 44, 37), (Picture{
                                                   "BB.......",
                                                   "BB....L..",
                                                   "BB.L.LLL.",
                                                   "BBLLLLLD.",
                                                   "BBLLD.D..",
                                                   "BB.D.....",
                                                   "BB.......",
                                               }));

    // At the right edge both drops are kept to column 65, the second painting only what the first
    // left clear; the body pixel among them stays.
    Bitmap edge = reachingRightEdge({50, 52, 30, 37});
    // This body pixel lies where both drops want to paint, on row 34, and must still show as B in
    // the middle of them.
    put(edge, 66, 34, {1, 1, bodyMark, 255});
    // The lower drop is painted first: column 67 of row 34 shows its light colour, not the dark
    // one the upper drop has there. With the columns kept to 65, the three columns of a drop end
    // exactly at 67, the last one.
    EXPECT_EQ(picture(render(edge, {.sweat = true}, ink, false, 0), 63, 30, 67, 37), (Picture{
                                                                                       ".....",
                                                                                       ".....",
                                                                                       "...L.",
                                                                                       "..LLL",
                                                                                       "..LBL",
                                                                                       "..LLD",
                                                                                       "...D.",
                                                                                       "BBBBB",
                                                                                   }));
}

TEST(PixelSpriteRender, SleepZGrowsAndStaysOnTheCanvas) {
    struct Case {
        OpaqueBox box;
        bool toRightEdge;
        int phase;
        OpaqueBox z;
    };
    // In phase 0 the z starts two columns right of the body and four rows above its top: 37 + 2 is
    // 39 and 30 - 4 is 26. When the body reaches column 67, the small z of six columns is held at
    // 62 and the big one of eight at 60. With the top at row 2 the z starts at row 0 instead.
    const Case cases[] = {
        {square, false, 0, {39, 44, 26, 33}},  // the small z, three cells of two pixels
        {square, false, 2, {41, 48, 22, 29}},  // the big z
        {{50, 52, 20, 37}, true, 0, {62, 67, 16, 23}},  // kept inside at the right edge
        {{50, 52, 20, 37}, true, 2, {60, 67, 12, 19}},
        {{30, 37, 2, 10}, false, 1, {40, 45, 0, 7}},  // and at the top
    };
    for (const auto& c : cases) {
        const Bitmap figure = c.toRightEdge ? reachingRightEdge(c.box) : body(c.box);
        const Bitmap frame = render(figure, {.zz = true, .phase = c.phase}, ink, false, 0);
        std::optional<OpaqueBox> z;
        for (int y = 0; y < canvasHeight; ++y) {
            for (int x = 0; x < canvasWidth; ++x) {
                // Matches the exact colour, so the box found is that of the z alone, without the
                // body.
                if (at(frame.px, canvasWidth, x, y) != zColor) continue;
                z = z ? OpaqueBox{std::min(z->minX, x), std::max(z->maxX, x), std::min(z->minY, y), std::max(z->maxY, y)}
                      : OpaqueBox{x, x, y, y};
            }
        }
        EXPECT_EQ(z, c.z) << "box from " << c.box.minX << ", " << c.box.minY << ", phase " << c.phase;
    }
    const Bitmap small = render(body(square), {.zz = true}, ink, false, 0);
    EXPECT_EQ(picture(small, 39, 26, 44, 33),
              (Picture{"zzzzzz", "zzzzzz", "....zz", "....zz", "..zz..", "..zz..", "zzzzzz", "zzzzzz"}));
}

TEST(PixelSpriteRender, EffectsAreMeasuredFromTheRingsAndRim) {
    // Two rings and the rim widen the box by three pixels: the drops start at column 41 and 44.
    const Bitmap frame = render(body(square), {.sweat = true}, ink, true, 2);
    // The tip of the upper drop was at column 42, row 32 without rings and rim. Here it is at
    // column 45, row 29: the wider box moves it three to the right and three up.
    EXPECT_EQ(picture(frame, 36, 29, 46, 31), (Picture{"oooor....L.", "BBoor.L.LLL", "BBoorLLLLLD"}));
}

TEST(PixelSpriteRender, ABodyWithNothingVisibleGivesAClearFrame) {
    // Rings and rim are asked for on purpose: with no opaque pixel to grow from, they must leave
    // the frame clear, and the frame still has the full canvas size.
    const Bitmap frame = render(Bitmap(canvasWidth, canvasHeight), motions(DogPose::lying)[0], ink, true, 2);
    EXPECT_EQ(frame.width, canvasWidth);
    EXPECT_EQ(frame.height, canvasHeight);
    EXPECT_TRUE(allClear(frame.px));
}

TEST(PixelSpriteBody, OutlineColourIsTintedByTheOpaqueMean) {
    const auto filled = [](std::initializer_list<std::pair<int, RGBA>> pixels) {
        Bitmap bitmap(4, 1);
        for (const auto& [x, colour] : pixels) put(bitmap, x, 0, colour);
        return bitmap;
    };
    struct Case {
        const char* what;
        Bitmap body;
        RGBA outline;
    };
    // The tinted results fit 20, 16 and 24 plus 22 per cent of the mean. In the last case the reds
    // 100 and 0 have the mean 50, and 20 + 11 is 31; the blues 0 and 201 give 100, and 24 + 22 is
    // 46. The white pixel of alpha 128 is left out of the mean. Without an opaque pixel a fixed
    // colour is used.
    const Case cases[] = {
        {"white", filled({{0, {255, 255, 255, 255}}}), {76, 72, 80, 255}},
        {"no fully opaque pixel", filled({{0, {255, 255, 255, 254}}}), {40, 34, 44, 255}},
        {"nothing", Bitmap(4, 1), {40, 34, 44, 255}},
        {"truncated means", filled({{0, {100, 0, 0, 255}}, {1, {0, 0, 201, 255}}, {2, {255, 255, 255, 128}}}), {31, 16, 46, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(outlineColor(c.body), c.outline) << c.what;
}

TEST(PixelSpriteBody, MirrorStaysWithinTheBodysColumns) {
    Bitmap wide = body({10, 30, 5, 8});
    wide.outlined = true;
    put(wide, 12, 20, {9, 9, 9, 40});  // faint but visible: it counts for the box
    // A column x goes to 10 + 30 - x, the sum of the box's edges, so 10 becomes 30, 29 becomes 11
    // and 12 becomes 28. The figure therefore stays in place instead of jumping to the other side
    // of the canvas.
    const Bitmap mirror = mirrored(wide);
    EXPECT_TRUE(mirror.outlined);
    EXPECT_EQ(bodyBox(mirror.px, mirror.width, mirror.height), (OpaqueBox{10, 30, 5, 8}));
    EXPECT_EQ(at(mirror.px, canvasWidth, 30, 5), at(wide.px, canvasWidth, 10, 5));
    EXPECT_EQ(at(mirror.px, canvasWidth, 11, 8), at(wide.px, canvasWidth, 29, 8));
    EXPECT_EQ(at(mirror.px, canvasWidth, 28, 20), (RGBA{9, 9, 9, 40}));
    EXPECT_EQ(mirrored(mirror), wide);

    // With no visible pixel there are no columns to mirror about, and the bitmap must come back
    // with its own size.
    const Bitmap empty = mirrored(Bitmap(5, 3));
    EXPECT_EQ(empty, Bitmap(5, 3));
}

TEST(PixelSpriteBody, FacesLeftWhenTheTopThirdLeansLeft) {
    // Columns 10 to 20 (middle 15) and rows 10 to 19 (top third: rows 10 to 13); the box is held
    // by two pixels on the bottom row.
    struct Case {
        const char* what;
        int left, right, onMiddle, belowTopThird;
        std::uint8_t alpha;
        bool facesLeft;
    };
    // The left count must be more than 1.25 times the right one: 6 is more than 5, but 5 against 4
    // is just equal and gives false. In the last two cases the left would win, 3 to 1 and 6 to 2,
    // if faint pixels or lower rows were counted.
    const Case cases[] = {
        {"6 to 4", 6, 4, 0, 0, 255, true},       {"5 to 4 is not more than 125 %", 5, 4, 0, 0, 255, false},
        {"1 to 0", 1, 0, 0, 0, 255, true},       {"nothing in the top third", 0, 0, 3, 0, 255, false},
        {"faint pixels", 3, 1, 0, 0, 200, false}, {"rows below the third", 0, 2, 0, 6, 255, false},
    };
    for (const auto& c : cases) {
        Bitmap b(canvasWidth, canvasHeight);
        put(b, 10, 19, {1, 1, 1, 255});
        put(b, 20, 19, {1, 1, 1, 255});
        // Five pixels fill columns 10 to 14 of a row and the sixth goes on to row 11. The right
        // side does the same from column 16, which keeps column 15 free for the pixels that belong
        // to neither side.
        for (int i = 0; i < c.left; ++i) put(b, 10 + i % 5, 10 + i / 5, {1, 1, 1, c.alpha});
        for (int i = 0; i < c.right; ++i) put(b, 16 + i % 5, 10 + i / 5, {1, 1, 1, 255});
        for (int i = 0; i < c.onMiddle; ++i) put(b, 15, 10 + i, {1, 1, 1, 255});
        for (int i = 0; i < c.belowTopThird; ++i) put(b, 10 + i % 5, 14 + i / 5, {1, 1, 1, 255});
        EXPECT_EQ(facesLeft(b), c.facesLeft) << c.what;
    }
    // A bitmap without a visible pixel has no box to divide, and the answer is then false.
    EXPECT_FALSE(facesLeft(Bitmap(canvasWidth, canvasHeight)));
}

// A body of one colour over the square, to tell slots apart in the frames.
Bitmap tinted(std::uint8_t red) {
    Bitmap b = body(square);
    for (std::size_t i = 0; i < b.px.size(); i += 4) {
        // Changes the red alone, so the blue body mark stays and the pixel is still found as body
        // in the finished frames.
        if (b.px[i + 3] == 255) b.px[i] = red;
    }
    return b;
}

TEST(PixelSpriteFrameSet, EachPoseUsesItsSlotOrTheFallback) {
    using S = CustomSlot;
    struct Case {
        std::set<S> filled;
        std::vector<S> used;  // per pose
    };
    // Lying asks for rest, the next four poses for normal and the last two for busy. If normal is
    // empty, busy is taken before rest, as the second case shows. A single filled slot serves all
    // seven poses.
    const Case cases[] = {
        {{S::rest, S::normal, S::busy}, {S::rest, S::normal, S::normal, S::normal, S::normal, S::busy, S::busy}},
        {{S::rest, S::busy}, {S::rest, S::busy, S::busy, S::busy, S::busy, S::busy, S::busy}},
        {{S::normal}, {S::normal, S::normal, S::normal, S::normal, S::normal, S::normal, S::normal}},
        {{S::rest}, {S::rest, S::rest, S::rest, S::rest, S::rest, S::rest, S::rest}},
    };
    const std::map<S, std::uint8_t> reds{{S::rest, 10}, {S::normal, 20}, {S::busy, 30}};
    for (const auto& c : cases) {
        std::map<S, Bitmap> bodies;
        for (S slot : c.filled) bodies.emplace(slot, tinted(reds.at(slot)));
        const auto set = frames(bodies, false, false, 0);
        ASSERT_EQ(set.size(), 7u);
        for (std::size_t pose = 0; pose < 7; ++pose) {
            for (const Frame& frame : set[pose]) {
                // 68 * 40 pixels of four bytes make 10880.
                ASSERT_EQ(frame.size(), 10880u);
                // Collecting the reds in a set catches a frame that mixes two bodies as well as
                // one that shows no body, since the set must hold exactly one value.
                std::set<std::uint8_t> shown;
                for (std::size_t i = 0; i < frame.size(); i += 4) {
                    if (frame[i + 2] == bodyMark && frame[i + 3] == 255) shown.insert(frame[i]);
                }
                EXPECT_EQ(shown, std::set<std::uint8_t>{reds.at(c.used[pose])}) << "pose " << pose;
            }
        }
    }
}

TEST(PixelSpriteFrameSet, LyingPressesABorrowedBody) {
    const auto lyingRows = [](const std::map<CustomSlot, Bitmap>& bodies) {
        std::vector<int> rows;
        const auto set = frames(bodies, false, false, 0);
        for (const Frame& frame : set[0]) {
            const auto box = bodyBox(frame, canvasWidth, canvasHeight);
            rows.push_back(box ? box->maxY - box->minY + 1 : 0);
        }
        return rows;
    };
    // A body taken from another slot lies flatter. The heights fit a press to 70 per cent: 8 rows
    // give 5.6, rounded to 6, and the 10 rows of the breathing frame give 7. With a rest body of
    // its own, the pose keeps 8, 10 and 8.
    EXPECT_EQ(lyingRows({{CustomSlot::busy, body(square)}}), (std::vector<int>{6, 7, 6}));
    EXPECT_EQ(lyingRows({{CustomSlot::rest, body(square)}, {CustomSlot::busy, body(square)}}), (std::vector<int>{8, 10, 8}));
}

TEST(PixelSpriteFrameSet, WithoutBodiesEveryFrameIsClear) {
    // Even without bodies the set keeps its full shape of 31 frames, so a pose and frame index
    // that is valid for a filled set is valid here too.
    const auto set = frames({}, true, true, 2);
    std::vector<std::size_t> counts;
    for (const auto& list : set) {
        counts.push_back(list.size());
        for (const Frame& frame : list) {
            EXPECT_EQ(frame.size(), 10880u);
            EXPECT_TRUE(allClear(frame));
        }
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 4, 4, 4, 4, 6, 6}));
}

TEST(PixelSpriteFrameSet, FramesArePremultipliedAndFlipMirrorsTheBody) {
    Bitmap flag = body({30, 37, 30, 37});
    // The notch makes the two sides differ. The single ring fills it with the outline colour, so
    // that colour marks the former top left corner: column 30 in the plain frame and 37 in the
    // flipped one.
    put(flag, 30, 30, {0, 0, 0, 0});  // a notch at the top left
    const auto plain = frames({{CustomSlot::normal, flag}}, true, false, 1);
    const auto flipped = frames({{CustomSlot::normal, flag}}, true, true, 1);
    const Frame& still = plain[1][0];   // slowWalk frame 0 does not move the body
    const Frame& mirror = flipped[1][0];
    EXPECT_EQ(at(still, canvasWidth, 30, 30), outlineColor(flag));
    EXPECT_EQ(at(still, canvasWidth, 37, 30)[1], 'h');
    EXPECT_EQ(at(mirror, canvasWidth, 37, 30), outlineColor(flag));
    EXPECT_EQ(at(mirror, canvasWidth, 30, 30)[1], 'h');
    // The body starts at row 30 and the ring takes row 29, so the rim is at 28. White at alpha 150
    // becomes 255 * 150 / 255 = 150 in each channel.
    EXPECT_EQ(at(still, canvasWidth, 33, 28), (RGBA{150, 150, 150, 150}));  // the rim, premultiplied
}

// A 68 x 40 frame with the given pixels, as frames come out of the frame set.
Frame frameWith(std::initializer_list<std::pair<std::pair<int, int>, RGBA>> pixels) {
    // Starts as zero bytes, so pixels not listed are clear. A point is given as column, then row,
    // and must lie inside the frame.
    Frame frame(10880, 0);
    for (const auto& [point, colour] : pixels) {
        std::copy(colour.begin(), colour.end(), frame.begin() + (point.second * canvasWidth + point.first) * 4);
    }
    return frame;
}

void stampDrop(Frame& frame, int left, int top) {
    const char* rows[] = {".L.", "LLL", "LLD", ".D."};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // A dot leaves the pixel as it was, so a drop can be stamped beside other pixels
            // without clearing them.
            if (rows[r][c] == '.') continue;
            const RGBA& colour = rows[r][c] == 'L' ? sweatLight : sweatDark;
            std::copy(colour.begin(), colour.end(), frame.begin() + ((top + r) * canvasWidth + left + c) * 4);
        }
    }
}

TEST(PixelSpriteHalved, KeepsTheDarkestOrTheMeanOfEachBlock) {
    constexpr RGBA outline{40, 34, 44, 255};
    constexpr RGBA fur{200, 150, 100, 255};
    // In block 2 the reds 10 to 13 have the mean 11.5, cut to 11, and the blues add up to 127,
    // which gives 31. In block 3 the two pixels are equally dark if red weighs three times as much
    // as blue, 3 * 30 = 90; the one on the upper row is then kept. In block 4 the rim drops out
    // and the one pixel left is too few.
    const Frame frame = frameWith({
        {{0, 0}, fur},                                             // block 0: one pixel is too few
        {{2, 0}, fur}, {{3, 1}, outline},                          // block 1: the darker outline wins
        {{4, 0}, {10, 20, 30, 255}}, {{5, 0}, {11, 21, 31, 255}},  // block 2: four give their mean
        {{4, 1}, {12, 22, 32, 255}}, {{5, 1}, {13, 23, 34, 255}},
        {{7, 0}, {0, 0, 90, 255}}, {{6, 1}, {30, 0, 0, 255}},      // block 3: equally dark, the first wins
        {{8, 0}, {150, 150, 150, 150}}, {{9, 1}, fur},             // block 4: the rim does not count
    });
    const Frame half = halved(frame);
    ASSERT_EQ(half.size(), 2720u);
    const RGBA expected[] = {{0, 0, 0, 0}, outline, {11, 21, 31, 255}, {0, 0, 90, 255}, {0, 0, 0, 0}};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(half, 34, x, 0), expected[x]) << "block " << x;
    EXPECT_TRUE(allClear(Frame(half.begin() + 5 * 4, half.end())));
}

TEST(PixelSpriteHalved, RedrawsEachSweatDropAsOneLightAboveOneDark) {
    constexpr RGBA fur{200, 150, 100, 255};
    // Three fur pixels share a block with one sweat pixel, which puts the light half of that drop
    // on a block the body fills. The other lone sweat pixel sits on the last row, where there is
    // no room for a dark half below.
    Frame frame = frameWith({{{61, 30}, fur}, {{60, 31}, fur}, {{61, 31}, fur}, {{60, 30}, sweatDark}, {{0, 39}, sweatLight}});
    stampDrop(frame, 20, 10);
    stampDrop(frame, 40, 4);
    const Frame half = halved(frame);
    struct Case {
        int x, y;
        RGBA colour;
    };
    // A drop's upper left corner divided by two gives the place of the light pixel, with the dark
    // one right below: corner 40, 4 gives 20, 2 and 20, 3, and corner 20, 10 gives 10, 5 and 10,
    // 6.
    const Case cases[] = {
        {20, 2, sweatLight}, {20, 3, sweatDark}, {10, 5, sweatLight}, {10, 6, sweatDark},
        {30, 15, fur},         // the single sweat pixel's drop stays off the body
        {30, 16, sweatDark},   // but its dark half lands
        {0, 19, sweatLight},   // the dark half would fall off the bottom
    };
    for (const auto& c : cases) EXPECT_EQ(at(half, 34, c.x, c.y), c.colour) << c.x << "," << c.y;
    // Counts the alpha bytes that are not zero. Seven visible pixels, as many as there are cases,
    // means that the other blocks a drop touched, such as 11, 5, were not drawn as well.
    int visible = 0;
    for (std::size_t i = 3; i < half.size(); i += 4) visible += half[i] != 0;
    EXPECT_EQ(visible, int(std::size(cases))) << "the drops' own blocks stay clear";
}

TEST(PixelSpriteHalved, AShortFrameReadsAsClearWhereItHasNoBytes) {
    // Sixteen bytes are four pixels, so blocks 0 and 1 have their upper two pixels and nothing
    // below. Two opaque pixels are enough to show a block, and the missing bytes must count as
    // clear rather than be read past the end.
    const Frame half = halved(Frame(16, 255));  // four white pixels on the top row
    ASSERT_EQ(half.size(), 2720u);
    EXPECT_EQ(at(half, 34, 0, 0), (RGBA{255, 255, 255, 255}));
    EXPECT_EQ(at(half, 34, 1, 0), (RGBA{255, 255, 255, 255}));
    EXPECT_TRUE(allClear(Frame(half.begin() + 8, half.end())));
    EXPECT_TRUE(allClear(halved({})));
}

}  // namespace
}  // namespace kettlemoor::CustomSprite
