#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "Kettlemoor/App/Kit/IdleBob.hpp"
#include "Kettlemoor/App/Meadow/MeadowWindow.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/RepaintedScreen.hpp"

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

// A manual queue that counts the delayed and repeating calls it runs: each is a wake-up of the
// program.
struct CountingQueue final : platform::MainQueue {
    platform::ManualQueue queue;
    int runs = 0;
    void post(std::function<void()> work) override { queue.post(std::move(work)); }
    platform::Cancellable after(double seconds, std::function<void()> work) override {
        return queue.after(seconds, counted(std::move(work)));
    }
    platform::Cancellable every(double interval, double tolerance, std::function<void()> work) override {
        return queue.every(interval, tolerance, counted(std::move(work)));
    }
    const platform::Clock& clock() const override { return queue.clock(); }
    bool isMainThread() const override { return queue.isMainThread(); }
    std::function<void()> counted(std::function<void()> work) {
        return [this, work = std::move(work)] {
            ++runs;
            work();
        };
    }
    // Advances virtual time in small steps, letting Qt paint after each.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 0.01) {
            queue.advance(std::chrono::duration<double>(0.01));
            QApplication::processEvents();
        }
    }
};

// A screen-wide strip shown on a counting queue whose clock stands at 100 s.
struct CountedStrip {
    CountingQueue queue;
    MeadowWindow strip{queue};
    CountedStrip() {
        qtTestApp();
        queue.queue.clock().setUptime(100);
        strip.show({0, 0, 800, 100}, 1);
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

// Two friends, the left one bobbing: over three bob cycles the strip wakes and paints only when
// its bob reaches another row of pixels, never where the still one stands, and the rows it
// shows are the bob's own.
TEST(MeadowWindow, ABobbingFriendWakesTheStripOnlyWhenItReachesAnotherRow) {
    CountedStrip counted;
    CountingQueue& queue = counted.queue;
    MeadowWindow& strip = counted.strip;
    const SpriteImagePtr image = square();
    const double phase = 1.3;
    strip.draw({{image, {100, 10}, {}, false, true, phase}, {image, {500, 10}, {}, false, false, 0}}, std::nullopt);
    QApplication::processEvents();
    PaintSpy spy;
    strip.view()->installEventFilter(&spy);

    const double k = strip.backingScale();
    const double start = queue.clock().uptime();
    const double seconds = 6 * IdleBob::half;
    queue.runs = 0;
    queue.play(seconds);

    int rowChanges = 0;
    for (double t = start; t < start + seconds; t += 1e-3)
        rowChanges += IdleBob::onPixels(t + 1e-3, phase, k) != IdleBob::onPixels(t, phase, k);
    ASSERT_GT(rowChanges, 0);
    EXPECT_NEAR(double(spy.painted.size()), rowChanges, 1) << "a repaint for each row the bob reaches";
    EXPECT_EQ(queue.runs, int(spy.painted.size())) << "no wake-up without a repaint";
    for (const QRegion& region : spy.painted) {
        EXPECT_TRUE(region.contains(QRect(90, 68, 20, 22))) << "the bobbing friend";
        EXPECT_FALSE(region.intersects(QRect(490, 60, 20, 30))) << "the still friend";
    }
}

// While the scene draws faster than the bob steps (a neighbour walks at 30 pictures a second),
// the bob rides along with the scene's pictures and wakes the strip not once; once the walk
// ends, the bob goes on by itself.
TEST(MeadowWindow, TheBobRidesAlongWithTheScenesOwnPictures) {
    CountedStrip counted;
    CountingQueue& queue = counted.queue;
    MeadowWindow& strip = counted.strip;
    const SpriteImagePtr image = square();
    const auto friends = [&](double walked) {
        return std::vector<MeadowSprite>{{image, {100, 10}, {}, false, true, 0.4},
                                         {image, {300 + walked, 10}, {}, false, false, 0}};
    };
    queue.runs = 0;
    for (int frame = 0; frame < 60; ++frame) {
        strip.draw(friends(1.5 * frame), std::nullopt);
        queue.queue.advance(std::chrono::duration<double>(1.0 / 30));
        QApplication::processEvents();
    }
    EXPECT_EQ(queue.runs, 0) << "two seconds of walking";

    PaintSpy spy;
    strip.view()->installEventFilter(&spy);
    queue.play(2 * IdleBob::half);
    EXPECT_GE(spy.painted.size(), 3u) << "the bob alone, over one cycle";
}

// A heart popped over a friend repaints its own path while it floats, not the screen-wide strip;
// once it is gone its path is painted once more, and then the strip rests.
TEST(MeadowWindow, AFloatingMarkRepaintsOnlyItsPath) {
    CountedStrip counted;
    CountingQueue& queue = counted.queue;
    MeadowWindow& strip = counted.strip;
    strip.draw({{square(), {100, 10}, {}, false, false, 0}}, std::nullopt);
    QApplication::processEvents();
    PaintSpy spy;
    strip.view()->installEventFilter(&spy);

    strip.mark("♥", MarkColor::pink, {90, 10, 20, 20}, false, strip.backingScale());
    queue.play(FriendMark::lifeSeconds + 0.2);
    ASSERT_GE(spy.painted.size(), 10u) << "it floats on the animation's steps";
    for (const QRegion& region : spy.painted) {
        EXPECT_TRUE(region.intersects(QRect(95, 50, 10, 10))) << "the heart's path";
        EXPECT_FALSE(region.intersects(QRect(200, 0, 600, 100))) << "the rest of the strip";
    }
    const std::size_t painted = spy.painted.size();
    queue.play(1);
    EXPECT_EQ(spy.painted.size(), painted) << "nothing floats any more";
}

// A friend's art fills only part of its picture: repainting it after a step covers its inked
// block where it was and where it is, and neither the clear margin around it nor its neighbours.
TEST(MeadowWindow, AStepRepaintsOnlyTheInkedPartOfAFriendsPicture) {
    qtTestApp();
    platform::ManualQueue queue;
    MeadowWindow strip(queue);
    strip.show({0, 0, 800, 100}, 1);
    // A 10 x 10 block 15 points from the picture's left edge and 5 below its top.
    const SpriteImagePtr image = testsupport::inkedSprite(15, 5, 10, 10, 0xff0000);
    const auto friends = [&](double walked) {
        return std::vector<MeadowSprite>{{image, {300 + walked, 10}, {}, false, false, 0},
                                         {image, {350, 10}, {}, false, false, 0}};
    };
    strip.draw(friends(0), std::nullopt);
    QApplication::processEvents();
    PaintSpy spy;
    strip.view()->installEventFilter(&spy);

    strip.draw(friends(3), std::nullopt);
    QApplication::processEvents();
    ASSERT_EQ(spy.painted.size(), 1u);
    const QRegion& region = spy.painted.front();
    // The picture's box spans x 280...320 and y 60...90 on the strip (y down): the block is at
    // x 295...305, y 65...75 before the step and 3 points to the right after it.
    EXPECT_TRUE(region.contains(QRect(295, 65, 13, 10))) << "the block, where it was and is";
    EXPECT_FALSE(region.intersects(QRect(280, 60, 12, 30))) << "the clear margin on the left";
    EXPECT_FALSE(region.intersects(QRect(311, 60, 12, 30))) << "the clear margin on the right";
    EXPECT_FALSE(region.intersects(QRect(280, 78, 45, 12))) << "the clear margin below";
    EXPECT_FALSE(region.intersects(QRect(345, 60, 10, 30))) << "the neighbour's block";
}

// However a friend changes, the strip painted piece by piece shows exactly what a fresh strip
// shows when it paints the same friends whole: no pixel is left from before.
TEST(MeadowWindow, AfterEveryChangeTheStripShowsWhatAWholePaintingShows) {
    qtTestApp();
    const SpriteImagePtr wide = testsupport::inkedSprite(5, 5, 30, 20, 0x3366cc);
    const SpriteImagePtr narrow = testsupport::inkedSprite(18, 10, 4, 12, 0xcc6633);
    const desktop::AffineTransform mirrored{-1, 0, 0, 1, 0, 0};
    const desktop::AffineTransform tilted = desktop::AffineTransform::translation(0, 15)
                                                .after(desktop::AffineTransform::rotation(0.3))
                                                .after(desktop::AffineTransform{1.04, 0, 0, 0.94, 0, 0})
                                                .after(desktop::AffineTransform::translation(0, -15));
    struct Case {
        const char* name;
        MeadowSprite before;
        MeadowSprite after;
    };
    const Case cases[] = {
        {"a step to the side", {wide, {300, 10}, {}, false, false, 0}, {wide, {301.5, 10}, {}, false, false, 0}},
        {"a hop", {wide, {300, 10}, {}, false, false, 0}, {wide, {300, 27}, {}, false, false, 0}},
        {"a frame with less ink", {wide, {300, 10}, {}, false, false, 0}, {narrow, {300, 10}, {}, false, false, 0}},
        {"turning round", {narrow, {300, 10}, {}, false, false, 0}, {narrow, {300, 10}, mirrored, false, false, 0}},
        {"a smooth tilt and squash", {wide, {300, 10}, {}, true, false, 0}, {wide, {300, 10}, tilted, true, false, 0}},
        {"the bob ending", {wide, {300, 10}, {}, false, true, 1.2}, {wide, {300, 10}, {}, false, false, 0}},
    };
    for (const Case& c : cases) {
        CountedStrip counted;
        counted.strip.draw({c.before}, std::nullopt);
        testsupport::RepaintedScreen screen(*counted.strip.view());
        counted.strip.draw({c.after}, std::nullopt);
        screen.settle();
        for (int step = 0; step < 50; ++step) {
            counted.queue.queue.advance(std::chrono::duration<double>(0.01));
            screen.settle();
        }
        EXPECT_TRUE(screen.pixels == screen.whole()) << c.name;
    }
}
