#pragma once

#include <cstdint>

#include <QFont>

namespace viewkit {

enum class FontWeight : std::uint8_t { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign : std::uint8_t { standard, rounded, monospaced };

// The system font at a size in points (one point is one logical pixel).
struct Font {
    double size = 13;
    FontWeight weight = FontWeight::regular;
    FontDesign design = FontDesign::standard;

    static Font system(double size, FontWeight weight = FontWeight::regular,
                       FontDesign design = FontDesign::standard) {
        return {size, weight, design};
    }
    Font withWeight(FontWeight w) const { Font f = *this; f.weight = w; return f; }
    Font bold() const { return withWeight(FontWeight::bold); }
    // The pinned family's figures are tabular already, so digits never jump.
    Font monospacedDigit() const { return *this; }

    QFont qfont() const;
    // The height of one line and where its baseline lies below the line's top.
    double lineHeight() const { return size * 1.2; }
    double baseline() const { return size * 0.95; }

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace viewkit
