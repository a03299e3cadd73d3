/*
 * Derives a dog's full set of colours from the three in its profile, then picks one of them for
 * each painted cell. The constructor shifts the base and second coat colours through HSB to get
 * their shade, light and mid tones, and records which zones the pattern gives to the second coat.
 * After that color() only reads those results: ink decides first, then part and neighbours, while
 * tone() chooses between the two coats. Constructor order matters, since secShade, muzzle and the
 * eye ring are built from values assigned above them.
 */
#include "TesselCore/Dog/DogPalette.hpp"

#include <algorithm>
#include <cmath>

#include "TesselCore/Dog/DogStamps.hpp"

namespace tessel {

namespace {

// Hue is a fraction of a turn. Greys have no hue and keep h at 0, and black gets saturation 0
// instead of a division by zero.
struct HSB {
    double h = 0;
    double s = 0;
    double v = 0;

    explicit HSB(RGBColor color) {
        const double r = color.r / 255.0;
        const double g = color.g / 255.0;
        const double b = color.b / 255.0;
        v = std::max({r, g, b});
        const double d = v - std::min({r, g, b});
        if (d > 0) {
            if (v == r) {
                h = (g - b) / d;
            } else if (v == g) {
                h = (b - r) / d + 2;
            } else {
                h = (r - g) / d + 4;
            }
            h /= 6;
            // With red strongest and blue above green the hue comes out negative: (255, 0, 128)
            // gives about -0.08, which wraps to 0.92.
            if (h < 0) h += 1;
        }
        s = v == 0 ? 0 : d / v;
    }
    HSB(double hue, double saturation, double brightness) : h(hue), s(saturation), v(brightness) {}

    PixelColor color() const {
        const auto unit = [](double x) { return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0); };
        const double sat = unit(s);
        const double val = unit(v);
        // Subtracting the floor wraps a finite hue into one turn. A tiny negative hue can round up
        // to a full turn and make sector 6, which the remainder folds back to 0.
        const double sector = (h - std::floor(h)) * 6;
        const int i = static_cast<int>(sector) % 6;
        const double f = sector - std::floor(sector);
        const double p = val * (1 - sat);
        const double q = val * (1 - f * sat);
        const double t = val * (1 - (1 - f) * sat);
        double red = val, green = t, blue = p;
        switch (i) {
            case 1: red = q, green = val, blue = p; break;
            case 2: red = p, green = val, blue = t; break;
            case 3: red = p, green = q, blue = val; break;
            case 4: red = t, green = p, blue = val; break;
            case 5: red = val, green = p, blue = q; break;
            default: break;
        }
        const auto byte = [](double channel) {
            return static_cast<std::uint8_t>(std::clamp(std::round(channel * 255), 0.0, 255.0));
        };
        return {byte(red), byte(green), byte(blue)};
    }
};

// Outline and effect cells count as empty, so the edge of a coat is still treated as an edge when
// one of them lies beside it.
bool isOpen(ArtPart part) { return part == ArtPart::none || part == ArtPart::outline || part == ArtPart::fx; }

}  // namespace

bool covers(CoatPattern pattern, ArtZone zone) {
    switch (pattern) {
        case CoatPattern::solid: return false;
        case CoatPattern::mask: return zone == ArtZone::chin || zone == ArtZone::muzzle || zone == ArtZone::face;
        case CoatPattern::saddle: return zone == ArtZone::back || zone == ArtZone::tail;
        case CoatPattern::whiteChest: return zone == ArtZone::belly || zone == ArtZone::chest || zone == ArtZone::chin;
        case CoatPattern::socks: return zone == ArtZone::paw;
        case CoatPattern::spots: return zone == ArtZone::face || zone == ArtZone::ear || zone == ArtZone::spot;
    }
    return false;
}

double DogPalette::luminance(RGBColor color) {
    const auto linear = [](std::uint8_t byte) {
        const double x = byte / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1; the thresholds 0.075, 0.1 and
    // 0.6 below sit on that scale.
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

PixelColor DogPalette::mix(PixelColor a, PixelColor b, double t) {
    const auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::clamp(std::round(t * x + (1 - t) * y), 0.0, 255.0));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

PixelColor DogPalette::shaded(RGBColor color, double factor) {
    HSB hsb(color);
    // A factor of 0.8 gives 0.06 + 1.08 * s, so 0.5 becomes 0.6. Near-greys skip this, because
    // more saturation would bring out a tint: red for a pure grey, whose hue is 0.
    if (hsb.s > 0.05) hsb.s = std::min(1.0, (1 - factor) * 0.3 + (0.4 * (1 - factor) + 1) * hsb.s);
    hsb.v = factor * hsb.v;
    return hsb.color();
}

PixelColor DogPalette::lit(RGBColor color) {
    const HSB hsb(color);
    // Dark colours get a fixed step because scaling would hardly lift them: brightness 0.1 becomes
    // 0.24 here but only 0.158 by the formula below.
    if (hsb.v < 0.35) return HSB(hsb.h, hsb.s, hsb.v + 0.14).color();
    return HSB(hsb.h, 0.8 * hsb.s, std::min(1.0, 1.08 * hsb.v + 0.05)).color();
}

DogPalette::DogPalette(const DogProfile& profile) {
    const RGBColor baseColor = profile.baseColor;
    const RGBColor secColor = profile.secondaryColor;
    const HSB hsb(baseColor);
    const PixelColor dark =
        HSB(hsb.h, std::min(1.15 * hsb.s + 0.15, 1.0), std::min(0.45 * hsb.v, 0.4)).color();

    base = PixelColor(baseColor);
    shade = shaded(baseColor, 0.8);
    light = lit(baseColor);
    mid = shaded(baseColor, 0.92);
    sec = PixelColor(secColor);
    // A pale second coat is shaded with 40 per cent of the base coat's shade, so its shadow leans
    // towards the main coat. Both sec and shade must be set by now.
    secShade = luminance(secColor) > 0.6 ? mix(sec, shade, 0.6) : shaded(secColor, 0.8);
    secLight = lit(secColor);
    secMid = shaded(secColor, 0.92);
    // A very dark base coat would merge with an even darker outline, so it gets a paler, greyer
    // one at brightness 0.56. Line ink keeps the dark tone either way.
    outline = luminance(baseColor) >= 0.075 ? dark : HSB(hsb.h, 0.35 * hsb.s, 0.56).color();
    line = dark;
    eye = PixelColor::fromHex("#1F1A1B");
    glint = PixelColor::fromHex("#FFFFFF");
    nose = PixelColor(profile.noseColor);
    tongue = PixelColor::fromHex("#F27A92");
    tongueDark = PixelColor::fromHex("#C74D69");
    sweat = PixelColor::fromHex("#6CC6F7");
    sweatDark = PixelColor::fromHex("#2C8BD6");
    zz = PixelColor::fromHex("#7E9CCB");
    pattern = profile.pattern;
    teddyEars = isTeddy(profile);
    hangingEars = (profile.ears == EarStyle::floppy || profile.ears == EarStyle::long_) && !teddyEars;
    lightMuzzle = profile.fluffy;
    muzzle = teddyEars ? mix(PixelColor::fromHex("#FFFFFF"), light, 0.5) : light;

    // One bit per zone saves calling covers() for each cell. The mask has 16 bits, so a zone value
    // of 16 or more would lose its bit and read as uncovered.
    for (std::uint8_t raw = 0; raw <= static_cast<std::uint8_t>(lastCase<ArtZone>); ++raw) {
        if (covers(pattern, static_cast<ArtZone>(raw))) coveredZones_ |= static_cast<std::uint16_t>(1u << raw);
    }

    const bool faceIsSecond = pattern == CoatPattern::mask || pattern == CoatPattern::spots;
    const RGBColor faceColor = faceIsSecond ? secColor : baseColor;
    // The dark eye would vanish in a dark face, so the face zone gets a lighter colour: the base
    // coat if it is light enough, otherwise a lit version of the face colour.
    if (luminance(faceColor) < 0.1) {
        eyeRing = luminance(baseColor) >= 0.1 ? PixelColor(baseColor) : lit(faceColor);
    }
}

const PixelColor& DogPalette::tone(Tone which, ArtZone zone) const {
    const bool second = covered(zone);
    switch (which) {
        case Tone::base: return second ? sec : base;
        case Tone::shade: return second ? secShade : shade;
        case Tone::light: return second ? secLight : light;
        case Tone::mid: return second ? secMid : mid;
    }
    return base;
}

const PixelColor& DogPalette::color(const ArtCell& cell, ArtPart above, ArtPart below, ArtPart left, ArtPart right) const {
    switch (cell.ink) {
        case ArtInk::none: break;
        case ArtInk::line:
        case ArtInk::lid: return line;
        case ArtInk::eye: return eye;
        case ArtInk::glint: return glint;
        case ArtInk::nose: return nose;
        case ArtInk::tongue: return tongue;
        case ArtInk::tongueDark: return tongueDark;
        case ArtInk::sweat: return sweat;
        case ArtInk::sweatDark: return sweatDark;
        case ArtInk::zz: return zz;
    }
    const ArtZone zone = cell.zone;
    switch (cell.part) {
        case ArtPart::outline: return outline;
        case ArtPart::farLeg: return tone(Tone::shade, zone);
        case ArtPart::farEar:
            if (!teddyEars) return tone(Tone::shade, zone);
            return tone(isOpen(above) || isOpen(right) ? Tone::light : Tone::base, zone);
        case ArtPart::head:
            // Comes before the top-edge rule, so a ringed face zone is one flat colour even under
            // open space.
            if (zone == ArtZone::face && eyeRing) return *eyeRing;
            // The shadow a hanging ear casts on the head cell to its right or directly below it.
            if (hangingEars && (left == ArtPart::ear || above == ArtPart::ear)) return tone(Tone::shade, zone);
            break;
        case ArtPart::ear:
            if (teddyEars) {
                const bool rightIsEarOrOpen = isOpen(right) || right == ArtPart::ear;
                // Where a teddy ear meets the head above or below, or another painted part on its
                // right, its own cell becomes the dividing line. A head cell on the left draws no
                // line.
                if (above == ArtPart::head || below == ArtPart::head || !rightIsEarOrOpen) return line;
                const bool bodyBelow = below == ArtPart::farLeg || below == ArtPart::body ||
                                       below == ArtPart::tail || below == ArtPart::nearLeg;
                const bool leftEdge = isOpen(left) || left == ArtPart::farLeg || left == ArtPart::body ||
                                      left == ArtPart::tail || left == ArtPart::nearLeg;
                return tone(isOpen(above) || leftEdge || bodyBelow ? Tone::light : Tone::base, zone);
            }
            if (hangingEars) return tone(Tone::mid, zone);
            break;
        default: break;
    }
    // Cells with nothing above them form the bright top edge. A body cell open both above and
    // below is therefore light, not shaded.
    if (isOpen(above)) return tone(Tone::light, zone);
    // Tests for none and outline instead of calling isOpen(), so an effect cell under the belly
    // does not bring in the belly shadow.
    if (cell.part == ArtPart::body && (below == ArtPart::none || below == ArtPart::outline)) {
        if (!covered(zone)) return shade;
        return zone == ArtZone::chest ? sec : secShade;
    }
    if (lightMuzzle) {
        if (covered(zone)) return sec;
        return zone == ArtZone::chin || zone == ArtZone::muzzle ? muzzle : base;
    }
    return tone(Tone::base, zone);
}

}  // namespace tessel
