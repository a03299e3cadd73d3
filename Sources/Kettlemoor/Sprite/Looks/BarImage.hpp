#pragma once

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The three ways a character frame becomes a 34 x 20-point image.
struct BarImage {
    BarImage() = delete;

    static constexpr double pointWidth = 34;
    static constexpr double pointHeight = 20;

    // Crisp pixel art: bitmaps drawn nearest at 1, 2 and 8 times, keeping only the scales at
    // least as large as the frame's own density (a 68-wide frame gets 2 and 8).
    static SpriteImagePtr image(const tessel::Frame& rgba, int width, int height);
    // Smooth art: downsampled bitmaps 34 and 68 wide where the art is wider, then the art itself.
    static SpriteImagePtr smooth(const tessel::RGBAImage& art);
    // The same image from width x height RGBA bytes, which it keeps deflated until it is first
    // shown: a pack drawn at a high density holds megabytes of frames the character may never show.
    static SpriteImagePtr smoothLater(const tessel::Frame& rgba, int width, int height);
    // Pixel art that draws its dark-bar variant under the dark appearance.
    static SpriteImagePtr adaptive(const tessel::Frame& rgba, tessel::PixelColor outline, int width, int height);
    // An image that draws light, or dark under the dark appearance.
    static SpriteImagePtr byAppearance(SpriteImagePtr light, SpriteImagePtr dark);
};

}  // namespace kettlemoor
