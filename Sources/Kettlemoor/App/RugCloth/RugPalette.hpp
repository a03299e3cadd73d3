#pragma once

#include "Kettlemoor/App/Focus/FocusTheme.hpp"

namespace kettlemoor {

// An sRGB colour with components 0...1, not premultiplied.
struct RugColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const RugColor&, const RugColor&) = default;

    // "#RRGGBB", opaque.
    static RugColor hex(std::string_view text);
    static RugColor white(double alpha = 1) { return {1, 1, 1, alpha}; }
    RugColor withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
    // The colour moved that fraction of the way to white.
    RugColor blendedToWhite(double fraction) const;
};

// The four colours a rug picture is painted in: a pale ground, a mid tone (the accent 55 % of the
// way to white), the strong colour and a dark ink.
struct RugPalette {
    RugColor base;
    RugColor band;
    RugColor accent;
    RugColor ink;
    friend bool operator==(const RugPalette&, const RugPalette&) = default;
};

namespace RugArt {

RugPalette colors(FocusTheme theme);

}  // namespace RugArt

}  // namespace kettlemoor
