/*
 * Checks the pictures SpritePreview draws by their exact sizes and by single pixels. Frames come
 * from solidFrame, either directly as FrameRows or through a pack folder that writePack fills and
 * CharacterPack loads. Sizes are written as cell arithmetic, so a changed margin, gap or scale in
 * the drawing code has to be matched here. The tests that write files work inside a TempFolder and
 * read back what was written.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Custom/MakeCommands.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"
#include "PreviewFixtures.hpp"

using namespace kettlemoor;
using test::pixelAt;
using test::solidFrame;
namespace fs = std::filesystem;

namespace {

// The poses listed in every test pack. Each takes a row in the preview, so seven of them give 7 x
// 168 = 1176 pixels of height.
const char* const poseKeys[] = {"lying", "slowWalk", "walk", "fastWalk", "run", "sprint", "exhausted"};

// A pack folder whose every frame is an opaque red square of the pack's size; counts by key.
fs::path writePack(const fs::path& root, int density, bool smooth, const std::map<std::string, int>& frames) {
    // The folder name is fixed, so a second call under the same root would land in the same
    // folder, beside any earlier frame files its own counts do not reach.
    const fs::path folder = root / "pack-preview";
    const nlohmann::json manifest{{"version", 1}, {"id", "pack-preview"}, {"name", "Preview"},
                                  {"density", density}, {"smooth", smooth}, {"frames", frames}};
    test::writeFile(folder / "pack.json", manifest.dump());
    // Red 200 is 0xC8, hence the #C80000 in the pack tests. At density 3 the frame is 102 x 60.
    const auto frame = *tessel::RGBAImage::fromFrame(solidFrame(34 * density, 20 * density, 200), 34 * density,
                                                     20 * density, false);
    for (const auto& [key, count] : frames) {
        for (int n = 0; n < count; ++n) {
            test::writeFile(folder / "frames" / (key + "-" + std::to_string(n) + ".png"), GPTPet::png(frame));
        }
    }
    return folder;
}

std::map<std::string, int> poseCounts(int lying, int others) {
    std::map<std::string, int> counts;
    // The key becomes a string because comparing char pointers would compare addresses. Lying has
    // its own count so that its row can be the shorter one.
    for (const auto* key : poseKeys) counts[key] = std::string(key) == "lying" ? lying : others;
    return counts;
}

}  // namespace

TEST(SpritePreview, SheetHasACellPerFrameOfTheLongestRow) {
    struct Case { std::vector<int> rowLengths; int width, height; };
    // A 34 x 20 frame is drawn 8 times as large, 272 x 160, with 12 pixels between and around
    // cells: five columns need 12 + 5 x 284 = 1432 and three rows 12 + 3 x 172 = 528. With no
    // rows, one column's width and a single margin's height remain.
    const Case cases[] = {{{2, 5, 1}, 1432, 528}, {{1}, 296, 184}, {{}, 296, 12}};
    for (const auto& c : cases) {
        SpritePreview::FrameRows rows;
        for (const int n : c.rowLengths) rows.emplace_back(static_cast<std::size_t>(n), solidFrame(34, 20, 255));
        const auto sheet = SpritePreview::sheet(rows);
        EXPECT_EQ(sheet.width, c.width) << c.rowLengths.size() << " rows";
        EXPECT_EQ(sheet.height, c.height) << c.rowLengths.size() << " rows";
    }
}

TEST(SpritePreview, SheetLeavesMissingCellsGreyAndFillsFramesCrisply) {
    // A red frame with one blue pixel at its top left.
    auto frame = solidFrame(34, 20, 255);
    frame[0] = 0, frame[2] = 255;
    const auto sheet = SpritePreview::sheet({{frame, frame}, {frame}});
    EXPECT_EQ(pixelAt(sheet, 5, 5), "#CFCFCF/255");               // the board's margin
    EXPECT_EQ(pixelAt(sheet, 12 + 284 + 100, 12 + 172 + 80), "#CFCFCF/255");  // row 1 has no second frame
    // Walks the diagonal of the blue pixel's 8 x 8 block. Pixel 20, just past it, is pure red, so
    // the enlargement does not blend colours.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixelAt(sheet, 12 + i, 12 + i), "#0000FF/255") << i;
    EXPECT_EQ(pixelAt(sheet, 20, 12), "#FF0000/255");
}

TEST(SpritePreview, SheetDrawsDoubleAndSingleFramesAtTheSameSize) {
    auto small = solidFrame(34, 20, 255);
    small[0] = 0, small[2] = 255;
    auto doubled = solidFrame(68, 40, 255);
    // In a frame 68 wide, pixels 0, 1, 68 and 69 are the top left 2 x 2 block, which covers the
    // same area as the single blue pixel of the small frame.
    for (const int i : {0, 1, 68, 69}) doubled[static_cast<std::size_t>(i) * 4] = 0, doubled[static_cast<std::size_t>(i) * 4 + 2] = 255;
    const auto a = SpritePreview::sheet({{small}});
    const auto b = SpritePreview::sheet({{doubled}});
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(SpritePreview, PoseStripPlacesTheFirstFrameOfEachRowOnTheBar) {
    struct Case { int scale; int width, height; };
    // At scale 1 the width is 8 before the first frame, six steps of 40, the last frame's 34 and 8
    // after it, 290 in all. The height is 20 plus 2 above and below.
    const Case cases[] = {{2, 580, 48}, {1, 290, 24}};
    const tessel::RGBColor bar{0xEC, 0xEC, 0xEC};
    for (const auto& c : cases) {
        const SpritePreview::FrameRows rows(7, {solidFrame(68, 40, 255), solidFrame(68, 40, 0, 255)});
        const auto strip = SpritePreview::poseStrip(rows, bar, c.scale);
        EXPECT_EQ(strip.width, c.width) << c.scale;
        EXPECT_EQ(strip.height, c.height) << c.scale;
        const int s = c.scale;
        EXPECT_EQ(pixelAt(strip, 8 * s - 1, 2 * s), "#ECECEC/255") << c.scale;
        EXPECT_EQ(pixelAt(strip, 8 * s, 2 * s), "#FF0000/255") << c.scale;  // the first frame, halved at scale 1
        EXPECT_EQ(pixelAt(strip, 8 * s + 40 * s * 6 + 34 * s - 1, 22 * s - 1), "#FF0000/255") << c.scale;
        EXPECT_EQ(pixelAt(strip, 8 * s + 40 * s * 6 + 34 * s, 22 * s - 1), "#ECECEC/255") << c.scale;
    }
}

TEST(SpritePreview, PixelPackPreviewHasOneScaleOfEightOnALightAndADarkPanel) {
    const test::TempFolder root;
    const CharacterPack pack{writePack(root.path(), 1, false, poseCounts(1, 3))};
    const auto preview = SpritePreview::packPreview(pack);
    // Two panels of three cells, each cell 272 of art with 4 on either side. The dark panel
    // therefore starts at 3 x 280 = 840.
    EXPECT_EQ(preview.width, 560 * 3);
    EXPECT_EQ(preview.height, 1176);
    EXPECT_EQ(pixelAt(preview, 0, 0), "#ECECEC/255");
    EXPECT_EQ(pixelAt(preview, 840, 0), "#2A2A2A/255");
    // Row 0 (lying) has one frame: its copy spans 4 to 276 across and 4 to 164 down, bottom-aligned.
    EXPECT_EQ(pixelAt(preview, 4, 4), "#C80000/255");
    EXPECT_EQ(pixelAt(preview, 3, 4), "#ECECEC/255");
    EXPECT_EQ(pixelAt(preview, 4, 164), "#ECECEC/255");
    EXPECT_EQ(pixelAt(preview, 284, 4), "#ECECEC/255");  // no second lying frame
    // The dark panel draws the dark-bar variant: the silhouette's outline-coloured edge turns lilac.
    EXPECT_EQ(pixelAt(preview, 840 + 4, 168 + 4), "#8C86A8/255");
    // Sixteen pixels in from the corner is two art pixels at scale 8, past the recoloured edge, so
    // the pack's red is still there.
    EXPECT_EQ(pixelAt(preview, 840 + 20, 168 + 20), "#C80000/255");
    EXPECT_EQ(pixelAt(preview, 4, 168 + 4), "#C80000/255");
}

TEST(SpritePreview, SmoothPackPreviewUsesScalesOneTwoAndItsDensity) {
    const test::TempFolder root;
    const CharacterPack pack{writePack(root.path(), 3, true, poseCounts(1, 2))};
    const auto preview = SpritePreview::packPreview(pack);
    // A cell holds the frame 34, 68 and 102 wide, with gaps of 8 and margins of 4: 4 + 34 + 8 + 68
    // + 8 + 102 + 4 = 228. The tallest copy, 60 plus two margins, gives the row height of 68.
    EXPECT_EQ(preview.width, 2 * 228 * 2);
    EXPECT_EQ(preview.height, 68 * 7);
    // The three copies of the first frame stand on one line 4 pixels above the row's bottom.
    for (const int x : {4, 4 + 42, 4 + 42 + 76}) {
        EXPECT_EQ(pixelAt(preview, x + 2, 63), "#C80000/255") << x;
        EXPECT_EQ(pixelAt(preview, x + 2, 64), "#ECECEC/255") << x;
    }
    // The 1x copy covers rows 44 to 63 and the 2x copy rows 24 to 63, so y = 43 tells them apart.
    EXPECT_EQ(pixelAt(preview, 6, 63 - 20), "#ECECEC/255");      // the 1x copy is 20 high
    EXPECT_EQ(pixelAt(preview, 48, 63 - 20), "#C80000/255");     // the 2x copy is 40 high
}

TEST(SpritePreview, PackPreviewAddsARowPerExtraThePackHas) {
    const test::TempFolder root;
    auto counts = poseCounts(1, 2);
    counts["eat"] = 4;
    const CharacterPack pack{writePack(root.path(), 1, false, counts)};
    const auto preview = SpritePreview::packPreview(pack);
    EXPECT_EQ(preview.width, 2 * 280 * 4);
    EXPECT_EQ(preview.height, 168 * 8);
}

TEST(SpritePreview, RenderPackRefusesAFolderThatIsNoPackAndWritesNothing) {
    const test::TempFolder root;
    const fs::path out = root.path() / "out.png";
    EXPECT_THROW(SpritePreview::renderPack(root.path() / "missing", out), tessel::PackArt::Invalid);
    EXPECT_FALSE(fs::exists(out));
}

TEST(SpritePreview, RenderPackWritesTheSamePNGEveryTime) {
    const test::TempFolder root;
    const auto folder = writePack(root.path(), 1, false, poseCounts(1, 2));
    SpritePreview::renderPack(folder, root.path() / "a.png");
    SpritePreview::renderPack(folder, root.path() / "b.png");
    const auto bytes = test::readFile(root.path() / "a.png");
    EXPECT_EQ(test::pngSize(bytes), std::make_pair(1120, 1176));
    EXPECT_EQ(bytes, test::readFile(root.path() / "b.png"));
}

TEST(SpritePreview, StyleComparisonHasTheDogThenTheFirstCatThenEveryOriginal) {
    // The width follows the catalogs, so adding an original needs no change here, and an empty cat
    // catalog just drops its column.
    const int columns = 1 + (CatCatalog::all().empty() ? 0 : 1) + static_cast<int>(OriginalCharacterSet2::all().size());
    const auto picture = SpritePreview::styleComparison();
    EXPECT_EQ(picture.width, 296 * columns);
    EXPECT_EQ(picture.height, 552);
    EXPECT_EQ(pixelAt(picture, 0, 0), "#ECECEC/255");
    EXPECT_EQ(picture.bytes, SpritePreview::styleComparison().bytes);
}

TEST(SpritePreview, WritingAPictureReplacesTheFileAndReportsAFailedWrite) {
    const test::TempFolder root;
    const fs::path out = root.path() / "picture.png";
    test::writeFile(out, "an older and much longer file than the picture will be ........................");
    const PreviewBoard board(3, 2, tessel::RGBColor{1, 2, 3});
    writePNG(board.image(), out);
    const auto image = test::decodedPNG(test::readFile(out));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(pixelAt(image, 2, 1), "#010203/255");
    EXPECT_THROW(writePNG(board.image(), root.path() / "no-such-folder" / "picture.png"), fs::filesystem_error);
}

TEST(SpritePreview, RenderStyleCommandAnswersUsageFailureAndSuccess) {
    const test::TempFolder root;
    const std::string good = (root.path() / "styles.png").string();
    const std::string bad = (root.path() / "missing" / "styles.png").string();
    struct Case { std::vector<std::string> arguments; int status; std::string errPrefix; };
    const Case cases[] = {
        {{"Kettlemoor", "--render-style"}, 2, "사용법: Kettlemoor --render-style <출력.png>\n"},
        {{"Kettlemoor", "--render-style", bad}, 1, "실패: "},
        {{"Kettlemoor", "--render-style", good}, 0, ""},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(runRenderStyle(Arguments(c.arguments), err), c.status) << c.arguments.size();
        EXPECT_EQ(err.str().substr(0, c.errPrefix.size()), c.errPrefix) << err.str();
        // An empty prefix matches whatever was written, so success needs its own check that
        // nothing was.
        if (c.status == 0) {
            EXPECT_TRUE(err.str().empty()) << err.str();
        }
    }
    // Relies on the last case above, the one that writes this file.
    EXPECT_EQ(test::pngSize(test::readFile(good)).second, 552);
}
