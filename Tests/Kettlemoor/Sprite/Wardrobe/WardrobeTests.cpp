/*
 * Dresses a small pixel figure and checks where the clothes land and what colours they leave. The
 * figure is read from rows of letters, one letter a colour, and results are compared as letters,
 * as raw bytes or as the box they cover. An anchor measured on the figure places every item:
 * overlay draws the clothes alone on a clear frame, composite lays them over the figure, and dress
 * does the whole for poses or finished images. Frames are bare RGBA bytes without a size, so width
 * and height are passed beside them or worked out from the byte count.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Kettlemoor/Sprite/Making/SpriteFixtures.hpp"

namespace kettlemoor {
namespace {

using test::Key;

// Outline, fur, a nearly opaque edge pixel, and what the clothes turn them into.
const Key kFigure{
    {'o', {32, 32, 32, 255}}, {'f', {224, 176, 128, 255}}, {'e', {200, 150, 100, 249}},
};
const Key kDressed{
    {'o', {32, 32, 32, 255}},  {'f', {224, 176, 128, 255}}, {'e', {200, 150, 100, 249}},
    {'s', {86, 192, 140, 255}},  // fur under the mint shirt
    {'R', {0xE2, 0x38, 0x4D, 255}}, {'r', {0xA3, 0x24, 0x3A, 255}},
    {'K', {0x2B, 0x2B, 0x2B, 255}}, {'c', {0xCD, 0xEB, 0xFF, 255}},
};

tessel::Frame figure() { return test::frameFromRows(test::fixtureRows("sprite-figure.txt"), 34, kFigure); }

Outfit outfit(std::optional<std::string> head, std::optional<std::string> eyes = {}, std::optional<std::string> neck = {},
              std::optional<std::string> shirt = {}) {
    return Outfit{std::move(head), std::move(eyes), std::move(neck), std::move(shirt), std::nullopt};
}

// Columns and rows the overlay covers, as a box.
tessel::Box covered(const tessel::Frame& overlay, int width, int height) {
    // Starts inside out, so that the first covered pixel sets all four edges. A frame with none
    // keeps {width, -1, height, -1}, and the table of item places uses {34, -1, 20, -1} for
    // nothing drawn.
    tessel::Box box{width, -1, height, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (overlay[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3] == 0) continue;
            box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y), std::max(box.maxY, y)};
        }
    }
    return box;
}

TEST(Wardrobe, AnchorMeasuresTheHeadAndTheShirtBand) {
    const auto anchor = Wardrobe::anchor(figure(), 34, 20);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(*anchor, (Wardrobe::Anchor{17, 3, 7, 16}));
    EXPECT_EQ(anchor->band().first, 10);
    // The end is one past the band: rows 10 to 14 are tinted and row 15 is not.
    EXPECT_EQ(anchor->band().end, 15);
    EXPECT_FALSE(Wardrobe::anchor(tessel::Frame(34 * 20 * 4, 0), 34, 20));
}

TEST(Wardrobe, AnchorTakesTheLeftOfEquallyWideRunsAndBridgesOneGap) {
    const Key key{{'x', {255, 255, 255, 255}}};
    struct Case {
        const char* row;
        int x, width;
    };
    // x is the middle of the run, its start plus half its width rounded down: 9 + 4 / 2 = 11 for
    // the wider run, 2 + 5 / 2 = 4 for the bridged one.
    const Case cases[] = {
        {"..xxx....xxx......................", 3, 3},  // two runs of 3: the left one
        {"..xxx....xxxx.....................", 11, 4},  // the wider one
        {"..xx.xx...........................", 4, 5},  // one clear column joins the run
        {"..xx..xx..........................", 3, 2},  // two clear columns split it
    };
    for (const auto& c : cases) {
        const auto anchor = Wardrobe::anchor(test::frameFromRows({c.row}, 34, key), 34, 1);
        ASSERT_TRUE(anchor) << c.row;
        EXPECT_EQ(anchor->x, c.x) << c.row;
        EXPECT_EQ(anchor->width, c.width) << c.row;
    }
}

TEST(Wardrobe, SteadyKeepsClothesWithinTwoPixelsOfThePoseStart) {
    const Wardrobe::Anchor first{10, 5, 6, 12};
    // The first anchor found sets the size for the whole pose and the centre of the allowed
    // movement: {14, 1} is pulled back to {12, 3}, while {9, 6} is near enough to stay. Frames
    // without an anchor, even one before the first, take that first anchor.
    const auto steadied = Wardrobe::steady(
        {std::nullopt, first, Wardrobe::Anchor{14, 1, 9, 9}, Wardrobe::Anchor{9, 6, 2, 2}, std::nullopt}, 2);
    const std::vector<std::optional<Wardrobe::Anchor>> expected{
        first, first, Wardrobe::Anchor{12, 3, 6, 12}, Wardrobe::Anchor{9, 6, 6, 12}, first};
    EXPECT_EQ(steadied, expected);
    const std::vector<std::optional<Wardrobe::Anchor>> none(3);
    EXPECT_EQ(Wardrobe::steady(none, 2), none);
}

TEST(Wardrobe, OverlayPlacesItemsByPinNudgeAndSlot) {
    const auto frame = figure();
    const Wardrobe::Anchor anchor{17, 3, 7, 16};
    const auto nudged = [](std::int64_t dx, std::int64_t dy, const char* slot = "head") {
        auto worn = outfit("beret");
        worn.nudges = std::map<std::string, Outfit::Nudge>{{slot, {dx, dy}}};
        return worn;
    };
    struct Case {
        const char* name;
        Outfit worn;
        tessel::Box box;
    };
    // Items are centred on x = 17, so the 7 wide beret covers columns 14 to 20, and its last row
    // lies on the top row 3. A nudge of 20 counts as 8: 14 + 8 = 22 and 1 + 8 = 9. An item in the
    // wrong slot draws nothing, just like an unknown one.
    const Case cases[] = {
        {"beret", outfit("beret"), {14, 20, 1, 3}},
        {"nudged beret", nudged(1, -1), {15, 21, 0, 2}},
        {"nudges beyond 8 act as 8", nudged(20, 20), {22, 28, 9, 11}},
        {"a nudge for another slot", nudged(5, 5, "shirt"), {14, 20, 1, 3}},
        {"crown's fourth row on the top row", outfit("crown"), {14, 20, 0, 3}},
        {"round glasses from the eye row", outfit(std::nullopt, "round"), {14, 20, 4, 6}},
        {"bowtie from the neck row", outfit(std::nullopt, std::nullopt, "bowtie"), {15, 19, 9, 11}},
        {"a scarf worn as a hat", outfit("scarf"), {34, -1, 20, -1}},
        {"an unknown item", outfit("top-hat"), {34, -1, 20, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(covered(Wardrobe::overlay(frame, 34, 20, c.worn, anchor, 1), 34, 20), c.box) << c.name;
    }
}

TEST(Wardrobe, OverlayClipsAnItemAtTheEdge) {
    // Rows lie end to end in the buffer, so column -2 of row 1 would be column 32 of row 0; a box
    // reaching towards the right edge would show that the clipping failed.
    const Wardrobe::Anchor anchor{1, 1, 7, 16};
    const auto overlay = Wardrobe::overlay(figure(), 34, 20, outfit("crown"), anchor, 1);
    // The crown is 7 wide from column -2 and 4 rows from row -2: what is left keeps its place.
    EXPECT_EQ(covered(overlay, 34, 20), (tessel::Box{0, 4, 0, 1}));
}

TEST(Wardrobe, ShirtTintsOnlyOpaqueBrightPixels) {
    // The shirt goes on at alpha 216. Fur red 224 under mint red 62 becomes 62 x 216 / 255 + 224 x
    // 39 / 255 = 52 + 34 = 86, each part rounded down, which is the red of the letter s. Dark
    // outline pixels and the edge pixel at alpha 249 keep their colour.
    const auto dressed = Wardrobe::dress({{figure()}}, outfit(std::nullopt, std::nullopt, std::nullopt, "#3EC48F"));
    const auto rows = test::rowsFromFrame(dressed[0][0], 34, 20, kDressed);
    EXPECT_EQ(rows[9], "........offfffffffffffffffo.......");
    EXPECT_EQ(rows[10], "........ossssssssssssssssso.......");
    EXPECT_EQ(rows[11], "........oesssssssssssssssso.......");
    EXPECT_EQ(rows[14], "........ossssssssssssssssso.......");
    EXPECT_EQ(rows[15], "........offfffffffffffffffo.......");
}

TEST(Wardrobe, ShirtTextThatIsNoColourTintsGrey) {
    const auto overlay = Wardrobe::overlay(figure(), 34, 20, outfit(std::nullopt, std::nullopt, std::nullopt, "shirt-mint"),
                                           Wardrobe::Anchor{17, 3, 7, 16}, 1);
    // Row 10, column 12 is fur inside the band. The shirt field wants a colour, and shirt-mint is
    // a catalogue id, so a grey of 128 is used: 128 x 216 / 255 = 108.
    const auto i = (10 * 34 + 12) * 4;
    EXPECT_EQ((std::vector<int>{overlay[i], overlay[i + 1], overlay[i + 2], overlay[i + 3]}),
              (std::vector<int>{108, 108, 108, 216}));
}

TEST(Wardrobe, DressedFigureMatchesItsPicture) {
    const auto dressed = Wardrobe::dress({{figure()}}, outfit("beret", "round", "bowtie", "#3EC48F"));
    EXPECT_EQ(test::joined(test::rowsFromFrame(dressed[0][0], 34, 20, kDressed)),
              test::joined(test::fixtureRows("sprite-figure-dressed.txt")));
}

TEST(Wardrobe, CompositeIsPremultipliedSourceOver) {
    const tessel::Frame base{200, 100, 50, 255, 10, 20, 30, 40};
    const tessel::Frame overlay{50, 0, 25, 128, 0, 0, 0, 0};
    // Red is 50 + 200 x (255 - 128) / 255 = 50 + 99 = 149, rounded down. A clear overlay pixel
    // leaves the base as it is, and an overlay of another length changes nothing.
    EXPECT_EQ(Wardrobe::composite(base, overlay), (tessel::Frame{149, 49, 49, 255, 10, 20, 30, 40}));
    EXPECT_EQ(Wardrobe::composite(base, {1, 2, 3}), base);
}

TEST(Wardrobe, ByteDressLeavesFramesAloneWithoutAnItem) {
    const std::vector<std::vector<tessel::Frame>> poses{{figure()}, {tessel::Frame(34 * 20 * 4, 0)}};
    Outfit nudgesOnly;
    nudgesOnly.nudges = std::map<std::string, Outfit::Nudge>{{"head", {1, 1}}};
    EXPECT_EQ(Wardrobe::dress(poses, std::nullopt), poses);
    EXPECT_EQ(Wardrobe::dress(poses, nudgesOnly), poses);
    // A pose with no visible pixel at all stays as it is, even with an item.
    EXPECT_EQ(Wardrobe::dress(poses, outfit("beret"))[1], poses[1]);
}

TEST(Wardrobe, ByteDressPutsClothesOnAnEmptyFrameAtThePoseAnchor) {
    // The second frame shows nothing to measure, so it borrows the anchor of its pose; in the test
    // above the whole pose is blank and there is none to borrow.
    const auto dressed = Wardrobe::dress({{figure(), tessel::Frame(34 * 20 * 4, 0)}}, outfit("beret"));
    EXPECT_EQ(covered(dressed[0][1], 34, 20), (tessel::Box{14, 20, 1, 3}));
}

TEST(Wardrobe, ByteDressSizesFramesByTheirByteCount) {
    // A double-size frame: the figure doubled, so the head is 14 wide and the beret drawn twice as big.
    const auto small = figure();
    tessel::Frame twice(68 * 40 * 4);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 68; ++x) {
            std::copy_n(&small[(static_cast<std::size_t>(y / 2) * 34 + static_cast<std::size_t>(x / 2)) * 4], 4,
                        &twice[(static_cast<std::size_t>(y) * 68 + static_cast<std::size_t>(x)) * 4]);
        }
    }
    const auto big = Wardrobe::dress({{twice}}, outfit("beret"))[0][0];
    // Anchor x = 35, top 6; the beret is 14 wide from column 28, rows 2 to 7.
    EXPECT_EQ(covered(Wardrobe::overlay(twice, 68, 40, outfit("beret"), *Wardrobe::anchor(twice, 68, 40), 2), 68, 40),
              (tessel::Box{28, 41, 2, 7}));
    EXPECT_NE(big, twice);
    // Any other length is read as 34 x 20 and never read past its end.
    const tessel::Frame odd(100, 255);
    EXPECT_EQ(Wardrobe::dress({{odd}}, outfit("beret"))[0][0].size(), odd.size());
}

TEST(Wardrobe, ImageDressDrawsClothesOverTheUndressedImage) {
    const auto frame = BarImage::image(figure(), 34, 20);
    const auto dressed = Wardrobe::dress(SpriteFrames{frame}, outfit("beret"), {34, 20}, false);
    ASSERT_EQ(dressed.size(), 1u);
    EXPECT_NE(dressed[0], frame);
    // Rendered at one pixel per cell and without smoothing, so that the colours stay exact and can
    // be read back as letters.
    const auto drawn = dressed[0]->render(34, 20, Appearance::light, Interpolation::none);
    EXPECT_EQ(covered(drawn.bytes, 34, 20), (tessel::Box{8, 26, 1, 18}));
    EXPECT_EQ(test::rowsFromFrame(drawn.bytes, 34, 20, kDressed)[1], ".................r................");
    // Nothing to wear, or no grid: the very same images.
    EXPECT_EQ(Wardrobe::dress(SpriteFrames{frame}, std::nullopt, {34, 20}, false)[0], frame);
    EXPECT_EQ(Wardrobe::dress(SpriteFrames{frame}, outfit("beret"), {0, 20}, false)[0], frame);
}

TEST(Wardrobe, CatalogueLookups) {
    EXPECT_EQ(Wardrobe::items().size(), 28u);
    EXPECT_EQ(Wardrobe::item("s-bell")->pin, 1);
    EXPECT_EQ(Wardrobe::item("shirt-mint")->hex, "#3EC48F");
    // An unknown id and no id both give a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_EQ(Wardrobe::item("nothing"), nullptr);
    EXPECT_EQ(Wardrobe::item(std::nullopt), nullptr);
    std::vector<std::string> eyes;
    for (const auto& one : Wardrobe::items(Wardrobe::Slot::eyes)) eyes.push_back(one.id);
    EXPECT_EQ(eyes, (std::vector<std::string>{"round", "sun", "heart", "s-starglasses"}));
    EXPECT_EQ(Wardrobe::ink().size(), 14u);
}

}  // namespace
}  // namespace kettlemoor
