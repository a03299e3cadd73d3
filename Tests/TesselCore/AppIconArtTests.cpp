#include "TesselCore/AppIconArt.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace tessel {
namespace {

struct Ink {
    int minX, maxX, minY, maxY;
    int count;
};

Ink inkOf(const RGBAImage& image) {
    Ink ink{image.width, -1, image.height, -1, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.bytes[static_cast<std::size_t>((y * image.width + x) * 4 + 3)] == 0) continue;
            ink = {std::min(ink.minX, x), std::max(ink.maxX, x), std::min(ink.minY, y), std::max(ink.maxY, y), ink.count + 1};
        }
    }
    return ink;
}

TEST(AppIconArt, EverySizeIsASquareWithTheCharacterCentredAndFillingItsWidth) {
    for (const int size : AppIconArt::sizes) {
        const auto icon = AppIconArt::icon(size);
        ASSERT_TRUE(icon) << size;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        const Ink ink = inkOf(*icon);
        ASSERT_GT(ink.count, 0) << size;
        // Centred within a pixel both ways, and the wide frame spans most of the square.
        EXPECT_LE(std::abs(ink.minX - (size - 1 - ink.maxX)), 1) << size;
        EXPECT_LE(std::abs(ink.minY - (size - 1 - ink.maxY)), 1) << size;
        EXPECT_GE(ink.maxX - ink.minX + 1, size * 2 / 3) << size;
    }
}

TEST(AppIconArt, LargeSizesKeepThePixelArtSharp) {
    // Grown by whole pixels, every pixel is a copy of an art pixel: a full-alpha pixel never
    // sits next to a half-transparent blend.
    const auto icon = AppIconArt::icon(256);
    ASSERT_TRUE(icon);
    for (std::size_t alpha = 3; alpha < icon->bytes.size(); alpha += 4) {
        EXPECT_TRUE(icon->bytes[alpha] == 0 || icon->bytes[alpha] == 255) << "pixel " << alpha / 4;
    }
}

TEST(AppIconArt, NoIconForASizeBelowOne) {
    EXPECT_FALSE(AppIconArt::icon(0));
    EXPECT_FALSE(AppIconArt::icon(-4));
}

}  // namespace
}  // namespace tessel
