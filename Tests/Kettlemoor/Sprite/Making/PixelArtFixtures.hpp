#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

// Working pictures built in the test: flat areas, patterned sprites and sprites enlarged to blocks.
namespace kettlemoor::test {

using Colour = std::array<std::uint8_t, 4>;

inline constexpr Colour clear{0, 0, 0, 0};
inline constexpr Colour magenta{255, 0, 255, 255};
inline constexpr Colour white{255, 255, 255, 255};
inline constexpr Colour black{0, 0, 0, 255};

inline Colour colourAt(const Bitmap& bitmap, int x, int y) {
    const auto i = 4 * (static_cast<std::size_t>(y) * bitmap.width + x);
    return {bitmap.px[i], bitmap.px[i + 1], bitmap.px[i + 2], bitmap.px[i + 3]};
}

inline void paint(Bitmap& bitmap, int x, int y, Colour colour) {
    const auto i = 4 * (static_cast<std::size_t>(y) * bitmap.width + x);
    for (std::size_t c = 0; c < 4; ++c) bitmap.px[i + c] = colour[c];
}

// Paints the w x h rectangle whose top-left pixel is (x, y).
inline void paintRect(Bitmap& bitmap, int x, int y, int w, int h, Colour colour) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) paint(bitmap, column, row, colour);
}

// Paints every pixel whose centre lies in the ellipse around (cx, cy) with half-axes rx and ry.
inline void paintEllipse(Bitmap& bitmap, double cx, double cy, double rx, double ry, Colour colour) {
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1) paint(bitmap, x, y, colour);
        }
    }
}

inline Bitmap filled(int width, int height, Colour colour) {
    Bitmap bitmap(width, height);
    paintRect(bitmap, 0, 0, width, height, colour);
    return bitmap;
}

// An opaque sprite in four far-apart colours in which every pixel differs from its four neighbours.
inline Bitmap patterned(int width, int height) {
    static constexpr std::array<Colour, 4> palette{
        {{220, 40, 40, 255}, {40, 180, 60, 255}, {40, 60, 220, 255}, {240, 220, 60, 255}}};
    Bitmap sprite(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) paint(sprite, x, y, palette[static_cast<std::size_t>((x + 2 * y) % 4)]);
    return sprite;
}

// The sprite drawn as blocks of `size` pixels whose borders lie at offset + m * size, with
// `margin` whole blocks of the background around it. A picture pixel belongs to the block of its
// centre.
inline Bitmap enlarged(const Bitmap& sprite, double size, double offset, int margin, Colour background = clear) {
    const int width = static_cast<int>(std::floor(offset + (sprite.width + 2 * margin) * size));
    const int height = static_cast<int>(std::floor(offset + (sprite.height + 2 * margin) * size));
    Bitmap picture = filled(width, height, background);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(std::floor((y + 0.5 - offset) / size)) - margin;
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(std::floor((x + 0.5 - offset) / size)) - margin;
            if (sx >= 0 && sx < sprite.width && sy >= 0 && sy < sprite.height) paint(picture, x, y, colourAt(sprite, sx, sy));
        }
    }
    return picture;
}

}  // namespace kettlemoor::test
