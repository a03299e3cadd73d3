// The sprite cache of the default dog at pixel size 2 must build within 15 ms, and a look
// comparison that finds no change within 1 us; each beside a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/main/ProgramSeams.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace {

using namespace kettlemoor;

// Baseline: the drawing module painting the same dog's frames, which the cache starts from.
void BM_PaintDogFrames(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tessel::DogRenderer::frames(tessel::DogProfile::defaultDog()));
}
BENCHMARK(BM_PaintDogFrames)->Unit(benchmark::kMillisecond);

void BM_BuildDefaultDogCache(benchmark::State& state) {
    for (auto _ : state) {
        DogSpriteCache cache(tessel::DogProfile::defaultDog(), std::nullopt, 2, RenderStyle::auto_, std::nullopt);
        benchmark::DoNotOptimize(cache);
    }
}
BENCHMARK(BM_BuildDefaultDogCache)->Unit(benchmark::kMillisecond);

// Baseline: comparing two equal texts about as long as a profile's fields.
void BM_CompareEqualTexts(benchmark::State& state) {
    const std::string a(96, 'x');
    const std::string b = a;
    for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CompareEqualTexts);

void BM_CompareUnchangedLook(benchmark::State& state) {
    installProgramSeams();  // the wardrobe as the program has it
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    settings.outfits.set({{"dog", Outfit{"crown", std::nullopt, "bowtie", "#3EC48F", std::nullopt}}});
    const SpriteLook kept(settings);
    const SpriteLook fresh(settings);
    for (auto _ : state) benchmark::DoNotOptimize(kept == fresh);
}
BENCHMARK(BM_CompareUnchangedLook);

}  // namespace
