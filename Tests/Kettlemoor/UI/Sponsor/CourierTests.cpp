/*
 * Walks the sponsor's courier along the floor of one made-up screen and checks where it enters,
 * stops, turns and leaves. Walking is driven by calling step with seconds, while the fade used
 * under reduced motion runs on the manual queue. The fixture hands the courier its pointer,
 * screen, pixel size and frames through functions that read the fixture's members, so a test
 * changes the surroundings by assigning to them. Calling enter again starts a new visit, even when
 * the last one has not ended.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "Support/QtTestApp.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCourier.hpp"
#include "Platform/ManualQueue.hpp"
#include "TesselCore/RGBAImage.hpp"

using namespace kettlemoor;

namespace {

// Blank pictures are enough, because the tests look at the number and size of the frames, not at
// what they show.
SpriteFrames frames(int count, double width, double height) {
    SpriteFrames list;
    for (int i = 0; i < count; ++i) {
        list.push_back(SpriteImage::bitmaps(width, height, {*tessel::RGBAImage::blank(int(width), int(height))}));
    }
    return list;
}

// One 1440 x 900 screen whose bottom 25 points belong to a panel, so the visible frame runs from
// x 0 to 1440 and from y 25 up. The default dog walks in two frames and stands in one, 34 x 20
// points per pixel.
struct CourierTest : ::testing::Test {
    // Declared first so that the Qt application exists before the courier is built.
    struct App {
        App() { qtTestApp(); }
    } app;
    platform::ManualQueue queue;
    desktop::Point pointer{700, 400};
    bool reduced = false;
    double pixel = 2;
    std::vector<double> cuts;  // pixel sizes the frames were made for
    bool withScreen = true;

    SponsorCourier courier{{
        queue,
        [this] { return pointer; },
        [this] {
            // An empty space stands for having no screen at all.
            if (!withScreen) return desktop::ScreenSpace();
            // The visible frame is given from the top down: 875 of 900 points leaves a strip of 25
            // at the bottom, which puts the floor at y 25.
            return desktop::ScreenSpace({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
        },
        [this] { return reduced; },
        [this] { return pixel; },
        [this](double size) {
            // Records each build, so the length of `cuts` tells how often the frames were made.
            cuts.push_back(size);
            BuddyCut cut;
            // At the default pixel size of 2 the sprite is 68 x 40 points; the positions expected
            // in the tests build on that.
            cut.size = {34 * size, 20 * size};
            cut.frames[BuddyGait::walk] = frames(2, 34 * size, 20 * size);
            cut.frames[BuddyGait::stand] = frames(1, 34 * size, 20 * size);
            return cut;
        },
    }};

    // Steps of at most 0.25 s until the courier stops or leaves the screen.
    void walkUntilStill() {
        // The limit of 200 steps is 50 seconds, or 13,000 points at walking speed, far more than
        // one crossing, so a courier that does not arrive fails the checks instead of hanging the
        // test.
        for (int i = 0; i < 200 && courier.target() && courier.panelVisible(); ++i) courier.step(0.25);
    }
};

}  // namespace

TEST_F(CourierTest, EntersFromTheNearerEdgeAndStopsUnderThePointerInsideTheMargins) {
    struct Case {
        double pointerX;
        double stopCentre;
        bool fromLeft;
    };
    const Case cases[] = {
        {10, 60, true},       // within 60 points of the left edge
        {700, 700, true},
        {720, 720, false},    // exactly the middle comes from the right
        {1430, 1380, false},  // within 60 points of the right edge
    };
    for (const auto& c : cases) {
        pointer = {c.pointerX, 400};
        ASSERT_TRUE(courier.enter()) << c.pointerX;
        // The sprite waits fully off screen with 2 points to spare: x -70 on the left, where its
        // 68 points end at -2, or 1442 on the right.
        EXPECT_DOUBLE_EQ(courier.exitX(), c.fromLeft ? -68 - 2 : 1440 + 2) << c.pointerX;
        EXPECT_DOUBLE_EQ(courier.x(), courier.exitX()) << c.pointerX;
        ASSERT_TRUE(courier.target()) << c.pointerX;
        // x is the sprite's left edge, so the stop is the centre less half of 68. A pointer at 10
        // is held to 60 and gives 26; one at 1430 is held to 1380 and gives 1346.
        EXPECT_DOUBLE_EQ(*courier.target(), c.stopCentre - 34) << c.pointerX;
        EXPECT_EQ(courier.facingLeft(), !c.fromLeft) << c.pointerX;
        EXPECT_DOUBLE_EQ(courier.floorY(), 25) << c.pointerX;
        EXPECT_TRUE(courier.panelVisible()) << c.pointerX;
        EXPECT_FALSE(courier.leaving()) << c.pointerX;
    }
}

// enter() reports the failure and must not leave a panel behind.
TEST_F(CourierTest, WithoutAnyScreenItDoesNotEnter) {
    withScreen = false;
    EXPECT_FALSE(courier.enter());
    EXPECT_FALSE(courier.hasPanel());
}

TEST_F(CourierTest, WalksAt260PointsASecondAndEndsExactlyOnItsStop) {
    pointer = {300, 400};  // stop at 266, entering from x -70
    ASSERT_TRUE(courier.enter());
    courier.step(0.5);
    EXPECT_DOUBLE_EQ(courier.x(), -70 + 130);
    EXPECT_FALSE(courier.facingLeft());
    EXPECT_EQ(courier.shown().size(), 2u) << "walking frames while it moves";

    courier.step(0.25);  // 65 points a step: 206 are left
    courier.step(0.25);
    courier.step(0.25);
    courier.step(0.25);  // longer than the 11 points still to go
    // The last step is cut short at the stop; a full 65 points would have carried it 54 too far.
    EXPECT_DOUBLE_EQ(courier.x(), 266);
    // Arriving clears the target, and that goes together with the change to standing frames.
    EXPECT_FALSE(courier.target());
    EXPECT_EQ(courier.shown().size(), 1u) << "standing frames once it stopped";
    EXPECT_TRUE(courier.panelVisible());
}

TEST_F(CourierTest, LeavingWalksBackToItsEdgeAndIsPutAwayOnArrival) {
    pointer = {1000, 400};  // from the right, facing left
    ASSERT_TRUE(courier.enter());
    walkUntilStill();
    courier.leave(true);
    EXPECT_TRUE(courier.leaving());
    ASSERT_TRUE(courier.target());
    // It goes back out by the side it came in: a pointer at 1000 is right of the middle at 720, so
    // the exit is 1442.
    EXPECT_DOUBLE_EQ(*courier.target(), 1442);
    courier.step(0.1);
    EXPECT_FALSE(courier.facingLeft()) << "turns round towards the right edge";

    // Ends when the panel is hidden on arrival, not by running out of steps.
    walkUntilStill();
    EXPECT_DOUBLE_EQ(courier.x(), 1442);
    EXPECT_FALSE(courier.panelVisible());

    courier.step(0.25);  // hidden: nothing moves
    EXPECT_DOUBLE_EQ(courier.x(), 1442);
    courier.leave(false);  // hidden: nothing to leave
    EXPECT_FALSE(courier.target());

    ASSERT_TRUE(courier.enter());  // the next visit starts afresh
    EXPECT_FALSE(courier.leaving());
    EXPECT_TRUE(courier.panelVisible());
}

TEST_F(CourierTest, ASecondLeaveChangesNothing) {
    ASSERT_TRUE(courier.enter());
    walkUntilStill();
    courier.leave(false);
    courier.step(0.25);
    const double x = courier.x();
    // Called with the other argument in the middle of the walk out, from 666 towards -70; it must
    // neither move the courier nor drop its target.
    courier.leave(true);
    EXPECT_DOUBLE_EQ(courier.x(), x);
    EXPECT_TRUE(courier.target());
}

TEST_F(CourierTest, WithReducedMotionItAppearsAtItsStopStandsStillAndFadesOut) {
    reduced = true;
    pointer = {300, 400};
    ASSERT_TRUE(courier.enter());
    // No step is needed: it stands at the stop, 300 less 34, as soon as it enters.
    EXPECT_DOUBLE_EQ(courier.x(), 266);
    EXPECT_FALSE(courier.target());
    EXPECT_EQ(courier.shown().size(), 1u) << "standing";

    courier.leave(true);
    EXPECT_FALSE(courier.target()) << "no walk out";
    // The fade follows the queue, not step: it is still showing after 0.3 s and gone by 0.5 s.
    queue.advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(courier.panelVisible());
    queue.advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(courier.panelVisible());
}

TEST_F(CourierTest, StepsTheFrameCounterEvery120Milliseconds) {
    ASSERT_TRUE(courier.enter());
    // The time adds up over the calls: 0.1 s is short of 0.12, 0.15 s is past it, and 0.27 s is
    // past 0.24.
    courier.step(0.1);
    EXPECT_EQ(courier.frame(), 0);
    courier.step(0.05);
    EXPECT_EQ(courier.frame(), 1);
    courier.step(0.12);
    EXPECT_EQ(courier.frame(), 2);
}

TEST_F(CourierTest, FacingLeftShowsMirroredFrames) {
    pointer = {300, 400};
    ASSERT_TRUE(courier.enter());
    const SpriteFrames right = courier.shown();
    ASSERT_TRUE(courier.enter());  // same side
    EXPECT_EQ(courier.shown(), right);
    // Right of the middle at 720, so the courier enters from the right and faces left.
    pointer = {1200, 400};
    ASSERT_TRUE(courier.enter());
    ASSERT_EQ(courier.shown().size(), right.size());
    EXPECT_NE(courier.shown(), right);
    // Mirroring must keep the size, since the stop and the panel are worked out from it.
    EXPECT_DOUBLE_EQ(courier.shown()[0]->width(), right[0]->width());
}

TEST_F(CourierTest, RebuildsItsFramesOnlyWhenTheCharacterSizeChanged) {
    ASSERT_TRUE(courier.enter());
    ASSERT_TRUE(courier.enter());
    EXPECT_EQ(cuts, std::vector<double>{2});
    EXPECT_DOUBLE_EQ(courier.size().width, 68);

    pixel = 3;
    // The pixel size is looked at on entering, so the sprite does not change size in the middle of
    // a walk.
    courier.step(0.25);  // within a visit nothing changes
    EXPECT_EQ(cuts.size(), 1u);
    ASSERT_TRUE(courier.enter());
    EXPECT_EQ(cuts, (std::vector<double>{2, 3}));
    // 34 x 20 at pixel size 3 gives 102 x 60.
    EXPECT_DOUBLE_EQ(courier.size().width, 102);
    EXPECT_DOUBLE_EQ(courier.size().height, 60);
}

TEST_F(CourierTest, PanelIsTwiceTheSpriteHighAndOnlyTheSpriteTakesClicks) {
    pointer = {300, 400};
    ASSERT_TRUE(courier.enter());
    walkUntilStill();
    const desktop::OverlayWindow* panel = courier.panel();
    ASSERT_TRUE(panel);
    // The sprite is 40 high, so the panel is 80, standing on the floor at y 25 with its left edge
    // at the stop.
    EXPECT_EQ(panel->frame(), (desktop::Rect{266, 25, 68, 80}));
    EXPECT_EQ(panel->inputRegion(), QRegion(0, 40, 68, 40)) << "the bottom half, in top-left pixels";
}

TEST_F(CourierTest, APressOnThePanelCallsTheClickHandler) {
    int clicks = 0;
    ASSERT_TRUE(courier.enter());
    // y 60 counts from the top, so the press falls in the lower half, 40 to 80, where the sprite
    // stands.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 60), QPointF(30, 60), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(courier.panel(), &press);  // no handler yet: nothing happens
    courier.onClick = [&clicks] { ++clicks; };
    // sendEvent delivers the press before it returns, so the count can be read straight away.
    QCoreApplication::sendEvent(courier.panel(), &press);
    EXPECT_EQ(clicks, 1);
}
