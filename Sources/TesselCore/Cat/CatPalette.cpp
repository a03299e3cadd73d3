/*
 * Derives the colours of one cat from its profile before any pixel is painted. The constructor
 * builds one tone per coat colour, then takes the line, outline and pink from the base colour, and
 * last fills the ink table with fixed colours plus those that depend on the cat. The inline
 * color() in the header then picks from these tones, the table, the outline and the shared prop
 * line.
 */
#include "TesselCore/Cat/CatPalette.hpp"

namespace tessel {

namespace {

CatPalette::Tone makeTone(RGBColor color) {
    const PixelColor c(color);
    const PixelColor light = DogPalette::lit(color);
    // A pale coat shades toward greyish beige rather than darkening in its own hue.
    if (DogPalette::luminance(color) > 0.6) {
        return {c, DogPalette::mix(c, PixelColor::fromHex("#B9AFA6"), 0.55), light,
                DogPalette::mix(c, PixelColor::fromHex("#C2AE96"), 0.65)};
    }
    // Here the lit variant also serves as the tuft colour; only a pale coat gets a separate one.
    return {c, DogPalette::shaded(color, 0.8), light, light};
}

PixelColor inkColor(CatInk ink) {
    switch (ink) {
        case CatInk::pupil: return PixelColor::fromHex("#1B1719");
        case CatInk::glint: return PixelColor::fromHex("#FFFFFF");
        case CatInk::tongue: return PixelColor::fromHex("#F27A92");
        case CatInk::tongueDark: return PixelColor::fromHex("#C74D69");
        case CatInk::sweat: return PixelColor::fromHex("#6CC6F7");
        case CatInk::sweatDark: return PixelColor::fromHex("#2C8BD6");
        case CatInk::zz: return PixelColor::fromHex("#7E9CCB");
        case CatInk::mark: return PixelColor::fromHex("#F08A2C");
        case CatInk::bowl: return PixelColor::fromHex("#E2606C");
        case CatInk::bowlDark: return PixelColor::fromHex("#A93E4C");
        case CatInk::bowlLight: return PixelColor::fromHex("#F6A9AE");
        case CatInk::food: return PixelColor::fromHex("#B8743A");
        case CatInk::foodDark: return PixelColor::fromHex("#7C4A20");
        case CatInk::silver: return PixelColor::fromHex("#C9D3DF");
        default: return {};  // none and the inks that depend on the cat
    }
}

}  // namespace

CatPalette::CatPalette(const CatProfile& profile)
    : tones{makeTone(profile.baseColor), makeTone(profile.secondaryColor), makeTone(profile.accentColor)},
      iris(profile.eyeColor),
      nose(profile.noseColor) {
    const RGBColor base = profile.baseColor;
    const double luminance = DogPalette::luminance(base);
    double pinkWeight = 0.8;
    if (luminance < 0.075) {
        // A near-black cat keeps a light grey outline so the figure stays visible.
        line = PixelColor::fromHex("#0E0D10");
        outline = DogPalette::mix(PixelColor(base), PixelColor::fromHex("#A4A2AC"), 0.2);
        pinkWeight = 0.55;
    } else {
        line = DogPalette::shaded(base, 0.42);
        // Reads line, so line must be set first. As in makeTone the limit is strict: a luminance
        // of exactly 0.6 still takes the shaded base.
        outline = luminance > 0.6 ? PixelColor::fromHex("#6E625C") : line;
    }
    pink = DogPalette::mix(PixelColor::fromHex("#F3A2B2"), PixelColor(base), pinkWeight);

    // The entries for line, iris, nose and pink start as default colours and are overwritten
    // below. Those for none and ruff stay default, since color() looks neither of them up.
    for (std::size_t i = 0; i < inks_.size(); ++i) inks_[i] = inkColor(static_cast<CatInk>(i));
    inks_[static_cast<std::size_t>(CatInk::line)] = line;
    inks_[static_cast<std::size_t>(CatInk::iris)] = iris;
    inks_[static_cast<std::size_t>(CatInk::nose)] = nose;
    inks_[static_cast<std::size_t>(CatInk::pink)] = pink;
}

// Independent of the cat, hence static; the hex text is parsed once, on the first call.
PixelColor CatPalette::propLine() {
    static const PixelColor color = PixelColor::fromHex("#5B3A40");
    return color;
}

}  // namespace tessel
