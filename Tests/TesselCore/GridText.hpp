#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPalette.hpp"

namespace tessel::testing {

// One letter per cell by part, the way golden pictures are kept: . none, o outline, L farLeg,
// E farEar, B body, T tail, N nearLeg, H head, e ear, * fx.
inline char partLetter(ArtPart part) {
    static constexpr char letters[] = ".oLEBTNHe*";
    return letters[static_cast<int>(part)];
}

// Columns x0 to x0 + width - 1 of every row, one line per row.
inline std::string partPicture(const ArtGrid& grid, int x0, int width) {
    std::string text;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = x0; x < x0 + width; ++x) text += partLetter(grid.at(x, y).part);
        text += '\n';
    }
    return text;
}

// One letter per pixel by the palette colour it shows: . clear, o outline, l line, B base, S shade,
// L light, M mid, b/s/w/m the second coat's base, shade, light and mid, u muzzle, e eye, g glint,
// n nose, t/T tongue, d/D sweat, z sleep letters, ? anything else. Equal colours take the first
// letter of that list.
inline std::string colourPicture(const Frame& frame, int width, const DogPalette& p) {
    const std::pair<char, PixelColor> legend[] = {
        {'o', p.outline}, {'l', p.line},       {'B', p.base},  {'S', p.shade},     {'L', p.light}, {'M', p.mid},
        {'b', p.sec},     {'s', p.secShade},   {'w', p.secLight}, {'m', p.secMid}, {'u', p.muzzle}, {'e', p.eye},
        {'g', p.glint},   {'n', p.nose},       {'t', p.tongue}, {'T', p.tongueDark}, {'d', p.sweat}, {'D', p.sweatDark},
        {'z', p.zz},
    };
    std::string text;
    for (std::size_t i = 0; i + 3 < frame.size(); i += 4) {
        char letter = '?';
        if (frame[i + 3] == 0) {
            letter = '.';
        } else {
            for (const auto& [key, color] : legend) {
                if (color == PixelColor(frame[i], frame[i + 1], frame[i + 2])) {
                    letter = key;
                    break;
                }
            }
        }
        text += letter;
        if ((i / 4 + 1) % static_cast<std::size_t>(width) == 0) text += '\n';
    }
    return text;
}

inline std::string fixture(const std::string& name) {
    std::ifstream file(std::string(BW_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace tessel::testing
