/*
 * Builds the colours a rug is painted in: each theme supplies three hex strings, and the fourth
 * colour, the band, is mixed from the accent, so a changed accent also shifts the band.
 */
#include "Kettlemoor/App/RugCloth/RugPalette.hpp"

#include "TesselCore/Models.hpp"

namespace kettlemoor {

RugColor RugColor::hex(std::string_view text) {
    const auto rgb = tessel::RGBColor::fromHex(text);
    return {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0, 1};
}

RugColor RugColor::blendedToWhite(double fraction) const {
    // Moves a channel over the given share of its distance to 1: strawberry's accent red is 204 /
    // 255 = 0.8, and 0.55 of the way gives 0.8 + 0.2 * 0.55 = 0.91.
    const auto toWhite = [fraction](double c) { return c + (1 - c) * fraction; };
    return {toWhite(red), toWhite(green), toWhite(blue), alpha};
}

namespace RugArt {

RugPalette colors(FocusTheme theme) {
    const auto palette = [](std::string_view base, std::string_view accent, std::string_view ink) {
        const RugColor strong = RugColor::hex(accent);
        return RugPalette{RugColor::hex(base), strong.blendedToWhite(0.55), strong, RugColor::hex(ink)};
    };
    switch (theme) {
        case FocusTheme::lavender: return palette("#EFE8FC", "#7459E0", "#3E3166");
        case FocusTheme::strawberry: return palette("#FFE4EC", "#CC3F72", "#6E2A40");
        case FocusTheme::mint: return palette("#DDF5EA", "#1F8460", "#1F4A3C");
        case FocusTheme::lemon: return palette("#FFF4C7", "#9A6A00", "#5C4500");
        case FocusTheme::sky: return palette("#E0F0FD", "#2A72B0", "#23415E");
        case FocusTheme::peach: return palette("#FFE9DD", "#B4532A", "#5E2E18");
        case FocusTheme::cocoa: return palette("#F3E6DC", "#8A5A3C", "#4A3426");
    }
    // Reached only by a value that matches no case; it gets the strawberry colours.
    return palette("#FFE4EC", "#CC3F72", "#6E2A40");
}

}  // namespace RugArt

}  // namespace kettlemoor
