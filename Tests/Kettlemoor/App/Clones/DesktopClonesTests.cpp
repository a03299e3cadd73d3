/*
 * Drives a DesktopClones scene against the fixture's fake store, panel, clock and signals, and
 * checks which clones exist, where they stand and how they are drawn. A typical test stores spots,
 * starts the scene, changes the preferences or emits a signal, then settles before looking at the
 * result. Places go through two forms: the store keeps fractions of the panel, while a live clone
 * holds panel coordinates in walk.x and ground. The fixture's panel sits at (0, 50) and measures
 * 1000 by 700, so answers given in screen coordinates carry an extra 50 in y. Counters such as
 * spriteSets, screenReads and pops show whether work was repeated or skipped.
 */
#include "Kettlemoor/App/Clones/DesktopClones.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "CloneSceneFixture.hpp"
#include "Kettlemoor/App/Kit/IdleBob.hpp"

namespace kettlemoor::testing {
namespace {

using namespace std::chrono_literals;

// The first moment from `now` on at which the clone's bob is at its top.
double bobTop(double now, const Clone& clone) {
    // One bob lasts 2 * T and peaks T after its start, so the wanted moment is the one where now +
    // phase / 3 leaves the remainder T. With a remainder of 0 the wait is fmod(3T, 2T) = T; with
    // 1.5T it is 1.5T, into the next bob; with exactly T it is 0, so `now` itself is returned.
    // Starting from 3T keeps the outer fmod's argument positive, which a plain T minus the
    // remainder would not.
    constexpr double T = IdleBob::half;
    return now + std::fmod(3 * T - std::fmod(now + clone.phase / 3, 2 * T), 2 * T);
}

// Both conditions are needed, so each case breaks just one: three spots with the switch off, then
// the switch on with no spots. An interval of 0 means that no tick is armed.
TEST_F(CloneSceneFixture, StaysHiddenWithoutTheSwitchOrWithoutSpots) {
    struct Case {
        int spots;
        bool on;
    };
    for (const Case c : {Case{3, false}, Case{0, true}}) {
        storeSpots(c.spots, c.on);
        scene = std::make_unique<DesktopClones>(environment());
        // Cleared by hand, so that a panel noted for an earlier scene cannot be mistaken for one
        // made by this case.
        panel = nullptr;
        scene->start();
        settle();
        EXPECT_EQ(panel, nullptr);
        EXPECT_TRUE(scene->clones().empty());
        EXPECT_EQ(scene->interval(), 0);
    }
}

// Clones that were already stored when the scene starts appear quietly; the sparkle is kept for
// those that join a scene already running.
TEST_F(CloneSceneFixture, ShowsOneClonePerSpotAtItsStoredPlaceWithoutASparkle) {
    storeSpots(2);
    scene->start();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->frame(), (desktop::Rect{0, 50, 1000, 700}));
    ASSERT_EQ(scene->clones().size(), 2u);
    // The stored fractions are resolved against a rectangle at the origin, not against the panel's
    // frame at y 50, because walk.x and ground count from the panel's own corner.
    const desktop::Point feet = store.prefs.get().clones[1].point({0, 0, 1000, 700}, body);
    EXPECT_EQ(clone(1).walk.x, feet.x);
    EXPECT_EQ(clone(1).ground, feet.y);
    EXPECT_EQ(clone(1).id, spotId(1));
    EXPECT_TRUE(panel->pops.empty());
    EXPECT_EQ(scene->interval(), DesktopClones::fastFrame);
    EXPECT_EQ(panel->poses.size(), 2u);
}

// The newcomer hops in only if motion is on and reduced motion is off, but the sparkle comes in
// all three cases.
TEST_F(CloneSceneFixture, AnAddedSpotBringsExactlyOneNewCloneWithASparkle) {
    struct Case {
        bool moves;
        bool reduced;
        bool hops;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        reduced = c.reduced;
        storeSpots(2, true, c.moves);
        scene = std::make_unique<DesktopClones>(environment());
        scene->start();
        // The address is enough here because the first scene's clones stay alive throughout: had
        // clone 0 been rebuilt beside the old one, the pointer would differ. It also shows that
        // growing the list does not move the clones.
        const Clone* first = &clone(0);
        ClonePrefs prefs = store.prefs.get();
        prefs.clones.push_back({spotId(7), std::nullopt, 0.5, 0.5});
        store.prefs.set(prefs);
        settle();
        ASSERT_EQ(scene->clones().size(), 3u);
        EXPECT_EQ(&clone(0), first) << "the others stay";
        EXPECT_EQ(panel->pops, std::vector<std::string>{"✦"});
        // The hop may still be starting or already be in flight when the queue has settled, so
        // either sign of it counts.
        EXPECT_EQ(clone(2).inAir() || clone(2).walk.state == MeadowWalk::State::hop, c.hops) << c.moves << c.reduced;
    }
}

// Three clones cost three sprite sets and three click panels at the start. A real look change
// doubles both counts to six, and a signal without a change must leave them there.
TEST_F(CloneSceneFixture, ALookChangeRebuildsEveryCloneQuietlyAtItsPlace) {
    storeSpots(3);
    scene->start();
    const double x = clone(0).walk.x;
    EXPECT_EQ(spriteSets, 3);
    EXPECT_EQ(screenReads.size(), 3u);
    // Altering the pixel size first is what makes the signal count: the same signal is sent again
    // below with nothing altered and has no effect.
    pixelSize = 3;
    lookChanged.emit();
    settle();
    EXPECT_EQ(spriteSets, 6);
    ASSERT_EQ(scene->clones().size(), 3u);
    // Each clone is made again with a click panel of its own (a new clone may well stand where the
    // old one's memory was, so its address tells nothing).
    EXPECT_EQ(screenReads.size(), 6u);
    EXPECT_EQ(clone(0).walk.x, x);
    EXPECT_TRUE(panel->pops.empty());
    // nothing changed: nothing is rebuilt
    lookChanged.emit();
    settle();
    EXPECT_EQ(spriteSets, 6);
}

// The place has to survive a full round trip: panel coordinates to a fraction when the clones are
// torn down, and back again when they are rebuilt.
TEST_F(CloneSceneFixture, SwitchingOffSavesTheirPlacesAndSwitchingOnBringsThemBackQuietly) {
    storeSpots(2);
    scene->start();
    // Moves the live clone only. The store still holds the old place, and `off` below is copied
    // from it, so the 0.5 found later (500 of 1000) must have been written by the scene during the
    // teardown.
    clone(0).walk.x = 500;
    ClonePrefs off = store.prefs.get();
    off.on = false;
    store.prefs.set(off);
    settle();
    EXPECT_TRUE(scene->clones().empty());
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(scene->interval(), 0);
    EXPECT_DOUBLE_EQ(store.prefs.get().clones[0].x, 0.5);

    // Read afresh after the teardown; reusing `off` would put the old fraction back over the one
    // the scene has just saved.
    ClonePrefs on = store.prefs.get();
    on.on = true;
    store.prefs.set(on);
    settle();
    ASSERT_EQ(scene->clones().size(), 2u);
    EXPECT_DOUBLE_EQ(clone(0).walk.x, 500);
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(panel->pops.empty());
}

// There is no settle after either signal: the clones must be gone, and later back, by the time
// emit returns.
TEST_F(CloneSceneFixture, SleepTearsDownAtOnceAndWakeBringsThemBack) {
    storeSpots(2);
    scene->start();
    sleep.emit();
    EXPECT_TRUE(scene->clones().empty());
    EXPECT_FALSE(panel->visible);
    wake.emit();
    EXPECT_EQ(scene->clones().size(), 2u);
    EXPECT_TRUE(panel->pops.empty());
}

// A missing screen is noticed at the next refresh, which the look signal sets off here. Adding is
// then refused without a spoken line, unlike the refusal for a full desktop, and the two stored
// spots are left alone.
TEST_F(CloneSceneFixture, NoScreenTearsDownAndAddingIsRefused) {
    storeSpots(2);
    scene->start();
    screen.reset();
    lookChanged.emit();
    settle();
    EXPECT_TRUE(scene->clones().empty());
    EXPECT_FALSE(scene->add({100, 100}));
    EXPECT_EQ(store.prefs.get().clones.size(), 2u);
    EXPECT_TRUE(said.empty());
}

// Asking again for the interval that is already running must be a no-op. The clock is moved by 10
// ms without running the queue, so a changed lastTick could only come from the schedule call.
TEST_F(CloneSceneFixture, RearmingTheRunningIntervalKeepsTheTickClock) {
    storeSpots(1);
    scene->start();
    const double armed = scene->lastTick();
    queue.clock().setUptime(queue.clock().uptime() + 0.01);
    scene->schedule(DesktopClones::fastFrame);
    EXPECT_EQ(scene->lastTick(), armed);
}

// Starts with the switch off and the scene not started, so adding works on the store alone and
// turns the switch on by itself.
TEST_F(CloneSceneFixture, AddingStoresFractionsAndTheOwnCatalogueCharacterUpToEight) {
    storeSpots(7, false);
    ownCharacter = "bunny";
    // The point lies left of the panel, and the stored fraction is held at 0 rather than going
    // negative.
    EXPECT_TRUE(scene->add({-50, 0}));
    const ClonePrefs& prefs = store.prefs.get();
    ASSERT_EQ(prefs.clones.size(), 8u);
    EXPECT_TRUE(prefs.on);
    EXPECT_EQ(prefs.clones.back().x, 0);
    EXPECT_EQ(prefs.clones.back().y, 0);
    EXPECT_EQ(prefs.clones.back().character, "bunny");
    // The length of a UUID in its usual text form.
    EXPECT_EQ(prefs.clones.back().id.size(), 36u);

    // The ninth clone is turned down: the count stays at eight, and the user is told why.
    EXPECT_FALSE(scene->add({500, 300}));
    EXPECT_EQ(store.prefs.get().clones.size(), 8u);
    EXPECT_EQ(said, std::vector<std::string>{"바탕화면이 꽉 찼어요. 8명까지예요"});

    // the hidden scene builds all eight at once, none with a sparkle
    scene->start();
    EXPECT_EQ(scene->clones().size(), 8u);
    EXPECT_TRUE(panel->pops.empty());
}

// The store loses the spot as soon as remove returns; the scene follows once the queue has
// settled, and the panel is hidden although the switch was never turned off.
TEST_F(CloneSceneFixture, RemovingTheOnlySpotTearsTheSceneDown) {
    storeSpots(1);
    scene->start();
    scene->remove({spotId(0)});
    EXPECT_TRUE(store.prefs.get().clones.empty());
    settle();
    EXPECT_TRUE(scene->clones().empty());
    EXPECT_FALSE(panel->visible);
}

// While lent, a clone stays in the scene's list but is not drawn, and it cannot be lent a second
// time.
TEST_F(CloneSceneFixture, ALentCloneIsSetDownHiddenAndComesBackInsideThePanel) {
    storeSpots(2);
    store.prefs.set([&] {
        ClonePrefs p = store.prefs.get();
        p.clones[1].character = "cat-2";
        return p;
    }());
    scene->start();
    // Puts the clone in the air, so that lending has something to undo: the rectangle handed out
    // must start at the ground, not at the height of the hop.
    clone(1).hop();
    const double ground = clone(1).ground;
    const auto lent = scene->lendForPlay(spotId(1));
    ASSERT_TRUE(lent);
    EXPECT_EQ(lent->rect.y, 50 + ground);
    EXPECT_EQ(lent->character, "cat-2");
    EXPECT_FALSE(clone(1).inAir());
    EXPECT_EQ(panel->poses.size(), 1u);
    EXPECT_FALSE(scene->lendForPlay(spotId(1)));
    EXPECT_FALSE(scene->lendForPlay("nobody"));

    // Far outside on both axes. x is pulled back until half a body fits inside the right edge,
    // 1000 - 20 = 980, which is stored as 0.98; the negative height becomes 0.
    scene->giveBackFromPlay(spotId(1), {5000, -300});
    EXPECT_FALSE(clone(1).lent);
    EXPECT_EQ(clone(1).walk.x, 1000 - body.width / 2);
    EXPECT_EQ(clone(1).ground, 0);
    EXPECT_DOUBLE_EQ(store.prefs.get().clones[1].x, 0.98);
    EXPECT_EQ(panel->pops, std::vector<std::string>{"✦"});
}

// With motion off, 400 ms pass without a hop. With motion on, the first clone leaves the ground
// with no time passing, the second within 130 ms and the third later than that, so the hops run as
// a wave in list order.
TEST_F(CloneSceneFixture, CheerHopsTheClonesOneAfterAnotherOnlyWithMotion) {
    storeSpots(3, true, false);
    scene->start();
    celebrate.emit(PoseCard::cheer);
    queue.advance(400ms);
    for (const auto& c : scene->clones()) EXPECT_FALSE(c->inAir());

    storeSpots(3);
    settle();
    celebrate.emit(PoseCard::cheer);
    queue.runPending();
    EXPECT_TRUE(clone(0).inAir());
    EXPECT_FALSE(clone(1).inAir());
    queue.advance(130ms);
    EXPECT_TRUE(clone(1).inAir());
    EXPECT_FALSE(clone(2).inAir());
}

// The answer is in screen coordinates, so y adds the panel's 50 to the feet and the body's height;
// x needs nothing added because the panel starts at 0. A panel that exists but is hidden gives no
// answer either.
TEST_F(CloneSceneFixture, HeadIsAnsweredOnlyWhileThePanelIsShown) {
    storeSpots(1);
    EXPECT_FALSE(scene->head(spotId(0)));
    scene->start();
    const auto head = scene->head(spotId(0));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->x, clone(0).walk.x);
    EXPECT_EQ(head->y, 50 + clone(0).ground + body.height);
    panel->visible = false;
    EXPECT_FALSE(scene->head(spotId(0)));
}

// With four clones the stage does nothing and returns an empty rectangle. Motion is off
// throughout, so the bobbing seen with five comes from the staging alone.
TEST_F(CloneSceneFixture, TheScreenshotStageNeedsFiveClones) {
    storeSpots(4, true, false);
    scene->start();
    EXPECT_EQ(scene->qaStage(), desktop::Rect{});
    EXPECT_TRUE(panel->pops.empty());

    storeSpots(5, true, false);
    settle();
    // The bob depends on the clock, so the clock is set to the fourth clone's top first; at
    // another moment its height could be anything from 0 to 2.
    queue.clock().setUptime(bobTop(queue.clock().uptime(), clone(3)));
    const desktop::Rect area = scene->qaStage();
    EXPECT_EQ(clone(0).walk.state, MeadowWalk::State::sit);
    EXPECT_TRUE(clone(1).facingLeft);
    // The first mark is the sparkle of the fifth clone joining the running scene; the stage itself
    // adds the other four.
    EXPECT_EQ(panel->pops, (std::vector<std::string>{"✦", "z", "///", "♥", "♥"}));
    // the five bodies, grown by 24 and moved up by 12
    EXPECT_EQ(area.x, clone(0).walk.x - body.width / 2 - 24);
    // Panel coordinates, with no 50 added: the lower edge ends up 12 below the feet, 24 for the
    // margin less the 12 of the shift.
    EXPECT_EQ(area.y, clone(0).ground - 24 + 12);
    // posed as if moving: the standing ones bob, the sitting, hopping and blushing ones do not
    ASSERT_EQ(panel->poses.size(), 5u);
    EXPECT_EQ(panel->poses[3].bob, 2);
    EXPECT_EQ(panel->poses[4].bob, 2);
    for (int i : {0, 1, 2}) EXPECT_EQ(panel->poses[i].bob, 0) << i;
    scene->tick();
    EXPECT_EQ(panel->poses[3].bob, 0) << "motion is off again";
}

// Each case is drawn at the very moment an idle clone would be at its top, so a bob of 0 means
// that bobbing is off and not that the clone happens to be passing the bottom.
TEST_F(CloneSceneFixture, OnlyAnIdleCloneBobsAndOnlyWithMotion) {
    struct Case {
        const char* what;
        bool moves;
        bool reduced;
        std::function<void(Clone&, double now)> set;
        bool bobs;
    };
    const auto nothing = [](Clone&, double) {};
    const Case cases[] = {
        {"idle", true, false, nothing, true},
        {"motion off", false, false, nothing, false},
        {"reduced motion", true, true, nothing, false},
        {"walking", true, false, [](Clone& c, double) { c.walkTo(c.walk.x + 300, c.ground, 45); }, false},
        {"reacting", true, false, [](Clone& c, double now) { c.react = CloneBody::React{Reaction::hearts, now}; },
         false},
        {"hopping", true, false, [](Clone& c, double) { c.hop(); }, false},
        {"napping", true, false,
         [](Clone& c, double) {
             c.walk.state = MeadowWalk::State::sit;
             c.napping = true;
             // Far in the future, so the nap cannot end during the tick under test.
             c.sitUntil = 1e9;
         },
         false},
    };
    for (const Case& c : cases) {
        reduced = c.reduced;
        storeSpots(1, true, c.moves);
        scene = std::make_unique<DesktopClones>(environment());
        scene->start();
        // Puts the clone's next decision out of reach; otherwise it could begin something of its
        // own and spoil the case.
        clone(0).think = 1e9;
        const double top = bobTop(queue.clock().uptime() + DesktopClones::fastFrame, clone(0));  // a tick later
        queue.clock().setUptime(top);
        // Set after the clock has moved and just before a single tick by hand, so the state has no
        // earlier frame in which to change.
        c.set(clone(0), top);
        scene->tick();
        ASSERT_EQ(panel->poses.size(), 1u) << c.what;
        EXPECT_EQ(panel->poses[0].bob, c.bobs ? 2 : 0) << c.what;
    }
}

// Slow ticks come twice a second, too seldom for a smooth bob, so steps have to be drawn between
// them, each a change of half a unit.
TEST_F(CloneSceneFixture, BetweenSlowTicksTheBobStepsOnePixelRowAtATime) {
    storeSpots(1);
    scene->start();
    clone(0).think = 1e9;
    // Gives the fast ticks that follow the start time to find nothing lively and drop to the slow
    // interval.
    queue.advance(100ms);
    ASSERT_EQ(scene->interval(), 0.5) << "nothing lively: slow ticks";
    const desktop::Rect clicks = clone(0).hot->frame();
    const int drawn = panel->draws;
    std::vector<double> rows{panel->poses.at(0).bob};
    for (int ms = 0; ms < 2100; ++ms) {  // two whole bobs
        // Moves in single milliseconds so that each change of height is seen; a longer stride
        // could skip one and make a step look like 1 instead of 0.5.
        queue.advance(1ms);
        if (panel->poses.at(0).bob != rows.back()) rows.push_back(panel->poses.at(0).bob);
    }
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(std::abs(rows[i] - rows[i - 1]), 0.5) << "step " << i;
    EXPECT_EQ(*std::min_element(rows.begin(), rows.end()), 0);
    EXPECT_EQ(*std::max_element(rows.begin(), rows.end()), 2);
    EXPECT_GE(rows.size(), 16u) << "four rows up and four down, twice";
    // From 0 to 2 and back is eight steps, so two bobs make about 16 and 17 leaves room for one
    // more. 2100 ms hold at most five ticks of 500 ms.
    EXPECT_LE(panel->draws - drawn, 17 + 5) << "a picture only for a bob step or a slow tick";
    EXPECT_EQ(scene->interval(), 0.5);
    EXPECT_EQ(clone(0).hot->frame(), clicks) << "the click area stays";
}

// A clone standing still, bobbing or not, keeps its click panel as it is; a walker takes its
// panel along on every frame; a panel grown by a press the scene never saw end shrinks back at
// the next tick all the same.
TEST_F(CloneSceneFixture, AClickPanelIsPlacedAgainOnlyWhenItMust) {
    storeSpots(2);
    scene->start();
    clone(0).think = clone(1).think = 1e9;
    queue.advance(100ms);
    ASSERT_EQ(scene->interval(), 0.5);
    // A copy of the per-clone counts of screen reads, which rise when a click panel is placed;
    // later counts are compared with it.
    const std::vector<int> standing = screenReads;
    queue.advance(2s);
    EXPECT_EQ(screenReads, standing) << "slow ticks and bob steps";

    clone(1).walkTo(clone(1).walk.x + 200, clone(1).ground, CloneRules::walkSpeed);
    // The walk was started behind the scene's back while it ticked slowly, so the fast interval
    // has to be asked for here.
    scene->schedule(DesktopClones::fastFrame);
    queue.advance(500ms);
    EXPECT_GE(screenReads[1], standing[1] + 14) << "the walker, on every frame";
    EXPECT_DOUBLE_EQ(clone(1).hot->frame().midX(), panel->frame().minX() + clone(1).walk.x);
    EXPECT_EQ(screenReads[0], standing[0]) << "the clone standing by";

    HotspotPanel& hot = *clone(0).hot;
    hot.onMouse = nullptr;  // the scene never hears of this press
    const desktop::Point at{hot.frame().midX(), hot.frame().midY()};
    hot.sendEvent({HotspotPanel::MouseEvent::Type::leftDown, at, 0, false, false});
    hot.sendEvent({HotspotPanel::MouseEvent::Type::leftDragged, {at.x + 20, at.y}, 0, false, false});
    ASSERT_TRUE(hot.grown());
    scene->tick();
    EXPECT_FALSE(hot.grown()) << "the button is up";
    // The clone has not moved, so an unchanged position alone must not make the scene skip the
    // placing: the panel has to match the frame noted for it.
    EXPECT_EQ(hot.frame(), clone(0).placed->frame);
}

// The program's scene outlives the application, whose windows cannot be taken down after it.
TEST_F(CloneSceneFixture, QuittingSavesWhereTheClonesStandAndTakesTheirWindowsDownForGood) {
    // Quitting must save before it takes the clones down: 250 of 1000 is stored as 0.25.
    storeSpots(1);
    scene->start();
    clone(0).walk.x = 250;
    quitting.emit();
    EXPECT_DOUBLE_EQ(store.prefs.get().clones[0].x, 0.25);
    EXPECT_EQ(scene->panel(), nullptr);
    EXPECT_TRUE(scene->clones().empty());

    // Both ways of bringing clones back are tried, a change in the store and a direct refresh, and
    // neither may build a panel again.
    storeSpots(2);
    settle();
    scene->refresh();
    EXPECT_EQ(scene->panel(), nullptr) << "nothing is built after the end";
    EXPECT_TRUE(scene->clones().empty());
}

}  // namespace
}  // namespace kettlemoor::testing
