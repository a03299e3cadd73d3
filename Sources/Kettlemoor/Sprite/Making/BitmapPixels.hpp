#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

// Reading and writing the colour of one pixel of a working picture by its index.
namespace kettlemoor::bitmapPixels {

// The bytes hold exactly the picture's pixels, so every index below width x height is safe.
inline bool whole(const Bitmap& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 &&
           bitmap.px.size() == static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4;
}

inline std::array<std::uint8_t, 3> rgb(const Bitmap& bitmap, int index) {
    const auto* p = &bitmap.px[static_cast<std::size_t>(index) * 4];
    return {p[0], p[1], p[2]};
}

// R, G and B; alpha stays.
inline void setRGB(Bitmap& bitmap, int index, const std::array<std::uint8_t, 3>& colour) {
    std::copy(colour.begin(), colour.end(), bitmap.px.begin() + static_cast<std::ptrdiff_t>(index) * 4);
}

}  // namespace kettlemoor::bitmapPixels
