// A 12-megapixel photo made into a character: loaded at 2048 pixels on its longer side, its
// subject cut out by the segmentation and its head found, which must take under 2 s. The baseline
// is one graph-cut pass over the whole photo at its own size; the case must stay well under about
// that cost (one pass over 12 million pixels takes a few seconds on a CI machine). The photo is a
// person before stripes, or a close portrait as a camera takes it, whose face is found first and
// guides the cut.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Making/CameraPortraits.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Platform/LateModule.hpp"
#include "Vision/GrabCut.hpp"

namespace {

using namespace kettlemoor;

const bool modulesFound = (platform::LateModule::folder = BW_MODULES, true);

constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;

bool inEllipse(int x, int y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// A person (a face with hair, eyes and a mouth over a body) before stripes of four colours.
Bitmap personOnStripes() {
    using Colour = std::array<std::uint8_t, 3>;
    constexpr Colour stripes[] = {{200, 60, 60}, {230, 200, 80}, {60, 60, 200}, {220, 220, 220}};
    const auto grey = [](std::uint8_t level) { return Colour{level, level, level}; };
    Bitmap photo(photoWidth, photoHeight);
    for (int y = 0; y < photoHeight; ++y) {
        for (int x = 0; x < photoWidth; ++x) {
            Colour colour = stripes[x / 90 % 4];
            if (inEllipse(x, y, 2000, 2400, 700, 900)) colour = {40, 60, 160};
            if (inEllipse(x, y, 2000, 900, 330, 410)) colour = grey(60);
            if (inEllipse(x, y, 2000, 960, 280, 340)) colour = grey(190);
            if (inEllipse(x, y, 1880, 900, 65, 40) || inEllipse(x, y, 2120, 900, 65, 40)) colour = grey(50);
            if (inEllipse(x, y, 2000, 1160, 90, 32)) colour = grey(90);
            std::uint8_t* p = &photo.px[4 * (static_cast<std::size_t>(y) * photoWidth + x)];
            p[0] = colour[0], p[1] = colour[1], p[2] = colour[2], p[3] = 255;
        }
    }
    return photo;
}

void OneGrabCutPassAt12Megapixels(benchmark::State& state) {
    const Bitmap photo = personOnStripes();
    std::vector<vision::Seed> seeds(photo.px.size() / 4, vision::Seed::likelyForeground);
    for (int x = 0; x < photoWidth; ++x) {
        seeds[static_cast<std::size_t>(x)] = vision::Seed::background;
        seeds[static_cast<std::size_t>(photoHeight - 1) * photoWidth + x] = vision::Seed::background;
    }
    const vision::Picture picture{photo.width, photo.height, photo.px};
    for (auto _ : state) benchmark::DoNotOptimize(vision::grabCut(picture, seeds, 1));
}

// A close portrait before a window, softened, grained and saved as a JPEG of quality 35.
Bitmap closePortrait() {
    constexpr test::Colour skin{226, 184, 155, 255}, hair{52, 36, 28, 255}, shirt{50, 120, 70, 255};
    return test::photographed({"a window", photoWidth, photoHeight, test::Backdrop::window, skin, hair, shirt}).picture;
}

void cutOutAndFindTheHead(benchmark::State& state, const Bitmap& bitmap) {
    const tessel::RGBAImage photo = bitmap.image();
    for (auto _ : state) {
        const tessel::RGBAImage loaded = CustomSprite::downscale(photo, 2048);
        const auto cut = CustomSprite::checkedCutout(loaded, true, false);
        if (!cut) {
            state.SkipWithError("no subject found");
            break;
        }
        benchmark::DoNotOptimize(CustomSprite::headBox(cut->image, true));
    }
}

void CutoutAndHeadBoxOfA12MegapixelPhoto(benchmark::State& state) { cutOutAndFindTheHead(state, personOnStripes()); }

void CutoutAndHeadBoxOfA12MegapixelClosePortrait(benchmark::State& state) { cutOutAndFindTheHead(state, closePortrait()); }

}  // namespace

BENCHMARK(OneGrabCutPassAt12Megapixels)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CutoutAndHeadBoxOfA12MegapixelPhoto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CutoutAndHeadBoxOfA12MegapixelClosePortrait)->Unit(benchmark::kMillisecond)->Iterations(3);
