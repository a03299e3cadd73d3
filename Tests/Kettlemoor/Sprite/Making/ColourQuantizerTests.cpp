/*
 * Pins the numbers of the Lab conversion and the exact pixels that quantize, colorCount and
 * mergeNearColors give for small pictures. Pictures are written as rows of letters with a key from
 * letter to pixel: fromRows builds the bitmap, the function under test changes it in place, and
 * rowsOf turns it back into letters for comparison. The set that quantize returns holds pixel
 * indices counted row by row, y * width + x, so the expected marks depend on the picture's width.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Making/ColourQuantizer.hpp"
#include "SpriteFixtures.hpp"

namespace kettlemoor {
namespace {

using CustomSprite::Lab;
using test::Key;

// The width is taken from the first row, so there must be at least one row.
Bitmap fromRows(const std::vector<std::string>& rows, const Key& key) {
    Bitmap bitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    bitmap.px = test::frameFromRows(rows, bitmap.width, key);
    return bitmap;
}

// The key may differ from the one the picture was built with, since quantizing produces colours
// that the input key lacks.
std::vector<std::string> rowsOf(const Bitmap& bitmap, const Key& key) {
    return test::rowsFromFrame(bitmap.px, bitmap.width, bitmap.height, key);
}

Bitmap filled(int width, int height, test::Pixel colour) {
    return fromRows(std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), 'x')),
                    {{'x', colour}});
}

std::vector<std::uint8_t> alphas(const Bitmap& bitmap) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 3; i < bitmap.px.size(); i += 4) out.push_back(bitmap.px[i]);
    return out;
}

// Sets the fields one by one because Lab's three-argument constructor takes sRGB bytes and
// converts them; these values are already lightness, a and b.
Lab lab(double l, double a, double b) {
    Lab colour;
    colour.l = l;
    colour.a = a;
    colour.b = b;
    return colour;
}

TEST(LabColour, ConvertsWithTheClassicConstants) {
    struct Case { std::array<std::uint8_t, 3> rgb; double l, a, b; };
    // White and grey don't come out with a and b at exactly 0; the small remainders are part of
    // the expected values. {10, 10, 10} covers the linear dark stretch of both curves: 10 / 255 =
    // 0.039 is below sRGB's 0.04045, and its luminance of 0.003 is below Lab's 0.008856.
    const Case cases[] = {
        {{255, 255, 255}, 100.0, 0.00526049995830391, -0.010408184525267927},
        {{0, 0, 0}, 0.0, 0.0, 0.0},
        {{10, 10, 10}, 2.7417349602379666, 0.00037300987210109326, -0.0007380509088661391},
        {{30, 60, 90}, 24.46833380714147, -0.5619697181870609, -21.301979800005277},
        {{200, 150, 100}, 65.75812595772122, 12.762402335571633, 33.55773023001405},
    };
    for (const auto& c : cases) {
        const Lab colour(c.rgb[0], c.rgb[1], c.rgb[2]);
        EXPECT_NEAR(colour.l, c.l, 1e-9) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
        EXPECT_NEAR(colour.a, c.a, 1e-9) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
        EXPECT_NEAR(colour.b, c.b, 1e-9) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    }
}

TEST(LabColour, RoundTripsSRGBBytes) {
    const std::array<std::uint8_t, 3> colours[] = {{255, 255, 255}, {0, 0, 0},   {128, 128, 128}, {255, 0, 0},
                                                   {0, 255, 0},     {0, 0, 255}, {200, 150, 100}};
    for (const auto& c : colours) {
        EXPECT_EQ(Lab(c[0], c[1], c[2]).rgb(), c) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    }
}

TEST(LabColour, BackToBytesTestsTheCubeAndClampsToTheGamut) {
    struct Case { Lab colour; std::array<std::uint8_t, 3> rgb; };
    // For lightness 5 the value is (5 + 16) / 116 = 0.181 and its cube 0.0059. The cube is below
    // 0.008856, so the linear branch applies and gives 16.8, rounded to 17; testing the value
    // itself would take the cube and end at 18.
    const Case cases[] = {
        {lab(5, 0, 0), {17, 17, 17}},      // the cube, not the value, chooses the dark branch
        {lab(10, 0, 0), {27, 27, 27}},
        {lab(105, 0, 0), {255, 255, 255}},  // lighter than white
        {lab(-5, 0, 0), {0, 0, 0}},
        {lab(50, 120, 0), {255, 0, 124}},   // out of gamut: channels clamp one by one
    };
    for (const auto& c : cases) EXPECT_EQ(c.colour.rgb(), c.rgb) << "l " << c.colour.l << " a " << c.colour.a;
}

// An empty list gives zeros instead of a division by zero. In the second case the sums are 90, 3
// and 6, so dividing by three is exact and equality can be tested.
TEST(LabColour, MeanIsComponentWiseAndZeroForNothing) {
    EXPECT_EQ(Lab::mean({}), lab(0, 0, 0));
    EXPECT_EQ(Lab::mean({lab(10, -4, 2), lab(20, 4, 6), lab(60, 3, -2)}), lab(30, 1, 2));
}

TEST(Quantize, UniformBodiesKeepOrLiftTheirColour) {
    struct Case { const char* name; test::Pixel in; test::Pixel out; };
    // Raising chroma leaves neutral colours where they are, so only the warm body changes. Grey 76
    // here and grey 75 in the next test fix the limit of the dark list from both sides.
    const Case cases[] = {
        {"warm", {200, 150, 100, 255}, {202, 149, 95, 255}},  // chroma up 8 %, lightness at the mean
        {"white", {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"grey 76", {76, 76, 76, 255}, {76, 76, 76, 255}},    // just light enough for no dark list
        {"grey 128", {128, 128, 128, 255}, {128, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        Bitmap body = filled(5, 5, c.in);
        EXPECT_TRUE(CustomSprite::quantize(body, 14).empty()) << c.name;
        EXPECT_EQ(body, filled(5, 5, c.out)) << c.name;
    }
}

TEST(Quantize, DarkUniformBodiesGetOneEyeInTheirInterior) {
    const Key key{{'x', {0, 0, 0, 255}}, {'y', {75, 75, 75, 255}}, {'o', {250, 250, 250, 255}}};
    for (const char colour : {'x', 'y'}) {
        Bitmap body = fromRows(std::vector<std::string>(5, std::string(5, colour)), key);
        const std::set<int> marks = CustomSprite::quantize(body, 14);
        // The inner 3 x 3 of a 5 x 5 body, from 1 * 5 + 1 = 6 to 3 * 5 + 3 = 18. The border is
        // dark too but isn't marked.
        EXPECT_EQ(marks, (std::set<int>{6, 7, 8, 11, 12, 13, 16, 17, 18})) << colour;
        const std::string c(5, colour);
        // Only the centre, index 2 * 5 + 2 = 12, becomes the highlight, and it stays among the
        // marks.
        EXPECT_EQ(rowsOf(body, key), (std::vector<std::string>{c, c, c.substr(0, 2) + "o" + c.substr(0, 2), c, c})) << colour;
    }
}

TEST(Quantize, PaintsAFaceWithAPaletteOfAtMostKColours) {
    const Key in{{'H', {90, 60, 40, 255}},   {'h', {90, 60, 40, 128}}, {'S', {230, 180, 150, 255}},
                 {'T', {220, 170, 140, 255}}, {'K', {20, 20, 20, 255}}, {'M', {200, 80, 80, 255}}};
    const std::vector<std::string> face{
        "..HHHH..",
        ".hHHHHHh",
        ".SSTSSS.",
        ".SKSSKS.",
        ".STSSTS.",
        ".SSMMSS.",
        "..SSSS..",
    };
    struct Case {
        std::int64_t k;
        Key out;
        std::vector<std::string> rows;
        std::set<int> marks;
    };
    const test::Pixel half{90, 60, 40, 128};
    // The dark 'b' comes on top of the k colours: k = 1 still leaves two opaque colours, and k = 2
    // leaves three. At width 8 the eyes are 3 * 8 + 2 = 26 and 3 * 8 + 5 = 29, marked for each k.
    // A marked pixel need not be painted 'b': with k = 2 the mouth, 43 and 44, is marked but
    // shares the hair's 'a'.
    const Case cases[] = {
        {14,
         {{'a', {83, 52, 30, 255}}, {'b', {35, 26, 20, 255}}, {'c', {237, 183, 150, 255}}, {'d', {226, 172, 139, 255}},
          {'e', {201, 71, 74, 255}}, {'h', half}},
         {"..aaaa..", ".hbaaaah", ".ccdccc.", ".cbccbc.", ".cdccdc.", ".cceecc.", "..cccc.."},
         {10, 11, 12, 13, 26, 29}},
        {2,
         {{'a', {107, 59, 41, 255}}, {'b', {35, 26, 20, 255}}, {'c', {238, 184, 151, 255}}, {'h', half}},
         {"..aaaa..", ".hbaaaah", ".cccccc.", ".cbccbc.", ".cccccc.", ".ccaacc.", "..cccc.."},
         {10, 11, 12, 13, 26, 29, 43, 44}},
        {1,
         {{'a', {196, 143, 114, 255}}, {'b', {35, 26, 20, 255}}, {'h', half}},
         {"..aaaa..", ".hbaaaah", ".aaaaaa.", ".abaaba.", ".aaaaaa.", ".aaaaaa.", "..aaaa.."},
         {10, 26, 29}},
    };
    for (const auto& c : cases) {
        Bitmap body = fromRows(face, in);
        const std::set<int> marks = CustomSprite::quantize(body, c.k);
        EXPECT_EQ(rowsOf(body, c.out), c.rows) << "k " << c.k << "\n" << test::joined(rowsOf(body, c.out));
        EXPECT_EQ(marks, c.marks) << "k " << c.k;
        // Compared with a freshly built face, because quantize has overwritten body.
        EXPECT_EQ(alphas(body), alphas(fromRows(face, in))) << "k " << c.k;
    }
}

TEST(Quantize, ProtectsOnlyDarkDetailsWithEnoughLightNeighbours) {
    const test::Pixel white{255, 255, 255, 255};
    const Key key{{'W', white}, {'K', {0, 0, 0, 255}}, {'g', {100, 100, 100, 255}}, {'d', {27, 27, 27, 255}}};
    struct Case {
        const char* name;
        std::vector<std::string> in, out;
        std::set<int> marks;
    };
    // Index 4 is the centre of a 3 x 3 picture. In the last three cases the pixels come out
    // unchanged, so only the marks tell four neighbours from five; the fifth is the W left of the
    // K. The 'd' of the first case is 27, the byte that lightness 10 converts to.
    const Case cases[] = {
        // a lighter detail still takes the protected colour of lightness 10
        {"grey centre", {"WWW", "WgW", "WWW"}, {"WWW", "WdW", "WWW"}, {4}},
        {"black centre", {"WWW", "WKW", "WWW"}, {"WWW", "WKW", "WWW"}, {4}},
        // four opaque neighbours are too few; the border column and pixels beside a hole never
        // join the dark list
        {"black corner", {"KWW", "WWW", "WWW"}, {"KWW", "WWW", "WWW"}, {}},
        {"four neighbours", {"W..", ".K.", "WWW"}, {"W..", ".K.", "WWW"}, {}},
        {"five neighbours", {"W..", "WK.", "WWW"}, {"W..", "WK.", "WWW"}, {4}},
    };
    for (const auto& c : cases) {
        Bitmap body = fromRows(c.in, key);
        EXPECT_EQ(CustomSprite::quantize(body, 14), c.marks) << c.name;
        EXPECT_EQ(rowsOf(body, key), c.out) << c.name;
    }
}

TEST(Quantize, ASquareDarkSpotBecomesAnEyeWithAHighlight) {
    std::vector<std::string> rows(9, "WWWWWWWWW");
    for (int y = 3; y <= 5; ++y) rows[static_cast<std::size_t>(y)] = "WWWKKKWWW";
    const Key key{{'W', {255, 255, 255, 255}}, {'K', {0, 0, 0, 255}}, {'o', {250, 250, 250, 255}}};
    Bitmap body = fromRows(rows, key);
    // The spot covers columns and rows 3 to 5 of nine, from 3 * 9 + 3 = 30 to 5 * 9 + 5 = 50. Its
    // centre, 40, is marked although it turns into the highlight.
    EXPECT_EQ(CustomSprite::quantize(body, 14), (std::set<int>{30, 31, 32, 39, 40, 41, 48, 49, 50}));
    rows[4] = "WWWKoKWWW";
    EXPECT_EQ(rowsOf(body, key), rows);
}

TEST(Quantize, LeavesPicturesWithoutOpaquePixelsAlone) {
    // Opaque means alpha 255 exactly: even 254 keeps a pixel out of the palette. With no opaque
    // pixel there is nothing to average, and the picture must come back byte for byte, as must a
    // bitmap with no pixels.
    Bitmap clear = fromRows({"ab", "ba"}, {{'a', {10, 20, 30, 0}}, {'b', {90, 20, 30, 254}}});
    const Bitmap before = clear;
    EXPECT_TRUE(CustomSprite::quantize(clear, 14).empty());
    EXPECT_EQ(clear, before);
    Bitmap empty;
    EXPECT_TRUE(CustomSprite::quantize(empty, 14).empty());
}

TEST(ColorCount, CountsDistinctColoursOfOpaquePixelsOnly) {
    const Key key{{'r', {255, 0, 0, 255}}, {'g', {0, 255, 0, 255}}, {'s', {7, 7, 7, 128}}, {'t', {9, 9, 9, 0}}};
    // The half-transparent 's' and the clear 't' have colours of their own but add nothing to the
    // count.
    EXPECT_EQ(CustomSprite::colorCount(fromRows({"rrg", "stt"}, key)), 2);
    EXPECT_EQ(CustomSprite::colorCount(fromRows({"st"}, key)), 0);
}

TEST(MergeNearColors, FoldsRareColoursIntoTheFirstNearRepresentative) {
    // Distance is the sum of the channel differences, and the limit is inclusive: A to B is 6, A
    // to C is 6 + 6 = 12. X is 1 + 3 = 4 from A and 2 from E, while E is 3 + 3 = 6 from A and so
    // stays separate within 5.
    const Key key{{'A', {100, 100, 100, 255}}, {'B', {106, 100, 100, 255}}, {'C', {106, 106, 100, 255}},
                  {'E', {100, 103, 103, 255}}, {'X', {100, 101, 103, 255}}, {'s', {101, 100, 100, 128}}};
    struct Case {
        const char* name;
        std::int64_t within;
        std::string in, out;
    };
    // Colours are taken by falling count, and a colour that has been folded attracts no others. On
    // a tie the order in the picture doesn't matter: in BBAA the B comes first, yet A, with red
    // 100 against 106, represents both.
    const Case cases[] = {
        {"nothing within 0", 0, "AAABBC", "AAABBC"},
        // B folds into A; C is 6 from B but 12 from A, and B represents nothing
        {"not transitive", 6, "AAABBC", "AAAAAC"},
        {"equal counts: the smaller triple represents", 6, "BBAA", "AAAA"},
        // X is nearer to E, but A comes first in the order
        {"first, not nearest", 5, "AAAEEX", "AAAEEA"},
        {"pixels that are not opaque keep their colour", 6, "AAAs", "AAAs"},
    };
    for (const auto& c : cases) {
        Bitmap picture = fromRows({c.in}, key);
        CustomSprite::mergeNearColors(picture, c.within);
        EXPECT_EQ(rowsOf(picture, key).front(), c.out) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
