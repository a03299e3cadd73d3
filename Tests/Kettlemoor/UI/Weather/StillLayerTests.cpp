#include <gtest/gtest.h>

#include <cstdlib>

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
