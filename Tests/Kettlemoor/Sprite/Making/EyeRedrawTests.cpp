/*
 * Checks how marked pixels are turned into drawn eyes. Marks are pixel indices, y * width + x;
 * touching marks form a spot, and the size of the box around a spot decides whether it is an eye
 * and which pattern of dark pixels and one highlight it gets. The call changes both the bitmap and
 * the set of marks, so the tests compare both afterwards.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Making/EyeRedraw.hpp"
#include "SpriteFixtures.hpp"

namespace kettlemoor {
namespace {

using test::Key;

// Must equal the colour of '#' in the key, or the painted pixels would not read back as '#'.
const std::array<std::uint8_t, 3> dark{5, 6, 7};
// Here '.' is an opaque background pixel. 'O' has the colour of the highlight but alpha 0: it
// shows that the highlight writes colour and leaves the alpha alone.
const Key key{{'.', {120, 130, 140, 255}}, {'#', {5, 6, 7, 255}}, {'o', {250, 250, 250, 255}},
              {'_', {0, 0, 0, 0}}, {'O', {250, 250, 250, 0}}};

Bitmap fromRows(const std::vector<std::string>& rows) {
    Bitmap bitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    bitmap.px = test::frameFromRows(rows, bitmap.width, key);
    return bitmap;
}

std::vector<std::string> rowsOf(const Bitmap& bitmap) { return test::rowsFromFrame(bitmap.px, bitmap.width, bitmap.height, key); }

TEST(EyeRedraw, RedrawsFullyMarkedSpotsByTheirBox) {
    struct Case {
        int width, height;
        std::vector<std::string> eye;  // "." unchanged; empty: the spot is no eye
    };
    // In each eye listed the highlight sits at a third of the width and height, rounded down: (2,
    // 2) for 8 x 8, (2, 1) for 6 x 3. A side of 2 or 10 is no eye, nor is 3 x 7, while 6 x 3 still
    // is.
    const Case cases[] = {
        {3, 3, {"###", "#o#", "###"}},
        {4, 4, {"....", ".o..", "....", "...."}},
        {5, 5, {"..#..", ".o...", "#.#.#", ".....", "..#.."}},
        {6, 6, {"......", "......", "..o...", "......", "......", "......"}},
        {7, 7, {"...#...", ".......", "..o....", "#.....#", ".......", ".......", "...#..."}},
        {8, 8, {"..####..", "........", "#.o....#", "#......#", "#......#", "#......#", "........", "..####.."}},
        {9, 9,
         {"..#####..", ".........", "#.......#", "#..o....#", "#.......#", "#.......#", "#.......#", ".........",
          "..#####.."}},
        {3, 5, {".#.", "#o#", "###", "###", ".#."}},
        {6, 3, {".####.", "##o###", ".####."}},
        {2, 2, {}},
        {2, 4, {}},
        {10, 10, {}},
        {10, 5, {}},
        {3, 7, {}},
    };
    for (const auto& c : cases) {
        // The spot fills the box at (1, 2) of a 12 x 12 opaque picture.
        std::vector<std::string> rows(12, std::string(12, '.'));
        Bitmap bitmap = fromRows(rows);
        std::set<int> marks;
        for (int y = 2; y < 2 + c.height; ++y) {
            for (int x = 1; x < 1 + c.width; ++x) marks.insert(y * 12 + x);
        }
        // The call may add marks, so a copy is kept; here the whole box is marked already and
        // nothing may be added.
        const std::set<int> spot = marks;
        CustomSprite::eyes(bitmap, marks, dark);

        // From here on rows is the expected picture: the pattern is laid over the plain background
        // at (1, 2). An empty pattern leaves the background as it was.
        for (std::size_t y = 0; y < c.eye.size(); ++y) rows[y + 2].replace(1, c.eye[y].size(), c.eye[y]);
        EXPECT_EQ(rowsOf(bitmap), rows) << c.width << " x " << c.height << "\n" << test::joined(rowsOf(bitmap));
        EXPECT_EQ(marks, spot) << c.width << " x " << c.height;
    }
}

TEST(EyeRedraw, PaintsTheWholeBoxAndMarksWhatItPaints) {
    struct Case {
        const char* name;
        std::vector<std::string> in;
        std::set<int> marks;
        std::vector<std::string> out;
        std::set<int> marked;
    };
    // In the case of the later spot, pixel 21 touches 14, which the first eye has just marked. It
    // takes in the newly marked 7, 8, 13 and 14 but not the first spot's own marks, so its box is
    // 3 x 3 from (1, 1). The old highlight at 7 turns dark and the new one lands on 14.
    const Case cases[] = {
        // an L of marks still gives a 3 x 3 box, filled
        {"unmarked pixels in the box", {"....", "....", "....", "...."}, {0, 1, 2, 4, 8},
         {"###.", "#o#.", "###.", "...."}, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
        // neither 2 x 2 square is an eye, but together they span 4 x 4
        {"diagonal neighbours are one spot", {"....", "....", "....", "...."}, {0, 1, 4, 5, 10, 11, 14, 15},
         {"....", ".o..", "....", "...."}, {0, 1, 4, 5, 10, 11, 14, 15}},
        // a clear pixel is never painted, but the highlight lands on it and marks it
        {"clear highlight pixel", {"...", "._.", "..."}, {0, 1, 2, 3, 5, 6, 7, 8},
         {"###", "#O#", "###"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"clear pixels stay", {"._.", "...", "..."}, {0, 2, 3, 4, 5, 6, 7, 8},
         {"#_#", "#o#", "###"}, {0, 2, 3, 4, 5, 6, 7, 8}},
        // the second spot starts at (3, 3) and takes in the pixels painted for the first eye
        {"later spots grow into painted pixels", std::vector<std::string>(6, "......"), {0, 1, 2, 6, 12, 21},
         {"###...", "####..", "##o#..", ".###..", "......", "......"},
         {0, 1, 2, 6, 7, 8, 9, 12, 13, 14, 15, 19, 20, 21}},
        {"no marks", {"...", "...", "..."}, {}, {"...", "...", "..."}, {}},
    };
    for (const auto& c : cases) {
        Bitmap bitmap = fromRows(c.in);
        std::set<int> marks = c.marks;
        CustomSprite::eyes(bitmap, marks, dark);
        EXPECT_EQ(rowsOf(bitmap), c.out) << c.name << "\n" << test::joined(rowsOf(bitmap));
        EXPECT_EQ(marks, c.marked) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
