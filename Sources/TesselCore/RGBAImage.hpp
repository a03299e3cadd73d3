#pragma once

#include <optional>

#include "TesselCore/ArtGrid.hpp"

namespace tessel {

// An image over RGBA bytes: 8-bit sRGB, premultiplied alpha last, rows of width x 4 bytes.
// smooth says whether it is interpolated when scaled.
struct RGBAImage {
    int width = 0;
    int height = 0;
    Frame bytes;
    bool smooth = true;

    friend bool operator==(const RGBAImage&, const RGBAImage&) = default;

    // A copy of the bytes; nothing for a zero or negative size. Bytes that are not exactly
    // width x height x 4 give a transparent image of that size.
    static std::optional<RGBAImage> fromFrame(const Frame& rgba, int width, int height, bool interpolate);
    // A transparent image to draw into; nothing when it cannot be made (a zero size).
    static std::optional<RGBAImage> blank(int width, int height);
};

}  // namespace tessel
