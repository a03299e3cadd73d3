/*
 * Draws a square icon from the first walking frame of a preset cat. The frame is cropped to its
 * painted pixels, scaled to fit with its proportions kept, and centred on a blank square.
 * Enlarging uses whole factors so that pixels stay even, while shrinking resamples to the exact
 * size.
 */
#include "TesselCore/AppIconArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "TesselCore/Cat/CatRenderer.hpp"
#include "TesselCore/MenuBarArt.hpp"

namespace tessel {
namespace {

// The cheese tabby is the character a fresh start shows (the first shipped pack).
const CatProfile& iconCat() {
    for (const CatPreset& preset : CatProfile::presets()) {
        if (preset.id == "cheese-tabby") return preset.profile;
    }
    // Reached only when no preset has that id.
    return CatProfile::defaultCat();
}

// The walking frame cut to the box of its opaque pixels.
RGBAImage paintedFrame() {
    const Frame frame = CatRenderer::frames(iconCat())[static_cast<std::size_t>(DogPose::walk)].front();
    const int width = SpriteCanvas::width;
    const int height = SpriteCanvas::height;
    // The bounds start inverted, so the first painted pixel sets all four.
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (frame[static_cast<std::size_t>((y * width + x) * 4 + 3)] == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Both bounds are inclusive, hence the + 1: columns 3 to 22 make a width of 20.
    RGBAImage cut{maxX - minX + 1, maxY - minY + 1, {}, false};
    for (int y = minY; y <= maxY; ++y) {
        const auto row = frame.begin() + (y * width + minX) * 4;
        cut.bytes.insert(cut.bytes.end(), row, row + cut.width * 4);
    }
    return cut;
}

// Overwrites pixels, alpha included, without blending. The art must be no larger than the target
// in either direction.
void paste(const RGBAImage& art, RGBAImage& onto) {
    const int left = (onto.width - art.width) / 2;
    const int top = (onto.height - art.height) / 2;
    for (int y = 0; y < art.height; ++y) {
        std::copy_n(art.bytes.begin() + y * art.width * 4, art.width * 4,
                    onto.bytes.begin() + ((top + y) * onto.width + left) * 4);
    }
}

}  // namespace

std::optional<RGBAImage> AppIconArt::icon(int size) {
    auto square = RGBAImage::blank(size, size);
    if (!square) return std::nullopt;
    const RGBAImage art = paintedFrame();
    const int side = std::max(art.width, art.height);
    std::optional<RGBAImage> scaled;
    if (size >= side) {
        // For art of 20 by 15 and size 64 the factor is 3, giving 60 by 45, pasted at left 2 and
        // top 9.
        const int factor = size / side;
        scaled = BarArt::draw(art, art.width * factor, art.height * factor, BarArt::Interpolation::none);
    } else {
        // The longer side becomes exactly size, and a very thin side keeps at least one pixel.
        const auto shrunk = [&](int length) { return std::max(1, static_cast<int>(std::lround(double(length) * size / side))); };
        scaled = BarArt::downsample(art, shrunk(art.width), shrunk(art.height));
    }
    if (scaled) paste(*scaled, *square);
    return square;
}

}  // namespace tessel
