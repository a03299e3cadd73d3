#include <gtest/gtest.h>

#include <vector>

#include <QImage>
#include <QPaintEvent>

#include "Platform/ManualQueue.hpp"
#include "TestApp.hpp"
#include "ViewKit/ChangedPixels.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

using namespace viewkit;

namespace {

QImage blank(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// Keeps the region of every paint a widget receives.
class PaintLog : public QObject {
public:
    std::vector<QRegion> paints;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) paints.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

}  // namespace

TEST(ChangedPixels, NamesTheTilesThatHoldAChangedPixel) {
    struct Case {
        const char* name;
        QPoint changed;  // none changed when negative
        QRegion expected;
    };
    const Case cases[] = {
        {"the same picture", {-1, -1}, QRegion()},
        {"a pixel in the first tile", {3, 5}, QRegion(0, 0, 16, 16)},
        {"a pixel inside the picture", {40, 20}, QRegion(32, 16, 16, 16)},
        {"a pixel in the last, cut tile", {49, 39}, QRegion(48, 32, 2, 8)},
    };
    const QImage before = blank(50, 40);
    for (const Case& c : cases) {
        QImage after = before.copy();
        if (c.changed.x() >= 0) after.setPixel(c.changed, qRgba(0, 0, 0, 1));
        EXPECT_EQ(changedPixels(before, after), c.expected) << c.name;
    }
    QImage two = before.copy();
    two.setPixel(1, 1, qRgba(9, 9, 9, 255));
    two.setPixel(17, 2, qRgba(9, 9, 9, 255));
    EXPECT_EQ(changedPixels(before, two), QRegion(0, 0, 32, 16)) << "neighbouring tiles of a band";
    EXPECT_EQ(changedPixels(before, blank(60, 40)), QRegion(0, 0, 60, 40)) << "another size changes all";
    EXPECT_EQ(changedPixels(QImage(), before), QRegion(0, 0, 50, 40)) << "nothing shown yet";
}

// A picture that animates is drawn off screen; the screen gets only the pixels that moved, and a
// change that leaves every pixel as it was gets no paint at all.
TEST(ChangedPixels, AHostThatRepaintsChangesOnlyPaintsWhereThePictureChanged) {
    test::app();
    platform::ManualQueue queue;
    double x = 10;
    HostWidget widget(
        [&] {
            return ZStack(Alignment::topLeading, {Rectangle().fill(Color::blue).frame(12, 12).offset(x, 10)})
                .frame(120, 120, Alignment::topLeading);
        },
        {}, &queue);
    widget.setRepaintsChangesOnly(true);
    widget.resize(120, 120);
    PaintLog log;
    widget.installEventFilter(&log);
    widget.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.paints.empty());
    log.paints.clear();

    widget.host().invalidate();  // rebuilt, but nothing in it moved
    queue.runPending();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.paints.empty());

    x = 70;
    widget.host().invalidate();
    queue.runPending();
    QCoreApplication::processEvents();
    ASSERT_EQ(log.paints.size(), 1u);
    const QRegion painted = log.paints.front();
    EXPECT_TRUE(painted.contains(QPoint(12, 12))) << "where the box was";
    EXPECT_TRUE(painted.contains(QPoint(75, 15))) << "where it is";
    EXPECT_FALSE(painted.contains(QPoint(40, 100))) << "the still rest";
    EXPECT_LT(painted.boundingRect().height(), 40);

    // Hidden, a change is not drawn; shown again, the whole picture is.
    widget.hide();
    x = 30;
    widget.host().invalidate();
    queue.runPending();
    QCoreApplication::processEvents();
    log.paints.clear();
    widget.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.paints.empty());
    EXPECT_TRUE(log.paints.back().contains(QPoint(40, 100)));

    // A window that paints past Qt takes the changes: the same region, and no paint of its own.
    std::vector<QRegion> taken;
    widget.setChangesGoTo([&](const QRegion& changed) { taken.push_back(changed); });
    log.paints.clear();
    x = 80;
    widget.host().invalidate();
    queue.runPending();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.paints.empty());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(taken.front().contains(QPoint(35, 15)) && taken.front().contains(QPoint(85, 15)));
    EXPECT_FALSE(taken.front().contains(QPoint(40, 100)));
}

// A paint of several rectangles shows in each of them the pixels of the picture drawn off screen,
// blended over what lay there, and leaves the rest alone.
TEST(ChangedPixels, APaintOfSeveralRectanglesShowsThePictureInEachOfThem) {
    test::app();
    platform::ManualQueue queue;
    const auto body = [] {
        return ZStack(Alignment::topLeading,
                      {Circle().fill(Color::blue.opacity(0.6)).frame(70, 50).offset(9.5, 7.25),
                       Rectangle().fill(Color::red.opacity(0.8)).frame(30, 90).offset(50.5, 20)})
            .frame(120, 120, Alignment::topLeading);
    };
    HostWidget widget(body, {}, &queue);
    widget.setRepaintsChangesOnly(true);
    widget.resize(120, 120);

    const QRegion parts = QRegion(0, 0, 48, 16) + QRegion(32, 32, 64, 32) + QRegion(8, 80, 16, 40);
    QImage backdrop(120, 120, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(QColor(30, 90, 60, 200));
    QImage shown = backdrop;
    widget.render(&shown, QPoint(), parts, QWidget::DrawChildren);

    QImage drawn = blank(120, 120);
    {
        ViewHost host(body);
        host.setSize(QSizeF(120, 120));
        QPainter painter(&drawn);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        host.paint(painter);
    }
    QImage expected = backdrop;
    {
        QPainter painter(&expected);
        painter.setClipRegion(parts);
        painter.drawImage(QPointF(), drawn);
    }
    EXPECT_TRUE(shown == expected);
    EXPECT_EQ(shown.pixel(100, 4), backdrop.pixel(100, 4)) << "outside the paint";
    EXPECT_NE(shown.pixel(40, 12), backdrop.pixel(40, 12)) << "the circle inside the first part";
}
