#include <gtest/gtest.h>

#include "CursorBuddyTestSupport.hpp"
#include "Kettlemoor/App/Buddy/BuddyMath.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;
using Mode = CursorBuddy::Mode;
using G = BuddyGait;

namespace {

// A buddy that has started and parked at its home spot beside the pointer. It does not grow, so
// its box stays 68 x 40 when the pointer jumps.
void startParked(BuddyRig& rig) {
    rig.motion.buddyBoost.set(BuddyBoost::off);
    rig.buddy->start();
    ASSERT_TRUE(rig.buddy->parked());
    ASSERT_EQ(rig.buddy->position(), rig.home());
}

}  // namespace

TEST(CursorBuddyTick, ARestingBuddyWalksOnlyOnceThePointerIsFarEnough) {
    struct Case {
        double offset;
        double moved;  // in one tick of 0.05 s
    };
    // Box 68 x 40: the diagonal is about 78.9, so it rests up to about 106.9 points.
    const Case cases[] = {{100, 0}, {106, 0}, {110, 13}};
    for (const auto& c : cases) {
        BuddyRig rig;
        startParked(rig);
        const auto before = rig.buddy->position();
        rig.pointer.x += c.offset;
        rig.tickAfter(0.05);
        EXPECT_NEAR(desktop::distance(rig.buddy->position(), before), c.moved, 1e-9) << c.offset;
        EXPECT_FALSE(rig.buddy->isRunningFast()) << c.offset;
    }
}

TEST(CursorBuddyTick, InsideTheProgramsOwnWindowTheBuddyWaitsAtItsEdge) {
    BuddyRig rig;
    startParked(rig);
    const desktop::Rect window{300, 200, 400, 300};
    rig.own = window;
    rig.pointer = {320, 350};  // inside, near its left edge
    rig.run(2);
    const double width = rig.buddy->size().width * rig.buddy->scale();
    EXPECT_LE(rig.buddy->position().x + width, window.minX()) << "the buddy waits left of the window";
    EXPECT_TRUE(rig.buddy->parked());

    rig.pointer = {900, 600};  // out again: it follows the pointer home
    rig.own = std::nullopt;
    rig.run(2);
    EXPECT_EQ(rig.buddy->position(), rig.home());
}

// The spot the buddy waits at keeps off every window of the program, not only the one under the
// pointer: a dialog over the dashboard, the pointer just beside the dashboard, a window that grows
// under the buddy at rest.
TEST(CursorBuddyTick, TheBuddyStandsOnNoneOfTheProgramsWindows) {
    const desktop::Rect dashboard{200, 150, 500, 450};
    struct Case {
        const char* name;
        std::optional<desktop::Rect> own;
        std::vector<desktop::Rect> behind;
        desktop::Point pointer;
    };
    const Case cases[] = {
        {"the pointer in a dialog over the dashboard", desktop::Rect{350, 300, 200, 150}, {dashboard}, {360, 380}},
        {"the pointer just right of the dashboard", std::nullopt, {dashboard}, {706, 580}},
        {"the pointer just below the dashboard", std::nullopt, {dashboard}, {450, 146}},
        {"the pointer between two windows", std::nullopt, {dashboard, {720, 100, 250, 600}}, {710, 400}},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        startParked(rig);
        rig.own = c.own;
        rig.behind = c.behind;
        rig.pointer = c.pointer;
        rig.ownWindows.emit();
        rig.run(3);
        const double side = rig.buddy->size().width * rig.buddy->scale();
        const desktop::Rect spot{rig.buddy->position().x, rig.buddy->position().y, side,
                                 rig.buddy->size().height * rig.buddy->scale()};
        EXPECT_TRUE(rig.buddy->parked()) << c.name;
        for (const auto& window : rig.environment().ownWindows())
            EXPECT_FALSE(BuddyMath::overlaps(spot, window))
                << c.name << ": the buddy at " << spot.x << "," << spot.y << " stands on the window at " << window.x
                << "," << window.y;
    }

    // A window that grows under the buddy at rest sends it off at once.
    BuddyRig rig;
    startParked(rig);
    const desktop::Point home = rig.buddy->position();
    rig.behind = {{home.x - 300, home.y - 100, 290, 400}};
    rig.ownWindows.emit();
    rig.run(1);
    EXPECT_EQ(rig.buddy->position(), home) << "a window beside it leaves it be";
    rig.behind = {{home.x - 300, home.y - 100, 600, 400}};
    rig.ownWindows.emit();
    rig.run(1.5);
    const desktop::Rect spot{rig.buddy->position().x, rig.buddy->position().y, rig.buddy->size().width * rig.buddy->scale(),
                             rig.buddy->size().height * rig.buddy->scale()};
    EXPECT_FALSE(BuddyMath::overlaps(spot, rig.behind.front())) << "the grown window is left";
}

TEST(CursorBuddyTick, AFarJumpRunsAllTheWayToTheHomeSpot) {
    BuddyRig rig;
    startParked(rig);
    rig.pointer.x += 300;
    const double steps[] = {90, 90, 90, 30};  // 900 points per second, ticks of 0.1 s
    for (double step : steps) {
        const auto before = rig.buddy->position();
        rig.tickAfter(0.1);
        EXPECT_NEAR(rig.buddy->position().x - before.x, step, 1e-9);
    }
    EXPECT_EQ(rig.buddy->position(), rig.home());
    EXPECT_TRUE(rig.buddy->parked());
    EXPECT_FALSE(rig.buddy->isRunningFast());
    EXPECT_FALSE(rig.buddy->facingLeft());
}

TEST(CursorBuddyTick, ArrivalAfterARunSometimesClingsToThePointer) {
    struct Case {
        const char* name;
        double random;
        bool play;
        bool still;
        bool clings;
    };
    const Case cases[] = {
        {"lucky draw", 0.29, true, false, true},
        {"unlucky draw", 0.3, true, false, false},
        {"play off", 0.1, false, false, false},
        {"reduced motion", 0.1, true, true, false},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        startParked(rig);
        rig.random = c.random;
        rig.motion.buddyPlay.set(c.play);
        rig.reduce = c.still;
        rig.display.emit();
        rig.pointer.x += 300;
        for (int i = 0; i < 4; ++i) rig.tickAfter(0.1);
        const auto* hang = rig.mode<Mode::Hang>();
        EXPECT_EQ(hang != nullptr, c.clings) << c.name;
        if (hang) {
            EXPECT_FALSE(hang->byHand) << c.name;
            EXPECT_DOUBLE_EQ(hang->until, rig.now() + 4) << c.name;
        }
    }
}

TEST(CursorBuddyTick, ASwungPointerGrowsTheBuddyByTheBoostAndItShrinksBack) {
    struct Case {
        BuddyBoost boost;
        double largest;
    };
    const Case cases[] = {{BuddyBoost::off, 1.0}, {BuddyBoost::gentle, 1.3}, {BuddyBoost::normal, 1.6}, {BuddyBoost::big, 2.0}};
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.motion.buddyBoost.set(c.boost);
        rig.buddy->start();
        rig.sweep({100, 0}, 1.2);  // 3,000 points per second
        EXPECT_NEAR(rig.buddy->scale(), c.largest, 0.01) << rawValue(c.boost);
        if (c.largest > 1.5) {
            EXPECT_EQ(rig.surface->frames, rig.right(G::special)) << rawValue(c.boost);
        }
        rig.run(1);
        EXPECT_EQ(rig.buddy->scale(), 1) << rawValue(c.boost);
    }
}

TEST(CursorBuddyTick, ShakingThePointerMakesItDizzyAtMostOnceIn30Seconds) {
    const auto shake = [](BuddyRig& rig) {
        rig.sweep({1, 0}, 0.6);  // the timer is fast from here on
        for (int i = 0; i < 12; ++i) rig.sweep({(i / 2) % 2 == 0 ? 100.0 : -100.0, 0}, 1.0 / 30);
    };
    BuddyRig rig;
    rig.buddy->start();
    shake(rig);
    const auto* act = rig.mode<Mode::Act>();
    ASSERT_TRUE(act);
    EXPECT_EQ(act->gait, G::dizzy);
    EXPECT_EQ(rig.said.size(), 1u);

    rig.run(3);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    shake(rig);
    EXPECT_FALSE(rig.mode<Mode::Act>());
    EXPECT_EQ(rig.said.size(), 1u);

    BuddyRig off;
    off.motion.buddyBoost.set(BuddyBoost::off);
    off.buddy->start();
    shake(off);
    EXPECT_FALSE(off.mode<Mode::Act>());
}

TEST(CursorBuddyTick, ARestingBuddyEatsOnPowerSleepsWhenIdleAndStudiesDuringFocus) {
    BatteryStats charging;
    charging.isCharging = true;
    BatteryStats plugged;
    plugged.isPluggedIn = true;
    const BatteryStats unplugged;
    struct Case {
        const char* name;
        std::optional<BatteryStats> battery;
        double idle;
        bool studying;
        bool eats;  // the character has eating frames
        G gait;
        double interval;
    };
    const Case cases[] = {
        {"charging", charging, 0, false, true, G::eat, 0.22},
        {"plugged in", plugged, 0, false, true, G::eat, 0.22},
        {"charging and idle", charging, 200, false, true, G::eat, 0.22},
        {"on battery", unplugged, 0, false, true, G::stand, 0.5},
        {"no battery", std::nullopt, 89, false, true, G::stand, 0.5},
        {"idle 90 s", std::nullopt, 90, false, true, G::sleep, 0.5},
        {"no eating frames", charging, 0, false, false, G::stand, 0.5},
        {"focus session", charging, 200, true, true, G::study, 0.5},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        if (!c.eats) rig.nextCut = cutWith({G::walk, G::run, G::sleep, G::stand, G::study});
        rig.battery = c.battery;
        rig.idle = c.idle;
        rig.studying = c.studying;
        rig.buddy->start();
        rig.run(2);
        EXPECT_EQ(rig.surface->frames, rig.right(c.gait)) << c.name;
        EXPECT_DOUBLE_EQ(rig.buddy->interval(), c.interval) << c.name;
        EXPECT_EQ(rig.surface->drawing.deskShown, c.gait == G::study) << c.name;
    }
}

TEST(CursorBuddyTick, ReducedMotionKeepsTheFirstFrameAndNeverGrows) {
    BuddyRig rig;
    rig.reduce = true;
    rig.display.emit();  // not started yet: nothing listens
    rig.buddy->start();
    rig.display.emit();
    ASSERT_TRUE(rig.buddy->still());
    rig.sweep({100, 0}, 1);
    EXPECT_EQ(rig.buddy->scale(), 1);
    EXPECT_EQ(rig.surface->index, 0);
    EXPECT_EQ(rig.buddy->frame(), 0);
}

TEST(CursorBuddyTick, FramesAdvanceByTheGaitsPeriod) {
    BuddyRig rig;
    rig.buddy->start();
    rig.buddy->setMode(Mode{Mode::Act{G::eat, rig.now() + 100}});
    rig.tickAfter(0.01);
    ASSERT_EQ(rig.surface->frames, rig.right(G::eat));
    const int first = rig.buddy->frame();
    for (int i = 0; i < 10; ++i) rig.tickAfter(0.22);
    EXPECT_EQ(rig.buddy->frame(), first + 10);
    EXPECT_EQ(rig.surface->index, (first + 10) % 4);
}

TEST(CursorBuddyTick, AnOpenMenuFreezesTheBuddy) {
    BuddyRig rig;
    startParked(rig);
    const auto before = rig.buddy->position();
    const int draws = rig.surface->draws;
    rig.menuOpen = true;
    rig.pointer.x += 400;
    rig.tickAfter(5);
    EXPECT_EQ(rig.buddy->position(), before);
    EXPECT_EQ(rig.surface->draws, draws);

    rig.menuOpen = false;
    rig.tickAfter(0.01);
    // The long pause is clamped: at most 0.1 s of running.
    EXPECT_LE(desktop::distance(rig.buddy->position(), before), 90 + 1e-9);
}

TEST(CursorBuddyTick, TheTimerIsFastOnlyWhileSomethingMoves) {
    BuddyRig rig;
    rig.buddy->start();
    rig.run(1);
    EXPECT_DOUBLE_EQ(rig.buddy->interval(), 0.5);
    rig.sweep({5, 0}, 0.7);
    EXPECT_DOUBLE_EQ(rig.buddy->interval(), 1.0 / 30);
    rig.run(2);
    EXPECT_DOUBLE_EQ(rig.buddy->interval(), 0.5);
}

TEST(CursorBuddyTick, ABuddyOffTheScreenIsBroughtBack) {
    BuddyRig rig;
    rig.buddy->start();
    rig.buddy->setPosition({5000, 5000});
    rig.buddy->setMode(Mode{Mode::Act{G::stand, rig.now() + 100}});
    rig.tickAfter(0.05);
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{932, 760}));
}

TEST(CursorBuddyTick, WalkingKeepsTheDrawnBoxClearOfThePointer) {
    BuddyRig rig;
    startParked(rig);
    rig.pointer = {200, 380};  // the buddy walks left, under the pointer's path
    rig.tickAfter(0.05);
    const auto& drawn = rig.buddy->drawn();
    const desktop::Rect grown{drawn.x - 2, drawn.y - 2, drawn.width + 4, drawn.height + 4};
    EXPECT_FALSE(grown.contains(rig.pointer));
    EXPECT_TRUE(rig.buddy->facingLeft());
}

// A window of the program opens under a still pointer, over the buddy resting beside it: told of
// the window, the buddy leaves what it does at rest at once and waits outside it; carried by hand
// it stays in the hand.
TEST(CursorBuddyTick, AWindowShownUnderAStillPointerSendsTheBuddyAtRestOffIt) {
    struct Case {
        const char* name;
        std::function<Mode(double now, desktop::Point pointer)> mode;
        bool leaves;
    };
    const Case cases[] = {
        {"resting", [](double, desktop::Point) { return Mode{}; }, true},
        {"playing", [](double now, desktop::Point) { return Mode{Mode::Act{G::special, now + 4}}; }, true},
        {"reacting", [](double now, desktop::Point) { return Mode{Mode::React{Reaction::jump, now}}; }, true},
        {"watching a butterfly",
         [](double now, desktop::Point p) { return Mode{Mode::Story{ButterflyStory{{p.x + 260, p.y}, p}, now}}; },
         true},
        {"perched",
         [](double now, desktop::Point) { return Mode{Mode::Perch{desktop::Rect{200, 100, 600, 300}, now}}; }, true},
        {"carried by hand", [](double, desktop::Point) { return Mode{}; }, false},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        startParked(rig);
        rig.buddy->setMode(c.mode(rig.now(), rig.pointer));
        if (!c.leaves) rig.buddy->hang(true, rig.pointer, rig.now());
        rig.run(0.6);
        const double width = rig.buddy->size().width * rig.buddy->scale();
        // The window's left edge lies 10 points left of the pointer, so the buddy's home spot
        // beside the pointer is inside it and the spot outside the window is near.
        const desktop::Rect window{rig.pointer.x - 10, 100, 400, 600};
        rig.own = window;
        rig.ownWindows.emit();
        EXPECT_DOUBLE_EQ(rig.buddy->interval(), 1.0 / 30) << c.name << ": the next frame comes at once";
        rig.run(1.5);
        if (c.leaves) {
            EXPECT_TRUE(rig.mode<Mode::Follow>()) << c.name;
            EXPECT_LE(rig.buddy->position().x + width, window.minX()) << c.name << ": it waits left of the window";
            EXPECT_TRUE(rig.buddy->parked()) << c.name;
        } else {
            EXPECT_TRUE(rig.mode<Mode::Hang>()) << c.name;
        }
    }
}

// The pointer goes into one of the program's windows from each side and over a corner, slowly or
// in a swing, and on through it; the buddy follows it or clings to it. On no frame does the buddy
// stand on the window: neither on its way round to the edge it waits at, nor drawn aside for the
// pointer, nor let go as the pointer comes in.
TEST(CursorBuddyTick, ThePointerGoingIntoAWindowNeverBringsTheBuddyOntoIt) {
    const desktop::Rect window{300, 200, 400, 300};
    struct Way {
        const char* name;
        desktop::Point from, to;
    };
    const Way ways[] = {
        {"from the left", {150, 350}, {380, 350}},
        {"from the left, near its bottom", {150, 230}, {380, 230}},
        {"from the right, near its top", {850, 480}, {620, 480}},
        {"from above", {500, 650}, {500, 420}},
        {"from above, near its left edge", {320, 650}, {320, 420}},
        {"from below, near its right edge", {680, 50}, {680, 280}},
        {"over its top left corner", {150, 650}, {400, 400}},
        {"through it and out", {150, 350}, {850, 350}},
    };
    const double speeds[] = {60, 200, 1500};  // points per second
    constexpr double frame = 1.0 / 30;
    for (const bool clinging : {false, true}) {
        for (const auto& way : ways) {
            for (const double speed : speeds) {
                BuddyRig rig;
                rig.pointer = way.from;
                rig.behind = {window};
                rig.buddy->start();
                rig.run(2);
                if (clinging) rig.buddy->hang(false, rig.pointer, rig.now());
                const desktop::Vector course = way.to - way.from;
                const double length = course.length();
                int on = 0;
                std::string first;
                for (double t = 0; t < length / speed + 1.5; t += frame) {
                    const double gone = std::min(t * speed, length);
                    rig.pointer = way.from + course / length * gone;
                    rig.tickAfter(frame);
                    const desktop::Rect& drawn = rig.buddy->drawn();
                    if (!BuddyMath::overlaps(drawn, window)) continue;
                    if (on++ == 0) {
                        first = "at " + std::to_string(t) + " s, the pointer at " + std::to_string(rig.pointer.x) + "," +
                                std::to_string(rig.pointer.y) + ", the buddy at " + std::to_string(drawn.x) + "," +
                                std::to_string(drawn.y);
                    }
                }
                EXPECT_EQ(on, 0) << (clinging ? "clinging, " : "following, ") << way.name << " at " << speed
                                 << " points a second: on the window in " << on << " frames, first " << first;
            }
        }
    }
}
