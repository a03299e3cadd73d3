#pragma once

#include <benchmark/benchmark.h>

#include "../Tests/Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"

// The counter "coreShare": the time one iteration takes as a share of the seconds of the
// program's life it stands for.
inline void reportShare(benchmark::State& state, double secondsPerIteration) {
    state.counters["coreShare"] =
        benchmark::Counter(secondsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One second of the cursor buddy asleep beside a still pointer (its two ticks): the idle program
// that the other cases of a run are measured against.
inline void buddyLyingStill(benchmark::State& state) {
    kettlemoor::buddytest::BuddyRig rig;
    rig.idle = 600;
    rig.buddy->start();
    for (auto _ : state) {
        rig.tickAfter(0.5);
        rig.tickAfter(0.5);
    }
    reportShare(state, 1);
}
