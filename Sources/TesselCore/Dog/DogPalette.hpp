#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// One opaque output colour of the drawing module.
struct PixelColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr PixelColor() = default;
    constexpr PixelColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr explicit PixelColor(RGBColor color) : r(color.r), g(color.g), b(color.b) {}
    // Grey 128, 128, 128 for text that does not read as a colour.
    static PixelColor fromHex(std::string_view text) { return PixelColor(RGBColor::fromHex(text)); }

    friend bool operator==(const PixelColor&, const PixelColor&) = default;
};

// The zones whose cells take the second coat's colours.
bool covers(CoatPattern pattern, ArtZone zone);

// Every colour of one dog, derived from its profile's three colours, and the colour of each
// painted cell of its grids.
class DogPalette {
public:
    explicit DogPalette(const DogProfile& profile);

    // The colour of a painted cell from its ink, part, zone and the parts of its four neighbours
    // (none for a neighbour outside the grid). The colour is one of the palette's own fields.
    const PixelColor& color(const ArtCell& cell, ArtPart above, ArtPart below, ArtPart left, ArtPart right) const;

    static double luminance(RGBColor color);
    static double luminance(PixelColor color) { return luminance(RGBColor(color.r, color.g, color.b)); }
    // The weight t belongs to a: mix(a, b, 0.6) keeps 60 per cent of a.
    static PixelColor mix(PixelColor a, PixelColor b, double t);
    static PixelColor shaded(RGBColor color, double factor);
    static PixelColor lit(RGBColor color);

    PixelColor base, shade, light, mid;
    PixelColor sec, secShade, secLight, secMid;
    PixelColor outline, line;
    PixelColor eye, glint, nose, tongue, tongueDark, sweat, sweatDark, zz;
    CoatPattern pattern;
    bool hangingEars;
    bool teddyEars;
    bool lightMuzzle;
    PixelColor muzzle;
    std::optional<PixelColor> eyeRing;

private:
    enum class Tone : std::uint8_t { base, shade, light, mid };
    // The tone in the zone's coat: the second coat's where the pattern covers the zone.
    const PixelColor& tone(Tone tone, ArtZone zone) const;
    bool covered(ArtZone zone) const { return (coveredZones_ >> static_cast<unsigned>(zone)) & 1u; }

    std::uint16_t coveredZones_ = 0;  // bit per ArtZone
};

}  // namespace tessel
