#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// An opaque colour, components 0 ... 1.
struct PixelColor {
    double r = 0, g = 0, b = 0;
};
using PixelPalette = std::map<char, PixelColor>;

namespace PixelPicture {

// Pixel art from rows of characters, top row first: each character with a colour in the palette
// paints its pixel, any other (".") stays clear; the picture is as wide as the longest row.
// None when there is nothing to paint on (no rows, or only empty ones).
std::optional<tessel::RGBAImage> dots(const std::vector<std::string>& rows, const PixelPalette& palette);

// The butterfly's two wing frames (spread, raised), each made once; a frame that could not be
// painted is left out.
const std::vector<tessel::RGBAImage>& wings();
// A small wrapped parcel, made once.
const std::optional<tessel::RGBAImage>& bundle();

// A copy of a frame facing the other way, drawn on demand with hard pixel edges.
SpriteImagePtr mirrored(const SpriteImagePtr& image);

}  // namespace PixelPicture
}  // namespace kettlemoor
