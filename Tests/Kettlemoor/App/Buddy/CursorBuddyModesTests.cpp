/*
 * Puts a buddy into one mode after another and ticks the clock to see when it leaves and where it
 * ends up. Most tests set the mode directly, then change what the buddy watches, such as the front
 * window, the pointer, the idle time or a setting, and tick again. Follow is where the modes lead
 * back to, often with the buddy parked. Since changes are noticed during a tick, each check comes
 * after one.
 */
#include <gtest/gtest.h>

#include "CursorBuddyTestSupport.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;
using Mode = CursorBuddy::Mode;
using G = BuddyGait;

namespace {

const desktop::Rect window{100, 200, 400, 300};  // top edge at 500: the feet stand at 498

// A started buddy sitting on `window`, its pointer still and the user active.
void perched(BuddyRig& rig) {
    // Starting comes first, as position and mode are then overwritten with the perch. The front
    // window has to match the one stored in the mode, or the buddy would take it for moved and
    // drop.
    rig.buddy->start();
    rig.front = window;
    rig.buddy->setPosition({150, 498});
    rig.buddy->setMode(Mode{Mode::Perch{window, rig.now()}});
}

}  // namespace

TEST(CursorBuddyModes, AMovedWindowDropsThePerchedBuddyWhichPerchesOnTheNewOne) {
    BuddyRig rig;
    perched(rig);
    rig.tickAfter(1);
    ASSERT_TRUE(rig.mode<Mode::Perch>());
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{150, 498}));

    const desktop::Rect moved{100, 150, 400, 300};
    rig.front = moved;
    // The window is not compared at every moment, so the tick is long enough to include the next
    // look at it.
    rig.tickAfter(4.5);
    const auto* drop = rig.mode<Mode::Drop>();
    ASSERT_TRUE(drop);
    // The fall is aimed two box heights down, 2 * 40 = 80, and not at the new window.
    EXPECT_DOUBLE_EQ(drop->land, 498 - 80);

    for (int i = 0; i < 20 && rig.mode<Mode::Drop>(); ++i) rig.tickAfter(0.05);
    EXPECT_DOUBLE_EQ(rig.buddy->position().y, 418);
    const auto* perch = rig.mode<Mode::Perch>();
    ASSERT_TRUE(perch);
    EXPECT_EQ(perch->window, moved);
    for (int i = 0; i < 10; ++i) rig.tickAfter(0.05);
    // The moved window has its top at 450, so the feet belong at 448. The buddy landed at 418 and
    // gets up there within half a second.
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{150, 448}));
}

TEST(CursorBuddyModes, AClosedWindowDropsTheBuddyAtMostTwoHeightsOrToTheScreenBottom) {
    struct Case {
        double y;
        double floor;
    };
    // From 498 the fall ends two heights lower, at 418. From 50 it would end at -30, so the screen
    // bottom at 0 stops it.
    const Case cases[] = {{498, 418}, {50, 0}};
    for (const auto& c : cases) {
        BuddyRig rig;
        perched(rig);
        rig.buddy->setPosition({150, c.y});
        rig.front.reset();
        rig.tickAfter(5);
        ASSERT_TRUE(rig.mode<Mode::Drop>()) << c.y;
        for (int i = 0; i < 40 && rig.mode<Mode::Drop>(); ++i) rig.tickAfter(0.05);
        EXPECT_DOUBLE_EQ(rig.buddy->position().y, c.floor) << c.y;
        EXPECT_TRUE(rig.mode<Mode::Follow>()) << c.y;
        EXPECT_TRUE(rig.buddy->parked()) << c.y;
    }
}

TEST(CursorBuddyModes, APerchedBuddySleepsThroughIdlenessAndChecksTheWindowOnceTheUserIsBack) {
    BuddyRig rig;
    perched(rig);
    rig.idle = 95;
    rig.front = desktop::Rect{0, 0, 10, 10};  // moved while the user is away
    // Six seconds would be enough to notice the other window, but with the user idle for 95 s the
    // buddy sleeps and stays put.
    rig.tickAfter(6);
    ASSERT_TRUE(rig.mode<Mode::Perch>());
    EXPECT_EQ(rig.surface->frames, rig.right(G::sleep));
    rig.tickAfter(60);
    EXPECT_TRUE(rig.mode<Mode::Perch>());

    rig.idle = 0;
    // The idle time is read at most once a second, so a tick of 1.5 s makes sure the user's return
    // is seen.
    rig.tickAfter(1.5);
    EXPECT_TRUE(rig.mode<Mode::Drop>());
}

TEST(CursorBuddyModes, MovingThePointerEndsOnlyTheIdleScenes) {
    struct Case {
        const char* name;
        Mode mode;
        bool ends;
    };
    // Times this far ahead keep the act, the reaction and the typing from running out during the
    // single tick, leaving the pointer as the only thing that could end them.
    const double far = 1e9;
    const Case cases[] = {
        {"perch", Mode{Mode::Perch{window, far}}, true},
        {"story", Mode{Mode::Story{ButterflyStory{{100, 700}, {548, 398}}, 0}}, true},
        {"act", Mode{Mode::Act{G::stand, far}}, false},
        {"react", Mode{Mode::React{Reaction::hearts, far}}, false},
        {"type", Mode{Mode::Type{{600, 300, 150, 150}, {514, 346}, far, false}}, false},
        {"sponsor", Mode{Mode::Sponsor{0}}, false},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        perched(rig);
        rig.buddy->setMode(c.mode);
        const auto index = rig.buddy->mode().value.index();
        rig.pointer.x += 5;
        rig.tickAfter(0.05);
        if (c.ends) {
            EXPECT_TRUE(rig.mode<Mode::Follow>()) << c.name;
        } else {
            // Only the kind of mode is compared; what it holds may change with the tick.
            EXPECT_EQ(rig.buddy->mode().value.index(), index) << c.name;
        }
    }
}

TEST(CursorBuddyModes, SwitchingPlayOffEndsAPerch) {
    BuddyRig rig;
    perched(rig);
    rig.motion.buddyPlay.set(false);
    rig.tickAfter(0.05);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    // Unlike after a fall from a closed window, the buddy is not parked here.
    EXPECT_FALSE(rig.buddy->parked());
}

TEST(CursorBuddyModes, TheButterflyStoryRunsThroughItsPhasesAndEnds) {
    BuddyRig rig;
    rig.buddy->start();
    const auto p = rig.buddy->position();
    // The spot is 12 points above the middle of the 68 by 40 box. The butterfly enters 260 points
    // to the left of it and 90 higher, so it later glides on to the right.
    const ButterflyStory story{{p.x + 34 - 260, p.y + 40 + 12 + 90}, {p.x + 34, p.y + 40 + 12}};
    rig.buddy->setMode(Mode{Mode::Story{story, rig.now()}});
    rig.tickAfter(1);  // arriving from the left: the buddy looks at it
    EXPECT_TRUE(rig.buddy->facingLeft());
    rig.tickAfter(2);  // gliding: it runs after the butterfly, to the right
    EXPECT_GT(rig.buddy->position().x, p.x);
    rig.tickAfter(4);  // 7 s: the butterfly is away, the buddy sulks
    EXPECT_EQ(rig.surface->frames, rig.right(G::sulk));
    // Nine seconds in, just past the story's end at 8.95 s.
    rig.tickAfter(2);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    EXPECT_TRUE(rig.buddy->parked());
}

TEST(CursorBuddyModes, AClingingBuddyLetsGoWhenSwungHardOrWhenItsTimeIsUp) {
    BuddyRig rig;
    rig.buddy->start();
    // A slow sweep first, so that the buddy has settled before the clinging starts.
    rig.sweep({1, 0}, 0.6);
    rig.buddy->hang(false, rig.pointer, rig.now());
    rig.sweep({0, 150}, 0.2);  // 4,500 points per second
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    EXPECT_TRUE(rig.buddy->isRunningFast());

    BuddyRig slow;
    slow.buddy->start();
    slow.buddy->hang(false, slow.pointer, slow.now());
    // It still clings after 3.9 s and has let go by 4.5 s, so the time limit lies between the two.
    slow.run(3.9);
    EXPECT_TRUE(slow.mode<Mode::Hang>());
    slow.run(0.6);
    EXPECT_TRUE(slow.mode<Mode::Follow>());
}

TEST(CursorBuddyModes, AClingingBuddyLetsGoWhenThePointerGoesIntoTheProgramsOwnWindow) {
    BuddyRig rig;
    rig.buddy->start();
    rig.buddy->hang(false, rig.pointer, rig.now());
    const desktop::Rect window{300, 200, 400, 300};
    rig.own = window;
    // The pointer is 20 points inside the left edge. A buddy below it would cover the window, so
    // it must end with its right side at 300 or less, measured at its drawn scale.
    rig.pointer = {320, 350};  // inside, near its left edge
    rig.run(0.1);
    EXPECT_TRUE(rig.mode<Mode::Follow>()) << "it let go at once";
    rig.run(2);
    const double width = rig.buddy->size().width * rig.buddy->scale();
    EXPECT_LE(rig.buddy->position().x + width, window.minX()) << "it waits left of the window, off its buttons";

    BuddyRig held;
    held.buddy->start();
    held.buddy->hang(true, held.pointer, held.now());
    held.own = window;
    held.pointer = {320, 350};
    held.run(0.1);
    EXPECT_TRUE(held.mode<Mode::Hang>()) << "one picked up by hand stays in the hand";
}

TEST(CursorBuddyModes, TypingStepsAFramePerKeyThenWalksHome) {
    BuddyRig rig;
    rig.buddy->start();
    const auto home = rig.buddy->position();
    const desktop::Rect note{600, 300, 150, 150};
    rig.buddy->setMode(Mode{Mode::Type{note, home, rig.now(), false}});
    for (int i = 0; i < 12; ++i) rig.tickAfter(0.05);
    // It stands 4 points right of the note, 600 + 150 + 4 = 754, level with its lower edge and
    // facing it.
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{754, 300}));
    EXPECT_TRUE(rig.buddy->facingLeft());

    // With no further key the pause has grown to about 2.1 s, which sends the buddy home. It stays
    // in Type, marked as going back, until it arrives.
    rig.tickAfter(1.5);
    const auto* back = rig.mode<Mode::Type>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->back);
    for (int i = 0; i < 20 && rig.mode<Mode::Type>(); ++i) rig.tickAfter(0.05);
    EXPECT_EQ(rig.buddy->position(), home);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    EXPECT_TRUE(rig.buddy->parked());
}

TEST(CursorBuddyModes, ReducedMotionLandsAtOnceAndHangsStraightBelowThePointer) {
    BuddyRig rig;
    rig.buddy->start();
    rig.reduce = true;
    rig.display.emit();

    rig.buddy->setMode(Mode{Mode::Drop{0, 100}});
    // One short tick is enough: the buddy is set down at the landing height instead of falling
    // towards it.
    rig.tickAfter(0.05);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    EXPECT_DOUBLE_EQ(rig.buddy->position().y, 100);

    rig.buddy->hang(true, rig.pointer, rig.now());
    rig.tickAfter(0.05);
    // The middle of the box, 34 points from its left side, is exactly under the pointer, with no
    // swing.
    EXPECT_DOUBLE_EQ(rig.buddy->position().x + 34, rig.pointer.x);
    EXPECT_TRUE(rig.surface->drawing.turn.isIdentity());
}

TEST(CursorBuddyModes, AReactionPlaysForItsDurationThenRests) {
    BuddyRig rig;
    rig.buddy->start();
    rig.buddy->setMode(Mode{Mode::React{Reaction::jump, rig.now()}});
    rig.tickAfter(duration(Reaction::jump) / 2);
    EXPECT_TRUE(rig.mode<Mode::React>());
    EXPECT_GT(rig.surface->drawing.window.height, 40 + 2 * 21);  // lifted: the window grows downward
    // The extra 0.01 s carries the clock past the end, so rounding of the two halves cannot leave
    // the reaction running.
    rig.tickAfter(duration(Reaction::jump) / 2 + 0.01);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
    EXPECT_TRUE(rig.buddy->parked());
}

TEST(CursorBuddyModes, TheSponsorHoldWigglesBrieflyEverySixSeconds) {
    BuddyRig rig;
    rig.buddy->start();
    const double since = rig.now();
    rig.buddy->setMode(Mode{Mode::Sponsor{since}});
    rig.tickAfter(0.3);
    EXPECT_FALSE(rig.surface->drawing.turn.isIdentity());
    rig.tickAfter(1);
    EXPECT_TRUE(rig.surface->drawing.turn.isIdentity());
    // The wiggle is on at 0.3 s and over at 1.3 s; after more than a minute the mode is still
    // there, as it has no time limit of its own.
    rig.tickAfter(60);
    EXPECT_TRUE(rig.mode<Mode::Sponsor>());
}
