/*
 * Checks how a palette derives shades, outline and line colours from a profile, and how it then
 * picks one colour for a grid cell. The first three tests build palettes from a white, a black and
 * a mid-toned coat, which are derived by different rules. The others put a few cells into tiny
 * grids and call color(), which looks at the cells around a figure or outline cell but goes by ink
 * alone when an ink is set.
 */
#include "TesselCore/Cat/CatPalette.hpp"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Changes the base colour alone, so eye, nose and the other colours stay those of the default cat.
CatProfile catWithBase(RGBColor base) {
    CatProfile cat = CatProfile::defaultCat();
    cat.baseColor = base;
    return cat;
}

// White loses 31, 36 and 40 in red, green and blue for its shade, so the result is warm and not
// grey. The ruff has its own pale tint here, and light stays at 255 because a channel cannot go
// higher.
TEST(CatPalette, PaleCoatsShadeTowardBeige) {
    const CatPalette white(catWithBase({255, 255, 255}));
    EXPECT_EQ(white.tones[0].shade, PixelColor(224, 219, 215));
    EXPECT_EQ(white.tones[0].ruff, PixelColor(234, 227, 218));
    EXPECT_EQ(white.tones[0].light, PixelColor(255, 255, 255));
    EXPECT_EQ(white.outline, PixelColor::fromHex("#6E625C"));
    EXPECT_EQ(white.pink, PixelColor(245, 181, 193));
}

// Scaling black gives black again, so the shade stays at 0 while light and ruff are raised to 36.
// The line gets a fixed near-black, and the outline is a far lighter grey, unlike mid coats, where
// both are the same colour.
TEST(CatPalette, NearBlackCatsKeepALightOutline) {
    const CatPalette black(catWithBase({0, 0, 0}));
    EXPECT_EQ(black.line, PixelColor::fromHex("#0E0D10"));
    EXPECT_EQ(black.outline, PixelColor(131, 130, 138));
    EXPECT_EQ(black.pink, PixelColor(134, 89, 98));
    EXPECT_EQ(black.tones[0].shade, PixelColor(0, 0, 0));
    EXPECT_EQ(black.tones[0].light, PixelColor(36, 36, 36));
    EXPECT_EQ(black.tones[0].ruff, PixelColor(36, 36, 36));
}

// The shade is the base times 0.8 and the line the base times 0.42: red 0x9C = 156 becomes about
// 125 and about 66. There is no separate ruff tint or light outline in this range.
TEST(CatPalette, MidCoatsUseTheirOwnHue) {
    const CatProfile cat = CatProfile::defaultCat();  // base #9C968C, not pale
    const CatPalette palette(cat);
    EXPECT_EQ(palette.tones[0].shade, DogPalette::shaded(cat.baseColor, 0.8));
    EXPECT_EQ(palette.tones[0].ruff, palette.tones[0].light);
    EXPECT_EQ(palette.line, DogPalette::shaded(cat.baseColor, 0.42));
    EXPECT_EQ(palette.outline, palette.line);
    EXPECT_EQ(palette.iris, PixelColor(cat.eyeColor));
    EXPECT_EQ(palette.nose, PixelColor(cat.noseColor));
}

// A cell is lit when nothing or an effect is above it and shaded when nothing is below it. The
// grid's top edge counts as nothing. A head or the bowl above blocks the light, and an outline
// below prevents the shade. The far leg is shaded even in the top row, because it lies on the side
// away from the viewer.
TEST(CatPalette, FigureCellsAreLitOnTopAndShadedUnderTheBelly) {
    const CatPalette palette(CatProfile::defaultCat());
    const CatPalette::Tone& base = palette.tones[0];
    struct Case {
        const char* what;
        CatPart above, cell, below;
        // Has to be 0 or 1, since the cell below is written to row y + 1 and the grid has three
        // rows.
        int y;  // row of the cell in a 1 x 3 grid
        PixelColor expected;
    };
    const Case cases[] = {
        {"body in the top row", CatPart::none, CatPart::body, CatPart::body, 0, base.light},
        {"body under the head, nothing below", CatPart::head, CatPart::body, CatPart::none, 1, base.shade},
        {"body between body", CatPart::body, CatPart::body, CatPart::body, 1, base.c},
        {"body under an effect", CatPart::fx, CatPart::body, CatPart::body, 1, base.light},
        {"body under the bowl", CatPart::prop, CatPart::body, CatPart::body, 1, base.c},
        {"head above outline", CatPart::head, CatPart::head, CatPart::outline, 1, base.c},
        {"far leg in the top row", CatPart::none, CatPart::farLeg, CatPart::none, 0, base.shade},
    };
    for (const Case& c : cases) {
        CatGrid grid(1, 3);
        // In row 0 there is no cell above to write, so the table's first column has no effect for
        // those cases.
        if (c.y == 1) grid.put(0, 0, c.above, CatTone::base, CatInk::none);
        grid.put(0, c.y, c.cell, CatTone::base, CatInk::none);
        grid.put(0, c.y + 1, c.below, CatTone::base, CatInk::none);
        EXPECT_EQ(palette.color(grid, 0, c.y), c.expected) << c.what;
    }
}

// The outline cell sits between two neighbours. With the bowl on one side and nothing on the other
// it takes the bowl's outline colour; a tail on the other side brings back the cat's own. Without
// a bowl next to it, it also stays the cat's.
TEST(CatPalette, OutlineTurnsBrownishWhereItOnlyBordersTheBowl) {
    const CatPalette palette(CatProfile::defaultCat());
    struct Case {
        const char* what;
        CatPart left, right;
        PixelColor expected;
    };
    const Case cases[] = {
        {"between bowl and nothing", CatPart::prop, CatPart::none, CatPalette::propLine()},
        {"between bowl and tail", CatPart::prop, CatPart::tail, palette.outline},
        {"between outline and effect", CatPart::outline, CatPart::fx, palette.outline},
    };
    for (const Case& c : cases) {
        CatGrid grid(3, 1);
        // A bowl cell gets its bowl ink, as in a painted scene, while the other parts carry none.
        grid.put(0, 0, c.left, CatTone::base, c.left == CatPart::prop ? CatInk::bowl : CatInk::none);
        grid.put(1, 0, CatPart::outline, CatTone::base, CatInk::none);
        grid.put(2, 0, c.right, CatTone::base, CatInk::none);
        EXPECT_EQ(palette.color(grid, 1, 0), c.expected) << c.what;
    }
    EXPECT_EQ(CatPalette::propLine(), PixelColor::fromHex("#5B3A40"));
}

// All cells are far legs, which without ink would come out in the shade colour, so the expected
// values show that ink overrides the part. Tone matters for the ruff, which is read from tones[2]
// for acc; pink and silver give the same colour whatever the tone.
TEST(CatPalette, InksDecideAlone) {
    CatProfile cat = CatProfile::defaultCat();
    // A strong green accent keeps the acc ruff clearly apart from the base coat's.
    cat.accentColor = {10, 200, 30};
    const CatPalette palette(cat);
    struct Case {
        CatInk ink;
        CatTone tone;
        PixelColor expected;
    };
    const Case cases[] = {
        {CatInk::ruff, CatTone::acc, palette.tones[2].ruff},
        {CatInk::line, CatTone::base, palette.line},
        {CatInk::pink, CatTone::sec, palette.pink},
        {CatInk::iris, CatTone::base, palette.iris},
        {CatInk::pupil, CatTone::base, PixelColor::fromHex("#1B1719")},
        {CatInk::bowlDark, CatTone::base, PixelColor::fromHex("#A93E4C")},
        {CatInk::foodDark, CatTone::base, PixelColor::fromHex("#7C4A20")},
        {CatInk::silver, CatTone::acc, PixelColor::fromHex("#C9D3DF")},
    };
    for (const Case& c : cases) {
        CatGrid grid(1, 1);
        grid.put(0, 0, CatPart::farLeg, c.tone, c.ink);
        EXPECT_EQ(palette.color(grid, 0, 0), c.expected) << int(c.ink);
    }
}

}  // namespace
}  // namespace tessel
