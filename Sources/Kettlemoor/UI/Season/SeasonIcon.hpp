#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QPainter>
#include <QSizeF>

#include "TesselCore/Dog/DogPalette.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A small pixel-art picture of one season decoration, or of coins when there is no id, fitted
// into its frame at a whole number of points per pixel.
struct SeasonIcon {
    struct Art {
        std::vector<std::string> rows;  // top first, one character per pixel
        std::map<char, tessel::PixelColor> ink;  // a character without ink is clear
    };

    std::optional<std::string> id;  // none: coins
    bool dim = false;  // grey at 35 % opacity

    viewkit::View body() const;

    static Art art(const std::optional<std::string>& id);
    // Draws the art centred in a w x h box with its top left at the painter's origin.
    static void draw(QPainter& painter, QSizeF size, const Art& art, bool dim);
};

}  // namespace kettlemoor
