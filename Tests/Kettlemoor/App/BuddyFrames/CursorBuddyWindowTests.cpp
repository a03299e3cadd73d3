#include <gtest/gtest.h>

#include <QWidget>

#include "Support/QtTestApp.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

// A frame whose top half is opaque red and whose bottom half is clear.
SpriteImagePtr topHalfRed(int width, int height) {
    auto picture = *tessel::RGBAImage::blank(width, height);
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = &picture.bytes[std::size_t(y * width + x) * 4];
            p[0] = 255;
            p[3] = 255;
        }
    }
    picture.smooth = false;
    return SpriteImage::bitmaps(width, height, {picture});
}

// The panel as drawn, one pixel per point.
QImage grabbed(QWidget& view) { return view.grab().toImage().scaled(view.size()); }

// The colour at a point of the drawing's window, x from its left and y from its top, where the
// panel shows that point; clear outside the panel.
QColor colourAt(const BuddyWindow& window, const BuddyDrawing& drawing, const QImage& shot, int x, int yFromTop) {
    const desktop::Rect& shown = window.shown();
    const QPoint pixel(x - int(shown.x), shot.height() - int(drawing.window.height) + yFromTop + int(shown.y));
    return shot.rect().contains(pixel) ? QColor::fromRgba(shot.pixel(pixel)) : QColor(Qt::transparent);
}

}  // namespace

// A made panel showing one top-half-red frame, and a drawing of its sprite box in a 110 x 82
// window.
struct CursorBuddyWindowTest : ::testing::Test {
    CursorBuddyWindowTest() {
        window.make([](const HotspotPanel::MouseEvent&) {});
        window.setFrames({topHalfRed(68, 40)}, false);
        drawing.window = {100, 100, 110, 82};
        drawing.sprite = {21, 21, 68, 40};
    }

    struct App {
        App() { qtTestApp(); }
    } app;  // before the window's panels
    platform::ManualQueue queue;
    BuddyWindow window{queue};
    BuddyDrawing drawing;
};

TEST_F(CursorBuddyWindowTest, PaintsTheSpriteUprightInItsBoxAndTheDeskOnlyWhenAsked) {
    window.draw(drawing);
    QWidget* view = window.view();
    ASSERT_TRUE(view);
    const QImage shot = grabbed(*view);

    // In the window (y down) the box spans rows 21 to 61: red above its middle, not below.
    EXPECT_EQ(colourAt(window, drawing, shot, 55, 25), QColor(Qt::red));
    EXPECT_NE(colourAt(window, drawing, shot, 55, 55), QColor(Qt::red));
    EXPECT_NE(colourAt(window, drawing, shot, 5, 5), QColor(Qt::red));

    const QColor deskPink = QColor::fromRgbF(0.98f, 0.66f, 0.74f);
    const auto pinkAt = [&](const QImage& image) {
        const QColor c = colourAt(window, drawing, image, 40, 58);
        return std::abs(c.red() - deskPink.red()) < 3 && std::abs(c.green() - deskPink.green()) < 3;
    };
    EXPECT_FALSE(pinkAt(shot));
    drawing.desk = {29, 21, 52, 10};
    drawing.book = {43, 30, 23, 3};
    drawing.deskShown = true;
    window.draw(drawing);
    EXPECT_TRUE(pinkAt(grabbed(*view)));
}

TEST_F(CursorBuddyWindowTest, AWindowThatBreathesKeepsThePanelsSizeAndTheSpriteOnItsBottom) {
    window.draw(drawing);
    QWidget* view = window.view();
    const QSize room = view->size();

    drawing.window = {100, 100, 116, 88};
    drawing.sprite = {24, 24, 68, 40};
    window.draw(drawing);
    EXPECT_EQ(view->size(), room);
    EXPECT_EQ(window.frame(), drawing.window);
    const QImage shot = grabbed(*view);
    // The sprite's box spans rows 24 to 64 of the 88-point window.
    EXPECT_EQ(colourAt(window, drawing, shot, 58, 28), QColor(Qt::red));
    EXPECT_NE(colourAt(window, drawing, shot, 58, 58), QColor(Qt::red));
    EXPECT_NE(colourAt(window, drawing, shot, 58, 18), QColor(Qt::red));
}

// A buddy that turns while it follows the pointer drops its speed lines and draws them again:
// its panel keeps the size that held them.
TEST_F(CursorBuddyWindowTest, SpeedLinesThatComeAndGoKeepThePanelsSize) {
    drawing.window = {100, 100, 200, 82};
    window.draw(drawing);
    drawing.linesOpacity = 1;
    drawing.lines = {BuddyDrawing::Stroke{{100, 41}, {160, 41}}};
    window.draw(drawing);
    QWidget* view = window.view();
    const QSize room = view->size();
    ASSERT_GE(room.width(), 140);
    for (const double opacity : {0.0, 1.0, 0.0}) {
        drawing.linesOpacity = opacity;
        drawing.window.x += 3;
        window.draw(drawing);
        EXPECT_EQ(view->size(), room) << opacity;
    }
}

TEST_F(CursorBuddyWindowTest, ATurnedSpriteIsDrawnAboutItsPivot) {
    // Half a turn about the box's middle: the red half goes to the bottom.
    const desktop::Point p{55, 41};
    drawing.turn = desktop::AffineTransform::translation(p.x, p.y)
                       .after(desktop::AffineTransform::rotation(M_PI))
                       .after(desktop::AffineTransform::translation(-p.x, -p.y));
    window.draw(drawing);
    const QImage shot = grabbed(*window.view());
    EXPECT_NE(colourAt(window, drawing, shot, 55, 25), QColor(Qt::red));
    EXPECT_EQ(colourAt(window, drawing, shot, 55, 55), QColor(Qt::red));
}

// The server and the compositor redraw a moving panel's whole area: it covers what is painted,
// not the margin the window keeps for turns and speed lines, and the sprite's pixels land on the
// screen where the whole window would put them.
TEST_F(CursorBuddyWindowTest, ThePanelCoversOnlyWhatIsPaintedAndKeepsTheSpritesPixelsInPlace) {
    for (const double x : {100.0, 100.4, 100.6, 311.5}) {
        SCOPED_TRACE(x);
        drawing.window.x = x;
        drawing.window.y = x / 2;
        window.draw(drawing);
        QWidget* view = window.view();
        EXPECT_EQ(window.shown(), drawing.painted());
        EXPECT_LT(view->width(), 110);

        const desktop::Rect d = desktop::Screens::shared().space().toDesktop(drawing.window);
        const QPoint spriteTopLeft(int(std::lround(d.x)) + 21, int(std::lround(d.y + d.height)) - 61);
        const QImage shot = grabbed(*view);
        const QPoint onPanel = spriteTopLeft - view->geometry().topLeft();
        EXPECT_EQ(QColor(shot.pixel(onPanel)), QColor(Qt::red));
        EXPECT_EQ(QColor::fromRgba(shot.pixel(onPanel - QPoint(1, 0))).alpha(), 0);
        EXPECT_EQ(QColor::fromRgba(shot.pixel(onPanel - QPoint(0, 1))).alpha(), 0);
    }
}

TEST_F(CursorBuddyWindowTest, AMarkSpreadsThePanelOverTheWholeWindowWithoutMovingTheSprite) {
    window.draw(drawing);
    const QImage before = grabbed(*window.view());
    const QColor red = colourAt(window, drawing, before, 30, 25);
    ASSERT_EQ(red, QColor(Qt::red));

    window.mark("♥", MarkColor::pink, drawing.sprite, true, 1);
    EXPECT_EQ(window.shown(), (desktop::Rect{0, 0, 110, 82}));
    EXPECT_EQ(colourAt(window, drawing, grabbed(*window.view()), 30, 25), red);
    window.clearMarks();
    drawing.window.x += 5;
    window.draw(drawing);
    EXPECT_EQ(window.shown(), drawing.painted());
}

// A buddy that follows the pointer moves one window per frame: the painted panel itself takes the
// clicks on the sprite's opaque pixels, wherever the panel's edges lie around the sprite.
// The painted panel lets every click through and never changes its shape; the click panel over
// the sprite takes the clicks on its opaque pixels only, and a drag grows it over the screen.
TEST_F(CursorBuddyWindowTest, TheClickPanelTakesTheClicksOnTheSpritesOpaquePixelsOnly) {
    QImage frame(68, 40, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 68; ++x) frame.setPixelColor(x, y, Qt::red);
    HotspotShape shape;
    shape.hit = AlphaHit::from(frame);
    shape.drawn = {0, 0, 68, 40};
    const desktop::Rect clicks{drawing.window.x + 21, drawing.window.y + 21, 68, 40};
    auto* painted = static_cast<desktop::OverlayWindow*>(window.view());
    const HotspotPanel& hot = window.clicks();
    // The region's pixels are the click window's own; these are the sprite's, from its top left.
    const auto takes = [&](int x, int y) {
        const desktop::Rect d = desktop::Screens::shared().space().toDesktop(clicks);
        const QPoint onScreen(int(std::lround(d.x)) + x, int(std::lround(d.y)) + y);
        return hot.inputRegion().contains(onScreen - hot.window().geometry().topLeft());
    };

    window.draw(drawing);
    window.orderFront();
    window.placeClicks(clicks, shape);
    EXPECT_TRUE(hot.isVisible());
    EXPECT_TRUE(takes(0, 0));
    EXPECT_TRUE(takes(67, 19));
    EXPECT_FALSE(takes(-1, 0)) << "beside the sprite";
    EXPECT_FALSE(takes(30, 25)) << "the sprite's clear half passes the click on";
    EXPECT_TRUE(painted->inputRegion().isEmpty());

    window.mark("♥", MarkColor::pink, drawing.sprite, true, 1);  // the panel spreads over the window
    drawing.window = {137, 90, 110, 82};                         // and the buddy walks on
    window.draw(drawing);
    window.placeClicks({drawing.window.x + 21, drawing.window.y + 21, 68, 40}, shape);
    EXPECT_TRUE(painted->inputRegion().isEmpty()) << "the painted panel never takes the pointer";
    EXPECT_EQ(hot.frame(), (desktop::Rect{158, 111, 68, 40})) << "the click window follows alone";

    window.clicks().sendEvent({HotspotPanel::MouseEvent::Type::leftDown, {170, 130}});
    window.clicks().sendEvent({HotspotPanel::MouseEvent::Type::leftDragged, {300, 200}});
    EXPECT_TRUE(hot.grown()) << "a drag covers the screen with the click window";
    EXPECT_TRUE(hot.isVisible());
    window.clicks().sendEvent({HotspotPanel::MouseEvent::Type::leftUp, {300, 200}});
    EXPECT_FALSE(hot.grown());
    EXPECT_EQ(hot.frame(), (desktop::Rect{158, 111, 68, 40}));

    window.hideClicks();
    EXPECT_FALSE(hot.isVisible());
}
