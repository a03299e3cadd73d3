/*
 * Plays the sponsor frame's pop-in and cloth reveal on a hand-driven queue, so that no test waits
 * for real time. The tests call show, reveal and moveTo, advance the queue, then read either the
 * computed look or the colours of the grabbed panel. Some checks go straight to SponsorFrameArt's
 * functions of time, where an exact instant is needed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "Support/QtTestApp.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorFrame.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

// Members are built from top to bottom: the Qt application must exist before the frame, and the
// queue and `reduced` before the frame that refers to them.
struct CourierFrameTest : ::testing::Test {
    struct App {
        App() { qtTestApp(); }
    } app;
    platform::ManualQueue queue;
    bool reduced = false;
    // Reduced motion is asked for through a function, so a test can switch it on after the frame
    // has been built.
    SponsorFrame frame{{queue, [this] { return reduced; }}};

    void after(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }

    // The panel's picture at one pixel per point, and the colour at a point of the panel given
    // with the origin at its bottom left.
    QColor colourAt(double x, double y) {
        QWidget* view = frame.qaView();
        // On a dense display the grab has more pixels than points; scaling it back lets points
        // serve as pixel positions.
        const QImage shot = view->grab().toImage().scaled(view->size());
        // Image rows count down from the top: in a panel 92 high, y 50 is row 42.
        return QColor(shot.pixel(int(x), int(SponsorFrameArt::panel.height - y)));
    }
};

}  // namespace

TEST_F(CourierFrameTest, ShowsCoveredAndTheRevealUncoversTheCanvas) {
    frame.show();
    after(2);  // the pop-in has settled
    // The frame's box lies under the cloth (left of its star); the wood shows below the hem.
    EXPECT_EQ(colourAt(96, 50), QColor(0xF7, 0xB6, 0xCF));
    EXPECT_EQ(colourAt(110, 29), QColor(0xC9, 0x8B, 0x55));

    frame.reveal();
    after(0.6);
    EXPECT_EQ(frame.look().clothOpacity, 0);
    EXPECT_EQ(colourAt(96, 50), QColor(0xFF, 0xF6, 0xEC)) << "the empty canvas";

    frame.show();  // the next scene starts covered again
    after(2);
    EXPECT_EQ(colourAt(96, 50), QColor(0xF7, 0xB6, 0xCF));
}

TEST_F(CourierFrameTest, TheClothIsFlungUpAndRightThenFallsAwayWhileItTurnsAndFades) {
    frame.show();
    frame.reveal();
    EXPECT_DOUBLE_EQ(frame.revealTime(), 0.6);
    const SponsorFrameArt::Look start = frame.look();
    EXPECT_EQ(start.clothOpacity, 1);
    EXPECT_EQ(start.clothShift, (desktop::Vector{0, 0}));

    // The two looks are taken at 0.3 and 0.45 s after the reveal, both before the 0.5 s at which
    // revealLook has the cloth gone.
    after(0.3);  // early in the fly-off
    const SponsorFrameArt::Look rising = frame.look();
    EXPECT_GT(rising.clothShift.y, 0);
    EXPECT_GT(rising.clothShift.x, 0);
    EXPECT_LT(rising.clothRotation, 0) << "clockwise";
    EXPECT_EQ(rising.clothOpacity, 1);

    after(0.15);
    const SponsorFrameArt::Look falling = frame.look();
    EXPECT_LT(falling.clothShift.y, rising.clothShift.y);
    EXPECT_LT(falling.clothOpacity, 1);
    EXPECT_LT(falling.clothRotation, rising.clothRotation);

    // Taken a hair before the end, because at 0.5 itself the cloth is already invisible. It
    // finishes 46 points right of and 30 below where it hung.
    const SponsorFrameArt::Look end = SponsorFrameArt::revealLook(0.5 - 1e-6, false);
    EXPECT_NEAR(end.clothShift.x, 46, 0.1);
    EXPECT_NEAR(end.clothShift.y, -30, 0.1);
    EXPECT_NEAR(end.clothRotation, -1.9, 0.01);
    EXPECT_EQ(SponsorFrameArt::revealLook(0.5, false).clothOpacity, 0) << "stays gone once it ends";
}

TEST_F(CourierFrameTest, PopsInFromFortyPercentWithAnOvershootThatSettles) {
    EXPECT_DOUBLE_EQ(SponsorFrameArt::popScale(0), 0.4);
    double peak = 0;
    // Samples the curve every 0.01 s, since the moment of the overshoot is not fixed here; it just
    // has to rise above full size.
    for (double t = 0; t < SponsorFrameArt::popSeconds(); t += 0.01) peak = std::max(peak, SponsorFrameArt::popScale(t));
    EXPECT_GT(peak, 1.0);
    EXPECT_NEAR(SponsorFrameArt::popScale(SponsorFrameArt::popSeconds()), 1.0, 0.001);

    frame.show();
    EXPECT_DOUBLE_EQ(frame.look().scale, 0.4);
    after(SponsorFrameArt::popSeconds());
    EXPECT_NEAR(frame.look().scale, 1, 0.001);
}

TEST_F(CourierFrameTest, WithReducedMotionItShowsAtFullSizeAndTheRevealIsAShortFade) {
    reduced = true;
    frame.show();
    // Full size at once, with no time advanced since show().
    EXPECT_DOUBLE_EQ(frame.look().scale, 1);
    frame.reveal();
    EXPECT_DOUBLE_EQ(frame.revealTime(), 0.2);
    // Half of the 0.2 s fade leaves half the opacity; the 0.11 s further down takes it past the
    // end.
    after(0.1);
    EXPECT_NEAR(frame.look().clothOpacity, 0.5, 1e-4);
    EXPECT_EQ(frame.look().clothShift, (desktop::Vector{0, 0}));
    EXPECT_EQ(frame.look().clothRotation, 0);
    after(0.11);
    EXPECT_EQ(frame.look().clothOpacity, 0);
}

TEST_F(CourierFrameTest, ItsPanelLetsEveryClickThroughAndMovesWhereTheCenterSays) {
    // The panel is made by the first show(), so until then there is no origin, and moveTo must not
    // create one.
    EXPECT_FALSE(frame.panelOrigin());
    frame.moveTo({5, 5});  // no panel yet: nothing to move
    EXPECT_FALSE(frame.hasPanel());

    frame.show();
    const desktop::OverlayWindow* panel = frame.panel();
    ASSERT_TRUE(panel);
    // Clicks are let through in two ways, by the window flag and by an empty input region, and
    // both must hold.
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panel->inputRegion().isEmpty());
    EXPECT_EQ(panel->frame().size(), (desktop::Size{220, 92}));

    frame.moveTo({300, 140});
    EXPECT_EQ(frame.panelOrigin(), (desktop::Point{300, 140}));
    EXPECT_TRUE(frame.panelVisible());
    frame.orderOut();
    EXPECT_FALSE(frame.panelVisible());
}
