// A cat look is redrawn whenever it changes: one render (31 pose frames and 8 bowl frames) must
// stay under half a millisecond; the baseline writes the same bytes with memset. Loading 32 valid
// pack folders at density 2 must stay under 50 ms; the baseline reads the same files without
// checking or decoding them, so the ratio shows the cost of the reader itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "TesselCore/Cat/CatRenderer.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Packs/PackArt.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t lookBytes = 39 * 2720;

void MemsetCatLookBytes(benchmark::State& state) {
    std::vector<unsigned char> buffer(lookBytes);
    for (auto _ : state) {
        std::memset(buffer.data(), static_cast<int>(state.iterations() & 0xFF), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void CatLook(benchmark::State& state) {
    const tessel::CatProfile& cat = tessel::CatProfile::presets()[static_cast<std::size_t>(state.range(0))].profile;
    for (auto _ : state) benchmark::DoNotOptimize(tessel::CatRenderer::render(cat));
}

// A cat frame doubled to 68 x 40, as a pack made from a pet sheet holds it.
std::string doubledPNG(const tessel::Frame& frame) {
    tessel::Frame big(68 * 40 * 4);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 68; ++x) std::memcpy(&big[std::size_t(y * 68 + x) * 4], &frame[std::size_t((y / 2) * 34 + x / 2) * 4], 4);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 68;
    image.height = 40;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, big.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, big.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// 32 packs of every pose (31 frames each, as the built-in cats have them), made once and
// removed when the program ends.
struct PackRoot {
    fs::path path;
    ~PackRoot() { fs::remove_all(path); }
};

const fs::path& packRoot() {
    static const PackRoot root{[] {
        std::string pattern = (fs::temp_directory_path() / "catbench-XXXXXX").string();
        const fs::path folder = ::mkdtemp(pattern.data());
        const auto& presets = tessel::CatProfile::presets();
        for (int p = 0; p < 32; ++p) {
            const std::string id = fmt::format("pack-cat-{:02}", p);
            const auto poses = tessel::CatRenderer::frames(presets[std::size_t(p) % presets.size()].profile);
            nlohmann::json manifest{{"version", 1}, {"id", id}, {"name", id}, {"frames", nlohmann::json::object()}};
            fs::create_directories(folder / id / "frames");
            for (tessel::DogPose pose : tessel::allCases<tessel::DogPose>()) {
                const std::string key(tessel::FrameArt::key(pose));
                const auto& frames = poses[static_cast<std::size_t>(pose)];
                manifest["frames"][key] = frames.size();
                for (std::size_t n = 0; n < frames.size(); ++n) {
                    std::ofstream(folder / id / "frames" / fmt::format("{}-{}.png", key, n), std::ios::binary) << doubledPNG(frames[n]);
                }
            }
            std::ofstream(folder / id / "pack.json") << manifest.dump();
        }
        return folder;
    }()};
    return root.path;
}

void ReadPackFiles(benchmark::State& state) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(packRoot())) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const fs::path& file : files) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            total += static_cast<std::size_t>(std::max<ssize_t>(0, ::read(fd, buffer.data(), buffer.size())));
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

void LoadThirtyTwoPacks(benchmark::State& state) {
    const fs::path& root = packRoot();
    for (auto _ : state) {
        const auto packs = tessel::PackArt::loadAll(root);
        if (packs.size() != 32) state.SkipWithError("a pack was refused");
        benchmark::DoNotOptimize(packs);
    }
}

}  // namespace

BENCHMARK(MemsetCatLookBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
// The default cat, the fluffy flat-faced persian and the chubby british shorthair.
BENCHMARK(CatLook)->Arg(0)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ReadPackFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(LoadThirtyTwoPacks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
