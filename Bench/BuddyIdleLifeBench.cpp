// Idle life is asked on every tick of a resting buddy, so until an event is due it must cost no
// more than a few comparisons of stored times: the baseline is four such comparisons.
#include <benchmark/benchmark.h>

#include "../Tests/Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;

namespace {

void BM_FourStoredTimeComparisons(benchmark::State& state) {
    double times[4] = {270, 90, 60, 0};
    double now = 30;
    for (auto _ : state) {
        benchmark::DoNotOptimize(times);
        now += 1e-9;
        benchmark::DoNotOptimize(now >= times[0] || now >= times[1] || now >= times[2] || now >= times[3]);
    }
}
BENCHMARK(BM_FourStoredTimeComparisons);

// A buddy resting 30 s beside the pointer: the story, the play and the next perch are not due,
// there is no toy to visit.
void BM_IdleLifeWithNothingDue(benchmark::State& state) {
    BuddyRig rig;
    rig.buddy->start();
    const double start = rig.now();
    rig.buddy->idleLife(start + 20, {68, 40}, {0, 0, 1000, 800});  // the perch attempt of this minute
    double now = start + 30;
    for (auto _ : state) {
        now += 1e-9;
        rig.buddy->idleLife(now, {68, 40}, {0, 0, 1000, 800});
    }
}
BENCHMARK(BM_IdleLifeWithNothingDue);

}  // namespace
