/*
 * Steps the clones' games by hand against a fake world and checks when tag, the train and the
 * dance start, how their rounds run and how they end. A test adds clones and sets switches on the
 * fake, starts a game directly or lets its time come, then advances the clock with ticks. Random
 * choices are taken from values the test queues in the fake, so the chaser and the distances are
 * known beforehand. Setting the next game's time to 1e9 keeps a second game from starting by
 * itself in the middle of a test.
 */
#include <gtest/gtest.h>

#include "FakeCloneWorld.hpp"
#include "Kettlemoor/App/Clones/CloneBehaviour.hpp"

using namespace kettlemoor;
using clonetest::FakeCloneWorld;
using State = MeadowWalk::State;

namespace {

struct CloneGamesTest : ::testing::Test {
    FakeCloneWorld fake;
    std::optional<CloneBehaviour> behaviour;

    // Builds the behaviour on first use and returns the same games object from then on, so a test
    // can fill the fake world before anything reads it.
    CloneGames& games() {
        if (!behaviour) behaviour.emplace(fake.world());
        return behaviour->games();
    }
    // Moves the clock before stepping, so the step sees the new time and a length that matches it.
    // The point at (5000, 5000) is far from where the clones stand.
    void tick(double dt = 0.1) {
        games();
        fake.now += dt;
        behaviour->step({fake.now, dt, {5000, 5000}, std::nullopt, true, false});
    }
};

}  // namespace

TEST_F(CloneGamesTest, NoGameStartsByItselfWhileBothAreSwitchedOff) {
    fake.add("a", 300);
    fake.add("b", 500);
    games().gameAt = fake.now;
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_FALSE(games().running());
    // With both switches off the due time is left as it was, even though two seconds of ticks have
    // passed it.
    EXPECT_EQ(games().gameAt, 1000);

    fake.switches.train = true;  // the train needs the buddy, so it falls back to tag, which is off
    tick();
    EXPECT_FALSE(games().running());
    // A failed try is put off: the next one is due 210 seconds later instead of at the next tick.
    EXPECT_DOUBLE_EQ(games().gameAt, fake.now + 120 + 90);
    fake.switches.tag = true;
    fake.now = games().gameAt;
    fake.rolls = {0, 0.9 /* coin: the train first */};
    tick();
    ASSERT_TRUE(games().tagRound());
}

TEST_F(CloneGamesTest, TagWithTwoPlayersPassesTheRoleOnButNeverStraightBack) {
    fake.switches.tag = true;
    CloneBody& a = fake.add("a", 300);
    CloneBody& b = fake.add("b", 345);  // within 0.8 * 40 + 14 = 46 of a
    games().gameAt = 1e9;
    fake.rolls = {0.2};  // the chaser: a
    ASSERT_TRUE(games().startTag(fake.now));
    EXPECT_EQ(games().tagRound()->it, "a");
    EXPECT_EQ(fake.popped("!"), std::vector<std::string>{"a"});
    ASSERT_TRUE(fake.itMark);

    b.think = 1e9;  // b stays put
    // Nine ticks make 0.9 seconds. The next one, of 0.11, brings the round to 1.01 seconds,
    // clearly past the first second without hanging on rounding at exactly 1.
    for (int i = 0; i < 9; ++i) tick();
    EXPECT_EQ(games().tagRound()->it, "a") << "no catch in the first second";
    tick(0.11);
    ASSERT_EQ(games().tagRound()->it, "b");
    EXPECT_EQ(games().tagRound()->immune, "a");
    EXPECT_DOUBLE_EQ(games().tagRound()->runAt, fake.now + 1);
    EXPECT_EQ(b.walk.state, State::hop);

    a.think = 1e9;
    // Waits out the new chaser's one-second pause, which ends at runAt, so the next tick really
    // lets b chase.
    fake.now += 1;
    b.think = 0;
    b.walk = MeadowWalk{.x = 345, .target = 345};  // landed from its hop
    // The two are 30 points apart, inside the reach of 46, so b would catch a at once if a were
    // not immune.
    a.walk.x = a.walk.target = 375;                // within reach
    tick();
    EXPECT_EQ(games().tagRound()->it, "b") << "the immune one is not caught back";
    EXPECT_EQ(b.walk.target, 375) << "but still chased";
    EXPECT_EQ(b.walk.speed, 150);
}

TEST_F(CloneGamesTest, TagEndsWithOnePlayerLeftAndTheRestSitDown) {
    fake.switches.tag = true;
    CloneBody& a = fake.add("a", 300);
    CloneBody& b = fake.add("b", 700);
    // A lent clone is no player: once b is held, a counts as the last one left although this clone
    // is still there. It is also missing from the save.
    fake.add("lent", 900).lent = true;
    games().gameAt = 1e9;
    ASSERT_TRUE(games().startTag(fake.now));
    b.held = true;
    fake.rolls = {0.25};
    tick();
    EXPECT_FALSE(games().running());
    EXPECT_EQ(fake.itMark, std::nullopt);
    EXPECT_EQ(a.walk.state, State::sit);
    EXPECT_DOUBLE_EQ(a.sitUntil, fake.now + 7);
    EXPECT_EQ(a.think, a.sitUntil);
    EXPECT_EQ(fake.saves, (std::vector<std::vector<std::string>>{{"a", "b"}}));
}

TEST_F(CloneGamesTest, PlayersNearTheChaserFleeAndDodgeWhenCornered) {
    fake.switches.tag = true;
    CloneBody& c = fake.add("c", 700);
    CloneBody& open = fake.add("open", 600);
    CloneBody& cornered = fake.add("cornered", 950);
    CloneBody& far = fake.add("far", 100);
    games().gameAt = 1e9;
    fake.rolls = {0};  // the chaser: c
    ASSERT_TRUE(games().startTag(fake.now));
    for (CloneBody* p : {&open, &cornered, &far}) p->think = 0;
    c.think = 1e9;
    fake.roll = 0.5;  // flee 170, ground +0
    tick(0.01);
    // It stands 100 points left of the chaser and runs 170 further away: 600 - 170 = 430.
    EXPECT_EQ(open.walk.target, 430);
    // Running right would need 950 + 170 = 1120, beyond its side's end, so it goes 170 past the
    // chaser instead: 700 - 170 = 530.
    EXPECT_EQ(cornered.walk.target, 530) << "30 points left on its side: past the chaser";
    EXPECT_EQ(open.walk.speed, 120);
    // At 600 points from the chaser it sees no need to run.
    EXPECT_EQ(far.walk.state, State::idle);
}

TEST_F(CloneGamesTest, StartingAGameThatCannotRunSaysWhy) {
    fake.switches.tag = fake.switches.train = true;
    fake.add("a", 300);
    games().startGame(true);
    games().startGame(false);
    EXPECT_EQ(fake.said, (std::vector<std::string>{"술래잡기는 복제 친구가 두 명 있어야 해요",
                                                   "기차놀이는 커서 친구가 나와 있어야 해요"}));
    // Both refusals count here; the train that does start below adds no further line. One clone is
    // enough for a train, while tag needs two.
    EXPECT_EQ(fake.hurried, 2);
    fake.buddy = desktop::Point{150, 50};
    games().startGame(false);
    EXPECT_TRUE(games().trainRound());
    EXPECT_EQ(fake.said.size(), 2u);
}

TEST_F(CloneGamesTest, TrainLinesUpNearestFirstAndFollowsTheBuddysTrail) {
    fake.switches.train = true;
    fake.add("far", 500);
    fake.add("near", 200);
    // The widest car sets the spacing for the whole train: its 60 points and 4 more give the gap
    // of 64.
    fake.add("mid", 300, 0, {60, 50});
    games().gameAt = 1e9;
    fake.buddy = desktop::Point{100 + 100, 50};  // (100, 0) in the panel
    ASSERT_TRUE(games().startTrain(fake.now));
    const CloneGames::TrainRound& round = *games().trainRound();
    EXPECT_EQ(round.cars, (std::vector<std::string>{"near", "mid", "far"}));
    EXPECT_EQ(round.gap, 64);
    EXPECT_EQ(round.path.maxLength, 4 * 64 + 200);
    // The trail is laid from the last car to the buddy, so the cars have a path to follow before
    // the buddy has taken a step.
    EXPECT_EQ(round.path.points.front(), (desktop::Point{500, 0}));
    EXPECT_EQ(round.path.points.back(), (desktop::Point{100, 0}));

    // The buddy walks left; the first car closes in on 64 points behind it at up to 320 a second.
    fake.buddy = desktop::Point{100 + 50, 50};
    tick(0.1);
    CloneBody& near = fake.clone("near");
    // The car's place is 50 + 64 = 114, 86 points away, but 0.1 seconds at 320 a second allow 32,
    // so it gets from 200 to 168.
    EXPECT_EQ(near.walk.x, 200 - 32);
    EXPECT_TRUE(near.facingLeft);
    EXPECT_TRUE(near.running);
    EXPECT_EQ(near.walk.state, State::walk);

    // Losing the buddy ends the train: each of the three cars shows a heart and the places are
    // saved once.
    fake.buddy.reset();
    tick(0.1);
    EXPECT_FALSE(games().running());
    EXPECT_EQ(fake.popped("♥").size(), 3u);
    EXPECT_EQ(fake.saves.size(), 1u);
}

TEST_F(CloneGamesTest, DanceTurnsHopsAndSingsOnTheBeatForTenSeconds) {
    CloneBody& a = fake.add("a", 300);
    games().gameAt = 1e9;
    games().startDance(fake.now);
    tick(0.01);  // beat 0
    EXPECT_FALSE(a.facingLeft);
    EXPECT_EQ(a.walk.state, State::hop);
    EXPECT_EQ(fake.popped("♪").size(), 1u);
    // Lands the clone by hand, so that a hop seen at the next beat could not be left over from
    // this one.
    a.walk = MeadowWalk{.x = 300, .target = 300};
    tick(0.5);  // beat 1
    EXPECT_TRUE(a.facingLeft);
    EXPECT_EQ(a.walk.state, State::idle);
    tick(0.02);  // still beat 1
    tick(0.5);   // beat 2
    tick(0.5);   // beat 3
    tick(0.5);   // beat 4
    EXPECT_EQ(fake.popped("♪").size(), 2u);
    // The dance is 2.03 seconds old here. Eight more and the short tick bring it to 10.04, just
    // past its end.
    fake.now += 8;
    tick(0.01);
    EXPECT_FALSE(games().dance());
}
