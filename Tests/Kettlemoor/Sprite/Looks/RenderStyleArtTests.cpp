/*
 * Pins down how art becomes the bitmaps of a SpriteImage: BarImage makes the set of sizes for
 * pixel and smooth art, and RenderStyleArt converts one kind into the other or hands the image
 * back untouched. Some images make their bitmaps at first use and adaptive ones draw differently
 * in light and dark, so the tests look through both reps() and render(). Colours are compared as
 * exact bytes, so rounding matters.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"

namespace kettlemoor {
namespace {

std::vector<std::pair<int, int>> repSizes(const SpriteImagePtr& image) {
    // Keeps the order of reps(), so the expected lists check the order as well as the sizes.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& rep : image->reps()) sizes.emplace_back(rep.width, rep.height);
    return sizes;
}

// A 34 x 20 frame: an opaque block with a dark outline, as the drawing module paints them.
tessel::Frame block() {
    tessel::Frame rgba(34 * 20 * 4, 0);
    for (int y = 5; y < 15; ++y) {
        for (int x = 10; x < 24; ++x) {
            // The block spans columns 10 to 23 and rows 5 to 14. Its outline is 20, 20, 20, the
            // same colour that the tests pass to BarImage::adaptive.
            const bool edge = y == 5 || y == 14 || x == 10 || x == 23;
            const auto i = static_cast<std::size_t>((y * 34 + x) * 4);
            rgba[i] = edge ? 20 : 230;
            rgba[i + 1] = edge ? 20 : 160;
            rgba[i + 2] = edge ? 20 : 90;
            rgba[i + 3] = 255;
        }
    }
    return rgba;
}

TEST(BarImage, PixelArtGetsBitmapsAtTheScalesItNeeds) {
    // A 34 x 20 frame gets bitmaps at 1x, 2x and 8x; a 68 x 40 one is kept as it is and enlarged
    // to the same 272 x 160. A frame 300 wide, wider than that largest bitmap, gets none, yet the
    // image itself is not null.
    EXPECT_EQ(repSizes(BarImage::image(tessel::Frame(34 * 20 * 4), 34, 20)),
              (std::vector<std::pair<int, int>>{{34, 20}, {68, 40}, {272, 160}}));
    EXPECT_EQ(repSizes(BarImage::image(tessel::Frame(68 * 40 * 4), 68, 40)),
              (std::vector<std::pair<int, int>>{{68, 40}, {272, 160}}));
    EXPECT_TRUE(BarImage::image(tessel::Frame(300 * 20 * 4), 300, 20)->reps().empty());
}

TEST(BarImage, SmoothArtGetsSmallerDownsampledBitmaps) {
    EXPECT_EQ(repSizes(BarImage::smooth(*tessel::RGBAImage::blank(34, 20))), (std::vector<std::pair<int, int>>{{34, 20}}));
    // From 136 x 80 the sizes 68 x 40 and 34 x 20 are made by halving, smallest first; nothing
    // larger than the art appears.
    EXPECT_EQ(repSizes(BarImage::smooth(*tessel::RGBAImage::blank(136, 80))),
              (std::vector<std::pair<int, int>>{{34, 20}, {68, 40}, {136, 80}}));
}

// Smooth art kept deflated until shown gives the very pixels of the art kept whole, also for
// bytes that do not fill the frame (a clear picture of that size).
TEST(BarImage, SmoothArtKeptDeflatedDrawsTheSamePixelsOnceShown) {
    struct Case {
        int width, height;
        std::size_t bytes;
    };
    for (const Case c : {Case{136, 80, 136 * 80 * 4}, Case{34, 20, 34 * 20 * 4}, Case{272, 160, 100}}) {
        tessel::Frame rgba(c.bytes);
        // 7 and 251 share no factor, so the pattern runs through 251 different values before it
        // repeats and covers strong and weak colours and alphas alike.
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
        const auto whole = BarImage::smooth(*tessel::RGBAImage::fromFrame(rgba, c.width, c.height, true));
        const auto later = BarImage::smoothLater(rgba, c.width, c.height);
        EXPECT_EQ(later->render(101, 59, Appearance::light, Interpolation::high),
                  whole->render(101, 59, Appearance::light, Interpolation::high))
            << c.width;
        EXPECT_EQ(later->reps(), whole->reps()) << c.width;
    }
}

TEST(SpriteImage, BitmapsMadeLaterAreMadeOnceAtTheirFirstUse) {
    int made = 0;
    const auto image = SpriteImage::later(34, 20, [&made] {
        ++made;
        return std::vector<tessel::RGBAImage>{*tessel::RGBAImage::blank(34, 20), *tessel::RGBAImage::blank(68, 40)};
    });
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(image->isDrawn());
    // This first use makes the bitmaps. The 34-wide one is too small for 50, so the 68-wide one is
    // picked.
    EXPECT_EQ(image->bestRep(50)->width, 68);
    EXPECT_EQ(image->render(34, 20, Appearance::light, Interpolation::none).width, 34);
    EXPECT_EQ(image->reps().size(), 2u);
    EXPECT_EQ(made, 1);
}

TEST(BarImage, AdaptiveDrawsTheDarkBarVariantOnlyInTheDark) {
    const auto image = BarImage::adaptive(block(), {20, 20, 20}, 34, 20);
    const auto corner = static_cast<std::size_t>((5 * 34 + 10) * 4);
    const auto light = image->render(34, 20, Appearance::light, Interpolation::none).bytes;
    const auto dark = image->render(34, 20, Appearance::dark, Interpolation::none).bytes;
    EXPECT_EQ(light[corner], 20);
    EXPECT_EQ((std::vector<int>{dark[corner], dark[corner + 1], dark[corner + 2]}), (std::vector<int>{140, 134, 168}));
}

TEST(RenderStyleArt, PixelateUndoesPremultiplicationOntoSixLevels) {
    struct Case {
        tessel::Frame in, out;
    };
    // Alpha 128 becomes opaque, while 127 clears the pixel, colour included. Red 64 at alpha 128
    // is 64 x 255 / 128 = 127 in whole numbers, nearer to 102 than to 153 among the steps of 51;
    // an opaque 100 moves up to 102.
    const Case cases[] = {
        {{200, 10, 10, 127}, {0, 0, 0, 0}},
        {{128, 0, 0, 128}, {255, 0, 0, 255}},
        {{64, 0, 0, 128}, {102, 0, 0, 255}},
        {{100, 100, 100, 255}, {102, 102, 102, 255}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RenderStyleArt::pixelate(c.in), c.out);
}

TEST(RenderStyleArt, EpxDoublesWithClampedNeighbours) {
    const auto one = RenderStyleArt::epx({1, 2, 3, 4}, 1, 1);
    EXPECT_EQ(one.rgba, (tessel::Frame{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    // X Y / Y X becomes XXYY, XYXY, YXYX, YYXX.
    const std::uint8_t X = 1, Y = 2;
    const auto px = [](std::uint8_t v) { return tessel::Frame{v, v, v, 255}; };
    tessel::Frame checker;
    for (const auto v : {X, Y, Y, X}) {
        const auto p = px(v);
        checker.insert(checker.end(), p.begin(), p.end());
    }
    // For the top left X, the pixels to the right and below are both Y, while those above and to
    // the left fall outside and repeat X itself, so only its bottom right quarter turns Y.
    const auto out = RenderStyleArt::epx(checker, 2, 2);
    ASSERT_EQ(out.width, 4);
    std::string rows;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) rows += out.rgba[i] == X ? 'X' : 'Y';
    EXPECT_EQ(rows, "XXYYXYXYYXYXYYXX");
    EXPECT_TRUE(RenderStyleArt::epx({}, 0, 3).rgba.empty());
}

TEST(RenderStyleArt, RestyleLeavesFramesAlreadyInTheStyle) {
    const auto pixelArt = BarImage::image(block(), 34, 20);
    // The very same pointer has to come back, so art already in the style is not rebuilt.
    EXPECT_EQ(RenderStyleArt::restyle(RenderStyle::auto_, pixelArt, false, 1), pixelArt);
    EXPECT_EQ(RenderStyleArt::restyle(RenderStyle::pixel, pixelArt, false, 1), pixelArt);
    const auto smoothArt = BarImage::smooth(*tessel::RGBAImage::blank(136, 80));
    EXPECT_EQ(RenderStyleArt::restyle(RenderStyle::illustration, smoothArt, true, 4), smoothArt);
}

TEST(RenderStyleArt, PixelStyleTurnsSmoothArtIntoHardDots) {
    auto art = *tessel::RGBAImage::blank(136, 80);
    for (std::size_t i = 0; i < art.bytes.size(); i += 4) {
        const auto x = static_cast<std::uint8_t>((i / 4) % 136);
        art.bytes[i] = x;
        art.bytes[i + 1] = static_cast<std::uint8_t>(x / 2);
        // Columns from 60 on have alpha 100, under the cut of 128, so the dots there come out
        // clear instead of translucent.
        art.bytes[i + 3] = x < 60 ? 255 : 100;
    }
    const auto dots = RenderStyleArt::restyle(RenderStyle::pixel, BarImage::smooth(art), true, 4);
    EXPECT_EQ(repSizes(dots), (std::vector<std::pair<int, int>>{{68, 40}, {272, 160}}));
    for (const auto& rep : dots->reps()) {
        for (std::size_t i = 0; i < rep.bytes.size(); i += 4) {
            ASSERT_TRUE(rep.bytes[i + 3] == 0 || rep.bytes[i + 3] == 255);
            for (int c = 0; c < 3; ++c) ASSERT_EQ(rep.bytes[i + static_cast<std::size_t>(c)] % 51, 0);
        }
    }
}

TEST(RenderStyleArt, IllustrationSmoothsPixelArtAndFollowsTheAppearance) {
    const auto plain = RenderStyleArt::restyle(RenderStyle::illustration, BarImage::image(block(), 34, 20), false, 1);
    // Plain pixel art becomes fixed bitmaps, while an adaptive image has to stay drawn per
    // appearance, or its dark variant would be lost.
    EXPECT_FALSE(plain->isDrawn());
    EXPECT_EQ(repSizes(plain), (std::vector<std::pair<int, int>>{{34, 20}, {68, 40}, {272, 160}}));
    const auto adaptive =
        RenderStyleArt::restyle(RenderStyle::illustration, BarImage::adaptive(block(), {20, 20, 20}, 34, 20), false, 1);
    EXPECT_TRUE(adaptive->isDrawn());
    EXPECT_NE(adaptive->render(68, 40, Appearance::dark, Interpolation::high).bytes,
              adaptive->render(68, 40, Appearance::light, Interpolation::high).bytes);
}

TEST(RenderStyleArt, LabelsAndNotes) {
    EXPECT_EQ(label(RenderStyle::pixel), "도트");
    EXPECT_EQ(note(RenderStyle::auto_), "캐릭터마다 그려진 그대로 보여 줘요");
    // Identifiers are matched with their case, so the capitalised spelling is not found.
    EXPECT_FALSE(RenderStyleArt::hasOriginal("Original-Tan-Cat"));
    EXPECT_TRUE(RenderStyleArt::hasOriginal("original-tan-cat"));
}

}  // namespace
}  // namespace kettlemoor
