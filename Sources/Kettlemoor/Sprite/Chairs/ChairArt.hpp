#pragma once

#include <map>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "TesselCore/Dog/DogPalette.hpp"

namespace kettlemoor {

// A pixel-art chair: rows of letters from top to bottom, one pixel each; a letter without a
// colour is clear. A sitter's bottom edge rests on the bottom edge of seatRow; rows from
// frontFrom on are drawn in front of the sitter.
struct ChairArt {
    std::string id;    // stored in the settings and sent to friends
    std::string name;  // localised
    std::vector<std::string> rows;
    std::map<char, tessel::PixelColor> colors;
    int seatRow = 0;
    int frontFrom = 0;
    bool season = false;  // won on the season board rather than owned by everyone

    friend bool operator==(const ChairArt&, const ChairArt&) = default;

    // In chair pixels: the first row's length and the number of rows.
    int width() const;
    int height() const;

    // A character seated on the chair, in a frame with its origin at the top left and y down.
    struct Layout {
        PointSize size;         // the whole seated picture
        desktop::Point chair;   // the chair's top-left corner
        desktop::Point sitter;  // the sprite's top-left corner
        friend bool operator==(const Layout&, const Layout&) = default;
    };
    // Seats a sprite of that size in points on the chair drawn at px points per chair pixel.
    Layout layout(PointSize sprite, double px) const;
};

}  // namespace kettlemoor
