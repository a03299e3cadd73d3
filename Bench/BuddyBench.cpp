// The cursor buddy's share of one core: one tick following a moving pointer (30 ticks a second)
// and one tick lying still (two a second), each beside a baseline measured in the same run. The
// counter "coreShare" is the time per tick times the ticks per second; the budgets are 3 % and
// 0.5 % of one core.
#include <benchmark/benchmark.h>

#include "CoreShare.hpp"

#include "../Tests/Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"
#include "Kettlemoor/App/Buddy/BuddyMath.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;

namespace {

// What any frame costs at the least: reading the pointer and placing a box beside it.
void BM_Baseline(benchmark::State& state) {
    BuddyRig rig;
    for (auto _ : state) {
        rig.pointer.x = rig.pointer.x > 900 ? 100 : rig.pointer.x + 3;
        benchmark::DoNotOptimize(BuddyMath::place({rig.pointer.x + 14, 300}, {68, 40}, rig.pointer, {0, 0, 1000, 800}));
    }
}
BENCHMARK(BM_Baseline);

void BM_TickFollowingAMovingPointer(benchmark::State& state) {
    BuddyRig rig;
    rig.buddy->start();
    for (auto _ : state) {
        rig.pointer.x = rig.pointer.x > 900 ? 100 : rig.pointer.x + 3;  // 90 points per second
        rig.tickAfter(1.0 / 30);
    }
    reportShare(state, 1.0 / 30);
}
BENCHMARK(BM_TickFollowingAMovingPointer);

void BM_TickLyingStill(benchmark::State& state) {
    BuddyRig rig;
    rig.idle = 600;  // asleep beside a still pointer
    rig.buddy->start();
    for (auto _ : state) rig.tickAfter(0.5);
    reportShare(state, 1.0 / 2);
}
BENCHMARK(BM_TickLyingStill);

}  // namespace
