#pragma once

#include <string>
#include <string_view>

#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/ArtGrid.hpp"

namespace kettlemoor {

// Converting one frame between pixel art and smooth art, as the render styles need.
struct RenderStyleArt {
    RenderStyleArt() = delete;

    struct Enlarged {
        tessel::Frame rgba;
        int width = 0;
        int height = 0;
    };

    // The frame shown in the style: drawnSmooth says whether it is smooth artwork, density is the
    // character's art pixels per point.
    static SpriteImagePtr restyle(RenderStyle style, const SpriteImagePtr& image, bool drawnSmooth, int density);

    // The image drawn into width x height premultiplied pixels in the light or dark appearance.
    static tessel::Frame raster(const SpriteImage& image, int width, int height, bool smooth, bool dark);
    // Hard alpha (below 128 is clear) and a six-level colour cube.
    static tessel::Frame pixelate(const tessel::Frame& rgba);
    // Twice the size by the EPX rule; rgba must hold exactly width x height pixels.
    static Enlarged epx(const tessel::Frame& rgba, int width, int height);
    // EPX doublings until the picture is at least 272 pixels wide (none for an empty one).
    static Enlarged enlargeForSmoothing(Enlarged picture);

    // Whether the originals' catalogue holds a character with that id.
    static bool hasOriginal(std::string_view id);
};

std::string label(RenderStyle style);
std::string note(RenderStyle style);

}  // namespace kettlemoor
