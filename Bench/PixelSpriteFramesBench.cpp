// A pixel character's frame set is drawn once per save, from up to three bodies; one frame must
// cost one canvas buffer. The baseline only makes and copies the 31 output frames; each case reports
// the heap allocations it makes per frame ("allocations").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>

#include "Kettlemoor/Sprite/Making/PixelSpriteFrames.hpp"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace kettlemoor;
using namespace kettlemoor::CustomSprite;

// A rounded figure of two colours standing on the canvas's foot row.
Bitmap figure(std::uint8_t red) {
    Bitmap body(canvasWidth, canvasHeight);
    for (int y = 8; y <= 37; ++y) {
        for (int x = 18; x <= 49; ++x) {
            const int dx = x - 34;
            const int dy = y - 24;
            if (dx * dx + dy * dy > 15 * 15) continue;
            std::uint8_t* p = &body.px[4 * (static_cast<std::size_t>(y) * canvasWidth + x)];
            p[0] = y < 20 ? red : 90;
            p[1] = 120;
            p[2] = static_cast<std::uint8_t>(60 + x);
            p[3] = 255;
        }
    }
    return body;
}

const std::map<CustomSlot, Bitmap>& threeSlots() {
    static const std::map<CustomSlot, Bitmap> bodies{
        {CustomSlot::rest, figure(200)}, {CustomSlot::normal, figure(150)}, {CustomSlot::busy, figure(100)}};
    return bodies;
}

void reportAllocations(benchmark::State& state, long before, long framesPerIteration) {
    state.counters["allocations"] = benchmark::Counter(
        double(allocations - before) / double(state.iterations() * framesPerIteration));
}

void CopyThirtyOneFrames(benchmark::State& state) {
    const tessel::Frame frame = threeSlots().at(CustomSlot::normal).cgReady();
    const long before = allocations;
    for (auto _ : state) {
        std::vector<tessel::Frame> out(31, frame);
        benchmark::DoNotOptimize(out.data());
    }
    reportAllocations(state, before, 31);
}

void FrameSetOfThreeSlots(benchmark::State& state) {
    const long before = allocations;
    for (auto _ : state) benchmark::DoNotOptimize(frames(threeSlots(), true, state.range(0) != 0, 2));
    reportAllocations(state, before, 31);
}

void RenderOneFrame(benchmark::State& state) {
    const Bitmap& body = threeSlots().at(CustomSlot::busy);
    const RGBA outline = outlineColor(body);
    const Motion motion = motions(tessel::DogPose::run)[0];
    const long before = allocations;
    for (auto _ : state) benchmark::DoNotOptimize(render(body, motion, outline, true, 2));
    reportAllocations(state, before, 1);
}

}  // namespace

BENCHMARK(CopyThirtyOneFrames);
BENCHMARK(FrameSetOfThreeSlots)->Arg(0)->Arg(1);
BENCHMARK(RenderOneFrame);
