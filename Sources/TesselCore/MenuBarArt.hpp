#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace tessel {

// Preparing a character's frames for small, menu-bar-sized display. A pixel is opaque when its
// alpha is not 0; a rim pixel is an opaque one with a side neighbour that is clear or outside.
struct BarArt {
    BarArt() = delete;

    // The light lavender grey that replaces the outline on a dark menu bar.
    static constexpr std::array<std::uint8_t, 3> darkBarOutline{140, 134, 168};

    // The most frequent colour of the rim pixels; black when nothing is opaque.
    static PixelColor outlineColor(const Frame& frame, int width, int height);

    // A copy in which the outline-coloured rim pixels take darkBarOutline (alpha kept).
    static Frame darkBarVariant(const Frame& frame, PixelColor outline, int width, int height);

    // Halves the image while it is more than twice the target width, then draws it once at
    // exactly width x height, with high-quality interpolation; nothing for a zero size.
    static std::optional<RGBAImage> downsample(const RGBAImage& image, int width, int height);

    // Each width x height of the list downsampled as above, in the list's order; the halvings
    // that the sizes share are done once, so the pictures are those of one downsample each.
    static std::vector<std::optional<RGBAImage>> downsampleEach(const RGBAImage& image,
                                                               const std::vector<std::pair<int, int>>& sizes);

    enum class Interpolation { none, high };
    // The image drawn to fill a new width x height bitmap: nearest pixels for none, area
    // averaging when shrinking and linear blending when growing for high. Works on the
    // premultiplied bytes; nothing for a zero size.
    static std::optional<RGBAImage> draw(const RGBAImage& image, int width, int height, Interpolation quality);
};

}  // namespace tessel
