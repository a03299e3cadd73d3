#pragma once

#include <cstdint>
#include <string_view>

#include "TesselCore/ArtGrid.hpp"

namespace tessel {

enum class PNGResult { ok, wrongImage, unreadable };

// Decodes the PNG in bytes into straight (not premultiplied) 8-bit RGBA, rows from the top, when
// its header says exactly width x height: the size is checked before any pixel is decoded, so a
// small file cannot make us allocate a huge bitmap. wrongImage for anything that is not such a
// PNG, unreadable for one whose compressed data is too short to hold the pixels its header
// claims (refused before they are set aside); colour profiles and gamma are not applied.
PNGResult decodePNG(std::string_view bytes, int width, int height, Frame& rgba);

}  // namespace tessel
