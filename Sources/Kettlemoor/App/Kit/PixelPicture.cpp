/*
 * Builds small pictures from rows of characters: dots() looks each character up in a palette and
 * writes four bytes per pixel, while wings() and bundle() keep its results in function statics,
 * painted on first use and shared by later callers. mirrored() instead wraps an existing picture
 * and flips its pixels whenever the drawing function runs.
 */
#include "Kettlemoor/App/Kit/PixelPicture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kettlemoor::PixelPicture {

namespace {

std::uint8_t byte(double component) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

}  // namespace

std::optional<tessel::RGBAImage> dots(const std::vector<std::string>& rows, const PixelPalette& palette) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    auto image = tessel::RGBAImage::blank(static_cast<int>(width), static_cast<int>(rows.size()));
    if (!image) return std::nullopt;
    image->smooth = false;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const auto colour = palette.find(rows[y][x]);
            if (colour == palette.end()) continue;
            // Rows lie one after another at the full width, even where the text row is shorter: in
            // a picture 5 wide, x = 2 and y = 1 are at byte (5 + 2) * 4 = 28.
            auto* pixel = image->bytes.data() + (y * width + x) * 4;
            pixel[0] = byte(colour->second.r);
            pixel[1] = byte(colour->second.g);
            pixel[2] = byte(colour->second.b);
            pixel[3] = 255;
        }
    }
    return image;
}

const std::vector<tessel::RGBAImage>& wings() {
    static const std::vector<tessel::RGBAImage> frames = [] {
        const PixelPalette palette{{'w', {0.98, 0.62, 0.25}}, {'b', {0.25, 0.2, 0.2}}};
        const std::vector<std::vector<std::string>> pictures{
            {"ww.ww", "wwbww", ".wbw.", ".w.w."},
            {".w.w.", ".wbw.", "..b..", "....."},
        };
        std::vector<tessel::RGBAImage> painted;
        for (const auto& rows : pictures) {
            if (auto frame = dots(rows, palette)) painted.push_back(std::move(*frame));
        }
        return painted;
    }();
    return frames;
}

const std::optional<tessel::RGBAImage>& bundle() {
    static const std::optional<tessel::RGBAImage> picture =
        dots({"..t.t..", "...t...", ".bbbbb.", "bbbhbbb", "bbhbbbb", "bbbbbbb", ".bbbbb."},
             {{'b', {0.4, 0.44, 0.5}}, {'h', {0.66, 0.7, 0.76}}, {'t', {0.95, 0.76, 0.3}}});
    return picture;
}

SpriteImagePtr mirrored(const SpriteImagePtr& image) {
    return SpriteImage::drawn(image->width(), image->height(),
                              [image](int width, int height, Appearance appearance, Interpolation) {
                                  // Rendered without interpolation whatever the caller asks for.
                                  auto flipped = image->render(width, height, appearance, Interpolation::none);
                                  const auto rowBytes = static_cast<std::size_t>(flipped.width) * 4;
                                  for (std::size_t row = 0; row + rowBytes <= flipped.bytes.size(); row += rowBytes) {
                                      auto* left = flipped.bytes.data() + row;
                                      auto* right = left + rowBytes - 4;
                                      // Swaps whole pixels from both ends inwards: of 5 in a row,
                                      // 0 goes with 4 and 1 with 3, while the middle one stays.
                                      // Reversing single bytes would mix up the channels.
                                      for (; left < right; left += 4, right -= 4) std::swap_ranges(left, left + 4, right);
                                  }
                                  return flipped;
                              });
}

}  // namespace kettlemoor::PixelPicture
