/*
 * Draws toys with ToyArt and checks the image sizes, the clear corners and the colours at chosen
 * points. The points are given with y pointing up, as the drawings have it, and are turned into
 * image pixels just before they are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <QColor>
#include <QImage>

#include "Kettlemoor/App/ToyBox/ToyArt.hpp"
#include "Kettlemoor/App/ToyBox/ToyKind.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

constexpr double kScale = 4;

// The colour at a point given in the drawing's own y-up points.
QColor at(const QImage& image, ToyKind kind, double x, double y) {
    // Image rows count down from the top, so y is flipped before scaling. The cloud is 32 high:
    // its point (42, 6.5) is read at pixel (168, 102), as (32 - 6.5) * 4 = 102. The image must
    // have been made at kScale.
    const double height = ToyArt::size(kind).height();
    return image.pixelColor(int(x * kScale), int((height - y) * kScale));
}

// Leaves 6 of 255 per channel for rounding and blended edges. Alpha counts too, so a clear pixel
// does not pass for an opaque colour.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6 && std::abs(a.alpha() - b.alpha()) <= 6;
}

}  // namespace

TEST(ToyArt, ImagesAreTheirKindsSizeAtTheScaleAsked) {
    qtTestApp();
    const QImage cloud = ToyArt::image(ToyKind::cloud);
    EXPECT_EQ(ToyArt::size(ToyKind::cloud), QSizeF(84, 32));
    EXPECT_EQ(cloud.size(), QSize(168, 64));
    // No scale was passed, so this also fixes the default at 2: 84 by 32 points become 168 by 64
    // pixels.
    EXPECT_EQ(cloud.devicePixelRatio(), 2);
    for (ToyKind kind : tessel::allCases<ToyKind>()) {
        const QImage image = ToyArt::image(kind, 3);
        EXPECT_EQ(image.width(), int(std::ceil(ToyArt::size(kind).width() * 3))) << rawValue(kind);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << rawValue(kind) << ": the corners stay clear";
    }
}

// Points in y-up coordinates from each drawing's lower-left corner: a drawing turned upside
// down or mirrored puts other colours there.
TEST(ToyArt, EachToyIsDrawnTheRightWayUp) {
    qtTestApp();
    struct Case { const char* what; ToyKind kind; double x, y; QColor colour; };
    const double r = 8, c = 15;
    // A point 8 from the ball's centre (15, 15), with degrees running counterclockwise from the
    // right. 60 gives about (19, 21.9) and 300 about (19, 8.1), so an upside-down ball swaps pink
    // and blue; a mirrored one swaps the yellow at 180 with the white at 0.
    auto onBall = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return std::pair{c + r * std::cos(a), c + r * std::sin(a)};
    };
    const auto [pinkX, pinkY] = onBall(60);
    const auto [yellowX, yellowY] = onBall(180);
    const auto [blueX, blueY] = onBall(300);
    const auto [gapX, gapY] = onBall(0);
    const Case cases[] = {
        {"the middle leg", ToyKind::trampoline, 32, 5, QColor(0xA8, 0x8B, 0xF0)},
        {"the bed", ToyKind::trampoline, 32, 28, QColor(0x6C, 0x5B, 0xA7)},
        {"the pink wedge, upper right", ToyKind::ball, pinkX, pinkY, QColor(0xFF, 0x7E, 0xA8)},
        {"the yellow wedge, left", ToyKind::ball, yellowX, yellowY, QColor(0xF2, 0xC2, 0x30)},
        {"the blue wedge, lower right", ToyKind::ball, blueX, blueY, QColor(0x5A, 0xAE, 0xF5)},
        {"white between the wedges", ToyKind::ball, gapX, gapY, QColor(255, 255, 255)},
        {"the button", ToyKind::cushion, 30, 13.8, QColor(0xE6, 0x78, 0x96)},
        {"an upper tassel", ToyKind::cushion, 4, 27, QColor(0xF2, 0xC2, 0x30)},
        {"the chute, falling to the right", ToyKind::slide, 44, 22, QColor(0xFF, 0xC9, 0x4A)},
        {"the ladder on the left", ToyKind::slide, 5, 40, QColor(0x4F, 0xC9, 0x8E)},
        {"the base line", ToyKind::cloud, 42, 6.5, QColor(0xDC, 0xEC, 0xFC)},
        {"the middle puff", ToyKind::cloud, 43.7, 20, QColor(255, 255, 255)},
    };
    for (const auto& t : cases) {
        const QImage image = ToyArt::image(t.kind, kScale);
        const QColor found = at(image, t.kind, t.x, t.y);
        EXPECT_TRUE(near(found, t.colour)) << t.what << ": " << found.name(QColor::HexArgb).toStdString();
    }
}
