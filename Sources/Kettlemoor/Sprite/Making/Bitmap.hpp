#pragma once

#include <cstdint>
#include <vector>

#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The working picture of a custom character: straight (not premultiplied) sRGB RGBA bytes, rows
// from the top. Pixel (x, y) starts at byte 4 * (y * width + x); pixel indexes are y * width + x.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> px;
    // The figure brings its own outline (pixel art placed as drawn), so frames add none.
    bool outlined = false;

    Bitmap() = default;
    // A fully transparent bitmap of that size.
    Bitmap(int width, int height);
    // The picture's pixels un-premultiplied with truncating integer arithmetic; outlined false.
    explicit Bitmap(const tessel::RGBAImage& image);

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

    // px with colour premultiplied by alpha (truncating), the layout pictures are drawn from.
    std::vector<std::uint8_t> cgReady() const;
    // The premultiplied picture of these pixels.
    tessel::RGBAImage image() const;
};

}  // namespace kettlemoor
