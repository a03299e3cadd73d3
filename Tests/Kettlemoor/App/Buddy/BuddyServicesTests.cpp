/*
 * Checks the calls by which other parts of the program borrow the buddy: lending it for play,
 * holding it for a sponsor, having it type along and letting it cheer. Each call is made on a rig
 * with a recording surface, and the test then looks at the mode, the tick interval and what is
 * shown. The shared rule is that a call may replace a free mode such as following or a story, but
 * leaves a buddy that is busy with the pointer alone.
 */
#include <gtest/gtest.h>

#include "CursorBuddyTestSupport.hpp"

using namespace kettlemoor;
using buddytest::BuddyRig;
using Mode = CursorBuddy::Mode;

namespace {

// The time between ticks while the buddy is held or typing.
constexpr double kBusy = 1.0 / 30;

struct StartedRig : BuddyRig {
    StartedRig() { buddy->start(); }
};

Mode hanging() { return Mode{Mode::Hang{Dangle{}, true, 0}}; }
Mode typing() { return Mode{Mode::Type{{0, 0, 200, 200}, {10, 10}, 0, false}}; }

}  // namespace

TEST(BuddyServices, LendingStopsTheBuddyAndGivingBackStartsItWithItsFeetThere) {
    StartedRig rig;
    ASSERT_TRUE(rig.buddy->running());
    const desktop::Rect drawn = rig.buddy->drawn();

    EXPECT_EQ(rig.buddy->lendForPlay(), drawn);
    EXPECT_TRUE(rig.buddy->playing());
    EXPECT_FALSE(rig.buddy->running());
    EXPECT_FALSE(rig.surface->visible());

    // Normally a settings change refreshes the buddy and could start it again. The loan has to
    // outlast that, or the buddy would appear twice while it is lent.
    rig.settingsChanged.emit();
    rig.run(1);
    EXPECT_FALSE(rig.buddy->running()) << "a refresh while lent keeps the buddy stopped";

    rig.buddy->giveBackFromPlay({300, 120});
    EXPECT_FALSE(rig.buddy->playing());
    EXPECT_TRUE(rig.buddy->running());
    EXPECT_TRUE(rig.surface->visible());
    // The point given back is the middle of the feet, so half the box width of 68 is taken off to
    // get the lower left corner.
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{300 - 34, 120}));

    rig.buddy->setPosition({600, 200});
    rig.buddy->giveBackFromPlay({300, 120});
    EXPECT_EQ(rig.buddy->position(), (desktop::Point{600, 200})) << "a second give-back changes nothing";
}

TEST(BuddyServices, LendingABuddyThatIsOffGivesNothingAndItStaysOff) {
    StartedRig rig;
    rig.motion.cursorBuddy.set(false);
    rig.buddy->refresh();
    ASSERT_FALSE(rig.buddy->running());

    // No place is returned, but the loan is still recorded, so the borrower can give back in the
    // same way. Giving back follows the setting and does not start a buddy that is off.
    EXPECT_EQ(rig.buddy->lendForPlay(), std::nullopt);
    EXPECT_TRUE(rig.buddy->playing()) << "still borrowed";
    rig.buddy->giveBackFromPlay({300, 120});
    EXPECT_FALSE(rig.buddy->playing());
    EXPECT_FALSE(rig.buddy->running());
}

TEST(BuddyServices, SponsorHoldOnlyTakesAFreeBuddy) {
    struct Case {
        const char* name;
        Mode mode;
        bool taken;
    };
    const Case cases[] = {
        {"following", Mode{}, true},
        {"playing in place", Mode{Mode::Act{BuddyGait::eat, 1e9}}, true},
        {"watching a butterfly", Mode{Mode::Story{ButterflyStory{{0, 0}, {10, 10}}, 0}}, true},
        {"reacting", Mode{Mode::React{Reaction::jump, 0}}, true},
        {"hanging from the pointer", hanging(), false},
        {"dropping", Mode{Mode::Drop{0, 0}}, false},
        {"flying", Mode{Mode::Fly{Fling{}}}, false},
        {"typing", typing(), false},
        {"already held", Mode{Mode::Sponsor{0}}, false},
    };
    for (const auto& c : cases) {
        StartedRig rig;
        // A butterfly is put up in every case, not just for the story, so that a taken buddy is
        // shown to clear it.
        rig.surface->showButterfly({}, nullptr);
        rig.buddy->setMode(c.mode);
        EXPECT_EQ(rig.buddy->holdForSponsor(), c.taken) << c.name;
        // The remaining checks describe a successful hold and do not apply to a refusal.
        if (!c.taken) continue;
        const auto* held = rig.mode<Mode::Sponsor>();
        ASSERT_TRUE(held) << c.name;
        EXPECT_EQ(held->since, rig.now()) << c.name;
        EXPECT_TRUE(rig.buddy->parked()) << c.name;
        EXPECT_EQ(rig.buddy->interval(), kBusy) << c.name;
        EXPECT_FALSE(rig.surface->butterfly) << c.name << ": a story ends";
    }

    StartedRig stopped;
    stopped.buddy->stop();
    EXPECT_FALSE(stopped.buddy->holdForSponsor()) << "not running";
}

TEST(BuddyServices, SponsorCheersOrReleasesOnlyWhileItStillHoldsTheBuddy) {
    StartedRig rig;
    ASSERT_TRUE(rig.buddy->holdForSponsor());
    EXPECT_TRUE(rig.buddy->isHeldForSponsor());
    rig.run(2);
    EXPECT_TRUE(rig.buddy->isHeldForSponsor()) << "the hold does not end by itself";

    rig.buddy->cheerForSponsor();
    const auto* cheer = rig.mode<Mode::Act>();
    ASSERT_TRUE(cheer);
    EXPECT_EQ(cheer->gait, BuddyGait::special);
    EXPECT_EQ(cheer->until, rig.now() + 1.5);
    EXPECT_FALSE(rig.buddy->isHeldForSponsor());

    StartedRig released;
    ASSERT_TRUE(released.buddy->holdForSponsor());
    released.buddy->releaseFromSponsor();
    EXPECT_TRUE(released.buddy->mode().is<Mode::Follow>());
    EXPECT_TRUE(released.buddy->parked());

    // Picked up meanwhile: the offer counts as interrupted and the calls change nothing.
    StartedRig picked;
    ASSERT_TRUE(picked.buddy->holdForSponsor());
    // Another mode takes over without telling the sponsor, so both later calls have to look at the
    // mode first; otherwise they would tear the buddy from the pointer.
    picked.buddy->setMode(hanging());
    EXPECT_FALSE(picked.buddy->isHeldForSponsor());
    picked.buddy->cheerForSponsor();
    picked.buddy->releaseFromSponsor();
    EXPECT_TRUE(picked.buddy->mode().is<Mode::Hang>());
}

TEST(BuddyServices, TypingWalksToTheNoteAndTakesEveryFurtherKey) {
    StartedRig rig;
    const desktop::Point home = rig.buddy->position();
    const desktop::Rect note{100, 500, 200, 180};

    rig.buddy->typeAlong(note);
    const auto* type = rig.mode<Mode::Type>();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->note, note);
    EXPECT_EQ(type->home, home);
    EXPECT_EQ(type->lastKey, rig.now());
    EXPECT_FALSE(type->back);
    EXPECT_TRUE(rig.buddy->parked());
    EXPECT_EQ(rig.buddy->interval(), kBusy);

    // On its way home, a key during a quiet spell sends it back to the note; home stays.
    rig.buddy->setMode(Mode{Mode::Type{note, home, rig.now(), true}});
    rig.queue.inner.clock().advance(3);
    rig.quiet = true;
    const desktop::Rect moved{120, 480, 200, 180};
    rig.buddy->typeAlong(moved);
    // Fetched again, because the earlier pointer led into a mode that has been replaced since.
    type = rig.mode<Mode::Type>();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->note, moved);
    EXPECT_EQ(type->home, home);
    EXPECT_EQ(type->lastKey, rig.now());
    EXPECT_FALSE(type->back);
}

TEST(BuddyServices, TypingIsIgnoredWhileQuietOrBusy) {
    StartedRig rig;
    // Quiet keeps typing from starting, but does not stop typing already under way, as the test
    // above shows.
    rig.quiet = true;
    rig.buddy->typeAlong({100, 500, 200, 180});
    EXPECT_TRUE(rig.buddy->mode().is<Mode::Follow>()) << "quiet";

    rig.quiet = false;
    rig.buddy->setMode(hanging());
    rig.buddy->typeAlong({100, 500, 200, 180});
    EXPECT_TRUE(rig.buddy->mode().is<Mode::Hang>()) << "busy";

    rig.buddy->setMode(Mode{Mode::Story{ButterflyStory{{0, 0}, {10, 10}}, rig.now()}});
    rig.surface->showButterfly({}, nullptr);
    rig.buddy->typeAlong({100, 500, 200, 180});
    EXPECT_TRUE(rig.mode<Mode::Type>()) << "a story gives way";
    EXPECT_FALSE(rig.surface->butterfly);
}

TEST(BuddyServices, CheerPlaysTheBestGaitTheCharacterHasWithHearts) {
    struct Case {
        const char* name;
        std::vector<BuddyGait> gaits;
        BuddyGait cheer;
    };
    const Case cases[] = {
        {"special first", {BuddyGait::walk, BuddyGait::eat, BuddyGait::special}, BuddyGait::special},
        {"else eat", {BuddyGait::walk, BuddyGait::eat}, BuddyGait::eat},
        {"else walk", {BuddyGait::walk, BuddyGait::run}, BuddyGait::walk},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        // The character is chosen before the start, which is why this test uses the plain rig and
        // not the one that starts by itself.
        rig.nextCut = buddytest::cutWith(c.gaits);
        rig.buddy->start();
        rig.surface->marks.clear();
        // The argument is the time at which the cheer ends, not its length, and is stored
        // unchanged.
        rig.buddy->cheer(rig.now() + 2.5);
        const auto* act = rig.mode<Mode::Act>();
        ASSERT_TRUE(act) << c.name;
        EXPECT_EQ(act->gait, c.cheer) << c.name;
        EXPECT_EQ(act->until, rig.now() + 2.5) << c.name;
        EXPECT_TRUE(rig.buddy->parked()) << c.name;
        EXPECT_EQ(rig.surface->marks, std::vector<std::string>{"♥"}) << c.name;
    }
}
