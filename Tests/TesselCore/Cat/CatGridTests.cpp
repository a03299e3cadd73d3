/*
 * Checks a grid whose cells hold a part, a tone and an ink: reading and writing, the outline, the
 * bounds and the colouring. Whether a part is solid decides where an outline grows, and the bounds
 * leave effects out. The colouring turns a window of columns, which may reach past the grid, into
 * four bytes a pixel.
 */
#include "TesselCore/Cat/CatGrid.hpp"

#include <gtest/gtest.h>

#include "TesselCore/Cat/CatPalette.hpp"

namespace tessel {
namespace {

// The outline always has the base tone and no ink, whatever the tone of the cell it surrounds.
const CatCell outlineCell{CatPart::outline, CatTone::base, CatInk::none};

TEST(CatGrid, ANewGridIsEmptyAndTransparent) {
    const CatGrid grid(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(grid.at(x, y), CatCell{});
    }
    EXPECT_FALSE(grid.bounds().has_value());
    EXPECT_EQ(grid.rgba(CatPalette(CatProfile::defaultCat()), 0, 3), Frame(36, 0));
}

TEST(CatGrid, ReadsOutsideGiveTheDefaultCellAndWritesAreIgnored) {
    CatGrid grid(3, 3);
    grid.put(-1, 0, CatPart::body, CatTone::acc, CatInk::line);
    grid.put(3, 1, CatPart::body, CatTone::acc, CatInk::line);
    // Comparing the whole grid also catches a write that lands elsewhere: stored row by row, (3,
    // 1) would be index 1 * 3 + 3 = 6, which is the cell (0, 2).
    EXPECT_EQ(grid, CatGrid(3, 3));
    EXPECT_EQ(grid.at(-1, 0), CatCell{});
    EXPECT_FALSE(grid.isSolid(-1, 0));
}

TEST(CatGrid, SolidPartsAreTheFigureAndTheBowl) {
    struct Case {
        CatPart part;
        bool solid;
    };
    const Case cases[] = {{CatPart::none, false}, {CatPart::outline, false}, {CatPart::farLeg, true},
                          {CatPart::tail, true},  {CatPart::ear, true},      {CatPart::prop, true},
                          {CatPart::fx, false}};
    for (const Case& c : cases) {
        CatGrid grid(1, 1);
        grid.put(0, 0, c.part, CatTone::base, CatInk::none);
        EXPECT_EQ(grid.isSolid(0, 0), c.solid) << int(c.part);
    }
    EXPECT_EQ(fromRawByte<CatPart>(11), std::nullopt);
    EXPECT_EQ(fromRawByte<CatInk>(20), std::nullopt);
    EXPECT_EQ(fromRawByte<CatInk>(19), CatInk::silver);
    EXPECT_EQ(fromRawByte<CatTone>(2), CatTone::acc);
}

TEST(CatGrid, OutlineReplacesEffectsBesideTheFigureOnce) {
    CatGrid grid(3, 3);
    grid.put(1, 1, CatPart::body, CatTone::sec, CatInk::none);
    // An effect is not solid, so the outline of the body below may take its place.
    grid.put(1, 0, CatPart::fx, CatTone::base, CatInk::zz);
    grid.drawOutline();
    grid.drawOutline();
    for (const auto& [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) EXPECT_EQ(grid.at(x, y), outlineCell) << x << "," << y;
    // The corners touch the body only diagonally, and they stay empty after the second call
    // because outline cells grow no outline of their own.
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}}) EXPECT_EQ(grid.at(x, y), CatCell{}) << x << "," << y;
    EXPECT_EQ(grid.bounds(), (Box{0, 2, 0, 2}));
}

TEST(CatGrid, PropsGetAnOutlineAndEffectsDoNot) {
    CatGrid bowl(3, 3);
    bowl.put(1, 1, CatPart::prop, CatTone::base, CatInk::bowl);
    bowl.drawOutline();
    EXPECT_EQ(bowl.at(1, 2), outlineCell);

    CatGrid effect(3, 3);
    effect.put(1, 1, CatPart::fx, CatTone::base, CatInk::sweat);
    effect.drawOutline();
    EXPECT_EQ(effect.at(1, 2), CatCell{});
    EXPECT_FALSE(effect.bounds().has_value());
}

// The box is kept up as cells are painted; a cell painted over with nothing or an effect must
// shrink it again.
TEST(CatGrid, BoundsFollowCellsThatAreClearedAgain) {
    CatGrid grid(5, 3);
    grid.put(0, 0, CatPart::body, CatTone::base, CatInk::none);
    grid.put(3, 2, CatPart::head, CatTone::base, CatInk::none);
    grid.put(4, 1, CatPart::fx, CatTone::base, CatInk::zz);
    // The box reads least x, greatest x, least y, greatest y. The effect at x = 4 does not widen
    // it, so x ends at 3.
    EXPECT_EQ(grid.bounds(), (Box{0, 3, 0, 2}));
    // The effect paints over the only cell that held the left and top edges, leaving the head at
    // (3, 2) alone in the box.
    grid.put(0, 0, CatPart::fx, CatTone::base, CatInk::zz);
    EXPECT_EQ(grid.bounds(), (Box{3, 3, 2, 2}));
    grid.set(3, 2, CatCell{});
    // The two effects are still on the grid, but they make no box by themselves.
    EXPECT_FALSE(grid.bounds().has_value());
}

TEST(CatGrid, ColouringPlacesGridColumnsFromX0) {
    CatGrid grid(3, 2);
    for (int x = 0; x < 3; ++x) grid.put(x, 1, CatPart::head, CatTone::base, CatInk::glint);
    // The window starts at column -2 and is 7 wide, so grid columns 0 to 2 land at frame columns 2
    // to 4.
    const Frame frame = grid.rgba(CatPalette(CatProfile::defaultCat()), -2, 7);
    ASSERT_EQ(frame.size(), 7u * 2 * 4);
    // Alpha is the fourth byte of a pixel: for column 2 of row 1 that is (7 + 2) * 4 + 3 = 39.
    const auto alpha = [&](int j, int y) { return frame[std::size_t(y * 7 + j) * 4 + 3]; };
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(alpha(j, 0), 0) << j;
        EXPECT_EQ(alpha(j, 1), j >= 2 && j <= 4 ? 255 : 0) << j;
    }
    // Bytes 36 to 39, the first painted pixel: the glint comes out as opaque white.
    EXPECT_EQ(Frame(frame.begin() + (7 + 2) * 4, frame.begin() + (7 + 3) * 4), (Frame{255, 255, 255, 255}));
}

}  // namespace
}  // namespace tessel
