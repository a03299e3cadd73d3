/*
 * Converts view colours to 8-bit RGB and compares the results, covering rounding, clamping, alpha,
 * the light and dark forms of a colour and the grey given for an invalid one.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "Kettlemoor/UI/Components/RGBColorOf.hpp"

using kettlemoor::rgbColorOf;
using tessel::RGBColor;
using viewkit::Appearance;
using viewkit::Color;

TEST(RGBColorOf, RoundsHalvesAwayFromZeroClampsAndDropsAlpha) {
    struct Case {
        const char* name;
        Color color;
        RGBColor expected;
    };
    // Channels are scaled by 255: 0.5 gives 127.5 and rounds to 128, 0.0019 gives 0.48 and rounds
    // to 0, 0.0021 gives 0.54 and rounds to 1.
    const Case cases[] = {
        {"pure red", Color::rgb(1, 0, 0), {255, 0, 0}},
        {"grey of 0.5", Color::rgb(0.5, 0.5, 0.5), {128, 128, 128}},
        {"just under a half", Color::rgb(0.498, 0.0019, 0.0021), {127, 0, 1}},
        {"beyond sRGB", Color::rgb(1.2, -0.3, 0.25), {255, 0, 64}},
        {"translucent", Color::rgb(0, 0, 1, 0.2), {0, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(rgbColorOf(c.color), c.expected) << c.name;
}

TEST(RGBColorOf, ResolvesForTheAppearanceAndGivesGreyWithoutAnSRGBForm) {
    const Color pair = Color::dynamic(Color::rgb(0, 0, 0), Color::rgb(1, 1, 1));
    EXPECT_EQ(rgbColorOf(pair, Appearance::light), RGBColor(0, 0, 0));
    EXPECT_EQ(rgbColorOf(pair, Appearance::dark), RGBColor(255, 255, 255));
    // A default-constructed QColor is invalid, and it must give middle grey, not black.
    EXPECT_EQ(rgbColorOf(QColor()), RGBColor(128, 128, 128));
}
