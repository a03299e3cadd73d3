/*
 * Runs the room's animation timer on a virtual clock and checks what it moves: thrown seats,
 * stretched ropes, the walker and the fly-in. Tests mostly place seats with fake panels directly
 * in the room, start a motion, advance the queue by ticks and compare panel frames with
 * RoomMotion's own results or with fixed places. Hits and spoken lines go through hooks into
 * meetHits and said, so their order and number can be checked too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RoomFakes.hpp"
#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomMotion.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

const desktop::Rect kScreen{0, 0, 1000, 800};
constexpr double kTick = 1.0 / 60;

// A room on one screen whose hits on meet seats and lines are recorded.
struct MotionRoom {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    roomtest::FakeRoomScreens screens;
    roomtest::FakeRoomPanels panels;
    // Declared after the store, queue, screens and panels, since members are built in this order
    // and the room's constructor takes all four.
    FriendRoom room{store, queue, screens, panels};
    std::vector<std::pair<std::int64_t, std::string>> meetHits;
    std::vector<std::pair<std::string, SpeechOptions>> said;

    MotionRoom() {
        installLastingQueue();  // a throw's sound speaks through the program-wide bubble centre
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        room.emoteHooks.meetHit = [this](std::int64_t wire, const std::string& member) {
            meetHits.emplace_back(wire, member);
        };
        room.quietTest = [] { return false; };
        room.sayLine = [this](std::string text, SpeechOptions options) {
            said.emplace_back(std::move(text), std::move(options));
            return true;
        };
    }

    // Stamps the seat with the virtual clock's time, not the real one; without a frame the seat
    // has no panel.
    std::shared_ptr<RoomSeat> addSeat(const std::string& id, std::optional<desktop::Rect> panel) {
        return roomtest::addSeat(room, id, panel, queue.clock().now());
    }

    // Returns without complaint when the time runs out, so tests that rely on rest also check
    // ticking().
    void runUntilResting(double seconds = 10) {
        for (double t = 0; t < seconds && room.ticking(); t += kTick) queue.advance(std::chrono::duration<double>(kTick));
    }
};

TEST(RoomMotion, OneTickMovesAThrownSeatByExactlyOneStepFromTheTimersStart) {
    qtTestApp();
    MotionRoom f;
    const auto seat = f.addSeat("a", desktop::Rect{100, 0, 90, 94});
    // If the first step were measured from an earlier moment than the throw, these five seconds
    // would go into it and carry the seat far past the expected place.
    f.queue.advance(5s);  // time before the throw must not count
    f.room.fly(*seat, {5000, 0});
    ASSERT_TRUE(seat->fling);
    EXPECT_TRUE(seat->flying.get());
    EXPECT_NEAR(seat->fling->velocity.x, 3000, 1e-9);

    // The same start and step are worked out by hand, so this checks the time fed to the fling and
    // not its physics. thrown() gets the raw 5000 as fly() did; the seat's own speed has just been
    // seen cut to 3000.
    Fling expected = RoomMotion::thrown({100, 0, 90, 94}, {5000, 0}, kScreen);
    expected.step(kTick);
    f.queue.advance(std::chrono::duration<double>(kTick));
    // The virtual clock keeps wall time, so a step of 1/60 s comes out a few nanoseconds off.
    EXPECT_NEAR(seat->panel->frame().x, expected.position.x - 45, 1e-3);
    // A fling's position is the panel's bottom middle: x is 45 more than the frame's left side, y
    // is the same.
    EXPECT_NEAR(seat->panel->frame().y, expected.position.y, 1e-3);
    ASSERT_TRUE(seat->x);
    EXPECT_NEAR(*seat->x, expected.position.x, 1e-3);
}

TEST(RoomMotion, AFlyingSeatBonksEachSeatAtRestOncePerFlight) {
    qtTestApp();
    MotionRoom f;
    f.store->set(FriendRoom::throwKey, true);
    const auto flying = f.addSeat("m:a", desktop::Rect{100, 0, 90, 94});
    f.addSeat("m:b", desktop::Rect{300, 0, 90, 94});
    const auto held = f.addSeat("m:c", desktop::Rect{420, 0, 90, 94});
    held->held = true;
    f.addSeat("m:d", std::nullopt);
    const auto second = f.addSeat("m:e", desktop::Rect{560, 0, 90, 94});

    // The flight starts left of all the others and passes b, c and e in that order. The hits name
    // the members without their "m:" prefix.
    f.room.fly(*flying, {1500, 0});
    f.runUntilResting();
    ASSERT_FALSE(f.room.ticking()) << "the timer stops once the seat has landed";
    EXPECT_EQ(f.meetHits, (std::vector<std::pair<std::int64_t, std::string>>{{0, "b"}, {0, "e"}}))
        << "passing over a seat for several ticks bonks it once; held and panel-less seats are never hit";
    EXPECT_FALSE(flying->flying.get());

    // Emptied so that only the flight back can fill it. The seat is thrown toward the same seats
    // again, and the switch alone must keep it from hitting them.
    f.meetHits.clear();
    f.store->set(FriendRoom::throwKey, false);
    f.room.fly(*flying, {-1500, 0});
    f.runUntilResting();
    EXPECT_TRUE(f.meetHits.empty()) << "no collisions while the throwing game is off";
}

TEST(RoomMotion, ALandedSeatStaysOnABottomStripAndReturnsToItsSlotElsewhere) {
    qtTestApp();
    struct Case {
        const char* edge;
        bool stays;
    };
    for (const Case c : {Case{"bottom", true}, Case{"nowhere", true}, Case{"top", false}, Case{"left", false}}) {
        MotionRoom f;
        f.store->set(FriendRoom::edgeKey, std::string(c.edge));
        const auto seat = f.addSeat("a", std::nullopt);
        seat->panel = roomtest::FakeRoomPanels::at({0, 0, 90, 94});
        f.room.layout();
        // Read after layout() and before the seat is moved, so it is the place layout gave it and
        // the one it must return to.
        const desktop::Rect slot = seat->panel->frame();
        // Starts in mid-air, away from the slot, so that landing in the slot can only come from
        // being sent back. On an edge where it stays, the throw to the right must end beyond x
        // 500, and seat->x keeps the place.
        seat->panel->setFrame({500, 300, 90, 94});
        f.room.fly(*seat, {300, 0});
        f.runUntilResting();
        ASSERT_FALSE(seat->fling) << c.edge;
        EXPECT_EQ(seat->x.has_value(), c.stays) << c.edge;
        EXPECT_EQ(seat->panel->frame() == slot, !c.stays) << c.edge;
        if (c.stays) {
            EXPECT_GT(seat->panel->frame().x, 500) << c.edge << ": where it landed";
        }
    }
}

// Sets the spring's numbers here, so the tests do not lean on those HangRules::hang() would
// choose. Both tests place the seat 400 points under its anchor, far out of rest. The window id is
// only a label: this room is given no window source that could move the anchor.
RoomHang rope(desktop::Point anchor, desktop::Point position) {
    RoomHang hang;
    hang.window = 7;
    hang.rope.stiffness = 40;
    hang.rope.damping = 4;
    hang.rope.gravity = 2400;
    hang.rope.anchor = anchor;
    hang.rope.position = position;
    return hang;
}

TEST(RoomMotion, AStretchedRopePullsItsSeatBackDrawsTheRopeAndLetsGoWhenThrown) {
    qtTestApp();
    MotionRoom f;
    const auto seat = f.addSeat("a", desktop::Rect{455, 200, 90, 94});
    seat->hang = rope({500, 600}, {500, 200});
    // The hang was set directly on the seat, not by a release or a throw, so the timer has to be
    // started by hand.
    f.room.tickOn();
    f.queue.advance(std::chrono::duration<double>(2 * kTick));
    const desktop::Rect moved = seat->panel->frame();
    EXPECT_GT(moved.y, 200) << "pulled up toward the tie point";
    EXPECT_EQ(moved.x, std::round(moved.x));
    EXPECT_EQ(moved.y, std::round(moved.y)) << "whole points";
    // Only the panel is rounded; the rope keeps its exact position, or small steps would be lost
    // to rounding.
    EXPECT_DOUBLE_EQ(moved.x, std::round(seat->hang->rope.position.x - 45));

    // The seat's own panel was made by at() and not through the factory, so the one panel counted
    // here must be the rope's.
    ASSERT_EQ(f.panels.made.size(), 1u) << "the rope's panel";
    const auto band = f.panels.made.front();
    EXPECT_TRUE(band->visible);
    EXPECT_EQ(band->below, seat->panel.get()) << "directly below the seat";
    const auto ends = seat->hang->ends(seat->panel->frame(), seat->body().height);
    ASSERT_TRUE(ends);
    EXPECT_EQ(band->frame(), bandFrame(ends->first, ends->second));

    // Swinging out from a stretch of 400 points may take longer than the usual ten seconds.
    f.runUntilResting(60);
    EXPECT_FALSE(f.room.ticking()) << "a rope at rest stops the timer";
    EXPECT_TRUE(seat->hang->atRest());
    EXPECT_EQ(f.panels.made.size(), 1u) << "the rope's panel is reused";

    f.room.fly(*seat, {0, 100});
    EXPECT_FALSE(seat->hang);
    EXPECT_FALSE(band->visible) << "a thrown seat lets go of its rope";
}

TEST(RoomMotion, HeldHiddenAndPanelLessRopesAreLeftAlone) {
    qtTestApp();
    MotionRoom f;
    const auto held = f.addSeat("a", desktop::Rect{455, 200, 90, 94});
    held->hang = rope({500, 600}, {500, 200});
    held->held = true;
    const auto bare = f.addSeat("b", std::nullopt);
    bare->hang = rope({500, 600}, {500, 200});
    const auto hidden = f.addSeat("c", desktop::Rect{155, 200, 90, 94});
    hidden->hang = rope({200, 600}, {200, 200});
    hidden->hang->hidden = true;

    f.room.tickOn();
    f.queue.advance(std::chrono::duration<double>(2 * kTick));
    EXPECT_EQ(held->panel->frame(), (desktop::Rect{455, 200, 90, 94}));
    // Without a panel there is no frame to look at, so the rope's own position shows that the step
    // left this seat out.
    EXPECT_EQ(bare->hang->rope.position, (desktop::Point{500, 200}));
    EXPECT_GT(hidden->panel->frame().y, 200) << "a hidden rope still pulls";
    EXPECT_TRUE(f.panels.made.empty()) << "but is not drawn";
}

TEST(RoomMotion, TheWalkerWalksUpBesideTheSeatArrivesAndLeaves) {
    qtTestApp();
    MotionRoom f;
    const auto seat = f.addSeat("m:a", desktop::Rect{100, 10, 90, 94});
    f.room.walk(*seat, ThrowMove::kiss);
    ASSERT_EQ(f.panels.made.size(), 1u);
    const auto walker = f.panels.made.front();
    const double w = walker->frame().width;
    // No virtual time has passed since walk(), so the same inputs and uptime give the very plan
    // the room is following. Its from and to are the walker's middle, hence the w / 2 below.
    const RoomMotion::Walk plan = RoomMotion::walk({100, 10, 90, 94}, seat->spriteSize().width, walker->frame().size(),
                                                  kScreen, f.queue.clock().uptime());
    EXPECT_TRUE(walker->visible);
    EXPECT_DOUBLE_EQ(walker->frame().x, plan.from - w / 2);
    EXPECT_EQ(walker->frame().y, 10);
    EXPECT_GT(plan.from, plan.to) << "a seat in the left half is walked to from the right";

    // The second move must leave no trace: further down, the effect is still the kiss's and there
    // is a single hit.
    f.room.walk(*seat, ThrowMove::scare);
    EXPECT_EQ(f.panels.made.size(), 1u) << "one walk at a time";

    f.queue.advance(std::chrono::duration<double>(plan.seconds / 2));
    // The walker moves only on ticks and may trail the exact middle by one, so about 11.7 points
    // are allowed.
    EXPECT_NEAR(walker->frame().x + w / 2, (plan.from + plan.to) / 2, 700 * kTick);
    // The extra tick makes sure that one falls at or after the arrival, when the walker is set
    // exactly on its end point.
    f.queue.advance(std::chrono::duration<double>(plan.seconds / 2 + kTick));
    EXPECT_DOUBLE_EQ(walker->frame().x, plan.to - w / 2);
    EXPECT_EQ(seat->effect.get(), RoomEffect::hearts) << "the kiss arrived";
    EXPECT_EQ(f.meetHits, (std::vector<std::pair<std::int64_t, std::string>>{{ThrowRules::kissWire, "a"}}));
    // The timer has stopped while the walker still stands there, so its removal must not depend on
    // further ticks.
    EXPECT_FALSE(f.room.ticking());
    EXPECT_TRUE(walker->visible);
    f.queue.advance(1.2s);
    EXPECT_FALSE(walker->visible) << "gone 1.2 seconds after arriving";
}

TEST(RoomMotion, ASecondFlyInReplacesTheFirstWhoseTimerLeavesItAlone) {
    qtTestApp();
    MotionRoom f;
    f.room.flyIn("보리");
    ASSERT_EQ(f.panels.made.size(), 1u);
    const auto first = f.panels.made[0];
    const desktop::Size size = first->frame().size();
    const Fling start = RoomMotion::flyingIn(size, kScreen);
    EXPECT_EQ(first->frame().origin(), (desktop::Point{start.position.x - size.width / 2, start.position.y}));
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_EQ(f.said[0].first, "보리가 던져서 날아왔어!");
    EXPECT_EQ(f.said[0].second.seconds, 4);
    EXPECT_TRUE(f.said[0].second.repeats);
    ASSERT_TRUE(f.said[0].second.anchor);
    EXPECT_EQ(f.said[0].second.anchor(), (desktop::Point{first->frame().midX(), first->frame().maxY()}));

    // The second fly-in starts at 3 s. At 5.5 s the first one's removal is due but must spare the
    // second, which goes at 8 s, five seconds after its own start.
    f.queue.advance(3s);
    f.room.flyIn("콩");
    // The particle follows the name's last sound: 보리 ends in a vowel and takes 가, 콩 ends in a
    // consonant and takes 이.
    EXPECT_EQ(f.said.back().first, "콩이 던져서 날아왔어!");
    const auto second = f.panels.made.at(1);
    EXPECT_FALSE(first->visible);
    f.queue.advance(2.5s);
    EXPECT_TRUE(second->visible) << "the first fly-in's five seconds do not remove the second";
    f.queue.advance(2.5s);
    EXPECT_FALSE(second->visible);
    EXPECT_FALSE(f.room.ticking());
}

}  // namespace
}  // namespace kettlemoor
