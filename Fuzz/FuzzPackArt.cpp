// Reads a pack folder made from the input: the first two bytes give the length of "pack.json",
// the rest is the content of every frame file the manifest asks for. The reader must refuse bad
// packs with PackArt::Invalid and never crash, hang or allocate without bound.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TesselCore/Packs/PackArt.hpp"

namespace {

namespace fs = std::filesystem;

// A pack folder in a temporary folder of its own, removed when the fuzzer exits.
struct Workspace {
    fs::path root;
    ~Workspace() { fs::remove_all(root); }
};

const fs::path& packFolder() {
    static const Workspace workspace{[] {
        std::string pattern = (fs::temp_directory_path() / "fuzzpack-XXXXXX").string();
        const fs::path root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "pack-fuzz" / "frames");
        return root;
    }()};
    static const fs::path folder = workspace.root / "pack-fuzz";
    return folder;
}

void write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t manifestSize = std::min<std::size_t>(std::size_t(data[0]) << 8 | data[1], size - 2);
    const std::string_view manifest(reinterpret_cast<const char*>(data) + 2, manifestSize);
    const std::string_view frame(reinterpret_cast<const char*>(data) + 2 + manifestSize, size - 2 - manifestSize);

    const fs::path& folder = packFolder();
    fs::remove_all(folder / "frames");
    fs::create_directories(folder / "frames");
    write(folder / "pack.json", manifest);
    write(folder / "frames" / "frame.data", frame);
    // Every frame file the manifest names is a hard link to the same bytes.
    const nlohmann::json parsed = nlohmann::json::parse(manifest, nullptr, false);
    if (parsed.is_object() && parsed.contains("frames") && parsed["frames"].is_object()) {
        for (const auto& [key, count] : parsed["frames"].items()) {
            if (!count.is_number_integer() || key.find('/') != std::string::npos || key.empty() || key.size() > 32) continue;
            const auto n = std::min<std::int64_t>(count.get<std::int64_t>(), 16);
            for (std::int64_t i = 0; i < n; ++i) {
                const fs::path name = folder / "frames" / (key + "-" + std::to_string(i) + ".png");
                (void)::link((folder / "frames" / "frame.data").c_str(), name.c_str());
            }
        }
    }
    try {
        const tessel::PackArt pack(folder);
        const std::size_t bytes = std::size_t(pack.pixelWidth()) * std::size_t(pack.pixelHeight()) * 4;
        for (const auto& frames : pack.poseRGBA) {
            for (const auto& f : frames) {
                if (f.size() != bytes) std::abort();
            }
        }
    } catch (const tessel::PackArt::Invalid&) {
    }
    return 0;
}
