#include <gtest/gtest.h>

#include <QWidget>

#include "Support/QtTestApp.hpp"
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

}  // namespace

TEST_F(CursorBuddyWindowTest, PaintsTheSpriteUprightInItsBoxAndTheDeskOnlyWhenAsked) {
    window.draw(drawing);
    QWidget* view = window.view();
    ASSERT_TRUE(view);
    const QImage shot = grabbed(*view);
    // The panel may reach above the drawing's window, whose top row is then further down.
    const int top = view->height() - 82;

    // In the widget (y down) the box spans rows 21 to 61 of the window: red above its middle,
    // not below.
    EXPECT_EQ(QColor(shot.pixel(55, top + 25)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(55, top + 55)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(5, top + 5)), QColor(Qt::red));

    const QColor deskPink = QColor::fromRgbF(0.98f, 0.66f, 0.74f);
    const auto pinkAt = [&](const QImage& image) {
        const QColor c = image.pixel(40, top + 58);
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
    const int bottom = view->height();  // the sprite's box spans rows bottom - 64 to bottom - 24
    EXPECT_EQ(QColor(shot.pixel(58, bottom - 60)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(58, bottom - 30)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(58, bottom - 70)), QColor(Qt::red));
}

TEST_F(CursorBuddyWindowTest, ATurnedSpriteIsDrawnAboutItsPivot) {
    // Half a turn about the box's middle: the red half goes to the bottom.
    const desktop::Point p{55, 41};
    drawing.turn = desktop::AffineTransform::translation(p.x, p.y)
                       .after(desktop::AffineTransform::rotation(M_PI))
                       .after(desktop::AffineTransform::translation(-p.x, -p.y));
    window.draw(drawing);
    QWidget* view = window.view();
    const QImage shot = grabbed(*view);
    const int top = view->height() - 82;
    EXPECT_NE(QColor(shot.pixel(55, top + 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(55, top + 55)), QColor(Qt::red));
}
