/*
 * Tests the set of pictures for looking over the dog sprites: the helpers that find a frame's main
 * figure and its bounds, the menu bar, matrix and icon pictures, the problem lines, and the run
 * that writes it all to a folder. Small frames are drawn as rows of # and dots and art grids are
 * built cell by cell, so a case shows its own answer. Larger pictures are checked by size and a
 * few telling pixels.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Sprite/Custom/MakeCommands.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"
#include "PreviewFixtures.hpp"
#include "Kettlemoor/Sprite/Making/SpriteFixtures.hpp"

using namespace kettlemoor;
using tessel::ArtInk;
using tessel::ArtPart;
using tessel::ArtZone;
namespace fs = std::filesystem;

namespace {

const test::Key key{{'#', {10, 20, 30, 255}}};

// A 34 x 20 frame whose top rows are given.
tessel::Frame frame(std::vector<std::string> rows) {
    // Missing rows become empty strings, and a row shorter than 34 leaves the rest of its line
    // clear, so a case writes down just the part that matters.
    rows.resize(20);
    return test::frameFromRows(rows, 34, key);
}

std::vector<std::string> rowsOf(const tessel::Frame& rgba) { return test::rowsFromFrame(rgba, 34, 20, key); }

std::vector<tessel::DogPreset> breeds(std::size_t count) {
    std::vector<tessel::DogPreset> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back({"b" + std::to_string(i), "b", tessel::DogProfile::defaultDog()});
    return list;
}

// A body cell in column x of a grid of the given width, and optionally a z beside it.
tessel::ArtGrid grid(int width, std::vector<int> bodyColumns, std::optional<std::pair<int, int>> z = std::nullopt,
                     ArtPart besideZ = ArtPart::body) {
    tessel::ArtGrid g(width, 20);
    // Body cells sit in row 10 and just the given columns are set, so {10, 45} is a figure 36
    // columns wide made of two cells.
    for (const int x : bodyColumns) g.put(x, 10, ArtPart::body, ArtZone::coat, ArtInk::none);
    if (z) {
        g.put(z->first, z->second, ArtPart::fx, ArtZone::coat, ArtInk::zz);
        // The cell to the right of the z decides whether it touches the dog: body counts, fx does
        // not.
        g.put(z->first + 1, z->second, besideZ, ArtZone::coat, ArtInk::none);
    }
    return g;
}

}  // namespace

TEST(SpriteReviewSet, LargestPartKeepsTheBiggestFigureFirstAmongEquals) {
    struct Case { const char* name; std::vector<std::string> in, out; };
    // In the diagonal case the left figure is three cells that meet at their corners. If corners
    // did not join, the upright pair on the right would be the largest part.
    const Case cases[] = {
        {"bigger wins", {"###.#", "###..", "###.."}, {"###..", "###..", "###.."}},
        {"first of equals", {"##..##", "##..##"}, {"##....", "##...."}},
        {"diagonal joins", {"#....#", ".#...#", "..#..."}, {"#.....", ".#....", "..#..."}},
        {"nothing visible", {"......"}, {"......"}},
    };
    for (const auto& c : cases) {
        auto expected = c.out;
        expected.resize(20);
        auto got = rowsOf(SpritePreview::largestPart(frame(c.in)));
        for (auto& row : got) row = row.substr(0, c.in[0].size());
        for (auto& row : expected) row.resize(c.in[0].size(), '.');
        EXPECT_EQ(got, expected) << c.name;
    }
}

TEST(SpriteReviewSet, OpaqueBoundsSpanTheVisiblePixels) {
    // The box holds the first and last column, then the first and last row, all inclusive: columns
    // 2 to 5 and rows 1 to 2.
    EXPECT_EQ(SpritePreview::opaqueBounds(frame({"", "..#", ".....#"})), (tessel::Box{2, 5, 1, 2}));
    EXPECT_EQ(SpritePreview::opaqueBounds(frame({})), std::nullopt);
}

TEST(SpriteReviewSet, MenubarHasARowOfSixBreedsEach) {
    struct Case { std::size_t breeds; int height; };
    // The height is 24 plus 56 for each started row of six: 7 breeds need two rows, 136, and 13
    // need three, 192. The width is the same even for one breed.
    const Case cases[] = {{7, 136}, {12, 136}, {13, 192}, {1, 80}};
    for (const auto& c : cases) {
        const auto picture = SpritePreview::menubar(breeds(c.breeds), tessel::RGBColor{0xEC, 0xEC, 0xEC});
        EXPECT_EQ(picture.width, 972) << c.breeds;
        EXPECT_EQ(picture.height, c.height) << c.breeds;
        EXPECT_EQ(test::pixelAt(picture, 0, 0), "#ECECEC/255") << c.breeds;
    }
}

TEST(SpriteReviewSet, ProblemsReportWideArtAndZsTouchingTheDog) {
    struct Case { const char* name; tessel::PoseGrids grids; std::vector<std::string> texts; };
    const auto lying = [](std::vector<tessel::ArtGrid> frames) { return tessel::PoseGrids{std::move(frames)}; };
    // The canvas is 34 wide: columns 10 to 45 make 36 and are reported, 10 to 43 make 34 and pass.
    // A touching z is reported once per frame, and the width line comes before it.
    const Case cases[] = {
        {"36 columns", lying({grid(58, {10, 45})}), {"b 폭 36px, 캔버스 34px를 넘어 잘림"}},
        {"exactly 34", lying({grid(58, {10, 43})}), {}},
        {"z touching in two of three frames",
         lying({grid(58, {10}, std::pair{20, 3}), grid(58, {10}), grid(58, {10}, std::pair{20, 3})}),
         {"b 잠자는 z가 강아지에 닿음", "b 잠자는 z가 강아지에 닿음"}},
        {"z beside an effect", lying({grid(58, {10}, std::pair{20, 3}, ArtPart::fx)}), {}},
        {"width before z", lying({grid(58, {1, 40}, std::pair{20, 3})}),
         {"b 폭 40px, 캔버스 34px를 넘어 잘림", "b 잠자는 z가 강아지에 닿음"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SpritePreview::problems("b", c.grids), c.texts) << c.name;
}

TEST(SpriteReviewSet, CustomizationMatrixHasARowPerBodyOption) {
    const auto picture = SpritePreview::customizationMatrix();
    EXPECT_EQ(picture.width, 284 * 6 + 12);  // six coat patterns
    EXPECT_EQ(picture.height, 1044);
    // Row 5 is filled in columns 0 and 1, so column 2 shows the board's grey, while an occupied
    // cell has the lighter #E6E6E6 near its corner.
    EXPECT_EQ(test::pixelAt(picture, 12 + 284 * 2 + 2, 12 + 172 * 5 + 2), "#CFCFCF/255");  // two fluffy cells only
    EXPECT_EQ(test::pixelAt(picture, 12 + 284 + 2, 12 + 172 * 5 + 2), "#E6E6E6/255");
}

TEST(SpriteReviewSet, IconsStandOnAShadedTileWithClearCorners) {
    for (const bool small : {true, false}) {
        const auto icon = SpritePreview::icon(small);
        EXPECT_EQ(icon.width, 1024);
        EXPECT_EQ(icon.height, 1024);
        EXPECT_EQ(test::pixelAt(icon, 5, 5), "#000000/0") << small;
        EXPECT_EQ(test::pixelAt(icon, 512, 110), "#FFF8F0/255") << small;  // the tile's top is cream
        EXPECT_EQ(icon.bytes[(static_cast<std::size_t>(940) * 1024 + 512) * 4 + 3] > 0, true) << "shadow below the tile";
    }
}

TEST(SpriteReviewSet, SmallIconDogStandsOnItsGroundLine) {
    const auto icon = SpritePreview::icon(true);
    const auto run = tessel::DogRenderer::frames(tessel::DogProfile::defaultDog())[4][0];
    const auto box = *SpritePreview::opaqueBounds(run);
    const int w = (box.maxX - box.minX + 1) * 19;
    // Centres the visible figure, not the whole frame, on x = 512, and the next line puts its
    // lower edge at y = 680. With columns 5 to 28, w is 24 x 19 = 456 and left is 512 - (95 + 228)
    // = 189, so the figure covers 284 to 739.
    const int left = 512 - (box.minX * 19 + w / 2);
    const int top = 680 - (box.maxY + 1) * 19;
    // Each art pixel of the run frame is a 19 x 19 block at the sprite's place.
    for (int y = box.minY; y <= box.maxY; ++y) {
        for (int x = box.minX; x <= box.maxX; ++x) {
            const auto* art = &run[static_cast<std::size_t>(y * 34 + x) * 4];
            // A pixel that is not fully opaque would mix with the tile behind it, so its colour
            // cannot be compared directly.
            if (art[3] != 255) continue;
            // The + 9 samples the middle of the 19 x 19 block.
            const auto* out = &icon.bytes[(static_cast<std::size_t>(top + 19 * y + 9) * 1024 + left + 19 * x + 9) * 4];
            EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(art, art + 4)) << x << "," << y;
        }
    }
}

TEST(SpriteReviewSet, FolderModeWritesTheWholeSetAndReportsProblems) {
    const test::TempFolder root;
    const fs::path folder = root.path() / "made" / "here";
    const Mode mode{"--render-sprites", ModeKind::folder, {}, {}, renderSpritesCommand};
    std::ostringstream runnerErr;
    // Neither the folder nor its parent exists yet, so a result of 0 with the files in place means
    // the run created both.
    EXPECT_EQ(runFolderMode(mode, Arguments({"Kettlemoor", "--render-sprites", folder.string()}), runnerErr, [] {}), 0);
    EXPECT_EQ(runnerErr.str(), "");
    std::ostringstream err;
    SpritePreview::renderAll(folder, err);  // again into the same folder, with its problem lines
    std::vector<std::string> names;
    for (const auto& preset : tessel::DogProfile::presets()) names.push_back("sheet-" + preset.id + ".png");
    for (const char* name : {"menubar-light.png", "menubar-dark.png", "customization-matrix.png", "icon-1024.png",
                             "icon-small-1024.png", "style-ref.png"}) {
        names.push_back(name);
    }
    for (const auto& name : names) EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_EQ(test::pngSize(test::readFile(folder / "icon-small-1024.png")), std::make_pair(1024, 1024));
    std::istringstream lines(err.str());
    // Searching with rfind from position 0 can match only at the start of the line, so this is a
    // prefix test. A set without problems gives no lines and passes too.
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("스프라이트 점검: ", 0), 0u) << line;
    const auto styleRef = test::decodedPNG(test::readFile(folder / "style-ref.png"));
    EXPECT_EQ(test::pixelAt(styleRef, 0, 0), "#FFFFFF/255");
}
