#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Kettlemoor/App/RugCloth/RugMask.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// Turns a flat rug picture into the real finish: a tufted front with a yarn rim and a bevelled
// cut edge, a lining back, and the silhouettes of the two shadows. Pure and deterministic: all
// randomness is hashed from pixel positions and fixed seeds. Pixels are premultiplied RGBA,
// x from the left and y from the top, index y * w + x.
struct RugTuft {
    struct Faces {
        tessel::RGBAImage front;    // w x h
        tessel::RGBAImage back;     // w x h
        tessel::RGBAImage contact;  // (w + 64) x (h + 64)
        tessel::RGBAImage wide;     // (w + 64) x (h + 64)
    };
    struct Cut {
        std::vector<bool> inside;
        std::vector<float> depth;  // distance to the cut edge
    };
    struct Tuft {
        float height = 0;
        float id = 0;
    };

    // None when the picture's bytes do not match its size.
    static std::optional<Faces> faces(const tessel::RGBAImage& picture, const RugMask* mask, bool rim, int soft);

    // The frayed rug shape of a w x h picture: the mask's shape, or a rectangle about two pixels in.
    static Cut cut(const RugMask* mask, int w, int h);
    // Two-pass chamfer distance (steps 1 and 1.4142) from every true cell to the nearest false
    // one; a neighbour beyond the border counts as outside.
    static std::vector<float> distance(const std::vector<bool>& grid, int w, int h, float outside);
    // Softens hard pixel-art corners while every pixel keeps a colour of the picture.
    static std::vector<std::uint8_t> rounded(const std::vector<std::uint8_t>& rgba, int w, int h, int radius);
    // A tent convolution of size x size (odd) over RGBA pixels, edges extended, each channel
    // rounded to the nearest byte.
    static std::vector<std::uint8_t> tent(const std::vector<std::uint8_t>& rgba, int w, int h, int size);

    static Tuft tuftAt(float x, float y, float size, std::uint32_t seed);
    static float shade(std::array<float, 3> normal);
    static float value(float x, float y, std::uint32_t seed);
    // The hash finisher, a Float in [0, 1], and the lattice hash of a cell.
    static float finisher(std::uint32_t h);
    static std::uint32_t lattice(std::int32_t cx, std::int32_t cy);
};

}  // namespace kettlemoor
