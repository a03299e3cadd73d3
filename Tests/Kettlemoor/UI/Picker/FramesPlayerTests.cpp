/*
 * Checks the timing of FramesPlayer with a queue that the test advances by hand, so no real time
 * passes. Hosted rebuilds the view with its current fields, and each rebuild hands frames and
 * interval to the player again. The visible frame is read back as the colour of one painted pixel,
 * and the timer through the queue's list of repeats.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/UI/Picker/FramesPlayer.hpp"
#include "PickerTestSupport.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using pickertest::RecordingQueue;
using pickertest::solid;

namespace {

// Each frame is one flat colour, so a single pixel tells which frame is shown.
const SpriteFrames rgb{solid(255, 0, 0), solid(0, 255, 0), solid(0, 0, 255)};

// The player hosted off screen at a size of its own, painted to read the frame it shows.
struct Hosted {
    RecordingQueue queue;
    FramesPlayer player{queue};
    SpriteFrames frames = rgb;
    PointSize size{20, 10};
    double every = 0.1;
    // Reads the fields anew at each rebuild, so a changed field reaches the player only after one.
    viewkit::ViewHost host{[this] { return player.view(frames, size, every, false).id("player"); }};

    Hosted() {
        qtTestApp();
        host.setSize({300, 200});
    }

    QRectF frame() {
        host.rebuild();
        return host.find("player")->frame;
    }
    QColor shown() {
        // frame() rebuilds the host, so it has to run before painting for changed fields to show.
        const QPoint middle = frame().center().toPoint();
        QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        host.paint(painter);
        painter.end();
        return canvas.pixelColor(middle);
    }
};

}  // namespace

TEST(FramesPlayer, StepsThroughItsFramesAtItsIntervalAndWrapsAround) {
    Hosted h;
    int steps = 0;
    const auto counting = h.player.changed.connect([&] { ++steps; });
    EXPECT_EQ(h.shown(), QColor(255, 0, 0)) << "starts on the first frame";
    // The third step returns to red, which is the wrap from the last frame to the first.
    const QColor expected[] = {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        h.queue.advance(0.1);
        EXPECT_EQ(h.shown(), expected[i]) << "after step " << i + 1;
    }
    EXPECT_EQ(steps, 3);
    ASSERT_EQ(h.queue.repeats.size(), 1u);
    EXPECT_DOUBLE_EQ(h.queue.repeats[0].interval, 0.1);
    EXPECT_DOUBLE_EQ(h.queue.repeats[0].tolerance, 0.01) << "a tenth of the interval";
}

TEST(FramesPlayer, TakesItsOwnSizeWhateverItIsOffered) {
    Hosted h;
    for (const QSizeF offered : {QSizeF(300, 200), QSizeF(5, 5), QSizeF(1000, 40)}) {
        h.host.setSize(offered);
        EXPECT_EQ(h.frame().size(), QSizeF(20, 10)) << offered.width() << " x " << offered.height();
    }
}

TEST(FramesPlayer, PlayingTheSameFramesAgainKeepsThePhaseWhileNewOnesStartOver) {
    Hosted h;
    h.every = 0.125;  // steps that add up exactly in binary
    h.host.rebuild();
    // The first step falls at 0.125, leaving 0.0625 on the clock. The next advance completes it
    // only if the rebuild between them did not restart the timer.
    h.queue.advance(0.1875);  // one step in, halfway to the next
    ASSERT_EQ(h.player.index(), 1u);

    h.host.rebuild();  // every rebuild plays the same frames again
    h.queue.advance(0.0625);
    EXPECT_EQ(h.player.index(), 2u) << "the schedule was kept";
    EXPECT_EQ(h.queue.repeats.size(), 1u);

    h.every = 0.25;
    h.host.rebuild();
    EXPECT_EQ(h.player.index(), 2u) << "another interval keeps the frame shown";
    // The old timer would step again after 0.125. The index staying at 2 shows that the new
    // interval of 0.25 is counted from the rebuild.
    h.queue.advance(0.125);
    EXPECT_EQ(h.player.index(), 2u) << "the timer restarted at the new interval";
    h.queue.advance(0.125);
    EXPECT_EQ(h.player.index(), 0u);

    h.frames = {solid(9, 9, 9), solid(0, 0, 0)};
    // The old frames move on from 0 to 1 here. If that index were kept, the second new frame,
    // black, would be shown.
    h.queue.advance(0.25);
    EXPECT_EQ(h.shown(), QColor(9, 9, 9)) << "new frames start from the first";
}

TEST(FramesPlayer, RunsNoTimerWhenThereIsNothingToAnimate) {
    struct Case {
        const char* name;
        SpriteFrames frames;
        double every;
    };
    const Case cases[] = {
        {"no frames", {}, 0.1},
        {"one frame", {solid(1, 2, 3)}, 0.1},
        {"an interval of zero", rgb, 0},
        {"a negative interval", rgb, -1},
    };
    for (const auto& c : cases) {
        Hosted h;
        h.frames = c.frames;
        h.every = c.every;
        h.host.rebuild();
        EXPECT_FALSE(h.player.running()) << c.name;
        // A whole second is ten times the usual interval, so a timer left running would have
        // fired.
        h.queue.advance(1);
        EXPECT_EQ(h.player.index(), 0u) << c.name;
    }
}
