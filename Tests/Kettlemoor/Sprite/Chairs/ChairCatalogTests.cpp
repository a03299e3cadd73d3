/*
 * Pins the chair catalogue to literal tables: the order and shape of the chairs, their palettes,
 * lookup by id, the list offered to an owner, and the layout that seats a sprite. The layout cases
 * rest on the same row counts and seat rows that the first test fixes, so a change to a chair's
 * drawing shows up in both places. The tests only read the catalogue and share no state, so their
 * order does not matter.
 */
#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using kettlemoor::ChairArt;
using kettlemoor::PointSize;
namespace ChairCatalog = kettlemoor::ChairCatalog;

TEST(ChairCatalog, HoldsTheThreeChairsInOrderWithTheirShapes) {
    struct Case { std::string id, name; int rows, width, seatRow, frontFrom; bool season; };
    const Case cases[] = {
        {"chair-wood", "나무 의자", 25, 40, 16, 17, false},
        {"chair-sofa", "쿠션 소파", 25, 40, 16, 16, true},
        {"chair-bean", "말랑 빈백", 21, 40, 12, 13, true},
    };
    const auto& all = ChairCatalog::all();
    // The loop indexes both lists together, so unequal lengths must end the test here.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ChairArt& chair = all[i];
        const Case& c = cases[i];
        EXPECT_EQ(chair.id, c.id);
        EXPECT_EQ(chair.name, c.name) << c.id;
        EXPECT_EQ(chair.height(), c.rows) << c.id;
        EXPECT_EQ(chair.width(), c.width) << c.id;
        EXPECT_EQ(chair.seatRow, c.seatRow) << c.id;
        EXPECT_EQ(chair.frontFrom, c.frontFrom) << c.id;
        EXPECT_EQ(chair.season, c.season) << c.id;
        for (const auto& row : chair.rows) {
            EXPECT_EQ(static_cast<int>(row.size()), c.width) << c.id;
            // A dot is a clear pixel and needs no colour; another letter missing from the palette
            // would leave a pixel that cannot be painted.
            for (char letter : row) EXPECT_TRUE(letter == '.' || chair.colors.contains(letter)) << c.id << " " << letter;
        }
    }
}

TEST(ChairCatalog, PalettesGiveEachChairItsOwnColoursAroundOneInk) {
    // An empty hex means the letter must be absent from that chair's palette, not merely have
    // another colour.
    struct Case { std::string id; char letter; std::optional<std::string> hex; };
    const Case cases[] = {
        {"chair-wood", 'K', "#3B2A20"}, {"chair-wood", 'W', "#B07A4A"}, {"chair-wood", 'L', "#D9A774"},
        {"chair-wood", 'D', "#7A4E2A"}, {"chair-wood", 'S', std::nullopt},
        {"chair-sofa", 'K', "#3B2A20"}, {"chair-sofa", 'W', "#B07A4A"}, {"chair-sofa", 'L', "#B6DCE6"},
        {"chair-sofa", 'D', "#4E8799"}, {"chair-sofa", 'S', "#7FB8C9"},
        {"chair-bean", 'K', "#3B2A20"}, {"chair-bean", 'W', std::nullopt}, {"chair-bean", 'L', "#F9CF9A"},
        {"chair-bean", 'D', "#C57B33"}, {"chair-bean", 'S', "#F2A65A"},
    };
    for (const auto& c : cases) {
        const ChairArt* chair = ChairCatalog::chair(c.id);
        ASSERT_NE(chair, nullptr) << c.id;
        const auto found = chair->colors.find(c.letter);
        if (!c.hex) {
            EXPECT_EQ(found, chair->colors.end()) << c.id << " " << c.letter;
            // Leaves before the lookup result is dereferenced, since here it is expected to be the
            // end iterator.
            continue;
        }
        ASSERT_NE(found, chair->colors.end()) << c.id << " " << c.letter;
        EXPECT_EQ(found->second, tessel::PixelColor::fromHex(*c.hex)) << c.id << " " << c.letter;
    }
}

TEST(ChairCatalog, FindsAChairOnlyByItsExactId) {
    // The id is optional, so having no chair chosen can be passed straight to the lookup, which
    // answers null just as for an unknown id. Case and a trailing space count.
    struct Case { std::optional<std::string> id; const char* found; };
    const Case cases[] = {
        {std::nullopt, nullptr}, {"", nullptr}, {"chair-throne", nullptr}, {"Chair-Sofa", nullptr},
        {"chair-sofa ", nullptr}, {"chair-sofa", "chair-sofa"}, {"chair-wood", "chair-wood"},
    };
    for (const auto& c : cases) {
        const ChairArt* chair = ChairCatalog::chair(c.id);
        if (!c.found) {
            EXPECT_EQ(chair, nullptr) << c.id.value_or("(none)");
        } else {
            ASSERT_NE(chair, nullptr) << *c.id;
            EXPECT_EQ(chair->id, c.found);
        }
    }
}

TEST(ChairCatalog, OffersTheWoodenChairAndTheOwnedSeasonChairsInCatalogueOrder) {
    // The wooden chair comes without being owned and is listed once even if it is. Owned ids that
    // are no chairs are passed over, and the order is the catalogue's: bean, sofa, wood comes back
    // as wood, sofa, bean.
    struct Case { std::vector<std::string> owned; std::vector<std::string> ids; };
    const Case cases[] = {
        {{}, {"chair-wood"}},
        {{"chair-bean", "bubble-snow"}, {"chair-wood", "chair-bean"}},
        {{"chair-bean", "chair-sofa", "chair-wood"}, {"chair-wood", "chair-sofa", "chair-bean"}},
        {{"s-bell", "t-snowball"}, {"chair-wood"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ids;
        for (const auto& chair : ChairCatalog::available(c.owned)) ids.push_back(chair.id);
        EXPECT_EQ(ids, c.ids) << ::testing::PrintToString(c.owned);
    }
}

TEST(ChairArt, SeatsASpriteOfAnySizeOnTheSeatRow) {
    struct Case {
        std::string chair;
        PointSize sprite;
        double px;
        ChairArt::Layout layout;
    };
    // First row: the wooden chair is 40 x 25 cells, so 80 x 50 at 2 per cell. Its seat ends at 17
    // * 2 = 34, the sprite is 40 high, so the chair moves down by 6 and the whole is 56 high.
    // Across, (80 - 68) / 2 = 6 centres the sprite.
    const Case cases[] = {
        {"chair-wood", {68, 40}, 2, {{80, 56}, {0, 6}, {6, 0}}},
        {"chair-sofa", {68, 40}, 2, {{80, 56}, {0, 6}, {6, 0}}},
        {"chair-bean", {68, 40}, 2, {{80, 56}, {0, 14}, {6, 0}}},
        // Wider than the chair: the chair is centred under the sprite.
        {"chair-wood", {68, 40}, 1, {{68, 48}, {14, 23}, {0, 0}}},
        // The half point of the centring goes away from zero; y keeps its fraction.
        {"chair-wood", {51, 30}, 1.5, {{60, 42}, {0, 4.5}, {5, 0}}},
        // Shorter than the seat: no room above the chair.
        {"chair-wood", {34, 20}, 2, {{80, 50}, {0, 0}, {23, 14}}},
    };
    for (const auto& c : cases) {
        const ChairArt::Layout layout = ChairCatalog::chair(c.chair)->layout(c.sprite, c.px);
        const auto where = c.chair + " " + std::to_string(c.sprite.width) + "x" + std::to_string(c.sprite.height) +
                           " px " + std::to_string(c.px);
        EXPECT_EQ(layout.size, c.layout.size) << where;
        EXPECT_EQ(layout.chair, c.layout.chair) << where;
        EXPECT_EQ(layout.sitter, c.layout.sitter) << where;
        // The sprite's bottom edge lies on the bottom edge of the seat row.
        const ChairArt& chair = *ChairCatalog::chair(c.chair);
        // The seat row counts from 0, hence the + 1 to reach its lower edge. For the first case: 0
        // + 40 = 6 + 17 * 2.
        EXPECT_DOUBLE_EQ(layout.sitter.y + c.sprite.height, layout.chair.y + (chair.seatRow + 1) * c.px) << where;
    }
}

TEST(ChairArt, AChairWithoutRowsHasNoSize) {
    // Without rows there is no first row to measure, so the width must come out as 0 and not from
    // reading past an empty list.
    const ChairArt empty;
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
}
