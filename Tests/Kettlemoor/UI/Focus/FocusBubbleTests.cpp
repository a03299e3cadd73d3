/*
 * Drives a real FocusBubble through hooks the test controls: the character's head and box, the
 * program's windows, the pointer and the movement signals. Some tests call the placement and lift
 * calculations directly; others show the bubble, change the rig's state, advance virtual time by a
 * follow tick and read the panel's frame. Screen points grow upwards, so a frame's y is its bottom
 * edge. The timer's own show and hide hooks only count in the base rig, so each test has to call
 * show() and hide() on the bubble itself.
 */
#include <gtest/gtest.h>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "FocusRig.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Kettlemoor/UI/Focus/FocusBubble.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using desktop::Point;
using desktop::Rect;
using desktop::Size;
using kettlemoor::FocusBubble;

namespace {

// One 1440 x 900 screen whose top 25 points are the menu bar, the pointer in the middle.
struct BubbleRig : FocusRig {
    // The hooks below read these fields on each call, so a test moves the character or a window by
    // assigning here. An assignment alone announces nothing; that takes a signal.
    std::optional<Point> head{Point{700, 400}};
    std::optional<Rect> character;  // the box the character is drawn in, when it is known
    std::vector<Rect> windows;
    platform::Signal<> moved, windowsChanged;
    bool announces = true;  // the character says when it moves, as the cursor buddy does
    // Declared last so that it is destroyed first, while the signals and fields its hooks point to
    // still exist.
    FocusBubble bubble;

    BubbleRig()
        : bubble(*center, queue,
                 {
                     .screens = [] { return std::vector<desktop::Screen>{{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}}; },
                     .pointer = [] { return Point{720, 450}; },
                     .iconFrame = [] { return std::optional<Rect>(); },
                     .speaker = [this]() -> kettlemoor::SpeechAnchor { return [this] { return head; }; },
                     .speakerBox = [this] { return character; },
                     .speakerMoves = [this] { return announces ? &moved : nullptr; },
                     .surroundingsChanged = {&windowsChanged},
                     .reduceMotion = [] { return false; },
                     .dark = [] { return false; },
                     .ownWindows = [this] { return windows; },
                 }) {
        qtTestApp();
    }
    // Valid only after a first show(), since panel() is null until then.
    Rect frame() const { return bubble.panel()->frame(); }
};

}  // namespace

// The reach ends just short of 24 points: 23.9 to the side still lifts by the full height of 90,
// while exactly 24, sideways or downwards, gives 0. Without an anchor there is no lift, even at a
// matching point.
TEST(FocusBubble, LiftsPanelsAimedWithinReachOfItsAnchor) {
    struct Case {
        std::optional<Point> over;
        Point point;
        double lift;
    };
    const Case cases[] = {
        {Point{100, 100}, Point{100, 100}, 90},
        {Point{100, 100}, Point{123.9, 100}, 90},
        {Point{100, 100}, Point{124, 100}, 0},
        {Point{100, 100}, Point{100, 76}, 0},
        {std::nullopt, Point{100, 100}, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(FocusBubble::lift(c.over, c.point, 90), c.lift) << c.point.x << "," << c.point.y;
}

// The card is centred on the anchor with its bottom 4 below it: 700 - 180 / 2 = 610 and 400 - 4 =
// 396. Results are then held inside the visible frame: 30 - 90 = -60 becomes 0, 1430 - 90 = 1340
// becomes 1440 - 180 = 1260, and under the menu bar y stops at 875 - 120 = 755. With no character
// the origin is the pointer plus (16, 10).
TEST(FocusBubble, PlacementStaysInsideTheVisibleFrame) {
    BubbleRig rig;
    const Size size{180, 120};
    struct Case {
        const char* name;
        std::optional<Point> anchor;
        Point origin;
    };
    const Case cases[] = {
        {"above the head, 4 points below the anchor", Point{700, 400}, {610, 396}},
        {"a head alone at the top of the screen: slid under the frame's top", Point{700, 895}, {610, 755}},
        {"at the left edge it slides right", Point{30, 400}, {0, 396}},
        {"at the right edge it slides left", Point{1430, 400}, {1260, 396}},
        {"no character: beside the pointer", std::nullopt, {736, 460}},
    };
    for (const auto& c : cases) EXPECT_EQ(rig.bubble.origin(c.anchor, size), c.origin) << c.name;
}

// Where the character's box is known the card never stands on it: where the screen's top leaves
// no room above the head, it hangs below the character instead, its button clear of it.
TEST(FocusBubble, GoesBelowTheCharacterWhereTheScreensTopLeavesNoRoom) {
    BubbleRig rig;
    const Size size{180, 120};
    struct Case {
        const char* name;
        Rect character;
        Point origin;
    };
    // A character whose top is at 875 leaves no room for 120 points of card, so the card goes
    // under its box with a gap of 4: 815 - 4 - 120 = 691. The corner rows then slide sideways as
    // usual, from -40 to 0 and from 1300 to 1260.
    const Case cases[] = {
        {"room above: over the head", {650, 340, 100, 60}, {610, 396}},
        {"at the top of the screen: below the character", {650, 815, 100, 60}, {610, 691}},
        {"in the top left corner: below, slid right", {0, 815, 100, 60}, {0, 691}},
        {"in the top right corner: below, slid left", {1340, 815, 100, 60}, {1260, 691}},
    };
    for (const auto& c : cases) {
        const Point head{c.character.midX(), c.character.maxY()};
        EXPECT_EQ(rig.bubble.origin(head, size, c.character), c.origin) << c.name;
    }

    // Shown over a character that walks up to the top of the screen and down again: the card
    // hangs below it, pointing up (its buttons above the task pill), then stands over it again.
    rig.center->start(kettlemoor::FocusTask{std::nullopt, "메일 답장"});
    rig.character = Rect{650, 340, 100, 60};
    rig.bubble.show();
    ASSERT_TRUE(rig.bubble.shown());
    const auto buttonsAbovePill = [&rig] {
        viewkit::ViewHost& host = rig.bubble.panel()->host();
        // The rebuild brings the items up to date with the direction the card now points before
        // their frames are read.
        host.rebuild();
        double button = 0, pill = 0;
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label == "그만하기") button = item.frame.top();
            if (item.info.label == "메일 답장") pill = item.frame.top();
        }
        // Inside the host, tops grow downwards, so the smaller value is the higher item.
        return button < pill;
    };
    EXPECT_FALSE(buttonsAbovePill());
    rig.character = Rect{650, 815, 100, 60};
    rig.head = Point{700, 875};
    // The signal stands for the character's announcement, and one follow tick must then be enough
    // to move the panel.
    rig.moved.emit();
    rig.wait(FocusBubble::followEvery);
    const Rect shown = rig.frame();
    EXPECT_LE(shown.maxY(), rig.character->minY()) << "the shown card hangs below the character";
    EXPECT_DOUBLE_EQ(shown.midX(), 700);
    EXPECT_TRUE(buttonsAbovePill()) << "pointing up at it";
    rig.character = Rect{650, 340, 100, 60};
    rig.head = Point{700, 400};
    rig.moved.emit();
    rig.wait(FocusBubble::followEvery);
    EXPECT_DOUBLE_EQ(rig.frame().minY(), 396) << "over the head again";
    EXPECT_FALSE(buttonsAbovePill());
}

// The character waits beside the program's window the pointer is in; the card above its head must
// not stand on that window's buttons.
TEST(FocusBubble, StandsOffTheProgramsOwnWindows) {
    BubbleRig rig;
    const Size size{180, 120};
    const Rect dashboard{400, 200, 800, 500};  // x 400...1200, y 200...700
    struct Case {
        const char* name;
        std::optional<Point> anchor;
        std::vector<Rect> windows;
        Point origin;
    };
    // Where the usual place overlaps a window, the card moves off it with a gap of 4. Under the
    // bottom edge that is 200 - 4 - 120 = 76, and on the left 400 - 4 - 180 = 216. In the pointer
    // row, clearing the top means a move of 144 from y 460 to 604, less than the 168 to the right,
    // 184 down or 220 to the left. A window that leaves no free place on the screen is ignored.
    const Case cases[] = {
        {"under the window's bottom edge: below its bottom", Point{700, 180}, {dashboard}, {610, 76}},
        {"left of the window, reaching into it: left of its edge", Point{350, 300}, {dashboard}, {216, 296}},
        {"right of it, clear of it: above the head", Point{1300, 300}, {dashboard}, {1210, 296}},
        {"no character, the pointer in the window: off its nearest edge", std::nullopt, {{700, 400, 200, 200}},
         {736, 604}},
        {"a window filling the screen: above the head", Point{700, 400}, {{0, 0, 1440, 875}}, {610, 396}},
    };
    for (const auto& c : cases) {
        rig.windows = c.windows;
        EXPECT_EQ(rig.bubble.origin(c.anchor, size), c.origin) << c.name;
    }

    // The head at (700, 400) is inside this window, so the usual place over it is taken.
    rig.windows = {dashboard};
    rig.center->start();
    rig.bubble.show();
    ASSERT_TRUE(rig.bubble.shown());
    rig.wait(FocusBubble::followEvery);
    const Rect shown = rig.frame();
    // Two rectangles are apart as soon as one of them ends before the other begins on either axis,
    // so one true part is enough.
    EXPECT_TRUE(shown.maxX() <= dashboard.minX() || shown.minX() >= dashboard.maxX() || shown.maxY() <= dashboard.minY() ||
                shown.minY() >= dashboard.maxY())
        << "the shown card keeps off the window";
    // No signal is sent here: the bubble is still following, and its next tick reads the window
    // list again.
    rig.windows.clear();
    rig.wait(FocusBubble::followEvery);
    EXPECT_DOUBLE_EQ(rig.frame().midX(), 700) << "over the head again once the window is gone";
}

// A still character costs the bubble no wake-up: over a character that says when it moves, the
// following rests after a second of standing still, and the character's next move or a window's
// brings it back. A character that says nothing is followed on every tick.
TEST(FocusBubble, FollowingRestsOverAStillCharacterUntilSomethingMoves) {
    // The two extra ticks leave room for the rest to take effect after the still time has run out.
    const double restSpan = kettlemoor::FollowClock::restAfterSeconds + 2 * FocusBubble::followEvery;
    {
        BubbleRig rig;
        rig.center->start();
        rig.bubble.show();
        EXPECT_TRUE(rig.bubble.following());
        rig.wait(restSpan);
        EXPECT_FALSE(rig.bubble.following()) << "resting over the still character";

        struct Case {
            const char* name;
            std::function<void(BubbleRig&)> change;
            std::optional<Point> where;  // the bubble's bottom centre; none: only elsewhere than before
            bool rests;
        };
        // The rows run in order on one rig, each starting from the state the row before left
        // behind. The window in the second row covers x 200 to 500 and y 150 to 450, right where
        // the card stands over the head at (300, 200). Only the row without a character must keep
        // following, because the pointer has no signal to wake the bubble.
        const Case cases[] = {
            {"the character steps", [](BubbleRig& r) { r.head = Point{300, 200}, r.moved(); }, Point{300, 196}, true},
            {"a window opens over the spot: off its bottom edge",
             [](BubbleRig& r) { r.windows = {{200, 150, 300, 300}}, r.windowsChanged(); }, std::nullopt, true},
            {"the window goes", [](BubbleRig& r) { r.windows.clear(), r.windowsChanged(); }, Point{300, 196}, true},
            {"the character is put away: beside the pointer, which moves unannounced",
             [](BubbleRig& r) { r.head.reset(), r.moved(); }, std::nullopt, false},
            {"the character comes back", [](BubbleRig& r) { r.head = Point{700, 400}, r.moved(); }, Point{700, 396}, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const Rect before = rig.frame();
            c.change(rig);
            // Checked before any time passes: the signal itself has to restart the following.
            EXPECT_TRUE(rig.bubble.following());
            rig.wait(FocusBubble::followEvery);
            const Rect frame = rig.frame();
            if (c.where) {
                EXPECT_DOUBLE_EQ(frame.midX(), c.where->x);
                EXPECT_DOUBLE_EQ(frame.y, c.where->y);
            } else {
                EXPECT_NE(frame.origin(), before.origin());
            }
            rig.wait(restSpan);
            EXPECT_EQ(!rig.bubble.following(), c.rests) << "rests once still";
        }
        rig.bubble.hide();
        // After hide() the character's signal must not start the following again.
        rig.moved();
        EXPECT_FALSE(rig.bubble.following()) << "a hidden bubble wakes for nothing";
    }
    BubbleRig meadow;
    // With this off, the speakerMoves hook returns null, so there is no signal to rest on.
    meadow.announces = false;
    meadow.center->start();
    meadow.bubble.show();
    meadow.wait(10 * restSpan);
    EXPECT_TRUE(meadow.bubble.following()) << "an anchor that says nothing is watched";
}

// The panel is created by the first show, so hide() and lift() both have to cope with a null
// panel.
TEST(FocusBubble, HideBeforeAnyShowChangesNothing) {
    BubbleRig rig;
    rig.bubble.hide();
    EXPECT_FALSE(rig.bubble.shown());
    EXPECT_EQ(rig.bubble.panel(), nullptr);
    EXPECT_DOUBLE_EQ(rig.bubble.lift(Point{700, 400}), 0);
}

// The rig has no icon frame, so the fallback seen here is the place beside the pointer at (736,
// 460). No signal is sent either: each move is picked up by a tick while the bubble is still
// following.
TEST(FocusBubble, FollowsTheCharacterAndFallsBackUnderTheIcon) {
    BubbleRig rig;
    rig.center->start();
    rig.bubble.show();
    ASSERT_TRUE(rig.bubble.shown());
    const Rect first = rig.frame();
    // An empty widget measures 16 by 16, so a greater width shows that the card has content.
    EXPECT_GT(first.width, 16);
    EXPECT_DOUBLE_EQ(first.midX(), 700);
    EXPECT_DOUBLE_EQ(first.y, 396);
    // The one-argument form lifts by the shown card's own height, within the same 24 points of the
    // head.
    EXPECT_DOUBLE_EQ(rig.bubble.lift(Point{700, 423.9}), first.height);
    EXPECT_DOUBLE_EQ(rig.bubble.lift(Point{700, 424}), 0);

    rig.head = Point{300, 200};
    rig.wait(FocusBubble::followEvery);
    EXPECT_DOUBLE_EQ(rig.frame().midX(), 300);
    rig.head.reset();  // the buddy is put to rest
    rig.wait(FocusBubble::followEvery);
    EXPECT_EQ(rig.frame().origin(), (Point{736, 460}));
    // Beside the pointer there is no anchor, so even the card's own corner gives no lift.
    EXPECT_DOUBLE_EQ(rig.bubble.lift(Point{736, 460}), 0);
    rig.head = Point{700, 400};
    rig.wait(FocusBubble::followEvery);
    EXPECT_DOUBLE_EQ(rig.frame().y, 396);

    rig.bubble.hide();
    EXPECT_FALSE(rig.bubble.shown());
    EXPECT_DOUBLE_EQ(rig.bubble.lift(Point{700, 400}), 0);
}

TEST(FocusBubble, ASecondShowReusesThePanelWithOneFollowTimer) {
    BubbleRig rig;
    rig.center->setShowInMenuBar(false);
    rig.center->start();
    // Counts the repeating calls only: a redraw the panel asked for runs first.
    const auto timers = [&] {
        // One-off work has to run before the count, or a waiting redraw would pass for a timer.
        rig.queue.runPending();
        return rig.queue.scheduledCount();
    };
    // The baseline holds whatever the running session schedules for itself, so the later
    // differences belong to the bubble.
    const std::size_t clockOnly = timers();
    rig.bubble.show();
    const auto* panel = rig.bubble.panel();
    const std::size_t once = timers();
    EXPECT_GT(once, clockOnly);
    rig.bubble.show();
    EXPECT_EQ(rig.bubble.panel(), panel);
    // A second timer would raise this count and also survive the single hide() below.
    EXPECT_EQ(timers(), once);
    rig.bubble.hide();
    EXPECT_EQ(timers(), clockOnly);

    rig.center->stop();
    rig.center->start();
    rig.bubble.show();
    // A new session gets the same panel back, so pointers to it stay good across hide and show.
    EXPECT_EQ(rig.bubble.panel(), panel);
    EXPECT_TRUE(rig.bubble.shown());
}

// The card shows minutes and seconds: one redraw a second, whether the timer announces its
// menu-bar clock every second or not, and no animation between them.
TEST(FocusBubble, RedrawsOnceASecond) {
    for (const bool menuBarClock : {true, false}) {
        SCOPED_TRACE(menuBarClock);
        BubbleRig rig;
        rig.center->setShowInMenuBar(menuBarClock);
        rig.center->start();
        rig.bubble.show();
        // Runs the redraws left over from showing, so that they don't count towards the ten
        // seconds.
        rig.queue.runPending();
        viewkit::ViewHost& host = rig.bubble.panel()->host();
        const std::uint64_t first = host.generation();
        for (int second = 0; second < 10; ++second) {
            rig.wait(1);
            EXPECT_FALSE(host.animating());
        }
        // Ten seconds should bring ten redraws; one either way is allowed for where the first
        // second falls.
        EXPECT_GE(host.generation() - first, 9u) << "the clock moves on each second";
        EXPECT_LE(host.generation() - first, 11u) << "once a second, not more";
    }
}

TEST(FocusBubble, RefitsAfterTheTimerChanges) {
    BubbleRig rig;
    rig.center->start();
    rig.bubble.show();
    const double height = rig.frame().height;
    rig.center->start();  // already running: nothing
    rig.center->stop();
    // No second show() is needed: stopping only counts a hide in the rig, so the panel stays up
    // and has to refit by itself.
    rig.center->start(kettlemoor::FocusTask{std::nullopt, "메일 답장"});
    rig.queue.runPending();
    EXPECT_GT(rig.frame().height, height) << "the task pill joined the card";
    EXPECT_DOUBLE_EQ(rig.frame().y, 396) << "still standing on the same anchor";
}

TEST(FocusBubble, ThePanelTakesTheClicksOnTheWidget) {
    BubbleRig rig;
    rig.center->start();
    rig.bubble.show();
    const Rect frame = rig.frame();
    const QRegion& input = rig.bubble.panel()->window()->inputRegion();
    // For a rectangle, QRegion::contains is true as soon as the two overlap, so this fails when
    // the input region is empty or lies elsewhere.
    EXPECT_TRUE(input.contains(QRect(0, 0, int(frame.width), int(frame.height)))) << "a panel without input passes every click";
}

TEST(FocusBubble, TheGoalLineCountsDownAsTheMinutesPass) {
    BubbleRig rig;
    rig.center->setGoalMinutes(25);
    rig.center->start();
    rig.bubble.show();
    // The card reads as one element to a screen reader, so look at the texts it draws.
    const auto shows = [&](const std::string& text) {
        rig.queue.runPending();
        viewkit::ViewHost& host = rig.bubble.panel()->host();
        host.rebuild();
        bool found = false;
        // Visits each element and describes it into a fresh info, so one element's label can't be
        // mistaken for the next one's.
        host.root()->visit([&](viewkit::Element& e) {
            viewkit::AccessibilityInfo info;
            e.node().describe(e, info);
            found = found || info.label == text;
        });
        return found;
    };
    EXPECT_TRUE(shows("목표까지 25분"));
    // The minutes left are rounded up. After 61 seconds 23:59 remains and reads 24, after ten more
    // minutes 13:59 reads 14, and the last 14 minutes pass the goal by a second.
    rig.queue.advance(std::chrono::seconds(61));
    EXPECT_TRUE(shows("목표까지 24분"));
    rig.queue.advance(std::chrono::minutes(10));
    EXPECT_TRUE(shows("목표까지 14분"));
    rig.queue.advance(std::chrono::minutes(14));
    EXPECT_TRUE(shows("목표 달성! 🎉"));
}
