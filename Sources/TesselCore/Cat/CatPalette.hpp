#pragma once

#include <array>

#include "TesselCore/Cat/CatGrid.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Dog/DogPalette.hpp"

namespace tessel {

// The colours of one cat and the colour of every painted cell of its grids.
class CatPalette {
public:
    // One coat colour with its variants: shaded below and on far limbs, lit along upper edges,
    // and the colour of long-fur tufts.
    struct Tone {
        PixelColor c, shade, light, ruff;
    };

    explicit CatPalette(const CatProfile& profile);

    // The colour of the cell at (x, y), which lies inside the grid and is not empty: from its ink,
    // else from its part, tone and the parts of its four neighbours.
    PixelColor color(const CatGrid& grid, int x, int y) const;
    PixelColor color(const CatCell& cell, CatPart above, CatPart below, CatPart left, CatPart right) const;

    // The outline colour where it only borders the food bowl.
    static PixelColor propLine();

    std::array<Tone, 3> tones;  // base, sec, acc
    PixelColor outline, line, pink, iris, nose;

private:
    static bool isOpen(CatPart part) { return part == CatPart::none || part == CatPart::outline || part == CatPart::fx; }

    std::array<PixelColor, 20> inks_;  // by CatInk; ruff is the cell's tone's
};

// Inline: it runs for every covered pixel of every frame.
inline PixelColor CatPalette::color(const CatCell& cell, CatPart above, CatPart below, CatPart left, CatPart right) const {
    const Tone& tone = tones[static_cast<std::size_t>(cell.tone)];
    if (cell.ink == CatInk::ruff) return tone.ruff;
    if (cell.ink != CatInk::none) return inks_[static_cast<std::size_t>(cell.ink)];

    if (cell.part == CatPart::outline) {
        if (isFigure(left) || isFigure(right) || isFigure(above) || isFigure(below)) return outline;
        const bool prop = left == CatPart::prop || right == CatPart::prop || above == CatPart::prop || below == CatPart::prop;
        return prop ? propLine() : outline;
    }
    if (cell.part == CatPart::farLeg || cell.part == CatPart::farEar) return tone.shade;
    // Lit along every upper edge; the bowl above counts as covering.
    if (isOpen(above)) return tone.light;
    if (cell.part == CatPart::body && isOpen(below)) return tone.shade;
    return tone.c;
}

// A neighbour outside the grid reads as none.
inline PixelColor CatPalette::color(const CatGrid& grid, int x, int y) const {
    return color(grid.at(x, y), grid.at(x, y - 1).part, grid.at(x, y + 1).part, grid.at(x - 1, y).part,
                 grid.at(x + 1, y).part);
}

}  // namespace tessel
