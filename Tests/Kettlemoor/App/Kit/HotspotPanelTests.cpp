/*
 * Checks the panel that takes mouse input for a drawn sprite. place() gives it a home frame, a
 * shape and a level; sendEvent() passes events to the owner through onMouse and follows the left
 * button, so a drag can grow the panel to a whole screen and a release can shrink it. The input
 * outline sits on the panel's own window, or on a host window after takeInputOn(). The button
 * state, the screens and the time come from hooks, and the qaInert and qaLog statics are reset
 * around each test.
 */
#include "Kettlemoor/App/Kit/HotspotPanel.hpp"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "Desktop/OverlayWindow.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using Type = HotspotPanel::MouseEvent::Type;

namespace {

// Two monitors: a 1000 x 800 first screen and a 600 x 400 one to its right, top-aligned.
desktop::ScreenSpace twoScreens() {
    return desktop::ScreenSpace({{{0, 0, 1000, 800}, {0, 30, 1000, 740}, 1}, {{1000, 0, 600, 400}, {1000, 0, 600, 400}, 1}});
}

struct PanelFixture : ::testing::Test {
    struct App {
        // Members are constructed in the order they are declared, and a Qt widget needs the
        // application to exist first.
        App() { qtTestApp(); }
    } app;  // before the panel's window
    bool leftHeld = true;
    // The first hook is asked for the real button state, separately from the events sent, so a
    // test can imitate a release that the panel did not receive.
    HotspotPanel panel{{[this] { return leftHeld; }, [] { return twoScreens(); }, [] { return 5.0; }}};
    std::vector<std::pair<Type, bool>> seen;  // each event the owner got, with grown at that moment
    std::vector<std::string> log;

    void SetUp() override {
        HotspotPanel::qaInert = false;  // the screenshot modes' switch: panels that never show
        // Storing grown() inside the callback shows whether the panel changes size before or after
        // the owner hears of an event.
        panel.onMouse = [this](const HotspotPanel::MouseEvent& e) { seen.emplace_back(e.type, panel.grown()); };
        HotspotPanel::qaLog = [this](std::string_view line) { log.emplace_back(line); };
    }
    void TearDown() override {
        // The hook writes to this fixture's log, so it must not outlive the fixture.
        HotspotPanel::qaLog = nullptr;
        HotspotPanel::qaInert = false;
    }
    static HotspotShape sprite() {
        HotspotShape s;
        s.hit = AlphaHit::from(QImage(QStringLiteral(BW_FIXTURES "/hotspot-sprite.png")));
        s.drawn = {0, 0, 12, 8};
        return s;
    }
    // The result tells whether the panel took the event; false leaves it to the window's own
    // handling.
    bool send(Type type, double x, double y, bool control = false) { return panel.sendEvent({type, {x, y}, 5, control}); }
};

}  // namespace

TEST_F(PanelFixture, TakesThePointerOnlyOnTheSpritesOpaquePixels) {
    panel.place({200, 300, 12, 8}, sprite(), 3);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.frame(), (desktop::Rect{200, 300, 12, 8}));
    // The window may reach above the frame; the sprite sits on its bottom rows.
    const int top = panel.window()->height() - 8;
    QRegion expected;
    for (const QRect& r : {QRect(4, 0, 4, 2), QRect(0, 2, 8, 2), QRect(0, 4, 4, 2), QRect(8, 4, 4, 2),
                           QRect(0, 6, 4, 2), QRect(8, 6, 4, 2)})
        expected += r.translated(0, top);
    // Equality checks the gaps as well as the opaque blocks. In the sprite's top rows just x 4 to
    // 7 is opaque, so x 1 is outside and x 5 inside.
    EXPECT_EQ(panel.inputRegion(), expected);
    EXPECT_FALSE(panel.inputRegion().contains(QPoint(1, top + 1))) << "a clear pixel passes the click on";
    EXPECT_TRUE(panel.inputRegion().contains(QPoint(5, top + 1)));
    panel.hide();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PanelFixture, AFrameThatBreathesMovesTheWindowWithoutResizingIt) {
    panel.place({200, 300, 12, 8}, sprite(), 3);
    const QSize room = panel.window()->size();
    const QRect first = panel.window()->geometry();
    HotspotShape larger = sprite();
    // One point larger each way still fits the room the window already has, so the size must stay
    // the same.
    larger.drawn = {0, 0, 13, 9};
    panel.place({210, 290, 13, 9}, larger, 3);
    EXPECT_EQ(panel.window()->size(), room);
    EXPECT_EQ(panel.frame(), (desktop::Rect{210, 290, 13, 9}));
    // Qt's y grows downward: ten points lower in global points is ten pixels further down.
    EXPECT_EQ(panel.window()->geometry().bottomLeft(), first.bottomLeft() + QPoint(10, 10));
    EXPECT_TRUE(panel.inputRegion().contains(QPoint(1, room.height() - 1))) << "the sprite stays on the bottom rows";

    panel.place({210, 290, 120, 90}, sprite(), 3);
    EXPECT_GE(panel.window()->width(), 120) << "a frame that no longer fits resizes it";
    EXPECT_GE(panel.window()->height(), 90);
}

TEST_F(PanelFixture, InScreenshotModeItIsPlacedButNeverShown) {
    HotspotPanel::qaInert = true;
    panel.place({10, 10, 12, 8}, sprite(), 4);
    // Only showing is suppressed: the frame, level and shape are still recorded and can be read
    // back.
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.frame(), (desktop::Rect{10, 10, 12, 8}));
    EXPECT_EQ(panel.level(), 4);
    EXPECT_EQ(panel.shape(), sprite());
}

TEST_F(PanelFixture, GrowsToTheScreenUnderThePointerOnceADragPassesFivePoints) {
    panel.place({100, 100, 12, 8}, sprite(), 3);
    send(Type::leftDown, 100, 100);
    // 4.9 points from the press is still a click. The distance counts from where the button went
    // down.
    send(Type::leftDragged, 104.9, 100);
    EXPECT_FALSE(panel.grown());
    // The second screen is 400 high and hangs from the shared top at 800, so in upward points it
    // spans 400 to 800 and contains y 500.
    send(Type::leftDragged, 1105, 500);  // on the second screen, whose top lines up with the first
    EXPECT_TRUE(panel.grown());
    EXPECT_EQ(panel.level(), 4) << "one level above home";
    EXPECT_EQ(panel.frame(), twoScreens().screens()[1].visibleFrame);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], std::make_pair(Type::leftDragged, true)) << "grown before the owner sees that drag";

    // While grown, a new place() is remembered as the home to return to, and the frame on the
    // screen is left alone.
    panel.place({300, 300, 12, 8}, sprite(), 3);
    EXPECT_TRUE(panel.grown()) << "the drag goes on";
    leftHeld = false;
    // No release event was sent here. place() asks the button hook, finds the button up and ends
    // the drag itself, which covers a release that went elsewhere.
    panel.place({400, 400, 12, 8}, sprite(), 3);
    EXPECT_FALSE(panel.grown());
    EXPECT_EQ(panel.frame(), (desktop::Rect{400, 400, 12, 8})) << "back to the newest home";
    EXPECT_EQ(panel.level(), 3);
}

TEST_F(PanelFixture, ReleasesShrinkItAfterTheOwnerHasSeenThem) {
    panel.place({100, 100, 12, 8}, sprite(), 3);
    send(Type::leftDown, 100, 100);
    send(Type::leftDragged, 200, 100);
    ASSERT_TRUE(panel.grown());
    // A right press also ends a left drag. The owner still sees the panel grown during the
    // callback, and the shrink follows.
    send(Type::rightDown, 200, 100);
    EXPECT_EQ(seen.back(), std::make_pair(Type::rightDown, true));
    EXPECT_FALSE(panel.grown());
    EXPECT_EQ(panel.frame(), (desktop::Rect{100, 100, 12, 8}));
    // This is 200 points from the old press, far enough to grow if that press were still pending.
    send(Type::leftDragged, 300, 100);
    EXPECT_FALSE(panel.grown()) << "the press was forgotten";
}

TEST_F(PanelFixture, AControlClickWhoseReleaseAMenuTookLeavesNoPendingPress) {
    panel.place({100, 100, 12, 8}, sprite(), 3);
    leftHeld = false;  // the context menu consumed the release
    // The hook has to be asked while the press is being handled: by the time of the drag it says
    // held again, and a press kept until then would grow the panel.
    send(Type::leftDown, 100, 100, true);
    leftHeld = true;
    send(Type::leftDragged, 200, 100);
    EXPECT_FALSE(panel.grown());
}

TEST_F(PanelFixture, RoutesMouseEventsToTheOwnerAndTheRestOnward) {
    for (Type t : {Type::leftDown, Type::leftUp, Type::rightDown, Type::moved, Type::leftDragged, Type::entered, Type::exited})
        EXPECT_TRUE(send(t, 1, 1)) << int(t);
    EXPECT_FALSE(send(Type::other, 1, 1)) << "a scroll goes to the window's own handling";
    // Seven kinds were delivered; the other kind did not reach the owner.
    EXPECT_EQ(seen.size(), 7u);
    panel.onMouse = nullptr;
    EXPECT_TRUE(send(Type::moved, 1, 1)) << "dropped without an owner";
}

TEST_F(PanelFixture, LogsEachLeftPressAndReleaseInWholePoints) {
    send(Type::leftDown, 812.7, 455.2);
    send(Type::moved, 1, 1);
    // Coordinates are cut towards zero, so -3.7 becomes -3 where rounding down would give -4. The
    // move in between writes no line.
    send(Type::leftUp, -3.7, 0.9);
    EXPECT_EQ(log, (std::vector<std::string>{"hot down 812 455 grown false", "hot up -3 0 grown false"}));
}

// A character whose painted window takes its clicks moves one window per frame: the outline lies
// on the host where the home frame sits inside it, and only a drag shows the panel's own window.
TEST_F(PanelFixture, OnAHostTheOutlineIsTheHostsInputShapeAndOnlyADragShowsItsOwnWindow) {
    // The host is local to the test and is destroyed before the fixture's panel.
    desktop::OverlayWindow host(desktop::OverlayWindow::Layer::aboveWindows);
    host.setSizeSlack(true);
    host.setFrame({190, 290, 40, 30});
    host.showWithoutActivating();
    panel.takeInputOn(host);
    panel.place({200, 300, 12, 8}, sprite(), 3);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.window()->isVisible()) << "no second window follows the character";
    EXPECT_EQ(panel.frame(), (desktop::Rect{200, 300, 12, 8}));
    const auto outlineAt = [](int left, int top) {
        QRegion region;
        for (const QRect& r : {QRect(4, 0, 4, 2), QRect(0, 2, 8, 2), QRect(0, 4, 4, 2), QRect(8, 4, 4, 2),
                               QRect(0, 6, 4, 2), QRect(8, 6, 4, 2)})
            region += r.translated(left, top);
        return region;
    };
    // Ten points right of the host's left edge and ten above its bottom.
    EXPECT_EQ(host.inputRegion(), outlineAt(10, host.height() - 18));
    EXPECT_EQ(panel.inputRegion(), host.inputRegion());

    host.setFrame({180, 290, 50, 30});  // the painted area grew to the left
    // The panel has to be told after the host moves. Its home is still at x 200, and with the
    // host's left edge now at 180 the offset becomes 20.
    panel.hostPlaced();
    EXPECT_EQ(host.inputRegion(), outlineAt(20, host.height() - 18));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(25, 5), QPointF(205, 305), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent() delivers straight to the host whatever its input region, so this checks the
    // forwarding alone. The press also starts the drag that follows.
    QCoreApplication::sendEvent(&host, &press);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, Type::leftDown) << "the host's press reaches the owner";

    send(Type::leftDragged, 300, 300);
    ASSERT_TRUE(panel.grown());
    EXPECT_TRUE(panel.window()->isVisible()) << "the drag covers the screen with the panel's own window";
    // During the drag the host gives up the pointer, so the two windows do not both take input.
    EXPECT_TRUE(host.inputRegion().isEmpty());
    send(Type::leftUp, 300, 300);
    EXPECT_FALSE(panel.grown());
    EXPECT_FALSE(panel.window()->isVisible());
    EXPECT_EQ(host.inputRegion(), outlineAt(20, host.height() - 18)) << "the host takes the pointer again";

    panel.hide();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(host.inputRegion().isEmpty()) << "a hidden panel leaves the host click-through";
    // The count stays at three, the press, the drag and the release, because hiding also stops the
    // forwarding.
    QCoreApplication::sendEvent(&host, &press);
    EXPECT_EQ(seen.size(), 3u) << "nor does the host pass clicks on";
}
