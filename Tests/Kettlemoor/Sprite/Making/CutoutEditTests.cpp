/*
 * Checks two ways of erasing pixels from a cut-out: a flood fill that clears a connected patch of
 * similar colour, and a disc that clears what lies within its radius. Pictures are written as rows
 * of letters, turned into pixels through one key, edited, and turned back into rows for
 * comparison. The fill hands back its result or nothing, while the disc changes the bitmap it is
 * given.
 */
#include "Kettlemoor/Sprite/Making/CutoutEdit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "SpriteFixtures.hpp"

namespace kettlemoor {
namespace {

using test::frameFromRows;
using test::rowsFromFrame;

// 'a' is the background colour; 'b' differs from it by 40 in red only, 'c' by 41; 'g' by 20 in
// every channel (60 summed); 'f' is 'a' nearly transparent; 'x' is a barrier of another colour.
const test::Key key{{'a', {100, 100, 100, 255}}, {'b', {140, 100, 100, 255}}, {'c', {100, 59, 100, 255}},
                    {'g', {120, 120, 120, 255}}, {'f', {100, 100, 100, 10}},  {'x', {0, 0, 255, 255}}};

// The first row gives the width, so the list must not be empty.
Bitmap bitmap(const std::vector<std::string>& rows, bool outlined = false) {
    Bitmap out;
    out.width = int(rows.front().size());
    out.height = int(rows.size());
    out.px = frameFromRows(rows, out.width, key);
    out.outlined = outlined;
    return out;
}

std::vector<std::string> rows(const Bitmap& b) { return rowsFromFrame(b.px, b.width, b.height, key); }

// Cleared pixels hold four zero bytes, not only a zero alpha.
bool clearedFully(const Bitmap& b) {
    for (std::size_t i = 0; i < b.px.size(); i += 4) {
        // A pixel such as {0, 0, 90, 0} fails here, although on screen it looks as clear as four
        // zeros.
        if (b.px[i + 3] == 0 && (b.px[i] | b.px[i + 1] | b.px[i + 2]) != 0) return false;
    }
    return true;
}

TEST(CutoutEdit, EraseSimilarClearsTheConnectedPatchOfSimilarColour) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int x, y, tolerance;
        std::vector<std::string> expected;
    };
    // The largest channel difference decides, and a difference equal to the tolerance still counts
    // as similar: 'g' is 20 away in each channel and goes at tolerance 20. The barrier 'x' is 155
    // away in blue, so even 120 keeps it. In "aca" the last pixel matches the start but stays, as
    // 'c' (41 away) cuts it off.
    const Case cases[] = {
        {"whole patch", {"aaa", "aaa"}, 1, 1, 0, {"...", "..."}},
        {"tolerance reaches 40", {"abc"}, 0, 0, 40, {"..c"}},
        {"tolerance reaches 41", {"abc"}, 0, 0, 41, {"..."}},
        {"tolerance 0 keeps a near colour", {"ab"}, 0, 0, 0, {".b"}},
        {"largest channel, not the sum", {"ag"}, 0, 0, 20, {".."}},
        {"barrier of another colour", {"aaxaa"}, 0, 0, 120, {"..xaa"}},
        {"transparent gap", {"aa.aa"}, 1, 0, 120, {"...aa"}},
        {"no diagonal spread", {"ax", "xa"}, 0, 0, 40, {".x", "xa"}},
        {"spreads only through similar pixels", {"aca"}, 0, 0, 40, {".ca"}},
        {"compared with the start, not the neighbour", {"bac"}, 0, 0, 40, {"..c"}},
        {"alpha does not count", {"afa"}, 0, 0, 0, {"..."}},
        {"around a wall", {"axa", "axa", "aaa"}, 2, 0, 0, {".x.", ".x.", "..."}},
    };
    for (const auto& c : cases) {
        const auto erased = CutoutEdit::eraseSimilar(bitmap(c.picture), c.x, c.y, c.tolerance);
        ASSERT_TRUE(erased.has_value()) << c.name;
        EXPECT_EQ(rows(*erased), c.expected) << c.name;
        EXPECT_TRUE(clearedFully(*erased)) << c.name;
    }
}

TEST(CutoutEdit, EraseSimilarGivesNoneOutsideOrOnATransparentPixel) {
    const Bitmap picture = bitmap({"a.a", "aaa"});
    // The first four starts lie one step beyond each edge of the 3 x 2 picture; the last is the
    // clear pixel in its top row.
    const std::pair<int, int> starts[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1, 0}};
    for (const auto& [x, y] : starts) {
        EXPECT_FALSE(CutoutEdit::eraseSimilar(picture, x, y, 120).has_value()) << x << "," << y;
    }
}

TEST(CutoutEdit, EraseSimilarKeepsTheSizeAndTheOutlineFlag) {
    // Clearing the whole left column must not trim the picture to what is left.
    const auto erased = CutoutEdit::eraseSimilar(bitmap({"ax", "ax"}, true), 0, 0, 0);
    ASSERT_TRUE(erased.has_value());
    EXPECT_EQ(erased->width, 2);
    EXPECT_EQ(erased->height, 2);
    EXPECT_TRUE(erased->outlined);
}

TEST(CutoutEdit, EraseSimilarFillsALargePictureWithoutRunningOutOfStack) {
    // All 4,194,304 pixels form one patch, so a fill that called itself once per pixel could
    // exhaust the stack.
    Bitmap picture(2048, 2048);
    for (std::size_t i = 0; i < picture.px.size(); i += 4) {
        picture.px[i] = picture.px[i + 1] = picture.px[i + 2] = 90;
        picture.px[i + 3] = 255;
    }
    const auto erased = CutoutEdit::eraseSimilar(picture, 1024, 1024, 8);
    ASSERT_TRUE(erased.has_value());
    EXPECT_TRUE(std::all_of(erased->px.begin(), erased->px.end(), [](std::uint8_t byte) { return byte == 0; }));
}

TEST(CutoutEdit, EraseDiscClearsThePixelsWithinTheRadiusInsideThePicture) {
    struct Case {
        const char* name;
        int cx, cy, radius;
        std::vector<std::string> expected;
    };
    // A pixel goes when dx * dx + dy * dy is at most radius * radius. With radius 2 the offset (1,
    // 1) gives 2 and is cleared, (2, 0) gives 4 and is just cleared, (2, 1) gives 5 and stays.
    const Case cases[] = {
        {"radius 0 is the centre", 2, 2, 0, {"aaaaa", "aaaaa", "aa.aa", "aaaaa", "aaaaa"}},
        {"radius 1 is a plus", 2, 2, 1, {"aaaaa", "aa.aa", "a...a", "aa.aa", "aaaaa"}},
        {"radius 2 is a round disc", 2, 2, 2, {"aa.aa", "a...a", ".....", "a...a", "aa.aa"}},
        {"centre outside clips to the picture", -1, 0, 2, {"..aaa", ".aaaa", "aaaaa", "aaaaa", "aaaaa"}},
        {"disc wholly outside", 10, 10, 3, {"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"}},
    };
    for (const auto& c : cases) {
        // Drawn anew for each case, because eraseDisc would otherwise add its holes to those of
        // the case before.
        Bitmap picture = bitmap({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"});
        CutoutEdit::eraseDisc(picture, c.cx, c.cy, c.radius);
        EXPECT_EQ(rows(picture), c.expected) << c.name;
        EXPECT_TRUE(clearedFully(picture)) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
