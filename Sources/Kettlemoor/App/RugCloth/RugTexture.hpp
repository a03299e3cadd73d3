#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// A picture prepared for the rug's renderer: the image and its halved copies, so a rug drawn
// smaller than its picture is sampled from a level near its drawn size instead of shimmering.
class RugTexture {
public:
    explicit RugTexture(const tessel::RGBAImage& image);

    int width() const { return levels_.front().width; }
    int height() const { return levels_.front().height; }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    const tessel::RGBAImage& level(int index) const { return levels_.at(index); }
    // The level whose width is nearest above the given number of pixels.
    int levelFor(double drawnWidth) const;

    // Four channels in one vector register: the renderer's arithmetic on texels and colours.
    using Texel = float __attribute__((vector_size(16)));

    // Bilinear, clamped to the edges; (u, v) with v from the picture's top; premultiplied
    // channels in [0, 1]. Inline: the renderer calls it for every sample it draws.
    __attribute__((always_inline)) Texel texel(int level, float u, float v) const {
        const Level& image = texels_[static_cast<std::size_t>(level)];
        const float x = std::clamp(u * image.fwidth - 0.5f, 0.0f, image.fwidth - 1);
        const float y = std::clamp(v * image.fheight - 0.5f, 0.0f, image.fheight - 1);
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const std::size_t dx = x0 + 1 < image.width ? 1 : 0;
        const std::size_t dy = y0 + 1 < image.height ? static_cast<std::size_t>(image.width) : 0;
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const Texel* p = image.texels.data() + static_cast<std::size_t>(y0) * image.width + x0;
        const Texel t00 = p[0], t10 = p[dx], t01 = p[dy], t11 = p[dy + dx];
        const Texel top = t00 + (t10 - t00) * fx;
        const Texel bottom = t01 + (t11 - t01) * fx;
        return top + (bottom - top) * fy;
    }
    std::array<float, 4> sample(int level, float u, float v) const {
        const Texel t = texel(level, u, v);
        return {t[0], t[1], t[2], t[3]};
    }

private:
    struct Level {
        int width = 0;
        int height = 0;
        float fwidth = 0;
        float fheight = 0;
        std::vector<Texel> texels;  // the level's bytes / 255, kept for fast sampling
    };
    std::vector<tessel::RGBAImage> levels_;
    std::vector<Level> texels_;
};

}  // namespace kettlemoor
