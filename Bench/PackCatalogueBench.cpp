// What the user's own packs cost: reading them at the start, and the character picker's first
// open over the catalogue they join, with 1 pack and with the 32 the program reads at most. Each
// pack is drawn smooth at density 8, as an imported pet sheet is, with 56 frames and about
// 0.43 MB on disk. The start's case reports what the reading adds to resident memory at its
// peak (rise_MB) and what it leaves held (held_MB); read the rows of 32 against those of 1.
// The picker's first open builds the page on its characters tab with every cell's picture
// drawn anew and paints it once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <QImage>
#include <QPainter>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/ResidentRise.hpp"
#include "TesselCore/RGBAImage.hpp"
#include "ViewKit/Host/ViewHost.hpp"

#include "OffscreenApplication.hpp"

namespace {

using namespace kettlemoor;
namespace fs = std::filesystem;

constexpr int width = 272, height = 160;
const std::map<std::string, int> frameCounts{{"lying", 4}, {"slowWalk", 6}, {"walk", 6},   {"fastWalk", 6},
                                             {"run", 6},   {"sprint", 6},   {"exhausted", 6}, {"hungry", 6},
                                             {"special", 10}};

// A frame with a figure of speckled colour standing on the bottom edge, so that it compresses
// about as a drawn pet does.
std::string frame(std::uint32_t seed) {
    auto image = *tessel::RGBAImage::blank(width, height);
    std::uint32_t noise = seed * 2654435761u + 1;
    for (int y = 60; y < height; ++y) {
        for (int x = 90; x < 158; ++x) {
            noise = noise * 1664525u + 1013904223u;
            auto* pixel = &image.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(180 + (noise >> 28));
            pixel[1] = static_cast<std::uint8_t>(120 + (y - 60) / 4);
            pixel[2] = static_cast<std::uint8_t>(60 + (x - 90) / 4);
            pixel[3] = 255;
        }
    }
    return GPTPet::png(image);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The folder of the run's packs, removed at its end.
struct Written {
    fs::path root = fs::temp_directory_path() / ("kettlemoor-pack-bench-" + std::to_string(::getpid()));
    std::map<int, fs::path> packs;  // by count
    ~Written() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// A folder of n packs, written once per count for the whole run.
const fs::path& packsFolder(int n) {
    static Written written;
    if (const auto found = written.packs.find(n); found != written.packs.end()) return found->second;
    const fs::path root = written.root / std::to_string(n);
    for (int p = 0; p < n; ++p) {
        const std::string id = "pack-bench-" + std::to_string(p);
        nlohmann::json counts = frameCounts;
        const nlohmann::json manifest{{"version", 1}, {"id", id},    {"name", "팩 " + std::to_string(p)},
                                      {"density", 8}, {"smooth", true}, {"frames", counts}};
        writeFile(root / id / "pack.json", manifest.dump());
        std::uint32_t seed = static_cast<std::uint32_t>(p) * 1000;
        for (const auto& [key, count] : frameCounts) {
            for (int i = 0; i < count; ++i) writeFile(root / id / "frames" / (key + "-" + std::to_string(i) + ".png"), frame(++seed));
        }
    }
    return written.packs.emplace(n, root).first->second;
}

double diskMB(const fs::path& root) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    return static_cast<double>(bytes) / 1e6;
}

void PacksReadAtStart(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const fs::path& root = packsFolder(n);
    std::uint64_t rise = 0, held = 0;
    for (auto _ : state) {
        const std::uint64_t before = testsupport::statusBytes("VmRSS");
        std::vector<std::shared_ptr<const CharacterPack>> packs;
        rise = testsupport::residentRise([&] { packs = CharacterPack::loadAll(root); });
        const std::uint64_t after = testsupport::statusBytes("VmRSS");
        held = after > before ? after - before : 0;
        if (packs.size() != static_cast<std::size_t>(n)) state.SkipWithError("a pack did not read");
        benchmark::DoNotOptimize(packs);
    }
    state.counters["rise_MB"] = static_cast<double>(rise) / 1e6;
    state.counters["held_MB"] = static_cast<double>(held) / 1e6;
    state.counters["disk_MB_per_pack"] = diskMB(root) / n;
}

struct Opener final : AppOpener {
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view) override { return false; }
};

void PickerFirstOpen(benchmark::State& state) {
    offscreenApplication();
    const int n = static_cast<int>(state.range(0));
    const fs::path& root = packsFolder(n);
    const std::vector<AnimatedCharacterPtr> builtIn = OriginalCatalog::all();
    CustomCharacterStore customs;
    AppSettings settings(std::make_shared<platform::MemorySettingsStore>(), customs, std::nullopt);
    SpriteHolder sprites;
    Opener opener;
    platform::ManualQueue queue;
    QImage canvas(400, 3000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        // Packs as a start leaves them, and no picture of any cell drawn yet.
        std::vector<AnimatedCharacterPtr> catalogue = builtIn;
        for (auto& pack : CharacterPack::loadAll(root)) catalogue.push_back(std::move(pack));
        OriginalCatalog::replace(std::move(catalogue));
        PresetThumbs::sync(RenderStyle::pixel);
        PresetThumbs::sync(RenderStyle::auto_);
        state.ResumeTiming();

        DogPickerView page(settings, sprites, customs, GridColumns{3, 10, 8}, [] {}, [](const std::string&) {},
                           [](const std::string&) {}, [] {}, PickerTab::characters, std::nullopt,
                           DogPickerView::Desk{opener, root},
                           GPTPetFlow(PetSheetDialogs{}, root / "imported", root / "codex", opener,
                                      platform::WorkerPool::shared(), queue));
        viewkit::ViewHost host{[&] { return page.body(); }};
        host.setSize({400, 3000});
        host.rebuild();
        QPainter painter(&canvas);
        host.paint(painter);
    }
    OriginalCatalog::replace(builtIn);
}

}  // namespace

BENCHMARK(PacksReadAtStart)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PickerFirstOpen)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(5);
