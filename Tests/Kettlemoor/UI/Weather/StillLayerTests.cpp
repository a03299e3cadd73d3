#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/UI/Weather/StillLayer.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

QImage blank() {
    QImage picture(60, 60, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// An antialiased disc and a soft gradient: edges that show where the fraction of a pixel went.
void paintStillArt(QPainter& painter) {
    QPainterPath disc;
    disc.addEllipse(QRectF(3.3, 4.6, 21.7, 17.2));
    painter.fillPath(disc, QColor(200, 80, 40, 180));
    QLinearGradient fade(QPointF(0, 0), QPointF(0, 30));
    fade.setColorAt(0, QColor(0, 0, 255, 0));
    fade.setColorAt(1, QColor(0, 0, 255, 120));
    painter.fillRect(QRectF(10, 12, 18, 16), fade);
}

// What the layer drew before it copied band by band: its whole picture for the device place at
// once, over a backdrop, under a clip given in device pixels.
QImage copiedWhole(QPointF at, double scale, double side, const std::function<void(QPainter&)>& paint,
                   const QPainterPath& clip) {
    const QPointF device = at * scale;
    const QPointF corner(std::floor(device.x()), std::floor(device.y()));
    const int pixels = static_cast<int>(std::ceil(side * scale)) + 1;
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter offscreen(&picture);
        offscreen.setRenderHint(QPainter::Antialiasing);
        offscreen.translate(device - corner);
        offscreen.scale(scale, scale);
        paint(offscreen);
    }
    QImage shown(100, 100, QImage::Format_ARGB32_Premultiplied);
    shown.fill(QColor(30, 90, 60, 200));
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clip);
    painter.drawImage(corner, picture);
    return shown;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) largest = std::max(largest, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
        }
    return largest;
}

}  // namespace

// A kept layer looks as if drawn where it stands, down to a fraction of a pixel, and is drawn
// again only when what it shows or where it stands on the device changes.
TEST(StillLayer, CopiesWhatItWouldDrawAndDrawsAgainOnlyForANewKeyOrPlace) {
    qtTestApp();
    StillLayer layer;
    int drawn = 0;
    const auto counted = [&](QPainter& painter) {
        ++drawn;
        paintStillArt(painter);
    };
    const StillLayer::Key key{WeatherKind::clear, false, 30, 2};
    for (const QPointF at : {QPointF(9.6, 6.4), QPointF(9.6, 6.4), QPointF(12.25, 3.75)}) {
        QImage direct = blank();
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(at);
            paintStillArt(painter);
        }
        QImage kept = blank();
        {
            QPainter painter(&kept);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(at);
            layer.draw(painter, key, counted);
        }
        EXPECT_LE(largestDifference(direct, kept), 2) << at.x() << "," << at.y();
    }
    EXPECT_EQ(drawn, 2) << "the same place copies the picture; a new place draws it again";

    QImage unused = blank();
    QPainter painter(&unused);
    painter.translate(12.25, 3.75);
    layer.draw(painter, {WeatherKind::clear, true, 30, 2}, counted);
    EXPECT_EQ(drawn, 3) << "night draws another picture";
}

// Copied band by band under the orb's antialiased round clip, the layer blends every pixel as the
// whole picture copied at once did, on a backdrop that shows through its transparent parts; only
// the bands that hold a pixel are copied, none taller than bandRows.
TEST(StillLayer, BandByBandUnderARoundClipEveryPixelIsTheWholeCopys) {
    qtTestApp();
    // A soft sky and a disc over its lower edge, in the upper left of the layer.
    const auto art = [](QPainter& painter) {
        QLinearGradient sky(QPointF(0, 0), QPointF(0, 12));
        sky.setColorAt(0, QColor(126, 200, 242));
        sky.setColorAt(1, QColor(205, 238, 255, 90));
        painter.fillRect(QRectF(0, 0, 24, 12), sky);
        QPainterPath disc;
        disc.addEllipse(QRectF(3.3, 4.6, 15, 9));
        painter.fillPath(disc, QColor(200, 80, 40, 180));
    };
    struct Case {
        QPointF at;
        double scale;
    };
    for (const Case& c : {Case{{9.6, 6.4}, 1}, Case{{3, 5}, 1}, Case{{4.3, 2.8}, 2}}) {
        QPainterPath round;
        round.addEllipse(QRectF(c.at * c.scale, QSizeF(30, 30) * c.scale));
        StillLayer layer;
        QImage banded(100, 100, QImage::Format_ARGB32_Premultiplied);
        banded.fill(QColor(30, 90, 60, 200));
        {
            QPainter painter(&banded);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(round);
            painter.scale(c.scale, c.scale);
            painter.translate(c.at);
            layer.draw(painter, {WeatherKind::clear, false, 30, 2}, art);
        }
        const QImage whole = copiedWhole(c.at, c.scale, 30, art, round);
        EXPECT_TRUE(banded == whole) << c.at.x() << "," << c.at.y() << " x" << c.scale << ": largest difference "
                                     << largestDifference(banded, whole);

        ASSERT_FALSE(layer.bands().empty());
        int rows = 0;
        for (const QRect& band : layer.bands()) {
            EXPECT_LE(band.height(), StillLayer::bandRows);
            rows += band.height();
        }
        const int pixels = static_cast<int>(30 * c.scale) + 1;
        EXPECT_LT(rows, pixels) << "the rows below the painted ones are left out";
        EXPECT_LT(layer.bands().front().width(), pixels) << "the columns right of the painted ones are left out";
    }
}
