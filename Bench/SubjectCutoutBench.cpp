// The subject cut-out runs on pictures of up to 2048 pixels on the longer side and must stay
// linear in the number of pixels, with one region able to cover the whole picture. Each case
// reports its fitted complexity over picture sides from 256 to 2048; the baseline touches every
// byte of the picture once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>

#include "Kettlemoor/Sprite/Making/PixelArtGrid.hpp"
#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"

namespace {

using namespace kettlemoor;

// A photo-like picture: a shaded backdrop and a large figure that covers most of it as one part.
tessel::RGBAImage figurePhoto(int side) {
    Bitmap picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &picture.px[4 * (static_cast<std::size_t>(y) * side + x)];
            const bool figure = x > side / 10 && x < side - side / 10 && y > side / 8;
            p[0] = figure ? static_cast<std::uint8_t>(40 + (x + y) % 30) : static_cast<std::uint8_t>(200 + x % 16);
            p[1] = figure ? 110 : 205;
            p[2] = figure ? 60 : static_cast<std::uint8_t>(210 - y % 16);
            p[3] = 255;
        }
    }
    return picture.image();
}

// A sprite of 30 x 20 pixels enlarged to blocks of at least 7 pixels, on magenta.
tessel::RGBAImage pixelArtOnMagenta(int side) {
    const double block = side / 36.0;
    Bitmap picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &picture.px[4 * (static_cast<std::size_t>(y) * side + x)];
            const int sx = static_cast<int>(x / block) - 3;
            const int sy = static_cast<int>(y / block) - 8;
            const bool sprite = sx >= 0 && sx < 30 && sy >= 0 && sy < 20;
            const int tone = (sx + 2 * sy) % 4;
            p[0] = sprite ? static_cast<std::uint8_t>(40 + 60 * tone) : 255;
            p[1] = sprite ? static_cast<std::uint8_t>(200 - 40 * tone) : 0;
            p[2] = sprite ? 60 : 255;
            p[3] = 255;
        }
    }
    return picture.image();
}

void TouchEveryByte(benchmark::State& state) {
    const auto image = figurePhoto(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(image.bytes.begin(), image.bytes.end(), 0u));
    state.SetComplexityN(state.range(0) * state.range(0));
}

void CutoutByFloodFill(benchmark::State& state) {
    const auto image = figurePhoto(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CustomSprite::checkedCutout(image, false, false));
    state.SetComplexityN(state.range(0) * state.range(0));
}

void CutoutOfPixelArt(benchmark::State& state) {
    const auto image = pixelArtOnMagenta(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CustomSprite::checkedCutout(image, false, true));
    state.SetComplexityN(state.range(0) * state.range(0));
}

}  // namespace

BENCHMARK(TouchEveryByte)->RangeMultiplier(2)->Range(256, 2048)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(CutoutByFloodFill)->RangeMultiplier(2)->Range(256, 2048)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(CutoutOfPixelArt)->RangeMultiplier(2)->Range(256, 2048)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
