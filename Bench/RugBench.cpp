// The rug moves at 60 frames a second on the main thread. One cloth substep of the rug's 16 x 11
// sheet must stay under 0.3 ms; its baseline visits every link once and measures its length.
// One drawn frame of the rug at its default size (normal, 255 x 170 points, 1024 x 704
// pictures), with the dense mesh, the lighting and the shadows, must stay under 4 ms; its
// baseline clears the frame's supersample buffer once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Kettlemoor/App/RugCloth/ClothSheet.hpp"
#include "Kettlemoor/App/RugCloth/RugRasterizer.hpp"
#include "Kettlemoor/App/RugCloth/RugScene.hpp"

namespace {

using namespace kettlemoor;

// The rug's sheet held by an edge and dragged, so the tether and the buckling run too.
ClothSheet movingRug() {
    ClothSheet cloth(16, 11, 17, 0.4, {300, 200}, {0, 0, 1440, 900});
    cloth.grab({300, 200 + 5 * 17});
    for (int i = 0; i < 30; ++i) {
        cloth.drag({300 + 6 * 17, 240});
        cloth.substep(1.0 / 120);
    }
    return cloth;
}

void VisitEveryLink(benchmark::State& state) {
    const ClothSheet cloth = movingRug();
    for (auto _ : state) {
        double sum = 0;
        for (const ClothSheet::Link& link : cloth.links()) sum += (cloth.points()[link.b] - cloth.points()[link.a]).length();
        benchmark::DoNotOptimize(sum);
    }
}

void ClothSubstep(benchmark::State& state) {
    ClothSheet cloth = movingRug();
    const ClothSheet start = cloth;
    int i = 0;
    for (auto _ : state) {
        cloth.drag({300.0 + 6 * 17 + (i++ % 60), 240});
        cloth.substep(1.0 / 120);
        benchmark::DoNotOptimize(cloth.points().data());
        if (i % 600 == 0) {
            state.PauseTiming();
            cloth = start;
            state.ResumeTiming();
        }
    }
}

tessel::RGBAImage picture(int w, int h, std::uint8_t tone) {
    tessel::RGBAImage image{w, h, tessel::Frame(static_cast<std::size_t>(w) * h * 4), true};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + tone);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = tone;
            p[3] = 255;
        }
    return image;
}

void ClearSampleBuffer(benchmark::State& state) {
    std::vector<float> buffer(static_cast<std::size_t>(300 * 2) * 215 * 2 * 4);
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size() * sizeof(float));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

// range(0): 1 draws the real finish with its two shadows, 0 the plain one.
void DrawRugFrame(benchmark::State& state) {
    const bool real = state.range(0) == 1;
    const ClothSheet cloth = movingRug();
    RugMaterials materials;
    RugScene scene = RugScene::scene({1440, 900}, materials);
    RugScene::light(&scene, real);
    RugFaces faces{picture(1024, 704, 200), picture(1024, 704, 90), {}, {}};
    if (real) faces.contact = faces.wide = picture(1088, 768, 0);
    RugScene::dress(materials, faces, real, false);
    const RugMesh mesh = RugScene::mesh(cloth);
    const std::optional<RugMesh> shadowMesh = real ? std::optional(RugScene::shadowMesh(cloth)) : std::nullopt;
    RugRasterizer rasterizer(1, static_cast<int>(state.range(1)));
    ClothGrid dense;
    RugGeometry geometry;
    for (auto _ : state) {
        RugScene::dense(cloth.grid(), dense);
        RugScene::geometry(dense, {255, 170}, real, geometry);
        benchmark::DoNotOptimize(rasterizer.render(scene, materials, mesh, shadowMesh, geometry).image.bytes.data());
    }
}

}  // namespace

BENCHMARK(VisitEveryLink);
BENCHMARK(ClothSubstep);
BENCHMARK(ClearSampleBuffer);
BENCHMARK(DrawRugFrame)->Args({0, 2})->Args({1, 2})->Args({0, 1})->Unit(benchmark::kMillisecond);
