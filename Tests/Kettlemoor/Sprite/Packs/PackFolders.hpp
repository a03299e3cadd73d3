/*
 * Builds pack folders on disk for tests. withFrames extends the required poses in packPoses with
 * further frame counts, and writePack turns such a map into a pack.json and one PNG per frame. The
 * same map feeds both the manifest and the files, so the two agree unless a caller overrides the
 * manifest's frames.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::test {

// Every pose a pack must have, with the fewest frames each allows.
inline const std::map<std::string, int> packPoses{{"lying", 1}, {"slowWalk", 2}, {"walk", 2}, {"fastWalk", 2},
                                                  {"run", 2},   {"sprint", 2},   {"exhausted", 2}};

// Works on its own copy, so packPoses stays as it is. insert does not replace a key that is there:
// adding walk with 5 to packPoses still leaves walk at 2.
inline std::map<std::string, int> withFrames(std::map<std::string, int> base, const std::map<std::string, int>& more) {
    base.insert(more.begin(), more.end());
    return base;
}

// A pack folder under root whose frames are opaque squares, each frame's red telling its index;
// frames lists the count of every key.
inline std::filesystem::path writePack(const std::filesystem::path& root, const std::string& id, int density, bool smooth,
                                       const std::map<std::string, int>& frames,
                                       const nlohmann::json& more = nlohmann::json::object()) {
    nlohmann::json manifest{{"version", 1}, {"id", id}, {"name", "Test " + id}, {"density", density},
                            {"smooth", smooth}, {"frames", frames}};
    // Runs last so that a caller's top-level keys win, such as a name replacing the default one.
    manifest.update(more);
    const std::filesystem::path folder = root / id;
    writeFile(folder / "pack.json", manifest.dump());
    const int width = 34 * density, height = 20 * density;
    for (const auto& [key, count] : frames) {
        for (int n = 0; n < count; ++n) {
            auto frame = *tessel::RGBAImage::blank(width, height);
            // The square fills the lower left quarter. At density 2 that is columns 0 to 33 and
            // rows 20 to 39.
            for (int y = height / 2; y < height; ++y) {
                for (int x = 0; x < width / 2; ++x) {
                    auto* pixel = &frame.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
                    // The red value fits a byte up to frame 25, which gets 250; frame 26 would
                    // wrap to 4.
                    pixel[0] = static_cast<std::uint8_t>(10 * n), pixel[3] = 255;
                }
            }
            // Names count from 0, as in walk-0.png and special.2-1.png. writeFile makes the
            // folders on the way.
            writeFile(folder / "frames" / (key + "-" + std::to_string(n) + ".png"), GPTPet::png(frame));
        }
    }
    return folder;
}

}  // namespace kettlemoor::test
