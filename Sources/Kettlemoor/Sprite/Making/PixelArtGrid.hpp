#pragma once

#include <optional>
#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"

// Pictures that are already pixel art: enlarged sprites whose block grid is recognised and sampled
// back to one pixel per block, and small sprites placed on the canvas pixel for pixel.
namespace kettlemoor::CustomSprite {

// The block grid along one axis: block borders lie at offset + m * size, in picture pixels.
struct GridAxis {
    double size = 0;
    double offset = 0;
    friend bool operator==(const GridAxis&, const GridAxis&) = default;
};

// The block grid of an edge profile (entry i: the changes at boundary position i), or none when the
// edges line up on no grid of 6.0 to 96.0 pixels.
std::optional<GridAxis> gridPeriod(const std::vector<int>& edges);

// The sprite at one pixel per block, cropped to its visible pixels, outlined false; none when the
// picture is not pixel art or the sprite is not 8 to 40 high and at most 68 wide.
std::optional<Bitmap> pixelGrid(const Bitmap& bitmap);

// The part of the bitmap inside the box (which lies within it); outlined false.
Bitmap cropped(const Bitmap& bitmap, const OpaqueBox& box);

// A 68 x 40 canvas with the picture (at most 68 x 40) centred on it, its lowest visible row on the
// bottom row, doubled when it fits in 34 x 20; outlined true.
Bitmap placedPixelArt(const Bitmap& bitmap);

}  // namespace kettlemoor::CustomSprite
