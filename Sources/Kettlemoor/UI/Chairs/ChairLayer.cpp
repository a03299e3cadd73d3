// UI/Chairs holds the chairs' layer, seat view and settings.
#include "Kettlemoor/UI/Chairs/ChairLayer.hpp"

#include <algorithm>
#include <map>

#include <QPainterPath>

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

// Sorts the band's squares by colour letter, then turns each letter's path into one filled layer.
// The colours never share a square, so the order of the layers does not matter.
viewkit::View ChairLayer::body() const {
    using namespace viewkit;
    // One path per colour: a chair of 1,000 squares fills in a handful of calls.
    std::map<char, QPainterPath> squares;
    // Rows outside the chair are cut off: {-2, 99} on a chair of 20 rows draws 0 to 19. A band
    // with nothing in it draws no squares but still takes the full frame.
    const int lower = std::max(rows.lower, 0), upper = std::min(rows.upper, chair.height());
    for (int i = lower; i < upper; ++i) {
        const std::string& row = chair.rows[static_cast<std::size_t>(i)];
        for (std::size_t c = 0; c < row.size(); ++c) {
            // A letter without a colour stays transparent; skipping it here also means at() below
            // finds every letter.
            if (!chair.colors.contains(row[c])) continue;
            squares[row[c]].addRect(static_cast<double>(c) * px, i * px, px, px);
        }
    }
    std::vector<View> layers;
    for (auto& [letter, path] : squares) {
        // Under the winding rule a spot covered twice stays filled, where Qt's default odd-even
        // rule would leave a hole.
        path.setFillRule(Qt::WindingFill);
        const tessel::PixelColor& ink = chair.colors.at(letter);
        layers.push_back(Path([path = std::move(path)](QSizeF) { return path; })
                             .fill(Color::rgb(ink.r / 255.0, ink.g / 255.0, ink.b / 255.0)));
    }
    return ZStack(Alignment::topLeading, std::move(layers))
        .frame(chair.width() * px, chair.height() * px, Alignment::topLeading)
        .accessibilityHidden();
}

ChairLayer ChairLayer::whole(const ChairArt& chair, double px) { return {chair, {0, chair.height()}, px}; }

}  // namespace kettlemoor
