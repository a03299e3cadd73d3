/*
 * Checks the weather ball's picture at two levels. The first tests call the functions that decide
 * colours, counts, positions and timing, and compare them with tables or formulas. The others
 * paint onto a black image through `drawnOverBlack` and look at the pixels, counting bright ones
 * or collecting the colours that occur. Time is passed in as seconds, so each moment of an
 * animation can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/UI/Weather/OrbLens.hpp"
#include "Kettlemoor/UI/Weather/WeatherOrbArt.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
namespace art = kettlemoor::WeatherArt;

namespace {

// The ball's diameter in points. Images made from it are 140 pixels on a side, because the cast
// drops the fraction.
constexpr double side = 140.8;
constexpr double unit = 2;
// 0.74 * 140.8 is 104.192 points from the top.
constexpr double groundLine = 0.74 * side;

// Pixels at least this bright in every channel, of a picture drawn over black.
int brightPixels(const QImage& image, int threshold) {
    // A pixel counts when its weakest channel reaches the threshold, so a strong single colour
    // does not pass as bright.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() >= threshold && pixel.green() >= threshold && pixel.blue() >= threshold) ++count;
        }
    }
    return count;
}

// Hands a painter on an opaque black image to `draw`. Over black, a translucent white shows up as
// a brightness in proportion to its alpha, which the tests can measure.
template <class Draw>
QImage drawnOverBlack(Draw draw) {
    qtTestApp();
    QImage image(static_cast<int>(side), static_cast<int>(side), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    draw(painter);
    // The painter must be finished before the image it draws on is returned.
    painter.end();
    return image;
}

}  // namespace

TEST(OrbLens, MagnifiesTheMiddleAndKeepsTheRim) {
    const OrbLens lens{side};
    const double radius = side / 2;
    // Scale falls with the square of the distance r in radii, as 1.22 - 0.22 * r * r: at 0.5 that
    // is 1.22 - 0.055 = 1.165, and at the rim 1.0. The ends differ. At 0.00005 radii the formula
    // would be about 5.5e-10 below 1.22, more than the tolerance, so the centre value is expected
    // to hold there. At 2 radii it would give 0.34, but the expected 0.78 shows the fall is
    // limited outside the ball.
    const struct {
        double radii;
        double scale;
    } cases[] = {{0, 1.22}, {0.00005, 1.22}, {0.5, 1.165}, {1, 1.0}, {2, 0.78}};
    for (const auto& c : cases) {
        const QPointF p(radius + c.radii * radius, radius);
        EXPECT_NEAR(lens.scale(p), c.scale, 1e-12) << c.radii << " radii";
    }
    // A point on the rim stays where it is; one inside is pushed outwards.
    const QPointF rim = lens.through(QPointF(radius, 0));
    EXPECT_NEAR(rim.x(), radius, 1e-9);
    EXPECT_NEAR(rim.y(), 0, 1e-9);
    // Ten points right of the centre the scale is about 1.2156, so the point lands about 12.156
    // points away.
    EXPECT_NEAR(lens.through(QPointF(radius + 10, radius)).x(), radius + 10 * (1.22 - 0.22 * std::pow(10 / radius, 2)),
                1e-9);
}

// The hash keeps the part of a number above its floor, which lies in [0, 1) for negative numbers
// too: -0.25 has floor -1 and gives 0.75. Merely cutting off the whole part would leave -0.25.
TEST(OrbArt, HashStaysInTheUnitIntervalWhereTheSineIsNegative) {
    int negative = 0;
    for (int i = -50; i < 200; ++i) {
        for (int n = 1; n <= 23; ++n) {
            const double h = art::hash(i, n);
            EXPECT_GE(h, 0) << i << "," << n;
            EXPECT_LT(h, 1) << i << "," << n;
            // Counts the inputs with a negative sine, so the test cannot pass without having met
            // that case.
            if (std::sin(12.9898 * i + 78.233 * n) < 0) ++negative;
        }
    }
    EXPECT_GT(negative, 0);
    const double v = std::sin(12.9898 * 3 + 78.233 * 7) * 43758.5453;
    EXPECT_DOUBLE_EQ(art::hash(3, 7), v - std::floor(v));
}

TEST(OrbArt, SkyColoursByKindAndTime) {
    const struct {
        WeatherKind kind;
        bool night;
        std::string_view top, bottom;
    } cases[] = {
        {WeatherKind::clear, false, "#7EC8F2", "#CDEEFF"},   {WeatherKind::partly, false, "#93C4E6", "#DCEFFA"},
        {WeatherKind::cloudy, false, "#A6B3C3", "#D8DEE6"},  {WeatherKind::fog, false, "#C4CAD3", "#E9EBEF"},
        {WeatherKind::rain, false, "#7A92AC", "#B5C4D3"},    {WeatherKind::snow, false, "#B6C6D8", "#EEF3F8"},
        {WeatherKind::thunder, false, "#4C5670", "#7A8298"}, {WeatherKind::clear, true, "#1E2A4E", "#3D4B7A"},
        {WeatherKind::snow, true, "#1E2A4E", "#3D4B7A"},     {WeatherKind::thunder, true, "#141A30", "#2B3352"},
    };
    // Clear and snow share one night sky, while thunder has a darker one of its own.
    for (const auto& c : cases) {
        const auto [top, bottom] = art::sky(c.kind, c.night);
        EXPECT_EQ(top, c.top) << rawValue(c.kind) << c.night;
        EXPECT_EQ(bottom, c.bottom) << rawValue(c.kind) << c.night;
    }
}

TEST(OrbArt, WhatEachWeatherPutsInTheBall) {
    const struct {
        WeatherKind kind;
        bool night;
        int stars;
        bool moon;
        double sun;
        bool sparkles;
        int clouds;
        std::string_view cloudHex;
        double cloudAlpha;
        std::string_view ground;
        std::optional<std::string_view> motes;
    } cases[] = {
        {WeatherKind::clear, true, 14, true, 0, false, 0, "", 0, "#46604F", "#DDE6FF"},
        {WeatherKind::cloudy, true, 4, false, 0, false, 3, "#EEF1F5", 0.475, "#46604F", "#DDE6FF"},
        {WeatherKind::clear, false, 0, false, 0.09, true, 0, "", 0, "#9FCF82", std::nullopt},
        {WeatherKind::partly, false, 0, false, 0.075, false, 2, "#FFFFFF", 0.95, "#9FCF82", "#FFF2B0"},
        {WeatherKind::fog, false, 0, false, 0, false, 0, "", 0, "#9FCF82", std::nullopt},
        {WeatherKind::rain, false, 0, false, 0, false, 3, "#8E9AAA", 1, "#86A97A", "#E3F1FF"},
        {WeatherKind::thunder, false, 0, false, 0, false, 3, "#5E6577", 1, "#86A97A", "#FFE45C"},
        {WeatherKind::snow, false, 0, false, 0, false, 2, "#E3E8EF", 1, "#F4F7FB", "#FFFFFF"},
        {WeatherKind::snow, true, 4, false, 0, false, 2, "#E3E8EF", 0.5, "#B8C2D8", "#DDE6FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + (c.night ? " night" : " day"));
        // A sun radius of 0 means no sun. The moon is expected on the clear night but not on the
        // cloudy or snowy one, which also have 4 stars instead of 14.
        const art::SkyLights lights = art::skyLights(c.kind, c.night);
        EXPECT_EQ(lights.stars, c.stars);
        EXPECT_EQ(lights.moon, c.moon);
        EXPECT_DOUBLE_EQ(lights.sunRadius, c.sun);
        EXPECT_EQ(lights.sparkles, c.sparkles);
        const art::Clouds clouds = art::clouds(c.kind, c.night);
        EXPECT_EQ(clouds.count, c.clouds);
        // Rows without clouds hold filler for colour and alpha, so these are compared only where
        // there is a cloud. Snow shows the effect of night: alpha 1 by day becomes 0.5.
        if (c.clouds > 0) {
            EXPECT_EQ(clouds.hex, c.cloudHex);
            EXPECT_DOUBLE_EQ(clouds.alpha, c.cloudAlpha);
        }
        EXPECT_EQ(art::groundColor(c.kind, c.night), c.ground);
        // No value means that nothing drifts in the ball, as on a clear or foggy day.
        EXPECT_EQ(art::moteColor(c.kind, c.night), c.motes);
    }
}

TEST(OrbArt, CloudsDriftRightAndComeBackFromTheLeft) {
    for (int i = 0; i < 3; ++i) {
        // The cloud's width, between 0.36 and 0.48 of the side, fixed by its index through the
        // hash. The path is the side plus this width, so a cloud can leave the ball completely
        // before it starts again.
        const double w = (0.36 + 0.12 * art::hash(i, 5)) * side;
        // Later clouds are faster: about 1.69 points a second for cloud 0 and 3.04 for cloud 2.
        const double speed = 0.012 * side * (1 + 0.4 * i);
        double wraps = 0;
        double last = art::cloudPlace(i, side, 1000);
        // Long enough to travel the path twice, so at least one wrap falls inside the loop
        // wherever the cloud starts.
        for (double t = 1000.5; t < 1000 + 2 * (side + w) / speed; t += 0.5) {
            const double place = art::cloudPlace(i, side, t);
            EXPECT_GE(place, 0);
            EXPECT_LT(place, side + w);
            // Movement is to the right, so a smaller place can only be a wrap. The distance is not
            // checked for that step; on the others cloud 0 moves about 0.845 points in half a
            // second.
            if (place < last) {
                ++wraps;
            } else {
                EXPECT_NEAR(place - last, 0.5 * speed, 1e-6) << "cloud " << i;
            }
            last = place;
        }
        EXPECT_GE(wraps, 1) << "cloud " << i;
    }
}

TEST(OrbArt, LightningFlashesForTheFirstPartOfEachCycle) {
    const struct {
        double t;
        std::optional<double> wash;
    } cases[] = {{0, 0.55}, {0.175, 0.275}, {0.35, std::nullopt}, {3, std::nullopt}, {4.5, 0.55}, {9.1, 0.55 * 0.25 / 0.35}};
    // The cycle lasts 4.5 seconds and the wash fades in a straight line from 0.55 to nothing over
    // the first 0.35. Halfway, at 0.175, it is 0.275; at 9.1 the cycle is 0.1 old, which gives
    // 0.55 * 0.25 / 0.35, about 0.393.
    for (const auto& c : cases) {
        const std::optional<double> wash = art::lightningFlash(c.t);
        // Stops on a mismatch, so that both optionals hold a value when they are read below.
        ASSERT_EQ(wash.has_value(), c.wash.has_value()) << c.t;
        if (wash) {
            EXPECT_NEAR(*wash, *c.wash, 1e-9) << c.t;
        }
    }
}

TEST(OrbArt, ThunderWashesTheBallWhiteOnlyWhenNotStill) {
    const OrbLens lens{side};
    const double flashAt = 4.5 * 1000;  // the start of a cycle
    const auto thunder = [&](bool still, double t) {
        return drawnOverBlack([&](QPainter& painter) {
            art::front(painter, side, unit, WeatherKind::thunder, false, t, groundLine, still, std::nullopt,
                       std::nullopt, lens);
        });
    };
    // 140 * 140 = 19600 pixels, so the limits below are 17640 and 1960. The threshold of 120
    // leaves room under the 140 that the wash reaches.
    const int pixels = static_cast<int>(side) * static_cast<int>(side);
    // The wash at 0.55 lifts every pixel over black to about 140.
    EXPECT_GT(brightPixels(thunder(false, flashAt), 120), pixels * 9 / 10);
    EXPECT_LT(brightPixels(thunder(true, flashAt), 120), pixels / 10);
    // 0.4 seconds into the cycle the flash, which lasts 0.35, is over.
    EXPECT_LT(brightPixels(thunder(false, flashAt + 0.4), 120), pixels / 10);
}

TEST(OrbArt, SeasonalPetalsAndLeavesOnlyInTheirMonths) {
    const OrbLens lens{side};
    // Collects the distinct colours of one fixed moment, with the month as the varying input. A
    // colour is found only if some pixel has exactly that value, so at least one must be painted
    // at full strength.
    const auto colours = [&](std::optional<int> season) {
        const QImage image = drawnOverBlack([&](QPainter& painter) {
            art::front(painter, side, unit, WeatherKind::cloudy, true, 500, groundLine, false, season, std::nullopt,
                       lens);
        });
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
        return seen;
    };
    // `qRgb` sets alpha to 255, which matches the pixels of an image that started out opaque
    // black.
    const QRgb petal = qRgb(0xFF, 0xC4, 0xD6);
    const QRgb leafOdd = qRgb(0xE2, 0x76, 0x3F);
    const QRgb leafEven = qRgb(0xF2, 0xA6, 0x5A);
    EXPECT_TRUE(colours(4).contains(petal));
    const auto october = colours(10);
    EXPECT_TRUE(october.contains(leafOdd));
    EXPECT_TRUE(october.contains(leafEven));
    // A month without petals or leaves and no month at all must look the same in this respect.
    for (const std::optional<int> none : {std::optional<int>(5), std::optional<int>()}) {
        const auto seen = colours(none);
        EXPECT_FALSE(seen.contains(petal) || seen.contains(leafOdd) || seen.contains(leafEven));
    }
}

TEST(OrbArt, ShimmerCrossesOnceEveryNineSeconds) {
    const auto lit = [&](double t) {
        // The low threshold of 20 also counts a faint band over black.
        return brightPixels(drawnOverBlack([&](QPainter& painter) { art::shimmer(painter, side, t); }), 20);
    };
    // 9 * 100 is the start of a cycle, so the three times lie 0.7, 1.5 and 8.9 seconds into it.
    EXPECT_GT(lit(9 * 100 + 0.7), 0);  // mid-crossing
    EXPECT_EQ(lit(9 * 100 + 1.5), 0);  // after the band has gone
    EXPECT_EQ(lit(9 * 100 + 8.9), 0);
}

TEST(OrbArt, ReactionMarksByWeatherAndSleep) {
    // U+FE0E asks for the plain text form of the symbol instead of the emoji. It is part of the
    // expected string, so a mark without it would not match.
    const std::string cloud = "☁\uFE0E";
    const std::string flake = "❄\uFE0E";
    const struct {
        WeatherKind kind;
        bool asleep;
        std::array<std::string, 3> marks;
        std::string_view hex;
    } cases[] = {
        {WeatherKind::clear, true, {"z", "Z", "z"}, "#B7C4F5"},      {WeatherKind::rain, true, {"z", "Z", "z"}, "#B7C4F5"},
        {WeatherKind::clear, false, {"♥", "✦", "♥"}, "#F07C9A"},     {WeatherKind::partly, false, {"♥", cloud, "♥"}, "#F07C9A"},
        {WeatherKind::cloudy, false, {"♥", cloud, "♥"}, "#F07C9A"},  {WeatherKind::fog, false, {"♥", "?", "♥"}, "#F07C9A"},
        {WeatherKind::rain, false, {"♪", "♥", "♪"}, "#F07C9A"},      {WeatherKind::snow, false, {flake, "♥", flake}, "#F07C9A"},
        {WeatherKind::thunder, false, {"!", "♥", "!"}, "#F07C9A"},
    };
    // Sleep overrides the weather: a clear and a rainy sleeper get the same marks and colour.
    // Awake, the marks change with the weather while the colour stays the same.
    for (const auto& c : cases) {
        const art::Reaction& reaction = art::reaction(c.kind, c.asleep);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(reaction.marks[i], c.marks[i]) << rawValue(c.kind) << " " << i;
        EXPECT_EQ(reaction.hex, c.hex) << rawValue(c.kind);
    }
}
