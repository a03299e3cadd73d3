#pragma once

#include <cstdint>
#include <string>

#include "TesselCore/Packs/PackArtPNG.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::test {

// A frame of the given size filled with one opaque colour, except for a clear first pixel row
// when marked, so the frame's placement shows.
inline tessel::Frame solidFrame(int width, int height, std::uint8_t red, std::uint8_t green = 0, std::uint8_t blue = 0) {
    tessel::Frame frame(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        frame[i] = red, frame[i + 1] = green, frame[i + 2] = blue, frame[i + 3] = 255;
    }
    return frame;
}

// The colour of a pixel as #RRGGBB plus alpha, for readable failure messages.
inline std::string pixelAt(const tessel::RGBAImage& image, int x, int y) {
    const auto* p = &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 4];
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X/%d", p[0], p[1], p[2], p[3]);
    return text;
}

// The width and height written in a PNG's header.
inline std::pair<int, int> pngSize(const std::string& bytes) {
    const auto at = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(bytes[i]) << 24 | static_cast<unsigned char>(bytes[i + 1]) << 16 |
                                static_cast<unsigned char>(bytes[i + 2]) << 8 | static_cast<unsigned char>(bytes[i + 3]));
    };
    if (bytes.size() < 24) return {0, 0};
    return {at(16), at(20)};
}

// The straight RGBA pixels of a PNG.
inline tessel::RGBAImage decodedPNG(const std::string& bytes) {
    const auto [width, height] = pngSize(bytes);
    tessel::RGBAImage image{width, height, {}, false};
    tessel::decodePNG(bytes, width, height, image.bytes);
    return image;
}

}  // namespace kettlemoor::test
