#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

// A small palette for a pixel body, and colour folding for pictures that are already pixel art.
// Only opaque pixels (alpha exactly 255) take part; alpha bytes never change.
namespace kettlemoor::CustomSprite {

// A colour in CIE 1976 L*a*b*, D65 white.
struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;

    Lab() = default;
    // The colour of sRGB bytes.
    Lab(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // The component-wise mean; (0, 0, 0) for an empty list.
    static Lab mean(const std::vector<Lab>& values);
    // Back to sRGB bytes, clamped to the gamut.
    std::array<std::uint8_t, 3> rgb() const;

    friend bool operator==(const Lab&, const Lab&) = default;
};

// Repaints the opaque pixels with at most max(k, 1) palette colours lifted a little in contrast
// and saturation, one very dark colour for small dark details, and redrawn eyes. Gives the
// indexes of the dark and redrawn pixels, which later clean-up must leave alone.
std::set<int> quantize(Bitmap& bitmap, std::int64_t k);

// The number of distinct R, G, B colours among the opaque pixels.
std::int64_t colorCount(const Bitmap& bitmap);

// Folds each colour into the first more frequent representative colour within a distance of
// `within` (sum of the channel differences); a folded colour absorbs no others.
void mergeNearColors(Bitmap& bitmap, std::int64_t within);

}  // namespace kettlemoor::CustomSprite
