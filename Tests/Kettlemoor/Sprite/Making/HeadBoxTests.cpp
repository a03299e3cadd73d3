#include "Kettlemoor/Sprite/Making/HeadBox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "GreyHeadFixtures.hpp"
#include "PixelArtFixtures.hpp"
#include "SpriteFixtures.hpp"

namespace kettlemoor {
namespace {

using desktop::Rect;
using test::frameFromRows;
using test::rowsFromFrame;

const test::Key figureKey{{'h', {200, 40, 40, 255}}, {'b', {40, 40, 200, 255}}, {'f', {0, 0, 0, 127}}};

tessel::RGBAImage picture(const std::vector<std::string>& rows) {
    const int width = static_cast<int>(rows.front().size());
    return {width, static_cast<int>(rows.size()), frameFromRows(rows, width, figureKey), true};
}

// A figure 10 wide: headRows rows of a head at columns 3...6, a neck row at columns 4...5, then
// body rows at columns 1...8.
std::vector<std::string> necked(int headRows, int bodyRows, const std::string& head = "...hhhh...") {
    std::vector<std::string> rows(static_cast<std::size_t>(headRows), head);
    rows.push_back("....bb....");
    rows.insert(rows.end(), static_cast<std::size_t>(bodyRows), ".bbbbbbbb.");
    return rows;
}

// A figure 20 wide whose rows have the given widths, centred.
tessel::RGBAImage widths(const std::vector<int>& rowWidths) {
    std::vector<std::string> rows;
    for (const int w : rowWidths) {
        std::string row(20, '.');
        row.replace(static_cast<std::size_t>((20 - w) / 2), static_cast<std::size_t>(w), static_cast<std::size_t>(w), 'b');
        rows.push_back(row);
    }
    return picture(rows);
}

std::vector<int> repeated(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (const auto& [count, width] : runs) out.insert(out.end(), static_cast<std::size_t>(count), width);
    return out;
}

std::string describe(const std::optional<Rect>& r) {
    if (!r) return "none";
    return "(" + std::to_string(r->x) + ", " + std::to_string(r->y) + ", " + std::to_string(r->width) + ", " + std::to_string(r->height) + ")";
}

bool near(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a || !b) return !a && !b;
    const auto close = [](double p, double q) { return std::abs(p - q) < 1e-6; };
    return close(a->x, b->x) && close(a->y, b->y) && close(a->width, b->width) && close(a->height, b->height);
}

TEST(HeadBox, SilhouetteFindsTheHeadAboveANarrowNeck) {
    // Two clear rows above the figure, and faint pixels (alpha 127) that are not part of it.
    const std::vector<std::string> rows = {
        "..........", "f.........", "...hhhh...", "..hhhhhh..", "..hhhhhh..", "...hhhh..f",
        "....bb....", ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.",
        ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.", ".bbbbbbbb.",
    };
    const Rect expected{2, 2, 6, 4};
    for (const bool useVision : {false, true}) {
        const auto box = CustomSprite::headBox(picture(rows), useVision);
        EXPECT_TRUE(near(box, expected)) << "useVision " << useVision << ": " << describe(box);
    }
}

// A cut-out person 300 x 520: a face with hair, brows, eyes, nose and mouth, drawn in greys as
// the face cascade knows faces, on a neck and a wide body.
tessel::RGBAImage drawnPerson() {
    Bitmap person(300, 520);
    test::paintRect(person, 60, 230, 180, 290, {40, 60, 160, 255});
    test::paintRect(person, 130, 200, 40, 40, test::grey(170));
    test::paintGreyHead(person, true);
    return person.image();
}

TEST(HeadBox, AFaceTheCascadeFindsPlacesTheHeadAroundIt) {
    const tessel::RGBAImage person = drawnPerson();
    const auto box = CustomSprite::headBox(person, true);
    ASSERT_TRUE(box);
    // The face is about 108 pixels wide from (96, 87): the head is 1.7 faces wide, centred on it,
    // from 0.65 face heights above its top to 0.1 below its bottom.
    EXPECT_NEAR(box->midX(), 150, 8);
    EXPECT_NEAR(box->width, 1.7 * 108, 15);
    EXPECT_NEAR(box->minY(), 87 - 0.65 * 108, 12);
    EXPECT_NEAR(box->maxY(), 87 + 1.1 * 108, 12);
    // Without the face finders the silhouette's neck decides: the rows above the neck.
    EXPECT_TRUE(near(CustomSprite::headBox(person, false), Rect{100, 66, 100, 124})) << describe(CustomSprite::headBox(person, false));
}

TEST(HeadBox, SilhouetteCases) {
    struct Case {
        const char* name;
        tessel::RGBAImage image;
        std::optional<Rect> box;
    };
    const Case cases[] = {
        {"fully clear", widths(repeated({{20, 0}})), std::nullopt},
        {"a blob without a neck", widths(repeated({{20, 12}})), std::nullopt},
        // The band narrowest row against the widest row above it: 85 % is no neck, 80 % is.
        {"neck at 85 %", widths(repeated({{6, 20}, {1, 17}, {13, 19}})), std::nullopt},
        {"neck at 80 %", widths(repeated({{6, 20}, {1, 16}, {13, 19}})), Rect{0, 0, 20, 6}},
        // Figure height against 0.8 of the width (16 of 20).
        {"low figure", widths(repeated({{5, 10}, {1, 4}, {9, 14}})), std::nullopt},
        {"just high enough", widths(repeated({{5, 10}, {1, 4}, {10, 14}})), Rect{5, 0, 10, 5}},
        // A gap row in the band is the narrowest of all.
        {"detached head", widths(repeated({{6, 8}, {1, 0}, {13, 12}})), Rect{6, 0, 8, 6}},
        // The widest head row is the upper one of equal narrow rows.
        {"upper of equal necks", widths(repeated({{5, 10}, {2, 4}, {13, 14}})), Rect{5, 0, 10, 5}},
    };
    for (const auto& c : cases) {
        const auto box = CustomSprite::headBox(c.image, false);
        EXPECT_TRUE(near(box, c.box)) << c.name << ": " << describe(box);
    }
}

TEST(HeadBox, TallFigureWithATooLargeHeadGetsASquareOnItsTopRows) {
    // 10 wide, 20 high: the band narrowest row is row 12, so the rows above are 0.6 of the height.
    // The top rows lean left (mean column 2.5), so the square of side 20 / 3 is clipped at x = 0.
    std::vector<std::string> rows(6, "hhhhhh....");
    rows.insert(rows.end(), 6, "..hhhhhh..");
    rows.push_back("....bb....");
    rows.insert(rows.end(), 7, "bbbbbbbbbb");
    const double side = 20.0 / 3;
    const Rect expected{0, 0, 2.5 + side / 2, side};
    const auto box = CustomSprite::headBox(picture(rows), true);
    EXPECT_TRUE(near(box, expected)) << describe(box);

}

TEST(HeadBox, DetectorBoxIsAcceptedOnlyWhenPlausible) {
    // Normalised boxes (origin bottom-left) on a 40 x 40 picture.
    struct Case {
        const char* name;
        Rect normalised;
        std::optional<Rect> box;
    };
    const Case cases[] = {
        {"upper middle", {0.25, 0.5, 0.5, 0.25}, Rect{10, 10, 20, 10}},
        {"bottom at 0.9 h", {0.25, 0.1, 0.5, 0.25}, std::nullopt},
        {"half the height", {0.25, 0.3, 0.5, 0.5}, std::nullopt},
        {"0.75 of the width", {0.1, 0.5, 0.75, 0.25}, std::nullopt},
        {"4 pixels high", {0.25, 0.5, 0.5, 0.1}, std::nullopt},
        {"5 pixels high", {0.25, 0.5, 0.5, 0.125}, Rect{10, 15, 20, 5}},
        {"past the left edge, clipped", {-0.1, 0.5, 0.5, 0.25}, Rect{0, 10, 16, 10}},
        {"outside the picture", {1.2, 0.5, 0.3, 0.25}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto box = CustomSprite::plausibleHead(c.normalised, 40, 40);
        EXPECT_TRUE(near(box, c.box)) << c.name << ": " << describe(box);
    }
}

TEST(Chibified, LeavesThePictureAloneWhenTheHeadNeedsNoEnlarging) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"fully clear", std::vector<std::string>(20, "..........")},
        {"no neck", std::vector<std::string>(20, ".bbbbbbbb.")},
        {"head 0.7 of the width", necked(5, 14, ".hhhhhhh..")},
        {"room of 1.0 head heights", necked(5, 4)},
    };
    for (const auto& c : cases) {
        const auto image = picture(c.rows);
        EXPECT_EQ(CustomSprite::chibified(image, true), image) << c.name;
    }
}

TEST(Chibified, GrowsTheHeadByTheRoomBelowItUpToAFactorOf1Point8) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> expected;
    };
    // Room 1.2: the 4 x 5 head becomes 4.8 x 6 (whole columns 3...6, rows 0...5); the picture is one
    // row higher and the figure below the head is drawn one row lower.
    std::vector<std::string> grown12(6, "...hhhh...");
    grown12.push_back("....bb....");
    grown12.insert(grown12.end(), 5, ".bbbbbbbb.");
    // Room 3.0 gives 1.8: the head becomes 7.2 x 9 (columns 1...8, rows 0...8), four rows higher.
    std::vector<std::string> grown18(9, ".hhhhhhhh.");
    grown18.push_back("....bb....");
    grown18.insert(grown18.end(), 14, ".bbbbbbbb.");
    const Case cases[] = {
        {"room 1.2", necked(5, 5), grown12},
        {"room 3.0", necked(5, 14), grown18},
    };
    for (const auto& c : cases) {
        const auto out = CustomSprite::chibified(picture(c.rows), false);
        ASSERT_EQ(out.width, 10) << c.name;
        ASSERT_EQ(out.height, static_cast<int>(c.expected.size())) << c.name;
        EXPECT_EQ(rowsFromFrame(out.bytes, out.width, out.height, figureKey), c.expected) << c.name;
    }
}

TEST(Chibified, GrowsThePictureWhereTheHeadPassesItsEdges) {
    // A head 5 x 4 at the left edge with room 1.5 becomes 7.5 x 6 centred on x = 2.5: it reaches
    // 1.25 past the left edge and 2 above the top, so the picture becomes 12 x 12 and the old
    // picture is drawn 1.25 to the right and 2 lower.
    std::vector<std::string> rows(4, "hhhhh.....");
    rows.push_back(".bb.......");
    rows.insert(rows.end(), 5, "bbbbbbbbbb");
    const auto out = CustomSprite::chibified(picture(rows), false);
    ASSERT_EQ(out.width, 12);
    ASSERT_EQ(out.height, 12);
    const auto drawn = rowsFromFrame(out.bytes, out.width, out.height, figureKey);
    EXPECT_EQ(drawn.front(), "hhhhhhh.....");
    EXPECT_EQ(drawn.back(), ".bbbbbbbbbb.");
}

}  // namespace
}  // namespace kettlemoor
