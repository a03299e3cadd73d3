#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// The error of the pixel-art reader: what() is the Korean message, shown to the user unchanged.
class ArtFailure : public std::runtime_error {
public:
    explicit ArtFailure(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
    friend bool operator==(const ArtFailure& a, const ArtFailure& b) { return std::string_view(a.what()) == b.what(); }
};

// Pixel art as text: a palette of one-character keys ("." is clear) to "#RRGGBB" colours and, per
// pose name, frames of 20 rows of 34 characters. This is the "frames.json" of drawn characters.
struct FrameArt {
    using Rows = std::vector<std::string>;
    using Palette = std::map<std::string, std::string>;
    using Poses = std::map<std::string, std::vector<Rows>>;

    struct FrameCount {
        int min;
        int max;
        bool contains(std::size_t count) const { return count >= std::size_t(min) && count <= std::size_t(max); }
    };

    Palette palette;
    Poses poses;

    static constexpr int width = 34;
    static constexpr int height = 20;
    static constexpr std::size_t maxColors = 16;
    // A drawing is about 10 KB; anything much larger is not one, and is refused before parsing.
    static constexpr std::size_t maxInputBytes = 1 << 20;

    friend bool operator==(const FrameArt&, const FrameArt&) = default;

    // Reads what a drawing program sends: text around the JSON object is ignored, rows a few
    // characters too short or long are fitted, short drawings are stood on the bottom row.
    // Throws ArtFailure with the user's message for anything else.
    static FrameArt parse(std::string_view data);

    // Pretty-printed JSON with sorted keys; parse reads it back unchanged. Empty if it cannot be
    // encoded.
    std::string json() const;

    // Seven frame lists in pose order (an absent pose gives an empty list); flipped mirrors
    // every frame left to right.
    std::vector<std::vector<Frame>> nativeFrames(bool flipped) const;

    // The native frames on the 68 x 40 canvas of custom characters, every pixel doubled; the
    // drawing brings its own animation, so nothing is added.
    std::vector<std::vector<Frame>> frames(bool flipped) const;

    // One 34 x 20 frame as a 68 x 40 frame, every pixel drawn as a 2 x 2 block. Pixels the frame
    // has no bytes for stay clear.
    static Frame doubled(const Frame& frame);

    // Art from RGBA frames in pose order (at most seven lists); nothing when they use more than
    // 16 colours. A frame shorter than 34 x 20 pixels reads as clear where it has no bytes.
    static std::optional<FrameArt> from(const std::vector<std::vector<Frame>>& frames);

    static std::string_view key(DogPose pose);
    static FrameCount frameRange(DogPose pose);
    static bool isDark(PixelColor color);
};

// The record form: "palette" and "poses", both required, without any of parse's checks.
void to_json(nlohmann::json& json, const FrameArt& art);
void from_json(const nlohmann::json& json, FrameArt& art);

namespace AsciiArt {

using Colors = std::map<char32_t, PixelColor>;

// The first character of every non-empty key to its colour ("#RRGGBB"; grey for anything else).
Colors colors(const FrameArt::Palette& palette);

// One 34 x 20 RGBA frame from text rows: empty lines are left out, at most 20 lines of at most
// 34 characters are read; a character without a colour is clear.
Frame rgba(std::string_view text, const Colors& colors);

}  // namespace AsciiArt

}  // namespace tessel
