#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include "Kettlemoor/App/Meadow/MeadowWindow.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

// Keeps the regions the strip is painted in.
struct PaintSpy final : QObject {
    std::vector<QRegion> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

SpriteImagePtr square() {
    tessel::RGBAImage pixels = *tessel::RGBAImage::blank(20, 20);
    std::fill(pixels.bytes.begin(), pixels.bytes.end(), std::uint8_t(255));
    return SpriteImage::bitmaps(20, 20, {pixels});
}

}  // namespace

// Three friends on the screen-wide strip, the middle one walking: only where it was and where it
// is now are painted again, and a step that lands on the same pixels paints nothing.
TEST(MeadowWindow, OnlyAFriendWhosePixelsChangeIsPaintedAgain) {
    qtTestApp();
    platform::ManualQueue queue;
    MeadowWindow strip(queue);
    strip.show({0, 0, 800, 100}, 1);
    const SpriteImagePtr image = square();
    const auto friends = [&](double walked) {
        std::vector<MeadowSprite> sprites;
        for (double x : {100.0, 300.0 + walked, 500.0}) sprites.push_back({image, {x, 10}, {}, false, false, 0});
        return sprites;
    };
    strip.draw(friends(0), std::nullopt);
    QApplication::processEvents();
    PaintSpy spy;
    strip.view()->installEventFilter(&spy);

    strip.draw(friends(0.3 / strip.backingScale()), std::nullopt);
    QApplication::processEvents();
    EXPECT_TRUE(spy.painted.empty()) << "a third of a pixel";

    strip.draw(friends(3), std::nullopt);
    QApplication::processEvents();
    ASSERT_EQ(spy.painted.size(), 1u) << "one repaint";
    const QRegion& region = spy.painted.front();
    // The strip's y runs down: the friends stand 10 points above its bottom edge.
    EXPECT_TRUE(region.contains(QRect(290, 70, 20, 20))) << "where it was";
    EXPECT_TRUE(region.contains(QRect(293, 70, 20, 20))) << "where it is now";
    EXPECT_FALSE(region.intersects(QRect(90, 70, 20, 20)) || region.intersects(QRect(490, 70, 20, 20)))
        << "its neighbours standing still";
}
