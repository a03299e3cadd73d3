/*
 * Draws small views and shapes into images and judges them by their pixels, with no stored
 * reference pictures. A test either renders a view straight to an image, or lays it out in a host
 * first when it needs the frame of one element. inkOf reduces an image to two counts for the text
 * and symbol tests; the others sample single pixels or compare two drawings. Each test calls
 * test::app() before it draws, since Qt's fonts need a running application.
 */
#include <gtest/gtest.h>

#include "TestApp.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

using namespace viewkit;

namespace {

// Pixels that differ from the background inside and outside a rectangle of points.
struct Ink {
    int inside = 0, outside = 0;
};
Ink inkOf(const QImage& image, QColor background, QRectF points, double scale) {
    Ink ink;
    // Points become device pixels here: a frame at (10, 10) of 50 x 18 points at scale 2 covers
    // pixels 20 to 119 across and 20 to 55 down.
    const QRect px((points.topLeft() * scale).toPoint(), (points.size() * scale).toSize());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison is exact, so even the faintest antialiased pixel counts as ink.
            if (image.pixelColor(x, y) == background) continue;
            (px.contains(x, y) ? ink.inside : ink.outside) += 1;
        }
    }
    return ink;
}

}  // namespace

TEST(Render, RoundedRectangleLeavesItsCornersClearAtEveryScale) {
    test::app();
    for (double scale : {1.0, 2.0, 3.0}) {
        const QImage image = renderToImage(RoundedRectangle(14).fill(Color::red).frame(100, 60), {100, 60}, scale,
                                           Appearance::light);
        // An assertion, not an expectation: the pixel reads below rely on this size.
        ASSERT_EQ(image.size(), QSize(int(100 * scale), int(60 * scale)));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "scale " << scale;
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0) << "scale " << scale;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(255, 59, 48)) << "scale " << scale;
        // The middle of an edge is filled: only the corners are cut.
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, 0)), 255) << "scale " << scale;
    }
}

TEST(Render, KoreanTextDrawsGlyphsInsideItsFrame) {
    test::app();
    // The id is given before the padding, so the frame found is the text's own, and the 10 points
    // around it are where a stray glyph pixel would show as outside.
    const View text = Text("메모리가 빠듯해요 · 걷는 중").font(Font::system(15)).id("t");
    test::Laid laid(text.padding(10), {300, 60});
    const QRectF frame = laid.frame("t");
    const QImage image = renderHost(laid.host, 2, Color::white);
    const Ink ink = inkOf(image, Qt::white, frame, 2);
    EXPECT_GT(ink.inside, 400);
    EXPECT_EQ(ink.outside, 0);
}

TEST(Render, DarkAppearanceChangesThePrimaryColour) {
    test::app();
    // One view is rendered under both appearances, so its colour has to be resolved while drawing
    // and not when the view is built.
    const View swatch = Rectangle().fill(Color::primary).frame(10, 10);
    const QColor light = renderToImage(swatch, {10, 10}, 1, Appearance::light).pixelColor(5, 5);
    const QColor dark = renderToImage(swatch, {10, 10}, 1, Appearance::dark).pixelColor(5, 5);
    EXPECT_LT(light.lightnessF(), 0.2);
    EXPECT_GT(dark.lightnessF(), 0.8);
    // The program's warning colour follows the appearance too.
    EXPECT_EQ(Color::warn.resolve(Appearance::dark), QColor::fromRgbF(1.0f, 0.72f, 0.42f));
    EXPECT_EQ(Color::warn.resolve(Appearance::light), QColor::fromRgbF(0.62f, 0.29f, 0.0f));
}

TEST(Render, SymbolsDrawAGlyphOfTheIconFont) {
    test::app();
    const QImage image = renderToImage(Symbol("chevron.right").font(Font::system(20)), {24, 24}, 2, Appearance::light);
    // The rectangle is the whole 48 x 48 image, so all ink counts as inside.
    EXPECT_GT(inkOf(image, Qt::transparent, {0, 0, 24, 24}, 2).inside, 50);
}

TEST(Render, NoPixelsOrEndlessSizesGiveNoImage) {
    test::app();
    const View view = Rectangle().fill(Color::red);
    // At scale 2 a height of 0.4 is 0.8 of a pixel, less than one. 1e9 points come to 2e9 pixels,
    // which still fits an int, so a check for overflow alone would let it through.
    for (QSizeF size : {QSizeF(0, 10), QSizeF(10, 0.4), QSizeF(infinity, 10), QSizeF(10, 1e9)}) {
        EXPECT_TRUE(renderToImage(view, size, 2, Appearance::light).isNull()) << size.width() << " x " << size.height();
    }
}

TEST(Render, PiecewiseRoundedFillMatchesThePathWithoutSeams) {
    test::app();
    // None of the edges falls on a whole pixel at scale 1, 2 or 3 (the left one lands on 3.3, 6.6
    // and 9.9), so the partly covered edge pixels are compared too.
    const QRectF rect(3.3, 2.7, 50.4, 30.2);
    for (double scale : {1.0, 2.0, 3.0}) {
        for (Corners corners : {Corners::continuous, Corners::circular}) {
            QImage pieces(80 * int(scale), 40 * int(scale), QImage::Format_ARGB32_Premultiplied);
            pieces.setDevicePixelRatio(scale);
            pieces.fill(Qt::white);
            QImage whole = pieces;
            // Half clear, so that seams show. Over white, green comes to about 129 where the fill
            // lands once, about 76 where two pieces overlap, and stays 255 in a gap.
            const QColor colour(200, 40, 30, 150);
            {
                QPainter p(&pieces);
                p.setRenderHint(QPainter::Antialiasing);
                fillRoundedRect(p, rect, 9, corners, colour);
            }
            {
                QPainter p(&whole);
                p.setRenderHint(QPainter::Antialiasing);
                p.fillPath(roundedRectPath(rect, 9, corners), colour);
            }
            int worst = 0;
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb a = pieces.pixel(x, y), b = whole.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            }
            // The largest difference in one channel of one pixel, out of 255; the small allowance
            // is for rounding at the edges.
            EXPECT_LE(worst, 3) << "scale " << scale << " corners " << int(corners);
        }
    }
}

// The shadow is the silhouette of what casts it, in the shadow's colour and opacity, moved by its
// offset and fading out over its radius; what casts it is drawn over it.
TEST(Render, AShadowIsTheSilhouetteInItsColourFadingOutwards) {
    test::app();
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // The padding puts the square at 30 to 50 both ways, and the offset moves its shadow to 40
        // to 60 down. So y 55 is in the shadow clear of the square, and 62 and 68 are past the
        // shadow's edge.
        const View square = Rectangle().fill(Color::white).frame(20, 20).shadow(Color::black.opacity(0.5), 8, 0, 10);
        const QImage image = renderToImage(square.padding(30), {80, 80}, scale, Appearance::light);
        const auto at = [&](double x, double y) { return image.pixel(int(x * scale), int(y * scale)); };
        EXPECT_EQ(QColor::fromRgba(at(40, 40)), QColor(Qt::white)) << "the square over its shadow";
        const QRgb under = at(40, 55);
        EXPECT_EQ(qRed(under) | qGreen(under) | qBlue(under), 0) << "black";
        // Half opacity is about 128 of 255, so this asks for more than half of the full shadow.
        EXPECT_GT(qAlpha(under), 64);
        EXPECT_LE(qAlpha(under), 128) << "never darker than the colour's opacity";
        EXPECT_GT(qAlpha(at(40, 62)), qAlpha(at(40, 68))) << "fading outwards";
        EXPECT_GT(qAlpha(at(40, 68)), 0);
        EXPECT_EQ(qAlpha(at(5, 5)), 0) << "nothing beyond its reach";
    }
}
