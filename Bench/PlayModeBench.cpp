// Play mode's share of one core: one tick at 60 a second with the star game on, a player walking
// to and fro (and, in the second case, flying on its moves) and every panel drawn, beside the idle buddy's tick lying still (two a second)
// measured in the same run. The counter "coreShare" is the time per tick times the ticks per
// second; play mode's budget is 4 % of one core.
#include <benchmark/benchmark.h>

#include "CoreShare.hpp"

#include "../Tests/Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"
#include "../Tests/Kettlemoor/App/Play/PlayWorld.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"

using namespace kettlemoor;

namespace {

void BM_IdleBuddyTickLyingStill(benchmark::State& state) {
    buddytest::BuddyRig rig;
    rig.idle = 600;  // asleep beside a still pointer
    rig.buddy->start();
    for (auto _ : state) rig.tickAfter(0.5);
    reportShare(state, 1.0 / 2);
}
BENCHMARK(BM_IdleBuddyTickLyingStill);

// A new round whenever one ends, so that stars float the whole time; the walker turns every 2 s.
// Play mode stays on between rounds, so only the first start dresses the player. A flyer holds up
// with the play moves on, so that it flies on every tank, its fuel bar drawn over its head, and
// presses up again whenever it stands.
void playTicks(benchmark::State& state, bool flying) {
    playtest::PlayWorld world(true);
    world.movesOpen = flying;
    StarGame stars(*world.play);
    stars.start(false, PlayMode::Source::buddy());  // dresses the player, once
    int ticks = 0;
    bool right = true;
    playtest::PlayWorld::key(Qt::Key_Right);
    for (auto _ : state) {
        if (!stars.isOn()) stars.start(false, PlayMode::Source::buddy());
        if (++ticks % 120 == 0) {
            playtest::PlayWorld::key(right ? Qt::Key_Right : Qt::Key_Left, false);
            right = !right;
            playtest::PlayWorld::key(right ? Qt::Key_Right : Qt::Key_Left);
        }
        if (flying && world.play->players().front().body.onGround) {
            playtest::PlayWorld::key(Qt::Key_Up, false);
            playtest::PlayWorld::key(Qt::Key_Up);
        }
        world.wait(PlayMode::tickInterval);
        // The panels paint what the tick moved; only the paints are delivered, as the window
        // system's focus events of the off-screen desktop would end play mode.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    reportShare(state, 1.0 / 60);
}

void BM_PlayTickWithStarsDrawn(benchmark::State& state) { playTicks(state, false); }
BENCHMARK(BM_PlayTickWithStarsDrawn);

void BM_PlayTickFlyingWithStarsDrawn(benchmark::State& state) { playTicks(state, true); }
BENCHMARK(BM_PlayTickFlyingWithStarsDrawn);

}  // namespace
