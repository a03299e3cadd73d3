/*
 * Runs the clones' behaviour tick by tick against a fake world that supplies the clock, the rolls
 * and the switches and records pops, saves, plays and delayed calls. A test adds clones and sets
 * up the world, lets tick() move the clock and step the behaviour, then checks the clone bodies
 * and the records. Queued rolls are used in order, so a changed number of rolls in the code shifts
 * the later choices. Setting think to 0 makes a decision due at once; a huge value holds decisions
 * off.
 */
#include <gtest/gtest.h>

#include "FakeCloneWorld.hpp"
#include "Kettlemoor/App/Clones/CloneBehaviour.hpp"

using namespace kettlemoor;
using clonetest::FakeCloneWorld;
using State = MeadowWalk::State;

namespace {

// Tests hold references to added bodies while they add more, so add must leave earlier ones in
// place. The behaviour is declared after the fake and is therefore destroyed before it.
struct CloneBehaviourTest : ::testing::Test {
    FakeCloneWorld fake;
    std::optional<CloneBehaviour> behaviour;

    // Built on first use, so a test can arrange the fake first, and built anew after a reset.
    CloneBehaviour& life() {
        if (!behaviour) behaviour.emplace(fake.world());
        return *behaviour;
    }
    // One tick with the pointer far from every clone, the panel on screen.
    std::optional<double> tick(double dt = 1.0 / 30, desktop::Point pointer = {5000, 5000},
                               std::optional<std::string> over = std::nullopt, bool visible = true) {
        // The clock moves before the step, so the behaviour sees the time at the end of the tick.
        fake.now += dt;
        return life().step({fake.now, dt, pointer, std::move(over), visible, false});
    }
};

}  // namespace

TEST_F(CloneBehaviourTest, WithMotionOffClonesNeitherDecideNorMoveButStillAnswerClicks) {
    fake.switches.moves = false;
    CloneBody& a = fake.add("a", 300);
    a.think = 0;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(tick(0.1), std::nullopt);
    EXPECT_EQ(a.walk, (MeadowWalk{.x = 300, .target = 300}));
    EXPECT_EQ(a.think, 0) << "no decision was taken";

    life().react(a, Reaction::jump, fake.now);
    EXPECT_FALSE(a.react) << "no reaction runs while still";
    ASSERT_EQ(fake.pops.size(), 1u);
    EXPECT_EQ(fake.pops[0].text, "♥");
    life().react(a, Reaction::dizzy, fake.now);
    EXPECT_EQ(fake.pops.back().text, "@");
}

TEST_F(CloneBehaviourTest, CloneSentToTheRugSitsOnArrivalThenStands) {
    // On screen; (200, 0) in the panel, where a 40 by 50 clone may stand in (220...380, 10...90).
    fake.rugFootprint = desktop::Rect{300, 50, 200, 100};
    CloneBody& a = fake.add("a", 300);
    a.think = 0;
    fake.rolls = {0.5 /* think */, 0.1 /* g: the rug */, 0.5, 0.5 /* spot */, 0.5 /* sit length */};
    tick();
    EXPECT_TRUE(a.sitOnArrival);
    // The rug's standing area starts at 220 and is 160 wide, so a roll of 0.5 gives 300; upwards,
    // 10 + 0.5 x 80 gives 50.
    EXPECT_EQ(a.walk.target, 300);
    EXPECT_EQ(a.groundTarget, 50);

    for (int i = 0; i < 40 && a.walk.state != State::sit; ++i) tick(0.1);
    ASSERT_EQ(a.walk.state, State::sit);
    EXPECT_FALSE(a.sitOnArrival);
    EXPECT_EQ(a.ground, 50);
    EXPECT_DOUBLE_EQ(a.sitUntil, fake.now + 10);

    // Decisions are put off, so standing up can come only from the sitting time running out.
    a.think = 1e9;
    // The next two ticks land 0.04 s before the end of the sit and 0.06 s after it.
    fake.now = a.sitUntil - 0.05;
    tick(0.01);
    EXPECT_EQ(a.walk.state, State::sit);
    tick(0.1);
    EXPECT_EQ(a.walk.state, State::idle);
}

TEST_F(CloneBehaviourTest, ThrownCloneReactsToItsLandingAndKeepsItsSpot) {
    struct Case { int bounces; double impact; std::string mark; };
    const Case cases[] = {{4, 100, "@"}, {2, 1600, "@"}, {2, 900, "♥"}};
    for (const auto& c : cases) {
        fake = FakeCloneWorld{};
        behaviour.reset();
        CloneBody& a = fake.add("a", 300);
        Fling fling;
        fling.position = {320, 0};
        fling.walls = {0, 0, 1000, 600};
        fling.bounces = c.bounces;
        fling.impact = c.impact;
        a.fling = fling;
        tick();
        EXPECT_FALSE(a.fling) << c.bounces;
        EXPECT_EQ(a.walk.x, 320) << c.bounces;
        EXPECT_EQ(fake.popped(c.mark), std::vector<std::string>{"a"}) << c.bounces;
        EXPECT_EQ(fake.saves, std::vector<std::vector<std::string>>{{"a"}}) << c.bounces;
    }
}

TEST_F(CloneBehaviourTest, WalkersBumpingOnOneLineHopAtMostOnceEveryFourSeconds) {
    CloneBody& a = fake.add("a", 300);
    // Clones 40 wide and 20 apart overlap, and opposite targets drive them together; far is close
    // in x but 200 higher.
    CloneBody& b = fake.add("b", 320);
    CloneBody& far = fake.add("far", 330, 200);  // another line
    a.walkTo(600, 0, 45);
    b.walkTo(0, 0, 45);
    tick();
    EXPECT_EQ(fake.popped("!"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a.walk.state, State::hop);
    EXPECT_EQ(far.walk.x, 330);

    for (int i = 0; i < 30; ++i) {  // three seconds of walking into each other again
        if (!a.inAir()) a.walkTo(600, 0, 45);
        if (!b.inAir()) b.walkTo(0, 0, 45);
        tick(0.1);
    }
    EXPECT_EQ(fake.popped("!").size(), 2u);
    // Jumps to the end of the wait; the pair is then put 5 apart, so the next tick can bump at
    // once.
    fake.now = a.bumpAfter;
    a.walkTo(600, 0, 45);
    b.walkTo(0, 0, 45);
    a.walk.x = 300;
    b.walk.x = 305;
    tick(0.01);
    EXPECT_EQ(fake.popped("!").size(), 4u);
}

TEST_F(CloneBehaviourTest, RestingPointerSendsTheNearestCloneRunningOnceInEightSeconds) {
    CloneBody& near = fake.add("near", 300);
    CloneBody& other = fake.add("other", 420);
    const desktop::Point pointer{100 + 400, 50 + 30};  // (400, 30) in the panel
    tick(0.1, pointer);
    EXPECT_EQ(near.walk.state, State::idle) << "the pointer has only just come";
    EXPECT_TRUE(near.facingLeft == false && other.facingLeft) << "idle clones near it turn to it";
    for (int i = 0; i < 6; ++i) tick(0.1, pointer);
    EXPECT_EQ(other.walk.state, State::idle) << "the nearest is within its width of the pointer";
    EXPECT_EQ(near.walk.state, State::idle);

    // While other stood 20 from the pointer, within its width of 40, nobody needed to run. Moving
    // it away makes near the closest, 100 off.
    other.walk.x = other.walk.target = 700;  // out of reach
    tick(0.1, pointer);
    ASSERT_EQ(near.walk.state, State::walk);
    EXPECT_TRUE(near.running);
    EXPECT_EQ(near.walk.target, 400);
    // The pointer is at height 30 and half the clone's height is 25, which leaves a ground of 5.
    EXPECT_EQ(near.groundTarget, 5);

    for (int i = 0; i < 20; ++i) tick(0.1, pointer);
    // Put back after 2 s, the clone has reason to run again; 4 s more make 6 since the first run,
    // and the last 3 s pass the 8.
    near.walk.x = near.walk.target = 300;
    near.ground = near.groundTarget = 0;
    for (int i = 0; i < 40; ++i) tick(0.1, pointer);
    EXPECT_EQ(near.walk.state, State::idle) << "not again within 8 s";
    for (int i = 0; i < 30; ++i) tick(0.1, pointer);
    EXPECT_EQ(near.walk.target, 400);
}

TEST_F(CloneBehaviourTest, PointerEnteringACloneGreetsItOnceInThreeSecondsWhileSocial) {
    CloneBody& a = fake.add("a", 300);
    a.walk.state = State::sit;
    a.napping = true;
    a.sitUntil = 1e9;
    tick(0.1, {400, 60}, "a");
    EXPECT_EQ(fake.popped("♥"), std::vector<std::string>{"a"});
    EXPECT_FALSE(a.napping);
    EXPECT_EQ(a.walk.state, State::hop);

    // The pointer has to leave first, as a greeting belongs to entering a clone, not to resting on
    // it.
    tick(0.1, {5000, 5000});
    tick(0.1, {400, 60}, "a");  // back within 3 s
    EXPECT_EQ(fake.popped("♥").size(), 1u);
    fake.now += 3;
    tick(0.1, {5000, 5000});
    tick(0.1, {400, 60}, "a");
    EXPECT_EQ(fake.popped("♥").size(), 2u);

    fake.switches.interacts = false;
    fake.now += 10;
    tick(0.1, {5000, 5000});
    tick(0.1, {400, 60}, "a");
    EXPECT_EQ(fake.popped("♥").size(), 2u);
}

TEST_F(CloneBehaviourTest, TimerSlowsWhenIdleAndAHiddenPanelEndsTheGameAndStopsIt) {
    fake.switches.tag = true;
    fake.add("a", 300);
    fake.add("b", 700);
    // Pushes the automatic game out of reach, so the one started below is the only one.
    life().games().gameAt = 1e9;
    EXPECT_EQ(tick(), 0.5);
    ASSERT_TRUE(life().games().startTag(fake.now));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tick(0.1), 1.0 / 30);  // the chaser's hop lands; it waits 1 s
    EXPECT_EQ(tick(1.0 / 30, {5000, 5000}, std::nullopt, false), std::nullopt);
    EXPECT_FALSE(life().games().running());
    EXPECT_EQ(fake.itMark, std::nullopt);
}

TEST_F(CloneBehaviourTest, MeetingsGreetChaseOrFollow) {
    CloneBody& a = fake.add("a", 300);
    CloneBody& b = fake.add("b", 400);
    life().meet(a, b, CloneRules::Meeting::greet, fake.now);
    EXPECT_FALSE(a.facingLeft);
    EXPECT_TRUE(b.facingLeft);
    EXPECT_EQ(fake.popped("♥"), (std::vector<std::string>{"a", "b"}));
    EXPECT_DOUBLE_EQ(b.think, fake.now + 4.5);

    a.walk = MeadowWalk{.x = 300, .target = 300};
    // b stands at the right edge, 1000 - 20 = 980, so fleeing to the right leaves its target there
    // and a runs to the same spot.
    b.walk = MeadowWalk{.x = 980, .target = 980};
    life().meet(a, b, CloneRules::Meeting::chase, fake.now);
    EXPECT_EQ(a.walk.target, 980);
    EXPECT_EQ(b.walk.target, 980) << "running away, but kept on screen";
    EXPECT_TRUE(b.running);

    a.walk = MeadowWalk{.x = 300, .target = 300};
    b.walk = MeadowWalk{.x = 400, .target = 400};
    life().meet(a, b, CloneRules::Meeting::follow, fake.now);
    EXPECT_EQ(a.following, "b");
    // Half of each width, 20 + 20, to the left of the leader and then 6 closer: 366.
    EXPECT_EQ(a.walk.target, 400 - 40 + 6);
}

TEST_F(CloneBehaviourTest, FollowerKeepsFollowingOnMostDecisionsAndLetsGoOfAMissingLeader) {
    CloneBody& a = fake.add("a", 300);
    fake.add("b", 600);
    a.following = "b";
    a.think = 0;
    // 0.5 goes to the next decision time and 0.3 keeps the clone following.
    fake.rolls = {0.5, 0.3};
    tick();
    EXPECT_EQ(a.walk.target, 600 - 40 + 6);
    EXPECT_EQ(a.following, "b");

    a.walk = MeadowWalk{.x = 300, .target = 300};
    a.following = "gone";
    a.think = 0;
    fake.rolls = {0.5, 0.95};  // then nothing to do
    tick();
    EXPECT_EQ(a.following, std::nullopt);
}

TEST_F(CloneBehaviourTest, ClonesPlayWithTheToyTheyReach) {
    fake.toy = ToyPick{"t", ToyKind::trampoline, {400, 50, 80, 40}};  // spot (300, 40) in the panel
    CloneBody& a = fake.add("a", 300, 40);
    a.toy = CloneBody::Toy{"t", ToyKind::trampoline};
    tick();
    EXPECT_EQ(a.walk.state, State::hop);
    EXPECT_EQ(a.walk.vy, 576);
    // The first bounce comes with the tick; the two later ones are kept as calls that the test
    // runs by hand.
    ASSERT_EQ(fake.later.size(), 2u);
    EXPECT_EQ(fake.popped("♪"), std::vector<std::string>{"a"});

    fake.later[0].second();
    EXPECT_EQ(fake.played.size(), 2u);
    a.held = true;
    fake.later[1].second();  // held by the pointer: no bounce
    EXPECT_EQ(fake.played.size(), 2u);
    a.held = false;
    a.stopWalk();
    // The delayed call outlives the behaviour here, so it must notice that its owner is gone
    // before touching a clone.
    behaviour.reset();
    fake.later[1].second();  // the clones are gone: nothing
    EXPECT_EQ(fake.played.size(), 2u);

    fake.toy = ToyPick{"c", ToyKind::cushion, {400, 50, 80, 40}};
    a.toy = CloneBody::Toy{"c", ToyKind::cushion};
    a.walk = MeadowWalk{.x = 330, .target = 330};  // 30 from the spot: too far to play
    tick();
    EXPECT_EQ(a.walk.state, State::idle);
    a.toy = CloneBody::Toy{"c", ToyKind::cushion};
    a.walk = MeadowWalk{.x = 310, .target = 310};
    tick();
    EXPECT_EQ(a.walk.state, State::sit);
    EXPECT_TRUE(a.napping);
}

TEST_F(CloneBehaviourTest, FreeCloneWalksToANearbyToysSpotOnlyWhileClonesInteract) {
    fake.toy = ToyPick{"t", ToyKind::ball, {400, 50, 80, 40}};  // spot (300, 40) in the panel
    CloneBody& a = fake.add("a", 600);
    a.think = 0;
    fake.rolls = {0.5 /* think */, 0.2 /* g: past the rug, to the toy */};
    tick();
    EXPECT_EQ(a.walk.target, 300);
    EXPECT_EQ(a.groundTarget, 40);
    ASSERT_TRUE(a.toy);
    EXPECT_EQ(a.toy->id, "t");

    fake.switches.interacts = false;
    // A blank body drops the walk and the toy of the first half; id and size must then be set
    // again.
    a = CloneBody{};
    a.id = "a";
    a.size = {40, 50};
    a.walk = MeadowWalk{.x = 600, .target = 600};
    // The same 0.2 now passes over the toy and ends in wandering: 600 + 220 = 820.
    fake.rolls = {0.5, 0.2, 1.0 /* wander 220 right */, 0.5};
    tick();
    EXPECT_FALSE(a.toy);
    EXPECT_EQ(a.walk.target, 820);
    EXPECT_EQ(a.walk.state, State::walk);
}
