/*
 * Checks how the buddy starts, stops, rebuilds its frames, keeps its timer and answers
 * celebrations. Each test builds a BuddyRig of its own, changes its fields, drives the buddy by
 * start, setMode or a signal, and then compares the buddy's state with what the fakes recorded.
 * Work put off by a signal and the buddy's own timer ticks happen only when the test runs the
 * queue, so several tests let a little time pass before they look.
 */
#include <gtest/gtest.h>

#include "CursorBuddyTestSupport.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;
using Mode = CursorBuddy::Mode;

TEST(CursorBuddy, StartsOnceBesideThePointer) {
    BuddyRig rig;
    rig.buddy->start();
    EXPECT_TRUE(rig.buddy->running());
    EXPECT_TRUE(rig.surface->visible());
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{514, 346}));
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    EXPECT_EQ(rig.cutSizes, std::vector<double>{2.0});

    // A second start has to change nothing: a second connection would make the buddy answer one
    // signal twice.
    rig.buddy->start();
    EXPECT_EQ(rig.cutSizes.size(), 1u);
    EXPECT_EQ(rig.slept.connectionCount(), 1u);
    EXPECT_EQ(rig.celebrate.connectionCount(), 1u);
}

TEST(CursorBuddy, StaysStoppedWhileSwitchedOff) {
    BuddyRig rig;
    rig.motion.cursorBuddy.set(false);
    rig.buddy->start();
    EXPECT_FALSE(rig.buddy->running());
    EXPECT_FALSE(rig.surface->visible());
    EXPECT_FALSE(rig.buddy->head());
    EXPECT_FALSE(rig.buddy->feet());
}

TEST(CursorBuddy, SleepAndSessionSwitchStopItAndComingBackPlacesItBesideThePointer) {
    using Notice = platform::Signal<> BuddyRig::*;
    struct Case {
        const char* name;
        Notice away;
        Notice back;
    };
    const Case cases[] = {
        {"screens", &BuddyRig::slept, &BuddyRig::woke},
        {"session", &BuddyRig::resigned, &BuddyRig::active},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        rig.run(0.5);
        // The act would last 100 s, so the return to following seen below comes from the stop and
        // not from the act running out.
        rig.buddy->setMode(Mode{Mode::Act{BuddyGait::stand, rig.now() + 100}});
        (rig.*c.away).emit();
        EXPECT_FALSE(rig.buddy->running()) << c.name;
        EXPECT_FALSE(rig.surface->visible()) << c.name;
        EXPECT_FALSE(rig.surface->clicks) << c.name;
        EXPECT_TRUE(rig.mode<Mode::Follow>()) << c.name;
        EXPECT_FALSE(rig.buddy->head()) << c.name;

        // Moved while the buddy is stopped, so that only a fresh placement can give (200 + 14, 300
        // - 14 - 40) = (214, 246).
        rig.pointer = {200, 300};
        (rig.*c.back).emit();
        EXPECT_TRUE(rig.buddy->running()) << c.name;
        EXPECT_TRUE(rig.surface->visible()) << c.name;
        EXPECT_EQ(rig.buddy->position(), (desktop::Point{214, 246})) << c.name;
        EXPECT_TRUE(rig.mode<Mode::Follow>()) << c.name;
    }
}

TEST(CursorBuddy, ANewSizeRebuildsTheFramesAndKeepsModeTimerAndCentre) {
    BuddyRig rig;
    rig.buddy->start();
    rig.run(1);
    rig.buddy->setMode(Mode{Mode::Act{BuddyGait::stand, rig.now() + 100}});
    const double centre = rig.buddy->position().x + 34;

    // Has to be ready before the setting changes, since that change makes the buddy ask for a cut.
    // Half the width goes from 34 to 51, so keeping the centre means moving the left edge 17
    // points to the left.
    rig.nextCut = fullCut({102, 60});
    rig.motion.buddySize.set(BuddySize::large);
    rig.run(0.2);
    EXPECT_EQ(rig.cutSizes.back(), 3.0);
    EXPECT_EQ(rig.buddy->size(), (desktop::Size{102, 60}));
    EXPECT_TRUE(rig.buddy->running());
    EXPECT_TRUE(rig.mode<Mode::Act>());
    EXPECT_DOUBLE_EQ(rig.buddy->position().x + 51, centre);
}

TEST(CursorBuddy, ASettingThatLeavesLookAndSizeAloneRebuildsNothing) {
    BuddyRig rig;
    rig.buddy->start();
    rig.run(1);
    const auto shown = rig.buddy->showing();
    const int lists = rig.surface->frameLists;
    rig.settingsChanged.emit();
    rig.settingsChanged.emit();
    rig.run(0.3);
    EXPECT_EQ(rig.cutSizes.size(), 2u);  // asked once for both announcements, got nothing new
    EXPECT_EQ(rig.buddy->showing(), shown);
    EXPECT_EQ(rig.surface->frameLists, lists);
}

TEST(CursorBuddy, ScheduleMakesANewTimerOnlyForANewInterval) {
    BuddyRig rig;
    rig.buddy->start();
    const int timers = rig.queue.timers;
    rig.buddy->schedule(rig.buddy->interval());
    EXPECT_EQ(rig.queue.timers, timers);
    rig.buddy->schedule(0.25);
    EXPECT_EQ(rig.queue.timers, timers + 1);
    EXPECT_DOUBLE_EQ(rig.queue.lastTolerance, 0.05);
    rig.buddy->schedule(0.25);
    EXPECT_EQ(rig.queue.timers, timers + 1);

    // Stopping sets the interval back to 0, so 0.25 counts as new again although it was the last
    // one used: this gives the second new timer since the count was taken.
    rig.buddy->stop();
    EXPECT_FALSE(rig.buddy->running());
    EXPECT_EQ(rig.buddy->interval(), 0);
    rig.buddy->schedule(0.25);
    EXPECT_EQ(rig.queue.timers, timers + 2);
}

TEST(CursorBuddy, ARestingBuddyKeepsItsTimerFromTickToTick) {
    BuddyRig rig;
    rig.buddy->start();
    // One second lets the buddy settle at its resting interval of 0.5 s; the 5 s after it hold
    // about ten ticks, none of which may make a timer.
    rig.run(1);
    const int timers = rig.queue.timers;
    rig.run(5);
    EXPECT_EQ(rig.queue.timers, timers);
    EXPECT_EQ(rig.buddy->interval(), 0.5);
}

TEST(CursorBuddy, CelebrationsCheerOnlyACalmBuddy) {
    struct Case {
        const char* name;
        Mode mode;
        bool cheers;
    };
    const Case cases[] = {
        {"follow", Mode{}, true},
        {"act", Mode{Mode::Act{BuddyGait::stand, 1e9}}, true},
        {"react", Mode{Mode::React{Reaction::hearts, 1e9}}, true},
        {"perch", Mode{Mode::Perch{{0, 0, 500, 300}, 1e9}}, true},
        {"hang", Mode{Mode::Hang{Dangle{}, true, 1e9}}, false},
        {"drop", Mode{Mode::Drop{0, 0}}, false},
        {"fly", Mode{Mode::Fly{Fling{}}}, false},
        {"story", Mode{Mode::Story{ButterflyStory{}, 1e9}}, false},
        {"sponsor", Mode{Mode::Sponsor{0}}, false},
        {"type", Mode{Mode::Type{{0, 0, 10, 10}, {0, 0}, 1e9, false}}, false},
    };
    for (const bool dance : {false, true}) {
        for (const auto& c : cases) {
            BuddyRig rig;
            rig.longCheer = dance;
            rig.buddy->start();
            rig.buddy->setMode(c.mode);
            rig.celebrate.emit(PoseCard::cheer);
            const auto* act = rig.mode<Mode::Act>();
            // The act case is already in Act before the signal, so the mode alone proves nothing;
            // the gait special tells a cheer from it.
            const bool cheered = act && act->gait == BuddyGait::special;
            EXPECT_EQ(cheered, c.cheers) << c.name;
            if (cheered) {
                EXPECT_DOUBLE_EQ(act->until, rig.now() + (dance ? 10 : 2.5)) << c.name;
                EXPECT_DOUBLE_EQ(rig.buddy->interval(), 1.0 / 30) << c.name;
            }
        }
    }
}

TEST(CursorBuddy, ACharacterWithoutEatOrSpecialFramesFallsBackToWalking) {
    using G = BuddyGait;
    BuddyRig rig;
    rig.nextCut = cutWith({G::walk, G::run, G::sleep, G::stand, G::dizzy, G::sulk, G::study});
    rig.buddy->start();
    EXPECT_FALSE(rig.buddy->has(G::eat));
    EXPECT_FALSE(rig.buddy->has(G::special));

    // cheer itself picks walk when special is missing. The act set by hand below skips that
    // choice, so there the fallback has to come when the frames are picked for drawing.
    rig.buddy->cheer(rig.now() + 5);
    ASSERT_TRUE(rig.mode<Mode::Act>());
    EXPECT_EQ(rig.mode<Mode::Act>()->gait, G::walk);

    rig.buddy->setMode(Mode{Mode::Act{G::special, rig.now() + 5}});
    rig.run(0.2);
    EXPECT_EQ(rig.surface->frames, rig.right(G::walk));
}

TEST(CursorBuddy, HeadAndFeetAreTheTopAndBottomCentreOfTheDrawnSprite) {
    BuddyRig rig;
    rig.buddy->start();
    const auto& drawn = rig.buddy->drawn();
    // Keeps the comparisons below from passing on an empty rectangle. A box of 68 x 40 at (514,
    // 346) would have its head at (548, 386) and its feet at (548, 346).
    ASSERT_GT(drawn.width, 0);
    EXPECT_EQ(rig.buddy->head(), (desktop::Point{drawn.midX(), drawn.maxY()}));
    EXPECT_EQ(rig.buddy->feet(), (desktop::Point{drawn.midX(), drawn.minY()}));
    rig.buddy->stop();
    EXPECT_FALSE(rig.buddy->head());
}
