// A photo-look character's pose images at pixel size 2 for two screen scales are built once per
// look change and must stay well under 50 ms; the baseline is the drawing module painting the
// default dog's frames, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QGuiApplication>

#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace {

using namespace kettlemoor;

// Fonts need the GUI application, made once and off screen.
void guiApplication() {
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// A cut-out as the store keeps it: an opaque oval with soft edges on a clear ground.
tessel::RGBAImage cutout(int width, int height, std::uint8_t tone) {
    tessel::RGBAImage image = *tessel::RGBAImage::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width / 2.0);
            const double dy = (y - height / 2.0) / (height / 2.0);
            const double inside = std::clamp((1 - (dx * dx + dy * dy)) * 20, 0.0, 1.0);
            const auto alpha = static_cast<std::uint8_t>(inside * 255);
            std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(alpha * ((x + tone) % 256) / 255);
            p[1] = static_cast<std::uint8_t>(alpha * ((y * 3) % 256) / 255);
            p[2] = static_cast<std::uint8_t>(alpha * tone / 255);
            p[3] = alpha;
        }
    return image;
}

void BM_PaintDogFrames(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tessel::DogRenderer::frames(tessel::DogProfile::defaultDog()));
}
BENCHMARK(BM_PaintDogFrames)->Unit(benchmark::kMillisecond);

void BM_PhotoPoseImages(benchmark::State& state) {
    guiApplication();
    RealSprite::Sources sources{{CustomSlot::rest, cutout(1024, 768, 40)},
                                {CustomSlot::normal, cutout(768, 1024, 120)},
                                {CustomSlot::busy, cutout(1024, 1024, 200)}};
    const RealSprite::Color outline = RealSprite::outlineColor(&sources.at(CustomSlot::normal));
    const RealSprite sprite(std::move(sources), {PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin},
                            false, true, outline);
    for (auto _ : state) benchmark::DoNotOptimize(sprite.poseImages(2, {1, 2}));
}
BENCHMARK(BM_PhotoPoseImages)->Unit(benchmark::kMillisecond);

}  // namespace
