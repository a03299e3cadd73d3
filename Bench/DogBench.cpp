// The dog's frames are all redrawn whenever a look changes: one profile's 31 pose frames, and one
// call of the extra motions, must each stay under half a millisecond. The baseline writes the
// same bytes with memset, so the ratio shows the cost of painting and colouring.
#include <benchmark/benchmark.h>

#include <cstring>

#include "TesselCore/Dog/DogExtras.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace {

constexpr std::size_t poseFrameBytes = 31 * 2720;
constexpr std::size_t extraFrameBytes = 8 * 2720;

void baseline(benchmark::State& state, std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    for (auto _ : state) {
        std::memset(buffer.data(), static_cast<int>(state.iterations() & 0xFF), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void MemsetPoseFrameBytes(benchmark::State& state) { baseline(state, poseFrameBytes); }
void MemsetExtraFrameBytes(benchmark::State& state) { baseline(state, extraFrameBytes); }

void PoseFrames(benchmark::State& state) {
    const tessel::DogProfile& dog = tessel::DogProfile::presets()[static_cast<std::size_t>(state.range(0))].profile;
    for (auto _ : state) benchmark::DoNotOptimize(tessel::DogRenderer::frames(dog));
}

void ExtraMotions(benchmark::State& state) {
    const tessel::DogProfile& dog = tessel::DogProfile::presets()[static_cast<std::size_t>(state.range(0))].profile;
    for (auto _ : state) benchmark::DoNotOptimize(tessel::DogExtras::byMotion(dog));
}

}  // namespace

BENCHMARK(MemsetPoseFrameBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
// The default dog (teddy-cut, the most stamps) and the large golden retriever.
BENCHMARK(PoseFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(MemsetExtraFrameBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ExtraMotions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
