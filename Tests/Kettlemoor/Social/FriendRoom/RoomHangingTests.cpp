/*
 * Plays whole drags, window moves and switches against a room with one seated friend and one
 * foreign window, and checks when the seat takes hold, follows, hides and falls. Mouse events go
 * straight to the fake panel's handler, window changes are told through FakeWindows, and time
 * passes only when the manual queue is advanced. A test usually drops the seat, lets it settle,
 * changes something and then looks again, either at once or after another settle.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/App/FriendRoom/RoomSeating.hpp"
#include "RoomFakes.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace hangingtest {

using namespace std::chrono_literals;

const desktop::Rect kScreen{0, 0, 1000, 800};
const desktop::Rect kWindow{100, 100, 400, 300};  // its top at y 400
constexpr std::uint32_t kId = 9;

// A room on one screen whose friend "a" is seated, beside one window of another program, with
// hanging switched on. The room's own panels are listed in front of it, as the window server lists
// them.
struct HangingRoom : roomtest::HubRoom {
    // The process id differs from the program's own, which is what makes this window a place to
    // hang; one test overwrites it with getpid() to see the hold refused.
    roomtest::FakeWindows windows{{{kId, 4242, 0, kWindow, 1}}};
    RoomSeating seating{room, panels, queue, [this] {
                            return RoomSeating::guests(true, true, bus.friends.get(), bus.online.get(), {});
                        }};

    HangingRoom() {
        (void)qtTestApp();
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        room.quietTest = [] { return false; };
        // Has to come before seating.update(): the fake factory copies its shown-or-hidden
        // callback into a panel when it makes it, so a seat panel made earlier would never tell of
        // being shown or hidden.
        windows.list(panels, queue);
        room.windows = windows.source();
        store->set(FriendRoom::hangKey, true);
        bus.friends.set({SocialFriend{"a", "보리", {}, OfficeStatus::working, 0}});
        bus.online.set({"a"});
        seating.update();
    }
    // Looks the seat up afresh on every call and dereferences it unchecked, so friend "a" must
    // still be seated.
    RoomSeat& seat() { return *room.seat("a"); }
    // The cast holds because the room's panels come from FakeRoomPanels, which makes nothing but
    // FakeRoomPanel.
    roomtest::FakeRoomPanel& panel() { return static_cast<roomtest::FakeRoomPanel&>(*seat().panel); }

    // Drags the seat by its middle so that its panel's bottom middle comes to `to`, slowly, and
    // lets go there.
    void dropAt(desktop::Point to) {
        // The pointer holds the panel's middle while the target is meant for its bottom middle, so
        // the wanted shift of the bottom is added to the grab point.
        const desktop::Rect frame = panel().frame();
        const desktop::Point grab{frame.midX(), frame.midY()};
        const desktop::Point end = grab + (to - desktop::Point{frame.midX(), frame.minY()});
        panel().onMouse({RoomMouse::Kind::down, grab, 1});
        for (int step = 1; step <= 10; ++step) {
            queue.advance(100ms);
            panel().onMouse({RoomMouse::Kind::dragged, grab + (end - grab) * (step / 10.0), 1});
        }
        // The pause before the last two events makes this a release from standstill. Without it
        // the speed of the drag could count as a throw, and a thrown seat takes no hold.
        queue.advance(200ms);
        panel().onMouse({RoomMouse::Kind::dragged, end, 1});
        panel().onMouse({RoomMouse::Kind::up, end, 1});
    }
    // Lets at least a few follow steps run, then waits for the room to come to rest.
    void settle(double seconds = 5) {
        // A change may not have set the room ticking yet, for example while the list's change
        // waits its 1/60 s, so the loop could end before it began. The loop itself gives up
        // silently after the given virtual seconds; a test that needs rest has to check ticking()
        // itself.
        queue.advance(100ms);
        for (double t = 0; t < seconds && (room.ticking() || seat().fling); t += 1.0 / 60)
            queue.advance(std::chrono::duration<double>(1.0 / 60));
    }
    desktop::Point bottom() { return {panel().frame().midX(), panel().frame().minY()}; }
};

TEST(RoomHanging, ASeatLetGoOnAWindowsTopStandsThereOnlyWhileHangingIsOn) {
    for (const bool on : {false, true}) {
        // A fresh room per round, so that no hang or stored switch carries over from the round
        // before.
        HangingRoom f;
        f.store->set(FriendRoom::hangKey, on);
        f.dropAt({300, 405});
        EXPECT_EQ(f.seat().hang.has_value(), on) << on;
        if (!on) continue;
        EXPECT_EQ(f.seat().hang->window, kId);
        EXPECT_EQ(f.seat().hang->side, HangRules::Side::top);
        EXPECT_EQ(f.bottom(), (desktop::Point{300, 400})) << "put down on the top edge";
        EXPECT_TRUE(f.room.following());
    }
}

TEST(RoomHanging, OwnWindowsAndFastThrowsTakeNoHoldButASeatHeldStillFirstDoes) {
    HangingRoom own;
    own.windows.at(kId).pid = ::getpid();
    own.dropAt({300, 405});
    EXPECT_FALSE(own.seat().hang) << "the program's own windows are no place to hang";

    // A fast last move throws the seat past the edge, unless it was held still before the release.
    struct Case {
        std::chrono::milliseconds still;
        bool hangs;
    };
    // The whole way is covered in one move of 10 ms, so the release is fast unless time passes
    // after it. A stop of 50 ms still counts as a throw, one of 300 ms as putting the seat down.
    for (const Case c : {Case{0ms, false}, Case{50ms, false}, Case{300ms, true}}) {
        HangingRoom f;
        const desktop::Rect frame = f.panel().frame();
        const desktop::Point grab{frame.midX(), frame.midY()};
        f.panel().onMouse({RoomMouse::Kind::down, grab, 1});
        f.queue.advance(10ms);
        f.panel().onMouse({RoomMouse::Kind::dragged, {300, 405 + frame.height / 2}, 1});
        f.queue.advance(c.still);
        f.panel().onMouse({RoomMouse::Kind::up, {300, 405 + frame.height / 2}, 1});
        EXPECT_EQ(f.seat().hang.has_value(), c.hangs) << c.still.count() << " ms still";
        EXPECT_EQ(f.seat().fling.has_value(), !c.hangs) << c.still.count() << " ms still";
    }
}

TEST(RoomHanging, AHangingSeatFollowsItsMovingWindowAtOnceAndAsksNothingWhileItStandsStill) {
    HangingRoom f;
    f.dropAt({300, 405});
    f.settle();
    ASSERT_FALSE(f.room.ticking());

    // The seat holds the top 200 points from the left end, so it belongs at 160 + 200 = 360, on
    // the new top at 60 + 300 = 360. The queue is not advanced before the check: the move must be
    // handled within tell().
    f.windows.at(kId).frame = {160, 60, 400, 300};
    f.windows.tell({kId});
    EXPECT_EQ(f.bottom(), (desktop::Point{360, 360})) << "on the moved top as soon as the move is told";

    f.settle();
    // Both counts are taken after settling, so that only work done by a room already at rest would
    // raise them.
    const int moves = f.panel().moves;
    const int questions = f.windows.questions;
    f.queue.advance(5s);
    EXPECT_EQ(f.panel().moves, moves) << "a still window moves nothing";
    EXPECT_EQ(f.windows.questions, questions) << "and nothing is asked of the windows";
    EXPECT_FALSE(f.room.ticking()) << "and the animation stops";
    EXPECT_TRUE(f.room.following()) << "the window is still watched while the seat hangs";
}

TEST(RoomHanging, ASeatBesideAWindowSwingsAfterItAndHangsStillAgain) {
    HangingRoom f;
    f.dropAt({555, 200});  // its left side at the window's right edge
    ASSERT_TRUE(f.seat().hang);
    EXPECT_EQ(f.seat().hang->side, HangRules::Side::right);
    f.settle();
    const desktop::Point before = f.bottom();

    f.windows.at(kId).frame = {100, 100, 460, 300};  // the right edge moves 60 points right
    f.windows.tell({kId});
    f.settle(10);
    // The tolerances allow for the rope's slack: the seat comes to rest near its old place beside
    // the edge, not exactly on it.
    EXPECT_NEAR(f.bottom().x, before.x + 60, 8) << "pulled along by its rope";
    EXPECT_NEAR(f.bottom().y, before.y, 4);
    EXPECT_FALSE(f.room.ticking());
    ASSERT_TRUE(f.seat().band);
    EXPECT_TRUE(f.seat().band->isVisible()) << "the rope is drawn from the window's edge";
}

TEST(RoomHanging, ASeatFallsWhenItsWindowGoesOrHangingIsSwitchedOff) {
    for (const std::string how : {"closed", "minimised", "switched off"}) {
        HangingRoom f;
        f.dropAt({555, 200});
        ASSERT_TRUE(f.seat().hang) << how;
        f.settle();
        if (how == "closed") {
            f.windows.shown.clear();
            f.windows.tell({kId}, true);
        }
        // A minimised window still answers where it is, but the list no longer shows it.
        if (how == "minimised") {
            // Only the list is replaced. The source's frame question still finds the window in
            // windows.shown, so the room has to notice the loss from the list alone.
            f.room.windows.list = [] { return std::vector<desktop::ListedWindow>{}; };
            f.windows.tell({kId}, true);
        }
        // Nothing is told of the windows here; the change in the store alone must drop the hang
        // before set() returns.
        if (how == "switched off") f.store->set(FriendRoom::hangKey, false);
        EXPECT_FALSE(f.seat().hang) << how;
        EXPECT_FALSE(f.seat().band && f.seat().band->isVisible()) << how << ": no rope left";
        EXPECT_FALSE(f.room.following()) << how;
        f.settle();
        EXPECT_EQ(f.bottom().y, 0) << how << ": fallen to the bottom of the screen";
    }
}

TEST(RoomHanging, ASeatHidesWhileAnotherWindowCoversItsTiePoint) {
    HangingRoom f;
    f.dropAt({300, 405});
    f.settle();
    // Inserted at the front because the list runs front to back. It covers x 600 to 800, well
    // clear of the tie point at {300, 400}.
    f.windows.shown.insert(f.windows.shown.begin(), desktop::ListedWindow{5, 77, 0, {600, 350, 200, 200}, 1});
    f.windows.tell({}, true);
    EXPECT_FALSE(f.seat().hang->hidden) << "a window in front, away from the tie point";
    // Now it spans x 250 to 450 and y 350 to 550, around the tie point. tell() drops ids that are
    // not watched, so the room hears of this move only if it began watching window 5 when the list
    // changed.
    f.windows.at(5).frame = {250, 350, 200, 200};
    f.windows.tell({5});
    EXPECT_TRUE(f.seat().hang->hidden);
    EXPECT_FALSE(f.panel().visible) << "hidden behind the window moved in front of it";
    f.windows.shown.erase(f.windows.shown.begin());
    f.windows.tell({5}, true);
    EXPECT_FALSE(f.seat().hang->hidden);
    EXPECT_TRUE(f.panel().visible) << "out again";
}

// The program's own panels are listed in front of the window and lie over the tie point, yet must
// not count as covering it. If they did, hiding the seat would take its panel off the list, the
// next change would show it again, and it would flicker without end.
TEST(RoomHanging, AHangingSeatStaysShownWhileNothingMoves) {
    // On a top the seat's own panel stands on the tie point; beside a window its rope's panel
    // starts there.
    for (const desktop::Point at : {desktop::Point{300, 405}, desktop::Point{555, 200}}) {
        HangingRoom f;
        f.dropAt(at);
        ASSERT_TRUE(f.seat().hang) << at.x;
        f.settle();
        // The checks below look only once a second; this count also catches a hide and show that
        // falls between two of them.
        const int shownOrHidden = f.panel().shownOrHidden;
        const int questions = f.windows.questions;
        for (int second = 0; second < 5; ++second) {
            f.queue.advance(1s);
            EXPECT_TRUE(f.panel().visible) << at.x << ": shown after " << second + 1 << " s";
        }
        EXPECT_FALSE(f.seat().hang->hidden) << at.x;
        EXPECT_EQ(f.panel().shownOrHidden, shownOrHidden) << at.x << ": never hidden and shown again";
        EXPECT_EQ(f.windows.questions, questions) << at.x << ": nothing asked of the windows";
    }
}

TEST(RoomHanging, APulledSeatSpringsBackAndAHardPullLetsGo) {
    struct Case {
        std::string name;
        desktop::Vector by;
    };
    // The longest of these pulls is about 135 points, from {-90, -100}, and must keep hold; the
    // later one of 300 must not.
    const std::vector<Case> cases{
        {"pulled up", {0, 120}},
        {"pulled down", {0, -80}},
        {"pulled down a little", {0, -10}},
        {"pulled down and aside", {-90, -100}},
        {"pulled down and aside the other way", {120, -60}},
    };
    for (const Case& c : cases) {
        HangingRoom f;
        f.dropAt({300, 405});
        f.settle();
        const desktop::Rect frame = f.panel().frame();
        const desktop::Point grab{frame.midX(), frame.midY()};
        const auto pull = [&](desktop::Vector by) {
            f.panel().onMouse({RoomMouse::Kind::down, grab, 1});
            for (int step = 1; step <= 5; ++step) {
                f.queue.advance(100ms);
                f.panel().onMouse({RoomMouse::Kind::dragged, grab + by * (step / 5.0), 1});
            }
            // Held still before the release, so that the length of the pull decides and not its
            // speed.
            f.queue.advance(300ms);
            f.panel().onMouse({RoomMouse::Kind::dragged, grab + by, 1});
            f.panel().onMouse({RoomMouse::Kind::up, grab + by, 1});
        };
        pull(c.by);
        ASSERT_TRUE(f.seat().hang) << c.name << ": a short pull keeps hold";
        EXPECT_TRUE(f.room.ticking()) << c.name;
        f.settle();
        // The height is exact because the window's top is the floor the seat lands on, while
        // sideways it may rest anywhere within the slack.
        EXPECT_EQ(f.bottom().y, 400) << c.name << ": back on the top";
        EXPECT_NEAR(f.bottom().x, 300, RoomHang::slack) << c.name << ": within its rope's slack of its tie point";
        EXPECT_FALSE(f.room.ticking()) << c.name << ": and still there";

        // Reuses the grab point measured before the first pull, which works because the seat is
        // back within its slack of where it was then.
        pull({0, 300});
        EXPECT_FALSE(f.seat().hang) << c.name << ": a hard pull lets go";
        EXPECT_FALSE(f.room.following()) << c.name << ": nothing left to follow";
    }
}

}  // namespace hangingtest
}  // namespace kettlemoor
