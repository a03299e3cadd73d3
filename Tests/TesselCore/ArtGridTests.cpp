/*
 * Checks how a grid of cells, each a part, a zone and an ink, is written, outlined, lined and
 * coloured. Most tests put a few cells on a tiny grid, run one drawing step and compare the cells
 * or a text picture. The steps look at the neighbours of a cell and change the grid in place,
 * while rgba only reads it and gives four bytes a pixel.
 */
#include <gtest/gtest.h>

#include "TesselCore/GridText.hpp"
#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

namespace tessel {
namespace {

using testing::partPicture;

// What an untouched cell holds, and also what a read outside the grid gives.
constexpr ArtCell empty{};

TEST(ArtGrid, ANewGridIsEmptyAndColoursToZeroBytes) {
    const ArtGrid grid(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(grid.at(x, y), empty);
    }
    EXPECT_EQ(grid.bounds(), std::nullopt);
    // 3 columns by 3 rows by 4 bytes make 36.
    EXPECT_EQ(grid.rgba(DogPalette(DogProfile::defaultDog()), 0, 3), Frame(36, 0));
}

TEST(ArtGrid, AccessOutsideTheGridReadsEmptyAndWritesNothing) {
    ArtGrid grid(3, 3);
    const ArtGrid before = grid;
    // Each pair lies one step past another edge: left, right, top, bottom. The valid indexes run
    // from 0 to 2.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 3}}) {
        grid.put(x, y, ArtPart::body, ArtZone::back, ArtInk::eye);
        EXPECT_EQ(grid.at(x, y), empty);
        EXPECT_FALSE(grid.isSolid(x, y));
    }
    EXPECT_EQ(grid, before);
}

TEST(ArtGrid, OnlyBodyPartsAreSolid) {
    for (int raw = 0; raw <= 9; ++raw) {
        // The conversion gives no value for an unknown byte, so dereferencing it relies on 0 to 9
        // all being parts.
        const ArtPart part = *fromRawByte<ArtPart>(static_cast<std::uint8_t>(raw));
        EXPECT_EQ(isSolid(part), raw >= 2 && raw <= 8) << raw;
    }
    EXPECT_EQ(fromRawByte<ArtPart>(10), std::nullopt);
    // Zones run one further than parts: 10 is still a zone but no longer a part.
    EXPECT_EQ(fromRawByte<ArtZone>(10), ArtZone::spot);
    EXPECT_EQ(fromRawByte<ArtZone>(11), std::nullopt);
    EXPECT_EQ(fromRawByte<ArtInk>(11), std::nullopt);
}

TEST(ArtGrid, OutlineHugsSolidCellsOnFourSidesOnce) {
    ArtGrid grid(3, 3);
    grid.put(1, 1, ArtPart::body, ArtZone::back, ArtInk::none);
    grid.drawOutline();
    grid.drawOutline();  // outline cells are not solid: no second ring
    EXPECT_EQ(partPicture(grid, 0, 3), ".o.\noBo\n.o.\n");
    EXPECT_EQ(grid.at(1, 0), (ArtCell{ArtPart::outline, ArtZone::coat, ArtInk::none}));
    // The outline counts towards the bounds, so the single cell at (1, 1) gives a box from 0 to 2
    // both ways.
    EXPECT_EQ(grid.bounds(), (Box{0, 2, 0, 2}));
}

TEST(ArtGrid, EffectsGetNoOutlineAndNoBounds) {
    ArtGrid grid(3, 3);
    grid.put(1, 1, ArtPart::fx, ArtZone::coat, ArtInk::sweat);
    grid.drawOutline();
    EXPECT_EQ(partPicture(grid, 0, 3), "...\n.*.\n...\n");
    EXPECT_EQ(grid.bounds(), std::nullopt);
}

TEST(ArtGrid, HaunchLineInksUninkedBodyCellsBesideANearLeg) {
    // The leg stands at (1, 1). Its four neighbours and one diagonal cell each try a different
    // condition of the rule.
    ArtGrid grid(4, 3);
    grid.put(1, 1, ArtPart::nearLeg, ArtZone::coat, ArtInk::none);
    grid.put(0, 1, ArtPart::body, ArtZone::coat, ArtInk::eye);   // already inked: kept
    grid.put(2, 1, ArtPart::body, ArtZone::coat, ArtInk::none);  // beside: lined
    grid.put(1, 0, ArtPart::body, ArtZone::coat, ArtInk::none);  // above: lined
    grid.put(2, 2, ArtPart::body, ArtZone::coat, ArtInk::none);  // diagonal: untouched
    grid.put(1, 2, ArtPart::head, ArtZone::coat, ArtInk::none);  // not body: untouched
    grid.drawHaunchLine();
    EXPECT_EQ(grid.at(0, 1).ink, ArtInk::eye);
    EXPECT_EQ(grid.at(2, 1).ink, ArtInk::line);
    EXPECT_EQ(grid.at(1, 0).ink, ArtInk::line);
    EXPECT_EQ(grid.at(2, 2).ink, ArtInk::none);
    EXPECT_EQ(grid.at(1, 2).ink, ArtInk::none);
}

// The ear is at (1, 1) and each case adds one neighbour. Only a neighbour to the left or below can
// bring a line, and only if it is body or tail. The line goes on that neighbour, but on the ear
// itself where the neighbour is chest.
TEST(ArtGrid, EarLineGoesOnTheBodyExceptOverTheChest) {
    struct Case {
        const char* what;
        int nx, ny;
        ArtPart part;
        ArtZone zone;
        ArtInk earInk, neighbourInk;
    };
    const Case cases[] = {
        {"coat body left", 0, 1, ArtPart::body, ArtZone::coat, ArtInk::none, ArtInk::line},
        {"chest body below", 1, 2, ArtPart::body, ArtZone::chest, ArtInk::line, ArtInk::none},
        {"tail below", 1, 2, ArtPart::tail, ArtZone::tail, ArtInk::none, ArtInk::line},
        {"head left", 0, 1, ArtPart::head, ArtZone::coat, ArtInk::none, ArtInk::none},
        {"body right", 2, 1, ArtPart::body, ArtZone::coat, ArtInk::none, ArtInk::none},
        {"body above", 1, 0, ArtPart::body, ArtZone::coat, ArtInk::none, ArtInk::none},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so no line drawn for an earlier neighbour remains.
        ArtGrid grid(3, 3);
        grid.put(1, 1, ArtPart::ear, ArtZone::ear, ArtInk::none);
        grid.put(c.nx, c.ny, c.part, c.zone, ArtInk::none);
        grid.drawEarLine();
        EXPECT_EQ(grid.at(1, 1).ink, c.earInk) << c.what;
        EXPECT_EQ(grid.at(c.nx, c.ny).ink, c.neighbourInk) << c.what;
    }
}

TEST(ArtGrid, ColoursAShiftedWindowWithEmptyNeighboursAtTheEdges) {
    // A one-row grid: a body cell on an empty row is lit from above (the edge counts as none),
    // and its underside rule never applies because it is lit first.
    ArtGrid grid(2, 1);
    grid.put(0, 0, ArtPart::body, ArtZone::coat, ArtInk::none);
    grid.put(1, 0, ArtPart::body, ArtZone::coat, ArtInk::nose);
    const DogPalette palette(DogProfile::defaultDog());
    // The window starts two columns left of the grid and is 2 + 4 = 6 wide, so frame column j
    // shows grid column j - 2: the two cells land at 2 and 3, with clear pixels on both sides.
    const Frame frame = grid.rgba(palette, -2, grid.width() + 4);
    ASSERT_EQ(frame.size(), 6u * 4);
    const auto pixel = [&](int j) { return Frame(frame.begin() + j * 4, frame.begin() + j * 4 + 4); };
    EXPECT_EQ(pixel(0), Frame(4, 0));
    EXPECT_EQ(pixel(1), Frame(4, 0));
    EXPECT_EQ(pixel(2), (Frame{palette.light.r, palette.light.g, palette.light.b, 255}));
    // This cell also lies under the top edge, but its ink wins over the light shade its neighbour
    // gets.
    EXPECT_EQ(pixel(3), (Frame{palette.nose.r, palette.nose.g, palette.nose.b, 255}));
    EXPECT_EQ(pixel(4), Frame(4, 0));
    EXPECT_EQ(pixel(5), Frame(4, 0));
}

}  // namespace
}  // namespace tessel
