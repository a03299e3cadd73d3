#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>
#include <QSizeF>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// An area chart of a short history of readings, left to right, filling the space it is offered:
// maxValue (or the largest reading) touches the top edge, 0 and below lie on the bottom edge.
class Sparkline : public viewkit::View {
public:
    Sparkline(std::vector<double> values, std::optional<double> maxValue, viewkit::Color color);

    // The value drawn at the top edge: maxValue, else the largest reading (0 for none), never
    // below 0.000001.
    static double top(const std::vector<double>& values, std::optional<double> maxValue);
    // The line through the readings in a box of `size`, y growing downward; empty for fewer than
    // two readings. Readings above `top` are clamped to the top edge, negative or NaN ones lie on
    // the bottom edge.
    static QPainterPath path(const std::vector<double>& values, double top, QSizeF size);
};

}  // namespace kettlemoor
