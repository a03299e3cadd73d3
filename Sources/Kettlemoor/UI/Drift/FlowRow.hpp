#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// Items at their ideal sizes in lines from the leading edge, top-aligned (or centred on their
// line), wrapping before an item that would pass the width; `spacing` apart on a line and between
// lines. An item wider than the width stands alone on its line.
struct FlowRow {
    double spacing = 4;
    bool centred = false;

    viewkit::View body(std::vector<viewkit::View> items) const;

    // The size for the items' ideal sizes; without a proposed width it wraps at 300 points.
    QSizeF size(std::optional<double> proposedWidth, const std::vector<QSizeF>& items) const;
    // The top-leading corner of each item inside the bounds.
    std::vector<QPointF> positions(const QRectF& bounds, const std::vector<QSizeF>& items) const;
};

}  // namespace kettlemoor
