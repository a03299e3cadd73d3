// Sprite/Making holds the picture steps: decoding, cut-out, head box, pixel body, photo look.
#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

#include <algorithm>
#include <cstddef>

namespace kettlemoor {

namespace {

std::size_t byteCount(int width, int height) {
    return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)), px(byteCount(width, height), 0) {}

Bitmap::Bitmap(const tessel::RGBAImage& image) : Bitmap(image.width, image.height) {
    // Bytes that do not fill the picture cannot be drawn: the bitmap stays transparent.
    if (image.bytes.size() != px.size()) return;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        const unsigned alpha = image.bytes[i + 3];
        px[i + 3] = static_cast<std::uint8_t>(alpha);
        if (alpha == 0) continue;  // drawn premultiplied, a clear pixel has no colour
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned value = image.bytes[i + c];
            px[i + c] = static_cast<std::uint8_t>(alpha == 255 ? value : std::min(255u, value * 255 / alpha));
        }
    }
}

std::vector<std::uint8_t> Bitmap::cgReady() const {
    std::vector<std::uint8_t> out = px;
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned alpha = out[i + 3];
        if (alpha == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>(alpha * out[i + c] / 255);
    }
    return out;
}

tessel::RGBAImage Bitmap::image() const {
    return tessel::RGBAImage::fromFrame(cgReady(), width, height, true).value_or(tessel::RGBAImage{});
}

}  // namespace kettlemoor
