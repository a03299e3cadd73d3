#pragma once

#include <array>

#include "TesselCore/RGBAImage.hpp"

namespace tessel {

// The program's icon: the cheese tabby's first walking frame, cropped to what it paints and
// centred on a transparent square. Pixel art grows by whole pixels so that it stays sharp; at sizes
// smaller than the art it is averaged down.
struct AppIconArt {
    AppIconArt() = delete;

    // The icon theme's sizes the install ships, in pixels.
    static constexpr std::array sizes{16, 22, 24, 32, 48, 64, 128, 256};

    // A size x size image; nothing for a size below 1.
    static std::optional<RGBAImage> icon(int size);
};

}  // namespace tessel
