#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Persona.hpp"

namespace tessel {

// A character pack read from its folder: "pack.json" and "frames/<key>-<n>.png", checked and
// decoded into RGBA frames of 34 x density by 20 x density pixels.
struct PackArt {
    // Why a pack was refused: "<item>: <reason>", in English for pack authors.
    class Invalid : public std::runtime_error {
    public:
        explicit Invalid(const std::string& description) : std::runtime_error(description) {}
        std::string description() const { return what(); }
    };

    // Frame keys to read; every other pose, extra and take keeps an empty list. "walk" is
    // always read.
    using Keys = std::optional<std::set<std::string>>;

    std::string id;
    std::string displayName;
    std::optional<std::string> specialTitle;
    std::optional<std::string> previewBlurb;
    std::map<std::string, double> frameSeconds;
    std::vector<std::vector<Frame>> poseRGBA;                              // DogPose order
    std::map<ExtraMotion, std::vector<Frame>> extraRGBA;                   // the extras it has
    std::map<ExtraMotion, std::vector<std::vector<Frame>>> takeRGBA;       // takes .2, .3, .4
    std::optional<PersonaStyle> voice;
    std::vector<std::string> cries;
    std::map<std::string, std::vector<std::string>> sayLines;
    PixelColor outline;
    int density = 2;
    bool smooth = false;

    static constexpr std::size_t maxJSONBytes = 16384;
    static constexpr std::size_t maxPNGBytes = 65536;
    static constexpr std::size_t maxPacks = 32;
    static constexpr int maxTakes = 4;
    static constexpr std::size_t maxLines = 6;
    static constexpr std::size_t maxLineLength = 60;
    static constexpr int minDensity = 1;
    static constexpr int maxPixelDensity = 2;
    static constexpr int maxSmoothDensity = 8;

    // What a read keeps of the frames it decodes and checks: all of them, or only the first of
    // the walk, so that reading many packs holds one frame of each and not every frame at once.
    enum class Kept { all, firstWalk };

    // Reads and checks one pack folder; throws Invalid with the first problem found.
    explicit PackArt(const std::filesystem::path& folder, const Keys& keys = std::nullopt, Kept kept = Kept::all);

    // Every pack folder ("pack-" names, in name order, at most maxPacks) under root that reads;
    // each refused one is reported on standard error and listed in skipped().
    static std::vector<PackArt> loadAll(const std::filesystem::path& root, const Keys& keys = std::nullopt,
                                        Kept kept = Kept::all);
    // The folders the last loadAll refused, as "<name>: <description>". loadAll runs on one
    // thread at a time.
    static std::vector<std::string>& skipped();

    // The frame key of a take: the extra's own key for 0, else "<key>.<index + 1>".
    static std::string takeKey(ExtraMotion extra, int index);
    std::vector<std::string> lines(ExtraMotion extra, int variant) const;

    int pixelWidth() const { return 34 * density; }
    int pixelHeight() const { return 20 * density; }
    int artDensity() const { return density; }
};

}  // namespace tessel
