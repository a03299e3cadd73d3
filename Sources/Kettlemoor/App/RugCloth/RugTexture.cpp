/*
 * Builds a chain of halved copies of a picture down to one texel and keeps it twice under the same
 * level numbers, as bytes and as floats in [0, 1]. levelFor picks a number from the drawn width,
 * and sampling reads that level's floats.
 */
#include "Kettlemoor/App/RugCloth/RugTexture.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

// Every 2 x 2 block averaged (an odd last row or column is averaged with itself).
tessel::RGBAImage halved(const tessel::RGBAImage& image) {
    tessel::RGBAImage result;
    // A side of 1 stays 1 while the other shrinks: 5 by 1 becomes 2 by 1, then 1 by 1.
    result.width = std::max(1, image.width / 2);
    result.height = std::max(1, image.height / 2);
    result.smooth = image.smooth;
    result.bytes.resize(static_cast<std::size_t>(result.width) * result.height * 4);
    for (int y = 0; y < result.height; ++y) {
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < result.width; ++x) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            for (int k = 0; k < 4; ++k) {
                const auto at = [&](int px, int py) { return image.bytes[(static_cast<std::size_t>(py) * image.width + px) * 4 + k]; };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest, halves up: 1, 2, 2 and 1 sum to 6 and give 2.
                result.bytes[(static_cast<std::size_t>(y) * result.width + x) * 4 + k] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return result;
}

}  // namespace

RugTexture::RugTexture(const tessel::RGBAImage& image) {
    tessel::RGBAImage first = image;
    const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
    if (image.width <= 0 || image.height <= 0 || image.bytes.size() != expected) {
        // At least one level has to exist, since width() and height() read the front one
        // unchecked.
        first = {1, 1, tessel::Frame(4, 0), image.smooth};  // nothing usable: one transparent texel
    }
    levels_.push_back(std::move(first));
    while (levels_.back().width > 1 || levels_.back().height > 1) levels_.push_back(halved(levels_.back()));
    for (const tessel::RGBAImage& level : levels_) {
        Level& converted = texels_.emplace_back(Level{level.width, level.height, static_cast<float>(level.width),
                                                              static_cast<float>(level.height), {}});
        converted.texels.resize(static_cast<std::size_t>(level.width) * level.height);
        for (std::size_t i = 0; i < converted.texels.size(); ++i)
            for (int k = 0; k < 4; ++k) converted.texels[i][k] = level.bytes[i * 4 + k] * (1.0f / 255.0f);
    }
}

// With widths 1024, 512 and 256 a drawn width of 300 gives level 1, and 2000 gives level 0, the
// largest there is.
int RugTexture::levelFor(double drawnWidth) const {
    int level = 0;
    while (level + 1 < levelCount() && levels_[level + 1].width >= drawnWidth) ++level;
    return level;
}

}  // namespace kettlemoor
