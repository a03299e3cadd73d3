/*
 * Runs PlayMode as a whole inside PlayWorld, which supplies the queue, the settings store and a
 * log of what play mode asks of its surroundings. A test starts play, sends keys to the panel and
 * moves virtual time on with wait(), then reads the players' bodies or the recorded calls.
 * Settings are written through the store, before the start or in the middle of play. Nothing moves
 * until the time does, so each wait has to be long enough for the fall, walk or flight that is
 * checked next.
 */
#include <gtest/gtest.h>

#include "PlayWorld.hpp"

namespace kettlemoor {
namespace {

using playtest::PlayWorld;

TEST(PlayModeRun, TheCharacterLandsOnAWindowTopWalksAndEscGivesTheFocusBack) {
    PlayWorld world;
    PlayMode& play = *world.play;
    play.start(PlayMode::Source::buddy());
    ASSERT_TRUE(play.isPlaying());
    play.start(PlayMode::Source::buddy());  // a second start changes nothing
    // One entry of each kind proves that the second start neither stopped the games nor borrowed
    // the character again.
    EXPECT_EQ(world.log, (std::vector<std::string>{"click games stopped", "lent"}));
    ASSERT_NE(PlayWorld::panel(), nullptr);

    // Time enough to fall onto the window top at 400; the walk below is measured from this landing
    // at x 500.
    world.wait(2);
    const auto landed = play.player(0);
    ASSERT_TRUE(landed);
    EXPECT_DOUBLE_EQ(landed->minY(), 400);
    EXPECT_DOUBLE_EQ(landed->midX(), 500);
    EXPECT_TRUE(play.players()[0].body.onGround);

    PlayWorld::key(Qt::Key_Right);
    world.wait(0.5);
    PlayWorld::key(Qt::Key_Right, false);
    // Half a second of walking covers half of walkSpeed. The tolerance of 10 takes up the frames
    // at either end of the hold.
    EXPECT_NEAR(play.players()[0].body.x, 500 + 0.5 * PlayPhysics::walkSpeed, 10);

    PlayWorld::key(Qt::Key_Escape);
    // The key alone is not enough here: the queue has to run before play is seen to have ended.
    world.queue.runPending();
    EXPECT_FALSE(play.isPlaying());
    EXPECT_EQ(PlayWorld::panel(), nullptr);
    // Focus goes back to window 77 once, and the character is handed back at the height where it
    // stood.
    EXPECT_EQ(world.activated, (std::vector<std::uint32_t>{77}));
    ASSERT_TRUE(world.givenBackAt);
    EXPECT_DOUBLE_EQ(world.givenBackAt->y, 400);
    EXPECT_EQ(world.log.back(), "back");
}

TEST(PlayModeRun, ChangedScreensEndPlayWithoutTakingTheFocus) {
    PlayWorld world;
    world.play->start(PlayMode::Source::buddy());
    world.screensChanged.emit();
    EXPECT_FALSE(world.play->isPlaying());
    EXPECT_TRUE(world.activated.empty());
    world.play->end(true);  // nothing left to end
    // The list is still empty although end() was given true, so ending twice cannot pull the focus
    // to a window.
    EXPECT_TRUE(world.activated.empty());
}

TEST(PlayModeRun, WindowsAreReadAtMostTwiceASecondAndTheTickSlowsWhileNobodyMoves) {
    PlayWorld world;
    PlayMode& play = *world.play;
    int ticks = 0;
    const auto counting = play.ticked.connect([&](double) { ++ticks; });
    play.start(PlayMode::Source::buddy());
    PlayWorld::key(Qt::Key_Left);
    world.wait(3);
    EXPECT_GE(ticks, 170);
    // Two reads a second over 3 s make 6, and one more is allowed for the read at the start.
    EXPECT_LE(world.windowReads, 7);
    PlayWorld::key(Qt::Key_Left, false);
    world.wait(1);  // lands and stands still
    // Counting begins again once the body has come to rest, so the ticks of the fall and the walk
    // do not spoil the resting rate.
    ticks = 0;
    world.wait(2);
    // The extra one allows for a tick that falls on the edge of the 2 s.
    EXPECT_LE(ticks, static_cast<int>(2 / PlayMode::restInterval) + 1);
    play.end(false);
}

// A number asked for at the start wins over the stored setting in both directions; the setting
// decides when none is given.
TEST(PlayModeRun, TwoPlayersWhenTheSettingSaysSoOrWhenAsked) {
    struct Case {
        const char* name;
        bool setting;
        std::optional<int> asked;
        std::size_t players;
    };
    const Case cases[] = {
        {"setting off", false, std::nullopt, 1},
        {"setting on", true, std::nullopt, 2},
        {"asked for two", false, 2, 2},
        {"asked for one", true, 1, 1},
    };
    for (const Case& c : cases) {
        PlayWorld world;
        world.store->set(PlayMode::twoPlayerKey, c.setting);
        world.play->start(PlayMode::Source::buddy(), c.asked);
        EXPECT_EQ(world.play->players().size(), c.players) << c.name;
        // The index equal to the count is one past the last player and has to give an empty
        // result.
        EXPECT_EQ(world.play->player(c.players).has_value(), false) << c.name;
        world.play->end(false);
    }
}

// Both conditions must hold, and a switch that was never stored counts as on. An open plugin can
// therefore be switched off, but a stored switch cannot turn on moves whose plugin is closed.
TEST(PlayModeRun, TheMovesNeedTheirPluginAndTheirSwitch) {
    struct Case {
        const char* name;
        bool open;
        std::optional<bool> stored;
        bool on;
    };
    const Case cases[] = {
        {"open, switch unset", true, std::nullopt, true},
        {"open, switch on", true, true, true},
        {"open, switch off", true, false, false},
        {"closed, switch on", false, true, false},
    };
    for (const Case& c : cases) {
        PlayWorld world;
        world.movesOpen = c.open;
        if (c.stored) world.store->set(PlayMode::movesKey, *c.stored);
        EXPECT_EQ(world.play->movesOn(), c.on) << c.name;
    }
}

TEST(PlayModeRun, HoldingUpFliesUntilTheSwitchGoesOffMidFlight) {
    PlayWorld world;
    world.movesOpen = true;
    PlayMode& play = *world.play;
    play.start(PlayMode::Source::buddy());
    world.wait(2);
    ASSERT_TRUE(play.players()[0].body.onGround);
    PlayWorld::key(Qt::Key_Up);
    // Longer than the rise of the first jump, so the body has gone over to flying and has burnt
    // some fuel.
    world.wait(0.6);
    EXPECT_TRUE(play.players()[0].body.flying);
    EXPECT_LT(play.players()[0].body.fuel, PlayBody::fullFuel);
    // Up is still held here. The flight can end just because the switch is looked at during play
    // and not merely at the start.
    world.store->set(PlayMode::movesKey, false);
    world.wait(0.1);
    EXPECT_FALSE(play.players()[0].body.flying);
    PlayWorld::key(Qt::Key_Up, false);
    world.wait(2);
    EXPECT_TRUE(play.players()[0].body.onGround);
    // Exact equality holds because landing and standing bring the fuel to the full value, not near
    // it.
    EXPECT_EQ(play.players()[0].body.fuel, PlayBody::fullFuel);
    play.end(false);
}

TEST(PlayModeRun, WithoutAScreenNothingStarts) {
    PlayWorld world;
    PlayDesk desk;
    desk.queue = &world.queue;
    // An empty screen space leaves no place to play, so start() must return with play still off.
    desk.screens = [] { return desktop::ScreenSpace(); };
    desk.lend = [](const std::optional<std::string>&) { return PlayDesk::Lent{}; };
    PlayMode play(world.store, world.settings, world.customs, std::move(desk));
    play.start(PlayMode::Source::buddy());
    EXPECT_FALSE(play.isPlaying());
}

}  // namespace
}  // namespace kettlemoor
