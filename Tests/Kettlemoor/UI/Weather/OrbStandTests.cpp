/*
 * Checks the stand under the weather ball: its theme colours, the geometry of its rings and name
 * plate, and the drawn result. The geometry tests compare rectangles and outlines with multiples
 * of the ball's radius, all starting from one centre and radius. The drawing tests paint a whole
 * shell onto a transparent image and read pixels, either comparing two pictures or sampling a spot
 * that the geometry functions give.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/UI/Weather/WeatherOrbShell.hpp"
#include "Kettlemoor/UI/Weather/WeatherStand.hpp"
#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
namespace art = kettlemoor::WeatherArt;

namespace {

// The window's geometry at its middle size step: a 160-point box.
constexpr double box = 160;
// 70.4 points. With the centre at (80, 76.8) the ball reaches from 6.4 to 147.2 down the box.
constexpr double radius = 0.44 * box;
constexpr double unit = 2;
const QPointF centre(0.5 * box, 0.48 * box);

// Compares position and size within a tiny tolerance, because products such as 0.56 * 70.4 are not
// exact in binary. The name tells which ring failed.
void expectRect(const QRectF& rect, double left, double top, double width, double height, const char* name) {
    EXPECT_NEAR(rect.left(), left, 1e-9) << name;
    EXPECT_NEAR(rect.top(), top, 1e-9) << name;
    EXPECT_NEAR(rect.width(), width, 1e-9) << name;
    EXPECT_NEAR(rect.height(), height, 1e-9) << name;
}

// The image is taller than the 160-point box because the stand reaches below it: the foot's lower
// ring ends at 76.8 + 1.41 * 70.4, about 176.1.
QImage drawn(const WeatherOrbShell& shell) {
    qtTestApp();
    QImage image(static_cast<int>(box), 186, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shell.draw(painter);
    painter.end();
    return image;
}

}  // namespace

TEST(OrbStandTheme, RawTextsLabelsAndColours) {
    const struct {
        WeatherTheme theme;
        std::string_view raw;
        std::string label;
        std::string_view stand, hearts, outline;
    } cases[] = {
        {WeatherTheme::cream, "cream", "크림", "#F3E2C0", "#E39BA8", "#5A3E36"},
        {WeatherTheme::strawberry, "strawberry", "딸기우유", "#FFD6E0", "#F59AB5", "#7A3B4E"},
        {WeatherTheme::mint, "mint", "민트", "#CDEFE0", "#7FC4A8", "#285447"},
        {WeatherTheme::lavender, "lavender", "라벤더", "#E4DAF7", "#A88FDB", "#4E3F78"},
        {WeatherTheme::sky, "sky", "하늘", "#D3EAFB", "#7FB7E3", "#2F4F6E"},
    };
    // Stops on a different number of themes, since the loop indexes the list by the table's rows.
    // The order of the list is part of what is checked.
    ASSERT_EQ(WeatherThemes::all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(WeatherThemes::all[i], c.theme);
        EXPECT_EQ(WeatherThemes::rawValue(c.theme), c.raw);
        // Turning a theme into its raw text and back must give the same theme.
        EXPECT_EQ(WeatherThemes::fromRaw(c.raw), c.theme);
        EXPECT_EQ(WeatherThemes::label(c.theme), c.label);
        const WeatherThemes::Colors& colors = WeatherThemes::colors(c.theme);
        EXPECT_EQ(colors.stand, c.stand) << c.raw;
        EXPECT_EQ(colors.hearts, c.hearts) << c.raw;
        EXPECT_EQ(colors.outline, c.outline) << c.raw;
        // Hearts in the stand's own colour could not be seen on it.
        EXPECT_NE(colors.hearts, colors.stand) << c.raw;
    }
    // Matching is exact: a capital letter, a trailing space, an empty text and an unknown name
    // each give no theme.
    for (const std::string_view other : {"", "Cream", "cream ", "mocha"}) {
        EXPECT_EQ(WeatherThemes::fromRaw(other), std::nullopt) << other;
    }
}

TEST(OrbStand, RingsSitUnderTheBall) {
    // The neck and the foot's top ring share a centre, 1.06 radii below the ball's: 0.91 + 0.15
    // and 0.87 + 0.19. The foot's bottom ring has the same size as its top one and sits 0.16
    // radii, about 11.3 points, lower. The collar starts at 122.56, above the ball's lowest point
    // at 147.2, so the two overlap.
    const art::StandRings rings = art::standRings(centre, radius);
    const double r = radius;
    expectRect(rings.collar, 80 - 0.56 * r, 76.8 + 0.65 * r, 1.12 * r, 0.26 * r, "collar");
    expectRect(rings.neck, 80 - 0.66 * r, 76.8 + 0.91 * r, 1.32 * r, 0.30 * r, "neck");
    expectRect(rings.footTop, 80 - 0.84 * r, 76.8 + 0.87 * r, 1.68 * r, 0.38 * r, "footTop");
    expectRect(rings.footBottom, 80 - 0.84 * r, 76.8 + 1.03 * r, 1.68 * r, 0.38 * r, "footBottom");
}

TEST(OrbStand, TurnedBandsAreClosedOutlinesBetweenTheirRings) {
    const art::StandRings rings = art::standRings(centre, radius);
    const struct {
        const char* name;
        QRectF top, bottom;
    } bands[] = {{"band", rings.collar, rings.neck}, {"foot", rings.footTop, rings.footBottom}};
    for (const auto& band : bands) {
        QPainterPath path = art::turned(band.top, band.bottom);
        // With the winding rule, an area that the outline goes round twice in the same direction
        // still counts as inside; the default odd-even rule would make it a hole.
        path.setFillRule(Qt::WindingFill);
        // One start, 24 points on each half ring and the line that joins them: 50 points, closed.
        const QPolygonF outline = path.toFillPolygon();
        ASSERT_GE(outline.size(), 50) << band.name;
        EXPECT_EQ(outline.first(), outline.last()) << band.name;
        int points = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            // The first element counts, and a later one at the same place is the closing point,
            // which is left out.
            if (i == 0 || QPointF(path.elementAt(i)) != QPointF(path.elementAt(0))) ++points;
        }
        EXPECT_EQ(points, 50) << band.name;
        EXPECT_EQ(QPointF(path.elementAt(0)), art::ringPoint(band.top, 180)) << band.name;

        // Halfway between the upper ring's centre and the band's lowest point, so well inside the
        // band; for the upper band that is about 146.8. The next two points lie just past the top
        // and bottom edges.
        const double middle = (band.top.center().y() + band.bottom.bottom()) / 2;
        EXPECT_TRUE(path.contains(QPointF(centre.x(), middle))) << band.name;
        EXPECT_FALSE(path.contains(QPointF(centre.x(), band.top.top() - 1))) << band.name;
        EXPECT_FALSE(path.contains(QPointF(centre.x(), band.bottom.bottom() + 1))) << band.name;
    }
}

TEST(OrbStand, PlateGrowsWithItsTextBetweenItsLimits) {
    const struct {
        double d;
        double textWidth;
        bool hasText;
        double width, height, corner;
    } cases[] = {
        {160, 0, false, 0.6 * radius, 0.2 * radius, 4},   // 42.24 x 14.08, empty
        {160, 20, true, 0.6 * radius, 0.2 * radius, 4},   // short text: the minimum
        {160, 50, true, 9.6 + 50, 0.2 * radius, 4},       // the text size plus its width
        {160, 400, true, 1.3 * radius, 0.2 * radius, 4},  // a long label stops at 91.52
    };
    // The width is the font size plus the text width, kept between 0.6 and 1.3 radii, here 42.24
    // and 91.52. A text of 20 would need 29.6 and gets the minimum, 50 gives 59.6, and 400 is cut
    // to the maximum.
    for (const auto& c : cases) {
        const art::Plate plate = art::plate(centre, radius, unit, c.d, c.textWidth, 10, c.hasText);
        EXPECT_NEAR(plate.rect.width(), c.width, 1e-9) << c.textWidth;
        EXPECT_NEAR(plate.rect.height(), c.height, 1e-9) << c.textWidth;
        EXPECT_NEAR(plate.radius, c.corner, 1e-9) << c.textWidth;
        EXPECT_NEAR(plate.rect.center().x(), centre.x(), 1e-9);
        // The plate's centre is the same in each case, so extra width is shared equally between
        // its two sides.
        EXPECT_NEAR(plate.rect.center().y(), centre.y() + 1.06 * radius, 1e-9);
    }
    // A tall text makes the plate taller, with corners of half its height at most.
    const art::Plate tall = art::plate(centre, radius, 10, 160, 30, 20, true);
    // A text 20 high needs 22, more than the usual 0.2 * 70.4 = 14.08. The corner is then held to
    // 11, half the height, where a larger radius could not fit.
    EXPECT_DOUBLE_EQ(tall.rect.height(), 22);
    EXPECT_DOUBLE_EQ(tall.radius, 11);
}

TEST(OrbStand, PlateTextNeverSmallerThanEightPoints) {
    const struct {
        double d, size;
    } cases[] = {{80, 8}, {120, 8}, {133.3, 8}, {160, 9.6}, {320, 19.2}};
    // The size is 0.06 of the box but at least 8. The limit lies just above 133.3, where 0.06
    // gives 7.998; 160 gives 9.6.
    for (const auto& c : cases) EXPECT_NEAR(art::plateFontSize(c.d), c.size, 1e-9) << c.d;
}

TEST(OrbStand, DecemberStarIsAnOutlinedPlus) {
    const QImage& star = art::star();
    ASSERT_EQ(star.width(), 5);
    ASSERT_EQ(star.height(), 5);
    const QColor outline(0x5A, 0x3E, 0x36);
    // Going up column 2 from the middle, the colours are the dark gold centre, the lighter arm and
    // then the outline.
    EXPECT_EQ(star.pixelColor(2, 2), QColor(0xE9, 0xB4, 0x4C));
    EXPECT_EQ(star.pixelColor(2, 1), QColor(0xFF, 0xD6, 0x6B));
    EXPECT_EQ(star.pixelColor(2, 0), outline);  // touches the top arm on a side
    EXPECT_EQ(star.pixelColor(1, 1), outline);
    EXPECT_EQ(star.pixelColor(0, 0).alpha(), 0);  // touches only at a corner
}

TEST(OrbStand, DecemberAddsOnlyTheStarOnTopOfTheBall) {
    WeatherOrbShell shell{centre, radius, unit, box, WeatherTheme::mint, std::string("23° 맑음"), false, true};
    const QImage plain = drawn(shell);
    // The one field that differs between the two pictures, so each changed pixel is due to
    // December.
    shell.december = true;
    const QImage festive = drawn(shell);
    const double z = 5 * unit;
    // A 10-point square from (75, 3.4) to (85, 13.4), centred slightly below the ball's top at
    // 6.4.
    const QRectF starBox(centre.x() - z / 2, centre.y() - radius - z / 2 + unit, z, z);
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == festive.pixel(x, y)) continue;
            ++changed;
            // Tests the pixel's centre, with one point of slack on each side because the star's
            // edge does not fall on whole pixels vertically.
            EXPECT_TRUE(starBox.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) << x << "," << y;
        }
    }
    // Without this the test would also pass if no star were drawn at all.
    EXPECT_GT(changed, 0);
}

TEST(OrbStand, PlateIsDrawnWithoutALabelInTheThemeColour) {
    for (const WeatherTheme theme : WeatherThemes::all) {
        const QImage image = drawn({centre, radius, unit, box, theme, std::nullopt, false, true});
        // Uses the same input as the shell without a label, so this is the rectangle of the plate
        // in the picture: the minimum size, centred at about (80, 151.4).
        const art::Plate plate = art::plate(centre, radius, unit, box, 0, 0, false);
        // Below the highlight strip, the middle of the empty plate shows the plate colour.
        const QColor middle = image.pixelColor(static_cast<int>(plate.rect.center().x()),
                                               static_cast<int>(plate.rect.center().y() + 2));
        EXPECT_EQ(middle, art::color(WeatherThemes::colors(theme).plate)) << WeatherThemes::rawValue(theme);
    }
}
