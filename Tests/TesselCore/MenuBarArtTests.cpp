/*
 * Runs BarArt's steps on small frames whose results can be worked out by hand: finding the outline
 * colour on the rim, recolouring it for a dark bar, and scaling images. The colour tests draw
 * their frames as text through frameOf, while the scaling tests mostly fill bytes directly and
 * wrap them with RGBAImage::fromFrame. Sizes are passed beside the frame, because a Frame is a
 * flat run of RGBA bytes without a width.
 */
#include "TesselCore/MenuBarArt.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessel {
namespace {

// A frame from text rows: "." clear, "o" outline brown, "F" fur, "a" fur with alpha 1.
Frame frameOf(const std::vector<std::string>& rows) {
    // Rows are joined without padding, so they must be equally long and match the width a test
    // passes on. 'a' has the same RGB as 'o' and differs only in alpha, which lets it match the
    // outline colour when recoloured.
    Frame frame;
    for (const std::string& row : rows) {
        for (char c : row) {
            switch (c) {
                case 'o': frame.insert(frame.end(), {0x6E, 0x3C, 0x24, 255}); break;
                case 'F': frame.insert(frame.end(), {0xC2, 0x7A, 0x42, 255}); break;
                case 'a': frame.insert(frame.end(), {0x6E, 0x3C, 0x24, 1}); break;
                default: frame.insert(frame.end(), {0, 0, 0, 0}); break;
            }
        }
    }
    return frame;
}

// These repeat the bytes frameOf writes for 'o' and 'F'; change both together.
const PixelColor brown(0x6E, 0x3C, 0x24);
const PixelColor fur(0xC2, 0x7A, 0x42);

TEST(BarArt, OutlineColourIsTheCommonestRimColour) {
    // Fur fills most of the frame, but the rim is mostly outline.
    const Frame cat = frameOf({
        "ooooooooo",
        "oFFFFFFFo",
        "oFFFFFFFo",
        "oFFFFFFFF",
        "oFFFFFFFo",
        "oFFFFFFFo",
        "ooooooooo",
    });
    // Counting all pixels would pick fur, 36 to 27. On the rim there is a single fur pixel, at the
    // right edge of the fourth row, so brown wins.
    EXPECT_EQ(BarArt::outlineColor(cat, 9, 7), brown);
    // With no opaque pixel there is no rim to count, and black is the answer.
    EXPECT_EQ(BarArt::outlineColor(frameOf({"...", "...", "..."}), 3, 3), PixelColor(0, 0, 0));
    EXPECT_EQ(BarArt::outlineColor(frameOf({"...", ".F.", "..."}), 3, 3), fur);  // a lone pixel is rim
    EXPECT_EQ(BarArt::outlineColor(frameOf({"ooo", "oFo", "ooo"}), 3, 3), brown);
    EXPECT_EQ(BarArt::outlineColor(frameOf({"FFF", "FoF", "FFF"}), 3, 3), fur);  // the centre is inside
}

TEST(BarArt, DarkBarVariantRecoloursOnlyTheOutlineOnTheRim) {
    const Frame frame = frameOf({
        "oooo.",
        "oFoFa",
        "oooo.",
    });
    const Frame dark = BarArt::darkBarVariant(frame, brown, 5, 3);
    // Copies one pixel's four bytes, counted row by row: (2, 1) is pixel 7 and starts at byte 28.
    // The 5 is this frame's width.
    const auto pixel = [&](int x, int y) {
        const auto i = std::size_t(y * 5 + x) * 4;
        return Frame(dark.begin() + std::ptrdiff_t(i), dark.begin() + std::ptrdiff_t(i) + 4);
    };
    EXPECT_EQ(pixel(0, 0), (Frame{140, 134, 168, 255}));  // top row: rim even beside opaque pixels
    EXPECT_EQ(pixel(2, 1), (Frame{0x6E, 0x3C, 0x24, 255}));  // outline colour inside the figure stays
    EXPECT_EQ(pixel(1, 1), (Frame{0xC2, 0x7A, 0x42, 255}));
    EXPECT_EQ(pixel(4, 1), (Frame{140, 134, 168, 1}));  // alpha 1 is opaque; its alpha stays
    EXPECT_EQ(frame, frameOf({"oooo.", "oFoFa", "oooo."}));  // the input is untouched

    const Frame clear = frameOf({"...", "..."});
    // Nothing to recolour gives the input back: no opaque pixel, a height of 0 even though the
    // frame holds 60 bytes, or an empty frame with width 0.
    EXPECT_EQ(BarArt::darkBarVariant(clear, brown, 3, 2), clear);
    EXPECT_EQ(BarArt::darkBarVariant(frame, brown, 5, 0), frame);
    EXPECT_EQ(BarArt::darkBarVariant(Frame{}, brown, 0, 3), Frame{});
}

TEST(BarArt, DownsampleEndsAtTheTargetSize) {
    struct Case {
        int width, height;
    };
    // Eight times the target, twice the target, and smaller than the target, so the last has to be
    // enlarged.
    const Case cases[] = {{272, 160}, {68, 40}, {20, 12}};
    for (const Case& c : cases) {
        const Frame solid = [&] {
            Frame bytes;
            for (int i = 0; i < c.width * c.height; ++i) bytes.insert(bytes.end(), {200, 100, 50, 255});
            return bytes;
        }();
        const auto image = RGBAImage::fromFrame(solid, c.width, c.height, true);
        ASSERT_TRUE(image.has_value());
        const auto small = BarArt::downsample(*image, 34, 20);
        ASSERT_TRUE(small.has_value()) << c.width;
        EXPECT_EQ(small->width, 34);
        EXPECT_EQ(small->height, 20);
        // Averaging equal opaque pixels must give the same pixel. A border that mixed in clear
        // surroundings, or a rounding loss in any step, would show up here.
        for (std::size_t i = 0; i < small->bytes.size(); i += 4) {
            ASSERT_EQ(Frame(small->bytes.begin() + std::ptrdiff_t(i), small->bytes.begin() + std::ptrdiff_t(i) + 4),
                      (Frame{200, 100, 50, 255}))
                << c.width << " byte " << i;
        }
    }
    const auto image = RGBAImage::fromFrame(Frame(68 * 40 * 4, 255), 68, 40, true);
    EXPECT_FALSE(BarArt::downsample(*image, 0, 20).has_value());
}

// The sizes of one list are drawn as each alone: a narrower one goes on from where a wider
// one stopped halving, in whatever order the list names them.
TEST(BarArt, SeveralSizesAtOnceAreThoseDrawnOneByOne) {
    // The lists cover narrow first, wide first, a repeated size, three sizes out of order, and a
    // zero width that must yield an empty entry without disturbing its neighbour.
    const std::vector<std::pair<int, int>> cases[] = {
        {{34, 20}, {68, 40}}, {{68, 40}, {34, 20}}, {{34, 20}, {34, 20}}, {{17, 10}, {68, 40}, {34, 20}}, {{0, 20}, {34, 20}},
    };
    // The widths lie below, at and above the targets, some of them odd. The + 1 makes the height
    // odd for every width but 20 (272 gives 161), so halving does not come out even.
    for (const int width : {20, 68, 137, 272, 545}) {
        const int height = width * 160 / 272 + 1;
        Frame bytes;
        for (int i = 0; i < width * height; ++i) {
            // Neighbouring pixels differ and every third one is translucent, so a different
            // halving path would be likely to change the bytes. The casts wrap modulo 256.
            bytes.insert(bytes.end(), {std::uint8_t(i * 7), std::uint8_t(i / width * 13), std::uint8_t(i % 251), std::uint8_t(i % 3 ? 255 : 90)});
        }
        const auto art = RGBAImage::fromFrame(bytes, width, height, true);
        ASSERT_TRUE(art.has_value());
        for (const auto& sizes : cases) {
            const auto made = BarArt::downsampleEach(*art, sizes);
            // Results are matched to sizes by index, so the counts must agree before the loop
            // reads made[i].
            ASSERT_EQ(made.size(), sizes.size());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const auto alone = BarArt::downsample(*art, sizes[i].first, sizes[i].second);
                // Once both agree on having a value, testing alone is enough to dereference
                // made[i] as well.
                ASSERT_EQ(made[i].has_value(), alone.has_value()) << width << " to " << sizes[i].first;
                if (alone) {
                    EXPECT_EQ(made[i]->width, alone->width);
                    EXPECT_EQ(made[i]->height, alone->height);
                    EXPECT_EQ(made[i]->bytes, alone->bytes) << width << " to " << sizes[i].first;
                }
            }
        }
    }
}

TEST(BarArt, DrawingWithoutInterpolationKeepsHardEdges) {
    const Frame checker = frameOf({"oF", "Fo"});
    const auto image = RGBAImage::fromFrame(checker, 2, 2, false);
    const auto big = BarArt::draw(*image, 6, 6, BarArt::Interpolation::none);
    ASSERT_TRUE(big.has_value());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const auto i = std::size_t(y * 6 + x) * 4;
            // Each source pixel becomes a 3 x 3 block. Brown lies where x and y fall in the same
            // half: (2, 2) is brown, (3, 2) is fur.
            const PixelColor expected = (x < 3) == (y < 3) ? brown : fur;
            EXPECT_EQ(PixelColor(big->bytes[i], big->bytes[i + 1], big->bytes[i + 2]), expected) << x << "," << y;
        }
    }
    // Halving a 2 x 2 block averages it.
    const auto half = BarArt::draw(*RGBAImage::fromFrame(frameOf({"o.", ".."}), 2, 2, true), 1, 1,
                                   BarArt::Interpolation::high);
    // One opaque brown pixel and three clear ones, with colour stored multiplied by alpha: 110 / 4
    // = 27.5 gives 28, 60 / 4 = 15, 36 / 4 = 9, and 255 / 4 = 63.75 gives 64.
    EXPECT_EQ(half->bytes, (Frame{28, 15, 9, 64}));
}

}  // namespace
}  // namespace tessel
