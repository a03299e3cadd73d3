// The still friend's tray picture: one second of the tray pulse (the character's frames played at
// the pace of the load, the text drawn into the picture) as a share of a core, beside one second
// of the buddy lying still in the same run. Cases: the CPU badge, whose number changes each second;
// the focus clock with its emoji, which ticks each second; the picture without text; and a desktop
// without a tray, which must cost nothing. "Afresh" draws every picture of the same second anew, as
// the tray did before its pictures were kept: the ratio shows what keeping them saves. "AtRest" is
// an idle machine: the character lies (a frame each 0.6 s) while the number moves between a few
// values, whose pictures are kept by text and frame. The counter "pictures" is how many pictures
// a second hands to the tray, each a repaint of its window: a new number waits for the next frame.
// A pose the tray has not shown before has its frames made then: SmoothFrameMade makes the small
// pictures of one frame of a shipped character's size (272 x 160) in one pass of halvings,
// SmoothFrameMadeSizeBySize as each size was made alone before; their ratio is the saving.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoreShare.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/App/StatusMenu/TrayPictures.hpp"
#include "Kettlemoor/App/StatusMenu/TrayPulse.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Platform/ManualQueue.hpp"
#include "TesselCore/Files/ResourcePath.hpp"
#include "TesselCore/MenuBarArt.hpp"

#include "OffscreenApplication.hpp"

namespace {

using namespace kettlemoor;
using namespace std::chrono_literals;

// The first shipped character, as a fresh user's tray shows it; none when the packs are missing.
std::shared_ptr<const DogSpriteCache> shippedSprites() {
    static const auto sprites = []() -> std::shared_ptr<const DogSpriteCache> {
        const auto packs = CharacterPack::loadAllIn({tessel::resourcePath("Packs")});
        if (packs.empty()) return nullptr;
        return std::make_shared<const DogSpriteCache>(*packs.front(), 1, RenderStyle::auto_);
    }();
    return sprites;
}

enum class Text { percent, focusClock, none };

enum class Load { running, atRest };

// Seconds of the pulse, the text as asked: running is a load of 50 to 59 % (the running pose, its
// frames quick), at rest one of 1 to 4 % (lying).
void trayPulse(benchmark::State& state, Text text, bool tray, bool afresh, Load load = Load::running) {
    offscreenApplication();
    const auto sprites = shippedSprites();
    if (!sprites) {
        state.SkipWithError("no shipped character packs (set KETTLEMOOR_RESOURCES to the build's bin/Resources)");
        return;
    }
    platform::ManualQueue queue;
    TrayPictures kept;
    int second = 0;
    std::int64_t pictures = 0;
    TrayPulse pulse{{
        .queue = queue,
        .cpu =  // the number changes, the pose stays
            [&second, load] { return load == Load::running ? 0.5 + second % 10 / 100.0 : 0.01 + second % 4 / 100.0; },
        .showPercent = [text] { return text == Text::percent; },
        .focusClock =
            [text, &second]() -> std::optional<std::string> {
                if (text != Text::focusClock) return std::nullopt;
                return "🍇 " + std::to_string(24 - second / 60 % 25) + ":" + std::to_string(10 + second % 50);
            },
        .draw =
            [&](const StatusFace& face) {
                ++pictures;
                benchmark::DoNotOptimize(afresh ? StatusMenuIcon::icon(face) : kept.icon(face));
                return true;
            },
        .trayShown = [tray] { return tray; },
    }};
    StatusFace still;
    still.tooltip = "브램블윅";
    pulse.show(sprites, still);
    for (auto _ : state) {
        ++second;
        queue.advance(1s);
    }
    reportShare(state, 1);
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures) / std::max(second, 1));
}

// A smooth frame as a pack of density 8 holds it, and the sizes the tray and the menus draw from.
tessel::RGBAImage packFrame() {
    constexpr int width = 272, height = 160;
    tessel::Frame bytes;
    bytes.reserve(width * height * 4);
    for (int i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), {std::uint8_t(i * 7), std::uint8_t(i / width), std::uint8_t(i % 251), 255});
    }
    return *tessel::RGBAImage::fromFrame(bytes, width, height, true);
}
const std::vector<std::pair<int, int>> smallSizes{{34, 20}, {68, 40}};

void SmoothFrameMade(benchmark::State& state) {
    const auto art = packFrame();
    for (auto _ : state) benchmark::DoNotOptimize(tessel::BarArt::downsampleEach(art, smallSizes));
}

void SmoothFrameMadeSizeBySize(benchmark::State& state) {
    const auto art = packFrame();
    for (auto _ : state) {
        for (const auto& [width, height] : smallSizes) benchmark::DoNotOptimize(tessel::BarArt::downsample(art, width, height));
    }
}

void LyingStill(benchmark::State& state) { buddyLyingStill(state); }
void WithCpuBadge(benchmark::State& state) { trayPulse(state, Text::percent, true, false); }
void WithFocusClock(benchmark::State& state) { trayPulse(state, Text::focusClock, true, false); }
void WithoutText(benchmark::State& state) { trayPulse(state, Text::none, true, false); }
void WithoutATray(benchmark::State& state) { trayPulse(state, Text::percent, false, false); }
void WithCpuBadgeAfresh(benchmark::State& state) { trayPulse(state, Text::percent, true, true); }
void WithFocusClockAfresh(benchmark::State& state) { trayPulse(state, Text::focusClock, true, true); }
void WithCpuBadgeAtRest(benchmark::State& state) { trayPulse(state, Text::percent, true, false, Load::atRest); }
void WithCpuBadgeAtRestAfresh(benchmark::State& state) { trayPulse(state, Text::percent, true, true, Load::atRest); }

}  // namespace

BENCHMARK(LyingStill);
BENCHMARK(WithCpuBadge);
BENCHMARK(WithFocusClock);
BENCHMARK(WithoutText);
BENCHMARK(WithoutATray);
BENCHMARK(WithCpuBadgeAfresh);
BENCHMARK(WithFocusClockAfresh);
BENCHMARK(WithCpuBadgeAtRest);
BENCHMARK(WithCpuBadgeAtRestAfresh);
BENCHMARK(SmoothFrameMade);
BENCHMARK(SmoothFrameMadeSizeBySize);
