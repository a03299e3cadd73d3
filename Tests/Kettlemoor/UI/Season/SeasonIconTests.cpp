/*
 * Checks the season icons in two stages: first the pixel art and colour table picked for an id,
 * then the picture drawn from it. The drawing test samples single pixels, which works because the
 * art is scaled by a whole number and centred.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Support/QtTestApp.hpp"
#include "Kettlemoor/UI/Season/SeasonIcon.hpp"
#include "ViewKit/Render.hpp"

namespace kettlemoor {
namespace {

TEST(SeasonIcon, ArtIsChosenByWhatKindOfDecorationTheIdNames) {
    // A null firstRow means that the id has no art at all, and an empty s means that the colour
    // table must have no entry for "S".
    struct Case {
        std::optional<std::string> id;
        const char* firstRow;
        std::optional<tessel::PixelColor> s;  // the colour put in for "S"
    };
    const Case cases[] = {
        {std::nullopt, "..yyy..", std::nullopt},
        {"bubble-pine", ".KKKKK.", tessel::PixelColor(0xCF, 0xEB, 0xD2)},
        {"s-shirt-pine", ".KK...KK.", tessel::PixelColor(0x2F, 0x7D, 0x5B)},
        {"s-bell", "R.....R", std::nullopt},
        {"chair-sofa", "......KKKKKKKKKKKKKKKKKKKKKKKKKKKK......", tessel::PixelColor(0x7F, 0xB8, 0xC9)},
        {"t-snowball", ".ccc.", std::nullopt},
        {"t-pinecone", "..g..", std::nullopt},
        {"gold-crown", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto art = SeasonIcon::art(c.id);
        const std::string name = c.id.value_or("coins");
        if (!c.firstRow) {
            EXPECT_TRUE(art.rows.empty()) << name;
            EXPECT_TRUE(art.ink.empty()) << name;
            continue;
        }
        // Stops the test here if there are no rows, since calling front on an empty list is
        // undefined.
        ASSERT_FALSE(art.rows.empty()) << name;
        EXPECT_EQ(art.rows.front(), c.firstRow) << name;
        if (c.s) {
            ASSERT_TRUE(art.ink.contains('S')) << name;
            EXPECT_EQ(art.ink.at('S'), *c.s) << name;
        } else {
            EXPECT_FALSE(art.ink.contains('S')) << name;
        }
    }
}

TEST(SeasonIcon, DrawsWholePointPixelsCentredAndGreysWhenDimmed) {
    qtTestApp();
    // 7 x 6 pixels in 24 x 24 points: 3 points a pixel, 1.5 from the left and 3 from the top.
    const QImage coins = viewkit::renderToImage(SeasonIcon{std::nullopt, false}.body(), {24, 24}, 1,
                                                viewkit::Appearance::light);
    ASSERT_EQ(coins.size(), QSize(24, 24));
    // Column 2 covers x from 1.5 + 2 * 3 = 7.5 to 10.5 and row 2 covers y from 9 to 12, so (9, 10)
    // lies well inside. The right edge is at 1.5 + 21 = 22.5, which leaves x = 23 clear.
    EXPECT_EQ(coins.pixelColor(9, 10), QColor(255, 255, 255)) << "the white pixel at row 2, column 2";
    EXPECT_EQ(coins.pixelColor(9, 4), QColor(0xB8, 0x8A, 0x00)) << "row 0, column 2";
    EXPECT_EQ(coins.pixelColor(9, 1).alpha(), 0) << "above the picture";
    EXPECT_EQ(coins.pixelColor(23, 12).alpha(), 0) << "right of the picture";

    const QImage dim = viewkit::renderToImage(SeasonIcon{std::nullopt, true}.body(), {24, 24}, 1,
                                              viewkit::Appearance::light);
    // This is the spot that was coloured in the bright picture, so equal red, green and blue show
    // that the colour was removed and not just faded. The alpha gets a small tolerance because it
    // is stored in whole steps.
    const QColor grey = dim.pixelColor(9, 4);
    EXPECT_NEAR(grey.alphaF(), 0.35, 0.01);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
}

}  // namespace
}  // namespace kettlemoor
